// The NetPBM reader and the PPM, PBM and raw writers: decodes of files PIL
// wrote (binary) and of ASCII files, compared with PIL's decoding; the
// header's tokens and comments; sample scaling; writers' exact bytes, read
// back by PIL; and bad input.

#include "images/netpbm_loader.h"

#include "codec_support.h"
#include "image_peer.h"

using image_peer::Bitmap;

namespace
{

// Decodes a whole file held in a string and copies out the pixels of its single frame. A failed
// load, or a frame count other than one, returns false and leaves r_pixels and r_width as they
// were.
bool Load(const std::string &p_text, std::vector<uint32_t> &r_pixels, uint32_t *r_width = nullptr)
{
    ImageLoad t_load;
    LoadImageBytes(image_peer::Bytes(p_text), t_load);
    if (!t_load.frames || t_load.list.size() != 1)
        return false;
    EXPECT_EQ(t_load.format, kTsImageFormatNetPBM);
    r_pixels = image_peer::Pixels(t_load.list[0].image);
    if (r_width != nullptr)
        *r_width = t_load.list[0].image->width;
    return true;
}

// p_kind picks the writer: 0 is PPM, 1 PBM, 2 indexed raw, and any other value is passed on as the
// true-colour format itself, so those constants must not be 0, 1 or 2. r_count is the writer's own
// byte count, which the tests compare with what really reached the stream.
std::vector<uint8_t> Write(const TsImageBitmap *p_bitmap, int p_kind, uint32_t &r_count)
{
    image_peer::Stream t_stream;
    bool t_ok = p_kind == 0 ? TsImageEncodePPM(p_bitmap, t_stream.handle, r_count)
                : p_kind == 1 ? TsImageEncodePBM(p_bitmap, t_stream.handle, r_count)
                : p_kind == 2 ? TsImageEncodeRawIndexed(p_bitmap, t_stream.handle, r_count)
                              : TsImageEncodeRawTrueColor(p_bitmap, t_stream.handle, uint32_t(p_kind), r_count);
    EXPECT_TRUE(t_ok);
    return t_stream.Take();
}

} // namespace

// Compares the reader with PIL on the same files, so a missing PIL fails this test. The writer
// tests below merely leave out their PIL part.
TEST(NetPBM, DecodesAsPILDecodes)
{
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    // A width of 29 isn't a multiple of 8, so each P4 row takes 4 bytes and ends in 3 unused bits
    // that the reader must skip.
    std::vector<uint32_t> t_picture = image_peer::SmoothPicture(29, 17);
    // PIL writes P4 for mode 1, P5 for L and P6 for RGB.
    for (const char *t_mode : {"1", "L", "RGB"})
    {
        SCOPED_TRACE(t_mode);
        std::vector<uint8_t> t_file;
        ASSERT_TRUE(image_peer::PeerEncode(29, 17, t_picture, t_mode, "PPM", std::string("peer-") + t_mode + ".pnm", t_file));
        image_peer::RGBA t_peer;
        // PIL decodes its own file again because modes 1 and L lose colour; the original picture
        // would be the wrong reference.
        ASSERT_TRUE(image_peer::PeerDecode(t_file, std::string("peer-") + t_mode + "-again.pnm", t_peer));
        ImageLoad t_load;
        LoadImageBytes(t_file, t_load);
        ASSERT_TRUE(t_load.frames);
        EXPECT_EQ(BitmapToRGBA(t_load.list[0].image), t_peer.bytes);
    }
    // ASCII forms, with comments and odd spacing.
    for (const char *t_text : {"P1\n# a bitmap\n3 2\n0 1 0\n1\t1 0\n", "P2\n3 2\n# grey\n15\n0 5 10\n15 7 3\n",
                               "P3 2 2 255 255 0 0  0 255 0\r\n0 0 255 128 128 128\n"})
    {
        SCOPED_TRACE(t_text);
        image_peer::RGBA t_peer;
        ASSERT_TRUE(image_peer::PeerDecode(image_peer::Bytes(t_text), "ascii.pnm", t_peer));
        ImageLoad t_load;
        LoadImageBytes(image_peer::Bytes(t_text), t_load);
        ASSERT_TRUE(t_load.frames);
        EXPECT_EQ(BitmapToRGBA(t_load.list[0].image), t_peer.bytes);
    }
}

