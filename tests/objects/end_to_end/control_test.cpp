// The control base over a small card under a recording dispatcher: the
// defaults of a new control, placement at the centre or offset, deletion
// messages and refusals, lookups by number, keys that press a control,
// keyboard focus, undo of moves and deletions, hit testing, and the rows of
// the control property table.

#include "../../script/handler_support.h"

#include <string>
#include <vector>

#include "objects/control.h"
#include "objects/control_kinds.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "script/error_codes.h"
#include "script/parameter.h"
#include "script/tools.h"
#include "startup/dispatch.h"

using namespace handler_test;

namespace
{

std::vector<std::string> g_messages;
std::vector<std::string> g_calls;

// The top of the message path: notes every message that reaches it with
// its first argument, and handles none.
class NotingDispatch : public TsDispatch
{
public:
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

class Container : public TsObject
{
public:
    explicit Container(uint32_t p_type) : m_type(p_type) {}
    uint32_t gettype() const override { return m_type; }
    TsObject *getstack() override { return m_type == kTsObjectTypeStack ? this : TsObject::getstack(); }
    uint32_t m_type;
};

class Thing : public TsControl
{
public:
    explicit Thing(uint32_t p_type = kTsObjectTypeButton) : m_type(p_type) {}
    uint32_t gettype() const override { return m_type; }
    const char *gettypestring() const override
    {
        return m_type == kTsObjectTypeGroup ? "group" : m_type == kTsObjectTypeField ? "field" : "button";
    }
    void draw(TsContext *, const TsRectangle &, bool, bool) override { g_calls.push_back("draw"); }
    void setdepth(uint32_t p_depth) { m_script_depth = p_depth; }
    uint32_t m_type;
};

bool g_locked = false;
uint32_t g_next_id = 100;
TsObject *g_card = nullptr;

void SetScript(TsObject *p_object, const std::string &p_text)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_text));
    p_object->setscript(t_text);
    TsValueRelease(t_text);
}

std::string Joined(const std::vector<std::string> &p_list)
{
    std::string t_text;
    for (const std::string &t_entry : p_list)
        t_text += (t_text.empty() ? "" : "|") + t_entry;
    return t_text;
}

class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartEngine();
        ResetEngine();
        if (TsM_mouse_up == nullptr)
            TsU_initialize_names();
        g_messages.clear();
        g_calls.clear();
        g_locked = false;
        g_next_id = 100;
        m_dispatch = new NotingDispatch;
        m_stack = new Container(kTsObjectTypeStack);
        m_stack->setparent(m_dispatch);
        m_card = new Container(kTsObjectTypeCard);
        m_card->setparent(m_stack);
        m_card->setid(1002);
        m_card->setrect(TsRectangle{0, 0, 400, 300});
        g_card = m_card;
        Tscontrolhooks = {};
        Tscontrolhooks.stack_newid = [](TsObject *) { return g_next_id++; };
        Tscontrolhooks.stack_appendcontrol = [](TsObject *, TsControl *) { g_calls.push_back("stack+"); };
        Tscontrolhooks.stack_removecontrol = [](TsObject *, TsControl *) { g_calls.push_back("stack-"); };
        Tscontrolhooks.stack_islocked = [](TsObject *) { return g_locked; };
        Tscontrolhooks.stack_findcard = [](TsObject *, uint32_t p_id) { return p_id == 0 || p_id == 1002 ? g_card : nullptr; };
        Tscontrolhooks.card_newcontrol = [](TsObject *, TsControl *) { g_calls.push_back("card+"); };
        Tscontrolhooks.card_removecontrol = [](TsObject *, TsControl *) {
            g_calls.push_back("card-");
            return true;
        };
        Tscontrolhooks.card_relayer = [](TsObject *, TsControl *, uint16_t p_layer) {
            g_calls.push_back("layer " + std::to_string(p_layer) + (Tsrelayergrouped ? " grouped" : ""));
        };
        Tscontrolhooks.group_appendcontrol = [](TsObject *, TsControl *) { g_calls.push_back("group+"); };
        Tscontrolhooks.group_removecontrol = [](TsObject *, TsControl *, bool) { g_calls.push_back("group-"); };
        Tscontrolhooks.selection_add = [](TsObject *, bool p_message) {
            g_calls.push_back(std::string("select") + (p_message ? " message" : ""));
        };
    }
    void TearDown() override
    {
        Tscontrolhooks = {};
        delete m_card;
        delete m_stack;
        delete m_dispatch;
        g_card = nullptr;
        Tslook = 2;
        Tsshowinvisibles = false;
        Tseerror->clear();
    }

    Thing *Place(Thing *p_thing, TsObject *p_parent)
    {
        p_thing->setparent(p_parent);
        return p_thing;
    }

    NotingDispatch *m_dispatch = nullptr;
    Container *m_stack = nullptr;
    Container *m_card = nullptr;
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
    EXPECT_EQ(t_thing.getlayerattrs() & kTsLayerAttrsRecompute, kTsLayerAttrsRecompute);
    EXPECT_EQ(t_thing.getlayermode(), kTsLayerModeStatic);
    EXPECT_EQ(t_thing.getbitmapeffects(), nullptr);
}

