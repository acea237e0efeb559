// The Linux system object: its start-up and shut-down and the operations
// about the process as a whole (environment, time, machine and system facts,
// errors). Services of the original desktop with no Linux counterpart answer
// as absent services do.

#include "system/system-private.h"

#include <cerrno>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

TsHostSystem *TsDesktopCreateLinuxSystem()
{
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsLinuxDesktop), t_block))
        return nullptr;
    return new (t_block) TsLinuxDesktop();
}

void *TsLinuxDesktop::QueryService(TsServiceType p_type)
{
    // Neither the desktop service (resource forks, Apple events) nor the
    // registry service exists on Linux.
    return nullptr;
}

// [SECTION] Start-up and shut-down

// Parses "major.minor[.bugfix]" from the front of [p_release] (a kernel
// release such as "6.1.0-18-amd64").
bool TsSystemParseVersion(const char *p_release, unsigned &r_major, unsigned &r_minor, unsigned &r_bugfix)
{
    unsigned t_parts[3] = {0, 0, 0};
    int t_found = 0;
    const char *t_text = p_release;
    while (t_found < 3 && isdigit(static_cast<unsigned char>(*t_text)))
    {
        unsigned long t_value = 0;
        while (isdigit(static_cast<unsigned char>(*t_text)))
        {
            if (t_value < 100000)
                t_value = t_value * 10 + unsigned(*t_text - '0');
            t_text++;
        }
        t_parts[t_found++] = unsigned(t_value);
        if (*t_text != '.')
            break;
        t_text++;
    }
    if (t_found < 2)
        return false;
    r_major = t_parts[0];
    r_minor = t_parts[1];
    r_bugfix = t_parts[2];
    return true;
}

// Packs a version as hexadecimal digits: the major version as two decimal
// digits in the high byte, minor and bug fix in a nibble each (saturated, as
// a nibble holds no more).
uint32_t TsSystemPackVersion(unsigned p_major, unsigned p_minor, unsigned p_bugfix)
{
    if (p_major > 99)
        p_major = 99;
    if (p_minor > 15)
        p_minor = 15;
    if (p_bugfix > 15)
        p_bugfix = 15;
    return (((p_major / 10) << 4 | (p_major % 10)) << 8) | (p_minor << 4) | p_bugfix;
}

bool TsSystemParseHttpProxy(const char *p_value, TsStringRef &r_proxy)
{
    const char *t_value = p_value;
    const char *t_start = strstr(t_value, "://");
    t_start = t_start != nullptr ? t_start + 3 : t_value;
    const char *t_end = t_start;
    while (*t_end != '\0' && *t_end != '/' && *t_end != '?' && *t_end != '#')
        t_end++;
    for (const char *t_at = t_start; t_at < t_end; t_at++)
        if (*t_at == '@')
            t_start = t_at + 1;
    size_t t_length = size_t(t_end - t_start);
    // The preference held a length-prefixed host of at most 255 characters.
    if (t_length == 0 || t_length > 255)
        return false;
    return TsSystemStringCreateWithUTF8(t_start, t_length, r_proxy);
}

// The proxy host of $http_proxy, else of $HTTP_PROXY.
static bool TsSystemReadHttpProxy(TsStringRef &r_proxy)
{
    const char *t_value = getenv("http_proxy");
    if (t_value == nullptr || *t_value == '\0')
        t_value = getenv("HTTP_PROXY");
    if (t_value == nullptr || *t_value == '\0')
        return false;
    return TsSystemParseHttpProxy(t_value, r_proxy);
}

