// The exec-layer Files module: so far the file-related global properties
// (umask, file type, serial settings, console windows, shell command, the
// current and special folders, the folder listings) and the existence tests
// of files, folders and processes.

#ifndef TS_EXEC_FILES_H
#define TS_EXEC_FILES_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "system/system.h"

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

// Disk access must be allowed (kTsExecErrorSecureDisk). The getter fails with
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
// allowed (kTsExecErrorSecureDisk) and a failed listing sets the status to error. Folder lists
// begin with ".." when there is any folder. The detailed form of a line is
// name, data size, resource size, creation, modification, access and backup
// times, owner, group, octal permissions and type, separated by commas.
void TsFilesGetFiles(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetDetailedFiles(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetFolders(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesGetDetailedFolders(TsExecContext &ctxt, TsStringRef &r_value);
// The files and the folders functions: as the plain listings, but empty
// when the listing fails.
void TsFilesEvalFiles(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalDirectories(TsExecContext &ctxt, TsStringRef &r_value);

// Disk access must be allowed (kTsExecErrorSecureDisk). An empty path is no file or folder.
void TsFilesEvalThereIsAFile(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
void TsFilesEvalThereIsNotAFile(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
void TsFilesEvalThereIsAFolder(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
void TsFilesEvalThereIsNotAFolder(TsExecContext &ctxt, TsStringRef p_path, bool &r_result);
// Process access must be allowed (kTsExecErrorSecureProcess); whether the process table holds a
// process opened under exactly that name.
void TsFilesEvalThereIsAProcess(TsExecContext &ctxt, TsStringRef p_name, bool &r_result);
void TsFilesEvalThereIsNotAProcess(TsExecContext &ctxt, TsStringRef p_name, bool &r_result);

// [SECTION] Streams

// The access modes of open files and processes.
enum TsFilesMode : uint32_t
{
    kTsFilesModeAppend = 0,
    kTsFilesModeNeither = 1,
    kTsFilesModeRead = 3,
    kTsFilesModeWrite = 4,
    kTsFilesModeUpdate = 5,
};

// The units of reads and writes.
enum TsFilesUnit : int
{
    kTsFilesUnitByte = 1,
    kTsFilesUnitCharacter = 2,
    kTsFilesUnitCodepoint = 3,
    kTsFilesUnitCodeunit = 4,
    kTsFilesUnitInt1 = 5,
    kTsFilesUnitInt2 = 6,
    kTsFilesUnitInt4 = 7,
    kTsFilesUnitInt8 = 8,
    kTsFilesUnitItem = 9,
    kTsFilesUnitLine = 10,
    kTsFilesUnitParagraph = 11,
    kTsFilesUnitReal4 = 12,
    kTsFilesUnitReal8 = 13,
    kTsFilesUnitToken = 14,
    kTsFilesUnitSentence = 15,
    kTsFilesUnitWord = 16,
    kTsFilesUnitTrueword = 17,
    kTsFilesUnitUInt1 = 18,
    kTsFilesUnitUInt2 = 19,
    kTsFilesUnitUInt4 = 20,
    kTsFilesUnitUInt8 = 21,
    kTsFilesUnitElement = 22,
    kTsFilesUnitKey = 23,
};

// The open-file table's entry of [p_name] (caseless, newest first), or -1;
// the process lookup discards ended processes first.
int TsFilesFindFile(TsNameRef p_name);
int TsFilesFindProcess(TsNameRef p_name);
// Closes and forgets one entry of the open-file table, or all of them.
void TsFilesCloseFileAt(uint16_t p_index);
void TsFilesCloseAllFiles();

// Disk access (kTsExecErrorSecureDisk); an open file of the name is closed first. Encoding 0
// is resolved from the file's byte-order mark. "can't open that file".
void TsFilesExecOpenFile(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding);
void TsFilesExecOpenDriver(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding);
// Process access (kTsExecErrorSecureProcess); "process is already open", or the start's text.
void TsFilesExecOpenProcess(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding);
void TsFilesExecOpenElevatedProcess(TsExecContext &ctxt, TsNameRef p_name, int p_mode, int p_encoding);
void TsFilesExecCloseFile(TsExecContext &ctxt, TsNameRef p_name);
void TsFilesExecCloseDriver(TsExecContext &ctxt, TsNameRef p_name);
void TsFilesExecCloseProcess(TsExecContext &ctxt, TsNameRef p_name);

// Writes [p_text] in [p_unit] with [p_encoding]: text units as encoded
// text, numeric units as comma-separated numbers (kTsExecErrorWriteNotNumber for a piece that is
// no number).
[[nodiscard]] IO_stat TsFilesExecWriteToStream(TsExecContext &ctxt, TsSystemFileHandle *p_handle, TsStringRef p_text, int p_unit, uint32_t p_encoding);
void TsFilesExecWriteToFileOrDriver(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit);
// A negative [p_offset] counts from the end.
void TsFilesExecWriteToFileOrDriverAt(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit, int64_t p_offset);
void TsFilesExecWriteToFileOrDriverAtEnd(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit);
void TsFilesExecWriteToProcess(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_text, int p_unit);
void TsFilesExecWriteToStdout(TsExecContext &ctxt, TsStringRef p_text, int p_unit);
void TsFilesExecWriteToStderr(TsExecContext &ctxt, TsStringRef p_text, int p_unit);

// kTsExecErrorSeekNotOpen when the file is not open, kTsExecErrorSeekFailed when the seek fails.
void TsFilesExecSeekToEofInFile(TsExecContext &ctxt, TsNameRef p_name);
void TsFilesExecSeekAbsoluteInFile(TsExecContext &ctxt, int64_t p_offset, TsNameRef p_name);
void TsFilesExecSeekRelativeInFile(TsExecContext &ctxt, int64_t p_offset, TsNameRef p_name);

// The signal a kill names: a number as its absolute value, a standard name
// ("hup", "int", "kill", "term", "usr1", "xfsz" ...) caselessly as its own
// signal, anything else 15.
int TsFilesSignalNumber(TsStringRef p_signal);
// Process access (kTsExecErrorSecureProcess). By name, or by a process id when no process of
// that name is open; 9 and 15 close the pipes and wait briefly for the end.
void TsFilesExecKillProcess(TsExecContext &ctxt, TsStringRef p_process, TsStringRef p_signal);

// [SECTION] Queries and actions

void TsFilesEvalOpenFiles(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalOpenProcesses(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalOpenProcessesIds(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalProcessId(TsExecContext &ctxt, int32_t &r_value);
void TsFilesEvalDiskSpace(TsExecContext &ctxt, double &r_value);
void TsFilesEvalTempName(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalDriverNames(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalDrives(TsExecContext &ctxt, TsStringRef &r_value);
void TsFilesEvalSpecialFolderPath(TsExecContext &ctxt, TsStringRef p_name, TsStringRef &r_value);
void TsFilesEvalLongFilePath(TsExecContext &ctxt, TsStringRef p_path, TsStringRef &r_value);
void TsFilesEvalShortFilePath(TsExecContext &ctxt, TsStringRef p_path, TsStringRef &r_value);
void TsFilesEvalAliasReference(TsExecContext &ctxt, TsStringRef p_path, TsStringRef &r_value);
// kTsExecErrorShellSecure when processes are barred, kTsExecErrorShellFailed when the shell cannot run, kTsExecErrorShellAborted when
// it was interrupted; a non-zero exit status goes into the result.
void TsFilesEvalShell(TsExecContext &ctxt, TsStringRef p_command, TsStringRef &r_output);
void TsFilesExecLaunchDocument(TsExecContext &ctxt, TsStringRef p_path);
// Percent-encodes a URL for launching; "file:" URLs stay as they are.
[[nodiscard]] bool TsFilesEncodeUrl(TsStringRef p_url, TsStringRef &r_encoded);
void TsFilesExecLaunchUrl(TsExecContext &ctxt, TsStringRef p_url);
void TsFilesExecLaunchApp(TsExecContext &ctxt, TsNameRef p_application, TsStringRef p_document);
void TsFilesExecRename(TsExecContext &ctxt, TsStringRef p_old_path, TsStringRef p_new_path);
void TsFilesExecDeleteFile(TsExecContext &ctxt, TsStringRef p_path);
void TsFilesExecCreateFolder(TsExecContext &ctxt, TsStringRef p_path);
void TsFilesExecCreateAlias(TsExecContext &ctxt, TsStringRef p_target, TsStringRef p_alias);
// The registry functions: registry reading (listing) or writing (deleting)
// must be allowed (kTsExecErrorSecureRegistry); this system has no registry, so the result is
// "not supported" and the answer empty or false.
void TsFilesEvalListRegistry(TsExecContext &ctxt, TsStringRef p_key, TsStringRef &r_value);
void TsFilesEvalDeleteRegistry(TsExecContext &ctxt, TsStringRef p_key, bool &r_deleted);

// [SECTION] Reading

// What one read asks for; the operations below fill one in.
enum TsFilesReadSource : int
{
    kTsFilesReadFromFile,
    kTsFilesReadFromDriver,
    kTsFilesReadFromProcess,
    kTsFilesReadFromStdin,
};
enum TsFilesReadPosition : int
{
    kTsFilesReadHere,
    kTsFilesReadAt,    // [offset] from the beginning
    kTsFilesReadAtEnd, // [offset] from the end
};
struct TsFilesReadRequest
{
    int source;
    TsNameRef name;
    int position;
    int64_t offset;
    bool until;           // until [delimiter], else for [count] [unit]s
    uint32_t count;
    int unit;
    TsStringRef delimiter; // null stands for "end"
    double timeout;
    int time_unit;        // 232 ticks, 125 milliseconds, else seconds
};
// Runs a read: the data read (null when none) and the outcome in the
// result ("timed out", "eof", "error reading file", "file is not open for
// read", "process is not open for read", "error seeking in file").
void TsFilesPerformRead(TsExecContext &ctxt, const TsFilesReadRequest &p_request, TsValueRef &r_value);

// The read statement's operations: the data goes into "it".
void TsFilesExecReadFromFileOrDriverFor(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit);
void TsFilesExecReadFromFileOrDriverAtFor(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit);
void TsFilesExecReadFromFileOrDriverAtEndFor(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit);
void TsFilesExecReadFromFileOrDriverUntil(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, TsStringRef p_delimiter, double p_timeout, int p_time_unit);
void TsFilesExecReadFromFileOrDriverAtUntil(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, TsStringRef p_delimiter, double p_timeout, int p_time_unit);
void TsFilesExecReadFromFileOrDriverAtEndUntil(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, TsStringRef p_delimiter, double p_timeout, int p_time_unit);
void TsFilesExecReadFromProcessFor(TsExecContext &ctxt, TsNameRef p_name, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit);
void TsFilesExecReadFromProcessUntil(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_delimiter, double p_timeout, int p_time_unit);
void TsFilesExecReadFromStdinFor(TsExecContext &ctxt, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit);
void TsFilesExecReadFromStdinUntil(TsExecContext &ctxt, TsStringRef p_delimiter, double p_timeout, int p_time_unit);

// [SECTION] Registry queries and settings, resource forks
// Registry read (kTsExecErrorSecureRegistry): the value (and its type) at the key; an error text
// goes to the result and the outputs are empty, else the result is cleared.
void TsFilesEvalQueryRegistry(TsExecContext &ctxt, TsStringRef p_key, TsValueRef &r_value);
void TsFilesEvalQueryRegistryWithType(TsExecContext &ctxt, TsStringRef p_key, TsStringRef &r_type,
                                      TsValueRef &r_value);
// Registry write (kTsExecErrorSecureRegistry): true when no error text came back (it goes to the
// result).
void TsFilesEvalSetRegistry(TsExecContext &ctxt, TsStringRef p_key, TsValueRef p_value, bool &r_set);
void TsFilesEvalSetRegistryWithType(TsExecContext &ctxt, TsStringRef p_key, TsValueRef p_value, TsStringRef p_type,
                                    bool &r_set);
// Resource forks: disk access (kTsExecErrorSecureDisk), then "not supported" in the result and
// an empty output, there being no resource forks on this platform.
void TsFilesEvalGetResource(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_type, TsStringRef p_name,
                            TsStringRef &r_value);
void TsFilesEvalGetResources(TsExecContext &ctxt, TsStringRef p_file, TsStringRef &r_value);
void TsFilesEvalGetResourcesWithType(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_type, TsStringRef &r_value);
void TsFilesEvalSetResource(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_type, TsStringRef p_id,
                            TsStringRef p_name, TsStringRef p_flags, TsStringRef p_data, TsStringRef &r_value);
void TsFilesEvalCopyResource(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_destination, TsStringRef p_type,
                             TsStringRef p_name, TsStringRef &r_value);
void TsFilesEvalCopyResourceWithNewId(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_destination,
                                      TsStringRef p_type, TsStringRef p_name, TsStringRef p_new_id,
                                      TsStringRef &r_value);
void TsFilesEvalDeleteResource(TsExecContext &ctxt, TsStringRef p_file, TsStringRef p_type, TsStringRef p_name,
                               TsStringRef &r_value);

#endif
