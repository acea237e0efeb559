// The counted mutexes and conditions, the single-worker pool's order and
// lifetime, and the stack tiles' locking and collection.

#include "rendering/thread_pool.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <vector>

namespace
{
// Checks the thread handles, the task pool and the stack tiles by recording what runs, how often
// and on which thread. Pool tests share one log between the worker and the test thread: each task
// appends its number under the log's mutex and signals, while the test sleeps on the condition
// until enough numbers have arrived. The fixture makes the log's handles before a test and stops
// the pool before releasing them. The tile tests instead count the calls made on each tile, and
// read the results of rendering after collecting.
struct TaskLog
{
    TsThreadMutexRef mutex = nullptr;
    TsThreadConditionRef condition = nullptr;
    std::vector<int> order;
};

// A task receives a single pointer, used here for its number, so it finds the log through this
// global. It is set just between SetUp and TearDown.
TaskLog *s_log = nullptr;

void RecordTask(void *p_pointer)
{
    TsThreadMutexLock(s_log->mutex);
    // The pointer is an integer in disguise and is never dereferenced.
    s_log->order.push_back(int(reinterpret_cast<intptr_t>(p_pointer)));
    // Signalling under the mutex, after the append, means a waiter that has just found the log too
    // short cannot miss the wake-up.
    TsThreadConditionSignal(s_log->condition);
    TsThreadMutexUnlock(s_log->mutex);
}

class ThreadPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TsThreadMutexCreate(m_log.mutex));
        ASSERT_TRUE(TsThreadConditionCreate(m_log.condition));
        s_log = &m_log;
    }
    void TearDown() override
    {
        // The pool stops first, because a task still running would use the mutex and condition
        // released below. Some tests have already stopped it, so a second call must be harmless.
        TsThreadPoolFinalize();
        TsThreadConditionRelease(m_log.condition);
        TsThreadMutexRelease(m_log.mutex);
        s_log = nullptr;
    }
    void WaitFor(size_t p_count)
    {
        TsThreadMutexLock(m_log.mutex);
        // The size is checked again after each wake-up, since a wait may end without a signal and
        // one signal announces one task, not p_count of them. There is no timeout: a task that
        // never runs hangs the test.
        while (m_log.order.size() < p_count)
            TsThreadConditionWait(m_log.condition, m_log.mutex);
        TsThreadMutexUnlock(m_log.mutex);
    }
    TaskLog m_log;
};
} // namespace

TEST(ThreadHandles, CountsAndNullHandles)
{
    TsThreadMutexRef t_mutex = nullptr;
    ASSERT_TRUE(TsThreadMutexCreate(t_mutex));
    // Retain hands back the same handle and adds a second reference, so two releases are needed in
    // all.
    EXPECT_EQ(TsThreadMutexRetain(t_mutex), t_mutex);
    TsThreadMutexRelease(t_mutex);
    // Still alive after one release of two references: it locks and unlocks.
    TsThreadMutexLock(t_mutex);
    TsThreadMutexUnlock(t_mutex);
    TsThreadMutexRelease(t_mutex);

    TsThreadConditionRef t_condition = nullptr;
    ASSERT_TRUE(TsThreadConditionCreate(t_condition));
    EXPECT_EQ(TsThreadConditionRetain(t_condition), t_condition);
    TsThreadConditionRelease(t_condition);
    TsThreadConditionSignal(t_condition);
    TsThreadConditionRelease(t_condition);

    // Null handles do nothing, and a wait without both handles returns.
    EXPECT_EQ(TsThreadMutexRetain(nullptr), nullptr);
    TsThreadMutexLock(nullptr);
    TsThreadMutexUnlock(nullptr);
    TsThreadMutexRelease(nullptr);
    EXPECT_EQ(TsThreadConditionRetain(nullptr), nullptr);
    TsThreadConditionWait(nullptr, nullptr);
    TsThreadConditionSignal(nullptr);
    TsThreadConditionRelease(nullptr);
}

TEST(ThreadHandles, GlobalMutexesAreMadeAndCleared)
{
    ASSERT_TRUE(TsThreadCreateGlobalMutexes());
    for (TsThreadMutexRef t_mutex : {Tsanimationmutex, Tspatternmutex, Tsimagerepmutex, Tsfieldmutex, Tsthememutex, Tsgraphicmutex})
        EXPECT_NE(t_mutex, nullptr);
    EXPECT_NE(Tsfieldmutex, Tsthememutex);
    TsThreadDestroyGlobalMutexes();
    // The list copies the handles when it is built, so it has to be written out again to see the
    // values after the destroy call.
    for (TsThreadMutexRef t_mutex : {Tsanimationmutex, Tspatternmutex, Tsimagerepmutex, Tsfieldmutex, Tsthememutex, Tsgraphicmutex})
        EXPECT_EQ(t_mutex, nullptr);
}

