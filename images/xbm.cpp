// The XBM reader: "#define" lines give the image name, size and hot spot;
// the byte array after the "_bits[] = {" line gives the rows, the leftmost
// pixel of each byte in its lowest bit.

#include "images/xbm.h"
#include "images/xbm_lines.h"

#include <cstdio>
#include <cstring>
#include <new>

// Turns the text of a one-bit image into a single 32-bit bitmap in two stages that share the
// stream and the line buffer. LoadHeader takes lines for as long as they start with "#", has
// c_bitmap_split_define sort each one through this suffix table, and then checks that the line
// that ended the loop is the array's declaration. LoadFrames has to follow on the same stream,
// since it begins with the very next line and counts bytes by the size found before. It draws
// numbers with xbm_parse_hex and fetches another line whenever that finds none, so line breaks
// need not match rows.
static const struct
{
    // Compared with the end of the define's name. No entry is the ending of another, so the order
    // of the table does not matter.
    const char *suffix;
    c_bitmap_define kind;
} s_define_suffixes[] = {
    {"_width", kTsBitmapDefineWidth},          {"_height", kTsBitmapDefineHeight},
    {"_x_hot", kTsBitmapDefineXHot},           {"_y_hot", kTsBitmapDefineYHot},
    {"_format", kTsBitmapDefineFormat},        {"_ncolors", kTsBitmapDefineColorCount},
    {"_chars_per_pixel", kTsBitmapDefineCharsPerPixel},
};

// The outputs are written only when the line is accepted, because xbm_parse_decimal too leaves its
// result alone on failure.
bool c_bitmap_split_define(const char *p_line, uint32_t &r_name_start, uint32_t &r_name_length, c_bitmap_define &r_kind,
                           int32_t &r_value)
{
    if (strncmp(p_line, "#define ", 8) != 0)
        return false;
    uint32_t i = 8;
    while (p_line[i] == ' ')
        i++;
    uint32_t t_name_start = i;
    while (p_line[i] != '\0' && p_line[i] != ' ')
        i++;
    if (p_line[i] != ' ')
        return false;
    uint32_t t_name_length = i - t_name_start;
    while (p_line[i] == ' ')
        i++;
    // The rest is the value; line-end characters a CR LF file leaves are
    // not part of it.
    uint32_t t_end = uint32_t(strlen(p_line));
    while (t_end > i && (p_line[t_end - 1] == '\r' || p_line[t_end - 1] == '\t' || p_line[t_end - 1] == ' '))
        t_end--;
    // An empty value or one with other text behind the number fails here, and with it the whole
    // line.
    if (!xbm_parse_decimal(p_line + i, t_end - i, r_value))
        return false;
    c_bitmap_define t_kind = kTsBitmapDefineNone;
    for (const auto &t_entry : s_define_suffixes)
    {
        uint32_t t_length = uint32_t(strlen(t_entry.suffix));
        // The length test comes first so that the comparison never starts before the name.
        // "foo_width" has 9 characters and the suffix 6, which leaves "foo" with length 3; a name
        // without a known suffix keeps its full length.
        if (t_name_length >= t_length &&
            memcmp(p_line + t_name_start + t_name_length - t_length, t_entry.suffix, t_length) == 0)
        {
            t_kind = t_entry.kind;
            t_name_length -= t_length;
            break;
        }
    }
    r_name_start = t_name_start;
    r_name_length = t_name_length;
    r_kind = t_kind;
    return true;
}

