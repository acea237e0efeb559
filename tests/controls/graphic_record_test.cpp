// The graphic's stack-file record: the defaults of a new graphic, records
// made by hand read field by field and written back byte for byte, the
// version rules (anti-aliasing, arrow sizes, the old dash block, label
// forms), the extended block's miter limit, gradients and margins, and
// records that lie about their counts or end early.

#include "controls/graphic.h"

#include "graphic_support.h"
#include "objects/control_kinds.h"
#include "objects/object_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace controls_test;

namespace
{

class GraphicRecordTest : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_version = Tsstackfileversion;
    }
    void TearDown() override
    {
        Tsstackfileversion = m_version;
        GraphicTest::TearDown();
    }
    uint32_t m_version = 7000;
};

// The length of the tag and common record of [p_bytes]: read through the
// object base alone.
size_t CommonLength(const Bytes &p_bytes, uint32_t p_version)
{
    TsOpaqueGraphic t_scratch;
    Bytes t_file(p_bytes);
    t_file.push_back(2);
    TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
    EXPECT_EQ(t_scratch.TsObject::load(t_in, p_version), IO_NORMAL);
    size_t t_length = size_t(TsS_tell(t_in)) + 1;
    TsS_close(t_in);
    return t_length;
}

// The tag and common record of a graphic with [p_flags] set (style bits
// cleared first) and [p_label]; and what its record writes after its own
// fields.
struct Frame
{
    Bytes common;
    Bytes propsets;
};

Frame MakeFrame(uint32_t p_flags, const char *p_label = nullptr)
{
    TsGraphic t_graphic;
    t_graphic.setrect({1, 2, 30, 40});
    t_graphic.setflag(false, kTsGraphicFlagStyleMask);
    t_graphic.setflag(true, p_flags);
    if (p_label != nullptr)
    {
        TsExecContext t_ctxt;
        TsStringRef t_label = String(p_label);
        t_graphic.SetLabel(t_ctxt, t_label);
        TsValueRelease(t_label);
    }
    Bytes t_bytes = Save(t_graphic);
    Frame t_frame;
    size_t t_common = CommonLength(t_bytes, Tsstackfileversion);
    t_frame.common.assign(t_bytes.begin(), t_bytes.begin() + t_common);
    // Property sets: the empty set list the object base writes.
    TsGraphic t_plain;
    t_plain.setflag(false, kTsGraphicFlagStyleMask);
    Bytes t_plain_bytes = Save(t_plain);
    size_t t_plain_common = CommonLength(t_plain_bytes, Tsstackfileversion);
    t_frame.propsets.assign(t_plain_bytes.begin() + t_plain_common + 4, t_plain_bytes.end());
    return t_frame;
}

TEST_F(GraphicRecordTest, ANewGraphicHasTheDefaults)
{
    TsGraphic g;
    uint32_t f = g.getflags();
    EXPECT_EQ(g.getstyle(), kTsGraphicStyleRectangle);
    EXPECT_EQ(f & kTsObjectFlagOpaque, 0u);
    EXPECT_EQ(f & kTsObjectFlagShowBorder, 0u);
    EXPECT_NE(f & kTsObjectFlagVisible, 0u);
    EXPECT_NE(f & kTsGraphicFlagLabelCentered, 0u);
    EXPECT_NE(f & kTsGraphicFlagAntiAliased, 0u);
    EXPECT_EQ(f & kTsGraphicFlagFillRuleMask, kTsGraphicFlagFillRuleNone);
    EXPECT_EQ(g.getcapstyle(), kTsGraphicCapStyleRound);
    EXPECT_EQ(g.getjoinstyle(), kTsGraphicJoinStyleRound);
    EXPECT_EQ(g.getfillrule(), kTsGraphicFillRuleNone);
    EXPECT_EQ(g.getlinesize(), 1);
    EXPECT_EQ(g.getarcangle(), 360);
    EXPECT_EQ(g.getroundradius(), 15);
    EXPECT_EQ(g.getarrowsize(), 3);
    EXPECT_EQ(g.getpolysides(), 4);
    EXPECT_EQ(g.getmiterlimit(), 10.0f);
    EXPECT_EQ(g.gettype(), kTsObjectTypeGraphic);
    EXPECT_STREQ(g.gettypestring(), "graphic");
}

