// Fuzz target: the classic card-stack importer. The first byte picks the
// reader: even, the rest is a whole file (raw, MacBinary or BinHex) read and
// built into a stack, which is then freed; odd, the next two bytes give a
// picture's width (in 8-pixel steps) and height and the rest is a
// compressed plane for the picture decoder. Seeds: the stacks
// tests/data/gen_hc_stacks.py writes (with a zero byte in front).

#include "fuzz_support.h"

#include "objects/hc_import.h"
#include "objects/hc_stak.h"
#include "objects/stack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1 || p_size > (64u << 20))
        return 0;
    if ((p_data[0] & 1) != 0)
    {
        if (p_size < 3)
            return 0;
        uint32_t t_width = uint32_t(p_data[1]) * 8, t_height = p_data[2];
        TsHcPattern t_pattern;
        uint8_t *t_plane = nullptr;
        TsStringRef t_log = nullptr;
        if (!TsStringCreateMutable(0, t_log))
            return 0;
        if (TsHcBitmapDecode(TsHcSpan{p_data + 3, uint32_t(p_size - 3)}, t_width, t_height, t_pattern, t_log,
                             t_plane))
            TsMemoryDeleteArray(t_plane);
        TsValueRelease(t_log);
        return 0;
    }
    TsStringRef t_path = nullptr;
    if (!TsStringCreateWithCString("/nonexistent/fuzz.stak", t_path))
        return 0;
    TsStack *t_stack = nullptr;
    TsStringRef t_log = nullptr;
    if (TsHcImportBytes(t_path, p_data + 1, uint32_t(p_size - 1), t_stack, t_log) == IO_NORMAL)
    {
        if (t_stack == nullptr)
            abort();
        t_stack->destroy();
    }
    else if (t_stack != nullptr)
        abort();
    (void)TsObjectFreeDeleted();
    TsValueRelease(t_log);
    TsValueRelease(t_path);
    return 0;
}
