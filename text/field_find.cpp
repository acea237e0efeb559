// The field's side of find and sort: a card's text searched for a string in
// each find mode, the match kept as the field's found text (boxed when the
// field draws) and scrolled into view, the found text described as the
// found functions give it, and the paragraphs of a card put in a new order
// by a sort. The search is installed as the cards' field search.

#include "text/field_find.h"

#include "text/field.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "script/exec_context.h"
#include "text/paragraph.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{

// The find command's mode numbers.
constexpr uint16_t kTsFindCommandModeNormal = 1;
constexpr uint16_t kTsFindCommandModeString = 5;

TsStringRef MakeText(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), uindex_t(p_text.size()),
                                       t_string))
        t_string = TsValueRetain(kTsEmptyString);
    return t_string;
}

TsStringRef EmptyText()
{
    return TsValueRetain(kTsEmptyString);
}

// Whether a match may start after [p_before] (the code point before it)
// in [p_mode]: after a word break, or for normal finds also after
// punctuation.
bool StartsWord(codepoint_t p_before, TsFieldFindMode p_mode)
{
    if (TsParagraph::TextIsWordBreak(p_before))
        return true;
    return p_mode == kTsFieldFindNormal && TsParagraph::TextIsPunctuation(p_before);
}

bool EndsWord(codepoint_t p_after)
{
    return TsParagraph::TextIsWordBreak(p_after) || TsParagraph::TextIsPunctuation(p_after);
}

// Whether the match [p_start, p_end) of [p_pg] is accepted in [p_mode];
// [r_end] is where the found text ends.
bool AcceptMatch(TsParagraph *p_pg, int32_t p_start, int32_t p_end, TsFieldFindMode p_mode, int32_t &r_end)
{
    int32_t t_length = p_pg->gettextlength();
    r_end = p_end;
    switch (p_mode)
    {
    case kTsFieldFindNormal:
        if (p_start != 0 && !StartsWord(p_pg->GetCodepointAtIndex(p_pg->DecrementIndex(p_start)), p_mode))
            return false;
        // The found text runs on to the end of the word.
        while (r_end < t_length && !EndsWord(p_pg->GetCodepointAtIndex(r_end)))
            r_end = p_pg->IncrementIndex(r_end);
        return true;
    case kTsFieldFindWhole:
    case kTsFieldFindWords:
        if (p_start != 0 && !StartsWord(p_pg->GetCodepointAtIndex(p_pg->DecrementIndex(p_start)), p_mode))
            return false;
        return p_end >= t_length || EndsWord(p_pg->GetCodepointAtIndex(p_end));
    default:
        return true;
    }
}

// "field N", or "card field N" for a field placed on a card of a stack
// that addresses its objects as HyperCard stacks do.
std::string ChunkNameOf(TsField *p_field)
{
    TsExecContext ctxt;
    uint32_t t_number = 0;
    p_field->GetNumber(ctxt, 0, t_number);
    TsObject *t_parent = p_field->getparent();
    TsStack *t_stack = TsStackFromObject(p_field->getstack());
    bool t_card_form = t_parent != nullptr && t_parent->gettype() == kTsObjectTypeCard && t_stack != nullptr &&
                       t_stack->hcstack();
    return std::string(t_card_form ? "card field " : "field ") + std::to_string(t_number);
}

// The top of [p_target] in the field's frame: the top margin less the
// vertical scroll, then the heights of the paragraphs before it.
int32_t TopOfParagraph(TsField *p_field, TsParagraph *p_target)
{
    TsParagraph *t_head = p_field->getparagraphs();
    int64_t y = int64_t(p_field->gettopmargin()) - p_field->gettexty();
    for (TsParagraph *t_pg = t_head; t_pg != nullptr && t_pg != p_target;)
    {
        y += t_pg->getheight(p_field->getfixedheight());
        t_pg = t_pg->next();
        if (t_pg == t_head)
            break;
    }
    return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

TsField *FieldOf(TsControl *p_control)
{
    if (p_control == nullptr || p_control->gettype() != kTsObjectTypeField)
        return nullptr;
    return static_cast<TsField *>(p_control);
}

bool HookFind(TsExecContext &ctxt, TsControl *p_field, uint32_t p_card_id, uint16_t p_mode, TsStringRef p_text,
              bool p_mark)
{
    TsField *t_field = FieldOf(p_field);
    if (t_field == nullptr)
        return false;
    // Mode numbers outside the find table accept the first match and mark
    // nothing.
    TsFieldFindMode t_mode = p_mode >= kTsFindCommandModeNormal && p_mode <= kTsFindCommandModeString
                                 ? TsFieldFindMode(p_mode - kTsFindCommandModeNormal)
                                 : TsFieldFindMode(0xFF);
    return t_field->find(ctxt, p_card_id, t_mode, p_text, p_mark);
}

void HookClearFound(TsControl *p_field)
{
    if (TsField *t_field = FieldOf(p_field))
        t_field->clearfound();
}

void HookCenterFound(TsControl *p_field)
{
    if (TsField *t_field = FieldOf(p_field))
        t_field->centerfound();
}

} // namespace

