// Fuzz target: the graphic control's record (common record, style fields,
// points, markers, dashes, label, property sets, and the extended block's
// miter limit, gradients and margins) over memory. The first byte picks the
// file version. A record that reads has its geometry worked (the rectangle
// from its points, a resize and back, hit tests, the effective points) and
// its gradients' ramp text printed and parsed again; it is written again
// and must read back, and what was read back writes as many bytes.
// Seeds: graphic records saved from stacks (tests/controls/graphic_record_test.cpp
// makes such records).

#include "fuzz_support.h"
#include "record_fuzz.h"

#include <cstdio>
#include <initializer_list>

#include "controls/graphic.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace
{

using fuzz_support::Fail;

const uint32_t kVersions[] = {1300, 1400, 2400, 2700, 5500, 7000, 7000, 8000};

// Geometry and ramp text over whatever was read: none of it may fail hard.
void Work(TsGraphic *p_graphic)
{
    TsRectangle t_rect = p_graphic->getrect();
    p_graphic->compute_minrect();
    for (int16_t t_y = -2; t_y < 6; t_y += 3)
        (void)p_graphic->maskrect({int16_t(t_rect.x + t_y), int16_t(t_rect.y + t_y), 1, 1});
    TsPoint *t_points = nullptr;
    uint32_t t_count = 0;
    if (p_graphic->getpolysides() <= 4096)
    {
        TsExecContext t_ctxt;
        uindex_t t_effective_count = 0;
        p_graphic->GetEffectivePoints(t_ctxt, t_effective_count, t_points);
        TsMemoryDeleteArray(t_points);
        (void)t_count;
    }
    p_graphic->setrect({t_rect.x, t_rect.y, uint16_t(t_rect.width / 3 + 1), uint16_t(t_rect.height / 3 + 1)});
    p_graphic->fliph();
    p_graphic->setrect(t_rect);
    for (TsGradientFill *t_gradient : {p_graphic->getgradient(), p_graphic->getstrokegradient()})
    {
        if (t_gradient == nullptr)
            continue;
        TsStringRef t_text = nullptr;
        if (!TsGradientFillRampUnparse(t_gradient->ramp, t_gradient->ramp_length, t_text))
            continue;
        TsGradientFillStop *t_ramp = nullptr;
        uint8_t t_length = 0;
        if (!TsGradientFillRampParse(t_ramp, t_length, t_text))
            Fail("printed ramp text does not parse");
        if (t_length != t_gradient->ramp_length)
            Fail("printed ramp text reads back another number of stops");
        TsMemoryDeleteArray(t_ramp);
        TsValueRelease(t_text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    fuzz_support::RoundTripRecord<TsGraphic>("graphic_records", p_data, p_size, kVersions, 18, "a graphic", Work);
    return 0;
}
