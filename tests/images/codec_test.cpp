// The PNG, JPEG and GIF readers over the fixtures of tests/data/images,
// each decoded and compared with PIL's decoding of the same file (written
// beside it by gen_images.py); bad input of every kind; every truncation and
// byte flip of good files.

#include "codec_support.h"

#include "images/image_codecs.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace
{

// One row of index.tsv. The name is a path under the images folder, the kind picks the format, the
// outcome picks which checks run, and the note holds key=value pairs read by NoteValue.
struct IndexEntry
{
    std::string name, kind, outcome, note;
};

// Splits each line at its tabs. A file that cannot be opened gives an empty list rather than an
// error, so the caller has to check the number of entries.
std::vector<IndexEntry> ReadIndex()
{
    std::vector<IndexEntry> t_entries;
    std::ifstream t_file(ImageFixturePath("index.tsv"));
    std::string t_line;
    while (std::getline(t_file, t_line))
    {
        std::vector<std::string> t_fields;
        std::stringstream t_stream(t_line);
        std::string t_field;
        while (std::getline(t_stream, t_field, '\t'))
            t_fields.push_back(t_field);
        // std::getline gives no field after a trailing tab, so "a.gif\tgif\tok\t" yields three
        // fields. Padding to four keeps the indexing below in range and makes the missing note an
        // empty string; fields past the fourth are dropped.
        t_fields.resize(4);
        t_entries.push_back({t_fields[0], t_fields[1], t_fields[2], t_fields[3]});
    }
    return t_entries;
}

// The value of [p_key]=... in a note such as "gamma=45455;frames=3".
std::string NoteValue(const std::string &p_note, const std::string &p_key)
{
    // For the key "frames" in "gamma=45455;frames=3", the first part fails the comparison and the
    // second gives "3". Comparing the "=" as well keeps a key from matching a longer one that
    // starts the same way. An absent key and an empty value both give "".
    std::stringstream t_stream(p_note);
    std::string t_part;
    while (std::getline(t_stream, t_part, ';'))
        if (t_part.compare(0, p_key.size() + 1, p_key + "=") == 0)
            return t_part.substr(p_key.size() + 1);
    return "";
}

// The screen gamma the engine has after start-up.
struct ScreenGamma
{
    // The member initialiser runs before the constructor's body, so the old gamma is saved before
    // 2.2 replaces it. The destructor puts it back even when a failed ASSERT returns early from
    // the test.
    double saved = Tsgamma;
    ScreenGamma() { Tsgamma = 2.2; }
    ~ScreenGamma() { Tsgamma = saved; }
};

// The library's correction of one 8-bit sample from the file's gamma to a
// screen gamma of 2.2; none when the two nearly cancel.
uint32_t GammaCorrect(uint32_t p_sample, double p_file_gamma)
{
    // With a file gamma of 1.0 the exponent is 1/2.2, about 0.4545, and a sample of 128 becomes
    // 186; 0 and 255 stay as they are. With 0.45455 the product is about 1.00001, so the sample is
    // returned unchanged.
    double t_exponent = 1.0 / (p_file_gamma * 2.2);
    if (std::fabs(p_file_gamma * 2.2 - 1.0) < 0.05)
        return p_sample;
    return uint32_t(std::floor(255.0 * std::pow(p_sample / 255.0, t_exponent) + 0.5));
}

} // namespace

