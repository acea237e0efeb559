// The paragraph object: its lifetime and opening, its text and the ring
// of style runs over it, character, word and line breaks through the
// basic locale's break iterators, bidi levels given to the blocks, the
// lookup of the block an index belongs to, block housekeeping, and the
// paragraph record of stack files (tags 12 and 26) in every format.

#include "text/paragraph.h"

#include "foundation/foundation-unicode.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "script/exec_context.h"
#include "text/block.h"
#include "text/paragraph_field.h"

#include <cstring>
#include <new>

// [SECTION] Lifetime and ownership

namespace
{

// Deletes every node of the ring headed by [x_head] and empties it.
template <typename T>
void DeleteRing(T *&x_head)
{
    // Removing the head stores the next head in t_list, so x_head names a live node, or null after
    // the last one, before the removed node is deleted.
    while (x_head != nullptr)
    {
        // The ring calls take a TsDLlist pointer by reference, which a T pointer cannot bind to,
        // so the head goes through a local and is cast back.
        TsDLlist *t_list = x_head;
        T *t_node = static_cast<T *>(x_head->remove(t_list));
        x_head = static_cast<T *>(t_list);
        delete t_node;
    }
}

// Appends [p_node] at the tail of the ring headed by [x_head].
template <typename T>
void AppendToRing(T *&x_head, T *p_node)
{
    // On an empty ring the node itself becomes the head, so the head has to be written back after
    // the append.
    TsDLlist *t_list = x_head;
    p_node->appendto(t_list);
    x_head = static_cast<T *>(t_list);
}

} // namespace

void *TsParagraph::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsParagraph::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsParagraph::TsParagraph()
{
    // A failed creation leaves m_text null. The methods here therefore test it, and gettextlength
    // counts a null text as 0.
    if (!TsStringCreateMutable(0, m_text))
        m_text = nullptr;
}

// Takes over the parent, the text, copies of the blocks and the attributes. The list base starts
// fresh, so the copy is in no ring of paragraphs, and neither lines nor an open count are carried
// over.
TsParagraph::TsParagraph(const TsParagraph &p_other) : TsDLlist()
{
    m_parent = p_other.m_parent;
    // A source without text, or a copy that fails, falls back to an empty mutable text, so later
    // appends have something to work on.
    if (p_other.m_text == nullptr || !TsStringMutableCopy(p_other.m_text, m_text))
    {
        if (!TsStringCreateMutable(0, m_text))
            m_text = nullptr;
    }
    if (p_other.m_blocks != nullptr)
    {
        const TsBlock *t_block = p_other.m_blocks;
        do
        {
            TsBlock *t_copy = new TsBlock(*t_block);
            if (t_copy == nullptr)
                break;
            // The copied block must name this paragraph, because the one it was copied from
            // belongs to p_other.
            t_copy->setparent(this);
            AppendToRing(m_blocks, t_copy);
            t_block = t_block->next();
        } while (t_block != p_other.m_blocks);
    }
    copyattrs(p_other);
}

TsParagraph::~TsParagraph()
{
    // Opens nest, so close runs once for each outstanding open. Only the last of them closes the
    // blocks, which must happen before they are deleted.
    while (m_opened > 0)
        close();
    DeleteRing(m_blocks);
    deletelines();
    clearattrs();
    TsValueRelease(m_text);
}

// The field's own font wins; the font given to open is the fallback. It is null when the field has
// none and the paragraph is closed.
TsFont *TsParagraph::fieldfont() const
{
    TsFont *t_font = TsParagraphFieldGetFont(m_parent);
    return t_font != nullptr ? t_font : m_font;
}

void TsParagraph::open(TsFont *p_font)
{
    // Opens are counted: only the first one does the work, and a nested open with another font
    // leaves the blocks as they are.
    if (m_opened++ != 0)
        return;
    // Must be set before inittext, which opens its new block with fieldfont and may fall back to
    // this member.
    m_font = p_font;
    m_state = 0;
    if (m_blocks == nullptr)
    {
        // The count is already 1 here, so inittext opens the block it makes and the loop below is
        // not needed.
        inittext();
        return;
    }
    TsBlock *t_block = m_blocks;
    do
    {
        t_block->open(p_font);
        t_block = t_block->next();
    } while (t_block != m_blocks);
}

void TsParagraph::close()
{
    if (m_opened == 0)
        return;
    // Only the close that matches the first open goes on. Calls beyond that are ignored by the
    // test above, so the count cannot wrap below zero.
    if (--m_opened != 0)
        return;
    // Merging deletes blocks that the lines may still name, so the lines are dropped straight
    // after it and the layout is marked as needed for the next open.
    defrag();
    deletelines();
    m_needs_layout = true;
    m_start_index = m_end_index = m_original_index = kTsParagraphNoIndex;
    m_font = nullptr;
    if (m_blocks == nullptr)
        return;
    TsBlock *t_block = m_blocks;
    do
    {
        t_block->close();
        t_block = t_block->next();
    } while (t_block != m_blocks);
}

