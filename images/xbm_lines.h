// Helpers the text and binary image readers share (private to images/):
// reading a line, how many bytes a stream has left, number parsing and
// handing a single decoded frame back.

#ifndef TS_IMAGES_XBM_LINES_H
#define TS_IMAGES_XBM_LINES_H

#include "images/image_loader.h"
#include "objects/stack_file_io.h"

#include <cstring>

// Reads one line into [r_line] of [p_size] bytes (at most [p_size] - 1 bytes
// of it, without its line feed). Blank lines are passed over. False when
// the stream has no more lines.
inline bool xbm_read_line(TsSystemFileHandle *p_stream, char *r_line, uint32_t p_size)
{
    for (;;)
    {
        r_line[0] = '\0';
        if (IO_fgets(r_line, p_size, p_stream) != IO_NORMAL || r_line[0] == '\0')
            return false;
        size_t t_skip = 0;
        while (r_line[t_skip] == '\n')
            t_skip++;
        if (r_line[t_skip] == '\0')
            continue;
        if (t_skip != 0)
            memmove(r_line, r_line + t_skip, strlen(r_line + t_skip) + 1);
        return true;
    }
}

// The bytes left in [p_stream] from its position; -1 when it cannot say.
inline int64_t xbm_bytes_left(TsSystemFileHandle *p_stream)
{
    int64_t t_size = TsS_fsize(p_stream);
    int64_t t_position = TsS_tell(p_stream);
    if (t_size < 0 || t_position < 0 || t_position > t_size)
        return -1;
    return t_size - t_position;
}

inline int xbm_hex_digit(char p_char)
{
    if (p_char >= '0' && p_char <= '9')
        return p_char - '0';
    if (p_char >= 'a' && p_char <= 'f')
        return p_char - 'a' + 10;
    if (p_char >= 'A' && p_char <= 'F')
        return p_char - 'A' + 10;
    return -1;
}

// The whole of [p_length] characters as a signed decimal number of 32 bits.
inline bool xbm_parse_decimal(const char *p_text, uint32_t p_length, int32_t &r_value)
{
    uint32_t i = 0;
    bool t_negative = false;
    if (i < p_length && (p_text[i] == '-' || p_text[i] == '+'))
        t_negative = p_text[i++] == '-';
    if (i == p_length)
        return false;
    int64_t t_value = 0;
    for (; i < p_length; i++)
    {
        if (p_text[i] < '0' || p_text[i] > '9')
            return false;
        t_value = t_value * 10 + (p_text[i] - '0');
        if (t_value > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (t_negative)
        t_value = -t_value;
    if (t_value > INT32_MAX)
        return false;
    r_value = int32_t(t_value);
    return true;
}

// A new array of one frame holding [p_bitmap] (taken over on success).
inline bool xbm_give_frame(TsImageBitmap *p_bitmap, TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    TsBitmapFrame *t_frames;
    if (!TsMemoryNewArray(1, t_frames))
        return false;
    t_frames[0].image = p_bitmap;
    r_frames = t_frames;
    r_count = 1;
    return true;
}

#endif
