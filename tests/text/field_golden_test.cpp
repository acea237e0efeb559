// A table of fields with text drawn whole, checked against the box map
// tests/data/rendering/gen_field_text_golden.py works out from the layout
// rules and HarfBuzz's advances: every pixel the text inks lies in the box
// of its run, and every run wholly inside its frame inks its box. Lines
// left aligned, centred and right aligned, a tab stop, and a field
// scrolled by two lines; list items of every labelled style with their
// labels and a second level, a justified paragraph, and tab stops aligned
// left, centre and right.

#include "field_view_support.h"

#include "rendering_support.h"
#include "text/block.h"
#include "text/font.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <sstream>

using namespace field_view_test;

namespace
{

constexpr uint32_t kWidth = 420, kHeight = 220, kWhite = 0xFFFFFFFF;

// The box map: 0 outside every box, else the box's number, with [whole]
// telling the boxes the frame does not cut and [red] the red runs.
struct BoxMap
{
    std::vector<uint32_t> box;
    std::map<uint32_t, bool> whole;
    std::map<uint32_t, bool> red;
    std::map<uint32_t, bool> ends_inked;
    std::map<uint32_t, uint32_t> right; // the box's rightmost column
};

// The pixels of golden/[p_name].png, opaque 0xFFRRGGBB.
std::vector<uint32_t> LoadPixels(const char *p_name)
{
    std::vector<uint32_t> t_pixels;
    std::string t_path = std::string(TS_TEST_DATA_DIR) + "/rendering/golden/" + p_name + ".png";
    cairo_surface_t *t_png = cairo_image_surface_create_from_png(t_path.c_str());
    EXPECT_EQ(cairo_surface_status(t_png), CAIRO_STATUS_SUCCESS) << t_path;
    if (cairo_surface_status(t_png) != CAIRO_STATUS_SUCCESS)
        return t_pixels;
    cairo_surface_flush(t_png);
    if (uint32_t(cairo_image_surface_get_width(t_png)) != kWidth ||
        uint32_t(cairo_image_surface_get_height(t_png)) != kHeight)
    {
        ADD_FAILURE() << t_path << " is not " << kWidth << " x " << kHeight;
        cairo_surface_destroy(t_png);
        return t_pixels;
    }
    const unsigned char *t_data = cairo_image_surface_get_data(t_png);
    int t_stride = cairo_image_surface_get_stride(t_png);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            t_pixels.push_back(*reinterpret_cast<const uint32_t *>(t_data + y * t_stride + x * 4) | 0xFF000000u);
    cairo_surface_destroy(t_png);
    return t_pixels;
}

BoxMap LoadBoxes(const char *p_name)
{
    BoxMap t_map;
    std::vector<uint32_t> t_pixels = LoadPixels(p_name);
    if (t_pixels.empty())
        return t_map;
    t_map.box.assign(size_t(kWidth) * kHeight, 0);
    for (size_t i = 0; i < t_pixels.size(); i++)
    {
        uint32_t t_pixel = t_pixels[i];
        if (t_pixel == kWhite)
            continue;
        uint32_t t_box = (t_pixel >> 16) & 0xFF;
        t_map.box[i] = t_box;
        t_map.whole[t_box] = (t_pixel & 0xFF) == 200;
        uint32_t t_green = (t_pixel >> 8) & 0xFF;
        t_map.red[t_box] = t_green == 1 || t_green == 2;
        t_map.ends_inked[t_box] = t_green == 2 || t_green == 129;
        t_map.right[t_box] = std::max(t_map.right[t_box], uint32_t(i % kWidth));
    }
    return t_map;
}

uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t Blue(uint32_t p) { return p & 0xFF; }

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
        // The field's own font is the one its paragraphs open with, so
        // that a run with a style of its own keeps the size.
        TsExecContext t_ctxt;
        TsAutoStringRef t_name;
        EXPECT_TRUE(TsStringCreateWithCString("DejaVu Sans", t_name.Out()));
        t_field->SetTextFont(t_ctxt, t_name.Get());
        uint32_t t_size = 12;
        t_field->SetTextSize(t_ctxt, &t_size);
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
    // Runs of each style, an Arabic word in a left-to-right paragraph, and
    // a selected word.
    ViewField *t_styled =
        Make(0, 110, {u"plain bold italic under red", u"abc \u0633\u0644\u0627\u0645 def", u"select me"});
    {
        TsExecContext t_ctxt;
        TsBlock *t_block = t_styled->Paragraph(0)->getblocks();
        const int32_t t_cuts[] = {6, 10, 17, 23};
        for (int32_t t_cut : t_cuts)
            t_block = t_block->split(t_cut);
        TsBlock *t_runs = t_styled->Paragraph(0)->getblocks();
        t_runs->next()->SetTextStyle(t_ctxt, 0x57);                                             // bold
        t_runs->next()->next()->SetTextStyle(t_ctxt, kTsTextStyleItalic | kTsTextStylePlain);   // italic
        t_runs->next()->next()->next()->SetTextStyle(t_ctxt, kTsTextStyleUnderline | kTsTextStylePlain);
        TsColor t_red = TsTestColor(255, 0, 0);
        t_runs->prev()->setcolor(&t_red);
        // Opened again, the runs take the fonts of their styles.
        t_styled->Paragraph(0)->close();
        t_styled->Paragraph(0)->open(m_font);
    }
    t_styled->do_recompute(true);
    t_styled->seltext(41, 47, false);
    for (ViewField *t_field : m_fields)
        t_field->draw(t_canvas.context, t_field->getrect(), false, false);

