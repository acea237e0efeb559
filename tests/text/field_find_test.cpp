// A field's find and found text checked on an open field: the found range
// of each mode in field indices, the box drawn round it, the search that
// goes on after it and ends at the field's end, and the paragraphs of a
// card put in a new order.

#include "field_view_support.h"

#include "objects/card_data.h"
#include "script/exec_context.h"
#include "text/line.h"

using namespace field_view_test;

namespace
{

// Also logs the rectangles outlined.
class BoxContext : public RecordingContext
{
public:
    using RecordingContext::RecordingContext;
    void drawrect(const TsRectangle &p_rect, bool p_inside) override
    {
        rects.push_back(Rect(p_rect));
        RecordingContext::drawrect(p_rect, p_inside);
    }
    std::vector<std::string> rects;
};

class FieldFindTest : public FieldViewTest
{
protected:
    void SetUp() override
    {
        FieldViewTest::SetUp();
        if (IsSkipped())
            return;
        // The text of the field's own record (no stack: card id 0).
        m_field->appendcarddata(new TsCdata(0));
    }
    void TearDown() override
    {
        Tsfoundfield = nullptr;
        // The shown paragraphs are the test's to free, not the record's.
        if (m_field != nullptr && m_field->getcarddata() != nullptr)
            m_field->getcarddata()->setparagraphs(nullptr);
        FieldViewTest::TearDown();
    }
    bool Find(TsFieldFindMode p_mode, const char *p_text, bool p_mark = true)
    {
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_text));
        TsExecContext ctxt;
        bool t_found = m_field->find(ctxt, 0, p_mode, t_text, p_mark);
        TsValueRelease(t_text);
        return t_found;
    }
    // The found range as "start-end" in field indices, "none" without one.
    std::string Found()
    {
        int32_t t_start = 0, t_end = 0;
        if (!m_field->foundmark(false, false, t_start, t_end))
            return "none";
        return std::to_string(t_start) + "-" + std::to_string(t_end);
    }
    std::string FoundText()
    {
        TsStringRef t_text = nullptr;
        m_field->foundtext(t_text);
        std::string t_result;
        for (uindex_t i = 0; i < TsStringGetLength(t_text); i++)
            t_result += char(TsStringGetCharAtIndex(t_text, i));
        TsValueRelease(t_text);
        return t_result;
    }
};

TEST_F(FieldFindTest, EachModeFindsItsRange)
{
    // Field indices: "a big dog" 0-9, its line end 9, then "(dog) cat." from
    // 10 ("dog" 11-14, "cat" 16-19).
    Show({u"a big dog", u"(dog) cat."});
    struct Case
    {
        TsFieldFindMode mode;
        const char *text;
        const char *found;
        const char *found_text;
    } t_cases[] = {
        // Normal: at a word's start (or after punctuation), to the word's end.
        {kTsFieldFindNormal, "bi", "2-5", "big"},
        {kTsFieldFindNormal, "ca", "16-19", "cat"},
        {kTsFieldFindNormal, "ig", "none", ""},
        // Whole and word: the match alone, between word breaks (whole after
        // a word break only, so not after the parenthesis).
        {kTsFieldFindWhole, "bi", "none", ""},
        {kTsFieldFindWhole, "big dog", "2-9", "big dog"},
        {kTsFieldFindWords, "cat", "16-19", "cat"},
        // Characters and string: anywhere.
        {kTsFieldFindChars, "ig", "3-5", "ig"},
        {kTsFieldFindString, "g (", "none", ""},
        {kTsFieldFindString, "og", "7-9", "og"},
        // Case is ignored by default.
        {kTsFieldFindString, "DOG", "6-9", "dog"},
    };
    for (const Case &t_case : t_cases)
    {
        m_field->clearfound();
        bool t_found = Find(t_case.mode, t_case.text);
        EXPECT_EQ(t_found, std::string(t_case.found) != "none") << t_case.text;
        EXPECT_EQ(Found(), t_case.found) << t_case.text;
        EXPECT_EQ(FoundText(), t_case.found_text) << t_case.text;
    }
    // The whole word after a parenthesis is found by a normal find only.
    m_field->clearfound();
    ASSERT_TRUE(Find(kTsFieldFindWhole, "dog"));
    EXPECT_EQ(Found(), "6-9");
    EXPECT_FALSE(Find(kTsFieldFindWhole, "dog"));
    m_field->clearfound();
    ASSERT_TRUE(Find(kTsFieldFindNormal, "dog"));
    ASSERT_TRUE(Find(kTsFieldFindNormal, "dog"));
    EXPECT_EQ(Found(), "11-14");
}

