// A menu named by a button's menuName: the named stack opened as a menu
// window beside the button, in the window mode of its menu mode. While it
// is open the pointer and keys reach it through the button; a release in it
// picks the item under the pointer, which hears "mouseUp" as the menu's
// release; the button takes the item's place among the card's controls as
// its menuHistory (an option menu the item's label as its own) and hears
// "menuPick" with the item's label, or its name when that holds a tag. A
// release on no item, a press outside the menu and Escape close it.

#include "controls/button.h"

#include "controls/theme.h"
#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/chunk_terms.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "text/field.h"

#include <cstdlib>

namespace
{
// The pointer in screen terms as the menu opened: a popup's release this
// close to it keeps the menu open.
int32_t s_open_x = 0;
int32_t s_open_y = 0;
// The pulldown whose held menu the press being handled closed; borrowed,
// taken by that press.
TsButton *s_press_closed_menu = nullptr;
// The look whose option menus open below their button, the Motif look,
// and the width of the option mark beside an option menu's label.
constexpr uint16_t kTsNamedMenuLookWindows95 = 5;
constexpr uint16_t kTsNamedMenuLookMotif = 2;
constexpr int32_t kTsNamedMenuOptionMarkWidth = 12;
// The width of a list menu's scrollbar.
constexpr int32_t kTsNamedMenuScrollbarWidth = 20;

// The pointer in screen terms: Tsmousex and Tsmousey are in the
// coordinates of the stack under it.
void PointerOnScreen(int32_t &r_x, int32_t &r_y)
{
    r_x = Tsmousex;
    r_y = Tsmousey;
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    if (t_stack != nullptr)
    {
        r_x += t_stack->getrect().x;
        r_y += int32_t(t_stack->getrect().y) - t_stack->getscroll();
    }
}

bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_y >= p_rect.y && p_x < int32_t(p_rect.x) + p_rect.width &&
           p_y < int32_t(p_rect.y) + p_rect.height;
}

bool IsPickKey(uint32_t p_key)
{
    return p_key == ' ' || p_key == kTsKeyReturn || p_key == kTsKeyEnter;
}
} // namespace

bool TsButton::isnamedmenuopen() const
{
    return m_named_open && m_menu_stack != nullptr && getstate(kTsButtonStateMenuOpen) != 0;
}

bool TsButton::getmenupick(bool p_by_key, TsStringRef &r_pick, uint16_t &r_line)
{
    (void)r_line;
    if ((m_flags & kTsButtonFlagDisabled) != 0)
        return false;
    if (!p_by_key && getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuCascade)
        return false;
    TsNameRef t_name = getname();
    bool t_named = t_name != nullptr && !TsNameIsEmpty(t_name);
    if (m_name_is_tag && (t_named || p_by_key))
        r_pick = TsValueRetain(t_name != nullptr ? TsNameGetString(t_name) : kTsEmptyString);
    else
        r_pick = TsValueRetain(getlabeltext());
    return true;
}

