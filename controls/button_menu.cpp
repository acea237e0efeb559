// A menu button's menu: the stack a menu name names, or the menu made from
// the menu text, shown as a pop-up of the screen when the button is
// pressed; the pick it gives delivered as "menuPick"; a pulldown's
// accelerators registered with the stacks and looked up by key.

#include "controls/button.h"

#include "controls/menu_parse.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "startup/uidc.h"
#include "text/field.h"

#include <vector>

namespace
{
constexpr uint16_t kAcceleratorModifierMask = 0x0F; // caps lock never counts

bool HasText(TsStringRef p_text)
{
    return p_text != nullptr && !TsStringIsEmpty(p_text);
}

// Registers the accelerators of a pulldown's items for its owner: keys
// with a modifier other than shift, and keys given by name.
class TsButtonAccelRegistrar : public IParseMenuCallback
{
public:
    TsButtonAccelRegistrar(TsObject *p_owner, TsStack *p_stack) : m_owner(p_owner), m_stack(p_stack) {}
    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (p_item->key == 0)
            return true;
        if ((p_item->modifiers & ~kTsMenuModifierShift) == 0 && p_item->key_name == nullptr)
            return true;
        if (Tsstacks != nullptr && !Tsstacks->addaccelerator(m_owner, m_stack, TsKeySymToLower(p_item->key), p_item->modifiers))
            return false;
        m_count++;
        return true;
    }
    uint32_t count() const { return m_count; }

private:
    TsObject *m_owner;
    TsStack *m_stack;
    uint32_t m_count = 0;
};

// Finds the first item whose accelerator is [key] with [modifiers]: the
// path of tags to it and its disabled flag.
class TsButtonAccelFinder : public IParseMenuCallback
{
public:
    TsButtonAccelFinder(uint32_t p_key, uint16_t p_modifiers) : m_key(p_key), m_modifiers(p_modifiers) {}
    ~TsButtonAccelFinder() override
    {
        for (TsStringRef t_component : m_components)
            if (t_component != nullptr)
                TsValueRelease(t_component);
    }
    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (m_found)
            return false;
        size_t t_depth = p_item->depth < m_components.size() ? p_item->depth : m_components.size();
        while (m_components.size() > t_depth)
        {
            if (m_components.back() != nullptr)
                TsValueRelease(m_components.back());
            m_components.pop_back();
        }
        TsStringRef t_component = HasText(p_item->tag) ? p_item->tag : p_item->label;
        m_components.push_back(t_component != nullptr ? TsValueRetain(t_component) : nullptr);
        if (p_item->key != 0 && TsKeySymToLower(p_item->key) == m_key && p_item->modifiers == m_modifiers)
        {
            m_found = true;
            m_disabled = (p_item->flags & kTsMenuItemDisabled) != 0;
        }
        return true;
    }
    bool found() const { return m_found; }
    bool disabled() const { return m_disabled; }
    bool path(TsStringRef &r_path) const
    {
        TsStringRef t_path = nullptr;
        if (!TsStringCreateMutable(0, t_path))
            return false;
        for (size_t i = 0; i < m_components.size(); i++)
            if ((i != 0 && !TsStringAppendChar(t_path, '|')) ||
                (m_components[i] != nullptr && !TsStringAppend(t_path, m_components[i])))
            {
                TsValueRelease(t_path);
                return false;
            }
        return TsStringCopyAndRelease(t_path, r_path);
    }

private:
    uint32_t m_key;
    uint16_t m_modifiers;
    bool m_found = false;
    bool m_disabled = false;
    std::vector<TsStringRef> m_components;
};
} // namespace

bool TsButton::findmenu(bool p_accels_only)
{
    // An item that opens a level of a built menu has that level.
    if (m_menu_owned && m_menu_stack != nullptr && !HasText(m_menustring))
        return true;
    if (m_menuname != nullptr && !TsNameIsEmpty(m_menuname))
    {
        if (m_menu_stack == nullptr)
        {
            TsStack *t_stack = TsStackFromObject(getstack());
            if (t_stack != nullptr)
            {
                Tserrorlock++;
                TsStack *t_menu = t_stack->findstackname(m_menuname);
                Tserrorlock--;
                if (t_menu != nullptr && t_menu != t_stack && t_menu->addneed(this))
                    m_menu_stack = t_menu;
            }
        }
        return m_menu_stack != nullptr;
    }
    if (!HasText(m_menustring) || getstyle() != kTsButtonStyleMenu)
        return false;
    if (m_menumode == kTsButtonMenuTabbed)
    {
        settabs();
        return false;
    }
    registermenuaccels();
    // The platform's menu is made as it opens; the others are stacks made
    // now.
    if (wantsplatformmenu())
        return true;
    return buildmenu();
}

void TsButton::registermenuaccels()
{
    if (m_menumode != kTsButtonMenuPulldown || m_menu_accels || getstyle() != kTsButtonStyleMenu ||
        !HasText(m_menustring))
        return;
    TsStack *t_stack = TsStackFromObject(getstack());
    TsButtonAccelRegistrar t_registrar(this, t_stack);
    if (t_stack != nullptr && TsParseMenuString(m_menustring, &t_registrar, m_menumode))
        m_menu_accels = true;
    else if (Tsstacks != nullptr && t_registrar.count() != 0)
        Tsstacks->deleteaccelerator(this, nullptr);
}