TEST_F(FieldFindTest, AMarkingFindGoesOnAfterTheFoundTextAndStopsAtTheEnd)
{
    Show({u"ab ab", u"ab"});
    EXPECT_TRUE(Find(kTsFieldFindString, "ab"));
    EXPECT_EQ(Found(), "0-2");
    EXPECT_EQ(Tsfoundfield, m_field);
    EXPECT_TRUE(Find(kTsFieldFindString, "ab"));
    EXPECT_EQ(Found(), "3-5");
    EXPECT_TRUE(Find(kTsFieldFindString, "ab"));
    EXPECT_EQ(Found(), "6-8");
    // No wrap to the start; the found text stays.
    EXPECT_FALSE(Find(kTsFieldFindString, "ab"));
    EXPECT_EQ(Found(), "6-8");
    // A find that does not mark searches from the start and changes nothing.
    EXPECT_TRUE(Find(kTsFieldFindString, "ab", false));
    EXPECT_EQ(Found(), "6-8");
    m_field->clearfound();
    EXPECT_EQ(Found(), "none");
    EXPECT_EQ(Tsfoundfield, nullptr);
}

TEST_F(FieldFindTest, NothingIsFoundWithDontSearchOrForAnEmptyText)
{
    Show({u"text"});
    m_field->setflag(true, kTsFieldFlagDontSearch);
    EXPECT_FALSE(Find(kTsFieldFindString, "text"));
    m_field->setflag(false, kTsFieldFlagDontSearch);
    EXPECT_FALSE(Find(kTsFieldFindString, ""));
    EXPECT_TRUE(Find(kTsFieldFindString, "text"));
}

TEST_F(FieldFindTest, TheFoundTextIsBoxedOnItsLine)
{
    m_field->setflag(false, kTsObjectFlagOpaque);
    Show(Lines(4));
    // "line 3" is field indices 14 to 20; its paragraph's top is the frame's
    // 0 + 2 + 8 - 6 = 4 plus two lines of 16, and its text starts at x 8.
    ASSERT_TRUE(Find(kTsFieldFindString, "line 3"));
    EXPECT_EQ(Found(), "14-20");
    TsLine *t_line = m_field->Paragraph(2)->getlines();
    int32_t t_width = int32_t(t_line->GetCursorXPrimary(6, true));
    BoxContext t_context(200, 100);
    m_field->drawrect(&t_context, TsRectangle{0, 0, 200, 100});
    std::vector<std::string> t_expected = {"8,36 " + std::to_string(t_width) + "x16"};
    EXPECT_EQ(t_context.rects, t_expected);
    // Part of the line: from the primary x of its start.
    m_field->clearfound();
    ASSERT_TRUE(Find(kTsFieldFindString, "ne 2"));
    int32_t t_from = int32_t(m_field->Paragraph(1)->getlines()->GetCursorXPrimary(2, true));
    int32_t t_to = int32_t(m_field->Paragraph(1)->getlines()->GetCursorXPrimary(6, true));
    t_context.rects.clear();
    m_field->drawrect(&t_context, TsRectangle{0, 0, 200, 100});
    t_expected = {std::to_string(8 + t_from) + ",20 " + std::to_string(t_to - t_from) + "x16"};
    EXPECT_EQ(t_context.rects, t_expected);
    // No box once the found text is cleared.
    m_field->clearfound();
    t_context.rects.clear();
    m_field->drawrect(&t_context, TsRectangle{0, 0, 200, 100});
    EXPECT_TRUE(t_context.rects.empty());
}

TEST_F(FieldFindTest, ParagraphsTakeAGivenOrderWithTheRestAfter)
{
    Show({u"c", u"a", u"b", u""});
    TsParagraph *t_order[] = {m_field->Paragraph(1), m_field->Paragraph(2), m_field->Paragraph(0)};
    m_field->setparagraphorder(0, t_order, 3);
    TsStringRef t_text = m_field->gettextofpart(0);
    ASSERT_NE(t_text, nullptr);
    std::string t_result;
    for (uindex_t i = 0; i < TsStringGetLength(t_text); i++)
        t_result += char(TsStringGetCharAtIndex(t_text, i));
    TsValueRelease(t_text);
    EXPECT_EQ(t_result, "a\nb\nc\n");
    EXPECT_EQ(m_field->gettoppar(), m_field->getparagraphs());
}

} // namespace
