// Controls on the card of a stack in its window, edited with the pointer
// and the creation tools through the headless backend: a click selects, a
// drag moves the selection (with and without the grid), a drag of each
// handle resizes, a creation tool draws a new control and the graphic tool
// new lines, curves and polygons; the undo list reverses moves and
// resizes. The stack's script logs each message with the geometry after it.
// Every expected rectangle is worked out from the edit-mode rules: handles
// of side 8 (a third of the smaller side when that is below 8), offsets
// measured from the dragged edges, grid snapping of v to
// (v + g/2) - ((v + g/2) rem g).

#include "objects/undo_list.h"
#include "script/parameter.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Button "a" is 100 x 40 at (40, 40), "b" 60 x 40 at (200, 40).
const char *const kScript = R"(script "Edits"
global gLog
on openStack
  set the grid to false
  create button "a"
  set the rect of button "a" to "40,40,140,80"
  create button "b"
  set the rect of button "b" to "200,40,260,80"
  put empty into gLog
end openStack
on mouseDown b
  put "mouseDown" && b & return after gLog
  pass mouseDown
end mouseDown
on mouseUp b
  put "mouseUp" && b & return after gLog
  pass mouseUp
end mouseUp
on selectedObjectChanged
  get the short name of the target
  if it is not "a" and it is not "b" then put word 1 of the name of the target into it
  put "selectedObjectChanged" && it & return after gLog
end selectedObjectChanged
on moveControl
  put "moveControl" && word 1 of the short name of the target && the rect of the target & return after gLog
end moveControl
on resizeControl
  put "resizeControl" && word 1 of the short name of the target && the rect of the target & return after gLog
end resizeControl
on newButton
  put "newButton" && the rect of the target & return after gLog
end newButton
on newField
  put "newField" && the rect of the target & return after gLog
end newField
on newImage
  put "newImage" && the rect of the target & return after gLog
end newImage
on useTool pTool
  choose pTool
  put empty into gLog
end useTool
on reportCount
  put the number of buttons & "/" & the rect of button 1 & "/" & the rect of button 3 into gLog
end reportCount
on newGraphic
  get the points of the target
  replace return with ";" in it
  put "newGraphic" && it & return after gLog
end newGraphic
on usePointer
  choose pointer tool
  put empty into gLog
end usePointer
on useButtonTool
  choose button tool
  put empty into gLog
end useButtonTool
on useGraphicTool pStyle
  set the style of the templateGraphic to pStyle
  choose graphic tool
  put empty into gLog
end useGraphicTool
on gridOn
  set the grid to true
  set the gridSize to 4
end gridOn
on selectBoth
  select button "a" and button "b"
  put empty into gLog
end selectBoth
on setBRect pRect
  set the rect of button "b" to pRect
end setBRect
on setAScript pScript
  set the script of button "a" to pScript
end setAScript
on lockA
  set the lockLocation of button "a" to true
end lockA
on reportLast
  put the rect of graphic 1 into gLog
end reportLast
on report
  put the rect of button "a" & "/" & the rect of button "b" into gLog
end report
)";

// The window's content starts at (100, 120) of the screen.
constexpr int kLeft = 100;
constexpr int kTop = 120;

} // namespace

class ControlEditWindowTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kScript, "control_edit_window_test");
        if (HasFatalFailure())
            return;
        Tslook = 2;
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{kLeft, kTop, 400, 300});
        m_stack->open();
        ASSERT_NE(m_stack->getwindow(), nullptr);
        Drain();
    }

    void TearDown() override
    {
        TsPlatformHeadlessInjectModifiers(0);
        Drain();
        DesktopEngineTest::TearDown();
    }

    void Send(const char *p_message)
    {
        m_stack->message(TsNAME(p_message), nullptr);
        Drain();
    }

    void SendWith(const char *p_message, const char *p_argument)
    {
        TsAutoStringRef t_text;
        ASSERT_TRUE(TsStringCreateWithCString(p_argument, t_text.Out()));
        TsParameter t_parameter;
        t_parameter.setvalueref_argument(t_text.Get());
        m_stack->message(TsNAME(p_message), &t_parameter);
        Drain();
    }

    // The pointer to card point ([p_x], [p_y]).
    static void MoveTo(int p_x, int p_y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + p_x), int16_t(kTop + p_y)});
        Drain();
    }
    static void Press()
    {
        TsPlatformHeadlessInjectMouseButton(0, true);
        Drain();
    }
    static void Release()
    {
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }
    // A press at ([p_x], [p_y]), moves through ([p_x2], [p_y2]) and a release.
    static void Drag(int p_x, int p_y, int p_x2, int p_y2)
    {
        MoveTo(p_x, p_y);
        Press();
        MoveTo(p_x2, p_y2);
        Release();
    }

    TsStack *m_stack = nullptr;
};

TEST_F(ControlEditWindowTest, AClickSelectsAndAPlainClickMovesNothing)
{
    Send("usePointer");
    // (80, 60) lies on none of a's handles: the selection, no moveControl.
    MoveTo(80, 60);
    Press();
    Release();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged a\n"
                              "mouseUp 1\n");
}

TEST_F(ControlEditWindowTest, DraggingMovesWithoutTheGrid)
{
    Send("usePointer");
    Drag(80, 60, 91, 67);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged a\n"
                              "moveControl a 51,47,151,87\n"
                              "mouseUp 1\n");
}

TEST_F(ControlEditWindowTest, DraggingWithTheGridSnapsTheFirstControlAndMovesTheSelectionAlike)
{
    Send("gridOn");
    Send("selectBoth");
    Send("usePointer");
    // a's left 40 + 11 = 51 snaps to 52, its top 40 + 7 = 47 to 48: the
    // delta (12, 8) moves b too.
    Drag(80, 60, 91, 67);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "moveControl a 52,48,152,88\n"
                              "mouseUp 1\n");
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "52,48,152,88/212,48,272,88");

    // The move's undo takes both back, and undoing again redoes it.
    ASSERT_TRUE(Tsundos->undo());
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,140,80/200,40,260,80");
    ASSERT_TRUE(Tsundos->undo());
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "52,48,152,88/212,48,272,88");
}

TEST_F(ControlEditWindowTest, EachHandleResizesByItsEdges)
{
    // a is (40, 40, 100, 40): handles of 8 at x 40, 86, 132 and y 40, 56,
    // 72. Each press is 2 right and 2 down into the handle, so the offsets
    // are 2 from a left or top edge and 6 from a right or bottom edge; the
    // pointer then moves 10 right and 10 down.
    struct Case
    {
        int hx, hy;
        const char *rect;
    };
    const Case kCases[] = {
        {40, 40, "50,50,140,80"},   // 0 top left
        {86, 40, "40,50,140,80"},   // 1 top
        {132, 40, "40,50,150,80"},  // 2 top right
        {40, 56, "50,40,140,80"},   // 3 left
        {132, 56, "40,40,150,80"},  // 4 right
        {40, 72, "50,40,140,90"},   // 5 bottom left
        {86, 72, "40,40,140,90"},   // 6 bottom
        {132, 72, "40,40,150,90"},  // 7 bottom right
    };
    Send("usePointer");
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.rect);
        Send("report");
        ASSERT_EQ(ts_test::GlobalText("gLog"), "40,40,140,80/200,40,260,80");
        Send("usePointer");
        Drag(t_case.hx + 2, t_case.hy + 2, t_case.hx + 12, t_case.hy + 12);
        EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                                  "selectedObjectChanged a\n"
                                  "resizeControl a " +
                                      std::string(t_case.rect) +
                                      "\n"
                                      "mouseUp 1\n");
        // The resize's undo brings the rectangle back.
        ASSERT_TRUE(Tsundos->undo());
        Send("report");
        EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,140,80/200,40,260,80");
        // Clicking the card clears the selection for the next case.
        MoveTo(350, 250);
        Press();
        Release();
    }
}

