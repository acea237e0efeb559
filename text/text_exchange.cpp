// The export walker over a field's paragraph ring, the raw, plain and
// formatted text exports built on it, and the helpers that build new
// paragraph lists for the importers.

#include "text/text_exchange.h"

#include "text/block.h"
#include "text/line.h"
#include "text/paragraph.h"

#include <cstring>

namespace
{

// List depths run from 1 to 16.
constexpr uint32_t kListDepthCount = 16;

// Numbering state carried from paragraph to paragraph. An all-zero state is a valid start, which
// is why the walk simply clears it with memset.
struct ListNumbering
{
    // Both arrays are indexed by depth 1 to 16, so slot 0 stays unused. A style of 0 means no list
    // is open at that depth, and the next numbered item there starts again at 1.
    uint8_t styles[kListDepthCount + 1];
    uint32_t counters[kListDepthCount + 1];
    // Whether the last paragraph stepped over took a number; bullets, skipped items and unlisted
    // paragraphs clear it.
    bool previous_numbered;
};

// Returns true only for a paragraph with a nonzero list style. The results are set on both paths,
// but the depth means something only when this returns true.
bool ParagraphListAttrs(const TsParagraph *p_paragraph, uint32_t &r_style, uint32_t &r_depth)
{
    const TsParagraphAttrs *t_attrs = p_paragraph->getattrs();
    if (t_attrs == nullptr || (t_attrs->flags & kTsParagraphAttrListStyle) == 0)
    {
        r_style = 0;
        r_depth = 0;
        return false;
    }
    r_style = p_paragraph->getliststyle();
    // The stored depth counts from 0: a stored 0 gives 1 and a stored 15 gives 16. The clamp below
    // keeps deeper values inside the arrays of ListNumbering.
    r_depth = p_paragraph->getlistdepth() + 1;
    if (r_depth > kListDepthCount)
        r_depth = kListDepthCount;
    return r_style != 0;
}

// One numbering step: the paragraph's list number.
uint32_t NumberParagraph(ListNumbering &x_state, const TsParagraph *p_paragraph)
{
    uint32_t t_style, t_depth;
    if (!ParagraphListAttrs(p_paragraph, t_style, t_depth))
    {
        // An unlisted paragraph gets 0 straight after a numbered item and 1 otherwise. After a
        // numbered item it also closes the list at each depth, so a later list starts at 1.
        uint32_t t_number = x_state.previous_numbered ? 0 : 1;
        if (x_state.previous_numbered)
            memset(x_state.styles, 0, sizeof(x_state.styles));
        x_state.previous_numbered = false;
        return t_number;
    }
    // Coming back to a shallower depth closes the deeper ones. With items 1 at depth 1, then 1 and
    // 2 at depth 2, then 2 at depth 1, the next item at depth 2 is 1 again, not 3.
    if (x_state.previous_numbered)
        for (uint32_t d = t_depth + 1; d <= kListDepthCount; d++)
            x_state.styles[d] = 0;
    // Bullets and skipped items take no number and leave the counter of their own depth alone, so
    // decimal items 1 and 2, a bullet, then another decimal item at the same depth gives 3.
    if (t_style <= kTsParagraphListStyleSquare || t_style == kTsParagraphListStyleSkip)
    {
        x_state.previous_numbered = false;
        return 0;
    }
    // A change of style at the same depth restarts the count: decimal 1, 2 followed by a roman
    // item gives 1. This must come before the new style is stored.
    if (x_state.styles[t_depth] != t_style)
        x_state.counters[t_depth] = 0;
    x_state.styles[t_depth] = uint8_t(t_style);
    // An explicit index replaces the counter, and later items count on from it: an item set to 5
    // is followed by 6.
    if (p_paragraph->haslistindex())
        x_state.counters[t_depth] = p_paragraph->getlistindex();
    else
        x_state.counters[t_depth] += 1;
    x_state.previous_numbered = true;
    return x_state.counters[t_depth];
}

// Puts back the base style onto which a block's own attributes are then exported. The flag stays
// false even when the base holds defaults, so a callback can tell the block's own styling from
// inherited values.
void ResetCharacterStyle(TsFieldExportEventData &x_data, uint32_t p_flags, const TsFieldExportDefaults *p_defaults)
{
    if ((p_flags & kTsFieldExportEffectiveAttributes) != 0 && p_defaults != nullptr)
        x_data.character_style = p_defaults->character;
    else
        memset(&x_data.character_style, 0, sizeof(x_data.character_style));
    x_data.has_character_style = false;
}

// Both tests are needed: a block may have an attribute record with none of the mask's flags set,
// and that counts as unstyled.
bool BlockHasAttrs(const TsBlock *p_block)
{
    return p_block->getattrs() != nullptr && (p_block->getflags() & kTsBlockRecordMask) != 0;
}

// The block's character style over the defaults of an effective walk.
void EffectiveStyle(const TsBlock *p_block, const TsFieldExportDefaults *p_defaults, TsFieldCharacterStyle &r_style)
{
    // Callers pass an uninitialised style, so each field must be filled from a base before the
    // block's attributes go on top.
    if (p_defaults != nullptr)
        r_style = p_defaults->character;
    else
        memset(&r_style, 0, sizeof(r_style));
    if (BlockHasAttrs(p_block))
        const_cast<TsBlock *>(p_block)->exportattrs(r_style);
}

// Of the flags only the background bit is compared, the XOR leaving just the bits that differ.
// Differences in other flags do not split a run.
bool SameEffectiveStyle(const TsFieldCharacterStyle &a, const TsFieldCharacterStyle &b)
{
    return a.text_color == b.text_color && a.background_color == b.background_color &&
           ((a.flags ^ b.flags) & kTsFieldCharacterStyleHasBackgroundColor) == 0 && a.link_text == b.link_text &&
           a.image_source == b.image_source && a.metadata == b.metadata && a.text_font == b.text_font &&
           a.text_style == b.text_style && a.text_size == b.text_size && a.text_shift == b.text_shift;
}

// The ring is circular, so reaching the head again means there is no further block. Zero-length
// blocks are stepped over, as they would give empty runs.
TsBlock *NextNonEmpty(TsBlock *p_block, TsBlock *p_head)
{
    TsBlock *t_next = p_block->next();
    while (t_next != p_head && t_next->GetLength() == 0)
        t_next = t_next->next();
    return t_next == p_head ? nullptr : t_next;
}

// Sends the runs of one paragraph in [p_start, p_end).
bool WalkRuns(uint32_t p_flags, TsParagraph *p_paragraph, int32_t p_start, int32_t p_end, bool p_last_paragraph,
              const TsFieldExportDefaults *p_defaults, TsFieldExportEventData &x_data, TsFieldExportCallback p_callback,
              void *p_context)
{
    TsBlock *t_head = p_paragraph->getblocks();
    if (t_head == nullptr)
        return true;
    TsStringRef t_text = p_paragraph->GetInternalStringRef();
    int32_t t_length = int32_t(TsStringGetLength(t_text));
    // The end may lie in a later paragraph, so it is cut to this one's text: with 5 units and an
    // end of 12, the runs stop at 5.
    if (p_end > t_length)
        p_end = t_length;
    // Decided once for the whole paragraph, so its runs share one event type even where a single
    // run would fit the other.
    bool t_native = TsStringIsNative(t_text);
    TsBlock *t_last_block = t_head->prev();

    // The current laid-out line: the first whose last block ends after start.
    TsLine *t_lines = (p_flags & kTsFieldExportLineEvents) != 0 ? p_paragraph->getlines() : nullptr;
    TsLine *t_line = t_lines;
    if (t_line != nullptr)
    {
        while (true)
        {
            TsBlock *t_lb = t_line->GetLastBlock();
            if (t_lb == nullptr || t_lb->GetOffset() + t_lb->GetLength() > p_start || t_line->next() == t_lines)
                break;
            t_line = t_line->next();
        }
    }

    // The first block whose end is at or after start.
    TsBlock *t_block = t_head;
    // Here the end is inclusive, so a start at the very end of the text still finds a block. Empty
    // blocks are passed over except the last, which keeps a paragraph of only empty blocks from
    // looping forever. A start beyond the last block sends nothing.
    while (true)
    {
        bool t_is_last = t_block == t_last_block;
        if (t_block->GetOffset() + t_block->GetLength() >= p_start && (t_block->GetLength() != 0 || t_is_last))
            break;
        if (t_is_last)
            return true;
        t_block = t_block->next();
    }

    int32_t t_run_start = p_start > t_block->GetOffset() ? p_start : t_block->GetOffset();
    while (true)
    {
        if ((p_flags & kTsFieldExportCharacterAttributes) != 0 && t_block->GetLength() != 0)
        {
            // At offset 0 the walk has already reset the style for this paragraph. For later runs
            // the reset is needed here, or a plain run after a bold one would still be reported as
            // bold.
            if (t_run_start != 0)
                ResetCharacterStyle(x_data, p_flags, p_defaults);
            if (BlockHasAttrs(t_block))
            {
                x_data.has_character_style = true;
                t_block->exportattrs(x_data.character_style);
            }
        }

        TsFieldCharacterStyle t_effective;
        // Effective styles are worked out only when both flags are set; otherwise t_effective
        // stays uninitialised and must not be read.
        bool t_compare_effective = (p_flags & (kTsFieldExportCharacterAttributes | kTsFieldExportEffectiveAttributes)) ==
                                   (kTsFieldExportCharacterAttributes | kTsFieldExportEffectiveAttributes);
        if (t_compare_effective)
            EffectiveStyle(t_block, p_defaults, t_effective);

        // Extends the run over following blocks while nothing a callback asked about changes.
        // Blocks 0 to 4 bold, 4 to 6 bold and 6 to 9 plain give runs 0 to 6 and 6 to 9. Without
        // the character attributes flag styles are not compared, and only a line end or the
        // range's end stops the run.
        TsBlock *t_run_last = t_block;
        while (true)
        {
            int32_t t_end_of_block = t_run_last->GetOffset() + t_run_last->GetLength();
            if (p_end <= t_end_of_block)
                break;
            TsBlock *t_next = NextNonEmpty(t_run_last, t_head);
            if (t_next == nullptr)
                break;
            if (t_line != nullptr && t_run_last == t_line->GetLastBlock())
                break;
            if ((p_flags & kTsFieldExportCharacterAttributes) != 0)
            {
                if (t_compare_effective)
                {
                    TsFieldCharacterStyle t_next_style;
                    EffectiveStyle(t_next, p_defaults, t_next_style);
                    if (!SameEffectiveStyle(t_effective, t_next_style))
                        break;
                }
                else if (!t_run_last->sameatts(t_next, true))
                    break;
            }
            t_run_last = t_next;
        }

        int32_t t_run_end = t_run_last->GetOffset() + t_run_last->GetLength();
        if (t_run_end > p_end)
            t_run_end = p_end;
        // Keeps the length from going negative, which would turn into a huge unsigned count in the
        // range below.
        if (t_run_end < t_run_start)
            t_run_end = t_run_start;

        bool t_ends_line = false;
        bool t_dropped_break = false;
        // A line ends only if the run reaches the end of its last block; a range that stops short
        // of it is no line end.
        if (t_line != nullptr && t_run_last == t_line->GetLastBlock() &&
            t_run_end == t_run_last->GetOffset() + t_run_last->GetLength())
        {
            t_ends_line = true;
            if (t_line->next() != t_lines)
                t_line = t_line->next();
            else
                t_line = nullptr;
            // A vertical tab closing the line is taken out of the run, because the line break
            // event stands for it and the callback would otherwise see the break twice.
            if (t_run_end > t_run_start && TsStringGetCharAtIndex(t_text, uindex_t(t_run_end - 1)) == 0x0B)
            {
                t_run_end -= 1;
                t_dropped_break = true;
            }
        }

        // Measured from the block's end, not from t_run_end, which may have just been shortened by
        // the dropped character.
        bool t_last_run = t_run_last == t_last_block || NextNonEmpty(t_run_last, t_head) == nullptr ||
                          p_end <= t_run_last->GetOffset() + t_run_last->GetLength();

        x_data.text = t_text;
        x_data.range = TsRangeMake(uindex_t(t_run_start), uindex_t(t_run_end - t_run_start));
        if (!p_callback(p_context, t_native ? kTsFieldExportEventNativeRun : kTsFieldExportEventUnicodeRun, x_data))
            return false;
        // The last line wraps into nothing, so it sends no break unless it ended in an explicit
        // one, which would otherwise be lost.
        if (t_ends_line && (t_dropped_break || !t_last_run))
            if (!p_callback(p_context, kTsFieldExportEventLineBreak, x_data))
                return false;
        if (t_last_run)
            return true;
        t_block = NextNonEmpty(t_run_last, t_head);
        if (t_block == nullptr)
            return true;
        // Starting from the block's offset rather than the previous run's end steps over a dropped
        // vertical tab.
        t_run_start = t_block->GetOffset();
        (void)p_last_paragraph;
    }
}

} // namespace

