// The scrollbar's stack-file record: hand-made records read field by field
// (the four values scaled from 0..65535 into the range, the range texts
// and the number format), records written back byte for byte, the legacy
// rectangle of old files, the reversed range's thumb size, and records cut
// short.

#include "controls/scrollbar.h"

#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "script/number_format.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

using controls_test::Str;

// Save writes in the form that the global Tsstackfileversion selects, while Load is told the
// version to read as. The two are separate on purpose: a test can write a record in one version's
// form and read it as another's. CommonLength and String supply the pieces from which the tests
// build records by hand.
class ScrollbarRecordTest : public controls_test::ControlsTest
{
protected:
    void TearDown() override
    {
        // Tests that save without choosing a version load the result as 7000, so the global must
        // not keep an older value from an earlier test.
        Tsstackfileversion = 7000;
        ControlsTest::TearDown();
    }

    // What [p_control] writes as its record, tag first.
    Bytes Save(TsControl &p_control)
    {
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_control.save(t_out, 0, false), IO_NORMAL);
        return Written(t_out);
    }

    // Reads [p_bytes] (tag first) into [x_control] as a file of [p_version]
    // holds it, another record's tag after it; where reading stopped.
    IO_stat Load(TsControl &x_control, Bytes p_bytes, uint32_t p_version, int64_t *r_end = nullptr)
    {
        // The object's load starts after the tag, so the tag is checked here and skipped below.
        // p_bytes must therefore hold at least that one byte.
        EXPECT_EQ(p_bytes[0], 15);
        p_bytes.push_back(2);
        TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data() + 1, uint32_t(p_bytes.size() - 1));
        IO_stat t_stat = x_control.load(t_in, p_version);
        // The stream starts one byte into the record, so adding 1 turns its position into an
        // offset in the caller's bytes. A 10 byte record read exactly gives 9 + 1 = 10, which
        // shows that the tag appended after it was left unread.
        if (r_end != nullptr)
            *r_end = TsS_tell(t_in) + 1;
        TsS_close(t_in);
        return t_stat;
    }

    // The tag and common record of [p_bytes], read through the object base.
    size_t CommonLength(const Bytes &p_bytes, uint32_t p_version)
    {
        TsOpaqueScrollbar t_scratch;
        Bytes t_file(p_bytes);
        t_file.push_back(2);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
        // The qualified call runs the base class's load alone, so the stream stops where the
        // scrollbar's own fields begin. The length returned counts the tag and can be used
        // directly to cut the record.
        EXPECT_EQ(t_scratch.TsObject::load(t_in, p_version), IO_NORMAL);
        size_t t_length = size_t(TsS_tell(t_in)) + 1;
        TsS_close(t_in);
        return t_length;
    }

    // A string of the record's form, as the stack-file primitives write it.
    Bytes String(const char *p_text, uint32_t p_version)
    {
        TsSystemFileHandle *t_out = Writer();
        TsAutoStringRef t_string;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string.Out()));
        // The form of the string depends on whether the version is at least 7000. Going through
        // the primitive keeps the hand-made records in step with it.
        EXPECT_EQ(IO_write_stringref_new(t_string, p_version >= 7000, 2, t_out), IO_NORMAL);
        return Written(t_out);
    }
};

// High byte first, as the record stores it: 1000, which is 0x03E8, becomes 0x03 and then 0xE8.
void PutU16(Bytes &x_bytes, uint16_t p_value)
{
    x_bytes.push_back(uint8_t(p_value >> 8));
    x_bytes.push_back(uint8_t(p_value));
}

void Append(Bytes &x_bytes, const Bytes &p_more)
{
    x_bytes.insert(x_bytes.end(), p_more.begin(), p_more.end());
}

} // namespace

TEST_F(ScrollbarRecordTest, ValuesWithoutCustomRangeAreReadAsStored)
{
    for (uint32_t t_version : {2700u, 5500u, 7000u, 8000u})
    {
        SCOPED_TRACE(t_version);
        Tsstackfileversion = t_version;
        TsScrollbar t_source;
        // With the values flag but no custom range, the range stays 0..65535 and the stored
        // numbers are the values themselves, with no scaling.
        t_source.setflag(true, kTsScrollbarFlagValues);
        // This record is saved for its common part, which carries the flags that tell load what
        // follows. The values after it are replaced by hand.
        Bytes t_saved = Save(t_source);
        size_t t_common = CommonLength(t_saved, t_version);
        Bytes t_record(t_saved.begin(), t_saved.begin() + t_common);
        // Thumb position, thumb size, line and page steps.
        PutU16(t_record, 1000);
        PutU16(t_record, 2000);
        PutU16(t_record, 30);
        // The largest 16 bit number, which would come back as -1 if it were read as signed.
        PutU16(t_record, 65535);
        t_record.push_back(0); // no property sets: the next record's tag follows
        TsScrollbar t_read;
        int64_t t_end = 0;
        // The last byte is left off here, so the tag that Load appends comes straight after the
        // page step. That is why the expected end is size() - 1.
        ASSERT_EQ(Load(t_read, Bytes(t_record.begin(), t_record.end() - 1), t_version, &t_end), IO_NORMAL);
        EXPECT_EQ(size_t(t_end), t_record.size() - 1);
        EXPECT_EQ(t_read.getthumbpos(), 1000.0);
        EXPECT_EQ(t_read.getthumbsize(), 2000.0);
        EXPECT_EQ(t_read.getlineinc(), 30.0);
        EXPECT_EQ(t_read.getpageinc(), 65535.0);
        EXPECT_EQ(t_read.getstartvalue(), 0.0);
        EXPECT_EQ(t_read.getendvalue(), 65535.0);
    }
}

