// The stack-file primitives: the lowest layer of every stack file, pickle
// and typed value. Big-endian integers, colours and compact lengths,
// host-order reals, strings and names in the form each file version uses,
// the character translation of files from another character set, and a few
// raw helpers (fixed reads, read to the end, read one line).
//
// Every operation takes the file handle last and returns an IO_stat: a short
// read is IO_ERROR, never IO_EOF. What an integer primitive has stored
// before a failure stays stored.

#ifndef TS_OBJECTS_STACK_FILE_IO_H
#define TS_OBJECTS_STACK_FILE_IO_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/geometry_types.h"
#include "system/system.h"

#include <cstdint>

// [SECTION] Globals and translation tables

// Set while a stack file or pickle written in another character set is
// read; the translating string readers then map native text through
// Tsisotranslations. Main thread; reset by X_clear_globals.
extern uint8_t Tstranslatechars;
// ISO 8859-1 text (with the Windows code page in 0x80 to 0x9F) to MacRoman.
extern const uint8_t Tsisotranslations[256];
// MacRoman to ISO 8859-1 (with the Windows code page in 0x80 to 0x9F).
extern const uint8_t Tsmactranslations[256];

// Translates [x_bytes] in place through Tsisotranslations.
void IO_iso_to_mac(char *x_bytes, uint32_t p_length);
// Translates [x_bytes] in place through Tsmactranslations.
void IO_mac_to_iso(char *x_bytes, uint32_t p_length);

// [SECTION] Raw bytes

// Reads exactly [p_count] bytes into [p_buffer].
IO_stat IO_read(void *p_buffer, uint32_t p_count, TsSystemFileHandle *p_handle);
// Writes [p_size] x [p_count] bytes of [p_buffer].
IO_stat IO_write(const void *p_buffer, uint32_t p_size, uint32_t p_count, TsSystemFileHandle *p_handle);
// Reads exactly [p_count] bytes into [r_bytes], a new block (free it with
// TsMemoryDeallocate) that grows only as the bytes arrive, so an untrusted
// count is paid for with bytes really there.
IO_stat IO_read_counted_bytes(char *&r_bytes, uint32_t p_count, TsSystemFileHandle *p_handle);
// [r_data] becomes a new data value of the bytes from the current position
// to the end of the file (those that could be read).
IO_stat IO_read_to_eof(TsDataRef &r_data, TsSystemFileHandle *p_handle);
// Reads one line into [r_buffer] of [p_size] bytes: at most [p_size] - 1
// bytes, cut before the first line feed that follows another character
// (leading line feeds stay), and NUL-terminated. The file is left just after
// that line feed, or after the bytes taken when there is none. A [p_size]
// of 0 reads nothing.
IO_stat IO_fgets(char *r_buffer, uint32_t p_size, TsSystemFileHandle *p_handle);

// [SECTION] Integers, reals and colours

// The readers of 1, 2 and 4 bytes take them in place when the handle reads
// memory, so that a record of small fields costs no call per field; the
// _through forms serve every other handle, and a read the memory cannot
// satisfy, exactly as before.
IO_stat IO_read_uint1_through(uint8_t &r_value, TsSystemFileHandle *p_handle);
IO_stat IO_read_uint2_through(uint16_t &r_value, TsSystemFileHandle *p_handle);
IO_stat IO_read_uint4_through(uint32_t &r_value, TsSystemFileHandle *p_handle);

