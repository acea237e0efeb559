// The graphics context's behaviour: its answers and remembered state, the
// ink table and ink results (worked from the pixel operations' formulas),
// the insets, dots, arcs and rounded rectangles of the legacy geometry (the
// arcs against the legacy path builder, which must coincide), dashes,
// quality, gradients, layers and effects, images, text through its hooks,
// and hostile sizes.

#include "rendering/hooks.h"
#include "rendering/legacy_path.h"
#include "rendering/pattern.h"
#include "rendering_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The shifts are 24 for alpha, 16 for red, 8 for green and 0 for blue. The result is signed so
// that two channels can be subtracted without wrapping round.
int Channel(uint32_t p_pixel, int p_shift)
{
    return int((p_pixel >> p_shift) & 0xFF);
}

// Each channel of [p_actual] within [p_tolerance] of [p_expected].
::testing::AssertionResult PixelNear(uint32_t p_actual, uint32_t p_expected, int p_tolerance)
{
    // Alpha is compared like the colours. The first channel too far off ends the loop and puts
    // both pixels into the failure message in hexadecimal.
    for (int t_shift = 0; t_shift < 32; t_shift += 8)
        if (std::abs(Channel(p_actual, t_shift) - Channel(p_expected, t_shift)) > p_tolerance)
            return ::testing::AssertionFailure() << std::hex << p_actual << " is not near " << p_expected;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(GraphicsContext, AnswersAndInitialState)
{
    TsTestCanvas t_canvas(8, 8);
    TsContext *c = t_canvas.context;
    EXPECT_EQ(c->gettype(), kTsContextTypeScreen);
    EXPECT_EQ(c->getdepth(), 32);
    EXPECT_TRUE(c->changeopaque(false));
    EXPECT_EQ(c->computemaskregion(), nullptr);
    EXPECT_EQ(c->getfunction(), kTsContextInkSrcCopy);
    EXPECT_EQ(c->getopacity(), 255);
    uint16_t t_width, t_style, t_cap, t_join;
    c->getlineatts(t_width, t_style, t_cap, t_join);
    // Width 0 is the starting value and still draws a line one pixel wide, as StrokeAndFillInsets
    // shows.
    EXPECT_EQ(t_width, 0);
    EXPECT_EQ(t_style, kTsContextLineStyleSolid);
    EXPECT_EQ(t_cap, kTsContextCapStyleButt);
    EXPECT_EQ(t_join, kTsContextJoinStyleBevel);
    TsGContextRef t_locked = nullptr;
    // The lock hands out the canvas's own context, not another one, and wants one unlock for each
    // lock.
    ASSERT_TRUE(c->lockgcontext(t_locked));
    EXPECT_EQ(t_locked, t_canvas.gcontext);
    c->unlockgcontext(t_locked);
    EXPECT_TRUE(TsGContextIsValid(t_canvas.gcontext)); // save and restore balanced

    TsOffscreenGraphicsContext t_offscreen(4, 4, true);
    EXPECT_EQ(t_offscreen.gettype(), kTsContextTypeOffscreen);
    EXPECT_NE(t_offscreen.getgcontextref(), nullptr);
}

TEST(GraphicsContext, StandardColoursAndInkNames)
{
    TsTestCanvas t_canvas(4, 4);
    TsContext *c = t_canvas.context;
    EXPECT_EQ(c->getblack().red, 0);
    // Colours hold 16 bits a channel: the 8-bit grey 0x80 repeated in both bytes is 0x8080.
    EXPECT_EQ(c->getwhite().green, 0xFFFF);
    EXPECT_EQ(c->getgray().blue, 0x8080);
    // Static, because the hook is a plain function pointer whose lambda cannot capture a local,
    // and because the getter's result is compared by address.
    static TsColor s_screen_gray = TsTestColor(1, 2, 3);
    Tscontextstandardcolorhook = [](TsContextStandardColor p_which) -> const TsColor * {
        return p_which == kTsContextStandardColorGray ? &s_screen_gray : nullptr;
    };
    EXPECT_EQ(&c->getgray(), &s_screen_gray);
    EXPECT_EQ(c->getwhite().red, 0xFFFF); // the screen gives none: the default
    // The hook is global to the process and would otherwise change the colours of later tests.
    Tscontextstandardcolorhook = nullptr;

    EXPECT_STREQ(TsContextInkGetName(3), "srcCopy");
    EXPECT_STREQ(TsContextInkGetName(25), "adMin");
    // 49 is the last ink with a name; the next code must answer null instead of reading past the
    // table.
    EXPECT_STREQ(TsContextInkGetName(49), "blendExclusion");
    EXPECT_EQ(TsContextInkGetName(50), nullptr);
}

TEST(GraphicsContext, InkCodesBecomeTheirBlendModes)
{
    // The blend mode of each ink 0 to 49, written out from the ink table.
    static const int s_modes[50] = {
        28, 29, 30, 2,  32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 2,  2,  44, 45, 46, 47, 48, 49, 50,
        51, 0,  52, 53, 2,  6,  3,  7,  4,  8,  5,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23,
    };
    // Plain numbers are compared, so renumbering the blend modes breaks this as surely as a wrong
    // table entry. Inks 3, 16, 17 and 29 share mode 2.
    for (uint32_t t_ink = 0; t_ink < 50; t_ink++)
        EXPECT_EQ(TsGraphicsContextInkToBlendMode(t_ink), s_modes[t_ink]) << "ink " << t_ink;
    // Codes past the table, up to the largest 8-bit value, fall back to source over.
    for (uint32_t t_ink : {50u, 60u, 255u})
        EXPECT_EQ(TsGraphicsContextInkToBlendMode(t_ink), kTsGBlendModeSourceOver);
}

TEST(GraphicsContext, InkResultsFollowThePixelOperations)
{
    // (ink, source colour, destination pixel, expected pixel, tolerance):
    // the raster and arithmetic results are exact; the blend modes allow
    // one step of rounding.
    struct Case
    {
        uint8_t ink;
        uint8_t red, green, blue;
        // Both are 0xAARRGGBB, while the source colour above is always opaque.
        uint32_t destination, expected;
        int tolerance;
    } t_cases[] = {
        {kTsContextInkSrcCopy, 10, 20, 30, 0xFFFFFFFF, 0xFF0A141E, 0},
        {60, 10, 20, 30, 0xFFFFFFFF, 0xFF0A141E, 0},               // above 49: srcCopy
        {kTsContextInkSrcXor, 0, 255, 0, 0xFFFF0000, 0xFFFFFF00, 0}, // s XOR t
        {kTsContextInkClear, 10, 20, 30, 0xFF808080, 0xFF000000, 0},
        {kTsContextInkSet, 10, 20, 30, 0xFF808080, 0xFFFFFFFF, 0},
        {kTsContextInkNoop, 10, 20, 30, 0xFF405060, 0xFF405060, 0},
        {kTsContextInkNotSrcCopy, 255, 0, 0, 0xFF000000, 0xFF00FFFF, 0},
        {kTsContextInkSrcAnd, 0xF0, 0x0F, 0xFF, 0xFF3C3C3C, 0xFF300C3C, 0},
        {kTsContextInkBlend, 255, 255, 255, 0xFF000000, 0xFF7F7F7F, 0}, // (s + t) >> 1
        {kTsContextInkAddPin, 128, 128, 128, 0xFF808080, 0xFFFFFFFF, 0},
        {kTsContextInkAddOver, 128, 128, 128, 0xFF808080, 0xFF000000, 0},
        {kTsContextInkSubOver, 32, 16, 16, 0xFF102030, 0xFF10F0E0, 0}, // no borrow between channels
        {kTsContextInkSubPin, 32, 16, 16, 0xFF102030, 0xFF100000, 0},
        {kTsContextInkAddMax, 32, 16, 16, 0xFF102030, 0xFF202030, 0},
        {kTsContextInkAdMin, 32, 16, 16, 0xFF102030, 0xFF101010, 0},
        {kTsContextInkBlendClear, 10, 20, 30, 0xFF808080, 0x00000000, 0},
        {kTsContextInkBlendMultiply, 128, 128, 128, 0xFF808080, 0xFF404040, 1},
        {kTsContextInkBlendScreen, 128, 128, 128, 0xFF808080, 0xFFC0C0C0, 1},
        {kTsContextInkBlendDifference, 128, 128, 128, 0xFFFFFFFF, 0xFF7F7F7F, 1},
        {kTsContextInkBlendDarken, 200, 10, 128, 0xFF6464FF, 0xFF640A80, 1},
        {kTsContextInkBlendLighten, 200, 10, 128, 0xFF6464FF, 0xFFC864FF, 1},
        {kTsContextInkBlendDstOver, 10, 20, 30, 0xFF405060, 0xFF405060, 0}, // an opaque destination stays
    };
    // The arithmetic treats each channel alone. SubOver takes the destination from the source
    // modulo 256: 0x20 - 0x10 = 0x10, 0x10 - 0x20 = 0xF0 and 0x10 - 0x30 = 0xE0; SubPin stops the
    // last two at 0. Multiply gives 128 * 128 / 255, about 64 or 0x40, and screen 128 + 128 - 64 =
    // 192 or 0xC0.
    for (const Case &t_case : t_cases)
    {
        // The cast matters: an 8-bit value would print as a character.
        SCOPED_TRACE(int(t_case.ink));
        // A new canvas for each case, since an ink that reads the destination would otherwise
        // build on the result of the case before.
        TsTestCanvas t_canvas(4, 4, t_case.destination);
        TsContext *c = t_canvas.context;
        c->setquality(kTsContextQualityPlain);
        c->setforeground(TsTestColor(t_case.red, t_case.green, t_case.blue));
        c->setfunction(t_case.ink);
        // The getter returns the code as set, even 60, which draws like srcCopy.
        EXPECT_EQ(c->getfunction(), t_case.ink);
        c->fillrect({1, 1, 2, 2});
        EXPECT_TRUE(PixelNear(t_canvas.pixel(1, 1), t_case.expected, t_case.tolerance));
        EXPECT_EQ(t_canvas.pixel(0, 0), t_case.destination); // outside the shape nothing changes
    }
}

TEST(GraphicsContext, TranslucentImageSourceOver)
{
    // (128; 128, 128, 128) over (128; 64, 32, 16) gives (192; 160, 144, 136).
    uint32_t t_source[4] = {0x80808080, 0x80808080, 0x80808080, 0x80808080};
    // The colours are already multiplied by alpha: the source goes in whole and the destination is
    // scaled by 127/255, so red is 128 + 64 * 127 / 255, about 160.
    TsGRaster t_raster{kTsGRasterFormatARGB, 2, 2, 8, t_source};
    TsGImageRef t_image = nullptr;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    TsTestCanvas t_canvas(4, 4, 0x80402010);
    TsImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    t_canvas.context->setfunction(kTsContextInkBlendSrcOver);
    t_canvas.context->drawimage(t_descriptor, 0, 0, 2, 2, 1, 1);
    EXPECT_TRUE(PixelNear(t_canvas.pixel(1, 1), 0xC0A09088, 1));
    EXPECT_EQ(t_canvas.pixel(3, 3), 0x80402010u);
    TsGImageRelease(t_image);
}

TEST(GraphicsContext, StrokeAndFillInsets)
{
    // Width 0 strokes (10.5, 10.5, 19, 19): the pixels 10 to 29 on the outline.
    TsTestCanvas t_canvas(40, 40);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setforeground(c->getblack());
    c->drawrect({10, 10, 20, 20});
    EXPECT_NE(t_canvas.pixel(10, 10), 0u);
    EXPECT_NE(t_canvas.pixel(29, 29), 0u);
    EXPECT_NE(t_canvas.pixel(29, 15), 0u);
    // The right edge of the path is at 10.5 + 19 = 29.5, in the middle of column 29. Column 30 is
    // therefore outside, and 11 already belongs to the hollow.
    EXPECT_EQ(t_canvas.pixel(30, 15), 0u);
    EXPECT_EQ(t_canvas.pixel(11, 15), 0u);

    // Width 4 inside strokes (12, 12, 16, 16): 10..30 less 14..26.
    TsTestCanvas t_wide(40, 40);
    c = t_wide.context;
    c->setquality(kTsContextQualityPlain);
    c->setlineatts(4, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleMiter);
    c->setmiterlimit(10);
    c->drawrect({10, 10, 20, 20}, true);
    EXPECT_NE(t_wide.pixel(10, 10), 0u);
    EXPECT_NE(t_wide.pixel(13, 20), 0u);
    // The stroke reaches 2 to each side of its path at 12, so columns 10 to 13 are lit and 14
    // begins the hollow.
    EXPECT_EQ(t_wide.pixel(14, 20), 0u);
    EXPECT_NE(t_wide.pixel(29, 20), 0u);
    EXPECT_EQ(t_wide.pixel(30, 20), 0u);
    EXPECT_EQ(t_wide.pixel(9, 20), 0u);

    // fillrect inside with width 0 fills (10.5, 10.5, 19, 19): antialiased,
    // the outermost pixels are half covered.
    TsTestCanvas t_fill(40, 40);
    c = t_fill.context;
    // Half coverage only shows with antialiasing; half of 255 is about 128.
    c->setquality(kTsContextQualityAntialiased);
    c->fillrect({10, 10, 20, 20}, true);
    EXPECT_NEAR(Channel(t_fill.pixel(10, 20), 24), 128, 2);
    EXPECT_EQ(Channel(t_fill.pixel(11, 20), 24), 255);
    EXPECT_NEAR(Channel(t_fill.pixel(29, 20), 24), 128, 2);
    EXPECT_EQ(Channel(t_fill.pixel(30, 20), 24), 0);
}

TEST(GraphicsContext, SinglePointDotKeepsTheLineAttributes)
{
    TsTestCanvas t_canvas(40, 20);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setlineatts(4, kTsContextLineStyleSolid, kTsContextCapStyleRound, kTsContextJoinStyleRound);
    TsPoint t_point = {10, 10};
    // A single point has no length to stroke, yet it must leave a dot the size of the line width.
    c->drawlines(&t_point, 1);
    // A square about 4 wide round the dot: its corners are lit.
    EXPECT_NE(t_canvas.pixel(9, 9), 0u);
    EXPECT_NE(t_canvas.pixel(11, 11), 0u);
    EXPECT_EQ(t_canvas.pixel(14, 10), 0u);
    uint16_t t_width, t_style, t_cap, t_join;
    // This reads the remembered state only; the line drawn next shows what the library itself
    // uses.
    c->getlineatts(t_width, t_style, t_cap, t_join);
    EXPECT_EQ(t_cap, kTsContextCapStyleRound);
    // The library's cap is still round: a line's end is rounded off.
    c->drawline(25, 10, 35, 10);
    EXPECT_NE(t_canvas.pixel(24, 10), 0u);  // within the round cap
    // With width 4 the cap has radius 2. This pixel is two left and two up from the line's end,
    // about 2.8 away, so the circle misses it.
    EXPECT_EQ(t_canvas.pixel(23, 8), 0u);   // beyond it (a square cap would cover it)
}

TEST(GraphicsContext, ArrowBitsAndDashes)
{
    TsTestCanvas t_canvas(40, 20);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    // The arrow flag shares the cap word and must not come back from the getter.
    c->setlineatts(1, kTsContextLineStyleSolid, kTsContextCapStyleRound | kTsContextCapStyleStartArrow, kTsContextJoinStyleBevel);
    uint16_t t_width, t_style, t_cap, t_join;
    c->getlineatts(t_width, t_style, t_cap, t_join);
    EXPECT_EQ(t_cap, kTsContextCapStyleRound);

    // Dashes set while the style is solid stay off the line ...
    const uint8_t t_dashes[2] = {2, 2};
    c->setlineatts(1, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    c->setdashes(0, t_dashes, 2);
    c->drawline(0, 2, 20, 2);
    int t_lit = 0;
    // Scans the full canvas width, so a line running on past x 20 would be counted too.
    for (uint32_t x = 0; x < 40; x++)
        t_lit += t_canvas.pixel(x, 2) != 0;
    EXPECT_EQ(t_lit, 20);
    // ... until the style becomes dashed: 2 on, 2 off.
    c->setlineatts(1, kTsContextLineStyleOnOffDash, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    c->drawline(0, 6, 20, 6);
    std::string t_row;
    for (uint32_t x = 0; x < 20; x++)
        t_row += t_canvas.pixel(x, 6) != 0 ? '#' : '.';
    // The period of 4 fits five times into the 20 pixels, beginning with a full dash.
    EXPECT_EQ(t_row, "##..##..##..##..##..");
    // A zero length dashes as a sliver, not an end of the dashing.
    const uint8_t t_zero[2] = {0, 3};
    c->setdashes(0, t_zero, 2);
    // What this line looks like is left open; the check is that the context has not gone into an
    // error state.
    c->drawline(0, 10, 20, 10);
    EXPECT_TRUE(TsGContextIsValid(t_canvas.gcontext));
}

namespace
{
// The pixels of [p_draw] on a fresh unantialiased canvas.
std::string Drawn(void (*p_draw)(TsContext *), uint32_t p_size = 40)
{
    // A canvas of its own for each call, so two pictures differ only by what p_draw does.
    TsTestCanvas t_canvas(p_size, p_size);
    // Partly covered edge pixels make curves that lie less than a pixel apart come out as
    // different strings.
    t_canvas.context->setquality(kTsContextQualityAntialiased);
    p_draw(t_canvas.context);
    std::string t_picture;
    // One letter for each pixel from its alpha alone, in 16 steps: 0 is 'a', 128 is 'i' and 255 is
    // 'p'. Colour does not count, nor does an alpha difference within one step.
    for (uint32_t t_pixel : t_canvas.pixels)
        t_picture += char('a' + (t_pixel >> 24) / 16);
    return t_picture;
}
} // namespace

TEST(GraphicsContext, ArcsCoincideWithTheLegacyPaths)
{
    // A one-pixel arc of the context and the adjusted legacy arc path are
    // the same curve: pixel for pixel, antialiased.
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawarc({3, 5, 30, 21}, 30, 200); }), Drawn([](TsContext *c) {
                  TsPath *t_path = TsPath::create_arc({3, 5, 30, 21}, 30, 200, true);
                  c->drawpath(t_path);
                  // The path belongs to whoever creates it, so each lambda releases its own once
                  // it is drawn.
                  t_path->release();
              }));
    // Starting at 300, a sweep of 120 passes through 360, so the wrap is compared as well.
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawsegment({3, 5, 30, 21}, 300, 120); }), Drawn([](TsContext *c) {
                  TsPath *t_path = TsPath::create_segment({3, 5, 30, 21}, 300, 120, true);
                  c->drawpath(t_path);
                  t_path->release();
              }));
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawroundrect({2, 3, 30, 20}, 12); }), Drawn([](TsContext *c) {
                  // The context takes a corner's diameter, the legacy builder its radius: 12
                  // against 6.
                  TsPath *t_path = TsPath::create_rounded_rectangle({2, 3, 30, 20}, 6, true);
                  c->drawpath(t_path);
                  t_path->release();
              }));
    // Filled segments coincide with the unadjusted legacy segment.
    EXPECT_EQ(Drawn([](TsContext *c) { c->fillarc({4, 4, 31, 17}, 45, 250); }), Drawn([](TsContext *c) {
                  TsPath *t_path = TsPath::create_segment({4, 4, 31, 17}, 45, 250, false);
                  c->fillpath(t_path, false);
                  t_path->release();
              }));
}

