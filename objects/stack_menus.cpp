// The stack's side of button menus: the mnemonics of the current card's
// buttons, looked up by key, the buttons that use the stack as their menu,
// told when it goes, the accelerators of the card's controls, the menu
// bar group the focused stack installs, and a stack opened as a menu: its
// place beside what it belongs to, fitted on the display, and the pick of
// its items.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/card_layer.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/short_list.h"
#include "objects/stack_list.h"
#include "objects/stack_window.h"
#include "objects/templates.h"
#include "rendering/context.h"
#include "script/geometry.h"
#include "script/tools.h"

#include <algorithm>

// Stores the key in lower case, and findmnemonic lowers the key it is given, so a match ignores
// case on both sides. The result is whatever the append reports.
bool TsStack::addmnemonic(TsObject *p_button, uint32_t p_key)
{
    return TsShortListAppend(m_mnemonics, m_nmnemonics, Mnemonic{TsKeySymToLower(p_key), p_button});
}

// Matches on the button rather than the key, so a button can be taken out without knowing which
// key it was entered under.
void TsStack::deletemnemonic(TsObject *p_button)
{
    TsShortListRemoveFirst(m_mnemonics, m_nmnemonics, [p_button](const Mnemonic &p_entry) { return p_entry.button == p_button; });
}

// Scans from the front, so when two buttons share a key the earlier entry wins. Returns null when
// no entry has the key.
TsObject *TsStack::findmnemonic(uint32_t p_key) const
{
    uint32_t t_key = TsKeySymToLower(p_key);
    for (uint16_t i = 0; i < m_nmnemonics; i++)
        if (m_mnemonics[i].key == t_key)
            return m_mnemonics[i].button;
    return nullptr;
}

// The list keeps a plain pointer to the button, so the button has to be taken out through
// removeneed before it is destroyed.
bool TsStack::addneed(TsObject *p_button)
{
    return TsShortListAppend(m_needs, m_nneeds, p_button);
}

void TsStack::removeneed(TsObject *p_button)
{
    TsShortListRemoveFirst(m_needs, m_nneeds, [p_button](TsObject *p_entry) { return p_entry == p_button; });
}

// Acts only for an open, focused stack while menus are not locked; otherwise the group installed
// earlier stays in Tsmenubar.
void TsStack::updatemenubar()
{
    if (m_open_count == 0 || getstate(kTsObjectStateFocused) == 0 || Tsobjectinputsettings.lockmenus())
        return;
    TsObject *t_group = nullptr;
    bool t_named = m_menubar != nullptr && !TsNameIsEmpty(m_menubar);
    // Editing the menus of a top-level window shows no menu bar; a palette
    // keeps its own.
    bool t_editing = getstate(kTsStackStateEditMenus) != 0 && m_mode <= 6 && m_mode != 4;
    // The stack's own group is looked up only when it is named, its menus are not being edited,
    // and the browse tool is chosen or there is no default menu bar. In the other cases t_group
    // stays null, and that null is installed too.
    if (t_named && !t_editing && !(gettool(this) != T_BROWSE && Tsdefaultmenubar != nullptr))
        t_group = getobjname(kTsObjectTypeGroup, TsNameGetString(m_menubar));
    // The hook takes no arguments, so the global has to hold the new group before the hook is
    // called.
    Tsmenubar = t_group;
    if (Tsobjectinputhooks.updatemenubar != nullptr)
        Tsobjectinputhooks.updatemenubar();
}

namespace
{
// Walks the card's layers as a ring: the test comes after the step, so a ring of one entry is
// visited once. The next entry is read after the action has run, so the action must not remove the
// entry being visited. Entries without a control are passed over.
template <typename F>
void TsStackEachCardControl(TsCard *p_card, F p_action)
{
    if (p_card == nullptr || p_card->getlayers() == nullptr)
        return;
    TsObjptr *t_head = p_card->getlayers();
    TsObjptr *t_entry = t_head;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
            p_action(t_control);
        t_entry = t_entry->next();
    } while (t_entry != t_head);
}
} // namespace

// Reaches the controls of the current card alone. For removeaccels to undo this on the same
// controls, it has to run while the same card is still current.
void TsStack::installaccels(TsObject *p_stack)
{
    TsStackEachCardControl(m_curcard, [p_stack](TsControl *p_control) { p_control->installaccels(p_stack); });
}

