// GIF: the loader over giflib, which composes each image of a file over
// the ones before it by the disposal rules into full-canvas frames with
// their delays, and the single-image writer of a palette bitmap.
//
// giflib's close functions free the file record themselves, also when they
// report an error, so the record is never freed here after a close.

#include "images/image_codecs.h"
#include "images/image_loader.h"

#include <gif_lib.h>

#include <cstring>
#include <new>

// [SECTION] Loader

class TsGIFImageLoader : public TsImageLoader
{
public:
    explicit TsGIFImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    ~TsGIFImageLoader() override
    {
        // The record exists only once LoadHeader has opened it; a loader destroyed before that, or
        // after a failed open, has nothing to close.
        if (m_gif != nullptr)
            (void)DGifCloseFile(m_gif, &m_error); // frees the record whatever it answers
    }
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatGIF; }
    // A GIF's count is known only once every image is decoded.
    bool GetFrameCount(uint32_t &r_count) override
    {
        if (!EnsureFrames())
            return false;
        // Without a frame array the answer is 0, whatever m_frame_count holds.
        r_count = m_frames == nullptr ? 0 : m_frame_count;
        return true;
    }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name, uint32_t &r_frame_count) override;
    // A decode that failed has consumed the stream: asked again, it fails
    // at once rather than decoding from wherever the stream was left.
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        if (m_decode_failed)
            return false;
        m_decode_failed = !DecodeFrames(r_frames, r_count);
        return !m_decode_failed;
    }
    bool DecodeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count);

private:
    bool m_decode_failed = false;
    GifFileType *m_gif = nullptr;
    int m_error = 0;
};

// The read callback giflib calls, with the stream kept in UserData. It answers the full length or
// 0, never a part: giflib compares the answer with what it asked for, so a short read becomes a
// decoding error.
static int gif_readFunc(GifFileType *p_gif, GifByteType *p_buffer, int p_length)
{
    if (p_length <= 0)
        return 0;
    TsSystemFileHandle *t_stream = static_cast<TsSystemFileHandle *>(p_gif->UserData);
    return TsS_readfixed(p_buffer, uint32_t(p_length), t_stream) == IO_NORMAL ? p_length : 0;
}

bool TsGIFImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name, uint32_t &r_frame_count)
{
    // Opening reads no further than the screen descriptor, so the canvas size is known here while
    // ImageCount is still 0. The images themselves are read by DGifSlurp in DecodeFrames.
    m_gif = DGifOpen(m_stream, gif_readFunc, &m_error);
    if (m_gif == nullptr)
        return false;
    r_width = uint32_t(m_gif->SWidth);
    r_height = uint32_t(m_gif->SHeight);
    r_xhot = 0;
    r_yhot = 0;
    r_name = TsValueRetain(kTsEmptyString);
    r_frame_count = uint32_t(m_gif->ImageCount);
    return true;
}

// True when [p_rect] has x, y ≥ 0, a height above 0 and lies wholly in [p_canvas].
static bool gif_rect_in_canvas(const TsRectangle &p_rect, const TsImageBitmap *p_canvas)
{
    // The sign tests come first so that the casts to unsigned keep their values. On a canvas 100
    // wide, x 90 with width 20 reaches 110 and is refused. A width of 0 passes and simply draws
    // nothing.
    return p_rect.x >= 0 && p_rect.y >= 0 && p_rect.height > 0 && uint32_t(p_rect.x) + p_rect.width <= p_canvas->width &&
           uint32_t(p_rect.y) + p_rect.height <= p_canvas->height;
}

