// PNG: the loader over libpng (stream callbacks, the transformations asked
// for, gamma correction) and the palette and true-colour writers.
//
// This build's screen interface makes no colour transforms, so embedded
// profiles, sRGB and chromaticity chunks are not applied: every image takes
// the library's gamma correction from its gamma chunk (0.45 without one) to
// the screen gamma.

#include "images/image_codecs.h"
#include "images/image_loader.h"
#include "startup/interface_globals.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <cstring>

// The screen gammas the library accepts; outside them no correction is made
// and no gamma chunk written, rather than every read or write failing.
static bool png_gamma_is_usable(double p_gamma)
{
    // A NaN gamma fails both comparisons, so it counts as unusable too.
    return p_gamma >= 0.01 && p_gamma <= 100.0;
}

// Errors jump back to the armed operation without a report on the standard
// error stream; warnings are dropped.
static void png_silent_error(png_structp p_png, png_const_charp)
{
    // The library requires its error handler not to return. The jump lands in the setjmp most
    // recently armed on this struct, so each operation arms its own before calling anything that
    // can fail.
    png_longjmp(p_png, 1);
}

static void png_silent_warning(png_structp, png_const_charp)
{
}

// [SECTION] Loader

class TsPNGImageLoader : public TsImageLoader
{
public:
    explicit TsPNGImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    // Frees whatever LoadHeader managed to create. Its early failure returns leave the structs in
    // the members and rely on this destructor, which passes null for an info struct that was never
    // made.
    ~TsPNGImageLoader() override
    {
        if (m_png != nullptr)
            png_destroy_read_struct(&m_png, &m_info, &m_end_info);
    }
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatPNG; }

protected:
    // Must succeed before DecodeFrames runs: it creates the library structs, reads everything
    // ahead of the pixel data and leaves the stream positioned there.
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
    // Does the work of LoadFrames without the guard against a second try, so call it through
    // LoadFrames. It continues on the structs and stream position left by LoadHeader.
    bool DecodeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count);

private:
    bool m_decode_failed = false;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    png_infop m_end_info = nullptr;
    // Depth and colour type as stored in the file, before any transformation. DecodeFrames picks
    // its transformations from them.
    int m_bit_depth = 0;
    int m_color_type = 0;
};

// Supplies exactly the bytes asked for or raises a library error. It has no way to report a short
// read, and png_error does not return, so the decode never continues on a partly filled buffer.
static void stream_read(png_structp p_png, png_bytep p_buffer, png_size_t p_length)
{
    TsSystemFileHandle *t_stream = static_cast<TsSystemFileHandle *>(png_get_io_ptr(p_png));
    // The size test comes first because the stream call takes a 32-bit count, and a larger length
    // would be cut by the cast.
    if (p_length > UINT32_MAX || TsS_readfixed(p_buffer, uint32_t(p_length), t_stream) != IO_NORMAL)
        png_error(p_png, "pnglib read error");
}

bool TsPNGImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name, uint32_t &r_frame_count)
{
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_silent_error, png_silent_warning);
    if (m_png == nullptr)
        return false;
    m_info = png_create_info_struct(m_png);
    m_end_info = png_create_info_struct(m_png);
    if (m_info == nullptr || m_end_info == nullptr)
        return false;
    // This jump target is valid only while LoadHeader is running. DecodeFrames has to arm the
    // buffer again, or an error there would jump into a frame that has returned.
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_set_read_fn(m_png, m_stream, stream_read);
    // Reads the chunks before the image data, so the gamma and transparency chunks can be queried
    // later through m_info.
    png_read_info(m_png, m_info);
    png_uint_32 t_width, t_height;
    png_get_IHDR(m_png, m_info, &t_width, &t_height, &m_bit_depth, &m_color_type, nullptr, nullptr, nullptr);
    r_width = t_width;
    r_height = t_height;
    r_xhot = 0;
    r_yhot = 0;
    // The name is handed out as a retained reference, which the receiver has to release.
    r_name = TsValueRetain(kTsEmptyString);
    r_frame_count = 1;
    return true;
}

