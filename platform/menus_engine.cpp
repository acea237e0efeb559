// The engine's side of the platform menus: the menu bar made from the menu
// bar group's buttons and kept in step with their scripts, the icon menu
// from its text, buttons' pop-up menus, and the handlers that turn the
// opening of a menu into "mouseDown" for the menu bar group and a choice
// into "menuPick" (or "iconMenuPick") with the path of tags to the item.

#include "platform/menus.h"

#include "controls/button.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "platform/screen_dc.h"

#include <vector>

namespace
{
// The menu bar the engine installed (one reference), the handles of the
// buttons behind its items in item order (one reference each), and the
// lock raised while the group's scripts may change the buttons.
TsPlatformMenuRef s_engine_menubar = nullptr;
TsObjectHandle **s_targets = nullptr;
uindex_t s_target_count = 0;
uint32_t s_menubar_lock = 0;
// The choice made in the pop-up being tracked: its top-level index and
// path (one reference), until taken.
bool s_popup_chosen = false;
uint16_t s_popup_index = 0;
TsStringRef s_popup_path = nullptr;
// The icon menu made from text (one reference), nested at most this deep.
TsPlatformMenuRef s_icon_menu = nullptr;
constexpr uindex_t kIconMenuMaxDepth = 31;

void ReleaseTargets(TsObjectHandle **p_targets, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
        if (p_targets[i] != nullptr)
            p_targets[i]->Release();
    TsMemoryDeleteArray(p_targets);
}

TsButton *TargetAt(uindex_t p_index)
{
    if (p_index >= s_target_count || s_targets[p_index] == nullptr || !s_targets[p_index]->Exists())
        return nullptr;
    return dynamic_cast<TsButton *>(s_targets[p_index]->Get());
}

TsObject *MenubarGroup()
{
    return Tsmenubar != nullptr ? Tsmenubar : Tsdefaultmenubar;
}

TsCard *DefaultCard()
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

// The menu bar's menu buttons, in the group's order.
std::vector<TsButton *> MenuButtonsOf(TsObject *p_group)
{
    std::vector<TsButton *> t_buttons;
    TsGroup *t_group = TsGroupFromObject(p_group);
    if (t_group == nullptr)
        return t_buttons;
    TsControl *t_head = t_group->getcontrols();
    TsControl *t_child = t_head;
    while (t_child != nullptr)
    {
        TsButton *t_button = dynamic_cast<TsButton *>(t_child);
        if (t_button != nullptr && t_button->getstyle() == kTsButtonStyleMenu &&
            t_button->getmenumode() == kTsButtonMenuPulldown)
            t_buttons.push_back(t_button);
        t_child = static_cast<TsControl *>(t_child->next());
        if (t_child == t_head)
            break;
    }
    return t_buttons;
}

// Fills [p_submenu], the menu of item [p_index] of [p_menubar], from
// [p_button]: titles from its label, enabled unless it is disabled, the
// items from its menu text with its accelerators registered.
void PopulateMenubarMenuFromButton(TsPlatformMenuRef p_menubar, uindex_t p_index, TsPlatformMenuRef p_submenu, TsButton *p_button)
{
    TsStringRef t_label = p_button->getlabeltext();
    TsPlatformSetMenuTitle(p_submenu, t_label);
    TsPlatformSetMenuItemProperty(p_menubar, p_index, kTsPlatformMenuItemPropertyTitle, kTsPlatformPropertyTypeString, &t_label);
    bool t_enabled = (p_button->getflags() & kTsButtonFlagDisabled) == 0;
    TsPlatformSetMenuItemProperty(p_menubar, p_index, kTsPlatformMenuItemPropertyEnabled, kTsPlatformPropertyTypeBool, &t_enabled);
    TsStringRef t_text = p_button->getmenustring();
    // Short of memory the menu keeps the items it made: the menu bar is drawn from no script.
    if (t_text != nullptr)
        (void)TsPlatformMenuBuild(p_submenu, t_text, kTsButtonMenuPulldown, t_label, p_button);
}

// A line of the icon menu: its depth, label, tag and enabled state.
struct IconLine
{
    uindex_t depth;
    TsStringRef label; // owned
    TsStringRef tag;   // owned
    bool enabled;
};

// Adds the lines from [x_next] on whose depth is [p_depth] to [p_menu],
// each deeper run below a line becoming its submenu.
void BuildIconMenu(TsPlatformMenuRef p_menu, const std::vector<IconLine> &p_lines, size_t &x_next, uindex_t p_depth)
{
    while (x_next < p_lines.size() && p_lines[x_next].depth >= p_depth)
    {
        const IconLine &t_line = p_lines[x_next];
        if (t_line.depth > p_depth)
        {
            // A line deeper than the one before it (or than the first).
            uindex_t t_count = 0;
            TsPlatformCountMenuItems(p_menu, t_count);
            TsPlatformMenuRef t_sub = nullptr;
            if (t_count == 0 || !TsPlatformCreateMenu(t_sub))
            {
                x_next++;
                continue;
            }
            BuildIconMenu(t_sub, p_lines, x_next, p_depth + 1);
            TsPlatformSetMenuItemProperty(p_menu, t_count - 1, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_sub);
            TsPlatformReleaseMenu(t_sub);
            continue;
        }
        x_next++;
        if (TsStringIsEqualToCString(t_line.label, "-", kTsUnicodeCompareOptionExact))
        {
            // Short of memory the menu goes without it.
            (void)TsPlatformAddMenuSeparatorItem(p_menu, kTsPlatformMenuNoItem);
            continue;
        }
        uindex_t t_index = 0;
        TsPlatformCountMenuItems(p_menu, t_index);
        if (!TsPlatformAddMenuItem(p_menu, kTsPlatformMenuNoItem))
            return;
        TsPlatformSetMenuItemProperty(p_menu, t_index, kTsPlatformMenuItemPropertyTitle, kTsPlatformPropertyTypeString, &t_line.label);
        TsPlatformSetMenuItemProperty(p_menu, t_index, kTsPlatformMenuItemPropertyTag, kTsPlatformPropertyTypeString, &t_line.tag);
        TsPlatformSetMenuItemProperty(p_menu, t_index, kTsPlatformMenuItemPropertyEnabled, kTsPlatformPropertyTypeBool, &t_line.enabled);
    }
}
} // namespace

