// Fuzz target: the logical font table and the records that name its
// entries. The first byte picks the file version (7000, 5500, 2700 or
// 1400) and, with its top bit, what follows: a font table alone, or a stack
// record with its substacks and end byte. A table that loads is written
// again, must load again to the same entries and be written to the same
// bytes, and every index is looked up and mapped back. A stack that loads
// is saved again in its version; that must load, with the same fonts on
// every object, and (in the current form) be saved from then on to as many
// bytes.
//
// Seeds: with TS_FUZZ_WRITE_SEEDS set to a folder, the first run writes
// tables and stacks whose objects and kept field text name fonts.

#include "fuzz_support.h"

#include "objects/card.h"
#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/logical_font_table.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The engine's signal handling takes SIGABRT over, so libFuzzer never sees
// a check fail: the input is written out here first.
const uint8_t *s_input = nullptr;
size_t s_input_size = 0;

[[noreturn]] void Fail(int p_line)
{
    fprintf(stderr, "font_table: check at line %d failed\n", p_line);
    FILE *t_file = fopen("font_table-failure", "wb");
    if (t_file != nullptr)
    {
        fwrite(s_input, 1, s_input_size, t_file);
        fclose(t_file);
    }
    signal(SIGABRT, SIG_DFL);
    abort();
}

const uint32_t kVersions[] = {7000, 5500, 2700, 1400};
constexpr uint8_t kStackMode = 0x80;

typedef std::vector<uint8_t> Bytes;

Bytes Written(TsSystemFileHandle *p_handle)
{
    const uint8_t *t_data = static_cast<const uint8_t *>(p_handle->GetFilePointer());
    return Bytes(t_data, t_data + TsS_fsize(p_handle));
}

// Every entry as text, in index order.
std::string TableText()
{
    std::string t_text;
    for (uint32_t i = 0; i < TsLogicalFontTableGetSize(); i++)
    {
        TsNameRef t_name = nullptr;
        uint16_t t_style = 0, t_size = 0;
        bool t_unicode = false;
        TsLogicalFontTableLookup(uint16_t(i), t_name, t_style, t_size, t_unicode);
        char *t_chars = nullptr;
        uindex_t t_count = 0;
        if (!TsStringConvertToUTF8(TsNameGetString(t_name), t_chars, t_count))
            Fail(__LINE__);
        t_text += std::string(t_chars, t_count) + "/" + std::to_string(t_style) + "/" + std::to_string(t_size) +
                  (t_unicode ? "u;" : ";");
        TsMemoryDeallocate(t_chars);
    }
    return t_text;
}

bool SaveTable(uint32_t p_version, Bytes &r_bytes)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    bool t_ok = TsLogicalFontTableSave(t_out, p_version) == IO_NORMAL;
    r_bytes = Written(t_out);
    TsS_close(t_out);
    return t_ok;
}

bool LoadTable(const uint8_t *p_data, size_t p_size, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_data, uint32_t(p_size));
    bool t_ok = TsLogicalFontTableLoad(t_in, p_version) == IO_NORMAL;
    TsS_close(t_in);
    return t_ok;
}

void CheckTable(const uint8_t *p_data, size_t p_size, uint32_t p_version)
{
    if (!LoadTable(p_data, p_size, p_version))
    {
        // What a failed table leaves answers lookups until it is emptied.
        TsNameRef t_name;
        uint16_t t_style, t_size;
        bool t_unicode;
        for (uint32_t i = 0; i < TsLogicalFontTableGetSize() && i < 64; i++)
            TsLogicalFontTableLookup(uint16_t(i), t_name, t_style, t_size, t_unicode);
        TsLogicalFontTableFinish();
        return;
    }
    std::string t_first = TableText();
    for (uint32_t i = 0; i < TsLogicalFontTableGetSize(); i++)
    {
        TsNameRef t_name = nullptr;
        uint16_t t_style = 0, t_size = 0;
        bool t_unicode = false;
        TsLogicalFontTableLookup(uint16_t(i), t_name, t_style, t_size, t_unicode);
        // An equal entry earlier in the table answers first.
        if (TsLogicalFontTableMap(t_name, t_style, t_size, t_unicode) > i)
            Fail(__LINE__);
    }
    Bytes t_bytes, t_again;
    if (!SaveTable(p_version, t_bytes))
        Fail(__LINE__);
    if (!LoadTable(t_bytes.data(), t_bytes.size(), p_version) || TableText() != t_first)
        Fail(__LINE__);
    if (!SaveTable(p_version, t_again) || t_again != t_bytes)
        Fail(__LINE__);
    TsLogicalFontTableFinish();
}

