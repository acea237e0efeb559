// Tabbed buttons drawn in each engine look with a test font (ascent 8,
// descent 2, every character 5 wide; each text drawn as one dot in its
// colour one pixel above its baseline start): the Motif and Windows 95
// looks against tests/data/rendering/golden/button_tabs_*.png, which
// tests/data/rendering/gen_tab_golden.py works out from the tab drawing
// rules, the Macintosh look's slanted tabs pixel by pixel away from their
// slopes, and disabled tabs measured without their "(".

#include "controls/button.h"

#include "controls/theme.h"
#include "objects/hooks.h"
#include "objects/object_globals.h"
#include "rendering_support.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using controls_test::Str;

constexpr uint32_t kWhite = 0xFFFFFFFF;
// What the golden images leave unchecked: the corner steps of 45 degrees.
constexpr uint32_t kUnchecked = 0xFFFF00FF;
// Indexed by the button's colour slot number: the Macintosh probes read 0 as fore, 1 as back, 4 as
// top, 5 as bottom and 6 as shadow. The seven values all differ, so a part drawn from the wrong
// slot shows up as a wrong pixel.
const TsColor kSlots[7] = {TsTestColor(200, 0, 0),   TsTestColor(0, 160, 0),  TsTestColor(0, 0, 200),
                           TsTestColor(230, 200, 0), TsTestColor(0, 180, 180), TsTestColor(120, 60, 0),
                           TsTestColor(100, 100, 100)};

struct DrawnText
{
    int16_t x, y;
    std::string text;
};
// Texts in the order they were drawn, filled by Draw through the installed hook. SetUp empties it
// but a draw does not, so the counts below hold only while each test draws once.
std::vector<DrawnText> s_drawn;

void Metrics(TsObject *, int32_t &r_ascent, int32_t &r_descent)
{
    r_ascent = 8;
    r_descent = 2;
}

// Gives "Cde" 15 and "(Cde" 20, so a tab measured with its "(" would push every later tab 5 to the
// right.
int32_t Measure(TsObject *, TsStringRef p_text)
{
    return int32_t(TsStringGetLength(p_text)) * 5;
}

// The dot takes the context's current colour, so a pixel probe can tell which colour a text was
// drawn in. A baseline start of (43, 14) marks pixel (43, 13).
void Draw(TsObject *, TsContext *p_context, int16_t p_x, int16_t p_y, TsStringRef p_text)
{
    const char *t_text = TsStringGetCString(p_text);
    s_drawn.push_back({p_x, p_y, t_text != nullptr ? t_text : ""});
    p_context->fillrect({p_x, int16_t(p_y - 1), 1, 1});
}

// Keeps the high byte of each 16-bit channel and packs alpha, red, green, blue, the layout the
// canvas pixels are compared in: a red of 0xC8C8 becomes 0xC8 in bits 16 to 23.
uint32_t Opaque(const TsColor &p_colour)
{
    return 0xFF000000u | uint32_t(p_colour.red >> 8) << 16 | uint32_t(p_colour.green >> 8) << 8 | uint32_t(p_colour.blue >> 8);
}

