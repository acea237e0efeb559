// Paragraph geometry and list labels: margins with indents, borders and
// padding; borders in grid fields; the widths lines wrap to; the box and
// content rectangles; list numbers through skips, deeper items and
// explicit indices; and the decimal, letter and Roman labels.

#include "paragraph_support.h"

#include "objects/control_kinds.h"
#include "text/field.h"
#include "script/exec_context.h"
#include "text/paragraph_field.h"

#include <algorithm>
#include <string>

using namespace paragraph_test;

namespace
{

class ParagraphGeometryTest : public ParagraphTest
{
protected:
    void SetUp() override
    {
        m_field = new TsField;
        m_field->setrect(TsRectangle{0, 0, 200, 100});
        m_field->SetLeftMargin(ctxt, 0);
        m_field->SetRightMargin(ctxt, 0);
    }
    void TearDown() override
    {
        m_field->destroy();
        ParagraphTest::TearDown();
    }
    TsExecContext ctxt;
    TsField *m_field = nullptr;
};

std::string Label(uint32_t p_style, uint32_t p_number)
{
    char t_buffer[kTsParagraphListLabelBufferSize];
    const char *t_text = nullptr;
    uint32_t t_length = 0;
    uint32_t t_answer = TsParagraph::formatliststyleindex(p_style, p_number, t_buffer, t_text, t_length);
    EXPECT_EQ(t_answer, t_length);
    return std::string(t_text, t_length);
}

TEST(ParagraphListLabels, DecimalLettersAndRomanNumerals)
{
    struct Case
    {
        uint32_t style, number;
        const char *label;
    };
    const Case t_cases[] = {
        {4, 1, "1."},        {4, 65535, "65535."},  {5, 1, "a."},      {5, 25, "y."},
        {5, 26, "z."},       {5, 27, "aa."},        {5, 28, "ab."},    {5, 52, "az."},
        {5, 702, "zz."},     {5, 703, "aaa."},      {6, 703, "AAA."},  {5, 0, "."},
        {7, 1, "i."},        {7, 4, "iv."},         {7, 9, "ix."},     {7, 14, "xiv."},
        {7, 1994, "mcmxciv."}, {8, 3888, "MMMDCCCLXXXVIII."}, {8, 4000, "MMMM."}, {8, 65535, "MMMM."},
        {7, 0, "."},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Label(t_case.style, t_case.number), t_case.label) << t_case.style << " " << t_case.number;
    // Letter labels end at offset 16 of the buffer, the zero at 17.
    char t_buffer[kTsParagraphListLabelBufferSize];
    const char *t_text = nullptr;
    uint32_t t_length = 0;
    TsParagraph::formatliststyleindex(5, 27, t_buffer, t_text, t_length);
    EXPECT_EQ(t_text, t_buffer + 14);
    EXPECT_EQ(t_buffer[16], '.');
    EXPECT_EQ(t_buffer[17], '\0');
}

TEST(ParagraphListLabels, Bullets)
{
    EXPECT_EQ(TsParagraph::getliststylebullet(1, false), 0xA5u);
    EXPECT_EQ(TsParagraph::getliststylebullet(1, true), 0x2022u);
    EXPECT_EQ(TsParagraph::getliststylebullet(2, true), 0x25E6u);
    EXPECT_EQ(TsParagraph::getliststylebullet(3, true), 0x25AAu);
}

// A ring of paragraphs, each (style, depth 0-based, explicit index or 0).
struct Item
{
    uint32_t style, depth, index;
};

std::vector<uint32_t> Numbers(const std::vector<Item> &p_items)
{
    TsExecContext ctxt;
    TsDLlist *t_ring = nullptr;
    std::vector<TsParagraph *> t_paragraphs;
    for (const Item &t_item : p_items)
    {
        TsParagraph *t_paragraph = new TsParagraph;
        if (t_item.style != 0)
        {
            t_paragraph->setliststyle(t_item.style);
            uint32_t t_depth = t_item.depth + 1;
            t_paragraph->SetListDepth(ctxt, &t_depth);
        }
        if (t_item.index != 0)
            t_paragraph->setlistindex(t_item.index);
        t_paragraph->appendto(t_ring);
        t_paragraphs.push_back(t_paragraph);
    }
    std::vector<uint32_t> t_numbers;
    TsParagraph *t_last = t_paragraphs.back();
    for (TsParagraph *t_paragraph : t_paragraphs)
    {
        uint32_t n = 0;
        t_paragraph->computelistindex(t_last, n);
        t_numbers.push_back(n);
    }
    for (TsParagraph *t_paragraph : t_paragraphs)
        delete t_paragraph;
    return t_numbers;
}

TEST(ParagraphListLabels, ListNumbersCountSameLevelItems)
{
    // A plain last paragraph closes each ring, as a field's last would.
    const Item kEnd = {0, 0, 0};
    // Three decimal items number 1, 2, 3.
    EXPECT_EQ(Numbers({{4, 0, 0}, {4, 0, 0}, {4, 0, 0}, kEnd}), (std::vector<uint32_t>{1, 2, 3, 1}));
    // A deeper item between them is passed over.
    EXPECT_EQ(Numbers({{4, 0, 0}, {4, 1, 0}, {4, 0, 0}, kEnd}), (std::vector<uint32_t>{1, 1, 2, 1}));
    // An explicit index 10 makes the following items 11 and 12.
    EXPECT_EQ(Numbers({{4, 0, 10}, {4, 0, 0}, {4, 0, 0}, kEnd}), (std::vector<uint32_t>{10, 11, 12, 1}));
    // A "skip" item at the same depth is not counted.
    EXPECT_EQ(Numbers({{4, 0, 0}, {9, 0, 0}, {4, 0, 0}, kEnd}), (std::vector<uint32_t>{1, 1, 2, 1}));
    // Another style or a paragraph without a list starts again.
    EXPECT_EQ(Numbers({{4, 0, 0}, {5, 0, 0}, {5, 0, 0}, {0, 0, 0}, {5, 0, 0}, kEnd}),
              (std::vector<uint32_t>{1, 1, 2, 1, 1, 1}));
    // A shallower item ends the count of a deeper one.
    EXPECT_EQ(Numbers({{4, 1, 0}, {4, 0, 0}, {4, 1, 0}, kEnd}), (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(ParagraphGeometryTest, MarginsAddIndentBorderAndPadding)
{
    TsParagraph t_paragraph;
    t_paragraph.setparent(m_field);
    int32_t t_left = 10, t_right = 7, t_first = -20;
    uint32_t t_border = 2, t_padding = 3;
    t_paragraph.SetLeftIndent(ctxt, &t_left);
    t_paragraph.SetRightIndent(ctxt, &t_right);
    t_paragraph.SetBorderWidth(ctxt, &t_border);
    t_paragraph.SetPadding(ctxt, &t_padding);
    EXPECT_EQ(t_paragraph.computerightmargin(), 7 + 2 + 3);
    EXPECT_EQ(t_paragraph.computeleftmargin(), 10 + 2 + 3);
    // A hanging indent pulls the margin left by its size.
    t_paragraph.SetFirstIndent(ctxt, &t_first);
    EXPECT_EQ(t_paragraph.computeleftmargin(), 10 - 20 + 2 + 3);
    // A list item with a first indent takes it when negative.
    t_paragraph.setliststyle(kTsParagraphListStyleDisc);
    EXPECT_EQ(t_paragraph.computeleftmargin(), 10 - 20 + 2 + 3);
    // Without one it steps in by depth times the list indent.
    TsParagraph t_item;
    t_item.setparent(m_field);
    int32_t t_step = 24;
    uint32_t t_depth = 3;
    t_item.SetListIndent(ctxt, &t_step);
    t_item.SetListDepth(ctxt, &t_depth);
    EXPECT_EQ(t_item.computeleftmargin(), 2 * 24);
    int32_t t_space = 5;
    t_item.SetSpaceAbove(ctxt, &t_space);
    t_item.SetPadding(ctxt, &t_padding);
    EXPECT_EQ(t_item.computetopmargin(), 5 + 3);
    EXPECT_EQ(t_item.computebottommargin(), 3);
}

TEST_F(ParagraphGeometryTest, GridBordersAreOnePixelUnlessLinesHaveAFixedHeight)
{
    m_field->setflag(true, kTsFieldFlagHGrid);
    // A new field has a fixed line height.
    m_field->setflag(false, kTsFieldFlagFixedLineHeight);
    TsParagraph t_paragraph;
    t_paragraph.setparent(m_field);
    EXPECT_EQ(t_paragraph.computetopborder(), 1);
    EXPECT_EQ(t_paragraph.computebottomborder(), 1);
    m_field->setflag(true, kTsFieldFlagFixedLineHeight);
    EXPECT_EQ(t_paragraph.computetopborder(), 0);
    EXPECT_EQ(t_paragraph.computebottomborder(), 0);
    uint32_t t_border = 3;
    t_paragraph.SetBorderWidth(ctxt, &t_border);
    EXPECT_EQ(t_paragraph.computetopborder(), 3);
    // Without hGrid the border is the border width alone.
    m_field->setflag(false, kTsFieldFlagHGrid);
    TsParagraph t_plain;
    t_plain.setparent(m_field);
    EXPECT_EQ(t_plain.computetopborder(), 0);
    EXPECT_EQ(t_paragraph.computetopborder(), 3);
}

TEST_F(ParagraphGeometryTest, LineWidthsNeverFallBelowOne)
{
    TsParagraph t_paragraph;
    t_paragraph.setparent(m_field);
    int32_t t_other = 0, t_first = 0;
    t_paragraph.computelayoutwidths(t_other, t_first);
    EXPECT_EQ(t_other, 200);
    EXPECT_EQ(t_first, 200);
    // A hanging indent of 20: the first line starts 20 left of the others,
    // which are 20 narrower.
    int32_t t_indent = -20;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    t_paragraph.computelayoutwidths(t_other, t_first);
    EXPECT_EQ(t_first, 200 + 20);
    EXPECT_EQ(t_other, 200 + 20 - 20);
    t_indent = 30;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    t_paragraph.computelayoutwidths(t_other, t_first);
    EXPECT_EQ(t_first, 170);
    EXPECT_EQ(t_other, 200);
    // Margins wider than the field.
    int32_t t_left = 500;
    t_paragraph.SetLeftIndent(ctxt, &t_left);
    t_paragraph.computelayoutwidths(t_other, t_first);
    EXPECT_EQ(t_first, 1);
    EXPECT_EQ(t_other, 1);
    // A list item loses its label width on every line.
    TsParagraph t_item;
    t_item.setparent(m_field);
    int32_t t_step = 16;
    t_item.SetListIndent(ctxt, &t_step);
    t_item.computelayoutwidths(t_other, t_first);
    EXPECT_EQ(t_first, 200 - 16);
    EXPECT_EQ(t_other, 200 - 16);
}

TEST_F(ParagraphGeometryTest, WideParagraphsMoveByTheirAlignment)
{
    struct Case
    {
        uint32_t align; // the field-flag form's code
        int32_t shift;
    };
    const Case t_cases[] = {{0, 0}, {1, -50}, {2, -100}, {3, 0}};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.align);
        TsParagraph t_paragraph;
        t_paragraph.setparent(m_field);
        uint32_t t_value = t_case.align << 9;
        t_paragraph.SetTextAlign(ctxt, &t_value);
        uint32_t t_border = 2;
        t_paragraph.SetBorderWidth(ctxt, &t_border);
        TsRectangle t_box, t_content;
        // Layout width 200, paragraph width 300, at (10, 20), height 40.
        t_paragraph.computerects(10, 20, 200, 300, 40, t_box, t_content);
        EXPECT_EQ(t_content.x, 10 + 2 + t_case.shift);
        EXPECT_EQ(t_content.width, 300 - 4);
        EXPECT_EQ(t_content.y, 20 + 2);
        EXPECT_EQ(t_content.height, 40 - 4);
        EXPECT_EQ(t_box.x, 10 + t_case.shift);
        EXPECT_EQ(t_box.width, 300);
        EXPECT_EQ(t_box.y, 20);
        EXPECT_EQ(t_box.height, 40);
        // Narrower than the layout nothing moves.
        t_paragraph.computerects(10, 20, 200, 100, 40, t_box, t_content);
        EXPECT_EQ(t_content.x, 12);
        EXPECT_EQ(t_content.width, 196);
    }
}

TEST_F(ParagraphGeometryTest, FieldSettingsComeFromTheFieldRecord)
{
    // A field with its own tab stops, written, its own fields changed, and
    // read back: left margin 10, right 6, first indent -15, stops 50, 120.
    TsField *t_new = new TsField;
    t_new->setflag(true, 0x04000000u);
    t_new->setrect(TsRectangle{0, 0, 300, 100});
    Tsstackfileversion = 7000;
    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(t_new->save(t_out, 0, false), IO_NORMAL);
    t_new->destroy();
    Bytes t_bytes = Written(t_out);
    // A new field's margins are 8, its first indent 0, no stops.
    const Bytes t_new_fields = {0, 8, 0, 8, 0, 8, 0, 8, 0, 0, 0, 0};
    auto t_at = std::search(t_bytes.begin(), t_bytes.end(), t_new_fields.begin(), t_new_fields.end());
    ASSERT_NE(t_at, t_bytes.end());
    const Bytes t_fields = {0, 10, 0, 6, 0, 4, 0, 4, 0xFF, 0xF1, 0, 2, 0, 50, 0, 120};
    t_at = t_bytes.erase(t_at, t_at + long(t_new_fields.size()));
    t_bytes.insert(t_at, t_fields.begin(), t_fields.end());
    t_bytes.push_back(0);
    TsField *t_field = new TsField;
    ASSERT_EQ(t_field->load(Reader(Bytes(t_bytes.begin() + 1, t_bytes.end())), 7000), IO_NORMAL);

    TsParagraph t_paragraph;
    t_paragraph.setparent(t_field);
    EXPECT_EQ(t_paragraph.getfirstindent(), -15);
    EXPECT_EQ(t_paragraph.computeleftmargin(), -15);
    int32_t t_other = 0, t_first = 0;
    t_paragraph.computelayoutwidths(t_other, t_first);
    EXPECT_EQ(t_first, 300 - 16 + 15);
    EXPECT_EQ(t_other, 300 - 16);
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_table = true;
    t_paragraph.gettabs(t_stops, t_count, t_table);
    ASSERT_EQ(t_count, 2);
    EXPECT_EQ(t_stops[0], 50);
    EXPECT_EQ(t_stops[1], 120);
    EXPECT_FALSE(t_table);
    // A grid field's margin of 10 gives a padding of 7.
    t_field->setflag(true, kTsFieldFlagVGrid);
    EXPECT_EQ(t_paragraph.gethpadding(), 7);
    t_field->destroy();

    // A field with no stops of its own has the one default stop.
    TsParagraph t_plain;
    t_plain.setparent(m_field);
    t_plain.gettabs(t_stops, t_count, t_table);
    ASSERT_EQ(t_count, 1);
    EXPECT_EQ(t_stops[0], 64);
}

} // namespace
