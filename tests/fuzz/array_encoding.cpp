// Fuzz target: the array decoder of scripts over the input as it is (the
// first byte picks the form: 2 empty, below 6 legacy, else typed). An array
// that decodes is encoded again in both forms: the current form must decode
// and encode again to as many bytes, and a legacy form that could be
// written must decode.

#include "fuzz_support.h"

#include "exec/exec_arrays.h"

namespace
{

bool Decode(TsDataRef p_data, TsArrayRef &r_array)
{
    TsExecContext ctxt;
    r_array = nullptr;
    TsArraysEvalArrayDecode(ctxt, p_data, r_array);
    if (ctxt.HasError())
    {
        if (r_array != nullptr)
            abort();
        return false;
    }
    return r_array != nullptr;
}

bool Encode(TsArrayRef p_array, uint32_t p_version, TsDataRef &r_data)
{
    TsExecContext ctxt;
    r_data = nullptr;
    TsArraysEvalArrayEncode(ctxt, p_array, p_version, r_data);
    return !ctxt.HasError() && r_data != nullptr;
}

void RoundTrip(TsArrayRef p_array)
{
    TsDataRef t_first = nullptr;
    if (Encode(p_array, 0, t_first))
    {
        TsArrayRef t_back = nullptr;
        if (!Decode(t_first, t_back))
            abort();
        // Keys may come back in another order, so the second encoding is
        // compared by its length, and must decode again.
        TsDataRef t_second = nullptr;
        TsArrayRef t_again = nullptr;
        if (!Encode(t_back, 0, t_second) || TsDataGetLength(t_first) != TsDataGetLength(t_second) ||
            !Decode(t_second, t_again))
            abort();
        TsValueRelease(t_again);
        TsValueRelease(t_second);
        TsValueRelease(t_back);
        TsValueRelease(t_first);
    }
    TsDataRef t_legacy = nullptr;
    if (Encode(p_array, 6500, t_legacy))
    {
        TsArrayRef t_back = nullptr;
        if (!Decode(t_legacy, t_back))
            abort();
        TsValueRelease(t_back);
        TsValueRelease(t_legacy);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size > 65536)
        return 0;
    // A copy of the exact size, so that reading past the end is seen.
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytes(p_data, uindex_t(p_size), t_data))
        abort();
    TsArrayRef t_array = nullptr;
    if (Decode(t_data, t_array))
    {
        RoundTrip(t_array);
        TsValueRelease(t_array);
    }
    TsValueRelease(t_data);
    return 0;
}