TEST(GraphicsContext, ArcAnglesAndRoundedCorners)
{
    // The picture of an untouched canvas, which the calls that draw nothing must match.
    std::string t_nothing = Drawn([](TsContext *) {});
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawarc({5, 5, 20, 20}, 0, 0); }), t_nothing);
    EXPECT_EQ(Drawn([](TsContext *c) { c->fillarc({5, 5, 20, 20}, 10, 0); }), t_nothing);
    // No height leaves no ellipse, whatever the sweep.
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawarc({5, 5, 20, 0}, 0, 90); }), t_nothing);
    // The sweep is capped, not reduced: 400 draws the full 360 and not 40. The start angle on the
    // next line does wrap, 450 becoming 90.
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawarc({5, 5, 20, 20}, 0, 400); }), Drawn([](TsContext *c) { c->drawarc({5, 5, 20, 20}, 0, 360); }));
    EXPECT_EQ(Drawn([](TsContext *c) { c->drawarc({5, 5, 20, 20}, 450, 60); }), Drawn([](TsContext *c) { c->drawarc({5, 5, 20, 20}, 90, 60); }));
    // A full circle filled: the line to the centre does not show.
    TsTestCanvas t_canvas(40, 40);
    t_canvas.context->setquality(kTsContextQualityPlain);
    t_canvas.context->fillarc({10, 10, 20, 20}, 0, 360);
    // With centre (20, 20) and radius 10 the centre, a point to its right and the leftmost column
    // are lit, while the corner of the box is not.
    EXPECT_NE(t_canvas.pixel(20, 20), 0u);
    EXPECT_NE(t_canvas.pixel(25, 20), 0u);
    EXPECT_NE(t_canvas.pixel(10, 20), 0u);
    EXPECT_EQ(t_canvas.pixel(10, 10), 0u);
    // Counter-clockwise on the screen: 0 to 90 is the top right quarter.
    TsTestCanvas t_quarter(40, 40);
    t_quarter.context->setquality(kTsContextQualityPlain);
    t_quarter.context->fillarc({10, 10, 20, 20}, 0, 90);
    // This pixel lies right of and above the centre (20, 20); of the two that must stay clear one
    // is to the left and the other below.
    EXPECT_NE(t_quarter.pixel(24, 15), 0u);
    EXPECT_EQ(t_quarter.pixel(15, 15), 0u);
    EXPECT_EQ(t_quarter.pixel(24, 25), 0u);

    // Corner size 10 is radius 5; an oversized corner stops at half the sides.
    TsTestCanvas t_round(110, 60);
    TsContext *c = t_round.context;
    c->setquality(kTsContextQualityPlain);
    c->fillroundrect({0, 0, 100, 50}, 10);
    // Pixel (0, 0) is about 6.4 from the corner's centre (5, 5), outside radius 5; at 5 along
    // either side the straight edge begins.
    EXPECT_EQ(t_round.pixel(0, 0), 0u);
    EXPECT_NE(t_round.pixel(5, 0), 0u);
    EXPECT_NE(t_round.pixel(0, 5), 0u);
    EXPECT_EQ(t_round.pixel(99, 49), 0u);
    EXPECT_NE(t_round.pixel(94, 49), 0u);
    // Half the sides are 10 and 4, so the corners meet at the middles of the edges, (10, 52) and
    // (0, 56), which stay lit. Column 20 shows that nothing spills past the right side.
    c->fillroundrect({0, 52, 20, 8}, 200);
    for (uint32_t y = 52; y < 60; y++)
        EXPECT_EQ(t_round.pixel(20, y), 0u);
    EXPECT_EQ(t_round.pixel(0, 52), 0u);
    EXPECT_NE(t_round.pixel(10, 52), 0u);
    EXPECT_NE(t_round.pixel(0, 56), 0u);
}