bool TsParagraph::recomputefonts(TsFont *p_font)
{
    if (m_blocks == nullptr)
        return false;
    bool t_changed = false;
    TsBlock *t_block = m_blocks;
    do
    {
        // Each block is asked even after one has reported a change, since each has its own font
        // state to update. Stopping early would leave later blocks with the old font.
        if (t_block->recomputefonts(p_font))
            t_changed = true;
        t_block = t_block->next();
    } while (t_block != m_blocks);
    if (t_changed)
        m_needs_layout = true;
    return t_changed;
}

bool TsParagraph::imagechanged(TsImage *p_image, bool p_deleting)
{
    if (m_blocks == nullptr)
        return false;
    bool t_uses = false;
    TsBlock *t_block = m_blocks;
    do
    {
        // No early exit here either: several blocks may show the same image, and each has to hear
        // that it changed or is being deleted.
        if (t_block->imagechanged(p_image, p_deleting))
            t_uses = true;
        t_block = t_block->next();
    } while (t_block != m_blocks);
    if (t_uses)
        m_needs_layout = true;
    return t_uses;
}

// The paragraph is reported before its blocks with the depth-first style and after them with the
// depth-last style. A false from the visitor ends the walk at once and is passed back to the
// caller.
bool TsParagraph::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    bool t_continue = true;
    if (p_style == kTsVisitStyleDepthFirst)
    {
        t_continue = p_visitor->OnParagraph(this);
        if (!t_continue)
            return false;
    }
    if (m_blocks != nullptr)
    {
        TsBlock *t_block = m_blocks;
        do
        {
            t_continue = t_block->visit(p_style, p_part, p_visitor);
            // The next block is read after the visit, so a visitor must not delete the block it is
            // given.
            t_block = t_block->next();
        } while (t_continue && t_block != m_blocks);
    }
    if (t_continue && p_style == kTsVisitStyleDepthLast)
        t_continue = p_visitor->OnParagraph(this);
    return t_continue;
}

// [SECTION] Text

int32_t TsParagraph::gettextlength() const
{
    // Counted in UTF-16 code units, the unit of the block offsets and of the indices in this
    // class.
    return m_text != nullptr ? int32_t(TsStringGetLength(m_text)) : 0;
}

// Leaves the paragraph without blocks. The callers here add one straight away; elsewhere a null
// ring is tested for, or filled by inittext.
void TsParagraph::deleteblocks()
{
    DeleteRing(m_blocks);
    m_state |= kTsParagraphStateLinesStale;
    m_needs_layout = true;
}

// Puts a single new block over the whole text, which itself stays as it is. Styles held by the old
// blocks are lost. If the allocation fails m_blocks stays null, so callers test it again
// afterwards.
void TsParagraph::inittext()
{
    deletelines();
    deleteblocks();
    TsBlock *t_block = new TsBlock();
    if (t_block == nullptr)
        return;
    t_block->setparent(this);
    t_block->SetRange(0, gettextlength());
    AppendToRing(m_blocks, t_block);
    if (m_opened > 0)
        t_block->open(fieldfont());
}

bool TsParagraph::settext(TsStringRef p_string)
{
    // The text copy and the new block are both made before anything is torn down, so a failure
    // returns false with the old text, blocks and lines untouched.
    TsStringRef t_text = nullptr;
    if (!TsStringMutableCopy(p_string, t_text))
        return false;
    TsBlock *t_block = new TsBlock();
    if (t_block == nullptr)
    {
        TsValueRelease(t_text);
        return false;
    }
    deletelines();
    deleteblocks();
    TsValueRelease(m_text);
    m_text = t_text;
    t_block->setparent(this);
    t_block->SetRange(0, gettextlength());
    AppendToRing(m_blocks, t_block);
    return true;
}

// Replaces the text but keeps the blocks and their styles, unlike settext. Only the last block
// changes its length.
bool TsParagraph::resettext(TsStringRef p_string)
{
    TsStringRef t_text = nullptr;
    if (!TsStringMutableCopy(p_string, t_text))
        return false;
    TsValueRelease(m_text);
    m_text = t_text;
    if (m_blocks == nullptr)
    {
        TsBlock *t_block = new TsBlock();
        if (t_block == nullptr)
            return false;
        t_block->setparent(this);
        AppendToRing(m_blocks, t_block);
        m_state |= kTsParagraphStateLinesStale;
    }
    TsBlock *t_last = m_blocks->prev();
    // The last block runs from its own offset to the new end: with blocks 0-3 and 3-5 and a new
    // text of 9 units it becomes offset 3, length 6. A text that ends before that offset gives
    // length 0, never a negative one.
    int32_t t_size = gettextlength() - t_last->GetOffset();
    t_last->SetRange(t_last->GetOffset(), t_size < 0 ? 0 : t_size);
    m_needs_layout = true;
    return true;
}

