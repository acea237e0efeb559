// Stack, card and group records: a stack with three cards sharing a
// background, nested groups, controls of every kind, scripts, clips and a
// substack saved and loaded in each file version and compared object by
// object, then saved again to the same bytes; the record rules of each
// version; cut and corrupted records; nesting bounds.

#include "../stack_support.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack_file_io.h"

using namespace stack_test;

namespace
{

typedef std::vector<uint8_t> Bytes;

// One line per object, parents before children: type, id, name, script,
// rectangle, flags (with the bits a version may change masked), and for a
// card the ids its layers name.
class DescribeVisitor : public TsObjectVisitor
{
public:
    // The mask is applied to the flags word of each object, so one visitor can ignore bits that a
    // round trip is allowed to change while still comparing all the others.
    explicit DescribeVisitor(uint32_t p_flag_mask) : m_mask(p_flag_mask) {}
    // Builds the whole line from the object's getters, so two stacks with equal lines agree on
    // what a user could read back, not on how they lie in memory. Doubling as text, the line also
    // makes a failed comparison readable.
    bool OnObject(TsObject *p_object) override
    {
        const TsRectangle &r = p_object->getrect();
        std::string t_line = std::to_string(p_object->gettype()) + " " + std::to_string(p_object->getid()) + " " +
                             TextOf(TsNameGetString(p_object->getname())) + " [" + TextOf(p_object->getscript()) +
                             "] " + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
                             "," + std::to_string(r.height) + " " + std::to_string(p_object->getflags() & m_mask);
        if (p_object->gettype() == kTsObjectTypeCard)
        {
            // A card names its controls through a ring of object pointers, and a card without
            // layers has a null ring, so the test comes before the walk.
            TsObjptr *t_layers = static_cast<TsCard *>(p_object)->getlayers();
            if (t_layers != nullptr)
            {
                // The ring has no null end. The do-while handles the head first and stops on
                // coming back to it; a plain while with the same condition would skip the ring
                // altogether.
                TsObjptr *t_entry = t_layers;
                do
                {
                    t_line += " L" + std::to_string(t_entry->getid());
                    t_entry = t_entry->next();
                } while (t_entry != t_layers);
            }
        }
        // Only the parent's type is recorded, not its id, so a parent of the right kind is enough
        // to match here.
        if (p_object->getparent() != nullptr)
            t_line += " in " + std::to_string(p_object->getparent()->gettype());
        m_lines.push_back(t_line);
        return true;
    }
    // In visiting order, so a lost, added or moved object shows up as a different count or as
    // different text at the same index.
    std::vector<std::string> m_lines;

private:
    // Flag bits that take part in the comparison; 0xFFFFFFFF compares them all.
    uint32_t m_mask;
};

// Describes the main stack first and then each substack with the same visitor, so all lines land
// in one list. The loop condition covers a stack with no substacks, and the break ends the walk
// when the ring returns to its head.
std::vector<std::string> Describe(TsStack *p_stack, uint32_t p_mask)
{
    DescribeVisitor t_visitor(p_mask);
    p_stack->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
    for (TsStack *t_sub = p_stack->getsubstacks(); t_sub != nullptr;)
    {
        t_sub->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
        t_sub = TsRingNext(t_sub);
        if (t_sub == p_stack->getsubstacks())
            break;
    }
    return t_visitor.m_lines;
}

// Save and Load are the two halves of each round trip: Save turns a stack into bytes in a chosen
// version, and Load builds a fresh stack from them that the fixture keeps until tear-down. A test
// changes m_stack, runs the pair and inspects the copy.
class StackRecordTest : public StackFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: everything below adds to the stack, cards and groups that the base
        // fixture holds.
        StackFixture::SetUp();
        // A control of every kind on the first card, a card group inside
        // the card group, scripts here and there, a clip of each kind and a
        // substack.
        TsCard *t_card = m_cards[0];
        for (TsControl *t_control : std::initializer_list<TsControl *>{
                 Make<TsOpaqueImage>("img"), Make<TsOpaqueScrollbar>("sb"), Make<TsOpaqueGraphic>("gr"), Make<TsOpaquePlayer>("pl"),
                 Make<TsOpaqueEPS>("eps"), Make<TsOpaqueColors>("pal"), Make<TsOpaqueMagnify>("mag")})
        {
            t_control->setrect(TsRectangle{10, 20, 30, 40});
            m_stack->appendcontrol(t_control);
            t_control->setparent(m_stack);
            t_card->newcontrol(t_control);
        }
        // A group with background behaviour always reads back shared.
        m_background2->setflag(true, kTsGroupFlagShared);
        TsGroup *t_deep = MakeGroup("deep", false);
        // This field sits two groups deep, in "deep" within m_cardgroup, so finding it by name in
        // a loaded stack shows that nesting survived.
        t_deep->appendcontrol(Make<TsOpaqueField>("deepfield"));
        m_cardgroup->appendcontrol(t_deep);
        // Because this script handles openStack, that message is absent from the trace expected
        // when the loaded stack is opened.
        SetScriptText(m_stack, "on openStack\n  put 1 into x\nend openStack\n");
        SetScriptText(m_cards[1], "on openCard\nend openCard\n");
        SetScriptText(m_field, "on mouseUp\n  put 1 into x\nend mouseUp\n");
        SetScriptText(m_background, "on mouseDown\nend mouseDown\n");
        // Card data is tied to a card by its id. The set state given here is what the loaded
        // button must still report.
        TsCdata *t_hilite = new TsCdata(m_cards[0]->getid());
        t_hilite->setset(true);
        static_cast<TsOpaqueControl *>(m_ok)->appendcarddata(t_hilite);
        m_stack->appendaclip(new TsOpaqueClip(kTsObjectTypeAudioClip));
        m_stack->appendvclip(new TsOpaqueClip(kTsObjectTypeVideoClip));
        // The substack takes its card's id from its own counter, not from the main stack's, so the
        // two number their objects separately.
        TsStack *t_sub = new TsStack;
        t_sub->setname_cstring("sub");
        TsCard *t_subcard = new TsCard;
        t_subcard->setid(t_sub->newid());
        t_sub->appendcard(t_subcard);
        m_stack->appendsubstack(t_sub);
        TsStringRef t_title = Text("The title");
        m_stack->settitle(t_title);
        TsValueRelease(t_title);
        m_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    }
    // A failed ASSERT leaves a test body early, but this still runs. It destroys the loaded stacks
    // and puts both globals back before the base fixture takes down what it built, so the next
    // test starts from version 7000.
    void TearDown() override
    {
        for (TsStack *t_read : m_read)
            t_read->destroy();
        Tsstackfileversion = 7000;
        Tstranslatechars = 0;
        StackFixture::TearDown();
    }

    // The version reaches the writer through the global Tsstackfileversion, not through an
    // argument, so it is set just before the save and put back to 7000 before returning. A failed
    // save is reported but does not stop the test, and whatever was written is still returned.
    Bytes Save(TsStack *p_stack, uint32_t p_version)
    {
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        EXPECT_EQ(p_stack->save(t_out, 0, false), IO_NORMAL) << p_version;
        // The file's end mark, which the stack reader leaves for its caller.
        IO_write_uint1(0, t_out);
        // The bytes are copied out while the file is open, since the pointer comes from its
        // handle.
        const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
        Bytes t_bytes(t_data, t_data + TsS_fsize(t_out));
        TsS_close(t_out);
        Tsstackfileversion = 7000;
        return t_bytes;
    }

    // Reads a stack record and its substacks; null on failure (nothing of it
    // is left behind).
    TsStack *Load(const Bytes &p_bytes, uint32_t p_version, IO_stat *r_stat = nullptr)
    {
        // Each step runs only if the ones before it returned IO_NORMAL, so the first failure is
        // the status the caller sees.
        TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
        TsStack *t_stack = new TsStack;
        t_stack->setparent(m_dispatch);
        // The tag is read here and handed to load, which therefore starts reading at the byte
        // after it.
        uint8_t t_tag = 0;
        IO_stat t_stat = IO_read_uint1(t_tag, t_in);
        if (t_stat == IO_NORMAL)
            t_stat = t_stack->load(t_in, p_version, t_tag);
        if (t_stat == IO_NORMAL)
        {
            t_stack->checksharedgroups();
            t_stat = t_stack->load_substacks(t_in, p_version);
        }
        // Reading the end mark proves that the readers consumed exactly what was written. With
        // only the last byte cut off, the stack itself loads but this read fails; if a reader
        // stops early or late, a byte other than 0 here is turned into IO_ERROR. Starting at 1
        // keeps an unread value from passing for the mark.
        uint8_t t_end = 1;
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint1(t_end, t_in);
        if (t_stat == IO_NORMAL && t_end != 0)
            t_stat = IO_ERROR;
        TsS_close(t_in);
        if (r_stat != nullptr)
            *r_stat = t_stat;
        // The half-built stack is destroyed here and never enters m_read, so tear-down does not
        // destroy it a second time.
        if (t_stat != IO_NORMAL)
        {
            t_stack->destroy();
            return nullptr;
        }
        // From here the fixture owns the stack. Tests must not destroy what Load returns.
        m_read.push_back(t_stack);
        return t_stack;
    }

    // Every stack loaded with success, including those whose result a test ignores; destroyed in
    // TearDown.
    std::vector<TsStack *> m_read;
};

