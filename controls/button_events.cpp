// The button's answers to the pointer and the keys: the hilite that follows
// a press, auto-arm, the release that settles the hilite and sends
// "mouseUp" inside or "mouseRelease" outside, radio families, the keyboard
// focus with its default ring, and the activation that plays a click.

#include "controls/button.h"

#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/geometry.h"
#include "script/tools.h"
#include "startup/uidc.h"
#include "text/field.h"

// The looks the button tells apart.
constexpr uint16_t kTsButtonLookMotif = 2;
constexpr uint16_t kTsButtonLookMac = 4;
constexpr uint16_t kTsButtonLookWin95 = 5;
// How long a button activated from the keyboard shows itself pressed.
constexpr double kTsButtonActivatePressSeconds = 0.2;
// The option key of the modifier state.
constexpr uint16_t kTsButtonModifierOption = 0x4;
// The default ring reaches this far outside the rectangle.
constexpr int16_t kTsButtonDefaultRingWidth = 4;
constexpr int16_t kTsButtonDefaultRingWidthWin95 = 1;

namespace
{
TsStack *StackOf(TsButton *p_button)
{
    return TsStackFromObject(p_button->getstack());
}

TsCard *CardOf(TsButton *p_button)
{
    TsStack *t_stack = StackOf(p_button);
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

uint32_t ToolOf(TsButton *p_button)
{
    TsStack *t_stack = StackOf(p_button);
    return t_stack != nullptr ? t_stack->gettool(p_button) : uint32_t(T_BROWSE);
}

bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

// The Macintosh family of looks (no widget theme is current in this build).
bool MacFamily()
{
    return Tslook == kTsButtonLookMac;
}
} // namespace

void TsButton::sendbutton(TsNameRef p_name, uint16_t p_which)
{
    TsObjectSendButton(this, p_name, p_which);
}

bool TsButton::tracksHilite() const
{
    uint8_t t_style = getstyle();
    return Tslook == kTsButtonLookMotif || (m_flags & kTsButtonFlagShowIcon) != 0 ||
           (t_style != kTsButtonStyleCheckbox && t_style != kTsButtonStyleRadio);
}

// [SECTION] Pointer

bool TsButton::mfocus(int32_t p_x, int32_t p_y)
{
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mfocus(p_x, p_y);
    if (isnamedmenuopen())
        return namedmenumfocus(p_x, p_y);
    if ((m_flags & kTsButtonFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    uint32_t t_tool = ToolOf(this);
    if ((m_flags & kTsButtonFlagDisabled) != 0 && t_tool == T_BROWSE)
        return false;
    // A combo box's entry that uses the movement makes it used.
    bool t_entry_used = false;
    if (t_tool == T_BROWSE || t_tool == T_HELP)
    {
        setlastmouse(int16_t(p_x), int16_t(p_y));
        if (m_entry != nullptr)
        {
            TsObjectHandle *t_self = gethandle();
            if (t_self == nullptr)
                return true;
            t_entry_used = m_entry->mfocus(p_x, p_y);
            bool t_alive = t_self->Exists();
            t_self->Release();
            if (!t_alive)
                return true;
        }
        bool t_inside = Contains(m_rect, p_x, p_y);
        if (istabbed() && MacFamily() && getstate(kTsObjectStatePressed) != 0)
            redrawall();
        else if ((m_flags & kTsButtonFlagAutoArm) != 0)
        {
            TsCard *t_card = CardOf(this);
            bool t_in_card = t_card == nullptr || Contains(t_card->getrect(), p_x, p_y);
            if (t_inside && t_in_card)
            {
                if (getstate(kTsButtonStateArmed) == 0)
                {
                    // An item of a built menu: the cascade open beside it
                    // closes, and a cascade item opens its own.
                    if (!closesiblingcascades())
                        return true;
                    if (m_menumode == kTsButtonMenuCascade && getstyle() == kTsButtonStyleMenu && findmenu(false))
                    {
                        TsObjectHandle *t_self = gethandle();
                        if (t_self == nullptr)
                            return true;
                        mdown(m_menubutton);
                        bool t_alive = t_self->Exists();
                        t_self->Release();
                        if (!t_alive)
                            return true;
                    }
                    m_state |= kTsButtonStateArmed | kTsObjectStatePressed;
                    if (t_card != nullptr)
                        t_card->kfocusset(this);
                }
                message_with_args(TsM_mouse_move, p_x, p_y);
                return true;
            }
            if (getstate(kTsButtonStateArmed) == 0)
                return false;
            int16_t t_old = gettransient();
            m_state &= ~(kTsButtonStateArmed | kTsObjectStatePressed | kTsObjectStateFocused);
            m_mouse_over = false;
            reseticon();
            if (t_card != nullptr)
                t_card->kfocusset(nullptr);
            if (m_open_count != 0)
                layer_transientchangedandredrawall(t_old);
            return false;
        }
        // (A press that went to the entry selects text there: the button's
        // hilite does not follow it.)
        else if ((Tsbuttonstate & 1) != 0 && (m_flags & kTsButtonFlagAutoHilite) != 0 && !istabbed() &&
                 getstate(kTsObjectStatePressed) != 0 && getstate(kTsObjectStateSelected) == 0 &&
                 getstate(kTsButtonStatePressWentAway) == 0)
        {
            if (tracksHilite())
            {
                // Inside the hilite is the one chosen at the press, outside
                // its opposite; a radio button pressed while hilited stays.
                uint32_t t_want = t_inside ? starthilite : (starthilite ^ kTsButtonStateHilited);
                bool t_fixed = getstyle() == kTsButtonStyleRadio && starthilite == 0;
                if (!t_fixed && getstate(kTsButtonStateHilited) != t_want)
                {
                    m_state ^= kTsButtonStateHilited;
                    reseticon();
                    redrawall();
                }
                sethilite(0, getstate(kTsButtonStateHilited) != 0 ? 1 : 0);
            }
            else if ((starthilite != 0) != t_inside)
            {
                // The pressed look of check boxes and radio buttons.
                starthilite ^= 1;
                redrawall();
            }
        }
        else if (!TsObjectInputIsDragTarget() && geticonid(kTsButtonIconHover) != 0 && t_inside && !m_mouse_over)
        {
            m_mouse_over = true;
            reseticon();
            redrawall();
        }
    }
    return TsControl::mfocus(p_x, p_y) || t_entry_used;
}

void TsButton::munfocus()
{
    // An open menu has the pointer; the press stays the menu's.
    if (isnamedmenuopen())
        return;
    if (m_entry != nullptr)
        m_entry->munfocus();
    if ((m_flags & kTsButtonFlagAutoArm) != 0 && getstate(kTsButtonStateArmed) != 0)
    {
        m_state &= ~kTsButtonStateArmed;
        m_mouse_over = false;
        reseticon();
        redrawall();
    }
    else if (m_mouse_over && geticonid(kTsButtonIconHover) != 0)
    {
        m_mouse_over = false;
        reseticon();
        focusedtab = -1;
        redrawall();
    }
    if (getstate(kTsObjectStatePressed) != 0)
    {
        m_state &= ~kTsObjectStatePressed;
        if ((m_flags & kTsButtonFlagAutoHilite) != 0)
        {
            m_state &= ~kTsButtonStateHilited;
            redrawall();
        }
        if (sethilite(0, getstate(kTsButtonStateHilited) != 0 ? 1 : 0))
            redrawall();
        starthilite = 0;
        // The base handling still sees the press in progress.
        m_state |= kTsObjectStatePressed;
    }
    TsControl::munfocus();
}

bool TsButton::mdown(uint16_t p_which)
{
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mdown(p_which);
    if (isnamedmenuopen() && namedmenumdown(p_which))
        return true;
    if (takemenuclosingpress())
        return true;
    if (getstate(kTsObjectStatePressed) != 0)
    {
        // Pressed already, as after auto-arm.
        reseticon();
        redrawall();
        if ((m_flags & kTsButtonFlagAutoArm) != 0)
            sendbutton(TsM_mouse_down, p_which);
        return false;
    }
    m_state |= kTsObjectStatePressed;
    uint32_t t_tool = ToolOf(this);
    bool t_menu = getstyle() == kTsButtonStyleMenu || (m_menuname != nullptr && !TsNameIsEmpty(m_menuname));
    bool t_in_entry = inentry();
    if (t_menu && (m_menubutton == 0 || m_menubutton == p_which) && !t_in_entry &&
        (t_tool == T_BROWSE || t_tool == T_HELP))
    {
        // The press is heard first; its script may change or delete the
        // button before the menu opens.
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return true;
        sendbutton(TsM_mouse_down, p_which);
        if (t_self->Exists() && istabbed())
        {
            // The tab under the press; chosen now, or on the release when
            // the look chooses tabs that way.
            if (m_menustring != nullptr && !TsStringIsEmpty(m_menustring))
            {
                if (m_tabs == nullptr)
                    settabs();
                int32_t t_left = m_rect.x + 2;
                starttab = tabatpointer(t_left);
                if (tabselectonmouseup())
                    redrawall();
                else
                    picktab(starttab);
            }
        }
        else if (t_self->Exists() && t_tool == T_BROWSE && findmenu(false))
        {
            clicktime = Tseventtime;
            openmenu(true);
        }
        t_self->Release();
        return true;
    }
    if (p_which != 1)
    {
        sendbutton(TsM_mouse_down, p_which);
        return true;
    }
    switch (t_tool)
    {
    case T_BROWSE:
    {
        if (t_in_entry)
        {
            // The entry takes the press; the button hears it after.
            TsObjectHandle *t_self = gethandle();
            if (t_self == nullptr)
                return true;
            m_state |= kTsButtonStatePressWentAway;
            m_entry->mdown(1);
            bool t_alive = t_self->Exists();
            t_self->Release();
            if (!t_alive)
                return true;
        }
        else if ((m_flags & kTsButtonFlagAutoHilite) != 0 || m_family != 0)
        {
            if (tracksHilite())
            {
                if (getstyle() == kTsButtonStyleRadio && getstate(kTsButtonStateHilited) != 0)
                    starthilite = 0;
                else
                {
                    m_state ^= kTsButtonStateHilited;
                    starthilite = m_state & kTsButtonStateHilited;
                    sethilite(0, starthilite != 0 ? 1 : 0);
                }
                reseticon();
                redrawall();
            }
            else
            {
                starthilite = 1;
                reseticon();
                redrawall();
            }
        }
        if ((!MacFamily() || m_entry != nullptr) && (m_flags & kTsButtonFlagTraversalOn) != 0 &&
            getstate(kTsObjectStateFocused) == 0)
        {
            TsStack *t_stack = StackOf(this);
            if (t_stack != nullptr)
                t_stack->kfocusset(this);
        }
        sendbutton(TsM_mouse_down, 1);
        return true;
    }
    case T_BUTTON:
    case T_POINTER:
        start(true);
        return true;
    case T_HELP:
        return true;
    default:
        m_state &= ~kTsObjectStatePressed;
        return false;
    }
}

bool TsButton::mup(uint16_t p_which, bool p_release)
{
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mup(p_which, p_release);
    if (isnamedmenuopen() && namedmenumup(p_which, p_release))
        return true;
    if (getstate(kTsObjectStatePressed) == 0 && getstate(kTsButtonStateArmed) == 0)
    {
        if ((m_flags & kTsButtonFlagAutoHilite) != 0)
            sethilite(0, 0);
        reseticon();
        redrawall();
        // The item of a menu being picked from hears the menu's release.
        if (Tsmenupoppedup)
            sendbutton(TsM_mouse_up, p_which);
        return false;
    }
    if (Tsbuttonstate == 0 || p_which == 0)
    {
        m_state &= ~kTsObjectStatePressed;
        if (p_which == 0 && (m_flags & kTsButtonFlagAutoHilite) != 0)
            m_state ^= kTsButtonStateHilited;
        reseticon();
        redrawall();
    }
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        if (starthilite != 0)
            m_state &= ~kTsButtonStateHilited;
        else
            m_state |= kTsButtonStateHilited;
        ungrab(p_which);
        return true;
    }
    bool t_inside = Contains(m_rect, m_last_mouse_x, m_last_mouse_y);
    uint32_t t_tool = ToolOf(this);
    if (p_which == 1 && t_tool == T_BROWSE && getstate(kTsButtonStatePressWentAway) != 0 && m_entry != nullptr)
    {
        // The release of a press in the entry is the entry's.
        m_state &= ~kTsButtonStatePressWentAway;
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return true;
        m_entry->mup(1, p_release);
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive)
            return true;
    }
    else if (p_which == 1 && t_tool == T_BROWSE && istabbed() && tabselectonmouseup())
    {
        // A tab chosen on release: the one pressed, when the release is
        // over it still.
        int32_t t_left = m_rect.x + 2;
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return true;
        if (tabatpointer(t_left) == starttab)
            picktab(starttab);
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive)
            return true;
        if (!p_release && t_inside)
        {
            m_state |= kTsButtonStateVisited;
            sendbutton(TsM_mouse_up, 1);
        }
        else
            sendbutton(TsM_mouse_release, 1);
    }
    else if (p_which == 1 && t_tool == T_BROWSE)
    {
        bool t_auto_hilite = (m_flags & kTsButtonFlagAutoHilite) != 0;
        bool t_auto_arm = (m_flags & kTsButtonFlagAutoArm) != 0;
        bool t_armed = getstate(kTsButtonStateArmed) != 0;
        uint8_t t_style = getstyle();
        if (!tracksHilite() && t_auto_hilite && !t_auto_arm)
        {
            if (t_inside)
            {
                if (t_style == kTsButtonStyleCheckbox)
                    m_state ^= kTsButtonStateHilited;
                else
                    m_state |= kTsButtonStateHilited;
            }
            redrawall();
        }
        else if ((getstate(kTsButtonStateHilited) != 0 && (t_auto_hilite || m_family != 0)) || (t_armed && t_auto_arm))
        {
            if (t_style == kTsButtonStyleRadio)
            {
                if (t_auto_arm && t_auto_hilite)
                    m_state = t_armed ? (m_state | kTsButtonStateHilited) : (m_state & ~kTsButtonStateHilited);
            }
            else if (t_style == kTsButtonStyleCheckbox)
            {
                if (t_auto_arm && t_armed && t_auto_hilite)
                    m_state ^= kTsButtonStateHilited;
            }
            else
                m_state &= ~kTsButtonStateHilited;
            m_state &= ~kTsButtonStateArmed;
            reseticon();
            redrawall();
        }
        starthilite = 0;
        sethilite(0, getstate(kTsButtonStateHilited) != 0 ? 1 : 0);
        if (getstate(kTsButtonStateHilited) != 0)
            radio();
        if (!p_release && t_inside)
        {
            m_state |= kTsButtonStateVisited;
            sendbutton(TsM_mouse_up, 1);
        }
        else
            sendbutton(TsM_mouse_release, 1);
    }
    else if (p_which == 1 && (t_tool == T_BUTTON || t_tool == T_POINTER))
        end(true, p_release);
    else if (p_which == 1 && t_tool == T_HELP)
        help();
    else if (p_which == 1)
        return false;
    else if (!p_release && t_inside)
    {
        m_state |= kTsButtonStateVisited;
        sendbutton(TsM_mouse_up, p_which);
    }
    else
        sendbutton(TsM_mouse_release, p_which);
    if (getstate(kTsButtonStateArmed) != 0)
    {
        m_state &= ~kTsButtonStateArmed;
        reseticon();
        redrawall();
    }
    if ((m_flags & kTsButtonFlagAutoArm) == 0)
        m_state &= ~kTsObjectStatePressed;
    return true;
}

