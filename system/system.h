// The system interface: the engine's one road to the operating system. The
// system object (TsHostSystem, held in Tssystem) does the work; the TsS_
// functions convert paths, resolve them, check secure mode and turn outcomes
// into the engine's conventions. Also file handles and secure mode.
//
// [SECTION] Basic types and statuses
// [SECTION] File handles
// [SECTION] The system object
// [SECTION] Globals
// [SECTION] Creation, shut-down and process-level functions
// [SECTION] Signals
// [SECTION] File-handle functions
// [SECTION] Files and folders
// [SECTION] Processes and the shell
// [SECTION] Files and processes used by the system object itself
// [SECTION] Paths, special folders, aliases and code modules
// [SECTION] Secure mode
// [SECTION] Legacy text encodings
// [SECTION] Dates, times and the date locale

#ifndef TS_SYSTEM_H
#define TS_SYSTEM_H

#include "foundation/foundation.h"
#include "system/hooks.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

// [SECTION] Basic types and statuses

// The status of file and process functions.
enum IO_stat : uint32_t
{
    IO_NORMAL = 0,
    IO_ERROR = 2,
    IO_EOF = 3,
};

// The optional services of the system object.
enum TsServiceType : uint32_t
{
    kTsServiceTypeMacSystem = 0, // resource forks, Apple events, process type
    kTsServiceTypeWindows = 1,   // registry and media control
};

// Open modes of files and descriptors.
enum TsOpenMode : uint32_t
{
    kTsOpenModeRead = 0,   // "rb"
    kTsOpenModeWrite = 1,  // "wb"
    kTsOpenModeUpdate = 2, // "r+b"
    kTsOpenModeAppend = 3, // "ab"
};

// An opaque handle on a loaded code module.
struct __TsSysModule;
typedef __TsSysModule *TsSysModuleHandle;

// [SECTION] File handles

class TsMemoryFileHandle;
class TsReadAheadFileHandle;

// All reading and writing of files, pipes and memory goes through one of
// these. Close deletes the handle: the caller must not touch it afterwards.
class TsSystemFileHandle
{
public:
    // The handle itself when it reads one block in memory (a memory or mapped
    // handle), so that record readers can take its bytes without a call
    // through the table for each field; null for every other handle.
    TsMemoryFileHandle *GetMemoryHandle() const { return m_memory; }
    // The handle itself when it is a read-ahead, so that a read can take
    // bytes from its block without asking the handle's type; null otherwise.
    TsReadAheadFileHandle *GetReadAheadHandle() const { return m_ahead; }

    // Closes the underlying object and deletes the handle.
    virtual void Close() = 0;
    // True when the last read reached the end of the data.
    virtual bool IsExhausted() = 0;
    // Reads up to [p_length] bytes into [p_buffer]; [r_read] is the count.
    [[nodiscard]] virtual bool Read(void *p_buffer, uint32_t p_length, uint32_t &r_read) = 0;
    [[nodiscard]] virtual bool Write(const void *p_buffer, uint32_t p_length) = 0;
    // [p_dir] 1 from the start, 0 from the current position, -1 from the end.
    [[nodiscard]] virtual bool Seek(int64_t p_offset, int p_dir) = 0;
    // The data ends at the current position.
    [[nodiscard]] virtual bool Truncate() = 0;
    // Makes a stream's buffer consistent with the file (read after write).
    [[nodiscard]] virtual bool Sync() = 0;
    [[nodiscard]] virtual bool Flush() = 0;
    [[nodiscard]] virtual bool PutBack(char p_char) = 0;
    virtual int64_t Tell() = 0;
    // The stdio stream or the memory block underneath, or null.
    virtual void *GetFilePointer() = 0;
    virtual int64_t GetFileSize() = 0;
    // Hands a memory handle's block to the caller (free it with
    // TsMemoryDeallocate); the handle keeps none.
    [[nodiscard]] virtual bool TakeBuffer(void *&r_buffer, size_t &r_length) = 0;
    virtual ~TsSystemFileHandle() = default;

protected:
    TsMemoryFileHandle *m_memory = nullptr;   // set by the memory handle's constructors
    TsReadAheadFileHandle *m_ahead = nullptr; // set by the read-ahead handle's constructor
};

// Over a stdio stream: files, pipes and serial ports.
class TsStdioFileHandle : public TsSystemFileHandle
{
public:
    // Takes ownership of [p_stream]; [p_is_device] for serial ports.
    TsStdioFileHandle(FILE *p_stream, bool p_is_device);

    void Close() override;
    bool IsExhausted() override;
    bool Read(void *p_buffer, uint32_t p_length, uint32_t &r_read) override;
    bool Write(const void *p_buffer, uint32_t p_length) override;
    bool Seek(int64_t p_offset, int p_dir) override;
    bool Truncate() override;
    bool Sync() override;
    bool Flush() override;
    bool PutBack(char p_char) override;
    int64_t Tell() override;
    void *GetFilePointer() override;
    int64_t GetFileSize() override;
    bool TakeBuffer(void *&r_buffer, size_t &r_length) override;

private:
    FILE *m_stream;
    bool m_is_exhausted; // set by a read that met the end of file
    bool m_is_device;    // serial port: writes retry until done
};

// Over a memory block: the caller's bytes (read-only, capacity 0) or a
// growing buffer the handle owns.
class TsMemoryFileHandle : public TsSystemFileHandle
{
public:
    // A read-only handle over the caller's [p_bytes]; neither copied nor freed.
    TsMemoryFileHandle(const void *p_bytes, uint32_t p_length);
    // An empty growable handle.
    TsMemoryFileHandle();