// Returns the block that covers just the appended text, so that the caller can style it without
// touching what was there before. An empty last block is reused; otherwise a new one is added at
// the tail.
TsBlock *TsParagraph::AppendText(TsStringRef p_string)
{
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return nullptr;
    TsBlock *t_block = m_blocks->prev();
    int32_t t_old_length = gettextlength();
    if (t_block->GetLength() != 0)
    {
        TsBlock *t_new = new TsBlock();
        if (t_new == nullptr)
            return nullptr;
        t_new->setparent(this);
        AppendToRing(m_blocks, t_new);
        if (m_opened > 0)
            t_new->open(fieldfont());
        t_block = t_new;
    }
    if (!TsStringAppend(m_text, p_string))
        return nullptr;
    // Measured from the text itself after the append. The sum is done in 64 bits, so the
    // comparison with the maximum cannot overflow.
    int64_t t_appended = int64_t(gettextlength()) - t_old_length;
    if (int64_t(t_old_length) + t_appended > kTsParagraphMaxLength)
        t_appended = kTsParagraphMaxLength - int64_t(t_old_length);
    // The block starts at the old end: 4 units appended to a text of 10 give offset 10, length 4.
    t_block->SetRange(t_old_length, int32_t(t_appended < 0 ? 0 : t_appended));
    m_state |= kTsParagraphStateLinesStale;
    m_needs_layout = true;
    return t_block;
}

bool TsParagraph::copytextasstringref(TsStringRef &r_string) const
{
    return m_text != nullptr && TsStringCopy(m_text, r_string);
}

unichar_t TsParagraph::GetCodeunitAtIndex(int32_t p_index) const
{
    // An index outside the text gives 0 instead of an error. The surrogate tests below rely on
    // this when they look one unit past the end.
    if (p_index < 0 || p_index >= gettextlength())
        return 0;
    return TsStringGetCharAtIndex(m_text, uindex_t(p_index));
}

// Joins a surrogate pair: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
// surrogate without its partner comes back as its own value.
codepoint_t TsParagraph::GetCodepointAtIndex(int32_t p_index) const
{
    unichar_t t_unit = GetCodeunitAtIndex(p_index);
    if (t_unit >= 0xD800 && t_unit < 0xDC00)
    {
        unichar_t t_low = GetCodeunitAtIndex(p_index + 1);
        if (t_low >= 0xDC00 && t_low < 0xE000)
            return 0x10000 + ((codepoint_t(t_unit) - 0xD800) << 10) + (codepoint_t(t_low) - 0xDC00);
    }
    return t_unit;
}

// Moves by code point, not by visible character: NextChar does the latter. A pair at index 4 leads
// to 6, and a step from the end stays at the end.
int32_t TsParagraph::IncrementIndex(int32_t p_index) const
{
    unichar_t t_unit = GetCodeunitAtIndex(p_index);
    int32_t t_next = p_index + ((t_unit >= 0xD800 && t_unit < 0xDC00) ? 2 : 1);
    int32_t t_length = gettextlength();
    return t_next > t_length ? t_length : t_next;
}

int32_t TsParagraph::DecrementIndex(int32_t p_index) const
{
    if (p_index <= 0)
        return 0;
    // The unit before the index decides the step: a low surrogate there means a pair was crossed,
    // so the index goes back by two, provided two units exist.
    unichar_t t_unit = GetCodeunitAtIndex(p_index - 1);
    int32_t t_prev = p_index - ((t_unit >= 0xDC00 && t_unit < 0xE000 && p_index >= 2) ? 2 : 1);
    return t_prev < 0 ? 0 : t_prev;
}

// [SECTION] Breaks

namespace
{

// The engine's number of the Sentence_Terminal property.
constexpr TsUnicodeProperty kSentenceTerminal = 35;

// Bidi classes, as the Bidi_Class property numbers them.
enum : int32_t
{
    kBidiClassL = 0,
    kBidiClassR = 1,
    kBidiClassAL = 13,
    kBidiClassLRI = 20,
    kBidiClassRLI = 21,
    kBidiClassPDI = 22,
};

// The boundary after (or before) [p_index] of the basic locale's iterator
// of [p_type] over [p_text]; -1 when there is none or no iterator.
int32_t FindBoundary(TsStringRef p_text, TsBreakIteratorType p_type, int32_t p_index, bool p_after)
{
    if (p_text == nullptr)
        return -1;
    // The iterator is made and released within each call. Nothing has to be kept in step with
    // changes to the text, but every break lookup pays for setting one up.
    TsBreakIteratorRef t_iterator = nullptr;
    if (!TsLocaleBreakIteratorCreate(kTsLocaleBasic, p_type, t_iterator))
        return -1;
    int32_t t_result = -1;
    if (TsLocaleBreakIteratorSetText(t_iterator, p_text))
    {
        // The iterator takes an unsigned index, so a negative one is raised to 0 before the cast,
        // which would otherwise turn it into a huge value.
        uindex_t t_index = p_index < 0 ? 0 : uindex_t(p_index);
        t_result = p_after ? TsLocaleBreakIteratorAfter(t_iterator, t_index)
                           : TsLocaleBreakIteratorBefore(t_iterator, t_index);
    }
    TsLocaleBreakIteratorRelease(t_iterator);
    return t_result;
}

} // namespace

// Steps over a whole character as the break iterator sees it, so a base letter and its combining
// marks count as one. The end of the text stands in when no boundary is found.
int32_t TsParagraph::NextChar(int32_t p_index)
{
    int32_t t_length = gettextlength();
    if (p_index >= t_length)
        return t_length;
    int32_t t_result = FindBoundary(m_text, kTsBreakIteratorTypeCharacter, p_index, true);
    return t_result < 0 || t_result > t_length ? t_length : t_result;
}

