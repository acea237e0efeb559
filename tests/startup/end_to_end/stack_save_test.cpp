// Saving a stack file over an old one: the new file is written beside the
// old, which keeps its name and its bytes until the new one is complete;
// a save that fails while writing leaves the old file as it was and no
// other file behind.

#include "../support.h"

#include "objects/card.h"
#include "objects/stack.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/lifecycle.h"
#include "startup/stack_ops.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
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

} // namespace
