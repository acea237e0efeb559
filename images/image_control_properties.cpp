// The image control's property table and its accessors: the hot spot, the
// referenced file, the stored data and its size, the pixel, mask and alpha
// planes, the angle, repeat count, resize quality and paint compression.

#include "images/image_control.h"

#include "images/image_loader.h"
#include "images/scale.h"
#include "script/error_codes.h"

#include <cstring>

// [SECTION] Row thunks

template <typename A, void (TsImage::*F)(TsExecContext &, A &)>
static void TsImageGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsImage *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsImage::*F)(TsExecContext &, A)>
static void TsImageSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsImage *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

#define TS_IMAGE_GETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsImageGetThunk<m_type, &TsImage::m_method>)
#define TS_IMAGE_SETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsImageSetThunk<m_type, &TsImage::m_method>)

static const TsExecEnumTypeElementInfo kTsImageResizeQualityElements[] = {
    {"normal", 0, false},
    {"good", 1, false},
    {"best", 2, false},
};
const TsExecEnumTypeInfo TsImage::kResizeQualityTypeInfo = {"Interface.ImageResizeQuality", 3,
                                                            kTsImageResizeQualityElements};

static const TsExecEnumTypeElementInfo kTsImagePaintCompressionElements[] = {
    {"png", int32_t(kTsImageCompressionPNG), false},
    {"jpeg", int32_t(kTsImageCompressionJPEG), false},
    {"gif", int32_t(kTsImageCompressionGIF), false},
    {"pict", int32_t(kTsImageCompressionMetafile), false},
    {"rle", int32_t(kTsImageCompressionRLE), false},
};
const TsExecEnumTypeInfo TsImage::kPaintCompressionTypeInfo = {"Interface.ImagePaintCompression", 5,
                                                               kTsImagePaintCompressionElements};

const TsPropertyInfo TsImage::kProperties[] = {
    {kTsPropertyXHot, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetXHot), TS_IMAGE_SETTER(int32_t, SetXHot), false, false, 0},
    {kTsPropertyYHot, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetYHot), TS_IMAGE_SETTER(int32_t, SetYHot), false, false, 0},
    {kTsPropertyFileName, false, kTsPropertyTypeString, nullptr, TS_IMAGE_GETTER(TsStringRef, GetFileName), TS_IMAGE_SETTER(TsStringRef, SetFileName), false, false, 0},
    {kTsPropertyDontDither, false, kTsPropertyTypeBool, nullptr, TS_IMAGE_GETTER(bool, GetDontDither), TS_IMAGE_SETTER(bool, SetDontDither), false, false, 0},
    {kTsPropertySize, false, kTsPropertyTypeUInt32, nullptr, TS_IMAGE_GETTER(uint32_t, GetSize), nullptr, false, false, 0},
    {kTsPropertyRepeatCount, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetRepeatCount), TS_IMAGE_SETTER(int32_t, SetRepeatCount), false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyText, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetText), TS_IMAGE_SETTER(TsDataRef, SetText), false, false, 0},
    {kTsPropertyImageData, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetImageData), nullptr, false, false, 0},
    {kTsPropertyMaskData, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetMaskData), nullptr, false, false, 0},
    {kTsPropertyAlphaData, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetAlphaData), nullptr, false, false, 0},
    {kTsPropertyResizeQuality, false, kTsPropertyTypeEnum, &TsImage::kResizeQualityTypeInfo, TS_IMAGE_GETTER(int32_t, GetResizeQuality), TS_IMAGE_SETTER(int32_t, SetResizeQuality), false, false, 0},
    {kTsPropertyPaintCompression, false, kTsPropertyTypeEnum, &TsImage::kPaintCompressionTypeInfo, TS_IMAGE_GETTER(int32_t, GetPaintCompression), nullptr, false, false, 0},
    {kTsPropertyAngle, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetAngle), TS_IMAGE_SETTER(int32_t, SetAngle), false, false, 0},
};

const TsPropertyTable TsImage::kPropertyTable = {&TsControl::kPropertyTable,
                                                 sizeof(TsImage::kProperties) / sizeof(TsImage::kProperties[0]),
                                                 TsImage::kProperties};

// [SECTION] Accessors

static int16_t TsImageClampHot(int32_t p_value, uint32_t p_limit)
{
    int32_t t_limit = p_limit < 1 ? 1 : p_limit > 32767 ? 32767 : int32_t(p_limit);
    return int16_t(p_value < 1 ? 1 : p_value > t_limit ? t_limit : p_value);
}

void TsImage::GetXHot(TsExecContext &, int32_t &r_value)
{
    r_value = m_xhot;
}

void TsImage::SetXHot(TsExecContext &, int32_t p_value)
{
    uint32_t t_width, t_height;
    getgeometry(t_width, t_height);
    m_xhot = TsImageClampHot(p_value, t_width);
}

void TsImage::GetYHot(TsExecContext &, int32_t &r_value)
{
    r_value = m_yhot;
}

void TsImage::SetYHot(TsExecContext &, int32_t p_value)
{
    uint32_t t_width, t_height;
    getgeometry(t_width, t_height);
    m_yhot = TsImageClampHot(p_value, t_height);
}

