// Exporting an image control: its pixels at its size, as it shows them,
// encoded as PNG, JPEG, GIF (with the palette asked for, else the web-safe
// one), BMP, raw pixels or PPM (every other format), into data or a file,
// with its transparency as a PBM mask file when one is named.

#include "interface/exec_interface_images.h"

#include "images/bmp.h"
#include "images/image_codecs.h"
#include "images/image_control.h"
#include "images/netpbm.h"
#include "images/quantise.h"
#include "script/error_codes.h"
#include "script/keyword_codes.h"

// Encodes [p_bitmap] as [p_request] asks into [p_stream]; false when the
// format is not one of these or the encoder fails.
static bool TsInterfaceEncodeBitmap(const TsImageBitmap *p_bitmap, const TsInterfaceExportRequest &p_request,
                                    TsSystemFileHandle *p_stream)
{
    uint32_t t_written = 0;
    switch (p_request.format)
    {
    case kTsExportWordPng:
        return TsImageEncodePNG(p_bitmap, nullptr, p_stream, t_written);
    case kTsExportWordJpeg:
        return TsImageEncodeJPEG(p_bitmap, nullptr, p_stream, t_written);
    case kTsExportWordBmp:
        return TsImageEncodeBMP(p_bitmap, p_stream, t_written);
    case kTsExportWordArgb:
    case kTsExportWordAbgr:
    case kTsExportWordRgba:
    case kTsExportWordBgra:
        return TsImageEncodeRawTrueColor(p_bitmap, p_stream, p_request.format, t_written);
    case kTsExportWordGif:
    {
        TsColor *t_palette = nullptr;
        uint32_t t_count = 0;
        bool t_owned = false;
        if (p_request.palette != nullptr && p_request.palette->colors != nullptr && p_request.palette->count != 0)
        {
            t_palette = p_request.palette->colors;
            t_count = p_request.palette->count;
        }
        else
        {
            if (!TsImageGenerateWebsafePalette(t_count, t_palette))
                return false;
            t_owned = true;
        }
        TsImageIndexedBitmap *t_indexed = nullptr;
        bool t_ok = TsImageQuantizeImageBitmap(p_bitmap, t_palette, t_count, true, p_bitmap->has_transparency, t_indexed);
        if (t_owned)
            TsMemoryDeleteArray(t_palette);
        if (t_ok)
            t_ok = TsImageEncodeGIF(t_indexed, p_stream, t_written);
        TsImageFreeIndexedBitmap(t_indexed);
        return t_ok;
    }
    default:
        // Every other format (paint, pbm, xbm, xwd, raw ...) is written as PPM.
        return TsImageEncodePPM(p_bitmap, p_stream, t_written);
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
    bool t_ok = TsInterfaceEncodeBitmap(t_bitmap, p_request, t_stream);
    uint32_t t_written = 0;
    if (t_ok && t_mask != nullptr)
        t_ok = TsImageEncodePBM(t_bitmap, t_mask, t_written);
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
            (void)TsS_unlink(p_request.file);
        if (p_request.mask_file != nullptr)
            (void)TsS_unlink(p_request.mask_file);
        ctxt.LegacyThrow(kTsExecErrorExportStore);
    }
}
