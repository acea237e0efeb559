// Text dragged with the pointer from a field through the engine's own drag
// on the desktop screen over the headless backend: the press lands in the
// selection, the pointer moves, the engine runs its drag (the headless
// drag follows the queued input), the fields hear the drag messages and
// the drop moves or copies the text; Escape cancels the drag.

#include "graphics/graphics.h"
#include "objects/object_globals.h"
#include "startup/font_list.h"
#include "startup/transfer_data.h"
#include "tests/support/desktop_engine.h"
#include "text/field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
const char *const kDragScript = R"(script "DragLoop"
global gLog
on openStack
  set the textFont of this stack to "DejaVu Sans"
  set the textSize of this stack to 12
  create field "F"
  set the rect of field "F" to 10,10,300,60
  set the htmlText of field "F" to "<p><b>hello</b> world</p>"
  create field "G"
  set the rect of field "G" to 10,80,300,200
  put "xy" into field "G"
end openStack
on selectHello
  select char 1 to 5 of field "F"
end selectHello
on note
  put field "F" & "|" & field "G" & "|" & the selectedText & "|" & the short name of the selectedField & return after gLog
end note
on noteGHtml
  put the htmlText of field "G" & return after gLog
end noteGHtml
on trapEnd
  set the script of field "F" to "on dragEnd" & return & "end dragEnd"
end trapEnd
on noteUndo
  undo
  note
end noteUndo
on dragStart
  put "dragStart" && the short name of the target & return after gLog
  global gImage
  if gImage is true then
    set the dragImage to the id of image "I"
    set the dragImageOffset to 3,4
  end if
  pass dragStart
end dragStart
on useImage
  global gImage
  create image "I"
  set the rect of image "I" to 300,220,312,228
  put empty into tData
  repeat 96 times
    put numToByte(0) & numToByte(255) & numToByte(0) & numToByte(0) after tData
  end repeat
  set the imageData of image "I" to tData
  put true into gImage
end useImage
on dragEnter
  global gDeleteSource
  put "dragEnter" && the short name of the target & return after gLog
  if gDeleteSource is true and the short name of the target is "G" then delete field "F"
  pass dragEnter
end dragEnter
on deleteSourceOnEnter
  global gDeleteSource
  put true into gDeleteSource
end deleteSourceOnEnter
on noteG
  put field "G" & "|" & the number of fields & return after gLog
end noteG
on dragLeave
  put "dragLeave" && the short name of the target & return after gLog
end dragLeave
on dragDrop
  put "dragDrop" && the short name of the target & return after gLog
  pass dragDrop
end dragDrop
on dragEnd
  put "dragEnd" && the short name of the target & return after gLog
  pass dragEnd
end dragEnd
)";

// The stack's content is at (100, 100) on the screen.
constexpr int16_t kOriginX = 100;
constexpr int16_t kOriginY = 100;

class FieldDragLoopTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsGraphicsInitialize());
        m_graphics = true;
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        m_stack = OpenInWindow(kDragScript, "field_drag_loop_test", TsRectangle{kOriginX, kOriginY, 400, 300}, true);
        ASSERT_NE(m_stack, nullptr);
        Send("selectHello");
        ASSERT_NE(Tsactivefield, nullptr);
        TsVariable *t_log = TsVariable::lookupglobal_cstring("gLog");
        ASSERT_NE(t_log, nullptr);
        t_log->setvalueref(kTsEmptyString);
    }

    void TearDown() override
    {
        ts_test::DesktopEngineTest::TearDown();
        TsFontlistSetServices(nullptr);
        if (m_graphics)
            TsGraphicsFinalize();
    }

    void Send(const char *p_message)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        m_stack->message(t_name);
        Drain();
    }

    static void MoveTo(int16_t p_x, int16_t p_y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kOriginX + p_x), int16_t(kOriginY + p_y)});
    }

    // A press on "hello" (stack point 22,20, inside the first word) and a
    // move far enough to start the drag.
    static void PressInSelectionAndStartDragging()
    {
        MoveTo(35, 27);
        TsPlatformHeadlessInjectMouseButton(0, true);
        MoveTo(43, 31);
    }

    TsStack *m_stack = nullptr;
    bool m_graphics = false;
};

} // namespace

// The drag starts where the pointer already is, so F hears no
// "dragEnter" until the pointer moves over it again.
//
// Dropped after "xy" in G (a point right of its first line: index 2): G
// takes the text with its bold, selected as characters 3 to 7, and the
// move takes it out of F. G's undo takes the copy back out of G.
TEST_F(FieldDragLoopTest, TextDraggedToAnotherFieldMovesThere)
{
    PressInSelectionAndStartDragging();
    MoveTo(150, 70);
    MoveTo(250, 90);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    Send("note");
    Send("noteGHtml");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragEnter G\n"
                                           "dragDrop G\n"
                                           "dragEnd F\n"
                                           " world|xyhello|hello|G\n"
                                           "<p>xy<b>hello</b></p>\n");
    EXPECT_FALSE(Tsdispatcher->isdragsource());
    EXPECT_FALSE(Tsdispatcher->isdragtarget());
    EXPECT_EQ(Tsdragsource, nullptr);
    EXPECT_EQ(Tsdragdest, nullptr);
}

// With option held at the drop the text is copied: F keeps it.
TEST_F(FieldDragLoopTest, OptionCopiesTheText)
{
    PressInSelectionAndStartDragging();
    MoveTo(250, 90);
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierOption);
    TsPlatformHeadlessInjectMouseButton(0, false);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragEnter G\n"
                                           "dragDrop G\n"
                                           "dragEnd F\n"
                                           "hello world|xyhello|hello|G\n");
}

