// The player control without a movie: the controller bar's part
// rectangles and hit test at the widths where parts come and go, the
// volume selector by loudness, the rate's clamp, and the record: its field
// order, the rate as a fraction of ten, and a temporary clip player that
// writes nothing. Then the rate and volume pop-ups of a player on a card:
// where they open, their parts, the loudness and rate the pointer gives,
// and the presses, drags, releases and keys that set them and close them.

#include "controls/player.h"
#include "controls/player_popups.h"

#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/errors.h"
#include "script/globals.h"
#include "startup/dispatch.h"
#include "objects/stack_file_io.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

class PlayerTest : public controls_test::ControlsTest
{
protected:
    // A player without border whose controller bar is [p_width] wide, at
    // 10,20 with a movie area of 40 rows above the bar.
    void Place(TsPlayer &x_player, uint16_t p_width)
    {
        x_player.setflag(false, kTsObjectFlagShowBorder);
        x_player.setflag(true, kTsPlayerFlagShowController);
        x_player.setrect(TsRectangle{10, 20, p_width, 66});
    }

    static bool Same(const TsRectangle &p_left, const TsRectangle &p_right)
    {
        return p_left.x == p_right.x && p_left.y == p_right.y && p_left.width == p_right.width &&
               p_left.height == p_right.height;
    }
};

