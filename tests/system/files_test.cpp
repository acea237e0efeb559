// Whole text and binary files with byte-order marks and line endings, the
// file and folder changes, safe-save backups, temporary names and folder
// listings, with Python reading and writing the other side of each file.

#include "support.h"

#include "system/fault_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

std::string TakeResult()
{
    const char *t_text = TsS_takeresulttext();
    return t_text == nullptr ? "<none>" : t_text;
}

// Runs [p_program] with python3 and gives its standard output.
std::string Python(const std::string &p_program)
{
    std::string t_command = "python3 -c '" + p_program + "'";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    EXPECT_NE(t_pipe, nullptr);
    std::string t_output;
    char t_buffer[256];
    size_t t_count;
    while (t_pipe != nullptr && (t_count = fread(t_buffer, 1, sizeof(t_buffer), t_pipe)) > 0)
        t_output.append(t_buffer, t_count);
    if (t_pipe != nullptr)
    {
        EXPECT_EQ(pclose(t_pipe), 0) << p_program;
    }
    return t_output;
}

class Files : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char t_old[PATH_MAX];
        ASSERT_NE(getcwd(t_old, sizeof(t_old)), nullptr);
        m_old_folder = t_old;
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
        Tssecuremode = 0;
    }
    void TearDown() override
    {
        Tssecuremode = 0;
        EXPECT_EQ(chdir(m_old_folder.c_str()), 0);
    }
    std::string Path(const std::string &p_name) const { return m_folder.Path() + "/" + p_name; }

    TempFolder m_folder;
    std::string m_old_folder;
};

std::string LoadText(const std::string &p_path, bool &r_loaded)
{
    TsAutoStringRef t_path(MakeString(p_path)), t_text;
    r_loaded = TsS_loadtextfile(t_path, t_text.Out());
    return r_loaded ? ToStd(t_text) : "";
}

TEST_F(Files, TextFilesSkipMarksAndTidyLineEndings)
{
    const struct
    {
        std::string bytes;
        std::string text; // UTF-8
    } t_cases[] = {
        {std::string("\xEF\xBB\xBF" "A\r\nB", 7), "A\nB"},
        {std::string("\xFF\xFE" "A\0", 4), "A"},
        {"", ""},
        {"\xEF\xBB\xBF", ""},
        {"x", "x"},
        {std::string("\xFE\xFF\0A\0\r\0B", 8), "A\nB"},
        {std::string("\xFF\xFE\0\0" "A\0\0\0", 8), "A"},
        {std::string("\0\0\xFE\xFF\0\0\0A", 8), "A"},
        {"a\rb\n\rc", "a\nb\nc"},
        {"\x8E", "\xC3\xA9"}, // no mark: native (MacRoman) text
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_path = m_folder.WriteFile("t.txt", t_case.bytes);
        bool t_loaded = false;
        EXPECT_EQ(LoadText(t_path, t_loaded), t_case.text);
        EXPECT_TRUE(t_loaded);
        EXPECT_EQ(TakeResult(), "");
    }
}

TEST_F(Files, SavedTextIsNativeWithLineFeeds)
{
    TsAutoStringRef t_path(MakeString(Path("out.txt"))), t_text(MakeString("A\nB\xC3\xA9"));
    ASSERT_TRUE(TsS_savetextfile(t_path, t_text));
    EXPECT_EQ(ReadWholeFile(Path("out.txt")), "A\nB\x8E");
    // Python reads the same text back in the same encoding and line endings.
    EXPECT_EQ(Python("import sys; sys.stdout.write(repr(open(\"" + Path("out.txt") + "\", encoding=\"mac_roman\", newline=\"\").read()))"),
              "'A\\nB\xC3\xA9'");
}

TEST_F(Files, PythonWrittenFilesLoad)
{
    const struct
    {
        const char *encoding; // as Python names it; "utf-8-sig" writes a mark
        const char *newline;
    } t_cases[] = {
        {"utf-8-sig", "\\r\\n"}, {"utf-16", "\\n"}, {"utf-32", "\\r"}, {"mac_roman", "\\n"},
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_path = Path(std::string("py-") + t_case.encoding + ".txt");
        Python(std::string("open(\"") + t_path + "\", \"w\", encoding=\"" + t_case.encoding + "\", newline=\"" +
               t_case.newline + "\").write(\"caf\\u00e9\\nline 2\\n\")");
        bool t_loaded = false;
        EXPECT_EQ(LoadText(t_path, t_loaded), "caf\xC3\xA9\nline 2\n") << t_case.encoding;
        EXPECT_TRUE(t_loaded);
    }
}