int32_t TsParagraph::PrevChar(int32_t p_index)
{
    if (p_index <= 0)
        return 0;
    // With no boundary before the index, or no iterator, the answer is the start of the text, so a
    // caller stepping backwards still reaches 0.
    int32_t t_result = FindBoundary(m_text, kTsBreakIteratorTypeCharacter, p_index, false);
    return t_result < 0 ? 0 : t_result;
}

int32_t TsParagraph::NextWord(int32_t p_index)
{
    int32_t t_length = gettextlength();
    if (p_index >= t_length)
        return t_length;
    int32_t t_result = FindBoundary(m_text, kTsBreakIteratorTypeWord, p_index, true);
    return t_result < 0 || t_result > t_length ? t_length : t_result;
}

int32_t TsParagraph::PrevWord(int32_t p_index)
{
    if (p_index <= 0)
        return 0;
    int32_t t_result = FindBoundary(m_text, kTsBreakIteratorTypeWord, p_index, false);
    return t_result < 0 ? 0 : t_result;
}

// The block is not consulted: word breaks are found over the whole paragraph text, so a word that
// spans several style runs is not cut at their edges.
int32_t TsParagraph::findwordbreakafter(TsBlock *p_block, int32_t p_index)
{
    (void)p_block;
    return NextWord(p_index);
}

int32_t TsParagraph::findwordbreakbefore(TsBlock *p_block, int32_t p_index)
{
    (void)p_block;
    return PrevWord(p_index);
}

bool TsParagraph::TextIsWordBreak(codepoint_t p_codepoint)
{
    return TsUnicodeIsWhitespace(p_codepoint);
}

// A vertical tab or a line separator starts a new line inside the same paragraph, while
// TextIsParagraphBreak accepts the characters that end the paragraph.
bool TsParagraph::TextIsLineBreak(codepoint_t p_codepoint)
{
    return p_codepoint == 0x000B || p_codepoint == 0x2028;
}

bool TsParagraph::TextIsSentenceBreak(codepoint_t p_codepoint)
{
    // Sentence moves stop at the characters that end sentences: the
    // terminal punctuation marks.
    return TsUnicodeGetBinaryProperty(p_codepoint, kSentenceTerminal);
}

bool TsParagraph::TextIsParagraphBreak(codepoint_t p_codepoint)
{
    return p_codepoint == 0x000A || p_codepoint == 0x2029;
}

bool TsParagraph::TextIsPunctuation(codepoint_t p_codepoint)
{
    return TsUnicodeIsPunctuation(p_codepoint);
}

// r_next is the index just after the break: "a\nb" searched from 0 gives 2. A break at the very
// end gives the length of the string. Without a break the result is false and r_next keeps its
// value.
bool TsParagraph::TextFindNextParagraph(TsStringRef p_string, uindex_t p_from, uindex_t &r_next)
{
    uindex_t t_length = TsStringGetLength(p_string);
    for (uindex_t i = p_from; i < t_length; i++)
    {
        unichar_t t_unit = TsStringGetCharAtIndex(p_string, i);
        // Both break characters lie outside the surrogate range, so testing single units cannot
        // mistake half of a pair for a break.
        if (t_unit == 0x000A || t_unit == 0x2029)
        {
            r_next = i + 1;
            return true;
        }
    }
    return false;
}

// [SECTION] Bidirectional text

int32_t TsParagraph::gettextdirection() const
{
    return TsParagraphFieldGetTextDirection(m_parent);
}

// Computes one embedding level per code unit, then hands each stretch of equal levels to
// SetBlockDirectionLevel, which splits blocks so that no block mixes directions.
void TsParagraph::resolvetextdirections()
{
    if (gettextlength() == 0)
        return;
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return;
    // The base level is 1 for right to left and 0 for left to right. A direction of -1 takes it
    // from the first strong character of the text.
    int t_base = 0;
    switch (gettextdirection())
    {
    case 1:
        t_base = 1;
        break;
    case -1:
        t_base = TsBidiFirstStrongIsolate(m_text, 0) ? 1 : 0;
        break;
    default:
        t_base = 0;
        break;
    }
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    if (!TsBidiResolveTextDirection(m_text, t_base, t_levels, t_count))
        return;
    uindex_t t_start = 0;
    while (t_start < t_count)
    {
        // Levels 0 0 1 1 1 0 give the runs 0-2, 2-5 and 5-6. The end is excluded, and each run
        // starts where the one before it stopped.
        uindex_t t_end = t_start + 1;
        while (t_end < t_count && t_levels[t_end] == t_levels[t_start])
            t_end++;
        SetBlockDirectionLevel(int32_t(t_start), int32_t(t_end), t_levels[t_start]);
        t_start = t_end;
    }
    TsMemoryDeleteArray(t_levels);
}

