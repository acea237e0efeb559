// The legacy small controls: the EPS control's document (DOS EPS
// sections, preview blocks, bounding boxes, pages), its scales and its
// record by version; the colour palette's grid, picking and record; the
// magnifier's record and its behaviour with no image magnified.

#include "controls/eps.h"
#include "controls/magnify.h"
#include "controls/palette.h"
#include "images/image_control.h"

#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "startup/uidc.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Whole records are held as bytes with the tag at index 0, as save() writes them. Positions and
// sizes in the tests count that byte, though load() starts reading just after it.
typedef std::vector<uint8_t> Bytes;

// Most record tests follow one path: Save a control, keep the first CommonLength bytes, append the
// control's own fields by hand with the Put functions, Load the result and compare a second Save
// with it byte for byte.
class SmallControlsTest : public controls_test::ControlsTest
{
protected:
    void TearDown() override
    {
        // The version that records are written in is a global which several tests lower. It goes
        // back to 7000 here, so that a later test does not write its records in an old layout.
        Tsstackfileversion = 7000;
        ControlsTest::TearDown();
    }

    // The expectation on save() does not stop the test, so after a failure the caller still gets
    // whatever bytes were written.
    Bytes Save(TsControl &p_control)
    {
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_control.save(t_out, 0, false), IO_NORMAL);
        return Written(t_out);
    }

    // Reads [p_bytes] (tag first) with another record's tag after it;
    // where reading stopped, counting the tag.
    IO_stat Load(TsControl &x_control, Bytes p_bytes, uint32_t p_version, int64_t *r_end = nullptr)
    {
        // The vector is a copy, so the caller's record does not grow. The byte has to be added
        // before data() is taken below, as push_back may move the storage that the handle reads
        // from.
        p_bytes.push_back(2);
        TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data() + 1, uint32_t(p_bytes.size() - 1));
        // The handle starts one byte into the vector, past the tag. For a record of n bytes, a
        // reader that takes it exactly stands at n - 1, and adding one gives n, the size the tests
        // compare with.
        IO_stat t_stat = x_control.load(t_in, p_version);
        if (r_end != nullptr)
            *r_end = TsS_tell(t_in) + 1;
        TsS_close(t_in);
        return t_stat;
    }

    // The tag and common record of [p_bytes].
    size_t CommonLength(const Bytes &p_bytes, uint32_t p_version)
    {
        // One scratch control measures the records of the EPS, palette and magnifier alike, since
        // just the part that all objects share is read through it.
        TsOpaqueEPS t_scratch;
        Bytes t_file(p_bytes);
        t_file.push_back(2);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
        // The qualified name bypasses the control's own load(), so reading ends where the common
        // record ends and the position gives its length.
        EXPECT_EQ(t_scratch.TsObject::load(t_in, p_version), IO_NORMAL);
        size_t t_length = size_t(TsS_tell(t_in)) + 1;
        TsS_close(t_in);
        return t_length;
    }
};

// No terminator is added, so size() is the exact count of characters that goes into a text size
// field.
Bytes Text(const std::string &p_text)
{
    return Bytes(p_text.begin(), p_text.end());
}

// The size is passed in and no terminator is looked for, so a comparison covers the document's
// whole length even if it holds zero bytes.
std::string Text(const uint8_t *p_bytes, uint32_t p_size)
{
    return std::string(reinterpret_cast<const char *>(p_bytes), p_size);
}

// High byte first, as in the records: 300 is 0x012C and becomes 01 2C. Negative values are cast by
// the caller, so -5 is written as FF FB.
void PutU16(Bytes &x_bytes, uint16_t p_value)
{
    x_bytes.push_back(uint8_t(p_value >> 8));
    x_bytes.push_back(uint8_t(p_value));
}

// High half first, so 32767 is written as 00 00 7F FF.
void PutU32(Bytes &x_bytes, uint32_t p_value)
{
    PutU16(x_bytes, uint16_t(p_value >> 16));
    PutU16(x_bytes, uint16_t(p_value));
}

