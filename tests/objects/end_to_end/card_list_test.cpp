// The recent-card history and the pushed-card list: one entry for a card
// visited twice in a row, at most 32 entries listed however many visits,
// every entry of a card that goes removed, steps back and forth around the
// ring, the pushed cards taken back newest first and the home stack's card
// for an empty list, and going to an entry opening its stack.

#include "../stack_support.h"

#include "objects/card_list.h"
#include "objects/stack_list.h"
#include "script/globals.h"

using namespace stack_test;

namespace
{

class CardListTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        Tsstacks = new TsStacklist;
        Tsrecent = new TsCardlist;
        Tscstack = new TsCardlist;
    }
    void TearDown() override
    {
        delete Tsrecent;
        delete Tscstack;
        Tsrecent = Tscstack = nullptr;
        TsStackDispatcher.gethome = nullptr;
        StackFixture::TearDown();
        delete Tsstacks;
        Tsstacks = nullptr;
        Tstopstackptr = nullptr;
    }
    std::string Names(TsStack *p_stack = nullptr)
    {
        TsExecContext t_ctxt;
        TsStringRef t_list = nullptr;
        EXPECT_TRUE(Tsrecent->GetRecent(t_ctxt, p_stack, true, t_list));
        std::string t_text = TextOf(t_list);
        TsValueRelease(t_list);
        return t_text;
    }
};

TEST_F(CardListTest, ACardVisitedTwiceInARowIsRecordedOnce)
{
    Tsrecent->addcard(m_cards[0]);
    Tsrecent->addcard(m_cards[0]);
    Tsrecent->addcard(m_cards[1]);
    EXPECT_EQ(Names(), "two\none");
    Tsrecent->addcard(m_cards[0]);
    EXPECT_EQ(Names(), "one\ntwo\none");
}

TEST_F(CardListTest, LockedRecentCardsRecordNothing)
{
    Tslockrecent = true;
    Tsrecent->addcard(m_cards[0]);
    Tslockrecent = false;
    EXPECT_TRUE(Tsrecent->isempty());
}

TEST_F(CardListTest, FortyVisitsListAtMostThirtyTwo)
{
    for (int i = 0; i < 40; i++)
        Tsrecent->addcard(m_cards[i % 3]);
    std::string t_names = Names();
    EXPECT_EQ(std::count(t_names.begin(), t_names.end(), '\n') + 1, 32);
    // The newest is first: visit 40 was of card 39 % 3 = 0.
    EXPECT_EQ(t_names.substr(0, 4), "one\n");
}

TEST_F(CardListTest, ACardThatGoesLeavesEveryEntry)
{
    for (int t_index : {0, 1, 0, 1, 2})
        Tsrecent->addcard(m_cards[t_index]);
    Tscstack->pushcard(m_cards[1]);
    Tsrecent->deletecard(m_cards[1]);
    Tscstack->deletecard(m_cards[1]);
    EXPECT_EQ(Names(), "three\none\none");
    EXPECT_TRUE(Tscstack->isempty());
    // The newest entry itself goes too.
    Tsrecent->deletecard(m_cards[2]);
    EXPECT_EQ(Names(), "one\none");
}

TEST_F(CardListTest, ACardTakenOutOfItsStackIsForgotten)
{
    Tsrecent->addcard(m_cards[0]);
    Tsrecent->addcard(m_cards[1]);
    Tscstack->pushcard(m_cards[1]);
    m_stack->removecard(m_cards[1]);
    EXPECT_EQ(Names(), "one");
    EXPECT_TRUE(Tscstack->isempty());
    m_stack->appendcard(m_cards[1]);
}

TEST_F(CardListTest, StepsGoToOlderEntriesBackAndNewerOnesForth)
{
    for (int t_index : {0, 1, 2})
        Tsrecent->addcard(m_cards[t_index]);
    // Newest first: three, two, one; the ring comes round.
    EXPECT_EQ(Tsrecent->getrel(0), m_cards[2]);
    EXPECT_EQ(Tsrecent->getrel(-1), m_cards[1]);
    EXPECT_EQ(Tsrecent->getrel(-2), m_cards[0]);
    EXPECT_EQ(Tsrecent->getrel(-3), m_cards[2]);
    EXPECT_EQ(Tsrecent->getrel(1), m_cards[0]);
    EXPECT_EQ(Tsrecent->getrel(-3000000), m_cards[2]);
    TsCardlist t_empty;
    EXPECT_EQ(t_empty.getrel(-1), nullptr);
}

TEST_F(CardListTest, GoingToAnEntryOpensItsStackOnThatCard)
{
    Tsrecent->addcard(m_cards[0]);
    Tsrecent->addcard(m_cards[2]);
    Tsdefaultstackptr = nullptr;
    Tsrecent->gorel(-1);
    EXPECT_EQ(m_stack->getcurcard(), m_cards[0]);
    EXPECT_NE(m_stack->getopencount(), 0u);
    EXPECT_EQ(Tsdefaultstackptr, m_stack);
    // The open recorded the card it opened on: it is the newest already.
    EXPECT_EQ(Names(), "one\nthree");
    Tsrecent->godirect(true);
    EXPECT_EQ(m_stack->getcurcard(), m_cards[0]);
    Tsrecent->godirect(false);
    EXPECT_EQ(m_stack->getcurcard(), m_cards[2]);
    m_stack->close();
}

TEST_F(CardListTest, PushedCardsComeBackNewestFirstThenTheHomeCard)
{
    Tscstack->pushcard(m_cards[0]);
    Tscstack->pushcard(m_cards[2]);
    Tscstack->pushcard(nullptr);
    EXPECT_EQ(Tscstack->popcard(), m_cards[2]);
    EXPECT_EQ(Tscstack->popcard(), m_cards[0]);
    EXPECT_EQ(Tscstack->popcard(), nullptr);
    static TsStack *s_home = nullptr;
    s_home = m_stack;
    m_stack->setcurcard(m_cards[1]);
    TsStackDispatcher.gethome = []() { return s_home; };
    EXPECT_EQ(Tscstack->popcard(), m_cards[1]);
}

} // namespace
