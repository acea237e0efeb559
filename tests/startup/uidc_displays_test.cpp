// The screen interface's display list (kept for every screen, asked again
// when the form differs or may not be kept), the nearest display to a
// rectangle, the largest pixel scale, and the standard colour map.

#include <gtest/gtest.h>

#include <vector>

#include "objects/stack.h"
#include "script/exec_context.h"
#include "startup/uidc.h"

namespace
{

// A screen whose platform reports the displays a test gives it.
class DisplayScreen : public TsUIDC
{
public:
    bool platform_displayinfocacheable() override { return m_cacheable; }
    bool platform_getdisplays(bool p_effective, TsDisplay *&r_displays, uindex_t &r_count) override
    {
        // The request is recorded before any early return, so one that yields no displays still
        // counts.
        m_asked++;
        m_asked_effective = p_effective;
        r_displays = nullptr;
        r_count = 0;
        if (m_displays.empty())
            return false;
        // Every request gets a new array copied from m_displays, so later edits to m_displays
        // don't reach a list already handed out.
        if (!TsMemoryNewArray(uindex_t(m_displays.size()), r_displays))
            return false;
        for (size_t i = 0; i < m_displays.size(); i++)
            r_displays[i] = m_displays[i];
        r_count = uindex_t(m_displays.size());
        return true;
    }

    std::vector<TsDisplay> m_displays;
    bool m_cacheable = true;
    int m_asked = 0;
    bool m_asked_effective = false;
};

// The second rectangle drops the top 20 rows of the first: Display(0, 0, 0, 1000, 800) gives {0,
// 20, 1000, 780}. The casts are needed because the arithmetic yields int, which braces won't
// narrow.
TsDisplay Display(uint32_t p_index, int16_t x, int16_t y, uint16_t w, uint16_t h, float p_scale = 1.0f)
{
    return TsDisplay{p_index, {x, y, w, h}, {x, int16_t(y + 20), w, uint16_t(h - 20)}, p_scale};
}

class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (kTsEmptyString == nullptr)
            ASSERT_TRUE(TsInitialize());
        // The cache is static, so a list kept for another screen object would otherwise answer
        // this test's first request.
        TsUIDC::cleardisplayinfocache();
        // The two displays meet at x = 1000, with centres at (500, 400) and (1500, 400); the cases
        // below depend on these numbers.
        m_screen.m_displays = {Display(0, 0, 0, 1000, 800, 1.0f), Display(1, 1000, 0, 1000, 800, 2.0f)};
    }
    void TearDown() override { TsUIDC::cleardisplayinfocache(); }

    DisplayScreen m_screen;
};

TEST_F(DisplayTest, TheListIsKeptUnlessTheFormDiffersOrThePlatformSaysNot)
{
    const TsDisplay *t_displays = nullptr;
    ASSERT_EQ(m_screen.getdisplays(t_displays, false), 2u);
    EXPECT_EQ(t_displays[1].viewport.x, 1000);
    m_screen.getdisplays(t_displays, false);
    EXPECT_EQ(m_screen.m_asked, 1);
    m_screen.getdisplays(t_displays, true);
    EXPECT_EQ(m_screen.m_asked, 2);
    EXPECT_TRUE(m_screen.m_asked_effective);
    m_screen.m_cacheable = false;
    m_screen.getdisplays(t_displays, true);
    EXPECT_EQ(m_screen.m_asked, 3);

    // A change of configuration is seen, and the cache takes the new list.
    m_screen.m_cacheable = true;
    // Starts true so that the false expected next has to come from the call.
    bool t_changed = true;
    m_screen.updatedisplayinfo(t_changed);
    EXPECT_FALSE(t_changed);
    // Only the scale differs here, with count and rectangles as before; the next step changes the
    // count instead.
    m_screen.m_displays[1].pixelscale = 1.5f;
    m_screen.updatedisplayinfo(t_changed);
    EXPECT_TRUE(t_changed);
    m_screen.m_displays.pop_back();
    m_screen.updatedisplayinfo(t_changed);
    EXPECT_TRUE(t_changed);
    EXPECT_EQ(m_screen.getdisplays(t_displays, true), 1u);
}