// Low byte first, which is the order of the DOS EPS header and the reverse of the records: 30
// becomes 1E 00 00 00.
void PutLE32(Bytes &x_bytes, uint32_t p_value)
{
    for (int i = 0; i < 4; i++)
        x_bytes.push_back(uint8_t(p_value >> (8 * i)));
}
} // namespace

// [SECTION] EPS

TEST_F(SmallControlsTest, EPSDocumentsGiveTheirExtentsAndPages)
{
    struct Case
    {
        const char *what;
        std::string text;
        // Offsets are signed because the lower left corner of a box may be negative.
        int16_t xoffset, yoffset;
        uint16_t xextent, yextent;
        std::vector<uint32_t> pages;
    };
    // The offsets count from the start of the text: the first line has 5 bytes, and each page
    // comment of 12 with its body line of 2 adds 14, giving 5, 19 and 33.
    const std::string kPages = "%!PS\n%%Page: 1 1\nA\n%%Page: 2 2\nB\n%%Page: 3 3\n";
    // An extent is the difference of the real numbers, cut to a whole number afterwards. For 1.9
    // and 50.7 that is 48.8, so 48, where cutting first would give 50 - 1 = 49. Offsets are cut
    // toward zero, so -2.5 becomes -2.
    const Case kCases[] = {
        {"bounding box", "%!PS-Adobe\n%%BoundingBox: 10 20 110 220\n", 10, 20, 100, 200, {}},
        {"reals truncate", "%!\n%%BoundingBox: 1.9 -2.5 50.7 60\n", 1, -2, 48, 62, {}},
        {"atend takes the later box", "%!\n%%BoundingBox: (atend)\nxxxxxxxxxxxx\n%%BoundingBox: 0 0 300 400\n", 0, 0, 300,
         400, {}},
        {"three numbers keep the defaults", "%!\n%%BoundingBox: 1 2 3\n", 0, 0, 612, 792, {}},
        {"no box", "%!PS\nshowpage\n", 0, 0, 612, 792, {}},
        {"pages in order", kPages, 0, 0, 612, 792, {5, 19, 33}},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        // A new control for each case, so that 612 by 792 is the default and not something left by
        // the box of the case before.
        TsEPS t_eps;
        Bytes t_bytes = Text(c.text);
        ASSERT_TRUE(t_eps.settext(t_bytes.data(), uint32_t(t_bytes.size())));
        EXPECT_EQ(t_eps.getxoffset(), c.xoffset);
        EXPECT_EQ(t_eps.getyoffset(), c.yoffset);
        EXPECT_EQ(t_eps.getxextent(), c.xextent);
        EXPECT_EQ(t_eps.getyextent(), c.yextent);
        // The count is asserted before the loop, since the loop indexes the control's offsets by
        // the expected number of pages.
        ASSERT_EQ(t_eps.getpagecount(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); i++)
        {
            EXPECT_EQ(t_eps.getpageoffsets()[i], c.pages[i]);
            // Checks the table itself: each expected offset must point at the start of a page
            // comment in the source text.
            EXPECT_EQ(c.text.compare(c.pages[i], 7, "%%Page:"), 0);
        }
    }
}

