// Text dragged between fields through the whole engine on the desktop
// screen over the headless backend: the selection goes into the drag data
// as styled text; dropped in its own field it moves (or, with the copy
// action, is copied), selected and undoable; dropped inside itself nothing
// changes and the drag ends; dropped on another field a copy goes in; a
// "dragDrop" handler that takes the drop keeps the text as it was.

#include "objects/object_globals.h"
#include "startup/transfer_data.h"
#include "tests/support/desktop_engine.h"
#include "text/field.h"
#include "text/field_drop.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kDropScript = R"(script "TextDrop"
global gLog, gTrap
on openStack
  create field "F"
  set the rect of field "F" to 10,10,300,60
  set the htmlText of field "F" to "<p><b>hello</b> world</p>"
  create field "G"
  set the rect of field "G" to 10,80,300,200
  put "xy" into field "G"
end openStack
on selectG
  select char 1 to 0 of field "G"
end selectG
on selectHello
  select char 1 to 5 of field "F"
end selectHello
on note
  put field "F" & "|" & field "G" & "|" & the selectedText & "|" & word 2 of the selectedChunk & "," & word 4 of the selectedChunk & return after gLog
end note
on noteGHtml
  put the htmlText of field "G" & return after gLog
end noteGHtml
on noteUndo
  undo
  note
end noteUndo
on trapDrops
  put true into gTrap
end trapDrops
on dragDrop
  put "dragDrop" && the short name of the target & return after gLog
  if gTrap is not true then pass dragDrop
end dragDrop
on dragEnd
  put "dragEnd" && the short name of the target & return after gLog
end dragEnd
)";

class FieldTextDropTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kDropScript, "field_text_drop_test");
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{100, 100, 400, 300});
        m_stack->open();
        Drain();
        Send("selectG");
        m_g = dynamic_cast<TsField *>(Tsactivefield);
        Send("selectHello");
        m_f = dynamic_cast<TsField *>(Tsactivefield);
        ASSERT_NE(m_f, nullptr);
        ASSERT_NE(m_g, nullptr);
        ASSERT_NE(m_f, m_g);
        ASSERT_TRUE(TsFieldStartTextDrag(m_f));
        TsVariable *t_log = TsVariable::lookupglobal_cstring("gLog");
        ASSERT_NE(t_log, nullptr);
        t_log->setvalueref(kTsEmptyString);
    }

    void TearDown() override
    {
        Tsdragdata->ResetSource();
        ts_test::DesktopEngineTest::TearDown();
    }

    void Send(const char *p_message)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        m_stack->message(t_name);
        Drain();
    }

    TsStack *m_stack = nullptr;
    TsField *m_f = nullptr;
    TsField *m_g = nullptr;
};

} // namespace

// "hello" dropped at the end (index 11): once it has left, the end is index
// 6, so the text is " worldhello" with characters 7 to 11 selected. Undo
// moves it back (selected as characters 1 to 5); undo again moves it once
// more.
TEST_F(FieldTextDropTest, ADropInItsOwnFieldMovesTheTextAndIsUndone)
{
    TsFieldDropText(m_f, m_f, 11, 1, Tsdragdata);
    Send("note");
    Send("noteUndo");
    Send("noteUndo");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragDrop F\n"
                                           " worldhello|xy|hello|7,11\n"
                                           "hello world|xy|hello|1,5\n"
                                           " worldhello|xy|hello|7,11\n");
}

// With the copy action the text stays and a copy goes in at index 11,
// selected; undo takes the copy away.
TEST_F(FieldTextDropTest, TheCopyActionCopiesWithinTheField)
{
    TsFieldDropText(m_f, m_f, 11, 2, Tsdragdata);
    Send("note");
    Send("noteUndo");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragDrop F\n"
                                           "hello worldhello|xy|hello|12,16\n"
                                           "hello world|xy||12,11\n");
}

TEST_F(FieldTextDropTest, ADropInsideTheDraggedTextChangesNothingAndEndsTheDrag)
{
    TsFieldDropText(m_f, m_f, 2, 1, Tsdragdata);
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragDrop F\n"
                                           "dragEnd F\n"
                                           "hello world|xy|hello|1,5\n");
}

// Another field takes a copy at its index 1 ("x|y"), selected, with the
// bold kept; the source keeps its text.
TEST_F(FieldTextDropTest, AnotherFieldTakesACopy)
{
    m_g->setstate(true, kTsControlStateDragTarget);
    TsFieldDropText(m_g, m_f, 1, 1, Tsdragdata);
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragDrop G\n"
                                           "hello world|xhelloy|hello|2,6\n");
    EXPECT_EQ(m_g->getstate(kTsControlStateDragTarget), 0u);
    Send("noteGHtml");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragDrop G\n"
                                           "hello world|xhelloy|hello|2,6\n"
                                           "<p>x<b>hello</b>y</p>\n");
}

TEST_F(FieldTextDropTest, AHandledDragDropKeepsTheText)
{
    Send("trapDrops");
    TsFieldDropText(m_f, m_f, 11, 1, Tsdragdata);
    TsFieldDropText(m_g, m_f, 1, 1, Tsdragdata);
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "dragDrop F\n"
                                           "dragDrop G\n"
                                           "hello world|xy|hello|1,5\n");
}
