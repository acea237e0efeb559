// The field's stack-file record: a new field's values, a hand-made record
// read field by field and written back byte for byte in each file version,
// the oldest files' rectangles, the vGrid rule, card data and scrollbars and
// the byte that ends them, shared text, the extended block's text
// direction, and records cut short at every byte.

#include "paragraph_support.h"

#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/object_stream.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "text/field.h"
#include "text/field_text.h"

using namespace paragraph_test;

namespace
{

// Each test builds a record by hand in the same way: an empty shape field is saved for its common
// part, the field's own bytes are appended as numbers, and the result is loaded into a second
// field. Whatever the second field shows must therefore have come through the bytes. Comparing
// Save's output with the same bytes then checks the writing side.
class FieldRecordTest : public ParagraphTest
{
protected:
    // The hooks pointer is kept before the field's hooks replace it, so that TearDown can put back
    // what was there and later tests in the same process see no change.
    void SetUp() override
    {
        m_hooks = TsCdataParagraphs;
        TsFieldTextInstallHooks();
    }
    // The focus width goes back to 2 here because one test raises it to 3; a failed ASSERT leaves
    // that test early, so the test itself could not be relied on to restore it.
    void TearDown() override
    {
        TsCdataParagraphs = m_hooks;
        Tsfocuswidth = 2;
        ParagraphTest::TearDown();
    }

    // What [p_field] writes as its record, tag first.
    Bytes Save(TsField &p_field, uint32_t p_version, uint32_t p_part = 0)
    {
        // Saving takes no version argument and the version is handed over in this global, so it
        // must be set before the save call. Loading is given the version directly.
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_field.save(t_out, p_part, false), IO_NORMAL);
        return Written(t_out);
    }
    // Reads [p_bytes] (tag first) followed by [p_follow]; the status, and in
    // [r_end] where the reading stopped.
    IO_stat Load(TsField &x_field, const Bytes &p_bytes, uint32_t p_version, int64_t *r_end = nullptr,
                 uint8_t p_follow = 2)
    {
        // The tag 10 is checked and then dropped, because load starts just after it. Positions in
        // r_end therefore count from the byte after the tag: a record read to its end stops at its
        // size minus 1. The p_follow byte stands for whatever comes next in a stack file, and a
        // correct load leaves it unread.
        EXPECT_EQ(p_bytes.at(0), 10);
        Bytes t_file(p_bytes.begin() + 1, p_bytes.end());
        t_file.push_back(p_follow);
        TsSystemFileHandle *t_in = Reader(t_file);
        IO_stat t_stat = x_field.load(t_in, p_version);
        if (r_end != nullptr)
            *r_end = TsS_tell(t_in);
        return t_stat;
    }
    // The tag and the common object record of [p_bytes].
    Bytes Common(const Bytes &p_bytes, uint32_t p_version)
    {
        // The length of the common part is found by reading, not by a constant: the qualified call
        // runs the base class's load alone, and the position it reaches, plus 1 for the dropped
        // tag, is where the field's own data starts. The tests can thus write that data by hand
        // without knowing the common layout of each version.
        TsField t_scratch;
        Bytes t_file(p_bytes.begin() + 1, p_bytes.end());
        TsSystemFileHandle *t_in = Reader(t_file);
        EXPECT_EQ(t_scratch.TsObject::load(t_in, p_version), IO_NORMAL);
        return Bytes(p_bytes.begin(), p_bytes.begin() + TsS_tell(t_in) + 1);
    }
    // A scrollbar's record (tag 15 first) as a scrollbar writes it.
    Bytes ScrollbarRecord(uint32_t p_version, const TsRectangle &p_rect, bool p_disabled = false)
    {
        // The bar gets its rectangle and disabled flag before saving, since these are what the
        // tests later look for in the loaded bar. It comes from the control factory and is
        // released with destroy, after its bytes have been written.
        TsControl *t_bar = TsControlCreateForType(kTsObjectTypeScrollbar);
        t_bar->setrect(p_rect);
        t_bar->setflag(p_disabled, kTsObjectFlagDisabled);
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(t_bar->save(t_out, 0, false), IO_NORMAL);
        t_bar->destroy();
        return Written(t_out);
    }

