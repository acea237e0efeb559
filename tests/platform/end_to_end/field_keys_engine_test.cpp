// Typing into a field through the whole engine on the desktop screen over
// the headless backend: keys insert and delete text, the arrows, home, end
// and shift move the caret and extend the selection, return and tab make
// their messages and their text, handlers trap keys, undo takes typing
// back, and the input method's composed text becomes a character.

#include "tests/support/desktop_engine.h"
#include "platform/callbacks.h"
#include "text/field.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kTypingScript = R"(script "Typing"
global gLog, gText
on openStack
  create field "f"
  set the rect of field "f" to 10,10,300,200
end openStack
on begin
  select after text of field "f"
  put empty into gLog
end begin
on withTabStops
  set the tabStops of field "f" to 40
end withTabStops
on withTwoLines
  put "aaa" & return & "aaa" into field "f"
  select after text of field "f"
  put empty into gLog
end withTwoLines
on withScaleTwo
  set the scaleFactor of this stack to 2
end withScaleTwo
on report
  put field "f" into gText
end report
on withLockedText
  set the lockText of field "f" to true
end withLockedText
on withSecondField
  create field "g"
  set the rect of field "g" to 10,210,300,260
  select after text of field "f"
  put empty into gLog
end withSecondField
on withAutoTab
  create field "g"
  set the rect of field "g" to 10,210,300,260
  set the autoTab of field "f" to true
  set the rect of field "f" to 10,10,300,30
  select after text of field "f"
  put empty into gLog
end withAutoTab
on reportSecond
  put field "g" into gText
end reportSecond
on openField
  put "openField" && the short name of the target & return after gLog
end openField
on exitField
  put "exitField" && the short name of the target & return after gLog
end exitField
on closeField
  put "closeField" && the short name of the target & return after gLog
end closeField
on rawKeyDown k
  put "raw" && k & return after gLog
  pass rawKeyDown
end rawKeyDown
on keyDown k
  put "down" && k & return after gLog
  if k is "x" then exit keyDown
  pass keyDown
end keyDown
on keyUp k
  put "up" && k & return after gLog
  pass keyUp
end keyUp
on returnInField
  put "returnInField" & return after gLog
  pass returnInField
end returnInField
on returnKey
  put "returnKey" & return after gLog
end returnKey
on backspaceKey
  put "backspaceKey" & return after gLog
  pass backspaceKey
end backspaceKey
on arrowKey k
  put "arrowKey" && k & return after gLog
  pass arrowKey
end arrowKey
on tabKey
  put "tabKey" & return after gLog
  pass tabKey
end tabKey
on textChanged
  put "textChanged" & return after gLog
end textChanged
on selectionChanged
  put "selectionChanged" & return after gLog
end selectionChanged
)";

constexpr uint32_t kBackspace = 0xFF08;
constexpr uint32_t kTab = 0xFF09;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kHome = 0xFF50;
constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kUp = 0xFF52;
constexpr uint32_t kDown = 0xFF54;
constexpr uint32_t kEnd = 0xFF57;

class FieldKeysEngineTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override { StartEngine(kTypingScript, "field_keys_engine_test"); }

    TsStack *Open()
    {
        TsStack *t_stack = Load();
        if (t_stack == nullptr)
            return nullptr;
        t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
        t_stack->open();
        Drain();
        return t_stack;
    }

    static void Send(TsStack *p_stack, const char *p_message)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        p_stack->message(t_name);
        Drain();
    }

    // A key pressed and released; [p_text] is what it types (none for
    // the keys that type nothing).
    static void Key(uint32_t p_keysym, const char *p_text = nullptr)
    {
        TsPlatformHeadlessInjectKey(p_keysym, p_keysym, true, p_text);
        TsPlatformHeadlessInjectKey(p_keysym, p_keysym, false, nullptr);
        Drain();
    }

    static void Type(const char *p_text)
    {
        for (const char *c = p_text; *c != '\0'; c++)
        {
            char t_one[2] = {*c, '\0'};
            Key(uint32_t(uint8_t(*c)), t_one);
        }
    }

    static void Modifiers(uint32_t p_modifiers)
    {
        TsPlatformHeadlessInjectModifiers(p_modifiers);
        Drain();
    }

    std::string Text(TsStack *p_stack)
    {
        Send(p_stack, "report");
        return ts_test::GlobalText("gText");
    }
};

} // namespace

TEST_F(FieldKeysEngineTest, TypedKeysAndReturnMakeTextAndMessages)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    Type("ab");
    Key(kReturn);
    Type("c");
    EXPECT_EQ(Text(t_stack), "ab\nc");
    // Return sends its raw key and returnInField, makes the paragraph and
    // sends no returnKey.
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 97\ndown a\ntextChanged\nup a\n"
                                           "raw 98\ndown b\ntextChanged\nup b\n"
                                           "raw 65293\nreturnInField\ntextChanged\n"
                                           "raw 99\ndown c\ntextChanged\nup c\n");
}

