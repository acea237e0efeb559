// Synthesized input: the click, drag and type commands drive the default
// stack through the dispatcher's window entry points (wmfocus_stack,
// wmdown_stack, wmup_stack, wkdown, wkup), so the events reach the stack,
// its cards and controls, or an open menu, exactly as a window's events
// do. The input state they change (pointer, buttons, modifiers, the click)
// is set as the window handlers set it and given back afterwards. Focus and
// grab move the keyboard focus and make a pressed control follow the
// pointer.

#include "interface/exec_interface_input.h"

#include "controls/graphic.h"
#include "images/paint_rep.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/input_events.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/tools.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <cmath>

bool Tssynthesizedinput = false;

namespace
{
// The default stack when it is open in a window.
TsStack *StackInWindow()
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack == nullptr || t_stack->getopencount() == 0 || t_stack->getwindow() == nullptr)
        return nullptr;
    return t_stack;
}

int16_t Clamp16(int32_t p_value)
{
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}

// [p_object] as a control (a group, a field or any kind between), or null.
TsControl *AsControl(TsObject *p_object)
{
    if (p_object == nullptr || p_object->gettype() < kTsObjectTypeGroup || p_object->gettype() > kTsObjectTypeField)
        return nullptr;
    return static_cast<TsControl *>(p_object);
}

uint16_t ButtonBit(uint32_t p_button)
{
    return p_button >= 1 && p_button <= 16 ? uint16_t(1u << (p_button - 1)) : 0;
}

uint16_t ButtonNumber(uint32_t p_button)
{
    return uint16_t(p_button > UINT16_MAX ? UINT16_MAX : p_button);
}

// The state synthesized input borrows, given back when it goes out of
// scope: the modifier keys, the buttons, the pointer and the flag.
class SavedInput
{
public:
    SavedInput()
        : m_modifiers(Tsmodifierstate), m_buttons(Tsbuttonstate), m_x(Tsmousex), m_y(Tsmousey),
          m_flag(Tssynthesizedinput)
    {
        Tssynthesizedinput = true;
    }
    ~SavedInput()
    {
        Tsmodifierstate = m_modifiers;
        Tsbuttonstate = m_buttons;
        Tssynthesizedinput = m_flag;
    }
    SavedInput(const SavedInput &) = delete;
    SavedInput &operator=(const SavedInput &) = delete;

    // The pointer's position back, in the coordinates of the stack under it.
    void restorepointer() const
    {
        Tsmousex = m_x;
        Tsmousey = m_y;
    }
    int16_t x() const { return m_x; }
    int16_t y() const { return m_y; }

private:
    uint16_t m_modifiers;
    uint16_t m_buttons;
    int16_t m_x;
    int16_t m_y;
    bool m_flag;
};

// The event time of a synthesized event: the clock in milliseconds on the
// same 32-bit counter a window's events carry, which wraps (times are
// compared by difference). The clock in milliseconds is far beyond 32 bits,
// so it is reduced in floating point before the conversion; a clock that is
// not a finite, non-negative number gives 0.
uint32_t SynthesizedEventTime()
{
    double t_milliseconds = std::floor(TsS_time() * 1000.0);
    if (!(t_milliseconds >= 0.0) || !std::isfinite(t_milliseconds))
        return 0;
    return uint32_t(std::fmod(t_milliseconds, 4294967296.0));
}

// The pointer at [p_point] of [p_stack], which is then under it; the
// stack hears the move as from its window.
void MovePointer(TsStack *p_stack, TsPoint p_point)
{
    Tsmousestackptr = p_stack;
    Tsmousex = p_point.x;
    Tsmousey = p_point.y;
    Tseventtime = SynthesizedEventTime();
    Tsdispatcher->wmfocus_stack(p_stack, Tsmousex, Tsmousey);
}

// A press of [p_button] at the pointer, recorded as a window's press is.
void Press(TsStack *p_stack, uint32_t p_button)
{
    Tsbuttonstate |= ButtonBit(p_button);
    Tsclicklocx = Tsmousex;
    Tsclicklocy = Tsmousey;
    Tsclickstackptr = p_stack;
    Tsdispatcher->wmdown_stack(p_stack, ButtonNumber(p_button));
}

void Lift(TsStack *p_stack, uint32_t p_button)
{
    Tsbuttonstate &= uint16_t(~ButtonBit(p_button));
    Tsdispatcher->wmup_stack(p_stack, ButtonNumber(p_button));
}

// A polygon drawn a point a press is finished by the double release that
// a real double click would give it.
void FinishPolygon(TsStack *p_stack)
{
    TsCard *t_card = p_stack->getcurcard();
    TsControl *t_control = t_card != nullptr ? t_card->getmfocused() : nullptr;
    if (t_control == nullptr)
        return;
    bool t_points = t_control->gettype() == kTsObjectTypeGraphic &&
                    t_control->getstate(kTsGraphicStateCreatingPoints) != 0;
    bool t_painting = t_control->gettype() == kTsObjectTypeImage && Tscurtool == T_POLYGON &&
                      Tseditingimage == t_control;
    if (t_points || t_painting)
        t_control->doubleup(1);
}
} // namespace

