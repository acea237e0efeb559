// A "socketError" that no handler takes: an open with a message to a
// loopback port nobody listens on fails, and its message arrives at an
// object without a handler for it, run after run. Each delivery frees all
// it made; under the leak checker nothing of it is left at the end.

#include "../support.h"

#include "objects/hooks.h"
#include "objects/object.h"
#include "script/handler.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "startup/uidc.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

using namespace exec_test;

namespace
{

// A loopback port that was free a moment ago and has no listener now.
uint16_t ClosedLoopbackPort()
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
    return t_port;
}

class SocketErrorUnhandledTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        m_screen = new TsUIDC;
        Tsscreen = m_screen;
        uint16_t t_port = ClosedLoopbackPort();
        ASSERT_NE(t_port, 0);
        // An object parses its script only under an owner. The object
        // handles the connection but not the error.
        m_top = new TsObject;
        m_top->setid(1);
        m_object = new TsObject;
        m_object->setid(2);
        m_object->setparent(m_top);
        std::string t_script = "on t\n"
                               "  open socket \"127.0.0.1:" + std::to_string(t_port) + "\" with message \"connected\"\n"
                               "end t\n"
                               "on connected\n"
                               "  global gConnected\n"
                               "  put \"connected\" into gConnected\n"
                               "end connected\n";
        m_object->setscript(Str(t_script.c_str()));
        ASSERT_TRUE(m_object->parsescript(false, true)) << ts_test::ParseErrors();
        m_run = m_object->findhandler(HT_MESSAGE, TsNAME("t"));
        ASSERT_NE(m_run, nullptr);
    }
    void TearDown() override
    {
        if (Tssockethooks != nullptr)
            Tssockethooks->destroyall();
        delete m_object;
        delete m_top;
        Tsscreen = nullptr;
        delete m_screen;
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }

    // Opens the socket, lets the connection fail and its messages arrive,
    // and closes what is left; whether a message was delivered.
    bool RunOnce()
    {
        m_object->exechandler(m_run, nullptr);
        bool t_delivered = false;
        for (int i = 0; i < 200 && !t_delivered; i++)
        {
            m_screen->wait(0.005, false, true);
            while (m_screen->handlepending())
                t_delivered = true;
        }
        if (Tssockethooks != nullptr)
            Tssockethooks->destroyall();
        Tsperror->clear();
        Tseerror->clear();
        Tsresult->clear();
        return t_delivered;
    }

    TsUIDC *m_screen = nullptr;
    TsObject *m_top = nullptr;
    TsObject *m_object = nullptr;
    TsVariable *m_result = nullptr;
    TsHandler *m_run = nullptr;
};

TEST_F(SocketErrorUnhandledTest, EachDeliveryFreesWhatItMade)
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
    TsVariable *t_connected = TsVariable::lookupglobal_cstring("gConnected");
    EXPECT_TRUE(t_connected == nullptr || t_connected->getvalueref() == nullptr ||
                TsValueGetTypeCode(t_connected->getvalueref()) != kTsValueTypeCodeString);
}

} // namespace
