// The XBM, XPM and XWD readers: XBM and XPM decodes compared with PIL's
// decoding of the same text, the defines and colour keys of the formats,
// hand-made window dumps of each pixel size, and bad input.

#include "images/xbm.h"
#include "images/xpm.h"
#include "images/xwd.h"

#include "codec_support.h"
#include "image_peer.h"

namespace
{

// What one successful load leaves behind. The decoded frames sit in load, while the hot spot and
// name come from a second loader over the same bytes. Image() hands out the first frame's bitmap
// without passing on ownership, and gives null when nothing was decoded, so a test asserts that
// Load succeeded before it reads pixels.
struct Loaded
{
    ImageLoad load;
    uint32_t x_hot = 0, y_hot = 0;
    std::string name;
    TsImageBitmap *Image() const { return load.list.empty() ? nullptr : load.list[0].image; }
};

// Loads [p_bytes] through identification; the hot spot and name too.
bool Load(const std::vector<uint8_t> &p_bytes, Loaded &r_loaded)
{
    // Exactly one frame counts as success. On failure the function leaves here, so x_hot, y_hot
    // and name keep their defaults.
    LoadImageBytes(p_bytes, r_loaded.load);
    if (!r_loaded.load.frames || r_loaded.load.list.size() != 1)
        return false;
    // ImageLoad carries no hot spot or name, so the bytes are opened again and a loader is asked
    // directly. The stream is given p_bytes' own storage, which outlives it because the stream is
    // closed before returning.
    TsSystemFileHandle *t_stream = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
    TsImageLoader *t_loader = nullptr;
    EXPECT_TRUE(TsImageLoader::LoaderForStream(t_stream, t_loader));
    // ASSERT macros need a function returning void, so the checks here are EXPECT, which record a
    // failure and carry on. The null test is therefore needed before the loader is used.
    if (t_loader != nullptr)
    {
        EXPECT_TRUE(t_loader->GetHotSpot(r_loaded.x_hot, r_loaded.y_hot));
        TsStringRef t_name = nullptr;
        EXPECT_TRUE(t_loader->GetName(t_name));
        char *t_chars = nullptr;
        // A loader may report success and still leave the name null. In that case r_loaded.name
        // stays empty.
        if (t_name != nullptr && TsStringConvertToCString(t_name, t_chars))
        {
            // The characters are copied into the std::string first, since the converted buffer is
            // freed on the next line.
            r_loaded.name = t_chars;
            TsMemoryDeallocate(t_chars);
        }
        TsValueRelease(t_name);
        // The loader was made on t_stream, so it goes before the stream is closed.
        delete t_loader;
    }
    TsS_close(t_stream);
    return true;
}

// String literals land on this overload, because a const char pointer converts implicitly to
// std::string but not to a vector.
bool Load(const std::string &p_text, Loaded &r_loaded)
{
    return Load(image_peer::Bytes(p_text), r_loaded);
}

// Appends the value with its highest byte first, whatever the host's byte order: 0x01020304
// becomes 01 02 03 04.
void Put32(std::vector<uint8_t> &x_bytes, uint32_t p_value)
{
    for (int s = 24; s >= 0; s -= 8)
        x_bytes.push_back(uint8_t(p_value >> s));
}

// A window dump: the 25 header fields, the name, the colour entries, data.
struct XwdFile
{
    // The defaults describe one 32-bit pixel, so four bytes of data complete a loadable file.
    // bytes_per_line is not derived from width or bits_per_pixel; a test that changes those must
    // see that its rows still fit, or leave them short on purpose.
    uint32_t version = 7, depth = 24, width = 1, height = 1, bits_per_pixel = 32, bytes_per_line = 4;
    uint32_t red_mask = 0xFF0000, green_mask = 0xFF00, blue_mask = 0xFF;
    std::string name = "window";
    std::vector<uint32_t> colors; // 0xRRGGBB, written as 16-bit channels
    // UINT32_MAX means that the real number of entries is written. Another value lets the header
    // promise entries that Bytes() does not write.
    uint32_t ncolors_field = UINT32_MAX; // the colour count stored, when it differs
    std::vector<uint8_t> data;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> b;
        // The first field is the header's full size: 25 fields of 4 bytes, the name and its
        // closing zero. For "window" that is 100 + 6 + 1 = 107.
        uint32_t t_fields[25] = {uint32_t(100 + name.size() + 1), version, 2, depth, width, height, 0, 1, 32, 1, 32,
                                 bits_per_pixel, bytes_per_line, 4, red_mask, green_mask, blue_mask, 8, 256,
                                 ncolors_field != UINT32_MAX ? ncolors_field : uint32_t(colors.size()), width, height,
                                 0, 0, 0};
        for (uint32_t f : t_fields)
            Put32(b, f);
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
        for (size_t i = 0; i < colors.size(); i++)
        {
            // A colour entry takes 12 bytes: 4 for its index, 2 for each of three channels and 2
            // closing bytes. The colour 0x102030 is written as 10 7F 20 7F 30 7F, red first.
            Put32(b, uint32_t(i));
            for (int s = 16; s >= 0; s -= 8)
            {
                b.push_back(uint8_t(colors[i] >> s));
                b.push_back(0x7F); // low byte of the 16-bit channel, ignored
            }
            b.push_back(7);
            b.push_back(0);
        }
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

} // namespace

// [SECTION] XBM

TEST(XBM, DecodesAsPILDecodes)
{
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    // A width of 19 is not a multiple of 8, so a row needs three bytes and uses only 3 bits of the
    // last. This exercises the padding at row ends.
    std::vector<uint32_t> t_picture = image_peer::SmoothPicture(19, 7);
    std::vector<uint8_t> t_file;
    ASSERT_TRUE(image_peer::PeerEncode(19, 7, t_picture, "1", "XBM", "peer.xbm", t_file));
    image_peer::RGBA t_peer;
    // The expected pixels come from decoding the encoded file again, not from t_picture, because
    // reducing the picture to one bit has already changed its colours.
    ASSERT_TRUE(image_peer::PeerDecode(t_file, "peer-again.xbm", t_peer));
    Loaded t_loaded;
    ASSERT_TRUE(Load(t_file, t_loaded));
    EXPECT_EQ(BitmapToRGBA(t_loaded.Image()), t_peer.bytes);
}

TEST(XBM, DefinesNameTheImageAndItsHotSpot)
{
    Loaded a;
    ASSERT_TRUE(Load("#define arrow_x_hot 1\n#define arrow_width 8\n#define arrow_height 2\n#define arrow_y_hot 1\n"
                     "static unsigned char arrow_bits[] = { 0xFF, 0xFF,\n0x01, 0x80 };\n",
                     a));
    // The x hot spot came before the width: half the width. The values on
    // the declaration line are not read.
    EXPECT_EQ(a.x_hot, 4u);
    // This hot spot follows its height define, so the given value 1 is kept.
    EXPECT_EQ(a.y_hot, 1u);
    EXPECT_EQ(a.name, "arrow");
    EXPECT_EQ(a.load.format, kTsImageFormatXBM);
    // The rows come from 0x01 and 0x80. The lowest bit is the leftmost pixel and a set bit is
    // white, so white is first in the upper row and last in the lower one.
    EXPECT_EQ(image_peer::Pixels(a.Image()), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000,
                                                                    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                                                    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                                                    0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    Loaded b;
    // The height of 9 belongs to another name and does not count: three pixels in the result mean
    // a height of 1. The doubled blank after the first #define is accepted too.
    ASSERT_TRUE(Load("#define  x_width 3\n#define other_height 9\n#define x_height 1\n#define x_x_hot 2\n"
                     "#define unrelated 5\nstatic char x_bits[] = {\n 0x05 };\n",
                     b));
    // Here the width was already known when the hot spot was read, so 2 is kept, unlike the first
    // text.
    EXPECT_EQ(b.x_hot, 2u);
    EXPECT_EQ(b.y_hot, 0u);
    // 0x05 has bits 0 and 2 set, which gives white, black, white.
    EXPECT_EQ(image_peer::Pixels(b.Image()), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));

    uint32_t t_start, t_length;
    c_bitmap_define t_kind;
    int32_t t_value;
    // The name is what stands before the recognised ending, so underscores inside it survive:
    // "a_b" has length 3. A negative number is split without complaint; refusing it is left to the
    // decoding.
    ASSERT_TRUE(c_bitmap_split_define("#define a_b_chars_per_pixel -12", t_start, t_length, t_kind, t_value));
    EXPECT_EQ(t_kind, kTsBitmapDefineCharsPerPixel);
    EXPECT_EQ(t_length, 3u);
    EXPECT_EQ(t_value, -12);
    // A define without a value, a number with trailing characters and a different directive are
    // all refused.
    EXPECT_FALSE(c_bitmap_split_define("#define lonely", t_start, t_length, t_kind, t_value));
    EXPECT_FALSE(c_bitmap_split_define("#define a_width 1x", t_start, t_length, t_kind, t_value));
    EXPECT_FALSE(c_bitmap_split_define("#include <x>", t_start, t_length, t_kind, t_value));
}

TEST(XBM, BadInputFails)
{
    // In order: no bits array, an array under another name, a malformed line between the defines,
    // a zero width, a negative width, one byte where 16 pixels need two, and two oversized
    // pictures. At four bytes a pixel, 60000 x 60000 is 14.4 thousand million bytes, more than 32
    // bits can count; 2147483647 leaves no room in a signed 32-bit integer even for rounding up to
    // whole bytes.
    for (const char *t_text :
         {"#define a_width 8\n#define a_height 1\n", "#define a_width 8\n#define a_height 1\nstatic char b_bits[] = {\n0x00};",
          "#define a_width 8\n#bogus\n#define a_height 1\nstatic char a_bits[] = {\n0x00};",
          "#define a_width 0\n#define a_height 1\nstatic char a_bits[] = {\n0x00};",
          "#define a_width -8\n#define a_height 1\nstatic char a_bits[] = {\n0x00};",
          "#define a_width 16\n#define a_height 1\nstatic char a_bits[] = {\n0x00};",
          "#define a_width 60000\n#define a_height 60000\nstatic char a_bits[] = {\n0x00};",
          "#define a_width 2147483647\n#define a_height 2\nstatic char a_bits[] = {\n0x00};"})
    {
        Loaded t_loaded;
        // Counted after t_loaded exists and compared while it is still alive, so a block that a
        // failed load left inside t_loaded would show up as well as one it lost.
        int64_t t_live = TsMemoryGetLiveBlockCount();
        EXPECT_FALSE(Load(t_text, t_loaded)) << t_text;
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live) << t_text;
    }
}

