// Menus over the headless seam: menu text made into platform menus (items,
// separators, submenus, marks, actions, accelerators), the platform menu
// model's rules, buttons' pop-up menus picked through the headless model
// (the messages in order with their parameters), the menu bar made from a
// group's buttons with its picks and accelerators, and the icon menu. The
// buttons' pop-ups are the platform's under the native theme (popup and
// option menus, bordered pulldowns); the menus made as stacks of items are
// tested with the controls and in windows.

#include "../objects/stack_support.h"
#include "tests/support/dispatched_stack.h"

#include "controls/button.h"
#include "tests/support/native_theme.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "platform/callbacks.h"
#include "platform/headless/headless.h"
#include "platform/menus.h"
#include "platform/platform.h"
#include "platform/screen_dc.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <gtest/gtest.h>

using namespace stack_test;

namespace
{
using ts_test::NativeTheme;

// Gives a null string the text "<null>", so that a failing comparison tells a value that was never
// set from one that is set but empty.
std::string Utf8(TsStringRef p_string)
{
    return p_string != nullptr ? TextOf(p_string) : std::string("<null>");
}

// Reads one string property as UTF-8. The value starts as null, so an item or property the getter
// leaves alone comes back as "<null>" and not as an empty text.
std::string ItemString(TsPlatformMenuRef p_menu, uindex_t p_index, TsPlatformMenuItemProperty p_property)
{
    TsStringRef t_value = nullptr;
    TsPlatformGetMenuItemProperty(p_menu, p_index, p_property, kTsPlatformPropertyTypeString, &t_value);
    std::string t_text = Utf8(t_value);
    // The getter hands over a reference, which is given back here once the text has been copied;
    // skipping this would leak one string for each property read.
    if (t_value != nullptr)
        TsValueRelease(t_value);
    return t_text;
}

uint32_t ItemNumber(TsPlatformMenuRef p_menu, uindex_t p_index, TsPlatformMenuItemProperty p_property)
{
    // A marker that no expected value in these tests equals: if the getter writes nothing, the
    // caller gets 0xDEAD back. The model test relies on this to show that reading past the end
    // leaves the variable untouched.
    uint32_t t_value = 0xDEAD;
    TsPlatformGetMenuItemProperty(p_menu, p_index, p_property, kTsPlatformPropertyTypeUInt32, &t_value);
    return t_value;
}

// Returns the menu hanging under an item, or null when it has none. The callers here do not
// release the result: it belongs to the item and goes with it.
TsPlatformMenuRef Submenu(TsPlatformMenuRef p_menu, uindex_t p_index)
{
    TsPlatformMenuRef t_sub = nullptr;
    TsPlatformGetMenuItemProperty(p_menu, p_index, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_sub);
    return t_sub;
}

// The menu as text: items by title, separated by ", "; "---" a separator;
// after a title " -" disabled, " +" ticked, " *" radio; a submenu in braces.
std::string Dump(TsPlatformMenuRef p_menu)
{
    std::string t_text;
    uindex_t t_count = 0;
    TsPlatformCountMenuItems(p_menu, t_count);
    for (uindex_t i = 0; i < t_count; i++)
    {
        // The comma goes in before the kind of item is known, so separators are set apart like
        // titles: "One\n-\nTwo" reads "One, ---, Two".
        if (i != 0)
            t_text += ", ";
        if (TsPlatformIsMenuItemSeparator(p_menu, i))
        {
            t_text += "---";
            // A separator has no title, marks or submenu worth showing, so the rest of the loop is
            // skipped.
            continue;
        }
        t_text += ItemString(p_menu, i, kTsPlatformMenuItemPropertyTitle);
        bool t_enabled = true;
        TsPlatformGetMenuItemProperty(p_menu, i, kTsPlatformMenuItemPropertyEnabled, kTsPlatformPropertyTypeBool, &t_enabled);
        if (!t_enabled)
            t_text += " -";
        uint32_t t_highlight = ItemNumber(p_menu, i, kTsPlatformMenuItemPropertyHighlight);
        if (t_highlight == kTsPlatformMenuItemHighlightTick)
            t_text += " +";
        else if (t_highlight == kTsPlatformMenuItemHighlightRadio)
            t_text += " *";
        // The submenu is dumped last, after the marks, so a disabled item with children reads
        // "Recent -{A, B}". The recursion ends because the model refuses a menu that would hold
        // itself or one above it.
        TsPlatformMenuRef t_sub = Submenu(p_menu, i);
        if (t_sub != nullptr)
            t_text += "{" + Dump(t_sub) + "}";
    }
    return t_text;
}

// Makes a string from a C string. The caller takes over the reference, which is why each use wraps
// the result in a TsAutoStringRef.
TsStringRef Native(const char *p_text)
{
    return Text(p_text);
}

// The button's and the group's messages, noted with their parameters.
const char *const kMenuScript = "on mouseDown p\nnote the short name of me && \"down\" && p\nend mouseDown\n"
                                "on mouseUp p\nnote the short name of me && \"up\" && p\nend mouseUp\n"
                                "on mouseRelease p\nnote the short name of me && \"release\" && p\nend mouseRelease\n"
                                "on menuPick p, q\nif q is empty then note the short name of me && \"pick\" && p\n"
                                "else note the short name of me && \"pick\" && p && \"was\" && q\nend menuPick\n";
// Unlike kMenuScript, this handler passes menuPick on after noting it, and the button then sends
// mouseUp. The notes carry no button name, so a press reads "down 1", "pick Red", "up 1".
const char *const kPassingMenuScript = "on mouseDown p\nnote \"down\" && p\nend mouseDown\n"
                                       "on mouseUp p\nnote \"up\" && p\nend mouseUp\n"
                                       "on menuPick p\nnote \"pick\" && p\npass menuPick\nend menuPick\n";

// The trace without the entries that start with "top:", in the order they were noted. An entry
// shorter than four characters is compared as far as it goes, so it counts as different and is
// kept.
std::vector<std::string> Noted()
{
    std::vector<std::string> t_noted;
    for (const std::string &t_entry : Trace())
        if (t_entry.compare(0, 4, "top:") != 0)
            t_noted.push_back(t_entry);
    return t_noted;
}
} // namespace

