// The native widget theme over the GTK backend on a private Xvfb server:
// the backend brings the renderer and the theme loads with it; push
// buttons and check boxes drawn through GTK's style contexts land inside
// their bounds, are not empty, change with their state, and are rendered
// at twice the size under a scale; a scrollbar control draws through the
// theme and its thumb follows its value. The theme's own pixels are GTK's, so
// only their structure is checked.

#include "controls/scrollbar.h"
#include "controls/theme.h"
#include "objects/object_globals.h"
#include "platform/gtk/gtk.h"
#include "platform/platform.h"
#include "rendering_support.h"
#include "tests/support/xvfb_gtk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The bounding box of the pixels drawn (not fully transparent) and their
// count.
struct Extent
{
    uint32_t count = 0;
    uint32_t left = UINT32_MAX, top = UINT32_MAX, right = 0, bottom = 0;
};

Extent Painted(const TsTestCanvas &p_canvas)
{
    Extent t_extent;
    for (uint32_t y = 0; y < p_canvas.height; y++)
        for (uint32_t x = 0; x < p_canvas.width; x++)
            if ((p_canvas.pixel(x, y) >> 24) != 0)
            {
                t_extent.count++;
                t_extent.left = std::min(t_extent.left, x);
                t_extent.top = std::min(t_extent.top, y);
                t_extent.right = std::max(t_extent.right, x + 1);
                t_extent.bottom = std::max(t_extent.bottom, y + 1);
            }
    return t_extent;
}

class GtkThemeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test_support::XvfbGtk::StartSuite(); }
    static void TearDownTestSuite() { test_support::XvfbGtk::StopSuite(); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::CheckServer());
        m_look = Tslook;
        Tslook = 2;
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::SetBackend());
        TsThemeStart();
        ASSERT_NE(Tscurtheme, nullptr);
    }
    void TearDown() override
    {
        if (!test_support::XvfbGtk::Ready())
            return;
        TsThemeStop();
        EXPECT_TRUE(TsPlatformSetBackend(nullptr));
        Tslook = m_look;
    }

    // Draws widget [p_type] in [p_state] over [p_rect] on a transparent
    // canvas of [p_width] x [p_height] scaled by [p_scale].
    void Draw(TsTestCanvas &x_canvas, uint32_t p_type, uint32_t p_state, const TsRectangle &p_rect)
    {
        TsWidgetInfo t_info = {};
        t_info.type = p_type;
        t_info.state = p_state;
        EXPECT_TRUE(Tscurtheme->drawwidget(x_canvas.context, t_info, p_rect));
    }

    uint16_t m_look = 0;
};

TEST_F(GtkThemeTest, TheBackendBringsTheNativeTheme)
{
    EXPECT_NE(Tsthemerenderer, nullptr);
    EXPECT_EQ(Tscurtheme->getthemeid(), kTsThemeIdNative);
    EXPECT_EQ(Tslook, kTsThemeFamilyMacintosh);
    // The style gives a scrollbar's width and the option arrow's.
    EXPECT_GT(Tscurtheme->getmetric(kTsWidgetMetricScrollbarWidth), 0);
    EXPECT_GT(Tscurtheme->getmetric(kTsWidgetMetricOptionArrowWidth), 0);
    TsThemeStop();
    ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    EXPECT_EQ(Tsthemerenderer, nullptr);
    // Without the backend the theme no longer loads.
    TsTheme *t_theme = TsThemeCreateNative();
    EXPECT_FALSE(t_theme->load());
    delete t_theme;
    ASSERT_TRUE(TsPlatformSetBackend(TsPlatformGtkGetBackend()));
}

TEST_F(GtkThemeTest, APushButtonIsDrawnInsideItsBoundsAndChangesWithItsState)
{
    const TsRectangle R = {10, 8, 80, 30};
    const uint32_t t_states[] = {0, kTsWidgetStatePressed, kTsWidgetStateDisabled};
    std::vector<std::vector<uint32_t>> t_pictures;
    for (uint32_t t_state : t_states)
    {
        SCOPED_TRACE(t_state);
        TsTestCanvas t_canvas(100, 50);
        Draw(t_canvas, kTsWidgetTypePushButton, t_state, R);
        Extent t_extent = Painted(t_canvas);
        // Much of the face is drawn, nothing outside the bounds.
        EXPECT_GT(t_extent.count, uint32_t(R.width * R.height / 2));
        EXPECT_GE(t_extent.left, uint32_t(R.x));
        EXPECT_GE(t_extent.top, uint32_t(R.y));
        EXPECT_LE(t_extent.right, uint32_t(R.x + R.width));
        EXPECT_LE(t_extent.bottom, uint32_t(R.y + R.height));
        t_pictures.push_back(t_canvas.pixels);
    }
    EXPECT_NE(t_pictures[0], t_pictures[1]) << "pressed looks like normal";
    EXPECT_NE(t_pictures[0], t_pictures[2]) << "disabled looks like normal";
}

TEST_F(GtkThemeTest, ACheckBoxShowsOnlyItsIndicatorAndItsMark)
{
    const TsRectangle R = {10, 10, 80, 20};
    TsTestCanvas t_off(100, 40), t_on(100, 40);
    Draw(t_off, kTsWidgetTypeCheckBox, 0, R);
    Draw(t_on, kTsWidgetTypeCheckBox, kTsWidgetStateHilited, R);
    Extent t_off_extent = Painted(t_off), t_on_extent = Painted(t_on);
    EXPECT_GT(t_off_extent.count, 20u);
    EXPECT_GT(t_on_extent.count, 20u);
    // The indicator at the left of the rectangle, about as high as it is
    // wide, the rest of the button left to the label.
    for (const Extent &e : {t_off_extent, t_on_extent})
    {
        EXPECT_GE(e.left, uint32_t(R.x - 1));
        EXPECT_LE(e.right, uint32_t(R.x + 30));
        EXPECT_GE(e.top, uint32_t(R.y));
        EXPECT_LE(e.bottom, uint32_t(R.y + R.height));
    }
    EXPECT_NE(t_off.pixels, t_on.pixels) << "checked looks like unchecked";
}

