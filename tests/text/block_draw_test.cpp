// Block and segment drawing, checked call by call against the geometry the
// drawing rules give: text ranges and directions, underline and strikeout
// lines, the clips of the passes before, inside and after a selection,
// box rectangles and their edges, link colours and rectangles, and the
// dashed underline of flagged text. Widths come from hb-shape.

#include "block_support.h"

#include "rendering/graphics_context.h"
#include "script/exec_context.h"
#include "startup/interface_globals.h"
#include "text/line.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace block_test;

namespace
{

// Draws as the graphics context does and logs every call that matters.
class RecordingContext : public TsGraphicsContext
{
public:
    RecordingContext() : TsGraphicsContext(300, 60, false) {}

    void drawtext_substring(float p_x, int16_t p_y, TsStringRef p_string, TsRange p_range, TsFont *p_font,
                            bool p_image, TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction) override
    {
        Log() << "text " << p_x << " " << p_y << " [" << p_range.offset << "," << p_range.length << ") opaque "
              << p_image << " break " << p_breaking << " dir " << p_direction;
        TsGraphicsContext::drawtext_substring(p_x, p_y, p_string, p_range, p_font, p_image, p_breaking, p_direction);
    }
    void drawline(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        Log() << "line " << x1 << "," << y1 << " " << x2 << "," << y2;
        TsGraphicsContext::drawline(x1, y1, x2, y2);
    }
    void drawrect(const TsRectangle &r, bool p_inside) override
    {
        Log() << "rect " << Rect(r) << (p_inside ? " inside" : " outside");
        TsGraphicsContext::drawrect(r, p_inside);
    }
    void cliprect(const TsRectangle &r) override
    {
        Log() << "clip " << Rect(r);
        TsGraphicsContext::cliprect(r);
    }
    void setclip(const TsRectangle &r) override
    {
        Log() << "setclip " << Rect(r);
        TsGraphicsContext::setclip(r);
    }
    void setforeground(const TsColor &c) override
    {
        Log() << "fore " << c.red << "," << c.green << "," << c.blue;
        TsGraphicsContext::setforeground(c);
    }
    void setbackground(const TsColor &c) override
    {
        Log() << "back " << c.red << "," << c.green << "," << c.blue;
        TsGraphicsContext::setbackground(c);
    }
    void setlineatts(uint16_t w, uint16_t s, uint16_t c, uint16_t j) override
    {
        Log() << "lineatts " << w << " " << s << " " << c << " " << j;
        TsGraphicsContext::setlineatts(w, s, c, j);
    }
    void setdashes(uint16_t p_offset, const uint8_t *p_dashes, uint16_t p_count) override
    {
        Log() << "dashes " << p_offset << ":" << int(p_dashes[0]) << "," << int(p_dashes[1]) << " of " << p_count;
        TsGraphicsContext::setdashes(p_offset, p_dashes, p_count);
    }
    void setquality(uint8_t q) override
    {
        Log() << "quality " << int(q);
        TsGraphicsContext::setquality(q);
    }
    void drawlink(TsStringRef p_link, const TsRectangle &r) override
    {
        char *t_link = nullptr;
        EXPECT_TRUE(TsStringConvertToCString(p_link, t_link));
        Log() << "link " << t_link << " " << Rect(r);
        TsMemoryDeallocate(t_link);
    }
    void save() override
    {
        Log() << "save";
        TsGraphicsContext::save();
    }
    void restore() override
    {
        Log() << "restore";
        TsGraphicsContext::restore();
    }

    std::vector<std::string> calls;

private:
    static std::string Rect(const TsRectangle &r)
    {
        std::ostringstream s;
        s << r.x << "," << r.y << " " << r.width << "x" << r.height;
        return s.str();
    }
    struct Entry
    {
        std::vector<std::string> &calls;
        std::ostringstream s;
        ~Entry() { calls.push_back(s.str()); }
        template <typename T>
        Entry &operator<<(const T &v)
        {
            s << v;
            return *this;
        }
    };
    Entry Log() { return Entry{calls, {}}; }
};

std::string F(double v)
{
    std::ostringstream s;
    s << float(v);
    return s.str();
}

class BlockDrawTest : public FontedTest
{
protected:
    void SetUp() override
    {
        FontedTest::SetUp();
        if (IsSkipped())
            return;
        if (!HaveShaper())
            GTEST_SKIP() << "hb-shape is not installed";
        m_saved_links = Tslinkatts;
    }
    void TearDown() override { Tslinkatts = m_saved_links; }

