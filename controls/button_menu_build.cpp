// A menu button's menu made from its menu text as a stack: a list field for
// combo boxes (and option menus in the Windows 95 look), or one stack of
// item buttons a level, an item that opens a level becoming a cascade whose
// menu is that level; the pick of such a menu delivered to the owner, with
// the path of the levels for an item of a cascade; and the accelerators of
// the items looked up through the built stacks.

#include "controls/button.h"

#include "controls/menu_parse.h"
#include "controls/theme.h"
#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "script/parameter.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "system/system.h"
#include "text/field.h"
#include "text/font.h"

#include <algorithm>
#include <cstring>

namespace
{
// The flags words of the items of a built menu: an item (rectangle style,
// opaque, threeD, visible, traversalOn, autoArm, sharedHilite, showName,
// showHilite, armBorder), the same with the check-box style for a menu with
// marks, and a separator (rectangle style, showBorder, threeD, visible,
// disabled).
constexpr uint32_t kTsMenuItemFlags = 0x20156947;
constexpr uint32_t kTsMenuItemFlagsMarked = 0x20156943;
constexpr uint32_t kTsMenuSeparatorFlags = 0x1927;
// An item is this much taller than the text; a separator this high.
constexpr int32_t kTsMenuItemExtraHeight = 4;
// makemenu tells a separator by this height, since an ordinary item gets its text height plus
// kTsMenuItemExtraHeight. Changing either height must keep the two apart.
constexpr uint16_t kTsMenuSeparatorHeight = 2;
// Levels of a menu at most.
constexpr int32_t kTsMenuMaxLevels = 31;
constexpr uint8_t kTsMenuItemKindItem = 1;
constexpr uint8_t kTsMenuItemKindSeparator = 2;

// The look is Macintosh and no theme is current. makemenu then insets the items by 1 instead of 2
// and holds an option menu to its button's width. applymenulook uses a wider test that also takes
// in themes of the Mac family.
bool EngineMac()
{
    return Tslook == kTsThemeLookMacintosh && Tscurtheme == nullptr;
}

bool AppendText(TsStringRef x_text, const char *p_text)
{
    return TsStringAppendNativeChars(x_text, reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text)));
}

bool HasText(TsStringRef p_text)
{
    return p_text != nullptr && !TsStringIsEmpty(p_text);
}

// Whether a line of [p_text] begins with "!" or "(!": every item of the menu
// then has room for a mark.
bool HasMarks(TsStringRef p_text)
{
    uindex_t t_length = TsStringGetLength(p_text);
    // The first line counts as a line start too. In "Cut\n(!Bold" the newline at index 3 sets the
    // flag again and "(!" at index 4 answers true, while the "!" in "Hi!" is passed over because
    // text comes before it.
    bool t_start = true;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_text, i);
        if (t_start && (t_char == '!' || (t_char == '(' && i + 1 < t_length && TsStringGetCharAtIndex(p_text, i + 1) == '!')))
            return true;
        t_start = t_char == '\n';
    }
    return false;
}

// The text an accelerator shows: its modifiers, then its key's name as
// written or the key as one character.
bool AccelText(const TsMenuItem *p_item, TsStringRef &r_text)
{
    // The text grows in a mutable string, and r_text is written only at the end, so a failure
    // leaves the caller's value alone. Control and shift with the key "S" give "Ctrl+Shift+S": the
    // key is shown in the case it was written in, though m_accelkey keeps it in lower case.
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
        return false;
    // After the first failed append the remaining ones are skipped, and the one check below
    // releases the partial text.
    bool t_ok = true;
    if ((p_item->modifiers & kTsMenuModifierControl) != 0)
        t_ok = t_ok && AppendText(t_text, "Ctrl+");
    if ((p_item->modifiers & kTsMenuModifierCommand) != 0)
        t_ok = t_ok && AppendText(t_text, "Cmd+");
    if ((p_item->modifiers & kTsMenuModifierOption) != 0)
        t_ok = t_ok && AppendText(t_text, "Alt+");
    if ((p_item->modifiers & kTsMenuModifierShift) != 0)
        t_ok = t_ok && AppendText(t_text, "Shift+");
    if (p_item->key_name != nullptr)
        t_ok = t_ok && TsStringAppend(t_text, p_item->key_name);
    else
    {
        uint32_t t_key = p_item->key;
        unichar_t t_char = 0;
        // Keys up to 126 are their own character. In the range from 0x01000000 the low 21 bits are
        // the code point, so 0x010020AC shows as U+20AC. A code point above 0xFFFF does not fit
        // the single unichar_t and is not taken.
        if (t_key <= 126)
            t_char = unichar_t(t_key);
        else if (t_key >= 0x01000000 && t_key <= 0x01FFFFFF && (t_key & 0x1FFFFF) <= 0xFFFF)
            t_char = unichar_t(t_key & 0x1FFFFF);
        t_ok = t_ok && TsStringAppendChars(t_text, &t_char, 1);
    }
    if (!t_ok)
    {
        TsValueRelease(t_text);
        return false;
    }
    return TsStringCopyAndRelease(t_text, r_text);
}
} // namespace