// Reads all images at once, then replays them on one canvas: undo the previous image as its
// disposal asks, save what this one may have to give back, draw it, and append a copy of the
// canvas as a frame. The outputs are set only on success.
bool TsGIFImageLoader::DecodeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (DGifSlurp(m_gif) != GIF_OK)
        return false;
    uint32_t t_images = m_gif->ImageCount < 0 ? 0 : uint32_t(m_gif->ImageCount);
    // Every frame is a full canvas: a file whose frames together pass the
    // budget is refused before they are made.
    uint64_t t_frame_bytes = uint64_t(m_width) * m_height * 4;
    // The count is tested first, which keeps the multiplication after it within 64 bits. A 100 ×
    // 100 canvas takes 40,000 bytes a frame, so 50 images are weighed as 2,000,000 bytes.
    if (t_images > kTsImageLoaderMaxFrames || t_frame_bytes * t_images > kTsImageLoaderMaxFrameBytes)
        return false;

    TsImageBitmap *t_canvas = nullptr;
    if (!TsImageBitmapCreate(m_width, m_height, t_canvas))
        return false;
    TsImageBitmapClear(t_canvas);
    // The canvas area under the latest image that asked for DISPOSE_PREVIOUS, as it was before
    // that image was drawn. It is owned here and freed at the end on success and failure alike.
    TsImageBitmap *t_saved = nullptr;
    TsBitmapFrame *t_frames = nullptr;
    uindex_t t_count = 0;
    int t_previous_disposal = DISPOSAL_UNSPECIFIED;
    TsRectangle t_previous_rect = {0, 0, 0, 0};
    // Whether a transparent index lets the earlier pixel show through (true) or clears it (false).
    // Only DISPOSE_DO_NOT sets it and only the default case resets it; the background and previous
    // modes leave it as it was.
    bool t_overlay = false;
    bool t_success = true;

    for (uint32_t i = 0; t_success && i < t_images; i++)
    {
        // The previous image's disposal.
        switch (t_previous_disposal)
        {
        case DISPOSE_DO_NOT:
            t_overlay = true;
            break;
        case DISPOSE_BACKGROUND:
            // The rectangle comes from the file and TsImageBitmapClearRegion does no clipping, so
            // it is checked before any pixel is cleared.
            if (gif_rect_in_canvas(t_previous_rect, t_canvas))
                TsImageBitmapClearRegion(t_canvas, t_previous_rect);
            break;
        case DISPOSE_PREVIOUS:
            if (t_saved != nullptr)
            {
                // The saved copy was taken at the previous image's rectangle, so it goes back to
                // that same place at its own size.
                TsRectangle t_place = {t_previous_rect.x, t_previous_rect.y, uint16_t(t_saved->width), uint16_t(t_saved->height)};
                if (gif_rect_in_canvas(t_place, t_canvas))
                    TsImageBitmapCopyRegionToBitmap(t_saved, t_canvas, 0, 0, t_place.x, t_place.y, t_place.width, t_place.height);
            }
            break;
        default:
            t_overlay = false;
            break;
        }

        const SavedImage &t_image = m_gif->SavedImages[i];
        TsRectangle t_rect = {int16_t(t_image.ImageDesc.Left), int16_t(t_image.ImageDesc.Top), uint16_t(t_image.ImageDesc.Width),
                              uint16_t(t_image.ImageDesc.Height)};
        // An image's own colour map wins over the file's shared one. With neither, the count below
        // is 0 and each index counts as out of range.
        const ColorMapObject *t_map = t_image.ImageDesc.ColorMap != nullptr ? t_image.ImageDesc.ColorMap : m_gif->SColorMap;
        int t_map_count = t_map != nullptr ? t_map->ColorCount : 0;

        // Indices run from 0 to 255, so -1 matches none of them: without a control block the image
        // has no transparent colour.
        int t_transparent = -1, t_disposal = DISPOSAL_UNSPECIFIED;
        uint32_t t_delay = 0;
        GraphicsControlBlock t_gcb;
        if (DGifSavedExtensionToGCB(m_gif, int(i), &t_gcb) == GIF_OK)
        {
            t_transparent = t_gcb.TransparentColor;
            t_disposal = t_gcb.DisposalMode;
            // The file counts delays in hundredths of a second; a DelayTime of 5 becomes 50
            // milliseconds.
            t_delay = uint32_t(t_gcb.DelayTime) * 10;
            // The saved area can be kept when the previous image also asked to be undone and had
            // the same rectangle: the restore above has just put those very pixels back. In any
            // other case a new copy is taken, and it must be taken before this image is drawn.
            if (t_disposal == DISPOSE_PREVIOUS &&
                (t_saved == nullptr || t_previous_disposal != DISPOSE_PREVIOUS || t_previous_rect.x != t_rect.x ||
                 t_previous_rect.y != t_rect.y || t_previous_rect.width != t_rect.width || t_previous_rect.height != t_rect.height))
            {
                TsImageFreeBitmap(t_saved);
                // Cleared so that a failed copy does not leave the old pointer to be freed a
                // second time at the end.
                t_saved = nullptr;
                if (!TsImageCopyBitmapRegion(t_canvas, t_rect, t_saved))
                {
                    t_success = false;
                    break;
                }
            }
        }

        // The image's indices over the canvas; the library gives each image
        // Width × Height index bytes in display order.
        if (gif_rect_in_canvas(t_rect, t_canvas) && t_image.RasterBits != nullptr)
            for (uint32_t y = 0; y < t_rect.height; y++)
            {
                // An image that does not fit the canvas skips this drawing but still yields a
                // frame, so frames and images keep the same count.
                const GifByteType *t_in = t_image.RasterBits + size_t(y) * t_rect.width;
                uint32_t *t_out = t_canvas->pixels + size_t(t_rect.y + y) * m_width + t_rect.x;
                for (uint32_t x = 0; x < t_rect.width; x++)
                {
                    int t_index = t_in[x];
                    // Skipping leaves the pixel of the earlier images in place.
                    if (t_index == t_transparent && t_overlay)
                        continue;
                    if (t_index < t_map_count && t_index != t_transparent)
                    {
                        const GifColorType &t_colour = t_map->Colors[t_index];
                        // Pixels are opaque ARGB words: red 0x12, green 0x34, blue 0x56 gives
                        // 0xFF123456. The transparent index and indices past the colour map become
                        // 0 instead, which is fully transparent.
                        t_out[x] = 0xFF000000 | uint32_t(t_colour.Red) << 16 | uint32_t(t_colour.Green) << 8 | t_colour.Blue;
                    }
                    else
                        t_out[x] = 0;
                }
            }

        // Growing the array also raises t_count, which is why the new frame is found at t_count -
        // 1.
        if (!TsMemoryResizeArray(t_count + 1, t_frames, t_count))
        {
            t_success = false;
            break;
        }
        TsBitmapFrame &t_frame = t_frames[t_count - 1];
        if (!TsImageCopyBitmap(t_canvas, t_frame.image))
        {
            t_success = false;
            break;
        }
        // The drawing loop writes pixels without touching the canvas's flags, so the copied flags
        // may be out of date and are worked out again from the frame's own pixels.
        TsImageBitmapCheckTransparency(t_frame.image);
        t_frame.duration = t_delay;
        t_frame.x_scale = 1.0f;
        t_frame.y_scale = 1.0f;

        // Kept for the next round, since an image's disposal takes effect only just before the
        // following image is drawn.
        t_previous_disposal = t_disposal;
        t_previous_rect = t_rect;
    }

    TsImageFreeBitmap(t_canvas);
    TsImageFreeBitmap(t_saved);
    if (!t_success)
    {
        TsImageFreeFrames(t_frames, t_count);
        return false;
    }
    r_frames = t_frames;
    r_count = t_count;
    return true;
}

bool TsImageLoaderCreateForGIFStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    // Nothing is read from the stream yet; a failed allocation shows as a null loader and a false
    // answer.
    r_loader = new (std::nothrow) TsGIFImageLoader(p_stream);
    return r_loader != nullptr;
}

// [SECTION] Writer

struct TsGIFWriteContext
{
    TsSystemFileHandle *stream;
    uint32_t byte_count;
};

// The write callback giflib calls, with a TsGIFWriteContext in UserData. Bytes are counted only
// after a successful write, and 0 tells giflib that the write failed.
static int gif_writeFunc(GifFileType *p_gif, const GifByteType *p_buffer, int p_length)
{
    if (p_length <= 0)
        return 0;
    TsGIFWriteContext *t_context = static_cast<TsGIFWriteContext *>(p_gif->UserData);
    if (TsS_write(p_buffer, 1, uint32_t(p_length), t_context->stream) != IO_NORMAL)
        return 0;
    t_context->byte_count += uint32_t(p_length);
    return p_length;
}

bool TsImageEncodeGIF(const TsImageIndexedBitmap *p_indexed, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written)
{
    // A GIF's sides are 16-bit.
    if (p_indexed->width > 0xFFFF || p_indexed->height > 0xFFFF)
        return false;
    uint32_t t_palette_count = p_indexed->palette_size > 256 ? 256 : p_indexed->palette_size;
    // The bits needed to index the palette, at least 1: 5 colours need 3 bits, which makes a map
    // of 8 entries.
    int t_bits = GifBitSize(int(t_palette_count));
    // giflib keeps a pointer to this context and writes through it until EGifCloseFile returns, so
    // it has to outlive the close.
    TsGIFWriteContext t_context = {p_stream, 0};
    int t_error = 0;
    GifFileType *t_gif = EGifOpen(&t_context, gif_writeFunc, &t_error);
    if (t_gif == nullptr)
        return false;
    ColorMapObject *t_map = GifMakeMapObject(1 << t_bits, nullptr);
    if (t_map == nullptr)
    {
        (void)EGifCloseFile(t_gif, &t_error); // frees the record whatever it answers; the write failed already
        return false;
    }
    // The map's size is a power of two, so the entries past the palette are filled with black;
    // with 5 colours those are entries 5 to 7.
    for (int i = 0; i < (1 << t_bits); i++)
        if (uint32_t(i) < t_palette_count)
            t_map->Colors[i] = GifColorType{GifByteType(p_indexed->palette[i].red & 0xFF), GifByteType(p_indexed->palette[i].green & 0xFF),
                                            GifByteType(p_indexed->palette[i].blue & 0xFF)};
        else
            t_map->Colors[i] = GifColorType{0, 0, 0};
    // An index outside the palette means that the bitmap has no transparent colour, and then no
    // control block is written.
    bool t_transparent = p_indexed->transparent_index < t_palette_count;
    if (t_transparent)
        t_map->Colors[p_indexed->transparent_index] = GifColorType{255, 255, 255};

    bool t_success = EGifPutScreenDesc(t_gif, int(p_indexed->width), int(p_indexed->height), t_bits, 0, t_map) == GIF_OK;
    if (t_success && t_transparent)
    {
        // The control block has to precede the image it applies to, hence its place before
        // EGifPutImageDesc.
        GraphicsControlBlock t_gcb = {DISPOSAL_UNSPECIFIED, false, 0, int(p_indexed->transparent_index)};
        GifByteType t_extension[4];
        size_t t_length = EGifGCBToExtension(&t_gcb, t_extension);
        t_success = EGifPutExtension(t_gif, GRAPHICS_EXT_FUNC_CODE, int(t_length), t_extension) == GIF_OK;
    }
    // The null map makes the image use the screen's colour map, and false asks for rows in plain
    // order, not interlaced.
    if (t_success)
        t_success = EGifPutImageDesc(t_gif, 0, 0, int(p_indexed->width), int(p_indexed->height), false, nullptr) == GIF_OK;
    // The library masks the indices of the line it is given in place: it is
    // given a copy of each row.
    GifPixelType *t_line = nullptr;
    if (t_success)
        t_success = TsMemoryNewArray(p_indexed->width, t_line);
    for (uint32_t y = 0; t_success && y < p_indexed->height; y++)
    {
        memcpy(t_line, p_indexed->data + size_t(y) * p_indexed->stride, p_indexed->width);
        t_success = EGifPutLine(t_gif, t_line, int(p_indexed->width)) == GIF_OK;
    }
    TsMemoryDeleteArray(t_line);
    // Closing writes the trailer and frees the record, whatever it answers.
    bool t_closed = EGifCloseFile(t_gif, &t_error) == GIF_OK;
    // EGifPutScreenDesc made its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(t_map);
    if (!t_success || !t_closed)
        return false;
    // Read after the close, so that the bytes written while closing are counted too.
    r_bytes_written = t_context.byte_count;
    return true;
}

bool TsImageEncodeGIF(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, bool p_dither, uint32_t &r_bytes_written)
{
    TsImageIndexedBitmap *t_indexed;
    if (!TsImageForceBitmapToIndexed(p_bitmap, p_dither, t_indexed))
        return false;
    bool t_success = TsImageEncodeGIF(t_indexed, p_stream, r_bytes_written);
    // The indexed copy is freed whether or not the encoding succeeded.
    TsImageFreeIndexedBitmap(t_indexed);
    return t_success;
}