inline IO_stat IO_read_uint1(uint8_t &r_value, TsSystemFileHandle *p_handle)
{
    const uint8_t *t_bytes;
    if (!TsS_readdirect(p_handle, 1, t_bytes))
        return IO_read_uint1_through(r_value, p_handle);
    r_value = t_bytes[0];
    return IO_NORMAL;
}
IO_stat IO_read_int1(int8_t &r_value, TsSystemFileHandle *p_handle);
// Reads 2 bytes, most significant first.
inline IO_stat IO_read_uint2(uint16_t &r_value, TsSystemFileHandle *p_handle)
{
    const uint8_t *t_bytes;
    if (!TsS_readdirect(p_handle, 2, t_bytes))
        return IO_read_uint2_through(r_value, p_handle);
    r_value = uint16_t(t_bytes[0] << 8 | t_bytes[1]);
    return IO_NORMAL;
}
inline IO_stat IO_read_int2(int16_t &r_value, TsSystemFileHandle *p_handle)
{
    uint16_t t_value;
    IO_stat t_stat = IO_read_uint2(t_value, p_handle);
    if (t_stat == IO_NORMAL)
        r_value = int16_t(t_value);
    return t_stat;
}
// Reads 4 bytes, most significant first.
inline IO_stat IO_read_uint4(uint32_t &r_value, TsSystemFileHandle *p_handle)
{
    const uint8_t *t_bytes;
    if (!TsS_readdirect(p_handle, 4, t_bytes))
        return IO_read_uint4_through(r_value, p_handle);
    r_value = uint32_t(t_bytes[0]) << 24 | uint32_t(t_bytes[1]) << 16 | uint32_t(t_bytes[2]) << 8 | t_bytes[3];
    return IO_NORMAL;
}
IO_stat IO_read_int4(int32_t &r_value, TsSystemFileHandle *p_handle);