    void Close() override;
    bool IsExhausted() override;
    bool Read(void *p_buffer, uint32_t p_length, uint32_t &r_read) override;
    bool Write(const void *p_buffer, uint32_t p_length) override;
    bool Seek(int64_t p_offset, int p_dir) override;
    bool Truncate() override;
    bool Sync() override;
    bool Flush() override;
    bool PutBack(char p_char) override;
    int64_t Tell() override;
    void *GetFilePointer() override;
    int64_t GetFileSize() override;
    bool TakeBuffer(void *&r_buffer, size_t &r_length) override;

    uint32_t GetCapacity() const { return m_capacity; }

    // Takes the next [p_length] bytes in place when that many are left:
    // [r_bytes] points into the block, valid until the handle is written to
    // or closed. False, with nothing taken, when fewer are left.
    bool TakeBytes(uint32_t p_length, const uint8_t *&r_bytes)
    {
        if (m_length - m_pointer < p_length)
            return false;
        r_bytes = reinterpret_cast<const uint8_t *>(m_buffer) + m_pointer;
        m_pointer += p_length;
        return true;
    }

protected:
    char *m_buffer;
    uint32_t m_pointer;  // the position
    uint32_t m_length;   // the size of the data
    uint32_t m_capacity; // 0: the block is the caller's and read-only
};

// A read-only shared mapping of a whole file, read as a memory block.
class TsMemoryMappedFileHandle : public TsMemoryFileHandle
{
public:
    // Takes ownership of [p_fd] and of the mapping [p_address] of [p_length] bytes.
    TsMemoryMappedFileHandle(int p_fd, void *p_address, uint32_t p_length);
    void Close() override;

private:
    int m_fd;
    void *m_address;
    uint32_t m_mapped_length;
};

// A read-ahead over another handle, for files a script reads piece by
// piece: reads are served from a block read ahead of the position, so that
// reading a line byte by byte costs no call to the file each time. Every
// other operation first gives back what was read ahead (the handle
// underneath goes back to the position), so positions, writes on a file
// open for update, seeks and the end of file answer as without it.
class TsReadAheadFileHandle : public TsSystemFileHandle
{
public:
    // Takes ownership of [p_inner].
    explicit TsReadAheadFileHandle(TsSystemFileHandle *p_inner);

    void Close() override;
    bool IsExhausted() override;
    bool Read(void *p_buffer, uint32_t p_length, uint32_t &r_read) override;
    bool Write(const void *p_buffer, uint32_t p_length) override;
    bool Seek(int64_t p_offset, int p_dir) override;
    bool Truncate() override;
    bool Sync() override;
    bool Flush() override;
    bool PutBack(char p_char) override;
    int64_t Tell() override;
    void *GetFilePointer() override;
    int64_t GetFileSize() override;
    bool TakeBuffer(void *&r_buffer, size_t &r_length) override;

    // Copies [p_length] bytes read ahead into [p_buffer] when that many are
    // held, without a call to the file; false (nothing taken) otherwise.
    bool TakeReadAhead(void *p_buffer, uint32_t p_length)
    {
        if (m_end - m_start < p_length)
            return false;
        if (p_length == 1)
            *static_cast<uint8_t *>(p_buffer) = m_data[m_start];
        else
            memcpy(p_buffer, m_data + m_start, p_length);
        m_start += p_length;
        return true;
    }

    // The bytes read ahead and not yet taken ([r_count] of them); valid until
    // the next operation on the handle.
    const uint8_t *PeekReadAhead(uint32_t &r_count) const
    {
        r_count = m_end - m_start;
        return m_data + m_start;
    }
    // Takes [p_count] bytes of those PeekReadAhead gave.
    void SkipReadAhead(uint32_t p_count) { m_start += p_count; }
    // Steps the position back over the last [p_count] bytes taken when they
    // are still in the block; false (nothing changed) when they are not.
    bool UnreadReadAhead(uint32_t p_count)
    {
        if (m_start < p_count)
            return false;
        m_start -= p_count;
        return true;
    }

    ~TsReadAheadFileHandle() override;

private:
    // Gives back the bytes read ahead: the handle underneath goes back to
    // the position.
    bool Settle();

    TsSystemFileHandle *m_inner; // owned
    uint8_t *m_block;            // owned, allocated on the first read
    const uint8_t *m_data;       // the block read ahead: m_block, or a memory handle's own bytes read in place
    uint32_t m_start, m_end;     // the unread bytes of the block
    bool m_exhausted;            // the last read was cut short by the end of the data
};

// Callbacks of a caller-supplied reader (the project capsule reader).
struct TsFakeOpenCallbacks
{
    // Reads up to [p_length] bytes; 0 success, 3 end of data, else error.
    IO_stat (*read)(void *p_context, void *p_buffer, uint32_t p_length, uint32_t &r_read);
    int64_t (*tell)(void *p_context);
    IO_stat (*seek_set)(void *p_context, int64_t p_offset);
    IO_stat (*seek_cur)(void *p_context, int64_t p_offset);
};

class TsCustomFileHandle : public TsSystemFileHandle
{
public:
    TsCustomFileHandle(const TsFakeOpenCallbacks *p_callbacks, void *p_context);

    void Close() override;
    bool IsExhausted() override;
    bool Read(void *p_buffer, uint32_t p_length, uint32_t &r_read) override;
    bool Write(const void *p_buffer, uint32_t p_length) override;
    bool Seek(int64_t p_offset, int p_dir) override;
    bool Truncate() override;
    bool Sync() override;
    bool Flush() override;
    bool PutBack(char p_char) override;
    int64_t Tell() override;
    void *GetFilePointer() override;
    int64_t GetFileSize() override;
    bool TakeBuffer(void *&r_buffer, size_t &r_length) override;

private:
    void *m_context; // the caller's, given back to every callback
    const TsFakeOpenCallbacks *m_callbacks;
    bool m_is_exhausted;
};

