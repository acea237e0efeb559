// Fill patterns made from images: the image named by a pattern id, found
// from the object that uses it; the pattern of the image's current rep
// through its transform (a clear one of the control's size without a
// rep); and the representation operations the patterns draw through.

#include "images/image_control.h"

#include "images/image_rep.h"
#include "objects/stack.h"
#include "rendering/hooks.h"
#include "rendering/pattern.h"
#include "startup/dispatch.h"

#include <new>


bool TsImage::createpattern(TsPattern *&r_pattern)
{
    r_pattern = nullptr;
    openimage();
    bool t_ok;
    if (m_rep != nullptr)
    {
        apply_transform();
        TsGAffineTransform t_transform = m_has_transform ? m_transform : TsGAffineTransformMakeIdentity();
        t_ok = TsPatternCreate(m_rep, t_transform, TsImageResizeQualityToFilter(m_resize_quality), r_pattern);
    }
    else
    {
        // No pixels: a transparent pattern of the control's size.
        TsImageBitmap *t_bitmap = nullptr;
        t_ok = TsImageBitmapCreate(m_rect.width != 0 ? m_rect.width : 1, m_rect.height != 0 ? m_rect.height : 1, t_bitmap);
        if (t_ok)
        {
            TsImageBitmapClear(t_bitmap);
            TsGRaster t_raster{kTsGRasterFormatARGB, t_bitmap->width, t_bitmap->height, t_bitmap->stride, t_bitmap->pixels};
            t_ok = TsPatternCreate(t_raster, 1.0f, TsImageResizeQualityToFilter(m_resize_quality), r_pattern);
            TsImageFreeBitmap(t_bitmap);
        }
    }
    closeimage();
    if (!t_ok)
        r_pattern = nullptr;
    return t_ok;
}

namespace
{

TsObject *ResolveImage(TsObject *p_object, uint32_t p_id)
{
    TsStack *t_stack = p_object != nullptr ? TsStackFromObject(p_object->getstack()) : nullptr;
    TsObject *t_found = t_stack != nullptr ? t_stack->getobjid(kTsObjectTypeImage, p_id) : nullptr;
    if (t_found == nullptr && Tsdispatcher != nullptr)
        t_found = Tsdispatcher->getobjid(kTsObjectTypeImage, p_id);
    return t_found != nullptr && t_found->getpropertytable() == &TsImage::kPropertyTable ? t_found : nullptr;
}

bool CreateForImage(TsObject *p_image, TsPattern *&r_pattern)
{
    if (p_image == nullptr || p_image->getpropertytable() != &TsImage::kPropertyTable)
        return false;
    return static_cast<TsImage *>(p_image)->createpattern(r_pattern);
}

void RepRetain(TsImageRep *p_rep)
{
    p_rep->Retain();
}

void RepRelease(TsImageRep *p_rep)
{
    p_rep->Release();
}

bool RepGeometry(TsImageRep *p_rep, uint32_t &r_width, uint32_t &r_height)
{
    return p_rep->GetGeometry(r_width, r_height);
}

bool RepLock(TsImageRep *p_rep, uint32_t p_index, float p_density, TsImageRepFrame &r_frame)
{
    TsGImageFrame t_frame{};
    if (!p_rep->LockImageFrame(p_index, p_density, t_frame))
        return false;
    r_frame.image = t_frame.image;
    r_frame.x_scale = t_frame.x_scale != 0 ? t_frame.x_scale : 1.0f;
    r_frame.y_scale = t_frame.y_scale != 0 ? t_frame.y_scale : 1.0f;
    r_frame.handle = nullptr;
    return true;
}

void RepUnlock(TsImageRep *p_rep, uint32_t p_index, TsImageRepFrame &x_frame)
{
    TsGImageFrame t_frame{x_frame.image, 0, x_frame.x_scale, x_frame.y_scale};
    p_rep->UnlockImageFrame(p_index, t_frame);
    x_frame.image = nullptr;
}

} // namespace

void TsImageInstallPatternHooks()
{
    // The list of the patterns in use, shared by every object.
    if (Tspatternlist == nullptr)
        Tspatternlist = new (std::nothrow) TsImageList;
    Tspatternresolveimagehook = ResolveImage;
    Tspatterncreateforimagehook = CreateForImage;
    Tsimagerephooks.retain = RepRetain;
    Tsimagerephooks.release = RepRelease;
    Tsimagerephooks.get_geometry = RepGeometry;
    Tsimagerephooks.lock_frame = RepLock;
    Tsimagerephooks.unlock_frame = RepUnlock;
}
