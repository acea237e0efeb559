// Platform menus: reference-counted menus of titled items (tag, action,
// accelerator, enabled state, check mark, submenu) the engine builds for the
// menu bar, buttons' pop-up menus and the icon menu; the menu bar and the
// icon menu the backend shows; the builder that turns a button's menu text
// into such a tree; and the engine's handlers of the MenuUpdate and
// MenuSelect callbacks.

#ifndef TS_PLATFORM_MENUS_H
#define TS_PLATFORM_MENUS_H

#include "platform/platform.h"

class TsObject;
class TsButton;

enum TsPlatformMenuItemProperty : uint32_t
{
    kTsPlatformMenuItemPropertyTitle = 1,       // string
    kTsPlatformMenuItemPropertyTag = 2,         // string
    kTsPlatformMenuItemPropertyAction = 3,      // menu item action
    kTsPlatformMenuItemPropertyAccelerator = 4, // accelerator
    kTsPlatformMenuItemPropertyEnabled = 5,     // bool
    kTsPlatformMenuItemPropertySubmenu = 6,     // menu (borrowed when read)
    kTsPlatformMenuItemPropertyHighlight = 7,   // menu item highlight
};

enum TsPlatformMenuItemAction : uint32_t
{
    kTsPlatformMenuItemActionNone = 0,
    kTsPlatformMenuItemActionQuit = 1,
    kTsPlatformMenuItemActionAbout = 2,
    kTsPlatformMenuItemActionPreferences = 3,
    kTsPlatformMenuItemActionUndo = 4,
    kTsPlatformMenuItemActionRedo = 5,
    kTsPlatformMenuItemActionCut = 6,
    kTsPlatformMenuItemActionCopy = 7,
    kTsPlatformMenuItemActionPaste = 8,
    kTsPlatformMenuItemActionClear = 9,
    kTsPlatformMenuItemActionSelectAll = 10,
};

enum TsPlatformMenuItemHighlight : uint32_t
{
    kTsPlatformMenuItemHighlightNone = 0,
    kTsPlatformMenuItemHighlightTick = 1,
    kTsPlatformMenuItemHighlightRadio = 2,
    kTsPlatformMenuItemHighlightDash = 3,
};

// An accelerator value: the key's code point in bits 0 to 16 and the
// modifier bits below; 0 is no accelerator.
typedef uint32_t TsPlatformAccelerator;
enum : uint32_t
{
    kTsPlatformAcceleratorKeyMask = 0x1FFFF,
    kTsPlatformAcceleratorShift = 0x400000,
    kTsPlatformAcceleratorCommand = 0x800000,
    kTsPlatformAcceleratorOption = 0x1000000,
    kTsPlatformAcceleratorControl = 0x2000000,
};

// An item index meaning "at the end" when adding, "no item" when popping up.
const uindex_t kTsPlatformMenuNoItem = 0xFFFFFFFF;

// [SECTION] Menus

// A new empty menu with one reference. False when memory runs out.
[[nodiscard]] bool TsPlatformCreateMenu(TsPlatformMenuRef &r_menu);
void TsPlatformRetainMenu(TsPlatformMenuRef p_menu);
// Drops a reference; the last one releases every submenu and the menu.
void TsPlatformReleaseMenu(TsPlatformMenuRef p_menu);
void TsPlatformSetMenuTitle(TsPlatformMenuRef p_menu, TsStringRef p_title);
// The title; borrowed, empty until set.
TsStringRef TsPlatformGetMenuTitle(TsPlatformMenuRef p_menu);
void TsPlatformCountMenuItems(TsPlatformMenuRef p_menu, uindex_t &r_count);
// Inserts an empty enabled item (a separator) at [index], or at the end for
// kTsPlatformMenuNoItem or any index past it. False when memory runs out.
[[nodiscard]] bool TsPlatformAddMenuItem(TsPlatformMenuRef p_menu, uindex_t p_index);
[[nodiscard]] bool TsPlatformAddMenuSeparatorItem(TsPlatformMenuRef p_menu, uindex_t p_index);
// Removes the item at [index] (nothing past the end), releasing its submenu.
void TsPlatformRemoveMenuItem(TsPlatformMenuRef p_menu, uindex_t p_index);
void TsPlatformRemoveAllMenuItems(TsPlatformMenuRef p_menu);
// The menu whose item holds [menu] as its submenu, and that item's index;
// null and 0 for a menu that is no submenu.
void TsPlatformGetMenuParent(TsPlatformMenuRef p_menu, TsPlatformMenuRef &r_parent, uindex_t &r_index);
bool TsPlatformIsMenuItemSeparator(TsPlatformMenuRef p_menu, uindex_t p_index);
// Reads a property of the item at [index]: the title and tag as new
// strings, the submenu borrowed (null for none), the others by value. An
// index past the end leaves [r_value] as it was.
void TsPlatformGetMenuItemProperty(TsPlatformMenuRef p_menu, uindex_t p_index, TsPlatformMenuItemProperty p_property, TsPlatformPropertyType p_type, void *r_value);
// Sets a property of the item at [index]; a submenu gains a reference and
// one it replaces loses its own. Out-of-range indexes and unknown
// properties change nothing; a menu never becomes a submenu of itself or
// of one of its own submenus.
void TsPlatformSetMenuItemProperty(TsPlatformMenuRef p_menu, uindex_t p_index, TsPlatformMenuItemProperty p_property, TsPlatformPropertyType p_type, const void *p_value);

