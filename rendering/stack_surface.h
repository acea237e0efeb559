// The window surface of one redraw: what a stack draws into while its
// window is being redrawn. The platform layer implements it over its own
// surfaces; the tile cache's compositors and the stack's redraw use it
// without knowing which window system lies behind it.

#ifndef TS_RENDERING_STACK_SURFACE_H
#define TS_RENDERING_STACK_SURFACE_H

#include "graphics/graphics.h"
#include "graphics/graphics-pixels.h"

// The kinds of native drawing target LockTarget can be asked for; 3 is the
// one the native tile compositor asks for.
enum TsStackSurfaceTargetType : uint32_t
{
    kTsStackSurfaceTargetNone = 0,
    kTsStackSurfaceTargetNativeContext = 3,
};

class TsStackSurface
{
public:
    virtual ~TsStackSurface() {}

    // A graphics context and its raster over [p_area] (window pixels);
    // false when the area cannot be locked. Each lock is paired with
    // UnlockGraphics of the same area.
    virtual bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster) = 0;
    virtual void UnlockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster) = 0;
    // The window's premultiplied 32-bit pixels for [p_area]: [r_raster]
    // starts at [r_locked]'s corner, which is the part of the area the
    // surface covers. Paired with UnlockPixels.
    virtual bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) = 0;
    virtual void UnlockPixels(const TsGIntegerRectangle &p_area, TsGRaster &p_raster) = 0;
    // The window's native drawing context of kind [p_type]; false where
    // there is none.
    virtual bool LockTarget(TsStackSurfaceTargetType p_type, void *&r_target) = 0;
    virtual void UnlockTarget() = 0;
    // Draws [p_src_rect] of [p_image] scaled into [p_dst_rect] at [p_alpha]
    // (0 to 1) under [p_blend].
    virtual bool Composite(const TsGRectangle &p_dst_rect, TsGImageRef p_image, const TsGRectangle &p_src_rect,
                           float p_alpha, TsGBlendMode p_blend) = 0;
    virtual bool Lock() { return true; }
    virtual void Unlock() {}
};

#endif