// [SECTION] The menu bar

void TsPlatformMenuUpdateMenubar()
{
    if (s_menubar_lock != 0)
        return;
    if (Tsdefaultmenubar == nullptr)
        Tsdefaultmenubar = Tsmenubar;
    TsObject *t_group = MenubarGroup();
    if (t_group == nullptr)
    {
        // The menu bar group went: so does the bar made from it.
        if (s_engine_menubar != nullptr)
        {
            TsPlatformSetMenubar(nullptr);
            TsPlatformReleaseMenu(s_engine_menubar);
            s_engine_menubar = nullptr;
            ReleaseTargets(s_targets, s_target_count);
            s_targets = nullptr;
            s_target_count = 0;
        }
        return;
    }
    std::vector<TsButton *> t_buttons = MenuButtonsOf(t_group);
    TsPlatformMenuRef t_bar = nullptr;
    if (!TsPlatformCreateMenu(t_bar))
        return;
    TsObjectHandle **t_targets = nullptr;
    uindex_t t_target_count = 0;
    for (TsButton *t_button : t_buttons)
    {
        if (Tsstacks != nullptr)
            Tsstacks->deleteaccelerator(t_button, nullptr);
        TsStringRef t_label = t_button->getlabeltext();
        if (t_label == nullptr || TsStringIsEmpty(t_label) || (t_button->getflags() & kTsObjectFlagVisible) == 0)
            continue;
        TsPlatformMenuRef t_submenu = nullptr;
        uindex_t t_slots = t_target_count;
        if (!TsPlatformCreateMenu(t_submenu))
            break;
        if (!TsPlatformAddMenuItem(t_bar, kTsPlatformMenuNoItem) ||
            !TsMemoryResizeArray(t_slots + 1, t_targets, t_slots))
        {
            TsPlatformReleaseMenu(t_submenu);
            break;
        }
        TsPlatformSetMenuItemProperty(t_bar, t_target_count, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_submenu);
        PopulateMenubarMenuFromButton(t_bar, t_target_count, t_submenu, t_button);
        TsPlatformReleaseMenu(t_submenu);
        t_targets[t_target_count++] = t_button->gethandle();
    }
    TsPlatformMenuRef t_old = s_engine_menubar;
    ReleaseTargets(s_targets, s_target_count);
    s_engine_menubar = t_bar;
    s_targets = t_targets;
    s_target_count = t_target_count;
    TsPlatformSetMenubar(t_bar);
    TsPlatformReleaseMenu(t_old);
}

void TsPlatformMenuResetEngineState()
{
    if (s_engine_menubar != nullptr)
    {
        TsPlatformMenuRef t_current = nullptr;
        TsPlatformGetMenubar(t_current);
        if (t_current == s_engine_menubar)
            TsPlatformSetMenubar(nullptr);
        TsPlatformReleaseMenu(s_engine_menubar);
        s_engine_menubar = nullptr;
    }
    ReleaseTargets(s_targets, s_target_count);
    s_targets = nullptr;
    s_target_count = 0;
    s_menubar_lock = 0;
    if (s_popup_path != nullptr)
        TsValueRelease(s_popup_path);
    s_popup_path = nullptr;
    s_popup_chosen = false;
    if (s_icon_menu != nullptr)
    {
        if (TsPlatformGetIconMenu() == s_icon_menu)
            TsPlatformSetIconMenu(nullptr);
        TsPlatformReleaseMenu(s_icon_menu);
        s_icon_menu = nullptr;
    }
}