    // The hooks that were installed before SetUp, borrowed and not owned.
    TsCdataParagraphHooks *m_hooks = nullptr;
};

// A card data record holding legacy native text (bit 31 of its id), as the
// oldest form writes it: a 1-byte length counting the terminator's place.
Record LegacyText(uint32_t p_id, const std::string &p_text)
{
    // For "card four", 9 characters, the length byte is 10, followed by the 9 characters and a 0.
    // The length has to fit one byte, so the text may have at most 254 characters.
    Record r;
    r.u8(11).u32(0x80000000u | p_id).u8(uint8_t(p_text.size() + 1)).raw(p_text).u8(0);
    return r;
}

// A card data record holding one paragraph of format 7000.
Record ParagraphText(uint32_t p_id, const std::string &p_text)
{
    // The last number is twice the size of the text, 12 for "twelve". That size is counted in
    // bytes of p_text, so the helper suits plain ASCII text, where bytes and characters agree.
    Record r;
    r.u8(11).u32(p_id).u8(12).utf8(p_text);
    r.u8(13).u32(0x27000008).u16(0xFFFF).u16(0).u16(uint16_t(p_text.size() * 2));
    return r;
}

// The text of the first paragraph that p_part, a card id, resolves to. Where there are no
// paragraphs it gives a marker text, so that a missing text shows up as a failed comparison and
// not as a null pointer being followed.
std::u16string FirstLine(TsField &p_field, uint32_t p_part)
{
    TsParagraph *t_pgs = p_field.resolveparagraphs(p_part);
    return t_pgs != nullptr ? TextOf(t_pgs->GetInternalStringRef()) : u"<none>";
}

// Later tests lean on these defaults: their hand-made records write four margins of 8 and a first
// indent of 0 for a shape whose margins were never set.
TEST_F(FieldRecordTest, ANewFieldHasTheDefaultsOfAField)
{
    TsField t_field;
    EXPECT_EQ(t_field.gettype(), kTsObjectTypeField);
    EXPECT_STREQ(t_field.gettypestring(), "field");
    EXPECT_EQ(t_field.getleftmargin(), 8);
    EXPECT_EQ(t_field.getrightmargin(), 8);
    EXPECT_EQ(t_field.gettopmargin(), 8);
    EXPECT_EQ(t_field.getbottommargin(), 8);
    // These flags are on without a call to setflag, which is why tests that need one of them off,
    // such as fixed height or traversal, clear it explicitly.
    uint32_t t_flags = t_field.getflags();
    EXPECT_NE(t_flags & kTsObjectFlagVisible, 0u);
    EXPECT_NE(t_flags & kTsObjectFlagOpaque, 0u);
    EXPECT_NE(t_flags & kTsObjectFlag3D, 0u);
    EXPECT_NE(t_flags & kTsObjectFlagTraversalOn, 0u);
    EXPECT_NE(t_flags & kTsFieldFlagFixedHeight, 0u);
    EXPECT_EQ(t_field.gettextdirection(), -1);
    EXPECT_EQ(t_field.getcursormovement(), 0);
    EXPECT_TRUE(t_field.IsCursorMovementVisual());
    EXPECT_EQ(t_field.getscrollbarwidth(), 20);
    EXPECT_EQ(TsStringGetLength(t_field.getlabel()), 0u);
    EXPECT_EQ(t_field.getfirstindent(), 0);
    EXPECT_EQ(t_field.gettabcount(), 0);
}

