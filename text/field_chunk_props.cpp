// Properties of text chunks of a field: the generic walks that read a
// character property over the style runs of a range, or a paragraph
// property over the lines a range touches, and write one by splitting the
// runs at the range's ends; the layout and redraw that follow a write; and
// the field's accessors behind its chunk rows: the text forms, positions and
// geometry of a range, the character properties of its runs and the
// paragraph properties of its lines.

#include "text/field.h"

#include "objects/object_globals.h"
#include "objects/object_value_types.h"
#include "script/error_codes.h"
#include "script/number_format.h"
#include "startup/uidc.h"
#include "text/block.h"
#include "text/paragraph.h"
#include "text/paragraph_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

// [SECTION] Values

// One value read from a run or a line: [has] is false when it sets none.
template <typename T> struct ChunkValue
{
    // A default-built value is absent with [value] zeroed, so a null pointer, 0, false or an empty
    // list. Some accessors below read [value] without testing [has] and rely on that zero.
    bool has = false;
    T value{};
};

template <typename T> ChunkValue<T> Present(T p_value)
{
    return ChunkValue<T>{true, p_value};
}

template <typename T> ChunkValue<T> Absent()
{
    return ChunkValue<T>{};
}

bool ChunkEqual(bool a, bool b) { return a == b; }
bool ChunkEqual(int32_t a, int32_t b) { return a == b; }
bool ChunkEqual(uint32_t a, uint32_t b) { return a == b; }

// Stored strings are unique, so equal texts are the same value; a string
// that reached a run otherwise still compares by its text.
bool ChunkEqual(TsStringRef a, TsStringRef b)
{
    // Two null strings match here, which leaves the next test to catch exactly one null; the text
    // comparison therefore runs on two real strings.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return TsStringIsEqualTo(a, b, kTsUnicodeCompareOptionExact);
}

bool ChunkEqual(const TsInterfaceNamedColor &a, const TsInterfaceNamedColor &b)
{
    // Names decide before channels: two named colours compare by name, and a named one against an
    // unnamed one is unequal even if the name would parse to the same channels. The pixel plays no
    // part in the last comparison.
    if (a.name != nullptr && b.name != nullptr)
        return TsStringIsEqualTo(a.name, b.name, kTsUnicodeCompareOptionExact);
    if (a.name != nullptr || b.name != nullptr)
        return false;
    return a.color.red == b.color.red && a.color.green == b.color.green && a.color.blue == b.color.blue;
}

bool ChunkEqual(const TsInterfaceTextStyle &a, const TsInterfaceTextStyle &b) { return a.style == b.style; }

template <typename E> bool ChunkEqual(const std::vector<E> &a, const std::vector<E> &b) { return a == b; }

// Whether [p_current] agrees with [p_first]: both absent, both present and
// equal, or, with [p_effective], the one present equal to the default.
template <typename T>
bool ChunkAgrees(const ChunkValue<T> &p_first, const ChunkValue<T> &p_current, bool p_effective,
                 const ChunkValue<T> &p_default)
{
    // Two absent values agree without a look at their contents. Size 12 against 12 agrees and 12
    // against 14 does not; 12 against absent falls through to the default test.
    if (p_first.has == p_current.has)
        return !p_first.has || ChunkEqual(p_first.value, p_current.value);
    if (!p_effective)
        return false;
    // Exactly one side is present here, so that one is compared with what the absent side
    // inherits. With a default of 12, a run set to 12 and an unset run agree; with no default at
    // all they differ.
    const T &t_present = p_first.has ? p_first.value : p_current.value;
    return p_default.has && ChunkEqual(t_present, p_default.value);
}

// [SECTION] Layout bookkeeping

