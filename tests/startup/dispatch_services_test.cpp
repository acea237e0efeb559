// The dispatcher's services beyond its main stacks: its read-only property
// rows (the defaults at the top of every inheritance chain), the lookup by
// window id over the main stacks, panels and transient stacks, the open
// menu, the font cache with its matching and metrics rules, the standard
// cursors forgotten before the screen remakes them, a paste that finds no
// clipboard, and a drop whose destination cannot make its handle. The stacks are real stacks; their windows are numbers a
// stand-in platform gives them.

#include "support.h"

#include "objects/card.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/tools.h"
#include "startup/clear_globals.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/lifecycle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace startup_test;

namespace
{

// [SECTION] Stand-in windows

// The platform's side of stack windows, reduced to a number per window:
// a stack realized while s_next_window is not 0 gets that number. Each
// question for a window's number is counted.
uint32_t s_next_window = 0;
uint32_t s_window_questions = 0;
std::map<const TsPlatformWindow *, uint32_t> s_window_ids;
// Every window the stand-in made; a window is only an address here.
std::vector<std::unique_ptr<char>> s_window_cells;

const TsStackWindowHooks kWindowHooks = [] {
    TsStackWindowHooks t_hooks = {};
    t_hooks.realize = [](TsStack *, const TsRectangle &, TsPlatformWindow *&r_window) {
        s_window_cells.emplace_back(new char);
        r_window = reinterpret_cast<TsPlatformWindow *>(s_window_cells.back().get());
        s_window_ids[r_window] = s_next_window;
        return true;
    };
    t_hooks.destroy = [](TsPlatformWindow *p_window) { s_window_ids.erase(p_window); };
    t_hooks.getid = [](TsPlatformWindow *p_window) {
        s_window_questions++;
        return s_window_ids[p_window];
    };
    t_hooks.setopacity = [](TsPlatformWindow *, float) {};
    t_hooks.setmodifiedmark = [](TsPlatformWindow *, bool) {};
    t_hooks.setignoremouseevents = [](TsPlatformWindow *, bool) {};
    return t_hooks;
}();

// The cursors the stacks showed, in order.
std::vector<std::pair<TsObject *, uint32_t>> s_cursors_shown;

std::string Text(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

class DispatchServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        Tseerror->clear();
        m_window_hooks = Tsstackwindowhooks;
        Tsstackwindowhooks = kWindowHooks;
        m_setcursor = Tsobjectinputhooks.setcursor;
        Tsobjectinputhooks.setcursor = [](TsObject *p_stack, uint32_t p_cursor) {
            s_cursors_shown.emplace_back(p_stack, p_cursor);
        };
        m_noui = Tsnoui;
        Tsnoui = false;
        s_cursors_shown.clear();
    }
    void TearDown() override
    {
        X_close();
        Tsnoui = m_noui;
        Tsobjectinputhooks.setcursor = m_setcursor;
        Tsstackwindowhooks = m_window_hooks;
        s_window_ids.clear();
        s_window_cells.clear();
        TsStartupProjectHook = nullptr;
        TsFontlistSetServices(nullptr);
        X_clear_globals();
    }

    // A stack named [p_name] with one card and, unless [p_window] is 0, a
    // window numbered [p_window]; not yet a main stack.
    static TsStack *NewStack(const char *p_name, uint32_t p_window)
    {
        TsStack *t_stack = new TsStack;
        t_stack->setname_cstring(p_name);
        TsCard *t_card = new TsCard;
        t_card->setid(t_stack->newid());
        t_stack->appendcard(t_card);
        if (p_window != 0)
        {
            s_next_window = p_window;
            EXPECT_TRUE(t_stack->realize());
            s_next_window = 0;
        }
        return t_stack;
    }

    // A main stack (owned by the dispatcher) as NewStack makes it.
    static TsStack *MainStack(const char *p_name, uint32_t p_window)
    {
        TsStack *t_stack = NewStack(p_name, p_window);
        t_stack->setparent(Tsdispatcher);
        Tsdispatcher->appendstack(t_stack);
        return t_stack;
    }