// [SECTION] Menu text made into platform menus

class MenuBuilderTest : public ScriptTest
{
};

// Each text is built into a fresh menu and read back through Dump, so one string comparison covers
// nesting, separators and marks together.
TEST_F(MenuBuilderTest, LinesBecomeItemsSeparatorsSubmenusAndMarks)
{
    struct BuildCase
    {
        // One item per line; the number of leading tabs is its depth.
        const char *text;
        const char *expected;
    };
    // In the first case Green has one tab and so goes under Red, and Blue with none returns to the
    // top. A single "(" disables an item, while a doubled one leaves a literal "(" in the title
    // and the item enabled. Empty text is no error: it builds a menu without items.
    const BuildCase t_cases[] = {
        {"Red\n\tGreen\nBlue", "Red{Green}, Blue"},
        {"One\n-\nTwo", "One, ---, Two"},
        {"Top\n\tMiddle\n\t\tDeep\nBack", "Top{Middle{Deep}}, Back"},
        // A first line with a leading tab hangs under an empty item.
        {"\tInner\nOuter", "{Inner}, Outer"},
        {"(Disabled\n!cChecked\n!rRadio\n!uPlain\n!nUnchecked", "Disabled -, Checked +, Radio *, Plain, Unchecked"},
        {"((Paren", "(Paren"},
        {"", ""},
    };
    for (const BuildCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsPlatformMenuRef t_menu = nullptr;
        ASSERT_TRUE(TsPlatformCreateMenu(t_menu));
        TsAutoStringRef t_text(Native(t_case.text));
        ASSERT_TRUE(TsPlatformMenuBuild(t_menu, t_text, kTsButtonMenuPulldown, kTsEmptyString, nullptr));
        EXPECT_EQ(Dump(t_menu), t_case.expected);
        TsPlatformReleaseMenu(t_menu);
    }
}

// Each case is a single line, so item 0 is the one to look at. The tag is the text after "|" when
// there is one, otherwise the title, unless the item is one of the standard ones that the menu's
// title picks out.
TEST_F(MenuBuilderTest, TagsActionsAndAccelerators)
{
    struct ItemCase
    {
        const char *title; // the menu's title
        const char *line;
        const char *tag;
        uint32_t action;
        uint32_t accelerator;
    };
    // "Exit" becomes Quit in a menu titled File but stays Exit with no action under Tools, so the
    // menu's title decides there; Copy needs no title at all. A bare key such as "/Q" gets the
    // command modifier, while written marks replace it: "/@A" is shift alone, and "/^%x" is
    // command with control.
    const ItemCase t_cases[] = {
        {"", "Everything/|select all", "select all", kTsPlatformMenuItemActionSelectAll, 0},
        {"File", "Exit", "Quit", kTsPlatformMenuItemActionQuit, 0},
        {"Edit", "Preferences...", "Preferences", kTsPlatformMenuItemActionPreferences, 0},
        {"Help", "About this", "About", kTsPlatformMenuItemActionAbout, 0},
        {"Tools", "Exit", "Exit", kTsPlatformMenuItemActionNone, 0},
        {"", "Copy", "Copy", kTsPlatformMenuItemActionCopy, 0},
        {"", "Reload/^F5", "Reload", kTsPlatformMenuItemActionNone, 0xF708 | kTsPlatformAcceleratorCommand},
        {"", "Big/@A", "Big", kTsPlatformMenuItemActionNone, 'a' | kTsPlatformAcceleratorShift},
        {"", "Quit/Q", "Quit", kTsPlatformMenuItemActionQuit, 'q' | kTsPlatformAcceleratorCommand},
        {"", "Both/^%x", "Both", kTsPlatformMenuItemActionNone,
         'x' | kTsPlatformAcceleratorCommand | kTsPlatformAcceleratorControl},
    };
    for (const ItemCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.line);
        TsPlatformMenuRef t_menu = nullptr;
        ASSERT_TRUE(TsPlatformCreateMenu(t_menu));
        TsAutoStringRef t_text(Native(t_case.line));
        TsAutoStringRef t_title(Native(t_case.title));
        ASSERT_TRUE(TsPlatformMenuBuild(t_menu, t_text, kTsButtonMenuPulldown, t_title, nullptr));
        EXPECT_EQ(ItemString(t_menu, 0, kTsPlatformMenuItemPropertyTag), t_case.tag);
        EXPECT_EQ(ItemNumber(t_menu, 0, kTsPlatformMenuItemPropertyAction), t_case.action);
        EXPECT_EQ(ItemNumber(t_menu, 0, kTsPlatformMenuItemPropertyAccelerator), t_case.accelerator);
        TsPlatformReleaseMenu(t_menu);
    }
    // Keys outside the table and outside printable ASCII have none.
    EXPECT_EQ(TsPlatformMenuMapAcceleratorKey(0xFFE1), 0u);
    EXPECT_EQ(TsPlatformMenuMapAcceleratorKey(0xFF1B), 0u);
    // Letters are folded to lower case, so a capital in the menu text does not ask for shift; only
    // the shift mark does.
    EXPECT_EQ(TsPlatformMenuMapAcceleratorKey('Z'), uint32_t('z'));
    EXPECT_EQ(TsPlatformMenuMapAcceleratorKey(0xFFE0), 0xF726u);
}