TEST_F(GraphicRecordTest, CapJoinAndFillRuleCodes)
{
    TsGraphic g;
    g.setcapstyle(kTsGraphicCapStyleSquare);
    EXPECT_EQ(g.getflags() & (kTsGraphicFlagRoundCap | kTsGraphicFlagSquareCap), kTsGraphicFlagSquareCap);
    g.setcapstyle(9);
    EXPECT_EQ(g.getcapstyle(), kTsGraphicCapStyleSquare);
    g.setcapstyle(kTsGraphicCapStyleButt);
    EXPECT_EQ(g.getflags() & (kTsGraphicFlagRoundCap | kTsGraphicFlagSquareCap), 0u);
    EXPECT_EQ(g.getcapstyle(), kTsGraphicCapStyleButt);
    g.setjoinstyle(kTsGraphicJoinStyleBevel);
    EXPECT_EQ(g.getflags() & kTsGraphicFlagJoinMask, 0x18000u);
    g.setjoinstyle(kTsGraphicJoinStyleMiter);
    EXPECT_EQ(g.getflags() & kTsGraphicFlagJoinMask, 0x10000u);
    g.setjoinstyle(3);
    EXPECT_EQ(g.getjoinstyle(), kTsGraphicJoinStyleMiter);
    g.setfillrule(kTsGraphicFillRuleEvenOdd);
    EXPECT_EQ(g.getflags() & kTsGraphicFlagFillRuleMask, 0x30000000u);
    g.setfillrule(kTsGraphicFillRuleNonZero);
    EXPECT_EQ(g.getfillrule(), kTsGraphicFillRuleNonZero);
    g.setflag(false, kTsGraphicFlagFillRuleMask);
    EXPECT_EQ(g.getfillrule(), kTsGraphicFillRuleNone);
}

TEST_F(GraphicRecordTest, ARectangleWritesOnlyAngleAndLineSize)
{
    for (uint32_t t_style : {kTsGraphicStyleRectangle, kTsGraphicStyleText})
    {
        Frame t_frame = MakeFrame(t_style);
        TsGraphic g;
        g.setrect({1, 2, 30, 40});
        g.setflag(false, kTsGraphicFlagStyleMask);
        g.setflag(true, t_style);
        Bytes t_expected = t_frame.common;
        PutU16(t_expected, 0); // angle
        PutU16(t_expected, 1); // line size
        t_expected.insert(t_expected.end(), t_frame.propsets.begin(), t_frame.propsets.end());
        EXPECT_EQ(Save(g), t_expected) << t_style;
    }
}