    BoxMap t_map = LoadBoxes("field_text_boxes");
    std::vector<uint32_t> t_selection = LoadPixels("field_text_selection");
    ASSERT_FALSE(t_map.whole.empty());
    ASSERT_EQ(t_selection.size(), size_t(kWidth) * kHeight);
    // The hilite colour: the commonest one inside the selection.
    std::map<uint32_t, int> t_inside;
    int t_inside_count = 0;
    for (size_t i = 0; i < t_selection.size(); i++)
        if (Blue(t_selection[i]) == 200)
        {
            t_inside[t_canvas.pixels[i]]++;
            t_inside_count++;
        }
    ASSERT_GT(t_inside_count, 0);
    auto t_commonest = std::max_element(t_inside.begin(), t_inside.end(),
                                        [](const auto &a, const auto &b) { return a.second < b.second; });
    uint32_t t_hilite = t_commonest->first;
    EXPECT_NE(t_hilite, kWhite);
    // Glyphs cover less than half the word.
    EXPECT_GT(t_commonest->second * 2, t_inside_count);

    std::map<uint32_t, int> t_ink;
    std::map<uint32_t, uint32_t> t_ink_right;
    std::ostringstream t_strays, t_colours;
    int t_stray_count = 0, t_colour_count = 0;
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            size_t i = size_t(y) * kWidth + x;
            uint32_t t_pixel = t_canvas.pixels[i];
            bool t_selected = t_selection[i] != kWhite;
            if (t_pixel == kWhite || (t_selected && t_pixel == t_hilite))
                continue;
            uint32_t t_box = t_map.box[i];
            if (t_box == 0)
            {
                if (t_stray_count++ < 10)
                    t_strays << " (" << x << "," << y << ")";
                continue;
            }
            t_ink[t_box]++;
            t_ink_right[t_box] = std::max(t_ink_right[t_box], x);
            // Red text on white blends towards white in its other channels
            // alike; black text is grey.
            bool t_right = t_selected || (t_map.red[t_box] ? Red(t_pixel) == 255 && Green(t_pixel) == Blue(t_pixel)
                                                           : Red(t_pixel) == Green(t_pixel) &&
                                                                 Green(t_pixel) == Blue(t_pixel));
            if (!t_right && t_colour_count++ < 10)
                t_colours << " (" << x << "," << y << ")";
        }
    EXPECT_EQ(t_stray_count, 0) << "ink outside every box at" << t_strays.str();
    EXPECT_EQ(t_colour_count, 0) << "ink of the wrong colour at" << t_colours.str();
    for (const auto &[t_box, t_whole] : t_map.whole)
        if (t_whole)
        {
            EXPECT_GT(t_ink[t_box], 0) << "box " << t_box << " holds no ink";
            // A run as wide as HarfBuzz makes it: its last glyph reaches
            // the end of its box.
            if (t_map.ends_inked[t_box])
                EXPECT_GE(t_ink_right[t_box] + 3, t_map.right[t_box]) << "box " << t_box << " is not filled out";
        }
    if (HasFailure())
        ADD_FAILURE() << "drawn:\n" << t_canvas.picture(kWhite);
}

