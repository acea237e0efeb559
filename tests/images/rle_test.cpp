// Run-length coding: the byte and pixel packet coders against hand-made
// packets, malformed packets, planes, and bitmaps coded in each layout
// (colour planes, nibble and byte indices, true colour) and decoded again.

#include "images/rle.h"

#include "image_peer.h"

#include <random>

using image_peer::Bitmap;

namespace
{

// Runs the byte coder and hands back its output as a vector, freeing the coder's own block so that
// callers have nothing to release. A failed call is reported with EXPECT because an ASSERT cannot
// be used in a function that returns a value.
std::vector<uint8_t> EncodeBytes(const std::vector<uint8_t> &p_bytes)
{
    uint8_t *t_coded = nullptr;
    uint32_t t_length = 0;
    EXPECT_TRUE(rle_run_encode(p_bytes.data(), uint32_t(p_bytes.size()), t_coded, t_length));
    std::vector<uint8_t> t_out(t_coded, t_coded + t_length);
    TsMemoryDeallocate(t_coded);
    return t_out;
}

// The same for the pixel coder, which takes its length in bytes and not in pixels, hence the size
// times 4: three pixels are passed as 12.
std::vector<uint8_t> EncodePixels(const std::vector<uint32_t> &p_pixels)
{
    uint8_t *t_coded = nullptr;
    uint32_t t_length = 0;
    EXPECT_TRUE(rle_true_encode(p_pixels.data(), uint32_t(p_pixels.size() * 4), t_coded, t_length));
    std::vector<uint8_t> t_out(t_coded, t_coded + t_length);
    TsMemoryDeallocate(t_coded);
    return t_out;
}

// Owns a compressed record for one scope, so that an ASSERT leaving the test early still frees it.
// What a test hangs on the record by hand goes with it, and must therefore come from the Ts
// allocator.
struct Record
{
    TsImageCompressedBitmap *record = nullptr;
    ~Record() { TsImageFreeCompressedBitmap(record); }
};

// Codes [w] x [h] pixels, checks the layout's colour count, decodes and
// compares; transparent pixels of the input must be 0 to compare equal.
void RoundTrip(uint32_t w, uint32_t h, const std::vector<uint32_t> &p_pixels, uint32_t p_color_count, bool p_mask)
{
    // Names the size and colour count in each failure, since one test calls this many times. An
    // ASSERT here leaves only this function, and the calling test goes on with its next layout.
    SCOPED_TRACE(testing::Message() << w << " x " << h << ", " << p_color_count << " colours");
    Bitmap t_source(image_peer::Make(w, h, p_pixels));
    Record t_record;
    ASSERT_TRUE(TsImageCompressRLE(t_source.bitmap, t_record.record));
    EXPECT_EQ(t_record.record->compression, kTsImageCompressionRLE);
    EXPECT_EQ(t_record.record->width, w);
    EXPECT_EQ(t_record.record->height, h);
    EXPECT_EQ(t_record.record->color_count, p_color_count);
    EXPECT_EQ(t_record.record->mask != nullptr, p_mask);
    // Counts 1 to 8 are stored as one plane a colour. A count of 0 means true colour, and it
    // shares the single data block with the index layouts of 9 colours and up.
    bool t_planes = p_color_count >= 1 && p_color_count <= 8;
    EXPECT_EQ(t_record.record->planes != nullptr, t_planes);
    EXPECT_EQ(t_record.record->data != nullptr, !t_planes);

    // A deep copy decodes the same.
    Record t_copy;
    // The copy is decoded instead of the original, so a colour table, plane or mask that the copy
    // missed shows up as wrong pixels or a failed decode.
    ASSERT_TRUE(TsImageCopyCompressedBitmap(t_record.record, t_copy.record));
    Bitmap t_decoded;
    ASSERT_TRUE(TsImageDecompressRLE(t_copy.record, t_decoded.bitmap));
    EXPECT_EQ(image_peer::Pixels(t_decoded.bitmap), p_pixels);
    EXPECT_EQ(t_decoded->has_transparency, t_source->has_transparency);
}

// Opaque colours that all differ for the counts used here, up to 257. Red repeats after 256
// entries, so green steps by 128 to keep them apart: entry 0 is 0xFF000000 and entry 256 is
// 0xFF008000.
std::vector<uint32_t> Palette(uint32_t p_count)
{
    std::vector<uint32_t> t_colors;
    for (uint32_t i = 0; i < p_count; i++)
        t_colors.push_back(0xFF000000u | (i % 256) << 16 | (i / 256 * 128) << 8 | (i * 101 % 256));
    return t_colors;
}

// [p_w] x [p_h] pixels: each of [p_colors] once, then runs of three through
// them, with a transparent pixel at each of the [p_clear] positions.
std::vector<uint32_t> Picture(uint32_t p_w, uint32_t p_h, const std::vector<uint32_t> &p_colors, std::vector<uint32_t> p_clear)
{
    // The picture needs at least as many pixels as colours, or some would not appear and the
    // expected count would be wrong. With 3 colours in 12 pixels, pixels 0 to 2 show each once,
    // then 3 to 5 are colour 1, 6 to 8 colour 2 and 9 to 11 colour 0.
    std::vector<uint32_t> t_pixels;
    for (uint32_t i = 0; i < p_w * p_h; i++)
        t_pixels.push_back(p_colors[i < p_colors.size() ? i : (i / 3) % p_colors.size()]);
    // Clearing overwrites a colour, and when the position lies in the first pass that colour
    // survives only if a later run repeats it. With 8 colours in 35 pixels, clearing pixel 0 is
    // harmless because pixels 24 to 26 show colour 0 again.
    for (uint32_t i : p_clear)
        t_pixels[i] = 0;
    return t_pixels;
}

} // namespace