// [SECTION] The handlers

void TsPlatformHandleMenuUpdate(TsPlatformMenuRef p_menu)
{
    if (p_menu != nullptr && p_menu == TsPlatformGetIconMenu())
    {
        TsCard *t_card = DefaultCard();
        if (t_card != nullptr)
            t_card->message(TsM_icon_menu_opening);
        return;
    }
    if (s_engine_menubar == nullptr)
        return;
    TsPlatformMenuRef t_parent = nullptr;
    uindex_t t_index = 0;
    TsPlatformGetMenuParent(p_menu, t_parent, t_index);
    bool t_is_bar = p_menu == s_engine_menubar;
    if (!t_is_bar && t_parent != s_engine_menubar)
        return;
    if (t_is_bar || TargetAt(t_index) != nullptr)
    {
        // The group's scripts may change the buttons now; the bar is not
        // rebuilt meanwhile.
        TsRedrawLockScreen();
        s_menubar_lock++;
        TsObject *t_group = MenubarGroup();
        if (t_group != nullptr)
        {
            TsAutoStringRef t_one;
            if (TsStringCreateWithCString("1", t_one.Out()))
                t_group->message_with_valueref_args(TsM_mouse_down, t_one.Get());
        }
        s_menubar_lock--;
        TsRedrawUnlockScreen();
        if (t_is_bar)
            return;
    }
    TsButton *t_button = TargetAt(t_index);
    if (t_button == nullptr)
        return;
    TsPlatformRemoveAllMenuItems(p_menu);
    if (Tsstacks != nullptr)
        Tsstacks->deleteaccelerator(t_button, TsStackFromObject(t_button->getstack()));
    PopulateMenubarMenuFromButton(s_engine_menubar, t_index, p_menu, t_button);
}

void TsPlatformHandleMenuSelect(TsPlatformMenuRef p_menu, uindex_t p_item)
{
    TsAutoStringRef t_path;
    if (!TsStringCreateMutable(0, t_path.Out()))
        return;
    TsPlatformMenuRef t_menu = p_menu;
    uindex_t t_index = p_item;
    TsPlatformMenuRef t_top = nullptr;
    uindex_t t_top_index = 0;
    while (t_menu != nullptr && t_menu != s_engine_menubar)
    {
        TsAutoStringRef t_tag;
        TsPlatformGetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyTag, kTsPlatformPropertyTypeString, &t_tag.Out());
        TsAutoStringRef t_segment;
        if (!TsStringCreateMutable(0, t_segment.Out()) ||
            (t_tag.Get() != nullptr && !TsStringAppend(t_segment.Get(), t_tag.Get())) ||
            (!TsStringIsEmpty(t_path.Get()) && !TsStringAppendChar(t_segment.Get(), '|')) ||
            !TsStringAppend(t_segment.Get(), t_path.Get()))
            return;
        t_path.Reset(t_segment.Take());
        t_top = t_menu;
        t_top_index = t_index;
        TsPlatformMenuRef t_parent = nullptr;
        TsPlatformGetMenuParent(t_menu, t_parent, t_index);
        t_menu = t_parent;
    }
    if (t_menu == nullptr)
    {
        if (t_top != nullptr && t_top == TsPlatformGetIconMenu())
        {
            TsCard *t_card = DefaultCard();
            if (t_card != nullptr)
                t_card->message_with_valueref_args(TsM_icon_menu_pick, t_path.Get());
            return;
        }
        if (s_popup_path != nullptr)
            TsValueRelease(s_popup_path);
        s_popup_path = nullptr;
        if (!TsStringCopy(t_path.Get(), s_popup_path))
            return;
        s_popup_index = uint16_t(t_top_index);
        s_popup_chosen = true;
        return;
    }
    // t_index is now the top-level menu's place in the bar.
    TsButton *t_button = TargetAt(t_index);
    if (t_button == nullptr)
        return;
    t_button->setmenuhistoryprop(uint16_t(t_top_index + 1));
    t_button->message_with_valueref_args(TsM_menu_pick, t_path.Get());
}

bool TsPlatformMenuTakePopUpResult(uint16_t &r_index, TsStringRef &r_path)
{
    if (!s_popup_chosen)
        return false;
    s_popup_chosen = false;
    r_index = s_popup_index;
    r_path = s_popup_path;
    s_popup_path = nullptr;
    return r_path != nullptr;
}

// [SECTION] The icon menu

