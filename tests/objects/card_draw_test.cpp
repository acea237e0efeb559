// Cards and groups drawing themselves: the card's border in each form and
// when the dirty rectangle keeps clear of it, its back pattern over its
// stack's, groups' borders with their labels set into the top edge. The
// scenes are compared with tests/data/rendering/golden/card_*.png and
// group_*.png, which tests/data/rendering/gen_card_golden.py works out from
// the drawing rules; each scene here sets up what that script describes.

#include "objects/card.h"
#include "objects/group.h"
#include "objects/hooks.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/hooks.h"
#include "rendering/pattern.h"
#include "rendering_support.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int16_t kCardWidth = 20, kCardHeight = 14;
constexpr uint32_t kCardPatternId = 1001, kStackPatternId = 1002;
// The style helpers clear this whole mask before setting their own flags, so a scene does not
// depend on the flags a new object starts with or on an earlier styling.
constexpr uint32_t kDrawFlags = kTsObjectFlagShowBorder | kTsObjectFlagOpaque | kTsObjectFlagShadow | kTsObjectFlag3D;

const TsColor kGreen = TsTestColor(0, 160, 0), kBlue = TsTestColor(0, 0, 200), kYellow = TsTestColor(230, 200, 0);
const TsColor kNavy = TsTestColor(0, 0, 100), kMagenta = TsTestColor(200, 0, 200);

// The values go straight to TsObjectColorSlots as slot numbers, from kFore as 0 to kBottom as 5,
// so reordering them would colour the wrong parts.
enum Slot : uint32_t
{
    kFore,
    kBack,
    kHilite,
    kBorder,
    kTop,
    kBottom,
};

// The slot is created before color() hands out a reference to it. A failed ASSERT_TRUE returns
// from this helper only: the test is marked as failed, but its body carries on.
void SetColour(TsObject *p_object, uint32_t p_slot, const TsColor &p_colour)
{
    ASSERT_TRUE(TsObjectColorSlots::createcolor(p_object, p_slot));
    TsObjectColorSlots::color(p_object, p_slot) = p_colour;
}

// Only the id is stored here. A scene that uses patterns still has to call allocpatterns() on the
// object before drawing it.
void SetPattern(TsObject *p_object, uint32_t p_slot, uint32_t p_id)
{
    ASSERT_TRUE(TsObjectColorSlots::createpattern(p_object, p_slot));
    TsObjectColorSlots::pattern(p_object, p_slot).id = p_id;
}

// Two pattern images: the card's opaque red in its left two columns, the
// stack's opaque blue in its top two rows, transparent elsewhere.
TsObject *s_card_image = nullptr;
TsObject *s_stack_image = nullptr;

// Stands in for the image lookup: only the two test ids resolve, and any other id gives nullptr.
TsObject *ResolveImage(TsObject *, uint32_t p_id)
{
    return p_id == kCardPatternId ? s_card_image : p_id == kStackPatternId ? s_stack_image : nullptr;
}

bool CreatePattern(TsObject *p_image, TsPattern *&r_pattern)
{
    // Every pixel starts as 0, fully transparent, so the loop writes only the coloured ones.
    std::vector<uint32_t> t_pixels(16, 0);
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
        {
            // For the card's image, pixel (1, 3) lands at index 13 and turns red, while (2, 0) at
            // index 2 stays clear.
            if (p_image == s_card_image && x < 2)
                t_pixels[y * 4 + x] = 0xFFC80000u;
            if (p_image == s_stack_image && y < 2)
                t_pixels[y * 4 + x] = 0xFF0000C8u;
        }
    // A row is 16 bytes: 4 pixels of 4 bytes each.
    TsGRaster t_raster{kTsGRasterFormatARGB, 4, 4, 16, t_pixels.data()};
    return TsPatternCreate(t_raster, 1, kTsGImageFilterNone, r_pattern);
}

// The test's font: ascent 8, descent 2, every character 5 wide; drawn
// text is recorded rather than drawn.
struct DrawnText
{
    int16_t x, y;
    std::string text;
};
// Filled by Draw and shared by the whole file, so it has to be emptied before a scene that counts
// its entries.
std::vector<DrawnText> s_drawn;

void Metrics(TsObject *, int32_t &r_ascent, int32_t &r_descent)
{
    r_ascent = 8;
    r_descent = 2;
}

// "Ab" measures 10 and "Name" 20, so the measured width tells the two texts apart.
int32_t Measure(TsObject *, TsStringRef p_text)
{
    return int32_t(TsStringGetLength(p_text)) * 5;
}

