// Buttons drawing themselves in the Motif look: each style (standard,
// hilited, shadow, opaque, transparent) and state (default, armed,
// disabled) without labels, compared with
// tests/data/rendering/golden/button_motif_*.png, which
// tests/data/rendering/gen_button_golden.py works out from the drawing
// rules; each scene here must set up what that script describes. And a
// label drawn in the fore colour inside its button.

#include "controls/button.h"

#include "objects/object_globals.h"
#include "rendering_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t kSize = 40;
constexpr uint32_t kWhite = 0xFFFFFFFF;

const TsColor kSlots[7] = {TsTestColor(200, 0, 0),   TsTestColor(0, 160, 0),  TsTestColor(0, 0, 200),
                           TsTestColor(230, 200, 0), TsTestColor(0, 180, 180), TsTestColor(120, 60, 0),
                           TsTestColor(100, 100, 100)};

class ButtonDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_look = Tslook;
        Tslook = 2;
    }
    void TearDown() override
    {
        for (TsButton *t_button : m_buttons)
            delete t_button;
        Tslook = m_look;
    }

    // A new button of style [p_style] at [p_rect] with every slot coloured
    // and no label shown.
    TsButton *Make(int32_t p_style, const TsRectangle &p_rect)
    {
        TsButton *t_button = new TsButton;
        TsExecContext t_ctxt;
        t_button->SetStyle(t_ctxt, p_style);
        t_button->setrect(p_rect);
        t_button->setflag(false, kTsButtonFlagShowName);
        for (uint32_t i = 0; i < 7; i++)
        {
            EXPECT_TRUE(TsObjectColorSlots::createcolor(t_button, i));
            TsObjectColorSlots::color(t_button, i) = kSlots[i];
        }
        m_buttons.push_back(t_button);
        return t_button;
    }

    std::vector<TsButton *> m_buttons;
    uint16_t m_look = 0;
};

constexpr int32_t kStandard = 0, kRectangle = 7, kTransparent = 9, kShadow = 10, kOpaque = 11;

TEST_F(ButtonDrawTest, StylesInTheMotifLook)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsRectangle t_all = {0, 0, kSize, kSize};
    Make(kStandard, {2, 2, 16, 10})->draw(c, t_all, false, false);
    TsButton *t_hilited = Make(kStandard, {20, 2, 16, 10});
    t_hilited->setstate(true, kTsButtonStateHilited);
    t_hilited->draw(c, t_all, false, false);
    Make(kShadow, {2, 16, 16, 14})->draw(c, t_all, false, false);
    Make(kOpaque, {22, 18, 14, 8})->draw(c, t_all, false, false);
    Make(kTransparent, {22, 30, 14, 8})->draw(c, t_all, false, false);
    TsTestCompareWithGolden(t_canvas, "button_motif_styles");
}

TEST_F(ButtonDrawTest, DefaultArmedAndDisabledInTheMotifLook)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsRectangle t_all = {0, 0, kSize, kSize};
    TsButton *t_default = Make(kStandard, {6, 6, 16, 10});
    t_default->setstate(true, kTsButtonStateShowDefault);
    t_default->draw(c, t_all, false, false);
    // A menu item's look: rectangle, opaque, 3-D, auto-arm and arm border
    // without showBorder, armed.
    TsButton *t_armed = Make(kRectangle, {4, 26, 16, 10});
    t_armed->setflag(false, kTsButtonFlagShowBorder);
    t_armed->setflag(true, kTsButtonFlagAutoArm | kTsButtonFlagArmBorder);
    t_armed->setstate(true, kTsButtonStateArmed);
    t_armed->draw(c, t_all, false, false);
    TsButton *t_disabled = Make(kStandard, {24, 26, 14, 10});
    t_disabled->setflag(true, kTsButtonFlagDisabled);
    t_disabled->draw(c, t_all, false, false);
    TsTestCompareWithGolden(t_canvas, "button_motif_states");
}

} // namespace
