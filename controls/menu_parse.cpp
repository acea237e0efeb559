// The menu text parser and the accelerator key names. Each line is read in
// two phases, switches then label, the label phase handing the rest of the
// line to the accelerator phase at a "/". Work is linear in the text: each
// line is copied once and every phase only moves forward.

#include "controls/menu_parse.h"

#include "foundation/foundation-unicode.h"

#include <initializer_list>

// Menu modes the parser tells apart.
constexpr uint8_t kTsMenuModeTabbed = 1;
constexpr uint8_t kTsMenuModePulldown = 7;
// In this mode "!", "&" and "/" have no special meaning, so they stay in the label and the
// accelerator phase, which also reads the tag, is not reached.
constexpr uint8_t kTsMenuModeOption = 9;
constexpr uint8_t kTsMenuModeComboBox = 11;

// [SECTION] Tables

struct TsMenuModifierToken
{
    // Must be lower case, since the matching folds the text and not the token. The first match
    // wins, so a longer word has to stand before its own prefix: with "opt" ahead of "option", the
    // text "option X" would leave "ion X" to be read as a key name.
    const char *token;
    uint8_t modifier;
};

// Tried in this order.
static const TsMenuModifierToken kTsMenuModifierTokens[] = {
    {"shift", kTsMenuModifierShift},     {"@", kTsMenuModifierShift},   {"option", kTsMenuModifierOption},
    {"opt", kTsMenuModifierOption},      {"alt", kTsMenuModifierOption}, {"#", kTsMenuModifierOption},
    {"control", kTsMenuModifierControl}, {"ctrl", kTsMenuModifierControl}, {"%", kTsMenuModifierControl},
    {"command", kTsMenuModifierCommand}, {"cmd", kTsMenuModifierCommand}, {"^", kTsMenuModifierCommand},
};

struct TsAcceleratorKey
{
    // The full code, which may use more than 16 bits: "help" is 0x1004FF6A here, but a parsed item
    // stores just the low half, 0xFF6A.
    uint32_t code;
    // Lower case, for the same reason as the modifier tokens.
    const char *name;
};

