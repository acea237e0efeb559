// Fields worked through the headless seam: the messages a primary click
// sends to an editable field, a locked one, a command-click, a list below
// its last line, a field that takes no focus and the secondary button; a
// drag that selects; a press on a link released on it and dragged off it;
// the character, word, chunks, line and field of the click and under the
// pointer; the cursors asked for over the text, when a selection ends and
// at focus-out.

#include "../objects/stack_support.h"
#include "tests/support/dispatched_stack.h"
#include "tests/support/stack_window.h"

#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "platform/headless/headless.h"
#include "platform/input_handlers.h"
#include "platform/platform.h"
#include "graphics/graphics.h"
#include "interface/exec_interface_queries.h"
#include "startup/font_list.h"
#include "startup/interface_globals.h"
#include "text/field.h"
#include "text/block.h"
#include "text/paragraph.h"

#include <gtest/gtest.h>

using namespace stack_test;

namespace
{
// The field's messages, noted with their parameters.
const char *const kNotingScript = "on mouseDown p\nnote \"down \" & p\nend mouseDown\n"
                                  "on mouseUp p\nnote \"up \" & p\nend mouseUp\n"
                                  "on mouseRelease p\nnote \"release \" & p\nend mouseRelease\n"
                                  "on selectionChanged\nnote \"selection\"\nend selectionChanged\n"
                                  "on linkClicked p\nnote \"link \" & p\nend linkClicked\n";

std::vector<std::string> Noted()
{
    std::vector<std::string> t_noted;
    for (const std::string &t_entry : Trace())
        if (t_entry.compare(0, 4, "top:") != 0)
            t_noted.push_back(t_entry);
    return t_noted;
}
} // namespace

class FieldClicksTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetManualClock(true);
        Tsdoubletime = 250;
        Tsdoubledelta = 4;
        Tsdragdelta = 4;
        Tscurtool = T_BROWSE;
        TsDispatchInstallInputHooks();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Trace().clear();

        m_world.Create(TsRectangle{100, 100, 400, 300});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        // The field lies at 0,0 to 300,200 of the card; the window shows
        // the card from 100,100 on the screen.
        m_field = static_cast<TsField *>(TsFieldCreateControl());
        m_field->setid(m_stack->newid());
        m_field->setname_cstring("F");
        m_field->setrect(TsRectangle{0, 0, 300, 200});
        m_stack->appendcontrol(m_field);
        m_field->setparent(m_stack);
        m_card->newcontrol(m_field);
        SetScriptText(m_field, kNotingScript);
        // Lines of 16 pixels: the first from card y 4 (the top margin of 8
        // and the border of 2, less 6), the second from 20, the third from
        // 36.
        TsExecContext t_ctxt;
        uint32_t t_height = 16;
        m_field->SetTextHeight(t_ctxt, &t_height);
        m_field->setflag(true, kTsFieldFlagFixedHeight);
        m_stack->open();
        SetText("one two three\nfour five\nsix");

        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{100, 100, 400, 300}));
        MoveTo(450, 450);
        Pump();
        Trace().clear();
    }

    void TearDown() override
    {
        MoveTo(450, 450);
        Pump();
        test_support::StackWindow::Close();
        Tsactivefield = nullptr;
        m_world.Destroy();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        TsFontlistSetServices(nullptr);
        TsGraphicsFinalize();
        ScriptTest::TearDown();
    }

    void SetText(const char *p_text)
    {
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(p_text, t_text));
        EXPECT_TRUE(m_field->settext(0, t_text, false));
        TsValueRelease(t_text);
    }
    void Pump()
    {
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    }
    static void MoveTo(int16_t p_x, int16_t p_y) { TsPlatformHeadlessInjectMouseMove(TsPoint{p_x, p_y}); }
    static void Press(uint32_t p_button = 0) { TsPlatformHeadlessInjectMouseButton(p_button, true); }
    static void Release(uint32_t p_button = 0) { TsPlatformHeadlessInjectMouseButton(p_button, false); }
    // A click at the screen point, far in time from the one before.
    void ClickAt(int16_t p_x, int16_t p_y, uint32_t p_button = 0)
    {
        TsPlatformHeadlessAdvanceClock(1000);
        MoveTo(p_x, p_y);
        Pump();
        Trace().clear();
        Press(p_button);
        Pump();
        Release(p_button);
        Pump();
    }
    std::pair<int32_t, int32_t> Mark()
    {
        int32_t s = -1, e = -1;
        if (!m_field->selectedmark(false, s, e, true))
            return {-1, -1};
        return {s, e};
    }

    test_support::DispatchedStack<RecordingDispatch> m_world;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    TsField *m_field = nullptr;
};