// [SECTION] The system object

// One entry of a folder listing.
struct TsSystemFolderEntry
{
    TsStringRef name;
    uint64_t data_size;
    uint64_t resource_size;
    uint32_t creation_time; // whole seconds since 1970
    uint32_t modification_time;
    uint32_t access_time;
    uint32_t backup_time; // 0 when never set
    uint32_t user_id;
    uint32_t group_id;
    uint32_t permissions; // the low nine mode bits
    uint32_t reserved;
    char file_type[9]; // creator then type code, "????????" for a folder
    bool is_folder;
};
typedef bool (*TsSystemListFolderEntriesCallback)(void *p_context, const TsSystemFolderEntry *p_entry);

// The abstract interface of the system object. It has no destructor in its
// interface: the object lives until the process ends.
class TsHostSystem
{
public:
    // The optional service of [p_type], or null when the system has none.
    virtual void *QueryService(TsServiceType p_type) = 0;

    [[nodiscard]] virtual bool Initialize() = 0;
    virtual void Finalize() = 0;
    virtual void Debug(TsStringRef p_message) = 0;

    // Seconds since 1970 with microseconds; also stored in curtime.
    virtual double GetCurrentTime() = 0;
    [[nodiscard]] virtual bool GetVersion(TsStringRef &r_string) = 0;
    [[nodiscard]] virtual bool GetMachine(TsStringRef &r_string) = 0;
    // The processor's name, borrowed.
    virtual TsNameRef GetProcessor() = 0;
    [[nodiscard]] virtual bool GetAddress(TsStringRef &r_address) = 0;
    virtual uint32_t GetProcessId() = 0;

    virtual void Alarm(double p_when) = 0;
    virtual void Sleep(double p_when) = 0;

    // Sets, or with a null [p_value] removes, an environment variable.
    virtual void SetEnv(TsStringRef p_name, TsStringRef p_value) = 0;
    virtual bool GetEnv(TsStringRef p_name, TsStringRef &r_value) = 0;

    [[nodiscard]] virtual bool CreateFolder(TsStringRef p_native_path) = 0;
    [[nodiscard]] virtual bool DeleteFolder(TsStringRef p_native_path) = 0;
    [[nodiscard]] virtual bool DeleteFile(TsStringRef p_native_path) = 0;
    [[nodiscard]] virtual bool RenameFileOrFolder(TsStringRef p_old_native_path, TsStringRef p_new_native_path) = 0;
    [[nodiscard]] virtual bool BackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path) = 0;
    [[nodiscard]] virtual bool UnbackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path) = 0;
    [[nodiscard]] virtual bool CreateAlias(TsStringRef p_native_target, TsStringRef p_native_alias) = 0;
    [[nodiscard]] virtual bool ResolveAlias(TsStringRef p_native_alias, TsStringRef &r_resolved_path) = 0;
    [[nodiscard]] virtual bool GetCurrentFolder(TsStringRef &r_native_path) = 0;
    [[nodiscard]] virtual bool SetCurrentFolder(TsStringRef p_native_path) = 0;
    [[nodiscard]] virtual bool GetStandardFolder(TsNameRef p_type, TsStringRef &r_folder) = 0;

    virtual double GetFreeDiskSpace() = 0;
    [[nodiscard]] virtual bool GetDevices(TsStringRef &r_devices) = 0;
    [[nodiscard]] virtual bool GetDrives(TsStringRef &r_drives) = 0;

    virtual bool FileExists(TsStringRef p_native_path) = 0;
    virtual bool FolderExists(TsStringRef p_native_path) = 0;
    virtual bool FileNotAccessible(TsStringRef p_native_path) = 0;
    [[nodiscard]] virtual bool ChangePermissions(TsStringRef p_native_path, uint16_t p_mask) = 0;
    virtual uint16_t UMask(uint16_t p_mask) = 0;

    virtual TsSystemFileHandle *DeployOpen(TsStringRef p_native_path, uint32_t p_mode) = 0;
    virtual TsSystemFileHandle *OpenFile(TsStringRef p_native_path, uint32_t p_mode, bool p_map) = 0;
    virtual TsSystemFileHandle *OpenFd(uint32_t p_fd, uint32_t p_mode) = 0;
    virtual TsSystemFileHandle *OpenDevice(TsStringRef p_native_path, uint32_t p_mode) = 0;

    [[nodiscard]] virtual bool GetTemporaryFileName(TsStringRef &r_tmp_name) = 0;

    virtual TsSysModuleHandle LoadModule(TsStringRef p_native_path) = 0;
    virtual void *ResolveModuleSymbol(TsSysModuleHandle p_module, TsStringRef p_symbol) = 0;
    virtual void UnloadModule(TsSysModuleHandle p_module) = 0;

    [[nodiscard]] virtual bool ListFolderEntries(TsSystemListFolderEntriesCallback p_callback, void *p_context) = 0;

    [[nodiscard]] virtual bool PathToNative(TsStringRef p_path, TsStringRef &r_native) = 0;
    [[nodiscard]] virtual bool PathFromNative(TsStringRef p_native, TsStringRef &r_path) = 0;
    [[nodiscard]] virtual bool ResolvePath(TsStringRef p_path, TsStringRef &r_resolved_path) = 0;
    [[nodiscard]] virtual bool LongFilePath(TsStringRef p_path, TsStringRef &r_long_path) = 0;
    [[nodiscard]] virtual bool ShortFilePath(TsStringRef p_path, TsStringRef &r_short_path) = 0;

    [[nodiscard]] virtual bool Shell(TsStringRef p_command, TsDataRef &r_data, int &r_retcode) = 0;

    virtual uint32_t TextConvert(const void *p_string, uint32_t p_string_length, void *r_buffer, uint32_t p_buffer_length, uint32_t p_from_charset, uint32_t p_to_charset) = 0;
    [[nodiscard]] virtual bool TextConvertToUnicode(uint32_t p_input_encoding, const void *p_input, uint32_t p_input_length, void *p_output, uint32_t &x_output_length, uint32_t &r_used) = 0;

    virtual void CheckProcesses() = 0;
    virtual uint32_t GetSystemError() = 0;
    virtual void StartProcess(TsNameRef p_name, TsStringRef p_doc, uint32_t p_mode, bool p_elevated) = 0;
    virtual void CloseProcess(uint16_t p_index) = 0;
    virtual void Kill(int32_t p_pid, int32_t p_signal) = 0;
    virtual void KillAll() = 0;
    virtual bool Poll(double p_delay, int p_fd) = 0;

    virtual bool IsInteractiveConsole(int p_fd) = 0;
    virtual int GetErrno() = 0;
    virtual void SetErrno(int p_errno) = 0;

    virtual void LaunchDocument(TsStringRef p_document) = 0;
    virtual void LaunchUrl(TsStringRef p_url) = 0;

    virtual void DoAlternateLanguage(TsStringRef p_script, TsStringRef p_language) = 0;
    [[nodiscard]] virtual bool AlternateLanguages(TsListRef &r_list) = 0;

    [[nodiscard]] virtual bool GetDNSservers(TsListRef &r_list) = 0;
    virtual void ResetTime() = 0;

    virtual bool ProcessTypeIsForeground() = 0;
    [[nodiscard]] virtual bool ChangeProcessType(bool p_foreground) = 0;
};