// The parser's callback that makes the item buttons of a built menu, one
// level of the menu at a time.
class TsButtonMenuCallback : public IParseMenuCallback
{
public:
    // The font is borrowed and may be null, in which case no text is measured. Level 0 has the
    // owner as its parent, so makemenu hands the outermost stack to the owner by the same path
    // that hands a submenu to its item.
    TsButtonMenuCallback(TsButton *p_owner, uint32_t p_item_flags, TsFont *p_font, uint16_t p_text_height)
        : m_owner(p_owner), m_item_flags(p_item_flags), m_font(p_font), m_text_height(p_text_height)
    {
        m_levels[0].parent = p_owner;
    }
    // When every level has been made m_current is -1, and the loop has nothing to visit.
    ~TsButtonMenuCallback() override
    {
        // Levels a failure left unmade: their buttons go.
        for (int32_t i = 0; i <= m_current && i < kTsMenuMaxLevels; i++)
            DeleteRing(m_levels[i].buttons);
    }

    bool ProcessItem(TsMenuItem *p_item) override
    {
        // After a failure further items are refused, and End reports the failure.
        if (m_failed)
            return false;
        // One level deeper than the item before, under a level that has
        // buttons; a shallower item closes the levels below it.
        if (int32_t(p_item->depth) > m_current && m_current < kTsMenuMaxLevels - 1 &&
            m_levels[m_current].buttons != nullptr)
        {
            Level &t_new = m_levels[m_current + 1];
            // The slot may have served an earlier submenu at the same depth, so the radio family
            // and the widths must start afresh.
            t_new = Level{};
            // New items are appended, so the one before the ring's head is the last added: the
            // item that opens this level. The cast holds because ProcessItem puts nothing but
            // buttons in the ring.
            t_new.parent = static_cast<TsButton *>(m_levels[m_current].buttons->prev());
            m_current++;
        }
        // Depths 0, 1, 1, 0 open level 1 at the second item and make its stack here at the fourth,
        // before that item joins level 0. An item of depth 3 straight after one of depth 0 still
        // goes into level 1, as one item opens at most one level.
        while (int32_t(p_item->depth) < m_current)
            makemenu();

        TsButton *t_button = new TsButton();
        if (t_button == nullptr)
        {
            m_failed = true;
            return false;
        }
        Level &t_level = m_levels[m_current];
        // The button joins the ring before anything else is set, so from here on the ring owns it
        // and the early returns below need no clean-up.
        TsRingAppend(t_level.buttons, static_cast<TsControl *>(t_button));
        // The name is what a pick reports when the menu has tags; the visible label is set
        // separately at the end.
        TsStringRef t_name_text = HasText(p_item->tag) ? p_item->tag : p_item->label;
        TsAutoNameRef t_name;
        if (t_name_text != nullptr && TsNameCreate(t_name_text, t_name.Out()))
            t_button->setname(t_name.Get());
        t_button->m_menubutton = m_owner->m_menubutton;
        t_button->m_menu_item_kind = kTsMenuItemKindItem;
        // The text tested is the tag if there is one, else the label. A separator returns before
        // any measuring, so it adds nothing to the width of the menu.
        if (t_name_text != nullptr && TsStringGetLength(t_name_text) != 0 && TsStringGetCharAtIndex(t_name_text, 0) == '-')
        {
            t_button->m_flags = kTsMenuSeparatorFlags;
            t_button->m_rect.height = kTsMenuSeparatorHeight;
            t_button->m_menu_item_kind = kTsMenuItemKindSeparator;
            // A separator ends a group of radio items: radio, radio, separator, radio get the
            // families 1, 1 and 2.
            t_level.family++;
            return true;
        }
        // The whole flags word is assigned here, so the disabled, radio and label bits must be set
        // after it or they would be lost.
        t_button->m_flags = m_item_flags;
        t_button->m_rect.height = uint16_t(kTsMenuItemExtraHeight + m_text_height);
        if ((p_item->flags & kTsMenuItemDisabled) != 0)
            t_button->m_flags |= kTsButtonFlagDisabled;
        if ((p_item->flags & kTsMenuItemMarked) != 0)
            t_button->sethilite(0, 1);
        if ((p_item->flags & kTsMenuItemRadio) != 0)
        {
            t_button->m_family = t_level.family;
            // The style is a field of several bits, so it is cleared before the radio style goes
            // in; or-ing alone would mix two styles.
            t_button->m_flags = (t_button->m_flags & ~uint32_t(kTsButtonFlagStyleMask)) | kTsButtonStyleRadio;
        }
        // The field holds 8 bits, so a larger position is held at 255 instead of wrapping round to
        // a wrong one.
        if (m_owner->m_menumode != kTsButtonMenuOption)
            t_button->m_mnemonic = uint8_t(std::min<uint32_t>(p_item->mnemonic, 255));
        // The same condition as in TsButtonAccelRegistrar, so that an item shows an accelerator
        // just when one is registered for it. Shift with a plain letter does not count; a key
        // given by name counts even without modifiers.
        if (m_owner->m_menumode == kTsButtonMenuPulldown && p_item->key != 0 &&
            ((p_item->modifiers & ~kTsMenuModifierShift) != 0 || p_item->key_name != nullptr))
        {
            // (The owner registers the accelerators of its menu text with
            // its stack while its card is shown.)
            t_button->m_accelkey = uint16_t(TsKeySymToLower(p_item->key));
            t_button->m_accelmods = p_item->modifiers;
            TsStringRef t_accel = nullptr;
            if (AccelText(p_item, t_accel))
            {
                if (t_button->m_acceltext != nullptr)
                    TsValueRelease(t_button->m_acceltext);
                t_button->m_acceltext = t_accel;
            }
        }
        TsGAffineTransform t_transform = TsGAffineTransformMakeIdentity();
        // Labels and accelerators are measured as two columns, each with its own maximum. The
        // widest label and the widest accelerator may come from different items, and makemenu adds
        // the two.
        if (m_font != nullptr && p_item->label != nullptr)
            t_level.widest_label = std::max(t_level.widest_label, TsFontMeasureText(m_font, p_item->label, t_transform));
        if (m_font != nullptr && HasText(t_button->m_acceltext))
            t_level.widest_accel =
                std::max(t_level.widest_accel, TsFontMeasureText(m_font, t_button->m_acceltext, t_transform));
        if (t_button->m_label != nullptr)
            TsValueRelease(t_button->m_label);
        // A missing label becomes the empty string, so an item that is no separator has a label it
        // holds a reference to.
        t_button->m_label = TsValueRetain(p_item->label != nullptr ? p_item->label : kTsEmptyString);
        t_button->m_flags |= kTsButtonFlagHasLabel;
        return true;
    }

