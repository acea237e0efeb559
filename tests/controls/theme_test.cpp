// The widget theme without a display: the abstract theme's answers, the
// native theme's metrics, properties and loading, lookAndFeel's life cycle,
// the drawing records the native theme makes for each widget (caught by a
// renderer of the test's own that paints each part red), the resolution
// they are rendered at, track hits, and buttons and tabbed buttons drawn
// through the theme.

#include "controls/button.h"

#include "controls/theme.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/hooks.h"
#include "rendering_support.h"
#include "startup/uidc.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using controls_test::Str;

// One call of the renderer, with the draw record copied by value so that it can be examined after
// the drawing has returned. The width and height are those of the raster, which differ from the
// widget's bounds when a part is rendered at twice its size.
struct Rendered
{
    uint32_t type;
    TsThemeDrawInfo info;
    uint32_t width, height;
    float scale;
    int32_t origin_x, origin_y;
};
// Filled in drawing order by both recording renderers. It is shared by the whole file, so a test
// that draws more than once clears it before each drawing it wants to count.
std::vector<Rendered> s_rendered;

// Pixels are compared as ARGB words with the alpha in the top byte.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Fills the whole raster and not just the part's rectangle, so on the canvas red shows where the
// theme placed the raster and white where it drew nothing.
bool RecordPart(uint32_t p_type, const TsThemeDrawInfo &p_info, const TsGRaster &x_raster, float p_scale, int32_t p_origin_x,
                int32_t p_origin_y)
{
    s_rendered.push_back({p_type, p_info, x_raster.width, x_raster.height, p_scale, p_origin_x, p_origin_y});
    for (uint32_t y = 0; y < x_raster.height; y++)
        for (uint32_t x = 0; x < x_raster.width; x++)
            static_cast<uint32_t *>(x_raster.pixels)[y * (x_raster.stride / 4) + x] = kRed;
    return true;
}

// Supplies no metric and leaves the result untouched, so the metrics the tests see are the theme's
// own.
bool NoMetric(TsWidgetMetric, int32_t &)
{
    return false;
}

const TsThemeRenderer kRecorder = {RecordPart, NoMetric};

// The test font: ascent 8, descent 2, every character 5 wide.
void Metrics(TsObject *, int32_t &r_ascent, int32_t &r_descent)
{
    r_ascent = 8;
    r_descent = 2;
}
// "Ab" measures 10 and "Cde" 15, which the tab positions below are worked out from.
int32_t Measure(TsObject *, TsStringRef p_text)
{
    return int32_t(TsStringGetLength(p_text)) * 5;
}
// Where each label was started, in drawing order. The vertical position and the context are
// ignored, so no text reaches the canvas.
std::vector<int16_t> s_text_x;
void Draw(TsObject *, TsContext *, int16_t p_x, int16_t p_y, TsStringRef)
{
    s_text_x.push_back(p_x);
}

// The look, the theme, the renderer and the hooks are globals of the program. The fixture puts
// them aside, starts each test without a theme in look 2, and puts them back whatever the test has
// set.
class ThemeTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Saved after the base set-up, so that what it installs is among the values that come
        // back.
        m_look = Tslook;
        m_theme = Tscurtheme;
        m_renderer = Tsthemerenderer;
        m_hook = Tscontextthemedrawhook;
        m_metrics = Tsobjectfontmetricshook;
        m_measure = Tsobjectmeasuretexthook;
        m_draw = Tsobjectdrawtexthook;
        // Cleared without being stopped, because the theme that was current is only put aside in
        // m_theme.
        Tscurtheme = nullptr;
        Tsthemerenderer = nullptr;
        Tslook = 2;
        s_rendered.clear();
        s_text_x.clear();
    }
    void TearDown() override
    {
        // The buttons go first, while the theme and hooks they were drawn with are still in place.
        for (TsButton *t_button : m_buttons)
            delete t_button;
        // Ends the test's own theme. It has to run before the saved theme is put back, or it would
        // act on that one.
        TsThemeStop();
        Tslook = m_look;
        Tscurtheme = m_theme;
        Tsthemerenderer = m_renderer;
        Tscontextthemedrawhook = m_hook;
        Tsobjectfontmetricshook = m_metrics;
        Tsobjectmeasuretexthook = m_measure;
        Tsobjectdrawtexthook = m_draw;
        ControlsTest::TearDown();
    }
    // Makes the native theme current over the recording renderer.
    void StartNative()
    {
        // The renderer must be set before the start, as the native theme does not load without
        // one.
        Tsthemerenderer = &kRecorder;
        TsThemeStart();
        // An ASSERT in a helper returns from the helper alone, so the calling test would go on
        // after a failure here.
        ASSERT_NE(Tscurtheme, nullptr);
    }
    // The one record drawing [p_info] over [p_rect] gives.
    Rendered DrawOne(TsWidgetInfo p_info, const TsRectangle &p_rect)
    {
        TsTestCanvas t_canvas(100, 100, kWhite);
        // Cleared on each call, so a record left by an earlier drawing is not counted.
        s_rendered.clear();
        EXPECT_TRUE(Tscurtheme->drawwidget(t_canvas.context, p_info, p_rect));
        EXPECT_EQ(s_rendered.size(), 1u);
        // The count above is a non-fatal check, so an empty list is answered with a zeroed record
        // instead of reading past its end.
        return s_rendered.empty() ? Rendered{} : s_rendered[0];
    }
    // The fixture owns the button and deletes it in TearDown, so tests must not destroy it. The
    // name is hidden to keep label text out of the pixels and records.
    TsButton *MakeButton(int32_t p_style, const TsRectangle &p_rect)
    {
        TsButton *t_button = new TsButton;
        TsExecContext t_ctxt;
        t_button->SetStyle(t_ctxt, p_style);
        t_button->setrect(p_rect);
        t_button->setflag(false, kTsButtonFlagShowName);
        m_buttons.push_back(t_button);
        return t_button;
    }

    std::vector<TsButton *> m_buttons;
    uint16_t m_look = 0;
    TsTheme *m_theme = nullptr;
    const TsThemeRenderer *m_renderer = nullptr;
    TsContextThemeDrawHook m_hook = nullptr;
    TsObjectFontMetricsHook m_metrics = nullptr;
    TsObjectMeasureTextHook m_measure = nullptr;
    TsObjectDrawTextHook m_draw = nullptr;
};

TsWidgetInfo Info(uint32_t p_type, uint32_t p_state = 0, uint32_t p_attributes = 0)
{
    // The part, the data kind and the data pointer stay zero, so a widget that needs values or a
    // label has to have them set by the caller.
    TsWidgetInfo t_info = {};
    t_info.type = p_type;
    t_info.state = p_state;
    t_info.attributes = p_attributes;
    return t_info;
}

class BareTheme : public TsTheme
{
};

