// The control base over a real stack and card under a noting dispatcher: the
// defaults of a new control, placement at the centre or offset, deletion
// messages and refusals, lookups by number, keys that press a control,
// keyboard focus, undo of moves and deletions, hit testing, and the rows of
// the control property table.

#include "../stack_support.h"

#include <string>
#include <vector>

#include "objects/card.h"
#include "objects/control.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/rings.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "rendering/graphics_context.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "script/error_codes.h"
#include "script/parameter.h"
#include "script/tools.h"
#include "startup/dispatch.h"

using namespace handler_test;
using stack_test::LayerNames;

namespace
{

// Runs a bare control, and groups where nesting matters, through creation, attachment, input,
// undo, drawing and property access, then compares the results with fixed values. Messages that no
// script handles climb from the control through card and stack to a dispatcher that records them
// in one shared list, while drawing is recorded in a second list. Both lists are emptied before
// each test, and many tests empty the message list again midway so that a comparison covers only
// the latest step. Engine-wide settings that tests change, such as the tool, the look and the
// error text, are put back after each test.
std::vector<std::string> g_messages;
// Filled by the draw override of the test control, so an empty list proves that redraw never got
// as far as drawing.
std::vector<std::string> g_calls;

// The top of the message path: notes every message that reaches it with
// its first argument, and handles none.
class NotingDispatch : public TsDispatch
{
public:
    // Answers that the message was not handled, so the sender carries on as if no script wanted
    // it; the key tests need this for a key to go on to press the control. An entry is the message
    // name, then a space and the first argument if there is one, as in "mouseUp 1". Further
    // arguments are not recorded.
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override
    {
        std::string t_text = TextOf(TsNameGetString(p_name));
        if (p_params != nullptr)
        {
            TsExecContext t_ctxt;
            TsValueRef t_value = nullptr;
            if (p_params->eval_argument(t_ctxt, t_value))
                t_text += " " + ValueText(t_value);
            TsValueRelease(t_value);
        }
        g_messages.push_back(t_text);
        return ES_NOT_HANDLED;
    }
};

// The smallest concrete control: its type is chosen per instance, so one class can stand for a
// button or a field in messages and lookups.
class Thing : public TsControl
{
public:
    explicit Thing(uint32_t p_type = kTsObjectTypeButton) : m_type(p_type) {}
    uint32_t gettype() const override { return m_type; }
    const char *gettypestring() const override { return m_type == kTsObjectTypeField ? "field" : "button"; }
    void draw(TsContext *, const TsRectangle &, bool, bool) override { g_calls.push_back("draw"); }
    // Sets the script depth directly, so a test can pretend that a handler of this control is
    // running without running one.
    void setdepth(uint32_t p_depth) { m_script_depth = p_depth; }
    uint32_t m_type;
};

// The local reference is released once the object has been given the text. The ASSERT only leaves
// this helper when it fails, not the test that called it.
void SetScript(TsObject *p_object, const std::string &p_text)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_text));
    p_object->setscript(t_text);
    TsValueRelease(t_text);
}

// Puts "|" between entries, so one comparison checks the messages, their number and their order:
// "newGroup" and "newBackground" give "newGroup|newBackground".
std::string Joined(const std::vector<std::string> &p_list)
{
    std::string t_text;
    for (const std::string &t_entry : p_list)
        t_text += (t_text.empty() ? "" : "|") + t_entry;
    return t_text;
}

// Whether [p_control] is in the ring that starts at [p_head].
bool InRing(TsControl *p_head, TsControl *p_control)
{
    if (p_head == nullptr)
        return false;
    // The ring is circular and has no null end, so the walk stops on coming back to the head.
    // Testing after the body lets the head itself be compared first; a plain while loop on the
    // same condition would never start.
    TsControl *t_each = p_head;
    do
    {
        if (t_each == p_control)
            return true;
        t_each = TsRingNext(t_each);
    } while (t_each != p_head);
    return false;
}

