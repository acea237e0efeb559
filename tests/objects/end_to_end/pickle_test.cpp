// Object pickles: sections laid out by hand (magic, big-endian length,
// character set, font table, the object's record, a card's controls, the end
// byte) compared byte for byte with what the writer makes in each form;
// pickles read back and written again to the same bytes; per-card data bound
// to the card the objects land on; and damaged pickles (cut short, lying
// lengths, wrong magic, a missing end byte, unknown tags, deep nesting)
// giving nothing.

#include "../stack_support.h"

#include "objects/card_data.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/pickle.h"
#include "objects/rings.h"
#include "objects/stack_file_io.h"

#include <cstring>

using namespace stack_test;

namespace
{

typedef std::vector<uint8_t> Bytes;

// The first argument is taken by value, so the caller's bytes stay as they were and calls can be
// nested to join several pieces in order.
Bytes Append(Bytes p_a, const Bytes &p_b)
{
    p_a.insert(p_a.end(), p_b.begin(), p_b.end());
    return p_a;
}

// Where two byte strings first differ, for the failure messages.
std::string FirstDifference(const Bytes &p_a, const Bytes &p_b)
{
    size_t i = 0;
    // The scan stops at the first mismatch or at the end of the shorter string. When one is a
    // prefix of the other the index is the shorter size, and "end" stands for the byte that is not
    // there: {1,2} against {1,2,3} gives "at 2 of 2/3: end vs 3".
    while (i < p_a.size() && i < p_b.size() && p_a[i] == p_b[i])
        i++;
    if (i == p_a.size() && i == p_b.size())
        return "same";
    return "at " + std::to_string(i) + " of " + std::to_string(p_a.size()) + "/" + std::to_string(p_b.size()) + ": " +
           (i < p_a.size() ? std::to_string(p_a[i]) : "end") + " vs " + (i < p_b.size() ? std::to_string(p_b[i]) : "end");
}

// Copies exactly eight characters and no terminating zero, so the text passed in must have at
// least eight.
Bytes Magic(const char *p_magic)
{
    return Bytes(p_magic, p_magic + 8);
}

Bytes Length(uint32_t p_length)
{
    // The high byte goes first: 300 is 0x12C and becomes 0, 0, 1, 44.
    return {uint8_t(p_length >> 24), uint8_t(p_length >> 16), uint8_t(p_length >> 8), uint8_t(p_length)};
}

// The expected bytes come from Body and Section, the real ones from Pickle, and a test compares
// the two. Rings returned by Read and ReadUnbound belong to the test, which hands them to Free;
// objects the tests make themselves go into m_loose.
class PickleTest : public StackFixture
{
protected:
    void TearDown() override
    {
        // These globals outlive the fixture object, so they are put back here for the next test,
        // before the base fixture takes the stack down.
        Tsstackfileversion = 7000;
        Tstranslatechars = 0;
        TsLogicalFontTableFinish();
        StackFixture::TearDown();
    }

    // [p_object]'s own record as a file of [p_version] holds it, for card
    // [p_part]; with [p_controls] a card's controls follow.
    static Bytes Record(TsObject *p_object, uint32_t p_version, uint32_t p_part, bool p_controls = false)
    {
        // save takes no version argument; the version reaches it through this global. The old
        // value is put back at the end, so that one Body call cannot change the form of what is
        // written after it.
        uint32_t t_old = Tsstackfileversion;
        Tsstackfileversion = p_version;
        // The table has to exist while the record is saved. It is built from the same object and
        // part as in FontTable, so the table and the record of one body match.
        EXPECT_TRUE(TsLogicalFontTableBuild(p_object, p_part));
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        EXPECT_EQ(p_object->save(t_out, p_part, false), IO_NORMAL);
        if (p_controls)
            EXPECT_EQ(static_cast<TsCard *>(p_object)->saveobjects(t_out, p_part), IO_NORMAL);
        // The bytes are copied while the fake file is still open; after the close only the
        // vector's own copy is used.
        const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
        Bytes t_bytes(t_data, t_data + TsS_fsize(t_out));
        TsS_close(t_out);
        TsLogicalFontTableFinish();
        Tsstackfileversion = t_old;
        return t_bytes;
    }