// Turns field offsets into offsets within the paragraph that holds the start. The finish is moved
// by the same amount and may still lie beyond that paragraph. The list must not be null.
TsParagraph *TsFieldExportIndexToParagraph(TsParagraph *p_first, int32_t &x_start, int32_t &x_finish, int32_t *r_line)
{
    TsParagraph *t_paragraph = p_first;
    int32_t t_line = 1;
    while (true)
    {
        int32_t t_length = t_paragraph->gettextlength();
        if (x_start <= t_length)
            break;
        // A start past the whole text pulls both ends to the end of the last paragraph.
        if (t_paragraph->next() == p_first)
        {
            x_start = t_length;
            x_finish = t_length;
            break;
        }
        x_start -= t_length + 1;
        x_finish -= t_length + 1;
        t_paragraph = t_paragraph->next();
        t_line++;
    }
    if (r_line != nullptr)
        *r_line = t_line;
    return t_paragraph;
}

// Sends events in the order paragraph begin, runs with line breaks, paragraph end. The first
// callback to return false stops the walk, and that false is passed up.
bool TsFieldExportWalk(uint32_t p_flags, TsParagraph *p_first, int32_t p_start, int32_t p_finish,
                       const TsFieldExportDefaults *p_defaults, TsFieldExportCallback p_callback, void *p_context)
{
    if (p_first == nullptr)
        return true;
    // Noted before the conversion, which can make two different offsets past the text equal.
    bool t_empty_range = p_start == p_finish;
    TsParagraph *t_paragraph = p_first;
    if (p_start != 0)
        t_paragraph = TsFieldExportIndexToParagraph(p_first, p_start, p_finish);

    // One record serves the whole walk and is overwritten between events, so a callback must copy
    // what it wants to keep.
    TsFieldExportEventData t_data;
    memset(&t_data, 0, sizeof(t_data));
    t_data.is_first_paragraph = true;

    ListNumbering t_numbering;
    memset(&t_numbering, 0, sizeof(t_numbering));
    // Steps through the paragraphs before the range, so that a range beginning at the third item
    // of a list reports 3 and not 1. From here p_start is relative to the paragraph, so this is
    // done only when the range begins at a paragraph's start.
    if ((p_flags & kTsFieldExportListNumbers) != 0 && p_start == 0)
        for (TsParagraph *p = p_first; p != t_paragraph; p = p->next())
            NumberParagraph(t_numbering, p);

    // An empty range sends nothing, unless its paragraph has attributes of its own to report.
    if (t_empty_range && !t_paragraph->hasattrs())
        return true;

    bool t_effective = (p_flags & kTsFieldExportEffectiveAttributes) != 0 && p_defaults != nullptr;
    while (true)
    {
        int32_t t_length = t_paragraph->gettextlength();
        // A finish equal to the length stops here, while one more takes in the separator and still
        // visits the next paragraph: with lengths 3 and 5, finish 4 goes on with a finish of 0.
        bool t_last = p_finish <= t_length || t_paragraph->next() == p_first;
        t_data.is_last_paragraph = t_last;

        // Must run exactly once per paragraph, since each call advances the counters, and before
        // the begin event that reports the number.
        if ((p_flags & kTsFieldExportListNumbers) != 0 && p_start == 0)
            t_data.paragraph_number = NumberParagraph(t_numbering, t_paragraph);

        if ((p_flags & kTsFieldExportParagraphEvents) != 0)
        {
            if ((p_flags & kTsFieldExportParagraphAttributes) != 0)
            {
                // Filled afresh for each paragraph, so that one paragraph's attributes do not leak
                // into the next.
                if (t_effective)
                    t_data.paragraph_style = p_defaults->paragraph;
                else
                    memset(&t_data.paragraph_style, 0, sizeof(t_data.paragraph_style));
                t_data.has_paragraph_style = false;
                if (t_paragraph->hasattrs())
                {
                    t_data.has_paragraph_style = true;
                    t_paragraph->exportattrs(t_data.paragraph_style);
                }
            }
            if ((p_flags & kTsFieldExportCharacterAttributes) != 0)
                ResetCharacterStyle(t_data, p_flags, p_defaults);
            if (!p_callback(p_context, kTsFieldExportEventParagraphBegin, t_data))
                return false;
        }
        else if ((p_flags & kTsFieldExportCharacterAttributes) != 0)
            ResetCharacterStyle(t_data, p_flags, p_defaults);

        if ((p_flags & kTsFieldExportRunEvents) != 0 && t_length != 0)
            if (!WalkRuns(p_flags, t_paragraph, p_start, p_finish, t_last, p_defaults, t_data, p_callback, p_context))
                return false;

        if ((p_flags & kTsFieldExportParagraphEvents) != 0)
            if (!p_callback(p_context, kTsFieldExportEventParagraphEnd, t_data))
                return false;

        if (t_last)
            return true;
        // Later paragraphs are taken from their beginning, and the finish is rebased past this
        // paragraph and its separator.
        p_start = 0;
        t_data.is_first_paragraph = false;
        p_finish -= t_length + 1;
        t_paragraph = t_paragraph->next();
    }
}

