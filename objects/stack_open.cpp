// Opening a stack in a window mode: the mode resolved, a stack open in
// another mode closed and opened again without messages, the current card
// opened and the pre-open and open messages sent in their order, each step
// stopping when a handler failed, closed the stack or went elsewhere; with
// windows, the window made, placed and shown, and a modal stack's loop.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/card_list.h"
#include "objects/names.h"
#include "objects/stack_list.h"
#include "objects/stack_window.h"
#include "script/globals.h"
#include "script/hooks.h"

uint32_t TsStack::resolvemode(uint32_t p_mode) const
{
    uint32_t t_mode = p_mode;
    if (t_mode == kTsStackModeDefault)
    {
        if (m_open_count != 0 && m_mode != 0)
            t_mode = m_mode;
        else if (userlevel() != 0)
            t_mode = userlevel() + 2;
        else
            t_mode = kTsStackModeTopLevel;
    }
    if (t_mode == kTsStackModeTopLevel && islocked())
        t_mode = kTsStackModeTopLevelLocked;
    return t_mode;
}

// Sends [p_name] to [p_card] while [x_going] holds; it stops holding when
// the handler failed, closed [p_stack] or went to another card. [r_error]
// tells whether the stop was an error on the same card.
static void TsStackOpenStep(TsStack *p_stack, TsCard *p_card, bool &x_going, bool &r_error, bool p_sent)
{
    if (!x_going)
        return;
    bool t_same = p_stack->getopencount() != 0 && p_stack->getcurcard() == p_card;
    if (!p_sent && t_same)
    {
        r_error = true;
        x_going = false;
        return;
    }
    x_going = t_same;
}

