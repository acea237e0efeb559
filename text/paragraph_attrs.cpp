// Paragraph attributes: the optional record of alignment, lists, indents,
// spacing, tabs, colours, borders, padding, grids and wrapping, the
// getters that inherit from the field, the setters, the record inside a
// tag-26 paragraph, and the exchange with the paragraph-style record.

#include "text/paragraph.h"

#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "text/paragraph_field.h"

#include <cstring>

// [SECTION] List-style words

namespace
{

// The index of a word is its list-style code, and that code is what the flags hold and the stored
// record carries, so the order must not change. New words go at the end, and setliststyle keeps
// only four bits of the code, which leaves room for codes up to 15.
const char *const kListStyleWords[] = {"",           "disc",        "circle",      "square",      "decimal",
                                       "lower latin", "upper latin", "lower roman", "upper roman", "skip"};
constexpr uint32_t kListStyleWordCount = sizeof(kListStyleWords) / sizeof(kListStyleWords[0]);

// The presence flags that make the packed u16 of the stored record.
constexpr uint32_t kPackedFlags = kTsParagraphAttrTextAlign | kTsParagraphAttrListStyle | kTsParagraphAttrHGrid |
                                  kTsParagraphAttrVGrid | kTsParagraphAttrDontWrap;
// The presence flags 16 to 19 that make the stored extra word.
constexpr uint32_t kExtraWordFlags = kTsParagraphAttrHidden | kTsParagraphAttrMetadata | kTsParagraphAttrListIndex;

// Both the flag and the pointer are tested because they can disagree: when copyattrs fails to copy
// the string, the flag stays set over a null pointer.
bool MetadataIsSet(const TsParagraphAttrs *p_attrs)
{
    return p_attrs != nullptr && (p_attrs->flags & kTsParagraphAttrMetadata) != 0 && p_attrs->metadata != nullptr;
}

// The metadata in the stack-file string form of format [p_version]: from
// 7000 a compact length and UTF-8, before it a legacy string with a
// 2-byte length and a terminator.
IO_stat WriteMetadata(TsStringRef p_metadata, uint32_t p_version, TsSystemFileHandle *p_stream)
{
    // A null string is written as an empty one, so a record whose metadata flag is set always has
    // a string field for the reader to consume.
    TsStringRef t_string = p_metadata != nullptr ? p_metadata : kTsEmptyString;
    return IO_write_stringref_new(t_string, p_version >= 7000, 2, p_stream);
}

// The size is found by running the real writer against a counting stream and reading the position
// afterwards. This keeps it in step with WriteMetadata for either string format. A failed open or
// write counts as 0 bytes.
uint32_t MeasureMetadata(TsStringRef p_metadata, uint32_t p_version)
{
    TsSystemFileHandle *t_sink = TsS_fakeopenwrite();
    if (t_sink == nullptr)
        return 0;
    uint32_t t_size = WriteMetadata(p_metadata, p_version, t_sink) == IO_NORMAL ? uint32_t(TsS_tell(t_sink)) : 0;
    TsS_close(t_sink);
    return t_size;
}

} // namespace

// A code past the table, such as 12, takes the fallback instead of reading beyond the ten entries.
const char *TsParagraphListStyleToWord(uint32_t p_style)
{
    return p_style < kListStyleWordCount ? kListStyleWords[p_style] : "";
}

// Finds the code by a caseless linear search, so "Square" gives 3 and "LOWER ROMAN" gives 7. When
// no word matches, r_style is left untouched and the caller must go by the result.
bool TsParagraphListStyleFromWord(TsStringRef p_word, uint32_t &r_style)
{
    for (uint32_t i = 0; i < kListStyleWordCount; i++)
        if (TsStringIsEqualToCString(p_word, kListStyleWords[i], kTsUnicodeCompareOptionCaseless))
        {
            r_style = i;
            return true;
        }
    return false;
}

// The record owns its two arrays and holds one reference to its metadata string, so all three go
// before the block itself. Any new owned pointer must be released here and also detached in
// copyattrs, or two records would free the same memory.
void TsParagraphAttrsDestroy(TsParagraphAttrs *p_attrs)
{
    if (p_attrs == nullptr)
        return;
    TsMemoryDeleteArray(p_attrs->tabs);
    TsMemoryDeleteArray(p_attrs->alignments);
    TsValueRelease(p_attrs->metadata);
    TsMemoryDelete(p_attrs);
}

// [SECTION] Record management

TsParagraphAttrs *TsParagraph::ensureattrs()
{
    // The record is made on first need, so a paragraph without attributes costs one null pointer.
    // Callers OR bits into a fresh record's flags and test its pointers, so they depend on the
    // block arriving zeroed. The result is null when memory runs out, and each caller has to check
    // for that.
    if (m_attrs == nullptr)
    {
        void *t_block = nullptr;
        if (!TsMemoryNew(sizeof(TsParagraphAttrs), t_block))
            return nullptr;
        m_attrs = static_cast<TsParagraphAttrs *>(t_block);
    }
    return m_attrs;
}

void TsParagraph::clearattrs()
{
    TsParagraphAttrsDestroy(m_attrs);
    // Resetting the pointer lets ensureattrs build a new record and keeps a second call harmless.
    m_attrs = nullptr;
}

// Drops a record in which no presence flag is left. Value bits and stale fields do not count,
// since only the presence mask is tested. The setters do not call this, so a record emptied by
// them stays allocated.
void TsParagraph::cleanattrs()
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrPresenceMask) == 0)
        clearattrs();
}

void TsParagraph::copysingleattr(uint32_t p_property, TsParagraph *p_source)
{
    (void)p_property;
    (void)p_source;
    cleanattrs();
}