TEST_F(StackRecordTest, EveryVersionKeepsEveryObjectAndWritesTheSameBytesAgain)
{
    // 2400 is the one version here below 2700, so it alone takes the narrow mask.
    for (uint32_t t_version : {7000u, 5500u, 2700u, 2400u})
    {
        Bytes t_bytes = Save(m_stack, t_version);
        TsStack *t_read = Load(t_bytes, t_version);
        ASSERT_NE(t_read, nullptr) << t_version;
        // Old files make cards opaque and clear a few stack bits: compare
        // the bits every version keeps.
        // A group with background behaviour reads back shared, and a saved
        // script sets its bit.
        uint32_t t_mask = (t_version < 2700 ? 0x003FF800u : 0xFFFFFFFFu) & ~(kTsGroupFlagShared | kTsObjectFlagScript);
        // For 2400 the mask 0x003FF800 keeps bits 11 to 21; the other versions keep all 32. The
        // shared and script bits are then removed for every version.
        std::vector<std::string> t_before = Describe(m_stack, t_mask), t_after = Describe(t_read, t_mask);
        // Must be an ASSERT: the loop below indexes t_after by the size of t_before.
        ASSERT_EQ(t_before.size(), t_after.size()) << t_version;
        for (size_t i = 0; i < t_before.size(); i++)
            EXPECT_EQ(t_before[i], t_after[i]) << t_version;
        EXPECT_EQ(TextOf(t_read->gettitle()), "The title");
        EXPECT_EQ(TsRingCount(t_read->getaclips()), 1u);
        EXPECT_EQ(TsRingCount(t_read->getvclips()), 1u);
        EXPECT_EQ(t_read->getid(), m_stack->getid());
        // Saving the loaded copy finds losses that the description lines do not cover, since
        // anything stored in the file but dropped on reading changes the bytes.
        Bytes t_again = Save(t_read, t_version);
        size_t t_at = 0;
        // Leaves t_at as the length of the common start, which is also the offset of the first
        // difference.
        while (t_at < t_again.size() && t_at < t_bytes.size() && t_again[t_at] == t_bytes[t_at])
            t_at++;
        EXPECT_EQ(t_at, t_bytes.size()) << t_version << ": the bytes differ from " << t_at << " of " << t_bytes.size()
                                        << " (" << t_again.size() << " written again)";
        if (t_at != t_bytes.size())
        {
            // Shows up to 24 bytes before the difference and 16 from it on. For a difference at
            // 100 that is bytes 76 to 115; at 10 the dump starts at 0, as the test keeps the
            // unsigned subtraction from wrapping. The rewritten byte stands between bars after the
            // first one.
            std::string t_dump;
            for (size_t i = t_at > 24 ? t_at - 24 : 0; i < t_at + 16 && i < t_bytes.size(); i++)
                t_dump += std::to_string(t_bytes[i]) + (i == t_at ? "|" + std::to_string(t_again[i]) + "| " : " ");
            ADD_FAILURE() << t_dump;
        }
    }
}

