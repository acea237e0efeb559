// Cryptographically strong random bytes from the kernel, and the UUIDs of
// RFC 4122 built on them and on the digests: random (version 4) and
// name-based (version 3 with MD5, version 5 with SHA-1), with their text form.

#include "foundation/foundation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/random.h>

// [SECTION] Random bytes

bool TsS_random_bytes(uindex_t p_count, TsDataRef &r_data)
{
    void *t_block;
    if (!TsMemoryAllocate(p_count, t_block))
        return false;

    // getrandom may return fewer bytes than asked for large requests, and is
    // interrupted by signals before it has any.
    uint8_t *t_bytes = static_cast<uint8_t *>(t_block);
    // Counts the bytes filled so far; a short read only moves it on. If 300 bytes are asked for
    // and 256 arrive, the next call writes at offset 256 and asks for 44.
    size_t t_done = 0;
    while (t_done < p_count)
    {
        ssize_t t_read = getrandom(t_bytes + t_done, p_count - t_done, 0);
        if (t_read < 0 && errno == EINTR)
            continue;
        // A zero return counts as failure too, since it would add nothing to t_done and the loop
        // could spin forever.
        if (t_read <= 0)
        {
            TsMemoryDeallocate(t_block);
            return false;
        }
        t_done += size_t(t_read);
    }

    // On success the block belongs to the new data value, so it is freed here only when creation
    // fails.
    if (!TsDataCreateWithBytesAndRelease(t_bytes, p_count, r_data))
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    return true;
}

// [SECTION] UUIDs

static inline uint32_t __TsUuidReadU32(const uint8_t *p_bytes)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more never reaches the sign
    // bit of an int. Bytes 12 34 56 78 (hex) give 0x12345678 on any host.
    return (uint32_t(p_bytes[0]) << 24) | (uint32_t(p_bytes[1]) << 16) | (uint32_t(p_bytes[2]) << 8) | p_bytes[3];
}

// Leaves r_uuid untouched when no random bytes can be had.
bool TsUuidGenerateRandom(TsUuid &r_uuid)
{
    TsDataRef t_data;
    if (!TsS_random_bytes(16, t_data))
        return false;
    const byte_t *t_bytes = TsDataGetBytePtr(t_data);

    TsUuid t_uuid;
    // Plain copies in host byte order suffice here, because the bytes are random and their order
    // carries no meaning.
    memcpy(&t_uuid.time_low, t_bytes, 4);
    memcpy(&t_uuid.time_mid, t_bytes + 4, 2);
    memcpy(&t_uuid.time_hi_and_version, t_bytes + 6, 2);
    t_uuid.clock_seq_hi_and_variant = t_bytes[8];
    t_uuid.clock_seq_low = t_bytes[9];
    memcpy(t_uuid.node, t_bytes + 10, 6);
    // t_bytes points into t_data, so the release has to wait until the last copy is done.
    TsValueRelease(t_data);

    // The top four bits give way to the version and the other twelve stay random: 0xABCD becomes
    // 0x4BCD.
    t_uuid.time_hi_and_version = uint16_t((t_uuid.time_hi_and_version & 0x0FFF) | 0x4000);
    // The top two bits are forced to binary 10, so the byte falls in 0x80 to 0xBF; 0xFF becomes
    // 0xBF.
    t_uuid.clock_seq_hi_and_variant = uint8_t((t_uuid.clock_seq_hi_and_variant & 0x3F) | 0x80);
    r_uuid = t_uuid;
    return true;
}

// The namespace in network byte order, the form the name-based UUIDs digest.
static void __TsUuidToBytes(const TsUuid &p_uuid, uint8_t r_bytes[16])
{
    // Shifts rather than a copy keep the digest input the same on every host; 0x12345678 is stored
    // as 12 34 56 78.
    r_bytes[0] = uint8_t(p_uuid.time_low >> 24);
    r_bytes[1] = uint8_t(p_uuid.time_low >> 16);
    r_bytes[2] = uint8_t(p_uuid.time_low >> 8);
    r_bytes[3] = uint8_t(p_uuid.time_low);
    r_bytes[4] = uint8_t(p_uuid.time_mid >> 8);
    r_bytes[5] = uint8_t(p_uuid.time_mid);
    r_bytes[6] = uint8_t(p_uuid.time_hi_and_version >> 8);
    r_bytes[7] = uint8_t(p_uuid.time_hi_and_version);
    r_bytes[8] = p_uuid.clock_seq_hi_and_variant;
    r_bytes[9] = p_uuid.clock_seq_low;
    memcpy(r_bytes + 10, p_uuid.node, 6);
}

// Reads just the first 16 bytes of the digest, high byte first. p_version must come already
// shifted into the top four bits, as 0x3000 or 0x5000, because it is ORed in as it stands.
static void __TsUuidFromDigest(const uint8_t *p_digest, uint16_t p_version, TsUuid &r_uuid)
{
    r_uuid.time_low = __TsUuidReadU32(p_digest);
    r_uuid.time_mid = uint16_t((p_digest[4] << 8) | p_digest[5]);
    r_uuid.time_hi_and_version = uint16_t((((p_digest[6] << 8) | p_digest[7]) & 0x0FFF) | p_version);
    r_uuid.clock_seq_hi_and_variant = uint8_t((p_digest[8] & 0x3F) | 0x80);
    r_uuid.clock_seq_low = p_digest[9];
    memcpy(r_uuid.node, p_digest + 10, 6);
}