// A real stack (id 1001) with one 400 x 300 card (id 1002) under a
// dispatcher that notes the messages. Controls a test attaches belong to
// the stack from then on; those it deletes again, to the test.
class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngine();
        ResetEngine();
        // The names are set up only while they are still null, so later tests in the same process
        // use the ones already made.
        if (TsM_mouse_up == nullptr)
            TsU_initialize_names();
        g_messages.clear();
        g_calls.clear();
        m_dispatch = new NotingDispatch;
        m_stack = new TsStack;
        // The dispatcher must be the stack's parent before any control is attached, or the
        // creation messages would not reach the list.
        m_stack->setparent(m_dispatch);
        m_card = new TsCard;
        // Taking the card's id from the stack's own counter moves the counter on, which is why the
        // first attached control gets 1003.
        m_card->setid(m_stack->newid());
        m_card->setrect(TsRectangle{0, 0, 400, 300});
        m_stack->appendcard(m_card);
    }
    void TearDown() override
    {
        // The selection is emptied while its controls still exist, since the undo test can leave
        // an attached control selected.
        Tsselected->clear(false);
        m_stack->destroy();
        // The dispatcher goes after the stack, because the stack holds it as its parent until
        // then.
        delete m_dispatch;
        TsObjectFreeDeleted();
        Tscurtool = T_BROWSE;
        Tslook = 2;
        Tsshowinvisibles = false;
        Tsrelayergrouped = false;
        // Some tests look for an error number in this text, so one left behind could satisfy a
        // later test.
        Tseerror->clear();
    }

    // A new control of [p_type] named [p_name] lying in [p_parent], not yet
    // attached.
    Thing *New(TsObject *p_parent, const char *p_name, uint32_t p_type = kTsObjectTypeButton)
    {
        // The parent is set here but the ring and the card's layers are untouched. The parent
        // decides where a later attach puts the control: on the card, or inside a group.
        Thing *t_thing = new Thing(p_type);
        t_thing->setname_cstring(p_name);
        t_thing->setparent(p_parent);
        return t_thing;
    }
    // The group's parent is the card, yet it has no layer there until attach is called.
    TsGroup *NewGroup(const char *p_name)
    {
        TsGroup *t_group = new TsGroup;
        t_group->setname_cstring(p_name);
        t_group->setparent(m_card);
        return t_group;
    }

    NotingDispatch *m_dispatch = nullptr;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
};

TEST_F(ControlTest, ANewControlIsUnplacedWithTheDefaultMargins)
{
    Thing t_thing;
    TsRectangle t_rect = t_thing.getrect();
    EXPECT_EQ(t_rect.x, -1);
    EXPECT_EQ(t_rect.y, -1);
    EXPECT_EQ(t_rect.width, 128);
    EXPECT_EQ(t_rect.height, 32);
    EXPECT_EQ(t_thing.getleftmargin(), 4);
    EXPECT_EQ(t_thing.getbottommargin(), 4);
    // Compared with the whole mask instead of zero, so the test fails if even one bit of it is
    // missing.
    EXPECT_EQ(t_thing.getlayerattrs() & kTsLayerAttrsRecompute, kTsLayerAttrsRecompute);
    EXPECT_EQ(t_thing.getlayermode(), kTsLayerModeStatic);
    EXPECT_EQ(t_thing.getbitmapeffects(), nullptr);
}