void TsParagraph::copyattrs(const TsParagraph &p_source)
{
    // The old record goes before the source is read, so p_source must be another paragraph:
    // copying a paragraph onto itself would leave it with no attributes.
    clearattrs();
    const TsParagraphAttrs *t_source = p_source.m_attrs;
    if (t_source == nullptr)
        return;
    TsParagraphAttrs *t_attrs = ensureattrs();
    if (t_attrs == nullptr)
        return;
    *t_attrs = *t_source;
    // The struct assignment has just copied the source's pointers. They are cleared at once so
    // that a failed allocation below cannot leave both paragraphs owning the same block.
    t_attrs->tabs = nullptr;
    t_attrs->alignments = nullptr;
    t_attrs->metadata = nullptr;
    // The count and the pointer are kept in agreement: if there is nothing to copy or the
    // allocation fails, the count becomes 0. The presence flag stays, so loops over the stops, as
    // in saveattrs, run zero times instead of reading through null.
    if (t_source->tab_count > 0 && t_source->tabs != nullptr)
    {
        void *t_block = nullptr;
        if (TsMemoryNewArray(t_source->tab_count, sizeof(uint16_t), t_block))
        {
            memcpy(t_block, t_source->tabs, t_source->tab_count * sizeof(uint16_t));
            t_attrs->tabs = static_cast<uint16_t *>(t_block);
        }
        else
            t_attrs->tab_count = 0;
    }
    else
        t_attrs->tab_count = 0;
    if (t_source->alignment_count > 0 && t_source->alignments != nullptr)
    {
        void *t_block = nullptr;
        if (TsMemoryNewArray(t_source->alignment_count, sizeof(int32_t), t_block))
        {
            memcpy(t_block, t_source->alignments, t_source->alignment_count * sizeof(int32_t));
            t_attrs->alignments = static_cast<int32_t *>(t_block);
        }
        else
            t_attrs->alignment_count = 0;
    }
    else
        t_attrs->alignment_count = 0;
    // If the string cannot be copied the flag still says metadata is present. MetadataIsSet and
    // WriteMetadata both accept that state and treat it as empty.
    if (t_source->metadata != nullptr && !TsStringCopy(t_source->metadata, t_attrs->metadata))
        t_attrs->metadata = nullptr;
}

// [SECTION] Stored record

uint32_t TsParagraph::measureattrs() const
{
    if (m_attrs == nullptr)
        return 0;
    uint32_t t_flags = m_attrs->flags;
    // The two bytes are the low flags word, which is written even when no field follows.
    uint32_t t_size = 2;
    if ((t_flags & kPackedFlags) != 0)
        t_size += 2;
    if ((t_flags & kTsParagraphAttrBorderWidth) != 0)
        t_size += 1;
    // The first indent and the list indent share one slot, so either flag, or both, accounts for a
    // single 2-byte value.
    if ((t_flags & (kTsParagraphAttrFirstIndent | kTsParagraphAttrListIndent)) != 0)
        t_size += 2;
    if ((t_flags & kTsParagraphAttrLeftIndent) != 0)
        t_size += 2;
    if ((t_flags & kTsParagraphAttrRightIndent) != 0)
        t_size += 2;
    if ((t_flags & kTsParagraphAttrSpaceAbove) != 0)
        t_size += 2;
    if ((t_flags & kTsParagraphAttrSpaceBelow) != 0)
        t_size += 2;
    // The stops take a 2-byte count and then 2 bytes each; an empty list still costs the count.
    if ((t_flags & kTsParagraphAttrTabStops) != 0)
        t_size += 2 + 2 * uint32_t(m_attrs->tab_count);
    if ((t_flags & kTsParagraphAttrBackColor) != 0)
        t_size += 4;
    if ((t_flags & kTsParagraphAttrBorderColor) != 0)
        t_size += 4;
    if ((t_flags & kTsParagraphAttrPadding) != 0)
        t_size += 1;
    // The flags above bit 15 do not fit the leading word, so they travel in a word of their own,
    // after the older fields and ahead of the metadata and list index that they announce.
    if ((t_flags & kExtraWordFlags) != 0)
        t_size += 2;
    // The size depends on the string format, so this must use the same global version as the write
    // in saveattrs. A version change between the two would make the length prefix wrong.
    if ((t_flags & kTsParagraphAttrMetadata) != 0)
        t_size += MeasureMetadata(m_attrs->metadata, Tsstackfileversion);
    if ((t_flags & kTsParagraphAttrListIndex) != 0)
        t_size += 2;
    return t_size;
}

IO_stat TsParagraph::saveattrs(TsSystemFileHandle *p_stream)
{
    // There is no form for a missing record: the caller must check that the paragraph has
    // attributes before it saves them.
    if (m_attrs == nullptr)
        return IO_ERROR;
    const TsParagraphAttrs &t_attrs = *m_attrs;
    uint32_t t_flags = t_attrs.flags;
    // The length goes out first, so the record is measured before anything is written. After this
    // the status is carried from field to field, and the first failure turns each later write into
    // a no-op.
    IO_stat t_stat = IO_write_uint2or4(measureattrs(), p_stream);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(uint16_t(t_flags & 0xFFFF), p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kPackedFlags) != 0)
    {
        // Ten bits starting at the text-align shift are moved as one block. Alignment, list style
        // and list depth take 2, 4 and 4 bits and are stored nowhere else in the record, so their
        // masks have to stay inside that window.
        uint16_t t_packed = uint16_t((t_flags >> kTsParagraphAttrTextAlignShift) & 0x3FF);
        // The grid and wrap values sit at bits 10 to 12 of the packed word, wherever they are in
        // memory. With the horizontal grid and no-wrap on and the low ten bits zero, the word is
        // 0x0800 + 0x1000 = 0x1800.
        if ((t_flags & kTsParagraphAttrVGridValue) != 0)
            t_packed |= 1 << 10;
        if ((t_flags & kTsParagraphAttrHGridValue) != 0)
            t_packed |= 1 << 11;
        if ((t_attrs.more_flags & kTsParagraphAttrDontWrapValue) != 0)
            t_packed |= 1 << 12;
        t_stat = IO_write_uint2(t_packed, p_stream);
    }
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrBorderWidth) != 0)
        t_stat = IO_write_uint1(t_attrs.border_width, p_stream);
    // One value is written for either kind of indent; the flags word already tells the reader
    // which kind it is.
    if (t_stat == IO_NORMAL && (t_flags & (kTsParagraphAttrFirstIndent | kTsParagraphAttrListIndent)) != 0)
        t_stat = IO_write_int2(t_attrs.first_indent, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrLeftIndent) != 0)
        t_stat = IO_write_int2(t_attrs.left_indent, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrRightIndent) != 0)
        t_stat = IO_write_int2(t_attrs.right_indent, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrSpaceAbove) != 0)
        t_stat = IO_write_int2(t_attrs.space_above, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrSpaceBelow) != 0)
        t_stat = IO_write_int2(t_attrs.space_below, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrTabStops) != 0)
    {
        t_stat = IO_write_uint2(t_attrs.tab_count, p_stream);
        // The status is part of the loop condition, so a failed write ends the loop and its status
        // is not overwritten by a later stop.
        for (uint16_t i = 0; t_stat == IO_NORMAL && i < t_attrs.tab_count; i++)
            t_stat = IO_write_uint2(t_attrs.tabs[i], p_stream);
    }
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrBackColor) != 0)
        t_stat = IO_write_uint4(t_attrs.background_color, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrBorderColor) != 0)
        t_stat = IO_write_uint4(t_attrs.border_color, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrPadding) != 0)
        t_stat = IO_write_uint1(t_attrs.padding, p_stream);
    // Flags 16 to 19 are shifted down to bits 0 to 3, so flag bit 18 is stored as 4. loadattrs
    // shifts them back up by the same amount.
    if (t_stat == IO_NORMAL && (t_flags & kExtraWordFlags) != 0)
        t_stat = IO_write_uint2(uint16_t((t_flags >> 16) & 0xF), p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrMetadata) != 0)
        t_stat = WriteMetadata(t_attrs.metadata, Tsstackfileversion, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsParagraphAttrListIndex) != 0)
        t_stat = IO_write_uint2(t_attrs.list_index, p_stream);
    return t_stat;
}

