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
    void drawtext(float p_x, int16_t p_y, TsStringRef p_string, TsFont *p_font, bool p_image,
                  TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction) override
    {
        Log() << "label " << p_x << " " << p_y << " U+" << std::hex << TsStringGetCharAtIndex(p_string, 0) << std::dec
              << " of " << TsStringGetLength(p_string);
    }
    void fillrect(const TsRectangle &r, bool p_inside) override
    {
        Log() << "fill " << Rect(r);
        TsGraphicsContext::fillrect(r, p_inside);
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

    static std::string Rect(const TsRectangle &r)
    {
        std::ostringstream s;
        s << r.x << "," << r.y << " " << r.width << "x" << r.height;
        return s.str();
    }
private:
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
            GTEST_FAIL() << "hb-shape is not installed";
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

// [SECTION] Paragraphs

namespace
{

// A paragraph laid out as a field without settings lays it out: every word
// on a line of its own.
struct DrawnParagraph
{
    explicit DrawnParagraph(const std::u16string &p_text) : p(p_text) { p.paragraph.layout(true); }
    TsLine *line(int32_t i)
    {
        TsLine *t_line = p.paragraph.getlines();
        while (i-- > 0)
            t_line = t_line->next();
        return t_line;
    }
    // Where the paragraph draws line [i] when drawn at (x, y): its left and top.
    void place(int32_t x, int32_t y, int32_t i, int32_t &r_x, int32_t &r_top)
    {
        int32_t t_offset = 0, t_width = 0;
        p.paragraph.computeparaoffsetandwidth(t_offset, t_width);
        TsRectangle t_box, t_content;
        p.paragraph.computerects(x, y, 200, t_width, p.paragraph.getheight(0), t_box, t_content);
        r_x = t_content.x + p.paragraph.computelineinneroffset(t_content.width, line(i));
        r_top = t_content.y;
        for (int32_t k = 0; k < i; k++)
            r_top += line(k)->getheight();
    }
    void draw(RecordingContext &c, int32_t fs = 0, int32_t fe = 0, int32_t cs = 0, int32_t ce = 0, int32_t vs = 0,
              int32_t ve = 0)
    {
        p.paragraph.draw(&c, 10, 5, 0, 0, fs, fe, cs, ce, vs, ve, 200, p.paragraph.getheight(0), 0);
    }
    std::vector<std::string> only(const RecordingContext &c, const char *p_kind)
    {
        std::vector<std::string> t_calls;
        for (const std::string &t_call : c.calls)
            if (t_call.rfind(p_kind, 0) == 0)
                t_calls.push_back(t_call);
        return t_calls;
    }

    TestParagraph p;
};

std::string Fill(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return "fill " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

} // namespace

TEST_F(BlockDrawTest, AHiddenParagraphOrOneWithoutLinesDrawsNothing)
{
    TestParagraph t_unlaid(u"abc");
    RecordingContext c;
    t_unlaid.paragraph.draw(&c, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 20, 0);
    EXPECT_TRUE(c.calls.empty());
    DrawnParagraph d(u"abc");
    TsExecContext t_ctxt;
    uint32_t t_pixel = 0xFF112233;
    d.p.paragraph.SetBackColor(t_ctxt, &t_pixel);
    bool t_on = true;
    d.p.paragraph.SetInvisible(t_ctxt, &t_on);
    RecordingContext e;
    d.draw(e);
    EXPECT_TRUE(e.calls.empty()) << "not even the background";
}

TEST_F(BlockDrawTest, EachLineDrawsAtItsBaselineAndTheBackgroundFillsThePaddingBox)
{
    DrawnParagraph d(u"aa bb");
    ASSERT_EQ(d.p.paragraph.countlines(), 2);
    TsExecContext t_ctxt;
    uint32_t t_pixel = 0xFF112233;
    d.p.paragraph.SetBackColor(t_ctxt, &t_pixel);
    RecordingContext c;
    d.draw(c);
    int32_t t_offset = 0, t_width = 0;
    d.p.paragraph.computeparaoffsetandwidth(t_offset, t_width);
    TsRectangle t_box, t_content;
    d.p.paragraph.computerects(10, 5, 200, t_width, d.p.paragraph.getheight(0), t_box, t_content);
    ASSERT_GE(c.calls.size(), 3u);
    EXPECT_EQ(c.calls[0], "save");
    EXPECT_EQ(c.calls[1], "fore 4369,8738,13107");
    EXPECT_EQ(c.calls[2], Fill(t_content.x, t_content.y, t_content.width, t_content.height));
    std::vector<std::string> t_texts = d.only(c, "text");
    ASSERT_EQ(t_texts.size(), 2u);
    for (int32_t i = 0; i < 2; i++)
    {
        int32_t x = 0, t_top = 0;
        d.place(10, 5, i, x, t_top);
        std::string t_prefix = "text " + std::to_string(x) + " " + std::to_string(t_top + d.line(i)->getascent() - 1);
        EXPECT_EQ(t_texts[i].rfind(t_prefix, 0), 0u) << t_texts[i] << " for " << t_prefix;
    }
    EXPECT_EQ(c.calls.back(), "restore") << "no borders without padding, border or grid";
}

TEST_F(BlockDrawTest, ASelectionOverAMiddleLineFillsItFromBandToBand)
{
    DrawnParagraph d(u"aa bb cc");
    ASSERT_EQ(d.p.paragraph.countlines(), 3);
    d.p.paragraph.setselectionrange(1, 7);
    RecordingContext c;
    d.draw(c);
    int32_t x = 0, t_top = 0;
    d.place(10, 5, 1, x, t_top);
    TsLine *t_line = d.line(1);
    TsSegment *s = t_line->GetFirstSegment();
    int32_t h = t_line->getheight();
    int32_t t_offset = 0, t_width = 0;
    d.p.paragraph.computeparaoffsetandwidth(t_offset, t_width);
    int32_t t_band_x = 10, t_band_width = t_width > 200 ? t_width : 200;
    int32_t t_text_left = int32_t(s->GetLeftEdge() + x + s->GetFirstVisualBlock()->getorigin());
    int32_t t_text_right = int32_t(x + s->GetRightEdge());
    std::vector<std::string> t_fills = d.only(c, "fill");
    std::vector<std::string> t_expected_middle = {
        Fill(s->GetLeft() + x, t_top, s->GetRight() - s->GetLeft(), h),
        Fill(t_band_x, t_top, t_text_left - t_band_x, h),
        Fill(t_text_right, t_top, t_band_x + t_band_width - t_text_right, h),
    };
    // The middle line's fills, in the order they are made.
    std::vector<std::string> t_middle;
    for (const std::string &t_fill : t_fills)
        if (t_fill.find("," + std::to_string(t_top) + " ") != std::string::npos)
            t_middle.push_back(t_fill);
    EXPECT_EQ(t_middle, t_expected_middle);

    // A selection that starts exactly at a line's end paints nothing there.
    DrawnParagraph e(u"aa bb cc");
    e.p.paragraph.setselectionrange(3, 4);
    RecordingContext f;
    e.draw(f);
    int32_t x2 = 0, t_top2 = 0;
    e.place(10, 5, 1, x2, t_top2);
    for (const std::string &t_fill : e.only(f, "fill"))
        EXPECT_NE(t_fill.find("," + std::to_string(t_top2) + " "), std::string::npos) << "only the second line: " << t_fill;
}

TEST_F(BlockDrawTest, FoundTextOverTwoLinesDrawsAnOpenBox)
{
    DrawnParagraph d(u"aa bb");
    ASSERT_EQ(d.p.paragraph.countlines(), 2);
    RecordingContext c;
    d.draw(c, 1, 4);
    int32_t x0 = 0, t0 = 0, x1 = 0, t1 = 0;
    d.place(10, 5, 0, x0, t0);
    d.place(10, 5, 1, x1, t1);
    TsLine *l0 = d.line(0), *l1 = d.line(1);
    int32_t a = x0 + int32_t(l0->GetCursorXPrimary(1, true));
    int32_t w0 = x0 + l0->getwidth() - a;
    int32_t b = x1;
    int32_t w1 = x1 + int32_t(l1->GetCursorXPrimary(4, true)) - b;
    auto L = [](int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
        return "line " + std::to_string(xa) + "," + std::to_string(ya) + " " + std::to_string(xb) + "," +
               std::to_string(yb);
    };
    int32_t h0 = l0->getheight(), h1 = l1->getheight();
    std::vector<std::string> t_expected = {
        // First line: top, bottom and the left side only.
        L(a, t0, a + w0 - 1, t0), L(a, t0 + h0 - 1, a + w0 - 1, t0 + h0 - 1), L(a, t0, a, t0 + h0 - 1),
        // Second line: top, bottom and the right side only.
        L(b, t1, b + w1 - 1, t1), L(b, t1 + h1 - 1, b + w1 - 1, t1 + h1 - 1),
        L(b + w1 - 1, t1, b + w1 - 1, t1 + h1 - 1)};
    EXPECT_EQ(d.only(c, "line "), t_expected);
}

TEST_F(BlockDrawTest, AListParagraphDrawsItsBulletLeftOfTheFirstLineOnly)
{
    DrawnParagraph d(u"aa bb");
    d.p.paragraph.setliststyle(kTsParagraphListStyleDisc);
    d.p.paragraph.layout(true);
    RecordingContext c;
    d.draw(c);
    int32_t x = 0, t_top = 0;
    d.place(10, 5, 0, x, t_top);
    std::vector<std::string> t_labels = d.only(c, "label");
    ASSERT_EQ(t_labels.size(), 1u);
    EXPECT_EQ(t_labels[0], "label " + std::to_string(x - d.p.paragraph.getlistlabelwidth()) + " " +
                               std::to_string(t_top + d.line(0)->getascent() - 1) + " U+2022 of 1");
}

TEST_F(BlockDrawTest, ACompositionWithoutAConvertingClauseDrawsOnlyTheGrayUnderline)
{
    DrawnParagraph d(u"abc");
    TsExecContext t_ctxt;
    bool t_on = true;
    d.p.paragraph.SetDontWrap(t_ctxt, &t_on);
    d.p.paragraph.layout(true);
    RecordingContext c;
    d.draw(c, 0, 0, 0, 2, 0, 0);
    int32_t x = 0, t_top = 0;
    d.place(10, 5, 0, x, t_top);
    int32_t y = t_top + d.line(0)->getheight() - 1;
    int32_t t_end = x + int32_t(d.line(0)->GetCursorXPrimary(2, true));
    EXPECT_EQ(d.only(c, "line "), (std::vector<std::string>{"line " + std::to_string(x) + "," + std::to_string(y) +
                                                            " " + std::to_string(t_end) + "," + std::to_string(y)}));
    // With a clause, the clause is drawn thick over the gray line.
    RecordingContext e;
    d.draw(e, 0, 0, 0, 3, 1, 2);
    std::vector<std::string> t_lines = d.only(e, "line ");
    ASSERT_EQ(t_lines.size(), 2u);
    EXPECT_EQ(t_lines[1], "line " + std::to_string(x + int32_t(d.line(0)->GetCursorXPrimary(1, true))) + "," +
                              std::to_string(y) + " " + std::to_string(t_end) + "," + std::to_string(y));
}

TEST_F(BlockDrawTest, ABorderIsFilledRoundThePaddingBox)
{
    DrawnParagraph d(u"abc");
    TsExecContext t_ctxt;
    uint32_t t_border = 2;
    d.p.paragraph.SetBorderWidth(t_ctxt, &t_border);
    d.p.paragraph.layout(true);
    RecordingContext c;
    d.draw(c);
    int32_t t_offset = 0, t_width = 0;
    d.p.paragraph.computeparaoffsetandwidth(t_offset, t_width);
    TsRectangle F, t_content;
    d.p.paragraph.computerects(10, 5, 200, t_width, d.p.paragraph.getheight(0), F, t_content);
    const TsRectangle &B = t_content; // no padding
    int32_t t_fr = F.x + F.width, t_br = B.x + B.width, t_fb = F.y + F.height, t_bb = B.y + B.height;
    std::vector<std::string> t_expected = {
        Fill(F.x, F.y, F.width, B.y - F.y),
        Fill(F.x, B.y, B.x - F.x, B.height),
        Fill(t_br, B.y, t_fr - t_br, B.height),
        Fill(F.x, t_bb, F.width, t_fb - t_bb),
    };
    EXPECT_EQ(d.only(c, "fill"), t_expected);
    EXPECT_EQ(B.x - F.x, 2) << "the border is 2 wide";
}
