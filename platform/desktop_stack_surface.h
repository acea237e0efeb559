// The stack surface of one window redraw over the platform's surface: what
// a stack draws into (graphics contexts and raw pixels of the back buffer)
// while the platform redraws its window.

#ifndef TS_PLATFORM_DESKTOP_STACK_SURFACE_H
#define TS_PLATFORM_DESKTOP_STACK_SURFACE_H

#include "platform/platform.h"
#include "rendering/stack_surface.h"

class TsDesktopStackSurface : public TsStackSurface
{
public:
    explicit TsDesktopStackSurface(TsPlatformSurfaceRef p_surface) : m_surface(p_surface) {}

    bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster) override
    {
        return TsPlatformSurfaceLockGraphics(m_surface, p_area, r_context, r_raster);
    }
    void UnlockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster) override
    {
        TsPlatformSurfaceUnlockGraphics(m_surface, p_area, p_context, p_raster);
    }
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        return TsPlatformSurfaceLockPixels(m_surface, p_area, r_raster, r_locked);
    }
    void UnlockPixels(const TsGIntegerRectangle &p_area, TsGRaster &p_raster) override
    {
        TsPlatformSurfaceUnlockPixels(m_surface, p_area, p_raster);
    }
    // No native drawing context crosses the platform seam.
    bool LockTarget(TsStackSurfaceTargetType, void *&) override { return false; }
    void UnlockTarget() override {}
    // Images are drawn through the graphics contexts LockGraphics gives.
    bool Composite(const TsGRectangle &, TsGImageRef, const TsGRectangle &, float, TsGBlendMode) override
    {
        return false;
    }

private:
    TsPlatformSurfaceRef m_surface;
};

#endif
