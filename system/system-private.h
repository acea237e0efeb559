// The Linux system object's class and the helpers its files share: UTF-8
// conversions of paths and texts, and the pieces of path handling that the
// object and the function layer both use. Private to system/.

#ifndef TS_SYSTEM_PRIVATE_H
#define TS_SYSTEM_PRIVATE_H

#include "system/system.h"

class TsLinuxDesktop : public TsHostSystem
{
public:
    void *QueryService(TsServiceType p_type) override;
    bool Initialize() override;
    void Finalize() override;
    void Debug(TsStringRef p_message) override;
    double GetCurrentTime() override;
    bool GetVersion(TsStringRef &r_string) override;
    bool GetMachine(TsStringRef &r_string) override;
    TsNameRef GetProcessor() override;
    bool GetAddress(TsStringRef &r_address) override;
    uint32_t GetProcessId() override;
    void Alarm(double p_when) override;
    void Sleep(double p_when) override;
    void SetEnv(TsStringRef p_name, TsStringRef p_value) override;
    bool GetEnv(TsStringRef p_name, TsStringRef &r_value) override;
    bool CreateFolder(TsStringRef p_native_path) override;
    bool DeleteFolder(TsStringRef p_native_path) override;
    bool DeleteFile(TsStringRef p_native_path) override;
    bool RenameFileOrFolder(TsStringRef p_old_native_path, TsStringRef p_new_native_path) override;
    bool BackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path) override;
    bool UnbackupFile(TsStringRef p_old_native_path, TsStringRef p_new_native_path) override;
    bool CreateAlias(TsStringRef p_native_target, TsStringRef p_native_alias) override;
    bool ResolveAlias(TsStringRef p_native_alias, TsStringRef &r_resolved_path) override;
    bool GetCurrentFolder(TsStringRef &r_native_path) override;
    bool SetCurrentFolder(TsStringRef p_native_path) override;
    bool GetStandardFolder(TsNameRef p_type, TsStringRef &r_folder) override;
    double GetFreeDiskSpace() override;
    bool GetDevices(TsStringRef &r_devices) override;
    bool GetDrives(TsStringRef &r_drives) override;
    bool FileExists(TsStringRef p_native_path) override;
    bool FolderExists(TsStringRef p_native_path) override;
    bool FileNotAccessible(TsStringRef p_native_path) override;
    bool ChangePermissions(TsStringRef p_native_path, uint16_t p_mask) override;
    uint16_t UMask(uint16_t p_mask) override;
    TsSystemFileHandle *DeployOpen(TsStringRef p_native_path, uint32_t p_mode) override;
    TsSystemFileHandle *OpenFile(TsStringRef p_native_path, uint32_t p_mode, bool p_map) override;
    TsSystemFileHandle *OpenFd(uint32_t p_fd, uint32_t p_mode) override;
    TsSystemFileHandle *OpenDevice(TsStringRef p_native_path, uint32_t p_mode) override;
    bool GetTemporaryFileName(TsStringRef &r_tmp_name) override;
    TsSysModuleHandle LoadModule(TsStringRef p_native_path) override;
    void *ResolveModuleSymbol(TsSysModuleHandle p_module, TsStringRef p_symbol) override;
    void UnloadModule(TsSysModuleHandle p_module) override;
    bool ListFolderEntries(TsSystemListFolderEntriesCallback p_callback, void *p_context) override;
    bool PathToNative(TsStringRef p_path, TsStringRef &r_native) override;
    bool PathFromNative(TsStringRef p_native, TsStringRef &r_path) override;
    bool ResolvePath(TsStringRef p_path, TsStringRef &r_resolved_path) override;
    bool LongFilePath(TsStringRef p_path, TsStringRef &r_long_path) override;
    bool ShortFilePath(TsStringRef p_path, TsStringRef &r_short_path) override;
    bool Shell(TsStringRef p_command, TsDataRef &r_data, int &r_retcode) override;
    uint32_t TextConvert(const void *p_string, uint32_t p_string_length, void *r_buffer, uint32_t p_buffer_length, uint32_t p_from_charset, uint32_t p_to_charset) override;
    bool TextConvertToUnicode(uint32_t p_input_encoding, const void *p_input, uint32_t p_input_length, void *p_output, uint32_t &x_output_length, uint32_t &r_used) override;
    void CheckProcesses() override;
    uint32_t GetSystemError() override;
    void StartProcess(TsNameRef p_name, TsStringRef p_doc, uint32_t p_mode, bool p_elevated) override;
    void CloseProcess(uint16_t p_index) override;
    void Kill(int32_t p_pid, int32_t p_signal) override;
    void KillAll() override;
    bool Poll(double p_delay, int p_fd) override;
    bool IsInteractiveConsole(int p_fd) override;
    int GetErrno() override;
    void SetErrno(int p_errno) override;
    void LaunchDocument(TsStringRef p_document) override;
    void LaunchUrl(TsStringRef p_url) override;
    void DoAlternateLanguage(TsStringRef p_script, TsStringRef p_language) override;
    bool AlternateLanguages(TsListRef &r_list) override;
    bool GetDNSservers(TsListRef &r_list) override;
    void ResetTime() override;
    bool ProcessTypeIsForeground() override;
    bool ChangeProcessType(bool p_foreground) override;
};

