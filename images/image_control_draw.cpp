// How an image control maps its rep onto its rectangle (resize, rotation,
// flips), draws itself through a drawing context, and renders its current
// frame as a bitmap at its own size.

#include "images/image_control.h"
#include "images/magnifier.h"

#include "images/image_rep_kinds.h"
#include "images/paint_rep.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "script/geometry.h"

#include <cmath>

// The colour slot of the back colour, which fills the placeholder.
static constexpr uint32_t kTsImageSlotBack = 1;

// [SECTION] Transforms

// Resize quality 0 normal, 1 good, 2 best; larger values draw as normal.
TsGImageFilter TsImageResizeQualityToFilter(uint8_t p_quality)
{
    switch (p_quality)
    {
    case 1: return kTsGImageFilterMedium;
    case 2: return kTsGImageFilterHigh;
    default: return kTsGImageFilterNone;
    }
}

// The scale of the flips: -1 on each flipped axis.
static TsGAffineTransform TsImageFlipAbout(uint8_t p_flip, float p_width, float p_height)
{
    TsGAffineTransform t = TsGAffineTransformMakeTranslation(-p_width / 2, -p_height / 2);
    t = TsGAffineTransformScale(t, (p_flip & 1) != 0 ? -1.0f : 1.0f, (p_flip & 2) != 0 ? -1.0f : 1.0f);
    return TsGAffineTransformTranslate(t, p_width / 2, p_height / 2);
}

void TsImage::apply_transform()
{
    uint32_t t_width, t_height;
    if (!getsourcegeometry(t_width, t_height))
    {
        t_width = m_rect.width;
        t_height = m_rect.height;
    }
    if (m_angle != 0)
        rotate_transform(m_angle);
    else if (m_rect.width != t_width || m_rect.height != t_height)
        resize_transform();
    else if (m_flip != 0)
        flip_transform();
    else
        m_has_transform = false;
}

void TsImage::rotate_transform(int32_t p_angle)
{
    uint32_t w, h;
    if (!getsourcegeometry(w, h))
    {
        w = m_rect.width;
        h = m_rect.height;
    }
    bool t_lock = (m_flags & kTsImageFlagLockLocation) != 0;
    uint32_t W = w, H = h;
    if (p_angle == 0 && (!t_lock || (m_rect.width == w && m_rect.height == h)) && m_flip == 0)
        m_has_transform = false;
    else
    {
        m_has_transform = true;
        double t_theta = p_angle * M_PI / 180.0;
        double t_sin = std::fabs(std::sin(t_theta)), t_cos = std::fabs(std::cos(t_theta));
        // Rounding noise of sin and cos is dropped before the ceiling.
        W = uint32_t(std::ceil(h * t_sin + w * t_cos - 1e-9));
        H = uint32_t(std::ceil(h * t_cos + w * t_sin - 1e-9));
        TsGAffineTransform t = TsGAffineTransformMakeTranslation(-float(w) / 2, -float(h) / 2);
        // The graphics library turns clockwise on the y-down screen: minus
        // the angle turns the image counter-clockwise.
        t = TsGAffineTransformRotate(t, -float(p_angle));
        if (m_flip != 0)
            t = TsGAffineTransformScale(t, (m_flip & 1) != 0 ? -1.0f : 1.0f, (m_flip & 2) != 0 ? -1.0f : 1.0f);
        t = TsGAffineTransformTranslate(t, float(W) / 2, float(H) / 2);
        if (t_lock)
        {
            t = TsGAffineTransformScale(t, W != 0 ? float(m_rect.width) / W : 1.0f, H != 0 ? float(m_rect.height) / H : 1.0f);
            W = m_rect.width;
            H = m_rect.height;
        }
        m_transform = t;
    }
    if (W > 65535)
        W = 65535;
    if (H > 65535)
        H = 65535;
    if (W != m_rect.width || H != m_rect.height)
    {
        TsRectangle t_old = m_rect;
        int32_t t_dx = (int32_t(t_old.width) - int32_t(W)) >> 1;
        if ((t_old.width & 1) != 0 && (W & 1) == 0)
            t_dx++;
        int32_t t_dy = (int32_t(t_old.height) - int32_t(H)) >> 1;
        if ((t_old.height & 1) != 0 && (H & 1) == 0)
            t_dy++;
        m_rect.x = int16_t(m_rect.x + t_dx);
        m_rect.y = int16_t(m_rect.y + t_dy);
        m_rect.width = uint16_t(W);
        m_rect.height = uint16_t(H);
        if (m_parent != nullptr)
            layer_rectchanged(t_old, true);
    }
}