TEST_F(StackRecordTest, ALoadedStackFindsItsObjectsAndSharesItsBackground)
{
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_read, nullptr);
    TsGroup *t_background = t_read->getbackgroundbyid(m_background->getid());
    ASSERT_NE(t_background, nullptr);
    EXPECT_TRUE(t_background->isshared());
    EXPECT_TRUE(t_background->isbackground());
    TsCard *t_second = t_read->getchildbyid(m_cards[1]->getid());
    ASSERT_NE(t_second, nullptr);
    // Compares pointers, not ids: the second card's layer must refer to the very group object that
    // the stack finds by id, so a separate copy with the same id would fail.
    EXPECT_EQ(t_second->getlayers()->getref(), t_background);
    TsNameRef t_name = Name("deepfield");
    // The search starts at the card and has to go down through both groups to reach the field.
    EXPECT_NE(t_read->getcardid(m_cards[0]->getid())->getchildbyname(t_name, kTsObjectTypeField, 0), nullptr);
    TsValueRelease(t_name);
    // The nested group is never a background, the button kept its hilite.
    TsControl *t_nested = t_read->getcontrolid(kTsObjectTypeGroup, m_nested->getid(), true);
    ASSERT_NE(t_nested, nullptr);
    EXPECT_FALSE(static_cast<TsGroup *>(t_nested)->isshared());
    // Read back through the engine's hooks, the button is of its own kind.
    TsControl *t_ok = t_read->getcontrolid(kTsObjectTypeButton, m_ok->getid(), false);
    ASSERT_NE(t_ok, nullptr);
    ASSERT_NE(t_ok->getcarddata(), nullptr);
    EXPECT_TRUE(t_ok->getcarddata()->getset());
    // The message path of the loaded stack: its open messages reach the
    // top but openStack, which the stack's own script handles.
    t_read->open();
    EXPECT_EQ(TraceText(), "top:preOpenStack top:preOpenBackground top:preOpenBackground top:preOpenCard "
                           "top:openBackground top:openBackground top:openCard");
    // Drops the open messages, so the next comparison sees only what mouseUp causes.
    Trace().clear();
    TsControl *t_field = t_read->getcontrolid(kTsObjectTypeField, m_field->getid(), true);
    ASSERT_NE(t_field, nullptr);
    // The handlers are set on the loaded objects, so the expected trace shows the loaded parent
    // links at work: the field first, then its background, then the top.
    SetScriptText(t_field, NoteHandler("F", true));
    SetScriptText(t_background, NoteHandler("B", true));
    TsNameRef t_mouse_up = Name("mouseUp");
    t_field->message(t_mouse_up);
    EXPECT_EQ(TraceText(), "F B top:mouseUp");
    TsValueRelease(t_mouse_up);
}

