// Density-mapped and resampled reps: the scaled-file labels, splitting file
// names, the members of a family found on disk and the one chosen for a
// density, the logical size and frame scales they report, an image control
// drawing a family at scale 1 and 2, and copies of another rep's frames at
// a fixed size, flipped.

#include "images/density_rep.h"

#include "images/image_codecs.h"
#include "images/image_control.h"
#include "images/scale.h"
#include "image_peer.h"
#include "rendering_support.h"
#include "startup/interface_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

std::string Text(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<none>";
    // The length is passed explicitly, so the copy doesn't rely on a terminating zero. The
    // converted buffer belongs to this function and is freed once its bytes are copied.
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

// Owns one engine string for a scope: made from UTF-8 bytes in the constructor, released in the
// destructor. Calls that take [value] only borrow it, so the holder has to outlive them.
struct String
{
    TsStringRef value = nullptr;
    explicit String(const std::string &p_text)
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // can't be used in a constructor.
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                            kTsStringEncodingUTF8, false, value));
    }
    ~String() { TsValueRelease(value); }
};

// Owns one reference to a rep. Tests pass [rep] as the out parameter of a lookup, and the
// destructor gives the reference back even when an ASSERT leaves the test early.
struct Rep
{
    TsImageRep *rep = nullptr;
    ~Rep()
    {
        // A lookup that finds no file succeeds and leaves null, so there may be nothing to
        // release.
        if (rep != nullptr)
            rep->Release();
    }
};

// A picture of [w] x [h] whose every pixel has its own colour, tinted by
// [p_tint] so that the pictures of a family differ.
std::vector<uint32_t> Distinct(uint32_t w, uint32_t h, uint32_t p_tint)
{
    // Pixels go in row by row, as 0xAARRGGBB. Red is x * 20 + tint and green y * 30, so pixel (2,
    // 1) with tint 5 is 0xFF2D1E05. Colours stay distinct only while each channel fits in 8 bits:
    // with tint 5, x may reach 12, and y may reach 8.
    std::vector<uint32_t> t_pixels;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            t_pixels.push_back(0xFF000000u | (x * 20 + p_tint) << 16 | (y * 30) << 8 | p_tint);
    return t_pixels;
}

// Writes a PNG of [p_pixels] at [p_path].
void WritePng(const std::string &p_path, uint32_t w, uint32_t h, const std::vector<uint32_t> &p_pixels)
{
    image_peer::Bitmap t_bitmap(image_peer::Make(w, h, p_pixels));
    image_peer::Stream t_stream;
    uint32_t t_written = 0;
    // A failure here returns from this helper only; the calling test is marked failed but runs on,
    // without the file.
    ASSERT_TRUE(TsImageEncodePNG(t_bitmap.bitmap, nullptr, t_stream.handle, t_written));
    image_peer::WriteFile(p_path, t_stream.Take());
}

// A folder of its own for each test's files, so that no rep cached from
// another test is found by name.
std::string Folder(const std::string &p_name)
{
    std::string t_folder = image_peer::TempPath("density-" + p_name);
    // The result is not checked, so a folder that already exists is used as it is.
    mkdir(t_folder.c_str(), 0700);
    return t_folder;
}

} // namespace

