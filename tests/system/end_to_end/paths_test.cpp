// Paths: tidying, resolution of "~", relative paths and one symbolic link,
// the current folder, special folders over a private home, symbolic links
// as aliases, the bundle redirection and loading code modules.

#include "../support.h"
#include "script/variable.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Returns the resolved path as a std::string. A refusal becomes "<failed>", which no expected path
// equals, so it shows up as an ordinary mismatch.
std::string Resolve(const std::string &p_path)
{
    TsAutoStringRef t_path(MakeString(p_path)), t_resolved;
    if (!TsS_resolvepath(t_path, t_resolved.Out()))
        return "<failed>";
    return ToStd(t_resolved);
}

// Reads the home folder from the password database and not from HOME. A user without an entry
// gives an empty string, which the caller has to check for.
std::string PasswdHome()
{
    struct passwd *t_entry = getpwuid(getuid());
    return t_entry != nullptr ? t_entry->pw_dir : "";
}

// Runs a test inside a fresh temporary folder as the current folder.
class InTempFolder : public ::testing::Test
{
protected:
    // The assertions are fatal, so a failed change of folder keeps the test body from writing its
    // files somewhere else.
    void SetUp() override
    {
        char t_old[PATH_MAX];
        ASSERT_NE(getcwd(t_old, sizeof(t_old)), nullptr);
        m_old_folder = t_old;
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    }
    // Goes back before the fixture is destroyed, so the process is no longer standing in the
    // temporary folder when m_folder's destructor runs.
    void TearDown() override { EXPECT_EQ(chdir(m_old_folder.c_str()), 0); }

    TempFolder m_folder;
    std::string m_old_folder;
};

// A dot or a parent step is folded away when a slash follows it: "//a/./b/../c" becomes
// "/a/b/../c" and then "/a/c". At the end of a path both stay, as in "/a/b/..". A parent step at
// the root is dropped, while one that leads a relative path is kept, having nothing before it to
// cancel.
TEST(FixPath, CollapsesSeparatorsDotsAndParents)
{
    const struct
    {
        const char *path;
        const char *tidy;
    } t_cases[] = {
        {"//a/./b/../c", "/a/c"},
        {"/a//b/./c/../d", "/a/b/d"},
        {"///x", "/x"},
        {"a/b/../c", "a/c"},
        {"b/../c", "c"},
        {"/../x", "/x"},
        {"../x", "../x"},
        {"/a/b/..", "/a/b/.."},
        {"/a/.", "/a/."},
        {"/a/b/../../c", "/c"},
        {"", ""},
    };
    for (const auto &t_case : t_cases)
    {
        TsAutoStringRef t_path(MakeString(t_case.path)), t_tidy;
        ASSERT_TRUE(TsU_fix_path(t_path, t_tidy.Out()));
        EXPECT_EQ(ToStd(t_tidy), t_case.tidy) << t_case.path;
    }
}

// The current folder is put in front and the whole is tidied. An empty path gives the folder
// itself without a trailing slash, and a final ".." stays in the result because tidying leaves it
// there.
TEST_F(InTempFolder, RelativeEmptyAndDottedPathsResolveAgainstTheCurrentFolder)
{
    const std::string &t_here = m_folder.Path();
    EXPECT_EQ(Resolve("x/y"), t_here + "/x/y");
    EXPECT_EQ(Resolve(""), t_here);
    EXPECT_EQ(Resolve("./a"), t_here + "/a");
    EXPECT_EQ(Resolve("a/../b"), t_here + "/b");
    EXPECT_EQ(Resolve("a//b"), t_here + "/a/b");
    EXPECT_EQ(Resolve(".."), t_here + "/..");
    EXPECT_EQ(Resolve("/a//b/./c/../d"), "/a/b/d");
}

