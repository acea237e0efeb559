// Platform menus as the engine sees them: a tree of items kept here, one
// model for every backend. The GTK backend shows it as native menus (a
// menu bar at the top of stack windows, pop-up menus); the headless
// backend answers pop-ups and menu-bar choices that tests queue.

#include "platform/menus.h"

#include "platform/callbacks.h"
#include "platform/platform-private.h"

struct TsPlatformMenuItemRecord
{
    bool separator;
    TsStringRef title;          // owned
    TsStringRef tag;            // owned
    uint32_t action;            // TsPlatformMenuItemAction
    TsPlatformAccelerator accelerator;
    bool enabled;
    uint32_t highlight;         // TsPlatformMenuItemHighlight
    TsPlatformMenu *submenu;    // one reference held
};

struct TsPlatformMenu
{
    uint32_t references;
    TsStringRef title;             // owned; null until set
    TsPlatformMenuItemRecord *items; // owned array of capacity entries
    uindex_t count;
    uindex_t capacity;             // grows by doubling, so that long menus build in linear time
    TsPlatformMenu *parent;        // borrowed: the menu whose item holds this one
};

namespace
{
TsPlatformMenu *s_menubar = nullptr;   // one reference held
TsPlatformMenu *s_icon_menu = nullptr; // one reference held
// The menu bar hidden by script: the backend shows none meanwhile, the
// bar itself is kept and comes back when shown.
bool s_menubar_hidden = false;
// The select lock (selections made while it is raised are dropped), the
// quit-selected flag and the stack of flags saved around one delivery.
uint32_t s_select_lock = 0;
bool s_quit_selected = false;
uint8_t *s_quit_stack = nullptr; // owned
uindex_t s_quit_depth = 0;

// The pop-up answers queued by tests, as flat paths.
struct QueuedChoice
{
    uindex_t *path; // owned
    uindex_t count;
};
QueuedChoice *s_choices = nullptr;
uindex_t s_choice_count = 0;
bool s_popped_up = false;
TsPoint s_last_point = {0, 0};
uindex_t s_last_item = kTsPlatformMenuNoItem;
uindex_t s_last_count = 0;

void ReleaseString(TsStringRef &x_string)
{
    if (x_string != nullptr)
        TsValueRelease(x_string);
    x_string = nullptr;
}

void ReplaceString(TsStringRef &x_string, TsStringRef p_value)
{
    TsStringRef t_old = x_string;
    x_string = p_value != nullptr ? TsValueRetain(p_value) : nullptr;
    if (t_old != nullptr)
        TsValueRelease(t_old);
}

void ClearItem(TsPlatformMenuItemRecord &x_item)
{
    ReleaseString(x_item.title);
    ReleaseString(x_item.tag);
    if (x_item.submenu != nullptr)
    {
        x_item.submenu->parent = nullptr;
        TsPlatformReleaseMenu(x_item.submenu);
        x_item.submenu = nullptr;
    }
}

bool InsertItem(TsPlatformMenu *p_menu, uindex_t p_index, bool p_separator)
{
    if (p_menu == nullptr)
        return false;
    if (p_menu->count == p_menu->capacity)
    {
        uindex_t t_capacity = p_menu->capacity;
        uindex_t t_wanted = t_capacity < 8 ? 8 : (t_capacity > UINT32_MAX / 2 ? UINT32_MAX : t_capacity * 2);
        if (t_wanted == t_capacity || !TsMemoryResizeArray(t_wanted, p_menu->items, t_capacity))
            return false;
        p_menu->capacity = t_capacity;
    }
    uindex_t t_index = p_index > p_menu->count ? p_menu->count : p_index;
    for (uindex_t i = p_menu->count; i > t_index; i--)
        p_menu->items[i] = p_menu->items[i - 1];
    p_menu->items[t_index] = TsPlatformMenuItemRecord{p_separator, nullptr, nullptr, 0, 0, true, 0, nullptr};
    p_menu->count++;
    return true;
}

// Whether [p_menu] is [p_candidate] or lies below it.
bool IsWithin(const TsPlatformMenu *p_menu, const TsPlatformMenu *p_candidate)
{
    for (const TsPlatformMenu *t_menu = p_menu; t_menu != nullptr; t_menu = t_menu->parent)
        if (t_menu == p_candidate)
            return true;
    return false;
}

void Notify(void (*p_hook)(TsPlatformMenu *), TsPlatformMenu *p_menu)
{
    if (p_hook != nullptr)
        p_hook(p_menu);
}
} // namespace