    // The dispatcher's property [p_which] as text; "<refused>" when no row
    // answers.
    TsStackWindowHooks m_window_hooks = {};
    void (*m_setcursor)(TsObject *, uint32_t) = nullptr;
    bool m_noui = false;

    std::string Property(uint32_t p_which, bool p_effective)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        if (!Tsdispatcher->getprop(t_ctxt, 0, p_which, nullptr, p_effective, t_value))
            return "<refused>";
        TsStringRef t_text = nullptr;
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
        std::string t_result = t_ctxt.HasError() ? "<error>" : Text(t_text);
        TsValueRelease(t_text);
        return t_result;
    }
};

// [SECTION] Property rows

TEST_F(DispatchServicesTest, EveryRowAnswersItsDefaultInBothFormsAndNoneCanBeSet)
{
    const struct
    {
        uint32_t which;
        const char *text;
    } kRows[] = {
        {kTsPropertyTextFont, "helvetica"}, {kTsPropertyTextSize, "14"}, {kTsPropertyTextAlign, "left"},
        {kTsPropertyTextStyle, "plain"}, {kTsPropertyTextHeight, "18"},
        {kTsPropertyForegroundPixel, "0"}, {kTsPropertyBackgroundPixel, "16777215"}, {kTsPropertyHilitePixel, "0"},
        {kTsPropertyFourthPixel, "0"}, {kTsPropertyTopPixel, "16777215"}, {kTsPropertyBottomPixel, "0"},
        {kTsPropertyShadowPixel, "0"}, {kTsPropertyFocusPixel, "0"},
        {kTsPropertyForegroundColor, "black"}, {kTsPropertyBackgroundColor, "white"},
        {kTsPropertyHiliteColor, "white"}, {kTsPropertyBorderColor, "black"}, {kTsPropertyTopColor, "black"},
        {kTsPropertyBottomColor, "black"},
        {kTsPropertyShadowColor, "black"}, {kTsPropertyFocusColor, "black"},
        {kTsPropertyForegroundPattern, ""}, {kTsPropertyBackgroundPattern, ""}, {kTsPropertyHilitePattern, ""},
        {kTsPropertyBorderPattern, ""}, {kTsPropertyTopPattern, ""}, {kTsPropertyBottomPattern, ""},
        {kTsPropertyShadowPattern, ""}, {kTsPropertyFocusPattern, ""},
    };
    ASSERT_EQ(TsDispatch::kPropertyTable.size, sizeof(kRows) / sizeof(kRows[0]));
    EXPECT_EQ(TsDispatch::kPropertyTable.parent, &TsObject::kPropertyTable);
    for (size_t i = 0; i < sizeof(kRows) / sizeof(kRows[0]); i++)
    {
        // The table keeps the rows in this order.
        EXPECT_EQ(TsDispatch::kPropertyTable.table[i].property, kRows[i].which) << i;
        EXPECT_EQ(Property(kRows[i].which, false), kRows[i].text) << kRows[i].which;
        EXPECT_EQ(Property(kRows[i].which, true), kRows[i].text) << kRows[i].which;
    }
    // The object's own rows still answer below them.
    EXPECT_EQ(Property(kTsPropertyShortName, false), "dispatch");

    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeUInt;
    t_value.uint_value = 12;
    EXPECT_FALSE(Tsdispatcher->setprop(t_ctxt, 0, kTsPropertyTextSize, nullptr, false, t_value));
    EXPECT_EQ(ts_test::ExecutionErrors(), std::to_string(kTsExecErrorNoSetProperty) + ",0,0");
}

TEST_F(DispatchServicesTest, TheColourDefaultsGoByPropertyAndOtherIdsAreEmpty)
{
    const struct
    {
        uint32_t which;
        const char *name;
    } kCases[] = {{kTsPropertyForegroundColor, "black"}, {kTsPropertyBorderColor, "black"}, {kTsPropertyFocusColor, "black"},
                  {kTsPropertyBackgroundColor, "white"}, {kTsPropertyHiliteColor, "white"}, {kTsPropertyColors, ""}, {1, ""}};
    for (const auto &t_case : kCases)
    {
        TsExecContext t_ctxt;
        TsInterfaceNamedColor t_color = {};
        Tsdispatcher->GetColor(t_ctxt, t_case.which, true, t_color);
        EXPECT_EQ(Text(t_color.name), t_case.name) << t_case.which;
        TsValueRelease(t_color.name);
    }
}