// Rebuilds the record from the stream, reading fields in the order saveattrs writes them. On an
// error it returns at once and leaves the partly filled record attached to the paragraph, where
// the next clearattrs will free it.
IO_stat TsParagraph::loadattrs(TsSystemFileHandle *p_stream, uint32_t p_version)
{
    clearattrs();
    uint32_t t_length = 0;
    IO_stat t_stat = IO_read_uint2or4(t_length, p_stream);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The end is counted from the position just after the length prefix: with the stream at 100
    // and a length of 12, the record ends at 112. The sum is made in 64 bits, so a large stored
    // length cannot wrap.
    int64_t t_end = p_stream->Tell() + int64_t(t_length);
    TsParagraphAttrs *t_attrs = ensureattrs();
    if (t_attrs == nullptr)
        return IO_ERROR;
    uint16_t t_word = 0;
    if ((t_stat = IO_read_uint2(t_word, p_stream)) != IO_NORMAL)
        return t_stat;
    t_attrs->flags = t_word;
    // This copy holds the 16 flags as read. Value bits and the extra flags are later added to the
    // record's own flags, and the tests for the fields below must not be affected by them.
    uint32_t t_flags = t_attrs->flags;
    if ((t_flags & kPackedFlags) != 0)
    {
        if ((t_stat = IO_read_uint2(t_word, p_stream)) != IO_NORMAL)
            return t_stat;
        // The mask keeps bits 10 to 12, which are handled one by one below, from spilling into the
        // flags above the ten-bit block.
        t_attrs->flags |= (uint32_t(t_word) & 0x3FF) << kTsParagraphAttrTextAlignShift;
        if ((t_word & (1 << 10)) != 0)
            t_attrs->flags |= kTsParagraphAttrVGridValue;
        if ((t_word & (1 << 11)) != 0)
            t_attrs->flags |= kTsParagraphAttrHGridValue;
        if ((t_word & (1 << 12)) != 0)
            t_attrs->more_flags |= kTsParagraphAttrDontWrapValue;
    }
    if ((t_flags & kTsParagraphAttrBorderWidth) != 0 &&
        (t_stat = IO_read_uint1(t_attrs->border_width, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & (kTsParagraphAttrFirstIndent | kTsParagraphAttrListIndent)) != 0 &&
        (t_stat = IO_read_int2(t_attrs->first_indent, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrLeftIndent) != 0 &&
        (t_stat = IO_read_int2(t_attrs->left_indent, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrRightIndent) != 0 &&
        (t_stat = IO_read_int2(t_attrs->right_indent, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrSpaceAbove) != 0 &&
        (t_stat = IO_read_int2(t_attrs->space_above, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrSpaceBelow) != 0 &&
        (t_stat = IO_read_int2(t_attrs->space_below, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrTabStops) != 0)
    {
        uint16_t t_count = 0;
        if ((t_stat = IO_read_uint2(t_count, p_stream)) != IO_NORMAL)
            return t_stat;
        // The stops must lie inside the record: a count that lies is a short
        // read before any large array is made.
        if (int64_t(t_count) * 2 > t_end - p_stream->Tell())
            return IO_ERROR;
        // A count of zero leaves the pointer null but keeps the flag, which means the paragraph
        // has an empty list of stops of its own and does not inherit the field's.
        if (t_count > 0)
        {
            void *t_block = nullptr;
            if (!TsMemoryNewArray(t_count, sizeof(uint16_t), t_block))
                return IO_ERROR;
            // The array is attached before it is filled, so that a read error halfway leaves it
            // owned by the record and not leaked.
            t_attrs->tabs = static_cast<uint16_t *>(t_block);
            t_attrs->tab_count = t_count;
            for (uint16_t i = 0; i < t_count; i++)
                if ((t_stat = IO_read_uint2(t_attrs->tabs[i], p_stream)) != IO_NORMAL)
                    return t_stat;
        }
    }
    if ((t_flags & kTsParagraphAttrBackColor) != 0 &&
        (t_stat = IO_read_uint4(t_attrs->background_color, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrBorderColor) != 0 &&
        (t_stat = IO_read_uint4(t_attrs->border_color, p_stream)) != IO_NORMAL)
        return t_stat;
    if ((t_flags & kTsParagraphAttrPadding) != 0 && (t_stat = IO_read_uint1(t_attrs->padding, p_stream)) != IO_NORMAL)
        return t_stat;
    // The extra word is there only when the record has room for it.
    if (t_end - p_stream->Tell() >= 2)
    {
        if ((t_stat = IO_read_uint2(t_word, p_stream)) != IO_NORMAL)
            return t_stat;
        // These flags are merged into the record's flags, and the tests below look there and not
        // at t_flags, which has only the low 16.
        t_attrs->flags |= (uint32_t(t_word) & 0xF) << 16;
        if ((t_attrs->flags & kTsParagraphAttrHidden) != 0)
            t_attrs->more_flags |= kTsParagraphAttrHiddenValue;
        if ((t_attrs->flags & kTsParagraphAttrMetadata) != 0)
        {
            TsStringRef t_metadata = nullptr;
            // The string format follows the version of the file being read, passed in by the
            // caller, and not the global version used for saving.
            if ((t_stat = IO_read_stringref_new(t_metadata, p_version >= 7000, 2, p_stream)) != IO_NORMAL)
                return t_stat;
            // The record takes over the reference that the read produced; TsParagraphAttrsDestroy
            // gives it up.
            t_attrs->metadata = t_metadata;
        }
        if ((t_attrs->flags & kTsParagraphAttrListIndex) != 0 &&
            (t_stat = IO_read_uint2(t_attrs->list_index, p_stream)) != IO_NORMAL)
            return t_stat;
    }
    // A record that ends before its fields is malformed.
    if (p_stream->Tell() > t_end)
        return IO_ERROR;
    // The stream is moved to the declared end even if fewer bytes were used, so trailing data in
    // the record is skipped and the next reader starts at the right place.
    return TsS_seek_set(p_stream, t_end);
}

// [SECTION] Setters

void TsParagraph::setliststyle(uint32_t p_style)
{
    if (p_style != 0)
    {
        TsParagraphAttrs *t_attrs = ensureattrs();
        if (t_attrs == nullptr)
            return;
        // Testing the flag before setting it is what tells a new list item from a restyled one;
        // the depth bits are cleared only for the new one.
        if ((t_attrs->flags & kTsParagraphAttrListStyle) == 0)
        {
            t_attrs->flags |= kTsParagraphAttrListStyle;
            t_attrs->flags &= ~uint32_t(kTsParagraphAttrListDepthMask);
        }
        t_attrs->flags = (t_attrs->flags & ~uint32_t(kTsParagraphAttrListStyleMask)) |
                         ((p_style & 0xF) << kTsParagraphAttrListStyleShift);
    }
    else if (m_attrs != nullptr)
        m_attrs->flags &= ~uint32_t(kTsParagraphAttrListStyle | kTsParagraphAttrListStyleMask |
                                    kTsParagraphAttrListDepthMask);
    m_needs_layout = true;
}

// Replaces the metadata, where null or an empty string just removes it. The old string is released
// first, so a caller must hold its own reference to p_metadata if it came from this record.
void TsParagraph::setmetadata(TsStringRef p_metadata)
{
    if (m_attrs != nullptr)
    {
        TsValueRelease(m_attrs->metadata);
        m_attrs->metadata = nullptr;
        m_attrs->flags &= ~uint32_t(kTsParagraphAttrMetadata);
    }
    // An empty string is held as no metadata at all, so no record is created for it. getmetadata
    // returns the empty string in that case anyway.
    if (p_metadata == nullptr || TsStringIsEmpty(p_metadata))
        return;
    TsParagraphAttrs *t_attrs = ensureattrs();
    TsValueRef t_unique = nullptr;
    // The string is interned, so the record holds the shared unique instance. If that fails the
    // flag remains clear, and the paragraph simply has no metadata.
    if (t_attrs == nullptr || !TsValueInter(p_metadata, t_unique))
        return;
    t_attrs->metadata = static_cast<TsStringRef>(t_unique);
    t_attrs->flags |= kTsParagraphAttrMetadata;
}

// Stores a label number, with 0 as the request to remove it. The value is narrowed to 16 bits
// here, so callers must bring it into range first, as SetListIndex does.
void TsParagraph::setlistindex(uint32_t p_index)
{
    if (p_index != 0)
    {
        TsParagraphAttrs *t_attrs = ensureattrs();
        if (t_attrs == nullptr)
            return;
        t_attrs->flags |= kTsParagraphAttrListIndex;
        t_attrs->list_index = uint16_t(p_index);
    }
    else if (m_attrs != nullptr)
    {
        m_attrs->flags &= ~uint32_t(kTsParagraphAttrListIndex);
        m_attrs->list_index = 0;
    }
}

namespace
{

// Spacing is limited to what a signed 16-bit field can hold: -5 becomes 0 and 40000 becomes 32767.
int16_t ClampSpace(int32_t p_value)
{
    return int16_t(p_value < 0 ? 0 : (p_value > 32767 ? 32767 : p_value));
}

} // namespace

// Stores *p_value with [m_store] (a block over the record a and the value
// v) and sets [m_flag], or clears the flag for none.
#define TS_PARAGRAPH_SET(m_flag, m_type, m_store)                                                                  \
    do                                                                                                             \
    {                                                                                                              \
        if (p_value == nullptr)                                                                                    \
        {                                                                                                          \
            if (m_attrs != nullptr)                                                                                \
                m_attrs->flags &= ~uint32_t(m_flag);                                                               \
        }                                                                                                          \
        else if (TsParagraphAttrs *t_record = ensureattrs(); t_record != nullptr)                                  \
        {                                                                                                          \
            auto t_store = [](TsParagraphAttrs &a, m_type v) m_store;                                              \
            t_store(*t_record, *p_value);                                                                          \
            t_record->flags |= (m_flag);                                                                           \
        }                                                                                                          \
        m_needs_layout = true;                                                                                     \
    } while (false)

// The stored value lives in the flags word itself, so the block clears the old two bits before it
// puts in the new ones. Blocks passed to the macro are macro arguments: a comma inside one must
// stand within parentheses, or the preprocessor splits the argument there.
void TsParagraph::SetTextAlign(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    // The value comes in the field-flag form: the code in bits 9-10.
    TS_PARAGRAPH_SET(kTsParagraphAttrTextAlign, uint32_t, {
        a.flags = (a.flags & ~uint32_t(kTsParagraphAttrTextAlignMask)) |
                  (((v >> kTsFieldFlagTextAlignShift) & 3) << kTsParagraphAttrTextAlignShift);
    });
}

void TsParagraph::SetListStyle(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    // No value is passed on as style 0, the code setliststyle treats as removal.
    setliststyle(p_value != nullptr ? *p_value : 0);
}

// Takes a depth from 1 to 16 and stores it less one, so depth 3 is held as 2 and depth 16 as 15,
// the largest that fits four bits. getlistdepth returns the stored form, counted from 0.
void TsParagraph::SetListDepth(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    if (p_value == nullptr)
    {
        if (m_attrs != nullptr)
            m_attrs->flags &= ~uint32_t(kTsParagraphAttrListDepthMask);
        return;
    }
    // A depth outside the range is ignored and the paragraph is left exactly as it was, without
    // becoming a list item.
    if (*p_value < 1 || *p_value > 16)
        return;
    // Only list items have a depth, so a plain paragraph becomes a disc item first. This has to
    // come before the depth is stored, because setliststyle clears the depth when it starts a
    // list.
    if (!islistitem())
        setliststyle(kTsParagraphListStyleDisc);
    // The record can still be missing here if setliststyle ran out of memory.
    if (m_attrs == nullptr)
        return;
    m_attrs->flags = (m_attrs->flags & ~uint32_t(kTsParagraphAttrListDepthMask)) |
                     ((*p_value - 1) << kTsParagraphAttrListDepthShift);
    m_needs_layout = true;
}

void TsParagraph::SetListIndent(TsExecContext &ctxt, const int32_t *p_value)
{
    (void)ctxt;
    // A list indent makes sense only on a list item, so a plain paragraph is turned into a disc
    // item. Removing the indent skips this block and leaves the list style in place.
    if (p_value != nullptr)
    {
        if (!islistitem())
            setliststyle(kTsParagraphListStyleDisc);
        // The two indents share the first_indent field, so setting one withdraws the flag of the
        // other. Otherwise the same number would be read both as a list indent and as a first-line
        // indent.
        if (m_attrs != nullptr)
            m_attrs->flags &= ~uint32_t(kTsParagraphAttrFirstIndent);
    }
    TS_PARAGRAPH_SET(kTsParagraphAttrListIndent, int32_t, { a.first_indent = int16_t(v); });
}

void TsParagraph::SetFirstIndent(TsExecContext &ctxt, const int32_t *p_value)
{
    (void)ctxt;
    // The counterpart of SetListIndent: a first indent of -10 set after a list indent of 20
    // overwrites the 20, so the list-indent flag must go too. With no value, a list indent held in
    // the slot is left alone.
    if (p_value != nullptr && m_attrs != nullptr)
        m_attrs->flags &= ~uint32_t(kTsParagraphAttrListIndent);
    TS_PARAGRAPH_SET(kTsParagraphAttrFirstIndent, int32_t, { a.first_indent = int16_t(v); });
}

void TsParagraph::SetLeftIndent(TsExecContext &ctxt, const int32_t *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrLeftIndent, int32_t, { a.left_indent = int16_t(v); });
}

void TsParagraph::SetRightIndent(TsExecContext &ctxt, const int32_t *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrRightIndent, int32_t, { a.right_indent = int16_t(v); });
}

void TsParagraph::SetSpaceAbove(TsExecContext &ctxt, const int32_t *p_value)
{
    (void)ctxt;
    // The macro sets the presence flag even for a value of 0, so an explicit zero is kept as a set
    // attribute and is saved and exported as such.
    TS_PARAGRAPH_SET(kTsParagraphAttrSpaceAbove, int32_t, { a.space_above = ClampSpace(v); });
}

void TsParagraph::SetSpaceBelow(TsExecContext &ctxt, const int32_t *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrSpaceBelow, int32_t, { a.space_below = ClampSpace(v); });
}

// Gives the paragraph its own tab stops or, with p_none, removes them so that gettabs falls back
// to the field. An empty list without p_none is different: the flag is set with a count of 0, and
// the field's stops are not inherited.
void TsParagraph::SetTabStops(TsExecContext &ctxt, const uint16_t *p_stops, uint16_t p_count, bool p_none)
{
    (void)ctxt;
    m_needs_layout = true;
    if (p_none)
    {
        if (m_attrs != nullptr)
        {
            TsMemoryDeleteArray(m_attrs->tabs);
            m_attrs->tabs = nullptr;
            m_attrs->tab_count = 0;
            m_attrs->flags &= ~uint32_t(kTsParagraphAttrTabStops);
        }
        return;
    }
    TsParagraphAttrs *t_attrs = ensureattrs();
    if (t_attrs == nullptr)
        return;
    // The new array is built before the old one is freed. A failed allocation therefore keeps the
    // old stops, and p_stops may even point into the array being replaced.
    uint16_t *t_tabs = nullptr;
    if (p_count > 0)
    {
        void *t_block = nullptr;
        if (!TsMemoryNewArray(p_count, sizeof(uint16_t), t_block))
            return;
        memcpy(t_block, p_stops, p_count * sizeof(uint16_t));
        t_tabs = static_cast<uint16_t *>(t_block);
    }
    TsMemoryDeleteArray(t_attrs->tabs);
    t_attrs->tabs = t_tabs;
    t_attrs->tab_count = p_count;
    t_attrs->flags |= kTsParagraphAttrTabStops;
}

void TsParagraph::SetBackColor(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrBackColor, uint32_t, { a.background_color = v; });
}

void TsParagraph::SetBorderWidth(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    // Widths above 255 are held at 255 because the field and its stored form are one byte; a plain
    // cast would turn 256 into 0.
    TS_PARAGRAPH_SET(kTsParagraphAttrBorderWidth, uint32_t, { a.border_width = uint8_t(v > 255 ? 255 : v); });
}

void TsParagraph::SetBorderColor(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrBorderColor, uint32_t, { a.border_color = v; });
}

// A grid takes two bits: the presence flag says the paragraph decides for itself, the value bit
// says what it decided. Without both, a paragraph could not switch off a grid that its field has
// on.
void TsParagraph::SetHGrid(TsExecContext &ctxt, const bool *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrHGrid, bool, {
        a.flags = v ? (a.flags | kTsParagraphAttrHGridValue) : (a.flags & ~uint32_t(kTsParagraphAttrHGridValue));
    });
}

void TsParagraph::SetVGrid(TsExecContext &ctxt, const bool *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrVGrid, bool, {
        a.flags = v ? (a.flags | kTsParagraphAttrVGridValue) : (a.flags & ~uint32_t(kTsParagraphAttrVGridValue));
    });
}

