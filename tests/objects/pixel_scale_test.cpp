// The global pixel scale and its switch: the start-up values, the setters'
// refusals and changes, the UI scale, and the screens' scales listed
// through the display hooks.

#include "objects/pixel_scale.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
std::vector<float> s_scales;

uindex_t DisplayCount()
{
    return uindex_t(s_scales.size());
}

float DisplayScale(uindex_t p_index)
{
    return s_scales[p_index];
}

class PixelScaleTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_count = Tsresdisplaycounthook;
        m_scale = Tsresdisplayscalehook;
        TsResClearPixelScaling();
    }
    void TearDown() override
    {
        Tsresdisplaycounthook = m_count;
        Tsresdisplayscalehook = m_scale;
        s_scales.clear();
        TsResClearPixelScaling();
        ObjectsTest::TearDown();
    }
    TsResDisplayCountHook m_count = nullptr;
    TsResDisplayScaleHook m_scale = nullptr;
};
} // namespace

TEST_F(PixelScaleTest, StartUpTakesThePlatformsAnswers)
{
    EXPECT_TRUE(TsResInitPixelScaling());
    EXPECT_TRUE(TsResGetUsePixelScaling());
    EXPECT_EQ(TsResGetPixelScale(), 1.0f);
    EXPECT_EQ(TsResGetUIScale(), TsResGetPixelScale());
    EXPECT_TRUE(TsResPlatformCanChangePixelScaling());
    EXPECT_FALSE(TsResPlatformCanSetPixelScale());
}

TEST_F(PixelScaleTest, SettersFollowTheSwitch)
{
    ASSERT_TRUE(TsResInitPixelScaling());
    TsResSetPixelScale(2.0f);
    EXPECT_EQ(TsResGetPixelScale(), 2.0f);
    EXPECT_EQ(TsResGetUIScale(), 2.0f);
    // A NaN differs from every scale, itself included.
    TsResSetPixelScale(NAN);
    EXPECT_TRUE(std::isnan(TsResGetPixelScale()));
    TsResSetPixelScale(1.5f);
    EXPECT_EQ(TsResGetPixelScale(), 1.5f);

    // Off: the scale is 1 and setting it changes nothing.
    TsResSetUsePixelScaling(false);
    EXPECT_FALSE(TsResGetUsePixelScaling());
    EXPECT_EQ(TsResGetPixelScale(), 1.0f);
    TsResSetPixelScale(3.0f);
    EXPECT_EQ(TsResGetPixelScale(), 1.0f);
    // On again: the platform's default.
    TsResSetPixelScale(1.0f);
    TsResSetUsePixelScaling(true);
    EXPECT_TRUE(TsResGetUsePixelScaling());
    EXPECT_EQ(TsResGetPixelScale(), 1.0f);
    // Switching to the setting in force keeps the scale.
    TsResSetPixelScale(2.0f);
    TsResSetUsePixelScaling(true);
    EXPECT_EQ(TsResGetPixelScale(), 2.0f);
}

TEST_F(PixelScaleTest, ScreenScalesListed)
{
    uindex_t t_count = 7;
    double *t_scales = nullptr;
    // Without a screen: none.
    ASSERT_TRUE(TsResListScreenPixelScales(true, t_count, t_scales));
    EXPECT_EQ(t_count, 0u);
    EXPECT_EQ(t_scales, nullptr);

    Tsresdisplaycounthook = DisplayCount;
    Tsresdisplayscalehook = DisplayScale;
    s_scales = {2.0f, 1.0f, 1.5f};
    ASSERT_TRUE(TsResListScreenPixelScales(true, t_count, t_scales));
    ASSERT_EQ(t_count, 3u);
    EXPECT_EQ(t_scales[0], 2.0);
    EXPECT_EQ(t_scales[1], 1.0);
    EXPECT_EQ(t_scales[2], 1.5);
    TsMemoryDeleteArray(t_scales);
    // The first display only.
    ASSERT_TRUE(TsResListScreenPixelScales(false, t_count, t_scales));
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(t_scales[0], 2.0);
    TsMemoryDeleteArray(t_scales);
    s_scales.clear();
    ASSERT_TRUE(TsResListScreenPixelScales(false, t_count, t_scales));
    EXPECT_EQ(t_count, 0u);
}