// Each row of the index is loaded once, then its outcome decides how far the checks go: failures
// and "any" leave the loop body early, and the remaining rows are compared pixel by pixel. A
// failed ASSERT ends the whole test, so later fixtures are not tried.
TEST(ImageCodecs, FixturesDecodeAsPILDecodesThem)
{
    ScreenGamma t_gamma;
    std::vector<IndexEntry> t_index = ReadIndex();
    // Without this a missing or cut index would leave the loop with little or nothing to do, and
    // the test would pass.
    ASSERT_GT(t_index.size(), 60u);
    for (const IndexEntry &e : t_index)
    {
        SCOPED_TRACE(e.name);
        ImageLoad t_load;
        LoadImageBytes(ReadWholeFile(ImageFixturePath(e.name)), t_load);
        TsImageLoaderFormat t_format = e.kind == "png" ? kTsImageFormatPNG : e.kind == "jpeg" ? kTsImageFormatJPEG : kTsImageFormatGIF;
        // Identification is not checked here: LoadImageBytes leaves header and frames false both
        // when no format is recognised and when no loader is made, and either is accepted for
        // these rows.
        if (e.outcome == "header-fail")
        {
            EXPECT_FALSE(t_load.header);
            EXPECT_FALSE(t_load.frames);
            continue;
        }
        ASSERT_TRUE(t_load.identified);
        EXPECT_EQ(t_load.format, t_format);
        // "frames-fail" demands a readable header before the frames fail, while "load-fail"
        // accepts a failure at either stage.
        if (e.outcome == "frames-fail" || e.outcome == "load-fail")
        {
            if (e.outcome == "frames-fail")
            {
                EXPECT_TRUE(t_load.header);
            }
            EXPECT_FALSE(t_load.frames);
            std::string t_size = NoteValue(e.note, "size");
            // The size comes from GetGeometry, which LoadImageBytes calls before it takes the
            // frames, so it can be checked even though the frames failed.
            if (!t_size.empty())
            {
                EXPECT_EQ(std::to_string(t_load.width) + "x" + std::to_string(t_load.height), t_size);
            }
            continue;
        }
        // For these rows it is enough that the format is recognised and the load returns; success
        // and failure are both accepted.
        if (e.outcome == "any")
            continue;
        ASSERT_TRUE(t_load.header);
        ASSERT_TRUE(t_load.frames);
        ASSERT_FALSE(t_load.list.empty());
        // The list holds copies of the frame records, whose image pointers are those of the array
        // that t_load frees, so this pointer must not be used after t_load goes out of scope.
        // Pixels are compared for the first frame alone.
        const TsImageBitmap *t_bitmap = t_load.list[0].image;
        EXPECT_EQ(t_bitmap->width, t_load.width);
        EXPECT_EQ(t_bitmap->height, t_load.height);
        std::string t_size = NoteValue(e.note, "size");
        if (!t_size.empty())
        {
            EXPECT_EQ(std::to_string(t_load.width) + "x" + std::to_string(t_load.height), t_size);
        }
        // The expected file is raw R, G, B, A bytes without a header, in the order BitmapToRGBA
        // produces. The size check must come before the loop, which indexes both vectors with one
        // counter.
        std::vector<uint8_t> t_expected = ReadWholeFile(ImageFixturePath(e.name + ".rgba"));
        std::vector<uint8_t> t_got = BitmapToRGBA(t_bitmap);
        ASSERT_EQ(t_got.size(), t_expected.size());

        std::string t_gamma_note = NoteValue(e.note, "gamma");
        // The note holds the gamma times 100000, so 45455 means 0.45455. The default of 0.45 gives
        // 0.45 * 2.2 = 0.99, within 0.05 of 1, so GammaCorrect leaves samples of files without a
        // gamma note unchanged.
        double t_file_gamma = t_gamma_note.empty() ? 0.45 : std::stod(t_gamma_note) / 100000.0;
        // JPEG decodes may differ by the rounding of the inverse DCT.
        int t_tolerance = e.kind == "jpeg" ? 2 : t_gamma_note.empty() ? 0 : 1;
        // Keeping the worst difference gives one expectation for the image instead of one failure
        // for each wrong byte.
        int t_worst = 0;
        for (size_t i = 0; i < t_got.size(); i++)
        {
            int t_want = t_expected[i];
            // The expected bytes carry no screen correction, so it is applied here, and to PNG
            // alone. Every fourth byte (i = 3, 7, 11 and so on) is alpha, which gamma does not
            // touch.
            if (e.kind == "png" && i % 4 != 3)
                t_want = int(GammaCorrect(uint32_t(t_want), t_file_gamma));
            int t_diff = std::abs(int(t_got[i]) - t_want);
            t_worst = t_diff > t_worst ? t_diff : t_worst;
        }
        EXPECT_LE(t_worst, t_tolerance);

        std::string t_flags = NoteValue(e.note, "flags");
        // The flags are read by position: "t" first means has_transparency, "a" second means
        // has_alpha, and any other character in that place means the flag must be false.
        if (!t_flags.empty())
        {
            EXPECT_EQ(t_bitmap->has_transparency, t_flags[0] == 't');
            EXPECT_EQ(t_bitmap->has_alpha, t_flags[1] == 'a');
        }
        std::string t_frames = NoteValue(e.note, "frames");
        // Durations are joined with commas in frame order, so frames of 100 and 200 must match a
        // note of "100,200". A wrong order fails as well as a wrong value.
        if (!t_frames.empty())
        {
            EXPECT_EQ(std::to_string(t_load.list.size()), t_frames);
            std::string t_durations;
            for (const TsBitmapFrame &f : t_load.list)
                t_durations += (t_durations.empty() ? "" : ",") + std::to_string(f.duration);
            EXPECT_EQ(t_durations, NoteValue(e.note, "durations"));
        }
    }
}

