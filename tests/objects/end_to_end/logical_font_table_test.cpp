// The logical font table: lookups in and outside the table, the stored form
// in both string forms (the Unicode mark, the size word's spare bit), cut
// and hostile tables, and through whole stack records in three versions:
// own fonts of a stack, a card, buttons and a group read back as set, and
// the run fonts of field text kept as bytes written with their new indices;
// the walk's entries for style runs.

#include "../stack_support.h"

#include "objects/card_data.h"
#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack_file_io.h"

#include <algorithm>
#include <map>

using namespace stack_test;

namespace
{

typedef std::vector<uint8_t> Bytes;

Bytes WrittenBytes(TsSystemFileHandle *p_handle)
{
    const uint8_t *t_data = static_cast<const uint8_t *>(p_handle->GetFilePointer());
    return Bytes(t_data, t_data + TsS_fsize(p_handle));
}

// An entry as text: "name/style/size" with "+u" for a Unicode font.
std::string EntryText(uint16_t p_index)
{
    TsNameRef t_name = nullptr;
    uint16_t t_style = 0, t_size = 0;
    bool t_unicode = false;
    TsLogicalFontTableLookup(p_index, t_name, t_style, t_size, t_unicode);
    return TextOf(TsNameGetString(t_name)) + "/" + std::to_string(t_style) + "/" + std::to_string(t_size) +
           (t_unicode ? "+u" : "");
}

// Each object's own font attributes and its effective ones, by id.
class FontsVisitor : public TsObjectVisitor
{
public:
    bool OnObject(TsObject *p_object) override
    {
        std::string t_text = std::to_string(p_object->getfontflags() & kTsFontFlagOwnAttributes) + ":";
        const TsObjectFontAttrs *t_attrs = p_object->getfontattrs();
        if (t_attrs != nullptr && t_attrs->name != nullptr)
            t_text += TextOf(TsNameGetString(t_attrs->name));
        if (t_attrs != nullptr)
            t_text += "/" + std::to_string(t_attrs->size) + "/" + std::to_string(t_attrs->style);
        TsNameRef t_name = nullptr;
        uint16_t t_size = 0, t_style = 0;
        p_object->getfontattsnew(t_name, t_size, t_style);
        t_text += " = " + TextOf(TsNameGetString(t_name)) + "/" + std::to_string(t_size) + "/" +
                  std::to_string(t_style) + " h" + std::to_string(p_object->geteffectivetextheight());
        m_fonts[p_object->getid()] = t_text;
        return true;
    }
    std::map<uint32_t, std::string> m_fonts;
};

class FindVisitor : public TsObjectVisitor
{
public:
    explicit FindVisitor(uint32_t p_id) : m_id(p_id) {}
    bool OnObject(TsObject *p_object) override
    {
        if (p_object->getid() == m_id && p_object->gettype() != kTsObjectTypeCard)
            m_found = p_object;
        return true;
    }
    uint32_t m_id;
    TsObject *m_found = nullptr;
};

// The control or stack with [p_id] in [p_stack].
TsObject *FindById(TsStack *p_stack, uint32_t p_id)
{
    FindVisitor t_visitor(p_id);
    p_stack->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
    return t_visitor.m_found;
}

std::map<uint32_t, std::string> Fonts(TsStack *p_stack)
{
    FontsVisitor t_visitor;
    p_stack->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
    return t_visitor.m_fonts;
}

class LogicalFontTableTest : public StackFixture
{
protected:
    // The field text hooks as the engine installed them; a test that
    // clears them has them back after it.
    TsCdataParagraphHooks *m_paragraph_hooks = TsCdataParagraphs;
    void TearDown() override
    {
        for (TsStack *t_read : m_read)
            t_read->destroy();
        for (TsCdata *t_data : m_data)
            delete t_data;
        TsLogicalFontTableFinish();
        Tslogicalfonttableblockattrs = nullptr;
        TsCdataParagraphs = m_paragraph_hooks;
        Tsstackfileversion = 7000;
        StackFixture::TearDown();
    }

    // The stack record as a stack file holds it, the table emptied after.
    Bytes Save(TsStack *p_stack, uint32_t p_version)
    {
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        EXPECT_EQ(p_stack->save(t_out, 0, false), IO_NORMAL) << p_version;
        TsLogicalFontTableFinish();
        IO_write_uint1(0, t_out);
        Bytes t_bytes = WrittenBytes(t_out);
        TsS_close(t_out);
        Tsstackfileversion = 7000;
        return t_bytes;
    }