// Checks the label table in both directions. Labels are matched case-sensitively and from the "@"
// on, so "@2X" and "2x" are refused. The empty label counts as scale 1, since a plain file name
// has none.
TEST(DensityRep, LabelsGiveTheirScalesAndScalesTheirLabels)
{
    struct
    {
        const char *label;
        bool found;
        // Meaningful only where [found] is true; the refused rows carry a 0 that is never
        // compared. The listed scales are exact in binary, so plain equality is enough.
        float scale;
    } const kCases[] = {{"@ultra-low", true, 0.25f}, {"@extra-low", true, 0.5f}, {"@low", true, 0.75f},
                        {"@medium", true, 1.0f},     {"", true, 1.0f},          {"@high", true, 1.5f},
                        {"@extra-high", true, 2.0f}, {"@2x", true, 2.0f},       {"@ultra-high", true, 4.0f},
                        {"@2X", false, 0},           {"@3x", false, 0},         {"2x", false, 0}};
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.label);
        String t_label(t_case.label);
        // Starts at a value no row expects, so a call that reports success without setting the
        // scale still fails.
        float t_scale = -1;
        EXPECT_EQ(TsImageGetScaleForLabel(t_label.value, t_scale), t_case.found);
        if (t_case.found)
            EXPECT_EQ(t_scale, t_case.scale);
    }
    const char *const *t_labels = nullptr;
    uint32_t t_count = 0;
    ASSERT_TRUE(TsImageGetLabelsForScale(2.0f, t_labels, t_count));
    // The order matters as well as the count: the first label is the canonical one, under which
    // the members of a family are cached.
    ASSERT_EQ(t_count, 2u);
    EXPECT_STREQ(t_labels[0], "@extra-high");
    EXPECT_STREQ(t_labels[1], "@2x");
    ASSERT_TRUE(TsImageGetLabelsForScale(1.0f, t_labels, t_count));
    ASSERT_EQ(t_count, 2u);
    EXPECT_STREQ(t_labels[0], "@medium");
    EXPECT_STREQ(t_labels[1], "");
    EXPECT_FALSE(TsImageGetLabelsForScale(3.0f, t_labels, t_count));
}

TEST(DensityRep, FileNamesSplitIntoBaseLabelAndExtension)
{
    struct
    {
        const char *name, *base, *extension;
        bool label;
        float scale;
    } const kCases[] = {
        {"/a/b/pic@2x.png", "/a/b/pic", ".png", true, 2.0f},
        {"/a/b/pic.png", "/a/b/pic", ".png", false, 1.0f},
        {"/a/b/pic@high.tar.gz", "/a/b/pic", ".tar.gz", true, 1.5f},
        // The extension starts at the first dot of the last part only.
        {"/a/b.c/pic", "/a/b.c/pic", "", false, 1.0f},
        {"/a/b.c/pic@low", "/a/b.c/pic", "", true, 0.75f},
        // The last "@" starts no label: the name has none and keeps it.
        {"pic@foo.png", "pic@foo", ".png", false, 1.0f},
        {"pic@2x@foo.png", "pic@2x@foo", ".png", false, 1.0f},
        {"pic@foo@2x.png", "pic@foo", ".png", true, 2.0f},
        // An "@" in a folder's name is not the file's.
        {"/x@2x/pic.png", "/x@2x/pic", ".png", false, 1.0f},
        {"@2x.png", "", ".png", true, 2.0f},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        String t_name(t_case.name);
        // The split hands over both strings, so they are fresh in each round and released at its
        // end.
        TsStringRef t_base = nullptr, t_extension = nullptr;
        bool t_label = false;
        float t_scale = 0;
        ASSERT_TRUE(TsImageSplitScaledFilename(t_name.value, t_base, t_extension, t_label, t_scale));
        EXPECT_EQ(Text(t_base), t_case.base);
        EXPECT_EQ(Text(t_extension), t_case.extension);
        EXPECT_EQ(t_label, t_case.label);
        EXPECT_EQ(t_scale, t_case.scale);
        TsValueRelease(t_base);
        TsValueRelease(t_extension);
    }
    String t_empty("");
    TsStringRef t_base = nullptr, t_extension = nullptr;
    bool t_label = false;
    float t_scale = 0;
    // An empty name is an error rather than a name with empty parts, unlike "@2x.png", whose base
    // alone is empty.
    EXPECT_FALSE(TsImageSplitScaledFilename(t_empty.value, t_base, t_extension, t_label, t_scale));
}