// The vertical offset of [p_target] in the content as the field shows it:
// the top margin less the vertical scroll, then the paragraphs before it.
int32_t ParagraphOffset(TsField *p_field, TsParagraph *p_target)
{
    TsParagraph *t_head = p_field->getparagraphs();
    // The sum is kept in 64 bits so that many tall paragraphs cannot overflow it, and is clamped
    // to 32 bits only at the return.
    int64_t y = int64_t(p_field->gettopmargin()) - p_field->gettexty();
    for (TsParagraph *t_pg = t_head; t_pg != nullptr && t_pg != p_target;)
    {
        y += t_pg->getheight(p_field->getfixedheight());
        t_pg = t_pg->next();
        // The paragraphs form a ring, so coming back to the head means the target is not in this
        // list. The result is then the offset below the last paragraph, not an endless walk.
        if (t_pg == t_head)
            break;
    }
    return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

// What one write carries from its start to its end.
struct LayoutSettings
{
    // Scroll position and selection are saved because a full relayout disturbs both; FinishLayout
    // puts them back. The selection stays 0 to 0 unless the field is the active one and reports a
    // selection.
    int32_t saved_textx = 0;
    int32_t saved_texty = 0;
    int32_t saved_select_start = 0;
    int32_t saved_select_end = 0;
    // The area FinishLayout redraws. It starts as the field's whole rectangle; a partial write on
    // shown text shrinks it to a strip of height 0 at the first written line, which
    // LayoutParagraph then extends line by line.
    TsRectangle redraw_rect = {};
    // Set once a line's layout reports a change, because the strip may then no longer cover what
    // moved; FinishLayout goes back to the whole rectangle.
    bool redraw_whole = false;
    // True only for an open field whose shown paragraph list is the one being written. While it is
    // false FinishLayout does nothing, so writing the text of a card not on display costs no
    // redraw.
    bool on_display = false;
    // Chosen by the property's setter: true recomputes the entire field at the end, false lays out
    // the touched lines alone.
    bool relayout_all = false;
    TsField *field = nullptr;
};

// The first line of the range, with [x_si] and [x_ei] made relative to it.
TsParagraph *PrepareLayoutSettings(bool p_all, TsField *p_field, uint32_t p_part, int32_t &x_si, int32_t &x_ei,
                                   LayoutSettings &r_settings)
{
    r_settings = LayoutSettings();
    r_settings.saved_textx = p_field->gettextx();
    r_settings.saved_texty = p_field->gettexty();
    r_settings.redraw_rect = p_field->getrectangle(false);
    r_settings.relayout_all = p_all;
    r_settings.field = p_field;
    TsParagraph *t_paragraphs = p_field->resolveparagraphs(p_part);
    // A closed field has nothing to lay out or redraw, so the function returns with [on_display]
    // still false. The positions are still made relative to the line, since the write itself goes
    // ahead.
    if (p_field->getopencount() == 0)
        return p_field->indextoparagraph(t_paragraphs, x_si, x_ei);
    r_settings.on_display = t_paragraphs != nullptr && t_paragraphs == p_field->getparagraphs();
    TsParagraph *t_first = p_field->indextoparagraph(t_paragraphs, x_si, x_ei);
    if (r_settings.on_display && p_all)
    {
        // The selection is read before unselect drops it, and both come before resetparagraphs.
        // FinishLayout selects the same positions again once the field has been recomputed.
        if (Tsactivefield == p_field)
        {
            int32_t t_start = 0, t_end = 0;
            if (p_field->selectedmark(false, t_start, t_end, false, false))
            {
                r_settings.saved_select_start = t_start;
                r_settings.saved_select_end = t_end;
            }
            p_field->unselect(false, true);
        }
        p_field->resetparagraphs();
    }
    else if (r_settings.on_display)
    {
        TsRectangle t_frame = p_field->getfrect();
        // The strip begins at the first written paragraph, measured from the field's content
        // origin. Rectangles hold 16-bit positions, so a line scrolled far away is clamped to the
        // range and does not wrap back into view.
        int32_t t_top = p_field->getcontenty() + ParagraphOffset(p_field, t_first);
        t_frame.y = int16_t(std::clamp(t_top, -32768, 32767));
        t_frame.height = 0;
        r_settings.redraw_rect = t_frame;
    }
    return t_first;
}

// Lays out one written line and adds it to the redraw area. RunWrite calls it unforced, which
// skips a line that needs no layout or belongs to a full recompute; LineWrite forces it, so each
// open line is laid out whatever its state.
void LayoutParagraph(TsParagraph *p_line, LayoutSettings &x_settings, bool p_force)
{
    bool t_changed;
    if (!p_force)
    {
        if (!p_line->getneedslayout() || x_settings.relayout_all || !p_line->isopen())
            return;
        t_changed = p_line->layout(false, true);
    }
    else
    {
        // Only a line the field shows is laid out; the others are laid out
        // when their card's text is.
        if (!p_line->isopen())
            return;
        t_changed = p_line->layout(x_settings.relayout_all, true);
    }
    if (t_changed)
        x_settings.redraw_whole = true;
    else
    {
        // An unchanged layout means the lines below stay where they are, so the strip grows by
        // this line's height. Two written lines of 14 take it from 0 to 14 to 28. The sum is made
        // in 32 bits and clamped, as the rectangle's height is an unsigned 16-bit value.
        int32_t t_height = int32_t(x_settings.redraw_rect.height) +
                           p_line->getheight(x_settings.field->getfixedheight());
        x_settings.redraw_rect.height = uint16_t(std::clamp(t_height, 0, 65535));
    }
}

// Ends a write that PrepareLayoutSettings began, once the last line has been handled. A full
// relayout recomputes the field and restores scroll and selection; a partial one redraws the
// collected area with the cursor taken off around it.
void FinishLayout(LayoutSettings &x_settings)
{
    if (!x_settings.on_display)
        return;
    TsField *t_field = x_settings.field;
    if (x_settings.relayout_all)
    {
        t_field->do_recompute(true);
        // Scrolling takes distances, so the saved position is compared with whatever the recompute
        // left. If texty was 120 and is now 0, the field scrolls by 120. This must follow
        // do_recompute, or the difference would be taken from a stale position.
        t_field->hscroll(x_settings.saved_textx - t_field->gettextx(), false);
        t_field->vscroll(x_settings.saved_texty - t_field->gettexty(), false);
        t_field->resetscrollbars(false);
        // The positions are restored after the scrolling, and only in the field that is still
        // active, the same condition under which PrepareLayoutSettings saved them.
        if (Tsactivefield == t_field)
            t_field->seltext(x_settings.saved_select_start, x_settings.saved_select_end, false, false);
    }
    else
    {
        // The cursor comes off before the redraw and goes back after it, so it is not left behind
        // in the redrawn strip. The full relayout takes neither step.
        t_field->removecursor();
        if (x_settings.redraw_whole)
            x_settings.redraw_rect = t_field->getrectangle(false);
    }
    t_field->layer_redrawrect(x_settings.redraw_rect);
    if (!x_settings.relayout_all)
        t_field->replacecursor(false, true);
}

// [SECTION] The walks

// Reads a run property over [p_si, p_ei) of card [p_part]'s text: [G] maps
// a run to its value (and may put the context into error, which ends the
// read with [r_mixed] and [r_value] as they were).
template <typename T, typename G>
void RunRead(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_si, int32_t p_ei, G p_getter,
             bool p_effective, const ChunkValue<T> &p_default, bool &r_mixed, ChunkValue<T> &r_value)
{
    TsParagraph *t_paragraphs = p_field->resolveparagraphs(p_part);
    // From here [p_si] and [p_ei] count from the start of the line found, not of the whole text.
    // The loop keeps [p_ei] relative to the current line as it moves on.
    TsParagraph *t_line = p_field->indextoparagraph(t_paragraphs, p_si, p_ei);
    if (t_line == nullptr)
    {
        // With no line for the range there is nothing to disagree, so the read is unmixed and
        // gives the default, or absence when the caller wants own values only.
        r_mixed = false;
        r_value = p_effective ? p_default : Absent<T>();
        return;
    }
    TsBlock *t_block = t_line->indextoblock(p_si, false, false);
    bool t_have_first = false;
    ChunkValue<T> t_first;
    for (;;)
    {
        while (t_block != nullptr)
        {
            ChunkValue<T> t_current = p_getter(t_block);
            // An error leaves both outputs untouched, so callers test the context before they look
            // at [r_mixed] or the value.
            if (ctxt.HasError())
                return;
            if (!t_have_first)
            {
                // The first run sets the value the others are measured against. It is taken even
                // for an empty range, so reading [4, 4) still reports the run that holds position
                // 4.
                t_first = t_current;
                t_have_first = true;
            }
            else if (!ChunkAgrees(t_first, t_current, p_effective, p_default))
            {
                r_mixed = true;
                return;
            }
            TsBlock *t_next = t_block->next();
            // Runs form a ring too: reaching the line's first run means the last one has been
            // read. A run that starts at or after the range's end is not read.
            if (t_next == t_line->getblocks() || t_next->GetOffset() >= p_ei)
                break;
            t_block = t_next;
        }
        // The end moves into the next line's terms, the extra 1 being the break between lines. For
        // [3, 10) with a first line of 5 units, the end becomes 10 - 6 = 4, so the second line is
        // read up to offset 4.
        p_ei -= t_line->gettextlength() + 1;
        t_line = t_line->next();
        if (p_ei <= 0 || t_line == t_paragraphs)
            break;
        t_block = t_line->indextoblock(0, false, false);
    }
    r_mixed = false;
    r_value = t_first;
    // An absent first value can only have agreed with absent ones or ones equal to the default, so
    // the default speaks for the whole range. In the opposite case the first run's own value
    // already equals it.
    if (!t_first.has && p_effective)
        r_value = p_default;
}

// Cuts the runs of [p_paragraph] at [p_start] and [p_end] (clamped to its
// text) and calls [p_setter] on each run between; whether a run was cut.
template <typename S>
bool ParagraphRunWrite(TsParagraph *p_paragraph, TsFont *p_font, int32_t p_start, int32_t p_end, S p_setter)
{
    int32_t t_length = p_paragraph->gettextlength();
    // The unsigned comparison catches a negative start as well as one past the end: both collapse
    // the range to the end of the text, giving an empty range there and no out-of-range position.
    if (uint32_t(p_start) > uint32_t(t_length))
        p_start = p_end = t_length;
    else if (p_end > t_length)
        p_end = t_length;
    if (p_end < p_start)
        p_end = p_start;
    // Done before any run is looked up, so the pointer taken next belongs to the run list as
    // defrag leaves it.
    p_paragraph->defrag();
    TsBlock *t_block = p_paragraph->indextoblock(p_start, false, false);
    bool t_split = false;
    // Remembered once, as it decides for each run below whether it has to be closed and reopened
    // around the setter.
    bool t_open = p_paragraph->isopen();
    while (t_block != nullptr)
    {
        int32_t t_offset = 0, t_size = 0;
        t_block->GetRange(t_offset, t_size);
        // Only the first run can start before the range. The front part keeps its old value, and
        // the walk goes on with the part split returns. For a run 0 to 10 and a range [3, 7), this
        // cut leaves 3 to 10 in hand.
        if (t_offset < p_start)
        {
            TsBlock *t_copy = t_block->split(p_start);
            if (t_copy == nullptr)
                break;
            t_block = t_copy;
            t_block->GetRange(t_offset, t_size);
            t_split = true;
        }
        // The end is noted before the second cut, because the loop's stop test needs the uncut
        // run's extent. In the example of 3 to 10 it is 10, which is past 7, so the walk ends
        // after this run and never visits the tail.
        int32_t t_old_end = t_offset + t_size;
        if (p_end < t_old_end)
        {
            // The part in hand keeps the front, here 3 to 7, and takes the value; the part split
            // off keeps the old one. If a cut fails the walk stops before the setter, so no run
            // takes the value outside the range.
            if (t_block->split(p_end) == nullptr)
                break;
            t_split = true;
        }
        // A run of an open paragraph is closed while its attributes change and opened again with
        // the font passed in. A caller with an open paragraph therefore has to supply that font;
        // for a closed one the font is not used.
        if (t_open)
            t_block->close();
        p_setter(t_block);
        if (t_open)
            t_block->open(p_font);
        // Stops when the run reached the range's end or was the last of the ring. An empty
        // paragraph has a range of 0 to 0, so nothing is cut and its run still takes the value.
        if (t_old_end >= p_end || t_block->next() == p_paragraph->getblocks())
            break;
        t_block = t_block->next();
    }
    // Flagged only when a run was really cut. A value stored on whole runs leaves the state as it
    // was, and the callers mark the paragraph for layout themselves.
    if (t_split)
        p_paragraph->setstate(uint8_t(p_paragraph->getstate() | kTsParagraphStateLinesStale));
    return t_split;
}

// Writes a run property over [p_si, p_ei): the runs are cut at the range's
// ends so that exactly the range takes the value; [S] stores it on a run.
template <typename S>
void RunWrite(TsExecContext &ctxt, TsField *p_field, bool p_all, uint32_t p_part, int32_t p_si, int32_t p_ei,
              S p_setter)
{
    LayoutSettings t_settings;
    // Called before any run is touched, because it saves scroll and selection and takes the
    // strip's top from the layout as it stands. It also makes [p_si] and [p_ei] relative to the
    // first line.
    TsParagraph *t_first = PrepareLayoutSettings(p_all, p_field, p_part, p_si, p_ei, t_settings);
    TsParagraph *t_paragraphs = p_field->resolveparagraphs(p_part);
    TsParagraph *t_line = t_first;
    while (t_line != nullptr)
    {
        int32_t t_length = t_line->gettextlength();
        // The break after the text counts as part of the line, so a start equal to the length
        // still belongs here. The write below then gets an empty range at the line's end.
        if (p_si < t_length + 1)
        {
            t_line->setparent(p_field);
            // A run left with no attributes of its own frees its record.
            ParagraphRunWrite(t_line, p_field->getfont(), p_si, std::min(t_length, p_ei), [&](TsBlock *t_block) {
                p_setter(t_block);
                // Tested after the setter, as clearing a value may have removed the last attribute
                // the run had.
                if ((t_block->getflags() & kTsBlockRecordMask) == 0 && t_block->getattrs() != nullptr)
                    t_block->freeatts();
            });
            t_line->setneedslayout();
            // A full relayout leaves this to the recompute in FinishLayout. Otherwise the line is
            // laid out at once, after setneedslayout, since the unforced call skips a line not
            // marked.
            if (!t_settings.relayout_all && t_line->isopen())
                LayoutParagraph(t_line, t_settings, false);
        }
        // Both ends move into the next line's terms. For [3, 10) over lines of 5 units, the first
        // line writes [3, 5); the start then becomes max(0, 3 - 6) = 0 and the end 4, so the
        // second writes [0, 4).
        p_si = std::max(0, p_si - (t_length + 1));
        p_ei -= t_length + 1;
        t_line = t_line->next();
        if (t_line == t_paragraphs)
            p_ei = 0;
        // A setter's error ends the walk after its line, but by way of the loop's exit, so
        // FinishLayout still runs and the lines already written are shown correctly.
        if (ctxt.HasError())
            p_ei = 0;
        if (p_ei <= 0)
            break;
    }
    FinishLayout(t_settings);
}

// Reads a line property of every line that [p_si, p_ei) touches.
template <typename T, typename G>
void LineRead(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_si, int32_t p_ei, G p_getter,
              bool &r_mixed, ChunkValue<T> &r_value)
{
    TsParagraph *t_paragraphs = p_field->resolveparagraphs(p_part);
    TsParagraph *t_line = p_field->indextoparagraph(t_paragraphs, p_si, p_ei);
    if (t_line == nullptr)
    {
        r_mixed = false;
        r_value = Absent<T>();
        return;
    }
    // The loop below starts with the same line again, so a getter runs twice on the first line.
    // Getters must therefore only read.
    ChunkValue<T> t_first = p_getter(t_line);
    if (ctxt.HasError())
        return;
    for (;;)
    {
        ChunkValue<T> t_current = p_getter(t_line);
        if (ctxt.HasError())
            return;
        if (!ChunkAgrees(t_first, t_current, false, Absent<T>()))
        {
            r_mixed = true;
            return;
        }
        // A line counts as touched when the range reaches past the break before it. With a first
        // line of 5 units, [0, 6) leaves an end of 0 and stops, while [0, 7) leaves 1 and reads
        // the second line as well.
        p_ei -= t_line->gettextlength() + 1;
        t_line = t_line->next();
        if (p_ei <= 0 || t_line == t_paragraphs)
            break;
    }
    r_mixed = false;
    r_value = t_first;
}

// Writes a line property on every line [p_si, p_ei) touches; a setter that
// fails stops the write at its line, and nothing is laid out or redrawn.
template <typename S>
void LineWrite(TsExecContext &ctxt, TsField *p_field, bool p_all, uint32_t p_part, int32_t p_si, int32_t p_ei,
               S p_setter)
{
    LayoutSettings t_settings;
    // The start position is not used after this call: a line property belongs to the whole line,
    // so only the first line and the relative end matter to the loop.
    TsParagraph *t_line = PrepareLayoutSettings(p_all, p_field, p_part, p_si, p_ei, t_settings);
    TsParagraph *t_paragraphs = p_field->resolveparagraphs(p_part);
    while (t_line != nullptr)
    {
        // The parent is set before the setter runs, so a line setter that asks its paragraph for
        // the field finds this one.
        t_line->setparent(p_field);
        t_line->defrag();
        p_setter(t_line);
        if (ctxt.HasError())
            return;
        // Runs after the setter, when a cleared value may have left the line's attributes empty,
        // and before the layout, which should see the final attributes.
        t_line->cleanattrs();
        t_line->setneedslayout();
        // Forced, unlike in RunWrite, so an open line is laid out even when the whole field will
        // be recomputed at the end.
        LayoutParagraph(t_line, t_settings, true);
        p_ei -= t_line->gettextlength() + 1;
        t_line = t_line->next();
        if (p_ei <= 0 || t_line == t_paragraphs)
            break;
    }
    FinishLayout(t_settings);
}

// [SECTION] Conversions

// The 16-bit clamp of the indents.
int16_t ClampIndent(int32_t p_value)
{
    // Limits instead of wrapping: 40000 becomes 32767 and keeps its sign, where a plain cast would
    // turn it into a negative indent.
    return int16_t(std::clamp(p_value, -32768, 32767));
}

// A named colour's channels: its own, none for the empty name, else the
// colour its name parses to. False for none.
bool ColorOf(const TsInterfaceNamedColor &p_value, TsColor &r_color)
{
    // A null name means the channels are the value. An empty name means no colour, which is how a
    // setter is asked to clear one.
    if (p_value.name == nullptr)
    {
        r_color = p_value.color;
        return true;
    }
    if (TsStringIsEmpty(p_value.name))
        return false;
    // The channels are zeroed first because parsecolor fills them. A name it does not accept
    // returns false, so a setter treats an unknown name in the same way as no colour.
    r_color = TsColor{};
    return TsUIDC::parsecolor(p_value.name, r_color);
}

// An unnamed colour with [p_color]'s channels, or the empty colour.
void ColorOut(const TsColor *p_color, TsInterfaceNamedColor &r_value)
{
    if (p_color == nullptr)
    {
        // The empty name is retained because the caller owns the name it gets and releases it,
        // even when it only says that there is no colour.
        r_value.name = TsValueRetain(kTsEmptyString);
        r_value.color = TsColor{};
        return;
    }
    r_value.name = nullptr;
    r_value.color = *p_color;
}

ChunkValue<TsInterfaceNamedColor> ColorValue(const TsColor *p_color)
{
    // The channels are copied out of the run's record, so the value stays good after the run
    // changes or goes.
    if (p_color == nullptr)
        return Absent<TsInterfaceNamedColor>();
    TsInterfaceNamedColor t_color = {nullptr, *p_color};
    return Present(t_color);
}

// The value the caller owns: a retained name, or the empty name for none.
void NamedColorOut(const ChunkValue<TsInterfaceNamedColor> &p_value, TsInterfaceNamedColor &r_value)
{
    if (!p_value.has)
    {
        ColorOut(nullptr, r_value);
        return;
    }
    // The value read may only borrow its name, for example from the default passed to RunRead. The
    // retain here gives the caller a reference of its own, so the lender can release afterwards.
    r_value.name = p_value.value.name != nullptr ? TsValueRetain(p_value.value.name) : nullptr;
    r_value.color = p_value.value.color;
}

ChunkValue<TsInterfaceNamedColor> NamedColorIn(const TsInterfaceNamedColor &p_value)
{
    // Turns the interface's way of saying none, an empty name, into an absent value, so that it
    // can serve as a default in ChunkAgrees. The name is borrowed, not retained, and must outlive
    // the value.
    if (p_value.name != nullptr && TsStringIsEmpty(p_value.name))
        return Absent<TsInterfaceNamedColor>();
    return Present(p_value);
}

ChunkValue<TsInterfaceNamedColor> PixelValue(bool p_has, uint32_t p_pixel)
{
    if (!p_has)
        return Absent<TsInterfaceNamedColor>();
    TsColor t_color = {};
    // A line stores only a pixel, so the pixel goes in first and querycolor supplies the channels
    // that comparison and output use. The colour given back has no name.
    t_color.pixel = p_pixel;
    TsUIDC::querycolor(t_color);
    TsInterfaceNamedColor t_value = {nullptr, t_color};
    return Present(t_value);
}

// The pixel a line stores for a named colour; false for none.
bool PixelOf(const TsInterfaceNamedColor &p_value, uint32_t &r_pixel)
{
    TsColor t_color = {};
    // On false [r_pixel] keeps the caller's initial value, and the setters pass null instead of
    // its address, which clears the line's colour.
    if (!ColorOf(p_value, t_color))
        return false;
    TsUIDC::alloccolor(t_color);
    r_pixel = t_color.pixel;
    return true;
}

template <typename T> void OptionalOut(const ChunkValue<T> &p_value, T *&r_value)
{
    // On entry [r_value] must point at storage the caller provides. A present value is written
    // through it; an absent one sets the pointer itself to null, which tells unset apart from 0 or
    // false.
    if (!p_value.has)
        r_value = nullptr;
    else
        *r_value = p_value.value;
}

// A list the caller owns (null for none).
template <typename E> bool ListOut(const std::vector<E> &p_list, uindex_t &r_count, E *&r_values)
{
    // Outputs are cleared first and the count is set last, so a failed allocation leaves a count
    // of 0. An empty list succeeds with null and 0, which callers must not take for a failure.
    r_count = 0;
    r_values = nullptr;
    if (p_list.empty())
        return true;
    if (!TsMemoryNewArray(uindex_t(p_list.size()), r_values))
        return false;
    std::copy(p_list.begin(), p_list.end(), r_values);
    r_count = uindex_t(p_list.size());
    return true;
}

// A line's tab stops (with [p_own], only its own), as positions or, with
// [p_widths], as distances.
std::vector<uint32_t> LineTabs(TsParagraph *p_line, bool p_own, bool p_widths)
{
    std::vector<uint32_t> t_list;
    const TsParagraphAttrs *t_attrs = p_line->getattrs();
    // Reading own stops needs the attribute flag, because gettabs is not asked whether what it
    // returns belongs to the line. A line without the flag gives an empty list.
    if (p_own && (t_attrs == nullptr || (t_attrs->flags & kTsParagraphAttrTabStops) == 0))
        return t_list;
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_table = false;
    p_line->gettabs(t_stops, t_count, t_table);
    uint32_t t_previous = 0;
    for (uint16_t i = 0; t_stops != nullptr && i < t_count; i++)
    {
        // Each distance is measured from the stop before it, so stops 50, 120, 200 give widths 50,
        // 70, 80. The min stops the unsigned subtraction from going below zero: a stop of 50 after
        // one of 100 gives 0.
        t_list.push_back(p_widths ? uint32_t(t_stops[i]) - std::min<uint32_t>(t_previous, t_stops[i]) : t_stops[i]);
        t_previous = t_stops[i];
    }
    return t_list;
}

std::vector<int32_t> LineTabAlignments(TsParagraph *p_line, bool p_own)
{
    std::vector<int32_t> t_list;
    const TsParagraphAttrs *t_attrs = p_line->getattrs();
    // The same rule as for the stops, with a flag of its own: a line can have its own alignments
    // while its stops come from elsewhere, and the other way round.
    if (p_own && (t_attrs == nullptr || (t_attrs->flags & kTsParagraphAttrTabAlignments) == 0))
        return t_list;
    const int32_t *t_alignments = nullptr;
    uint16_t t_count = 0;
    p_line->gettabaligns(t_alignments, t_count);
    for (uint16_t i = 0; t_alignments != nullptr && i < t_count; i++)
        t_list.push_back(t_alignments[i]);
    return t_list;
}

bool AlignmentsOut(const std::vector<int32_t> &p_list, TsInterfaceFieldTabAlignments &r_value)
{
    return ListOut(p_list, r_value.count, r_value.alignments);
}

// Tab positions from a script's list: a value above 65535 is refused; with
// [p_widths], or when a value is below the stop before it, it is a distance
// from that stop.
bool ParseTabStops(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_values, bool p_widths,
                   std::vector<uint16_t> &r_stops)
{
    uint32_t t_previous = 0;
    // The list is cut at 65535 entries because the count is later passed on in 16 bits.
    for (uindex_t i = 0; i < p_count && i < 65535; i++)
    {
        // Only the raw number is refused. A sum that goes past the limit is clamped further down,
        // so 60000 followed by a width of 10000 is stored as 65535. The caller discards the partly
        // filled list on false.
        if (p_values[i] > 65535)
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return false;
        }
        uint32_t t_stop = p_values[i];
        // Widths 50, 70, 80 become stops 50, 120, 200. For positions the same step handles a
        // falling value: 100 then 30 gives 100 and 130, so the stored stops never decrease. The
        // first value has no stop before it and stands as given.
        if (i != 0 && (p_widths || t_stop < t_previous))
            t_stop += t_previous;
        t_previous = std::min<uint32_t>(t_stop, 65535);
        r_stops.push_back(uint16_t(t_previous));
    }
    return true;
}