void TsImage::GetFileName(TsExecContext &, TsStringRef &r_value)
{
    r_value = TsValueRetain((m_flags & kTsImageFlagHasFileName) != 0 && m_filename != nullptr ? m_filename : kTsEmptyString);
}

void TsImage::SetFileName(TsExecContext &ctxt, TsStringRef p_value)
{
    setfilenamevalue(p_value);
    if (m_filename == nullptr)
        return;
    // The name is kept as given; whether it can be read is told in the result.
    TsSystemFileHandle *t_stream = TsS_open(m_filename, kTsOpenModeRead, false, false, 0);
    bool t_ok = false;
    if (t_stream != nullptr)
    {
        TsImageLoader *t_loader = nullptr;
        if (TsImageLoader::LoaderForStream(t_stream, t_loader))
        {
            uint32_t t_width, t_height;
            t_ok = t_loader->GetGeometry(t_width, t_height);
            delete t_loader;
        }
        TsS_close(t_stream);
    }
    if (!t_ok)
        ctxt.SetTheResultToStaticCString("could not open image");
    layer_redrawall();
}

void TsImage::GetDontDither(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsImageFlagDontDither) != 0;
}

void TsImage::SetDontDither(TsExecContext &, bool p_value)
{
    m_flags = p_value ? m_flags | kTsImageFlagDontDither : m_flags & ~kTsImageFlagDontDither;
}

void TsImage::GetSize(TsExecContext &, uint32_t &r_value)
{
    r_value = 0;
    if (m_compressed == nullptr)
        return;
    if (m_compressed->size != 0)
        r_value = m_compressed->size;
    else
        for (uint32_t i = 0; m_compressed->plane_sizes != nullptr && i < m_compressed->color_count; i++)
            r_value += m_compressed->plane_sizes[i];
}

void TsImage::GetFormattedWidth(TsExecContext &, int32_t &r_value)
{
    uint32_t t_width = 0, t_height = 0;
    if (m_compressed != nullptr)
        getgeometry(t_width, t_height);
    r_value = int32_t(t_width);
}

void TsImage::GetFormattedHeight(TsExecContext &, int32_t &r_value)
{
    uint32_t t_width = 0, t_height = 0;
    if (m_compressed != nullptr)
        getgeometry(t_width, t_height);
    r_value = int32_t(t_height);
}

void TsImage::GetAngle(TsExecContext &, int32_t &r_value)
{
    r_value = m_angle;
}

void TsImage::SetAngle(TsExecContext &, int32_t p_value)
{
    int32_t t_angle = p_value % 360;
    if (t_angle < 0)
        t_angle += 360;
    m_angle = uint16_t(t_angle);
    m_flags = m_angle != 0 ? m_flags | kTsImageFlagAngle : m_flags & ~kTsImageFlagAngle;
    layer_redrawall();
}

void TsImage::GetRepeatCount(TsExecContext &, int32_t &r_value)
{
    r_value = m_repeat_count;
}

void TsImage::SetRepeatCount(TsExecContext &, int32_t p_value)
{
    m_repeat_count = int16_t(p_value < -32768 ? -32768 : p_value > 32767 ? 32767 : p_value);
    m_flags = p_value < 0 ? m_flags & ~kTsImageFlagRepeatCount : m_flags | kTsImageFlagRepeatCount;
}

void TsImage::GetResizeQuality(TsExecContext &, int32_t &r_value)
{
    r_value = m_resize_quality;
}

void TsImage::SetResizeQuality(TsExecContext &, int32_t p_value)
{
    m_resize_quality = uint8_t(p_value);
    layer_redrawall();
}

void TsImage::GetPaintCompression(TsExecContext &, int32_t &r_value)
{
    r_value = m_compressed != nullptr ? int32_t(m_compressed->compression) : 0;
}

