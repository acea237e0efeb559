// Per-card data records: the hilite of a button or the text of a field on
// one card, read and written after their owner's record.

#include "objects/card_data.h"

#include <cstring>

#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "script/expression.h"

// Keeps one card's share of a field or button in one of several forms: a hilite, legacy text, a
// paragraph ring owned through the TsCdataParagraphs hooks, or paragraph records kept as raw
// bytes. load picks the form from the owner's type, bit 31 of the id and whether the hooks are
// set, and save writes back the form it finds. Raw records name fonts by index into the table of
// the file they came from, so load remembers each font, addkeptfonts puts it into the table being
// built, and savekept then patches in the new index. The walk functions at the end parse records
// only far enough to find their end and their font indices.
TsCdataParagraphHooks *TsCdataParagraphs = nullptr;

// From this version paragraph text is UTF-8.
constexpr uint32_t kTsCdataVersionUnicode = 7000;
// From this version a run names its font by its index in the font table.
constexpr uint32_t kTsCdataVersionFontIndex = 1301;

// Since this operator is noexcept, a null result makes the new expression yield null without
// running the constructor, so callers must test for it.
void *TsCdata::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsCdata::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsCdata::TsCdata()
    : m_id(0), m_hilite(false), m_text(nullptr), m_paragraphs(nullptr), m_raw(nullptr), m_raw_length(0),
      m_raw_version(0), m_raw_fonts(nullptr), m_raw_font_count(0), m_raw_named_fonts(false)
{
}

// The id is stored unmasked, unlike in setid: bit 31 must be clear, or the record would count as
// legacy text with no text.
TsCdata::TsCdata(uint32_t p_id)
    : m_id(p_id), m_hilite(false), m_text(nullptr), m_paragraphs(nullptr), m_raw(nullptr), m_raw_length(0),
      m_raw_version(0), m_raw_fonts(nullptr), m_raw_font_count(0), m_raw_named_fonts(false)
{
}

// The list base is default-constructed, so the copy does not take over the source's links.
TsCdata::TsCdata(const TsCdata &p_source)
    : TsDLlist(), m_id(p_source.m_id), m_hilite(p_source.m_hilite), m_text(nullptr), m_paragraphs(nullptr),
      m_raw(nullptr), m_raw_length(0), m_raw_version(p_source.m_raw_version), m_raw_fonts(nullptr),
      m_raw_font_count(0), m_raw_named_fonts(p_source.m_raw_named_fonts)
{
    // A copy that runs out of memory holds no data rather than half of it.
    if (p_source.m_text != nullptr)
    {
        void *t_copy;
        if (TsMemoryAllocateCopy(p_source.m_text, strlen(p_source.m_text) + 1, t_copy))
            m_text = static_cast<char *>(t_copy);
        else
            m_id &= ~kTsCdataLegacyText;
    }
    if (p_source.m_paragraphs != nullptr && TsCdataParagraphs != nullptr)
        TsCdataParagraphs->copy(p_source.m_paragraphs, m_paragraphs);
    if (p_source.m_raw != nullptr)
    {
        void *t_copy;
        // The records go only with the fonts their runs name.
        if (p_source.m_raw_font_count != 0 &&
            TsMemoryAllocateCopy(p_source.m_raw_fonts, sizeof(KeptFont) * p_source.m_raw_font_count, t_copy))
        {
            m_raw_fonts = static_cast<KeptFont *>(t_copy);
            m_raw_font_count = p_source.m_raw_font_count;
            // The array was copied byte for byte, so each name needs a reference of its own to
            // balance the release in freedata.
            for (uint32_t i = 0; i < m_raw_font_count; i++)
                TsValueRetain(m_raw_fonts[i].font.name);
        }
        if ((p_source.m_raw_font_count == 0 || m_raw_fonts != nullptr) &&
            TsMemoryAllocateCopy(p_source.m_raw, p_source.m_raw_length, t_copy))
        {
            m_raw = static_cast<uint8_t *>(t_copy);
            m_raw_length = p_source.m_raw_length;
        }
    }
}

TsCdata::~TsCdata()
{
    freedata();
}

