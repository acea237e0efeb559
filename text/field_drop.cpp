// Text dragged out of a field and dropped onto one: the selection pickled
// as styled text into the drag data when the drag starts, and the drop,
// which moves or copies the dragged text within its field or copies it
// into another, each an undoable change selected afterwards.

#include "text/field_drop.h"

#include "text/field.h"

#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/transfer_data.h"
#include "text/paragraph.h"
#include "text/styled_text_object.h"

namespace
{

// The field whose selection the current drag carries; one at a time.
TsField *s_text_source = nullptr;

void EndDragState(TsField *p_field)
{
    p_field->setstate(false, kTsControlStateDragTarget);
    p_field->computedrag();
    TsStack *t_stack = TsStackFromObject(p_field->getstack());
    if (t_stack != nullptr)
        t_stack->resetcursor(true);
}

// Selects what the undo record of [p_kind] says was put in, from
// [p_from] (the record's own index when negative).
void SelectRecorded(TsField *p_field, Undo_type p_kind, int32_t p_from)
{
    Ustruct *t_record = Tsundos->getobject() == p_field ? Tsundos->getstate() : nullptr;
    if (t_record == nullptr || t_record->type != p_kind)
        return;
    int32_t t_start = p_from >= 0 ? p_from : int32_t(t_record->ud.field[TsField::kUndoIndex]);
    int32_t t_count = int32_t(t_record->ud.field[TsField::kUndoCount]);
    (void)p_field->seltext(t_start, t_start + t_count, false, true); // seltext always answers true
}

} // namespace

bool TsFieldStartTextDrag(TsField *p_field)
{
    TsDataRef t_styles = nullptr;
    if (!p_field->pickleselection(t_styles) || t_styles == nullptr)
        return false;
    bool t_stored = Tsdragdata->Store(kTsTransferTypeStyles, t_styles);
    TsValueRelease(t_styles);
    if (t_stored)
    {
        s_text_source = p_field;
        // Text may be moved or copied.
        if (Tsstartupdraghooks.allowed != nullptr)
            *Tsstartupdraghooks.allowed = 3;
    }
    return t_stored;
}

bool TsFieldIsTextDragSource(const TsObject *p_object)
{
    return p_object != nullptr && p_object == s_text_source;
}

void TsFieldForgetTextDrag(const TsObject *p_object)
{
    if (p_object == nullptr || p_object == s_text_source)
        s_text_source = nullptr;
}

void TsFieldDropText(TsField *p_field, TsField *p_source, int32_t p_drop, int32_t p_action, TsTransferData *p_data)
{
    TsField *const self = p_field;
    TsObjectHandle *t_self = p_field->gethandle();
    if (t_self == nullptr)
        return;
    if (p_source == self)
    {
        // Within the field: a drop inside the dragged text does nothing.
        int32_t t_start = 0, t_end = 0;
        bool t_selected = self->selectedmark(false, t_start, t_end, false);
        Exec_stat t_stat = self->message(TsM_drag_drop);
        if (!t_self->Exists())
        {
            t_self->Release();
            return;
        }
        if (t_selected && p_drop >= t_start && p_drop < t_end)
        {
            self->message(TsM_drag_end);
            if (t_self->Exists())
                EndDragState(self);
            t_self->Release();
            return;
        }
        if (t_stat != ES_NORMAL)
        {
            TsParagraph *t_paragraphs = TsFieldFetchParagraphs(p_data, self);
            if (t_paragraphs != nullptr)
            {
                TsRedrawLockScreen();
                if (p_action == 1)
                {
                    self->movetext(t_paragraphs, p_drop);
                    SelectRecorded(self, kTsUndoPasteText, -1);
                }
                else
                {
                    (void)self->seltext(p_drop, p_drop, true, false); // seltext always answers true
                    self->pastetext(t_paragraphs, true);
                    SelectRecorded(self, kTsUndoChangeText, p_drop);
                }
                TsRedrawUnlockScreen();
                if (Tsactivefield != nullptr)
                    static_cast<TsField *>(Tsactivefield)->textchanged();
            }
        }
        if (t_self->Exists())
            EndDragState(self);
        t_self->Release();
        return;
    }

    // From elsewhere: the field takes a copy unless a handler took the drop.
    Exec_stat t_stat = self->message(TsM_drag_drop);
    if (!t_self->Exists())
    {
        t_self->Release();
        return;
    }
    if (t_stat == ES_NORMAL || p_data == nullptr)
    {
        EndDragState(self);
        t_self->Release();
        return;
    }
    TsParagraph *t_paragraphs = TsFieldFetchParagraphs(p_data, self);
    TsRedrawLockScreen();
    if (t_paragraphs != nullptr)
    {
        (void)self->seltext(p_drop, p_drop, true, false); // seltext always answers true
        self->pastetext(t_paragraphs, true);
        SelectRecorded(self, kTsUndoChangeText, p_drop);
    }
    EndDragState(self);
    TsRedrawUnlockScreen();
    if (t_paragraphs != nullptr && Tsactivefield != nullptr)
        static_cast<TsField *>(Tsactivefield)->textchanged();
    t_self->Release();
}

