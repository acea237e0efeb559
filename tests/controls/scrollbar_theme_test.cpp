// A scrollbar under a widget theme that supports its widget type: the
// request the theme is given (widget type, attributes, state, part and the
// six values), the thumb the theme places, the part the theme finds under
// a press turned into the tracking mode, hover, and a themed progress bar
// that queues one animation timer at a time. The theme here records what
// it is asked and answers from fixed rules, so every expected value comes
// from those rules and the request's definition.

#include "controls/scrollbar.h"
#include "controls/theme.h"

#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "rendering_support.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using controls_test::Str;

std::vector<std::string> s_log;

Exec_stat Record(TsObject *, TsNameRef p_message, TsStringRef p_argument)
{
    s_log.push_back(ts_test::Text(TsNameGetString(p_message)) + " " + ts_test::Text(p_argument));
    return ES_NORMAL;
}

// Draws every widget as a green fill; puts the thumb of value v at
// x = left + v (10 wide, the bar's height); finds the decrement arrow in
// the first 10 pixels, the increment arrow in the last 10, the thumb
// around its place and the track elsewhere.
class RecordingTheme : public TsTheme
{
public:
    uint16_t getthemeid() override { return m_id; }
    bool iswidgetsupported(TsWidgetType p_type) override
    {
        return p_type == kTsWidgetTypeScrollbar || p_type == kTsWidgetTypeSmallScrollbar ||
               p_type == kTsWidgetTypeProgressBar || p_type == kTsWidgetTypeSlider;
    }
    void getwidgetrect(const TsWidgetInfo &p_info, TsWidgetMetric p_metric, const TsRectangle &p_rect,
                       TsRectangle &r_rect) override
    {
        if (p_metric != kTsWidgetMetricPartRect || p_info.part != kTsWidgetPartThumb || p_info.data == nullptr)
            return;
        double t_value = static_cast<const double *>(p_info.data)[1];
        r_rect = TsRectangle{int16_t(p_rect.x + int32_t(t_value)), p_rect.y, 10, p_rect.height};
    }
    bool drawwidget(TsContext *p_context, const TsWidgetInfo &p_info, const TsRectangle &p_rect) override
    {
        m_drawn.push_back(p_info);
        const double *t_values = static_cast<const double *>(p_info.data);
        m_values.assign(t_values, t_values + (t_values != nullptr ? 6 : 0));
        TsColor t_green = TsTestColor(0, 255, 0);
        p_context->setforeground(t_green);
        p_context->fillrect(p_rect);
        return true;
    }
    uint32_t hittest(const TsWidgetInfo &p_info, int16_t p_x, int16_t p_y, const TsRectangle &p_rect) override
    {
        int32_t x = p_x - p_rect.x;
        if (x < 10)
            return kTsWidgetPartDecArrow;
        if (x >= int32_t(p_rect.width) - 10)
            return kTsWidgetPartIncArrow;
        int32_t t_thumb = int32_t(static_cast<const double *>(p_info.data)[1]);
        if (x < t_thumb)
            return kTsWidgetPartDecTrack;
        if (x >= t_thumb + 10)
            return kTsWidgetPartIncTrack;
        return kTsWidgetPartThumb;
    }
    bool getthemepropbool(TsWidgetThemeProp p_prop) override { return p_prop == kTsWidgetThemePropHover; }

    uint16_t m_id = 0;
    std::vector<TsWidgetInfo> m_drawn;
    std::vector<double> m_values;
};

class ScrollbarThemeTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_send = TsScrollbar::send;
        TsScrollbar::send = Record;
        m_old_theme = Tscurtheme;
        Tscurtheme = &m_theme;
        m_old_screen = Tsscreen;
        Tsscreen = &m_screen;
        s_log.clear();
        TsScrollbar::mode = kTsScrollbarModeNone;
        Tsbuttonstate = 1;
        Tsmodifierstate = 0;
    }
    void TearDown() override
    {
        for (TsScrollbar *t_scrollbar : m_made)
        {
            m_screen.cancelmessageobject(t_scrollbar, nullptr);
            while (t_scrollbar->getopencount() != 0)
                t_scrollbar->close();
            t_scrollbar->destroy();
        }
        Tscurtheme = m_old_theme;
        Tsscreen = m_old_screen;
        TsScrollbar::send = m_send;
        Tsbuttonstate = 0;
        Tsmodifierstate = 0;
        TsScrollbar::mode = kTsScrollbarModeNone;
        ControlsTest::TearDown();
    }

    // An open scrollbar of [p_rect] without border, range 0..100, thumb
    // size 10, line step 1 and page step 10, at [p_value].
    TsScrollbar *Make(TsRectangle p_rect, double p_value = 0)
    {
        TsScrollbar *t_scrollbar = new TsScrollbar;
        m_made.push_back(t_scrollbar);
        t_scrollbar->setflag(true, kTsObjectFlagVisible);
        t_scrollbar->setflag(false, kTsObjectFlagShowBorder | kTsObjectFlagTraversalOn);
        t_scrollbar->setrect(p_rect);
        t_scrollbar->setflag(p_rect.width > p_rect.height, kTsScrollbarFlagHorizontal);
        t_scrollbar->reset();
        t_scrollbar->setthumb(p_value, 10, 1, 100);
        TsExecContext ctxt;
        t_scrollbar->SetPageInc(ctxt, 10);
        t_scrollbar->SetLineInc(ctxt, 1);
        t_scrollbar->open();
        s_log.clear();
        return t_scrollbar;
    }

    RecordingTheme m_theme;
    TsUIDC m_screen;
    TsTheme *m_old_theme = nullptr;
    TsUIDC *m_old_screen = nullptr;
    std::vector<TsScrollbar *> m_made;
    TsScrollbar::SendFunction m_send = nullptr;
};
} // namespace

