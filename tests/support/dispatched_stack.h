// A dispatcher with a stack and a card, the small world that input, menu and
// window tests run their scripts in: a dispatcher that records what reaches
// the top of the message path, a stack list, a stack "main" made the default
// stack, and its first card the size of the stack's rectangle.

#ifndef TS_TESTS_SUPPORT_DISPATCHED_STACK_H
#define TS_TESTS_SUPPORT_DISPATCHED_STACK_H

#include "tests/objects/stack_support.h"

#include "objects/card.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/globals.h"
#include "startup/dispatch.h"

namespace test_support
{

class DispatchedStack
{
public:
    // Makes the dispatcher (as Tsdispatcher), the stack list (as Tsstacks)
    // and the stack at [rect] (as the default stack) with a first card
    // [card_name] (unnamed when null) of the rectangle's size.
    void Create(TsRectangle p_rect, const char *p_card_name = nullptr)
    {
        m_dispatch = new stack_test::RecordingDispatch;
        Tsdispatcher = m_dispatch;
        Tsstacks = new TsStacklist;
        m_stack = new TsStack;
        m_stack->setparent(m_dispatch);
        m_stack->setname_cstring("main");
        m_stack->setrectangle(p_rect);
        Tsdefaultstackptr = m_stack;
        m_card = AppendCard(p_card_name);
    }

    // Appends a card [name] (unnamed when null) of the stack's size.
    TsCard *AppendCard(const char *p_name)
    {
        TsCard *t_card = new TsCard;
        t_card->setid(m_stack->newid());
        if (p_name != nullptr)
            t_card->setname_cstring(p_name);
        TsRectangle t_rect = m_stack->getrect();
        t_card->resize(t_rect.width, t_rect.height);
        m_stack->appendcard(t_card);
        return t_card;
    }

    // Puts [control] on the first card, a control of the stack.
    void AddControl(TsControl *p_control)
    {
        p_control->setid(m_stack->newid());
        m_stack->appendcontrol(p_control);
        p_control->setparent(m_stack);
        m_card->newcontrol(p_control);
    }

    // Destroys the stack with what it holds, the list and the dispatcher,
    // and clears the globals that named them.
    void Destroy()
    {
        if (m_stack == nullptr)
            return;
        Tsmousestackptr = Tsclickstackptr = nullptr;
        m_stack->destroy();
        m_stack = nullptr;
        m_card = nullptr;
        delete Tsstacks;
        Tsstacks = nullptr;
        Tsdispatcher = nullptr;
        delete m_dispatch;
        m_dispatch = nullptr;
        TsObjectFreeDeleted();
        Tsdefaultstackptr = nullptr;
        Tserrorptr = nullptr;
    }

    TsStack *Stack() const { return m_stack; }
    TsCard *Card() const { return m_card; }
    stack_test::RecordingDispatch *Dispatch() const { return m_dispatch; }

private:
    stack_test::RecordingDispatch *m_dispatch = nullptr;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
};

} // namespace test_support

#endif
