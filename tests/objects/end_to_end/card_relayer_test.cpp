// Moving controls between the layers of a card: to a layer number with and
// without relayerGroupedControls, the moves a card refuses, the card's and
// the group's own reordering operations, the group nesting bound, and the
// new order kept through a save and a reload of the stack.

#include "../stack_support.h"

#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

using namespace stack_test;

namespace
{

// The layers of a card bottom first, a group's children in parentheses:
// "B(bb N(F)) B2() OK G1(inner)".
std::string DescribeControl(TsControl *p_control)
{
    std::string t_text = TextOf(TsNameGetString(p_control->getname()));
    TsGroup *t_group = TsGroupFromObject(p_control);
    if (t_group == nullptr)
        return t_text;
    t_text += "(";
    TsControl *t_children = t_group->getcontrols();
    if (t_children != nullptr)
    {
        TsControl *t_child = t_children;
        do
        {
            t_text += (t_child == t_children ? "" : " ") + DescribeControl(t_child);
            t_child = TsRingNext(t_child);
        } while (t_child != t_children);
    }
    return t_text + ")";
}

std::string DescribeLayers(TsCard *p_card)
{
    std::string t_text;
    TsObjptr *t_layers = p_card->getlayers();
    if (t_layers == nullptr)
        return t_text;
    TsObjptr *t_entry = t_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        t_text += (t_entry == t_layers ? "" : " ") + (t_control != nullptr ? DescribeControl(t_control) : "?");
        t_entry = t_entry->next();
    } while (t_entry != t_layers);
    return t_text;
}

class CardRelayerTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        Tsrelayergrouped = false;
    }
    void TearDown() override
    {
        Tsrelayergrouped = false;
        Tsstackfileversion = 7000;
        StackFixture::TearDown();
    }

    // The fixture's stack made afresh.
    void Rebuild()
    {
        TearDown();
        m_cards.clear();
        m_others.clear();
        SetUp();
    }

    uint32_t LayerOf(TsControl *p_control)
    {
        uint32_t t_layer = 0;
        return m_cards[0]->count(kTsObjectTypeAnyControl, 0, p_control, t_layer, false) ? t_layer : 0;
    }

    TsControl *ByName(const char *p_name)
    {
        for (TsControl *t_control : std::initializer_list<TsControl *>{m_background, m_background2, m_nested,
                                                                      m_cardgroup, m_bb, m_field, m_ok, m_inner})
            if (TextOf(TsNameGetString(t_control->getname())) == p_name)
                return t_control;
        return nullptr;
    }
};

// [SECTION] Moving to a layer number