TEST_F(SmallControlsTest, EPSCutsDOSSectionsAndPreviews)
{
    // A DOS EPS file: the header (0xC5 first), the PostScript section at
    // offset 30 of 40 bytes, which holds a bounding box.
    std::string t_postscript = "\n%%BoundingBox: 0 0 40 50\nshow\n";
    // The header is four bytes of signature, then the offset and the length of the PostScript
    // section, both low byte first.
    Bytes t_dos = {0xC5, 0xD0, 0xD3, 0xC6};
    PutLE32(t_dos, 30);
    PutLE32(t_dos, uint32_t(t_postscript.size()));
    // Twelve header bytes are written so far. The filler up to 30 is not PostScript, so a section
    // cut at the wrong offset would show in the comparison below.
    t_dos.resize(30, 0xEE);
    Bytes t_section = Text(t_postscript);
    t_dos.insert(t_dos.end(), t_section.begin(), t_section.end());
    t_dos.insert(t_dos.end(), 5, 0xAB); // a trailing preview of the DOS form
    TsEPS t_eps;
    ASSERT_TRUE(t_eps.settext(t_dos.data(), uint32_t(t_dos.size())));
    EXPECT_EQ(Text(t_eps.getpostscript(), t_eps.getpostscriptsize()), t_postscript);
    EXPECT_EQ(t_eps.getxextent(), 40);
    EXPECT_EQ(t_eps.getyextent(), 50);

    // A section beyond the data is not cut out: the text stays as read.
    Bytes t_lying = {0xC5, 0, 0, 0};
    PutLE32(t_lying, 8);
    // The section would end at 8 + 1000 = 1008, while the data is 12 bytes long. settext() still
    // succeeds and keeps all 12.
    PutLE32(t_lying, 1000);
    TsEPS t_kept;
    ASSERT_TRUE(t_kept.settext(t_lying.data(), uint32_t(t_lying.size())));
    EXPECT_EQ(t_kept.getpostscriptsize(), t_lying.size());

    // A preview block goes from the text; an end before the beginning
    // leaves it.
    std::string t_with = "%!\n%%BeginPreview: 1 1 1 1\nFF\n%%EndPreview\n%%Page: 1 1\n";
    TsEPS t_previewed;
    Bytes t_bytes = Text(t_with);
    ASSERT_TRUE(t_previewed.settext(t_bytes.data(), uint32_t(t_bytes.size())));
    // The cut runs from the begin comment through the line end of the end comment, so the lines on
    // both sides join without a gap.
    EXPECT_EQ(Text(t_previewed.getpostscript(), t_previewed.getpostscriptsize()), "%!\n%%Page: 1 1\n");
    ASSERT_EQ(t_previewed.getpagecount(), 1);
    // Page offsets refer to the text after the cut: the page comment now follows the 3 bytes of
    // the first line.
    EXPECT_EQ(t_previewed.getpageoffsets()[0], 3u);
    std::string t_backwards = "%!\n%%EndPreview\n%%BeginPreview: x\n";
    t_bytes = Text(t_backwards);
    // The same control is given a second document, which replaces the first one entirely.
    ASSERT_TRUE(t_previewed.settext(t_bytes.data(), uint32_t(t_bytes.size())));
    EXPECT_EQ(Text(t_previewed.getpostscript(), t_previewed.getpostscriptsize()), t_backwards);
}

TEST_F(SmallControlsTest, EPSScalesFollowTheRectangle)
{
    TsEPS t_eps;
    // A new control is its letter page at half scale, a point a pixel,
    // with room for the border of 2 every object starts with.
    EXPECT_EQ(t_eps.getrect().width, 306 + 4);
    EXPECT_EQ(t_eps.getrect().height, 396 + 4);
    EXPECT_NE(t_eps.getflags() & kTsEPSFlagNew, 0u);
    // Without the border the whole rectangle belongs to the page, so the scales below are plain
    // quotients of the rectangle and the extents.
    t_eps.setflag(false, kTsObjectFlagShowBorder);
    // Half as wide, as high: the smaller scale fits both.
    t_eps.setrect({0, 0, 153, 792});
    // The width gives 153 / 612 = 0.25 and the height 792 / 792 = 1, and the smaller one is used
    // for both axes.
    EXPECT_DOUBLE_EQ(t_eps.getxscale(), 0.25);
    EXPECT_DOUBLE_EQ(t_eps.getyscale(), 0.25);
    t_eps.setrect({10, 10, 153, 792});
    // A move without a change of size leaves the scale as it was.
    EXPECT_DOUBLE_EQ(t_eps.getxscale(), 0.25);
    t_eps.setflag(true, kTsEPSFlagScales);
    t_eps.setrect({0, 0, 612, 396});
    // With the flag on, each axis has its own scale: 612 / 612 = 1 across and 396 / 792 = 0.5
    // down.
    EXPECT_DOUBLE_EQ(t_eps.getxscale(), 1.0);
    EXPECT_DOUBLE_EQ(t_eps.getyscale(), 0.5);
}

