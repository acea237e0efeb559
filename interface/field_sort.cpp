// The sort of a field's text: its lines sorted as paragraphs, each moving
// with its styles, or its items sorted as the plain text of the card and
// put back.

#include "interface/exec_interface.h"

#include "exec/exec_strings.h"
#include "objects/rings.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "text/field.h"
#include "text/paragraph.h"

#include <climits>
#include <vector>

namespace
{

// The chunk-type codes that sort a field's lines: none given, the field
// itself, lines and paragraphs.
constexpr uint16_t kTsSortFieldUnitNone = 58;
constexpr uint16_t kTsSortFieldUnitLines = 59;
constexpr uint16_t kTsSortFieldUnitParagraphs = 60;

// The paragraphs of card [p_part] of [p_field] in order; false when the
// field has none.
bool ParagraphsOfCard(TsField *p_field, uint32_t p_part, std::vector<TsParagraph *> &r_paragraphs)
{
    r_paragraphs.clear();
    TsParagraph *t_list = p_field->resolveparagraphs(p_part);
    if (t_list == nullptr)
        return false;
    TsParagraph *t_pg = t_list;
    do
    {
        r_paragraphs.push_back(t_pg);
        t_pg = t_pg->next();
    } while (t_pg != t_list);
    return true;
}

// The items (or any unit but lines) of the card's plain text sorted and
// set back as the card's text.
void SortFieldText(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, uint16_t p_unit, bool p_ascending,
                   uint16_t p_format, TsExpression *p_by)
{
    TsStringRef t_text = nullptr;
    if (!p_field->exportastext(p_part, 0, INT32_MAX, t_text))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    // A key's handler may delete the field.
    TsObjectHandle *t_handle = p_field->gethandle();
    if (t_handle == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        TsValueRelease(t_text);
        return;
    }
    TsInterfaceExecSortContainer(ctxt, t_text, p_unit, p_ascending, p_format, p_by);
    if (!ctxt.HasError() && (!t_handle->Exists() || !p_field->settext(p_part, t_text, false)))
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
    t_handle->Release();
    TsValueRelease(t_text);
}

void SortFieldLines(TsExecContext &ctxt, TsField *p_field, uint32_t p_part, bool p_ascending, uint16_t p_format,
                    TsExpression *p_by)
{
    std::vector<TsParagraph *> t_paragraphs;
    if (!ParagraphsOfCard(p_field, p_part, t_paragraphs))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    // An empty last line takes no part and stays last.
    uindex_t t_count = uindex_t(t_paragraphs.size());
    if (t_paragraphs.back()->gettextlength() == 0)
        t_count--;
    if (t_count == 0)
        return;

    // Every line's text is taken before any key is made: a key's handler
    // may change the field's text, or delete the field.
    std::vector<TsStringRef> t_lines(t_count, nullptr);
    bool t_done = true;
    for (uindex_t i = 0; i < t_count && t_done; i++)
        t_done = t_paragraphs[i]->copytextasstringref(t_lines[i]);
    std::vector<TsSortnode> t_nodes(t_count);
    uindex_t t_keyed = 0;
    TsObjectHandle *t_handle = p_field->gethandle();
    t_done = t_done && t_handle != nullptr;
    for (uindex_t i = 0; i < t_count && t_done; i++)
        TsStringsSortAddItem(ctxt, t_nodes.data(), t_keyed, Sort_type(p_format), t_lines[i], p_by);
    for (TsStringRef t_line : t_lines)
        if (t_line != nullptr)
            TsValueRelease(t_line);
    // The paragraphs collected must still be the card's, in their order.
    std::vector<TsParagraph *> t_now;
    t_done = t_done && t_handle->Exists() && !ctxt.HasError() && ParagraphsOfCard(p_field, p_part, t_now) &&
             t_now == t_paragraphs;
    if (t_handle != nullptr)
        t_handle->Release();
    if (t_done && t_keyed > 1)
        t_done = TsStringsSort(t_nodes.data(), t_keyed, p_ascending ? ST_ASCENDING : ST_DESCENDING,
                               Sort_type(p_format), ctxt.GetStringComparisonType());
    if (t_done)
    {
        std::vector<TsParagraph *> t_order(t_keyed);
        for (uindex_t i = 0; i < t_keyed; i++)
            t_order[i] = t_paragraphs[t_nodes[i].index];
        p_field->setparagraphorder(p_part, t_order.data(), t_keyed);
    }
    for (uindex_t i = 0; i < t_keyed; i++)
        if (t_nodes[i].svalue != nullptr)
            TsValueRelease(t_nodes[i].svalue);
    if (!t_done)
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
}

} // namespace

void TsInterfaceExecSortField(TsExecContext &ctxt, TsObject *p_field, uint32_t p_part, uint16_t p_unit,
                              bool p_ascending, uint16_t p_format, TsExpression *p_by)
{
    if (p_field == nullptr || p_field->gettype() != kTsObjectTypeField)
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    TsField *t_field = static_cast<TsField *>(p_field);
    if (p_unit == kTsSortFieldUnitNone || p_unit == kTsSortFieldUnitLines || p_unit == kTsSortFieldUnitParagraphs)
        SortFieldLines(ctxt, t_field, p_part, p_ascending, p_format, p_by);
    else
        SortFieldText(ctxt, t_field, p_part, p_unit, p_ascending, p_format, p_by);
    if (!ctxt.HasError())
        ctxt.SetExecStat(ES_NORMAL);
}
