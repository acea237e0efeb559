// A card's new id: every button's and field's per-card data for the old id
// (the first record each) follows it, data of other cards stays, and ids
// that another object of the stack holds are refused with their number.

#include "../stack_support.h"

#include "objects/card_data.h"
#include "script/error_codes.h"

using namespace stack_test;

namespace
{

class ObjectIdentityTest : public StackFixture
{
protected:
    // The card ids of [p_control]'s per-card data records, in ring order.
    static std::string DataIds(TsControl *p_control)
    {
        TsCdata *t_first = static_cast<TsOpaqueControl *>(p_control)->getcarddata();
        std::string t_text;
        if (t_first == nullptr)
            return t_text;
        TsCdata *t_data = t_first;
        do
        {
            t_text += (t_data == t_first ? "" : " ") + std::to_string(t_data->getid());
            t_data = t_data->next();
        } while (t_data != t_first);
        return t_text;
    }
    static void AddData(TsControl *p_control, uint32_t p_card_id)
    {
        static_cast<TsOpaqueControl *>(p_control)->appendcarddata(new TsCdata(p_card_id));
    }
};

TEST_F(ObjectIdentityTest, ACardsNewIdCarriesThePerCardDataOfButtonsAndFields)
{
    const uint32_t t_old = m_cards[0]->getid(), t_other = m_cards[1]->getid();
    AddData(m_bb, t_other);
    AddData(m_bb, t_old);
    AddData(m_bb, t_old); // only the first record of a control moves
    AddData(m_field, t_old);
    AddData(m_inner, t_old);

    TsExecContext t_ctxt;
    m_cards[0]->SetId(t_ctxt, 5000);
    EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(m_cards[0]->getid(), 5000u);
    EXPECT_EQ(DataIds(m_bb), std::to_string(t_other) + " 5000 " + std::to_string(t_old));
    EXPECT_EQ(DataIds(m_field), "5000");
    EXPECT_EQ(DataIds(m_inner), "5000");
    // The stack's counter rose to the new id: the next object takes 5001.
    EXPECT_EQ(m_stack->newid(), 5001u);
}

TEST_F(ObjectIdentityTest, AnIdAnotherObjectHoldsIsRefusedAndNothingChanges)
{
    const struct
    {
        TsObject *object;
        uint32_t taken;
    } t_cases[] = {
        {m_ok, m_bb->getid()},        // a control inside a background
        {m_ok, m_field->getid()},     // a control two groups deep
        {m_ok, m_cards[2]->getid()},  // a card
        {m_cards[0], m_ok->getid()},  // a card asking for a control's id
    };
    for (const auto &t_case : t_cases)
    {
        const uint32_t t_before = t_case.object->getid();
        TsExecContext t_ctxt;
        Tseerror->clear();
        t_case.object->SetId(t_ctxt, t_case.taken);
        EXPECT_EQ(t_ctxt.GetExecStat(), ES_ERROR) << t_case.taken;
        EXPECT_EQ(t_case.object->getid(), t_before);
        TsAutoStringRef t_errors;
        ASSERT_TRUE(Tseerror->copyasstringref(t_errors.Out()));
        EXPECT_EQ(TextOf(t_errors).substr(0, 4), "257,") << TextOf(t_errors);
    }
    Tseerror->clear();
}

} // namespace
