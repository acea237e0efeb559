// Objects intersecting: rectangles in root coordinates at threshold 0, the
// thresholds' limits, plain rectangles, masks (with their scale) against
// rectangles and each other, complex shapes drawn by themselves, and
// objects of two stacks with different content scales.

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t kDrawFlags = kTsObjectFlagShowBorder | kTsObjectFlagOpaque | kTsObjectFlagShadow | kTsObjectFlag3D;

// A control whose shape is given: a rectangle, or a mask of 10 x 7 pixels
// at scale 2 (covering 5 x 4) at its top-left, opaque in its left half
// (columns 0 to 4) only.
class ShapedControl : public TsOpaqueControl
{
public:
    explicit ShapedControl(TsObjectShapeType p_type) : TsOpaqueControl(kTsObjectTypeButton, 8), m_type(p_type)
    {
        for (uint32_t y = 0; y < 7; y++)
            for (uint32_t x = 0; x < 10; x++)
                m_pixels[y * 10 + x] = x < 5 ? 0xFF000000u : 0x10000000u;
    }
    bool lockshape(TsObjectShape &r_shape) override
    {
        r_shape = TsObjectShape{};
        r_shape.type = m_type;
        r_shape.bounds = getrect();
        r_shape.rectangle = getrect();
        r_shape.mask_origin = TsPoint{getrect().x, getrect().y};
        r_shape.mask_pixels = m_pixels;
        r_shape.mask_width = 10;
        r_shape.mask_height = 7;
        r_shape.mask_stride = 40;
        r_shape.mask_scale = 2.0f;
        m_locks++;
        return true;
    }
    void unlockshape(TsObjectShape &) override { m_unlocks++; }

    int m_locks = 0, m_unlocks = 0;

private:
    TsObjectShapeType m_type;
    uint32_t m_pixels[70];
};

class ObjectShapeTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_stack = MakeStack({0, 0, 100, 100});
    }
    void TearDown() override
    {
        for (TsObject *t_object : m_objects)
            t_object->destroy();
        ObjectsTest::TearDown();
    }
    TsStack *MakeStack(const TsRectangle &p_rect)
    {
        TsStack *t_stack = new TsStack;
        t_stack->setrectangle(p_rect);
        TsCard *t_card = new TsCard;
        t_card->setparent(t_stack);
        t_card->setrect({0, 0, p_rect.width, p_rect.height});
        m_cards.push_back(t_card);
        m_objects.push_back(t_card);
        m_objects.push_back(t_stack);
        return t_stack;
    }
    template <typename T> T *Place(T *p_control, TsObject *p_card, const TsRectangle &p_rect)
    {
        p_control->setparent(p_card);
        p_control->setrect(p_rect);
        p_control->setflag(false, kDrawFlags);
        m_objects.insert(m_objects.begin(), p_control);
        return p_control;
    }
    ShapedControl *Shaped(TsObjectShapeType p_type, const TsRectangle &p_rect, size_t p_card = 0)
    {
        return Place(new ShapedControl(p_type), m_cards[p_card], p_rect);
    }
    // A control drawn by the base frame: opaque when [p_opaque], else
    // nothing at all.
    TsOpaqueControl *Drawn(bool p_opaque, const TsRectangle &p_rect)
    {
        TsOpaqueControl *t_control = Place(new TsOpaqueControl(kTsObjectTypeButton, 8), m_cards[0], p_rect);
        t_control->setflag(p_opaque, kTsObjectFlagOpaque);
        return t_control;
    }

    TsStack *m_stack = nullptr;
    std::vector<TsCard *> m_cards;
    std::vector<TsObject *> m_objects;
};
} // namespace

