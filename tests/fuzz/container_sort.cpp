// Fuzz target: the container sort ("sort items of x", numeric or as text)
// of arbitrary native text, whose short ways read the pieces in place,
// against the general way of the same sort: the pieces split into strings,
// sorted through the Strings module and joined again. The two must give the
// same text. The first byte picks the item delimiter, the direction, numeric
// or text, convertOctals, caseSensitive, and whether the rest of the input
// is repeated (long enough texts for the block reads and the radix sorts);
// the rest is the text.

#include "fuzz_support.h"

#include <string>

#include "exec/exec_strings.h"
#include "interface/exec_interface.h"
#include "script/exec_context.h"

namespace
{

// The chunk-type code of items, as the sort command passes it.
const uint16_t kItems = 62;

// The general way: [p_text] split at [p_delimiter], sorted, joined; null
// when the sort fails.
TsStringRef GeneralSort(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_delimiter, bool p_ascending,
                        Sort_type p_type)
{
    TsStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    if (!TsStringsSplit(p_text, p_delimiter, t_pieces, t_count))
        return nullptr;
    bool t_trailing = t_count > 1 && TsStringIsEmpty(t_pieces[t_count - 1]);
    TsStringRef *t_sorted = nullptr;
    uindex_t t_sorted_count = 0;
    TsStringsExecSort(ctxt, p_ascending ? ST_ASCENDING : ST_DESCENDING, p_type, t_pieces,
                      t_trailing ? t_count - 1 : t_count, nullptr, t_sorted, t_sorted_count);
    TsStringsFreeList(t_pieces, t_count);
    TsStringRef t_result = nullptr;
    bool t_done = !ctxt.HasError() && TsStringCreateMutable(0, t_result);
    for (uindex_t i = 0; t_done && i < t_sorted_count; i++)
        t_done = (i == 0 || TsStringAppend(t_result, p_delimiter)) && TsStringAppend(t_result, t_sorted[i]);
    if (t_done && t_trailing)
        t_done = TsStringAppend(t_result, p_delimiter);
    TsStringsFreeList(t_sorted, t_sorted_count);
    if (!t_done && t_result != nullptr)
    {
        TsValueRelease(t_result);
        t_result = nullptr;
    }
    return t_result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 2 || p_size > 1 << 16)
        return 0;
    uint8_t t_options = p_data[0];
    static const char kDelimiters[] = "\n,;5-0a\xe9";
    char_t t_delimiter_char = char_t(kDelimiters[t_options & 7]);
    bool t_ascending = (t_options & 8) != 0;
    Sort_type t_type = (t_options & 16) != 0 ? ST_NUMERIC : ST_TEXT;
    std::string t_bytes(reinterpret_cast<const char *>(p_data + 1), p_size - 1);
    if ((t_options & 128) != 0)
        while (t_bytes.size() < 6000)
            t_bytes += std::string(reinterpret_cast<const char *>(p_data + 1), p_size - 1);

    TsStringRef t_text = nullptr, t_delimiter = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes.data()), uindex_t(t_bytes.size()),
                                       t_text) ||
        !TsStringCreateWithNativeChars(&t_delimiter_char, 1, t_delimiter))
        abort();

    TsExecContext t_fast_context, t_general_context;
    for (TsExecContext *t_context : {&t_fast_context, &t_general_context})
    {
        t_context->SetConvertOctals((t_options & 32) != 0);
        t_context->SetCaseSensitive((t_options & 64) != 0);
        t_context->SetItemDelimiter(t_delimiter);
    }
    TsStringRef t_fast = TsValueRetain(t_text);
    TsInterfaceExecSortContainer(t_fast_context, t_fast, kItems, t_ascending, t_type, nullptr);
    TsStringRef t_general = GeneralSort(t_general_context, t_text, t_delimiter, t_ascending, t_type);
    if (!t_fast_context.HasError() && t_general != nullptr && !TsStringIsEqualTo(t_fast, t_general, kTsUnicodeCompareOptionExact))
        abort();
    if (t_general != nullptr)
        TsValueRelease(t_general);
    TsValueRelease(t_fast);
    TsValueRelease(t_text);
    TsValueRelease(t_delimiter);
    return 0;
}
