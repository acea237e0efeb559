// The selection handles of a control selected with the pointer tool, read
// back from the window's pixels through the headless backend: a click on a
// button shows its eight handles in the selection colour; a click on the
// empty card takes them away again. The handles are squares of side 8 at
// the corners and edge middles of the control's rectangle, inside it.

#include "objects/input_events.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/selection.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

namespace
{
// Button "a" is 100 x 40 at (40, 40); the card is white.
const char *const kScript = R"(script "Handles"
on openStack
  set the grid to false
  set the backColor of this card to "255,255,255"
  create button "a"
  set the rect of button "a" to "40,40,140,80"
  set the backColor of button "a" to "0,0,255"
  set the opaque of button "a" to true
end openStack
on usePointer
  choose pointer tool
end usePointer
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;

class SelectionWindowTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kScript, "selection_window_test");
        if (HasFatalFailure())
            return;
        Tslook = 2;
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{kLeft, kTop, 300, 200});
        m_stack->open();
        ASSERT_NE(m_stack->getwindow(), nullptr);
        Drain();
        m_stack->message(TsNAME("usePointer"), nullptr);
        Drain();
        Update();
    }

    static void Update()
    {
        TsRedrawDoUpdateScreen();
        Drain();
    }

    static void MoveTo(int p_x, int p_y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + p_x), int16_t(kTop + p_y)});
        Drain();
    }
    static void Button(bool p_down)
    {
        TsPlatformHeadlessInjectMouseButton(0, p_down);
        Drain();
    }
    static void Click(int p_x, int p_y)
    {
        MoveTo(p_x, p_y);
        Button(true);
        Button(false);
        Update();
    }

    // The window's pixel at card point (x, y), without its alpha byte.
    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        TsGRaster t_pixels;
        if (!TsPlatformHeadlessGetWindowPixels(m_stack->getwindow(), t_pixels) || x >= t_pixels.width ||
            y >= t_pixels.height)
            return 0xDEADBEEF;
        const uint8_t *t_row = static_cast<const uint8_t *>(t_pixels.pixels) + size_t(y) * t_pixels.stride;
        return reinterpret_cast<const uint32_t *>(t_row)[x] & 0x00FFFFFF;
    }

    static uint32_t SelectionPixel()
    {
        TsColor t_color = Tsobjectinputsettings.selectioncolor();
        return uint32_t(t_color.red >> 8) << 16 | uint32_t(t_color.green >> 8) << 8 | uint32_t(t_color.blue >> 8);
    }

    TsStack *m_stack = nullptr;
};
} // namespace

TEST_F(SelectionWindowTest, AClickedButtonShowsItsHandlesInTheWindow)
{
    // The centre of each handle: x 44, 90, 136 and y 44, 60, 76.
    const int kHandles[8][2] = {{44, 44}, {90, 44}, {136, 44}, {44, 60}, {136, 60}, {44, 76}, {90, 76}, {136, 76}};
    uint32_t t_selection = SelectionPixel();
    for (const auto &t_handle : kHandles)
        ASSERT_NE(Pixel(uint32_t(t_handle[0]), uint32_t(t_handle[1])), t_selection);

    // (70, 60) lies on no handle: the click selects the button.
    Click(70, 60);
    for (const auto &t_handle : kHandles)
    {
        SCOPED_TRACE(testing::Message() << t_handle[0] << "," << t_handle[1]);
        EXPECT_EQ(Pixel(uint32_t(t_handle[0]), uint32_t(t_handle[1])), t_selection);
    }
    // Between the handles the button's own drawing shows.
    EXPECT_NE(Pixel(70, 60), t_selection);

    // A click on the empty card clears the selection and the handles.
    Click(250, 150);
    for (const auto &t_handle : kHandles)
    {
        SCOPED_TRACE(testing::Message() << t_handle[0] << "," << t_handle[1]);
        EXPECT_NE(Pixel(uint32_t(t_handle[0]), uint32_t(t_handle[1])), t_selection);
    }
}

TEST_F(SelectionWindowTest, MovesAndResizesMarkAWatchedControl)
{
    // The mark bits: 0x02 a move or resize step, 0x04 a resize began,
    // 0x08 a resize ended; an unwatched control gets none of them. Each
    // press lies away from the last one, or it would be a double click.
    Click(70, 60);
    ASSERT_NE(Tsselected->getfirst(), nullptr);
    TsObject *t_button = Tsselected->getfirst();
    Tsobjectpropertieschanged = false;
    MoveTo(60, 55);
    Button(true);
    MoveTo(65, 57);
    Button(false);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0);
    EXPECT_FALSE(Tsobjectpropertieschanged);

    // Watched, moved: steps only. The button is now at (45, 42).
    t_button->setauxflags(true, kTsObjectAuxFlagReportsChanges);
    MoveTo(90, 70);
    Button(true);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0);
    MoveTo(95, 72);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0x02);
    EXPECT_TRUE(Tsobjectpropertieschanged);
    Button(false);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0x02);

    // Resized by its bottom-right handle (the button is at (50, 44, 100,
    // 40): the handle at (142, 76)): the press marks the start, a step the
    // change, the release the end.
    t_button->setauxflags(false, 0x0E);
    Tsobjectpropertieschanged = false;
    MoveTo(144, 78);
    Button(true);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0x04);
    EXPECT_TRUE(Tsobjectpropertieschanged);
    MoveTo(150, 84);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0x06);
    Button(false);
    EXPECT_EQ(t_button->getauxflags() & 0x0E, 0x0E);
    TsRectangle t_rect = t_button->getrect();
    EXPECT_EQ(t_rect.x, 50);
    EXPECT_EQ(t_rect.y, 44);
    EXPECT_EQ(t_rect.width, 106);
    EXPECT_EQ(t_rect.height, 46);
    Tsobjectpropertieschanged = false;
}