// Produces one frame of 32-bit pixels with blue in the lowest byte and alpha in the highest,
// whatever the file's colour type. The transformations are requested first, fixed by
// png_read_update_info, and then applied by the library as it delivers each row.
bool TsPNGImageLoader::DecodeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    // Kept in volatile locals: the library's error jump may land after they change.
    TsBitmapFrame *volatile t_frame = nullptr;
    // No library call lies between this point and the creation of the bitmap, so an error jump
    // finds the frame already recorded in t_frame and frees it together with its image.
    if (setjmp(png_jmpbuf(m_png)))
    {
        TsImageFreeFrames(t_frame, 1);
        return false;
    }
    TsBitmapFrame *t_new_frame;
    if (!TsMemoryNewArray(1, t_new_frame))
        return false;
    t_frame = t_new_frame;
    if (!TsImageBitmapCreate(m_width, m_height, t_new_frame->image))
    {
        TsImageFreeFrames(t_frame, 1);
        return false;
    }
    TsImageBitmap *t_bitmap = t_new_frame->image;

    // Gives 7 for an interlaced file and 1 otherwise. It must be asked before
    // png_read_update_info, and makes the library merge each pass into the full-size rows.
    int t_passes = png_set_interlace_handling(m_png);
    if (m_color_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_png);
    if (m_color_type == PNG_COLOR_TYPE_GRAY || m_color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_png);
    bool t_has_trns = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
    // The transparency chunk becomes a real alpha channel, which already supplies the fourth byte.
    // Adding a filler as well is therefore limited to images with neither this chunk nor an alpha
    // channel; those get a constant 255.
    if (t_has_trns)
    {
        png_set_tRNS_to_alpha(m_png);
        t_bitmap->has_transparency = true;
    }
    if ((m_color_type & PNG_COLOR_MASK_ALPHA) != 0)
    {
        t_bitmap->has_transparency = true;
        t_bitmap->has_alpha = true;
    }
    else if (!t_has_trns)
        png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
    // Samples of 16 bits are cut to 8, since the bitmap holds one byte per channel.
    if (m_bit_depth == 16)
        png_set_strip_16(m_png);
    png_set_bgr(m_png);

    if (png_gamma_is_usable(Tsgamma))
    {
        // The library corrects by the product of screen and file gamma. With a screen gamma of 2.2
        // and the default 0.45 the product is 0.99, so the pixels hardly change.
        double t_file_gamma = 0.45;
        if (png_get_valid(m_png, m_info, PNG_INFO_gAMA))
            png_get_gAMA(m_png, m_info, &t_file_gamma);
        png_set_gamma(m_png, Tsgamma, t_file_gamma);
    }
    // Fixes the transformations requested above and works out the new row layout. Nothing may be
    // added to them after this call.
    png_read_update_info(m_png, m_info);

    // Each pass of an interlaced file supplies only some of the pixels, so every pass walks the
    // same rows again and the bitmap must keep what the earlier passes wrote.
    for (int t_pass = 0; t_pass < t_passes; t_pass++)
        for (uint32_t y = 0; y < m_height; y++)
            png_read_row(m_png, reinterpret_cast<png_bytep>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride, nullptr);
    // Reads the chunks after the pixels up to the end of the image. An error here still discards
    // the frame, even though its rows are complete.
    png_read_end(m_png, m_end_info);

    // A transparency chunk may hold any alpha values, or none below 255:
    // the flags say what the pixels hold.
    if (t_has_trns && (m_color_type & PNG_COLOR_MASK_ALPHA) == 0)
        TsImageBitmapCheckTransparency(t_bitmap);

    // From here the caller owns the frame. Both outputs stay untouched on every failure path.
    r_frames = t_frame;
    r_count = 1;
    return true;
}

// Only builds the object: nothing is read from the stream yet, so success does not mean the data
// is a PNG.
bool TsImageLoaderCreateForPNGStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    r_loader = new (std::nothrow) TsPNGImageLoader(p_stream);
    return r_loader != nullptr;
}

// [SECTION] Writers

struct TsPNGWriteContext
{
    TsSystemFileHandle *stream;
    // Running total of bytes accepted by the stream, reported to the caller once the whole image
    // is written.
    uint32_t byte_count;
};

static void fakewrite(png_structp p_png, png_bytep p_buffer, png_size_t p_length)
{
    TsPNGWriteContext *t_context = static_cast<TsPNGWriteContext *>(png_get_io_ptr(p_png));
    // A failed write must leave through png_error, because the library takes a normal return to
    // mean that all bytes were written.
    if (p_length > UINT32_MAX || TsS_write(p_buffer, 1, uint32_t(p_length), t_context->stream) != IO_NORMAL)
        png_error(p_png, "pnglib write error");
    t_context->byte_count += uint32_t(p_length);
}

// Has to exist although it does nothing: given a null flush callback the library may fall back on
// its own, which treats the stream pointer as a C FILE.
static void fakeflush(png_structp)
{
}