// The first part asks only that a build succeeds and leaves at least one item, since the exact
// outcome for such text is not the point. The later parts check the nesting limit and the handling
// of lone surrogates.
TEST_F(MenuBuilderTest, HostileTextBuildsWhatItCan)
{
    // Nesting far deeper than menus go, long texts, stray marks and lone
    // surrogates: a menu comes out and nothing breaks.
    std::string t_deep;
    // Line i starts with i tabs, so each line is one level deeper than the one before, down to 999
    // tabs on the last.
    for (int i = 0; i < 1000; i++)
        t_deep += std::string(size_t(i), '\t') + "x\n";
    std::string t_long;
    // A hundred thousand lines, each with escaped ampersands, a key mark with no key after it and
    // an empty tag.
    for (int i = 0; i < 100000; i++)
        t_long += "Item/&&/^|\n";
    for (const std::string &t_text : {t_deep, t_long, std::string("/\n|\n!\n(\n&\n\t\t\t\t/^\n-")})
    {
        TsPlatformMenuRef t_menu = nullptr;
        ASSERT_TRUE(TsPlatformCreateMenu(t_menu));
        TsAutoStringRef t_string(Native(t_text.c_str()));
        EXPECT_TRUE(TsPlatformMenuBuild(t_menu, t_string, kTsButtonMenuPulldown, kTsEmptyString, nullptr));
        uindex_t t_count = 0;
        TsPlatformCountMenuItems(t_menu, t_count);
        EXPECT_GT(t_count, 0u);
        TsPlatformReleaseMenu(t_menu);
    }
    // The deep text stops nesting at 31 levels below the top.
    TsPlatformMenuRef t_menu = nullptr;
    ASSERT_TRUE(TsPlatformCreateMenu(t_menu));
    TsAutoStringRef t_string(Native(t_deep.c_str()));
    ASSERT_TRUE(TsPlatformMenuBuild(t_menu, t_string, kTsButtonMenuPulldown, kTsEmptyString, nullptr));
    // The top menu counts as well, so the expected 32 is the top menu plus 31 levels below it.
    uint32_t t_levels = 0;
    // Goes down through the first item of each menu. The count rises after the step, so the
    // deepest menu is still counted when its missing submenu gives null and ends the loop.
    for (TsPlatformMenuRef t_level = t_menu; t_level != nullptr; t_levels++)
    {
        t_level = Submenu(t_level, 0);
    }
    EXPECT_EQ(t_levels, 32u);
    TsPlatformReleaseMenu(t_menu);

    // Unpaired UTF-16 halves stay in the titles.
    const unichar_t t_odd[] = {'A', 0xD800, '\n', 0xDC00, 'B'};
    // Five UTF-16 units: the newline in the middle keeps the two surrogate halves on separate
    // lines, so they never form a pair. It is built from code units because a UTF-8 text could not
    // carry them. The two lines give two items.
    TsAutoStringRef t_utf16;
    ASSERT_TRUE(TsStringCreateWithChars(t_odd, 5, t_utf16.Out()));
    ASSERT_TRUE(TsPlatformCreateMenu(t_menu));
    EXPECT_TRUE(TsPlatformMenuBuild(t_menu, t_utf16, kTsButtonMenuPopup, kTsEmptyString, nullptr));
    uindex_t t_count = 0;
    TsPlatformCountMenuItems(t_menu, t_count);
    EXPECT_EQ(t_count, 2u);
    TsPlatformReleaseMenu(t_menu);
}

// Round n makes the nth allocation fail. If creating, building and releasing took 40 allocations,
// rounds 1 to 40 would each hit one, and round 41 would count 40, fewer than 41, and end the loop.
// The text is made before the loop so that its own allocations are not among those failed.
TEST_F(MenuBuilderTest, RunningOutOfMemoryAnywhereFailsCleanly)
{
    // Each allocation of a build fails in turn: the build stops, reports
    // it, and what was made is released with the menu.
    TsAutoStringRef t_text(Native("Open/O\n!cRuler\n-\nRecent\n\tOne|first\n\t\tDeep/^F5\n(Off"));
    bool t_finished = false;
    // The upper bound only keeps the loop from running on for ever; reaching it leaves t_finished
    // false and fails the last check.
    for (uint64_t t_failing = 1; t_failing < 5000 && !t_finished; t_failing++)
    {
        // Failing allocations on demand is not available in every build; where it is missing there
        // is nothing to test, so the test is skipped and not failed.
        if (!TsMemorySetFailingAllocation(t_failing))
            GTEST_SKIP() << "this build cannot fail allocations";
        TsPlatformMenuRef t_menu = nullptr;
        bool t_built = false;
        // Creating the menu is an allocation as well and may be the one that fails, in which case
        // there is nothing to build or release.
        if (TsPlatformCreateMenu(t_menu))
        {
            t_built = TsPlatformMenuBuild(t_menu, t_text, kTsButtonMenuPulldown, kTsEmptyString, nullptr);
            // Released whether or not the build succeeded: a half-built menu still belongs to the
            // caller.
            TsPlatformReleaseMenu(t_menu);
        }
        // Fewer allocations than the chosen number means the failure never came up, so this round
        // was a complete, undisturbed build. The count is read before the failing allocation is
        // cleared.
        t_finished = TsMemoryGetAllocationCount() < t_failing;
        TsMemorySetFailingAllocation(0);
        if (t_finished)
        {
            // Only the undisturbed round has to succeed; in the earlier ones the failure may have
            // hit the creation or the build.
            EXPECT_TRUE(t_built);
        }
    }
    EXPECT_TRUE(t_finished);
}

// [SECTION] The platform menu model

