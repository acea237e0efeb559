// Image bitmaps: flags, the transparency scan, premultiplication arithmetic
// against a floating-point model, region copies, palette conversions, masks,
// opaque bounds, flips and data recognition.

#include "images/image_bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Ties a bitmap to a scope, so it is also freed when an ASSERT leaves the test early. The pointer
// starts as null, and the destructor hands null to TsImageFreeBitmap if nothing was stored or a
// test has given the bitmap away, as GraphicsBridge does.
struct BitmapHolder
{
    TsImageBitmap *bitmap = nullptr;
    ~BitmapHolder() { TsImageFreeBitmap(bitmap); }
};

// Builds a bitmap from tightly packed rows, so the vector must hold w × h words. The caller owns
// the result, usually through a BitmapHolder. The flags start clear whatever the pixels contain,
// and tests that need them call TsImageBitmapCheckTransparency first. EXPECT is used because
// ASSERT cannot return from a function that yields a value.
TsImageBitmap *MakeBitmap(uint32_t w, uint32_t h, std::vector<uint32_t> pixels)
{
    TsImageBitmap *b = nullptr;
    EXPECT_TRUE(TsImageBitmapCreateWithPixels(pixels.data(), w * 4, w, h, b));
    return b;
}

// Wraps the bytes in a data value that the caller must give back with TsValueRelease.
TsDataRef MakeData(const std::vector<uint8_t> &bytes)
{
    TsDataRef d = nullptr;
    EXPECT_TRUE(TsDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), d));
    return d;
}

} // namespace

TEST(ImageBitmap, NewBitmapHasNoFlagsAndClearSetsOnlyTransparency)
{
    BitmapHolder h;
    ASSERT_TRUE(TsImageBitmapCreate(5, 3, h.bitmap));
    // 5 pixels of 4 bytes give a row of 20 bytes.
    EXPECT_EQ(h.bitmap->stride, 20u);
    EXPECT_FALSE(h.bitmap->has_transparency);
    EXPECT_FALSE(h.bitmap->has_alpha);
    // Clearing writes alpha 0, so pixels are now see-through but none is partly so; that is the
    // difference between the two flags.
    TsImageBitmapClear(h.bitmap);
    EXPECT_TRUE(h.bitmap->has_transparency);
    EXPECT_FALSE(h.bitmap->has_alpha);
    // (4, 2) is the last pixel of the 5 × 3 bitmap, so the clear is known to have reached the end.
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 4, 2), 0u);
}

TEST(ImageBitmap, LyingSizesFailBeforeAllocating)
{
    TsImageBitmap *b = nullptr;
    // 60000 × 60000 pixels of 4 bytes are 14.4 × 10^9 bytes, beyond 32 bits. The next two sizes
    // are nastier: 0x80000000 × 4 is 2^33, which wraps to exactly 0 in 32-bit arithmetic and would
    // look like a tiny request.
    EXPECT_FALSE(TsImageBitmapCreate(60000, 60000, b));
    EXPECT_FALSE(TsImageBitmapCreate(0x80000000u, 1, b));
    EXPECT_FALSE(TsImageBitmapCreate(1, 0x80000000u, b));
    TsImageIndexedBitmap *i = nullptr;
    // At one byte a pixel this is 3.6 × 10^9 bytes, which still fits an unsigned 32-bit number but
    // not a signed one.
    EXPECT_FALSE(TsImageCreateIndexedBitmap(60000, 60000, i));
    EXPECT_EQ(b, nullptr);
}

TEST(ImageBitmap, TransparencyScan)
{
    // The scan looks at the alpha byte alone: anything below 0xFF sets transparency, and anything
    // from 0x01 to 0xFE also sets alpha. The last two rows sit on both ends of that range, and the
    // second has a white pixel with alpha 0 to show that colour does not count.
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool transparency, alpha;
    } cases[] = {
        {{0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFF000001}, false, false},
        {{0xFF000000, 0x00FFFFFF, 0xFF123456, 0x00000000}, true, false},
        {{0xFF000000, 0x00FFFFFF, 0x80FF0000, 0xFF000000}, true, true},
        {{0x01000000, 0xFF000000, 0xFF000000, 0xFF000000}, true, true},
        {{0xFE000000, 0xFF000000, 0xFF000000, 0xFF000000}, true, true},
    };
    for (const Case &c : cases)
    {
        BitmapHolder h;
        h.bitmap = MakeBitmap(2, 2, c.pixels);
        TsImageBitmapCheckTransparency(h.bitmap);
        // Starts as the opposite of the expected answer, so a call that forgets to write the
        // result fails the check below.
        bool t_alpha = !c.alpha;
        EXPECT_EQ(TsImageBitmapHasTransparency(h.bitmap, t_alpha), c.transparency);
        EXPECT_EQ(t_alpha, c.alpha);
    }
    bool t_untouched = true;
    // A null bitmap reports no transparency and leaves the caller's alpha variable as it was.
    EXPECT_FALSE(TsImageBitmapHasTransparency(nullptr, t_untouched));
    EXPECT_TRUE(t_untouched);
    TsImageBitmapCheckTransparency(nullptr);
}