TEST_F(ThemeTest, AThemeThatOverridesNothingSupportsNothing)
{
    BareTheme t_theme;
    TsTestCanvas t_canvas(10, 10, kWhite);
    TsWidgetInfo t_info = Info(kTsWidgetTypePushButton);
    EXPECT_FALSE(t_theme.load());
    EXPECT_EQ(t_theme.getthemeid(), 0);
    EXPECT_EQ(t_theme.getthemefamilyid(), 0);
    for (uint32_t t_type : {1u, 2u, 3u, 14u, 15u, 24u, 49u, 59u})
        EXPECT_FALSE(t_theme.iswidgetsupported(TsWidgetType(t_type))) << t_type;
    for (uint32_t t_metric = 0; t_metric <= 12; t_metric++)
    {
        EXPECT_EQ(t_theme.getmetric(TsWidgetMetric(t_metric)), 0);
        EXPECT_EQ(t_theme.getwidgetmetric(t_info, TsWidgetMetric(t_metric)), 0);
    }
    // Values that no calculation on the rectangle passed in would give, so it shows if the call
    // writes to them.
    TsRectangle t_out = {1, 2, 3, 4};
    t_theme.getwidgetrect(t_info, kTsWidgetMetricPartRect, {10, 10, 50, 50}, t_out);
    EXPECT_EQ(t_out.x, 1);
    EXPECT_EQ(t_out.height, 4);
    EXPECT_FALSE(t_theme.drawwidget(t_canvas.context, t_info, {0, 0, 10, 10}));
    EXPECT_EQ(t_theme.hittest(t_info, 5, 5, {0, 0, 10, 10}), 0u);
    for (uint32_t t_prop = 0; t_prop <= 4; t_prop++)
        EXPECT_FALSE(t_theme.getthemepropbool(TsWidgetThemeProp(t_prop)));
    // The base class answers true with an empty string and not with null. The string belongs to
    // the caller, who releases it.
    TsStringRef t_colour = nullptr;
    EXPECT_TRUE(t_theme.getthemecolor(t_info, 0, t_colour));
    ASSERT_NE(t_colour, nullptr);
    EXPECT_TRUE(TsStringIsEmpty(t_colour));
    TsValueRelease(t_colour);
    EXPECT_EQ(t_theme.getthemedrawinfosize(), 0u);
    EXPECT_FALSE(t_theme.applythemetotooltipwindow(nullptr, {0, 0, 10, 10}));
    EXPECT_FALSE(t_theme.drawtooltipbackground(t_canvas.context, {0, 0, 10, 10}));
    EXPECT_FALSE(t_theme.settooltiptextcolor(t_canvas.context));
    EXPECT_EQ(t_theme.fetchtooltipstartingheight(), 0);
    EXPECT_FALSE(t_theme.drawmenubackground(t_canvas.context, {0, 0, 10, 10}, {0, 0, 10, 10}, false));
    EXPECT_FALSE(t_theme.drawmenubarbackground(t_canvas.context, {0, 0, 10, 10}, {0, 0, 10, 10}, true));
    EXPECT_FALSE(t_theme.drawmenuheaderbackground(t_canvas.context, {0, 0, 10, 10}, nullptr));
    EXPECT_FALSE(t_theme.drawmenuitembackground(t_canvas.context, {0, 0, 10, 10}, nullptr));
    EXPECT_FALSE(t_theme.drawfocusborder(t_canvas.context, {0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_FALSE(t_theme.drawmetalbackground(t_canvas.context, {0, 0, 10, 10}, {0, 0, 10, 10}, nullptr));
    // Nothing was drawn.
    for (uint32_t t_pixel : t_canvas.pixels)
        EXPECT_EQ(t_pixel, kWhite);
}

TEST_F(ThemeTest, WithoutARendererTheNativeThemeDoesNotLoad)
{
    TsTheme *t_theme = TsThemeCreateNative();
    // The object can be made without a renderer; it is load() that refuses. The caller deletes it.
    ASSERT_NE(t_theme, nullptr);
    EXPECT_FALSE(t_theme->load());
    delete t_theme;
    // A start that cannot load leaves no current theme and does not touch the look.
    TsThemeStart();
    EXPECT_EQ(Tscurtheme, nullptr);
    EXPECT_EQ(Tslook, 2);
    // Asking for the native look keeps the old one.
    EXPECT_FALSE(TsThemeSetLook(1));
    EXPECT_EQ(Tscurtheme, nullptr);
    EXPECT_EQ(Tslook, 2);
    EXPECT_EQ(TsThemeGetLook(), 2);
    EXPECT_FALSE(TsThemeIsMacFamily());
    // A look from the Mac family can be chosen without a theme, so the family test depends on the
    // look and not on a theme being loaded.
    EXPECT_TRUE(TsThemeSetLook(4));
    EXPECT_EQ(TsThemeGetLook(), 4);
    EXPECT_TRUE(TsThemeIsMacFamily());
}

TEST_F(ThemeTest, TheNativeThemesAnswers)
{
    StartNative();
    TsTheme *t = Tscurtheme;
    EXPECT_EQ(t->getthemeid(), 7);
    EXPECT_EQ(t->getthemefamilyid(), 4);
    // The global holds the family that the theme follows, 4, while TsThemeGetLook reports 1 for
    // the native theme. Code that needs to tell the native theme from the plain look 4 has to use
    // the function.
    EXPECT_EQ(Tslook, 4);
    EXPECT_EQ(TsThemeGetLook(), 1);
    EXPECT_TRUE(TsThemeIsNative());
    EXPECT_TRUE(TsThemeIsMacFamily());
    // Indexed by metric number, starting at 0.
    const int32_t t_metrics[] = {-1, 11, 12, 0, 0, 22, 0, 0, 0, 0, 0, 0, 21, 0};
    for (uint32_t m = 0; m < sizeof(t_metrics) / sizeof(t_metrics[0]); m++)
        EXPECT_EQ(t->getmetric(TsWidgetMetric(m)), t_metrics[m]) << "metric " << m;
    // Indexed by property number, like the metrics above.
    const bool t_props[] = {false, false, true, true, true, false};
    for (uint32_t p = 0; p < sizeof(t_props) / sizeof(t_props[0]); p++)
        EXPECT_EQ(t->getthemepropbool(TsWidgetThemeProp(p)), t_props[p]) << "property " << p;
    for (uint32_t t_type : {1u, 2u, 3u, 4u, 5u, 6u, 9u, 10u, 11u, 13u, 14u, 15u, 17u, 19u, 24u, 40u, 44u, 49u, 56u, 59u})
        EXPECT_TRUE(t->iswidgetsupported(TsWidgetType(t_type))) << t_type;
    EXPECT_EQ(t->getthemedrawinfosize(), sizeof(TsThemeDrawInfo));
    // The tabs do not overlap, which the tabbed button's layout relies on: each one starts where
    // the one before it ends.
    EXPECT_EQ(t->getwidgetmetric(Info(3), kTsWidgetMetricTabOverlap), 0);
}

TEST_F(ThemeTest, LookAndFeelKeepsClearsAndRemakesTheTheme)
{
    StartNative();
    TsTheme *t_first = Tscurtheme;
    // Asking again keeps the same theme object.
    EXPECT_FALSE(TsThemeSetLook(1));
    EXPECT_EQ(Tscurtheme, t_first);
    EXPECT_EQ(Tslook, 4);
    // Another look clears it, even the look the theme follows.
    EXPECT_TRUE(TsThemeSetLook(4));
    EXPECT_EQ(Tscurtheme, nullptr);
    EXPECT_EQ(TsThemeGetLook(), 4);
    EXPECT_TRUE(TsThemeSetLook(1));
    // The old theme object is gone by now, so t_first must not be used from here on.
    ASSERT_NE(Tscurtheme, nullptr);
    EXPECT_EQ(TsThemeGetLook(), 1);
    EXPECT_TRUE(TsThemeSetLook(5));
    EXPECT_EQ(Tscurtheme, nullptr);
    EXPECT_EQ(Tslook, 5);
    // Without a renderer the native look cannot be had again.
    Tsthemerenderer = nullptr;
    // The failed request leaves look 5 in force and does not fall back to a default.
    EXPECT_FALSE(TsThemeSetLook(1));
    EXPECT_EQ(Tslook, 5);
}

TEST_F(ThemeTest, ButtonRecords)
{
    StartNative();
    struct Case
    {
        const char *what;
        uint32_t type, state;
        // The widget's rectangle is given as x, y, width, height, while the expected one is top,
        // left, bottom, right.
        TsRectangle rect;
        uint16_t kind;
        int16_t top, left, bottom, right;
        uint32_t draw_state;
        uint16_t value, adornment;
    };
    // Bits of the widget state: 1 disabled, 2 pressed, 4 on, 8 default, and 0x80 takes the default
    // look away. The drawn state is 0 inactive, 1 active, 2 pressed, and disabled wins over
    // pressed. Check boxes and radio buttons under 16 high use their small kinds; from 16 on the
    // normal kind is used and starts one pixel further left.
    const Case t_cases[] = {
        {"push 20 high", 3, 0, {10, 10, 60, 20}, 0, 9, 12, 28, 68, 1, 0, 0},
        {"push 30 high", 3, 0, {10, 10, 60, 30}, 0, 10, 10, 38, 70, 1, 0, 0},
        {"push, default", 3, 8, {10, 10, 60, 30}, 0, 10, 10, 38, 70, 1, 0, 1},
        {"push, default and pressed", 3, 8 | 2, {10, 10, 60, 30}, 0, 10, 10, 38, 70, 2, 0, 0},
        {"push, default without its look", 3, 8 | 0x80, {10, 10, 60, 30}, 0, 10, 10, 38, 70, 1, 0, 0},
        {"push, disabled", 3, 1 | 2, {10, 10, 60, 30}, 0, 10, 10, 38, 70, 0, 0, 0},
        {"pop-up 30 high", 6, 0, {0, 0, 80, 30}, 5, 4, 0, 24, 80, 1, 0, 0},
        {"pop-up 20 high", 6, 0, {0, 0, 80, 20}, 5, 0, 0, 18, 80, 1, 0, 0},
        {"check box 15 high", 2, 4, {5, 5, 50, 15}, 13, 5, 5, 20, 55, 1, 1, 0x20},
        {"check box 16 high", 2, 8, {5, 5, 50, 16}, 1, 5, 4, 21, 55, 1, 0, 0x20},
        {"radio button 15 high", 5, 0, {5, 5, 50, 15}, 14, 5, 5, 20, 55, 1, 0, 0},
        {"radio button 16 high", 5, 4, {5, 5, 50, 16}, 2, 5, 4, 21, 55, 1, 1, 0},
        {"bevel button", 4, 4, {5, 5, 50, 20}, 3, 5, 5, 25, 55, 1, 1, 0},
        {"pulldown", 13, 2, {5, 5, 50, 20}, 3, 5, 5, 25, 55, 2, 0, 0},
        {"combo box", 9, 0, {5, 5, 50, 20}, 16, 5, 5, 25, 55, 1, 0, 0},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        Rendered r = DrawOne(Info(c.type, c.state), c.rect);
        EXPECT_EQ(r.type, kTsThemeDrawTypeButton);
        // The bounds remain the widget's own rectangle; just the rectangle inside the button
        // record is adjusted for the kind.
        EXPECT_EQ(r.info.bounds.x, c.rect.x);
        EXPECT_EQ(r.info.bounds.height, c.rect.height);
        EXPECT_EQ(r.info.button.kind, c.kind);
        EXPECT_EQ(r.info.button.rect.top, c.top);
        EXPECT_EQ(r.info.button.rect.left, c.left);
        EXPECT_EQ(r.info.button.rect.bottom, c.bottom);
        EXPECT_EQ(r.info.button.rect.right, c.right);
        EXPECT_EQ(r.info.button.state, c.draw_state);
        EXPECT_EQ(r.info.button.value, c.value);
        EXPECT_EQ(r.info.button.adornment, c.adornment);
        // Only the default push button animates.
        EXPECT_EQ(r.info.button.animation_current != 0, c.adornment == 1);
    }
}

TEST_F(ThemeTest, TabPaneFrameGroupAndFocusRecords)
{
    StartNative();
    {
        SCOPED_TRACE("a tab is 22 high whatever its rectangle");
        // The bounds are cut to 22, but the tab's own rectangle keeps the full height: 10 + 35 =
        // 45.
        Rendered r = DrawOne(Info(15, 4 | 2, 0x208000), {10, 10, 40, 35});
        EXPECT_EQ(r.type, kTsThemeDrawTypeTab);
        EXPECT_EQ(r.info.bounds.height, 22);
        EXPECT_EQ(r.info.tab.rect.bottom, 45);
        EXPECT_EQ(r.info.tab.selected, 1);
        EXPECT_EQ(r.info.tab.pressed, 1);
        EXPECT_EQ(r.info.tab.disabled, 0);
        EXPECT_EQ(r.info.tab.first, 1);
        EXPECT_EQ(r.info.tab.last, 0);
        // The second tab has other attributes, which make it the last one where the first call's
        // made it the first.
        r = DrawOne(Info(15, 1, 0x400000), {10, 10, 40, 35});
        EXPECT_EQ(r.info.tab.disabled, 1);
        EXPECT_EQ(r.info.tab.first, 0);
        EXPECT_EQ(r.info.tab.last, 1);
    }
    {
        SCOPED_TRACE("a tab pane is drawn one pixel below its top");
        Rendered r = DrawOne(Info(14, 1), {10, 20, 60, 40});
        EXPECT_EQ(r.type, kTsThemeDrawTypeTabPane);
        EXPECT_EQ(r.info.pane.rect.top, 21);
        EXPECT_EQ(r.info.pane.rect.bottom, 60);
        EXPECT_EQ(r.info.pane.state, 0u);
    }
    struct Frame
    {
        uint32_t type, state, draw_state;
    };
    // State bits 0, 1 and 2 come out as active, inactive and pressed. The frame lies one pixel
    // inside on each side: 10 + 1 = 11 at the top left, 40 - 1 = 39 and 30 - 1 = 29 at the bottom
    // right.
    for (const Frame &f : {Frame{11, 0, 1}, Frame{17, 1, 0}, Frame{40, 2, 2}})
    {
        SCOPED_TRACE(f.type);
        Rendered r = DrawOne(Info(f.type, f.state), {10, 10, 30, 20});
        EXPECT_EQ(r.type, kTsThemeDrawTypeFrame);
        EXPECT_EQ(r.info.frame.rect.top, 11);
        EXPECT_EQ(r.info.frame.rect.left, 11);
        EXPECT_EQ(r.info.frame.rect.bottom, 29);
        EXPECT_EQ(r.info.frame.rect.right, 39);
        EXPECT_EQ(r.info.frame.state, f.draw_state);
    }
    struct Group
    {
        uint32_t type;
        uint8_t opaque, secondary;
    };
    // The label starts above the group's own top of 10, so the box can be seen to follow the label
    // and not the rectangle.
    TsRectangle t_label = {14, 8, 20, 12};
    for (const Group &g : {Group{56, 0, 0}, Group{57, 1, 0}, Group{58, 0, 1}, Group{59, 1, 1}})
    {
        SCOPED_TRACE(g.type);
        TsWidgetInfo t_info = Info(g.type);
        // The kind says how the data pointer is to be read, so the two are set together. The
        // pointer refers to t_label, which has to live until the drawing is done.
        t_info.data_kind = kTsWidgetDataGroupLabel;
        t_info.data = &t_label;
        Rendered r = DrawOne(t_info, {10, 10, 60, 50});
        EXPECT_EQ(r.type, kTsThemeDrawTypeGroupBox);
        // Two below the label's bottom edge: 8 + 12 + 2 = 22. The bottom still comes from the
        // group's rectangle.
        EXPECT_EQ(r.info.group.rect.top, 8 + 12 + 2);
        EXPECT_EQ(r.info.group.rect.bottom, 60);
        EXPECT_EQ(r.info.group.opaque, g.opaque);
        EXPECT_EQ(r.info.group.secondary, g.secondary);
        EXPECT_EQ(r.info.group.state, 1u);
    }
    {
        SCOPED_TRACE("the focus ring inside by 3");
        TsTestCanvas t_canvas(100, 100, kWhite);
        s_rendered.clear();
        // The ring follows the second rectangle, the first being the dirty one: 10 + 3 = 13 at the
        // top and 40 - 3 = 37 at the right.
        EXPECT_TRUE(Tscurtheme->drawfocusborder(t_canvas.context, {0, 0, 100, 100}, {10, 10, 30, 20}));
        ASSERT_EQ(s_rendered.size(), 1u);
        EXPECT_EQ(s_rendered[0].type, kTsThemeDrawTypeFocusRect);
        EXPECT_EQ(s_rendered[0].info.focus.rect.top, 13);
        EXPECT_EQ(s_rendered[0].info.focus.rect.right, 37);
        EXPECT_EQ(s_rendered[0].info.focus.has_focus, 1);
    }
    {
        SCOPED_TRACE("an object with its own back colour draws its own background");
        TsButton *t_button = MakeButton(0, {0, 0, 10, 10});
        TsTestCanvas t_canvas(100, 100, kWhite);
        s_rendered.clear();
        EXPECT_TRUE(Tscurtheme->drawmetalbackground(t_canvas.context, {0, 0, 50, 50}, {10, 10, 30, 20}, t_button));
        EXPECT_EQ(s_rendered.size(), 1u);
        // Having the colour slot is enough; no colour is put into it. From then on the theme
        // answers false and the caller has to fill the background itself.
        ASSERT_TRUE(TsObjectColorSlots::createcolor(t_button, 1));
        EXPECT_FALSE(Tscurtheme->drawmetalbackground(t_canvas.context, {0, 0, 50, 50}, {10, 10, 30, 20}, t_button));
    }
    {
        SCOPED_TRACE("a widget the theme does not draw is still answered as drawn");
        TsTestCanvas t_canvas(10, 10, kWhite);
        s_rendered.clear();
        // True here does not mean that anything was painted, so a caller cannot use the result to
        // find out whether the widget is supported.
        EXPECT_TRUE(Tscurtheme->drawwidget(t_canvas.context, Info(1), {0, 0, 10, 10}));
        EXPECT_TRUE(s_rendered.empty());
    }
}

TEST_F(ThemeTest, TracksTheirRecordsAndHits)
{
    StartNative();
    // The range from 0 to 100 with the value at 50 and a thumb of 10, then the page of 10 and the
    // line of 1 that the tick marks are spaced by.
    double t_values[6] = {0, 50, 100, 10, 10, 1};
    // The values are passed by pointer, so changing t_values later in the test changes what the
    // following calls see.
    auto Track = [&](uint32_t p_type, uint32_t p_state = 0, uint32_t p_part = 0, uint32_t p_attributes = 0) {
        TsWidgetInfo t_info = Info(p_type, p_state, p_attributes);
        t_info.part = p_part;
        t_info.data_kind = kTsWidgetDataScrollbarValues;
        t_info.data = t_values;
        return t_info;
    };
    // A vertical scrollbar 15 x 30 is arrows only.
    TsRectangle t_short = {0, 0, 15, 30};
    // Such a short bar is split at its middle: 20 down is the lower arrow and 10 down the upper
    // one.
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 7, 20, t_short), 3u);
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 7, 10, t_short), 2u);
    Rendered r = DrawOne(Track(24, 2, 2), t_short);
    EXPECT_EQ(r.type, kTsThemeDrawTypeButton);
    // Both arrows are drawn as one button, whose state tells which of them is pressed: 2 or 3,
    // following the part, and 0 when disabled.
    EXPECT_EQ(r.info.button.kind, kTsThemeButtonIncDec);
    EXPECT_EQ(r.info.button.rect.left, 1);
    EXPECT_EQ(r.info.button.rect.bottom, 30);
    EXPECT_EQ(r.info.button.state, 2u);
    EXPECT_EQ(DrawOne(Track(24, 2, 3), t_short).info.button.state, 3u);
    EXPECT_EQ(DrawOne(Track(24, 1, 3), t_short).info.button.state, 0u);
    // A horizontal slider 100 x 30: bounds inside by 2 and 14 high; a
    // vertical one 17 wide; tick marks every page less line.
    r = DrawOne(Track(49, 0, 0, 0x2000), {0, 0, 100, 30});
    EXPECT_EQ(r.type, kTsThemeDrawTypeSlider);
    // 100 less 2 on each side.
    EXPECT_EQ(r.info.track.width, 96.0f);
    EXPECT_EQ(r.info.track.height, 14.0f);
    // The step is 10 - 1 = 9, and 100 / 9 gives 11 whole steps.
    EXPECT_EQ(r.info.track.tick_count, 11u);
    EXPECT_EQ(r.info.track.thumb_direction, 2);
    EXPECT_EQ(r.info.track.value, 50);
    EXPECT_EQ(r.info.track.max, 100);
    // The plain scrollbar type needs no attribute to choose its direction; for sliders it comes
    // from the shape of the rectangle, the longer side giving the direction.
    EXPECT_EQ(r.info.track.attributes, kTsThemeTrackShowThumb | kTsThemeTrackHorizontal);
    r = DrawOne(Track(49), {0, 0, 30, 100});
    EXPECT_EQ(r.info.track.width, 17.0f);
    EXPECT_EQ(r.info.track.tick_count, 0u);
    EXPECT_EQ(r.info.track.attributes, kTsThemeTrackShowThumb);
    // A scrollbar: the thumb's share of the length between its two 16 by
    // 16 arrows (168), pressed on the thumb; value 50 of the 90 it moves.
    r = DrawOne(Track(24, 2, 6), {0, 0, 200, 16});
    EXPECT_EQ(r.type, kTsThemeDrawTypeScrollbar);
    // In pixels of the track: 168 * 10 / 100 = 16.8, cut to 16. That leaves 168 - 16 = 152 to move
    // in, and the value is 152 * 50 / 90 = 84.4, cut to 84.
    EXPECT_EQ(r.info.track.view_size, 16);
    EXPECT_EQ(r.info.track.max, 152);
    EXPECT_EQ(r.info.track.value, 84);
    EXPECT_EQ(TsThemeTrackArrowSize(r.info.track), 16);
    // Its arrows, track and thumb are hit where they are drawn: the thumb
    // from 16 + 84 to 16 + 84 + 16.
    TsRectangle t_bar = {0, 0, 200, 16};
    // The decreasing arrow covers 0 to 15 and the increasing one starts at 200 - 16 = 184. Between
    // them the thumb takes 100 to 115, so 20 falls on the track before it and 120 on the track
    // after it.
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 3, 8, t_bar), uint32_t(kTsWidgetPartDecArrow));
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 196, 8, t_bar), uint32_t(kTsWidgetPartIncArrow));
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 20, 8, t_bar), uint32_t(kTsWidgetPartDecTrack));
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 108, 8, t_bar), uint32_t(kTsWidgetPartThumb));
    EXPECT_EQ(Tscurtheme->hittest(Track(24), 120, 8, t_bar), uint32_t(kTsWidgetPartIncTrack));
    // Still the record drawn above with the thumb pressed, since the hit tests do not draw.
    EXPECT_EQ(r.info.track.press_state, kTsThemeTrackPressThumb);
    // State 3 is disabled and pressed at once. Disabled wins, so the record carries no pressed
    // part.
    EXPECT_EQ(DrawOne(Track(24, 3, 6), {0, 0, 200, 16}).info.track.enable_state, kTsThemeTrackDisabled);
    EXPECT_EQ(DrawOne(Track(24, 3, 6), {0, 0, 200, 16}).info.track.press_state, 0);
    // A thumb as large as the range leaves nothing to scroll.
    t_values[3] = 100;
    r = DrawOne(Track(24), {0, 0, 200, 16});
    // The 90 that the value is divided by above would be 0 here, so size, maximum and value are
    // all given as zero.
    EXPECT_EQ(r.info.track.view_size, 0);
    EXPECT_EQ(r.info.track.max, 0);
    EXPECT_EQ(r.info.track.value, 0);
    // A progress bar 20 or more high is the large kind.
    t_values[3] = 10;
    // The height alone chooses the kind, with 20 already counted as large.
    EXPECT_EQ(DrawOne(Track(44), {0, 0, 100, 20}).info.track.kind, kTsThemeTrackLargeProgress);
    r = DrawOne(Track(44), {0, 0, 100, 12});
    EXPECT_EQ(r.type, kTsThemeDrawTypeProgress);
    EXPECT_EQ(r.info.track.kind, kTsThemeTrackMediumProgress);
    EXPECT_EQ(r.info.track.attributes, kTsThemeTrackHorizontal);
    // Without values nothing is drawn.
    TsTestCanvas t_canvas(10, 10, kWhite);
    s_rendered.clear();
    // This widget has no data kind and no pointer. The theme must notice that before it reads any
    // values, and it still answers true.
    EXPECT_TRUE(Tscurtheme->drawwidget(t_canvas.context, Info(24), {0, 0, 10, 10}));
    EXPECT_TRUE(s_rendered.empty());
    // Other widgets hit their rectangle.
    EXPECT_EQ(Tscurtheme->hittest(Info(3), 5, 5, {0, 0, 10, 10}), 1u);
    // The right edge is outside: a rectangle 10 wide from 0 covers 0 to 9.
    EXPECT_EQ(Tscurtheme->hittest(Info(3), 10, 5, {0, 0, 10, 10}), 0u);
}

