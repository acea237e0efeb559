// Objects drawing themselves through a graphics context: the colour or
// pattern of each slot (own, inherited, the special cases and defaults),
// patterns made from image ids while open, borders, shadows, focus borders
// and bevels, and placing a rectangle relative to another. The scenes are
// compared with tests/data/rendering/golden/object_*.png, which
// tests/data/rendering/gen_object_golden.py works out from the drawing
// rules; each scene here must set up what that script describes.

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/hooks.h"
#include "rendering/pattern.h"
#include "rendering_support.h"
#include "support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Side of the square canvas, and of each card from MakeCard, so a card covers its canvas exactly.
constexpr uint32_t kSize = 40;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPatternId = 1000;
// MakeGroup and MakeControl clear these flags, so a scene shows only the parts that its test
// switches on.
constexpr uint32_t kDrawFlags = kTsObjectFlagShowBorder | kTsObjectFlagOpaque | kTsObjectFlagShadow | kTsObjectFlag3D |
                                kTsObjectFlagDisabled;

// Entry i is the colour for slot i, in the order of Slot. The entries repeat the named colours
// below; only kNavy and kOrange have no entry here.
const TsColor kSlotColours[8] = {TsTestColor(200, 0, 0),   TsTestColor(0, 160, 0),   TsTestColor(0, 0, 200),
                                 TsTestColor(230, 200, 0), TsTestColor(0, 180, 180), TsTestColor(120, 60, 0),
                                 TsTestColor(100, 100, 100), TsTestColor(200, 0, 200)};
const TsColor kRed = TsTestColor(200, 0, 0), kGreen = TsTestColor(0, 160, 0), kBlue = TsTestColor(0, 0, 200);
const TsColor kYellow = TsTestColor(230, 200, 0), kNavy = TsTestColor(0, 0, 100), kCyan = TsTestColor(0, 180, 180);
const TsColor kOrange = TsTestColor(240, 120, 0), kBrown = TsTestColor(120, 60, 0), kGrey = TsTestColor(100, 100, 100);
const TsColor kMagenta = TsTestColor(200, 0, 200);

// The values are the slot numbers passed to TsObjectColorSlots and setforeground, counted from 0
// (kFore) to 7 (kFocus). Their order is part of the test data: the loops over eight slots and
// kSlotColours depend on it.
enum Slot : uint32_t
{
    kFore,
    kBack,
    kHilite,
    kBorder,
    kTop,
    kBottom,
    kShadow,
    kFocus
};

void SetColour(TsObject *p_object, uint32_t p_slot, const TsColor &p_colour)
{
    // The slot has to exist before color() can be written through. On failure ASSERT_TRUE returns
    // from this helper only, so the assignment is skipped and the calling test carries on.
    ASSERT_TRUE(TsObjectColorSlots::createcolor(p_object, p_slot));
    TsObjectColorSlots::color(p_object, p_slot) = p_colour;
}

void SetPattern(TsObject *p_object, uint32_t p_slot, uint32_t p_id)
{
    ASSERT_TRUE(TsObjectColorSlots::createpattern(p_object, p_slot));
    // Only the id is stored here. The pattern itself is looked up when the object is opened, which
    // is why the tests call open() before they expect a tiled fill.
    TsObjectColorSlots::pattern(p_object, p_slot).id = p_id;
}

uint32_t Opaque(const TsColor &p_colour)
{
    // Keeps the high byte of each 16-bit component and packs them as 0xAARRGGBB with full alpha. A
    // component of 0xB4B4 contributes 0xB4.
    return 0xFF000000u | uint32_t(p_colour.red >> 8) << 16 | uint32_t(p_colour.green >> 8) << 8 | uint32_t(p_colour.blue >> 8);
}

// The one image the pattern hooks know: id 1000 names it for any object.
TsObject *s_image = nullptr;
// Counts the calls to CreatePattern, so tests can tell a shared pattern from one made again. SetUp
// sets it back to 0 for each test.
int s_made = 0;

TsObject *ResolveImage(TsObject *, uint32_t p_id)
{
    // The asking object is ignored. An id other than 1000, such as 77, gives null, which stands
    // for an image that can't be found.
    return p_id == kPatternId ? s_image : nullptr;
}

bool CreatePattern(TsObject *, TsPattern *&r_pattern)
{
    std::vector<uint32_t> t_pixels(16);
    // Red grows with x and green with y, so no two of the 16 pixels are alike and a tile drawn
    // from the wrong origin changes the picture. Pixel (3, 1) has red 190, green 70 and blue 200.
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
            t_pixels[y * 4 + x] = 0xFF000000u | (60 * x + 10) << 16 | (60 * y + 10) << 8 | 200;
    // Four pixels of 4 bytes make the row stride of 16.
    TsGRaster t_raster{kTsGRasterFormatNone, 4, 4, 16, t_pixels.data()};
    s_made++;
    return TsPatternCreate(t_raster, 1, kTsGImageFilterNone, r_pattern);
}

