// The Dialog module over the system's choosers: when they are used (the
// platform offers them and the system selector is set), what they are
// asked (options, filters, type entries one a line) and the result they
// leave (the chosen type, "Cancel" when cancelled). The contexts here run
// no handler, so "it" has nowhere to go; the result is what is read.

#include "support.h"

#include "exec/exec_dialog.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/interface_globals.h"

using namespace exec_test;

namespace
{

// What the fake choosers were asked and answer.
struct Fake
{
    // The first two hooks answer with these flags; false plays a platform that has no choosers.
    bool has_files = true;
    bool has_color = true;
    // One line for each request, in the order made, holding just the arguments the tests compare.
    std::vector<std::string> calls;
    // Null makes the file and folder choosers return no path, which is how a test plays a cancel.
    const char *paths = "/chosen/path";
    const char *type = nullptr;
    // Read by the colour chooser alone, which reports a cancel through a flag and not through a
    // missing path.
    bool chosen = true;
} s_fake;

// Null is written as "-", which keeps it apart from an empty string in the recorded calls.
std::string Arg(TsStringRef p_string)
{
    return p_string == nullptr ? "-" : Text(p_string);
}

// Null text gives a null string. Otherwise a new string is made and left to the receiver, as
// nothing here releases it.
TsStringRef Made(const char *p_text)
{
    TsStringRef t_string = nullptr;
    if (p_text != nullptr)
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// Fills both the open and the save slot of the table below. The request is recorded even when the
// answer is a cancel.
uint32_t FakeFile(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                  uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type)
{
    s_fake.calls.push_back("file " + Arg(p_title) + " " + Arg(p_prompt) + " " + Arg(p_filter) + " " + Arg(p_initial) +
                           " " + std::to_string(p_options));
    r_paths = Made(s_fake.paths);
    r_type = Made(s_fake.type);
    return 0;
}

// Puts each type entry in its own brackets, so the log shows how the caller divided the list. The
// prompt and the initial path are not recorded.
uint32_t FakeFileTypes(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types, uindex_t p_count,
                       TsStringRef p_initial, uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type)
{
    std::string t_call = "types " + Arg(p_title) + " " + std::to_string(p_options);
    for (uindex_t i = 0; i < p_count; i++)
        t_call += " [" + Arg(p_types[i]) + "]";
    s_fake.calls.push_back(t_call);
    r_paths = Made(s_fake.paths);
    r_type = Made(s_fake.type);
    return 0;
}

// A folder has no type, so that answer is null whatever s_fake.type says.
uint32_t FakeFolder(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_initial, uint32_t p_options,
                    TsStringRef &r_folder, TsStringRef &r_type)
{
    s_fake.calls.push_back("folder " + Arg(p_title) + " " + Arg(p_initial) + " " + std::to_string(p_options));
    r_folder = Made(s_fake.paths);
    r_type = nullptr;
    return 0;
}

// Returns true on a cancel too, with r_chosen carrying the difference. A colour is set in both
// cases, so the caller has to look at the flag first.
bool FakeColor(TsStringRef p_title, const TsColor &p_initial, bool p_sheet, bool &r_chosen, TsColor &r_color)
{
    s_fake.calls.push_back("color " + Arg(p_title) + " " + std::to_string(p_initial.red) + " " +
                           std::to_string(int(p_sheet)));
    r_chosen = s_fake.chosen;
    r_color = TsColor{0, 0x1200, 0x3400, 0xff00, 0};
    return true;
}

// Filled by position, so the order must follow the struct. The two lambdas capture nothing and
// thus convert to plain function pointers. FakeFile and FakeFileTypes stand twice, and the log
// does not tell which slot was called.
const TsDialogSystemHooks s_hooks = {
    [] { return s_fake.has_files; }, [] { return s_fake.has_color; }, FakeFile, FakeFileTypes, FakeFolder, FakeFile,
    FakeFileTypes, FakeColor,
};

// Puts the fake table in the global hook pointer and a fresh variable in Tsresult for the length
// of one test, so a test reads what was asked from s_fake and what was left from Result.
class DialogSystem : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        // The fake is shared by the tests in this file, so answers and calls from an earlier test
        // are wiped.
        s_fake = Fake();
        Tsdialogsystemhooks = &s_hooks;
    }
    void TearDown() override
    {
        // The globals are cleared before the variable is deleted, so nothing is left pointing at
        // it.
        Tsdialogsystemhooks = nullptr;
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }
    // Gives an empty string when there is no value or it cannot become text, so an empty answer
    // does not tell these cases apart.
    std::string Result()
    {
        TsValueRef t_value = m_result->getvalueref();
        TsAutoStringRef t_text;
        TsExecContext ctxt;
        if (t_value == nullptr || !ctxt.ConvertToString(t_value, t_text.Out()))
            return "";
        return Text(t_text);
    }
    TsVariable *m_result = nullptr;
};

