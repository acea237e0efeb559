// The template objects of every creatable kind: made empty at start-up,
// shaped by scripts through their properties, copied by create, and freed
// at shut-down.

#include "objects/templates.h"

#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "system/platform_sound.h"

// Keeps one owned object per creatable kind in a global pointer, plus one shared string, and maps
// object type codes to them. Creation fills the whole set or leaves it empty, so after a success a
// lookup of a listed code finds an object. Lookup and reset each switch over the same type codes,
// so a new kind needs a case in both, as well as a line in creation, in its null check and in
// freeing. Freeing deletes at once, while reset swaps the pointer first and leaves the old object
// to a later deletion.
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
TsOpaqueClip *Tstemplateaudioclip = nullptr;
TsStringRef Tscopystring = nullptr;

// A new template audio clip: an empty sound at the system's play loudness.
static TsOpaqueClip *TsObjectsCreateAudioClipTemplate()
{
    // Null is the one failure signal here: a clip that refuses its loudness is deleted, so
    // creation and reset need no check beyond null.
    TsOpaqueClip *t_clip = new TsOpaqueClip(kTsObjectTypeAudioClip);
    if (t_clip != nullptr && !t_clip->setloudness(int32_t(TsS_getplayloudness())))
    {
        delete t_clip;
        t_clip = nullptr;
    }
    return t_clip;
}

bool TsObjectsCreateTemplates()
{
    // Starting from an empty set keeps a repeated call from leaking the objects whose pointers are
    // overwritten below. Template pointers fetched before such a call are no longer valid.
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
    Tstemplateaudioclip = TsObjectsCreateAudioClipTemplate();
    bool t_made = TsStringCreateWithCString("Copy of ", Tscopystring);
    // Failures are gathered into one test after everything has been tried. If only the EPS
    // template is null, the other ten and the string are freed, and the caller never sees a
    // partial set.
    if (!t_made || Tstemplatestack == nullptr || Tstemplatecard == nullptr || Tstemplategroup == nullptr ||
        Tstemplatebutton == nullptr || Tstemplatefield == nullptr || Tstemplateimage == nullptr ||
        Tstemplategraphic == nullptr || Tstemplatescrollbar == nullptr || Tstemplateplayer == nullptr ||
        Tstemplateeps == nullptr || Tstemplateaudioclip == nullptr)
    {
        TsObjectsFreeTemplates();
        return false;
    }
    return true;
}

// Deletes the template in [x_template] and clears it.
template <typename T> static void TsObjectsFreeTemplate(T *&x_template)
{
    // Deleting null does nothing, so a partly filled set can be freed. The parameter is a
    // reference so that the global itself is cleared and a second call finds null.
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
    TsObjectsFreeTemplate(Tstemplateaudioclip);
    // The string is reference counted, so it is released, not deleted; clearing it stops a later
    // call from releasing it twice.
    TsValueRelease(Tscopystring);
    Tscopystring = nullptr;
}

// The result is borrowed and lasts only until its kind is reset or the set is freed, so look it up
// again instead of storing it. A listed kind also gives null before creation.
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
    case kTsObjectTypeAudioClip: return Tstemplateaudioclip;
    default: return nullptr;
    }
}

// Swaps [p_fresh] in for the template in [x_template] and queues the old one
// for deletion; false when [p_fresh] could not be made.
template <typename T> static bool TsObjectsReplaceTemplate(T *&x_template, T *p_fresh)
{
    // Tested before the global is touched, so a failed reset leaves the old template in use.
    if (p_fresh == nullptr)
        return false;
    T *t_old = x_template;
    // From here a lookup finds the fresh object, while code still holding the old one can finish
    // with it.
    x_template = p_fresh;
    // With no old template, the fresh one is simply installed.
    if (t_old != nullptr)
    {
        t_old->setparent(nullptr);
        t_old->scheduledelete();
    }
    return true;
}

// The replacement is built as the call's argument, so old and new exist together for a moment.
// Changes made to the old template are not carried over.
bool TsObjectsResetTemplate(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeStack: return TsObjectsReplaceTemplate(Tstemplatestack, new TsStack());
    case kTsObjectTypeCard: return TsObjectsReplaceTemplate(Tstemplatecard, new TsCard());
    case kTsObjectTypeBackground:
    // Either code replaces the one shared object, so resetting the background template resets the
    // group template too.
    case kTsObjectTypeGroup: return TsObjectsReplaceTemplate(Tstemplategroup, new TsGroup());
    case kTsObjectTypeButton: return TsObjectsReplaceTemplate(Tstemplatebutton, TsControlCreateForType(p_type));
    case kTsObjectTypeField: return TsObjectsReplaceTemplate(Tstemplatefield, TsControlCreateForType(p_type));
    case kTsObjectTypeImage: return TsObjectsReplaceTemplate(Tstemplateimage, TsControlCreateForType(p_type));
    case kTsObjectTypeGraphic: return TsObjectsReplaceTemplate(Tstemplategraphic, TsControlCreateForType(p_type));
    case kTsObjectTypeScrollbar: return TsObjectsReplaceTemplate(Tstemplatescrollbar, TsControlCreateForType(p_type));
    case kTsObjectTypePlayer: return TsObjectsReplaceTemplate(Tstemplateplayer, TsControlCreateForType(p_type));
    case kTsObjectTypeEPS: return TsObjectsReplaceTemplate(Tstemplateeps, TsControlCreateForType(p_type));
    // The system's play loudness is read again here, so the new clip may differ from the one made
    // at start-up.
    case kTsObjectTypeAudioClip: return TsObjectsReplaceTemplate(Tstemplateaudioclip, TsObjectsCreateAudioClipTemplate());
    default: return false;
    }
}
