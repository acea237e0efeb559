// The engine's ends of the platform's input callbacks. They turn the
// platform's numbering (buttons and click counts from 0, modifier masks,
// codepoints, drag operations) into the engine's and hand each event to
// the stack of its window through the dispatcher's entry points. Keys go
// through two queues: raw key downs waiting for the text input system, and
// keys delivered whose release is still to come.

#include "platform/input_handlers.h"

#include "exec/exec_pasteboard.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "platform/screen_dc.h"
#include "platform/system_pasteboard.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "objects/hooks.h"
#include "startup/transfer_data.h"
#include "text/field.h"

#include <algorithm>

namespace
{
// One queued key event.
struct TsKeyMessage
{
    uint32_t key_code;
    codepoint_t mapped;
    codepoint_t raw;
    TsKeyMessage *next;
};

TsPlatformInputStackLookup s_lookup = {};
TsKeyMessage *s_pending_key_downs = nullptr; // raw key downs the text input system may take
TsKeyMessage *s_pending_key_ups = nullptr;   // keys delivered down, not yet up
bool s_triple_click = false;

// The drag actions of the engine (Tsdragaction).
constexpr int32_t kTsDragActionNone = 0;
constexpr int32_t kTsDragActionMove = 1;
constexpr int32_t kTsDragActionCopy = 2;
constexpr int32_t kTsDragActionLink = 4;

void TsKeyMessageAppend(TsKeyMessage *&x_queue, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    TsKeyMessage *t_record = nullptr;
    if (!TsMemoryNew(t_record))
        return;
    t_record->key_code = p_key_code;
    t_record->mapped = p_mapped;
    t_record->raw = p_raw;
    t_record->next = nullptr;
    TsKeyMessage **t_tail = &x_queue;
    while (*t_tail != nullptr)
        t_tail = &(*t_tail)->next;
    *t_tail = t_record;
}

void TsKeyMessageNext(TsKeyMessage *&x_queue)
{
    TsKeyMessage *t_head = x_queue;
    if (t_head == nullptr)
        return;
    x_queue = t_head->next;
    TsMemoryDelete(t_head);
}

void TsKeyMessageClear(TsKeyMessage *&x_queue)
{
    while (x_queue != nullptr)
        TsKeyMessageNext(x_queue);
}

// The open stack whose window is [p_window], front-most first.
TsStack *OpenStackOfWindow(TsPlatformWindowRef p_window)
{
    if (p_window == nullptr || Tsstacks == nullptr)
        return nullptr;
    uint32_t t_count = Tsstacks->count();
    for (uint32_t i = 1; i <= t_count; i++)
    {
        TsStack *t_stack = Tsstacks->getstack(i);
        if (t_stack != nullptr && t_stack->getwindow() == p_window)
            return t_stack;
    }
    return nullptr;
}

TsStack *StackOf(TsPlatformWindowRef p_window)
{
    return s_lookup.stack_of_window != nullptr ? s_lookup.stack_of_window(p_window) : OpenStackOfWindow(p_window);
}

TsPoint WindowToStack(TsStack *p_stack, TsPoint p_location)
{
    return s_lookup.window_to_stack != nullptr && p_stack != nullptr ? s_lookup.window_to_stack(p_stack, p_location)
                                                                      : p_location;
}

TsPoint StackToWindow(TsStack *p_stack, TsPoint p_location)
{
    return s_lookup.stack_to_window != nullptr && p_stack != nullptr ? s_lookup.stack_to_window(p_stack, p_location)
                                                                      : p_location;
}

int16_t Clamp16(int32_t p_value)
{
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}

// The open menu, which takes every pointer event while it is open.
TsObject *OpenMenu()
{
    return Tsdispatcher != nullptr ? Tsdispatcher->getmenu() : nullptr;
}

// Whether [p_object] owns a popped-up menu stack, which takes its pointer
// events through the attached-menu handling.
bool IsAttached(TsObject *p_object)
{
    return p_object != nullptr && p_object->getstate(kTsObjectStateMenuAttached) != 0;
}

// While a menu is open its window and its owner's both report the
// pointer: the stack under the pointer is the one whose window reported
// it, so that the pointer's coordinates are that stack's.
void NotePointerStack(TsStack *p_stack)
{
    if (OpenMenu() != nullptr && p_stack != nullptr)
        Tsmousestackptr = p_stack;
}

// Whether a pointer event of [p_stack]'s window reaches the engine: it is
// the stack under the pointer, or a menu is open.
bool PointerReaches(TsStack *p_stack)
{
    return p_stack != nullptr && (p_stack == Tsmousestackptr || OpenMenu() != nullptr);
}

void SetEventTime()
{
    Tseventtime = TsPlatformGetEventTime();
}

// The window of [p_stack] shows standard cursor [p_cursor]: the cursor a
// script chose in place of any, the default cursor a script chose in place
// of the browse cursor; the "none" cursor hides it.
void SetStackCursor(TsObject *p_stack, uint32_t p_cursor)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    TsPlatformWindowRef t_window = t_stack != nullptr ? t_stack->getwindow() : nullptr;
    if (t_window == nullptr)
        return;
    TsPlatformCursorRef t_cursor = nullptr;
    if (Tscursor != nullptr)
        t_cursor = Tscursor;
    else if (p_cursor == kTsCursorBrowse && Tsdefaultcursor != nullptr)
        t_cursor = Tsdefaultcursor;
    else if (p_cursor < kTsStandardCursorCount)
        t_cursor = Tscursors[p_cursor];
    TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyCursor, kTsPlatformPropertyTypeCursor, &t_cursor);
}

