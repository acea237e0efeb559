// A dispatcher with a stack and a card, the small world that object, input,
// menu and window tests run their scripts in: a dispatcher of the test's kind
// at the top of the message path, a stack "main" made the default stack, and
// its first card the size of the stack's rectangle; with the engine's
// globals, the dispatcher is also Tsdispatcher and a stack list Tsstacks.

#ifndef TS_TESTS_SUPPORT_DISPATCHED_STACK_H
#define TS_TESTS_SUPPORT_DISPATCHED_STACK_H

#include "objects/card.h"
#include "objects/control.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/globals.h"
#include "startup/dispatch.h"

namespace test_support
{

// Whether the world is also the engine's: Tsdispatcher and Tsstacks.
enum class DispatchGlobals
{
    kSet,
    kLeave,
};

template <typename Dispatch>
class DispatchedStack
{
public:
    // Makes the dispatcher, the stack at [rect] (as the default stack) and
    // its first card [card_name] (unnamed when null); with [globals] kSet
    // the dispatcher becomes Tsdispatcher and a new stack list Tsstacks.
    void Create(TsRectangle p_rect, const char *p_card_name = nullptr,
                DispatchGlobals p_globals = DispatchGlobals::kSet)
    {
        m_globals = p_globals;
        m_dispatch = new Dispatch;
        if (m_globals == DispatchGlobals::kSet)
        {
            Tsdispatcher = m_dispatch;
            Tsstacks = new TsStacklist;
        }
        m_stack = new TsStack;
        m_stack->setparent(m_dispatch);
        m_stack->setname_cstring("main");
        m_stack->setrectangle(p_rect);
        Tsdefaultstackptr = m_stack;
        m_card = AppendCard(p_card_name);
    }

    // Appends a card [name] (unnamed when null), of the stack's size when
    // the stack has one.
    TsCard *AppendCard(const char *p_name)
    {
        TsCard *t_card = new TsCard;
        t_card->setid(m_stack->newid());
        if (p_name != nullptr)
            t_card->setname_cstring(p_name);
        TsRectangle t_rect = m_stack->getrect();
        if (t_rect.width != 0 || t_rect.height != 0)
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

    // Destroys the stack with what it holds (once; nothing when none).
    void DestroyStack()
    {
        Tsmousestackptr = Tsclickstackptr = nullptr;
        if (m_stack != nullptr)
            m_stack->destroy();
        m_stack = nullptr;
        m_card = nullptr;
    }

    // After DestroyStack and whatever else the test destroys under the
    // dispatcher: deletes the list and the dispatcher and clears the globals
    // that named them.
    void Release()
    {
        if (m_globals == DispatchGlobals::kSet)
        {
            delete Tsstacks;
            Tsstacks = nullptr;
            Tsdispatcher = nullptr;
        }
        delete m_dispatch;
        m_dispatch = nullptr;
        TsObjectFreeDeleted();
        Tsdefaultstackptr = nullptr;
        Tserrorptr = nullptr;
    }

    // DestroyStack, then Release.
    void Destroy()
    {
        DestroyStack();
        Release();
    }

    TsStack *Stack() const { return m_stack; }
    TsCard *Card() const { return m_card; }
    Dispatch *GetDispatch() const { return m_dispatch; }

private:
    Dispatch *m_dispatch = nullptr;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    DispatchGlobals m_globals = DispatchGlobals::kSet;
};

} // namespace test_support

#endif