TEST_F(DialogSystem, TheChoosersAreAskedWithTheirOptionsAndLeaveTheChosenType)
{
    s_fake.type = "Pictures";
    TsExecContext ctxt;
    // The fake logs title, prompt, filter and initial path in its own order. The options join the
    // two flags: the sheet flag at the end counts 1 and the first flag 2, so both set give 3.
    TsDialogExecAnswerFileWithFilter(ctxt, true, Str("Which?"), Str("/start"), Str("TEXT"), Str("Open"), true);
    EXPECT_EQ(Result(), "Pictures");
    // An entry may hold several types, one a line. The first splits in two, so two entries reach
    // the chooser as three types, and the later call with a count of 1 still passes two.
    const TsStringRef t_types[] = {Str("Pictures|png,jpg\nText|txt"), Str("All|")};
    TsDialogExecAnswerFileWithTypes(ctxt, false, Str("p"), nullptr, t_types, 2, Str("Open"), false);
    TsDialogExecAnswerFolder(ctxt, false, Str("p"), Str("/here"), Str("Folder"), false);
    TsDialogExecAskFileWithTypes(ctxt, Str("p"), nullptr, t_types, 1, Str("Save"), true);
    EXPECT_EQ(s_fake.calls, std::vector<std::string>({"file Open Which? TEXT /start 3",
                                                      "types Open 0 [Pictures|png,jpg] [Text|txt] [All|]",
                                                      "folder Folder /here 0", "types Save 1 [Pictures|png,jpg] [Text|txt]"}));
}

// The two kinds of chooser report a cancel differently, by a missing path or by r_chosen, and both
// must end as the same word in the result.
TEST_F(DialogSystem, ACancelledChooserLeavesCancel)
{
    s_fake.paths = nullptr;
    TsExecContext ctxt;
    TsDialogExecAskFile(ctxt, Str("p"), nullptr, Str("Save"), false);
    EXPECT_EQ(Result(), "Cancel");
    s_fake.chosen = false;
    TsDialogExecAnswerColor(ctxt, nullptr, Str("Colour"), false);
    EXPECT_EQ(Result(), "Cancel");
    // Without an initial colour the pen colour is offered.
    EXPECT_EQ(s_fake.calls.back(), "color Colour " + std::to_string(Tspencolor.red) + " 0");
}

// Two separate reasons for not calling the hooks are tried in turn, each with the other out of the
// way. The log is never cleared in between, so the one check at the end covers the four commands.
TEST_F(DialogSystem, TheDialogStacksStandInWhenTheSystemChoosersAreNotToBeUsed)
{
    TsExecContext ctxt;
    // The selector turned off, or a platform without choosers: no call.
    TssystemFS = false;
    TssystemCS = false;
    TsDialogExecAnswerFile(ctxt, false, Str("p"), nullptr, Str("Open"), false);
    TsColor t_red = {0, 0xffff, 0, 0, 0};
    TsDialogExecAnswerColor(ctxt, &t_red, Str("Colour"), false);
    // The selectors go back on before the platform flags go off, so that in the second half only
    // the missing choosers can be the reason.
    TssystemFS = true;
    TssystemCS = true;
    s_fake.has_files = false;
    s_fake.has_color = false;
    TsDialogExecAnswerFolder(ctxt, false, Str("p"), nullptr, Str("Folder"), false);
    TsDialogExecAnswerColor(ctxt, &t_red, Str("Colour"), false);
    EXPECT_TRUE(s_fake.calls.empty());
}

TEST_F(DialogSystem, SecureModeBarsTheFileChoosers)
{
    TsExecContext ctxt;
    // Sets every bit, so the test does not depend on which one bars files.
    Tssecuremode = 0xffffffff;
    TsDialogExecAnswerFile(ctxt, false, Str("p"), nullptr, Str("Open"), false);
    // Put back before the checks, as the mode is a global that later tests would meet.
    Tssecuremode = 0;
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_TRUE(s_fake.calls.empty());
}

} // namespace
