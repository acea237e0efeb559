// The control base: construction, copying and destruction, opening and
// closing, keyboard focus, lookups and hit testing, placement on a card or
// in a group, deletion and its undo, and the accessors of the control
// table's rows.

#include "objects/control.h"

#include "objects/card_data.h"

#include <cstdio>

#include "objects/bitmap_effects.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "rendering/context.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/geometry.h"
#include "script/globals.h"
#include "script/name_matching.h"
#include "script/parent_script.h"

// Gives controls their shared behaviour: life cycle, focus, searching, hit testing, drawing,
// placement and undo. attach gives a control an id and links it into a group, or into its stack
// and card, while del unlinks it without freeing it, so undo can link it again and swap between
// the two. paste prepares the parent, id and position, then goes through attach. Shared pointers
// such as the focused control and the drag source own nothing and are cleared as controls close,
// are deleted or are destroyed. Hooks start out null and are tested before each call. Changes to
// looks go through redrawall, which does nothing while a control is closed.
TsControlHooks Tscontrolhooks = {};
TsGroupScrollbarHooks Tsgroupscrollbarhooks = {};

// When true, hidden controls count as visible in hit testing, in redraw and in the card's tile
// cache layers.
bool Tsshowinvisibles = false;
// Undo of a deletion raises this around its relayer call and then puts the former value back.
bool Tsrelayergrouped = false;
uint16_t Tslook = 2;
bool Tsnativetheme = false;
// The version that records are written for. TsCard::save compares it with its own limit of 2700,
// so at 7000 a card's flags are written as they are.
uint32_t Tsstackfileversion = 7000;
uint16_t Tsfocuswidth = 2;
// Sets the size of a new control: 16 times this wide and 4 times this high, so 128 by 32 for the
// value 8.
uint16_t Tsminsize = 8;
int16_t Tscloneoffset = 32;
TsObject *Tsdragdest = nullptr;
TsObject *Tsdropfield = nullptr;
TsObject *Tsdragsource = nullptr;
TsObject *Tsfoundfield = nullptr;
TsObject *Tsclickstackptr = nullptr;
TsObject *Tsmousestackptr = nullptr;
TsObject *Tsclickfield = nullptr;
TsObject *Tsactivefield = nullptr;
TsObject *Tsactiveimage = nullptr;
TsPoint Tsgroupedobjectoffset = {0, 0};

// Not owned. The destructor and the last close clear it when it points to the control concerned;
// kfocus and kunfocus change just the state bit.
TsControl *TsControl::focused = nullptr;
int16_t TsControl::xoffset = 0;
int16_t TsControl::yoffset = 0;
double TsControl::aspect = 0.0;

// The look whose focus border lies outside the control.
constexpr uint16_t kTsLookMotif = 2;

// [SECTION] Lifecycle

TsControl::TsControl()
    : m_bitmap_effects(nullptr), m_layer_id(0), m_last_mouse_x(0), m_last_mouse_y(0), m_left_margin(defaultmargin),
      m_right_margin(defaultmargin), m_top_margin(defaultmargin), m_bottom_margin(defaultmargin), m_layer_attrs(0)
{
    // Unset position: attach centres the control on its card.
    m_rect = TsRectangle{-1, -1, uint16_t(Tsminsize * 16), uint16_t(Tsminsize * 4)};
    // With the attributes at zero, this leaves the mode bits at zero and marks the rest for
    // computing.
    layer_resetattrs();
}

// Copies the margins and the chosen layer mode, but not the layer id or the computed attributes:
// two controls sharing an id would claim the same layer in the tile cache.
TsControl::TsControl(const TsControl &p_source)
    : TsObject(p_source), m_bitmap_effects(nullptr), m_layer_id(0), m_last_mouse_x(0), m_last_mouse_y(0),
      m_left_margin(p_source.m_left_margin), m_right_margin(p_source.m_right_margin),
      m_top_margin(p_source.m_top_margin), m_bottom_margin(p_source.m_bottom_margin),
      m_layer_attrs(uint16_t(p_source.m_layer_attrs & kTsLayerAttrsModeMask))
{
    // The copy needs effects of its own, because each control finalizes its effects when
    // destroyed. If copying fails, the new control simply has none.
    if (!TsBitmapEffectsCopy(p_source.m_bitmap_effects, m_bitmap_effects))
        m_bitmap_effects = nullptr;
    // Focus stays with the source, so the copy must not start out with the focused bit.
    m_state &= ~kTsObjectStateFocused;
    layer_resetattrs();
}

