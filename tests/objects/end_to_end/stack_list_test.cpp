// The open-stack list: the top stack by window mode and order, stacks
// entering on open and leaving on close (with their messages), menus left
// out of the numbered and listed stacks, the destruction list handing its
// stacks to the dispatcher with messages locked, and closing them all;
// accelerators and mnemonics with their modifier rules and the menu bar's
// turn, the idle restart, and stacks queued for destruction once closed.

#include "../stack_support.h"

#include "objects/redraw.h"
#include "objects/stack_list.h"
#include "script/globals.h"
#include "script/tools.h"

#include <utility>

using namespace stack_test;

namespace
{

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
        delete Tsstacks;
        delete Tstodestroy;
        Tsstacks = Tstodestroy = nullptr;
        Tstopstackptr = nullptr;
        TsStackDispatcher.destroystack = nullptr;
        StackFixture::TearDown();
    }
    TsStack *Other(const char *p_name, uint32_t p_mode)
    {
        TsStack *t_stack = new TsStack;
        t_stack->setparent(m_dispatch);
        t_stack->setname_cstring(p_name);
        t_stack->setmode(p_mode);
        m_others.push_back(t_stack);
        return t_stack;
    }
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
    EXPECT_EQ(Tsstacks->getstack(0), nullptr);
    EXPECT_EQ(Tsstacks->getstack(1), nullptr);
    EXPECT_EQ(Tsstacks->getstack(2), t_back);
    EXPECT_EQ(Tsstacks->getstack(3), nullptr);
    EXPECT_EQ(List(kTsPropertyShortName), "back");
    // The lower mode wins wherever it stands: the dialog behind the menu.
    EXPECT_EQ(Tstopstackptr, t_back);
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

    Trace().clear();
    m_stack->close();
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
    ASSERT_TRUE(Tstodestroy->add(t_gone));
    m_others.pop_back();
    delete t_gone;
    EXPECT_TRUE(Tsstacks->isempty());
    EXPECT_TRUE(Tstodestroy->isempty());
}

std::vector<std::pair<TsStack *, bool>> s_destroyed;

TEST_F(StackListTest, DestroyHandsEachStackToTheDispatcherFrontFirstWithMessagesLocked)
{
    TsStack *t_first = Other("first", 0);
    TsStack *t_second = Other("second", 0);
    s_destroyed.clear();
    TsStackDispatcher.destroystack = [](TsStack *p_stack) { s_destroyed.push_back({p_stack, Tslockmessages}); };
    Tstodestroy->destroy(); // empty: nothing
    EXPECT_TRUE(s_destroyed.empty());
    ASSERT_TRUE(Tstodestroy->add(t_first));
    ASSERT_TRUE(Tstodestroy->add(t_second));
    // Queuing a stack for destruction leaves the open stacks' top alone.
    EXPECT_EQ(Tstopstackptr, nullptr);
    Tslockmessages = false;
    Tstodestroy->destroy();
    EXPECT_FALSE(Tslockmessages);
    EXPECT_TRUE(Tstodestroy->isempty());
    ASSERT_EQ(s_destroyed.size(), 2u);
    EXPECT_EQ(s_destroyed[0], std::make_pair(t_first, true));
    EXPECT_EQ(s_destroyed[1], std::make_pair(t_second, true));
}

// [SECTION] Keys

constexpr uint32_t kKeyQ = 'q';
constexpr uint32_t kKeyOne = '1';
constexpr uint16_t kCapsLock = 0x80;

std::vector<std::pair<TsObject *, uint32_t>> s_activated;
TsObject *s_dropped = nullptr;

class StackKeysTest : public StackListTest
{
protected:
    void SetUp() override
    {
        StackListTest::SetUp();
        s_activated.clear();
        Tsstacklistactivatehook = [](TsObject *p_button, bool, uint32_t p_key) {
            s_activated.push_back({p_button, p_key});
        };
        ASSERT_TRUE(Tsstacks->add(m_stack));
        m_stack->setstate(true, kTsObjectStateFocused);
    }
    void TearDown() override
    {
        Tsstacklistactivatehook = nullptr;
        Tsmodifierstate = 0;
        Tsmenubar = Tsdefaultmenubar = nullptr;
        TopMessageHook() = nullptr;
        StackListTest::TearDown();
    }
    // Whether the key [p_key] with [p_modifiers] held activates a button.
    bool Fires(uint32_t p_key, uint16_t p_modifiers)
    {
        s_activated.clear();
        Tsmodifierstate = p_modifiers;
        return Tsstacks->doaccelerator(p_key) && s_activated.size() == 1;
    }
};

