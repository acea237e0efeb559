// The system object's file operations: opening files (memory-mapped when
// asked), existence queries and the one-call folder and file changes. Paths
// arrive resolved and in native form.

#include "system/system-private.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Streams are opened close-on-exec ("e") so that child processes do not
// inherit the engine's files.
static const char *const s_open_modes[] = {"rbe", "wbe", "r+be", "abe"};

static TsSystemFileHandle *TsSystemFileHandleCreateWithStream(FILE *p_stream)
{
    TsSystemFileHandle *t_handle = TsSystemFileHandleCreate<TsStdioFileHandle>(p_stream, false);
    if (t_handle == nullptr)
        fclose(p_stream);
    return t_handle;
}

// A whole-file read-only mapping of [p_path], or null (the caller then reads
// the file as a stream).
static TsSystemFileHandle *TsSystemFileHandleCreateMapped(const char *p_path)
{
    int t_fd = open(p_path, O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return nullptr;
    struct stat t_info;
    // A memory handle counts in 32 bits: larger files are read as streams.
    if (fstat(t_fd, &t_info) != 0 || !S_ISREG(t_info.st_mode) || t_info.st_size == 0 || uint64_t(t_info.st_size) > UINT32_MAX)
    {
        close(t_fd);
        return nullptr;
    }
    uint32_t t_length = uint32_t(t_info.st_size);
    void *t_address = mmap(nullptr, t_length, PROT_READ, MAP_SHARED, t_fd, 0);
    if (t_address == MAP_FAILED)
    {
        close(t_fd);
        return nullptr;
    }
    TsSystemFileHandle *t_handle = TsSystemFileHandleCreate<TsMemoryMappedFileHandle>(t_fd, t_address, t_length);
    if (t_handle == nullptr)
    {
        munmap(t_address, t_length);
        close(t_fd);
    }
    return t_handle;
}

static bool TsSystemStreamIsFolder(FILE *p_stream)
{
    struct stat t_info;
    return fstat(fileno(p_stream), &t_info) == 0 && S_ISDIR(t_info.st_mode);
}

TsSystemFileHandle *TsLinuxDesktop::OpenFile(TsStringRef p_native_path, uint32_t p_mode, bool p_map)
{
    if (p_mode > kTsOpenModeAppend)
        return nullptr;

    TsAutoStringRef t_redirected;
    if (p_mode == kTsOpenModeRead && TsSystemRedirectPath(p_native_path, true, t_redirected.Out()))
        p_native_path = t_redirected;

    TsSystemAutoUTF8 t_path;
    if (!t_path.Set(p_native_path))
        return nullptr;

    if (p_map && p_mode == kTsOpenModeRead)
    {
        TsSystemFileHandle *t_mapped = TsSystemFileHandleCreateMapped(t_path.Get());
        if (t_mapped != nullptr)
            return t_mapped;
    }

    FILE *t_stream = fopen(t_path.Get(), s_open_modes[kTsOpenModeRead]);
    if (t_stream != nullptr && TsSystemStreamIsFolder(t_stream))
    {
        // A folder opens as a stream on Linux but cannot be read as a file.
        fclose(t_stream);
        errno = EISDIR;
        return nullptr;
    }
    if (t_stream != nullptr && p_mode != kTsOpenModeRead)
    {
        fclose(t_stream);
        t_stream = fopen(t_path.Get(), s_open_modes[p_mode]);
    }
    else if (t_stream == nullptr && p_mode != kTsOpenModeRead)
        t_stream = fopen(t_path.Get(), s_open_modes[p_mode]);
    if (t_stream == nullptr && p_mode != kTsOpenModeRead)
        t_stream = fopen(t_path.Get(), "wb+e");
    if (t_stream == nullptr)
        return nullptr;
    return TsSystemFileHandleCreateWithStream(t_stream);
}

TsSystemFileHandle *TsLinuxDesktop::DeployOpen(TsStringRef p_native_path, uint32_t p_mode)
{
    if (p_mode != 4)
        return OpenFile(p_native_path, p_mode, false);
    TsSystemAutoUTF8 t_path;
    if (!t_path.Set(p_native_path))
        return nullptr;
    FILE *t_stream = fopen(t_path.Get(), "wb+e");
    if (t_stream == nullptr)
        return nullptr;
    return TsSystemFileHandleCreateWithStream(t_stream);
}

bool TsLinuxDesktop::CreateFolder(TsStringRef p_native_path)
{
    TsSystemAutoUTF8 t_path;
    return t_path.Set(p_native_path) && mkdir(t_path.Get(), 0777) == 0;
}

bool TsLinuxDesktop::DeleteFolder(TsStringRef p_native_path)
{
    TsSystemAutoUTF8 t_path;
    return t_path.Set(p_native_path) && rmdir(t_path.Get()) == 0;
}

bool TsLinuxDesktop::DeleteFile(TsStringRef p_native_path)
{
    TsSystemAutoUTF8 t_path;
    return t_path.Set(p_native_path) && remove(t_path.Get()) == 0;
}

bool TsLinuxDesktop::RenameFileOrFolder(TsStringRef p_old_native_path, TsStringRef p_new_native_path)
{
    TsSystemAutoUTF8 t_old, t_new;
    return t_old.Set(p_old_native_path) && t_new.Set(p_new_native_path) && rename(t_old.Get(), t_new.Get()) == 0;
}

static bool TsSystemPathStat(TsStringRef p_native_path, struct stat &r_info)
{
    if (TsStringIsEmpty(p_native_path))
        return false;
    TsSystemAutoUTF8 t_path;
    return t_path.Set(p_native_path) && stat(t_path.Get(), &r_info) == 0;
}

bool TsLinuxDesktop::FileExists(TsStringRef p_native_path)
{
    struct stat t_info;
    return TsSystemPathStat(p_native_path, t_info) && !S_ISDIR(t_info.st_mode);
}

bool TsLinuxDesktop::FolderExists(TsStringRef p_native_path)
{
    struct stat t_info;
    return TsSystemPathStat(p_native_path, t_info) && S_ISDIR(t_info.st_mode);
}

bool TsLinuxDesktop::FileNotAccessible(TsStringRef p_native_path)
{
    return false;
}

bool TsLinuxDesktop::ChangePermissions(TsStringRef p_native_path, uint16_t p_mask)
{
    return true;
}

uint16_t TsLinuxDesktop::UMask(uint16_t p_mask)
{
    return uint16_t(umask(mode_t(p_mask)));
}

double TsLinuxDesktop::GetFreeDiskSpace()
{
    struct statvfs t_info;
    if (statvfs(".", &t_info) != 0)
        return 0.0;
    return double(uint64_t(t_info.f_bavail) * uint64_t(t_info.f_frsize));
}

// The operations below belong to the files layer that is still to come
// (safe-save backups, serial ports, volume and device lists, folder listings,
// temporary files); until then they fail and leave ENOSYS as the reason.

bool TsLinuxDesktop::BackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path)
{
    errno = ENOSYS;
    return false;
}

bool TsLinuxDesktop::UnbackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path)
{
    errno = ENOSYS;
    return false;
}

bool TsLinuxDesktop::GetDevices(TsStringRef &r_devices)
{
    errno = ENOSYS;
    return false;
}

bool TsLinuxDesktop::GetDrives(TsStringRef &r_drives)
{
    errno = ENOSYS;
    return false;
}

TsSystemFileHandle *TsLinuxDesktop::OpenDevice(TsStringRef p_native_path, uint32_t p_mode)
{
    errno = ENOSYS;
    return nullptr;
}

bool TsLinuxDesktop::GetTemporaryFileName(TsStringRef &r_tmp_name)
{
    errno = ENOSYS;
    return false;
}

bool TsLinuxDesktop::ListFolderEntries(TsSystemListFolderEntriesCallback p_callback, void *p_context)
{
    errno = ENOSYS;
    return false;
}