TEST(GraphicsContext, QualityUnderAFractionalScale)
{
    // Scaled by 1.5 the context keeps antialiasing whatever it is asked.
    TsTestCanvas t_canvas(40, 40, 0, 1.5f);
    t_canvas.context->setquality(kTsContextQualityPlain);
    t_canvas.context->fillrect({1, 1, 5, 5});
    // Device edges at 1.5 and 9: the first column is half covered.
    EXPECT_NEAR(Channel(t_canvas.pixel(1, 4), 24), 128, 2);
    EXPECT_EQ(Channel(t_canvas.pixel(4, 4), 24), 255);

    TsTestCanvas t_integral(40, 40, 0, 2);
    t_integral.context->setquality(kTsContextQualityPlain);
    // At a whole-number scale plain quality is honoured, so even a curve's edge gives no alpha in
    // between.
    t_integral.context->fillarc({1, 1, 15, 15}, 0, 360);
    for (uint32_t t_pixel : t_integral.pixels)
        EXPECT_TRUE(t_pixel == 0 || t_pixel == 0xFF000000u) << std::hex << t_pixel;
}

TEST(GraphicsContext, ClipsAndOrigins)
{
    TsTestCanvas t_canvas(40, 40);
    TsContext *c = t_canvas.context;
    TsRectangle t_clip = c->getclip();
    EXPECT_EQ(t_clip.x, 0);
    EXPECT_EQ(t_clip.width, 40);
    // Saved so that restore takes both clips off again before the origin is tried.
    c->save();
    c->setclip({5, 6, 10, 12});
    t_clip = c->getclip();
    EXPECT_EQ(t_clip.x, 5);
    EXPECT_EQ(t_clip.y, 6);
    EXPECT_EQ(t_clip.width, 10);
    EXPECT_EQ(t_clip.height, 12);
    // Intersects with the clip in force: 5 to 15 and 0 to 8 leave 5 to 8 across, 6 to 18 and 0 to
    // 8 leave 6 to 8 down.
    c->cliprect({0, 0, 8, 8});
    t_clip = c->getclip();
    EXPECT_EQ(t_clip.width, 3);
    EXPECT_EQ(t_clip.height, 2);
    c->setquality(kTsContextQualityPlain);
    // Fills the whole canvas, so what stays clear shows the clip and not the shape.
    c->fillrect({0, 0, 40, 40});
    EXPECT_NE(t_canvas.pixel(5, 6), 0u);
    EXPECT_EQ(t_canvas.pixel(8, 6), 0u);
    c->restore();
    c->setorigin(10, 20);
    c->fillrect({10, 20, 1, 1}); // lands at (0, 0)
    EXPECT_NE(t_canvas.pixel(0, 0), 0u);
    c->clearorigin();
    // With the old origin still set this would land at (29, 19).
    c->fillrect({39, 39, 1, 1});
    EXPECT_NE(t_canvas.pixel(39, 39), 0u);

    // Under a fractional scale setclip snaps outward to device pixels.
    TsTestCanvas t_scaled(40, 40, 0, 1.5f);
    t_scaled.context->setclip({1, 1, 3, 3});
    TsGRectangle t_device = TsGContextGetDeviceClipBounds(t_scaled.gcontext);
    EXPECT_FLOAT_EQ(t_device.x, 1);
    EXPECT_FLOAT_EQ(t_device.width, 5); // 1.5 .. 6 becomes 1 .. 6
}

