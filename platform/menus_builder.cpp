// The menu builder: a button's menu text, parsed line by line, made into a
// tree of platform menus with titles, tags, standard actions, accelerators,
// enabled states and check marks; the accelerators registered with the open
// stacks for the button whose menu it is.

#include "platform/menus.h"

#include "controls/menu_parse.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "startup/interface_globals.h"

namespace
{
// Submenus nest at most this deep; deeper lines stay on the deepest menu
// (a line of many thousand tabs must not make as many menus).
constexpr uindex_t kMenuBuilderMaxDepth = 31;

struct KnownTag
{
    const char *tag;
    uint32_t action;
};
const KnownTag kKnownTags[] = {
    {"About", kTsPlatformMenuItemActionAbout},       {"Preferences", kTsPlatformMenuItemActionPreferences},
    {"Quit", kTsPlatformMenuItemActionQuit},         {"Undo", kTsPlatformMenuItemActionUndo},
    {"Redo", kTsPlatformMenuItemActionRedo},         {"Cut", kTsPlatformMenuItemActionCut},
    {"Copy", kTsPlatformMenuItemActionCopy},         {"Paste", kTsPlatformMenuItemActionPaste},
    {"Select All", kTsPlatformMenuItemActionSelectAll}, {"Clear", kTsPlatformMenuItemActionClear},
};

// The engine's key codes of the named keys and the code points the menus
// show for them.
struct AcceleratorKey
{
    uint32_t key;
    uint32_t codepoint;
};
const AcceleratorKey kAcceleratorKeys[] = {
    {0xFF09, 9},      {0xFF08, 8},      {0xFF0D, 13},     {0xFF8D, 3},      {0xFF52, 0xF700}, {0xFF54, 0xF701},
    {0xFF51, 0xF702}, {0xFF53, 0xF703}, {0xFFBE, 0xF704}, {0xFFBF, 0xF705}, {0xFFC0, 0xF706}, {0xFFC1, 0xF707},
    {0xFFC2, 0xF708}, {0xFFC3, 0xF709}, {0xFFC4, 0xF70A}, {0xFFC5, 0xF70B}, {0xFFC6, 0xF70C}, {0xFFC7, 0xF70D},
    {0xFFC8, 0xF70E}, {0xFFC9, 0xF70F}, {0xFFCA, 0xF710}, {0xFFCB, 0xF711}, {0xFFCC, 0xF712}, {0xFFCD, 0xF713},
    {0xFFCE, 0xF714}, {0xFFCF, 0xF715}, {0xFFD0, 0xF716}, {0xFFD1, 0xF717}, {0xFFD2, 0xF718}, {0xFFD3, 0xF719},
    {0xFFD4, 0xF71A}, {0xFFD5, 0xF71B}, {0xFFD6, 0xF71C}, {0xFFD7, 0xF71D}, {0xFFD8, 0xF71E}, {0xFFD9, 0xF71F},
    {0xFFDA, 0xF720}, {0xFFDB, 0xF721}, {0xFFDC, 0xF722}, {0xFFDD, 0xF723}, {0xFFDE, 0xF724}, {0xFFDF, 0xF725},
    {0xFFE0, 0xF726}, {0xFF63, 0xF727}, {0xFF50, 0xF729}, {0xFF58, 0xF72A}, {0xFF57, 0xF72B}, {0xFF55, 0xF72C},
    {0xFF56, 0xF72D}, {0xFF14, 0xF72F}, {0xFF13, 0xF730}, {0xFF15, 0xF731}, {0xFF6B, 0xF732},
};

bool IsEqualCaseless(TsStringRef p_string, const char *p_text)
{
    return p_string != nullptr && TsStringIsEqualToCString(p_string, p_text, kTsUnicodeCompareOptionCaseless);
}

bool BeginsCaseless(TsStringRef p_string, const char *p_text)
{
    return p_string != nullptr && TsStringBeginsWithCString(p_string, p_text, kTsUnicodeCompareOptionCaseless);
}

class TsMenuBuilderCallback : public IParseMenuCallback
{
public:
    TsMenuBuilderCallback(TsPlatformMenuRef p_root, TsStringRef p_title, TsObject *p_button)
        : m_root(p_root), m_title(p_title), m_button(p_button)
    {
    }
    ~TsMenuBuilderCallback() override { popall(); }