void Draw(TsObject *, TsContext *, int16_t p_x, int16_t p_y, TsStringRef p_text)
{
    const char *t_text = TsStringGetCString(p_text);
    // A std::string must not be built from a null pointer, so a missing C string is recorded as
    // empty text.
    s_drawn.push_back({p_x, p_y, t_text != nullptr ? t_text : ""});
}

// Gives each test a stack with one card and a pattern list of its own, and swaps in the pattern
// and font hooks above. Each global that SetUp replaces is kept in a member and put back by
// TearDown.
class CardDrawTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_look = Tslook;
        // Tests start under look 2, where even a menu stack's card keeps its own border width;
        // those that need look 4 set it themselves.
        Tslook = 2;
        m_stack = new TsStack;
        m_card = new TsCard;
        // The card's border depends on its stack's mode and its background on the stack's pattern,
        // so the tests need this link.
        m_card->setparent(m_stack);
        m_card->setrect({0, 0, kCardWidth, kCardHeight});
        s_card_image = new TsObject;
        s_stack_image = new TsObject;
        m_list = Tspatternlist;
        Tspatternlist = new TsImageList;
        m_resolve = Tspatternresolveimagehook;
        m_create = Tspatterncreateforimagehook;
        Tspatternresolveimagehook = ResolveImage;
        Tspatterncreateforimagehook = CreatePattern;
        m_metrics = Tsobjectfontmetricshook;
        m_measure = Tsobjectmeasuretexthook;
        m_draw = Tsobjectdrawtexthook;
        Tsobjectfontmetricshook = Metrics;
        Tsobjectmeasuretexthook = Measure;
        Tsobjectdrawtexthook = Draw;
        s_drawn.clear();
    }
    void TearDown() override
    {
        // Children go before their parents: first the groups, then the card they sit on, then the
        // stack.
        for (TsObject *t_object : m_objects)
            t_object->destroy();
        m_card->destroy();
        m_stack->destroy();
        // The test's list is deleted while the global still points at it; restoring the pointer
        // first would delete the saved list instead.
        delete Tspatternlist;
        Tspatternlist = m_list;
        Tspatternresolveimagehook = m_resolve;
        Tspatterncreateforimagehook = m_create;
        Tsobjectfontmetricshook = m_metrics;
        Tsobjectmeasuretexthook = m_measure;
        Tsobjectdrawtexthook = m_draw;
        delete s_card_image;
        delete s_stack_image;
        // These outlive the fixture, so they are reset rather than left pointing at deleted
        // objects.
        s_card_image = s_stack_image = nullptr;
        Tslook = m_look;
        ObjectsTest::TearDown();
    }

    // A card of the test's size with back green, top yellow, bottom navy,
    // border blue of [p_width], and showBorder; 3-D when [p_3d].
    void StyleCard(uint32_t p_width, bool p_3d)
    {
        // CardBorders styles the same card again and again. Without this clearing, the 3-D flag of
        // its second case would still be set in the third.
        m_card->setflag(false, kDrawFlags);
        m_card->setflag(true, kTsObjectFlagShowBorder | (p_3d ? kTsObjectFlag3D : 0));
        m_card->setborderwidth(uint8_t(p_width));
        SetColour(m_card, kBack, kGreen);
        SetColour(m_card, kBorder, kBlue);
        SetColour(m_card, kTop, kYellow);
        SetColour(m_card, kBottom, kNavy);
    }

    // A group on the card with no drawing flags, border blue, top yellow,
    // bottom navy.
    TsGroup *MakeGroup(const TsRectangle &p_rect, uint32_t p_flags, uint8_t p_width)
    {
        TsGroup *t_group = new TsGroup;
        t_group->setparent(m_card);
        t_group->setflag(false, kDrawFlags | kTsGroupFlagShowName);
        t_group->setflag(true, p_flags);
        // The qualified name calls TsObject's version directly, whatever TsGroup itself does in
        // setrect.
        t_group->TsObject::setrect(p_rect);
        t_group->setborderwidth(p_width);
        SetColour(t_group, kBorder, kBlue);
        SetColour(t_group, kTop, kYellow);
        SetColour(t_group, kBottom, kNavy);
        // The fixture owns the group from here on, so callers must not destroy it. Inserting at
        // the front keeps the newest first, and TearDown therefore destroys groups in reverse
        // order of creation.
        m_objects.insert(m_objects.begin(), t_group);
        return t_group;
    }

    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    std::vector<TsObject *> m_objects;
    TsImageList *m_list = nullptr;
    TsPatternResolveImageHook m_resolve = nullptr;
    TsPatternCreateForImageHook m_create = nullptr;
    TsObjectFontMetricsHook m_metrics = nullptr;
    TsObjectMeasureTextHook m_measure = nullptr;
    TsObjectDrawTextHook m_draw = nullptr;
    uint16_t m_look = 0;
};

