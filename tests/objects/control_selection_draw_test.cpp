// The selection handles a selected control draws: eight squares in the
// selection colour, their side shrinking with small controls, stippled
// while the control's location is locked. The scene is compared with
// tests/data/rendering/golden/control_selection_handles.png, which
// tests/data/rendering/gen_selection_golden.py works out from the handle
// rules; the scene here must set up what that script describes.

#include "objects/control_kinds.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "rendering_support.h"
#include "support.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kSize = 40;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class ControlSelectionDrawTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_old_colour = Tsobjectinputsettings.selection_color;
        m_colour = TsTestColor(200, 0, 0);
        Tsobjectinputsettings.selection_color = &m_colour;
    }
    void TearDown() override
    {
        Tsobjectinputsettings.selection_color = m_old_colour;
        for (TsOpaqueControl *t_control : m_controls)
            delete t_control;
        ObjectsTest::TearDown();
    }
    TsOpaqueControl *Make(const TsRectangle &p_rect, bool p_locked)
    {
        TsOpaqueControl *t_control = new TsOpaqueControl(kTsObjectTypeButton, 8);
        t_control->setrect(p_rect);
        t_control->setflag(p_locked, kTsObjectFlagLockLocation);
        m_controls.push_back(t_control);
        return t_control;
    }

    TsColor m_colour = {};
    const TsColor *m_old_colour = nullptr;
    std::vector<TsOpaqueControl *> m_controls;
};
} // namespace

TEST_F(ControlSelectionDrawTest, HandlesBySizeAndLockedLocationAgainstTheGolden)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    // Sides 4 (12 / 3), 6 (20 / 3, stippled) and 3 (a smaller side of 8).
    TsOpaqueControl *t_wide = Make({2, 2, 30, 12}, false);
    TsOpaqueControl *t_locked = Make({4, 18, 20, 20}, true);
    TsOpaqueControl *t_small = Make({30, 20, 8, 10}, false);
    // The drawing leaves the context filling solidly again after stippling.
    for (TsOpaqueControl *t_control : {t_wide, t_locked, t_small})
        t_control->drawselected(c);
    uint16_t t_style = 0;
    TsPattern *t_pattern = nullptr;
    int16_t t_x = 0, t_y = 0;
    c->getfillstyle(t_style, t_pattern, t_x, t_y);
    EXPECT_EQ(t_style, kTsContextFillStyleSolid);
    TsTestCompareWithGolden(t_canvas, "control_selection_handles");
}

TEST_F(ControlSelectionDrawTest, TheHandleRectanglesOfEachSize)
{
    struct Case
    {
        TsRectangle rect;
        uint16_t side;
        TsRectangle bottom_right;
    };
    // 20 x 20: 6 (20 / 3); 10 x 100: 3; 100 x 40: 8; 12 x 12: 4.
    const Case kCases[] = {
        {{0, 0, 20, 20}, 6, {14, 14, 6, 6}},
        {{10, 10, 10, 100}, 3, {17, 107, 3, 3}},
        {{40, 40, 100, 40}, 8, {132, 72, 8, 8}},
        {{0, 0, 12, 12}, 4, {8, 8, 4, 4}},
    };
    for (const Case &t_case : kCases)
    {
        TsOpaqueControl *t_control = Make(t_case.rect, false);
        TsRectangle t_rects[8];
        t_control->sizerects(t_rects);
        for (const TsRectangle &t_rect : t_rects)
        {
            EXPECT_EQ(t_rect.width, t_case.side);
            EXPECT_EQ(t_rect.height, t_case.side);
        }
        EXPECT_EQ(t_rects[7].x, t_case.bottom_right.x);
        EXPECT_EQ(t_rects[7].y, t_case.bottom_right.y);
        EXPECT_EQ(t_rects[0].x, t_case.rect.x);
        EXPECT_EQ(t_rects[1].x, t_case.rect.x + (t_case.rect.width - t_case.side) / 2);
        EXPECT_EQ(t_rects[3].y, t_case.rect.y + (t_case.rect.height - t_case.side) / 2);
    }
}
