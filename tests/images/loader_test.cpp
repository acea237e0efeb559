// The loader base: identification by the first bytes, the lazy header and
// frame loads through a loader that counts its calls, and the metafile
// size test.

#include "codec_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// A loader whose header and frame loads succeed or fail as told.
class CountingLoader : public TsImageLoader
{
public:
    // p_frame_failures is how many frame loads fail before one succeeds. Neither load below
    // touches the stream, so the tests can pass null for it.
    CountingLoader(TsSystemFileHandle *p_stream, bool p_header_ok, int p_frame_failures)
        : TsImageLoader(p_stream), header_ok(p_header_ok), frame_failures(p_frame_failures)
    {
    }
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatPNG; }
    int header_calls = 0, frame_calls = 0;
    bool header_ok;
    int frame_failures;

protected:
    // Counts the call before it can fail, so the tests also see failed attempts. On failure the
    // outputs stay as they were; on success it reports a 3 by 2 image with hot spot 1,1 and one
    // frame.
    bool LoadHeader(uint32_t &w, uint32_t &h, uint32_t &x, uint32_t &y, TsStringRef &name, uint32_t &count) override
    {
        header_calls++;
        if (!header_ok)
            return false;
        w = 3;
        h = 2;
        x = 1;
        y = 1;
        name = TsValueRetain(kTsEmptyString);
        count = 1;
        return true;
    }
    bool LoadFrames(TsBitmapFrame *&frames, uint32_t &count) override
    {
        frame_calls++;
        // The count drops on each call, whatever the outcome. Starting at 1, the first call sees 1
        // and fails, the second sees 0 and goes on to build the frame.
        if (frame_failures-- > 0)
            return false;
        if (!TsMemoryNewArray(1, frames))
            return false;
        // The same 3 by 2 size that LoadHeader reports.
        if (!TsImageBitmapCreate(3, 2, frames[0].image))
            return false;
        count = 1;
        return true;
    }
};

// Also returns where the stream stands afterwards, so the caller can check that identifying a
// format consumes nothing a loader still has to read.
bool Identify(const std::vector<uint8_t> &p_bytes, TsImageLoaderFormat &r_format, int64_t &r_position)
{
    TsSystemFileHandle *t_stream = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
    bool t_ok = TsImageLoader::IdentifyFormat(t_stream, r_format);
    r_position = TsS_tell(t_stream);
    TsS_close(t_stream);
    return t_ok;
}

// Fills short signatures up to p_pad bytes with 'z', so a case fails or passes by its first bytes
// and not by its length. Pass the text's own length to test a short file. The text ends at its
// first zero byte, so signatures containing one are built by hand in the tests.
std::vector<uint8_t> Bytes(const char *p_text, size_t p_pad = 44)
{
    std::vector<uint8_t> t_bytes(p_text, p_text + strlen(p_text));
    if (t_bytes.size() < p_pad)
        t_bytes.resize(p_pad, 'z');
    return t_bytes;
}

} // namespace