// Covers the three ways in: centred on the card, offset from an existing position, and inside a
// group.
TEST_F(ControlTest, AttachCentresOrOffsetsAndPlacesOnTheCard)
{
    Thing *t_centred = New(m_card, "c");
    t_centred->attach(kTsAttachPositionCenter, false);
    // The default size is 128 by 32 and the card 400 by 300, so the centre gives (400 - 128) / 2 =
    // 136 and (300 - 32) / 2 = 134.
    EXPECT_EQ(t_centred->getrect().x, 136);
    EXPECT_EQ(t_centred->getrect().y, 134);
    // The next id of the stack's counter, after the card's 1002.
    EXPECT_EQ(t_centred->getid(), 1003u);
    EXPECT_TRUE(InRing(m_stack->getcontrols(), t_centred));
    EXPECT_EQ(LayerNames(m_card), "c");
    EXPECT_EQ(Joined(g_messages), "newButton");

    g_messages.clear();
    Thing *t_clone = New(m_card, "d");
    t_clone->setrect(TsRectangle{10, 20, 50, 60});
    // The offset is 32 in both directions: 10 becomes 42 and 20 becomes 52. With true as the
    // second argument the control ends up without its visible flag.
    t_clone->attach(kTsAttachPositionOffset, true);
    EXPECT_EQ(t_clone->getrect().x, 42);
    EXPECT_EQ(t_clone->getrect().y, 52);
    EXPECT_EQ(t_clone->getflags() & kTsObjectFlagVisible, 0u);
    EXPECT_EQ(LayerNames(m_card), "c d");

    // In a group: appended there, not on the card; a new group also
    // announces a background.
    g_messages.clear();
    TsGroup *t_group = NewGroup("g");
    Thing *t_child = New(t_group, "e");
    // The group is not attached yet, but its parent is already the card, so the child's creation
    // message still climbs to the dispatcher. That is why "newButton" comes before "newGroup"
    // below.
    t_child->attach(0, false);
    EXPECT_TRUE(InRing(t_group->getcontrols(), t_child));
    EXPECT_FALSE(InRing(m_stack->getcontrols(), t_child));
    EXPECT_EQ(LayerNames(m_card), "c d");
    t_group->attach(0, false);
    EXPECT_EQ(Joined(g_messages), "newButton|newGroup|newBackground");
    EXPECT_EQ(LayerNames(m_card), "c d g");
    EXPECT_NE(t_group->getid(), 0u);
}

TEST_F(ControlTest, DeletingSendsTheMessagesOfItsKindAndUnlinks)
{
    TsGroup *t_group = NewGroup("g");
    t_group->attach(0, false);
    g_messages.clear();
    // A successful del takes the group out of the card and the ring but leaves the object alive,
    // so the test can still compare its pointer before freeing it.
    ASSERT_TRUE(t_group->del());
    EXPECT_EQ(Joined(g_messages), "deleteGroup|deleteBackground");
    EXPECT_EQ(LayerNames(m_card), "");
    EXPECT_FALSE(InRing(m_stack->getcontrols(), t_group));
    delete t_group;

    TsGroup *t_owner = NewGroup("owner");
    t_owner->attach(0, false);
    Thing *t_field = New(t_owner, "f", kTsObjectTypeField);
    t_field->attach(0, false);
    g_messages.clear();
    // Both globals point at the field, and del has to clear them; otherwise they would still point
    // at it after the delete below.
    Tsdragdest = t_field;
    Tsdropfield = t_field;
    ASSERT_TRUE(t_field->del());
    EXPECT_EQ(Joined(g_messages), "deleteField");
    EXPECT_FALSE(InRing(t_owner->getcontrols(), t_field));
    // Deleting a child changes only the group's ring; the group keeps its own layer on the card.
    EXPECT_EQ(LayerNames(m_card), "owner");
    EXPECT_EQ(Tsdragdest, nullptr);
    EXPECT_EQ(Tsdropfield, nullptr);
    delete t_field;
}

TEST_F(ControlTest, DeletionIsRefusedWithoutOwnerOnALockedStackOrWhileItsScriptRuns)
{
    // This control has no parent, so there is nothing to remove it from. The error text must begin
    // with the number, hence the comparison of the position with 0.
    Thing t_orphan;
    EXPECT_FALSE(t_orphan.del());
    EXPECT_EQ(ErrorText(Tseerror).find("347"), 0u) << ErrorText(Tseerror);
    Tseerror->clear();

    Thing *t_thing = New(m_card, "t");
    t_thing->attach(0, false);
    g_messages.clear();
    // The flag is set around this one call only, so the next refusal can come from the script
    // depth alone. The empty message list shows that the refusal comes before any delete message
    // is sent.
    m_stack->setflag(true, kTsStackFlagCantModify);
    EXPECT_FALSE(t_thing->del());
    m_stack->setflag(false, kTsStackFlagCantModify);
    EXPECT_TRUE(g_messages.empty());

    // Refused while a handler of its own runs.
    t_thing->setdepth(1);
    EXPECT_FALSE(t_thing->del());
    // Put back to zero so that the stack does not meet a control that claims to be running a
    // script when it is destroyed.
    t_thing->setdepth(0);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(LayerNames(m_card), "t");
    EXPECT_TRUE(InRing(m_stack->getcontrols(), t_thing));
}