TEST_F(ScrollbarThemeTest, TheThemeDrawsTheBarFromTheRequest)
{
    TsScrollbar *t_bar = Make({0, 0, 120, 16}, 30);
    TsTestCanvas t_canvas(120, 16, 0xFFFFFFFF);
    t_bar->draw(t_canvas.context, {0, 0, 120, 16}, false, false);
    ASSERT_EQ(m_theme.m_drawn.size(), 1u);
    const TsWidgetInfo &t_info = m_theme.m_drawn[0];
    EXPECT_EQ(t_info.type, uint32_t(kTsWidgetTypeScrollbar));
    EXPECT_EQ(t_info.attributes, 0u);
    EXPECT_EQ(t_info.state, 0u);
    EXPECT_EQ(t_info.part, 0u);
    EXPECT_EQ(t_info.data_kind, uint32_t(kTsWidgetDataScrollbarValues));
    // Start, thumb, end, thumb size, page and line steps, in that order.
    EXPECT_EQ(m_theme.m_values, (std::vector<double>{0, 30, 100, 10, 10, 1}));
    // Nothing of the engine's looks is drawn over the theme's picture.
    for (uint32_t x : {0u, 5u, 60u, 119u})
        EXPECT_EQ(t_canvas.pixel(x, 8) & 0x00FFFFFF, 0x00FF00u) << x;

    // A vertical bar says so; a pressed one with a mode names its part.
    TsScrollbar *t_vertical = Make({0, 0, 16, 120});
    t_vertical->setstate(true, kTsObjectStatePressed);
    TsScrollbar::mode = kTsScrollbarModePageInc;
    TsTestCanvas t_tall(16, 120, 0xFFFFFFFF);
    t_vertical->draw(t_tall.context, {0, 0, 16, 120}, false, false);
    ASSERT_EQ(m_theme.m_drawn.size(), 2u);
    EXPECT_EQ(m_theme.m_drawn[1].attributes, kTsWidgetAttributeVertical);
    EXPECT_EQ(m_theme.m_drawn[1].state, kTsWidgetStatePressed | kTsWidgetStateHover);
    EXPECT_EQ(m_theme.m_drawn[1].part, uint32_t(kTsWidgetPartIncTrack));
    t_vertical->setstate(false, kTsObjectStatePressed);
    TsScrollbar::mode = kTsScrollbarModeNone;
}

TEST_F(ScrollbarThemeTest, TheWidgetTypeFollowsTheNativeThemesLeastThickness)
{
    // Bars 12 high: small for the native theme (least 14), ordinary for
    // another (least 10); 200 x 9 is small for both.
    struct Case
    {
        uint16_t id;
        TsRectangle rect;
        uint32_t type;
    };
    const Case kCases[] = {
        {kTsThemeIdNative, {0, 0, 200, 12}, kTsWidgetTypeSmallScrollbar},
        {0, {0, 0, 200, 12}, kTsWidgetTypeScrollbar},
        {kTsThemeIdNative, {0, 0, 200, 9}, kTsWidgetTypeSmallScrollbar},
        {0, {0, 0, 200, 9}, kTsWidgetTypeSmallScrollbar},
        {kTsThemeIdNative, {0, 0, 200, 14}, kTsWidgetTypeScrollbar},
    };
    for (const Case &t_case : kCases)
    {
        m_theme.m_id = t_case.id;
        EXPECT_EQ(Make(t_case.rect)->getwidgetthemetype(), t_case.type) << t_case.id << " " << t_case.rect.height;
    }
    m_theme.m_id = 0;
}

