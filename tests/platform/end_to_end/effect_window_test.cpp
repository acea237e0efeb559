// Visual effects played into a stack's real window over the headless
// backend: every frame reaches the window's own pixels, the first shows
// the card left and the last the card gone to, the frames between mix the
// two as the effect gives, and the next redraw draws the card again. A
// stack whose window is hidden only empties its queue; a change of card
// without an effect shows the new card in the whole window. A sound that
// cannot be played leaves the effect to play; a stack's new blend level
// fades the window's opacity over a plain effect, or reaches it at the
// next update.

#include "objects/card.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/visual_effects.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Two cards of 60 x 40, red and blue to their edges; effects run quickly.
const char *const kEffectScript = R"(script "Effects"
on setUp
  set the effectRate to 200
  set the showBorder of card 1 to false
  set the backgroundColor of card 1 to "255,0,0"
  create card
  set the showBorder of card 2 to false
  set the backgroundColor of card 2 to "0,0,255"
  go card 1
end setUp
on playDissolve
  go card 1
  visual effect dissolve very fast
  go card 2
end playDissolve
on playWipe
  go card 1
  visual effect wipe right fast
  go card 2
end playWipe
on playMask
  go card 1
  create image "mask"
  set the rect of image "mask" to 0,0,60,40
  repeat with y = 1 to 40
    repeat with x = 1 to 60
      if x <= 30 then put numToByte(0) & numToByte(0) & numToByte(0) & numToByte(0) after tData
      else put numToByte(0) & numToByte(255) & numToByte(255) & numToByte(255) after tData
    end repeat
  end repeat
  set the imageData of image "mask" to tData
  hide image "mask"
  visual effect "MaskTransition" slowly with maskImage "mask"
  go card 2
end playMask
on goNext
  go next card
end goNext
on playWithSound
  go card 1
  visual effect dissolve very fast with sound "/nonexistent/sound.wav"
  go card 2
end playWithSound
on playFade
  lock screen for visual effect
  set the blendLevel of this stack to 50
  unlock screen with visual effect plain very fast
end playFade
on setHalf
  set the blendLevel of this stack to 50
end setHalf
on playHidden
  go card 1
  hide this stack
  visual effect dissolve very fast
  go card 2
end playHidden
)";

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// Each frame the window showed: its pixels after every effect update.
struct Frames
{
    TsStack *stack = nullptr;
    std::vector<std::vector<uint32_t>> pixels;
    uint32_t width = 0;
};
Frames *s_frames = nullptr;
bool (*s_real_update)(TsStack *, const TsGIntegerRectangle &, bool (*)(TsGContextRef, void *), void *) = nullptr;

bool RecordingUpdate(TsStack *p_stack, const TsGIntegerRectangle &p_region, bool (*p_render)(TsGContextRef, void *),
                     void *p_state)
{
    bool t_drawn = s_real_update(p_stack, p_region, p_render, p_state);
    TsGRaster t_raster;
    if (s_frames != nullptr && p_stack == s_frames->stack &&
        TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), t_raster))
    {
        std::vector<uint32_t> t_frame(size_t(t_raster.width) * t_raster.height);
        for (uint32_t y = 0; y < t_raster.height; y++)
            for (uint32_t x = 0; x < t_raster.width; x++)
                t_frame[size_t(y) * t_raster.width + x] =
                    reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride)[x] &
                    0x00FFFFFF;
        s_frames->width = t_raster.width;
        s_frames->pixels.push_back(std::move(t_frame));
    }
    return t_drawn;
}

// The opacities an effect gave the window, 0 to 255, in order.
std::vector<uint32_t> *s_opacities = nullptr;
void (*s_real_setopacity)(TsStack *, uint8_t, uint8_t) = nullptr;

void RecordingSetOpacity(TsStack *p_stack, uint8_t p_opacity, uint8_t p_level)
{
    if (s_opacities != nullptr)
        s_opacities->push_back(p_opacity);
    s_real_setopacity(p_stack, p_opacity, p_level);
}

class EffectWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        // The desktop screen plays effects into its windows.
        ASSERT_NE(Tsstackeffecthooks.window_update, nullptr);
        s_real_update = Tsstackeffecthooks.window_update;
        Tsstackeffecthooks.window_update = RecordingUpdate;
        m_path = "/tmp/effect_window_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << kEffectScript;
        s_frames = &m_frames;
    }

    void TearDown() override
    {
        s_frames = nullptr;
        unlink(m_path.c_str());
        Tsstackeffecthooks.window_update = s_real_update;
        X_close();
        // Closing the screen empties the table again.
        EXPECT_EQ(Tsstackeffecthooks.window_update, nullptr);
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    TsStack *Open()
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithCString(m_path.c_str(), t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        TsStack *t_stack = TsStackFromObject(t_object);
        if (t_stack == nullptr)
            return nullptr;
        t_stack->setflag(true, kTsObjectFlagVisible);
        t_stack->setrectangle(TsRectangle{100, 100, 60, 40});
        Send(t_stack, "setUp");
        t_stack->open();
        Update();
        m_frames.stack = t_stack;
        return t_stack;
    }

    static void Send(TsStack *p_stack, const char *p_message)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        p_stack->message(t_name);
    }

    static void Update()
    {
        TsRedrawDoUpdateScreen();
        for (int i = 0; i < 20 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    static uint32_t Pixel(TsStack *p_stack, uint32_t x, uint32_t y)
    {
        TsGRaster t_pixels;
        if (!TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), t_pixels) || x >= t_pixels.width ||
            y >= t_pixels.height)
            return 0xDEADBEEF;
        const uint8_t *t_row = static_cast<const uint8_t *>(t_pixels.pixels) + size_t(y) * t_pixels.stride;
        return reinterpret_cast<const uint32_t *>(t_row)[x] & 0x00FFFFFF;
    }

    uint32_t FramePixel(size_t p_frame, uint32_t x, uint32_t y) const
    {
        return m_frames.pixels[p_frame][size_t(y) * m_frames.width + x];
    }

    std::string m_path;
    Frames m_frames;
};

} // namespace

TEST_F(EffectWindowTest, ADissolveShowsEachFrameInTheWindowFromTheOldCardToTheNew)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    ASSERT_EQ(Pixel(t_stack, 30, 20), kRed);
    m_frames.pixels.clear();
    Send(t_stack, "playDissolve");
    // The initial picture, then frames up to the last (t = d) one.
    ASSERT_GE(m_frames.pixels.size(), 3u);
    EXPECT_EQ(FramePixel(0, 30, 20), kRed);
    EXPECT_EQ(FramePixel(0, 0, 0), kRed);
    EXPECT_EQ(FramePixel(m_frames.pixels.size() - 1, 30, 20), kBlue);
    EXPECT_EQ(FramePixel(m_frames.pixels.size() - 1, 59, 39), kBlue);
    // Between them the new card shows through the old one: red falls as
    // blue rises, the same over the whole window.
    bool t_mixed = false;
    uint32_t t_last_red = 0xFF;
    for (size_t i = 0; i < m_frames.pixels.size(); i++)
    {
        uint32_t t_pixel = FramePixel(i, 30, 20);
        uint32_t t_red = t_pixel >> 16, t_blue = t_pixel & 0xFF;
        EXPECT_LE(t_red, t_last_red) << "frame " << i;
        t_last_red = t_red;
        EXPECT_EQ(FramePixel(i, 5, 35), t_pixel) << "frame " << i;
        if (t_red > 0x10 && t_red < 0xEF && t_blue > 0x10 && t_blue < 0xEF)
            t_mixed = true;
    }
    EXPECT_TRUE(t_mixed);
    // The card shown is the new one, and it is drawn again at the next update.
    Update();
    EXPECT_EQ(Pixel(t_stack, 30, 20), kBlue);
    t_stack->close();
}

TEST_F(EffectWindowTest, AWipeRightUncoversTheNewCardFromTheLeft)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    m_frames.pixels.clear();
    Send(t_stack, "playWipe");
    ASSERT_GE(m_frames.pixels.size(), 3u);
    // Some frame has the new card on the left and the old on the right;
    // in none is it the other way round.
    bool t_split = false;
    for (size_t i = 0; i < m_frames.pixels.size(); i++)
    {
        uint32_t t_left = FramePixel(i, 1, 20), t_right = FramePixel(i, 58, 20);
        ASSERT_TRUE(t_left == kRed || t_left == kBlue) << std::hex << t_left;
        ASSERT_TRUE(t_right == kRed || t_right == kBlue) << std::hex << t_right;
        EXPECT_FALSE(t_left == kRed && t_right == kBlue) << "frame " << i;
        if (t_left == kBlue && t_right == kRed)
            t_split = true;
    }
    EXPECT_TRUE(t_split);
    EXPECT_EQ(FramePixel(m_frames.pixels.size() - 1, 58, 20), kBlue);
    t_stack->close();
}