TsPlatformDragOperation DragOperationOf(int32_t p_action)
{
    switch (p_action)
    {
    case kTsDragActionMove:
        return kTsPlatformDragOperationMove;
    case kTsDragActionCopy:
        return kTsPlatformDragOperationCopy;
    case kTsDragActionLink:
        return kTsPlatformDragOperationLink;
    default:
        return kTsPlatformDragOperationNone;
    }
}

// Delivers the key of [p_mapped] and [p_key_code] down through the
// dispatcher.
void DeliverKeyDown(TsPlatformWindowRef p_window, codepoint_t p_mapped, uint32_t p_key_code)
{
    TsStringRef t_text = nullptr;
    uint32_t t_key = 0;
    if (!TsPlatformInputTranslateKey(p_mapped, p_key_code, t_text, t_key))
        return;
    if (Tsdispatcher != nullptr)
        Tsdispatcher->wkdown(StackOf(p_window), t_text, t_key);
    TsValueRelease(t_text);
}

// [SECTION] Handlers

void OnModifiersChanged(uint32_t p_modifiers)
{
    uint16_t t_state = uint16_t(p_modifiers & 0x0F);
    if ((p_modifiers & kTsPlatformModifierCapsLock) != 0)
        t_state |= 0x80;
    Tsmodifierstate = t_state;
}

void OnMouseEnter(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = StackOf(p_window);
    if (t_stack == nullptr || t_stack == Tsmousestackptr)
        return;
    Tsmousestackptr = t_stack;
    t_stack->enter();
}

void OnMouseLeave(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = StackOf(p_window);
    if (t_stack == nullptr || t_stack != Tsmousestackptr)
        return;
    // The pointer leaving for the open menu's window stays with the menu's
    // owner, whose press is still going on.
    TsObject *t_menu = OpenMenu();
    if (t_menu == nullptr || t_menu->getstack() != t_stack)
        t_stack->munfocus();
    Tsmousestackptr = nullptr;
}

void OnMouseMove(TsPlatformWindowRef p_window, TsPoint p_location)
{
    TsStack *t_stack = StackOf(p_window);
    if (!PointerReaches(t_stack))
        return;
    SetEventTime();
    NotePointerStack(t_stack);
    TsPoint t_point = WindowToStack(t_stack, p_location);
    Tsmousex = Clamp16(t_point.x);
    Tsmousey = Clamp16(t_point.y);
    TsObject *t_menu = OpenMenu();
    TsObject *t_target = t_menu != nullptr ? t_menu : Tsmousestackptr;
    if (IsAttached(t_target))
        t_target->attachedmfocus(Tsmousex, Tsmousey);
    else if (t_target != nullptr)
        t_target->mfocus(Tsmousex, Tsmousey);
}