void TsButton::freemenu(bool p_force)
{
    if (m_menu_stack != nullptr && m_menu_owned)
    {
        // An open menu stays until it closes; without force a menu whose
        // text is now empty stays too.
        if (isnamedmenuopen() || (!p_force && !HasText(m_menustring)))
            return;
        deletebuiltmenu();
    }
    else if (m_menu_stack != nullptr)
    {
        // An open menu stays until it closes.
        if (isnamedmenuopen())
            return;
        TsStack *t_menu = TsStackFromObject(m_menu_stack);
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_menu != nullptr)
        {
            if (t_stack != nullptr)
                t_menu->removeaccels(t_stack);
            t_menu->removeneed(this);
        }
        m_menu_stack = nullptr;
        return;
    }
    if (!p_force && !HasText(m_menustring))
        return;
    if (m_menu_accels && Tsstacks != nullptr)
    {
        Tsstacks->deleteaccelerator(this, nullptr);
        // The button's own accelerator goes with them; it comes back.
        if (m_accel_registered)
        {
            TsStack *t_stack = TsStackFromObject(getstack());
            m_accel_registered = t_stack != nullptr && Tsstacks->addaccelerator(this, t_stack, m_accelkey, m_accelmods);
        }
    }
    m_menu_accels = false;
}

void TsButton::removelink(TsObject *p_stack)
{
    if (m_menu_stack != p_stack || m_menu_owned)
        return;
    if (isnamedmenuopen())
        closemenu(false, true);
    m_named_open = false;
    m_menu_stack = nullptr;
}

bool TsButton::findaccelpick(uint32_t p_key, TsStringRef &r_pick, bool &r_disabled)
{
    if (!HasText(m_menustring) || m_menumode != kTsButtonMenuPulldown)
        return false;
    // A built menu's items are searched, through its cascades.
    TsStack *t_built = m_menu_owned ? TsStackFromObject(m_menu_stack) : nullptr;
    if (t_built != nullptr && t_built->isbuiltmenu())
        return t_built->findaccel(TsKeySymToLower(p_key & 0xFFFF), r_pick, r_disabled) && r_pick != nullptr;
    TsButtonAccelFinder t_finder(TsKeySymToLower(p_key & 0xFFFF), uint16_t(Tsmodifierstate & kAcceleratorModifierMask));
    if (!TsParseMenuString(m_menustring, &t_finder, m_menumode) || !t_finder.found())
        return false;
    r_disabled = t_finder.disabled();
    return t_finder.path(r_pick);
}

bool TsButton::menuplace(TsPoint &r_at, int32_t &r_align)
{
    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack == nullptr)
        return false;
    const TsRectangle &t_window = t_stack->getrect();
    int32_t t_left = t_window.x + m_rect.x;
    int32_t t_top = t_window.y + m_rect.y - t_stack->getscroll();
    r_align = -1;
    switch (m_menumode)
    {
    case kTsButtonMenuPulldown:
        r_at = TsPoint{int16_t(t_left), int16_t(t_top + int32_t(m_rect.height) + 1)};
        break;
    case kTsButtonMenuCascade:
        r_at = TsPoint{int16_t(t_left + int32_t(m_rect.width) + 1), int16_t(t_top)};
        break;
    case kTsButtonMenuOption:
    case kTsButtonMenuComboBox:
        r_at = TsPoint{int16_t(t_left), int16_t(t_top)};
        r_align = int32_t(m_menuhistory) - 1;
        break;
    default:
        r_at = TsPoint{int16_t(t_window.x + m_last_mouse_x + 1), int16_t(t_window.y + m_last_mouse_y - t_stack->getscroll() + 1)};
        break;
    }
    return true;
}

void TsButton::openmenu(bool)
{
    // A menu built from the text is made afresh for each opening, so that
    // it follows the button's text, font, width and look as they are now.
    if (m_menu_owned && m_menu_stack != nullptr && HasText(m_menustring) && !isnamedmenuopen())
    {
        deletebuiltmenu();
        if (!buildmenu())
            return;
    }
    if (m_menu_stack != nullptr)
    {
        opennamedmenu();
        return;
    }
    if (m_open_count == 0 || Tsscreen == nullptr || !HasText(m_menustring) || getstyle() != kTsButtonStyleMenu)
        return;
    TsPoint t_at;
    int32_t t_align = -1;
    if (!menuplace(t_at, t_align))
        return;
    bool t_list = m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuComboBox;
    m_state |= kTsButtonStateArmed | kTsButtonStateMenuOpen;
    redrawall();

    uint16_t t_index = 0;
    TsStringRef t_pick = nullptr;
    TsStringRef t_title = nullptr;
    TsObjectHandle *t_self = gethandle();
    bool t_chosen = Tsscreen->popupmenu(m_menustring, m_menumode, getlabeltext(), t_at, t_align, t_index, t_pick, t_title);
    // The scripts of the pick may delete the button: it is reached through
    // its handle from here on.
    if (t_self->Exists())
    {
        m_state &= ~(kTsButtonStateMenuOpen | kTsObjectStatePressed | kTsButtonStateHilited | kTsButtonStateArmed);
        if (t_chosen)
        {
            setmenuhistoryprop(uint16_t(t_index + 1));
            if (t_list)
            {
                if (m_label != nullptr)
                    TsValueRelease(m_label);
                m_label = TsValueRetain(t_title);
                m_flags |= kTsButtonFlagHasLabel;
                if (m_entry != nullptr)
                    m_entry->settext(0, m_label, false);
            }
            Exec_stat t_stat = message_with_valueref_args(TsM_menu_pick, t_pick);
            if (t_self->Exists() && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
                sendbutton(TsM_mouse_up, m_menubutton);
        }
        else if (t_list)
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