TEST_F(GraphicRecordTest, AHandMadePolygonReadsFieldByFieldAndWritesBack)
{
    Frame t_frame = MakeFrame(kTsGraphicStylePolygon | kTsGraphicFlagDashes | kTsGraphicFlagMarkerDrawn, "Hi");
    Bytes t_record = t_frame.common;
    PutU16(t_record, 7);      // angle
    PutU16(t_record, 3);      // line size
    PutU16(t_record, 2);      // marker line size
    PutU16(t_record, 1);      // marker count
    PutU16(t_record, 0xFFFF); // marker (-1, -2)
    PutU16(t_record, 0xFFFE);
    PutU16(t_record, 5);      // arrow size
    PutU16(t_record, 3);      // point count
    PutU16(t_record, 10), PutU16(t_record, 11);     // (10, 11)
    PutU16(t_record, 0x8000), PutU16(t_record, 0);  // separator
    PutU16(t_record, 20), PutU16(t_record, 0xFFE2); // (20, -30)
    PutU16(t_record, 2);      // dash count
    t_record.push_back(4), t_record.push_back(0);
    PutU16(t_record, 2);      // label: UTF-8 with its compact length
    t_record.push_back('H'), t_record.push_back('i');
    t_record.insert(t_record.end(), t_frame.propsets.begin(), t_frame.propsets.end());

    TsGraphic g;
    int64_t t_end = 0;
    ASSERT_EQ(Load(g, t_record, 7000, &t_end), IO_NORMAL);
    EXPECT_EQ(size_t(t_end), t_record.size());
    EXPECT_EQ(g.getstyle(), kTsGraphicStylePolygon);
    EXPECT_EQ(g.getlinesize(), 3);
    EXPECT_EQ(g.getarrowsize(), 5);
    ASSERT_EQ(g.getnummarkerpoints(), 1);
    EXPECT_EQ(g.getmarkerpoints()[0].x, -1);
    EXPECT_EQ(g.getmarkerpoints()[0].y, -2);
    ASSERT_EQ(g.getnumpoints(), 3);
    EXPECT_EQ(g.getpoints()[0].x, 10);
    EXPECT_EQ(g.getpoints()[1].x, -32768);
    EXPECT_EQ(g.getpoints()[2].y, -30);
    ASSERT_EQ(g.getdashcount(), 2);
    EXPECT_EQ(g.getdashes()[0], 4);
    EXPECT_EQ(ts_test::Text(g.getlabel()), "Hi");
    EXPECT_EQ(Save(g), t_record);

    // Cut anywhere in its own fields, the record fails.
    for (size_t t_cut = t_frame.common.size(); t_cut + t_frame.propsets.size() < t_record.size(); t_cut++)
    {
        TsGraphic t_short;
        Bytes t_bytes(t_record.begin(), t_record.begin() + t_cut);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data() + 1, uint32_t(t_bytes.size() - 1));
        EXPECT_NE(t_short.load(t_in, 7000), IO_NORMAL) << t_cut;
        TsS_close(t_in);
    }
}

TEST_F(GraphicRecordTest, OtherStylesKeepTheirOwnFields)
{
    struct Case
    {
        uint32_t style;
        std::vector<uint16_t> fields; // after angle and line size
    } const kCases[] = {
        {kTsGraphicStyleRoundRect, {22}},
        {kTsGraphicStyleOval, {45, 90}},
        {kTsGraphicStyleRegular, {7}},
        {kTsGraphicStyleCurve, {3, 2, 1, 2, 3, 4}},
        {kTsGraphicStyleLine, {9, 1, 0xFFFF, 0x8000}},
    };
    for (const Case &c : kCases)
    {
        Frame t_frame = MakeFrame(c.style);
        Bytes t_record = t_frame.common;
        PutU16(t_record, 30);
        PutU16(t_record, 2);
        for (uint16_t v : c.fields)
            PutU16(t_record, v);
        t_record.insert(t_record.end(), t_frame.propsets.begin(), t_frame.propsets.end());
        TsGraphic g;
        ASSERT_EQ(Load(g, t_record, 7000), IO_NORMAL) << c.style;
        EXPECT_EQ(Save(g), t_record) << c.style;
        if (c.style == kTsGraphicStyleRoundRect)
            EXPECT_EQ(g.getroundradius(), 22);
        if (c.style == kTsGraphicStyleOval)
        {
            EXPECT_EQ(g.getstartangle(), 45);
            EXPECT_EQ(g.getarcangle(), 90);
        }
        if (c.style == kTsGraphicStyleRegular)
            EXPECT_EQ(g.getpolysides(), 7);
        if (c.style == kTsGraphicStyleLine)
        {
            EXPECT_EQ(g.getpoints()[0].x, -1);
            EXPECT_EQ(g.getpoints()[0].y, -32768);
        }
    }
}