void OnMouseDown(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count)
{
    if (TsPlatformIsBackdrop(p_window))
    {
        TsScreenDCMouseInBackdrop(true, p_button);
        return;
    }
    TsStack *t_stack = StackOf(p_window);
    if (!PointerReaches(t_stack) || p_button > 15)
        return;
    Tsbuttonstate |= uint16_t(1u << p_button);
    SetEventTime();
    NotePointerStack(t_stack);
    Tsclicklocx = Tsmousex;
    Tsclicklocy = Tsmousey;
    Tsclickstackptr = Tsmousestackptr;
    s_triple_click = p_count == 2;
    TsObject *t_menu = OpenMenu();
    TsObject *t_target = t_menu != nullptr ? t_menu : Tsmousestackptr;
    uint16_t t_button = uint16_t(p_button + 1);
    if (t_target == nullptr)
        return;
    if (IsAttached(t_target))
    {
        t_target->attachedmdown(t_button);
        return;
    }
    if (p_count == 1)
    {
        t_target->doubledown(t_button);
        return;
    }
    if (p_count == 0 && (Tsdispatcher == nullptr || !Tsdispatcher->isdragsource()))
    {
        // A press may start a drag: its defaults come back.
        Tsallowabledragactions = kTsDragActionCopy;
        Tsdragaction = kTsDragActionNone;
        Tsdragimageid = 0;
        Tsdragimageoffset = TsPoint{0, 0};
        Tsdragdata->ResetSource();
    }
    t_target->mdown(t_button);
}

void OnMouseUp(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count)
{
    if (TsPlatformIsBackdrop(p_window))
    {
        TsScreenDCMouseInBackdrop(false, p_button);
        return;
    }
    TsStack *t_stack = StackOf(p_window);
    if (!PointerReaches(t_stack) || p_button > 15)
        return;
    Tsbuttonstate &= uint16_t(~(1u << p_button));
    SetEventTime();
    NotePointerStack(t_stack);
    TsObject *t_menu = OpenMenu();
    TsObject *t_target = t_menu != nullptr ? t_menu : Tsclickstackptr;
    if (t_target == nullptr)
        return;
    uint16_t t_button = uint16_t(p_button + 1);
    if (IsAttached(t_target))
        t_target->attachedmup(t_button, false);
    else if (p_count == 1)
        t_target->doubleup(t_button);
    else
        t_target->mup(t_button, false);
}

void OnMouseRelease(TsPlatformWindowRef p_window, uint32_t p_button, bool p_after_native_tracking)
{
    // A release in the backdrop does nothing.
    if (TsPlatformIsBackdrop(p_window))
        return;
    TsStack *t_stack = StackOf(p_window);
    if (!PointerReaches(t_stack) || p_button > 15)
        return;
    Tsbuttonstate &= uint16_t(~(1u << p_button));
    s_triple_click = false;
    TsObject *t_menu = OpenMenu();
    TsObject *t_target = t_menu != nullptr ? t_menu : Tsclickstackptr;
    if (t_target == nullptr)
        return;
    bool t_old_lock = Tslockmessages;
    if (p_after_native_tracking)
        Tslockmessages = true;
    if (IsAttached(t_target))
        t_target->attachedmup(uint16_t(p_button + 1), true);
    else
        t_target->mup(uint16_t(p_button + 1), true);
    if (p_after_native_tracking)
        Tslockmessages = t_old_lock;
}

void OnMouseDrag(TsPlatformWindowRef p_window, uint32_t)
{
    if (Tsdispatcher != nullptr)
        Tsdispatcher->wmdrag(StackOf(p_window));
}

// The target of a wheel step: the control under the pointer on the
// stack's current card, else that card, else the stack.
TsObject *ScrollTarget(TsStack *p_stack)
{
    TsCard *t_card = p_stack->getcurcard();
    if (t_card == nullptr)
        return p_stack;
    TsControl *t_control = t_card->getmfocused();
    return t_control != nullptr ? static_cast<TsObject *>(t_control) : static_cast<TsObject *>(t_card);
}