// Pops [menu] up at [point] (screen coordinates) over [window] (or none),
// the item [item] at the point (kTsPlatformMenuNoItem for none), and runs
// until it closes; a chosen item reaches the engine through the MenuSelect
// callback before this answers. Answers whether an item was chosen.
bool TsPlatformPopUpMenu(TsPlatformMenuRef p_menu, TsPlatformWindowRef p_window, TsPoint p_point, uindex_t p_item);

// The application's menu bar (null for none), shown by the backend at the
// top of its stack windows; one reference is held while it is current.
void TsPlatformSetMenubar(TsPlatformMenuRef p_menu);
void TsPlatformGetMenubar(TsPlatformMenuRef &r_menu);
// Hides and shows the menu bar: while hidden the backend shows no bar,
// the bar set stays current and shows again when shown.
void TsPlatformHideMenubar();
void TsPlatformShowMenubar();
bool TsPlatformIsMenubarHidden();
// The icon menu (null for none): the menu of the status icon where the
// desktop shows one.
void TsPlatformSetIconMenu(TsPlatformMenuRef p_menu);
TsPlatformMenuRef TsPlatformGetIconMenu();
// Start-up and shut-down: the shut-down drops the menu bar and icon menu.
bool TsPlatformInitializeMenu();
void TsPlatformFinalizeMenu();

// [SECTION] The select lock and the quitting state

// Raises and lowers the select lock: while it is raised a chosen item is
// dropped, except the quit item (action quit) chosen by its "q" shortcut,
// which goes through and marks the quitting state.
void TsPlatformLockMenuSelect();
void TsPlatformUnlockMenuSelect();
// Pushes the quit-selected flag and clears it; false when memory runs out
// (nothing pushed). Pop restores the flag pushed last.
[[nodiscard]] bool TsPlatformSaveQuittingState();
void TsPlatformPopQuittingState();
// Whether a quit was chosen since the flag was last cleared; clears it.
bool TsPlatformIsInQuittingState();
// A choice of item [index] of [menu] made by the user, as the backends
// report it: MenuSelect unless the select lock drops it.
void TsPlatformMenuDeliverSelect(TsPlatformMenuRef p_menu, uindex_t p_index);

// [SECTION] The headless menu model

// The answers of the next pop-ups, in order: each the item indexes from
// the top menu down to the item chosen; an empty path dismisses the menu.
// A pop-up with no answer queued is dismissed.
[[nodiscard]] bool TsPlatformHeadlessQueueMenuChoice(const uindex_t *p_path, uindex_t p_count);
void TsPlatformHeadlessClearMenuChoices();
// The last pop-up's point, item to line up and number of items; false
// when no menu was popped up since the last clear.
bool TsPlatformHeadlessGetLastPopUp(TsPoint &r_point, uindex_t &r_item, uindex_t &r_count);
// The user opens the menu bar's menu [path][0] and chooses the item at
// the rest of [path] down its submenus: MenuUpdate for the opened menu
// (its scripts may rebuild it), then MenuSelect for the item. False (nothing chosen) when
// there is no menu bar or the path does not lead to an enabled item.
bool TsPlatformHeadlessChooseMenubarItem(const uindex_t *p_path, uindex_t p_count);

// [SECTION] The engine's side

// Fills [menu] from menu text (parsed in menu mode [mode]) one item a
// line: separators, submenus by the leading tabs, titles, tags, standard
// actions by tag (or, in a menu titled [title] File, Edit or Help, by
// label), accelerators, enabled states and marks. With [button] the
// accelerators are registered for it with the open stacks. False when
// memory runs out.
[[nodiscard]] bool TsPlatformMenuBuild(TsPlatformMenuRef p_menu, TsStringRef p_text, uint8_t p_mode, TsStringRef p_title, TsObject *p_button);
// The action a line of [label] and [tag] gets in a menu titled [title].
uint32_t TsPlatformMenuComputeAction(TsStringRef p_title, TsStringRef p_label, TsStringRef p_tag);
// The code point the menu shows for the engine key [key] (a key code of
// the named keys, or a printable character, lower-cased); 0 for none.
uint32_t TsPlatformMenuMapAcceleratorKey(uint32_t p_key);

// The engine key (a key code of the named keys, or the character) a
// menu's accelerator code point stands for; the inverse of the above.
uint32_t TsPlatformMenuUnmapAcceleratorKey(uint32_t p_codepoint);

// The engine's handlers of MenuUpdate and MenuSelect.
void TsPlatformHandleMenuUpdate(TsPlatformMenuRef p_menu);
void TsPlatformHandleMenuSelect(TsPlatformMenuRef p_menu, uindex_t p_item);
// The choice of the pop-up being tracked, taken (the path a new
// reference); false when none was made since the last take.
bool TsPlatformMenuTakePopUpResult(uint16_t &r_index, TsStringRef &r_path);
// The engine's menu bar: the menus of the menu bar group's visible,
// labelled menu buttons (the default menu bar when no group is set).
void TsPlatformMenuUpdateMenubar();
// The icon menu from text: lines with leading tabs for submenus, "(" for
// disabled, "-" for separators, "label|tag".
void TsPlatformMenuSetIconMenuText(TsStringRef p_text);
// Drops the menu bar state (targets, lock) at shut-down.
void TsPlatformMenuResetEngineState();

#endif
