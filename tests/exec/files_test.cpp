// The Files module's properties and existence tests: round trips of the
// settings, the current folder, special folders, and the secure-mode
// refusals with their error numbers.

#include "support.h"

#include "exec/exec_files.h"
#include "system/system.h"
#include "script/variable.h"
#include "startup/engine_globals.h"

#include <cstdlib>
#include <unistd.h>

using namespace exec_test;

namespace
{

// Runs the Files getters, setters and existence checks against the real process and file system,
// then compares the output argument, the execution status and the result variable. The fixture
// supplies that variable: Tsresult points at m_result during a test, and ResultText reads it back.
// The umask, the current folder and the shell command outlive a test, so the tests that change
// them save the old value first and put it back. A folder that can't be opened is reported as
// result text with a normal status, while a secure-mode refusal is an execution error with a
// number.
class FilesTest : public ExecTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so m_result is created and deleted
        // while the base set-up is in force.
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
    }
    void TearDown() override
    {
        // The global is cleared before the variable is deleted, so Tsresult never points at freed
        // memory, not even during the base tear-down.
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }
    // Gives an empty text both when the variable holds no value and when the value is not a
    // string, so an empty answer alone does not tell these apart.
    std::string ResultText()
    {
        TsValueRef t_value = m_result->getvalueref();
        if (t_value == nullptr || TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
            return "";
        return Text(static_cast<TsStringRef>(t_value));
    }
    TsVariable *m_result = nullptr;
};

TEST_F(FilesTest, StringSettingsRoundTrip)
{
    // The two arrays run in parallel: the setter and the getter at the same index belong to the
    // same setting, so a new pair must go at the same place in both.
    void (*const t_setters[])(TsExecContext &, TsStringRef) = {TsFilesSetFileType, TsFilesSetSerialControlString,
                                                               TsFilesSetShellCommand};
    void (*const t_getters[])(TsExecContext &, TsStringRef &) = {TsFilesGetFileType, TsFilesGetSerialControlString,
                                                                 TsFilesGetShellCommand};
    // The extra reference keeps the old shell command alive while the setter replaces the global.
    TsStringRef t_saved_shell = TsValueRetain(Tsshellcmd);
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        TsExecContext ctxt;
        TsAutoStringRef t_value;
        t_setters[i](ctxt, Str("abcdEFGH"));
        t_getters[i](ctxt, t_value.Out());
        EXPECT_EQ(Text(t_value), "abcdEFGH");
        // A second, different value shows that a set replaces the earlier text, which t_value
        // still holds from the first read.
        t_setters[i](ctxt, Str(""));
        t_getters[i](ctxt, t_value.Out());
        EXPECT_EQ(Text(t_value), "");
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    }
    // The value the test left behind is released, and the reference retained at the start passes
    // back to the global, so it needs no release of its own.
    TsValueRelease(Tsshellcmd);
    Tsshellcmd = t_saved_shell;
}

TEST_F(FilesTest, UMaskAndConsoleWindowsRoundTrip)
{
    TsExecContext ctxt;
    uint32_t t_saved = 0;
    TsFilesGetUMask(ctxt, t_saved);
    TsFilesSetUMask(ctxt, 027);
    uint32_t t_mask = 0;
    // The system's umask call reports the old mask only by installing a new one, so a getter built
    // on it has to put the mask back. The second read below would expose one that did not.
    TsFilesGetUMask(ctxt, t_mask);
    EXPECT_EQ(t_mask, 027u);
    // Reading did not change it.
    TsFilesGetUMask(ctxt, t_mask);
    EXPECT_EQ(t_mask, 027u);
    TsFilesSetUMask(ctxt, t_saved);

    // Starts as the opposite of the expected answer, so a getter that writes nothing fails the
    // check.
    bool t_hide = true;
    TsFilesGetHideConsoleWindows(ctxt, t_hide);
    EXPECT_FALSE(t_hide);
    TsFilesSetHideConsoleWindows(ctxt, true);
    TsFilesGetHideConsoleWindows(ctxt, t_hide);
    EXPECT_TRUE(t_hide);
}

TEST_F(FilesTest, CurrentFolderRoundTrip)
{
    // With a null buffer getcwd allocates the path itself, which is why it is given to free at the
    // end.
    char *t_saved = getcwd(nullptr, 0);
    ASSERT_NE(t_saved, nullptr);
    TsExecContext ctxt;
    TsFilesSetCurrentFolder(ctxt, Str("/"));
    TsAutoStringRef t_folder;
    TsFilesGetCurrentFolder(ctxt, t_folder.Out());
    EXPECT_EQ(Text(t_folder), "/");
    EXPECT_EQ(ResultText(), "");

    // A failed change must leave three traces: the message in the result, a normal status, and the
    // folder still at the last good one, "/".
    TsFilesSetCurrentFolder(ctxt, Str("/no/such/folder/here"));
    EXPECT_EQ(ResultText(), "can't open directory");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    TsFilesGetCurrentFolder(ctxt, t_folder.Out());
    EXPECT_EQ(Text(t_folder), "/");
    // The current folder is shared by the whole process, so later tests that use relative paths
    // depend on this step.
    ASSERT_EQ(chdir(t_saved), 0);
    free(t_saved);
}

