// Menus an object pops up: a stack opened as a menu (the popup, pulldown
// and option commands) attached to the object that asked, one at a time.
// While it is attached the pointer and the keys reach it first; a release
// away from where it popped up resolves its pick and closes it; a press
// outside it, Escape or its owner's close close it. The record of the menu
// stack open now lets a menu stack closed by a script tell its owner.

#include "objects/object.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

#include <cstdlib>

TsObject *Tsmenuobjectptr = nullptr;
bool Tsmenupoppedup = false;

namespace
{
// The menu stack open as a menu and its owner (one reference each), the
// attached menus open and the pointer, in screen terms, as the attached
// menu popped up.
TsObjectHandle *s_open_menu = nullptr;
TsObjectHandle *s_open_owner = nullptr;
int32_t s_attached_depth = 0;
int32_t s_start_x = 0;
int32_t s_start_y = 0;

// The menu stack open as a menu while its owner is there; a record whose
// owner went is no menu.
TsStack *AttachedMenu()
{
    if (s_open_menu == nullptr || s_open_owner == nullptr || !s_open_owner->Exists())
        return nullptr;
    return TsStackFromObject(s_open_menu->Get());
}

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

// ([x_x], [x_y]), in the coordinates of the stack under the pointer, in
// [p_menu]'s.
void IntoMenu(TsStack *p_menu, int32_t &x_x, int32_t &x_y)
{
    TsStack *t_from = TsStackFromObject(Tsmousestackptr);
    if (t_from != nullptr)
        t_from->translatecoords(p_menu, x_x, x_y);
}

bool IsMenuPickKey(uint32_t p_key)
{
    return p_key == ' ' || p_key == kTsKeyReturn || p_key == kTsKeyEnter;
}
} // namespace

void TsObjectNoteOpenMenu(TsObject *p_owner, TsStack *p_menu)
{
    if (s_open_menu != nullptr)
        s_open_menu->Release();
    if (s_open_owner != nullptr)
        s_open_owner->Release();
    s_open_menu = p_menu != nullptr ? p_menu->gethandle() : nullptr;
    s_open_owner = p_owner != nullptr && p_menu != nullptr ? p_owner->gethandle() : nullptr;
}

TsObject *TsObjectGetOpenMenuOwner(const TsStack *p_menu)
{
    if (p_menu == nullptr || s_open_menu == nullptr || s_open_menu->Get() != p_menu || s_open_owner == nullptr)
        return nullptr;
    return s_open_owner->Get();
}

bool TsObject::mfocus(int32_t p_x, int32_t p_y)
{
    return getstate(kTsObjectStateMenuAttached) != 0 && attachedmfocus(p_x, p_y);
}

bool TsObject::mdown(uint16_t p_which)
{
    return getstate(kTsObjectStateMenuAttached) != 0 && attachedmdown(p_which);
}

bool TsObject::mup(uint16_t p_which, bool p_release)
{
    return getstate(kTsObjectStateMenuAttached) != 0 && attachedmup(p_which, p_release);
}

bool TsObject::attachmenu(TsStack *p_menu)
{
    if (p_menu == nullptr || AttachedMenu() != nullptr)
        return false;
    TsObjectNoteOpenMenu(this, p_menu);
    if (Tsobjectinputhooks.addmenu != nullptr)
        Tsobjectinputhooks.addmenu(this);
    setstate(true, kTsObjectStateMenuAttached);
    s_attached_depth++;
    Tsmenuobjectptr = this;
    PointerOnScreen(s_start_x, s_start_y);
    return true;
}

void TsObject::closemenu(bool p_kill, bool p_disarm)
{
    (void)p_disarm;
    if (getstate(kTsObjectStateMenuAttached) == 0)
        return;
    TsStack *t_menu = AttachedMenu();
    setstate(false, kTsObjectStateMenuAttached);
    if (Tsobjectinputhooks.removemenu != nullptr)
        Tsobjectinputhooks.removemenu();
    bool t_pressed = getstate(kTsObjectStatePressed) != 0;
    TsObjectNoteOpenMenu(nullptr, nullptr);
    if (s_attached_depth > 0)
        s_attached_depth--;
    if (Tsmenuobjectptr == this)
        Tsmenuobjectptr = nullptr;
    if (t_menu == nullptr)
        return;
    if (p_kill && !t_pressed)
    {
        // The menu leaves its focused item.
        t_menu->setstate(true, kTsObjectStateFocused);
        t_menu->kunfocus();
    }
    // A menu stack that closes itself is already on its way.
    if (t_menu->getopencount() != 0 && t_menu->getstate(kTsStackStateClosing) == 0)
        t_menu->close();
}

