// Graphics drawing themselves through a graphics context. Gradient fills of
// every kind and a table of rectangle styles are compared with
// tests/data/rendering/golden/graphic_*.png, which
// tests/data/rendering/gen_graphic_golden.py works out from the ramp
// formula and the drawing rules; each scene here must set up what that
// script describes. Arcs, polygons, fill rules, arrows, markers and empty
// strokes are checked at sample pixels the shapes' geometry decides.

#include "controls/graphic.h"

#include "graphic_support.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "rendering_support.h"

#include <cmath>
#include <functional>

using namespace controls_test;

namespace
{

constexpr uint32_t kSize = 48;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFC80000, kGreen = 0xFF00A000, kBlue = 0xFF0000C8;

class GraphicDrawTest : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_stack = new TsStack;
        m_card = new TsCard;
        m_card->setparent(m_stack);
        m_card->setrect({0, 0, kSize, kSize});
    }
    void TearDown() override
    {
        for (TsGraphic *g : m_graphics)
            delete g;
        m_card->destroy();
        m_stack->destroy();
        GraphicTest::TearDown();
    }
    // A graphic on the card with red fore, green back and blue border.
    TsGraphic &Make(const TsRectangle &p_rect)
    {
        TsGraphic *g = new TsGraphic;
        g->setparent(m_card);
        g->setrect(p_rect);
        m_graphics.push_back(g);
        EXPECT_TRUE(SetText(*g, kTsPropertyForegroundColor, "200,0,0"));
        EXPECT_TRUE(SetText(*g, kTsPropertyBackgroundColor, "0,160,0"));
        EXPECT_TRUE(SetText(*g, kTsPropertyBorderColor, "0,0,200"));
        return *g;
    }
    void Draw(TsTestCanvas &x_canvas)
    {
        for (TsGraphic *g : m_graphics)
            g->draw(x_canvas.context, {0, 0, kSize, kSize}, false, false);
    }

    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    std::vector<TsGraphic *> m_graphics;
};

TEST_F(GraphicDrawTest, GradientKindsFollowTheRampFormula)
{
    struct Case
    {
        const char *name;
        const char *kind;
        const char *from, *to, *via;
        bool mirror, wrap;
        int repeat;
        bool good;
    } const kCases[] = {
        {"linear", "linear", "4,4", "44,4", "4,44", false, false, 1, false},
        {"radial", "radial", "24,24", "44,24", "24,44", false, false, 1, false},
        {"conical", "conical", "24,24", "44,24", "24,44", false, false, 1, false},
        {"diamond", "diamond", "24,24", "44,24", "24,44", false, false, 1, false},
        {"spiral", "spiral", "24,24", "44,24", "24,44", false, false, 1, false},
        {"xy", "xy", "24,24", "44,24", "24,44", false, false, 1, false},
        {"sqrtxy", "sqrtxy", "24,24", "44,24", "24,44", false, false, 1, false},
        {"linear_turned", "linear", "4,44", "44,4", "44,44", false, false, 1, false},
        {"linear_mirror_repeat", "linear", "4,4", "44,4", "4,44", true, false, 3, false},
        {"linear_wrap", "linear", "16,4", "32,4", "16,20", false, true, 1, false},
        {"radial_mirror_wrap", "radial", "24,24", "34,24", "24,34", true, true, 2, false},
        {"diamond_good", "diamond", "24,24", "38,20", "20,38", false, false, 1, true},
    };
    for (const Case &c : kCases)
    {
        for (TsGraphic *g : m_graphics)
            delete g;
        m_graphics.clear();
        TsGraphic &g = Make({0, 0, kSize, kSize});
        ASSERT_TRUE(SetText(g, kTsPropertyShowFill, "true"));
        ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "0"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.kind, "type"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "0,255,0,0\n0.5,0,255,0\n1,0,0,255", "ramp"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.from, "from"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.to, "to"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.via, "via"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.mirror ? "true" : "false", "mirror"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.wrap ? "true" : "false", "wrap"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, std::to_string(c.repeat), "repeat"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, c.good ? "good" : "normal", "quality"));
        TsTestCanvas t_canvas(kSize, kSize, kWhite);
        Draw(t_canvas);
        // One unit off where a position falls exactly on a stop.
        TsTestCompareWithGolden(t_canvas, (std::string("graphic_gradient_") + c.name).c_str(), 1);
    }
}