TEST_F(FilesTest, SpecialFoldersClearTheResult)
{
    const char *t_home = getenv("HOME");
    TsExecContext ctxt;
    // The result is filled beforehand, since otherwise the isclear check would pass even if the
    // getter never touched it.
    m_result->sets(reinterpret_cast<const char_t *>("x"), 1);
    TsAutoStringRef t_folder;
    TsFilesGetHomeFolder(ctxt, t_folder.Out());
    // Without HOME in the environment there is nothing to compare with, but the call must still
    // clear the result.
    if (t_home != nullptr)
    {
        EXPECT_EQ(Text(t_folder), t_home);
    }
    EXPECT_TRUE(m_result->isclear());
    TsFilesGetTemporaryFolder(ctxt, t_folder.Out());
    EXPECT_FALSE(Text(t_folder).empty());
    TsFilesGetEngineFolder(ctxt, t_folder.Out());
    EXPECT_NE(t_folder.Get(), nullptr);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(FilesTest, ExistenceTests)
{
    TsExecContext ctxt;
    const struct
    {
        const char *path;
        bool file;
        bool folder;
    } t_cases[] = {{"/", false, true}, {"/proc/self/exe", true, false}, {"", false, false}, {"/no/such/thing", false, false}};
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.path);
        // Each output starts as the wrong answer. For "/" t_file begins true and must become
        // false, while t_folder begins false and must become true, so a call that leaves its
        // output alone is caught.
        bool t_file = !t_case.file, t_not_file = t_case.file, t_folder = !t_case.folder, t_not_folder = t_case.folder;
        TsFilesEvalThereIsAFile(ctxt, Str(t_case.path), t_file);
        TsFilesEvalThereIsNotAFile(ctxt, Str(t_case.path), t_not_file);
        TsFilesEvalThereIsAFolder(ctxt, Str(t_case.path), t_folder);
        TsFilesEvalThereIsNotAFolder(ctxt, Str(t_case.path), t_not_folder);
        EXPECT_EQ(t_file, t_case.file);
        EXPECT_EQ(t_not_file, !t_case.file);
        EXPECT_EQ(t_folder, t_case.folder);
        EXPECT_EQ(t_not_folder, !t_case.folder);
    }

    bool t_process = true;
    TsFilesEvalThereIsAProcess(ctxt, Str("nothing started"), t_process);
    EXPECT_FALSE(t_process);
    // t_process is false after the check above, so it again starts as the opposite of what this
    // call must write.
    TsFilesEvalThereIsNotAProcess(ctxt, Str("nothing started"), t_process);
    EXPECT_TRUE(t_process);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(FilesTest, SecureModeRefusesWithItsErrorNumbers)
{
    // Both flags are set together, so the differing numbers below show which one each call answers
    // to: 681 for the process check, 679 for the folder and file calls.
    Tssecuremode = kTsSecureModeDisk | kTsSecureModeProcess;
    struct Case
    {
        const char *what;
        // The lambdas capture nothing and so convert to plain function pointers. This common
        // signature lets getters, setters and checks share one loop, and those that need no
        // argument ignore the text.
        void (*run)(TsExecContext &, TsStringRef);
        int error;
    };
    const Case t_cases[] = {
        {"get folder", [](TsExecContext &c, TsStringRef) { TsAutoStringRef s; TsFilesGetCurrentFolder(c, s.Out()); }, 679},
        {"set folder", [](TsExecContext &c, TsStringRef t) { TsFilesSetCurrentFolder(c, t); }, 679},
        {"files", [](TsExecContext &c, TsStringRef) { TsAutoStringRef s; TsFilesGetFiles(c, s.Out()); }, 679},
        {"detailed folders", [](TsExecContext &c, TsStringRef) { TsAutoStringRef s; TsFilesGetDetailedFolders(c, s.Out()); }, 679},
        {"there is a file", [](TsExecContext &c, TsStringRef t) { bool b; TsFilesEvalThereIsAFile(c, t, b); }, 679},
        {"there is not a folder", [](TsExecContext &c, TsStringRef t) { bool b; TsFilesEvalThereIsNotAFolder(c, t, b); }, 679},
        {"there is a process", [](TsExecContext &c, TsStringRef t) { bool b; TsFilesEvalThereIsAProcess(c, t, b); }, 681},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // A fresh context for each case keeps the error status of one refusal from passing for
        // that of the next.
        TsExecContext ctxt;
        t_case.run(ctxt, Str("/"));
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
        EXPECT_EQ(LastErrorCode(), t_case.error);
    }
}

} // namespace