    TsStack *Load(const Bytes &p_bytes, uint32_t p_version)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
        TsStack *t_stack = new TsStack;
        t_stack->setparent(m_dispatch);
        uint8_t t_tag = 0;
        IO_stat t_stat = IO_read_uint1(t_tag, t_in);
        if (t_stat == IO_NORMAL)
            t_stat = t_stack->load(t_in, p_version, t_tag);
        TsLogicalFontTableFinish();
        TsS_close(t_in);
        if (t_stat != IO_NORMAL)
        {
            t_stack->destroy();
            return nullptr;
        }
        m_read.push_back(t_stack);
        return t_stack;
    }

    // Writes the table now held in [p_version]'s form.
    Bytes SaveTable(uint32_t p_version)
    {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        EXPECT_EQ(TsLogicalFontTableSave(t_out, p_version), IO_NORMAL);
        Bytes t_bytes = WrittenBytes(t_out);
        TsS_close(t_out);
        return t_bytes;
    }

    IO_stat LoadTable(const Bytes &p_bytes, uint32_t p_version)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
        IO_stat t_stat = TsLogicalFontTableLoad(t_in, p_version);
        TsS_close(t_in);
        return t_stat;
    }

    // A table of entries written one by one: size word, style, name.
    Bytes TableBytes(const std::vector<std::tuple<uint16_t, uint16_t, std::string>> &p_entries, uint32_t p_version)
    {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        IO_write_uint2(uint16_t(p_entries.size()), t_out);
        for (const auto &t_entry : p_entries)
        {
            IO_write_uint2(std::get<0>(t_entry), t_out);
            IO_write_uint2(std::get<1>(t_entry), t_out);
            TsStringRef t_name = Text(std::get<2>(t_entry));
            IO_write_stringref_new(t_name, p_version >= 7000, 2, t_out);
            TsValueRelease(t_name);
        }
        Bytes t_bytes = WrittenBytes(t_out);
        TsS_close(t_out);
        return t_bytes;
    }

    // The data of a field on card [p_id] in the 7000 form, one paragraph
    // with a plain run naming font [p_plain] and an extended run naming
    // [p_extended], read with the table now held.
    TsCdata *LoadFieldText(uint32_t p_id, uint16_t p_plain, uint16_t p_extended)
    {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        IO_write_uint4(p_id, t_out);
        IO_write_uint1(kTsObjectRecordParagraph, t_out);
        TsStringRef t_text = Text("Hello there");
        IO_write_stringref_new(t_text, true, 2, t_out);
        TsValueRelease(t_text);
        IO_write_uint1(13, t_out);    // a run
        IO_write_uint4(0x8, t_out);   // flags: a font index follows
        IO_write_uint2(p_plain, t_out);
        IO_write_uint2(0, t_out);     // index
        IO_write_uint2(5, t_out);     // size
        IO_write_uint1(27, t_out);    // an extended run
        IO_write_uint2or4(6, t_out);  // its attributes: flags and font index
        IO_write_uint4(0x8, t_out);
        IO_write_uint2(p_extended, t_out);
        IO_write_uint2(5, t_out);
        IO_write_uint2(6, t_out);
        IO_write_uint1(0, t_out);     // what follows the text
        Bytes t_bytes = WrittenBytes(t_out);
        TsS_close(t_out);
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        TsCdata *t_data = new TsCdata;
        EXPECT_EQ(t_data->load(t_in, m_field, 7000), IO_NORMAL);
        TsS_close(t_in);
        return t_data;
    }

    // The two font indexes [p_data] writes, in the order of its runs.
    std::pair<uint16_t, uint16_t> KeptIndexes(TsCdata *p_data)
    {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        EXPECT_EQ(p_data->save(t_out, kTsObjectRecordFieldData, 0), IO_NORMAL);
        Bytes t_bytes = WrittenBytes(t_out);
        TsS_close(t_out);
        // tag, id, paragraph tag, text (compact length, 11 bytes), run tag,
        // flags; then the index and size, the extended run's tag, length
        // and flags.
        size_t t_plain = 1 + 4 + 1 + 2 + 11 + 1 + 4;
        size_t t_extended = t_plain + 2 + 4 + 1 + 2 + 4;
        EXPECT_GE(t_bytes.size(), t_extended + 2);
        if (t_bytes.size() < t_extended + 2)
            return {0, 0};
        return {uint16_t(t_bytes[t_plain] << 8 | t_bytes[t_plain + 1]),
                uint16_t(t_bytes[t_extended] << 8 | t_bytes[t_extended + 1])};
    }

    std::vector<TsStack *> m_read;
    std::vector<TsCdata *> m_data;
};