// Creates the Linux system object (once, at start-up).
TsHostSystem *TsDesktopCreateLinuxSystem();

// [SECTION] Globals
// Owned by the system interface; main thread unless said otherwise.

extern TsHostSystem *Tssystem; // null before TsS_init
extern TsSystemFileHandle *IO_stdin;  // descriptor 0, read
extern TsSystemFileHandle *IO_stdout; // descriptor 1, write, unbuffered
extern TsSystemFileHandle *IO_stderr; // descriptor 2, write, unbuffered
extern TsStringRef Tsshellcmd;        // the shell program, "/bin/sh"
extern TsStringRef Tshttpproxy;       // the HTTP proxy host, or null
// The system (kernel) version as hexadecimal digits: the major version as two
// decimal digits in the high byte, minor and bug fix a nibble each, saturated
// at 15 (6.1.0 gives 0x0610, 10.9.2 0x1092); 0 when it cannot be read.
extern uint32_t Tsmajorosversion;
extern uint32_t Tsaqua;
extern double Tsinfinity;
extern char_t Tsuppercasingtable[256];
extern char_t Tslowercasingtable[256];
extern double curtime; // the time of the last GetCurrentTime

// The engine's state that the signal handlers and process functions read and
// write; X_clear_globals gives the defaults. Main thread, except that the
// signal handlers store Tsabortscript and Tsalarm (single-byte stores).
extern TsStringRef Tscmd;    // the engine's path, set by start-up; null counts as empty
extern bool Tsnoui;          // no user interface
extern bool Tsquit;          // ends the main loop
extern bool Tsabortscript;   // stops the running script
extern bool Tsalarm;         // set by SIGALRM
extern uint16_t Tssiguser1;  // SIGUSR1 signals not yet delivered as messages
extern uint16_t Tssiguser2;  // SIGUSR2 signals likewise
extern int32_t Tsshellfd;    // descriptor of the running shell command, -1 none

// One entry of the open-process table: a child process, shell command or
// launched application, with its pipes as file handles. The system layer
// starts, checks and kills the processes; scripts read and write the pipes.
struct _Streamnode
{
    TsNameRef name;
    uint32_t mode;                  // the open mode
    TsSystemFileHandle *ihandle;    // output of the process, or null
    TsSystemFileHandle *ohandle;    // input of the process, or null
    int32_t pid;                    // 0 once ended, -1 when the fork failed
    uint8_t sn[8];                  // process serial number of a launched application
    int32_t retcode;                // exit status once ended
    uint32_t encoding;              // TsFileEncodingType of the text read and written
    bool read_from;                 // a script has read from its output: it goes once a read meets the end
};

// The open-process table. Main thread only.
extern _Streamnode *Tsprocesses;
extern uint16_t Tsnprocesses;
// The open-file table: files and serial ports opened by scripts, in the
// order of opening. Main thread only.
extern _Streamnode *Tsfiles;
extern uint16_t Tsnfiles;

// (The hooks start-up installs here are in system/hooks.h.)

// [SECTION] Creation, shut-down and process-level functions

// Creates the system object and initialises it; false when that fails.
[[nodiscard]] bool TsS_init();
bool TsS_common_init();
void TsS_shutdown();

double TsS_time();
void TsS_setenv(TsStringRef p_name, TsStringRef p_value);
void TsS_unsetenv(TsStringRef p_name);
bool TsS_getenv(TsStringRef p_name, TsStringRef &r_value);
uint32_t TsS_getpid();
[[nodiscard]] bool TsS_getsystemversion(TsStringRef &r_string);
TsNameRef TsS_getprocessor();
[[nodiscard]] bool TsS_getmachine(TsStringRef &r_string);
[[nodiscard]] bool TsS_getaddress(TsStringRef &r_address);
uint32_t TsS_getsyserror();
int TsS_geterrno();
void TsS_seterrno(int p_errno);
// TsS_seterrno(0) for the operations that clear the error number before they
// compute: the system object is asked only when the number is not 0 already
// (the Linux system's error number is the C library's errno), since every
// sum and difference a running script computes clears it.
inline void TsS_clearerrno()
{
    if (errno != 0)
        TsS_seterrno(0);
}
bool TsS_isinteractiveconsole(int p_fd);
[[nodiscard]] bool TsS_getDNSservers(TsListRef &r_list);
bool TsS_isnan(double p_value);
void TsS_reset_time();