TEST_F(ObjectShapeTest, RectanglesAndThresholds)
{
    ShapedControl *a = Shaped(kTsObjectShapeTypeRectangle, {10, 10, 20, 20});
    ShapedControl *b = Shaped(kTsObjectShapeTypeRectangle, {25, 25, 20, 20});
    ShapedControl *c = Shaped(kTsObjectShapeTypeRectangle, {30, 10, 10, 10}); // touches a's right edge
    struct Case
    {
        TsObject *first, *second;
        uint32_t threshold;
        bool expected;
    } t_cases[] = {
        {a, b, 0, true},    {a, b, 1, true},    {a, b, 128, true},  {a, b, 255, true},
        {a, b, 256, false}, {a, a, 256, false}, {a, c, 0, false},   {a, c, 255, false},
        {b, a, 255, true},  {a, nullptr, 0, false},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(t_case.first->intersects(t_case.second, t_case.threshold), t_case.expected)
            << t_case.threshold;
}

TEST_F(ObjectShapeTest, ThresholdZeroLocksNoShapeAndEveryLockIsUndone)
{
    ShapedControl *a = Shaped(kTsObjectShapeTypeMask, {10, 10, 20, 20});
    ShapedControl *b = Shaped(kTsObjectShapeTypeRectangle, {12, 12, 20, 20});
    EXPECT_TRUE(a->intersects(b, 0));
    EXPECT_EQ(a->m_locks + b->m_locks, 0);
    (void)a->intersects(b, 1);
    EXPECT_EQ(a->m_locks, 1);
    EXPECT_EQ(b->m_locks, 1);
    EXPECT_EQ(a->m_unlocks, 1);
    EXPECT_EQ(b->m_unlocks, 1);
}

TEST_F(ObjectShapeTest, MasksCoverTheirScaledSizeAndTheirOpaquePixels)
{
    // The mask at (10, 10) covers 5 x 4 card pixels; at scale 2 its opaque
    // columns 0 to 4 are card columns 10 and 11 (and half of 12).
    ShapedControl *m = Shaped(kTsObjectShapeTypeMask, {10, 10, 20, 20});
    struct Case
    {
        TsRectangle rect;
        uint32_t threshold;
        bool expected;
    } t_cases[] = {
        {{10, 10, 2, 2}, 255, true},  // over the opaque half
        {{13, 10, 2, 2}, 255, false}, // over the faint half only
        {{13, 10, 2, 2}, 16, true},   // which the low threshold takes
        {{13, 10, 2, 2}, 17, false},
        {{16, 10, 5, 5}, 1, false},   // inside the bounds, beyond the mask's 5 x 4
        {{10, 14, 5, 5}, 1, false},   // below its 4 rows
        {{10, 13, 5, 5}, 255, true},  // its last row
        {{16, 10, 5, 5}, 0, true},    // the rectangles overlap
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::to_string(t_case.rect.x) + "," + std::to_string(t_case.rect.y) + " at " +
                     std::to_string(t_case.threshold));
        ShapedControl *r = Shaped(kTsObjectShapeTypeRectangle, t_case.rect);
        // The same answer whichever object asks.
        EXPECT_EQ(r->intersects(m, t_case.threshold), t_case.expected);
        EXPECT_EQ(m->intersects(r, t_case.threshold), t_case.expected);
    }
    // Two masks meet where both are opaque.
    ShapedControl *n = Shaped(kTsObjectShapeTypeMask, {11, 11, 20, 20});
    EXPECT_TRUE(m->intersects(n, 255));
    ShapedControl *o = Shaped(kTsObjectShapeTypeMask, {13, 10, 20, 20});
    EXPECT_FALSE(o->intersects(m, 255)); // o's opaque half lies over m's faint half
    EXPECT_TRUE(o->intersects(m, 16));
}

TEST_F(ObjectShapeTest, ComplexShapesAreTheirDrawnPixels)
{
    TsOpaqueControl *t_filled = Drawn(true, {10, 10, 20, 20});
    TsOpaqueControl *t_empty = Drawn(false, {15, 15, 20, 20});
    ShapedControl *t_rect = Shaped(kTsObjectShapeTypeRectangle, {25, 25, 20, 20});
    EXPECT_TRUE(t_rect->intersects(t_filled, 255));
    EXPECT_TRUE(t_filled->intersects(t_rect, 1));
    // Nothing drawn: no pixel to meet, though the rectangles overlap.
    EXPECT_TRUE(t_rect->intersects(t_empty, 0));
    EXPECT_FALSE(t_rect->intersects(t_empty, 1));
    EXPECT_FALSE(t_empty->intersects(t_filled, 1));
    // A border is drawn: its ring meets.
    t_empty->setflag(true, kTsObjectFlagShowBorder);
    t_empty->setborderwidth(2);
    EXPECT_TRUE(t_empty->intersects(t_filled, 255));
    // The drawing left the objects closed.
    EXPECT_EQ(t_filled->getopencount(), 0u);
    EXPECT_EQ(m_cards[0]->getopencount(), 0u);
}

TEST_F(ObjectShapeTest, ObjectsOfStacksAtDifferentScales)
{
    // The second stack at (0, 0), 50 x 50, scaled by 2: its control at
    // (10, 10, 10, 10) covers screen pixels 20 to 39.
    TsStack *t_scaled = MakeStack({0, 0, 50, 50});
    TsExecContext t_ctxt;
    t_scaled->SetScaleFactor(t_ctxt, 2.0);
    ShapedControl *t_small = Shaped(kTsObjectShapeTypeMask, {10, 10, 10, 10}, 1);
    struct Case
    {
        TsRectangle rect;
        uint32_t threshold;
        bool expected;
    } t_cases[] = {
        {{25, 25, 5, 5}, 0, true},
        {{40, 20, 5, 5}, 0, false},   // touches at screen x 40
        {{20, 20, 4, 4}, 255, true},  // the mask's opaque columns: screen 20 to 24
        {{25, 20, 4, 4}, 255, false}, // its faint ones
        {{25, 20, 4, 4}, 16, true},
        {{20, 28, 4, 4}, 1, false},   // below its 4 rows (screen 20 to 27)
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::to_string(t_case.rect.x) + "," + std::to_string(t_case.rect.y) + " at " +
                     std::to_string(t_case.threshold));
        ShapedControl *r = Shaped(kTsObjectShapeTypeRectangle, t_case.rect);
        EXPECT_EQ(r->intersects(t_small, t_case.threshold), t_case.expected);
        EXPECT_EQ(t_small->intersects(r, t_case.threshold), t_case.expected);
    }
}
