// A field's keystroke side: the key-binding table, deletions that join
// paragraphs and their undo, one undo record over typing and deleting,
// scrolling by the wheel actions, and composed text replaced, kept and
// deleted.

#include "field_view_support.h"

#include "objects/undo_list.h"
#include "text/block.h"
#include "text/line.h"
#include "text/paragraph.h"

using namespace field_view_test;

namespace
{

class FieldKeysTest : public FieldViewTest
{
protected:
    void TearDown() override
    {
        Tsundos->freestate();
        TsField::composing = false;
        TsField::composelength = 0;
        FieldViewTest::TearDown();
    }
    std::string Text()
    {
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(m_field->exportastext(0, 0, INT32_MAX, t_text));
        char *t_chars = nullptr;
        uindex_t t_count = 0;
        EXPECT_TRUE(TsStringConvertToUTF8(t_text, t_chars, t_count));
        std::string t_result(t_chars, t_count);
        TsMemoryDeallocate(t_chars);
        TsValueRelease(t_text);
        return t_result;
    }
    void Type(const char *p_text)
    {
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)),
                                            kTsStringEncodingUTF8, false, t_text));
        m_field->finsertnew(0, t_text, 0);
        TsValueRelease(t_text);
    }
    // The caret at field index [p_index].
    void Caret(int32_t p_index) { m_field->seltext(p_index, p_index, false); }
};

struct Binding
{
    uint32_t key;
    uint32_t modifiers; // 1 shift, 2 command, 4 option, 8 control, 0x80 caps lock
    uint32_t action;
};

TEST(FieldKeyBindings, TheTableAnswersTheFirstMatch)
{
    const Binding kCases[] = {
        {0xFF09, 0, 16}, {0xFF09, 1 | 2 | 4 | 8, 16}, // any modifiers
        {0xFF0D, 0, 21}, {0xFF8D, 0, 21}, {0x4F, 8, 22},
        {0x43, 2, 14}, {0x58, 2, 12}, {0x56, 2, 15}, {0x59, 2, 15}, {0x5A, 2, 11},
        {0xFF1D, 1, 49}, {0xFF1C, 0, 50}, {0xFF1E, 0, 51}, {0xFF1F, 0, 52},
        // Shift ignored, the other bits exact.
        {0xFF52, 0, 33}, {0xFF52, 1, 33}, {0xFF52, 2, 42}, {0xFF52, 2 | 1, 42}, {0xFF52, 8, 54},
        {0xFF52, 8 | 1, 0}, {0xFF52, 4, 27}, {0xFF54, 0, 34}, {0xFF54, 2, 46}, {0xFF54, 8, 56}, {0xFF54, 4, 32},
        {0x50, 8 | 1, 33}, {0x41, 8, 41}, {0x4E, 8, 34}, {0x45, 8, 45}, {0x42, 8, 24}, {0x42, 8 | 4, 26},
        {0xFF51, 0, 23}, {0xFF51, 2, 39}, {0xFF51, 8, 39}, {0xFF51, 4 | 1, 25},
        {0x46, 8, 29}, {0x46, 8 | 4 | 1, 31},
        {0xFF53, 1, 28}, {0xFF53, 2, 43}, {0xFF53, 8, 43}, {0xFF53, 4, 30},
        // Exact patterns.
        {0xFF55, 0, 54}, {0xFF55, 1, 35}, {0xFF55, 4, 35}, {0xFF50, 0, 53}, {0xFF50, 1, 42},
        {0xFF56, 0, 56}, {0xFF56, 1, 36}, {0xFF56, 4 | 1, 36}, {0xFF57, 0, 55}, {0xFF57, 1, 46},
        {0xFFFF, 0, 4}, {0xFFFF, 4, 5}, {0xFFFF, 1, 0}, {0x44, 8, 4}, {0x4B, 8, 9},
        {0xFF08, 0, 1}, {0xFF08, 2, 6}, {0xFF08, 8, 2}, {0xFF08, 4, 3}, {0xFF08, 8 | 4, 3}, {0xFF08, 1, 0},
        {0x6C, 8, 47}, {0x74, 8, 48},
        // Caps lock is dropped; a small letter finds its capital.
        {0xFF52, 0x80, 33}, {0x63, 2, 14}, {0x7A, 2, 11},
        // Nothing bound.
        {0x61, 0, 0}, {0xFF1B, 0, 0}, {0x43, 0, 0},
    };
    for (const Binding &t_case : kCases)
        EXPECT_EQ(TsField::lookup_mac_keybinding(t_case.key, t_case.modifiers), t_case.action)
            << "key " << std::hex << t_case.key << " modifiers " << t_case.modifiers;
}

