// The keyed blob dictionary and its "QDCT" form: a 12-byte header (magic,
// total size, checksum of what follows) and the entries back to back, each a
// key, a length and the blob padded to four bytes; big-endian throughout.

#include "script/dictionary.h"

#include <cstring>

static const uint32_t kTsDictionaryHeaderSize = 12;
static const uint32_t kTsDictionaryEntryHeaderSize = 8;

static inline void TsDictionaryPutBigEndian32(uint8_t *p_bytes, uint32_t p_value)
{
    // Shifts give the same byte order on any host; 0x00000102 is stored as 00 00 01 02.
    p_bytes[0] = uint8_t(p_value >> 24);
    p_bytes[1] = uint8_t(p_value >> 16);
    p_bytes[2] = uint8_t(p_value >> 8);
    p_bytes[3] = uint8_t(p_value);
}

static inline uint32_t TsDictionaryGetBigEndian32(const uint8_t *p_bytes)
{
    // The first three bytes are widened before shifting. As a plain int, a byte of 0x80 or more
    // shifted by 24 would reach the sign bit.
    return uint32_t(p_bytes[0]) << 24 | uint32_t(p_bytes[1]) << 16 | uint32_t(p_bytes[2]) << 8 | p_bytes[3];
}

// A blob of [p_length] bytes takes its length padded to four in the form.
static inline uint64_t TsDictionaryPaddedLength(uint64_t p_length)
{
    // Rounds up to a multiple of four: 0 stays 0, 5 becomes 8, 8 stays 8. The 64-bit type keeps a
    // length near 2^32 from wrapping to a small number.
    return (p_length + 3) & ~uint64_t(3);
}

TsDictionary::~TsDictionary()
{
    while (m_entries != nullptr)
    {
        // The link is read before its entry is deleted.
        Entry *t_next = m_entries->next;
        TsMemoryDeallocate(m_entries->buffer);
        TsMemoryDelete(m_entries);
        m_entries = t_next;
    }
}

TsDictionary::Entry *TsDictionary::Find(uint32_t p_key) const
{
    for (Entry *t_entry = m_entries; t_entry != nullptr; t_entry = t_entry->next)
        if (t_entry->key == p_key)
            return t_entry;
    return nullptr;
}

bool TsDictionary::Set(uint32_t p_key, const TsString &p_value)
{
    void *t_copy = nullptr;
    // The copy is made before anything is changed or freed, so a failure leaves the old blob in
    // place, and [p_value] may be a view that Get returned for this same key.
    if (!TsMemoryAllocateCopy(p_value.getstring(), p_value.getlength(), t_copy))
        return false;
    // Looking the key up first keeps keys unique in the list.
    Entry *t_entry = Find(p_key);
    if (t_entry == nullptr)
    {
        if (!TsMemoryNew(t_entry))
        {
            TsMemoryDeallocate(t_copy);
            return false;
        }
        t_entry->key = p_key;
        t_entry->next = m_entries;
        m_entries = t_entry;
    }
    else
        TsMemoryDeallocate(t_entry->buffer);
    t_entry->buffer = static_cast<char *>(t_copy);
    t_entry->length = p_value.getlength();
    return true;
}

bool TsDictionary::Get(uint32_t p_key, TsString &r_value) const
{
    Entry *t_entry = Find(p_key);
    if (t_entry == nullptr)
        return false;
    r_value.set(t_entry->buffer, t_entry->length);
    return true;
}

// No bytes give 1; the single byte 0x61 makes both sums 98 and gives 0x00620062.
uint32_t TsDictionary::Checksum(const void *p_bytes, uint32_t p_length)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint32_t i = 0; i < p_length; i++)
    {
        a += t_bytes[i];
        b += a;
        // Below this bound, adding 255 still fits in 32 bits, so this sum never wraps.
        if (a >= 0xFFFFFF01u)
            a %= 65521;
        // This sum grows by the whole of the other one, so it can wrap before the test sees it.
        // Reducing at another point would change the checksum of long data and reject stored
        // forms.
        if (b >= 0xFFFFFF01u)
            b %= 65521;
    }
    return ((b % 65521) << 16) + (a % 65521);
}

