// Classic stack parts and texts: the button and field part records, the
// content records that hold a part's text (and style runs) on each card,
// the two text conversions (scripts and content), the text-style word and
// the table of standard icons. Every record is read inside its block.

#include "objects/hc_stak.h"

// [SECTION] Texts

bool TsHcConvertText(const uint8_t *p_text, uint32_t p_length, bool p_script, char *&r_text)
{
    // At most two characters for each one.
    void *t_block = nullptr;
    // The size is computed in size_t, so the doubling is not done in 32 bits. The extra byte holds
    // the closing zero, and it means that an empty text still gets a block of its own.
    if (!TsMemoryAllocate(size_t(p_length) * 2 + 1, t_block))
        return false;
    char *t_out = static_cast<char *>(t_block);
    size_t n = 0;
    for (uint32_t i = 0; i < p_length; i++)
    {
        uint8_t c = p_text[i];
        // Line ends change in both modes. The replacements below apply to scripts only, so content
        // text keeps one output byte for each input byte.
        if (c == '\r')
            t_out[n++] = '\n';
        else if (p_script && c == 0xAD)
        {
            t_out[n++] = '<';
            t_out[n++] = '>';
        }
        else if (p_script && c == 0xB2)
        {
            t_out[n++] = '<';
            t_out[n++] = '=';
        }
        else if (p_script && c == 0xB3)
        {
            t_out[n++] = '>';
            t_out[n++] = '=';
        }
        else if (p_script && c == 0xC2)
            t_out[n++] = '\\';
        else
            t_out[n++] = char(c);
    }
    // Zero bytes inside the input are copied like others, so a caller that measures the result
    // with strlen sees it end at the first of them.
    t_out[n] = '\0';
    // Set only on success; the caller then holds the new block.
    r_text = t_out;
    return true;
}

uint16_t TsHcConvertTextStyle(uint16_t p_style)
{
    // Must come before the bit tests: 0xFFFF has all their bits set and would otherwise give
    // 0x5157 instead of the plain 0x55.
    if (p_style == 0xFFFF)
        return 0x55;
    // Starts from plain and adds to it, ignoring bits not tested here. For example 0x0300 gives
    // 0x55 + 2 = 0x57, then 0x57 | 0x100 = 0x157.
    uint16_t t_style = 0x55;
    if (p_style & 0x0100) // bold: the weight nibble from 5 to 7
        t_style = uint16_t(t_style + 2);
    if (p_style & 0x0200)
        t_style |= 0x100;
    if (p_style & 0x0400)
        t_style |= 0x1000;
    if (p_style & 0x8000) // group: a link
        t_style |= 0x4000;
    return t_style;
}

// [SECTION] Part records

static bool TsHcCopyString(const uint8_t *p_bytes, uint32_t p_length, char *&r_copy)
{
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(p_length) + 1, t_block))
        return false;
    // An empty string skips the copy, since memcpy must not be given a null pointer even for zero
    // bytes.
    if (p_length != 0)
        memcpy(t_block, p_bytes, p_length);
    static_cast<char *>(t_block)[p_length] = '\0';
    r_copy = static_cast<char *>(t_block);
    return true;
}

bool TsHcPartParse(TsHcSpan p_block, uint32_t p_offset, TsHcpart &r_part, uint16_t &r_size)
{
    // The record opens with its own size, and later reads go through a span cut to that size, so a
    // damaged field cannot run into the next record. On failure r_part may be partly filled and
    // may already hold its name.
    uint16_t t_size = 0;
    TsHcSpan t_record;
    // The record's fixed fields end at 30, where its name begins.
    if (!p_block.u16(p_offset, t_size) || t_size < 30 || !p_block.sub(p_offset, t_size, t_record))
        return false;
    uint16_t t_top = 0, t_left = 0, t_bottom = 0, t_right = 0;
    if (!t_record.u16(2, r_part.id) || !t_record.u8(4, r_part.type) || !t_record.u8(5, r_part.flags_a) ||
        !t_record.u16(6, t_top) || !t_record.u16(8, t_left) || !t_record.u16(10, t_bottom) ||
        !t_record.u16(12, t_right) || !t_record.u8(14, r_part.flags_b) || !t_record.u8(15, r_part.style) ||
        !t_record.u16(16, r_part.title_width) || !t_record.u16(18, r_part.icon) || !t_record.u8(21, r_part.align) ||
        !t_record.u16(22, r_part.font_id) || !t_record.u16(24, r_part.text_size) ||
        !t_record.u16(26, r_part.text_style_raw) || !t_record.u16(28, r_part.text_height))
        return false;
    // The edges are signed 16-bit values, widened before the subtraction, and the last one counts
    // as inside: left -10 and right 20 give a width of 31.
    int32_t t_width = int32_t(int16_t(t_right)) - int16_t(t_left) + 1;
    int32_t t_height = int32_t(int16_t(t_bottom)) - int16_t(t_top) + 1;
    // A right edge one below the left gives width 0 and is accepted; anything smaller refuses the
    // record.
    if (t_width < 0 || t_height < 0)
        return false;
    r_part.left = int16_t(t_left);
    r_part.top = int16_t(t_top);
    r_part.width = uint16_t(t_width);
    r_part.height = uint16_t(t_height);
    r_part.text_style = TsHcConvertTextStyle(r_part.text_style_raw);
    // Set before the kind is checked, so that the caller can step over a record of another kind as
    // well.
    r_size = t_size;
    // Buttons and fields only: other kinds are skipped by their size.
    if (r_part.type != 1 && r_part.type != 2)
        return true;
    uint32_t t_name_length = 0;
    if (!t_record.cstring(30, t_name_length) || !TsHcCopyString(t_record.bytes + 30, t_name_length, r_part.name))
        return false;
    // After the name's zero, one byte, then the script.
    uint64_t t_script = 30 + uint64_t(t_name_length) + 2;
    // With a name of 4 characters the zero is at 34, the skipped byte at 35 and the script at 36.
    // A record that ends by there, or has a zero there, is a part without a script: r_part.script
    // is left as it was and the parse still succeeds.
    if (t_script < t_record.length && t_record.bytes[t_script] != 0)
    {
        uint32_t t_length = 0;
        if (!t_record.cstring(t_script, t_length) ||
            !TsHcConvertText(t_record.bytes + t_script, t_length, true, r_part.script))
            return false;
    }
    return true;
}

