// Stacks and cards made by scripts: a stack copied as a new main stack, a
// new card put after the current one, and the card every stack must have,
// copied from the template card.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/templates.h"
#include "script/geometry.h"

void TsStack::insertnewcard(TsCard *p_card)
{
    p_card->setparent(this);
    if (m_cards == nullptr || m_curcard == nullptr)
    {
        appendcard(p_card);
        m_curcard = p_card;
    }
    else
    {
        m_curcard->append(p_card);
        setcard(p_card, true, false);
    }
    p_card->message(TsM_new_card);
}

bool TsStack::ensurecard()
{
    if (m_cards != nullptr)
        return true;
    if (Tstemplatecard == nullptr)
        return false;
    TsCard *t_card = Tstemplatecard->clone(false, false);
    if (t_card == nullptr)
        return false;
    t_card->setid(newid());
    appendcard(t_card);
    m_curcard = t_card;
    return true;
}

TsStack *TsStack::clone()
{
    TsStack *t_copy = new TsStack(*this);
    if (t_copy == nullptr)
        return nullptr;
    TsStack *t_home = TsStackDispatcher.gethome != nullptr ? TsStackDispatcher.gethome() : nullptr;
    t_copy->setparent(t_home);
    if (TsStackDispatcher.appendstack != nullptr)
        TsStackDispatcher.appendstack(t_copy);

    // The template stack at the origin makes its copies there.
    if (!(this == Tstemplatestack && m_rect.x == 0 && m_rect.y == 0))
    {
        TsRectangle t_rect = t_copy->getrect();
        if (Tsdefaultstackptr != nullptr && Tsdefaultstackptr->gettype() == kTsObjectTypeStack)
            t_rect = TsU_center_rect(Tsdefaultstackptr->getrect(), t_rect);
        t_rect.x = int16_t(t_rect.x + Tscloneoffset);
        t_rect.y = int16_t(t_rect.y + Tscloneoffset);
        t_copy->setrectangle(t_rect);
    }
    t_copy->message(TsM_new_stack);
    return t_copy;
}
