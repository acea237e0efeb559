// Find, mark and sort over the cards of a stack: the search text broken
// into words, find going from card to card (resuming after the last result
// and wrapping round), marking by a find and by a condition seen from each
// card, and a sorted card order that a saved and reloaded stack keeps. The
// fields answer through a stand-in search that knows which cards hold
// which words.

#include "../../objects/stack_support.h"

#include <map>
#include <set>

#include "interface/exec_interface.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

using namespace stack_test;

namespace
{

// The words each card's field "F" holds, by card id; one occurrence each.
std::map<uint32_t, std::set<std::string>> &FieldWords()
{
    static std::map<uint32_t, std::set<std::string>> s_words;
    return s_words;
}

// The card id of the current found text, 0 for none.
uint32_t &FoundCard()
{
    static uint32_t s_card = 0;
    return s_card;
}

bool FakeFieldFind(TsExecContext &, TsControl *p_field, uint32_t p_card_id, uint16_t, TsStringRef p_text, bool p_mark)
{
    // A field whose found text is on this card has nothing after it.
    if (p_mark && Tsfoundfield == p_field && FoundCard() == p_card_id)
        return false;
    if (FieldWords()[p_card_id].count(TextOf(p_text)) == 0)
        return false;
    if (p_mark)
    {
        Tsfoundfield = p_field;
        FoundCard() = p_card_id;
    }
    return true;
}

void FakeClearFound(TsControl *p_field)
{
    if (Tsfoundfield == p_field)
    {
        Tsfoundfield = nullptr;
        FoundCard() = 0;
    }
}

class CardFindSortTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        FieldWords().clear();
        FoundCard() = 0;
        Tsfoundfield = nullptr;
        TsCardFieldSearch = {FakeFieldFind, FakeClearFound, nullptr};
    }
    void TearDown() override
    {
        TsCardFieldSearch = {nullptr, nullptr, nullptr};
        Tsfoundfield = nullptr;
        for (TsStack *t_read : m_read)
            t_read->destroy();
        StackFixture::TearDown();
    }

    void Put(int p_card, const char *p_word) { FieldWords()[m_cards[p_card]->getid()].insert(p_word); }

    // Runs [p_statements] in a function that then answers [p_answer].
    std::string Run(const std::string &p_statements, const std::string &p_answer = "the result")
    {
        Script t_script("function f\n" + p_statements + "\nreturn " + p_answer + "\nend f\n");
        if (!t_script.parsed())
            return "parse error: " + t_script.parseerrors();
        return t_script.call("f");
    }

    std::string CurrentName() { return TextOf(TsNameGetString(m_stack->getcurcard()->getname())); }

    static std::string CardNames(TsStack *p_stack)
    {
        std::string t_names;
        TsCard *t_card = p_stack->getcards();
        do
        {
            t_names += (t_names.empty() ? "" : ",") + TextOf(TsNameGetString(t_card->getname()));
            t_card = t_card->next();
        } while (t_card != p_stack->getcards());
        return t_names;
    }

    static std::string Marked(TsStack *p_stack)
    {
        std::string t_names;
        TsCard *t_card = p_stack->getcards();
        do
        {
            if (t_card->getmark())
                t_names += (t_names.empty() ? "" : ",") + TextOf(TsNameGetString(t_card->getname()));
            t_card = t_card->next();
        } while (t_card != p_stack->getcards());
        return t_names;
    }

    std::vector<TsStack *> m_read;
};

TEST_F(CardFindSortTest, BreaksTheSearchTextByMode)
{
    struct Case
    {
        const char *text;
        uint16_t mode;
        std::vector<std::string> words;
    };
    const Case t_cases[] = {
        {"  gold  silver ", 1, {"gold", "silver"}}, // normal: runs of non-space
        {"gold\tsilver", 3, {"gold", "silver"}},    // word
        {"go ld", 4, {"go", "ld"}},                 // characters
        {"   ", 1, {"   "}},                       // nothing but spaces: unchanged
        {"", 1, {""}},
        {" gold silver", 2, {" gold silver"}},      // whole: the text as it is
        {"gold silver", 5, {"gold silver"}},        // string
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Text(t_case.text));
        TsStringRef *t_words = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TsStack::breakstring(t_text, t_words, t_count, t_case.mode));
        std::vector<std::string> t_got;
        for (uindex_t i = 0; i < t_count; i++)
            t_got.push_back(TextOf(t_words[i]));
        TsStackFreeWords(t_words, t_count);
        EXPECT_EQ(t_got, t_case.words) << "[" << t_case.text << "] mode " << t_case.mode;
    }
}

