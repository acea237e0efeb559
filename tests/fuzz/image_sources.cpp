// Fuzz target: bytes put into an image control as its stored data (any
// format, through the importer and the reps), then the image read and
// changed as scripts do: its pixels at a size and angle, flipped, turned,
// cropped, its pixel, mask and alpha planes set from the input, and the
// import of a file with a mask. The first byte picks the control's size,
// the second the angle and the edits; the rest is split into the image and
// a mask or plane.
// Seeds: the image files of tests/data/images.

#include "fuzz_support.h"

#include "images/image_control.h"
#include "images/image_import.h"
#include "images/image_rep_kinds.h"
#include "script/exec_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 3 || p_size > 65536)
        return 0;
    uint8_t t_shape = p_data[0], t_edits = p_data[1];
    size_t t_split = 2 + (p_size - 2) * 3 / 4;
    TsDataRef t_image_bytes = nullptr, t_plane_bytes = nullptr;
    if (!TsDataCreateWithBytes(p_data + 2, uindex_t(t_split - 2), t_image_bytes) ||
        !TsDataCreateWithBytes(p_data + t_split, uindex_t(p_size - t_split), t_plane_bytes))
        abort();

    TsExecContext ctxt;
    TsImage *t_image = new TsImage;
    t_image->setrect(TsRectangle{int16_t(t_shape & 7), 3, uint16_t(1 + (t_shape >> 3)), uint16_t(1 + (t_shape & 31))});
    t_image->SetText(ctxt, t_image_bytes);
    uint32_t t_width = 0, t_height = 0;
    // Pictures too large to turn quickly are only measured.
    bool t_small = !t_image->getsourcegeometry(t_width, t_height) || uint64_t(t_width) * t_height <= (1u << 16);
    if (t_small && t_image->getrect().width <= 256 && t_image->getrect().height <= 256)
    {
        TsDataRef t_out = nullptr;
        t_image->SetAngle(ctxt, (t_edits & 7) * 45 - 90);
        t_image->GetImageData(ctxt, t_out);
        if (t_out != nullptr)
            TsValueRelease(t_out);
        // The edits look for crashes and leaks, not for their outcome.
        if (t_edits & 0x08)
            (void)t_image->flipimage((t_edits & 0x10) != 0);
        if (t_edits & 0x20)
            (void)t_image->rotateimage(int32_t(t_edits) * 7);
        if (t_edits & 0x40)
            (void)t_image->crop(TsRectangle{int16_t(t_shape & 15), int16_t(t_edits & 15), uint16_t(t_shape & 63), uint16_t(t_edits & 63)});
        ctxt.SetExecStat(ES_NORMAL);
        if (t_image->getrect().width <= 256 && t_image->getrect().height <= 256)
        {
            if (t_edits & 0x80)
                t_image->SetImageData(ctxt, t_plane_bytes);
            else
                t_image->SetAlphaData(ctxt, t_plane_bytes);
            t_image->GetMaskData(ctxt, t_out);
            if (t_out != nullptr)
                TsValueRelease(t_out);
        }
    }
    t_image->destroy();

    // The importer with a mask stream.
    TsSystemFileHandle *t_stream = TsS_fakeopen(p_data + 2, uint32_t(t_split - 2));
    TsSystemFileHandle *t_mask = TsS_fakeopen(p_data + t_split, uint32_t(p_size - t_split));
    uint32_t t_xhot = 1, t_yhot = 1;
    TsStringRef t_name = nullptr;
    TsImageCompressedBitmap *t_compressed = nullptr;
    TsImageBitmap *t_bitmap = nullptr;
    if (TsImageImport(t_stream, t_mask, t_xhot, t_yhot, t_name, t_compressed, t_bitmap))
    {
        if (t_name != nullptr)
            TsValueRelease(t_name);
        TsImageFreeCompressedBitmap(t_compressed);
        if (t_bitmap != nullptr)
            TsImageFreeBitmap(t_bitmap);
    }
    TsS_close(t_mask);
    TsS_close(t_stream);
    TsValueRelease(t_image_bytes);
    TsValueRelease(t_plane_bytes);
    return 0;
}