TEST_F(DispatchServicesTest, TheChildStackWalkVisitsEachMainStacksSubstacksUntilOneSaysStop)
{
    std::vector<std::string> t_seen;
    auto t_note = [](TsStack *p_stack, void *p_context) {
        auto *t_seen = static_cast<std::vector<std::string> *>(p_context);
        t_seen->push_back(Text(TsNameGetString(p_stack->getname())));
        return t_seen->size() < 3;
    };
    EXPECT_TRUE(Tsdispatcher->foreachchildstack(nullptr, t_note, &t_seen)); // no main stacks
    for (const char *t_main : {"a", "b"})
    {
        TsStack *t_stack = new TsStack;
        t_stack->setname_cstring(t_main);
        t_stack->setparent(Tsdispatcher);
        Tsdispatcher->appendstack(t_stack);
        for (const char *t_sub : {"1", "2"})
        {
            TsStack *t_child = new TsStack;
            t_child->setname_cstring((std::string(t_main) + t_sub).c_str());
            t_stack->appendsubstack(t_child);
        }
    }
    EXPECT_FALSE(Tsdispatcher->foreachchildstack(nullptr, t_note, &t_seen));
    EXPECT_EQ(t_seen, (std::vector<std::string>{"a1", "a2", "b1"}));
}

// [SECTION] Window ids, menus, panels and transient stacks

TEST_F(DispatchServicesTest, WindowIdsAreLookedUpInTheMainStacksThenThePanelsThenTheTransientStacks)
{
    TsStack *t_home = MainStack("home", 7);
    TsStack *t_second = MainStack("second", 9);
    // A substack's window is its main stack's to answer for.
    TsStack *t_palette = NewStack("palette", 13);
    t_second->appendsubstack(t_palette);
    TsStack *t_panel = NewStack("panel", 9);
    TsStack *t_tooltip = NewStack("tooltip", 11);
    ASSERT_TRUE(Tsdispatcher->appendpanel(t_panel));
    ASSERT_TRUE(Tsdispatcher->add_transient_stack(t_tooltip));

    s_window_questions = 0;
    EXPECT_EQ(Tsdispatcher->findstackwindowid(0), nullptr);
    EXPECT_EQ(s_window_questions, 0u); // 0 is no window: nothing is asked
    EXPECT_EQ(Tsdispatcher->findstackwindowid(7), t_home);
    EXPECT_EQ(Tsdispatcher->findstackwindowid(9), t_second); // before the panel
    EXPECT_EQ(Tsdispatcher->findstackwindowid(13), t_palette);
    EXPECT_EQ(Tsdispatcher->findstackwindowid(11), t_tooltip);
    // A miss asks every window: two main stacks, the substack, the panel
    // and the tooltip.
    s_window_questions = 0;
    EXPECT_EQ(Tsdispatcher->findstackwindowid(12), nullptr);
    EXPECT_EQ(s_window_questions, 5u);

    EXPECT_TRUE(Tsdispatcher->is_transient_stack(t_tooltip));
    EXPECT_FALSE(Tsdispatcher->is_transient_stack(t_panel));
    Tsdispatcher->removepanel(t_panel);
    Tsdispatcher->remove_transient_stack(t_tooltip);
    EXPECT_FALSE(Tsdispatcher->is_transient_stack(t_tooltip));
    EXPECT_EQ(Tsdispatcher->findstackwindowid(11), nullptr);
    EXPECT_EQ(Tsdispatcher->findstackwindowid(9), t_second);
    t_panel->destroy();
    t_tooltip->destroy();
}