// Several names share a code: a lookup by code answers the first row.
static const TsAcceleratorKey kTsAcceleratorKeys[] = {
    {0xFFBE, "f1"}, {0xFFBF, "f2"}, {0xFFC0, "f3"}, {0xFFC1, "f4"}, {0xFFC2, "f5"}, {0xFFC3, "f6"},
    {0xFFC4, "f7"}, {0xFFC5, "f8"}, {0xFFC6, "f9"}, {0xFFC7, "f10"}, {0xFFC8, "f11"}, {0xFFC8, "l1"},
    {0xFFC9, "f12"}, {0xFFC9, "l2"}, {0xFFCA, "f13"}, {0xFFCA, "l3"}, {0xFFCB, "f14"}, {0xFFCB, "l4"},
    {0xFFCC, "f15"}, {0xFFCC, "l5"}, {0xFFCD, "f16"}, {0xFFCD, "l6"}, {0xFFCE, "f17"}, {0xFFCE, "l7"},
    {0xFFCF, "f18"}, {0xFFCF, "l8"}, {0xFFD0, "f19"}, {0xFFD0, "l9"}, {0xFFD1, "f20"}, {0xFFD1, "l10"},
    {0xFFD2, "f21"}, {0xFFD2, "r1"}, {0xFFD3, "f22"}, {0xFFD3, "r2"}, {0xFFD4, "f23"}, {0xFFD4, "r3"},
    {0xFFD5, "f24"}, {0xFFD5, "r4"}, {0xFFD6, "f25"}, {0xFFD6, "r5"}, {0xFFD7, "f26"}, {0xFFD7, "r6"},
    {0xFFD8, "f27"}, {0xFFD8, "r7"}, {0xFFD9, "f28"}, {0xFFD9, "r8"}, {0xFFDA, "f29"}, {0xFFDA, "r9"},
    {0xFFDB, "f30"}, {0xFFDB, "r10"}, {0xFFDC, "f31"}, {0xFFDC, "r11"}, {0xFFDD, "f32"}, {0xFFDD, "r12"},
    {0xFFDE, "r13"}, {0xFFDE, "f33"}, {0xFFDF, "f34"}, {0xFFDF, "r14"}, {0xFFE0, "f35"}, {0xFFE0, "r15"},
    {0xFF08, "backspace"}, {0xFF09, "tab"}, {0xFF0A, "linefeed"}, {0xFF0B, "clear"}, {0xFF0D, "return"},
    {0xFF13, "pause"}, {0xFF14, "scroll_lock"}, {0xFF15, "sys_req"}, {0xFF1B, "escape"}, {0xFFFF, "delete"},
    {0xFF50, "home"}, {0xFF51, "left"}, {0xFF52, "up"}, {0xFF53, "right"}, {0xFF54, "down"}, {0xFF57, "end"},
    {0xFF55, "page_up"}, {0xFF55, "pgup"}, {0xFF56, "page_down"}, {0xFF56, "pgdown"}, {0xFF58, "begin"},
    {0xFF60, "select"}, {0xFF61, "print"}, {0xFF62, "execute"}, {0xFF63, "insert"}, {0xFF65, "undo"},
    {0xFF66, "redo"}, {0xFF67, "menu"}, {0xFF68, "find"}, {0xFF69, "cancel"}, {0xFF6B, "break"},
    {0xFF7E, "mode_switch"}, {0xFF7E, "script_switch"}, {0xFF7F, "num_lock"}, {0x1004FF6A, "help"},
    {0xFF80, "kp_space"}, {0xFF89, "kp_tab"}, {0xFF8D, "kp_enter"}, {0xFF8D, "enter"}, {0xFF91, "kp_f1"},
    {0xFF92, "kp_f2"}, {0xFF93, "kp_f3"}, {0xFF94, "kp_f4"}, {0xFF95, "kp_begin"}, {0xFF96, "kp_home"},
    {0xFF97, "kp_left"}, {0xFF98, "kp_up"}, {0xFF99, "kp_right"}, {0xFF9A, "kp_down"}, {0xFF9D, "kp_end"},
    {0xFF9E, "kp_insert"}, {0xFF9F, "kp_delete"}, {0xFF9B, "kp_page_up"}, {0xFF9C, "kp_page_down"},
    {0xFFBD, "kp_equal"}, {0xFFAA, "kp_multiply"}, {0xFFAB, "kp_add"}, {0xFFAC, "kp_separator"},
    {0xFFAD, "kp_subtract"}, {0xFFAE, "kp_decimal"}, {0xFFAF, "kp_divide"}, {0xFFB0, "kp_0"},
    {0xFFB1, "kp_1"}, {0xFFB2, "kp_2"}, {0xFFB3, "kp_3"}, {0xFFB4, "kp_4"}, {0xFFB5, "kp_5"},
    {0xFFB6, "kp_6"}, {0xFFB7, "kp_7"}, {0xFFB8, "kp_8"}, {0xFFB9, "kp_9"}, {0x20, "space"},
};

// ASCII lower case of a code unit; others unchanged.
static unichar_t TsMenuLower(unichar_t p_char)
{
    return p_char >= 'A' && p_char <= 'Z' ? unichar_t(p_char + ('a' - 'A')) : p_char;
}

// Whether [p_text] from [p_pos] to [p_end] begins with [p_token],
// regardless of ASCII case.
static bool TsMenuHasPrefix(TsStringRef p_text, uindex_t p_pos, uindex_t p_end, const char *p_token)
{
    // The end test comes before the read, so a text shorter than the token fails without reading
    // beyond [p_end].
    for (uindex_t i = 0; p_token[i] != '\0'; i++)
        if (p_pos + i >= p_end || TsMenuLower(TsStringGetCharAtIndex(p_text, p_pos + i)) != unichar_t(p_token[i]))
            return false;
    return true;
}

// Whether [p_text] from [p_pos] to [p_end] is exactly [p_name] regardless
// of ASCII case.
static bool TsMenuIsName(TsStringRef p_text, uindex_t p_pos, uindex_t p_end, const char *p_name)
{
    uindex_t t_length = 0;
    while (p_name[t_length] != '\0')
        t_length++;
    // The length has to agree as well, or "f10" would match the row "f1". The subtraction is
    // unsigned, so [p_pos] must not exceed [p_end].
    return p_end - p_pos == t_length && TsMenuHasPrefix(p_text, p_pos, p_end, p_name);
}