// Registry and media control do not exist here: each puts "not supported"
// into its error or result string and gives true.
bool TsS_query_registry(TsStringRef p_key, TsValueRef &r_value, TsStringRef &r_type, TsStringRef &r_error);
[[nodiscard]] bool TsS_set_registry(TsStringRef p_key, TsValueRef p_value, TsStringRef p_type, TsStringRef &r_error);
[[nodiscard]] bool TsS_delete_registry(TsStringRef p_key, TsStringRef &r_error);
// TsS_list_registry sets [r_list] to null.
bool TsS_list_registry(TsStringRef p_key, TsListRef &r_list, TsStringRef &r_error);
bool TsS_mcisendstring(TsStringRef p_command, TsStringRef &r_result, bool &r_error);
uint32_t TsS_registry_type_from_string(TsStringRef p_string);

// [SECTION] Signals
// Handlers only set flags, count SIGUSR1 and SIGUSR2 and write one byte to a
// self-pipe; everything else happens in TsS_handlesignals on the main thread.

// Installs the handlers and makes the self-pipe; false when that fails.
[[nodiscard]] bool TsSignalsInstall();
// The read end of the self-pipe (readable while signals wait to be
// handled), or -1 before TsSignalsInstall.
int TsSignalsGetWakeDescriptor();
// Any thread: ends the main thread's current or next TsS_poll early through
// the self-pipe (nothing before TsSignalsInstall).
void TsS_wakewait();
// Main thread: drains the self-pipe and carries out what the handlers
// recorded (reaps children, counts user signals, answers a termination
// request). The main loop calls it after each wait; TsS_poll calls it too.
void TsS_handlesignals();
// Set by the SIGTERM and SIGINT handlers (any thread), taken by
// TsS_handlesignals.
extern std::atomic<bool> Tssigtermpending;
// True while such a request waits for TsS_handlesignals; one relaxed atomic
// read, inline, so that a running script's statement runners can test it on
// every pass.
inline bool TsSignalsTerminationPending()
{
    return Tssigtermpending.load(std::memory_order_relaxed);
}
// Main thread, at start-up: [p_counter] (or null for none) is set to half
// its range by the SIGTERM and SIGINT handlers beside Tssigtermpending, so
// that a counter of loop passes that the running script compares against a
// period (script/control.h) reaches it at the next pass and the request is
// looked at then. The script floor sets it; nothing else writes through it.
void TsSignalsSetPromptCounter(std::atomic<uint32_t> *p_counter);
// Any thread: true from the moment a SIGTERM or an interrupt without a user
// interface arrives until the process ends (false again when the scripts
// refuse a SIGTERM's shut-down request). Long operations (extracting,
// patching, copying) look at it between blocks and give up, removing what
// they left half made.
bool TsSignalsRunIsEnding();
// The signal ending the run (SIGTERM, SIGINT), 0 when none is; the exit
// status is then 128 plus its number.
int TsSignalsGetEndingSignal();
// Forgets the signal ending the run and any request waiting (start-up, and
// tests that raise one).
void TsSignalsResetEnding();

// [SECTION] File-handle functions

// A read-only handle over the caller's [p_bytes], neither copied nor freed.
TsSystemFileHandle *TsS_fakeopen(const void *p_bytes, uint32_t p_length);
// An empty, growable memory handle.
TsSystemFileHandle *TsS_fakeopenwrite();
TsSystemFileHandle *TsS_fakeopencustom(const TsFakeOpenCallbacks *p_callbacks, void *p_context);
// [p_handle] behind a read-ahead (TsReadAheadFileHandle), which then owns
// it; [p_handle] itself when the read-ahead cannot be made.
TsSystemFileHandle *TsS_readahead(TsSystemFileHandle *p_handle);

void TsS_close(TsSystemFileHandle *p_handle);
// Takes a memory handle's block (free it with TsMemoryDeallocate), then closes.
[[nodiscard]] IO_stat TsS_closetakingbuffer(TsSystemFileHandle *p_handle, void *&r_buffer, size_t &r_length);
// Reads exactly [p_length] bytes through the handle's Read: IO_NORMAL, else IO_ERROR.
[[nodiscard]] IO_stat TsS_readfixedthrough(void *p_buffer, uint32_t p_length, TsSystemFileHandle *p_handle);
// Takes the next [p_length] bytes of a memory handle in place ([r_bytes],
// valid until the handle is written to or closed); false, with nothing
// taken, for any other handle, when fewer are left or while the script is
// being aborted: the caller then reads them the ordinary way, which answers
// as it always did.
inline bool TsS_readdirect(TsSystemFileHandle *p_handle, uint32_t p_length, const uint8_t *&r_bytes)
{
    TsMemoryFileHandle *t_memory = p_handle != nullptr ? p_handle->GetMemoryHandle() : nullptr;
    return t_memory != nullptr && !Tsabortscript && t_memory->TakeBytes(p_length, r_bytes);
}
// Reads exactly [p_length] bytes: IO_NORMAL, else IO_ERROR. Reads from
// memory are copied here, so a fixed-size field costs no call.
[[nodiscard]] inline IO_stat TsS_readfixed(void *p_buffer, uint32_t p_length, TsSystemFileHandle *p_handle)
{
    const uint8_t *t_bytes;
    if (p_buffer != nullptr && TsS_readdirect(p_handle, p_length, t_bytes))
    {
        if (p_length != 0)
            memcpy(p_buffer, t_bytes, p_length);
        return IO_NORMAL;
    }
    return TsS_readfixedthrough(p_buffer, p_length, p_handle);
}
// Reads up to [p_length] bytes: IO_EOF when the handle is then exhausted.
[[nodiscard]] IO_stat TsS_readall(void *p_buffer, uint32_t p_length, TsSystemFileHandle *p_handle, uint32_t &r_count);
[[nodiscard]] IO_stat TsS_write(const void *p_bytes, uint32_t p_size, uint32_t p_count, TsSystemFileHandle *p_handle);
[[nodiscard]] IO_stat TsS_writeat(const void *p_bytes, uint32_t p_length, int64_t p_offset, TsSystemFileHandle *p_handle);
[[nodiscard]] IO_stat TsS_seek_set(TsSystemFileHandle *p_handle, int64_t p_offset);
[[nodiscard]] IO_stat TsS_seek_cur(TsSystemFileHandle *p_handle, int64_t p_offset);
[[nodiscard]] IO_stat TsS_seek_end(TsSystemFileHandle *p_handle, int64_t p_offset);
[[nodiscard]] IO_stat TsS_putback(char p_char, TsSystemFileHandle *p_handle);
int64_t TsS_tell(TsSystemFileHandle *p_handle);
int64_t TsS_fsize(TsSystemFileHandle *p_handle);
bool TsS_eof(TsSystemFileHandle *p_handle);
[[nodiscard]] IO_stat TsS_sync(TsSystemFileHandle *p_handle);