bool TsDictionary::Pickle(void *&r_buffer, uint32_t &r_size) const
{
    uint64_t t_size = kTsDictionaryHeaderSize;
    for (Entry *t_entry = m_entries; t_entry != nullptr; t_entry = t_entry->next)
    {
        // A 5-byte blob adds 8 + 8 = 16. Testing the limit at every entry also keeps the 64-bit
        // total from overflowing.
        t_size += kTsDictionaryEntryHeaderSize + TsDictionaryPaddedLength(t_entry->length);
        if (t_size > UINT32_MAX)
            return false;
    }
    void *t_block = nullptr;
    if (!TsMemoryNew(size_t(t_size), t_block))
        return false;
    uint8_t *t_bytes = static_cast<uint8_t *>(t_block);
    memcpy(t_bytes, "QDCT", 4);
    TsDictionaryPutBigEndian32(t_bytes + 4, uint32_t(t_size));
    // The padding stays zero: the block comes cleared.
    uint8_t *t_out = t_bytes + kTsDictionaryHeaderSize;
    for (Entry *t_entry = m_entries; t_entry != nullptr; t_entry = t_entry->next)
    {
        TsDictionaryPutBigEndian32(t_out, t_entry->key);
        TsDictionaryPutBigEndian32(t_out + 4, t_entry->length);
        if (t_entry->length != 0)
            memcpy(t_out + kTsDictionaryEntryHeaderSize, t_entry->buffer, t_entry->length);
        t_out += kTsDictionaryEntryHeaderSize + TsDictionaryPaddedLength(t_entry->length);
    }
    // Comes last because it covers the finished entries, padding included, but not the header.
    TsDictionaryPutBigEndian32(t_bytes + 8, Checksum(t_bytes + kTsDictionaryHeaderSize,
                                                     uint32_t(t_size) - kTsDictionaryHeaderSize));
    // The results are set only on success.
    r_buffer = t_block;
    r_size = uint32_t(t_size);
    return true;
}

bool TsDictionary::Unpickle(const void *p_buffer, uint32_t p_size)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_buffer);
    if (p_size < kTsDictionaryHeaderSize || memcmp(t_bytes, "QDCT", 4) != 0 ||
        TsDictionaryGetBigEndian32(t_bytes + 4) != p_size)
        return false;
    if (TsDictionaryGetBigEndian32(t_bytes + 8) !=
        Checksum(t_bytes + kTsDictionaryHeaderSize, p_size - kTsDictionaryHeaderSize))
        return false;

    uint32_t t_offset = kTsDictionaryHeaderSize;
    while (t_offset < p_size)
    {
        // Each entry's header and padded blob must lie within what is left.
        uint64_t t_left = p_size - t_offset;
        if (t_left < kTsDictionaryEntryHeaderSize)
            return false;
        uint32_t t_key = TsDictionaryGetBigEndian32(t_bytes + t_offset);
        uint32_t t_length = TsDictionaryGetBigEndian32(t_bytes + t_offset + 4);
        // Computed in 64 bits: a length of 0xFFFFFFFF gives 0x100000008 and is refused below,
        // where 32 bits would wrap to 8 and pass.
        uint64_t t_entry_size = kTsDictionaryEntryHeaderSize + TsDictionaryPaddedLength(t_length);
        if (t_entry_size > t_left)
            return false;
        // Set replaces the blob of a key already present, so the last duplicate wins, and keys
        // absent from the form keep theirs.
        if (!Set(t_key, TsString(reinterpret_cast<const char *>(t_bytes + t_offset + kTsDictionaryEntryHeaderSize),
                                 t_length)))
            return false;
        // An entry takes at least 8 bytes and at most what is left, so the offset always advances
        // and never passes [p_size].
        t_offset += uint32_t(t_entry_size);
    }
    return true;
}
