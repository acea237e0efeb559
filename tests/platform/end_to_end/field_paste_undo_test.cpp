// Pasting and cutting field text through the whole engine on the desktop
// screen over the headless backend: the paste command and the paste key
// both put the clipboard's styled text over the selection, and undo takes a
// paste or a cut back (and undoing again does it once more).

#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kPasteScript = R"(script "PasteUndo"
global gLog
on openStack
  create field "F"
  set the rect of field "F" to 10,10,300,60
  set the htmlText of field "F" to "<p><b>Bold</b> words</p><p>line two</p>"
  create field "G"
  set the rect of field "G" to 10,80,300,200
  put "abcd" into field "G"
end openStack
on note
  put field "G" & "|" & the selectedText & "|" & word 2 of the selectedChunk & "," & word 4 of the selectedChunk & return after gLog
end note
on noteHtml
  put the htmlText of field "G" & return after gLog
end noteHtml
on pasteOverSelection
  copy char 1 to 4 of field "F"
  select char 2 to 3 of field "G"
  paste
  note
  noteHtml
  undo
  note
  noteHtml
  undo
  note
end pasteOverSelection
on pasteAtCaret
  copy line 1 to 2 of field "F"
  select after char 2 of field "G"
  paste
  note
  undo
  note
end pasteAtCaret
on cutAndUndo
  cut char 2 to 3 of field "G"
  put the clipboardData["text"] & return after gLog
  note
  undo
  note
  undo
  note
end cutAndUndo
on pasteLocked
  copy char 1 to 4 of field "F"
  set the lockText of field "G" to true
  select char 2 to 3 of field "G"
  paste
  put field "G" & "|" & the result & return after gLog
end pasteLocked
on selectForKeys
  copy char 1 to 4 of field "F"
  select char 2 to 3 of field "G"
end selectForKeys
on selectForCut
  select char 1 to 2 of field "G"
end selectForCut
on textChanged
  put "textChanged" && the short name of the target & return after gLog
end textChanged
)";

class FieldPasteUndoTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kPasteScript, "field_paste_undo_test");
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{100, 100, 400, 300});
        m_stack->open();
        Drain();
        Send("note");
        ClearLog();
    }

    void Send(const char *p_message)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        m_stack->message(t_name);
        Drain();
    }

    static void ClearLog()
    {
        TsVariable *t_log = TsVariable::lookupglobal_cstring("gLog");
        ASSERT_NE(t_log, nullptr);
        t_log->setvalueref(kTsEmptyString);
    }

    static void CommandKey(char p_letter)
    {
        TsPlatformHeadlessInjectModifiers(kTsPlatformModifierCommand);
        Drain();
        TsPlatformHeadlessInjectKey(uint32_t(p_letter), uint32_t(p_letter), true, nullptr);
        TsPlatformHeadlessInjectKey(uint32_t(p_letter), uint32_t(p_letter), false, nullptr);
        Drain();
        TsPlatformHeadlessInjectModifiers(0);
        Drain();
    }

    TsStack *m_stack = nullptr;
};

} // namespace

// "Bold" replaces "bc" and the caret stands after it (character 6 of
// "aBoldd"); undo puts "bc" back selected, and undo again the paste, with
// the pasted text selected.
TEST_F(FieldPasteUndoTest, UndoTakesAPasteOverTheSelectionBackAndRedoesIt)
{
    Send("pasteOverSelection");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "textChanged G\n"
                                           "aBoldd||6,5\n"
                                           "<p>a<b>Bold</b>d</p>\n"
                                           "textChanged G\n"
                                           "abcd|bc|2,3\n"
                                           "<p>abcd</p>\n"
                                           "textChanged G\n"
                                           "aBoldd|Bold|2,5\n");
}

// Two paragraphs pasted at a caret: the record counts 10 + 1 + 8 = 19 code
// units, so undo removes exactly them.
TEST_F(FieldPasteUndoTest, UndoTakesAPasteOfTwoParagraphsAtTheCaretBack)
{
    Send("pasteAtCaret");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "textChanged G\n"
                                           "abBold words\nline twocd||22,21\n"
                                           "textChanged G\n"
                                           "abcd||3,2\n");
}

TEST_F(FieldPasteUndoTest, UndoBringsCutTextBackSelectedAndRedoCutsItAgain)
{
    Send("cutAndUndo");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "textChanged G\n"
                                           "bc\n"
                                           "ad||2,1\n"
                                           "textChanged G\n"
                                           "abcd|bc|2,3\n"
                                           "textChanged G\n"
                                           "ad||2,1\n");
}

TEST_F(FieldPasteUndoTest, ALockedFieldTakesNoPaste)
{
    Send("pasteLocked");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "abcd|can't paste (empty clipboard or locked destination)\n");
}

// The paste key goes the same way as the command: the styles survive and
// the undo key takes the paste back.
TEST_F(FieldPasteUndoTest, ThePasteAndCutKeysKeepStylesAndAreUndone)
{
    Send("selectForKeys");
    ClearLog();
    CommandKey('v');
    Send("note");
    Send("noteHtml");
    CommandKey('z');
    Send("note");
    Send("selectForCut");
    CommandKey('x');
    Send("note");
    CommandKey('z');
    Send("note");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "textChanged G\n"
                                           "aBoldd||6,5\n"
                                           "<p>a<b>Bold</b>d</p>\n"
                                           "textChanged G\n"
                                           "abcd|bc|2,3\n"
                                           "textChanged G\n"
                                           "cd||1,0\n"
                                           "textChanged G\n"
                                           "abcd|ab|1,2\n");
}