TEST_F(ThreadPool, PushBeforeStartAndAfterStopFails)
{
    EXPECT_FALSE(TsThreadPoolPushTask(RecordTask, reinterpret_cast<void *>(1)));
    ASSERT_TRUE(TsThreadPoolInitialize());
    TsThreadPoolFinalize();
    EXPECT_FALSE(TsThreadPoolPushTask(RecordTask, reinterpret_cast<void *>(2)));
    // Neither refused task may have run, not even once the pool had started in between.
    EXPECT_TRUE(m_log.order.empty());
    EXPECT_EQ(TsThreadGetNumberOfCores(), 1u);
}

TEST_F(ThreadPool, TasksRunInPushOrder)
{
    ASSERT_TRUE(TsThreadPoolInitialize());
    for (intptr_t i = 1; i <= 3; i++)
        ASSERT_TRUE(TsThreadPoolPushTask(RecordTask, reinterpret_cast<void *>(i)));
    WaitFor(3);
    // Reading without the mutex is fine here: all three pushed tasks have recorded, so nothing
    // appends any more.
    EXPECT_EQ(m_log.order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadPool, RestartsAfterStopAndStopsWhileIdle)
{
    for (int t_round = 0; t_round < 3; t_round++)
    {
        ASSERT_TRUE(TsThreadPoolInitialize());
        ASSERT_TRUE(TsThreadPoolPushTask(RecordTask, reinterpret_cast<void *>(intptr_t(t_round))));
        // The log is kept across rounds, so round 0 waits for one entry and round 2 for three.
        // Waiting before the stop ensures that the round's task has run.
        WaitFor(size_t(t_round) + 1);
        TsThreadPoolFinalize();
    }
    EXPECT_EQ(m_log.order, (std::vector<int>{0, 1, 2}));
}

namespace
{
// The counters are plain members, though Render runs on the worker. The test that renders reads
// them after TsStackTileCollectAll has returned, when no tile is in work.
struct Tile : TsStackTile
{
    bool lock_answer = true;
    int locks = 0, unlocks = 0, renders = 0;
    bool rendered_on_main = false, unlocked_on_main = false;
    // Taken from the thread that constructs the tile, so tiles must be made on the thread that
    // later collects them.
    pthread_t main_thread = pthread_self();
    bool Lock() override
    {
        locks++;
        return lock_answer;
    }
    void Unlock() override
    {
        unlocks++;
        unlocked_on_main = pthread_equal(pthread_self(), main_thread) != 0;
    }
    void Render() override
    {
        renders++;
        rendered_on_main = pthread_equal(pthread_self(), main_thread) != 0;
    }
};
} // namespace

TEST(StackTiles, RenderOnTheWorkerAndUnlockOnTheMainThread)
{
    ASSERT_TRUE(TsThreadPoolInitialize());
    ASSERT_TRUE(TsStackTileInitialize());
    TsStackTileCollectAll(); // none active: returns at once

    Tile t_tiles[4];
    // The second pass pushes the same tiles again, which shows that a collected tile can be
    // reused. All four are pushed before collecting, so several may be outstanding at once.
    for (int t_pass = 0; t_pass < 2; t_pass++)
    {
        for (Tile &t_tile : t_tiles)
            ASSERT_TRUE(TsStackTilePush(&t_tile));
        TsStackTileCollectAll();
    }
    for (Tile &t_tile : t_tiles)
    {
        EXPECT_EQ(t_tile.locks, 2);
        EXPECT_EQ(t_tile.renders, 2);
        EXPECT_EQ(t_tile.unlocks, 2);
        // The flag starts false and would pass if nothing had rendered; the render count above
        // gives it meaning. It holds the last pass's answer.
        EXPECT_FALSE(t_tile.rendered_on_main);
        EXPECT_TRUE(t_tile.unlocked_on_main);
    }
    TsStackTileFinalize();
    TsThreadPoolFinalize();
}

TEST(StackTiles, AFailedLockIsNeitherQueuedNorUnlocked)
{
    ASSERT_TRUE(TsThreadPoolInitialize());
    ASSERT_TRUE(TsStackTileInitialize());
    Tile t_tile;
    t_tile.lock_answer = false;
    EXPECT_FALSE(TsStackTilePush(&t_tile));
    TsStackTileCollectAll();
    // The tile counts the attempt before answering, so a refused lock still shows as 1.
    EXPECT_EQ(t_tile.locks, 1);
    EXPECT_EQ(t_tile.renders, 0);
    EXPECT_EQ(t_tile.unlocks, 0);
    TsStackTileFinalize();
    TsThreadPoolFinalize();
}

// A tile that the stopped pool refuses is unlocked at once and not counted,
// so that collecting afterwards does not wait for it for ever.
TEST(StackTiles, ATileThePoolRefusesIsUnlockedAndNotAwaited)
{
    // The pool is deliberately not started, so the push fails there and not in Lock, which answers
    // true. That successful lock is why one unlock must follow.
    ASSERT_TRUE(TsStackTileInitialize());
    Tile t_tile;
    EXPECT_FALSE(TsStackTilePush(&t_tile));
    EXPECT_EQ(t_tile.locks, 1);
    EXPECT_EQ(t_tile.unlocks, 1);
    TsStackTileCollectAll();
    EXPECT_EQ(t_tile.renders, 0);
    TsStackTileFinalize();
}