TEST_F(SmallControlsTest, EPSRecordsReadFieldByFieldAndRoundTrip)
{
    // Files of 1300 and older have no page fields; their common record is
    // that of 1400.
    for (uint32_t t_version : {1300u, 1400u, 2400u, 7000u})
        for (bool t_scales : {false, true})
        {
            SCOPED_TRACE(testing::Message() << t_version << (t_scales ? " with both scales" : ""));
            // The common record for the 1300 case is written as 1400, and just the reading below
            // is told 1300.
            Tsstackfileversion = t_version == 1300 ? 1400 : t_version;
            TsEPS t_source;
            // The flag is set before saving because it travels in the common record, where it
            // tells the reader whether a second scale follows the first.
            t_source.setflag(t_scales, kTsEPSFlagScales);
            Bytes t_saved = Save(t_source);
            ASSERT_EQ(t_saved[0], 19);
            // Everything after the common record is dropped and written by hand below, so the
            // order and width of the fields are fixed by this test and not by save().
            Bytes t_record(t_saved.begin(), t_saved.begin() + CommonLength(t_saved, Tsstackfileversion));
            PutU32(t_record, 6);
            Bytes t_text = Text("%!PS\n\n");
            t_record.insert(t_record.end(), t_text.begin(), t_text.end());
            PutU16(t_record, 4); // the prolog "abc" with its terminator
            t_record.insert(t_record.end(), {'a', 'b', 'c', 0});
            PutU32(t_record, 32767); // x scale 0.5 in 1/65535
            if (t_scales)
                PutU32(t_record, 131070); // y scale 2
            PutU16(t_record, 90);         // angle
            // Offsets are signed and extents unsigned, in the order x offset, y offset, x extent,
            // y extent.
            PutU16(t_record, uint16_t(-5));
            PutU16(t_record, 7);
            PutU16(t_record, 300);
            PutU16(t_record, 400);
            if (t_version > 1300)
            {
                // The current page comes first, then the number of pages, then one offset of four
                // bytes for each page.
                PutU16(t_record, 2);
                PutU16(t_record, 2);
                PutU32(t_record, 1);
                PutU32(t_record, 3);
            }
            TsEPS t_read;
            int64_t t_end = 0;
            ASSERT_EQ(Load(t_read, t_record, t_version, &t_end), IO_NORMAL);
            EXPECT_EQ(size_t(t_end), t_record.size());
            EXPECT_EQ(Text(t_read.getpostscript(), t_read.getpostscriptsize()), "%!PS\n\n");
            EXPECT_STREQ(t_read.getprolog(), "abc");
            EXPECT_DOUBLE_EQ(t_read.getxscale(), 32767.0 / 65535.0);
            // Without the flag the single stored scale serves both axes.
            EXPECT_DOUBLE_EQ(t_read.getyscale(), t_scales ? 2.0 : 32767.0 / 65535.0);
            EXPECT_EQ(t_read.getangle(), 90);
            EXPECT_EQ(t_read.getxoffset(), -5);
            EXPECT_EQ(t_read.getyoffset(), 7);
            EXPECT_EQ(t_read.getxextent(), 300);
            EXPECT_EQ(t_read.getyextent(), 400);
            if (t_version > 1300)
            {
                EXPECT_EQ(t_read.getcurrentpage(), 2);
                ASSERT_EQ(t_read.getpagecount(), 2);
                EXPECT_EQ(t_read.getpageoffsets()[1], 3u);
            }
            else
                EXPECT_EQ(t_read.getpagecount(), 0);
            // Written in the same version, the record is the one read; its
            // copy writes the same.
            if (t_version == 1300)
                continue;
            // A 1300 record is skipped above because saving would add the page fields it does not
            // have.
            EXPECT_EQ(Save(t_read), t_record);
            TsControl *t_copy = t_read.clone(false, 0, false);
            ASSERT_NE(t_copy, nullptr);
            EXPECT_EQ(Save(*t_copy), t_record);
            t_copy->destroy();
        }
}

