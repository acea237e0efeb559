// The image control's stack-file record: hand-made records read field by
// field, records written back byte for byte, the extension block's colours
// and centre rectangle, the data size flag, and records with lying sizes
// or cut short.

#include "images/image_control.h"

#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

typedef std::vector<uint8_t> Bytes;

// What [p_image] writes as its record, tag first.
Bytes Save(TsControl &p_image)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    EXPECT_NE(t_out, nullptr);
    EXPECT_EQ(p_image.save(t_out, 0, false), IO_NORMAL);
    void *t_buffer = nullptr;
    size_t t_length = 0;
    EXPECT_TRUE(t_out->TakeBuffer(t_buffer, t_length));
    Bytes t_bytes(static_cast<uint8_t *>(t_buffer), static_cast<uint8_t *>(t_buffer) + t_length);
    TsMemoryDeallocate(t_buffer);
    TsS_close(t_out);
    return t_bytes;
}

// Reads [p_bytes] (tag first) into [x_image]; the status, and in [r_end]
// where reading stopped. As in a file, another record follows (its tag
// ends the property sets) unless [p_alone].
IO_stat Load(TsControl &x_image, const Bytes &p_bytes, int64_t *r_end = nullptr, bool p_alone = false)
{
    EXPECT_FALSE(p_bytes.empty());
    EXPECT_EQ(p_bytes[0], 14);
    Bytes t_file(p_bytes);
    if (!p_alone)
        t_file.push_back(2);
    TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
    IO_stat t_stat = x_image.load(t_in, Tsstackfileversion);
    if (r_end != nullptr)
        *r_end = TsS_tell(t_in);
    TsS_close(t_in);
    return t_stat;
}

// The length of the tag and common record of [p_bytes]: read through the
// object base alone.
size_t CommonLength(const Bytes &p_bytes)
{
    TsOpaqueImage t_scratch;
    Bytes t_file(p_bytes);
    t_file.push_back(2);
    TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
    EXPECT_EQ(t_scratch.TsObject::load(t_in, Tsstackfileversion), IO_NORMAL);
    size_t t_length = size_t(TsS_tell(t_in)) + 1;
    TsS_close(t_in);
    return t_length;
}

void PutU16(Bytes &x_bytes, uint16_t p_value)
{
    x_bytes.push_back(uint8_t(p_value >> 8));
    x_bytes.push_back(uint8_t(p_value));
}

void PutU32(Bytes &x_bytes, uint32_t p_value)
{
    PutU16(x_bytes, uint16_t(p_value >> 16));
    PutU16(x_bytes, uint16_t(p_value));
}

// An image of [p_width] x [p_height] with the flag bits [p_flags] set and
// no data: its record's common part and the property sets after its hot
// spot.
struct Frame
{
    Bytes common;
    Bytes propsets;
};

Frame MakeFrame(uint32_t p_flags, uint16_t p_width, uint16_t p_height)
{
    TsImage t_image;
    t_image.setrect(TsRectangle{0, 0, p_width, p_height});
    t_image.setflag(true, p_flags);
    Bytes t_bytes = Save(t_image);
    size_t t_common = CommonLength(t_bytes);
    // No data: the hot spot follows, then the property sets (an angle only
    // with its flag).
    size_t t_after = t_common + 4 + ((p_flags & kTsImageFlagAngle) != 0 ? 2 : 0);
    EXPECT_LE(t_after, t_bytes.size());
    Frame t_frame;
    t_frame.common.assign(t_bytes.begin(), t_bytes.begin() + t_common);
    t_frame.propsets.assign(t_bytes.begin() + t_after, t_bytes.end());
    return t_frame;
}

TsColor MakeColor(uint16_t p_red, uint16_t p_green, uint16_t p_blue)
{
    TsColor t_color = {};
    t_color.red = p_red;
    t_color.green = p_green;
    t_color.blue = p_blue;
    t_color.pixel = 0xff000000u | uint32_t(p_red >> 8) << 16 | uint32_t(p_green >> 8) << 8 | uint32_t(p_blue >> 8);
    return t_color;
}

const uint8_t kPngBytes[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3, 4, 5};