TEST_F(ControlTest, FindNumCountsOnlyItsKindAndAnswersTheThird)
{
    Thing t_things[5] = {Thing(kTsObjectTypeButton), Thing(kTsObjectTypeField), Thing(kTsObjectTypeButton),
                         Thing(kTsObjectTypeButton), Thing(kTsObjectTypeButton)};
    // The count is the number of matches still to be passed over and is carried from call to call.
    // Starting at 2, the buttons at index 0 and 2 use it up, the field at index 1 is ignored, and
    // the button at index 3 is returned.
    uint32_t t_count = 2;
    TsControl *t_found = nullptr;
    for (Thing &t_thing : t_things)
        if (t_found == nullptr)
            t_found = t_thing.findnum(kTsObjectTypeButton, t_count);
    EXPECT_EQ(t_found, &t_things[3]);

    // When any kind of control counts, the field is no longer ignored: index 0 uses up the 1 and
    // index 1 is the answer.
    t_count = 1;
    t_found = nullptr;
    for (Thing &t_thing : t_things)
        if (t_found == nullptr)
            t_found = t_thing.findnum(kTsObjectTypeAnyControl, t_count);
    EXPECT_EQ(t_found, &t_things[1]);

    t_things[2].setid(7);
    t_things[2].setname_cstring("Go");
    EXPECT_EQ(t_things[2].findid(kTsObjectTypeButton, 7, false), &t_things[2]);
    EXPECT_EQ(t_things[2].findid(kTsObjectTypeField, 7, false), nullptr);
    // The control is named "Go" and looked up as "go", so the lookup ignores case.
    EXPECT_EQ(t_things[2].findname(kTsObjectTypeAnyControl, TsNAME("go")), &t_things[2]);
    uint32_t t_number = 0;
    // Works the other way round from findnum: it adds up controls of the kind until the target is
    // reached and then returns true. The button at index 0 makes 1, the field adds nothing, and
    // the target at index 2 makes 2.
    EXPECT_FALSE(t_things[0].count(kTsObjectTypeButton, &t_things[2], t_number));
    EXPECT_FALSE(t_things[1].count(kTsObjectTypeButton, &t_things[2], t_number));
    EXPECT_TRUE(t_things[2].count(kTsObjectTypeButton, &t_things[2], t_number));
    EXPECT_EQ(t_number, 2);
}

TEST_F(ControlTest, SpaceReturnAndEnterPressAControlWhoseScriptLeavesThem)
{
    const uint32_t t_keys[] = {kTsKeySpace, kTsKeyReturn, kTsKeyEnter};
    for (uint32_t t_key : t_keys)
    {
        g_messages.clear();
        // A new control for each key, so no state from one press carries into the next.
        Thing t_thing;
        t_thing.setparent(m_card);
        EXPECT_TRUE(t_thing.kdown(kTsEmptyString, t_key));
        ASSERT_FALSE(g_messages.empty());
        // Only the last entry is checked, because the raw key message and others may come before
        // the release. The 1 is the message's first argument.
        EXPECT_EQ(g_messages.back(), "mouseUp 1") << t_key;
    }
    g_messages.clear();
    Thing t_thing;
    t_thing.setparent(m_card);
    // Escape is no press: its own message goes, nothing takes it.
    EXPECT_FALSE(t_thing.kdown(kTsEmptyString, 0xFF1B));
    // 65307 is 0xFF1B in decimal, the key code passed in above.
    EXPECT_EQ(Joined(g_messages), "rawKeyDown 65307|escapeKey");

    // A script that takes the raw key leaves nothing to press.
    g_messages.clear();
    // The handler is empty, but having it is enough to take the message. Nothing climbs to the
    // dispatcher and no mouse message follows, yet kdown still reports the key as used.
    SetScript(&t_thing, "on rawKeyDown\nend rawKeyDown\n");
    EXPECT_TRUE(t_thing.kdown(kTsEmptyString, kTsKeySpace));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ControlTest, KeyboardFocusNeedsTraversal)
{
    Thing t_thing;
    t_thing.setparent(m_card);
    // Without the traversal flag the call does nothing at all: no message, no focused state and no
    // extra border.
    t_thing.kfocus();
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(t_thing.getstate(kTsObjectStateFocused), 0u);
    EXPECT_EQ(t_thing.gettransient(), 0);

    t_thing.setflag(true, kTsObjectFlagTraversalOn);
    t_thing.kfocus();
    EXPECT_EQ(Joined(g_messages), "focusIn");
    EXPECT_EQ(t_thing.gettransient(), 2);
    TsRectangle t_effective = t_thing.geteffectiverect();
    // The focused control reaches 2 pixels further on each side, matching gettransient: x goes
    // from -1 to -3 and the width from 128 to 132.
    EXPECT_EQ(t_effective.x, -3);
    EXPECT_EQ(t_effective.width, 132);
    // The control still has the focus here; only the look has changed, and under this one the
    // focus adds no border.
    Tslook = 3;
    EXPECT_EQ(t_thing.gettransient(), 0);
    t_thing.kunfocus();
    // The second call finds no focus to give up, so just one "focusOut" is recorded.
    t_thing.kunfocus();
    EXPECT_EQ(Joined(g_messages), "focusIn|focusOut");
}

