// The blend-mode table: how each of the 54 blend modes is applied (a Cairo
// operator where Cairo gives the mode's result bounded by the shape, else an
// ink combiner mixed by coverage), the legacy mode to pixel operation table
// and the ink to blend mode table.
#include "pixel-combiners.h"

#include "foundation/foundation.h"

#include <cairo.h>

#include <utility>

using namespace ts_pixels;

namespace
{

// The pixel operation a legacy transfer mode carries, by blend mode.
constexpr int32_t kBlendModeOperations[kTsGBlendModeCount] = {
    24, 27, 27, 29, 31, 33, 28, 30, 32, 34, 35, 27, 36, 37, 38, 39, 40, 41,
    42, 43, 45, 44, 46, 47, 27, 27, 27, 27,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 25, 26,
};

// The blend mode of each ink.
constexpr int32_t kInkBlendModes[50] = {
    28, 29, 30, 2, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    2, 2, 44, 45, 46, 47, 48, 49, 50, 51, 0, 52, 53, 2,
    6, 3, 7, 4, 8, 5, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23,
};

struct Entry
{
    bool present;
    TsGTransferMode mode;
};

// Lives from TsGBlendModesInitialize to TsGBlendModesFinalize; read-only in
// between, so lookups take no lock.
Entry *s_blend_modes = nullptr;

void set_cairo(Entry *p_table, int32_t p_mode, cairo_operator_t p_operator)
{
    p_table[p_mode].present = true;
    p_table[p_mode].mode = {kTsGTransferKindCairoOperator, (int32_t)p_operator, kBlendModeOperations[p_mode]};
}

void set_combiner(Entry *p_table, int32_t p_mode)
{
    p_table[p_mode].present = true;
    p_table[p_mode].mode = {kTsGTransferKindCombiner, (int32_t)CAIRO_OPERATOR_OVER, TsGBlendModeGetPixelOperation((TsGBlendMode)p_mode)};
}

} // namespace

bool TsGBlendModesInitialize(void)
{
    if (s_blend_modes != nullptr)
        return true;
    Entry *t_table;
    if (!TsMemoryNewArray(kTsGBlendModeCount, t_table))
        return false;
    set_cairo(t_table, kTsGBlendModeClear, CAIRO_OPERATOR_CLEAR);
    set_cairo(t_table, kTsGBlendModeCopy, CAIRO_OPERATOR_OVER);
    set_cairo(t_table, kTsGBlendModeSourceOver, CAIRO_OPERATOR_OVER);
    // Cairo's IN, OUT, DEST_IN and DEST_ATOP clear the destination outside
    // the shape; these modes must leave it alone there, so they combine.
    set_combiner(t_table, kTsGBlendModeSourceIn);
    set_combiner(t_table, kTsGBlendModeSourceOut);
    set_cairo(t_table, kTsGBlendModeSourceAtop, CAIRO_OPERATOR_ATOP);
    set_cairo(t_table, kTsGBlendModeDestinationOver, CAIRO_OPERATOR_DEST_OVER);
    set_combiner(t_table, kTsGBlendModeDestinationIn);
    set_cairo(t_table, kTsGBlendModeDestinationOut, CAIRO_OPERATOR_DEST_OUT);
    set_combiner(t_table, kTsGBlendModeDestinationAtop);
    set_cairo(t_table, kTsGBlendModeXor, CAIRO_OPERATOR_XOR);
    set_cairo(t_table, kTsGBlendModePlusLighter, CAIRO_OPERATOR_ADD);
    set_cairo(t_table, kTsGBlendModeScreen, CAIRO_OPERATOR_SCREEN);
    set_cairo(t_table, kTsGBlendModeOverlay, CAIRO_OPERATOR_OVERLAY);
    set_cairo(t_table, kTsGBlendModeDarken, CAIRO_OPERATOR_DARKEN);
    set_cairo(t_table, kTsGBlendModeLighten, CAIRO_OPERATOR_LIGHTEN);
    set_cairo(t_table, kTsGBlendModeColorDodge, CAIRO_OPERATOR_COLOR_DODGE);
    set_cairo(t_table, kTsGBlendModeColorBurn, CAIRO_OPERATOR_COLOR_BURN);
    set_cairo(t_table, kTsGBlendModeHardLight, CAIRO_OPERATOR_HARD_LIGHT);
    set_cairo(t_table, kTsGBlendModeSoftLight, CAIRO_OPERATOR_SOFT_LIGHT);
    set_cairo(t_table, kTsGBlendModeDifference, CAIRO_OPERATOR_DIFFERENCE);
    set_cairo(t_table, kTsGBlendModeExclusion, CAIRO_OPERATOR_EXCLUSION);
    for (int32_t t_mode = kTsGBlendModeLegacyClear; t_mode <= kTsGBlendModeLegacyBlendDst; t_mode++)
        set_combiner(t_table, t_mode);
    // Multiply is the engine's own arithmetic, not Cairo's rounding.
    set_combiner(t_table, kTsGBlendModeMultiply);
    s_blend_modes = t_table;
    return true;
}