void TsButton::opennamedmenu()
{
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    TsStack *t_stack = TsStackFromObject(getstack());
    if (m_open_count == 0 || t_menu == nullptr || t_stack == nullptr || t_menu == t_stack)
        return;
    // A cascade opens within the menu that holds it; otherwise one menu at
    // a time.
    bool t_cascade = m_menumode == kTsButtonMenuCascade;
    if (!t_cascade && Tsdispatcher != nullptr && Tsdispatcher->getmenu() != nullptr)
        return;
    if (isnamedmenuopen() || t_menu->ismenuopen())
        return;

    // The button's rectangle in screen terms; an option menu lines its
    // current item up with the button's middle, clear of the arrow.
    const TsRectangle &t_window = t_stack->getrect();
    int32_t t_x = int32_t(t_window.x) + m_rect.x;
    int32_t t_y = int32_t(t_window.y) + m_rect.y - t_stack->getscroll();
    int32_t t_width = m_rect.width, t_height = m_rect.height;
    if (m_menumode == kTsButtonMenuOption && Tslook != kTsNamedMenuLookWindows95)
    {
        // The arrow's area: twice the option mark's width in the Motif
        // look, a square of the button's height in the others.
        if (Tslook == kTsNamedMenuLookMotif)
        {
            if (2 * kTsNamedMenuOptionMarkWidth < t_width)
                t_width -= 2 * kTsNamedMenuOptionMarkWidth;
        }
        else if (t_height < t_width)
            t_width -= t_height;
        t_x += 2;
        t_x += m_labelwidth;
        t_width -= m_labelwidth;
        if (t_width < 1)
            t_width = 1;
        t_menu->menuset(m_menuhistory, uint16_t(t_height / 2));
    }
    uint32_t t_mode = kTsButtonMenuPopup;
    if (m_menumode >= kTsButtonMenuPulldown && m_menumode <= kTsButtonMenuComboBox)
        t_mode = m_menumode;
    TsRectangle t_rect = {int16_t(t_x), int16_t(t_y), uint16_t(t_width), uint16_t(t_height)};

    m_state |= kTsButtonStateArmed | kTsButtonStateMenuOpen;
    reseticon();
    m_named_open = true;
    m_pulldown_held = false;
    if (Tsmenuobjectptr == nullptr)
        Tsmenuobjectptr = this;
    if (!t_cascade)
    {
        TsObjectNoteOpenMenu(this, t_menu);
        if (Tsdispatcher != nullptr)
            Tsdispatcher->addmenu(this);
        PointerOnScreen(s_open_x, s_open_y);
    }

    // The menu does not open when memory allows no handles to follow the
    // button and the menu through its opening.
    TsObjectHandle *t_self = nullptr, *t_menu_grip = nullptr;
    if (!TsObjectTakeHandles(this, t_menu, t_self, t_menu_grip))
    {
        closemenu(false, true);
        return;
    }
    t_menu->openrect(t_rect, t_mode, nullptr, 0, 0);
    // Its opening may have closed it, or gone with the button.
    if (t_self->Exists() && t_menu_grip->Exists() && isnamedmenuopen())
    {
        if (!t_menu->ismenuopen())
            closemenu(false, true);
        else
        {
            // An option list shows its chosen line hilited.
            TsField *t_list = dynamic_cast<TsField *>(t_menu->getcontrols());
            if (t_list != nullptr && m_menumode == kTsButtonMenuOption && m_menu_owned)
            {
                uint32_t t_line = m_menuhistory;
                (void)t_list->sethilitedlines(&t_line, 1);
            }
            int32_t t_mx = m_last_mouse_x, t_my = m_last_mouse_y;
            t_stack->translatecoords(t_menu, t_mx, t_my);
            t_menu->mfocus(t_mx, t_my);
            // Opened from the keyboard: the first item takes the focus.
            if (t_self->Exists() && t_menu_grip->Exists() && getstate(kTsObjectStatePressed) == 0)
                t_menu->kfocusnext(true);
            if (t_self->Exists())
                redrawall();
        }
    }
    t_menu_grip->Release();
    t_self->Release();
}

void TsButton::closemenu(bool p_kill, bool p_disarm)
{
    if (getstate(kTsObjectStateMenuAttached) != 0)
    {
        TsObject::closemenu(p_kill, p_disarm);
        return;
    }
    if (!isnamedmenuopen())
        return;
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    m_named_open = false;
    bool t_pressed = getstate(kTsObjectStatePressed) != 0;
    m_state &= ~kTsButtonStateMenuOpen;
    m_pulldown_held = false;
    if (Tsdispatcher != nullptr && Tsdispatcher->getmenu() == this)
        Tsdispatcher->removemenu();
    if (TsObjectGetOpenMenuOwner(t_menu) == this)
        TsObjectNoteOpenMenu(nullptr, nullptr);
    if (Tsmenuobjectptr == this)
        Tsmenuobjectptr = nullptr;
    if (p_disarm)
    {
        m_state &= ~kTsButtonStateArmed;
        m_mouse_over = false;
        reseticon();
    }
    redrawall();
    if (t_menu == nullptr)
        return;
    if (p_kill && !t_pressed)
    {
        t_menu->setstate(true, kTsObjectStateFocused);
        t_menu->kunfocus();
    }
    // A menu stack that closes itself is already on its way.
    if (t_menu->getopencount() != 0 && t_menu->getstate(kTsStackStateClosing) == 0)
        t_menu->close();
}