bool TsObject::attachedmfocus(int32_t p_x, int32_t p_y)
{
    TsStack *t_menu = AttachedMenu();
    if (t_menu == nullptr)
        return false;
    int32_t t_x = p_x, t_y = p_y;
    IntoMenu(t_menu, t_x, t_y);
    t_menu->mfocus(t_x, t_y);
    return true;
}

bool TsObject::attachedmdown(uint16_t p_which)
{
    TsStack *t_menu = AttachedMenu();
    if (t_menu == nullptr)
        return false;
    int32_t t_x = Tsmousex, t_y = Tsmousey;
    IntoMenu(t_menu, t_x, t_y);
    TsCard *t_card = t_menu->getcurcard();
    if (t_card != nullptr)
    {
        const TsRectangle &t_rect = t_card->getrect();
        int32_t t_px = t_x - 1, t_py = t_y - 1;
        if (t_px >= t_rect.x && t_py >= t_rect.y && t_px < int32_t(t_rect.x) + t_rect.width &&
            t_py < int32_t(t_rect.y) + t_rect.height)
        {
            setstate(true, kTsObjectStatePressed);
            t_menu->mdown(p_which);
            return true;
        }
    }
    // A press outside the menu closes it.
    closemenu(false, true);
    setstate(false, kTsObjectStatePressed);
    return false;
}

bool TsObject::attachedmup(uint16_t p_which, bool p_release)
{
    (void)p_release;
    TsStack *t_menu = AttachedMenu();
    if (t_menu == nullptr)
        return false;
    int32_t t_x = 0, t_y = 0;
    PointerOnScreen(t_x, t_y);
    uint16_t t_delta = Tsobjectinputsettings.doubledelta();
    // The release of the press that popped the menu up keeps it open.
    if (std::abs(t_x - s_start_x) < t_delta && std::abs(t_y - s_start_y) < t_delta)
        return true;
    setstate(false, kTsObjectStatePressed);
    // The item hears the release while the menu is open, then it closes;
    // the scripts of the release may close the menu or delete either.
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
    if (t_pick != nullptr)
        TsValueRelease(t_pick);
    if (t_self->Exists())
        closemenu(true, true);
    t_menu_grip->Release();
    t_self->Release();
    return true;
}

bool TsObject::attachedkdown(TsStringRef p_text, uint32_t p_key)
{
    TsStack *t_menu = AttachedMenu();
    if (t_menu == nullptr)
    {
        closemenu(false, true);
        return false;
    }
    // Without handles to follow the scripts (memory allows none) a key
    // closes the menu and does nothing else.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
    {
        closemenu(false, true);
        return true;
    }
    if (p_key == kTsKeyEscape)
    {
        closemenu(true, true);
        t_self->Release();
        return true;
    }
    TsObjectHandle *t_menu_grip = t_menu->gethandle();
    if (t_menu_grip == nullptr)
    {
        t_self->Release();
        closemenu(false, true);
        return true;
    }
    bool t_taken = false;
    TsObject *t_item = nullptr;
    if (IsMenuPickKey(p_key) || (t_item = t_menu->findmnemonic(p_key)) != nullptr)
    {
        TsObjectHandle *t_item_grip = t_item != nullptr ? t_item->gethandle() : nullptr;
        closemenu(false, true);
        TsStringRef t_pick = nullptr;
        uint16_t t_line = 0;
        if (t_menu_grip->Exists())
            t_menu->menukdown(p_text, p_key, t_pick, t_line);
        if (t_pick != nullptr)
            TsValueRelease(t_pick);
        if (t_item_grip != nullptr)
        {
            if (t_item_grip->Exists() && Tsstacklistactivatehook != nullptr)
                Tsstacklistactivatehook(t_item_grip->Get(), false, p_key);
            t_item_grip->Release();
        }
        if (t_self->Exists())
            TsObjectSendButton(this, TsM_mouse_up, 1);
        t_taken = true;
    }
    t_menu_grip->Release();
    t_self->Release();
    return t_taken;
}