// Sets the level on exactly the units from p_start up to, not including, p_end. For a block 0-10
// and the run 3-6, the first split leaves 3-10 as the current block, the second cuts it at 6, and
// only 3-6 gets the level.
void TsParagraph::SetBlockDirectionLevel(int32_t p_start, int32_t p_end, uint8_t p_level)
{
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return;
    int32_t t_length = gettextlength();
    TsBlock *t_block = indextoblock(p_start, false);
    for (;;)
    {
        int32_t t_offset = t_block->GetOffset();
        // Stays right after the split at p_start, because the later part keeps the old end. After
        // the split at p_end it still reaches p_end or beyond, which is what ends the loop.
        int32_t t_block_end = t_offset + t_block->GetLength();
        // A split opens the new part when the block is open.
        if (t_offset < p_start && t_block_end > p_start)
        {
            // The part from the run's start on becomes the current block.
            TsBlock *t_after = t_block->split(p_start);
            if (t_after == nullptr)
                return;
            t_block = t_after;
            t_offset = t_block->GetOffset();
            m_state |= kTsParagraphStateLinesStale;
        }
        if (t_block_end > p_end && t_offset < p_end)
        {
            if (t_block->split(p_end) == nullptr)
                return;
            m_state |= kTsParagraphStateLinesStale;
        }
        // Measured again in its new direction; its font stays.
        t_block->reset();
        t_block->SetDirectionLevel(p_level);
        if (t_block_end >= p_end || t_block_end >= t_length)
            break;
        t_block = t_block->next();
        // Back at the head means the ring has been walked through; going on would give the level
        // to blocks before the run.
        if (t_block == m_blocks)
            break;
    }
}

// Returns 1 when the first strong character is right to left and 0 when it is left to right or
// when there is none. Text between LRI or RLI and its PDI is skipped: RLI, a Hebrew letter, PDI,
// then "a" gives 0.
uint8_t TsParagraph::firststrongisolate(int32_t p_start) const
{
    int32_t t_length = gettextlength();
    int32_t t_depth = 0;
    for (int32_t i = p_start < 0 ? 0 : p_start; i < t_length; i = IncrementIndex(i))
    {
        codepoint_t t_char = GetCodepointAtIndex(i);
        uint32_t t_class = TsUnicodeGetIntegerProperty(t_char, kTsUnicodePropertyBidiClass);
        if (t_class == kBidiClassLRI || t_class == kBidiClassRLI)
            t_depth++;
        else if (t_class == kBidiClassPDI)
        {
            // A PDI with no counted opener before it is ignored, which keeps the depth from going
            // negative and hiding later characters.
            if (t_depth > 0)
                t_depth--;
        }
        else if (t_depth == 0)
        {
            if (t_class == kBidiClassL)
                return 0;
            if (t_class == kBidiClassR || t_class == kBidiClassAL)
                return 1;
        }
    }
    return 0;
}

// [SECTION] Blocks

TsBlock *TsParagraph::indextoblock(int32_t p_index, bool p_for_input, bool p_use_affinity)
{
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return nullptr;
    if (!p_for_input)
    {
        // An unset index is treated as the start of the paragraph.
        if (p_index == kTsParagraphNoIndex)
            p_index = 0;
        TsBlock *t_block = m_blocks;
        do
        {
            int32_t t_offset = t_block->GetOffset();
            int32_t t_end = t_offset + t_block->GetLength();
            if (t_offset <= p_index && p_index <= t_end)
            {
                // An index on the border of two blocks fits both. It goes to the later one, unless
                // the caller asks for affinity and the cursor leans back: with blocks 0-3 and 3-6,
                // index 3 gives the second block.
                if (p_index < t_end)
                    return t_block;
                if (p_use_affinity && m_cursor_affinity)
                    return t_block;
                return t_block->next() != m_blocks ? t_block->next() : t_block;
            }
            t_block = t_block->next();
        } while (t_block != m_blocks);
        // No block holds the index, so the last one is used; the head's predecessor in the ring is
        // the tail.
        return m_blocks->prev();
    }

    TsBlock *t_chosen = nullptr;
    TsBlock *t_block = m_blocks;
    do
    {
        int32_t t_offset = t_block->GetOffset();
        int32_t t_end = t_offset + t_block->GetLength();
        // For input, a border index stays with the earlier block, so typing carries on in its
        // style. An empty block right after it takes precedence: with 0-3, 3-3 and 3-6, index 3
        // gives the empty one.
        bool t_next_is_empty = t_block->next() != m_blocks && t_block->next()->GetLength() == 0;
        if (t_offset <= p_index && (p_index < t_end || (p_index == t_end && !t_next_is_empty)))
        {
            t_chosen = t_block;
            break;
        }
        t_block = t_block->next();
    } while (t_block != m_blocks);
    if (t_chosen == nullptr)
        t_chosen = m_blocks->prev();

    // Typed text never joins an image: it goes into a neighbour, or into a
    // new empty block beside the image.
    if (t_chosen->getimagesource() == nullptr || TsStringIsEmpty(t_chosen->getimagesource()))
        return t_chosen;
    int32_t t_offset = t_chosen->GetOffset();
    int32_t t_end = t_offset + t_chosen->GetLength();
    // At the front edge of the image the text goes into the block before it, past the front edge
    // into the block after it. Only when there is no such neighbour is a block made below.
    if (p_index == t_offset && t_chosen != m_blocks)
        return t_chosen->prev();
    if (p_index > t_offset && t_chosen->next() != m_blocks)
        return t_chosen->next();
    TsBlock *t_copy = new TsBlock(*t_chosen);
    if (t_copy == nullptr)
        return t_chosen;
    TsExecContext t_ctxt;
    // The copy keeps the image block's other settings, but its image source is emptied so that it
    // can hold text.
    t_copy->SetImageSource(t_ctxt, kTsEmptyString);
    if (p_index == t_offset)
    {
        // Here the image is the first block, so the empty block goes in front of it and becomes
        // the new head. Without writing the head back, the block would sit at the tail of the
        // ring.
        t_copy->SetRange(t_offset, 0);
        TsDLlist *t_list = m_blocks;
        t_copy->insertto(t_list);
        m_blocks = static_cast<TsBlock *>(t_list);
    }
    else
    {
        t_copy->SetRange(t_end, 0);
        t_chosen->append(t_copy);
    }
    if (m_opened > 0)
        t_copy->open(fieldfont());
    m_state |= kTsParagraphStateLinesStale;
    m_needs_layout = true;
    return t_copy;
}