TEST_F(CardRelayerTest, AControlMovesToTheLayerAskedAroundGroupsItDoesNotEnter)
{
    // B 1, bb 2, N 3, F 4, B2 5, OK 6, G1 7, inner 8.
    struct Case
    {
        const char *control;
        uint16_t layer;
        bool grouped;
        const char *order; // the card's layers afterwards
        uint32_t new_layer;
    };
    const Case t_cases[] = {
        {"OK", 1, false, "OK B(bb N(F)) B2() G1(inner)", 1},
        {"OK", 32767, false, "B(bb N(F)) B2() G1(inner) OK", 8},
        {"OK", 6, false, "B(bb N(F)) B2() OK G1(inner)", 6},
        // Below it lies a control inside B: a layer short of B's end goes
        // below B, one past B's last child above it.
        {"OK", 3, false, "OK B(bb N(F)) B2() G1(inner)", 1},
        {"OK", 5, false, "B(bb N(F)) OK B2() G1(inner)", 5},
        // Past the last child of the topmost group is the top.
        {"OK", 8, false, "B(bb N(F)) B2() G1(inner) OK", 8},
        // A group moves with everything inside it.
        {"B", 32767, false, "B2() OK G1(inner) B(bb N(F))", 5},
        {"G1", 1, false, "G1(inner) B(bb N(F)) B2() OK", 1},
        // With grouped relayering a control enters the group below it, or
        // goes just above the grouped control below it.
        {"OK", 6, true, "B(bb N(F)) B2(OK) G1(inner)", 6},
        {"OK", 3, true, "B(bb OK N(F)) B2() G1(inner)", 3},
        {"OK", 4, true, "B(bb N(OK F)) B2() G1(inner)", 4},
        // and leaves its group for the card.
        {"inner", 1, true, "inner B(bb N(F)) B2() OK G1()", 1},
        {"F", 32767, true, "B(bb N()) B2() OK G1(inner) F", 8},
        {"F", 1, true, "F B(bb N()) B2() OK G1(inner)", 1},
    };
    for (const Case &t_case : t_cases)
    {
        Rebuild();
        m_stack->open();
        Tsrelayergrouped = t_case.grouped;
        TsControl *t_control = ByName(t_case.control);
        ASSERT_TRUE(m_cards[0]->relayer(t_control, t_case.layer)) << t_case.control << " " << t_case.layer;
        EXPECT_EQ(DescribeLayers(m_cards[0]), t_case.order) << t_case.control << " " << t_case.layer;
        EXPECT_EQ(LayerOf(t_control), t_case.new_layer) << t_case.control << " " << t_case.layer;
        // It stays open, once, with the right owner, and the stack's list
        // holds exactly the card's top-level controls.
        EXPECT_EQ(t_control->getopencount(), 1u) << t_case.control;
        TsObject *t_owner = t_control->getparent();
        bool t_top_level = m_cards[0]->getobjptrforcontrol(t_control) != nullptr;
        EXPECT_EQ(t_owner == m_cards[0], t_top_level) << t_case.control;
        uint32_t t_in_stack = 0;
        TsControl *t_controls = m_stack->getcontrols();
        TsControl *t_each = t_controls;
        do
        {
            if (t_each == t_control)
                t_in_stack++;
            t_each = TsRingNext(t_each);
        } while (t_each != t_controls);
        EXPECT_EQ(t_in_stack, t_top_level ? 1u : 0u) << t_case.control;
    }
}

TEST_F(CardRelayerTest, TheCardRefusesAndChangesNothing)
{
    const std::string t_order = "B(bb N(F)) B2() OK G1(inner)";
    // Not open.
    EXPECT_FALSE(m_cards[0]->relayer(m_ok, 1));
    m_stack->open();
    EXPECT_EQ(DescribeLayers(m_cards[0]), t_order);
    // A grouped control while grouped controls stay in their groups.
    EXPECT_FALSE(m_cards[0]->relayer(m_inner, 1));
    EXPECT_EQ(m_inner->getparent(), m_cardgroup);
    // A control of another card.
    TsControl *t_other = Make<TsOpaqueButton>("other");
    m_stack->appendcontrol(t_other);
    t_other->setparent(m_stack);
    m_cards[1]->newcontrol(t_other);
    t_other->setparent(m_cards[1]);
    EXPECT_FALSE(m_cards[0]->relayer(t_other, 1));
    EXPECT_EQ(DescribeLayers(m_cards[0]), t_order);
    EXPECT_EQ(DescribeLayers(m_cards[1]), "B(bb N(F)) other");
}

TEST_F(CardRelayerTest, NoMoveNestsGroupsDeeperThanAStackFileKeeps)
{
    // A chain of groups as deep as a file may hold, on top of card 1.
    TsGroup *t_top = MakeGroup("D", false);
    m_stack->appendcontrol(t_top);
    t_top->setparent(m_stack);
    m_cards[0]->newcontrol(t_top);
    TsGroup *t_deepest = t_top;
    for (uint32_t t_level = 2; t_level <= kTsGroupNestingLimit; t_level++)
    {
        TsGroup *t_inner = MakeGroup("D", false);
        t_deepest->appendcontrol(t_inner);
        t_deepest = t_inner;
    }
    TsGroup *t_mover = MakeGroup("H", false);
    m_stack->appendcontrol(t_mover);
    t_mover->setparent(m_stack);
    m_cards[0]->newcontrol(t_mover);
    m_stack->open();
    Tsrelayergrouped = true;
    uint16_t t_below = uint16_t(LayerOf(t_deepest) + 1);
    // A group would be level 257; a button is level 256.
    EXPECT_FALSE(m_cards[0]->relayer(t_mover, t_below));
    EXPECT_EQ(t_mover->getparent(), m_cards[0]);
    // (The button lies below the chain: its move counts the layers without it.)
    EXPECT_TRUE(m_cards[0]->relayer(m_ok, uint16_t(t_below - 1)));
    EXPECT_EQ(m_ok->getparent(), t_deepest);
}

