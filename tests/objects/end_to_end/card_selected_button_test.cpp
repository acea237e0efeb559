// The card's selected button of a radio family: buttons numbered among the
// card's card or background buttons (into groups), the hilite read per card
// or shared, and the family kept through the button's record.

#include <gtest/gtest.h>

#include "../stack_support.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"

namespace
{

using namespace stack_test;

class CardSelectedButtonTest : public StackFixture
{
protected:
    static void Hilite(TsControl *p_button, uint32_t p_card_id, bool p_set = true)
    {
        TsCdata *t_data = new TsCdata(p_card_id);
        t_data->setset(p_set);
        static_cast<TsOpaqueControl *>(p_button)->appendcarddata(t_data);
    }
    static void Family(TsControl *p_button, uint8_t p_family)
    {
        static_cast<TsOpaqueControl *>(p_button)->setfamily(p_family);
    }
    static std::string Selected(TsCard *p_card, int32_t p_family, bool p_background)
    {
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(p_card->selectedbutton(p_family, p_background, t_text));
        std::string t_result = ts_test::Text(t_text);
        TsValueRelease(t_text);
        return t_result;
    }
};

TEST_F(CardSelectedButtonTest, NumbersTheHilitedButtonOfTheFamilyOnEachCard)
{
    // Card one: OK (card button 1), inner in the card group (card button 2);
    // bb in background B on every card (bkgnd button 1).
    for (TsControl *t_button : {m_ok, m_inner, m_bb})
        Family(t_button, 3);
    Hilite(m_ok, m_cards[0]->getid(), false);
    Hilite(m_inner, m_cards[0]->getid());
    Hilite(m_bb, m_cards[1]->getid());
    Hilite(m_bb, m_cards[2]->getid(), false);

    const struct
    {
        int card;
        int32_t family;
        bool background;
        const char *result;
    } t_cases[] = {
        {0, 3, false, "card button 2"}, // OK is in the family but not hilited
        {0, 2, false, ""},              // no button of that family
        {0, 3, true, ""},               // bb has no hilite record for card one
        {1, 3, true, "bkgnd button 1"},
        {2, 3, true, ""},               // a record that is not set
        {1, 3, false, ""},              // card two has no card buttons
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Selected(m_cards[t_case.card], t_case.family, t_case.background), t_case.result)
            << "card " << t_case.card + 1 << " family " << t_case.family << (t_case.background ? " bg" : "");

    // Reading the hilites made no records for the cards that had none.
    EXPECT_EQ(TsRingCount(static_cast<TsOpaqueControl *>(m_bb)->getcarddata()), 2u);
}

TEST_F(CardSelectedButtonTest, ASharedHiliteServesEveryCard)
{
    Family(m_bb, 1);
    m_bb->setflag(true, 0x10000); // sharedHilite
    Hilite(m_bb, 0);
    Hilite(m_bb, m_cards[1]->getid(), false); // not read while the hilite is shared
    for (TsCard *t_card : m_cards)
        EXPECT_EQ(Selected(t_card, 1, true), "bkgnd button 1");
}

TEST_F(CardSelectedButtonTest, TheFamilyTravelsThroughTheRecord)
{
    // A new button writes its family; a loaded one keeps it in its kept
    // bytes, and a new family goes into those bytes.
    auto t_round_trip = [](TsOpaqueButton &p_button, TsOpaqueButton &r_loaded) {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        ASSERT_EQ(p_button.save(t_out, 0, false), IO_NORMAL);
        void *t_block = nullptr;
        size_t t_length = 0;
        ASSERT_EQ(TsS_closetakingbuffer(t_out, t_block, t_length), IO_NORMAL);
        // A record is always followed by another byte in a stack file.
        std::vector<uint8_t> t_bytes(static_cast<uint8_t *>(t_block), static_cast<uint8_t *>(t_block) + t_length);
        t_bytes.push_back(0);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        uint8_t t_tag = 0;
        ASSERT_EQ(IO_read_uint1(t_tag, t_in), IO_NORMAL);
        EXPECT_EQ(t_tag, 8);
        EXPECT_EQ(r_loaded.load(t_in, Tsstackfileversion), IO_NORMAL);
        TsS_close(t_in);
        TsMemoryDeallocate(t_block);
    };
    TsOpaqueButton t_new;
    t_new.setfamily(5);
    TsOpaqueButton t_loaded;
    t_round_trip(t_new, t_loaded);
    EXPECT_EQ(t_loaded.getfamily(), 5);
    ASSERT_NE(t_loaded.getbody(), nullptr);

    t_loaded.setfamily(12);
    TsOpaqueButton t_again;
    t_round_trip(t_loaded, t_again);
    EXPECT_EQ(t_again.getfamily(), 12);
    TsOpaqueButton t_copy(t_again);
    EXPECT_EQ(t_copy.getfamily(), 12);
}

} // namespace