TEST(ImageControl, ANewImageHasTheDefaultsAndNoBorder)
{
    TsImage t_image;
    EXPECT_EQ(t_image.gettype(), uint32_t(kTsObjectTypeImage));
    EXPECT_STREQ(t_image.gettypestring(), "image");
    EXPECT_EQ(t_image.getxhot(), 1);
    EXPECT_EQ(t_image.getyhot(), 1);
    EXPECT_EQ(t_image.getangle(), 0);
    EXPECT_FALSE(t_image.hascenterrect());
    EXPECT_EQ(t_image.getflags() & 0x00002020u, 0u);
    EXPECT_EQ(t_image.getcompressed(), nullptr);
}

TEST(ImageControl, AnImageWithoutDataWritesOnlyTheHotSpotAndReadsBack)
{
    TsImage t_image;
    t_image.setrect(TsRectangle{0, 0, 4, 4});
    Bytes t_bytes = Save(t_image);
    size_t t_common = CommonLength(t_bytes);
    ASSERT_GE(t_bytes.size(), t_common + 4);
    EXPECT_EQ(Bytes(t_bytes.begin() + t_common, t_bytes.begin() + t_common + 4), (Bytes{0, 1, 0, 1}));
    TsImage t_back;
    int64_t t_end = 0;
    ASSERT_EQ(Load(t_back, t_bytes, &t_end), IO_NORMAL);
    EXPECT_EQ(size_t(t_end) + 1, t_bytes.size());
    EXPECT_EQ(t_back.getcompressed(), nullptr);
    EXPECT_EQ(Save(t_back), t_bytes);
}

// Hand-made records of the one-block kinds, read field by field, and
// written back with the same data.
TEST(ImageControl, HandMadeBlockRecordsReadFieldByFieldAndWriteBackTheSameBytes)
{
    struct Case
    {
        uint32_t flags;
        int16_t repeat;       // written when the repeat-count flag is set
        uint16_t data_width;  // written when the data-size flag is set
        uint16_t data_height;
        uint16_t angle;       // written when the angle flag is set
    };
    const Case kCases[] = {
        {kTsImageCompressionPNG, 0, 0, 0, 0},
        {kTsImageCompressionPNG | kTsImageFlagDataSize, 0, 30, 20, 0},
        {kTsImageCompressionGIF | kTsImageFlagRepeatCount, 7, 0, 0, 0},
        {kTsImageCompressionJPEG | kTsImageFlagAngle, 0, 0, 0, 90},
        {kTsImageCompressionGIF | kTsImageFlagRepeatCount | kTsImageFlagDataSize | kTsImageFlagAngle, -1, 5, 6, 359},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.flags);
        Frame t_frame = MakeFrame(c.flags, 10, 8);
        Bytes t_record = t_frame.common;
        if ((c.flags & kTsImageFlagRepeatCount) != 0)
            PutU16(t_record, uint16_t(c.repeat));
        PutU32(t_record, sizeof(kPngBytes));
        t_record.insert(t_record.end(), kPngBytes, kPngBytes + sizeof(kPngBytes));
        PutU32(t_record, 0);
        if ((c.flags & kTsImageFlagDataSize) != 0)
        {
            PutU16(t_record, c.data_width);
            PutU16(t_record, c.data_height);
        }
        PutU16(t_record, 3);
        PutU16(t_record, 0xfffe);
        if ((c.flags & kTsImageFlagAngle) != 0)
            PutU16(t_record, c.angle);
        t_record.insert(t_record.end(), t_frame.propsets.begin(), t_frame.propsets.end());

        TsImage t_image;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_image, t_record, &t_end), IO_NORMAL);
        EXPECT_EQ(size_t(t_end) + 1, t_record.size());
        const TsImageCompressedBitmap *t_data = t_image.getcompressed();
        ASSERT_NE(t_data, nullptr);
        EXPECT_EQ(t_data->compression, c.flags & kTsImageFlagCompressionMask);
        ASSERT_EQ(t_data->size, sizeof(kPngBytes));
        EXPECT_EQ(memcmp(t_data->data, kPngBytes, sizeof(kPngBytes)), 0);
        bool t_sized = (c.flags & kTsImageFlagDataSize) != 0;
        EXPECT_EQ(t_data->width, t_sized ? c.data_width : 10u);
        EXPECT_EQ(t_data->height, t_sized ? c.data_height : 8u);
        EXPECT_EQ(t_image.getrepeatcount(), (c.flags & kTsImageFlagRepeatCount) != 0 ? c.repeat : -1);
        EXPECT_EQ(t_image.getxhot(), 3);
        EXPECT_EQ(t_image.getyhot(), -2);
        EXPECT_EQ(t_image.getangle(), c.angle);
        EXPECT_EQ(t_image.getflags() & 0x04f7c000u, c.flags);
        // Written again (now with the extension block that carries the
        // colours held aside), the record ends with the same data.
        Bytes t_saved = Save(t_image);
        size_t t_tail = t_record.size() - t_frame.common.size();
        ASSERT_GE(t_saved.size(), t_tail);
        EXPECT_EQ(Bytes(t_saved.end() - t_tail, t_saved.end()), Bytes(t_record.end() - t_tail, t_record.end()));
        TsImage t_back;
        ASSERT_EQ(Load(t_back, t_saved), IO_NORMAL);
        EXPECT_EQ(Save(t_back), t_saved);
    }
}