TEST_F(EffectWindowTest, ANamedTransitionTakesAnImageOfTheStackAsItsArgument)
{
    // The mask image is black on its left half: there the new card shows
    // first; its right half is white and shows it last.
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    m_frames.pixels.clear();
    Send(t_stack, "playMask");
    ASSERT_GE(m_frames.pixels.size(), 3u);
    bool t_split = false;
    for (size_t i = 0; i < m_frames.pixels.size(); i++)
    {
        uint32_t t_left = FramePixel(i, 5, 20), t_right = FramePixel(i, 55, 20);
        EXPECT_FALSE(t_left == kRed && t_right == kBlue) << "frame " << i;
        if (t_left == kBlue && t_right == kRed)
            t_split = true;
    }
    EXPECT_TRUE(t_split);
    EXPECT_EQ(FramePixel(m_frames.pixels.size() - 1, 55, 20), kBlue);
    t_stack->close();
}

TEST_F(EffectWindowTest, AChangeOfCardShowsTheNewCardInTheWholeWindow)
{
    // The card gone to takes the stack's size and is drawn at the next
    // update, corner to corner.
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    ASSERT_EQ(Pixel(t_stack, 0, 0), kRed);
    Send(t_stack, "goNext");
    Update();
    EXPECT_EQ(t_stack->getcurcard()->getrect().width, 60);
    EXPECT_EQ(t_stack->getcurcard()->getrect().height, 40);
    EXPECT_EQ(Pixel(t_stack, 0, 0), kBlue);
    EXPECT_EQ(Pixel(t_stack, 30, 20), kBlue);
    EXPECT_EQ(Pixel(t_stack, 59, 39), kBlue);
    Send(t_stack, "goNext");
    Update();
    EXPECT_EQ(Pixel(t_stack, 59, 39), kRed);
    t_stack->close();
}

TEST_F(EffectWindowTest, AStackWhoseWindowIsHiddenOnlyEmptiesItsQueue)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    m_frames.pixels.clear();
    Send(t_stack, "playHidden");
    EXPECT_TRUE(m_frames.pixels.empty());
    EXPECT_EQ(Tscur_effects, nullptr);
    t_stack->close();
}

TEST_F(EffectWindowTest, APlainEffectFadesTheWindowToTheStacksNewBlendLevel)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    TsPlatformWindow *t_window = t_stack->getwindow();
    ASSERT_NE(t_window, nullptr);
    EXPECT_EQ(t_window->GetOpacity(), 1.0f);
    ASSERT_NE(Tsstackeffecthooks.window_setopacity, nullptr);
    std::vector<uint32_t> t_opacities;
    s_opacities = &t_opacities;
    s_real_setopacity = Tsstackeffecthooks.window_setopacity;
    Tsstackeffecthooks.window_setopacity = RecordingSetOpacity;
    Send(t_stack, "playFade");
    Tsstackeffecthooks.window_setopacity = s_real_setopacity;
    s_opacities = nullptr;
    // From the level shown (100: 255) to the stack's (50: trunc(127.5)),
    // never rising, the last at the full duration.
    ASSERT_GE(t_opacities.size(), 2u);
    EXPECT_EQ(t_opacities.front(), 255u);
    EXPECT_EQ(t_opacities.back(), 127u);
    for (size_t i = 1; i < t_opacities.size(); i++)
        EXPECT_LE(t_opacities[i], t_opacities[i - 1]) << i;
    EXPECT_FLOAT_EQ(t_window->GetOpacity(), 127.0f / 255.0f);
    EXPECT_EQ(t_stack->getoldblendlevel(), 50);
    // The next update finds the level shown and sets nothing again.
    t_opacities.clear();
    Update();
    EXPECT_FLOAT_EQ(t_window->GetOpacity(), 127.0f / 255.0f);
    t_stack->close();
}

TEST_F(EffectWindowTest, WithoutAnEffectTheNextUpdateGivesTheWindowTheBlendLevel)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "setHalf");
    Update();
    // 50 x 255 / 100 in integers: 127.
    EXPECT_FLOAT_EQ(t_stack->getwindow()->GetOpacity(), 127.0f / 255.0f);
    EXPECT_EQ(t_stack->getoldblendlevel(), 50);
    t_stack->close();
}

TEST_F(EffectWindowTest, AnEffectsSoundThatCannotBePlayedLeavesTheEffectToPlay)
{
    // No clip of that name and no file to import: nothing is played and
    // the dissolve runs from the old card to the new one as without it.
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    m_frames.pixels.clear();
    Send(t_stack, "playWithSound");
    ASSERT_GE(m_frames.pixels.size(), 3u);
    EXPECT_EQ(FramePixel(0, 30, 20), kRed);
    EXPECT_EQ(FramePixel(m_frames.pixels.size() - 1, 30, 20), kBlue);
    Update();
    EXPECT_EQ(Pixel(t_stack, 30, 20), kBlue);
    t_stack->close();
}