// Drops every form of content and resets the pointers and counts, so it can run again on an
// emptied record. It leaves m_id alone, bit 31 included, so callers that change the form must set
// or clear that bit themselves.
void TsCdata::freedata()
{
    TsMemoryDeallocate(m_text);
    m_text = nullptr;
    if (m_paragraphs != nullptr && TsCdataParagraphs != nullptr)
        TsCdataParagraphs->free(m_paragraphs);
    m_paragraphs = nullptr;
    TsMemoryDeallocate(m_raw);
    m_raw = nullptr;
    m_raw_length = 0;
    for (uint32_t i = 0; i < m_raw_font_count; i++)
        TsValueRelease(m_raw_fonts[i].font.name);
    TsMemoryDeallocate(m_raw_fonts);
    m_raw_fonts = nullptr;
    m_raw_font_count = 0;
    m_raw_named_fonts = false;
}

bool TsCdata::setlegacytext(const char *p_text)
{
    void *t_copy = nullptr;
    // The copy is made before anything is freed, so a failure changes nothing and p_text may even
    // be the record's own current text.
    if (!TsMemoryAllocateCopy(p_text, strlen(p_text) + 1, t_copy))
        return false;
    freedata();
    m_text = static_cast<char *>(t_copy);
    m_id |= kTsCdataLegacyText;
    return true;
}