bool TsLinuxDesktop::Initialize()
{
    if (IO_stdin == nullptr)
        IO_stdin = OpenFd(0, kTsOpenModeRead);
    if (IO_stdout == nullptr)
        IO_stdout = OpenFd(1, kTsOpenModeWrite);
    if (IO_stderr == nullptr)
        IO_stderr = OpenFd(2, kTsOpenModeWrite);

    if (!TsSignalsInstall())
        return false;

    TsStringRef t_shell = nullptr;
    if (!TsStringCreateWithCString("/bin/sh", t_shell))
        return false;
    TsValueRelease(Tsshellcmd);
    Tsshellcmd = t_shell;

    if (!IsInteractiveConsole(0))
    {
        int t_flags = fcntl(0, F_GETFL);
        if (t_flags != -1)
            fcntl(0, F_SETFL, (t_flags & O_APPEND) | O_NONBLOCK);
    }

    // The user's locale, but numbers keep the C form: the engine writes and
    // reads numeric text itself and a decimal comma would corrupt it.
    setlocale(LC_ALL, "");
    TsSystemStandardTextDecide();
    setlocale(LC_CTYPE, "en_US");
    setlocale(LC_COLLATE, "en_US");
    setlocale(LC_NUMERIC, "C");

    // The case tables and Tsinfinity are set once, by TsS_common_init after
    // this returns: the system's case conversion here is the C library's too.

    struct utsname t_names;
    unsigned t_major, t_minor, t_bugfix;
    if (uname(&t_names) == 0 && TsSystemParseVersion(t_names.release, t_major, t_minor, t_bugfix))
        Tsmajorosversion = TsSystemPackVersion(t_major, t_minor, t_bugfix);
    Tsaqua = 1;

    // Started from the desktop with "/" as its folder, an engine inside an
    // application bundle works in the folder that holds the bundle.
    TsAutoStringRef t_folder;
    if (GetCurrentFolder(t_folder.Out()) && TsStringGetLength(t_folder) < 2)
    {
        TsAutoStringRef t_engine;
        TsSystemAutoUTF8 t_engine_utf8;
        static const char s_contents[] = "/Contents/MacOS";
        const size_t t_contents_length = sizeof(s_contents) - 1;
        char t_path[PATH_MAX];
        if (TsSystemCopyEngineFolder(t_engine.Out()) && t_engine_utf8.Set(t_engine))
        {
            size_t t_length = strlen(t_engine_utf8.Get());
            if (t_length > t_contents_length && strcmp(t_engine_utf8.Get() + t_length - t_contents_length, s_contents) == 0 &&
                snprintf(t_path, sizeof(t_path), "%s/../../../", t_engine_utf8.Get()) < int(sizeof(t_path)) &&
                chdir(t_path) != 0)
                SetErrno(errno);
        }
    }

    TsS_reset_time();

    TsStringRef t_proxy = nullptr;
    if (TsSystemReadHttpProxy(t_proxy))
    {
        TsValueRelease(Tshttpproxy);
        Tshttpproxy = t_proxy;
    }

    if (!Tsnoui)
    {
        setvbuf(stdout, nullptr, _IOLBF, 0);
        setvbuf(stderr, nullptr, _IOLBF, 0);
    }
    return true;
}

void TsSystemRemoveTemporaryFolder();

void TsLinuxDesktop::Finalize()
{
    TsSystemRemoveTemporaryFolder();
}

void TsLinuxDesktop::Debug(TsStringRef p_message)
{
    // Nothing to do: debug text has no destination on this system.
}

// [SECTION] Time, machine and system facts

double TsLinuxDesktop::GetCurrentTime()
{
    struct timeval t_time;
    gettimeofday(&t_time, nullptr);
    curtime = double(t_time.tv_sec) + double(t_time.tv_usec) / 1000000.0;
    return curtime;
}

// The kernel's release, as uname gives it ("6.1.0-18-amd64").
bool TsLinuxDesktop::GetVersion(TsStringRef &r_string)
{
    struct utsname t_names;
    if (uname(&t_names) != 0)
    {
        SetErrno(errno);
        return false;
    }
    return TsSystemStringCreateWithUTF8(t_names.release, strlen(t_names.release), r_string);
}

// The machine and the processor are both the hardware name of uname
// ("x86_64"): scripts branch on it.
bool TsLinuxDesktop::GetMachine(TsStringRef &r_string)
{
    struct utsname t_names;
    if (uname(&t_names) != 0)
    {
        SetErrno(errno);
        return TsStringCopy(TsNameGetString(TsNAME("unknown")), r_string);
    }
    return TsSystemStringCreateWithUTF8(t_names.machine, strlen(t_names.machine), r_string);
}

TsNameRef TsLinuxDesktop::GetProcessor()
{
    // A permanent name (the hardware name is plain ASCII), borrowed by the
    // caller as a name constant is.
    struct utsname t_names;
    if (uname(&t_names) != 0)
        return TsNAME("unknown");
    return TsNAME(t_names.machine);
}

bool TsLinuxDesktop::GetAddress(TsStringRef &r_address)
{
    struct utsname t_names;
    if (uname(&t_names) != 0)
        return false;
    TsAutoStringRef t_node, t_address;
    if (!TsSystemStringCreateWithUTF8(t_names.nodename, t_node.Out()) ||
        !TsStringMutableCopy(t_node, t_address.Out()) ||
        !TsStringAppendNativeChar(t_address, ':') ||
        (Tscmd != nullptr && !TsStringAppend(t_address, Tscmd)))
        return false;
    return TsStringCopy(t_address, r_address);
}

uint32_t TsLinuxDesktop::GetProcessId()
{
    return uint32_t(getpid());
}

// [SECTION] Environment

void TsLinuxDesktop::SetEnv(TsStringRef p_name, TsStringRef p_value)
{
    TsSystemAutoUTF8 t_name, t_value;
    if (!t_name.Set(p_name))
        return;
    if (p_value == nullptr)
    {
        unsetenv(t_name.Get());
        return;
    }
    if (t_value.Set(p_value))
        setenv(t_name.Get(), t_value.Get(), 1);
}