void OnMouseScroll(TsPlatformWindowRef p_window, int32_t p_dx, int32_t p_dy)
{
    TsStack *t_stack = StackOf(p_window);
    if (t_stack == nullptr || t_stack != Tsmousestackptr)
        return;
    TsObjectHandle *t_grip = t_stack->gethandle();
    if (t_grip == nullptr)
        return;
    if (p_dy != 0)
        ScrollTarget(t_stack)->kdown(kTsEmptyString, p_dy > 0 ? kTsKeyWheelUp : kTsKeyWheelDown);
    // The first step's handlers may have closed or freed the stack.
    if (p_dx != 0 && t_grip->Exists())
        ScrollTarget(t_stack)->kdown(kTsEmptyString, p_dx > 0 ? kTsKeyWheelRight : kTsKeyWheelLeft);
    t_grip->Release();
}

void OnDragEnter(TsPlatformWindowRef p_window, TsPlatformPasteboardRef p_pasteboard,
                 TsPlatformDragOperation &r_operation)
{
    TsPasteboard *t_pasteboard = nullptr;
    if (p_pasteboard != nullptr && !TsSystemPasteboardCreate(p_pasteboard, t_pasteboard))
        t_pasteboard = nullptr;
    if (Tsdispatcher != nullptr)
        Tsdispatcher->wmdragenter(StackOf(p_window), t_pasteboard);
    // The drag data holds its own reference.
    if (t_pasteboard != nullptr)
        t_pasteboard->Release();
    r_operation = DragOperationOf(Tsdragaction);
}

void OnDragMove(TsPlatformWindowRef p_window, TsPoint p_location, TsPlatformDragOperation &r_operation)
{
    TsStack *t_stack = StackOf(p_window);
    if (Tsdispatcher != nullptr && t_stack != nullptr)
    {
        TsPoint t_point = WindowToStack(t_stack, p_location);
        Tsdispatcher->wmdragmove(t_stack, t_point.x, t_point.y);
    }
    r_operation = DragOperationOf(Tsdragaction);
}

void OnDragLeave(TsPlatformWindowRef p_window)
{
    if (Tsdispatcher != nullptr)
        Tsdispatcher->wmdragleave(StackOf(p_window));
}

void OnDragDrop(TsPlatformWindowRef p_window, bool &r_accepted)
{
    if (Tsdispatcher != nullptr)
        Tsdispatcher->wmdragdrop(StackOf(p_window), Tsdragaction);
    r_accepted = true;
}

void OnRawKeyDown(TsPlatformWindowRef, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    // No field holds a composition here: every raw key starts afresh.
    TsKeyMessageClear(s_pending_key_downs);
    TsKeyMessageAppend(s_pending_key_downs, p_key_code, p_mapped, p_raw);
}

void OnKeyDown(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    DeliverKeyDown(p_window, p_mapped, p_key_code);
    TsKeyMessageAppend(s_pending_key_ups, p_key_code, p_mapped, p_raw);
}

void OnKeyUp(TsPlatformWindowRef p_window, uint32_t, codepoint_t, codepoint_t)
{
    // Every key still held down goes up together.
    while (s_pending_key_ups != nullptr)
    {
        TsStringRef t_text = nullptr;
        uint32_t t_key = 0;
        if (TsPlatformInputTranslateKey(s_pending_key_ups->mapped, s_pending_key_ups->key_code, t_text, t_key))
        {
            if (Tsdispatcher != nullptr)
                Tsdispatcher->wkup(StackOf(p_window), t_text, t_key);
            TsValueRelease(t_text);
        }
        TsKeyMessageNext(s_pending_key_ups);
    }
}

// The text input system acts on the active field: its queries see the
// field's text, selection and composed range in UTF-16 units of the
// field's text, marked text is composed into it, and committed text is
// typed as keys, so that scripts see each character.
constexpr uint32_t kTsTextRangeNone = 0xFFFFFFFF;

