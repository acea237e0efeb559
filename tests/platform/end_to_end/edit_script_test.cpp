// Copy, cut and paste of objects from scripts on the desktop screen over
// the headless backend: each kind of control copied from one card and
// pasted on another and on another stack keeps its properties and takes a
// new id; cards paste with their controls; cut deletes; a clipboard of
// other text pastes nothing; a hostile pickle on the clipboard pastes
// nothing and says so.

#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/screen_dc.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Each handler appends to gLog, so one log string holds the whole outcome of a test. makeControls
// derives every property from the control's index: control 4 gets the rect 40,20,80,64 and the tag
// "tag4", so a paste that mixed up two controls would show. It ends by creating card "Two", which
// copyKinds relies on being the current card. copyKinds raises tMax after each paste, so
// describe's id comparison proves each copy's id is above all earlier ones, not just different
// from its source's.
const char *const kEditScript = R"(script "Edit"
global gLog
on makeControls
  create button "B1"
  create field "F1"
  create graphic "G1"
  create scrollbar "S1"
  create image "I1"
  create player "P1"
  create group "Grp"
  repeat with i = 1 to the number of controls
    set the rect of control i to (10 * i), 20, (10 * i + 40), 60 + i
    set the cTag of control i to "tag" & i
    set the script of control i to "on mouseUp" & return & "  put" && i && "into x" & return & "end mouseUp"
  end repeat
  set the visible of control "S1" to false
  create card "Two"
end makeControls

-- Each control of card 1 copied and pasted on card Two, the current card.
on copyKinds
  put 0 into tMax
  repeat with i = 1 to the number of controls of card 1
    put max(tMax, the id of control i of card 1) into tMax
  end repeat
  repeat with i = 1 to the number of controls of card 1
    copy control i of card 1
    put the clipboard & "," after gLog
    paste
    put describe(it, i, tMax) & return after gLog
    put max(tMax, the id of it) into tMax
  end repeat
  put the number of controls of card "Two" & return after gLog
end copyKinds

function describe pCopy, pIndex, pMax
  put word 1 of the name of pCopy && the short name of pCopy && the rect of pCopy && the cTag of pCopy into tLine
  put tLine && the visible of pCopy && (the id of pCopy > pMax) into tLine
  put tLine && (the script of pCopy is the script of control pIndex of card 1) into tLine
  put tLine && (the short name of the owner of pCopy) into tLine
  return tLine
end describe

on copyTwoAndCard
  go card 1
  copy button "B1" and field "F1"
  put char 1 to 8 of the clipboardData["objects"] & return after gLog
  create card "Three"
  paste
  put the number of controls of this card && the short name of it & return after gLog
  put the number of cards & "," after gLog
  copy card 1
  paste
  put the number of cards && the number of controls of it && (word 1 of the name of it) & return after gLog
end copyTwoAndCard

on crossStacks
  go card 1
  copy graphic "G1"
  create stack "Other"
  go stack "Other"
  paste
  put the short name of it && the cTag of it && the short name of the owner of the owner of it & return after gLog
  go stack "Edit"
end crossStacks

on cutOne
  go card 1
  cut button "B1" of card 1
  put (there is a button "B1" of card 1) & "," after gLog
  go card "Two"
  paste
  put the short name of it && the short name of the owner of it & return after gLog
end cutOne

on copySelection
  create button "S1"
  create button "S2"
  select button "S1" and button "S2"
  copy
  put the clipboard & "," after gLog
  paste
  put the number of buttons && the short name of it & "," after gLog
  select button 1
  cut
  put the number of buttons && the short name of button 1 && "[" & selectedObjects() & "]" & return after gLog
end copySelection

on pasteNothing
  put "x" into it
  set the clipboardData["text"] to "words"
  paste
  put it & "|" & the result & return after gLog
end pasteNothing

on pasteHostile pBytes
  put "x" into it
  set the clipboardData["objects"] to pBytes
  put the number of controls & "," after gLog
  paste
  put it & "|" & the result & "|" & the number of controls & return after gLog
end pasteHostile
)";

// Gives "" for a global that does not exist, has no value, or holds something other than a string,
// so a value stored as a number also reads as empty.
std::string Global(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr ||
        TsValueGetTypeCode(t_variable->getvalueref()) != kTsValueTypeCodeString)
        return "";
    // The conversion hands over a buffer that this function must release. The text is copied by
    // count first, so zero bytes inside it would survive.
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(static_cast<TsStringRef>(t_variable->getvalueref()), t_utf8, t_count))
        return "";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

// Each test gets its own engine, started in SetUp and closed in TearDown, with the script stack
// loaded afresh. m_stack is borrowed: the fixture never deletes it, and it is not to be used once
// X_close has run.
class EditScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        // The backend and both startup hooks are in place before X_init runs; TearDown keeps the
        // reverse order, closing the engine while the backend is still set.
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        // argv entries are char pointers, so the path is a writable array rather than a literal,
        // and both lists end in a null pointer.
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        // The process id keeps test processes running side by side from sharing a script file.
        m_path = "/tmp/edit_script_test_" + std::to_string(getpid()) + ".ts";
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before loadfile reads it.
        std::ofstream(m_path) << kEditScript;
        TsAutoStringRef t_path;
        ASSERT_TRUE(TsStringCreateWithCString(m_path.c_str(), t_path.Out()));
        TsObject *t_object = nullptr;
        ASSERT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        m_stack = TsStackFromObject(t_object);
        // A fatal failure in SetUp keeps the test body from running, so the bodies use m_stack
        // without checking it.
        ASSERT_NE(m_stack, nullptr);
        m_stack->setflag(true, kTsObjectFlagVisible);
        m_stack->setrectangle(TsRectangle{100, 100, 400, 300});
        // The controls are made on the first card; the stack then opens on
        // the second, which takes the stack's size.
        Send("makeControls");
        m_stack->open();
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        X_close();
        // The hooks are globals that outlive the fixture; clearing them leaves nothing of this
        // test's setup for the next.
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // The tests read gLog straight after this returns, so the handler must have finished by then.
    // A failed assertion in here leaves only this helper: the test is marked failed, but its body
    // goes on.
    void Send(const char *p_message, TsValueRef p_argument = nullptr)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        if (p_argument == nullptr)
        {
            m_stack->message(t_name);
            return;
        }
        // The parameter lives on the stack and is passed by address, so it has to last until
        // message returns.
        TsParameter t_parameter;
        t_parameter.setvalueref_argument(p_argument);
        m_stack->message(t_name, &t_parameter);
    }

    std::string m_path;
    TsStack *m_stack = nullptr;
};

} // namespace