TEST(PlatformMenuTest, ItemsAddRemoveAndSubmenusKeepOneParent)
{
    // This test has no fixture, so it starts the foundation itself before making the first menu.
    ts_test::StartFoundation();
    TsPlatformMenuRef t_menu = nullptr, t_sub = nullptr, t_other = nullptr;
    ASSERT_TRUE(TsPlatformCreateMenu(t_menu));
    ASSERT_TRUE(TsPlatformCreateMenu(t_sub));
    ASSERT_TRUE(TsPlatformCreateMenu(t_other));
    ASSERT_TRUE(TsPlatformAddMenuItem(t_menu, kTsPlatformMenuNoItem));
    ASSERT_TRUE(TsPlatformAddMenuItem(t_menu, 99)); // past the end: appended
    // Inserting at 0 moves the two items already there to 1 and 2, the places the rest of the test
    // uses.
    ASSERT_TRUE(TsPlatformAddMenuSeparatorItem(t_menu, 0));
    uindex_t t_count = 0;
    TsPlatformCountMenuItems(t_menu, t_count);
    EXPECT_EQ(t_count, 3u);
    EXPECT_TRUE(TsPlatformIsMenuItemSeparator(t_menu, 0));
    EXPECT_FALSE(TsPlatformIsMenuItemSeparator(t_menu, 2));

    TsPlatformSetMenuItemProperty(t_menu, 1, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_sub);
    TsPlatformMenuRef t_parent = nullptr;
    // Starts at a value that is no right answer, so the check below shows that the index was
    // really written.
    uindex_t t_index = 7;
    TsPlatformGetMenuParent(t_sub, t_parent, t_index);
    EXPECT_EQ(t_parent, t_menu);
    EXPECT_EQ(t_index, 1u);
    // A submenu has one parent, and a menu never holds itself or a menu
    // above it.
    TsPlatformSetMenuItemProperty(t_menu, 2, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_sub);
    // The setter reports nothing here, so a refusal shows only in the item still having no
    // submenu.
    EXPECT_EQ(Submenu(t_menu, 2), nullptr);
    ASSERT_TRUE(TsPlatformAddMenuItem(t_sub, kTsPlatformMenuNoItem));
    // The submenu already hangs under t_menu, so accepting this would close a ring, and anything
    // walking the menus downwards would never come to an end.
    TsPlatformSetMenuItemProperty(t_sub, 0, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_menu);
    EXPECT_EQ(Submenu(t_sub, 0), nullptr);
    TsPlatformSetMenuItemProperty(t_menu, 2, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_menu);
    EXPECT_EQ(Submenu(t_menu, 2), nullptr);

    // Removing the item lets the submenu go: it has no parent any more.
    TsPlatformSetMenuItemProperty(t_menu, 2, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_other);
    // Item 2, which holds t_other, moves down to place 1. The parent's index follows the item,
    // which is why t_other is expected at 1 below.
    TsPlatformRemoveMenuItem(t_menu, 1);
    TsPlatformGetMenuParent(t_sub, t_parent, t_index);
    EXPECT_EQ(t_parent, nullptr);
    // The index is reset along with the parent: it was 1 before the item was removed.
    EXPECT_EQ(t_index, 0u);
    TsPlatformGetMenuParent(t_other, t_parent, t_index);
    EXPECT_EQ(t_parent, t_menu);
    EXPECT_EQ(t_index, 1u);
    TsPlatformRemoveMenuItem(t_menu, 40); // nothing there
    TsPlatformRemoveAllMenuItems(t_menu);
    TsPlatformCountMenuItems(t_menu, t_count);
    EXPECT_EQ(t_count, 0u);
    TsPlatformGetMenuParent(t_other, t_parent, t_index);
    EXPECT_EQ(t_parent, nullptr);
    // Reading past the end leaves the value alone.
    EXPECT_EQ(ItemNumber(t_menu, 0, kTsPlatformMenuItemPropertyAction), 0xDEADu);
    // The test's own references are still held after the menus were attached and removed, so each
    // of the three menus is released here once.
    TsPlatformReleaseMenu(t_sub);
    TsPlatformReleaseMenu(t_other);
    TsPlatformReleaseMenu(t_menu);
}

// [SECTION] Buttons' menus, the menu bar and the icon menu

class MenusTest : public ScriptTest
{
protected:
    // Puts the headless backend, a new screen and the menu handlers in place before the stack is
    // made, so that everything the stack does runs against them. TearDown undoes each of these.
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The message names are shared by the whole program, so they are set up only if no earlier
        // test has done it.
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        // Queued choices live in the backend and outlast a test; one left over would be taken by
        // the first pop-up here.
        TsPlatformHeadlessClearMenuChoices();
        Tscurtool = T_BROWSE;
        Tsmodifierstate = 0;
        Tsbuttonstate = 1;
        Trace().clear();
        m_saved_screen = Tsscreen;
        m_screen = new TsScreenDC;
        Tsscreen = m_screen;
        // The handlers not named below stay null. These two carry the backend's news that a menu
        // is about to open, or that an item was chosen, to the engine.
        TsPlatformHandlers t_handlers = {};
        t_handlers.menu_update = TsPlatformHandleMenuUpdate;
        t_handlers.menu_select = TsPlatformHandleMenuSelect;
        TsPlatformSetHandlers(&t_handlers);
        // Through this hook a key matched in the stack list reaches the button that owns the item.
        Tsstacklistactivatehook = TsButtonActivateFromKey;

