// Start-up's stack operations over real stacks: a script-only stack file
// read through the dispatcher becomes a hidden main stack whose script
// answers its card's messages; text fonts a script sets on a stack, a card
// and a button are saved and read back by the next engine run in each file
// version; the stack-files list gives paths relative to the stack's own
// folder.

#include "../support.h"

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/parent_script.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"
#include "startup/stack_files_list.h"

#include <fstream>
#include <string>
#include <unistd.h>

using namespace startup_test;

namespace
{

// Loads, messages, saves and reloads stacks in a running engine, and checks the stack-files list
// by itself. The engine tests set the project hook, call X_init, and finish with X_close before
// clearing the hook and the globals. Handlers leave their answers in script globals, which the
// tests convert to text and compare. Files written to /tmp carry the process id in their names, so
// test processes running side by side do not share them.
std::string Text(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    // Null and unconvertible strings both become a visible marker, so a comparison fails with
    // readable text instead of reading a null pointer.
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

// Gives the caller a reference to own, which the tests here hand straight to a TsAutoStringRef. If
// creation fails, the expectation records it and null comes back.
TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

TEST(StackOps, AScriptOnlyStackFileBecomesAMainStackThatAnswersItsCard)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    std::string t_path = "/tmp/stack_ops_test_" + std::to_string(getpid()) + ".ts";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadfile reads it.
    std::ofstream(t_path) << "script \"Library\"\non ping\n  global gPinged\n  put \"pong\" into gPinged\nend ping\n";
    TsAutoStringRef t_name(NewString(t_path));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_name.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    EXPECT_TRUE(t_stack->isscriptonly());
    EXPECT_EQ(Text(TsNameGetString(t_stack->getname())), "Library");
    EXPECT_EQ(Text(t_stack->getfilename()), t_path);
    EXPECT_EQ((t_stack->getflags() & kTsObjectFlagVisible), 0u);
    EXPECT_EQ(Tsdispatcher->gethome(), t_stack);
    // Found again by name without touching the disk.
    TsAutoStringRef t_short(NewString("library"));
    // The lookup ignores case: "library" finds the stack named "Library".
    EXPECT_EQ(Tsdispatcher->findstackname(t_short.Get()), t_stack);

    TsObject *t_card = TsDispatchCurrentCard(t_stack);
    ASSERT_NE(t_card, nullptr);
    // The file supplies only a stack script, so the card has no ping handler and the message must
    // pass on to the stack to be answered.
    EXPECT_EQ(t_card->message(TsNAME("ping")), ES_NORMAL);
    TsVariable *t_pinged = TsVariable::lookupglobal_cstring("gPinged");
    ASSERT_NE(t_pinged, nullptr);
    TsAutoStringRef t_value;
    ASSERT_TRUE(TsValueConvertToStringForSave(t_pinged->getvalueref(), t_value.Out()));
    EXPECT_EQ(Text(t_value.Get()), "pong");

    unlink(t_path.c_str());
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// Behaviours are looked for once a stack file is read, but only when its
// records named one: a stack saved with a behaviour must come back with it
// looked for, and the next file read, which names none, must not disturb it.
TEST(StackOps, ABehaviourSavedInAStackFileIsBoundWhenTheFileIsRead)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    TsStack *t_made = new TsStack;
    t_made->setname_cstring("Behaved");
    TsCard *t_card = new TsCard;
    t_card->setid(t_made->newid());
    t_made->appendcard(t_card);
    TsControl *t_parent = TsControlCreateForTag(8);
    t_parent->setid(t_made->newid());
    TsAutoStringRef t_script(NewString("on hello\n  global gHeard\n  put \"parent\" into gHeard\nend hello\n"));
    t_parent->setscript(t_script.Get());
    TsControl *t_child = TsControlCreateForTag(8);
    t_child->setid(t_made->newid());
    TsAutoNameRef t_stack_name;
    ASSERT_TRUE(TsNameCreateWithCString("Behaved", t_stack_name.Out()));
    // The behaviour is named by control id and stack name, which can be written to a file, so the
    // parent's id has to be set before this line.
    t_child->setparentscriptuse(TsParentScript::Acquire(t_child, t_parent->getid(), t_stack_name.Get()));
    for (TsControl *t_control : {t_parent, t_child})
    {
        t_made->appendcontrol(t_control);
        t_card->newcontrol(t_control);
    }
    // Taken now because the button is gone once the stack is destroyed, and the reloaded copy is
    // found by this id.
    uint32_t t_child_id = t_child->getid();
    std::string t_path = "/tmp/stack_ops_behaviour_" + std::to_string(getpid()) + ".stack";
    std::string t_other = "/tmp/stack_ops_plain_" + std::to_string(getpid()) + ".ts";
    TsAutoStringRef t_file(NewString(t_path));
    ASSERT_EQ(Tsdispatcher->savestack(t_made, t_file.Get()), IO_NORMAL);
    // Destroyed so that the load below has to build the stack from the file instead of meeting the
    // one still in memory.
    t_made->destroy();

    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_file.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    std::ofstream(t_other) << "script \"Plain\"\non ping\nend ping\n";
    TsAutoStringRef t_other_file(NewString(t_other));
    TsObject *t_plain = nullptr;
    // Read before the button is examined, so any disturbance of the first stack's behaviour by a
    // second load would show in the checks below.
    ASSERT_EQ(Tsdispatcher->loadfile(t_other_file.Get(), t_plain), IO_NORMAL);

    TsControl *t_loaded = t_stack->getcontrolid(kTsObjectTypeButton, t_child_id, true);
    ASSERT_NE(t_loaded, nullptr);
    ASSERT_NE(t_loaded->getparentscriptuse(), nullptr);
    // Looked for once the stack was read: bound to its button, or blocked
    // until the stacks it names are loaded; never left untouched.
    TsParentScript *t_behaviour = t_loaded->getparentscriptuse()->GetParent();
    EXPECT_TRUE(t_behaviour->GetObject() != nullptr || t_behaviour->IsBlocked());
    // A blocked behaviour has no object to answer with, so the message is sent only when it is
    // bound.
    if (t_behaviour->GetObject() != nullptr)
    {
        // The child was given no script of its own, so "parent" in gHeard can only come from the
        // parent button's handler.
        EXPECT_EQ(t_loaded->message(TsNAME("hello"), nullptr, true, true, false), ES_NORMAL);
        TsVariable *t_heard = TsVariable::lookupglobal_cstring("gHeard");
        ASSERT_NE(t_heard, nullptr);
        TsAutoStringRef t_value;
        ASSERT_TRUE(TsValueConvertToStringForSave(t_heard->getvalueref(), t_value.Out()));
        EXPECT_EQ(Text(t_value.Get()), "parent");
    }

    unlink(t_path.c_str());
    unlink(t_other.c_str());
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// The text of global [p_name], or "<none>".
std::string GlobalText(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    TsAutoStringRef t_value;
    if (t_variable == nullptr || !TsValueConvertToStringForSave(t_variable->getvalueref(), t_value.Out()))
        return "<none>";
    return Text(t_value.Get());
}

// ASSERT_TRUE needs a void function and leaves only this one: after a failed X_init the calling
// test still carries on.
void StartEngine()
{
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));
}

