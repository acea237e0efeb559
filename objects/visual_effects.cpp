// The visual effect queue and its playing. Effects play on a stack's window
// picture; no stack has a window in this build, so playing empties the queue.

#include "objects/visual_effects.h"

#include "objects/stack.h"

TsEffectList *Tscur_effects = nullptr;
TsRectangle Tscur_effects_rect = {0, 0, 0, 0};

void TsEffectListFree(TsEffectList *p_effect)
{
    if (p_effect == nullptr)
        return;
    TsValueRelease(p_effect->name);
    TsValueRelease(p_effect->sound);
    while (p_effect->arguments != nullptr)
    {
        TsEffectArgument *t_argument = p_effect->arguments;
        p_effect->arguments = t_argument->next;
        TsValueRelease(t_argument->key);
        TsValueRelease(t_argument->value);
        TsMemoryDelete(t_argument);
    }
    TsMemoryDelete(p_effect);
}

void TsEffectListFreeAll(TsEffectList *&x_list)
{
    while (x_list != nullptr)
    {
        TsEffectList *t_effect = x_list;
        x_list = t_effect->next;
        TsEffectListFree(t_effect);
    }
}

void TsEffectListAppend(TsEffectList *p_effect)
{
    p_effect->next = nullptr;
    TsEffectList **t_end = &Tscur_effects;
    while (*t_end != nullptr)
        t_end = &(*t_end)->next;
    *t_end = p_effect;
}

uindex_t TsEffectListCount()
{
    uindex_t t_count = 0;
    for (TsEffectList *t_effect = Tscur_effects; t_effect != nullptr; t_effect = t_effect->next)
        t_count++;
    return t_count;
}

void TsStack::snapshotwindow(const TsRectangle &p_rect)
{
    // No stack has a window here: there is no picture to keep, and an
    // effect played later finds no picture to start from.
    (void)p_rect;
}

void TsStack::effectrect(const TsRectangle &p_rect, bool &r_abort)
{
    (void)p_rect;
    r_abort = false;
    // The queue is taken whatever happens next, so that a later change of
    // card does not play effects queued for this one.
    TsEffectList *t_effects = Tscur_effects;
    Tscur_effects = nullptr;
    // (With a window picture kept by snapshotwindow each effect would be
    // animated here, from that picture to the card drawn anew.)
    TsEffectListFreeAll(t_effects);
}