TEST_F(SmallControlsTest, EPSPreviewImagesAreImageRecordsWithTheirTag)
{
    TsEPS t_source;
    t_source.setflag(true, kTsEPSFlagPreview);
    // Called for its side effect on the flag; the bytes are not used.
    Save(t_source);
    // Without an image the flag is not written.
    EXPECT_EQ(t_source.getflags() & kTsEPSFlagPreview, 0u);
    t_source.setflag(true, kTsEPSFlagPreview);
    Bytes t_record;
    {
        // The common record as the flag has it.
        TsSystemFileHandle *t_out = Writer();
        // The common part is saved through the base class, since the control's own save() would
        // clear the flag again. The base call does not write the tag, so it is put in by hand.
        ASSERT_EQ(IO_write_uint1(19, t_out), IO_NORMAL);
        ASSERT_EQ(t_source.TsObject::save(t_out, 0, false), IO_NORMAL);
        t_record = Written(t_out);
    }
    PutU32(t_record, 0);
    PutU16(t_record, 0); // no prolog
    // Scales are stored in 1/65535, so this is a scale of 1. It is followed by the angle, two
    // offsets and two extents, all zero.
    PutU32(t_record, 65535);
    for (int i = 0; i < 5; i++)
        PutU16(t_record, 0);
    TsImage t_image;
    t_image.setrect({0, 0, 4, 4});
    Bytes t_image_record = Save(t_image);
    ASSERT_EQ(t_image_record[0], 14);
    // The image record goes in whole, with its own tag, between the extents and the page fields.
    t_record.insert(t_record.end(), t_image_record.begin(), t_image_record.end());
    // Current page 1 and a page count of 0, so no offsets follow.
    PutU16(t_record, 1);
    PutU16(t_record, 0);
    TsEPS t_read;
    int64_t t_end = 0;
    ASSERT_EQ(Load(t_read, t_record, 7000, &t_end), IO_NORMAL);
    EXPECT_EQ(size_t(t_end), t_record.size());
    ASSERT_NE(t_read.getpreview(), nullptr);
    EXPECT_EQ(t_read.getpreview()->gettype(), uint32_t(kTsObjectTypeImage));
    EXPECT_EQ(t_read.getpreview()->getparent(), &t_read);
    EXPECT_EQ(Save(t_read), t_record);
    // Another tag where the image should be is refused.
    Bytes t_wrong(t_record);
    // The two page fields take the last 4 bytes and the image record lies right before them, so
    // this index is the image's tag.
    t_wrong[t_record.size() - t_image_record.size() - 4] = 15;
    TsEPS t_refused;
    EXPECT_NE(Load(t_refused, t_wrong, 7000), IO_NORMAL);
}

TEST_F(SmallControlsTest, EPSRecordsWithLyingCountsOrCutShortFail)
{
    TsEPS t_source;
    Bytes t_text = Text("%!\n%%Page: 1 1\n");
    ASSERT_TRUE(t_source.settext(t_text.data(), uint32_t(t_text.size())));
    Bytes t_whole = Save(t_source);
    size_t t_common = CommonLength(t_whole, 7000);
    // The cuts run from a record that ends right after the common part to one that lacks a single
    // byte.
    for (size_t t_cut = t_common; t_cut < t_whole.size(); t_cut++)
    {
        SCOPED_TRACE(t_cut);
        // Load() is not used here because the byte it appends could stand in for the missing one
        // and make the longest cut whole.
        Bytes t_part(t_whole.begin() + 1, t_whole.begin() + t_cut);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_part.data(), uint32_t(t_part.size()));
        TsEPS t_read;
        EXPECT_NE(t_read.load(t_in, 7000), IO_NORMAL);
        TsS_close(t_in);
    }
    // A text size beyond the file is refused before anything is made.
    Bytes t_lying(t_whole.begin(), t_whole.begin() + t_common);
    // The size is close to the 32-bit limit, so a check that adds a position to it in 32 bits
    // would wrap round to a small number.
    PutU32(t_lying, 0xFFFFFFF0u);
    TsEPS t_read;
    EXPECT_NE(Load(t_read, t_lying, 7000), IO_NORMAL);
}