TEST_F(ThemeTest, WidgetRectangles)
{
    StartNative();
    TsRectangle R = {10, 10, 80, 22};
    TsRectangle t_out = {1, 2, 3, 4};
    TsWidgetInfo t_info = Info(9);
    Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricContentRect, R, t_out);
    EXPECT_EQ(t_out.width, 80);
    // Reset before each query, because for some widgets the call leaves the rectangle as it was
    // and an old result would pass for a new one.
    t_out = {1, 2, 3, 4};
    Tscurtheme->getwidgetrect(Info(3), kTsWidgetMetricContentRect, R, t_out);
    // A push button has no content rectangle of the theme's, so the output is untouched and the
    // caller's values remain.
    EXPECT_EQ(t_out.x, 1);
    t_out = {1, 2, 3, 4};
    Tscurtheme->getwidgetrect(Info(11), kTsWidgetMetricPartRect, R, t_out);
    // For a widget without parts just the size is cleared. The position keeps the caller's values,
    // so an empty result is known by its width and height.
    EXPECT_EQ(t_out.x, 1);
    EXPECT_EQ(t_out.width, 0);
    EXPECT_EQ(t_out.height, 0);
    // The combo box's text area: less one at the bottom, inside by 2, less
    // the button's 18.
    t_info.part = kTsWidgetPartComboText;
    Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricPartRect, R, t_out);
    EXPECT_EQ(t_out.x, 12);
    EXPECT_EQ(t_out.y, 12);
    EXPECT_EQ(t_out.width, 80 - 4 - 18);
    EXPECT_EQ(t_out.height, 21 - 4);
    t_info.part = kTsWidgetPartComboButton;
    Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricPartRect, R, t_out);
    // The button part is the whole combo box and not the 18 pixels taken off the text area.
    EXPECT_EQ(t_out.width, 80);
}

