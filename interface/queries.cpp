// The Interface module's queries, answered from the screen interface
// (Tsscreen, the bare one without a user interface) and from the objects.
// The interface state that the field, find, selection and stack-window
// layers will keep (the clicked and found field, the active field, the
// selected objects) has no holder yet: until then those queries answer as
// they do with none of it set. The stack queries answer from the open-stack
// list and the dispatcher's main stacks.

#include "interface/exec_interface_queries.h"
#include "interface/exec_interface_input.h"

#include "controls/button.h"
#include "foundation/foundation-array.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/hooks.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "text/field.h"

#include <cmath>

namespace
{
// Hands out a reference of its own to the shared empty string, so the caller owns this answer just
// as it owns a formatted one. It raises no error, which is why the queries use it for "there is
// none".
void AnswerEmpty(TsStringRef &r_text)
{
    r_text = TsValueRetain(kTsEmptyString);
}

// Takes exactly two integers, so p_format must hold exactly two %d. If formatting fails the output
// is null and the context is in error, and callers need no check of their own.
void AnswerFormat(TsExecContext &ctxt, TsStringRef &r_text, const char *p_format, int32_t p_first, int32_t p_second)
{
    if (!TsStringFormat(r_text, p_format, p_first, p_second))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

// The retain gives the caller a reference of its own to the name, as the other answers do.
void AnswerKeyState(bool p_down, TsNameRef &r_state)
{
    r_state = TsValueRetain(TsNAME(p_down ? "down" : "up"));
}

// The modifier bits the screen reports (none without a screen).
uint16_t QueryMods()
{
    // While input is synthesized the modifiers come from Tsmodifierstate, so a script that looks
    // at the keys during a simulated click sees those given with the click and not what is
    // physically held down.
    if (Tssynthesizedinput)
        return Tsmodifierstate;
    return Tsscreen != nullptr ? Tsscreen->querymods() : 0;
}

// The first display's rectangle; false with none.
bool MainDisplay(bool p_effective, TsRectangle &r_rect)
{
    const TsDisplay *t_displays = nullptr;
    // The output is written only on success, so a caller that ignores the result must fill the
    // rectangle beforehand, as TsInterfaceEvalScreenLoc does with zeros.
    if (Tsscreen == nullptr || Tsscreen->getdisplays(t_displays, p_effective) == 0 || t_displays == nullptr)
        return false;
    r_rect = t_displays[0].viewport;
    return true;
}

// The pointer position in the default stack's coordinates.
void MousePosition(int32_t &r_x, int32_t &r_y)
{
    int16_t t_x = 0, t_y = 0;
    // The synthesized position is taken only when the mouse stack is also the default stack,
    // because only then is it already in the coordinates wanted here. With the simulated pointer
    // over another stack, the code below asks the screen instead.
    if (Tssynthesizedinput && Tsmousestackptr != nullptr && Tsmousestackptr == Tsdefaultstackptr)
    {
        // The pointer a click, drag or type put over the default stack.
        r_x = Tsmousex;
        r_y = Tsmousey;
        return;
    }
    // Without a screen the point stays 0,0 and still goes through the conversion below, so the
    // answer is then relative to the default stack and need not be 0,0.
    if (Tsscreen != nullptr)
        Tsscreen->querymouse(t_x, t_y);
    r_x = t_x;
    r_y = t_y;
    // In a stack's window the screen point goes back through the window's
    // transform (a scaleFactor, a menu bar's scroll), as clicks do.
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    // Only an open stack with a window has its root transform used; any other default stack falls
    // through to the plain offset at the end.
    if (t_stack != nullptr && t_stack->getopencount() != 0 && t_stack->getwindow() != nullptr)
    {
        TsGAffineTransform t_root = t_stack->getroottransform();
        // A transform that cannot be inverted, such as one that scales to zero, has no way back
        // from screen to stack, so the plain offset is used for it too.
        if (TsGAffineTransformIsInvertible(t_root))
        {
            TsGPoint t_point = TsGPointApplyAffineTransform(TsGPoint{float(t_x), float(t_y)},
                                                            TsGAffineTransformInvert(t_root));
            // Truncation rounds toward zero on both sides of the origin. With a transform that
            // only doubles, a screen x of 301 becomes 150.5 and then 150, and -1 becomes -0.5 and
            // then 0.
            r_x = int32_t(std::trunc(t_point.x));
            r_y = int32_t(std::trunc(t_point.y));
            return;
        }
    }
    if (Tsdefaultstackptr != nullptr)
    {
        // Plain translation by the stack's top left corner: a pointer at x 250 over a stack whose
        // rectangle starts at 100 answers 150. With no default stack the screen point is returned
        // as it is.
        r_x -= Tsdefaultstackptr->getrect().x;
        r_y -= Tsdefaultstackptr->getrect().y;
    }
}

int16_t ClampCoordinate(int32_t p_value)
{
    // Narrows to the 16 bits of a point's coordinate by pinning to the nearest end. A bare cast
    // would wrap, so that 32767 + 100 would come out as a large negative number instead of 32767.
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}

bool IsFieldOrButton(TsObject *p_object)
{
    return p_object != nullptr &&
           (p_object->gettype() == kTsObjectTypeField || p_object->gettype() == kTsObjectTypeButton);
}

// What a field says of its selection.
typedef void (TsField::*TsFieldSelectionDescription)(TsStringRef &r_text);

// The selection of a field (its description [p_describe]) or button (no
// button keeps a text selection: empty); any other object is
// kTsExecErrorSelectedChunkObject.
void SelectedOf(TsExecContext &ctxt, TsObject *p_object, TsFieldSelectionDescription p_describe, TsStringRef &r_text)
{
    // A null object is refused here as well, since IsFieldOrButton is false for it, so the type
    // tests below can use the pointer freely.
    if (!IsFieldOrButton(p_object))
    {
        r_text = nullptr;
        ctxt.LegacyThrow(kTsExecErrorSelectedChunkObject);
        return;
    }
    if (p_object->gettype() == kTsObjectTypeField)
        (static_cast<TsField *>(p_object)->*p_describe)(r_text);
    else
        AnswerEmpty(r_text);
}

// What a menu button says of its chosen line.
typedef void (TsButton::*TsButtonSelectionDescription)(TsStringRef &r_text);

// The selection of a field (its description [p_field]) or of a button (its
// description [p_button]; none for the location: empty); any other object
// is kTsExecErrorSelectedChunkObject.
void SelectedOfFieldOrButton(TsExecContext &ctxt, TsObject *p_object, TsFieldSelectionDescription p_field,
                             TsButtonSelectionDescription p_button, TsStringRef &r_text)
{
    // The type is tested before the cast, and t_button stays null for everything that is not a
    // button. Such objects, and a button asked for something it has no description of, go on to
    // SelectedOf, which sorts out fields, empty answers and the error.
    TsButton *t_button = p_object != nullptr && p_object->gettype() == kTsObjectTypeButton
                             ? dynamic_cast<TsButton *>(p_object)
                             : nullptr;
    if (t_button != nullptr && p_button != nullptr)
        (t_button->*p_button)(r_text);
    else
        SelectedOf(ctxt, p_object, p_field, r_text);
}

// The selection of the field that holds it; empty when none does.
void SelectedOfActiveField(TsFieldSelectionDescription p_describe, TsStringRef &r_text)
{
    // The type test is what makes the static_cast valid: Tsactivefield may be null, and it is used
    // as a TsField only after its type has been checked.
    if (Tsactivefield != nullptr && Tsactivefield->gettype() == kTsObjectTypeField)
        (static_cast<TsField *>(Tsactivefield)->*p_describe)(r_text);
    else
        AnswerEmpty(r_text);
}
} // namespace

// [SECTION] The screen

void TsInterfaceEvalScreenDepth(TsExecContext &ctxt, int32_t &r_depth)
{
    r_depth = Tsscreen != nullptr ? Tsscreen->getdepth() : 0;
}

void TsInterfaceEvalScreenColors(TsExecContext &ctxt, double &r_colors)
{
    int32_t t_depth = 0;
    TsInterfaceEvalScreenDepth(ctxt, t_depth);
    // Two to the power of the depth: 8 gives 256 and 32 gives 4294967296. The shift is done in 64
    // bits because that last value does not fit in 32, and greater depths are held at 32. Without
    // a screen the depth is 0 and the answer is 1.
    r_colors = double(uint64_t(1) << (t_depth > 32 ? 32 : t_depth));
}

void TsInterfaceEvalScreenName(TsExecContext &ctxt, TsNameRef &r_name)
{
    // The name is retained before it is handed out, so the caller holds a reference of its own
    // whether it comes from the screen or is the empty name.
    r_name = TsValueRetain(Tsscreen != nullptr ? Tsscreen->getdisplayname() : kTsEmptyName);
}

void TsInterfaceEvalScreenRect(TsExecContext &ctxt, bool p_working, bool p_plural, bool p_effective,
                               TsStringRef &r_rect)
{
    // The working areas leave out the menu and task bars.
    const TsDisplay *t_displays = nullptr;
    // The count and the table are used together, so a null table forces the count to zero and
    // t_area is then not called at all.
    uindex_t t_count = Tsscreen != nullptr ? Tsscreen->getdisplays(t_displays, p_effective) : 0;
    if (t_displays == nullptr)
        t_count = 0;
    auto t_area = [&](uindex_t i) { return p_working ? t_displays[i].workarea : t_displays[i].viewport; };
    if (!p_plural)
    {
        // The singular form answers with a rectangle in every case: "0,0,0,0" when there is no
        // display.
        TsRectangle t_rect = t_count > 0 ? t_area(0) : TsRectangle{0, 0, 0, 0};
        // The text holds left, top, right and bottom, not width and height. A working area at 0,25
        // that is 1440 wide and 875 high reads "0,25,1440,900". The fields are widened first so
        // that the sums cannot wrap in a narrower type.
        if (!TsStringFormat(r_rect, "%d,%d,%d,%d", int32_t(t_rect.x), int32_t(t_rect.y),
                            int32_t(t_rect.x) + int32_t(t_rect.width), int32_t(t_rect.y) + int32_t(t_rect.height)))
        {
            r_rect = nullptr;
            ctxt.SetExecStat(ES_ERROR);
        }
        return;
    }
    // The plural form puts one rectangle on a line in the order the screen reports them. With no
    // display the list stays empty, unlike the four zeros of the singular form.
    TsListRef t_list = nullptr;
    bool t_ok = TsListCreateMutable('\n', t_list);
    for (uindex_t i = 0; t_ok && i < t_count; i++)
    {
        TsRectangle t_rect = t_area(i);
        t_ok = TsListAppendFormat(t_list, "%d,%d,%d,%d", int32_t(t_rect.x), int32_t(t_rect.y),
                                  int32_t(t_rect.x) + int32_t(t_rect.width), int32_t(t_rect.y) + int32_t(t_rect.height));
    }
    // On success this call has already released the list, so the function must return here;
    // running on into the release below would give the same list up twice.
    if (t_ok && TsListCopyAsStringAndRelease(t_list, r_rect))
        return;
    TsValueRelease(t_list);
    r_rect = nullptr;
    ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceEvalScreenLoc(TsExecContext &ctxt, TsStringRef &r_loc)
{
    TsRectangle t_rect = {0, 0, 0, 0};
    // The result is ignored on purpose: with no display t_rect keeps its zeros and the location is
    // "0,0". The full viewport is used, not the working area.
    MainDisplay(false, t_rect);
    // The centre of the first display, with halves dropped by the integer division: 1440 by 900 at
    // 0,0 gives "720,450", and a width of 1367 would give 683.
    AnswerFormat(ctxt, r_loc, "%d,%d", int32_t(t_rect.x) + t_rect.width / 2, int32_t(t_rect.y) + t_rect.height / 2);
}

void TsInterfaceEvalColorNames(TsExecContext &ctxt, TsStringRef &r_names)
{
    // Lists the names in the order of the kTsNamedColors table, one a line. As in the plural
    // screen rectangles, the list is released here only when the conversion did not already do so.
    TsListRef t_list = nullptr;
    bool t_ok = TsListCreateMutable('\n', t_list);
    for (uindex_t i = 0; t_ok && i < kTsNamedColorCount; i++)
        t_ok = TsListAppendCString(t_list, kTsNamedColors[i].name);
    if (t_ok && TsListCopyAsStringAndRelease(t_list, r_names))
        return;
    TsValueRelease(t_list);
    r_names = nullptr;
    ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] The pointer, the last click and the keys

void TsInterfaceEvalMouse(TsExecContext &ctxt, uint32_t p_button, TsNameRef &r_state)
{
    // Set by the screen when the user aborts while the button is being polled. It is checked after
    // the call, because the returned state means nothing then.
    bool t_abort = false;
    if (Tssynthesizedinput)
    {
        // The buttons a click or drag holds: button [p_button], or any.
        uint16_t t_bits = p_button == 0 ? Tsbuttonstate
                          : p_button <= 16 ? uint16_t(Tsbuttonstate & (1u << (p_button - 1))) : 0;
        // Button n is bit n - 1 of Tsbuttonstate, so button 3 tests the mask 4. Button 0 means
        // that any bit will do, and numbers above 16 count as up, which also keeps the shift
        // within range.
        AnswerKeyState(t_bits != 0, r_state);
        return;
    }
    // A large button number is pinned to UINT16_MAX before it is narrowed; a bare cast would turn
    // 65537 into button 1 and report the wrong button.
    bool t_down = Tsscreen != nullptr &&
                  Tsscreen->getmouse(uint16_t(p_button > UINT16_MAX ? UINT16_MAX : p_button), t_abort);
    if (t_abort)
    {
        r_state = nullptr;
        ctxt.LegacyThrow(kTsExecErrorWaitAborted);
        return;
    }
    AnswerKeyState(t_down, r_state);
}

void TsInterfaceEvalMouseClick(TsExecContext &ctxt, bool &r_clicked)
{
    bool t_abort = false;
    // The flag is written even when the poll was aborted, so a caller must look at the context's
    // error before it uses the answer.
    r_clicked = Tsscreen != nullptr && Tsscreen->getmouseclick(0, t_abort);
    if (t_abort)
        ctxt.LegacyThrow(kTsExecErrorWaitAborted);
}

void TsInterfaceEvalMouseH(TsExecContext &ctxt, int32_t &r_h)
{
    int32_t t_v;
    MousePosition(r_h, t_v);
}

void TsInterfaceEvalMouseV(TsExecContext &ctxt, int32_t &r_v)
{
    int32_t t_h;
    MousePosition(t_h, r_v);
}

void TsInterfaceEvalMouseLoc(TsExecContext &ctxt, TsStringRef &r_loc)
{
    int32_t t_h, t_v;
    MousePosition(t_h, t_v);
    AnswerFormat(ctxt, r_loc, "%d,%d", t_h, t_v);
}

void TsInterfaceEvalMouseColor(TsExecContext &ctxt, TsColor &r_color)
{
    int16_t t_x = 0, t_y = 0;
    // Set first so that a query without a screen answers with the default colour and not with
    // whatever the caller had there.
    r_color = TsColor{};
    if (Tsscreen != nullptr)
    {
        // The pointer is read straight from the screen and not through MousePosition, so the point
        // handed to the dropper has not been converted to the default stack's coordinates.
        Tsscreen->querymouse(t_x, t_y);
        Tsscreen->dropper(nullptr, t_x, t_y, &r_color);
    }
}

// The field under the pointer (the control the mouse stack's card has the
// pointer over, when it is a field) and the field clicked last; null when
// there is none.
static TsField *MouseField()
{
    // The control is found afresh on each call, so the answer follows the pointer. A control of
    // another type counts as no field, and the text queries then answer empty.
    TsControl *t_control = TsCard::getmousecontrolofmousestack();
    return t_control != nullptr && t_control->gettype() == kTsObjectTypeField ? static_cast<TsField *>(t_control)
                                                                                : nullptr;
}
static TsField *ClickedField()
{
    return Tsclickfield != nullptr && Tsclickfield->gettype() == kTsObjectTypeField ? static_cast<TsField *>(Tsclickfield)
                                                                                      : nullptr;
}

// What a field answers about the text under a point: its character, word,
// the chunks of both and its line; empty without the field.
static void AnswerFieldText(TsField *p_field, void (TsField::*p_query)(bool, TsStringRef &), bool p_click,
                            TsStringRef &r_text)
{
    // The null test comes before the call through the member pointer, so callers can pass the
    // result of MouseField or ClickedField without checking it.
    if (p_field == nullptr)
    {
        AnswerEmpty(r_text);
        return;
    }
    (p_field->*p_query)(p_click, r_text);
}

// The mouse queries pass false and the click queries further down pass true for the same TsField
// functions; that flag tells the field which of the two points is meant.
void TsInterfaceEvalMouseChar(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(MouseField(), &TsField::locchar, false, r_text); }
void TsInterfaceEvalMouseText(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(MouseField(), &TsField::loctext, false, r_text); }
void TsInterfaceEvalMouseCharChunk(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(MouseField(), &TsField::loccharchunk, false, r_text); }
void TsInterfaceEvalMouseChunk(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(MouseField(), &TsField::locchunk, false, r_text); }
void TsInterfaceEvalMouseLine(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(MouseField(), &TsField::locline, false, r_text); }

void TsInterfaceEvalMouseControl(TsExecContext &ctxt, TsStringRef &r_text)
{
    TsControl *t_control = TsCard::getmousecontrolofmousestack();
    if (t_control == nullptr)
    {
        AnswerEmpty(r_text);
        return;
    }
    TsInterfaceLayer t_layer = {0};
    // The control is named by its layer, for example "control 3". The layer lookup can itself
    // fail, so the context is checked before the number is formatted, and either failure gives a
    // null text.
    t_control->GetLayer(ctxt, 0, t_layer);
    if (ctxt.HasError() || !TsStringFormat(r_text, "control %u", unsigned(t_layer.layer)))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsInterfaceEvalMouseStack(TsExecContext &ctxt, TsStringRef &r_text)
{
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    if (t_stack == nullptr)
    {
        AnswerEmpty(r_text);
        return;
    }
    // This query gives the short name, while the click stack and the top stack answer with the
    // long one.
    t_stack->GetShortName(ctxt, r_text);
}

// The last press, in the coordinates of the stack it went to.
void TsInterfaceEvalClickH(TsExecContext &ctxt, int32_t &r_h) { r_h = Tsclicklocx; }
void TsInterfaceEvalClickV(TsExecContext &ctxt, int32_t &r_v) { r_v = Tsclicklocy; }
void TsInterfaceEvalClickLoc(TsExecContext &ctxt, TsStringRef &r_loc)
{
    AnswerFormat(ctxt, r_loc, "%d,%d", Tsclicklocx, Tsclicklocy);
}
void TsInterfaceEvalClickChar(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(ClickedField(), &TsField::locchar, true, r_text); }
void TsInterfaceEvalClickText(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(ClickedField(), &TsField::loctext, true, r_text); }
void TsInterfaceEvalClickCharChunk(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(ClickedField(), &TsField::loccharchunk, true, r_text); }
void TsInterfaceEvalClickChunk(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(ClickedField(), &TsField::locchunk, true, r_text); }
void TsInterfaceEvalClickLine(TsExecContext &ctxt, TsStringRef &r_text) { AnswerFieldText(ClickedField(), &TsField::locline, true, r_text); }
// Answers with the field's number, not its name or id. The number is worked out at the time of the
// query, so it reflects the present order of the fields and not the order when the click happened.
void TsInterfaceEvalClickField(TsExecContext &ctxt, TsStringRef &r_text)
{
    TsField *t_field = ClickedField();
    if (t_field == nullptr)
    {
        AnswerEmpty(r_text);
        return;
    }
    uint32_t t_number = 0;
    t_field->GetNumber(ctxt, 0, t_number);
    TsObject *t_parent = t_field->getparent();
    TsStack *t_stack = TsStackFromObject(t_field->getstack());
    // The "card field" wording needs both a card as direct parent and a stack whose hcstack() is
    // true. A field inside a group of such a stack is therefore still "field 2" and not "card
    // field 2".
    bool t_card_form = t_parent != nullptr && t_parent->gettype() == kTsObjectTypeCard && t_stack != nullptr &&
                       t_stack->hcstack();
    if (!TsStringFormat(r_text, t_card_form ? "card field %u" : "field %u", unsigned(t_number)))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
// Declared here and defined further down, after the AnswerStackLongName helper that its body
// needs.
void TsInterfaceEvalClickStack(TsExecContext &ctxt, TsStringRef &r_text);

// The five key queries each test one bit of the same modifier word, so keys held together are
// reported independently: a word of 0x09 answers "down" for both shift and control.
void TsInterfaceEvalShiftKey(TsExecContext &ctxt, TsNameRef &r_state) { AnswerKeyState((QueryMods() & 0x01) != 0, r_state); }
void TsInterfaceEvalCommandKey(TsExecContext &ctxt, TsNameRef &r_state) { AnswerKeyState((QueryMods() & 0x02) != 0, r_state); }
void TsInterfaceEvalOptionKey(TsExecContext &ctxt, TsNameRef &r_state) { AnswerKeyState((QueryMods() & 0x04) != 0, r_state); }
void TsInterfaceEvalControlKey(TsExecContext &ctxt, TsNameRef &r_state) { AnswerKeyState((QueryMods() & 0x08) != 0, r_state); }
void TsInterfaceEvalCapsLockKey(TsExecContext &ctxt, TsNameRef &r_state) { AnswerKeyState((QueryMods() & 0x80) != 0, r_state); }

void TsInterfaceEvalKeysDown(TsExecContext &ctxt, TsStringRef &r_keys)
{
    // The screen is asked directly, so unlike the modifier queries above this one does not look at
    // Tssynthesizedinput.
    if (Tsscreen == nullptr)
    {
        AnswerEmpty(r_keys);
        return;
    }
    if (!Tsscreen->getkeysdown(r_keys))
    {
        r_keys = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsInterfaceEvalFlushEvents(TsExecContext &ctxt, TsNameRef p_kind, TsStringRef &r_result)
{
    // The position in this table is the number handed to flushevents: "all" is 0, "mouseDown" 1,
    // "mouseUp" 2. The order must therefore stay as it is, and a new kind cannot be put in the
    // middle without changing what the screen is told.
    static const char *const kKinds[] = {"all", "mouseDown", "mouseUp", "keyDown",   "keyUp",
                                         "autokey", "disk", "activate", "highlevel", "system"};
    for (uint16_t i = 0; i < sizeof(kKinds) / sizeof(kKinds[0]); i++)
        if (TsStringIsEqualToCString(TsNameGetString(p_kind), kKinds[i], kTsUnicodeCompareOptionCaseless))
        {
            if (Tsscreen != nullptr)
                Tsscreen->flushevents(i);
            break;
        }
    // The answer is empty in every case. A word that is not in the table flushes nothing and
    // raises no error.
    AnswerEmpty(r_result);
}

// [SECTION] The selection and the focus
// (the last find match is in found_queries.cpp)

void TsInterfaceEvalSelectedChunk(TsExecContext &ctxt, TsStringRef &r_text)
{
    // A combo box's entry's chunk is said of its button.
    TsObject *t_owner = Tsactivefield != nullptr ? Tsactivefield->getparent() : nullptr;
    // Only a field whose direct parent is a button is treated as a combo box's entry. For any
    // other parent t_button is null and the field describes its own chunk.
    TsButton *t_button = t_owner != nullptr && t_owner->gettype() == kTsObjectTypeButton
                             ? dynamic_cast<TsButton *>(t_owner)
                             : nullptr;
    if (t_button != nullptr)
        t_button->selectedchunk(r_text);
    else
        SelectedOfActiveField(&TsField::selectedchunk, r_text);
}
// The line, the location and the text are asked of the active field itself, with no detour through
// a button as for the chunk.
void TsInterfaceEvalSelectedLine(TsExecContext &ctxt, TsStringRef &r_text)
{
    SelectedOfActiveField(&TsField::selectedline, r_text);
}
void TsInterfaceEvalSelectedLoc(TsExecContext &ctxt, TsStringRef &r_text)
{
    SelectedOfActiveField(&TsField::selectedloc, r_text);
}
void TsInterfaceEvalSelectedText(TsExecContext &ctxt, TsStringRef &r_text)
{
    SelectedOfActiveField(&TsField::selectedtext, r_text);
}
void TsInterfaceEvalSelectedField(TsExecContext &ctxt, TsStringRef &r_text)
{
    // The field holding the text selection by its number on its card.
    if (Tsactivefield == nullptr || Tsactivefield->gettype() != kTsObjectTypeField)
    {
        AnswerEmpty(r_text);
        return;
    }
    // The number comes from GetNumber, as for the clicked field, but the wording here is "field"
    // whatever the parent or the stack.
    uint32_t t_number = 0;
    static_cast<TsField *>(Tsactivefield)->GetNumber(ctxt, 0, t_number);
    if (!TsStringFormat(r_text, "field %u", unsigned(t_number)))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
void TsInterfaceEvalSelectedImage(TsExecContext &ctxt, TsStringRef &r_text) { AnswerEmpty(r_text); }
void TsInterfaceEvalSelectedObject(TsExecContext &ctxt, TsStringRef &r_text)
{
    // Tsselected is used without a null test, so the selection object must exist before a script
    // can ask for this. A failure of getids gives a null text and an error.
    if (!Tsselected->getids(ctxt, r_text))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
void TsInterfaceEvalFocusedObject(TsExecContext &ctxt, TsStringRef &r_text)
{
    // The control with the keyboard focus on the focused stack's current
    // card, else that card; nothing while no stack has the focus.
    TsStack *t_stack = TsStackFromObject(Tsfocusedstackptr);
    // This starts from the focused stack, which need not be the default stack. No focused stack
    // and a stack without a current card both end as an empty answer.
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
    {
        AnswerEmpty(r_text);
        return;
    }
    TsObject *t_focused = t_card->getkfocused();
    TsObject *t_object = t_focused != nullptr ? t_focused : t_card;
    TsAutoValue t_id;
    // The conversion is tried only when the long id was obtained. t_id owns the value and lets go
    // of it on every way out, so neither branch releases it.
    if (!t_object->names(kTsPropertyLongId, t_id.Out()) || !ctxt.ConvertToString(t_id.Get(), r_text))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
void TsInterfaceEvalMovingControls(TsExecContext &ctxt, TsStringRef &r_text)
{
    if (Tsscreen == nullptr)
    {
        AnswerEmpty(r_text);
        return;
    }
    if (!Tsscreen->listmoves(ctxt, r_text))
    {
        r_text = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}
void TsInterfaceEvalWaitDepth(TsExecContext &ctxt, int32_t &r_depth) { r_depth = Tswaitdepth; }

void TsInterfaceEvalSelectedChunkOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text)
{
    // The object passed in is asked, not Tsactivefield, so a script can query a field or a menu
    // button that does not have the focus. The line and text forms below work the same way.
    SelectedOfFieldOrButton(ctxt, p_object, &TsField::selectedchunk, &TsButton::selectedchunk, r_text);
}

void TsInterfaceEvalSelectedLineOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text)
{
    SelectedOfFieldOrButton(ctxt, p_object, &TsField::selectedline, &TsButton::selectedline, r_text);
}

void TsInterfaceEvalSelectedLocOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text)
{
    // Goes to SelectedOf directly because buttons have no description of a location: a button
    // answers empty, while any other object that is not a field is an error.
    SelectedOf(ctxt, p_object, &TsField::selectedloc, r_text);
}

void TsInterfaceEvalSelectedTextOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text)
{
    SelectedOfFieldOrButton(ctxt, p_object, &TsField::selectedtext, &TsButton::selectedtext, r_text);
}

// [SECTION] Stacks and locations

namespace
{
// The long name of [p_stack]; empty for none.
void AnswerStackLongName(TsExecContext &ctxt, TsStack *p_stack, TsStringRef &r_name)
{
    if (p_stack == nullptr)
    {
        AnswerEmpty(r_name);
        return;
    }
    // The long name comes back as a value and has to be turned into text. The holder releases it
    // whether or not the conversion works.
    TsAutoValue t_name;
    if (!p_stack->names(kTsPropertyLongName, t_name.Out()) || !ctxt.ConvertToString(t_name.Get(), r_name))
    {
        r_name = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

// The [p_which] property of every open stack, one a line.
void AnswerOpenStackProps(TsExecContext &ctxt, uint32_t p_which, TsStringRef &r_names)
{
    if (Tsstacks == nullptr)
    {
        AnswerEmpty(r_names);
        return;
    }
    if (!Tsstacks->stackprops(ctxt, p_which, r_names))
    {
        r_names = nullptr;
        // stackprops may already have raised an error of its own, and that more precise one is
        // kept; the plain error state is set only when there is none.
        if (!ctxt.HasError())
            ctxt.SetExecStat(ES_ERROR);
    }
}
} // namespace

void TsInterfaceEvalClickStack(TsExecContext &ctxt, TsStringRef &r_text)
{
    AnswerStackLongName(ctxt, TsStackFromObject(Tsclickstackptr), r_text);
}

void TsInterfaceEvalTopStack(TsExecContext &ctxt, TsStringRef &r_name)
{
    AnswerStackLongName(ctxt, Tstopstackptr, r_name);
}

void TsInterfaceEvalTopStackOf(TsExecContext &ctxt, uint32_t p_index, TsStringRef &r_name)
{
    // Without an open-stack list a null stack is passed on, so the answer is empty and not an
    // error, just as for a missing top stack.
    AnswerStackLongName(ctxt, Tsstacks != nullptr ? Tsstacks->getstack(p_index) : nullptr, r_name);
}

void TsInterfaceEvalMainStacks(TsExecContext &ctxt, TsStringRef &r_names)
{
    if (Tsdispatcher == nullptr)
    {
        AnswerEmpty(r_names);
        return;
    }
    // The holder keeps ownership of the list, which is why the plain copying conversion is used
    // here and not the one that also releases, as in TsInterfaceEvalScreenRect; using that one
    // would release the list twice.
    TsAutoValueRef<__TsList> t_list;
    if (!Tsdispatcher->getmainstacknames(t_list.Out()) || !TsListCopyAsString(t_list.Get(), r_names))
    {
        r_names = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsInterfaceEvalOpenStacks(TsExecContext &ctxt, TsStringRef &r_names)
{
    // The open stacks and the stacks walk the same open-stack list and differ only in the property
    // read: the short name here, the file name in the next query.
    AnswerOpenStackProps(ctxt, kTsPropertyShortName, r_names);
}

void TsInterfaceEvalStacks(TsExecContext &ctxt, TsStringRef &r_names)
{
    AnswerOpenStackProps(ctxt, kTsPropertyFileName, r_names);
}

void TsInterfaceEvalGlobalLoc(TsExecContext &ctxt, TsPoint p_point, TsPoint &r_point)
{
    r_point = p_point;
    if (Tsdefaultstackptr != nullptr)
    {
        // With the default stack's left edge at 100, a local x of 20 becomes 120. The sum is made
        // in 32 bits and then pinned, so near the ends the way back through
        // TsInterfaceEvalLocalLoc is not exact: 32700 becomes 32767, which returns as 32667.
        r_point.x = ClampCoordinate(int32_t(p_point.x) + Tsdefaultstackptr->getrect().x);
        r_point.y = ClampCoordinate(int32_t(p_point.y) + Tsdefaultstackptr->getrect().y);
    }
}

void TsInterfaceEvalLocalLoc(TsExecContext &ctxt, TsPoint p_point, TsPoint &r_point)
{
    // Copied first so that without a default stack the point comes back unchanged, which treats
    // local and global coordinates as the same.
    r_point = p_point;
    if (Tsdefaultstackptr != nullptr)
    {
        r_point.x = ClampCoordinate(int32_t(p_point.x) - Tsdefaultstackptr->getrect().x);
        r_point.y = ClampCoordinate(int32_t(p_point.y) - Tsdefaultstackptr->getrect().y);
    }
}

// The stacks do not keep a current card to hit-test yet: only the card is
// ever there.
void TsInterfaceEvalControlAtLoc(TsExecContext &ctxt, TsPoint p_point, TsStringRef &r_control)
{
    AnswerEmpty(r_control);
}

void TsInterfaceEvalControlAtScreenLoc(TsExecContext &ctxt, TsPoint p_point, TsStringRef &r_control)
{
    AnswerEmpty(r_control);
}

// [SECTION] Objects

void TsInterfaceEvalWithin(TsExecContext &ctxt, TsObject *p_object, TsPoint p_point, bool &r_within)
{
    // The default for a null object and for the object types that neither branch below handles.
    r_within = false;
    if (p_object == nullptr)
        return;
    // Relies on the order of the type codes, with the control types from kTsObjectTypeGroup
    // upward. The dynamic_cast catches a type in that range that is not a TsControl and answers
    // false for it.
    if (p_object->gettype() >= kTsObjectTypeGroup)
    {
        TsControl *t_control = dynamic_cast<TsControl *>(p_object);
        // The point is tested as a rectangle of one by one, so the control's own maskrect decides
        // and can take more than its bounds into account.
        r_within = t_control != nullptr && t_control->maskrect(TsRectangle{p_point.x, p_point.y, 1, 1});
        return;
    }
    if (p_object->gettype() == kTsObjectTypeStack || p_object->gettype() == kTsObjectTypeCard)
    {
        const TsRectangle &t_rect = p_object->getrect();
        // The left and top edges belong to the rectangle, the right and bottom ones do not: with x
        // 10 and width 20, the points 10 to 29 are within and 30 is outside.
        r_within = p_point.x >= t_rect.x && p_point.y >= t_rect.y && p_point.x < t_rect.x + int32_t(t_rect.width) &&
                   p_point.y < t_rect.y + int32_t(t_rect.height);
    }
}

namespace
{
bool Intersects(TsObject *p_first, TsObject *p_second, uint32_t p_threshold)
{
    // A null first object intersects nothing. The second is passed on as it is, so handling a null
    // there is up to the object's intersects.
    return p_first != nullptr && p_first->intersects(p_second, p_threshold);
}
} // namespace

void TsInterfaceEvalIntersect(TsExecContext &ctxt, TsObject *p_first, TsObject *p_second, bool &r_intersect)
{
    // Threshold 0 is also what the word "bounds" stands for below, so both forms give the same
    // answer.
    r_intersect = Intersects(p_first, p_second, 0);
}

void TsInterfaceEvalIntersectWithThreshold(TsExecContext &ctxt, TsObject *p_first, TsObject *p_second,
                                           TsStringRef p_threshold, bool &r_intersect)
{
    // The words are shorthands for 0, 1 and 255. Anything else must be a whole number from 0 to
    // UINT32_MAX, so "128" is accepted while "1.5", "-1" and an unknown word raise the threshold
    // error.
    uint32_t t_threshold = 0;
    if (TsStringIsEqualToCString(p_threshold, "bounds", kTsUnicodeCompareOptionCaseless))
        t_threshold = 0;
    else if (TsStringIsEqualToCString(p_threshold, "pixels", kTsUnicodeCompareOptionCaseless))
        t_threshold = 1;
    else if (TsStringIsEqualToCString(p_threshold, "opaque pixels", kTsUnicodeCompareOptionCaseless))
        t_threshold = 255;
    else
    {
        double t_number = 0;
        bool t_converted = false;
        // The order of the tests matters: the range is checked before the cast to uint32_t, whose
        // result is undefined for a value outside it. The final comparison finds fractions, since
        // 1.5 becomes 1 and no longer matches.
        if (!ctxt.TryToConvertToReal(p_threshold, t_converted, t_number) || !t_converted || t_number < 0 || t_number > UINT32_MAX ||
            t_number != double(uint32_t(t_number)))
        {
            r_intersect = false;
            ctxt.LegacyThrow(kTsExecErrorIntersectThreshold, p_threshold);
            return;
        }
        t_threshold = uint32_t(t_number);
    }
    r_intersect = Intersects(p_first, p_second, t_threshold);
}

void TsInterfaceEvalThereIsAnObject(TsExecContext &ctxt, TsExpression *p_chunk, bool &r_exists)
{
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    // The lock covers only the lookup, and the decrement below must be reached on every path, so
    // no return may be put between the two.
    Tserrorlock++;
    // Both tests are needed, because a lookup can succeed and still give a null object.
    r_exists = TsScriptChunkObject(ctxt, p_chunk, t_object, t_part, true) && t_object != nullptr;
    Tserrorlock--;
    // A failed lookup leaves the context in error. Putting it back to normal makes a missing
    // object the answer false, and the script carries on.
    ctxt.SetExecStat(ES_NORMAL);
}

// [SECTION] The bell

void TsInterfaceExecBeep(TsExecContext &ctxt, uint32_t p_count)
{
    if (Tsscreen == nullptr)
        return;
    for (uint32_t i = 0; i < p_count; i++)
    {
        Tsscreen->beep();
        // The wait comes only between beeps, so a count of 3 gives two waits and none after the
        // last beep. A true result means the wait was aborted, and the remaining beeps are dropped
        // with an error.
        if (i + 1 < p_count && Tsscreen->wait(0.5, false, false))
        {
            ctxt.LegacyThrow(kTsExecErrorWaitAborted);
            return;
        }
    }
}