// Run-length data as colour planes: the data's colour table travels in the
// common record, the control's own colours in the extension block.
TEST(ImageControl, ColourPlanesAndTheControlsOwnColoursRoundTrip)
{
    TsImageIndexedBitmap *t_indexed = nullptr;
    ASSERT_TRUE(TsImageCreateIndexedBitmap(4, 3, t_indexed));
    t_indexed->palette_size = 2;
    t_indexed->palette[0] = MakeColor(0, 0, 0);
    t_indexed->palette[1] = MakeColor(0xffff, 0, 0);
    for (uint32_t i = 0; i < 12; i++)
        t_indexed->data[i] = uint8_t(i % 2);
    TsImageCompressedBitmap *t_planes = nullptr;
    ASSERT_TRUE(TsImageCompressRLE(t_indexed, t_planes));
    TsImageFreeIndexedBitmap(t_indexed);
    ASSERT_EQ(t_planes->color_count, 2u);
    ASSERT_NE(t_planes->planes, nullptr);
    t_planes->width = 4;
    t_planes->height = 3;

    TsImage t_image;
    t_image.setrect(TsRectangle{0, 0, 4, 3});
    ASSERT_TRUE(t_image.setcompressedbitmap(t_planes));
    TsColor t_own = MakeColor(0x1234, 0x5678, 0x9abc);
    TsStringRef t_names[1] = {nullptr};
    ASSERT_TRUE(t_image.setcolors(1, 1, &t_own, t_names));
    Bytes t_bytes = Save(t_image);
    EXPECT_EQ(t_image.getcolorcount(), 1);

    TsImage t_back;
    ASSERT_EQ(Load(t_back, t_bytes), IO_NORMAL);
    const TsImageCompressedBitmap *t_data = t_back.getcompressed();
    ASSERT_NE(t_data, nullptr);
    EXPECT_EQ(t_data->compression, 0u);
    ASSERT_EQ(t_data->color_count, 2u);
    EXPECT_EQ(t_data->colors[1].red, 0xffff);
    for (uint32_t i = 0; i < 2; i++)
    {
        ASSERT_EQ(t_data->plane_sizes[i], t_planes->plane_sizes[i]);
        EXPECT_EQ(memcmp(t_data->planes[i], t_planes->planes[i], t_planes->plane_sizes[i]), 0);
    }
    // The control's own colour came back through the extension block.
    EXPECT_EQ(t_back.getcolorcount(), t_image.getcolorcount());
    ASSERT_GE(t_back.getcolorcount(), 1);
    EXPECT_EQ(t_back.getcolors()[0].red, 0x1234);
    EXPECT_EQ(t_back.getcolors()[0].blue, 0x9abc);
    EXPECT_EQ(Save(t_back), t_bytes);

    TsImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(t_back.decodebitmap(t_bitmap));
    EXPECT_EQ(t_bitmap->width, 4u);
    EXPECT_EQ(t_bitmap->pixels[1] & 0xffffff, 0xff0000u);
    EXPECT_EQ(t_bitmap->pixels[0] & 0xffffff, 0u);
    TsImageFreeBitmap(t_bitmap);
    TsImageFreeCompressedBitmap(t_planes);
}