// The first key row named by [p_text] from [p_pos] to [p_end]; null when none.
static const TsAcceleratorKey *TsMenuFindKey(TsStringRef p_text, uindex_t p_pos, uindex_t p_end)
{
    for (const TsAcceleratorKey &t_row : kTsAcceleratorKeys)
        if (TsMenuIsName(p_text, p_pos, p_end, t_row.name))
            return &t_row;
    return nullptr;
}

// Answers the row's whole code, high bits included, or 0 for a null or unknown name.
uint32_t TsLookupAcceleratorKeysym(TsStringRef p_name)
{
    if (p_name == nullptr)
        return 0;
    const TsAcceleratorKey *t_row = TsMenuFindKey(p_name, 0, TsStringGetLength(p_name));
    return t_row != nullptr ? t_row->code : 0;
}

// Shared codes answer by row order: 0xFFC8 gives "f11" rather than "l1", and 0xFFDE gives "r13"
// rather than "f33". Reordering rows therefore changes the names returned. The result points into
// the static table and must not be freed; it is null for an unknown code.
const char *TsLookupAcceleratorName(uint32_t p_code)
{
    for (const TsAcceleratorKey &t_row : kTsAcceleratorKeys)
        if (t_row.code == p_code)
            return t_row.name;
    return nullptr;
}

// [SECTION] Items

void TsMenuItem::clear()
{
    // The item owns one reference to each of these strings. Every slot is nulled after its
    // release, so clearing twice releases nothing twice and the item can be filled again.
    for (TsStringRef *t_slot : {&label, &key_name, &tag})
    {
        if (*t_slot != nullptr)
            TsValueRelease(*t_slot);
        *t_slot = nullptr;
    }
    depth = 0;
    flags = 0;
    key = 0;
    modifiers = 0;
    mnemonic = 0;
    menu_mode = 0;
}

void TsMenuItem::assignFrom(const TsMenuItem &p_other)
{
    // Without this test, clear() would drop the very strings that are about to be retained.
    if (this == &p_other)
        return;
    // Releasing first is harmless even when both items share a string, because [p_other] still
    // holds its own reference.
    clear();
    depth = p_other.depth;
    label = p_other.label != nullptr ? TsValueRetain(p_other.label) : nullptr;
    flags = p_other.flags;
    key = p_other.key;
    key_name = p_other.key_name != nullptr ? TsValueRetain(p_other.key_name) : nullptr;
    modifiers = p_other.modifiers;
    mnemonic = p_other.mnemonic;
    tag = p_other.tag != nullptr ? TsValueRetain(p_other.tag) : nullptr;
    menu_mode = p_other.menu_mode;
}

// Replaces [x_slot] with a copy of [p_text] from [p_pos] to [p_end].
static void TsMenuTakeSubstring(TsStringRef &x_slot, TsStringRef p_text, uindex_t p_pos, uindex_t p_end)
{
    // The copy is made before the old value is released, so a failed copy leaves the slot as it
    // was.
    TsStringRef t_copy = nullptr;
    if (!TsStringCopySubstring(p_text, TsRangeMake(p_pos, p_end - p_pos), t_copy))
        return;
    if (x_slot != nullptr)
        TsValueRelease(x_slot);
    x_slot = t_copy;
}

// The label as built so far, as an immutable copy.
static void TsMenuFinishLabel(TsStringRef p_label, TsMenuItem *p_item)
{
    // [p_label] is the mutable buffer of the line being parsed and is released by the parser
    // afterwards, so the item needs a string of its own.
    TsStringRef t_copy = nullptr;
    if (!TsStringCopy(p_label, t_copy))
        return;
    if (p_item->label != nullptr)
        TsValueRelease(p_item->label);
    p_item->label = t_copy;
}

// [SECTION] The phases of a line

void ParseMenuItemTabs(TsStringRef p_line, uindex_t &x_pos, TsMenuItem *p_item)
{
    uindex_t t_length = TsStringGetLength(p_line);
    while (x_pos < t_length && TsStringGetCharAtIndex(p_line, x_pos) == '\t')
    {
        // Adds to the depth already there and leaves [x_pos] on the first character that is no
        // tab.
        p_item->depth++;
        x_pos++;
    }
}