TEST_F(StackKeysTest, ShiftCountsForLetterAcceleratorsOnlyAndCapsLockNever)
{
    ASSERT_TRUE(Tsstacks->addaccelerator(m_ok, m_stack, kKeyQ, kTsModifierCommand));
    ASSERT_TRUE(Tsstacks->addaccelerator(m_inner, m_stack, kKeyOne, kTsModifierCommand));
    const struct
    {
        uint32_t key;
        uint16_t modifiers;
        bool fires;
    } kCases[] = {
        {kKeyQ, kTsModifierCommand, true},
        {kKeyQ, kTsModifierCommand | kTsModifierShift, false},
        {'Q', kTsModifierCommand, true}, // lowered before the lookup
        {kKeyQ, kTsModifierCommand | kCapsLock, true},
        {kKeyQ, 0, false},
        {kKeyQ, kTsModifierCommand | kTsModifierOption, false},
        {kKeyOne, kTsModifierCommand, true},
        {kKeyOne, kTsModifierCommand | kTsModifierShift, true},
        {'2', kTsModifierCommand, false},
    };
    for (const auto &t_case : kCases)
        EXPECT_EQ(Fires(t_case.key, t_case.modifiers), t_case.fires) << t_case.key << " " << t_case.modifiers;

    // The modifiers that did not count are dropped from the state.
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierCommand | kCapsLock));
    EXPECT_EQ(Tsmodifierstate, kTsModifierCommand);
    EXPECT_EQ(s_activated[0], std::make_pair(static_cast<TsObject *>(m_ok), kKeyQ));
}

TEST_F(StackKeysTest, OnlyAListedStackWithTheKeyboardFocusTakesItsAccelerators)
{
    ASSERT_TRUE(Tsstacks->addaccelerator(m_ok, m_stack, kKeyQ, kTsModifierCommand));
    m_stack->setstate(false, kTsObjectStateFocused);
    EXPECT_FALSE(Fires(kKeyQ, kTsModifierCommand));
    m_stack->setstate(true, kTsObjectStateFocused);
    Tsstacks->remove(m_stack);
    EXPECT_FALSE(Fires(kKeyQ, kTsModifierCommand)); // an empty list
    ASSERT_TRUE(Tsstacks->add(m_stack));
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierCommand));
    // With nothing to activate buttons, no key is taken.
    Tsstacklistactivatehook = nullptr;
    Tsmodifierstate = kTsModifierCommand;
    EXPECT_FALSE(Tsstacks->doaccelerator(kKeyQ));
}

TEST_F(StackKeysTest, DeletingWithAStackRemovesTheFirstMatchAndWithoutEveryOne)
{
    TsStack *t_other = Other("other", 1);
    ASSERT_TRUE(Tsstacks->addaccelerator(m_ok, m_stack, kKeyQ, kTsModifierCommand));
    ASSERT_TRUE(Tsstacks->addaccelerator(m_ok, t_other, kKeyQ, kTsModifierCommand));
    ASSERT_TRUE(Tsstacks->addaccelerator(m_ok, m_stack, kKeyOne, kTsModifierCommand));
    ASSERT_TRUE(Tsstacks->addaccelerator(m_inner, m_stack, kKeyQ, kTsModifierCommand));
    Tsstacks->deleteaccelerator(m_ok, m_stack);
    EXPECT_EQ(Tsstacks->getnaccelerators(), 3u);
    // Only the first entry of the button in the stack went.
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierCommand));
    EXPECT_EQ(s_activated[0].first, m_inner);
    EXPECT_TRUE(Fires(kKeyOne, kTsModifierCommand));
    Tsstacks->deleteaccelerator(m_ok, nullptr);
    EXPECT_EQ(Tsstacks->getnaccelerators(), 1u);
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierCommand));
    EXPECT_EQ(s_activated[0].first, m_inner);

    // A change moves the button's first entry; a button with none gets one
    // in its own stack.
    ASSERT_TRUE(Tsstacks->changeaccelerator(m_inner, kKeyOne, kTsModifierCommand | kTsModifierOption));
    EXPECT_FALSE(Fires(kKeyQ, kTsModifierCommand));
    EXPECT_TRUE(Fires(kKeyOne, kTsModifierCommand | kTsModifierOption));
    ASSERT_TRUE(Tsstacks->changeaccelerator(m_ok, kKeyQ, kTsModifierControl));
    EXPECT_EQ(Tsstacks->getnaccelerators(), 2u);
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierControl));
    EXPECT_EQ(s_activated[0].first, m_ok);
}

