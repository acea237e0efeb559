// A scrollbar on the card of a stack in its window, driven by the pointer
// through the headless backend: a click on the increment arrow steps the
// value once, a drag of the thumb follows the pointer, and a release ends
// the press; the stack's script hears each message in order.

#include "objects/redraw.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The scrollbar is 200 x 20 at (10, 10) of the card with a border of 2,
// over 0..100 with a thumb of 10 and steps of 1 and 10.
const char *const kScript = R"(script "Bars"
global gLog
on openStack
  create scrollbar "sb"
  set the rect of scrollbar "sb" to "10,10,210,30"
  set the endValue of scrollbar "sb" to 100
  set the thumbSize of scrollbar "sb" to 10
  set the pageInc of scrollbar "sb" to 10
  set the lineInc of scrollbar "sb" to 1
  put empty into gLog
end openStack
on mouseDown b
  put "mouseDown" && b & return after gLog
end mouseDown
on mouseUp b
  put "mouseUp" && b & return after gLog
end mouseUp
on scrollbarLineInc v
  put "scrollbarLineInc" && v & return after gLog
end scrollbarLineInc
on scrollbarDrag v
  put "scrollbarDrag" && v & return after gLog
end scrollbarDrag
)";

} // namespace

class ScrollbarWindowTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override { StartEngine(kScript, "scrollbar_window_test"); }
};

TEST_F(ScrollbarWindowTest, ClicksAndDragsReachTheScriptInOrder)
{
    Tslook = 2;
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    Drain();
    ASSERT_EQ(ts_test::GlobalText("gLog"), "");

    // The increment arrow: card (205, 20).
    TsPlatformHeadlessInjectMouseMove(TsPoint{305, 140});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    // Inside the border of 2 the bar is (12, 12, 196, 16): arrows of 16,
    // a track of 196 + 1 - 32 = 165 from 28, the thumb of v at 28 +
    // (int)(v x 1.65), 16 long. Its centre runs from 36 (the value 0) over
    // 148 pixels (the value 90). Pressed at card 35 on the thumb of 1 and
    // moved 32 pixels on, the centre goes from 37 to 69: the value is
    // 90 x (69 - 36) / 148 = 20.07, shown as 20.
    TsPlatformHeadlessInjectMouseMove(TsPoint{135, 140});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseMove(TsPoint{167, 140});
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "scrollbarLineInc 1\n"
                              "mouseUp 1\n"
                              "mouseDown 1\n"
                              "scrollbarDrag 20\n"
                              "mouseUp 1\n");
}

namespace
{
// A group of 100 x 100 at (10, 10) that keeps its place, with a vertical
// scrollbar of 20 along its right side, over a button running far below it.
const char *const kGroupScript = R"(script "GroupBars"
global gLog
on openStack
  create group "g"
  create button "b" in group "g"
  set the rect of button "b" to "20,20,60,400"
  set the lockLocation of group "g" to true
  set the rect of group "g" to "10,10,110,110"
  set the vScrollbar of group "g" to true
  put "top" && the top of button "b" & return into gLog
end openStack
on scrollbarDrag v
  put "scrollbarDrag" && v && the vScroll of group "g" && the top of button "b" & return after gLog
end scrollbarDrag
)";
} // namespace

class GroupScrollbarWindowTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override { StartEngine(kGroupScript, "group_scrollbar_window_test"); }
};

TEST_F(GroupScrollbarWindowTest, TheGroupsOwnScrollbarScrollsItsChildren)
{
    Tslook = 2;
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    Drain();
    // The window is drawn once, as the event loop would before any click:
    // a scrollbar takes its orientation from its rectangle when drawn.
    TsRedrawDoUpdateScreen();
    Drain();
    // The bar is (90, 10, 20, 100); inside its border of 2 the increment
    // arrow is its last 16 pixels, card y 92 to 108. A click there steps
    // the thumb by the group's line increment, 8 without a text height:
    // the group scrolls by 8 and its button moves up from 14 to 6.
    TsPlatformHeadlessInjectMouseMove(TsPoint{200, 220});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "top 14\nscrollbarDrag 8 8 6\n");
}
