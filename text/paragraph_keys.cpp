// A paragraph's keystroke deletions and caret moves: the range each
// deleting action removes, the character, word, sentence and paragraph
// moves in logical order, and the horizontal moves in display order across
// runs of either direction.

#include "text/paragraph.h"

#include "text/block.h"
#include "text/field.h"
#include "text/line.h"

namespace
{

// The keystroke actions a paragraph acts on.
enum : uint32_t
{
    // Deletions and moves share one numbering. fmovefocus also returns these numbers for a move it
    // could not make, with 0 for one it handled, so no action may be numbered 0.
    kDeleteBackCharacter = 1,
    kDeleteBackCodepoint = 2,
    kDeleteBackWord = 3,
    kDeleteForwardCharacter = 4,
    kDeleteForwardWord = 5,
    kDeleteLineStart = 6,
    kDeleteToEnd = 9,
    kMoveLeftCharacter = 23,
    kMoveBackCharacter = 24,
    kMoveLeftWord = 25,
    kMoveBackWord = 26,
    kMoveParagraphStart = 27,
    kMoveRightCharacter = 28,
    kMoveForwardCharacter = 29,
    kMoveRightWord = 30,
    kMoveForwardWord = 31,
    kMoveParagraphEnd = 32,
    kMoveBackSentence = 40,
    kMoveStart = 41,
    kMoveForwardSentence = 44,
    kMoveEnd = 45,
};

// The line holding [p_index]: start <= index < end, else the last line.
TsLine *LineAt(TsLine *p_lines, int32_t p_index)
{
    // The lines form a ring, so the walk stops when it is back at the first. With lines covering 0
    // to 5 and 5 to 9, index 5 belongs to the second; index 9, the end of the text, lies in
    // neither and falls to the last line.
    if (p_lines == nullptr)
        return nullptr;
    TsLine *t_line = p_lines;
    do
    {
        int32_t t_offset = 0, t_length = 0;
        t_line->GetRange(t_offset, t_length);
        if (t_offset <= p_index && p_index < t_offset + t_length)
            return t_line;
        t_line = t_line->next();
    } while (t_line != p_lines);
    return p_lines->prev();
}

} // namespace

// The start of the word that the character at [p_index] stands in; for
// white space, the start of the word before it.
static int32_t WordStartAt(TsParagraph *p_paragraph, int32_t p_index)
{
    if (p_index <= 0)
        return 0;
    if (TsUnicodeIsWhitespace(p_paragraph->GetCodepointAtIndex(p_index)))
        return p_paragraph->PrevWord(p_index);
    // Starts from just past the character, so that a word beginning exactly at the index is found
    // rather than the one before it.
    return p_paragraph->PrevWord(p_paragraph->NextChar(p_index));
}

// The end of the word at or after [p_index], over any white space first.
static int32_t WordEndFrom(TsParagraph *p_paragraph, int32_t p_index)
{
    int32_t t_length = p_paragraph->gettextlength();
    int32_t t_index = p_index;
    while (t_index < t_length && TsUnicodeIsWhitespace(p_paragraph->GetCodepointAtIndex(t_index)))
        t_index = p_paragraph->NextChar(t_index);
    // When only white space is left, the end of the text is the answer and NextWord is not asked.
    return t_index >= t_length ? t_length : p_paragraph->NextWord(t_index);
}