void TsParagraph::SetDontWrap(TsExecContext &ctxt, const bool *p_value)
{
    (void)ctxt;
    // The flag goes in flags but the value goes in more_flags, so code that reads or copies this
    // setting has to handle both words.
    TS_PARAGRAPH_SET(kTsParagraphAttrDontWrap, bool, {
        a.more_flags = v ? uint8_t(a.more_flags | kTsParagraphAttrDontWrapValue)
                         : uint8_t(a.more_flags & ~kTsParagraphAttrDontWrapValue);
    });
}

void TsParagraph::SetPadding(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrPadding, uint32_t, { a.padding = uint8_t(v > 255 ? 255 : v); });
}

void TsParagraph::SetListIndex(TsExecContext &ctxt, const uint32_t *p_value)
{
    (void)ctxt;
    // 0 means removal to setlistindex, so a given value below 1 is raised to 1 before the call.
    // Values over 65535 are held there, which keeps the later narrowing to 16 bits exact: 70000 is
    // stored as 65535.
    if (p_value == nullptr)
        setlistindex(0);
    else
        setlistindex(*p_value < 1 ? 1 : (*p_value > 65535 ? 65535 : *p_value));
}

void TsParagraph::SetInvisible(TsExecContext &ctxt, const bool *p_value)
{
    (void)ctxt;
    TS_PARAGRAPH_SET(kTsParagraphAttrHidden, bool, {
        a.more_flags = v ? uint8_t(a.more_flags | kTsParagraphAttrHiddenValue)
                         : uint8_t(a.more_flags & ~kTsParagraphAttrHiddenValue);
    });
}