void TsUuidGenerateMD5(const TsUuid &p_namespace, const TsString &p_name, TsUuid &r_uuid)
{
    uint8_t t_namespace[16];
    __TsUuidToBytes(p_namespace, t_namespace);

    md5_state_t t_state;
    md5_init(&t_state);
    // The namespace must go in before the name: the digest depends on the order, and equal inputs
    // have to give the same UUID every time.
    md5_append(&t_state, t_namespace, 16);
    // Fed in pieces that fit the signed count.
    const md5_byte_t *t_name = reinterpret_cast<const md5_byte_t *>(p_name.getstring());
    for (uint32_t t_left = p_name.getlength(); t_left > 0;)
    {
        // A length of 0x90000000 goes in as 0x40000000, 0x40000000 and 0x10000000. An empty name
        // skips the loop, leaving a digest of the namespace alone.
        uint32_t t_piece = t_left > 0x40000000u ? 0x40000000u : t_left;
        md5_append(&t_state, t_name, int(t_piece));
        t_name += t_piece;
        t_left -= t_piece;
    }
    md5_byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    __TsUuidFromDigest(t_digest, 0x3000, r_uuid);
}

void TsUuidGenerateSHA1(const TsUuid &p_namespace, const TsString &p_name, TsUuid &r_uuid)
{
    uint8_t t_namespace[16];
    __TsUuidToBytes(p_namespace, t_namespace);

    sha1_state_t t_state;
    sha1_init(&t_state);
    sha1_append(&t_state, t_namespace, 16);
    sha1_append(&t_state, p_name.getstring(), p_name.getlength());
    uint8_t t_digest[20];
    sha1_finish(&t_state, t_digest);
    // SHA-1 yields 20 bytes, of which the last four are dropped.
    __TsUuidFromDigest(t_digest, 0x5000, r_uuid);
}

uindex_t TsUuidToCString(const TsUuid &p_uuid, char *r_buffer)
{
    // r_buffer must have room for 37 bytes: 32 lower-case hex digits, four dashes and the
    // terminator. The returned length, 36, leaves out the terminator.
    int t_length = snprintf(r_buffer, 37, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                            (unsigned long)p_uuid.time_low, p_uuid.time_mid, p_uuid.time_hi_and_version,
                            p_uuid.clock_seq_hi_and_variant, p_uuid.clock_seq_low,
                            p_uuid.node[0], p_uuid.node[1], p_uuid.node[2],
                            p_uuid.node[3], p_uuid.node[4], p_uuid.node[5]);
    return uindex_t(t_length);
}

// Returns 0 to 15, or -1 for a character that is not a hex digit, which the parser below uses as
// its validity test.
static inline int __TsUuidHexValue(char p_char)
{
    if (p_char >= '0' && p_char <= '9')
        return p_char - '0';
    if (p_char >= 'a' && p_char <= 'f')
        return p_char - 'a' + 10;
    if (p_char >= 'A' && p_char <= 'F')
        return p_char - 'A' + 10;
    return -1;
}

bool TsUuidFromCString(const char *p_text, TsUuid &r_uuid)
{
    // The length check comes first so that the fixed offsets below stay inside the text. Braces or
    // surrounding spaces make the text too long and are refused.
    if (p_text == nullptr || strlen(p_text) != 36)
        return false;
    for (int i = 0; i < 36; i++)
    {
        // Dashes must stand exactly between the groups of 8, 4, 4, 4 and 12 digits, and every
        // other position must hold a hex digit of either case.
        bool t_dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (t_dash ? p_text[i] != '-' : __TsUuidHexValue(p_text[i]) < 0)
            return false;
    }

    TsUuid t_uuid;
    // strtoul stops at the dash closing each group. The loop above has ruled out the signs, spaces
    // and 0x prefix it would otherwise accept.
    t_uuid.time_low = uint32_t(strtoul(p_text, nullptr, 16));
    t_uuid.time_mid = uint16_t(strtoul(p_text + 9, nullptr, 16));
    t_uuid.time_hi_and_version = uint16_t(strtoul(p_text + 14, nullptr, 16));
    // These two bytes share one group with no dash between them, so strtoul would take all four
    // digits at once; they are built from digit pairs instead, "a7" giving 0xA7.
    t_uuid.clock_seq_hi_and_variant = uint8_t((__TsUuidHexValue(p_text[19]) << 4) | __TsUuidHexValue(p_text[20]));
    t_uuid.clock_seq_low = uint8_t((__TsUuidHexValue(p_text[21]) << 4) | __TsUuidHexValue(p_text[22]));
    // The pairs start at offset 24, and the last one, for i = 5, uses characters 34 and 35, the
    // end of the text.
    for (int i = 0; i < 6; i++)
        t_uuid.node[i] = uint8_t((__TsUuidHexValue(p_text[24 + i * 2]) << 4) | __TsUuidHexValue(p_text[25 + i * 2]));
    r_uuid = t_uuid;
    return true;
}