TEST_F(ControlTest, AttachCentresOrOffsetsAndPlacesOnTheCard)
{
    Thing t_centred;
    Place(&t_centred, m_card)->attach(kTsAttachPositionCenter, false);
    EXPECT_EQ(t_centred.getrect().x, 136);
    EXPECT_EQ(t_centred.getrect().y, 134);
    EXPECT_EQ(t_centred.getid(), 100u);
    EXPECT_EQ(Joined(g_calls), "stack+|card+");
    EXPECT_EQ(Joined(g_messages), "newButton");

    g_calls.clear();
    g_messages.clear();
    Thing t_clone;
    t_clone.setrect(TsRectangle{10, 20, 50, 60});
    Place(&t_clone, m_card)->attach(kTsAttachPositionOffset, true);
    EXPECT_EQ(t_clone.getrect().x, 42);
    EXPECT_EQ(t_clone.getrect().y, 52);
    EXPECT_EQ(t_clone.getflags() & kTsObjectFlagVisible, 0u);

    // In a group: appended there, and a new group also announces a background.
    g_calls.clear();
    g_messages.clear();
    Thing t_group(kTsObjectTypeGroup);
    Place(&t_group, m_card);
    Thing t_child;
    Place(&t_child, &t_group)->attach(0, false);
    EXPECT_EQ(Joined(g_calls), "group+");
    t_group.attach(0, false);
    EXPECT_EQ(Joined(g_messages), "newButton|newGroup|newBackground");
}

TEST_F(ControlTest, DeletingSendsTheMessagesOfItsKindAndUnlinks)
{
    Thing t_group(kTsObjectTypeGroup);
    ASSERT_TRUE(Place(&t_group, m_card)->del());
    EXPECT_EQ(Joined(g_messages), "deleteGroup|deleteBackground");
    EXPECT_EQ(Joined(g_calls), "card-|stack-");

    g_messages.clear();
    g_calls.clear();
    Thing t_field(kTsObjectTypeField);
    Thing t_owner(kTsObjectTypeGroup);
    Place(&t_owner, m_card);
    Tsdragdest = &t_field;
    Tsdropfield = &t_field;
    ASSERT_TRUE(Place(&t_field, &t_owner)->del());
    EXPECT_EQ(Joined(g_messages), "deleteField");
    EXPECT_EQ(Joined(g_calls), "group-");
    EXPECT_EQ(Tsdragdest, nullptr);
    EXPECT_EQ(Tsdropfield, nullptr);
}