#undef TS_PARAGRAPH_SET

// [SECTION] Getters

uint32_t TsParagraph::gettextalign() const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrTextAlign) != 0)
        return (m_attrs->flags & kTsParagraphAttrTextAlignMask) >> kTsParagraphAttrTextAlignShift;
    return (TsParagraphFieldGetFlags(m_parent) & kTsFieldFlagTextAlignMask) >> kTsFieldFlagTextAlignShift;
}

uint32_t TsParagraph::getliststyle() const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrListStyle) != 0)
        return (m_attrs->flags & kTsParagraphAttrListStyleMask) >> kTsParagraphAttrListStyleShift;
    return 0;
}

// Counted from 0, so a first-level item and a paragraph outside any list both give 0. Use
// islistitem to tell them apart.
uint32_t TsParagraph::getlistdepth() const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrListStyle) != 0)
        return (m_attrs->flags & kTsParagraphAttrListDepthMask) >> kTsParagraphAttrListDepthShift;
    return 0;
}

bool TsParagraph::islistitem() const
{
    return getliststyle() != 0;
}

bool TsParagraph::haslistindex() const
{
    return m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrListIndex) != 0;
}

uint32_t TsParagraph::getlistindex() const
{
    // 0 can stand for no index, since SetListIndex does not let a 0 be stored.
    return haslistindex() ? m_attrs->list_index : 0;
}

