// A new control drawn on a card with a creation tool: a copy of the tool's
// template goes on top of the card, takes the pointer and starts its
// creation drag; the release sends its new message. A paint tool on a card
// without images paints into a new image that covers the card.

#include "objects/card.h"

#include "objects/card_layer.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "script/globals.h"
#include "script/tools.h"

namespace
{
uint32_t TypeOfTool(uint32_t p_tool)
{
    switch (p_tool)
    {
    case T_BUTTON:
        return kTsObjectTypeButton;
    case T_FIELD:
        return kTsObjectTypeField;
    case T_GRAPHIC:
        return kTsObjectTypeGraphic;
    case T_IMAGE:
        return kTsObjectTypeImage;
    case T_SCROLLBAR:
        return kTsObjectTypeScrollbar;
    case T_PLAYER:
        return kTsObjectTypePlayer;
    default:
        return 0;
    }
}
} // namespace

bool TsCard::createpaintimage(uint16_t p_which)
{
    // A card that holds an image already is painted on through it alone.
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr && t_control->gettype() == kTsObjectTypeImage)
                return false;
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    TsStack *t_stack = getcardstack();
    TsObject *t_template = TsObjectsGetTemplate(kTsObjectTypeImage);
    TsControl *t_source = t_template != nullptr ? t_template->ascontrol() : nullptr;
    if (t_stack == nullptr || t_source == nullptr)
        return false;
    TsControl *t_image = t_source->clone(false, 0, false);
    if (t_image == nullptr)
        return false;
    // The new image covers the card.
    t_image->setparent(this);
    t_image->setid(t_stack->newid());
    t_image->setrect(m_rect);
    t_stack->appendcontrol(t_image);
    TsObjptr *t_entry = newcontrol(t_image);
    if (t_entry == nullptr)
        return true;
    TsControl *t_old = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    m_mfocused = t_entry;
    if (t_old != nullptr && t_old != t_image)
        t_old->munfocus();
    t_image->mfocus(Tsmousex, Tsmousey);
    t_image->mdown(p_which);
    return true;
}

bool TsCard::createcontrol(uint32_t p_tool)
{
    uint32_t t_type = TypeOfTool(p_tool);
    TsStack *t_stack = getcardstack();
    TsObject *t_template = t_type != 0 ? TsObjectsGetTemplate(t_type) : nullptr;
    TsControl *t_source = t_template != nullptr ? t_template->ascontrol() : nullptr;
    if (t_stack == nullptr || t_source == nullptr)
        return false;
    TsControl *t_control = t_source->clone(false, 0, false);
    if (t_control == nullptr)
        return false;
    t_control->setparent(this);
    t_control->setid(t_stack->newid());
    t_stack->appendcontrol(t_control);
    TsObjptr *t_entry = newcontrol(t_control);
    if (t_entry == nullptr)
        return true;
    TsControl *t_old = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    m_mfocused = t_entry;
    if (t_old != nullptr && t_old != t_control)
        t_old->munfocus();
    t_control->create(Tsmousex, Tsmousey);
    return true;
}
