// Paths: resolution ("~", relative paths, one final symbolic link), the
// current folder, special folders (XDG folders of the user and the usual
// system folders), symbolic links as aliases, the redirection of files kept
// in an application bundle's resources, and code modules through dlopen.

#include "system/system-private.h"
#include "script/paths.h"
#include "startup/startup.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// [SECTION] Result texts

void TsSystemResultSetCString(const char *p_text)
{
    // The result variable arrives with the script layer's variables; until
    // then soft failures are reported by the boolean results alone.
}

void TsSystemResultClear()
{
}

// [SECTION] Native form

bool TsLinuxDesktop::PathToNative(TsStringRef p_path, TsStringRef &r_native)
{
    return TsStringCopy(p_path, r_native);
}

bool TsLinuxDesktop::PathFromNative(TsStringRef p_native, TsStringRef &r_path)
{
    return TsStringCopy(p_native, r_path);
}

bool TsLinuxDesktop::LongFilePath(TsStringRef p_path, TsStringRef &r_long_path)
{
    return TsStringCopy(p_path, r_long_path);
}

bool TsLinuxDesktop::ShortFilePath(TsStringRef p_path, TsStringRef &r_short_path)
{
    return TsStringCopy(p_path, r_short_path);
}

// [SECTION] Current folder

static bool TsSystemGetWorkingFolder(std::string &r_folder)
{
    char t_folder[PATH_MAX];
    if (getcwd(t_folder, sizeof(t_folder)) == nullptr)
        return false;
    r_folder = t_folder;
    return true;
}

bool TsLinuxDesktop::GetCurrentFolder(TsStringRef &r_native_path)
{
    std::string t_folder;
    return TsSystemGetWorkingFolder(t_folder) && TsSystemStringCreateWithUTF8(t_folder.data(), t_folder.size(), r_native_path);
}

bool TsLinuxDesktop::SetCurrentFolder(TsStringRef p_native_path)
{
    TsSystemAutoUTF8 t_path;
    return t_path.Set(p_native_path) && chdir(t_path.Get()) == 0;
}

// [SECTION] Resolution

// The home folder of the user [p_name], or of the process's user when it is
// empty; false when there is no such user.
static bool TsSystemGetUserHome(const std::string &p_name, std::string &r_home)
{
    long t_size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> t_buffer(t_size > 0 ? size_t(t_size) : 16384);
    struct passwd t_entry;
    struct passwd *t_found = nullptr;
    for (;;)
    {
        int t_error = p_name.empty()
            ? getpwuid_r(getuid(), &t_entry, t_buffer.data(), t_buffer.size(), &t_found)
            : getpwnam_r(p_name.c_str(), &t_entry, t_buffer.data(), t_buffer.size(), &t_found);
        // A buffer too small is retried larger, up to a bound.
        if (t_error == ERANGE && t_buffer.size() < (1u << 20))
        {
            t_buffer.resize(t_buffer.size() * 2);
            continue;
        }
        break;
    }
    if (t_found == nullptr || t_entry.pw_dir == nullptr)
        return false;
    r_home = t_entry.pw_dir;
    return true;
}

// Follows [p_path] one step when it names a symbolic link.
static void TsSystemFollowOneLink(std::string &x_path)
{
    struct stat t_info;
    if (lstat(x_path.c_str(), &t_info) != 0 || !S_ISLNK(t_info.st_mode))
        return;
    if (t_info.st_size <= 0 || t_info.st_size >= PATH_MAX)
        return;
    std::vector<char> t_target(size_t(t_info.st_size) + 1);
    ssize_t t_length = readlink(x_path.c_str(), t_target.data(), t_target.size());
    // The link must not have changed between the two calls.
    if (t_length != t_info.st_size)
        return;
    std::string t_link(t_target.data(), size_t(t_length));
    if (t_link[0] == '/')
        x_path = t_link;
    else
        x_path = x_path.substr(0, x_path.rfind('/') + 1) + t_link;
}