TsField *ActiveField()
{
    if (Tsactivefield == nullptr || Tsactivefield->gettype() != kTsObjectTypeField)
        return nullptr;
    TsField *t_field = static_cast<TsField *>(Tsactivefield);
    return t_field->getopencount() != 0 && t_field->getparagraphs() != nullptr ? t_field : nullptr;
}

void OnQueryTextRanges(TsPlatformWindowRef, TsRange &r_marked, TsRange &r_selected)
{
    r_marked = TsRange{kTsTextRangeNone, 0};
    r_selected = TsRange{kTsTextRangeNone, 0};
    TsField *t_field = ActiveField();
    if (t_field == nullptr)
        return;
    int32_t t_start = 0, t_end = 0;
    if (t_field->getcompositionrange(t_start, t_end) && t_end > t_start)
        r_marked = TsRange{uindex_t(t_start), uindex_t(t_end - t_start)};
    if (t_field->selectedmark(false, t_start, t_end, true) && t_end >= t_start)
        r_selected = TsRange{uindex_t(t_start), uindex_t(t_end - t_start)};
}

// The stack whose card holds [p_field].
TsStack *StackOfField(TsField *p_field)
{
    return TsStackFromObject(p_field->getstack());
}

// The point is in the window's coordinates; a point off the text gives the
// character nearest to it.
void OnQueryTextIndex(TsPlatformWindowRef, TsPoint p_location, uindex_t &r_index)
{
    r_index = 0;
    TsField *t_field = ActiveField();
    if (t_field == nullptr)
        return;
    TsPoint t_location = WindowToStack(StackOfField(t_field), p_location);
    // An empty range still places the point: its start is the index.
    int32_t t_start = 0, t_end = 0;
    // A field with no text answers index 0, its start.
    (void)t_field->locmarkpoint(t_location, false, false, false, false, t_start, t_end);
    r_index = uindex_t(std::max(t_start, 0));
}

void OnQueryTextRect(TsPlatformWindowRef, TsRange p_range, TsRectangle &r_first_line, TsRange &r_actual)
{
    r_first_line = TsRectangle{0, 0, 0, 0};
    r_actual = TsRange{kTsTextRangeNone, 0};
    TsField *t_field = ActiveField();
    if (t_field == nullptr || p_range.offset == kTsTextRangeNone)
        return;
    int32_t t_start = int32_t(std::min<uindex_t>(p_range.offset, INT32_MAX));
    int32_t t_end = int32_t(std::min<uint64_t>(uint64_t(t_start) + p_range.length, INT32_MAX));
    // The field answers in card coordinates; the window may scale and
    // scroll the card, so both corners are mapped.
    TsRectangle t_card = t_field->firstRectForCharacterRange(t_start, t_end);
    TsStack *t_stack = StackOfField(t_field);
    TsPoint t_top_left = StackToWindow(t_stack, TsPoint{t_card.x, t_card.y});
    TsPoint t_bottom_right = StackToWindow(
        t_stack, TsPoint{int16_t(std::min<int32_t>(t_card.x + int32_t(t_card.width), INT16_MAX)),
                         int16_t(std::min<int32_t>(t_card.y + int32_t(t_card.height), INT16_MAX))});
    r_first_line = TsRectangle{t_top_left.x, t_top_left.y,
                               uint16_t(std::max<int32_t>(int32_t(t_bottom_right.x) - t_top_left.x, 0)),
                               uint16_t(std::max<int32_t>(int32_t(t_bottom_right.y) - t_top_left.y, 0))};
    r_actual = TsRange{uindex_t(t_start), uindex_t(t_end - t_start)};
}

void OnQueryText(TsPlatformWindowRef, TsRange p_range, unichar_t *&r_chars, uindex_t &r_count, TsRange &r_actual)
{
    r_chars = nullptr;
    r_count = 0;
    r_actual = TsRange{p_range.offset, 0};
    TsField *t_field = ActiveField();
    if (t_field == nullptr || p_range.offset == kTsTextRangeNone)
        return;
    int32_t t_start = int32_t(std::min<uindex_t>(p_range.offset, INT32_MAX));
    int32_t t_end = int32_t(std::min<uint64_t>(uint64_t(t_start) + p_range.length, INT32_MAX));
    TsStringRef t_text = nullptr;
    if (!t_field->exportastext(0, t_start, t_end, t_text))
        return;
    uindex_t t_length = TsStringGetLength(t_text);
    if (TsMemoryNewArray(t_length + 1, r_chars))
    {
        r_count = TsStringGetChars(t_text, TsRangeMake(0, t_length), r_chars);
        r_actual = TsRange{p_range.offset, r_count};
    }
    TsValueRelease(t_text);
}