void TsButton::namedmenucancelled()
{
    TsStack *t_stack = TsStackFromObject(getstack());
    bool t_on_button = Tsmousestackptr == t_stack && t_stack != nullptr && Tsmousex >= m_rect.x &&
                       Tsmousey >= m_rect.y && Tsmousex < int32_t(m_rect.x) + m_rect.width &&
                       Tsmousey < int32_t(m_rect.y) + m_rect.height;
    if (m_menumode == kTsButtonMenuPulldown && m_pulldown_held && t_on_button)
    {
        // A second click on a pulldown whose menu a first one left open
        // closes it: the press is the button's own, its release a click.
        closemenu(true, true);
        s_press_closed_menu = this;
        return;
    }
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    closemenu(true, true);
    if (t_self->Exists())
        sendbutton(TsM_mouse_release, m_menubutton);
    t_self->Release();
}

bool TsButton::takemenuclosingpress()
{
    if (s_press_closed_menu != this)
        return false;
    s_press_closed_menu = nullptr;
    m_state |= kTsObjectStatePressed;
    return true;
}

bool TsButton::namedmenumfocus(int32_t p_x, int32_t p_y)
{
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    // A cascade is given the pointer by the menu that holds it, in that
    // menu's terms.
    bool t_cascade = m_menumode == kTsButtonMenuCascade;
    TsStack *t_own = TsStackFromObject(getstack());
    TsStack *t_from = t_cascade ? t_own : TsStackFromObject(Tsmousestackptr);
    if (t_menu == nullptr || t_from == nullptr)
        return false;
    if (t_from == t_own)
        setlastmouse(int16_t(p_x), int16_t(p_y));
    int32_t t_x = p_x, t_y = p_y;
    t_from->translatecoords(t_menu, t_x, t_y);
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return true;
    bool t_used = t_menu->mfocus(t_x, t_y);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive || t_used || !isnamedmenuopen())
        return true;
    if (!t_cascade)
    {
        // A list menu of the button's own text, held pressed with the
        // pointer off the list, scrolls a line at a time: up while the
        // pointer is above the button's bottom edge, down below it.
        bool t_named = m_menuname != nullptr && !TsNameIsEmpty(m_menuname);
        if (wantslistmenu() && !t_named && getstate(kTsObjectStatePressed) != 0)
        {
            TsField *t_list = dynamic_cast<TsField *>(t_menu->getcontrols());
            if (t_list != nullptr && t_from == t_own)
            {
                int32_t t_line = t_list->geteffectivetextheight();
                bool t_up = p_y < int32_t(m_rect.y) + m_rect.height;
                (void)t_list->vscroll(t_up ? -t_line : t_line, true); // the field's vscroll cannot fail
                t_list->resetscrollbars(true);
            }
            return true;
        }
        // A pulldown's pointer moved onto another pulldown of the same
        // parent: that one's menu opens in its place.
        if (m_menumode != kTsButtonMenuPulldown || t_from != t_own || Contains(m_rect, p_x, p_y))
            return true;
        TsCard *t_card = t_own->getcurcard();
        uint32_t t_total = 0;
        if (t_card == nullptr)
            return true;
        t_card->count(kChunkTermMenu, 0, nullptr, t_total, false);
        for (uint32_t i = t_total; i >= 1; i--)
        {
            TsButton *t_other = dynamic_cast<TsButton *>(t_card->getnumberedchild(int32_t(i), kChunkTermMenu, 0));
            if (!canswitchmenuto(t_other) || !Contains(t_other->m_rect, p_x, p_y))
                continue;
            // The other button must take the pointer itself; its script
            // may delete it, or this button, meanwhile.
            TsObjectHandle *t_self_grip = gethandle();
            TsObjectHandle *t_other_grip = t_other->gethandle();
            if (t_self_grip == nullptr || t_other_grip == nullptr)
            {
                if (t_self_grip != nullptr)
                    t_self_grip->Release();
                if (t_other_grip != nullptr)
                    t_other_grip->Release();
                return true;
            }
            bool t_takes = t_other->mfocus(p_x, p_y);
            bool t_alive = t_self_grip->Exists() && t_other_grip->Exists() && isnamedmenuopen();
            t_self_grip->Release();
            t_other_grip->Release();
            if (!t_alive)
                return true;
            if (t_takes && t_other->findmenu(false))
            {
                switchmenuto(t_other, false);
                break;
            }
        }
        return true;
    }
    // On the item's row, or over the item: the cascade stays.
    bool t_in_row = p_y >= m_rect.y && p_y < int32_t(m_rect.y) + m_rect.height;
    if ((t_own->isbuiltmenu() && t_in_row) || Contains(m_rect, p_x, p_y))
        return true;
    // Elsewhere in the menu that holds it: it closes.
    bool t_in_level = p_x >= 0 && p_y >= 0 && p_x < int32_t(t_own->getrect().width) &&
                      p_y < int32_t(t_own->getrect().height);
    if ((m_flags & kTsButtonFlagAutoArm) != 0 && t_in_level)
    {
        closemenu(false, true);
        m_state &= ~(kTsButtonStateArmed | kTsObjectStatePressed);
        reseticon();
        redrawall();
        return false;
    }
    return true;
}

