// httpProxyForURL with a proxy auto-configuration script on the desktop
// screen (over the headless backend): the script runs in the screen's
// JavaScript environment with __dnsResolve and __myIpAddress defined, its
// __FindProxyForURL answers later lookups until another script replaces
// it, and a script that does not run leaves no environment.

#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/screen_dc.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"
#include "tests/platform/jsc_leak_check.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <netdb.h>
#include <string>
#include <unistd.h>

namespace
{

// Drives the engine's httpProxyForURL from a script stack and checks its answers in one
// comparison. The fixture writes the script to a temporary file and starts the engine; the test
// loads that file as a stack and sends it lookUp. The handler makes nine calls, each adding one
// line to gLog, which is then read back as UTF-8. The order of the calls matters: a call with no
// script argument answers from whatever environment the call before it left.
const char *const kProxyScript = R"(script "Proxy"
global gLog
on lookUp
  put "function __FindProxyForURL(url, host) {" & return & \
      "  if (__dnsResolve(host) == '127.0.0.1') return 'PROXY ' + __dnsResolve(host) + ':3128; from ' + __myIpAddress();" & return & \
      "  return 'DIRECT ' + url + ' ' + String(__dnsResolve('no-such-host.invalid'));" & return & \
      "}" into tPac
  put httpProxyForURL("http://localhost/page", "localhost", tPac) & return after gLog
  put httpProxyForURL("http://elsewhere.invalid/x", "elsewhere.invalid") & return after gLog
  put "function __FindProxyForURL(url, host) { return 'SECOND'; }" into tPac
  put httpProxyForURL("http://localhost/", "localhost", tPac) & return after gLog
  put httpProxyForURL("http://localhost/", "localhost") & return after gLog
  -- A script with a syntax error leaves no environment behind.
  put "[" & httpProxyForURL("http://localhost/", "localhost", "function (") & "]" & return after gLog
  put "[" & httpProxyForURL("http://localhost/", "localhost") & "]" & return after gLog
  -- Nor does an empty one.
  put httpProxyForURL("http://localhost/", "localhost", "function __FindProxyForURL() { return 'X'; }") & return after gLog
  put "[" & httpProxyForURL("http://localhost/", "localhost", empty) & "]" & return after gLog
  put "[" & httpProxyForURL("http://localhost/", "localhost") & "]" & return after gLog
end lookUp
)";

std::string Global(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    // A global that is missing, unset or not a string reads as empty text, so a handler that never
    // logged shows up as a failed comparison.
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr ||
        TsValueGetTypeCode(t_variable->getvalueref()) != kTsValueTypeCodeString)
        return "";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(static_cast<TsStringRef>(t_variable->getvalueref()), t_utf8, t_count))
        return "";
    // The text is copied by its count before the converted buffer, which this function must free,
    // is released.
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

// This machine's first IPv4 address by its name, from the C library.
std::string MyAddress()
{
    // The buffer starts zeroed and its last byte is withheld from gethostname, so a name cut short
    // still ends in a null.
    char t_name[256] = {0};
    gethostname(t_name, sizeof(t_name) - 1);
    struct addrinfo t_hints = {};
    // IPv4 only, which is what makes the cast to sockaddr_in below valid.
    t_hints.ai_family = AF_INET;
    t_hints.ai_socktype = SOCK_STREAM;
    struct addrinfo *t_found = nullptr;
    if (getaddrinfo(t_name, nullptr, &t_hints, &t_found) != 0 || t_found == nullptr)
        return "<none>";
    char t_text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &reinterpret_cast<struct sockaddr_in *>(t_found->ai_addr)->sin_addr, t_text, sizeof(t_text));
    freeaddrinfo(t_found);
    return t_text;
}

class ProxyScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        m_path = "/tmp/proxy_script_test_" + std::to_string(getpid()) + ".ts";
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the test loads it.
        std::ofstream(m_path) << kProxyScript;
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        X_close();
        // These hooks are globals that outlive the fixture, so they are put back for whatever runs
        // next in the process.
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    std::string m_path;
};

} // namespace

TEST_F(ProxyScriptTest, TheProxyScriptAnswersThroughTheScreensJavaScript)
{
    TsAutoStringRef t_path;
    ASSERT_TRUE(TsStringCreateWithCString(m_path.c_str(), t_path.Out()));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("lookUp", t_name.Out()));
    t_stack->message(t_name);
    EXPECT_EQ(Global("gLog"), "PROXY 127.0.0.1:3128; from " + MyAddress() + "\n"
                              "DIRECT http://elsewhere.invalid/x undefined\n"
                              "SECOND\n"
                              "SECOND\n"
                              "[]\n"
                              "[]\n"
                              "X\n"
                              "[]\n"
                              "[]\n");
}