TEST_F(DisplayTest, TheNearestDisplayHasTheLargestOverlapElseTheNearestCentre)
{
    // The third field of each overlap case decides: from x = 900, a width of 300 puts 100 columns
    // on the first display and 200 on the second, while a width of 200 puts 100 on each.
    struct Case
    {
        TsRectangle rect;
        uint32_t display;
    } const kCases[] = {
        {{100, 100, 50, 50}, 0},    // inside the first
        {{900, 100, 300, 100}, 1},  // more of it on the second
        {{900, 100, 200, 100}, 0},  // equal parts: the first
        {{2500, 300, 10, 10}, 1},   // on neither: the nearer centre
        {{-900, 300, 10, 10}, 0},
    };
    for (const Case &t_case : kCases)
    {
        const TsDisplay *t_display = m_screen.getnearestdisplay(t_case.rect);
        ASSERT_NE(t_display, nullptr);
        EXPECT_EQ(t_display->index, t_case.display) << t_case.rect.x << "," << t_case.rect.y;
    }
    // Always the plain list, even after the effective one was asked for.
    const TsDisplay *t_displays = nullptr;
    // This leaves m_asked_effective true, so it can only read false below if getnearestdisplay
    // asks the platform again for the plain list.
    m_screen.getdisplays(t_displays, true);
    m_screen.getnearestdisplay({0, 0, 1, 1});
    EXPECT_FALSE(m_screen.m_asked_effective);

    float t_scale = 0;
    EXPECT_TRUE(m_screen.getmaxdisplayscale(t_scale));
    EXPECT_EQ(t_scale, 2.0f);
    m_screen.m_displays.clear();
    // Emptying m_displays alone would go unseen while the kept list could still answer.
    m_screen.m_cacheable = false;
    EXPECT_EQ(m_screen.getnearestdisplay({0, 0, 1, 1}), nullptr);
    // With no displays the call still succeeds, and must replace the 2.0 left in t_scale with 1.0.
    EXPECT_TRUE(m_screen.getmaxdisplayscale(t_scale));
    EXPECT_EQ(t_scale, 1.0f);
}

TEST(StandardColorMap, EntriesAndChannels)
{
    // Entries 10 to 225 fit a cube of six levels per channel, 0x33 apart, at index 10 + 36 * red +
    // 6 * green + blue: 16 is one step of green, 46 one of red, and 225 is 10 + 215, white.
    // Indices past 255 give black.
    struct Case
    {
        uint32_t index;
        uint32_t pixel;
    } const kCases[] = {
        {0, 0x000000},   {1, 0x800000},   {9, 0xa6caf0},   {10, 0x000000}, {11, 0x000033},
        {16, 0x003300},  {46, 0x330000},  {225, 0xffffff}, {226, 0x101010}, {245, 0xf4f4f4},
        {246, 0xfff6f0}, {255, 0xffffff}, {256, 0},        {100000, 0},
    };
    for (const Case &t_case : kCases)
    {
        // Filled with junk so that an index out of range must be seen to overwrite the colour, not
        // leave it alone.
        TsColor t_color = {0x12345678, 1, 2, 3, 0};
        TsUIDC::getpaletteentry(t_case.index, t_color);
        EXPECT_EQ(t_color.pixel, t_case.pixel) << t_case.index;
        // Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 0xa6 becomes
        // 0xa6a6.
        EXPECT_EQ(t_color.red, ((t_case.pixel >> 16) & 0xff) * 257) << t_case.index;
        EXPECT_EQ(t_color.blue, (t_case.pixel & 0xff) * 257) << t_case.index;
    }
    // Each channel keeps just its high byte, without rounding: 0xabff gives 0xab and 0x00ff gives
    // 0. The pixel's top byte is set to 0xff.
    TsColor t_color = {0, 0xabff, 0x1200, 0x00ff, 0};
    TsUIDC::alloccolor(t_color);
    EXPECT_EQ(t_color.pixel, 0xffab1200u);
    t_color.pixel = 0x00102030;
    TsUIDC::querycolor(t_color);
    EXPECT_EQ(t_color.red, 0x1010);
    EXPECT_EQ(t_color.green, 0x2020);
    EXPECT_EQ(t_color.blue, 0x3030);
}

} // namespace

TEST_F(DisplayTest, AStacksScreenIsItsNearestDisplayCountedFromOne)
{
    TsUIDC *t_saved = Tsscreen;
    // GetScreen is passed no screen, so the test's displays have to be reached through this
    // global.
    Tsscreen = &m_screen;
    TsStack *t_stack = new TsStack;
    // The rectangle at x = 850 ends at 1150, with 150 columns on each display, and the tie goes to
    // the first.
    struct
    {
        TsRectangle rect;
        int32_t screen;
    } const kCases[] = {
        {{100, 100, 300, 200}, 1},
        {{1200, 100, 300, 200}, 2},
        // Across both: the larger part is on the second.
        {{900, 100, 300, 200}, 2},
        {{850, 100, 300, 200}, 1},
        // On neither: the display whose centre is nearer.
        {{-900, 100, 300, 200}, 1},
        {{3000, 900, 50, 50}, 2},
    };
    TsExecContext t_ctxt;
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << t_case.rect.x << "," << t_case.rect.y);
        t_stack->setrectangle(t_case.rect);
        int32_t t_screen = -1;
        t_stack->GetScreen(t_ctxt, t_screen);
        EXPECT_EQ(t_screen, t_case.screen);
    }
    // No display at all: 0.
    m_screen.m_displays.clear();
    // m_cacheable is still true here, so without this the two old displays could still be found.
    TsUIDC::cleardisplayinfocache();
    int32_t t_screen = -1;
    t_stack->GetScreen(t_ctxt, t_screen);
    EXPECT_EQ(t_screen, 0);
    // m_screen dies with the fixture, so the global must not go on pointing to it.
    Tsscreen = t_saved;
    delete t_stack;
}
