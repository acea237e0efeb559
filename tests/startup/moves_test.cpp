// The screen's move list: an object centred on the first point at once,
// the speed and duration of a path, the position part-way along a segment,
// several segments passed in one step, the end with "moveStopped" (queued
// while messages are locked, none for a move a script waits for), stopping
// with and without the jump to the end, and a new move replacing the old.

#include "support.h"

#include "objects/names.h"
#include "objects/object.h"
#include "script/globals.h"
#include "startup/clear_globals.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "system/system.h"

using namespace startup_test;

namespace
{

class MovesTest : public ::testing::Test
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
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        m_screen = new TsUIDC;
        m_object = new TsObject;
        m_object->setrect(TsRectangle{0, 0, 20, 10});
        Tslockmessages = true; // moveStopped is queued, where the test sees it
    }
    void TearDown() override
    {
        delete m_screen;
        delete m_object;
        Tslockmessages = false;
        X_clear_globals();
    }
    // A path of [p_points], taken over by the screen.
    double Move(std::initializer_list<TsPoint> p_points, double p_duration, bool p_waiting = false)
    {
        TsPoint *t_points = nullptr;
        EXPECT_TRUE(TsMemoryNewArray(uindex_t(p_points.size()), t_points));
        uindex_t i = 0;
        for (const TsPoint &t_point : p_points)
            t_points[i++] = t_point;
        m_screen->addmove(m_object, t_points, uint16_t(p_points.size()), p_duration, p_waiting);
        return p_duration;
    }
    std::pair<int, int> TopLeft() const { return {m_object->getrect().x, m_object->getrect().y}; }
    // Whether "moveStopped" waits in the queue for the object.
    bool StoppedQueued() const
    {
        for (uindex_t i = 0; i < m_screen->getpendingcount(); i++)
            if (TsNameIsEqualToCString(m_screen->getpending(i).name, "moveStopped", kTsUnicodeCompareOptionCaseless) &&
                m_screen->getpending(i).object->Get() == m_object)
                return true;
        return false;
    }

    TsUIDC *m_screen = nullptr;
    TsObject *m_object = nullptr;
};

// An object whose handle cannot be made (memory runs out as the move asks
// for it, the first allocation of the move) does not move, and nothing is
// left listed that would reach it.
TEST_F(MovesTest, AMoveWhoseObjectCannotMakeItsHandleIsNoMove)
{
    TsPoint *t_points = nullptr;
    ASSERT_TRUE(TsMemoryNewArray(2, t_points));
    t_points[0] = TsPoint{100, 100};
    t_points[1] = TsPoint{200, 100};
    double t_duration = 1.0;
    ASSERT_TRUE(TsMemorySetFailingAllocation(1));
    m_screen->addmove(m_object, t_points, 2, t_duration, false);
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    EXPECT_FALSE(m_screen->hasmoves());
    EXPECT_EQ(TopLeft(), std::make_pair(0, 0));
    // Memory back, the same move runs.
    Move({{100, 100}, {200, 100}}, 1.0);
    EXPECT_TRUE(m_screen->hasmoves());
}

TEST_F(MovesTest, APathWithNoDurationRunsAtTheMoveSpeedAndStartsCentredOnItsFirstPoint)
{
    Tsmovespeed = 200;
    EXPECT_DOUBLE_EQ(Move({{100, 100}, {400, 500}}, 0.0), 2.5); // 500 pixels
    EXPECT_EQ(TopLeft(), std::make_pair(90, 95));
    Tsmovespeed = 0; // no speed: one pixel a second
    EXPECT_DOUBLE_EQ(Move({{0, 0}, {30, 40}, {30, 0}}, 0.0), 90.0);
    EXPECT_EQ(TopLeft(), std::make_pair(-10, -5));
}

TEST_F(MovesTest, PartWayAlongASegmentTheObjectStandsWhereTheTimeSays)
{
    Move({{10, 10}, {110, 10}}, 100.0); // one pixel a second
    double t_start = TsS_time();
    double t_event = 0.0;
    // Between 50.5 and 51 seconds in: 50 pixels on (products are truncated).
    m_screen->handlemoves(t_start + 50.5, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(0 + 50, 5));
    EXPECT_DOUBLE_EQ(t_event, t_start + 50.5 + Tssyncrate / 1000.0);
    EXPECT_FALSE(StoppedQueued());
}

TEST_F(MovesTest, OneLateStepPassesEverySegmentAndEndsWithMoveStopped)
{
    Move({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 3.0);
    double t_event = 0.0;
    m_screen->handlemoves(TsS_time() + 1000.0, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(-10, 95)); // centred on the last point
    EXPECT_TRUE(StoppedQueued());
    // The move is gone: another step changes nothing and queues nothing more.
    uindex_t t_pending = m_screen->getpendingcount();
    m_object->setrect(TsRectangle{7, 7, 20, 10});
    m_screen->handlemoves(TsS_time() + 2000.0, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(7, 7));
    EXPECT_EQ(m_screen->getpendingcount(), t_pending);
}

TEST_F(MovesTest, AMoveAScriptWaitsForEndsWithoutAMessage)
{
    Move({{0, 0}, {50, 0}}, 1.0, true);
    double t_event = 0.0;
    m_screen->handlemoves(TsS_time() + 10.0, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(40, -5));
    EXPECT_FALSE(StoppedQueued());
}

TEST_F(MovesTest, StoppingJumpsToTheEndOnlyWhenAskedAndSendsNothing)
{
    Move({{0, 0}, {50, 60}}, 5.0);
    m_screen->stopmove(m_object, true);
    EXPECT_EQ(TopLeft(), std::make_pair(40, 55));
    Move({{0, 0}, {50, 60}}, 5.0);
    m_screen->stopmove(m_object, false);
    EXPECT_EQ(TopLeft(), std::make_pair(-10, -5));
    double t_event = -1.0;
    m_screen->handlemoves(TsS_time() + 10.0, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(-10, -5));
    EXPECT_DOUBLE_EQ(t_event, -1.0); // nothing moving: no step is due
    EXPECT_FALSE(StoppedQueued());
    m_screen->stopmove(m_object, true); // no move: nothing
    EXPECT_EQ(TopLeft(), std::make_pair(-10, -5));
}

TEST_F(MovesTest, ANewMoveReplacesTheOldAndLockedMovesWait)
{
    Move({{0, 0}, {1000, 0}}, 1.0);
    Move({{0, 0}, {0, 100}}, 1.0);
    m_screen->setlockmoves(true);
    double t_event = -1.0;
    m_screen->handlemoves(TsS_time() + 10.0, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(-10, -5)); // locked: nothing moves
    m_screen->setlockmoves(false);
    m_screen->handlemoves(TsS_time() + 10.0, t_event);
    EXPECT_EQ(TopLeft(), std::make_pair(-10, 95)); // the second path's end
    EXPECT_TRUE(StoppedQueued());
}

TEST_F(MovesTest, AnObjectThatGoesTakesItsMoveWithIt)
{
    Move({{0, 0}, {100, 0}}, 1.0);
    delete m_object;
    m_object = new TsObject;
    double t_event = 0.0;
    m_screen->handlemoves(TsS_time() + 10.0, t_event);
    EXPECT_EQ(m_screen->getpendingcount(), 0u);
}

} // namespace