// The first line of the text lies from screen y 104 to 120, the second to
// 136; a click at 110 is on the first, and one far right of a line (380)
// is at its end.

TEST_F(FieldClicksTest, APrimaryClickSendsWhatTheFieldKindGives)
{
    struct Case
    {
        const char *what;
        bool locked, list, traversal;
        uint16_t modifiers;
        int16_t y;
        std::vector<std::string> noted;
    } t_cases[] = {
        {"editable: the selection only", false, false, true, 0, 110, {"selection"}},
        {"editable, command-click: both messages", false, false, true, kTsPlatformModifierCommand, 110,
         {"down 1", "selection", "up 1"}},
        {"locked", true, false, true, 0, 110, {"down 1", "selection", "up 1"}},
        {"takes no focus: the press only", false, false, false, 0, 110, {"down 1"}},
        {"a locked list below its last line", true, true, true, 0, 280, {"down 1", "release 1"}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        m_field->setflag(c.locked, kTsFieldFlagLockText);
        m_field->setflag(c.list, kTsFieldFlagListBehavior);
        m_field->setflag(c.traversal, kTsObjectFlagTraversalOn);
        TsPlatformHeadlessInjectModifiers(c.modifiers);
        ClickAt(150, c.y);
        TsPlatformHeadlessInjectModifiers(0);
        Pump();
        EXPECT_EQ(Noted(), c.noted);
        m_field->unselect(true, true);
    }
}

TEST_F(FieldClicksTest, TheSecondaryButtonSendsItsNumber)
{
    ClickAt(150, 110, 2);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down 3", "up 3"}));
}

// The middle button on an editable field pastes the selection pasteboard
// without a message; the headless screen has none, so nothing is sent and
// the text stays.
TEST_F(FieldClicksTest, TheMiddleButtonOnAnEditableFieldSendsNothingWithoutASelectionPasteboard)
{
    TsAutoStringRef t_before;
    ASSERT_TRUE(m_field->exportastext(0, 0, INT32_MAX, t_before.Out()));
    ClickAt(150, 110, 1);
    EXPECT_EQ(Noted(), (std::vector<std::string>{}));
    TsAutoStringRef t_after;
    ASSERT_TRUE(m_field->exportastext(0, 0, INT32_MAX, t_after.Out()));
    EXPECT_TRUE(TsStringIsEqualTo(t_before, t_after, kTsUnicodeCompareOptionExact));
}

TEST_F(FieldClicksTest, AClickPlacesTheCaretAndADragSelects)
{
    // Right of the first line: the caret at its end.
    ClickAt(380, 110);
    EXPECT_EQ(Tsactivefield, m_field);
    EXPECT_EQ(Mark(), std::make_pair(13, 13));
    // From the start of the first line down past the end of the second.
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(101, 110);
    Pump();
    Press();
    Pump();
    MoveTo(200, 115);
    Pump();
    MoveTo(380, 125);
    Pump();
    Release();
    Pump();
    EXPECT_EQ(Mark(), std::make_pair(0, 23));
}

TEST_F(FieldClicksTest, ALinkPressedAndReleasedOnItIsClicked)
{
    m_field->setflag(true, kTsFieldFlagLockText);
    TsStringRef t_html = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("<p><a href=\"help\">docs docs docs docs</a></p>", t_html));
    EXPECT_TRUE(m_field->sethtml(0, t_html));
    TsValueRelease(t_html);
    ClickAt(110, 110);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down 1", "link help"}));
    // Moved off the link before the release: no linkClicked.
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(110, 110);
    Pump();
    Trace().clear();
    Press();
    Pump();
    MoveTo(110, 250);
    Pump();
    Release();
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(FieldClicksTest, TheClickedAndPointedTextOfAField)
{
    // Two pixels into the second line's text: its first character, "f" of
    // "four", character 15 of the field.
    ClickAt(110, 125);
    TsExecContext t_ctxt;
    auto t_text = [&](void (*p_query)(TsExecContext &, TsStringRef &)) {
        TsStringRef t_value = nullptr;
        p_query(t_ctxt, t_value);
        std::string t_result = t_value != nullptr ? TextOf(t_value) : "<none>";
        if (t_value != nullptr)
            TsValueRelease(t_value);
        return t_result;
    };
    EXPECT_EQ(t_text(TsInterfaceEvalClickChar), "f");
    EXPECT_EQ(t_text(TsInterfaceEvalClickText), "four");
    EXPECT_EQ(t_text(TsInterfaceEvalClickCharChunk), "char 15 to 15 of field 1");
    EXPECT_EQ(t_text(TsInterfaceEvalClickChunk), "char 15 to 18 of field 1");
    EXPECT_EQ(t_text(TsInterfaceEvalClickLine), "line 2 of field 1");
    EXPECT_EQ(t_text(TsInterfaceEvalClickField), "field 1");
    // The pointer still there.
    EXPECT_EQ(t_text(TsInterfaceEvalMouseText), "four");
    EXPECT_EQ(t_text(TsInterfaceEvalMouseLine), "line 2 of field 1");
    // Below the text there is no character.
    MoveTo(110, 280);
    Pump();
    EXPECT_EQ(t_text(TsInterfaceEvalMouseChar), "");
    EXPECT_EQ(t_text(TsInterfaceEvalClickText), "four");
}

TEST_F(FieldClicksTest, ALinkWhoseTextAMouseDownHandlerReplacedIsNotClicked)
{
    m_field->setflag(true, kTsFieldFlagLockText);
    TsStringRef t_html = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("<p><a href=\"help\">docs docs docs docs</a></p>", t_html));
    EXPECT_TRUE(m_field->sethtml(0, t_html));
    TsValueRelease(t_html);
    SetScriptText(m_field, "on mouseDown\nput \"plain words\" into me\nnote \"down\"\nend mouseDown\n"
                           "on mouseUp\nnote \"up\"\nend mouseUp\n"
                           "on linkClicked p\nnote \"link \" & p\nend linkClicked\n");
    ClickAt(110, 110);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(m_field->getparagraphs()->gettextlength(), 11);
}