// Gives each test a stack with one card, and replaces the look, the focus width, the pattern list
// and both pattern hooks with known ones. Those are globals, so SetUp saves the old values and
// TearDown puts them back. Objects from the Make helpers belong to m_objects and are destroyed in
// TearDown, so a test doesn't free them itself.
class ObjectDrawTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_look = Tslook;
        m_focus_width = Tsfocuswidth;
        Tslook = 2;
        Tsfocuswidth = 2;
        // The stack comes first because MakeCard makes it the parent of the new card.
        m_stack = new TsStack;
        m_card = MakeCard();
        s_image = new TsObject;
        s_made = 0;
        m_list = Tspatternlist;
        // A fresh list means that gethead() reports only patterns made by the running test, so
        // null shows that all of them were given back.
        Tspatternlist = new TsImageList;
        m_resolve = Tspatternresolveimagehook;
        m_create = Tspatterncreateforimagehook;
        Tspatternresolveimagehook = ResolveImage;
        Tspatterncreateforimagehook = CreatePattern;
    }
    void TearDown() override
    {
        // The list runs from newest to oldest. A parent must exist before its child can be made,
        // so children are destroyed before their groups and cards, and the stack goes last.
        for (TsObject *t_object : m_objects)
            t_object->destroy();
        m_stack->destroy();
        // The pattern list and s_image outlive the objects, whose slots can refer to both.
        delete Tspatternlist;
        Tspatternlist = m_list;
        Tspatternresolveimagehook = m_resolve;
        Tspatterncreateforimagehook = m_create;
        delete s_image;
        s_image = nullptr;
        Tslook = m_look;
        Tsfocuswidth = m_focus_width;
        ObjectsTest::TearDown();
    }

    TsCard *MakeCard()
    {
        TsCard *t_card = new TsCard;
        t_card->setparent(m_stack);
        t_card->setrect({0, 0, kSize, kSize});
        // Inserting at the front keeps the newest object first, the order that TearDown relies on.
        m_objects.insert(m_objects.begin(), t_card);
        return t_card;
    }
    TsGroup *MakeGroup(TsObject *p_parent, TsLayerMode p_mode)
    {
        TsGroup *t_group = new TsGroup;
        t_group->setparent(p_parent);
        // With the flags cleared the group adds no border, fill or shadow of its own and isn't
        // disabled unless a test sets that.
        t_group->setflag(false, kDrawFlags);
        t_group->setlayermode(p_mode);
        m_objects.insert(m_objects.begin(), t_group);
        return t_group;
    }
    // A control of [p_type] with none of the drawing flags set.
    TsOpaqueControl *MakeControl(TsObject *p_parent, const TsRectangle &p_rect, uint32_t p_type = kTsObjectTypeButton)
    {
        TsOpaqueControl *t_control = new TsOpaqueControl(p_type, p_type == kTsObjectTypeField ? 10 : 8);
        t_control->setparent(p_parent);
        t_control->setrect(p_rect);
        t_control->setflag(false, kDrawFlags);
        m_objects.insert(m_objects.begin(), t_control);
        return t_control;
    }
    // Fills a 4 x 4 block at ([p_x], [p_y]) with what slot [p_slot] loads.
    static void Block(TsContext *p_context, TsObject *p_object, uint32_t p_slot, int16_t p_x, int16_t p_y, bool p_reversed,
                      bool p_hilite)
    {
        // setforeground loads the fill for the slot into the context and fillrect paints with
        // whatever is loaded, so the two calls must stay together in this order.
        p_object->setforeground(p_context, p_slot, p_reversed, p_hilite);
        p_context->fillrect({p_x, p_y, 4, 4});
    }

    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    // Newest first. An object handed over to the stack must be taken out of here, or it would be
    // destroyed twice.
    std::vector<TsObject *> m_objects;
    TsImageList *m_list = nullptr;
    TsPatternResolveImageHook m_resolve = nullptr;
    TsPatternCreateForImageHook m_create = nullptr;
    uint16_t m_look = 0, m_focus_width = 0;
};
} // namespace