// [SECTION] Files and processes used by the system object itself

// [SECTION] Files and folders
// Each function resolves its paths (TsS_resolvepath, then native form) and
// gives false when that fails. Soft failures leave "can't open file",
// "error reading file" or "error writing file" for TsS_takeresulttext.

// The text encoding a byte-order mark names.
enum TsFileEncodingType : uint32_t
{
    kTsFileEncodingTypeBinary = 0,
    kTsFileEncodingTypeNative = 1,
    kTsFileEncodingTypeUTF8 = 2,
    kTsFileEncodingTypeUTF16 = 3,
    kTsFileEncodingTypeUTF16LE = 4,
    kTsFileEncodingTypeUTF16BE = 5,
    kTsFileEncodingTypeUTF32 = 6,
    kTsFileEncodingTypeUTF32LE = 7,
    kTsFileEncodingTypeUTF32BE = 8,
};

// [SECTION] Standard output and standard error
// Text written to standard output and standard error (the message box
// without a user interface, write to stdout and stderr, the engine's own
// reports) is UTF-8 when the process's locale uses UTF-8 (nl_langinfo's
// CODESET, read once as the system layer starts), else native. Files and
// processes keep their own encodings.

// Whether the standard streams take UTF-8; false before TsS_init.
bool TsS_standardtextisutf8();
// The encoding of text for the standard streams: kTsFileEncodingTypeUTF8 or
// kTsFileEncodingTypeNative.
TsFileEncodingType TsS_standardtextencoding();
// [p_text] in the standard streams' encoding, as a new block ([r_bytes],
// freed with TsMemoryDeallocate, not terminated) of [r_length] bytes.
bool TsS_standardtextconvert(TsStringRef p_text, char *&r_bytes, uindex_t &r_length);
// Writes [p_text] in the standard streams' encoding to the C stream
// [p_stream] (stdout or stderr); false when it cannot be converted or written.
bool TsS_standardtextwrite(FILE *p_stream, TsStringRef p_text);

// Opens [p_path] in a TsOpenMode; [p_map] lets a read be memory-mapped (the
// caller folds in the engine's own permission), [p_driver] opens a serial
// port. Mode 3 starts at the end, otherwise a non-zero [p_offset] is sought.
TsSystemFileHandle *TsS_open(TsStringRef p_path, uint32_t p_mode, bool p_map, bool p_driver, int64_t p_offset);
// The mark at the start of the file; the position is kept.
TsFileEncodingType TsS_resolve_BOM(TsSystemFileHandle *p_handle);
// The bytes of a mark of [p_type]: 3, 2 or 4, and 0 for none.
uint32_t TsS_BOM_length(TsFileEncodingType p_type);
// The string encoding that decodes text of a mark's type.
TsStringEncoding TsS_BOM_string_encoding(TsFileEncodingType p_type);

[[nodiscard]] bool TsS_loadtextfile(TsStringRef p_path, TsStringRef &r_text);
[[nodiscard]] bool TsS_savetextfile(TsStringRef p_path, TsStringRef p_text);
[[nodiscard]] bool TsS_loadbinaryfile(TsStringRef p_path, TsDataRef &r_data);
[[nodiscard]] bool TsS_savebinaryfile(TsStringRef p_path, TsDataRef p_data);

[[nodiscard]] bool TsS_mkdir(TsStringRef p_path);
[[nodiscard]] bool TsS_rmdir(TsStringRef p_path);
[[nodiscard]] bool TsS_unlink(TsStringRef p_path);
[[nodiscard]] bool TsS_rename(TsStringRef p_old_path, TsStringRef p_new_path);
[[nodiscard]] bool TsS_backup(TsStringRef p_path, TsStringRef p_backup_path);
[[nodiscard]] bool TsS_unbackup(TsStringRef p_backup_path, TsStringRef p_path);
// [p_file] true asks for a file, false for a folder.
bool TsS_exists(TsStringRef p_path, bool p_file);
bool TsS_noperm(TsStringRef p_path);
[[nodiscard]] bool TsS_chmod(TsStringRef p_path, uint16_t p_mask);
uint16_t TsS_getumask();
uint16_t TsS_setumask(uint16_t p_mask);
// A fresh name in the engine's private temporary folder; nothing is left
// at the name. An empty name and true when there is no temporary folder.
[[nodiscard]] bool TsS_tmpnam(TsStringRef &r_path);
// A new empty file in the private temporary folder, kept open: its
// descriptor (close-on-exec), or -1. [r_path] is its UTF-8 path.
int TsS_tmpfile(TsStringRef &r_path);
double TsS_getfreediskspace();
[[nodiscard]] bool TsS_getdrives(TsStringRef &r_drives);
[[nodiscard]] bool TsS_getdevices(TsStringRef &r_devices);
// The current folder's files ([p_files]) or folders, one per line; folder
// lists start with "..". [p_detailed] gives the comma-separated details.
[[nodiscard]] bool TsS_getentries(bool p_files, bool p_detailed, TsListRef &r_list);

