// Fuzz target: the image control's record (common record, stored data or
// file name, hot spot, angle, property sets, and the extension block) over
// memory. The first byte picks the file version. A record that reads has
// its data decoded when its size is small, is written again and must read
// back, and what was read back writes as many bytes (the keys of a
// property set may come in another order).
// Seeds: image records saved from stacks (tests/images/image_control_test.cpp
// makes such records).

#include "fuzz_support.h"
#include "record_fuzz.h"

#include <cstdio>

#include "images/image_control.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace
{

using fuzz_support::Fail;

const uint32_t kVersions[] = {1300, 1400, 2400, 2700, 5500, 7000, 7000, 8000};

IO_stat Read(TsImage *p_image, const void *p_bytes, size_t p_length, uint32_t p_version)
{
    return fuzz_support::ReadRecord(p_image, p_bytes, p_length, p_version);
}

// The record after its tag, and the tag of a record after it.
bool Write(TsImage *p_image, uint32_t p_version, void *&r_bytes, size_t &r_length)
{
    return fuzz_support::WriteRecord(p_image, p_version, 14, "an image", r_bytes, r_length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1 || p_size > 65536)
        return 0;
    fuzz_support::KeepInput("image_records", p_data, p_size);
    uint32_t t_version = kVersions[p_data[0] & 7];
    uint8_t *t_bytes = new uint8_t[p_size];
    memcpy(t_bytes, p_data + 1, p_size - 1);

    TsImage *t_image = new TsImage;
    if (Read(t_image, t_bytes, p_size - 1, t_version) == IO_NORMAL)
    {
        const TsImageCompressedBitmap *t_data = t_image->getcompressed();
        if (t_data != nullptr && uint64_t(t_data->width) * t_data->height <= (1u << 16))
        {
            TsImageBitmap *t_bitmap = nullptr;
            if (t_image->decodebitmap(t_bitmap))
                TsImageFreeBitmap(t_bitmap);
        }
        if (t_version < 2700)
            t_version = 2700;
        void *t_first = nullptr, *t_second = nullptr, *t_third = nullptr;
        size_t t_first_length = 0, t_second_length = 0, t_third_length = 0;
        if (Write(t_image, t_version, t_first, t_first_length))
        {
            TsImage *t_copy = new TsImage;
            if (Read(t_copy, static_cast<uint8_t *>(t_first) + 1, t_first_length - 1, t_version) != IO_NORMAL)
                Fail("what was written does not read back");
            if (!Write(t_copy, t_version, t_second, t_second_length))
                Fail("what was read back cannot be written");
            TsImage *t_again = new TsImage;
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
    t_image->destroy();
    delete[] t_bytes;
    return 0;
}