// [SECTION] XPM

TEST(XPM, DecodesAsPILDecodes)
{
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    // The text uses '#' both as a colour code and as the start of a hex value, mixes hex letter
    // cases, and puts a comment between the declaration and the values line.
    std::string t_text = "/* XPM */\nstatic char *test[] = {\n/* columns rows colors chars-per-pixel */\n"
                         "\"4 3 3 1\",\n\"a c #FF0000\",\n\". c #00ff80\",\n\"# c #123456\",\n"
                         "\"a.#a\",\n\"....\",\n\"##aa\"\n};\n";
    image_peer::RGBA t_peer;
    ASSERT_TRUE(image_peer::PeerDecode(image_peer::Bytes(t_text), "peer.xpm", t_peer));
    Loaded t_loaded;
    ASSERT_TRUE(Load(t_text, t_loaded));
    EXPECT_EQ(BitmapToRGBA(t_loaded.Image()), t_peer.bytes);
}

TEST(XPM, ColourKeysAndCodes)
{
    const std::string t_head = "/* XPM */\nstatic char *x[] = {\n";
    // The rows show how a colour is chosen: the c key wins over m or s in either order, and g
    // serves when it is the only key. Codes of two characters are cut from the row in pairs, so
    // "baab" is ba, then ab.
    struct Case
    {
        std::string body;
        std::vector<uint32_t> pixels;
        bool transparent;
    } s_cases[] = {
        {"\"2 1 2 1\",\n\"r c #FF0000 m black\",\n\"b m black c #0000FF\",\n\"rb\"\n", {0xFFFF0000, 0xFF0000FF}, false},
        {"\"2 1 1 1\",\n\"r c none\",\n\"rx\"\n", {0, 0xFF000000}, true},                         // unknown code: black
        {"\"2 1 2 2\",\n\"ab c #010203\",\n\"ba s white c #040506\",\n\"baab\"\n", {0xFF040506, 0xFF010203}, false},
        {"/* comment\n   on lines */\n\"1 1 1 1\",\n/* colour */\n\"x g white\",\n\"x\"\n", {0xFFFFFFFF}, false},
        {"\"1 1 1 1\",\n\"x c light blue\",\n\"x\"\n", {0}, false},                               // a name of two words
        {"\"1 1 2 1\",\n\"x c #111111\",\n\"x c #222222\",\n/* */\n\"x\"\n", {0xFF111111}, false}, // first match
    };
    for (const Case &t_case : s_cases)
    {
        Loaded t_loaded;
        ASSERT_TRUE(Load(t_head + t_case.body + "};\n", t_loaded)) << t_case.body;
        EXPECT_EQ(t_loaded.load.format, kTsImageFormatXPM);
        // A first pixel of 0 with transparent false marks a case whose exact colour is not
        // compared, only that it is opaque. The "none" case also starts with 0, but its
        // transparent flag keeps it on the exact comparison.
        if (t_case.pixels[0] != 0 || t_case.transparent)
            EXPECT_EQ(image_peer::Pixels(t_loaded.Image()), t_case.pixels) << t_case.body;
        else
            EXPECT_EQ(image_peer::Pixels(t_loaded.Image())[0] >> 24, 0xFFu) << t_case.body;
        EXPECT_EQ(t_loaded.Image()->has_transparency, t_case.transparent) << t_case.body;
    }
    // The two-character code "ab" folds to 0x6162.
    uint32_t t_start, t_end;
    ASSERT_TRUE(c_get_string_content_bounds("x \"ab c #010203\", \"", t_start, t_end));
    // The start is the position after the first quote, and the end is the position of the last
    // quote on the line, at 18, not of the nearer one at 15.
    EXPECT_EQ(t_start, 3u);
    EXPECT_EQ(t_end, 18u);
    // One quote alone does not delimit a string.
    EXPECT_FALSE(c_get_string_content_bounds("\"only one", t_start, t_end));
    const char *t_line = "c dark sea green m black";
    // The search starts just after the key letter. It skips the blank, then takes words until the
    // next key, so the "m" ends the colour while "sea", which merely begins with a key letter,
    // does not.
    ASSERT_TRUE(xpm_next_color(t_line, 1, uint32_t(strlen(t_line)), t_start, t_end));
    EXPECT_EQ(std::string(t_line + t_start, t_end - t_start), "dark sea green");
}