    // The integer width a line takes: the block's measure of the range,
    // which must be HarfBuzz's advance of [p_utf8] (integer truncation of a
    // width a few hundredths from a whole number is not a rule to test).
    int32_t Width(TestParagraph &p, int32_t p_index, int32_t p_length, const char *p_utf8)
    {
        float t_width = p.block(0)->getsubwidth(nullptr, 0, p_index, p_length);
        EXPECT_NEAR(t_width, Shaped(p_utf8), 0.05);
        return int32_t(t_width);
    }

    Linkatts m_saved_links = {};
};

} // namespace

TEST_F(BlockDrawTest, UnderlineAndStrikeoutSpanTheTextAtTheirOffsets)
{
    TestParagraph p(u"hello");
    RecordingContext c;
    int32_t t_ascent = TsFontGetAscent(p.font);
    int32_t w = Width(p, 0, 5, "hello");
    p.block(0)->draw(&c, 10.5f, 0, 200, 25, 0, 0, nullptr, kTsBlockStyleUnderline | kTsBlockStyleStrikeout, 0);
    std::vector<std::string> t_expected = {
        "text 10.5 25 [0,5) opaque 0 break 1 dir 0",
        "line 10,26 " + std::to_string(10 + w) + ",26",
        "line 10," + std::to_string(25 - t_ascent / 2) + " " + std::to_string(10 + w) + "," +
            std::to_string(25 - t_ascent / 2),
    };
    EXPECT_EQ(c.calls, t_expected);
}

TEST_F(BlockDrawTest, AFinalTabIsNotDrawnAndAFinalLineBreakIsDropped)
{
    TestParagraph p(u"ab\t");
    RecordingContext c;
    p.block(0)->draw(&c, 0, 0, 200, 20, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"text 0 20 [0,2) opaque 0 break 1 dir 0"}));
    TestParagraph q(u"ab\v");
    RecordingContext d;
    q.block(0)->SetDirectionLevel(1);
    q.block(0)->draw(&d, 0, 0, 200, 20, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"text 0 20 [0,2) opaque 0 break 1 dir 1"}));
}

TEST_F(BlockDrawTest, ASelectionInsideTheBlockDrawsThreeClippedPasses)
{
    TestParagraph p(u"hello");
    RecordingContext c;
    TsRectangle t_clip = c.getclip();
    int32_t w = int32_t(Shaped("h"));
    double w2 = Shaped("hel");
    double bw = Shaped("hello");
    int32_t x = 20;
    p.block(0)->draw(&c, float(x), 0, 200, 30, 1, 3, nullptr, 0, 0);
    std::string H = std::to_string(t_clip.height), Y = std::to_string(t_clip.y);
    std::string t_text = "text 20 30 [0,5) opaque 0 break 1 dir 0";
    int32_t t_sel_x = x + w;
    int32_t t_sel_w = int32_t(x + w2) - t_sel_x;
    std::vector<std::string> t_expected = {
        "save",
        "clip 20," + Y + " " + std::to_string(w) + "x" + H,
        t_text,
        "restore",
        "save",
        "clip " + std::to_string(int32_t(x + w2)) + "," + Y + " " + std::to_string(int32_t(bw - w2)) + "x" + H,
        t_text,
        "restore",
        "save",
        "clip " + std::to_string(t_sel_x) + "," + Y + " " + std::to_string(t_sel_w) + "x" + H,
        t_text,
        "restore",
    };
    EXPECT_EQ(c.calls, t_expected);

    // A selection that ends at the block's start touches nothing.
    RecordingContext d;
    TestParagraph q(u"abc", {1});
    q.block(1)->draw(&d, 0, 0, 200, 30, 0, 1, nullptr, 0, 0);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"text 0 30 [1,2) opaque 0 break 1 dir 0"}));
}

