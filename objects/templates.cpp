// The template objects of every creatable kind: made empty at start-up,
// shaped by scripts through their properties, copied by create, and freed
// at shut-down.

#include "objects/templates.h"

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/stack.h"

TsStack *Tstemplatestack = nullptr;
TsCard *Tstemplatecard = nullptr;
TsGroup *Tstemplategroup = nullptr;
TsControl *Tstemplatebutton = nullptr;
TsControl *Tstemplatefield = nullptr;
TsControl *Tstemplateimage = nullptr;
TsControl *Tstemplategraphic = nullptr;
TsControl *Tstemplatescrollbar = nullptr;
TsControl *Tstemplateplayer = nullptr;
TsControl *Tstemplateeps = nullptr;
TsStringRef Tscopystring = nullptr;

bool TsObjectsCreateTemplates()
{
    TsObjectsFreeTemplates();
    Tstemplatestack = new TsStack();
    Tstemplatecard = new TsCard();
    Tstemplategroup = new TsGroup();
    Tstemplatebutton = TsControlCreateForType(kTsObjectTypeButton);
    Tstemplatefield = TsControlCreateForType(kTsObjectTypeField);
    Tstemplateimage = TsControlCreateForType(kTsObjectTypeImage);
    Tstemplategraphic = TsControlCreateForType(kTsObjectTypeGraphic);
    Tstemplatescrollbar = TsControlCreateForType(kTsObjectTypeScrollbar);
    Tstemplateplayer = TsControlCreateForType(kTsObjectTypePlayer);
    Tstemplateeps = TsControlCreateForType(kTsObjectTypeEPS);
    bool t_made = TsStringCreateWithCString("Copy of ", Tscopystring);
    if (!t_made || Tstemplatestack == nullptr || Tstemplatecard == nullptr || Tstemplategroup == nullptr ||
        Tstemplatebutton == nullptr || Tstemplatefield == nullptr || Tstemplateimage == nullptr ||
        Tstemplategraphic == nullptr || Tstemplatescrollbar == nullptr || Tstemplateplayer == nullptr ||
        Tstemplateeps == nullptr)
    {
        TsObjectsFreeTemplates();
        return false;
    }
    return true;
}

// Deletes the template in [x_template] and clears it.
template <typename T> static void TsObjectsFreeTemplate(T *&x_template)
{
    delete x_template;
    x_template = nullptr;
}

void TsObjectsFreeTemplates()
{
    TsObjectsFreeTemplate(Tstemplatestack);
    TsObjectsFreeTemplate(Tstemplatecard);
    TsObjectsFreeTemplate(Tstemplategroup);
    TsObjectsFreeTemplate(Tstemplatebutton);
    TsObjectsFreeTemplate(Tstemplatefield);
    TsObjectsFreeTemplate(Tstemplateimage);
    TsObjectsFreeTemplate(Tstemplategraphic);
    TsObjectsFreeTemplate(Tstemplatescrollbar);
    TsObjectsFreeTemplate(Tstemplateplayer);
    TsObjectsFreeTemplate(Tstemplateeps);
    TsValueRelease(Tscopystring);
    Tscopystring = nullptr;
}

TsObject *TsObjectsGetTemplate(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeStack: return Tstemplatestack;
    case kTsObjectTypeCard: return Tstemplatecard;
    case kTsObjectTypeBackground:
    case kTsObjectTypeGroup: return Tstemplategroup;
    case kTsObjectTypeButton: return Tstemplatebutton;
    case kTsObjectTypeField: return Tstemplatefield;
    case kTsObjectTypeImage: return Tstemplateimage;
    case kTsObjectTypeGraphic: return Tstemplategraphic;
    case kTsObjectTypeScrollbar: return Tstemplatescrollbar;
    case kTsObjectTypePlayer: return Tstemplateplayer;
    case kTsObjectTypeEPS: return Tstemplateeps;
    default: return nullptr;
    }
}
