// The per-pixel combiner tables of the 48 ink operations, with and without
// destination alpha. The arithmetic lives in pixel-combiners.h so that the
// row compositors expand it inline.
#include "pixel-combiners.h"

#include <utility>

using namespace ts_pixels;

namespace
{

template <int OP>
uint32_t combiner_da(uint32_t p_dst, uint32_t p_src)
{
    return pixel_combine<OP>(p_dst, p_src);
}

template <int OP>
uint32_t combiner_nda(uint32_t p_dst, uint32_t p_src)
{
    return pixel_combine_nda<OP>(p_dst, p_src);
}

// Entry k is operation k's combiner; entry 3 (srcCopy) is blendSrcOver's,
// which pixel_combine<3> already is.
template <int... OPS>
struct CombinerTables
{
    static constexpr TsGPixelCombiner da[] = {&combiner_da<OPS>...};
    static constexpr TsGPixelCombiner nda[] = {&combiner_nda<OPS>...};
};

template <int... OPS>
CombinerTables<OPS...> tables_of(std::integer_sequence<int, OPS...>);

using Tables = decltype(tables_of(std::make_integer_sequence<int, kTsGPixelOperationCount>()));

} // namespace

TsGPixelCombiner TsGPixelCombinerGet(int32_t p_operation)
{
    if (p_operation < 0 || p_operation >= kTsGPixelOperationCount)
        return nullptr;
    return Tables::da[p_operation];
}

TsGPixelCombiner TsGPixelCombinerGetNoDestinationAlpha(int32_t p_operation)
{
    if (p_operation < 0 || p_operation >= kTsGPixelOperationCount)
        return nullptr;
    return Tables::nda[p_operation];
}

uint32_t TsGPixelCombine(int32_t p_operation, uint32_t p_dst, uint32_t p_src)
{
    TsGPixelCombiner t_combiner = TsGPixelCombinerGet(p_operation);
    if (t_combiner == nullptr)
        t_combiner = Tables::da[kTsGPixelOperationBlendSrcOver];
    return t_combiner(p_dst, p_src);
}

uint32_t TsGPixelCombineNoDestinationAlpha(int32_t p_operation, uint32_t p_dst, uint32_t p_src)
{
    TsGPixelCombiner t_combiner = TsGPixelCombinerGetNoDestinationAlpha(p_operation);
    if (t_combiner == nullptr)
        t_combiner = Tables::nda[kTsGPixelOperationBlendSrcOver];
    return t_combiner(p_dst, p_src);
}