// Follows one family from its files to its frames: lookup by the plain name, logical size, cached
// members, the member picked for a density, and the difference between asking for the family and
// for one labelled file.
TEST(DensityRep, APlainAndA2xFileMakeOneRepOfTwoMembers)
{
    std::string t_folder = Folder("pair");
    WritePng(t_folder + "/pic.png", 6, 4, Distinct(6, 4, 0));
    // Twice the plain size, and tinted 5 instead of 0, so the first pixel alone tells the files
    // apart: 0xFF050005 here, 0xFF000000 in the plain one.
    WritePng(t_folder + "/pic@2x.png", 12, 8, Distinct(12, 8, 5));
    String t_name(t_folder + "/pic.png");
    Rep t_rep;
    ASSERT_TRUE(TsImageRepGetDensityMapped(t_name.value, t_rep.rep));
    ASSERT_NE(t_rep.rep, nullptr);
    EXPECT_EQ(t_rep.rep->GetType(), uint32_t(kTsImageRepTypeReferenced));
    EXPECT_EQ(t_rep.rep->GetDataCompression(), uint32_t(kTsImageCompressionPNG));
    EXPECT_EQ(t_rep.rep->GetFrameCount(), 1u);
    // The logical size is the plain file's.
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(t_rep.rep->GetGeometry(w, h));
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 4u);
    // Each member is cached under its canonical name.
    TsCachedImageRep *t_found = nullptr;
    String t_medium(t_folder + "/pic@medium.png"), t_high(t_folder + "/pic@extra-high.png");
    EXPECT_TRUE(TsCachedImageRep::FindWithKey(t_medium.value, t_found));
    EXPECT_TRUE(TsCachedImageRep::FindWithKey(t_high.value, t_found));
    // The family itself is kept under the name that was asked for, not under a member's canonical
    // name.
    EXPECT_EQ(Text(static_cast<TsCachedImageRep *>(t_rep.rep)->GetSearchKey()), t_folder + "/pic.png");

    // A frame at density 2 comes from the "@2x" file, two pixels a point;
    // at density 1, and below, from the plain one.
    struct
    {
        // Density 1.5 has no exact member and goes up to 2; density 3 exceeds them all and falls
        // back to the largest. The scale is the member's width over the logical width, 12 / 6 = 2.
        double density;
        uint32_t width;
        float scale;
        uint32_t first;
    } const kFrames[] = {{2.0, 12, 2.0f, Distinct(12, 8, 5)[0]}, {3.0, 12, 2.0f, Distinct(12, 8, 5)[0]},
                         {1.5, 12, 2.0f, Distinct(12, 8, 5)[0]}, {1.0, 6, 1.0f, Distinct(6, 4, 0)[0]},
                         {0.5, 6, 1.0f, Distinct(6, 4, 0)[0]}};
    for (const auto &t_case : kFrames)
    {
        SCOPED_TRACE(t_case.density);
        TsGImageFrame t_frame{};
        ASSERT_TRUE(t_rep.rep->LockImageFrame(0, t_case.density, t_frame));
        EXPECT_EQ(TsGImageGetWidth(t_frame.image), t_case.width);
        EXPECT_EQ(t_frame.x_scale, t_case.scale);
        EXPECT_EQ(t_frame.y_scale, t_case.scale);
        t_rep.rep->UnlockImageFrame(0, t_frame);

        TsBitmapFrame *t_bitmap = nullptr;
        ASSERT_TRUE(t_rep.rep->LockBitmapFrame(0, t_case.density, t_bitmap));
        EXPECT_EQ(t_bitmap->image->width, t_case.width);
        EXPECT_EQ(t_bitmap->image->pixels[0], t_case.first);
        EXPECT_EQ(t_bitmap->x_scale, t_case.scale);
        // One bitmap frame at a time through the rep.
        TsBitmapFrame *t_second = nullptr;
        // The second lock is refused while the first is held, so the unlock below is also what
        // lets the next round lock its frame.
        EXPECT_FALSE(t_rep.rep->LockBitmapFrame(0, t_case.density, t_second));
        t_rep.rep->UnlockBitmapFrame(0, t_bitmap);
    }

    // Asked for again by the same name, the same rep.
    Rep t_again;
    ASSERT_TRUE(TsImageRepGetDensityMapped(t_name.value, t_again.rep));
    // Both holders release the same pointer at the end of the test, so a lookup that finds a
    // cached rep must hand out a reference too.
    EXPECT_EQ(t_again.rep, t_rep.rep);

    // Naming the "@2x" file gives that file's rep alone, its size undivided.
    String t_labelled(t_folder + "/pic@2x.png");
    Rep t_single;
    ASSERT_TRUE(TsImageRepGetDensityMapped(t_labelled.value, t_single.rep));
    ASSERT_NE(t_single.rep, nullptr);
    EXPECT_NE(t_single.rep, t_rep.rep);
    ASSERT_TRUE(t_single.rep->GetGeometry(w, h));
    EXPECT_EQ(w, 12u);
    EXPECT_EQ(h, 8u);
    // The key is canonical even though the file was named with "@2x": both labels mean scale 2 and
    // share one cached rep.
    EXPECT_EQ(Text(static_cast<TsCachedImageRep *>(t_single.rep)->GetSearchKey()), t_folder + "/pic@extra-high.png");
}