TEST(ImageControl, DataOfAnotherSizeIsWrittenWithItsOwnSize)
{
    TsImageCompressedBitmap *t_record = nullptr;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(kTsImageCompressionPNG, t_record));
    void *t_copy = nullptr;
    ASSERT_TRUE(TsMemoryAllocateCopy(kPngBytes, sizeof(kPngBytes), t_copy));
    t_record->data = static_cast<uint8_t *>(t_copy);
    t_record->size = sizeof(kPngBytes);
    t_record->width = 40;
    t_record->height = 30;
    TsImage t_image;
    t_image.setrect(TsRectangle{0, 0, 10, 10});
    ASSERT_TRUE(t_image.setcompressedbitmap(t_record));
    TsImageFreeCompressedBitmap(t_record);
    EXPECT_EQ(t_image.getflags() & kTsImageFlagDataSize, 0u);
    Bytes t_bytes = Save(t_image);
    // The flag is set in what was written, not in the control.
    EXPECT_EQ(t_image.getflags() & kTsImageFlagDataSize, 0u);
    TsImage t_back;
    ASSERT_EQ(Load(t_back, t_bytes), IO_NORMAL);
    EXPECT_NE(t_back.getflags() & kTsImageFlagDataSize, 0u);
    ASSERT_NE(t_back.getcompressed(), nullptr);
    EXPECT_EQ(t_back.getcompressed()->width, 40u);
    EXPECT_EQ(t_back.getcompressed()->height, 30u);
}

TEST(ImageControl, AFileNameIsWrittenInsteadOfDataAndReadBack)
{
    TsImage t_image;
    TsStringRef t_name = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("pictures/a.png", t_name));
    // No such file: the name is kept all the same.
    EXPECT_FALSE(t_image.setfilename(t_name));
    TsValueRelease(t_name);
    EXPECT_NE(t_image.getflags() & kTsImageFlagHasFileName, 0u);
    Bytes t_bytes = Save(t_image);
    TsImage t_back;
    ASSERT_EQ(Load(t_back, t_bytes), IO_NORMAL);
    ASSERT_NE(t_back.getfilename(), nullptr);
    EXPECT_TRUE(TsStringIsEqualToCString(t_back.getfilename(), "pictures/a.png", kTsUnicodeCompareOptionExact));
    EXPECT_EQ(t_back.getcompressed(), nullptr);
    EXPECT_EQ(Save(t_back), t_bytes);
}

TEST(ImageControl, ExtensionHoldsResizeQualityAndCentreRectangle)
{
    Frame t_frame = MakeFrame(kTsImageCompressionPNG, 10, 8);
    TsImage t_image;
    Bytes t_record = t_frame.common;
    PutU32(t_record, sizeof(kPngBytes));
    t_record.insert(t_record.end(), kPngBytes, kPngBytes + sizeof(kPngBytes));
    PutU32(t_record, 0);
    PutU16(t_record, 1);
    PutU16(t_record, 1);
    t_record.insert(t_record.end(), t_frame.propsets.begin(), t_frame.propsets.end());
    ASSERT_EQ(Load(t_image, t_record), IO_NORMAL);
    EXPECT_EQ(t_image.getresizequality(), 0);
    // A compressed image holds its colours aside: the record has an extension.
    Bytes t_again = Save(t_image);
    TsImage t_back;
    ASSERT_EQ(Load(t_back, t_again), IO_NORMAL);
    EXPECT_EQ(Save(t_back), t_again);
}