    bool End(bool p_has_tags) override
    {
        // Whether the text has tags arrives with the end of the parse, after the items were made,
        // so buildmenu passes the flag on to them in a second walk with setmenutagflag.
        m_owner->m_name_is_tag = p_has_tags;
        // Levels close from the deepest up. Each makemenu lowers m_current by one, and making
        // level 0 leaves it at -1.
        while (m_current >= 0 && !m_failed)
            makemenu();
        return !m_failed;
    }

private:
    // What is gathered for one depth of the menu while its items are still arriving.
    struct Level
    {
        TsButton *parent = nullptr;   // the owner for level 0, else the item that opens the level
        TsControl *buttons = nullptr; // owned ring until makemenu hands it to the level's stack
        // The number of the current radio group within this level.
        uint16_t family = 1;
        int32_t widest_label = 0;
        int32_t widest_accel = 0;
    };

    // Each control is unlinked before it is deleted, so the ring stays whole for the next step;
    // removing the last one leaves the head null.
    static void DeleteRing(TsControl *&x_ring)
    {
        while (x_ring != nullptr)
        {
            TsControl *t_control = x_ring;
            TsRingRemove(x_ring, t_control);
            delete t_control;
        }
    }

    // Lays out the current level's buttons and makes its stack; the level
    // above becomes current.
    void makemenu()
    {
        // The index is kept because m_current moves up at once, which also lets the loops of
        // ProcessItem and End finish when a step below fails.
        int32_t t_index = m_current;
        Level &t_level = m_levels[t_index];
        m_current--;
        int32_t t_parent_need = 0;
        TsGAffineTransform t_transform = TsGAffineTransformMakeIdentity();
        // The item that opens this level needs its own label's width plus 16. With a label of 40
        // that is 56, which is passed to the level above at the end. Level 0 has no such item.
        if (t_index >= 1 && m_font != nullptr)
        {
            TsStringRef t_parent_name = t_level.parent->getlabeltext();
            t_parent_need = (t_parent_name != nullptr ? TsFontMeasureText(m_font, t_parent_name, t_transform) : 0) + 16;
        }
        // The flags are shared by the whole menu, so a mark found by HasMarks makes room in every
        // level.
        bool t_marked = (m_item_flags & kTsButtonFlagStyleMask) == kTsButtonStyleCheckbox ||
                        (m_item_flags & kTsButtonFlagStyleMask) == kTsButtonStyleRadio;
        // Widths of 50 for accelerators and 60 for labels with margins of 4 and 4 give 50 + 60 +
        // 12 + 8 = 130. A menu with marks adds 4 + 13 and comes to 147.
        int32_t t_width = t_level.widest_accel + t_level.widest_label + 12 + (m_owner->getleftmargin() & 0xFF) +
                          (m_owner->m_right_margin & 0xFF);
        if (t_marked)
            t_width += m_owner->getleftmargin() + 13;
        // A button 120 wide and 20 high asks for at least 120 - 20 - 12 = 88.
        if (EngineMac() && m_owner->m_menumode == kTsButtonMenuOption)
            t_width = std::max(t_width, int32_t(m_owner->m_rect.width) - int32_t(m_owner->m_rect.height) - 12);
        // The limits keep the width, even with both insets added, within the 16 bits of a
        // rectangle.
        t_width = std::clamp(t_width, 1, 32000);
        int32_t t_inset = EngineMac() ? 1 : 2;
        int32_t t_y = t_inset;
        TsControl *t_head = t_level.buttons;
        TsControl *t_control = t_head;
        if (t_control != nullptr)
            do
            {
                TsRectangle t_rect = t_control->getrect();
                // With an inset of 2 and items 18 high, the first item is at 2, a separator after
                // it at 22 and the next item at 26: the separator takes its own 2 and a gap of 2
                // on either side.
                bool t_separator = t_rect.height == kTsMenuSeparatorHeight;
                if (t_separator)
                    t_y += 2;
                t_control->setrect(TsRectangle{int16_t(t_inset), int16_t(std::min(t_y, 32000)), uint16_t(t_width),
                                               t_rect.height});
                t_y += t_rect.height;
                if (t_separator)
                    t_y += 2;
                t_control = static_cast<TsControl *>(t_control->next());
            } while (t_control != t_head);
        TsStack *t_stack = new TsStack();
        if (t_stack == nullptr)
        {
            m_failed = true;
            return;
        }
        // The parent of a built stack is a button, not a stack. docascade and closesiblingcascades
        // climb from a level to the item or owner that opened it through this link.
        t_stack->setparent(t_level.parent);
        if (!t_stack->createmenu(t_level.buttons, uint16_t(t_width + 2 * t_inset),
                                 uint16_t(std::clamp(t_y + t_inset, 1, 32000))))
        {
            delete t_stack;
            m_failed = true;
            return;
        }
        // The stack has the ring now; the level must not keep a pointer through which DeleteRing
        // could delete the same buttons again.
        t_level.buttons = nullptr;
        // The accelerator search, setmenutagflag and the cascade methods test this mark before
        // they walk the items. A list menu made by buildmenu is not marked, so they pass it by.
        t_stack->setbuiltmenu(true);
        m_owner->applymenulook(t_stack, false);
        // Unlisted (short of memory), the menu works the same: the panel list
        // only turns a window's points to the screen for the colour dropper.
        if (Tsdispatcher != nullptr)
            (void)Tsdispatcher->appendpanel(t_stack);
        TsButton *t_parent = t_level.parent;
        // From here the button owns the stack, and deletebuiltmenu is the way to be rid of it.
        t_parent->m_menu_stack = t_stack;
        t_parent->m_menu_owned = true;
        if (t_parent != m_owner)
        {
            // An item turns into a cascade only when its level is made, so its earlier check or
            // radio style is replaced here. Having lost that style it gets the room for a mark as
            // extra left margin, 4 + 13 = 17 for an owner's margin of 4.
            t_parent->m_menumode = kTsButtonMenuCascade;
            t_parent->m_flags = (t_parent->m_flags & ~uint32_t(kTsButtonFlagStyleMask)) | kTsButtonStyleMenu;
            if (t_marked)
                t_parent->m_left_margin = int16_t(t_parent->m_left_margin + m_owner->getleftmargin() + 13);
        }
        // This must come before the level above is laid out, and it does, because deeper levels
        // are made first.
        if (t_index >= 1)
            m_levels[t_index - 1].widest_label = std::max(m_levels[t_index - 1].widest_label, t_parent_need);
    }