// Covers families without a plain file. The logical size is then worked out from the labelled
// file's pixels and its density, and the frame scales are worked back from that truncated size.
TEST(DensityRep, AFamilyOfOnlyA2xFileHasHalfItsSizeAndNoFileGivesNoRep)
{
    std::string t_folder = Folder("only2x");
    // 9 x 7 halves to 4 x 3, truncated.
    WritePng(t_folder + "/pic@2x.png", 9, 7, Distinct(9, 7, 1));
    String t_name(t_folder + "/pic.png");
    Rep t_rep;
    ASSERT_TRUE(TsImageRepGetDensityMapped(t_name.value, t_rep.rep));
    ASSERT_NE(t_rep.rep, nullptr);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(t_rep.rep->GetGeometry(w, h));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 3u);
    TsGImageFrame t_frame{};
    ASSERT_TRUE(t_rep.rep->LockImageFrame(0, 1.0, t_frame));
    // The scales come from the truncated size, not the nominal 2: 9 / 4 = 2.25 across and 7 / 3,
    // about 2.33, down. The axes differ so that the whole picture still covers 4 x 3 points.
    EXPECT_EQ(t_frame.x_scale, 9.0f / 4.0f);
    EXPECT_EQ(t_frame.y_scale, 7.0f / 3.0f);
    t_rep.rep->UnlockImageFrame(0, t_frame);

    // No file of the family: success, and no rep.
    String t_missing(t_folder + "/other.png");
    Rep t_none;
    // Callers must check the rep as well as the result, since true doesn't mean that a file was
    // found.
    EXPECT_TRUE(TsImageRepGetDensityMapped(t_missing.value, t_none.rep));
    EXPECT_EQ(t_none.rep, nullptr);

    // A name whose "@" starts no label: its family carries the text.
    WritePng(t_folder + "/pic@foo@2x.png", 4, 4, Distinct(4, 4, 2));
    String t_odd(t_folder + "/pic@foo.png");
    Rep t_odd_rep;
    ASSERT_TRUE(TsImageRepGetDensityMapped(t_odd.value, t_odd_rep.rep));
    ASSERT_NE(t_odd_rep.rep, nullptr);
    ASSERT_TRUE(t_odd_rep.rep->GetGeometry(w, h));
    EXPECT_EQ(w, 2u);
}

