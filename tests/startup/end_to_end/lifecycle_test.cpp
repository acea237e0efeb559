// Start-up and shut-down: argument globals and options of the command line,
// globals from the environment, the file access switch, the file types, and
// everything made being taken down again by X_close.

#include "../support.h"

#include "exec/sockets.h"
#include "objects/names.h"
#include "objects/registries.h"
#include "objects/redraw.h"
#include "objects/object.h"
#include "script/control.h"
#include "script/debugger.h"
#include "script/inserted_scripts.h"
#include "script/globals.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/engine_globals.h"
#include "startup/lifecycle.h"
#include "startup/mode_hooks.h"
#include "startup/startup.h"
#include "startup/uidc.h"
#include "rendering/thread_pool.h"
#include "system/system.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace startup_test;

namespace
{

class LifecycleTest : public ::testing::Test
{
protected:
    // These tests bring no project: start-up's project step is skipped.
    void SetUp() override
    {
        StartFoundation();
        TsStartupProjectHook = []() -> uint32_t { return 0; };
    }
    void TearDown() override
    {
        TsStartupProjectHook = nullptr;
        X_clear_globals();
    }

    // X_init over [p_args] (argv[0] first) and [p_env]; X_close is left to
    // the caller.
    bool Init(std::vector<const char *> p_args, std::vector<const char *> p_env = {})
    {
        m_args.clear();
        for (const char *t_arg : p_args)
            m_args.push_back(const_cast<char *>(t_arg));
        m_args.push_back(nullptr);
        m_env.clear();
        for (const char *t_entry : p_env)
            m_env.push_back(const_cast<char *>(t_entry));
        m_env.push_back(nullptr);
        return X_init(int(p_args.size()), m_args.data(), m_env.data());
    }

    std::vector<char *> m_args;
    std::vector<char *> m_env;
};

TEST_F(LifecycleTest, NoArgumentsMakeTheEnginePathDollarZero)
{
    ASSERT_TRUE(Init({"engine-here"}));
    EXPECT_EQ(GlobalText("$0"), "engine-here");
    EXPECT_EQ(GlobalText("$#"), "1");
    EXPECT_EQ(Tsnstacks, 1);
    EXPECT_NE(Tsperror, nullptr);
    EXPECT_NE(Tseerror, nullptr);
    ASSERT_NE(Tsmb, nullptr);
    EXPECT_TRUE(Tsmb->ismessagebox());
    EXPECT_NE(Tseach, nullptr);
    EXPECT_NE(Tsresult, nullptr);
    EXPECT_NE(Tsurlresult, nullptr);
    EXPECT_NE(Tsscreen, nullptr);
    EXPECT_FALSE(TsModeShouldQueueOpeningStacks());
    EXPECT_NE(TsM_mouse_up, nullptr);

    EXPECT_EQ(X_close(), 0);
    EXPECT_EQ(Tsglobals, nullptr);
    EXPECT_EQ(Tsperror, nullptr);
    EXPECT_EQ(Tsscreen, nullptr);
    EXPECT_EQ(Tsstacknames, nullptr);
    EXPECT_EQ(TsM_mouse_up, nullptr);
    EXPECT_TRUE(TsModeShouldQueueOpeningStacks());
}

TEST_F(LifecycleTest, OptionsAndTheirValuesMakeNoArguments)
{
    ASSERT_TRUE(Init({"engine", "-v", "12", "a", "-h", "-g", "100x100", "-m", "b"}));
    EXPECT_EQ(GlobalText("$1"), "a");
    EXPECT_EQ(GlobalText("$2"), "-h");
    EXPECT_EQ(GlobalText("$3"), "b");
    EXPECT_EQ(GlobalText("$4"), "<none>");
    EXPECT_EQ(GlobalText("$#"), "4");
    EXPECT_FALSE(Tsmmap);
    EXPECT_EQ(Tssecuremode, 0u);
    X_close();

    ASSERT_TRUE(Init({"engine", "-f", "-u"}));
    EXPECT_TRUE(Tsnofiles);
    EXPECT_EQ(Tssecuremode, uint32_t(kTsSecureModeAll));
    EXPECT_TRUE(Tsnoui);
    EXPECT_EQ(GlobalText("$#"), "1");
    X_close();
}

TEST_F(LifecycleTest, BadOptionValuesFailStartUp)
{
    const std::vector<std::vector<const char *>> t_cases = {
        {"engine", "-d"},
        {"engine", "-display", "-f"},
        {"engine", "-g"},
        {"engine", "-v", "x1"},
        {"engine", "-visualid"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.back());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Init(t_case));
        std::string t_message = testing::internal::GetCapturedStderr();
        EXPECT_NE(t_message.find(": bad "), std::string::npos) << t_message;
        // Nothing made so far is needed: the process ends. The tests free it.
        X_close();
    }
}

