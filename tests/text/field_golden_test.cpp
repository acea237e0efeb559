// A table of fields with text drawn whole, checked against the box map
// tests/data/rendering/gen_field_text_golden.py works out from the layout
// rules and HarfBuzz's advances: every pixel the text inks lies in the box
// of its run, and every run wholly inside its frame inks its box. Lines
// left aligned, centred and right aligned, a tab stop, and a field
// scrolled by two lines.

#include "field_view_support.h"

#include "rendering_support.h"
#include "text/font.h"

#include <cairo.h>

#include <map>
#include <sstream>

using namespace field_view_test;

namespace
{

constexpr uint32_t kWidth = 420, kHeight = 110, kWhite = 0xFFFFFFFF;

// The box map: 0 outside every box, else the box's number, with [r_whole]
// telling the boxes the frame does not cut.
struct BoxMap
{
    std::vector<uint32_t> box;
    std::map<uint32_t, bool> whole;
};

BoxMap LoadBoxes(const char *p_name)
{
    BoxMap t_map;
    std::string t_path = std::string(TS_TEST_DATA_DIR) + "/rendering/golden/" + p_name + ".png";
    cairo_surface_t *t_png = cairo_image_surface_create_from_png(t_path.c_str());
    EXPECT_EQ(cairo_surface_status(t_png), CAIRO_STATUS_SUCCESS) << t_path;
    if (cairo_surface_status(t_png) != CAIRO_STATUS_SUCCESS)
        return t_map;
    cairo_surface_flush(t_png);
    EXPECT_EQ(uint32_t(cairo_image_surface_get_width(t_png)), kWidth);
    EXPECT_EQ(uint32_t(cairo_image_surface_get_height(t_png)), kHeight);
    const unsigned char *t_data = cairo_image_surface_get_data(t_png);
    int t_stride = cairo_image_surface_get_stride(t_png);
    t_map.box.assign(size_t(kWidth) * kHeight, 0);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            uint32_t t_pixel = *reinterpret_cast<const uint32_t *>(t_data + y * t_stride + x * 4) | 0xFF000000u;
            if (t_pixel == kWhite)
                continue;
            uint32_t t_box = (t_pixel >> 16) & 0xFF;
            t_map.box[y * kWidth + x] = t_box;
            t_map.whole[t_box] = (t_pixel & 0xFF) == 200;
        }
    cairo_surface_destroy(t_png);
    return t_map;
}

class FieldGoldenTest : public FieldViewTest
{
protected:
    void SetUp() override
    {
        FieldViewTest::SetUp();
        // Text drawn into a context goes through the fonts' drawing.
        TsFontInstallContextHooks();
    }
    void TearDown() override
    {
        for (ViewField *t_field : m_fields)
        {
            t_field->Hide();
            t_field->destroy();
        }
        FieldViewTest::TearDown();
    }
    // A field at ([x], [y]) of 200 x 100 with a border of 2 that is not
    // shown, transparent, holding [p_lines].
    ViewField *Make(int16_t x, int16_t y, const std::vector<std::u16string> &p_lines)
    {
        ViewField *t_field = new ViewField;
        m_fields.push_back(t_field);
        t_field->setrect(TsRectangle{x, y, 200, 100});
        t_field->setborderwidth(2);
        t_field->setflag(false, kTsObjectFlagShowBorder | kTsObjectFlag3D | kTsObjectFlagOpaque);
        t_field->SetLineHeight(16);
        t_field->Show(p_lines, m_font);
        return t_field;
    }
    static void Align(ViewField *p_field, int p_index, uint32_t p_align)
    {
        TsExecContext t_ctxt;
        uint32_t t_value = p_align << kTsFieldFlagAlignShift;
        p_field->Paragraph(p_index)->SetTextAlign(t_ctxt, &t_value);
    }
    std::vector<ViewField *> m_fields;
};

TEST_F(FieldGoldenTest, RunsLieInTheirBoxes)
{
    TsTestCanvas t_canvas(kWidth, kHeight, kWhite);
    ViewField *t_aligned = Make(0, 0, {u"left aligned", u"centred line", u"to the right", u"ab\tcd"});
    Align(t_aligned, 1, kTsParagraphTextAlignCenter);
    Align(t_aligned, 2, kTsParagraphTextAlignRight);
    t_aligned->SetTabs({60});
    t_aligned->do_recompute(true);
    ViewField *t_scrolled = Make(210, 0, Lines(8));
    t_scrolled->do_recompute(true);
    t_scrolled->vscroll(32, false);
    for (ViewField *t_field : m_fields)
        t_field->draw(t_canvas.context, t_field->getrect(), false, false);

    BoxMap t_map = LoadBoxes("field_text_boxes");
    ASSERT_FALSE(t_map.whole.empty());
    std::map<uint32_t, int> t_ink;
    std::ostringstream t_strays;
    int t_stray_count = 0;
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            if (t_canvas.pixel(x, y) == kWhite)
                continue;
            uint32_t t_box = t_map.box[y * kWidth + x];
            if (t_box != 0)
            {
                t_ink[t_box]++;
                continue;
            }
            if (t_stray_count++ < 10)
                t_strays << " (" << x << "," << y << ")";
        }
    EXPECT_EQ(t_stray_count, 0) << "ink outside every box at" << t_strays.str();
    for (const auto &[t_box, t_whole] : t_map.whole)
        if (t_whole)
            EXPECT_GT(t_ink[t_box], 0) << "box " << t_box << " holds no ink";
    if (HasFailure())
        ADD_FAILURE() << "drawn:\n" << t_canvas.picture(kWhite);
}

} // namespace