TsControl::~TsControl()
{
    if (focused == this)
        focused = nullptr;
    if (Tsfoundfield == this)
        Tsfoundfield = nullptr;
    // Runs in the base destructor, when the derived part is already gone, so the hook may treat
    // the pointer as no more than a plain TsControl.
    if (Tscontrolhooks.stopmove != nullptr)
        Tscontrolhooks.stopmove(this);
    setbitmapeffects(nullptr);
}

void TsControl::open()
{
    // The count is tested before the base open, so just the first of several nested opens resets
    // the layer. The keep bit lets a control hold on to its attributes and layer id.
    if (m_open_count == 0 && getstate(kTsControlStateKeepLayerAttrs) == 0)
        layer_resetattrs();
    // State bits outside this mask are dropped at every open, nested ones included. A new state
    // bit that must outlast an open has to be added here.
    m_state &= kTsObjectStateNoMessages | 0x2 | kTsObjectStateSelected | kTsControlStateKeepLayerAttrs;
    TsObject::open();
}

void TsControl::close()
{
    // A count of 1 means this is the last close. The pointer is cleared directly, without
    // kunfocus, so no focus_out message is sent here.
    if (m_open_count == 1 && focused == this)
        focused = nullptr;
    TsObject::close();
}

// Takes ownership of the effects and finalizes the former ones. Passing the pointer already held
// changes nothing, as finalizing it would leave the control with dead effects; passing null
// removes them.
void TsControl::setbitmapeffects(TsBitmapEffects *p_effects)
{
    if (m_bitmap_effects != p_effects)
        TsBitmapEffectsFinalize(m_bitmap_effects);
    m_bitmap_effects = p_effects;
}

// Keeps the mode that was asked for, discards what was computed from it and forgets the tile cache
// layer.
void TsControl::layer_resetattrs()
{
    m_layer_attrs = uint16_t((m_layer_attrs & kTsLayerAttrsModeMask) | kTsLayerAttrsRecompute);
    m_layer_id = 0;
}

// The shifted mode is masked, so a value out of range cannot spill into other attribute bits.
// Unlike layer_resetattrs this keeps the layer id, which the card's render needs to remove the old
// layer if the control changes kind.
void TsControl::setlayermode(TsLayerMode p_mode)
{
    m_layer_attrs = uint16_t((m_layer_attrs & ~kTsLayerAttrsModeMask) |
                             ((uint16_t(p_mode) << kTsLayerAttrsModeShift) & kTsLayerAttrsModeMask) |
                             kTsLayerAttrsRecompute);
}

void TsControl::redrawall()
{
    if (m_open_count != 0)
        layer_redrawall();
}

// [SECTION] Keyboard focus and keys

