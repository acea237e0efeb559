// The Files module's global properties and existence tests: thin wrappers
// of the system layer with the secure-mode checks, result texts and error
// numbers around them.

#include "exec/exec_files.h"

#include "foundation/foundation-array.h"
#include "objects/names.h"
#include "objects/registries.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "system/system.h"
#include "exec/exec_settings.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

// [SECTION] Helpers

static void TsFilesSetResult(const char *p_text)
{
    if (Tsresult != nullptr)
        Tsresult->sets(reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text)));
}

static void TsFilesClearResult()
{
    if (Tsresult != nullptr)
        Tsresult->clear();
}

// [SECTION] Settings

void TsFilesGetUMask(TsExecContext &ctxt, uint32_t &r_value)
{
    // The mask can only be read by setting it: set 0, then put it back.
    uint16_t t_mask = Tssystem->UMask(0);
    Tssystem->UMask(t_mask);
    r_value = t_mask;
}

void TsFilesSetUMask(TsExecContext &ctxt, uint32_t p_value)
{
    Tssystem->UMask(uint16_t(p_value));
}

void TsFilesGetFileType(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsfiletype, r_value);
}

void TsFilesSetFileType(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsfiletype, p_value);
}

void TsFilesGetSerialControlString(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsserialcontrolsettings, r_value);
}

void TsFilesSetSerialControlString(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsserialcontrolsettings, p_value);
}

void TsFilesGetHideConsoleWindows(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tshidewindows;
}

void TsFilesSetHideConsoleWindows(TsExecContext &ctxt, bool p_value)
{
    Tshidewindows = p_value;
}

void TsFilesGetShellCommand(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tsshellcmd, r_value);
}

void TsFilesSetShellCommand(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tsshellcmd, p_value);
}

// [SECTION] Folders

void TsFilesGetCurrentFolder(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsStringRef t_folder = nullptr;
    TsS_getcurdir(t_folder);
    if (t_folder == nullptr || TsStringIsEmpty(t_folder))
    {
        TsValueRelease(t_folder);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value = t_folder;
}

void TsFilesSetCurrentFolder(TsExecContext &ctxt, TsStringRef p_value)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    if (!TsS_setcurdir(p_value))
        TsFilesSetResult("can't open directory");
}

// The special folder [p_name] names ([p_constant] when the name constants
// exist); the empty string when the system layer has none.
static void TsFilesGetSpecialFolder(TsExecContext &ctxt, TsNameRef p_constant, const char *p_name, TsStringRef &r_value)
{
    TsAutoNameRef t_name;
    TsNameRef t_type = p_constant;
    if (t_type == nullptr)
    {
        if (!TsNameCreateWithCString(p_name, t_name.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_type = t_name;
    }
    TsStringRef t_path = nullptr;
    if (!TsS_getspecialfolder(t_type, t_path) || t_path == nullptr)
    {
        TsValueRelease(t_path);
        t_path = TsValueRetain(kTsEmptyString);
    }
    r_value = t_path;
    TsFilesClearResult();
}

void TsFilesGetEngineFolder(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetSpecialFolder(ctxt, TsN_engine, "engine", r_value);
}

void TsFilesGetHomeFolder(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetSpecialFolder(ctxt, TsN_home, "home", r_value);
}

void TsFilesGetDocumentsFolder(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetSpecialFolder(ctxt, TsN_documents, "documents", r_value);
}

void TsFilesGetDesktopFolder(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetSpecialFolder(ctxt, TsN_desktop, "desktop", r_value);
}

void TsFilesGetTemporaryFolder(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetSpecialFolder(ctxt, TsN_temporary, "temporary", r_value);
}

// [SECTION] Listings

namespace
{
// The system object reads the files flag as the first byte of the context.
struct TsFilesListingState
{
    bool files;
    bool detailed;
    bool any_folder;
    TsListRef list;
};
} // namespace

static bool TsFilesListEntry(void *p_context, const TsSystemFolderEntry *p_entry)
{
    TsFilesListingState &t_state = *static_cast<TsFilesListingState *>(p_context);
    if (p_entry->is_folder == t_state.files)
        return true;
    if (!t_state.files && !t_state.any_folder)
    {
        t_state.any_folder = true;
        if (!TsStringIsEqualToCString(p_entry->name, "..", kTsUnicodeCompareOptionExact) &&
            !TsListAppendCString(t_state.list, ".."))
            return false;
    }
    if (!t_state.detailed)
        return TsListAppend(t_state.list, p_entry->name);

    char t_details[192];
    snprintf(t_details, sizeof(t_details), ",%" PRIu64 ",%" PRIu64 ",%u,%u,%u,%u,%d,%d,%03o,%.8s", p_entry->data_size,
             p_entry->resource_size, p_entry->creation_time, p_entry->modification_time, p_entry->access_time,
             p_entry->backup_time, int(p_entry->user_id), int(p_entry->group_id), p_entry->permissions & 0777,
             p_entry->file_type);
    TsAutoStringRef t_line;
    return TsStringMutableCopy(p_entry->name, t_line.Out()) && TsStringAppendNativeChars(t_line, reinterpret_cast<const char_t *>(t_details), uindex_t(strlen(t_details))) &&
           TsListAppend(t_state.list, t_line);
}

// [p_empty_on_failure]: a listing that fails answers empty instead of
// setting the status to error.
static void TsFilesGetEntries(TsExecContext &ctxt, bool p_files, bool p_detailed, TsStringRef &r_value,
                              bool p_empty_on_failure = false)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsFilesListingState t_state = {p_files, p_detailed, false, nullptr};
    if (!TsListCreateMutable('\n', t_state.list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_listed = Tssystem->ListFolderEntries(TsFilesListEntry, &t_state);
    if (!t_listed && p_empty_on_failure)
        r_value = TsValueRetain(kTsEmptyString);
    else if (!t_listed || !TsListCopyAsString(t_state.list, r_value))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_state.list);
}

void TsFilesGetFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetEntries(ctxt, true, false, r_value);
}

void TsFilesGetDetailedFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetEntries(ctxt, true, true, r_value);
}