TEST_F(ControlEditWindowTest, ResizingSnapsTheDraggedEdgeToTheGrid)
{
    Send("gridOn");
    Send("usePointer");
    // The right handle at (132, 56), pressed at 134: the offset is 6. At
    // x 95 the edge would be at 101, which snaps to 100; at 96, 102 snaps
    // to 104.
    MoveTo(134, 58);
    Press();
    MoveTo(95, 58);
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,100,80/200,40,260,80");
    MoveTo(96, 58);
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,104,80/200,40,260,80");
    Release();
}

TEST_F(ControlEditWindowTest, CrossingOverTurnsTheDraggedEdgeAndKeepsTheLeastSize)
{
    Send("usePointer");
    // The right edge dragged left past the left edge: the width stays at
    // least 8, then the left edge is dragged, 8 further left.
    MoveTo(134, 58);
    Press();
    MoveTo(20, 58);
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "32,40,40,80/200,40,260,80");
    // From now on the left edge follows the pointer (offset 6 kept).
    MoveTo(10, 58);
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "4,40,40,80/200,40,260,80");
    Release();
}

TEST_F(ControlEditWindowTest, ShiftKeepsTheRatioOfTheResizeStart)
{
    Send("usePointer");
    // b made 100 x 50 at (200, 40): the ratio 0.5. Its bottom-right handle
    // is at (292, 82); pressed at (294, 84) the offsets are 6 and 6. At
    // (324, 94) the box would be 130 x 60, of ratio below 0.5: the width
    // becomes 60 / 0.5 = 120.
    SendWith("setBRect", "200,40,300,90");
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierShift);
    Drain();
    Drag(294, 84, 324, 94);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,140,80/200,40,320,100");
}

TEST_F(ControlEditWindowTest, AHandledMouseDownKeepsTheControlUnselected)
{
    Send("usePointer");
    SendWith("setAScript", "on mouseDown\n  put \"taken\" into gLog\nend mouseDown");
    Drag(80, 60, 91, 67);
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,140,80/200,40,260,80");
}

TEST_F(ControlEditWindowTest, ALockedControlIsMovedAndResizedByNothing)
{
    Send("usePointer");
    Send("lockA");
    Drag(134, 58, 160, 58);
    Drag(80, 60, 91, 67);
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "40,40,140,80/200,40,260,80");
}

TEST_F(ControlEditWindowTest, TheButtonToolDrawsANewButtonFromTheSnappedPoint)
{
    Send("gridOn");
    Send("useButtonTool");
    // (51, 61) snaps to (52, 60); the new button starts 8 x 8 with the
    // pointer on its bottom-right handle, 1 inside each edge. At (101, 91)
    // the right edge is 102, snapped 104, the bottom 92, snapped 92.
    Drag(51, 61, 101, 91);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged button\n"
                              "newButton 52,60,104,92\n"
                              "mouseUp 1\n");
}

TEST_F(ControlEditWindowTest, TheGraphicToolDrawsLinesCurvesAndPolygons)
{
    SendWith("useGraphicTool", "line");
    Drag(50, 60, 90, 80);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged graphic\n"
                              "newGraphic 50,60;90,80\n"
                              "mouseUp 1\n");

    // With Shift the segment turns to a multiple of 22.5 degrees: from
    // (50, 60) towards (90, 75), 42.72 long at 20.6 degrees, it lies at
    // 22.5 degrees: (50 + trunc(39.47), 60 + trunc(16.35)).
    SendWith("useGraphicTool", "line");
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierShift);
    Drain();
    Drag(50, 160, 90, 175);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged graphic\n"
                              "newGraphic 50,160;89,176\n"
                              "mouseUp 1\n");

    // A curve: the press and every movement.
    SendWith("useGraphicTool", "curve");
    MoveTo(200, 60);
    Press();
    MoveTo(210, 65);
    MoveTo(220, 70);
    Release();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged graphic\n"
                              "newGraphic 200,60;210,65;220,70\n"
                              "mouseUp 1\n");

    // A polygon: a vertex per press, closed by a press on its first point,
    // which it keeps.
    SendWith("useGraphicTool", "polygon");
    MoveTo(200, 160);
    Press();
    Release();
    MoveTo(240, 160);
    Press();
    Release();
    MoveTo(240, 200);
    Press();
    Release();
    MoveTo(200, 160);
    Press();
    Release();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged graphic\n"
                              "newGraphic 200,160;240,160;240,200;200,160\n"
                              "mouseUp 1\n");
}