void TsStack::removeaccels(TsObject *p_stack)
{
    TsStackEachCardControl(m_curcard, [p_stack](TsControl *p_control) { p_control->removeaccels(p_stack); });
}

// [SECTION] Menu stacks

bool TsStack::ismenuopen() const
{
    // The range test relies on the menu modes being consecutive from pulldown to combo; a mode
    // value placed between them would count as a menu.
    return m_open_count != 0 && m_mode >= kTsStackModePulldown && m_mode <= kTsStackModeCombo;
}

// Sets the offset placemenu subtracts for an option menu, so that the chosen item lies over the
// button. Item 0, a missing card or an item number with no button falls back to p_default.
void TsStack::menuset(uint32_t p_item, uint16_t p_default)
{
    TsControl *t_item = m_curcard != nullptr && p_item != 0
                            ? m_curcard->getnumberedchild(int32_t(p_item), kTsObjectTypeButton, 0)
                            : nullptr;
    if (t_item == nullptr)
    {
        m_menuoffset = p_default;
        return;
    }
    // The middle of the item, worked out in 32 bits and then held to 0..65535 for the 16-bit
    // field. An item at y 40 with height 20 gives 50; one whose middle is above the card gives 0.
    int32_t t_middle = int32_t(t_item->getrect().y) + t_item->getrect().height / 2;
    m_menuoffset = uint16_t(t_middle < 0 ? 0 : t_middle > UINT16_MAX ? UINT16_MAX : t_middle);
}

namespace
{
// The look whose option menus drop below their button as pulldowns do.
constexpr uint16_t kTsMenuLookWindows95 = 5;

// The pick [p_item] of [p_card] gives, by mouse or by key, and its line:
// a list's chosen line, else the item's place among the card's controls.
bool TsStackMenuPick(TsCard *p_card, TsControl *p_item, bool p_by_key, TsStringRef &r_pick, uint16_t &r_item)
{
    // Marks "no line given": if getmenupick leaves t_line at this value, the item's count on the
    // card is used instead.
    const uint16_t kNoLine = 0xFFFF;
    uint16_t t_line = kNoLine;
    TsStringRef t_pick = nullptr;
    if (!p_item->getmenupick(p_by_key, t_pick, t_line))
        return false;
    if (t_line == kNoLine)
    {
        uint32_t t_count = 0;
        p_card->count(kTsObjectTypeAnyControl, 0, p_item, t_count, false);
        t_line = t_count;
    }
    // Written only once there is a pick, so on failure the caller's null r_pick stands.
    r_pick = t_pick;
    r_item = t_line;
    return true;
}
} // namespace

bool TsStack::menumup(uint16_t p_which, TsStringRef &r_pick, uint16_t &r_item)
{
    // Cleared first, because a null r_pick is how the caller learns that nothing was picked;
    // r_item is not written in that case. The return value is the card's answer to the mouse
    // release and says nothing about a pick.
    r_pick = nullptr;
    TsCard *t_card = m_curcard;
    if (t_card == nullptr)
        return false;
    // The item under the pointer; the focused one when the pointer is not
    // over the menu (over it, on no item or a disabled one, there is no
    // pick).
    TsControl *t_item = t_card->getmfocused();
    if (t_item == nullptr && Tsmousestackptr != this)
        t_item = t_card->getkfocused();
    // The pick is read before mup is passed on, while the focus is still what it was at the
    // release.
    if (t_item != nullptr)
        (void)TsStackMenuPick(t_card, t_item, false, r_pick, r_item);
    return t_card->mup(p_which, false);
}

bool TsStack::menukdown(TsStringRef p_text, uint32_t p_key, TsStringRef &r_pick, uint16_t &r_item)
{
    r_pick = nullptr;
    TsCard *t_card = m_curcard;
    if (t_card == nullptr)
        return false;
    // A stack named as a menu is a card like any other and handles the key
    // itself; a menu made of controls picks its focused item.
    if (!m_control_built_menu)
        return t_card->kdown(p_text, p_key);
    TsControl *t_item = t_card->getkfocused();
    // Read before kdown, since handling the key may move the focus or delete the stack.
    if (t_item != nullptr)
        (void)TsStackMenuPick(t_card, t_item, true, r_pick, r_item);
    // The handle outlives the stack, so after kdown it can tell whether this object may still be
    // touched.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return false;
    bool t_taken = t_card->kdown(p_text, p_key);
    // Existence is tested before any member is read, and m_curcard is read afresh because the card
    // may have changed during kdown.
    if (t_self->Exists() && m_curcard != nullptr)
        m_curcard->kunfocus();
    t_self->Release();
    return t_taken;
}

