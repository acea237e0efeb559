// Ungrouping puts the group's children where the group stood, in the card's
// layers and in the stack's list of controls alike, wherever the group lies
// in that list.

#include "../stack_support.h"

#include "objects/selection.h"

using namespace stack_test;

namespace
{

// The names of the stack's controls in list order: "B B2 OK G1".
std::string DescribeStackControls(TsStack *p_stack)
{
    std::string t_text;
    TsControl *t_head = p_stack->getcontrols();
    if (t_head == nullptr)
        return t_text;
    TsControl *t_control = t_head;
    do
    {
        t_text += (t_control == t_head ? "" : " ") + TextOf(TsNameGetString(t_control->getname()));
        t_control = TsRingNext(t_control);
    } while (t_control != t_head);
    return t_text;
}

class UngroupTest : public StackFixture
{
protected:
    void TearDown() override
    {
        Tsselected->clear(false);
        // The groups ungrouping set aside for reuse.
        while (Tssavegroupptr != nullptr)
        {
            TsGroup *t_group = Tssavegroupptr;
            TsRingRemove(Tssavegroupptr, t_group);
            t_group->setparent(nullptr);
            delete t_group;
        }
        StackFixture::TearDown();
    }

    // A card group "G" holding buttons "x" and "y", on card 2 only, put at
    // [p_first] ? the head : the tail of the stack's controls.
    TsGroup *AddCardGroup(bool p_first)
    {
        TsGroup *t_group = MakeGroup("G", false);
        t_group->appendcontrol(Make<TsOpaqueButton>("x"));
        t_group->appendcontrol(Make<TsOpaqueButton>("y"));
        if (p_first)
        {
            // Everything else moves behind the new group.
            std::vector<TsControl *> t_rest = {m_background, m_background2, m_ok, m_cardgroup};
            for (TsControl *t_control : t_rest)
                m_stack->removecontrol(t_control);
            m_stack->appendcontrol(t_group);
            for (TsControl *t_control : t_rest)
                m_stack->appendcontrol(t_control);
        }
        else
            m_stack->appendcontrol(t_group);
        t_group->setparent(m_cards[1]);
        m_cards[1]->newcontrol(t_group);
        return t_group;
    }
};

TEST_F(UngroupTest, TheChildrenTakeTheGroupsPlaceWhereverItStands)
{
    struct Case
    {
        bool first;
        const char *before;
        const char *after;
    };
    const Case t_cases[] = {
        {true, "G B B2 OK G1", "x y B B2 OK G1"},
        {false, "B B2 OK G1 G", "B B2 OK G1 x y"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.before);
        TsGroup *t_group = AddCardGroup(t_case.first);
        ASSERT_EQ(DescribeStackControls(m_stack), t_case.before);
        ASSERT_EQ(LayerNames(m_cards[1]), "B G");

        ASSERT_TRUE(TsSelectionUngroup(t_group));
        EXPECT_EQ(DescribeStackControls(m_stack), t_case.after);
        EXPECT_EQ(LayerNames(m_cards[1]), "B x y");
        // Back to the fixture's own stack for the next case.
        TearDown();
        m_cards.clear();
        m_others.clear();
        SetUp();
    }
}

} // namespace