TEST_F(ObjectDrawTest, SlotsOwnReversedDefaultsAndSpecialCases)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);

    TsOpaqueControl *t_all = MakeControl(m_card, {0, 0, 10, 10});
    for (uint32_t i = 0; i < 8; i++)
        SetColour(t_all, i, kSlotColours[i]);
    // No slot is set on this field or on its card, so its blocks show the defaults.
    TsOpaqueControl *t_bare = MakeControl(m_card, {0, 0, 10, 10}, kTsObjectTypeField);
    for (uint32_t i = 0; i < 8; i++)
    {
        // Each slot has a column 5 pixels wide holding a 4-pixel block, so the last one covers x
        // 35 to 38. The four rows are own colours plain and reversed, then defaults plain and
        // reversed.
        Block(c, t_all, i, int16_t(i * 5), 0, false, false);
        Block(c, t_all, i, int16_t(i * 5), 5, true, false);
        Block(c, t_bare, i, int16_t(i * 5), 10, false, false);
        Block(c, t_bare, i, int16_t(i * 5), 15, true, false);
    }

    // A second card carries the colours to inherit, which leaves m_card without any.
    TsCard *t_coloured = MakeCard();
    SetColour(t_coloured, kBack, kCyan);
    SetColour(t_coloured, kBorder, kOrange);
    SetColour(t_coloured, kFore, kBlue);
    TsOpaqueControl *t_lit = MakeControl(t_coloured, {0, 0, 10, 10});
    t_lit->setflag(true, kTsObjectFlagOpaque);
    // The look is read while a slot is being loaded, so it has to change before the blocks it is
    // meant to affect.
    Tslook = 5;
    Block(c, t_lit, kBack, 0, 20, false, true);
    Block(c, t_lit, kBorder, 5, 20, false, true);
    Block(c, t_lit, kBack, 10, 20, false, false);
    Block(c, t_lit, kHilite, 15, 20, false, false);

    // Three disabled cases side by side: a control that inherits the blue text colour, one with
    // its own red, and one that is enabled itself but sits in a disabled group.
    TsOpaqueControl *t_disabled = MakeControl(t_coloured, {0, 0, 10, 10});
    t_disabled->setflag(true, kTsObjectFlagDisabled);
    Block(c, t_disabled, kFore, 0, 25, false, false);
    TsOpaqueControl *t_own_fore = MakeControl(t_coloured, {0, 0, 10, 10});
    t_own_fore->setflag(true, kTsObjectFlagDisabled);
    SetColour(t_own_fore, kFore, kRed);
    Block(c, t_own_fore, kFore, 5, 25, false, false);
    TsGroup *t_disabled_group = MakeGroup(t_coloured, kTsLayerModeStatic);
    t_disabled_group->setflag(true, kTsObjectFlagDisabled);
    TsOpaqueControl *t_inside = MakeControl(t_disabled_group, {0, 0, 10, 10});
    Block(c, t_inside, kFore, 10, 25, false, false);

    TsTestCompareWithGolden(t_canvas, "object_slots");
}

TEST_F(ObjectDrawTest, HiliteUnderMotifComesFromOwner)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    // The control has no back colour of its own, so cyan can only come from the card.
    SetColour(m_card, kBack, kCyan);
    TsOpaqueControl *t_lit = MakeControl(m_card, {0, 0, 10, 10});
    t_lit->setflag(true, kTsObjectFlagOpaque);
    Tslook = 2;
    Block(c, t_lit, kBack, 0, 0, false, true);
    EXPECT_EQ(t_canvas.pixel(1, 1), Opaque(kCyan));
    Tslook = 5;
    // The same block is painted over with only the look changed, so the turn from cyan to white is
    // due to the look alone.
    Block(c, t_lit, kBack, 0, 0, false, true);
    EXPECT_EQ(t_canvas.pixel(1, 1), kWhite);
    // A transparent control is not drawn white.
    t_lit->setflag(false, kTsObjectFlagOpaque);
    // The block moves to x 5 so that pixel (6, 1) can't be left over from the earlier ones.
    Block(c, t_lit, kBack, 5, 0, false, true);
    EXPECT_EQ(t_canvas.pixel(6, 1), Opaque(kCyan));
}