// Every (channel, alpha) pair against c × a / 255 rounded, and the
// truncated inverse c × 255 / a.
TEST(ImageBitmap, PremultiplyArithmeticIsExact)
{
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t c = 0; c < 256; c++)
        {
            // The three channels hold different values made from c, so a mix-up of channels or a
            // carry from one into the next shows. Both 255 - c and c ^ 0x5A run through all 256
            // values as c does, so each channel meets the full range for each alpha.
            uint32_t word = a << 24 | c << 16 | ((255 - c) << 8) | (c ^ 0x5A);
            uint32_t got = TsImagePixelPremultiply(word);
            if (a == 0)
            {
                // With alpha 0 the whole word becomes 0, colour included; leaving here also keeps
                // the division by a below from seeing zero.
                ASSERT_EQ(got, 0u);
                continue;
            }
            // Rounds to nearest: c = 1 with a = 128 gives 0.502, which becomes 1. An exact half
            // cannot occur, because 255 is odd, so the direction of ties does not matter.
            auto expect = [&](uint32_t ch) { return uint32_t(std::floor(ch * a / 255.0 + 0.5)); };
            ASSERT_EQ(got >> 24, a);
            ASSERT_EQ((got >> 16) & 0xFF, expect(c)) << c << " " << a;
            ASSERT_EQ((got >> 8) & 0xFF, expect(255 - c));
            ASSERT_EQ(got & 0xFF, expect(c ^ 0x5A));
            // A premultiplied channel cannot exceed its alpha. Within that limit c × 255 / a stays
            // at 255 or below and the mask drops nothing; for c = 32 and a = 64 it is 127.5, cut
            // to 127.
            if (c <= a)
            {
                uint32_t back = TsImagePixelUnpremultiply(a << 24 | c << 16 | c << 8 | c);
                ASSERT_EQ((back >> 16) & 0xFF, (c * 255 / a) & 0xFF);
            }
        }
}

TEST(ImageBitmap, PremultiplyPassesFollowTheFlag)
{
    BitmapHolder h;
    h.bitmap = MakeBitmap(3, 1, {0x80FF0000, 0x00FFFFFF, 0xFF102030});
    TsImageBitmapPremultiply(h.bitmap); // no flag: nothing
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 0, 0), 0x80FF0000u);
    // The scan sets the flag that the premultiply pass looks at, so the same call now changes
    // pixels. For the first one red becomes 255 × 128 / 255 = 128, or 0x80.
    TsImageBitmapCheckTransparency(h.bitmap);
    TsImageBitmapPremultiply(h.bitmap);
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 0, 0), 0x80800000u);
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 1, 0), 0u);
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 2, 0), 0xFF102030u);
    // Red returns as 128 × 255 / 128 = 255. The pixel that had alpha 0 has lost its white for
    // good, since its word is already 0.
    TsImageBitmapUnpremultiply(h.bitmap);
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 0, 0), 0x80FF0000u);

    BitmapHolder k;
    k.bitmap = MakeBitmap(3, 1, {0x40FF4010, 0x00123456, 0x40204080});
    // Runs without a scan beforehand, so this variant does not wait for the flag. It also holds
    // results at 255: red 255 × 255 / 64 would be 1015, while blue 16 × 255 / 64 = 63.75 is cut to
    // 0x3F.
    TsImageBitmapUnpremultiplyChecking(k.bitmap);
    EXPECT_EQ(TsImageBitmapGetPixel(k.bitmap, 0, 0), 0x40FFFF3Fu);
    EXPECT_EQ(TsImageBitmapGetPixel(k.bitmap, 1, 0), 0u);
    EXPECT_EQ(TsImageBitmapGetPixel(k.bitmap, 2, 0), 0x407FFFFFu);

    BitmapHolder f;
    f.bitmap = MakeBitmap(2, 1, {0x40FF4010, 0x00123456});
    // The flag is set by hand because the fix is meant to run on a bitmap marked transparent.
    f.bitmap->has_transparency = true;
    TsImageBitmapFixPremultiplied(f.bitmap);
    // The fix does no multiplication: it lowers channels that exceed alpha, so red 0xFF drops to
    // 0x40 while 0x40 and 0x10 stay. By the same rule a pixel with alpha 0 becomes 0 entirely.
    EXPECT_EQ(TsImageBitmapGetPixel(f.bitmap, 0, 0), 0x40404010u);
    EXPECT_EQ(TsImageBitmapGetPixel(f.bitmap, 1, 0), 0u);
}