        // The window's corner at 100,100 is part of the screen positions expected in
        // MenusShowBesideTheirButtons.
        m_world.Create(TsRectangle{100, 100, 400, 300});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        // The icon menu has no button of its own; its messages are noted by the card, and the icon
        // menu test reads them from there.
        SetScriptText(m_card, "on iconMenuPick p\nnote \"icon pick\" && p\nend iconMenuPick\n"
                              "on iconMenuOpening\nnote \"icon opening\"\nend iconMenuOpening\n");
    }

    // Takes things down in an order that leaves no global pointing at something already gone:
    // menus and handlers first, then the stack, then the screen, and the backend last.
    void TearDown() override
    {
        TsPlatformMenuResetEngineState();
        TsPlatformFinalizeMenu();
        // These may still point at a group of the test's stack, which is destroyed below.
        Tsmenubar = Tsdefaultmenubar = nullptr;
        TsPlatformSetHandlers(nullptr);
        Tsstacklistactivatehook = nullptr;
        m_world.Destroy();
        // The global gets its old value back before the test's screen is deleted.
        Tsscreen = m_saved_screen;
        delete m_screen;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
        ScriptTest::TearDown();
    }

    // A menu button [p_name] at [p_rect] in [p_parent] (the card's own
    // controls when null), with [p_text] as its menu in [p_mode].
    TsButton *AddMenuButton(const char *p_name, uint8_t p_mode, const char *p_text, TsRectangle p_rect,
                            TsGroup *p_parent = nullptr, const char *p_script = kMenuScript)
    {
        TsExecContext t_ctxt;
        TsButton *t_button = new TsButton;
        t_button->setid(m_stack->newid());
        t_button->setname_cstring(p_name);
        t_button->setrect(p_rect);
        t_button->SetStyle(t_ctxt, kTsButtonStyleMenu);
        t_button->SetMenuMode(t_ctxt, p_mode);
        TsAutoStringRef t_text(Native(p_text));
        t_button->SetText(t_ctxt, t_text);
        // With a group given, the button goes into the group and has it as its parent. Otherwise
        // the stack takes the control, and newcontrol then places it on the card.
        if (p_parent != nullptr)
        {
            p_parent->appendcontrol(t_button);
            t_button->setparent(p_parent);
        }
        else
        {
            m_stack->appendcontrol(t_button);
            t_button->setparent(m_stack);
            m_card->newcontrol(t_button);
        }
        SetScriptText(t_button, p_script);
        return t_button;
    }

    // Makes a group on the card to serve as a menu bar. Its script notes "bar down" whatever the
    // group is called, which shows when the group hears a menu open.
    TsGroup *AddGroup(const char *p_name)
    {
        TsGroup *t_group = new TsGroup;
        t_group->setid(m_stack->newid());
        t_group->setname_cstring(p_name);
        m_stack->appendcontrol(t_group);
        t_group->setparent(m_stack);
        m_card->newcontrol(t_group);
        SetScriptText(t_group, "on mouseDown p\nnote \"bar down\" && p\nend mouseDown\n");
        return t_group;
    }

    // Queues one choice for the next pop-up as a path of zero-based places from the top menu down:
    // {0, 0} is the first item of the first item's submenu. A failed ASSERT leaves only this
    // helper, not the calling test.
    static void Choose(std::initializer_list<uindex_t> p_path)
    {
        std::vector<uindex_t> t_path(p_path);
        ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_path.data(), uindex_t(t_path.size())));
    }

    TsUIDC *m_saved_screen = nullptr;
    TsScreenDC *m_screen = nullptr;
    // Holds the stack and the card; m_stack and m_card only point into it and are not valid after
    // Destroy.
    test_support::DispatchedStack<RecordingDispatch> m_world;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
};

// The headless pop-up answers from the queue while mdown is still running, so the choice has to be
// queued before the press, and everything is noted by the time mdown returns.
TEST_F(MenusTest, PressingAMenuButtonPicksFromItsPopUp)
{
    NativeTheme t_theme;
    struct PickCase
    {
        const char *what;
        uint8_t mode;
        const char *text;
        std::vector<uindex_t> choice; // empty: the menu is dismissed
        std::vector<std::string> noted;
        const char *label;            // the label after it, for option menus
        // Counted from 1, unlike the choice: choosing place 1 gives history 2. For a cascade it is
        // the place of the top item, so {0, 0} leaves 1, and a dismissed menu leaves the history
        // as it was.
        uint16_t history;
    };
    const PickCase t_cases[] = {
        {"popup, an item chosen", kTsButtonMenuPopup, "Red\nGreen\nBlue", {1}, {"P down 1", "P pick Green"}, nullptr, 2},
        {"popup dismissed: nothing more", kTsButtonMenuPopup, "Red\nGreen\nBlue", {}, {"P down 1"}, nullptr, 1},
        {"popup, a disabled item cannot be chosen", kTsButtonMenuPopup, "Red\n(Green", {1}, {"P down 1"}, nullptr, 1},
        {"pulldown with a cascade: the path", kTsButtonMenuPulldown, "Red\n\tGreen\nBlue", {0, 0},
         {"P down 1", "P pick Red|Green"}, nullptr, 1},
        {"tags make the path", kTsButtonMenuPulldown, "Red/|r\n\tGreen/|g", {0, 0}, {"P down 1", "P pick r|g"}, nullptr,
         1},
        {"option menu: the label follows", kTsButtonMenuOption, "One\nTwo\nThree", {2}, {"P down 1", "P pick Three"},
         "Three", 3},
        {"option menu dismissed: mouseRelease", kTsButtonMenuOption, "One\nTwo\nThree", {},
         {"P down 1", "P release 1"}, nullptr, 1},
    };
    for (const PickCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TsButton *t_button = AddMenuButton("P", t_case.mode, t_case.text, TsRectangle{10, 20, 80, 22});
        m_stack->open();
        if (!t_case.choice.empty())
        {
            ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_case.choice.data(), uindex_t(t_case.choice.size())));
        }
        // Cleared after the stack opens, so that only what the press causes is compared.
        Trace().clear();
        t_button->mdown(1);
        EXPECT_EQ(Noted(), t_case.noted);
        EXPECT_EQ(t_button->getmenuhistory(), t_case.history);
        if (t_case.label != nullptr)
        {
            EXPECT_EQ(Utf8(t_button->getlabeltext()), t_case.label);
        }
        // None of the three states may stay on: a button left pressed or with its menu marked open
        // would not be ready for the next press.
        EXPECT_EQ(t_button->getstate(kTsObjectStatePressed | kTsButtonStateMenuOpen | kTsButtonStateArmed), 0u);
        m_stack->close();
        // The button stays on the card for the rest of the test, and the next case puts another at
        // the same place, so this one is hidden.
        t_button->setflag(false, kTsObjectFlagVisible);
        // A choice that was not used must not answer the next case's pop-up.
        TsPlatformHeadlessClearMenuChoices();
    }
}

