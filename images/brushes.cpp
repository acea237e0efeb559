// The paint tools' shapes: the brush, spray and eraser images with their
// hot spots, made from image controls, and the one each paint tool stamps.

#include "images/image_control.h"

#include "images/paint_rep.h"
#include "script/tools.h"

namespace
{

// Keeps three shared paint shapes, each an image with its hot spot, for the whole program. An
// image control fills a shape through createbrush, which copies its first frame, and a paint tool
// fetches it through getbrush with a reference of its own. Setting a shape drops the image it held
// before.
struct TsImagePaintShape
{
    TsGImageRef image; // one reference held; null for none
    int32_t xhot;
    int32_t yhot;
};

TsImagePaintShape s_brush{};
TsImagePaintShape s_spray{};
TsImagePaintShape s_eraser{};

// Takes over the caller's reference to p_image without retaining it, so the caller must not
// release it afterwards.
void TsImagePaintShapeSet(TsImagePaintShape &x_shape, TsGImageRef p_image, int32_t p_xhot, int32_t p_yhot)
{
    TsGImageRelease(x_shape.image);
    x_shape = TsImagePaintShape{p_image, p_xhot, p_yhot};
}

} // namespace

void TsImage::initbrushes()
{
    TsImagePaintShapeSet(s_brush, nullptr, 0, 0);
    TsImagePaintShapeSet(s_spray, nullptr, 0, 0);
    TsImagePaintShapeSet(s_eraser, nullptr, 0, 0);
}

void TsImage::shutdownbrushes()
{
    initbrushes();
    TsMutableImageRep::shutdown();
}

bool TsImage::decompressbrush(TsGImageRef &r_image)
{
    if (m_rep == nullptr || m_rep->GetDataCompression() == kTsImageCompressionMetafile)
        return false;
    TsGImageFrame t_frame{};
    if (!m_rep->LockImageFrame(0, 1.0, t_frame))
        return false;
    // A copy of the pixels: an editable rep's frame shares pixels that change.
    TsGRaster t_raster;
    // The copy is made while the frame is locked, because the raster describes the frame's own
    // pixels; the unlock then follows whether or not the copy succeeded.
    bool t_ok = TsGImageGetRaster(t_frame.image, t_raster) && TsGImageCreateWithRaster(t_raster, r_image);
    m_rep->UnlockImageFrame(0, t_frame);
    return t_ok;
}

void TsImage::createbrush(uint32_t p_property)
{
    TsGImageRef t_image = nullptr;
    // A failed copy still replaces the shape, with a null image, so getbrush then reports no shape
    // instead of the previous one.
    if (!decompressbrush(t_image))
        t_image = nullptr;
    switch (p_property)
    {
    case kTsPaintShapeSpray:
        TsImagePaintShapeSet(s_spray, t_image, m_xhot, m_yhot);
        break;
    case kTsPaintShapeEraser:
        TsImagePaintShapeSet(s_eraser, t_image, m_xhot, m_yhot);
        break;
    default:
        TsImagePaintShapeSet(s_brush, t_image, m_xhot, m_yhot);
        break;
    }
}

bool TsImage::getbrush(uint32_t p_tool, TsGImageRef &r_image, int32_t &r_xhot, int32_t &r_yhot)
{
    const TsImagePaintShape *t_shape;
    switch (p_tool)
    {
    case T_BRUSH:
        t_shape = &s_brush;
        break;
    case T_ERASER:
        t_shape = &s_eraser;
        break;
    case T_SPRAY:
        t_shape = &s_spray;
        break;
    default:
        return false;
    }
    if (t_shape->image == nullptr)
        return false;
    // The extra reference keeps the image alive for the caller even if the shape is replaced
    // meanwhile; the caller releases it.
    r_image = TsGImageRetain(t_shape->image);
    r_xhot = t_shape->xhot;
    r_yhot = t_shape->yhot;
    return true;
}