TEST_F(DispatchServicesTest, ATransientStackIsNeitherNumberedNorListedAndLeavesTheRingWhenDestroyed)
{
    TsStack *t_tooltip = new TsStack;
    t_tooltip->setname_cstring("tooltip");
    TsStack *t_other = new TsStack;
    t_other->setname_cstring("other");
    ASSERT_TRUE(Tsstacks->add(t_other));
    ASSERT_TRUE(Tsstacks->add(t_tooltip));
    ASSERT_TRUE(Tsdispatcher->add_transient_stack(t_tooltip));
    EXPECT_EQ(Tsstacks->getstack(1), nullptr);
    EXPECT_EQ(Tsstacks->getstack(2), t_other);
    TsExecContext t_ctxt;
    TsStringRef t_list = nullptr;
    ASSERT_TRUE(Tsstacks->stackprops(t_ctxt, kTsPropertyShortName, t_list));
    EXPECT_EQ(Text(t_list), "other");
    TsValueRelease(t_list);

    // A checkdestroy under a transient stack leaves it alone.
    delete t_tooltip;
    EXPECT_FALSE(Tsdispatcher->is_transient_stack(t_tooltip));
    EXPECT_EQ(Tsstacks->getstack(1), t_other);
    delete t_other;
}

// An object that counts the menus it is asked to close.
class MenuButton : public TsObject
{
public:
    void closemenu(bool p_kill, bool p_disarm) override { m_closes += p_kill && p_disarm ? 1 : 100; }
    uint32_t m_closes = 0;
};

TEST_F(DispatchServicesTest, TheOpenMenuIsClosedByCloseMenusAndForgottenWhenItsObjectGoes)
{
    MenuButton *t_button = new MenuButton;
    Tsdispatcher->closemenus(); // none open: nothing
    Tsdispatcher->addmenu(t_button);
    EXPECT_EQ(Tsdispatcher->getmenu(), t_button);
    Tsdispatcher->closemenus();
    EXPECT_EQ(t_button->m_closes, 1u);
    Tsdispatcher->removemenu();
    Tsdispatcher->closemenus();
    EXPECT_EQ(t_button->m_closes, 1u);

    Tsdispatcher->addmenu(t_button);
    delete t_button;
    EXPECT_EQ(Tsdispatcher->getmenu(), nullptr);
    Tsdispatcher->closemenus();
}

// [SECTION] Fonts

struct FontCall
{
    std::string name;
    uint16_t size;
    bool bold;
    bool italic;
};
std::vector<FontCall> s_font_calls;
uint32_t s_fonts_released = 0;
// Families the stand-in platform has; the others fail.
const char *const kKnownFamilies[] = {"Geneva", "Times", "Courier"};

const TsFontlistServices kFontServices = {
    [](const char *p_name, uint16_t p_size, bool p_bold, bool p_italic, void *&r_font, double &r_ascent,
       double &r_descent) {
        s_font_calls.push_back({p_name, p_size, p_bold, p_italic});
        bool t_known = false;
        for (const char *t_family : kKnownFamilies)
            t_known = t_known || std::string(p_name) == t_family;
        // This platform has no bold italic faces.
        if (!t_known || (p_bold && p_italic))
            return false;
        r_font = reinterpret_cast<void *>(uintptr_t(s_font_calls.size()));
        // Times' lines need more room than its size gives.
        r_ascent = std::string(p_name) == "Times" ? 9.2 : 8.0;
        r_descent = 2.0;
        return true;
    },
    [](void *) { s_fonts_released++; },
};

TsNameRef Font(const char *p_name)
{
    TsNameRef t_name = nullptr;
    EXPECT_TRUE(TsNameCreateWithCString(p_name, t_name));
    return t_name;
}

