// The platform half of a stack's window: the window made and configured
// from the stack's mode, decorations and flags, the table through which
// stacks reach their windows (objects/stack_window.h), the record of which
// stack each window belongs to, and the redraw of a stack window, which
// the stack draws itself.

#include "platform/screen_dc.h"

#include "images/image_bitmap.h"
#include "images/image_control.h"
#include "images/scale.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "objects/stack_window.h"
#include "platform/desktop_stack_surface.h"
#include "platform/platform-private.h"
#include "rendering/hooks.h"
#include "script/exec_context.h"
#include "startup/interface_globals.h"

namespace
{
// Which stack each window of a stack belongs to, by a handle that empties
// when the stack goes. Main thread only.
struct WindowOwner
{
    TsPlatformWindowRef window;
    TsObjectHandle *stack; // one reference
};
WindowOwner *s_owners = nullptr;
uindex_t s_owner_count = 0;

void ForgetOwner(TsPlatformWindowRef p_window)
{
    for (uindex_t i = 0; i < s_owner_count; i++)
        if (s_owners[i].window == p_window)
        {
            s_owners[i].stack->Release();
            s_owners[i] = s_owners[--s_owner_count];
            return;
        }
}

[[nodiscard]] bool NoteOwner(TsPlatformWindowRef p_window, TsStack *p_stack)
{
    TsObjectHandle *t_handle = p_stack->gethandle();
    if (t_handle == nullptr)
        return false;
    uindex_t t_count = s_owner_count;
    if (!TsMemoryResizeArray(t_count + 1, s_owners, t_count))
    {
        t_handle->Release();
        return false;
    }
    s_owners[s_owner_count++] = WindowOwner{p_window, t_handle};
    return true;
}

// A window is never larger than kTsStackWindowMaximumSize either way.
TsRectangle ClampContent(const TsRectangle &p_rect)
{
    TsRectangle t_rect = p_rect;
    if (t_rect.width > kTsStackWindowMaximumSize)
        t_rect.width = kTsStackWindowMaximumSize;
    if (t_rect.height > kTsStackWindowMaximumSize)
        t_rect.height = kTsStackWindowMaximumSize;
    return t_rect;
}

TsScreenDC *Screen()
{
    return static_cast<TsScreenDC *>(Tsscreen);
}

// The window style for the stack's mode; a stack with its own decorations
// that include "system" is a utility window. A drawer opens as a plain
// document window.
TsPlatformWindowStyle StyleForStack(TsStack *p_stack)
{
    bool t_own = (p_stack->getflags() & kTsStackFlagDecorations) != 0;
    if (t_own && (p_stack->getdecorations() & kTsStackDecorationUtility) != 0)
        return kTsPlatformWindowStyleUtility;
    switch (p_stack->getmode())
    {
    case kTsStackModePalette:
        return kTsPlatformWindowStylePalette;
    case kTsStackModeModal:
    case kTsStackModeSheet:
        return kTsPlatformWindowStyleDialog;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return kTsPlatformWindowStylePopUp;
    case 14:
        return kTsPlatformWindowStyleToolTip;
    default:
        return kTsPlatformWindowStyleDocument;
    }
}

// The shape of [p_stack]'s window from the alpha of its windowShape image
// at the stack's content scale, as a new mask; null when the stack has no
// shape image, no image has that id, the image has no transparency (the
// window stays rectangular) or memory runs out.
TsPlatformWindowMaskRef MakeWindowShape(TsStack *p_stack)
{
    uint32_t t_id = p_stack->getwindowshapeid();
    if (t_id == 0 || Tspatternresolveimagehook == nullptr)
        return nullptr;
    TsObject *t_object = Tspatternresolveimagehook(p_stack, t_id);
    if (t_object == nullptr)
        return nullptr;
    TsImage *t_image = static_cast<TsImage *>(t_object);
    t_image->openimage();
    TsImageBitmap *t_bitmap = nullptr;
    bool t_made = t_image->copybitmap(t_bitmap);
    t_image->closeimage();
    if (!t_made)
        return nullptr;
    float t_scale = p_stack->getscalefactor();
    if (t_scale > 0.0f && t_scale != 1.0f)
    {
        double t_width = double(t_bitmap->width) * t_scale, t_height = double(t_bitmap->height) * t_scale;
        TsImageBitmap *t_scaled = nullptr;
        if (t_width < 1.0 || t_height < 1.0 || t_width > kTsStackWindowMaximumSize || t_height > kTsStackWindowMaximumSize ||
            !TsImageScaleBitmap(t_bitmap, uint32_t(t_width), uint32_t(t_height), kTsImageScaleQualityNearestToo, t_scaled))
        {
            TsImageFreeBitmap(t_bitmap);
            return nullptr;
        }
        TsImageFreeBitmap(t_bitmap);
        t_bitmap = t_scaled;
    }
    TsImageBitmapCheckTransparency(t_bitmap);
    TsPlatformWindowMaskRef t_mask = nullptr;
    if (TsImageBitmapHasTransparency(t_bitmap))
    {
        // Rows of the alpha plane are a multiple of four bytes long.
        uint32_t t_stride = (t_bitmap->width + 3) & ~3u;
        void *t_alpha = nullptr;
        if (TsMemoryAllocate(size_t(t_stride) * t_bitmap->height, t_alpha))
        {
            surface_extract_alpha(t_bitmap->pixels, t_bitmap->stride, t_alpha, t_stride, t_bitmap->width, t_bitmap->height);
            if (!TsPlatformWindowMaskCreateWithAlphaAndRelease(t_bitmap->width, t_bitmap->height, t_stride, t_alpha, t_mask))
                t_mask = nullptr;
        }
    }
    TsImageFreeBitmap(t_bitmap);
    return t_mask;
}

bool HasWindowShape(TsPlatformWindow *p_window)
{
    return p_window != nullptr && p_window->GetMask() != nullptr;
}

// The window takes the shape of its stack's image again, and is drawn
// again whole; false when no shape could be made (the window keeps its
// own).
bool ReloadWindowShape(TsStack *p_stack, TsPlatformWindow *p_window)
{
    TsPlatformWindowMaskRef t_mask = MakeWindowShape(p_stack);
    if (t_mask == nullptr)
        return false;
    TsPlatformSetWindowProperty(p_window, kTsPlatformWindowPropertyMask, kTsPlatformPropertyTypeWindowMask, &t_mask);
    TsPlatformWindowMaskRelease(t_mask);
    TsPlatformInvalidateWindow(p_window, nullptr);
    TsPlatformUpdateWindow(p_window);
    return true;
}

bool Realize(TsStack *p_stack, const TsRectangle &p_rect, TsPlatformWindow *&r_window)
{
    TsPlatformWindowStyle t_style = StyleForStack(p_stack);
    uint32_t t_flags = p_stack->getflags();
    uint16_t t_decorations = p_stack->getdecorations();
    bool t_own = (t_flags & kTsStackFlagDecorations) != 0;
    bool t_resizable_flag = (t_flags & kTsStackFlagResizable) != 0;

    bool t_title, t_close, t_minimise, t_zoom, t_resizable;
    if (t_own)
    {
        t_title = (t_decorations & kTsStackDecorationTitle) != 0;
        t_close = (t_decorations & kTsStackDecorationClose) != 0;
        t_minimise = (t_decorations & kTsStackDecorationMinimize) != 0;
        t_zoom = (t_decorations & kTsStackDecorationMaximize) != 0;
        t_resizable = t_resizable_flag && (t_decorations & 0x1f) != 0;
    }
    else if (t_style == kTsPlatformWindowStyleDocument)
    {
        t_title = t_close = t_minimise = t_zoom = true;
        t_resizable = t_resizable_flag;
    }
    else if (t_style == kTsPlatformWindowStylePalette || t_style == kTsPlatformWindowStyleUtility)
    {
        t_title = t_close = t_minimise = true;
        t_zoom = false;
        t_resizable = t_resizable_flag;
    }
    else
    {
        t_title = t_style == kTsPlatformWindowStyleDialog;
        t_close = t_minimise = t_zoom = false;
        t_resizable = t_resizable_flag;
    }

    TsPlatformWindowRef t_window = nullptr;
    if (!TsPlatformCreateWindow(t_window))
        return false;
    if (!NoteOwner(t_window, p_stack))
    {
        TsPlatformReleaseWindow(t_window);
        return false;
    }
    TsPlatformSetWindowContentRect(t_window, ClampContent(p_rect));
    TsPlatformWindowMaskRef t_mask = MakeWindowShape(p_stack);
    if (t_mask != nullptr)
    {
        TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyMask, kTsPlatformPropertyTypeWindowMask, &t_mask);
        TsPlatformWindowMaskRelease(t_mask);
    }
    TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_style);
    // A shaped window has no title bar, buttons or resize control; pop-ups
    // and tooltips have no frame.
    bool t_plain = t_mask == nullptr;
    bool t_framed = t_plain && t_style != kTsPlatformWindowStylePopUp && t_style != kTsPlatformWindowStyleToolTip;
    bool t_widgets = t_style == kTsPlatformWindowStyleDocument || t_style == kTsPlatformWindowStylePalette ||
                     t_style == kTsPlatformWindowStyleUtility;
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasTitleWidget, t_title && t_framed);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasCloseWidget, t_close && t_framed && t_widgets);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasCollapseWidget,
                                    t_minimise && t_framed && t_style == kTsPlatformWindowStyleDocument);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasZoomWidget, t_zoom && t_framed && t_widgets);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasSizeWidget,
                                    t_resizable && t_framed && (t_widgets || t_style == kTsPlatformWindowStyleDialog));
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasShadow,
                                    !t_own || (t_decorations & kTsStackDecorationNoShadow) == 0);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyUseLiveResizing,
                                    t_own && (t_decorations & kTsStackDecorationLiveResizing) != 0);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHideOnSuspend,
                                    Tshidepalettes && t_style == kTsPlatformWindowStylePalette);
    // The browse cursor until the stack's tools choose another.
    if (Tscursors[8] != nullptr)
        TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyCursor, kTsPlatformPropertyTypeCursor,
                                    &Tscursors[8]);
    r_window = t_window;
    return true;
}