// The text-style element a key names; an error when it is no style word.
bool StyleElementOf(TsExecContext &ctxt, TsNameRef p_key, TsTextStyleElement &r_element)
{
    // A null key is refused in the same way as an unknown word. Callers return at once on false,
    // before any run has been read or changed.
    if (p_key != nullptr && TsTextStyleParseElement(TsNameGetString(p_key), r_element))
        return true;
    ctxt.LegacyThrow(kTsExecErrorTextStyle);
    return false;
}

// [SECTION] Run values

ChunkValue<TsStringRef> RunFont(TsBlock *p_block)
{
    TsNameRef t_name = nullptr;
    // A run with no font of its own is reported as present with a null name, not as absent. Unset
    // runs therefore agree with each other, differ from any named font, and leave the fallback to
    // the caller.
    return Present<TsStringRef>(p_block->gettextfont(t_name) ? TsNameGetString(t_name) : nullptr);
}

ChunkValue<uint32_t> RunSize(TsBlock *p_block)
{
    uint16_t t_size = 0;
    return p_block->gettextsize(t_size) ? Present<uint32_t>(t_size) : Absent<uint32_t>();
}

ChunkValue<TsInterfaceTextStyle> RunStyle(TsBlock *p_block)
{
    uint16_t t_style = 0;
    // A stored style of 0 counts as unset, so it reads like a run with no style at all and takes
    // the field's style in an effective read.
    if (!p_block->gettextstyle(t_style) || t_style == 0)
        return Absent<TsInterfaceTextStyle>();
    return Present(TsInterfaceTextStyle{t_style});
}

ChunkValue<int32_t> RunShift(TsBlock *p_block)
{
    int16_t t_shift = 0;
    return p_block->getshift(t_shift) ? Present<int32_t>(t_shift) : Absent<int32_t>();
}

ChunkValue<TsInterfaceNamedColor> RunColor(TsBlock *p_block, bool p_back)
{
    const TsColor *t_color = nullptr;
    bool t_has = p_back ? p_block->getbackcolor(t_color) : p_block->getcolor(t_color);
    // Both conditions for having no colour end in a null pointer, which ColorValue turns into
    // absent.
    return ColorValue(t_has ? t_color : nullptr);
}

// The text of card [p_part]'s range, its export status.
bool ExportText(TsField *p_field, uint32_t p_part, int32_t p_si, int32_t p_ei, int p_form, TsStringRef &r_text)
{
    // Forms are 0 for the text, 1 for the plain text and anything else for the formatted text;
    // ExportUnicode passes these numbers through from its three callers.
    switch (p_form)
    {
    case 0:
        return p_field->exportastext(p_part, p_si, p_ei, r_text);
    case 1:
        return p_field->exportasplaintext(p_part, p_si, p_ei, r_text);
    default:
        return p_field->exportasformattedtext(p_part, p_si, p_ei, r_text);
    }
}

void ExportUnicode(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_si, int32_t p_ei, int p_form,
                   TsDataRef &r_value)
{
    TsStringRef t_text = nullptr;
    // The encoding is tried only after a successful export, and either failure marks the context.
    // The text is only a step on the way to the data, so it is released on both paths.
    if (!ExportText(p_field, p_part, p_si, p_ei, p_form, t_text) ||
        !TsStringEncode(t_text, kTsStringEncodingUTF16, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_text);
}

} // namespace

// [SECTION] Text forms