bool TsXBMImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot,
                                  TsStringRef &r_name, uint32_t &r_frame_count)
{
    char t_name[sizeof(m_line)] = {};
    bool t_have_name = false;
    int64_t t_width = 0, t_height = 0, t_xhot = 0, t_yhot = 0;
    for (;;)
    {
        if (!xbm_read_line(m_stream, m_line, sizeof(m_line)))
            return false;
        // The line that ends the loop stays in the buffer, where the declaration check below needs
        // it.
        if (m_line[0] != '#')
            break;
        uint32_t t_start, t_length;
        c_bitmap_define t_kind;
        int32_t t_value;
        // Any "#" line that is not a define with a decimal value fails the header, even if its
        // name would have been ignored.
        if (!c_bitmap_split_define(m_line, t_start, t_length, t_kind, t_value))
            return false;
        if (t_kind == kTsBitmapDefineNone)
            continue;
        // The first define of a known kind names the image; defines of any
        // other name are ignored.
        if (!t_have_name)
        {
            // The name is part of the line buffer, which has the same size as this array, so it
            // fits together with its terminator.
            memcpy(t_name, m_line + t_start, t_length);
            t_name[t_length] = '\0';
            t_have_name = true;
        }
        else if (strlen(t_name) != t_length || memcmp(t_name, m_line + t_start, t_length) != 0)
            continue;
        switch (t_kind)
        {
        case kTsBitmapDefineWidth:
            t_width = t_value;
            // The centre serves as hot spot until an "_x_hot" line replaces it: a width of 17
            // gives 8.
            t_xhot = t_value / 2;
            break;
        case kTsBitmapDefineHeight:
            t_height = t_value;
            t_yhot = t_value / 2;
            break;
        case kTsBitmapDefineXHot:
            t_xhot = t_value;
            break;
        case kTsBitmapDefineYHot:
            t_yhot = t_value;
            break;
        default:
            break;
        }
    }
    // The declaration names the image: "NAME_bits[] = {".
    if (!t_have_name || t_width <= 0 || t_height <= 0)
        return false;
    char t_declaration[sizeof(m_line) + 16];
    snprintf(t_declaration, sizeof(t_declaration), "%s_bits[] = {", t_name);
    // A search rather than a comparison from the start, so type words may stand before the name.
    if (strstr(m_line, t_declaration) == nullptr)
        return false;
    // Made last, so that no later failure has to release it.
    TsStringRef t_string;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)), t_string))
        return false;
    r_width = uint32_t(t_width);
    r_height = uint32_t(t_height);
    r_xhot = uint32_t(t_xhot);
    r_yhot = uint32_t(t_yhot);
    r_name = t_string;
    r_frame_count = 1;
    return true;
}

// Parses a hexadecimal number at [x_position] of the line: leading white
// space, an optional "0x", then at least one digit; the low 8 bits count.
static bool xbm_parse_hex(const char *p_line, uint32_t &x_position, uint8_t &r_value)
{
    uint32_t i = x_position;
    while (p_line[i] == ' ' || p_line[i] == '\t' || p_line[i] == '\r' || p_line[i] == '\n')
        i++;
    // The prefix is skipped only if a digit follows it. Each character is looked at only after the
    // one before it matched, so the test cannot run past the terminator.
    if (p_line[i] == '0' && (p_line[i + 1] == 'x' || p_line[i + 1] == 'X') && xbm_hex_digit(p_line[i + 2]) >= 0)
        i += 2;
    if (xbm_hex_digit(p_line[i]) < 0)
        return false;
    uint32_t t_value = 0;
    while (xbm_hex_digit(p_line[i]) >= 0)
        t_value = t_value << 4 | uint32_t(xbm_hex_digit(p_line[i++]));
    r_value = uint8_t(t_value);
    x_position = i;
    return true;
}

bool TsXBMImageLoader::LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    // Rows are padded to whole bytes: 10 pixels take 2 bytes.
    uint32_t t_row_bytes = (m_width + 7) / 8;
    // Every byte value takes a character at least.
    int64_t t_left = xbm_bytes_left(m_stream);
    if (t_left >= 0 && uint64_t(t_left) < uint64_t(t_row_bytes) * m_height)
        return false;
    TsImageBitmap *t_bitmap = nullptr;
    uint8_t *t_row = nullptr;
    if (!TsImageBitmapCreate(m_width, m_height, t_bitmap) || !TsMemoryNewArray(t_row_bytes, t_row))
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    // The values begin on the line after the declaration.
    bool t_ok = xbm_read_line(m_stream, m_line, sizeof(m_line));
    uint32_t t_position = 0;
    for (uint32_t y = 0; t_ok && y < m_height; y++)
    {
        for (uint32_t k = 0; t_ok && k < t_row_bytes; k++)
        {
            // A failed parse leaves the position unchanged, so it is reset by hand before the next
            // line is searched from its start.
            while (!xbm_parse_hex(m_line, t_position, t_row[k]))
            {
                t_position = 0;
                if (!xbm_read_line(m_stream, m_line, sizeof(m_line)))
                {
                    t_ok = false;
                    break;
                }
            }
            // The separator after the number.
            if (t_ok && m_line[t_position] != '\0')
                t_position++;
        }
        if (!t_ok)
            break;
        uint32_t *t_out =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
        // Pixel 10 is bit 2 of byte 1. The top byte is 0xFF in both cases, so every pixel is
        // opaque.
        for (uint32_t x = 0; x < m_width; x++)
            t_out[x] = (t_row[x >> 3] >> (x & 7)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    TsMemoryDeleteArray(t_row);
    if (t_ok)
        t_ok = xbm_give_frame(t_bitmap, r_frames, r_count);
    // The frame array takes the bitmap over only on success, so this frees it after a decoding
    // failure as well as after a failed hand-over, never twice.
    if (!t_ok)
        TsImageFreeBitmap(t_bitmap);
    return t_ok;
}

bool TsImageLoaderCreateForXBMStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    TsXBMImageLoader *t_loader = new (std::nothrow) TsXBMImageLoader(p_stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}