// Joins neighbours with the same attributes into one block. It deletes blocks, so a block pointer
// held by a caller may no longer be valid afterwards.
void TsParagraph::defrag()
{
    if (m_blocks == nullptr)
        return;
    bool t_merged = false;
    TsBlock *t_block = m_blocks;
    do
    {
        // Stays on the same block while it can absorb the next one, so lengths 2, 3 and 4 with
        // equal attributes end as one block of 9. The tail is never joined to the head, although
        // they are adjacent in the ring.
        while (t_block->next() != m_blocks && t_block->sameatts(t_block->next(), false))
        {
            TsBlock *t_next = t_block->next();
            // The head is not written back: the removed block is never the head, so m_blocks stays
            // valid.
            TsDLlist *t_list = m_blocks;
            t_next->remove(t_list);
            int32_t t_length = t_next->GetLength();
            delete t_next;
            t_block->SetRange(t_block->GetOffset(), t_block->GetLength() + t_length);
            t_merged = true;
        }
        t_block = t_block->next();
    } while (t_block != m_blocks);
    if (t_merged)
    {
        m_state |= kTsParagraphStateLinesStale;
        m_needs_layout = true;
    }
}

// Removes empty blocks but always leaves at least one, so the paragraph still has a block to hold
// its style. A true result means that block pointers held elsewhere may be stale.
bool TsParagraph::clearzeros()
{
    if (m_blocks == nullptr || m_blocks->next() == m_blocks)
        return false;
    bool t_deleted = false;
    TsBlock *t_block = m_blocks;
    do
    {
        // Read before the block may be deleted, since its link is gone afterwards.
        TsBlock *t_next = t_block->next();
        if (t_block->GetLength() == 0 && t_block->next() != t_block)
        {
            bool t_was_head = t_block == m_blocks;
            TsDLlist *t_list = m_blocks;
            t_block->remove(t_list);
            m_blocks = static_cast<TsBlock *>(t_list);
            delete t_block;
            t_deleted = true;
            // The pass ends at a new head, which is not examined.
            if (t_was_head)
                break;
        }
        t_block = t_next;
    } while (t_block != m_blocks);
    if (t_deleted)
    {
        // The lines may name the blocks that went: they are laid out again
        // before they are read.
        m_state |= kTsParagraphStateLinesStale;
        m_needs_layout = true;
    }
    return t_deleted;
}

// [SECTION] Stack-file record

void TsParagraph::normaliseblocks()
{
    if (m_blocks == nullptr)
        return;
    // Stored ranges are outside input: each block starts where the one
    // before it ended, none reaches past the text, and the last ends at its
    // end, so that the blocks cover the text without gaps or overlaps.
    int32_t t_length = gettextlength();
    int32_t t_end = 0;
    TsBlock *t_block = m_blocks;
    do
    {
        // Added in 64 bits, because two large stored values could overflow 32. With a text of 12
        // units, stored blocks 0-4 and 6-9 become 0-4 and 4-12: the gap is closed and the last
        // block is stretched to the end.
        int64_t t_stored_end = int64_t(t_block->GetOffset()) + int64_t(t_block->GetLength());
        int64_t t_new_end = t_stored_end < t_end ? t_end : (t_stored_end > t_length ? t_length : t_stored_end);
        if (t_block->next() == m_blocks)
            t_new_end = t_length;
        t_block->SetRange(t_end, int32_t(t_new_end - t_end));
        t_end = int32_t(t_new_end);
        t_block = t_block->next();
    } while (t_block != m_blocks);
}