void TsField::GetTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 TsStringRef &r_value)
{
    if (!exportastext(p_part, p_start, p_end, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 TsStringRef p_value)
{
    // The error is set only when the replacement fails; the range is in code units of the given
    // card's text, as in the getter.
    if (!settextindex(p_part, p_start, p_end, p_value, false))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetUnicodeTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        TsDataRef &r_value)
{
    ExportUnicode(ctxt, this, p_part, p_start, p_end, 0, r_value);
}

void TsField::SetUnicodeTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        TsDataRef p_value)
{
    // An odd last byte is no code unit and is left out.
    TsDataRef t_even = nullptr;
    uindex_t t_size = TsDataGetLength(p_value);
    TsStringRef t_text = nullptr;
    // Clearing the lowest bit rounds the size down to whole code units: 7 bytes give 6, so three
    // units are decoded. Decoding is reached only if the copy succeeded, and the copy is released
    // either way.
    bool t_decoded = TsDataCopyRange(p_value, TsRangeMake(0, t_size & ~uindex_t(1)), t_even) &&
                     TsStringDecode(t_even, kTsStringEncodingUTF16, false, t_text);
    TsValueRelease(t_even);
    if (!t_decoded)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The decoded text goes through the ordinary text setter, so both forms replace a range under
    // the same rules and report failure the same way.
    SetTextOfCharChunk(ctxt, p_part, p_start, p_end, t_text);
    TsValueRelease(t_text);
}

void TsField::GetPlainTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      TsStringRef &r_value)
{
    if (!exportasplaintext(p_part, p_start, p_end, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetUnicodePlainTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                             TsDataRef &r_value)
{
    ExportUnicode(ctxt, this, p_part, p_start, p_end, 1, r_value);
}

void TsField::GetFormattedTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          TsStringRef &r_value)
{
    if (!exportasformattedtext(p_part, p_start, p_end, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetUnicodeFormattedTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start,
                                                 int32_t p_end, TsDataRef &r_value)
{
    ExportUnicode(ctxt, this, p_part, p_start, p_end, 2, r_value);
}

void TsField::GetRtfTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                    TsStringRef &r_value)
{
    if (!exportasrtftext(p_part, p_start, p_end, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetRtfTextOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                    TsStringRef p_value)
{
    // The importing bit is remembered, not assumed clear, because this may run inside another
    // import. Restoring it at the end leaves the outer import still marked as running.
    uint32_t t_old = m_state & kTsFieldStateImporting;
    m_state |= kTsFieldStateImporting;
    TsParagraph *t_list = rtftoparagraphs(p_value);
    // Text that yields no paragraphs leaves the range as it was, with no error raised.
    if (t_list != nullptr)
        setparagraphs(t_list, p_part, p_start, p_end, false);
    // The bit is cleared first and then taken from the saved value, so it ends as it was on entry
    // while other state bits changed by the import keep their new values.
    m_state = (m_state & ~uint32_t(kTsFieldStateImporting)) | t_old;
}

void TsField::GetHtmlTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsValueRef &r_value)
{
    TsDataRef t_html = nullptr;
    // The false argument asks for own attributes only; the effective form passes true. The output
    // is assigned only on success, and the data's reference passes to the caller.
    if (!exportashtmltext(p_part, p_start, p_end, false, t_html))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value = t_html;
}

void TsField::GetEffectiveHtmlTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                              TsValueRef &r_value)
{
    TsDataRef t_html = nullptr;
    if (!exportashtmltext(p_part, p_start, p_end, true, t_html))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value = t_html;
}

void TsField::SetHtmlTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsValueRef p_value)
{
    // An import already under way refuses a second one. The refusal is a message in the result,
    // not an execution error, so the script goes on with the text unchanged.
    if ((m_state & kTsFieldStateImporting) != 0)
    {
        ctxt.SetTheResultToStaticCString("can't set HTMLtext while images are loading");
        return;
    }
    m_state |= kTsFieldStateImporting;
    TsParagraph *t_list = importhtmltext(p_value);
    if (t_list != nullptr)
        setparagraphs(t_list, p_part, p_start, p_end, false);
    // The bit can simply be cleared, with nothing saved, because the test at the top returned if
    // it was already set.
    m_state &= ~uint32_t(kTsFieldStateImporting);
}

void TsField::GetStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                       TsArrayRef &r_value)
{
    // The two flags are formatted and effective, in that order; the four styled-text getters cover
    // their four combinations.
    if (!exportasstyledtext(p_part, p_start, p_end, false, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetEffectiveStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                                TsArrayRef &r_value)
{
    if (!exportasstyledtext(p_part, p_start, p_end, false, true, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetFormattedStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                                TsArrayRef &r_value)
{
    if (!exportasstyledtext(p_part, p_start, p_end, true, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetEffectiveFormattedStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start,
                                                         int32_t p_end, TsArrayRef &r_value)
{
    if (!exportasstyledtext(p_part, p_start, p_end, true, true, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetStyledTextOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                       TsArrayRef p_value)
{
    // Saves and restores the importing bit as the RTF setter does, so a call made during another
    // import neither fails nor ends that import's mark.
    uint32_t t_old = m_state & kTsFieldStateImporting;
    m_state |= kTsFieldStateImporting;
    TsParagraph *t_list = styledtexttoparagraphs(p_value);
    // An array that is no sequence replaces the range by an empty line.
    if (t_list == nullptr)
        t_list = texttoparagraphs(kTsEmptyString);
    if (t_list != nullptr)
        setparagraphs(t_list, p_part, p_start, p_end, false);
    m_state = (m_state & ~uint32_t(kTsFieldStateImporting)) | t_old;
}

// [SECTION] Positions and geometry

void TsField::GetCharIndexOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      uint32_t &r_value)
{
    // Converts the positions in place from code units to characters, which differ where a
    // character takes more than one unit. The added 1 makes the index count from 1, so a start at
    // the very beginning gives 1.
    unresolvechars(p_part, p_start, p_end);
    r_value = uint32_t(p_start) + 1;
}

void TsField::GetLineIndexOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      uint32_t &r_value)
{
    // The count starts at 1 and indextoparagraph updates it while it looks for the line, so a
    // search that leaves it alone reports the first line.
    int32_t t_line = 1;
    indextoparagraph(resolveparagraphs(p_part), p_start, p_end, &t_line);
    r_value = uint32_t(t_line);
}

namespace
{

// The geometry of a range of a laid-out field: its top, left, width and
// height in card coordinates; all 0 on a closed field.
struct ChunkGeometry
{
    // Two heights are kept because the two loops of MeasureChunk find the range's last line in
    // different ways. The height accessor uses [height], the rectangle [rect_height].
    int32_t top = 0, left = 0, width = 0, height = 0, rect_height = 0;
};

ChunkGeometry MeasureChunk(TsField *p_field, uint32_t p_part, int32_t p_si, int32_t p_ei)
{
    ChunkGeometry t_geometry;
    // A closed field has no layout to measure. The defaults give 0 for every value, and the
    // accessors pass that on without an error.
    if (p_field->getopencount() == 0)
        return t_geometry;
    TsParagraph *t_paragraphs = p_field->resolveparagraphs(p_part);
    TsParagraph *t_first = p_field->indextoparagraph(t_paragraphs, p_si, p_ei);
    if (t_first == nullptr)
        return t_geometry;
    int32_t t_fixed = p_field->getfixedheight();
    int32_t t_x = 0, t_y = 0;
    t_first->indextoloc(p_si, t_fixed, t_x, t_y);
    // Three offsets add up: the content's origin on the card, the first paragraph's place in the
    // content, and the start position's place within that paragraph.
    float t_top = float(p_field->getcontenty() + ParagraphOffset(p_field, t_first)) + float(t_y);
    t_geometry.top = int32_t(t_top);

    // Horizontal extent, and on the same pass the rectangle's height from
    // the extents as each line's measure leaves the end.
    int32_t t_min = std::numeric_limits<int32_t>::max(), t_max = std::numeric_limits<int32_t>::min();
    int32_t t_si = p_si, t_ei = p_ei;
    float t_rect_height = 0;
    TsParagraph *t_line = t_first;
    for (;;)
    {
        // The vertical extent is read before the horizontal call. The loop does no arithmetic of
        // its own on [t_ei]: it relies on the line's measuring to move the end into the next
        // line's terms, so swapping the calls could change the height.
        t_rect_height += float(t_line->getyextent(t_ei, t_fixed));
        t_line->getxextents(t_si, t_ei, t_min, t_max);
        t_line = t_line->next();
        if (t_ei < 1 || t_line == t_paragraphs)
            break;
    }
    if (t_min > t_max)
        t_min = t_max = 0;
    // The left edge is rounded down and the width up, so the reported box does not fall short of
    // the text. Extents from 10 to 42 in content at 100 give a left of 110 and a width of 32.
    t_geometry.left = int32_t(std::floor(float(p_field->getcontentx()) + float(t_min)));
    t_geometry.width = int32_t(std::ceil(float(t_max) - float(t_min)));
    // The extents are measured from the paragraph's top, while the range starts [t_y] below it.
    // Extents of 40 and 20 with a start 14 down give 40 + 20 - 14 = 46.
    t_geometry.rect_height = int32_t(t_rect_height - float(t_y));

    float t_height = 0;
    t_ei = p_ei;
    t_line = t_first;
    // The second pass moves the end by the line's length plus its break, the arithmetic the
    // property walks use, so it stops at the same last line they do.
    for (;;)
    {
        t_height += float(t_line->getyextent(t_ei, t_fixed));
        t_ei -= t_line->gettextlength() + 1;
        t_line = t_line->next();
        if (t_ei <= 0 || t_line == t_paragraphs)
            break;
    }
    t_geometry.height = int32_t(t_height - float(t_y));
    return t_geometry;
}

} // namespace

void TsField::GetFormattedTopOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                         int32_t &r_value)
{
    // Each geometry accessor measures the whole range anew and picks one number; nothing is
    // cached, so the answer follows the current scroll and layout.
    r_value = MeasureChunk(this, p_part, p_start, p_end).top;
}

void TsField::GetFormattedLeftOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          int32_t &r_value)
{
    r_value = MeasureChunk(this, p_part, p_start, p_end).left;
}

void TsField::GetFormattedWidthOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                           int32_t &r_value)
{
    r_value = MeasureChunk(this, p_part, p_start, p_end).width;
}

void TsField::GetFormattedHeightOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                            int32_t &r_value)
{
    r_value = MeasureChunk(this, p_part, p_start, p_end).height;
}

void TsField::GetFormattedRectOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          TsRectangle &r_value)
{
    ChunkGeometry t_geometry = MeasureChunk(this, p_part, p_start, p_end);
    // Rectangle fields are 16 bits wide, so out-of-range values are held at the limits and a
    // negative width or height becomes 0. The separate accessors return the unclamped numbers.
    r_value.x = int16_t(std::clamp(t_geometry.left, -32768, 32767));
    r_value.y = int16_t(std::clamp(t_geometry.top, -32768, 32767));
    r_value.width = uint16_t(std::clamp(t_geometry.width, 0, 65535));
    r_value.height = uint16_t(std::clamp(t_geometry.rect_height, 0, 65535));
}

// [SECTION] Character properties

void TsField::GetTextFontOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     bool &r_mixed, TsStringRef &r_value)
{
    ChunkValue<TsStringRef> t_value;
    RunRead<TsStringRef>(ctxt, this, p_part, p_start, p_end, RunFont, false, Absent<TsStringRef>(), r_mixed, t_value);
    // A mixed read leaves [r_value] untouched, so callers must look at [r_mixed] first. Null means
    // that no run in the range sets a font; otherwise the caller owns a reference.
    if (!ctxt.HasError() && !r_mixed)
        r_value = t_value.value != nullptr ? TsValueRetain(t_value.value) : nullptr;
}

void TsField::SetTextFontOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsStringRef p_value)
{
    // A true third argument asks for a full relayout, as a new font can change line heights
    // anywhere below. Style, colour, link and flag writes pass false and lay out only the lines
    // they touch.
    RunWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsBlock *b) { b->SetTextFont(ctxt, p_value); });
}

void TsField::GetEffectiveTextFontOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                              bool &r_mixed, TsStringRef &r_value)
{
    ChunkValue<TsStringRef> t_value;
    RunRead<TsStringRef>(ctxt, this, p_part, p_start, p_end, RunFont, false, Absent<TsStringRef>(), r_mixed, t_value);
    if (ctxt.HasError() || r_mixed)
        return;
    // The field's own font answers only when no run sets one. A range with a set run and an unset
    // one has already been reported as mixed, even where the set font is the field's.
    if (t_value.value != nullptr)
        r_value = TsValueRetain(t_value.value);
    else
        GetEffectiveTextFont(ctxt, r_value);
}

void TsField::GetTextSizeOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     bool &r_mixed, uint32_t *&r_value)
{
    ChunkValue<uint32_t> t_value;
    RunRead<uint32_t>(ctxt, this, p_part, p_start, p_end, RunSize, false, Absent<uint32_t>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        OptionalOut(t_value, r_value);
}

void TsField::SetTextSizeOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     uint32_t *p_value)
{
    // The size is kept to its low 16 bits, so 65548 is stored as 12. The copy lives until RunWrite
    // returns, since each run's setter is given its address; a null input is handed on as null.
    uint32_t t_size = p_value != nullptr ? (*p_value & 0xFFFF) : 0;
    const uint32_t *t_value = p_value != nullptr ? &t_size : nullptr;
    RunWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsBlock *b) { b->SetTextSize(ctxt, t_value); });
}

void TsField::GetEffectiveTextSizeOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                              bool &r_mixed, uint32_t &r_value)
{
    ChunkValue<uint32_t> t_value;
    RunRead<uint32_t>(ctxt, this, p_part, p_start, p_end, RunSize, false, Absent<uint32_t>(), r_mixed, t_value);
    if (ctxt.HasError() || r_mixed)
        return;
    // The read was made without a default, so absence here means that no run in the range sets a
    // size, and the field's size answers for all of them.
    if (t_value.has)
        r_value = t_value.value;
    else
        GetEffectiveTextSize(ctxt, r_value);
}

void TsField::GetTextStyleOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, TsInterfaceTextStyle &r_value)
{
    ChunkValue<TsInterfaceTextStyle> t_value;
    RunRead<TsInterfaceTextStyle>(ctxt, this, p_part, p_start, p_end, RunStyle, false,
                                  Absent<TsInterfaceTextStyle>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        r_value.style = t_value.has ? t_value.value.style : 0;
}

void TsField::SetTextStyleOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      const TsInterfaceTextStyle &p_value)
{
    uint16_t t_style = p_value.style;
    RunWrite(ctxt, this, false, p_part, p_start, p_end, [&](TsBlock *b) { b->SetTextStyle(ctxt, t_style); });
}

void TsField::GetEffectiveTextStyleOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                               bool &r_mixed, TsInterfaceTextStyle &r_value)
{
    // The field's style is fetched first, as RunRead needs it for its comparison: an unset run and
    // one set to the field's style then agree. A field style of 0 counts as no default.
    TsInterfaceTextStyle t_default = {0};
    GetEffectiveTextStyle(ctxt, t_default);
    ChunkValue<TsInterfaceTextStyle> t_value;
    RunRead<TsInterfaceTextStyle>(ctxt, this, p_part, p_start, p_end, RunStyle, true,
                                  t_default.style != 0 ? Present(t_default) : Absent<TsInterfaceTextStyle>(), r_mixed,
                                  t_value);
    if (!ctxt.HasError() && !r_mixed)
        r_value.style = t_value.has ? t_value.value.style : 0;
}

