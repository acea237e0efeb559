// Copying and cutting objects into a stack, card or group for the copy and
// cut commands given a destination: clips go to the destination's stack,
// cards into it, controls onto the card or group as clones made there.

#include "interface/exec_interface_editing.h"

#include "images/image_control.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "script/exec_context.h"
#include "script/error_codes.h"

// Whether [p_object] may go into [p_destination]: containers (stacks, clips,
// cards) only into a stack, controls into a stack, card or group.
static bool InterfaceCopyFits(TsObject *p_object, TsObject *p_destination)
{
    // The destination's kind is tested first, so a button, say, takes nothing whatever the object
    // is.
    uint32_t t_destination = p_destination->gettype();
    if (t_destination != kTsObjectTypeStack && t_destination != kTsObjectTypeCard &&
        t_destination != kTsObjectTypeGroup)
        return false;
    // This leans on the numeric order of the type codes: codes up to and including the card's need
    // a stack, higher ones pass with any of the three destinations. A card sent to a group fails
    // both halves and is refused.
    return p_object->gettype() > kTsObjectTypeCard || t_destination == kTsObjectTypeStack;
}

// A clone of control [p_control] made inside [p_destination] (a card or a
// group), its fonts taken up again against the stack it came from.
static TsObject *InterfaceCopyControl(TsControl *p_control, TsObject *p_destination)
{
    // Both are read before the parent changes below: one to put the source back, the other to
    // judge the fonts.
    TsObject *t_old_parent = p_control->getparent();
    TsObject *t_old_stack = p_control->getstack();
    TsRedrawLockScreen();
    // clone takes no destination but works from the control's own parent, so the source is lent
    // the new parent for the call. It gets its old one back before the result is looked at, so a
    // failed clone leaves it in place too.
    p_control->setparent(p_destination);
    TsControl *t_copy = p_control->clone(true, 0, false);
    p_control->setparent(t_old_parent);
    if (t_copy != nullptr)
    {
        // A source without a stack has its fonts measured against the default stack. A copy that
        // stays in the same stack skips the reset.
        TsObject *t_stack = t_old_stack != nullptr ? t_old_stack : Tsdefaultstackptr;
        if (t_stack != t_copy->getstack())
            t_copy->resetfontindex(t_stack);
        t_copy->layer_redrawall();
    }
    TsRedrawUnlockScreen();
    return t_copy;
}