// A stack whose own font flags say its text is Unicode, with groups that
// inherit their fonts: the first reading keeps only that its table entry is
// Unicode, and from then on every saving writes as many bytes (a group
// takes a Unicode entry it inherits for Unicode text of its own when it is
// read, so a stack's entry must not be Unicode for that alone).
TEST_F(LogicalFontTableTest, SavingAStackWhoseGroupsInheritAUnicodeFontIsStableFromTheSecondSaving)
{
    static const uint8_t kStack[] = {
    0x03, 0x00, 0x00, 0x03, 0xEF, 0x00, 0x05, 0x66, 0x6F, 0x6E, 0x74, 0x73, 0x01, 0x20, 0x08, 0x48,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10, 0x6A, 0x9A,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x1F, 0x00, 0x20, 0x00, 0x20, 0xFF, 0xFF,
    0xFF, 0xFF, 0x00, 0x00, 0x00, 0x09, 0x00, 0x12, 0x00, 0x55, 0x00, 0x05, 0x54, 0x69, 0x6D, 0x65,
    0x73, 0x00, 0x12, 0x00, 0x57, 0x00, 0x05, 0x54, 0x69, 0x6D, 0x65, 0x73, 0x00, 0x12, 0x00, 0x58,
    0x00, 0x05, 0x54, 0x69, 0x6D, 0x65, 0x73, 0x00, 0x0E, 0x00, 0x55, 0x00, 0x0D, 0x53, 0x65, 0x72,
    0x69, 0x66, 0x2C, 0x75, 0x6E, 0x69, 0x63, 0x6F, 0x64, 0x65, 0x00, 0x0E, 0x00, 0x55, 0x00, 0x05,
    0x53, 0x65, 0x72, 0x69, 0x66, 0x00, 0x0E, 0x00, 0x57, 0x00, 0x0D, 0x54, 0x69, 0x6D, 0x65, 0x73,
    0x2C, 0x75, 0x6E, 0x69, 0x63, 0x6F, 0x64, 0x65, 0x00, 0x09, 0x00, 0x55, 0x00, 0x0F, 0x43, 0x6F,
    0x75, 0x72, 0x69, 0x65, 0x72, 0x2C, 0x75, 0x6E, 0x69, 0x63, 0x6F, 0x64, 0x65, 0x00, 0x0A, 0x01,
    0x55, 0x00, 0x07, 0x43, 0x6F, 0x75, 0x72, 0x69, 0x65, 0x72, 0x00, 0x18, 0x00, 0x55, 0x00, 0x09,
    0x68, 0x65, 0x6C, 0x76, 0x65, 0x74, 0x69, 0x63, 0x61, 0x05, 0x00, 0x00, 0x03, 0xEC, 0x00, 0x00,
    0xFF, 0x02, 0x00, 0x00, 0x09, 0x68, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00,
    0x0A, 0x00, 0x01, 0x10, 0x02, 0x1F, 0x07, 0x00, 0x00, 0x03, 0xEA, 0x07, 0x00, 0x00, 0x03, 0xEE,
    0x07, 0x00, 0x00, 0x03, 0xEF, 0x04, 0x7D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x68,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x10, 0x02, 0xD0,
    0x07, 0x00, 0x00, 0x03, 0xEA, 0x05, 0x05, 0x00, 0x03, 0xEA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x89, 0x00, 0x00, 0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
    0x80, 0x00, 0x20, 0x00, 0x00,
    };
    auto t_load = [&](const Bytes &p_bytes) -> TsStack * {
        TsSystemFileHandle *t_in = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
        TsStack *t_stack = new TsStack;
        uint8_t t_tag = 0, t_end = 1;
        IO_stat t_stat = IO_read_uint1(t_tag, t_in);
        if (t_stat == IO_NORMAL)
            t_stat = t_stack->load(t_in, 7000, t_tag);
        if (t_stat == IO_NORMAL)
            t_stat = t_stack->load_substacks(t_in, 7000);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint1(t_end, t_in);
        TsLogicalFontTableFinish();
        TsS_close(t_in);
        if (t_stat != IO_NORMAL || t_end != 0)
        {
            t_stack->destroy();
            return nullptr;
        }
        m_read.push_back(t_stack);
        return t_stack;
    };
    TsStack *t_first = t_load(Bytes(kStack, kStack + sizeof(kStack)));
    ASSERT_NE(t_first, nullptr);
    TsStack *t_second = t_load(Save(t_first, 7000));
    ASSERT_NE(t_second, nullptr);
    Bytes t_second_bytes = Save(t_second, 7000);
    TsStack *t_third = t_load(t_second_bytes);
    ASSERT_NE(t_third, nullptr);
    Bytes t_third_bytes = Save(t_third, 7000);
    EXPECT_EQ(t_third_bytes.size(), t_second_bytes.size());
    EXPECT_EQ(t_third_bytes, t_second_bytes);
}