void TsImage::resize_transform()
{
    uint32_t w, h;
    if (!getsourcegeometry(w, h) || w == 0 || h == 0)
    {
        m_has_transform = false;
        return;
    }
    if (m_rect.width == w && m_rect.height == h && m_flip == 0)
    {
        m_has_transform = false;
        return;
    }
    m_has_transform = true;
    TsGAffineTransform t = m_flip != 0 ? TsImageFlipAbout(m_flip, float(w), float(h)) : TsGAffineTransformMakeIdentity();
    m_transform = TsGAffineTransformScale(t, float(m_rect.width) / w, float(m_rect.height) / h);
}

void TsImage::flip_transform()
{
    uint32_t w, h;
    if (m_flip == 0 || !getsourcegeometry(w, h))
    {
        m_has_transform = false;
        return;
    }
    m_has_transform = true;
    m_transform = TsImageFlipAbout(m_flip, float(w), float(h));
}

void TsImage::flip(bool p_horizontal)
{
    m_flip ^= p_horizontal ? 1 : 2;
    apply_transform();
    if (m_parent != nullptr)
        layer_redrawall();
    notifyneeds(false);
}

void TsImage::setrect(const TsRectangle &p_rect)
{
    TsRectangle t_old = m_rect;
    m_rect = p_rect;
    if (TsMutableImageRep *t_edit = geteditrep())
        t_edit->owner_rect_changed(p_rect);
    if (getstate(kTsImageStateCropResize) != 0)
        return;
    if (m_angle != 0)
        apply_transform();
    (void)t_old;
}

// [SECTION] Drawing

// The pixel density a frame is drawn at through [p_context]: 1 for printing;
// else the largest of the summed horizontal and vertical factors of the
// context's device transform after [p_transform] (when given).
static double TsImageDrawDensity(TsContext *p_context, const TsGAffineTransform *p_transform)
{
    if (p_context->gettype() == kTsContextTypePrinter)
        return 1.0;
    TsGContextRef t_gcontext = nullptr;
    if (!p_context->lockgcontext(t_gcontext) || t_gcontext == nullptr)
        return 1.0;
    TsGAffineTransform t = TsGContextGetDeviceTransform(t_gcontext);
    p_context->unlockgcontext(t_gcontext);
    if (p_transform != nullptr)
        t = TsGAffineTransformConcat(t, *p_transform);
    double t_x = std::fabs(t.a) + std::fabs(t.c), t_y = std::fabs(t.b) + std::fabs(t.d);
    double t_density = t_x > t_y ? t_x : t_y;
    return t_density > 0 ? t_density : 1.0;
}

