// What the keyboard and mouse handling of objects, stacks, cards and
// controls shares: the key symbols the events carry, the interface
// settings they read (kept above this floor and reached through pointers
// start-up installs) and small helpers over the input hooks of hooks.h.

#ifndef TS_OBJECTS_INPUT_EVENTS_H
#define TS_OBJECTS_INPUT_EVENTS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"
#include "script/hooks.h"

#include <cstdint>

class TsObject;

// Key symbols: characters are their codes below 0x100.
constexpr uint32_t kTsKeyBackspace = 0xFF08;
constexpr uint32_t kTsKeyTab = 0xFF09;
constexpr uint32_t kTsKeyReturn = 0xFF0D;
constexpr uint32_t kTsKeyEscape = 0xFF1B;
// The scroll wheel as keys: down, up (vertical), right, left (horizontal).
constexpr uint32_t kTsKeyWheelDown = 0xFF1C;
constexpr uint32_t kTsKeyWheelUp = 0xFF1D;
constexpr uint32_t kTsKeyWheelLeft = 0xFF1E;
constexpr uint32_t kTsKeyWheelRight = 0xFF1F;
constexpr uint32_t kTsKeyLeft = 0xFF51;
constexpr uint32_t kTsKeyUp = 0xFF52;
constexpr uint32_t kTsKeyRight = 0xFF53;
constexpr uint32_t kTsKeyDown = 0xFF54;
constexpr uint32_t kTsKeyInsert = 0xFF63;
constexpr uint32_t kTsKeyKeypadFirst = 0xFF80;
constexpr uint32_t kTsKeyEnter = 0xFF8D;
constexpr uint32_t kTsKeyKeypadLast = 0xFFBD;
constexpr uint32_t kTsKeyF1 = 0xFFBE;
constexpr uint32_t kTsKeyF35 = 0xFFE0;
constexpr uint32_t kTsKeyDelete = 0xFFFF;
constexpr uint32_t kTsKeyCopy = 0x1004FF02;
constexpr uint32_t kTsKeyCut = 0x1004FF03;
constexpr uint32_t kTsKeyPaste = 0x1004FF04;
constexpr uint32_t kTsKeyUndo = 0x1004FF65;
constexpr uint32_t kTsKeyHelp = 0x1004FF6A;

// The standard cursors a stack's window shows, by their index among the
// screen's standard cursors.
constexpr uint32_t kTsCursorNone = 0;
constexpr uint32_t kTsCursorArrow = 1;
constexpr uint32_t kTsCursorBrush = 2;
constexpr uint32_t kTsCursorSpray = 3;
constexpr uint32_t kTsCursorEraser = 4;
constexpr uint32_t kTsCursorBucket = 5;
constexpr uint32_t kTsCursorBrowse = 8;
constexpr uint32_t kTsCursorIBeam = 9;
constexpr uint32_t kTsCursorPencil = 11;
constexpr uint32_t kTsCursorDropper = 12;
constexpr uint32_t kTsCursorPlus = 13;
constexpr uint32_t kTsCursorWatch = 14;
constexpr uint32_t kTsCursorHelp = 15;
// No cursor shown yet (a stack's cursor before its first).
constexpr uint32_t kTsCursorUnset = UINT32_MAX;

// The interface settings the event handling reads. Each points at the
// global of the interface properties; start-up installs them, and while
// one is null its default holds (idle rate 200 ms, repeat rate 50 ms, sync
// rate 20 ms, no Emacs keys, navigation arrows on, grouped controls not
// selected, no default cursor chosen, tooltips after 500 ms).
struct TsObjectInputSettings
{
    const uint32_t *idle_rate;
    const uint16_t *repeat_rate;
    const uint16_t *sync_rate;
    const bool *emacs_keys;
    const bool *navigation_arrows;
    const bool *select_grouped;
    const uint32_t *default_cursor_id;
    const uint16_t *double_delta;
    const uint16_t *tooltip_delay;
    const bool *lock_menus; // lockMenus: the menu bar is not rebuilt
    const TsColor *selection_color; // the colour of selection handles
    const bool *centered;           // resizing with the pointer keeps the centre

    uint32_t idlerate() const { return idle_rate != nullptr ? *idle_rate : 200; }
    uint32_t syncrate() const { return sync_rate != nullptr ? *sync_rate : 20; }
    bool emacskeys() const { return emacs_keys != nullptr && *emacs_keys; }
    bool navigationarrows() const { return navigation_arrows == nullptr || *navigation_arrows; }
    bool selectgrouped() const { return select_grouped != nullptr && *select_grouped; }
    TsColor selectioncolor() const { return selection_color != nullptr ? *selection_color : TsColor{}; }
    bool iscentered() const { return centered != nullptr && *centered; }
    bool hasdefaultcursor() const { return default_cursor_id != nullptr && *default_cursor_id != 0; }
    bool lockmenus() const { return lock_menus != nullptr && *lock_menus; }
    uint16_t doubledelta() const { return double_delta != nullptr ? *double_delta : 4; }
};
extern TsObjectInputSettings Tsobjectinputsettings;

// The input hooks, doing nothing while unset.
void TsObjectInputAddTimer(TsObject *p_object, TsNameRef p_name, uint32_t p_delay);
void TsObjectInputCancelMessages(TsObject *p_object, TsNameRef p_name);
bool TsObjectInputIsDragTarget();
// Sends [p_name] to [p_object] with the button number [p_which] as text.
Exec_stat TsObjectSendButton(TsObject *p_object, TsNameRef p_name, uint16_t p_which);

#endif