TEST(ImageLoader, IdentifiesTheFormatByTheFirstBytes)
{
    // Begins with BM as a BMP file does, yet has the PICT version bytes at offset 10. The expected
    // answer is metafile, so that test must win over the two-letter BMP signature.
    std::vector<uint8_t> t_pict(44, 'q');
    t_pict[0] = 'B';
    t_pict[1] = 'M';
    // The length is given because the first of these bytes is zero, which would end a string copy
    // at once.
    memcpy(&t_pict[10], "\x00\x11\x02\xff", 4);
    std::vector<uint8_t> t_wmf(44, 0);
    memcpy(&t_wmf[0], "\xd7\xcd\xc6\x9a", 4);
    t_wmf[10] = 144; // right 144, units 72: two points per unit
    t_wmf[12] = 72;
    t_wmf[14] = 72;
    std::vector<uint8_t> t_emf(80, 0);
    // An EMF file is known by this mark at byte 40, not by its first bytes, which stay zero here.
    memcpy(&t_emf[40], " EMF", 4);
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool ok;
        TsImageLoaderFormat format;
    } cases[] = {
        {Bytes("GIF89a\1\2", 8), true, kTsImageFormatGIF},
        {Bytes("GIF89a\1", 7), false, kTsImageFormatUnknown},
        {Bytes("GIF88a"), true, kTsImageFormatUnknown},
        {Bytes("\x89PNG\r\n\x1a\n"), true, kTsImageFormatPNG},
        {Bytes("\xff\xd8\xff\xe1"), true, kTsImageFormatJPEG},
        {Bytes("BMxxxxxx"), true, kTsImageFormatBMP},
        {t_pict, true, kTsImageFormatMetafile},
        {t_wmf, true, kTsImageFormatMetafile},
        {t_emf, true, kTsImageFormatMetafile},
        {Bytes("#define x_width 8"), true, kTsImageFormatXBM},
        {Bytes("/* XPM */"), true, kTsImageFormatXPM},
        {Bytes("P1 1 1 "), true, kTsImageFormatNetPBM},
        {Bytes("P6 1 1 "), true, kTsImageFormatNetPBM},
        {Bytes("P7 1 1 "), true, kTsImageFormatUnknown},
        {Bytes("P0 1 1 "), true, kTsImageFormatUnknown},
        {Bytes("anything"), true, kTsImageFormatUnknown},
    };
    for (const Case &c : cases)
    {
        // No case expects XWD and no stream stands at -1, so an output left unset shows up as a
        // mismatch.
        TsImageLoaderFormat t_format = kTsImageFormatXWD;
        int64_t t_position = -1;
        EXPECT_EQ(Identify(c.bytes, t_format, t_position), c.ok) << c.bytes.size();
        // After a failed identification neither the format nor the position is promised, so
        // neither is checked.
        if (c.ok)
        {
            EXPECT_EQ(t_format, c.format) << std::string(c.bytes.begin(), c.bytes.begin() + 6);
            EXPECT_EQ(t_position, 0);
        }
    }
}

TEST(ImageLoader, MetafileSizes)
{
    std::vector<uint8_t> t_wmf(44, 0);
    memcpy(&t_wmf[0], "\xd7\xcd\xc6\x9a", 4);
    // The WMF box is stored as left, top, right and bottom in 16-bit values, low byte first, from
    // offset 6. Top stays 0, so the box is 100 by 50 units.
    t_wmf[6] = 10;  // left 10
    t_wmf[10] = 110; // right 110
    t_wmf[12] = 50; // bottom 50
    t_wmf[14] = 96; // 96 units an inch
    TsSystemFileHandle *s = TsS_fakeopen(t_wmf.data(), 44);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(TsImageGetMetafileGeometry(s, w, h));
    EXPECT_EQ(w, 75u); // (100 × 72 + 95) / 96
    EXPECT_EQ(h, 38u); // (50 × 72 + 95) / 96
    // The size test puts the stream back at the start for a WMF file, and does so after a refusal
    // as well.
    EXPECT_EQ(TsS_tell(s), 0);
    TsS_close(s);
    // No units an inch: no size, never a division by zero.
    t_wmf[14] = 0;
    s = TsS_fakeopen(t_wmf.data(), 44);
    EXPECT_FALSE(TsImageGetMetafileGeometry(s, w, h));
    EXPECT_EQ(TsS_tell(s), 0);
    TsS_close(s);
    // A PICT picture behind its 512-byte preamble: the stream is left past it.
    std::vector<uint8_t> t_pict(512 + 44, 0);
    // PICT stores its values high byte first, so 01 00 is 256 and 01 40 is 320. With top left at
    // 0, the picture is 320 - 256 = 64 wide and 32 high.
    t_pict[512 + 4] = 0x01; // left 256
    t_pict[512 + 6] = 0x00;
    t_pict[512 + 7] = 0x20; // bottom 32
    t_pict[512 + 8] = 0x01;
    t_pict[512 + 9] = 0x40; // right 320
    memcpy(&t_pict[512 + 10], "\x00\x11\x02\xff", 4);
    s = TsS_fakeopen(t_pict.data(), uint32_t(t_pict.size()));
    ASSERT_TRUE(TsImageGetMetafileGeometry(s, w, h));
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 32u);
    EXPECT_EQ(TsS_tell(s), 512);
    TsS_close(s);
}