TEST_F(SmallControlsTest, EPSPrologsEndInsideTheirBlock)
{
    // A prolog of 3 whose last byte is no terminator: the text ends before
    // it, and the record written again holds a terminated prolog.
    TsEPS t_source;
    Bytes t_saved = Save(t_source);
    Bytes t_record(t_saved.begin(), t_saved.begin() + CommonLength(t_saved, 7000));
    PutU32(t_record, 0);
    PutU16(t_record, 3);
    t_record.insert(t_record.end(), {'a', 'b', 'c'});
    PutU32(t_record, 65535);
    // Seven zero fields: the angle, the four offsets and extents, the current page and the page
    // count.
    for (int i = 0; i < 7; i++)
        PutU16(t_record, 0);
    TsEPS t_read;
    ASSERT_EQ(Load(t_read, t_record, 7000), IO_NORMAL);
    EXPECT_STREQ(t_read.getprolog(), "ab");
    // The second trip shows that the shortened prolog is stable and loses no further character.
    Bytes t_again = Save(t_read);
    TsEPS t_back;
    ASSERT_EQ(Load(t_back, t_again, 7000), IO_NORMAL);
    EXPECT_STREQ(t_back.getprolog(), "ab");
}

TEST_F(SmallControlsTest, EPSImportReadsTheFileAndNamesTheControl)
{
    std::string t_text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n%%Page: 1 1\n";
    TsSystemFileHandle *t_in = TsS_fakeopen(t_text.data(), uint32_t(t_text.size()));
    TsEPS t_eps;
    // The border would add 2 on each side and make the rectangle 104 by 54.
    t_eps.setflag(false, kTsObjectFlagShowBorder);
    ASSERT_TRUE(t_eps.import(controls_test::Str("/tmp/art/logo.eps"), t_in));
    // The handle is still open after the import; closing it is up to the caller.
    TsS_close(t_in);
    EXPECT_EQ(ts_test::Text(TsNameGetString(t_eps.getname())), "logo.eps");
    EXPECT_EQ(t_eps.getpostscriptsize(), t_text.size());
    // The box of 200 by 100 is shown at half scale, as a new control's page is.
    EXPECT_EQ(t_eps.getrect().width, 100);
    EXPECT_EQ(t_eps.getrect().height, 50);
    EXPECT_EQ(t_eps.getpagecount(), 1);
}

// [SECTION] Colour palette

TEST_F(SmallControlsTest, PaletteGridsFollowTheDepth)
{
    // Depth, columns, rows. Depths 1, 2, 4, 6 and 8 get as many cells as they have colours, such
    // as 8 x 8 = 64 for 6; the others fall back to 16 x 16.
    const uint32_t kGrids[][3] = {{1, 2, 1}, {2, 2, 2}, {3, 16, 16}, {4, 4, 4},
                                  {5, 16, 16}, {6, 8, 8}, {8, 16, 16}, {24, 16, 16}};
    for (const auto &g : kGrids)
    {
        uint32_t t_columns = 0, t_rows = 0;
        TsColors::getgrid(uint16_t(g[0]), t_columns, t_rows);
        EXPECT_EQ(t_columns, g[1]) << g[0];
        EXPECT_EQ(t_rows, g[2]) << g[0];
    }
}