// Deletes relative to the caret and leaves the caret at the start of the removed range. Returns -1
// when a backward deletion has nothing before the caret, 1 when a forward one has nothing after
// it, and 0 otherwise, even if nothing was removed. r_deleted receives a copy of the removed text,
// or stays null.
int32_t TsParagraph::fdelete(uint32_t p_action, TsParagraph *&r_deleted)
{
    r_deleted = nullptr;
    // The decomposition below walks the blocks, so they must exist first.
    if (m_blocks == nullptr)
        inittext();
    int32_t t_length = gettextlength();
    int32_t t_cursor = m_focused_index < 0 ? 0 : (m_focused_index > t_length ? t_length : m_focused_index);
    int32_t t_start = t_cursor, t_end = t_cursor;
    switch (p_action)
    {
    case kDeleteBackCharacter:
        if (t_cursor == 0)
            return -1;
        t_start = PrevChar(t_cursor);
        break;
    case kDeleteBackCodepoint:
    {
        if (t_cursor == 0)
            return -1;
        // The character before the caret is decomposed, so that only its
        // last mark goes.
        int32_t t_char = PrevChar(t_cursor);
        TsStringRef t_piece = nullptr;
        unichar_t *t_nfd = nullptr;
        uindex_t t_nfd_count = 0;
        if (TsStringCopySubstring(m_text, TsRangeMake(uindex_t(t_char), uindex_t(t_cursor - t_char)), t_piece))
        {
            const unichar_t *t_chars = TsStringGetCharPtr(t_piece);
            if (t_chars != nullptr &&
                TsUnicodeNormaliseNFD(t_chars, TsStringGetLength(t_piece), t_nfd, t_nfd_count))
            {
                // The growth in code units. A precomposed "é" becomes "e" and a combining accent,
                // a delta of 1; a delta of 0 leaves the stored text alone.
                int32_t t_delta = int32_t(t_nfd_count) - (t_cursor - t_char);
                // The length limit is checked in 64 bits before the text is replaced, so a refused
                // change leaves text, blocks and indices as they were.
                if (t_delta != 0 && int64_t(t_length) + t_delta <= kTsParagraphMaxLength &&
                    TsStringReplaceChars(m_text, TsRangeMake(uindex_t(t_char), uindex_t(t_cursor - t_char)), t_nfd,
                                         t_nfd_count))
                {
                    // The blocks must go on covering the text without gaps: the one holding the
                    // character grows by the delta and the later ones move along by it. The ring
                    // ends at m_blocks.
                    TsBlock *t_holder = indextoblock(t_char, false);
                    t_holder->SetRange(t_holder->GetOffset(), t_holder->GetLength() + t_delta);
                    for (TsBlock *t_block = t_holder->next(); t_block != m_blocks; t_block = t_block->next())
                        t_block->SetRange(t_block->GetOffset() + t_delta, t_block->GetLength());
                    t_cursor += t_delta;
                    t_length += t_delta;
                    m_focused_index = t_cursor;
                    // The no-index value marks an unset position and must not be shifted like a
                    // real one.
                    if (m_start_index != kTsParagraphNoIndex && m_start_index >= t_char)
                        m_start_index += t_delta;
                    if (m_end_index != kTsParagraphNoIndex && m_end_index >= t_char)
                        m_end_index += t_delta;
                    if (m_original_index != kTsParagraphNoIndex && m_original_index >= t_char)
                        m_original_index += t_delta;
                    // The line ranges no longer match the text. The mark also keeps the end of
                    // this function from looking up a line by them.
                    m_state |= kTsParagraphStateLinesStale;
                }
                TsMemoryDeleteArray(t_nfd);
            }
            TsValueRelease(t_piece);
        }
        // Steps back one codepoint, where PrevChar would take the whole character. With "é" at 3
        // the text now runs from 3 to 5 and the caret is at 5, so 4 to 5 goes and the "e" stays.
        // If the decomposition was not made, the precomposed codepoint goes as a whole.
        t_start = DecrementIndex(t_cursor);
        t_end = t_cursor;
        break;
    }
    case kDeleteBackWord:
    {
        if (t_cursor == 0)
            return -1;
        int32_t t_index = DecrementIndex(t_cursor);
        while (t_index > 0 && TsUnicodeIsWhitespace(GetCodepointAtIndex(DecrementIndex(t_index))))
            t_index = DecrementIndex(t_index);
        t_start = WordStartAt(this, t_index);
        break;
    }
    case kDeleteForwardCharacter:
        if (t_cursor >= t_length)
            return 1;
        t_end = NextChar(t_cursor);
        break;
    case kDeleteForwardWord:
        if (t_cursor >= t_length)
            return 1;
        t_end = WordEndFrom(this, t_cursor);
        break;
    case kDeleteLineStart:
    {
        TsLine *t_line = LineAt(m_lines, t_cursor);
        int32_t t_offset = 0, t_line_length = 0;
        // Line ranges are read only while they are current. Without them the offset stays 0 and
        // the deletion reaches back to the start of the paragraph.
        if (t_line != nullptr && (m_state & kTsParagraphStateLinesStale) == 0)
            t_line->GetRange(t_offset, t_line_length);
        // The smaller of the two is taken so that the range can never start after the caret.
        t_start = t_offset < t_cursor ? t_offset : t_cursor;
        break;
    }
    case kDeleteToEnd:
        t_end = t_length;
        break;
    default:
        // Actions 7, 8 and any other delete nothing.
        break;
    }
    if (t_start < t_end)
    {
        // The copy must be made before the text goes.
        r_deleted = copystring(t_start, t_end);
        deletestring(t_start, t_end);
    }
    m_focused_index = t_start;
    // Tested again because the deletion or the decomposition may have made the lines stale; only
    // current ranges can tell which line to redraw.
    if ((m_state & kTsParagraphStateLinesStale) == 0)
    {
        TsLine *t_line = LineAt(m_lines, t_start);
        if (t_line != nullptr)
            t_line->makedirty();
    }
    return 0;
}