TEST_F(LogicalFontTableTest, OutsideTheTableAreTheDefaultsAndAnEmptyTableMapsToNone)
{
    EXPECT_EQ(TsLogicalFontTableMap(TsNAME("Arial"), 0x55, 12, false), 0xffff);
    EXPECT_EQ(EntryText(0xffff), "helvetica/85/14");
    EXPECT_EQ(EntryText(0), "helvetica/85/14");
    ASSERT_EQ(TsLogicalFontTableLookupEntry(TsNAME("Arial"), 0x57, 12, true, true), 0u);
    ASSERT_EQ(TsLogicalFontTableLookupEntry(TsNAME("Times"), 0x55, 10, false, true), 1u);
    EXPECT_EQ(EntryText(0), "Arial/87/12+u");
    EXPECT_EQ(EntryText(0xffff), "helvetica/85/14");
    // Every field takes part in the comparison; names by identity, so a
    // name in other letter case is another font. What is not there maps to
    // the last index.
    EXPECT_EQ(TsLogicalFontTableMap(TsNAME("Arial"), 0x57, 12, true), 0);
    EXPECT_EQ(TsLogicalFontTableMap(TsNAME("Arial"), 0x57, 12, false), 1);
    EXPECT_EQ(TsLogicalFontTableMap(TsNAME("Arial"), 0x57, 13, true), 1);
    EXPECT_EQ(TsLogicalFontTableLookupEntry(TsNAME("arial"), 0x57, 12, true, true), 2u);
    EXPECT_EQ(TsLogicalFontTableLookupEntry(TsNAME("Arial"), 0x57, 12, true, true), 0u);
    EXPECT_EQ(TsLogicalFontTableGetSize(), 3u);
    TsLogicalFontTableFinish();
    EXPECT_EQ(TsLogicalFontTableGetSize(), 0u);
    EXPECT_EQ(TsLogicalFontTableMap(TsNAME("Arial"), 0x57, 12, true), 0xffff);
}

TEST_F(LogicalFontTableTest, AStoredCommaMarksAUnicodeFontAndTheSizeWordsTopBitDoesNot)
{
    for (uint32_t t_version : {2700u, 5500u, 7000u})
    {
        SCOPED_TRACE(t_version);
        Bytes t_bytes = TableBytes({{12, 0x57, "Arial,unicode"}, {0x800C, 0x55, "Times"}, {9, 0x100, "Courier,x,y"},
                                    {14, 0x55, ""}},
                                   t_version);
        ASSERT_EQ(LoadTable(t_bytes, t_version), IO_NORMAL);
        EXPECT_EQ(TsLogicalFontTableGetSize(), 4u);
        EXPECT_EQ(EntryText(0), "Arial/87/12+u");
        EXPECT_EQ(EntryText(1), "Times/85/12");
        EXPECT_EQ(EntryText(2), "Courier/256/9+u");
        EXPECT_EQ(EntryText(3), "/85/14");
        EXPECT_EQ(TsLogicalFontTableMap(TsNAME("Times"), 0x55, 12, false), 1);
        // Written again: the mark back on the name, bit 15 of the size clear.
        Bytes t_again = SaveTable(t_version);
        Bytes t_want = TableBytes({{12, 0x57, "Arial,unicode"}, {12, 0x55, "Times"}, {9, 0x100, "Courier,unicode"},
                                   {14, 0x55, ""}},
                                  t_version);
        EXPECT_EQ(t_again, t_want);
        TsLogicalFontTableFinish();
    }
    // An empty table is its count.
    EXPECT_EQ(SaveTable(7000), (Bytes{0, 0}));
}

