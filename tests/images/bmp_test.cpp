// The BMP reader and writer: decodes of files PIL wrote, compared with PIL's
// own decoding; hand-made files for each kind of pixel data and header;
// the writer's choice of depth, read back by PIL; and bad input.

#include "images/bmp_loader.h"

#include "foundation/foundation-memory-watch.h"

#include "codec_support.h"
#include "image_peer.h"

using image_peer::Bitmap;

namespace
{

// Low byte first, as BMP stores its numbers. Bits above the lower 16 are dropped.
void Put16(std::vector<uint8_t> &x_bytes, uint32_t p_value)
{
    x_bytes.push_back(uint8_t(p_value));
    x_bytes.push_back(uint8_t(p_value >> 8));
}

void Put32(std::vector<uint8_t> &x_bytes, uint32_t p_value)
{
    Put16(x_bytes, p_value & 0xFFFF);
    Put16(x_bytes, p_value >> 16);
}

// A BMP file: the 14-byte file header, an information header of
// [p_header_size] bytes, [p_extra] (masks, colour table) and [p_data].
struct BmpFile
{
    // The defaults describe a 1 × 1 uncompressed 24-bit image, so a test sets just what it is
    // about. Rows in data must already be padded to 4 bytes, because Bytes adds no padding.
    int32_t width = 1, height = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colors_used = 0;
    uint32_t header_size = 40;
    uint16_t hot_x = 0, hot_y = 0;
    std::vector<uint8_t> extra;
    std::vector<uint8_t> data;