TEST_F(FieldRecordTest, AHandMadeRecordReadsFieldByFieldAndWritesBackTheSameBytesInEachVersion)
{
    // The shape has the tabs flag set because the flags in the common part decide whether a tab
    // list follows the first indent; without it the bytes of the list would be read as something
    // else.
    for (uint32_t t_version : {2100u, 2400u, 5500u, 7000u})
    {
        SCOPED_TRACE(t_version);
        TsField t_shape;
        t_shape.setflag(true, kTsFieldFlagHasTabs | kTsFieldFlagLockText | kTsFieldFlagAutoTab);
        t_shape.setflag(false, kTsFieldFlagFixedHeight);
        t_shape.setrect(TsRectangle{10, 20, 200, 100});
        Record t_record;
        t_record.bytes = Common(Save(t_shape, t_version), t_version);
        // The numbers all differ, so two fields read in the wrong order would be noticed. The
        // negative margin and indent check that the 16 bits are read as signed: -2 is stored as
        // 0xFFFE.
        t_record.u16(3).u16(uint16_t(-2)).u16(5).u16(7); // margins left, right, top, bottom
        t_record.u16(uint16_t(-15));                     // first indent
        t_record.u16(3).u16(10).u16(15).u16(45);         // three tab stops
        t_record.append(LegacyText(4, "card four"));
        t_record.append(LegacyText(9, "card nine"));
        // The paragraph form joins the two legacy records from version 7000 on, so the ring holds
        // 3 entries there and 2 in the older versions.
        if (t_version >= 7000)
            t_record.append(ParagraphText(12, "twelve"));

        TsField t_field;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_field, t_record.bytes, t_version, &t_end), IO_NORMAL);
        // Reading stopped before the byte that followed.
        EXPECT_EQ(t_end, int64_t(t_record.bytes.size()) - 1);
        EXPECT_EQ(t_field.getleftmargin(), 3);
        EXPECT_EQ(t_field.getrightmargin(), -2);
        EXPECT_EQ(t_field.gettopmargin(), 5);
        EXPECT_EQ(t_field.getbottommargin(), 7);
        EXPECT_EQ(t_field.getfirstindent(), -15);
        ASSERT_EQ(t_field.gettabcount(), 3);
        EXPECT_EQ(t_field.gettabstops()[0], 10);
        EXPECT_EQ(t_field.gettabstops()[1], 15);
        EXPECT_EQ(t_field.gettabstops()[2], 45);
        EXPECT_EQ(t_field.getrect().width, 200);
        ASSERT_NE(t_field.getcarddata(), nullptr);
        EXPECT_EQ(TsRingCount(t_field.getcarddata()), t_version >= 7000 ? 3u : 2u);

        // The bytes are compared before any text is resolved, so what is written back is the card
        // data as it was loaded. Card 9 is then asked for before card 4, which shows that the text
        // is found by id and not by its place in the ring.
        EXPECT_EQ(Save(t_field, t_version), t_record.bytes);
        EXPECT_EQ(FirstLine(t_field, 9), u"card nine");
        EXPECT_EQ(FirstLine(t_field, 4), u"card four");
        if (t_version >= 7000)
            EXPECT_EQ(FirstLine(t_field, 12), u"twelve");
    }
}

TEST_F(FieldRecordTest, WithoutItsOwnTabsTheRecordHoldsNoTabList)
{
    // The four margins and the first indent end the field's own numbers here. With the flag clear
    // nothing follows them, not even a count; with the flag set a count is written even when it is
    // 0, as the second half shows.
    TsField t_shape;
    Record t_record;
    t_record.bytes = Common(Save(t_shape, 7000), 7000);
    t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
    EXPECT_EQ(Save(t_shape, 7000), t_record.bytes);
    // The flag with no stops: a count of 0.
    t_shape.setflag(true, kTsFieldFlagHasTabs);
    t_record.bytes = Common(Save(t_shape, 7000), 7000);
    t_record.u16(8).u16(8).u16(8).u16(8).u16(0).u16(0);
    EXPECT_EQ(Save(t_shape, 7000), t_record.bytes);
}