TEST_F(ControlTest, UndoingAMoveTwiceEndsWhereItWasMoved)
{
    Thing t_thing;
    t_thing.setparent(m_card);
    t_thing.setrect(TsRectangle{30, 40, 10, 10});
    Ustruct t_undo = {};
    t_undo.type = kTsUndoMove;
    t_undo.ud.deltas.x = 20;
    t_undo.ud.deltas.y = -5;
    // Undo takes the deltas away, giving 30 - 20 = 10 and 40 + 5 = 45, and turns the record round,
    // so that the same record used again works as a redo and leads back to 30, 40.
    t_thing.undo(&t_undo);
    EXPECT_EQ(t_thing.getrect().x, 10);
    EXPECT_EQ(t_thing.getrect().y, 45);
    t_thing.undo(&t_undo);
    EXPECT_EQ(t_thing.getrect().x, 30);
    EXPECT_EQ(t_thing.getrect().y, 40);

    t_undo.type = kTsUndoSize;
    t_undo.ud.rect = TsRectangle{1, 2, 3, 4};
    t_thing.undo(&t_undo);
    EXPECT_EQ(t_thing.getrect().width, 3);
    // For a size change the record and the control swap rectangles: the control now has 1, 2, 3, 4
    // and the record holds the old one, starting at x 30.
    EXPECT_EQ(t_undo.ud.rect.x, 30);

    // A locked location stays put.
    t_thing.setflag(true, kTsObjectFlagLockLocation);
    t_undo.type = kTsUndoMove;
    t_undo.ud.deltas.x = 5;
    t_thing.undo(&t_undo);
    EXPECT_EQ(t_thing.getrect().x, 1);
}

TEST_F(ControlTest, UndoingADeletionPutsTheControlBackInItsLayerAndAgainDeletesIt)
{
    for (const char *t_name : {"a", "b", "c"})
        New(m_card, t_name)->attach(0, false);
    // The ring starts at "a", the first control attached, so the next entry is "b", the middle
    // layer.
    TsControl *t_b = TsRingNext(m_stack->getcontrols());
    ASSERT_EQ(TextOf(TsNameGetString(t_b->getname())), "b");
    ASSERT_TRUE(t_b->del());
    EXPECT_EQ(LayerNames(m_card), "a c");

    // An open card puts it back in its layer.
    m_card->open();
    Ustruct t_undo = {};
    t_undo.type = kTsUndoDelete;
    // Layers count from 1, so 2 puts the control back between "a" and "c".
    t_undo.ud.layer = 2;
    t_b->undo(&t_undo);
    EXPECT_EQ(LayerNames(m_card), "a b c");
    EXPECT_TRUE(InRing(m_stack->getcontrols(), t_b));
    EXPECT_TRUE(Tsselected->isselected(t_b));
    EXPECT_FALSE(Tsrelayergrouped);
    // The record changes its type with every use, which tells the next undo to take the control
    // out again instead of putting it back.
    EXPECT_EQ(t_undo.type, kTsUndoReplace);

    // Putting the control back has selected it, so the selection is emptied before the control is
    // removed and finally freed.
    Tsselected->clear(false);
    t_b->undo(&t_undo);
    EXPECT_EQ(LayerNames(m_card), "a c");
    EXPECT_FALSE(InRing(m_stack->getcontrols(), t_b));
    EXPECT_EQ(t_undo.type, kTsUndoDelete);
    m_card->close();
    delete t_b;
}

