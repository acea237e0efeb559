// A graphic's geometry and properties: the rectangle from the points with
// the stroke, arrow and marker allowances, moves and resizes from the
// snapshots, flips, vertices, closing runs, the hit test by style, and the
// property rows (styles, angles, clamps, labels, points, dashes, gradients).

#include "controls/graphic.h"

#include "graphic_support.h"
#include "script/error_codes.h"

#include <functional>

using namespace controls_test;

namespace
{

// Builds graphics in memory and compares, as text, the rectangles, points and property values they
// end up with. Most shapes go through MakeShape, which sets the style, then the points, then has
// the rectangle computed; from there a test drives the graphic through its setters or through
// SetText and GetText, the way a script property is written and read. RectText and PointsText turn
// the results into short strings, so a failure shows the whole shape at once. Table-driven tests
// run one loop over rows of input and expected output. The order of calls matters throughout,
// since setrect moves or scales points that are already there, while compute_minrect derives the
// rectangle from them.
class GraphicGeometryTest : public GraphicTest
{
};

// Gives x, y, width and height, unlike the rectangle property, which reads as left, top, right and
// bottom. A box at 19,19 that is 72 wide and 52 high is "19,19,72,52" here and "19,19,91,71"
// there.
std::string RectText(const TsRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

std::string PointsText(const TsGraphic &g)
{
    std::string t_text;
    for (uint32_t i = 0; i < g.getnumpoints(); i++)
    {
        if (i != 0)
            t_text += " ";
        const TsPoint &p = g.getpoints()[i];
        // An x of -32768 marks a break between runs and is no coordinate, so it prints as a bar
        // and its y is left out.
        t_text += p.x == -32768 ? std::string("|") : std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return t_text;
}

// With no points given, the graphic keeps its rectangle and point list, so a caller can set those
// itself. A failed ASSERT in here leaves only this helper; the calling test carries on with a
// half-made shape.
void MakeShape(TsGraphic &g, uint32_t p_style, std::vector<TsPoint> p_points = {})
{
    // The style is a field of several bits, so the old value is cleared first; otherwise its bits
    // would mix with those of the new style.
    g.setflag(false, kTsGraphicFlagStyleMask);
    g.setflag(true, p_style);
    if (!p_points.empty())
    {
        ASSERT_TRUE(g.setpointlist(p_points.data(), uint32_t(p_points.size())));
        g.compute_minrect();
    }
}

TEST_F(GraphicGeometryTest, TheRectangleOfPointsHasTheStrokeAllowances)
{
    struct Case
    {
        const char *what;
        uint32_t style;
        uint16_t line;
        // Runs after the style and line size are set and before the points go in, so the caps,
        // joins, arrows and flags it sets are in force when the rectangle is computed.
        std::function<void(TsGraphic &)> setup;
        // The points span 10,20 to 40,40. An allowance of a on every side gives 10-a, 20-a, 30+2a,
        // 20+2a: for the line of 4, a is 4 / 2 + 1 = 3, hence "7,17,36,26". For the square cap, 10
        // x 1.414 halved plus 1 gives 8, hence "2,12,46,36". With no stroke even the extra 1 goes.
        const char *rect;
    } const kCases[] = {
        // Line size 1, round join: 1 / 2 + 1 = 1 on every side.
        {"polygon", kTsGraphicStylePolygon, 1, [](TsGraphic &) {}, "9,19,32,22"},
        {"line of 4", kTsGraphicStyleLine, 4, [](TsGraphic &) {}, "7,17,36,26"},
        // Miter join with limit 10: ceil(4 x 10) / 2 + 1 = 21.
        {"mitred curve", kTsGraphicStyleCurve, 4, [](TsGraphic &g) { g.setjoinstyle(kTsGraphicJoinStyleMiter); }, "-11,-1,72,62"},
        // A square cap widens the join by the square root of 2.
        {"square cap", kTsGraphicStyleLine, 10,
         [](TsGraphic &g) { g.setcapstyle(kTsGraphicCapStyleSquare); }, "2,12,46,36"},
        // An arrow uses the arrow extent alone: 3 + 2 + (11 x 4) / 8 = 10.
        {"mitred arrow", kTsGraphicStylePolygon, 4,
         [](TsGraphic &g) {
             g.setjoinstyle(kTsGraphicJoinStyleMiter);
             g.setflag(true, kTsGraphicFlagEndArrow);
         },
         "0,10,50,40"},
        {"no stroke", kTsGraphicStyleLine, 0, [](TsGraphic &) {}, "10,20,30,20"},
        {"dont resize", kTsGraphicStyleLine, 3, [](TsGraphic &g) { g.setflag(true, kTsGraphicFlagDontResize); },
         "0,0,0,0"},
    };
    for (const Case &c : kCases)
    {
        TsGraphic g;
        // The "dont resize" row expects exactly this rectangle back, which shows that
        // compute_minrect left it alone.
        g.setrect({0, 0, 0, 0});
        MakeShape(g, c.style);
        TsExecContext t_ctxt;
        g.SetLineSize(t_ctxt, c.line);
        c.setup(g);
        const TsPoint t_points[3] = {{10, 20}, {40, 20}, {25, 40}};
        ASSERT_TRUE(g.setpointlist(t_points, 3));
        g.compute_minrect();
        EXPECT_EQ(RectText(g.getrect()), c.rect) << c.what;
    }
}

TEST_F(GraphicGeometryTest, SmallPolygonsAndMarkers)
{
    TsGraphic g;
    MakeShape(g, kTsGraphicStylePolygon, {{50, 50}});
    // A single point gets an 8 by 8 rectangle around it.
    EXPECT_EQ(RectText(g.getrect()), "46,46,8,8");
    TsGraphic m;
    m.setflag(true, kTsGraphicFlagMarkerDrawn);
    TsExecContext t_ctxt;
    // The extents differ on all four sides, so a swapped side would show. Left is 9 - 3 - 1 = 5
    // and top 9 - 1 - 1 = 7; right is 21 + 2 + 1 = 24 and bottom 31 + 4 + 1 = 36, which makes the
    // size 19 by 29.
    const TsPoint t_marker[2] = {{-3, -1}, {2, 4}};
    m.SetMarkerPoints(t_ctxt, 2, t_marker);
    // The markers have to be in place by now, because MakeShape computes the rectangle, and that
    // takes in their extents.
    MakeShape(m, kTsGraphicStylePolygon, {{10, 10}, {20, 30}});
    // Box 9,9,12,22; the marker extents -3..2 and -1..4, then 1 / 2 + 1.
    EXPECT_EQ(RectText(m.getrect()), "5,7,19,29");
    // The reverse step takes the stroke and marker allowances off again and leaves the box of the
    // points alone.
    EXPECT_EQ(RectText(m.reduce_minrect(m.getrect())), "10,10,10,20");
}

TEST_F(GraphicGeometryTest, MovesTranslateAndResizesScaleFromTheSnapshot)
{
    TsGraphic g;
    MakeShape(g, kTsGraphicStylePolygon, {{10, 10}, {70, 10}, {-32768, 0}, {40, 70}});
    TsExecContext t_ctxt;
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "linear", "type"));
    // A copy by value: getgradient points at the live gradient, which the moves below change.
    TsGradientFill t_start = *g.getgradient();
    TsRectangle t_rect = g.getrect();
    EXPECT_EQ(RectText(t_rect), "9,9,62,62");
    // A move keeps the size and moves points and gradient alike.
    g.setrect({19, 4, 62, 62});
    EXPECT_EQ(PointsText(g), "20,5 80,5 | 50,65");
    EXPECT_EQ(g.getgradient()->origin.x, t_start.origin.x + 10);
    EXPECT_EQ(g.getgradient()->origin.y, t_start.origin.y - 5);
    g.setrect(t_rect);
    // A third of the size and back gives the points back.
    g.setrect({9, 9, 22, 22});
    // Only the inner box scales, not the stroke allowance: 62 - 2 = 60 becomes 22 - 2 = 20, so x =
    // 70 goes to 10 + 60 / 3 = 30. The separator comes through unscaled.
    EXPECT_EQ(PointsText(g), "10,10 30,10 | 20,30");
    g.setrect(t_rect);
    EXPECT_EQ(PointsText(g), "10,10 70,10 | 40,70");
    EXPECT_EQ(g.getgradient()->primary.x, t_start.primary.x);
    EXPECT_EQ(g.getgradient()->secondary.y, t_start.secondary.y);
    // A flip before the resize mirrors the shape.
    g.fliph();
    g.setrect({9, 9, 22, 22});
    // The flip mirrors x about 40, so 10 and 70 change places, and the resize then takes a third.
    // A resize that still worked from the points as they were before the flip would give "10,10
    // 30,10" here.
    EXPECT_EQ(PointsText(g), "30,10 10,10 | 20,30");
}

TEST_F(GraphicGeometryTest, ATwoPointLineKeepsItsDirection)
{
    TsGraphic g;
    MakeShape(g, kTsGraphicStyleLine, {{10, 10}, {50, 10}});
    EXPECT_EQ(RectText(g.getrect()), "9,9,42,2");
    // The height is the same: x scales and both y stay.
    g.setrect({9, 9, 82, 2});
    EXPECT_EQ(PointsText(g), "10,10 90,10");
    // The height changes too: the second point goes to the bottom.
    g.setrect({9, 9, 82, 12});
    // The line is flat, so its own height of 0 offers no factor to scale y by. Instead the second
    // point takes the bottom of the inner box: 9 + 12 - 1 = 20.
    EXPECT_EQ(PointsText(g), "10,10 90,20");
}

TEST_F(GraphicGeometryTest, VerticesMoveAndFilledRunsStayClosed)
{
    TsGraphic g;
    MakeShape(g, kTsGraphicStylePolygon, {{10, 10}, {40, 10}, {40, 40}, {-32768, 0}, {0, 0}, {5, 0}, {5, 5}});
    TsExecContext t_ctxt;
    g.SetFilled(t_ctxt, true);
    // Each run is closed on its own by repeating its first point at its end, so the list grows
    // from 7 entries to 9 and the separator moves along by one.
    EXPECT_EQ(PointsText(g), "10,10 40,10 40,40 10,10 | 0,0 5,0 5,5 0,0");
    g.setpoint(1, 60, 10, true);
    EXPECT_EQ(PointsText(g), "10,10 60,10 40,40 10,10 | 0,0 5,0 5,5 0,0");
    // The box covers both runs, 0,0 to 60,40, plus 1 on each side. The separator's -32768 must
    // stay out of it, or the left edge would land far off.
    EXPECT_EQ(RectText(g.getrect()), "-1,-1,62,42");
    // Closing is for polygons only.
    TsGraphic t_line;
    MakeShape(t_line, kTsGraphicStyleLine, {{0, 0}, {9, 9}});
    t_line.SetFilled(t_ctxt, true);
    EXPECT_EQ(PointsText(t_line), "0,0 9,9");
}

TEST_F(GraphicGeometryTest, HitTestingByStyle)
{
    struct Case
    {
        const char *what;
        uint32_t style;
        bool filled;
        // The area under the pointer. In the middle of an unfilled frame a 2 by 2 area still
        // misses, while one of 3 by 3 hits by mere overlap.
        TsRectangle mouse;
        // Two rows are easy to misread: the oval's corner lies inside the rectangle but outside
        // the ellipse, and the text style is not hit even when filled and pressed at its centre.
        bool hit;
    } const kCases[] = {
        {"rect frame", kTsGraphicStyleRectangle, false, {10, 15, 1, 1}, true},
        {"rect inside", kTsGraphicStyleRectangle, false, {30, 30, 1, 1}, false},
        {"rect filled inside", kTsGraphicStyleRectangle, true, {30, 30, 1, 1}, true},
        {"outside", kTsGraphicStyleRectangle, true, {5, 5, 1, 1}, false},
        {"touching 3x3", kTsGraphicStyleRectangle, false, {29, 29, 3, 3}, true},
        {"2x2 inside", kTsGraphicStyleRectangle, false, {29, 29, 2, 2}, false},
        {"oval ring", kTsGraphicStyleOval, false, {31, 11, 1, 1}, true},
        {"oval centre", kTsGraphicStyleOval, false, {30, 30, 1, 1}, false},
        {"oval corner", kTsGraphicStyleOval, true, {11, 11, 1, 1}, false},
        {"oval filled centre", kTsGraphicStyleOval, true, {30, 30, 1, 1}, true},
        {"text", kTsGraphicStyleText, true, {30, 30, 1, 1}, false},
        {"line on", kTsGraphicStyleLine, false, {30, 30, 1, 1}, true},
        {"line off", kTsGraphicStyleLine, false, {40, 20, 1, 1}, false},
        {"polygon filled in", kTsGraphicStylePolygon, true, {30, 40, 1, 1}, true},
        {"polygon open in", kTsGraphicStylePolygon, false, {30, 40, 1, 1}, false},
        {"regular edge", kTsGraphicStyleRegular, false, {49, 30, 1, 1}, true},
        {"regular centre", kTsGraphicStyleRegular, false, {30, 30, 1, 1}, false},
        {"regular filled centre", kTsGraphicStyleRegular, true, {30, 30, 1, 1}, true},
    };
    for (const Case &c : kCases)
    {
        TsGraphic g;
        // Covers 10 to 50 both ways with its centre at 30,30. It is set before any points, since a
        // later setrect would scale them.
        g.setrect({10, 10, 41, 41});
        MakeShape(g, c.style);
        if (c.style == kTsGraphicStyleLine)
        {
            const TsPoint t_points[2] = {{10, 10}, {50, 50}};
            ASSERT_TRUE(g.setpointlist(t_points, 2));
        }
        if (c.style == kTsGraphicStylePolygon)
        {
            const TsPoint t_points[4] = {{10, 50}, {30, 10}, {50, 50}, {10, 50}};
            ASSERT_TRUE(g.setpointlist(t_points, 4));
        }
        // The flag is set directly instead of through SetFilled, so the polygon above brings its
        // own closing point.
        g.setflag(c.filled, kTsObjectFlagOpaque);
        EXPECT_EQ(g.maskrect(c.mouse), c.hit) << c.what;
    }
    // Small ovals are hit anywhere in their rectangle; the hidden never.
    TsGraphic t_small;
    t_small.setrect({0, 0, 4, 20});
    MakeShape(t_small, kTsGraphicStyleOval);
    EXPECT_TRUE(t_small.maskrect({0, 0, 1, 1}));
    t_small.setflag(false, kTsObjectFlagVisible);
    EXPECT_FALSE(t_small.maskrect({1, 1, 1, 1}));
}

TEST_F(GraphicGeometryTest, EffectivePointsOfEachShape)
{
    TsGraphic g;
    g.setrect({10, 20, 30, 40});
    EXPECT_EQ(GetText(g, kTsPropertyPoints), "");
    EXPECT_EQ(GetText(g, kTsPropertyPoints, "", true), "10,20\n40,20\n40,60\n10,60");
    // Relative points count from the inner rectangle, which starts at 11,21 once the stroke
    // allowance of 1 is off. The outer corner 10,20 therefore reads -1,-1, and 40,60 reads 29,39.
    EXPECT_EQ(GetText(g, kTsPropertyRelativePoints, "", true), "-1,-1\n29,-1\n29,39\n-1,39");
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "regular"));
    // The inner rectangle runs from 11,21 to 39,59 with its centre at 25,40. The first vertex is
    // the rightmost, 39,40, and the next is the lowest, as y grows downwards.
    ASSERT_TRUE(SetText(g, kTsPropertyPolySides, "4"));
    // Four vertices on the inscribed ellipse from angle 0, then the first.
    EXPECT_EQ(GetText(g, kTsPropertyPoints, "", true), "39,40\n25,59\n11,40\n25,21\n39,40");
}