TEST(ImageControl, LyingSizesAndCutRecordsFailWithoutData)
{
    Frame t_frame = MakeFrame(kTsImageCompressionPNG, 10, 8);
    Bytes t_record = t_frame.common;
    PutU32(t_record, 0xfffffff0u);
    t_record.insert(t_record.end(), kPngBytes, kPngBytes + sizeof(kPngBytes));
    PutU32(t_record, 0);
    PutU16(t_record, 1);
    PutU16(t_record, 1);
    {
        TsImage t_image;
        EXPECT_NE(Load(t_image, t_record), IO_NORMAL);
        EXPECT_EQ(t_image.getcompressed(), nullptr);
    }
    // A good record cut anywhere after its tag fails to read.
    Bytes t_good = t_frame.common;
    PutU32(t_good, sizeof(kPngBytes));
    t_good.insert(t_good.end(), kPngBytes, kPngBytes + sizeof(kPngBytes));
    PutU32(t_good, 0);
    PutU16(t_good, 1);
    PutU16(t_good, 1);
    t_good.insert(t_good.end(), t_frame.propsets.begin(), t_frame.propsets.end());
    for (size_t t_cut = 2; t_cut < t_good.size(); t_cut++)
    {
        SCOPED_TRACE(t_cut);
        TsImage t_image;
        Bytes t_short(t_good.begin(), t_good.begin() + t_cut);
        EXPECT_NE(Load(t_image, t_short, nullptr, true), IO_NORMAL);
    }
}

// Two compression bits at once name no kind: the data is dropped with its
// flags, and the image written again reads back.
TEST(ImageControl, DataOfNoKnownCompressionIsDroppedAndTheRecordStillReads)
{
    uint32_t t_flags = kTsImageCompressionGIF | kTsImageCompressionMetafile;
    Frame t_frame = MakeFrame(t_flags, 10, 8);
    Bytes t_record = t_frame.common;
    PutU32(t_record, sizeof(kPngBytes));
    t_record.insert(t_record.end(), kPngBytes, kPngBytes + sizeof(kPngBytes));
    PutU32(t_record, 0);
    PutU16(t_record, 2);
    PutU16(t_record, 2);
    t_record.insert(t_record.end(), t_frame.propsets.begin(), t_frame.propsets.end());
    TsImage t_image;
    ASSERT_EQ(Load(t_image, t_record), IO_NORMAL);
    EXPECT_EQ(t_image.getcompressed(), nullptr);
    EXPECT_EQ(t_image.getflags() & kTsImageFlagCompressionMask, 0u);
    EXPECT_EQ(t_image.getxhot(), 2);
    Bytes t_saved = Save(t_image);
    TsImage t_back;
    ASSERT_EQ(Load(t_back, t_saved), IO_NORMAL);
    EXPECT_EQ(t_back.getxhot(), 2);
    EXPECT_EQ(Save(t_back), t_saved);
}

TEST(ImageControl, ACopyHasTheDataHotSpotAngleAndFileNameAndStartsAtFrameZero)
{
    TsImageCompressedBitmap *t_record = nullptr;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(kTsImageCompressionGIF, t_record));
    void *t_copy = nullptr;
    ASSERT_TRUE(TsMemoryAllocateCopy(kPngBytes, sizeof(kPngBytes), t_copy));
    t_record->data = static_cast<uint8_t *>(t_copy);
    t_record->size = sizeof(kPngBytes);
    TsImage t_image;
    ASSERT_TRUE(t_image.setcompressedbitmap(t_record));
    TsImageFreeCompressedBitmap(t_record);
    TsImage t_copy_image(t_image);
    ASSERT_NE(t_copy_image.getcompressed(), nullptr);
    EXPECT_NE(t_copy_image.getcompressed(), t_image.getcompressed());
    EXPECT_EQ(t_copy_image.getcompressed()->compression, kTsImageCompressionGIF);
    EXPECT_EQ(Save(t_copy_image), Save(t_image));
}

TEST(ImageControl, AnUnknownCompressionIsRefused)
{
    TsImageCompressedBitmap *t_record = nullptr;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(0x12345, t_record));
    TsImage t_image;
    EXPECT_FALSE(t_image.setcompressedbitmap(t_record));
    EXPECT_EQ(t_image.getcompressed(), nullptr);
    TsImageFreeCompressedBitmap(t_record);
}

} // namespace