void Destroy(TsPlatformWindow *p_window)
{
    ForgetOwner(p_window);
    TsPlatformWindowRef t_window = p_window;
    Screen()->closewindow(t_window);
    Screen()->destroywindow(t_window);
}

void Show(TsPlatformWindow *p_window, TsPlatformWindow *p_parent)
{
    Screen()->openwindow(p_window, p_parent);
}

void Hide(TsPlatformWindow *p_window)
{
    Screen()->closewindow(p_window);
}

void Raise(TsPlatformWindow *p_window)
{
    Screen()->raisewindow(p_window);
}

void Focus(TsPlatformWindow *p_window)
{
    if (TsPlatformIsWindowVisible(p_window) && !p_window->IsFocused())
        TsPlatformFocusWindow(p_window);
}

void Iconify(TsPlatformWindow *p_window)
{
    Screen()->iconifywindow(p_window);
}

void Uniconify(TsPlatformWindow *p_window)
{
    Screen()->uniconifywindow(p_window);
}

bool IsVisible(TsPlatformWindow *p_window)
{
    return TsPlatformIsWindowVisible(p_window);
}

void SetTitle(TsPlatformWindow *p_window, TsStringRef p_title)
{
    Screen()->setname(p_window, p_title);
}

void SetContentRect(TsPlatformWindow *p_window, const TsRectangle &p_rect)
{
    TsPlatformSetWindowContentRect(p_window, ClampContent(p_rect));
}