int16_t TsControl::gettransient() const
{
    // The extra width the control paints around its rectangle, which is zero unless it has the
    // focus, the look is Motif and its focus border is not switched off.
    if (getstate(kTsObjectStateFocused) != 0 && Tslook == kTsLookMotif &&
        (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0)
        return int16_t(Tsfocuswidth);
    return 0;
}

void TsControl::kfocus()
{
    if ((m_flags & kTsObjectFlagTraversalOn) == 0)
        return;
    // The old width must be taken before the state bit changes, since gettransient depends on that
    // bit. A control gaining focus with the default look and width passes 0 here and has a width
    // of 2 afterwards; the redraw needs the old value to cover both areas.
    int16_t t_old = gettransient();
    setstate(true, kTsObjectStateFocused);
    layer_transientchangedandredrawall(t_old);
    message(TsM_focus_in);
}

void TsControl::kunfocus()
{
    // A control without focus gets neither a redraw nor a focus_out message, so repeated calls do
    // no harm.
    if (getstate(kTsObjectStateFocused) == 0)
        return;
    int16_t t_old = gettransient();
    setstate(false, kTsObjectStateFocused);
    layer_transientchangedandredrawall(t_old);
    message(TsM_focus_out);
}

// The base goes first and may use up the key. Otherwise space, return and enter act as a click,
// sending mouse_up with button number 1; other keys return false so the caller can go on.
bool TsControl::kdown(TsStringRef p_text, uint32_t p_key)
{
    if (TsObject::kdown(p_text, p_key))
        return true;
    if (p_key != kTsKeySpace && p_key != kTsKeyReturn && p_key != kTsKeyEnter)
        return false;
    TsStringRef t_one = nullptr;
    if (!TsStringCreateWithCString("1", t_one))
        return false;
    message_with_valueref_args(TsM_mouse_up, t_one);
    // The string was created here, so this reference must be released once the message returns.
    TsValueRelease(t_one);
    return true;
}

// [SECTION] Lookups and hit testing

// The tool in effect for [p_control] in its stack: browse when it lies in
// no stack.
static uint16_t TsControlToolOf(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? uint16_t(t_stack->gettool(p_control)) : kTsToolBrowse;
}

// Whether a search for [p_type] counts a control of [p_own].
static bool TsControlKindFits(uint32_t p_type, uint32_t p_own)
{
    return p_type == p_own || p_type == kTsObjectTypeAnyControl;
}

// Takes ownership of the data and discards it, as the base has nowhere to keep it. The caller must
// not use the pointer afterwards.
void TsControl::appendcarddata(TsCdata *p_data)
{
    delete p_data;
}

// The base cannot copy itself: it reports the id on stderr and returns null, which callers must
// expect.
TsControl *TsControl::clone(bool, uint16_t, bool)
{
    fprintf(stderr, "Control: ERROR tried to clone control id %d\n", int(m_id));
    return nullptr;
}

// Finds by position, with x_num counting down from zero across successive calls. For the third
// button it starts at 2: the first two buttons lower it to 1 and 0, and the third finds 0 and
// returns itself. Controls of other kinds leave it alone.
TsControl *TsControl::findnum(uint32_t p_type, uint32_t &x_num)
{
    if (!TsControlKindFits(p_type, gettype()))
        return nullptr;
    if (x_num == 0)
        return this;
    x_num--;
    return nullptr;
}

TsControl *TsControl::findname(uint32_t p_type, TsNameRef p_name)
{
    if (TsControlKindFits(p_type, gettype()) && TsU_matchname(p_name, gettype(), m_name))
        return this;
    return nullptr;
}

// The type must fit before either id is looked at. The alternative id counts just when the caller
// asks for it.
TsControl *TsControl::findid(uint32_t p_type, uint32_t p_id, bool p_alt)
{
    if (!TsControlKindFits(p_type, gettype()))
        return nullptr;
    if (p_id == m_id || (p_alt && p_id == m_alt_id))
        return this;
    return nullptr;
}

// Counts this control before comparing it with the stop object, so the total includes the stop
// object if its type fits. True tells the caller to end its walk, even when the type did not fit.
bool TsControl::count(uint32_t p_type, TsObject *p_stop, uint32_t &x_num)
{
    if (TsControlKindFits(p_type, gettype()))
        x_num++;
    return p_stop == this;
}

// Tests the plain rectangle, not the effective one, so a focus border or bitmap effects outside it
// do not catch clicks.
bool TsControl::maskrect(const TsRectangle &p_rect)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    TsRectangle t_overlap = TsU_intersect_rect(m_rect, p_rect);
    return t_overlap.width != 0 && t_overlap.height != 0;
}

