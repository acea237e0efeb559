// The appearance and state of every object: visibility (also through the
// groups above it), enabling, selection, traversal, selectability, the
// border and focus border, border width, opacity, shadow, three-D, ink and
// blend level.

#include "objects/object.h"

#include "objects/control.h"
#include "objects/mouse_focus.h"
#include "objects/stack.h"
#include "objects/selection.h"
#include "script/geometry.h"

// [SECTION] Flags

// Changes a flag bit and redraws the object when it changed.
static void TsObjectChangeFlagAndRedraw(TsObject *p_object, bool p_on, uint32_t p_mask)
{
    if (p_object->changeflag(p_on, p_mask))
        p_object->Redraw();
}

void TsObject::GetShowBorder(TsExecContext &ctxt, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagShowBorder) != 0;
}

void TsObject::SetShowBorder(TsExecContext &ctxt, bool p_value)
{
    TsObjectChangeFlagAndRedraw(this, p_value, kTsObjectFlagShowBorder);
}

void TsObject::GetShowFocusBorder(TsExecContext &ctxt, bool &r_value)
{
    r_value = (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0;
}

void TsObject::SetShowFocusBorder(TsExecContext &ctxt, bool p_value)
{
    int16_t t_old_transient = gettransient();
    setextraflag(!p_value, kTsObjectExtraFlagNoFocusBorder);
    TsControl *t_control = gettype() >= kTsObjectTypeGroup ? ascontrol() : nullptr;
    if (t_control == nullptr || m_open_count == 0)
        return;
    t_control->layer_transientchangedandredrawall(t_old_transient);
    Redraw();
}

void TsObject::GetBorderWidth(TsExecContext &ctxt, uint32_t &r_width)
{
    r_width = m_border_width;
}

void TsObject::SetBorderWidth(TsExecContext &ctxt, uint32_t p_width)
{
    // The width is kept in a byte.
    m_border_width = uint8_t(p_width);
    Redraw();
}

void TsObject::GetOpaque(TsExecContext &ctxt, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagOpaque) != 0;
}

void TsObject::SetOpaque(TsExecContext &ctxt, bool p_value)
{
    TsObjectChangeFlagAndRedraw(this, p_value, kTsObjectFlagOpaque);
}

void TsObject::GetShadow(TsExecContext &ctxt, TsInterfaceShadow &r_shadow)
{
    r_shadow.is_flag = true;
    r_shadow.value = (m_flags & kTsObjectFlagShadow) != 0 ? 1 : 0;
}

void TsObject::SetShadow(TsExecContext &ctxt, const TsInterfaceShadow &p_shadow)
{
    if (p_shadow.is_flag)
    {
        TsObjectChangeFlagAndRedraw(this, p_shadow.value != 0, kTsObjectFlagShadow);
        return;
    }
    // An offset turns the shadow on.
    m_shadow_offset = int8_t(p_shadow.value);
    setflag(true, kTsObjectFlagShadow);
}

void TsObject::GetShadowOffset(TsExecContext &ctxt, int32_t &r_offset)
{
    r_offset = m_shadow_offset;
}

void TsObject::SetShadowOffset(TsExecContext &ctxt, int32_t p_offset)
{
    // The offset is kept in a signed byte.
    m_shadow_offset = int8_t(p_offset);
    Redraw();
}

void TsObject::Get3D(TsExecContext &ctxt, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlag3D) != 0;
}

void TsObject::Set3D(TsExecContext &ctxt, bool p_value)
{
    TsObjectChangeFlagAndRedraw(this, p_value, kTsObjectFlag3D);
}

void TsObject::GetTraversalOn(TsExecContext &ctxt, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagTraversalOn) != 0;
}

void TsObject::SetTraversalOn(TsExecContext &ctxt, bool p_value)
{
    if (!changeflag(p_value, kTsObjectFlagTraversalOn))
        return;
    // Without traversal the object cannot keep the keyboard focus (no
    // message is sent).
    if (!p_value)
        setstate(false, kTsObjectStateFocused);
    Redraw();
}

// [SECTION] Visibility and enabling

// The card the per-card state of [p_part] belongs to (0: the current card of
// the object's stack); null when there is none.
static TsObject *TsObjectCardOfPart(TsObject *p_object, uint32_t p_part)
{
    return TsStackFindCard(TsStackFromObject(p_object->getstack()), p_part);
}

// The card of [p_part] loses the keyboard focus.
static void TsObjectUnfocusCard(TsObject *p_object, uint32_t p_part)
{
    TsObject *t_card = TsObjectCardOfPart(p_object, p_part);
    if (t_card != nullptr)
        t_card->kunfocus();
}