TEST_F(FieldClicksTest, APressInsideTheSelectionDraggedFarEnoughSendsDragStart)
{
    SetScriptText(m_field, "on dragStart\nnote \"drag start\"\nend dragStart\n"
                           "on selectionChanged\nnote \"selection\"\nend selectionChanged\n");
    // The whole first line selected by a click at its start and a drag to
    // its end.
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(101, 110);
    Pump();
    Press();
    Pump();
    MoveTo(380, 110);
    Pump();
    Release();
    Pump();
    ASSERT_EQ(Mark(), std::make_pair(0, 13));
    Trace().clear();
    // A press on it, moved past the drag distance.
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(130, 110);
    Pump();
    Press();
    Pump();
    MoveTo(160, 112);
    Pump();
    Release();
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"drag start"}));
    // The press never became a caret: the selection stays.
    EXPECT_EQ(Mark(), std::make_pair(0, 13));
}

TEST_F(FieldClicksTest, ALinkWithoutLinkTextIsClickedWithItsOwnText)
{
    m_field->setflag(true, kTsFieldFlagLockText);
    // A link run of the whole line, with no link text.
    TsStringRef t_html = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("<p><a href=\"\">docs docs docs docs</a></p>", t_html));
    EXPECT_TRUE(m_field->sethtml(0, t_html));
    TsValueRelease(t_html);
    ClickAt(110, 110);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down 1", "link docs docs docs docs"}));
}

TEST_F(FieldClicksTest, DoubleAndTripleClicksSelectAWordAndALine)
{
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(111, 110);
    Pump();
    Trace().clear();
    // Three presses in quick succession on "one".
    for (int i = 0; i < 3; i++)
    {
        Press();
        Pump();
        Release();
        Pump();
        if (i == 1)
            EXPECT_EQ(Mark(), std::make_pair(0, 3)) << "after the double click";
        TsPlatformHeadlessAdvanceClock(0.05);
    }
    // The line and its break: the next line is selected from its start.
    EXPECT_EQ(Mark(), std::make_pair(0, 14));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"selection", "selection", "selection"}));
}

namespace
{
// The cursors the stacks asked their windows for, in order.
std::vector<uint32_t> s_cursors;
void NoteCursor(TsObject *, uint32_t p_cursor)
{
    s_cursors.push_back(p_cursor);
}
} // namespace

