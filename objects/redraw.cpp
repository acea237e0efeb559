// The screen-update state and its derived update-due flag, and the update
// itself: every open stack applies its pending changes.

#include "objects/redraw.h"

#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/visual_effects.h"

uint16_t Tslockscreen = 0;
bool Tsredrawupdatescreenneeded = false;

static bool s_screen_is_dirty = false;
static bool s_screen_updates_disabled = false;

static void TsRedrawRecomputeUpdateNeeded()
{
    Tsredrawupdatescreenneeded = Tslockscreen == 0 && s_screen_is_dirty && !s_screen_updates_disabled;
}

void TsRedrawLockScreen()
{
    // The count saturates rather than wrapping back to unlocked.
    if (Tslockscreen != UINT16_MAX)
        Tslockscreen++;
    TsRedrawRecomputeUpdateNeeded();
}

void TsRedrawUnlockScreen()
{
    if (Tslockscreen == 0)
        return;
    Tslockscreen--;
    TsRedrawRecomputeUpdateNeeded();
}

void TsRedrawUnlockScreenWithEffects()
{
    if (Tslockscreen == 0)
        return;
    Tslockscreen--;
    TsRedrawRecomputeUpdateNeeded();
    if (Tslockscreen != 0 || Tscur_effects == nullptr)
        return;
    // The effects queued while the screen was locked play on the default
    // stack, over the rectangle the lock for them recorded.
    bool t_abort = false;
    if (Tsdefaultstackptr != nullptr && Tsdefaultstackptr->gettype() == kTsObjectTypeStack)
        static_cast<TsStack *>(Tsdefaultstackptr)->effectrect(Tscur_effects_rect, t_abort);
    else
        TsEffectListFreeAll(Tscur_effects);
}

void TsRedrawForceUnlockScreen()
{
    Tslockscreen = 0;
    TsRedrawRecomputeUpdateNeeded();
}

bool TsRedrawIsScreenLocked()
{
    return Tslockscreen != 0;
}

void TsRedrawSaveLockScreen(uint16_t &r_count)
{
    r_count = Tslockscreen;
}

void TsRedrawRestoreLockScreen(uint16_t p_count)
{
    Tslockscreen = p_count;
    TsRedrawRecomputeUpdateNeeded();
}

void TsRedrawDirtyScreen()
{
    if (Tsstacks == nullptr)
        return;
    for (uint32_t i = Tsstacks->count(); i >= 1; i--)
    {
        TsStack *t_stack = Tsstacks->getstack(i);
        if (t_stack != nullptr)
            t_stack->view_dirty_all();
    }
}

bool TsRedrawIsScreenDirty()
{
    return s_screen_is_dirty;
}

void TsRedrawScheduleUpdateForStack(TsStack *p_stack)
{
    s_screen_is_dirty = true;
    TsRedrawRecomputeUpdateNeeded();
}

void TsRedrawDisableScreenUpdates()
{
    s_screen_updates_disabled = true;
    Tsredrawupdatescreenneeded = false;
}

void TsRedrawEnableScreenUpdates()
{
    s_screen_updates_disabled = false;
    TsRedrawRecomputeUpdateNeeded();
}

bool TsRedrawIsScreenUpdateEnabled()
{
    return !s_screen_updates_disabled;
}

void TsRedrawDoUpdateScreen()
{
    if (Tslockscreen != 0 || !s_screen_is_dirty || s_screen_updates_disabled)
        return;
    // Every open stack applies its pending updates, the last listed first,
    // the menus open among them too. An update may close stacks: the list
    // is read afresh each step.
    if (Tsstacks != nullptr)
        for (uint32_t i = Tsstacks->count(); i >= 1 && i <= Tsstacks->count(); i--)
        {
            TsStack *t_stack = Tsstacks->getanystack(i);
            if (t_stack != nullptr)
                t_stack->applyupdates();
        }
    s_screen_is_dirty = false;
    Tsredrawupdatescreenneeded = false;
}

void TsRedrawResetState()
{
    TsEffectListFreeAll(Tscur_effects);
    Tscur_effects_rect = TsRectangle{0, 0, 0, 0};
    Tslockscreen = 0;
    s_screen_is_dirty = false;
    s_screen_updates_disabled = false;
    TsRedrawRecomputeUpdateNeeded();
}
