// The image control's property table and its accessors: the hot spot, the
// referenced file, the stored data and its size, the pixel, mask and alpha
// planes, the angle, repeat count, resize quality and paint compression.

#include "images/image_control.h"

#include "images/image_import.h"
#include "images/image_loader.h"
#include "images/image_rep_kinds.h"
#include "images/scale.h"
#include "script/error_codes.h"

#include <cstring>

// [SECTION] Row thunks

template <typename A, void (TsImage::*F)(TsExecContext &, A &)>
static void TsImageGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsImage *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The member function is a template argument, so each accessor gets a plain function of its own
// whose address fits in the table. p_target must be a TsObjectPtr whose object is a TsImage,
// because the casts do not check it.
template <typename A, void (TsImage::*F)(TsExecContext &, A)>
static void TsImageSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsImage *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// The cast to TsPropertyThunk drops the value's type, so the compiler can't tell whether a row's
// accessor goes with its kTsPropertyType. Both must be kept in step by hand.
#define TS_IMAGE_GETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsImageGetThunk<m_type, &TsImage::m_method>)
#define TS_IMAGE_SETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsImageSetThunk<m_type, &TsImage::m_method>)

static const TsExecEnumTypeElementInfo kTsImageResizeQualityElements[] = {
    {"normal", 0, false},
    {"good", 1, false},
    {"best", 2, false},
};
// The count is written by hand and must follow the number of elements above; the same holds for
// the paint compression type.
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

