// The lists a card answers of the groups and controls placed on it, on a
// stack with a shared background, a background on one card, a card group
// and nested groups: what each list takes, how the control lists go into
// groups (an empty group an empty line), and that a closed card forgets the
// controls it looked up for a list.

#include "../stack_support.h"

#include "script/exec_context.h"

using namespace stack_test;

namespace
{

class CardPropertiesTest : public StackFixture
{
protected:
    typedef void (TsCard::*Getter)(TsExecContext &, TsStringRef &);

    std::string List(TsCard *p_card, Getter p_getter)
    {
        TsExecContext t_ctxt;
        TsStringRef t_list = nullptr;
        (p_card->*p_getter)(t_ctxt, t_list);
        std::string t_text = t_list != nullptr ? TextOf(t_list) : "<none>";
        TsValueRelease(t_list);
        for (char &t_char : t_text)
            if (t_char == '\n')
                t_char = '|';
        return t_text;
    }
    std::string ControlList(TsCard *p_card, bool p_ids)
    {
        TsExecContext t_ctxt;
        TsStringRef t_list = nullptr;
        if (p_ids)
            p_card->GetControlIds(t_ctxt, p_card->getid(), t_list);
        else
            p_card->GetControlNames(t_ctxt, p_card->getid(), t_list);
        std::string t_text = t_list != nullptr ? TextOf(t_list) : "<none>";
        TsValueRelease(t_list);
        for (char &t_char : t_text)
            if (t_char == '\n')
                t_char = '|';
        return t_text;
    }
};

TEST_F(CardPropertiesTest, EachListTakesItsGroupsAndControlsInLayerOrder)
{
    // Card 1: background B (shared: on three cards) holding bb and N(F),
    // background B2 on this card only, button OK, card group G1(inner).
    m_stack->open();
    TsCard *t_card = m_cards[0];
    EXPECT_EQ(List(t_card, &TsCard::GetBackgroundNames), "B|B2");
    EXPECT_EQ(List(t_card, &TsCard::GetSharedGroupNames), "B");
    EXPECT_EQ(List(t_card, &TsCard::GetGroupNames), "B|B2|G1");
    EXPECT_EQ(List(t_card, &TsCard::GetChildControlNames), "B|B2|OK|G1");
    EXPECT_EQ(ControlList(t_card, false), "B|bb|N|F|B2||OK|G1|inner");
    auto t_id = [](TsObject *p_object) { return std::to_string(p_object->getid()); };
    EXPECT_EQ(List(t_card, &TsCard::GetBackgroundIds), t_id(m_background) + "|" + t_id(m_background2));
    EXPECT_EQ(List(t_card, &TsCard::GetSharedGroupIds), t_id(m_background));
    EXPECT_EQ(List(t_card, &TsCard::GetGroupIds),
              t_id(m_background) + "|" + t_id(m_background2) + "|" + t_id(m_cardgroup));
    EXPECT_EQ(List(t_card, &TsCard::GetChildControlIds),
              t_id(m_background) + "|" + t_id(m_background2) + "|" + t_id(m_ok) + "|" + t_id(m_cardgroup));
    EXPECT_EQ(ControlList(t_card, true), t_id(m_background) + "|" + t_id(m_bb) + "|" + t_id(m_nested) + "|" +
                                             t_id(m_field) + "|" + t_id(m_background2) + "||" + t_id(m_ok) + "|" +
                                             t_id(m_cardgroup) + "|" + t_id(m_inner));
    // The group's own lists, as the card's control lists use them.
    TsExecContext t_ctxt;
    TsStringRef t_list = nullptr;
    m_background->GetChildControlNames(t_ctxt, t_list);
    EXPECT_EQ(TextOf(t_list), "bb\nN");
    TsValueRelease(t_list);
    m_background->GetControlNames(t_ctxt, 0, t_list);
    EXPECT_EQ(TextOf(t_list), "bb\nN\nF");
    TsValueRelease(t_list);
}

TEST_F(CardPropertiesTest, AClosedCardAnswersAndForgetsWhatItLookedUp)
{
    TsCard *t_card = m_cards[1];
    EXPECT_EQ(List(t_card, &TsCard::GetBackgroundNames), "B");
    EXPECT_EQ(ControlList(t_card, false), "B|bb|N|F");
    ASSERT_NE(t_card->getlayers(), nullptr);
    EXPECT_EQ(t_card->getlayers()->peekref(), nullptr);
    // No default button.
    TsExecContext t_ctxt;
    TsStringRef t_button = nullptr;
    t_card->GetDefaultButton(t_ctxt, t_button);
    EXPECT_EQ(t_button, nullptr);
}

} // namespace