Bytes SaveStack(TsStack *p_stack, uint32_t p_version, bool &r_ok)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    r_ok = p_stack->save(t_out, 0, false) == IO_NORMAL && IO_write_uint1(0, t_out) == IO_NORMAL;
    TsLogicalFontTableFinish();
    Bytes t_bytes = Written(t_out);
    TsS_close(t_out);
    Tsstackfileversion = 7000;
    return t_bytes;
}

TsStack *LoadStack(const uint8_t *p_data, size_t p_size, uint32_t p_version)
{
    TsSystemFileHandle *t_in = TsS_fakeopen(p_data, uint32_t(p_size));
    TsStack *t_stack = new TsStack;
    uint8_t t_tag = 0;
    IO_stat t_stat = IO_read_uint1(t_tag, t_in);
    if (t_stat == IO_NORMAL)
        t_stat = t_stack->load(t_in, p_version, t_tag);
    if (t_stat == IO_NORMAL)
        t_stat = t_stack->load_substacks(t_in, p_version);
    uint8_t t_end = 1;
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint1(t_end, t_in);
    TsLogicalFontTableFinish();
    TsS_close(t_in);
    if (t_stat != IO_NORMAL || t_end != 0)
    {
        t_stack->destroy();
        return nullptr;
    }
    return t_stack;
}

// The own and effective fonts of every object the walk reaches.
class FontsVisitor : public TsObjectVisitor
{
public:
    bool OnObject(TsObject *p_object) override
    {
        const TsObjectFontAttrs *t_attrs = p_object->getfontattrs();
        // Objects in walk order (a reading may renumber clashing ids).
        m_text += std::to_string(p_object->getfontflags() & kTsFontFlagOwnAttributes) + ":";
        if (t_attrs != nullptr)
            m_text += std::to_string(uintptr_t(t_attrs->name)) + "/" + std::to_string(t_attrs->size) + "/" +
                      std::to_string(t_attrs->style);
        m_text += ";";
        return m_text.size() < 100000;
    }
    std::string m_text;
};

// Offers each object of a ring of [p_head] to [p_visitor].
void VisitRing(TsObject *p_head, FontsVisitor &p_visitor)
{
    TsObject *t_object = p_head;
    for (int t_budget = 0; t_object != nullptr && t_budget < 256; t_budget++)
    {
        p_visitor.OnObject(t_object);
        t_object = TsRingNext(t_object);
        if (t_object == p_head)
            break;
    }
}

std::string StackFonts(TsStack *p_stack)
{
    FontsVisitor t_visitor;
    p_stack->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
    VisitRing(p_stack->getaclips(), t_visitor);
    VisitRing(p_stack->getvclips(), t_visitor);
    TsStack *t_sub = p_stack->getsubstacks();
    for (int t_budget = 0; t_sub != nullptr && t_budget < 256; t_budget++)
    {
        t_sub->visit(kTsVisitStyleDepthFirst, 0, &t_visitor);
        VisitRing(t_sub->getaclips(), t_visitor);
        VisitRing(t_sub->getvclips(), t_visitor);
        t_sub = TsRingNext(t_sub);
        if (t_sub == p_stack->getsubstacks())
            break;
    }
    return t_visitor.m_text;
}