TEST_F(GraphicDrawTest, RectangleStyles)
{
    Make({2, 2, 20, 12});
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyShowFill, "true"));
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyLineSize, "0"));
    Make({26, 2, 20, 12});
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyLineSize, "3"));
    Make({2, 18, 20, 12});
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyShowFill, "true"));
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyLineSize, "4"));
    Make({26, 18, 20, 12});
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyShowFill, "true"));
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyLineSize, "0"));
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyShowBorder, "true"));
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyBorderWidth, "2"));
    // Controls start with the 3-D bit, which takes a bevel for the border.
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyThreeD, "false"));
    Make({2, 34, 20, 12});
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyStyle, "text"));
    Make({26, 34, 20, 12});
    ASSERT_TRUE(SetText(*m_graphics.back(), kTsPropertyLineSize, "0"));
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Draw(t_canvas);
    TsTestCompareWithGolden(t_canvas, "graphic_rectangles");
}

TEST_F(GraphicDrawTest, FillAndStrokeGradientsPaintTheirOwnSides)
{
    // A fill gradient leaves the stroke in the fore colour; a stroke
    // gradient paints the outline along its ramp.
    TsGraphic &t_filled = Make({0, 0, 48, 20});
    ASSERT_TRUE(SetText(t_filled, kTsPropertyShowFill, "true"));
    ASSERT_TRUE(SetText(t_filled, kTsPropertyLineSize, "2"));
    ASSERT_TRUE(SetText(t_filled, kTsPropertyFillGradient, "0,0,0,255\n1,0,0,255", "ramp"));
    TsGraphic &t_stroked = Make({0, 24, 48, 20});
    ASSERT_TRUE(SetText(t_stroked, kTsPropertyLineSize, "2"));
    ASSERT_TRUE(SetText(t_stroked, kTsPropertyStrokeGradient, "0,255,0,0\n1,0,0,255", "ramp"));
    ASSERT_TRUE(SetText(t_stroked, kTsPropertyStrokeGradient, "0,24", "from"));
    ASSERT_TRUE(SetText(t_stroked, kTsPropertyStrokeGradient, "48,24", "to"));
    ASSERT_TRUE(SetText(t_stroked, kTsPropertyStrokeGradient, "0,72", "via"));
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Draw(t_canvas);
    EXPECT_EQ(t_canvas.pixel(20, 10), 0xFF0000FFu); // the fill's one colour
    EXPECT_EQ(t_canvas.pixel(20, 0), kRed);         // the stroke's own colour
    // Near the ramp's start and its end: pixels are sampled at their
    // centres, u = 682 + 1365 x, so t = 2 at x = 0 and 252 at x = 47.
    EXPECT_EQ(t_canvas.pixel(0, 34), 0xFFFD0002u);
    EXPECT_EQ(t_canvas.pixel(47, 34), 0xFF0300FCu);
    EXPECT_EQ(t_canvas.pixel(20, 34), kWhite);      // not filled
}