// [SECTION] Menus

bool TsPlatformCreateMenu(TsPlatformMenuRef &r_menu)
{
    TsPlatformMenu *t_menu = nullptr;
    if (!TsMemoryNew(t_menu))
        return false;
    *t_menu = TsPlatformMenu{1, nullptr, nullptr, 0, 0, nullptr};
    r_menu = t_menu;
    return true;
}

void TsPlatformRetainMenu(TsPlatformMenuRef p_menu)
{
    if (p_menu != nullptr)
        p_menu->references++;
}

void TsPlatformReleaseMenu(TsPlatformMenuRef p_menu)
{
    if (p_menu == nullptr || --p_menu->references != 0)
        return;
    for (uindex_t i = 0; i < p_menu->count; i++)
        ClearItem(p_menu->items[i]);
    TsMemoryDeleteArray(p_menu->items);
    ReleaseString(p_menu->title);
    TsMemoryDelete(p_menu);
}

void TsPlatformSetMenuTitle(TsPlatformMenuRef p_menu, TsStringRef p_title)
{
    if (p_menu != nullptr)
        ReplaceString(p_menu->title, p_title);
}

TsStringRef TsPlatformGetMenuTitle(TsPlatformMenuRef p_menu)
{
    return p_menu != nullptr && p_menu->title != nullptr ? p_menu->title : kTsEmptyString;
}

void TsPlatformCountMenuItems(TsPlatformMenuRef p_menu, uindex_t &r_count)
{
    r_count = p_menu != nullptr ? p_menu->count : 0;
}

bool TsPlatformAddMenuItem(TsPlatformMenuRef p_menu, uindex_t p_index)
{
    return InsertItem(p_menu, p_index, false);
}

bool TsPlatformAddMenuSeparatorItem(TsPlatformMenuRef p_menu, uindex_t p_index)
{
    return InsertItem(p_menu, p_index, true);
}

void TsPlatformRemoveMenuItem(TsPlatformMenuRef p_menu, uindex_t p_index)
{
    if (p_menu == nullptr || p_index >= p_menu->count)
        return;
    ClearItem(p_menu->items[p_index]);
    for (uindex_t i = p_index + 1; i < p_menu->count; i++)
        p_menu->items[i - 1] = p_menu->items[i];
    p_menu->count--;
}

void TsPlatformRemoveAllMenuItems(TsPlatformMenuRef p_menu)
{
    if (p_menu == nullptr)
        return;
    for (uindex_t i = 0; i < p_menu->count; i++)
        ClearItem(p_menu->items[i]);
    TsMemoryDeleteArray(p_menu->items);
    p_menu->items = nullptr;
    p_menu->count = 0;
    p_menu->capacity = 0;
}

void TsPlatformGetMenuParent(TsPlatformMenuRef p_menu, TsPlatformMenuRef &r_parent, uindex_t &r_index)
{
    r_parent = nullptr;
    r_index = 0;
    if (p_menu == nullptr || p_menu->parent == nullptr)
        return;
    for (uindex_t i = 0; i < p_menu->parent->count; i++)
        if (p_menu->parent->items[i].submenu == p_menu)
        {
            r_parent = p_menu->parent;
            r_index = i;
            return;
        }
}

bool TsPlatformIsMenuItemSeparator(TsPlatformMenuRef p_menu, uindex_t p_index)
{
    return p_menu != nullptr && p_index < p_menu->count && p_menu->items[p_index].separator;
}