TEST_F(InTempFolder, TildeNamesAHomeFolder)
{
    std::string t_home = PasswdHome();
    ASSERT_FALSE(t_home.empty());
    EXPECT_EQ(Resolve("~/x"), t_home + "/x");
    EXPECT_EQ(Resolve("~"), t_home);
    // The entry is known to exist, since PasswdHome just found a home through the same lookup. It
    // lies in static storage that a later lookup may overwrite, so pw_name is copied into the
    // argument before Resolve runs.
    struct passwd *t_entry = getpwuid(getuid());
    EXPECT_EQ(Resolve(std::string("~") + t_entry->pw_name + "/x"), t_home + "/x");
    // An unknown user's path is kept, then made absolute.
    EXPECT_EQ(Resolve("~nosuchuserzq/x"), m_folder.Path() + "/~nosuchuserzq/x");
}

// Only the last component is followed, and only once: "l2" points to "l", which is itself a link,
// and the answer is "l" and not "t".
TEST_F(InTempFolder, AFinalSymbolicLinkIsFollowedOneStep)
{
    const std::string &t_here = m_folder.Path();
    m_folder.WriteFile("t", "target");
    ASSERT_EQ(symlink("t", (t_here + "/l").c_str()), 0);
    ASSERT_EQ(symlink("/etc/hostname", (t_here + "/abs").c_str()), 0);
    ASSERT_EQ(symlink("l", (t_here + "/l2").c_str()), 0);
    ASSERT_EQ(mkdir((t_here + "/sub").c_str(), 0700), 0);
    // A relative target counts from the folder that holds the link, not from the current one.
    // "../t" read in "sub" therefore gives "t" in the temporary folder.
    ASSERT_EQ(symlink("../t", (t_here + "/sub/up").c_str()), 0);

    EXPECT_EQ(Resolve("l"), t_here + "/t");
    EXPECT_EQ(Resolve(t_here + "/l"), t_here + "/t");
    EXPECT_EQ(Resolve("abs"), "/etc/hostname");
    EXPECT_EQ(Resolve("l2"), t_here + "/l");
    EXPECT_EQ(Resolve("sub/up"), t_here + "/t");
    // A link named by a middle component is left to the system.
    EXPECT_EQ(Resolve("l/x"), t_here + "/l/x");
}

// Checks both forms of TsS_getcurdir after a change of folder. "inner" is relative, so it is found
// from the temporary folder set up by the fixture.
TEST_F(InTempFolder, CurrentFolderFollowsSetCurDir)
{
    ASSERT_EQ(mkdir((m_folder.Path() + "/inner").c_str(), 0700), 0);
    TsAutoStringRef t_inner(MakeString("inner")), t_missing(MakeString("missing")), t_folder;
    EXPECT_TRUE(TsS_setcurdir(t_inner));
    TsS_getcurdir(t_folder.Out());
    EXPECT_EQ(ToStd(t_folder), m_folder.Path() + "/inner");
    // This form returns allocated UTF-8 text that the caller has to hand to TsMemoryDeallocate.
    char *t_utf8 = TsS_getcurdir();
    ASSERT_NE(t_utf8, nullptr);
    EXPECT_EQ(std::string(t_utf8), m_folder.Path() + "/inner");
    TsMemoryDeallocate(t_utf8);
    // A folder that does not exist is refused with false.
    EXPECT_FALSE(TsS_setcurdir(t_missing));
}