    // Writes the fields in file order, without checking that they agree with each other or with
    // data. The bad-input tests depend on this to state sizes the file does not hold.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> b = {'B', 'M'};
        Put32(b, 0); // file size, not relied on
        Put16(b, hot_x);
        Put16(b, hot_y);
        Put32(b, 0); // pixel-data offset, not used
        Put32(b, header_size);
        // The 12-byte header stores width and height in 16 bits and has no field for compression
        // or colours used, so those two members have no effect with it.
        if (header_size == 12)
        {
            Put16(b, uint32_t(width));
            Put16(b, uint32_t(height));
            Put16(b, 1);
            Put16(b, bits);
        }
        else
        {
            Put32(b, uint32_t(width));
            // A negative height keeps its bit pattern through the cast: -2 is written as
            // 0xFFFFFFFE, which marks a top-down image.
            Put32(b, uint32_t(height));
            Put16(b, 1);
            Put16(b, bits);
            Put32(b, compression);
            Put32(b, 0);
            Put32(b, 2835);
            Put32(b, 2835);
            Put32(b, colors_used);
            Put32(b, 0);
            // Longer headers are filled up with zeros. The channel masks of a 56-byte header fall
            // in this stretch, so a test that wants them must patch the finished bytes.
            for (uint32_t i = 40; i < header_size; i++)
                b.push_back(0);
        }
        b.insert(b.end(), extra.begin(), extra.end());
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// Compares the single decoded frame with pixels listed from the top row down. A failing ASSERT
// leaves just this helper, so the calling test goes on with its next check.
void ExpectLoad(const std::vector<uint8_t> &p_bytes, uint32_t w, uint32_t h, const std::vector<uint32_t> &p_pixels)
{
    ImageLoad t_load;
    LoadImageBytes(p_bytes, t_load);
    ASSERT_EQ(t_load.format, kTsImageFormatBMP);
    ASSERT_TRUE(t_load.frames);
    ASSERT_EQ(t_load.list.size(), 1u);
    EXPECT_EQ(t_load.list[0].image->width, w);
    EXPECT_EQ(t_load.list[0].image->height, h);
    EXPECT_EQ(image_peer::Pixels(t_load.list[0].image), p_pixels);
}

// Tells whether the bytes decode at all. The load is local and ends with the call, which lets the
// bad-input test compare live block counts right after it.
bool Loads(const std::vector<uint8_t> &p_bytes)
{
    ImageLoad t_load;
    LoadImageBytes(p_bytes, t_load);
    return t_load.frames;
}

// Returns the written file, and in r_count the length that the writer itself reports, so tests can
// hold one against the other.
std::vector<uint8_t> Encode(const TsImageBitmap *p_bitmap, uint32_t &r_count)
{
    image_peer::Stream t_stream;
    EXPECT_TRUE(TsImageEncodeBMP(p_bitmap, t_stream.handle, r_count));
    return t_stream.Take();
}

// The top byte is made unsigned before the shift, since an int shifted by 24 could run into the
// sign bit. The vector must hold p_at + 4 bytes.
uint32_t Le32(const std::vector<uint8_t> &b, size_t p_at)
{
    return uint32_t(b[p_at] | b[p_at + 1] << 8 | b[p_at + 2] << 16 | uint32_t(b[p_at + 3]) << 24);
}

} // namespace

TEST(BMP, DecodesAsPILDecodes)
{
    // This test is nothing but a comparison with PIL, so a missing peer is a failure here; the
    // writer test merely leaves out its PIL part.
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    // With a width of 37 the rows need padding in all depths below 32 bits: a 24-bit row has 111
    // bytes and takes 112.
    std::vector<uint32_t> t_picture = image_peer::SmoothPicture(37, 21);
    for (const char *t_mode : {"1", "L", "P", "RGB", "RGBA"})
    {
        SCOPED_TRACE(t_mode);
        std::vector<uint8_t> t_file;
        ASSERT_TRUE(image_peer::PeerEncode(37, 21, t_picture, t_mode, "BMP", std::string("peer-") + t_mode + ".bmp", t_file));
        image_peer::RGBA t_peer;
        // PIL's decoding of the file is the reference, not the picture, because modes such as 1
        // and L lose colour when the file is written.
        ASSERT_TRUE(image_peer::PeerDecode(t_file, std::string("peer-") + t_mode + "-again.bmp", t_peer));
        ImageLoad t_load;
        LoadImageBytes(t_file, t_load);
        ASSERT_TRUE(t_load.frames);
        EXPECT_EQ(BitmapToRGBA(t_load.list[0].image), t_peer.bytes);
    }
}

TEST(BMP, TopDownAndBottomUpTwinsDecodeAlike)
{
    BmpFile t_file;
    t_file.width = 3;
    t_file.height = 2;
    // Rows of 9 bytes padded to 12: the first stored row is the bottom one.
    t_file.data = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    // Pixels are stored blue, green, red, so the bytes 1, 2, 3 give 0xFF030201, and 0, 0, 255 is
    // red. The second stored row comes first here, as it is the top one.
    std::vector<uint32_t> t_expected = {0xFF030201, 0xFF060504, 0xFF090807, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    ExpectLoad(t_file.Bytes(), 3, 2, t_expected);
    BmpFile t_down = t_file;
    // The negative height turns the row order around and the stored rows are swapped to match, so
    // the expected pixels stay the same.
    t_down.height = -2;
    t_down.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    ExpectLoad(t_down.Bytes(), 3, 2, t_expected);
}

TEST(BMP, SixteenBitsWithoutMasksAreFiveFiveFive)
{
    BmpFile t_file;
    t_file.width = 2;
    t_file.bits = 16;
    // Little-endian words 0x7FFF and 0x001F. Five set bits widen to 0xFF, not 0xF8, and the lowest
    // five are blue.
    t_file.data = {0xFF, 0x7F, 0x1F, 0x00};
    ExpectLoad(t_file.Bytes(), 2, 1, {0xFFFFFFFF, 0xFF0000FF});
}

TEST(BMP, ThirtyTwoBitsKeepAlphaOnlyWithAnAlphaMask)
{
    BmpFile t_file;
    t_file.width = 2;
    t_file.bits = 32;
    t_file.data = {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00};
    // Without bit fields the fourth byte is ignored.
    ExpectLoad(t_file.Bytes(), 2, 1, {0xFF302010, 0xFF605040});

    BmpFile t_fields = t_file;
    t_fields.compression = 3;
    // A 56-byte header has room for four masks, including one for alpha, inside the header itself.
    t_fields.header_size = 56;
    std::vector<uint8_t> t_bytes = t_fields.Bytes();
    // The masks of a 56-byte header: red, green, blue, alpha.
    size_t t_masks = 14 + 40;
    uint32_t t_values[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 4; k++)
            t_bytes[t_masks + i * 4 + k] = uint8_t(t_values[i] >> (8 * k));
    ImageLoad t_load;
    LoadImageBytes(t_bytes, t_load);
    ASSERT_TRUE(t_load.frames);
    // Alpha comes out as stored and the colour is not premultiplied. The second pixel keeps
    // 0x605040 although its alpha is 0.
    EXPECT_EQ(image_peer::Pixels(t_load.list[0].image), (std::vector<uint32_t>{0x80302010, 0x00605040}));
    EXPECT_TRUE(t_load.list[0].image->has_transparency);
    EXPECT_TRUE(t_load.list[0].image->has_alpha);

    // Masks after a 40-byte header, narrower than 8 bits: 4-bit channels.
    BmpFile t_narrow;
    // The word is 0x0A5F, so the channels are 0xA, 0x5 and 0xF. Widening repeats the digit and
    // gives 0xAA, 0x55 and 0xFF; with no alpha mask the pixel is opaque.
    t_narrow.width = 1;
    t_narrow.bits = 16;
    t_narrow.compression = 3;
    for (uint32_t m : {0x0F00u, 0x00F0u, 0x000Fu})
        Put32(t_narrow.extra, m);
    // The last two bytes pad the single 16-bit pixel to a 4-byte row.
    t_narrow.data = {0x5F, 0x0A, 0, 0};
    ExpectLoad(t_narrow.Bytes(), 1, 1, {0xFFAA55FF});
}

TEST(BMP, ColourTables)
{
    // 8 bits, two colours used: indices 2 and above are transparent.
    BmpFile t_file;
    t_file.width = 4;
    t_file.bits = 8;
    t_file.colors_used = 2;
    // Table entries are blue, green, red and a spare byte, so entry 0 is red and entry 1 is blue.
    t_file.extra = {0, 0, 255, 0, 255, 0, 0, 0};
    t_file.data = {0, 1, 2, 255};
    ExpectLoad(t_file.Bytes(), 4, 1, {0xFFFF0000, 0xFF0000FF, 0, 0});

    // 1 bit, first pixel in the highest bit; the table has 2^bits entries.
    BmpFile t_mono;
    t_mono.width = 10;
    t_mono.bits = 1;
    t_mono.extra = {0, 0, 0, 0, 255, 255, 255, 0};
    // 0xA0 is 10100000, which makes pixels 0 and 2 white. The second byte gives two pixels from
    // its top bits, 0 and 1, and the rest of the row is padding.
    t_mono.data = {0xA0, 0x40, 0, 0};
    ExpectLoad(t_mono.Bytes(), 10, 1,
               {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                0xFF000000, 0xFFFFFFFF});

    // OS/2 core header: 3-byte table entries, 4 bits a pixel.
    BmpFile t_core;
    t_core.header_size = 12;
    t_core.width = 3;
    t_core.bits = 4;
    // Each channel follows a different rule, so a wrong entry size or channel order cannot give
    // the right colours. Entry 1 is blue 1, green 16, red 254, or 0xFFFE1001.
    for (int i = 0; i < 16; i++)
    {
        t_core.extra.push_back(uint8_t(i));
        t_core.extra.push_back(uint8_t(16 * i));
        t_core.extra.push_back(uint8_t(255 - i));
    }
    // The high nibble comes first: indices 1, 15 and 2, with the last nibble unused.
    t_core.data = {0x1F, 0x20, 0, 0};
    ExpectLoad(t_core.Bytes(), 3, 1, {0xFFFE1001, 0xFFF0F00F, 0xFFFD2002});
}

TEST(BMP, RunLengthData)
{
    // RLE8 on a 4 x 3 image: a run, a delta over the rest of line 0 and
    // into line 1, an absolute run of 3 (padded), the end of the bitmap.
    BmpFile t_file;
    t_file.width = 4;
    t_file.height = 3;
    t_file.bits = 8;
    t_file.compression = 1;
    t_file.colors_used = 3;
    t_file.extra = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    t_file.data = {2, 1, 0, 2, 1, 1, 0, 3, 0, 2, 1, 0, 0, 1};
    const uint32_t B = 0xFF0000FF, G = 0xFF00FF00, R = 0xFFFF0000;
    // Bottom-up: line 0 is the bottom row.
    ExpectLoad(t_file.Bytes(), 4, 3, {0, 0, 0, 0, 0, 0, 0, B, G, G, 0, 0});
    // Ending without the end-of-bitmap pair fails.
    BmpFile t_open = t_file;
    // Removes the closing pair 0, 1 and nothing else, so the painted pixels are the same as in the
    // good file.
    t_open.data.resize(t_open.data.size() - 2);
    EXPECT_FALSE(Loads(t_open.Bytes()));

    // RLE4: a run alternates the nibbles, high first; an absolute run of 3
    // takes 2 bytes (padded to 2).
    BmpFile t_four = t_file;
    t_four.bits = 4;
    t_four.compression = 2;
    t_four.height = 1;
    t_four.colors_used = 3;
    // A run of 3 with the nibbles 1 and 2 paints green, red, green; the fourth pixel is never
    // reached and stays transparent.
    t_four.data = {3, 0x12, 0, 1};
    ExpectLoad(t_four.Bytes(), 4, 1, {G, R, G, 0});
    // A leading 0 with a count of 3 introduces literal nibbles: 2, 1 and 0, then one spare nibble.
    t_four.data = {0, 3, 0x21, 0x00, 0, 1};
    ExpectLoad(t_four.Bytes(), 4, 1, {R, G, B, 0});
}

TEST(BMP, HotSpotFromTheReservedFields)
{
    BmpFile t_file;
    // Bytes writes these into the two reserved 16-bit fields after the file size. Different values
    // show a swap of x and y.
    t_file.hot_x = 5;
    t_file.hot_y = 7;
    t_file.data = {1, 2, 3, 0};
    std::vector<uint8_t> t_bytes = t_file.Bytes();
    image_peer::Stream t_stream(t_bytes);
    TsImageLoader *t_loader = nullptr;
    // Makes the loader directly, because the hot spot is asked from the loader and not from a
    // decoded frame. The test owns it and deletes it below.
    ASSERT_TRUE(TsImageLoaderCreateForBMPStream(t_stream.handle, t_loader));
    uint32_t x = 0, y = 0;
    EXPECT_TRUE(t_loader->GetHotSpot(x, y));
    EXPECT_EQ(x, 5u);
    EXPECT_EQ(y, 7u);
    EXPECT_EQ(t_loader->GetFormat(), kTsImageFormatBMP);
    delete t_loader;

    // The same information header without the file header.
    std::vector<uint8_t> t_dib(t_bytes.begin() + 14, t_bytes.end());
    image_peer::Stream t_dib_stream(t_dib);
    TsImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TsImageDecodeBMPStruct(t_dib_stream.handle, t_bitmap));
    EXPECT_EQ(TsImageBitmapGetPixel(t_bitmap, 0, 0), 0xFF030201u);
    TsImageFreeBitmap(t_bitmap);
}

TEST(BMP, WriterPicksTheDepthByColours)
{
    struct Case
    {
        uint32_t colors;
        // The table holds as many entries as there are colours, not a full 2^bits: 9 colours need
        // 4 bits, but the pixels start at 54 + 36 = 90. Above 256 colours there is no table.
        uint32_t bits, offset;
    } s_cases[] = {{2, 1, 62}, {9, 4, 54 + 4 * 9}, {200, 8, 54 + 4 * 200}, {1000, 24, 54}};
    for (const Case &t_case : s_cases)
    {
        SCOPED_TRACE(t_case.colors);
        std::vector<uint32_t> t_pixels;
        // 40 × 25 gives exactly 1000 pixels, enough to use each colour of the largest case once.
        // The multiplier scatters the colours, and the remainder keeps them within 24 bits so that
        // alpha stays 0xFF.
        for (uint32_t i = 0; i < 40 * 25; i++)
            t_pixels.push_back(0xFF000000u | (i % t_case.colors) * 2654435761u % 0xFFFFFF);
        Bitmap t_bitmap(image_peer::Make(40, 25, t_pixels));
        uint32_t t_count = 0;
        std::vector<uint8_t> t_file = Encode(t_bitmap.bitmap, t_count);
        ASSERT_EQ(t_file.size(), t_count);
        // Offset 2 holds the file size and offset 10 the start of the pixels. Byte 28 is the bit
        // count, 14 bytes into the information header.
        EXPECT_EQ(Le32(t_file, 2), t_count);
        EXPECT_EQ(Le32(t_file, 10), t_case.offset);
        EXPECT_EQ(t_file[28], t_case.bits);
        // Rounds a row up to whole 32-bit words. For 1 bit this is (40 + 31) / 32 = 2 words, or 8
        // bytes, so that file has 8 × 25 + 62 = 262 bytes.
        uint32_t t_row = (t_case.bits * 40 + 31) / 32 * 4;
        EXPECT_EQ(t_count, t_row * 25 + t_case.offset);
        // Read back by the reader and by PIL.
        ImageLoad t_load;
        LoadImageBytes(t_file, t_load);
        ASSERT_TRUE(t_load.frames);
        EXPECT_EQ(image_peer::Pixels(t_load.list[0].image), t_pixels);
        image_peer::RGBA t_peer;
        if (image_peer::PeerAvailable())
        {
            ASSERT_TRUE(image_peer::PeerDecode(t_file, "written-" + std::to_string(t_case.colors) + ".bmp", t_peer));
            EXPECT_EQ(t_peer.bytes, BitmapToRGBA(t_bitmap.bitmap));
        }
    }
    // A 3-pixel 24-bit row takes 12 bytes.
    std::vector<uint32_t> t_photo = image_peer::SmoothPicture(3, 300);
    Bitmap t_narrow(image_peer::Make(3, 300, t_photo));
    uint32_t t_count = 0;
    std::vector<uint8_t> t_file = Encode(t_narrow.bitmap, t_count);
    EXPECT_EQ(t_count, 54u + 12 * 300);
    // Transparent pixels become a white table entry.
    Bitmap t_clear(image_peer::Make(2, 1, {0x00123456, 0xFF000000}));
    t_file = Encode(t_clear.bitmap, t_count);
    // White and black are two colours, so one bit is enough. The first entry is white in place of
    // the hidden 0x123456, and the fourth byte of both entries is 0.
    EXPECT_EQ(t_file[28], 1);
    EXPECT_EQ(std::vector<uint8_t>(t_file.begin() + 54, t_file.begin() + 62),
              (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 0, 0}));
}

