// The menu text parser: one item per line, with its submenu depth (leading
// tabs), switches ("!" marks, "(" disabled), label with its "&" mnemonic,
// and after "/" the accelerator and "|" tag; and the table of accelerator
// key names.

#ifndef TS_CONTROLS_MENU_PARSE_H
#define TS_CONTROLS_MENU_PARSE_H

#include "foundation/foundation.h"

#include <cstdint>

// Bits of a menu item's flags.
enum : uint8_t
{
    kTsMenuItemDisabled = 0x1,
    kTsMenuItemRadio = 0x2,   // a radio-style mark
    kTsMenuItemMarked = 0x4,  // checked, or the selected radio item
    kTsMenuItemTagPath = 0x8, // the item's path component is its tag
};

// Accelerator modifiers.
enum : uint8_t
{
    kTsMenuModifierShift = 0x1,
    kTsMenuModifierCommand = 0x2,
    kTsMenuModifierOption = 0x4,
    kTsMenuModifierControl = 0x8,
};

// One parsed line. The strings are owned references.
struct TsMenuItem
{
    uint32_t depth = 0;            // leading tabs: the submenu level
    TsStringRef label = nullptr;   // the text shown
    uint8_t flags = 0;             // kTsMenuItem bits
    uint32_t key = 0;              // a character code, or a key code of the name table
    TsStringRef key_name = nullptr; // the key's name as written, when given by name
    uint8_t modifiers = 0;         // kTsMenuModifier bits
    uint32_t mnemonic = 0;         // 1-based place in the label; 0 none
    TsStringRef tag = nullptr;     // the label when the line gives none
    uint8_t menu_mode = 0;

    TsMenuItem() = default;
    TsMenuItem(const TsMenuItem &) = delete;
    TsMenuItem &operator=(const TsMenuItem &) = delete;
    ~TsMenuItem() { clear(); }
    // Releases the strings and puts back the start values.
    void clear();
    // Copies every field of [p_other]; the strings are shared.
    void assignFrom(const TsMenuItem &p_other);
};

// What the parser hands each line to. The item is the parser's: a
// callback reads it and copies (retains) what it keeps.
class IParseMenuCallback
{
public:
    virtual ~IParseMenuCallback() = default;
    virtual bool Start() { return false; }
    virtual bool ProcessItem(TsMenuItem *p_item) = 0;
    // [p_has_tags]: some line ended with a non-empty tag.
    virtual bool End(bool p_has_tags) { return false; }
};

// Parses [p_text] line by line as the menu of a button of menu mode
// [p_menu_mode] (1 tabbed, 7 pulldown, 8 popup, 9 option, 10 cascade, 11
// combo box), calling [p_callback]. False only when memory runs out, the
// items already handed over left as they were.
bool TsParseMenuString(TsStringRef p_text, IParseMenuCallback *p_callback, uint8_t p_menu_mode);

// The phases of one line, from [x_pos] on; each advances [x_pos] past what
// it read. The label is built into the mutable [p_label].
void ParseMenuItemTabs(TsStringRef p_line, uindex_t &x_pos, TsMenuItem *p_item);
void ParseMenuItemSwitches(TsStringRef p_line, uindex_t &x_pos, TsStringRef p_label, TsMenuItem *p_item);
void ParseMenuItemLabel(TsStringRef p_line, uindex_t &x_pos, TsStringRef p_label, TsMenuItem *p_item);
void ParseMenuItemAccelerator(TsStringRef p_line, uindex_t &x_pos, TsMenuItem *p_item);
// Both phases on [p_line] from its start.
void ParseMenuItemString(TsStringRef p_line, TsStringRef p_label, TsMenuItem *p_item);
// Whether the character at [p_pos] starts an escape of the label phase.
bool IsEscapeChar(TsStringRef p_line, uindex_t p_pos, uint8_t p_menu_mode);

// The code of the first key name equal to [p_name] regardless of case; 0
// when none.
uint32_t TsLookupAcceleratorKeysym(TsStringRef p_name);
// The name of the first row with code [p_code]; null when none.
const char *TsLookupAcceleratorName(uint32_t p_code);

// Appends [p_label] to the mutable [x_text] as the label of a menu line
// that reads back as exactly that label in any mode but option: each
// character the parser would take as a switch, mnemonic, accelerator,
// escape, tag or depth is escaped with a backslash, and line ends become
// spaces. False when memory runs out.
bool TsMenuTextAppendLabel(TsStringRef x_text, TsStringRef p_label);

#endif
