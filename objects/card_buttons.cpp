// The card's answer to selectedButton: which button of a radio family is
// hilited on this card, numbered among the card's card or background
// buttons. Each button, of whichever form, answers its family and its
// hilite on the card.

#include "objects/card.h"

#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/rings.h"

namespace
{

// Walks the buttons in [p_control] (the control itself, or a group's
// children bottom first, into nested groups) in the order the card numbers
// them; counts each in [x_number] and stops at the first of [p_family]
// hilited on card [p_card_id].
bool TsCardFindHilitedButton(TsControl *p_control, int32_t p_family, uint32_t p_card_id, uint32_t &x_number)
{
    if (p_control->gettype() == kTsObjectTypeGroup)
    {
        TsControl *t_head = static_cast<TsGroup *>(p_control)->getcontrols();
        TsControl *t_child = t_head;
        if (t_child != nullptr)
            do
            {
                if (TsCardFindHilitedButton(t_child, p_family, p_card_id, x_number))
                    return true;
                t_child = TsRingNext(t_child);
            } while (t_child != t_head);
        return false;
    }
    if (p_control->gettype() != kTsObjectTypeButton)
        return false;
    x_number++;
    return p_control->getradiofamily() == p_family && p_control->peekhilite(p_card_id);
}

} // namespace

bool TsCard::selectedbutton(int32_t p_family, bool p_background, TsStringRef &r_text)
{
    // One walk over the layers numbers the buttons as the card's lookups
    // do: the layer filter on each entry, then into its groups.
    uint32_t t_filter = p_background ? kTsObjectTypeBackground : kTsObjectTypeCard;
    uint32_t t_number = 0;
    bool t_found = false;
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr && passesfilter(t_entry, kTsObjectTypeButton, t_filter) &&
                TsCardFindHilitedButton(t_control, p_family, m_id, t_number))
            {
                t_found = true;
                break;
            }
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    release();
    if (!t_found)
        return TsStringCreateWithNativeChars(nullptr, 0, r_text);
    return TsStringFormat(r_text, p_background ? "bkgnd button %u" : "card button %u", t_number);
}