TEST_F(FieldRecordTest, FilesBefore2001HeldTheFocusBorderInTheRectangle)
{
    struct Case
    {
        uint32_t version;
        bool list;
        TsRectangle expected;
        bool traversal;
    };
    // With a focus width of 2, each side moves in by 2: x goes from 10 to 12, and the width from
    // 200 to 200 - 2 * 2 = 196. Version 2001 is the first to keep the rectangle as stored. The
    // list behavior flag also turns traversal on in version 2000, but no longer in 2001.
    const Case t_cases[] = {
        {2000, false, {12, 22, 196, 96}, false},
        {2000, true, {12, 22, 196, 96}, true},
        {2001, true, {10, 20, 200, 100}, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.version);
        TsField t_shape;
        t_shape.setrect(TsRectangle{10, 20, 200, 100});
        // Traversal is on in a new field, so it is cleared here; if the loaded field has it, the
        // load must have set it.
        t_shape.setflag(false, kTsObjectFlagTraversalOn);
        t_shape.setflag(t_case.list, kTsFieldFlagListBehavior);
        Record t_record;
        t_record.bytes = Common(Save(t_shape, t_case.version), t_case.version);
        t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
        TsField t_field;
        ASSERT_EQ(Load(t_field, t_record.bytes, t_case.version), IO_NORMAL);
        const TsRectangle &r = t_field.getrect();
        EXPECT_EQ(r.x, t_case.expected.x);
        EXPECT_EQ(r.y, t_case.expected.y);
        EXPECT_EQ(r.width, t_case.expected.width);
        EXPECT_EQ(r.height, t_case.expected.height);
        EXPECT_EQ((t_field.getflags() & kTsObjectFlagTraversalOn) != 0, t_case.traversal);
    }
    // A wider focus border shrinks it more.
    Tsfocuswidth = 3;
    // The same rectangle with a focus width of 3: x is 10 + 3 = 13 and the width 200 - 2 * 3 =
    // 194.
    TsField t_shape;
    t_shape.setrect(TsRectangle{10, 20, 200, 100});
    Record t_record;
    t_record.bytes = Common(Save(t_shape, 2000), 2000);
    t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
    TsField t_field;
    ASSERT_EQ(Load(t_field, t_record.bytes, 2000), IO_NORMAL);
    EXPECT_EQ(t_field.getrect().x, 13);
    EXPECT_EQ(t_field.getrect().width, 194);
}

TEST_F(FieldRecordTest, VGridBringsDontWrapInEveryVersion)
{
    for (uint32_t t_version : {2000u, 7000u})
    {
        TsField t_shape;
        // The shape asks for the vertical grid with wrapping still allowed, so the flag found
        // after loading was not set by the test. Versions on both sides of 2001 are tried, as this
        // rule, unlike the rectangle's, has no version limit.
        t_shape.setflag(true, kTsFieldFlagVGridBit);
        t_shape.setflag(false, kTsFieldFlagDontWrapBit);
        Record t_record;
        t_record.bytes = Common(Save(t_shape, t_version), t_version);
        t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
        TsField t_field;
        ASSERT_EQ(Load(t_field, t_record.bytes, t_version), IO_NORMAL);
        EXPECT_NE(t_field.getflags() & kTsFieldFlagDontWrapBit, 0u) << t_version;
    }
}

