// The function layer over the system object's files: opening, whole text
// and binary files with byte-order marks and line endings, the one-call
// file and folder changes, temporary names and folder listings. Every path
// is resolved and turned into native form here, once.

#include "system/replacement_file.h"
#include "system/system-private.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const char *TsSystemTemporaryFolder();
int TsSystemCreateTemporaryFile(std::string &r_path);

// The native form of [p_path] resolved; false when either step fails.
static bool TsSystemNativePath(TsStringRef p_path, TsStringRef &r_native)
{
    TsAutoStringRef t_resolved;
    return p_path != nullptr && TsS_resolvepath(p_path, t_resolved.Out()) && Tssystem->PathToNative(t_resolved, r_native);
}

TsSystemFileHandle *TsS_open(TsStringRef p_path, uint32_t p_mode, bool p_map, bool p_driver, int64_t p_offset)
{
    TsAutoStringRef t_native;
    if (!TsSystemNativePath(p_path, t_native.Out()))
        return nullptr;
    TsSystemFileHandle *t_handle = p_driver ? Tssystem->OpenDevice(t_native, p_mode) : Tssystem->OpenFile(t_native, p_mode, p_map);
    if (t_handle == nullptr)
        return nullptr;
    // A file that cannot be put at its end or at the given offset is not
    // opened: its reads and writes would land elsewhere.
    bool t_placed = true;
    if (p_mode == kTsOpenModeAppend)
        t_placed = t_handle->Seek(0, -1);
    else if (p_offset != 0)
        t_placed = t_handle->Seek(p_offset, 1);
    if (!t_placed)
    {
        t_handle->Close();
        return nullptr;
    }
    return t_handle;
}

TsFileEncodingType TsS_resolve_BOM(TsSystemFileHandle *p_handle)
{
    int64_t t_position = p_handle->Tell();
    int64_t t_size = p_handle->GetFileSize();
    TsFileEncodingType t_type = kTsFileEncodingTypeNative;
    uint8_t t_bytes[4];
    uint32_t t_read = 0;
    if (!p_handle->Seek(0, 1))
        return t_type;
    if (t_size >= 4 && p_handle->Read(t_bytes, 4, t_read) && t_read == 4 &&
        ((t_bytes[0] == 0xFF && t_bytes[1] == 0xFE && t_bytes[2] == 0 && t_bytes[3] == 0) ||
         (t_bytes[0] == 0 && t_bytes[1] == 0 && t_bytes[2] == 0xFE && t_bytes[3] == 0xFF)))
        t_type = t_bytes[0] == 0xFF ? kTsFileEncodingTypeUTF32LE : kTsFileEncodingTypeUTF32BE;
    else if (t_size >= 2 && p_handle->Seek(0, 1) && p_handle->Read(t_bytes, 2, t_read) && t_read == 2 &&
             ((t_bytes[0] == 0xFF && t_bytes[1] == 0xFE) || (t_bytes[0] == 0xFE && t_bytes[1] == 0xFF)))
        t_type = t_bytes[0] == 0xFF ? kTsFileEncodingTypeUTF16LE : kTsFileEncodingTypeUTF16BE;
    else if (t_size >= 3 && p_handle->Seek(0, 1) && p_handle->Read(t_bytes, 3, t_read) && t_read == 3 &&
             t_bytes[0] == 0xEF && t_bytes[1] == 0xBB && t_bytes[2] == 0xBF)
        t_type = kTsFileEncodingTypeUTF8;
    // The handle sought its start above, so it can go back where it was.
    (void)p_handle->Seek(t_position, 1);
    return t_type;
}

uint32_t TsS_BOM_length(TsFileEncodingType p_type)
{
    switch (p_type)
    {
    case kTsFileEncodingTypeUTF8: return 3;
    case kTsFileEncodingTypeUTF16LE:
    case kTsFileEncodingTypeUTF16BE: return 2;
    case kTsFileEncodingTypeUTF32LE:
    case kTsFileEncodingTypeUTF32BE: return 4;
    default: return 0;
    }
}

TsStringEncoding TsS_BOM_string_encoding(TsFileEncodingType p_type)
{
    switch (p_type)
    {
    case kTsFileEncodingTypeUTF8: return kTsStringEncodingUTF8;
    case kTsFileEncodingTypeUTF16LE: return kTsStringEncodingUTF16LE;
    case kTsFileEncodingTypeUTF16BE: return kTsStringEncodingUTF16BE;
    case kTsFileEncodingTypeUTF32LE: return kTsStringEncodingUTF32LE;
    case kTsFileEncodingTypeUTF32BE: return kTsStringEncodingUTF32BE;
    default: return kTsStringEncodingNative;
    }
}