void TsField::GetTextStyleElementOfCharChunk(TsExecContext &ctxt, TsNameRef p_key, uint32_t p_part, int32_t p_start,
                                             int32_t p_end, bool &r_mixed, bool *&r_value)
{
    TsTextStyleElement t_element;
    if (!StyleElementOf(ctxt, p_key, t_element))
        return;
    // Absent when the run has no style, so an unset run and a run that has a style without this
    // element read as mixed, not both as false.
    auto t_getter = [&](TsBlock *b) {
        uint16_t t_style = 0;
        if (!b->gettextstyle(t_style) || t_style == 0)
            return Absent<bool>();
        return Present(TsTextStyleIsSet(t_style, t_element));
    };
    ChunkValue<bool> t_value;
    RunRead<bool>(ctxt, this, p_part, p_start, p_end, t_getter, false, Absent<bool>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        OptionalOut(t_value, r_value);
}

void TsField::SetTextStyleElementOfCharChunk(TsExecContext &ctxt, TsNameRef p_key, uint32_t p_part, int32_t p_start,
                                             int32_t p_end, bool *p_value)
{
    TsTextStyleElement t_element;
    if (!StyleElementOf(ctxt, p_key, t_element))
        return;
    // A missing value switches the element off, the same as an explicit false.
    bool t_on = p_value != nullptr && *p_value;
    TsInterfaceTextStyle t_field_style = {0};
    GetEffectiveTextStyle(ctxt, t_field_style);
    RunWrite(ctxt, this, false, p_part, p_start, p_end, [&](TsBlock *b) {
        uint16_t t_style = 0;
        // An unset run starts from the style it shows, so a change to one element does not lose
        // the inherited ones. With a field in italic, switching bold on gives the run bold and
        // italic. Plain is the base when the field has no style either.
        if (!b->gettextstyle(t_style) || t_style == 0)
            t_style = t_field_style.style != 0 ? t_field_style.style : kTsTextStylePlain;
        b->SetTextStyle(ctxt, TsTextStyleChange(t_style, t_element, t_on));
    });
}

void TsField::GetEffectiveTextStyleElementOfCharChunk(TsExecContext &ctxt, TsNameRef p_key, uint32_t p_part,
                                                      int32_t p_start, int32_t p_end, bool &r_mixed, bool &r_value)
{
    TsTextStyleElement t_element;
    if (!StyleElementOf(ctxt, p_key, t_element))
        return;
    bool t_default = false;
    // The default is read before any run, and an error in that read ends the call with the outputs
    // untouched.
    GetTextStyleElement(ctxt, p_key, t_default);
    if (ctxt.HasError())
        return;
    auto t_getter = [&](TsBlock *b) {
        uint16_t t_style = 0;
        if (!b->gettextstyle(t_style) || t_style == 0)
            return Absent<bool>();
        return Present(TsTextStyleIsSet(t_style, t_element));
    };
    ChunkValue<bool> t_value;
    RunRead<bool>(ctxt, this, p_part, p_start, p_end, t_getter, true, Present(t_default), r_mixed, t_value);
    // The default is present, so the outcome has a value whether it came from the runs or from the
    // field; [has] needs no test.
    if (!ctxt.HasError() && !r_mixed)
        r_value = t_value.value;
}

void TsField::GetTextShiftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, int32_t *&r_value)
{
    ChunkValue<int32_t> t_value;
    RunRead<int32_t>(ctxt, this, p_part, p_start, p_end, RunShift, false, Absent<int32_t>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        OptionalOut(t_value, r_value);
}

void TsField::SetTextShiftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      int32_t *p_value)
{
    // The low 16 bits are kept and read as signed, so 65535 becomes -1. A missing value stores 0,
    // the value the effective read gives to a run without a shift.
    int16_t t_shift = p_value != nullptr ? int16_t(uint16_t(uint32_t(*p_value) & 0xFFFF)) : 0;
    RunWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsBlock *b) { b->setshift(t_shift); });
}

void TsField::GetEffectiveTextShiftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                               bool &r_mixed, int32_t &r_value)
{
    ChunkValue<int32_t> t_value;
    // The default is a fixed 0, not a value of the field, so unset runs and runs with a shift of 0
    // agree.
    RunRead<int32_t>(ctxt, this, p_part, p_start, p_end, RunShift, true, Present<int32_t>(0), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        r_value = t_value.value;
}

void TsField::GetForeColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    ChunkValue<TsInterfaceNamedColor> t_value;
    RunRead<TsInterfaceNamedColor>(
        ctxt, this, p_part, p_start, p_end, [](TsBlock *b) { return RunColor(b, false); }, false,
        Absent<TsInterfaceNamedColor>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        NamedColorOut(t_value, r_value);
}

void TsField::SetForeColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      const TsInterfaceNamedColor &p_value)
{
    TsColor t_color = {};
    bool t_has = ColorOf(p_value, t_color);
    // The colour is allocated once before the walk, and all runs are then given the same pixel.
    // Without a colour they are given null, which leaves them to the inherited one.
    if (t_has)
        TsUIDC::alloccolor(t_color);
    RunWrite(ctxt, this, false, p_part, p_start, p_end, [&](TsBlock *b) { b->setcolor(t_has ? &t_color : nullptr); });
    // Follows RunWrite's own strip with a redraw of the field's whole layer, as long as the field
    // is open on some card.
    if (getopencount() != 0)
        layer_redrawall();
}

void TsField::GetEffectiveForeColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                               bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    TsInterfaceNamedColor t_owner = {nullptr, {}};
    // The field's colour becomes the default, so unset runs agree with runs of the same colour. A
    // default that has a name differs from a run's colour, which has channels only, and such a
    // range reads as mixed.
    GetEffectiveForeColor(ctxt, t_owner);
    ChunkValue<TsInterfaceNamedColor> t_value;
    RunRead<TsInterfaceNamedColor>(
        ctxt, this, p_part, p_start, p_end, [](TsBlock *b) { return RunColor(b, false); }, true, NamedColorIn(t_owner),
        r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        NamedColorOut(t_value, r_value);
    // Released last: the value read may still borrow this name, and NamedColorOut has by now taken
    // a reference of its own for the caller.
    TsValueRelease(t_owner.name);
}

void TsField::GetBackColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    ChunkValue<TsInterfaceNamedColor> t_value;
    RunRead<TsInterfaceNamedColor>(
        ctxt, this, p_part, p_start, p_end, [](TsBlock *b) { return RunColor(b, true); }, false,
        Absent<TsInterfaceNamedColor>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        NamedColorOut(t_value, r_value);
}

void TsField::SetBackColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      const TsInterfaceNamedColor &p_value)
{
    TsColor t_color = {};
    // The same steps as for the text colour: an empty or unknown name clears the runs' background,
    // and a good one is allocated once for the whole range.
    bool t_has = ColorOf(p_value, t_color);
    if (t_has)
        TsUIDC::alloccolor(t_color);
    RunWrite(ctxt, this, false, p_part, p_start, p_end,
             [&](TsBlock *b) { b->setbackcolor(t_has ? &t_color : nullptr); });
    if (getopencount() != 0)
        layer_redrawall();
}

void TsField::GetEffectiveBackColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                               bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    TsInterfaceNamedColor t_owner = {nullptr, {}};
    GetEffectiveBackColor(ctxt, t_owner);
    ChunkValue<TsInterfaceNamedColor> t_value;
    RunRead<TsInterfaceNamedColor>(
        ctxt, this, p_part, p_start, p_end, [](TsBlock *b) { return RunColor(b, true); }, true, NamedColorIn(t_owner),
        r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        NamedColorOut(t_value, r_value);
    TsValueRelease(t_owner.name);
}

namespace
{

// A string of the run that holds [p_si] alone, empty when it has none.
TsStringRef RunStringAt(TsField *p_field, uint32_t p_part, int32_t p_si, TsStringRef (TsBlock::*p_get)() const)
{
    // The range is made empty at the start position, so only the run there is looked at. The three
    // string accessors built on this ignore their range's end, and so never report a mixed value.
    int32_t t_ei = p_si;
    TsParagraph *t_line = p_field->indextoparagraph(p_field->resolveparagraphs(p_part), p_si, t_ei);
    TsBlock *t_block = t_line != nullptr ? t_line->indextoblock(p_si, false, false) : nullptr;
    TsStringRef t_value = t_block != nullptr ? (t_block->*p_get)() : nullptr;
    // The caller gets a retained string in every case, the empty one when there is no line, no run
    // or no string, so it can release the result without a test.
    return TsValueRetain(t_value != nullptr ? t_value : kTsEmptyString);
}

} // namespace

void TsField::GetLinkTextOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t,
                                     TsStringRef &r_value)
{
    r_value = RunStringAt(this, p_part, p_start, &TsBlock::getlinktext);
}

void TsField::SetLinkTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsStringRef p_value)
{
    RunWrite(ctxt, this, false, p_part, p_start, p_end, [&](TsBlock *b) { b->SetLinktext(ctxt, p_value); });
}

void TsField::GetImageSourceOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t,
                                        TsStringRef &r_value)
{
    r_value = RunStringAt(this, p_part, p_start, &TsBlock::getimagesource);
}

void TsField::SetImageSourceOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        TsStringRef p_value)
{
    // An image stands for one code unit: the first of the range.
    if (p_start == p_end)
        return;
    RunWrite(ctxt, this, true, p_part, p_start, p_start + 1, [&](TsBlock *b) { b->SetImageSource(ctxt, p_value); });
}

void TsField::GetMetadataOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t,
                                     TsStringRef &r_value)
{
    r_value = RunStringAt(this, p_part, p_start, &TsBlock::getmetadata);
}

void TsField::SetMetadataOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsStringRef p_value)
{
    RunWrite(ctxt, this, false, p_part, p_start, p_end, [&](TsBlock *b) { b->SetMetadata(ctxt, p_value); });
}

void TsField::GetVisitedOfCharChunk(TsExecContext &, uint32_t p_part, int32_t p_start, int32_t, bool &r_value)
{
    // Like the run strings, this reads only the run that holds the start, and the rest of the
    // range does not count. No line or no run gives false.
    int32_t t_end = p_start;
    TsParagraph *t_line = indextoparagraph(resolveparagraphs(p_part), p_start, t_end);
    TsBlock *t_block = t_line != nullptr ? t_line->indextoblock(p_start, false, false) : nullptr;
    r_value = t_block != nullptr && t_block->getflag(kTsBlockFlagVisited);
}

void TsField::GetEncodingOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     int32_t &r_value)
{
    bool t_mixed = false;
    ChunkValue<int32_t> t_value;
    // Each line answers 0 for native text and 1 for any other. Lines that differ give 2, so this
    // accessor reports a mixture in its value instead of through a flag.
    LineRead<int32_t>(
        ctxt, this, p_part, p_start, p_end,
        [](TsParagraph *l) { return Present<int32_t>(TsStringIsNative(l->GetInternalStringRef()) ? 0 : 1); },
        t_mixed, t_value);
    if (!ctxt.HasError())
        r_value = t_mixed ? 2 : t_value.value;
}

void TsField::GetFlaggedOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                    bool &r_mixed, bool &r_value)
{
    ChunkValue<bool> t_value;
    // The flag is present on each run, set or not, so there is no unset state and the value can be
    // read directly once the range is not mixed.
    RunRead<bool>(
        ctxt, this, p_part, p_start, p_end, [](TsBlock *b) { return Present(b->getflag(kTsBlockFlagFlagged)); },
        false, Absent<bool>(), r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        r_value = t_value.value;
}

void TsField::SetFlaggedOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                    bool p_value)
{
    RunWrite(ctxt, this, false, p_part, p_start, p_end,
             [&](TsBlock *b) { b->setflag(p_value, kTsBlockFlagFlagged); });
}