TEST(ImageCodecs, GIFFrameCountNeedsTheFrames)
{
    std::vector<uint8_t> t_bytes = ReadWholeFile(ImageFixturePath("animated.gif"));
    TsSystemFileHandle *t_stream = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
    TsImageLoader *t_loader = nullptr;
    ASSERT_TRUE(TsImageLoader::LoaderForStream(t_stream, t_loader));
    EXPECT_EQ(t_loader->GetFormat(), kTsImageFormatGIF);
    // The start value differs from the expected 3, so a call that returned true without setting
    // the count would be noticed.
    uint32_t t_count = 99;
    ASSERT_TRUE(t_loader->GetFrameCount(t_count));
    EXPECT_EQ(t_count, 3u);
    // Unlike the array from TakeFrames, which ImageLoad frees, this one is not freed here, and it
    // is read before the loader is deleted. The stream is closed after the loader that was made on
    // it.
    TsBitmapFrame *t_frames = nullptr;
    ASSERT_TRUE(t_loader->GetFrames(t_frames, t_count));
    // Frame 2 on frame 1 left in place: red stays where green does not cover
    // it; frame 3 after frame 2 was cleared to background: green is gone
    // from frame 2's rectangle.
    EXPECT_EQ(TsImageBitmapGetPixel(t_frames[1].image, 0, 5), 0xFFFF0000u);
    // Pixels read as alpha, red, green, blue from the top byte down: this is opaque green, and
    // 0xFF0000FF below is opaque blue.
    EXPECT_EQ(TsImageBitmapGetPixel(t_frames[1].image, 3, 5), 0xFF00FF00u);
    EXPECT_EQ(TsImageBitmapGetPixel(t_frames[2].image, 0, 5), 0xFFFF0000u);
    EXPECT_EQ(TsImageBitmapGetPixel(t_frames[2].image, 6, 5), 0xFF0000FFu);
    EXPECT_EQ(t_frames[0].x_scale, 1.0f);
    delete t_loader;
    TsS_close(t_stream);
}

// Every prefix and every single-byte change of a small good file of each
// format loads to a clear answer without reading outside its input.
TEST(ImageCodecs, TruncatedAndFlippedInputNeverBreaksAReader)
{
    ScreenGamma t_gamma;
    for (const char *t_name : {"ct6_d16_i.png", "ct3_d04_n.png", "progressive.jpg", "orient6_ii.jpg", "animated.gif", "interlaced.gif"})
    {
        SCOPED_TRACE(t_name);
        std::vector<uint8_t> t_good = ReadWholeFile(ImageFixturePath(t_name));
        ASSERT_FALSE(t_good.empty());
        // Starts with the empty input and stops one byte short of the whole file. A truncated load
        // may succeed or fail; what is required is that any frames it gives have an image.
        for (size_t n = 0; n < t_good.size(); n++)
        {
            // A separate vector of n bytes, rather than the full buffer with a smaller length,
            // puts the end of the data at the end of the vector, where a memory checker can notice
            // a read beyond it.
            std::vector<uint8_t> t_cut(t_good.begin(), t_good.begin() + long(n));
            ImageLoad t_load;
            LoadImageBytes(t_cut, t_load);
            for (const TsBitmapFrame &f : t_load.list)
                ASSERT_NE(f.image, nullptr);
        }
        // Each byte is tried with its lowest bit, its highest bit and all its bits flipped: 0x89
        // becomes 0x88, 0x09 and 0x76. That makes three loads per byte, so large fixtures would
        // slow this test greatly.
        for (size_t n = 0; n < t_good.size(); n++)
            for (uint8_t t_mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)})
            {
                std::vector<uint8_t> t_bad = t_good;
                t_bad[n] ^= t_mask;
                ImageLoad t_load;
                LoadImageBytes(t_bad, t_load);
                if (t_load.frames && !t_load.list.empty())
                {
                    // Rows are four bytes per pixel with no padding, and damaged input must not
                    // upset that: a width of 13 needs a stride of 52.
                    EXPECT_EQ(t_load.list[0].image->stride, t_load.list[0].image->width * 4);
                }
            }
    }
}

