// The stack-file primitives the lower layers use: big-endian integers,
// legacy length-prefixed strings, the character translation of files from
// another character set, and the file-encoding to string-encoding mapping.

#ifndef TS_OBJECTS_STACK_FILE_IO_H
#define TS_OBJECTS_STACK_FILE_IO_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "system/system.h"

#include <cstdint>

// Set while a stack file written in another character set is read; the
// legacy string reader then maps native text through Tsisotranslations.
// Main thread; reset by X_clear_globals.
extern uint8_t Tstranslatechars;
// ISO 8859-1 text (with the Windows code page in 0x80 to 0x9F) to MacRoman.
extern const uint8_t Tsisotranslations[256];

// Reads 4 bytes as a big-endian u32 into [r_value]; the read's status.
IO_stat IO_read_uint4(uint32_t &r_value, TsSystemFileHandle *p_handle);
// Writes [p_value] as 4 bytes, most significant first.
IO_stat IO_write_uint4(uint32_t p_value, TsSystemFileHandle *p_handle);
IO_stat IO_write_uint1(uint8_t p_value, TsSystemFileHandle *p_handle);

// Writes [p_text] as a legacy string: a big-endian prefix of [p_size] (1, 2
// or 4) bytes counting the characters (plus one with [p_add_terminator]),
// the characters, then a zero byte with [p_add_terminator]. An empty text is
// a zero prefix alone. A 1-byte prefix saturates at 255 and a 2-byte one at
// 65535, and only the characters that fit are written. Any other size
// writes nothing and gives IO_ERROR.
IO_stat IO_write_string_legacy_full(const TsString &p_text, TsSystemFileHandle *p_handle, uint8_t p_size, bool p_add_terminator);
// The legacy string of the NUL-terminated [p_text] (null counts as empty),
// with the terminator.
IO_stat IO_write_cstring_legacy(const char *p_text, TsSystemFileHandle *p_handle, uint8_t p_size);

// Reads a legacy string: [r_chars] becomes a new block of prefix bytes (free
// it with TsMemoryDeallocate) holding [r_length] characters, the terminator
// (when [p_has_terminator]) after them; a zero prefix gives null and 0. With
// [p_translate] and Tstranslatechars set the characters are mapped through
// Tsisotranslations. Any other size than 1, 2 or 4 gives null, 0 and
// IO_NORMAL. A prefix longer than the data is a short read (IO_ERROR): the
// block grows only as the bytes arrive.
IO_stat IO_read_string_legacy_full(char *&r_chars, uint32_t &r_length, TsSystemFileHandle *p_handle, uint8_t p_size,
                                   bool p_has_terminator, bool p_translate);

// The string encoding of a file encoding: 2 UTF-8, 3 UTF-16 (host order),
// 4 and 5 UTF-16 little and big-endian, 6 UTF-32 (host order), 7 and 8
// UTF-32 little and big-endian; anything else native.
TsStringEncoding TsS_file_to_string_encoding(uint32_t p_encoding);

#endif