TEST_F(ScrollbarRecordTest, CustomRangeScalesTheValuesIntoTheRange)
{
    struct Case
    {
        const char *start, *end;
        uint16_t position, size, line, page, width, trailing, force;
    };
    // In the reversed case the factor is -100 / 65535 and 13107 is a fifth of 65535. The position
    // is then 100 - 20 = 80 and the size 20, while the line and page steps come out negative, at
    // about -5 and -30.
    const Case kCases[] = {
        {"0", "200", 32767, 6553, 655, 6553, 1, 2, 0},
        {"-50", "50", 65535, 0, 1, 65535, 3, 0, 2},
        {"100", "0", 13107, 13107, 3276, 19660, 0, 1, 1}, // reversed
        {"low", "100", 100, 200, 300, 400, 0, 0, 0},      // a text that is no number counts as 0
    };
    // One version on each side of 7000, where the form of the strings changes.
    for (uint32_t t_version : {5500u, 7000u})
        for (const Case &c : kCases)
        {
            SCOPED_TRACE(std::string(c.start) + ".." + c.end + " in " + std::to_string(t_version));
            Tsstackfileversion = t_version;
            TsScrollbar t_source;
            t_source.setflag(true, kTsScrollbarFlagValues | kTsScrollbarFlagCustomRange);
            Bytes t_saved = Save(t_source);
            Bytes t_record(t_saved.begin(), t_saved.begin() + CommonLength(t_saved, t_version));
            PutU16(t_record, c.position);
            PutU16(t_record, c.size);
            PutU16(t_record, c.line);
            PutU16(t_record, c.page);
            Append(t_record, String(c.start, t_version));
            Append(t_record, String(c.end, t_version));
            PutU16(t_record, c.width);
            PutU16(t_record, c.trailing);
            PutU16(t_record, c.force);
            TsScrollbar t_read;
            int64_t t_end = 0;
            ASSERT_EQ(Load(t_read, t_record, t_version, &t_end), IO_NORMAL);
            EXPECT_EQ(size_t(t_end), t_record.size());
            double t_start = 0, t_stop = 0;
            // The text "low" fails to convert, and the expected start is set to 0 whatever the
            // failed call left in t_start.
            if (!TsU_stor8(Str(c.start), t_start))
                t_start = 0;
            ASSERT_TRUE(TsU_stor8(Str(c.end), t_stop));
            // One stored step in units of the range: for 0..200 it is about 0.00305, so position
            // 32767 reads as about 99.998.
            double f = (t_stop - t_start) / 65535.0;
            EXPECT_DOUBLE_EQ(t_read.getstartvalue(), t_start);
            EXPECT_DOUBLE_EQ(t_read.getendvalue(), t_stop);
            EXPECT_DOUBLE_EQ(t_read.getthumbpos(), c.position * f + t_start);
            // The size is a magnitude whichever way the range runs.
            EXPECT_DOUBLE_EQ(t_read.getthumbsize(), c.size * std::fabs(f));
            EXPECT_DOUBLE_EQ(t_read.getlineinc(), c.line * f);
            EXPECT_DOUBLE_EQ(t_read.getpageinc(), c.page * f);
            TsAutoStringRef t_format, t_expected;
            TsExecContext t_context;
            t_read.GetNumberFormat(t_context, t_format.Out());
            // The record holds three numbers while the scrollbar reports a format text, so the
            // expected text is built from the same three numbers.
            ASSERT_TRUE(TsU_getnumberformat(c.width, c.trailing, c.force, t_expected.Out()));
            EXPECT_EQ(ts_test::Text(t_format), ts_test::Text(t_expected));
            // Written again, the record is the one read.
            EXPECT_EQ(Save(t_read), t_record);
        }
}

