// A menu named by a button's menuName: the buttons of the named stack's
// card are its items, in layer order, shown as a pop-up of the screen. An
// item shows its label (its name without one); a button labelled "-" is a
// separator, a disabled one a disabled item, a hilited check box or radio
// button a marked item, and a cascade button with menu text opens that text
// as its submenu. The pick is delivered as the menu stack's release would
// deliver it: the item hears "mouseUp", the button that owns the menu takes
// the item's place among the card's controls as its menuHistory and hears
// "menuPick".

#include "controls/button.h"

#include "controls/menu_parse.h"
#include "foundation/foundation-unicode.h"
#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "startup/uidc.h"
#include "text/field.h"

#include <vector>

namespace
{
// More items than any menu shows; the rest of the card is left out.
constexpr uint32_t kTsNamedMenuMaxItems = 4096;

// One line of the pop-up: the item button (null for a separator) and its
// place among the card's controls.
struct TsNamedMenuItem
{
    TsObjectHandle *item; // a reference of the button's handle; null for a separator
    uint32_t position;
};

bool IsSeparatorLabel(TsStringRef p_label)
{
    return TsStringGetLength(p_label) == 1 && TsStringGetCharAtIndex(p_label, 0) == '-';
}

// Each line of a cascade item's menu text, one level deeper.
bool AppendSubmenu(TsStringRef x_text, TsStringRef p_menu)
{
    uindex_t t_length = TsStringGetLength(p_menu);
    bool t_line_start = true;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_menu, i);
        if (t_line_start && !TsStringAppendChar(x_text, '\t'))
            return false;
        if (t_char == '\r')
            continue;
        if (!TsStringAppendChar(x_text, t_char))
            return false;
        t_line_start = t_char == '\n';
    }
    // The submenu's last line ends here; the next item starts a line.
    return t_length == 0 || t_line_start || TsStringAppendChar(x_text, '\n');
}

// The menu text and the items of [p_card], in layer order.
class TsNamedMenu
{
public:
    ~TsNamedMenu()
    {
        for (TsNamedMenuItem &t_item : m_items)
            if (t_item.item != nullptr)
                t_item.item->Release();
        if (m_text != nullptr)
            TsValueRelease(m_text);
    }

    bool build(TsCard *p_card)
    {
        if (!TsStringCreateMutable(0, m_text))
            return false;
        for (uint32_t t_layer = 1; t_layer <= kTsNamedMenuMaxItems; t_layer++)
        {
            TsControl *t_control = p_card->getobjbylayer(t_layer);
            if (t_control == nullptr)
                break;
            if (t_control->gettype() != kTsObjectTypeButton || (t_control->getflags() & kTsObjectFlagVisible) == 0)
                continue;
            if (!additem(static_cast<TsButton *>(t_control), t_layer, p_card->getid()))
                return false;
        }
        return true;
    }

    TsStringRef text() const { return m_text; }
    uindex_t count() const { return uindex_t(m_items.size()); }
    const TsNamedMenuItem &at(uindex_t p_index) const { return m_items[p_index]; }
    // The line of the item at [p_position] among the card's controls; -1
    // when none is.
    int32_t lineof(uint32_t p_position) const
    {
        for (size_t i = 0; i < m_items.size(); i++)
            if (m_items[i].item != nullptr && m_items[i].position == p_position)
                return int32_t(i);
        return -1;
    }

private:
    bool additem(TsButton *p_button, uint32_t p_position, uint32_t p_card_id)
    {
        if (!m_items.empty() && !TsStringAppendChar(m_text, '\n'))
            return false;
        TsStringRef t_label = p_button->getlabeltext();
        if (IsSeparatorLabel(t_label))
        {
            m_items.push_back(TsNamedMenuItem{nullptr, p_position});
            return TsStringAppendChar(m_text, '-');
        }
        if ((p_button->getflags() & kTsObjectFlagDisabled) != 0 && !TsStringAppendChar(m_text, '('))
            return false;
        uint8_t t_style = p_button->getstyle();
        if (t_style == kTsButtonStyleCheckbox || t_style == kTsButtonStyleRadio)
        {
            bool t_hilited = p_button->gethilite(p_card_id) != 0;
            const char *t_mark = t_style == kTsButtonStyleRadio ? (t_hilited ? "!r" : "!u") : (t_hilited ? "!c" : "!n");
            if (!TsStringAppendNativeChars(m_text, reinterpret_cast<const char_t *>(t_mark), 2))
                return false;
        }
        if (!TsMenuTextAppendLabel(m_text, t_label))
            return false;
        m_items.push_back(TsNamedMenuItem{p_button->gethandle(), p_position});
        TsStringRef t_menu = p_button->getmenustring();
        if (t_style == kTsButtonStyleMenu && p_button->getmenumode() == kTsButtonMenuCascade && t_menu != nullptr &&
            !TsStringIsEmpty(t_menu))
        {
            if (!TsStringAppendChar(m_text, '\n') || !AppendSubmenu(m_text, t_menu))
                return false;
            // The item's own line break is added by the next item.
            uindex_t t_length = TsStringGetLength(m_text);
            if (t_length != 0 && TsStringGetCharAtIndex(m_text, t_length - 1) == '\n' &&
                !TsStringRemove(m_text, TsRange{t_length - 1, 1}))
                return false;
        }
        return true;
    }