// Dropped at the end of F's own line (index 11) the text moves within F:
// " worldhello" with characters 7 to 11 selected, no "dragEnd"; undo moves
// it back.
TEST_F(FieldDragLoopTest, TextDraggedWithinItsFieldMovesAndIsUndone)
{
    PressInSelectionAndStartDragging();
    MoveTo(250, 20);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    Send("note");
    Send("noteUndo");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragEnter F\n"
                                           "dragDrop F\n"
                                           " worldhello|xy|hello|F\n"
                                           "hello world|xy|hello|F\n");
}

// Escape ends the drag over G: it hears the drag leave, F hears the end,
// and no text changes.
TEST_F(FieldDragLoopTest, EscapeCancelsTheDrag)
{
    PressInSelectionAndStartDragging();
    MoveTo(250, 90);
    TsPlatformHeadlessInjectKey(0xff1b, 0xff1b, true, nullptr);
    TsPlatformHeadlessInjectKey(0xff1b, 0xff1b, false, nullptr);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragEnter G\n"
                                           "dragLeave G\n"
                                           "dragEnd F\n"
                                           "hello world|xy|hello|F\n");
    EXPECT_FALSE(Tsdispatcher->isdragsource());
}

// A drop on a part of the window with no control takes no action: the
// drag leaves the window (its card hears "dragLeave"), the source hears the
// end and keeps its text.
TEST_F(FieldDragLoopTest, ADropOnNoFieldChangesNothing)
{
    PressInSelectionAndStartDragging();
    MoveTo(350, 250);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragLeave card id 1002\n"
                                           "dragEnd F\n"
                                           "hello world|xy|hello|F\n");
}

// A "dragEnd" handler that does not pass keeps the source's text after a
// move (the destination still takes its copy).
TEST_F(FieldDragLoopTest, AHandledDragEndKeepsTheSourceText)
{
    Send("trapEnd");
    PressInSelectionAndStartDragging();
    MoveTo(250, 90);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragEnter G\n"
                                           "dragDrop G\n"
                                           "hello world|xyhello|hello|G\n");
}

// The dragImage chosen in "dragStart" is what the drag shows: the image's
// 12 x 8 pixels (green) with the pointer at the dragImageOffset in it.
// Without one the drag shows none.
TEST_F(FieldDragLoopTest, TheDragShowsTheDragImage)
{
    uint32_t t_width = 0, t_height = 0;
    TsPoint t_offset = {0, 0};
    PressInSelectionAndStartDragging();
    TsPlatformHeadlessInjectKey(0xff1b, 0xff1b, true, nullptr);
    TsPlatformHeadlessInjectKey(0xff1b, 0xff1b, false, nullptr);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_FALSE(TsPlatformHeadlessGetLastDragImage(t_width, t_height, t_offset));

    Send("selectHello");
    Send("useImage");
    PressInSelectionAndStartDragging();
    TsPlatformHeadlessInjectKey(0xff1b, 0xff1b, true, nullptr);
    TsPlatformHeadlessInjectKey(0xff1b, 0xff1b, false, nullptr);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    ASSERT_TRUE(TsPlatformHeadlessGetLastDragImage(t_width, t_height, t_offset));
    EXPECT_EQ(t_width, 12u);
    EXPECT_EQ(t_height, 8u);
    EXPECT_EQ(t_offset.x, 3);
    EXPECT_EQ(t_offset.y, 4);
}

// The source field deleted while its text is dragged: the drop still
// gives G the dragged text, and nothing is sent to the field that went.
TEST_F(FieldDragLoopTest, TheSourceDeletedDuringTheDragIsForgotten)
{
    Send("deleteSourceOnEnter");
    PressInSelectionAndStartDragging();
    MoveTo(250, 90);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    Send("noteG");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragStart F\n"
                                           "dragEnter G\n"
                                           "dragDrop G\n"
                                           "xyhello|1\n");
    EXPECT_EQ(Tsdragsource, nullptr);
    EXPECT_FALSE(Tsdispatcher->isdragsource());
}

// Another application's drag of plain text: G becomes the text drop target
// when the drag enters it and takes a copy where it is dropped (after "xy"),
// selected; no field is the source, so nothing hears "dragEnd".
TEST_F(FieldDragLoopTest, TextDraggedFromAnotherApplicationIsDroppedIntoAField)
{
    const char *t_text = "caf\xc3\xa9";
    ASSERT_TRUE(TsPlatformHeadlessInjectDragEnter(TsPoint{int16_t(kOriginX + 150), int16_t(kOriginY + 70)},
                                                  kTsPlatformDragOperationCopy, kTsPlatformPasteboardFlavorUTF8,
                                                  t_text, strlen(t_text)));
    TsPlatformHeadlessInjectDragMove(TsPoint{int16_t(kOriginX + 250), int16_t(kOriginY + 90)});
    TsPlatformHeadlessInjectDragDrop();
    Drain();
    TsPlatformDragOperation t_operation = kTsPlatformDragOperationNone;
    bool t_accepted = false;
    TsPlatformHeadlessGetDropResult(t_operation, t_accepted);
    EXPECT_EQ(t_operation, kTsPlatformDragOperationCopy);
    EXPECT_TRUE(t_accepted);
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragEnter G\n"
                                           "dragDrop G\n"
                                           "hello world|xycaf\xc3\xa9|caf\xc3\xa9|G\n");
}