    // The logical font table of [p_object] as written for [p_version].
    static Bytes FontTable(TsObject *p_object, uint32_t p_version, uint32_t p_part)
    {
        // Builds and finishes a table of its own, apart from the one in Record. The version is
        // passed as an argument here, so the global version is not touched.
        EXPECT_TRUE(TsLogicalFontTableBuild(p_object, p_part));
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        EXPECT_EQ(TsLogicalFontTableSave(t_out, p_version), IO_NORMAL);
        const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
        Bytes t_bytes(t_data, t_data + TsS_fsize(t_out));
        TsS_close(t_out);
        TsLogicalFontTableFinish();
        return t_bytes;
    }

    // A body as the layout gives it: the character-set byte 1, the font
    // table, the record, the end byte 0.
    static Bytes Body(TsObject *p_object, uint32_t p_version, uint32_t p_part, bool p_controls = false)
    {
        Bytes t_body = {1};
        t_body = Append(t_body, FontTable(p_object, p_version, p_part));
        t_body = Append(t_body, Record(p_object, p_version, p_part, p_controls));
        t_body.push_back(0);
        return t_body;
    }

    // The length counts the body alone, without the twelve bytes of magic and length: a body of
    // 300 bytes makes a section of 312.
    static Bytes Section(const char *p_magic, const Bytes &p_body)
    {
        return Append(Append(Magic(p_magic), Length(uint32_t(p_body.size()))), p_body);
    }

    // Runs the writer in its required order: start, one object, stop. The context's error flag is
    // read before stoppickling, and the context is not used afterwards.
    static Bytes Pickle(TsObject *p_object, uint32_t p_part, bool p_legacy)
    {
        TsPickleContext *t_context = TsObject::startpickling(p_legacy);
        EXPECT_NE(t_context, nullptr);
        TsObject::continuepickling(t_context, p_object, p_part);
        EXPECT_FALSE(t_context->error);
        TsDataRef t_data = nullptr;
        TsObject::stoppickling(t_context, t_data);
        EXPECT_NE(t_data, nullptr);
        // An empty result lets the test go on to fail in its comparison instead of reading through
        // a null pointer.
        if (t_data == nullptr)
            return {};
        // The vector takes its copy before the data is released.
        Bytes t_bytes(TsDataGetBytePtr(t_data), TsDataGetBytePtr(t_data) + TsDataGetLength(t_data));
        TsValueRelease(t_data);
        return t_bytes;
    }

    // Reads with whatever card is current in m_stack, so per-card records under id 0 may come back
    // under that card's id. Gives nullptr when the pickle is refused; otherwise the caller must
    // free the ring.
    TsObject *Read(const Bytes &p_bytes)
    {
        return TsPickleReadBytes(p_bytes.data(), p_bytes.size(), m_stack);
    }
    // Read for a stack with no current card, which binds per-card data to
    // no card: what is read is written back to the same bytes.
    TsObject *ReadUnbound(const Bytes &p_bytes)
    {
        TsCard *t_current = m_stack->getcurcard();
        m_stack->setcurcard(nullptr);
        TsObject *t_ring = TsPickleReadBytes(p_bytes.data(), p_bytes.size(), m_stack);
        m_stack->setcurcard(t_current);
        return t_ring;
    }

    // Deletes every object of a ring. Removing the head moves p_ring on, and the loop ends when it
    // becomes null, so each object is unlinked before it is deleted. A null ring is accepted and
    // does nothing.
    static void Free(TsObject *p_ring)
    {
        while (p_ring != nullptr)
        {
            TsObject *t_object = p_ring;
            TsRingRemove(p_ring, t_object);
            TsPickleDeleteObject(t_object);
        }
    }