TEST_F(FieldRecordTest, ScrollbarsAreReadOnlyWhereTheFlagsAskForThem)
{
    // The vertical bar's width, 16, and the horizontal bar's height, 17, differ on purpose: the
    // scrollbar width the field reports then tells which of the two bars it was taken from.
    const TsRectangle t_vrect{190, 0, 16, 100}, t_hrect{0, 90, 190, 17};
    // The bars of a disabled field are disabled with it.
    Bytes t_vbar = ScrollbarRecord(7000, t_vrect, true);
    Bytes t_hbar = ScrollbarRecord(7000, t_hrect, true);
    ASSERT_EQ(t_vbar.at(0), 15);

    // Both flags: the first record is the vertical bar, the second the
    // horizontal; the width follows the vertical bar.
    {
        TsField t_shape;
        t_shape.setflag(true, kTsFieldFlagVScrollbar | kTsFieldFlagHScrollbar);
        t_shape.setflag(true, kTsObjectFlagDisabled);
        Record t_record;
        t_record.bytes = Common(Save(t_shape, 7000), 7000);
        t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
        // Card data comes before the bars in the record, so the load has to go on from the text to
        // the scrollbars.
        t_record.append(LegacyText(3, "x"));
        t_record.bytes.insert(t_record.bytes.end(), t_vbar.begin(), t_vbar.end());
        t_record.bytes.insert(t_record.bytes.end(), t_hbar.begin(), t_hbar.end());
        TsField t_field;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_field, t_record.bytes, 7000, &t_end), IO_NORMAL);
        EXPECT_EQ(t_end, int64_t(t_record.bytes.size()) - 1);
        ASSERT_NE(t_field.getvscrollbar(), nullptr);
        ASSERT_NE(t_field.gethscrollbar(), nullptr);
        EXPECT_EQ(t_field.getvscrollbar()->getrect().height, 100);
        EXPECT_EQ(t_field.gethscrollbar()->getrect().height, 17);
        EXPECT_EQ(t_field.getscrollbarwidth(), 16);
        // They take the field's disabled flag and receive no messages.
        EXPECT_NE(t_field.getvscrollbar()->getflags() & kTsObjectFlagDisabled, 0u);
        EXPECT_NE(t_field.getvscrollbar()->getstate(kTsObjectStateNoMessages), 0u);
        EXPECT_EQ(t_field.getvscrollbar()->getparent(), &t_field);
        // This holds because the bar records were made with the disabled flag set; the loaded bars
        // take that flag from the field and so write the same bytes again.
        EXPECT_EQ(Save(t_field, 7000), t_record.bytes);

        // A copy has bars of its own.
        TsField *t_copy = static_cast<TsField *>(t_field.clone(false, 0, false));
        ASSERT_NE(t_copy, nullptr);
        ASSERT_NE(t_copy->getvscrollbar(), nullptr);
        EXPECT_NE(t_copy->getvscrollbar(), t_field.getvscrollbar());
        EXPECT_EQ(t_copy->getvscrollbar()->getparent(), t_copy);
        // Equal bytes mean that the copy has taken over the card text and both bars as well as the
        // field's own numbers. The copy is made by clone and has to be destroyed by hand, while
        // t_field ends with its block.
        EXPECT_EQ(Save(*t_copy, 7000), t_record.bytes);
        t_copy->destroy();
    }
    // Only the horizontal flag: the one record is the horizontal bar, its
    // height the width; a second scrollbar record is left for the next
    // reader.
    {
        TsField t_shape;
        t_shape.setflag(true, kTsFieldFlagHScrollbar);
        Record t_record;
        t_record.bytes = Common(Save(t_shape, 7000), 7000);
        t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
        // The size is taken before the vertical bar's record is added, so it marks where this
        // field's record ends: after one bar, with the second still unread.
        size_t t_own = t_record.bytes.size() + t_hbar.size();
        t_record.bytes.insert(t_record.bytes.end(), t_hbar.begin(), t_hbar.end());
        t_record.bytes.insert(t_record.bytes.end(), t_vbar.begin(), t_vbar.end());
        TsField t_field;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_field, t_record.bytes, 7000, &t_end), IO_NORMAL);
        EXPECT_EQ(t_end, int64_t(t_own) - 1);
        EXPECT_EQ(t_field.getvscrollbar(), nullptr);
        ASSERT_NE(t_field.gethscrollbar(), nullptr);
        EXPECT_EQ(t_field.getscrollbarwidth(), 17);
    }
    // No flag: a scrollbar record ends the field's record at once.
    {
        TsField t_shape;
        Record t_record;
        t_record.bytes = Common(Save(t_shape, 7000), 7000);
        t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
        // The end of the field's own data, before the bar. The load must stop exactly here and
        // leave the tag 15 for the next reader.
        size_t t_own = t_record.bytes.size();
        t_record.bytes.insert(t_record.bytes.end(), t_vbar.begin(), t_vbar.end());
        TsField t_field;
        int64_t t_end = 0;
        ASSERT_EQ(Load(t_field, t_record.bytes, 7000, &t_end), IO_NORMAL);
        EXPECT_EQ(t_end, int64_t(t_own) - 1);
        EXPECT_EQ(t_field.getvscrollbar(), nullptr);
    }
}

