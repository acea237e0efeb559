// A "socketError" that no handler takes, on the desktop screen over the
// headless backend: a stack opens a socket with a message to a loopback
// port nobody listens on, and the error arrives at the stack, which has no
// handler for it, run after run. Each delivery frees all it made; under the
// leak checker nothing of it is left at the end.

#include "tests/support/desktop_engine.h"

#include "script/parameter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace
{

const char *const kSocketScript = R"(script "SocketErrors"
global gConnected
on openTo pAddress
  open socket pAddress with message "connected"
end openTo
on connected pSocket
  put pSocket into gConnected
end connected
)";

// A loopback address whose port was free a moment ago and has no listener.
std::string ClosedLoopbackAddress()
{
    int t_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t t_length = sizeof(t_address);
    uint16_t t_port = 0;
    if (t_socket >= 0 && bind(t_socket, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)) == 0 &&
        getsockname(t_socket, reinterpret_cast<sockaddr *>(&t_address), &t_length) == 0)
        t_port = ntohs(t_address.sin_port);
    if (t_socket >= 0)
        close(t_socket);
    return t_port == 0 ? std::string() : "127.0.0.1:" + std::to_string(t_port);
}

class SocketErrorDesktopTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kSocketScript, "socket_error_desktop_test");
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{100, 100, 300, 200});
        m_stack->open();
        Drain();
        m_address = ClosedLoopbackAddress();
        ASSERT_FALSE(m_address.empty());
    }

    // Opens the socket, then turns the wait until its message has come.
    bool RunOnce()
    {
        TsAutoNameRef t_name;
        TsAutoStringRef t_address;
        EXPECT_TRUE(TsNameCreateWithCString("openTo", t_name.Out()));
        EXPECT_TRUE(TsStringCreateWithCString(m_address.c_str(), t_address.Out()));
        TsParameter t_parameter;
        t_parameter.setvalueref_argument(t_address);
        m_stack->message(t_name, &t_parameter);
        bool t_delivered = false;
        for (int i = 0; i < 200 && !t_delivered; i++)
        {
            Tsscreen->wait(0.005, false, true);
            while (Tsscreen->handlepending())
                t_delivered = true;
        }
        Drain();
        return t_delivered;
    }

    TsStack *m_stack = nullptr;
    std::string m_address;
};

} // namespace

TEST_F(SocketErrorDesktopTest, EachDeliveryFreesWhatItMade)
{
    // The first run makes what lasts (names, the socket layer's tables).
    ASSERT_TRUE(RunOnce());
    int64_t t_live = TsMemoryGetLiveBlockCount();
    for (int i = 0; i < 5; i++)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(RunOnce());
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    }
    // No connection was ever made.
    EXPECT_EQ(ts_test::GlobalText("gConnected").find("127.0.0.1"), std::string::npos);
}
