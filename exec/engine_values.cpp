// The message box is the global variable "msg"; showing it goes through the
// debugger's message box, which without a user interface is the standard
// output stream. A project may bring a stack named "Message Box" of its
// own: show and hide of the message box open and close that stack.

#include "exec/exec_engine_values.h"

#include "objects/names.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/card.h"
#include "objects/stack_list.h"
#include "text/field.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/variable.h"

#include <cstring>

void TsEngineExecPutOutput(TsExecContext &ctxt, TsStringRef p_text)
{
    TsIdeExecPutIntoMessage(ctxt, p_text, kPrepositionTypeInto);
}

void TsEngineExecPutOutputUnicode(TsExecContext &ctxt, TsDataRef p_data)
{
    uindex_t t_units = TsDataGetLength(p_data) / 2;
    unichar_t *t_chars = nullptr;
    TsStringRef t_text = nullptr;
    // The bytes may sit at any address: copied into code units first.
    bool t_made;
    if (t_units == 0)
    {
        t_text = TsValueRetain(kTsEmptyString);
        t_made = true;
    }
    else
    {
        t_made = TsMemoryNewArray(t_units, t_chars);
        if (t_made)
        {
            memcpy(t_chars, TsDataGetBytePtr(p_data), size_t(t_units) * 2);
            t_made = TsStringCreateWithChars(t_chars, t_units, t_text);
        }
    }
    TsMemoryDeleteArray(t_chars);
    if (!t_made)
    {
        ctxt.LegacyThrow(kTsExecErrorPutOutput);
        return;
    }
    TsEngineExecPutOutput(ctxt, t_text);
    TsValueRelease(t_text);
}

void TsIdeExecEditScriptOfObject(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_at)
{
    (void)ctxt;
    bool t_locked = Tslockmessages;
    Tslockmessages = false;
    p_object->editscript(p_at);
    Tslockmessages = t_locked;
}

// The stack named "Message Box" as the running object's stack finds it.
static TsStack *TsIdeFindMessageBox(TsExecContext &ctxt)
{
    TsObject *t_object = ctxt.GetObject();
    TsObject *t_stack = t_object != nullptr ? t_object->getstack() : nullptr;
    if (t_stack == nullptr || t_stack->gettype() != kTsObjectTypeStack)
        return nullptr;
    return static_cast<TsStack *>(t_stack)->findstackname(TsN_messagename);
}

void TsIdeExecShowMessageBox(TsExecContext &ctxt)
{
    TsStack *t_box = TsIdeFindMessageBox(ctxt);
    if (t_box == nullptr)
        return;
    bool t_open = Tsstacks != nullptr && Tsstacks->contains(t_box);
    if (t_open && t_box->getmode() == kTsStackModePalette)
    {
        Tsstacks->top(t_box);
        return;
    }
    // Open in another mode, the box is opened again as a palette with
    // messages locked: it hears neither the close nor the open.
    bool t_locked = Tslockmessages;
    if (t_open)
    {
        Tslockmessages = true;
        t_box->close();
    }
    t_box->setmode(kTsStackModePalette);
    t_box->open();
    Tslockmessages = t_locked;
}

bool TsIdeShowInMessageBoxStack(TsExecContext &ctxt, TsStringRef p_text)
{
    TsStack *t_box = TsIdeFindMessageBox(ctxt);
    if (t_box == nullptr)
        return false;
    uint32_t t_mode = t_box->userlevel() != 0 ? t_box->userlevel() + 2 : kTsStackModeModeless;
    bool t_open = Tsstacks != nullptr && Tsstacks->contains(t_box);
    if (t_open && t_box->getmode() == t_mode)
        Tsstacks->top(t_box);
    else
    {
        // Its open messages may delete the box.
        TsObjectHandle *t_handle = t_box->gethandle();
        if (t_handle == nullptr)
            return true;
        bool t_opened = t_box->openrect(t_box->getrect(), t_mode, nullptr, 0, 0);
        bool t_alive = t_handle->Exists();
        t_handle->Release();
        if (!t_opened || !t_alive)
            return true;
    }
    TsCard *t_card = t_box->getcurcard();
    TsControl *t_field = t_card != nullptr ? t_card->getnumberedchild(1, kTsObjectTypeField, kTsObjectTypeCard) : nullptr;
    if (t_field != nullptr && t_field->gettype() == kTsObjectTypeField)
        static_cast<TsField *>(t_field)->settext(0, p_text, false);
    return true;
}

void TsIdeExecHideMessageBox(TsExecContext &ctxt)
{
    TsStack *t_box = TsIdeFindMessageBox(ctxt);
    if (t_box != nullptr && Tsstacks != nullptr && Tsstacks->contains(t_box))
        t_box->close();
}

void TsIdeExecPutIntoMessage(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_preposition)
{
    if (Tsmb == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
        return;
    }
    // Only "after" adds to the message box; "into" and "before" replace
    // its text.
    TsVariableSettingStyle t_style = p_preposition == kPrepositionTypeAfter ? kTsVariableSettingStyleAfter : kTsVariableSettingStyleReplace;
    if (!Tsmb->set(ctxt, p_text, t_style))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The message box variable shows its new text itself when it is set.
    if (Tsmb->ismessagebox())
        return;
    TsAutoStringRef t_shown;
    if (!ctxt.ConvertToString(Tsmb->getvalueref(), t_shown.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsB_setmsg(ctxt, t_shown);
}

void TsEngineExecGet(TsExecContext &ctxt, TsValueRef p_value)
{
    ctxt.SetItToValue(p_value);
}
