// The focusedObject as text: the long id of the control with the keyboard
// focus on the focused stack's current card, else of that card, and nothing
// while no stack has the focus.

#include "../objects/support.h"

#include "interface/exec_interface_queries.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/exec_context.h"
#include "script/property_codes.h"

#include <gtest/gtest.h>

namespace
{
// Each test picks the current card, sets the global Tsfocusedstackptr and compares the answer with
// a long id as plain text. Behind it stands a stack named "main" with two cards.
class FocusedObjectTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_stack = new TsStack;
        m_stack->setname_cstring("main");
        for (int i = 0; i < 2; i++)
        {
            TsCard *t_card = new TsCard;
            // The stack hands out the ids, so the long ids of the two cards differ and the tests
            // can tell them apart.
            t_card->setid(m_stack->newid());
            m_stack->appendcard(t_card);
            m_cards.push_back(t_card);
        }
    }
    void TearDown() override
    {
        // The global goes first, so that it never points at a destroyed stack.
        Tsfocusedstackptr = nullptr;
        m_stack->destroy();
        ObjectsTest::TearDown();
    }
    std::string Answer()
    {
        TsExecContext t_ctxt;
        TsStringRef t_text = nullptr;
        TsInterfaceEvalFocusedObject(t_ctxt, t_text);
        EXPECT_FALSE(t_ctxt.HasError());
        // A null answer becomes "(none)", which keeps it apart from the empty text the first test
        // expects.
        std::string t_answer = t_text != nullptr ? Native(t_text) : "(none)";
        TsValueRelease(t_text);
        return t_answer;
    }
    static std::string LongId(TsObject *p_object)
    {
        TsValueRef t_id = nullptr;
        EXPECT_TRUE(p_object->names(kTsPropertyLongId, t_id));
        std::string t_text = t_id != nullptr ? Native(static_cast<TsStringRef>(t_id)) : "";
        TsValueRelease(t_id);
        return t_text;
    }
    static std::string Native(TsStringRef p_text)
    {
        char *t_chars = nullptr;
        EXPECT_TRUE(TsStringConvertToCString(p_text, t_chars));
        std::string t_text = t_chars != nullptr ? t_chars : "";
        TsMemoryDeallocate(t_chars);
        return t_text;
    }

    TsStack *m_stack = nullptr;
    std::vector<TsCard *> m_cards;
};

TEST_F(FocusedObjectTest, NothingWhileNoStackHasTheFocus)
{
    Tsfocusedstackptr = nullptr;
    EXPECT_EQ(Answer(), "");
}

TEST_F(FocusedObjectTest, TheCurrentCardOfTheFocusedStackWithoutAFocusedControl)
{
    // The second card is made current, so an answer that took the first card would not match.
    m_stack->setcurcard(m_cards[1]);
    Tsfocusedstackptr = m_stack;
    std::string t_card = LongId(m_cards[1]);
    // LongId gives "" when it gets no id, and two empty texts would compare equal below.
    EXPECT_NE(t_card.find("card id"), std::string::npos) << t_card;
    EXPECT_EQ(Answer(), t_card);
}
} // namespace