TEST(GraphicsContext, HostileSizesSaturate)
{
    TsTestCanvas t_canvas(16, 16);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    // The largest 16-bit width, with every bit of the cap and join words set.
    c->setlineatts(65535, kTsContextLineStyleOnOffDash, 0xFFFF, 0xFFFF);
    c->drawline(-32768, -32768, 32767, 32767);
    // Back to ordinary attributes, so that the inset of the fill below is half a pixel again.
    c->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    // Runs from -32768 to 32767 and so covers the canvas, of which two opposite corners are
    // checked.
    c->fillrect({-32768, -32768, 65535, 65535}, true);
    EXPECT_EQ(t_canvas.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(t_canvas.pixel(15, 15), 0xFF000000u);
    c->drawarc({-32768, -32768, 65535, 65535}, 65535, 65535);
    c->fillroundrect({-32768, -32768, 65535, 65535}, 65535);
    c->setorigin(-32768, 32767);
    // Less the origin, x becomes 32767 + 32768 = 65535 and y -32768 - 32767 = -65535, both beyond
    // signed 16 bits.
    c->drawroundrect({32767, -32768, 65535, 65535}, 65535, true);
    c->clearorigin();
    TsPoint t_points[3] = {{-32768, 0}, {32767, 32767}, {0, -32768}};
    c->fillpolygon(t_points, 3);
    c->drawlines(t_points, 3, true);
    // With a count of 0 the null array must not be read.
    c->drawlines(nullptr, 0);
    c->fillrects(nullptr, 0);
    // The drawing since the fill is judged by this alone: no size may put the context into an
    // error state.
    EXPECT_TRUE(TsGContextIsValid(t_canvas.gcontext));
    // A clip past the 16-bit rectangle answers its limits.
    TsTestCanvas t_big(16, 16, 0, 4096);
    TsRectangle t_clip = t_big.context->getclip();
    EXPECT_EQ(t_clip.x, 0);
    EXPECT_EQ(t_clip.width, 1);
    // A context whose pixels cannot be made draws nothing and answers sanely.
    TsGraphicsContext t_none(100000, 100000, true);
    EXPECT_EQ(t_none.getgcontextref(), nullptr);
    t_none.fillrect({0, 0, 10, 10});
    EXPECT_EQ(t_none.getclip().width, 0);
}

TEST(GraphicsContext, FillStyles)
{
    // A tiled style without a pattern paints solid.
    TsTestCanvas t_canvas(8, 8);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setfillstyle(kTsContextFillStyleTiled, nullptr, 3, 3);
    c->fillrect({0, 0, 8, 8});
    // Opaque black is the foreground a new context starts with; no colour has been set here.
    for (uint32_t t_pixel : t_canvas.pixels)
        EXPECT_EQ(t_pixel, 0xFF000000u);
    uint16_t t_style;
    TsPattern *t_pattern;
    int16_t t_x, t_y;
    c->getfillstyle(t_style, t_pattern, t_x, t_y);
    EXPECT_EQ(t_pattern, nullptr);

    // Stippled: every other pixel, in a checkerboard.
    TsTestCanvas t_stipple(8, 8);
    c = t_stipple.context;
    c->setquality(kTsContextQualityPlain);
    c->setfillstyle(kTsContextFillStyleStippled, nullptr, 0, 0);
    c->fillrect({0, 0, 8, 8});
    int t_lit = 0;
    for (uint32_t y = 0; y < 8; y++)
        for (uint32_t x = 0; x < 8; x++)
        {
            t_lit += t_stipple.pixel(x, y) != 0;
            // The first column has no left neighbour. Every other pixel must differ from the one
            // before it, which makes 4 lit in each row of 8 and 32 in all.
            if (x > 0)
            {
                EXPECT_NE(t_stipple.pixel(x, y) != 0, t_stipple.pixel(x - 1, y) != 0);
            }
        }
    EXPECT_EQ(t_lit, 32);
    // Solid again drops the stipple.
    c->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
    c->fillrect({0, 0, 8, 8});
    for (uint32_t t_pixel : t_stipple.pixels)
        EXPECT_EQ(t_pixel, 0xFF000000u);
}

TEST(GraphicsContext, GradientsPaintFillsAndNoneIsIgnored)
{
    // Offsets run from 0 to 65535 over the ramp, and colours are 0xAARRGGBB.
    TsGradientFillStop t_ramp[2] = {{0, 0xFFFF0000, 0, 0}, {65535, 0xFF0000FF, 0, 0}};
    TsGradientFill t_gradient{};
    t_gradient.flags = kTsGradientFillKindLinear;
    t_gradient.ramp_length = 2;
    // The ramp starts at the origin and ends at the primary point, so it spans the canvas's 32
    // columns; the secondary point lies at a right angle to it.
    t_gradient.origin = {0, 0};
    t_gradient.primary = {32, 0};
    t_gradient.secondary = {0, 32};
    t_gradient.ramp = t_ramp;
    TsTestCanvas t_canvas(32, 4);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setgradient(&t_gradient);
    c->setgradient(nullptr); // ignored: the gradient stays the paint
    c->fillrect({0, 0, 32, 4});
    uint32_t t_left = t_canvas.pixel(0, 1), t_right = t_canvas.pixel(31, 1);
    // Pixel 0 is sampled at its centre, 0.5 / 32 along the ramp, so red is near 251 and not 255;
    // hence limits instead of exact values. At column 16 it is 255 * (1 - 16.5 / 32), about 124.
    EXPECT_GT(Channel(t_left, 16), 240);
    EXPECT_LT(Channel(t_left, 0), 15);
    EXPECT_GT(Channel(t_right, 0), 240);
    EXPECT_LT(Channel(t_right, 16), 15);
    EXPECT_NEAR(Channel(t_canvas.pixel(16, 1), 16), 128, 10);
    // A foreground colour replaces the gradient.
    c->setforeground(c->getwhite());
    c->fillrect({0, 0, 32, 4});
    EXPECT_EQ(t_canvas.pixel(31, 1), 0xFFFFFFFFu);
    // Kind 0 or an empty ramp sets nothing.
    t_gradient.flags = 0;
    c->setgradient(&t_gradient);
    t_gradient.flags = kTsGradientFillKindRadial;
    // The ramp pointer still leads to two stops; the length alone makes it empty.
    t_gradient.ramp_length = 0;
    c->setgradient(&t_gradient);
    c->setforeground(TsTestColor(1, 2, 3));
    c->fillrect({0, 0, 32, 4});
    EXPECT_EQ(t_canvas.pixel(5, 1), 0xFF010203u);
}

TEST(GraphicsContext, TranslucentGradientsBlendWithWhatIsBeneath)
{
    // From clear red to opaque blue over white: the white shows through in
    // proportion, so green (in neither stop) runs from 255 down to 0.
    TsGradientFillStop t_ramp[2] = {{0, 0x00FF0000, 0, 0}, {65535, 0xFF0000FF, 0, 0}};
    TsGradientFill t_gradient{};
    t_gradient.flags = kTsGradientFillKindLinear;
    t_gradient.ramp_length = 2;
    t_gradient.origin = {0, 0};
    t_gradient.primary = {32, 0};
    t_gradient.secondary = {0, 32};
    t_gradient.ramp = t_ramp;
    TsTestCanvas t_canvas(32, 4, 0xFFFFFFFF);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setgradient(&t_gradient);
    c->fillrect({0, 0, 32, 4});
    for (uint32_t y = 0; y < 4; y++)
    {
        EXPECT_GT(Channel(t_canvas.pixel(0, y), 8), 240);
        EXPECT_NEAR(Channel(t_canvas.pixel(16, y), 8), 128, 10);
        // Colours are mixed before alpha is applied: halfway the paint is red 128 at alpha one
        // half, so over white red is 64 + 127, about 191. Mixing colours already multiplied by
        // alpha would give about 128.
        EXPECT_NEAR(Channel(t_canvas.pixel(16, y), 16), 191, 10);
        EXPECT_LT(Channel(t_canvas.pixel(31, y), 8), 15);
        EXPECT_GT(Channel(t_canvas.pixel(31, y), 0), 240);
    }
}

TEST(GraphicsContext, OpacityGroups)
{
    TsTestCanvas t_canvas(8, 8, 0xFF000000);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    // Set before begin, so it applies to the group as a whole.
    c->setopacity(128);
    EXPECT_EQ(c->getopacity(), 128);
    c->begin(true);
    // Full opacity inside keeps the shape from being dimmed twice: white at 128 over black is
    // 0x80, but at 128 twice it would be about 0x40.
    c->setopacity(255);
    c->setforeground(c->getwhite());
    c->fillrect({0, 0, 4, 8});
    c->end();
    EXPECT_TRUE(PixelNear(t_canvas.pixel(1, 1), 0xFF808080, 1));
    // The group holds nothing here, so the black beneath is unchanged.
    EXPECT_EQ(t_canvas.pixel(6, 1), 0xFF000000u);
}

namespace
{
// A bitmap-effects record stand-in: the presence word and the five
// effects' words, read back through the hook.
struct FakeEffects
{
    // One bit for each effect, in the order of the words: the drop shadow is 0x01, the inner glow
    // 0x08.
    uint32_t flags;
    // The effects come in the order drop shadow, inner shadow, outer glow, inner glow, colour
    // overlay. The first word of each is the colour, the second the settings; for the shadows the
    // third holds the distance and the knockout bit.
    uint32_t words[5][3];
};

void ReadFakeEffects(const TsBitmapEffects *p_effects, uint32_t &r_flags, uint32_t (&r_words)[5][3])
{
    // The pointer must really be a FakeEffects, cast by the test, as nothing checks the cast back.
    const FakeEffects *t_fake = reinterpret_cast<const FakeEffects *>(p_effects);
    r_flags = t_fake->flags;
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 3; j++)
            r_words[i][j] = t_fake->words[i][j];
}

uint32_t Settings(uint32_t p_blend, uint32_t p_size, uint32_t p_spread, uint32_t p_high)
{
    // The blend code takes bits 0 to 6, the size 7 to 14, the spread 15 to 22, and the angle
    // starts at 23. Nothing is masked, so a value too large spills into the next field.
    // Settings(1, 8, 51, 90) is 1 | 0x400 | 0x198000 | 0x2D000000.
    return p_blend | p_size << 7 | p_spread << 15 | p_high << 23;
}
} // namespace