// The gamma and physical-size chunks both writers record.
static void png_write_common_chunks(png_structp p_png, png_infop p_info, const TsImageMetadata *p_metadata)
{
    // The file gamma is the inverse of the screen gamma: 2.2 is recorded as about 0.4545. Loading
    // the file under the same screen gamma gives a product of 1, so no correction is applied.
    if (png_gamma_is_usable(Tsgamma))
        png_set_gAMA(p_png, p_info, 1.0 / Tsgamma);
    if (p_metadata != nullptr && (p_metadata->flags & kTsImageMetadataHasDensity) != 0 && p_metadata->density > 0)
    {
        // Converts a density per inch to the per-metre unit of the chunk, dropping the fraction:
        // 72 gives 2834.6, stored as 2834. The cap keeps the value within the 31 bits PNG allows.
        double t_per_metre = p_metadata->density / 0.0254;
        png_uint_32 t_value = t_per_metre >= double(INT32_MAX) ? png_uint_32(INT32_MAX) : png_uint_32(t_per_metre);
        png_set_pHYs(p_png, p_info, t_value, t_value, PNG_RESOLUTION_METER);
    }
}

// Writes an 8-bit palette image. Palette and transparency have to be set on the info struct before
// png_write_info, as they must precede the pixel data in the file.
bool TsImageEncodePNG(const TsImageIndexedBitmap *p_indexed, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written)
{
    png_structp t_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_silent_error, png_silent_warning);
    if (t_png == nullptr)
        return false;
    png_infop t_info = png_create_info_struct(t_png);
    if (t_info == nullptr)
    {
        png_destroy_write_struct(&t_png, nullptr);
        return false;
    }
    TsPNGWriteContext t_context = {p_stream, 0};
    // The arrays are declared outside the setjmp block and volatile so that their values survive
    // an error jump and the shared cleanup below can free them.
    png_color *volatile t_palette = nullptr;
    png_byte *volatile t_alpha = nullptr;
    volatile bool t_success = false;
    if (setjmp(png_jmpbuf(t_png)) == 0)
    {
        png_set_write_fn(t_png, &t_context, fakewrite, fakeflush);
        png_set_IHDR(t_png, t_info, p_indexed->width, p_indexed->height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_common_chunks(t_png, t_info, p_metadata);
        uint32_t t_count = p_indexed->palette_size > 256 ? 256 : p_indexed->palette_size;
        png_color *t_colors;
        png_byte *t_alphas = nullptr;
        bool t_ok = TsMemoryNewArray(t_count, t_colors);
        if (t_ok)
        {
            // Recorded before the next library call, which might jump and would otherwise leak the
            // array.
            t_palette = t_colors;
            // Palette channels are 16-bit and PNG wants 8, so the high byte is taken: 65535
            // becomes 255.
            for (uint32_t i = 0; i < t_count; i++)
                t_colors[i] = png_color{png_byte(p_indexed->palette[i].red >> 8), png_byte(p_indexed->palette[i].green >> 8),
                                        png_byte(p_indexed->palette[i].blue >> 8)};
            png_set_PLTE(t_png, t_info, t_colors, int(t_count));
        }
        if (t_ok && TsImageIndexedBitmapHasTransparency(p_indexed))
        {
            t_ok = TsMemoryNewArray(t_count, t_alphas);
            if (t_ok)
            {
                t_alpha = t_alphas;
                // One alpha per palette entry: all opaque except the transparent index.
                memset(t_alphas, 255, t_count);
                t_alphas[p_indexed->transparent_index] = 0;
                png_set_tRNS(t_png, t_info, t_alphas, int(t_count), nullptr);
            }
        }
        if (t_ok)
        {
            png_write_info(t_png, t_info);
            for (uint32_t y = 0; y < p_indexed->height; y++)
                png_write_row(t_png, p_indexed->data + size_t(y) * p_indexed->stride);
            png_write_end(t_png, t_info);
            // Set only after the last library call, so an error jump from any point above leaves
            // it false.
            t_success = true;
        }
    }
    // Normal completion, a failed allocation and an error jump all meet here, so cleanup is done
    // once for all three.
    png_destroy_write_struct(&t_png, &t_info);
    TsMemoryDeleteArray(t_palette);
    TsMemoryDeleteArray(t_alpha);
    if (!t_success)
        return false;
    r_bytes_written = t_context.byte_count;
    return true;
}

