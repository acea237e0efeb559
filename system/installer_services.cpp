// The installer's system services on Linux: the deletion check over the
// folder's status, the plain-file open for payloads, and the absent process lister, registry and
// notification area.

#include "system/installer_services.h"

#include "system/system-private.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The pending attention request; main thread only.
static bool s_attention_requested = false;

bool TsSystemListProcesses(TsSystemListProcessesCallback p_callback, void *p_context)
{
    return false;
}

bool TsSystemListProcessModules(uint32_t p_process_id, TsSystemListProcessModulesCallback p_callback, void *p_context)
{
    return false;
}

bool TsSystemCanDeleteKey(TsStringRef p_key)
{
    return false;
}

bool TsSystemCanDeleteFile(TsStringRef p_path)
{
    // A bare name says nothing of its folder: the answer is no, before the
    // resolution would put the current folder in front of it.
    uindex_t t_offset = 0;
    if (p_path == nullptr || !TsStringFirstIndexOfChar(p_path, '/', 0, kTsUnicodeCompareOptionExact, t_offset))
        return false;
    TsAutoStringRef t_resolved, t_native;
    TsSystemAutoUTF8 t_utf8;
    if (!TsS_resolvepath(p_path, t_resolved.Out()) || !Tssystem->PathToNative(t_resolved, t_native.Out()) ||
        !t_utf8.Set(t_native))
        return false;
    std::string t_folder = t_utf8.Get();
    size_t t_slash = t_folder.rfind('/');
    if (t_slash == std::string::npos)
        return false;
    t_folder.resize(t_slash == 0 ? 1 : t_slash);
    struct stat t_info;
    if (stat(t_folder.c_str(), &t_info) != 0)
        return false;
    if (t_info.st_uid == geteuid() && (t_info.st_mode & S_IWUSR) != 0)
        return true;
    if (t_info.st_gid == getegid() && (t_info.st_mode & S_IWGRP) != 0)
        return true;
    return (t_info.st_mode & S_IWOTH) != 0;
}

TsSystemFileHandle *TsSystemOpenPlainFile(TsStringRef p_path, bool p_map)
{
    TsAutoStringRef t_resolved, t_native, t_reopen;
    TsSystemAutoUTF8 t_utf8;
    if (p_path == nullptr || !TsS_resolvepath(p_path, t_resolved.Out()) ||
        !Tssystem->PathToNative(t_resolved, t_native.Out()) || !t_utf8.Set(t_native))
        return nullptr;
    int t_judged = open(t_utf8.Get(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (t_judged < 0)
        return nullptr;
    struct stat t_info;
    bool t_plain = fstat(t_judged, &t_info) == 0 && S_ISREG(t_info.st_mode) &&
                   TsStringFormat(t_reopen.Out(), "/proc/self/fd/%d", t_judged);
    TsSystemFileHandle *t_file = t_plain ? TsS_open(t_reopen, kTsOpenModeRead, p_map, false, 0) : nullptr;
    close(t_judged);
    return t_file;
}

void TsSystemRequestUserAttention()
{
    s_attention_requested = true;
}

void TsSystemCancelRequestUserAttention()
{
    s_attention_requested = false;
}

bool TsSystemUserAttentionRequested()
{
    return s_attention_requested;
}

void TsSystemBalloonNotification(TsStringRef p_title, TsStringRef p_message)
{
    // Nothing to show: this platform has no balloon notifications.
}