void TsFieldFindInstallHooks()
{
    TsCardFieldSearch = {HookFind, HookClearFound, HookCenterFound};
}

// [SECTION] Find

bool TsField::find(TsExecContext &ctxt, uint32_t p_part, TsFieldFindMode p_mode, TsStringRef p_text, bool p_mark)
{
    if (m_fdata == nullptr || (m_flags & kTsFieldFlagDontSearch) != 0 || p_text == nullptr ||
        TsStringIsEmpty(p_text))
        return false;
    uint32_t t_id = (m_flags & kTsFieldFlagSharedText) != 0 ? 0 : (p_part != 0 ? p_part : currentcardid());
    // A card the field holds no text for has nothing to find.
    if (getcarddata(m_fdata, t_id, false) == nullptr)
        return false;
    // Each paragraph takes the field as its parent as the search reaches
    // it: a match near the start of a long text walks no further.
    TsParagraph *t_list = resolveparagraphs(p_part, false);
    if (t_list == nullptr)
        return false;

    // A marking find goes on after the found text, in its paragraph.
    TsParagraph *t_pg = t_list;
    int64_t t_offset = 0;
    int32_t t_from = 0;
    if (p_mark && m_foundlength != 0)
    {
        int32_t t_start = m_foundoffset, t_end = m_foundoffset;
        t_pg = indextoparagraph(t_list, t_start, t_end);
        t_offset = int64_t(m_foundoffset) - t_start;
        t_from = std::min<int64_t>(int64_t(t_start) + m_foundlength, t_pg->gettextlength());
    }

    TsStringOptions t_options = ctxt.GetStringComparisonType();
    for (;;)
    {
        t_pg->setparent(this);
        TsStringRef t_text = t_pg->GetInternalStringRef();
        int32_t t_length = t_pg->gettextlength();
        int32_t t_at = t_from;
        while (t_text != nullptr && t_at < t_length)
        {
            TsRange t_match = {0, 0};
            if (!TsStringFind(t_text, TsRangeMake(uindex_t(t_at), uindex_t(t_length - t_at)), p_text, t_options,
                              &t_match))
                break;
            int32_t t_start = int32_t(t_match.offset);
            int32_t t_end = t_start;
            if (t_match.length != 0 &&
                AcceptMatch(t_pg, t_start, int32_t(t_match.offset + t_match.length), p_mode, t_end))
            {
                if (!p_mark || p_mode > kTsFieldFindString)
                    return true;
                if (Tsfoundfield != nullptr && Tsfoundfield != this && Tsfoundfield->gettype() == kTsObjectTypeField)
                    static_cast<TsField *>(Tsfoundfield)->clearfound();
                m_foundoffset = int32_t(std::min<int64_t>(t_offset + t_start, INT32_MAX));
                m_foundlength = t_end - t_start;
                Tsfoundfield = this;
                return true;
            }
            // A rejected match: the search goes on a character later.
            int32_t t_next = t_pg->NextChar(t_start);
            t_at = t_next > t_start ? t_next : t_start + 1;
        }
        t_offset += int64_t(t_length) + 1;
        t_from = 0;
        t_pg = t_pg->next();
        if (t_pg == t_list)
            return false;
    }
}

void TsField::centerfound()
{
    if (m_foundlength == 0 || getopencount() == 0 || m_paragraphs == nullptr)
        return;
    removecursor();
    int32_t t_index = m_foundoffset + m_foundlength / 2, t_ignored = t_index;
    TsParagraph *t_pg = indextoparagraph(m_paragraphs, t_index, t_ignored);
    int32_t t_x = 0, t_y = 0;
    t_pg->indextoloc(t_index, m_fixedheight, t_x, t_y);
    int64_t y = int64_t(TopOfParagraph(this, t_pg)) + getcontenty() + t_y;
    TsRectangle t_frame = getfrect();
    if (y < t_frame.y || y > int64_t(t_frame.y) + t_frame.height)
    {
        // The found text comes to the middle of the frame.
        int64_t t_delta = y - t_frame.y - t_frame.height / 2;
        vscroll(int32_t(std::clamp<int64_t>(t_delta, INT32_MIN, INT32_MAX)), false);
        resetscrollbars(true);
    }
    layer_redrawall();
    if (cursorfield == this)
        replacecursor(true, false);
}

// [SECTION] Sort