TEST_F(GraphicGeometryTest, PropertyRowsClampAndNormalise)
{
    TsGraphic g;
    g.setrect({0, 0, 50, 50});
    struct Case
    {
        uint32_t property;
        const char *value;
        // Angles wrap round, so -90 reads 270 and 720 reads 0, whereas the arc angle is clamped to
        // 0 to 360.
        const char *reads;
    } const kCases[] = {
        {kTsPropertyPolySides, "2", "3"},
        {kTsPropertyPolySides, "0", "3"},
        {kTsPropertyAngle, "-90", "270"},
        {kTsPropertyAngle, "720", "0"},
        {kTsPropertyArcAngle, "400", "360"},
        {kTsPropertyArcAngle, "-5", "0"},
        {kTsPropertyMiterLimit, "0.5", "1"},
        {kTsPropertyCapStyle, "square", "square"},
        {kTsPropertyJoinStyle, "bevel", "bevel"},
        {kTsPropertyFillRule, "evenodd", "evenodd"},
        {kTsPropertyPenWidth, "6", "6"},
        {kTsPropertyLineSize, "-3", "0"},
        {kTsPropertyRoundEnds, "false", "false"},
        {kTsPropertyOpaque, "true", "true"},
        {kTsPropertyAntiAliased, "false", "false"},
    };
    // All rows act on the same graphic, and the checks after the loop build on what they leave
    // behind, such as the opaque row for the fill.
    for (const Case &c : kCases)
    {
        ASSERT_TRUE(SetText(g, c.property, c.value)) << c.property << " " << c.value;
        EXPECT_EQ(GetText(g, c.property), c.reads) << c.property << " " << c.value;
    }
    EXPECT_EQ(GetText(g, kTsPropertyShowFill), "true");
    ASSERT_TRUE(SetText(g, kTsPropertyPenHeight, "4"));
    EXPECT_EQ(GetText(g, kTsPropertyLineSize), "4");
    // Pen width, pen height and line size are one value under three names.
    EXPECT_EQ(GetText(g, kTsPropertyPenWidth), "4");
    // Too large a size is refused, whereas the negative one in the table was clamped to 0.
    EXPECT_FALSE(SetText(g, kTsPropertyLineSize, "40000"));
    EXPECT_FALSE(SetText(g, kTsPropertyCapStyle, "pointed"));

    // An oval's angle is its start angle.
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "arc"));
    EXPECT_EQ(GetText(g, kTsPropertyStyle), "oval");
    // The table left the arc angle at 0, so choosing "arc" itself sets the quarter turn.
    EXPECT_EQ(GetText(g, kTsPropertyArcAngle), "90");
    ASSERT_TRUE(SetText(g, kTsPropertyAngle, "45"));
    EXPECT_EQ(GetText(g, kTsPropertyStartAngle), "45");
    // "text" is a rectangle showing its name without a stroke.
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "text"));
    EXPECT_EQ(GetText(g, kTsPropertyStyle), "text");
    EXPECT_EQ(GetText(g, kTsPropertyLineSize), "0");
    EXPECT_EQ(GetText(g, kTsPropertyShowName), "true");
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "rectangle"));
    // Going back to "rectangle" does not bring the stroke back, so the graphic still reads as text
    // until a line size is set.
    EXPECT_EQ(GetText(g, kTsPropertyStyle), "text");
    ASSERT_TRUE(SetText(g, kTsPropertyLineSize, "1"));
    EXPECT_EQ(GetText(g, kTsPropertyStyle), "rectangle");
}

