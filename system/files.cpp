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
#include <dirent.h>
#include <strings.h>
#include <cstring>
#include <termios.h>
#include <vector>
#include <string>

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

// [SECTION] Safe-save backups

// The file at [p_path] moves to [p_backup] and an empty file with its
// permissions takes its place, by creating the empty file under the backup
// name and exchanging the two names in one step. Where the exchange is not
// available the file is renamed to the backup path instead.
static bool TsSystemExchangeBackup(const char *p_path, const char *p_backup)
{
    struct stat t_info;
    if (stat(p_path, &t_info) != 0 || !S_ISREG(t_info.st_mode))
        return false;
    unlink(p_backup);
    int t_fd = open(p_backup, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, t_info.st_mode & 07777);
    if (t_fd < 0)
        return false;
    fchmod(t_fd, t_info.st_mode & 07777);
    close(t_fd);
    if (renameat2(AT_FDCWD, p_path, AT_FDCWD, p_backup, RENAME_EXCHANGE) != 0)
    {
        unlink(p_backup);
        return false;
    }
    return true;
}

bool TsLinuxDesktop::BackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path)
{
    TsSystemAutoUTF8 t_path, t_backup;
    if (!t_path.Set(p_old_native_path) || !t_backup.Set(p_new_native_path))
        return false;
    if (TsSystemExchangeBackup(t_path.Get(), t_backup.Get()))
        return true;
    return rename(t_path.Get(), t_backup.Get()) == 0;
}

bool TsLinuxDesktop::UnbackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path)
{
    TsSystemAutoUTF8 t_backup, t_path;
    if (!t_backup.Set(p_old_native_path) || !t_path.Set(p_new_native_path))
        return false;
    if (renameat2(AT_FDCWD, t_backup.Get(), AT_FDCWD, t_path.Get(), RENAME_EXCHANGE) == 0)
    {
        // The backup name now holds the failed save.
        if (unlink(t_backup.Get()) == 0)
            return true;
    }
    return rename(t_backup.Get(), t_path.Get()) == 0;
}

// [SECTION] Volumes and serial devices

static bool TsSystemAppendLine(std::string &x_text, const char *p_line)
{
    if (!x_text.empty())
        x_text += '\n';
    x_text += p_line;
    return true;
}

static bool TsSystemTextToString(const std::string &p_text, TsStringRef &r_string)
{
    return TsSystemStringCreateWithUTF8(p_text.data(), p_text.size(), r_string);
}