#define TS_PARAGRAPH_GET(m_flag, m_member)                                                                         \
    ((m_attrs != nullptr && (m_attrs->flags & (m_flag)) != 0) ? int32_t(m_attrs->m_member) : 0)

// These getters do not look at the field: an attribute that is not set counts as 0. The flag must
// be tested because clearing an attribute leaves its old number in the record.
int32_t TsParagraph::getspaceabove() const { return TS_PARAGRAPH_GET(kTsParagraphAttrSpaceAbove, space_above); }
int32_t TsParagraph::getspacebelow() const { return TS_PARAGRAPH_GET(kTsParagraphAttrSpaceBelow, space_below); }
int32_t TsParagraph::getleftindent() const { return TS_PARAGRAPH_GET(kTsParagraphAttrLeftIndent, left_indent); }
int32_t TsParagraph::getrightindent() const { return TS_PARAGRAPH_GET(kTsParagraphAttrRightIndent, right_indent); }
int32_t TsParagraph::getborderwidth() const { return TS_PARAGRAPH_GET(kTsParagraphAttrBorderWidth, border_width); }
int32_t TsParagraph::getpadding() const { return TS_PARAGRAPH_GET(kTsParagraphAttrPadding, padding); }
int32_t TsParagraph::getvpadding() const { return getpadding(); }

#undef TS_PARAGRAPH_GET

// The paragraph's own padding comes first. Failing that, a paragraph with its own vertical-grid
// setting, whether on or off, gets 0, and one that takes the grid from its field gets a padding
// derived from the field's left margin.
int32_t TsParagraph::gethpadding() const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrPadding) != 0)
        return m_attrs->padding;
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrVGrid) != 0)
        return 0;
    if ((TsParagraphFieldGetFlags(m_parent) & kTsFieldFlagVGrid) != 0)
    {
        // The margin is read as an unsigned 16-bit number, and 3 is taken off with a floor of 0: a
        // margin of 8 gives a padding of 5, a margin of 2 gives 0.
        int32_t t_margin = int32_t(uint16_t(TsParagraphFieldGetLeftMargin(m_parent)));
        return t_margin < 3 ? 0 : t_margin - 3;
    }
    return 0;
}

bool TsParagraph::getvgrid() const
{
    // List items are never laid out as table rows, so this test comes before the paragraph's own
    // setting and the field's. It also affects the getters that ask getvgrid first, such as
    // getdontwrap and getfirstindent.
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrListStyle) != 0)
        return false;
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrVGrid) != 0)
        return (m_attrs->flags & kTsParagraphAttrVGridValue) != 0;
    return (TsParagraphFieldGetFlags(m_parent) & kTsFieldFlagVGrid) != 0;
}

bool TsParagraph::gethgrid() const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrHGrid) != 0)
        return (m_attrs->flags & kTsParagraphAttrHGridValue) != 0;
    return (TsParagraphFieldGetFlags(m_parent) & kTsFieldFlagHGrid) != 0;
}

bool TsParagraph::getdontwrap() const
{
    // A table row does not wrap as a paragraph, so an active vertical grid overrides even an
    // explicit setting to wrap.
    if (getvgrid())
        return true;
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrDontWrap) != 0)
        return (m_attrs->more_flags & kTsParagraphAttrDontWrapValue) != 0;
    return (TsParagraphFieldGetFlags(m_parent) & kTsFieldFlagDontWrap) != 0;
}

int32_t TsParagraph::getfirstindent() const
{
    // Table cells take no first-line indent. Beyond that only a true first indent counts: when the
    // shared slot holds a list indent, the field's value is returned.
    if (getvgrid())
        return 0;
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrFirstIndent) != 0)
        return m_attrs->first_indent;
    return TsParagraphFieldGetFirstIndent(m_parent);
}

int32_t TsParagraph::getlistindent() const
{
    // The size of the indent is what counts here, so a stored -20 gives 20. It is widened to 32
    // bits before the sign is changed, which keeps -32768 from overflowing.
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrListIndent) != 0)
        return m_attrs->first_indent < 0 ? -int32_t(m_attrs->first_indent) : m_attrs->first_indent;
    // The default is eight spaces of the field's font: with a space 4 wide, the list indent is 32.
    return 8 * TsParagraphFieldGetSpaceWidth(m_parent);
}

int32_t TsParagraph::getlistlabelwidth() const
{
    // A negative first indent hangs the first line out to the left, and that overhang is the room
    // for the label: -20 gives 20, while 20 or 0 gives no room. Without a first indent the label
    // takes the whole list indent.
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrFirstIndent) != 0)
        return m_attrs->first_indent < 0 ? -int32_t(m_attrs->first_indent) : 0;
    return getlistindent();
}

bool TsParagraph::gethidden() const
{
    return m_attrs != nullptr && (m_attrs->more_flags & kTsParagraphAttrHiddenValue) != 0;
}