TEST_F(GraphicGeometryTest, LabelsAndTheirEffectiveForm)
{
    TsGraphic g;
    g.setname_cstring("Shape");
    EXPECT_EQ(GetText(g, kTsPropertyLabel), "");
    EXPECT_EQ(GetText(g, kTsPropertyLabel, "", true), "Shape");
    // The effective label is worked out from the name when there is no label, and can only be
    // read.
    EXPECT_FALSE(SetText(g, kTsPropertyLabel, "x", "", true));
    ASSERT_TRUE(SetText(g, kTsPropertyText, "Hello"));
    EXPECT_EQ(GetText(g, kTsPropertyLabel), "Hello");
}

TEST_F(GraphicGeometryTest, PointsMarkersAndDashes)
{
    TsGraphic g;
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "polygon"));
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "10,10\n30,10\n\n5,5\n8,8"));
    EXPECT_EQ(GetText(g, kTsPropertyPoints), "10,10\n30,10\n\n5,5\n8,8");
    // The points' box is 25 by 5, or 27 by 7 with the stroke. The height is then raised to 8, the
    // same least size the single-point polygon gets.
    EXPECT_EQ(RectText(g.getrect()), "4,4,27,8");
    // Relative points are measured from the inner rectangle.
    EXPECT_EQ(GetText(g, kTsPropertyRelativePoints), "5,5\n25,5\n\n0,0\n3,3");
    ASSERT_TRUE(SetText(g, kTsPropertyRelativePoints, "0,0\n10,10"));
    // The offsets are taken from the inner origin 5,5 of the shape being replaced.
    EXPECT_EQ(GetText(g, kTsPropertyPoints), "5,5\n15,15");

    ASSERT_TRUE(SetText(g, kTsPropertyMarkerPoints, "-2,-2\n2,2"));
    EXPECT_EQ(GetText(g, kTsPropertyMarkerDrawn), "true");
    ASSERT_TRUE(SetText(g, kTsPropertyMarkerPoints, ""));
    EXPECT_EQ(GetText(g, kTsPropertyMarkerDrawn), "false");

    ASSERT_TRUE(SetText(g, kTsPropertyDashes, "4,0"));
    // A zero among the dashes is kept as long as another length is not zero; a list of zeros only,
    // as further down, removes the dashes and clears the flag.
    EXPECT_EQ(GetText(g, kTsPropertyDashes), "4,0");
    EXPECT_NE(g.getflags() & kTsGraphicFlagDashes, 0u);
    EXPECT_FALSE(SetText(g, kTsPropertyDashes, "4,300"));
    EXPECT_EQ(TakeErrors().substr(0, 4), "233,");
    // The refused list changed nothing: 300 is out of range, and the earlier dashes stay whole.
    EXPECT_EQ(GetText(g, kTsPropertyDashes), "4,0");
    ASSERT_TRUE(SetText(g, kTsPropertyDashes, "0,0"));
    EXPECT_EQ(GetText(g, kTsPropertyDashes), "");
    EXPECT_EQ(g.getflags() & kTsGraphicFlagDashes, 0u);
}

