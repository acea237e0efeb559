// The system object's globals, its creation and shut-down, the process-level
// TsS_ functions that forward to it, the answers of the absent registry and
// media-control service, and the UTF-8 helpers the system files share.

#include "system/system-private.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

TsHostSystem *Tssystem = nullptr;
TsSystemFileHandle *IO_stdin = nullptr;
TsSystemFileHandle *IO_stdout = nullptr;
TsSystemFileHandle *IO_stderr = nullptr;
TsStringRef Tsshellcmd = nullptr;
TsStringRef Tshttpproxy = nullptr;
uint32_t Tsmajorosversion = 0;
uint32_t Tsaqua = 0;
double Tsinfinity = 0.0;
char_t Tsuppercasingtable[256];
char_t Tslowercasingtable[256];
double curtime = 0.0;

TsStringRef Tscmd = nullptr;
bool Tsnoui = false;
bool Tsquit = false;
bool Tsabortscript = false;
bool Tsalarm = false;
uint16_t Tssiguser1 = 0;
uint16_t Tssiguser2 = 0;
int32_t Tsshellfd = -1;

_Streamnode *Tsprocesses = nullptr;
uint16_t Tsnprocesses = 0;
_Streamnode *Tsfiles = nullptr;
uint16_t Tsnfiles = 0;

TsSystemShutdownMessageHook Tsshutdownmessagehook = nullptr;
TsSystemRunEndHook Tsrunendhook = nullptr;
TsSystemSerialSettingsHook Tsserialsettingshook = nullptr;

// [SECTION] UTF-8 helpers

bool TsSystemStringToUTF8(TsStringRef p_string, char *&r_utf8)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return false;
    // A NUL inside would cut the text short at the system call.
    if (strlen(t_utf8) != t_count)
    {
        TsMemoryDeleteArray(t_utf8);
        return false;
    }
    r_utf8 = t_utf8;
    return true;
}

bool TsSystemStringCreateWithUTF8(const char *p_utf8, size_t p_count, TsStringRef &r_string)
{
    if (p_count > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8), uindex_t(p_count), kTsStringEncodingUTF8, false, r_string);
}

bool TsSystemStringCreateWithUTF8(const char *p_utf8, TsStringRef &r_string)
{
    return TsSystemStringCreateWithUTF8(p_utf8, p_utf8 == nullptr ? 0 : strlen(p_utf8), r_string);
}

// [SECTION] Creation and shut-down

bool TsS_init()
{
    if (Tssystem == nullptr)
        Tssystem = TsDesktopCreateLinuxSystem();
    if (Tssystem == nullptr)
        return false;
    return TsS_common_init();
}

bool TsS_common_init()
{
    if (!Tssystem->Initialize())
        return false;
    Tssystem->SetErrno(errno);
    Tsinfinity = HUGE_VAL;
    // The engine keeps its own case tables, taken from the C library once.
    for (int i = 0; i < 256; i++)
    {
        Tsuppercasingtable[i] = char_t(toupper(i));
        Tslowercasingtable[i] = char_t(tolower(i));
    }
    return true;
}

void TsS_shutdown()
{
    if (Tssystem != nullptr)
        Tssystem->Finalize();
}

// [SECTION] Process-level functions

double TsS_time()
{
    return Tssystem->GetCurrentTime();
}

void TsS_setenv(TsStringRef p_name, TsStringRef p_value)
{
    Tssystem->SetEnv(p_name, p_value);
}

void TsS_unsetenv(TsStringRef p_name)
{
    Tssystem->SetEnv(p_name, nullptr);
}

bool TsS_getenv(TsStringRef p_name, TsStringRef &r_value)
{
    return Tssystem->GetEnv(p_name, r_value);
}

uint32_t TsS_getpid()
{
    return Tssystem->GetProcessId();
}

bool TsS_getsystemversion(TsStringRef &r_string)
{
    return Tssystem->GetVersion(r_string);
}

TsNameRef TsS_getprocessor()
{
    return Tssystem->GetProcessor();
}

bool TsS_getmachine(TsStringRef &r_string)
{
    return Tssystem->GetMachine(r_string);
}

bool TsS_getaddress(TsStringRef &r_address)
{
    return Tssystem->GetAddress(r_address);
}

uint32_t TsS_getsyserror()
{
    return Tssystem->GetSystemError();
}

int TsS_geterrno()
{
    return Tssystem->GetErrno();
}

void TsS_seterrno(int p_errno)
{
    Tssystem->SetErrno(p_errno);
}

bool TsS_isinteractiveconsole(int p_fd)
{
    return Tssystem->IsInteractiveConsole(p_fd);
}

bool TsS_getDNSservers(TsListRef &r_list)
{
    return Tssystem->GetDNSservers(r_list);
}

bool TsS_isnan(double p_value)
{
    return std::isnan(p_value);
}

void TsS_reset_time()
{
    // The time service belongs to the registry and media-control service,
    // which does not exist here.
    if (Tssystem->QueryService(kTsServiceTypeWindows) != nullptr)
        Tssystem->ResetTime();
}

// [SECTION] The absent registry and media-control service

static bool TsSystemNotSupported(TsStringRef &r_text)
{
    return TsStringCreateWithCString("not supported", r_text);
}

bool TsS_query_registry(TsStringRef p_key, TsValueRef &r_value, TsStringRef &r_type, TsStringRef &r_error)
{
    r_value = TsValueRetain(kTsEmptyString);
    r_type = TsValueRetain(kTsEmptyString);
    if (TsSystemNotSupported(r_error))
        return true;
    TsValueRelease(r_value);
    TsValueRelease(r_type);
    return false;
}

bool TsS_set_registry(TsStringRef p_key, TsValueRef p_value, TsStringRef p_type, TsStringRef &r_error)
{
    return TsSystemNotSupported(r_error);
}

bool TsS_delete_registry(TsStringRef p_key, TsStringRef &r_error)
{
    return TsSystemNotSupported(r_error);
}

bool TsS_list_registry(TsStringRef p_key, TsListRef &r_list, TsStringRef &r_error)
{
    r_list = nullptr;
    return TsSystemNotSupported(r_error);
}

bool TsS_mcisendstring(TsStringRef p_command, TsStringRef &r_result, bool &r_error)
{
    r_error = true;
    return TsSystemNotSupported(r_result);
}

uint32_t TsS_registry_type_from_string(TsStringRef p_string)
{
    return 0;
}
