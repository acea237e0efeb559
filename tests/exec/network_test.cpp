// The Network module's settings: the ftp proxy's host and port rules, the
// socket time-out in milliseconds, and the default network interface's
// address test, checked against Python's re module on the same pattern.

#include "support.h"

#include "exec/exec_network.h"
#include "startup/engine_globals.h"

#include <cstring>

using namespace exec_test;

namespace
{

class NetworkTest : public ExecTest
{
};

// One context serves every row, so each row starts from the host and port the row before it left,
// and the order of rows matters. The first row stores 2121, yet "other.example" reads back with
// 80: a host given without a port takes 80 rather than keeping the earlier port.
TEST_F(NetworkTest, FtpProxyHostAndPort)
{
    TsExecContext ctxt;
    TsAutoStringRef t_text;
    TsNetworkGetFtpProxy(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    const struct
    {
        const char *given;
        const char *read;
    } t_cases[] = {
        {"proxy.example:2121", "proxy.example:2121"},
        {"other.example", "other.example:80"},
        {"third.example:70000", "third.example:80"}, // the old port stays
        {"fourth.example:x1", "fourth.example:80"},
        {"fifth.example:0", "fifth.example:0"},
        {"", ""},
    };
    for (const auto &t_case : t_cases)
    {
        TsNetworkSetFtpProxy(ctxt, Str(t_case.given));
        TsNetworkGetFtpProxy(ctxt, t_text.Out());
        EXPECT_EQ(Text(t_text), t_case.read) << t_case.given;
    }
    // A port that is out of range or not a number raises no error; the context stays normal
    // through all the rows.
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(NetworkTest, SocketTimeoutIsInMilliseconds)
{
    TsExecContext ctxt;
    double t_value = 0;
    TsNetworkGetSocketTimeout(ctxt, t_value);
    EXPECT_EQ(t_value, 10000.0);
    // The setter takes milliseconds while the engine global holds seconds, so 2500 is stored as
    // 2.5.
    TsNetworkSetSocketTimeout(ctxt, 2500);
    EXPECT_DOUBLE_EQ(Tssockettimeout, 2.5);
    // A quarter of a millisecond is not kept as a fraction: it reads back as 1.
    TsNetworkSetSocketTimeout(ctxt, 0.25);
    TsNetworkGetSocketTimeout(ctxt, t_value);
    EXPECT_DOUBLE_EQ(t_value, 1.0);
}

// Digits, letters and the underscore are word characters, so an address directly after "a" or "x_"
// has no boundary before it. A dot does give one: "999.1.2.3.4" is found from its second number
// on, and "10.1.2.3.4" by its first four.
TEST_F(NetworkTest, AddressTestAgreesWithTheRegularExpression)
{
    // The answers of Python's re.search with the ASCII flag over the
    // dotted-quad pattern between \b anchors.
    const struct
    {
        const char *text;
        bool found;
    } t_cases[] = {
        {"192.168.0.1", true},  {"10.0.0.256", false},     {"ip 10.1.2.3 here", true}, {"a10.1.2.3", false},
        {"10.1.2.3a", false},   {"10.1.2.3.4", true},      {"1.2.3", false},           {"255.255.255.255", true},
        {"300.1.1.1", false},   {"01.002.3.4", true},      {"x_1.2.3.4", false},       {"1.2.3.4_", false},
        {"-1.2.3.4", true},     {"999.1.2.3.4", true},     {"1.2.3.25x", false},       {"1.2.3.255.", true},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TsNetworkTextHasIPv4Address(t_case.text, strlen(t_case.text)), t_case.found) << t_case.text;
}

TEST_F(NetworkTest, DefaultNetworkInterface)
{
    TsExecContext ctxt;
    TsNetworkSetDefaultNetworkInterface(ctxt, Str("10.0.0.2"));
    TsAutoStringRef t_text;
    TsNetworkGetDefaultNetworkInterface(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "10.0.0.2");

    // A refused name raises error 742 and leaves the earlier address in place, which the next read
    // proves.
    TsNetworkSetDefaultNetworkInterface(ctxt, Str("eth0"));
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastErrorCode(), 742);
    TsNetworkGetDefaultNetworkInterface(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "10.0.0.2");

    // Empty text is not refused as a bad address; it clears the setting.
    TsNetworkSetDefaultNetworkInterface(ctxt, Str(""));
    TsNetworkGetDefaultNetworkInterface(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
}

} // namespace
