// The system object's process-level operations checked against Linux itself:
// environment, time, process id, machine and system facts, the proxy taken
// from the environment, errors, the absent registry and the name servers.

#include "support.h"
#include "system/system-private.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{

TEST(SystemObject, EnvironmentVariablesRoundTripInUTF8)
{
    TsAutoStringRef t_name(MakeString("TS_SYSTEM_TEST_VARIABLE")), t_value(MakeString("caf\xC3\xA9 \xE2\x82\xAC")), t_read;
    TsS_setenv(t_name, t_value);
    EXPECT_STREQ(getenv("TS_SYSTEM_TEST_VARIABLE"), "caf\xC3\xA9 \xE2\x82\xAC");
    ASSERT_TRUE(TsS_getenv(t_name, t_read.Out()));
    EXPECT_EQ(ToStd(t_read), "caf\xC3\xA9 \xE2\x82\xAC");

    TsAutoStringRef t_other(MakeString("other"));
    TsS_setenv(t_name, t_other);
    ASSERT_TRUE(TsS_getenv(t_name, t_read.Out()));
    EXPECT_EQ(ToStd(t_read), "other");

    TsS_unsetenv(t_name);
    EXPECT_EQ(getenv("TS_SYSTEM_TEST_VARIABLE"), nullptr);
    EXPECT_FALSE(TsS_getenv(t_name, t_read.Out()));
}

TEST(SystemObject, NamesWithAZeroCharacterReachNoSystemCall)
{
    const unichar_t t_units[] = {'P', 'A', 'T', 'H', 0, 'X'};
    TsAutoStringRef t_name, t_read;
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 6, t_name.Out()));
    EXPECT_FALSE(TsS_getenv(t_name, t_read.Out()));
}

TEST(SystemObject, TimeIsTheSystemClockAndIsRemembered)
{
    double t_before = double(time(nullptr));
    double t_now = TsS_time();
    EXPECT_GE(t_now, t_before);
    EXPECT_LE(t_now, t_before + 2.0);
    EXPECT_EQ(curtime, t_now);
}

TEST(SystemObject, ProcessAndMachineFacts)
{
    EXPECT_EQ(TsS_getpid(), uint32_t(getpid()));

    // The processor and the machine are the hardware name of uname.
    struct utsname t_names;
    ASSERT_EQ(uname(&t_names), 0);
    EXPECT_TRUE(TsNameIsEqualToCString(TsS_getprocessor(), t_names.machine, kTsUnicodeCompareOptionExact));
    TsAutoStringRef t_address;
    ASSERT_TRUE(TsS_getaddress(t_address.Out()));
    EXPECT_EQ(ToStd(t_address), std::string(t_names.nodename) + ":" + ToStd(Tscmd));

    TsAutoStringRef t_machine;
    ASSERT_TRUE(TsS_getmachine(t_machine.Out()));
    EXPECT_EQ(ToStd(t_machine), t_names.machine);
}

TEST(SystemObject, VersionComesFromTheKernelRelease)
{
    struct utsname t_names;
    ASSERT_EQ(uname(&t_names), 0);
    unsigned t_major = 0, t_minor = 0, t_bugfix = 0;
    ASSERT_GE(sscanf(t_names.release, "%u.%u.%u", &t_major, &t_minor, &t_bugfix), 2);

    // The system version is the kernel release as it is.
    TsAutoStringRef t_version;
    ASSERT_TRUE(TsS_getsystemversion(t_version.Out()));
    EXPECT_EQ(ToStd(t_version), t_names.release);

    // Hexadecimal digits: major as two decimal digits, then minor and bug
    // fix a nibble each, saturated.
    uint32_t t_expected = (((t_major / 10) << 4 | (t_major % 10)) << 8) | (std::min(t_minor, 15u) << 4) | std::min(t_bugfix, 15u);
    EXPECT_EQ(Tsmajorosversion, t_expected);
    EXPECT_EQ(Tsaqua, 1u);
    EXPECT_TRUE(std::isinf(Tsinfinity) && Tsinfinity > 0);
}