// Each row ties a property to its value type, its enum description if it has one, and its getter
// and setter. A null setter marks a property that can only be read, such as the size or the frame
// count. The two pixmap id rows share one pair of accessors.
const TsPropertyInfo TsImage::kProperties[] = {
    {kTsPropertyXHot, false, kTsPropertyTypeInt16, nullptr, TS_IMAGE_GETTER(int32_t, GetXHot), TS_IMAGE_SETTER(int32_t, SetXHot), false, false, 0},
    {kTsPropertyYHot, false, kTsPropertyTypeInt16, nullptr, TS_IMAGE_GETTER(int32_t, GetYHot), TS_IMAGE_SETTER(int32_t, SetYHot), false, false, 0},
    {kTsPropertyFileName, false, kTsPropertyTypeString, nullptr, TS_IMAGE_GETTER(TsStringRef, GetFileName), TS_IMAGE_SETTER(TsStringRef, SetFileName), false, false, 0},
    {kTsPropertyDontDither, false, kTsPropertyTypeBool, nullptr, TS_IMAGE_GETTER(bool, GetDontDither), TS_IMAGE_SETTER(bool, SetDontDither), false, false, 0},
    {kTsPropertySize, false, kTsPropertyTypeUInt32, nullptr, TS_IMAGE_GETTER(uint32_t, GetSize), nullptr, false, false, 0},
    {kTsPropertyRepeatCount, false, kTsPropertyTypeInt16, nullptr, TS_IMAGE_GETTER(int32_t, GetRepeatCount), TS_IMAGE_SETTER(int32_t, SetRepeatCount), false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyText, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetText), TS_IMAGE_SETTER(TsDataRef, SetText), false, false, 0},
    {kTsPropertyImageData, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetImageData), TS_IMAGE_SETTER(TsDataRef, SetImageData), false, false, 0},
    {kTsPropertyMaskData, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetMaskData), TS_IMAGE_SETTER(TsDataRef, SetMaskData), false, false, 0},
    {kTsPropertyAlphaData, false, kTsPropertyTypeBinaryString, nullptr, TS_IMAGE_GETTER(TsDataRef, GetAlphaData), TS_IMAGE_SETTER(TsDataRef, SetAlphaData), false, false, 0},
    {kTsPropertyMagnify, false, kTsPropertyTypeBool, nullptr, TS_IMAGE_GETTER(bool, GetMagnify), TS_IMAGE_SETTER(bool, SetMagnify), false, false, 0},
    {kTsPropertyHotSpot, false, kTsPropertyTypePoint, nullptr, TS_IMAGE_GETTER(TsPoint, GetHotSpot), TS_IMAGE_SETTER(TsPoint, SetHotSpot), false, false, 0},
    {kTsPropertyCurrentFrame, false, kTsPropertyTypeUInt16, nullptr, TS_IMAGE_GETTER(uint32_t, GetCurrentFrame), TS_IMAGE_SETTER(uint32_t, SetCurrentFrame), false, false, 0},
    {kTsPropertyFrameCount, false, kTsPropertyTypeInt32, nullptr, TS_IMAGE_GETTER(int32_t, GetFrameCount), nullptr, false, false, 0},
    {kTsPropertyPalindromeFrames, false, kTsPropertyTypeBool, nullptr, TS_IMAGE_GETTER(bool, GetPalindromeFrames), TS_IMAGE_SETTER(bool, SetPalindromeFrames), false, false, 0},
    {kTsPropertyConstantMask, false, kTsPropertyTypeBool, nullptr, TS_IMAGE_GETTER(bool, GetConstantMask), TS_IMAGE_SETTER(bool, SetConstantMask), false, false, 0},
    {kTsPropertyImagePixmapId, false, kTsPropertyTypeOptionalUInt16, nullptr, TS_IMAGE_GETTER(uint32_t *, GetPixmapId), TS_IMAGE_SETTER(uint32_t *, SetPixmapId), false, false, 0},
    {kTsPropertyMaskPixmapId, false, kTsPropertyTypeOptionalUInt16, nullptr, TS_IMAGE_GETTER(uint32_t *, GetPixmapId), TS_IMAGE_SETTER(uint32_t *, SetPixmapId), false, false, 0},
    {kTsPropertyCenterRect, false, kTsPropertyTypeOptionalRectangle, nullptr, TS_IMAGE_GETTER(TsRectangle *, GetCenterRectangle), TS_IMAGE_SETTER(TsRectangle *, SetCenterRectangle), false, false, 0},
    {kTsPropertyAlwaysBuffer, false, kTsPropertyTypeBool, nullptr, TS_IMAGE_GETTER(bool, GetAlwaysBuffer), TS_IMAGE_SETTER(bool, SetAlwaysBuffer), false, false, 0},
    {kTsPropertyResizeQuality, false, kTsPropertyTypeEnum, &TsImage::kResizeQualityTypeInfo, TS_IMAGE_GETTER(int32_t, GetResizeQuality), TS_IMAGE_SETTER(int32_t, SetResizeQuality), false, false, 0},
    {kTsPropertyPaintCompression, false, kTsPropertyTypeEnum, &TsImage::kPaintCompressionTypeInfo, TS_IMAGE_GETTER(int32_t, GetPaintCompression), nullptr, false, false, 0},
    {kTsPropertyAngle, false, kTsPropertyTypeInt16, nullptr, TS_IMAGE_GETTER(int32_t, GetAngle), TS_IMAGE_SETTER(int32_t, SetAngle), false, false, 0},
};

// Links to the control's own table and takes the row count from the array, so a new row needs no
// change here.
const TsPropertyTable TsImage::kPropertyTable = {&TsControl::kPropertyTable,
                                                 sizeof(TsImage::kProperties) / sizeof(TsImage::kProperties[0]),
                                                 TsImage::kProperties};

// [SECTION] Accessors

static int16_t TsImageClampHot(int32_t p_value, uint32_t p_limit)
{
    // The limit itself is held within 1 to 32767, which keeps the result in range for int16_t and
    // makes 1 the smallest hot spot. With a limit of 100, a value of 0 gives 1 and 250 gives 100;
    // with a limit of 0 the result is 1.
    int32_t t_limit = p_limit < 1 ? 1 : p_limit > 32767 ? 32767 : int32_t(p_limit);
    return int16_t(p_value < 1 ? 1 : p_value > t_limit ? t_limit : p_value);
}

void TsImage::GetHotSpot(TsExecContext &, TsPoint &r_value)
{
    r_value = TsPoint{m_xhot, m_yhot};
}

