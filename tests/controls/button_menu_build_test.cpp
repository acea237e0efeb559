// A button's menu text built into menu stacks: the levels of item buttons
// and the cascades between them, the items' places (4 taller than the text,
// separators 2 high with 2 clear above and below, all inset by 2), the
// width a cascade and a menu with marks add, radio families split by
// separators, accelerator texts of pulldowns only, a combo box's list with
// or without its scrollbar, and every level going with the menu. (The
// engine's globals start in the Motif look.)

#include "controls/button.h"

#include "controls/theme.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "support.h"
#include "text/field.h"
#include "text/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using controls_test::Str;

// Build hands this to settextheight, so the expected positions don't depend on the font's own line
// height: 16 of text gives items 20 high.
constexpr uint16_t kTextHeight = 16;
constexpr int32_t kItemHeight = 4 + kTextHeight;
constexpr int32_t kInset = 2;

// Walks the stack's controls from the first until next() comes back to it: the list is a ring with
// no null at its end. The loop tests after the first step so that a menu with one item still
// yields that item. An object that is no stack, or a stack without controls, gives an empty
// vector.
std::vector<TsControl *> Items(TsObject *p_menu)
{
    std::vector<TsControl *> t_items;
    TsStack *t_stack = TsStackFromObject(p_menu);
    if (t_stack == nullptr || t_stack->getcontrols() == nullptr)
        return t_items;
    TsControl *t_control = t_stack->getcontrols();
    do
    {
        t_items.push_back(t_control);
        t_control = static_cast<TsControl *>(t_control->next());
    } while (t_control != t_stack->getcontrols());
    return t_items;
}

// Null when the index is past the end or the control there is not a button. Most tests use the
// result unchecked, so an index given to them must exist; separators count as items too.
TsButton *Item(TsObject *p_menu, size_t p_index)
{
    std::vector<TsControl *> t_items = Items(p_menu);
    return p_index < t_items.size() ? dynamic_cast<TsButton *>(t_items[p_index]) : nullptr;
}

// A null object or a null C string becomes "", because a std::string must not be made from a null
// pointer. A missing item therefore shows up as a name mismatch.
std::string NameOf(TsObject *p_object)
{
    const char *t_name = p_object != nullptr ? TsStringGetCString(TsNameGetString(p_object->getname())) : nullptr;
    return t_name != nullptr ? t_name : "";
}

// Builds real menus on a card in a stack and inspects the objects that result; nothing is drawn.
// The fixture owns every button that Build makes, so a test must not delete one itself.
class ButtonMenuBuildTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // A list menu's field keeps its text as card data, which frees its
        // paragraphs through these hooks, as start-up installs them.
        TsFieldTextInstallHooks();
        m_stack = new TsStack;
        m_card = new TsCard;
        m_card->setparent(m_stack);
        m_card->setrect({0, 0, 400, 300});
    }
    // Goes from the inside out: the buttons have the card as parent and the card has the stack, so
    // each is deleted before its parent. The base class comes last, after the objects made on top
    // of it.
    void TearDown() override
    {
        for (TsButton *t_button : m_buttons)
            delete t_button;
        m_card->destroy();
        m_stack->destroy();
        ControlsTest::TearDown();
    }
    // A menu button of [p_mode] with [p_text], its text 16 high, its menu
    // built.
    TsButton *Build(uint8_t p_mode, const char *p_text, TsRectangle p_rect = {10, 10, 120, 24})
    {
        TsExecContext t_ctxt;
        TsButton *t_button = new TsButton;
        // Recorded before anything else is done to it, so TearDown deletes the button even when a
        // later step fails the test.
        m_buttons.push_back(t_button);
        t_button->setparent(m_card);
        t_button->setrect(p_rect);
        t_button->SetStyle(t_ctxt, kTsButtonStyleMenu);
        t_button->SetMenuMode(t_ctxt, p_mode);
        t_button->settextheight(kTextHeight);
        Str t_text(p_text);
        t_button->SetText(t_ctxt, t_text);
        EXPECT_TRUE(t_button->buildmenu());
        return t_button;
    }
    // Needs a menu that was built: the stack is used without a null check.
    static int32_t Width(TsObject *p_menu) { return TsStackFromObject(p_menu)->getrect().width; }

    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    std::vector<TsButton *> m_buttons;
};

