// Queued visual effects played by a change of card in a stack whose window
// the effect hooks stand in for: a surface the frames are drawn into, a
// slot for the picture kept before the change, and a card drawing that
// fills each card with its own colour. The first frame is the card left,
// the last the new card; a second effect starts from the first one's last
// picture; named transitions play through the same frames.

#include "../../objects/stack_support.h"

#include "graphics/graphics.h"
#include "objects/redraw.h"
#include "objects/visual_effects.h"
#include "script/hooks.h"

#include <vector>

using namespace stack_test;

namespace
{
constexpr uint32_t kWidth = 40, kHeight = 30;
// The colours the three cards draw in, and black.
constexpr uint32_t kCardColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
constexpr uint32_t kBlack = 0xFF000000;

// What the window shows and what was asked of it.
struct Window
{
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0xFFFFFFFF);
    std::vector<std::vector<uint32_t>> frames; // the surface after each update
    TsGImageRef snapshot = nullptr;            // the stack's kept picture
    int keeps = 0;                             // pictures kept, none included
    int draws = 0;                             // card drawings
    TsStack *stack = nullptr;
    std::vector<TsCard *> cards;
};
Window *s_window = nullptr;

bool ViewGeometry(TsStack *p_stack, TsStackEffectView &r_view)
{
    if (s_window == nullptr || p_stack != s_window->stack)
        return false;
    r_view = TsStackEffectView{kWidth, kHeight, TsGAffineTransformMakeIdentity(), 1.0f};
    return true;
}

TsGImageRef SnapshotTake(TsStack *)
{
    TsGImageRef t_snapshot = s_window->snapshot;
    s_window->snapshot = nullptr;
    return t_snapshot;
}

void SnapshotKeep(TsStack *, TsGImageRef p_image)
{
    s_window->keeps++;
    if (s_window->snapshot != nullptr)
        TsGImageRelease(s_window->snapshot);
    s_window->snapshot = p_image != nullptr ? TsGImageRetain(p_image) : nullptr;
}

void CardDraw(TsStack *p_stack, TsGContextRef p_context, const TsGRectangle &p_area)
{
    s_window->draws++;
    uint32_t t_colour = 0xFFFFFFFF;
    for (uint32_t i = 0; i < 3; i++)
        if (p_stack->getcurcard() == s_window->cards[i])
            t_colour = kCardColours[i];
    TsGContextSetFillRGBAColor(p_context, ((t_colour >> 16) & 0xFF) / 255.0f, ((t_colour >> 8) & 0xFF) / 255.0f,
                               (t_colour & 0xFF) / 255.0f, 1.0f);
    TsGContextAddRectangle(p_context, p_area);
    TsGContextFill(p_context);
}

bool WindowUpdate(TsStack *, const TsGIntegerRectangle &, bool (*p_render)(TsGContextRef, void *), void *p_state)
{
    TsGContextRef t_surface = nullptr;
    if (!TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, s_window->pixels.data(), false, t_surface))
        return false;
    bool t_drawn = p_render(t_surface, p_state);
    TsGContextRelease(t_surface);
    s_window->frames.push_back(s_window->pixels);
    for (uint32_t &t_pixel : s_window->frames.back())
        t_pixel |= 0xFF000000u;
    return t_drawn;
}

uint16_t FastRate()
{
    // Very fast effects last 40 / 5 = 8 ms.
    return 40;
}

bool Solid(const std::vector<uint32_t> &p_frame, uint32_t p_colour)
{
    for (uint32_t t_pixel : p_frame)
        if (t_pixel != p_colour)
            return false;
    return true;
}

class VisualEffectPlayTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(TsGraphicsInitialize());
        TsCoreImageRegister();
        m_saved_hooks = Tsstackeffecthooks;
        m_window.stack = m_stack;
        m_window.cards = m_cards;
        s_window = &m_window;
        Tsstackeffecthooks.view_geometry = ViewGeometry;
        Tsstackeffecthooks.snapshot_take = SnapshotTake;
        Tsstackeffecthooks.snapshot_keep = SnapshotKeep;
        Tsstackeffecthooks.card_draw = CardDraw;
        Tsstackeffecthooks.window_update = WindowUpdate;
        Tsstackeffecthooks.effectrate = FastRate;
        TsRectangle t_rect{0, 0, uint16_t(kWidth), uint16_t(kHeight)};
        m_stack->setrect(t_rect);
        for (TsCard *t_card : m_cards)
            t_card->setrect(t_rect);
        ASSERT_TRUE(m_stack->openrect(t_rect, kTsStackModePalette, nullptr, 0, 0));
        ASSERT_NE(m_stack->getopencount(), 0u);
        for (TsCard *t_card : m_cards)
            t_card->setrect(t_rect);
    }
    void TearDown() override
    {
        TsEffectListFreeAll(Tscur_effects);
        Tsstackeffecthooks = m_saved_hooks;
        s_window = nullptr;
        if (m_window.snapshot != nullptr)
            TsGImageRelease(m_window.snapshot);
        TsRedrawResetState();
        StackFixture::TearDown();
    }

    // Runs [p_body] in a handler; "" when it ran without an error.
    std::string Play(const std::string &p_body)
    {
        m_window.frames.clear();
        Script t_script("function f\n" + p_body + "\nend f\n");
        if (!t_script.parsed())
            return "parse error: " + t_script.parseerrors();
        RunOutcome t_outcome = t_script.run("f");
        return t_outcome.status == ES_NORMAL ? std::string() : "error: " + t_outcome.errors;
    }

    Window m_window;
    TsStackEffectHooks m_saved_hooks{};
};
} // namespace

TEST_F(VisualEffectPlayTest, AnEffectPlaysFromThePictureBeforeToTheNewCard)
{
    for (const char *t_effect : {"wipe left", "dissolve", "push up", "reveal right", "scroll down", "iris open", "zoom close",
                                 "barn door close", "checkerboard", "venetian blinds", "shrink to bottom", "stretch from center"})
    {
        SCOPED_TRACE(t_effect);
        ASSERT_EQ(Play(std::string("go card 1\nvisual effect ") + t_effect + " very fast\ngo card 2"), "");
        ASSERT_GE(m_window.frames.size(), 3u);
        EXPECT_TRUE(Solid(m_window.frames.front(), kCardColours[0]));
        EXPECT_TRUE(Solid(m_window.frames.back(), kCardColours[1]));
        EXPECT_EQ(Tscur_effects, nullptr);
        // The last picture stays as the snapshot until the next update.
        ASSERT_NE(m_window.snapshot, nullptr);
        uint32_t t_pixel = 0;
        EXPECT_TRUE(TsGImageGetPixel(m_window.snapshot, 5, 5, t_pixel));
        EXPECT_EQ(t_pixel | 0xFF000000u, kCardColours[1]);
    }
}

TEST_F(VisualEffectPlayTest, ASecondEffectStartsFromTheFirstOnesLastPicture)
{
    ASSERT_EQ(Play("go card 1\nvisual effect dissolve very fast\nvisual effect wipe right very fast to black\ngo card 3"), "");
    // The frames of the wipe begin where the dissolve ended: the new card,
    // never the picture before the change again.
    size_t t_first_blue = 0;
    while (t_first_blue < m_window.frames.size() && !Solid(m_window.frames[t_first_blue], kCardColours[2]))
        t_first_blue++;
    ASSERT_LT(t_first_blue, m_window.frames.size());
    for (size_t i = t_first_blue; i < m_window.frames.size(); i++)
        for (uint32_t t_pixel : m_window.frames[i])
            ASSERT_TRUE(t_pixel == kCardColours[2] || t_pixel == kBlack) << i;
    EXPECT_TRUE(Solid(m_window.frames.back(), kBlack));
    uint32_t t_pixel = 0;
    ASSERT_NE(m_window.snapshot, nullptr);
    EXPECT_TRUE(TsGImageGetPixel(m_window.snapshot, 0, 0, t_pixel));
    EXPECT_EQ(t_pixel | 0xFF000000u, kBlack);
}