// [SECTION] Menus made of controls

bool TsStack::createmenu(TsControl *p_controls, uint16_t p_width, uint16_t p_height)
{
    // A copy of the template card; a plain card while there are no
    // templates.
    if (!ensurecard())
    {
        TsCard *t_card = new TsCard();
        if (t_card == nullptr)
            return false;
        t_card->setid(newid());
        appendcard(t_card);
        m_curcard = t_card;
    }
    // Makes menukdown pick the focused item instead of only passing the key to the card.
    m_control_built_menu = true;
    allowmessages(false);
    m_flags &= ~kTsStackFlagResizable;
    m_flags |= kTsObjectFlagVisible;
    // Equal minimum and maximum sizes pin the menu to its content. unclipmenu resets the height
    // limits along with the height for the same reason.
    m_minwidth = m_maxwidth = p_width;
    m_minheight = m_maxheight = p_height;
    m_rect.width = p_width;
    m_rect.height = p_height;
    // Keeps the caller's own list, not a copy. It must be a closed ring, as the loop below,
    // findaccel and scrollmenu stop only on coming back to the first control. A null list is
    // accepted and gives an empty menu.
    m_controls = p_controls;
    TsCard *t_card = m_curcard;
    t_card->allowmessages(false);
    t_card->setflag(true, kTsObjectFlagShowBorder);
    (void)setcolors(0, 0, nullptr, nullptr);
    t_card->setrect(TsRectangle{0, 0, p_width, p_height});
    t_card->setparent(this);
    TsControl *t_control = m_controls;
    if (t_control == nullptr)
        return true;
    do
    {
        t_control->setparent(this);
        t_control->setid(newid());
        t_control->allowmessages(false);
        t_card->newcontrol(t_control);
        t_control = static_cast<TsControl *>(t_control->next());
    } while (t_control != m_controls);
    return true;
}

bool TsStack::findaccel(uint32_t p_key, TsStringRef &r_pick, bool &r_disabled)
{
    r_pick = nullptr;
    if (m_controls == nullptr)
        return false;
    // The first item tells whether the items' names or labels are picks.
    bool t_by_name = m_controls->ismenutagged();
    // Only the low four bits of the modifier state take part in the comparison, so a state of 0x13
    // is matched as 0x03.
    uint16_t t_modifiers = uint16_t(Tsmodifierstate & 0x0F);
    TsControl *t_control = m_controls;
    do
    {
        // The first item that matches ends the search, so with a duplicate accelerator the earlier
        // item in the ring wins.
        if (t_control->findmenuaccel(p_key, t_modifiers, t_by_name, r_pick, r_disabled))
            return true;
        t_control = static_cast<TsControl *>(t_control->next());
    } while (t_control != m_controls);
    return false;
}

namespace
{
// The height of a clipped menu's arrow strips, and how close to its top a
// pointer starts the scrolling up.
constexpr int32_t kTsMenuStripHeight = 16;
constexpr int32_t kTsMenuScrollUpZone = 7;
// Directions held in m_menuscrolldir, where 0 means no scrolling. The fast ones apply once the
// pointer is beyond the menu's edge and differ only in the timer interval, not in the distance of
// a step.
constexpr uint8_t kTsMenuScrollUp = 3;
constexpr uint8_t kTsMenuScrollDown = 4;
constexpr uint8_t kTsMenuScrollUpFast = 5;
constexpr uint8_t kTsMenuScrollDownFast = 6;
// An item whose submenu is open (a button's menu-open state bit), and the
// back colour's slot.
constexpr uint32_t kTsMenuItemStateMenuOpen = 0x4000;
constexpr uint32_t kTsMenuSlotBack = 1;

uint32_t MenuRepeatRate()
{
    return Tsobjectinputsettings.repeat_rate != nullptr ? *Tsobjectinputsettings.repeat_rate : 50;
}
} // namespace