// The comparison is between bytes and not values, because storing a value rounds it to one of
// 65536 steps. What must hold is that a record, once read, is written again unchanged.
TEST_F(ScrollbarRecordTest, RecordsRoundTripByteForByte)
{
    TsExecContext ctxt;
    for (uint32_t t_version : {1400u, 2700u, 5500u, 7000u})
    {
        SCOPED_TRACE(t_version);
        Tsstackfileversion = t_version;
        std::vector<TsScrollbar *> t_scrollbars;
        t_scrollbars.push_back(new TsScrollbar); // values absent
        TsScrollbar *t_default = new TsScrollbar;
        t_default->SetThumbPos(ctxt, 300);
        t_scrollbars.push_back(t_default);
        TsScrollbar *t_custom = new TsScrollbar;
        t_custom->SetEndValue(ctxt, Str("1000"));
        t_custom->SetThumbSize(ctxt, 100);
        // In the range 0..1000 this is 333 * 65.535 = 21823.155, which no 16 bit number holds
        // exactly, so the rounding has to be stable.
        t_custom->SetThumbPos(ctxt, 333);
        t_custom->SetLineInc(ctxt, 7);
        t_custom->SetNumberFormat(ctxt, Str("0.0"));
        t_scrollbars.push_back(t_custom);
        TsScrollbar *t_reversed = new TsScrollbar;
        // The range is reversed before the size, position and step are set, so these are given
        // within 100..0.
        t_reversed->SetStartValue(ctxt, Str("100"));
        t_reversed->SetEndValue(ctxt, Str("0"));
        t_reversed->SetThumbSize(ctxt, 20);
        t_reversed->SetThumbPos(ctxt, 40);
        t_reversed->SetLineInc(ctxt, 5);
        t_scrollbars.push_back(t_reversed);
        TsScrollbar *t_scale = new TsScrollbar;
        t_scale->SetStyle(ctxt, kTsScrollbarStyleScale);
        t_scale->SetShowValue(ctxt, true);
        t_scale->SetThumbPos(ctxt, 65535);
        t_scrollbars.push_back(t_scale);
        for (TsScrollbar *t_scrollbar : t_scrollbars)
        {
            Bytes t_first = Save(*t_scrollbar);
            TsScrollbar t_read;
            int64_t t_end = 0;
            ASSERT_EQ(Load(t_read, t_first, t_version, &t_end), IO_NORMAL);
            EXPECT_EQ(size_t(t_end), t_first.size());
            EXPECT_EQ(Save(t_read), t_first);
            // The flags are compared on the objects too, not just through the bytes.
            EXPECT_EQ(t_read.getflags(), t_scrollbar->getflags());
            t_scrollbar->destroy();
        }
    }
}

TEST_F(ScrollbarRecordTest, ReversedRangeKeepsItsThumbSize)
{
    // The size goes into the record as a magnitude, so a reversed range
    // reads back the thumb size it had rather than a negative one.
    TsExecContext ctxt;
    TsScrollbar t_source;
    t_source.SetStartValue(ctxt, Str("100"));
    t_source.SetEndValue(ctxt, Str("0"));
    t_source.SetThumbSize(ctxt, 20);
    TsScrollbar t_read;
    ASSERT_EQ(Load(t_read, Save(t_source), 7000), IO_NORMAL);
    // One stored step of this range is 100 / 65535, about 0.0015, so the tolerance allows for a
    // little more than one step of rounding.
    EXPECT_NEAR(t_read.getthumbsize(), 20.0, 0.002);
    EXPECT_GT(t_read.getthumbsize(), 0.0);
}

TEST_F(ScrollbarRecordTest, OldFilesInsetTheRectangle)
{
    struct Case
    {
        uint32_t version;
        uint32_t flags;
        int16_t inset;
    };
    // The traversal flag accounts for 2 pixels and the shown value for 4, and they add up to 6.
    // Version 2000 is the last one inset here; 2001 keeps the rectangle even with both flags set.
    const Case kCases[] = {
        {2000, kTsObjectFlagTraversalOn, 2},
        {2000, kTsObjectFlagTraversalOn | kTsScrollbarFlagShowValue, 6},
        {2000, kTsScrollbarFlagShowValue, 4},
        {2000, 0, 0},
        {2001, kTsObjectFlagTraversalOn | kTsScrollbarFlagShowValue, 0},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.version << " flags " << c.flags);
        // The record as a file of 2001 (the same form) holds it, read as
        // a file of the case's version.
        Tsstackfileversion = 2001;
        TsScrollbar t_source;
        // Both flags are cleared first, so that those of the case are the ones in the record,
        // whatever a new scrollbar starts with.
        t_source.setflag(false, kTsObjectFlagTraversalOn | kTsScrollbarFlagShowValue);
        t_source.setflag(true, c.flags | kTsScrollbarFlagScale);
        t_source.TsObject::setrect({10, 20, 100, 30});
        TsScrollbar t_read;
        ASSERT_EQ(Load(t_read, Save(t_source), c.version), IO_NORMAL);
        TsRectangle t_rect = t_read.getrect();
        // The inset applies to all four sides, so the size shrinks by twice as much. With 6, the
        // rectangle 10, 20, 100, 30 reads as 16, 26, 88, 18.
        EXPECT_EQ(t_rect.x, 10 + c.inset);
        EXPECT_EQ(t_rect.y, 20 + c.inset);
        EXPECT_EQ(t_rect.width, 100 - 2 * c.inset);
        EXPECT_EQ(t_rect.height, 30 - 2 * c.inset);
    }
}