bool TsButton::doubledown(uint16_t p_which)
{
    // A quick second press goes to the open menu as any press does.
    if (isnamedmenuopen())
        return namedmenumdown(p_which);
    if (ToolOf(this) == T_BROWSE && inentry())
    {
        m_state |= kTsButtonStatePressWentAway;
        return m_entry->doubledown(p_which);
    }
    return TsControl::doubledown(p_which);
}

bool TsButton::doubleup(uint16_t p_which)
{
    if (isnamedmenuopen())
        return namedmenumup(p_which, false);
    if (ToolOf(this) == T_BROWSE && getstate(kTsButtonStatePressWentAway) != 0 && m_entry != nullptr)
    {
        m_state &= ~kTsButtonStatePressWentAway;
        return m_entry->doubleup(p_which);
    }
    return TsControl::doubleup(p_which);
}

bool TsButton::maskrect(const TsRectangle &p_rect)
{
    if ((m_flags & kTsButtonFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    TsRectangle t_rect = m_rect;
    // A tabbed button is hit only on its tab strip.
    if (istabbed() && ToolOf(this) != T_POINTER)
    {
        int32_t t_ascent = 0, t_descent = 0;
        if (Tsobjectfontmetricshook != nullptr)
            Tsobjectfontmetricshook(this, t_ascent, t_descent);
        int32_t t_strip = t_ascent + 8;
        if (t_strip < int32_t(t_rect.height))
            t_rect.height = uint16_t(t_strip);
    }
    TsRectangle t_overlap = TsU_intersect_rect(t_rect, p_rect);
    return t_overlap.width != 0 && t_overlap.height != 0;
}

// [SECTION] Keyboard

int16_t TsButton::gettransient() const
{
    int16_t t_width = 0;
    if (getstate(kTsButtonStateShowDefault) != 0)
        t_width += Tslook == kTsButtonLookWin95 ? kTsButtonDefaultRingWidthWin95 : kTsButtonDefaultRingWidth;
    if (Tslook == kTsButtonLookMotif && getstate(kTsObjectStateFocused) != 0 &&
        !((m_flags & kTsButtonFlagAutoArm) != 0 && (m_flags & kTsButtonFlagShowBorder) == 0) &&
        (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0 && !istabbed())
        t_width = int16_t(t_width + Tsfocuswidth);
    return t_width;
}

void TsButton::kfocus()
{
    if (MacFamily() && getstate(kTsButtonStateShowDefault) == 0 && (m_flags & kTsButtonFlagAutoArm) == 0 &&
        m_entry == nullptr)
        return;
    if ((m_flags & kTsButtonFlagTraversalOn) == 0 || getstate(kTsObjectStateFocused) != 0)
        return;
    int16_t t_old = gettransient();
    m_state |= kTsObjectStateFocused | kTsButtonStateArmed;
    reseticon();
    if (m_entry != nullptr)
    {
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return;
        m_entry->kfocus();
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive || getstate(kTsObjectStateFocused) == 0)
            return;
    }
    else if (getstyle() == kTsButtonStyleStandard && (m_flags & kTsButtonFlagShowBorder) != 0)
    {
        TsCard *t_card = CardOf(this);
        if (t_card != nullptr)
        {
            if (getstate(kTsButtonStateShowDefault) == 0 && t_card->getdefbutton() != nullptr)
                m_state |= kTsButtonStateShowDefault;
            t_card->setdefbutton(this);
        }
    }
    else if (istabbed())
    {
        message(TsM_focus_in);
        return;
    }
    if (m_open_count != 0)
        layer_transientchangedandredrawall(t_old);
    message(TsM_focus_in);
}

bool TsButton::kfocusnext(bool p_top)
{
    if (MacFamily() && getstate(kTsButtonStateShowDefault) == 0 && (m_flags & kTsButtonFlagAutoArm) == 0 &&
        m_entry == nullptr)
        return false;
    return ((m_flags & kTsButtonFlagVisible) != 0 || Tsshowinvisibles) && (m_flags & kTsButtonFlagTraversalOn) != 0 &&
           (m_flags & kTsButtonFlagDisabled) == 0 && getstate(kTsObjectStateFocused) == 0;
}

bool TsButton::kfocusprev(bool p_bottom)
{
    return kfocusnext(p_bottom);
}

void TsButton::kunfocus()
{
    if (getstate(kTsObjectStateFocused) == 0)
        return;
    int16_t t_old = gettransient();
    if ((m_flags & kTsButtonFlagAutoArm) != 0 && getstate(kTsButtonStateArmed) != 0 &&
        getstate(kTsButtonStateMenuOpen) == 0)
        m_state &= ~kTsObjectStatePressed;
    m_state &= ~(kTsObjectStateFocused | kTsButtonStateArmed);
    reseticon();
    if (m_entry != nullptr)
    {
        // The entry's closing messages go out, and its selection goes.
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return;
        TsField *t_entry = m_entry;
        t_entry->kfocus();
        if (t_self->Exists() && m_entry == t_entry)
            t_entry->kunfocus();
        if (t_self->Exists() && m_entry == t_entry)
            t_entry->unselect(true, true);
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive)
            return;
    }
    if (!istabbed())
    {
        if (getstate(kTsButtonStateShowDefault) != 0 && (m_flags & kTsButtonFlagDefault) == 0)
            m_state &= ~kTsButtonStateShowDefault;
        if (m_open_count != 0)
            layer_transientchangedandredrawall(t_old);
    }
    message(TsM_focus_out);
}

bool TsButton::kdown(TsStringRef p_text, uint32_t p_key)
{
    // An open menu takes the keys (a combo box's list too); otherwise a
    // combo box's keys are its entry's.
    if (isnamedmenuopen())
    {
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return true;
        bool t_used = TsObject::kdown(p_text, p_key);
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (t_used || !t_alive)
            return true;
        return isnamedmenuopen() && namedmenukdown(p_text, p_key);
    }
    if (m_entry != nullptr)
        return m_entry->kdown(p_text, p_key);
    if (TsObject::kdown(p_text, p_key))
        return true;
    // A focused menu button opens its menu from the keyboard: down in any
    // mode but cascade; space, return, enter and right in option and
    // cascade menus.
    if (getstyle() == kTsButtonStyleMenu && !istabbed() && getstate(kTsObjectStateFocused) != 0)
    {
        bool t_opens_on_press = m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuCascade;
        bool t_open = (p_key == kTsKeyDown && m_menumode != kTsButtonMenuCascade) ||
                      (t_opens_on_press && (p_key == kTsKeySpace || p_key == kTsKeyReturn || p_key == kTsKeyEnter ||
                                            p_key == kTsKeyRight));
        if (t_open && findmenu(false))
        {
            openmenu(true);
            return true;
        }
    }
    bool t_press = p_key == kTsKeySpace || ((p_key == kTsKeyReturn || p_key == kTsKeyEnter) &&
                                            (getstate(kTsButtonStateArmed) != 0 ||
                                             getstate(kTsButtonStateShowDefault) != 0));
    if (!t_press)
        return false;
    if ((Tsmodifierstate & kTsButtonModifierOption) != 0)
        return false;
    activate(false, p_key);
    return true;
}

bool TsButton::kup(TsStringRef p_text, uint32_t p_key)
{
    if (m_entry != nullptr)
        return m_entry->kup(p_text, p_key);
    return TsObject::kup(p_text, p_key);
}

void TsButton::activate(bool, uint32_t p_key)
{
    if ((m_flags & kTsButtonFlagDisabled) != 0)
        return;
    bool t_named = m_menuname != nullptr && !TsNameIsEmpty(m_menuname);
    if ((getstyle() == kTsButtonStyleMenu || t_named) && findmenu(true))
    {
        // A menu's accelerator picks its item; the button itself does not
        // act. With no item of that key and the option key down, the menu
        // opens as from a press.
        TsStringRef t_pick = nullptr;
        bool t_disabled = false;
        if (!t_named && findaccelpick(p_key, t_pick, t_disabled))
        {
            if (!t_disabled)
                message_with_valueref_args(TsM_menu_pick, t_pick);
            TsValueRelease(t_pick);
        }
        else if ((Tsmodifierstate & kTsButtonModifierOption) != 0 && !istabbed())
        {
            TsObjectHandle *t_self = gethandle();
            if (t_self == nullptr)
                return;
            sendbutton(TsM_mouse_down, m_menubutton);
            if (t_self->Exists() && findmenu(false))
                openmenu(true);
            t_self->Release();
        }
        return;
    }
    if ((m_flags & kTsButtonFlagAutoHilite) != 0)
    {
        if (getstyle() == kTsButtonStyleRadio)
        {
            // The group holding it hears of the hilite first, so that its
            // radio behaviour has unhilited the others before "mouseUp".
            sethilite(0, 1);
            TsGroup *t_group = m_parent != nullptr && m_parent->gettype() == kTsObjectTypeGroup
                                   ? static_cast<TsGroup *>(m_parent)
                                   : nullptr;
            if (t_group != nullptr)
                t_group->radio(0, this);
            reseticon();
            radio();
        }
        else
        {
            // Drawn pressed, then a check box keeps the toggled hilite and
            // the other styles come back up.
            m_state ^= kTsButtonStateHilited;
            uint16_t t_buttons = Tsbuttonstate;
            Tsbuttonstate = 1;
            reseticon();
            redrawall();
            Tsbuttonstate = t_buttons;
            if (getstyle() == kTsButtonStyleCheckbox)
                sethilite(0, getstate(kTsButtonStateHilited) != 0 ? 1 : 0);
            else
            {
                // The pressed look reaches the screen and stays a moment
                // before the button comes back up. (A quit that ends the
                // wait early is left to the main loop, which sees it next:
                // the button comes back up all the same.)
                TsRedrawDoUpdateScreen();
                if (Tsscreen != nullptr)
                    (void)Tsscreen->wait(kTsButtonActivatePressSeconds, false, false);
                m_state ^= kTsButtonStateHilited;
            }
        }
        m_state |= kTsButtonStateVisited;
        reseticon();
        redrawall();
    }
    sendbutton(TsM_mouse_up, 1);
}

// Activates a button from an accelerator or mnemonic of the stacks.
void TsButtonActivateFromKey(TsObject *p_button, bool, uint32_t p_key)
{
    TsButton *t_button = dynamic_cast<TsButton *>(p_button);
    if (t_button != nullptr)
        t_button->activate(false, p_key);
}