TEST_F(ControlTest, DeletionIsRefusedWithoutOwnerOnALockedStackOrWhileItsScriptRuns)
{
    Thing t_orphan;
    EXPECT_FALSE(t_orphan.del());
    EXPECT_EQ(ErrorText(Tseerror).find("347"), 0u) << ErrorText(Tseerror);
    Tseerror->clear();

    Thing t_thing;
    Place(&t_thing, m_card);
    g_locked = true;
    EXPECT_FALSE(t_thing.del());
    g_locked = false;
    EXPECT_TRUE(g_messages.empty());

    // Refused while a handler of its own runs.
    t_thing.setdepth(1);
    EXPECT_FALSE(t_thing.del());
    t_thing.setdepth(0);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ControlTest, FindNumCountsOnlyItsKindAndAnswersTheThird)
{
    Thing t_things[5] = {Thing(kTsObjectTypeButton), Thing(kTsObjectTypeField), Thing(kTsObjectTypeButton),
                         Thing(kTsObjectTypeButton), Thing(kTsObjectTypeButton)};
    uint16_t t_count = 2;
    TsControl *t_found = nullptr;
    for (Thing &t_thing : t_things)
        if (t_found == nullptr)
            t_found = t_thing.findnum(kTsObjectTypeButton, t_count);
    EXPECT_EQ(t_found, &t_things[3]);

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
    EXPECT_EQ(t_things[2].findname(kTsObjectTypeAnyControl, TsNAME("go")), &t_things[2]);
    uint16_t t_number = 0;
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
        Thing t_thing;
        Place(&t_thing, m_card);
        EXPECT_TRUE(t_thing.kdown(kTsEmptyString, t_key));
        ASSERT_FALSE(g_messages.empty());
        EXPECT_EQ(g_messages.back(), "mouseUp 1") << t_key;
    }
    g_messages.clear();
    Thing t_thing;
    Place(&t_thing, m_card);
    // Escape is no press: its own message goes, nothing takes it.
    EXPECT_FALSE(t_thing.kdown(kTsEmptyString, 0xFF1B));
    EXPECT_EQ(Joined(g_messages), "rawKeyDown 65307|escapeKey");

    // A script that takes the raw key leaves nothing to press.
    g_messages.clear();
    SetScript(&t_thing, "on rawKeyDown\nend rawKeyDown\n");
    EXPECT_TRUE(t_thing.kdown(kTsEmptyString, kTsKeySpace));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ControlTest, KeyboardFocusNeedsTraversal)
{
    Thing t_thing;
    Place(&t_thing, m_card);
    t_thing.kfocus();
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(t_thing.getstate(kTsObjectStateFocused), 0u);
    EXPECT_EQ(t_thing.gettransient(), 0);

    t_thing.setflag(true, kTsObjectFlagTraversalOn);
    t_thing.kfocus();
    EXPECT_EQ(Joined(g_messages), "focusIn");
    EXPECT_EQ(t_thing.gettransient(), 2);
    TsRectangle t_effective = t_thing.geteffectiverect();
    EXPECT_EQ(t_effective.x, -3);
    EXPECT_EQ(t_effective.width, 132);
    Tslook = 3;
    EXPECT_EQ(t_thing.gettransient(), 0);
    t_thing.kunfocus();
    t_thing.kunfocus();
    EXPECT_EQ(Joined(g_messages), "focusIn|focusOut");
}

TEST_F(ControlTest, UndoingAMoveTwiceEndsWhereItWasMoved)
{
    Thing t_thing;
    Place(&t_thing, m_card);
    t_thing.setrect(TsRectangle{30, 40, 10, 10});
    Ustruct t_undo = {};
    t_undo.type = kTsUndoMove;
    t_undo.ud.deltas.x = 20;
    t_undo.ud.deltas.y = -5;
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
    EXPECT_EQ(t_undo.ud.rect.x, 30);

    // A locked location stays put.
    t_thing.setflag(true, kTsObjectFlagLockLocation);
    t_undo.type = kTsUndoMove;
    t_undo.ud.deltas.x = 5;
    t_thing.undo(&t_undo);
    EXPECT_EQ(t_thing.getrect().x, 1);
}