TEST_F(ObjectDrawTest, PatternsTileFromTheirOriginsAndFollowOpenAndClose)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    // t_a and t_b have no pattern of their own and reach this one through their groups, one static
    // and one dynamic, while t_d carries the same id itself.
    SetPattern(m_card, kBack, kPatternId);
    TsGroup *t_static = MakeGroup(m_card, kTsLayerModeStatic);
    TsGroup *t_dynamic = MakeGroup(m_card, kTsLayerModeDynamic);
    // None of the corners (3, 3), (21, 5) and (5, 22) has a coordinate divisible by 4, the tile
    // size. Tiling from the canvas corner therefore looks different from tiling from the control's
    // corner.
    TsOpaqueControl *t_a = MakeControl(t_static, {3, 3, 13, 13});
    TsOpaqueControl *t_b = MakeControl(t_dynamic, {21, 5, 13, 13});
    TsOpaqueControl *t_d = MakeControl(m_card, {5, 22, 11, 11});
    SetPattern(t_d, kBack, kPatternId);
    for (TsOpaqueControl *t_control : {t_a, t_b, t_d})
        t_control->setflag(true, kTsObjectFlagOpaque);

    // Closed, the slots hold no pattern: the fill is stippled.
    t_a->setforeground(c, kBack, false, false);
    uint16_t t_style;
    TsPattern *t_pattern;
    int16_t t_x, t_y;
    c->getfillstyle(t_style, t_pattern, t_x, t_y);
    EXPECT_EQ(t_style, kTsContextFillStyleStippled);
    EXPECT_EQ(t_pattern, nullptr);

    // The qualified call runs the base class's open() and bypasses any override, so the test
    // exercises just the part that TsObject itself supplies.
    m_card->TsObject::open();
    t_d->TsObject::open();
    EXPECT_EQ(s_made, 1); // both uses share the image's one pattern
    ASSERT_NE(Tspatternlist->gethead(), nullptr);
    for (TsOpaqueControl *t_control : {t_a, t_b, t_d})
        t_control->draw(c, {0, 0, kSize, kSize}, false, false);
    TsTestCompareWithGolden(t_canvas, "object_patterns");

    // The card still uses the shared pattern after the first close, so it stays in the list. The
    // second close gives up the last use and empties it.
    t_d->TsObject::close();
    EXPECT_NE(Tspatternlist->gethead(), nullptr);
    m_card->TsObject::close();
    EXPECT_EQ(Tspatternlist->gethead(), nullptr);
}

TEST_F(ObjectDrawTest, UnknownPatternIdDrawsStippled)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 10, 10});
    // Neither 77 nor UINT32_MAX is the id that ResolveImage knows. Opening then leaves the slot
    // without a pattern, and the fill falls back to stippled just as for a closed object.
    SetPattern(t_control, kBack, 77);
    SetPattern(t_control, kFore, UINT32_MAX);
    t_control->TsObject::open();
    for (uint32_t t_slot : {kBack, kFore})
    {
        t_control->setforeground(c, t_slot, false, false);
        uint16_t t_style;
        TsPattern *t_pattern;
        int16_t t_x, t_y;
        c->getfillstyle(t_style, t_pattern, t_x, t_y);
        EXPECT_EQ(t_style, kTsContextFillStyleStippled);
        EXPECT_EQ(t_pattern, nullptr);
    }
    t_control->TsObject::close();
    EXPECT_EQ(Tspatternlist->gethead(), nullptr);
}

TEST_F(ObjectDrawTest, BordersShadowsAndFocus)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);

    TsOpaqueControl *t_a = MakeControl(m_card, {2, 2, 16, 10});
    t_a->setflag(true, kTsObjectFlagShowBorder);
    t_a->setborderwidth(1);
    SetColour(t_a, kBorder, kBlue);

    TsOpaqueControl *t_b = MakeControl(m_card, {20, 2, 18, 12});
    t_b->setflag(true, kTsObjectFlagShowBorder | kTsObjectFlagOpaque);
    t_b->setborderwidth(3);
    SetColour(t_b, kBack, kRed);
    SetColour(t_b, kBorder, kGreen);

    TsOpaqueControl *t_c = MakeControl(m_card, {2, 16, 16, 12});
    t_c->setflag(true, kTsObjectFlagShadow | kTsObjectFlagOpaque);
    t_c->setshadowoffset(3);
    SetColour(t_c, kBack, kYellow);
    SetColour(t_c, kShadow, kGrey);

    TsOpaqueControl *t_d = MakeControl(m_card, {20, 18, 18, 12});
    t_d->setflag(true, kTsObjectFlagShadow | kTsObjectFlagOpaque | kTsObjectFlagShowBorder);
    // A negative offset puts the shadow at the top and left instead of the bottom and right.
    t_d->setshadowoffset(-4);
    t_d->setborderwidth(1);
    SetColour(t_d, kBack, kCyan);
    SetColour(t_d, kShadow, kNavy);
    SetColour(t_d, kBorder, kBrown);

    // The focus border is 2 pixels wide and lies outside the control, so this one is placed with
    // room around it: the border reaches from y 30 to 37 on a canvas 40 high.
    TsOpaqueControl *t_e = MakeControl(m_card, {4, 32, 12, 4});
    t_e->setstate(true, kTsObjectStateFocused);
    SetColour(t_e, kFocus, kMagenta);

    // The border leaves the context's line attributes as they were.
    c->setlineatts(5, kTsContextLineStyleOnOffDash, kTsContextCapStyleRound, kTsContextJoinStyleBevel);
    c->setmiterlimit(7);
    for (TsOpaqueControl *t_control : {t_a, t_b, t_c, t_d, t_e})
        t_control->draw(c, {0, 0, kSize, kSize}, false, false);
    uint16_t t_width, t_style, t_cap, t_join;
    c->getlineatts(t_width, t_style, t_cap, t_join);
    double t_miter;
    c->getmiterlimit(t_miter);
    EXPECT_EQ(t_width, 5);
    EXPECT_EQ(t_style, kTsContextLineStyleOnOffDash);
    EXPECT_EQ(t_cap, kTsContextCapStyleRound);
    EXPECT_EQ(t_join, kTsContextJoinStyleBevel);
    EXPECT_EQ(t_miter, 7);
    TsTestCompareWithGolden(t_canvas, "object_borders");
}