TEST(SystemObject, VersionsParseAndPackAsHexadecimalDigits)
{
    const struct
    {
        const char *release;
        bool parses;
        uint32_t packed;
    } t_cases[] = {
        {"10.9.2", true, 0x1092},
        {"10.8.5", true, 0x1085},
        {"6.1.0-18-amd64", true, 0x0610},
        {"4.9", true, 0x0490},
        {"5.15.3-generic", true, 0x05F3}, // the minor version saturates in its nibble
        {"2.6.32.1", true, 0x026F}, // and so does the bug fix
        {"123.4.5", true, 0x9945},
        {"6", false, 0},
        {"", false, 0},
        {"v6.1", false, 0},
    };
    for (const auto &t_case : t_cases)
    {
        unsigned t_major = 0, t_minor = 0, t_bugfix = 0;
        ASSERT_EQ(TsSystemParseVersion(t_case.release, t_major, t_minor, t_bugfix), t_case.parses) << t_case.release;
        if (t_case.parses)
        {
            EXPECT_EQ(TsSystemPackVersion(t_major, t_minor, t_bugfix), t_case.packed) << t_case.release;
        }
    }
}

TEST(SystemObject, ProxySettingsKeepOnlyTheHost)
{
    const struct
    {
        const char *value;
        const char *host; // null: no proxy
    } t_cases[] = {
        {"http://proxy.example:3128/", "proxy.example:3128"},
        {"proxy.example:8080", "proxy.example:8080"},
        {"http://user:p@ss@proxy.example", "proxy.example"},
        {"https://[::1]:3128?x", "[::1]:3128"},
        {"http://", nullptr},
        {"http://user@/", nullptr},
        {"", nullptr},
    };
    for (const auto &t_case : t_cases)
    {
        TsAutoStringRef t_proxy;
        bool t_found = TsSystemParseHttpProxy(t_case.value, t_proxy.Out());
        ASSERT_EQ(t_found, t_case.host != nullptr) << t_case.value;
        if (t_found)
        {
            EXPECT_EQ(ToStd(t_proxy), t_case.host) << t_case.value;
        }
    }
    TsAutoStringRef t_long;
    EXPECT_FALSE(TsSystemParseHttpProxy(("http://" + std::string(256, 'h')).c_str(), t_long.Out()));
}

TEST(SystemObject, ProxyHostLeavesSchemeCredentialsAndPathBehind)
{
    // The test environment set http_proxy to http://user:secret@proxy.example:3128/path.
    ASSERT_NE(Tshttpproxy, nullptr);
    EXPECT_EQ(ToStd(Tshttpproxy), "proxy.example:3128");
    EXPECT_EQ(ToStd(Tsshellcmd), "/bin/sh");
}

TEST(SystemObject, CaseTablesComeFromTheCLibrary)
{
    EXPECT_EQ(Tsuppercasingtable[uint8_t('a')], 'A');
    EXPECT_EQ(Tslowercasingtable[uint8_t('Q')], 'q');
    EXPECT_EQ(Tsuppercasingtable[uint8_t('1')], '1');
}

TEST(SystemObject, ErrorsConsolesAndNumbers)
{
    TsS_seterrno(EDOM);
    EXPECT_EQ(TsS_geterrno(), EDOM);
    EXPECT_EQ(TsS_getsyserror(), uint32_t(EDOM));

    int t_pipe[2];
    ASSERT_EQ(pipe(t_pipe), 0);
    EXPECT_FALSE(TsS_isinteractiveconsole(t_pipe[0]));
    close(t_pipe[0]);
    close(t_pipe[1]);

    EXPECT_TRUE(TsS_isnan(std::nan("")));
    EXPECT_FALSE(TsS_isnan(Tsinfinity));
    EXPECT_FALSE(TsS_isnan(1.5));
}

TEST(SystemObject, AbsentServicesAnswerNotSupported)
{
    EXPECT_EQ(Tssystem->QueryService(kTsServiceTypeMacSystem), nullptr);
    EXPECT_EQ(Tssystem->QueryService(kTsServiceTypeWindows), nullptr);

    TsAutoStringRef t_key(MakeString("HKEY_CURRENT_USER\\x")), t_type, t_error;
    TsAutoValue t_value;
    ASSERT_TRUE(TsS_query_registry(t_key, t_value.Out(), t_type.Out(), t_error.Out()));
    EXPECT_EQ(ToStd(t_error), "not supported");
    ASSERT_TRUE(TsS_set_registry(t_key, kTsEmptyString, t_type, t_error.Out()));
    EXPECT_EQ(ToStd(t_error), "not supported");
    ASSERT_TRUE(TsS_delete_registry(t_key, t_error.Out()));
    EXPECT_EQ(ToStd(t_error), "not supported");
    TsListRef t_list = nullptr;
    ASSERT_TRUE(TsS_list_registry(t_key, t_list, t_error.Out()));
    EXPECT_EQ(ToStd(t_error), "not supported");
    EXPECT_EQ(t_list, nullptr);

    TsAutoStringRef t_result;
    bool t_is_error = false;
    ASSERT_TRUE(TsS_mcisendstring(t_key, t_result.Out(), t_is_error));
    EXPECT_EQ(ToStd(t_result), "not supported");
    EXPECT_TRUE(t_is_error);
    EXPECT_EQ(TsS_registry_type_from_string(t_key), 0u);
}