// Exercises the choice on its own, with densities set by hand. When every density is below the
// target the largest wins, and among equal densities the one added first.
TEST(DensityRep, TheBestMatchIsTheSmallestDensityNotBelowTheTarget)
{
    std::string t_folder = Folder("match");
    WritePng(t_folder + "/a.png", 2, 2, Distinct(2, 2, 0));
    String t_file(t_folder + "/a.png");
    Rep t_member;
    // One rep stands for every member, as the choice depends on the densities alone.
    ASSERT_TRUE(TsImageRepGetReferenced(t_file.value, t_member.rep));
    struct
    {
        // In the order they are added, which is what [index] counts. With {4, 2, 1} and target
        // 1.1, both 4 and 2 are high enough; 2 is the smaller, so the answer is 1. The order need
        // not be sorted.
        std::vector<float> densities;
        double target;
        uint32_t index;
    } const kCases[] = {
        {{1, 2}, 3.0, 1},   {{1, 2}, 1.5, 1},        {{1, 2}, 0.5, 0},          {{1, 2}, 1.0, 0},
        {{2, 1}, 1.0, 1},   {{2, 1}, 0.5, 1},        {{2, 1}, 2.0, 0},          {{0.5, 1, 2, 4}, 1.2, 2},
        {{4, 2, 1}, 1.1, 1}, {{1, 1, 2}, 1.0, 0},    {{2, 2}, 3.0, 0},          {{0.25, 0.5}, 1.0, 1},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << "target " << t_case.target << ", members " << t_case.densities.size());
        String t_key("match-" + std::to_string(t_case.target));
        // Lives on the stack, so it is neither retained nor released here and must not be handed
        // to anything that would release it.
        TsDensityMappedImageRep t_rep(t_key.value);
        for (float d : t_case.densities)
            ASSERT_TRUE(t_rep.AddImageSourceWithDensity(t_member.rep, d));
        // Out of range in every case, so an index left unset can't pass by chance.
        uint32_t t_index = 99;
        ASSERT_TRUE(t_rep.GetBestMatch(t_case.target, t_index));
        EXPECT_EQ(t_index, t_case.index);
    }
    String t_key("match-none");
    TsDensityMappedImageRep t_empty(t_key.value);
    uint32_t t_index = 0;
    EXPECT_FALSE(t_empty.GetBestMatch(1.0, t_index));
    // A null member is refused and not added, which the checks below rely on: the family is still
    // empty and reports no geometry, no frames and compression 0.
    EXPECT_FALSE(t_empty.AddImageSourceWithDensity(nullptr, 1.0f));
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(t_empty.GetGeometry(w, h));
    EXPECT_EQ(t_empty.GetFrameCount(), 0u);
    EXPECT_EQ(t_empty.GetDataCompression(), 0u);
}

// Takes the choice of member through to the screen: an image control is given the plain name only,
// and the scale of the canvas decides which file's pixels appear.
TEST(DensityRep, AnImageShowsThe2xFileWhenDrawnAtScale2)
{
    // PIL writes the files, with no gamma to correct, so that they read
    // back as these very pixels.
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "needs Debian's /usr/bin/python3 with PIL";
    std::string t_folder = Folder("draw");
    std::vector<uint32_t> t_plain = Distinct(4, 3, 0), t_double = Distinct(8, 6, 7);
    std::vector<uint8_t> t_file;
    ASSERT_TRUE(image_peer::PeerEncode(4, 3, t_plain, "RGB", "PNG", "draw-plain.png", t_file));
    image_peer::WriteFile(t_folder + "/pic.png", t_file);
    ASSERT_TRUE(image_peer::PeerEncode(8, 6, t_double, "RGB", "PNG", "draw-double.png", t_file));
    image_peer::WriteFile(t_folder + "/pic@2x.png", t_file);
    // The gamma is a global of the engine, so its value is kept here and put back after the loop.
    double t_gamma = Tsgamma;
    Tsgamma = 2.2;
    for (float t_scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(t_scale);
        TsImage t_image;
        t_image.setflag(true, kTsObjectFlagVisible);
        // The rect stays 4 x 3 points at both scales. It equals the family's logical size, so
        // neither pass has to stretch the picture.
        t_image.setrect({0, 0, 4, 3});
        String t_name(t_folder + "/pic.png");
        ASSERT_TRUE(t_image.setfilename(t_name.value));
        // The canvas grows with the scale: 4 x 3 pixels at 1, and 8 x 6 at 2, exactly the size of
        // the "@2x" file.
        TsTestCanvas t_canvas(uint32_t(4 * t_scale), uint32_t(3 * t_scale), 0xFFFFFFFF, t_scale);
        t_image.draw(t_canvas.context, t_image.getrect(), false, false);
        // Pixel for pixel the file of the canvas's density.
        const std::vector<uint32_t> &t_expected = t_scale == 1.0f ? t_plain : t_double;
        // Walks the canvas's pixels, indexing the source by the canvas width; at scale 2, pixel
        // (5, 2) is entry 2 * 8 + 5 = 21.
        for (uint32_t y = 0; y < t_canvas.height; y++)
            for (uint32_t x = 0; x < t_canvas.width; x++)
                ASSERT_EQ(t_canvas.pixel(x, y), t_expected[size_t(y) * t_canvas.width + x]) << x << "," << y;
    }
    Tsgamma = t_gamma;
}