// Consumes leading tabs, "!" switches and "(" marks in any mix, and stops at the first character
// that is none of these. "\t!cBold" gives depth 1 and the marked flag, and leaves [x_pos] on "B"
// for the label phase. Literal characters met on the way go into [p_label], which the label phase
// then continues.
void ParseMenuItemSwitches(TsStringRef p_line, uindex_t &x_pos, TsStringRef p_label, TsMenuItem *p_item)
{
    uindex_t t_length = TsStringGetLength(p_line);
    uint8_t t_mode = p_item->menu_mode;
    while (x_pos < t_length)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_line, x_pos);
        if (t_char == '\t')
        {
            // Only the first run of tabs counts as depth, and option and
            // combo-box menus have no submenus.
            if (p_item->depth == 0 && t_mode != kTsMenuModeOption && t_mode != kTsMenuModeComboBox)
                ParseMenuItemTabs(p_line, x_pos, p_item);
            else
            {
                if (!TsStringAppendChar(p_label, '\t'))
                    return;
                x_pos++;
            }
            continue;
        }
        if (t_char == '!')
        {
            // A "!" that ends the line, or leaves exactly one character after
            // it, is part of the label.
            uindex_t t_left = t_length - x_pos;
            // Once a switch has set the marked or radio flag, a further "!" belongs to the label:
            // "!c!rX" is marked with the label "!rX". The length test keeps a line such as "!c"
            // whole as its own label.
            if ((p_item->flags & (kTsMenuItemRadio | kTsMenuItemMarked)) != 0 || t_mode == kTsMenuModeOption ||
                t_left <= 2)
                return;
            unichar_t t_next = TsStringGetCharAtIndex(p_line, x_pos + 1);
            x_pos += 2;
            switch (t_next)
            {
            // Sets no flag, so another switch may follow: "!n!cX" is still marked.
            case 'n':
                break;
            case 'c':
                p_item->flags |= kTsMenuItemMarked;
                break;
            // A literal "!" does not end the switches: "!!(X" gives the label "!X" on a disabled
            // item.
            case '!':
                if (!TsStringAppendChar(p_label, '!'))
                    return;
                break;
            case 'r':
                p_item->flags |= kTsMenuItemRadio | kTsMenuItemMarked;
                break;
            // The unknown character is consumed too: "!xAbc" is an unmarked radio item labelled
            // "Abc".
            default:
                p_item->flags |= kTsMenuItemRadio;
                break;
            }
            continue;
        }
        if (t_char == '(')
        {
            // The pair is tested before the single mark, so "(((X" reads as a literal "(" and then
            // a disabling one, giving a disabled item labelled "(X".
            if (x_pos + 1 < t_length && TsStringGetCharAtIndex(p_line, x_pos + 1) == '(')
            {
                if (!TsStringAppendChar(p_label, '('))
                    return;
                x_pos += 2;
                continue;
            }
            bool t_was_disabled = (p_item->flags & kTsMenuItemDisabled) != 0;
            x_pos++;
            p_item->flags |= kTsMenuItemDisabled;
            // A second single "(" is dropped and ends the switches: "(!c(X" is disabled and
            // marked, with the label "X".
            if (t_was_disabled)
                return;
            continue;
        }
        return;
    }
}

bool IsEscapeChar(TsStringRef p_line, uindex_t p_pos, uint8_t p_menu_mode)
{
    uindex_t t_length = TsStringGetLength(p_line);
    // A line of one character has no escapes, so a lone backslash is kept as the label.
    if (t_length < 2 || p_pos >= t_length)
        return false;
    unichar_t t_char = TsStringGetCharAtIndex(p_line, p_pos);
    if (t_char == '\\')
        return true;
    // A doubled character needs both inside the line.
    if (p_pos + 1 >= t_length || TsStringGetCharAtIndex(p_line, p_pos + 1) != t_char)
        return false;
    if (t_char == '(')
        return true;
    // In option menus these characters are ordinary, so a doubled one stays doubled there; "(("
    // gives one "(" in every mode.
    return (t_char == '!' || t_char == '&' || t_char == '/') && p_menu_mode != kTsMenuModeOption;
}