    TsButton *m_owner;
    uint32_t m_item_flags;
    Level m_levels[kTsMenuMaxLevels];
    int32_t m_current = 0;
    TsFont *m_font;
    uint16_t m_text_height;
    bool m_failed = false;
};

// Decides between the two branches of buildmenu, and keeps a list menu away from the platform.
bool TsButton::wantslistmenu() const
{
    return m_menumode == kTsButtonMenuComboBox || (m_menumode == kTsButtonMenuOption && Tslook == kTsThemeLookWindows95);
}

// When this is true findmenu builds no stack, and openmenu, finding none, passes the menu text to
// the screen. A pulldown qualifies only if it shows its border.
bool TsButton::wantsplatformmenu() const
{
    if (wantslistmenu() || !TsThemeIsNative())
        return false;
    return m_menumode == kTsButtonMenuPopup || m_menumode == kTsButtonMenuOption ||
           (m_menumode == kTsButtonMenuPulldown && (m_flags & kTsButtonFlagShowBorder) != 0);
}

// Needs the card that createmenu gives the stack, so it is called after it. Lists outside Motif
// and all menus in a Mac look get a flat border of 1; other menus keep the border their card came
// with.
void TsButton::applymenulook(TsStack *p_menu, bool p_list)
{
    TsCard *t_card = p_menu->getcurcard();
    if (t_card == nullptr)
        return;
    bool t_mac_family = Tslook == kTsThemeLookMacintosh || TsThemeIsMacFamily();
    if ((p_list && Tslook != kTsThemeLookMotif) || t_mac_family)
    {
        t_card->setborderwidth(1);
        if (t_mac_family || p_list)
            t_card->setflag(false, kTsObjectFlag3D);
    }
}

