// The image control: a control that holds one image, as a file it names or
// as stored data (run-length coded pixels, or the bytes of a GIF, JPEG, PNG
// or metafile), with its hot spot, angle, repeat count, resize quality and
// centre rectangle; its record in stack files and its property table.
// Drawing is the control base's until images draw themselves.

#ifndef TS_IMAGES_IMAGE_CONTROL_H
#define TS_IMAGES_IMAGE_CONTROL_H

#include "images/rle.h"
#include "objects/control.h"

class TsObjectInputStream;
class TsObjectOutputStream;

// Bits of the object flags word that belong to images.
enum : uint32_t
{
    kTsImageFlagDontDither = 0x00004000,
    kTsImageFlagTrueColorRLE = 0x00008000,
    kTsImageFlagHasFileName = 0x00010000,
    kTsImageFlagCompressionMask = 0x00460000,
    kTsImageFlagNoBlack = 0x00080000,
    kTsImageFlagRepeatCount = 0x00100000,
    kTsImageFlagPalindrome = 0x00200000,
    kTsImageFlagDataSize = 0x00800000,
    kTsImageFlagAlwaysBuffer = 0x01000000,
    kTsImageFlagConstantMask = 0x02000000,
    kTsImageFlagAngle = 0x04000000,
    kTsImageFlagLockLocation = 0x08000000,
    // Cleared whenever the data is replaced.
    kTsImageDataFlagsKeep = 0xffb07fff,
};

class TsImage : public TsControl
{
public:
    TsImage();
    TsImage(const TsImage &p_source);
    ~TsImage() override;

    uint32_t gettype() const override { return kTsObjectTypeImage; }
    const char *gettypestring() const override { return "image"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    void draw(TsContext *, const TsRectangle &, bool, bool) override {}

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // The stored data, owned by the image; null when it has none.
    const TsImageCompressedBitmap *getcompressed() const { return m_compressed; }
    // Replaces the data with a copy of [p_compressed] (null removes it),
    // setting the data flags that describe it. False, leaving the image
    // without data, for a compression of no known kind or memory failure.
    [[nodiscard]] bool setcompressedbitmap(const TsImageCompressedBitmap *p_compressed);
    // The referenced file's name, or null.
    TsStringRef getfilename() const { return m_filename; }
    // Makes the image reference [p_name] (the empty name removes it).
    void setfilenamevalue(TsStringRef p_name);
    // Decodes the data into a new straight bitmap; false without data or
    // when it cannot be decoded.
    [[nodiscard]] bool decodebitmap(TsImageBitmap *&r_bitmap) const;
    // The size of the stored image: the data's own, else the control's.
    void getgeometry(uint32_t &r_width, uint32_t &r_height) const;

    int16_t getxhot() const { return m_xhot; }
    int16_t getyhot() const { return m_yhot; }
    uint16_t getangle() const { return m_angle; }
    int16_t getrepeatcount() const { return m_repeat_count; }
    uint8_t getresizequality() const { return m_resize_quality; }
    bool hascenterrect() const { return m_center_x != -32768; }

    // [SECTION] Property accessors
    void GetXHot(TsExecContext &ctxt, int32_t &r_value);
    void SetXHot(TsExecContext &ctxt, int32_t p_value);
    void GetYHot(TsExecContext &ctxt, int32_t &r_value);
    void SetYHot(TsExecContext &ctxt, int32_t p_value);
    void GetFileName(TsExecContext &ctxt, TsStringRef &r_value);
    void SetFileName(TsExecContext &ctxt, TsStringRef p_value);
    void GetSize(TsExecContext &ctxt, uint32_t &r_value);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_value);
    void GetAngle(TsExecContext &ctxt, int32_t &r_value);
    void SetAngle(TsExecContext &ctxt, int32_t p_value);
    void GetRepeatCount(TsExecContext &ctxt, int32_t &r_value);
    void SetRepeatCount(TsExecContext &ctxt, int32_t p_value);
    void GetDontDither(TsExecContext &ctxt, bool &r_value);
    void SetDontDither(TsExecContext &ctxt, bool p_value);
    void GetText(TsExecContext &ctxt, TsDataRef &r_value);
    void SetText(TsExecContext &ctxt, TsDataRef p_value);
    void GetImageData(TsExecContext &ctxt, TsDataRef &r_value);
    void GetMaskData(TsExecContext &ctxt, TsDataRef &r_value);
    void GetAlphaData(TsExecContext &ctxt, TsDataRef &r_value);
    void GetResizeQuality(TsExecContext &ctxt, int32_t &r_value);
    void SetResizeQuality(TsExecContext &ctxt, int32_t p_value);
    void GetPaintCompression(TsExecContext &ctxt, int32_t &r_value);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsExecEnumTypeInfo kResizeQualityTypeInfo;
    static const TsExecEnumTypeInfo kPaintCompressionTypeInfo;

private:
    IO_stat savedata(TsSystemFileHandle *p_handle);
    IO_stat loaddata(TsSystemFileHandle *p_handle, uint32_t p_version);
    void freeheld();
    // The per-pixel planes: 4 bytes a pixel, the mask or the alpha.
    void getpixelbytes(TsExecContext &ctxt, uint32_t p_which, TsDataRef &r_value);

    TsImageCompressedBitmap *m_compressed = nullptr; // owned
    TsStringRef m_filename = nullptr;                // owned
    int16_t m_xhot = 1;
    int16_t m_yhot = 1;
    uint16_t m_angle = 0;
    int16_t m_current_frame = 0;
    int16_t m_repeat_count = 0;
    uint8_t m_resize_quality = 0;
    int16_t m_center_x = -32768;
    int16_t m_center_y = -32768;
    uint16_t m_center_width = 65535;
    uint16_t m_center_height = 65535;

    // The control's own colours as the extension block holds them while
    // the common record carries the data's colour table.
    bool m_have_held = false;
    uint16_t m_held_count = 0;
    uint16_t m_held_flags = 0;
    TsColor *m_held_colors = nullptr;      // owned
    TsStringRef *m_held_names = nullptr;   // owned, m_held_count entries
    uint16_t m_held_pattern_count = 0;
    uint32_t *m_held_patterns = nullptr;   // owned pattern ids
    const TsPatternEntry *m_saving_patterns = nullptr; // the control's own, while a save runs
};

// A new empty image control, for the objects floor's factory.
TsControl *TsImageCreateControl();

#endif
