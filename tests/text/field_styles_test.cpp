// The style records' packed values: list depth as depth minus one, and
// colours as screen pixels.

#include "text/field_styles.h"

#include <gtest/gtest.h>

namespace
{

// These tests pass literal values through the list-depth packing, the colour conversion and the
// paragraph style masks, and compare the resulting 32-bit words bit for bit.
TEST(FieldStyles, ListDepthTravelsAsDepthMinusOne)
{
    uint32_t t_flags = kTsFieldParagraphStyleHasListStyle | (4u << kTsFieldParagraphStyleListStyleShift) |
                       kTsFieldParagraphStyleHidden;
    uint32_t t_one = TsFieldParagraphStylePackListDepth(t_flags, 1);
    EXPECT_EQ(t_one & kTsFieldParagraphStyleListDepthMask, 0u);
    EXPECT_EQ(TsFieldParagraphStyleListDepth(t_one), 1u);
    uint32_t t_three = TsFieldParagraphStylePackListDepth(t_one, 3);
    EXPECT_EQ(t_three & kTsFieldParagraphStyleListDepthMask, 2u << 24);
    EXPECT_EQ(TsFieldParagraphStyleListDepth(t_three), 3u);
    // The other packed values stay.
    EXPECT_EQ(t_three & ~uint32_t(kTsFieldParagraphStyleListDepthMask), t_flags);
    // Depth 16 is stored as 15, which still fits in four bits.
    EXPECT_EQ(TsFieldParagraphStyleListDepth(TsFieldParagraphStylePackListDepth(0, 16)), 16u);
}

TEST(FieldStyles, PixelsTakeTheHighByteOfEachChannel)
{
    // The top byte is always 0xFF, and low bytes are cut off, not rounded: 0x00FF gives 0x00.
    EXPECT_EQ(TsFieldStylePixel(0xFFFF, 0x8000, 0x00FF), 0xFFFF8000u);
    EXPECT_EQ(TsFieldStylePixel(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(TsFieldStylePixel(0x1234, 0x5678, 0x9ABC), 0xFF12569Au);
}

TEST(FieldStyles, PackedFieldsDoNotOverlapThePresenceBits)
{
    const uint32_t t_presence = 0x3FFFF;
    const uint32_t t_packed = kTsFieldParagraphStyleTextAlignMask | kTsFieldParagraphStyleListStyleMask |
                              kTsFieldParagraphStyleListDepthMask | kTsFieldParagraphStyleVGrid |
                              kTsFieldParagraphStyleHGrid | kTsFieldParagraphStyleDontWrap |
                              kTsFieldParagraphStyleHidden;
    EXPECT_EQ(t_presence & t_packed, 0u);
    // The presence bits are the low 18; the packed values must fill the remaining 14 without a
    // gap.
    EXPECT_EQ(t_presence | t_packed, 0xFFFFFFFFu);
}

} // namespace
