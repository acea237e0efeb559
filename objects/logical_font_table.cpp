// The logical font table of stack files and pickles: one process-wide list
// of distinct fonts, built by a walk over the objects before they are
// written and read before their records are, with the record form between.

#include "objects/logical_font_table.h"

#include "foundation/foundation-unicode.h"
#include "objects/control_kinds.h"
#include "objects/names.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

TsLogicalFontTableBlockAttrsHook Tslogicalfonttableblockattrs = nullptr;

// Main thread only; every save, load and pickle is bracketed by Build or
// Load and Finish, and none overlaps another.
static TsLogicalFontTableEntry *s_logical_font_table = nullptr;
static uint32_t s_logical_font_table_size = 0;
static uint32_t s_logical_font_table_capacity = 0;

// Indices are stored as u16 and a count of 65536 would be written as 0: the
// table holds at most this many entries.
constexpr uint32_t kTsLogicalFontTableMaxEntries = 0xffff;
// From this version the names are UTF-8 with compact lengths.
constexpr uint32_t kTsLogicalFontTableVersionUnicode = 7000;
// The least an entry takes in a file: two words and a string's length.
constexpr int64_t kTsLogicalFontTableEntryMinBytes = 5;

static uint16_t TsLogicalFontTableSizeWord(uint16_t p_size, bool p_unicode)
{
    return uint16_t((p_size & kTsLogicalFontSizeMask) | (p_unicode ? kTsLogicalFontUnicode : 0));
}

// [SECTION] Life

bool TsLogicalFontTableInitialize()
{
    s_logical_font_table = nullptr;
    s_logical_font_table_size = 0;
    s_logical_font_table_capacity = 0;
    return true;
}

void TsLogicalFontTableFinalize()
{
    for (uint32_t i = 0; i < s_logical_font_table_size; i++)
        if (s_logical_font_table[i].name != nullptr)
            TsNameDelete(s_logical_font_table[i].name);
    TsMemoryDeleteArray(s_logical_font_table);
    s_logical_font_table = nullptr;
    s_logical_font_table_size = 0;
    s_logical_font_table_capacity = 0;
}

void TsLogicalFontTableFinish()
{
    TsLogicalFontTableFinalize();
}

uint32_t TsLogicalFontTableGetSize()
{
    return s_logical_font_table_size;
}

// [SECTION] Entries

uint32_t TsLogicalFontTableLookupEntry(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_unicode, bool p_add)
{
    uint16_t t_size = TsLogicalFontTableSizeWord(p_size, p_unicode);
    for (uint32_t i = 0; i < s_logical_font_table_size; i++)
    {
        const TsLogicalFontTableEntry &t_entry = s_logical_font_table[i];
        if (t_entry.name == p_name && t_entry.style == p_style && t_entry.size == t_size)
            return i;
    }
    // An entry is counted only once it has its storage and its name.
    if (!p_add || p_name == nullptr || s_logical_font_table_size >= kTsLogicalFontTableMaxEntries)
        return s_logical_font_table_size - 1;
    if (s_logical_font_table_size == s_logical_font_table_capacity)
    {
        uint32_t t_capacity = s_logical_font_table_capacity == 0 ? 32 : s_logical_font_table_capacity * 2;
        if (t_capacity > kTsLogicalFontTableMaxEntries)
            t_capacity = kTsLogicalFontTableMaxEntries;
        uindex_t t_count = s_logical_font_table_capacity;
        if (!TsMemoryResizeArray(t_capacity, s_logical_font_table, t_count))
            return s_logical_font_table_size - 1;
        s_logical_font_table_capacity = t_count;
    }
    TsNameRef t_name = nullptr;
    if (!TsNameClone(p_name, t_name))
        return s_logical_font_table_size - 1;
    s_logical_font_table[s_logical_font_table_size] = TsLogicalFontTableEntry{t_name, p_style, t_size};
    return s_logical_font_table_size++;
}

uint16_t TsLogicalFontTableMap(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_unicode)
{
    return uint16_t(TsLogicalFontTableLookupEntry(p_name, p_style, p_size, p_unicode, false));
}

