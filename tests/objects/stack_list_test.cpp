// The open-stack list: the top stack by window mode and order, stacks
// entering on open and leaving on close (with their messages), menus left
// out of the numbered and listed stacks, the destruction list handing its
// stacks to the dispatcher with messages locked, and closing them all.

#include "stack_support.h"

#include "objects/stack_list.h"
#include "script/globals.h"

using namespace stack_test;

namespace
{

// Runs each test against fresh lists held in the engine's globals, because opening, closing and
// deleting a stack reach the lists through Tsstacks and Tstodestroy instead of being handed one.
// Tstopstackptr is the shared result: changes to the open list update it, and the tests read it
// back.
class StackListTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        Tsstacks = new TsStacklist;
        Tstodestroy = new TsStacklist;
    }
    void TearDown() override
    {
        // The lists go before the base class destroys the stacks. A dying stack takes itself out
        // of both lists, so the globals must be null by then, or it would reach freed memory.
        delete Tsstacks;
        delete Tstodestroy;
        Tsstacks = Tstodestroy = nullptr;
        Tstopstackptr = nullptr;
        TsStackDispatcher.destroystack = nullptr;
        StackFixture::TearDown();
    }
    // The stack is given its mode directly and is not opened. m_others makes the base TearDown
    // destroy it, so a test that deletes one itself must first take it out of there.
    TsStack *Other(const char *p_name, uint32_t p_mode)
    {
        TsStack *t_stack = new TsStack;
        t_stack->setparent(m_dispatch);
        t_stack->setname_cstring(p_name);
        t_stack->setmode(p_mode);
        m_others.push_back(t_stack);
        return t_stack;
    }
    // Returns the chosen property of the listed stacks, front first and one per line. The string
    // from stackprops belongs to the caller, hence the release once its text is copied.
    std::string List(uint32_t p_which)
    {
        TsExecContext t_ctxt;
        TsStringRef t_list = nullptr;
        EXPECT_TRUE(Tsstacks->stackprops(t_ctxt, p_which, t_list));
        std::string t_text = TextOf(t_list);
        TsValueRelease(t_list);
        return t_text;
    }
};

constexpr uint32_t kPalette = 4;
constexpr uint32_t kModal = 5;

TEST_F(StackListTest, ATopLevelStackBeatsAPaletteInFrontOfItAndTheFrontMostWinsInAMode)
{
    TsStack *t_palette = Other("palette", kPalette);
    TsStack *t_document = Other("document", 1);
    TsStack *t_second = Other("second", 1);

    ASSERT_TRUE(Tsstacks->add(t_palette));
    EXPECT_EQ(Tstopstackptr, t_palette);
    ASSERT_TRUE(Tsstacks->add(t_document));
    ASSERT_TRUE(Tsstacks->add(t_second));
    EXPECT_EQ(Tstopstackptr, t_second);
    // The order is now palette, second, document. Being in front does not help the palette: mode 4
    // loses to mode 1, and second is the nearer of the two in mode 1.
    Tsstacks->top(t_palette);
    EXPECT_EQ(Tsstacks->getstack(1), t_palette);
    EXPECT_EQ(Tstopstackptr, t_second);
    Tsstacks->top(t_document);
    EXPECT_EQ(Tstopstackptr, t_document);
    EXPECT_EQ(List(kTsPropertyShortName), "document\npalette\nsecond");

    Tsstacks->remove(t_document);
    Tsstacks->remove(t_second);
    EXPECT_EQ(Tstopstackptr, t_palette);
    // Removing a stack that is not listed changes nothing.
    Tsstacks->remove(t_second);
    EXPECT_EQ(Tsstacks->count(), 1u);
    Tsstacks->remove(t_palette);
    EXPECT_TRUE(Tsstacks->isempty());
    EXPECT_EQ(Tstopstackptr, nullptr);
    EXPECT_EQ(Tsstacks->getstack(1), nullptr);
    EXPECT_EQ(List(kTsPropertyShortName), "");
}