TEST_F(ControlEditWindowTest, TheGraphicToolSizesShapesWithoutPoints)
{
    SendWith("useGraphicTool", "oval");
    Drag(50, 60, 90, 100);
    Send("reportLast");
    // From (50, 60), 8 x 8 with the pointer 1 inside the right and bottom
    // edges: at (90, 100) they are at 91 and 101.
    EXPECT_EQ(ts_test::GlobalText("gLog"), "50,60,91,101");
}

TEST_F(ControlEditWindowTest, TheFieldAndImageToolsDrawNewControlsThatThePointerThenSelects)
{
    // As for buttons: from the press at (50, 60), 8 x 8, the pointer 1
    // inside the right and bottom edges.
    SendWith("useTool", "field");
    Drag(50, 160, 150, 200);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged field\n"
                              "newField 50,160,151,201\n"
                              "mouseUp 1\n");
    SendWith("useTool", "image");
    Drag(200, 160, 250, 190);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged image\n"
                              "newImage 200,160,251,191\n"
                              "mouseUp 1\n");
    // The pointer moves the new field like any control.
    Send("usePointer");
    Drag(100, 180, 110, 185);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged field\n"
                              "moveControl field 60,165,161,206\n"
                              "mouseUp 1\n");
}

TEST_F(ControlEditWindowTest, TheCloneKeyDragsACopyAndLeavesTheOriginal)
{
    // In the Macintosh look the clone key is Option; Command with it blocks
    // the copy.
    Tslook = 4;
    Send("usePointer");
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierOption | kTsPlatformModifierCommand);
    Drain();
    Drag(80, 60, 91, 67);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    Send("report");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "51,47,151,87/200,40,260,80");
    ASSERT_TRUE(Tsundos->undo());

    // Pressed away from the first press, so that it is no double click.
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierOption);
    Drain();
    Drag(110, 62, 121, 69);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    Send("reportCount");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "3/40,40,140,80/51,47,151,87");
}

TEST_F(ControlEditWindowTest, ADoubleClickEndsAPolygonWithoutThePointThatFollowedThePointer)
{
    SendWith("useGraphicTool", "polygon");
    MoveTo(200, 160);
    Press();
    Release();
    MoveTo(240, 160);
    Press();
    Release();
    MoveTo(240, 200);
    Press();
    Release();
    // The second press at the same place is a double click: the vertex the
    // first one added goes, and the drawing ends without a mouseUp.
    Press();
    Release();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged graphic\n"
                              "newGraphic 200,160;240,160;240,200\n");
}

TEST_F(ControlEditWindowTest, APolygonBeingDrawnHoldsThePointerOutsideTheWindow)
{
    // The window is (100, 120, 400, 300) on the screen: card x -40 is left
    // of it. Between presses the polygon keeps the pointer, so a vertex
    // can be placed outside the window; once it is closed, a press there
    // reaches no window.
    SendWith("useGraphicTool", "polygon");
    MoveTo(200, 160);
    Press();
    Release();
    MoveTo(-40, 160);
    Press();
    Release();
    MoveTo(200, 200);
    Press();
    Release();
    MoveTo(200, 160);
    Press();
    Release();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1\n"
                              "selectedObjectChanged graphic\n"
                              "newGraphic 200,160;-40,160;200,200;200,160\n"
                              "mouseUp 1\n");
    Send("usePointer");
    MoveTo(-40, 160);
    Press();
    Release();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "");
}