// Sets environment variables for one test and puts them back afterwards.
class SpecialFolders : public InTempFolder
{
protected:
    // All four variables are cleared first, so a test starts from the built-in defaults whatever
    // the machine has set. HOME then points at the temporary folder, which keeps folders created
    // under it out of the real home.
    void SetUp() override
    {
        InTempFolder::SetUp();
        for (const char *t_name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"})
        {
            const char *t_value = getenv(t_name);
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // may not outlive the change. The name can stay a pointer, as it comes from a string
            // literal.
            m_saved.push_back({t_name, t_value != nullptr, t_value != nullptr ? t_value : ""});
            unsetenv(t_name);
        }
        setenv("HOME", m_folder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto &t_saved : m_saved)
        {
            if (t_saved.was_set)
                setenv(t_saved.name, t_saved.value.c_str(), 1);
            else
                unsetenv(t_saved.name);
        }
        InTempFolder::TearDown();
    }

    // Looks a special folder up by name. "<failed>" means that the call answered false; an empty
    // string means that it answered true and has no such folder. The tests below rely on the
    // difference.
    std::string Folder(const char *p_name)
    {
        TsAutoStringRef t_path;
        TsAutoNameRef t_name;
        EXPECT_TRUE(TsNameCreateWithCString(p_name, t_name.Out()));
        if (!TsS_getspecialfolder(t_name, t_path.Out()))
            return "<failed>";
        return ToStd(t_path);
    }

    struct Saved
    {
        const char *name;
        // Tells TearDown whether to set the variable again or to remove it; an empty value alone
        // would not show which.
        bool was_set;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

// True for an existing folder, also when reached through a symbolic link, since stat follows
// links. A missing path makes stat fail and gives false.
bool IsFolder(const std::string &p_path)
{
    struct stat t_info;
    return stat(p_path.c_str(), &t_info) == 0 && S_ISDIR(t_info.st_mode);
}

// Names are matched whatever their case, and "cusr" is another name for the home. The temporary
// home starts without these folders, so finding them afterwards shows that asking for a folder
// creates it, including both levels of ".local/share".
TEST_F(SpecialFolders, UserFoldersComeFromTheHomeAndAreCreated)
{
    const std::string &t_home = m_folder.Path();
    EXPECT_EQ(Folder("home"), t_home);
    EXPECT_EQ(Folder("HOME"), t_home);
    EXPECT_EQ(Folder("cusr"), t_home);
    EXPECT_EQ(Folder("Preferences"), t_home + "/.config");
    EXPECT_TRUE(IsFolder(t_home + "/.config"));
    EXPECT_EQ(Folder("support"), t_home + "/.local/share");
    EXPECT_TRUE(IsFolder(t_home + "/.local/share"));
    EXPECT_EQ(Folder("documents"), t_home + "/Documents");
    EXPECT_TRUE(IsFolder(t_home + "/Documents"));
    // TMPDIR was removed in SetUp, so this is the default.
    EXPECT_EQ(Folder("temporary"), "/tmp");
    // The desktop is the user's but lies on the disk: not created.
    EXPECT_EQ(Folder("desktop"), t_home + "/Desktop");
    EXPECT_FALSE(IsFolder(t_home + "/Desktop"));
}

// Settings replace the defaults, and the folders for documents and temporary files are created at
// their chosen places.
TEST_F(SpecialFolders, XdgSettingsChooseTheFolders)
{
    const std::string &t_home = m_folder.Path();
    setenv("XDG_CONFIG_HOME", (t_home + "/conf").c_str(), 1);
    // A relative path is ignored, so "support" falls back to ".local/share" under the home.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("TMPDIR", (t_home + "/tmp").c_str(), 1);
    ASSERT_EQ(mkdir((t_home + "/conf").c_str(), 0700), 0);
    // The file is read from the folder named by XDG_CONFIG_HOME. It gives one path through $HOME
    // and the other written out in full, and both forms have to work; the line starting with "#"
    // has to be skipped.
    m_folder.WriteFile("conf/user-dirs.dirs",
                       "# written by xdg-user-dirs-update\n"
                       "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                       "XDG_DOCUMENTS_DIR=\"" + t_home + "/Papers\"\n");
    EXPECT_EQ(Folder("Preferences"), t_home + "/conf");
    EXPECT_EQ(Folder("support"), t_home + "/.local/share");
    EXPECT_EQ(Folder("desktop"), t_home + "/Bureau");
    EXPECT_EQ(Folder("documents"), t_home + "/Papers");
    EXPECT_TRUE(IsFolder(t_home + "/Papers"));
    EXPECT_EQ(Folder("temporary"), t_home + "/tmp");
    EXPECT_TRUE(IsFolder(t_home + "/tmp"));
}

// The engine folder is Tscmd up to its last slash, so "/a/b/engine" would give "/a/b". Names with
// no folder here give an empty path and still count as success, which is why "" is expected and
// not "<failed>".
TEST_F(SpecialFolders, EngineUnknownAndAbsentFolders)
{
    std::string t_engine = ToStd(Tscmd);
    EXPECT_EQ(Folder("engine"), t_engine.substr(0, t_engine.rfind('/')));
    EXPECT_EQ(Folder("Engine"), t_engine.substr(0, t_engine.rfind('/')));
    EXPECT_EQ(Folder("abc"), "");
    EXPECT_EQ(Folder("Apple"), "");
    EXPECT_EQ(Folder("system"), "");
    EXPECT_EQ(Folder("zzzz"), "");
    EXPECT_EQ(Folder("fonts"), "/usr/share/fonts");
}

// An alias can be made from relative names, but the link stores the absolute path of its target,
// so it does not depend on the current folder.
TEST_F(InTempFolder, AliasesAreSymbolicLinks)
{
    const std::string &t_here = m_folder.Path();
    m_folder.WriteFile("target", "x");
    TsAutoStringRef t_target(MakeString("target")), t_alias(MakeString("alias")), t_resolved;
    ASSERT_TRUE(TsS_createalias(t_target, t_alias));
    char t_link[PATH_MAX];
    ssize_t t_length = readlink((t_here + "/alias").c_str(), t_link, sizeof(t_link));
    ASSERT_GT(t_length, 0);
    // readlink does not end its text with a zero, so the string is built from the returned length.
    EXPECT_EQ(std::string(t_link, size_t(t_length)), t_here + "/target");

    ASSERT_TRUE(TsS_resolvealias(t_alias, t_resolved.Out()));
    EXPECT_EQ(ToStd(t_resolved), t_here + "/target");

    // A chain of aliases resolves to its end.
    TsAutoStringRef t_second(MakeString("second"));
    // This link is made directly and points to another link. TsS_resolvealias follows it to the
    // final target, where TsS_resolvepath would stop after one step.
    ASSERT_EQ(symlink("alias", (t_here + "/second").c_str()), 0);
    ASSERT_TRUE(TsS_resolvealias(t_second, t_resolved.Out()));
    EXPECT_EQ(ToStd(t_resolved), t_here + "/target");

    // Refused: an existing alias path, a missing target, a file that is no
    // alias, a missing alias and a broken link.
    TsAutoStringRef t_missing(MakeString("missing")), t_broken(MakeString("broken"));
    EXPECT_FALSE(TsS_createalias(t_target, t_alias));
    EXPECT_FALSE(TsS_createalias(t_missing, t_broken));
    EXPECT_FALSE(TsS_resolvealias(t_target, t_resolved.Out()));
    EXPECT_FALSE(TsS_resolvealias(t_missing, t_resolved.Out()));
    // Uses the name that the refused TsS_createalias was given above. symlink fails on an existing
    // path, so this also shows that the refusal left nothing behind.
    ASSERT_EQ(symlink("missing", (t_here + "/broken").c_str()), 0);
    EXPECT_FALSE(TsS_resolvealias(t_broken, t_resolved.Out()));
}

// The text of the result variable.
std::string ResultText()
{
    // A missing value or one that is not a string reads as empty. The type has to be checked
    // before the cast to TsStringRef below.
    TsValueRef t_value = Tsresult->getvalueref();
    if (t_value == nullptr || TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "";
    return ToStd(static_cast<TsStringRef>(t_value));
}

// The reason for a failure is kept apart from its false return. A path that does not exist gives
// "file not found"; a plain file and a link with a missing target both exist as entries and give
// "can't get alias".
TEST_F(InTempFolder, FailedAliasResolutionsSayWhyInTheResult)
{
    // The engine's result variable is global, so the test puts its own in its place and keeps the
    // old pointer to restore.
    TsVariable *t_saved = Tsresult;
    TsVariable *t_result = nullptr;
    ASSERT_TRUE(TsVariable::create(t_result));
    Tsresult = t_result;

    m_folder.WriteFile("plain", "x");
    ASSERT_EQ(symlink("nowhere", (m_folder.Path() + "/broken").c_str()), 0);
    const struct
    {
        const char *alias;
        const char *text;
    } t_cases[] = {{"missing", "file not found"}, {"plain", "can't get alias"}, {"broken", "can't get alias"}};
    for (const auto &t_case : t_cases)
    {
        TsAutoStringRef t_alias(MakeString(t_case.alias)), t_target;
        EXPECT_FALSE(TsS_resolvealias(t_alias, t_target.Out())) << t_case.alias;
        // The system layer leaves the text; the script layer reports it.
        TsScriptResultSetFromSystem();
        EXPECT_EQ(ResultText(), t_case.text) << t_case.alias;
    }

    // Restored before the delete, so the global does not point at a destroyed variable in between.
    Tsresult = t_saved;
    delete t_result;
}

// Points the engine path into an application bundle for one test.
class BundleRedirection : public InTempFolder
{
protected:
    // Builds a bundle in which data.txt exists under Resources/_MacOS but not beside the
    // executable. The executable itself is not created: the tests need its path, not the file.
    void SetUp() override
    {
        InTempFolder::SetUp();
        m_saved_cmd = Tscmd;
        const std::string &t_here = m_folder.Path();
        // mkdir makes one level at a time, so every parent has to come before its child in this
        // list.
        for (const char *t_folder : {"/X.app", "/X.app/Contents", "/X.app/Contents/MacOS", "/X.app/Contents/Resources",
                                     "/X.app/Contents/Resources/_MacOS"})
            ASSERT_EQ(mkdir((t_here + t_folder).c_str(), 0700), 0);
        m_folder.WriteFile("X.app/Contents/Resources/_MacOS/data.txt", "redirected");
        Tscmd = MakeString(t_here + "/X.app/Contents/MacOS/X");
    }
    // Releases whatever Tscmd holds by then, which may be a string put there by the test. A test
    // that replaces Tscmd has to release the previous string itself and leave one that can be
    // released here.
    void TearDown() override
    {
        TsValueRelease(Tscmd);
        Tscmd = m_saved_cmd;
        InTempFolder::TearDown();
    }

    TsStringRef m_saved_cmd;
};

// Checks the redirection twice, through opening and reading a file and through
// TsSystemRedirectPath. Its flag says whether the file must exist at the new place.
TEST_F(BundleRedirection, MissingFilesBesideTheExecutableAreReadFromResources)
{
    const std::string &t_here = m_folder.Path();
    TsAutoStringRef t_path(MakeString(t_here + "/X.app/Contents/MacOS/data.txt"));
    TsSystemFileHandle *t_handle = Tssystem->OpenFile(t_path, kTsOpenModeRead, false);
    ASSERT_NE(t_handle, nullptr);
    char t_buffer[16];
    uint32_t t_count = 0;
    // The buffer holds 16 bytes and the file 10, so the read meets the end of the file and reports
    // IO_EOF. That is the expected outcome, and t_count tells how many bytes are valid.
    EXPECT_EQ(TsS_readall(t_buffer, sizeof(t_buffer), t_handle, t_count), IO_EOF);
    EXPECT_EQ(std::string(t_buffer, t_count), "redirected");
    TsS_close(t_handle);

    TsAutoStringRef t_redirected;
    EXPECT_TRUE(TsSystemRedirectPath(t_path, true, t_redirected.Out()));
    EXPECT_EQ(ToStd(t_redirected), t_here + "/X.app/Contents/Resources/_MacOS/data.txt");

    // An existing file is not redirected, nor one missing in both places, nor
    // one outside the executable's folder; without the flag nothing need exist.
    m_folder.WriteFile("X.app/Contents/MacOS/real.txt", "real");
    TsAutoStringRef t_real(MakeString(t_here + "/X.app/Contents/MacOS/real.txt"));
    TsAutoStringRef t_none(MakeString(t_here + "/X.app/Contents/MacOS/none.txt"));
    // "MacOSX" begins with the name of the executable's folder. A comparison of the bare prefix
    // would accept it, so the match has to end at a slash.
    TsAutoStringRef t_outside(MakeString(t_here + "/X.app/Contents/MacOSX/data.txt"));
    EXPECT_FALSE(TsSystemRedirectPath(t_real, true, t_redirected.Out()));
    EXPECT_FALSE(TsSystemRedirectPath(t_none, true, t_redirected.Out()));
    EXPECT_FALSE(TsSystemRedirectPath(t_outside, false, t_redirected.Out()));
    EXPECT_TRUE(TsSystemRedirectPath(t_none, false, t_redirected.Out()));
    EXPECT_EQ(ToStd(t_redirected), t_here + "/X.app/Contents/Resources/_MacOS/none.txt");

    // An engine outside a bundle has nothing to redirect to.
    TsValueRelease(Tscmd);
    Tscmd = MakeString(t_here + "/bin/X");
    TsAutoStringRef t_beside(MakeString(t_here + "/bin/data.txt"));
    // The flag is false, so the refusal comes from the missing bundle and not from the missing
    // file.
    EXPECT_FALSE(TsSystemRedirectPath(t_beside, false, t_redirected.Out()));
}

// With "/" as the current folder, Initialize moves to the folder that holds the bundle: from
// "X.app/Contents/MacOS/X" in the temporary folder, that is the temporary folder itself.
TEST_F(BundleRedirection, StartedFromTheRootTheEngineWorksBesideItsBundle)
{
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_TRUE(Tssystem->Initialize());
    char t_folder[PATH_MAX];
    ASSERT_NE(getcwd(t_folder, sizeof(t_folder)), nullptr);
    // getcwd answers with symbolic links resolved, so the comparison needs m_folder.Path() to be a
    // resolved path as well.
    EXPECT_EQ(std::string(t_folder), m_folder.Path());

    // Anywhere else the folder is left alone.
    ASSERT_EQ(chdir((m_folder.Path() + "/X.app").c_str()), 0);
    ASSERT_TRUE(Tssystem->Initialize());
    ASSERT_NE(getcwd(t_folder, sizeof(t_folder)), nullptr);
    EXPECT_EQ(std::string(t_folder), m_folder.Path() + "/X.app");
}

TEST(CodeModules, LoadOnlyFromAbsoluteResolvedPaths)
{
    Dl_info t_info;
    // Asks the loader which library file holds dlopen. That gives a library known to load on this
    // machine, without a fixed path in the test. dladdr returns 0 when it fails.
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&dlopen), &t_info), 0);
    ASSERT_NE(t_info.dli_fname, nullptr);
    char t_real[PATH_MAX];
    // The loader may know the library by a path with symbolic links, and TsS_loadmodule is to be
    // given a resolved one.
    ASSERT_NE(realpath(t_info.dli_fname, t_real), nullptr);
    std::string t_library = t_real;

    TsAutoStringRef t_path(MakeString(t_library));
    TsSysModuleHandle t_module = TsS_loadmodule(t_path);
    ASSERT_NE(t_module, nullptr);
    TsAutoStringRef t_symbol(MakeString("getpid")), t_missing(MakeString("no_such_symbol_zq"));
    // A found symbol gives an address and an unknown one gives null, so null is the caller's sign
    // of a missing symbol.
    EXPECT_NE(TsS_resolvemodulesymbol(t_module, t_symbol), nullptr);
    EXPECT_EQ(TsS_resolvemodulesymbol(t_module, t_missing), nullptr);
    Tssystem->UnloadModule(t_module);

    std::string t_name = t_library.substr(t_library.rfind('/') + 1);
    std::string t_folder = t_library.substr(0, t_library.rfind('/'));
    // Most of these spell a way to the very library that loaded above, so it is the form of the
    // path that gets refused. For a folder "/usr/lib/x" the fourth entry reads "/usr/lib/x/../x/"
    // and the name. A bare name matters most, as dlopen would look it up along its search path.
    for (const std::string &t_refused : {t_name, "./" + t_name, t_folder + "/./" + t_name, t_folder + "/../" +
                                         t_folder.substr(t_folder.rfind('/') + 1) + "/" + t_name, t_folder + "//" + t_name,
                                         "~/" + t_name, std::string()})
    {
        TsAutoStringRef t_refused_path(MakeString(t_refused));
        EXPECT_EQ(TsS_loadmodule(t_refused_path), nullptr) << t_refused;
    }
}

} // namespace