void TsPlatformMenuSetIconMenuText(TsStringRef p_text)
{
    std::vector<IconLine> t_lines;
    uindex_t t_length = p_text != nullptr ? TsStringGetLength(p_text) : 0;
    uindex_t t_start = 0;
    while (t_length != 0 && t_start <= t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
            t_end++;
        uindex_t t_pos = t_start;
        while (t_pos < t_end && TsStringGetCharAtIndex(p_text, t_pos) == '\t')
            t_pos++;
        IconLine t_line = {t_pos - t_start, nullptr, nullptr, true};
        if (t_pos < t_end && TsStringGetCharAtIndex(p_text, t_pos) == '(')
        {
            t_line.enabled = false;
            t_pos++;
        }
        uindex_t t_bar = t_pos;
        while (t_bar < t_end && TsStringGetCharAtIndex(p_text, t_bar) != '|')
            t_bar++;
        bool t_ok = TsStringCopySubstring(p_text, TsRangeMake(t_pos, t_bar - t_pos), t_line.label);
        if (t_ok && t_bar < t_end)
            t_ok = TsStringCopySubstring(p_text, TsRangeMake(t_bar + 1, t_end - t_bar - 1), t_line.tag);
        else if (t_ok)
            t_line.tag = TsValueRetain(t_line.label);
        if (t_ok)
            t_lines.push_back(t_line);
        else
        {
            if (t_line.label != nullptr)
                TsValueRelease(t_line.label);
            break;
        }
        t_start = t_end + 1;
    }
    if (s_icon_menu == nullptr && !TsPlatformCreateMenu(s_icon_menu))
        s_icon_menu = nullptr;
    if (s_icon_menu != nullptr)
    {
        TsPlatformRemoveAllMenuItems(s_icon_menu);
        // A line goes at most one level below the line before it (the
        // first line is at the top), and at most kIconMenuMaxDepth deep, so
        // that every line has a parent and the nesting stays bounded.
        uindex_t t_previous = 0;
        for (size_t i = 0; i < t_lines.size(); i++)
        {
            uindex_t t_limit = i == 0 ? 0 : t_previous + 1;
            if (t_limit > kIconMenuMaxDepth)
                t_limit = kIconMenuMaxDepth;
            if (t_lines[i].depth > t_limit)
                t_lines[i].depth = t_limit;
            t_previous = t_lines[i].depth;
        }
        size_t t_next = 0;
        BuildIconMenu(s_icon_menu, t_lines, t_next, 0);
        TsPlatformSetIconMenu(t_lines.empty() ? nullptr : s_icon_menu);
    }
    for (IconLine &t_line : t_lines)
    {
        TsValueRelease(t_line.label);
        TsValueRelease(t_line.tag);
    }
}

// [SECTION] The screen's menus

void TsScreenDC::updatemenubar(bool)
{
    TsPlatformMenuUpdateMenubar();
}

void TsScreenDC::showmenu()
{
    TsPlatformShowMenubar();
    // The work areas change with the bar.
    cleardisplayinfocache();
}

void TsScreenDC::hidemenu()
{
    TsPlatformHideMenubar();
    cleardisplayinfocache();
}

bool TsScreenDC::popupmenu(TsStringRef p_text, uint8_t p_mode, TsStringRef p_title, TsPoint p_location, int32_t p_align,
                           uint16_t &r_index, TsStringRef &r_pick, TsStringRef &r_title)
{
    TsPlatformMenuRef t_menu = nullptr;
    if (!TsPlatformCreateMenu(t_menu))
        return false;
    TsPlatformSetMenuTitle(t_menu, p_title);
    // A pop-up's accelerators are not registered: it is made anew at each
    // opening, and only pulldown menus have accelerators.
    bool t_chosen = false;
    if (TsPlatformMenuBuild(t_menu, p_text, p_mode, p_title, nullptr))
    {
        // No choice is left over from an earlier pop-up.
        uint16_t t_stale = 0;
        TsStringRef t_stale_path = nullptr;
        if (TsPlatformMenuTakePopUpResult(t_stale, t_stale_path))
            TsValueRelease(t_stale_path);
        uindex_t t_align = p_align < 0 ? kTsPlatformMenuNoItem : uindex_t(p_align);
        if (TsPlatformPopUpMenu(t_menu, nullptr, p_location, t_align) && TsPlatformMenuTakePopUpResult(r_index, r_pick))
        {
            r_title = nullptr;
            TsPlatformGetMenuItemProperty(t_menu, r_index, kTsPlatformMenuItemPropertyTitle, kTsPlatformPropertyTypeString, &r_title);
            if (r_title == nullptr)
                r_title = TsValueRetain(kTsEmptyString);
            t_chosen = true;
        }
    }
    TsPlatformReleaseMenu(t_menu);
    return t_chosen;
}

void TsScreenDC::seticonmenu(TsStringRef p_text)
{
    TsPlatformMenuSetIconMenuText(p_text);
}
