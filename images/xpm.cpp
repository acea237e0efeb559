// The XPM reader (version 3): the "/* XPM */" line, the declaration, the
// values line, a colour table of codes with key and value pairs, then one
// quoted string of codes per row.

#include "images/xpm.h"
#include "images/xbm_lines.h"

#include "startup/uidc.h"

#include <algorithm>
#include <cstdio>
#include <new>

// The colour keys by rank: a later value replaces an earlier one only when
// its key ranks at least as high.
static const char *const s_xpm_keys[] = {"s", "m", "g4", "g", "c"};

// The rank of the word [p_start, p_end) as a key, -1 when it is none.
static int xpm_key_rank(const char *p_text, uint32_t p_start, uint32_t p_end)
{
    // Lengths must agree as well as characters, otherwise "g" would also match the start of "g4".
    for (int i = 0; i < 5; i++)
        if (strlen(s_xpm_keys[i]) == p_end - p_start && memcmp(s_xpm_keys[i], p_text + p_start, p_end - p_start) == 0)
            return i;
    return -1;
}

static inline bool xpm_is_separator(char p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '"' || p_char == ',';
}

// A comma is missing here on purpose of the word rule: it is skipped before a word but kept inside
// one. All characters that end a word are separators too, so a word that starts after
// xpm_skip_separators is empty only at the end of the text.
static inline bool xpm_ends_word(char p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '"';
}

static uint32_t xpm_skip_separators(const char *p_text, uint32_t p_position, uint32_t p_end)
{
    while (p_position < p_end && xpm_is_separator(p_text[p_position]))
        p_position++;
    return p_position;
}

static uint32_t xpm_word_end(const char *p_text, uint32_t p_position, uint32_t p_end)
{
    while (p_position < p_end && !xpm_ends_word(p_text[p_position]))
        p_position++;
    return p_position;
}

// The bounds are half-open offsets into the line: "a c #FFFFFF" with its quotes gives 1 and 12.
// Taking the last quote instead of the next one lets a code contain a quote itself.
bool c_get_string_content_bounds(const char *p_text, uint32_t &r_start, uint32_t &r_end)
{
    const char *t_first = strchr(p_text, '"');
    if (t_first == nullptr)
        return false;
    // The search starts behind the first quote, so a lone quote is not paired with itself.
    const char *t_last = strrchr(t_first + 1, '"');
    if (t_last == nullptr)
        return false;
    r_start = uint32_t(t_first + 1 - p_text);
    r_end = uint32_t(t_last - p_text);
    return true;
}

// Colour names may consist of several words: from behind the "c" of "c light blue m white" the
// value is "light blue", as "m" is a key. The first word is taken without that test, so a value
// may look like a key.
bool xpm_next_color(const char *p_text, uint32_t p_position, uint32_t p_end, uint32_t &r_start, uint32_t &r_end)
{
    uint32_t t_start = xpm_skip_separators(p_text, p_position, p_end);
    uint32_t t_end = xpm_word_end(p_text, t_start, p_end);
    if (t_end == t_start)
        return false;
    // Following words join the value until a key or the end.
    for (;;)
    {
        uint32_t t_next = xpm_skip_separators(p_text, t_end, p_end);
        if (t_next >= p_end)
            break;
        uint32_t t_next_end = xpm_word_end(p_text, t_next, p_end);
        if (t_next_end == t_next || xpm_key_rank(p_text, t_next, t_next_end) >= 0)
            break;
        // The end moves only once a word is accepted, which keeps the separators before a key out
        // of the value.
        t_end = t_next_end;
    }
    r_start = t_start;
    r_end = t_end;
    return true;
}

// Tries "#" with six digits, then the colour name table, then "none". The order matters, as "none"
// is reached only when the table does not know it.
bool xpm_parse_color(const char *p_text, uint32_t p_start, uint32_t p_end, uint32_t &r_pixel)
{
    uint32_t t_length = p_end - p_start;
    const char *t_value = p_text + p_start;
    if (t_length == 7 && t_value[0] == '#')
    {
        uint32_t t_pixel = 0xFF000000u;
        for (uint32_t i = 1; i < 7; i++)
        {
            int t_digit = xbm_hex_digit(t_value[i]);
            if (t_digit < 0)
                return false;
            // The first digit lands at bit 20 and the last at bit 0, so "#12AB34" gives
            // 0xFF12AB34.
            t_pixel |= uint32_t(t_digit) << (4 * (6 - i));
        }
        r_pixel = t_pixel;
        return true;
    }
    TsStringRef t_name;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_value), t_length, t_name))
        return false;
    TsColor t_color = {};
    bool t_known = TsUIDC::lookupcolor(t_name, t_color);
    TsValueRelease(t_name);
    if (t_known)
    {
        // The upper byte of each 16-bit channel is kept: 0x8000 becomes 0x80.
        r_pixel = 0xFF000000u | uint32_t(t_color.red >> 8) << 16 | uint32_t(t_color.green >> 8) << 8 | (t_color.blue >> 8);
        return true;
    }
    if (t_length == 4 && memcmp(t_value, "none", 4) == 0)
    {
        // The only result with a zero top byte; LoadFrames recognises transparency by this exact
        // value.
        r_pixel = 0;
        return true;
    }
    return false;
}