// [SECTION] Processes and the shell

// What went wrong when a shell command did not run to its end.
enum TsShellError : uint32_t
{
    kTsShellErrorNone = 0,
    kTsShellErrorCantRun,      // the shell could not be started
    kTsShellErrorInterrupted,  // the user interrupted the command
};

// Runs [p_command] through the shell: IO_NORMAL with its output (native
// characters) and exit status, IO_ERROR when it could not run or was
// interrupted (TsS_takeshellerror says which). The caller cleans the
// process table first.
[[nodiscard]] IO_stat TsS_runcmd(TsStringRef p_command, TsStringRef &r_output, int &r_status);
TsShellError TsS_takeshellerror();
// Starts a program or launches a document or application; the result text
// ("no such program", "no such document", "not opened", "not supported")
// is left for TsS_takeresulttext, cleared on success.
void TsS_startprocess(TsNameRef p_name, TsStringRef p_document, uint32_t p_mode, bool p_elevated);
void TsS_closeprocess(uint16_t p_index);
void TsS_launch_document(TsStringRef p_path);
void TsS_launch_url(TsStringRef p_url);
// The privileged helper's side: reads the argument vector from standard
// input, writes its process id and becomes the program; false on failure.
bool TsS_mac_elevation_bootstrap_main(int p_argc, char *p_argv[]);
// Reads an argument vector in the helper protocol from [p_fd] (big-endian
// count, then each length with its zero byte and the bytes), bounded.
bool TsS_read_elevated_arguments(int p_fd, char **&r_argv, uint32_t &r_argc);
void TsS_free_elevated_arguments(char **p_argv, uint32_t p_argc);
// Splits a program name into words in place: white space separates them and
// a word starting with a double quote runs to the next one.
[[nodiscard]] bool TsS_split_arguments(char *p_name, char **&r_argv, uint32_t &r_argc);

void TsS_checkprocesses();
void TsS_killall();
void TsS_kill(int32_t p_pid, int32_t p_signal);
// Waits up to [p_delay] seconds for input on [p_fd] (only with a user
// interface, and not 0), the shell pipe or a signal; true when any arrived.
bool TsS_poll(double p_delay, int p_fd);
void TsS_alarm(double p_when);

// [SECTION] Paths, special folders, aliases and code modules

// The copy of [p_path] with doubled separators and the components "." and
// ".." collapsed ("//a/./b/../c" gives "/a/c"; "../x" stays). A pure text
// operation, shared by stack file names and path resolution.
bool TsU_fix_path(TsStringRef p_path, TsStringRef &r_path);

// The system layer never writes the script's result itself. A call that
// reports through it (an alias that cannot be resolved, the name servers)
// leaves a static text here instead: a failure reason such as "file not
// found", or "" when the result is to be cleared. Gives that text and forgets
// it; null when no call left one. The script layer's caller reports it
// (TsScriptResultSetFromSystem).
const char *TsS_takeresulttext();

// "~", relative paths and a final symbolic link resolved, "//", "." and ".."
// tidied.
[[nodiscard]] bool TsS_resolvepath(TsStringRef p_path, TsStringRef &r_resolved_path);
[[nodiscard]] bool TsS_pathtonative(TsStringRef p_path, TsStringRef &r_native);
[[nodiscard]] bool TsS_pathfromnative(TsStringRef p_native, TsStringRef &r_path);
[[nodiscard]] bool TsS_longfilepath(TsStringRef p_path, TsStringRef &r_long_path);
[[nodiscard]] bool TsS_shortfilepath(TsStringRef p_path, TsStringRef &r_short_path);
// The current folder, the empty string when it cannot be had.
void TsS_getcurdir(TsStringRef &r_path);
// The same as a new NUL-terminated UTF-8 string (free with
// TsMemoryDeallocate), null when empty.
char *TsS_getcurdir();
[[nodiscard]] bool TsS_setcurdir(TsStringRef p_path);
// The path of the special folder [p_type] ("engine", "home", "desktop" ...);
// empty with true when there is no such folder.
[[nodiscard]] bool TsS_getspecialfolder(TsNameRef p_type, TsStringRef &r_path);
[[nodiscard]] bool TsS_createalias(TsStringRef p_target, TsStringRef p_alias);
[[nodiscard]] bool TsS_resolvealias(TsStringRef p_alias, TsStringRef &r_target);
// Loads a code module from an absolute path that is already resolved: a
// relative path, "~" or a "." or ".." component is refused (null). Callers
// check secure mode (TsSecureModeCanAccessExternal) first.
TsSysModuleHandle TsS_loadmodule(TsStringRef p_path);
void *TsS_resolvemodulesymbol(TsSysModuleHandle p_module, TsStringRef p_symbol);

// The redirection of a file beside the executable inside an application
// bundle (Contents/MacOS) to Contents/Resources/_MacOS; false when there is
// none. With [p_must_exist] an existing file is not redirected and the
// redirected file must exist.
bool TsSystemRedirectPath(TsStringRef p_native_path, bool p_must_exist, TsStringRef &r_redirected);

// [SECTION] Secure mode