TEST_F(LogicalFontTableTest, CutAndHostileTablesFail)
{
    Bytes t_good = TableBytes({{12, 0x57, "Arial,unicode"}, {10, 0x55, "Times"}}, 7000);
    for (size_t t_cut = 0; t_cut < t_good.size(); t_cut++)
    {
        EXPECT_EQ(LoadTable(Bytes(t_good.begin(), t_good.begin() + long(t_cut)), 7000), IO_ERROR) << t_cut;
        // An entry a failed table did not reach is looked up as the defaults.
        EXPECT_EQ(EntryText(1), "helvetica/85/14");
        TsLogicalFontTableFinish();
    }
    // A count far beyond the bytes there is refused before anything is made.
    EXPECT_EQ(LoadTable({0xFF, 0xFF, 0, 12, 0, 0x55, 0, 0}, 7000), IO_ERROR);
    EXPECT_EQ(TsLogicalFontTableGetSize(), 0u);
    // A name cut short in the legacy form.
    EXPECT_EQ(LoadTable({0, 1, 0, 12, 0, 0x55, 0, 40, 'A', 'b', 'c', 0, 0, 0}, 5500), IO_ERROR);
    TsLogicalFontTableFinish();
}

TEST_F(LogicalFontTableTest, AStackOfInheritedFontsWritesAnEmptyTable)
{
    EXPECT_TRUE(TsLogicalFontTableBuild(m_stack, 0));
    EXPECT_EQ(TsLogicalFontTableGetSize(), 0u);
    EXPECT_EQ(SaveTable(7000), (Bytes{0, 0}));
    // One button with a size of its own: one entry, its effective font.
    TsExecContext t_ctxt;
    uint32_t t_size = 18;
    m_inner->SetTextSize(t_ctxt, &t_size);
    EXPECT_TRUE(TsLogicalFontTableBuild(m_stack, 0));
    EXPECT_EQ(TsLogicalFontTableGetSize(), 1u);
    EXPECT_EQ(EntryText(0), TextOf(TsNameGetString(m_stack->gettextfont())) + "/85/18");
}

TEST_F(LogicalFontTableTest, OwnFontsOfEveryKindOfObjectSurviveEachVersion)
{
    // (A group with background behaviour reads back shared.)
    m_background2->setflag(true, kTsGroupFlagShared);
    TsExecContext t_ctxt;
    TsStringRef t_times = Text("Times"), t_courier = Text("Courier,unicode"), t_serif = Text("Serif");
    m_stack->SetTextFont(t_ctxt, t_times);
    uint32_t t_18 = 18, t_10 = 10, t_24 = 24;
    m_stack->SetTextSize(t_ctxt, &t_18);
    m_cards[1]->SetTextStyle(t_ctxt, TsInterfaceTextStyle{0x57});
    m_ok->SetTextFont(t_ctxt, t_courier);
    m_ok->SetTextSize(t_ctxt, &t_10);
    m_ok->SetTextStyle(t_ctxt, TsInterfaceTextStyle{0x155});
    m_cardgroup->SetTextFont(t_ctxt, t_serif);
    m_inner->SetTextSize(t_ctxt, &t_24);
    m_bb->settextheight(30);
    // A group whose text is Unicode goes into a Unicode entry (and reads
    // back with Unicode text).
    m_cardgroup->setfontflags(uint8_t(m_cardgroup->getfontflags() | kTsFontFlagUnicode));
    TsValueRelease(t_times);
    TsValueRelease(t_courier);
    TsValueRelease(t_serif);
    ASSERT_FALSE(t_ctxt.HasError());
    std::map<uint32_t, std::string> t_before = Fonts(m_stack);
    EXPECT_EQ(t_before[m_ok->getid()], "7:Courier/10/341 = Courier/10/341 h13");
    EXPECT_EQ(t_before[m_inner->getid()], "4:/24/0 = Serif/24/85 h32");

    for (uint32_t t_version : {2700u, 5500u, 7000u})
    {
        SCOPED_TRACE(t_version);
        Bytes t_bytes = Save(m_stack, t_version);
        TsStack *t_read = Load(t_bytes, t_version);
        ASSERT_NE(t_read, nullptr);
        std::map<uint32_t, std::string> t_after = Fonts(t_read);
        for (const auto &t_object : t_before)
            EXPECT_EQ(t_after[t_object.first], t_object.second) << "object " << t_object.first;
        EXPECT_NE(FindById(t_read, m_cardgroup->getid())->getfontflags() & kTsFontFlagUnicode, 0);
        EXPECT_FALSE(FindById(t_read, m_ok->getid())->hasunicodefont());
        // And the same bytes again.
        Bytes t_again = Save(t_read, t_version);
        size_t t_at = 0;
        while (t_at < t_again.size() && t_at < t_bytes.size() && t_again[t_at] == t_bytes[t_at])
            t_at++;
        EXPECT_EQ(t_at, t_bytes.size()) << "the bytes differ from " << t_at << " of " << t_bytes.size();
        EXPECT_EQ(t_again.size(), t_bytes.size());
    }
}

