// The headless screen interface: the wait ends at its time or when the
// engine quits, the abort key is never down, and lock-moves only changes
// when asked to.

#include "support.h"

#include "startup/clear_globals.h"
#include "startup/startup.h"
#include "startup/uidc.h"
#include "system/system.h"

using namespace startup_test;

namespace
{

class UidcWaitTest : public ::testing::Test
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
    }
    void TearDown() override { X_clear_globals(); }
    TsUIDC m_screen;
};

TEST_F(UidcWaitTest, WaitReturnsAfterItsTime)
{
    double t_start = TsS_time();
    EXPECT_FALSE(m_screen.wait(0.05, false, false));
    EXPECT_GE(TsS_time() - t_start, 0.05);
    // Nothing arrives headless, so waiting for any event waits it out too.
    t_start = TsS_time();
    EXPECT_FALSE(m_screen.wait(0.02, true, true));
    EXPECT_GE(TsS_time() - t_start, 0.02);
    // No time at all, and a negative one, return at once.
    EXPECT_FALSE(m_screen.wait(0.0, false, false));
    EXPECT_FALSE(m_screen.wait(-5.0, false, true));
}

TEST_F(UidcWaitTest, WaitAnswersTrueWhenQuitting)
{
    // A short bound: were the flag not seen, the wait would still end soon.
    Tsquit = true;
    EXPECT_TRUE(m_screen.wait(0.5, false, false));
}

TEST_F(UidcWaitTest, AbortKeyIsNeverDown)
{
    EXPECT_FALSE(m_screen.abortkey());
}

TEST_F(UidcWaitTest, LockMoves)
{
    EXPECT_FALSE(m_screen.getlockmoves());
    m_screen.setlockmoves(true);
    EXPECT_TRUE(m_screen.getlockmoves());
    m_screen.setlockmoves(true);
    EXPECT_TRUE(m_screen.getlockmoves());
    m_screen.setlockmoves(false);
    EXPECT_FALSE(m_screen.getlockmoves());
}

} // namespace