// In the cases above menuPick is handled and no mouseUp follows; here the handler passes it, and
// mouseUp comes after the pick.
TEST_F(MenusTest, APickPassedOnSendsMouseUp)
{
    NativeTheme t_theme;
    TsButton *t_button =
        AddMenuButton("P", kTsButtonMenuPopup, "Red\nGreen", TsRectangle{10, 20, 80, 22}, nullptr, kPassingMenuScript);
    m_stack->open();
    Choose({0});
    t_button->mdown(1);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down 1", "pick Red", "up 1"}));
}

TEST_F(MenusTest, MenusShowBesideTheirButtons)
{
    NativeTheme t_theme;
    // The window's content is at 100,100 on the screen.
    struct PlaceCase
    {
        uint8_t mode;
        int16_t x, y;   // where the menu shows
        uindex_t item;  // the item lined up there
    };
    // The button is at 10,20 and 22 high. The pulldown shows at 100+10 across and 100+20+22+1 =
    // 143 down, just under the button, with no item lined up. The option menu shows at the
    // button's own top, 120, with its current item over it: history 2 is item 1 counted from 0.
    const PlaceCase t_cases[] = {
        {kTsButtonMenuPulldown, 110, 143, kTsPlatformMenuNoItem},
        {kTsButtonMenuOption, 110, 120, 1},
    };
    for (const PlaceCase &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.mode));
        TsButton *t_button = AddMenuButton("P", t_case.mode, "A\nB\nC", TsRectangle{10, 20, 80, 22});
        TsExecContext t_ctxt;
        t_button->SetMenuHistory(t_ctxt, 2);
        m_stack->open();
        // Forgets the previous case's pop-up as well, so the position read below can only come
        // from this one.
        TsPlatformHeadlessClearMenuChoices();
        // With no choice queued the menu is dismissed at once, which is enough here: only the
        // place where it showed is looked at.
        t_button->openmenu(true);
        TsPoint t_point = {0, 0};
        uindex_t t_item = 0, t_count = 0;
        ASSERT_TRUE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
        EXPECT_EQ(t_point.x, t_case.x);
        EXPECT_EQ(t_point.y, t_case.y);
        EXPECT_EQ(t_item, t_case.item);
        EXPECT_EQ(t_count, 3u);
        m_stack->close();
        t_button->setflag(false, kTsObjectFlagVisible);
    }
}

TEST_F(MenusTest, APulldownsAcceleratorPicksItsItem)
{
    TsButton *t_button =
        AddMenuButton("File", kTsButtonMenuPulldown, "Open/O\n(Close/W\nRecent\n\tFirst/^1", TsRectangle{0, 0, 60, 20});
    m_stack->open();
    // Keys go in through the stack list's doaccelerator below, so the stack has to be in the list,
    // and it is given the focus by hand.
    ASSERT_TRUE(Tsstacks->add(m_stack));
    m_stack->setstate(true, kTsObjectStateFocused);
    // Open, Close and First registered while the card is shown.
    EXPECT_EQ(Tsstacks->getnaccelerators(), 3u);
    struct KeyCase
    {
        uint32_t key;
        uint16_t modifiers;
        bool used;
        std::vector<std::string> noted;
    };
    // The key and the modifiers must both match. "used" is whether the key was taken, which is not
    // the same as an item being picked: the disabled Close takes its key and notes nothing.
    const KeyCase t_cases[] = {
        {'o', kTsModifierCommand, true, {"File pick Open"}},
        // Shift counts for letters.
        {'o', kTsModifierCommand | kTsModifierShift, false, {}},
        // A disabled item's key is taken but picks nothing.
        {'w', kTsModifierCommand, true, {}},
        // The item of a submenu: its path.
        {'1', kTsModifierCommand, true, {"File pick Recent|First"}},
        {'o', 0, false, {}},
    };
    for (const KeyCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.key);
        Trace().clear();
        // The modifiers are not passed with the key but read from this global, so they are set
        // before each call.
        Tsmodifierstate = t_case.modifiers;
        EXPECT_EQ(Tsstacks->doaccelerator(t_case.key), t_case.used);
        EXPECT_EQ(Noted(), t_case.noted);
    }
    // New text, new accelerators; closing takes them back.
    TsExecContext t_ctxt;
    TsAutoStringRef t_text(Native("Save/S"));
    t_button->SetText(t_ctxt, t_text);
    // The new text replaces the old set as a whole: the three keys from before are gone and only
    // Save's remains.
    EXPECT_EQ(Tsstacks->getnaccelerators(), 1u);
    Trace().clear();
    Tsmodifierstate = kTsModifierCommand;
    EXPECT_FALSE(Tsstacks->doaccelerator('o'));
    EXPECT_TRUE(Tsstacks->doaccelerator('s'));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"File pick Save"}));
    m_stack->close();
    EXPECT_EQ(Tsstacks->getnaccelerators(), 0u);
}