// [SECTION] click and drag

void TsInterfaceExecClickCmd(TsExecContext &ctxt, uint32_t p_button, TsPoint p_location, uint16_t p_modifiers)
{
    TsStack *t_stack = StackInWindow();
    if (t_stack == nullptr || Tsdispatcher == nullptr || Tsscreen == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorClickNoWindow);
        return;
    }
    TsObjectHandle *t_stack_grip = t_stack->gethandle();
    TsObjectHandle *t_saved_stack =
        Tsmousestackptr != nullptr ? Tsmousestackptr->gethandle() : nullptr;
    // No click happens when memory allows no handles to follow the stacks.
    if (t_stack_grip == nullptr || (Tsmousestackptr != nullptr && t_saved_stack == nullptr))
    {
        if (t_stack_grip != nullptr)
            t_stack_grip->Release();
        if (t_saved_stack != nullptr)
            t_saved_stack->Release();
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_aborted = false;
    {
        SavedInput t_saved;
        Tsmodifierstate = p_modifiers;
        MovePointer(t_stack, p_location);
        if (t_stack_grip->Exists())
            Press(t_stack, p_button);
        if (t_stack_grip->Exists())
            t_aborted = Tsscreen->wait(0.2, true, false);
        if (t_stack_grip->Exists())
        {
            Tsclicklocx = p_location.x;
            Tsclicklocy = p_location.y;
            Tsmodifierstate = p_modifiers;
            Lift(t_stack, p_button);
        }
        if (t_stack_grip->Exists())
            FinishPolygon(t_stack);

        // The pointer goes back where it was: over a stack still open, which
        // hears the move; over none, only the position.
        TsStack *t_back = t_saved_stack != nullptr ? TsStackFromObject(t_saved_stack->Get()) : nullptr;
        if (t_saved_stack == nullptr)
        {
            Tsmousestackptr = nullptr;
            t_saved.restorepointer();
        }
        else if (t_back != nullptr && t_back->getopencount() != 0)
        {
            Tsmousestackptr = t_back;
            t_saved.restorepointer();
            Tsdispatcher->wmfocus_stack(t_back, Tsmousex, Tsmousey);
        }
    }
    if (t_saved_stack != nullptr)
        t_saved_stack->Release();
    t_stack_grip->Release();
    if (t_aborted)
        ctxt.LegacyThrow(kTsExecErrorClickAborted);
}

void TsInterfaceExecDrag(TsExecContext &ctxt, uint32_t p_button, TsPoint p_start, TsPoint p_end,
                         uint16_t p_modifiers)
{
    TsStack *t_stack = StackInWindow();
    if (t_stack == nullptr || Tsdispatcher == nullptr || Tsscreen == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorClickNoWindow);
        return;
    }
    TsObjectHandle *t_grip = t_stack->gethandle();
    if (t_grip == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_aborted = false;
    {
        SavedInput t_saved;
        TsObjectHandle *t_saved_stack = Tsmousestackptr != nullptr ? Tsmousestackptr->gethandle() : nullptr;
        Tsmodifierstate = p_modifiers;
        Tsbuttonstate = ButtonBit(p_button);
        MovePointer(t_stack, p_start);
        if (t_grip->Exists())
            Press(t_stack, p_button);
        if (Tsdragspeed != 0 && t_grip->Exists())
        {
            int32_t t_dx = int32_t(p_end.x) - p_start.x;
            int32_t t_dy = int32_t(p_end.y) - p_start.y;
            double t_duration = std::sqrt(double(t_dx) * t_dx + double(t_dy) * t_dy) / Tsdragspeed;
            bool t_was_dragging = Tsdragging;
            Tsdragging = true;
            double t_start_time = TsS_time();
            double t_end_time = t_start_time + t_duration;
            double t_step_time = t_start_time;
            TsPoint t_at = p_start;
            while (t_grip->Exists() && (t_at.x != p_end.x || t_at.y != p_end.y))
            {
                if (Tsscreen->wait(Tssyncrate / 1000.0, false, true))
                {
                    t_aborted = true;
                    break;
                }
                TsPoint t_next = p_end;
                if (t_step_time < t_end_time && t_duration > 0.0)
                {
                    double t_part = (t_step_time - t_start_time) / t_duration;
                    t_next.x = Clamp16(p_start.x + int32_t(t_part * t_dx));
                    t_next.y = Clamp16(p_start.y + int32_t(t_part * t_dy));
                }
                t_step_time = TsS_time();
                if (t_next.x != t_at.x || t_next.y != t_at.y)
                {
                    t_at = t_next;
                    MovePointer(t_stack, t_at);
                }
            }
            Tsdragging = t_was_dragging;
        }
        else if (t_grip->Exists())
            MovePointer(t_stack, p_end);
        if (t_grip->Exists())
            Lift(t_stack, p_button);
        // The pointer goes back, over the stack it was over while that
        // stack is open.
        TsStack *t_back = t_saved_stack != nullptr ? TsStackFromObject(t_saved_stack->Get()) : nullptr;
        Tsmousestackptr = t_back != nullptr && t_back->getopencount() != 0 ? t_back : nullptr;
        t_saved.restorepointer();
        if (t_saved_stack != nullptr)
            t_saved_stack->Release();
    }
    t_grip->Release();
    if (t_aborted)
        ctxt.LegacyThrow(kTsExecErrorDragAborted);
}