TsStringRef TsParagraph::getmetadata() const
{
    // Never null, so callers can use the string without a check. No reference is added: it belongs
    // to the record and goes with it.
    return MetadataIsSet(m_attrs) ? m_attrs->metadata : kTsEmptyString;
}

// The result tells whether the paragraph has a colour of its own. When it is false r_pixel is not
// written and the field is not consulted, so the fallback is up to the caller.
bool TsParagraph::getbackcolor(uint32_t &r_pixel) const
{
    if (m_attrs == nullptr || (m_attrs->flags & kTsParagraphAttrBackColor) == 0)
        return false;
    r_pixel = m_attrs->background_color;
    return true;
}

bool TsParagraph::getbordercolor(uint32_t &r_pixel) const
{
    if (m_attrs == nullptr || (m_attrs->flags & kTsParagraphAttrBorderColor) == 0)
        return false;
    r_pixel = m_attrs->border_color;
    return true;
}

void TsParagraph::gettabs(const uint16_t *&r_stops, uint16_t &r_count, bool &r_is_table) const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrTabStops) != 0)
    {
        // The array is lent, not copied. The pointer is good until the stops are set again or the
        // record is cleared, and it can be null when the count is 0.
        r_stops = m_attrs->tabs;
        r_count = m_attrs->tab_count;
    }
    else
        TsParagraphFieldGetTabs(m_parent, r_stops, r_count);
    // Whether the stops act as column edges is decided by the effective grid, whichever of the two
    // supplied the stops.
    r_is_table = getvgrid();
}

void TsParagraph::gettabaligns(const int32_t *&r_alignments, uint16_t &r_count) const
{
    if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrTabAlignments) != 0)
    {
        r_alignments = m_attrs->alignments;
        r_count = m_attrs->alignment_count;
    }
    else
        TsParagraphFieldGetTabAligns(m_parent, r_alignments, r_count);
}

// A table has a fixed width only when its last two tab stops are equal. Stops of 100, 200, 200
// give 199, while 100, 200 give 0, as does a paragraph without a vertical grid.
int32_t TsParagraph::gettablewidth() const
{
    if (!getvgrid())
        return 0;
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_table = false;
    gettabs(t_stops, t_count, t_table);
    // Two stops are needed for the comparison below, which would otherwise index before the start
    // of the array.
    if (t_count < 2)
        return 0;
    if (t_stops[t_count - 1] == t_stops[t_count - 2])
        return int32_t(t_stops[t_count - 1]) - 1;
    return 0;
}

// [SECTION] Paragraph-style exchange

void TsParagraph::exportattrs(TsFieldParagraphStyle &x_style) const
{
    if (m_attrs == nullptr)
        return;
    const TsParagraphAttrs &a = *m_attrs;
    uint32_t f = a.flags;
    if ((f & kTsParagraphAttrTextAlign) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasTextAlign;
        // The style may already carry an alignment, so its old bits are cleared first; ORing 1
        // onto 2 would give 3. The getter returns the paragraph's own value here because the flag
        // was just tested.
        x_style.flags = (x_style.flags & ~uint32_t(kTsFieldParagraphStyleTextAlignMask)) |
                        (gettextalign() << kTsFieldParagraphStyleTextAlignShift);
    }
    if ((f & kTsParagraphAttrListStyle) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasListStyle;
        x_style.flags = (x_style.flags & ~uint32_t(kTsFieldParagraphStyleListStyleMask |
                                                   kTsFieldParagraphStyleListDepthMask)) |
                        (getliststyle() << kTsFieldParagraphStyleListStyleShift) |
                        (getlistdepth() << kTsFieldParagraphStyleListDepthShift);
    }
    if ((f & kTsParagraphAttrFirstIndent) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasFirstIndent;
        x_style.first_indent = a.first_indent;
    }
    if ((f & kTsParagraphAttrLeftIndent) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasLeftIndent;
        x_style.left_indent = a.left_indent;
    }
    if ((f & kTsParagraphAttrRightIndent) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasRightIndent;
        x_style.right_indent = a.right_indent;
    }
    if ((f & kTsParagraphAttrSpaceAbove) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasSpaceAbove;
        x_style.space_above = a.space_above;
    }
    if ((f & kTsParagraphAttrSpaceBelow) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasSpaceBelow;
        x_style.space_below = a.space_below;
    }
    if ((f & kTsParagraphAttrTabStops) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasTabStops;
        x_style.tab_stop_count = a.tab_count;
        // The style borrows this array, and the metadata string further down, without a copy or a
        // new reference. It must not be used after this paragraph's record is changed or
        // destroyed.
        x_style.tab_stops = a.tabs;
    }
    if ((f & kTsParagraphAttrBackColor) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasBackgroundColor;
        x_style.background_color = a.background_color;
    }
    if ((f & kTsParagraphAttrBorderWidth) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasBorderWidth;
        x_style.border_width = a.border_width;
    }
    if ((f & kTsParagraphAttrListIndent) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasListIndent;
        // The sign is dropped as in getlistindent, so a shared slot holding -20 is exported as a
        // list indent of 20.
        x_style.list_indent = int16_t(a.first_indent < 0 ? -a.first_indent : a.first_indent);
    }
    if ((f & kTsParagraphAttrHGrid) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasHGrid;
        // Both outcomes are written, since the style may already have the grid on and this
        // paragraph may be switching it off.
        if ((f & kTsParagraphAttrHGridValue) != 0)
            x_style.flags |= kTsFieldParagraphStyleHGrid;
        else
            x_style.flags &= ~uint32_t(kTsFieldParagraphStyleHGrid);
    }
    if ((f & kTsParagraphAttrVGrid) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasVGrid;
        if ((f & kTsParagraphAttrVGridValue) != 0)
            x_style.flags |= kTsFieldParagraphStyleVGrid;
        else
            x_style.flags &= ~uint32_t(kTsFieldParagraphStyleVGrid);
    }
    if ((f & kTsParagraphAttrBorderColor) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasBorderColor;
        x_style.border_color = a.border_color;
    }
    if ((f & kTsParagraphAttrDontWrap) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasDontWrap;
        if ((a.more_flags & kTsParagraphAttrDontWrapValue) != 0)
            x_style.flags |= kTsFieldParagraphStyleDontWrap;
        else
            x_style.flags &= ~uint32_t(kTsFieldParagraphStyleDontWrap);
    }
    if ((f & kTsParagraphAttrPadding) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasPadding;
        x_style.padding = a.padding;
    }
    if ((f & kTsParagraphAttrHidden) != 0 && (a.more_flags & kTsParagraphAttrHiddenValue) != 0)
        x_style.flags |= kTsFieldParagraphStyleHidden;
    if ((f & kTsParagraphAttrMetadata) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasMetadata;
        x_style.metadata = a.metadata;
    }
    if ((f & kTsParagraphAttrListIndex) != 0)
    {
        x_style.flags |= kTsFieldParagraphStyleHasListIndex;
        x_style.list_index = a.list_index;
    }
}