void TsImage::GetText(TsExecContext &ctxt, TsDataRef &r_value)
{
    const uint8_t *t_bytes = nullptr;
    uint32_t t_size = 0;
    if (m_compressed != nullptr)
    {
        if (m_compressed->data != nullptr)
        {
            t_bytes = m_compressed->data;
            t_size = m_compressed->size;
        }
        else if (m_compressed->planes != nullptr && m_compressed->color_count != 0)
        {
            t_bytes = m_compressed->planes[0];
            t_size = m_compressed->plane_sizes[0];
        }
    }
    if (!TsDataCreateWithBytes(t_bytes, t_bytes != nullptr ? t_size : 0, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// Data of a format whose bytes are stored as they are: its compression.
static bool TsImageStoredCompression(TsImageLoaderFormat p_format, uint32_t &r_compression)
{
    switch (p_format)
    {
    case kTsImageFormatGIF: r_compression = kTsImageCompressionGIF; return true;
    case kTsImageFormatPNG: r_compression = kTsImageCompressionPNG; return true;
    case kTsImageFormatJPEG: r_compression = kTsImageCompressionJPEG; return true;
    default: return false;
    }
}

void TsImage::SetText(TsExecContext &, TsDataRef p_value)
{
    uint32_t t_length = TsDataGetLength(p_value);
    if (t_length == 0)
    {
        if ((m_flags & kTsImageFlagHasFileName) == 0)
        {
            TsImageFreeCompressedBitmap(m_compressed);
            m_compressed = nullptr;
            m_flags &= 0xffb87fff;
            layer_redrawall();
        }
        return;
    }
    // Bytes that are no image change nothing.
    TsSystemFileHandle *t_stream = TsS_fakeopen(TsDataGetBytePtr(p_value), t_length);
    if (t_stream == nullptr)
        return;
    TsImageLoader *t_loader = nullptr;
    if (TsImageLoader::LoaderForStream(t_stream, t_loader))
    {
        uint32_t t_width = 0, t_height = 0, t_compression = 0;
        TsImageCompressedBitmap *t_record = nullptr;
        if (TsImageStoredCompression(t_loader->GetFormat(), t_compression))
        {
            if (t_loader->GetGeometry(t_width, t_height) && TsImageCreateCompressedBitmap(t_compression, t_record))
            {
                void *t_copy = nullptr;
                if (TsMemoryAllocateCopy(TsDataGetBytePtr(p_value), t_length, t_copy))
                {
                    t_record->data = static_cast<uint8_t *>(t_copy);
                    t_record->size = t_length;
                    t_record->width = t_width;
                    t_record->height = t_height;
                }
                else
                {
                    TsImageFreeCompressedBitmap(t_record);
                    t_record = nullptr;
                }
            }
        }
        else
        {
            TsBitmapFrame *t_frames = nullptr;
            uint32_t t_count = 0;
            if (t_loader->GetFrames(t_frames, t_count) && t_count > 0 && t_frames[0].image != nullptr &&
                TsImageCompressRLE(t_frames[0].image, t_record))
            {
                t_record->width = t_frames[0].image->width;
                t_record->height = t_frames[0].image->height;
            }
        }
        if (t_record != nullptr)
        {
            if (setcompressedbitmap(t_record))
                layer_redrawall();
            TsImageFreeCompressedBitmap(t_record);
        }
        delete t_loader;
    }
    TsS_close(t_stream);
}

// 0: the pixels as bytes A, R, G, B; 1: the mask; 2: the alpha.
void TsImage::getpixelbytes(TsExecContext &ctxt, uint32_t p_which, TsDataRef &r_value)
{
    uint32_t t_width = m_rect.width, t_height = m_rect.height;
    uint64_t t_bytes_per = p_which == 0 ? 4 : 1;
    uint64_t t_total = uint64_t(t_width) * t_height * t_bytes_per;
    if (t_total > UINT32_MAX)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_total != 0 ? size_t(t_total) : 1, t_block))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uint8_t *t_out = static_cast<uint8_t *>(t_block);
    memset(t_out, 0, size_t(t_total));
    TsImageBitmap *t_bitmap = nullptr;
    if (m_compressed != nullptr && t_total != 0)
    {
        if (!decodebitmap(t_bitmap))
        {
            TsMemoryDeallocate(t_block);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        if (t_bitmap->width != t_width || t_bitmap->height != t_height)
        {
            TsImageBitmap *t_scaled = nullptr;
            if (!TsImageScaleBitmap(t_bitmap, t_width, t_height, m_resize_quality, t_scaled))
            {
                TsImageFreeBitmap(t_bitmap);
                TsMemoryDeallocate(t_block);
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            TsImageFreeBitmap(t_bitmap);
            t_bitmap = t_scaled;
        }
        for (uint32_t y = 0; y < t_height; y++)
        {
            const uint32_t *t_row = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
            for (uint32_t x = 0; x < t_width; x++)
            {
                uint32_t t_pixel = t_row[x];
                size_t t_at = (size_t(y) * t_width + x) * size_t(t_bytes_per);
                uint8_t t_alpha = uint8_t(t_pixel >> 24);
                if (p_which == 0)
                {
                    t_out[t_at] = t_alpha;
                    t_out[t_at + 1] = uint8_t(t_pixel >> 16);
                    t_out[t_at + 2] = uint8_t(t_pixel >> 8);
                    t_out[t_at + 3] = uint8_t(t_pixel);
                }
                else if (p_which == 1)
                    t_out[t_at] = t_alpha == 0 ? 0 : 255;
                else
                    t_out[t_at] = t_alpha;
            }
        }
        TsImageFreeBitmap(t_bitmap);
    }
    if (!TsDataCreateWithBytesAndRelease(t_out, uindex_t(t_total), r_value))
    {
        TsMemoryDeallocate(t_block);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsImage::GetImageData(TsExecContext &ctxt, TsDataRef &r_value)
{
    getpixelbytes(ctxt, 0, r_value);
}

void TsImage::GetMaskData(TsExecContext &ctxt, TsDataRef &r_value)
{
    getpixelbytes(ctxt, 1, r_value);
}

void TsImage::GetAlphaData(TsExecContext &ctxt, TsDataRef &r_value)
{
    getpixelbytes(ctxt, 2, r_value);
}