bool TsStack::openrect(const TsRectangle &p_rect, uint32_t p_mode, TsStack *p_parent, uint16_t p_position,
                       uint16_t p_alignment)
{
    // (A drawer's alignment along its side is not used: it is centred.)
    (void)p_alignment;
    if (getstate(kTsStackStateBeingDestroyed | kTsStackStateClosing | kTsStackStateOpening) != 0)
        return true;
    if (Tstodestroy != nullptr)
        Tstodestroy->remove(this);

    uint32_t t_mode = resolvemode(p_mode);
    bool t_old_lock = Tslockmessages;
    bool t_reopened = false;
    if (m_open_count != 0 && m_mode != 0)
    {
        if (t_mode == m_mode && p_parent == nullptr)
        {
            // Already open in that mode: it only comes to the front, a
            // minimised window restored.
            if (Tsstacks != nullptr)
                Tsstacks->top(this);
            if (m_window != nullptr)
            {
                if (getstate(kTsStackStateIconic) != 0)
                {
                    // Restored here, not by the user: no uniconifyStack.
                    Tsstackwindowhooks.uniconify(m_window);
                    setstate(false, kTsStackStateIconic);
                }
                else
                    Tsstackwindowhooks.raise(m_window);
                // A window brought forward takes the keyboard focus, so
                // that the keys typed next reach it; a palette leaves the
                // focus where it is.
                if (m_mode <= kTsStackModeSheet && m_mode != kTsStackModePalette && isvisible() &&
                    getstate(kTsStackStateClosing | kTsStackStateOpening | kTsObjectStateFocused) == 0 &&
                    Tsstackwindowhooks.focus != nullptr)
                    Tsstackwindowhooks.focus(m_window);
            }
            if ((m_flags & kTsStackFlagDynamicPaths) != 0)
                Tsdynamiccard = m_curcard;
            return true;
        }
        // Another mode: closed and opened again, neither heard.
        Tslockmessages = true;
        close();
        t_reopened = true;
    }
    // A sheet hangs from a visible window: the parent given, else the
    // default stack, else the top stack, when open with a window; without
    // one whose window shows it is a modal dialog.
    TsStack *t_parent = p_parent;
    if (t_mode == kTsStackModeSheet)
    {
        bool t_windows = !Tsnoui && TsStackWindowsAvailable();
        if (t_windows && t_parent == nullptr)
        {
            TsStack *t_candidates[2] = {TsStackFromObject(Tsdefaultstackptr), Tstopstackptr};
            for (TsStack *t_candidate : t_candidates)
                if (t_parent == nullptr && t_candidate != nullptr && t_candidate != this &&
                    t_candidate->getopencount() != 0 && t_candidate->getwindow() != nullptr)
                    t_parent = t_candidate;
        }
        if (!t_windows || t_parent == nullptr || t_parent->getopencount() == 0 || t_parent->getwindow() == nullptr ||
            !Tsstackwindowhooks.isvisible(t_parent->getwindow()))
            t_mode = kTsStackModeModal;
    }
    // A window made for another mode, or an open for a parent, makes a new
    // one.
    if (m_window != nullptr && (t_mode != m_windowmode || p_parent != nullptr))
    {
        unloadexternals();
        destroywindow();
    }

    m_mode = t_mode;
    if (t_parent != nullptr)
        setparentstack(t_parent);
    if (!Tsnoui && TsStackWindowsAvailable())
    {
        placeforopen(p_rect, t_mode, p_position);
        (void)realize(); // without a window the stack opens as it does with no user interface
    }
    openobject();
    m_mode = t_mode;
    if (m_curcard != nullptr)
        m_curcard->setrect(TsRectangle{0, 0, m_rect.width, uint16_t(m_rect.height + m_scroll)});
    TsCard *t_card = m_curcard;
    if (t_card == nullptr)
    {
        if (t_reopened)
            Tslockmessages = t_old_lock;
        return true;
    }

    // The stack does not open when memory allows no handle to follow it
    // through its opening messages: what was opened so far is closed again
    // without a word.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
    {
        bool t_lock = Tslockmessages;
        Tslockmessages = true;
        close();
        Tslockmessages = t_reopened ? t_old_lock : t_lock;
        return false;
    }
    setstate(true, kTsStackStateOpening);
    if ((m_flags & kTsStackFlagDynamicPaths) != 0)
        Tsdynamiccard = t_card;
    bool t_going = true;
    bool t_error = false;
    TsStackOpenStep(this, t_card, t_going, t_error, t_card->message(TsM_preopen_stack) != ES_ERROR);
    if (t_going)
        TsStackOpenStep(this, t_card, t_going, t_error, t_card->openbackgrounds(true, nullptr));
    if (t_going)
        TsStackOpenStep(this, t_card, t_going, t_error, t_card->message(TsM_preopen_card) != ES_ERROR);
    if (t_going)
        TsStackOpenStep(this, t_card, t_going, t_error, t_card->opencontrols(true));
    if (!t_self->Exists())
    {
        t_self->Release();
        if (t_reopened)
            Tslockmessages = t_old_lock;
        return true;
    }
    if (t_error)
    {
        // The stack stays open, shown, though its open was refused.
        setgeom();
        setstate(false, kTsStackStateOpening);
        if (isvisible())
            openwindow();
        t_self->Release();
        if (t_reopened)
            Tslockmessages = t_old_lock;
        return false;
    }
    if (m_curcard == t_card && (m_mode == kTsStackModeTopLevel || m_mode == kTsStackModeTopLevelLocked) &&
        Tsrecent != nullptr)
        Tsrecent->addcard(t_card);

    setgeom();
    dirtywindowname();
    // The window shows before the open messages, so that their handlers
    // find it on the screen.
    if (m_open_count != 0 && isvisible())
        openwindow();

    // A handler that went elsewhere or closed the stack lets the open go
    // on from where it now is.
    TsCard *t_now = m_curcard;
    t_going = m_open_count != 0 && t_now != nullptr;
    t_error = false;
    if (t_going)
        TsStackOpenStep(this, t_now, t_going, t_error, t_now->message(TsM_open_stack) != ES_ERROR);
    if (t_going)
        TsStackOpenStep(this, t_now, t_going, t_error, t_now->openbackgrounds(false, nullptr));
    if (t_going)
        TsStackOpenStep(this, t_now, t_going, t_error, t_now->message(TsM_open_card) != ES_ERROR);
    if (t_going)
        TsStackOpenStep(this, t_now, t_going, t_error, t_now->opencontrols(false));
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive)
    {
        if (t_reopened)
            Tslockmessages = t_old_lock;
        return true;
    }
    setstate(false, kTsStackStateOpening);
    // No window takes the keyboard focus, which starts the idle messages
    // of the stack and of its card: they start with the open instead.
    if (m_open_count != 0 && Tsscripthooks.schedule_idle != nullptr)
    {
        if ((gethandlerbits() & kTsHandlerBitIdle) != 0)
            Tsscripthooks.schedule_idle(this);
        if (m_curcard != nullptr && (m_curcard->gethandlerbits() & kTsHandlerBitIdle) != 0)
            Tsscripthooks.schedule_idle(m_curcard);
    }
    // A modal dialog or sheet holds its open until it closes; scripts of
    // other stacks, timers and pending messages run meanwhile.
    if (m_open_count != 0 && isvisible() && (m_mode == kTsStackModeModal || m_mode == kTsStackModeSheet))
        runmodal();
    if (t_reopened)
        Tslockmessages = t_old_lock;
    return !t_error;
}
