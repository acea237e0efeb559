// The Files module's queries and actions: the lists of open files and
// processes, the shell, temporary names, special folders and path forms,
// launching documents, URLs and applications, renaming, deleting and
// creating files, folders and aliases.

#include "exec/exec_files.h"

#include "foundation/foundation-array.h"
#include "foundation/foundation-growable.h"
#include "objects/registries.h"
#include "script/error_codes.h"
#include "system/system.h"

#include <cctype>
#include <cstring>

// [SECTION] Lists

static void TsFilesListNames(TsExecContext &ctxt, _Streamnode *p_table, uint16_t p_count, bool p_ids, TsStringRef &r_value)
{
    TsAutoValueRef<__TsList> t_list;
    bool t_success = TsListCreateMutable('\n', t_list.Out());
    for (uint16_t i = 0; t_success && i < p_count; i++)
        t_success = p_ids ? TsListAppendInteger(t_list, p_table[i].pid) : TsListAppend(t_list, p_table[i].name);
    if (!t_success || !TsListCopyAsString(t_list, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFilesEvalOpenFiles(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesListNames(ctxt, Tsfiles, Tsnfiles, false, r_value);
}

void TsFilesEvalOpenProcesses(TsExecContext &ctxt, TsStringRef &r_value)
{
    IO_cleanprocesses();
    TsFilesListNames(ctxt, Tsprocesses, Tsnprocesses, false, r_value);
}

void TsFilesEvalOpenProcessesIds(TsExecContext &ctxt, TsStringRef &r_value)
{
    IO_cleanprocesses();
    TsFilesListNames(ctxt, Tsprocesses, Tsnprocesses, true, r_value);
}

void TsFilesEvalProcessId(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = int32_t(TsS_getpid());
}

void TsFilesEvalDiskSpace(TsExecContext &ctxt, double &r_value)
{
    r_value = TsS_getfreediskspace();
}

void TsFilesEvalTempName(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!TsS_tmpnam(r_value) && r_value == nullptr)
        r_value = TsValueRetain(kTsEmptyString);
}

static void TsFilesEvalSystemText(TsExecContext &ctxt, bool (*p_getter)(TsStringRef &), TsStringRef &r_value)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    if (!p_getter(r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFilesEvalDriverNames(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesEvalSystemText(ctxt, TsS_getdevices, r_value);
}

void TsFilesEvalDrives(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsFilesEvalSystemText(ctxt, TsS_getdrives, r_value);
}

// [SECTION] Folders and paths

void TsFilesEvalSpecialFolderPath(TsExecContext &ctxt, TsStringRef p_name, TsStringRef &r_value)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsAutoNameRef t_name;
    TsStringRef t_path = nullptr;
    if (!TsNameCreate(p_name, t_name.Out()) || !TsS_getspecialfolder(t_name, t_path))
    {
        TsValueRelease(t_path);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_path == nullptr || TsStringIsEmpty(t_path))
    {
        TsValueRelease(t_path);
        r_value = TsValueRetain(kTsEmptyString);
        ctxt.SetTheResultToStaticCString("folder not found");
        return;
    }
    r_value = t_path;
    ctxt.SetTheResultToEmpty();
}

static void TsFilesEvalPathForm(TsExecContext &ctxt, bool (*p_form)(TsStringRef, TsStringRef &), TsStringRef p_path, TsStringRef &r_value)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsStringRef t_form = nullptr;
    if (p_form(p_path, t_form) && t_form != nullptr)
    {
        r_value = t_form;
        ctxt.SetTheResultToEmpty();
        return;
    }
    TsValueRelease(t_form);
    r_value = TsValueRetain(kTsEmptyString);
    ctxt.SetTheResultToStaticCString("can't get");
}

void TsFilesEvalLongFilePath(TsExecContext &ctxt, TsStringRef p_path, TsStringRef &r_value)
{
    TsFilesEvalPathForm(ctxt, TsS_longfilepath, p_path, r_value);
}

void TsFilesEvalShortFilePath(TsExecContext &ctxt, TsStringRef p_path, TsStringRef &r_value)
{
    TsFilesEvalPathForm(ctxt, TsS_shortfilepath, p_path, r_value);
}

void TsFilesEvalAliasReference(TsExecContext &ctxt, TsStringRef p_path, TsStringRef &r_value)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsStringRef t_target = nullptr;
    if (TsS_resolvealias(p_path, t_target) && t_target != nullptr)
    {
        r_value = t_target;
        ctxt.SetTheResultToEmpty();
        return;
    }
    TsValueRelease(t_target);
    r_value = TsValueRetain(kTsEmptyString);
    const char *t_text = TsS_takeresulttext();
    if (t_text != nullptr && t_text[0] != '\0')
        ctxt.SetTheResultToStaticCString(t_text);
}

// [SECTION] The shell

void TsFilesEvalShell(TsExecContext &ctxt, TsStringRef p_command, TsStringRef &r_output)
{
    if ((Tssecuremode & kTsSecureModeProcess) != 0)
    {
        ctxt.LegacyThrow(kTsExecErrorShellSecure);
        return;
    }
    IO_cleanprocesses();
    int t_status = 0;
    TsStringRef t_output = nullptr;
    if (TsS_runcmd(p_command, t_output, t_status) != IO_NORMAL)
    {
        TsValueRelease(t_output);
        ctxt.LegacyThrow(TsS_takeshellerror() == kTsShellErrorInterrupted ? kTsExecErrorShellAborted : kTsExecErrorShellFailed, p_command);
        return;
    }
    r_output = t_output;
    if (t_status != 0)
        ctxt.SetTheResultToNumber(t_status);
    else
        ctxt.SetTheResultToEmpty();
}

// [SECTION] Launching

void TsFilesExecLaunchDocument(TsExecContext &ctxt, TsStringRef p_path)
{
    if (!ctxt.EnsureProcessIsAllowed())
        return;
    TsS_launch_document(p_path);
    const char *t_text = TsS_takeresulttext();
    if (t_text != nullptr && t_text[0] != '\0')
        ctxt.SetTheResultToStaticCString(t_text);
    else
        ctxt.SetTheResultToEmpty();
}

bool TsFilesEncodeUrl(TsStringRef p_url, TsStringRef &r_encoded)
{
    if (TsStringBeginsWithCString(p_url, "file:", kTsUnicodeCompareOptionCaseless))
    {
        r_encoded = TsValueRetain(p_url);
        return true;
    }
    static const char s_kept[] = "$-_.+!*'%(),;/?:@&=#";
    uint8_t *t_native = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToBytes(p_url, kTsStringEncodingNative, false, t_native, t_count))
        return false;
    // The encoded text, three bytes at most for each byte, as far as a
    // string holds it.
    TsGrowableArray<char> t_text(UINT32_MAX);
    bool t_made = true;
    for (uindex_t i = 0; i < t_count && t_made; i++)
    {
        uint8_t t_char = t_native[i];
        if (t_char < 0x80 && (isalnum(t_char) || (t_char != 0 && strchr(s_kept, t_char) != nullptr)))
            t_made = t_text.Push(char(t_char));
        else
        {
            char t_escape[4];
            snprintf(t_escape, sizeof(t_escape), "%%%02X", t_char);
            t_made = t_text.Append(t_escape, 3);
        }
    }
    TsMemoryDeallocate(t_native);
    return t_made && TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.Data()), uindex_t(t_text.Count()), r_encoded);
}