// Appends to what the switch phase left in [p_label] and stores the result in the item. "Sa&ve/S"
// collects "Sa", notes mnemonic 3, collects "ve", stores "Save" and passes "S" on as the
// accelerator.
void ParseMenuItemLabel(TsStringRef p_line, uindex_t &x_pos, TsStringRef p_label, TsMenuItem *p_item)
{
    uindex_t t_length = TsStringGetLength(p_line);
    bool t_option = p_item->menu_mode == kTsMenuModeOption;
    while (x_pos < t_length)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_line, x_pos);
        if (IsEscapeChar(p_line, x_pos, p_item->menu_mode))
        {
            // A backslash takes the next character; one that ends the line
            // adds nothing. A doubled character gives one.
            if (t_char == '\\')
            {
                if (x_pos + 1 < t_length && !TsStringAppendChar(p_label, TsStringGetCharAtIndex(p_line, x_pos + 1)))
                    return;
            }
            else if (!TsStringAppendChar(p_label, t_char))
                return;
            // After a backslash that ends the line this goes one past the length; the loop test is
            // "<", so the loop still ends.
            x_pos += 2;
            continue;
        }
        // The position counts from 1 because 0 means no mnemonic: "&File" gives 1. Only the first
        // single "&" is taken; later ones, and one that ends the line, fall through into the
        // label.
        if (t_char == '&' && !t_option && p_item->mnemonic == 0 && x_pos + 1 < t_length)
        {
            p_item->mnemonic = uint32_t(TsStringGetLength(p_label)) + 1;
            x_pos++;
            continue;
        }
        if (t_char == '/' && !t_option)
        {
            // The label has to be stored here, since the accelerator phase takes the whole rest of
            // the line and this function returns after it.
            TsMenuFinishLabel(p_label, p_item);
            x_pos++;
            ParseMenuItemAccelerator(p_line, x_pos, p_item);
            return;
        }
        if (!TsStringAppendChar(p_label, t_char))
            return;
        x_pos++;
    }
    TsMenuFinishLabel(p_label, p_item);
}

// Starts just after the "/". For "Cut/^X|cutIt" the tag is "cutIt", the key text is "^X", the mark
// sets the command modifier and "X" is the key.
void ParseMenuItemAccelerator(TsStringRef p_line, uindex_t &x_pos, TsMenuItem *p_item)
{
    uindex_t t_length = TsStringGetLength(p_line);
    // 1. The tag follows the last "|" of the line, when anything does.
    uindex_t t_end = t_length;
    // Here i - 1 is the index of the bar and i that of the first tag character. A bar that ends
    // the line sets no tag and stays in the key text.
    for (uindex_t i = t_length; i > 0; i--)
        if (TsStringGetCharAtIndex(p_line, i - 1) == '|')
        {
            if (i < t_length)
            {
                TsMenuTakeSubstring(p_item->tag, p_line, i, t_length);
                // The search covers the whole line, so the bar may lie before the "/". Holding the
                // end at [x_pos] makes the key text empty then, and keeps the unsigned differences
                // below from wrapping.
                t_end = i - 1 < x_pos ? x_pos : i - 1;
            }
            break;
        }
    // 2. Only tabbed and pulldown menus have accelerators.
    if (p_item->menu_mode != kTsMenuModeTabbed && p_item->menu_mode != kTsMenuModePulldown)
    {
        x_pos = t_length;
        return;
    }
    // 3. A single character is a command key.
    uindex_t t_pos = x_pos;
    // "Quit/Q" is command Q, while "Quit/%Q" starts from no modifiers and gets control alone. A
    // lone mark, as in "/^", is itself the key.
    p_item->modifiers = t_end - t_pos == 1 ? kTsMenuModifierCommand : 0;
    // 4. Modifier words and marks while two or more characters remain.
    while (t_end - t_pos >= 2)
    {
        if (TsStringGetCharAtIndex(p_line, t_pos) == ' ')
        {
            t_pos++;
            continue;
        }
        bool t_found = false;
        for (const TsMenuModifierToken &t_token : kTsMenuModifierTokens)
            if (TsMenuHasPrefix(p_line, t_pos, t_end, t_token.token))
            {
                p_item->modifiers |= t_token.modifier;
                uindex_t t_size = 0;
                while (t_token.token[t_size] != '\0')
                    t_size++;
                // The next round searches the table from its top again, so words and marks combine
                // in any order, with or without spaces: "shift control F" sets both and leaves "F"
                // as the key.
                t_pos += t_size;
                t_found = true;
                break;
            }
        if (!t_found)
            break;
    }
    // 5. The key: one character, or a key name.
    if (t_end - t_pos == 1)
        p_item->key = TsStringGetCharAtIndex(p_line, t_pos);
    else if (t_end - t_pos >= 2)
    {
        const TsAcceleratorKey *t_row = TsMenuFindKey(p_line, t_pos, t_end);
        if (t_row != nullptr && (t_row->code & 0xFFFF) != 0)
        {
            // The low 16 bits are the key, while the name keeps the spelling used in the line.
            p_item->key = t_row->code & 0xFFFF;
            TsMenuTakeSubstring(p_item->key_name, p_line, t_pos, t_end);
        }
        else
        {
            // An unknown name leaves no accelerator at all, so modifiers already read are dropped
            // with it.
            p_item->key = 0;
            p_item->modifiers = 0;
        }
    }
    else
        p_item->key = 0;
    // 6. Shift only goes with letters.
    if (!TsUnicodeIsAlphabetic(p_item->key))
        p_item->modifiers &= ~kTsMenuModifierShift;
    x_pos = t_length;
}