bool TsButton::buildmenu()
{
    // An existing menu is kept and reported as success, so a caller that wants a fresh one must
    // call deletebuiltmenu first, as openmenu does.
    if (m_menu_stack != nullptr || !HasText(m_menustring))
        return m_menu_stack != nullptr;
    uint16_t t_text_height = geteffectivetextheight();
    if (wantslistmenu())
    {
        // Lines are newlines plus one, so a newline at the end counts as one more line.
        uint32_t t_lines = 1;
        uindex_t t_length = TsStringGetLength(m_menustring);
        for (uindex_t i = 0; i < t_length; i++)
            if (TsStringGetCharAtIndex(m_menustring, i) == '\n')
                t_lines++;
        // Three lines with m_menulines at 2 and a text height of 14 give a scrollbar, two lines
        // shown and a height of 2 * 14 + 4 = 32. With m_menulines at 0 one line is still shown.
        bool t_scrollbar = m_menulines < t_lines;
        uint32_t t_shown = t_scrollbar ? m_menulines : t_lines;
        if (t_shown == 0)
            t_shown = 1;
        int32_t t_height = std::clamp(int32_t(t_shown) * t_text_height + 4, 4, 32000);
        TsField *t_field = new TsField();
        if (t_field == nullptr)
            return false;
        t_field->setupmenu(m_menustring, t_text_height, t_scrollbar);
        // The field lies inside the stack by this much on each side, so a menu 32 high has a field
        // of 30, or 28 in Motif.
        int32_t t_inset = Tslook == kTsThemeLookMotif ? 2 : 1;
        t_field->setrect(TsRectangle{int16_t(t_inset), int16_t(t_inset), uint16_t(std::max(int32_t(m_rect.width) - 2 * t_inset, 1)),
                                     uint16_t(std::max(t_height - 2 * t_inset, 1))});
        TsStack *t_stack = new TsStack();
        if (t_stack == nullptr)
        {
            delete t_field;
            return false;
        }
        t_stack->setparent(this);
        TsControl *t_ring = nullptr;
        TsRingAppend(t_ring, static_cast<TsControl *>(t_field));
        // Until createmenu succeeds the field belongs to this method, so it is deleted separately
        // from the stack.
        if (!t_stack->createmenu(t_ring, std::max<uint16_t>(m_rect.width, 1), uint16_t(t_height)))
        {
            delete t_field;
            delete t_stack;
            return false;
        }
        applymenulook(t_stack, true);
        if (Tsdispatcher != nullptr)
            (void)Tsdispatcher->appendpanel(t_stack); // unlisted, it works the same, as above
        // Set or cleared at each build, so the bit follows the menu just made; deletebuiltmenu
        // clears it again.
        if (t_scrollbar)
            m_state |= kTsButtonStateListScrollbar;
        else
            m_state &= ~kTsButtonStateListScrollbar;
        m_menu_stack = t_stack;
        m_menu_owned = true;
        return true;
    }

    // The items of a menu with marks leave room for them.
    uint32_t t_flags = HasMarks(m_menustring) ? kTsMenuItemFlagsMarked : kTsMenuItemFlags;
    // The items of a disabled button all start disabled, whatever their own text says.
    if ((m_flags & kTsButtonFlagDisabled) != 0)
        t_flags |= kTsButtonFlagDisabled;
    TsNameRef t_font_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    getfontattsnew(t_font_name, t_size, t_style);
    TsFont *t_font = nullptr;
    // Without a font the menu is still built, its width coming from the margins and fixed amounts
    // alone.
    if (t_font_name == nullptr || !TsFontCreate(t_font_name, TsFontStyleFromTextStyle(t_style), t_size, t_font))
        t_font = nullptr;
    {
        // A parse that runs out of memory leaves what it made of the levels
        // (or nothing): the menu is whatever it holds.
        TsButtonMenuCallback t_callback(this, t_flags, t_font, t_text_height);
        (void)TsParseMenuString(m_menustring, &t_callback, m_menumode);
    }
    // The callback borrows the font, so it is released after the block has ended the callback's
    // life.
    if (t_font != nullptr)
        TsFontRelease(t_font);
    setmenutagflag(m_name_is_tag);
    freetabs();
    // The stack of level 0 decides the result, since it is the one makemenu gives to this button.
    return m_menu_stack != nullptr;
}