void TsFilesExecLaunchUrl(TsExecContext &ctxt, TsStringRef p_url)
{
    TsAutoStringRef t_encoded;
    if (!TsFilesEncodeUrl(p_url, t_encoded.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!ctxt.EnsureProcessIsAllowed())
        return;
    TsS_launch_url(t_encoded);
    const char *t_text = TsS_takeresulttext();
    if (t_text != nullptr && t_text[0] != '\0')
        ctxt.SetTheResultToStaticCString(t_text);
    else
        ctxt.SetTheResultToEmpty();
}

void TsFilesExecLaunchApp(TsExecContext &ctxt, TsNameRef p_application, TsStringRef p_document)
{
    if (!ctxt.EnsureProcessIsAllowed())
        return;
    if (TsFilesFindProcess(p_application) >= 0)
    {
        ctxt.SetTheResultToStaticCString("process is already open");
        return;
    }
    TsS_startprocess(p_application, p_document != nullptr ? p_document : kTsEmptyString, kTsFilesModeNeither, false);
    const char *t_text = TsS_takeresulttext();
    if (t_text != nullptr && t_text[0] != '\0')
        ctxt.SetTheResultToStaticCString(t_text);
    else if (t_text != nullptr)
        ctxt.SetTheResultToEmpty();
}

// [SECTION] Changes

void TsFilesExecRename(TsExecContext &ctxt, TsStringRef p_old_path, TsStringRef p_new_path)
{
    // Renaming changes the disk as deleting and creating do.
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    if (TsS_rename(p_old_path, p_new_path))
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't rename file");
}

void TsFilesExecDeleteFile(TsExecContext &ctxt, TsStringRef p_path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    bool t_done = false;
    if (TsS_exists(p_path, true))
    {
        TsAutoNameRef t_name;
        if (TsNameCreate(p_path, t_name.Out()))
        {
            int t_open = TsFilesFindFile(t_name);
            if (t_open >= 0)
                TsFilesCloseFileAt(uint16_t(t_open));
        }
        t_done = TsS_unlink(p_path);
    }
    else if (TsS_exists(p_path, false))
    {
        // An alias of a folder is a link that looks like the folder: when
        // the path is no folder of its own, the link goes, never what it
        // names.
        t_done = TsS_rmdir(p_path) || TsS_unlink(p_path);
    }
    else
    {
        // Nothing the path names is there, but the path itself may be an
        // alias whose file is gone: the link goes; otherwise this fails.
        t_done = TsS_unlink(p_path);
    }
    if (t_done)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't delete that file");
}

void TsFilesExecCreateFolder(TsExecContext &ctxt, TsStringRef p_path)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    if (TsS_mkdir(p_path))
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't create that directory");
}