// [SECTION] Whole files

// Reads the whole of [p_path]: a new block (free with TsMemoryDeallocate)
// or false with the result text set.
static bool TsSystemReadWholeFile(TsStringRef p_path, TsSystemFileHandle *&r_handle, uint8_t *&r_bytes, uint32_t &r_length)
{
    if (!TsSecureModeCanAccessDisk())
    {
        TsSystemResultSetCString("can't open file");
        return false;
    }
    TsAutoStringRef t_native;
    TsSystemFileHandle *t_handle = nullptr;
    if (TsSystemNativePath(p_path, t_native.Out()))
        t_handle = Tssystem->OpenFile(t_native, kTsOpenModeRead, false);
    if (t_handle == nullptr)
    {
        TsSystemResultSetCString("can't open file");
        return false;
    }
    int64_t t_size = t_handle->GetFileSize();
    // A value counts in 32 bits: a larger file cannot be held.
    void *t_block = nullptr;
    bool t_success = t_size >= 0 && uint64_t(t_size) < UINT32_MAX && TsMemoryAllocate(size_t(t_size) + 1, t_block);
    uint32_t t_done = 0;
    while (t_success && t_done < uint32_t(t_size) && !Tsabortscript)
    {
        uint32_t t_read = 0;
        if (!t_handle->Read(static_cast<uint8_t *>(t_block) + t_done, uint32_t(t_size) - t_done, t_read) || t_read == 0)
            break;
        t_done += t_read;
    }
    if (!t_success || t_done != uint64_t(t_size))
    {
        TsMemoryDeallocate(t_block);
        t_handle->Close();
        TsSystemResultSetCString("error reading file");
        return false;
    }
    r_handle = t_handle;
    r_bytes = static_cast<uint8_t *>(t_block);
    r_length = t_done;
    return true;
}

bool TsS_loadtextfile(TsStringRef p_path, TsStringRef &r_text)
{
    TsSystemFileHandle *t_handle = nullptr;
    uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    if (!TsSystemReadWholeFile(p_path, t_handle, t_bytes, t_length))
        return false;
    TsFileEncodingType t_type = TsS_resolve_BOM(t_handle);
    t_handle->Close();
    uint32_t t_skip = TsS_BOM_length(t_type);
    TsAutoStringRef t_decoded;
    bool t_success = TsStringCreateWithBytes(t_bytes + t_skip, t_length - t_skip, TsS_BOM_string_encoding(t_type), false, t_decoded.Out()) &&
                     TsStringConvertLineEndingsToWendrake(t_decoded, r_text);
    TsMemoryDeallocate(t_bytes);
    if (!t_success)
    {
        TsSystemResultSetCString("error reading file");
        return false;
    }
    TsSystemResultClear();
    return true;
}

bool TsS_loadbinaryfile(TsStringRef p_path, TsDataRef &r_data)
{
    TsSystemFileHandle *t_handle = nullptr;
    uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    if (!TsSystemReadWholeFile(p_path, t_handle, t_bytes, t_length))
        return false;
    t_handle->Close();
    if (!TsDataCreateWithBytesAndRelease(t_bytes, t_length, r_data))
    {
        TsMemoryDeallocate(t_bytes);
        TsSystemResultSetCString("error reading file");
        return false;
    }
    TsSystemResultClear();
    return true;
}

// Writes [p_bytes] over the file at [p_path] in place: for what cannot be
// replaced by a rename (a device, a pipe, a file in a folder that takes no
// new file).
static bool TsSystemWriteWholeFileInPlace(TsStringRef p_native, const uint8_t *p_bytes, uindex_t p_length)
{
    TsSystemFileHandle *t_handle = Tssystem->OpenFile(p_native, kTsOpenModeWrite, false);
    if (t_handle == nullptr)
    {
        TsSystemResultSetCString("can't open file");
        return false;
    }
    bool t_success = t_handle->Write(p_bytes, p_length) && t_handle->Flush();
    t_handle->Close();
    if (!t_success)
    {
        TsSystemResultSetCString("error writing file");
        return false;
    }
    TsSystemResultClear();
    return true;
}