void TsGBlendModesFinalize(void)
{
    if (s_blend_modes == nullptr)
        return;
    TsMemoryDeleteArray(s_blend_modes);
    s_blend_modes = nullptr;
}

bool TsGBlendModeToTransferMode(TsGBlendMode p_mode, TsGTransferMode &r_mode)
{
    if (s_blend_modes == nullptr || p_mode < 0 || (int32_t)p_mode >= (int32_t)kTsGBlendModeCount)
        return false;
    if (!s_blend_modes[p_mode].present)
        return false;
    r_mode = s_blend_modes[p_mode].mode;
    return true;
}

int32_t TsGBlendModeGetPixelOperation(TsGBlendMode p_mode)
{
    if ((uint32_t)p_mode >= (uint32_t)kTsGBlendModeCount)
        return kTsGPixelOperationBlendSrcOver;
    return kBlendModeOperations[p_mode];
}

TsGBlendMode TsGBlendModeFromInk(uint32_t p_ink)
{
    if (p_ink >= 50)
        return kTsGBlendModeSourceOver;
    return (TsGBlendMode)kInkBlendModes[p_ink];
}

namespace
{

// One operation's coverage-mixed composite, its combiner inlined in the loop.
template <int OP>
void composite_rows(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, int32_t p_src_stride, const uint8_t *p_mask, int32_t p_mask_stride, uint32_t p_width, uint32_t p_height)
{
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = (uint32_t *)((uint8_t *)x_dst + (intptr_t)y * p_dst_stride);
        const uint32_t *t_src = (const uint32_t *)((const uint8_t *)p_src + (intptr_t)y * p_src_stride);
        const uint8_t *t_mask = p_mask != nullptr ? p_mask + (intptr_t)y * p_mask_stride : nullptr;
        for (uint32_t x = 0; x < p_width; x++)
        {
            uint32_t t_coverage = t_mask != nullptr ? t_mask[x] : 255;
            if (t_coverage == 0)
                continue;
            uint32_t t_result = pixel_combine<OP>(t_dst[x], t_src[x]);
            t_dst[x] = t_coverage == 255 ? t_result : mix(t_result, t_dst[x], t_coverage);
        }
    }
}

typedef void (*CompositeRows)(uint32_t *, int32_t, const uint32_t *, int32_t, const uint8_t *, int32_t, uint32_t, uint32_t);

template <int... OPS>
struct CompositeTable
{
    static constexpr CompositeRows entries[] = {&composite_rows<OPS>...};
};

template <int... OPS>
CompositeTable<OPS...> composite_table_of(std::integer_sequence<int, OPS...>);

using Composites = decltype(composite_table_of(std::make_integer_sequence<int, kTsGPixelOperationCount>()));

} // namespace

void TsGTransferModeComposite(int32_t p_operation, uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, int32_t p_src_stride, const uint8_t *p_mask, int32_t p_mask_stride, uint32_t p_width, uint32_t p_height)
{
    if (p_operation < 0 || p_operation >= kTsGPixelOperationCount)
        p_operation = kTsGPixelOperationBlendSrcOver;
    Composites::entries[p_operation](x_dst, p_dst_stride, p_src, p_src_stride, p_mask, p_mask_stride, p_width, p_height);
}