TEST_F(FieldKeysEngineTest, ATrappedKeyTypesNothing)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    Type("x");
    EXPECT_EQ(Text(t_stack), "");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 120\ndown x\nup x\n");
}

TEST_F(FieldKeysEngineTest, BackspaceArrowsAndUndo)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    Type("abc");
    Send(t_stack, "begin");
    Key(kBackspace);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 65288\nbackspaceKey\ntextChanged\n");
    Type("d");
    EXPECT_EQ(Text(t_stack), "abd");
    // One record covers the deletion and the typing after it: undo takes
    // the d away and brings the c back, and undo again redoes.
    Modifiers(kTsPlatformModifierCommand);
    Key('z');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "abc");
    Modifiers(kTsPlatformModifierCommand);
    Key('z');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "abd");
    // Left moves the caret back over one character.
    Send(t_stack, "begin");
    Key(kLeft);
    Type("Q");
    EXPECT_EQ(Text(t_stack), "abQd");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 65361\narrowKey left\nraw 81\ndown Q\ntextChanged\nup Q\n");
}

TEST_F(FieldKeysEngineTest, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    Type("abc");
    Send(t_stack, "begin");
    Modifiers(kTsPlatformModifierShift);
    Key(kLeft);
    Key(kLeft);
    Modifiers(0);
    Type("Z");
    EXPECT_EQ(Text(t_stack), "aZ");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 65361\narrowKey left\nselectionChanged\n"
                                           "raw 65361\narrowKey left\nselectionChanged\n"
                                           "raw 90\ndown Z\ntextChanged\nup Z\n");
    // Undo puts the replaced text back; undo again the typed text.
    Modifiers(kTsPlatformModifierCommand);
    Key('z');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "abc");
    Modifiers(kTsPlatformModifierCommand);
    Key('z');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "aZ");
}

TEST_F(FieldKeysEngineTest, TabInsertsATabOnlyWithTabStops)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withTabStops");
    Send(t_stack, "begin");
    Type("a");
    Key(kTab);
    Type("b");
    EXPECT_EQ(Text(t_stack), "a\tb");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 97\ndown a\ntextChanged\nup a\n"
                                           "raw 65289\ntabKey\ntextChanged\n"
                                           "raw 98\ndown b\ntextChanged\nup b\n");
}

TEST_F(FieldKeysEngineTest, LinesAreWalkedWithUpDownHomeAndEnd)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withTwoLines");
    Key(kUp);
    Type("Q");
    EXPECT_EQ(Text(t_stack), "aaaQ\naaa");
    Key(kHome);
    Type("R");
    Key(kEnd);
    Type("S");
    EXPECT_EQ(Text(t_stack), "RaaaQS\naaa");
    // Down keeps the column, which lies past the end of the shorter line.
    Key(kDown);
    Type("T");
    EXPECT_EQ(Text(t_stack), "RaaaQS\naaaT");
}

TEST_F(FieldKeysEngineTest, ComposedTextBecomesOneTypedCharacter)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    // While composing the text stands in the field and nothing is sent.
    TsPlatformHeadlessInjectCompose("e", false);
    Drain();
    EXPECT_EQ(Text(t_stack), "e");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "");
    TsPlatformHeadlessInjectCompose("\xc3\xa9", true);
    Drain();
    EXPECT_EQ(Text(t_stack), "\xc3\xa9");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 233\ndown \xc3\xa9\ntextChanged\n");
    // Typing goes on after it.
    Type("s");
    EXPECT_EQ(Text(t_stack), "\xc3\xa9s");
}

TEST_F(FieldKeysEngineTest, ALockedFieldSwallowsTypedKeysAfterTheirMessages)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    Send(t_stack, "withLockedText");
    Type("a");
    EXPECT_EQ(Text(t_stack), "");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 97\ndown a\nup a\n");
}

TEST_F(FieldKeysEngineTest, ShiftTabWithoutTabStopsFocusesThePreviousControl)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withSecondField");
    Modifiers(kTsPlatformModifierShift);
    Key(kTab);
    Modifiers(0);
    Type("q");
    Send(t_stack, "reportSecond");
    EXPECT_EQ(ts_test::GlobalText("gText"), "q");
    EXPECT_EQ(Text(t_stack), "");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 65289\ntabKey\nexitField f\nopenField g\n"
                                           "raw 113\ndown q\ntextChanged\nup q\n");
}