TEST_F(LifecycleTest, EnvironmentVariablesWithACapitalBecomeGlobals)
{
    ASSERT_TRUE(Init({"engine"}, {"Home=/somewhere", "lowercaseonly=1", "PATHLIKE=a=b", "NOEQUALS"}));
    EXPECT_EQ(GlobalText("$Home"), "/somewhere");
    EXPECT_EQ(GlobalText("$lowercaseonly"), "<none>");
    EXPECT_EQ(GlobalText("$PATHLIKE"), "a=b");
    EXPECT_EQ(GlobalText("$NOEQUALS"), "<none>");
    EXPECT_EQ(Tssecuremode, 0u);
    X_close();
}

TEST_F(LifecycleTest, TheNoFilesVariableTurnsFileAccessOffUnlessItBeginsWithZero)
{
    const struct
    {
        const char *entry;
        bool off;
    } t_cases[] = {{"TSNOFILES=0", false}, {"TSNOFILES=01", false}, {"TSNOFILES=", true}, {"TSNOFILES=1", true}};
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.entry);
        ASSERT_TRUE(Init({"engine"}, {t_case.entry}));
        EXPECT_EQ(Tsnofiles, t_case.off);
        EXPECT_EQ(Tssecuremode, t_case.off ? uint32_t(kTsSecureModeAll) : 0u);
        X_close();
    }
}

TEST_F(LifecycleTest, StackFileTypeFollowsTheEngineName)
{
    const struct
    {
        const char *path;
        const char *type;
    } t_cases[] = {{"/opt/zotengine", "TSRDTSTK"}, {"/opt/Zotengine", "ZothRSTK"}, {"zo", "ZothRSTK"}, {"/zot/engine", "ZothRSTK"}};
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.path);
        ASSERT_TRUE(Init({t_case.path}));
        EXPECT_TRUE(TsStringIsEqualToCString(Tsstackfiletype, t_case.type, kTsUnicodeCompareOptionExact));
        EXPECT_TRUE(TsStringIsEqualToCString(Tsfiletype, "ttxtTEXT", kTsUnicodeCompareOptionExact));
        EXPECT_TRUE(TsStringIsEqualToCString(Tsserialcontrolsettings, "baud=9600 parity=N data=8 stop=1",
                                             kTsUnicodeCompareOptionExact));
        X_close();
    }
}

} // namespace

namespace
{

TEST_F(LifecycleTest, MainLoopEndsWhenNothingCanBringAnEvent)
{
    ASSERT_TRUE(Init({"engine"}));
    EXPECT_FALSE(Tsquit);
    X_main_loop_iteration();
    EXPECT_TRUE(Tsquit);
    EXPECT_NE(Tsstackbottom, 0u);
    X_close();
}

// A listening socket of the test's own on a port the system picks; -1 on
// failure.
int ListenOnLoopback(uint16_t &r_port)
{
    int t_fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t t_length = sizeof(t_address);
    if (t_fd < 0 || bind(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address)) != 0 ||
        listen(t_fd, 4) != 0 || getsockname(t_fd, reinterpret_cast<struct sockaddr *>(&t_address), &t_length) != 0)
        return -1;
    r_port = ntohs(t_address.sin_port);
    return t_fd;
}

