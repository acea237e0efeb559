// Classic stacks through the engine's open path: a classic stack file that
// the stack-file reader finds is imported and registered as a main stack,
// saved as a stack of this engine and read back; the import command opens
// one too; a file of neither kind is still "file is not a stack".

#include "../support.h"

#include "exec/exec_legacy.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/engine_globals.h"
#include "startup/lifecycle.h"
#include "text/field.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace startup_test;

namespace
{

std::string Text(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                 kTsStringEncodingUTF8, false, t_string))
        return nullptr;
    return t_string;
}

uint32_t CardCount(TsStack *p_stack)
{
    uint32_t n = 0;
    TsCard *t_card = p_stack->getcards();
    if (t_card == nullptr)
        return 0;
    do
    {
        n++;
        t_card = static_cast<TsCard *>(t_card->next());
    } while (t_card != p_stack->getcards());
    return n;
}

TEST(HcOpen, AClassicStackOpensSavesAndReadsBack)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    std::string t_folder = "/tmp/hc_open_test_" + std::to_string(getpid());
    ASSERT_EQ(system(("python3 " TS_TEST_DATA_DIR "/gen_hc_stacks.py stacks " + t_folder).c_str()), 0);

    // A main stack first: files of other kinds go to the importer only then.
    std::string t_library = t_folder + "/library.ts";
    std::ofstream(t_library) << "script \"Library\"\non ping\nend ping\n";
    TsAutoStringRef t_library_name(NewString(t_library));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_library_name.Get(), t_object), IO_NORMAL);

    TsAutoStringRef t_classic(NewString(t_folder + "/raw2.stak"));
    ASSERT_EQ(Tsdispatcher->loadfile(t_classic.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(Text(TsNameGetString(t_stack->getname())), "raw2.stak");
    EXPECT_EQ(Text(t_stack->getfilename()), t_folder + "/raw2.stak");
    EXPECT_TRUE(t_stack->hcstack());
    EXPECT_EQ(CardCount(t_stack), 3u);
    EXPECT_EQ(Text(Tshcstat).rfind("Loading stack ", 0), 0u);
    TsAutoStringRef t_found_name(NewString("raw2.stak"));
    EXPECT_EQ(Tsdispatcher->findstackname(t_found_name.Get()), t_stack);

    // Saved as a stack of this engine and read back under another name.
    std::string t_saved = t_folder + "/saved.stack";
    TsAutoStringRef t_saved_name(NewString(t_saved));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_saved_name.Get()), IO_NORMAL);
    t_stack->setname_cstring("Imported");
    TsObject *t_again = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_saved_name.Get(), t_again), IO_NORMAL);
    TsStack *t_read = TsStackFromObject(t_again);
    ASSERT_NE(t_read, nullptr);
    ASSERT_NE(t_read, t_stack);
    EXPECT_EQ(CardCount(t_read), 3u);
    EXPECT_NE(t_read->getcontrolid(kTsObjectTypeField, 3004, true), nullptr);
    EXPECT_TRUE(t_read->hcstack());

    // A file of no known kind.
    std::string t_junk = t_folder + "/junk.bin";
    std::ofstream(t_junk) << std::string(3000, '\x01');
    TsAutoStringRef t_junk_name(NewString(t_junk));
    TsObject *t_none = nullptr;
    EXPECT_EQ(Tsdispatcher->loadfile(t_junk_name.Get(), t_none), IO_ERROR);

    // The import command opens a classic stack as a main stack.
    {
        TsExecContext ctxt;
        TsAutoStringRef t_mb(NewString(t_folder + "/macbinary1.bin"));
        TsLegacyExecImportHypercardStack(ctxt, t_mb.Get());
        EXPECT_FALSE(ctxt.HasError());
        TsAutoStringRef t_mb_name(NewString("Home MB"));
        TsObject *t_opened = Tsdispatcher->findstackname(t_mb_name.Get());
        ASSERT_NE(t_opened, nullptr);
        EXPECT_EQ(CardCount(TsStackFromObject(t_opened)), 3u);
    }
    {
        TsExecContext ctxt;
        TsLegacyExecImportHypercardStack(ctxt, t_junk_name.Get());
        EXPECT_TRUE(ctxt.HasError());
    }

    ASSERT_EQ(system(("rm -rf " + t_folder).c_str()), 0);
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// A shell command's status, with the default child-signal handling that an
// earlier engine run in this program may have replaced.
int RunCommand(const std::string &p_command)
{
    void (*t_old)(int) = signal(SIGCHLD, SIG_DFL);
    int t_status = system(p_command.c_str());
    signal(SIGCHLD, t_old);
    return t_status;
}