TEST(XPM, BadInputFails)
{
    const std::string t_head = "/* XPM */\nstatic char *x[] = {\n";
    // The first body differs from a loadable one by the capital in "None", so the word is matched
    // by case. The last body agrees with itself, 3000 columns and 3000 codes, which leaves the
    // length of its row as the reason to fail. Others break the values line, run short of colours
    // or rows, or give numbers too large to hold.
    for (const std::string &t_body :
         {std::string("\"1 1 1 1\",\n\"x c None\",\n\"x\"\n"), std::string("\"1 1 1 1\",\n\"x c #12345G\",\n\"x\"\n"),
          std::string("\"1 1 1 1\",\n\"x q red\",\n\"x\"\n"), std::string("\"1 1 1 1\",\n\"x c nosuchcolour\",\n\"x\"\n"),
          std::string("\"2 1 1 1\",\n\"x c red\",\n\"x\"\n"), std::string("\"1 2 1 1\",\n\"x c red\",\n\"x\"\n"),
          std::string("\"1 1 2 1\",\n\"x c red\",\n"), std::string("\"1 1 1\",\n\"x c red\",\n\"x\"\n"), std::string("\"60000 60000 1 1\",\n\"x c red\",\n\"x\"\n"),
          std::string("\"1 1 2147483647 1\",\n\"x c red\",\n\"x\"\n"), std::string("\"1 1 1 0\",\n\"x c red\",\n\"x\"\n"),
          std::string("\"99999999999 1 1 1\",\n\"x c red\",\n\"x\"\n"),
          std::string("\"3000 1 1 1\",\n\"x c red\",\n\"") + std::string(3000, 'x') + "\"\n"})
    {
        Loaded t_loaded;
        int64_t t_live = TsMemoryGetLiveBlockCount();
        EXPECT_FALSE(Load(t_head + t_body + "};\n", t_loaded)) << t_body;
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live) << t_body;
    }
    Loaded t_loaded;
    // The opening comment alone is not enough, and the second text, otherwise well formed, fails
    // because its declaration lacks "static".
    EXPECT_FALSE(Load("/* XPM */\n", t_loaded));
    EXPECT_FALSE(Load("/* XPM */\nchar *x[] = {\n\"1 1 1 1\",\n\"x c red\",\n\"x\"\n};\n", t_loaded));
}