TEST_F(GraphicGeometryTest, GradientsThroughTheirRowsAndTheColourSlots)
{
    TsGraphic g;
    g.setrect({0, 0, 80, 40});
    EXPECT_EQ(GetText(g, kTsPropertyFillGradient, "type"), "");
    // A missing gradient reads as empty for a known key, but an unknown key is an error that
    // carries the key's name.
    EXPECT_EQ(GetText(g, kTsPropertyFillGradient, "colour"), "(fails)");
    EXPECT_EQ(TakeErrors(), "664,0,0,colour");
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_red = {};
    t_red.name = String("red");
    g.SetBackColor(t_ctxt, t_red);
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "20,5", "to"));
    // Setting a key makes the gradient and clears the back colour.
    EXPECT_EQ(GetText(g, kTsPropertyFillGradient, "to"), "20,5");
    // Only "to" was given; the origin falls back to the centre of the 80 by 40 rectangle.
    EXPECT_EQ(GetText(g, kTsPropertyFillGradient, "from"), "40,20");
    EXPECT_EQ(GetText(g, kTsPropertyBackgroundColor), "");
    ASSERT_TRUE(SetText(g, kTsPropertyStrokeGradient, "diamond", "type"));
    ASSERT_TRUE(SetText(g, kTsPropertyEditMode, "strokegradient"));
    EXPECT_EQ(GetText(g, kTsPropertyEditMode), "strokegradient");
    // A colour drops the paint's gradient.
    g.SetBackColor(t_ctxt, t_red);
    EXPECT_EQ(g.getgradient(), nullptr);
    // The test owns the name it made, so it releases red before the variable is reused for blue.
    TsValueRelease(t_red.name);
    t_red.name = String("blue");
    g.SetForeColor(t_ctxt, t_red);
    TsValueRelease(t_red.name);
    EXPECT_EQ(g.getstrokegradient(), nullptr);
    // The gradient tool goes with its gradient.
    EXPECT_EQ(g.getedittool()->drawrect().width, 0);
    ASSERT_TRUE(SetText(g, kTsPropertyEditMode, "fillgradient"));
    // Asking for the tool of a gradient that is gone succeeds as a set but leaves no edit mode.
    // The polygon tool, by contrast, is accepted even on this rectangle.
    EXPECT_EQ(GetText(g, kTsPropertyEditMode), "none");
    ASSERT_TRUE(SetText(g, kTsPropertyEditMode, "polygon"));
    EXPECT_EQ(GetText(g, kTsPropertyEditMode), "polygon");
    // The whole array: empty removes.
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "radial", "type"));
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, ""));
    EXPECT_EQ(g.getgradient(), nullptr);
}

