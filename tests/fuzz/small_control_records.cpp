// Fuzz target: the records of scrollbars, EPS controls (with their preview
// images), colour palettes and magnifiers over memory. The first byte
// picks the kind (bits 3 and 4) and the file version (bits 0 to 2). A
// record that reads is written again and must read back, and what was read
// back writes as many bytes; a scrollbar's thumb is also laid out and its
// value moved.
// Seeds: records saved by tests/controls/scrollbar_record_test.cpp and
// tests/controls/small_controls_test.cpp.

#include "fuzz_support.h"

#include <cstdio>

#include "controls/eps.h"
#include "controls/magnify.h"
#include "controls/palette.h"
#include "controls/scrollbar.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace
{

const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(const char *p_why)
{
    fprintf(stderr, "small_control_records: %s\n", p_why);
    if (FILE *t_file = fopen("small_control_records-failure.bin", "wb"))
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    abort();
}

const uint32_t kVersions[] = {1300, 1400, 2000, 2400, 2700, 5500, 7000, 8000};
const uint8_t kTags[] = {15, 19, 17, 16};

TsControl *Make(uint32_t p_kind)
{
    switch (p_kind)
    {
    case 0:
        return new TsScrollbar;
    case 1:
        return new TsEPS;
    case 2:
        return new TsColors;
    default:
        return new TsMagnify;
    }
}

IO_stat Read(TsControl *p_control, const void *p_bytes, size_t p_length, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes, uint32_t(p_length));
    if (t_in == nullptr)
        return IO_ERROR;
    IO_stat t_stat = p_control->load(t_in, p_version);
    if (TsS_tell(t_in) > int64_t(p_length))
        Fail("read past the input");
    TsS_close(t_in);
    return t_stat;
}

// The record after its tag, and the tag of a record after it.
bool Write(TsControl *p_control, uint8_t p_tag, uint32_t p_version, void *&r_bytes, size_t &r_length)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    bool t_written = p_control->save(t_out, 0, false) == IO_NORMAL && IO_write_uint1(2, t_out) == IO_NORMAL;
    if (TsS_closetakingbuffer(t_out, r_bytes, r_length) != IO_NORMAL)
        abort();
    Tsstackfileversion = 7000;
    if (t_written && (r_length < 2 || static_cast<uint8_t *>(r_bytes)[0] != p_tag))
        Fail("a record does not start with its tag");
    return t_written;
}

// The scrollbar's geometry and value rule over whatever was read.
void Exercise(TsScrollbar *p_scrollbar)
{
    TsRectangle t_thumb = p_scrollbar->compute_thumb(p_scrollbar->getthumbpos());
    (void)t_thumb;
    p_scrollbar->compute_barsize();
    p_scrollbar->update(p_scrollbar->getthumbpos() + p_scrollbar->getlineinc(), TsM_scrollbar_line_inc);
    p_scrollbar->update(p_scrollbar->getendvalue(), TsM_scrollbar_end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    static bool s_names = false;
    if (!s_names)
    {
        TsU_initialize_names();
        s_names = true;
    }
    if (p_size < 1 || p_size > 65536)
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    uint32_t t_version = kVersions[p_data[0] & 7];
    uint32_t t_kind = (p_data[0] >> 3) & 3;
    uint8_t t_tag = kTags[t_kind];
    uint8_t *t_bytes = new uint8_t[p_size];
    memcpy(t_bytes, p_data + 1, p_size - 1);

    TsControl *t_control = Make(t_kind);
    if (Read(t_control, t_bytes, p_size - 1, t_version) == IO_NORMAL)
    {
        if (t_kind == 0)
            Exercise(static_cast<TsScrollbar *>(t_control));
        // The common record is written from 2700 on.
        if (t_version < 2700)
            t_version = 2700;
        void *t_first = nullptr, *t_second = nullptr, *t_third = nullptr;
        size_t t_first_length = 0, t_second_length = 0, t_third_length = 0;
        if (Write(t_control, t_tag, t_version, t_first, t_first_length))
        {
            TsControl *t_copy = Make(t_kind);
            if (Read(t_copy, static_cast<uint8_t *>(t_first) + 1, t_first_length - 1, t_version) != IO_NORMAL)
                Fail("what was written does not read back");
            if (!Write(t_copy, t_tag, t_version, t_second, t_second_length))
                Fail("what was read back cannot be written");
            TsControl *t_again = Make(t_kind);
            if (Read(t_again, static_cast<uint8_t *>(t_second) + 1, t_second_length - 1, t_version) != IO_NORMAL)
                Fail("what was written again does not read back");
            if (!Write(t_again, t_tag, t_version, t_third, t_third_length) || t_third_length != t_second_length)
                Fail("what was read back writes differently");
            t_again->destroy();
            t_copy->destroy();
        }
        TsMemoryDeallocate(t_first);
        TsMemoryDeallocate(t_second);
        TsMemoryDeallocate(t_third);
    }
    t_control->destroy();
    delete[] t_bytes;
    return 0;
}
