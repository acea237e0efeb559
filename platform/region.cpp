// The engine's regions of 16-bit rectangles over the graphics library's
// regions: a TsRegionRef is the library region itself, and every operation
// converts between the engine's rectangles and the library's.

#include "platform/platform.h"

namespace
{
// x and y sign-extend, width and height zero-extend.
TsGIntegerRectangle ToInteger(const TsRectangle &p_rectangle)
{
    // An x of -5 stays -5, while a width of 65535 stays 65535 instead of turning into -1.
    return TsGIntegerRectangle{int32_t(p_rectangle.x), int32_t(p_rectangle.y), uint32_t(p_rectangle.width),
                               uint32_t(p_rectangle.height)};
}

// Each field truncates to 16 bits.
TsRectangle FromInteger(const TsGIntegerRectangle &p_rectangle)
{
    // The casts keep the low 16 bits and do not clamp: an x of 40000 comes back as -25536, a width
    // of 65536 as 0.
    return TsRectangle{int16_t(p_rectangle.x), int16_t(p_rectangle.y), uint16_t(p_rectangle.width),
                       uint16_t(p_rectangle.height)};
}

// Carries the caller's callback and its context together through the library's single context
// pointer.
struct ForEachContext
{
    TsRegionForEachRectCallback callback;
    void *context;
};

// The callback's result goes back to the library's iteration unchanged.
bool ForEachThunk(void *p_context, const TsGIntegerRectangle &p_rectangle)
{
    ForEachContext *t_context = static_cast<ForEachContext *>(p_context);
    return t_context->callback(t_context->context, FromInteger(p_rectangle));
}
}

bool TsRegionCreate(TsRegionRef &r_region)
{
    return TsGRegionCreate(r_region);
}

void TsRegionDestroy(TsRegionRef p_region)
{
    TsGRegionDestroy(p_region);
}

TsRectangle TsRegionGetBoundingBox(TsRegionRef p_region)
{
    return FromInteger(TsGRegionGetBounds(p_region));
}

bool TsRegionIsEmpty(TsRegionRef p_region)
{
    return TsGRegionIsEmpty(p_region);
}

bool TsRegionSetEmpty(TsRegionRef p_region)
{
    return TsGRegionSetEmpty(p_region);
}

bool TsRegionSetRect(TsRegionRef p_region, const TsRectangle &p_rectangle)
{
    return TsGRegionSetRect(p_region, ToInteger(p_rectangle));
}

bool TsRegionIncludeRect(TsRegionRef p_region, const TsRectangle &p_rectangle)
{
    return TsGRegionAddRect(p_region, ToInteger(p_rectangle));
}

bool TsRegionAddRegion(TsRegionRef p_region, TsRegionRef p_other)
{
    return TsGRegionAddRegion(p_region, p_other);
}

// The union is built in a copy of the first region, so the destination may be either source, and
// it is not written unless the copy and the addition both succeed.
bool TsRegionUnion(TsRegionRef p_destination, TsRegionRef p_first, TsRegionRef p_second)
{
    TsGRegionRef t_copy = nullptr;
    if (!TsGRegionCopy(p_first, t_copy))
        return false;
    bool t_success = TsGRegionAddRegion(t_copy, p_second) && TsGRegionSetRegion(p_destination, t_copy);
    // Reached on success and failure alike, since the copy belongs to this function.
    TsGRegionDestroy(t_copy);
    return t_success;
}

// No rectangle is converted here, so coordinates are cut to 16 bits only when the result is read
// back as rectangles.
bool TsRegionTransform(TsRegionRef p_region, const TsGAffineTransform &p_transform, TsRegionRef &r_region)
{
    return TsGRegionCopyWithTransform(p_region, p_transform, r_region);
}

bool TsRegionForEachRect(TsRegionRef p_region, TsRegionForEachRectCallback p_callback, void *p_context)
{
    // This lives on the stack, so the thunk may use it only until the iteration returns.
    ForEachContext t_context = {p_callback, p_context};
    return TsGRegionIterate(p_region, ForEachThunk, &t_context);
}