// The mount points of the volumes backed by a device, one per line, in the
// order the kernel lists them.
bool TsLinuxDesktop::GetDrives(TsStringRef &r_drives)
{
    FILE *t_mounts = fopen("/proc/self/mounts", "re");
    if (t_mounts == nullptr)
        return false;
    std::string t_text;
    char t_line[4096];
    while (fgets(t_line, sizeof(t_line), t_mounts) != nullptr)
    {
        char *t_save = nullptr;
        char *t_device = strtok_r(t_line, " \t\n", &t_save);
        char *t_point = strtok_r(nullptr, " \t\n", &t_save);
        if (t_device == nullptr || t_point == nullptr || strncmp(t_device, "/dev/", 5) != 0)
            continue;
        // The table escapes spaces, tabs and backslashes as octal.
        std::string t_decoded;
        for (const char *p = t_point; *p != '\0'; p++)
        {
            if (p[0] == '\\' && p[1] >= '0' && p[1] <= '3' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' && p[3] <= '7')
            {
                t_decoded += char((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
                p += 3;
            }
            else
                t_decoded += *p;
        }
        TsSystemAppendLine(t_text, t_decoded.c_str());
    }
    fclose(t_mounts);
    return TsSystemTextToString(t_text, r_drives);
}

// Serial ports with a device behind them: "name,path,path" per line (the
// dial-in and call-out devices are one node on Linux).
bool TsLinuxDesktop::GetDevices(TsStringRef &r_devices)
{
    DIR *t_folder = opendir("/sys/class/tty");
    if (t_folder == nullptr)
    {
        TsSystemResultSetCString("error reading devices");
        return false;
    }
    std::vector<std::string> t_names;
    while (struct dirent *t_entry = readdir(t_folder))
    {
        const char *t_name = t_entry->d_name;
        if (strncmp(t_name, "ttyS", 4) != 0 && strncmp(t_name, "ttyUSB", 6) != 0 && strncmp(t_name, "ttyACM", 6) != 0)
            continue;
        std::string t_device = std::string("/sys/class/tty/") + t_name + "/device/driver";
        struct stat t_info;
        if (stat(t_device.c_str(), &t_info) == 0)
            t_names.push_back(t_name);
    }
    closedir(t_folder);
    std::string t_text;
    for (const std::string &t_name : t_names)
        TsSystemAppendLine(t_text, (t_name + ",/dev/" + t_name + ",/dev/" + t_name).c_str());
    return TsSystemTextToString(t_text, r_devices);
}

// [SECTION] Serial ports

static speed_t TsSystemBaudRate(long p_rate)
{
    switch (p_rate)
    {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 3600: return B4800;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    // Rates the terminal interface has no constant for.
    default: return B0;
    }
}

void TsSystemApplySerialSettings(struct termios &x_settings, const char *p_settings)
{
    std::string t_items(p_settings != nullptr ? p_settings : "");
    size_t t_start = 0;
    while (t_start <= t_items.size())
    {
        size_t t_end = t_items.find(' ', t_start);
        if (t_end == std::string::npos)
            t_end = t_items.size();
        std::string t_item = t_items.substr(t_start, t_end - t_start);
        t_start = t_end + 1;
        size_t t_equals = t_item.find('=');
        if (t_equals == std::string::npos)
            continue;
        std::string t_name = t_item.substr(0, t_equals), t_value = t_item.substr(t_equals + 1);
        if (strcasecmp(t_name.c_str(), "baud") == 0)
        {
            speed_t t_speed = TsSystemBaudRate(strtol(t_value.c_str(), nullptr, 10));
            cfsetispeed(&x_settings, t_speed);
            cfsetospeed(&x_settings, t_speed);
        }
        else if (strcasecmp(t_name.c_str(), "parity") == 0 && !t_value.empty())
        {
            char t_kind = char(t_value[0] | 0x20);
            if (t_kind == 'e')
                x_settings.c_cflag = (x_settings.c_cflag | PARENB) & ~tcflag_t(PARODD);
            else if (t_kind == 'n')
                x_settings.c_cflag &= ~tcflag_t(PARENB | PARODD);
            else if (t_kind == 'o')
                x_settings.c_cflag |= PARENB | PARODD;
        }
        else if (strcasecmp(t_name.c_str(), "data") == 0)
        {
            tcflag_t t_size = t_value == "8" ? CS8 : t_value == "7" ? CS7 : t_value == "6" ? CS6 : 0;
            if (t_size != 0)
                x_settings.c_cflag = (x_settings.c_cflag & ~tcflag_t(CSIZE)) | t_size;
        }
        else if (strcasecmp(t_name.c_str(), "stop") == 0)
        {
            if (t_value == "1" || t_value == "1.5")
                x_settings.c_cflag &= ~tcflag_t(CSTOPB);
            else if (t_value == "2")
                x_settings.c_cflag |= CSTOPB;
        }
    }
}

TsSystemFileHandle *TsLinuxDesktop::OpenDevice(TsStringRef p_native_path, uint32_t p_mode)
{
    if (p_mode > kTsOpenModeAppend)
        return nullptr;
    TsSystemAutoUTF8 t_path;
    if (!t_path.Set(p_native_path))
        return nullptr;
    FILE *t_stream = fopen(t_path.Get(), s_open_modes[p_mode]);
    if (t_stream == nullptr)
        return nullptr;
    int t_fd = fileno(t_stream);
    fcntl(t_fd, F_SETFL, fcntl(t_fd, F_GETFL) | O_NONBLOCK | O_NOCTTY);
    struct termios t_settings;
    if (tcgetattr(t_fd, &t_settings) == 0)
    {
        cfsetispeed(&t_settings, B9600);
        t_settings.c_cflag = CS8 | CREAD | CLOCAL;
        char *t_items = nullptr;
        TsStringRef t_settings_text = Tsserialsettingshook != nullptr ? Tsserialsettingshook() : nullptr;
        if (t_settings_text != nullptr)
            (void)TsSystemStringToUTF8(t_settings_text, t_items); // without the text the defaults stay
        TsSystemApplySerialSettings(t_settings, t_items);
        TsMemoryDeallocate(t_items);
        tcsetattr(t_fd, TCSANOW, &t_settings);
    }
    TsSystemFileHandle *t_handle = TsSystemFileHandleCreate<TsStdioFileHandle>(t_stream, true);
    if (t_handle == nullptr)
        fclose(t_stream);
    return t_handle;
}

// [SECTION] Temporary files

// One private folder (mode 0700) per engine run holds every temporary name
// handed out, so no other user can take or watch a name in a shared folder.
static char s_temporary_folder[PATH_MAX] = "";

// Whether the folder made for this run is still there and still ours alone: a
// script may delete it, and then another user could make one of that name.
static bool TsSystemTemporaryFolderIsOurs()
{
    struct stat t_info;
    return lstat(s_temporary_folder, &t_info) == 0 && S_ISDIR(t_info.st_mode) && t_info.st_uid == geteuid() &&
           (t_info.st_mode & 077) == 0;
}

const char *TsSystemTemporaryFolder()
{
    if (s_temporary_folder[0] != '\0')
    {
        if (TsSystemTemporaryFolderIsOurs())
            return s_temporary_folder;
        // Gone (or taken over): a new private folder serves the names from now on.
        s_temporary_folder[0] = '\0';
    }
    const char *t_base = getenv("TMPDIR");
    if (t_base == nullptr || t_base[0] != '/')
        t_base = "/tmp";
    char t_pattern[PATH_MAX];
    int t_length = snprintf(t_pattern, sizeof(t_pattern), "%s/ts.%d.XXXXXX", t_base, int(getpid()));
    if (t_length <= 0 || size_t(t_length) >= sizeof(t_pattern) || mkdtemp(t_pattern) == nullptr)
        return nullptr;
    memcpy(s_temporary_folder, t_pattern, size_t(t_length) + 1);
    return s_temporary_folder;
}

void TsSystemRemoveTemporaryFolder()
{
    // Only an empty folder goes: files the scripts made there are theirs.
    if (s_temporary_folder[0] != '\0')
        rmdir(s_temporary_folder);
    s_temporary_folder[0] = '\0';
}

int TsSystemCreateTemporaryFile(std::string &r_path)
{
    const char *t_folder = TsSystemTemporaryFolder();
    if (t_folder == nullptr)
        return -1;
    std::string t_pattern = std::string(t_folder) + "/tmp." + std::to_string(getpid()) + ".XXXXXXXX";
    std::vector<char> t_buffer(t_pattern.begin(), t_pattern.end());
    t_buffer.push_back('\0');
    int t_fd = mkostemp(t_buffer.data(), O_CLOEXEC);
    if (t_fd >= 0)
        r_path = t_buffer.data();
    return t_fd;
}

bool TsLinuxDesktop::GetTemporaryFileName(TsStringRef &r_tmp_name)
{
    if (TsSystemTemporaryFolder() == nullptr)
        return TsStringCreateWithCString("", r_tmp_name);
    std::string t_path;
    int t_fd = TsSystemCreateTemporaryFile(t_path);
    if (t_fd < 0)
    {
        (void)TsStringCreateWithCString("", r_tmp_name); // the failure is answered either way
        return false;
    }
    // The name stays unique: nobody else can create files in the folder.
    close(t_fd);
    unlink(t_path.c_str());
    return TsSystemStringCreateWithUTF8(t_path.data(), t_path.size(), r_tmp_name);
}

// [SECTION] Folder listings

static uint32_t TsSystemClampTime(int64_t p_seconds)
{
    return p_seconds < 0 ? 0 : p_seconds > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(p_seconds);
}

static bool TsSystemListOneFolder(const char *p_folder, TsSystemListFolderEntriesCallback p_callback, void *p_context)
{
    int t_folder_fd = open(p_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (t_folder_fd < 0)
        return false;
    DIR *t_folder = fdopendir(t_folder_fd);
    if (t_folder == nullptr)
    {
        close(t_folder_fd);
        return false;
    }
    bool t_success = true;
    errno = 0;
    while (struct dirent *t_dirent = readdir(t_folder))
    {
        if (strcmp(t_dirent->d_name, ".") == 0 || strcmp(t_dirent->d_name, "..") == 0)
            continue;
        struct statx t_info;
        if (statx(t_folder_fd, t_dirent->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &t_info) != 0)
            continue; // gone since the folder was read
        TsSystemFolderEntry t_entry = {};
        if (!TsSystemStringCreateWithUTF8(t_dirent->d_name, t_entry.name))
        {
            t_success = false;
            break;
        }
        t_entry.is_folder = S_ISDIR(t_info.stx_mode);
        t_entry.data_size = t_entry.is_folder ? 0 : t_info.stx_size;
        t_entry.resource_size = 0;
        bool t_has_birth = (t_info.stx_mask & STATX_BTIME) != 0;
        t_entry.creation_time = TsSystemClampTime(t_has_birth ? t_info.stx_btime.tv_sec : t_info.stx_ctime.tv_sec);
        t_entry.modification_time = TsSystemClampTime(t_info.stx_mtime.tv_sec);
        t_entry.access_time = TsSystemClampTime(t_info.stx_atime.tv_sec);
        t_entry.backup_time = 0;
        t_entry.user_id = t_info.stx_uid;
        t_entry.group_id = t_info.stx_gid;
        t_entry.permissions = t_info.stx_mode & 0777;
        // Linux files carry no creator or type codes.
        memcpy(t_entry.file_type, "????????", 9);
        bool t_continue = p_callback(p_context, &t_entry);
        TsValueRelease(t_entry.name);
        if (!t_continue)
        {
            t_success = false;
            break;
        }
        errno = 0;
    }
    if (t_success && errno != 0)
        t_success = false;
    closedir(t_folder);
    return t_success;
}

bool TsLinuxDesktop::ListFolderEntries(TsSystemListFolderEntriesCallback p_callback, void *p_context)
{
    if (!TsSystemListOneFolder(".", p_callback, p_context))
        return false;
    bool t_files = p_context != nullptr && *static_cast<const uint8_t *>(p_context) != 0;
    if (!t_files)
        return true;
    // Files the engine's bundle keeps in its resources list beside it.
    TsAutoStringRef t_current, t_redirected;
    TsSystemAutoUTF8 t_folder;
    if (GetCurrentFolder(t_current.Out()) && TsSystemRedirectPath(t_current, false, t_redirected.Out()) &&
        t_folder.Set(t_redirected))
        TsSystemListOneFolder(t_folder.Get(), p_callback, p_context);
    return true;
}