// [SECTION] XWD

TEST(XWD, PixelSizes)
{
    struct Case
    {
        const char *what;
        XwdFile file;
        std::vector<uint32_t> pixels;
    };
    std::vector<Case> t_cases;
    {
        XwdFile f;
        // The first three bytes are red, green and blue, the fourth is dropped, and alpha is set
        // to 255.
        f.data = {0x11, 0x22, 0x33, 0x44};
        t_cases.push_back({"32 bits", f, {0xFF112233}});
    }
    {
        XwdFile f;
        f.depth = 8;
        f.bits_per_pixel = 8;
        f.width = 3;
        f.colors = {0xFF0000, 0x00FF00};
        f.data = {1, 0, 7, 0}; // entry 7 is past the colour entries
        t_cases.push_back({"8 bits", f, {0xFF00FF00, 0xFFFF0000, 0xFF000000}});
    }
    {
        XwdFile f;
        f.depth = 4;
        f.bits_per_pixel = 4;
        f.width = 3;
        f.colors = {0x000000, 0x0000FF, 0x00FF00};
        // 0x21 gives entry 1 and then entry 2, and the low nibble of 0x01 gives entry 1 again.
        f.data = {0x21, 0x01, 0, 0}; // even pixels in the low nibble
        t_cases.push_back({"4 bits", f, {0xFF0000FF, 0xFF00FF00, 0xFF0000FF}});
    }
    {
        XwdFile f;
        f.depth = 1;
        f.bits_per_pixel = 1;
        f.width = 10;
        f.height = 2;
        // Bits run from the highest down, the reverse of XBM: 0xA0 is white, black, white, then
        // black. Rows are four bytes apart, so the second begins at the fifth byte. Without colour
        // entries a set bit is white.
        f.data = {0xA0, 0x40, 0, 0, 0xFF, 0xFF, 0, 0};
        t_cases.push_back({"1 bit",
                           f,
                           {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                            0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                            0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}});
    }
    {
        XwdFile f;
        f.depth = 16;
        f.bits_per_pixel = 16;
        f.width = 2;
        f.red_mask = 0xF800;
        f.green_mask = 0x07E0;
        f.blue_mask = 0x001F;
        // Channels are widened by shifting, without filling the low bits: five set bits give 0x1F
        // x 8 = 0xF8 and six give 0x3F x 4 = 0xFC. Pixel data is little-endian here although the
        // header fields are written big-endian.
        f.data = {0x1F, 0xF8, 0xE0, 0x07}; // little-endian 0xF81F, 0x07E0
        t_cases.push_back({"16 bits", f, {0xFFF800F8, 0xFF00FC00}});
    }
    {
        XwdFile f;
        f.width = 3;
        f.bytes_per_line = 8; // rows shorter than the width: the rest is black
        f.data = {1, 2, 3, 4, 5, 6, 7, 8};
        t_cases.push_back({"short rows", f, {0xFF010203, 0xFF050607, 0xFF000000}});
    }
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Loaded t_loaded;
        ASSERT_TRUE(Load(t_case.file.Bytes(), t_loaded));
        EXPECT_EQ(t_loaded.load.format, kTsImageFormatUnknown); // identified by nothing: the XWD loader
        EXPECT_EQ(image_peer::Pixels(t_loaded.Image()), t_case.pixels);
        EXPECT_EQ(t_loaded.name, "window");
    }
}