TEST_F(BlockDrawTest, BoxesAndLinks)
{
    TestParagraph p(u"hello");
    TsBlock *t_block = p.block(0);
    int32_t a = TsFontGetAscent(p.font), d = TsFontGetDescent(p.font);
    float bw = t_block->getwidth(nullptr);
    RecordingContext c;
    TsRectangle t_clip = c.getclip();
    // A box that ends here but began before: the clip ends at the block's
    // right and keeps its left.
    t_block->draw(&c, 30, 0, 200, 30, 0, 0, nullptr, kTsBlockStyleBox, kTsBlockEdgeLeft);
    std::string t_box = "rect 29," + std::to_string(30 - a) + " " + std::to_string(int32_t(bw + 2)) + "x" +
                        std::to_string(a + d) + " inside";
    std::vector<std::string> t_expected = {
        "text 30 30 [0,5) opaque 0 break 1 dir 0",
        "save",
        "setclip " + std::to_string(t_clip.x) + "," + std::to_string(t_clip.y) + " " +
            std::to_string(int32_t(30 + bw) - t_clip.x) + "x" + std::to_string(t_clip.height),
        "lineatts 1 0 1 1",
        t_box,
        "lineatts 0 0 1 2",
        "restore",
    };
    EXPECT_EQ(c.calls, t_expected);

    // A link: the link colour, underlined when links are, and its rectangle.
    TsExecContext t_ctxt;
    TsStringRef t_link = Str("http://x");
    t_block->SetLinktext(t_ctxt, t_link);
    TsValueRelease(t_link);
    Tslinkatts.color.red = 0x1111;
    Tslinkatts.color.green = 0x2222;
    Tslinkatts.color.blue = 0x3333;
    Tslinkatts.hilitecolor.red = 0xAAAA;
    Tslinkatts.underline = true;
    RecordingContext e;
    t_block->draw(&e, 30, 0, 200, 30, 0, 0, nullptr, kTsBlockStyleLink, 0);
    int32_t w = Width(p, 0, 5, "hello");
    std::vector<std::string> t_link_calls = {
        "fore 4369,8738,13107",
        "text 30 30 [0,5) opaque 0 break 1 dir 0",
        "line 30,31 " + std::to_string(30 + w) + ",31",
        "link http://x 29," + std::to_string(30 - a) + " " + std::to_string(int32_t(bw + 3)) + "x" +
            std::to_string(a + d),
    };
    EXPECT_EQ(e.calls, t_link_calls);
    // While the mouse is down on it, the hilite colour; a shift moves it down.
    t_block->sethilite(true);
    t_block->setshift(3);
    RecordingContext f;
    t_block->draw(&f, 30, 0, 200, 30, 0, 0, nullptr, kTsBlockStyleLink, 0);
    ASSERT_GE(f.calls.size(), 2u);
    EXPECT_EQ(f.calls[0], "fore 43690,0,0");
    EXPECT_EQ(f.calls[1], "text 30 33 [0,5) opaque 0 break 1 dir 0");
}

TEST_F(BlockDrawTest, AdjacentBoxedBlocksShareOneBoxAndFlaggedTextIsUnderlinedRed)
{
    TestParagraph p(u"aa bb cc", {3, 6});
    TsExecContext t_ctxt;
    p.block(0)->SetTextStyle(t_ctxt, kTsBlockStyleBox);
    p.block(1)->SetTextStyle(t_ctxt, kTsBlockStyleBox);
    p.block(1)->setflag(true, kTsBlockFlagFlagged);
    p.block(2)->setflag(true, kTsBlockFlagFlagged);
    TsLine t_line(&p.paragraph);
    TsSegment t_segment(&t_line);
    t_segment.AddBlockRange(p.block(0), p.block(2));
    t_segment.ResolveDisplayOrder();
    t_segment.SetRange(0, 200);
    RecordingContext c;
    t_segment.Draw(&c, 5, 30, 0, 0, nullptr, 0);
    TsRectangle t_clip = c.getclip();
    // The first box only opens (its clip ends at its right), the second
    // only closes (its clip starts at its left).
    float x0 = 5 + p.block(0)->getorigin(), x1 = 5 + p.block(1)->getorigin(), x2 = 5 + p.block(2)->getorigin();
    int32_t t_first_right = int32_t(x0 + p.block(0)->getwidth(nullptr));
    std::vector<std::string> t_setclips;
    for (const std::string &t_call : c.calls)
        if (t_call.rfind("setclip", 0) == 0)
            t_setclips.push_back(t_call);
    ASSERT_EQ(t_setclips.size(), 2u);
    EXPECT_EQ(t_setclips[0], "setclip " + std::to_string(t_clip.x) + "," + std::to_string(t_clip.y) + " " +
                                 std::to_string(t_first_right - t_clip.x) + "x" + std::to_string(t_clip.height));
    EXPECT_EQ(t_setclips[1], "setclip " + std::to_string(int32_t(x1)) + "," + std::to_string(t_clip.y) + " " +
                                 std::to_string(t_clip.x + t_clip.width - int32_t(x1)) + "x" +
                                 std::to_string(t_clip.height));
    // The flagged stretch runs from the floor of its first block's left to
    // the ceiling of its last block's right, dashed 3 on 2 off, in red.
    int32_t t_from = int32_t(std::floor(x1)), t_to = int32_t(std::ceil(x2 + p.block(2)->getwidth(nullptr)));
    std::vector<std::string> t_tail(c.calls.end() - 7, c.calls.end());
    std::vector<std::string> t_expected = {
        "fore 65280,0,0",
        "quality 1",
        "lineatts 2 1 1 0",
        "dashes 0:3,2 of 2",
        "line " + std::to_string(t_from) + ",31 " + std::to_string(t_to) + ",31",
        "lineatts 0 0 1 2",
        "quality 0",
    };
    EXPECT_EQ(t_tail, t_expected);
    // Each block is drawn at the segment's start plus its origin.
    EXPECT_NE(std::find(c.calls.begin(), c.calls.end(), "text " + F(x2) + " 30 [6,2) opaque 0 break 1 dir 0"),
              c.calls.end());
}