// Clipped means that the window is shorter than the content, or that the items are scrolled. A
// content height of 0 means none has been recorded by placemenu, so there is nothing to compare
// with.
bool TsStack::ismenuclipped() const
{
    return m_mode >= kTsStackModePulldown && m_mode <= kTsStackModeCombo && m_menuheight != 0 &&
           (m_rect.height != m_menuheight || m_menuscroll != 0);
}

// Scrolls by moving the controls themselves and adds the offset to m_menuscroll, which is 0 at the
// top and negative further down. It sets no limits; the callers work out an offset that stays
// within the content.
void TsStack::scrollmenu(int32_t p_offset, bool p_redraw)
{
    TsControl *t_control = m_controls;
    if (t_control != nullptr)
        do
        {
            TsRectangle t_rect = t_control->getrect();
            t_rect.y = int16_t(int32_t(t_rect.y) + p_offset);
            t_control->setrect(t_rect);
            t_control = static_cast<TsControl *>(t_control->next());
        } while (t_control != m_controls);
    m_menuscroll += p_offset;
    if (p_redraw)
        dirtyall();
}

void TsStack::scrollintoview()
{
    TsControl *t_item = m_curcard != nullptr ? m_curcard->getkfocused() : nullptr;
    if (t_item == nullptr)
        return;
    int32_t t_y = t_item->getrect().y, t_height = t_item->getrect().height;
    int32_t t_window = m_rect.height, t_full = m_menuheight;
    // The item's bottom lies under the lower arrow strip. With a window of 200, content of 300, no
    // scroll and an item at y 190 of height 20, the larger of -100 and -26 is taken: the item
    // moves to 164 and ends at 184, just above the strip. The first term stops the scroll at the
    // end of the content.
    if (m_menuscroll + t_full > t_window && t_y + t_height > t_window - kTsMenuStripHeight)
    {
        int32_t t_by = std::max(t_window - m_menuscroll - t_full, t_window - kTsMenuStripHeight - t_y - t_height);
        scrollmenu(t_by, true);
    }
    // The same for the upper strip. With a scroll of -26 and an item at y -6, the smaller of 22
    // and 26 puts the item at 16, right below the strip; the second term stops the scroll at the
    // top of the content.
    if (m_menuscroll < 0 && t_y <= kTsMenuStripHeight - 1)
    {
        int32_t t_by = std::min(kTsMenuStripHeight - t_y, -m_menuscroll);
        scrollmenu(t_by, true);
    }
}

// Draws the border and the arrow strips, and shrinks x_rect so that the items drawn afterwards
// stay off them. With a null context nothing is drawn, but the strips are still cut from x_rect.
void TsStack::clipmenu(TsContext *p_context, TsRectangle &x_rect)
{
    int32_t t_width = m_rect.width, t_height = m_rect.height;
    if (p_context != nullptr && m_curcard != nullptr)
    {
        draw3d(p_context, m_curcard->getrect(), 0, getborderwidth());
        x_rect = TsU_clip_rect(x_rect, 2, 2, uint16_t(std::max(t_width - 4, 0)), uint16_t(std::max(t_height - 4, 0)));
    }
    auto t_strip = [&](int32_t p_top, bool p_up) {
        if (p_context == nullptr)
            return;
        // No theme of this system draws a menu background: the arrow box
        // takes the back colour, the arrow the screen's black.
        setforeground(p_context, kTsMenuSlotBack, false, false);
        // Fourteen rows plus the two of the border make up kTsMenuStripHeight. In a menu 200 high
        // the upper box covers 2 to 16 and the lower one 184 to 198.
        p_context->fillrect(TsRectangle{2, int16_t(p_up ? 2 : p_top), uint16_t(std::max(t_width - 4, 0)), 14});
        p_context->setforeground(p_context->getblack());
        p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
        int32_t t_mid = t_width / 2;
        TsPoint t_points[3];
        if (p_up)
        {
            t_points[0] = TsPoint{int16_t(t_mid), 4};
            t_points[1] = TsPoint{int16_t(t_mid + 5), 9};
            t_points[2] = TsPoint{int16_t(t_mid - 5), 9};
        }
        else
        {
            t_points[0] = TsPoint{int16_t(t_mid), int16_t(t_height - 4)};
            t_points[1] = TsPoint{int16_t(t_mid + 5), int16_t(t_height - 9)};
            t_points[2] = TsPoint{int16_t(t_mid - 5), int16_t(t_height - 9)};
        }
        p_context->fillpolygon(t_points, 3);
    };
    if (m_menuscroll < 0 && x_rect.y <= kTsMenuStripHeight - 1)
    {
        // The bottom is taken before the top moves, so that only the upper edge is cut: y 2 with
        // height 196 becomes y 16 with height 182.
        int32_t t_bottom = int32_t(x_rect.y) + x_rect.height;
        x_rect.y = kTsMenuStripHeight;
        x_rect.height = uint16_t(std::max(t_bottom - kTsMenuStripHeight, 0));
        t_strip(0, true);
    }
    if (m_menuscroll + int32_t(m_menuheight) > t_height && int32_t(x_rect.y) + x_rect.height > t_height - kTsMenuStripHeight)
    {
        // Works on the rectangle as the upper strip left it. In a menu 200 high, y 16 with height
        // 182 is cut at 184 and keeps a height of 168.
        int32_t t_cut = t_height - kTsMenuStripHeight;
        x_rect.height = uint16_t(std::max(t_cut - int32_t(x_rect.y), 0));
        t_strip(t_cut, false);
    }
}

