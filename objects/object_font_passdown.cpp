// Fonts passed down after a font change higher up: a stack, a card or a
// group takes its owner's new font (or makes its own) and hands the font it
// then holds to its contents, which do the same in turn.

#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/rings.h"
#include "objects/stack.h"

// Whether any control of the ring headed by [p_head] changed its font
// when given [p_font].
static bool TsObjectPassFontToRing(TsControl *p_head, TsFont *p_font)
{
    bool t_changed = false;
    if (p_head == nullptr)
        return false;
    TsControl *t_control = p_head;
    do
    {
        if (t_control->getopencount() != 0 && t_control->recomputefonts(p_font))
            t_changed = true;
        t_control = TsRingNext(t_control);
    } while (t_control != p_head);
    return t_changed;
}

bool TsStack::recomputefonts(TsFont *p_owner_font)
{
    bool t_changed = TsObject::recomputefonts(p_owner_font);
    // Each card passes the font on to the controls laid on it; the
    // controls of closed cards hold none.
    TsCard *t_card = m_cards;
    if (t_card != nullptr)
        do
        {
            if (t_card->recomputefonts(getfont()))
                t_changed = true;
            t_card = t_card->next();
        } while (t_card != m_cards);
    return t_changed;
}

bool TsCard::recomputefonts(TsFont *p_owner_font)
{
    bool t_changed = TsObject::recomputefonts(p_owner_font);
    TsObjptr *t_entry = m_layers;
    if (t_entry != nullptr)
        do
        {
            TsControl *t_control = t_entry->getref();
            // Only the open controls this card owns now take its font: a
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
    bool t_changed = TsObject::recomputefonts(p_owner_font);
    if (TsObjectPassFontToRing(m_controls, getfont()))
        t_changed = true;
    return t_changed;
}