// A header with the high bit set is a run: its low seven bits count the copies of the one byte
// that follows. Without the high bit it counts literal bytes. So 0x83 0x41 is three times 0x41,
// and 0x01 0x42 is a single 0x42. Even a pair is coded as a run, which ends the literal before it.
TEST(RunLength, BytePacketsOfTheFormat)
{
    struct Case
    {
        std::vector<uint8_t> input, coded;
    } s_cases[] = {
        {{0x41, 0x41, 0x41, 0x42}, {0x83, 0x41, 0x01, 0x42}},
        {{0x41, 0x42, 0x43}, {0x03, 0x41, 0x42, 0x43}},
        {{0x41}, {0x01, 0x41}},
        {{}, {}},
        {{0x41, 0x42, 0x42}, {0x01, 0x41, 0x82, 0x42}},
        {{0x41, 0x42, 0x43, 0x43, 0x44}, {0x02, 0x41, 0x42, 0x82, 0x43, 0x01, 0x44}},
    };
    for (const Case &t_case : s_cases)
        EXPECT_EQ(EncodeBytes(t_case.input), t_case.coded);

    // A run also stops at 127, the most that seven bits can count: 128 equal bytes become 0xFF
    // 0x41 and a literal of the one left over.
    std::vector<uint8_t> t_128(128, 0x41);
    EXPECT_EQ(EncodeBytes(t_128), (std::vector<uint8_t>{0xFF, 0x41, 0x01, 0x41}));
    // A literal stops at 127 bytes.
    std::vector<uint8_t> t_ramp;
    // The values 0 to 129 never repeat, so no run can break the literal. It splits into 127 and 3
    // bytes, each with a header: 1 + 127 + 1 + 3 = 132, which puts the second header at offset
    // 128.
    for (int i = 0; i < 130; i++)
        t_ramp.push_back(uint8_t(i));
    std::vector<uint8_t> t_coded = EncodeBytes(t_ramp);
    ASSERT_EQ(t_coded.size(), 132u);
    EXPECT_EQ(t_coded[0], 127);
    EXPECT_EQ(t_coded[128], 3);
}