void CheckStack(const uint8_t *p_data, size_t p_size, uint32_t p_version)
{
    TsStack *t_stack = LoadStack(p_data, p_size, p_version);
    if (t_stack == nullptr)
        return;
    bool t_ok = false;
    Bytes t_bytes = SaveStack(t_stack, p_version, t_ok);
    if (t_ok)
    {
        TsStack *t_reread = LoadStack(t_bytes.data(), t_bytes.size(), p_version);
        if (t_reread == nullptr)
            Fail(__LINE__);
        // Names are interned: the same font is the same name object.
        if (StackFonts(t_reread) != StackFonts(t_stack))
        {
            fprintf(stderr, "first: %s\nagain: %s\n", StackFonts(t_stack).c_str(), StackFonts(t_reread).c_str());
            Fail(__LINE__);
        }
        // From the second writing on the records keep their size (a first
        // reading may take bits the format does not keep, such as a text
        // encoding given in a font-flags piece); the legacy forms of
        // property sets are not written back alike at all.
        Bytes t_second = SaveStack(t_reread, p_version, t_ok);
        if (!t_ok)
            Fail(__LINE__);
        if (p_version == 7000)
        {
            TsStack *t_third = LoadStack(t_second.data(), t_second.size(), p_version);
            if (t_third == nullptr)
                Fail(__LINE__);
            Bytes t_again = SaveStack(t_third, p_version, t_ok);
            if (!t_ok || t_again.size() != t_second.size())
                Fail(__LINE__);
            t_third->destroy();
        }
        t_reread->destroy();
    }
    t_stack->destroy();
}

// [SECTION] Seeds

void SetFont(TsObject *p_object, uint32_t p_mask, const char *p_name, uint16_t p_size, uint16_t p_style)
{
    p_object->setfontattrs(p_mask, TsNAME(p_name), p_size, p_style);
}

// A field's text on one card, kept as bytes, whose two runs name entries
// 0 and 1 of the table loaded now.
TsCdata *MakeFieldText(TsObject *p_field, uint32_t p_id, uint32_t p_version)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    IO_write_uint4(p_id, t_out);
    IO_write_uint1(kTsObjectRecordParagraph, t_out);
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithCString("styled", t_text))
        abort();
    IO_write_stringref_new(t_text, p_version >= 7000, 2, t_out);
    TsValueRelease(t_text);
    IO_write_uint1(13, t_out);
    IO_write_uint4(0x8, t_out);
    IO_write_uint2(0, t_out);
    IO_write_uint2(0, t_out);
    IO_write_uint2(3, t_out);
    IO_write_uint1(27, t_out);
    IO_write_uint2or4(6, t_out);
    IO_write_uint4(0x8, t_out);
    IO_write_uint2(1, t_out);
    IO_write_uint2(3, t_out);
    IO_write_uint2(3, t_out);
    IO_write_uint1(0, t_out);
    Bytes t_bytes = Written(t_out);
    TsS_close(t_out);
    TsLogicalFontTableLookupEntry(TsNAME("Times"), 0x57, 14, true, true);
    TsLogicalFontTableLookupEntry(TsNAME("Courier"), 0x55, 9, true, true);
    TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
    TsCdata *t_data = new TsCdata;
    t_data->load(t_in, p_field, p_version);
    TsS_close(t_in);
    TsLogicalFontTableFinish();
    return t_data;
}

