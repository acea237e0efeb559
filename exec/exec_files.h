// The exec-layer Files module: so far the file-related global properties
// (umask, file type, serial settings, console windows, shell command, the
// current and special folders, the folder listings) and the existence tests
// of files, folders and processes.

#ifndef TS_EXEC_FILES_H
#define TS_EXEC_FILES_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

void TsFilesGetUMask(TsExecContext &ctxt, uint32_t &r_value);
void TsFilesSetUMask(TsExecContext &ctxt, uint32_t p_value);
// The getters answer a new reference (empty when unset); the setters keep
// a copy.
void TsFilesGetFileType(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesSetFileType(TsExecContext &ctxt, TsStringRef p_value);
void TsFilesGetSerialControlString(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesSetSerialControlString(TsExecContext &ctxt, TsStringRef p_value);
void TsFilesGetHideConsoleWindows(TsExecContext &ctxt, bool &r_value);
void TsFilesSetHideConsoleWindows(TsExecContext &ctxt, bool p_value);
void TsFilesGetShellCommand(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesSetShellCommand(TsExecContext &ctxt, TsStringRef p_value);

// Disk access must be allowed (execution error 679). The getter fails with
// an empty folder; a failed change puts "can't open directory" into the
// result.
void TsFilesGetCurrentFolder(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesSetCurrentFolder(TsExecContext &ctxt, TsStringRef p_value);

// The special folders from the system layer; the result is cleared.
void TsFilesGetEngineFolder(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetHomeFolder(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetDocumentsFolder(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetDesktopFolder(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetTemporaryFolder(TsExecContext &ctxt, TsStringRef &r_value);

// The entries of the current folder, one a line; disk access must be
// allowed (679) and a failed listing sets the status to error. Folder lists
// begin with ".." when there is any folder. The detailed form of a line is
// name, data size, resource size, creation, modification, access and backup
// times, owner, group, octal permissions and type, separated by commas.
void TsFilesGetFiles(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetDetailedFiles(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetFolders(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetDetailedFolders(TsExecContext &ctxt, TsStringRef &r_value);

// Disk access must be allowed (679). An empty path is no file or folder.
void TsFilesEvalThereIsAFile(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
void TsFilesEvalThereIsNotAFile(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
void TsFilesEvalThereIsAFolder(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
void TsFilesEvalThereIsNotAFolder(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
// Process access must be allowed (681); whether the process table holds a
// process opened under exactly that name.
void TsFilesEvalThereIsAProcess(TsExecContext &ctxt, TsStringRef p_name, bool &r_result);
void TsFilesEvalThereIsNotAProcess(TsExecContext &ctxt, TsStringRef p_name, bool &r_result);

#endif