void TsLogicalFontTableLookup(uint16_t p_index, TsNameRef &r_name, uint16_t &r_style, uint16_t &r_size,
                              bool &r_unicode)
{
    TsNameRef t_default = TsN_default_text_font != nullptr ? TsN_default_text_font : TsNAME(kTsObjectDefaultTextFont);
    // An entry a failed load left without a name is none.
    if (p_index < s_logical_font_table_size && s_logical_font_table[p_index].name != nullptr)
    {
        const TsLogicalFontTableEntry &t_entry = s_logical_font_table[p_index];
        r_name = t_entry.name;
        r_style = t_entry.style;
        r_size = uint16_t(t_entry.size & kTsLogicalFontSizeMask);
        r_unicode = (t_entry.size & kTsLogicalFontUnicode) != 0;
        return;
    }
    r_name = t_default;
    r_style = kTsObjectDefaultTextStyle;
    r_size = kTsObjectDefaultTextSize;
    r_unicode = false;
}

// [SECTION] Building

void TsLogicalFontTableAddObject(TsObject *p_object)
{
    if (!p_object->needtosavefontrecord())
        return;
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    p_object->getfontattsnew(t_name, t_size, t_style);
    // The same key the object's record maps its font with.
    TsLogicalFontTableLookupEntry(t_name, t_style, t_size, (p_object->getfontflags() & kTsFontFlagUnicode) != 0, true);
}

bool TsLogicalFontTableBuildVisitor::OnObject(TsObject *p_object)
{
    TsLogicalFontTableAddObject(p_object);
    // The text of a field not yet read as paragraphs is kept as bytes whose
    // runs name entries of the table it was read with: those fonts go into
    // this one, so that its runs can be given their new indices.
    TsOpaqueControl *t_kept = dynamic_cast<TsOpaqueControl *>(p_object);
    if (t_kept != nullptr)
        t_kept->addkeptfonts(m_part);
    return true;
}

bool TsLogicalFontTableBuildVisitor::OnField(TsObject *p_object)
{
    p_object->getfontattsnew(m_text_font, m_text_size, m_text_style);
    return OnObject(p_object);
}

bool TsLogicalFontTableBuildVisitor::OnStyledText(TsObject *p_object)
{
    p_object->getfontattsnew(m_text_font, m_text_size, m_text_style);
    return true;
}

bool TsLogicalFontTableBuildVisitor::OnBlock(void *p_block)
{
    if (Tslogicalfonttableblockattrs == nullptr)
        return true;
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    Tslogicalfonttableblockattrs(p_block, t_name, t_size, t_style);
    if (t_name == nullptr)
        t_name = m_text_font;
    if (t_size == 0)
        t_size = m_text_size;
    if (t_style == 0)
        t_style = m_text_style;
    // Runs are always written as Unicode fonts.
    TsLogicalFontTableLookupEntry(t_name, t_style, t_size, true, true);
    return true;
}

bool TsLogicalFontTableBuild(TsObject *p_root, uint32_t p_part)
{
    TsLogicalFontTableFinish();
    if (p_root == nullptr)
        return true;
    TsLogicalFontTableBuildVisitor t_visitor(p_part);
    bool t_result = p_root->visit(kTsVisitStyleDepthFirst, p_part, &t_visitor);
    // A stack's clips are written with it but are not part of its walk.
    TsStack *t_stack = p_root->gettype() == kTsObjectTypeStack ? static_cast<TsStack *>(p_root) : nullptr;
    for (TsObject *t_ring : {t_stack != nullptr ? t_stack->getaclips() : nullptr,
                             t_stack != nullptr ? t_stack->getvclips() : nullptr})
    {
        TsObject *t_clip = t_ring;
        while (t_clip != nullptr)
        {
            TsLogicalFontTableAddObject(t_clip);
            t_clip = TsRingNext(t_clip);
            if (t_clip == t_ring)
                break;
        }
    }
    return t_result;
}

// [SECTION] The record