// Returns false only when the pointer is in a scroll zone with more content in that direction;
// every other case returns true.
bool TsStack::menuautoscroll(int32_t p_x, int32_t p_y)
{
    if (!ismenuclipped() || m_curcard == nullptr)
        return true;
    TsControl *t_focused = m_curcard->getmfocused();
    bool t_submenu_open = t_focused != nullptr && t_focused->getstate(kTsMenuItemStateMenuOpen) != 0;
    // A pointer to the right of the menu is left alone when no item has the focus or the focused
    // item's submenu is open. The current scroll direction is not changed here.
    if (!(p_x < int32_t(m_rect.width) || (t_focused != nullptr && !t_submenu_open)))
        return true;
    int32_t t_height = m_rect.height;
    uint8_t t_dir = 0;
    // For a window 200 high, y 0 to 7 scrolls up and a negative y scrolls up fast; 185 to 200
    // scrolls down and anything beyond 200 scrolls down fast. A direction is chosen only if
    // content is hidden on that side.
    if (m_menuscroll < 0 && p_y <= kTsMenuScrollUpZone)
        t_dir = p_y < 0 ? kTsMenuScrollUpFast : kTsMenuScrollUp;
    else if (int32_t(m_menuheight) + m_menuscroll > t_height && p_y > t_height - kTsMenuStripHeight)
        t_dir = p_y > t_height ? kTsMenuScrollDownFast : kTsMenuScrollDown;
    if (t_dir == 0)
    {
        if (m_menuscrolldir != 0)
        {
            m_menuscrolldir = 0;
            TsObjectInputCancelMessages(this, TsM_internal);
        }
        return true;
    }
    // Only the start of a scroll takes a step from here. While one is running, the new direction
    // is just stored for the next step; stepping on each pointer move would queue a further timer
    // each time.
    bool t_was = m_menuscrolldir != 0;
    m_menuscrolldir = t_dir;
    if (!t_was)
        menuscrollstep();
    return false;
}

void TsStack::menuscrollstep()
{
    if (m_menuscrolldir == 0 || m_controls == nullptr || m_open_count == 0)
        return;
    // One step is the height of the first item, whatever the heights of the others.
    int32_t t_item = m_controls->getrect().height;
    int32_t t_step = 0;
    if (m_menuscrolldir == kTsMenuScrollUp || m_menuscrolldir == kTsMenuScrollUpFast)
    {
        t_step = t_item;
        // The last step is shortened to land exactly at the top. With a scroll of -30 and items of
        // 20, the first step leaves -10, and the next moves by 10 and clears the direction.
        if (t_step >= -m_menuscroll)
        {
            t_step = -m_menuscroll;
            m_menuscrolldir = 0;
        }
    }
    else
    {
        t_step = -t_item;
        int32_t t_height = m_rect.height;
        // The same at the lower end. With content of 300, a window of 200 and a scroll of -90, a
        // full step of -20 would overshoot, so it becomes -10 and the scroll ends at -100.
        if (m_menuscroll + t_step + int32_t(m_menuheight) <= t_height)
        {
            t_step = t_height - (int32_t(m_menuheight) + m_menuscroll);
            m_menuscrolldir = 0;
        }
    }
    if (t_step != 0)
        scrollmenu(t_step, true);
    // A step that reached the end has cleared the direction, so no further timer is queued and the
    // scrolling stops by itself.
    if (m_menuscrolldir == kTsMenuScrollUp || m_menuscrolldir == kTsMenuScrollDown)
        TsObjectInputAddTimer(this, TsM_internal, MenuRepeatRate());
    else if (m_menuscrolldir != 0)
        TsObjectInputAddTimer(this, TsM_internal, Tsobjectinputsettings.syncrate());
}