TEST(ImageBitmap, PremultiplyRegionClipsAndLeavesTheBitmap)
{
    BitmapHolder h;
    h.bitmap = MakeBitmap(2, 2, {0x80FF0000, 0xFF00FF00, 0x40FFFFFF, 0x00FFFFFF});
    uint32_t out[3 * 3];
    // The fill value marks the places in the buffer that the call must leave alone.
    for (uint32_t &o : out)
        o = 0xDEADBEEF;
    // Region from -1,-1 of 3×3: the buffer's first pixel stands for -1,-1.
    TsImageBitmapPremultiplyRegion(h.bitmap, -1, -1, 3, 3, 12, out);
    // out[0] stands for -1,-1, outside the bitmap, so it keeps the fill. Bitmap pixel (x, y) lands
    // at out[(y + 1) × 3 + x + 1], which puts (0, 0) at out[4] and (0, 1) at out[7].
    EXPECT_EQ(out[0], 0xDEADBEEFu);
    EXPECT_EQ(out[4], 0x80800000u);
    EXPECT_EQ(out[5], 0xFF00FF00u);
    EXPECT_EQ(out[7], 0x40404040u);
    EXPECT_EQ(out[8], 0u);
    // The result goes to the buffer only, and the source keeps its straight colours. The bitmap
    // was never scanned, so the region call premultiplies without needing the flag.
    EXPECT_EQ(TsImageBitmapGetPixel(h.bitmap, 0, 0), 0x80FF0000u);
}