// Works in two passes: the first only checks, the second copies or moves. The long id of the last
// object handled ends up in "it".
void TsInterfaceProcessToContainer(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count,
                                   TsObject *p_destination, bool p_cut)
{
    if (p_destination == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorCopyDestination);
        return;
    }
    // Everything is checked before anything changes: with two buttons and a card sent to a group,
    // the card's refusal means that neither button is copied.
    for (uindex_t i = 0; i < p_count; i++)
        if (p_objects[i].object == nullptr || !InterfaceCopyFits(p_objects[i].object, p_destination))
        {
            ctxt.LegacyThrow(kTsExecErrorCopyDestination);
            return;
        }
    TsObject *t_last = nullptr;
    for (uindex_t i = 0; i < p_count; i++)
    {
        TsObject *t_object = p_objects[i].object;
        uint32_t t_type = t_object->gettype();
        switch (t_type)
        {
        case kTsObjectTypeAudioClip:
        case kTsObjectTypeVideoClip:
        {
            TsStack *t_to = TsStackFromObject(p_destination);
            TsStack *t_from = TsStackFromObject(t_object->getstack());
            if (t_to == nullptr)
                break;
            bool t_audio = t_type == kTsObjectTypeAudioClip;
            if (p_cut)
            {
                // A clip already in the destination stack stays as it is and does not count for
                // "it". The break leaves only the switch, so the loop goes on with the next
                // object.
                if (t_from == nullptr || t_from == t_to)
                    break;
                // The clip leaves its old stack's list before it is given the new parent and
                // appended there.
                if (t_audio)
                    t_from->removeaclip(t_object);
                else
                    t_from->removevclip(t_object);
                t_object->setparent(t_to);
            }
            else
            {
                TsOpaqueClip *t_source = dynamic_cast<TsOpaqueClip *>(t_object);
                if (t_source == nullptr)
                {
                    ctxt.LegacyThrow(kTsExecErrorCopyObject);
                    return;
                }
                t_object = new TsOpaqueClip(*t_source);
                if (t_object == nullptr)
                {
                    ctxt.SetExecStat(ES_ERROR);
                    return;
                }
                t_object->setparent(t_to);
                // Only a copy has its id cleared, so that it does not join the stack under its
                // source's number; a moved clip keeps its own.
                t_object->setid(0);
            }
            if (t_audio)
                t_to->appendaclip(t_object);
            else
                t_to->appendvclip(t_object);
            t_last = t_object;
            break;
        }
        case kTsObjectTypeCard:
        {
            if (p_cut)
                break;
            TsObject *t_old_default = Tsdefaultstackptr;
            // A card's clone goes into the default stack, so the destination, which the first pass
            // has proved to be a stack, stands in as the default for this one call.
            Tsdefaultstackptr = p_destination;
            TsCard *t_copy = static_cast<TsCard *>(t_object)->clone(true, true);
            Tsdefaultstackptr = t_old_default;
            if (t_copy != nullptr)
                t_last = t_copy;
            break;
        }
        case kTsObjectTypeGroup:
        case kTsObjectTypeButton:
        case kTsObjectTypeScrollbar:
        case kTsObjectTypePlayer:
        case kTsObjectTypeImage:
        case kTsObjectTypeGraphic:
        case kTsObjectTypeEPS:
        case kTsObjectTypeColorPalette:
        case kTsObjectTypeField:
        {
            if (p_cut)
                break;
            TsObject *t_target = p_destination;
            // Controls cannot sit directly on a stack: its current card receives them, and without
            // one the object is passed over.
            if (t_target->gettype() == kTsObjectTypeStack)
                t_target = static_cast<TsStack *>(t_target)->getcurcard();
            if (t_target == nullptr)
                break;
            TsObject *t_copy = InterfaceCopyControl(static_cast<TsControl *>(t_object), t_target);
            if (t_copy != nullptr)
                t_last = t_copy;
            break;
        }
        // A stack sent to a stack passes the first pass but has no case, so it ends here. Objects
        // earlier in the list have been handled by then, and "it" is not set.
        default:
            ctxt.LegacyThrow(kTsExecErrorCopyObject);
            return;
        }
    }
    // With nothing copied or moved, as for an empty list, "it" keeps its former value.
    if (t_last == nullptr)
        return;
    TsAutoStringRef t_id;
    t_last->GetLongId(ctxt, t_id.Out());
    if (t_id.Get() != nullptr)
        ctxt.SetItToValue(t_id);
}

void TsInterfaceExecCopyObjectsToContainer(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count,
                                           TsObject *p_destination)
{
    TsInterfaceProcessToContainer(ctxt, p_objects, p_count, p_destination, false);
}

void TsInterfaceExecCutObjectsToContainer(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count,
                                          TsObject *p_destination)
{
    TsInterfaceProcessToContainer(ctxt, p_objects, p_count, p_destination, true);
}

// [SECTION] Images made from data

TsObject *TsInterfaceNewImageFromData(TsDataRef p_data)
{
    // The cast gives null for a missing template or one of another class, and a plain image is
    // then made instead.
    TsImage *t_template = dynamic_cast<TsImage *>(Tstemplateimage);
    TsImage *t_image = t_template != nullptr ? new TsImage(*t_template) : new TsImage();
    if (t_image == nullptr)
        return nullptr;
    TsExecContext t_ctxt;
    // The context is a local one, so an error raised while the data is set does not reach the
    // caller's script; success is judged by whether the image has a representation afterwards.
    t_image->SetText(t_ctxt, p_data);
    bool t_made = t_image->getrep() != nullptr;
    if (!t_made)
    {
        delete t_image;
        return nullptr;
    }
    // The caller receives the image without its having been attached to a card or group here.
    return t_image;
}