// [SECTION] type

bool TsInterfaceTypedKey(codepoint_t p_char, uint32_t &r_key, TsStringRef &r_text)
{
    if (p_char == '\n')
    {
        r_key = kTsKeyReturn;
        return TsStringCopy(kTsEmptyString, r_text);
    }
    if (p_char < 32 || p_char == 255)
    {
        r_key = 0xFF00 + p_char;
        return TsStringCopy(kTsEmptyString, r_text);
    }
    if (p_char < 128)
    {
        char_t t_native = char_t(p_char);
        r_key = p_char;
        return TsStringCreateWithNativeChars(&t_native, 1, r_text);
    }
    r_key = 0x1000000 + p_char;
    unichar_t t_units[2];
    uindex_t t_count = 1;
    if (p_char > 0xFFFF)
    {
        t_units[0] = unichar_t(0xD800 + ((p_char - 0x10000) >> 10));
        t_units[1] = unichar_t(0xDC00 + ((p_char - 0x10000) & 0x3FF));
        t_count = 2;
    }
    else
        t_units[0] = unichar_t(p_char);
    return TsStringCreateWithChars(t_units, t_count, r_text);
}

void TsInterfaceExecType(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_modifiers)
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack == nullptr || Tsdispatcher == nullptr)
        return;
    TsObjectHandle *t_grip = t_stack->gethandle();
    if (t_grip == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    SavedInput t_saved;
    Tsmodifierstate = p_modifiers;
    t_stack->kfocus();
    double t_planned = TsS_time();
    uindex_t t_length = TsStringGetLength(p_text);
    for (uindex_t i = 0; i < t_length && t_grip->Exists(); i++)
    {
        codepoint_t t_char = TsStringGetCharAtIndex(p_text, i);
        if (t_char >= 0xD800 && t_char < 0xDC00 && i + 1 < t_length)
        {
            unichar_t t_low = TsStringGetCharAtIndex(p_text, i + 1);
            if (t_low >= 0xDC00 && t_low < 0xE000)
            {
                t_char = 0x10000 + ((t_char - 0xD800) << 10) + (t_low - 0xDC00);
                i++;
            }
        }
        uint32_t t_key = 0;
        TsAutoStringRef t_key_text;
        if (!TsInterfaceTypedKey(t_char, t_key, t_key_text.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            break;
        }
        Tsdispatcher->wkdown(t_stack, t_key_text.Get(), t_key);
        if (!t_grip->Exists())
            break;
        Tsdispatcher->wkup(t_stack, t_key_text.Get(), t_key);
        t_planned += Tstyperate / 1000.0;
        if (Tsscreen != nullptr && t_grip->Exists())
        {
            double t_now = TsS_time();
            if (t_planned > t_now && Tsscreen->wait(t_planned - t_now, false, false))
                ctxt.LegacyThrow(kTsExecErrorTypeAborted);
        }
    }
    t_grip->Release();
}

// [SECTION] focus and grab

void TsInterfaceExecFocusOn(TsExecContext &ctxt, TsObject *p_object)
{
    if (p_object == nullptr || (p_object->getflags() & kTsObjectFlagTraversalOn) == 0)
    {
        ctxt.LegacyThrow(kTsExecErrorFocusNotControl);
        return;
    }
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    TsControl *t_control = AsControl(p_object);
    if (t_stack == nullptr || t_control == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorFocusNotControl);
        return;
    }
    t_stack->kfocusset(t_control);
}

void TsInterfaceExecFocusOnNothing(TsExecContext &ctxt)
{
    TsStack *t_stack = TsStackFromObject(Tsfocusedstackptr);
    if (t_stack != nullptr && t_stack->getcurcard() != nullptr)
        t_stack->getcurcard()->kunfocus();
}

void TsInterfaceExecGrab(TsExecContext &ctxt, TsObject *p_control)
{
    TsControl *t_control = AsControl(p_control);
    if (t_control != nullptr)
        t_control->grab();
}