// A dirty rectangle that reaches every edge, so the border is never skipped for lying outside it.
constexpr TsRectangle kWholeCard = {0, 0, kCardWidth, kCardHeight};
} // namespace

TEST_F(CardDrawTest, CardBorders)
{
    struct Case
    {
        const char *golden;
        uint16_t look;
        uint32_t mode;
        uint32_t width;
        bool three_d;
        TsRectangle dirty;
    } t_cases[] = {
        {"card_border_plain", 2, kTsStackModeTopLevel, 2, false, kWholeCard},
        {"card_border_3d", 2, kTsStackModeTopLevel, 2, true, kWholeCard},
        // A menu stack under the Macintosh look: three shades, three
        // pixels wide, though the border width is 1.
        {"card_border_mac", 4, kTsStackModePulldown, 1, false, kWholeCard},
        // A dirty rectangle three pixels clear of every edge: no border.
        {"card_border_inside", 4, kTsStackModeCascade, 1, false, {3, 3, kCardWidth - 7, kCardHeight - 7}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.golden);
        TsTestCanvas t_canvas(kCardWidth, kCardHeight, kWhite);
        t_canvas.context->setquality(kTsContextQualityPlain);
        Tslook = t_case.look;
        // The mode is set on the stack, not the card: the card's border takes its form from the
        // stack's mode together with the look.
        m_stack->setmode(t_case.mode);
        StyleCard(t_case.width, t_case.three_d);
        m_card->draw(t_canvas.context, t_case.dirty, false);
        TsTestCompareWithGolden(t_canvas, t_case.golden);
    }
}

// The border width is stored once as 1 and not changed again, so each different answer comes from
// the look, the stack's mode or the showBorder flag.
TEST_F(CardDrawTest, BorderWidthAnswers)
{
    StyleCard(1, false);
    m_stack->setmode(kTsStackModeTopLevel);
    Tslook = 4;
    EXPECT_EQ(m_card->getborderwidth(), 1u);
    for (uint32_t t_mode : {kTsStackModePulldown, kTsStackModePopup, kTsStackModeOption, kTsStackModeCascade})
    {
        m_stack->setmode(t_mode);
        EXPECT_EQ(m_card->getborderwidth(), 3u) << t_mode;
    }
    // A combo stack is not among the modes that widen the border, even under look 4.
    m_stack->setmode(kTsStackModeCombo);
    EXPECT_EQ(m_card->getborderwidth(), 1u);
    m_stack->setmode(kTsStackModePulldown);
    // The mode alone is not enough either: the same pulldown stack answers the stored width again
    // once the look is 2.
    Tslook = 2;
    EXPECT_EQ(m_card->getborderwidth(), 1u);
    // Without showBorder the answer is 0, although the stored width is still 1.
    m_card->setflag(false, kTsObjectFlagShowBorder);
    EXPECT_EQ(m_card->getborderwidth(), 0u);
}

TEST_F(CardDrawTest, NoBorderWithoutShowBorder)
{
    // Width 2 and a blue border colour are set on purpose, so a border drawn in spite of the
    // cleared flag would show at the edges.
    StyleCard(2, false);
    m_card->setflag(false, kTsObjectFlagShowBorder);
    TsTestCanvas t_canvas(kCardWidth, kCardHeight, kWhite);
    m_card->draw(t_canvas.context, kWholeCard, false);
    // Each pixel, edges included, must be the back colour: green 160 is A0 in hex. ASSERT stops at
    // the first wrong pixel instead of reporting up to 280 of them.
    for (uint32_t y = 0; y < uint32_t(kCardHeight); y++)
        for (uint32_t x = 0; x < uint32_t(kCardWidth); x++)
            ASSERT_EQ(t_canvas.pixel(x, y), 0xFF00A000u) << x << "," << y;
}