void TsField::GetFlaggedRangesOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          TsInterfaceFieldRanges &r_value)
{
    r_value.count = 0;
    r_value.ranges = nullptr;
    // Characters before the range: the numbers count from its start.
    int32_t t_offset = -countchars(p_part, 0, std::max(p_start, 0));
    TsParagraph *t_paragraphs = resolveparagraphs(p_part);
    int32_t t_si = p_start, t_ei = p_end;
    TsParagraph *t_line = indextoparagraph(t_paragraphs, t_si, t_ei);
    // The line's first position in the whole text.
    int32_t t_line_start = p_start - t_si;
    std::vector<TsInterfaceFieldRange> t_ranges;
    while (t_line != nullptr)
    {
        int32_t t_length = t_line->gettextlength();
        TsBlock *t_block = t_line->indextoblock(std::max(t_si, 0), false, false);
        TsBlock *t_head = t_line->getblocks();
        while (t_block != nullptr)
        {
            // The run is clipped to the range and to the line's text, so a flagged run that
            // reaches beyond the range counts only for its inner part and the line break is never
            // included.
            int32_t t_from = std::max(t_block->GetOffset(), t_si);
            int32_t t_to = std::min(t_block->GetOffset() + t_block->GetLength(), std::min(t_ei, t_length));
            if (t_block->getflag(kTsBlockFlagFlagged) && t_to > t_from)
            {
                // Positions go back to the whole text before the conversion, because characters
                // are counted from the start of the card's text. unresolvechars changes both in
                // place.
                int32_t t_first = t_line_start + t_from, t_last = t_line_start + t_to;
                unresolvechars(p_part, t_first, t_last);
                TsInterfaceFieldRange t_range;
                // A half-open range from 0 becomes a closed one from 1, so only the start takes
                // the extra 1. With 10 characters before the range, a run from 12 to 15 gives
                // start 3 and end 5, three characters.
                t_range.start = uint32_t(t_first + t_offset + 1);
                t_range.end = uint32_t(t_last + t_offset);
                // Neighbouring flagged runs make one range.
                if (!t_ranges.empty() && t_ranges.back().end + 1 == t_range.start)
                    t_ranges.back().end = t_range.end;
                else
                    t_ranges.push_back(t_range);
            }
            t_block = t_block->next();
            if (t_block == t_head || t_block->GetOffset() >= t_ei)
                break;
        }
        // Later lines are read from their start. The end and the line's position both move by the
        // length plus the break, which keeps the two in step.
        t_si = 0;
        t_ei -= t_length + 1;
        t_line_start += t_length + 1;
        t_line = t_line->next();
        if (t_ei <= 0 || t_line == t_paragraphs)
            break;
    }
    if (!ListOut(t_ranges, r_value.count, r_value.ranges))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetFlaggedRangesOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          const TsInterfaceFieldRanges &p_value)
{
    // All flags in the range are cleared first, so afterwards exactly the listed ranges are set
    // and old ones do not linger between them.
    SetFlaggedOfCharChunk(ctxt, p_part, p_start, p_end, false);
    // The numbers count characters from the range's start.
    int32_t t_before = countchars(p_part, 0, std::max(p_start, 0));
    for (uindex_t i = 0; i < p_value.count && !ctxt.HasError(); i++)
    {
        const TsInterfaceFieldRange &t_range = p_value.ranges[i];
        // Entries that start at 0 or end before they start are skipped without an error; the
        // others are still applied.
        if (t_range.start < 1 || t_range.end < t_range.start)
            continue;
        int32_t t_si = 0, t_ei = 0;
        // Worked out in 64 bits, as the numbers come from a script and may be near the 32-bit
        // limit. With 10 characters before the range, an entry 3 to 5 gives first 12 and count 3,
        // the reverse of what the getter does.
        int64_t t_first = int64_t(t_before) + t_range.start - 1;
        int64_t t_count = int64_t(t_range.end) - t_range.start + 1;
        resolvechars(p_part, t_si, t_ei, int32_t(std::min<int64_t>(t_first, INT32_MAX)),
                     int32_t(std::min<int64_t>(t_count, INT32_MAX)));
        // After resolvechars turns characters into code units, the result is cut back to the
        // range, so an entry that runs past its end cannot flag text outside it.
        t_si = std::max(t_si, p_start);
        t_ei = std::min(t_ei, p_end);
        if (t_ei > t_si)
            SetFlaggedOfCharChunk(ctxt, p_part, t_si, t_ei, true);
    }
}

void TsField::GetFlaggedRanges(TsExecContext &ctxt, uint32_t p_part, TsInterfaceFieldRanges &r_ranges)
{
    // Shared text is kept once, under card 0, so the card asked for does not matter then. The
    // largest integer as the end takes in the whole text.
    GetFlaggedRangesOfCharChunk(ctxt, (m_flags & kTsFieldFlagSharedText) != 0 ? 0 : p_part, 0, INT32_MAX, r_ranges);
}

void TsField::SetFlaggedRanges(TsExecContext &ctxt, uint32_t p_part, const TsInterfaceFieldRanges &p_ranges)
{
    if ((m_flags & kTsFieldFlagSharedText) != 0)
        p_part = 0;
    // Clears the whole text before the entries are applied, as the range version does; the
    // positions here count from the start of the text, so no offset is needed.
    SetFlaggedOfCharChunk(ctxt, p_part, 0, INT32_MAX, false);
    for (uindex_t i = 0; i < p_ranges.count && !ctxt.HasError(); i++)
    {
        const TsInterfaceFieldRange &t_range = p_ranges.ranges[i];
        // A range from 0 starts at the first character; one that ends
        // before it starts flags nothing.
        int64_t t_first = int64_t(t_range.start) - 1;
        int64_t t_count = int64_t(t_range.end) - t_range.start + 1;
        // An entry 0 to 4 gives first -1 and count 5; moving the first up to 0 takes one off the
        // count, so characters 1 to 4 are flagged. An entry that had only position 0 is left with
        // none and skipped.
        if (t_first < 0)
        {
            t_count += t_first;
            t_first = 0;
        }
        if (t_count <= 0)
            continue;
        int32_t t_si = 0, t_ei = 0;
        resolvechars(p_part, t_si, t_ei, int32_t(std::min<int64_t>(t_first, INT32_MAX)),
                     int32_t(std::min<int64_t>(t_count, INT32_MAX)));
        SetFlaggedOfCharChunk(ctxt, p_part, std::max(t_si, 0), t_ei, true);
    }
}

// [SECTION] Paragraph properties

#define TS_FIELD_LINE_OPTIONAL(m_name, m_type, m_get)                                                              \
    void TsField::Get##m_name##OfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,   \
                                          bool &r_mixed, m_type *&r_value)                                        \
    {                                                                                                              \
        ChunkValue<m_type> t_value;                                                                                \
        LineRead<m_type>(ctxt, this, p_part, p_start, p_end, m_get, r_mixed, t_value);                             \
        if (!ctxt.HasError() && !r_mixed)                                                                          \
            OptionalOut(t_value, r_value);                                                                         \
    }

// Reads without testing [has], which holds because the getters given to this form report a value
// for each line. A range with no line gives the type's zero.
#define TS_FIELD_LINE_EFFECTIVE(m_name, m_type, m_get)                                                             \
    void TsField::GetEffective##m_name##OfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start,         \
                                                   int32_t p_end, bool &r_mixed, m_type &r_value)                 \
    {                                                                                                              \
        ChunkValue<m_type> t_value;                                                                                \
        LineRead<m_type>(ctxt, this, p_part, p_start, p_end, m_get, r_mixed, t_value);                             \
        if (!ctxt.HasError() && !r_mixed)                                                                          \
            r_value = t_value.value;                                                                               \
    }

namespace
{

// Tells a value the line sets itself from one it merely shows. A line with no attribute record
// sets nothing.
bool HasAttr(const TsParagraph *p_line, uint32_t p_flag)
{
    const TsParagraphAttrs *t_attrs = p_line->getattrs();
    return t_attrs != nullptr && (t_attrs->flags & p_flag) != 0;
}

// Builds the getter for an own value: absent unless the line's flag for that property is set. Both
// the flag and the reader are captured by value, so the getter may outlive this call.
template <typename T, typename F> auto OwnValue(uint32_t p_flag, F p_get)
{
    return [p_flag, p_get](TsParagraph *l) {
        return HasAttr(l, p_flag) ? Present<T>(T(p_get(l))) : Absent<T>();
    };
}

// Builds the getter for an effective value: it is present on each line and is whatever the line's
// accessor returns, set there or not.
template <typename T, typename F> auto LaidOutValue(F p_get)
{
    return [p_get](TsParagraph *l) { return Present<T>(T(p_get(l))); };
}

} // namespace

// Alignments read in the field-flag form: the code times 512.
static int32_t LineAlign(TsParagraph *p_line)
{
    return int32_t(p_line->gettextalign() << kTsFieldFlagTextAlignShift);
}

// Each property pairs a form that gives null when the lines do not set it with a form that gives
// the value in use. List depth has the first form only; it goes by the list style's flag and adds
// 1, so the outermost depth, held as 0, reads as 1.
TS_FIELD_LINE_OPTIONAL(TextAlign, int32_t, OwnValue<int32_t>(kTsParagraphAttrTextAlign, LineAlign))
TS_FIELD_LINE_EFFECTIVE(TextAlign, int32_t, LaidOutValue<int32_t>(LineAlign))
TS_FIELD_LINE_OPTIONAL(ListDepth, uint32_t,
                       OwnValue<uint32_t>(kTsParagraphAttrListStyle,
                           [](TsParagraph *l) { return l->getlistdepth() + 1; }))
TS_FIELD_LINE_OPTIONAL(ListIndent, int32_t,
                       OwnValue<int32_t>(kTsParagraphAttrListIndent, [](TsParagraph *l) { return l->getlistindent(); }))
TS_FIELD_LINE_OPTIONAL(ListIndex, uint32_t,
                       OwnValue<uint32_t>(kTsParagraphAttrListIndex, [](TsParagraph *l) { return l->getlistindex(); }))
TS_FIELD_LINE_EFFECTIVE(ListIndex, uint32_t, LaidOutValue<uint32_t>([](TsParagraph *l) { return l->getlistindex(); }))
TS_FIELD_LINE_OPTIONAL(FirstIndent, int32_t,
                       OwnValue<int32_t>(kTsParagraphAttrFirstIndent,
                           [](TsParagraph *l) { return l->getfirstindent(); }))
TS_FIELD_LINE_EFFECTIVE(FirstIndent, int32_t,
                        LaidOutValue<int32_t>([](TsParagraph *l) { return l->getfirstindent(); }))
TS_FIELD_LINE_OPTIONAL(LeftIndent, int32_t,
                       OwnValue<int32_t>(kTsParagraphAttrLeftIndent, [](TsParagraph *l) { return l->getleftindent(); }))
TS_FIELD_LINE_EFFECTIVE(LeftIndent, int32_t, LaidOutValue<int32_t>([](TsParagraph *l) { return l->getleftindent(); }))
TS_FIELD_LINE_OPTIONAL(RightIndent, int32_t,
                       OwnValue<int32_t>(kTsParagraphAttrRightIndent,
                           [](TsParagraph *l) { return l->getrightindent(); }))
TS_FIELD_LINE_EFFECTIVE(RightIndent, int32_t,
                        LaidOutValue<int32_t>([](TsParagraph *l) { return l->getrightindent(); }))
TS_FIELD_LINE_OPTIONAL(SpaceAbove, uint32_t,
                       OwnValue<uint32_t>(kTsParagraphAttrSpaceAbove,
                           [](TsParagraph *l) { return l->getspaceabove(); }))
TS_FIELD_LINE_EFFECTIVE(SpaceAbove, uint32_t,
                        LaidOutValue<uint32_t>([](TsParagraph *l) { return l->getspaceabove(); }))
TS_FIELD_LINE_OPTIONAL(SpaceBelow, uint32_t,
                       OwnValue<uint32_t>(kTsParagraphAttrSpaceBelow,
                           [](TsParagraph *l) { return l->getspacebelow(); }))
TS_FIELD_LINE_EFFECTIVE(SpaceBelow, uint32_t,
                        LaidOutValue<uint32_t>([](TsParagraph *l) { return l->getspacebelow(); }))
TS_FIELD_LINE_OPTIONAL(BorderWidth, uint32_t,
                       OwnValue<uint32_t>(kTsParagraphAttrBorderWidth,
                           [](TsParagraph *l) { return l->getborderwidth(); }))
TS_FIELD_LINE_EFFECTIVE(BorderWidth, uint32_t,
                        LaidOutValue<uint32_t>([](TsParagraph *l) { return l->getborderwidth(); }))
TS_FIELD_LINE_OPTIONAL(Padding, uint32_t,
                       OwnValue<uint32_t>(kTsParagraphAttrPadding, [](TsParagraph *l) { return l->getpadding(); }))
TS_FIELD_LINE_EFFECTIVE(Padding, uint32_t, LaidOutValue<uint32_t>([](TsParagraph *l) { return l->getpadding(); }))
TS_FIELD_LINE_OPTIONAL(HGrid, bool, OwnValue<bool>(kTsParagraphAttrHGrid, [](TsParagraph *l) { return l->gethgrid(); }))
TS_FIELD_LINE_EFFECTIVE(HGrid, bool, LaidOutValue<bool>([](TsParagraph *l) { return l->gethgrid(); }))
TS_FIELD_LINE_OPTIONAL(VGrid, bool, OwnValue<bool>(kTsParagraphAttrVGrid, [](TsParagraph *l) { return l->getvgrid(); }))
TS_FIELD_LINE_EFFECTIVE(VGrid, bool, LaidOutValue<bool>([](TsParagraph *l) { return l->getvgrid(); }))
TS_FIELD_LINE_OPTIONAL(DontWrap, bool,
                       OwnValue<bool>(kTsParagraphAttrDontWrap, [](TsParagraph *l) { return l->getdontwrap(); }))