TEST(SystemObject, AlarmDoesNothingAndLeavesErrno)
{
    // Started programs, documents and URLs are tested with the processes.
    // Every message sets an alarm: it must not leave a failure in errno.
    errno = 0;
    Tssystem->Alarm(5.0);
    EXPECT_EQ(errno, 0);
    Tssystem->Alarm(0);
    EXPECT_EQ(errno, 0);
    EXPECT_FALSE(Tsalarm);
}

TEST(SystemObject, NameServersAreTheSecondWordsOfNameserverLines)
{
    TempFolder t_folder;
    std::string t_path = t_folder.WriteFile("resolv.conf",
                                            "# comment nameserver 9.9.9.9\n"
                                            "search example.org\n"
                                            "nameserver 10.0.0.1\n"
                                            "  nameserver\t10.0.0.2   # trailing\n"
                                            "nameserver\n"
                                            "nameservers 10.0.0.3\n"
                                            "nameserver ::1");
    TsAutoStringRef t_servers;
    ASSERT_TRUE(TsSystemReadNameServers(t_path.c_str(), t_servers.Out()));
    EXPECT_EQ(ToStd(t_servers), "10.0.0.1\n10.0.0.2\n::1");

    std::string t_empty = t_folder.WriteFile("empty.conf", "search x\n");
    ASSERT_TRUE(TsSystemReadNameServers(t_empty.c_str(), t_servers.Out()));
    EXPECT_EQ(ToStd(t_servers), "");
    EXPECT_FALSE(TsSystemReadNameServers((t_folder.Path() + "/missing").c_str(), t_servers.Out()));
}

TEST(SystemObject, NameServerListHoldsTheSystemsServersAsOneItem)
{
    TsAutoStringRef t_expected, t_text;
    if (!TsSystemReadNameServers("/etc/resolv.conf", t_expected.Out()))
        t_expected.Reset(TsValueRetain(kTsEmptyString));
    TsListRef t_list = nullptr;
    ASSERT_TRUE(TsS_getDNSservers(t_list));
    ASSERT_TRUE(TsListCopyAsStringAndRelease(t_list, t_text.Out()));
    EXPECT_EQ(ToStd(t_text), ToStd(t_expected));
}

TEST(SystemObject, SimpleFileOperations)
{
    TempFolder t_folder;
    const std::string &t_here = t_folder.Path();
    TsAutoStringRef t_sub(MakeString(t_here + "/sub")), t_file(MakeString(t_here + "/f")), t_moved(MakeString(t_here + "/g"));
    TsAutoStringRef t_empty(MakeString(""));
    EXPECT_TRUE(Tssystem->CreateFolder(t_sub));
    EXPECT_TRUE(Tssystem->FolderExists(t_sub));
    EXPECT_FALSE(Tssystem->FileExists(t_sub));
    EXPECT_FALSE(Tssystem->FileExists(t_empty));
    t_folder.WriteFile("f", "1");
    EXPECT_TRUE(Tssystem->FileExists(t_file));
    EXPECT_TRUE(Tssystem->RenameFileOrFolder(t_file, t_moved));
    EXPECT_FALSE(Tssystem->FileExists(t_file));
    EXPECT_TRUE(Tssystem->DeleteFile(t_moved));
    EXPECT_FALSE(Tssystem->FileExists(t_moved));
    EXPECT_TRUE(Tssystem->DeleteFolder(t_sub));
    EXPECT_FALSE(Tssystem->FolderExists(t_sub));

    uint16_t t_old = Tssystem->UMask(022);
    EXPECT_EQ(Tssystem->UMask(t_old), 022);
    EXPECT_GE(Tssystem->GetFreeDiskSpace(), 0.0);
}

} // namespace