TEST(XWD, BadInputFails)
{
    struct Case
    {
        const char *what;
        XwdFile file;
    };
    std::vector<Case> t_cases;
    XwdFile t_base;
    // The four bytes complete the default file, so a failure below is due to the single change
    // made to it.
    t_base.data = {1, 2, 3, 4};
    auto with = [&](const char *p_what, auto p_change) {
        XwdFile f = t_base;
        p_change(f);
        t_cases.push_back({p_what, f});
    };
    with("version 6", [](XwdFile &f) { f.version = 6; });
    with("300 colours", [](XwdFile &f) { f.ncolors_field = 300; });
    // Bytes() writes the whole name and a matching header size of 401, so the file is consistent
    // and the name's length is what fails.
    with("name of 300 bytes", [](XwdFile &f) { f.name = std::string(300, 'n'); });
    // Two entries would take 24 bytes, but only the four bytes of pixel data follow the name.
    with("colours cut", [](XwdFile &f) { f.ncolors_field = 2; });
    with("60000 x 60000", [](XwdFile &f) { f.width = f.height = 60000; f.bytes_per_line = 240000; });
    // At four bytes a pixel a row would take 2^33 bytes, which wraps to 0 in 32-bit arithmetic.
    with("2^31 wide", [](XwdFile &f) { f.width = 0x80000000u; f.bytes_per_line = 4; });
    with("lines of 2^31 bytes", [](XwdFile &f) { f.bytes_per_line = 0x80000000u; });
    // Two rows of four bytes are promised and only one is there.
    with("data cut", [](XwdFile &f) { f.height = 2; });
    // No data is promised, so none can be found short; the refusal has to come from the
    // dimensions.
    with("0 x 2^29 without data", [](XwdFile &f) {
        f.width = 0;
        f.height = 1u << 29;
        f.bytes_per_line = 0;
        f.data.clear();
    });
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Loaded t_loaded;
        int64_t t_live = TsMemoryGetLiveBlockCount();
        EXPECT_FALSE(Load(t_case.file.Bytes(), t_loaded));
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    }

    // Data of no known format fails reading no more than the 100-byte header.
    std::vector<uint8_t> t_noise(4000);
    for (size_t i = 0; i < t_noise.size(); i++)
        t_noise[i] = uint8_t(i * 7 + 3);
    TsSystemFileHandle *t_stream = TsS_fakeopen(t_noise.data(), uint32_t(t_noise.size()));
    TsImageLoader *t_loader = nullptr;
    // Unrecognised data still gets a loader, so the failure appears only when the geometry is
    // asked for.
    ASSERT_TRUE(TsImageLoader::LoaderForStream(t_stream, t_loader));
    uint32_t w, h;
    EXPECT_FALSE(t_loader->GetGeometry(w, h));
    EXPECT_LE(TsS_tell(t_stream), 100);
    delete t_loader;
    TsS_close(t_stream);
}