TS_FIELD_LINE_EFFECTIVE(DontWrap, bool, LaidOutValue<bool>([](TsParagraph *l) { return l->getdontwrap(); }))

#undef TS_FIELD_LINE_OPTIONAL
#undef TS_FIELD_LINE_EFFECTIVE

void TsField::GetListStyleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, int32_t &r_value)
{
    ChunkValue<int32_t> t_value;
    // The style is reported on each line, with no unset state, so a line outside any list gives
    // its style number as well and can make a range mixed.
    LineRead<int32_t>(
        ctxt, this, p_part, p_start, p_end, [](TsParagraph *l) { return Present<int32_t>(int32_t(l->getliststyle())); },
        r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        r_value = t_value.value;
}

void TsField::SetListStyleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      int32_t p_value)
{
    // Held to the ten styles of the list-style type, 0 to 9: -3 becomes 0 and 12 becomes 9, with
    // no error.
    uint32_t t_style = uint32_t(std::clamp(p_value, 0, 9));
    LineWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsParagraph *l) { l->SetListStyle(ctxt, &t_style); });
}

void TsField::SetListDepthOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      uint32_t *p_value)
{
    // A missing depth leaves the lines alone, where the other optional line setters pass null on
    // to clear the value.
    if (p_value == nullptr)
        return;
    uint32_t t_depth = *p_value;
    LineWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsParagraph *l) {
        // Tested inside the setter, so the error is raised at the first line touched, and
        // LineWrite stops there before that line changes. A range with no line raises nothing.
        // Depths 1 and 16 are both allowed.
        if (t_depth < 1 || t_depth > 16)
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return;
        }
        l->SetListDepth(ctxt, &t_depth);
    });
}

void TsField::SetListIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                       int32_t *p_value)
{
    int32_t t_indent = p_value != nullptr ? ClampIndent(*p_value) : 0;
    LineWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsParagraph *l) {
        if (p_value == nullptr)
        {
            l->SetListIndent(ctxt, nullptr);
            return;
        }
        // Asked before the indent is set, because setting it may make the line an item and the
        // question would then come too late. Lines that were items keep the depth they had.
        bool t_was_item = l->islistitem();
        l->SetListIndent(ctxt, &t_indent);
        // A new list item starts at depth 1.
        if (!t_was_item)
        {
            uint32_t t_depth = 1;
            l->SetListDepth(ctxt, &t_depth);
        }
    });
}

void TsField::SetListIndexOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      uint32_t *p_value)
{
    LineWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsParagraph *l) { l->SetListIndex(ctxt, p_value); });
}

// The value is limited once, before the walk, and all lines are given the address of that one
// copy, which lives until LineWrite returns. A null input reaches the line's setter as null and
// its limited form is not used.
#define TS_FIELD_LINE_CLAMPED_SETTER(m_name, m_type, m_clamp)                                                      \
    void TsField::Set##m_name##OfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,   \
                                          m_type *p_value)                                                        \
    {                                                                                                              \
        auto t_clamp = m_clamp;                                                                                    \
        m_type t_stored = p_value != nullptr ? m_type(t_clamp(*p_value)) : m_type();                               \
        LineWrite(ctxt, this, true, p_part, p_start, p_end,                                                        \
                  [&](TsParagraph *l) { l->Set##m_name(ctxt, p_value != nullptr ? &t_stored : nullptr); });       \
    }

// Indents are clamped, so 40000 becomes 32767. Border width and padding are masked to 8 bits
// instead, so 255 stays and 256 becomes 0. The switches pass through unchanged.
TS_FIELD_LINE_CLAMPED_SETTER(FirstIndent, int32_t, [](int32_t v) { return int32_t(ClampIndent(v)); })
TS_FIELD_LINE_CLAMPED_SETTER(LeftIndent, int32_t, [](int32_t v) { return int32_t(ClampIndent(v)); })
TS_FIELD_LINE_CLAMPED_SETTER(RightIndent, int32_t, [](int32_t v) { return int32_t(ClampIndent(v)); })
TS_FIELD_LINE_CLAMPED_SETTER(BorderWidth, uint32_t, [](uint32_t v) { return uint32_t(v & 0xFF); })
TS_FIELD_LINE_CLAMPED_SETTER(Padding, uint32_t, [](uint32_t v) { return uint32_t(v & 0xFF); })
TS_FIELD_LINE_CLAMPED_SETTER(HGrid, bool, [](bool v) { return v; })
TS_FIELD_LINE_CLAMPED_SETTER(VGrid, bool, [](bool v) { return v; })
TS_FIELD_LINE_CLAMPED_SETTER(DontWrap, bool, [](bool v) { return v; })

#undef TS_FIELD_LINE_CLAMPED_SETTER

void TsField::SetSpaceAboveOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                       uint32_t *p_value)
{
    // Held at 32767 before the conversion, so a large unsigned number cannot turn into a negative
    // space. The 0 for a missing value is only a filler, as the line then gets null.
    int32_t t_space = p_value != nullptr ? int32_t(std::min<uint32_t>(*p_value, 32767)) : 0;
    LineWrite(ctxt, this, true, p_part, p_start, p_end,
              [&](TsParagraph *l) { l->SetSpaceAbove(ctxt, p_value != nullptr ? &t_space : nullptr); });
}

void TsField::SetSpaceBelowOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                       uint32_t *p_value)
{
    // The same limit as for the space above.
    int32_t t_space = p_value != nullptr ? int32_t(std::min<uint32_t>(*p_value, 32767)) : 0;
    LineWrite(ctxt, this, true, p_part, p_start, p_end,
              [&](TsParagraph *l) { l->SetSpaceBelow(ctxt, p_value != nullptr ? &t_space : nullptr); });
}

void TsField::SetTextAlignOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      int32_t *p_value)
{
    // Passed on as given, without the shift that LineAlign applies when reading.
    uint32_t t_align = p_value != nullptr ? uint32_t(*p_value) : 0;
    LineWrite(ctxt, this, true, p_part, p_start, p_end,
              [&](TsParagraph *l) { l->SetTextAlign(ctxt, p_value != nullptr ? &t_align : nullptr); });
}

namespace
{

void TabListRead(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_own,
                 bool p_widths, bool &r_mixed, uindex_t &r_count, uint32_t *&r_values)
{
    ChunkValue<std::vector<uint32_t>> t_value;
    LineRead<std::vector<uint32_t>>(
        ctxt, p_field, p_part, p_start, p_end,
        [&](TsParagraph *l) { return Present(LineTabs(l, p_own, p_widths)); }, r_mixed, t_value);
    // An unmixed empty list reaches the caller as null with a count of 0; only a failed allocation
    // is an error.
    if (!ctxt.HasError() && !r_mixed && !ListOut(t_value.value, r_count, r_values))
        ctxt.SetExecStat(ES_ERROR);
}

void TabListWrite(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_start, int32_t p_end,
                  uindex_t p_count, const uint32_t *p_values, bool p_widths)
{
    std::vector<uint16_t> t_stops;
    // The list is parsed in full before any line is touched, so a number out of range leaves the
    // text and its layout as they were.
    if (!ParseTabStops(ctxt, p_count, p_values, p_widths, t_stops))
        return;
    LineWrite(ctxt, p_field, true, p_part, p_start, p_end, [&](TsParagraph *l) {
        // The last argument is true for an empty list, which tells the line that no stops were
        // given. The size fits 16 bits because ParseTabStops stops at 65535 entries.
        l->SetTabStops(ctxt, t_stops.data(), uint16_t(t_stops.size()), t_stops.empty());
    });
}

void AlignmentsRead(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_own,
                    bool &r_mixed, TsInterfaceFieldTabAlignments &r_value)
{
    ChunkValue<std::vector<int32_t>> t_value;
    // As with the stops, a line without alignments of its own gives an empty list and not an
    // absent value, so the comparison is by content alone.
    LineRead<std::vector<int32_t>>(
        ctxt, p_field, p_part, p_start, p_end, [&](TsParagraph *l) { return Present(LineTabAlignments(l, p_own)); },
        r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed && !AlignmentsOut(t_value.value, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

} // namespace

void TsField::GetTabStopsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     bool &r_mixed, uindex_t &r_count, uint32_t *&r_values)
{
    // The two switches are own and widths. The four tab getters are their combinations: own or
    // effective stops, as positions or as distances.
    TabListRead(ctxt, this, p_part, p_start, p_end, true, false, r_mixed, r_count, r_values);
}

void TsField::SetTabStopsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     uindex_t p_count, uint32_t *p_values)
{
    TabListWrite(ctxt, this, p_part, p_start, p_end, p_count, p_values, false);
}

void TsField::GetEffectiveTabStopsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                              bool &r_mixed, uindex_t &r_count, uint32_t *&r_values)
{
    TabListRead(ctxt, this, p_part, p_start, p_end, false, false, r_mixed, r_count, r_values);
}

void TsField::GetTabWidthsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, uindex_t &r_count, uint32_t *&r_values)
{
    TabListRead(ctxt, this, p_part, p_start, p_end, true, true, r_mixed, r_count, r_values);
}

void TsField::SetTabWidthsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      uindex_t p_count, uint32_t *p_values)
{
    TabListWrite(ctxt, this, p_part, p_start, p_end, p_count, p_values, true);
}

void TsField::GetEffectiveTabWidthsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                               bool &r_mixed, uindex_t &r_count, uint32_t *&r_values)
{
    TabListRead(ctxt, this, p_part, p_start, p_end, false, true, r_mixed, r_count, r_values);
}

void TsField::GetTabAlignmentsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, TsInterfaceFieldTabAlignments &r_value)
{
    AlignmentsRead(ctxt, this, p_part, p_start, p_end, true, r_mixed, r_value);
}

void TsField::SetTabAlignmentsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          const TsInterfaceFieldTabAlignments &p_value)
{
    LineWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsParagraph *l) {
        // The count is limited before it is narrowed to 16 bits; a longer list would otherwise
        // wrap to a small count.
        l->SetTabAlignments(ctxt, p_value.alignments, uint16_t(std::min<uindex_t>(p_value.count, 65535)));
    });
}

void TsField::GetEffectiveTabAlignmentsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start,
                                                   int32_t p_end, bool &r_mixed,
                                                   TsInterfaceFieldTabAlignments &r_value)
{
    AlignmentsRead(ctxt, this, p_part, p_start, p_end, false, r_mixed, r_value);
}

// The colour of the lines a range touches, by [p_get] of each line: as
// its name or channels, or mixed.
static void LineColorRead(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, int32_t p_start, int32_t p_end,
                          bool (TsParagraph::*p_get)(uint32_t &) const, bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    ChunkValue<TsInterfaceNamedColor> t_value;
    LineRead<TsInterfaceNamedColor>(
        ctxt, p_field, p_part, p_start, p_end,
        [p_get](TsParagraph *l) {
            uint32_t t_pixel = 0;
            // The member function given decides between background and border. Its pixel is used
            // only when it reports a colour, and lines without one read as absent.
            bool t_has = (l->*p_get)(t_pixel);
            return PixelValue(t_has, t_pixel);
        },
        r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        NamedColorOut(t_value, r_value);
}

void TsField::GetBackColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    LineColorRead(ctxt, this, p_part, p_start, p_end, &TsParagraph::getbackcolor, r_mixed, r_value);
}

void TsField::SetBackColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      const TsInterfaceNamedColor &p_value)
{
    uint32_t t_pixel = 0;
    bool t_has = PixelOf(p_value, t_pixel);
    // The background does not change a line's size, so no full relayout is asked for; the field's
    // layer is redrawn afterwards instead.
    LineWrite(ctxt, this, false, p_part, p_start, p_end,
              [&](TsParagraph *l) { l->SetBackColor(ctxt, t_has ? &t_pixel : nullptr); });
    if (getopencount() != 0)
        layer_redrawall();
}

void TsField::GetEffectiveBackColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                               bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    // Lines have no inherited background here, so the effective value is the line's own, and the
    // empty colour when it has none.
    GetBackColorOfLineChunk(ctxt, p_part, p_start, p_end, r_mixed, r_value);
}

void TsField::GetBorderColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    LineColorRead(ctxt, this, p_part, p_start, p_end, &TsParagraph::getbordercolor, r_mixed, r_value);
}