TEST_F(DispatchServicesTest, FontsAreCachedByCaselessNameSizeAndStyleAndSizeZeroTakesTheFirst)
{
    TsFontlistSetServices(&kFontServices);
    s_font_calls.clear();
    s_fonts_released = 0;
    TsAutoNameRef t_geneva(Font("Geneva")), t_lower(Font("geneva")), t_times(Font("Times,unicode"));

    uint16_t t_size = 10;
    TsFontStruct *t_plain = Tsdispatcher->loadfont(t_geneva.Get(), t_size, 0x55, false);
    ASSERT_NE(t_plain, nullptr);
    EXPECT_NE(t_plain->font, nullptr);
    // A 10-point font: ascent 9, descent 2 (the platform's 8 + 2 fit).
    EXPECT_EQ(t_plain->ascent, 9);
    EXPECT_EQ(t_plain->descent, 2);
    EXPECT_EQ(t_plain->size, 10);
    EXPECT_EQ(Tsdispatcher->loadfont(t_lower.Get(), t_size, 0x55, true), t_plain);
    uint16_t t_bigger = 12;
    TsFontStruct *t_big = Tsdispatcher->loadfont(t_geneva.Get(), t_bigger, 0x55, false);
    EXPECT_NE(t_big, t_plain);
    uint16_t t_any = 0;
    EXPECT_EQ(Tsdispatcher->loadfont(t_lower.Get(), t_any, 0x57, false), t_plain);
    EXPECT_EQ(t_any, 10);
    EXPECT_EQ(Tsdispatcher->getfontlist()->count(), 2u);

    // The family is the name before the comma; needing more room than the
    // size adds one to the ascent.
    s_font_calls.clear();
    t_size = 10;
    TsFontStruct *t_bold_italic = Tsdispatcher->loadfont(t_times.Get(), t_size, 0x157, false);
    ASSERT_NE(t_bold_italic, nullptr);
    EXPECT_EQ(t_bold_italic->ascent, 10);
    // Bold italic is asked for first, then bold alone.
    ASSERT_EQ(s_font_calls.size(), 2u);
    EXPECT_EQ(s_font_calls[0].name, "Times");
    EXPECT_TRUE(s_font_calls[0].bold && s_font_calls[0].italic);
    EXPECT_TRUE(s_font_calls[1].bold && !s_font_calls[1].italic);

    Tsdispatcher->flushfonts();
    EXPECT_EQ(Tsdispatcher->getfontlist(), nullptr);
    EXPECT_EQ(s_fonts_released, 3u);
    t_size = 10;
    EXPECT_NE(Tsdispatcher->loadfont(t_geneva.Get(), t_size, 0x55, false), nullptr);
    EXPECT_EQ(Tsdispatcher->getfontlist()->count(), 1u);
}

TEST_F(DispatchServicesTest, AnOldFamilyNameFallsBackToItsSubstituteAndAnUnknownOneKeepsItsMetrics)
{
    TsFontlistSetServices(&kFontServices);
    s_font_calls.clear();
    TsAutoNameRef t_helvetica(Font("Helvetica")), t_lower(Font("helvetica")), t_unknown(Font("Nowhere Sans"));
    uint16_t t_size = 14;
    TsFontStruct *t_font = Tsdispatcher->loadfont(t_helvetica.Get(), t_size, 0x55, false);
    ASSERT_NE(t_font, nullptr);
    EXPECT_NE(t_font->font, nullptr);
    ASSERT_EQ(s_font_calls.size(), 2u);
    EXPECT_EQ(s_font_calls[1].name, "Geneva");

    // The substitutes are matched exactly: the lower-case name has none, and
    // a font the platform cannot give still has lines from its size.
    for (TsNameRef t_name : {t_lower.Get(), t_unknown.Get()})
    {
        t_size = 14;
        uint16_t t_style = 0x55;
        TsFontStruct *t_missing = Tsdispatcher->loadfont(t_name, t_size, t_style, false);
        ASSERT_NE(t_missing, nullptr);
        // "helvetica" at 14 matches the cached "Helvetica" caselessly.
        if (t_name == t_lower.Get())
        {
            EXPECT_EQ(t_missing, t_font);
            continue;
        }
        EXPECT_EQ(t_missing->font, nullptr);
        EXPECT_EQ(t_missing->ascent, 13);
        EXPECT_EQ(t_missing->descent, 3);
    }

    // Without services no platform font is made at all.
    TsFontlistSetServices(nullptr);
    Tsdispatcher->flushfonts();
    t_size = 0;
    TsFontStruct *t_bare = Tsdispatcher->loadfont(t_helvetica.Get(), t_size, 0x55, false);
    ASSERT_NE(t_bare, nullptr);
    EXPECT_EQ(t_bare->font, nullptr);
    EXPECT_EQ(t_size, kTsObjectDefaultTextSize);
}