TEST(ImageBitmap, RegionCopies)
{
    // The low byte of a pixel is its index y × 4 + x, so a value read after a copy tells where it
    // came from: 0x04 is column 0 of row 1.
    std::vector<uint32_t> src(16);
    for (uint32_t i = 0; i < 16; i++)
        src[i] = 0xFF000000 | i;
    BitmapHolder s, d;
    s.bitmap = MakeBitmap(4, 4, src);
    ASSERT_TRUE(TsImageBitmapCreate(3, 3, d.bitmap));
    // An opaque grey that does not occur in the source shows which destination pixels a copy left
    // alone.
    TsImageBitmapSet(d.bitmap, 0xFFAAAAAA);
    // A negative origin is taken as 0: the full size is copied from 0,0.
    TsImageBitmapCopyRegionToBitmap(s.bitmap, d.bitmap, -5, -1, 1, 1, 2, 2);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 0, 0), 0xFFAAAAAAu);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 1, 1), 0xFF000000u);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 2, 1), 0xFF000001u);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 1, 2), 0xFF000004u);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 2, 2), 0xFF000005u);
    // Cut to what both bitmaps hold.
    TsImageBitmapCopyRegionToBitmap(s.bitmap, d.bitmap, 3, 3, 0, 0, 10, 10);
    // From 3,3 only one source pixel is left, so 10 × 10 shrinks to 1 × 1: index 15 arrives and
    // its neighbour stays grey.
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 0, 0), 0xFF00000Fu);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 1, 0), 0xFFAAAAAAu);
    // The second form: source rectangle clipped, destination point clamped.
    TsImageBitmapCopyRegionToBitmap(d.bitmap, s.bitmap, TsPoint{-3, 2}, TsRectangle{-1, 2, 3, 9});
    // The rectangle covers columns -1 to 1, and clipping drops column -1 instead of shifting the
    // copy, so two pixels (8 and 9) arrive. The point -3,2 becomes 0,2, and only the bottom
    // destination row is left to receive them.
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 0, 2), 0xFF000008u);
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 1, 2), 0xFF000009u);
    // Column 2 lies past the two copied pixels and still holds index 5 from the first copy.
    EXPECT_EQ(TsImageBitmapGetPixel(d.bitmap, 2, 2), 0xFF000005u);
    // A transparent source makes the destination's flags recomputed.
    s.bitmap->pixels[8] = 0x80000000;
    // Writing to the pixel array directly does not touch the flags, so the source must be scanned
    // before the copy can notice its transparency.
    TsImageBitmapCheckTransparency(s.bitmap);
    TsImageBitmapCopyRegionToBitmap(d.bitmap, s.bitmap, TsPoint{0, 0}, TsRectangle{0, 2, 1, 1});
    EXPECT_TRUE(d.bitmap->has_alpha);

    BitmapHolder r;
    // The region starts at index 2 × 4 + 1 = 9 and ends at 3 × 4 + 2 = 14.
    ASSERT_TRUE(TsImageCopyBitmapRegion(s.bitmap, TsRectangle{1, 2, 2, 2}, r.bitmap));
    EXPECT_EQ(r.bitmap->width, 2u);
    EXPECT_EQ(TsImageBitmapGetPixel(r.bitmap, 0, 0), 0xFF000009u);
    EXPECT_EQ(TsImageBitmapGetPixel(r.bitmap, 1, 1), 0xFF00000Eu);
    // The source is flagged because of pixel 8, which lies outside this region, so the copy's flag
    // follows its own pixels and not the source's.
    EXPECT_FALSE(r.bitmap->has_transparency);
    // Part of the copy outside the source reads as transparent, not as old memory.
    BitmapHolder o;
    ASSERT_TRUE(TsImageCopyBitmapRegion(s.bitmap, TsRectangle{3, 3, 2, 2}, o.bitmap));
    EXPECT_EQ(TsImageBitmapGetPixel(o.bitmap, 0, 0), 0xFF00000Fu);
    EXPECT_EQ(TsImageBitmapGetPixel(o.bitmap, 1, 1), 0u);

    uint32_t buffer[4] = {};
    // The buffer has its own stride of 8 bytes and receives indices 6, 7, 10 and 11 in that order.
    TsImageBitmapCopyRegionToBuffer(s.bitmap, 2, 1, 2, 2, 8, buffer);
    EXPECT_EQ(buffer[0], 0xFF000006u);
    EXPECT_EQ(buffer[3], 0xFF00000Bu);
    buffer[0] = 0x00000000;
    TsImageBitmapCopyRegionFromBuffer(s.bitmap, TsRectangle{0, 0, 2, 2}, buffer, 8);
    EXPECT_EQ(TsImageBitmapGetPixel(s.bitmap, 1, 1), 0xFF00000Bu);
    // The buffer brought in a pixel with alpha 0. The alpha flag holds as well, since pixel 8 with
    // alpha 0x80 is outside the written square.
    EXPECT_TRUE(s.bitmap->has_transparency);
    EXPECT_TRUE(s.bitmap->has_alpha);
    // Clears the last column over all four rows; the check on column 2 shows that the neighbour
    // survives.
    TsImageBitmapClearRegion(s.bitmap, TsRectangle{3, 0, 1, 4});
    EXPECT_EQ(TsImageBitmapGetPixel(s.bitmap, 3, 3), 0u);
    EXPECT_EQ(TsImageBitmapGetPixel(s.bitmap, 2, 3), 0xFF00000Eu);
    // Column 4 is past the edge and reads as 0. Plain index arithmetic would have landed on the
    // first pixel of row 1, which now holds 0xFF00000A.
    EXPECT_EQ(TsImageBitmapGetPixel(s.bitmap, 4, 0), 0u);
}