TEST_F(StackRecordTest, AStack7000RecordStartsWithTagIdAndName)
{
    Bytes t_bytes = Save(m_stack, 7000);
    ASSERT_GT(t_bytes.size(), 10u);
    // 3 is the tag of a stack record; ARecordThatIsNoStackIsRefused changes this same byte to 4.
    EXPECT_EQ(t_bytes[0], 3);
    // The id is stored with its high byte first: bytes 0, 0, 4, 1 would give 1025.
    uint32_t t_id = uint32_t(t_bytes[1]) << 24 | uint32_t(t_bytes[2]) << 16 | uint32_t(t_bytes[3]) << 8 | t_bytes[4];
    EXPECT_EQ(t_id, m_stack->getid());
    // This is the end mark that Save adds after the stack's own record.
    EXPECT_EQ(t_bytes.back(), 0);
}

TEST_F(StackRecordTest, OldVersionsMarkAndClearFlagsAsTheirFormsSay)
{
    // Written at 2699 and below the stored word has 0x40 and the stack in
    // memory keeps its own; read back it has 0x40.
    m_stack->setflags(m_stack->getflags() & ~kTsObjectFlagOpaque);
    // The opaque bit was cleared just above, so finding it set in the loaded stack can only come
    // from the old form.
    TsStack *t_read = Load(Save(m_stack, 2400), 2400);
    ASSERT_NE(t_read, nullptr);
    EXPECT_EQ(m_stack->getflags() & kTsObjectFlagOpaque, 0u);
    EXPECT_NE(t_read->getflags() & kTsObjectFlagOpaque, 0u);
    // Cards of old files are opaque with the copy ink.
    EXPECT_NE(t_read->getcards()->getflags() & kTsObjectFlagOpaque, 0u);
    EXPECT_EQ(t_read->getcards()->getink(), 3);
}