// Goes through the items of this button's own built menu and calls itself for each cascade, so
// every level gets the same flag. docascade later reads it from the item it starts at.
void TsButton::setmenutagflag(bool p_flag)
{
    TsStack *t_menu = m_menu_owned ? TsStackFromObject(m_menu_stack) : nullptr;
    if (t_menu == nullptr || !t_menu->isbuiltmenu())
        return;
    TsControl *t_head = t_menu->getcontrols();
    TsControl *t_control = t_head;
    if (t_control != nullptr)
        do
        {
            TsButton *t_item = dynamic_cast<TsButton *>(t_control);
            if (t_item != nullptr)
            {
                t_item->m_name_is_tag = p_flag;
                if (t_item->m_menumode == kTsButtonMenuCascade)
                    t_item->setmenutagflag(p_flag);
            }
            t_control = static_cast<TsControl *>(t_control->next());
        } while (t_control != t_head);
}

void TsButton::deletebuiltmenu()
{
    // The stack is noted and the members are cleared before anything is closed, so code reached
    // from close finds a button without a menu and cannot delete the stack twice. A stack that is
    // not owned is just let go.
    TsStack *t_menu = m_menu_owned ? TsStackFromObject(m_menu_stack) : nullptr;
    m_menu_owned = false;
    m_menu_stack = nullptr;
    m_state &= ~kTsButtonStateListScrollbar;
    if (t_menu == nullptr)
        return;
    if (t_menu->getopencount() != 0)
        t_menu->close();
    // The dispatcher's list must drop the stack before it is deleted, or it would keep a dangling
    // pointer.
    if (Tsdispatcher != nullptr)
        Tsdispatcher->removepanel(t_menu);
    // The stack goes with its card and items (an item's own submenu goes
    // with the item). Its parent is no stack: nothing else holds it.
    delete t_menu;
}