// A style run as the field text subsystem will offer it: what it sets
// itself.
struct FakeRun
{
    TsNameRef name;
    uint16_t size;
    uint16_t style;
};

TEST_F(LogicalFontTableTest, RunsTakeTheFieldsFontWhereTheySetNoneAndAreUnicodeFonts)
{
    Tslogicalfonttableblockattrs = [](void *p_block, TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style) {
        const FakeRun *t_run = static_cast<const FakeRun *>(p_block);
        r_name = t_run->name;
        r_size = t_run->size;
        r_style = t_run->style;
    };
    ASSERT_TRUE(m_field->setfontattrs(kTsFontAttrsName | kTsFontAttrsSize, TsNAME("Arial"), 12, 0));
    FakeRun t_plain = {nullptr, 0, 0}, t_bigger = {nullptr, 13, 0}, t_times = {TsNAME("Times"), 0, 0x57};
    TsLogicalFontTableBuildVisitor t_visitor(0);
    EXPECT_TRUE(t_visitor.OnField(m_field));
    EXPECT_TRUE(t_visitor.OnBlock(&t_plain));
    EXPECT_TRUE(t_visitor.OnBlock(&t_plain));
    EXPECT_TRUE(t_visitor.OnBlock(&t_bigger));
    EXPECT_TRUE(t_visitor.OnBlock(&t_times));
    // The field's own record (not Unicode) and its plain runs (Unicode) are
    // two entries; a run that differs only in size is a third.
    std::vector<std::string> t_entries;
    for (uint32_t i = 0; i < TsLogicalFontTableGetSize(); i++)
        t_entries.push_back(EntryText(uint16_t(i)));
    std::sort(t_entries.begin(), t_entries.end());
    EXPECT_EQ(t_entries, (std::vector<std::string>{"Arial/85/12", "Arial/85/12+u", "Arial/85/13+u", "Times/87/12+u"}));
    // A styled-text object lends its font to runs but adds none itself.
    TsLogicalFontTableFinish();
    TsLogicalFontTableBuildVisitor t_styled(0);
    EXPECT_TRUE(t_styled.OnStyledText(m_field));
    EXPECT_EQ(TsLogicalFontTableGetSize(), 0u);
}

TEST_F(LogicalFontTableTest, AStackOfTheFormBeforeTheTableNamesItsFontsInPlace)
{
    // A stack saved in 1400 made into its 1300 form: no table in the stack
    // record, and the button's font record naming its font, height, size
    // and style instead of an index.
    ASSERT_TRUE(m_ok->setfontattrs(kTsFontAttrsName | kTsFontAttrsSize | kTsFontAttrsStyle, TsNAME("Courier"), 10,
                                   0x57));
    m_ok->settextheight(13);
    Bytes t_bytes = Save(m_stack, 1400);
    EXPECT_TRUE(TsLogicalFontTableBuild(m_stack, 0));
    ASSERT_EQ(TsLogicalFontTableGetSize(), 1u);
    Bytes t_table = SaveTable(1400);
    TsLogicalFontTableFinish();
    auto t_at = std::search(t_bytes.begin(), t_bytes.end(), t_table.begin(), t_table.end());
    ASSERT_NE(t_at, t_bytes.end());
    t_bytes.erase(t_at, t_at + long(t_table.size()));
    uint32_t t_id = m_ok->getid();
    Bytes t_head = {8, uint8_t(t_id >> 24), uint8_t(t_id >> 16), uint8_t(t_id >> 8), uint8_t(t_id)};
    t_at = std::search(t_bytes.begin(), t_bytes.end(), t_head.begin(), t_head.end());
    ASSERT_NE(t_at, t_bytes.end());
    size_t t_name = size_t(t_at - t_bytes.begin()) + t_head.size();
    size_t t_font = t_name + 2 + (t_bytes[t_name] << 8 | t_bytes[t_name + 1]) + 4;
    ASSERT_EQ(t_bytes[t_font - 1] & kTsObjectFlagFontRecord, kTsObjectFlagFontRecord);
    ASSERT_EQ(Bytes(t_bytes.begin() + long(t_font), t_bytes.begin() + long(t_font) + 4), (Bytes{0, 0, 0, 13}));
    Bytes t_named = {0, 8, 'C', 'o', 'u', 'r', 'i', 'e', 'r', 0, // the name with its terminator
                     0, 13, 0, 10, 0, 0x57};                     // height, size, style
    t_bytes.erase(t_bytes.begin() + long(t_font), t_bytes.begin() + long(t_font) + 4);
    t_bytes.insert(t_bytes.begin() + long(t_font), t_named.begin(), t_named.end());

    TsStack *t_read = Load(t_bytes, 1300);
    ASSERT_NE(t_read, nullptr);
    std::map<uint32_t, std::string> t_fonts = Fonts(t_read);
    EXPECT_EQ(t_fonts[m_ok->getid()], "7:Courier/10/87 = Courier/10/87 h13");
    EXPECT_EQ(t_fonts[m_inner->getid()], Fonts(m_stack)[m_inner->getid()]);
}