TEST_F(StackRecordTest, TheOldNoLimitMaximumReadsAsNoLimit)
{
    // The limits count as none only as the pair 1280 by 1024, and then both read back as 65535.
    // With 1280 by 1000 both values stay, so the width 1280 alone means nothing special.
    for (uint16_t t_max_height : {uint16_t(1024), uint16_t(1000)})
    {
        m_stack->setsizelimits(32, 32, 1280, t_max_height);
        TsStack *t_read = Load(Save(m_stack, 7000), 7000);
        ASSERT_NE(t_read, nullptr);
        uint16_t a, b, t_maxw, t_maxh;
        t_read->getsizelimits(a, b, t_maxw, t_maxh);
        EXPECT_EQ(t_maxw, t_max_height == 1024 ? 65535 : 1280);
        EXPECT_EQ(t_maxh, t_max_height == 1024 ? 65535 : 1000);
    }
}

TEST_F(StackRecordTest, DecorationsWithTheNumberBitCarryNoWindowShape)
{
    // The two values differ only in bit 0x8000. With it the shape id 4242 is not carried and reads
    // as 0, without it 4242 comes back; the decorations themselves survive in both cases.
    for (uint16_t t_decorations : {uint16_t(0x8020), uint16_t(0x0020)})
    {
        m_stack->setdecorations(t_decorations);
        m_stack->setwindowshapeid(4242);
        TsStack *t_read = Load(Save(m_stack, 7000), 7000);
        ASSERT_NE(t_read, nullptr);
        EXPECT_EQ(t_read->getdecorations(), t_decorations);
        EXPECT_EQ(t_read->getwindowshapeid(), t_decorations == 0x0020 ? 4242u : 0u);
    }
}

TEST_F(StackRecordTest, AScrolledGroupStoresItsChildrenUnscrolled)
{
    m_cardgroup->setscrollpos(30, 10);
    // While the group is scrolled by 30 and 10, its child lies at -20, 5. The file holds the
    // unscrolled place, -20 + 30 = 10 and 5 + 10 = 15, and the loaded group starts at scroll 0, so
    // the two agree.
    m_inner->setrect(TsRectangle{-20, 5, 10, 10});
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_read, nullptr);
    TsControl *t_inner = t_read->getcontrolid(kTsObjectTypeButton, m_inner->getid(), true);
    ASSERT_NE(t_inner, nullptr);
    EXPECT_EQ(t_inner->getrect().x, 10);
    EXPECT_EQ(t_inner->getrect().y, 15);
    TsGroup *t_group = static_cast<TsGroup *>(t_read->getcontrolid(kTsObjectTypeGroup, m_cardgroup->getid(), false));
    EXPECT_EQ(t_group->gethscrollpos(), 0);
    EXPECT_EQ(t_group->getvscrollpos(), 0);
}

TEST_F(StackRecordTest, ClipsToRectAloneStillWritesTheGroupsSection)
{
    m_cardgroup->setclipstorect(true);
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_read, nullptr);
    TsGroup *t_group = static_cast<TsGroup *>(t_read->getcontrolid(kTsObjectTypeGroup, m_cardgroup->getid(), false));
    ASSERT_NE(t_group, nullptr);
    EXPECT_TRUE(t_group->getclipstorect());
}

TEST_F(StackRecordTest, ACardsStoredTopReadsAsZero)
{
    // Only the top is lost, 50 becoming 0; the width of 400 is checked to show that the rest of
    // the rectangle is still read.
    m_cards[0]->setrect(TsRectangle{0, 50, 400, 300});
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_read, nullptr);
    EXPECT_EQ(t_read->getcards()->getrect().y, 0);
    EXPECT_EQ(t_read->getcards()->getrect().width, 400);
}

TEST_F(StackRecordTest, EveryCutOfAStackFailsAndLeavesNothing)
{
    Bytes t_bytes = Save(m_stack, 7000);
    // Runs from an empty file, which fails at the tag, to one lacking just the end mark. The full
    // length is left out, as that one loads.
    for (size_t t_cut = 0; t_cut < t_bytes.size(); t_cut++)
    {
        Bytes t_part(t_bytes.begin(), t_bytes.begin() + t_cut);
        IO_stat t_stat = IO_NORMAL;
        EXPECT_EQ(Load(t_part, 7000, &t_stat), nullptr) << "cut at " << t_cut;
        EXPECT_NE(t_stat, IO_NORMAL);
    }
}