TEST_F(Files, BinaryFilesRoundTrip)
{
    std::string t_bytes("\0\r\n\xFF" "abc", 7);
    TsAutoStringRef t_path(MakeString(Path("b.bin")));
    TsAutoValueRef<__TsData> t_data, t_back;
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_bytes.data()), uindex_t(t_bytes.size()), t_data.Out()));
    ASSERT_TRUE(TsS_savebinaryfile(t_path, t_data));
    EXPECT_EQ(Python("import sys; sys.stdout.write(open(\"" + Path("b.bin") + "\", \"rb\").read().hex())"), "000d0aff616263");
    ASSERT_TRUE(TsS_loadbinaryfile(t_path, t_back.Out()));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_back)), TsDataGetLength(t_back)), t_bytes);
}

std::string FileBytes(const std::string &p_path)
{
    std::ifstream t_in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

std::set<std::string> FolderNames(const std::string &p_folder)
{
    std::set<std::string> t_names;
    if (DIR *t_dir = opendir(p_folder.c_str()))
    {
        while (dirent *t_entry = readdir(t_dir))
            if (t_entry->d_name[0] != '.')
                t_names.insert(t_entry->d_name);
        closedir(t_dir);
    }
    return t_names;
}

// A whole-file write (put into a file or binfile URL) that fails at any step
// of its output, as a full disk fails it, leaves the old content; killed at
// any step, the file holds the whole old content or the whole new one.
TEST_F(Files, AWholeFileWriteFailedOrKilledAtAnyStepKeepsTheOldContent)
{
    const std::string t_old = "old content\n";
    std::string t_new(100000, 'n');
    TsAutoStringRef t_path(MakeString(Path("kept.txt")));
    TsAutoValueRef<__TsData> t_data;
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_new.data()), uindex_t(t_new.size()), t_data.Out()));
    auto restore = [&]() {
        unlink(Path("kept.txt").c_str());
        std::ofstream(Path("kept.txt"), std::ios::binary) << t_old;
        chmod(Path("kept.txt").c_str(), 0640);
    };

    bool t_completed = false;
    for (uint64_t t_step = 1; t_step < 50 && !t_completed; t_step++)
    {
        SCOPED_TRACE("failed at step " + std::to_string(t_step));
        restore();
        ASSERT_TRUE(TsSystemSetFaultPoint(t_step, kTsSystemFaultActionFail));
        bool t_saved = TsS_savebinaryfile(t_path, t_data);
        bool t_reached = TsSystemGetFaultStepCount() >= t_step;
        ASSERT_TRUE(TsSystemSetFaultPoint(0, kTsSystemFaultActionFail));
        if (t_reached)
        {
            EXPECT_FALSE(t_saved);
            EXPECT_EQ(TakeResult(), "error writing file");
            EXPECT_EQ(FileBytes(Path("kept.txt")), t_old);
        }
        else
        {
            EXPECT_TRUE(t_saved);
            EXPECT_EQ(FileBytes(Path("kept.txt")), t_new);
            t_completed = true;
        }
        // Nothing is left beside the file, hidden or not.
        size_t t_entries = 0;
        if (DIR *t_dir = opendir(m_folder.Path().c_str()))
        {
            while (dirent *t_entry = readdir(t_dir))
                t_entries += std::string(t_entry->d_name) != "." && std::string(t_entry->d_name) != "..";
            closedir(t_dir);
        }
        EXPECT_EQ(t_entries, 1u);
        struct stat t_info;
        ASSERT_EQ(stat(Path("kept.txt").c_str(), &t_info), 0);
        EXPECT_EQ(t_info.st_mode & 07777, 0640u);
    }
    EXPECT_TRUE(t_completed);

    t_completed = false;
    for (uint64_t t_step = 1; t_step < 50 && !t_completed; t_step++)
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
            _exit(TsS_savebinaryfile(t_path, t_data) ? 0 : 1);
        }
        int t_status = 0;
        pid_t t_waited = waitpid(t_child, &t_status, 0);
        sigaction(SIGCHLD, &t_saved, nullptr);
        ASSERT_EQ(t_waited, t_child);
        ASSERT_TRUE(WIFEXITED(t_status));
        std::string t_now = FileBytes(Path("kept.txt"));
        if (WEXITSTATUS(t_status) == kTsSystemFaultExitStatus)
            EXPECT_TRUE(t_now == t_old || t_now == t_new) << t_now.size();
        else
        {
            EXPECT_EQ(WEXITSTATUS(t_status), 0);
            EXPECT_EQ(t_now, t_new);
            t_completed = true;
        }
        EXPECT_EQ(FolderNames(m_folder.Path()), std::set<std::string>{"kept.txt"});
    }
    EXPECT_TRUE(t_completed);
}