void TsPlatformGetMenuItemProperty(TsPlatformMenuRef p_menu, uindex_t p_index, TsPlatformMenuItemProperty p_property, TsPlatformPropertyType p_type, void *r_value)
{
    if (p_menu == nullptr || p_index >= p_menu->count || r_value == nullptr)
        return;
    const TsPlatformMenuItemRecord &t_item = p_menu->items[p_index];
    switch (p_property)
    {
    case kTsPlatformMenuItemPropertyTitle:
    case kTsPlatformMenuItemPropertyTag:
    {
        TsStringRef t_value = p_property == kTsPlatformMenuItemPropertyTitle ? t_item.title : t_item.tag;
        *static_cast<TsStringRef *>(r_value) = TsValueRetain(t_value != nullptr ? t_value : kTsEmptyString);
        break;
    }
    case kTsPlatformMenuItemPropertyAction:
        *static_cast<uint32_t *>(r_value) = t_item.action;
        break;
    case kTsPlatformMenuItemPropertyAccelerator:
        *static_cast<uint32_t *>(r_value) = t_item.accelerator;
        break;
    case kTsPlatformMenuItemPropertyEnabled:
        *static_cast<bool *>(r_value) = t_item.enabled;
        break;
    case kTsPlatformMenuItemPropertySubmenu:
        *static_cast<TsPlatformMenuRef *>(r_value) = t_item.submenu;
        break;
    case kTsPlatformMenuItemPropertyHighlight:
        *static_cast<uint32_t *>(r_value) = t_item.highlight;
        break;
    }
}

void TsPlatformSetMenuItemProperty(TsPlatformMenuRef p_menu, uindex_t p_index, TsPlatformMenuItemProperty p_property, TsPlatformPropertyType p_type, const void *p_value)
{
    if (p_menu == nullptr || p_index >= p_menu->count || p_value == nullptr)
        return;
    TsPlatformMenuItemRecord &t_item = p_menu->items[p_index];
    switch (p_property)
    {
    case kTsPlatformMenuItemPropertyTitle:
        ReplaceString(t_item.title, *static_cast<const TsStringRef *>(p_value));
        break;
    case kTsPlatformMenuItemPropertyTag:
        ReplaceString(t_item.tag, *static_cast<const TsStringRef *>(p_value));
        break;
    case kTsPlatformMenuItemPropertyAction:
        t_item.action = *static_cast<const uint32_t *>(p_value);
        break;
    case kTsPlatformMenuItemPropertyAccelerator:
        t_item.accelerator = *static_cast<const uint32_t *>(p_value);
        break;
    case kTsPlatformMenuItemPropertyEnabled:
        t_item.enabled = *static_cast<const bool *>(p_value);
        break;
    case kTsPlatformMenuItemPropertySubmenu:
    {
        TsPlatformMenu *t_submenu = *static_cast<const TsPlatformMenuRef *>(p_value);
        if (t_submenu == t_item.submenu)
            break;
        // A menu has one parent, and a cycle would never be released.
        if (t_submenu != nullptr && (t_submenu->parent != nullptr || IsWithin(p_menu, t_submenu)))
            break;
        TsPlatformMenu *t_old = t_item.submenu;
        if (t_submenu != nullptr)
        {
            TsPlatformRetainMenu(t_submenu);
            t_submenu->parent = p_menu;
        }
        t_item.submenu = t_submenu;
        if (t_old != nullptr)
        {
            t_old->parent = nullptr;
            TsPlatformReleaseMenu(t_old);
        }
        break;
    }
    case kTsPlatformMenuItemPropertyHighlight:
    {
        uint32_t t_value = *static_cast<const uint32_t *>(p_value);
        if (t_value <= kTsPlatformMenuItemHighlightDash)
            t_item.highlight = t_value;
        break;
    }
    }
}

// [SECTION] Pop-ups, the menu bar and the icon menu