bool TsLinuxDesktop::GetEnv(TsStringRef p_name, TsStringRef &r_value)
{
    TsSystemAutoUTF8 t_name;
    if (!t_name.Set(p_name))
        return false;
    const char *t_value = getenv(t_name.Get());
    if (t_value == nullptr)
        return false;
    return TsSystemStringCreateWithUTF8(t_value, r_value);
}

// [SECTION] Errors and consoles

uint32_t TsLinuxDesktop::GetSystemError()
{
    return uint32_t(errno);
}

bool TsLinuxDesktop::IsInteractiveConsole(int p_fd)
{
    return isatty(p_fd) != 0;
}

int TsLinuxDesktop::GetErrno()
{
    return errno;
}

void TsLinuxDesktop::SetErrno(int p_errno)
{
    errno = p_errno;
}

void TsLinuxDesktop::ResetTime()
{
    // Nothing to reset: the time is read from the system clock each time.
}

// [SECTION] Name servers

bool TsSystemReadNameServers(const char *p_path, TsStringRef &r_servers)
{
    // The file is small; more than this is not a resolver configuration.
    char t_text[65536];
    size_t t_length = 0;
    int t_fd = open(p_path, O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return false;
    for (;;)
    {
        ssize_t t_read = read(t_fd, t_text + t_length, sizeof(t_text) - t_length);
        if (t_read < 0 && errno == EINTR)
            continue;
        if (t_read <= 0)
            break;
        t_length += size_t(t_read);
        if (t_length == sizeof(t_text))
            break;
    }
    close(t_fd);

    TsAutoStringRef t_servers;
    if (!TsStringCreateMutable(0, t_servers.Out()))
        return false;
    size_t t_line = 0;
    while (t_line < t_length)
    {
        size_t t_line_end = t_line;
        while (t_line_end < t_length && t_text[t_line_end] != '\n')
            t_line_end++;

        // Words are separated by white space: the second word of a line
        // whose first word is "nameserver" is a server.
        size_t t_words[2][2];
        int t_count = 0;
        size_t t_at = t_line;
        while (t_count < 2 && t_at < t_line_end)
        {
            while (t_at < t_line_end && isspace(static_cast<unsigned char>(t_text[t_at])))
                t_at++;
            if (t_at == t_line_end)
                break;
            size_t t_word = t_at;
            while (t_at < t_line_end && !isspace(static_cast<unsigned char>(t_text[t_at])))
                t_at++;
            t_words[t_count][0] = t_word;
            t_words[t_count][1] = t_at - t_word;
            t_count++;
        }
        if (t_count == 2 && t_words[0][1] == 10 && memcmp(t_text + t_words[0][0], "nameserver", 10) == 0)
        {
            TsAutoStringRef t_server;
            if (!TsSystemStringCreateWithUTF8(t_text + t_words[1][0], t_words[1][1], t_server.Out()) ||
                (!TsStringIsEmpty(t_servers) && !TsStringAppendNativeChar(t_servers, '\n')) ||
                !TsStringAppend(t_servers, t_server))
                return false;
        }
        t_line = t_line_end + 1;
    }
    return TsStringCopy(t_servers, r_servers);
}

// [SECTION] Services the original desktop had and Linux has not

uint32_t TsLinuxDesktop::TextConvert(const void *p_string, uint32_t p_string_length, void *r_buffer, uint32_t p_buffer_length, uint32_t p_from_charset, uint32_t p_to_charset)
{
    return TsSystemTextConvert(p_string, p_string_length, r_buffer, p_buffer_length, p_from_charset, p_to_charset);
}

bool TsLinuxDesktop::TextConvertToUnicode(uint32_t p_input_encoding, const void *p_input, uint32_t p_input_length, void *p_output, uint32_t &x_output_length, uint32_t &r_used)
{
    // [x_output_length] is the capacity in bytes.
    return TsSystemTextConvertToUnicode(p_input_encoding, p_input, p_input_length, p_output, x_output_length, r_used);
}

void TsLinuxDesktop::DoAlternateLanguage(TsStringRef p_script, TsStringRef p_language)
{
    // No alternate script languages exist on this system.
    TsSystemResultSetCString("not supported");
}

bool TsLinuxDesktop::AlternateLanguages(TsListRef &r_list)
{
    return false;
}

bool TsLinuxDesktop::GetDNSservers(TsListRef &r_list)
{
    // The servers, one a line, as the list's one item; a missing
    // configuration gives an empty item.
    TsSystemResultClear();
    TsAutoStringRef t_servers;
    if (!TsSystemReadNameServers("/etc/resolv.conf", t_servers.Out()))
        t_servers.Reset(TsValueRetain(kTsEmptyString));
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
        return false;
    bool t_success = TsListAppend(t_list, t_servers) && TsListCopy(t_list, r_list);
    TsValueRelease(t_list);
    return t_success;
}