// The coordinates are limited by what getgeometry reports and not by the control's rectangle.
// SetXHot and SetYHot do the same for one axis.
void TsImage::SetHotSpot(TsExecContext &, TsPoint p_value)
{
    uint32_t t_width, t_height;
    getgeometry(t_width, t_height);
    m_xhot = TsImageClampHot(p_value.x, t_width);
    m_yhot = TsImageClampHot(p_value.y, t_height);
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
    // The name counts only while the flag is set; otherwise the empty string is returned. Either
    // one is retained, so the caller receives a reference that it must release.
    r_value = TsValueRetain((m_flags & kTsImageFlagHasFileName) != 0 && m_filename != nullptr ? m_filename : kTsEmptyString);
}

void TsImage::SetFileName(TsExecContext &ctxt, TsStringRef p_value)
{
    bool t_empty = p_value == nullptr || TsStringIsEmpty(p_value);
    bool t_referenced = m_rep != nullptr && m_rep->GetType() == kTsImageRepTypeReferenced;
    // Setting the name already held does nothing and leaves the result as it was; the comparison
    // is exact, so a change of case counts as a new name. An empty name is let through while the
    // image still has a referenced representation, so that it can be dropped.
    if (!(t_referenced && t_empty) && (m_flags & kTsImageFlagHasFileName) != 0 && m_filename != nullptr &&
        p_value != nullptr && TsStringIsEqualTo(p_value, m_filename, kTsUnicodeCompareOptionExact))
        return;
    // Without a file name there is nothing to remove, and stopping here keeps an image's stored
    // data from being touched by an empty name.
    if (t_empty && (m_flags & kTsImageFlagHasFileName) == 0)
        return;
    (void)setfilename(p_value); // a name that gives no file is kept, and the result says so below
    resetimage();
    // The outcome is read from m_rep after the name is set and the image reset. A file that gives
    // no image is reported in the result and raises no script error, while clearing the name
    // counts as success.
    if (m_rep != nullptr || t_empty)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("could not open image");
}

void TsImage::GetDontDither(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsImageFlagDontDither) != 0;
}

void TsImage::SetDontDither(TsExecContext &, bool p_value)
{
    m_flags = p_value ? m_flags | kTsImageFlagDontDither : m_flags & ~kTsImageFlagDontDither;
}

// Gives the bytes of the encoded data. When the single size is 0 the plane sizes are added up, so
// planes of 300, 200 and 100 bytes give 600. An image without stored data gives 0.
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

// This is the width of the source picture, whatever size the control has, and 0 when no geometry
// can be had.
void TsImage::GetFormattedWidth(TsExecContext &, int32_t &r_value)
{
    uint32_t t_width = 0, t_height = 0;
    if (!getsourcegeometry(t_width, t_height))
        t_width = 0;
    r_value = int32_t(t_width);
}

void TsImage::GetFormattedHeight(TsExecContext &, int32_t &r_value)
{
    uint32_t t_width = 0, t_height = 0;
    if (!getsourcegeometry(t_width, t_height))
        t_height = 0;
    r_value = int32_t(t_height);
}

void TsImage::GetAngle(TsExecContext &, int32_t &r_value)
{
    r_value = m_angle;
}

void TsImage::SetAngle(TsExecContext &, int32_t p_value)
{
    // Any angle is brought into 0 to 359 first, so 450 becomes 90 and -90 becomes 270. The
    // comparison below then also sees equal turns as equal and does not transform again.
    int32_t t_angle = p_value % 360;
    if (t_angle < 0)
        t_angle += 360;
    if (uint16_t(t_angle) == m_angle)
        return;
    // Taken before the transform, so that the layer is told which area the control covered before
    // the turn.
    TsRectangle t_old = m_rect;
    rotate_transform(t_angle);
    // Stored only after rotate_transform has run; during that call m_angle still holds the former
    // angle.
    m_angle = uint16_t(t_angle);
    // The flag follows the angle: it is set exactly when the angle is not 0.
    m_flags = m_angle != 0 ? m_flags | kTsImageFlagAngle : m_flags & ~kTsImageFlagAngle;
    if (m_parent != nullptr)
        layer_rectchanged(t_old, true);
}

