// The least form of the control kinds that later subsystems complete: made
// by tag or type, copied with their kept bytes and card data.

#include "objects/control_kinds.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/rings.h"
#include "objects/stack.h"

TsOpaqueControl::TsOpaqueControl(uint32_t p_type, uint8_t p_tag)
    : m_type(p_type), m_tag(p_tag), m_body(nullptr), m_body_length(0), m_data(nullptr)
{
}

TsOpaqueControl::TsOpaqueControl(const TsOpaqueControl &p_source)
    : TsControl(p_source), m_type(p_source.m_type), m_tag(p_source.m_tag), m_body(nullptr), m_body_length(0),
      m_data(nullptr)
{
    setbody(p_source.m_body, p_source.m_body_length);
    if (p_source.m_data != nullptr)
    {
        TsCdata *t_data = p_source.m_data;
        do
        {
            TsCdata *t_copy = new TsCdata(*t_data);
            if (t_copy != nullptr)
                TsRingAppend(m_data, t_copy);
            t_data = t_data->next();
        } while (t_data != p_source.m_data);
    }
}

TsOpaqueControl::~TsOpaqueControl()
{
    TsMemoryDeallocate(m_body);
    while (m_data != nullptr)
    {
        TsCdata *t_data = m_data;
        TsRingRemove(m_data, t_data);
        delete t_data;
    }
}

const char *TsOpaqueControl::gettypestring() const
{
    switch (m_type)
    {
    case kTsObjectTypeButton:
        return "button";
    case kTsObjectTypeField:
        return "field";
    case kTsObjectTypeImage:
        return "image";
    case kTsObjectTypeScrollbar:
        return "scrollbar";
    case kTsObjectTypeMagnify:
        return "magnify";
    case kTsObjectTypeColorPalette:
        return "colors";
    case kTsObjectTypeGraphic:
        return "graphic";
    case kTsObjectTypeEPS:
        return "EPS";
    case kTsObjectTypePlayer:
        return "player";
    default:
        return "control";
    }
}

bool TsOpaqueControl::setbody(const uint8_t *p_bytes, uint32_t p_length)
{
    TsMemoryDeallocate(m_body);
    m_body = nullptr;
    m_body_length = 0;
    if (p_bytes == nullptr || p_length == 0)
        return true;
    void *t_copy;
    if (!TsMemoryAllocateCopy(p_bytes, p_length, t_copy))
        return false;
    m_body = static_cast<uint8_t *>(t_copy);
    m_body_length = p_length;
    return true;
}

void TsOpaqueControl::appendcarddata(TsCdata *p_data)
{
    TsRingAppend(m_data, p_data);
}

TsControl *TsOpaqueControl::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsOpaqueControl *t_copy = new TsOpaqueControl(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

// Only buttons and fields keep data per card.
static bool TsOpaqueControlHasCardData(uint32_t p_type)
{
    return p_type == kTsObjectTypeButton || p_type == kTsObjectTypeField;
}

void *TsOpaqueControl::getdata(uint32_t p_card_id, bool p_clone)
{
    if (!TsOpaqueControlHasCardData(m_type))
        return nullptr;
    if (m_data != nullptr)
    {
        TsCdata *t_data = m_data;
        do
        {
            if (t_data->getid() == p_card_id)
            {
                if (p_clone)
                    return new TsCdata(*t_data);
                TsRingRemove(m_data, t_data);
                return t_data;
            }
            t_data = t_data->next();
        } while (t_data != m_data);
    }
    // Every button and field answers one record, so that a card's set-aside
    // data lines up with its controls in layer order.
    return new TsCdata(p_card_id);
}

void TsOpaqueControl::replacedata(void *&x_data, uint32_t p_card_id)
{
    if (x_data == nullptr || !TsOpaqueControlHasCardData(m_type))
        return;
    delete static_cast<TsCdata *>(getdata(p_card_id, false));
    TsCdata *t_ring = static_cast<TsCdata *>(x_data);
    TsCdata *t_new = t_ring;
    TsRingRemove(t_ring, t_new);
    x_data = t_ring;
    t_new->setid(p_card_id);
    TsRingAppend(m_data, t_new);
}

TsControl *TsControlCreateForTag(uint8_t p_tag)
{
    switch (p_tag)
    {
    case 8:
        return new TsButton();
    case 10:
        return new TsField();
    case 14:
        return new TsImage();
    case 15:
        return new TsScrollbar();
    case 16:
        return new TsMagnify();
    case 17:
        return new TsColors();
    case 18:
        return new TsGraphic();
    case 19:
        return new TsEPS();
    case 23:
        return new TsPlayer();
    default:
        return nullptr;
    }
}

TsControl *TsControlCreateForType(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeButton:
        return new TsButton();
    case kTsObjectTypeField:
        return new TsField();
    case kTsObjectTypeImage:
        return new TsImage();
    case kTsObjectTypeScrollbar:
        return new TsScrollbar();
    case kTsObjectTypeMagnify:
        return new TsMagnify();
    case kTsObjectTypeColorPalette:
        return new TsColors();
    case kTsObjectTypeGraphic:
        return new TsGraphic();
    case kTsObjectTypeEPS:
        return new TsEPS();
    case kTsObjectTypePlayer:
        return new TsPlayer();
    default:
        return nullptr;
    }
}
