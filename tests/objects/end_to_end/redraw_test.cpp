// The screen-update protocol: lock counts saved, restored and forced, and
// update-due following the count, the dirty state and the enable switch.

#include <gtest/gtest.h>

#include "objects/redraw.h"
#include "startup/clear_globals.h"

namespace
{

class RedrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        X_clear_globals();
        TsRedrawEnableScreenUpdates();
        TsRedrawDoUpdateScreen();
    }
    void TearDown() override
    {
        TsRedrawForceUnlockScreen();
        TsRedrawEnableScreenUpdates();
        TsRedrawDoUpdateScreen();
        X_clear_globals();
    }
};

TEST_F(RedrawTest, LockCountsNestAndRestore)
{
    EXPECT_FALSE(TsRedrawIsScreenLocked());
    TsRedrawLockScreen();
    TsRedrawLockScreen();
    uint16_t t_saved = 0;
    TsRedrawSaveLockScreen(t_saved);
    EXPECT_EQ(t_saved, 2);
    TsRedrawUnlockScreen();
    EXPECT_TRUE(TsRedrawIsScreenLocked());
    TsRedrawForceUnlockScreen();
    EXPECT_FALSE(TsRedrawIsScreenLocked());
    TsRedrawRestoreLockScreen(t_saved);
    EXPECT_EQ(Tslockscreen, 2);
    TsRedrawUnlockScreenWithEffects();
    TsRedrawUnlockScreenWithEffects();
    EXPECT_FALSE(TsRedrawIsScreenLocked());
    // Unlocking an unlocked screen leaves the count at 0.
    TsRedrawUnlockScreen();
    TsRedrawUnlockScreenWithEffects();
    EXPECT_EQ(Tslockscreen, 0);
}

TEST_F(RedrawTest, UpdateFallsDueWhenUnlockedDirtyAndEnabled)
{
    EXPECT_FALSE(Tsredrawupdatescreenneeded);
    TsRedrawLockScreen();
    TsRedrawScheduleUpdateForStack(nullptr);
    EXPECT_TRUE(TsRedrawIsScreenDirty());
    EXPECT_FALSE(Tsredrawupdatescreenneeded);
    // Nothing is applied while locked.
    TsRedrawDoUpdateScreen();
    EXPECT_TRUE(TsRedrawIsScreenDirty());

    TsRedrawUnlockScreen();
    EXPECT_TRUE(Tsredrawupdatescreenneeded);
    TsRedrawDisableScreenUpdates();
    EXPECT_FALSE(Tsredrawupdatescreenneeded);
    EXPECT_FALSE(TsRedrawIsScreenUpdateEnabled());
    TsRedrawEnableScreenUpdates();
    EXPECT_TRUE(Tsredrawupdatescreenneeded);

    // Saving and restoring a count of 0 keeps the update due; restoring a
    // lock holds it.
    TsRedrawRestoreLockScreen(1);
    EXPECT_FALSE(Tsredrawupdatescreenneeded);
    TsRedrawForceUnlockScreen();
    EXPECT_TRUE(Tsredrawupdatescreenneeded);

    TsRedrawDoUpdateScreen();
    EXPECT_FALSE(Tsredrawupdatescreenneeded);
    EXPECT_FALSE(TsRedrawIsScreenDirty());
}

} // namespace