IO_stat TsParagraph::save(TsSystemFileHandle *p_stream, uint32_t p_part)
{
    // Merging first keeps the record small, and an empty ring is filled so that the paragraph is
    // written with a block.
    defrag();
    if (m_blocks == nullptr)
        inittext();
    // The tag tells the reader whether attributes follow the text, so this one flag has to decide
    // both the tag and the saveattrs call.
    bool t_has_attrs = Tsstackfileversion >= 5500 && m_attrs != nullptr;
    IO_stat t_stat = IO_write_uint1(t_has_attrs ? kTsParagraphTagWithAttrs : kTsParagraphTag, p_stream);
    if (t_stat != IO_NORMAL)
        return t_stat;

    TsStringRef t_text = m_text != nullptr ? m_text : kTsEmptyString;
    if (Tsstackfileversion >= 7000)
        t_stat = IO_write_stringref_new(t_text, true, 2, p_stream);
    else if (TsStringIsNative(t_text))
    {
        uindex_t t_length = 0;
        const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_text, t_length);
        // The reader takes a 2-byte length: a longer text could not be read
        // back, so it is refused rather than written.
        if (t_length + 1 > 65535)
            return IO_ERROR;
        t_stat = IO_write_string_legacy_full(TsString(reinterpret_cast<const char *>(t_chars), t_length), 2, true,
                                             p_stream);
    }
    else
    {
        uindex_t t_units = TsStringGetLength(t_text);
        uint64_t t_bytes = uint64_t(t_units) * 2;
        // The limit is on bytes, two per unit: 32767 units make 65534 bytes and pass, while 32768
        // units make 65536 and are refused.
        if (t_bytes + 1 > 65535)
            return IO_ERROR;
        char *t_buffer = nullptr;
        if (!TsMemoryNewArray(uindex_t(t_bytes), 1, reinterpret_cast<void *&>(t_buffer)))
            return IO_ERROR;
        const unichar_t *t_chars = TsStringGetCharPtr(t_text);
        for (uindex_t i = 0; i < t_units; i++)
        {
            unichar_t t_unit = t_chars != nullptr ? t_chars[i] : TsStringGetCharAtIndex(t_text, i);
            // High byte first, whatever the machine's byte order; load puts the units together the
            // same way.
            t_buffer[2 * i] = char(t_unit >> 8);
            t_buffer[2 * i + 1] = char(t_unit & 0xFF);
        }
        t_stat = IO_write_string_legacy_full(TsString(t_buffer, uint32_t(t_bytes)), 2, true, p_stream);
        TsMemoryDeleteArray(t_buffer);
    }
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (t_has_attrs && saveattrs(p_stream) != IO_NORMAL)
        return IO_ERROR;
    // No block count is written. The reader goes on as long as it meets a block tag, so the blocks
    // must follow each other directly and come last in the record.
    TsBlock *t_block = m_blocks;
    if (t_block != nullptr)
        do
        {
            if ((t_stat = t_block->save(p_stream, p_part)) != IO_NORMAL)
                return t_stat;
            t_block = t_block->next();
        } while (t_block != m_blocks);
    return IO_NORMAL;
}

