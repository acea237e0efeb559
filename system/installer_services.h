// The system services the installer's internal commands ask for: processes
// and their modules, whether a file or registry key may be deleted, the
// user's attention and balloon notifications. Here only the file question
// has a real answer; there is no registry, no process lister and no
// notification area, and the attention request is a pending flag that a
// window layer may show.

#ifndef TS_SYSTEM_INSTALLER_SERVICES_H
#define TS_SYSTEM_INSTALLER_SERVICES_H

#include "foundation/foundation.h"
#include "system/system.h"

#include <cstdint>

// One process [p_id] with its two descriptive texts; false stops the walk.
typedef bool (*TsSystemListProcessesCallback)(void *p_context, uint32_t p_id, TsStringRef p_path,
                                              TsStringRef p_description);
// One module [p_path] of a process; false stops the walk.
typedef bool (*TsSystemListProcessModulesCallback)(void *p_context, TsStringRef p_path);

// Lists no process: false.
[[nodiscard]] bool TsSystemListProcesses(TsSystemListProcessesCallback p_callback, void *p_context);
// Lists no module: false.
[[nodiscard]] bool TsSystemListProcessModules(uint32_t p_process_id, TsSystemListProcessModulesCallback p_callback,
                                void *p_context);
// There is no registry: false.
bool TsSystemCanDeleteKey(TsStringRef p_key);
// True when the folder holding [p_path] (resolved) lets the current user
// make and remove entries: it is the user's and owner-writable, or the
// user's group's and group-writable, or writable by others. False for a
// path without a "/" or a folder whose status cannot be read.
bool TsSystemCanDeleteFile(TsStringRef p_path);

// Opens the plain file [p_path] for reading, mapped when [p_map] and the
// system can: null when it cannot be opened or is no plain file. A FIFO or a
// device is refused without blocking: the path is opened without waiting and
// judged on its descriptor, and the file is opened again through that
// descriptor, so that what was judged is what is read.
TsSystemFileHandle *TsSystemOpenPlainFile(TsStringRef p_path, bool p_map);

// Asks for the user's attention, replacing a request still pending.
void TsSystemRequestUserAttention();
// Withdraws the pending request, if any.
void TsSystemCancelRequestUserAttention();
// Whether a request is pending (for the window layer and tests).
bool TsSystemUserAttentionRequested();

// There is no notification area: nothing happens.
void TsSystemBalloonNotification(TsStringRef p_title, TsStringRef p_message);

#endif
