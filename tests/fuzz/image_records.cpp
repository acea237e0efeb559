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

// A record's stored data is decoded when its size is small.
void Decode(TsImage *p_image)
{
    const TsImageCompressedBitmap *t_data = p_image->getcompressed();
    if (t_data != nullptr && uint64_t(t_data->width) * t_data->height <= (1u << 16))
    {
        TsImageBitmap *t_bitmap = nullptr;
        if (p_image->decodebitmap(t_bitmap))
            TsImageFreeBitmap(t_bitmap);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    fuzz_support::RoundTripRecord<TsImage>("image_records", p_data, p_size, kVersions, 14, "an image", Decode);
    return 0;
}