TEST(GraphicsContext, BitmapEffectsConvertAsTheTablesSay)
{
    FakeEffects t_record{};
    t_record.flags = 0x1F;
    t_record.words[0][0] = 0x80112233;                   // drop shadow
    t_record.words[0][1] = Settings(1, 8, 51, 90);       // multiply, size 8, spread 51, 90 degrees
    t_record.words[0][2] = 5 | 0x8000;                   // distance 5, knockout
    t_record.words[1][0] = 0x40000000;                   // inner shadow
    t_record.words[1][1] = Settings(6, 3, 0, 0);         // colour dodge, angle 0
    t_record.words[1][2] = 7;
    t_record.words[2][1] = Settings(15, 255, 255, 0);    // outer glow: luminosity
    t_record.words[3][1] = Settings(9, 4, 0, 0) | 0x80000000u; // inner glow, source bit set
    t_record.words[4][0] = 0xFF00FF00;                   // colour overlay
    t_record.words[4][1] = 8;                            // hard light

    TsGBitmapEffects t_effects;
    // With no hook set nothing can read the record, and the conversion must report failure.
    EXPECT_FALSE(TsGraphicsContextConvertBitmapEffects(reinterpret_cast<TsBitmapEffects *>(&t_record), t_effects));
    Tscontextreadbitmapeffectshook = ReadFakeEffects;
    ASSERT_TRUE(TsGraphicsContextConvertBitmapEffects(reinterpret_cast<TsBitmapEffects *>(&t_record), t_effects));
    EXPECT_EQ(t_effects.flags, 0x1F);
    EXPECT_EQ(t_effects.drop_shadow.colour, 0x80112233u);
    EXPECT_EQ(t_effects.drop_shadow.blend_mode, kTsGBlendModeMultiply);
    EXPECT_FLOAT_EQ(t_effects.drop_shadow.size, 8);
    // The spread byte is scaled to the range 0 to 1: 51 / 255 = 0.2, and 255 gives 1 for the outer
    // glow.
    EXPECT_FLOAT_EQ(t_effects.drop_shadow.spread, 0.2f);
    // Distance and angle become an offset with y running downward: 5 at 90 degrees is (0, 5), and
    // 7 at 0 degrees is (7, 0) for the inner shadow.
    EXPECT_FLOAT_EQ(t_effects.drop_shadow.x_offset, 0);
    EXPECT_FLOAT_EQ(t_effects.drop_shadow.y_offset, 5);
    EXPECT_TRUE(t_effects.drop_shadow.knockout);
    EXPECT_EQ(t_effects.inner_shadow.blend_mode, kTsGBlendModeColorDodge);
    EXPECT_FLOAT_EQ(t_effects.inner_shadow.x_offset, 7);
    EXPECT_FLOAT_EQ(t_effects.inner_shadow.y_offset, 0);
    EXPECT_EQ(t_effects.outer_glow.blend_mode, kTsGBlendModeLuminosity);
    EXPECT_FLOAT_EQ(t_effects.outer_glow.size, 255);
    EXPECT_FLOAT_EQ(t_effects.outer_glow.spread, 1);
    EXPECT_EQ(t_effects.inner_glow.blend_mode, kTsGBlendModeSoftLight);
    // The source bit set means not inverted; further down the same effect without the bit comes
    // out inverted.
    EXPECT_FALSE(t_effects.inner_glow.inverted);
    EXPECT_EQ(t_effects.color_overlay.colour, 0xFF00FF00u);
    EXPECT_EQ(t_effects.color_overlay.blend_mode, kTsGBlendModeHardLight);

    // Only the present effects are passed on.
    t_record.flags = 0x08;
    t_record.words[3][1] = Settings(0, 4, 0, 0);
    ASSERT_TRUE(TsGraphicsContextConvertBitmapEffects(reinterpret_cast<TsBitmapEffects *>(&t_record), t_effects));
    EXPECT_EQ(t_effects.flags, kTsGBitmapEffectsInnerGlow);
    EXPECT_TRUE(t_effects.inner_glow.inverted);

    // A drop shadow drawn through a group falls below and right.
    t_record.flags = 0x01;
    t_record.words[0][0] = 0xFF000000;
    t_record.words[0][1] = Settings(0, 0, 0, 0);
    // Distance 4 at angle 0 moves the shadow 4 across, so the square from 2 to 10 casts one over
    // columns 6 to 14. Size 0 leaves its edge sharp.
    t_record.words[0][2] = 4;
    TsTestCanvas t_canvas(20, 20, 0xFFFFFFFF);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    ASSERT_TRUE(c->begin_with_effects(reinterpret_cast<TsBitmapEffects *>(&t_record), {2, 2, 8, 8}));
    c->setforeground(TsTestColor(255, 0, 0));
    c->fillrect({2, 2, 8, 8});
    c->end();
    EXPECT_EQ(t_canvas.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Channel(t_canvas.pixel(12, 8), 16), 0); // in the shadow: dark
    EXPECT_EQ(t_canvas.pixel(1, 1), 0xFFFFFFFFu);
    Tscontextreadbitmapeffectshook = nullptr;
}