TsControl *TsControl::hittest(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return nullptr;
    // A disabled control is passed over with the browse tool but can still be hit with the others,
    // so it can be selected for editing.
    if ((m_flags & kTsObjectFlagDisabled) != 0)
    {
        if (TsControlToolOf(this) == kTsToolBrowse)
            return nullptr;
    }
    // Rejects what does not fit in 16 bits before the cast below. An x of 65546 would otherwise
    // wrap to 10 and hit a control at the left edge.
    if (p_x < INT16_MIN || p_x > INT16_MAX || p_y < INT16_MIN || p_y > INT16_MAX)
        return nullptr;
    return maskrect(TsRectangle{int16_t(p_x), int16_t(p_y), 1, 1}) ? this : nullptr;
}

// [p_rect] grown by [p_by] on every side, kept within 16 bits.
static TsRectangle TsControlGrowRect(const TsRectangle &p_rect, int32_t p_by)
{
    // The sums are done in 32 bits and then limited: an x of -32767 grown by 2 gives -32769 and is
    // held at -32768, where a plain cast would wrap it to 32767.
    if (p_by <= 0)
        return p_rect;
    int32_t t_x = int32_t(p_rect.x) - p_by, t_y = int32_t(p_rect.y) - p_by;
    int32_t t_w = int32_t(p_rect.width) + 2 * p_by, t_h = int32_t(p_rect.height) + 2 * p_by;
    if (t_x < INT16_MIN)
        t_x = INT16_MIN;
    if (t_y < INT16_MIN)
        t_y = INT16_MIN;
    if (t_w > UINT16_MAX)
        t_w = UINT16_MAX;
    if (t_h > UINT16_MAX)
        t_h = UINT16_MAX;
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h)};
}

// The area the control may paint. The focus border is added first and the effects are worked out
// around the result: a focused {10,10,100,20} with a border of 2 becomes {8,8,104,24} before
// effects.
TsRectangle TsControl::geteffectiverect() const
{
    TsRectangle t_rect = TsControlGrowRect(m_rect, gettransient());
    if (m_bitmap_effects != nullptr)
        t_rect = TsBitmapEffectsComputeBounds(m_bitmap_effects, t_rect);
    return t_rect;
}

void TsControl::getwidgetthemeinfo(TsWidgetInfo &x_info)
{
    // Disabled wins over pressed. Pressed also needs the control to be unselected and the last
    // mouse position to be inside it, so dragging out of a held control shows it as normal.
    if ((m_flags & kTsObjectFlagDisabled) != 0)
        x_info.state = kTsWidgetStateDisabled;
    else if (getstate(kTsObjectStatePressed) != 0 && getstate(kTsObjectStateSelected) == 0 &&
             TsU_point_in_rect(m_rect, m_last_mouse_x, m_last_mouse_y))
        x_info.state = kTsWidgetStatePressed;
    else
        x_info.state = kTsWidgetStateNormal;
    x_info.part = 0;
    x_info.data = nullptr;
    x_info.object = this;
    x_info.attributes = 0;
    x_info.data_kind = 0;
}

void TsControl::redraw(TsContext *p_context, const TsRectangle &p_dirty)
{
    if (m_open_count == 0)
        return;
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return;
    // Clipping to the effective rectangle rather than m_rect keeps the focus border and the
    // effects from being cut off.
    TsRectangle t_clip = TsU_intersect_rect(p_dirty, geteffectiverect());
    if (t_clip.width == 0 || t_clip.height == 0)
        return;
    // A control draws within its clip at full opacity by copy, applying
    // its own blend level and ink; the context is left as it was.
    p_context->save();
    p_context->setopacity(255);
    p_context->setfunction(kTsContextInkSrcCopy);
    p_context->setclip(t_clip);
    draw(p_context, t_clip, false, false);
    p_context->restore();
}

// [SECTION] Placement, deletion and undo

// The card that holds [p_object]: its parent when that is a card, else the
// card above its group.
static TsCard *TsControlGetCard(TsObject *p_object)
{
    // Starts at the parent, so a card passed in does not find itself. Null means that no card lies
    // above, as for a control placed directly in a stack.
    for (TsObject *t_owner = p_object->getparent(); t_owner != nullptr; t_owner = t_owner->getparent())
        if (t_owner->gettype() == kTsObjectTypeCard)
            return static_cast<TsCard *>(t_owner);
    return nullptr;
}