TEST(NetPBM, SamplesOfTheFormats)
{
    // The text is a std::string because some samples are zero bytes, which would end a C string
    // early. In the P4 case 0x55 is 01010101, giving white and black in turn, and the ninth pixel
    // is the top bit of the second byte. In the P5 case the samples are 16 bits, high byte first:
    // 0x8000 is 32768, and 32768 x 255 / 65535 truncates to 127, or 7F.
    struct Case
    {
        std::string text;
        std::vector<uint32_t> pixels;
    } s_cases[] = {
        {"P1 2 1 0 1", {0xFFFFFFFF, 0xFF000000}},                                 // a set bit is black
        {std::string("P4 1 1\n") + char(0x80), {0xFF000000}},
        {std::string("P4 9 1\n") + char(0x55) + char(0x80), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF,
                                                              0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000}},
        {"P2 2 1 1 0 1", {0xFF000000, 0xFFFFFFFF}},                               // maximum 1
        {std::string("P5 2 1 65535\n") + "\xFF\xFF\x80" + std::string(1, '\0'), {0xFFFFFFFF, 0xFF7F7F7F}},
        {"P6 1 1 255 \x10\x20\x30", {0xFF102030}},                                // one space ends the header
        {"P6 1 1 255\n\n\x10\x20", {0xFF0A1020}},                                 // and only one: the second is a sample
        {"P3 1\n# between width and height\n1 255 1 2 3", {0xFF010203}},
        {"P2 2 1 7 7 3", {0xFFFFFFFF, 0xFF6D6D6D}},                               // 3 x 255 / 7 truncated
    };
    for (const Case &t_case : s_cases)
    {
        std::vector<uint32_t> t_pixels;
        ASSERT_TRUE(Load(t_case.text, t_pixels)) << t_case.text;
        EXPECT_EQ(t_pixels, t_case.pixels) << t_case.text;
    }
    // A comment right after a digit joins the digits on either side: 12.
    std::vector<uint32_t> t_pixels;
    uint32_t t_width = 0;
    // After the joined width of 12 come height 1, maximum 9 and twelve samples. Read as separate
    // numbers, the header would be 1 by 2 with maximum 1, and the sample 9 would be out of range.
    ASSERT_TRUE(Load("P2 1#x\n2 1 9 0 1 2 3 4 5 6 7 8 9 1 2", t_pixels, &t_width));
    EXPECT_EQ(t_width, 12u);
}