    // A free-standing button with a name, a rectangle, a script and a
    // per-card hilite record under card id 0.
    TsOpaqueControl *LooseButton(const char *p_name)
    {
        TsOpaqueControl *t_button = Make<TsOpaqueButton>(p_name);
        t_button->setrect({10, 20, 30, 40});
        SetScriptText(t_button, "on mouseUp\n  beep\nend mouseUp");
        TsCdata *t_data = new TsCdata(0);
        t_data->setset(true);
        t_button->appendcarddata(t_data);
        m_loose.push_back(t_button);
        return t_button;
    }

    // Objects made by the tests that no stack owns; the destructor destroys them.
    std::vector<TsObject *> m_loose;

public:
    // Runs after TearDown, so the loose objects outlive the teardown of the stack.
    ~PickleTest() override
    {
        for (TsObject *t_object : m_loose)
            t_object->destroy();
    }
};

TEST_F(PickleTest, OrdinaryFormIsOneSectionOfFormat7000)
{
    TsOpaqueControl *t_button = LooseButton("Go");
    Bytes t_body = Body(t_button, 7000, 0);
    EXPECT_EQ(Pickle(t_button, 0, false), Section("ZOTH7000", t_body));
    // The body of the layout: 01, the table, the button's tag first, 00.
    ASSERT_GT(t_body.size(), 4u);
    EXPECT_EQ(t_body[0], 1);
    EXPECT_EQ(t_body.back(), 0);
}

TEST_F(PickleTest, LegacyFormHoldsThreeBodiesUnderOneLength)
{
    TsOpaqueControl *t_button = LooseButton("Go");
    // Each of the three bodies is complete, with its own character-set byte, font table, record
    // and end byte. They stand oldest version first, and the one length in front covers all three.
    Bytes t_bodies = Append(Append(Body(t_button, 2700, 0), Body(t_button, 5500, 0)), Body(t_button, 7000, 0));
    EXPECT_EQ(Pickle(t_button, 0, true), Section("ZOTH2700", t_bodies));
    // Writing the older bodies must leave the global file version as it was.
    EXPECT_EQ(Tsstackfileversion, 7000u);
}

TEST_F(PickleTest, CardCarriesItsControlsAndPartWritesIdsAsZero)
{
    TsCard *t_card = m_cards[0];
    EXPECT_EQ(Pickle(t_card, 0, false), Section("ZOTH7000", Body(t_card, 7000, 0, true)));
    // For a card's part the ids are written as 0.
    Bytes t_part = Pickle(m_ok, m_cards[0]->getid(), false);
    // The part is the card's id here, where the other pickles pass 0.
    EXPECT_EQ(t_part, Section("ZOTH7000", Body(m_ok, 7000, m_cards[0]->getid())));
    // The button's tag byte followed by a four-byte id of zero, searched for anywhere in the
    // pickle because the font table in front of it varies in length.
    const Bytes t_zero_id = {kTsObjectRecordButton, 0, 0, 0, 0};
    EXPECT_TRUE(std::search(t_part.begin(), t_part.end(), t_zero_id.begin(), t_zero_id.end()) != t_part.end());
}

TEST_F(PickleTest, EachFormReadsBackAndWritesTheSameBytes)
{
    TsOpaqueControl *t_button = LooseButton("Go");
    struct Case
    {
        const char *magic;
        uint32_t version;
    };
    for (const Case &t_case : {Case{"ZOTH7000", 7000}, Case{"ZOTH5500", 5500}})
    {
        Bytes t_section = Section(t_case.magic, Body(t_button, t_case.version, 0));
        // The button has a record under id 0. Read with a current card, that id would become the
        // card's and the bytes compared below would differ.
        TsObject *t_ring = ReadUnbound(t_section);
        ASSERT_NE(t_ring, nullptr) << t_case.magic;
        EXPECT_EQ(TsRingCount(t_ring), 1u);
        EXPECT_EQ(t_ring->gettype(), kTsObjectTypeButton);
        EXPECT_EQ(TextOf(TsNameGetString(t_ring->getname())), "Go");
        EXPECT_EQ(TextOf(t_ring->getscript()), "on mouseUp\n  beep\nend mouseUp");
        EXPECT_EQ(t_ring->getrect().x, 10);
        EXPECT_EQ(t_ring->getrect().height, 40);
        // What is read stands alone: it is not attached to the stack it was read for.
        EXPECT_EQ(t_ring->getparent(), nullptr);
        EXPECT_EQ(FirstDifference(Section(t_case.magic, Body(t_ring, t_case.version, 0)), t_section), "same")
            << t_case.magic;
        Free(t_ring);
    }
    Bytes t_legacy = Pickle(t_button, 0, true);
    TsObject *t_ring = ReadUnbound(t_legacy);
    ASSERT_NE(t_ring, nullptr);
    // Writing the object that was read makes all three bodies again, so equal bytes show that
    // nothing the older forms hold was lost on the way.
    EXPECT_EQ(FirstDifference(Pickle(t_ring, 0, true), t_legacy), "same");
    Free(t_ring);
}

TEST_F(PickleTest, CardAndGroupRoundTrip)
{
    // The second card shows only the background the three cards share.
    for (TsObject *t_object : {static_cast<TsObject *>(m_cards[1]), static_cast<TsObject *>(m_cardgroup)})
    {
        Bytes t_pickle = Pickle(t_object, 0, true);
        TsObject *t_ring = ReadUnbound(t_pickle);
        ASSERT_NE(t_ring, nullptr);
        EXPECT_EQ(t_ring->gettype(), t_object->gettype());
        EXPECT_EQ(FirstDifference(Pickle(t_ring, 0, true), t_pickle), "same") << t_object->gettype();
        Free(t_ring);
    }
}

TEST_F(PickleTest, ConcatenatedPicklesReadInOrder)
{
    // One ordinary and one legacy section in a row, so the reader has to go by each section's own
    // magic. The ring keeps the order of the sections.
    Bytes t_both = Append(Pickle(LooseButton("first"), 0, false), Pickle(m_cardgroup, 0, true));
    TsObject *t_ring = Read(t_both);
    ASSERT_NE(t_ring, nullptr);
    ASSERT_EQ(TsRingCount(t_ring), 2u);
    EXPECT_EQ(TextOf(TsNameGetString(t_ring->getname())), "first");
    EXPECT_EQ(TextOf(TsNameGetString(TsRingNext(t_ring)->getname())), "G1");
    Free(t_ring);
}

TEST_F(PickleTest, LegacySectionKeepsTheLastBodyThatLoads)
{
    TsOpaqueControl *t_old = LooseButton("old");
    TsOpaqueControl *t_mid = LooseButton("mid");
    TsOpaqueControl *t_new = LooseButton("new");
    Bytes t_damaged = Body(t_new, 7000, 0);
    // The byte count is unchanged, so the section's length still holds and just this body fails to
    // load.
    t_damaged.back() = 9; // no end byte
    struct Case
    {
        Bytes bodies;
        const char *name;
    };
    // The names tell which body was kept. With all three good the last one wins; with the last
    // damaged the 5500 body is used; and a legacy section with a single body is accepted too.
    const Case t_cases[] = {
        {Append(Append(Body(t_old, 2700, 0), Body(t_mid, 5500, 0)), Body(t_new, 7000, 0)), "new"},
        {Append(Append(Body(t_old, 2700, 0), Body(t_mid, 5500, 0)), t_damaged), "mid"},
        {Body(t_old, 2700, 0), "old"},
    };
    for (const Case &t_case : t_cases)
    {
        TsObject *t_ring = Read(Section("ZOTH2700", t_case.bodies));
        ASSERT_NE(t_ring, nullptr) << t_case.name;
        EXPECT_EQ(TextOf(TsNameGetString(t_ring->getname())), t_case.name);
        Free(t_ring);
    }
}

TEST_F(PickleTest, PerCardDataLandsOnTheTargetsCurrentCard)
{
    // The second card is made current so that the id expected below is that of a card chosen by
    // the test.
    m_stack->setcurcard(m_cards[1]);
    const uint32_t t_card_b = m_cards[1]->getid();
    struct Case
    {
        uint32_t type;
        uint32_t shared_flag; // 0 for none
        uint32_t expected;
    };
    // Without a flag the record under 0 moves to the current card's id. With the shared hilite
    // flag (0x10000) or the shared text flag (0x100000) it stays under 0.
    const Case t_cases[] = {
        {kTsObjectTypeButton, 0, t_card_b},
        {kTsObjectTypeButton, 0x10000, 0},
        {kTsObjectTypeField, 0, t_card_b},
        {kTsObjectTypeField, 0x100000, 0},
    };
    for (const Case &t_case : t_cases)
    {
        TsOpaqueControl *t_control = t_case.type == kTsObjectTypeButton ? static_cast<TsOpaqueControl *>(new TsOpaqueButton)
                                                                        : new TsOpaqueField;
        t_control->setid(m_stack->newid());
        t_control->appendcarddata(new TsCdata(0));
        if (t_case.shared_flag != 0)
            t_control->setflag(true, t_case.shared_flag);
        m_loose.push_back(t_control);
        TsObject *t_ring = Read(Pickle(t_control, 0, false));
        ASSERT_NE(t_ring, nullptr);
        // Read back as whichever kind the engine makes for the tag.
        TsCdata *t_data = t_ring->ascontrol()->getcarddata();
        ASSERT_NE(t_data, nullptr) << t_case.type << " " << t_case.shared_flag;
        EXPECT_EQ(t_data->getid(), t_case.expected) << t_case.type << " " << t_case.shared_flag;
        Free(t_ring);
    }
    // A card keeps its controls' records under 0.
    TsCard *t_card = new TsCard;
    t_card->setid(m_stack->newid());
    t_card->setparent(m_stack);
    TsOpaqueControl *t_button = Make<TsOpaqueButton>("on card");
    t_button->appendcarddata(new TsCdata(0));
    t_button->setparent(t_card);
    t_card->newcontrol(t_button);
    t_card->setstate(true, kTsCardStateOwnsControls);
    Bytes t_pickle = Pickle(t_card, 0, false);
    // The pickle holds its own bytes, so the original card can go before the read.
    t_card->destroy();
    TsObject *t_ring = Read(t_pickle);
    ASSERT_NE(t_ring, nullptr);
    // The cast relies on the pickle having been made from a card, and layer 1 is its only control.
    TsControl *t_read = static_cast<TsCard *>(t_ring)->getobjbylayer(1);
    ASSERT_NE(t_read, nullptr);
    ASSERT_NE(t_read->getcarddata(), nullptr);
    EXPECT_EQ(t_read->getcarddata()->getid(), 0u);
    Free(t_ring);
}

TEST_F(PickleTest, DamagedPicklesGiveNothing)
{
    TsOpaqueControl *t_button = LooseButton("Go");
    Bytes t_good = Pickle(t_button, 0, false);
    Bytes t_body = Body(t_button, 7000, 0);
    Bytes t_bad_tag = t_body;
    Bytes t_table = FontTable(t_button, 7000, 0);
    // Index 1 + table size skips the character-set byte and the font table and lands on the
    // record's tag. With a table of 10 bytes that is index 11.
    t_bad_tag[1 + t_table.size()] = 99;
    Bytes t_styled = t_body;
    t_styled[1 + t_table.size()] = 25;
    Bytes t_lying = t_good;
    // The magic fills bytes 0 to 7 and the length bytes 8 to 11, so index 11 is the lowest byte of
    // the length. One more claims a byte that is not there; one less leaves the end byte outside
    // the section.
    t_lying[11] = uint8_t(t_lying[11] + 1);
    Bytes t_short_length = t_good;
    t_short_length[11] = uint8_t(t_short_length[11] - 1);
    Bytes t_magic = t_good;
    t_magic[7] = '1';
    struct Case
    {
        const char *what;
        Bytes bytes;
    };
    // Eleven bytes is one short of the magic and length. The cases built with Section get a
    // correct length for their changed body, so it is the body that must be refused. A good
    // section followed by something bad gives nothing at all, not the good part.
    const Case t_cases[] = {
        {"empty", {}},
        {"eleven bytes", Bytes(t_good.begin(), t_good.begin() + 11)},
        {"length beyond the data", t_lying},
        {"length short of the body", t_short_length},
        {"cut short", Bytes(t_good.begin(), t_good.end() - 3)},
        {"magic not in the table", t_magic},
        {"unknown tag", Section("ZOTH7000", t_bad_tag)},
        {"styled text", Section("ZOTH7000", t_styled)},
        {"no end byte", Section("ZOTH7000", Bytes(t_body.begin(), t_body.end() - 1))},
        {"bytes after the end byte", Section("ZOTH7000", Append(t_body, {0}))},
        {"a good section then junk", Append(t_good, {1, 2, 3})},
        {"a good section then a bad one", Append(t_good, t_lying)},
        {"a lying font table", Section("ZOTH7000", Append({1, 0xff, 0xff}, Bytes(t_body.begin() + 3, t_body.end())))},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Read(t_case.bytes), nullptr) << t_case.what;
    // Every cut of a good legacy pickle gives nothing and never reads past it.
    Bytes t_legacy = Pickle(m_cardgroup, 0, true);
    for (size_t t_cut = 0; t_cut < t_legacy.size(); t_cut++)
    {
        // Each cut is copied into a vector of its own, so a read past the end cannot land on the
        // rest of the pickle and pass unnoticed.
        Bytes t_head(t_legacy.begin(), t_legacy.begin() + t_cut);
        TsObject *t_ring = Read(t_head);
        EXPECT_EQ(t_ring, nullptr) << t_cut;
        // Null when the test passes; if a cut was accepted, its objects are freed and the loop
        // goes on.
        Free(t_ring);
    }
}

TEST_F(PickleTest, DeepGroupNestingIsRefused)
{
    // An empty group's record ends in the end-of-children tag: nesting is
    // the record without it, the child, then the tag.
    TsGroup *t_group = MakeGroup("deep", false);
    m_loose.push_back(t_group);
    Bytes t_record = Record(t_group, 7000, 0);
    // The rest of the test depends on this: the last byte is cut off to make an open group, and
    // that is right only if it is the end-of-children tag.
    ASSERT_EQ(t_record.back(), kTsObjectRecordGroupEnd);
    Bytes t_open(t_record.begin(), t_record.end() - 1);
    Bytes t_nested;
    // 20000 open groups are followed by 20000 end tags, so the nesting is balanced and its depth
    // is what the reader has to refuse.
    const int kDepth = 20000;
    for (int i = 0; i < kDepth; i++)
        t_nested.insert(t_nested.end(), t_open.begin(), t_open.end());
    t_nested.insert(t_nested.end(), kDepth, kTsObjectRecordGroupEnd);
    // One table serves all the copies, since each is the same record.
    Bytes t_body = Append(Append({1}, FontTable(t_group, 7000, 0)), t_nested);
    t_body.push_back(0);
    EXPECT_EQ(Read(Section("ZOTH7000", t_body)), nullptr);
    // Two levels are fine.
    Bytes t_two = Append(Append(t_open, t_record), {kTsObjectRecordGroupEnd});
    Bytes t_ok = Append(Append({1}, FontTable(t_group, 7000, 0)), t_two);
    t_ok.push_back(0);
    TsObject *t_ring = Read(Section("ZOTH7000", t_ok));
    ASSERT_NE(t_ring, nullptr);
    EXPECT_EQ(TsRingCount(static_cast<TsGroup *>(t_ring)->getcontrols()), 1u);
    Free(t_ring);
}

} // namespace