    TsStringRef m_text = nullptr; // owned, mutable
    std::vector<TsNamedMenuItem> m_items;
};

// The 1-based place among the top lines of a menu text of the line whose
// tag (or label without one) is [p_component]; 0 when none is.
class TsTopLineFinder : public IParseMenuCallback
{
public:
    explicit TsTopLineFinder(TsStringRef p_component) : m_component(p_component) {}
    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (m_found != 0 || p_item->depth != 0)
            return true;
        m_line++;
        TsStringRef t_text = p_item->tag != nullptr && !TsStringIsEmpty(p_item->tag) ? p_item->tag : p_item->label;
        if (t_text != nullptr && TsStringIsEqualTo(t_text, m_component, kTsUnicodeCompareOptionExact))
            m_found = m_line;
        return true;
    }
    uint32_t found() const { return m_found; }

private:
    TsStringRef m_component;
    uint32_t m_line = 0;
    uint32_t m_found = 0;
};

// What the pick of [p_button] says of it: its name when the name holds a
// tag, its label otherwise.
TsStringRef PickOf(TsButton *p_button)
{
    TsNameRef t_name = p_button->getname();
    if (p_button->nameistag() && t_name != nullptr && !TsNameIsEmpty(t_name))
        return TsNameGetString(t_name);
    return p_button->getlabeltext();
}

// The path below the first component of [p_pick], when it starts with
// [p_first] and a bar; null otherwise.
TsStringRef SubPick(TsStringRef p_pick, TsStringRef p_first)
{
    uindex_t t_first = TsStringGetLength(p_first);
    uindex_t t_length = TsStringGetLength(p_pick);
    if (t_length <= t_first + 1 || TsStringGetCharAtIndex(p_pick, t_first) != '|')
        return nullptr;
    for (uindex_t i = 0; i < t_first; i++)
        if (TsStringGetCharAtIndex(p_pick, i) != TsStringGetCharAtIndex(p_first, i))
            return nullptr;
    TsStringRef t_rest = nullptr;
    if (!TsStringCopySubstring(p_pick, TsRange{t_first + 1, t_length - t_first - 1}, t_rest))
        return nullptr;
    return t_rest;
}
} // namespace