void GetContentRect(TsPlatformWindow *p_window, TsRectangle &r_rect)
{
    TsPlatformGetWindowContentRect(p_window, r_rect);
}

void GetFrameRect(TsPlatformWindow *p_window, TsRectangle &r_rect)
{
    TsPlatformGetWindowFrameRect(p_window, r_rect);
}

uint32_t GetId(TsPlatformWindow *p_window)
{
    return Screen()->dtouint4(p_window);
}

// The whole content is drawn again now (a hidden window draws when it is
// shown).
void Invalidate(TsPlatformWindow *p_window, TsGRegionRef p_region)
{
    TsPlatformInvalidateWindow(p_window, p_region);
    TsPlatformUpdateWindow(p_window);
}

void SetOpacity(TsPlatformWindow *p_window, float p_opacity)
{
    TsPlatformSetWindowFloatProperty(p_window, kTsPlatformWindowPropertyOpacity, p_opacity);
}

void SetModifiedMark(TsPlatformWindow *p_window, bool p_mark)
{
    TsPlatformSetWindowBoolProperty(p_window, kTsPlatformWindowPropertyHasModifiedMark, p_mark);
}

void SetIgnoreMouseEvents(TsPlatformWindow *p_window, bool p_ignore)
{
    TsPlatformSetWindowBoolProperty(p_window, kTsPlatformWindowPropertyIgnoreMouseEvents, p_ignore);
}