bool TsPlatformPopUpMenu(TsPlatformMenuRef p_menu, TsPlatformWindowRef p_window, TsPoint p_point, uindex_t p_item)
{
    if (p_menu == nullptr)
        return false;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr && t_backend->popup_menu != nullptr)
    {
        bool t_chosen = t_backend->popup_menu(p_menu, p_window, p_point, p_item);
        // The release of the press that opened the menu went to the menu.
        TsPlatformMouseSyncAfterTracking();
        return t_chosen;
    }

    // The headless model: the next queued answer decides.
    s_popped_up = true;
    s_last_point = p_point;
    s_last_item = p_item;
    s_last_count = p_menu->count;
    if (s_choice_count == 0)
        return false;
    QueuedChoice t_choice = s_choices[0];
    for (uindex_t i = 1; i < s_choice_count; i++)
        s_choices[i - 1] = s_choices[i];
    s_choice_count--;

    TsPlatformRetainMenu(p_menu);
    TsPlatformCallbackSendMenuUpdate(p_menu);
    TsPlatformMenu *t_menu = p_menu;
    bool t_chosen = false;
    for (uindex_t i = 0; i < t_choice.count && t_menu != nullptr; i++)
    {
        uindex_t t_index = t_choice.path[i];
        if (t_index >= t_menu->count || t_menu->items[t_index].separator || !t_menu->items[t_index].enabled)
            break;
        if (i + 1 == t_choice.count)
        {
            TsPlatformMenuDeliverSelect(t_menu, t_index);
            t_chosen = true;
            break;
        }
        t_menu = t_menu->items[t_index].submenu;
    }
    TsMemoryDeleteArray(t_choice.path);
    TsPlatformReleaseMenu(p_menu);
    return t_chosen;
}

void TsPlatformSetMenubar(TsPlatformMenuRef p_menu)
{
    if (p_menu == s_menubar)
        return;
    TsPlatformRetainMenu(p_menu);
    TsPlatformMenu *t_old = s_menubar;
    s_menubar = p_menu;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr && !s_menubar_hidden)
        Notify(t_backend->menubar_changed, s_menubar);
    TsPlatformReleaseMenu(t_old);
}

void TsPlatformHideMenubar()
{
    if (s_menubar_hidden)
        return;
    s_menubar_hidden = true;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr && s_menubar != nullptr)
        Notify(t_backend->menubar_changed, nullptr);
}

void TsPlatformShowMenubar()
{
    if (!s_menubar_hidden)
        return;
    s_menubar_hidden = false;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr && s_menubar != nullptr)
        Notify(t_backend->menubar_changed, s_menubar);
}

bool TsPlatformIsMenubarHidden()
{
    return s_menubar_hidden;
}

// [SECTION] The select lock and the quitting state

void TsPlatformLockMenuSelect()
{
    s_select_lock++;
}

void TsPlatformUnlockMenuSelect()
{
    if (s_select_lock != 0)
        s_select_lock--;
}

bool TsPlatformSaveQuittingState()
{
    uindex_t t_depth = s_quit_depth;
    if (!TsMemoryResizeArray(t_depth + 1, s_quit_stack, t_depth))
        return false;
    s_quit_stack[s_quit_depth++] = s_quit_selected ? 1 : 0;
    s_quit_selected = false;
    return true;
}

void TsPlatformPopQuittingState()
{
    if (s_quit_depth == 0)
        return;
    s_quit_selected = s_quit_stack[--s_quit_depth] != 0;
    if (s_quit_depth == 0)
    {
        TsMemoryDeleteArray(s_quit_stack);
        s_quit_stack = nullptr;
    }
}

bool TsPlatformIsInQuittingState()
{
    bool t_quitting = s_quit_selected;
    s_quit_selected = false;
    return t_quitting;
}

void TsPlatformMenuDeliverSelect(TsPlatformMenuRef p_menu, uindex_t p_index)
{
    if (p_menu == nullptr || p_index >= p_menu->count)
        return;
    const TsPlatformMenuItemRecord &t_item = p_menu->items[p_index];
    if (s_select_lock != 0)
    {
        // While locked only the quit item, chosen by its own shortcut,
        // goes through; it marks the quitting state.
        bool t_quit = t_item.action == kTsPlatformMenuItemActionQuit &&
                      (t_item.accelerator & kTsPlatformAcceleratorKeyMask) == 'q';
        if (!t_quit)
            return;
        s_quit_selected = true;
    }
    TsPlatformCallbackSendMenuSelect(p_menu, p_index);
}