void TsFilesExecCreateAlias(TsExecContext &ctxt, TsStringRef p_target, TsStringRef p_alias)
{
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    if (TsS_createalias(p_target, p_alias))
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("can't create that alias");
}

// [SECTION] Registry

// The error text of a registry call into the result, or the result cleared.
static void TsFilesRegistryResult(TsExecContext &ctxt, TsStringRef p_error)
{
    if (p_error != nullptr && !TsStringIsEmpty(p_error))
        ctxt.SetTheResultToValue(p_error);
    else
        ctxt.SetTheResultToEmpty();
}

void TsFilesEvalListRegistry(TsExecContext &ctxt, TsStringRef p_key, TsStringRef &r_value)
{
    if ((Tssecuremode & kTsSecureModeRegistryRead) != 0)
    {
        ctxt.LegacyThrow(kTsExecErrorSecureRegistry);
        return;
    }
    TsAutoValueRef<__TsList> t_list;
    TsAutoStringRef t_error;
    bool t_listed = TsS_list_registry(p_key, t_list.Out(), t_error.Out());
    TsFilesRegistryResult(ctxt, t_error);
    if (!t_listed || t_list.Get() == nullptr || (t_error.Get() != nullptr && !TsStringIsEmpty(t_error)))
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!TsListCopyAsString(t_list, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFilesEvalDeleteRegistry(TsExecContext &ctxt, TsStringRef p_key, bool &r_deleted)
{
    if ((Tssecuremode & kTsSecureModeRegistryWrite) != 0)
    {
        ctxt.LegacyThrow(kTsExecErrorSecureRegistry);
        return;
    }
    TsAutoStringRef t_error;
    bool t_done = TsS_delete_registry(p_key, t_error.Out());
    r_deleted = t_done && (t_error.Get() == nullptr || TsStringIsEmpty(t_error));
    TsFilesRegistryResult(ctxt, t_error);
}