TEST_F(FieldKeysTest, BackspaceAtAParagraphStartJoinsAndUndoSplitsAgain)
{
    Show({u"ab", u"cd"});
    Tsactivefield = m_field;
    // At the start of the first paragraph nothing happens.
    Caret(0);
    EXPECT_FALSE(m_field->fdel(1, nullptr, 0));
    EXPECT_EQ(Text(), "ab\ncd");
    Caret(3);
    EXPECT_TRUE(m_field->fdel(1, nullptr, 0));
    EXPECT_EQ(Text(), "abcd");
    ASSERT_EQ(Tsundos->getobject(), m_field);
    Ustruct *t_state = Tsundos->getstate();
    EXPECT_EQ(t_state->type, kTsUndoTyping);
    EXPECT_EQ(t_state->ud.field[TsField::kUndoIndex], 2u);
    EXPECT_EQ(t_state->ud.field[TsField::kUndoJoin], 1u);
    EXPECT_EQ(t_state->paragraphs, nullptr);
    // Undo restores the break and selects it; undo again takes it out.
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Text(), "ab\ncd");
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Text(), "abcd");
    // Forward delete at the end of the last paragraph does nothing.
    Caret(4);
    EXPECT_FALSE(m_field->fdel(4, nullptr, 0));
    EXPECT_EQ(Text(), "abcd");
}

TEST_F(FieldKeysTest, TypingAndDeletingShareOneUndoRecord)
{
    Show({u""});
    Tsactivefield = m_field;
    Caret(0);
    Type("a");
    Type("b");
    Type("c");
    Ustruct *t_state = Tsundos->getstate();
    ASSERT_NE(t_state, nullptr);
    EXPECT_EQ(t_state->type, kTsUndoChangeText);
    EXPECT_EQ(t_state->ud.field[TsField::kUndoIndex], 0u);
    EXPECT_EQ(t_state->ud.field[TsField::kUndoCount], 3u);
    EXPECT_TRUE(m_field->fdel(1, nullptr, 0));
    Type("d");
    EXPECT_EQ(Text(), "abd");
    t_state = Tsundos->getstate();
    EXPECT_EQ(t_state->type, kTsUndoChangeText);
    EXPECT_EQ(t_state->ud.field[TsField::kUndoIndex], 2u);
    EXPECT_EQ(t_state->ud.field[TsField::kUndoCount], 1u);
    // The d goes and the c comes back; again, and the d is back.
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Text(), "abd");
}

TEST_F(FieldKeysTest, ABreakTypedAfterTypingDropsTheStaleRecord)
{
    Show({u""});
    Tsactivefield = m_field;
    Caret(0);
    Type("abc");
    Caret(0);
    EXPECT_TRUE(m_field->freturn(21, nullptr, 0));
    EXPECT_EQ(Text(), "\nabc");
    // An undo now would have removed "\nab".
    EXPECT_EQ(Tsundos->getstate(), nullptr);
}

TEST_F(FieldKeysTest, ReturnBeforeAVerticalTabKeepsIt)
{
    Show({u"a\vb"});
    Tsactivefield = m_field;
    Caret(1);
    EXPECT_TRUE(m_field->freturn(21, nullptr, 0));
    EXPECT_EQ(Text(), "a\n\vb");
}