IO_stat TsParagraph::load(TsSystemFileHandle *p_stream, uint32_t p_version, bool p_has_attrs)
{
    // The object may already hold content. Lines, blocks and text go before the reading starts, so
    // a failed load does not bring the old content back.
    deletelines();
    DeleteRing(m_blocks);
    TsValueRelease(m_text);
    m_text = nullptr;
    IO_stat t_stat;

    if (p_version >= 7000)
    {
        TsStringRef t_text = nullptr;
        if ((t_stat = IO_read_stringref_new(t_text, true, 2, p_stream)) != IO_NORMAL)
        {
            // A failed read still leaves an empty mutable text where one can be made, so the
            // paragraph stays usable.
            if (!TsStringCreateMutable(0, m_text))
                m_text = nullptr;
            return t_stat;
        }
        if (!TsStringMutableCopyAndRelease(t_text, m_text))
        {
            TsValueRelease(t_text);
            m_text = nullptr;
            return IO_ERROR;
        }
        if (p_has_attrs && loadattrs(p_stream, p_version) != IO_NORMAL)
            return IO_ERROR;
        for (;;)
        {
            uint8_t t_tag = 0;
            if ((t_stat = IO_read_uint1(t_tag, p_stream)) != IO_NORMAL)
                return t_stat;
            // The first byte that is not a block tag belongs to whatever follows this record, and
            // it ends the list.
            if (t_tag != kTsParagraphBlockTag && t_tag != kTsParagraphBlockTagExtended)
                break;
            TsBlock *t_block = new TsBlock();
            if (t_block == nullptr)
                return IO_ERROR;
            t_block->setparent(this);
            if ((t_stat = t_block->load(p_stream, p_version, t_tag == kTsParagraphBlockTagExtended)) != IO_NORMAL)
            {
                delete t_block;
                return t_stat;
            }
            // Stored as bytes of UTF-16 text.
            t_block->SetRange(t_block->GetOffset() / 2, t_block->GetLength() / 2);
            AppendToRing(m_blocks, t_block);
        }
        normaliseblocks();
        // Gives back the tag byte that ended the loop, so that the caller reads it as the start of
        // the next record.
        return TsS_seek_cur(p_stream, -1);
    }

    // Earlier formats: the stored bytes, read whole, then rebuilt block by
    // block so that the text is exactly what the blocks cover.
    char *t_bytes = nullptr;
    uint32_t t_byte_count = 0;
    if (!TsStringCreateMutable(0, m_text))
    {
        m_text = nullptr;
        return IO_ERROR;
    }
    if ((t_stat = IO_read_string_legacy_full(t_bytes, t_byte_count, 2, true, false, p_stream)) != IO_NORMAL)
        return t_stat;
    // Frees the stored bytes on each of the many returns below. It holds the pointer by reference,
    // so it frees whatever the variable holds at that time.
    struct Guard
    {
        char *&bytes;
        ~Guard() { TsMemoryDeallocate(bytes); }
    } t_guard{t_bytes};
    if (p_has_attrs && loadattrs(p_stream, p_version) != IO_NORMAL)
        return IO_ERROR;

    // The end, in stored bytes, of the last block read. It remains 0 when there were no blocks or
    // the last one ended at byte 0, which is what the test after the loop looks for.
    int32_t t_last_end = 0;
    for (;;)
    {
        uint8_t t_tag = 0;
        if ((t_stat = IO_read_uint1(t_tag, p_stream)) != IO_NORMAL)
            return t_stat;
        if (t_tag != kTsParagraphBlockTag && t_tag != kTsParagraphBlockTagExtended)
            break;
        TsBlock *t_block = new TsBlock();
        if (t_block == nullptr)
            return IO_ERROR;
        t_block->setparent(this);
        if ((t_stat = t_block->load(p_stream, p_version, t_tag == kTsParagraphBlockTagExtended)) != IO_NORMAL)
        {
            delete t_block;
            return t_stat;
        }
        // Both are byte positions in the stored text and are widened so that their sum cannot
        // overflow. With 10 stored bytes, offset 6 and length 8, the length is cut to 4.
        int64_t t_offset = t_block->GetOffset();
        int64_t t_size = t_block->GetLength();
        // An offset past the stored text is an error; a length past it is
        // cut at its end.
        if (t_offset < 0 || t_offset > int64_t(t_byte_count) || t_size < 0)
        {
            delete t_block;
            return IO_ERROR;
        }
        if (t_offset + t_size > int64_t(t_byte_count))
            t_size = int64_t(t_byte_count) - t_offset;
        int32_t t_before = gettextlength();
        const uint8_t *t_source = reinterpret_cast<const uint8_t *>(t_bytes) + t_offset;
        bool t_ok = true;
        if (t_block->getflag(kTsBlockFlagUnicode))
        {
            // The text keeps UTF-16 storage from its first Unicode run on,
            // so that it is written back in the form it was read in.
            if (TsStringIsNative(m_text))
                t_ok = TsStringGetCharPtr(m_text) != nullptr;
            // Joins two bytes to a unit, high byte first: 0x26 0x3A gives 0x263A. The bound i + 1
            // < t_size keeps the second read inside the block's bytes.
            for (int64_t i = 0; t_ok && i + 1 < t_size; i += 2)
                t_ok = TsStringAppendChar(m_text, unichar_t(t_source[i] << 8 | t_source[i + 1]));
            // An odd length leaves one byte over, which becomes a unit of its own value: 5 bytes
            // give 3 units.
            if (t_ok && (t_size & 1) != 0)
                t_ok = TsStringAppendChar(m_text, unichar_t(t_source[t_size - 1]));
        }
        else if (t_size > 0)
        {
            // Translation works in place, so it is done on a copy. Stored ranges may overlap, and
            // translating the shared bytes directly would convert some of them twice.
            char *t_native = nullptr;
            t_ok = TsMemoryAllocateCopy(t_source, size_t(t_size), reinterpret_cast<void *&>(t_native));
            if (t_ok)
            {
                if (Tstranslatechars)
                    IO_iso_to_mac(t_native, uint32_t(t_size));
                t_ok = TsStringAppendNativeChars(m_text, reinterpret_cast<const char_t *>(t_native),
                                                 uindex_t(t_size));
                TsMemoryDeallocate(t_native);
            }
        }
        if (!t_ok)
        {
            delete t_block;
            return IO_ERROR;
        }
        // The stored byte range is replaced by where the text really landed: 6 Unicode bytes after
        // 4 units already there give offset 4, length 3.
        t_block->SetRange(t_before, gettextlength() - t_before);
        AppendToRing(m_blocks, t_block);
        t_last_end = int32_t(t_offset + t_size);
    }
    // Without blocks (or with only blocks at byte 0) the whole stored text
    // is native characters.
    if (t_last_end == 0 && t_byte_count > 0)
    {
        if (m_blocks == nullptr && Tstranslatechars)
            IO_iso_to_mac(t_bytes, t_byte_count);
        // Appends all the stored bytes, since nothing beyond byte 0 was covered by the last block.
        if (!TsStringAppendNativeChars(m_text, reinterpret_cast<const char_t *>(t_bytes), t_byte_count))
            return IO_ERROR;
        // The blocks cover the text: the last one takes what was appended.
        if (m_blocks != nullptr)
        {
            TsBlock *t_last = m_blocks->prev();
            t_last->SetRange(t_last->GetOffset(), gettextlength() - t_last->GetOffset());
        }
    }
    normaliseblocks();
    return TsS_seek_cur(p_stream, -1);
}