bool TsFieldDispatchDrop(TsObject *p_source, TsObject *p_dest, int32_t p_action)
{
    Tsdropfield = nullptr;
    TsField *t_dest = dynamic_cast<TsField *>(p_dest);
    if (t_dest == nullptr)
        return false;
    Tsdropfield = t_dest;
    bool t_text_target = t_dest->getstate(kTsControlStateDragTarget) != 0;
    int32_t t_drop = 0;
    if (t_text_target)
    {
        // The index under the pointer, also past the end of a line's text
        // (where no character is, and locmark answers false).
        int32_t t_end = 0;
        (void)t_dest->locmark(false, false, false, false, false, t_drop, t_end);
    }
    TsField *t_source = TsFieldIsTextDragSource(p_source) ? dynamic_cast<TsField *>(p_source) : nullptr;
    if (!t_text_target)
        return false;
    TsFieldDropText(t_dest, t_source, t_drop, p_action, Tsdragdata);
    return true;
}

void TsFieldChooseDropAction()
{
    // Text dragged within the engine moves unless option is down (or the
    // drag allows no move); from elsewhere, or with option, it is copied.
    if (Tsstartupdraghooks.action == nullptr)
        return;
    bool t_own = Tsdispatcher != nullptr && Tsdispatcher->isdragsource();
    bool t_may_move = Tsstartupdraghooks.allowed != nullptr && (*Tsstartupdraghooks.allowed & 1) != 0;
    bool t_option = (Tsmodifierstate & kTsModifierOption) != 0;
    *Tsstartupdraghooks.action = t_own && !t_option && t_may_move ? 1 : 2;
}

// [SECTION] The drag's hooks

namespace
{

bool TextSource(TsObject *p_source, int32_t &r_start, int32_t &r_end)
{
    TsField *t_field = TsFieldIsTextDragSource(p_source) ? dynamic_cast<TsField *>(p_source) : nullptr;
    if (t_field == nullptr)
        return false;
    if (!t_field->selectedmark(false, r_start, r_end, false))
        r_start = r_end = 0;
    return true;
}

void DeleteDraggedText(TsObject *p_source, int32_t p_start, int32_t p_end)
{
    TsField *t_field = dynamic_cast<TsField *>(p_source);
    if (t_field == nullptr || p_end <= p_start)
        return;
    TsRedrawLockScreen();
    // The drag's source is open, and an open field's own text always resolves.
    (void)t_field->deletetext(p_start, p_end);
    TsRedrawUnlockScreen();
    if (Tsactivefield != nullptr)
        static_cast<TsField *>(Tsactivefield)->textchanged();
}

void EndDropTarget(TsObject *p_object)
{
    TsField *t_field = dynamic_cast<TsField *>(p_object);
    if (t_field != nullptr)
        EndDragState(t_field);
}

// A drag entering [p_control] whose "dragEnter" went unhandled: an
// unlocked field becomes the text drop target when the drag holds text.
void DragEntered(TsObject *p_control, bool p_passed)
{
    TsField *t_field = dynamic_cast<TsField *>(p_control);
    if (!p_passed || t_field == nullptr || (t_field->getflags() & kTsFieldFlagLockText) != 0 ||
        !Tsdragdata->HasText())
        return;
    t_field->setstate(true, kTsControlStateDragTarget);
    t_field->setstate(false, kTsObjectStatePressed);
    if (Tsstartupdraghooks.action != nullptr)
        *Tsstartupdraghooks.action = 2;
    t_field->dragtext();
    TsObjectInputAddTimer(t_field, TsM_internal2, Tsobjectinputsettings.syncrate());
}

// The drag leaves [p_control]: a field under it stops being the target.
void DragLeaving(TsObject *p_control)
{
    TsField *t_field = dynamic_cast<TsField *>(p_control);
    if (t_field == nullptr || t_field->getstate(kTsControlStateDragTarget) == 0)
        return;
    t_field->removecursor();
    TsStack *t_stack = TsStackFromObject(t_field->getstack());
    if (t_stack != nullptr)
        t_stack->clearibeam();
    t_field->setstate(false, kTsControlStateDragTarget | kTsObjectStatePressed);
}

void ClearDragAction()
{
    if (Tsstartupdraghooks.action != nullptr)
        *Tsstartupdraghooks.action = 0;
}

} // namespace

void TsFieldDragInstallHooks()
{
    Tsstartupdraghooks.textsource = TextSource;
    Tsstartupdraghooks.deletetext = DeleteDraggedText;
    Tsstartupdraghooks.enddroptarget = EndDropTarget;
    Tsobjectinputhooks.cleardragaction = ClearDragAction;
    Tsobjectinputhooks.dragentered = DragEntered;
    Tsobjectinputhooks.dragleaving = DragLeaving;
}