void TsField::setparagraphorder(uint32_t p_part, TsParagraph *const *p_order, uindex_t p_count)
{
    TsParagraph *t_list = resolveparagraphs(p_part);
    if (t_list == nullptr || p_count == 0)
        return;
    uint32_t t_id = (m_flags & kTsFieldFlagSharedText) != 0 ? 0 : (p_part != 0 ? p_part : currentcardid());
    TsCdata *t_record = getcarddata(m_fdata, t_id, true);
    if (t_record == nullptr)
        return;
    bool t_shown = getopencount() != 0 && t_list == m_paragraphs;
    if (t_shown)
    {
        // Positions in the old order mean nothing in the new one.
        if (Tsundos != nullptr)
            Tsundos->freeobject(this);
        clearfound();
        removecursor();
        unselect(false, true);
    }
    for (uindex_t i = 0; i < p_count; i++)
        TsRingRemove(t_list, p_order[i]);
    // Paragraphs the order does not name (an empty last line) stay behind.
    TsParagraph *t_rest = t_list;
    TsParagraph *t_sorted = nullptr;
    for (uindex_t i = 0; i < p_count; i++)
        TsRingAppend(t_sorted, p_order[i]);
    while (t_rest != nullptr)
    {
        TsParagraph *t_pg = t_rest;
        TsRingRemove(t_rest, t_pg);
        TsRingAppend(t_sorted, t_pg);
    }
    t_record->setparagraphs(t_sorted);
    if (t_shown)
    {
        m_paragraphs = t_sorted;
        resetparagraphs();
        do_recompute(true);
        resetscrollbars(true);
        layer_redrawall();
    }
}

// [SECTION] Descriptions of the found text and of ranges

void TsField::returntext(int32_t p_start, int32_t p_end, TsStringRef &r_text)
{
    if (!exportastext(0, p_start, p_end, r_text))
        r_text = EmptyText();
}

void TsField::returnchunk(int32_t p_start, int32_t p_end, TsStringRef &r_text, bool p_chars)
{
    int32_t t_start = p_start, t_end = p_end;
    if (!p_chars)
        unresolvechars(0, t_start, t_end);
    r_text = MakeText("char " + std::to_string(int64_t(t_start) + 1) + " to " + std::to_string(t_end) + " of " +
                      ChunkNameOf(this));
}

void TsField::returnline(int32_t p_start, int32_t p_end, TsStringRef &r_text)
{
    TsParagraph *t_list = resolveparagraphs(0);
    if (t_list == nullptr)
    {
        r_text = EmptyText();
        return;
    }
    // The line whose running end first passes the start, then on while the
    // end lies beyond the running end.
    int64_t t_running = 0;
    uint32_t t_line = 0;
    TsParagraph *t_pg = t_list;
    do
    {
        t_line++;
        t_running += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    } while (t_running <= p_start && t_pg != t_list);
    uint32_t t_first = t_line;
    while (p_end > t_running && t_pg != t_list)
    {
        t_line++;
        t_running += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    }
    std::string t_name = ChunkNameOf(this);
    if (t_line != t_first)
        r_text = MakeText("line " + std::to_string(t_first) + " to " + std::to_string(t_line) + " of " + t_name);
    else
        r_text = MakeText("line " + std::to_string(t_first) + " of " + t_name);
}

void TsField::returnloc(int32_t p_index, TsStringRef &r_text)
{
    if (getopencount() == 0 || m_paragraphs == nullptr)
    {
        r_text = EmptyText();
        return;
    }
    int32_t t_index = p_index, t_ignored = p_index;
    TsParagraph *t_pg = indextoparagraph(m_paragraphs, t_index, t_ignored);
    int32_t x = 0, y = 0;
    t_pg->indextoloc(t_index, m_fixedheight, x, y);
    int64_t t_x = int64_t(x) + getcontentx();
    int64_t t_y = int64_t(y) + TopOfParagraph(this, t_pg) + getcontenty();
    r_text = MakeText(std::to_string(t_x) + "," + std::to_string(t_y));
}

void TsField::foundchunk(TsStringRef &r_text)
{
    if (m_foundlength == 0)
        r_text = EmptyText();
    else
        returnchunk(m_foundoffset, m_foundoffset + m_foundlength, r_text);
}

void TsField::foundline(TsStringRef &r_text)
{
    if (m_foundlength == 0)
        r_text = EmptyText();
    else
        returnline(m_foundoffset, m_foundoffset + m_foundlength, r_text);
}

void TsField::foundloc(TsStringRef &r_text)
{
    if (m_foundlength == 0)
        r_text = EmptyText();
    else
        returnloc(m_foundoffset, r_text);
}

void TsField::foundtext(TsStringRef &r_text)
{
    if (m_foundlength == 0)
        r_text = EmptyText();
    else
        returntext(m_foundoffset, m_foundoffset + m_foundlength, r_text);
}

bool TsField::foundmark(bool p_whole, bool p_inc_cr, int32_t &r_start, int32_t &r_end)
{
    if (m_foundlength == 0)
        return false;
    if (!p_whole)
    {
        r_start = m_foundoffset;
        r_end = m_foundoffset + m_foundlength;
        return true;
    }
    TsParagraph *t_list = resolveparagraphs(0);
    if (t_list == nullptr)
        return false;
    int32_t t_start = m_foundoffset, t_end = m_foundoffset;
    TsParagraph *t_pg = indextoparagraph(t_list, t_start, t_end);
    r_start = m_foundoffset - t_start;
    r_end = r_start + t_pg->gettextlength();
    if (p_inc_cr && t_pg->next() != t_list)
        r_end++;
    return true;
}