TEST(ImageBitmap, ExactConversionToAPalette)
{
    // 256 opaque colours convert; one transparent pixel more does not.
    std::vector<uint32_t> colours(256);
    // The factor is odd, so the 256 products stay distinct in their low 24 bits. The last two
    // exceed 24 bits, but the carry falls on an alpha bit that is already set.
    for (uint32_t i = 0; i < 256; i++)
        colours[i] = 0xFF000000 | (i * 0x010307);
    BitmapHolder b;
    b.bitmap = MakeBitmap(16, 16, colours);
    TsImageIndexedBitmap *ix = nullptr;
    ASSERT_TRUE(TsImageConvertBitmapToIndexed(b.bitmap, false, ix));
    EXPECT_EQ(ix->palette_size, 256u);
    EXPECT_FALSE(TsImageIndexedBitmapHasTransparency(ix));
    // Palette entries are made in order of first appearance, so here pixel i uses index i.
    EXPECT_EQ(ix->data[255], 255);
    EXPECT_EQ(ix->palette[7].pixel, colours[7]);
    // Palette channels have 16 bits, and multiplying by 257 repeats the byte: 0xFF becomes 0xFFFF.
    EXPECT_EQ(ix->palette[7].red, ((colours[7] >> 16) & 0xFF) * 257);
    TsImageBitmap *back = nullptr;
    ASSERT_TRUE(TsImageConvertIndexedToBitmap(ix, back));
    EXPECT_EQ(memcmp(back->pixels, b.bitmap->pixels, 256 * 4), 0);
    EXPECT_FALSE(back->has_transparency);
    TsImageFreeBitmap(back);
    TsImageFreeIndexedBitmap(ix);

    b.bitmap->pixels[100] = 0x00000000;
    colours[100] = 0;
    BitmapHolder c;
    // Puts back the colour just overwritten at 100, so there are again 256 opaque colours plus a
    // transparent one, 257 entries in total. The filler for the last row is black, which is
    // already colour 0 and adds nothing.
    colours.push_back(0xFF000000 | (100 * 0x010307));
    colours.resize(16 * 17, 0xFF000000);
    c.bitmap = MakeBitmap(16, 17, colours);
    EXPECT_FALSE(TsImageConvertBitmapToIndexed(c.bitmap, false, ix));
    // Ignoring transparency writes index 0 for it and needs no entry.
    ASSERT_TRUE(TsImageConvertBitmapToIndexed(c.bitmap, true, ix));
    EXPECT_EQ(ix->data[100], 0);
    TsImageFreeIndexedBitmap(ix);

    // Only transparent pixels: one white transparent entry.
    BitmapHolder t;
    t.bitmap = MakeBitmap(2, 1, {0x00123456, 0x00000000});
    ASSERT_TRUE(TsImageConvertBitmapToIndexed(t.bitmap, false, ix));
    // The two pixels differ in their hidden colour but share one entry, since alpha 0 makes them
    // equal.
    EXPECT_EQ(ix->palette_size, 1u);
    EXPECT_EQ(ix->transparent_index, 0u);
    EXPECT_EQ(ix->palette[0].pixel, 0x00FFFFFFu);
    EXPECT_EQ(ix->palette[0].red, 0xFFFF);
    ASSERT_TRUE(TsImageConvertIndexedToBitmap(ix, back));
    EXPECT_TRUE(back->has_transparency);
    EXPECT_FALSE(back->has_alpha);
    // Expanding gives plain 0 for the transparent index, not the 0x00FFFFFF stored in the palette.
    EXPECT_EQ(back->pixels[0], 0u);
    TsImageFreeBitmap(back);
    TsImageFreeIndexedBitmap(ix);

    // Partial alpha fails.
    BitmapHolder p;
    // A palette pixel is either opaque or fully transparent, so alpha 0x7F has no entry that could
    // stand for it.
    p.bitmap = MakeBitmap(1, 1, {0x7F000000});
    EXPECT_FALSE(TsImageConvertBitmapToIndexed(p.bitmap, false, ix));
}

