// The two text routines of the RTF reader and writer: bytes of a legacy
// encoding into UTF-16, and UTF-16 split into runs that can be written as
// native (MacRoman) bytes and runs that cannot.

#include "text/styled_text_object.h"

#include "system/system.h"

#include <cstring>

// [SECTION] Legacy bytes into UTF-16

bool TsTextEncodeToUnicode(uint32_t p_encoding, const void *p_bytes, uint32_t p_count, void *p_output,
                           uint32_t p_capacity, uint32_t &r_written)
{
    if (p_encoding == 0)
    {
        r_written = 0;
        return true;
    }
    if (p_encoding == 1)
    {
        // Each byte is the code unit of the same value.
        uint64_t t_needed = uint64_t(p_count) * 2;
        r_written = t_needed > UINT32_MAX ? UINT32_MAX : uint32_t(t_needed);
        if (t_needed > p_capacity)
            return false;
        const uint8_t *t_in = static_cast<const uint8_t *>(p_bytes);
        uint16_t *t_out = static_cast<uint16_t *>(p_output);
        for (uint32_t i = 0; i < p_count; i++)
            t_out[i] = t_in[i];
        return true;
    }
    return TsSTextConvertToUnicode(p_encoding, p_bytes, p_count, p_output, p_capacity, r_written);
}

// [SECTION] Native runs

namespace
{

// The MacRoman letters that are a Latin letter and one combining mark: the
// letter, the mark and the byte, from the standard decompositions.
struct MacRomanPair
{
    uint16_t base;
    uint16_t mark;
    uint8_t byte;
};

const MacRomanPair s_macroman_pairs[] = {
    {'A', 0x0300, 0xCB}, {'A', 0x0301, 0xE7}, {'A', 0x0302, 0xE5}, {'A', 0x0303, 0xCC}, {'A', 0x0308, 0x80},
    {'A', 0x030A, 0x81}, {'C', 0x0327, 0x82}, {'E', 0x0300, 0xE9}, {'E', 0x0301, 0x83}, {'E', 0x0302, 0xE6},
    {'E', 0x0308, 0xE8}, {'I', 0x0300, 0xED}, {'I', 0x0301, 0xEA}, {'I', 0x0302, 0xEB}, {'I', 0x0308, 0xEC},
    {'N', 0x0303, 0x84}, {'O', 0x0300, 0xF1}, {'O', 0x0301, 0xEE}, {'O', 0x0302, 0xEF}, {'O', 0x0303, 0xCD},
    {'O', 0x0308, 0x85}, {'U', 0x0300, 0xF4}, {'U', 0x0301, 0xF2}, {'U', 0x0302, 0xF3}, {'U', 0x0308, 0x86},
    {'Y', 0x0308, 0xD9}, {'a', 0x0300, 0x88}, {'a', 0x0301, 0x87}, {'a', 0x0302, 0x89}, {'a', 0x0303, 0x8B},
    {'a', 0x0308, 0x8A}, {'a', 0x030A, 0x8C}, {'c', 0x0327, 0x8D}, {'e', 0x0300, 0x8F}, {'e', 0x0301, 0x8E},
    {'e', 0x0302, 0x90}, {'e', 0x0308, 0x91}, {'i', 0x0300, 0x93}, {'i', 0x0301, 0x92}, {'i', 0x0302, 0x94},
    {'i', 0x0308, 0x95}, {'n', 0x0303, 0x96}, {'o', 0x0300, 0x98}, {'o', 0x0301, 0x97}, {'o', 0x0302, 0x99},
    {'o', 0x0303, 0x9B}, {'o', 0x0308, 0x9A}, {'u', 0x0300, 0x9D}, {'u', 0x0301, 0x9C}, {'u', 0x0302, 0x9E},
    {'u', 0x0308, 0x9F}, {'y', 0x0308, 0xD8},
};

bool MapPairToNative(uint16_t p_base, uint16_t p_mark, uint8_t &r_byte)
{
    if (p_base < 0x41 || p_base > 0x7A || p_mark < 0x300 || p_mark > 0x327)
        return false;
    for (const MacRomanPair &t_pair : s_macroman_pairs)
        if (t_pair.base == p_base && t_pair.mark == p_mark)
        {
            r_byte = t_pair.byte;
            return true;
        }
    return false;
}

// The character at [p_at]: its code point and its units (a surrogate pair
// is two).
codepoint_t CharacterAt(const uint16_t *p_units, uint32_t p_count, uint32_t p_at, uint32_t &r_units)
{
    uint16_t t_unit = p_units[p_at];
    if (t_unit >= 0xD800 && t_unit <= 0xDBFF && p_at + 1 < p_count && p_units[p_at + 1] >= 0xDC00 &&
        p_units[p_at + 1] <= 0xDFFF)
    {
        r_units = 2;
        return 0x10000 + ((codepoint_t(t_unit) - 0xD800) << 10) + (codepoint_t(p_units[p_at + 1]) - 0xDC00);
    }
    r_units = 1;
    return t_unit;
}

// The length in units of the cluster at [p_at]: a base character and every
// combining character of 0x300 or above after it.
uint32_t ClusterAt(const uint16_t *p_units, uint32_t p_count, uint32_t p_at)
{
    uint32_t t_units = 0;
    (void)CharacterAt(p_units, p_count, p_at, t_units); // only the character's length is wanted
    uint32_t t_end = p_at + t_units;
    while (t_end < p_count)
    {
        uint32_t t_next = 0;
        codepoint_t t_char = CharacterAt(p_units, p_count, t_end, t_next);
        if (t_char < 0x300 || !TsUnicodeCodepointIsCombiner(t_char))
            break;
        t_end += t_next;
    }
    return t_end - p_at;
}

// Whether the cluster of [p_length] units at [p_units] is one native byte.
bool ClusterToNative(const uint16_t *p_units, uint32_t p_length, uint8_t &r_byte)
{
    if (p_length == 1)
    {
        uint16_t t_unit = p_units[0];
        if (t_unit < 0x80)
        {
            r_byte = uint8_t(t_unit);
            return true;
        }
        if (t_unit >= 0xD800 && t_unit <= 0xDFFF)
            return false;
        char_t t_native = 0;
        if (!TsUnicodeMapToNativeSingleton_MacRoman(t_unit, t_native))
            return false;
        r_byte = uint8_t(t_native);
        return true;
    }
    if (p_length == 2)
    {
        // A surrogate pair is two units too, and never maps.
        if (p_units[0] >= 0xD800 && p_units[0] <= 0xDFFF)
            return false;
        return MapPairToNative(p_units[0], p_units[1], r_byte);
    }
    return false;
}

} // namespace

void TsTextRunnify(const uint16_t *p_units, uint32_t p_count, uint8_t *r_bytes, uint32_t &r_consumed,
                   uint32_t &r_written)
{
    r_consumed = 0;
    r_written = 0;
    if (p_count == 0)
        return;
    uint8_t t_byte = 0;
    uint32_t t_length = ClusterAt(p_units, p_count, 0);
    bool t_native = ClusterToNative(p_units, t_length, t_byte);
    uint32_t t_at = 0;
    while (t_at < p_count)
    {
        t_length = ClusterAt(p_units, p_count, t_at);
        bool t_maps = ClusterToNative(p_units + t_at, t_length, t_byte);
        if (t_maps != t_native)
            break;
        if (t_maps)
            r_bytes[r_written++] = t_byte;
        t_at += t_length;
    }
    r_consumed = t_at;
}