TEST_F(PlayerTest, TheBarsPartsComeAndGoWithItsWidth)
{
    // The bar is the bottom 26 rows: y 60. Below 78 no well; from 78 the
    // well runs from 52 to the end; from 156 the two scrub buttons take
    // the last 52 pixels.
    struct Case
    {
        uint16_t width;
        TsRectangle well, back, forward;
    } const kCases[] = {
        {70, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {78, {62, 60, 26, 26}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {150, {62, 60, 98, 26}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {156, {62, 60, 52, 26}, {114, 60, 26, 26}, {140, 60, 26, 26}},
        {300, {62, 60, 196, 26}, {258, 60, 26, 26}, {284, 60, 26, 26}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.width);
        TsPlayer t_player;
        Place(t_player, t_case.width);
        TsRectangle t_bar = t_player.getcontrollerrect();
        EXPECT_TRUE(Same(t_bar, TsRectangle{10, 60, t_case.width, 26}));
        EXPECT_TRUE(Same(t_player.getcontrollerpartrect(t_bar, kTsControllerPartWell), t_case.well));
        EXPECT_TRUE(Same(t_player.getcontrollerpartrect(t_bar, kTsControllerPartScrubBack), t_case.back));
        EXPECT_TRUE(Same(t_player.getcontrollerpartrect(t_bar, kTsControllerPartScrubForward), t_case.forward));
        EXPECT_TRUE(Same(t_player.getcontrollerpartrect(t_bar, kTsControllerPartVolumeButton),
                         TsRectangle{10, 60, 26, 26}));
        EXPECT_TRUE(Same(t_player.getcontrollerpartrect(t_bar, kTsControllerPartPlay), TsRectangle{36, 60, 26, 26}));
        // Without a platform player there is no thumb.
        EXPECT_EQ(t_player.getcontrollerpartrect(t_bar, kTsControllerPartThumb).width, 0);
        EXPECT_TRUE(Same(t_player.getmovierect(), TsRectangle{10, 20, t_case.width, 40}));
    }
}

TEST_F(PlayerTest, TheHitTestFindsTheButtonsAndTheWell)
{
    TsPlayer t_player;
    Place(t_player, 156);
    struct Case
    {
        int32_t x, y;
        TsControllerPart part;
    } const kCases[] = {
        {10, 60, kTsControllerPartVolumeButton}, {35, 85, kTsControllerPartVolumeButton},
        {36, 60, kTsControllerPartPlay},         {61, 70, kTsControllerPartPlay},
        {62, 70, kTsControllerPartWell},         {113, 70, kTsControllerPartWell},
        {114, 70, kTsControllerPartScrubBack},   {140, 70, kTsControllerPartScrubForward},
        {165, 85, kTsControllerPartScrubForward}, {166, 70, kTsControllerPartNone},
        {80, 40, kTsControllerPartNone},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << t_case.x << "," << t_case.y);
        EXPECT_EQ(t_player.hittestcontroller(t_case.x, t_case.y), t_case.part);
    }
}

TEST_F(PlayerTest, TheVolumeSelectorRisesWithTheLoudness)
{
    // 100 puts its top 68 rows above the bar, 0 puts it 23 above.
    TsExecContext ctxt;
    TsPlayer t_player;
    Place(t_player, 156);
    TsRectangle t_bar = t_player.getcontrollerrect();
    t_player.SetPlayLoudness(ctxt, 100);
    EXPECT_EQ(t_player.getcontrollerpartrect(t_bar, kTsControllerPartVolumeSelector).y, 60 - 68);
    t_player.SetPlayLoudness(ctxt, 0);
    EXPECT_EQ(t_player.getcontrollerpartrect(t_bar, kTsControllerPartVolumeSelector).y, 60 - 23);
    t_player.SetPlayLoudness(ctxt, 150);
    uint32_t t_loudness = 0;
    t_player.GetPlayLoudness(ctxt, t_loudness);
    EXPECT_EQ(t_loudness, 100u);
}

TEST_F(PlayerTest, TheRateIsKeptWithinThreeEachWay)
{
    TsPlayer t_player;
    t_player.updateplayrate(5);
    EXPECT_EQ(t_player.getrate(), 3.0);
    t_player.updateplayrate(-10);
    EXPECT_EQ(t_player.getrate(), -3.0);
    t_player.updateplayrate(0.5);
    EXPECT_EQ(t_player.getplayrate(), 0.5);
}

TEST_F(PlayerTest, TheRecordHoldsTheFileTheTimesTheRateAndTheCallbacks)
{
    TsExecContext ctxt;
    Tsstackfileversion = 7000;
    TsPlayer t_player;
    controls_test::Str t_file("m.avi");
    controls_test::Str t_callbacks("1,a");
    t_player.SetFileName(ctxt, t_file.ref);
    uint32_t t_end = 900, t_start = 250;
    t_player.SetEndTime(ctxt, &t_end);
    t_player.SetStartTime(ctxt, &t_start);
    t_player.SetPlayRate(ctxt, 1.0);
    t_player.SetCallbacks(ctxt, t_callbacks.ref);

    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(t_player.save(t_out, 0, false), IO_NORMAL);
    Bytes t_bytes = Written(t_out);
    ASSERT_GT(t_bytes.size(), 1u);
    EXPECT_EQ(t_bytes[0], 23);
    // After the common record: "m.avi" (the stack file's string form, a
    // 16-bit length then UTF-8), the start 250, the end 900, the rate 1 as
    // 214748364, "1,a"; then the property sets.
    const uint8_t kTail[] = {0, 5, 'm', '.', 'a', 'v', 'i', 0, 0, 0, 250, 0, 0, 3, 132, 0x0C, 0xCC, 0xCC, 0xCC,
                             0, 3, '1', ',', 'a'};
    auto t_at = std::search(t_bytes.begin(), t_bytes.end(), std::begin(kTail), std::end(kTail));
    std::string t_hex;
    for (uint8_t t_byte : t_bytes)
        t_hex += testing::PrintToString(int(t_byte)) + " ";
    ASSERT_NE(t_at, t_bytes.end()) << t_hex;

    // Read back (after the tag, with another record's tag after it): the
    // rate is 214748364 tenths of the 32-bit range.
    TsPlayer t_copy;
    Bytes t_record(t_bytes.begin() + 1, t_bytes.end());
    t_record.push_back(2);
    TsSystemFileHandle *t_in = Reader(t_record);
    ASSERT_EQ(t_copy.load(t_in, 7000), IO_NORMAL);
    EXPECT_EQ(t_copy.getrate(), 214748364 * 10.0 / 2147483647.0);
    EXPECT_EQ(t_copy.getstarttime(), 250u);
    EXPECT_EQ(t_copy.getendtime(), 900u);
    EXPECT_TRUE(TsStringIsEqualTo(t_copy.getfilename(), t_file.ref, kTsUnicodeCompareOptionExact));
}

TEST_F(PlayerTest, ATemporaryClipPlayerWritesNoRecord)
{
    TsPlayer t_player;
    controls_test::Str t_file("clip.avi");
    t_player.setfilename(t_file.ref, false);
    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(t_player.save(t_out, 0, false), IO_NORMAL);
    EXPECT_TRUE(Written(t_out).empty());
}
} // namespace

namespace
{
// A player on the card of a stack whose window is at 100, 200, as Place
// puts it: its bar 156 wide at 10, 60 on the card.
class PlayerPopupTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The messages the pop-ups send find no handler.
        Tseerror = new TsError;
        Tsperror = new TsError;
        m_stack = new TsStack;
        m_stack->setrect(TsRectangle{100, 200, 300, 200});
        m_card = new TsCard;
        m_card->setparent(m_stack);
        m_card->setrect(TsRectangle{0, 0, 300, 200});
        m_player = new TsPlayer;
        m_player->setparent(m_card);
        Place(*m_player, 156);
    }
    void TearDown() override
    {
        Tsmousestackptr = nullptr;
        Tsmodifierstate = 0;
        // The last player takes the pop-ups with it.
        delete m_player;
        m_card->destroy();
        m_stack->destroy();
        delete Tseerror;
        delete Tsperror;
        PlayerTest::TearDown();
    }
    // The pointer at ([p_x], [p_y]) of [p_stack].
    static void Point(TsStack *p_stack, int32_t p_x, int32_t p_y)
    {
        Tsmousestackptr = p_stack;
        Tsmousex = int16_t(p_x);
        Tsmousey = int16_t(p_y);
    }
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    TsPlayer *m_player = nullptr;
};
} // namespace