// Goes through the life of a menu bar: made from the group, picked from, reached by keys, changed
// while opening, and taken away again.
TEST_F(MenusTest, TheMenuBarIsMadeFromTheGroupsButtons)
{
    TsGroup *t_bar = AddGroup("bar");
    AddMenuButton("File", kTsButtonMenuPulldown, "Open\nQuit/Q", TsRectangle{0, 0, 60, 20}, t_bar);
    TsButton *t_hidden = AddMenuButton("Hidden", kTsButtonMenuPulldown, "Gone/G", TsRectangle{60, 0, 60, 20}, t_bar);
    t_hidden->setflag(false, kTsObjectFlagVisible);
    TsButton *t_edit = AddMenuButton("Edit", kTsButtonMenuPulldown, "X\nA\n\tB/|b", TsRectangle{120, 0, 60, 20}, t_bar);
    m_stack->open();
    // Setting the global changes nothing on the platform by itself; the bar is made by the update
    // that follows.
    Tsmenubar = t_bar;
    Tsscreen->updatemenubar(false);
    TsPlatformMenuRef t_menubar = nullptr;
    TsPlatformGetMenubar(t_menubar);
    ASSERT_NE(t_menubar, nullptr);
    // The invisible button gives no menu; each menu is its button's text.
    EXPECT_EQ(Dump(t_menubar), "File{Open, Quit}, Edit{X, A{B}}");
    // The update also takes the group as the default menu bar, as there was none before.
    EXPECT_EQ(Tsdefaultmenubar, t_bar);

    // Choosing B in the submenu of A of the second menu: the group hears
    // the menu open, then Edit gets the path and A's place as its history.
    Trace().clear();
    // Zero-based places from the bar down: menu 1 is Edit, because the hidden button has none,
    // item 1 is A, and item 0 in its submenu is B. The pick uses B's tag, hence "A|b".
    const uindex_t t_path[] = {1, 1, 0};
    EXPECT_TRUE(TsPlatformHeadlessChooseMenubarItem(t_path, 3));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down 1", "Edit pick A|b"}));
    // A is the second item of its menu, and the history counts from 1.
    EXPECT_EQ(t_edit->getmenuhistory(), 2u);

    // The menu bar's accelerator: the group hears "mouseDown" with empty,
    // then the item is picked.
    Trace().clear();
    Tsmodifierstate = kTsModifierCommand;
    EXPECT_TRUE(Tsstacks->doaccelerator('q'));
    // The trailing space is the empty parameter: the script's && puts a space before it. A menu
    // opened by choosing gives "bar down 1" instead.
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down ", "File pick Quit"}));
    // The hidden button's accelerators went with its menu.
    Trace().clear();
    Tsmodifierstate = kTsModifierCommand;
    EXPECT_FALSE(Tsstacks->doaccelerator('g'));
    EXPECT_EQ(Noted(), std::vector<std::string>{});

    // A script changing the text while the menu opens: the menu shows
    // the new text.
    SetScriptText(t_bar, "on mouseDown\nset the text of button \"Edit\" to \"New\" & return & \"Items\"\nend mouseDown\n");
    TsPlatformMenuRef t_edit_menu = Submenu(t_menubar, 1);
    // Stands for the platform saying that the menu is about to open. The group's mouseDown runs
    // and changes the button's text, and the same platform menu is then filled again, so the
    // reference taken above still holds.
    TsPlatformCallbackSendMenuUpdate(t_edit_menu);
    EXPECT_EQ(Dump(t_edit_menu), "New, Items");

    // No group: no menu bar.
    Tsmenubar = Tsdefaultmenubar = nullptr;
    Tsscreen->updatemenubar(false);
    TsPlatformGetMenubar(t_menubar);
    EXPECT_EQ(t_menubar, nullptr);
}

TEST_F(MenusTest, HidingTheMenuBarKeepsItAndTheSelectLockDropsChoicesButQuit)
{
    TsGroup *t_bar = AddGroup("bar");
    AddMenuButton("File", kTsButtonMenuPulldown, "Open\nQuit/Q", TsRectangle{0, 0, 60, 20}, t_bar);
    m_stack->open();
    Tsmenubar = t_bar;
    Tsscreen->updatemenubar(false);
    TsPlatformMenuRef t_menubar = nullptr;
    TsPlatformGetMenubar(t_menubar);
    ASSERT_NE(t_menubar, nullptr);

    // Hidden, the bar stays current (and rebuilds), and shows again.
    Tsscreen->hidemenu();
    EXPECT_TRUE(TsPlatformIsMenubarHidden());
    // Hiding does not add up: after two calls, the single showmenu below brings the bar back.
    Tsscreen->hidemenu();
    Tsscreen->updatemenubar(false);
    TsPlatformGetMenubar(t_menubar);
    EXPECT_NE(t_menubar, nullptr);
    Tsscreen->showmenu();
    EXPECT_FALSE(TsPlatformIsMenubarHidden());

    // While locked, Open is dropped; the quit item chosen by its Q goes
    // through and marks the quitting state, which saving and popping keep
    // apart from the state outside.
    ASSERT_TRUE(TsPlatformSaveQuittingState());
    TsPlatformLockMenuSelect();
    Trace().clear();
    const uindex_t t_open[] = {0, 0};
    // The choice is accepted by the backend even though the engine then drops it. The group still
    // hears the menu open; only the pick to the button is missing.
    EXPECT_TRUE(TsPlatformHeadlessChooseMenubarItem(t_open, 2));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down 1"}));
    EXPECT_FALSE(TsPlatformIsInQuittingState());
    Trace().clear();
    const uindex_t t_quit[] = {0, 1};
    EXPECT_TRUE(TsPlatformHeadlessChooseMenubarItem(t_quit, 2));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down 1", "File pick Quit"}));
    TsPlatformUnlockMenuSelect();
    // Asking also clears the state, so the same question gives true once and false straight after.
    // Code that needs the answer twice has to keep it.
    EXPECT_TRUE(TsPlatformIsInQuittingState());
    EXPECT_FALSE(TsPlatformIsInQuittingState());
    // Brings back the state saved at the start, which was not quitting.
    TsPlatformPopQuittingState();
    EXPECT_FALSE(TsPlatformIsInQuittingState());
    // Unlocked, choices go through again.
    Trace().clear();
    EXPECT_TRUE(TsPlatformHeadlessChooseMenubarItem(t_open, 2));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down 1", "File pick Open"}));
    Tsmenubar = Tsdefaultmenubar = nullptr;
    Tsscreen->updatemenubar(false);
}