TEST_F(CardFindSortTest, FindGoesToTheNextCardHoldingTheTextAndWrapsRound)
{
    Put(1, "gold");
    Put(2, "gold");
    EXPECT_EQ(Run("find \"gold\""), "");
    EXPECT_EQ(CurrentName(), "two");
    // Resumes after the found text: the next card that has it.
    EXPECT_EQ(Run("find \"gold\""), "");
    EXPECT_EQ(CurrentName(), "three");
    // Round past the first card, which lacks it, to card two again.
    EXPECT_EQ(Run("find \"gold\""), "");
    EXPECT_EQ(CurrentName(), "two");

    EXPECT_EQ(Run("find \"copper\""), "not found");
    EXPECT_EQ(CurrentName(), "two");
    EXPECT_EQ(Run("find \"\""), "not found");
    EXPECT_EQ(Tsfoundfield, nullptr);
}

TEST_F(CardFindSortTest, EveryWordOfANormalFindMustBeOnOneCard)
{
    Put(0, "gold");
    Put(1, "silver");
    Put(2, "silver");
    Put(2, "gold");
    EXPECT_EQ(Run("find \"silver  gold\""), "");
    EXPECT_EQ(CurrentName(), "three");
    // In string mode the text with its space is one word, on no card.
    EXPECT_EQ(Run("find string \"silver gold\""), "not found");
    EXPECT_EQ(CurrentName(), "three");
}

TEST_F(CardFindSortTest, CardsAndGroupsSetNotToBeSearchedFindNothing)
{
    Put(1, "gold");
    m_cards[1]->setflag(true, kTsCardFlagDontSearch);
    EXPECT_EQ(Run("find \"gold\""), "not found");
    m_cards[1]->setflag(false, kTsCardFlagDontSearch);
    m_nested->setflag(true, kTsGroupFlagDontSearch);
    EXPECT_EQ(Run("find \"gold\""), "not found");
    m_nested->setflag(false, kTsGroupFlagDontSearch);
    EXPECT_EQ(Run("find \"gold\""), "");
    EXPECT_EQ(CurrentName(), "two");
}

TEST_F(CardFindSortTest, WithoutAFieldSearchNothingIsFound)
{
    TsCardFieldSearch = {nullptr, nullptr, nullptr};
    Put(1, "gold");
    EXPECT_EQ(Run("find \"gold\"\nput the result into tFirst\nmark cards by finding \"gold\"",
                  "tFirst & \"/\" & the number of marked cards"),
              "not found/0");
    EXPECT_EQ(CurrentName(), "one");
}

TEST_F(CardFindSortTest, MarksTheCardsWhereAFindSucceeds)
{
    Put(0, "gold");
    Put(2, "gold");
    EXPECT_EQ(Run("mark cards by finding \"gold\"", "the number of marked cards"), "2");
    EXPECT_EQ(Marked(m_stack), "one,three");
    EXPECT_EQ(CurrentName(), "one");
    EXPECT_EQ(Tsfoundfield, nullptr);
    EXPECT_EQ(Run("unmark cards by finding \"gold\"", "the number of marked cards"), "0");
}

TEST_F(CardFindSortTest, MarkWhereSeesEachCardAsThisCard)
{
    EXPECT_EQ(Run("mark cards where the short name of this card contains \"t\"", "the number of marked cards"), "2");
    EXPECT_EQ(Marked(m_stack), "two,three");
    EXPECT_EQ(CurrentName(), "one");
    // A condition that is no boolean or fails counts as false, silently.
    EXPECT_EQ(Run("unmark cards where \"maybe\"\nunmark cards where the short name of card 9 is empty",
                  "the number of marked cards"),
              "2");
    EXPECT_EQ(Run("unmark cards where the short name of this card is \"three\"", "the number of marked cards"), "1");
    EXPECT_EQ(Run("mark all cards", "the number of marked cards"), "3");
    EXPECT_EQ(Run("unmark all cards", "the number of marked cards"), "0");
}

TEST_F(CardFindSortTest, SortedOrderSurvivesSavingAndLoading)
{
    EXPECT_EQ(Run("sort cards descending by the short name of this card", "the short name of this card"), "two");
    EXPECT_EQ(CardNames(m_stack), "two,three,one");

    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    ASSERT_EQ(m_stack->save(t_out, 0, false), IO_NORMAL);
    IO_write_uint1(0, t_out);
    const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
    std::vector<uint8_t> t_bytes(t_data, t_data + TsS_fsize(t_out));
    TsS_close(t_out);

    TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
    TsStack *t_read = new TsStack;
    t_read->setparent(m_dispatch);
    m_read.push_back(t_read);
    uint8_t t_tag = 0;
    ASSERT_EQ(IO_read_uint1(t_tag, t_in), IO_NORMAL);
    ASSERT_EQ(t_read->load(t_in, Tsstackfileversion, t_tag), IO_NORMAL);
    TsS_close(t_in);
    EXPECT_EQ(CardNames(t_read), "two,three,one");
}

TEST_F(CardFindSortTest, SortWithoutAKeyOrStackIsNotDone)
{
    TsExecContext t_ctxt;
    TsInterfaceExecSortCardsOfStack(t_ctxt, m_stack, true, 7, nullptr, false);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(CardNames(m_stack), "one,two,three");
}

} // namespace