TEST_F(ScrollbarRecordTest, OldFilesGetTheRectangleGrownSoThatItReadsBack)
{
    // Writing as 2000 has to undo in advance what reading as 2000 does. With both flags the inset
    // is 6, so the record must hold 4, 14, 112, 42 for the load to arrive at 10, 20, 100, 30.
    Tsstackfileversion = 2000;
    TsScrollbar t_source;
    t_source.setflag(true, kTsObjectFlagTraversalOn | kTsScrollbarFlagShowValue | kTsScrollbarFlagScale);
    t_source.TsObject::setrect({10, 20, 100, 30});
    TsScrollbar t_read;
    ASSERT_EQ(Load(t_read, Save(t_source), 2000), IO_NORMAL);
    TsRectangle t_rect = t_read.getrect();
    EXPECT_EQ(t_rect.x, 10);
    EXPECT_EQ(t_rect.y, 20);
    EXPECT_EQ(t_rect.width, 100);
    EXPECT_EQ(t_rect.height, 30);
    // The growth is for the record alone: saving must leave the rectangle of the live object as it
    // was.
    EXPECT_EQ(t_source.getrect().width, 100);
}

TEST_F(ScrollbarRecordTest, RecordsCutShortFail)
{
    TsExecContext ctxt;
    TsScrollbar t_source;
    // The custom end value and the number format make the record carry the range texts and the
    // format numbers, so the cuts fall in those fields as well as in the four values.
    t_source.SetEndValue(ctxt, Str("500"));
    t_source.SetNumberFormat(ctxt, Str("0.00"));
    t_source.SetThumbPos(ctxt, 12);
    Bytes t_whole = Save(t_source);
    size_t t_common = CommonLength(t_whole, 7000);
    // The first cut leaves none of the scrollbar's own fields, the last one lacks a single byte.
    // Cuts inside the common part are not tried here.
    for (size_t t_cut = t_common; t_cut < t_whole.size(); t_cut++)
    {
        SCOPED_TRACE(t_cut);
        Bytes t_part(t_whole.begin(), t_whole.begin() + t_cut);
        // The tag is removed because load starts after it. Load of the fixture is not used, since
        // the tag it appends would stand in for a missing byte.
        t_part.erase(t_part.begin());
        TsSystemFileHandle *t_in = TsS_fakeopen(t_part.data(), uint32_t(t_part.size()));
        TsScrollbar t_read;
        EXPECT_NE(t_read.load(t_in, 7000), IO_NORMAL);
        // A failed read must not move the position past the end of the data.
        EXPECT_LE(TsS_tell(t_in), int64_t(t_part.size()));
        TsS_close(t_in);
    }
}

TEST_F(ScrollbarRecordTest, CopiesKeepTheValuesAndNotTheLinks)
{
    TsExecContext ctxt;
    TsScrollbar t_source;
    t_source.SetEndValue(ctxt, Str("50"));
    t_source.SetThumbSize(ctxt, 5);
    t_source.SetThumbPos(ctxt, 12);
    // Marks the source as embedded, a state that the copy must not take over.
    t_source.setembedded();
    TsControl *t_copy = t_source.clone(false, 0, false);
    ASSERT_NE(t_copy, nullptr);
    TsScrollbar *t_scrollbar = static_cast<TsScrollbar *>(t_copy);
    // Exact equality holds only if the copy takes the values as they are. Through the record, 12
    // of 50 would be 15728.4 steps and come back as about 11.9997.
    EXPECT_EQ(t_scrollbar->getthumbpos(), 12.0);
    EXPECT_EQ(t_scrollbar->getthumbsize(), 5.0);
    EXPECT_EQ(t_scrollbar->getendvalue(), 50.0);
    EXPECT_FALSE(t_scrollbar->isembedded());
    // The records match although one object is embedded and the other is not, so that state must
    // not show in the bytes.
    EXPECT_EQ(Save(*t_scrollbar), Save(t_source));
    // The clone belongs to the test, unlike the source, which lives on the stack.
    t_copy->destroy();
}