TEST_F(FieldRecordTest, SharedTextWritesOnlyTheSharedRecord)
{
    TsField t_shape;
    t_shape.setflag(true, kTsFieldFlagSharedText);
    Record t_record;
    t_record.bytes = Common(Save(t_shape, 7000), 7000);
    t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
    // Copied before any text is added, so both records share the same start. The loaded one gets a
    // text for card 5 and the shared text under id 0; the expected one gets the shared text alone,
    // so card 5's text must be gone after saving.
    Record t_shared = t_record;
    t_record.append(LegacyText(5, "five"));
    t_record.append(LegacyText(0, "shared"));
    t_shared.append(LegacyText(0, "shared"));
    TsField t_field;
    ASSERT_EQ(Load(t_field, t_record.bytes, 7000), IO_NORMAL);
    EXPECT_EQ(Save(t_field, 7000), t_shared.bytes);
    // Every card reads the shared text.
    EXPECT_EQ(FirstLine(t_field, 5), u"shared");
    // Card 77 has no record at all and still gets the shared text, just as card 5 does in spite of
    // having had one of its own.
    EXPECT_EQ(FirstLine(t_field, 77), u"shared");
}

TEST_F(FieldRecordTest, APartWritesOnlyThatCardsTextUnderIdZero)
{
    TsField t_shape;
    Record t_record;
    t_record.bytes = Common(Save(t_shape, 7000), 7000);
    t_record.u16(8).u16(8).u16(8).u16(8).u16(0);
    // The expected record branches off before the texts are added. It holds card 6's text under id
    // 0, while the loaded record has it under 6 beside card 5's.
    Record t_part = t_record;
    t_record.append(LegacyText(5, "five"));
    t_record.append(LegacyText(6, "six"));
    t_part.append(LegacyText(0, "six"));
    TsField t_field;
    ASSERT_EQ(Load(t_field, t_record.bytes, 7000), IO_NORMAL);
    // Writing part 6 must leave out card 5. The comparison counts back from the end: five 16-bit
    // numbers make 10 bytes and the text record of "six" another 10, so the last 20 bytes are
    // compared.
    Bytes t_written = Save(t_field, 7000, 6);
    // The common record of a part write may differ; compare the field's own
    // part onwards.
    Bytes t_tail(t_written.end() - long(t_part.bytes.size() - Common(t_part.bytes, 7000).size()), t_written.end());
    EXPECT_EQ(t_tail, Bytes(t_part.bytes.begin() + long(Common(t_part.bytes, 7000).size()), t_part.bytes.end()));
}