// Builds the expected pixels by scaling and flipping each source frame by hand, then asks that the
// resampled rep's frames equal them and keep their durations.
TEST(DensityRep, AResampledRepCopiesEveryFrameAtItsSizeFlipped)
{
    std::vector<uint8_t> t_gif = image_peer::ReadFile(std::string(TS_TEST_DATA_DIR) + "/images/animated.gif");
    ASSERT_FALSE(t_gif.empty());
    Rep t_source;
    ASSERT_TRUE(TsImageRepGetResident(t_gif.data(), uint32_t(t_gif.size()), t_source.rep));
    ASSERT_EQ(t_source.rep->GetFrameCount(), 3u);
    // Arguments are width, height, horizontal flip, vertical flip and source. The Retain that
    // follows is paired with the one Release further down.
    TsResampledImageRep *t_rep = new TsResampledImageRep(8, 5, true, false, t_source.rep);
    t_rep->Retain();
    EXPECT_EQ(t_rep->GetType(), uint32_t(kTsImageRepTypeResampled));
    EXPECT_EQ(t_rep->GetFrameCount(), 3u);
    EXPECT_EQ(t_rep->GetDataCompression(), uint32_t(kTsImageCompressionGIF));
    // A rep matches only when the size and the flips agree too; changing one flip or the height by
    // 1 is enough to refuse it.
    EXPECT_TRUE(t_rep->Matches(8, 5, true, false, t_source.rep));
    EXPECT_FALSE(t_rep->Matches(8, 5, false, false, t_source.rep));
    EXPECT_FALSE(t_rep->Matches(8, 6, true, false, t_source.rep));
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(t_rep->GetGeometry(w, h));
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 5u);
    // PIL gives the durations 70, 120 and 250 ms; the copies keep them,
    // mirrored left to right.
    const uint32_t kDurations[] = {70, 120, 250};
    for (uint32_t i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        TsBitmapFrame *t_source_frame = nullptr;
        ASSERT_TRUE(t_source.rep->LockBitmapFrame(i, 1.0, t_source_frame));
        image_peer::Bitmap t_expected;
        // The quality must be the one the rep uses, since the comparison below is exact to the
        // pixel.
        ASSERT_TRUE(TsImageScaleBitmap(t_source_frame->image, 8, 5, kTsImageScaleQualitySpline, t_expected.bitmap));
        // The scaled copy is separate from the source frame, so the frame can be given back before
        // the flip, which changes its bitmap in place.
        t_source.rep->UnlockBitmapFrame(i, t_source_frame);
        TsImageFlipBitmapInPlace(t_expected.bitmap, true, false);

        TsBitmapFrame *t_frame = nullptr;
        ASSERT_TRUE(t_rep->LockBitmapFrame(i, 1.0, t_frame));
        EXPECT_EQ(t_frame->duration, kDurations[i]);
        // The copies carry a scale of 0, unlike the frames of a density-mapped rep, which report
        // pixels per point.
        EXPECT_EQ(t_frame->x_scale, 0.0f);
        ASSERT_EQ(t_frame->image->width, 8u);
        ASSERT_EQ(t_frame->image->height, 5u);
        EXPECT_EQ(image_peer::Pixels(t_frame->image), image_peer::Pixels(t_expected.bitmap));
        t_rep->UnlockBitmapFrame(i, t_frame);
    }
    t_rep->Release();

    // A source with no frames to copy: nothing loads.
    std::vector<uint8_t> t_junk = image_peer::Bytes("GIF89a no frames here");
    Rep t_empty;
    // Making the resident rep succeeds although the bytes hold little more than a GIF signature;
    // the lack of frames shows only when one is locked.
    ASSERT_TRUE(TsImageRepGetResident(t_junk.data(), uint32_t(t_junk.size()), t_empty.rep));
    TsResampledImageRep *t_none = new TsResampledImageRep(4, 4, false, false, t_empty.rep);
    t_none->Retain();
    TsGImageFrame t_image{};
    EXPECT_FALSE(t_none->LockImageFrame(0, 1.0, t_image));
    t_none->Release();
}