TEST_F(GtkThemeTest, PartsAreDrawnAtTwiceTheSizeUnderAScale)
{
    const TsRectangle R = {5, 5, 60, 24};
    TsTestCanvas t_plain(80, 40), t_scaled(160, 80, 0, 2);
    Draw(t_plain, kTsWidgetTypePushButton, 0, R);
    Draw(t_scaled, kTsWidgetTypePushButton, 0, R);
    Extent a = Painted(t_plain), b = Painted(t_scaled);
    ASSERT_GT(a.count, 0u);
    EXPECT_GE(b.right - b.left, 2 * (a.right - a.left) - 2);
    EXPECT_LE(b.right, 2u * (R.x + R.width));
    EXPECT_GE(b.count, 3 * a.count);
}

TEST_F(GtkThemeTest, AScrollbarDrawsThroughTheThemeAndItsThumbFollowsItsValue)
{
    const TsRectangle R = {0, 0, 200, 16};
    std::vector<std::vector<uint32_t>> t_pictures;
    std::vector<int32_t> t_thumbs;
    for (double t_value : {0.0, 50.0})
    {
        SCOPED_TRACE(t_value);
        TsScrollbar *t_bar = new TsScrollbar;
        t_bar->setflag(true, kTsObjectFlagVisible);
        t_bar->setflag(false, kTsObjectFlagShowBorder);
        t_bar->setrect(R);
        t_bar->reset();
        t_bar->setthumb(t_value, 10, 1, 100);
        t_bar->open();
        ASSERT_TRUE(t_bar->isthemed());
        EXPECT_EQ(t_bar->getwidgetthemetype(), uint32_t(kTsWidgetTypeScrollbar));
        TsTestCanvas t_canvas(220, 30);
        t_bar->draw(t_canvas.context, R, false, false);
        Extent t_extent = Painted(t_canvas);
        // The bar (as tall as its open rectangle) is painted whole, its
        // arrows and track with the thumb, and nothing outside it.
        const TsRectangle B = t_bar->getrect();
        EXPECT_GT(t_extent.count, uint32_t(B.width * B.height / 2));
        EXPECT_LE(t_extent.left, uint32_t(B.x + 1));
        EXPECT_GE(t_extent.right, uint32_t(B.x + B.width - 1));
        EXPECT_LE(t_extent.right, uint32_t(B.x + B.width));
        EXPECT_LE(t_extent.bottom, uint32_t(B.y + B.height));
        t_pictures.push_back(t_canvas.pixels);
        // The thumb lies between the arrows, one at each end as long as
        // the bar is high.
        TsRectangle t_thumb = t_bar->compute_thumb(t_value);
        EXPECT_GT(t_thumb.width, 0);
        EXPECT_GE(int32_t(t_thumb.x), int32_t(B.x + B.height));
        EXPECT_LE(int32_t(t_thumb.x) + int32_t(t_thumb.width), int32_t(B.x + B.width - B.height));
        t_thumbs.push_back(t_thumb.x);
        t_bar->close();
        t_bar->destroy();
    }
    EXPECT_NE(t_pictures[0], t_pictures[1]) << "the thumb did not move";
    EXPECT_GT(t_thumbs[1], t_thumbs[0]);
}
} // namespace

TEST_F(GtkThemeTest, AComboBoxIsDrawnInsideItsBoundsWithItsTextAreaLeftOfTheArrow)
{
    const TsRectangle R = {10, 8, 120, 26};
    const uint32_t t_states[] = {0, kTsWidgetStatePressed, kTsWidgetStateDisabled};
    std::vector<std::vector<uint32_t>> t_pictures;
    for (uint32_t t_state : t_states)
    {
        SCOPED_TRACE(t_state);
        TsTestCanvas t_canvas(140, 42);
        Draw(t_canvas, kTsWidgetTypeComboBox, t_state, R);
        Extent t_extent = Painted(t_canvas);
        EXPECT_GT(t_extent.count, uint32_t(R.width * R.height / 2));
        EXPECT_GE(t_extent.left, uint32_t(R.x));
        EXPECT_GE(t_extent.top, uint32_t(R.y));
        EXPECT_LE(t_extent.right, uint32_t(R.x + R.width));
        EXPECT_LE(t_extent.bottom, uint32_t(R.y + R.height));
        t_pictures.push_back(t_canvas.pixels);
    }
    EXPECT_NE(t_pictures[0], t_pictures[1]) << "pressed looks like normal";
    EXPECT_NE(t_pictures[0], t_pictures[2]) << "disabled looks like normal";
    // The text area lies inside the box and ends before its right edge,
    // where the arrow is.
    TsWidgetInfo t_info = {};
    t_info.type = kTsWidgetTypeComboBox;
    t_info.part = kTsWidgetPartComboText;
    TsRectangle t_text = {0, 0, 0, 0};
    Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricPartRect, R, t_text);
    EXPECT_GT(t_text.width, 0);
    EXPECT_GE(t_text.x, R.x);
    EXPECT_LT(t_text.x + t_text.width, R.x + R.width - 10);
    EXPECT_GE(t_text.y, R.y);
    EXPECT_LE(t_text.y + t_text.height, R.y + R.height);
}