// [SECTION] The containers' own reordering

TEST_F(CardRelayerTest, CardsAndGroupsReorderRemoveAndInsertTheirOwnControls)
{
    TsCard *t_card = m_cards[0];
    // Already just below, or already on top: nothing.
    t_card->relayercontrol(m_background2, m_ok);
    t_card->relayercontrol(m_cardgroup, nullptr);
    EXPECT_EQ(DescribeLayers(t_card), "B(bb N(F)) B2() OK G1(inner)");
    t_card->relayercontrol(m_ok, m_background);
    EXPECT_EQ(DescribeLayers(t_card), "OK B(bb N(F)) B2() G1(inner)");
    t_card->relayercontrol(m_ok, nullptr);
    EXPECT_EQ(DescribeLayers(t_card), "B(bb N(F)) B2() G1(inner) OK");

    t_card->relayercontrol_remove(m_ok);
    EXPECT_EQ(DescribeLayers(t_card), "B(bb N(F)) B2() G1(inner)");
    EXPECT_EQ(m_stack->getcontrols()->TsDLlist::prev(), m_cardgroup);
    t_card->relayercontrol_insert(m_ok, m_background2);
    EXPECT_EQ(DescribeLayers(t_card), "B(bb N(F)) OK B2() G1(inner)");
    EXPECT_EQ(m_stack->getcontrols()->TsDLlist::prev(), m_ok);

    m_background->relayercontrol(m_nested, m_bb);
    EXPECT_EQ(DescribeControl(m_background), "B(N(F) bb)");
    m_background->relayercontrol(m_nested, nullptr);
    EXPECT_EQ(DescribeControl(m_background), "B(bb N(F))");
    m_background->relayercontrol_remove(m_bb);
    EXPECT_EQ(DescribeControl(m_background), "B(N(F))");
    m_cardgroup->relayercontrol_insert(m_bb, m_inner);
    EXPECT_EQ(DescribeControl(m_cardgroup), "G1(bb inner)");
    EXPECT_EQ(m_bb->getparent(), m_cardgroup);
}

// [SECTION] Saved and read again

TEST_F(CardRelayerTest, TheNewOrderIsWhatTheStackFileKeeps)
{
    m_stack->open();
    Tsrelayergrouped = true;
    ASSERT_TRUE(m_cards[0]->relayer(m_ok, 1));
    ASSERT_TRUE(m_cards[0]->relayer(m_inner, 4));
    const std::string t_order = "OK B(bb inner N(F)) B2() G1()";
    ASSERT_EQ(DescribeLayers(m_cards[0]), t_order);
    m_stack->close();

    Tsstackfileversion = 7000;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    ASSERT_EQ(m_stack->save(t_out, 0, false), IO_NORMAL);
    IO_write_uint1(0, t_out);
    const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
    std::vector<uint8_t> t_bytes(t_data, t_data + TsS_fsize(t_out));
    TsS_close(t_out);

    TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
    TsStack *t_read = new TsStack;
    t_read->setparent(m_dispatch);
    m_others.push_back(t_read);
    uint8_t t_tag = 0;
    ASSERT_EQ(IO_read_uint1(t_tag, t_in), IO_NORMAL);
    ASSERT_EQ(t_read->load(t_in, 7000, t_tag), IO_NORMAL);
    TsS_close(t_in);
    t_read->checksharedgroups();
    t_read->open();
    EXPECT_EQ(DescribeLayers(t_read->getcurcard()), t_order);
    t_read->close();
}

} // namespace