// [SECTION] Writers, read back by PIL

namespace
{

// Gives an empty string when the folder cannot be made, which the caller must check before
// building paths from it.
std::string TempFolder()
{
    std::string t_path = std::string(::testing::TempDir()) + "ts_image_exports_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a
    // null byte, not the string's constant data.
    std::vector<char> t_template(t_path.begin(), t_path.end());
    t_template.push_back('\0');
    const char *t_made = mkdtemp(t_template.data());
    return t_made != nullptr ? std::string(t_made) : std::string();
}

// Runs pil_check.py over [p_image] and the bitmap's pixels; gives its line.
std::string PILReads(const std::string &p_folder, const std::string &p_name, const std::vector<uint8_t> &p_bytes, const TsImageBitmap *p_expected)
{
    std::string t_image = p_folder + "/" + p_name, t_rgba = t_image + ".rgba";
    WriteWholeFile(t_image, p_bytes.data(), p_bytes.size());
    std::vector<uint8_t> t_pixels = BitmapToRGBA(p_expected);
    WriteWholeFile(t_rgba, t_pixels.data(), t_pixels.size());
    // Sending the error output to the same pipe puts a Python error into the returned line, where
    // the failed comparison prints it. The quotes keep a path with spaces as one argument.
    std::string t_command = "/usr/bin/python3 " TS_SOURCE_DIR "/tests/images/pil_check.py '" + t_image + "' '" + t_rgba + "' 2>&1";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    std::string t_out;
    char t_buffer[512];
    // fgets gives at most 511 characters at a time, so longer lines are put together from pieces.
    // If popen failed, the loop is skipped and the result is empty.
    while (t_pipe != nullptr && fgets(t_buffer, sizeof t_buffer, t_pipe) != nullptr)
        t_out += t_buffer;
    if (t_pipe != nullptr)
        pclose(t_pipe);
    // Callers compare the result with exact strings that have no line end.
    while (!t_out.empty() && t_out.back() == '\n')
        t_out.pop_back();
    return t_out;
}

// Writes with [p_write] into a memory stream; gives the bytes and checks
// the count the writer reported.
template <typename Write>
std::vector<uint8_t> WriteToMemory(Write p_write)
{
    TsSystemFileHandle *t_stream = TsS_fakeopenwrite();
    uint32_t t_count = 0xFFFFFFFF;
    bool t_ok = p_write(t_stream, t_count);
    void *t_block = nullptr;
    size_t t_length = 0;
    // Closing the stream hands its block to this function, which copies the bytes and then frees
    // it. The checks are EXPECT because a gtest ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(TsS_closetakingbuffer(t_stream, t_block, t_length), IO_NORMAL);
    std::vector<uint8_t> t_bytes(static_cast<uint8_t *>(t_block), static_cast<uint8_t *>(t_block) + t_length);
    TsMemoryDeallocate(t_block);
    EXPECT_TRUE(t_ok);
    // The reported count is compared on success alone; a writer that failed is not held to it.
    if (t_ok)
    {
        EXPECT_EQ(t_count, t_length);
    }
    return t_bytes;
}

// Pixels of alpha 0 compare by alpha alone.
std::vector<uint8_t> ClearTransparentColour(std::vector<uint8_t> p_rgba)
{
    // Writing the bound as i + 3 < size avoids subtracting from an unsigned size, which would wrap
    // for an empty vector.
    for (size_t i = 0; i + 3 < p_rgba.size(); i += 4)
        if (p_rgba[i + 3] == 0)
            p_rgba[i] = p_rgba[i + 1] = p_rgba[i + 2] = 0;
    return p_rgba;
}

// Makes a repeatable bitmap of at most p_colours opaque colours, with fully transparent pixels
// and, if p_partial is set, half-transparent ones. The caller frees it.
TsImageBitmap *PatternBitmap(uint32_t w, uint32_t h, uint32_t p_colours, bool p_partial)
{
    TsImageBitmap *b = nullptr;
    EXPECT_TRUE(TsImageBitmapCreate(w, h, b));
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
        {
            // At x = 2, y = 1 with 40 colours, i is 79 % 40 = 39. The multiplier below is odd, so
            // different values of i give different 24-bit colours and the colour count is not
            // reduced by clashes.
            uint32_t i = (x * 31 + y * 17) % p_colours;
            uint32_t p = 0xFF000000 | (i * 0x3F1D07 & 0xFFFFFF);
            if (p_partial && (x + y) % 5 == 0)
                p = (p & 0xFFFFFF) | 0x80000000;
            // Coming last, this overrides partial alpha: (3, 12) gets 0x80 because 15 % 5 is 0,
            // then becomes 0 because 36 % 11 is 3. Row 0 and column 0 have no such pixels.
            if ((x * y) % 11 == 3)
                p = 0;
            TsImageBitmapSetPixel(b, x, y, p);
        }
    // Runs after the last pixel is set, so that it sees the final alpha values.
    TsImageBitmapCheckTransparency(b);
    return b;
}

} // namespace