TEST_F(ControlTest, HitTestingLeavesOutInvisibleAndDisabledControlsUnderTheBrowseTool)
{
    Thing t_thing;
    t_thing.setparent(m_card);
    t_thing.setrect(TsRectangle{10, 10, 20, 20});
    EXPECT_EQ(t_thing.hittest(15, 15), &t_thing);
    // The rectangle starts at 10 and is 20 wide, so it covers x from 10 to 29; 30 is already
    // outside.
    EXPECT_EQ(t_thing.hittest(30, 15), nullptr);
    t_thing.setflag(false, kTsObjectFlagVisible);
    EXPECT_EQ(t_thing.hittest(15, 15), nullptr);
    // From here on the control stays invisible, and the setting alone makes it reachable. The
    // disabled flag then blocks it whatever this setting says.
    Tsshowinvisibles = true;
    EXPECT_EQ(t_thing.hittest(15, 15), &t_thing);
    t_thing.setflag(true, kTsObjectFlagDisabled);
    EXPECT_EQ(t_thing.hittest(15, 15), nullptr);
    // The pointer tool in a top-level window reaches a disabled control;
    // in another kind of window the stack's tool stays browse.
    Tscurtool = T_POINTER;
    m_stack->setmode(kTsStackModeTopLevel);
    EXPECT_EQ(t_thing.hittest(15, 15), &t_thing);
    m_stack->setmode(kTsStackModeModal);
    EXPECT_EQ(t_thing.hittest(15, 15), nullptr);
    m_stack->setmode(0);
}

TEST_F(ControlTest, RedrawDrawsOnlyAnOpenShownControlInsideTheDirtyArea)
{
    TsGraphicsContext t_context(100, 100, false);
    Thing t_thing;
    t_thing.setparent(m_card);
    t_thing.setrect(TsRectangle{10, 10, 20, 20});
    t_thing.setid(7);
    t_thing.redraw(&t_context, TsRectangle{0, 0, 100, 100});
    EXPECT_TRUE(g_calls.empty());
    // Being open is the first condition. The same control is then tried with an area that misses
    // it and with one that overlaps its corner: 0 to 14 meets 10 to 29. It is closed again before
    // it goes out of scope.
    t_thing.open();
    t_thing.redraw(&t_context, TsRectangle{50, 50, 10, 10});
    EXPECT_TRUE(g_calls.empty());
    t_thing.redraw(&t_context, TsRectangle{0, 0, 15, 15});
    EXPECT_EQ(Joined(g_calls), "draw");
    t_thing.close();
}

// [SECTION] Property rows

std::string Read(TsObject &p_object, uint32_t p_which, bool p_effective = false, bool *r_done = nullptr)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    bool t_done = p_object.getprop(t_ctxt, 0, p_which, kTsEmptyName, p_effective, t_value);
    if (r_done != nullptr)
        *r_done = t_done;
    if (!t_done)
        return "<failed>";
    TsStringRef t_string = nullptr;
    // The conversion releases the source value whether or not it succeeds, so only the resulting
    // string is left to release here.
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
    if (t_string == nullptr)
        return "<no text>";
    std::string t_text = TextOf(t_string);
    TsValueRelease(t_string);
    return t_text;
}

// Passes the value as a string even for numeric properties, so the property's own conversion and
// range check are tested too. False means the write was refused.
bool Write(TsObject &p_object, uint32_t p_which, const char *p_text, bool p_effective = false)
{
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeStringRef;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_value.stringref_value));
    return p_object.setprop(t_ctxt, 0, p_which, kTsEmptyName, p_effective, t_value);
}