// Replaces the whole record with the attributes present in p_style; whatever the style lacks is
// gone afterwards. The old record is destroyed first, so p_style must not borrow stops or metadata
// from this same paragraph, as a style just filled by its own exportattrs would.
void TsParagraph::importattrs(const TsFieldParagraphStyle &p_style)
{
    clearattrs();
    TsParagraphAttrs *t_attrs = ensureattrs();
    if (t_attrs == nullptr)
        return;
    TsParagraphAttrs &a = *t_attrs;
    uint32_t s = p_style.flags;
    // The fresh record has no bits set, so values can be ORed in without clearing first. Shifting
    // down and up again moves each code between the two flag layouts, which need not agree.
    if ((s & kTsFieldParagraphStyleHasTextAlign) != 0)
        a.flags |= kTsParagraphAttrTextAlign |
                   (((s & kTsFieldParagraphStyleTextAlignMask) >> kTsFieldParagraphStyleTextAlignShift)
                    << kTsParagraphAttrTextAlignShift);
    if ((s & kTsFieldParagraphStyleHasListStyle) != 0)
        a.flags |= kTsParagraphAttrListStyle |
                   (((s & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift)
                    << kTsParagraphAttrListStyleShift) |
                   (((s & kTsFieldParagraphStyleListDepthMask) >> kTsFieldParagraphStyleListDepthShift)
                    << kTsParagraphAttrListDepthShift);
    if ((s & kTsFieldParagraphStyleHasFirstIndent) != 0)
    {
        a.flags |= kTsParagraphAttrFirstIndent;
        a.first_indent = p_style.first_indent;
    }
    if ((s & kTsFieldParagraphStyleHasLeftIndent) != 0)
    {
        a.flags |= kTsParagraphAttrLeftIndent;
        a.left_indent = p_style.left_indent;
    }
    if ((s & kTsFieldParagraphStyleHasRightIndent) != 0)
    {
        a.flags |= kTsParagraphAttrRightIndent;
        a.right_indent = p_style.right_indent;
    }
    if ((s & kTsFieldParagraphStyleHasSpaceAbove) != 0)
    {
        a.flags |= kTsParagraphAttrSpaceAbove;
        a.space_above = p_style.space_above;
    }
    if ((s & kTsFieldParagraphStyleHasSpaceBelow) != 0)
    {
        a.flags |= kTsParagraphAttrSpaceBelow;
        a.space_below = p_style.space_below;
    }
    if ((s & kTsFieldParagraphStyleHasTabStops) != 0)
    {
        // The flag is set even for an empty list, or when the copy below fails; the count is then
        // 0 and the paragraph has no stops instead of the field's.
        a.flags |= kTsParagraphAttrTabStops;
        if (p_style.tab_stop_count > 0 && p_style.tab_stops != nullptr)
        {
            void *t_block = nullptr;
            if (TsMemoryNewArray(p_style.tab_stop_count, sizeof(uint16_t), t_block))
            {
                // The stops are copied because the style only lends them; the record must own an
                // array that it can free.
                memcpy(t_block, p_style.tab_stops, p_style.tab_stop_count * sizeof(uint16_t));
                a.tabs = static_cast<uint16_t *>(t_block);
                a.tab_count = p_style.tab_stop_count;
            }
        }
    }
    if ((s & kTsFieldParagraphStyleHasBackgroundColor) != 0)
    {
        a.flags |= kTsParagraphAttrBackColor;
        a.background_color = p_style.background_color;
    }
    if ((s & kTsFieldParagraphStyleHasBorderWidth) != 0)
    {
        a.flags |= kTsParagraphAttrBorderWidth;
        a.border_width = p_style.border_width;
    }
    // The list indent shares the first indent's slot and is taken last.
    if ((s & kTsFieldParagraphStyleHasListIndent) != 0)
    {
        a.flags |= kTsParagraphAttrListIndent;
        a.first_indent = p_style.list_indent;
    }
    if ((s & kTsFieldParagraphStyleHasHGrid) != 0)
        a.flags |= kTsParagraphAttrHGrid | ((s & kTsFieldParagraphStyleHGrid) != 0 ? uint32_t(kTsParagraphAttrHGridValue) : 0u);
    if ((s & kTsFieldParagraphStyleHasVGrid) != 0)
        a.flags |= kTsParagraphAttrVGrid | ((s & kTsFieldParagraphStyleVGrid) != 0 ? uint32_t(kTsParagraphAttrVGridValue) : 0u);
    if ((s & kTsFieldParagraphStyleHasBorderColor) != 0)
    {
        a.flags |= kTsParagraphAttrBorderColor;
        a.border_color = p_style.border_color;
    }
    if ((s & kTsFieldParagraphStyleHasDontWrap) != 0)
    {
        a.flags |= kTsParagraphAttrDontWrap;
        if ((s & kTsFieldParagraphStyleDontWrap) != 0)
            a.more_flags |= kTsParagraphAttrDontWrapValue;
    }
    if ((s & kTsFieldParagraphStyleHasPadding) != 0)
    {
        a.flags |= kTsParagraphAttrPadding;
        a.padding = p_style.padding;
    }
    if ((s & kTsFieldParagraphStyleHidden) != 0)
    {
        a.flags |= kTsParagraphAttrHidden;
        a.more_flags |= kTsParagraphAttrHiddenValue;
    }
    if ((s & kTsFieldParagraphStyleHasMetadata) != 0 && p_style.metadata != nullptr)
    {
        // Here the flag is set only once the copy exists, so a failure leaves the paragraph
        // without metadata.
        if (TsStringCopy(p_style.metadata, a.metadata))
            a.flags |= kTsParagraphAttrMetadata;
        else
            a.metadata = nullptr;
    }
    if ((s & kTsFieldParagraphStyleHasListIndex) != 0)
    {
        a.flags |= kTsParagraphAttrListIndex;
        a.list_index = p_style.list_index;
    }
    // The record was created before it was known whether the style sets anything. If no presence
    // flag resulted, it is freed again and the paragraph is back to having no record.
    cleanattrs();
    m_needs_layout = true;
}
