// Saving a stack file over an old one: the new file is written beside the
// old, which keeps its name and its bytes until the new one is complete;
// a save that fails while writing leaves the old file as it was and no
// other file behind; failed or killed at any step of its output, the old
// file stays whole under its name or the backup's.

#include "../support.h"

#include "objects/card.h"
#include "objects/stack.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"
#include "system/fault_points.h"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace startup_test;

namespace
{

TsStringRef NewString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text.data()), uindex_t(p_text.size()),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

std::string ReadBytes(const std::string &p_path)
{
    std::ifstream t_in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

std::set<std::string> FolderEntries(const std::string &p_folder)
{
    std::set<std::string> t_names;
    if (DIR *t_dir = opendir(p_folder.c_str()))
    {
        while (dirent *t_entry = readdir(t_dir))
            if (std::string(t_entry->d_name) != "." && std::string(t_entry->d_name) != "..")
                t_names.insert(t_entry->d_name);
        closedir(t_dir);
    }
    return t_names;
}

std::string ResultText()
{
    TsAutoValue t_value;
    TsAutoStringRef t_text;
    if (Tsresult == nullptr || !Tsresult->copyasvalueref(t_value.Out()) ||
        !TsValueConvertToStringForSave(t_value.Get(), t_text.Out()))
        return "<none>";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(t_text.Get(), t_utf8, t_count))
        return "<none>";
    std::string t_result(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_result;
}

void StartEngine()
{
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    char t_arg0[] = "/opt/engine";
    char *t_argv[] = {t_arg0, nullptr};
    char *t_env[] = {nullptr};
    ASSERT_TRUE(X_init(1, t_argv, t_env));
}

void StopEngine()
{
    X_close();
    TsStartupProjectHook = nullptr;
    X_clear_globals();
}

// Puts [p_bytes] at [p_path], replacing what is there.
void WriteBytes(const std::string &p_path, const std::string &p_bytes)
{
    std::ofstream t_out(p_path, std::ios::binary | std::ios::trunc);
    t_out << p_bytes;
}

// The names in [p_folder] a user sees (hidden files left out).
std::set<std::string> VisibleEntries(const std::string &p_folder)
{
    std::set<std::string> t_names;
    for (const std::string &t_name : FolderEntries(p_folder))
        if (t_name[0] != '.')
            t_names.insert(t_name);
    return t_names;
}

// A stack "Keep" of one card under the dispatcher.
TsStack *NewKeepStack()
{
    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    t_stack->setname_cstring("Keep");
    TsCard *t_card = new TsCard;
    t_card->setid(t_stack->newid());
    t_stack->appendcard(t_card);
    return t_stack;
}

TEST(StackSave, TheOldFileKeepsItsNameAndBytesUntilTheNewOneIsCompleteAndAFailedWriteLeavesIt)
{
    StartFoundation();
    char t_template[] = "/tmp/stack_save_XXXXXX";
    ASSERT_NE(mkdtemp(t_template), nullptr);
    std::string t_folder = t_template;
    std::string t_target = t_folder + "/keep.stack";

    StartEngine();
    TsStack *t_stack = NewKeepStack();
    TsAutoStringRef t_path(NewString(t_target));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_path.Get()), IO_NORMAL);
    std::string t_old_bytes = ReadBytes(t_target);
    ASSERT_FALSE(t_old_bytes.empty());

    // The steps of output a whole save of the changed stack takes, counted
    // on a copy; the middle one falls in the stack record.
    TsAutoStringRef t_script(NewString("on changed\nend changed\n"));
    t_stack->setscript(t_script.Get());
    TsAutoStringRef t_count_path(NewString(t_folder + "/count.stack"));
    ASSERT_TRUE(TsSystemSetFaultPoint(UINT64_MAX, kTsSystemFaultActionFail));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_count_path.Get()), IO_NORMAL);
    uint64_t t_steps = TsSystemGetFaultStepCount();
    ASSERT_TRUE(TsSystemSetFaultPoint(0, kTsSystemFaultActionFail));
    unlink((t_folder + "/count.stack").c_str());
    ASSERT_GE(t_steps, 8u);
    // Saved to keep.stack again, the stack's file name is keep.stack again.
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_path.Get()), IO_NORMAL);
    std::string t_new_bytes = ReadBytes(t_target);
    ASSERT_NE(t_new_bytes, t_old_bytes);
    WriteBytes(t_target, t_old_bytes);

    // Ended half-way through the record, as a kill ends it: the old file is
    // whole under its name.
    struct sigaction t_default = {}, t_saved = {};
    t_default.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &t_default, &t_saved);
    pid_t t_child = fork();
    ASSERT_GE(t_child, 0);
    if (t_child == 0)
    {
        TsSystemSetFaultPoint(t_steps / 2, kTsSystemFaultActionExit);
        (void)Tsdispatcher->savestack(t_stack, kTsEmptyString);
        _exit(0);
    }
    int t_status = 0;
    pid_t t_waited = waitpid(t_child, &t_status, 0);
    sigaction(SIGCHLD, &t_saved, nullptr);
    ASSERT_EQ(t_waited, t_child);
    ASSERT_TRUE(WIFEXITED(t_status));
    EXPECT_EQ(WEXITSTATUS(t_status), kTsSystemFaultExitStatus);
    EXPECT_EQ(ReadBytes(t_target), t_old_bytes);
    EXPECT_EQ(VisibleEntries(t_folder), std::set<std::string>{"keep.stack"});
    for (const std::string &t_name : FolderEntries(t_folder))
        if (t_name != "keep.stack")
            unlink((t_folder + "/" + t_name).c_str());

    // A write that fails half-way through the record, as a full disk makes
    // it fail: the old file stays, and nothing else is left.
    ASSERT_TRUE(TsSystemSetFaultPoint(t_steps / 2, kTsSystemFaultActionFail));
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, kTsEmptyString), IO_ERROR);
    EXPECT_GE(TsSystemGetFaultStepCount(), t_steps / 2);
    ASSERT_TRUE(TsSystemSetFaultPoint(0, kTsSystemFaultActionFail));
    EXPECT_EQ(ResultText(), "Error writing stack (disk full?)");
    EXPECT_EQ(ReadBytes(t_target), t_old_bytes);
    EXPECT_EQ(FolderEntries(t_folder), std::set<std::string>{"keep.stack"});

    // A write that succeeds replaces the old file once it is done.
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, kTsEmptyString), IO_NORMAL);
    EXPECT_EQ(ReadBytes(t_target), t_new_bytes);
    EXPECT_EQ(ReadBytes(t_target).compare(0, 8, "ZOTH7000"), 0);
    EXPECT_EQ(FolderEntries(t_folder), std::set<std::string>{"keep.stack"});

    t_stack->destroy();
    StopEngine();
    unlink(t_target.c_str());
    rmdir(t_folder.c_str());
}