bool TsButton::namedmenumdown(uint16_t p_which)
{
    if (m_menubutton != 0 && m_menubutton != p_which)
        return false;
    m_state |= kTsObjectStatePressed;
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    // A press on a list menu's scrollbar (the list is as wide as the
    // button) scrolls the list: the press and its release are the menu's.
    TsStack *t_from = TsStackFromObject(Tsmousestackptr);
    if (t_menu != nullptr && t_from != nullptr && getstate(kTsButtonStateListScrollbar) != 0)
    {
        int32_t t_x = Tsmousex, t_y = Tsmousey;
        t_from->translatecoords(t_menu, t_x, t_y);
        int32_t t_width = m_rect.width;
        if (t_x > t_width - kTsNamedMenuScrollbarWidth && t_x < t_width && t_y >= 0 &&
            t_y < int32_t(t_menu->getrect().height))
        {
            m_state |= kTsButtonStatePressWentAway;
            t_menu->mdown(p_which);
            return true;
        }
    }
    if (t_menu != nullptr)
        t_menu->kunfocus();
    return namedmenumfocus(Tsmousex, Tsmousey);
}

bool TsButton::namedmenumup(uint16_t p_which, bool p_release)
{
    (void)p_release;
    if (p_which != 0 && m_menubutton != 0 && m_menubutton != p_which)
        return false;
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    if (t_menu == nullptr)
        return false;
    m_state &= ~kTsObjectStatePressed;
    if (getstate(kTsButtonStatePressWentAway) != 0)
    {
        // The release of a press on a list's scrollbar is the list's.
        m_state &= ~kTsButtonStatePressWentAway;
        t_menu->mup(p_which, false);
        return true;
    }
    TsStack *t_stack = TsStackFromObject(getstack());
    bool t_in_button = Tsmousestackptr == t_stack && Tsmousex >= m_rect.x && Tsmousey >= m_rect.y &&
                       Tsmousex < int32_t(m_rect.x) + m_rect.width && Tsmousey < int32_t(m_rect.y) + m_rect.height;
    switch (m_menumode)
    {
    case kTsButtonMenuCascade:
        // A cascade's release picks from it at once.
        break;
    case kTsButtonMenuPulldown:
        if (t_in_button)
        {
            // A click on the button leaves its menu open; a second one
            // closes it.
            if (!m_pulldown_held)
            {
                m_pulldown_held = true;
                t_menu->kfocusnext(true);
                return true;
            }
            TsObjectHandle *t_self = gethandle();
            if (t_self == nullptr)
                return true;
            closemenu(true, true);
            if (t_self->Exists())
            {
                m_state |= kTsButtonStateVisited;
                sendbutton(TsM_mouse_up, p_which);
            }
            t_self->Release();
            return true;
        }
        break;
    case kTsButtonMenuOption:
    case kTsButtonMenuComboBox:
        if (Tseventtime - clicktime < 250)
            return true;
        break;
    default:
    {
        int32_t t_x = 0, t_y = 0;
        PointerOnScreen(t_x, t_y);
        if (std::abs(t_x - s_open_x) < Tsdoubledelta && std::abs(t_y - s_open_y) < Tsdoubledelta)
            return true;
        break;
    }
    }

    // The pick: the item hears the release, then the menu closes; their
    // scripts may close the menu or delete the button or the item.
    // Without handles to follow them (memory allows none) the menu just
    // closes.
    TsObjectHandle *t_self = nullptr, *t_menu_grip = nullptr;
    if (!TsObjectTakeHandles(this, t_menu, t_self, t_menu_grip))
    {
        closemenu(false, true);
        return true;
    }
    Tsmenupoppedup = true;
    TsStringRef t_pick = nullptr;
    uint16_t t_item = 0;
    t_menu->menumup(p_which, t_pick, t_item);
    Tsmenupoppedup = false;
    if (t_self->Exists())
    {
        closemenu(true, true);
        // A cascade below that delivered the pick leaves nothing to do here.
        bool t_handled = t_self->Exists() && getstate(kTsButtonStateCascadeHandled) != 0;
        if (t_self->Exists())
            m_state &= ~kTsButtonStateCascadeHandled;
        if (t_self->Exists() && !t_handled)
        {
            if (t_pick != nullptr)
                takepick(t_pick, t_item, p_which != 0 ? p_which : m_menubutton);
            else
                sendbutton(TsM_mouse_release, p_which != 0 ? p_which : m_menubutton);
        }
        if (t_self->Exists())
        {
            if (Tsmenuobjectptr == this)
                Tsmenuobjectptr = nullptr;
            redrawall();
        }
    }
    if (t_pick != nullptr)
        TsValueRelease(t_pick);
    t_menu_grip->Release();
    t_self->Release();
    return true;
}