TEST_F(ButtonMenuBuildTest, ACascadeIsALevelOfItsOwnOpenedByTheItemAboveIt)
{
    // The leading tab puts Green one level below Red, so the top level holds two items, Red and
    // Blue, and not three.
    TsButton *t_button = Build(kTsButtonMenuPulldown, "Red\n\tGreen\nBlue");
    TsObject *t_top = t_button->getmenustack();
    ASSERT_NE(t_top, nullptr);
    EXPECT_TRUE(TsStackFromObject(t_top)->isbuiltmenu());
    // Ownership runs down through the items: the top level's parent is the menu button, the second
    // level's parent is the item that opens it.
    EXPECT_EQ(t_top->getparent(), t_button);
    std::vector<TsControl *> t_items = Items(t_top);
    ASSERT_EQ(t_items.size(), 2u);
    EXPECT_EQ(NameOf(t_items[0]), "Red");
    EXPECT_EQ(NameOf(t_items[1]), "Blue");
    TsButton *t_red = Item(t_top, 0);
    EXPECT_EQ(t_red->getmenumode(), kTsButtonMenuCascade);
    EXPECT_EQ(t_red->getstyle(), kTsButtonStyleMenu);
    TsObject *t_level = t_red->getmenustack();
    ASSERT_NE(t_level, nullptr);
    EXPECT_EQ(t_level->getparent(), t_red);
    EXPECT_TRUE(TsStackFromObject(t_level)->isbuiltmenu());
    ASSERT_EQ(Items(t_level).size(), 1u);
    EXPECT_EQ(NameOf(Items(t_level)[0]), "Green");
    EXPECT_EQ(Item(t_top, 1)->getmenumode(), kTsButtonMenuNone);

    // A cascade item is at least as wide as its name and 16: with Red
    // alone on its level, 16 wider than Red without its cascade.
    TsButton *t_plain = Build(kTsButtonMenuPulldown, "Red");
    TsButton *t_cascade = Build(kTsButtonMenuPulldown, "Red\n\tGreen");
    // Both menus hold just Red at the top level, so text width and margins are equal on both sides
    // and only the cascade's 16 remains.
    EXPECT_EQ(Width(t_cascade->getmenustack()), Width(t_plain->getmenustack()) + 16);
}

TEST_F(ButtonMenuBuildTest, ItemsAreStackedInsetBy2WithSeparatorsKeptClear)
{
    TsButton *t_button = Build(kTsButtonMenuPopup, "One\n-\nTwo\nThree");
    TsObject *t_menu = t_button->getmenustack();
    std::vector<TsControl *> t_items = Items(t_menu);
    ASSERT_EQ(t_items.size(), 4u);
    // With items 20 high the tops are 2, 24, 28 and 48. The separator takes 6 in all, 2 clear, 2
    // high and 2 clear, so Two starts at 2 + 20 + 6.
    const int32_t t_tops[] = {kInset, kInset + kItemHeight + 2, kInset + kItemHeight + 6,
                              kInset + 2 * kItemHeight + 6};
    const int32_t t_heights[] = {kItemHeight, 2, kItemHeight, kItemHeight};
    int32_t t_width = t_items[0]->getrect().width;
    for (size_t i = 0; i < t_items.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(t_items[i]->getrect().x, kInset);
        EXPECT_EQ(t_items[i]->getrect().y, t_tops[i]);
        EXPECT_EQ(t_items[i]->getrect().height, t_heights[i]);
        // All items, the separator included, share one width, though their names differ in length.
        EXPECT_EQ(t_items[i]->getrect().width, t_width);
    }
    // The separator: rectangle style, showBorder, threeD, visible and
    // disabled.
    EXPECT_EQ(static_cast<TsButton *>(t_items[1])->getflags(), 0x1927u);
    TsStack *t_stack = TsStackFromObject(t_menu);
    EXPECT_EQ(t_stack->getrect().width, t_width + 2 * kInset);
    // 2 + 60 + 6 + 2 = 70: three items, one separator with its clearance, and the inset at both
    // ends.
    EXPECT_EQ(t_stack->getrect().height, kInset + 3 * kItemHeight + 6 + kInset);
    EXPECT_TRUE(t_stack->iscontrolbuiltmenu());
}

