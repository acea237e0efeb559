// Buttons drawing themselves in the Motif look: each style (standard,
// hilited, shadow, opaque, transparent) and state (default, armed,
// disabled) without labels, compared with
// tests/data/rendering/golden/button_motif_*.png, which
// tests/data/rendering/gen_button_golden.py works out from the drawing
// rules; each scene here must set up what that script describes. And a
// label drawn in the fore colour inside its button.

#include "controls/button.h"

#include "graphics/graphics.h"
#include "objects/look_painter.h"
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

namespace
{
constexpr int32_t kCheckbox = 3, kRadio = 4;

TEST_F(ButtonDrawTest, CheckBoxIndicatorsInTheMotifLook)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsRectangle t_all = {0, 0, kSize, kSize};
    Make(kCheckbox, {2, 2, 17, 16})->draw(c, t_all, false, false);
    TsButton *t_checked = Make(kCheckbox, {21, 2, 17, 16});
    t_checked->setstate(true, kTsButtonStateHilited);
    t_checked->draw(c, t_all, false, false);
    // A taller button: the box stays 13 pixels, centred down it.
    Make(kCheckbox, {2, 21, 17, 18})->draw(c, t_all, false, false);
    TsTestCompareWithGolden(t_canvas, "button_motif_indicators");
}

TEST_F(ButtonDrawTest, RadioIndicatorsInTheMotifLook)
{
    // The diamond at the left margin (X = left + 4) round the middle (cy):
    // its inside in the back colour, the upper bevel in the top colour and
    // the lower in the bottom colour; hilited, the hilite colour inside and
    // the bevels exchanged. Pixels well inside each part.
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsRectangle t_all = {0, 0, kSize, kSize};
    Make(kRadio, {0, 0, 20, 16})->draw(c, t_all, false, false);
    TsButton *t_chosen = Make(kRadio, {20, 0, 20, 16});
    t_chosen->setstate(true, kTsButtonStateHilited);
    t_chosen->draw(c, t_all, false, false);
    auto Opaque = [](const TsColor &p_colour) {
        return 0xFF000000u | uint32_t(p_colour.red >> 8) << 16 | uint32_t(p_colour.green >> 8) << 8 |
               uint32_t(p_colour.blue >> 8);
    };
    struct Probe
    {
        uint32_t x, y;
        uint32_t slot;
    };
    // X = 4, cy = 8 for the first; X = 24 for the second.
    const Probe t_plain[] = {{10, 6, 1}, {10, 8, 1}, {10, 3, 4}, {7, 6, 4}, {13, 6, 4}, {10, 12, 5}, {7, 9, 5}, {13, 9, 5}};
    for (const Probe &t_probe : t_plain)
        EXPECT_EQ(t_canvas.pixel(t_probe.x, t_probe.y), Opaque(kSlots[t_probe.slot])) << t_probe.x << "," << t_probe.y;
    const uint32_t t_exchanged[] = {2, 2, 5, 5, 5, 4, 4, 4};
    for (size_t i = 0; i < sizeof(t_plain) / sizeof(t_plain[0]); i++)
        EXPECT_EQ(t_canvas.pixel(t_plain[i].x + 20, t_plain[i].y), Opaque(kSlots[t_exchanged[i]]))
            << t_plain[i].x + 20 << "," << t_plain[i].y;
    // Outside the diamond, left of the indicator: untouched.
    EXPECT_EQ(t_canvas.pixel(3, 8), kWhite);
}
} // namespace

namespace
{
// A standard button's look as the steps below change it.
struct ButtonState
{
    TsRectangle rect;
    uint8_t border;
    uint16_t look;
    bool hilited;
    uint8_t back_red; // the red of its back colour
    float scale;      // the canvas's
};

TEST_F(ButtonDrawTest, ARedrawAfterAChangeMatchesAFreshButton)
{
    // One button changed step by step and drawn after each change, with
    // whatever its earlier draws left kept, gives the pixels of a new button
    // made with the same properties and drawn with nothing kept.
    const ButtonState kSteps[] = {
        {{4, 4, 22, 26}, 2, kTsLookMotif, false, 200, 1},    {{4, 4, 23, 26}, 2, kTsLookMotif, false, 200, 1},
        {{5, 3, 23, 27}, 2, kTsLookMotif, false, 200, 1},    {{5, 3, 23, 27}, 3, kTsLookMotif, false, 200, 1},
        {{5, 3, 23, 27}, 1, kTsLookMotif, false, 200, 1},    {{5, 3, 23, 27}, 1, kTsLookWindows95, false, 200, 1},
        {{5, 3, 23, 27}, 1, kTsLookMacintosh, false, 200, 1}, {{5, 3, 23, 27}, 2, kTsLookMotif, true, 200, 1},
        {{5, 3, 23, 27}, 2, kTsLookMotif, true, 40, 1},      {{5, 3, 23, 27}, 2, kTsLookMotif, false, 40, 1.5f},
        {{5, 3, 23, 27}, 2, kTsLookMotif, false, 40, 2},     {{5, 3, 23, 27}, 2, kTsLookMotif, false, 40, 1},
    };
    auto t_apply = [](TsButton *p_button, const ButtonState &p_state) {
        p_button->setrect(p_state.rect);
        p_button->setborderwidth(p_state.border);
        p_button->setstate(p_state.hilited, kTsButtonStateHilited);
        TsObjectColorSlots::color(p_button, 1) = TsTestColor(p_state.back_red, 160, 0);
    };
    auto t_draw = [](TsButton *p_button, const ButtonState &p_state) {
        Tslook = p_state.look;
        TsTestCanvas t_canvas(80, 80, kWhite, p_state.scale);
        p_button->draw(t_canvas.context, TsRectangle{0, 0, 80, 80}, false, false);
        return t_canvas.pixels;
    };
    TsButton *t_kept = Make(kStandard, kSteps[0].rect);
    t_apply(t_kept, kSteps[0]);
    t_draw(t_kept, kSteps[0]);
    for (size_t i = 0; i < sizeof(kSteps) / sizeof(kSteps[0]); i++)
    {
        t_apply(t_kept, kSteps[i]);
        std::vector<uint32_t> t_redrawn = t_draw(t_kept, kSteps[i]);
        TsGraphicsCompact();
        TsButton *t_fresh = Make(kStandard, kSteps[i].rect);
        t_apply(t_fresh, kSteps[i]);
        std::vector<uint32_t> t_new = t_draw(t_fresh, kSteps[i]);
        EXPECT_TRUE(t_redrawn == t_new) << "step " << i;
        // The kept button drawn once more, so that the next step meets
        // what this one keeps.
        t_draw(t_kept, kSteps[i]);
    }
}
} // namespace
