// Compacting a stack: buttons and fields drop the per-card records of cards
// that do not hold them (looked up through their outermost group), keep
// the shared record (id 0), and keep only that one when their hilite or
// text is shared; substacks are compacted too.

#include <gtest/gtest.h>

#include "../stack_support.h"

#include "objects/card_data.h"

namespace
{

using namespace stack_test;

class StackCompactTest : public StackFixture
{
protected:
    static void Give(TsControl *p_control, std::initializer_list<uint32_t> p_ids)
    {
        for (uint32_t t_id : p_ids)
            static_cast<TsOpaqueControl *>(p_control)->appendcarddata(new TsCdata(t_id));
    }
    static std::vector<uint32_t> Ids(TsControl *p_control)
    {
        std::vector<uint32_t> t_ids;
        TsCdata *t_head = static_cast<TsOpaqueControl *>(p_control)->getcarddata();
        TsCdata *t_data = t_head;
        if (t_data != nullptr)
            do
            {
                t_ids.push_back(t_data->getid());
                t_data = t_data->next();
            } while (t_data != t_head);
        return t_ids;
    }
    uint32_t Card(int p_index) const { return m_cards[p_index]->getid(); }
};

TEST_F(StackCompactTest, RecordsOfCardsWithoutTheControlGo)
{
    // An id no card has is judged by the current card (card one), as the
    // stack's id check does.
    const uint32_t t_gone = 99999;
    // OK is on card one only; inner is in the card group on card one; F is
    // in a group inside the background that all three cards hold.
    Give(m_ok, {0, Card(0), Card(1), t_gone});
    Give(m_inner, {Card(0), Card(2)});
    Give(m_field, {Card(0), Card(1), Card(2), t_gone});
    m_stack->compact();
    EXPECT_EQ(Ids(m_ok), (std::vector<uint32_t>{0, Card(0), t_gone}));
    EXPECT_EQ(Ids(m_inner), (std::vector<uint32_t>{Card(0)}));
    EXPECT_EQ(Ids(m_field), (std::vector<uint32_t>{Card(0), Card(1), Card(2), t_gone}));
}

TEST_F(StackCompactTest, SharedHiliteAndSharedTextKeepOnlyTheSharedRecord)
{
    m_ok->setflag(true, 0x10000);     // sharedHilite
    m_field->setflag(true, 0x100000); // sharedText
    Give(m_ok, {Card(0), 0, Card(0)});
    Give(m_field, {Card(1), 0});
    m_stack->compact();
    EXPECT_EQ(Ids(m_ok), (std::vector<uint32_t>{0}));
    EXPECT_EQ(Ids(m_field), (std::vector<uint32_t>{0}));
}

TEST_F(StackCompactTest, SubstacksAreCompactedToo)
{
    TsStack *t_sub = new TsStack;
    t_sub->setname_cstring("sub");
    TsCard *t_card = new TsCard;
    t_card->setid(t_sub->newid());
    t_sub->appendcard(t_card);
    TsOpaqueButton *t_button = new TsOpaqueButton;
    t_button->setid(t_sub->newid());
    t_sub->appendcontrol(t_button);
    t_button->setparent(t_sub);
    t_card->newcontrol(t_button);
    TsCard *t_empty = new TsCard;
    t_empty->setid(t_sub->newid());
    t_sub->appendcard(t_empty);
    m_stack->appendsubstack(t_sub);
    Give(t_button, {t_card->getid(), t_empty->getid()});
    m_stack->compact();
    EXPECT_EQ(Ids(t_button), (std::vector<uint32_t>{t_card->getid()}));
}

} // namespace