TEST_F(GraphicDrawTest, ArcsAndPieSlices)
{
    // An arc from 0 over 90 degrees is the upper right quarter.
    TsGraphic &t_pie = Make({0, 0, 40, 40});
    ASSERT_TRUE(SetText(t_pie, kTsPropertyStyle, "oval"));
    ASSERT_TRUE(SetText(t_pie, kTsPropertyArcAngle, "90"));
    ASSERT_TRUE(SetText(t_pie, kTsPropertyShowFill, "true"));
    ASSERT_TRUE(SetText(t_pie, kTsPropertyLineSize, "0"));
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Draw(t_canvas);
    EXPECT_EQ(t_canvas.pixel(28, 12), kGreen);
    EXPECT_EQ(t_canvas.pixel(12, 12), kWhite);
    EXPECT_EQ(t_canvas.pixel(12, 28), kWhite);
    EXPECT_EQ(t_canvas.pixel(28, 28), kWhite);
    // Unfilled, the open arc strokes the curve and not the radii.
    ASSERT_TRUE(SetText(t_pie, kTsPropertyShowFill, "false"));
    ASSERT_TRUE(SetText(t_pie, kTsPropertyLineSize, "2"));
    TsTestCanvas t_open(kSize, kSize, kWhite);
    Draw(t_open);
    EXPECT_EQ(t_open.pixel(28, 12), kWhite);
    EXPECT_EQ(t_open.pixel(30, 20), kWhite); // on the horizontal radius
    EXPECT_EQ(t_open.pixel(20, 10), kWhite); // on the vertical radius
    EXPECT_NE(t_open.pixel(20, 1), kWhite);  // the end of the arc, at the top
    EXPECT_EQ(t_open.pixel(1, 20), kWhite);  // no arc on the left
    EXPECT_EQ(t_open.pixel(20, 38), kWhite); // nor at the bottom
}

TEST_F(GraphicDrawTest, FillRulesOfOverlappingRuns)
{
    // Two squares overlapping in 14..22: even-odd leaves the overlap empty
    // when anti-aliased; without anti-aliasing each run fills by itself.
    for (bool t_antialiased : {true, false})
    {
        for (TsGraphic *g : m_graphics)
            delete g;
        m_graphics.clear();
        TsGraphic &g = Make({0, 0, 40, 40});
        ASSERT_TRUE(SetText(g, kTsPropertyStyle, "polygon"));
        ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "0"));
        ASSERT_TRUE(SetText(g, kTsPropertyPoints, "4,4\n22,4\n22,22\n4,22\n4,4\n\n14,14\n32,14\n32,32\n14,32\n14,14"));
        ASSERT_TRUE(SetText(g, kTsPropertyShowFill, "true"));
        ASSERT_TRUE(SetText(g, kTsPropertyFillRule, "evenodd"));
        ASSERT_TRUE(SetText(g, kTsPropertyAntiAliased, t_antialiased ? "true" : "false"));
        TsTestCanvas t_canvas(kSize, kSize, kWhite);
        Draw(t_canvas);
        EXPECT_EQ(t_canvas.pixel(8, 8), kGreen) << t_antialiased;
        EXPECT_EQ(t_canvas.pixel(28, 28), kGreen) << t_antialiased;
        EXPECT_EQ(t_canvas.pixel(18, 18), t_antialiased ? kWhite : kGreen) << t_antialiased;
        EXPECT_EQ(t_canvas.pixel(40, 40), kWhite) << t_antialiased;
    }
}

TEST_F(GraphicDrawTest, ArrowsPointOutwardBeyondTheEnds)
{
    TsGraphic &g = Make({0, 0, 48, 48});
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "line"));
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "8,24\n32,24"));
    ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "2"));
    ASSERT_TRUE(SetText(g, kTsPropertyCapStyle, "butt"));
    TsTestCanvas t_plain(kSize, kSize, kWhite);
    Draw(t_plain);
    EXPECT_EQ(t_plain.pixel(36, 24), kWhite);
    ASSERT_TRUE(SetText(g, kTsPropertyEndArrow, "true"));
    ASSERT_TRUE(SetText(g, kTsPropertyArrowSize, "6"));
    // The head's tip lies 6 + 2 + (14 x 2) / 8 = 11 beyond the end.
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Draw(t_canvas);
    EXPECT_EQ(t_canvas.pixel(36, 24), kRed);
    EXPECT_EQ(t_canvas.pixel(38, 24), kRed);
    EXPECT_NE(t_canvas.pixel(41, 24), kWhite);
    EXPECT_EQ(t_canvas.pixel(45, 24), kWhite);
    EXPECT_EQ(t_canvas.pixel(5, 24), kWhite); // no start arrow
    // A line of one point has no arrow.
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "20,10"));
    TsTestCanvas t_dot(kSize, kSize, kWhite);
    Draw(t_dot);
    EXPECT_EQ(t_dot.pixel(26, 10), kWhite);
}

