// Whole-file replacement through a fresh file beside the target, renamed
// over it once complete, and the check that a path stays inside a folder
// after its symbolic links are followed.

#include "system/replacement_file.h"

#include "system/system-private.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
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
    TsMemoryDeallocate(x_replacement.target);
    TsMemoryDeallocate(x_replacement.temporary);
    x_replacement = TsSystemReplacement{nullptr, nullptr, nullptr};
}

bool TsS_openreplacement(TsStringRef p_path, TsSystemReplacement &r_replacement)
{
    r_replacement = TsSystemReplacement{nullptr, nullptr, nullptr};
    std::string t_target;
    if (!TsSystemResolvedUTF8(p_path, t_target))
        return false;
    size_t t_slash = t_target.rfind('/');
    std::string t_name = t_target.substr(t_slash + 1);
    if (t_name.empty())
        return false;

    // The new file takes the old one's permission bits; a new target gets
    // what a plain create would give it under the umask.
    struct stat t_info;
    mode_t t_mode;
    if (stat(t_target.c_str(), &t_info) == 0)
    {
        if (S_ISDIR(t_info.st_mode))
        {
            errno = EISDIR;
            return false;
        }
        t_mode = t_info.st_mode & 07777;
    }
    else
        t_mode = 0666 & ~mode_t(TsS_getumask());

    // A hidden name after the target's own, cut at a character boundary so
    // that the suffix still fits a file name.
    const size_t t_room = NAME_MAX - 9;
    if (t_name.size() > t_room)
    {
        size_t t_cut = t_room;
        while (t_cut > 0 && (uint8_t(t_name[t_cut]) & 0xC0) == 0x80)
            t_cut--;
        t_name.resize(t_cut);
    }
    std::string t_template = t_target.substr(0, t_slash + 1) + "." + t_name + ".XXXXXX";
    int t_fd = mkostemp(&t_template[0], O_CLOEXEC);
    if (t_fd < 0)
        return false;
    FILE *t_stream = nullptr;
    if (fchmod(t_fd, t_mode) != 0 || (t_stream = fdopen(t_fd, "wb")) == nullptr)
    {
        close(t_fd);
        unlink(t_template.c_str());
        return false;
    }
    r_replacement.handle = TsSystemFileHandleCreate<TsStdioFileHandle>(t_stream, false);
    r_replacement.target = TsSystemCopyCString(t_target);
    r_replacement.temporary = TsSystemCopyCString(t_template);
    if (r_replacement.handle == nullptr || r_replacement.target == nullptr || r_replacement.temporary == nullptr)
    {
        if (r_replacement.handle != nullptr)
            r_replacement.handle->Close();
        else
            fclose(t_stream);
        unlink(t_template.c_str());
        TsSystemReplacementClear(r_replacement);
        return false;
    }
    return true;
}

bool TsS_commitreplacement(TsSystemReplacement &x_replacement)
{
    if (x_replacement.handle == nullptr)
        return false;
    // A write the stream still holds can fail here (a full disk): the
    // target must not be replaced by a short file.
    // The data is not synced first (a sync per file would make a large
    // installation crawl); the rename still never shows a running system a
    // partly written file.
    bool t_flushed = x_replacement.handle->Flush();
    x_replacement.handle->Close();
    x_replacement.handle = nullptr;
    bool t_done = t_flushed && rename(x_replacement.temporary, x_replacement.target) == 0;
    if (!t_done)
        unlink(x_replacement.temporary);
    TsSystemReplacementClear(x_replacement);
    return t_done;
}

void TsS_discardreplacement(TsSystemReplacement &x_replacement)
{
    if (x_replacement.handle != nullptr)
        x_replacement.handle->Close();
    if (x_replacement.temporary != nullptr)
        unlink(x_replacement.temporary);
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
    if (!TsSystemResolvedUTF8(p_path, t_path) || !TsSystemResolvedUTF8(p_folder, t_folder))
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