IO_stat IO_write_uint1(uint8_t p_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_int1(int8_t p_value, TsSystemFileHandle *p_handle);
// Writes 2 bytes, most significant first.
IO_stat IO_write_uint2(uint16_t p_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_int2(int16_t p_value, TsSystemFileHandle *p_handle);
// Writes 4 bytes, most significant first.
IO_stat IO_write_uint4(uint32_t p_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_int4(int32_t p_value, TsSystemFileHandle *p_handle);

// Reals keep the host's byte order in stack files (stored files rely on
// it): the 4 or 8 bytes as held in memory.
IO_stat IO_read_real4(float &r_value, TsSystemFileHandle *p_handle);
IO_stat IO_read_real8(double &r_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_real4(float p_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_real8(double p_value, TsSystemFileHandle *p_handle);

// Red, green and blue of [x_color] as big-endian u16; the pixel and flags
// are not stored. A failed read leaves the components read before it set.
IO_stat IO_read_tscolor(TsColor &x_color, TsSystemFileHandle *p_handle);
IO_stat IO_write_tscolor(const TsColor &p_color, TsSystemFileHandle *p_handle);

// The compact length: up to 0x3FFF one big-endian u16; above, the low 16
// bits with bit 15 set, then the value shifted right by 15 (bit 31 is lost).
// The reader takes a first word without bit 15 as the value (up to 0x7FFF).
IO_stat IO_read_uint2or4(uint32_t &r_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_uint2or4(uint32_t p_value, TsSystemFileHandle *p_handle);

// [SECTION] Legacy strings
// A big-endian prefix of [p_size] bytes (1, 2 or 4), then the bytes; with a
// terminator the prefix counts one more and a zero byte follows. An empty
// text is a zero prefix alone.

// Reads a legacy string: [r_chars] becomes a new block of prefix bytes (free
// it with TsMemoryDeallocate) holding [r_length] characters, the terminator
// (when [p_has_terminator]) after them; a zero prefix gives null and 0. With
// [p_translate] and Tstranslatechars set the characters are mapped through
// Tsisotranslations. Any other size than 1, 2 or 4 gives null, 0 and
// IO_NORMAL. A prefix longer than the data is a short read (IO_ERROR): the
// block grows only as the bytes arrive.
IO_stat IO_read_string_legacy_full(char *&r_chars, uint32_t &r_length, uint8_t p_size, bool p_has_terminator,
                                   bool p_translate, TsSystemFileHandle *p_handle);
// The legacy string with terminator, never translated, as a block with its
// terminator (null when empty).
IO_stat IO_read_string_no_translate(char *&r_chars, uint8_t p_size, TsSystemFileHandle *p_handle);
// The legacy string with terminator, translated when Tstranslatechars is set.
IO_stat IO_read_cstring_legacy(char *&r_chars, uint8_t p_size, TsSystemFileHandle *p_handle);

// Writes [p_text] as a legacy string of prefix width [p_size], with a zero
// byte after it when [p_add_terminator]. A 1-byte prefix saturates at 255
// and a 2-byte one at 65535, and only the characters that fit are written.
// Any other size writes nothing and gives IO_ERROR.
IO_stat IO_write_string_legacy_full(const TsString &p_text, uint8_t p_size, bool p_add_terminator,
                                    TsSystemFileHandle *p_handle);
// The legacy string of the NUL-terminated [p_text] (null counts as empty),
// with the terminator.
IO_stat IO_write_cstring_legacy(const char *p_text, uint8_t p_size, TsSystemFileHandle *p_handle);

// [SECTION] String and name values by form
// The legacy form: native text (translated on reading when Tstranslatechars
// is set), or with [p_unicode] UTF-16 big-endian text (never translated),
// as a legacy string with terminator. The legacy UTF-8 form: the UTF-8
// bytes as a legacy string with terminator. The new form: with [p_unicode]
// a compact length counting UTF-8 bytes, then the bytes; without, the
// legacy native form. The results are new references.

IO_stat IO_read_stringref_legacy(TsStringRef &r_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
IO_stat IO_write_stringref_legacy(TsStringRef p_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
// Decoded as UTF-8 up to the first zero byte.
IO_stat IO_read_stringref_legacy_utf8(TsStringRef &r_string, uint8_t p_size, TsSystemFileHandle *p_handle);
IO_stat IO_write_stringref_legacy_utf8(TsStringRef p_string, uint8_t p_size, TsSystemFileHandle *p_handle);
IO_stat IO_read_stringref_new(TsStringRef &r_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
// Reads past a string of the new form without making it; fails where
// reading it would.
IO_stat IO_skip_stringref_new(bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
// Reads past a string of the new form as IO_read_stringref_new reads it and
// tells whether that string would be empty; the string is made only when
// its bytes alone do not tell (UTF-8 beyond ASCII).
IO_stat IO_skip_stringref_new_isempty(bool p_unicode, uint8_t p_size, bool &r_empty, TsSystemFileHandle *p_handle);
// A UTF-8 form longer than 0x7FFFFFFF bytes cannot be stored: IO_ERROR.
IO_stat IO_write_stringref_new(TsStringRef p_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);

IO_stat IO_read_nameref_legacy(TsNameRef &r_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
IO_stat IO_write_nameref_legacy(TsNameRef p_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
IO_stat IO_read_nameref_new(TsNameRef &r_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
IO_stat IO_write_nameref_new(TsNameRef p_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle);
// What every name reader ends with: a failed read's status as it is;
// after a good one, the name made from [p_string] (a new reference, which
// the name takes over, or releases when no name can be made).
IO_stat IO_name_from_string(IO_stat p_stat, TsStringRef p_string, TsNameRef &r_name);

// While one of these lives, the name readers remember the last names made
// from short ASCII texts, so that a stack whose controls repeat a few names
// finds each without hashing it again. A remembered name is the one the
// text would be looked up to (one text has one name, kept alive here); the
// outermost scope lets them go. Main thread.
class IO_NameCacheScope
{
public:
    IO_NameCacheScope();
    ~IO_NameCacheScope();
    IO_NameCacheScope(const IO_NameCacheScope &) = delete;
    IO_NameCacheScope &operator=(const IO_NameCacheScope &) = delete;

private:
    bool m_owner; // this scope turned the cache on
};

// [SECTION] Encodings

// The string encoding of a file encoding: 2 UTF-8, 3 UTF-16 (host order),
// 4 and 5 UTF-16 little and big-endian, 6 UTF-32 (host order), 7 and 8
// UTF-32 little and big-endian; anything else native.
TsStringEncoding TsS_file_to_string_encoding(uint32_t p_encoding);

#endif