void TsImage::drawplaceholder(TsContext *p_context, const TsRectangle &p_rect)
{
    setforeground(p_context, kTsImageSlotBack, false, false);
    p_context->setbackground(p_context->getwhite());
    p_context->setfillstyle(kTsContextFillStyleOpaqueStippled, nullptr, 0, 0);
    p_context->fillrect(p_rect);
    p_context->setbackground(TsColor{});
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

void TsImage::drawme(TsContext *p_context, int32_t p_sx, int32_t p_sy, uint32_t p_sw, uint32_t p_sh, int32_t p_dx, int32_t p_dy,
                     uint32_t p_dw, uint32_t p_dh)
{
    TsRectangle t_dst{int16_t(p_dx), int16_t(p_dy), uint16_t(p_dw), uint16_t(p_dh)};
    if (m_rep == nullptr)
    {
        if (m_filename != nullptr && !TsStringIsEmpty(m_filename))
            drawplaceholder(p_context, t_dst);
        return;
    }
    if (m_rep->GetType() == kTsImageRepTypeVector)
    {
        TsRectangle t_whole{int16_t(p_dx - p_sx), int16_t(p_dy - p_sy), m_rect.width, m_rect.height};
        static_cast<TsVectorImageRep *>(m_rep)->Render(p_context, false, t_whole, t_dst);
        return;
    }
    if (getstate(kTsImageStateCropResize) == 0)
        apply_transform();
    bool t_has_transform = m_has_transform;
    TsGAffineTransform t_transform = m_has_transform ? m_transform : TsGAffineTransformMakeIdentity();
    if (p_sw != 0 && p_sh != 0 && (p_sw != p_dw || p_sh != p_dh))
    {
        t_transform = TsGAffineTransformScale(t_transform, float(p_dw) / p_sw, float(p_dh) / p_sh);
        t_has_transform = true;
    }
    uint32_t t_count = m_rep->GetFrameCount();
    uint32_t t_index = t_count > 1 && m_current_frame > 0 && uint32_t(m_current_frame) < t_count ? uint32_t(m_current_frame) : 0;
    TsGImageFrame t_frame{};
    uint32_t t_duration = 0;
    if (m_rep->LockImageFrame(t_index, TsImageDrawDensity(p_context, t_has_transform ? &t_transform : nullptr), t_frame))
    {
        TsImageDescriptor t_descriptor{};
        if (t_has_transform)
        {
            t_descriptor.flags |= kTsImageDescriptorHasTransform;
            t_descriptor.transform = t_transform;
        }
        if (hascenterrect())
        {
            t_descriptor.flags |= kTsImageDescriptorHasCenter;
            t_descriptor.center = TsGRectangleMake(m_center_x, m_center_y, m_center_width, m_center_height);
        }
        t_descriptor.filter = TsImageResizeQualityToFilter(m_resize_quality);
        t_descriptor.x_scale = t_frame.x_scale;
        t_descriptor.y_scale = t_frame.y_scale;
        t_descriptor.image = t_frame.image;
        if (p_context->gettype() == kTsContextTypePrinter && m_rep->GetType() == kTsImageRepTypeResident)
        {
            // A printing device may write the bytes the image was stored
            // as in place of its pixels.
            TsResidentImageRep *t_resident = static_cast<TsResidentImageRep *>(m_rep);
            uint32_t t_compression = t_resident->GetDataCompression();
            t_descriptor.data_kind = t_compression == kTsImageCompressionPNG    ? kTsImageDataKindPNG
                                     : t_compression == kTsImageCompressionGIF  ? kTsImageDataKindGIF
                                     : t_compression == kTsImageCompressionJPEG ? kTsImageDataKindJPEG
                                                                                : kTsImageDataKindNone;
            if (t_descriptor.data_kind != kTsImageDataKindNone)
            {
                t_descriptor.data = t_resident->GetData();
                t_descriptor.data_size = t_resident->GetDataSize();
            }
        }
        t_duration = t_frame.duration;
        p_context->drawimage(t_descriptor, int16_t(p_sx), int16_t(p_sy), uint16_t(p_dw), uint16_t(p_dh), int16_t(p_dx),
                             int16_t(p_dy));
        m_rep->UnlockImageFrame(t_index, t_frame);
    }
    else
        drawplaceholder(p_context, t_dst);
    if (getstate(kTsImageStateStartAnimation) != 0)
    {
        if (!m_timer_pending)
        {
            m_timer_pending = true;
            TsObjectInputAddTimer(this, TsM_internal, t_duration);
        }
        setstate(false, kTsImageStateStartAnimation);
    }
}

void TsImage::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isolated, bool p_sprite)
{
    if (!p_isolated && !p_sprite)
    {
        p_context->setfunction(m_ink);
        p_context->setopacity(uint8_t(uint32_t(m_opacity <= 100 ? m_opacity : 100) * 255 / 100));
    }
    bool t_border = (m_flags & kTsObjectFlagShowBorder) != 0;
    bool t_focus = getstate(kTsObjectStateFocused) != 0;
    bool t_layer = false;
    TsRectangle t_dirty = p_dirty;
    if (!p_isolated && m_bitmap_effects != nullptr)
    {
        if (!p_context->begin_with_effects(m_bitmap_effects, m_rect))
            return;
        t_dirty = p_context->getclip();
        t_layer = true;
    }
    else if (!p_isolated && (t_border || t_focus || getcompression() == kTsImageCompressionMetafile))
    {
        p_context->begin(false);
        t_layer = true;
    }
    t_dirty = TsU_intersect_rect(t_dirty, m_rect);
    if (getstate(kTsImageStateCropResize) != 0 && (m_saved_width != m_rect.width || m_saved_height != m_rect.height))
    {
        // A crop-resize shows the pixels at their size, placed by the
        // dragged edges.
        TsRectangle t_place;
        int32_t t_gx, t_gy;
        compute_gravity(t_place, t_gx, t_gy);
        t_dirty = TsU_intersect_rect(t_dirty, t_place);
        if (t_dirty.width != 0 && t_dirty.height != 0)
            drawme(p_context, t_dirty.x - t_place.x + t_gx, t_dirty.y - t_place.y + t_gy, t_dirty.width, t_dirty.height,
                   t_dirty.x, t_dirty.y, t_dirty.width, t_dirty.height);
    }
    else if (t_dirty.width != 0 && t_dirty.height != 0)
        drawme(p_context, t_dirty.x - m_rect.x, t_dirty.y - m_rect.y, t_dirty.width, t_dirty.height, t_dirty.x, t_dirty.y,
               t_dirty.width, t_dirty.height);
    if (TsMutableImageRep *t_edit = geteditrep())
        t_edit->drawsel(p_context);
    if (t_border)
    {
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, m_rect, 0, getborderwidth());
        else
            drawborder(p_context, m_rect, getborderwidth());
    }
    if (t_focus)
        drawfocus(p_context, p_dirty);
    if (t_layer)
        p_context->end();
    if (!p_isolated && getstate(kTsImageStateMagnify) != 0 && Tsmagimage == this)
        drawmagrect(p_context);
    if (!p_isolated && getstate(kTsObjectStateSelected) != 0)
        drawselected(p_context);
}