// Moves the caret and returns 0, or returns an action number when the caret is already at the edge
// and the move has to go on elsewhere. p_logical_only stops the visual version, which calls back
// here, from being entered again.
uint32_t TsParagraph::fmovefocus(uint32_t p_action, bool p_logical_only)
{
    if (!p_logical_only && m_parent != nullptr && m_parent->IsCursorMovementVisual())
        return fmovefocus_visual(p_action);
    switch (p_action)
    {
    // In logical order left means back and right means forward, whatever the direction of the
    // text.
    case kMoveLeftCharacter:
        p_action = kMoveBackCharacter;
        break;
    case kMoveLeftWord:
        p_action = kMoveBackWord;
        break;
    case kMoveRightCharacter:
        p_action = kMoveForwardCharacter;
        break;
    case kMoveRightWord:
        p_action = kMoveForwardWord;
        break;
    default:
        break;
    }
    int32_t t_length = gettextlength();
    int32_t t_cursor = m_focused_index < 0 ? 0 : (m_focused_index > t_length ? t_length : m_focused_index);
    switch (p_action)
    {
    case kMoveBackCharacter:
        // Character and word moves set the affinity even when the caret cannot move: false going
        // back, true going forward. The other moves leave it as it was.
        m_cursor_affinity = false;
        if (t_cursor == 0)
            return kMoveBackCharacter;
        m_focused_index = PrevChar(t_cursor);
        return 0;
    case kMoveBackWord:
    {
        m_cursor_affinity = false;
        // A word move stuck at the edge answers with the character action, not with its own
        // number.
        if (t_cursor == 0)
            return kMoveBackCharacter;
        int32_t t_index = PrevChar(t_cursor);
        while (t_index > 0 && TsUnicodeIsWhitespace(GetCodepointAtIndex(DecrementIndex(t_index))))
            t_index = PrevChar(t_index);
        m_focused_index = WordStartAt(this, t_index);
        return 0;
    }
    case kMoveParagraphStart:
        if (t_cursor == 0)
            return kMoveParagraphStart;
        m_focused_index = 0;
        return 0;
    case kMoveForwardCharacter:
        m_cursor_affinity = true;
        if (t_cursor >= t_length)
            return kMoveForwardCharacter;
        m_focused_index = NextChar(t_cursor);
        return 0;
    case kMoveForwardWord:
        m_cursor_affinity = true;
        if (t_cursor >= t_length)
            return kMoveForwardCharacter;
        m_focused_index = WordEndFrom(this, t_cursor);
        return 0;
    case kMoveParagraphEnd:
        if (t_cursor >= t_length)
            return kMoveParagraphEnd;
        m_focused_index = t_length;
        return 0;
    // Unlike the moves to the start or end of the paragraph, these two return 0 even when the
    // caret is already there.
    case kMoveStart:
        m_focused_index = 0;
        return 0;
    case kMoveEnd:
        m_focused_index = t_length;
        return 0;
    case kMoveBackSentence:
    {
        // Goes back over white space, then over the sentence breaks that end the previous
        // sentence, then to just after the break before that, and last forward over white space.
        // In "Hi. You", with the full stop as the only break, caret 7 goes to 4 and caret 4 goes
        // to 0.
        int32_t t_index = DecrementIndex(t_cursor);
        while (t_index > 0 && TsUnicodeIsWhitespace(GetCodepointAtIndex(t_index)))
            t_index = DecrementIndex(t_index);
        while (t_index > 0 && TextIsSentenceBreak(GetCodepointAtIndex(t_index)))
            t_index = DecrementIndex(t_index);
        while (t_index > 0 && !TextIsSentenceBreak(GetCodepointAtIndex(DecrementIndex(t_index))))
            t_index = DecrementIndex(t_index);
        while (t_index < t_cursor && TsUnicodeIsWhitespace(GetCodepointAtIndex(t_index)))
            t_index = IncrementIndex(t_index);
        if (t_index == t_cursor)
            return kMoveBackSentence;
        m_focused_index = t_index;
        return 0;
    }
    case kMoveForwardSentence:
    {
        // The first step and the loop after it get the caret past a break it already stands at;
        // without them a repeated move would stay put. The caret stops before the next break: in
        // "Hi. You" it goes from 0 to 2, and from 2 to 7.
        int32_t t_index = t_cursor < t_length ? IncrementIndex(t_cursor) : t_cursor;
        while (t_index < t_length && TextIsSentenceBreak(GetCodepointAtIndex(t_index)))
            t_index = IncrementIndex(t_index);
        while (t_index < t_length && !TextIsSentenceBreak(GetCodepointAtIndex(t_index)))
            t_index = IncrementIndex(t_index);
        if (t_index == t_cursor)
            return kMoveForwardSentence;
        m_focused_index = t_index;
        return 0;
    }
    default:
        return 0;
    }
}