TEST(NetPBM, BadHeadersAndSamplesFail)
{
    // Covers unknown kinds, zero sizes, maxima outside 1 to 65535, samples above the maximum,
    // signs, missing data and oversized pictures. Several sizes are chosen to wrap in 32 bits:
    // 65536 x 65536 and a width of 4294967296 both become 0, and 60000 x 60000 pixels fit but
    // their count of bytes doesn't.
    for (const char *t_text :
         {"P7 1 1 255 0", "P0 1 1", "P6", "P6 0 1 255 ", "P6 1 0 255 ", "P2 1 1 0 0", "P2 1 1 65536 0", "P2 1 1 255 300",
          "P2 1 1 255 -1", "P2 2 1 255 1", "P3 1 1 255 1 2", "P6 1 1 255 \x01\x02", "P2 x 1 255 0", "P2 1 1 +5 0",
          "P6 2147483648 1 255 \x01\x02\x03", "P6 60000 60000 255 \x01\x02\x03", "P5 65536 65536 255 \x01",
          "P1 60000 60000 0 1", "P2 4294967296 1 255 0", "P6 1 1 255"})
    {
        std::vector<uint32_t> t_pixels;
        // Counted before the load and compared after it, so a refused file may leave no allocated
        // block behind, wherever in the reading it failed.
        int64_t t_live = TsMemoryGetLiveBlockCount();
        EXPECT_FALSE(Load(t_text, t_pixels)) << t_text;
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live) << t_text;
    }
    // Every truncation and byte flip of good files.
    for (std::string t_good : {std::string("P3 3 2 255 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"),
                               std::string("P5 3 2 65535\n") + std::string(12, '\x7F'), std::string("P4 # x\n11 2\n\x55\xAA\x33\x77"),
                               std::string("P1 4 2 1 0 1 0 0 1 0 1")})
    {
        std::vector<uint32_t> t_pixels;
        // The undamaged file must load, or the damaged forms below would all stop at the same
        // early error and test little.
        ASSERT_TRUE(Load(t_good, t_pixels)) << t_good;
        // For each n the loop tries the first n bytes alone, from the empty file up to one byte
        // short, then the full file with byte n changed.
        for (size_t n = 0; n < t_good.size(); n++)
        {
            (void)Load(t_good.substr(0, n), t_pixels);
            // Flips the lowest bit, the highest bit or all bits. The result is ignored because
            // some damaged files are still valid: '1' with its lowest bit flipped is '0', just
            // another digit.
            for (char t_mask : {char(0x01), char(0x80), char(0xFF)})
            {
                // Starts from the good text each time, so one byte at a time is wrong.
                std::string t_bad = t_good;
                t_bad[n] = char(t_bad[n] ^ t_mask);
                (void)Load(t_bad, t_pixels);
            }
        }
    }
}

TEST(NetPBM, PPMWriter)
{
    // The first pixel is half transparent, yet its colour is expected unchanged as 10 20 30: PPM
    // has no alpha, and the writer drops it without blending.
    Bitmap t_bitmap(image_peer::Make(2, 1, {0x80102030, 0xFF405060}));
    uint32_t t_count = 0;
    std::vector<uint8_t> t_file = Write(t_bitmap.bitmap, 0, t_count);
    // 11 header bytes and two pixels of 3 bytes.
    EXPECT_EQ(t_count, 17u);
    EXPECT_EQ(t_file, image_peer::Bytes(std::string("P6\n2 1\n255\n") + "\x10\x20\x30\x40\x50\x60"));
    std::vector<uint32_t> t_picture = image_peer::SmoothPicture(31, 9);
    // This picture is opaque, so it survives the loss of alpha and must read back exactly.
    Bitmap t_photo(image_peer::Make(31, 9, t_picture));
    t_file = Write(t_photo.bitmap, 0, t_count);
    EXPECT_EQ(t_file.size(), t_count);
    std::vector<uint32_t> t_pixels;
    ASSERT_TRUE(Load(std::string(t_file.begin(), t_file.end()), t_pixels));
    EXPECT_EQ(t_pixels, t_picture);
    if (image_peer::PeerAvailable())
    {
        image_peer::RGBA t_peer;
        ASSERT_TRUE(image_peer::PeerDecode(t_file, "written.ppm", t_peer));
        EXPECT_EQ(t_peer.bytes, BitmapToRGBA(t_photo.bitmap));
    }
}