// [SECTION] Content records

bool TsHcTextParse(TsHcSpan p_block, uint32_t p_offset, uint32_t p_version, TsHctext &r_text, uint32_t &r_next)
{
    uint16_t t_id = 0;
    if (!p_block.u16(p_offset, t_id))
        return false;
    // The sign of the id tells whose part the text belongs to: 0xFFFB is -5, so card_part is set
    // and the id becomes 5. Negating in 32 bits keeps -32768 from overflowing.
    if (int16_t(t_id) < 0)
    {
        r_text.card_part = true;
        t_id = uint16_t(-int32_t(int16_t(t_id)));
    }
    r_text.part_id = t_id;
    const uint8_t *t_chars = nullptr;
    uint32_t t_length = 0;
    // Version 1 has no length word and no style runs: the text follows the id and ends at a zero
    // byte.
    if (p_version == 1)
    {
        if (!p_block.cstring(uint64_t(p_offset) + 2, t_length))
            return false;
        t_chars = p_block.bytes + p_offset + 2;
        // Two bytes of id and one closing zero around the text: at offset 100 with 10 characters,
        // the next record is at 113.
        r_next = p_offset + t_length + 3;
    }
    else
    {
        uint16_t L = 0;
        uint8_t t_first = 0;
        // L counts the bytes after the length word. It cannot be 0, because the first of them
        // tells whether style runs follow.
        if (!p_block.u16(uint64_t(p_offset) + 2, L) || L == 0 || !p_block.has(uint64_t(p_offset) + 4, L) ||
            !p_block.u8(uint64_t(p_offset) + 4, t_first))
            return false;
        uint64_t t_at = uint64_t(p_offset) + 4;
        if (t_first & 0x80)
        {
            uint16_t t_word = 0;
            if (!p_block.u16(t_at, t_word))
                return false;
            // The top bit is only the mark tested above; the rest is the size of the style bytes.
            // 0x800A gives S = 10, hence (10 - 2) / 4 = 2 runs.
            uint32_t S = t_word & 0x7FFF;
            // The style bytes count their own word and lie inside the record.
            if (S < 2 || S > L)
                return false;
            for (uint32_t k = 0; k < (S - 2) / 4; k++)
            {
                // Runs are stored flat, as an offset followed by its style, in record order.
                uint16_t t_offset = 0, t_style = 0;
                if (!p_block.u16(t_at + 2 + 4 * k, t_offset) || !p_block.u16(t_at + 4 + 4 * k, t_style) ||
                    !r_text.runs.push(t_offset) || !r_text.runs.push(t_style))
                    return false;
            }
            t_chars = p_block.bytes + t_at + S;
            t_length = L - S;
        }
        else
        {
            // Without style runs a single byte stands before the text, so L = 1 means an empty
            // text.
            t_chars = p_block.bytes + t_at + 1;
            t_length = L - 1u;
        }
        // Records start at even distances, so an odd L is padded: at offset 100, both L = 7 and L
        // = 8 lead to 112.
        r_next = uint32_t(uint64_t(p_offset) + ((uint64_t(L) + 1) & ~uint64_t(1)) + 4);
    }
    // Converted as content, not script: a replacement by two characters would shift the text
    // against the run offsets.
    if (!TsHcConvertText(t_chars, t_length, false, r_text.text))
        return false;
    r_text.text_length = uint32_t(strlen(r_text.text));
    // A list with runs is closed by the text length, which gives the last run its end and makes
    // the count odd: runs at 0 and 3 in 12 characters give 0, style, 3, style, 12. A text without
    // runs keeps an empty list.
    return r_text.runs.count() == 0 || r_text.runs.push(uint16_t(t_length > 0xFFFF ? 0xFFFF : t_length));
}

