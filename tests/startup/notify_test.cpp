// The notification queue: callbacks pushed from any thread run on the main
// thread, in order, the safe ones only where messages may be sent.

#include "support.h"

#include "startup/clear_globals.h"
#include "startup/notify.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace startup_test;

namespace
{

struct Log
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

struct Entry
{
    Log *log;
    int number;
};

void Record(void *p_context)
{
    Entry *t_entry = static_cast<Entry *>(p_context);
    t_entry->log->order.push_back(t_entry->number);
    t_entry->log->threads.push_back(std::this_thread::get_id());
}

class NotifyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
        X_clear_globals();
        ASSERT_TRUE(TsNotifyInitialize());
        // Whatever an earlier test left behind.
        TsNotifyDispatch(true);
    }
    void TearDown() override
    {
        TsNotifyDispatch(true);
        X_clear_globals();
    }
};

TEST_F(NotifyTest, MainThreadPushesWaitForTheNextDispatch)
{
    Log t_log;
    Entry t_entries[] = {{&t_log, 1}, {&t_log, 2}, {&t_log, 3}};
    ASSERT_TRUE(TsNotifyPush(Record, &t_entries[0], false, false, false));
    ASSERT_TRUE(TsNotifyPush(Record, &t_entries[1], false, true, false));
    ASSERT_TRUE(TsNotifyPush(Record, &t_entries[2], false, false, false));
    EXPECT_TRUE(t_log.order.empty());
    EXPECT_TRUE(TsNotifyHasPending(false));

    // A wait that may not send messages leaves the safe one queued.
    EXPECT_TRUE(TsNotifyDispatch(false));
    EXPECT_EQ(t_log.order, (std::vector<int>{1, 3}));
    EXPECT_FALSE(TsNotifyHasPending(false));
    EXPECT_TRUE(TsNotifyHasPending(true));
    EXPECT_TRUE(TsNotifyDispatch(true));
    EXPECT_EQ(t_log.order, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(TsNotifyDispatch(true));
}

TEST_F(NotifyTest, ExpectedCallbacksAreCountedUntilQueued)
{
    EXPECT_FALSE(TsNotifyIsExpecting());
    TsNotifyExpect(true);
    TsNotifyExpect(true);
    EXPECT_TRUE(TsNotifyIsExpecting());
    EXPECT_FALSE(TsNotifyHasPending(true)); // waits still sleep meanwhile
    TsNotifyExpect(false);
    EXPECT_TRUE(TsNotifyIsExpecting());
    TsNotifyExpect(false);
    EXPECT_FALSE(TsNotifyIsExpecting());
    // One too many ends leaves the count at zero, not wrapped round.
    TsNotifyExpect(false);
    EXPECT_FALSE(TsNotifyIsExpecting());
    TsNotifyExpect(true);
    EXPECT_TRUE(TsNotifyIsExpecting());
    TsNotifyExpect(false);
    EXPECT_FALSE(TsNotifyIsExpecting());
}

TEST_F(NotifyTest, BlockingPushOnTheMainThreadNeverDeadlocks)
{
    Log t_log;
    Entry t_entry{&t_log, 7};
    // A normal one runs at once; a safe one is refused.
    EXPECT_TRUE(TsNotifyPush(Record, &t_entry, true, false, false));
    EXPECT_EQ(t_log.order, (std::vector<int>{7}));
    EXPECT_FALSE(TsNotifyPush(Record, &t_entry, true, true, false));
    EXPECT_FALSE(TsNotifyHasPending(true));
    EXPECT_EQ(t_log.order.size(), 1u);
}

TEST_F(NotifyTest, PushesFromAWorkerRunOnTheMainThreadInOrder)
{
    TsUIDC t_screen;
    Log t_log;
    constexpr int kCount = 40;
    std::vector<Entry> t_entries;
    for (int i = 0; i < kCount; i++)
        t_entries.push_back({&t_log, i});
    std::atomic<bool> t_done(false);
    std::atomic<int> t_failures(0);
    // Blocking and non-blocking pushes mixed: each blocking one returns
    // only after its callback ran. The safe ones block, so nothing pushed
    // later can overtake them.
    std::thread t_worker([&] {
        for (int i = 0; i < kCount; i++)
        {
            bool t_block = i % 2 == 0;
            if (!TsNotifyPush(Record, &t_entries[i], t_block, i % 4 == 0, false))
                t_failures++;
        }
        t_done = true;
    });
    // Short waits, bounded in number, drive the main thread's side.
    for (int t_turn = 0; t_turn < 5000 && !(t_done && !TsNotifyHasPending(true)); t_turn++)
        t_screen.wait(0.002, true, true);
    t_worker.join();
    t_screen.wait(0.0, true, false);

    EXPECT_EQ(t_failures.load(), 0);
    ASSERT_EQ(t_log.order.size(), size_t(kCount));
    for (int i = 0; i < kCount; i++)
    {
        EXPECT_EQ(t_log.order[i], i);
        EXPECT_EQ(t_log.threads[i], std::this_thread::get_id());
    }
}

TEST_F(NotifyTest, NonDispatchingWaitLeavesSafeCallbacksQueued)
{
    TsUIDC t_screen;
    Log t_log;
    Entry t_entry{&t_log, 1};
    ASSERT_TRUE(TsNotifyPush(Record, &t_entry, false, true, false));
    t_screen.wait(0.0, false, false);
    EXPECT_TRUE(t_log.order.empty());
    t_screen.wait(0.0, true, false);
    EXPECT_EQ(t_log.order, (std::vector<int>{1}));
}

} // namespace