TEST_F(StackRecordTest, FlippedBytesNeverCrash)
{
    for (uint32_t t_version : {7000u, 2700u})
    {
        Bytes t_bytes = Save(m_stack, t_version);
        // 0xFF turns over a whole byte and 0x04 a single bit, so the tag 3 becomes 252 or 7. The
        // small change tends to leave values plausible and lets reading get further into the
        // record.
        for (size_t t_at = 0; t_at < t_bytes.size(); t_at++)
            for (uint8_t t_mask : {uint8_t(0xFF), uint8_t(0x04)})
            {
                Bytes t_bad = t_bytes;
                t_bad[t_at] ^= t_mask;
                // The result is ignored on purpose: a changed byte in a name or a rectangle can
                // still give a valid stack, so either outcome is accepted.
                Load(t_bad, t_version);
            }
    }
}

TEST_F(StackRecordTest, ARecordThatIsNoStackIsRefused)
{
    Bytes t_bytes = Save(m_stack, 7000);
    t_bytes[0] = 4;
    EXPECT_EQ(Load(t_bytes, 7000), nullptr);
}

TEST_F(StackRecordTest, GroupsNestedTooDeepAreRefused)
{
    TsGroup *t_outer = m_cardgroup;
    // Each new group goes inside the one before, giving a chain of 300 below m_cardgroup.
    for (int i = 0; i < 300; i++)
    {
        TsGroup *t_group = MakeGroup("n", false);
        t_outer->appendcontrol(t_group);
        t_outer = t_group;
    }
    IO_stat t_stat = IO_NORMAL;
    // Save expects IO_NORMAL at this depth too, so the bound tested here is the reader's, and it
    // has to end in an error instead of ever deeper recursion.
    EXPECT_EQ(Load(Save(m_stack, 7000), 7000, &t_stat), nullptr);
    EXPECT_EQ(t_stat, IO_ERROR);
}

TEST_F(StackRecordTest, AChildWhoseIdAnotherObjectHasGetsAFreshOneOnLoading)
{
    // Makes two buttons of one stack share an id. After loading, the one named "inner" must have a
    // new id while m_ok keeps the shared one.
    m_inner->setid(m_ok->getid());
    // Holds back what loading prints to stderr. The capture is ended before the ASSERT, which
    // could otherwise return with stderr still captured.
    testing::internal::CaptureStderr();
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(t_read, nullptr);
    TsNameRef t_name = Name("inner");
    // Looked up by name, because its id is the very thing that changes.
    TsControl *t_inner = t_read->getcards()->getchildbyname(t_name, kTsObjectTypeButton, 0);
    TsValueRelease(t_name);
    ASSERT_NE(t_inner, nullptr);
    EXPECT_NE(t_inner->getid(), m_ok->getid());
    EXPECT_EQ(t_read->getcontrolid(kTsObjectTypeButton, m_ok->getid(), false)->getname(), m_ok->getname());
}

TEST_F(StackRecordTest, AnIdAboveTheCounterRaisesItOnLoadingAndDistinctIdsStayAsTheyAre)
{
    // Ids all distinct and below the counter: nothing changes.
    TsStack *t_same = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_same, nullptr);
    EXPECT_EQ(t_same->getid(), m_stack->getid());
    TsNameRef t_name = Name("inner");
    TsControl *t_inner = t_same->getcards()->getchildbyname(t_name, kTsObjectTypeButton, 0);
    ASSERT_NE(t_inner, nullptr);
    EXPECT_EQ(t_inner->getid(), m_inner->getid());
    // One id above the counter, shared with nobody: the counter rises to it.
    m_field->setid(90000);
    TsStack *t_raised = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_raised, nullptr);
    // The stack's own id serves as the counter for new ids, so it must have risen to the field's
    // 90000.
    EXPECT_EQ(t_raised->getid(), 90000u);
    // A group's child sharing the id the counter holds takes a fresh one.
    m_inner->setid(90000);
    // Now the stack, the field and "inner" all hold 90000; the field kept it from the step before.
    // The next free id is 90001, which the group's child must receive.
    m_stack->setid(90000);
    testing::internal::CaptureStderr();
    TsStack *t_renumbered = Load(Save(m_stack, 7000), 7000);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(t_renumbered, nullptr);
    t_inner = t_renumbered->getcards()->getchildbyname(t_name, kTsObjectTypeButton, 0);
    TsValueRelease(t_name);
    ASSERT_NE(t_inner, nullptr);
    EXPECT_EQ(t_inner->getid(), 90001u);
}