uint32_t TsParagraph::fmovefocus_visual(uint32_t p_action)
{
    // Only the four horizontal moves depend on display order; the rest go by logical order. The
    // true passed here prevents endless recursion.
    if (p_action != kMoveLeftCharacter && p_action != kMoveLeftWord && p_action != kMoveRightCharacter &&
        p_action != kMoveRightWord)
        return fmovefocus(p_action, true);
    TsBlock *t_block = indextoblock(m_focused_index, false, true);
    if (t_block == nullptr)
        return fmovefocus(p_action, true);
    bool t_rtl = t_block->is_rtl();
    int32_t t_start = t_block->GetOffset();
    int32_t t_end = t_start + t_block->GetLength();
    if (p_action == kMoveLeftCharacter || p_action == kMoveLeftWord)
    {
        // The left edge of a right-to-left run is its highest index, that of a left-to-right run
        // its lowest. Only a character move looks for a neighbouring run at this edge; word moves
        // go by the current run's direction.
        int32_t t_edge = t_rtl ? t_end : t_start;
        TsBlock *t_prev = p_action == kMoveLeftCharacter && m_focused_index == t_edge
                              ? t_block->GetPrevBlockVisualOrder()
                              : nullptr;
        if (t_prev != nullptr)
        {
            int32_t t_prev_start = t_prev->GetOffset();
            int32_t t_prev_end = t_prev_start + t_prev->GetLength();
            m_cursor_affinity = !t_prev->is_rtl();
            // The caret enters the neighbour from its right side and passes one character of it.
            // With single-unit characters, a run from 0 to 3 is entered at 2 when it reads left to
            // right, and at 1 when it reads right to left.
            m_focused_index = t_prev->is_rtl() ? NextChar(t_prev_start) : PrevChar(t_prev_end);
            return 0;
        }
        // Inside a run, or with no run beyond the edge, moving left is a forward move in
        // right-to-left text. The logical move also reports the paragraph's edge to the caller.
        if (p_action == kMoveLeftCharacter)
            return fmovefocus(t_rtl ? kMoveForwardCharacter : kMoveBackCharacter, true);
        return fmovefocus(t_rtl ? kMoveForwardWord : kMoveBackWord, true);
    }
    // The mirror of the move to the left: the right edge is the lowest index of a right-to-left
    // run, and the next run is entered from its left side.
    int32_t t_edge = t_rtl ? t_start : t_end;
    TsBlock *t_next = p_action == kMoveRightCharacter && m_focused_index == t_edge ? t_block->GetNextBlockVisualOrder()
                                                                                   : nullptr;
    if (t_next != nullptr)
    {
        int32_t t_next_start = t_next->GetOffset();
        int32_t t_next_end = t_next_start + t_next->GetLength();
        m_cursor_affinity = t_next->is_rtl();
        m_focused_index = t_next->is_rtl() ? PrevChar(t_next_end) : NextChar(t_next_start);
        return 0;
    }
    if (p_action == kMoveRightCharacter)
        return fmovefocus(t_rtl ? kMoveBackCharacter : kMoveForwardCharacter, true);
    return fmovefocus(t_rtl ? kMoveBackWord : kMoveForwardWord, true);
}