TEST(ImageBitmap, IndexedExpansionGivesZeroPastThePalette)
{
    TsImageIndexedBitmap *ix = nullptr;
    ASSERT_TRUE(TsImageCreateIndexedBitmap(4, 1, ix));
    // 256 means that there is no transparent entry, as a one-byte index can never reach it.
    EXPECT_EQ(ix->transparent_index, 256u);
    // The first value is 0, yet the expansion below gives 0xFF123456, so the colour is taken from
    // the 16-bit channels.
    ix->palette[0] = TsColor{0, 0x1212, 0x3434, 0x5656, 0};
    ix->palette_size = 1;
    EXPECT_TRUE(TsImageIndexedBitmapAddTransparency(ix));
    EXPECT_EQ(ix->transparent_index, 1u);
    // The second call finds the entry added by the first and succeeds without growing the palette.
    EXPECT_TRUE(TsImageIndexedBitmapAddTransparency(ix));
    EXPECT_EQ(ix->palette_size, 2u);
    const uint8_t indices[4] = {0, 1, 2, 255};
    memcpy(ix->data, indices, 4);
    TsImageBitmap *b = nullptr;
    ASSERT_TRUE(TsImageConvertIndexedToBitmap(ix, b));
    EXPECT_EQ(b->pixels[0], 0xFF123456u);
    EXPECT_EQ(b->pixels[1], 0u);
    EXPECT_EQ(b->pixels[2], 0u);
    EXPECT_EQ(b->pixels[3], 0u);
    EXPECT_TRUE(b->has_transparency);
    TsImageFreeBitmap(b);
    // A full palette without a transparent entry has no free slot, so adding one must fail.
    ix->palette_size = 256;
    ix->transparent_index = 256;
    EXPECT_FALSE(TsImageIndexedBitmapAddTransparency(ix));
    TsImageFreeIndexedBitmap(ix);
    TsImageFreeIndexedBitmap(nullptr);
}

TEST(ImageBitmap, MasksAndAlphaPlanes)
{
    // 10 pixels a row: the mask's second byte holds two bits.
    std::vector<uint32_t> px(20);
    for (uint32_t i = 0; i < 20; i++)
        px[i] = (i % 3 == 0 ? 0x00000000 : i % 3 == 1 ? 0x80000000 : 0xFF000000) | 0x00102030;
    BitmapHolder b;
    b.bitmap = MakeBitmap(10, 2, px);
    uint8_t mask[2 * 3];
    // The fill makes the unused third byte of each mask row visible: 10 bits need two bytes, and
    // the stride is 3.
    memset(mask, 0xEE, sizeof mask);
    TsImageBitmapExtractMask(b.bitmap, mask, 3, 0x80);
    // Row 0: alpha 0,80,FF,0,80,FF,0,80,FF,0 → only FF counts above 0x80.
    EXPECT_EQ(mask[0], 0x24);
    // Pixel 8 is the highest bit of the second byte. The six bits past the row's end are written
    // as 0, while the third byte is left alone.
    EXPECT_EQ(mask[1], 0x80);
    EXPECT_EQ(mask[2], 0xEE);
    // Any non-zero alpha counts with threshold 0, so pixels 1, 2, 4, 5 and 7 give 01101101, or
    // 0x6D.
    surface_extract_mask(b.bitmap->pixels, 40, mask, 3, 10, 2, 0);
    EXPECT_EQ(mask[0], 0x6D);
    EXPECT_EQ(mask[1], 0x80);

    // First bit 4: the row's bits start at bit 3 of its first byte.
    const uint8_t m2[2] = {0x08, 0x80};
    uint32_t row[5] = {0x12345678, 0x12345678, 0x12345678, 0x12345678, 0x12345678};
    surface_merge_with_mask(row, 20, m2, 2, 4, 5, 1);
    // A set bit keeps the colour and replaces alpha 0x12 with 0xFF; a clear bit zeroes the whole
    // pixel. The fifth pixel takes its bit from the top of the second mask byte.
    EXPECT_EQ(row[0], 0xFF345678u);
    EXPECT_EQ(row[1], 0x00000000u);
    EXPECT_EQ(row[3], 0x00000000u);
    EXPECT_EQ(row[4], 0xFF345678u);
    const uint8_t m3[1] = {0x10};
    uint32_t row3[5] = {1, 1, 1, 1, 0x12345678};
    // Starting at bit 3, five pixels end exactly with the first byte, and the mask has no second
    // byte to read.
    surface_merge_with_mask(row3, 20, m3, 1, 3, 5, 1);
    EXPECT_EQ(row3[0], 0xFF000001u);
    EXPECT_EQ(row3[1], 0u);

    uint32_t cells[3] = {0x00FF8040, 0x12FF8040, 0x34FF8040};
    const uint8_t alpha[3] = {255, 0, 128};
    surface_merge_with_alpha(cells, 12, alpha, 3, 3, 1);
    // The new alpha replaces the old one and the colour is premultiplied by it. With 128, 0xFF,
    // 0x80 and 0x40 become 0x80, 0x40 and 0x20.
    EXPECT_EQ(cells[0], 0xFFFF8040u);
    EXPECT_EQ(cells[1], 0u);
    EXPECT_EQ(cells[2], 0x80804020u);
    uint8_t plane[3] = {};
    surface_extract_alpha(cells, 12, plane, 3, 3, 1);
    EXPECT_EQ(plane[0], 255);
    EXPECT_EQ(plane[2], 128);

    BitmapHolder s;
    s.bitmap = MakeBitmap(9, 1, std::vector<uint32_t>(9, 0x80123456));
    const uint8_t sm[2] = {0xF0, 0x80};
    TsImageBitmapSetMask(s.bitmap, sm, 2);
    EXPECT_EQ(s.bitmap->pixels[0], 0xFF123456u);
    // Unlike surface_merge_with_mask, this call keeps the colour of a masked-out pixel. Alpha is
    // then either 0 or 0xFF, which is why the alpha flag ends up clear.
    EXPECT_EQ(s.bitmap->pixels[4], 0x00123456u);
    EXPECT_EQ(s.bitmap->pixels[8], 0xFF123456u);
    EXPECT_TRUE(s.bitmap->has_transparency);
    EXPECT_FALSE(s.bitmap->has_alpha);

    TsGRaster r;
    ASSERT_TRUE(TsImageAllocMask(7, 3, r));
    EXPECT_EQ(r.format, kTsGRasterFormatA8);
    // Mask rows are not padded: 7 × 3 is 21 bytes, and index 20 is the last of them.
    EXPECT_EQ(r.stride, 7u);
    EXPECT_EQ(static_cast<uint8_t *>(r.pixels)[20], 0);
    TsImageFreeMask(r);
    EXPECT_EQ(r.pixels, nullptr);
}