// The values line: a double quote, then width, height, colour count and
// characters per pixel as decimal numbers apart by white space (more
// values may follow). Numbers beyond 32 bits fail.
static bool xpm_read_values(const char *p_line, int32_t &r_width, int32_t &r_height, int32_t &r_colors, int32_t &r_cpp)
{
    if (p_line[0] != '"')
        return false;
    // Lets one loop fill the four results in the order of the file.
    int32_t *t_values[4] = {&r_width, &r_height, &r_colors, &r_cpp};
    uint32_t i = 1;
    for (int k = 0; k < 4; k++)
    {
        while (p_line[i] == ' ' || p_line[i] == '\t')
            i++;
        uint32_t t_start = i;
        // A sign is accepted so that a negative number parses; LoadHeader then refuses it by
        // range.
        if (p_line[i] == '-' || p_line[i] == '+')
            i++;
        while (p_line[i] >= '0' && p_line[i] <= '9')
            i++;
        if (!xbm_parse_decimal(p_line + t_start, i - t_start, *t_values[k]))
            return false;
    }
    return true;
}

// The tables belong to the loader: LoadHeader makes them and LoadFrames still needs them.
TsXPMImageLoader::~TsXPMImageLoader()
{
    TsMemoryDeleteArray(m_colors);
    TsMemoryDeleteArray(m_codes);
    TsMemoryDeleteArray(m_order);
}

// Reads the characters as digits in base 256, so a code can be sorted and compared as one number:
// "ab" gives 97 * 256 + 98 = 24930.
static inline uint32_t xpm_fold(const char *p_chars, uint32_t p_count)
{
    uint32_t t_code = 0;
    for (uint32_t i = 0; i < p_count; i++)
        t_code = t_code * 256 + uint8_t(p_chars[i]);
    return t_code;
}

bool TsXPMImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot,
                                  TsStringRef &r_name, uint32_t &r_frame_count)
{
    // Only version 3: "/* XPM */".
    if (!xbm_read_line(m_stream, m_line, sizeof(m_line)) || strncmp(m_line, "/* XPM", 6) != 0 ||
        strstr(m_line + 6, " */") == nullptr)
        return false;
    if (!xbm_read_line(m_stream, m_line, sizeof(m_line)) || strncmp(m_line, "static char", 11) != 0)
        return false;
    if (!xbm_read_line(m_stream, m_line, sizeof(m_line)))
        return false;
    while (strncmp(m_line, "/*", 2) == 0)
    {
        // A comment may span lines. The line that closes it is dropped whole, so the values must
        // start on a line of their own.
        while (strstr(m_line, "*/") == nullptr)
            if (!xbm_read_line(m_stream, m_line, sizeof(m_line)))
                return false;
        if (!xbm_read_line(m_stream, m_line, sizeof(m_line)))
            return false;
    }
    int32_t t_width, t_height, t_colors, t_cpp;
    if (!xpm_read_values(m_line, t_width, t_height, t_colors, t_cpp))
        return false;
    if (t_width <= 0 || t_height <= 0 || t_colors < 0 || t_cpp <= 0)
        return false;
    // Each colour takes a line of its own: a count the stream cannot hold is
    // refused before its tables are made.
    int64_t t_left = xbm_bytes_left(m_stream);
    if (t_left >= 0 && int64_t(t_colors) > t_left)
        return false;

    uint32_t t_count = uint32_t(t_colors), t_chars = uint32_t(t_cpp);
    TsMemoryDeleteArray(m_colors);
    TsMemoryDeleteArray(m_codes);
    TsMemoryDeleteArray(m_order);
    // Cleared before anything can fail, or the destructor would free the old tables a second time
    // after an early return.
    m_colors = m_codes = m_order = nullptr;
    m_color_count = 0;
    // A count of zero is allowed, and one element is then requested so that no empty array is
    // asked for.
    if (!TsMemoryNewArray(t_count != 0 ? t_count : 1, m_colors) || !TsMemoryNewArray(t_count != 0 ? t_count : 1, m_codes) ||
        !TsMemoryNewArray(t_count != 0 ? t_count : 1, m_order))
        return false;
    for (uint32_t t_color = 0; t_color < t_count; t_color++)
    {
        if (!xbm_read_line(m_stream, m_line, sizeof(m_line)))
            return false;
        if (strncmp(m_line, "/*", 2) == 0 && !xbm_read_line(m_stream, m_line, sizeof(m_line)))
            return false;
        uint32_t t_start, t_end;
        // The length test also guarantees that the code can be read and that the search for keys
        // starts within the string.
        if (!c_get_string_content_bounds(m_line, t_start, t_end) || t_end - t_start < t_chars)
            return false;
        // The code is cut off by length before any splitting, because blanks and commas are valid
        // code characters.
        m_codes[t_color] = xpm_fold(m_line + t_start, t_chars);
        // Below every rank, so the first key is always taken.
        int t_taken_rank = -1;
        uint32_t t_position = t_start + t_chars;
        for (;;)
        {
            t_position = xpm_skip_separators(m_line, t_position, t_end);
            if (t_position >= t_end)
                break;
            uint32_t t_key_end = xpm_word_end(m_line, t_position, t_end);
            int t_rank = xpm_key_rank(m_line, t_position, t_key_end);
            // Text that is no key ends the line, but a colour found before it stands.
            if (t_rank < 0)
                break;
            uint32_t t_value_start, t_value_end;
            if (!xpm_next_color(m_line, t_key_end, t_end, t_value_start, t_value_end))
                break;
            // With "c red m white" the rank of "m" is lower, so red stays and the second value is
            // not even parsed; an unknown name there does no harm.
            if (t_rank >= t_taken_rank)
            {
                uint32_t t_pixel;
                if (!xpm_parse_color(m_line, t_value_start, t_value_end, t_pixel))
                    return false;
                m_colors[t_color] = t_pixel;
                t_taken_rank = t_rank;
            }
            t_position = t_value_end;
        }
        if (t_taken_rank < 0)
            return false;
    }
    // Colour numbers in order of code, the first of equal codes first.
    for (uint32_t i = 0; i < t_count; i++)
        m_order[i] = i;
    // Sorting the numbers instead of the tables keeps each code and its colour at the same index.
    std::stable_sort(m_order, m_order + t_count, [&](uint32_t a, uint32_t b) { return m_codes[a] < m_codes[b]; });
    // Set only after the tables are filled and sorted, since LookUp relies on both.
    m_color_count = t_count;
    m_chars_per_pixel = t_chars;
    r_width = uint32_t(t_width);
    r_height = uint32_t(t_height);
    r_xhot = 0;
    r_yhot = 0;
    r_name = nullptr;
    r_frame_count = 1;
    return true;
}