TEST_F(GraphicRecordTest, OldVersionsResetArrowsAndCarryADashBlock)
{
    // The common record is written in the form of the version read.
    auto t_make = [&](uint32_t p_version, bool p_dash_block) {
        Tsstackfileversion = p_version;
        Frame t_frame = MakeFrame(kTsGraphicStyleLine);
        Bytes t_record = t_frame.common;
        PutU16(t_record, 0), PutU16(t_record, 1);
        PutU16(t_record, 9); // arrow size
        PutU16(t_record, 1), PutU16(t_record, 5), PutU16(t_record, 6);
        if (p_dash_block)
        {
            PutU16(t_record, 3);
            t_record.push_back(0), t_record.push_back(0), t_record.push_back(0);
        }
        t_record.insert(t_record.end(), t_frame.propsets.begin(), t_frame.propsets.end());
        return t_record;
    };
    {
        TsGraphic g;
        ASSERT_EQ(Load(g, t_make(1400, false), 1400), IO_NORMAL);
        EXPECT_EQ(g.getarrowsize(), 3);
    }
    {
        TsGraphic g;
        ASSERT_EQ(Load(g, t_make(1401, false), 1401), IO_NORMAL);
        EXPECT_EQ(g.getarrowsize(), 9);
    }
    {
        // Before 1400 the dash block follows the points whatever the flags;
        // all zero bytes are no dashes, though the bit stays set.
        TsGraphic g;
        int64_t t_end = 0;
        Bytes t_record = t_make(1399, true);
        ASSERT_EQ(Load(g, t_record, 1399, &t_end), IO_NORMAL);
        EXPECT_EQ(size_t(t_end), t_record.size());
        EXPECT_EQ(g.getdashcount(), 0);
        EXPECT_NE(g.getflags() & kTsGraphicFlagDashes, 0u);
    }
}

TEST_F(GraphicRecordTest, AntiAliasingIsKeptFrom2700)
{
    TsGraphic g;
    for (uint32_t t_version : {2699u, 2700u})
    {
        Tsstackfileversion = t_version;
        Bytes t_bytes = Save(g);
        // The object in memory keeps the bit either way.
        EXPECT_NE(g.getflags() & kTsGraphicFlagAntiAliased, 0u);
        // The flags word as written, read by the object base alone.
        TsOpaqueGraphic t_scratch;
        Bytes t_file(t_bytes);
        t_file.push_back(2);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_file.data() + 1, uint32_t(t_file.size() - 1));
        ASSERT_EQ(t_scratch.TsObject::load(t_in, t_version), IO_NORMAL);
        TsS_close(t_in);
        EXPECT_EQ((t_scratch.getflags() & kTsGraphicFlagAntiAliased) != 0, t_version == 2700u) << t_version;
        // And a file of 2699 or lower never has it, whatever it holds.
        t_scratch.setflag(true, kTsGraphicFlagAntiAliased);
        TsGraphic t_back;
        ASSERT_EQ(Load(t_back, t_bytes, t_version), IO_NORMAL);
        EXPECT_EQ((t_back.getflags() & kTsGraphicFlagAntiAliased) != 0, t_version == 2700u) << t_version;
    }
}

TEST_F(GraphicRecordTest, LabelsBeyondNativeTextByVersion)
{
    TsGraphic g;
    TsStringRef t_label = nullptr;
    const unichar_t t_chars[] = {'A', 0x263A};
    ASSERT_TRUE(TsStringCreateWithChars(t_chars, 2, t_label));
    TsExecContext t_ctxt;
    g.SetLabel(t_ctxt, t_label);
    for (uint32_t t_version : {5500u, 7000u})
    {
        Tsstackfileversion = t_version;
        Bytes t_bytes = Save(g);
        EXPECT_NE(g.getfontflags() & kTsFontFlagUnicode, 0);
        EXPECT_NE(g.getflags() & kTsGraphicFlagHasLabel, 0u);
        // UTF-16 before 7000, UTF-8 from it.
        const Bytes t_utf16 = {0x00, 'A', 0x26, 0x3A}, t_utf8 = {'A', 0xE2, 0x98, 0xBA};
        const Bytes &t_form = t_version < 7000 ? t_utf16 : t_utf8;
        EXPECT_NE(std::search(t_bytes.begin(), t_bytes.end(), t_form.begin(), t_form.end()), t_bytes.end()) << t_version;
        // A legacy UTF-16 label reads back as such when the font table
        // marks the object's font as a unicode one; from 7000 always.
        if (t_version < 7000)
            continue;
        TsGraphic t_back;
        ASSERT_EQ(Load(t_back, t_bytes, t_version), IO_NORMAL);
        EXPECT_TRUE(TsStringIsEqualTo(t_back.getlabel(), t_label, kTsUnicodeCompareOptionExact)) << t_version;
        EXPECT_EQ(Save(t_back), t_bytes);
    }
    TsValueRelease(t_label);
}