// Links a control whose parent is already set. The position and the id are settled before it joins
// any list, and the new message goes last, so a handler finds the control in place.
void TsControl::attach(uint16_t p_position, bool p_invisible)
{
    if (p_position == kTsAttachPositionOffset)
    {
        TsRectangle t_rect = m_rect;
        t_rect.x = int16_t(t_rect.x + Tscloneoffset);
        t_rect.y = int16_t(t_rect.y + Tscloneoffset);
        setrect(t_rect);
    }
    else if (p_position == kTsAttachPositionCenter && m_rect.x == -1 && m_rect.y == -1)
    {
        // Reached just while the position is still the unset -1,-1, so a control that was already
        // placed is not moved.
        TsObject *t_card = TsControlGetCard(this);
        if (t_card != nullptr)
            setrect(TsU_center_rect(t_card->getrect(), m_rect));
    }

    TsObject *t_parent = m_parent;
    uint32_t t_card_id = 0;
    if (t_parent != nullptr && t_parent->gettype() == kTsObjectTypeCard)
        t_card_id = t_parent->getid();

    TsStack *t_stack = TsStackFromObject(getstack());
    // An id that is already set is kept. A caller that wants a fresh one zeroes it first, as paste
    // does.
    if (m_id == 0 && t_stack != nullptr)
        m_id = t_stack->newid();
    if (TsGroup *t_group = TsGroupFromObject(this))
        t_group->ensureids();

    if (p_invisible)
        m_flags &= ~kTsObjectFlagVisible;

    // Any parent other than a card or stack takes this path: the control joins its group's
    // children and is added neither to the stack's list nor to the card's layers.
    if (t_parent != nullptr && t_parent->gettype() != kTsObjectTypeCard && t_parent->gettype() != kTsObjectTypeStack)
    {
        if (TsGroup *t_group = TsGroupFromObject(t_parent))
            t_group->appendcontrol(this);
        newmessage();
        return;
    }

    TsCard *t_card = TsStackFindCard(t_stack, t_card_id);
    // The stack takes the control before the card adds a layer for it. undo links a deleted
    // control back in the same order.
    if (t_stack != nullptr)
        t_stack->appendcontrol(this);
    if (t_card != nullptr)
        t_card->newcontrol(this);
    newmessage();
}

void TsControl::newmessage()
{
    // Index 3 is the first letter after the prefix, so "newbutton" becomes "newButton". Longer
    // names are cut to fit the buffer.
    char t_buffer[64];
    snprintf(t_buffer, sizeof(t_buffer), "new%s", gettypestring());
    // The type word starts in lower case; the message capitalises it.
    if (t_buffer[3] >= 'a' && t_buffer[3] <= 'z')
        t_buffer[3] = char(t_buffer[3] - 'a' + 'A');
    TsNameRef t_name = nullptr;
    if (TsNameCreateWithCString(t_buffer, t_name))
    {
        message(t_name);
        TsValueRelease(t_name);
    }
    // A group gets two messages, first its own and then this one.
    if (gettype() == kTsObjectTypeGroup)
        message(TsM_new_background);
}

void TsControl::paste()
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack == nullptr || t_stack->getmode() != kTsWindowModeEditable)
        return;
    TsCard *t_card = t_stack->getcurcard();
    if (t_card == nullptr)
        return;
    // Must come before attach, which finds the card, the stack and the group through the parent.
    m_parent = t_card;
    TsMessagePathChanged();
    // Makes attach give the control a new id, since the old one may already be in use in this
    // stack.
    m_id = 0;
    TsRectangle t_card_rect = t_card->getrect();
    // Tests the centre of the control, with the card's right and bottom edges counting as outside.
    // On a card {0,0,400,300} a control {380,10,60,20} has its centre at x 410 and is moved to the
    // middle, while one that merely overlaps an edge stays put.
    int32_t t_cx = int32_t(m_rect.x) + m_rect.width / 2, t_cy = int32_t(m_rect.y) + m_rect.height / 2;
    if (t_cx < t_card_rect.x || t_cx >= int32_t(t_card_rect.x) + t_card_rect.width || t_cy < t_card_rect.y ||
        t_cy >= int32_t(t_card_rect.y) + t_card_rect.height)
        m_rect = TsU_center_rect(t_card_rect, m_rect);
    attach(0, false);
    // Just an open control under the pointer tool is selected, and it replaces the former
    // selection.
    if (TsControlToolOf(this) == kTsToolPointer && m_open_count != 0)
    {
        setstate(true, kTsObjectStateSelected);
        Tsselected->clear(false);
        Tsselected->add(this, true);
        redrawall();
    }
}