// What a script reads of [p_expression], evaluated in [p_object].
std::string Eval(TsObject *p_object, const std::string &p_expression)
{
    TsExecContext ctxt;
    TsAutoStringRef t_text(NewString(p_expression));
    TsValueRef t_value = nullptr;
    p_object->eval(ctxt, t_text.Get(), t_value);
    TsStringRef t_string = nullptr;
    std::string t_result = ctxt.HasError() ? "<error>" : "<none>";
    if (!ctxt.HasError() && t_value != nullptr && ctxt.ConvertToString(t_value, t_string))
    {
        t_result = Text(t_string);
        TsValueRelease(t_string);
    }
    TsValueRelease(t_value);
    return t_result;
}

std::string FileBytes(const std::string &p_path)
{
    std::ifstream t_file(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

// An imported stack's buttons are buttons of this engine: they read the
// classic parts' settings as properties, answer their scripts' messages
// and keep all of it through a save and a reload.
TEST(HcOpen, ImportedButtonsAreRealButtons)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    std::string t_folder = "/tmp/hc_buttons_test_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("python3 " TS_TEST_DATA_DIR "/gen_hc_stacks.py stacks " + t_folder), 0);
    std::string t_library = t_folder + "/library.ts";
    std::ofstream(t_library) << "script \"Library\"\non ping\nend ping\n";
    TsAutoStringRef t_library_name(NewString(t_library));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_library_name.Get(), t_object), IO_NORMAL);

    TsAutoStringRef t_classic(NewString(t_folder + "/buttons2.stak"));
    ASSERT_EQ(Tsdispatcher->loadfile(t_classic.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);

    // Expected values from the classic part records: style codes 11 (pop-up),
    // 6 (radio), 3 (round rectangle) and 5 (check box), flag bytes, icon
    // 1000 mapped to 344, the pop-up's chosen line 2 and label width 40.
    const std::string S = " of stack \"buttons2.stak\"";
    const std::string choice = "button \"Choice\" of card \"One\"" + S;
    const std::string radio = "button \"Radio\" of card \"One\"" + S;
    const std::string pict = "button \"Pict\" of card \"One\"" + S;
    const std::string shared = "background button \"Shared\" of card \"Two\"" + S;
    struct Case
    {
        std::string expression, expected;
    };
    const std::vector<Case> t_cases = {
        {"the style of " + choice, "popup"},
        {"the menuMode of " + choice, "option"},
        {"the menuHistory of " + choice, "2"},
        {"the label of " + choice, "Green"},
        {"the labelWidth of " + choice, "40"},
        {"the text of " + choice, "Red\nGreen\nBlue"},
        {"the sharedHilite of " + choice, "true"},
        {"the textAlign of " + choice, "left"},
        {"the icon of " + choice, "0"},
        {"the style of " + radio, "radiobutton"},
        {"the family of " + radio, "3"},
        {"the hilite of " + radio, "true"},
        {"the sharedHilite of " + radio, "false"},
        {"the autoHilite of " + radio, "true"},
        {"the showName of " + radio, "true"},
        {"the icon of " + radio, "0"},
        {"the textAlign of " + radio, "left"},
        {"the style of " + pict, "roundrect"},
        {"the icon of " + pict, "344"},
        {"the showIcon of " + pict, "true"},
        {"the enabled of " + pict, "false"},
        {"the visible of " + pict, "false"},
        {"the autoHilite of " + pict, "false"},
        {"the textSize of " + pict, "9"},
        {"the style of " + shared, "checkbox"},
        {"the hilite of " + shared, "true"},
        {"the hilite of background button \"Shared\" of card \"One\"" + S, "true"},
        {"the sharedHilite of " + shared, "true"},
        {"the autoHilite of " + shared, "false"},
        {"the id of " + choice, "22"},
        {"the id of " + shared, "25"},
    };
    // References name the stack; a card's buttons are found through the
    // default stack's cards.
    Tsdefaultstackptr = t_stack;
    for (const Case &c : t_cases)
        EXPECT_EQ(Eval(t_stack, c.expression), c.expected) << c.expression;

    // The radio button's script answers at once.
    TsControl *t_radio = t_stack->getcontrolid(kTsObjectTypeButton, 23, false);
    ASSERT_NE(t_radio, nullptr);
    EXPECT_EQ(std::string(t_radio->gettypestring()), "button");
    t_radio->message(TsM_mouse_up);
    EXPECT_EQ(Eval(t_stack, "the uHit of " + radio), "7");

    // Saved, read back and saved again: the same properties, the same bytes.
    std::string t_saved = t_folder + "/saved.stack", t_again_path = t_folder + "/again.stack";
    TsAutoStringRef t_saved_name(NewString(t_saved)), t_again_name(NewString(t_again_path));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_saved_name.Get()), IO_NORMAL);
    t_stack->setname_cstring("Imported");
    TsObject *t_again = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_saved_name.Get(), t_again), IO_NORMAL);
    TsStack *t_read = TsStackFromObject(t_again);
    ASSERT_NE(t_read, nullptr);
    ASSERT_NE(t_read, t_stack);
    Tsdefaultstackptr = t_read;
    for (const Case &c : t_cases)
        EXPECT_EQ(Eval(t_read, c.expression), c.expected) << "after reload: " << c.expression;
    ASSERT_EQ(Tsdispatcher->savestack(t_read, t_again_name.Get()), IO_NORMAL);
    EXPECT_EQ(FileBytes(t_saved), FileBytes(t_again_path));

    ASSERT_EQ(RunCommand("rm -rf " + t_folder), 0);
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// An imported field's style runs become styled text, and a scrolling field
// gets a vertical scrollbar of its own.
TEST(HcOpen, ClassicStyleRunsAndScrollingFields)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    std::string t_folder = "/tmp/hc_styles_test_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("python3 " TS_TEST_DATA_DIR "/gen_hc_stacks.py stacks " + t_folder), 0);
    std::string t_library = t_folder + "/library.ts";
    std::ofstream(t_library) << "script \"Library\"\non ping\nend ping\n";
    TsAutoStringRef t_library_name(NewString(t_library));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_library_name.Get(), t_object), IO_NORMAL);

    TsAutoStringRef t_classic(NewString(t_folder + "/raw2.stak"));
    ASSERT_EQ(Tsdispatcher->loadfile(t_classic.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    Tsdefaultstackptr = t_stack;
    const std::string S = " of stack \"raw2.stak\"";

    // The field "Notes" holds "Line one", "Line two" under one run of style
    // 1: font 20 (Times), bold, size 18. Both lines carry it; the line feed
    // between them is no run of its own.
    // The stack takes the classic addressing: "field" alone is a
    // background field.
    EXPECT_EQ(Eval(t_stack, "the htmlText of card field \"Notes\" of card \"First\"" + S),
              "<p><b><font face=\"Times\" size=\"18\">Line one</font></b></p>\n"
              "<p><b><font face=\"Times\" size=\"18\">Line two</font></b></p>");

    // The background field "Title" has style 7 (scrolling).
    EXPECT_EQ(Eval(t_stack, "the vScrollbar of field \"Title\" of card \"First\"" + S), "true");
    std::string t_id = Eval(t_stack, "the id of field \"Title\" of card \"First\"" + S);
    TsField *t_title = dynamic_cast<TsField *>(t_stack->getcontrolid(kTsObjectTypeField, std::stoul(t_id), true));
    ASSERT_NE(t_title, nullptr);
    EXPECT_NE(t_title->getvscrollbar(), nullptr);

    ASSERT_EQ(RunCommand("rm -rf " + t_folder), 0);
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// An import that logs more than its first line shows the log: with a stack
// named "HyperCard Import Status" loaded, the imported stack opens and then
// that stack, modeless, reading the log; while errors are locked nothing
// opens.
TEST(HcOpen, AnImportWithThingsToSayOpensTheStatusStack)
{
    StartFoundation();
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));

    std::string t_folder = "/tmp/hc_status_test_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("python3 " TS_TEST_DATA_DIR "/gen_hc_stacks.py stacks " + t_folder), 0);
    std::string t_library = t_folder + "/status.ts";
    std::ofstream(t_library) << "script \"HyperCard Import Status\"\nglobal gSeen\non openStack\n"
                                "  put line 2 of the hcImportStat into gSeen\nend openStack\n";
    TsAutoStringRef t_library_name(NewString(t_library));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_library_name.Get(), t_object), IO_NORMAL);
    TsStack *t_status = TsStackFromObject(t_object);
    ASSERT_NE(t_status, nullptr);
    Tsdefaultstackptr = t_status;

    // Locked errors: the import opens nothing.
    Tslockerrors = true;
    TsAutoStringRef t_first(NewString(t_folder + "/raw1.stak"));
    ASSERT_EQ(Tsdispatcher->loadfile(t_first.Get(), t_object), IO_NORMAL);
    Tslockerrors = false;
    EXPECT_EQ(TsStackFromObject(t_object)->getopencount(), 0u);
    EXPECT_EQ(t_status->getopencount(), 0u);

    // The second stack logs its part of an unknown type.
    TsAutoStringRef t_classic(NewString(t_folder + "/raw2.stak"));
    ASSERT_EQ(Tsdispatcher->loadfile(t_classic.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    EXPECT_NE(t_stack->getopencount(), 0u);
    EXPECT_NE(t_status->getopencount(), 0u);
    EXPECT_EQ(t_status->getmode(), kTsStackModeModeless);
    TsVariable *t_seen = TsVariable::lookupglobal_cstring("gSeen");
    ASSERT_NE(t_seen, nullptr);
    ASSERT_EQ(TsValueGetTypeCode(t_seen->getvalueref()), kTsValueTypeCodeString);
    EXPECT_EQ(Text(static_cast<TsStringRef>(t_seen->getvalueref())).rfind("Error: Unknown object type 3", 0), 0u);

    ASSERT_EQ(RunCommand("rm -rf " + t_folder), 0);
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

} // namespace