TEST_F(GraphicRecordTest, PointsInAGroupAreWrittenWithItsOffset)
{
    TsGraphic g;
    g.setflag(false, kTsGraphicFlagStyleMask);
    g.setflag(true, kTsGraphicStylePolygon);
    const TsPoint t_points[3] = {{1, 2}, {-32768, 0}, {3, 4}};
    ASSERT_TRUE(g.setpointlist(t_points, 3));
    Tsgroupedobjectoffset = {10, 100};
    Bytes t_bytes = Save(g);
    Tsgroupedobjectoffset = {0, 0};
    TsGraphic t_back;
    ASSERT_EQ(Load(t_back, t_bytes, 7000), IO_NORMAL);
    ASSERT_EQ(t_back.getnumpoints(), 3);
    EXPECT_EQ(t_back.getpoints()[0].x, 11);
    EXPECT_EQ(t_back.getpoints()[0].y, 102);
    EXPECT_EQ(t_back.getpoints()[1].x, -32768);
    EXPECT_EQ(t_back.getpoints()[1].y, 0);
    EXPECT_EQ(t_back.getpoints()[2].x, 13);
}

TEST_F(GraphicRecordTest, APointCountBeyondTheFileFails)
{
    Frame t_frame = MakeFrame(kTsGraphicStyleCurve);
    Bytes t_record = t_frame.common;
    PutU16(t_record, 0), PutU16(t_record, 1), PutU16(t_record, 3);
    PutU16(t_record, 60000); // points the file does not hold
    PutU16(t_record, 1), PutU16(t_record, 1);
    TsGraphic g;
    EXPECT_EQ(Load(g, t_record, 7000), IO_ERROR);
}

TEST_F(GraphicRecordTest, TheExtendedBlockCarriesMiterGradientsAndMargins)
{
    TsGraphic g;
    g.setrect({0, 0, 40, 20});
    TsExecContext t_ctxt;
    // With the defaults the graphic part is an empty tag.
    Bytes t_plain = Save(g);
    {
        TsGraphic t_back;
        ASSERT_EQ(Load(t_back, t_plain, 7000), IO_NORMAL);
        EXPECT_EQ(Save(t_back), t_plain);
    }
    g.SetMiterLimit(t_ctxt, 3.5);
    g.SetLeftMargin(t_ctxt, 9);
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "radial", "type"));
    ASSERT_TRUE(SetText(g, kTsPropertyStrokeGradient, "0,1,2,3\n1,4,5,6,7", "ramp"));
    Bytes t_bytes = Save(g);
    EXPECT_GT(t_bytes.size(), t_plain.size() + 4 + 27 + 33 + 8 - 1);
    TsGraphic t_back;
    ASSERT_EQ(Load(t_back, t_bytes, 7000), IO_NORMAL);
    EXPECT_EQ(t_back.getmiterlimit(), 3.5f);
    EXPECT_EQ(GetText(t_back, kTsPropertyLeftMargin), "9");
    EXPECT_EQ(GetText(t_back, kTsPropertyTopMargin), "4");
    EXPECT_EQ(GetText(t_back, kTsPropertyFillGradient, "type"), "radial");
    EXPECT_EQ(GetText(t_back, kTsPropertyStrokeGradient, "ramp"), "0.00000,1,2,3\n1.00000,4,5,6,7");
    EXPECT_EQ(Save(t_back), t_bytes);
}

// The graphic part of an extended block read by itself: [p_part] then an
// empty object part.
IO_stat ReadPart(TsGraphic &x_graphic, const Bytes &p_part, uint32_t p_remaining)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_part.data(), uint32_t(p_part.size()));
    IO_stat t_stat;
    {
        TsObjectInputStream t_stream(t_in, uint32_t(p_part.size()), true);
        t_stat = x_graphic.extendedload(t_stream, 7000, p_remaining);
    }
    TsS_close(t_in);
    return t_stat;
}