TEST_F(VisualEffectPlayTest, DestinationPicturesReplaceTheCard)
{
    struct
    {
        const char *words;
        uint32_t colour;
    } const kCases[] = {{"to black", kBlack}, {"to white", 0xFFFFFFFF}, {"to gray", 0xFF808080},
                        {"to card", kCardColours[1]}, {"to inverse", 0xFFFF00FF}};
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.words);
        ASSERT_EQ(Play(std::string("go card 1\nvisual effect wipe down very fast ") + t_case.words + "\ngo card 2"), "");
        ASSERT_FALSE(m_window.frames.empty());
        uint32_t t_pixel = m_window.frames.back()[0];
        // Gray is half of full intensity, rounded either way.
        if (t_case.colour == 0xFF808080)
            EXPECT_TRUE(t_pixel == 0xFF808080 || t_pixel == 0xFF7F7F7F) << std::hex << t_pixel;
        else
            EXPECT_TRUE(Solid(m_window.frames.back(), t_case.colour)) << std::hex << t_pixel;
    }
}

TEST_F(VisualEffectPlayTest, ANamedTransitionPlaysThroughTheSameFrames)
{
    ASSERT_EQ(Play("go card 1\nvisual effect \"IrisTransition\" very fast with center \"20,15\"\ngo card 2"), "");
    ASSERT_GE(m_window.frames.size(), 3u);
    EXPECT_TRUE(Solid(m_window.frames.front(), kCardColours[0]));
    EXPECT_TRUE(Solid(m_window.frames.back(), kCardColours[1]));
    // Midway the new card shows in the middle and the old picture at the corners.
    const std::vector<uint32_t> &t_middle = m_window.frames[m_window.frames.size() / 2];
    bool t_mixed = false;
    for (const auto &t_frame : m_window.frames)
        if (t_frame[15 * kWidth + 20] == kCardColours[1] && t_frame[0] == kCardColours[0])
            t_mixed = true;
    EXPECT_TRUE(t_mixed) << std::hex << t_middle[15 * kWidth + 20];
}

TEST_F(VisualEffectPlayTest, ANameNoEngineKnowsShowsTheOldPictureForItsDuration)
{
    for (const char *t_name : {"\"ripple\"", "\"IrisTransition\" with radius 3", "\"WipeTransition\" with angle \"steep\""})
    {
        SCOPED_TRACE(t_name);
        ASSERT_EQ(Play(std::string("go card 1\nvisual effect ") + t_name + "\ngo card 2"), "");
        ASSERT_GE(m_window.frames.size(), 2u);
        // Nothing but the first picture is drawn; the redraw that follows
        // shows the card.
        for (const auto &t_frame : m_window.frames)
            EXPECT_TRUE(Solid(t_frame, kCardColours[0]));
        EXPECT_TRUE(Tsredrawupdatescreenneeded || TsRedrawIsScreenDirty());
    }
}

TEST_F(VisualEffectPlayTest, WithoutAWindowOrAPictureTheQueueIsOnlyEmptied)
{
    Tsstackeffecthooks.view_geometry = nullptr;
    ASSERT_EQ(Play("go card 1\nvisual effect dissolve\ngo card 2"), "");
    EXPECT_TRUE(m_window.frames.empty());
    EXPECT_EQ(Tscur_effects, nullptr);
    EXPECT_EQ(m_window.draws, 0);

    // The picture kept before is dropped even so.
    EXPECT_GE(m_window.keeps, 1);
    EXPECT_EQ(m_window.snapshot, nullptr);

    Tsstackeffecthooks.view_geometry = ViewGeometry;
    Tsstackeffecthooks.snapshot_take = nullptr;
    ASSERT_EQ(Play("go card 1\nvisual effect dissolve\ngo card 2"), "");
    EXPECT_TRUE(m_window.frames.empty());
    EXPECT_EQ(Tscur_effects, nullptr);
}

namespace
{
bool AbortingWait(double, bool, bool)
{
    return true;
}
} // namespace

TEST_F(VisualEffectPlayTest, AnAbortShowsEachLaterEffectsFirstAndLastPicturesOnly)
{
    auto t_saved = Tsscripthooks.wait;
    Tsscripthooks.wait = AbortingWait;
    std::string t_outcome = Play("go card 1\nvisual effect dissolve slowly\nvisual effect wipe left slowly\ngo card 2");
    Tsscripthooks.wait = t_saved;
    ASSERT_EQ(t_outcome, "");
    // Each effect: its initial picture, its frame at 0, then (the wait
    // aborted) its last one.
    ASSERT_EQ(m_window.frames.size(), 6u);
    EXPECT_TRUE(Solid(m_window.frames[0], kCardColours[0]));
    EXPECT_TRUE(Solid(m_window.frames[2], kCardColours[1]));
    EXPECT_TRUE(Solid(m_window.frames[3], kCardColours[1]));
    EXPECT_TRUE(Solid(m_window.frames[5], kCardColours[1]));
    EXPECT_EQ(Tscur_effects, nullptr);
}