// Tries this item first, then the submenu of a cascade. On success the caller owns r_pick and must
// release it.
bool TsButton::findmenuaccel(uint32_t p_key, uint16_t p_modifiers, bool p_by_name, TsStringRef &r_pick, bool &r_disabled)
{
    auto t_component = [&]() -> TsStringRef {
        TsNameRef t_name = getname();
        if (p_by_name && t_name != nullptr && !TsNameIsEmpty(t_name))
            return TsNameGetString(t_name);
        TsStringRef t_label = getlabeltext();
        return t_label != nullptr ? t_label : kTsEmptyString;
    };
    // An m_accelkey of 0 means no accelerator; without that test a key of 0 would match every such
    // item. The modifiers must be equal, not merely included.
    if (m_accelkey != 0 && m_accelkey == (p_key & 0xFFFF) && m_accelmods == p_modifiers)
    {
        r_pick = TsValueRetain(t_component());
        r_disabled = (m_flags & kTsButtonFlagDisabled) != 0;
        return true;
    }
    TsStack *t_sub = m_menumode == kTsButtonMenuCascade ? TsStackFromObject(m_menu_stack) : nullptr;
    if (t_sub == nullptr)
        return false;
    // Kept in locals so that r_pick and r_disabled change only when the whole path has been made.
    TsStringRef t_sub_pick = nullptr;
    bool t_disabled = false;
    if (!t_sub->findaccel(p_key, t_sub_pick, t_disabled) || t_sub_pick == nullptr)
        return false;
    TsStringRef t_path = nullptr;
    // Each cascade puts its own name in front as the search returns: "One" found under "Recent"
    // becomes "Recent|One", and one more level outside adds its name before that.
    bool t_made = TsStringFormat(t_path, "%@|%@", t_component(), t_sub_pick);
    TsValueRelease(t_sub_pick);
    if (!t_made)
        return false;
    r_pick = t_path;
    r_disabled = t_disabled;
    return true;
}