void TsImage::GetRepeatCount(TsExecContext &, int32_t &r_value)
{
    r_value = m_repeat_count;
}

void TsImage::SetRepeatCount(TsExecContext &, int32_t p_value)
{
    // Values outside the int16_t range are held at its ends, so 40000 is stored as 32767.
    m_repeat_count = int16_t(p_value < -32768 ? -32768 : p_value > 32767 ? 32767 : p_value);
    // Setting the count also starts the countdown afresh, even when the value is the same as
    // before.
    m_repeats_left = m_repeat_count;
    // The flag is cleared for a negative count and set for 0 and above.
    m_flags = p_value < 0 ? m_flags & ~kTsImageFlagRepeatCount : m_flags | kTsImageFlagRepeatCount;
    // Only an open image with a representation and a count other than 0 starts moving at once;
    // otherwise the new count is just kept.
    if (getopencount() == 0 || m_rep == nullptr || p_value == 0)
        return;
    uint32_t t_count = m_rep->GetFrameCount();
    if (t_count < 2)
        return;
    // Playing goes on with the next frame and wraps at the end: with 5 frames, frame 4 is followed
    // by 0. The frame is set before the animation is restarted.
    setframe(m_current_frame + 1 >= int32_t(t_count) ? 0 : m_current_frame + 1);
    restartanimation();
}

void TsImage::GetCurrentFrame(TsExecContext &, uint32_t &r_value)
{
    // Frames are counted from 0 in the image and from 1 in the property.
    r_value = uint32_t(m_current_frame) + 1;
}

void TsImage::SetCurrentFrame(TsExecContext &, uint32_t p_value)
{
    // Large values are capped before the conversion, since they would turn negative as int32_t.
    // There is no check against the frame count here: 1 reaches setframe as 0, and 0 reaches it as
    // -1.
    setframe(p_value > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(p_value) - 1);
}

void TsImage::GetFrameCount(TsExecContext &, int32_t &r_value)
{
    uint32_t t_count = m_rep != nullptr ? m_rep->GetFrameCount() : 0;
    // A still picture reports 0 and not 1, so any count above 0 means at least two frames.
    r_value = t_count < 2 ? 0 : int32_t(t_count > INT32_MAX ? INT32_MAX : t_count);
}

// Sets or clears [p_bit] of the flags; true when it changed.
static bool TsImageChangeFlag(uint32_t &x_flags, uint32_t p_bit, bool p_value)
{
    uint32_t t_old = x_flags;
    x_flags = p_value ? x_flags | p_bit : x_flags & ~p_bit;
    return x_flags != t_old;
}

void TsImage::GetPalindromeFrames(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsImageFlagPalindrome) != 0;
}

void TsImage::SetPalindromeFrames(TsExecContext &, bool p_value)
{
    // The redraw is asked for only when the bit really changed; the constant mask and always
    // buffer setters work the same way.
    if (TsImageChangeFlag(m_flags, kTsImageFlagPalindrome, p_value))
        layer_redrawall();
}

void TsImage::GetConstantMask(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsImageFlagConstantMask) != 0;
}

void TsImage::SetConstantMask(TsExecContext &, bool p_value)
{
    if (TsImageChangeFlag(m_flags, kTsImageFlagConstantMask, p_value))
        layer_redrawall();
}

void TsImage::GetAlwaysBuffer(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsImageFlagAlwaysBuffer) != 0;
}

void TsImage::SetAlwaysBuffer(TsExecContext &, bool p_value)
{
    if (TsImageChangeFlag(m_flags, kTsImageFlagAlwaysBuffer, p_value))
        layer_redrawall();
}

void TsImage::GetResizeQuality(TsExecContext &, int32_t &r_value)
{
    r_value = m_resize_quality;
}

void TsImage::SetResizeQuality(TsExecContext &, int32_t p_value)
{
    // Only the low byte is kept, which is enough for the values 0 to 2 of the enum table.
    m_resize_quality = uint8_t(p_value);
}