TEST(GraphicsContext, ImagesAtDensityTwoAndUnclippedPlacement)
{
    // A nine-part image of density 2 with centre (10, 10, 2, 2): source
    // edges 20 and 24, corners of 20 pixels that appear 10 units wide.
    const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
    std::vector<uint32_t> t_pixels(44 * 44);
    // Only x decides the colour, so the three bands stand for the left, middle and right parts.
    for (uint32_t y = 0; y < 44; y++)
        for (uint32_t x = 0; x < 44; x++)
            t_pixels[y * 44 + x] = x < 20 ? kRed : (x < 24 ? kGreen : kBlue);
    TsGRaster t_raster{kTsGRasterFormatNone, 44, 44, 176, t_pixels.data()};
    TsGImageRef t_image = nullptr;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    TsTestCanvas t_canvas(64, 64);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    t_descriptor.flags = kTsImageDescriptorHasCenter | kTsImageDescriptorHasTransform;
    t_descriptor.transform = TsGAffineTransformMakeScale(2, 2);
    t_descriptor.center = TsGRectangleMake(10, 10, 2, 2);
    // Two pixels to a unit: the image of 44 pixels is 22 units wide, and the transform doubles
    // that to 44.
    t_descriptor.x_scale = t_descriptor.y_scale = 2;
    c->drawimage(t_descriptor, 0, 0, 44, 44, 0, 0);
    // 44 units wide: red 0..10, green 10..34, blue 34..44.
    EXPECT_EQ(t_canvas.pixel(9, 5), kRed);
    EXPECT_EQ(t_canvas.pixel(10, 5), kGreen);
    EXPECT_EQ(t_canvas.pixel(33, 5), kGreen);
    EXPECT_EQ(t_canvas.pixel(34, 5), kBlue);
    EXPECT_EQ(t_canvas.pixel(43, 43), kBlue);
    EXPECT_EQ(t_canvas.pixel(44, 5), 0u);

    // Source point (0, 0) with a smaller area draws the whole image.
    TsTestCanvas t_whole(64, 64);
    TsImageDescriptor t_plain{};
    t_plain.image = t_image;
    // The 4 by 4 area does not limit the drawing: placed at (1, 1), all 44 pixels appear and end
    // with column 44.
    t_whole.context->drawimage(t_plain, 0, 0, 4, 4, 1, 1);
    EXPECT_EQ(t_whole.pixel(44, 44), kBlue);
    EXPECT_EQ(t_whole.pixel(45, 44), 0u);
    // A descriptor's transform acts about the image's corner.
    TsTestCanvas t_turned(64, 64);
    t_plain.flags = kTsImageDescriptorHasTransform;
    // Half size makes 22 pixels, from 10 to 32. Scaling about the canvas's origin would have put
    // the corner at 5.
    t_plain.transform = TsGAffineTransformMakeScale(0.5f, 0.5f);
    t_turned.context->drawimage(t_plain, 0, 0, 44, 44, 10, 10);
    EXPECT_EQ(t_turned.pixel(10, 10), kRed);
    EXPECT_EQ(t_turned.pixel(31, 31), kBlue);
    EXPECT_EQ(t_turned.pixel(32, 31), 0u);
    EXPECT_EQ(t_turned.pixel(9, 10), 0u);
    TsGImageRelease(t_image);
}

