// Exporting an image control: its pixels at its size, as it shows them,
// through the image export dispatch (quantised to the palette asked for,
// in the format's writer; PPM for every format without one of its own),
// into data or a file, with its transparency as a PBM mask file when one
// is named.

#include "interface/exec_interface_images.h"

#include "images/bmp.h"
#include "images/image_codecs.h"
#include "images/image_control.h"
#include "images/netpbm.h"
#include "images/quantise.h"
#include "images/quantize_export.h"
#include "script/error_codes.h"
#include "script/keyword_codes.h"

// Encodes [p_bitmap] as [p_request] asks into [p_stream] (dithered when
// [p_dither]), and its transparency into [p_mask] when given.
static bool TsInterfaceEncodeBitmap(const TsImageBitmap *p_bitmap, const TsInterfaceExportRequest &p_request, bool p_dither,
                                    TsSystemFileHandle *p_stream, TsSystemFileHandle *p_mask)
{
    TsImagePaletteSettings t_palette = {};
    bool t_has_palette = TsInterfaceGetImagePaletteSettings(p_request, t_palette);
    TsImageMetadata t_metadata;
    TsImageParseMetadata(p_request.metadata, t_metadata);
    return TsImageExport(p_bitmap, p_request.format, t_has_palette ? &t_palette : nullptr, p_dither, &t_metadata, p_stream,
                         p_mask);
}

bool TsInterfaceGetImagePaletteSettings(const TsInterfaceExportRequest &p_request, TsImagePaletteSettings &r_settings)
{
    if (p_request.palette == nullptr)
        return false;
    switch (p_request.palette->type)
    {
    case 2:
        r_settings = TsImagePaletteSettings{kTsImagePaletteTypeOptimal, nullptr, p_request.palette->count};
        return true;
    case 3:
        r_settings = TsImagePaletteSettings{kTsImagePaletteTypeCustom, p_request.palette->colors, p_request.palette->count};
        return p_request.palette->colors != nullptr && p_request.palette->count != 0;
    default:
        // A palette clause naming the web-safe palette quantises to it.
        r_settings = TsImagePaletteSettings{kTsImagePaletteTypeWebSafe, nullptr, 0};
        return true;
    }
}

void TsInterfaceExecExportImage(TsExecContext &ctxt, TsObject *p_object, const TsInterfaceExportRequest &p_request,
                                TsDataRef &r_data)
{
    r_data = nullptr;
    if ((p_request.file != nullptr || p_request.mask_file != nullptr) && !ctxt.EnsureDiskAccessIsAllowed())
        return;
    // Only an image control holds a bitmap to export.
    if (p_object == nullptr || p_object->gettype() != kTsObjectTypeImage ||
        p_object->getpropertytable() != &TsImage::kPropertyTable)
        return;
    TsImage *t_image = static_cast<TsImage *>(p_object);
    // An image with no area exports nothing.
    if (t_image->getrect().width == 0 || t_image->getrect().height == 0)
    {
        if (p_request.file == nullptr && !TsDataCreateWithBytes(nullptr, 0, r_data))
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsImageBitmap *t_bitmap = nullptr;
    if (!t_image->copybitmap(t_bitmap))
    {
        ctxt.LegacyThrow(kTsExecErrorExportStore);
        return;
    }
    TsSystemFileHandle *t_mask = nullptr;
    if (p_request.mask_file != nullptr && (t_mask = TsS_open(p_request.mask_file, kTsOpenModeWrite, false, false, 0)) == nullptr)
    {
        TsImageFreeBitmap(t_bitmap);
        ctxt.LegacyThrow(kTsExecErrorExportOpen);
        return;
    }
    TsSystemFileHandle *t_stream = p_request.file != nullptr ? TsS_open(p_request.file, kTsOpenModeWrite, false, false, 0)
                                                             : TsS_fakeopenwrite();
    if (t_stream == nullptr)
    {
        TsImageFreeBitmap(t_bitmap);
        if (t_mask != nullptr)
            TsS_close(t_mask);
        ctxt.LegacyThrow(kTsExecErrorExportOpen);
        return;
    }
    // An image dithers unless its dontDither flag is set.
    bool t_ok = TsInterfaceEncodeBitmap(t_bitmap, p_request, (t_image->getflags() & kTsImageFlagDontDither) == 0, t_stream,
                                        t_mask);
    TsImageFreeBitmap(t_bitmap);
    if (t_ok && p_request.file == nullptr)
    {
        void *t_buffer = nullptr;
        size_t t_length = 0;
        t_ok = t_stream->TakeBuffer(t_buffer, t_length) &&
               TsDataCreateWithBytesAndRelease(static_cast<byte_t *>(t_buffer), uindex_t(t_length), r_data);
        if (!t_ok)
            TsMemoryDeallocate(t_buffer);
    }
    TsS_close(t_stream);
    if (t_mask != nullptr)
        TsS_close(t_mask);
    if (!t_ok)
    {
        r_data = nullptr;
        // A half-written file is not left behind.
        if (p_request.file != nullptr)
            (void)TsS_unlink(p_request.file); // best effort: the store error below reports the failure
        if (p_request.mask_file != nullptr)
            (void)TsS_unlink(p_request.mask_file); // best effort: the store error below reports the failure
        ctxt.LegacyThrow(kTsExecErrorExportStore);
    }
}