TsStack *MakeSeedStack(uint32_t p_version)
{
    TsStack *t_stack = new TsStack;
    t_stack->setname_cstring("fonts");
    SetFont(t_stack, kTsFontAttrsName | kTsFontAttrsSize, "Times", 18, 0);
    TsGroup *t_group = new TsGroup;
    t_group->setid(t_stack->newid());
    SetFont(t_group, kTsFontAttrsName, "Serif", 0, 0);
    t_group->setfontflags(uint8_t(t_group->getfontflags() | kTsFontFlagUnicode));
    TsControl *t_field = TsControlCreateForTag(10);
    t_field->setid(t_stack->newid());
    t_field->settextheight(20);
    t_group->appendcontrol(t_field);
    t_stack->appendcontrol(t_group);
    for (int i = 0; i < 2; i++)
    {
        TsCard *t_card = new TsCard;
        t_card->setid(t_stack->newid());
        SetFont(t_card, kTsFontAttrsStyle, "", 0, uint16_t(0x57 + i));
        t_stack->appendcard(t_card);
        t_card->newcontrol(t_group);
    }
    t_field->appendcarddata(MakeFieldText(t_field, t_stack->getcards()->getid(), p_version));
    TsControl *t_button = TsControlCreateForTag(8);
    t_button->setid(t_stack->newid());
    SetFont(t_button, kTsFontAttrsName | kTsFontAttrsSize | kTsFontAttrsStyle, "Courier", 10, 0x155);
    t_stack->appendcontrol(t_button);
    t_stack->getcards()->newcontrol(t_button);
    TsControl *t_other = TsControlCreateForTag(8);
    t_other->setid(t_stack->newid());
    SetFont(t_other, kTsFontAttrsSize, "", 24, 0);
    t_stack->appendcontrol(t_other);
    t_stack->getcards()->newcontrol(t_other);
    TsStack *t_sub = new TsStack;
    t_sub->setname_cstring("sub");
    SetFont(t_sub, kTsFontAttrsStyle, "", 0, 0x1055);
    t_stack->appendsubstack(t_sub);
    return t_stack;
}

void WriteSeed(const char *p_folder, const std::string &p_name, uint8_t p_selector, const Bytes &p_bytes)
{
    std::string t_path = std::string(p_folder) + "/" + p_name;
    FILE *t_file = fopen(t_path.c_str(), "wb");
    if (t_file == nullptr)
        return;
    fwrite(&p_selector, 1, 1, t_file);
    fwrite(p_bytes.data(), 1, p_bytes.size(), t_file);
    fclose(t_file);
}

void WriteSeeds(const char *p_folder)
{
    for (size_t i = 0; i < sizeof(kVersions) / sizeof(kVersions[0]); i++)
    {
        TsLogicalFontTableLookupEntry(TsNAME("Arial"), 0x55, 12, false, true);
        TsLogicalFontTableLookupEntry(TsNAME("Times"), 0x157, 14, true, true);
        TsLogicalFontTableLookupEntry(TsNAME(""), 0x55, 9, false, true);
        Bytes t_table;
        if (SaveTable(kVersions[i], t_table))
            WriteSeed(p_folder, "table-" + std::to_string(kVersions[i]), uint8_t(i), t_table);
        TsLogicalFontTableFinish();
        TsStack *t_stack = MakeSeedStack(kVersions[i]);
        bool t_ok = false;
        Bytes t_bytes = SaveStack(t_stack, kVersions[i], t_ok);
        if (t_ok)
            WriteSeed(p_folder, "stack-" + std::to_string(kVersions[i]), uint8_t(kStackMode | i), t_bytes);
        t_stack->destroy();
        TsObjectFreeDeleted();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    if (!s_started)
    {
        fuzz_support::Start();
        TsU_initialize_names();
        if (!TsLogicalFontTableInitialize())
            abort();
        const char *t_seeds = getenv("TS_FUZZ_WRITE_SEEDS");
        if (t_seeds != nullptr)
            WriteSeeds(t_seeds);
        s_started = true;
    }
    if (p_size < 2)
        return 0;
    s_input = p_data;
    s_input_size = p_size;
    uint32_t t_version = kVersions[(p_data[0] & ~kStackMode) % (sizeof(kVersions) / sizeof(kVersions[0]))];
    if ((p_data[0] & kStackMode) != 0)
        CheckStack(p_data + 1, p_size - 1, t_version);
    else
        CheckTable(p_data + 1, p_size - 1, t_version);
    TsObjectFreeDeleted();
    fuzz_support::Reset();
    return 0;
}