// A symbolic link at the path is written through: the file it names gets
// the new content and the link stays a link.
TEST_F(Files, AWholeFileWriteThroughALinkReplacesTheFileItNames)
{
    mkdir(Path("real").c_str(), 0755);
    std::ofstream(Path("real/target.txt"), std::ios::binary) << "before";
    ASSERT_EQ(symlink("real/target.txt", Path("link.txt").c_str()), 0);
    TsAutoStringRef t_path(MakeString(Path("link.txt")));
    TsAutoStringRef t_text(MakeString("after"));
    ASSERT_TRUE(TsS_savetextfile(t_path, t_text));
    struct stat t_info;
    ASSERT_EQ(lstat(Path("link.txt").c_str(), &t_info), 0);
    EXPECT_TRUE(S_ISLNK(t_info.st_mode));
    EXPECT_EQ(FileBytes(Path("real/target.txt")), "after");
    EXPECT_EQ(FolderNames(Path("real")), std::set<std::string>{"target.txt"});
    // A write that fails leaves the file the link names as it was.
    ASSERT_TRUE(TsSystemSetFaultPoint(1, kTsSystemFaultActionFail));
    TsAutoStringRef t_lost(MakeString("lost"));
    EXPECT_FALSE(TsS_savetextfile(t_path, t_lost));
    ASSERT_TRUE(TsSystemSetFaultPoint(0, kTsSystemFaultActionFail));
    EXPECT_EQ(FileBytes(Path("real/target.txt")), "after");
}

TEST_F(Files, AWholeFileWriteLeavesAFileItMayNotWrite)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits do not bar root";
    std::string t_path = m_folder.WriteFile("readonly.txt", "kept");
    chmod(t_path.c_str(), 0444);
    TsAutoStringRef t_path_string(MakeString(t_path)), t_text(MakeString("replaced"));
    EXPECT_FALSE(TsS_savetextfile(t_path_string, t_text));
    EXPECT_EQ(TakeResult(), "can't open file");
    EXPECT_EQ(FileBytes(t_path), "kept");
}

TEST_F(Files, BadPathsGiveTheirTexts)
{
    mkdir(Path("folder").c_str(), 0755);
    bool t_loaded = true;
    LoadText(Path("missing.txt"), t_loaded);
    EXPECT_FALSE(t_loaded);
    EXPECT_EQ(TakeResult(), "can't open file");
    LoadText(Path("folder"), t_loaded);
    EXPECT_FALSE(t_loaded);
    EXPECT_EQ(TakeResult(), "can't open file");
    TsAutoStringRef t_into_folder(MakeString(Path("folder")));
    EXPECT_FALSE(TsS_savetextfile(t_into_folder, kTsEmptyString));
    EXPECT_EQ(TakeResult(), "can't open file");
    TsAutoStringRef t_no_parent(MakeString(Path("none/x.txt")));
    EXPECT_FALSE(TsS_savetextfile(t_no_parent, kTsEmptyString));
    EXPECT_EQ(TakeResult(), "can't open file");
}

TEST_F(Files, UnreadableFileCannotBeOpened)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: permission bits do not bar root";
    std::string t_path = m_folder.WriteFile("locked.txt", "secret");
    chmod(t_path.c_str(), 0);
    bool t_loaded = true;
    LoadText(t_path, t_loaded);
    EXPECT_FALSE(t_loaded);
    EXPECT_EQ(TakeResult(), "can't open file");
}

TEST_F(Files, SecureModeBarsWholeFiles)
{
    std::string t_path = m_folder.WriteFile("s.txt", "x");
    Tssecuremode = kTsSecureModeDisk;
    TsAutoStringRef t_path_string(MakeString(t_path));
    TsAutoValueRef<__TsData> t_data;
    TsAutoStringRef t_text;
    EXPECT_FALSE(TsS_loadbinaryfile(t_path_string, t_data.Out()));
    EXPECT_EQ(TakeResult(), "can't open file");
    EXPECT_FALSE(TsS_loadtextfile(t_path_string, t_text.Out()));
    EXPECT_EQ(TakeResult(), "can't open file");
    EXPECT_FALSE(TsS_savetextfile(t_path_string, kTsEmptyString));
    EXPECT_EQ(TakeResult(), "can't open file");
    EXPECT_EQ(ReadWholeFile(t_path), "x");
}

