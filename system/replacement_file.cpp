// Whole-file replacement through a fresh file beside the target, renamed
// over it once complete, and the check that a path stays inside a folder
// after its symbolic links are followed. The target's own name is never
// followed: a link there is replaced, not written through.

#include "system/replacement_file.h"

#include "system/fault_points.h"
#include "system/system-private.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

// The UTF-8 form of [p_path] resolved (absolute, tidied, a final link
// followed once); false when it cannot be had.
static bool TsSystemResolvedUTF8(TsStringRef p_path, std::string &r_path)
{
    TsAutoStringRef t_resolved, t_native;
    TsSystemAutoUTF8 t_utf8;
    if (p_path == nullptr || !TsS_resolvepath(p_path, t_resolved.Out()) || !Tssystem->PathToNative(t_resolved, t_native.Out()) ||
        !t_utf8.Set(t_native))
        return false;
    r_path = t_utf8.Get();
    return !r_path.empty() && r_path[0] == '/';
}

// The UTF-8 form of [p_path] made absolute and tidied, a final link kept as
// it is; false when it cannot be had.
static bool TsSystemResolvedKeepingLinkUTF8(TsStringRef p_path, std::string &r_path)
{
    TsAutoStringRef t_native;
    TsSystemAutoUTF8 t_utf8;
    if (p_path == nullptr || !TsSystemResolveKeepingLinkToNative(p_path, t_native.Out()) || !t_utf8.Set(t_native))
        return false;
    r_path = t_utf8.Get();
    return !r_path.empty() && r_path[0] == '/';
}

static char *TsSystemCopyCString(const std::string &p_text)
{
    void *t_block = nullptr;
    if (!TsMemoryNew(p_text.size() + 1, t_block))
        return nullptr;
    memcpy(t_block, p_text.c_str(), p_text.size() + 1);
    return static_cast<char *>(t_block);
}

static void TsSystemReplacementClear(TsSystemReplacement &x_replacement)
{
    if (x_replacement.folder >= 0)
        close(x_replacement.folder);
    TsMemoryDeallocate(x_replacement.target);
    TsMemoryDeallocate(x_replacement.temporary);
    x_replacement = TsSystemReplacement{nullptr, nullptr, nullptr};
}

// Where the folder open as [p_folder] really is, as the system knows the
// descriptor (every link already followed when it was opened).
static bool TsSystemDescriptorPath(int p_folder, std::string &r_path)
{
    char t_link[64];
    snprintf(t_link, sizeof(t_link), "/proc/self/fd/%d", p_folder);
    char t_path[PATH_MAX + 1];
    ssize_t t_length = readlink(t_link, t_path, PATH_MAX);
    if (t_length <= 0 || t_path[0] != '/')
        return false;
    r_path.assign(t_path, size_t(t_length));
    return true;
}

// True when the real folder [p_real] is [p_folder] (resolved, every link
// followed) or lies below it.
static bool TsSystemRealFolderIsWithin(const std::string &p_real, TsStringRef p_folder)
{
    std::string t_folder;
    if (!TsSystemResolvedUTF8(p_folder, t_folder))
        return false;
    char *t_real_folder = realpath(t_folder.c_str(), nullptr);
    if (t_real_folder == nullptr)
        return false;
    std::string t_inside = t_real_folder;
    free(t_real_folder);
    if (p_real == t_inside || t_inside == "/")
        return true;
    t_inside += "/";
    return p_real.compare(0, t_inside.size(), t_inside) == 0;
}

// The name of the new file: hidden, after the target's own name, with six
// random letters; the target's name is cut at a character boundary so that
// the whole still fits a file name.
static std::string TsSystemTemporaryName(std::string p_name)
{
    const size_t t_room = NAME_MAX - 9;
    if (p_name.size() > t_room)
    {
        size_t t_cut = t_room;
        while (t_cut > 0 && (uint8_t(p_name[t_cut]) & 0xC0) == 0x80)
            t_cut--;
        p_name.resize(t_cut);
    }
    static const char s_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    uint8_t t_random[6];
    if (getrandom(t_random, sizeof(t_random), GRND_NONBLOCK) != ssize_t(sizeof(t_random)))
    {
        // No entropy yet: the time and a counter still differ between tries,
        // and the exclusive create refuses a name that exists.
        static uint32_t s_counter = 0;
        uint64_t t_mix = uint64_t(time(nullptr)) * 2654435761u + uint64_t(getpid()) * 40503u + ++s_counter;
        for (uint8_t &t_byte : t_random)
        {
            t_byte = uint8_t(t_mix);
            t_mix = t_mix * 6364136223846793005u + 1442695040888963407u;
            t_byte ^= uint8_t(t_mix >> 56);
        }
    }
    std::string t_suffix;
    for (uint8_t t_byte : t_random)
        t_suffix += s_letters[t_byte % (sizeof(s_letters) - 1)];
    return "." + p_name + "." + t_suffix;
}