TEST(ImageBitmap, OpaqueBounds)
{
    std::vector<uint32_t> px(6 * 5, 0x10000000);
    // The background has alpha 0x10, and two stronger pixels stand at (2, 1) and (4, 3).
    px[1 * 6 + 2] = 0xFF000000;
    px[3 * 6 + 4] = 0x90000000;
    BitmapHolder b;
    b.bitmap = MakeBitmap(6, 5, px);
    // Without the flag the whole bitmap counts.
    TsRectangle all = TsImageBitmapGetOpaqueBounds(b.bitmap, 0x20);
    EXPECT_EQ(all.width, 6);
    EXPECT_EQ(all.height, 5);
    TsImageBitmapCheckTransparency(b.bitmap);
    TsRectangle r = TsImageBitmapGetOpaqueBounds(b.bitmap, 0x20);
    // Both pixels are above 0x20, so columns 2 to 4 and rows 1 to 3 give a 3 × 3 box.
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 3);
    // The comparison is strict: alpha 0x90 does not pass threshold 0x90, which leaves one pixel.
    // With 0xFF nothing can pass, and the result is an empty rectangle at the origin.
    r = TsImageBitmapGetOpaqueBounds(b.bitmap, 0x90);
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
    r = TsImageBitmapGetOpaqueBounds(b.bitmap, 0xFF);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
}

TEST(ImageBitmap, FlipsMergeAndCopies)
{
    BitmapHolder b, hz, vt, cp;
    b.bitmap = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 0x80FFFFFF});
    TsImageBitmapCheckTransparency(b.bitmap);
    // A horizontal flip reverses each row, giving 3, 2, 1; the vertical one below swaps the rows
    // and keeps their order, so 4 comes first and 3 last.
    ASSERT_TRUE(TsImageBitmapFlip(b.bitmap, true, hz.bitmap));
    EXPECT_EQ(hz.bitmap->pixels[0], 3u);
    EXPECT_EQ(hz.bitmap->pixels[3], 0x80FFFFFFu);
    EXPECT_TRUE(hz.bitmap->has_alpha);
    ASSERT_TRUE(TsImageBitmapFlip(b.bitmap, false, vt.bitmap));
    EXPECT_EQ(vt.bitmap->pixels[0], 4u);
    EXPECT_EQ(vt.bitmap->pixels[5], 3u);
    ASSERT_TRUE(TsImageCopyBitmap(b.bitmap, cp.bitmap));
    EXPECT_EQ(memcmp(cp.bitmap->pixels, b.bitmap->pixels, 24), 0);
    EXPECT_TRUE(cp.bitmap->has_alpha);
    TsImageBitmap *none = nullptr;
    EXPECT_FALSE(TsImageCopyBitmap(nullptr, none));

    // An opaque red source over a half-transparent straight destination.
    BitmapHolder d, s;
    d.bitmap = MakeBitmap(2, 1, {0x800000FF, 0xFF00FF00});
    TsImageBitmapCheckTransparency(d.bitmap);
    s.bitmap = MakeBitmap(1, 1, {0xFFFF0000});
    TsImageBitmapMerge(d.bitmap, s.bitmap, 0, 0, 0, 0, 1, 1);
    // An opaque source replaces the pixel completely, and the second pixel lies outside the 1 × 1
    // area.
    EXPECT_EQ(d.bitmap->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(d.bitmap->pixels[1], 0xFF00FF00u);
}