TEST_F(Files, FileDeletedWhileOpenStillReads)
{
    std::string t_path = m_folder.WriteFile("gone.txt", "0123456789");
    TsAutoStringRef t_path_string(MakeString(t_path));
    TsSystemFileHandle *t_handle = TsS_open(t_path_string, kTsOpenModeRead, false, false, 0);
    ASSERT_NE(t_handle, nullptr);
    ASSERT_TRUE(TsS_unlink(t_path_string));
    char t_bytes[10];
    uint32_t t_read = 0;
    EXPECT_TRUE(t_handle->Read(t_bytes, 10, t_read));
    EXPECT_EQ(std::string(t_bytes, t_read), "0123456789");
    t_handle->Close();
    EXPECT_FALSE(TsS_exists(t_path_string, true));
}

TEST_F(Files, OpenModesAndOffsets)
{
    std::string t_path = m_folder.WriteFile("ten.txt", "0123456789");
    TsAutoStringRef t_path_string(MakeString(t_path));
    TsSystemFileHandle *t_append = TsS_open(t_path_string, kTsOpenModeAppend, false, false, 0);
    ASSERT_NE(t_append, nullptr);
    EXPECT_EQ(t_append->Tell(), 10);
    t_append->Close();
    TsSystemFileHandle *t_read = TsS_open(t_path_string, kTsOpenModeRead, true, false, 4);
    ASSERT_NE(t_read, nullptr);
    EXPECT_EQ(t_read->Tell(), 4);
    EXPECT_EQ(TsS_resolve_BOM(t_read), kTsFileEncodingTypeNative);
    EXPECT_EQ(t_read->Tell(), 4);
    t_read->Close();
}

TEST_F(Files, FoldersAndFilesChange)
{
    TsAutoStringRef t_folder(MakeString("sub")), t_moved(MakeString("moved")), t_file(MakeString("moved/f"));
    EXPECT_TRUE(TsS_mkdir(t_folder));
    EXPECT_FALSE(TsS_mkdir(t_folder));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(TsS_exists(t_folder, false));
    EXPECT_FALSE(TsS_exists(t_folder, true));
    EXPECT_FALSE(TsS_exists(kTsEmptyString, true));
    EXPECT_TRUE(TsS_rename(t_folder, t_moved));
    m_folder.WriteFile("moved/f", "1");
    EXPECT_FALSE(TsS_rmdir(t_moved));
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_TRUE(TsS_unlink(t_file));
    EXPECT_FALSE(TsS_unlink(t_file));
    EXPECT_TRUE(TsS_rmdir(t_moved));
    EXPECT_FALSE(TsS_exists(t_moved, false));
}

TEST_F(Files, BackupKeepsTheOldContentsAndUnbackupRestores)
{
    std::string t_path = m_folder.WriteFile("stack", "old contents");
    m_folder.WriteFile("stack~", "stale");
    chmod(t_path.c_str(), 0640);
    TsAutoStringRef t_file(MakeString(t_path)), t_backup(MakeString(t_path + "~"));
    ASSERT_TRUE(TsS_backup(t_file, t_backup));
    EXPECT_EQ(ReadWholeFile(t_path + "~"), "old contents");
    EXPECT_EQ(ReadWholeFile(t_path), "");
    struct stat t_info;
    ASSERT_EQ(stat(t_path.c_str(), &t_info), 0);
    EXPECT_EQ(t_info.st_mode & 0777, 0640u);
    m_folder.WriteFile("stack", "half-written");
    ASSERT_TRUE(TsS_unbackup(t_backup, t_file));
    EXPECT_EQ(ReadWholeFile(t_path), "old contents");
    EXPECT_FALSE(TsS_exists(t_backup, true));
    // A missing file has nothing to back up.
    TsAutoStringRef t_none(MakeString(Path("none")));
    EXPECT_FALSE(TsS_backup(t_none, t_backup));
}