TEST_F(StackKeysTest, TheMenuBarHearsMouseDownOnceBeforeItsButtonIsActivated)
{
    // The card group stands for the menu bar; "inner" is one of its menus.
    SetScriptText(m_cardgroup, "on mouseDown p\nnote \"mouseDown:\" & p\nend mouseDown\n");
    ASSERT_TRUE(Tsstacks->addaccelerator(m_inner, m_stack, kKeyQ, kTsModifierCommand));
    ASSERT_TRUE(Tsstacks->addaccelerator(m_ok, m_stack, kKeyQ, kTsModifierCommand));
    m_stack->setstate(false, kTsObjectStateFocused);
    Tsdefaultmenubar = m_cardgroup;
    Trace().clear();
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierCommand));
    EXPECT_EQ(TraceText(), "mouseDown:");
    EXPECT_EQ(s_activated[0].first, m_inner);
    EXPECT_FALSE(TsRedrawIsScreenLocked());

    // A menu bar that drops the accelerator while it rebuilds lets the key
    // fall through to the stacks' accelerators.
    SetScriptText(m_cardgroup, "on mouseDown\ndropAccelerators\nend mouseDown\n");
    s_dropped = m_inner;
    TopMessageHook() = [](const std::string &p_name) {
        if (p_name == "dropAccelerators")
            Tsstacks->deleteaccelerator(s_dropped, nullptr);
    };
    m_stack->setstate(true, kTsObjectStateFocused);
    Trace().clear();
    EXPECT_TRUE(Fires(kKeyQ, kTsModifierCommand));
    EXPECT_EQ(s_activated[0].first, m_ok);
    EXPECT_FALSE(TsRedrawIsScreenLocked());
}

TEST_F(StackKeysTest, MnemonicsAreFoundInTheFrontMostStackThatHasOne)
{
    TsStack *t_front = Other("front", 1);
    ASSERT_TRUE(Tsstacks->addmenu(m_ok, 'f'));
    ASSERT_TRUE(Tsstacks->addmenu(m_inner, 'g'));
    EXPECT_EQ(Tsstacks->findmnemonic('f'), m_ok);
    EXPECT_EQ(Tsstacks->findmnemonic('F'), nullptr); // exactly the key
    // A stack in front without mnemonics of its own changes nothing.
    ASSERT_TRUE(Tsstacks->add(t_front));
    EXPECT_EQ(Tsstacks->findmnemonic('g'), m_inner);
    Tsstacks->deletemenu(m_ok);
    EXPECT_EQ(Tsstacks->findmnemonic('f'), nullptr);
    EXPECT_EQ(Tsstacks->getnmnemonics(), 1u);
    Tsstacks->remove(t_front);
    Tsstacks->remove(m_stack);
    EXPECT_EQ(Tsstacks->findmnemonic('g'), nullptr);
}

TEST_F(StackListTest, KeySymbolsLowerCaseKeepingTheUnicodeTagAndLeaveOtherSymbolsAlone)
{
    EXPECT_EQ(TsKeySymToLower('A'), uint32_t('a'));
    EXPECT_EQ(TsKeySymToLower('a'), uint32_t('a'));
    EXPECT_EQ(TsKeySymToLower('1'), uint32_t('1'));
    EXPECT_EQ(TsKeySymToLower(0x01000041), 0x01000061u);
    EXPECT_EQ(TsKeySymToLower(0xFF0D), 0xFF0Du); // a function key
}

std::vector<std::string> s_unlinked;

// A button that records the stacks that tell it to forget them.
class MenuOwner : public TsObject
{
public:
    explicit MenuOwner(const char *p_label) : m_label(p_label) {}
    void removelink(TsObject *p_object) override
    {
        s_unlinked.push_back(m_label + ":" + TextOf(TsNameGetString(p_object->getname())));
    }
    std::string m_label;
};

TEST_F(StackListTest, AStacksMnemonicsAreLowerCasedAndItsMenuButtonsAreToldWhenItGoes)
{
    ASSERT_TRUE(m_stack->addmnemonic(m_ok, 'O'));
    ASSERT_TRUE(m_stack->addmnemonic(m_inner, 'i'));
    ASSERT_TRUE(m_stack->addmnemonic(m_bb, 'o'));
    EXPECT_EQ(m_stack->findmnemonic('o'), m_ok);
    EXPECT_EQ(m_stack->findmnemonic('I'), m_inner);
    EXPECT_EQ(m_stack->findmnemonic('x'), nullptr);
    m_stack->deletemnemonic(m_ok);
    EXPECT_EQ(m_stack->findmnemonic('o'), m_bb);
    EXPECT_EQ(m_stack->getnmnemonics(), 2u);

    MenuOwner t_first("first"), t_second("second");
    TsStack *t_menu = new TsStack;
    t_menu->setname_cstring("menu");
    ASSERT_TRUE(t_menu->addneed(&t_first));
    ASSERT_TRUE(t_menu->addneed(&t_second));
    ASSERT_TRUE(t_menu->addneed(&t_first));
    t_menu->removeneed(&t_first);
    EXPECT_EQ(t_menu->getnneeds(), 2u);
    s_unlinked.clear();
    delete t_menu;
    EXPECT_EQ(s_unlinked, (std::vector<std::string>{"first:menu", "second:menu"}));
}