TEST_F(PlayerPopupTest, ThePopUpsOpenOnTheScreenBesideTheBar)
{
    // The volume pop-up, 26 by 80, starts 107 rows above the content's
    // bottom (86): 80 rows ending just above the bar; the rate pop-up, 52
    // by 26, lies over the bar's last 52 pixels. The card's points are the
    // window's plus 100, 200.
    TsPlayerVolumePopup *t_volume = TsPlayerGetVolumePopup();
    TsPlayerRatePopup *t_rate = TsPlayerGetRatePopup();
    ASSERT_NE(t_volume, nullptr);
    ASSERT_NE(t_rate, nullptr);
    EXPECT_EQ(t_volume, TsPlayerGetVolumePopup());
    t_volume->openpopup(m_player);
    EXPECT_TRUE(Same(t_volume->getrect(), TsRectangle{110, 179, 26, 80}));
    EXPECT_TRUE(Same(t_volume->getcontentrect(), TsRectangle{0, 0, 26, 80}));
    EXPECT_EQ(t_volume->getplayer(), m_player);
    t_rate->openpopup(m_player);
    EXPECT_TRUE(Same(t_rate->getrect(), TsRectangle{214, 260, 52, 26}));
    EXPECT_EQ(t_rate->getgrabbedpart(), -1);
    // A player's close closes them.
    m_player->open();
    m_player->close();
    EXPECT_EQ(t_volume->getopencount(), 0u);
    EXPECT_EQ(t_rate->getopencount(), 0u);
    // With a border the content rectangle is inset by its width.
    m_player->setflag(true, kTsObjectFlagShowBorder);
    m_player->setrect(TsRectangle{10, 20, 160, 70});
    TsExecContext ctxt;
    m_player->SetBorderWidth(ctxt, 2);
    m_player->setrect(TsRectangle{10, 20, 160, 70});
    t_volume->openpopup(m_player);
    t_rate->openpopup(m_player);
    EXPECT_TRUE(Same(t_volume->getrect(), TsRectangle{112, 200 + 22 + 66 - 107, 26, 80}));
    EXPECT_TRUE(Same(t_rate->getrect(), TsRectangle{100 + 12 + 156 - 52, 200 + 22 + 66 - 26, 52, 26}));
    t_volume->close();
    t_rate->close();
}