void TsButton::docascade(TsStringRef p_pick, uint16_t p_which)
{
    // A button with a menu name or text of its own, or one that is no cascade, is the owner itself
    // and gets the pick at once. The rest of the method is for items that got their level from
    // makemenu.
    bool t_own = (m_menuname != nullptr && !TsNameIsEmpty(m_menuname)) || HasText(m_menustring);
    if (t_own || m_menumode != kTsButtonMenuCascade)
    {
        // The script of the pick may delete the button, so the handle is asked before it is used
        // again.
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return;
        Exec_stat t_stat = message_with_valueref_args(TsM_menu_pick, p_pick);
        // A mouseUp follows only if the script passed the pick on or did not handle it. With
        // p_which at 0 the button number noted in m_menubutton is used.
        if (t_self->Exists() && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
            sendbutton(TsM_mouse_up, p_which != 0 ? p_which : m_menubutton);
        t_self->Release();
        return;
    }
    // An item of a cascade: the path from the owner's level down to the
    // pick, delivered to the owner from the event loop.
    TsAutoStringRef t_path;
    if (!TsStringMutableCopy(p_pick, t_path.Out()))
        return;
    TsButton *t_current = this;
    TsButton *t_top = nullptr;
    // With "One" picked in the level of "Recent", itself an item of the owner's menu, the first
    // round makes "Recent|One" and stops at the owner, whose own name is left out. The guard ends
    // the climb after 32 rounds even if the parents form a ring.
    for (int32_t t_guard = 0; t_current != nullptr && t_guard < kTsMenuMaxLevels + 1; t_guard++)
    {
        TsStack *t_level = TsStackFromObject(t_current->getstack());
        TsButton *t_up = t_level != nullptr ? dynamic_cast<TsButton *>(t_level->getparent()) : nullptr;
        if (t_up == nullptr)
            break;
        TsNameRef t_name = t_current->getname();
        TsStringRef t_component = m_name_is_tag && t_name != nullptr && !TsNameIsEmpty(t_name)
                                      ? TsNameGetString(t_name)
                                      : t_current->getlabeltext();
        const unichar_t t_bar = '|';
        // Both go in at position 0, so the bar has to be inserted before the component that stands
        // to its left.
        if (!TsStringInsertChars(t_path.Get(), 0, &t_bar, 1) ||
            (t_component != nullptr && !TsStringInsert(t_path.Get(), 0, t_component)))
            return;
        t_up->m_state |= kTsButtonStateCascadeHandled;
        t_top = t_up;
        t_current = t_up;
        // The first button above that is no cascade is the owner of the whole menu, and the pick
        // goes to it.
        if (t_up->m_menumode != kTsButtonMenuCascade)
            break;
    }
    if (t_top == nullptr || Tsscreen == nullptr)
        return;
    TsAutoStringRef t_pick;
    if (!TsStringCopy(t_path.Get(), t_pick.Out()))
        return;
    // The queue takes the parameter over.
    TsParameter *t_param = new TsParameter;
    if (t_param == nullptr)
        return;
    t_param->setvalueref_argument(t_pick.Get());
    Tsscreen->addmessage(t_top, TsM_menu_pick, TsS_time(), t_param);
}

// Closes the submenu another item of the same level has open. False means this button is gone, or
// no handle could be had, and the caller must not touch it again.
bool TsButton::closesiblingcascades()
{
    TsStack *t_level = TsStackFromObject(getstack());
    if (t_level == nullptr || !t_level->isbuiltmenu())
        return true;
    TsButton *t_owner = dynamic_cast<TsButton *>(t_level->getparent());
    TsButton *t_open = t_owner != nullptr ? t_owner->opencascadeitem() : nullptr;
    // No other cascade is open, or the open one is this item's own, which must stay.
    if (t_open == nullptr || t_open == this)
        return true;
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return false;
    t_open->closemenu(false, true);
    t_open->m_state &= ~(kTsButtonStateArmed | kTsObjectStatePressed);
    t_open->reseticon();
    t_open->redrawall();
    // Read from the handle before it is released, since closing the other menu may have deleted
    // this button.
    bool t_alive = t_self->Exists();
    t_self->Release();
    return t_alive;
}

// Looks at the direct items of this button's menu, not deeper, and gives the first cascade whose
// menu is open.
TsButton *TsButton::opencascadeitem() const
{
    TsStack *t_menu = TsStackFromObject(m_menu_stack);
    // While the menu itself is closed none of its cascades is reported. List menus and menus found
    // by name are not marked as built and give null as well.
    if (t_menu == nullptr || !t_menu->isbuiltmenu() || t_menu->getopencount() == 0)
        return nullptr;
    TsControl *t_head = t_menu->getcontrols();
    TsControl *t_control = t_head;
    if (t_control != nullptr)
        do
        {
            TsButton *t_item = dynamic_cast<TsButton *>(t_control);
            if (t_item != nullptr && t_item->m_menumode == kTsButtonMenuCascade && t_item->isnamedmenuopen())
                return t_item;
            t_control = static_cast<TsControl *>(t_control->next());
        } while (t_control != t_head);
    return nullptr;
}