// Whether the peer of [p_fd] ends its stream within two seconds: the next
// receive finds the end, not bytes and not nothing yet.
bool PeerEnds(int p_fd)
{
    struct pollfd t_wait = {p_fd, POLLIN, 0};
    char t_byte;
    return poll(&t_wait, 1, 2000) == 1 && recv(p_fd, &t_byte, 1, MSG_DONTWAIT) == 0;
}

TEST_F(LifecycleTest, ShutDownClosesAndFreesTheSocketsStillOpen)
{
    ASSERT_TRUE(Init({"engine", "-u"}));
    TsExecContext t_ctxt;
    // A client socket of the engine's connected to a listener of ours.
    uint16_t t_our_port = 0;
    int t_listener = ListenOnLoopback(t_our_port);
    ASSERT_GE(t_listener, 0);
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString(("127.0.0.1:" + std::to_string(t_our_port)).c_str(), t_name.Out()));
    ASSERT_NE(TsSocketOpen(t_ctxt, t_name, nullptr, nullptr, false, false, false, nullptr), nullptr);
    int t_from_engine = accept(t_listener, nullptr, nullptr);
    ASSERT_GE(t_from_engine, 0);
    // A listening socket of the engine's with a connection of ours it took.
    uint16_t t_engine_port = 0;
    int t_probe = ListenOnLoopback(t_engine_port);
    ASSERT_GE(t_probe, 0);
    close(t_probe);
    ASSERT_NE(TsSocketAccept(t_ctxt, t_engine_port, nullptr, nullptr, false, false, false), nullptr);
    int t_to_engine = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_port = htons(t_engine_port);
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(t_to_engine, reinterpret_cast<struct sockaddr *>(&t_address), sizeof(t_address)), 0);
    for (int i = 0; i < 100 && Tsnsockets < 3; i++)
        Tsscreen->wait(0.02, false, true);
    ASSERT_EQ(Tsnsockets, 3);

    X_close();
    EXPECT_EQ(Tsnsockets, 0);
    EXPECT_EQ(Tssockets, nullptr);
    // Both peers see their streams end while the process goes on.
    EXPECT_TRUE(PeerEnds(t_from_engine));
    EXPECT_TRUE(PeerEnds(t_to_engine));
    close(t_from_engine);
    close(t_to_engine);
    close(t_listener);
}

// An object that counts its destruction.
int g_destroyed = 0;
struct Counted : TsObject
{
    ~Counted() override { g_destroyed++; }
};

TEST_F(LifecycleTest, ShutDownFreesTheDispatcherTheQueueAndTheDebuggersLists)
{
    ASSERT_TRUE(Init({"engine"}));
    ASSERT_NE(Tsdispatcher, nullptr);
    g_destroyed = 0;
    // A queued object goes at the end of the next main-loop turn.
    Counted *t_queued = new Counted;
    t_queued->setparent(Tsdispatcher);
    TsObjectHandle *t_handle = t_queued->gethandle();
    t_queued->scheduledelete();
    EXPECT_FALSE(t_handle->Exists());
    // A queued error dialog keeps the loop going for one more turn.
    Counted *t_open = new Counted;
    t_open->setparent(Tsdispatcher);
    t_open->open();
    ASSERT_TRUE(TsU_insertscript(Tsbackscripts, t_open));
    Tsscreen->delaymessage(t_open, TsNAME("nothingHandlesThis"));
    X_main_loop_iteration();
    EXPECT_FALSE(Tsquit);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(Tstodelete, nullptr);
    t_handle->Release();
    // One left in the queue at shut-down is closed and freed by X_close.
    t_open->scheduledelete();
    X_close();
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(Tsdispatcher, nullptr);
    EXPECT_EQ(Tsbackscripts, nullptr);
}

namespace
{
std::atomic<bool> g_task_ran{false};
} // namespace