TEST(ImageCodecs, WritersAreReadBackByPIL)
{
    ScreenGamma t_gamma;
    std::string t_folder = TempFolder();
    ASSERT_FALSE(t_folder.empty());
    // TsImageEncodeJPEG takes no quality argument, so it is set through this global before the
    // encoding below.
    Tsjpegquality = 100;

    struct Case
    {
        const char *name;
        uint32_t colours;
        bool partial;
        const char *pil; // what PIL must report, before "largest"
    } cases[] = {
        // At most 256 colours with only whole transparency: a palette file.
        {"palette.png", 200, false, "format=PNG mode=P size=41x23 dpi=72,72 frames=1"},
        // Partial alpha: RGBA.
        {"rgba.png", 40, true, "format=PNG mode=RGBA size=41x23 dpi=72,72 frames=1"},
        // More than 256 colours: RGBA, with the transparent pixels.
        {"many.png", 700, false, "format=PNG mode=RGBA size=41x23 dpi=72,72 frames=1"},
    };
    TsImageMetadata t_metadata = {kTsImageMetadataHasDensity, 72.0};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        TsImageBitmap *b = PatternBitmap(41, 23, c.colours, c.partial);
        std::vector<uint8_t> t_bytes = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodePNG(b, &t_metadata, s, n); });
        // PNG is lossless, so PIL must find no differing sample at all.
        EXPECT_EQ(PILReads(t_folder, c.name, t_bytes, b), std::string(c.pil) + " largest=0 differing=0");
        // The engine reads its own file back to the same pixels (a
        // transparent entry's colour is white).
        ImageLoad t_load;
        LoadImageBytes(t_bytes, t_load);
        ASSERT_TRUE(t_load.frames);
        EXPECT_EQ(ClearTransparentColour(BitmapToRGBA(t_load.list[0].image)), ClearTransparentColour(BitmapToRGBA(b)));
        TsImageFreeBitmap(b);
    }

    // An opaque bitmap of many colours is RGB; without metadata no pHYs.
    TsImageBitmap *t_opaque = nullptr;
    ASSERT_TRUE(TsImageBitmapCreate(300, 2, t_opaque));
    for (uint32_t x = 0; x < 300; x++)
    {
        // Beyond x = 255 the product passes 24 bits, and the extra bit falls in the alpha byte,
        // which is already 0xFF: x = 256 gives 0xFF010100. The second row has 300 different
        // colours, more than a palette can hold.
        TsImageBitmapSetPixel(t_opaque, x, 0, 0xFF000000 | x * 0x010101);
        TsImageBitmapSetPixel(t_opaque, x, 1, 0xFF000000 | (x * 0x3711));
    }
    std::vector<uint8_t> t_rgb = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodePNG(t_opaque, nullptr, s, n); });
    EXPECT_EQ(PILReads(t_folder, "rgb.png", t_rgb, t_opaque), "format=PNG mode=RGB size=300x2 dpi=none frames=1 largest=0 differing=0");

    // JPEG at quality 100 with a density of 300 dots per inch.
    TsImageMetadata t_dpi = {kTsImageMetadataHasDensity, 300.0};
    TsImageBitmap *t_photo = nullptr;
    ASSERT_TRUE(TsImageBitmapCreate(64, 48, t_photo));
    // The channels reach at most 252, 235 and 220, so none spills into its neighbour. The smooth
    // gradient also keeps JPEG's losses small enough for the limit of 6 below.
    for (uint32_t y = 0; y < 48; y++)
        for (uint32_t x = 0; x < 64; x++)
            TsImageBitmapSetPixel(t_photo, x, y, 0xFF000000 | (x * 4) << 16 | (y * 5) << 8 | ((x + y) * 2));
    std::vector<uint8_t> t_jpeg = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodeJPEG(t_photo, &t_dpi, s, n); });
    std::string t_line = PILReads(t_folder, "photo.jpg", t_jpeg, t_photo);
    // JPEG is lossy, so the fixed part of the line is compared exactly and the largest difference
    // is held to a limit. The 8 below skips "largest=", and atoi stops at the following space.
    EXPECT_EQ(t_line.substr(0, t_line.find(" largest")), "format=JPEG mode=RGB size=64x48 dpi=300,300 frames=1");
    int t_largest = std::atoi(t_line.substr(t_line.find("largest=") + 8).c_str());
    EXPECT_LE(t_largest, 6) << t_line;
    // Density 0.5 truncates to 0: the library's default density.
    TsImageMetadata t_half = {kTsImageMetadataHasDensity, 0.5};
    t_jpeg = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodeJPEG(t_photo, &t_half, s, n); });
    t_line = PILReads(t_folder, "default.jpg", t_jpeg, t_photo);
    EXPECT_EQ(t_line.substr(0, t_line.find(" largest")), "format=JPEG mode=RGB size=64x48 dpi=none frames=1");

    // GIF of a palette bitmap: a 3-colour palette takes a 4-entry map.
    TsImageBitmap *t_few = PatternBitmap(33, 21, 3, false);
    TsImageIndexedBitmap *t_indexed = nullptr;
    ASSERT_TRUE(TsImageConvertBitmapToIndexed(t_few, false, t_indexed));
    ASSERT_EQ(t_indexed->palette_size, 4u); // three colours and the transparent entry
    std::vector<uint8_t> t_gif = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodeGIF(t_indexed, s, n); });
    EXPECT_EQ(PILReads(t_folder, "few.gif", t_gif, t_few), "format=GIF mode=P size=33x21 dpi=none frames=1 largest=0 differing=0");
    // A GIF begins with a 6-byte signature and a 7-byte screen descriptor. Byte 10 is its packed
    // field: bit 0x80 says a global colour map follows, and the low three bits hold n for 2^(n+1)
    // entries. The mask 0x87 ignores the other bits.
    ASSERT_GE(t_gif.size(), 13u);
    EXPECT_EQ(t_gif[10] & 0x87, 0x81); // a global map of 2^(1+1) entries
    // Two entries need n = 0. The index 256 is past the largest 8-bit value, so it names no
    // palette entry. The header byte alone is checked for this file, not its pixels.
    t_indexed->palette_size = 2;
    t_indexed->transparent_index = 256;
    t_gif = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodeGIF(t_indexed, s, n); });
    EXPECT_EQ(t_gif[10] & 0x87, 0x80); // 2 entries: resolution 1
    TsImageFreeIndexedBitmap(t_indexed);

    // A 32-bit bitmap of many colours and partial alpha: quantised to the
    // screen's palette, whole transparency kept as the transparent entry.
    TsImageBitmap *t_many = PatternBitmap(40, 30, 900, true);
    t_gif = WriteToMemory([&](TsSystemFileHandle *s, uint32_t &n) { return TsImageEncodeGIF(t_many, s, true, n); });
    t_line = PILReads(t_folder, "many.gif", t_gif, t_many);
    // Quantising changes colours, so PIL's differences are ignored here and the pixels are checked
    // below against the set of allowed colours.
    EXPECT_EQ(t_line.substr(0, t_line.find(" largest")), "format=GIF mode=P size=40x30 dpi=none frames=1");
    ImageLoad t_back;
    LoadImageBytes(t_gif, t_back);
    ASSERT_TRUE(t_back.frames);
    std::set<uint32_t> t_screen;
    // Colour components are 16 bits wide, so the shift keeps the top byte: 0xCCCC becomes 0xCC.
    // Entries are packed like the pixels of TsImageBitmapGetPixel, so the two compare directly.
    for (uint32_t i = 0; i < 255; i++)
    {
        TsColor c;
        TsUIDC::getpaletteentry(i, c);
        t_screen.insert(0xFF000000 | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8));
    }
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 40; x++)
        {
            uint32_t t_source = TsImageBitmapGetPixel(t_many, x, y), t_got = TsImageBitmapGetPixel(t_back.list[0].image, x, y);
            // Alpha 0 must come back as a pixel of 0. Anything else, including pixels of alpha
            // 0x80, must come back opaque, since every colour in t_screen has alpha 0xFF.
            if ((t_source >> 24) == 0)
            {
                ASSERT_EQ(t_got, 0u) << x << "," << y;
            }
            else
            {
                ASSERT_EQ(t_screen.count(t_got), 1u) << std::hex << t_got;
            }
        }
    TsImageFreeBitmap(t_many);
    TsImageFreeBitmap(t_few);
    TsImageFreeBitmap(t_photo);
    TsImageFreeBitmap(t_opaque);
}