IO_stat TsLogicalFontTableSave(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    bool t_unicode = p_version >= kTsLogicalFontTableVersionUnicode;
    uint16_t t_count = uint16_t(s_logical_font_table_size);
    IO_stat t_stat = IO_write_uint2(t_count, p_handle);
    for (uint32_t i = 0; t_stat == IO_NORMAL && i < t_count; i++)
    {
        const TsLogicalFontTableEntry &t_entry = s_logical_font_table[i];
        t_stat = IO_write_uint2(uint16_t(t_entry.size & kTsLogicalFontSizeMask), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(t_entry.style, p_handle);
        if (t_stat != IO_NORMAL)
            break;
        TsStringRef t_name = t_entry.name != nullptr ? TsNameGetString(t_entry.name) : kTsEmptyString;
        if ((t_entry.size & kTsLogicalFontUnicode) != 0)
        {
            TsStringRef t_marked = nullptr;
            if (!TsStringFormat(t_marked, "%@,unicode", t_name))
                return IO_ERROR;
            t_stat = IO_write_stringref_new(t_marked, t_unicode, 2, p_handle);
            TsValueRelease(t_marked);
        }
        else
            t_stat = IO_write_stringref_new(t_name, t_unicode, 2, p_handle);
    }
    return t_stat;
}

// The name of a stored entry: the text before the first comma, and whether
// there was one (whatever follows it marks a Unicode font).
static bool TsLogicalFontTableParseName(TsStringRef p_text, TsNameRef &r_name, bool &r_unicode)
{
    uindex_t t_comma = 0;
    r_unicode = TsStringFirstIndexOfChar(p_text, ',', 0, kTsUnicodeCompareOptionExact, t_comma);
    if (!r_unicode)
        return TsNameCreate(p_text, r_name);
    TsStringRef t_part = nullptr;
    if (!TsStringCopySubstring(p_text, TsRangeMake(0, t_comma), t_part))
        return false;
    bool t_made = TsNameCreate(t_part, r_name);
    TsValueRelease(t_part);
    return t_made;
}

IO_stat TsLogicalFontTableLoad(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    TsLogicalFontTableFinish();
    uint16_t t_count = 0;
    IO_stat t_stat = IO_read_uint2(t_count, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat == IO_EOF ? IO_ERROR : t_stat;
    if (t_count == 0)
        return IO_NORMAL;
    // Each entry takes some bytes: a count beyond what is left is refused
    // before anything is allocated.
    int64_t t_size = TsS_fsize(p_handle), t_position = TsS_tell(p_handle);
    if (t_size >= 0 && t_position >= 0 && int64_t(t_count) * kTsLogicalFontTableEntryMinBytes > t_size - t_position)
        return IO_ERROR;
    uindex_t t_allocated = 0;
    if (!TsMemoryNewArray(t_count, s_logical_font_table, t_allocated))
        return IO_ERROR;
    s_logical_font_table_size = t_count;
    s_logical_font_table_capacity = t_allocated;

    bool t_unicode_form = p_version >= kTsLogicalFontTableVersionUnicode;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint16_t t_size_word = 0, t_style = 0;
        t_stat = IO_read_uint2(t_size_word, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(t_style, p_handle);
        TsStringRef t_text = nullptr;
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_stringref_new(t_text, t_unicode_form, 2, p_handle);
        if (t_stat != IO_NORMAL)
        {
            TsValueRelease(t_text);
            return t_stat == IO_EOF ? IO_ERROR : t_stat;
        }
        TsNameRef t_name = nullptr;
        bool t_unicode = false;
        bool t_made = TsLogicalFontTableParseName(t_text != nullptr ? t_text : kTsEmptyString, t_name, t_unicode);
        TsValueRelease(t_text);
        if (!t_made)
            return IO_ERROR;
        // Bit 15 of the stored size says nothing: the name's comma does.
        s_logical_font_table[i] = TsLogicalFontTableEntry{t_name, t_style, TsLogicalFontTableSizeWord(t_size_word, t_unicode)};
    }
    return IO_NORMAL;
}
