// The Interface module's find and container sort. Find searches the text
// of fields, which are not built yet; the container sort splits a text at
// its delimiter, sorts the pieces through the Strings module and joins
// them again.

#include "interface/exec_interface.h"

#include "exec/exec_strings.h"
#include "script/error_codes.h"

// The chunk-type code of items; every other unit sorts lines.
static const uint16_t kTsInterfaceSortItems = 62;

void TsInterfaceExecFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    ctxt.SetTheResultToStaticCString("not found");
}

void TsInterfaceExecSortContainer(TsExecContext &ctxt, TsStringRef &x_text, uint16_t p_unit, bool p_ascending,
                                  uint16_t p_format, TsExpression *p_by)
{
    TsStringRef t_delimiter = p_unit == kTsInterfaceSortItems ? ctxt.GetItemDelimiter() : ctxt.GetLineDelimiter();
    if (TsStringIsEmpty(x_text) || t_delimiter == nullptr || TsStringIsEmpty(t_delimiter))
        return;

    TsStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    if (!TsStringsSplit(x_text, t_delimiter, t_pieces, t_count))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    // A text that ends with the delimiter keeps that end: the empty piece
    // after it is not sorted.
    bool t_trailing = t_count > 1 && TsStringIsEmpty(t_pieces[t_count - 1]);
    uindex_t t_sorting = t_trailing ? t_count - 1 : t_count;

    TsStringRef *t_sorted = nullptr;
    uindex_t t_sorted_count = 0;
    TsStringsExecSort(ctxt, p_ascending ? ST_ASCENDING : ST_DESCENDING, Sort_type(p_format), t_pieces, t_sorting, p_by,
                      t_sorted, t_sorted_count);
    TsStringsFreeList(t_pieces, t_count);
    if (ctxt.HasError())
    {
        TsStringsFreeList(t_sorted, t_sorted_count);
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }

    TsAutoStringRef t_result;
    bool t_done = TsStringCreateMutable(0, t_result.Out());
    for (uindex_t i = 0; t_done && i < t_sorted_count; i++)
    {
        if (i > 0)
            t_done = TsStringAppend(t_result, t_delimiter);
        t_done = t_done && TsStringAppend(t_result, t_sorted[i]);
    }
    if (t_done && t_trailing)
        t_done = TsStringAppend(t_result, t_delimiter);
    TsStringsFreeList(t_sorted, t_sorted_count);
    TsStringRef t_text = nullptr;
    if (!t_done || !TsStringCopy(t_result, t_text))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    TsValueRelease(x_text);
    x_text = t_text;
}