// The message a control of [p_type] gets when it is deleted; null for none.
static TsNameRef TsControlDeleteMessage(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeGroup:
        return TsM_delete_group;
    case kTsObjectTypeButton:
        return TsM_delete_button;
    case kTsObjectTypeScrollbar:
        return TsM_delete_scrollbar;
    case kTsObjectTypePlayer:
        return TsM_delete_player;
    case kTsObjectTypeImage:
        return TsM_delete_image;
    case kTsObjectTypeGraphic:
        return TsM_delete_graphic;
    case kTsObjectTypeEPS:
        return TsM_delete_eps;
    case kTsObjectTypeField:
        return TsM_delete_field;
    default:
        return nullptr;
    }
}

// Unlinks the control and returns true, but does not free it; the object stays usable for undo. It
// refuses a control that has no parent, is running a script or lies in a locked stack, and adds an
// error if there is an error list.
bool TsControl::del()
{
    TsStack *t_stack = m_parent != nullptr ? TsStackFromObject(getstack()) : nullptr;
    if (m_parent == nullptr || m_script_depth != 0 || (t_stack != nullptr && t_stack->islocked()))
    {
        if (Tseerror != nullptr)
            Tseerror->add(kTsExecErrorObjectCantDelete, 0, 0);
        return false;
    }

    TsNameRef t_message = TsControlDeleteMessage(gettype());
    if (t_message != nullptr)
        message(t_message);
    if (gettype() == kTsObjectTypeGroup)
        message(TsM_delete_background);

    // A handler of the delete message may have moved the control.
    TsObject *t_parent = m_parent;
    if (t_parent != nullptr)
    {
        uint32_t t_type = t_parent->gettype();
        if (t_type == kTsObjectTypeCard)
        {
            // A card may refuse. Leaving here, before the stack's list is touched, keeps the card
            // and the stack in agreement.
            if (!static_cast<TsCard *>(t_parent)->removecontrol(this, true))
                return false;
            if (TsStack *t_owner = TsStackFromObject(t_parent->getstack()))
                t_owner->removecontrol(this);
        }
        else if (t_type == kTsObjectTypeStack)
            static_cast<TsStack *>(t_parent)->removecontrol(this);
        else if (TsGroup *t_group = TsGroupFromObject(t_parent))
            t_group->removecontrol(this, true);
    }

    // Drops the links of objects that use this one as their behavior, then clears the bit that
    // marks it as such.
    if (getstate(kTsObjectStateBehavior) != 0)
    {
        TsParentScript::FlushObject(this);
        setstate(false, kTsObjectStateBehavior);
    }
    // These pointers own nothing, so they must not go on naming a control that has left its stack.
    if (Tsdragdest == this)
    {
        Tsdragdest = nullptr;
        Tsdropfield = nullptr;
    }
    if (Tsdragsource == this)
        Tsdragsource = nullptr;
    if (Tsfoundfield == this)
        Tsfoundfield = nullptr;
    return true;
}