TEST_F(ButtonMenuBuildTest, MarksMakeCheckBoxItemsWiderAndRadioItemsFamiliesSplitBySeparators)
{
    TsButton *t_plain = Build(kTsButtonMenuPopup, "One\nTwo");
    TsButton *t_marked = Build(kTsButtonMenuPopup, "!cOne\nTwo");
    // The left margin is read from the button, so the test holds whatever its default is; the 13
    // is the room for the indicator.
    EXPECT_EQ(Width(t_marked->getmenustack()), Width(t_plain->getmenustack()) + t_marked->getleftmargin() + 13);
    EXPECT_EQ(Item(t_marked->getmenustack(), 0)->getstyle(), kTsButtonStyleCheckbox);
    // Two carries no mark of its own: one marked line turns its unmarked neighbour into a check
    // box as well, left unhilited.
    EXPECT_EQ(Item(t_marked->getmenustack(), 1)->getstyle(), kTsButtonStyleCheckbox);
    EXPECT_EQ(Item(t_marked->getmenustack(), 0)->gethilite(0), 1);
    EXPECT_EQ(Item(t_marked->getmenustack(), 1)->gethilite(0), 0);
    EXPECT_EQ(Item(t_plain->getmenustack(), 0)->getstyle(), kTsButtonStyleRectangle);

    // Here !r gives a chosen radio item and !u an unchosen one. The separator is item 2, so Three
    // is item 3, and it starts family 2.
    TsButton *t_radio = Build(kTsButtonMenuPopup, "!rOne\n!uTwo\n-\n!uThree");
    TsObject *t_menu = t_radio->getmenustack();
    EXPECT_EQ(Item(t_menu, 0)->getfamily(), 1);
    EXPECT_EQ(Item(t_menu, 1)->getfamily(), 1);
    EXPECT_EQ(Item(t_menu, 3)->getfamily(), 2);
    EXPECT_EQ(Item(t_menu, 0)->getstyle(), kTsButtonStyleRadio);
    EXPECT_EQ(Item(t_menu, 0)->gethilite(0), 1);
    EXPECT_EQ(Item(t_menu, 1)->gethilite(0), 0);
    // A disabled line, a disabled item.
    TsButton *t_disabled = Build(kTsButtonMenuPopup, "One\n(Two");
    EXPECT_EQ(Item(t_disabled->getmenustack(), 0)->getflags() & kTsButtonFlagDisabled, 0u);
    EXPECT_NE(Item(t_disabled->getmenustack(), 1)->getflags() & kTsButtonFlagDisabled, 0u);
}

TEST_F(ButtonMenuBuildTest, OnlyAPulldownsItemsShowTheirAccelerators)
{
    struct AccelCase
    {
        uint8_t mode;
        const char *text;
        const char *shown;
    };
    // A bare letter gets Cmd, while f1 is shown alone. The modifiers come out in a fixed order and
    // not as written: "alt ctrl G" is shown as Ctrl+Alt+G.
    const AccelCase t_cases[] = {
        {kTsButtonMenuPulldown, "Quit/Q", "Cmd+Q"},
        {kTsButtonMenuPulldown, "Save/shift ^S", "Cmd+Shift+S"},
        {kTsButtonMenuPulldown, "Go/alt ctrl G", "Ctrl+Alt+G"},
        {kTsButtonMenuPulldown, "Help/f1", "f1"},
        // Shift alone is no accelerator; other menus have none.
        {kTsButtonMenuPulldown, "x/@1", ""},
        {kTsButtonMenuPopup, "Quit/Q", ""},
    };
    for (const AccelCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsButton *t_button = Build(t_case.mode, t_case.text);
        TsButton *t_item = Item(t_button->getmenustack(), 0);
        ASSERT_NE(t_item, nullptr);
        TsExecContext t_ctxt;
        TsStringRef t_text = nullptr;
        t_item->GetAcceleratorText(t_ctxt, t_text);
        // An item without an accelerator must still give a string, an empty one and not null.
        ASSERT_NE(t_text, nullptr);
        const char *t_chars = TsStringGetCString(t_text);
        EXPECT_EQ(std::string(t_chars != nullptr ? t_chars : ""), t_case.shown);
        // The test holds a reference to the text it was given and has to release it, once per
        // case.
        TsValueRelease(t_text);
    }
}