// "~" and relative paths made absolute; [p_follow_link] follows a final
// symbolic link one step. An alias is itself a link, so alias paths are
// resolved without that step.
static bool TsSystemResolvePath(TsStringRef p_path, bool p_follow_link, TsStringRef &r_resolved_path)
{
    if (TsStringIsEmpty(p_path))
        return Tssystem->GetCurrentFolder(r_resolved_path);

    TsSystemAutoUTF8 t_utf8;
    if (!t_utf8.Set(p_path))
        return false;
    std::string t_path = t_utf8.Get();

    if (t_path[0] == '~')
    {
        size_t t_slash = t_path.find('/');
        std::string t_user = t_path.substr(1, t_slash == std::string::npos ? std::string::npos : t_slash - 1);
        std::string t_home;
        if (TsSystemGetUserHome(t_user, t_home))
            t_path = t_home + (t_slash == std::string::npos ? std::string() : t_path.substr(t_slash));
    }

    if (t_path[0] != '/')
    {
        std::string t_folder;
        if (!TsSystemGetWorkingFolder(t_folder))
            return false;
        t_path = t_folder + "/" + t_path;
    }

    if (p_follow_link)
        TsSystemFollowOneLink(t_path);
    return TsSystemStringCreateWithUTF8(t_path.data(), t_path.size(), r_resolved_path);
}

bool TsLinuxDesktop::ResolvePath(TsStringRef p_path, TsStringRef &r_resolved_path)
{
    return TsSystemResolvePath(p_path, true, r_resolved_path);
}

// [SECTION] Special folders