TEST_F(FieldGoldenTest, ListLabelsJustifyAndTabAlignmentsLieInTheirBoxes)
{
    TsTestCanvas t_canvas(kWidth, kHeight, kWhite);
    TsExecContext t_ctxt;
    auto t_list = [&](ViewField *p_field, int p_index, uint32_t p_style, uint32_t p_depth = 1) {
        p_field->Paragraph(p_index)->SetListStyle(t_ctxt, &p_style);
        p_field->Paragraph(p_index)->SetListDepth(t_ctxt, &p_depth);
    };
    ViewField *t_bullets = Make(0, 0, {u"disc", u"circle", u"square", u"one", u"two"});
    t_list(t_bullets, 0, kTsParagraphListStyleDisc);
    t_list(t_bullets, 1, kTsParagraphListStyleCircle);
    t_list(t_bullets, 2, kTsParagraphListStyleSquare);
    t_list(t_bullets, 3, kTsParagraphListStyleDecimal);
    t_list(t_bullets, 4, kTsParagraphListStyleDecimal);
    ViewField *t_letters = Make(210, 0, {u"lower", u"latin", u"upper", u"roman", u"again"});
    t_list(t_letters, 0, kTsParagraphListStyleLowerLatin);
    t_list(t_letters, 1, kTsParagraphListStyleLowerLatin);
    t_list(t_letters, 2, kTsParagraphListStyleUpperLatin);
    t_list(t_letters, 3, kTsParagraphListStyleLowerRoman);
    t_list(t_letters, 4, kTsParagraphListStyleLowerRoman);
    ViewField *t_roman = Make(0, 110, {u"upper", u"roman", u"third", u"deeper", u"justified as left"});
    for (int i = 0; i < 3; i++)
        t_list(t_roman, i, kTsParagraphListStyleUpperRoman);
    t_list(t_roman, 3, kTsParagraphListStyleDecimal, 2);
    Align(t_roman, 4, kTsParagraphTextAlignJustify);
    ViewField *t_tabs = Make(210, 110, {u"a\tmid\tend", u"x\tright\tmore"});
    const uint16_t t_stops[] = {60, 120, 180};
    const int32_t t_centre[] = {0, 1, 2}, t_right[] = {0, 2};
    for (int i = 0; i < 2; i++)
        t_tabs->Paragraph(i)->SetTabStops(t_ctxt, t_stops, 3, false);
    t_tabs->Paragraph(0)->SetTabAlignments(t_ctxt, t_centre, 3);
    t_tabs->Paragraph(1)->SetTabAlignments(t_ctxt, t_right, 2);
    for (ViewField *t_field : m_fields)
    {
        t_field->do_recompute(true);
        t_field->draw(t_canvas.context, t_field->getrect(), false, false);
    }

    BoxMap t_map = LoadBoxes("field_text_lists");
    ASSERT_FALSE(t_map.whole.empty());
    std::map<uint32_t, int> t_ink;
    std::map<uint32_t, uint32_t> t_ink_right;
    std::ostringstream t_strays;
    int t_stray_count = 0;
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            size_t i = size_t(y) * kWidth + x;
            if (t_canvas.pixels[i] == kWhite)
                continue;
            uint32_t t_box = t_map.box[i];
            if (t_box == 0)
            {
                if (t_stray_count++ < 10)
                    t_strays << " (" << x << "," << y << ")";
                continue;
            }
            t_ink[t_box]++;
            t_ink_right[t_box] = std::max(t_ink_right[t_box], x);
        }
    EXPECT_EQ(t_stray_count, 0) << "ink outside every box at" << t_strays.str();
    for (const auto &[t_box, t_whole] : t_map.whole)
    {
        EXPECT_GT(t_ink[t_box], 0) << "box " << t_box << " holds no ink";
        EXPECT_GE(t_ink_right[t_box] + 3, t_map.right[t_box]) << "box " << t_box << " is not filled out";
    }
    if (HasFailure())
        ADD_FAILURE() << "drawn:\n" << t_canvas.picture(kWhite);
}

} // namespace