TEST_F(LifecycleTest, StartUpMakesTheGlobalMutexesAndThePoolAndShutDownEndsThem)
{
    ASSERT_TRUE(Init({"engine"}));
    for (TsThreadMutexRef t_mutex : {Tsanimationmutex, Tspatternmutex, Tsimagerepmutex, Tsfieldmutex, Tsthememutex, Tsgraphicmutex})
        EXPECT_NE(t_mutex, nullptr);
    // The pool's worker runs a task pushed after start-up.
    g_task_ran = false;
    ASSERT_TRUE(TsThreadPoolPushTask([](void *) { g_task_ran = true; }, nullptr));
    for (int i = 0; i < 5000 && !g_task_ran; i++)
        usleep(1000);
    EXPECT_TRUE(g_task_ran);
    X_close();
    EXPECT_EQ(Tsimagerepmutex, nullptr);
    EXPECT_EQ(Tsfieldmutex, nullptr);
}

// Records the messages it is sent.
struct Listener : TsObject
{
    Exec_stat handle(Handler_type, TsNameRef p_name, TsParameter *, TsObject *) override
    {
        heard += TsStringGetCString(TsNameGetString(p_name));
        heard += ";";
        return ES_NORMAL;
    }
    std::string heard;
};

TEST_F(LifecycleTest, TheTurnEndsATraceWithTraceDone)
{
    ASSERT_TRUE(Init({"engine"}));
    Listener *t_traced = new Listener;
    t_traced->setparent(Tsdispatcher);
    Tstracedobject = t_traced;
    // A queued message keeps the turn going past the wait.
    Tsscreen->delaymessage(t_traced, TsNAME("queued"));
    X_main_loop_iteration();
    EXPECT_EQ(t_traced->heard, "queued;traceDone;");
    EXPECT_EQ(Tstracedobject, nullptr);
    // A traced object that goes is forgotten, never told.
    Tstracedobject = t_traced;
    t_traced->destroy();
    EXPECT_EQ(Tstracedobject, nullptr);
    X_close();
}

int g_interface_starts = 0;
int g_interface_ends = 0;
void CountStart(TsExecContext &)
{
    g_interface_starts++;
}
void CountEnd(TsExecContext &)
{
    g_interface_ends++;
}

TEST_F(LifecycleTest, TheInterfaceLayerStartsWithTheScreenAndEndsFirst)
{
    TsStartupInterfaceInitialize = CountStart;
    TsStartupInterfaceFinalize = CountEnd;
    ASSERT_TRUE(Init({"engine"}));
    EXPECT_EQ(g_interface_starts, 1);
    EXPECT_EQ(g_interface_ends, 0);
    X_close();
    EXPECT_EQ(g_interface_ends, 1);
    TsStartupInterfaceInitialize = nullptr;
    TsStartupInterfaceFinalize = nullptr;
}

} // namespace

TEST(ClearGlobals, ResetsTheDebuggerTheContextStackAndTheScreenUpdates)
{
    TsExecContext *t_marker = reinterpret_cast<TsExecContext *>(&Tstrace);
    Tstrace = true;
    Tsnbreakpoints = 3;
    Tsexecutioncontexts[0] = t_marker;
    Tsnexecutioncontexts = 1;
    TsECptr = t_marker;
    Tsstackbottom = 1234;
    TsRedrawDirtyScreen();
    TsRedrawDisableScreenUpdates();
    TsRedrawLockScreen();

    X_clear_globals();

    EXPECT_FALSE(Tstrace);
    EXPECT_EQ(Tsnbreakpoints, 0);
    EXPECT_EQ(Tsexecutioncontexts[0], nullptr);
    EXPECT_EQ(Tsnexecutioncontexts, 0);
    EXPECT_EQ(TsECptr, nullptr);
    EXPECT_EQ(Tsstackbottom, 0u);
    EXPECT_FALSE(TsRedrawIsScreenLocked());
    EXPECT_FALSE(TsRedrawIsScreenDirty());
    EXPECT_TRUE(TsRedrawIsScreenUpdateEnabled());
    EXPECT_FALSE(Tsredrawupdatescreenneeded);
}

TEST(ClearGlobals, ClosingObjectsFreesTheirScriptsByDefault)
{
    Tsfreescripts = false;
    X_clear_globals();
    EXPECT_TRUE(Tsfreescripts);
}