// Headers work as for bytes but count pixels, and each pixel is written highest byte first. The
// last pixel gets a packet of its own when no run takes it: P, Q, R is a literal of two and a
// literal of one, where three differing bytes would share one literal.
TEST(RunLength, PixelPacketsOfTheFormat)
{
    const uint32_t P = 0x11223344, Q = 0x55667788, R = 0x99AABBCC;
    EXPECT_EQ(EncodePixels({P, Q}), (std::vector<uint8_t>{0x01, 0x11, 0x22, 0x33, 0x44, 0x01, 0x55, 0x66, 0x77, 0x88}));
    EXPECT_EQ(EncodePixels({P, Q, R}), (std::vector<uint8_t>{0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x01,
                                                              0x99, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(EncodePixels({P}).size(), 5u);
    EXPECT_EQ(EncodePixels({P, P, P, Q}), (std::vector<uint8_t>{0x83, 0x11, 0x22, 0x33, 0x44, 0x01, 0x55, 0x66, 0x77, 0x88}));
    // A remainder of 1 to 3 bytes is ignored.
    uint8_t *t_coded = nullptr;
    // Seven bytes hold one whole pixel, so only P is coded: a header and 4 bytes.
    uint32_t t_length = 0;
    uint32_t t_words[2] = {P, Q};
    ASSERT_TRUE(rle_true_encode(t_words, 7, t_coded, t_length));
    EXPECT_EQ(t_length, 5u);
    TsMemoryDeallocate(t_coded);
}

TEST(RunLength, WorstCaseInputsFitTheirBlocks)
{
    // A lone value before a pair, over and over: the most packets a byte
    // can cost; the same for pixels. The coded blocks decode back exactly.
    std::vector<uint8_t> t_bytes;
    std::vector<uint32_t> t_pixels;
    for (int i = 0; i < 999; i++)
    {
        // Groups of three such as 0, 1, 1, then 2, 3, 3. Neighbouring groups differ, even where
        // the values wrap from 199 to 0, so no run or literal can join two groups.
        uint8_t t_value = uint8_t(i % 3 == 0 ? 2 * (i / 3 % 100) : 2 * (i / 3 % 100) + 1);
        t_bytes.push_back(t_value);
        t_pixels.push_back(0xFF000000u + t_value);
    }
    t_bytes.push_back(7);
    t_pixels.push_back(7);
    std::vector<uint8_t> t_coded = EncodeBytes(t_bytes);
    // Each of the 333 groups costs a literal of 2 bytes and a run of 2, and the final 7 costs 2
    // more. That makes 1334 coded bytes from 1000, so a block as large as the input would be too
    // small.
    EXPECT_EQ(t_coded.size(), 333u * 4 + 2);
    std::vector<uint8_t> t_back(t_bytes.size());
    ASSERT_TRUE(rle_run_decode(t_coded.data(), uint32_t(t_coded.size()), t_back.data(), uint32_t(t_back.size())));
    EXPECT_EQ(t_back, t_bytes);
    std::vector<uint8_t> t_pixel_coded = EncodePixels(t_pixels);
    // Here a group is a literal and a run of 5 bytes each, and the last pixel adds 5.
    EXPECT_EQ(t_pixel_coded.size(), 333u * 10 + 5);
    std::vector<uint32_t> t_pixel_back(t_pixels.size());
    ASSERT_TRUE(rle_true_decode(t_pixel_coded.data(), uint32_t(t_pixel_coded.size()), t_pixel_back.data(),
                                uint32_t(t_pixels.size() * 4)));
    EXPECT_EQ(t_pixel_back, t_pixels);
}

TEST(RunLength, RandomBlocksRoundTrip)
{
    // The fixed seed gives the same blocks on each run, so a failure can be repeated.
    std::mt19937 t_random(7);
    for (int t_round = 0; t_round < 200; t_round++)
    {
        std::vector<uint8_t> t_bytes;
        uint32_t t_length = t_random() % 700;
        while (t_bytes.size() < t_length)
        {
            // Only four values, so that lone bytes often meet an equal neighbour, while repeats of
            // up to 299 go past the 127 limit of a packet. A repeat of 0 adds nothing and the loop
            // draws again.
            uint8_t t_value = uint8_t(t_random() % 4);
            uint32_t t_repeat = t_random() % 3 == 0 ? t_random() % 300 : 1;
            for (uint32_t i = 0; i < t_repeat && t_bytes.size() < t_length; i++)
                t_bytes.push_back(t_value);
        }
        std::vector<uint8_t> t_coded = EncodeBytes(t_bytes);
        // The spare last byte is a guard. The data holds only 0 to 3, so 0xEE can be lost only if
        // the decoder writes there.
        std::vector<uint8_t> t_back(t_bytes.size() + 1, 0xEE);
        ASSERT_TRUE(rle_run_decode(t_coded.data(), uint32_t(t_coded.size()), t_back.data(), uint32_t(t_bytes.size())));
        EXPECT_TRUE(std::equal(t_bytes.begin(), t_bytes.end(), t_back.begin()));
        EXPECT_EQ(t_back.back(), 0xEE); // nothing written past the room

        std::vector<uint32_t> t_pixels;
        // The byte goes into the top byte of the pixel, so pixels are equal exactly where the
        // bytes are and the runs keep their lengths: 2 becomes 0x02010203.
        for (uint8_t b : t_bytes)
            t_pixels.push_back(0x01000000u * b + 0x00010203u);
        std::vector<uint8_t> t_pixel_coded = EncodePixels(t_pixels);
        std::vector<uint32_t> t_pixel_back(t_pixels.size() + 1);
        ASSERT_TRUE(rle_true_decode(t_pixel_coded.data(), uint32_t(t_pixel_coded.size()), t_pixel_back.data(),
                                    uint32_t(t_pixels.size() * 4)));
        EXPECT_TRUE(std::equal(t_pixels.begin(), t_pixels.end(), t_pixel_back.begin()));
    }
}

TEST(RunLength, MalformedPacketsFail)
{
    // The room is the output size told to the decoder, smaller than the real 16-byte buffer. In
    // the zero-count case the 0x80 header must still take its value byte: if it did not, 0x41
    // would be read as a literal of 65 bytes and the decode would fail.
    struct Case
    {
        std::vector<uint8_t> coded;
        uint32_t room;
        bool ok;
    } s_cases[] = {
        {{0x85, 0x41}, 4, false},       // run longer than the room
        {{0x84, 0x41}, 4, true},        // run exactly the room
        {{0x03, 0x41, 0x42}, 8, false}, // literal past the coded data
        {{0x82}, 8, false},             // run without its value
        {{0x80, 0x41, 0x00}, 0, true},  // counts of 0 are legal and make nothing
        {{0x02, 0x41, 0x42}, 1, false}, // literal longer than the room
        {{}, 0, true},
    };
    for (const Case &t_case : s_cases)
    {
        std::vector<uint8_t> t_out(16, 0);
        EXPECT_EQ(rle_run_decode(t_case.coded.data(), uint32_t(t_case.coded.size()), t_out.data(), t_case.room), t_case.ok)
            << "case of " << t_case.coded.size() << " bytes, room " << t_case.room;
    }
    // The room of 16 passed below is in bytes, enough for these 4 pixels.
    uint32_t t_pixels[4];
    const uint8_t t_short_run[] = {0x81, 0x11, 0x22, 0x33};          // pixel of 3 bytes
    const uint8_t t_long_run[] = {0x85, 0x11, 0x22, 0x33, 0x44};     // 5 pixels into room for 4
    const uint8_t t_literal[] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55}; // second pixel cut
    EXPECT_FALSE(rle_true_decode(t_short_run, sizeof(t_short_run), t_pixels, 16));
    EXPECT_FALSE(rle_true_decode(t_long_run, sizeof(t_long_run), t_pixels, 16));
    EXPECT_FALSE(rle_true_decode(t_literal, sizeof(t_literal), t_pixels, 16));
}

TEST(RunLength, PlanesArePaddedToFourBytesARow)
{
    // The argument is a width in pixels, one bit each, rounded up to whole groups of 32 bits: 33
    // pixels need two groups, so 8 bytes.
    EXPECT_EQ(TsImagePlaneStride(1), 4u);
    EXPECT_EQ(TsImagePlaneStride(32), 4u);
    EXPECT_EQ(TsImagePlaneStride(33), 8u);
    EXPECT_EQ(TsImagePlaneStride(0), 0u);

    // Rows of 3 bytes are coded as rows of 4; decoding keeps the 3.
    const uint8_t t_plane[6] = {0xF0, 0x0F, 0xAA, 0x01, 0x02, 0x03};
    uint8_t *t_coded = nullptr;
    uint32_t t_length = 0;
    ASSERT_TRUE(rle_plane_encode(t_plane, 3, 2, t_coded, t_length));
    // Decoded with the plain byte decoder to see the padding itself: 2 rows of 4 bytes, each
    // ending in an added zero.
    uint8_t t_padded[8];
    ASSERT_TRUE(rle_run_decode(t_coded, t_length, t_padded, 8));
    EXPECT_EQ(std::vector<uint8_t>(t_padded, t_padded + 8),
              (std::vector<uint8_t>{0xF0, 0x0F, 0xAA, 0x00, 0x01, 0x02, 0x03, 0x00}));
    uint8_t t_back[6] = {};
    EXPECT_FALSE(rle_plane_decode(t_coded, t_length, 3, 2, t_back, 5)); // room below row bytes x rows
    ASSERT_TRUE(rle_plane_decode(t_coded, t_length, 3, 2, t_back, 6));
    EXPECT_EQ(memcmp(t_back, t_plane, 6), 0);
    TsMemoryDeallocate(t_coded);
}

TEST(RunLength, LayoutsByColourCount)
{
    // 8 colours with transparency: 8 colour planes and a mask; the
    // transparent pixel comes first so its entry is not the last.
    RoundTrip(7, 5, Picture(7, 5, Palette(8), {0, 17}), 8, true);
    // The only transparent pixel is now the last one, so it turns up after all eight colours.
    RoundTrip(7, 5, Picture(7, 5, Palette(8), {34}), 8, true);
    RoundTrip(4, 3, Picture(4, 3, Palette(3), {}), 3, false);
    // 9 colours: nibble-packed indices (odd width leaves a last pixel alone).
    RoundTrip(9, 4, Picture(9, 4, Palette(9), {0}), 9, true);
    RoundTrip(9, 4, Picture(9, 4, Palette(9), {}), 9, false);
    RoundTrip(10, 5, Picture(10, 5, Palette(16), {49}), 16, true);
    // 17 colours: a byte a pixel.
    RoundTrip(20, 6, Picture(20, 6, Palette(17), {3, 50}), 17, true);
    RoundTrip(20, 6, Picture(20, 6, Palette(17), {119}), 17, true);
    RoundTrip(16, 16, Picture(16, 16, Palette(256), {}), 256, false);
    // 257 colours: true colour.
    RoundTrip(20, 20, Picture(20, 20, Palette(257), {}), 0, false);
    // Clearing pixel 5 removes colour 5 for good, as the later runs only reach colours 85 to 133.
    // That leaves 256 opaque colours and the clear value, 257 different pixel values, and this is
    // still expected to code as true colour.
    RoundTrip(20, 20, Picture(20, 20, Palette(257), {5}), 0, true);
}

TEST(RunLength, PartialAlphaCodesAsTrueColour)
{
    std::vector<uint32_t> t_pixels = Picture(6, 2, Palette(3), {});
    // Three colours alone would be stored as planes. This single half-transparent pixel is what
    // forces the true-colour layout and a mask.
    t_pixels[4] = 0x80FF0000;
    Bitmap t_source(image_peer::Make(6, 2, t_pixels));
    Record t_record;
    ASSERT_TRUE(TsImageCompressRLE(t_source.bitmap, t_record.record));
    EXPECT_EQ(t_record.record->color_count, 0u);
    ASSERT_NE(t_record.record->mask, nullptr);
    // The mask keeps the pixel opaque, so partial alpha is not kept: it
    // decodes with alpha 255.
    Bitmap t_decoded;
    ASSERT_TRUE(TsImageDecompressRLE(t_record.record, t_decoded.bitmap));
    EXPECT_EQ(t_decoded.At(4, 0), 0xFFFF0000u);
}

// With no opaque pixel there is no colour to list, yet a count of 0 would mean true colour, so the
// record carries one white entry. Its plane has no bit set and neither has the mask, so the pixels
// decode to 0 and not to white.
TEST(RunLength, AllTransparentCodesToOneWhitePlaneAndAClearMask)
{
    std::vector<uint32_t> t_pixels(12, 0);
    Bitmap t_source(image_peer::Make(4, 3, t_pixels));
    Record t_record;
    ASSERT_TRUE(TsImageCompressRLE(t_source.bitmap, t_record.record));
    TsImageCompressedBitmap *r = t_record.record;
    ASSERT_EQ(r->color_count, 1u);
    EXPECT_EQ(r->colors[0].red, 0xFFFF);
    EXPECT_EQ(r->colors[0].green, 0xFFFF);
    EXPECT_EQ(r->colors[0].blue, 0xFFFF);
    ASSERT_NE(r->planes, nullptr);
    ASSERT_EQ(r->plane_sizes[0], r->mask_size);
    EXPECT_EQ(memcmp(r->planes[0], r->mask, r->mask_size), 0);
    // An all-zero plane of 3 rows of 4 bytes: one run.
    EXPECT_EQ(std::vector<uint8_t>(r->mask, r->mask + r->mask_size), (std::vector<uint8_t>{0x8C, 0x00}));
    Bitmap t_decoded;
    ASSERT_TRUE(TsImageDecompressRLE(r, t_decoded.bitmap));
    EXPECT_EQ(image_peer::Pixels(t_decoded.bitmap), t_pixels);
    EXPECT_TRUE(t_decoded->has_transparency);
}

TEST(RunLength, TrueColourWithoutMaskDecodesOpaque)
{
    Record t_record;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(kTsImageCompressionRLE, t_record.record));
    t_record.record->width = 2;
    t_record.record->height = 1;
    std::vector<uint32_t> t_pixels = {0x00123456, 0x7F654321};
    std::vector<uint8_t> t_coded = EncodePixels(t_pixels);
    void *t_block;
    // The record frees its data when it goes out of scope, so it gets its own copy from the Ts
    // allocator and not the vector's memory.
    ASSERT_TRUE(TsMemoryAllocateCopy(t_coded.data(), t_coded.size(), t_block));
    t_record.record->data = static_cast<uint8_t *>(t_block);
    t_record.record->size = uint32_t(t_coded.size());
    Bitmap t_decoded;
    ASSERT_TRUE(TsImageDecompressRLE(t_record.record, t_decoded.bitmap));
    // The top bytes 0x00 and 0x7F of the input are ignored: without a mask each pixel comes out
    // with alpha 255.
    EXPECT_EQ(image_peer::Pixels(t_decoded.bitmap), (std::vector<uint32_t>{0xFF123456, 0xFF654321}));
    EXPECT_FALSE(t_decoded->has_transparency);
    EXPECT_FALSE(t_decoded->has_alpha);

    // With a mask, every set bit makes its pixel opaque and a clear bit 0.
    uint8_t t_plane[4] = {0x80, 0, 0, 0};
    // The highest bit is the leftmost pixel, so 0x80 keeps pixel 0 and clears pixel 1. Two pixels
    // still need a full row of 4 bytes.
    ASSERT_TRUE(rle_plane_encode(t_plane, 4, 1, t_record.record->mask, t_record.record->mask_size));
    Bitmap t_masked;
    ASSERT_TRUE(TsImageDecompressRLE(t_record.record, t_masked.bitmap));
    EXPECT_EQ(image_peer::Pixels(t_masked.bitmap), (std::vector<uint32_t>{0xFF123456, 0}));
    EXPECT_TRUE(t_masked->has_transparency);
}

TEST(RunLength, IndicesAtOrAboveTheColourCountDecodeTransparent)
{
    Record t_record;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(kTsImageCompressionRLE, t_record.record));
    TsImageCompressedBitmap *r = t_record.record;
    r->width = 3;
    r->height = 1;
    // More than 16 colours selects one index byte a pixel, which leaves room for values the table
    // does not have.
    r->color_count = 17;
    ASSERT_TRUE(TsMemoryNewArray(17, r->colors));
    r->colors[1] = TsColor{0, 0xFFFF, 0, 0, 0};
    // Index 1 is the red entry set above, 17 is the first value past the table's last index of 16,
    // and 200 lies far beyond it.
    const uint8_t t_indices[3] = {1, 17, 200};
    ASSERT_TRUE(rle_run_encode(t_indices, 3, r->data, r->size));
    Bitmap t_decoded;
    ASSERT_TRUE(TsImageDecompressRLE(r, t_decoded.bitmap));
    EXPECT_EQ(image_peer::Pixels(t_decoded.bitmap), (std::vector<uint32_t>{0xFFFF0000, 0, 0}));

    EXPECT_TRUE(t_decoded->has_transparency);

    // Short data leaves the rest at index 0; a packet past the room fails.
    TsMemoryDeallocate(r->data);
    // Only the first of these bytes is coded. It gives pixel 0 index 1, and the other two pixels
    // stay at index 0, the untouched table entry, which decodes as opaque black.
    const uint8_t t_short[2] = {0x01, 0x01};
    ASSERT_TRUE(rle_run_encode(t_short, 1, r->data, r->size));
    Bitmap t_partial;
    ASSERT_TRUE(TsImageDecompressRLE(r, t_partial.bitmap));
    EXPECT_EQ(t_partial.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(t_partial.At(1, 0), 0xFF000000u);
    TsMemoryDeallocate(r->data);
    // Written by hand because it must not match the picture: a run of 4 indices for a row of 3
    // pixels.
    const uint8_t t_long[2] = {0x84, 0x01};
    void *t_block;
    ASSERT_TRUE(TsMemoryAllocateCopy(t_long, 2, t_block));
    r->data = static_cast<uint8_t *>(t_block);
    r->size = 2;
    Bitmap t_failed;
    EXPECT_FALSE(TsImageDecompressRLE(r, t_failed.bitmap));
}

TEST(RunLength, LyingRecordsFailWithoutAllocatingTheirSize)
{
    Record t_record;
    ASSERT_TRUE(TsImageCreateCompressedBitmap(kTsImageCompressionRLE, t_record.record));
    // 3.6 billion pixels need 14.4 billion bytes, more than 32 bits can count, while the record
    // has no data at all to back them.
    t_record.record->width = 60000;
    t_record.record->height = 60000;
    Bitmap t_decoded;
    EXPECT_FALSE(TsImageDecompressRLE(t_record.record, t_decoded.bitmap));
    // No pixels: nothing to decode, however many rows the other side names.
    t_record.record->width = 0;
    t_record.record->height = 1u << 31;
    Bitmap t_empty;
    ASSERT_TRUE(TsImageDecompressRLE(t_record.record, t_empty.bitmap));
    EXPECT_EQ(t_empty->width, 0u);
    // Planes promised by the colour count but absent.
    t_record.record->width = 4;
    t_record.record->height = 4;
    // A count of 3 selects the plane layout. The colour table is supplied, so the missing planes
    // are what the decoder must notice.
    t_record.record->color_count = 3;
    ASSERT_TRUE(TsMemoryNewArray(3, t_record.record->colors));
    EXPECT_FALSE(TsImageDecompressRLE(t_record.record, t_decoded.bitmap));
}

TEST(RunLength, AllocationFailuresLeaveNothingBehind)
{
    std::vector<uint32_t> t_pixels = Picture(9, 4, Palette(9), {0});
    Bitmap t_source(image_peer::Make(9, 4, t_pixels));
    // Makes a different allocation fail in each round, first in the coder and then in the decoder.
    // Once the number passes the allocations the two calls make, both succeed and the pixels are
    // compared.
    for (uint64_t t_fail = 1; t_fail < 40; t_fail++)
    {
        // Taken afresh each round, after the source bitmap exists, so that only blocks left by
        // this round can change the count.
        int64_t t_live = TsMemoryGetLiveBlockCount();
        ASSERT_TRUE(TsMemorySetFailingAllocation(t_fail));
        TsImageCompressedBitmap *t_record = nullptr;
        bool t_ok = TsImageCompressRLE(t_source.bitmap, t_record);
        TsImageBitmap *t_decoded = nullptr;
        // Decoding is tried only on a record that was made. The failure setting is cleared right
        // after, so that the pixel comparison and the frees below are not hit by it.
        bool t_decoded_ok = t_ok && TsImageDecompressRLE(t_record, t_decoded);
        (void)TsMemorySetFailingAllocation(0);
        if (t_decoded_ok)
        {
            EXPECT_EQ(image_peer::Pixels(t_decoded), t_pixels);
        }
        // Both are freed whatever the outcome, so a failing call must leave its pointer null or
        // owning something that can be freed.
        TsImageFreeBitmap(t_decoded);
        TsImageFreeCompressedBitmap(t_record);
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "failing allocation " << t_fail;
    }
}