TEST_F(SmallControlsTest, PalettePicksTheCellUnderThePointer)
{
    // Without a screen the grid is 16 x 16 over the rectangle.
    TsColors t_palette;
    t_palette.setflag(true, kTsObjectFlagVisible);
    t_palette.setrect({0, 0, 160, 160});
    struct Case
    {
        int16_t x, y;
        uint32_t index;
    };
    // Cells are 10 pixels a side and the index is row * 16 + column: the point 85, 47 lies in
    // column 8 of row 4, index 72. The points at 159 check that the last pixel still belongs to
    // the last cell.
    const Case kCases[] = {{0, 0, 0}, {15, 5, 1}, {159, 0, 15}, {0, 10, 16}, {159, 159, 255}, {85, 47, 4 * 16 + 8}};
    for (const Case &c : kCases)
    {
        // A press carries just the button number, so the pointer has to be placed before it.
        t_palette.setlastmouse(c.x, c.y);
        ASSERT_TRUE(t_palette.mdown(1));
        ASSERT_TRUE(t_palette.mup(1, false));
        TsColor t_expected;
        TsUIDC::getpaletteentry(c.index, t_expected);
        EXPECT_EQ(t_palette.getselectedpixel(), t_expected.pixel) << c.x << "," << c.y;
    }
    // A middle click picks nothing; a press in progress refuses another.
    t_palette.setlastmouse(0, 0);
    uint32_t t_before = t_palette.getselectedpixel();
    EXPECT_TRUE(t_palette.mdown(2));
    // The middle press is still held, so the second press is refused until its release. After that
    // release, a release without a press is refused too.
    EXPECT_FALSE(t_palette.mdown(1));
    EXPECT_TRUE(t_palette.mup(2, false));
    EXPECT_EQ(t_palette.getselectedpixel(), t_before);
    EXPECT_FALSE(t_palette.mup(1, false));
    // A copy starts with nothing picked.
    TsControl *t_copy = t_palette.clone(false, 0, false);
    EXPECT_EQ(static_cast<TsColors *>(t_copy)->getselectedpixel(), 0u);
    t_copy->destroy();
}

TEST_F(SmallControlsTest, PaletteAndMagnifyRecordsRoundTrip)
{
    for (uint32_t t_version : {2400u, 7000u})
    {
        SCOPED_TRACE(t_version);
        Tsstackfileversion = t_version;
        TsColors t_palette;
        t_palette.setrect({1, 2, 30, 40});
        Bytes t_record = Save(t_palette);
        EXPECT_EQ(t_record[0], 17);
        // The palette adds no fields of its own: its record is the tag and the common part.
        EXPECT_EQ(t_record.size(), CommonLength(t_record, t_version));
        TsColors t_read;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_read, t_record, t_version, &t_end), IO_NORMAL);
        EXPECT_EQ(size_t(t_end), t_record.size());
        EXPECT_EQ(Save(t_read), t_record);

        TsMagnify t_magnify;
        t_magnify.setrect({5, 5, 50, 50});
        t_record = Save(t_magnify);
        EXPECT_EQ(t_record[0], 16);
        EXPECT_EQ(t_record.size(), CommonLength(t_record, t_version));
        // A magnifier's record has no property sets after it: the reader
        // stops at the common record, whatever follows.
        TsMagnify t_magnified;
        Bytes t_followed(t_record);
        // Load() adds one more byte after this one, and the end must still be the size of the
        // record alone.
        t_followed.push_back(24);
        ASSERT_EQ(Load(t_magnified, t_followed, t_version, &t_end), IO_NORMAL);
        EXPECT_EQ(size_t(t_end), t_record.size());
        EXPECT_EQ(Save(t_magnified), t_record);
    }
}

TEST_F(SmallControlsTest, MagnifierWithoutAnImageTakesNothing)
{
    TsMagnify t_magnify;
    t_magnify.setflag(true, kTsObjectFlagVisible);
    t_magnify.open();
    // Opening makes the control the current magnifier, and closing takes it away again.
    EXPECT_EQ(Tsmagnifier, &t_magnify);
    EXPECT_FALSE(t_magnify.mfocus(1, 1));
    EXPECT_FALSE(t_magnify.mdown(1));
    EXPECT_FALSE(t_magnify.mup(1, false));
    EXPECT_FALSE(t_magnify.doubledown(1));
    EXPECT_FALSE(t_magnify.doubleup(1));
    EXPECT_FALSE(t_magnify.kfocusnext(false));
    EXPECT_FALSE(t_magnify.kfocusprev(false));
    t_magnify.close();
    EXPECT_EQ(Tsmagnifier, nullptr);
    EXPECT_EQ(t_magnify.gettypestring(), std::string("control"));
}