TEST_F(BlockDrawTest, ATableCellClipsToItsCellAndDropsOnlyAFinalTab)
{
    for (bool t_tab : {false, true})
    {
        TestParagraph p(t_tab ? u"ab\t" : u"ab\v");
        TsExecContext t_ctxt;
        bool t_on = true;
        uint32_t t_padding = 3;
        p.paragraph.SetVGrid(t_ctxt, &t_on);
        p.paragraph.SetPadding(t_ctxt, &t_padding);
        TsLine t_line(&p.paragraph);
        TsSegment t_segment(&t_line);
        t_segment.AddBlockRange(p.block(0), p.block(0));
        t_segment.SetRange(10, 100);
        p.block(0)->setorigin(4);
        RecordingContext c;
        TsRectangle t_clip = c.getclip();
        // The segment's column 10..100 drawn with the line at x 5.
        p.block(0)->draw(&c, 19, 15, 105, 30, 0, 0, nullptr, 0, 0);
        std::vector<std::string> t_expected = {
            "save",
            "clip 14," + std::to_string(t_clip.y) + " " + std::to_string(90 - 6 - 4) + "x" +
                std::to_string(t_clip.height),
            std::string("text 19 30 [0,") + (t_tab ? "2" : "3") + ") opaque 0 break 1 dir 0",
            "restore",
        };
        EXPECT_EQ(c.calls, t_expected) << (t_tab ? "tab" : "line break");
        p.block(0)->SetSegment(nullptr);
    }
}

TEST_F(BlockDrawTest, ARightToLeftSelectionMirrorsItsPasses)
{
    TestParagraph p(u"hello");
    p.block(0)->SetDirectionLevel(1);
    RecordingContext c;
    TsRectangle t_clip = c.getclip();
    int32_t w = Width(p, 0, 1, "h");
    float w2 = p.block(0)->getsubwidth(nullptr, 0, 0, 3);
    EXPECT_NEAR(w2, Shaped("hel"), 0.05);
    float bw = p.block(0)->getwidth(nullptr);
    const float x = 20;
    p.block(0)->draw(&c, x, 0, 200, 30, 1, 3, nullptr, 0, 0);
    std::string H = std::to_string(t_clip.height), Y = std::to_string(t_clip.y);
    std::string t_text = "text 20 30 [0,5) opaque 0 break 1 dir 1";
    // Before the selection: the right end of the block. After it: the left.
    int32_t t_before_x = int32_t(x + bw - w);
    int32_t t_after_w = int32_t(bw - w2);
    // The selected area starts at x, narrowed from the right by the part
    // before and from the left by the part after.
    int32_t t_sel_x = int32_t(x + (bw - w2));
    int32_t t_sel_w = (t_before_x - int32_t(x)) - t_after_w;
    std::vector<std::string> t_expected = {
        "save",
        "clip " + std::to_string(t_before_x) + "," + Y + " " + std::to_string(w) + "x" + H,
        t_text,
        "restore",
        "save",
        "clip 20," + Y + " " + std::to_string(t_after_w) + "x" + H,
        t_text,
        "restore",
        "save",
        "clip " + std::to_string(t_sel_x) + "," + Y + " " + std::to_string(t_sel_w) + "x" + H,
        t_text,
        "restore",
    };
    EXPECT_EQ(c.calls, t_expected);
}