bool TsS_openreplacement(TsStringRef p_path, TsSystemReplacement &r_replacement, TsStringRef p_within)
{
    r_replacement = TsSystemReplacement{nullptr, nullptr, nullptr};
    std::string t_target;
    if (!TsSystemResolvedKeepingLinkUTF8(p_path, t_target))
        return false;
    size_t t_slash = t_target.rfind('/');
    std::string t_name = t_target.substr(t_slash + 1);
    if (t_name.empty() || t_name == "." || t_name == "..")
    {
        errno = EISDIR;
        return false;
    }

    // The folder is opened once and everything after happens in that
    // descriptor, so a link swapped into the path meanwhile changes nothing;
    // the check of where it lies is made on the descriptor itself.
    std::string t_folder_path = t_slash == 0 ? "/" : t_target.substr(0, t_slash);
    int t_folder = open(t_folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (t_folder < 0)
        return false;
    std::string t_real_folder;
    if (!TsSystemDescriptorPath(t_folder, t_real_folder) ||
        (p_within != nullptr && !TsSystemRealFolderIsWithin(t_real_folder, p_within)))
    {
        close(t_folder);
        errno = EACCES;
        return false;
    }

    // The new file takes the old one's permission bits; a new target, or one
    // that is a link or no plain file, gets what a plain create would give
    // it under the umask.
    struct stat t_info;
    mode_t t_mode = 0666 & ~mode_t(TsS_getumask());
    if (fstatat(t_folder, t_name.c_str(), &t_info, AT_SYMLINK_NOFOLLOW) == 0)
    {
        if (S_ISDIR(t_info.st_mode))
        {
            close(t_folder);
            errno = EISDIR;
            return false;
        }
        if (S_ISREG(t_info.st_mode))
            t_mode = t_info.st_mode & 07777;
    }

    std::string t_temporary;
    int t_fd = -1;
    for (int t_try = 0; t_try < 100 && t_fd < 0; t_try++)
    {
        t_temporary = TsSystemTemporaryName(t_name);
        t_fd = openat(t_folder, t_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (t_fd < 0 && errno != EEXIST)
            break;
    }
    if (t_fd < 0)
    {
        close(t_folder);
        return false;
    }
    FILE *t_stream = nullptr;
    if (fchmod(t_fd, t_mode) != 0 || (t_stream = fdopen(t_fd, "wb")) == nullptr)
    {
        close(t_fd);
        unlinkat(t_folder, t_temporary.c_str(), 0);
        close(t_folder);
        return false;
    }
    std::string t_prefix = t_real_folder == "/" ? "/" : t_real_folder + "/";
    r_replacement.folder = t_folder;
    r_replacement.handle = TsSystemFileHandleCreate<TsStdioFileHandle>(t_stream, false);
    r_replacement.target = TsSystemCopyCString(t_prefix + t_name);
    r_replacement.temporary = TsSystemCopyCString(t_prefix + t_temporary);
    if (r_replacement.handle == nullptr || r_replacement.target == nullptr || r_replacement.temporary == nullptr)
    {
        if (r_replacement.handle != nullptr)
            r_replacement.handle->Close();
        else
            fclose(t_stream);
        r_replacement.handle = nullptr;
        unlinkat(t_folder, t_temporary.c_str(), 0);
        TsSystemReplacementClear(r_replacement);
        return false;
    }
    return true;
}

// The last part of a path the record holds.
static const char *TsSystemReplacementLeaf(const char *p_path)
{
    const char *t_slash = strrchr(p_path, '/');
    return t_slash != nullptr ? t_slash + 1 : p_path;
}

bool TsS_commitreplacement(TsSystemReplacement &x_replacement)
{
    bool t_backup_failed = false;
    return TsS_commitreplacementkeepingbackup(x_replacement, nullptr, t_backup_failed);
}

bool TsS_commitreplacementkeepingbackup(TsSystemReplacement &x_replacement, const char *p_suffix, bool &r_backup_failed)
{
    r_backup_failed = false;
    if (x_replacement.handle == nullptr)
        return false;
    // A write the stream still holds can fail here (a full disk): the
    // target must not be replaced by a short file.
    // The data is not synced first (a sync per file would make a large
    // installation crawl); the rename still never shows a running system a
    // partly written file. The rename replaces a link at the target's name
    // rather than following it.
    bool t_flushed = x_replacement.handle->Flush();
    x_replacement.handle->Close();
    x_replacement.handle = nullptr;
    const char *t_temporary = TsSystemReplacementLeaf(x_replacement.temporary);
    const char *t_target = TsSystemReplacementLeaf(x_replacement.target);
    int t_folder = x_replacement.folder;
    bool t_done = false;
    if (t_flushed && p_suffix != nullptr && p_suffix[0] != '\0' && strchr(p_suffix, '/') == nullptr &&
        strlen(t_target) + strlen(p_suffix) <= NAME_MAX)
    {
        std::string t_backup = std::string(t_target) + p_suffix;
        // The old file is kept only when it is a plain file; a link at the
        // target's name is replaced as by the plain commit.
        struct stat t_info;
        if (fstatat(t_folder, t_target, &t_info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(t_info.st_mode) &&
            TsSystemFaultPointPass() &&
            renameat2(t_folder, t_temporary, t_folder, t_target, RENAME_EXCHANGE) == 0)
        {
            // The target holds the new file; the temporary name the old one,
            // which becomes the backup. Should that rename fail (the name is
            // a folder), the two exchange back and the new file goes: no
            // file is replaced without its backup.
            bool t_kept = TsSystemFaultPointPass() && renameat(t_folder, t_temporary, t_folder, t_backup.c_str()) == 0;
            if (!t_kept && renameat2(t_folder, t_temporary, t_folder, t_target, RENAME_EXCHANGE) == 0)
            {
                unlinkat(t_folder, t_temporary, 0);
                TsSystemReplacementClear(x_replacement);
                r_backup_failed = true;
                return false;
            }
            if (!t_kept)
                unlinkat(t_folder, t_temporary, 0);
            TsSystemReplacementClear(x_replacement);
            return true;
        }
    }
    t_done = t_flushed && TsSystemFaultPointPass() && renameat(t_folder, t_temporary, t_folder, t_target) == 0;
    if (!t_done)
        unlinkat(t_folder, t_temporary, 0);
    TsSystemReplacementClear(x_replacement);
    return t_done;
}

void TsS_discardreplacement(TsSystemReplacement &x_replacement)
{
    if (x_replacement.handle != nullptr)
        x_replacement.handle->Close();
    x_replacement.handle = nullptr;
    if (x_replacement.temporary != nullptr && x_replacement.folder >= 0)
        unlinkat(x_replacement.folder, TsSystemReplacementLeaf(x_replacement.temporary), 0);
    TsSystemReplacementClear(x_replacement);
}

// Where [p_folder_path] really is, every link followed, for a folder that
// may not exist yet: the deepest existing part resolved, the rest appended.
static bool TsSystemRealFolder(const std::string &p_folder_path, std::string &r_real)
{
    std::string t_existing = p_folder_path.empty() ? "/" : p_folder_path;
    std::string t_rest;
    for (;;)
    {
        char *t_real = realpath(t_existing.c_str(), nullptr);
        if (t_real != nullptr)
        {
            r_real = t_real;
            free(t_real);
            if (r_real != "/" && !t_rest.empty())
                r_real += "/";
            r_real += t_rest;
            return true;
        }
        if (errno != ENOENT || t_existing == "/")
            return false;
        size_t t_slash = t_existing.rfind('/');
        std::string t_part = t_existing.substr(t_slash + 1);
        t_rest = t_rest.empty() ? t_part : t_part + "/" + t_rest;
        t_existing = t_slash == 0 ? "/" : t_existing.substr(0, t_slash);
    }
}

bool TsS_pathstayswithin(TsStringRef p_path, TsStringRef p_folder)
{
    std::string t_path, t_folder;
    if (!TsSystemResolvedKeepingLinkUTF8(p_path, t_path) || !TsSystemResolvedUTF8(p_folder, t_folder))
        return false;
    char *t_real_folder = realpath(t_folder.c_str(), nullptr);
    if (t_real_folder == nullptr)
        return false;
    std::string t_inside = t_real_folder;
    free(t_real_folder);
    if (t_inside != "/")
        t_inside += "/";

    // A path written with a final "/" names the same entry.
    while (t_path.size() > 1 && t_path.back() == '/')
        t_path.pop_back();
    size_t t_slash = t_path.rfind('/');
    std::string t_name = t_path.substr(t_slash + 1);
    std::string t_real;
    if (t_name.empty() || !TsSystemRealFolder(t_path.substr(0, t_slash), t_real))
        return false;
    if (t_real != "/")
        t_real += "/";
    t_real += t_name;
    return t_real.size() > t_inside.size() && t_real.compare(0, t_inside.size(), t_inside) == 0;
}