// [SECTION] Text exports

namespace
{

// Context shared by the text export callbacks; RunTextExport owns the buffer and releases it on
// failure.
struct TextExport
{
    TsStringRef buffer;
    // The callbacks set this whenever they return false, as RunTextExport looks here and not at
    // the walk's result.
    bool failed;
    uint32_t list_depth; // the current paragraph's list depth, for wrapped lines
};

bool AppendRun(TextExport &x_export, const TsFieldExportEventData &p_data)
{
    if (!TsStringAppendSubstring(x_export.buffer, p_data.text, p_data.range))
        x_export.failed = true;
    return !x_export.failed;
}

bool ExportTextCallback(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    TextExport &x = *static_cast<TextExport *>(p_context);
    switch (p_event)
    {
    case kTsFieldExportEventNativeRun:
    case kTsFieldExportEventUnicodeRun:
        return AppendRun(x, p_data);
    case kTsFieldExportEventParagraphEnd:
        // The newline goes between paragraphs and not after the last, so two paragraphs "a" and
        // "b" give three characters.
        if (!p_data.is_last_paragraph && !TsStringAppendNativeChar(x.buffer, '\n'))
            x.failed = true;
        return !x.failed;
    default:
        return true;
    }
}

// Tabs for the depth, the label and a tab before a list item's text.
bool AppendListLabel(TextExport &x_export, const TsFieldExportEventData &p_data)
{
    // Style and number come from the walk, so exports using this must ask for paragraph attributes
    // and list numbers.
    uint32_t t_flags = p_data.paragraph_style.flags;
    uint32_t t_style = (t_flags & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift;
    // Cleared first, so that wrapped lines of an unlisted paragraph after a list item get no tabs.
    x_export.list_depth = 0;
    if (t_style == 0)
        return true;
    uint32_t t_depth = TsFieldParagraphStyleListDepth(t_flags);
    x_export.list_depth = t_depth;
    bool t_ok = true;
    // One tab for each depth beyond the first: none at depth 1, two at depth 3.
    for (uint32_t i = 1; i < t_depth && t_ok; i++)
        t_ok = TsStringAppendNativeChar(x_export.buffer, '\t');
    // A style in neither of the two ranges gets no label but keeps its tabs, so its text still
    // lines up with its neighbours.
    if (t_ok && t_style >= kTsParagraphListStyleDecimal && t_style <= kTsParagraphListStyleUpperRoman)
    {
        char t_buffer[kTsParagraphListLabelBufferSize];
        const char *t_text = nullptr;
        uint32_t t_length = 0;
        TsParagraph::formatliststyleindex(t_style, p_data.paragraph_number, t_buffer, t_text, t_length);
        t_ok = TsStringAppendNativeChars(x_export.buffer, reinterpret_cast<const char_t *>(t_text), t_length);
    }
    else if (t_ok && t_style >= kTsParagraphListStyleDisc && t_style <= kTsParagraphListStyleSquare)
        t_ok = TsStringAppendChar(x_export.buffer, unichar_t(TsParagraph::getliststylebullet(t_style, true)));
    if (t_ok)
        t_ok = TsStringAppendNativeChar(x_export.buffer, '\t');
    if (!t_ok)
        x_export.failed = true;
    return t_ok;
}

// Adds the label at the paragraph's beginning; the other events are handled as in the raw export.
bool ExportPlainTextCallback(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    TextExport &x = *static_cast<TextExport *>(p_context);
    if (p_event == kTsFieldExportEventParagraphBegin)
        return AppendListLabel(x, p_data);
    return ExportTextCallback(p_context, p_event, p_data);
}

bool ExportFormattedTextCallback(void *p_context, TsFieldExportEventType p_event, const TsFieldExportEventData &p_data)
{
    TextExport &x = *static_cast<TextExport *>(p_context);
    if (p_event == kTsFieldExportEventLineBreak)
    {
        bool t_ok = TsStringAppendNativeChar(x.buffer, '\n');
        // As many tabs as the depth, which matches the label's line: depth 3 has two tabs before
        // the label and one after it, so a wrapped line takes three.
        for (uint32_t i = 0; i < x.list_depth && t_ok; i++)
            t_ok = TsStringAppendNativeChar(x.buffer, '\t');
        if (!t_ok)
            x.failed = true;
        return t_ok;
    }
    return ExportPlainTextCallback(p_context, p_event, p_data);
}

bool RunTextExport(uint32_t p_flags, TsFieldExportCallback p_callback, TsParagraph *p_first, int32_t p_start,
                   int32_t p_finish, TsStringRef &r_text)
{
    TextExport t_export = {nullptr, false, 0};
    if (!TsStringCreateMutable(0, t_export.buffer))
        return false;
    // The result can be ignored because each failing callback has set the flag. A null list sends
    // no events and gives an empty string.
    TsFieldExportWalk(p_flags, p_first, p_start, p_finish, nullptr, p_callback, &t_export);
    if (t_export.failed)
    {
        TsValueRelease(t_export.buffer);
        return false;
    }
    return TsStringCopyAndRelease(t_export.buffer, r_text);
}

} // namespace

bool TsFieldExportText(TsParagraph *p_first, int32_t p_start, int32_t p_finish, TsStringRef &r_text)
{
    // No character attributes are asked for, so a paragraph's blocks arrive as one run whatever
    // their styles. Without line events, vertical tabs stay in the text.
    return RunTextExport(kTsFieldExportParagraphEvents | kTsFieldExportRunEvents, ExportTextCallback, p_first,
                         p_start, p_finish, r_text);
}

bool TsFieldExportPlainText(TsParagraph *p_first, int32_t p_start, int32_t p_finish, TsStringRef &r_text)
{
    return RunTextExport(kTsFieldExportParagraphEvents | kTsFieldExportRunEvents | kTsFieldExportListNumbers |
                             kTsFieldExportParagraphAttributes,
                         ExportPlainTextCallback, p_first, p_start, p_finish, r_text);
}

bool TsFieldExportFormattedText(TsParagraph *p_first, int32_t p_start, int32_t p_finish, TsStringRef &r_text)
{
    // Line events make each laid-out line a run of its own, so the result depends on the
    // paragraphs having been laid out.
    return RunTextExport(kTsFieldExportParagraphEvents | kTsFieldExportLineEvents | kTsFieldExportRunEvents |
                             kTsFieldExportListNumbers | kTsFieldExportParagraphAttributes,
                         ExportFormattedTextCallback, p_first, p_start, p_finish, r_text);
}

// [SECTION] Building paragraph lists

bool TsFieldImportParagraph(TsField *p_owner, TsParagraph *&x_list, const TsFieldParagraphStyle *p_style)
{
    TsParagraph *t_paragraph = new TsParagraph();
    if (t_paragraph == nullptr)
        return false;
    t_paragraph->setparent(p_owner);
    if (p_style != nullptr)
    {
        t_paragraph->importattrs(*p_style);
        t_paragraph->cleanattrs();
    }
    // The ring call updates a base-class pointer, so the list goes through a local of that type
    // and back. A null list becomes a ring of this one paragraph; otherwise the new one is reached
    // as the list's prev().
    TsDLlist *t_ring = x_list;
    t_paragraph->appendto(t_ring);
    x_list = static_cast<TsParagraph *>(t_ring);
    return true;
}

// Appends one styled piece of text as a block. The count is handed on unscaled, so it counts
// characters of the chosen kind, not bytes, for Unicode input.
bool TsFieldImportBlock(TsParagraph *p_paragraph, const TsFieldCharacterStyle &p_style, const void *p_bytes,
                        uint32_t p_count, bool p_unicode)
{
    // Nothing to add counts as success and leaves no empty block behind.
    if (p_count == 0)
        return true;
    TsStringRef t_string = nullptr;
    bool t_made = p_unicode ? TsStringCreateWithChars(static_cast<const unichar_t *>(p_bytes), p_count, t_string)
                            : TsStringCreateWithNativeChars(static_cast<const char_t *>(p_bytes), p_count, t_string);
    if (!t_made)
        return false;
    TsBlock *t_block = p_paragraph->AppendText(t_string);
    // Releases the reference made here whether or not the append worked, so both outcomes leave
    // nothing to clean up.
    TsValueRelease(t_string);
    if (t_block == nullptr)
        return false;
    // The style can only be set now, since the append is what creates the block.
    t_block->importattrs(p_style);
    return true;
}

// Gives one paragraph for each newline-separated piece, empty ones included: "a\n\nb" makes three
// and "a\n" two. Null or empty text makes one empty paragraph. A null result means failure, with
// the partial list already freed.
TsParagraph *TsFieldTextToParagraphs(TsField *p_owner, TsStringRef p_text)
{
    TsParagraph *t_list = nullptr;
    if (!TsFieldImportParagraph(p_owner, t_list, nullptr))
        return nullptr;
    uindex_t t_length = p_text != nullptr ? TsStringGetLength(p_text) : 0;
    uindex_t t_from = 0;
    TsFieldCharacterStyle t_plain;
    memset(&t_plain, 0, sizeof(t_plain));
    // Runs one step past the last character so that the final piece is added without a closing
    // newline. For "ab\nc" the pieces are 0 to 2 at i = 2 and 3 to 4 at i = 4. The bounds test
    // must come first, as index t_length holds no character.
    for (uindex_t i = 0; i <= t_length; i++)
    {
        if (i < t_length && TsStringGetCharAtIndex(p_text, i) != '\n')
            continue;
        if (i > t_from)
        {
            TsStringRef t_piece = nullptr;
            if (!TsStringCopySubstring(p_text, TsRangeMake(t_from, i - t_from), t_piece) ||
                t_list->prev()->AppendText(t_piece) == nullptr)
            {
                // The piece is null if the copy failed, but is still held if only the append did.
                if (t_piece != nullptr)
                    TsValueRelease(t_piece);
                TsFieldFreeParagraphList(t_list);
                return nullptr;
            }
            TsValueRelease(t_piece);
        }
        if (i < t_length)
        {
            // Done before the next paragraph is added, because from then on prev() is the new one.
            t_list->prev()->defrag();
            if (!TsFieldImportParagraph(p_owner, t_list, nullptr))
            {
                TsFieldFreeParagraphList(t_list);
                return nullptr;
            }
        }
        // Skips the newline itself, which belongs to neither paragraph.
        t_from = i + 1;
    }
    t_list->prev()->defrag();
    return t_list;
}

// Deletes a whole ring, such as one built by the import helpers; null is accepted. Each paragraph
// is unlinked before it is deleted, and the removal moves t_ring on, to null once the ring is
// empty.
void TsFieldFreeParagraphList(TsParagraph *p_list)
{
    TsDLlist *t_ring = p_list;
    while (t_ring != nullptr)
        delete static_cast<TsParagraph *>(t_ring->remove(t_ring));
}