    bool Start() override
    {
        TsPlatformRetainMenu(m_root);
        if (!push(m_root))
        {
            TsPlatformReleaseMenu(m_root);
            m_failed = true;
        }
        return true;
    }

    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (m_failed || m_depth == 0)
            return false;
        uindex_t t_want = p_item->depth < kMenuBuilderMaxDepth ? p_item->depth : kMenuBuilderMaxDepth;
        while (t_want > m_depth - 1)
            if (!pushnewmenu())
            {
                m_failed = true;
                return false;
            }
        while (t_want < m_depth - 1)
            pop();
        TsPlatformMenuRef t_menu = m_stack[m_depth - 1];
        TsStringRef t_label = p_item->label != nullptr ? p_item->label : kTsEmptyString;
        if (TsStringIsEqualToCString(t_label, "-", kTsUnicodeCompareOptionExact))
        {
            if (!TsPlatformAddMenuSeparatorItem(t_menu, kTsPlatformMenuNoItem))
                m_failed = true;
            return true;
        }
        uindex_t t_index = 0;
        TsPlatformCountMenuItems(t_menu, t_index);
        if (!TsPlatformAddMenuItem(t_menu, kTsPlatformMenuNoItem))
        {
            m_failed = true;
            return false;
        }

        TsPlatformAccelerator t_accelerator = 0;
        if (p_item->key != 0)
        {
            uint32_t t_codepoint = TsPlatformMenuMapAcceleratorKey(p_item->key);
            if (t_codepoint != 0)
            {
                t_accelerator = t_codepoint;
                if ((p_item->modifiers & kTsMenuModifierShift) != 0)
                    t_accelerator |= kTsPlatformAcceleratorShift;
                if ((p_item->modifiers & kTsMenuModifierCommand) != 0)
                    t_accelerator |= kTsPlatformAcceleratorCommand;
                if ((p_item->modifiers & kTsMenuModifierOption) != 0)
                    t_accelerator |= kTsPlatformAcceleratorOption;
                if ((p_item->modifiers & kTsMenuModifierControl) != 0)
                    t_accelerator |= kTsPlatformAcceleratorControl;
                if (m_button != nullptr && Tsstacks != nullptr)
                {
                    uint32_t t_key = p_item->key <= 127 ? TsKeySymToLower(p_item->key) : p_item->key;
                    if (!Tsstacks->addaccelerator(m_button, TsStackFromObject(m_button->getstack()), t_key,
                                                  p_item->modifiers))
                        m_failed = true;
                }
            }
        }
        bool t_enabled = (p_item->flags & kTsMenuItemDisabled) == 0;
        uint32_t t_highlight = kTsPlatformMenuItemHighlightNone;
        if ((p_item->flags & kTsMenuItemMarked) != 0)
            t_highlight = (p_item->flags & kTsMenuItemRadio) != 0 ? kTsPlatformMenuItemHighlightRadio
                                                                  : kTsPlatformMenuItemHighlightTick;
        uint32_t t_action = TsPlatformMenuComputeAction(m_title, t_label, p_item->tag);
        TsStringRef t_tag = p_item->tag != nullptr ? p_item->tag : t_label;
        // The standard roles are known by these tags, unless the line kept
        // its own.
        TsAutoStringRef t_role;
        if ((p_item->flags & kTsMenuItemTagPath) == 0)
        {
            const char *t_name = t_action == kTsPlatformMenuItemActionQuit          ? "Quit"
                                 : t_action == kTsPlatformMenuItemActionPreferences ? "Preferences"
                                 : t_action == kTsPlatformMenuItemActionAbout       ? "About"
                                                                                    : nullptr;
            if (t_name != nullptr && TsStringCreateWithCString(t_name, t_role.Out()))
                t_tag = t_role.Get();
        }
        TsPlatformSetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyTitle, kTsPlatformPropertyTypeString, &t_label);
        TsPlatformSetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyTag, kTsPlatformPropertyTypeString, &t_tag);
        TsPlatformSetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyAction, kTsPlatformPropertyTypeMenuItemAction, &t_action);
        TsPlatformSetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyAccelerator, kTsPlatformPropertyTypeAccelerator, &t_accelerator);
        TsPlatformSetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyEnabled, kTsPlatformPropertyTypeBool, &t_enabled);
        TsPlatformSetMenuItemProperty(t_menu, t_index, kTsPlatformMenuItemPropertyHighlight, kTsPlatformPropertyTypeMenuItemHighlight, &t_highlight);
        return true;
    }

    bool End(bool) override
    {
        popall();
        return true;
    }

    bool failed() const { return m_failed; }