TEST_F(VisualEffectPlayTest, UnlockingTheScreenWithAnEffectPlaysFromThePictureAtTheLock)
{
    ASSERT_EQ(Play("go card 1\nlock screen for visual effect\ngo card 3\nunlock screen with visual effect push left very fast"), "");
    ASSERT_GE(m_window.frames.size(), 3u);
    EXPECT_TRUE(Solid(m_window.frames.front(), kCardColours[0]));
    EXPECT_TRUE(Solid(m_window.frames.back(), kCardColours[2]));
    EXPECT_EQ(Tscur_effects, nullptr);
    // The screen is unlocked again afterwards.
    EXPECT_FALSE(TsRedrawIsScreenLocked());
}

namespace
{
// The stack asks for 50 % while its window shows 100 %.
void HalfBlend(TsStack *, uint8_t &r_level, uint8_t &r_applied)
{
    r_level = 50;
    r_applied = 100;
}

std::vector<std::pair<int, int>> &Opacities()
{
    static std::vector<std::pair<int, int>> s_opacities;
    return s_opacities;
}

void RecordOpacity(TsStack *, uint8_t p_opacity, uint8_t p_level)
{
    Opacities().push_back({p_opacity, p_level});
}

// An image object "mask" whose picture is black on the left half: there
// the new card shows first.
bool FindMask(TsStack *, TsStringRef p_text, TsGImageRef &r_image)
{
    if (!TsStringIsEqualToCString(p_text, "mask", kTsUnicodeCompareOptionCaseless))
        return false;
    std::vector<uint32_t> t_pixels(kWidth * kHeight);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            t_pixels[y * kWidth + x] = x < kWidth / 2 ? 0xFF000000u : 0xFFFFFFFFu;
    TsGRaster t_raster{kTsGRasterFormatARGB, kWidth, kHeight, kWidth * 4, t_pixels.data()};
    return TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, r_image);
}
} // namespace

TEST_F(VisualEffectPlayTest, APlainEffectFadesTheWindowToTheStacksBlendLevel)
{
    Opacities().clear();
    Tsstackeffecthooks.blend_levels = HalfBlend;
    Tsstackeffecthooks.window_setopacity = RecordOpacity;
    ASSERT_EQ(Play("go card 1\nvisual effect plain very fast\ngo card 2"), "");
    // The timed loop runs although plain draws nothing; the opacity moves
    // from 255 (100 %) towards 127 (50 %): (level − applied) × 255 × t / d
    // + applied × 255, over 100, truncated. The last one is noted as applied.
    ASSERT_GE(Opacities().size(), 2u);
    EXPECT_EQ(Opacities().front().first, 255);
    EXPECT_EQ(Opacities().front().second, 100);
    EXPECT_EQ(Opacities().back().first, 127);
    EXPECT_EQ(Opacities().back().second, 50);
    for (size_t i = 1; i < Opacities().size(); i++)
        EXPECT_LE(Opacities()[i].first, Opacities()[i - 1].first);
}

TEST_F(VisualEffectPlayTest, ANamedTransitionFindsItsImageArgumentInTheDefaultStack)
{
    Tsstackeffecthooks.findimage = FindMask;
    ASSERT_EQ(Play("go card 1\nvisual effect \"MaskTransition\" very fast with maskImage \"mask\"\ngo card 2"), "");
    ASSERT_GE(m_window.frames.size(), 3u);
    // Some frame shows the new card on the left and the old one on the right.
    bool t_split = false;
    for (const auto &t_frame : m_window.frames)
        if (t_frame[0] == kCardColours[1] && t_frame[kWidth - 1] == kCardColours[0])
            t_split = true;
    EXPECT_TRUE(t_split);
    EXPECT_TRUE(Solid(m_window.frames.back(), kCardColours[1]));

    // An image no object has: the transition does not begin.
    ASSERT_EQ(Play("go card 1\nvisual effect \"MaskTransition\" very fast with maskImage \"none\"\ngo card 2"), "");
    for (const auto &t_frame : m_window.frames)
        EXPECT_TRUE(Solid(t_frame, kCardColours[0]));
}