IO_stat TsCdata::load(TsSystemFileHandle *p_handle, TsObject *p_owner, uint32_t p_version)
{
    freedata();
    IO_stat t_stat = IO_read_uint4(m_id, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // After the id a button's record is a single byte, and any value but 0 means hilited.
    if (p_owner->gettype() == kTsObjectTypeButton)
    {
        uint8_t t_hilite;
        t_stat = IO_read_uint1(t_hilite, p_handle);
        if (t_stat == IO_NORMAL)
            m_hilite = t_hilite != 0;
        return t_stat;
    }
    if (islegacytext())
    {
        // The text is used as a C string: its terminator's place is made
        // one, whatever the file held there.
        uint32_t t_length = 0;
        t_stat = IO_read_string_legacy_full(m_text, t_length, 1, true, true, p_handle);
        if (t_stat == IO_NORMAL && m_text != nullptr)
            m_text[t_length] = '\0';
        return t_stat;
    }
    if (TsCdataParagraphs != nullptr)
        return TsCdataParagraphs->load(p_handle, p_owner, p_version, m_paragraphs);
    // Without the text subsystem the paragraph records are kept as bytes,
    // with the fonts their runs name in the table read before them.
    TsCdataFontOffsets t_fonts;
    // The walk learns where the records end; this position lets the same bytes be read back, and
    // font offsets are counted from it.
    t_fonts.start = TsS_tell(p_handle);
    t_stat = TsCdataWalkParagraphs(p_handle, p_version, &t_fonts);
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileReadBack(p_handle, t_fonts.start, m_raw, m_raw_length);
    m_raw_version = p_version;
    m_raw_named_fonts = t_fonts.named;
    if (t_stat != IO_NORMAL || t_fonts.count == 0)
        return t_stat;
    void *t_block = nullptr;
    if (!TsMemoryNewArray(t_fonts.count, sizeof(KeptFont), t_block))
        return IO_ERROR;
    m_raw_fonts = static_cast<KeptFont *>(t_block);
    for (uindex_t i = 0; i < t_fonts.count; i++)
    {
        // The sum is taken in 64 bits, because in 32 bits an offset near the maximum would wrap
        // and pass the check.
        uint32_t t_offset = t_fonts.offsets[i];
        // The walk found each index inside the records it read back.
        if (uint64_t(t_offset) + 2 > m_raw_length)
            return IO_ERROR;
        // The index is stored high byte first: bytes 1 and 44 give 1 * 256 + 44 = 300.
        uint16_t t_index = uint16_t(m_raw[t_offset] << 8 | m_raw[t_offset + 1]);
        TsNameRef t_name = nullptr;
        uint16_t t_style = 0, t_size = 0;
        bool t_unicode = false;
        // An index means something only in the table read with this file, so the font behind it is
        // kept instead.
        TsLogicalFontTableLookup(t_index, t_name, t_style, t_size, t_unicode);
        m_raw_fonts[i].offset = t_offset;
        // The unicode flag is packed into the size as a bit, which addkeptfonts and savekept test
        // to get it back.
        m_raw_fonts[i].font = TsLogicalFontTableEntry{TsValueRetain(t_name), t_style,
                                                      uint16_t(t_size | (t_unicode ? kTsLogicalFontUnicode : 0))};
        // The count rises only once an entry is complete, so after an early return freedata
        // releases just the names that were retained.
        m_raw_font_count = uint32_t(i + 1);
    }
    return IO_NORMAL;
}

// Changes the shared table, not the record. It must run before savekept, which looks up the same
// name, style, size and unicode flag to get the new index.
void TsCdata::addkeptfonts() const
{
    for (uint32_t i = 0; i < m_raw_font_count; i++)
    {
        const TsLogicalFontTableEntry &t_font = m_raw_fonts[i].font;
        TsLogicalFontTableLookupEntry(t_font.name, t_font.style, t_font.size, (t_font.size & kTsLogicalFontUnicode) != 0,
                                      true);
    }
}

// Both versions must lie on the same side of 7000: records read from a version 5500 file can go
// into any version below 7000, but not into 7000 or later.
IO_stat TsCdata::savekept(TsSystemFileHandle *p_handle) const
{
    // Kept paragraph records go back only into the form they came in, and
    // runs that name their fonts in place into none that is written.
    if ((m_raw_version >= kTsCdataVersionUnicode) != (Tsstackfileversion >= kTsCdataVersionUnicode) ||
        m_raw_named_fonts)
        return IO_ERROR;
    if (m_raw_font_count == 0)
        return IO_write(m_raw, 1, m_raw_length, p_handle);
    void *t_copy = nullptr;
    // The indices are patched in a copy, so the kept bytes stay as they were read.
    if (!TsMemoryAllocateCopy(m_raw, m_raw_length, t_copy))
        return IO_ERROR;
    uint8_t *t_bytes = static_cast<uint8_t *>(t_copy);
    for (uint32_t i = 0; i < m_raw_font_count; i++)
    {
        const TsLogicalFontTableEntry &t_font = m_raw_fonts[i].font;
        uint16_t t_index = TsLogicalFontTableMap(t_font.name, t_font.style, t_font.size,
                                                 (t_font.size & kTsLogicalFontUnicode) != 0);
        // Written high byte first, as load reads it. The new index takes the same two bytes, so
        // the other offsets and the total length still hold.
        t_bytes[m_raw_fonts[i].offset] = uint8_t(t_index >> 8);
        t_bytes[m_raw_fonts[i].offset + 1] = uint8_t(t_index);
    }
    IO_stat t_stat = IO_write(t_bytes, 1, m_raw_length, p_handle);
    TsMemoryDeallocate(t_copy);
    return t_stat;
}

IO_stat TsCdata::save(TsSystemFileHandle *p_handle, uint8_t p_tag, uint32_t p_part)
{
    // Leaving out another card's data counts as success. With part 1005, data under 1003 is
    // skipped, and so is shared data under 0.
    if (p_part != 0 && p_part != getid())
        return IO_NORMAL;
    IO_stat t_stat = IO_write_uint1(p_tag, p_handle);
    // With a part, only bit 31 of the id survives. Legacy text of card 1005 is written as
    // 0x800003ED in a full save, but as 0x80000000 when 1005 is the part.
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(p_part != 0 ? (m_id & kTsCdataLegacyText) : m_id, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Here the tag decides the form, while load goes by the owner's type, so the caller must pass
    // the button tag for a button's data.
    if (p_tag == kTsObjectRecordButtonData)
        return IO_write_uint1(m_hilite ? 1 : 0, p_handle);
    if (islegacytext())
        return IO_write_cstring_legacy(m_text, 1, p_handle);
    if (m_paragraphs != nullptr && TsCdataParagraphs != nullptr)
        return TsCdataParagraphs->save(p_handle, m_paragraphs, p_part);
    if (m_raw != nullptr)
        return savekept(p_handle);
    // Data without content is just the tag and the id. TsCdataWalkParagraphs takes that as no
    // paragraphs, since it stops before the first byte that is not a paragraph tag.
    return IO_NORMAL;
}

TsDLlist *TsCdata::getparagraphs(TsObject *p_owner)
{
    if (TsCdataParagraphs == nullptr)
        return m_paragraphs;
    if (islegacytext())
    {
        TsDLlist *t_ring = nullptr;
        // The ring is built in a local first. If that fails, the text and its bit stay, and save,
        // which tests the bit before the ring, still writes the legacy text.
        if (TsCdataParagraphs->fromtext(p_owner, m_text != nullptr ? m_text : "", t_ring))
        {
            TsMemoryDeallocate(m_text);
            m_text = nullptr;
            m_id &= ~kTsCdataLegacyText;
            m_paragraphs = t_ring;
        }
    }
    if (m_paragraphs == nullptr)
        TsCdataParagraphs->fromtext(p_owner, "", m_paragraphs);
    return m_paragraphs;
}

// Does not convert legacy text, so a visit leaves the form of the data as it was. The visit hook
// may be null even when the other hooks are present.
bool TsCdata::visitparagraphs(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    if (m_paragraphs == nullptr || TsCdataParagraphs == nullptr || TsCdataParagraphs->visit == nullptr)
        return true;
    return TsCdataParagraphs->visit(m_paragraphs, p_style, p_part, p_visitor);
}

void TsCdata::setparagraphs(TsDLlist *p_ring)
{
    // The bit must go together with the text, because save and getparagraphs test it before they
    // look at the ring. The previous ring is not freed here.
    m_id &= ~kTsCdataLegacyText;
    TsMemoryDeallocate(m_text);
    m_text = nullptr;
    m_paragraphs = p_ring;
}

// [SECTION] Paragraph records as bytes

constexpr uint8_t kTsObjectRecordBlock = 13;
constexpr uint8_t kTsObjectRecordBlockExtended = 27;
// Bits of a block's stored flag word that say which fields follow.
constexpr uint32_t kTsBlockFlagFont = 0x8;
constexpr uint32_t kTsBlockFlagForeColor = 0x4000;
constexpr uint32_t kTsBlockFlagShift = 0x10000;
constexpr uint32_t kTsBlockFlagBackColor = 0x20000;
constexpr uint32_t kTsBlockFlagForeColorName = 0x40000;
constexpr uint32_t kTsBlockFlagBackColorName = 0x100000;
constexpr uint32_t kTsBlockFlagLink = 0x200000;
constexpr uint32_t kTsBlockFlagImageSource = 0x400000;

// Reads the string only to move past it, and releases it at once. The version decides which
// encoding is read.
static IO_stat TsCdataSkipString(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    TsStringRef t_string = nullptr;
    IO_stat t_stat = IO_read_stringref_new(t_string, p_version >= kTsCdataVersionUnicode, 2, p_handle);
    if (t_string != nullptr)
        TsValueRelease(t_string);
    return t_stat;
}

static IO_stat TsCdataSkipLegacyString(TsSystemFileHandle *p_handle)
{
    char *t_chars = nullptr;
    uint32_t t_length = 0;
    IO_stat t_stat = IO_read_string_legacy_full(t_chars, t_length, 2, true, false, p_handle);
    TsMemoryDeallocate(t_chars);
    return t_stat;
}

// The length comes first, in two or four bytes, followed by that many bytes to skip.
static IO_stat TsCdataSkipCompactCounted(TsSystemFileHandle *p_handle)
{
    uint32_t t_length;
    IO_stat t_stat = IO_read_uint2or4(t_length, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileSkip(p_handle, t_length);
    return t_stat;
}

// Notes that a run's u16 font index lies at the current position.
static IO_stat TsCdataNoteFontIndex(TsSystemFileHandle *p_handle, TsCdataFontOffsets *x_fonts)
{
    // Without a list the caller only wants to get past the records.
    if (x_fonts == nullptr)
        return IO_NORMAL;
    int64_t t_at = TsS_tell(p_handle) - x_fonts->start;
    if (t_at < 0 || t_at > int64_t(UINT32_MAX))
        return IO_ERROR;
    // The array grows from 0 to 16 and then doubles, so the 17th index makes room for 32.
    if (x_fonts->count == x_fonts->capacity &&
        !TsMemoryResizeArray(x_fonts->capacity == 0 ? 16 : x_fonts->capacity * 2, x_fonts->offsets, x_fonts->capacity))
        return IO_ERROR;
    // The handle has not moved: the index is still unread, and the caller must skip its two bytes.
    x_fonts->offsets[x_fonts->count++] = uint32_t(t_at);
    return IO_NORMAL;
}

static IO_stat TsCdataWalkBlock(TsSystemFileHandle *p_handle, uint32_t p_version, bool p_extended,
                                TsCdataFontOffsets *x_fonts)
{
    IO_stat t_stat;
    if (p_extended)
    {
        // The attributes carry their own length; they begin with the flags
        // and the font index the flags announce.
        uint32_t t_length = 0, t_flags = 0;
        t_stat = IO_read_uint2or4(t_length, p_handle);
        if (t_stat == IO_NORMAL && t_length >= 4)
        {
            t_stat = IO_read_uint4(t_flags, p_handle);
            // From here t_length counts what is left after the flags. With a length of 20, 16
            // bytes remain, and the skip below covers them all, including a font index that was
            // noted but not read.
            t_length -= 4;
            if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagFont) != 0 && t_length >= 2)
            {
                if (p_version >= kTsCdataVersionFontIndex)
                    t_stat = TsCdataNoteFontIndex(p_handle, x_fonts);
                else if (x_fonts != nullptr)
                    x_fonts->named = true;
            }
        }
        if (t_stat == IO_NORMAL)
            t_stat = TsStackFileSkip(p_handle, t_length);
    }
    else
    {
        uint32_t t_flags;
        t_stat = IO_read_uint4(t_flags, p_handle);
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagFont) != 0)
        {
            if (p_version >= kTsCdataVersionFontIndex)
            {
                t_stat = TsCdataNoteFontIndex(p_handle, x_fonts);
                // Noting the index does not consume it, so its two bytes are skipped here.
                if (t_stat == IO_NORMAL)
                    t_stat = TsStackFileSkip(p_handle, 2);
            }
            else
            {
                // The oldest runs name their font in place.
                if (x_fonts != nullptr)
                    x_fonts->named = true;
                t_stat = TsCdataSkipLegacyString(p_handle);
                if (t_stat == IO_NORMAL)
                    t_stat = TsStackFileSkip(p_handle, 4);
            }
        }
        // The tests follow the order of the fields in the file, which is not the order of the
        // bits, so they must not be rearranged. A version 3000 block with flags 0x24000 has both
        // colours and no names: 4 + 6 + 6 + 4 = 20 bytes after its tag.
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagForeColor) != 0)
            t_stat = TsStackFileSkip(p_handle, 6);
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagForeColorName) != 0)
            t_stat = TsCdataSkipLegacyString(p_handle);
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagBackColor) != 0)
        {
            t_stat = TsStackFileSkip(p_handle, 6);
            // Before version 2000 a name follows every background colour; later only when its own
            // flag is set. Unlike the foreground name, it is looked for only when the colour
            // itself is there.
            if (t_stat == IO_NORMAL && (p_version < 2000 || (t_flags & kTsBlockFlagBackColorName) != 0))
                t_stat = TsCdataSkipLegacyString(p_handle);
        }
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagShift) != 0)
            t_stat = TsStackFileSkip(p_handle, 2);
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagLink) != 0)
            t_stat = TsCdataSkipString(p_handle, p_version);
        if (t_stat == IO_NORMAL && (t_flags & kTsBlockFlagImageSource) != 0)
            t_stat = TsCdataSkipString(p_handle, p_version);
    }
    // Index and size.
    if (t_stat == IO_NORMAL)
        t_stat = TsStackFileSkip(p_handle, 4);
    return t_stat;
}