TEST(ImageLoader, HeaderAndFramesLoadOnceAndTakeLeavesNone)
{
    // The header succeeds and exactly one frame load fails, which lets the test tell retrying
    // frames from rereading the header.
    CountingLoader t_loader(nullptr, true, 1);
    uint32_t w = 0, h = 0, x = 0, y = 0, n = 0;
    ASSERT_TRUE(t_loader.GetGeometry(w, h));
    ASSERT_TRUE(t_loader.GetHotSpot(x, y));
    ASSERT_TRUE(t_loader.GetFrameCount(n));
    // Three different queries have been answered from a single header read.
    EXPECT_EQ(t_loader.header_calls, 1);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(x, 1u);
    EXPECT_EQ(n, 1u);
    TsStringRef t_name = nullptr;
    ASSERT_TRUE(t_loader.GetName(t_name));
    TsValueRelease(t_name);
    // A failed frame load is tried again; the header is not read again.
    TsBitmapFrame *t_frames = nullptr;
    EXPECT_FALSE(t_loader.GetFrames(t_frames, n));
    ASSERT_TRUE(t_loader.GetFrames(t_frames, n));
    EXPECT_EQ(t_loader.frame_calls, 2);
    EXPECT_EQ(t_loader.header_calls, 1);
    ASSERT_TRUE(t_loader.TakeFrames(t_frames, n));
    EXPECT_EQ(n, 1u);
    // A non-null marker that is never followed: it proves that a second take sets the pointer to
    // null instead of leaving it alone.
    TsBitmapFrame *t_second = reinterpret_cast<TsBitmapFrame *>(1);
    ASSERT_TRUE(t_loader.TakeFrames(t_second, n));
    EXPECT_EQ(t_second, nullptr);
    EXPECT_EQ(n, 0u);
    // Taking the frames doesn't make the loader load them again; later calls succeed with none.
    EXPECT_EQ(t_loader.frame_calls, 2);
    // The taken frames belong to the caller. The count is written out because the second take has
    // set n to 0.
    TsImageFreeFrames(t_frames, 1);
}

TEST(ImageLoader, AFailedHeaderFailsEveryQueryWithoutReadingAgain)
{
    CountingLoader t_loader(nullptr, false, 0);
    // The 7s are markers: a query that fails must leave its outputs alone, which the last checks
    // confirm.
    uint32_t w = 7, h = 7, n = 7;
    TsStringRef t_name = nullptr;
    TsBitmapFrame *t_frames = nullptr;
    EXPECT_FALSE(t_loader.GetGeometry(w, h));
    EXPECT_FALSE(t_loader.GetHotSpot(w, h));
    EXPECT_FALSE(t_loader.GetName(t_name));
    EXPECT_FALSE(t_loader.GetFrameCount(n));
    EXPECT_FALSE(t_loader.GetFrames(t_frames, n));
    EXPECT_FALSE(t_loader.TakeFrames(t_frames, n));
    EXPECT_EQ(t_loader.header_calls, 1);
    // A failed header stops GetFrames and TakeFrames before they reach LoadFrames.
    EXPECT_EQ(t_loader.frame_calls, 0);
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(t_name, nullptr);
    EXPECT_EQ(t_frames, nullptr);
}

// The factory goes by the format asked for and not by the content: the bytes here match no format,
// yet three loaders are made. When it refuses, the pointer stays null.
TEST(ImageLoader, MetafilesAndUnbuiltFormatsHaveNoLoader)
{
    std::vector<uint8_t> t_bytes = Bytes("anything");
    TsSystemFileHandle *s = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
    TsImageLoader *t_loader = nullptr;
    EXPECT_FALSE(TsImageLoader::LoaderForStreamWithFormat(s, kTsImageFormatMetafile, t_loader));
    EXPECT_FALSE(TsImageLoader::LoaderForStreamWithFormat(s, TsImageLoaderFormat(10), t_loader));
    EXPECT_EQ(t_loader, nullptr);
    for (TsImageLoaderFormat f : {kTsImageFormatGIF, kTsImageFormatPNG, kTsImageFormatJPEG})
    {
        ASSERT_TRUE(TsImageLoader::LoaderForStreamWithFormat(s, f, t_loader));
        EXPECT_EQ(t_loader->GetFormat(), f);
        EXPECT_EQ(t_loader->GetStream(), s);
        // The loader only borrows the stream. The same one serves the next format and is closed
        // once, after the last loader is gone.
        delete t_loader;
        t_loader = nullptr;
    }
    TsS_close(s);
}