TEST_F(StackListTest, StacksAreNumberedFromTheFrontAndAMenuIsNeitherNumberedNorListed)
{
    TsStack *t_back = Other("back", kModal);
    TsStack *t_menu = Other("menu", 8);
    ASSERT_TRUE(Tsstacks->add(t_back));
    ASSERT_TRUE(Tsstacks->add(t_menu));
    EXPECT_EQ(Tsstacks->getstack(1), t_menu); // not a menu until a button owns it
    t_menu->setparent(m_ok);
    // Numbers start at 1, so 0 finds nothing. The menu still occupies position 1, which yields
    // null, and the stack behind it stays at 2.
    EXPECT_EQ(Tsstacks->getstack(0), nullptr);
    EXPECT_EQ(Tsstacks->getstack(1), nullptr);
    EXPECT_EQ(Tsstacks->getstack(2), t_back);
    EXPECT_EQ(Tsstacks->getstack(3), nullptr);
    EXPECT_EQ(List(kTsPropertyShortName), "back");
    // The lower mode wins wherever it stands: the dialog behind the menu.
    EXPECT_EQ(Tstopstackptr, t_back);
    // Back under the dispatcher it is an ordinary stack again, so it can become the top one
    // despite its mode of 8.
    t_menu->setparent(m_dispatch);
    Tsstacks->remove(t_back);
    EXPECT_EQ(Tstopstackptr, t_menu);
    Tsstacks->remove(t_menu);
}

TEST_F(StackListTest, OpeningEntersTheListAtTheFrontAndClosingLeavesItAfterItsMessages)
{
    SetScriptText(m_stack, "on closeStack\nnote \"closeStack\"\nend closeStack\n");
    TsStack *t_other = Other("other", 0);
    t_other->open();
    m_stack->open();
    EXPECT_EQ(m_stack->getmode(), kTsStackModeTopLevel);
    EXPECT_EQ(Tsstacks->getstack(1), m_stack);
    EXPECT_EQ(Tstopstackptr, m_stack);
    // Opening an open stack again brings it forward without a second entry.
    t_other->open();
    EXPECT_EQ(Tsstacks->getstack(1), t_other);
    EXPECT_EQ(Tsstacks->count(), 2u);
    t_other->close();

    // Drops what opening recorded, leaving only the messages of the close.
    Trace().clear();
    m_stack->close();
    // Card one has two backgrounds, B and B2, hence two closeBackground messages. The script
    // handles closeStack without passing it, so its note appears and no "top:closeStack" follows.
    EXPECT_EQ(TraceText(), "top:closeCard top:closeBackground top:closeBackground closeStack");
    EXPECT_TRUE(Tsstacks->isempty());
    EXPECT_EQ(m_stack->getmode(), 0u);
    EXPECT_EQ(Tstopstackptr, nullptr);
}

TEST_F(StackListTest, ClosingThemAllEmptiesTheListAndADeletedStackLeavesBothLists)
{
    Other("a", 0)->open();
    Other("b", 0)->open();
    m_stack->open();
    Tsstacks->closeall();
    EXPECT_TRUE(Tsstacks->isempty());
    EXPECT_EQ(m_stack->getopencount(), 0u);

    TsStack *t_gone = Other("gone", 0);
    t_gone->open();
    // One stack may sit in both lists at once; deleting it while still open must clear both
    // entries.
    ASSERT_TRUE(Tstodestroy->add(t_gone));
    // The stack just made is the last entry; left there, TearDown would destroy it a second time.
    m_others.pop_back();
    delete t_gone;
    EXPECT_TRUE(Tsstacks->isempty());
    EXPECT_TRUE(Tstodestroy->isempty());
}

// Holds each stack with the value of Tslockmessages at the moment it was handed over. It lives
// outside the test because the lambda captures nothing.
std::vector<std::pair<TsStack *, bool>> s_destroyed;

TEST_F(StackListTest, DestroyHandsEachStackToTheDispatcherFrontFirstWithMessagesLocked)
{
    TsStack *t_first = Other("first", 0);
    TsStack *t_second = Other("second", 0);
    s_destroyed.clear();
    // Only records, so both stacks survive for TearDown to destroy.
    TsStackDispatcher.destroystack = [](TsStack *p_stack) { s_destroyed.push_back({p_stack, Tslockmessages}); };
    Tstodestroy->destroy(); // empty: nothing
    EXPECT_TRUE(s_destroyed.empty());
    ASSERT_TRUE(Tstodestroy->add(t_first));
    ASSERT_TRUE(Tstodestroy->add(t_second));
    // Queuing a stack for destruction leaves the open stacks' top alone.
    EXPECT_EQ(Tstopstackptr, nullptr);
    // Starting unlocked shows that destroy() itself sets the lock seen in the records and puts the
    // old value back afterwards.
    Tslockmessages = false;
    Tstodestroy->destroy();
    EXPECT_FALSE(Tslockmessages);
    EXPECT_TRUE(Tstodestroy->isempty());
    ASSERT_EQ(s_destroyed.size(), 2u);
    EXPECT_EQ(s_destroyed[0], std::make_pair(t_first, true));
    EXPECT_EQ(s_destroyed[1], std::make_pair(t_second, true));
}

} // namespace