TEST_F(FieldKeysTest, DeletingASelectionAcrossABreakIsUndoneWholly)
{
    // [2, 5) is "c", the line end and "d"; [2, 4) ends just after the line
    // end, which the saved copy must hold too.
    const struct
    {
        int32_t start, end;
        const char *after;
    } kCases[] = {{2, 5, "abef"}, {2, 4, "abdef"}, {3, 4, "abcdef"}};
    for (const auto &t_case : kCases)
    {
        Show({u"abc", u"def"});
        Tsactivefield = m_field;
        m_field->seltext(t_case.start, t_case.end, false);
        EXPECT_TRUE(m_field->fdel(1, nullptr, 0));
        EXPECT_EQ(Text(), t_case.after);
        EXPECT_TRUE(Tsundos->undo());
        EXPECT_EQ(Text(), "abc\ndef");
        Tsundos->freestate();
        m_field->Hide();
    }
}

TEST_F(FieldKeysTest, WheelActionsNeedTheirScrollbar)
{
    Show(Lines(20));
    // No vertical scrollbar: nothing, with or without shift.
    EXPECT_FALSE(m_field->fscroll(49, nullptr, 0));
    EXPECT_FALSE(m_field->fscroll(50, nullptr, 0));
    EXPECT_EQ(m_field->gettexty(), 0);
    m_field->AddBar(true, TsRectangle{180, 2, 18, 96});
    m_field->do_recompute(true);
    // 15 % of the visible height 100 - 2 x 2, truncated.
    EXPECT_TRUE(m_field->fscroll(50, nullptr, 0));
    EXPECT_EQ(m_field->gettexty(), 14);
    EXPECT_TRUE(m_field->fscroll(49, nullptr, 0));
    EXPECT_EQ(m_field->gettexty(), 0);
    // To the bottom and back to the top.
    EXPECT_TRUE(m_field->fscroll(55, nullptr, 0));
    EXPECT_GT(m_field->gettexty(), 0);
    EXPECT_TRUE(m_field->fscroll(53, nullptr, 0));
    EXPECT_EQ(m_field->gettexty(), 0);
}