TEST(ImageCodecs, SizeChecksOfDataInMemory)
{
    std::vector<uint8_t> t_png = ReadWholeFile(ImageFixturePath("ct2_d08_n.png"));
    uint16_t w = 0, h = 0;
    ASSERT_TRUE(TsImageValidatePng(t_png.data(), uint32_t(t_png.size()), w, h));
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 11);
    // The PNG signature and the whole IHDR chunk take 8 + 25 = 33 bytes. At 30 the width and
    // height are present but the chunk's checksum is cut, and the data must be refused.
    EXPECT_FALSE(TsImageValidatePng(t_png.data(), 30, w, h));
    std::vector<uint8_t> t_bomb = ReadWholeFile(ImageFixturePath("malformed/bomb_60000.png"));
    EXPECT_TRUE(TsImageValidatePng(t_bomb.data(), uint32_t(t_bomb.size()), w, h));
    // The check reports the size the header declares and does not refuse it for being large; 60000
    // still fits the 16-bit result.
    EXPECT_EQ(w, 60000);
    std::vector<uint8_t> t_jpeg = ReadWholeFile(ImageFixturePath("orient6_mm.jpg"));
    ASSERT_TRUE(TsImageValidateJpeg(t_jpeg.data(), uint32_t(t_jpeg.size()), w, h));
    EXPECT_EQ(w, 20); // the stored size, before orientation
    EXPECT_EQ(h, 12);
    EXPECT_FALSE(TsImageValidateJpeg(t_jpeg.data(), 100, w, h));
    // Valid data of the other format must be refused too.
    EXPECT_FALSE(TsImageValidateJpeg(t_png.data(), uint32_t(t_png.size()), w, h));
}

