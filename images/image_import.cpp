// Compression of edited pixels for storage and the import of image files:
// which encoder the paint compression selects, and which files are kept
// encoded rather than decoded.

#include "images/image_import.h"

#include "images/image_codecs.h"
#include "images/image_loader.h"
#include "images/image_rep_kinds.h"
#include "images/netpbm_loader.h"
#include "startup/interface_globals.h"

// Paint compression codes.
constexpr uint16_t kTsPaintCompressionGIF = 4;
constexpr uint16_t kTsPaintCompressionJPEG = 5;
constexpr uint16_t kTsPaintCompressionRLE = 6;

// Encoders write to a stream whose buffer becomes the record's data; the run-length path returns
// before that stream is opened. Transparency overrules the setting: with 5 or 6 selected, a bitmap
// that has transparent pixels falls through to PNG, as does any code not tested here.
bool TsImageCompress(const TsImageBitmap *p_bitmap, bool p_dither, TsImageCompressedBitmap *&r_compressed)
{
    bool t_transparent = TsImageBitmapHasTransparency(p_bitmap);
    if (!t_transparent && Tspaintcompression == kTsPaintCompressionRLE)
        return TsImageCompressRLE(p_bitmap, r_compressed);
    TsSystemFileHandle *t_stream = TsS_fakeopenwrite();
    if (t_stream == nullptr)
        return false;
    uint32_t t_written = 0;
    uint32_t t_compression;
    bool t_ok;
    if (Tspaintcompression == kTsPaintCompressionJPEG && !t_transparent)
    {
        t_compression = kTsImageCompressionJPEG;
        t_ok = TsImageEncodeJPEG(p_bitmap, nullptr, t_stream, t_written);
    }
    else if (Tspaintcompression == kTsPaintCompressionGIF)
    {
        t_compression = kTsImageCompressionGIF;
        t_ok = TsImageEncodeGIF(p_bitmap, t_stream, p_dither, t_written);
    }
    else
    {
        t_compression = kTsImageCompressionPNG;
        t_ok = TsImageEncodePNG(p_bitmap, nullptr, t_stream, t_written);
    }
    void *t_buffer = nullptr;
    size_t t_length = 0;
    // The stream is closed even after a failed encode. Closing also hands over the buffer, which
    // this function must then free or pass on.
    if (TsS_closetakingbuffer(t_stream, t_buffer, t_length) != IO_NORMAL)
        t_ok = false;
    TsImageCompressedBitmap *t_record = nullptr;
    // Creating the record is the last test in the chain, so when any test fails only the buffer is
    // left to free. The upper bound keeps the cast to a 32-bit size from truncating.
    if (!t_ok || t_length == 0 || t_length > UINT32_MAX || !TsImageCreateCompressedBitmap(t_compression, t_record))
    {
        TsMemoryDeallocate(t_buffer);
        return false;
    }
    t_record->data = static_cast<uint8_t *>(t_buffer);
    t_record->size = uint32_t(t_length);
    t_record->width = p_bitmap->width;
    t_record->height = p_bitmap->height;
    r_compressed = t_record;
    return true;
}

// The rest of the stream from its position as stored data of [p_compression].
static bool TsImageImportStored(TsSystemFileHandle *p_stream, uint32_t p_compression, TsImageCompressedBitmap *&r_compressed)
{
    // Only the bytes from the current position count: at 512 in a stream of 10000 bytes the length
    // is 9488. An empty rest is refused, and so is one too long for a 32-bit size.
    int64_t t_at = TsS_tell(p_stream);
    int64_t t_size = TsS_fsize(p_stream);
    if (t_at < 0 || t_size < t_at || t_size - t_at > int64_t(UINT32_MAX) || t_size == t_at)
        return false;
    uint32_t t_length = uint32_t(t_size - t_at);
    uint32_t t_width = 0, t_height = 0;
    // Only a metafile is measured here; the other formats are stored with a width and height of 0.
    if (p_compression == kTsImageCompressionMetafile && !TsImageGetMetafileGeometry(p_stream, t_width, t_height))
        return false;
    // Measuring can leave the stream past a 512-byte preamble, so it returns to the position the
    // length was computed from.
    if (p_compression == kTsImageCompressionMetafile && TsS_seek_set(p_stream, t_at) != IO_NORMAL)
        return false;
    TsImageCompressedBitmap *t_record = nullptr;
    if (!TsImageCreateCompressedBitmap(p_compression, t_record))
        return false;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_length, t_block) || TsS_readfixed(t_block, t_length, p_stream) != IO_NORMAL)
    {
        TsMemoryDeallocate(t_block);
        TsImageFreeCompressedBitmap(t_record);
        return false;
    }
    t_record->data = static_cast<uint8_t *>(t_block);
    t_record->size = t_length;
    t_record->width = t_width;
    t_record->height = t_height;
    r_compressed = t_record;
    return true;
}