// Committed text goes in as key presses, each character with the key that
// was pressed for it when there was one.
void TypeCommitted(TsPlatformWindowRef p_window, const unichar_t *p_chars, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
    {
        codepoint_t t_char = p_chars[i];
        if (t_char >= 0xD800 && t_char < 0xDC00 && i + 1 < p_count && p_chars[i + 1] >= 0xDC00 &&
            p_chars[i + 1] < 0xE000)
        {
            t_char = 0x10000 + ((t_char - 0xD800) << 10) + (p_chars[i + 1] - 0xDC00);
            i++;
        }
        uint32_t t_key_code = t_char;
        codepoint_t t_raw = t_char;
        if (s_pending_key_downs != nullptr && s_pending_key_downs->mapped == t_char)
        {
            t_key_code = s_pending_key_downs->key_code;
            t_raw = s_pending_key_downs->raw;
        }
        TsKeyMessageClear(s_pending_key_downs);
        TsStringRef t_text = nullptr;
        uint32_t t_key = 0;
        if (t_char > 0xFFFF)
        {
            // Beyond the basic plane the key carries the pair as its text.
            unichar_t t_pair[2] = {p_chars[i - 1], p_chars[i]};
            if (!TsStringCreateWithChars(t_pair, 2, t_text))
                continue;
            t_key = t_char;
        }
        else if (!TsPlatformInputTranslateKey(t_char, t_key_code, t_text, t_key))
            continue;
        if (Tsdispatcher != nullptr)
            Tsdispatcher->wkdown(StackOf(p_window), t_text, t_key);
        TsValueRelease(t_text);
        TsKeyMessageAppend(s_pending_key_ups, t_key_code, t_char, t_raw);
    }
}

void OnInsertText(TsPlatformWindowRef p_window, const unichar_t *p_chars, uindex_t p_count, TsRange p_replace,
                  TsRange p_selection, bool p_mark)
{
    TsField *t_field = ActiveField();
    if (!p_mark)
    {
        if (t_field != nullptr && TsField::composing)
        {
            // The composed text gives way to what the input method commits.
            t_field->deletecomposition();
            t_field->stopcomposition(false, false);
        }
        TypeCommitted(p_window, p_chars, p_count);
        return;
    }
    if (t_field == nullptr || (t_field->getflags() & kTsFieldFlagLockText) != 0)
        return;
    TsKeyMessageClear(s_pending_key_downs);
    t_field->startcomposition();
    if (p_count == 0)
    {
        t_field->deletecomposition();
        t_field->replacecursor(true, true);
        return;
    }
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithChars(p_chars, p_count, t_text))
        return;
    t_field->finsertnew(0, t_text, 0);
    TsValueRelease(t_text);
    int32_t t_cursor = int32_t(p_selection.offset) - int32_t(p_replace.offset);
    t_field->setcompositioncursoroffset(std::clamp<int32_t>(t_cursor, 0, int32_t(p_count)));
    t_field->replacecursor(true, true);
}

// The platform's editing commands, each the keystroke action of the same
// number, on the active field.
void OnTextAction(TsPlatformWindowRef, uint32_t p_action)
{
    TsField *t_field = ActiveField();
    if (t_field == nullptr || p_action == 0)
        return;
    if (p_action <= 9)
        t_field->fdel(p_action, kTsEmptyString, 0);
    else if (p_action == 11)
        t_field->fundo(p_action, kTsEmptyString, 0);
    else if (p_action == 12)
        t_field->fcut(p_action, kTsEmptyString, 0);
    else if (p_action == 14)
        t_field->fcopy(p_action, kTsEmptyString, 0);
    else if (p_action == 15)
        t_field->fpaste(p_action, kTsEmptyString, 0);
    else if (p_action >= 49 && p_action <= 56)
        t_field->fscroll(p_action, kTsEmptyString, 0);
    else if (p_action >= 23)
        t_field->fmove(p_action, kTsEmptyString, 0);
}