private:
    bool push(TsPlatformMenuRef p_menu)
    {
        uindex_t t_capacity = m_capacity;
        if (m_depth == m_capacity && !TsMemoryResizeArray(t_capacity + 8, m_stack, t_capacity))
            return false;
        m_capacity = t_capacity;
        m_stack[m_depth++] = p_menu;
        return true;
    }
    void pop()
    {
        TsPlatformReleaseMenu(m_stack[--m_depth]);
    }
    void popall()
    {
        while (m_depth != 0)
            pop();
        TsMemoryDeleteArray(m_stack);
        m_stack = nullptr;
        m_capacity = 0;
    }
    // A new menu as the submenu of the top menu's last item (an empty item
    // is added for it when the top menu has none), pushed.
    bool pushnewmenu()
    {
        TsPlatformMenuRef t_menu = nullptr;
        if (!TsPlatformCreateMenu(t_menu))
            return false;
        TsPlatformMenuRef t_top = m_stack[m_depth - 1];
        uindex_t t_count = 0;
        TsPlatformCountMenuItems(t_top, t_count);
        if (t_count == 0 || TsPlatformIsMenuItemSeparator(t_top, t_count - 1))
        {
            if (!TsPlatformAddMenuItem(t_top, kTsPlatformMenuNoItem))
            {
                TsPlatformReleaseMenu(t_menu);
                return false;
            }
            t_count++;
        }
        TsPlatformSetMenuItemProperty(t_top, t_count - 1, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_menu);
        if (!push(t_menu))
        {
            TsPlatformReleaseMenu(t_menu);
            return false;
        }
        return true;
    }

    TsPlatformMenuRef m_root;
    TsStringRef m_title;  // borrowed
    TsObject *m_button;   // borrowed; null registers no accelerators
    TsPlatformMenuRef *m_stack = nullptr; // one reference each
    uindex_t m_depth = 0;
    uindex_t m_capacity = 0;
    bool m_failed = false;
};
} // namespace

uint32_t TsPlatformMenuComputeAction(TsStringRef p_title, TsStringRef p_label, TsStringRef p_tag)
{
    for (const KnownTag &t_known : kKnownTags)
        if (IsEqualCaseless(p_tag, t_known.tag))
            return t_known.action;
    if (IsEqualCaseless(p_title, "Edit") && BeginsCaseless(p_label, "Preferences"))
        return kTsPlatformMenuItemActionPreferences;
    if (IsEqualCaseless(p_title, "Help") && BeginsCaseless(p_label, "About"))
        return kTsPlatformMenuItemActionAbout;
    if (IsEqualCaseless(p_title, "File") && IsEqualCaseless(p_label, "Exit"))
        return kTsPlatformMenuItemActionQuit;
    return kTsPlatformMenuItemActionNone;
}

uint32_t TsPlatformMenuMapAcceleratorKey(uint32_t p_key)
{
    for (const AcceleratorKey &t_row : kAcceleratorKeys)
        if (t_row.key == p_key)
            return t_row.codepoint;
    if (p_key >= 0x20 && p_key <= 0x7E)
        return TsKeySymToLower(p_key);
    return 0;
}

uint32_t TsPlatformMenuUnmapAcceleratorKey(uint32_t p_codepoint)
{
    for (const AcceleratorKey &t_row : kAcceleratorKeys)
        if (t_row.codepoint == p_codepoint)
            return t_row.key;
    return p_codepoint;
}

bool TsPlatformMenuBuild(TsPlatformMenuRef p_menu, TsStringRef p_text, uint8_t p_mode, TsStringRef p_title, TsObject *p_button)
{
    if (p_menu == nullptr)
        return false;
    if (p_text == nullptr || TsStringIsEmpty(p_text))
        return true;
    TsMenuBuilderCallback t_builder(p_menu, p_title, p_button);
    if (!TsParseMenuString(p_text, &t_builder, p_mode))
        return false;
    return !t_builder.failed();
}