TEST_F(GraphicDrawTest, MarkersAtEveryVertexButSeparators)
{
    TsGraphic &g = Make({0, 0, 48, 48});
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "polygon"));
    ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "0"));
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "10,10\n38,10\n\n24,38"));
    ASSERT_TRUE(SetText(g, kTsPropertyMarkerFilled, "true"));
    ASSERT_TRUE(SetText(g, kTsPropertyMarkerLineSize, "0"));
    ASSERT_TRUE(SetText(g, kTsPropertyMarkerPoints, "-4,-4\n4,-4\n4,4\n-4,4\n-4,-4"));
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Draw(t_canvas);
    // Filled in the border colour at each vertex.
    EXPECT_EQ(t_canvas.pixel(10, 10), kBlue);
    EXPECT_EQ(t_canvas.pixel(38, 10), kBlue);
    EXPECT_EQ(t_canvas.pixel(24, 38), kBlue);
    EXPECT_EQ(t_canvas.pixel(24, 24), kWhite);
    // The marker points are back where they were.
    EXPECT_EQ(g.getmarkerpoints()[0].x, -4);
    EXPECT_EQ(g.getmarkerpoints()[2].y, 4);
}

TEST_F(GraphicDrawTest, DotsAndEmptyStrokes)
{
    // A run of one point repeated: nothing with a butt cap, a dot with a
    // round one.
    TsGraphic &g = Make({0, 0, 48, 48});
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "line"));
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "20,20\n20,20"));
    ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "6"));
    ASSERT_TRUE(SetText(g, kTsPropertyCapStyle, "butt"));
    TsTestCanvas t_butt(kSize, kSize, kWhite);
    Draw(t_butt);
    EXPECT_EQ(t_butt.picture(kWhite).find('#'), std::string::npos);
    ASSERT_TRUE(SetText(g, kTsPropertyCapStyle, "round"));
    TsTestCanvas t_round(kSize, kSize, kWhite);
    Draw(t_round);
    EXPECT_NE(t_round.picture(kWhite).find('#'), std::string::npos);
    // Line size 0 and not filled: nothing at all.
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "2,2\n40,40"));
    ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "0"));
    TsTestCanvas t_none(kSize, kSize, kWhite);
    Draw(t_none);
    EXPECT_EQ(t_none.picture(kWhite).find('#'), std::string::npos);
}

TEST_F(GraphicDrawTest, BadGeometryDrawsWithoutHanging)
{
    // Coordinates at the ends of the 16-bit range, a huge regular polygon,
    // zero-length dashes and a ramp that is empty.
    TsGraphic &g = Make({0, 0, 48, 48});
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "polygon"));
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "-32767,-32767\n32767,32767\n-32767,32767"));
    ASSERT_TRUE(SetText(g, kTsPropertyShowFill, "true"));
    ASSERT_TRUE(SetText(g, kTsPropertyDashes, "0,5"));
    ASSERT_TRUE(SetText(g, kTsPropertyEndArrow, "true"));
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "", "ramp"));
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Draw(t_canvas);
    TsGraphic &r = Make({0, 0, 48, 48});
    ASSERT_TRUE(SetText(r, kTsPropertyStyle, "regular"));
    ASSERT_TRUE(SetText(r, kTsPropertyPolySides, "32767"));
    ASSERT_TRUE(SetText(r, kTsPropertyShowFill, "true"));
    Draw(t_canvas);
    EXPECT_EQ(r.getnumpoints(), 0);
}

} // namespace