// A save failed or killed at each of its steps of output (each write,
// flush, sync and rename): the file's name holds the whole old stack or,
// once the save got far enough, the whole new one; the backup's name holds
// the whole old stack or nothing; no other name a user sees is left.
TEST(StackSave, ASaveFailedOrKilledAtAnyStepLeavesTheOldFileWhole)
{
    StartFoundation();
    char t_template[] = "/tmp/stack_kill_XXXXXX";
    ASSERT_NE(mkdtemp(t_template), nullptr);
    std::string t_folder = t_template;
    std::string t_target = t_folder + "/keep.stack";
    std::string t_backup = t_target + "~";
    std::string t_other = t_folder + "/other.stack";

    StartEngine();
    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    t_stack->setname_cstring("Keep");
    TsCard *t_card = new TsCard;
    t_card->setid(t_stack->newid());
    t_stack->appendcard(t_card);
    TsAutoStringRef t_path(NewString(t_target));
    TsAutoStringRef t_other_path(NewString(t_other));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_path.Get()), IO_NORMAL);
    std::string t_old = ReadBytes(t_target);
    TsAutoStringRef t_script(NewString("on changed\nend changed\n"));
    t_stack->setscript(t_script.Get());
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_other_path.Get()), IO_NORMAL);
    std::string t_new = ReadBytes(t_other);
    ASSERT_NE(t_new, t_old);
    unlink(t_other.c_str());

    // Puts the old file back and clears what a step left, hidden files too.
    auto restore = [&]() {
        for (const std::string &t_name : FolderEntries(t_folder))
            unlink((t_folder + "/" + t_name).c_str());
        WriteBytes(t_target, t_old);
    };

    // Failed at each step, in this process: the save reports the failure
    // and the folder holds the old file alone.
    bool t_completed = false;
    for (uint64_t t_step = 1; t_step < 400 && !t_completed; t_step++)
    {
        SCOPED_TRACE("failed at step " + std::to_string(t_step));
        restore();
        ASSERT_TRUE(TsSystemSetFaultPoint(t_step, kTsSystemFaultActionFail));
        IO_stat t_stat = Tsdispatcher->savestack(t_stack, t_path.Get());
        bool t_reached = TsSystemGetFaultStepCount() >= t_step;
        ASSERT_TRUE(TsSystemSetFaultPoint(0, kTsSystemFaultActionFail));
        std::string t_now = ReadBytes(t_target);
        if (!t_reached)
        {
            // Every step passed: the save is done.
            EXPECT_EQ(t_stat, IO_NORMAL);
            EXPECT_EQ(t_now, t_new);
            t_completed = true;
        }
        else if (t_stat != IO_NORMAL)
            EXPECT_EQ(t_now, t_old);
        else
            EXPECT_EQ(t_now, t_new); // a failure after the new file took the name
        EXPECT_EQ(FolderEntries(t_folder), std::set<std::string>{"keep.stack"});
    }
    EXPECT_TRUE(t_completed);

    // Killed at each step, in a child process that ends there with nothing
    // flushed, as kill -9 would end it.
    uint64_t t_killed_steps = 0;
    t_completed = false;
    for (uint64_t t_step = 1; t_step < 400 && !t_completed; t_step++)
    {
        SCOPED_TRACE("killed at step " + std::to_string(t_step));
        restore();
        // The child is waited for here, not reaped by the engine's handler.
        struct sigaction t_default = {}, t_saved = {};
        t_default.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &t_default, &t_saved);
        pid_t t_child = fork();
        ASSERT_GE(t_child, 0);
        if (t_child == 0)
        {
            TsSystemSetFaultPoint(t_step, kTsSystemFaultActionExit);
            IO_stat t_stat = Tsdispatcher->savestack(t_stack, t_path.Get());
            _exit(t_stat == IO_NORMAL ? 0 : 1);
        }
        int t_status = 0;
        pid_t t_waited = waitpid(t_child, &t_status, 0);
        sigaction(SIGCHLD, &t_saved, nullptr);
        ASSERT_EQ(t_waited, t_child);
        ASSERT_TRUE(WIFEXITED(t_status));
        std::string t_now = ReadBytes(t_target);
        if (WEXITSTATUS(t_status) == kTsSystemFaultExitStatus)
        {
            t_killed_steps++;
            EXPECT_TRUE(t_now == t_old || t_now == t_new);
            if (access(t_backup.c_str(), F_OK) == 0)
                EXPECT_EQ(ReadBytes(t_backup), t_old);
            for (const std::string &t_name : FolderEntries(t_folder))
                EXPECT_TRUE(t_name == "keep.stack" || t_name == "keep.stack~" || t_name[0] == '.') << t_name;
        }
        else
        {
            EXPECT_EQ(WEXITSTATUS(t_status), 0);
            EXPECT_EQ(t_now, t_new);
            EXPECT_EQ(FolderEntries(t_folder), std::set<std::string>{"keep.stack"});
            t_completed = true;
        }
    }
    EXPECT_TRUE(t_completed);
    EXPECT_GE(t_killed_steps, 3u); // a write, the flush, the renames

    t_stack->destroy();
    StopEngine();
    for (const std::string &t_name : FolderEntries(t_folder))
        unlink((t_folder + "/" + t_name).c_str());
    rmdir(t_folder.c_str());
}

} // namespace
