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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    fuzz_support::RoundTripRecord<TsButton>("button_records", p_data, p_size, kVersions, 8, "a button");
    return 0;
}