TEST_F(PlayerPopupTest, TheVolumePopUpsPartsFollowTheLoudness)
{
    TsExecContext ctxt;
    TsPlayerVolumePopup *t_popup = TsPlayerGetVolumePopup();
    ASSERT_NE(t_popup, nullptr);
    t_popup->openpopup(m_player);
    // 26 by 80: the well 10 from each end, 5 wide, 60 long; the selector a
    // square of 13 at 6 whose top is 57 − 47 × loudness / 100.
    EXPECT_TRUE(Same(t_popup->partrect(kTsControllerPartVolumeWell), TsRectangle{10, 10, 5, 60}));
    EXPECT_TRUE(Same(t_popup->partrect(kTsControllerPartVolumeBar), TsRectangle{0, 0, 26, 80}));
    const struct
    {
        uint32_t loudness;
        int16_t top;
    } kSelectors[] = {{100, 10}, {50, 34}, {0, 57}};
    for (const auto &t_case : kSelectors)
    {
        SCOPED_TRACE(t_case.loudness);
        m_player->SetPlayLoudness(ctxt, t_case.loudness);
        EXPECT_TRUE(Same(t_popup->partrect(kTsControllerPartVolumeSelector), TsRectangle{6, t_case.top, 13, 13}));
    }
    m_player->SetPlayLoudness(ctxt, 100);
    const struct
    {
        int32_t x, y;
        TsControllerPart part;
    } kHits[] = {{12, 16, kTsControllerPartVolumeSelector}, {12, 40, kTsControllerPartVolumeWell},
                 {2, 40, kTsControllerPartVolumeBar}, {25, 79, kTsControllerPartVolumeBar},
                 {26, 40, kTsControllerPartNone}, {12, -1, kTsControllerPartNone}};
    for (const auto &t_case : kHits)
    {
        SCOPED_TRACE(testing::Message() << t_case.x << "," << t_case.y);
        EXPECT_EQ(t_popup->partat(t_case.x, t_case.y), t_case.part);
    }
    // (60 − y + 10) × 100 / 60, kept to 0 .. 100.
    const struct
    {
        int32_t y, loudness;
    } kLevels[] = {{10, 100}, {70, 0}, {40, 50}, {25, 75}, {0, 100}, {-300, 100}, {79, 0}, {400, 0}};
    for (const auto &t_case : kLevels)
    {
        SCOPED_TRACE(t_case.y);
        EXPECT_EQ(t_popup->loudnessat(t_case.y), t_case.loudness);
    }
    t_popup->close();
}

TEST_F(PlayerPopupTest, TheRatePopUpsPartsFollowTheRate)
{
    TsPlayerRatePopup *t_popup = TsPlayerGetRatePopup();
    ASSERT_NE(t_popup, nullptr);
    t_popup->openpopup(m_player);
    // 52 by 26: the well from 5 to 47, rows 10 to 15; the selector 13
    // square at row 6, its left (int)(19.5 + 17.75 × rate / 3).
    EXPECT_TRUE(Same(t_popup->partrect(kTsControllerPartRateWell), TsRectangle{5, 10, 42, 6}));
    const struct
    {
        double rate;
        int16_t left;
    } kSelectors[] = {{0, 19}, {1, 25}, {3, 37}, {-3, 1}, {7, 37}};
    for (const auto &t_case : kSelectors)
    {
        SCOPED_TRACE(t_case.rate);
        m_player->updateplayrate(t_case.rate);
        EXPECT_TRUE(Same(t_popup->partrect(kTsControllerPartRateSelector), TsRectangle{t_case.left, 6, 13, 13}));
    }
    m_player->updateplayrate(0);
    const struct
    {
        int32_t x, y;
        TsControllerPart part;
    } kHits[] = {{25, 12, kTsControllerPartRateSelector}, {8, 12, kTsControllerPartRateWell},
                 {8, 2, kTsControllerPartRateBar}, {51, 25, kTsControllerPartRateBar},
                 {52, 2, kTsControllerPartNone}};
    for (const auto &t_case : kHits)
    {
        SCOPED_TRACE(testing::Message() << t_case.x << "," << t_case.y);
        EXPECT_EQ(t_popup->partat(t_case.x, t_case.y), t_case.part);
    }
    // (x − 26) × 3 / 21, exactly −3 or 3 beyond the well's ends.
    const struct
    {
        int32_t x;
        double rate;
    } kRates[] = {{26, 0.0}, {5, -3.0}, {47, 3.0}, {40, 2.0}, {33, 1.0}, {0, -3.0}, {51, 3.0}, {-400, -3.0}};
    for (const auto &t_case : kRates)
    {
        SCOPED_TRACE(t_case.x);
        EXPECT_FLOAT_EQ(float(t_popup->rateat(t_case.x)), float(t_case.rate));
    }
    t_popup->close();
}