// [SECTION] Standard icons

// Icon ids of the classic environment and the engine's own icons that
// stand for them; the first match wins.
static const uint16_t kTsHcIcons[][2] = {
    {24694, 330}, {2002, 361}, {1000, 344}, {1001, 344}, {1002, 379}, {1003, 379}, {1004, 342}, {1005, 343},
    {1006, 359}, {1007, 335}, {1008, 336}, {1019, 359}, {26884, 379}, {18814, 339}, {27056, 356}, {15420, 320},
    {16560, 321}, {6720, 396}, {16692, 325}, {3584, 324}, {24317, 319}, {29903, 322}, {1014, 320}, {1013, 321},
    {1012, 396}, {29019, 325}, {2730, 324}, {30557, 319}, {26865, 322}, {9301, 320}, {27009, 321}, {2162, 396},
    {32488, 325}, {2335, 324}, {5472, 319}, {766, 322}, {902, 320}, {26425, 321}, {29114, 396}, {4895, 325},
    {6724, 324}, {21449, 319}, {24830, 322}, {17779, 367}, {8419, 368}, {7417, 396}, {26020, 365}, {15279, 366},
    {19381, 367}, {22308, 368}, {14953, 396}, {6464, 601}, {6179, 602}, {3835, 601}, {29484, 602}, {9120, 601},
    {19162, 602}, {1016, 601}, {32650, 602}, {1011, 351}, {11045, 352}, {20098, 350}, {21700, 353}, {20689, 352},
    {21847, 353}, {1017, 387}, {10610, 388}, {20696, 387}, {17481, 345}, {3430, 345}, {11645, 346}, {4432, 337},
    {20965, 369}, {17357, 369}, {21209, 338}, {8961, 338}, {22855, 338}, {4263, 338}, {15972, 337}, {20186, 348},
    {32670, 344}, {26635, 330}, {25002, 330}, {32462, 330}, {21060, 361}, {2507, 361}, {31685, 361}, {1020, 361},
    {23078, 330}, {19678, 362}, {2478, 363}, {14767, 364}, {1018, 370}, {1015, 328}, {1009, 354}, {8538, 378},
    {9761, 370}, {7012, 358}, {13149, 330}, {16344, 395}, {17343, 380}, {12195, 342}, {28023, 360}, {28024, 360},
    {28022, 360}, {18222, 358}, {18223, 358}, {290, 395}, {25309, 383}, {24753, 339}, {21437, 371}, {31885, 343},
    {29589, 330}, {16735, 357}, {21711, 344}, {17214, 356}, {6544, 605}, {11260, 606}, {7142, 395}, {18607, 389},
    {21573, 805}, {21574, 806}, {21575, 807}, {21576, 808}, {24694, 361}, {6560, 384}, {6491, 389}, {12722, 338},
    {24081, 341}, {27328, 350}, {22978, 350}, {15993, 350}, {2181, 353}, {13744, 352}, {13745, 352}, {8323, 352},
    {10935, 352}, {17838, 387}, {17896, 388}, {17890, 387}, {17937, 387}, {23613, 388}, {8348, 321}, {8347, 320},
    {8979, 368}, {8964, 367}, {8980, 361}, {6044, 321}, {6043, 320}, {28811, 368}, {28810, 367}, {8350, 368},
    {8349, 367}, {23717, 368}, {23718, 367}, {29654, 378}, {27774, 370}, {3071, 304}, {3358, 385}, {27969, 368},
    {9104, 368}, {10181, 348}, {12411, 361}, {19638, 361}, {17264, 330}, {11714, 330}, {17169, 330}, {3333, 330},
    {11216, 330}, {16321, 330}, {2101, 372}, {2102, 373}, {2103, 374}, {2104, 375}, {2105, 376}, {2106, 377},
    {26665, 394}, {49012, 386}, {59013, 394}, {49014, 386}, {49044, 394}, {49045, 394}, {49046, 393}, {49047, 392},
    {49048, 391}, {49049, 390}, {49056, 339}, {49124, 348}, {65535, 605}, {1, 604}, {2, 331}, {59457, 349},
};

uint32_t TsHcMapIcon(uint16_t p_icon, bool p_stack_has_icon)
{
    // Tested first, so that 0 stays "no icon" whatever the second argument says.
    if (p_icon == 0)
        return 0;
    // The stack's own icon wins over the table: 1000 stays 1000 here, but becomes 344 when the
    // stack has no such icon.
    if (p_stack_has_icon)
        return p_icon;
    // The order of the table matters: 24694 is listed twice, and the earlier entry makes it 330.
    for (const auto &t_pair : kTsHcIcons)
        if (t_pair[0] == p_icon)
            return t_pair[1];
    return 330;
}
