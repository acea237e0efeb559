// The screen's drag source and selection pasteboard: an engine drag runs
// through the platform's dragboard (system_pasteboard.cpp), and the
// selection pasteboard is the backend's, when it has one.

#include "platform/screen_dc.h"
#include "platform/dialogs.h"

#include "images/image_bitmap.h"
#include "images/image_control.h"
#include "platform/platform-private.h"
#include "platform/system_pasteboard.h"

// Turns the image object, when there is one, into a raster that the platform drag can show, runs
// the drag, and answers the action it reports as an int32_t.
int32_t TsScreenDC::dodragdrop(TsPlatformWindow *p_window, TsPasteboard *p_pasteboard, uint32_t p_allowed,
                               TsObject *p_image, const TsPoint *p_offset)
{
    if (p_pasteboard == nullptr)
        return 0;
    // The image's pixels as shown, premultiplied, follow the pointer.
    TsImage *t_image = p_image != nullptr && p_image->gettype() == kTsObjectTypeImage ? static_cast<TsImage *>(p_image)
                                                                                       : nullptr;
    // The drag goes ahead without a picture when the object is null, is not an image, or gives no
    // bitmap. The hot spot asked for here is not used; the picture's place comes from p_offset.
    TsImageBitmap *t_bitmap = nullptr;
    int32_t t_xhot = 0, t_yhot = 0;
    if (t_image != nullptr && !t_image->cursorbitmap(0, t_bitmap, t_xhot, t_yhot))
        t_bitmap = nullptr;
    TsGRaster t_raster = {};
    if (t_bitmap != nullptr)
    {
        TsImageBitmapPremultiply(t_bitmap);
        // The raster borrows the bitmap's pixels instead of copying them, so the bitmap must
        // outlive the drag call and is freed after it.
        t_raster = TsGRaster{kTsGRasterFormatARGB, t_bitmap->width, t_bitmap->height, t_bitmap->stride,
                             t_bitmap->pixels};
    }
    // A missing offset counts as 0,0, and the offset is passed on only along with a picture.
    TsPoint t_offset = p_offset != nullptr ? *p_offset : TsPoint{0, 0};
    int32_t t_action = int32_t(TsSystemDragboardDoDragDrop(p_window, p_pasteboard, p_allowed,
                                                           t_bitmap != nullptr ? &t_raster : nullptr,
                                                           t_bitmap != nullptr ? &t_offset : nullptr));
    if (t_bitmap != nullptr)
        TsImageFreeBitmap(t_bitmap);
    return t_action;
}

// Print dialogs and the selection pasteboard depend on what the platform reports; any other
// feature answers false.
bool TsScreenDC::hasfeature(uint32_t p_feature)
{
    if (p_feature == kTsUIDCFeaturePrintDialogs)
        return TsPlatformHasPrintDialogs();
    return p_feature == kTsUIDCFeatureSelectionPasteboard && TsPlatformHasSelection();
}

bool TsScreenDC::ownsselection()
{
    return TsSystemSelectionIsOwned();
}

bool TsScreenDC::setselection(TsPasteboard *p_pasteboard)
{
    return TsSystemSelectionSet(p_pasteboard);
}

TsPasteboard *TsScreenDC::getselection()
{
    return TsSystemSelectionGet();
}