// Only one of the two results is written, so a caller that tells them apart by null must clear
// both first.
bool TsImageImport(TsSystemFileHandle *p_stream, TsSystemFileHandle *p_mask_stream, uint32_t &x_xhot, uint32_t &x_yhot,
                   TsStringRef &r_name, TsImageCompressedBitmap *&r_compressed, TsImageBitmap *&r_bitmap)
{
    r_name = nullptr;
    TsImageLoaderFormat t_format;
    if (!TsImageLoader::IdentifyFormat(p_stream, t_format))
        return false;
    uint32_t t_compression;
    if (TsImageLoaderFormatToCompression(t_format, t_compression))
        return TsImageImportStored(p_stream, t_compression, r_compressed);

    TsImageLoader *t_loader = nullptr;
    if (!TsImageLoader::LoaderForStreamWithFormat(p_stream, t_format, t_loader))
        return false;
    // The loader works on copies, so a failed import leaves the caller's hot spot untouched.
    uint32_t t_xhot = x_xhot, t_yhot = x_yhot;
    TsStringRef t_name = nullptr;
    TsImageBitmap *t_bitmap = nullptr;
    // The name is a reference of its own and the bitmap is taken out of the loader, so both
    // outlive its deletion.
    bool t_ok = t_loader->GetHotSpot(t_xhot, t_yhot) && t_loader->GetName(t_name) && t_loader->TakeFirstBitmap(t_bitmap);
    delete t_loader;
    if (t_ok && p_mask_stream != nullptr && t_format == kTsImageFormatNetPBM)
    {
        TsImageBitmap *t_mask = nullptr;
        t_ok = TsImageDecodeNetPBM(p_mask_stream, t_mask) && t_mask->width == t_bitmap->width && t_mask->height == t_bitmap->height;
        for (uint32_t y = 0; t_ok && y < t_bitmap->height; y++)
        {
            uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
            const uint32_t *t_mask_row =
                reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(t_mask->pixels) + size_t(y) * t_mask->stride);
            // Any mask word other than opaque white counts, so grey clears a pixel just as black
            // does.
            for (uint32_t x = 0; x < t_bitmap->width; x++)
                if (t_mask_row[x] != 0xffffffff)
                    t_row[x] &= 0x00ffffff;
        }
        if (t_mask != nullptr)
            TsImageFreeBitmap(t_mask);
        // The loop edits alpha directly in the pixels, so the bitmap's transparency has to be
        // checked again.
        if (t_ok)
            TsImageBitmapCheckTransparency(t_bitmap);
    }
    if (!t_ok)
    {
        if (t_name != nullptr)
            TsValueRelease(t_name);
        if (t_bitmap != nullptr)
            TsImageFreeBitmap(t_bitmap);
        return false;
    }
    // Formats that carry no hot spot leave it at 0: the preset stays.
    if (t_xhot != 0 || t_yhot != 0)
    {
        // The pair is replaced as a whole: a preset of 8,8 and a file giving 0,5 end as 0,5.
        x_xhot = t_xhot;
        x_yhot = t_yhot;
    }
    r_name = t_name;
    r_bitmap = t_bitmap;
    return true;
}
