// What the open-stack list, the dispatcher and the close commands ask of a
// stack besides its rings: the tool in effect for its objects, its queueing
// for destruction once it and its substacks are closed, and taking up the
// fonts again.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/redraw.h"
#include "objects/stack_list.h"
#include "script/tools.h"

uint32_t TsStack::gettool(TsObject *p_object) const
{
    if (Tscurtool == T_HELP)
        return T_HELP;
    // Only a top-level window honours the editing tools.
    if (m_mode != kTsStackModeTopLevel)
        return T_BROWSE;
    if (Tscurtool != T_POINTER)
        return Tscurtool;
    const TsObject *t_object = p_object != nullptr ? p_object : this;
    return t_object->isselectable(false) ? uint32_t(T_POINTER) : uint32_t(T_BROWSE);
}

void TsStack::checkdestroy()
{
    TsStack *t_main = getmainstack();
    // A stack shown inside a transient stack (a tooltip's) is that stack's
    // to keep.
    if (t_main != this && TsStackDispatcher.is_transient_stack != nullptr && TsStackDispatcher.is_transient_stack(this))
        return;
    if (t_main->getopencount() != 0 || (t_main->m_flags & kTsStackFlagDestroyStack) == 0)
        return;
    if (TsStackDispatcher.gethome != nullptr && TsStackDispatcher.gethome() == t_main)
        return;
    if (t_main->m_substacks != nullptr)
    {
        TsStack *t_sub = t_main->m_substacks;
        do
        {
            if (t_sub->getopencount() != 0)
                return;
            t_sub = static_cast<TsStack *>(t_sub->next());
        } while (t_sub != t_main->m_substacks);
    }
    if (Tstodestroy == nullptr)
        return;
    // Once in the list, however often it is asked.
    Tstodestroy->remove(t_main);
    Tstodestroy->add(t_main);
}

void TsStack::purgefonts()
{
    // The fonts are made again from the owner's down, then the layout is
    // worked out anew and drawn again.
    TsObject *t_parent = getparent();
    recomputefonts(t_parent != nullptr ? t_parent->getfont() : nullptr);
    if (m_curcard != nullptr)
        m_curcard->recompute();
    dirtyall();
    TsRedrawScheduleUpdateForStack(this);
}