// Reverses the recorded action and rewrites the record to describe the opposite one, so calling it
// again with the same record redoes the action.
void TsControl::undo(Ustruct *p_undo)
{
    if (p_undo == nullptr)
        return;
    switch (p_undo->type)
    {
    case kTsUndoMove:
    case kTsUndoSize:
    {
        TsRectangle t_rect = m_rect;
        if (p_undo->type == kTsUndoMove)
        {
            if ((m_flags & kTsObjectFlagLockLocation) == 0)
            {
                // A control moved from 100 to 105 has a delta of 5: it goes back to 100 and the
                // delta becomes -5, so the next call gives 100 + 5 again. With a locked location
                // both the position and the record stay as they are.
                t_rect.x = int16_t(t_rect.x - p_undo->ud.deltas.x);
                t_rect.y = int16_t(t_rect.y - p_undo->ud.deltas.y);
                p_undo->ud.deltas.x = int16_t(-p_undo->ud.deltas.x);
                p_undo->ud.deltas.y = int16_t(-p_undo->ud.deltas.y);
            }
        }
        else
        {
            // Swaps the rectangles, so the record then holds the size needed to redo the change.
            t_rect = p_undo->ud.rect;
            p_undo->ud.rect = m_rect;
        }
        layer_setrect(t_rect, false);
        // (The parent group fits itself to its children once groups resize.)
        break;
    }
    case kTsUndoDelete:
    {
        TsCard *t_card = TsControlGetCard(this);
        TsStack *t_stack = TsStackFromObject(getstack());
        // If no card lies above the control, it goes back on the card the stack is showing.
        if (t_card == nullptr && t_stack != nullptr)
            t_card = t_stack->getcurcard();
        if (t_stack != nullptr)
            t_stack->appendcontrol(this);
        if (t_card != nullptr)
        {
            // The card must hold the control before relayer can move it to the layer it had when
            // deleted.
            t_card->newcontrol(this);
            bool t_old_grouped = Tsrelayergrouped;
            Tsrelayergrouped = true;
            // A card that refuses the move (a closed one, or a nesting too
            // deep) leaves the control on top, where it was just put.
            (void)t_card->relayer(this, p_undo->ud.layer);
            Tsrelayergrouped = t_old_grouped;
        }
        {
            // Messages are locked while the control is selected, so none is sent in the middle of
            // the undo. The change of selection is announced afterwards through the delay hook, if
            // there is one.
            bool t_old_lock = Tslockmessages;
            Tslockmessages = true;
            Tsselected->add(this, false);
            Tslockmessages = t_old_lock;
        }
        if (Tsscripthooks.delay_message != nullptr)
            Tsscripthooks.delay_message(this, TsM_selected_object_changed, nullptr, nullptr);
        // The next call takes the case below, which deletes the control again and sets the type
        // back.
        p_undo->type = kTsUndoReplace;
        break;
    }
    case kTsUndoReplace:
        del();
        p_undo->type = kTsUndoDelete;
        break;
    default:
        break;
    }
}

// [SECTION] Margins

void TsControl::SetLeftMargin(TsExecContext &, int32_t p_margin)
{
    // Narrowed to 16 bits without a range check, as in the other three setters, so callers must
    // pass a value that fits.
    m_left_margin = int16_t(p_margin);
    redrawall();
}

void TsControl::SetRightMargin(TsExecContext &, int32_t p_margin)
{
    m_right_margin = int16_t(p_margin);
    redrawall();
}

void TsControl::SetTopMargin(TsExecContext &, int32_t p_margin)
{
    m_top_margin = int16_t(p_margin);
    redrawall();
}

void TsControl::SetBottomMargin(TsExecContext &, int32_t p_margin)
{
    m_bottom_margin = int16_t(p_margin);
    redrawall();
}

void TsControl::SetMargins(TsExecContext &, const TsInterfaceMargins &p_margins)
{
    // With a single margin just the left field is read and goes to all four sides: a left of 8
    // makes every margin 8, whatever the other fields hold.
    if (p_margins.is_four)
    {
        m_left_margin = p_margins.left;
        m_top_margin = p_margins.top;
        m_right_margin = p_margins.right;
        m_bottom_margin = p_margins.bottom;
    }
    else
        m_left_margin = m_top_margin = m_right_margin = m_bottom_margin = p_margins.left;
    redrawall();
}