TEST_F(ThemeTest, PartsAreRenderedAtTwiceTheSizeUnderAScale)
{
    StartNative();
    struct Case
    {
        // The context's scale, the raster size expected for a part of 30 by 20, and the scale
        // handed to the renderer.
        float scale;
        uint32_t width, height;
        float render_scale;
    };
    // 1.5 renders at 2 as well, and is scaled down into place.
    for (const Case &c : {Case{1, 30, 20, 1}, Case{2, 60, 40, 2}, Case{1.5f, 60, 40, 2}})
    {
        SCOPED_TRACE(c.scale);
        TsTestCanvas t_canvas(120, 120, kWhite, c.scale);
        s_rendered.clear();
        EXPECT_TRUE(Tscurtheme->drawwidget(t_canvas.context, Info(4), {10, 10, 30, 20}));
        ASSERT_EQ(s_rendered.size(), 1u);
        EXPECT_EQ(s_rendered[0].width, c.width);
        EXPECT_EQ(s_rendered[0].height, c.height);
        EXPECT_EQ(s_rendered[0].scale, c.render_scale);
        // The origin is given in the raster's pixels, so it doubles with the render scale: 10 * 2
        // = 20, for a context scale of 1.5 too.
        EXPECT_EQ(s_rendered[0].origin_x, c.render_scale == 2 ? 20 : 10);
        // The red part lands on the bounds in device pixels.
        uint32_t t_mid_x = uint32_t(25 * c.scale), t_mid_y = uint32_t(20 * c.scale);
        // At 1.5 the bounds cover 15 to 60 across and 15 to 45 down in device pixels, and the
        // point tested is 37, 30. It would be missed if the raster were placed at its own doubled
        // size.
        EXPECT_EQ(t_canvas.pixel(t_mid_x, t_mid_y), kRed);
        EXPECT_EQ(t_canvas.pixel(uint32_t(5 * c.scale), uint32_t(5 * c.scale)), kWhite);
    }
}