void TsImage::prepareimage()
{
    if (m_rep == nullptr)
        return;
    TsGImageFrame t_frame{};
    if (m_rep->LockImageFrame(0, getdevicescale(), t_frame))
        m_rep->UnlockImageFrame(0, t_frame);
}

// [SECTION] Bitmaps

bool TsImage::copybitmap(TsImageBitmap *&r_bitmap)
{
    if (m_rep == nullptr)
        return false;
    apply_transform();
    uint32_t t_width = m_rect.width, t_height = m_rect.height;
    uint32_t t_count = m_rep->GetFrameCount();
    uint32_t t_index = t_count > 1 && m_current_frame > 0 && uint32_t(m_current_frame) < t_count ? uint32_t(m_current_frame) : 0;
    if (!m_has_transform)
    {
        uint32_t w, h;
        if (getsourcegeometry(w, h) && w == t_width && h == t_height)
            return decodebitmap(r_bitmap);
    }
    if (t_width == 0 || t_height == 0)
        return TsImageBitmapCreate(t_width, t_height, r_bitmap);
    TsGImageFrame t_frame{};
    if (!m_rep->LockImageFrame(t_index, 1.0, t_frame))
        return false;
    TsImageBitmap *t_bitmap = nullptr;
    TsGContextRef t_context = nullptr;
    bool t_ok = TsImageBitmapCreate(t_width, t_height, t_bitmap);
    if (t_ok)
    {
        TsImageBitmapClear(t_bitmap);
        t_ok = TsGContextCreateWithPixels(t_width, t_height, t_bitmap->stride, t_bitmap->pixels, true, t_context);
    }
    if (t_ok)
    {
        uint32_t w = 0, h = 0;
        if (!getsourcegeometry(w, h))
        {
            w = t_width;
            h = t_height;
        }
        TsGAffineTransform t = m_has_transform ? m_transform : TsGAffineTransformMakeIdentity();
        // The frame's own pixel density is undone before the transform.
        float t_xs = t_frame.x_scale != 0 ? t_frame.x_scale : 1.0f, t_ys = t_frame.y_scale != 0 ? t_frame.y_scale : 1.0f;
        TsGContextConcatCTM(t_context, t);
        TsGContextDrawImage(t_context, t_frame.image,
                            TsGRectangleMake(0, 0, TsGImageGetWidth(t_frame.image) / t_xs, TsGImageGetHeight(t_frame.image) / t_ys),
                            TsImageResizeQualityToFilter(m_resize_quality));
        (void)w;
        (void)h;
        TsGContextRelease(t_context);
        TsImageBitmapUnpremultiply(t_bitmap);
        TsImageBitmapCheckTransparency(t_bitmap);
    }
    m_rep->UnlockImageFrame(t_index, t_frame);
    if (!t_ok)
    {
        if (t_bitmap != nullptr)
            TsImageFreeBitmap(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    return true;
}

// [SECTION] Hit tests

bool TsImage::maskrect(const TsRectangle &p_rect)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    TsRectangle t_overlap = TsU_intersect_rect(m_rect, p_rect);
    if (t_overlap.width == 0 || t_overlap.height == 0)
        return false;
    // A larger area, a selected image or one being moved is hit anywhere.
    if (t_overlap.width > 1 || t_overlap.height > 1 || getstate(kTsObjectStateSelected) != 0 ||
        getstate(0x00300000) == 0x00200000)
        return true;
    if (m_rep == nullptr)
        return true;
    uint32_t t_count = m_rep->GetFrameCount();
    uint32_t t_index = t_count > 1 && m_current_frame > 0 && uint32_t(m_current_frame) < t_count ? uint32_t(m_current_frame) : 0;
    TsBitmapFrame *t_frame = nullptr;
    if (!m_rep->LockBitmapFrame(t_index, 1.0, t_frame) || t_frame->image == nullptr)
    {
        if (t_frame != nullptr)
            m_rep->UnlockBitmapFrame(t_index, t_frame);
        return true;
    }
    // The pixel's centre in the rep's pixels: its corner would land on the
    // neighbouring pixel of a mirrored image.
    TsGPoint t_point = TsGPoint{float(t_overlap.x - m_rect.x) + 0.5f, float(t_overlap.y - m_rect.y) + 0.5f};
    if (m_has_transform)
        t_point = TsGPointApplyAffineTransform(t_point, TsGAffineTransformInvert(m_transform));
    float t_xs = t_frame->x_scale != 0 ? t_frame->x_scale : 1.0f, t_ys = t_frame->y_scale != 0 ? t_frame->y_scale : 1.0f;
    double t_x = std::floor(double(t_point.x) * t_xs), t_y = std::floor(double(t_point.y) * t_ys);
    const TsImageBitmap *t_bitmap = t_frame->image;
    bool t_hit = false;
    if (t_x >= 0 && t_y >= 0 && t_x < t_bitmap->width && t_y < t_bitmap->height)
        t_hit = (t_bitmap->pixels[size_t(t_y) * (t_bitmap->stride / 4) + size_t(t_x)] >> 24) != 0;
    m_rep->UnlockBitmapFrame(t_index, t_frame);
    return t_hit;
}