TEST_F(ObjectDrawTest, FocusBorderLeftOutByLookOrSetting)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    TsOpaqueControl *t_control = MakeControl(m_card, {10, 10, 10, 10});
    t_control->setstate(true, kTsObjectStateFocused);
    Tslook = 5;
    t_control->drawfocus(c, {0, 0, kSize, kSize});
    // Look 5 leaves the border out by itself, so the setting is tried under look 2, where it alone
    // can be the cause.
    Tslook = 2;
    t_control->setextraflag(true, kTsObjectExtraFlagNoFocusBorder);
    t_control->drawfocus(c, {0, 0, kSize, kSize});
    // picture() writes '#' for a pixel that differs from the given colour, so finding none means
    // nothing was painted.
    EXPECT_EQ(t_canvas.picture(kWhite).find('#'), std::string::npos);
    // The Macintosh look draws it one pixel further in.
    Tslook = 4;
    t_control->setextraflag(false, kTsObjectExtraFlagNoFocusBorder);
    t_control->drawfocus(c, {0, 0, kSize, kSize});
    // The control starts at 10 and the border is 2 wide. Under look 4 it covers 9 and 10 on the
    // diagonal, one pixel outside the control and one on its edge, leaving 8 and 11 white.
    EXPECT_EQ(t_canvas.pixel(8, 8), kWhite);
    EXPECT_NE(t_canvas.pixel(9, 9), kWhite);
    EXPECT_NE(t_canvas.pixel(10, 10), kWhite);
    EXPECT_EQ(t_canvas.pixel(11, 11), kWhite);
}

TEST_F(ObjectDrawTest, SimpleBevels)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 10, 10});
    SetColour(t_control, kTop, kYellow);
    SetColour(t_control, kBottom, kNavy);
    Tslook = 2;
    t_control->draw3d(c, {2, 2, 16, 12}, 0, 3);
    t_control->draw3d(c, {20, 2, 16, 12}, 2, 3);
    // A width of 8 doesn't fit twice into a height of 10, so the bevel is held to half the height,
    // 5.
    t_control->draw3d(c, {2, 18, 16, 10}, 0, 8);
    t_control->draw3d(c, {20, 18, 16, 12}, 0, 2);
    TsTestCompareWithGolden(t_canvas, "object_bevels_simple");
}

TEST_F(ObjectDrawTest, TwoPixelBevels)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsOpaqueControl *t_plain = MakeControl(m_card, {0, 0, 10, 10});
    TsOpaqueControl *t_opaque = MakeControl(m_card, {0, 0, 10, 10});
    t_opaque->setflag(true, kTsObjectFlagOpaque);
    // Both controls get the same three colours, so the opaque flag is the only difference between
    // them.
    for (TsOpaqueControl *t_control : {t_plain, t_opaque})
    {
        SetColour(t_control, kTop, kYellow);
        SetColour(t_control, kBottom, kNavy);
        SetColour(t_control, kBack, kCyan);
    }
    Tslook = 4;
    // Each of the styles 0 to 3 is drawn once at width 2, with style 1 on the opaque control.
    t_plain->draw3d(c, {2, 2, 16, 12}, 0, 2);
    t_opaque->draw3d(c, {20, 2, 16, 12}, 1, 2);
    t_plain->draw3d(c, {2, 18, 16, 12}, 2, 2);
    t_plain->draw3d(c, {20, 18, 16, 12}, 3, 2);
    TsTestCompareWithGolden(t_canvas, "object_bevels_two_pixel");
}

TEST_F(ObjectDrawTest, WindowsBevelsAndTheFieldsOwnerBack)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsGroup *t_group = MakeGroup(m_card, kTsLayerModeStatic);
    // The group's orange differs from the cyan that both controls have as their own back, so the
    // picture shows which of the two backs a bevel used.
    SetColour(t_group, kBack, kOrange);
    TsOpaqueControl *t_field = MakeControl(t_group, {0, 0, 10, 10}, kTsObjectTypeField);
    TsOpaqueControl *t_button = MakeControl(t_group, {0, 0, 10, 10});
    for (TsOpaqueControl *t_control : {t_field, t_button})
    {
        SetColour(t_control, kTop, kYellow);
        SetColour(t_control, kBottom, kNavy);
        SetColour(t_control, kBack, kCyan);
    }
    Tslook = 5;
    // Field and button are drawn with the same style, width and size, so a difference between the
    // two bevels comes from the object's type.
    t_field->draw3d(c, {2, 2, 16, 12}, 2, 2);
    t_button->draw3d(c, {20, 2, 16, 12}, 2, 2);
    t_button->draw3d(c, {2, 18, 16, 12}, 0, 3);
    TsTestCompareWithGolden(t_canvas, "object_bevels_windows");
}