TEST_F(LogicalFontTableTest, KeptFieldTextIsWrittenWithTheIndexesOfItsFontsInTheNewTable)
{
    // Field text is kept as bytes where no text subsystem reads it.
    TsCdataParagraphs = nullptr;
    // Read with a table where the runs name entries 1 and 2.
    TsLogicalFontTableLookupEntry(TsNAME("Arial"), 0x55, 12, false, true);
    TsLogicalFontTableLookupEntry(TsNAME("Times"), 0x57, 14, true, true);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x55, 9, true, true);
    TsCdata *t_data = LoadFieldText(0, 1, 2);
    m_data.push_back(t_data);
    TsLogicalFontTableFinish();

    // Written with a table that holds them elsewhere.
    TsLogicalFontTableLookupEntry(TsNAME("Serif"), 0x55, 12, false, true);
    t_data->addkeptfonts();
    EXPECT_EQ(EntryText(1), "Times/87/14+u");
    EXPECT_EQ(EntryText(2), "Courier/85/9+u");
    TsLogicalFontTableFinish();
    TsLogicalFontTableLookupEntry(TsNAME("Serif"), 0x55, 12, false, true);
    TsLogicalFontTableLookupEntry(TsNAME("Other"), 0x55, 12, false, true);
    t_data->addkeptfonts();
    EXPECT_EQ(KeptIndexes(t_data), std::make_pair(uint16_t(2), uint16_t(3)));
    TsCdata t_copy(*t_data);
    EXPECT_EQ(KeptIndexes(&t_copy), std::make_pair(uint16_t(2), uint16_t(3)));
    TsLogicalFontTableFinish();

    // Through a stack record: the field's text goes with the stack, the
    // stack's fonts first.
    static_cast<TsOpaqueControl *>(m_field)->appendcarddata(t_data);
    m_data.clear();
    TsExecContext t_ctxt;
    TsStringRef t_serif = Text("Serif");
    m_ok->SetTextFont(t_ctxt, t_serif);
    TsValueRelease(t_serif);
    Bytes t_bytes = Save(m_stack, 7000);
    TsStack *t_read = Load(t_bytes, 7000);
    ASSERT_NE(t_read, nullptr);
    TsControl *t_field = dynamic_cast<TsControl *>(FindById(t_read, m_field->getid()));
    ASSERT_NE(t_field, nullptr);
    ASSERT_NE(t_field->getcarddata(), nullptr);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x55, 9, true, true);
    t_field->getcarddata()->addkeptfonts();
    EXPECT_EQ(EntryText(1), "Times/87/14+u");
    EXPECT_EQ(KeptIndexes(t_field->getcarddata()), std::make_pair(uint16_t(1), uint16_t(0)));
    TsLogicalFontTableFinish();
    // Into the other string form the kept text cannot go.
    Tsstackfileversion = 5500;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    EXPECT_EQ(m_stack->save(t_out, 0, false), IO_ERROR);
    TsS_close(t_out);
}

} // namespace
