// Fuzz target: the button's record (common record, icons, label, margins,
// menu name and text, family and menu fields, accelerator, property sets,
// card data records and the extended block) over memory. The first byte
// picks the file version. A record that reads is written again and must
// read back, and what was read back writes as many bytes (the keys of a
// property set may come in another order).
// Seeds: button records saved from stacks (tests/controls/button_record_test.cpp
// makes such records).

#include "fuzz_support.h"
#include "record_fuzz.h"

#include <cstdio>

#include "controls/button.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace
{

using fuzz_support::Fail;

const uint32_t kVersions[] = {1300, 2000, 2300, 2400, 5500, 6999, 7000, 8000};

IO_stat Read(TsButton *p_button, const void *p_bytes, size_t p_length, uint32_t p_version)
{
    return fuzz_support::ReadRecord(p_button, p_bytes, p_length, p_version);
}

// The record with its tag, and the tag of a record after it.
bool Write(TsButton *p_button, uint32_t p_version, void *&r_bytes, size_t &r_length)
{
    return fuzz_support::WriteRecord(p_button, p_version, 8, "a button", r_bytes, r_length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1 || p_size > 65536)
        return 0;
    fuzz_support::KeepInput("button_records", p_data, p_size);
    uint32_t t_version = kVersions[p_data[0] & 7];
    uint8_t *t_bytes = new uint8_t[p_size];
    memcpy(t_bytes, p_data + 1, p_size - 1);

    TsButton *t_button = new TsButton;
    if (Read(t_button, t_bytes, p_size - 1, t_version) == IO_NORMAL)
    {
        // Records are written in the forms of 2700 and later.
        if (t_version < 2700)
            t_version = 2700;
        void *t_first = nullptr, *t_second = nullptr, *t_third = nullptr;
        size_t t_first_length = 0, t_second_length = 0, t_third_length = 0;
        if (Write(t_button, t_version, t_first, t_first_length))
        {
            TsButton *t_copy = new TsButton;
            if (Read(t_copy, static_cast<uint8_t *>(t_first) + 1, t_first_length - 1, t_version) != IO_NORMAL)
                Fail("what was written does not read back");
            if (!Write(t_copy, t_version, t_second, t_second_length))
                Fail("what was read back cannot be written");
            TsButton *t_again = new TsButton;
            if (Read(t_again, static_cast<uint8_t *>(t_second) + 1, t_second_length - 1, t_version) != IO_NORMAL)
                Fail("what was written again does not read back");
            if (!Write(t_again, t_version, t_third, t_third_length) || t_third_length != t_second_length)
                Fail("what was read back writes differently");
            t_again->destroy();
            t_copy->destroy();
        }
        TsMemoryDeallocate(t_first);
        TsMemoryDeallocate(t_second);
        TsMemoryDeallocate(t_third);
    }
    t_button->destroy();
    delete[] t_bytes;
    return 0;
}