// When a selection ends, the pointer over it shows the arrow (the text may
// be dragged from there; the character at its end counts) and elsewhere in the field the I-beam; a locked
// field asks for neither. Losing the keyboard focus resets the stack's
// cursor to the one its tool and the I-beam requests give.
TEST_F(FieldClicksTest, TheCursorAfterASelectionEndsAndAtFocusOut)
{
    auto t_saved = Tsobjectinputhooks.setcursor;
    Tsobjectinputhooks.setcursor = NoteCursor;
    struct Case
    {
        const char *what;
        bool locked;
        int16_t from_x, from_y, to_x, to_y;
        uint32_t first_after_release; // 0: neither the arrow nor the I-beam
    } t_cases[] = {
        {"dragged back onto the first word: over the selection", false, 200, 126, 111, 110, kTsCursorArrow},
        {"released right of the second line: over no character", false, 101, 110, 380, 126, kTsCursorIBeam},
        {"released on the left half of the second line's first character: the selection's end", false, 111, 110,
         109, 126, kTsCursorArrow},
        {"locked", true, 200, 126, 111, 110, 0},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        m_field->setflag(c.locked, kTsFieldFlagLockText);
        m_field->unselect(true, true);
        TsPlatformHeadlessAdvanceClock(1000);
        MoveTo(c.from_x, c.from_y);
        Pump();
        Press();
        Pump();
        MoveTo(c.to_x, c.to_y);
        Pump();
        // A cursor neither case asks for, so that the next request shows.
        m_stack->setcursor(kTsCursorBrowse, true);
        s_cursors.clear();
        Release();
        Pump();
        if (c.first_after_release != 0)
        {
            ASSERT_FALSE(s_cursors.empty());
            EXPECT_EQ(s_cursors.front(), c.first_after_release);
            EXPECT_GT(Mark().second, Mark().first);
        }
        else
            for (uint32_t t_cursor : s_cursors)
                EXPECT_NE(t_cursor, kTsCursorArrow);
    }
    m_field->setflag(false, kTsFieldFlagLockText);
    m_field->unselect(true, true);
    // The pointer over the selection again: the arrow; then the focus goes.
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(200, 126);
    Pump();
    Press();
    Pump();
    MoveTo(111, 110);
    Pump();
    Release();
    Pump();
    ASSERT_FALSE(s_cursors.empty());
    ASSERT_EQ(s_cursors.back(), kTsCursorArrow);
    ASSERT_NE(m_field->getstate(kTsObjectStateFocused), 0u);
    s_cursors.clear();
    m_field->kunfocus();
    EXPECT_EQ(s_cursors, std::vector<uint32_t>{m_stack->getcursor()});
    EXPECT_NE(m_stack->getcursor(), kTsCursorArrow);
    Tsobjectinputhooks.setcursor = t_saved;
}

// The pointer over an unlocked field's text asks for the I-beam once, and
// leaving the text gives it back (the stack's browse cursor again); over a
// locked field's text no I-beam is asked for.
TEST_F(FieldClicksTest, ThePointerOverTheTextIsTheIBeam)
{
    auto t_saved = Tsobjectinputhooks.setcursor;
    Tsobjectinputhooks.setcursor = NoteCursor;
    struct Case
    {
        const char *what;
        bool locked;
        std::vector<uint32_t> entering, moving_within, leaving;
    } t_cases[] = {
        {"unlocked", false, {kTsCursorIBeam}, {}, {kTsCursorBrowse}},
        {"locked", true, {}, {}, {}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        m_field->setflag(c.locked, kTsFieldFlagLockText);
        // Start on the card outside the field, with the browse cursor.
        MoveTo(450, 350);
        Pump();
        m_stack->setcursor(kTsCursorBrowse, true);
        s_cursors.clear();
        MoveTo(150, 110);
        Pump();
        EXPECT_EQ(s_cursors, c.entering) << "entering";
        s_cursors.clear();
        MoveTo(160, 130);
        Pump();
        EXPECT_EQ(s_cursors, c.moving_within) << "moving within";
        s_cursors.clear();
        MoveTo(450, 350);
        Pump();
        EXPECT_EQ(s_cursors, c.leaving) << "leaving";
    }
    Tsobjectinputhooks.setcursor = t_saved;
}