TEST_F(ObjectDrawTest, NothingDrawnForZeroWidthsOrUnknownLooks)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 10, 10});
    // The checks at the end want these attributes unchanged, so a call that draws nothing must not
    // leave its own line settings behind either.
    c->setlineatts(3, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleRound);
    t_control->drawborder(c, {2, 2, 20, 20}, 0);
    t_control->draw3d(c, {2, 2, 20, 20}, 0, 0);
    t_control->draw3d(c, {2, 2, 20, 1}, 0, 4); // half of height 1 is 0
    // Width 4 fits easily into 20 x 20, so it is the look that stops this bevel.
    Tslook = 3;
    t_control->draw3d(c, {2, 2, 20, 20}, 0, 4);
    EXPECT_EQ(t_canvas.picture(kWhite).find('#'), std::string::npos);
    uint16_t t_width, t_style, t_cap, t_join;
    c->getlineatts(t_width, t_style, t_cap, t_join);
    EXPECT_EQ(t_width, 3);
    EXPECT_EQ(t_join, kTsContextJoinStyleRound);
}

TEST_F(ObjectDrawTest, HugeRectanglesAndOffsetsSaturate)
{
    // Rectangles reaching past the 16-bit plane and shadows wider than
    // their rectangle draw nothing outside the plane and never wrap onto
    // the canvas.
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 10, 10});
    // All slots used here are red, so a stray pixel from any of the calls shows up against the
    // white canvas.
    SetColour(t_control, kShadow, kRed);
    SetColour(t_control, kTop, kRed);
    SetColour(t_control, kBottom, kRed);
    SetColour(t_control, kBorder, kRed);
    t_control->drawshadow(c, {32700, 32700, 65535, 65535}, 127);
    t_control->drawshadow(c, {32000, -32768, 65535, 65535}, -128);
    t_control->draw3d(c, {32760, 32760, 65535, 65535}, 0, 255);
    t_control->drawborder(c, {32760, 32760, 65535, 65535}, 255);
    // Right and bottom edges past the plane stop at its edge rather than
    // wrapping round to the left of the canvas.
    Tslook = 2;
    // The right edge would be 30000 + 10000 = 40000, which wraps to -25536 in 16 bits. Rows 2 to
    // 21 lie on the canvas, so a shape stretched back to that edge would cross it. The next call
    // does the same for the bottom edge.
    t_control->draw3d(c, {30000, 2, 10000, 20}, 0, 4);
    t_control->draw3d(c, {2, 30000, 20, 10000}, 0, 4);
    Tslook = 4;
    t_control->draw3d(c, {30000, 2, 10000, 20}, 1, 2);
    // This rectangle does lie on the canvas. A strip would be 3 - 127 = -124 pixels long, which
    // has to count as empty and not as a huge unsigned length.
    t_control->drawshadow(c, {2, 2, 3, 3}, 127);  // wider than the rectangle
    t_control->drawshadow(c, {2, 2, 3, 3}, -128);
    EXPECT_EQ(t_canvas.picture(kWhite).find('#'), std::string::npos);
}

TEST_F(ObjectDrawTest, ShadowRectangles)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 10, 10});
    SetColour(t_control, kShadow, kRed);
    // An offset of -4 on 30 x 20 fills (x, y, 26, 4) and (x, y + 4, 4, 12).
    t_control->drawshadow(c, {5, 5, 30, 20}, -4);
    std::string t_expected;
    for (uint32_t y = 0; y < kSize; y++)
    {
        for (uint32_t x = 0; x < kSize; x++)
        {
            // Columns 5 to 30 on rows 5 to 8, then columns 5 to 8 on rows 9 to 20. Of the 30 x 20
            // rectangle the last 4 columns and the last 4 rows stay clear.
            bool t_in = (x >= 5 && x < 31 && y >= 5 && y < 9) || (x >= 5 && x < 9 && y >= 9 && y < 21);
            t_expected += t_in ? '#' : '.';
        }
        t_expected += '\n';
    }
    EXPECT_EQ(t_canvas.picture(kWhite), t_expected);
}

