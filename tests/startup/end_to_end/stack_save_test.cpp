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
#include "startup/stack_ops.h"
#include "system/fault_points.h"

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

// What the record writer sees of the target while it writes.
std::string s_target;
std::string s_old_bytes;
bool s_target_whole = false;
bool s_fail_write = false;
const TsStartupStackOps *s_real_ops = nullptr;

IO_stat ObservingSave(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_part)
{
    s_target_whole = ReadBytes(s_target) == s_old_bytes;
    if (s_fail_write)
    {
        // Part of a record, then a failure, as a full disk gives.
        (void)TsS_write("\x03\x00\x01", 1, 3, p_stream);
        return IO_ERROR;
    }
    return s_real_ops->save(p_stack, p_stream, p_part);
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

TEST(StackSave, TheOldFileKeepsItsNameAndBytesUntilTheNewOneIsCompleteAndAFailedWriteLeavesIt)
{
    StartFoundation();
    char t_template[] = "/tmp/stack_save_XXXXXX";
    ASSERT_NE(mkdtemp(t_template), nullptr);
    std::string t_folder = t_template;
    s_target = t_folder + "/keep.stack";

    StartEngine();
    TsStack *t_stack = new TsStack;
    t_stack->setparent(Tsdispatcher);
    t_stack->setname_cstring("Keep");
    TsCard *t_card = new TsCard;
    t_card->setid(t_stack->newid());
    t_stack->appendcard(t_card);
    TsAutoStringRef t_path(NewString(s_target));
    ASSERT_EQ(Tsdispatcher->savestack(t_stack, t_path.Get()), IO_NORMAL);
    s_old_bytes = ReadBytes(s_target);
    ASSERT_FALSE(s_old_bytes.empty());

    s_real_ops = Tsstartupstackops;
    TsStartupStackOps t_ops = *s_real_ops;
    t_ops.save = ObservingSave;
    Tsstartupstackops = &t_ops;

    // A write that fails part-way.
    s_fail_write = true;
    s_target_whole = false;
    TsAutoStringRef t_script(NewString("on changed\nend changed\n"));
    t_stack->setscript(t_script.Get());
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, kTsEmptyString), IO_ERROR);
    EXPECT_EQ(ResultText(), "Error writing stack (disk full?)");
    EXPECT_TRUE(s_target_whole);
    EXPECT_EQ(ReadBytes(s_target), s_old_bytes);
    EXPECT_EQ(FolderEntries(t_folder), std::set<std::string>{"keep.stack"});

    // A write that succeeds: the old file is whole while it runs, and
    // replaced once it is done.
    s_fail_write = false;
    s_target_whole = false;
    EXPECT_EQ(Tsdispatcher->savestack(t_stack, kTsEmptyString), IO_NORMAL);
    EXPECT_TRUE(s_target_whole);
    EXPECT_NE(ReadBytes(s_target), s_old_bytes);
    EXPECT_EQ(ReadBytes(s_target).compare(0, 8, "ZOTH7000"), 0);
    EXPECT_EQ(FolderEntries(t_folder), std::set<std::string>{"keep.stack"});

    Tsstartupstackops = s_real_ops;
    t_stack->destroy();
    StopEngine();
    unlink(s_target.c_str());
    rmdir(t_folder.c_str());
}


// Puts [p_bytes] at [p_path], replacing what is there.
void WriteBytes(const std::string &p_path, const std::string &p_bytes)
{
    std::ofstream t_out(p_path, std::ios::binary | std::ios::trunc);
    t_out << p_bytes;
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