void TsButton::takepick(TsStringRef p_pick, uint16_t p_line, uint16_t p_which)
{
    setmenuhistoryprop(p_line);
    if (m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuComboBox)
    {
        if (m_label != nullptr)
            TsValueRelease(m_label);
        m_label = TsValueRetain(p_pick);
        m_flags |= kTsButtonFlagHasLabel;
        if (m_entry != nullptr)
            m_entry->settext(0, m_label, false);
    }
    docascade(p_pick, p_which);
}

bool TsButton::namedmenukdown(TsStringRef p_text, uint32_t p_key)
{
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    if (t_menu == nullptr)
        return false;
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return false;
    bool t_taken = true;
    TsButton *t_cascade = m_menu_owned ? opencascadeitem() : nullptr;
    TsStack *t_own = TsStackFromObject(getstack());
    TsControl *t_focused = m_menu_owned && t_menu->getcurcard() != nullptr ? t_menu->getcurcard()->getkfocused() : nullptr;
    TsButton *t_focused_item = dynamic_cast<TsButton *>(t_focused);
    if (t_cascade != nullptr)
    {
        // The deepest open level takes the key first; when its pick went
        // to this button's owner this menu closes too.
        TsObjectHandle *t_cascade_grip = t_cascade->gethandle();
        bool t_used = t_cascade_grip != nullptr && t_cascade->namedmenukdown(p_text, p_key);
        if (t_cascade_grip != nullptr)
            t_cascade_grip->Release();
        if (t_self->Exists() && getstate(kTsButtonStateCascadeHandled) != 0)
        {
            m_state &= ~kTsButtonStateCascadeHandled;
            closemenu(true, true);
        }
        else if (t_self->Exists() && !t_used && (p_key == kTsKeyLeft || p_key == kTsKeyRight))
            t_used = true;
        t_taken = t_used;
    }
    else if (m_menumode == kTsButtonMenuCascade && t_own != nullptr && t_own->isbuiltmenu() &&
             (p_key == kTsKeyLeft || p_key == kTsKeyRight || p_key == kTsKeyTab))
    {
        // Left goes back to the menu that holds the cascade.
        if (p_key == kTsKeyRight && t_focused_item != nullptr && t_focused_item->m_menumode == kTsButtonMenuCascade)
            t_taken = t_menu->kdown(p_text, p_key);
        else
        {
            closemenu(true, p_key != kTsKeyLeft);
            t_taken = p_key == kTsKeyLeft;
        }
    }
    else if (t_focused_item != nullptr && t_focused_item->m_menumode == kTsButtonMenuCascade &&
             (IsPickKey(p_key) || p_key == kTsKeyRight))
    {
        // A cascade item opens its level rather than being picked.
        t_taken = t_menu->kdown(p_text, p_key);
    }
    else if (p_key == kTsKeyEscape)
        closemenu(true, true);
    else if (IsPickKey(p_key) && m_menu_owned)
    {
        // The built menu picks its focused item (none: nothing is picked).
        TsStringRef t_pick = nullptr;
        uint16_t t_item = 0;
        TsObjectHandle *t_menu_grip = t_menu->gethandle();
        if (t_menu_grip != nullptr)
            t_menu->menukdown(p_text, p_key, t_pick, t_item);
        bool t_menu_alive = t_menu_grip != nullptr && t_menu_grip->Exists();
        if (t_menu_grip != nullptr)
            t_menu_grip->Release();
        if (t_self->Exists() && t_menu_alive)
            closemenu(false, true);
        if (t_self->Exists())
        {
            if (t_pick != nullptr)
                takepick(t_pick, t_item, m_menubutton);
            else
                sendbutton(TsM_mouse_release, m_menubutton);
        }
        if (t_pick != nullptr)
            TsValueRelease(t_pick);
    }
    else if (IsPickKey(p_key))
    {
        // The menu stack handles the key itself; a stack named as a menu
        // gives no pick by key.
        closemenu(false, true);
        TsStringRef t_pick = nullptr;
        uint16_t t_item = 0;
        t_menu->menukdown(p_text, p_key, t_pick, t_item);
        if (t_self->Exists())
        {
            if (t_pick != nullptr)
            {
                Exec_stat t_stat = message_with_valueref_args(TsM_menu_pick, t_pick);
                if (t_self->Exists() && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
                    sendbutton(TsM_mouse_up, m_menubutton);
            }
            else
                sendbutton(TsM_mouse_release, m_menubutton);
        }
        if (t_pick != nullptr)
            TsValueRelease(t_pick);
    }
    else if (p_key == kTsKeyUp || p_key == kTsKeyDown)
    {
        if (!t_menu->kdown(p_text, p_key))
            t_taken = p_key == kTsKeyUp ? t_menu->kfocusprev(false) : t_menu->kfocusnext(false);
    }
    else if ((p_key == kTsKeyLeft || p_key == kTsKeyRight || p_key == kTsKeyTab) && m_menumode != kTsButtonMenuCascade)
    {
        // The menu has the key first; a pulldown then hands over to the
        // next pulldown of its card (the one before for left).
        t_taken = t_menu->kdown(p_text, p_key);
        if (!t_taken && t_self->Exists() && m_menumode == kTsButtonMenuPulldown && isnamedmenuopen())
            t_taken = switchpulldown(p_key != kTsKeyLeft);
    }
    else if (m_menu_owned && t_menu->findmnemonic(p_key) != nullptr)
    {
        // A built menu's item of that mnemonic is picked.
        TsButton *t_item = dynamic_cast<TsButton *>(t_menu->findmnemonic(p_key));
        TsStringRef t_pick = nullptr;
        uint16_t t_line = 0;
        if (t_item != nullptr && (t_item->m_flags & kTsButtonFlagDisabled) == 0 &&
            t_item->getmenupick(true, t_pick, t_line))
        {
            TsCard *t_card = t_menu->getcurcard();
            uint32_t t_count = 0;
            if (t_card != nullptr)
                t_card->count(kTsObjectTypeAnyControl, 0, t_item, t_count, false);
            closemenu(false, true);
            if (t_self->Exists())
                takepick(t_pick, uint16_t(t_count), m_menubutton);
            TsValueRelease(t_pick);
        }
    }
    else
    {
        // An item of that mnemonic is activated.
        TsObject *t_item = t_menu->findmnemonic(p_key);
        if (t_item != nullptr)
        {
            TsObjectHandle *t_item_grip = t_item->gethandle();
            closemenu(false, true);
            if (t_item_grip != nullptr && t_item_grip->Exists())
            {
                TsButton *t_button = dynamic_cast<TsButton *>(t_item_grip->Get());
                if (t_button != nullptr)
                    t_button->activate(false, p_key);
            }
            if (t_item_grip != nullptr)
                t_item_grip->Release();
        }
        else
            t_taken = false;
    }
    if (t_self->Exists() && Tsmenuobjectptr == this && !isnamedmenuopen())
        Tsmenuobjectptr = nullptr;
    t_self->Release();
    return t_taken;
}

void TsButton::installnamedaccels()
{
    // A built menu's accelerators are the owner's own, registered from its
    // text.
    if (!findmenu(true) || m_menu_stack == nullptr || m_menu_owned)
        return;
    TsStack *t_menu_stack = TsStackFromObject(m_menu_stack);
    TsObject *t_stack = getstack();
    if (t_menu_stack != nullptr && t_stack != nullptr)
        t_menu_stack->installaccels(t_stack);
}

bool TsButton::canswitchmenuto(TsButton *p_other) const
{
    if (p_other == nullptr || p_other == this || p_other->m_menubutton != m_menubutton ||
        p_other->getparent() != getparent() || (p_other->m_flags & kTsButtonFlagVisible) == 0 ||
        (p_other->m_flags & kTsButtonFlagDisabled) != 0 || p_other->m_menumode != kTsButtonMenuPulldown)
        return false;
    // A bordered pulldown under the native theme shows the platform's menu,
    // which is not opened from another menu.
    return !(TsThemeIsNative() && (p_other->m_flags & kTsButtonFlagShowBorder) != 0);
}

void TsButton::switchmenuto(TsButton *p_other, bool p_from_key)
{
    TsObjectHandle *t_other = p_other->gethandle();
    if (t_other == nullptr)
        return;
    closemenu(true, true);
    m_state &= ~(kTsObjectStatePressed | kTsButtonStateArmed);
    m_mouse_over = false;
    reseticon();
    redrawall();
    TsButton *t_button = t_other->Exists() ? static_cast<TsButton *>(t_other->Get()) : nullptr;
    if (t_button != nullptr)
    {
        // A press moved onto it is its press; a key opens it as the keys do.
        if (!p_from_key)
            t_button->m_state |= kTsObjectStatePressed;
        t_button->sendbutton(TsM_mouse_down, m_menubutton);
        if (t_other->Exists() && t_button->findmenu(false))
            t_button->openmenu(!p_from_key);
    }
    t_other->Release();
}

bool TsButton::switchpulldown(bool p_forward)
{
    TsStack *t_stack = TsStackFromObject(getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return false;
    uint32_t t_total = 0, t_here = 0;
    t_card->count(kChunkTermMenu, 0, nullptr, t_total, false);
    if (!t_card->count(kChunkTermMenu, 0, this, t_here, false) || t_total < 2 || t_total > 65536)
        return false;
    for (uint32_t t_step = 1; t_step < t_total; t_step++)
    {
        int32_t t_index = int32_t(p_forward ? (t_here - 1 + t_step) % t_total : (t_here - 1 + t_total - t_step) % t_total);
        TsButton *t_other = dynamic_cast<TsButton *>(t_card->getnumberedchild(t_index + 1, kChunkTermMenu, 0));
        if (canswitchmenuto(t_other))
        {
            switchmenuto(t_other, true);
            return true;
        }
    }
    return false;
}