// Reads a whole small text file; false when it cannot be read or is larger
// than [p_limit].
static bool TsSystemReadSmallFile(const std::string &p_path, size_t p_limit, std::string &r_text)
{
    int t_fd = open(p_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return false;
    r_text.clear();
    char t_chunk[4096];
    bool t_success = true;
    for (;;)
    {
        ssize_t t_read = read(t_fd, t_chunk, sizeof(t_chunk));
        if (t_read < 0 && errno == EINTR)
            continue;
        if (t_read < 0)
            t_success = false;
        if (t_read <= 0)
            break;
        if (r_text.size() + size_t(t_read) > p_limit)
        {
            t_success = false;
            break;
        }
        r_text.append(t_chunk, size_t(t_read));
    }
    close(t_fd);
    return t_success;
}

static std::string TsSystemGetHomeFolder()
{
    const char *t_home = getenv("HOME");
    if (t_home != nullptr && t_home[0] == '/')
        return t_home;
    std::string t_passwd_home;
    if (TsSystemGetUserHome(std::string(), t_passwd_home))
        return t_passwd_home;
    return std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the
// home folder followed by [p_fallback].
static std::string TsSystemGetBaseFolder(const char *p_variable, const char *p_fallback)
{
    const char *t_value = getenv(p_variable);
    if (t_value != nullptr && t_value[0] == '/')
        return t_value;
    std::string t_home = TsSystemGetHomeFolder();
    if (t_home.empty())
        return std::string();
    return t_home + p_fallback;
}

// A user folder of user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"), else
// the home folder followed by [p_fallback].
static std::string TsSystemGetUserFolder(const char *p_key, const char *p_fallback)
{
    std::string t_home = TsSystemGetHomeFolder();
    if (t_home.empty())
        return std::string();

    std::string t_config = TsSystemGetBaseFolder("XDG_CONFIG_HOME", "/.config");
    std::string t_text;
    if (!t_config.empty() && TsSystemReadSmallFile(t_config + "/user-dirs.dirs", 65536, t_text))
    {
        std::string t_prefix = std::string(p_key) + "=\"";
        size_t t_line = 0;
        while (t_line < t_text.size())
        {
            size_t t_end = t_text.find('\n', t_line);
            if (t_end == std::string::npos)
                t_end = t_text.size();
            std::string t_entry = t_text.substr(t_line, t_end - t_line);
            t_line = t_end + 1;
            if (t_entry.compare(0, t_prefix.size(), t_prefix) != 0)
                continue;
            size_t t_close = t_entry.find('"', t_prefix.size());
            if (t_close == std::string::npos)
                continue;
            std::string t_value = t_entry.substr(t_prefix.size(), t_close - t_prefix.size());
            // Only the two forms the file may hold: "$HOME/..." or absolute.
            if (t_value.compare(0, 5, "$HOME") == 0 && (t_value.size() == 5 || t_value[5] == '/'))
                return t_home + t_value.substr(5);
            if (!t_value.empty() && t_value[0] == '/')
                return t_value;
        }
    }
    return t_home + p_fallback;
}

// Creates [p_folder] and any missing folders above it, private to the user.
static bool TsSystemEnsureFolder(const std::string &p_folder)
{
    struct stat t_info;
    if (stat(p_folder.c_str(), &t_info) == 0)
        return S_ISDIR(t_info.st_mode);
    size_t t_slash = p_folder.rfind('/');
    if (t_slash != std::string::npos && t_slash > 0 && !TsSystemEnsureFolder(p_folder.substr(0, t_slash)))
        return false;
    return mkdir(p_folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The special folder names in lookup order, with the folder type asked of
// the system and whether the folder is the user's own (created if missing).
struct TsSystemSpecialFolder
{
    const char *name;
    const char *type;
    bool is_user;
};
static const TsSystemSpecialFolder s_special_folders[] = {
    {"Apple", "amnu", false},
    {"desktop", "desk", false},
    {"Control", "ctrl", false},
    {"Extension", "extn", false},
    {"fonts", "font", false},
    {"Preferences", "pref", true},
    {"temporary", "temp", true},
    {"system", "macs", false},
    {"home", "cusr", true},
    {"documents", "docs", true},
    {"support", "asup", true},
};

// The Linux folder of a folder type; empty when Linux has none.
static std::string TsSystemGetFolderOfType(const char *p_type)
{
    if (strcmp(p_type, "desk") == 0)
        return TsSystemGetUserFolder("XDG_DESKTOP_DIR", "/Desktop");
    if (strcmp(p_type, "docs") == 0)
        return TsSystemGetUserFolder("XDG_DOCUMENTS_DIR", "/Documents");
    if (strcmp(p_type, "pref") == 0)
        return TsSystemGetBaseFolder("XDG_CONFIG_HOME", "/.config");
    if (strcmp(p_type, "asup") == 0)
        return TsSystemGetBaseFolder("XDG_DATA_HOME", "/.local/share");
    if (strcmp(p_type, "cusr") == 0)
        return TsSystemGetHomeFolder();
    if (strcmp(p_type, "font") == 0)
        return "/usr/share/fonts";
    if (strcmp(p_type, "temp") == 0)
    {
        const char *t_tmpdir = getenv("TMPDIR");
        if (t_tmpdir != nullptr && t_tmpdir[0] == '/')
            return t_tmpdir;
        return "/tmp";
    }
    return std::string();
}

bool TsSystemCopyEngineFolder(TsStringRef &r_folder)
{
    if (Tscmd == nullptr)
        return TsStringCopy(kTsEmptyString, r_folder);
    uindex_t t_length = TsStringGetLength(Tscmd);
    uindex_t t_slash = t_length;
    for (uindex_t i = t_length; i > 0; i--)
        if (TsStringGetCharAtIndex(Tscmd, i - 1) == '/')
        {
            t_slash = i - 1;
            break;
        }
    return TsStringCopySubstring(Tscmd, TsRangeMake(0, t_slash), r_folder);
}

bool TsLinuxDesktop::GetStandardFolder(TsNameRef p_type, TsStringRef &r_folder)
{
    if (TsNameIsEqualToCString(p_type, "engine", kTsUnicodeCompareOptionCaseless))
        return TsSystemCopyEngineFolder(r_folder);

    char t_type[5] = {0, 0, 0, 0, 0};
    bool t_is_user = false;
    for (const TsSystemSpecialFolder &t_folder : s_special_folders)
        if (TsNameIsEqualToCString(p_type, t_folder.name, kTsUnicodeCompareOptionCaseless))
        {
            memcpy(t_type, t_folder.type, 4);
            t_is_user = t_folder.is_user;
            break;
        }
    if (t_type[0] == 0)
    {
        TsStringRef t_name = TsNameGetString(p_type);
        if (TsStringGetLength(t_name) != 4)
            return TsStringCopy(kTsEmptyString, r_folder);
        for (uindex_t i = 0; i < 4; i++)
            t_type[i] = char(TsStringGetNativeCharAtIndex(t_name, i));
    }

    std::string t_folder = TsSystemGetFolderOfType(t_type);
    if (t_folder.empty())
        return TsStringCopy(kTsEmptyString, r_folder);
    if (t_is_user)
        TsSystemEnsureFolder(t_folder);
    return TsSystemStringCreateWithUTF8(t_folder.data(), t_folder.size(), r_folder);
}

// [SECTION] Aliases

bool TsLinuxDesktop::CreateAlias(TsStringRef p_native_target, TsStringRef p_native_alias)
{
    TsSystemAutoUTF8 t_target, t_alias;
    if (!t_target.Set(p_native_target) || !t_alias.Set(p_native_alias))
        return false;
    struct stat t_info;
    if (lstat(t_alias.Get(), &t_info) == 0)
    {
        errno = EEXIST;
        return false;
    }
    if (stat(t_target.Get(), &t_info) != 0)
        return false;
    return symlink(t_target.Get(), t_alias.Get()) == 0;
}

bool TsLinuxDesktop::ResolveAlias(TsStringRef p_native_alias, TsStringRef &r_resolved_path)
{
    TsSystemAutoUTF8 t_alias;
    if (!t_alias.Set(p_native_alias))
        return false;
    struct stat t_info;
    if (lstat(t_alias.Get(), &t_info) != 0)
    {
        TsSystemResultSetCString("file not found");
        return false;
    }
    // Follows a chain of links to its end; a broken or looping chain, or a
    // file that is no link, is no alias.
    char *t_target = S_ISLNK(t_info.st_mode) ? realpath(t_alias.Get(), nullptr) : nullptr;
    if (t_target == nullptr)
    {
        TsSystemResultSetCString("can't get alias");
        return false;
    }
    bool t_success = TsSystemStringCreateWithUTF8(t_target, r_resolved_path);
    free(t_target);
    if (!t_success)
    {
        TsSystemResultSetCString("can't get alias path");
        return false;
    }
    return true;
}

// [SECTION] Redirection into the bundle's resources

static bool TsSystemUTF8IsFile(const char *p_path)
{
    struct stat t_info;
    return stat(p_path, &t_info) == 0 && !S_ISDIR(t_info.st_mode);
}

bool TsSystemRedirectPath(TsStringRef p_native_path, bool p_must_exist, TsStringRef &r_redirected)
{
    TsSystemAutoUTF8 t_utf8;
    if (Tscmd == nullptr || !t_utf8.Set(p_native_path))
        return false;
    if (p_must_exist && TsSystemUTF8IsFile(t_utf8.Get()))
        return false;

    TsAutoStringRef t_folder_string;
    TsSystemAutoUTF8 t_folder_utf8;
    if (!TsSystemCopyEngineFolder(t_folder_string.Out()) || !t_folder_utf8.Set(t_folder_string))
        return false;
    std::string t_folder = t_folder_utf8.Get();
    std::string t_path = t_utf8.Get();

    // Only an executable in a bundle's Contents/MacOS folder has resources
    // beside it.
    static const char s_macos[] = "/MacOS";
    if (t_folder.size() < 6 || strcasecmp(t_folder.c_str() + t_folder.size() - 6, s_macos) != 0)
        return false;
    if (t_path.size() < t_folder.size() || strncasecmp(t_path.c_str(), t_folder.c_str(), t_folder.size()) != 0)
        return false;
    if (t_path.size() != t_folder.size() && t_path[t_folder.size()] != '/')
        return false;

    std::string t_rest = t_path.size() == t_folder.size() ? std::string() : t_path.substr(t_folder.size() + 1);
    std::string t_redirected = t_folder.substr(0, t_folder.size() - 6) + "/Resources/_MacOS/" + t_rest;
    if (p_must_exist && !TsSystemUTF8IsFile(t_redirected.c_str()))
        return false;
    return TsSystemStringCreateWithUTF8(t_redirected.data(), t_redirected.size(), r_redirected);
}

// [SECTION] Code modules

// True for an absolute path with no "~", "//", "." or ".." components: code
// is loaded only from a place named exactly.
static bool TsSystemPathIsAbsoluteAndResolved(const char *p_path)
{
    if (p_path[0] != '/')
        return false;
    for (const char *t_at = p_path; *t_at != '\0'; t_at++)
    {
        if (*t_at != '/')
            continue;
        const char *t_next = t_at + 1;
        if (*t_next == '/')
            return false;
        if (t_next[0] == '.' && (t_next[1] == '/' || t_next[1] == '\0'))
            return false;
        if (t_next[0] == '.' && t_next[1] == '.' && (t_next[2] == '/' || t_next[2] == '\0'))
            return false;
    }
    return true;
}

TsSysModuleHandle TsLinuxDesktop::LoadModule(TsStringRef p_native_path)
{
    TsSystemAutoUTF8 t_path;
    if (!t_path.Set(p_native_path) || !TsSystemPathIsAbsoluteAndResolved(t_path.Get()))
        return nullptr;
    return static_cast<TsSysModuleHandle>(dlopen(t_path.Get(), RTLD_NOW | RTLD_LOCAL));
}

void *TsLinuxDesktop::ResolveModuleSymbol(TsSysModuleHandle p_module, TsStringRef p_symbol)
{
    TsSystemAutoUTF8 t_symbol;
    if (p_module == nullptr || !t_symbol.Set(p_symbol))
        return nullptr;
    return dlsym(p_module, t_symbol.Get());
}

void TsLinuxDesktop::UnloadModule(TsSysModuleHandle p_module)
{
    if (p_module != nullptr)
        dlclose(p_module);
}

// [SECTION] Function layer

bool TsS_resolvepath(TsStringRef p_path, TsStringRef &r_resolved_path)
{
    TsAutoStringRef t_native, t_resolved, t_path;
    if (!Tssystem->PathToNative(p_path, t_native.Out()) ||
        !Tssystem->ResolvePath(t_native, t_resolved.Out()) ||
        !Tssystem->PathFromNative(t_resolved, t_path.Out()))
        return false;
    return TsU_fix_path(t_path, r_resolved_path);
}

bool TsS_pathtonative(TsStringRef p_path, TsStringRef &r_native)
{
    return Tssystem->PathToNative(p_path, r_native);
}

bool TsS_pathfromnative(TsStringRef p_native, TsStringRef &r_path)
{
    return Tssystem->PathFromNative(p_native, r_path);
}

// Resolves [p_path] and gives its native form.
static bool TsSystemResolveToNative(TsStringRef p_path, TsStringRef &r_native)
{
    TsAutoStringRef t_resolved;
    return TsS_resolvepath(p_path, t_resolved.Out()) && Tssystem->PathToNative(t_resolved, r_native);
}

bool TsS_longfilepath(TsStringRef p_path, TsStringRef &r_long_path)
{
    TsAutoStringRef t_native, t_long;
    return TsSystemResolveToNative(p_path, t_native.Out()) &&
           Tssystem->LongFilePath(t_native, t_long.Out()) &&
           Tssystem->PathFromNative(t_long, r_long_path);
}

bool TsS_shortfilepath(TsStringRef p_path, TsStringRef &r_short_path)
{
    TsAutoStringRef t_native, t_short;
    return TsSystemResolveToNative(p_path, t_native.Out()) &&
           Tssystem->ShortFilePath(t_native, t_short.Out()) &&
           Tssystem->PathFromNative(t_short, r_short_path);
}

void TsS_getcurdir(TsStringRef &r_path)
{
    TsAutoStringRef t_native;
    if (Tssystem->GetCurrentFolder(t_native.Out()) && Tssystem->PathFromNative(t_native, r_path))
        return;
    r_path = TsValueRetain(kTsEmptyString);
}

char *TsS_getcurdir()
{
    TsAutoStringRef t_path;
    TsS_getcurdir(t_path.Out());
    char *t_utf8 = nullptr;
    if (TsStringIsEmpty(t_path) || !TsSystemStringToUTF8(t_path, t_utf8))
        return nullptr;
    return t_utf8;
}

bool TsS_setcurdir(TsStringRef p_path)
{
    TsAutoStringRef t_native;
    return TsSystemResolveToNative(p_path, t_native.Out()) && Tssystem->SetCurrentFolder(t_native);
}

bool TsS_getspecialfolder(TsNameRef p_type, TsStringRef &r_path)
{
    TsAutoStringRef t_native;
    return Tssystem->GetStandardFolder(p_type, t_native.Out()) && Tssystem->PathFromNative(t_native, r_path);
}

// As TsSystemResolveToNative, but a final link is kept: it is the alias.
static bool TsSystemResolveAliasToNative(TsStringRef p_path, TsStringRef &r_native)
{
    TsAutoStringRef t_native, t_resolved, t_path, t_tidy;
    return Tssystem->PathToNative(p_path, t_native.Out()) &&
           TsSystemResolvePath(t_native, false, t_resolved.Out()) &&
           Tssystem->PathFromNative(t_resolved, t_path.Out()) &&
           TsU_fix_path(t_path, t_tidy.Out()) &&
           Tssystem->PathToNative(t_tidy, r_native);
}

bool TsS_createalias(TsStringRef p_target, TsStringRef p_alias)
{
    TsAutoStringRef t_target, t_alias;
    return TsSystemResolveToNative(p_target, t_target.Out()) &&
           TsSystemResolveAliasToNative(p_alias, t_alias.Out()) &&
           Tssystem->CreateAlias(t_target, t_alias);
}

bool TsS_resolvealias(TsStringRef p_alias, TsStringRef &r_target)
{
    TsAutoStringRef t_alias, t_target;
    return TsSystemResolveAliasToNative(p_alias, t_alias.Out()) &&
           Tssystem->ResolveAlias(t_alias, t_target.Out()) &&
           Tssystem->PathFromNative(t_target, r_target);
}

TsSysModuleHandle TsS_loadmodule(TsStringRef p_path)
{
    TsAutoStringRef t_native;
    if (!Tssystem->PathToNative(p_path, t_native.Out()))
        return nullptr;
    return Tssystem->LoadModule(t_native);
}

void *TsS_resolvemodulesymbol(TsSysModuleHandle p_module, TsStringRef p_symbol)
{
    return Tssystem->ResolveModuleSymbol(p_module, p_symbol);
}