TEST_F(Files, TemporaryNamesLieInAPrivateFolder)
{
    TsAutoStringRef t_first, t_second;
    ASSERT_TRUE(TsS_tmpnam(t_first.Out()));
    ASSERT_TRUE(TsS_tmpnam(t_second.Out()));
    std::string t_a = ToStd(t_first), t_b = ToStd(t_second);
    EXPECT_NE(t_a, t_b);
    std::string t_folder = t_a.substr(0, t_a.rfind('/'));
    EXPECT_EQ(t_folder, t_b.substr(0, t_b.rfind('/')));
    struct stat t_info;
    ASSERT_EQ(stat(t_folder.c_str(), &t_info), 0);
    EXPECT_EQ(t_info.st_mode & 0777, 0700u);
    EXPECT_NE(stat(t_a.c_str(), &t_info), 0); // nothing is left at the name
    TsAutoStringRef t_kept;
    int t_fd = TsS_tmpfile(t_kept.Out());
    ASSERT_GE(t_fd, 0);
    EXPECT_EQ(ToStd(t_kept).substr(0, t_folder.size()), t_folder);
    EXPECT_EQ(fcntl(t_fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    close(t_fd);
    unlink(ToStd(t_kept).c_str());
}

// A script may delete the folder the temporary names lie in, or a folder
// that others can enter may stand at its name: the next name lies in a new
// private folder, never in that one, and a file can still be made there.
TEST_F(Files, TemporaryNamesOutliveTheirFolder)
{
    struct Case
    {
        const char *what;
        bool remove; // else the folder is opened to others
    };
    const Case kCases[] = {{"deleted", true}, {"opened to others", false}};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        TsAutoStringRef t_before;
        ASSERT_TRUE(TsS_tmpnam(t_before.Out()));
        std::string t_old = ToStd(t_before);
        t_old = t_old.substr(0, t_old.rfind('/'));
        if (t_case.remove)
            ASSERT_EQ(rmdir(t_old.c_str()), 0);
        else
            ASSERT_EQ(chmod(t_old.c_str(), 0755), 0);
        TsAutoStringRef t_after;
        ASSERT_TRUE(TsS_tmpnam(t_after.Out()));
        std::string t_name = ToStd(t_after);
        ASSERT_EQ(t_name[0], '/');
        std::string t_folder = t_name.substr(0, t_name.rfind('/'));
        EXPECT_NE(t_folder, t_old);
        struct stat t_info;
        ASSERT_EQ(stat(t_folder.c_str(), &t_info), 0);
        EXPECT_EQ(t_info.st_mode & 0777, 0700u);
        TsAutoStringRef t_kept;
        int t_fd = TsS_tmpfile(t_kept.Out());
        ASSERT_GE(t_fd, 0);
        EXPECT_EQ(ToStd(t_kept).substr(0, t_folder.size() + 1), t_folder + "/");
        close(t_fd);
        unlink(ToStd(t_kept).c_str());
        if (!t_case.remove)
            rmdir(t_old.c_str());
    }
}

std::string Entries(bool p_files, bool p_detailed)
{
    TsListRef t_list = nullptr;
    if (!TsS_getentries(p_files, p_detailed, t_list))
        return "<failed>";
    TsAutoStringRef t_text;
    EXPECT_TRUE(TsListCopyAsStringAndRelease(t_list, t_text.Out()));
    return ToStd(t_text);
}

TEST_F(Files, ListingsOfTheCurrentFolder)
{
    EXPECT_EQ(Entries(false, false), "");
    EXPECT_EQ(Entries(true, false), "");
    mkdir("a", 0755);
    std::string t_path = m_folder.WriteFile("five", "12345");
    chmod(t_path.c_str(), 0644);
    std::string t_folders = Entries(false, false);
    EXPECT_EQ(t_folders, "..\na");
    EXPECT_EQ(Entries(true, false), "five");
    std::string t_detail = Entries(true, true);
    std::vector<std::string> t_fields;
    size_t t_start = 0;
    for (size_t t_comma; (t_comma = t_detail.find(',', t_start)) != std::string::npos; t_start = t_comma + 1)
        t_fields.push_back(t_detail.substr(t_start, t_comma - t_start));
    t_fields.push_back(t_detail.substr(t_start));
    ASSERT_EQ(t_fields.size(), 11u) << t_detail;
    EXPECT_EQ(t_fields[0], "five");
    EXPECT_EQ(t_fields[1], "5");
    EXPECT_EQ(t_fields[2], "0");
    struct stat t_info;
    ASSERT_EQ(stat(t_path.c_str(), &t_info), 0);
    EXPECT_EQ(t_fields[4], std::to_string(t_info.st_mtime));
    EXPECT_EQ(t_fields[6], "0");
    EXPECT_EQ(t_fields[7], std::to_string(t_info.st_uid));
    EXPECT_EQ(t_fields[9], "644");
    EXPECT_EQ(t_fields[10], "????????");
}

TEST_F(Files, UmaskReadsWithoutChanging)
{
    uint16_t t_old = TsS_setumask(022);
    EXPECT_EQ(TsS_getumask(), 022);
    EXPECT_EQ(TsS_getumask(), 022);
    TsS_setumask(t_old);
}

} // namespace