namespace
{
// What the drawing hook was last given. It is a global because the hooks are plain function
// pointers, whose lambdas cannot capture a local.
struct TextCall
{
    float x;
    int16_t y;
    TsRange range;
    bool rtl, breaking;
    // Counts on from call to call, so a call that must not happen shows as an unchanged number.
    int calls;
} s_text;
} // namespace

TEST(GraphicsContext, TextGoesThroughTheFontHooks)
{
    TsTestCanvas t_canvas(40, 20);
    TsContext *c = t_canvas.context;
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("hello", t_text));
    // Without the fonts nothing is drawn.
    c->drawtext(2, 10, t_text, nullptr, true, kTsDrawTextBreakingNone, kTsDrawTextDirectionLTR);
    for (uint32_t t_pixel : t_canvas.pixels)
        EXPECT_EQ(t_pixel, 0u);

    s_text = TextCall{};
    // Replaces the record as a whole but carries the count forward by one.
    Tscontextdrawtexthook = [](TsGContextRef, float p_x, int16_t p_y, TsStringRef, TsRange p_range, TsFont *, bool p_rtl,
                               bool p_break) { s_text = TextCall{p_x, p_y, p_range, p_rtl, p_break, s_text.calls + 1}; };
    // Each unit of the range measures 2.5, so 3 units give 7.5 and the rounding up of the box can
    // be seen.
    Tscontextmeasuretexthook = [](TsStringRef, TsRange p_range, TsFont *, const TsGAffineTransform &) { return p_range.length * 2.5f; };
    // Ascent 6 and descent 2 put the box for a baseline at 10 on rows 4 to 11.
    Tscontextfontmetricshook = [](TsFont *, int32_t &r_ascent, int32_t &r_descent) {
        r_ascent = 6;
        r_descent = 2;
    };
    c->setquality(kTsContextQualityPlain);
    c->setbackground(TsTestColor(0, 0, 255));
    c->setforeground(TsTestColor(255, 0, 0));
    // The range picks "ell" out of the string; the automatic breaking mode and the right-to-left
    // direction must both arrive at the hook as true.
    c->drawtext_substring(2.75f, 10, t_text, TsRangeMake(1, 3), nullptr, true, kTsDrawTextBreakingAuto, kTsDrawTextDirectionRTL);
    EXPECT_EQ(s_text.calls, 1);
    // The text keeps its fractional x, though the box behind it is truncated.
    EXPECT_FLOAT_EQ(s_text.x, 2.75f);
    EXPECT_EQ(s_text.y, 10);
    EXPECT_EQ(s_text.range.offset, 1u);
    EXPECT_EQ(s_text.range.length, 3u);
    EXPECT_TRUE(s_text.rtl);
    EXPECT_TRUE(s_text.breaking);
    // The box behind: x truncated to 2, ceil(7.5) = 8 wide, from y − ascent
    // for ascent plus descent, in the background colour.
    EXPECT_EQ(t_canvas.pixel(2, 4), 0xFF0000FFu);
    EXPECT_EQ(t_canvas.pixel(9, 11), 0xFF0000FFu);
    EXPECT_EQ(t_canvas.pixel(10, 8), 0u);
    EXPECT_EQ(t_canvas.pixel(2, 3), 0u);
    EXPECT_EQ(t_canvas.pixel(2, 12), 0u);
    // The foreground is back for the text itself.
    c->fillrect({30, 0, 1, 1});
    EXPECT_EQ(t_canvas.pixel(30, 0), 0xFFFF0000u);

    // The whole text, and empty text draws nothing.
    c->drawtext(0, 5, t_text, nullptr, false, kTsDrawTextBreakingNone, kTsDrawTextDirectionLTR);
    EXPECT_EQ(s_text.calls, 2);
    // Without a range given the hook receives the full length of "hello".
    EXPECT_EQ(s_text.range.length, 5u);
    EXPECT_FALSE(s_text.rtl);
    TsStringRef t_empty = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("", t_empty));
    c->drawtext(0, 5, t_empty, nullptr, true, kTsDrawTextBreakingNone, kTsDrawTextDirectionLTR);
    EXPECT_EQ(s_text.calls, 2);
    TsValueRelease(t_empty);
    TsValueRelease(t_text);
    // The hooks are global and would otherwise stay in force for other tests.
    Tscontextdrawtexthook = nullptr;
    Tscontextmeasuretexthook = nullptr;
    Tscontextfontmetricshook = nullptr;
}