// A set bit bars the category (0x3FF bars everything). It only grows.
enum TsSecureModeBit : uint32_t
{
    kTsSecureModeDisk = 0x001,
    kTsSecureModeNetwork = 0x002,
    kTsSecureModeProcess = 0x004,
    kTsSecureModeRegistryRead = 0x008,
    kTsSecureModeRegistryWrite = 0x010,
    kTsSecureModePrinting = 0x020,
    kTsSecureModePrivacy = 0x040,
    kTsSecureModeAppleScript = 0x080,
    kTsSecureModeDoAlternate = 0x100,
    kTsSecureModeExternal = 0x200,
    kTsSecureModeAll = 0x3FF,
};
extern uint32_t Tssecuremode;
// The ten category names; index i names bit 1 << i.
extern const char *const Tssecuremode_strings[10];

// True when the category is allowed (its bit is clear).
bool TsSecureModeCanAccessDisk();
bool TsSecureModeCanAccessNetwork();
bool TsSecureModeCanAccessPrinter();
bool TsSecureModeCanAccessAppleScript();
bool TsSecureModeCanAccessDoAlternate();
bool TsSecureModeCanAccessExternal();

// The checks that record an execution error are the script layer's
// (script/securemode_checks.h).

// [SECTION] Legacy text encodings

// Converts between UTF-16 (character-set code 17) and the encoding of
// character set [p_from_charset] or [p_to_charset] (the language codes 0 to
// 16); the bytes written, or with [p_buffer_length] 0 an estimate of the
// size needed. Characters with no equivalent become "?". Other pairs give 0.
uint32_t TsSystemTextConvert(const void *p_string, uint32_t p_string_length, void *r_buffer, uint32_t p_buffer_length,
                             uint32_t p_from_charset, uint32_t p_to_charset);
// Decodes [p_input] in the encoding of text-encoding code [p_encoding]
// (1024 + a system encoding, or 0x10000 + a Windows code page) into UTF-16
// of at most [p_output_capacity] bytes; [r_used] is the bytes written. An
// unknown encoding writes nothing and succeeds; a failed conversion gives
// false with [r_used] the size to try again with.
[[nodiscard]] bool TsSystemTextConvertToUnicode(uint32_t p_encoding, const void *p_input, uint32_t p_input_length, void *p_output,
                                  uint32_t p_output_capacity, uint32_t &r_used);
// The same through the system object.
[[nodiscard]] bool TsSTextConvertToUnicode(uint32_t p_encoding, const void *p_input, uint32_t p_input_length, void *p_output,
                             uint32_t p_output_capacity, uint32_t &r_used);

// [SECTION] Dates, times and the date locale

// A broken-down date and time; bias is the offset from universal time in
// minutes, positive east. Intermediate records may hold fields out of range.
struct TsDateTime
{
    int32_t year;
    int32_t month; // 1 to 12
    int32_t day;   // 1 to 31
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t bias;
};

// The 47 texts of a date-time locale (UTF-8), indexed as below. The formats
// are in the engine's %-format language.
struct TsDateTimeLocale
{
    const char *weekday_names[7]; // 0 to 6, Sunday first
    const char *abbrev_weekday_names[7];
    const char *month_names[12];
    const char *abbrev_month_names[12];
    const char *date_formats[3];     // 38 short, 39 abbreviated, 40 long
    const char *time_formats[2];     // 41 short and 42 long, twelve-hour
    const char *time24_formats[2];   // 43 short and 44 long, 24-hour
    const char *time_morning_suffix; // 45
    const char *time_evening_suffix; // 46
};

// The built-in English ("en_US") locale.
extern const TsDateTimeLocale kTsDateTimeEnglishLocale;

// The current time in the system zone, whole seconds, with the zone's bias.
void TsS_getlocaldatetime(TsDateTime &r_datetime);
// Reads the fields as local time (the bias is not read) and gives the same
// moment in universal time with bias 0; fields out of range carry over.
void TsS_datetimetouniversal(TsDateTime &x_datetime);
// Reads the fields as universal time and gives the same moment in the
// system zone with the zone's bias at that moment.
void TsS_datetimetolocal(TsDateTime &x_datetime);
// Seconds since 1970 of the fields read as universal time (bias not read).
[[nodiscard]] bool TsS_datetimetoseconds(const TsDateTime &p_datetime, double &r_seconds);
// Universal time, bias 0, of [p_seconds] truncated; false for a count that
// is not finite or lies beyond the years -999999 to 999999.
[[nodiscard]] bool TsS_secondstodatetime(double p_seconds, TsDateTime &r_datetime);
// The date locale of the user's settings (LC_ALL, LC_TIME, LANG), made on
// first use and kept; the English locale when the settings name none (or
// "C" or "POSIX") or its patterns cannot be read.
const TsDateTimeLocale *TsS_getdatetimelocale();
// A new date locale for the ICU locale [p_name] ("de_DE"); false when its
// patterns cannot be turned into formats. Free it with
// TsS_datetimelocalefree.
[[nodiscard]] bool TsS_datetimelocalecreate(const char *p_name, TsDateTimeLocale *&r_locale);
void TsS_datetimelocalefree(TsDateTimeLocale *p_locale);
// A new reference to the locale the user's settings name (LC_ALL, LC_TIME,
// LANG, without encoding or modifier); the basic "en_US" locale when they
// name none, "C" or "POSIX". Null only when memory runs out.
TsLocaleRef TsS_getsystemlocale();
// Converts an ICU date or time pattern to the %-format language; [p_prefix]
// ("^", "!" or "") starts it. False for a letter the language lacks. The
// result is a new UTF-8 C string (free with TsMemoryDeleteArray).
[[nodiscard]] bool TsS_datetimepatterntoformat(const unichar_t *p_pattern, uindex_t p_length, const char *p_prefix, char *&r_format);

#endif