void TsPlatformGetMenubar(TsPlatformMenuRef &r_menu)
{
    r_menu = s_menubar;
}

void TsPlatformSetIconMenu(TsPlatformMenuRef p_menu)
{
    if (p_menu == s_icon_menu)
        return;
    TsPlatformRetainMenu(p_menu);
    TsPlatformMenu *t_old = s_icon_menu;
    s_icon_menu = p_menu;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr)
        Notify(t_backend->icon_menu_changed, s_icon_menu);
    TsPlatformReleaseMenu(t_old);
}

TsPlatformMenuRef TsPlatformGetIconMenu()
{
    return s_icon_menu;
}

bool TsPlatformInitializeMenu()
{
    return true;
}

void TsPlatformFinalizeMenu()
{
    TsPlatformSetMenubar(nullptr);
    TsPlatformSetIconMenu(nullptr);
    TsPlatformHeadlessClearMenuChoices();
    s_menubar_hidden = false;
    s_select_lock = 0;
    s_quit_selected = false;
    TsMemoryDeleteArray(s_quit_stack);
    s_quit_stack = nullptr;
    s_quit_depth = 0;
}

// [SECTION] The headless menu model

bool TsPlatformHeadlessQueueMenuChoice(const uindex_t *p_path, uindex_t p_count)
{
    QueuedChoice t_choice = {nullptr, p_count};
    if (p_count != 0)
    {
        if (!TsMemoryNewArray(p_count, t_choice.path))
            return false;
        for (uindex_t i = 0; i < p_count; i++)
            t_choice.path[i] = p_path[i];
    }
    uindex_t t_count = s_choice_count;
    if (!TsMemoryResizeArray(t_count + 1, s_choices, t_count))
    {
        TsMemoryDeleteArray(t_choice.path);
        return false;
    }
    s_choices[s_choice_count++] = t_choice;
    return true;
}

void TsPlatformHeadlessClearMenuChoices()
{
    for (uindex_t i = 0; i < s_choice_count; i++)
        TsMemoryDeleteArray(s_choices[i].path);
    TsMemoryDeleteArray(s_choices);
    s_choices = nullptr;
    s_choice_count = 0;
    s_popped_up = false;
    s_last_item = kTsPlatformMenuNoItem;
    s_last_count = 0;
}

bool TsPlatformHeadlessGetLastPopUp(TsPoint &r_point, uindex_t &r_item, uindex_t &r_count)
{
    if (!s_popped_up)
        return false;
    r_point = s_last_point;
    r_item = s_last_item;
    r_count = s_last_count;
    return true;
}

bool TsPlatformHeadlessChooseMenubarItem(const uindex_t *p_path, uindex_t p_count)
{
    if (s_menubar == nullptr || p_count < 2)
        return false;
    if (p_path[0] >= s_menubar->count)
        return false;
    TsPlatformMenu *t_menu = s_menubar->items[p_path[0]].submenu;
    if (t_menu == nullptr || !s_menubar->items[p_path[0]].enabled)
        return false;
    TsPlatformRetainMenu(t_menu);
    TsPlatformCallbackSendMenuUpdate(t_menu);
    bool t_chosen = false;
    TsPlatformMenu *t_level = t_menu;
    for (uindex_t i = 1; i < p_count && t_level != nullptr; i++)
    {
        uindex_t t_index = p_path[i];
        if (t_index >= t_level->count || t_level->items[t_index].separator || !t_level->items[t_index].enabled)
            break;
        if (i + 1 == p_count)
        {
            TsPlatformMenuDeliverSelect(t_level, t_index);
            t_chosen = true;
            break;
        }
        t_level = t_level->items[t_index].submenu;
    }
    TsPlatformReleaseMenu(t_menu);
    return t_chosen;
}