void TsFilesGetFolders(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetEntries(ctxt, false, false, r_value);
}

void TsFilesGetDetailedFolders(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetEntries(ctxt, false, true, r_value);
}

void TsFilesEvalFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetEntries(ctxt, true, false, r_value, true);
}

void TsFilesEvalDirectories(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesGetEntries(ctxt, false, false, r_value, true);
}

// [SECTION] Existence tests

// Whether a file (or folder) is at [p_path], resolved as every path given
// to the system layer is.
static bool TsFilesExists(TsStringRef p_path, bool p_file)
{
    if (p_path == nullptr || TsStringIsEmpty(p_path))
        return false;
    TsAutoStringRef t_resolved, t_native;
    if (!TsS_resolvepath(p_path, t_resolved.Out()) || !TsS_pathtonative(t_resolved, t_native.Out()))
        return false;
    return p_file ? Tssystem->FileExists(t_native) : Tssystem->FolderExists(t_native);
}

void TsFilesEvalThereIsAFile(TsExecContext &ctxt, TsStringRef p_path, bool &r_result)
{
    if (ctxt.EnsureDiskAccessIsAllowed())
        r_result = TsFilesExists(p_path, true);
}

void TsFilesEvalThereIsNotAFile(TsExecContext &ctxt, TsStringRef p_path, bool &r_result)
{
    if (ctxt.EnsureDiskAccessIsAllowed())
        r_result = !TsFilesExists(p_path, true);
}

void TsFilesEvalThereIsAFolder(TsExecContext &ctxt, TsStringRef p_path, bool &r_result)
{
    if (ctxt.EnsureDiskAccessIsAllowed())
        r_result = TsFilesExists(p_path, false);
}

void TsFilesEvalThereIsNotAFolder(TsExecContext &ctxt, TsStringRef p_path, bool &r_result)
{
    if (ctxt.EnsureDiskAccessIsAllowed())
        r_result = !TsFilesExists(p_path, false);
}

// Names are unique per exact text, so the exact match is identity.
static bool TsFilesProcessExists(TsStringRef p_name)
{
    IO_cleanprocesses();
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return false;
    for (uint16_t i = Tsnprocesses; i > 0; i--)
        if (Tsprocesses[i - 1].name == t_name)
            return true;
    return false;
}

void TsFilesEvalThereIsAProcess(TsExecContext &ctxt, TsStringRef p_name, bool &r_result)
{
    if (ctxt.EnsureProcessIsAllowed())
        r_result = TsFilesProcessExists(p_name);
}

void TsFilesEvalThereIsNotAProcess(TsExecContext &ctxt, TsStringRef p_name, bool &r_result)
{
    if (ctxt.EnsureProcessIsAllowed())
        r_result = !TsFilesProcessExists(p_name);
}