TEST_F(ThemeTest, ButtonsDrawnThroughTheNativeTheme)
{
    StartNative();
    TsTestCanvas t_canvas(100, 100, kWhite);
    TsRectangle t_all = {0, 0, 100, 100};
    // A standard button: the theme's push button is its whole face, and
    // the default ring becomes the default adornment.
    TsButton *t_push = MakeButton(kTsButtonStyleStandard, {10, 10, 80, 20});
    // The state is on the button; the theme gets it as a bit of the widget state and gives it back
    // as the adornment.
    t_push->setstate(true, kTsButtonStateShowDefault);
    t_push->draw(t_canvas.context, t_all, false, false);
    ASSERT_EQ(s_rendered.size(), 1u);
    EXPECT_EQ(s_rendered[0].info.button.kind, kTsThemeButtonPush);
    // As in the records above for a push button under 30 high: one pixel up, and 2 in at the left
    // and right.
    EXPECT_EQ(s_rendered[0].info.button.rect.top, 9);
    EXPECT_EQ(s_rendered[0].info.button.rect.left, 12);
    EXPECT_EQ(s_rendered[0].info.button.rect.right, 88);
    EXPECT_EQ(s_rendered[0].info.button.adornment, kTsThemeAdornmentDefault);
    // No fill of its own and no ring: outside the theme's part the canvas
    // stays white.
    EXPECT_EQ(t_canvas.pixel(8, 8), kWhite);
    // One row below the button, whose rectangle ends at 30.
    EXPECT_EQ(t_canvas.pixel(50, 31), kWhite);
    EXPECT_EQ(t_canvas.pixel(50, 20), kRed);
    // Hilited, it is drawn pressed and on.
    s_rendered.clear();
    // The ring is taken off first, so that the missing adornment below comes from the state and
    // not from the press hiding it.
    t_push->setstate(false, kTsButtonStateShowDefault);
    t_push->setstate(true, kTsButtonStateHilited);
    t_push->draw(t_canvas.context, t_all, false, false);
    ASSERT_EQ(s_rendered.size(), 1u);
    EXPECT_EQ(s_rendered[0].info.button.state, kTsThemeStatePressed);
    EXPECT_EQ(s_rendered[0].info.button.value, 1);
    EXPECT_EQ(s_rendered[0].info.button.adornment, 0);
    // A checked check box: the indicator over the whole rectangle.
    s_rendered.clear();
    TsButton *t_check = MakeButton(kTsButtonStyleCheckbox, {10, 40, 80, 20});
    t_check->setstate(true, kTsButtonStateHilited);
    t_check->draw(t_canvas.context, t_all, false, false);
    ASSERT_EQ(s_rendered.size(), 1u);
    EXPECT_EQ(s_rendered[0].info.button.kind, kTsThemeButtonCheckBox);
    // At 20 high this is the normal kind, which starts one pixel left of the rectangle.
    EXPECT_EQ(s_rendered[0].info.button.rect.left, 9);
    EXPECT_EQ(s_rendered[0].info.button.rect.top, 40);
    EXPECT_EQ(s_rendered[0].info.button.value, 1);
    // With auto-arm it draws only the mark itself: the theme is not asked.
    s_rendered.clear();
    t_check->setflag(true, kTsButtonFlagAutoArm);
    t_check->draw(t_canvas.context, t_all, false, false);
    EXPECT_TRUE(s_rendered.empty());
    // A radio button, disabled.
    TsButton *t_radio = MakeButton(kTsButtonStyleRadio, {10, 70, 80, 14});
    t_radio->setflag(true, kTsButtonFlagDisabled);
    t_radio->draw(t_canvas.context, t_all, false, false);
    ASSERT_EQ(s_rendered.size(), 1u);
    // 14 is under 16, so the small kind is used.
    EXPECT_EQ(s_rendered[0].info.button.kind, kTsThemeButtonSmallRadio);
    EXPECT_EQ(s_rendered[0].info.button.state, kTsThemeStateInactive);
}