// [SECTION] Truncation and byte flips

TEST(XFormats, EveryTruncationAndByteFlipIsSafe)
{
    // One small file of each format, with the awkward parts included: a row of 9 bits with its
    // bytes split over two lines, a transparent colour, and padded 8-bit rows.
    std::vector<std::vector<uint8_t>> t_goods = {
        image_peer::Bytes("#define a_width 9\n#define a_height 2\nstatic char a_bits[] = {\n0x01,0xfe,0x33,\n0x80};\n"),
        image_peer::Bytes("/* XPM */\nstatic char *x[] = {\n\"3 2 2 1\",\n\"a c #FF0000\",\n\"b c none\",\n\"aba\",\n\"bab\"\n};\n"),
    };
    XwdFile t_xwd;
    t_xwd.depth = 8;
    t_xwd.bits_per_pixel = 8;
    t_xwd.width = 3;
    t_xwd.height = 2;
    t_xwd.colors = {0x102030, 0x405060};
    t_xwd.data = {0, 1, 0, 0, 1, 1, 0, 0};
    t_goods.push_back(t_xwd.Bytes());
    for (const std::vector<uint8_t> &t_good : t_goods)
    {
        Loaded t_loaded;
        // Shows that the unaltered file loads, so the damaged copies start from something the
        // readers follow to the end.
        ASSERT_TRUE(Load(t_good, t_loaded));
        // n is both the length kept by the cut and the index of the byte that is flipped. The cuts
        // run from an empty file to one byte short.
        for (size_t n = 0; n < t_good.size(); n++)
        {
            ImageLoad t_cut;
            LoadImageBytes(std::vector<uint8_t>(t_good.begin(), t_good.begin() + long(n)), t_cut);
            // The masks change the lowest bit, the highest bit and the whole byte: the digit 0x30
            // becomes 0x31, 0xB0 and 0xCF. Results are not checked, since a flip in a padding byte
            // may still decode; the test asks only that the load comes back.
            for (uint8_t t_mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)})
            {
                std::vector<uint8_t> t_bad = t_good;
                t_bad[n] ^= t_mask;
                ImageLoad t_flipped;
                LoadImageBytes(t_bad, t_flipped);
            }
        }
    }
}