TEST(ObjectIdNotes, AreSureOnlyOfDistinctIdsBelowTheLimit)
{
    struct Case
    {
        std::vector<uint32_t> ids;
        bool distinct;
    };
    // With a limit of 10, an id of 9 is accepted and 10 is not. An empty list counts as distinct,
    // and 0 is an id like the others, so having it twice is a duplicate.
    const Case t_cases[] = {
        {{}, true},
        {{0, 1, 2, 9}, true},
        {{3, 3}, false},
        {{0, 0}, false},
        {{9, 10}, false},       // 10 is the limit
        {{1, 0xFFFFFFFFu}, false},
        {{64, 128, 63, 64}, false},
    };
    for (const Case &t_case : t_cases)
    {
        // Note is static and reaches the notes object currently alive, so one must exist before
        // the ids are noted. A new one for each case starts without the ids of the last.
        TsObjectIdNotes t_notes(10);
        for (uint32_t t_id : t_case.ids)
            TsObjectIdNotes::Note(t_id);
        EXPECT_EQ(t_notes.AllDistinct(), t_case.distinct) << ::testing::PrintToString(t_case.ids);
    }
    // Inner notes leave the outer unsure; none noted outside any.
    TsObjectIdNotes t_outer(10);
    {
        TsObjectIdNotes t_inner(10);
        TsObjectIdNotes::Note(1);
        EXPECT_TRUE(t_inner.AllDistinct());
    }
    // Nothing was noted to the outer object itself, and an empty one would answer true as in the
    // first case, so this false comes from the inner one having existed.
    EXPECT_FALSE(t_outer.AllDistinct());
}

} // namespace

namespace
{

TEST_F(StackRecordTest, AGroupsOnlyScrollbarRecordBecomesItsHorizontalScrollbarAndASecondAChild)
{
    // Sets the flag without giving the group a scrollbar of its own, so the reader expects one and
    // meets only the two children.
    m_cardgroup->setflag(true, kTsGroupFlagHScrollbar);
    TsControl *t_first = Make<TsOpaqueScrollbar>("first");
    TsControl *t_second = Make<TsOpaqueScrollbar>("second");
    // Children are written after the group's own scrollbars: a group saved
    // without them and read with the flag takes its first scrollbar child.
    TsControl *t_old_children = m_cardgroup->getcontrols();
    // Detaches the ring without destroying it; t_old_children keeps it for the end of the test.
    m_cardgroup->setcontrols(nullptr);
    m_cardgroup->appendcontrol(t_first);
    m_cardgroup->appendcontrol(t_second);
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_read, nullptr);
    TsGroup *t_group = static_cast<TsGroup *>(t_read->getcontrolid(kTsObjectTypeGroup, m_cardgroup->getid(), false));
    ASSERT_NE(t_group, nullptr);
    ASSERT_NE(t_group->gethscrollbar(), nullptr);
    EXPECT_EQ(t_group->gethscrollbar()->getid(), t_first->getid());
    // The vertical flag was not set, so the second scrollbar record must not be taken for a
    // vertical scrollbar and stays an ordinary child.
    EXPECT_EQ(t_group->getvscrollbar(), nullptr);
    ASSERT_NE(t_group->getcontrols(), nullptr);
    EXPECT_EQ(t_group->getcontrols()->getid(), t_second->getid());
    EXPECT_EQ(TsRingCount(t_group->getcontrols()), 1u);
    // Back as it was for the fixture's tear-down.
    while (m_cardgroup->getcontrols() != nullptr)
    {
        TsControl *t_child = m_cardgroup->getcontrols();
        // Each child is taken out of the ring before it is destroyed, so the head read in the next
        // round is never a destroyed object.
        m_cardgroup->removecontrol(t_child, true);
        t_child->destroy();
    }
    m_cardgroup->setcontrols(t_old_children);
}