TEST_F(FieldKeysTest, ComposedTextIsReplacedAndEndsWithoutAnUndoRecord)
{
    Show({u"xy"});
    Tsactivefield = m_field;
    Caret(1);
    int32_t s = -1, e = -1;
    EXPECT_FALSE(m_field->getcompositionrange(s, e));
    m_field->startcomposition();
    Type("ka");
    EXPECT_EQ(Text(), "xkay");
    ASSERT_TRUE(m_field->getcompositionrange(s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(1, 3));
    // Each update replaces what was composed before.
    Type("\xe3\x81\x8b");
    EXPECT_EQ(Text(), "x\xe3\x81\x8by");
    ASSERT_TRUE(m_field->getcompositionrange(s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(1, 2));
    EXPECT_EQ(Tsundos->getstate(), nullptr);
    // Ending with delete takes the composed text out.
    m_field->stopcomposition(true, false);
    EXPECT_EQ(Text(), "xy");
    EXPECT_FALSE(m_field->getcompositionrange(s, e));
}

TEST_F(FieldKeysTest, DeletingTheCompositionKeepsComposing)
{
    Show({u"ab"});
    Tsactivefield = m_field;
    Caret(2);
    m_field->startcomposition();
    Type("zz");
    m_field->deletecomposition();
    EXPECT_EQ(Text(), "ab");
    int32_t s = -1, e = -1;
    ASSERT_TRUE(m_field->getcompositionrange(s, e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(2, 2));
    m_field->stopcomposition(false, false);
    EXPECT_FALSE(TsField::composing);
}


// Where each line of the first paragraph starts and how wide it is.
std::vector<std::pair<int32_t, int32_t>> LinesOf(TsParagraph *p_paragraph)
{
    std::vector<std::pair<int32_t, int32_t>> t_lines;
    TsLine *t_line = p_paragraph->getlines();
    if (t_line == nullptr)
        return t_lines;
    do
    {
        t_lines.emplace_back(t_line->GetFirstBlock() != nullptr ? t_line->GetFirstBlock()->GetOffset() : -1,
                             t_line->getwidth());
        t_line = t_line->next();
    } while (t_line != p_paragraph->getlines());
    return t_lines;
}

// Keys typed one at a time into a long wrapped paragraph, at a line's start,
// into the first word of a line (a space there lets the word's start move
// up), in the middle of a word, after a space and near the end, with words
// too long for a line, a tab and a vertical tab: after each key the lines
// break, measure and add up to the field's text height as a layout of the
// whole field from scratch gives them.
TEST_F(FieldKeysTest, TypingIntoAWrappedParagraphBreaksItsLinesAsAWholeLayoutDoes)
{
    // Native text, text with a Greek letter (stored as UTF-16) and text
    // with a Hebrew word (a right-to-left run).
    const char16_t *const kFirstWords[] = {u"plain", u"\u03BBambda", u"\u05E9\u05DC\u05D5\u05DD"};
    int t_checked = 0;
    for (const char16_t *t_first_word : kFirstWords)
    {
        SCOPED_TRACE(std::string(t_first_word == kFirstWords[0] ? "native" : t_first_word == kFirstWords[1] ? "UTF-16" : "right to left"));
        std::u16string t_long = t_first_word;
        const char16_t *const kWords[] = {u"the", u"field", u"holds", u"text", u"of", u"many", u"lines", u"which", u"wrap"};
        for (int i = 0; i < 120; i++)
        {
            t_long += u' ';
            t_long += kWords[(i * 7) % 9];
        }
        Show({t_long, u"second paragraph"});
        TsParagraph *t_paragraph = m_field->getparagraphs();
        std::vector<std::pair<int32_t, int32_t>> t_start = LinesOf(t_paragraph);
        ASSERT_GT(t_start.size(), 8u);
        const int32_t t_positions[] = {t_start[4].first, t_start[5].first + 2, t_start[6].first + 1,
                                       t_start[3].first - 1, int32_t(t_long.size()) - 3};
        const char *const kKeys[] = {"a", " ", "b", "c", " ", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                     "n", "o", "\t", "q", "r", "s", "t", "\v", "v", "w", "x", "y", "z", " ", "q"};
        for (int32_t t_position : t_positions)
        {
            Caret(t_position);
            for (const char *t_key : kKeys)
            {
                Type(t_key);
                std::vector<std::pair<int32_t, int32_t>> t_typed = LinesOf(t_paragraph);
                int32_t t_height = m_field->gettextheight_laid();
                m_field->do_recompute(true);
                EXPECT_EQ(t_typed, LinesOf(t_paragraph)) << "at " << t_position << " after " << t_key;
                EXPECT_EQ(t_height, m_field->gettextheight_laid()) << "at " << t_position << " after " << t_key;
                t_checked++;
            }
        }
        // The next paragraph set replaces this one.
        Tsundos->freestate();
        m_field->Hide();
    }
    EXPECT_EQ(t_checked, 450);
}

TEST_F(FieldKeysTest, TextTypedShortOfMemoryStopsWhereMemoryRanOut)
{
    static const char kTyped[] = "a\xD0\xB6" "c";
    // Each allocation of typing "aжc" fails in turn (the second character,
    // not native, makes the kept text grow into Unicode): the field gets the
    // start of the text, never the text with a character left out of it.
    auto t_type = [this](uint64_t p_failing) {
        Show({u""});
        Tsactivefield = m_field;
        Caret(0);
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(kTyped), uindex_t(strlen(kTyped)),
                                            kTsStringEncodingUTF8, false, t_text));
        EXPECT_TRUE(TsMemorySetFailingAllocation(p_failing));
        m_field->typetext(t_text);
        uint64_t t_count = TsMemoryGetAllocationCount();
        EXPECT_TRUE(TsMemorySetFailingAllocation(0));
        TsValueRelease(t_text);
        std::string t_typed = Text();
        Tsundos->freestate();
        Tsactivefield = nullptr;
        m_field->Hide();
        return std::make_pair(t_count, t_typed);
    };
    auto [t_count, t_all] = t_type(0);
    ASSERT_EQ(t_all, kTyped);
    for (uint64_t i = 1; i <= t_count; i++)
    {
        std::string t_typed = t_type(i).second;
        EXPECT_EQ(t_typed, std::string(kTyped).substr(0, t_typed.size())) << "allocation " << i << " of " << t_count;
    }
}

} // namespace
