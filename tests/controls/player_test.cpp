// The player control without a movie: the controller bar's part
// rectangles and hit test at the widths where parts come and go, the
// volume selector by loudness, the rate's clamp, and the record: its field
// order, the rate as a fraction of ten, and a temporary clip player that
// writes nothing.

#include "controls/player.h"

#include "objects/object_globals.h"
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