// Tiny files whose headers claim huge images, in every compression and
// header size: each fails, or decodes, without asking for more than a small
// ceiling of memory at once (the pixels of a lying header are never made).
TEST(BMP, TinyFilesClaimingHugeImagesStayUnderAMemoryCeiling)
{
    // 64 MiB. The one case that decodes needs 2048 × 2048 × 4 bytes, which is 16 MiB, and so stays
    // well below it.
    constexpr size_t kCeiling = size_t(64) << 20;
    struct Case
    {
        const char *what;
        BmpFile file;
        bool decodes;
    };
    // Builds a file whose headers are consistent apart from the size they claim, with a two-colour
    // table where the depth needs one.
    auto make = [](int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t header_size,
                   std::vector<uint8_t> data) {
        BmpFile f;
        f.width = w;
        f.height = h;
        f.bits = bits;
        f.compression = compression;
        f.header_size = header_size;
        if (bits <= 8)
        {
            f.colors_used = 2;
            f.extra = {0, 0, 0, 0, 255, 255, 255, 0}; // black, white
            // The 12-byte header goes with 3-byte table entries, so the same black and white are
            // written without the spare byte.
            if (header_size == 12)
                f.extra = {0, 0, 0, 255, 255, 255};
        }
        if (compression == 3 && header_size == 40)
            f.extra = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}; // red, green, blue masks
        f.data = std::move(data);
        return f;
    };
    // Run-length data: a run of 7 white pixels, a line end, the end.
    const std::vector<uint8_t> t_runs = {7, 1, 0, 0, 0, 1};
    std::vector<uint8_t> t_padded = t_runs;
    t_padded.resize(200, 0); // 200 bytes of pairs that paint nothing
    // At 4 bytes a pixel each claim stays below 2^30 bytes, such as 16384 × 16383 × 4 =
    // 1,073,676,288. The products therefore fit 32 bits, and a check for overflow alone would not
    // turn these files away.
    const Case t_cases[] = {
        {"7 x 33554437, 1 bit, run-length 8", make(7, 33554437, 1, 1, 40, t_padded), false},
        {"7 x -33554437 top-down, 8 bits, run-length 8", make(7, -33554437, 8, 1, 40, t_runs), false},
        {"16384 x 16383, 4 bits, run-length 4", make(16384, 16383, 4, 2, 40, t_runs), false},
        {"16384 x 16383, run-length 8, header 52", make(16384, 16383, 8, 1, 52, t_runs), false},
        {"16384 x 16383, run-length 8, header 56", make(16384, 16383, 8, 1, 56, t_runs), false},
        {"16384 x 16383, run-length 4, header 108", make(16384, 16383, 4, 2, 108, t_runs), false},
        {"16384 x 16383, run-length 8, header 124", make(16384, 16383, 8, 1, 124, t_runs), false},
        {"2048 x 2048, run-length 8: a small image", make(2048, 2048, 8, 1, 40, t_runs), true},
        {"16383 x 16383, 8 bits, header 12", make(16383, 16383, 8, 0, 12, std::vector<uint8_t>(64, 1)), false},
        {"16383 x 16383, 1 bit, header 12", make(16383, 16383, 1, 0, 12, std::vector<uint8_t>(64, 1)), false},
        {"16000 x 16000, 24 bits, header 124", make(16000, 16000, 24, 0, 124, std::vector<uint8_t>(64, 1)), false},
        {"10000 x 10000, 32-bit fields", make(10000, 10000, 32, 3, 40, std::vector<uint8_t>(64, 1)), false},
        {"10000 x 10000, 16-bit fields, header 56", make(10000, 10000, 16, 3, 56, std::vector<uint8_t>(64, 1)), false},
        {"65535 x 4096, 16 bits, header 108", make(65535, 4096, 16, 0, 108, std::vector<uint8_t>(64, 1)), false},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> t_bytes = c.file.Bytes();
        // Keeps the files tiny next to the sizes they claim.
        ASSERT_LT(t_bytes.size(), 512u);
        // Taken after the file bytes are built, so they are not part of the difference. The
        // largest-allocation record is emptied next, which leaves out what earlier cases asked
        // for.
        int64_t t_live = TsMemoryGetLiveBlockCount();
        (void)TsMemoryTakeLargestAllocation();
        {
            // The inner scope ends the load before the block count is compared.
            ImageLoad t_load;
            LoadImageBytes(t_bytes, t_load);
            EXPECT_EQ(t_load.frames, c.decodes);
            if (t_load.frames)
            {
                EXPECT_EQ(t_load.list[0].image->width, uint32_t(c.file.width));
                // The white run is painted at the image's bottom row.
                const TsImageBitmap *t_image = t_load.list[0].image;
                // Memory holds the top row first, so the bottom row is the last one. The step is
                // taken in bytes because the stride is a byte count.
                const uint32_t *t_bottom = reinterpret_cast<const uint32_t *>(
                    reinterpret_cast<const uint8_t *>(t_image->pixels) + size_t(t_image->height - 1) * t_image->stride);
                // The run covers columns 0 to 6, so column 7 is the first one left transparent.
                EXPECT_EQ(t_bottom[0], 0xFFFFFFFFu);
                EXPECT_EQ(t_bottom[7], 0u);
            }
        }
        // Reading the record also resets it, so the second reading below covers the bare decode
        // alone.
        EXPECT_LE(TsMemoryTakeLargestAllocation(), kCeiling);
        // The bare device-independent bitmap: the same record without the
        // 14-byte file header.
        {
            std::vector<uint8_t> t_bare(t_bytes.begin() + 14, t_bytes.end());
            image_peer::Stream t_dib(t_bare);
            TsImageBitmap *t_bitmap = nullptr;
            EXPECT_EQ(TsImageDecodeBMPStruct(t_dib.handle, t_bitmap), c.decodes);
            // After a failed decode this pointer is still null, and freeing it is harmless.
            TsImageFreeBitmap(t_bitmap);
        }
        EXPECT_LE(TsMemoryTakeLargestAllocation(), kCeiling);
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    }
}