TEST_F(ControlTest, UndoingADeletionPutsTheControlBackAndAgainDeletesIt)
{
    Thing t_thing;
    Place(&t_thing, m_card);
    Ustruct t_undo = {};
    t_undo.type = kTsUndoDelete;
    t_undo.ud.layer = 3;
    t_thing.undo(&t_undo);
    EXPECT_EQ(Joined(g_calls), "stack+|card+|layer 3 grouped|select");
    EXPECT_FALSE(Tsrelayergrouped);
    EXPECT_EQ(t_undo.type, kTsUndoReplace);
    g_calls.clear();
    t_thing.undo(&t_undo);
    EXPECT_EQ(Joined(g_calls), "card-|stack-");
    EXPECT_EQ(t_undo.type, kTsUndoDelete);
}

TEST_F(ControlTest, HitTestingLeavesOutInvisibleAndDisabledControls)
{
    Thing t_thing;
    Place(&t_thing, m_card);
    t_thing.setrect(TsRectangle{10, 10, 20, 20});
    EXPECT_EQ(t_thing.hittest(15, 15), &t_thing);
    EXPECT_EQ(t_thing.hittest(30, 15), nullptr);
    t_thing.setflag(false, kTsObjectFlagVisible);
    EXPECT_EQ(t_thing.hittest(15, 15), nullptr);
    Tsshowinvisibles = true;
    EXPECT_EQ(t_thing.hittest(15, 15), &t_thing);
    t_thing.setflag(true, kTsObjectFlagDisabled);
    EXPECT_EQ(t_thing.hittest(15, 15), nullptr);
    Tscontrolhooks.stack_gettool = [](TsObject *, TsObject *) { return kTsToolPointer; };
    EXPECT_EQ(t_thing.hittest(15, 15), &t_thing);
    // The stack's tool is a Tool code: browse leaves a disabled control out.
    Tscontrolhooks.stack_gettool = [](TsObject *, TsObject *) { return uint16_t(T_BROWSE); };
    EXPECT_EQ(t_thing.hittest(15, 15), nullptr);
}

TEST_F(ControlTest, RedrawDrawsOnlyAnOpenShownControlInsideTheDirtyArea)
{
    Thing t_thing;
    Place(&t_thing, m_card);
    t_thing.setrect(TsRectangle{10, 10, 20, 20});
    // With an id of its own, the first opening asks no stack for one (the
    // stand-in stack here is no real stack).
    t_thing.setid(7);
    t_thing.redraw(nullptr, TsRectangle{0, 0, 100, 100});
    EXPECT_TRUE(g_calls.empty());
    t_thing.open();
    t_thing.redraw(nullptr, TsRectangle{50, 50, 10, 10});
    EXPECT_TRUE(g_calls.empty());
    t_thing.redraw(nullptr, TsRectangle{0, 0, 15, 15});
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
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
    if (t_string == nullptr)
        return "<no text>";
    std::string t_text = TextOf(t_string);
    TsValueRelease(t_string);
    return t_text;
}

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
    EXPECT_TRUE(Write(t_thing, kTsPropertyLeftMargin, "2"));
    EXPECT_EQ(Read(t_thing, kTsPropertyMargins), "2,9,9,9");
    EXPECT_TRUE(Write(t_thing, kTsPropertyMargins, "1,2,3,4"));
    EXPECT_EQ(t_thing.getleftmargin(), 1);
    EXPECT_EQ(t_thing.gettopmargin(), 2);
    EXPECT_EQ(t_thing.getrightmargin(), 3);
    EXPECT_EQ(t_thing.getbottommargin(), 4);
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
    EXPECT_EQ(Read(t_thing, kTsPropertyLayerMode), "dynamic");
    EXPECT_EQ(Read(t_thing, kTsPropertyLayerMode, true), "dynamic");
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
    ASSERT_EQ(TsDataGetLength(t_value.dataref_value), 4u);
    const uint16_t *t_units = reinterpret_cast<const uint16_t *>(TsDataGetBytePtr(t_value.dataref_value));
    EXPECT_EQ(t_units[0], 'H');
    EXPECT_EQ(t_units[1], 'i');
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