void TsField::SetBorderColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        const TsInterfaceNamedColor &p_value)
{
    uint32_t t_pixel = 0;
    bool t_has = PixelOf(p_value, t_pixel);
    // Asks for a full relayout, unlike the background, and so needs no redraw of its own
    // afterwards.
    LineWrite(ctxt, this, true, p_part, p_start, p_end,
              [&](TsParagraph *l) { l->SetBorderColor(ctxt, t_has ? &t_pixel : nullptr); });
}

void TsField::GetEffectiveBorderColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start,
                                                 int32_t p_end, bool &r_mixed, TsInterfaceNamedColor &r_value)
{
    GetBorderColorOfLineChunk(ctxt, p_part, p_start, p_end, r_mixed, r_value);
}

void TsField::GetInvisibleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, bool &r_value)
{
    ChunkValue<bool> t_value;
    LineRead<bool>(
        ctxt, this, p_part, p_start, p_end, [](TsParagraph *l) { return Present(l->gethidden()); }, r_mixed, t_value);
    if (!ctxt.HasError() && !r_mixed)
        r_value = t_value.value;
}

void TsField::SetInvisibleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool p_value)
{
    LineWrite(ctxt, this, true, p_part, p_start, p_end, [&](TsParagraph *l) {
        // False clears the mark and its presence.
        bool t_value = p_value;
        // Clearing takes two calls on a line that has attributes: false first, then null to drop
        // the property. A line without attributes skips the first, so false is not stored there.
        if (p_value || l->getattrs() != nullptr)
            l->SetInvisible(ctxt, &t_value);
        if (!p_value)
            l->SetInvisible(ctxt, nullptr);
    });
}

void TsField::GetMetadataOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsStringRef &r_value)
{
    bool t_mixed = false;
    ChunkValue<TsStringRef> t_value;
    LineRead<TsStringRef>(
        ctxt, this, p_part, p_start, p_end, [](TsParagraph *l) { return Present(l->getmetadata()); }, t_mixed,
        t_value);
    if (ctxt.HasError())
        return;
    // Lines that differ read as empty, never as mixed.
    TsStringRef t_text = !t_mixed && t_value.value != nullptr ? t_value.value : kTsEmptyString;
    r_value = TsValueRetain(t_text);
}

void TsField::SetMetadataOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsStringRef p_value)
{
    // The text does not affect the layout, so no full relayout is asked for; the null or empty
    // handling is left to the line.
    LineWrite(ctxt, this, false, p_part, p_start, p_end, [&](TsParagraph *l) { l->setmetadata(p_value); });
}

// [SECTION] Tab alignments of a line

void TsParagraph::SetTabAlignments(TsExecContext &, const int32_t *p_alignments, uint16_t p_count)
{
    TsParagraphAttrs *t_attrs = ensureattrs();
    if (t_attrs == nullptr)
        return;
    int32_t *t_copy = nullptr;
    if (p_count != 0)
    {
        // The copy is made before the old array is freed. A failed allocation then leaves the line
        // with its old list and flag, and a source that is the line's own array is still readable.
        if (!TsMemoryNewArray(p_count, t_copy))
            return;
        std::copy(p_alignments, p_alignments + p_count, t_copy);
    }
    TsMemoryDeleteArray(t_attrs->alignments);
    t_attrs->alignments = t_copy;
    t_attrs->alignment_count = p_count;
    // An empty list is a list of its own: the line no longer follows the
    // field's alignments.
    t_attrs->flags |= kTsParagraphAttrTabAlignments;
    // Set directly, as this may be called on a paragraph while no field is there to lay it out;
    // the next layout picks it up.
    m_needs_layout = true;
}

// [SECTION] Value types

static const TsExecEnumTypeElementInfo kTsFieldListStyleElements[] = {
    {"", 0, false},           {"disc", 1, false},        {"circle", 2, false},
    {"square", 3, false},     {"decimal", 4, false},     {"lower latin", 5, false},
    {"upper latin", 6, false}, {"lower roman", 7, false}, {"upper roman", 8, false},
    {"skip", 9, false},
};
// The count must match the table above it, and the numbers are the ones SetListStyleOfLineChunk
// limits its input to.
const TsExecEnumTypeInfo kTsInterfaceListStyleTypeInfo = {"Interface.ListStyle", 10, kTsFieldListStyleElements};

// Lines of "first,last" character numbers; an empty line ends the list, and
// any other line that is not two numbers refuses the whole text.
static void TsInterfaceFieldRangesParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceFieldRanges &r_value = *static_cast<TsInterfaceFieldRanges *>(r_record);
    // Emptied before parsing, so a refused text leaves a valid, empty record for the free
    // function.
    r_value.count = 0;
    r_value.ranges = nullptr;
    std::vector<TsInterfaceFieldRange> t_ranges;
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_from = 0;
    while (t_from < t_length)
    {
        uindex_t t_end = t_from;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
            t_end++;
        // The text "1,3", a line break and "5,9" gives two ranges. A break at the very start ends
        // the list at once, and one at the end adds nothing, since the loop then runs out of text.
        if (t_end == t_from)
            break;
        TsStringRef t_line = nullptr;
        uint32_t t_first = 0, t_last = 0;
        // The line is copied out for the number reader and released whether or not it was read.
        // Order and limits of the numbers are not checked here; the flagged-range setters skip the
        // entries they cannot use.
        bool t_read = TsStringCopySubstring(p_text, TsRangeMake(t_from, t_end - t_from), t_line) &&
                      TsU_stoui4x2(t_line, t_first, t_last);
        TsValueRelease(t_line);
        if (!t_read)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_ranges.push_back(TsInterfaceFieldRange{t_first, t_last});
        t_from = t_end + 1;
    }
    if (!ListOut(t_ranges, r_value.count, r_value.ranges))
        ctxt.SetExecStat(ES_ERROR);
}

static void TsInterfaceFieldRangesFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceFieldRanges &t_value = *static_cast<const TsInterfaceFieldRanges *>(p_record);
    TsStringRef t_text = nullptr;
    bool t_made = TsStringCreateMutable(0, t_text);
    // The break goes before each entry but the first, so the text has none at its end and can be
    // parsed again unchanged. An empty list gives an empty text.
    for (uindex_t i = 0; t_made && i < t_value.count; i++)
        t_made = TsStringAppendFormat(t_text, i == 0 ? "%u,%u" : "\n%u,%u", t_value.ranges[i].start,
                                      t_value.ranges[i].end);
    if (!t_made || !TsStringCopyAndRelease(t_text, r_text))
    {
        // Reached with a failed build, where the copying call was never made and the unfinished
        // text is still held here.
        if (!t_made)
            TsValueRelease(t_text);
        ctxt.SetExecStat(ES_ERROR);
    }
}

static void TsInterfaceFieldRangesFree(TsExecContext &, void *p_record)
{
    TsInterfaceFieldRanges &x_value = *static_cast<TsInterfaceFieldRanges *>(p_record);
    // Resetting the pointer and count after the release leaves an empty record, so freeing it a
    // second time has no old array to act on.
    TsMemoryDeleteArray(x_value.ranges);
    x_value.ranges = nullptr;
    x_value.count = 0;
}

const TsExecCustomTypeInfo kTsInterfaceFieldRangesTypeInfo = {"Interface.FieldRanges", sizeof(TsInterfaceFieldRanges),
                                                              TsInterfaceFieldRangesParse,
                                                              TsInterfaceFieldRangesFormat, TsInterfaceFieldRangesFree};

// [SECTION] Pages

namespace
{

// One walk over the shown paragraphs, cutting them into pages of the text
// frame's height: [p_page] is called with the height used and the last
// code unit counted (1-based) for each page.
template <typename P> void WalkPages(TsField *p_field, P p_page)
{
    TsParagraph *t_head = p_field->getparagraphs();
    int32_t t_page = p_field->getfheight();
    // No pages are reported for a closed field, one without paragraphs or a frame without height.
    // The height test matters most: with a page of 0 no line could ever fit.
    if (p_field->getopencount() == 0 || t_head == nullptr || t_page <= 0)
        return;
    int32_t t_fixed = p_field->getfixedheight();
    int32_t t_remaining = t_page, t_count = 0;
    TsParagraph *t_pg = t_head;
    do
    {
        TsLine *t_line = nullptr;
        int32_t t_paragraph_start = t_count;
        // The line a fresh page was started for: when it does not fit there
        // either, the paragraph takes a page of its own.
        TsLine *t_retried = nullptr;
        bool t_retrying = false;
        for (;;)
        {
            // Returns true when the rest of the paragraph fits in what remains. Otherwise [t_line]
            // and [t_count] tell where it stopped, and the next call goes on from that line on a
            // new page.
            if (t_pg->pagerange(t_fixed, t_remaining, t_line, t_count))
            {
                // Counts the break that ends the paragraph, which pagerange leaves out.
                t_count++;
                break;
            }
            // Either nothing fitted on an untouched page, or the line a new page was opened for
            // stopped it again. Without this test the loop would open pages for that line for
            // ever.
            if (t_remaining == t_page || (t_retrying && t_line == t_retried))
            {
                // Too tall for a page: the rest of the paragraph is one.
                t_count = t_paragraph_start + t_pg->gettextlength() + 1;
                p_page(t_pg->getheight(t_fixed), t_count);
                t_remaining = t_page;
                break;
            }
            // Closes the page at the height really used. In a frame of 100 with 25 left, a line of
            // 30 ends the page at 75, and the line is tried again with all 100.
            p_page(t_page - t_remaining, t_count);
            t_remaining = t_page;
            t_retried = t_line;
            t_retrying = true;
        }
        t_pg = t_pg->next();
    } while (t_pg != t_head);
    // The last page is reported only if something was placed on it, and with the full frame
    // height, not the part used.
    if (t_remaining != t_page)
        p_page(t_page, t_count);
}

} // namespace

void TsField::GetPageHeights(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_heights)
{
    std::vector<uint32_t> t_heights;
    WalkPages(this, [&](int32_t p_height, int32_t) { t_heights.push_back(uint32_t(std::max(p_height, 0))); });
    if (!ListOut(t_heights, r_count, r_heights))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetPageRanges(TsExecContext &ctxt, TsInterfaceFieldRanges &r_ranges)
{
    std::vector<TsInterfaceFieldRange> t_ranges;
    // Pages follow each other without gaps: counts of 120 and 250 give the ranges 1 to 120 and 121
    // to 250.
    uint32_t t_first = 1;
    WalkPages(this, [&](int32_t, int32_t p_count) {
        t_ranges.push_back(TsInterfaceFieldRange{t_first, uint32_t(p_count)});
        t_first = uint32_t(p_count) + 1;
    });
    if (!ListOut(t_ranges, r_ranges.count, r_ranges.ranges))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Runs of one paragraph being built

void TsParagraph::SetTextStyleOfCharChunk(TsExecContext &ctxt, int32_t p_start, int32_t p_end, uint16_t p_style)
{
    // The font is needed only when the paragraph is open, since ParagraphRunWrite then reopens
    // each run it changes. These paragraph versions work on one line and draw nothing; they mark
    // it for a later layout.
    TsFont *t_font = isopen() ? fieldfont() : nullptr;
    ParagraphRunWrite(this, t_font, p_start, p_end, [&](TsBlock *b) { b->SetTextStyle(ctxt, p_style); });
    m_needs_layout = true;
}

void TsParagraph::SetTextFontOfCharChunk(TsExecContext &ctxt, int32_t p_start, int32_t p_end, TsStringRef p_font)
{
    TsFont *t_font = isopen() ? fieldfont() : nullptr;
    ParagraphRunWrite(this, t_font, p_start, p_end, [&](TsBlock *b) { b->SetTextFont(ctxt, p_font); });
    m_needs_layout = true;
}

void TsParagraph::SetTextSizeOfCharChunk(TsExecContext &ctxt, int32_t p_start, int32_t p_end, const uint32_t *p_size)
{
    // The same 16-bit limit as in the field's size setter, and the same rule that null is passed
    // on as null and not as 0.
    uint32_t t_size = p_size != nullptr ? (*p_size & 0xFFFF) : 0;
    const uint32_t *t_value = p_size != nullptr ? &t_size : nullptr;
    TsFont *t_font = isopen() ? fieldfont() : nullptr;
    ParagraphRunWrite(this, t_font, p_start, p_end, [&](TsBlock *b) { b->SetTextSize(ctxt, t_value); });
    m_needs_layout = true;
}