// [SECTION] Walks and destruction

std::vector<std::string> s_idle;

TEST_F(StackListTest, RestartingIdleRequeuesItForEachStackAndItsCard)
{
    auto t_old_cancel = Tsscripthooks.cancel_messages;
    auto t_old_idle = Tsscripthooks.schedule_idle;
    s_idle.clear();
    Tsscripthooks.cancel_messages = [](TsObject *p_object, TsNameRef p_name) {
        s_idle.push_back("cancel " + TextOf(TsNameGetString(p_name)) + " " + TextOf(TsNameGetString(p_object->getname())));
    };
    Tsscripthooks.schedule_idle = [](TsObject *p_object) {
        s_idle.push_back("idle " + TextOf(TsNameGetString(p_object->getname())));
    };
    Tsstacks->restartidle(); // nothing listed
    EXPECT_TRUE(s_idle.empty());
    ASSERT_TRUE(Tsstacks->add(m_stack));
    Tsstacks->restartidle();
    EXPECT_EQ(s_idle, (std::vector<std::string>{"cancel idle main", "idle main", "cancel idle one", "idle one"}));

    // Choosing the browse tool again restarts them; another tool does not.
    TsExecContext t_ctxt;
    s_idle.clear();
    TsU_choose_tool(t_ctxt, nullptr, T_POINTER);
    EXPECT_TRUE(s_idle.empty());
    TsU_choose_tool(t_ctxt, nullptr, T_BROWSE);
    EXPECT_EQ(s_idle.size(), 4u);
    Tsscripthooks.cancel_messages = t_old_cancel;
    Tsscripthooks.schedule_idle = t_old_idle;
    Tsstacks->remove(m_stack);
}

TEST_F(StackListTest, AClosedStackMarkedDestroyStackIsQueuedOnceUnlessItIsHomeOrInUse)
{
    TsStack *t_stack = Other("doomed", 0);
    t_stack->checkdestroy(); // not marked
    EXPECT_TRUE(Tstodestroy->isempty());
    t_stack->setflag(true, kTsStackFlagDestroyStack);
    t_stack->open();
    t_stack->checkdestroy(); // open
    EXPECT_TRUE(Tstodestroy->isempty());
    t_stack->close();
    t_stack->checkdestroy();
    t_stack->checkdestroy();
    EXPECT_EQ(Tstodestroy->count(), 1u);
    // Opening it again takes it off; so does a substack of it that opens.
    t_stack->open();
    EXPECT_TRUE(Tstodestroy->isempty());
    t_stack->close();

    TsStack *t_sub = new TsStack;
    t_sub->setname_cstring("sub");
    t_stack->appendsubstack(t_sub);
    t_sub->open();
    t_sub->checkdestroy(); // a substack is open
    EXPECT_TRUE(Tstodestroy->isempty());
    t_sub->close();
    t_sub->checkdestroy(); // the main stack goes, with the substack
    EXPECT_TRUE(Tstodestroy->contains(t_stack));
    t_sub->open();
    EXPECT_TRUE(Tstodestroy->isempty());
    t_sub->close();

    // Cutting a queued stack out of the tree takes it off too.
    t_stack->checkdestroy();
    EXPECT_TRUE(Tstodestroy->contains(t_stack));
    TsStack *t_cut = Other("cut", 0);
    t_cut->setflag(true, kTsStackFlagDestroyStack);
    t_cut->checkdestroy();
    EXPECT_EQ(Tstodestroy->count(), 2u);
    EXPECT_TRUE(t_cut->del());
    EXPECT_FALSE(Tstodestroy->contains(t_cut));
    Tstodestroy->remove(t_stack);

    static TsStack *s_home = nullptr;
    s_home = t_stack;
    TsStackDispatcher.gethome = []() { return s_home; };
    t_stack->checkdestroy();
    TsStackDispatcher.gethome = nullptr;
    EXPECT_TRUE(Tstodestroy->isempty());
}

} // namespace