// [SECTION] Cursors and paste

TEST_F(DispatchServicesTest, ClearingCursorsForgetsTheStandardOnesInTheEngineAndEveryMainStack)
{
    TsStack *t_first = MainStack("first", 0);
    TsStack *t_second = MainStack("second", 0);
    // Each stack shows the browse cursor once: the same cursor again shows
    // nothing new.
    for (TsStack *t_stack : {t_first, t_second, t_first, t_second})
        t_stack->setcursor(kTsCursorBrowse, false);
    using Shown = std::vector<std::pair<TsObject *, uint32_t>>;
    EXPECT_EQ(s_cursors_shown, (Shown{{t_first, kTsCursorBrowse}, {t_second, kTsCursorBrowse}}));

    int t_standard = 0, t_own = 0;
    Tscursors[8] = reinterpret_cast<TsPlatformCursorRef>(&t_standard);
    Tscursor = Tscursors[8];
    Tsdefaultcursor = reinterpret_cast<TsPlatformCursorRef>(&t_own);
    Tsdispatcher->clearcursors();
    EXPECT_EQ(Tscursor, nullptr);
    EXPECT_EQ(Tsdefaultcursor, nullptr);
    // Both stacks forgot the cursor they showed, so each shows it again.
    s_cursors_shown.clear();
    for (TsStack *t_stack : {t_first, t_second})
        t_stack->setcursor(kTsCursorBrowse, false);
    EXPECT_EQ(s_cursors_shown, (Shown{{t_first, kTsCursorBrowse}, {t_second, kTsCursorBrowse}}));

    // A cursor a script made stays.
    Tscursor = reinterpret_cast<TsPlatformCursorRef>(&t_own);
    Tsdispatcher->clearcursors();
    EXPECT_EQ(Tscursor, reinterpret_cast<TsPlatformCursorRef>(&t_own));
    Tscursor = nullptr;
    Tscursors[8] = nullptr;
}

TEST_F(DispatchServicesTest, APasteWithoutAClipboardAnswersFalseAndMakesNothing)
{
    TsStack *t_stack = MainStack("main", 0);
    TsObject *t_pasted = t_stack;
    Tsdefaultstackptr = nullptr;
    EXPECT_FALSE(Tsdispatcher->dopaste(t_pasted, true));
    EXPECT_EQ(t_pasted, nullptr);
    Tsdefaultstackptr = t_stack;
    Tscurtool = T_BROWSE;
    EXPECT_FALSE(Tsdispatcher->dopaste(t_pasted, false));
    Tscurtool = T_POINTER;
    EXPECT_FALSE(Tsdispatcher->dopaste(t_pasted, false));
    EXPECT_FALSE(Tsdispatcher->dopaste(t_pasted, true));
    EXPECT_EQ(t_pasted, nullptr);
    Tscurtool = T_BROWSE;
}

// [SECTION] Drops

// An object that notes the messages it is sent.
class Listener : public TsObject
{
public:
    Exec_stat handle(Handler_type, TsNameRef p_name, TsParameter *, TsObject *) override
    {
        m_heard.push_back(Text(TsNameGetString(p_name)));
        return ES_NORMAL;
    }
    std::vector<std::string> m_heard;
};

TEST_F(DispatchServicesTest, ADropIsHeardWhenTheDestinationCannotMakeItsHandle)
{
    // Memory runs out as the destination's handle is made, the first
    // allocation of the drop: it hears "dragDrop" all the same.
    Listener *t_dest = new Listener;
    t_dest->setparent(Tsdispatcher);
    Tsdragsource = nullptr;
    Tsdragdest = t_dest;
    ASSERT_TRUE(TsMemorySetFailingAllocation(1));
    Tsdispatcher->dodrop(false);
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    EXPECT_EQ(t_dest->m_heard, std::vector<std::string>{"dragDrop"});
    Tsdragdest = nullptr;
    delete t_dest;
}

} // namespace