TEST_F(FieldKeysEngineTest, LosingTheFocusKeepsTheComposedTextAndEndsTheComposition)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withSecondField");
    TsPlatformHeadlessInjectCompose("k", false);
    Drain();
    Key(kTab);
    EXPECT_FALSE(TsField::composing);
    EXPECT_EQ(Text(t_stack), "k");
    // The field was edited, so it closes rather than exits.
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 65289\ntabKey\ncloseField f\nopenField g\n");
    Type("z");
    Send(t_stack, "reportSecond");
    EXPECT_EQ(ts_test::GlobalText("gText"), "z");
    EXPECT_EQ(Text(t_stack), "k");
}

TEST_F(FieldKeysEngineTest, ReturnOnTheLastVisibleLineOfAnAutoTabFieldMovesOn)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withAutoTab");
    Type("a");
    Key(kReturn);
    EXPECT_EQ(Text(t_stack), "a");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "raw 97\ndown a\ntextChanged\nup a\n"
                                           "raw 65293\nreturnInField\ncloseField f\nopenField g\n");
}

TEST_F(FieldKeysEngineTest, CopyCutAndPasteGoThroughTheClipboard)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "begin");
    Type("abc");
    Modifiers(kTsPlatformModifierShift);
    Key(kLeft);
    Key(kLeft);
    Modifiers(kTsPlatformModifierCommand);
    Key('c');
    Modifiers(0);
    // Right ends the selection at its end; the copy goes in there.
    Key(0xFF53);
    Modifiers(kTsPlatformModifierCommand);
    Key('v');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "abcbc");
    Modifiers(kTsPlatformModifierShift);
    Key(kLeft);
    Key(kLeft);
    Key(kLeft);
    Modifiers(kTsPlatformModifierCommand);
    Key('x');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "ab");
    Key(kHome);
    Modifiers(kTsPlatformModifierCommand);
    Key('v');
    Modifiers(0);
    EXPECT_EQ(Text(t_stack), "cbcab");
}

// The input method's question of which character lies under a point is
// answered from the active field's text: a point in the first line gives
// an index of that line (0 to 3), a point in the second line one of that
// line (it starts after "aaa" and its line end, at 4). Glyphs measure no
// width in this fixture, so only the line is certain.
TEST_F(FieldKeysEngineTest, TheCharacterUnderAPointIsTheActiveFieldsOwn)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withTwoLines");
    TsField *t_field = static_cast<TsField *>(Tsactivefield);
    ASSERT_NE(t_field, nullptr);
    int32_t t_start = 0, t_end = 1;
    TsRectangle t_first = t_field->firstRectForCharacterRange(t_start, t_end);
    t_start = 4, t_end = 5;
    TsRectangle t_second = t_field->firstRectForCharacterRange(t_start, t_end);
    ASSERT_GT(t_second.y, t_first.y);
    uindex_t t_index = 99;
    TsPlatformCallbackSendTextInputQueryTextIndex(t_stack->getwindow(),
                                                  TsPoint{int16_t(t_first.x), int16_t(t_first.y + t_first.height / 2)},
                                                  t_index);
    EXPECT_LE(t_index, 3u);
    TsPlatformCallbackSendTextInputQueryTextIndex(t_stack->getwindow(),
                                                  TsPoint{int16_t(t_second.x), int16_t(t_second.y + t_second.height / 2)},
                                                  t_index);
    EXPECT_GE(t_index, 4u);
    EXPECT_LE(t_index, 7u);
}

// The input method places its candidate window in the window's
// coordinates: with the card shown at twice its size, the rectangle of a
// character is the field's own card rectangle doubled, and a point of the
// window is read back into the card before the field is asked.
TEST_F(FieldKeysEngineTest, TheCandidateRectangleIsInTheWindowsCoordinates)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "withTwoLines");
    TsField *t_field = static_cast<TsField *>(Tsactivefield);
    ASSERT_NE(t_field, nullptr);
    Send(t_stack, "withScaleTwo");
    int32_t t_start = 4, t_end = 5;
    TsRectangle t_card = t_field->firstRectForCharacterRange(t_start, t_end);
    ASSERT_GT(t_card.y, 0);
    TsRectangle t_window = {0, 0, 0, 0};
    TsRange t_actual = {0, 0};
    TsPlatformCallbackSendTextInputQueryTextRect(t_stack->getwindow(), TsRange{4, 1}, t_window, t_actual);
    EXPECT_EQ(t_window.x, 2 * t_card.x);
    EXPECT_EQ(t_window.y, 2 * t_card.y);
    EXPECT_EQ(t_window.height, 2 * t_card.height);
    EXPECT_EQ(t_actual.offset, 4u);
    // The middle of the second line, in the window, is a character of it.
    uindex_t t_index = 99;
    TsPlatformCallbackSendTextInputQueryTextIndex(
        t_stack->getwindow(), TsPoint{int16_t(2 * t_card.x), int16_t(2 * t_card.y + t_card.height)}, t_index);
    EXPECT_GE(t_index, 4u);
    EXPECT_LE(t_index, 7u);
}
