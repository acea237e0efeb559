// The Graphics module's image commands: which image flip, rotate and crop
// act on, what may be changed, and the angle taken into one turn.

#include "exec/exec_graphics.h"

#include "images/image_control.h"
#include "images/image_rep_kinds.h"
#include "system/system.h"
#include "objects/object_globals.h"
#include "script/error_codes.h"

// [p_object] as an image control, or null.
static TsImage *TsGraphicsImageOf(TsObject *p_object)
{
    if (p_object == nullptr || p_object->gettype() != kTsObjectTypeImage ||
        p_object->getpropertytable() != &TsImage::kPropertyTable)
        return nullptr;
    return static_cast<TsImage *>(p_object);
}

static bool TsGraphicsImageReferencesFile(TsImage *p_image)
{
    return (p_image->getflags() & kTsImageFlagHasFileName) != 0;
}

void TsGraphicsExecFlipSelection(TsExecContext &ctxt, bool p_horizontal)
{
    TsImage *t_image = TsGraphicsImageOf(Tsactiveimage);
    if (t_image == nullptr)
        return;
    if (TsGraphicsImageReferencesFile(t_image))
    {
        ctxt.LegacyThrow(kTsExecErrorFlipNotImage);
        return;
    }
    // Without a paint selection the whole image is the selection. Flipped
    // pixels that could not be made leave the image as it was.
    if (!t_image->flipimage(p_horizontal))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphicsExecFlipImage(TsExecContext &ctxt, TsObject *p_image, bool p_horizontal)
{
    TsImage *t_image = TsGraphicsImageOf(p_image);
    if (t_image == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorFlipNotImage);
        return;
    }
    if (!t_image->flipimage(p_horizontal))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphicsExecRotateSelection(TsExecContext &ctxt, int32_t p_angle)
{
    TsImage *t_image = TsGraphicsImageOf(Tsactiveimage);
    if (t_image == nullptr || TsGraphicsImageReferencesFile(t_image))
        return;
    // The turned pixels could not be made: the image is as it was.
    if (!t_image->rotateimage(p_angle))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphicsExecRotateImage(TsExecContext &ctxt, TsObject *p_image, int32_t p_angle)
{
    TsImage *t_image = TsGraphicsImageOf(p_image);
    if (t_image == nullptr || TsGraphicsImageReferencesFile(t_image))
    {
        ctxt.LegacyThrow(kTsExecErrorRotateImage);
        return;
    }
    if (!t_image->rotateimage(p_angle))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphicsExecCropImage(TsExecContext &ctxt, TsObject *p_image, const TsRectangle &p_rect)
{
    if (p_image == nullptr)
        return;
    TsImage *t_image = TsGraphicsImageOf(p_image);
    if (t_image == nullptr || TsGraphicsImageReferencesFile(t_image))
    {
        ctxt.LegacyThrow(kTsExecErrorCropImage);
        return;
    }
    if (!t_image->crop(p_rect))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphicsExecPrepareImage(TsExecContext &ctxt, TsObject *p_image)
{
    if (TsImage *t_image = TsGraphicsImageOf(p_image))
        t_image->prepareimage();
}

void TsGraphicsExecPrepareImageFile(TsExecContext &ctxt, TsStringRef p_path)
{
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(p_path, t_resolved.Out()))
        return;
    TsImageRep *t_rep = nullptr;
    if (!TsImageRepGetReferenced(t_resolved, t_rep))
        return;
    // Reading the size loads the file; the cache keeps the rep.
    uint32_t t_width, t_height;
    // A file that does not decode stays uncached: preparing is only a head start.
    (void)t_rep->GetGeometry(t_width, t_height);
    t_rep->Release();
}