// Takes each paragraph's text, its counted attributes if extended, and its blocks. Success comes
// only on meeting a byte that is no paragraph tag, so the records must be followed by at least one
// readable byte.
IO_stat TsCdataWalkParagraphs(TsSystemFileHandle *p_handle, uint32_t p_version, TsCdataFontOffsets *x_fonts)
{
    for (;;)
    {
        uint8_t t_tag;
        IO_stat t_stat = IO_read_uint1(t_tag, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // Steps back over the foreign tag so that the caller reads it next.
        if (t_tag != kTsObjectRecordParagraph && t_tag != kTsObjectRecordParagraphExtended)
            return TsS_seek_cur(p_handle, -1);
        if (p_version >= kTsCdataVersionUnicode)
            t_stat = TsCdataSkipString(p_handle, p_version);
        else
            t_stat = TsCdataSkipLegacyString(p_handle);
        if (t_stat == IO_NORMAL && t_tag == kTsObjectRecordParagraphExtended)
            t_stat = TsCdataSkipCompactCounted(p_handle);
        while (t_stat == IO_NORMAL)
        {
            uint8_t t_block;
            t_stat = IO_read_uint1(t_block, p_handle);
            if (t_stat != IO_NORMAL)
                break;
            if (t_block != kTsObjectRecordBlock && t_block != kTsObjectRecordBlockExtended)
            {
                // The byte belongs to whatever follows the paragraph. It is put back for the outer
                // loop, which takes it as the next paragraph's tag or puts it back once more and
                // ends the walk.
                t_stat = TsS_seek_cur(p_handle, -1);
                break;
            }
            t_stat = TsCdataWalkBlock(p_handle, p_version, t_block == kTsObjectRecordBlockExtended, x_fonts);
        }
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
}

void *TsCRef::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsCRef::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsCRef::TsCRef() : etype(0), otype(0), spare(0), startpos(nullptr), endpos(nullptr), next(nullptr) {}

// Deletes the two expressions but not next, so whoever holds a chain must walk it and delete each
// link. Deleting them needs the full TsExpression, which the header only declares.
TsCRef::~TsCRef()
{
    delete startpos;
    delete endpos;
}