// The input method of a stack's window, for the fields.
void ConfigureInputMethod(TsObject *p_stack, bool p_enabled)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    if (t_stack != nullptr && t_stack->getwindow() != nullptr)
        TsPlatformConfigureTextInputInWindow(t_stack->getwindow(), p_enabled);
}

void ResetInputMethod(TsObject *p_stack)
{
    TsStack *t_stack = TsStackFromObject(p_stack);
    if (t_stack != nullptr && t_stack->getwindow() != nullptr)
        TsPlatformResetTextInputInWindow(t_stack->getwindow());
}

} // namespace

void TsPlatformInputSetStackLookup(const TsPlatformInputStackLookup &p_lookup)
{
    s_lookup = p_lookup;
}

void TsPlatformInputFillHandlers(TsPlatformHandlers &x_handlers)
{
    x_handlers.modifiers_changed = OnModifiersChanged;
    x_handlers.mouse_enter = OnMouseEnter;
    x_handlers.mouse_leave = OnMouseLeave;
    x_handlers.mouse_down = OnMouseDown;
    x_handlers.mouse_up = OnMouseUp;
    x_handlers.mouse_drag = OnMouseDrag;
    x_handlers.mouse_release = OnMouseRelease;
    x_handlers.mouse_move = OnMouseMove;
    x_handlers.mouse_scroll = OnMouseScroll;
    x_handlers.drag_enter = OnDragEnter;
    x_handlers.drag_leave = OnDragLeave;
    x_handlers.drag_move = OnDragMove;
    x_handlers.drag_drop = OnDragDrop;
    x_handlers.raw_key_down = OnRawKeyDown;
    x_handlers.key_down = OnKeyDown;
    x_handlers.key_up = OnKeyUp;
    x_handlers.text_input_query_text_ranges = OnQueryTextRanges;
    x_handlers.text_input_query_text_index = OnQueryTextIndex;
    x_handlers.text_input_query_text_rect = OnQueryTextRect;
    x_handlers.text_input_query_text = OnQueryText;
    x_handlers.text_input_insert_text = OnInsertText;
    x_handlers.text_input_action = OnTextAction;
    x_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    Tsobjectinputhooks.setcursor = SetStackCursor;
    Tsobjectinputhooks.istripleclick = TsPlatformInputIsTripleClick;
    Tsfieldinputmethodhooks.configure = ConfigureInputMethod;
    Tsfieldinputmethodhooks.reset = ResetInputMethod;
}

bool TsPlatformInputIsTripleClick()
{
    return s_triple_click;
}

void TsPlatformInputReset()
{
    TsKeyMessageClear(s_pending_key_downs);
    TsKeyMessageClear(s_pending_key_ups);
    s_triple_click = false;
}

bool TsPlatformInputTranslateKey(codepoint_t p_mapped, uint32_t p_key_code, TsStringRef &r_text, uint32_t &r_key)
{
    // No character (0xFFFFFFFF) or one beyond the basic plane: no text.
    if (p_mapped > 0xFFFF)
    {
        r_key = p_key_code;
        return TsStringCopy(kTsEmptyString, r_text);
    }
    char_t t_native = 0;
    bool t_has_native = p_mapped < 128 ? (t_native = char_t(p_mapped), true)
                                       : TsUnicodeCharMapToNative(unichar_t(p_mapped), t_native);
    if (!t_has_native)
    {
        unichar_t t_char = unichar_t(p_mapped);
        r_key = p_key_code;
        return TsStringCreateWithChars(&t_char, 1, r_text);
    }
    bool t_keypad = p_key_code >= kTsKeyKeypadFirst && p_key_code <= kTsKeyKeypadLast;
    r_key = t_native < 128 && !t_keypad ? uint32_t(uint8_t(t_native)) : p_key_code;
    return TsStringCreateWithNativeChars(&t_native, 1, r_text);
}