TEST_F(GraphicGeometryTest, CopiesHaveTheirOwnArraysAndNoTransientState)
{
    TsGraphic g;
    ASSERT_TRUE(SetText(g, kTsPropertyStyle, "polygon"));
    ASSERT_TRUE(SetText(g, kTsPropertyPoints, "1,1\n9,9"));
    ASSERT_TRUE(SetText(g, kTsPropertyDashes, "3,1"));
    ASSERT_TRUE(SetText(g, kTsPropertyFillGradient, "xy", "type"));
    ASSERT_TRUE(SetText(g, kTsPropertyEditMode, "polygon"));
    ASSERT_TRUE(SetText(g, kTsPropertyLabel, "L"));
    TsGraphic *t_copy = static_cast<TsGraphic *>(g.clone(false, 0, false));
    ASSERT_NE(t_copy, nullptr);
    // Separate arrays matter because both graphics are destroyed, the copy by the delete below and
    // the source at the end of the test.
    EXPECT_NE(t_copy->getpoints(), g.getpoints());
    EXPECT_EQ(GetText(*t_copy, kTsPropertyPoints), "1,1\n9,9");
    EXPECT_EQ(GetText(*t_copy, kTsPropertyDashes), "3,1");
    EXPECT_EQ(GetText(*t_copy, kTsPropertyFillGradient, "type"), "xy");
    EXPECT_NE(t_copy->getgradient(), g.getgradient());
    EXPECT_EQ(t_copy->getedittool(), nullptr);
    EXPECT_EQ(GetText(*t_copy, kTsPropertyLabel), "L");
    delete t_copy;
}

} // namespace