TEST_F(ThemeTest, TabbedButtonsThroughTheNativeTheme)
{
    // The native metrics: tabs w + 23 wide (corners x and x + w + 23), each
    // advancing by w + 24, the row centred in the button; one pane under
    // the first tab, 10 below the top.
    StartNative();
    // Set before the button is made, so every measurement it takes uses the fixed widths of 5 per
    // character.
    Tsobjectfontmetricshook = Metrics;
    Tsobjectmeasuretexthook = Measure;
    Tsobjectdrawtexthook = Draw;
    TsButton *t_button = new TsButton;
    m_buttons.push_back(t_button);
    TsExecContext t_ctxt;
    t_button->SetStyle(t_ctxt, kTsButtonStyleMenu);
    t_button->SetMenuMode(t_ctxt, kTsButtonMenuTabbed);
    t_button->setrect({0, 0, 200, 60});
    t_button->setflag(false, kTsButtonFlagShowName);
    t_button->SetText(t_ctxt, Str("Ab\nCde\nFg"));
    // Entries count from 1, so this selects "Cde", which is index 1 in the loop below.
    t_button->SetMenuHistory(t_ctxt, 2);
    TsTestCanvas t_canvas(200, 60, kWhite);
    t_button->draw(t_canvas.context, {0, 0, 200, 60}, false, false);
    // The pane is drawn first and the three tabs after it, so the tabs lie over its upper edge.
    ASSERT_EQ(s_rendered.size(), 4u);
    EXPECT_EQ(s_rendered[0].type, kTsThemeDrawTypeTabPane);
    EXPECT_EQ(s_rendered[0].info.bounds.y, 10);
    // The pane runs from 10 down to the button's bottom: 60 - 10 = 50. Its record then starts one
    // pixel lower, at 11.
    EXPECT_EQ(s_rendered[0].info.bounds.height, 50);
    EXPECT_EQ(s_rendered[0].info.pane.rect.top, 11);
    // (200 - (33 + 38 + 33)) / 2 = 48.
    const int16_t t_x[3] = {48, 48 + 34, 48 + 34 + 39};
    // The bounds are one wider than the distance between the corners, so each tab ends exactly
    // where the next one begins.
    const uint16_t t_width[3] = {34, 39, 34};
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        const Rendered &r = s_rendered[size_t(i) + 1];
        EXPECT_EQ(r.type, kTsThemeDrawTypeTab);
        EXPECT_EQ(r.info.bounds.x, t_x[i]);
        EXPECT_EQ(r.info.bounds.width, t_width[i]);
        EXPECT_EQ(r.info.bounds.height, 22);
        EXPECT_EQ(r.info.tab.selected, i == 1);
        EXPECT_EQ(r.info.tab.first, i == 0);
        EXPECT_EQ(r.info.tab.last, i == 2);
        EXPECT_EQ(r.info.tab.pressed, 0);
    }
    ASSERT_EQ(s_text_x.size(), 3u);
    // A label starts 12 in from the left of its tab, half of the 24 that is added to its width.
    EXPECT_EQ(s_text_x[0], 48 + 12);
    EXPECT_EQ(s_text_x[2], 48 + 34 + 39 + 12);
}
TEST_F(ThemeTest, TheNativeDefaultButtonPulsesOneTimerAtATime)
{
    StartNative();
    TsUIDC t_screen;
    TsUIDC *t_old = Tsscreen;
    // A screen of the test's own, whose queue starts empty. It lives on the stack, so the global
    // must be put back before the test ends.
    Tsscreen = &t_screen;
    TsTestCanvas t_canvas(100, 40, kWhite);
    TsRectangle t_all = {0, 0, 100, 40};
    TsButton *t_button = MakeButton(kTsButtonStyleStandard, {10, 10, 80, 20});
    t_button->setstate(true, kTsButtonStateShowDefault);
    t_button->draw(t_canvas.context, t_all, false, false);
    ASSERT_EQ(t_screen.getpendingcount(), 1u);
    EXPECT_EQ(t_screen.getpending(0).name, TsM_internal);
    // While the pulse is pending no other timer is queued.
    t_screen.cancelmessageobject(t_button);
    // The message is gone from the queue, but the button still remembers that it is waiting for
    // one, so this drawing adds none.
    t_button->draw(t_canvas.context, t_all, false, false);
    EXPECT_EQ(t_screen.getpendingcount(), 0u);
    // The timer ends the pulse; the next drawing queues the next one.
    t_button->timer(TsM_internal, nullptr);
    t_button->draw(t_canvas.context, t_all, false, false);
    EXPECT_EQ(t_screen.getpendingcount(), 1u);
    t_screen.cancelmessageobject(t_button);
    // Clears the button's own mark as well as the queue. Without it the zero expected below would
    // come from the mark and say nothing about the disabled state or the missing ring.
    t_button->timer(TsM_internal, nullptr);
    // Pressed, disabled or without the ring it does not pulse.
    t_button->setflag(true, kTsButtonFlagDisabled);
    t_button->draw(t_canvas.context, t_all, false, false);
    t_button->setflag(false, kTsButtonFlagDisabled);
    t_button->setstate(false, kTsButtonStateShowDefault);
    t_button->draw(t_canvas.context, t_all, false, false);
    EXPECT_EQ(t_screen.getpendingcount(), 0u);
    Tsscreen = t_old;
}
// Leaves the raster unpainted. The next test looks for red on the canvas to find the label, so the
// parts themselves must not be red.
bool RecordOnly(uint32_t p_type, const TsThemeDrawInfo &p_info, const TsGRaster &x_raster, float p_scale, int32_t p_origin_x,
                int32_t p_origin_y)
{
    s_rendered.push_back({p_type, p_info, x_raster.width, x_raster.height, p_scale, p_origin_x, p_origin_y});
    return true;
}
const TsThemeRenderer kQuietRecorder = {RecordOnly, NoMetric};