TEST_F(ObjectDrawTest, PositionRelative)
{
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 20, 10});
    struct Case
    {
        // h takes the codes 1 to 5 and v the codes 6 to 10. Centring subtracts half of own size
        // minus given size, rounded down: across, (20 - 30) / 2 = -5 gives 105; down, (10 - 21) /
        // 2 = -5.5 becomes -6 and gives 206.
        uint32_t h, v;
        int16_t x, y;
    } t_cases[] = {
        {3, 8, 105, 206},  // centred: the odd half difference rounded down
        {1, 6, 80, 190},   // outside left and above
        {2, 7, 100, 200},  // inside left and top
        {4, 9, 110, 211},  // inside right and bottom
        {5, 10, 130, 221}, // outside right and below
        {0, 11, 7, 9},     // unknown codes keep the coordinates
    };
    for (const Case &t_case : t_cases)
    {
        // Each case starts again from (7, 9), which is also what the row with unknown codes
        // expects to find unmoved.
        t_control->setrect({7, 9, 20, 10});
        t_control->positionrel({100, 200, 30, 21}, t_case.h, t_case.v);
        EXPECT_EQ(t_control->getrect().x, t_case.x) << t_case.h;
        EXPECT_EQ(t_control->getrect().y, t_case.y) << t_case.v;
        EXPECT_EQ(t_control->getrect().width, 20);
        EXPECT_EQ(t_control->getrect().height, 10);
    }
    // A wide object centred on a narrow rectangle: the negative half
    // difference rounds down too; placements past the plane saturate.
    t_control->setrect({0, 0, 21, 10});
    // Half of 21 - 10 is 5.5, rounded down to 5, so x becomes 100 - 5 = 95.
    t_control->positionrel({100, 0, 10, 10}, 3, 0);
    EXPECT_EQ(t_control->getrect().x, 95);
    // 32767 + 65535 is past the 16-bit range and stops at 32767. Below, -32768 - 21 stops at
    // -32768 in the same way.
    t_control->positionrel({32767, 0, 65535, 10}, 5, 0);
    EXPECT_EQ(t_control->getrect().x, 32767);
    t_control->positionrel({-32768, 0, 10, 10}, 1, 0);
    EXPECT_EQ(t_control->getrect().x, -32768);
}

namespace
{
// Owns the pixels that snapshot() hands out and frees them when it goes out of scope, so pass it
// by reference. pixel() checks no bounds, and the picture has no pixels until a snapshot succeeds,
// hence the ASSERT_TRUE before each use.
struct Snapshot
{
    TsObjectSnapshot picture{0, 0, nullptr};
    ~Snapshot() { TsMemoryDeallocate(picture.pixels); }
    uint32_t pixel(uint32_t p_x, uint32_t p_y) const { return picture.pixels[p_y * picture.width + p_x]; }
};
} // namespace

TEST_F(ObjectDrawTest, SnapshotSizesRegionsAndScales)
{
    // Pixel (0, 0) of a full snapshot is the control's own corner, (10, 20) on the card, so the
    // checks below don't depend on where the control stands.
    TsOpaqueControl *t_control = MakeControl(m_card, {10, 20, 100, 50});
    t_control->setflag(true, kTsObjectFlagOpaque | kTsObjectFlagShowBorder);
    t_control->setborderwidth(1);
    SetColour(t_control, kBack, kRed);
    SetColour(t_control, kBorder, kBlue);

    Snapshot t_plain;
    ASSERT_TRUE(t_control->snapshot(nullptr, nullptr, 1, false, t_plain.picture));
    EXPECT_EQ(t_plain.picture.width, 100u);
    EXPECT_EQ(t_plain.picture.height, 50u);
    EXPECT_EQ(t_plain.pixel(0, 0), Opaque(kBlue));
    EXPECT_EQ(t_plain.pixel(1, 1), Opaque(kRed));
    EXPECT_EQ(t_plain.pixel(99, 49), Opaque(kBlue));

    Snapshot t_double;
    ASSERT_TRUE(t_control->snapshot(nullptr, nullptr, 2, false, t_double.picture));
    EXPECT_EQ(t_double.picture.width, 200u);
    EXPECT_EQ(t_double.picture.height, 100u);
    EXPECT_EQ(t_double.pixel(1, 1), Opaque(kBlue)); // the 1-pixel border is 2 pixels wide
    EXPECT_EQ(t_double.pixel(2, 2), Opaque(kRed));

    // An explicit size sets the picture's dimensions, here squeezing 100 x 50 into 50 x 50 without
    // keeping the proportions.
    TsPoint t_size = {50, 50};
    Snapshot t_squeezed;
    ASSERT_TRUE(t_control->snapshot(nullptr, &t_size, 1, false, t_squeezed.picture));
    EXPECT_EQ(t_squeezed.picture.width, 50u);
    EXPECT_EQ(t_squeezed.picture.height, 50u);
    EXPECT_EQ(t_squeezed.pixel(25, 25), Opaque(kRed));

    // A region cuts the area: (60, 40) to (200, 200) leaves 50 x 30.
    TsRectangle t_region = {60, 40, 140, 160};
    Snapshot t_cut;
    ASSERT_TRUE(t_control->snapshot(&t_region, nullptr, 1, false, t_cut.picture));
    EXPECT_EQ(t_cut.picture.width, 50u);
    EXPECT_EQ(t_cut.picture.height, 30u);
    EXPECT_EQ(t_cut.pixel(49, 29), Opaque(kBlue));
    EXPECT_EQ(t_cut.pixel(48, 28), Opaque(kRed));

    TsRectangle t_outside = {300, 300, 10, 10};
    Snapshot t_none;
    EXPECT_FALSE(t_control->snapshot(&t_outside, nullptr, 1, false, t_none.picture));
    EXPECT_EQ(t_none.picture.pixels, nullptr);
    // A stack refuses to be drawn this way. t_none can be used again for these calls because none
    // of them is expected to hand out pixels.
    EXPECT_FALSE(m_stack->snapshot(nullptr, nullptr, 1, false, t_none.picture));
    // Pictures too large to allocate are refused, not wrapped.
    EXPECT_FALSE(t_control->snapshot(nullptr, nullptr, 100000, false, t_none.picture));
    // Scale 0 would leave a picture without any pixels, which is refused as well.
    EXPECT_FALSE(t_control->snapshot(nullptr, nullptr, 0, false, t_none.picture));
}