// The hook stays set until X_close has finished, and the globals are cleared last.
void StopEngine()
{
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// Reads the stack file at [p_path] and sends [p_message] to its card.
TsStack *LoadAndSend(const std::string &p_path, const char *p_message)
{
    // Answers null only when what was read is not a stack. A missing card or a failed send is
    // recorded as a test failure, but the stack is still returned.
    TsAutoStringRef t_name(NewString(p_path));
    TsObject *t_object = nullptr;
    EXPECT_EQ(Tsdispatcher->loadfile(t_name.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    if (t_stack == nullptr)
        return nullptr;
    // Set before the send, since the handlers name button "B" without saying which stack it
    // belongs to.
    Tsdefaultstackptr = t_stack;
    TsObject *t_card = TsDispatchCurrentCard(t_stack);
    EXPECT_NE(t_card, nullptr);
    if (t_card != nullptr)
        EXPECT_EQ(t_card->message(TsNAME(p_message)), ES_NORMAL) << p_message;
    return t_stack;
}

TEST(StackOps, TextFontsAScriptSetsAreReadBackByTheNextRunInEachVersion)
{
    StartFoundation();
    // getFonts joins four groups with "|": the stack's font, size and style; the card's style;
    // button B's font, size and style; and button C's own font and size, then its effective font
    // and style. In the expected "Times,18,|bold|Courier,10,bold,italic|,24,Times,bold" the
    // stack's style is empty because setFonts never sets it, and C's own font is empty while its
    // effective one is Times.
    const char *kScript = "on setFonts\n"
                          "  set the textFont of this stack to \"Times\"\n"
                          "  set the textSize of this stack to 18\n"
                          "  set the textStyle of this card to \"bold\"\n"
                          "  set the textFont of button \"B\" to \"Courier\"\n"
                          "  set the textSize of button \"B\" to 10\n"
                          "  set the textStyle of button \"B\" to \"bold,italic\"\n"
                          "  set the textSize of button \"C\" to 24\n"
                          "end setFonts\n"
                          "on getFonts\n"
                          "  global gFonts\n"
                          "  put the textFont of this stack & \",\" & the textSize of this stack & \",\" & "
                          "the textStyle of this stack & \"|\" & the textStyle of this card & \"|\" & "
                          "the textFont of button \"B\" & \",\" & the textSize of button \"B\" & \",\" & "
                          "the textStyle of button \"B\" & \"|\" & the textFont of button \"C\" & \",\" & "
                          "the textSize of button \"C\" & \",\" & the effective textFont of button \"C\" & \",\" & "
                          "the effective textStyle of button \"C\" into gFonts\n"
                          "end getFonts\n";
    std::string t_path = "/tmp/stack_ops_fonts_" + std::to_string(getpid()) + ".zot";
    for (uint32_t t_version : {2700u, 5500u, 7000u})
    {
        SCOPED_TRACE(t_version);
        // A stack of one card with two buttons, made and saved, then read
        // and given its fonts by its own script and saved in the version.
        StartEngine();
        TsStack *t_made = new TsStack;
        t_made->setparent(Tsdispatcher);
        t_made->setname_cstring("Fonts");
        TsAutoStringRef t_script(NewString(kScript));
        t_made->setscript(t_script.Get());
        TsCard *t_card = new TsCard;
        t_card->setid(t_made->newid());
        t_made->appendcard(t_card);
        for (const char *t_name : {"B", "C"})
        {
            TsOpaqueButton *t_button = new TsOpaqueButton;
            t_button->setid(t_made->newid());
            t_button->setname_cstring(t_name);
            t_made->appendcontrol(t_button);
            t_button->setparent(t_made);
            t_card->newcontrol(t_button);
        }
        TsAutoStringRef t_file(NewString(t_path));
        ASSERT_EQ(Tsdispatcher->savestack(t_made, t_file.Get()), IO_NORMAL);
        // Without this the load that follows could meet the stack in memory rather than read it
        // from the file.
        t_made->destroy();
        TsStack *t_stack = LoadAndSend(t_path, "setFonts");
        ASSERT_NE(t_stack, nullptr);
        // Button C inherits its font from the stack and its style from the
        // card it is on.
        const char *kFonts = "Times,18,|bold|Courier,10,bold,italic|,24,Times,bold";
        // Checked in memory before saving, so a mismatch after the reload points to the file
        // format and not to the setting of the fonts.
        EXPECT_EQ(TsDispatchCurrentCard(t_stack)->message(TsNAME("getFonts")), ES_NORMAL);
        EXPECT_EQ(GlobalText("gFonts"), kFonts);
        // savestack takes its format from this global, so it is set just before the save under
        // test.
        Tsstackfileversion = t_version;
        ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_file.Get()), IO_NORMAL);
        StopEngine();

        StartEngine();
        // This run never sends setFonts, so the fonts it reports must have come from the file.
        ASSERT_NE(LoadAndSend(t_path, "getFonts"), nullptr);
        EXPECT_EQ(GlobalText("gFonts"), kFonts);
        StopEngine();
    }
    unlink(t_path.c_str());
}

TEST(StackFilesList, PathsComeFromTheListRelativeToTheStacksFolder)
{
    StartFoundation();
    // Seven lines, four of them usable: one has no comma, one has no path and one is blank. "lib"
    // repeats "Lib" in another case.
    TsAutoStringRef t_list(NewString("Lib,lib.ts\nno comma here\nEmpty,\n\nAbs,/opt/abs.ts\nDrive,C:/x.ts\nlib,second.ts"));
    const struct
    {
        const char *name;
        // The stack's own file, whose folder is put before relative paths. Without a folder in it,
        // as with "" or "main.ts", the listed path comes back unchanged: "lib.ts".
        const char *own;
        // Empty when the name has no usable entry.
        const char *path;
    } t_cases[] = {
        {"lib", "/home/me/main.ts", "/home/me/lib.ts"}, // caseless, the first entry of the name
        {"Abs", "/home/me/main.ts", "/opt/abs.ts"},
        {"Drive", "/home/me/main.ts", "C:/x.ts"},
        {"Lib", "", "lib.ts"},
        {"Lib", "main.ts", "lib.ts"},
        {"Empty", "/home/me/main.ts", ""},
        {"no comma here", "/home/me/main.ts", ""},
        {"Missing", "/home/me/main.ts", ""},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TsAutoStringRef t_name(NewString(t_case.name)), t_own(NewString(t_case.own)), t_path;
        // Finding nothing is not a failure: "Missing" still answers true, with an empty path.
        // "/opt/abs.ts" and "C:/x.ts" count as full paths and are not joined to /home/me.
        ASSERT_TRUE(TsStackFilesGetPath(t_list.Get(), t_own.Get(), t_name.Get(), t_path.Out()));
        EXPECT_EQ(Text(t_path.Get()), t_case.path);
    }
    TsStackFileEntry *t_entries = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsStackFilesParse(t_list.Get(), t_entries, t_count));
    TsAutoStringRef t_text;
    ASSERT_TRUE(TsStackFilesFormat(t_entries, t_count, t_text.Out()));
    // Parsing drops the three unusable lines, so they do not survive a round trip. The second
    // "lib" is kept although a lookup stops at the first, and no line feed follows the last entry.
    EXPECT_EQ(Text(t_text.Get()), "Lib,lib.ts\nAbs,/opt/abs.ts\nDrive,C:/x.ts\nlib,second.ts");
    // The array made by TsStackFilesParse belongs to the caller, who gives it back with its count.
    TsStackFilesFree(t_entries, t_count);
}

} // namespace