TEST_F(ControlTest, MarginsReadAsOneNumberUntilTheyDiffer)
{
    Thing t_thing;
    EXPECT_EQ(Read(t_thing, kTsPropertyMargins), "4");
    EXPECT_TRUE(Write(t_thing, kTsPropertyMargins, "9"));
    EXPECT_EQ(Read(t_thing, kTsPropertyMargins), "9");
    // One differing side is enough to change the reading to four numbers, in the order left, top,
    // right, bottom: "2,9,9,9".
    EXPECT_TRUE(Write(t_thing, kTsPropertyLeftMargin, "2"));
    EXPECT_EQ(Read(t_thing, kTsPropertyMargins), "2,9,9,9");
    EXPECT_TRUE(Write(t_thing, kTsPropertyMargins, "1,2,3,4"));
    EXPECT_EQ(t_thing.getleftmargin(), 1);
    EXPECT_EQ(t_thing.gettopmargin(), 2);
    EXPECT_EQ(t_thing.getrightmargin(), 3);
    EXPECT_EQ(t_thing.getbottommargin(), 4);
    // Two numbers are neither the single form nor the full form, and 40000 is out of range in both
    // the combined and the single property. The last reading shows that a refused write changes no
    // side.
    EXPECT_FALSE(Write(t_thing, kTsPropertyMargins, "1,2"));
    EXPECT_FALSE(Write(t_thing, kTsPropertyMargins, "40000"));
    EXPECT_FALSE(Write(t_thing, kTsPropertyLeftMargin, "40000"));
    EXPECT_EQ(Read(t_thing, kTsPropertyMargins), "1,2,3,4");
}

TEST_F(ControlTest, TheLayerModeRefusesContainerAndItsEffectiveFormIsReadOnly)
{
    Thing t_thing;
    EXPECT_EQ(Read(t_thing, kTsPropertyLayerMode), "static");
    EXPECT_TRUE(Write(t_thing, kTsPropertyLayerMode, "dynamic"));
    EXPECT_EQ(Read(t_thing, kTsPropertyLayerMode), "dynamic");
    EXPECT_FALSE(Write(t_thing, kTsPropertyLayerMode, "container"));
    EXPECT_NE(ErrorText(Tseerror).find("743"), std::string::npos) << ErrorText(Tseerror);
    // The refused write has to leave the earlier mode in place.
    EXPECT_EQ(Read(t_thing, kTsPropertyLayerMode), "dynamic");
    EXPECT_EQ(Read(t_thing, kTsPropertyLayerMode, true), "dynamic");
    // Emptied so that the next search sees only the error of the write that follows.
    Tseerror->clear();
    EXPECT_FALSE(Write(t_thing, kTsPropertyLayerMode, "static", true));
    EXPECT_NE(ErrorText(Tseerror).find("361"), std::string::npos) << ErrorText(Tseerror);
}

TEST_F(ControlTest, TheTooltipReadsAsTextAndAsUtf16)
{
    Thing t_thing;
    EXPECT_TRUE(Write(t_thing, kTsPropertyToolTip, "Hi"));
    EXPECT_EQ(Read(t_thing, kTsPropertyToolTip), "Hi");
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    ASSERT_TRUE(t_thing.getprop(t_ctxt, 0, kTsPropertyUnicodeToolTip, kTsEmptyName, false, t_value));
    ASSERT_EQ(t_value.type, kTsExecValueTypeDataRef);
    // Two characters at two bytes each make 4, so the data has no terminating zero.
    ASSERT_EQ(TsDataGetLength(t_value.dataref_value), 4u);
    const uint16_t *t_units = reinterpret_cast<const uint16_t *>(TsDataGetBytePtr(t_value.dataref_value));
    EXPECT_EQ(t_units[0], 'H');
    EXPECT_EQ(t_units[1], 'i');
    // This value was fetched without the reading helper, so the test has to release the data
    // itself.
    TsExecTypeRelease(t_value);
    // The object table serves what the control table has not (the name).
    t_thing.setname_cstring("Knob");
    EXPECT_EQ(Read(t_thing, kTsPropertyName), "button \"Knob\"");
    // The control table serves the effect rows too: an absent drop shadow
    // reads as empty.
    bool t_done = false;
    EXPECT_EQ(Read(t_thing, kTsPropertyDropShadow, false, &t_done), "");
    EXPECT_TRUE(t_done);
}

} // namespace

// A large project's buttons are most of its memory: at 256 bytes or less a
// button comes from the memory functions' small-block pages, without a
// general allocator's header and rounding. A field added to the object,
// control or button records should fill a hole rather than grow them past it.
TEST(ControlLayout, AButtonFitsTheLargestSmallBlock)
{
    EXPECT_LE(sizeof(TsOpaqueButton), size_t(256));
}