void TsImage::GetPaintCompression(TsExecContext &, int32_t &r_value)
{
    r_value = int32_t(getcompression());
}

void TsImage::GetText(TsExecContext &ctxt, TsDataRef &r_value)
{
    // An edit in progress is finished before m_compressed is looked at, because the stored data is
    // what gets returned.
    if (isediting())
        finishediting();
    const uint8_t *t_bytes = nullptr;
    uint32_t t_size = 0;
    if (m_compressed != nullptr)
    {
        // Data in one block is returned whole. Data kept as separate planes gives the first plane
        // only, and an image with neither gives empty data.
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

// Replaces the image with the one encoded in the bytes. The import yields encoded data or a
// bitmap, and the encoded data is preferred when it is there.
void TsImage::SetText(TsExecContext &, TsDataRef p_value)
{
    uint32_t t_length = TsDataGetLength(p_value);
    if (t_length == 0)
    {
        // Empty text clears the stored image, but an image that references a file ignores it and
        // keeps its picture.
        if ((m_flags & kTsImageFlagHasFileName) == 0)
        {
            // The representation is let go before the compressed data is freed, so that it is not
            // left standing on freed memory.
            setrep(nullptr);
            TsImageFreeCompressedBitmap(m_compressed);
            m_compressed = nullptr;
            m_flags &= 0xffb87fff;
            resetimage();
        }
        return;
    }
    // Bytes that are no image change nothing.
    TsSystemFileHandle *t_stream = TsS_fakeopen(TsDataGetBytePtr(p_value), t_length);
    if (t_stream == nullptr)
        return;
    // The hot spot and the name that the import hands back are not used further here; the name is
    // only released.
    uint32_t t_xhot = 1, t_yhot = 1;
    TsStringRef t_name = nullptr;
    TsImageCompressedBitmap *t_compressed = nullptr;
    TsImageBitmap *t_bitmap = nullptr;
    bool t_ok = TsImageImport(t_stream, nullptr, t_xhot, t_yhot, t_name, t_compressed, t_bitmap);
    TsS_close(t_stream);
    if (t_ok)
    {
        // Metafile data skips this probe and keeps the size that the import gave it.
        if (t_compressed != nullptr && t_compressed->compression != kTsImageCompressionMetafile)
        {
            // The size of encoded data comes from its header.
            TsImageRep *t_probe = nullptr;
            uint32_t t_width = 0, t_height = 0;
            // If no representation can be made from the data, the size from the import stands. If
            // one is made but can't tell its geometry, the whole set is given up and the image
            // stays unchanged.
            if (TsImageRepGetResident(t_compressed->data, t_compressed->size, t_probe))
            {
                if (t_probe->GetGeometry(t_width, t_height))
                {
                    t_compressed->width = t_width;
                    t_compressed->height = t_height;
                }
                else
                    t_ok = false;
                t_probe->Release();
            }
        }
        if (t_ok)
            t_ok = t_compressed != nullptr ? setcompressedbitmap(t_compressed) : setbitmap(t_bitmap, false);
    }
    // Both results are freed here on success and on failure, so setcompressedbitmap and setbitmap
    // must not hold on to these pointers.
    TsImageFreeCompressedBitmap(t_compressed);
    if (t_bitmap != nullptr)
        TsImageFreeBitmap(t_bitmap);
    if (t_name != nullptr)
        TsValueRelease(t_name);
    // The image is reset only once new data was stored.
    if (t_ok)
        resetimage();
}

// 0: the pixels as bytes A, R, G, B; 1: the mask; 2: the alpha.
void TsImage::getpixelbytes(TsExecContext &ctxt, uint32_t p_which, TsDataRef &r_value)
{
    // The output follows the control's rectangle: rows from top to bottom, with no padding between
    // them.
    uint32_t t_width = m_rect.width, t_height = m_rect.height;
    uint64_t t_bytes_per = p_which == 0 ? 4 : 1;
    // The product is made in 64 bits so that the check below can see an overflow. A control of
    // 40000 by 30000 needs 4800000000 bytes for its colours, which is beyond UINT32_MAX and is
    // refused.
    uint64_t t_total = uint64_t(t_width) * t_height * t_bytes_per;
    if (t_total > UINT32_MAX)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    void *t_block = nullptr;
    // A control without area still asks for one byte, so no allocation of size 0 is made; the data
    // returned is then empty.
    if (!TsMemoryAllocate(t_total != 0 ? size_t(t_total) : 1, t_block))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uint8_t *t_out = static_cast<uint8_t *>(t_block);
    // The zeros are the answer for an image without a representation: data of full length, with
    // every byte 0.
    memset(t_out, 0, size_t(t_total));
    TsImageBitmap *t_bitmap = nullptr;
    if (m_rep != nullptr && t_total != 0)
    {
        // Read without opening and closing the image, which would cancel
        // a running animation's timer.
        bool t_ok = copybitmap(t_bitmap);
        // The loops below run over the control's size, so a copy of any other size would be read
        // out of step or beyond its end. It is refused as an error.
        if (!t_ok || t_bitmap->width != t_width || t_bitmap->height != t_height)
        {
            if (t_bitmap != nullptr)
                TsImageFreeBitmap(t_bitmap);
            TsMemoryDeallocate(t_block);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        for (uint32_t y = 0; y < t_height; y++)
        {
            // The stride counts bytes and not pixels, so the row address is worked out on a byte
            // pointer.
            const uint32_t *t_row = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
            for (uint32_t x = 0; x < t_width; x++)
            {
                uint32_t t_pixel = t_row[x];
                // In a control 10 wide, the pixel at x 3 and y 2 starts at byte 23 of a mask and
                // at byte 92 of the colour data.
                size_t t_at = (size_t(y) * t_width + x) * size_t(t_bytes_per);
                // The alpha is the top byte of the pixel. 0x80ff4020 gives the bytes 80 ff 40 20
                // as pixels, 255 in the mask and 128 as alpha; the mask is 0 only where the alpha
                // is 0.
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
    // On success the new data value owns the block, so it is freed here only when the call fails.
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

// The reverse of getpixelbytes: it takes a copy of the image, overwrites the colours or the alpha,
// and stores the copy. Empty data changes nothing.
void TsImage::setpixelbytes(TsExecContext &, uint32_t p_which, TsDataRef p_value)
{
    uint32_t t_length = TsDataGetLength(p_value);
    if (t_length == 0)
        return;
    TsImageBitmap *t_bitmap = nullptr;
    bool t_ok;
    if (m_rep != nullptr)
        t_ok = copybitmap(t_bitmap);
    else
    {
        // An image with no representation starts as opaque black at the control's size, so colours
        // set on it show up and a mask has something to cut.
        t_ok = TsImageBitmapCreate(m_rect.width, m_rect.height, t_bitmap);
        if (t_ok)
            TsImageBitmapSet(t_bitmap, 0xff000000);
    }
    // A bitmap without area is skipped, which also keeps the divisions by the height below from
    // dividing by zero.
    if (t_ok && t_bitmap->height != 0 && t_bitmap->width != 0)
    {
        const uint8_t *t_bytes = TsDataGetBytePtr(p_value);
        uint32_t t_width = t_bitmap->width, t_height = t_bitmap->height;
        if (p_which == 0)
        {
            // Each row takes the next r bytes, 4 a pixel; alpha stays.
            uint64_t t_row = t_length / t_height;
            // The row length comes from the data and not from the width, so short data fills the
            // left part of every row. For 10 by 10 pixels, 200 bytes give rows of 20 bytes, or 5
            // pixels; 600 bytes give 60, cut to 40. Fewer bytes than rows give 0, and no pixel
            // changes.
            if (t_row > uint64_t(t_width) * 4)
                t_row = uint64_t(t_width) * 4;
            for (uint32_t y = 0; y < t_height; y++)
            {
                uint32_t *t_pixels = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
                const uint8_t *t_src = t_bytes + size_t(y) * size_t(t_row);
                // Whole pixels only: a row of 22 bytes sets 5 pixels and skips 2 bytes, and the
                // next row starts at byte 22. The first of each four bytes is passed over, since
                // getpixelbytes puts the alpha there.
                for (uint32_t x = 0; x < t_row / 4; x++)
                    t_pixels[x] = (t_pixels[x] & 0xff000000) | (uint32_t(t_src[x * 4 + 1]) << 16) | (uint32_t(t_src[x * 4 + 2]) << 8) |
                                  t_src[x * 4 + 3];
            }
        }
        else
        {
            // The same division as for colours, but with one byte a pixel: 50 bytes for 10 by 10
            // pixels cover the left 5 columns.
            uint32_t t_row = t_length / t_height;
            if (t_row > t_width)
                t_row = t_width;
            for (uint32_t y = 0; y < t_height; y++)
            {
                uint32_t *t_pixels = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
                const uint8_t *t_src = t_bytes + size_t(y) * t_row;
                for (uint32_t x = 0; x < t_row; x++)
                {
                    // Alpha bytes are taken as they are, while a mask knows only two states: 0
                    // hides the pixel and any other value makes it fully opaque.
                    uint32_t t_alpha = p_which == 2 ? t_src[x] : t_src[x] == 0 ? 0 : 255;
                    t_pixels[x] = (t_pixels[x] & 0x00ffffff) | (t_alpha << 24);
                }
            }
            // Needed only in this branch, because setting colours leaves each alpha as it was.
            TsImageBitmapCheckTransparency(t_bitmap);
        }
        (void)setbitmap(t_bitmap, false); // without memory to store it the old data stays; the set does not fail
    }
    if (t_bitmap != nullptr)
        TsImageFreeBitmap(t_bitmap);
    // The reset happens even when the copy or the store failed; only empty data returns before it.
    resetimage();
}

void TsImage::SetImageData(TsExecContext &ctxt, TsDataRef p_value)
{
    setpixelbytes(ctxt, 0, p_value);
}

void TsImage::SetMaskData(TsExecContext &ctxt, TsDataRef p_value)
{
    setpixelbytes(ctxt, 1, p_value);
}

void TsImage::SetAlphaData(TsExecContext &ctxt, TsDataRef p_value)
{
    setpixelbytes(ctxt, 2, p_value);
}

void TsImage::GetPixmapId(TsExecContext &, uint32_t *&r_value)
{
    // Images keep no pixmaps: the ids are always empty.
    r_value = nullptr;
}

// A value set for either pixmap id is accepted and dropped, without an error to the script.
void TsImage::SetPixmapId(TsExecContext &, uint32_t *)
{
}

void TsImage::GetCenterRectangle(TsExecContext &, TsRectangle *&r_value)
{
    if (!hascenterrect())
    {
        // A null pointer tells the caller that there is no rectangle. Otherwise the caller must
        // have supplied the storage that r_value points to, as the rectangle is written straight
        // into it.
        r_value = nullptr;
        return;
    }
    *r_value = TsRectangle{m_center_x, m_center_y, m_center_width, m_center_height};
}

void TsImage::SetCenterRectangle(TsExecContext &, TsRectangle *p_value)
{
    if (p_value == nullptr)
    {
        // No rectangle is stored as a position of -32768 with a size of 65535. A rectangle that
        // was set can't have that position, because negative coordinates are raised to 0 below.
        m_center_x = m_center_y = -32768;
        m_center_width = m_center_height = 65535;
    }
    else
    {
        // Only the position is corrected and the size stays, so x -5 with width 20 becomes x 0
        // with width 20, and the right edge moves from 15 to 20.
        m_center_x = p_value->x < 0 ? 0 : p_value->x;
        m_center_y = p_value->y < 0 ? 0 : p_value->y;
        m_center_width = p_value->width;
        m_center_height = p_value->height;
    }
    // A closed image is not redrawn; the stored values are enough until it is opened.
    if (getopencount() != 0)
        layer_redrawall();
}
