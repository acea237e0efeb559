// Paths: resolution ("~", relative paths, one final symbolic link), the
// current folder, special folders (XDG folders of the user and the usual
// system folders), symbolic links as aliases, the redirection of files kept
// in an application bundle's resources, and code modules through dlopen.

#include "system/system-private.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// [SECTION] Result texts

// The text the last reporting call left; null when none is waiting.
static const char *s_result_text = nullptr;

void TsSystemResultSetCString(const char *p_text)
{
    s_result_text = p_text;
}

void TsSystemResultClear()
{
    s_result_text = "";
}

const char *TsS_takeresulttext()
{
    const char *t_text = s_result_text;
    s_result_text = nullptr;
    return t_text;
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

// [SECTION] String helpers
// Paths are built as engine strings and turned into UTF-8 only at the system
// calls, so every allocation goes through the foundation.

// The index of the first (or last) "/" of [p_string], or its length when it
// has none.
static uindex_t TsSystemFindSlash(TsStringRef p_string, bool p_last)
{
    uindex_t t_length = TsStringGetLength(p_string);
    if (p_last)
    {
        for (uindex_t i = t_length; i > 0; i--)
            if (TsStringGetCharAtIndex(p_string, i - 1) == '/')
                return i - 1;
        return t_length;
    }
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(p_string, i) == '/')
            return i;
    return t_length;
}

// Reads a whole small file into a new NUL-terminated block (free with
// TsMemoryDeallocate); false when it cannot be read or is larger than
// [p_limit] bytes.
static bool TsSystemReadSmallFile(const char *p_path, size_t p_limit, char *&r_text, size_t &r_length)
{
    int t_fd = open(p_path, O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return false;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(p_limit + 1, t_block))
    {
        close(t_fd);
        return false;
    }
    char *t_text = static_cast<char *>(t_block);
    size_t t_length = 0;
    bool t_success = true;
    for (;;)
    {
        ssize_t t_read = read(t_fd, t_text + t_length, p_limit + 1 - t_length);
        if (t_read < 0 && errno == EINTR)
            continue;
        if (t_read < 0)
            t_success = false;
        if (t_read <= 0)
            break;
        t_length += size_t(t_read);
        if (t_length > p_limit)
        {
            t_success = false;
            break;
        }
    }
    close(t_fd);
    if (!t_success)
    {
        TsMemoryDeallocate(t_text);
        return false;
    }
    t_text[t_length] = '\0';
    r_text = t_text;
    r_length = t_length;
    return true;
}

// [SECTION] Current folder

bool TsLinuxDesktop::GetCurrentFolder(TsStringRef &r_native_path)
{
    char t_folder[PATH_MAX];
    return getcwd(t_folder, sizeof(t_folder)) != nullptr && TsSystemStringCreateWithUTF8(t_folder, r_native_path);
}

bool TsLinuxDesktop::SetCurrentFolder(TsStringRef p_native_path)
{
    TsSystemAutoUTF8 t_path;
    return t_path.Set(p_native_path) && chdir(t_path.Get()) == 0;
}

// [SECTION] Resolution

// The home folder of the user [p_name] (UTF-8), or of the process's user
// when it is null; false when there is no such user.
static bool TsSystemGetUserHome(const char *p_name, TsStringRef &r_home)
{
    long t_suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    size_t t_size = t_suggested > 0 ? size_t(t_suggested) : 16384;
    for (;;)
    {
        void *t_buffer = nullptr;
        if (!TsMemoryAllocate(t_size, t_buffer))
            return false;
        struct passwd t_entry;
        struct passwd *t_found = nullptr;
        int t_error = p_name == nullptr
            ? getpwuid_r(getuid(), &t_entry, static_cast<char *>(t_buffer), t_size, &t_found)
            : getpwnam_r(p_name, &t_entry, static_cast<char *>(t_buffer), t_size, &t_found);
        bool t_success = false;
        if (t_error == 0 && t_found != nullptr && t_entry.pw_dir != nullptr)
            t_success = TsSystemStringCreateWithUTF8(t_entry.pw_dir, r_home);
        TsMemoryDeallocate(t_buffer);
        // A buffer too small is tried again larger, up to a bound.
        if (t_error == ERANGE && t_size < (1u << 20))
        {
            t_size *= 2;
            continue;
        }
        return t_success;
    }
}