TEST_F(GraphicRecordTest, ALongerTagIsSkippedToItsEnd)
{
    // Flags 1 (miter limit), length 8: 4 bytes more than the float.
    Bytes t_part = {0x00, 0x00, 0x08, 0x01, 0x40, 0x40, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    // Without an object part after it the read stops at the block's end.
    TsGraphic g;
    IO_stat t_stat = ReadPart(g, t_part, uint32_t(t_part.size()));
    EXPECT_EQ(g.getmiterlimit(), 3.0f);
    (void)t_stat;
    // A tag claiming more than the block holds fails.
    Bytes t_lying = {0x00, 0x00, 0x40, 0x01, 0x40, 0x40, 0x00, 0x00};
    TsGraphic t_liar;
    EXPECT_NE(ReadPart(t_liar, t_lying, uint32_t(t_lying.size())), IO_NORMAL);
}


// A record may carry a stroke far wider than any rectangle: a line size
// whose square cap passes the 16-bit range, a huge miter limit, the largest
// arrow. The allowance stops at the largest rectangle rather than wrapping
// round (or, computed narrow, being undefined).
TEST_F(GraphicRecordTest, HugeStrokesFromARecordStopAtTheLargestRectangle)
{
    struct Case
    {
        const char *what;
        uint16_t line_size;
        float miter_limit; // written into the record's extended block; 0: none
        bool square_cap;
        bool arrow;
    };
    const Case t_cases[] = {
        {"line size 46341, square cap", 46341, 0.0f, true, false},
        {"line size 65535, square cap", 65535, 0.0f, true, false},
        {"miter limit 1e30", 2, 1e30f, false, false},
        {"miter limit infinite", 2, INFINITY, false, false},
        {"miter limit 40000, square cap", 3, 40000.0f, true, false},
        {"line size and arrow 65535", 65535, 0.0f, false, true},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        TsGraphic t_source;
        t_source.setflag(false, kTsGraphicFlagStyleMask);
        t_source.setflag(true, c.arrow ? kTsGraphicStyleLine : kTsGraphicStylePolygon);
        const TsPoint t_points[] = {{0, 0}, {10, 10}, {0, 10}};
        ASSERT_TRUE(t_source.setpointlist(t_points, c.arrow ? 2 : 3));
        if (c.square_cap)
            t_source.setcapstyle(kTsGraphicCapStyleSquare);
        if (c.arrow)
        {
            TsExecContext t_ctxt;
            t_source.SetArrowSize(t_ctxt, 65535);
            t_source.setflag(true, kTsGraphicFlagStartArrow);
        }
        TsExecContext t_ctxt;
        t_source.setjoinstyle(kTsGraphicJoinStyleMiter);
        if (c.miter_limit != 0.0f)
            t_source.SetMiterLimit(t_ctxt, 3.5); // a marker to find in the record
        Bytes t_record = Save(t_source);
        // The line size follows the angle after the common record (which
        // holds the extended block with the miter limit).
        size_t t_common = CommonLength(t_record, Tsstackfileversion);
        t_record[t_common + 2] = uint8_t(c.line_size >> 8);
        t_record[t_common + 3] = uint8_t(c.line_size);
        if (c.miter_limit != 0.0f)
        {
            const uint8_t t_marker[] = {0x40, 0x60, 0x00, 0x00}; // 3.5, big-endian
            auto t_at = std::search(t_record.begin(), t_record.end(), t_marker, t_marker + 4);
            ASSERT_NE(t_at, t_record.end());
            uint32_t t_bits;
            memcpy(&t_bits, &c.miter_limit, 4);
            for (int i = 0; i < 4; i++)
                t_at[i] = uint8_t(t_bits >> (24 - 8 * i));
        }

        TsGraphic g;
        ASSERT_EQ(Load(g, t_record, Tsstackfileversion), IO_NORMAL);
        ASSERT_EQ(g.getlinesize(), c.line_size);
        g.compute_minrect();
        // Every case asks for an allowance of at least 32767 on each side.
        TsRectangle r = g.getrect();
        EXPECT_EQ(r.x, INT16_MIN);
        EXPECT_EQ(r.y, INT16_MIN);
        EXPECT_EQ(r.width, UINT16_MAX);
        EXPECT_EQ(r.height, UINT16_MAX);
        // And the rectangle given back leaves the points where they were.
        g.setrect(r);
        EXPECT_EQ(g.getpoints()[1].x, 10);
    }
}

} // namespace