TEST_F(FieldRecordTest, TheTextDirectionGoesInTheFieldsSectionOfTheExtendedBlock)
{
    struct Case
    {
        int32_t direction;
        Bytes section;
    };
    // The third byte gives the number of data bytes after the fourth: 0 for direction -1, which is
    // not stored, and 1 for directions 0 and 1, whose value is then the fifth byte. An absent
    // value thus reads back as -1 and stays distinct from a stored 0.
    const Case t_cases[] = {
        {-1, {0, 0, 0, 0}},
        {0, {0, 0, 1, 1, 0}},
        {1, {0, 0, 1, 1, 1}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.direction);
        TsField t_field;
        TsExecContext ctxt;
        t_field.SetTextDirection(ctxt, t_case.direction);
        TsSystemFileHandle *t_out = Writer();
        {
            TsObjectOutputStream t_stream(t_out);
            // The stream is flushed and has left its scope before Written takes the bytes, so
            // nothing is still waiting in the stream when the block is examined.
            ASSERT_EQ(t_field.extendedsave(t_stream, 0), IO_NORMAL);
            ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
        }
        Bytes t_block = Written(t_out);
        ASSERT_GE(t_block.size(), t_case.section.size());
        // Just the start of the block is compared, since the object's own section follows the
        // field's.
        EXPECT_EQ(Bytes(t_block.begin(), t_block.begin() + long(t_case.section.size())), t_case.section);

        // Read back.
        TsField t_read;
        TsSystemFileHandle *t_in = Reader(t_block);
        TsObjectInputStream t_stream(t_in, uint32_t(t_block.size()), true);
        ASSERT_EQ(t_read.extendedload(t_stream, 7000, uint32_t(t_block.size())), IO_NORMAL);
        EXPECT_EQ(t_read.gettextdirection(), t_case.direction);
    }
    // A longer section of a later writer: the unknown bytes are stepped over.
    TsField t_empty;
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        // The qualified call writes the object's section without the field's, so that a hand-made
        // field section can be put in front of it.
        ASSERT_EQ(t_empty.TsObject::extendedsave(t_stream, 0), IO_NORMAL);
        ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    Bytes t_object = Written(t_out);
    // Here the count is 3: the direction, 1, and two bytes this reader does not know. Loading must
    // pass over them by the count, or the object's section behind them would be read from the
    // wrong place.
    Bytes t_block = {0, 0, 3, 1, 1, 0xAA, 0xBB};
    t_block.insert(t_block.end(), t_object.begin(), t_object.end());
    TsField t_read;
    TsSystemFileHandle *t_in = Reader(t_block);
    TsObjectInputStream t_stream(t_in, uint32_t(t_block.size()), true);
    ASSERT_EQ(t_read.extendedload(t_stream, 7000, uint32_t(t_block.size())), IO_NORMAL);
    EXPECT_EQ(t_read.gettextdirection(), 1);
}

TEST_F(FieldRecordTest, ARecordCutShortAtAnyByteFailsWithoutCrashing)
{
    TsField t_shape;
    // Tabs, both forms of card text and a scrollbar are all present, so that the cuts fall inside
    // each kind of data the field reads for itself.
    t_shape.setflag(true, kTsFieldFlagHasTabs | kTsFieldFlagVScrollbar);
    Bytes t_vbar = ScrollbarRecord(7000, TsRectangle{0, 0, 16, 50});
    Record t_record;
    t_record.bytes = Common(Save(t_shape, 7000), 7000);
    size_t t_common = t_record.bytes.size();
    t_record.u16(1).u16(2).u16(3).u16(4).u16(5).u16(2).u16(10).u16(20);
    t_record.append(ParagraphText(4, "four"));
    t_record.append(LegacyText(9, "nine"));
    t_record.bytes.insert(t_record.bytes.end(), t_vbar.begin(), t_vbar.end());
    // The cuts start where the common part ends and stop one byte short of the whole record. Since
    // t_cut includes the tag, the file is t_cut - 1 bytes long. No following byte is added, so a
    // cut exactly between two records must fail too: the load needs the next byte to know what
    // comes, and here the file simply ends.
    for (size_t t_cut = t_common; t_cut < t_record.bytes.size(); t_cut++)
    {
        SCOPED_TRACE(t_cut);
        Bytes t_file(t_record.bytes.begin() + 1, t_record.bytes.begin() + long(t_cut));
        // A new field for each cut, so that nothing read in one round carries over, and so that a
        // partly loaded field is also destroyed each time.
        TsField t_field;
        TsSystemFileHandle *t_in = Reader(t_file);
        EXPECT_NE(t_field.load(t_in, 7000), IO_NORMAL);
    }
}

} // namespace