// Follows [x_path] one step when it names a symbolic link; false only when a
// string cannot be made.
static bool TsSystemFollowOneLink(TsAutoStringRef &x_path)
{
    TsSystemAutoUTF8 t_path;
    if (!t_path.Set(x_path))
        return false;
    struct stat t_info;
    if (lstat(t_path.Get(), &t_info) != 0 || !S_ISLNK(t_info.st_mode))
        return true;
    if (t_info.st_size <= 0 || t_info.st_size >= PATH_MAX)
        return true;
    char t_link[PATH_MAX];
    ssize_t t_length = readlink(t_path.Get(), t_link, sizeof(t_link) - 1);
    // The link must not have changed between the two calls.
    if (t_length != t_info.st_size)
        return true;
    t_link[t_length] = '\0';

    TsAutoStringRef t_target;
    if (!TsSystemStringCreateWithUTF8(t_link, size_t(t_length), t_target.Out()))
        return false;
    if (t_link[0] == '/')
    {
        x_path.Reset(t_target.Take());
        return true;
    }
    // A relative target lies in the link's folder.
    TsAutoStringRef t_joined;
    uindex_t t_slash = TsSystemFindSlash(x_path, true);
    if (!TsStringMutableCopySubstring(x_path, TsRangeMake(0, t_slash + 1), t_joined.Out()) ||
        !TsStringAppend(t_joined, t_target))
        return false;
    x_path.Reset(t_joined.Take());
    return true;
}

// "~" and relative paths made absolute; [p_follow_link] follows a final
// symbolic link one step. An alias is itself a link, so alias paths are
// resolved without that step.
static bool TsSystemResolvePath(TsStringRef p_path, bool p_follow_link, TsStringRef &r_resolved_path)
{
    if (TsStringIsEmpty(p_path))
        return Tssystem->GetCurrentFolder(r_resolved_path);

    TsAutoStringRef t_path;
    if (!TsStringMutableCopy(p_path, t_path.Out()))
        return false;

    if (TsStringGetCharAtIndex(t_path, 0) == '~')
    {
        uindex_t t_slash = TsSystemFindSlash(t_path, false);
        TsAutoStringRef t_user, t_home;
        TsSystemAutoUTF8 t_user_utf8;
        if (!TsStringCopySubstring(t_path, TsRangeMake(1, t_slash - 1), t_user.Out()) ||
            !t_user_utf8.Set(t_user))
            return false;
        // An unknown user's path is kept as it is.
        if (TsSystemGetUserHome(t_slash == 1 ? nullptr : t_user_utf8.Get(), t_home.Out()) &&
            !TsStringReplace(t_path, TsRangeMake(0, t_slash), t_home))
            return false;
    }

    if (TsStringIsEmpty(t_path) || TsStringGetCharAtIndex(t_path, 0) != '/')
    {
        TsAutoStringRef t_folder;
        if (!Tssystem->GetCurrentFolder(t_folder.Out()) ||
            !TsStringPrependNativeChar(t_path, '/') ||
            !TsStringPrepend(t_path, t_folder))
            return false;
    }

    if (p_follow_link && !TsSystemFollowOneLink(t_path))
        return false;
    return TsStringCopy(t_path, r_resolved_path);
}

bool TsLinuxDesktop::ResolvePath(TsStringRef p_path, TsStringRef &r_resolved_path)
{
    return TsSystemResolvePath(p_path, true, r_resolved_path);
}

// [SECTION] Special folders

// The home folder: $HOME when it is absolute, else the user's entry.
static bool TsSystemGetHomeFolder(TsStringRef &r_home)
{
    const char *t_home = getenv("HOME");
    if (t_home != nullptr && t_home[0] == '/')
        return TsSystemStringCreateWithUTF8(t_home, r_home);
    return TsSystemGetUserHome(nullptr, r_home);
}