// A plain file's content is replaced whole: the bytes go to a new file
// beside it, which takes its name only once complete, so a full disk or a
// failure half-way leaves the old content as it was. A symbolic link at the
// path is followed, as writing to it would: the file it names is replaced
// and the link stays. The new file keeps the old one's permission bits.
static bool TsSystemWriteWholeFile(TsStringRef p_path, const uint8_t *p_bytes, uindex_t p_length)
{
    if (!TsSecureModeCanAccessDisk())
    {
        TsSystemResultSetCString("can't open file");
        return false;
    }
    TsAutoStringRef t_native;
    TsSystemAutoUTF8 t_utf8;
    if (!TsSystemNativePath(p_path, t_native.Out()) || !t_utf8.Set(t_native))
    {
        TsSystemResultSetCString("can't open file");
        return false;
    }
    // Where the bytes land: the file a final link names, when there is one.
    struct stat t_info;
    bool t_exists = stat(t_utf8.Get(), &t_info) == 0;
    TsAutoStringRef t_target(TsValueRetain(t_native.Get()));
    if (t_exists && S_ISREG(t_info.st_mode))
    {
        char *t_real = realpath(t_utf8.Get(), nullptr);
        if (t_real != nullptr)
        {
            TsStringRef t_real_string = nullptr;
            if (TsStringCreateWithBytes(reinterpret_cast<const byte_t *>(t_real), uindex_t(strlen(t_real)),
                                        kTsStringEncodingUTF8, false, t_real_string))
                t_target.Reset(t_real_string);
            free(t_real);
        }
    }
    else if (t_exists || lstat(t_utf8.Get(), &t_info) == 0)
        return TsSystemWriteWholeFileInPlace(t_native, p_bytes, p_length); // no plain file, or a dangling link
    // A file the process may not write is not replaced either, though its
    // folder would take a new file.
    if (t_exists && access(t_utf8.Get(), W_OK) != 0)
    {
        TsSystemResultSetCString("can't open file");
        return false;
    }

    TsSystemReplacement t_replacement{nullptr, nullptr, nullptr};
    if (!TsS_openreplacement(t_target, t_replacement))
    {
        // A folder that takes no new file may still let its file be written.
        if (t_exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            return TsSystemWriteWholeFileInPlace(t_native, p_bytes, p_length);
        TsSystemResultSetCString("can't open file");
        return false;
    }
    if (!t_replacement.handle->Write(p_bytes, p_length))
    {
        TsS_discardreplacement(t_replacement);
        TsSystemResultSetCString("error writing file");
        return false;
    }
    if (!TsS_commitreplacement(t_replacement))
    {
        TsSystemResultSetCString("error writing file");
        return false;
    }
    TsSystemResultClear();
    return true;
}

bool TsS_savetextfile(TsStringRef p_path, TsStringRef p_text)
{
    // Line feed is the native line ending of Linux text files: the text
    // goes out with the line endings the engine holds.
    TsAutoValueRef<__TsData> t_bytes;
    if (!TsStringEncode(p_text, kTsStringEncodingNative, false, t_bytes.Out()))
    {
        TsSystemResultSetCString("error writing file");
        return false;
    }
    return TsSystemWriteWholeFile(p_path, TsDataGetBytePtr(t_bytes), TsDataGetLength(t_bytes));
}

bool TsS_savebinaryfile(TsStringRef p_path, TsDataRef p_data)
{
    return TsSystemWriteWholeFile(p_path, TsDataGetBytePtr(p_data), TsDataGetLength(p_data));
}

// [SECTION] Files and folders

bool TsS_mkdir(TsStringRef p_path)
{
    TsAutoStringRef t_native;
    return TsSystemNativePath(p_path, t_native.Out()) && Tssystem->CreateFolder(t_native);
}

// Removing and renaming act on a final link itself: following it would
// delete or move the file an alias names and leave the alias dangling.

bool TsS_rmdir(TsStringRef p_path)
{
    TsAutoStringRef t_native;
    return p_path != nullptr && TsSystemResolveKeepingLinkToNative(p_path, t_native.Out()) &&
           Tssystem->DeleteFolder(t_native);
}

bool TsS_unlink(TsStringRef p_path)
{
    TsAutoStringRef t_native;
    return p_path != nullptr && TsSystemResolveKeepingLinkToNative(p_path, t_native.Out()) &&
           Tssystem->DeleteFile(t_native);
}

bool TsS_rename(TsStringRef p_old_path, TsStringRef p_new_path)
{
    TsAutoStringRef t_old, t_new;
    return p_old_path != nullptr && p_new_path != nullptr &&
           TsSystemResolveKeepingLinkToNative(p_old_path, t_old.Out()) &&
           TsSystemResolveKeepingLinkToNative(p_new_path, t_new.Out()) && Tssystem->RenameFileOrFolder(t_old, t_new);
}

bool TsS_backup(TsStringRef p_path, TsStringRef p_backup_path)
{
    TsAutoStringRef t_path, t_backup;
    return TsSystemNativePath(p_path, t_path.Out()) && TsSystemNativePath(p_backup_path, t_backup.Out()) &&
           Tssystem->BackupFile(t_path, t_backup);
}

bool TsS_unbackup(TsStringRef p_backup_path, TsStringRef p_path)
{
    TsAutoStringRef t_path, t_backup;
    return TsSystemNativePath(p_backup_path, t_backup.Out()) && TsSystemNativePath(p_path, t_path.Out()) &&
           Tssystem->UnbackupFile(t_backup, t_path);
}

bool TsS_exists(TsStringRef p_path, bool p_file)
{
    TsAutoStringRef t_native;
    if (p_path == nullptr || TsStringIsEmpty(p_path) || !TsSystemNativePath(p_path, t_native.Out()))
        return false;
    return p_file ? Tssystem->FileExists(t_native) : Tssystem->FolderExists(t_native);
}

bool TsS_noperm(TsStringRef p_path)
{
    TsAutoStringRef t_native;
    return TsSystemNativePath(p_path, t_native.Out()) && Tssystem->FileNotAccessible(t_native);
}

bool TsS_chmod(TsStringRef p_path, uint16_t p_mask)
{
    TsAutoStringRef t_native;
    return TsSystemNativePath(p_path, t_native.Out()) && Tssystem->ChangePermissions(t_native, p_mask);
}

uint16_t TsS_getumask()
{
    uint16_t t_old = Tssystem->UMask(0);
    Tssystem->UMask(t_old);
    return t_old;
}

uint16_t TsS_setumask(uint16_t p_mask)
{
    return Tssystem->UMask(p_mask);
}

bool TsS_tmpnam(TsStringRef &r_path)
{
    return Tssystem->GetTemporaryFileName(r_path);
}

int TsS_tmpfile(TsStringRef &r_path)
{
    std::string t_path;
    int t_fd = TsSystemCreateTemporaryFile(t_path);
    if (t_fd < 0)
        return -1;
    if (!TsSystemStringCreateWithUTF8(t_path.data(), t_path.size(), r_path))
    {
        close(t_fd);
        unlink(t_path.c_str());
        return -1;
    }
    return t_fd;
}

double TsS_getfreediskspace()
{
    return Tssystem->GetFreeDiskSpace();
}

bool TsS_getdrives(TsStringRef &r_drives)
{
    return Tssystem->GetDrives(r_drives);
}

bool TsS_getdevices(TsStringRef &r_devices)
{
    return Tssystem->GetDevices(r_devices);
}

// [SECTION] Folder listings

namespace
{
struct TsSystemEntriesState
{
    bool files; // first: ListFolderEntries reads it as the context's first byte
    bool detailed;
    bool dotdot_added;
    TsListRef list;
};
}

static bool TsSystemEntriesCallback(void *p_context, const TsSystemFolderEntry *p_entry)
{
    TsSystemEntriesState &t_state = *static_cast<TsSystemEntriesState *>(p_context);
    if (p_entry->is_folder == t_state.files)
        return true;
    if (!t_state.files && !t_state.dotdot_added)
    {
        t_state.dotdot_added = true;
        if (!TsStringIsEqualToCString(p_entry->name, "..", kTsUnicodeCompareOptionExact) &&
            !TsListAppendCString(t_state.list, ".."))
            return false;
    }
    if (!t_state.detailed)
        return TsListAppend(t_state.list, p_entry->name);
    TsAutoStringRef t_line;
    return TsStringFormat(t_line.Out(), "%@,%lld,%lld,%u,%u,%u,%u,%d,%d,%03o,%.8s", p_entry->name,
                          (long long)p_entry->data_size, (long long)p_entry->resource_size, p_entry->creation_time,
                          p_entry->modification_time, p_entry->access_time, p_entry->backup_time,
                          int(p_entry->user_id), int(p_entry->group_id), p_entry->permissions, p_entry->file_type) &&
           TsListAppend(t_state.list, t_line);
}

bool TsS_getentries(bool p_files, bool p_detailed, TsListRef &r_list)
{
    TsSystemEntriesState t_state = {p_files, p_detailed, false, nullptr};
    if (!TsListCreateMutable('\n', t_state.list))
        return false;
    if (!Tssystem->ListFolderEntries(TsSystemEntriesCallback, &t_state))
    {
        TsValueRelease(t_state.list);
        return false;
    }
    r_list = t_state.list;
    return true;
}