TEST_F(PlayerPopupTest, TheVolumeButtonOpensAPopUpThatSetsTheLoudness)
{
    // A click on the volume button at 10 + 13, 60 + 13 opens the pop-up;
    // the release of that click leaves it open.
    Point(m_stack, 23, 73);
    m_player->mfocus(23, 73);
    ASSERT_TRUE(m_player->mdown(1));
    TsPlayerVolumePopup *t_popup = TsPlayerGetVolumePopup();
    ASSERT_NE(t_popup, nullptr);
    EXPECT_NE(t_popup->getopencount(), 0u);
    EXPECT_TRUE(m_player->isvolumepopupopen());
    EXPECT_TRUE(t_popup->mup(1, false));
    EXPECT_EQ(m_player->getstate(kTsObjectStatePressed), 0u);
    EXPECT_NE(t_popup->getopencount(), 0u);

    // A press on the well sets the loudness at once; its release closes the
    // pop-up, and the volume button no longer shows it open.
    Point(t_popup, 12, 40);
    EXPECT_TRUE(t_popup->mdown(1));
    EXPECT_EQ(m_player->getloudness(), 50);
    EXPECT_TRUE(t_popup->mup(1, false));
    EXPECT_EQ(t_popup->getopencount(), 0u);
    EXPECT_FALSE(m_player->isvolumepopupopen());

    // Dragged, the selector sets the loudness as the pointer goes, beyond
    // the well's ends 0 and 100; points of the player's stack count too.
    t_popup->openpopup(m_player);
    Point(t_popup, 12, 40);
    m_player->updateloudness(50);
    Point(t_popup, 12, 36);
    EXPECT_EQ(t_popup->partat(12, 36), kTsControllerPartVolumeSelector);
    EXPECT_TRUE(t_popup->mdown(1));
    EXPECT_EQ(t_popup->getgrabbedpart(), int32_t(kTsControllerPartVolumeSelector));
    EXPECT_EQ(m_player->getloudness(), 50);
    Point(t_popup, 12, 150);
    EXPECT_TRUE(t_popup->mfocus(12, 150));
    EXPECT_EQ(m_player->getloudness(), 0);
    // The pop-up's top is row 179 of the screen, row -21 of the card.
    Point(m_stack, 22, -21 + 25);
    EXPECT_TRUE(t_popup->mfocus(22, 4));
    EXPECT_EQ(m_player->getloudness(), 75);
    Point(t_popup, 12, -50);
    EXPECT_TRUE(t_popup->mfocus(12, -50));
    EXPECT_EQ(m_player->getloudness(), 100);
    EXPECT_TRUE(t_popup->mup(1, false));
    EXPECT_EQ(t_popup->getgrabbedpart(), 0);
    EXPECT_EQ(t_popup->getopencount(), 0u);
    // Moving the pointer after the release changes nothing.
    EXPECT_TRUE(t_popup->mfocus(12, 60));
    EXPECT_EQ(m_player->getloudness(), 100);
}