TEST_F(ThemeTest, AnOptionMenusLabelStopsAtItsArrowArea)
{
    // A label far wider than the button, centred: its text (red over the
    // green face) reaches the arrow area's edge and no further; the area is
    // 25 + the border width in the Motif look, the theme's metric 12 (21)
    // with the native theme.
    TsContextMeasureTextHook t_measure = Tscontextmeasuretexthook;
    // These hooks belong to the drawing context and are not among those the fixture saves, so the
    // test keeps and restores them itself.
    TsContextFontMetricsHook t_metrics = Tscontextfontmetricshook;
    TsContextDrawTextHook t_draw = Tscontextdrawtexthook;
    // Text drawn as a bar 500 wide from its start, in the text colour.
    Tscontextdrawtexthook = [](TsGContextRef p_context, float p_x, int16_t p_y, TsStringRef, TsRange, TsFont *, bool, bool) {
        // The bar reaches 250 to each side of the given position, so it crosses the whole button
        // of 120 wherever the label is started, and just the clip can stop it.
        TsGContextBeginPath(p_context);
        TsGContextAddRectangle(p_context, TsGRectangle{p_x - 250, float(p_y) - 8, 500, 10});
        TsGContextFill(p_context);
    };
    struct Case
    {
        const char *what;
        bool native;
        uint32_t area;
    };
    // The Motif area is 25 plus the border of 2.
    for (const Case &c : {Case{"Motif", false, 27}, Case{"native", true, 21}})
    {
        SCOPED_TRACE(c.what);
        // Each case starts from no theme and the Motif look, so the order of the cases does not
        // matter.
        TsThemeStop();
        Tslook = 2;
        if (c.native)
        {
            Tsthemerenderer = &kQuietRecorder;
            TsThemeStart();
            ASSERT_NE(Tscurtheme, nullptr);
        }
        TsButton *t_button = MakeButton(kTsButtonStyleMenu, {0, 0, 120, 24});
        TsExecContext t_ctxt;
        t_button->SetMenuMode(t_ctxt, kTsButtonMenuOption);
        t_button->setflag(true, kTsButtonFlagShowName);
        t_button->SetLabel(t_ctxt, Str("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
        // Slot 0 is the text colour and slot 1 the face. They are set to red and green so that the
        // two can be told apart by channel.
        ASSERT_TRUE(TsObjectColorSlots::createcolor(t_button, 0));
        TsObjectColorSlots::color(t_button, 0) = TsTestColor(200, 0, 0);
        ASSERT_TRUE(TsObjectColorSlots::createcolor(t_button, 1));
        TsObjectColorSlots::color(t_button, 1) = TsTestColor(0, 160, 0);
        TsTestCanvas t_canvas(120, 24, kWhite);
        t_button->draw(t_canvas.context, {0, 0, 120, 24}, false, false);
        uint32_t t_inside = 0, t_beyond = 0;
        for (uint32_t y = 0; y < 24; y++)
            for (uint32_t x = 0; x < 120; x++)
            {
                uint32_t p = t_canvas.pixel(x, y);
                // A pixel belongs to the label when its red exceeds its green by more than 20.
                // Pure label pixels have 200 against 0, the face 0 against 160, and greys and
                // white have equal channels and are not counted.
                if (((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 20)
                    (x < 120 - c.area ? t_inside : t_beyond)++;
            }
        EXPECT_GT(t_inside, 20u);
        EXPECT_EQ(t_beyond, 0u);
        // The label reaches the edge of the clip.
        bool t_edge = false;
        for (uint32_t y = 0; y < 24; y++)
        {
            // The last column before the arrow area: 92 for Motif and 98 with the native theme.
            uint32_t p = t_canvas.pixel(120 - c.area - 1, y);
            t_edge = t_edge || ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 20;
        }
        // If that column has no label pixel, the three before it count as well, which leaves room
        // for a margin between the label and the edge.
        for (uint32_t x = 120 - c.area - 4; x < 120 - c.area && !t_edge; x++)
            for (uint32_t y = 0; y < 24; y++)
            {
                uint32_t p = t_canvas.pixel(x, y);
                t_edge = t_edge || ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 20;
            }
        EXPECT_TRUE(t_edge);
    }
    Tscontextmeasuretexthook = t_measure;
    Tscontextfontmetricshook = t_metrics;
    Tscontextdrawtexthook = t_draw;
}
TEST_F(ThemeTest, AMetalStackGivesItsBackgroundToAButtonsFace)
{
    StartNative();
    TsStack *t_stack = new TsStack;
    TsButton *t_button = MakeButton(kTsButtonStyleRectangle, {10, 10, 40, 20});
    // Without the raised look the face is a plain fill, which the metal background can take the
    // place of.
    t_button->setflag(false, kTsButtonFlagThreeD);
    t_button->setparent(t_stack);
    TsTestCanvas t_canvas(60, 40, kWhite);
    // Without the metal look the face is filled and no background drawn.
    t_button->draw(t_canvas.context, {0, 0, 60, 40}, false, false);
    for (const Rendered &r : s_rendered)
        EXPECT_NE(r.type, kTsThemeDrawTypeBackground);
    s_rendered.clear();
    // The decorations are read together with their flag, so both are set.
    t_stack->setflag(true, kTsStackFlagDecorations);
    t_stack->setdecorations(kTsStackDecorationMetal);
    t_button->draw(t_canvas.context, {0, 0, 60, 40}, false, false);
    ASSERT_FALSE(s_rendered.empty());
    EXPECT_EQ(s_rendered[0].type, kTsThemeDrawTypeBackground);
    // Over the face inside the border, the record's own rectangle the dirty one.
    EXPECT_EQ(s_rendered[0].info.bounds.x, 12);
    // The border of 2 comes off each side: 10 + 2 = 12 and 40 - 4 = 36.
    EXPECT_EQ(s_rendered[0].info.bounds.width, 36);
    // The background's rectangle is not cut to the face. It reaches the dirty rectangle's right
    // edge at 60, while the bounds limit what is painted.
    EXPECT_EQ(s_rendered[0].info.background.rect.right, 60);
    // A back colour of its own keeps the button's fill.
    s_rendered.clear();
    // An object with a back colour of its own is refused by the theme's background, so the button
    // falls back to its fill.
    ASSERT_TRUE(TsObjectColorSlots::createcolor(t_button, 1));
    TsObjectColorSlots::color(t_button, 1) = TsTestColor(0, 160, 0);
    t_button->draw(t_canvas.context, {0, 0, 60, 40}, false, false);
    for (const Rendered &r : s_rendered)
        EXPECT_NE(r.type, kTsThemeDrawTypeBackground);
    EXPECT_EQ(t_canvas.pixel(30, 20), 0xFF00A000u);
    // The fixture deletes the button later, so it is taken off the stack before the stack is
    // destroyed.
    t_button->setparent(nullptr);
    t_stack->destroy();
}
} // namespace

TEST_F(ThemeTest, ComboBoxesThroughTheNativeThemeAndTheLooks)
{
    StartNative();
    TsButton *t_button = new TsButton;
    // Made by hand, because the name has to stay visible, but still handed to the fixture to be
    // deleted.
    m_buttons.push_back(t_button);
    TsExecContext t_ctxt;
    t_button->SetStyle(t_ctxt, kTsButtonStyleMenu);
    t_button->SetMenuMode(t_ctxt, kTsButtonMenuComboBox);
    t_button->setrect({10, 10, 120, 22});
    t_button->setname_cstring("Alpha");
    // The name is the same as the first entry, so the box shows one of its own choices.
    t_button->SetText(t_ctxt, Str("Alpha\nBeta"));
    TsTestCanvas t_canvas(150, 50, kWhite);
    // The theme draws the whole combo box as its combo-box button over the
    // rectangle.
    t_button->draw(t_canvas.context, {0, 0, 150, 50}, false, false);
    ASSERT_EQ(s_rendered.size(), 1u);
    EXPECT_EQ(s_rendered[0].info.button.kind, kTsThemeButtonComboBox);
    EXPECT_EQ(s_rendered[0].info.button.state, kTsThemeStateActive);
    // The kind's exact insets are not checked here, just that the part does not reach past the
    // button's left and right edges at 10 and 130.
    EXPECT_GE(s_rendered[0].info.button.rect.left, 10);
    EXPECT_LE(s_rendered[0].info.button.rect.right, 130);
    // Disabled, the theme is asked for the inactive state.
    s_rendered.clear();
    t_button->setflag(true, kTsButtonFlagDisabled);
    t_button->draw(t_canvas.context, {0, 0, 150, 50}, false, false);
    ASSERT_EQ(s_rendered.size(), 1u);
    EXPECT_EQ(s_rendered[0].info.button.state, kTsThemeStateInactive);
    t_button->setflag(false, kTsButtonFlagDisabled);

    // Without a theme, the Motif look draws the frame and the arrow box at
    // the right, one height wide, inside the rectangle.
    TsThemeStop();
    Tslook = 2;
    s_rendered.clear();
    TsTestCanvas t_plain(150, 50, kWhite);
    t_button->draw(t_plain.context, {0, 0, 150, 50}, false, false);
    EXPECT_TRUE(s_rendered.empty());
    uint32_t t_inside_arrow = 0, t_outside = 0;
    // Any pixel that is no longer white counts as drawn. They are sorted into those outside the
    // rectangle, which must stay at zero, and those in the arrow box, the last 22 columns, 108 to
    // 129.
    for (uint32_t y = 0; y < 50; y++)
        for (uint32_t x = 0; x < 150; x++)
        {
            bool t_in = x >= 10 && x < 130 && y >= 10 && y < 32;
            if (t_plain.pixel(x, y) == kWhite)
                continue;
            if (!t_in)
                t_outside++;
            else if (x >= 130 - 22)
                t_inside_arrow++;
        }
    EXPECT_EQ(t_outside, 0u);
    // More than four full columns' worth of pixels, 88, so a frame line at the right edge alone
    // would not be enough to pass.
    EXPECT_GT(t_inside_arrow, 22u * 4);
}