TEST(NetPBM, PBMWriterHoldsTheMask)
{
    std::vector<uint32_t> t_pixels;
    // Mixes clear white, nearly clear black and opaque pixels, to show that the mask follows alpha
    // alone: any alpha above 0 sets the bit, whatever the colour.
    for (uint32_t i = 0; i < 11 * 3; i++)
        t_pixels.push_back(i % 3 == 0 ? 0x00FFFFFF : i % 3 == 1 ? 0x01000000 : 0xFF123456);
    Bitmap t_bitmap(image_peer::Make(11, 3, t_pixels));
    uint32_t t_count = 0;
    std::vector<uint8_t> t_file = Write(t_bitmap.bitmap, 1, t_count);
    // 8 header bytes, then 3 rows of 2 bytes, since 11 pixels need 11 bits rounded up to whole
    // bytes.
    EXPECT_EQ(t_count, 8u + 2 * 3);
    ASSERT_EQ(t_file.size(), t_count);
    EXPECT_EQ(std::string(t_file.begin(), t_file.begin() + 8), "P4\n11 3\n");
    // Row 0: pixels 1, 2, 4, 5, 7, 8, 10 have alpha above 0.
    EXPECT_EQ(t_file[8], 0x6D);
    EXPECT_EQ(t_file[9], 0xA0);
    if (image_peer::PeerAvailable())
    {
        image_peer::RGBA t_peer;
        ASSERT_TRUE(image_peer::PeerDecode(t_file, "written.pbm", t_peer));
        // Reads the red byte of each pixel. The peer's rows have no padding, so one index runs
        // through all 11 x 3 pixels.
        for (uint32_t i = 0; i < 33; i++)
            EXPECT_EQ(t_peer.bytes[i * 4], (t_pixels[i] >> 24) != 0 ? 0 : 255) << i; // opaque is black
    }
}

TEST(NetPBM, RawWriters)
{
    // Four different channel values, so that each byte order gives a different result.
    Bitmap t_bitmap(image_peer::Make(1, 1, {0x11223344}));
    struct Case
    {
        uint32_t format;
        std::vector<uint8_t> bytes;
    } s_cases[] = {{kTsImageExportRawARGB, {0x11, 0x22, 0x33, 0x44}},
                   {kTsImageExportRawABGR, {0x11, 0x44, 0x33, 0x22}},
                   {kTsImageExportRawRGBA, {0x22, 0x33, 0x44, 0x11}},
                   {kTsImageExportRawBGRA, {0x44, 0x33, 0x22, 0x11}}};
    for (const Case &t_case : s_cases)
    {
        uint32_t t_count = 0;
        // The format goes through Write as the kind, which hands it to the true-colour writer.
        EXPECT_EQ(Write(t_bitmap.bitmap, int(t_case.format), t_count), t_case.bytes) << t_case.format;
        EXPECT_EQ(t_count, 4u);
    }
    image_peer::Stream t_stream;
    uint32_t t_count = 0;
    // This constant names no channel order, so the writer must refuse it. Called directly because
    // Write expects success.
    EXPECT_FALSE(TsImageEncodeRawTrueColor(t_bitmap.bitmap, t_stream.handle, kTsImageExportRaw, t_count));

    // Indexed: 3 colours take 2 bits a pixel, 200 colours 8.
    Bitmap t_three(image_peer::Make(5, 2, {1u << 24 | 0xFF000000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF,
                                           0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
    // Each row starts on a new byte. Row 0 is 00 01 10 01, or 19, then 10 filled up with zeros, or
    // 80. Row 1 is 10 four times, or AA, then 80 again.
    std::vector<uint8_t> t_raw = Write(t_three.bitmap, 2, t_count);
    EXPECT_EQ(t_count, 4u);
    // Indices in order of first appearance: 0 1 2 1 2, then 2 2 2 2 2.
    EXPECT_EQ(t_raw, (std::vector<uint8_t>{0x19, 0x80, 0xAA, 0x80}));
    std::vector<uint32_t> t_many;
    // The colours differ only in their low byte and appear in rising order, so each pixel's index
    // equals its position and the last byte must be 199.
    for (uint32_t i = 0; i < 200; i++)
        t_many.push_back(0xFF000000u | i);
    Bitmap t_two_hundred(image_peer::Make(20, 10, t_many));
    t_raw = Write(t_two_hundred.bitmap, 2, t_count);
    EXPECT_EQ(t_count, 200u);
    EXPECT_EQ(t_raw[199], 199);
    // Partial alpha has no palette form.
    Bitmap t_partial(image_peer::Make(1, 1, {0x80FFFFFF}));
    image_peer::Stream t_refused;
    // An alpha of 0x80 is neither clear nor opaque, so the indexed writer refuses the bitmap
    // instead of rounding it.
    EXPECT_FALSE(TsImageEncodeRawIndexed(t_partial.bitmap, t_refused.handle, t_count));
}