// The group shown depends on the name set on the stack, the focus, the edit-menus setting and the
// stack's mode; each is changed in turn and updatemenubar is asked to choose again.
TEST_F(MenusTest, TheStackChoosesItsMenuBarGroup)
{
    TsGroup *t_bar = AddGroup("bar");
    AddMenuButton("File", kTsButtonMenuPulldown, "Open", TsRectangle{0, 0, 60, 20}, t_bar);
    m_stack->open();
    m_stack->setmode(1);
    TsExecContext t_ctxt;
    TsAutoStringRef t_name(Native("bar"));
    m_stack->SetMenuBar(t_ctxt, t_name);
    // Not focused: nothing yet.
    EXPECT_EQ(Tsmenubar, nullptr);
    m_stack->setstate(true, kTsObjectStateFocused);
    // The focus was set directly as a state bit, so the choice of menu bar has to be asked for.
    m_stack->updatemenubar();
    EXPECT_EQ(Tsmenubar, t_bar);
    // Editing the menus of a top-level window shows none; a palette's stays.
    m_stack->SetEditMenus(t_ctxt, true);
    m_stack->updatemenubar();
    EXPECT_EQ(Tsmenubar, nullptr);
    // Edit menus are still on here; only the mode differs from the check before, and that is
    // enough to bring the group back.
    m_stack->setmode(4);
    m_stack->updatemenubar();
    EXPECT_EQ(Tsmenubar, t_bar);
}

// Covers the icon menu from building it, through its two messages, to removing it with empty text.
TEST_F(MenusTest, TheIconMenuIsMadeFromItsText)
{
    TsAutoStringRef t_text(Native("Open|open\n(Recent\n\tA\n\tB|bee\n-\nQuit"));
    Tsscreen->seticonmenu(t_text);
    TsPlatformMenuRef t_menu = TsPlatformGetIconMenu();
    ASSERT_NE(t_menu, nullptr);
    EXPECT_EQ(Dump(t_menu), "Open, Recent -{A, B}, ---, Quit");
    EXPECT_EQ(ItemString(t_menu, 0, kTsPlatformMenuItemPropertyTag), "open");
    EXPECT_EQ(ItemString(t_menu, 1, kTsPlatformMenuItemPropertyTag), "Recent");

    Trace().clear();
    TsPlatformCallbackSendMenuUpdate(t_menu);
    // Sent straight to the handler for item 1 of Recent's submenu. The path is made of tags:
    // Recent has none of its own and gives its title, B gives "bee".
    TsPlatformCallbackSendMenuSelect(Submenu(t_menu, 1), 1);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"icon opening", "icon pick Recent|bee"}));

    // Lines deeper than the line before them go one level down.
    TsAutoStringRef t_deep(Native("Top\n\t\t\tDeep\n\tSide"));
    Tsscreen->seticonmenu(t_deep);
    // Deep has three tabs but goes just one level below Top, and Side with one tab lands beside it
    // at the same level.
    EXPECT_EQ(Dump(TsPlatformGetIconMenu()), "Top{Deep, Side}");
    // Empty text takes the icon menu away altogether and does not leave one without items.
    Tsscreen->seticonmenu(kTsEmptyString);
    EXPECT_EQ(TsPlatformGetIconMenu(), nullptr);
}

// Each case is tried twice: with the focus, where the key opens a menu or not as the table says,
// and without it, where no platform pop-up may show.
TEST_F(MenusTest, KeysOpenAFocusedMenuButtonsMenu)
{
    NativeTheme t_theme;
    struct KeyCase
    {
        uint8_t mode;
        uint32_t key;
        bool opens;
    };
    // (Combo boxes and cascades open their menus as stacks even under the
    // native theme: the stack opens in place of the platform's pop-up.)
    const KeyCase t_cases[] = {
        {kTsButtonMenuPulldown, kTsKeyDown, true},   {kTsButtonMenuPopup, kTsKeyDown, true},
        {kTsButtonMenuOption, kTsKeyDown, true},     {kTsButtonMenuComboBox, kTsKeyDown, true},
        {kTsButtonMenuCascade, kTsKeyDown, false},   {kTsButtonMenuPulldown, kTsKeyRight, false},
        {kTsButtonMenuOption, kTsKeyRight, true},    {kTsButtonMenuCascade, kTsKeyRight, true},
        {kTsButtonMenuOption, kTsKeySpace, true},    {kTsButtonMenuPopup, kTsKeySpace, false},
        {kTsButtonMenuOption, kTsKeyReturn, true},   {kTsButtonMenuPulldown, kTsKeyReturn, false},
    };
    for (const KeyCase &t_case : t_cases)
    {
        SCOPED_TRACE(std::to_string(t_case.mode) + " " + std::to_string(t_case.key));
        TsButton *t_button = AddMenuButton("K", t_case.mode, "One\nTwo", TsRectangle{10, 20, 80, 22});
        m_stack->open();
        t_button->setstate(true, kTsObjectStateFocused);
        TsPlatformHeadlessClearMenuChoices();
        // Queued in every case. Where no platform menu opens it stays unused, and it is cleared
        // before the second try.
        Choose({1});
        Trace().clear();
        TsAutoStringRef t_none(Native(""));
        t_button->kdown(t_none, t_case.key);
        TsPoint t_point = {0, 0};
        uindex_t t_item = 0, t_count = 0;
        bool t_stack = t_case.mode == kTsButtonMenuComboBox || t_case.mode == kTsButtonMenuCascade;
        // A menu opens in one of two ways, never both: as a platform pop-up, seen here, or as a
        // stack for combo boxes and cascades, seen in the next check.
        EXPECT_EQ(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count), t_case.opens && !t_stack);
        EXPECT_EQ(t_button->isnamedmenuopen(), t_case.opens && t_stack);
        if (t_case.opens && !t_stack)
        {
            // The pick is the only note: a menu opened by a key sends the button no mouseDown.
            EXPECT_EQ(Noted(), (std::vector<std::string>{"K pick Two"}));
        }
        // A menu opened as a stack is still open at this point, while a platform pop-up has
        // already gone. It is closed so that the second try starts with none open.
        t_button->closemenu(false, true);
        // Not focused: no key opens it.
        t_button->setstate(false, kTsObjectStateFocused);
        TsPlatformHeadlessClearMenuChoices();
        t_button->kdown(t_none, t_case.key);
        // The record of the last pop-up was cleared just before, so false means that this key
        // showed none.
        EXPECT_FALSE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
        m_stack->close();
        t_button->setflag(false, kTsObjectFlagVisible);
    }
}