// A binary search over m_order that lands on the first of equal codes, so the earliest definition
// wins. A code that is not in the table gives opaque black rather than a failure.
uint32_t TsXPMImageLoader::LookUp(uint32_t p_code) const
{
    const uint32_t *t_found = std::lower_bound(m_order, m_order + m_color_count, p_code,
                                               [&](uint32_t p_index, uint32_t p_value) { return m_codes[p_index] < p_value; });
    if (t_found == m_order + m_color_count || m_codes[*t_found] != p_code)
        return 0xFF000000u;
    return m_colors[*t_found];
}

bool TsXPMImageLoader::LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    uint64_t t_row_chars = uint64_t(m_chars_per_pixel) * m_width;
    // A row is one line of the 2048-byte line buffer at most; and every row
    // takes a line of the stream.
    int64_t t_left = xbm_bytes_left(m_stream);
    // The 2 stands for the quotes around a row. The first test keeps the row length below the
    // buffer size, so the product on the right cannot overflow 64 bits.
    if (t_row_chars >= sizeof(m_line) || (t_left >= 0 && uint64_t(t_left) < (t_row_chars + 2) * m_height))
        return false;
    TsImageBitmap *t_bitmap;
    if (!TsImageBitmapCreate(m_width, m_height, t_bitmap))
        return false;
    t_bitmap->has_transparency = false;
    t_bitmap->has_alpha = false;
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < m_height; y++)
    {
        // Comment lines between rows are passed over. A row's line begins differently, with its
        // quote, so it is not mistaken for one.
        do
            t_ok = xbm_read_line(m_stream, m_line, sizeof(m_line));
        while (t_ok && strncmp(m_line, "/*", 2) == 0);
        uint32_t t_start = 0, t_end = 0;
        // Longer rows are accepted and their surplus ignored; a shorter one would let the loop
        // below read past the string.
        t_ok = t_ok && c_get_string_content_bounds(m_line, t_start, t_end) && t_end - t_start >= t_row_chars;
        if (!t_ok)
            break;
        uint32_t *t_out =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
        const char *t_codes = m_line + t_start;
        for (uint32_t x = 0; x < m_width; x++, t_codes += m_chars_per_pixel)
        {
            uint32_t t_pixel = LookUp(xpm_fold(t_codes, m_chars_per_pixel));
            if (t_pixel == 0)
                t_bitmap->has_transparency = true;
            t_out[x] = t_pixel;
        }
    }
    if (t_ok)
        t_ok = xbm_give_frame(t_bitmap, r_frames, r_count);
    // Ownership passes only with a successful hand-over, so up to then the bitmap has to be freed
    // here.
    if (!t_ok)
        TsImageFreeBitmap(t_bitmap);
    return t_ok;
}

bool TsImageLoaderCreateForXPMStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    // The non-throwing form reports lack of memory as null, which becomes a false result with the
    // output untouched.
    TsXPMImageLoader *t_loader = new (std::nothrow) TsXPMImageLoader(p_stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}
