// Fields without text drawn whole, compared with golden images made by
// tests/data/rendering/gen_field_golden.py from the field drawing rules:
// plain borders, a sunken bevel, a shadow, a field without a shown border
// and a transparent one, in the Motif look.

#include "field_view_support.h"

#include "rendering_support.h"

using namespace field_view_test;

namespace
{

constexpr uint32_t kSlotBack = 1, kSlotBorder = 3, kSlotTop = 4, kSlotBottom = 5, kSlotShadow = 6;

void SetColour(TsObject *p_object, uint32_t p_slot, uint8_t r, uint8_t g, uint8_t b)
{
    // The slot has to exist before its colour can be assigned. A failed ASSERT leaves only this
    // function; Draw goes on with the next colour.
    ASSERT_TRUE(TsObjectColorSlots::createcolor(p_object, p_slot));
    TsObjectColorSlots::color(p_object, p_slot) = TsTestColor(r, g, b);
}

class FieldDrawGoldenTest : public FieldViewTest
{
protected:
    void TearDown() override
    {
        // The fields go before the base fixture is torn down, since they were shown with its
        // m_font.
        for (ViewField *t_field : m_fields)
        {
            t_field->Hide();
            t_field->destroy();
        }
        FieldViewTest::TearDown();
    }
    // Draws a field of [p_rect] with the scene's colours.
    void Draw(TsTestCanvas &p_canvas, const TsRectangle &p_rect, uint8_t p_border, uint32_t p_flags,
              int8_t p_shadow = 0)
    {
        ViewField *t_field = new ViewField;
        // Recorded at once, so TearDown destroys the field whatever happens in the rest of the
        // drawing.
        m_fields.push_back(t_field);
        t_field->setrect(p_rect);
        t_field->setborderwidth(p_border);
        // All four flags are cleared before the wanted ones are set, so a new field's defaults
        // can't show up in the image.
        t_field->setflag(false, kTsObjectFlagShowBorder | kTsObjectFlag3D | kTsObjectFlagOpaque | kTsObjectFlagShadow);
        t_field->setflag(true, p_flags);
        t_field->setshadowoffset(p_shadow);
        // Every colour is set, even those a field should not use, so a part drawn by mistake
        // appears in the image in a colour of its own.
        SetColour(t_field, kSlotBack, 0, 160, 0);
        SetColour(t_field, kSlotBorder, 230, 200, 0);
        SetColour(t_field, kSlotTop, 0, 180, 180);
        SetColour(t_field, kSlotBottom, 120, 60, 0);
        SetColour(t_field, kSlotShadow, 100, 100, 100);
        t_field->SetLineHeight(16);
        // One empty paragraph: the field has content to lay out but no glyphs, which keeps text
        // rendering out of the comparison.
        t_field->Show({u""}, m_font);
        t_field->do_recompute(true);
        t_field->draw(p_canvas.context, p_rect, false, false);
    }
    std::vector<ViewField *> m_fields;
};

TEST_F(FieldDrawGoldenTest, BordersBevelsShadowsAndBackgrounds)
{
    Tslook = 2;
    // All six fields share one white canvas, so white remains wherever nothing is painted, as
    // inside the last field, which is not opaque.
    TsTestCanvas t_canvas(40, 40, 0xFFFFFFFF);
    t_canvas.context->setquality(kTsContextQualityPlain);
    constexpr uint32_t kBorder = kTsObjectFlagShowBorder, kOpaque = kTsObjectFlagOpaque;
    Draw(t_canvas, {2, 2, 16, 10}, 1, kBorder | kOpaque);
    Draw(t_canvas, {20, 2, 18, 12}, 3, kBorder | kOpaque);
    Draw(t_canvas, {2, 16, 16, 10}, 2, kBorder | kOpaque | kTsObjectFlag3D);
    Draw(t_canvas, {20, 16, 16, 14}, 1, kBorder | kOpaque | kTsObjectFlagShadow, 4);
    // The border width is 2 but the border flag is missing, which tests that a width alone draws
    // no border.
    Draw(t_canvas, {2, 30, 14, 8}, 2, kOpaque);
    Draw(t_canvas, {24, 32, 12, 6}, 1, kBorder);
    // The fields are compared as one image, so a change to any rectangle, colour or flag above
    // needs a new golden image.
    TsTestCompareWithGolden(t_canvas, "field_frames");
}

} // namespace