TEST_F(ScrollbarThemeTest, TheThemePlacesTheThumbAndFindsThePressedPart)
{
    TsScrollbar *t_bar = Make({0, 0, 120, 16}, 30);
    TsRectangle t_thumb = t_bar->compute_thumb(45);
    EXPECT_EQ(t_thumb.x, 45);
    EXPECT_EQ(t_thumb.width, 10);

    // Presses by the theme's parts: increment arrow a line, Shift with it
    // the end, the track before the thumb a page back (page less line).
    struct Case
    {
        int16_t x;
        uint16_t modifiers;
        const char *message;
    };
    const Case kCases[] = {
        {115, 0, "scrollbarLineInc 31"},
        {115, kTsModifierShift, "scrollbarEnd 90"}, // the value rule: end less the thumb
        {20, 0, "scrollbarPageDec 21"},
        {70, 0, "scrollbarPageInc 39"},
        {3, 0, "scrollbarLineDec 29"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.message);
        TsScrollbar *t_one = Make({0, 0, 120, 16}, 30);
        Tsmodifierstate = t_case.modifiers;
        t_one->setlastmouse(t_case.x, 8);
        EXPECT_TRUE(t_one->mdown(1));
        ASSERT_GE(s_log.size(), 2u);
        EXPECT_EQ(s_log[0], "mouseDown 1");
        EXPECT_EQ(s_log[1], t_case.message);
        Tsmodifierstate = 0;
        s_log.clear();
        EXPECT_TRUE(t_one->mup(1, false));
        m_screen.cancelmessageobject(t_one, nullptr);
    }

    // A press on the thumb starts a drag: the request then names the thumb.
    t_bar->setlastmouse(34, 8);
    EXPECT_TRUE(t_bar->mdown(1));
    EXPECT_NE(t_bar->getstate(kTsScrollbarStateDragging), 0u);
    TsWidgetInfo t_info = {};
    t_bar->getwidgetthemeinfo(t_info);
    EXPECT_EQ(t_info.part, uint32_t(kTsWidgetPartThumb));
    EXPECT_TRUE(t_bar->mup(1, false));
}

TEST_F(ScrollbarThemeTest, HoverNamesThePartUnderThePointerUntilItLeaves)
{
    TsScrollbar *t_bar = Make({0, 0, 120, 16}, 30);
    Tsbuttonstate = 0;
    t_bar->mfocus(115, 8);
    TsWidgetInfo t_info = {};
    t_bar->getwidgetthemeinfo(t_info);
    EXPECT_EQ(t_info.part, uint32_t(kTsWidgetPartIncArrow));
    EXPECT_EQ(t_info.state, kTsWidgetStateHover | kTsWidgetStatePartHover);
    t_bar->munfocus();
    t_bar->getwidgetthemeinfo(t_info);
    EXPECT_EQ(t_info.part, 0u);
    EXPECT_EQ(t_info.state, 0u);
}

TEST_F(ScrollbarThemeTest, AThemedProgressBarQueuesOneFrameAtATime)
{
    TsScrollbar *t_bar = Make({0, 0, 120, 16}, 30);
    TsExecContext ctxt;
    t_bar->SetStyle(ctxt, kTsScrollbarStyleProgress);
    ASSERT_EQ(t_bar->getstyle(), kTsScrollbarStyleProgress);
    uindex_t t_before = m_screen.getpendingcount();
    TsTestCanvas t_canvas(120, 16, 0xFFFFFFFF);
    t_bar->draw(t_canvas.context, {0, 0, 120, 16}, false, false);
    t_bar->draw(t_canvas.context, {0, 0, 120, 16}, false, false);
    ASSERT_FALSE(m_theme.m_drawn.empty());
    EXPECT_EQ(m_theme.m_drawn.back().type, uint32_t(kTsWidgetTypeProgressBar));
    EXPECT_EQ(m_screen.getpendingcount(), t_before + 1);
    // The frame clears the mark: the next draw queues the next frame.
    m_screen.cancelmessageobject(t_bar, nullptr);
    t_bar->timer(TsM_internal3, nullptr);
    t_bar->draw(t_canvas.context, {0, 0, 120, 16}, false, false);
    EXPECT_EQ(m_screen.getpendingcount(), t_before + 1);
}

TEST_F(ScrollbarThemeTest, AValueChangeMarksAWatchedScrollbar)
{
    TsScrollbar *t_bar = Make({0, 0, 120, 16}, 30);
    Tsobjectpropertieschanged = false;
    t_bar->update(40, TsM_scrollbar_drag);
    EXPECT_EQ(t_bar->getauxflags() & kTsObjectAuxFlagChanged, 0);
    EXPECT_FALSE(Tsobjectpropertieschanged);
    t_bar->setauxflags(true, kTsObjectAuxFlagReportsChanges);
    // The same value again changes nothing and marks nothing.
    t_bar->update(40, TsM_scrollbar_drag);
    EXPECT_FALSE(Tsobjectpropertieschanged);
    t_bar->update(50, TsM_scrollbar_drag);
    EXPECT_NE(t_bar->getauxflags() & kTsObjectAuxFlagChanged, 0);
    EXPECT_TRUE(Tsobjectpropertieschanged);
    Tsobjectpropertieschanged = false;
}