TEST(ImageBitmap, RecognisesDataByItsFirstBytes)
{
    // A match needs the complete signature: six bytes for GIF with version 87a or 89a, eight for
    // PNG, and eleven for JPEG up to the zero after JFIF. The near misses are one byte short or
    // have one byte wrong.
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool jpeg, png, gif;
    } cases[] = {
        {{'G', 'I', 'F', '8', '9'}, false, false, false},
        {{'G', 'I', 'F', '8', '7', 'a'}, false, false, true},
        {{'G', 'I', 'F', '8', '9', 'a', 0}, false, false, true},
        {{'G', 'I', 'F', '8', '8', 'a'}, false, false, false},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, false, true, false},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, false, false, false},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, true, false, false},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}, false, false, false},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'J', 'F', 'I', 'F', 0}, false, false, false},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 1}, false, false, false},
    };
    for (const Case &c : cases)
    {
        TsDataRef d = MakeData(c.bytes);
        EXPECT_EQ(TsImageDataIsJPEG(d), c.jpeg);
        EXPECT_EQ(TsImageDataIsPNG(d), c.png);
        EXPECT_EQ(TsImageDataIsGIF(d), c.gif);
        TsValueRelease(d);
    }
}

TEST(ImageBitmap, GraphicsBridge)
{
    BitmapHolder b;
    b.bitmap = MakeBitmap(2, 1, {0xFF102030, 0x80FF0000});
    TsGRaster r = TsImageBitmapGetTsGRaster(b.bitmap, false);
    // Without a transparency flag the raster is given no alpha format, although the second pixel
    // has alpha 0x80. The pixel pointer is shared with the bitmap, not copied.
    EXPECT_EQ(r.format, kTsGRasterFormatNone);
    EXPECT_EQ(r.pixels, b.bitmap->pixels);
    TsImageBitmapCheckTransparency(b.bitmap);
    // The second argument says whether the pixels are already premultiplied, and picks between the
    // two alpha formats.
    EXPECT_EQ(TsImageBitmapGetTsGRaster(b.bitmap, true).format, kTsGRasterFormatARGB);
    r = TsImageBitmapGetTsGRaster(b.bitmap, false);
    EXPECT_EQ(r.format, kTsGRasterFormatUnpremultipliedARGB);
    // A view by value on the pixels that b owns, so it must not go into a BitmapHolder, which
    // would free them a second time.
    TsImageBitmap over = TsImageBitmapFromTsGRaster(r);
    EXPECT_TRUE(over.has_transparency && over.has_alpha);
    EXPECT_EQ(over.pixels, b.bitmap->pixels);

    TsGImageRef image = nullptr;
    ASSERT_TRUE(TsImageBitmapCopyAsTsGImage(b.bitmap, false, image));
    uint32_t px = 0;
    ASSERT_TRUE(TsGImageGetPixel(image, 1, 0, px));
    // The image holds premultiplied pixels, made on a copy: the bitmap still has its straight red
    // afterwards.
    EXPECT_EQ(px, 0x80800000u);
    TsGImageRelease(image);
    EXPECT_EQ(b.bitmap->pixels[1], 0x80FF0000u);

    ASSERT_TRUE(TsImageBitmapCopyAsTsGImageAndRelease(b.bitmap, false, image));
    // The call takes the bitmap and clears the pointer, so the holder has nothing left to free,
    // while the image goes on to give the right pixel.
    EXPECT_EQ(b.bitmap, nullptr);
    ASSERT_TRUE(TsGImageGetPixel(image, 0, 0, px));
    EXPECT_EQ(px, 0xFF102030u);
    TsGImageRelease(image);
}