TEST_F(EditScriptTest, EachKindOfControlPastesOnAnotherCardWithItsProperties)
{
    Send("copyKinds");
    // Reading the fourth line: type, name, rect and tag, then visible, new id, same script, and
    // the owner card. Its first flag is false because makeControls hid S1, which shows that the
    // visible property travels too. The closing 7 is the number of controls on card Two.
    EXPECT_EQ(Global("gLog"), "objects,button B1 10,20,50,61 tag1 true true true Two\n"
                              "objects,field F1 20,20,60,62 tag2 true true true Two\n"
                              "objects,graphic G1 30,20,70,63 tag3 true true true Two\n"
                              "objects,scrollbar S1 40,20,80,64 tag4 false true true Two\n"
                              "objects,image I1 50,20,90,65 tag5 true true true Two\n"
                              "objects,player P1 60,20,100,66 tag6 true true true Two\n"
                              "objects,group Grp 70,20,110,67 tag7 true true true Two\n"
                              "7\n");
}

TEST_F(EditScriptTest, SeveralObjectsAndCardsPaste)
{
    // Two objects go onto card Three and "it" names the last one pasted, F1. The stack then has
    // three cards, the first one, Two and Three, and pasting a copy of card 1 makes four.
    Send("copyTwoAndCard");
    // The card pastes after the card it was copied onto, with its seven
    // controls.
    EXPECT_EQ(Global("gLog"), "ZOTH2700\n"
                              "2 F1\n"
                              "3,4 7 card\n");
}

TEST_F(EditScriptTest, ObjectsPasteOnAnotherStack)
{
    Send("crossStacks");
    // The owner of the pasted graphic is a card and that card's owner is the stack, hence two
    // steps up to reach "Other".
    EXPECT_EQ(Global("gLog"), "G1 tag3 Other\n");
}

TEST_F(EditScriptTest, CutDeletesAndPasteBringsBack)
{
    Send("cutOne");
    // The false is logged before the paste, so it shows that cut itself removed the button; card
    // Two had no controls until then.
    EXPECT_EQ(Global("gLog"), "false,B1 Two\n");
}

TEST_F(EditScriptTest, TheSelectionCopiesAndCuts)
{
    Send("copySelection");
    // Card Two starts empty: two buttons plus their two copies make 4, with "it" naming the last.
    // Cutting button 1 leaves 3, moves S2 into first place and empties the selection.
    EXPECT_EQ(Global("gLog"), "objects,4 S2,3 S2 []\n");
}

TEST_F(EditScriptTest, NothingToPasteSaysSo)
{
    Send("pasteNothing");
    // The handler puts "x" into "it" beforehand, so finding "x" afterwards shows that a failed
    // paste leaves "it" alone and reports through the result.
    EXPECT_EQ(Global("gLog"), "x|can't paste (empty clipboard or locked destination)\n");
}

TEST_F(EditScriptTest, HostilePicklesPasteNothing)
{
    // Cut short, a lying length, a lying font-table count, a tag that names
    // nothing, and thousands of group heads the record does not take.
    std::string t_deep = std::string("\x01\x00\x00", 3);
    // The explicit count of 17 is needed because the literal contains zero bytes, at the first of
    // which a plain C string would end.
    for (int i = 0; i < 5000; i++)
        t_deep += std::string("\x05\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 17);
    // The length is written high byte first and is true here: 3 + 5000 * 17 = 85003 bytes, or 00
    // 01 4C 0B. The refusal must therefore come from the contents. The second case below instead
    // claims 256 bytes and supplies 4. Starting from a std::string makes each + append a
    // character.
    std::string t_deep_section = std::string("ZOTH7000") + char(t_deep.size() >> 24) + char(t_deep.size() >> 16) +
                                 char(t_deep.size() >> 8) + char(t_deep.size()) + t_deep;
    const std::string t_cases[] = {
        std::string("ZOTH7000\x00\x00", 10),
        std::string("ZOTH7000\x00\x00\x01\x00\x01\x00\x00\x08", 16),
        std::string("ZOTH7000\x00\x00\x00\x04\x01\xff\xff\x08", 16),
        std::string("ZOTH7000\x00\x00\x00\x04\x01\x00\x00\x63", 16),
        t_deep_section,
    };
    for (const std::string &t_case : t_cases)
    {
        TsAutoValueRef<__TsData> t_data;
        ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_case.data()), uindex_t(t_case.size()),
                                          t_data.Out()));
        // The handler appends to gLog, so without this each case would also see the log of the
        // ones before it.
        TsVariable::lookupglobal_cstring("gLog")->clear();
        Send("pasteHostile", t_data.Get());
        // The control count is logged on both sides of the paste, so 0 and 0 show that no partly
        // read object was left on the card.
        EXPECT_EQ(Global("gLog"), "0,x|can't paste (empty clipboard or locked destination)|0\n") << t_case.size();
    }
}