// Undoes clipping: ends a running scroll with its queued message, moves the items back to their
// places and gives the window its full content height again.
void TsStack::unclipmenu()
{
    if (m_menuscrolldir != 0)
    {
        m_menuscrolldir = 0;
        TsObjectInputCancelMessages(this, TsM_internal);
    }
    if (m_menuheight == 0 || (m_rect.height == m_menuheight && m_menuscroll == 0))
        return;
    if (m_menuscroll != 0)
        scrollmenu(-m_menuscroll, false);
    m_rect.height = m_minheight = m_maxheight = m_menuheight;
}

// Turns a point in this stack's coordinates into the other stack's by way of the screen, taking
// each stack's vertical scroll into account. With this stack at x 100 and the other at x 300, an x
// of 10 becomes -190. A null or identical stack leaves the point as it is.
void TsStack::translatecoords(const TsStack *p_other, int32_t &x_x, int32_t &x_y) const
{
    if (p_other == nullptr || p_other == this)
        return;
    x_x += int32_t(m_rect.x) - int32_t(p_other->m_rect.x);
    x_y += (int32_t(m_rect.y) - m_scroll) - (int32_t(p_other->m_rect.y) - p_other->m_scroll);
}

// First places the menu by its mode beside p_rect, then fits it on the work area. x_rect brings in
// the menu's size and takes the result; a mode not listed keeps its position. The arithmetic is in
// 32 bits and is narrowed only at the end.
void TsStack::placemenu(const TsRectangle &p_rect, uint32_t p_mode, uint16_t p_position, TsRectangle &x_rect)
{
    int32_t t_x = x_rect.x, t_y = x_rect.y;
    int32_t t_width = x_rect.width, t_height = x_rect.height;
    int32_t r_x = p_rect.x, r_y = p_rect.y, r_width = p_rect.width, r_height = p_rect.height;
    TsRectangle t_work = {0, 0, 0, 0};
    bool t_have_work =
        Tsstackwindowhooks.getworkarea != nullptr && Tsstackwindowhooks.getworkarea(p_rect, t_work);
    bool t_windows95 = Tslook == kTsMenuLookWindows95;
    switch (p_mode)
    {
    case kTsStackModePopup:
        if (p_position == 1)
        {
            t_x = r_x, t_y = r_y, t_width = r_width, t_height = r_height;
        }
        else
        {
            // At the pointer, in screen terms.
            TsStack *t_mouse = TsStackFromObject(Tsmousestackptr);
            // The pointer is kept relative to the stack it is over, so that stack's origin and
            // scroll are added to get a screen position.
            t_x = Tsmousex, t_y = Tsmousey;
            if (t_mouse != nullptr)
            {
                t_x += t_mouse->m_rect.x;
                t_y += int32_t(t_mouse->m_rect.y) - t_mouse->m_scroll;
            }
        }
        break;
    case kTsStackModeOption:
        if (!t_windows95)
        {
            // Centres the menu across the button and lays the item set by menuset over the
            // button's middle. For a button at y 200 of height 20 and an offset of 50, the menu
            // starts at 160 and the item's middle is at 210.
            t_x = r_x + (r_width - t_width) / 2;
            t_y = r_y + r_height / 2 - int32_t(m_menuoffset);
            break;
        }
        [[fallthrough]];
    case kTsStackModePulldown:
    case kTsStackModeCombo:
    case 14:
        t_x = r_x;
        t_y = r_y + r_height;
        // Goes above only if the menu does not fit below and does fit above, keeping 8 from the
        // edges. With a work area of 0 to 800, a button at y 700 of height 20 and a menu of 100,
        // 820 passes 792, so the menu goes to 600.
        if (t_have_work && r_y + r_height + t_height > int32_t(t_work.y) + t_work.height - 8 &&
            r_y - t_height > int32_t(t_work.y) + 8)
            t_y = r_y - t_height;
        break;
    case kTsStackModeCascade:
        t_x = r_x - 4 + r_width;
        t_y = r_y - 4;
        break;
    default:
        break;
    }

    // The other modes are not fitted, and they leave m_menuheight and m_menuscroll as they were.
    bool t_fits = p_mode == kTsStackModePulldown || p_mode == kTsStackModePopup || p_mode == kTsStackModeCascade ||
                  (p_mode == kTsStackModeOption && !t_windows95);
    if (t_fits)
    {
        // The content's height, before the window is fitted on the display.
        m_menuheight = uint16_t(t_height);
        // Resets the count without moving any control, so a scrolled menu has to go through
        // unclipmenu first, or its items would stay displaced.
        m_menuscroll = 0;
        TsRectangle t_here = {int16_t(t_x), int16_t(t_y), uint16_t(t_width), uint16_t(t_height)};
        TsRectangle t_area = {0, 0, 0, 0};
        if (Tsstackwindowhooks.getworkarea != nullptr && Tsstackwindowhooks.getworkarea(t_here, t_area))
        {
            int32_t t_top = int32_t(t_area.y) + 8, t_bottom = int32_t(t_area.y) + t_area.height - 8;
            int32_t t_left = int32_t(t_area.x) + 8, t_right = int32_t(t_area.x) + t_area.width - 8;
            bool t_moved_v = false, t_moved_h = false;
            if (t_y < t_top)
            {
                t_y = t_top;
                t_moved_v = true;
            }
            if (t_y + t_height > t_bottom)
            {
                // A menu taller than the area is cut to it: 1000 in an area of 800 becomes 784
                // starting 8 below the top. The recorded m_menuheight stays 1000, which is how
                // ismenuclipped recognises the menu later.
                if (t_height > int32_t(t_area.height) - 16)
                {
                    t_y = t_top;
                    t_height = int32_t(t_area.height) - 16;
                }
                else
                    t_y = t_bottom - t_height;
                t_moved_v = true;
            }
            if (t_x < t_left)
            {
                t_x = t_left;
                t_moved_h = true;
            }
            if (t_x + t_width > t_right)
            {
                t_x = t_right - t_width;
                t_moved_h = true;
            }
            int32_t t_mid = int32_t(t_area.y) + t_area.height / 2;
            // Moving the menu up or down may have laid it over the rectangle it belongs to, so it
            // is put wholly on the roomier side. A popup has no such rectangle to keep clear.
            if (t_moved_v && p_mode != kTsStackModePopup)
            {
                if (r_y < t_mid)
                {
                    // Below the rectangle, its bottom kept.
                    int32_t t_new_top = r_y + r_height;
                    // In an area of 800, a menu of 600 under a button at y 300 of height 20 was
                    // moved up to 192. It now starts at 320 with a height of 472, still ending at
                    // 792.
                    t_height -= t_new_top - t_y;
                    t_y = t_new_top;
                }
                else
                {
                    t_y = r_y - t_height;
                    // With a button at y 700 and a menu of 750, the top would be -50, so it
                    // becomes 8 and the height 692, ending at the button's top.
                    if (t_y < t_top)
                    {
                        t_y = t_top;
                        t_height = r_y - t_top;
                    }
                }
            }
            if (p_mode == kTsStackModeCascade)
            {
                // Opens to the left instead, with the same overlap of 4 as on the right.
                if (t_moved_h)
                    t_x = r_x + 4 - t_width;
                // A submenu may stand beside its item, so it is moved back level with it: in the
                // upper half its top is 2 above the item's, in the lower half its bottom is 2
                // below the item's.
                if (t_moved_v)
                    t_y = r_y < t_mid ? r_y - 2 : t_y + r_height + 2;
            }
            // The subtractions above can leave zero or less, and a negative height would wrap to a
            // huge one when narrowed to 16 unsigned bits.
            if (t_height < 1)
                t_height = 1;
        }
    }
    x_rect = TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_width), uint16_t(t_height)};
}
