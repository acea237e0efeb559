// Scrollbars drawing themselves in the engine's looks: Windows 95 progress
// bars half and wholly filled, Motif scales upright and across, and the
// track and small thumb of a Motif scroll bar. The
// scenes are compared with tests/data/rendering/golden/scrollbar_*.png,
// which tests/data/rendering/gen_scrollbar_golden.py works out from the
// drawing rules; each scene here must set up what that script describes.

#include "controls/scrollbar.h"

#include "objects/object_globals.h"
#include "rendering_support.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using controls_test::Str;

// The canvases are kSize by kSize, and so is the dirty rectangle handed to draw, so a draw covers
// the whole canvas. The golden images are tied to this size.
constexpr uint32_t kSize = 40;
constexpr uint32_t kWhite = 0xFFFFFFFF;

const TsColor kBack = TsTestColor(0, 160, 0), kHilite = TsTestColor(0, 0, 200), kBorder = TsTestColor(230, 200, 0);
const TsColor kTop = TsTestColor(0, 180, 180), kBottom = TsTestColor(120, 60, 0), kShadow = TsTestColor(100, 100, 100);

// Tslook is a global that the tests overwrite, so the fixture keeps the value it found and puts it
// back. Make hands out scrollbars that the fixture owns: a test draws with them and must not
// destroy them itself.
class ScrollbarDrawTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the look saved is the one in force after it has
        // run.
        ControlsTest::SetUp();
        m_look = Tslook;
    }
    void TearDown() override
    {
        // The scrollbars go before the base fixture is torn down, and while the look they were
        // drawn with is still set.
        for (TsScrollbar *t_scrollbar : m_made)
            t_scrollbar->destroy();
        Tslook = m_look;
        ControlsTest::TearDown();
    }

    // An opaque scrollbar of [p_style] at [p_rect] over 0..100 at
    // [p_value], with the scenes' colours and a border of 2 when
    // [p_border].
    TsScrollbar *Make(TsScrollbarStyle p_style, TsRectangle p_rect, double p_value, bool p_border)
    {
        TsScrollbar *t_scrollbar = new TsScrollbar;
        // Recorded at once, so TearDown destroys it even when an expectation further down fails.
        m_made.push_back(t_scrollbar);
        TsExecContext ctxt;
        t_scrollbar->setflag(true, kTsObjectFlagVisible | kTsObjectFlagOpaque);
        t_scrollbar->setflag(p_border, kTsObjectFlagShowBorder);
        t_scrollbar->setflag(false, kTsObjectFlag3D | kTsObjectFlagTraversalOn);
        t_scrollbar->TsObject::setborderwidth(2);
        t_scrollbar->setrect(p_rect);
        t_scrollbar->SetStyle(ctxt, int32_t(p_style));
        // The end value comes before the thumb position, so that p_value is placed in 0..100 and
        // not in the default range, which ends at 65535.
        t_scrollbar->SetEndValue(ctxt, Str("100"));
        t_scrollbar->SetThumbPos(ctxt, p_value);
        const std::pair<uint32_t, TsColor> kSlots[] = {
            {1, kBack}, {2, kHilite}, {3, kBorder}, {4, kTop}, {5, kBottom}, {6, kShadow}};
        for (const auto &t_slot : kSlots)
        {
            // A colour slot has to be created before color can hand out the reference that is
            // assigned to.
            EXPECT_TRUE(TsObjectColorSlots::createcolor(t_scrollbar, t_slot.first));
            TsObjectColorSlots::color(t_scrollbar, t_slot.first) = t_slot.second;
        }
        return t_scrollbar;
    }

    // The settings belong to one canvas's context, so this is called again for each new canvas,
    // before anything is drawn on it.
    static void Prepare(TsContext *c)
    {
        c->setquality(kTsContextQualityPlain);
        c->setlineatts(1, kTsContextLineStyleSolid, kTsContextCapStyleSquare, kTsContextJoinStyleBevel);
    }

    std::vector<TsScrollbar *> m_made;
    uint16_t m_look;
};
} // namespace

TEST_F(ScrollbarDrawTest, WindowsProgressBars)
{
    // The look is set before Make, so that the setters and the draw run under the same one.
    Tslook = 5;
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Prepare(t_canvas.context);
    // Both bars share one canvas without touching: this one covers rows 2 to 13, the next rows 20
    // to 31.
    Make(kTsScrollbarStyleProgress, {2, 2, 36, 12}, 50, true)->draw(t_canvas.context, {0, 0, kSize, kSize}, false, false);
    Make(kTsScrollbarStyleProgress, {2, 20, 36, 12}, 100, true)->draw(t_canvas.context, {0, 0, kSize, kSize}, false, false);
    TsTestCompareWithGolden(t_canvas, "scrollbar_progress_windows");
}

TEST_F(ScrollbarDrawTest, MotifScales)
{
    Tslook = 2;
    {
        TsTestCanvas t_canvas(kSize, kSize, kWhite);
        Prepare(t_canvas.context);
        // Taller than wide, 16 by 36, which must make the scale upright.
        TsScrollbar *t_scale = Make(kTsScrollbarStyleScale, {4, 2, 16, 36}, 50, true);
        t_scale->draw(t_canvas.context, {0, 0, kSize, kSize}, false, false);
        EXPECT_FALSE(t_scale->ishorizontal());
        TsTestCompareWithGolden(t_canvas, "scrollbar_scale_vertical");
    }
    {
        TsTestCanvas t_canvas(kSize, kSize, kWhite);
        Prepare(t_canvas.context);
        TsScrollbar *t_scale = Make(kTsScrollbarStyleScale, {2, 12, 36, 16}, 100, false);
        // The orientation follows the rectangle at the draw.
        t_scale->setflag(false, kTsScrollbarFlagOrientation);
        t_scale->draw(t_canvas.context, {0, 0, kSize, kSize}, false, false);
        EXPECT_TRUE(t_scale->ishorizontal());
        TsTestCompareWithGolden(t_canvas, "scrollbar_scale_horizontal");
    }
}

TEST_F(ScrollbarDrawTest, MotifScrollbarTrackAndThumb)
{
    Tslook = 2;
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    Prepare(t_canvas.context);
    // The bar runs from x -20 to 60 while the canvas shows 0 to 40, so 20 pixels at either end are
    // cut off and the middle of the track is what the image holds.
    TsScrollbar *t_scrollbar = Make(kTsScrollbarStyleScrollbar, {-20, 10, 80, 20}, 50, true);
    TsExecContext ctxt;
    t_scrollbar->SetThumbSize(ctxt, 10);
    // Make placed the thumb before its size was set, so the position is given again to be sure of
    // 50 with the new size.
    t_scrollbar->SetThumbPos(ctxt, 50);
    t_scrollbar->draw(t_canvas.context, {0, 0, kSize, kSize}, false, false);
    TsTestCompareWithGolden(t_canvas, "scrollbar_track_motif");
}
