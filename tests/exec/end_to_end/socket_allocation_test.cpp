// The socket read and write queues under the allocation-failure sweep: a
// loopback peer answers each connection with a line and keeps what it is
// sent, while a script's open, blocking write, blocking read, write with a
// message and close run once for each of their allocations failing. Each
// step ends in success, a script error, or one of the socket layer's own
// texts; never a crash or a leak, and no write reports bytes as sent (an
// empty result, or its message) that the peer did not receive.

#include "../support.h"

#include "exec/exec_network.h"
#include "objects/hooks.h"
#include "objects/object.h"
#include "script/handler.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "startup/uidc.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

using namespace exec_test;

namespace
{

#if TS_ALLOCATION_FAILURES

// A listening socket on a free loopback port and a thread serving its
// connections one at a time: each is sent "world\n" at once, and everything
// it sends until it closes is kept, in the order the connections came.
class LoopbackPeer
{
public:
    bool Start()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_in t_address = {};
        t_address.sin_family = AF_INET;
        t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t t_length = sizeof(t_address);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)) != 0 ||
            listen(m_listener, 16) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr *>(&t_address), &t_length) != 0)
            return false;
        m_port = ntohs(t_address.sin_port);
        m_thread = std::thread([this] { Serve(); });
        return true;
    }
    ~LoopbackPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }
    uint16_t Port() const { return m_port; }

    // Waits up to 5 seconds for [p_count] connections to have closed; the
    // bytes each sent, or fewer entries when they did not all close.
    std::vector<std::string> Received(size_t p_count)
    {
        auto t_until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;)
        {
            {
                std::lock_guard<std::mutex> t_lock(m_mutex);
                if (m_received.size() >= p_count || std::chrono::steady_clock::now() > t_until)
                    return m_received;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    void Serve()
    {
        while (!m_stop)
        {
            struct pollfd t_poll = {m_listener, POLLIN, 0};
            if (poll(&t_poll, 1, 20) <= 0)
                continue;
            int t_fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (t_fd < 0)
                continue;
            std::string t_bytes;
            if (send(t_fd, "world\n", 6, MSG_NOSIGNAL) == 6)
            {
                char t_chunk[256];
                for (;;)
                {
                    struct pollfd t_read = {t_fd, POLLIN, 0};
                    if (m_stop || poll(&t_read, 1, 20) < 0)
                        break;
                    if (t_read.revents == 0)
                        continue;
                    ssize_t t_count = recv(t_fd, t_chunk, sizeof(t_chunk), 0);
                    if (t_count <= 0)
                        break;
                    t_bytes.append(t_chunk, size_t(t_count));
                }
            }
            close(t_fd);
            std::lock_guard<std::mutex> t_lock(m_mutex);
            m_received.push_back(t_bytes);
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_received;
};

// The object's script: "t" runs the steps, keeping each one's result (and
// the read's data) in a global; "sent" notes the write's message; "reset"
// marks every global as not yet set.
std::string ObjectScript(uint16_t p_port)
{
    std::string t_name = "\"127.0.0.1:" + std::to_string(p_port) + "\"";
    return "global gOpen, gWrite, gRead, gData, gLater, gSent, gSocketError\n"
           "on t\n"
           "  open socket " + t_name + "\n"
           "  put the result into gOpen\n"
           "  write \"hello\" & numToChar(10) to socket " + t_name + "\n"
           "  put the result into gWrite\n"
           "  read from socket " + t_name + " until numToChar(10)\n"
           "  put the result into gRead\n"
           "  put it into gData\n"
           "  write \"later\" & numToChar(10) to socket " + t_name + " with message \"sent\"\n"
           "  put the result into gLater\n"
           "  close socket " + t_name + "\n"
           "end t\n"
           "on socketError pName, pError\n"
           "  put pError into gSocketError\n"
           "end socketError\n"
           "on sent\n"
           "  put \"sent\" into gSent\n"
           "end sent\n"
           "on clearSteps\n"
           "  put \"<unset>\" into gOpen\n"
           "  put \"<unset>\" into gWrite\n"
           "  put \"<unset>\" into gRead\n"
           "  put \"<unset>\" into gData\n"
           "  put \"<unset>\" into gLater\n"
           "  put empty into gSent\n"
           "  put empty into gSocketError\n"
           "end clearSteps\n";
}

class SocketAllocationTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        m_screen = new TsUIDC;
        Tsscreen = m_screen;
        m_timeout = Tssockettimeout;
        Tssockettimeout = 2.0;
        ASSERT_TRUE(m_peer.Start());
        // An object parses its script only under an owner.
        m_top = new TsObject;
        m_top->setid(1);
        m_object = new TsObject;
        m_object->setid(2);
        m_object->setparent(m_top);
        m_object->setscript(Str(ObjectScript(m_peer.Port()).c_str()));
        ASSERT_TRUE(m_object->parsescript(false, true)) << ts_test::ParseErrors();
        m_run = m_object->findhandler(HT_MESSAGE, TsNAME("t"));
        m_reset = m_object->findhandler(HT_MESSAGE, TsNAME("clearSteps"));
        ASSERT_NE(m_run, nullptr) << ts_test::ParseErrors();
        ASSERT_NE(m_reset, nullptr);
    }
    void TearDown() override
    {
        if (Tssockethooks != nullptr)
            Tssockethooks->destroyall();
        Tssockettimeout = m_timeout;
        delete m_object;
        delete m_top;
        Tsscreen = nullptr;
        delete m_screen;
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }

    // What one run saw: each step's result, the read's data, whether the
    // write's message came; "<unset>" for a step the run never reached.
    struct Run
    {
        std::string open, write, read, data, later, socket_error;
        bool sent = false;
    };

    static std::string Global(const char *p_name)
    {
        TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
        if (t_variable == nullptr || t_variable->getvalueref() == nullptr)
            return "";
        TsAutoStringRef t_text;
        TsExecContext t_ctxt;
        if (!t_ctxt.ConvertToString(t_variable->getvalueref(), t_text.Out()))
            return "<no text>";
        return Text(t_text);
    }

    // Runs the steps with allocation [p_failing] failing (0: none), then,
    // with memory to spare, lets what is queued go out and the messages
    // arrive, and closes every socket.
    Run RunOnce(uint64_t p_failing, uint64_t *r_count = nullptr)
    {
        m_object->exechandler(m_reset, nullptr);
        Tserrorptr = nullptr;
        EXPECT_EQ(Global("gOpen"), "<unset>");
        EXPECT_TRUE(TsMemorySetFailingAllocation(p_failing));
        m_object->exechandler(m_run, nullptr);
        if (r_count != nullptr)
            *r_count = TsMemoryGetAllocationCount();
        EXPECT_TRUE(TsMemorySetFailingAllocation(0));
        Tserrorptr = nullptr;
        for (int i = 0; i < 20; i++)
            m_screen->wait(0.005, false, true);
        while (m_screen->handlepending())
        {
        }

        if (Tssockethooks != nullptr)
            Tssockethooks->destroyall();
        Run t_run;
        t_run.open = Global("gOpen");
        t_run.write = Global("gWrite");
        t_run.read = Global("gRead");
        t_run.data = Global("gData");
        t_run.later = Global("gLater");
        t_run.sent = Global("gSent") == "sent";
        t_run.socket_error = Global("gSocketError");
        Tsperror->clear();
        Tseerror->clear();
        Tsresult->clear();
        return t_run;
    }

    TsUIDC *m_screen = nullptr;
    TsObject *m_top = nullptr;
    TsObject *m_object = nullptr;
    TsVariable *m_result = nullptr;
    TsHandler *m_run = nullptr;
    TsHandler *m_reset = nullptr;
    double m_timeout = 0;
    LoopbackPeer m_peer;
};

// The texts a socket step may end with besides success: the socket layer's
// own (Error %d ... carries a number).
bool IsSocketText(const std::string &p_text)
{
    static const std::set<std::string> kTexts = {"Out of memory", "socket closed", "socket is not open",
                                                 "can't create socket", "can't connect to host", "timeout", "eof"};
    return kTexts.count(p_text) != 0 || p_text.rfind("Error ", 0) == 0;
}

TEST_F(SocketAllocationTest, EveryFailedAllocationEndsCleanlyAndNothingUnsentIsReportedSent)
{
    // A plain run: everything works and the peer gets both lines.
    Run t_plain = RunOnce(0);
    EXPECT_EQ(t_plain.open, "");
    EXPECT_EQ(t_plain.write, "");
    EXPECT_EQ(t_plain.read, "");
    EXPECT_EQ(t_plain.data, "world\n");
    EXPECT_EQ(t_plain.later, "");
    EXPECT_TRUE(t_plain.sent);
    size_t t_connections = 1;
    ASSERT_EQ(m_peer.Received(t_connections), std::vector<std::string>{"hello\nlater\n"});

    // The steady count of allocations and live blocks.
    uint64_t t_count = 0;
    RunOnce(0, &t_count);
    t_connections++;
    ASSERT_EQ(m_peer.Received(t_connections).size(), t_connections);
    ASSERT_GT(t_count, 10u);
    int64_t t_live = TsMemoryGetLiveBlockCount();

    size_t t_refused = 0;
    for (uint64_t i = 1; i <= t_count; i++)
    {
        SCOPED_TRACE("allocation " + std::to_string(i) + " of " + std::to_string(t_count));
        Run t_run = RunOnce(i);
        for (const std::string *t_step : {&t_run.open, &t_run.write, &t_run.read, &t_run.later, &t_run.socket_error})
            EXPECT_TRUE(t_step->empty() || *t_step == "<unset>" || IsSocketText(*t_step)) << *t_step;
        if (t_run.open == "")
            t_connections++;
        std::vector<std::string> t_received = m_peer.Received(t_connections);
        ASSERT_EQ(t_received.size(), t_connections);
        std::string t_got = t_run.open == "" ? t_received.back() : "";
        // Nothing is reported sent that the peer did not get, in order.
        if (t_run.open == "" && t_run.write == "")
        {
            EXPECT_EQ(t_got.compare(0, 6, "hello\n"), 0) << t_got;
        }
        if (t_run.sent)
        {
            EXPECT_NE(t_got.find("later\n"), std::string::npos) << t_got;
        }
        if (t_run.open == "" && t_run.read == "")
        {
            EXPECT_EQ(t_run.data, "world\n");
        }
        if (t_run.write == "Out of memory" || t_run.read == "Out of memory" || t_run.socket_error == "Out of memory")
            t_refused++;
        // A failure may be the first to make a lasting value (a name only
        // a failure path uses); the count must then hold from there on.
        int64_t t_after = TsMemoryGetLiveBlockCount();
        if (t_after != t_live)
        {
            RunOnce(i);
            if (t_run.open == "")
                t_connections++;
            ASSERT_EQ(m_peer.Received(t_connections).size(), t_connections);
            ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_after) << "leaked";
            t_live = t_after;
        }
    }
    // The queues' own allocations were among those that failed.
    EXPECT_GT(t_refused, 0u);
}

#endif

} // namespace