TEST(BMP, BadInputFailsOrGivesAnImageNeverBreaks)
{
    struct Case
    {
        const char *what;
        BmpFile file;
    };
    std::vector<Case> t_cases;
    BmpFile t_base;
    t_base.width = 2;
    t_base.height = 2;
    // Two 24-bit pixels take 6 bytes, padded to 8, so 16 bytes are exactly what the 2 × 2 base
    // file needs.
    t_base.data = std::vector<uint8_t>(16, 0x40);
    // Copies the base, lets the callback alter it and stores the result, so no case carries over a
    // change from the one before.
    auto with = [&](const char *p_what, auto p_change) {
        BmpFile t_file = t_base;
        p_change(t_file);
        t_cases.push_back({p_what, t_file});
    };
    with("width 2^31", [](BmpFile &f) { f.width = INT32_MIN; });
    // -2^31 has no positive counterpart in 32 bits, so simply negating it to get the row count
    // does not work.
    with("height -2^31", [](BmpFile &f) { f.height = INT32_MIN; });
    with("60000 x 60000", [](BmpFile &f) { f.width = f.height = 60000; });
    with("60000 x 60000 run-length", [](BmpFile &f) {
        f.width = f.height = 60000;
        f.bits = 8;
        f.compression = 1;
        f.data = {0, 1};
    });
    // The rows would need 16000 × 3 × 16000 = 768,000,000 bytes, against 16 in the file.
    with("16000 x 16000 with 16 bytes", [](BmpFile &f) { f.width = f.height = 16000; });
    // With one side 0 the product of the sides is 0, so a limit on the area would let this and the
    // next case through.
    with("0 x 2^30 run-length", [](BmpFile &f) {
        f.width = 0;
        f.height = 1 << 30;
        f.bits = 4;
        f.compression = 2;
        f.data = {0, 1};
    });
    with("2^30 x 0", [](BmpFile &f) {
        f.width = 1 << 30;
        f.height = 0;
    });
    with("colours used 2^31", [](BmpFile &f) {
        f.bits = 8;
        // At 4 bytes an entry the table would take 2^33 bytes, which wraps to 0 in 32 bits.
        f.colors_used = 0x80000000u;
    });
    with("colours used 65537", [](BmpFile &f) {
        f.bits = 8;
        // One more than 2^16; cut to 16 bits it would read as a single colour.
        f.colors_used = 65537;
    });
    with("planes 0 header size 41", [](BmpFile &f) { f.header_size = 41; });
    with("compression 4", [](BmpFile &f) { f.compression = 4; });
    with("bit count 3", [](BmpFile &f) { f.bits = 3; });
    with("bit count 64 with bit fields", [](BmpFile &f) {
        f.bits = 64;
        f.compression = 3;
        f.extra = std::vector<uint8_t>(12, 0xFF);
    });
    with("bit count 0", [](BmpFile &f) { f.bits = 0; });
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        int64_t t_live = TsMemoryGetLiveBlockCount();
        EXPECT_FALSE(Loads(t_case.file.Bytes()));
        // A refused file must leave nothing allocated, however far the reader got before giving
        // up.
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    }

    // Every truncation and byte flip of good files.
    std::vector<std::vector<uint8_t>> t_goods;
    BmpFile t_rle;
    t_rle.width = 5;
    t_rle.height = 4;
    t_rle.bits = 8;
    t_rle.compression = 1;
    t_rle.colors_used = 2;
    t_rle.extra = {1, 2, 3, 0, 4, 5, 6, 0};
    // Uses each kind of code: a run, a line end, a delta, literal pixels and the end mark, so the
    // changes below reach all of them.
    t_rle.data = {3, 1, 0, 0, 0, 2, 2, 1, 0, 4, 1, 0, 1, 1, 0, 1};
    t_goods.push_back(t_rle.Bytes());
    // The same bytes remain valid as 4-bit data: four literals now take just the bytes 1 and 0,
    // the pair 1, 1 turns into a run of one pixel, and the end mark still follows.
    t_rle.bits = 4;
    t_rle.compression = 2;
    t_goods.push_back(t_rle.Bytes());
    // 35 pixels have at most 35 colours, so the writer's own file has a colour table.
    Bitmap t_picture(image_peer::Make(7, 5, image_peer::SmoothPicture(7, 5)));
    uint32_t t_count;
    t_goods.push_back(Encode(t_picture.bitmap, t_count));
    Bitmap t_few(image_peer::Make(7, 5, std::vector<uint32_t>(35, 0xFF00FF00)));
    t_goods.push_back(Encode(t_few.bitmap, t_count));
    for (const std::vector<uint8_t> &t_good : t_goods)
    {
        // The starting file must decode, or the damaged versions would prove little.
        ASSERT_TRUE(Loads(t_good));
        // n serves twice: as the length of the shortened file, from empty to one byte short, and
        // as the position of the byte to damage.
        for (size_t n = 0; n < t_good.size(); n++)
        {
            std::vector<uint8_t> t_cut(t_good.begin(), t_good.begin() + long(n));
            ImageLoad t_load;
            // The outcome is deliberately unchecked, since some shortened files may still decode;
            // it is enough that the reader comes back.
            LoadImageBytes(t_cut, t_load);
            // Flips the lowest bit, the highest bit and all eight: a small change, a sign or size
            // change, and a complete inversion.
            for (uint8_t t_mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)})
            {
                std::vector<uint8_t> t_bad = t_good;
                t_bad[n] ^= t_mask;
                ImageLoad t_flipped;
                LoadImageBytes(t_bad, t_flipped);
                // A damaged file may still give an image, for instance when only a colour changed.
                // Its stride must then agree with its width, whatever the header now claims.
                if (t_flipped.frames && !t_flipped.list.empty())
                {
                    ASSERT_EQ(t_flipped.list[0].image->stride, t_flipped.list[0].image->width * 4);
                }
            }
        }
    }
}