TEST_F(ObjectDrawTest, SnapshotDrawsAtTheBlendLevelAndLeavesClosedObjectsClosed)
{
    TsOpaqueControl *t_control = MakeControl(m_card, {0, 0, 10, 10});
    t_control->setflag(true, kTsObjectFlagOpaque);
    SetColour(t_control, kBack, TsTestColor(255, 255, 255));
    // The pattern on the card makes the temporary opening visible: drawing the control has to open
    // its owner too, and that calls CreatePattern.
    SetPattern(m_card, kFore, kPatternId);
    for (uint8_t t_opacity : {uint8_t(50), uint8_t(100)})
    {
        t_control->setopacity(t_opacity);
        Snapshot t_picture;
        ASSERT_TRUE(t_control->snapshot(nullptr, nullptr, 1, false, t_picture.picture));
        uint32_t t_alpha = t_picture.pixel(5, 5) >> 24;
        // Opacity is a percentage: 255 * 50 / 100 = 127.5, cut to 127, while 100 gives the full
        // 255.
        EXPECT_EQ(t_alpha, t_opacity == 50 ? 127u : 255u);
        EXPECT_EQ(t_control->getopencount(), 0u);
        EXPECT_EQ(m_card->getopencount(), 0u);
        EXPECT_EQ(m_stack->getopencount(), 0u);
    }
    // The card's pattern was made for the drawing and given back after.
    EXPECT_EQ(s_made, 2);
    EXPECT_EQ(Tspatternlist->gethead(), nullptr);
}

TEST_F(ObjectDrawTest, CardSnapshotShowsItsBackAndLayers)
{
    SetColour(m_card, kBack, kGreen);
    TsOpaqueControl *t_control = MakeControl(m_card, {10, 10, 10, 10});
    t_control->setflag(true, kTsObjectFlagOpaque | kTsObjectFlagVisible);
    SetColour(t_control, kBack, kRed);
    // The card keeps only layers its stack holds; the stack frees it.
    t_control->setid(m_stack->newid());
    // MakeControl put t_control at the front, so begin() is that control as long as nothing else
    // has been made since. Taking it out leaves the stack as its only owner.
    m_objects.erase(m_objects.begin());
    // The stack has to hold the control before the card is told of it, so these two calls can't be
    // swapped.
    m_stack->appendcontrol(t_control);
    m_card->newcontrol(t_control);
    Snapshot t_picture;
    ASSERT_TRUE(m_card->snapshot(nullptr, nullptr, 1, false, t_picture.picture));
    EXPECT_EQ(t_picture.picture.width, kSize);
    EXPECT_EQ(t_picture.picture.height, kSize);
    EXPECT_EQ(t_picture.pixel(5, 5), Opaque(kGreen));
    // (10, 10) and (19, 19) are the control's first and last pixels, and (20, 20) is the first one
    // past it, where the card's green shows again.
    EXPECT_EQ(t_picture.pixel(10, 10), Opaque(kRed));
    EXPECT_EQ(t_picture.pixel(19, 19), Opaque(kRed));
    EXPECT_EQ(t_picture.pixel(20, 20), Opaque(kGreen));
    EXPECT_EQ(m_card->getopencount(), 0u);
}