TEST_F(ButtonMenuBuildTest, AComboBoxListShowsItsMenuLinesWithAScrollbarWhenThereAreMore)
{
    struct ListCase
    {
        const char *text;
        bool scrollbar;
        uint16_t look;
        int16_t inset;
    };
    // Five lines just fit and the sixth brings the scrollbar. The last case repeats the text of
    // the second, so only the look differs between them.
    const ListCase t_cases[] = {
        {"1\n2\n3\n4\n5", false, kTsThemeLookWindows95, 1},
        {"1\n2\n3\n4\n5\n6", true, kTsThemeLookWindows95, 1},
        {"1\n2\n3\n4\n5\n6", true, kTsThemeLookMotif, 2},
    };
    for (const ListCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        // Set before Build, because the inset is fixed when the menu is laid out.
        Tslook = t_case.look;
        TsButton *t_button = Build(kTsButtonMenuComboBox, t_case.text, {10, 10, 140, 24});
        TsStack *t_menu = TsStackFromObject(t_button->getmenustack());
        ASSERT_NE(t_menu, nullptr);
        // This is what tells the two kinds of menu apart: a combo box's stack holds a list field
        // instead of item buttons, so only iscontrolbuiltmenu is true of it.
        EXPECT_FALSE(t_menu->isbuiltmenu());
        EXPECT_TRUE(t_menu->iscontrolbuiltmenu());
        EXPECT_EQ(t_menu->getrect().width, 140);
        // 5 * 16 + 4 = 84 in every case, with five lines or six and in either look.
        EXPECT_EQ(t_menu->getrect().height, 5 * kTextHeight + 4);
        EXPECT_EQ(t_button->getstate(kTsButtonStateListScrollbar) != 0, t_case.scrollbar);
        TsField *t_list = dynamic_cast<TsField *>(t_menu->getcontrols());
        ASSERT_NE(t_list, nullptr);
        // Inset by 2 in the Motif look, by 1 in the others.
        EXPECT_EQ(t_list->getrect().x, t_case.inset);
        EXPECT_EQ(t_list->getrect().y, t_case.inset);
        // The inset is taken off both sides: 138 in the Windows 95 look, 136 in Motif.
        EXPECT_EQ(t_list->getrect().width, 140 - 2 * t_case.inset);
    }
}

TEST_F(ButtonMenuBuildTest, FreeingTheMenuDeletesEveryLevel)
{
    // Each further tab goes one level deeper: A and D on top, B under A, C under B.
    TsButton *t_button = Build(kTsButtonMenuPulldown, "A\n\tB\n\t\tC\nD");
    TsObject *t_top = t_button->getmenustack();
    TsObject *t_second = Item(t_top, 0)->getmenustack();
    ASSERT_NE(t_second, nullptr);
    TsObject *t_third = Item(t_second, 0)->getmenustack();
    ASSERT_NE(t_third, nullptr);
    // Taken while the levels still exist. After freemenu the three object pointers dangle, and
    // only the handles can still tell whether their objects are there.
    TsObjectHandle *t_handles[] = {t_top->gethandle(), t_second->gethandle(), t_third->gethandle()};
    t_button->freemenu(true);
    EXPECT_EQ(t_button->getmenustack(), nullptr);
    for (TsObjectHandle *t_handle : t_handles)
    {
        EXPECT_FALSE(t_handle->Exists());
        t_handle->Release();
    }
    // An empty text builds nothing.
    TsExecContext t_ctxt;
    Str t_empty("");
    // Set directly and not through Build, which expects buildmenu to succeed.
    t_button->SetText(t_ctxt, t_empty);
    EXPECT_FALSE(t_button->buildmenu());
    EXPECT_FALSE(t_button->findmenu(false));
}
} // namespace