TEST_F(CardDrawTest, TransparentPatternsShowTheStacksAndBlackUnderneath)
{
    m_card->setflag(false, kDrawFlags);
    // Sixteen pixels a side hold four repeats of the 4 x 4 tile in each direction.
    m_card->setrect({0, 0, 16, 16});
    SetPattern(m_card, kBack, kCardPatternId);
    SetPattern(m_stack, kBack, kStackPatternId);
    // Both objects need their patterns allocated before the draw, the stack too: it is not drawn
    // itself, but its pattern shows through the card's. With the tiles aligned, (0, 0) is the
    // card's red, (2, 0) the stack's blue, and (2, 2), clear in both, black.
    m_card->allocpatterns();
    m_stack->allocpatterns();
    TsTestCanvas t_canvas(16, 16, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    m_card->draw(t_canvas.context, {0, 0, 16, 16}, false);
    TsTestCompareWithGolden(t_canvas, "card_back_patterns");
    // Released here, while the pattern list still exists; TearDown deletes it.
    m_card->freepatterns();
    m_stack->freepatterns();
}

TEST_F(CardDrawTest, LabelledGroupBorders)
{
    for (bool t_3d : {false, true})
    {
        SCOPED_TRACE(t_3d ? "3-D" : "plain");
        TsTestCanvas t_canvas(40, 30, kWhite);
        t_canvas.context->setquality(kTsContextQualityPlain);
        TsGroup *t_group = MakeGroup({2, 2, 36, 24},
                                     kTsObjectFlagShowBorder | kTsGroupFlagShowName | (t_3d ? kTsObjectFlag3D : 0), 2);
        // No label is set, so the name serves as the text.
        t_group->setname_cstring("Ab");
        // Drops the text recorded by the plain pass; otherwise the 3-D pass would find two
        // entries. The earlier group still sits on the card but is not drawn again, because only
        // t_group is.
        s_drawn.clear();
        t_group->draw(t_canvas.context, {0, 0, 40, 30}, false, false);
        TsTestCompareWithGolden(t_canvas, t_3d ? "group_label_3d" : "group_label");
        // The text 2 pixels into the gap, on the baseline A below the top
        // less 2 plus half the border width.
        ASSERT_EQ(s_drawn.size(), 1u);
        EXPECT_EQ(s_drawn[0].x, 12);
        // Top 2 plus ascent 8, less 2, plus half of border width 2, gives 9.
        EXPECT_EQ(s_drawn[0].y, 9);
        EXPECT_EQ(s_drawn[0].text, "Ab");
    }
}

TEST_F(CardDrawTest, ThinLabelledGroupBorderAndTheLabelBeforeTheName)
{
    TsTestCanvas t_canvas(40, 30, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    TsGroup *t_group = MakeGroup({2, 2, 36, 24}, kTsObjectFlagShowBorder | kTsGroupFlagShowName | kTsObjectFlag3D, 1);
    // A name that differs from the label in text and in width, so using it by mistake would change
    // both the recorded text and the gap in the border.
    t_group->setname_cstring("Name");
    TsAutoStringRef t_label;
    ASSERT_TRUE(TsStringCreateWithCString("Ab", t_label.Out()));
    t_group->setlabel(t_label.Get());
    t_group->draw(t_canvas.context, {0, 0, 40, 30}, false, false);
    TsTestCompareWithGolden(t_canvas, "group_label_thin");
    ASSERT_EQ(s_drawn.size(), 1u);
    EXPECT_EQ(s_drawn[0].x, 11);
    // Half of border width 1 rounds down to 0, so the baseline is 2 + 8 - 2 = 8, one higher than
    // with width 2.
    EXPECT_EQ(s_drawn[0].y, 8);
    EXPECT_EQ(s_drawn[0].text, "Ab");
}

TEST_F(CardDrawTest, GroupsWithoutTheLabelLayout)
{
    TsTestCanvas t_canvas(40, 30, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    MakeGroup({2, 2, 16, 12}, kTsObjectFlagShowBorder, 2);
    MakeGroup({20, 2, 16, 12}, kTsObjectFlagShowBorder | kTsObjectFlag3D, 2);
    // showName with neither a name nor a label.
    MakeGroup({2, 16, 16, 12}, kTsObjectFlagShowBorder | kTsGroupFlagShowName, 2);
    TsGroup *t_opaque = MakeGroup({20, 16, 16, 12}, kTsObjectFlagShowBorder | kTsObjectFlagOpaque, 2);
    SetColour(t_opaque, kBack, kMagenta);
    // A label without showName is not drawn.
    t_opaque->setname_cstring("Ab");
    // Draws the newest group first. The four rectangles do not overlap, so the order does not
    // affect the picture. The cast holds because only MakeGroup fills m_objects.
    for (TsObject *t_object : m_objects)
        static_cast<TsGroup *>(t_object)->draw(t_canvas.context, {0, 0, 40, 30}, false, false);
    TsTestCompareWithGolden(t_canvas, "group_plain");
    // Covers both text cases: the group with showName but no text, and the one with a name but no
    // showName.
    EXPECT_TRUE(s_drawn.empty());
}