// The UTF-8 form of [p_string] as a new NUL-terminated block (free with
// TsMemoryDeallocate). Fails for a string holding a NUL character, which no
// system call could take whole.
[[nodiscard]] bool TsSystemStringToUTF8(TsStringRef p_string, char *&r_utf8);
// A new string from [p_count] bytes of UTF-8.
[[nodiscard]] bool TsSystemStringCreateWithUTF8(const char *p_utf8, size_t p_count, TsStringRef &r_string);
[[nodiscard]] bool TsSystemStringCreateWithUTF8(const char *p_utf8, TsStringRef &r_string);

// Frees a UTF-8 block on every path out of a scope.
class TsSystemAutoUTF8
{
public:
    TsSystemAutoUTF8() : m_utf8(nullptr) {}
    ~TsSystemAutoUTF8() { TsMemoryDeallocate(m_utf8); }
    TsSystemAutoUTF8(const TsSystemAutoUTF8 &) = delete;
    TsSystemAutoUTF8 &operator=(const TsSystemAutoUTF8 &) = delete;
    bool Set(TsStringRef p_string) { TsMemoryDeallocate(m_utf8); m_utf8 = nullptr; return TsSystemStringToUTF8(p_string, m_utf8); }
    const char *Get() const { return m_utf8; }

private:
    char *m_utf8;
};

// The symbol [p_symbol] of the media module, loading and starting it when
// that has not been tried yet; null without the module or the symbol.
void *TsPlatformSoundModuleLookup(const char *p_symbol);

// The folder part of the engine's path Tscmd: up to, not including, its last
// "/" (all of it when there is none).
[[nodiscard]] bool TsSystemCopyEngineFolder(TsStringRef &r_folder);
// Resolves [p_path] as TsS_resolvepath does but keeps a final symbolic
// link (the link itself is meant: an alias, or a name being removed or
// renamed), and gives its native form.
bool TsSystemResolveKeepingLinkToNative(TsStringRef p_path, TsStringRef &r_native);

// Parses "major.minor[.bugfix]" from the front of a kernel release
// ("6.1.0-18-amd64"); a missing bug fix is 0.
[[nodiscard]] bool TsSystemParseVersion(const char *p_release, unsigned &r_major, unsigned &r_minor, unsigned &r_bugfix);
// The version as Tsmajorosversion holds it.
uint32_t TsSystemPackVersion(unsigned p_major, unsigned p_minor, unsigned p_bugfix);
// The proxy host of a proxy setting such as "http://user:pw@host:3128/": the
// scheme, user name, password and path are dropped, so no credentials are
// kept; false when no host remains or it is longer than 255 bytes.
[[nodiscard]] bool TsSystemParseHttpProxy(const char *p_value, TsStringRef &r_proxy);

// The name servers of the resolver configuration at [p_path], one per line.
[[nodiscard]] bool TsSystemReadNameServers(const char *p_path, TsStringRef &r_servers);

// Leave a fixed text (a static string) for, or an order to clear, the result
// the scripts see after a soft failure of the system layer (TsS_resulttext).
void TsSystemResultSetCString(const char *p_text);
void TsSystemResultClear();

// Reads the locale's character set once, at start-up: whether the standard
// streams take UTF-8 (TsS_standardtextisutf8).
void TsSystemStandardTextDecide();

// Reaps the document and URL openers started without a table entry.
void TsSystemReapLaunchers();

#include <new>
#include <utility>

// File handles live in blocks of the foundation allocator; Close runs the
// destructor and frees the block (TsSystemFileHandleDestroy).
template <typename T, typename... Args>
inline T *TsSystemFileHandleCreate(Args &&...p_args)
{
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(T), t_block))
        return nullptr;
    return new (t_block) T(std::forward<Args>(p_args)...);
}
void TsSystemFileHandleDestroy(TsSystemFileHandle *p_handle);

#endif