// Look, theme and text hooks are process-wide, so the fixture saves them, replaces them for one
// test and puts them back. It also owns the buttons that Make returns.
class ButtonTabsTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_look = Tslook;
        m_theme = Tscurtheme;
        Tscurtheme = nullptr;
        m_metrics = Tsobjectfontmetricshook;
        m_measure = Tsobjectmeasuretexthook;
        m_draw = Tsobjectdrawtexthook;
        Tsobjectfontmetricshook = Metrics;
        Tsobjectmeasuretexthook = Measure;
        Tsobjectdrawtexthook = Draw;
        s_drawn.clear();
    }
    // The buttons go first, while the test hooks are still installed and before the base fixture
    // is torn down. starttab is static and would otherwise carry a test's value into the next one.
    void TearDown() override
    {
        for (TsButton *t_button : m_buttons)
            delete t_button;
        Tslook = m_look;
        Tscurtheme = m_theme;
        Tsobjectfontmetricshook = m_metrics;
        Tsobjectmeasuretexthook = m_measure;
        Tsobjectdrawtexthook = m_draw;
        TsButton::starttab = 0;
        ControlsTest::TearDown();
    }

    // A tabbed button at [p_rect] with the tab lines [p_tabs], every slot
    // coloured (all of them but the shadow with [p_no_shadow]), no label,
    // tab [p_chosen] (1-based) chosen.
    TsButton *Make(const TsRectangle &p_rect, const char *p_tabs, uint32_t p_chosen, bool p_no_shadow = false)
    {
        TsButton *t_button = new TsButton;
        TsExecContext t_ctxt;
        t_button->SetStyle(t_ctxt, kTsButtonStyleMenu);
        t_button->SetMenuMode(t_ctxt, kTsButtonMenuTabbed);
        t_button->setrect(p_rect);
        t_button->setflag(false, kTsButtonFlagShowName);
        for (uint32_t i = 0; i < 7; i++)
        {
            // Slot 6 is the shadow. Leaving it uncreated, rather than giving it some colour, is
            // what makes the button one without a shadow colour.
            if (p_no_shadow && i == 6)
                continue;
            EXPECT_TRUE(TsObjectColorSlots::createcolor(t_button, i));
            TsObjectColorSlots::color(t_button, i) = kSlots[i];
        }
        t_button->SetText(t_ctxt, Str(p_tabs));
        // A new button already has history 1, so only another tab needs setting. The check below
        // covers both cases, including that SetText left the history at 1.
        if (p_chosen != 1)
            t_button->SetMenuHistory(t_ctxt, p_chosen);
        EXPECT_EQ(t_button->getmenuhistory(), p_chosen);
        m_buttons.push_back(t_button);
        return t_button;
    }

    std::vector<TsButton *> m_buttons;
    uint16_t m_look = 0;
    TsTheme *m_theme = nullptr;
    TsObjectFontMetricsHook m_metrics = nullptr;
    TsObjectMeasureTextHook m_measure = nullptr;
    TsObjectDrawTextHook m_draw = nullptr;
};

