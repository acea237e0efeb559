// Fonts passed down after a font change higher up: a stack, a card or a
// group takes its owner's new font (or makes its own) and hands the font it
// then holds to its contents, which do the same in turn.

#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/rings.h"
#include "objects/stack.h"

namespace
{
// The object part of a container's recomputation: whether its own font
// changed, and in [r_stop] whether its contents can keep theirs. Fonts
// are mapped when first used, so a container that holds none yet has no
// font to compare: its contents are asked all the same.
bool TsObjectRecomputeOwnFont(TsObject *p_object, TsFont *p_owner_font, bool &r_stop)
{
    bool t_held = p_object->getfont() != nullptr;
    bool t_changed = p_object->TsObject::recomputefonts(p_owner_font);
    r_stop = t_held && !t_changed;
    return t_changed;
}
} // namespace

bool TsStack::recomputefonts(TsFont *p_owner_font)
{
    bool t_stop = false;
    bool t_changed = TsObjectRecomputeOwnFont(this, p_owner_font, t_stop);
    if (t_stop)
        return false;
    if (m_open_count == 0)
        return t_changed;
    // The card shown and the open substacks take the stack's font.
    if (m_curcard != nullptr)
        m_curcard->recomputefonts(getfont());
    TsStack *t_substack = m_substacks;
    if (t_substack != nullptr)
        do
        {
            if (t_substack->getopencount() != 0)
                t_substack->recomputefonts(getfont());
            t_substack = TsRingNext(t_substack);
        } while (t_substack != m_substacks);
    return true;
}

bool TsCard::recomputefonts(TsFont *p_owner_font)
{
    // A card or group whose own font changed says so, even when no
    // control's font changed with it.
    bool t_stop = false;
    bool t_changed = TsObjectRecomputeOwnFont(this, p_owner_font, t_stop);
    if (t_stop)
        return false;
    TsObjptr *t_entry = m_layers;
    if (t_entry != nullptr)
        do
        {
            TsControl *t_control = t_entry->getref();
            // Only the open controls this card owns take its font: a
            // closed card's controls belong to the stack and hold none.
            if (t_control != nullptr && t_control->getparent() == this && t_control->getopencount() != 0 &&
                t_control->recomputefonts(getfont()))
                t_changed = true;
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    return t_changed;
}

bool TsGroup::recomputefonts(TsFont *p_owner_font)
{
    bool t_stop = false;
    bool t_changed = TsObjectRecomputeOwnFont(this, p_owner_font, t_stop);
    if (t_stop)
        return false;
    TsControl *t_child = m_controls;
    if (t_child != nullptr)
        do
        {
            if (t_child->getopencount() != 0 && t_child->recomputefonts(getfont()))
                t_changed = true;
            t_child = TsRingNext(t_child);
        } while (t_child != m_controls);
    // A group showing its name draws it in the font too.
    if ((m_flags & kTsGroupFlagShowName) != 0 &&
        ((m_label != nullptr && !TsStringIsEmpty(m_label)) || (getname() != nullptr && !TsNameIsEmpty(getname()))))
        t_changed = true;
    return t_changed;
}