void SetHideOnSuspend(TsPlatformWindow *p_window, bool p_hide)
{
    TsPlatformSetWindowBoolProperty(p_window, kTsPlatformWindowPropertyHideOnSuspend, p_hide);
}

void BoundRect(TsRectangle &x_rect, bool p_title, uint32_t p_mode)
{
    Screen()->boundrect(x_rect, p_title, p_mode);
}

bool GetFullscreenRect(const TsRectangle &p_rect, TsRectangle &r_rect)
{
    return Screen()->fullscreenrect(p_rect, r_rect);
}

void ModalWait(double p_seconds)
{
    TsScreenDCModalTurn(p_seconds);
}

bool GetWorkArea(const TsRectangle &p_rect, TsRectangle &r_rect)
{
    const TsDisplay *t_display = Screen()->getnearestdisplay(p_rect);
    if (t_display == nullptr)
        return false;
    r_rect = t_display->workarea;
    return true;
}
}

TsStack *TsScreenDCFindStack(TsPlatformWindowRef p_window)
{
    for (uindex_t i = 0; i < s_owner_count; i++)
        if (s_owners[i].window == p_window)
            return TsStackFromObject(s_owners[i].stack->Get());
    return nullptr;
}

bool TsScreenDCHasStackWindows()
{
    for (uindex_t i = 0; i < s_owner_count; i++)
    {
        TsStack *t_stack = TsStackFromObject(s_owners[i].stack->Get());
        if (t_stack == nullptr || t_stack->getopencount() == 0)
            continue;
        TsPlatformWindow *t_window = s_owners[i].window;
        if (t_window->IsVisible() || t_window->IsIconified())
            return true;
    }
    return false;
}

void TsScreenDCInstallStackWindows(bool p_install)
{
    if (!p_install)
    {
        Tsstackwindowhooks = TsStackWindowHooks{};
        // Stacks still holding windows keep them until they go; only the
        // records of stacks already gone are dropped.
        for (uindex_t i = s_owner_count; i > 0; i--)
            if (!s_owners[i - 1].stack->Exists())
                ForgetOwner(s_owners[i - 1].window);
        if (s_owner_count == 0)
        {
            TsMemoryDeleteArray(s_owners);
            s_owners = nullptr;
        }
        return;
    }
    Tsstackwindowhooks = TsStackWindowHooks{Realize,     Destroy,         Show,
                                            Hide,        Raise,           Iconify,
                                            Uniconify,   IsVisible,       SetTitle,
                                            SetContentRect, GetContentRect, GetFrameRect,
                                            GetId,       Invalidate,      SetOpacity,
                                            SetModifiedMark, SetIgnoreMouseEvents, SetHideOnSuspend, BoundRect,
                                            GetFullscreenRect, ModalWait, HasWindowShape, ReloadWindowShape,
                                            GetWorkArea,
                                            Focus};
}

void TsScreenDCRedrawStackWindow(TsStack *p_stack, TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    TsRectangle t_box = TsRegionGetBoundingBox(p_region);
    if (t_box.width == 0 || t_box.height == 0)
        return;
    if (TsScreenDCRedrawStackEffect(p_stack, p_surface, p_region))
        return;
    // The stack draws its current card, from its tile cache when it has one.
    TsDesktopStackSurface t_surface(p_surface);
    p_stack->view_surface_redrawwindow(&t_surface, p_region);
}