TEST_F(PlayerPopupTest, EscapeAndAnOutsidePressCloseThePopUps)
{
    TsPlayerVolumePopup *t_volume = TsPlayerGetVolumePopup();
    ASSERT_NE(t_volume, nullptr);
    t_volume->openpopup(m_player);
    EXPECT_FALSE(t_volume->kdown(kTsEmptyString, 'a'));
    EXPECT_NE(t_volume->getopencount(), 0u);
    EXPECT_TRUE(t_volume->kdown(kTsEmptyString, kTsKeyEscape));
    EXPECT_EQ(t_volume->getopencount(), 0u);
    EXPECT_EQ(m_player->getloudness(), 100);

    TsPlayerRatePopup *t_rate = TsPlayerGetRatePopup();
    ASSERT_NE(t_rate, nullptr);
    t_rate->openpopup(m_player);
    // A press outside closes it with the rate as it was.
    m_player->updateplayrate(1.0);
    Point(t_rate, 60, 10);
    EXPECT_TRUE(t_rate->mdown(1));
    EXPECT_EQ(t_rate->getopencount(), 0u);
    EXPECT_EQ(m_player->getrate(), 1.0);
    // The dispatcher's closing of its open menu closes it too.
    t_rate->openpopup(m_player);
    t_rate->closemenu(true, true);
    EXPECT_EQ(t_rate->getopencount(), 0u);
    // A press inside sets the rate at the pointer, a release closes it.
    t_rate->openpopup(m_player);
    Point(t_rate, 47, 3);
    EXPECT_TRUE(t_rate->mdown(1));
    EXPECT_EQ(m_player->getrate(), 3.0);
    EXPECT_TRUE(t_rate->mup(1, false));
    EXPECT_EQ(t_rate->getopencount(), 0u);
}

TEST_F(PlayerPopupTest, APlayerThatGoesLetsItsPopUpGo)
{
    TsPlayerVolumePopup *t_popup = TsPlayerGetVolumePopup();
    ASSERT_NE(t_popup, nullptr);
    // Another player keeps the pop-ups; the one served goes while it is up.
    TsPlayer *t_other = new TsPlayer;
    t_other->setparent(m_card);
    Place(*t_other, 200);
    t_popup->openpopup(t_other);
    delete t_other;
    EXPECT_EQ(t_popup->getopencount(), 0u);
    EXPECT_EQ(t_popup->getplayer(), nullptr);
    EXPECT_EQ(TsPlayerGetVolumePopup(), t_popup);
    // Events reaching it afterwards do nothing.
    Point(t_popup, 12, 40);
    EXPECT_TRUE(t_popup->mdown(1));
    EXPECT_TRUE(t_popup->mup(1, false));
    EXPECT_EQ(m_player->getloudness(), 100);
}

TEST_F(PlayerPopupTest, AVolumePopUpThatCannotOpenLeavesTheButtonUnmarked)
{
    // A player on no stack has no screen to open its pop-up on.
    TsPlayer t_alone;
    Place(t_alone, 156);
    Point(m_stack, 23, 73);
    t_alone.mfocus(23, 73);
    ASSERT_TRUE(t_alone.mdown(1));
    EXPECT_FALSE(t_alone.isvolumepopupopen());
    TsPlayerVolumePopup *t_popup = TsPlayerGetVolumePopup();
    ASSERT_NE(t_popup, nullptr);
    EXPECT_EQ(t_popup->getopencount(), 0u);
    EXPECT_TRUE(t_alone.mup(1, false));
}

TEST_F(PlayerPopupTest, APopUpShortOfMemoryForItsListingOpensListedOrNotAtAll)
{
    // Made with each of its allocations failing in turn, a pop-up is made
    // whole (with its card) or not at all, and opens only as one of the
    // dispatcher's transient stacks: unlisted, it would count among the
    // open stacks as a window of its own.
    TsPlayerGetVolumePopup()->destroy();
    TsDispatch *t_dispatch = new TsDispatch;
    Tsdispatcher = t_dispatch;
    bool t_finished = false;
    uint32_t t_opened = 0;
    for (uint64_t t_failing = 1; t_failing < 1000 && !t_finished; t_failing++)
    {
        SCOPED_TRACE(t_failing);
        ASSERT_TRUE(TsMemorySetFailingAllocation(t_failing));
        TsPlayerVolumePopup *t_popup = TsPlayerGetVolumePopup();
        t_finished = TsMemoryGetAllocationCount() < t_failing;
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        if (t_popup == nullptr)
            continue; // not made at all
        t_popup->openpopup(m_player);
        if (t_popup->getopencount() != 0)
        {
            t_opened++;
            EXPECT_TRUE(t_dispatch->is_transient_stack(t_popup));
        }
        t_popup->close();
        t_popup->destroy();
    }
    EXPECT_TRUE(t_finished);
    EXPECT_GT(t_opened, 0u);
    Tsdispatcher = nullptr;
    delete t_dispatch;
}