void TsButton::opennamedmenu()
{
    TsStack *t_menu_stack = TsStackFromObject(m_menu_stack);
    if (m_open_count == 0 || Tsscreen == nullptr || t_menu_stack == nullptr)
        return;
    TsCard *t_card = t_menu_stack->getcurcard() != nullptr ? t_menu_stack->getcurcard() : t_menu_stack->getcards();
    if (t_card == nullptr)
        return;
    TsNamedMenu t_menu;
    if (!t_menu.build(t_card) || t_menu.count() == 0)
        return;
    TsPoint t_at;
    int32_t t_align = -1;
    if (!menuplace(t_at, t_align))
        return;
    if (t_align >= 0)
        t_align = t_menu.lineof(uint32_t(t_align) + 1);
    bool t_list = m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuComboBox;
    m_state |= kTsButtonStateArmed | kTsButtonStateMenuOpen;
    redrawall();

    uint16_t t_index = 0;
    TsStringRef t_pick = nullptr;
    TsStringRef t_title = nullptr;
    TsObjectHandle *t_self = gethandle();
    // A cascade item's submenu is built from its menu text; the other items
    // are single lines whose mode does not matter.
    bool t_chosen = Tsscreen->popupmenu(t_menu.text(), kTsButtonMenuPopup, getlabeltext(), t_at, t_align, t_index,
                                        t_pick, t_title);
    // The scripts of the pick may delete the button or the items: both are
    // reached through their handles from here on.
    if (t_self->Exists())
    {
        m_state &= ~(kTsButtonStateMenuOpen | kTsObjectStatePressed | kTsButtonStateHilited | kTsButtonStateArmed);
        const TsNamedMenuItem *t_line = t_chosen && t_index < t_menu.count() ? &t_menu.at(t_index) : nullptr;
        TsButton *t_item = t_line != nullptr && t_line->item != nullptr && t_line->item->Exists()
                               ? static_cast<TsButton *>(t_line->item->Get())
                               : nullptr;
        TsStringRef t_sub = t_item != nullptr && t_item->getmenumode() == kTsButtonMenuCascade && t_pick != nullptr
                                ? SubPick(t_pick, t_item->getlabeltext())
                                : nullptr;
        if (t_sub != nullptr)
        {
            // The cascade item owns its submenu: the pick, and the line of
            // it chosen, are its own.
            uindex_t t_bar = 0;
            TsAutoStringRef t_first;
            if (!TsStringFirstIndexOfChar(t_sub, '|', 0, kTsUnicodeCompareOptionExact, t_bar))
                t_bar = TsStringGetLength(t_sub);
            if (TsStringCopySubstring(t_sub, TsRange{0, t_bar}, t_first.Out()))
            {
                TsTopLineFinder t_finder(t_first.Get());
                if (TsParseMenuString(t_item->getmenustring(), &t_finder, kTsButtonMenuCascade) && t_finder.found() != 0)
                    t_item->setmenuhistoryprop(uint16_t(t_finder.found() > UINT16_MAX ? UINT16_MAX : t_finder.found()));
            }
            TsObjectHandle *t_item_grip = t_item->gethandle();
            Exec_stat t_stat = t_item->message_with_valueref_args(TsM_menu_pick, t_sub);
            if (t_item_grip->Exists() && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
                TsObjectSendButton(t_item, TsM_mouse_up, m_menubutton != 0 ? m_menubutton : 1);
            t_item_grip->Release();
            TsValueRelease(t_sub);
        }
        else if (t_item != nullptr)
        {
            TsStringRef t_item_pick = TsValueRetain(PickOf(t_item));
            TsObjectSendButton(t_item, TsM_mouse_up, m_menubutton != 0 ? m_menubutton : 1);
            if (t_self->Exists())
            {
                setmenuhistoryprop(uint16_t(t_line->position > UINT16_MAX ? UINT16_MAX : t_line->position));
                if (t_list)
                {
                    if (m_label != nullptr)
                        TsValueRelease(m_label);
                    m_label = TsValueRetain(t_item_pick);
                    m_flags |= kTsButtonFlagHasLabel;
                    if (m_entry != nullptr)
                        m_entry->settext(0, m_label, false);
                }
                Exec_stat t_stat = message_with_valueref_args(TsM_menu_pick, t_item_pick);
                if (t_self->Exists() && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
                    sendbutton(TsM_mouse_up, m_menubutton);
            }
            TsValueRelease(t_item_pick);
        }
        else
            sendbutton(TsM_mouse_release, m_menubutton);
        if (t_self->Exists())
        {
            reseticon();
            redrawall();
        }
    }
    t_self->Release();
    if (t_pick != nullptr)
        TsValueRelease(t_pick);
    if (t_title != nullptr)
        TsValueRelease(t_title);
}

void TsButton::installnamedaccels()
{
    if (!findmenu(true) || m_menu_stack == nullptr)
        return;
    TsStack *t_menu_stack = TsStackFromObject(m_menu_stack);
    TsObject *t_stack = getstack();
    if (t_menu_stack != nullptr && t_stack != nullptr)
        t_menu_stack->installaccels(t_stack);
}