// Prefers a palette file and writes true colour only when the bitmap cannot be converted. Once
// converted, the palette writer's result is final: after a failed write the stream may already
// hold part of a file, so there is no second attempt.
bool TsImageEncodePNG(const TsImageBitmap *p_bitmap, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written)
{
    TsImageIndexedBitmap *t_indexed;
    if (TsImageConvertBitmapToIndexed(p_bitmap, false, t_indexed))
    {
        bool t_success = TsImageEncodePNG(t_indexed, p_metadata, p_stream, r_bytes_written);
        TsImageFreeIndexedBitmap(t_indexed);
        return t_success;
    }
    png_structp t_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_silent_error, png_silent_warning);
    if (t_png == nullptr)
        return false;
    png_infop t_info = png_create_info_struct(t_png);
    if (t_info == nullptr)
    {
        png_destroy_write_struct(&t_png, nullptr);
        return false;
    }
    TsPNGWriteContext t_context = {p_stream, 0};
    volatile bool t_success = false;
    if (setjmp(png_jmpbuf(t_png)) == 0)
    {
        png_set_write_fn(t_png, &t_context, fakewrite, fakeflush);
        bool t_transparent = p_bitmap->has_transparency;
        png_set_IHDR(t_png, t_info, p_bitmap->width, p_bitmap->height, 8, t_transparent ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_common_chunks(t_png, t_info, p_metadata);
        // Comes before the filler and byte-order requests because it passes the header's colour
        // type to the library, which those requests build on.
        png_write_info(t_png, t_info);
        // The bitmap has four bytes per pixel even when opaque. For writing, the filler request
        // tells the library to skip the fourth one, so the file gets three channels.
        if (!t_transparent)
            png_set_filler(t_png, 0, PNG_FILLER_AFTER);
        png_set_bgr(t_png);
        for (uint32_t y = 0; y < p_bitmap->height; y++)
            png_write_row(t_png, reinterpret_cast<png_const_bytep>(p_bitmap->pixels) + size_t(y) * p_bitmap->stride);
        png_write_end(t_png, t_info);
        t_success = true;
    }
    png_destroy_write_struct(&t_png, &t_info);
    if (!t_success)
        return false;
    r_bytes_written = t_context.byte_count;
    return true;
}

// [SECTION] Size of PNG data in memory

struct TsPNGMemoryReader
{
    const uint8_t *bytes;
    size_t length;
    // Position of the next unread byte. It never exceeds length, which the bounds test in fakeread
    // depends on.
    size_t offset;
};

static void fakeread(png_structp p_png, png_bytep p_buffer, png_size_t p_length)
{
    TsPNGMemoryReader *t_reader = static_cast<TsPNGMemoryReader *>(png_get_io_ptr(p_png));
    // Compares with the bytes remaining, rather than adding to the offset, so that a huge request
    // cannot wrap around and pass.
    if (p_length > t_reader->length - t_reader->offset)
        png_error(p_png, "pnglib read error");
    memcpy(p_buffer, t_reader->bytes + t_reader->offset, p_length);
    t_reader->offset += p_length;
}

// Reads the header and other chunks ahead of the pixel data, but decodes no pixels, so true says
// nothing about the image data itself. The outputs are written only on success.
bool TsImageValidatePng(const void *p_data, uint32_t p_length, uint16_t &r_width, uint16_t &r_height)
{
    png_structp t_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_silent_error, png_silent_warning);
    if (t_png == nullptr)
        return false;
    png_infop t_info = png_create_info_struct(t_png);
    png_infop t_end_info = png_create_info_struct(t_png);
    TsPNGMemoryReader t_reader = {static_cast<const uint8_t *>(p_data), p_length, 0};
    volatile bool t_success = false;
    // These need not be volatile: they are read after the block only if t_success is true, in
    // which case no jump took place.
    png_uint_32 t_width = 0, t_height = 0;
    if (t_info != nullptr && t_end_info != nullptr && setjmp(png_jmpbuf(t_png)) == 0)
    {
        png_set_read_fn(t_png, &t_reader, fakeread);
        png_read_info(t_png, t_info);
        int t_depth, t_type;
        png_get_IHDR(t_png, t_info, &t_width, &t_height, &t_depth, &t_type, nullptr, nullptr, nullptr);
        // The outputs are 16-bit, so a width of 70000 is refused rather than returned as 4464.
        t_success = t_width <= 0xFFFF && t_height <= 0xFFFF;
    }
    // Either info struct may have failed to allocate, so each is passed only if it exists.
    png_destroy_read_struct(&t_png, t_info != nullptr ? &t_info : nullptr, t_end_info != nullptr ? &t_end_info : nullptr);
    if (!t_success)
        return false;
    r_width = uint16_t(t_width);
    r_height = uint16_t(t_height);
    return true;
}