// The home folder followed by [p_suffix].
static bool TsSystemGetHomeSubfolder(const char *p_suffix, TsStringRef &r_folder)
{
    TsAutoStringRef t_home;
    if (!TsSystemGetHomeFolder(t_home.Out()) || !TsStringMutableCopy(t_home, r_folder))
        return false;
    if (TsStringAppendNativeChars(r_folder, reinterpret_cast<const char_t *>(p_suffix), uindex_t(strlen(p_suffix))))
        return true;
    TsValueRelease(r_folder);
    return false;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// home folder followed by [p_fallback].
static bool TsSystemGetBaseFolder(const char *p_variable, const char *p_fallback, TsStringRef &r_folder)
{
    const char *t_value = getenv(p_variable);
    if (t_value != nullptr && t_value[0] == '/')
        return TsSystemStringCreateWithUTF8(t_value, r_folder);
    return TsSystemGetHomeSubfolder(p_fallback, r_folder);
}

// A user folder of user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"), else
// the home folder followed by [p_fallback].
static bool TsSystemGetUserFolder(const char *p_key, const char *p_fallback, TsStringRef &r_folder)
{
    TsAutoStringRef t_config;
    TsSystemAutoUTF8 t_config_utf8;
    char t_file[PATH_MAX];
    char *t_text = nullptr;
    size_t t_length = 0;
    if (TsSystemGetBaseFolder("XDG_CONFIG_HOME", "/.config", t_config.Out()) && t_config_utf8.Set(t_config) &&
        snprintf(t_file, sizeof(t_file), "%s/user-dirs.dirs", t_config_utf8.Get()) < int(sizeof(t_file)) &&
        TsSystemReadSmallFile(t_file, 65536, t_text, t_length))
    {
        size_t t_key_length = strlen(p_key);
        bool t_found = false, t_success = false;
        for (char *t_line = t_text; !t_found && t_line < t_text + t_length;)
        {
            char *t_end = strchr(t_line, '\n');
            if (t_end == nullptr)
                t_end = t_text + t_length;
            *t_end = '\0';
            // KEY="value": only the two forms the file may hold, "$HOME/..."
            // and an absolute path.
            if (strncmp(t_line, p_key, t_key_length) == 0 && t_line[t_key_length] == '=' && t_line[t_key_length + 1] == '"')
            {
                char *t_value = t_line + t_key_length + 2;
                char *t_close = strchr(t_value, '"');
                if (t_close != nullptr)
                {
                    *t_close = '\0';
                    if (strncmp(t_value, "$HOME", 5) == 0 && (t_value[5] == '\0' || t_value[5] == '/'))
                    {
                        t_found = true;
                        t_success = TsSystemGetHomeSubfolder(t_value + 5, r_folder);
                    }
                    else if (t_value[0] == '/')
                    {
                        t_found = true;
                        t_success = TsSystemStringCreateWithUTF8(t_value, r_folder);
                    }
                }
            }
            t_line = t_end + 1;
        }
        TsMemoryDeallocate(t_text);
        if (t_found)
            return t_success;
    }
    return TsSystemGetHomeSubfolder(p_fallback, r_folder);
}

// Creates [p_folder] and any missing folders above it, private to the user.
static bool TsSystemEnsureFolder(TsStringRef p_folder)
{
    char *t_path = nullptr;
    if (!TsSystemStringToUTF8(p_folder, t_path))
        return false;
    struct stat t_info;
    bool t_success = true;
    if (stat(t_path, &t_info) != 0)
    {
        // Each folder from the top down, cutting the path at each "/".
        for (char *t_at = t_path + 1; t_success; t_at++)
        {
            if (*t_at != '/' && *t_at != '\0')
                continue;
            char t_saved = *t_at;
            *t_at = '\0';
            if (mkdir(t_path, 0700) != 0 && errno != EEXIST)
                t_success = false;
            *t_at = t_saved;
            if (t_saved == '\0')
                break;
        }
    }
    else
        t_success = S_ISDIR(t_info.st_mode);
    TsMemoryDeallocate(t_path);
    return t_success;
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

// The Linux folder of a folder type; the empty string when Linux has none.
static bool TsSystemGetFolderOfType(const char *p_type, TsStringRef &r_folder)
{
    if (strcmp(p_type, "desk") == 0)
        return TsSystemGetUserFolder("XDG_DESKTOP_DIR", "/Desktop", r_folder);
    if (strcmp(p_type, "docs") == 0)
        return TsSystemGetUserFolder("XDG_DOCUMENTS_DIR", "/Documents", r_folder);
    if (strcmp(p_type, "pref") == 0)
        return TsSystemGetBaseFolder("XDG_CONFIG_HOME", "/.config", r_folder);
    if (strcmp(p_type, "asup") == 0)
        return TsSystemGetBaseFolder("XDG_DATA_HOME", "/.local/share", r_folder);
    if (strcmp(p_type, "cusr") == 0)
        return TsSystemGetHomeFolder(r_folder);
    if (strcmp(p_type, "font") == 0)
        return TsStringCreateWithCString("/usr/share/fonts", r_folder);
    if (strcmp(p_type, "temp") == 0)
    {
        const char *t_tmpdir = getenv("TMPDIR");
        if (t_tmpdir != nullptr && t_tmpdir[0] == '/')
            return TsSystemStringCreateWithUTF8(t_tmpdir, r_folder);
        return TsStringCreateWithCString("/tmp", r_folder);
    }
    return TsStringCopy(kTsEmptyString, r_folder);
}

bool TsSystemCopyEngineFolder(TsStringRef &r_folder)
{
    if (Tscmd == nullptr)
        return TsStringCopy(kTsEmptyString, r_folder);
    return TsStringCopySubstring(Tscmd, TsRangeMake(0, TsSystemFindSlash(Tscmd, true)), r_folder);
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

    TsAutoStringRef t_folder;
    if (!TsSystemGetFolderOfType(t_type, t_folder.Out()))
        return false;
    if (t_is_user && !TsStringIsEmpty(t_folder))
        TsSystemEnsureFolder(t_folder);
    return TsStringCopy(t_folder, r_folder);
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
    TsSystemAutoUTF8 t_path;
    if (Tscmd == nullptr || !t_path.Set(p_native_path))
        return false;
    if (p_must_exist && TsSystemUTF8IsFile(t_path.Get()))
        return false;

    TsAutoStringRef t_folder_string;
    TsSystemAutoUTF8 t_folder;
    if (!TsSystemCopyEngineFolder(t_folder_string.Out()) || !t_folder.Set(t_folder_string))
        return false;
    size_t t_folder_length = strlen(t_folder.Get());
    size_t t_path_length = strlen(t_path.Get());

    // Only an executable in a bundle's Contents/MacOS folder has resources
    // beside it.
    if (t_folder_length < 6 || strcasecmp(t_folder.Get() + t_folder_length - 6, "/MacOS") != 0)
        return false;
    if (t_path_length < t_folder_length || strncasecmp(t_path.Get(), t_folder.Get(), t_folder_length) != 0)
        return false;
    if (t_path_length != t_folder_length && t_path.Get()[t_folder_length] != '/')
        return false;

    const char *t_rest = t_path_length == t_folder_length ? "" : t_path.Get() + t_folder_length + 1;
    char t_redirected[PATH_MAX];
    int t_length = snprintf(t_redirected, sizeof(t_redirected), "%.*s/Resources/_MacOS/%s", int(t_folder_length - 6), t_folder.Get(), t_rest);
    if (t_length < 0 || size_t(t_length) >= sizeof(t_redirected))
        return false;
    if (p_must_exist && !TsSystemUTF8IsFile(t_redirected))
        return false;
    return TsSystemStringCreateWithUTF8(t_redirected, r_redirected);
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

bool TsSystemResolveKeepingLinkToNative(TsStringRef p_path, TsStringRef &r_native)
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
           TsSystemResolveKeepingLinkToNative(p_alias, t_alias.Out()) &&
           Tssystem->CreateAlias(t_target, t_alias);
}

bool TsS_resolvealias(TsStringRef p_alias, TsStringRef &r_target)
{
    TsAutoStringRef t_alias, t_target;
    return TsSystemResolveKeepingLinkToNative(p_alias, t_alias.Out()) &&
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