// A frame load that failed is asked again: it fails again, cleanly, for
// every format.
TEST(ImageCodecs, AFailedFrameLoadFailsAgain)
{
    for (const char *t_name : {"malformed/truncated_data.png", "malformed/bad_idat_crc.png", "malformed/truncated.jpg",
                               "malformed/huge.jpg", "malformed/truncated.gif", "malformed/lzw_out_of_range.gif"})
    {
        SCOPED_TRACE(t_name);
        std::vector<uint8_t> t_bytes = ReadWholeFile(ImageFixturePath(t_name));
        TsSystemFileHandle *t_stream = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        TsImageLoader *t_loader = nullptr;
        // These files are damaged past the point where the format is recognised, so a loader must
        // still be made.
        ASSERT_TRUE(TsImageLoader::LoaderForStream(t_stream, t_loader));
        TsBitmapFrame *t_frames = nullptr;
        // A failed call must leave the count alone, and 77 shows whether it did.
        uint32_t t_count = 77;
        // The repeats matter because a loader that kept a half-finished result from the first
        // failure could report success on the second or third call.
        for (int i = 0; i < 3; i++)
        {
            EXPECT_FALSE(t_loader->TakeFrames(t_frames, t_count));
            EXPECT_EQ(t_count, 77u);
        }
        uint32_t w = 0, h = 0;
        // The header's size must still be available after the frames have failed.
        EXPECT_TRUE(t_loader->GetGeometry(w, h));
        delete t_loader;
        TsS_close(t_stream);
    }
}
