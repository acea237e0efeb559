// The backdrop of the desktop screen: a window over the first screen,
// behind every window of the engine, filled with the backdrop's colour or
// pattern; its clicks reach the current card of the default stack.

#include "platform/screen_dc.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "platform/platform-private.h"
#include "rendering/graphics_context.h"
#include "startup/interface_globals.h"
#include "system/system.h"

namespace
{
TsScreenDC *DesktopScreen()
{
    // Only the desktop screen makes the backdrop window: its handlers are
    // installed by it alone.
    return static_cast<TsScreenDC *>(Tsscreen);
}
}

void TsScreenDC::openbackdrop()
{
    m_backdrop_active = false;
    m_backdrop_pattern = nullptr;
    if (m_backdrop_window == nullptr && !TsPlatformCreateWindow(m_backdrop_window))
        m_backdrop_window = nullptr;
}

void TsScreenDC::closebackdrop()
{
    m_backdrop_active = false;
    m_backdrop_pattern = nullptr;
    if (m_backdrop_window == nullptr)
        return;
    if (TsPlatformIsBackdrop(m_backdrop_window))
        TsPlatformConfigureBackdrop(nullptr);
    TsPlatformHideWindow(m_backdrop_window);
    TsPlatformReleaseWindow(m_backdrop_window);
    m_backdrop_window = nullptr;
}

void TsScreenDC::enablebackdrop(bool p_hard)
{
    if (m_backdrop_active || m_backdrop_window == nullptr)
        return;
    TsRectangle t_viewport = {0, 0, 0, 0};
    if (!TsPlatformGetScreenViewport(0, t_viewport))
        return;
    m_backdrop_active = true;
    TsPlatformSetWindowContentRect(m_backdrop_window, t_viewport);
    // Made the backdrop before it shows, so that it never comes in front
    // of the stacks or takes the keyboard from them.
    TsPlatformConfigureBackdrop(m_backdrop_window);
    TsPlatformShowWindow(m_backdrop_window);
}

void TsScreenDC::backdropscreenchanged()
{
    TsRectangle t_viewport = {0, 0, 0, 0};
    if (m_backdrop_active && m_backdrop_window != nullptr && TsPlatformGetScreenViewport(0, t_viewport))
        TsPlatformSetWindowContentRect(m_backdrop_window, t_viewport);
}

void TsScreenDC::disablebackdrop(bool p_hard)
{
    if (!m_backdrop_active)
        return;
    m_backdrop_active = false;
    enactraisewindows();
}

void TsScreenDC::enactraisewindows()
{
    if (m_backdrop_active || m_backdrop_window == nullptr)
        return;
    // Windows of an X11 screen are at least one pixel: an empty backdrop
    // kept behind the stacks for raiseWindows cannot be shown, and the
    // stacks' windows keep their own order there. So with or without
    // raiseWindows an inactive backdrop is hidden.
    TsPlatformHideWindow(m_backdrop_window);
    TsPlatformConfigureBackdrop(nullptr);
}

void TsScreenDC::configurebackdrop(const TsColor &p_color, TsPattern *p_pattern, TsObject *p_image)
{
    m_backdrop_pattern = p_pattern;
    m_backdrop_color = p_color;
    TsUIDC::alloccolor(m_backdrop_color);
    if (m_backdrop_window == nullptr)
        return;
    TsPlatformInvalidateWindow(m_backdrop_window, nullptr);
    TsPlatformUpdateWindow(m_backdrop_window);
}

void TsScreenDC::redrawbackdrop(TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    TsRectangle t_box = TsRegionGetBoundingBox(p_region);
    if (t_box.width == 0 || t_box.height == 0)
        return;
    TsGIntegerRectangle t_area = {t_box.x, t_box.y, t_box.width, t_box.height};
    TsGContextRef t_gcontext = nullptr;
    TsGRaster t_raster;
    if (!TsPlatformSurfaceLockGraphics(p_surface, t_area, t_gcontext, t_raster))
        return;
    {
        TsGraphicsContext t_context(t_gcontext);
        if (t_context.getgcontextref() != nullptr)
        {
            t_context.setforeground(m_backdrop_color);
            if (m_backdrop_pattern != nullptr)
                t_context.setfillstyle(kTsContextFillStyleTiled, m_backdrop_pattern, 0, 0);
            else
                t_context.setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
            t_context.fillrect(t_box);
        }
    }
    TsPlatformSurfaceUnlockGraphics(p_surface, t_area, t_gcontext, t_raster);
}

void TsScreenDC::mouseinbackdrop(bool p_down, uint32_t p_button)
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return;
    t_card->message_with_args(p_down ? TsM_mouse_down_in_backdrop : TsM_mouse_up_in_backdrop, int32_t(p_button + 1));
}

void TsScreenDCRedrawBackdrop(TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    if (Tsscreen != nullptr && !Tsnoui)
        DesktopScreen()->redrawbackdrop(p_surface, p_region);
}

void TsScreenDCMouseInBackdrop(bool p_down, uint32_t p_button)
{
    if (Tsscreen != nullptr && !Tsnoui)
        DesktopScreen()->mouseinbackdrop(p_down, p_button);
}

void TsScreenDC::cursorunlocked()
{
    TsPlatformMouseCursorUnlocked();
}