// Margins set as a script sets them, through the property rows, are saved
// and read back; margins set back to the default leave no flag.
TEST_F(StackRecordTest, MarginsSetThroughTheirPropertiesSurviveASaveAndReload)
{
    // A property and the text given to it, then the four margins expected afterwards and whether
    // the margins flag should be set.
    struct Case
    {
        uint32_t which;
        const char *value;
        int16_t left, top, right, bottom;
        bool flag;
    } const t_cases[] = {
        {kTsPropertyMargins, "1,2,3,4", 1, 2, 3, 4, true},
        {kTsPropertyMargins, "9", 9, 9, 9, 9, true},
        {kTsPropertyLeftMargin, "0", 0, 4, 4, 4, true},
        {kTsPropertyTopMargin, "12", 4, 12, 4, 4, true},
        {kTsPropertyMargins, "4", 4, 4, 4, 4, false},
    };
    for (const Case &t_case : t_cases)
    {
        TsExecContext t_ctxt;
        TsExecValue t_four = {};
        t_four.type = kTsExecValueTypeStringRef;
        ASSERT_TRUE(TsStringCreateWithCString("4", t_four.stringref_value));
        // The same group serves all cases, so its margins go back to 4 first. Without this the
        // case that sets the left margin to 0 would still have 9 on the other sides from the case
        // before, not the expected 4.
        ASSERT_TRUE(m_cardgroup->setprop(t_ctxt, 0, kTsPropertyMargins, kTsEmptyName, false, t_four));
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeStringRef;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.value, t_value.stringref_value));
        ASSERT_TRUE(m_cardgroup->setprop(t_ctxt, 0, t_case.which, kTsEmptyName, false, t_value)) << t_case.value;
        // Checked on the live group here and again on the loaded one below, so a wrong flag can be
        // traced to the setter or to the file. Four margins of 4 are the default and must clear
        // it.
        EXPECT_EQ((m_cardgroup->getflags() & kTsGroupFlagMargins) != 0, t_case.flag) << t_case.value;
        TsStack *t_read = Load(Save(m_stack, 7000), 7000);
        ASSERT_NE(t_read, nullptr);
        TsControl *t_group = t_read->getcontrolid(kTsObjectTypeGroup, m_cardgroup->getid(), false);
        ASSERT_NE(t_group, nullptr);
        EXPECT_EQ(t_group->getleftmargin(), t_case.left) << t_case.value;
        EXPECT_EQ(t_group->gettopmargin(), t_case.top) << t_case.value;
        EXPECT_EQ(t_group->getrightmargin(), t_case.right) << t_case.value;
        EXPECT_EQ(t_group->getbottommargin(), t_case.bottom) << t_case.value;
        EXPECT_EQ((t_group->getflags() & kTsGroupFlagMargins) != 0, t_case.flag) << t_case.value;
    }
}

TEST_F(StackRecordTest, DefaultMarginsReadBackWithoutTheMarginsFlag)
{
    // Forces the flag on while the margins keep their default values; it must not outlive the
    // round trip.
    m_cardgroup->setflag(true, kTsGroupFlagMargins);
    TsStack *t_read = Load(Save(m_stack, 7000), 7000);
    ASSERT_NE(t_read, nullptr);
    TsControl *t_group = t_read->getcontrolid(kTsObjectTypeGroup, m_cardgroup->getid(), false);
    ASSERT_NE(t_group, nullptr);
    EXPECT_EQ(t_group->getflags() & kTsGroupFlagMargins, 0u);
}

} // namespace

namespace
{

// Kept bytes of one form go into a file of the other: their strings change
// form and every object reads back the same.
TEST_F(StackRecordTest, AStackReadInOneFormSavesInTheOther)
{
    SetScriptText(m_ok, "on mouseUp\nend mouseUp\n");
    for (uint32_t t_from : {7000u, 5500u})
    {
        // Each form is converted into the other: 7000 to 5500, then 5500 to 7000.
        uint32_t t_to = t_from == 7000 ? 5500 : 7000;
        TsStack *t_read = Load(Save(m_stack, t_from), t_from);
        ASSERT_NE(t_read, nullptr);
        Bytes t_other = Save(t_read, t_to);
        TsStack *t_again = Load(t_other, t_to);
        ASSERT_NE(t_again, nullptr) << t_from << " to " << t_to;
        // Both versions are above 2700, so no narrow mask is needed; only the shared and script
        // bits are left out.
        uint32_t t_mask = ~(kTsGroupFlagShared | kTsObjectFlagScript);
        EXPECT_EQ(Describe(t_read, t_mask), Describe(t_again, t_mask)) << t_from << " to " << t_to;
        // And the same bytes as a stack made in that form.
        EXPECT_EQ(t_other, Save(m_stack, t_to)) << t_from << " to " << t_to;
    }
}

} // namespace