TEST_F(ButtonTabsTest, MotifTabsWithTheLastChosen)
{
    Tslook = 2;
    TsTestCanvas t_canvas(100, 40, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    // The dirty rectangle covers the whole canvas, so nothing of the button is clipped away before
    // the comparison.
    Make({2, 2, 96, 36}, "Ab\nCde\nFg", 3)->draw(t_canvas.context, {0, 0, 100, 40}, false, false);
    TsTestCompareWithGoldenExcept(t_canvas, "button_tabs_motif", kUnchecked);
    // The texts at x + 8, two pixels lower on the tabs not chosen.
    ASSERT_EQ(s_drawn.size(), 3u);
    // Tabs start at x 4 and advance by text width plus 12: 4, then 4 + 10 + 12 = 26, then 26 + 15
    // + 12 = 53. Adding 8 gives the text positions 12, 34 and 61.
    EXPECT_EQ(s_drawn[0].x, 12);
    EXPECT_EQ(s_drawn[0].y, 16);
    EXPECT_EQ(s_drawn[1].x, 34);
    EXPECT_EQ(s_drawn[2].x, 61);
    EXPECT_EQ(s_drawn[2].y, 14);
}

TEST_F(ButtonTabsTest, Windows95TabsWithADisabledTabAndNoShadowColour)
{
    Tslook = 5;
    TsTestCanvas t_canvas(100, 40, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    Make({2, 2, 96, 36}, "Ab\n(Cde\nFg", 1, true)->draw(t_canvas.context, {0, 0, 100, 40}, false, false);
    TsTestCompareWithGoldenExcept(t_canvas, "button_tabs_win95", kUnchecked);
    // The disabled tab is drawn twice without its "(", engraved.
    ASSERT_EQ(s_drawn.size(), 4u);
    // Entries 1 and 2 are the two passes of the disabled tab, the lower one first so that the
    // second lies over it. The next text follows at 15 + 12, which shows that the "(" adds no
    // width.
    EXPECT_EQ(s_drawn[1].text, "Cde");
    EXPECT_EQ(s_drawn[1].y, s_drawn[2].y + 1);
    EXPECT_EQ(s_drawn[3].x, s_drawn[1].x + 15 + 12);
}

TEST_F(ButtonTabsTest, MacintoshTabsChosenAndPressed)
{
    // The button at (2, 2, 96, 36): the row is 16 high; tab 1 (x 4, text
    // 10 wide) is pressed, tab 2 (x 33, 15 wide) chosen, tab 3 (x 67).
    Tslook = 4;
    TsTestCanvas t_canvas(100, 40, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    TsButton *t_button = Make({2, 2, 96, 36}, "Ab\nCde\nFg", 2);
    // Together these describe a press that began on tab 1 and is still over it: the pressed state,
    // a pointer at (8, 8) inside the tab starting at x 4, and starttab 0, its index counted from
    // 0. The chosen tab stays 2, counted from 1.
    t_button->setstate(true, kTsObjectStatePressed);
    t_button->setflag(true, kTsButtonFlagVisible);
    t_button->setlastmouse(8, 8);
    TsButton::starttab = 0;
    t_button->draw(t_canvas.context, {0, 0, 100, 40}, false, false);
    const uint32_t kBlack = 0xFF000000, kGrey = 0xFF707070;
    const uint32_t kBack = Opaque(kSlots[1]), kFore = Opaque(kSlots[0]), kTop = Opaque(kSlots[4]),
                   kBottom = Opaque(kSlots[5]), kShadow = Opaque(kSlots[6]);
    struct Probe
    {
        uint32_t x, y, pixel;
        const char *what;
    };
    // The row covers y 2 to 17, so the pane's three border lines are y 18, 19 and 20. The button's
    // last column is 2 + 96 - 1 = 97 and its last row 2 + 36 - 1 = 37, from which the right and
    // bottom lines count inwards.
    const Probe t_probes[] = {
        {16, 10, kGrey, "the pressed tab's face"},
        {18, 2, kBlack, "the pressed tab's top"},
        {18, 3, kBottom, "the inner line of a tab not chosen"},
        {18, 4, kTop, "the highlight of every tab"},
        {14, 13, kBack, "the pressed tab's text, in the hilite back colour"},
        {50, 10, kBack, "the chosen tab's face"},
        {50, 2, kBlack, "the chosen tab's top"},
        {50, 3, kBack, "no inner line on the chosen tab"},
        {50, 4, kTop, "the chosen tab's highlight"},
        {43, 13, kFore, "the chosen tab's text"},
        {81, 10, kShadow, "a tab neither chosen nor pressed"},
        {10, 18, kBlack, "the pane's top left of the chosen tab"},
        {80, 18, kBlack, "the pane's top right of the chosen tab"},
        {50, 18, kBack, "the chosen tab open to the pane"},
        {50, 19, kBack, "the chosen tab open to the pane"},
        {10, 19, kBottom, "the pane's second line"},
        {10, 20, kTop, "the pane's third line"},
        {2, 25, kBlack, "the pane's left edge"},
        {3, 25, kBottom, "the pane's left edge"},
        {4, 25, kTop, "the pane's left edge"},
        {97, 25, kBlack, "the pane's right edge"},
        {96, 25, kBottom, "the pane's right edge"},
        {95, 25, kTop, "the pane's right edge"},
        {50, 37, kBlack, "the pane's bottom"},
        {50, 36, kBottom, "the pane's bottom"},
        {50, 35, kTop, "the pane's bottom"},
        {50, 30, kBack, "the pane's face"},
    };
    for (const Probe &t_probe : t_probes)
        EXPECT_EQ(t_canvas.pixel(t_probe.x, t_probe.y), t_probe.pixel) << t_probe.what << " at " << t_probe.x << "," << t_probe.y;
    ASSERT_EQ(s_drawn.size(), 3u);
    // In this look a tab advances by text width plus 19: 4 + 10 + 19 = 33, then 33 + 15 + 19 = 67.
    // Its text starts 10 in, at 77.
    EXPECT_EQ(s_drawn[2].x, 67 + 8 + 2);
}

TEST_F(ButtonTabsTest, TheTabUnderThePointer)
{
    // Motif pad 12: tabs 10, 15 and 10 wide from x 4 end at 26, 53, 75.
    Tslook = 2;
    TsButton *t_button = Make({2, 2, 96, 36}, "Ab\n(Cde\nFg", 1);
    t_button->setflag(true, kTsButtonFlagVisible);
    struct Case
    {
        int16_t x, y;
        int32_t tab;
    };
    // A tab's end belongs to the next tab: x 25 is still tab 0 and 26 is tab 1. Past the last tab
    // the result is the tab count, 3, while a point below the row gives -1. Counting the "(" would
    // move the second end from 53 to 58.
    const Case t_cases[] = {{4, 5, 0}, {25, 5, 0}, {26, 5, 1}, {52, 5, 1}, {53, 5, 2}, {74, 5, 2}, {75, 5, 3}, {30, 30, -1}};
    for (const Case &t_case : t_cases)
    {
        t_button->setlastmouse(t_case.x, t_case.y);
        // Passed by reference as the row's left edge, so it is set afresh for each case and
        // checked afterwards to be unchanged.
        int32_t t_left = 4;
        EXPECT_EQ(t_button->tabatpointer(t_left), t_case.tab) << t_case.x << "," << t_case.y;
        EXPECT_EQ(t_left, 4);
    }
}
} // namespace