// The item's menu mode must be set before the call, because both phases read it from there, and
// [p_label] should be empty and mutable, because both append to it.
void ParseMenuItemString(TsStringRef p_line, TsStringRef p_label, TsMenuItem *p_item)
{
    uindex_t t_pos = 0;
    ParseMenuItemSwitches(p_line, t_pos, p_label, p_item);
    ParseMenuItemLabel(p_line, t_pos, p_label, p_item);
}

// [SECTION] The text

bool TsParseMenuString(TsStringRef p_text, IParseMenuCallback *p_callback, uint8_t p_menu_mode)
{
    // Start and End are called once each, even for an empty text or when memory runs out; in the
    // latter case the items before the failure have been delivered and the result is false.
    p_callback->Start();
    bool t_has_tags = false;
    bool t_ok = true;
    uindex_t t_length = p_text != nullptr ? TsStringGetLength(p_text) : 0;
    uindex_t t_start = 0;
    // Every line end ends a line, and the text after the last one is a line
    // too; an empty text has no lines.
    while (t_length != 0 && t_start <= t_length)
    {
        uindex_t t_end = t_start;
        // Only "\n" ends a line. "a\n" has length 2 and gives two items: "a", and an empty one
        // that starts at 2.
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n')
            t_end++;
        TsStringRef t_line = nullptr;
        TsStringRef t_label = nullptr;
        if (!TsStringCopySubstring(p_text, TsRangeMake(t_start, t_end - t_start), t_line) ||
            !TsStringCreateMutable(0, t_label))
        {
            // The line may have been copied before the label buffer failed, so it is released
            // here.
            if (t_line != nullptr)
                TsValueRelease(t_line);
            t_ok = false;
            break;
        }
        // A fresh item for each line, so no flag or string carries over. It lasts for this round
        // only; a callback that keeps it needs its own copy.
        TsMenuItem t_item;
        t_item.menu_mode = p_menu_mode;
        ParseMenuItemString(t_line, t_label, &t_item);
        if (t_item.label == nullptr)
            t_item.label = TsValueRetain(kTsEmptyString);
        // An item without a tag uses its label as the tag, so End is told of tags as soon as one
        // item has a label or tag that is not empty.
        if (t_item.tag == nullptr || TsStringIsEmpty(t_item.tag))
        {
            if (t_item.tag != nullptr)
                TsValueRelease(t_item.tag);
            t_item.tag = TsValueRetain(t_item.label);
        }
        p_callback->ProcessItem(&t_item);
        if (t_item.tag != nullptr && !TsStringIsEmpty(t_item.tag))
            t_has_tags = true;
        TsValueRelease(t_line);
        TsValueRelease(t_label);
        t_start = t_end + 1;
    }
    p_callback->End(t_has_tags);
    return t_ok;
}

// Writes a label so that the parser reads it back as plain text: "a/b" becomes "a\/b", whose slash
// starts no accelerator. On failure [x_text] keeps what was appended so far.
bool TsMenuTextAppendLabel(TsStringRef x_text, TsStringRef p_label)
{
    uindex_t t_length = TsStringGetLength(p_label);
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_label, i);
        // A line end inside a label would split it into two items, so it becomes a space.
        if (t_char == '\n' || t_char == '\r')
            t_char = ' ';
        bool t_escape = t_char == '\\' || t_char == '/' || t_char == '&' || t_char == '!' || t_char == '(' ||
                        t_char == '\t' || t_char == '|' || (i == 0 && t_char == '-');
        if ((t_escape && !TsStringAppendChar(x_text, '\\')) || !TsStringAppendChar(x_text, t_char))
            return false;
    }
    return true;
}