void TsObject::SetVisibility(TsExecContext &ctxt, uint32_t p_part, bool p_value, bool p_is_visible)
{
    bool t_visible = p_is_visible ? p_value : !p_value;
    if (!changeflag(t_visible, kTsObjectFlagVisible))
        return;
    TsControl *t_control = gettype() >= kTsObjectTypeGroup ? ascontrol() : nullptr;
    // The area an open control covered when shown, before its focus goes.
    TsRectangle t_old_rect = t_control != nullptr && m_open_count != 0 ? t_control->geteffectiverect() : TsRectangle{};

    // The pointer's control is found again afterwards when the object
    // appears under it, or when the object (or, for a group, one inside
    // it) held it and is now hidden.
    TsCard *t_mouse_card = TsObjectMouseCard(this);
    bool t_refocus = false;
    if (t_mouse_card != nullptr)
        t_refocus = t_visible ? TsU_point_in_rect(m_rect, Tsmousex, Tsmousey)
                              : TsObjectHoldsMouseFocus(this, t_mouse_card);

    if (getstate(kTsObjectStateFocused) != 0)
        TsObjectUnfocusCard(this, p_part);
    if (t_control != nullptr)
        t_control->setstate(false, kTsControlStateGrabbed);

    // An owning group fits itself round its visible children again; when
    // it changed, its own update shows the change.
    if (t_control == nullptr || !t_control->resizeparent())
    {
        markpropertychange(kTsObjectAuxFlagChanged);
        // The layer shows or hides the whole control.
        if (t_control != nullptr && m_open_count != 0)
            t_control->layer_visibilitychanged(t_old_rect);
    }

    if (t_refocus)
        t_mouse_card->mfocus(Tsmousex, Tsmousey);
}

void TsObject::GetVisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagVisible) != 0;
}

void TsObject::SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    SetVisibility(ctxt, p_part, p_value, true);
}

void TsObject::GetEffectiveVisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value)
{
    // Groups above the object hide it; cards and stacks do not count.
    r_value = isvisible();
}

void TsObject::GetInvisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagVisible) == 0;
}

void TsObject::SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    SetVisibility(ctxt, p_part, p_value, false);
}

void TsObject::GetEffectiveInvisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value)
{
    r_value = !isvisible();
}

void TsObject::GetEnabled(TsExecContext &ctxt, uint32_t p_part, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagDisabled) == 0;
}

void TsObject::SetEnabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    SetDisabled(ctxt, p_part, !p_value);
}

void TsObject::GetDisabled(TsExecContext &ctxt, uint32_t p_part, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagDisabled) != 0;
}

void TsObject::SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    bool t_changed = changeflag(p_value, kTsObjectFlagDisabled);
    if (p_value && getstate(kTsObjectStateFocused) != 0)
        TsObjectUnfocusCard(this, p_part);
    if (t_changed)
        Redraw();
}

// [SECTION] Selection

void TsObject::GetSelected(TsExecContext &ctxt, bool &r_value)
{
    r_value = getstate(kTsObjectStateSelected) != 0;
}

void TsObject::SetSelected(TsExecContext &ctxt, bool p_value)
{
    if ((getstate(kTsObjectStateSelected) != 0) == p_value)
        return;
    // The selection list sets or clears the state bit as it takes the
    // object in or lets it go, telling the object.
    if (p_value)
        Tsselected->add(this, true);
    else
        Tsselected->remove(this, true);
    Redraw();
}

void TsObject::GetCantSelect(TsExecContext &ctxt, bool &r_value)
{
    r_value = !isselectable(true);
}

void TsObject::SetCantSelect(TsExecContext &ctxt, bool p_value)
{
    setextraflag(p_value, kTsObjectExtraFlagCantSelect);
    Redraw();
}

void TsObject::GetEffectiveCantSelect(TsExecContext &ctxt, bool &r_value)
{
    r_value = !isselectable(false);
}

// [SECTION] Ink and blend level

void TsObject::GetInk(TsExecContext &ctxt, int32_t &r_ink)
{
    r_ink = m_ink;
}

void TsObject::SetInk(TsExecContext &ctxt, int32_t p_ink)
{
    if (uint8_t(p_ink) == m_ink)
        return;
    m_ink = uint8_t(p_ink);
    Redraw();
}

void TsObject::GetBlendLevel(TsExecContext &ctxt, uint32_t &r_level)
{
    r_level = 100u - m_opacity;
}

void TsObject::SetBlendLevel(TsExecContext &ctxt, uint32_t p_level)
{
    // A level above 100 acts as 100.
    uint8_t t_opacity = p_level <= 100 ? uint8_t(100 - p_level) : 0;
    if (t_opacity == m_opacity)
        return;
    m_opacity = t_opacity;
    Redraw();
}
