// The Files module's reads: from open files and serial ports, child
// processes and the standard input, for a count of units or until a
// delimiter, with a time-out. The data goes into "it" and the outcome into
// the result. Every buffer grows only with the bytes that really arrive, in
// bounded steps, whatever count a script asks for.

#include "exec/exec_files.h"

#include "foundation/foundation-growable.h"

#include "script/error_codes.h"
#include "script/globals.h"
#include "system/system.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <poll.h>

// IO_stat's fourth status: the time-out ran out.
static const IO_stat kTsFilesStatusTimedOut = IO_stat(4);
// The largest step of one read into a growing buffer.
static const uint32_t kTsFilesReadStep = 65536;
// Zeros stand in for values past a short numeric read only up to this many
// requested bytes; a larger request gives the values read.
static const uint64_t kTsFilesZeroFillLimit = 64u << 20;
// The time one wait for more data takes at most, in seconds.
static const double kTsFilesWaitStep = 0.25;

namespace
{
struct TsFilesStream
{
    TsSystemFileHandle *handle;
    TsReadAheadFileHandle *ahead; // the handle when it reads ahead, else null
    int process; // index in the process table, -1 for files and standard input
    uint32_t encoding;
    double timeout;  // seconds left
    bool no_returns; // the text read is native and holds no return: the line-ending conversion would give it back as it is
};
} // namespace

static double TsFilesTimeoutSeconds(double p_timeout, int p_time_unit)
{
    if (p_time_unit == 232)
        return p_timeout / 60.0;
    if (p_time_unit == 125)
        return p_timeout / 1000.0;
    return p_timeout;
}

static int TsFilesHandleDescriptor(TsSystemFileHandle *p_handle)
{
    TsStdioFileHandle *t_stdio = dynamic_cast<TsStdioFileHandle *>(p_handle);
    if (t_stdio == nullptr || t_stdio->GetFilePointer() == nullptr)
        return -1;
    return fileno(static_cast<FILE *>(t_stdio->GetFilePointer()));
}

// After a short read: end of file, time-out, an abort (kTsExecErrorReadAborted), or normal to
// read again.
static IO_stat TsFilesPerformWait(TsExecContext &ctxt, TsFilesStream &x_stream, IO_stat p_last)
{
    if (x_stream.process >= 0)
        TsS_checkprocesses();
    bool t_ended = x_stream.process < 0 || x_stream.process >= Tsnprocesses || Tsprocesses[x_stream.process].pid == 0;
    if ((p_last == IO_ERROR || p_last == IO_EOF) && t_ended)
        return IO_EOF;
    x_stream.timeout -= kTsFilesWaitStep;
    if (x_stream.timeout < 0)
        return kTsFilesStatusTimedOut;
    // A stream whose writer has closed is always ready: waiting on it would
    // not wait, so the step waits for the process's end (a signal) instead.
    int t_fd = p_last == IO_EOF ? -1 : TsFilesHandleDescriptor(x_stream.handle);
    struct pollfd t_wait = {t_fd, POLLIN, 0};
    int t_ready = t_fd < 0 ? -1 : poll(&t_wait, 1, int(kTsFilesWaitStep * 1000));
    if (t_ready < 0 || (t_ready > 0 && (t_wait.revents & POLLIN) == 0))
        TsS_poll(kTsFilesWaitStep, 0);
    TsS_handlesignals();
    if (Tsabortscript)
    {
        ctxt.LegacyThrow(kTsExecErrorReadAborted);
        return IO_ERROR;
    }
    return IO_NORMAL;
}

// Reads exactly [p_want] bytes unless the stream ends, times out or fails;
// [p_no_wait] gives what is there at once.
static IO_stat TsFilesReadBytes(TsExecContext &ctxt, TsFilesStream &x_stream, uint8_t *p_buffer, uint32_t p_want, uint32_t &r_got, bool p_no_wait)
{
    // Most reads are a unit or two from what a file has read ahead.
    if (x_stream.ahead != nullptr && !Tsabortscript && x_stream.ahead->TakeReadAhead(p_buffer, p_want))
    {
        r_got = p_want;
        return IO_NORMAL;
    }
    r_got = 0;
    for (;;)
    {
        uint32_t t_count = 0;
        IO_stat t_status = TsS_readall(p_buffer + r_got, p_want - r_got, x_stream.handle, t_count);
        r_got += t_count;
        if (r_got == p_want)
            return IO_NORMAL;
        if (p_no_wait)
            return t_status == IO_NORMAL ? IO_EOF : t_status;
        if (t_status == IO_EOF && x_stream.process < 0)
            return IO_EOF;
        t_status = TsFilesPerformWait(ctxt, x_stream, t_status);
        if (t_status != IO_NORMAL)
            return t_status;
    }
}

// [SECTION] Completion

// [p_text]: the data is text and takes the line-ending conversion.
static void TsFilesReadComplete(TsExecContext &ctxt, TsValueRef p_data, IO_stat p_status, bool p_text, TsValueRef &r_value)
{
    Tsshellfd = -1;
    switch (uint32_t(p_status))
    {
    case uint32_t(kTsFilesStatusTimedOut): ctxt.SetTheResultToStaticCString("timed out"); break;
    case IO_EOF: ctxt.SetTheResultToStaticCString("eof"); break;
    case IO_ERROR: ctxt.SetTheResultToStaticCString("error reading file"); break;
    default: ctxt.SetTheResultToEmpty(); break;
    }
    r_value = nullptr;
    if (p_data == nullptr)
        return;
    if (p_text && TsValueGetTypeCode(p_data) == kTsValueTypeCodeString)
    {
        // Text whose line ends cannot be converted (memory ran out) is a
        // failed read, not an empty one.
        TsStringRef t_converted = nullptr;
        if (TsStringConvertLineEndingsToWendrake(static_cast<TsStringRef>(p_data), t_converted))
            r_value = t_converted;
        else
            ctxt.SetTheResultToStaticCString("error reading file");
        return;
    }
    r_value = TsValueRetain(p_data);
}

// [SECTION] Code units

namespace
{
// The UTF-16 units a text read gathers, as far as a string holds them. A
// unit that cannot be added (memory ran out, or a string could not hold
// it) marks the buffer failed, and the read that gathers it then fails
// whole: it gives no data and "error reading file".
struct TsFilesUnits
{
    TsGrowableArray<unichar_t> units{UINT32_MAX};
    bool failed = false;

    void Add(unichar_t p_unit)
    {
        if (!failed && !units.Push(p_unit))
            failed = true;
    }
    // Room for [p_count] (at least 1) more units to fill, or null with the
    // buffer failed.
    unichar_t *Extend(size_t p_count)
    {
        unichar_t *t_room = failed ? nullptr : units.Extend(p_count);
        if (t_room == nullptr)
            failed = true;
        return t_room;
    }
    size_t Count() const { return units.Count(); }
    // Whether the units end with the [p_count] units of [p_tail].
    bool EndsWith(const unichar_t *p_tail, size_t p_count) const
    {
        return p_count != 0 && units.Count() >= p_count &&
               memcmp(units.Data() + units.Count() - p_count, p_tail, p_count * sizeof(unichar_t)) == 0;
    }
};
} // namespace

static unichar_t TsFilesNativeToUnicode(uint8_t p_byte)
{
    static unichar_t s_table[256];
    static bool s_ready = false;
    if (!s_ready)
    {
        for (int i = 0; i < 256; i++)
        {
            uint8_t t_byte = uint8_t(i);
            TsStringRef t_char = nullptr;
            s_table[i] = TsStringCreateWithBytes(&t_byte, 1, kTsStringEncodingNative, false, t_char) && TsStringGetLength(t_char) == 1
                             ? TsStringGetCharAtIndex(t_char, 0)
                             : 0xFFFD;
            TsValueRelease(t_char);
        }
        s_ready = true;
    }
    return s_table[p_byte];
}

static void TsFilesAppendCodepoint(TsFilesUnits &x_buffer, uint32_t p_codepoint)
{
    if (p_codepoint > 0x10FFFF || (p_codepoint >= 0xD800 && p_codepoint < 0xE000))
        p_codepoint = 0xFFFD;
    if (p_codepoint >= 0x10000)
    {
        p_codepoint -= 0x10000;
        x_buffer.Add(unichar_t(0xD800 + (p_codepoint >> 10)));
        x_buffer.Add(unichar_t(0xDC00 + (p_codepoint & 0x3FF)));
    }
    else
        x_buffer.Add(unichar_t(p_codepoint));
}

static uint32_t TsFilesReadCodeUnitInto(TsExecContext &ctxt, TsFilesStream &x_stream, bool p_no_wait, TsFilesUnits &x_buffer,
                                        IO_stat &r_status);

// Reads one character unit of the stream onto [x_buffer]; gives the count
// of UTF-16 units appended (0 when nothing came). A buffer that cannot take
// the units fails the read: 0 with [r_status] an error.
static uint32_t TsFilesReadCodeUnit(TsExecContext &ctxt, TsFilesStream &x_stream, bool p_no_wait, TsFilesUnits &x_buffer, IO_stat &r_status)
{
    uint32_t t_count = TsFilesReadCodeUnitInto(ctxt, x_stream, p_no_wait, x_buffer, r_status);
    if (!x_buffer.failed)
        return t_count;
    r_status = IO_ERROR;
    return 0;
}

static uint32_t TsFilesReadCodeUnitInto(TsExecContext &ctxt, TsFilesStream &x_stream, bool p_no_wait, TsFilesUnits &x_buffer,
                                        IO_stat &r_status)
{
    uint8_t t_bytes[4];
    uint32_t t_got = 0;
    size_t t_before = x_buffer.Count();
    switch (x_stream.encoding)
    {
    case kTsFileEncodingTypeNative:
        r_status = TsFilesReadBytes(ctxt, x_stream, t_bytes, 1, t_got, p_no_wait);
        if (t_got == 1)
            x_buffer.Add(TsFilesNativeToUnicode(t_bytes[0]));
        break;
    case kTsFileEncodingTypeUTF8:
    {
        uint8_t t_lead = 0;
        // Stray continuation bytes and the two bytes no sequence uses are
        // passed over.
        do
        {
            r_status = TsFilesReadBytes(ctxt, x_stream, &t_lead, 1, t_got, p_no_wait);
            if (t_got == 0)
                return 0;
        } while ((t_lead >= 0x80 && t_lead < 0xC0) || t_lead >= 0xFE);
        if (t_lead < 0x80)
        {
            x_buffer.Add(unichar_t(t_lead));
            break;
        }
        int t_length = t_lead < 0xE0 ? 2 : t_lead < 0xF0 ? 3 : t_lead < 0xF8 ? 4 : t_lead < 0xFC ? 5 : 6;
        uint32_t t_codepoint = t_lead & (0x7F >> t_length);
        int t_have = 1;
        while (t_have < t_length)
        {
            uint8_t t_next = 0;
            r_status = TsFilesReadBytes(ctxt, x_stream, &t_next, 1, t_got, p_no_wait);
            if (t_got == 0)
            {
                x_buffer.Add(0xFFFD);
                return uint32_t(x_buffer.Count() - t_before);
            }
            // Only a continuation byte continues; any other ends the cut
            // sequence and is read again as the next character.
            if (t_next < 0x80 || t_next >= 0xC0)
            {
                x_buffer.Add(0xFFFD);
                // A stream that cannot take the byte back keeps it here.
                if (TsS_putback(char(t_next), x_stream.handle) != IO_NORMAL)
                    x_buffer.Add(t_next < 0x80 ? unichar_t(t_next) : unichar_t(0xFFFD));
                return uint32_t(x_buffer.Count() - t_before);
            }
            t_codepoint = (t_codepoint << 6) | (t_next & 0x3F);
            t_have++;
        }
        TsFilesAppendCodepoint(x_buffer, t_length > 4 ? 0xFFFD : t_codepoint);
        break;
    }
    case kTsFileEncodingTypeUTF16:
    case kTsFileEncodingTypeUTF16LE:
    case kTsFileEncodingTypeUTF16BE:
        r_status = TsFilesReadBytes(ctxt, x_stream, t_bytes, 2, t_got, p_no_wait);
        if (t_got == 2)
            x_buffer.Add(x_stream.encoding == kTsFileEncodingTypeUTF16BE ? unichar_t(t_bytes[0] << 8 | t_bytes[1])
                                                                          : unichar_t(t_bytes[1] << 8 | t_bytes[0]));
        break;
    case kTsFileEncodingTypeUTF32:
    case kTsFileEncodingTypeUTF32LE:
    case kTsFileEncodingTypeUTF32BE:
        r_status = TsFilesReadBytes(ctxt, x_stream, t_bytes, 4, t_got, p_no_wait);
        if (t_got == 4)
            TsFilesAppendCodepoint(x_buffer, x_stream.encoding == kTsFileEncodingTypeUTF32BE
                                                 ? uint32_t(t_bytes[0]) << 24 | uint32_t(t_bytes[1]) << 16 | uint32_t(t_bytes[2]) << 8 | t_bytes[3]
                                                 : uint32_t(t_bytes[3]) << 24 | uint32_t(t_bytes[2]) << 16 | uint32_t(t_bytes[1]) << 8 | t_bytes[0]);
        break;
    default:
        r_status = IO_ERROR;
        return 0;
    }
    return uint32_t(x_buffer.Count() - t_before);
}

// One code point: a high surrogate takes the unit after it. False when
// nothing came or the buffer failed.
static bool TsFilesReadCodepoint(TsExecContext &ctxt, TsFilesStream &x_stream, bool p_no_wait, TsFilesUnits &x_buffer, IO_stat &r_status)
{
    if (TsFilesReadCodeUnit(ctxt, x_stream, p_no_wait, x_buffer, r_status) == 0)
        return false;
    unichar_t t_last = x_buffer.units.Last();
    if (t_last >= 0xD800 && t_last < 0xDC00 && r_status == IO_NORMAL)
        TsFilesReadCodeUnit(ctxt, x_stream, p_no_wait, x_buffer, r_status);
    return !x_buffer.failed;
}

static uint32_t TsFilesLastCodepoint(const TsFilesUnits &p_units)
{
    const TsGrowableArray<unichar_t> &p_buffer = p_units.units;
    size_t t_size = p_buffer.Count();
    if (t_size >= 2 && p_buffer[t_size - 1] >= 0xDC00 && p_buffer[t_size - 1] < 0xE000 && p_buffer[t_size - 2] >= 0xD800 && p_buffer[t_size - 2] < 0xDC00)
        return 0x10000 + ((uint32_t(p_buffer[t_size - 2]) - 0xD800) << 10) + (uint32_t(p_buffer[t_size - 1]) - 0xDC00);
    return t_size == 0 ? 0 : p_buffer[t_size - 1];
}

static bool TsFilesStringFromUnits(const TsFilesUnits &p_units, TsValueRef &r_value)
{
    TsStringRef t_string = nullptr;
    if (p_units.failed || !TsStringCreateWithChars(p_units.units.Data(), uindex_t(p_units.Count()), t_string))
        return false;
    r_value = t_string;
    return true;
}

// [SECTION] Reads until a delimiter

// Takes a file's position back to [p_position], from where it read on: out
// of the read-ahead when the bytes are still there, else by seeking.
static void TsFilesGiveBack(TsFilesStream &x_stream, int64_t p_position)
{
    int64_t t_now = x_stream.ahead->Tell();
    if (t_now < p_position || t_now - p_position > UINT32_MAX ||
        !x_stream.ahead->UnreadReadAhead(uint32_t(t_now - p_position)))
        (void)TsS_seek_set(x_stream.ahead, p_position); // a file read up to here can seek back to it
}

// Appends to [x_buffer] the run of bytes at the head of a file's read-ahead
// that cannot end a read until [p_delimiter] (one character): bytes that
// are neither a return nor the delimiter, in native text, or below 0x80 in
// UTF-8. Taking them together answers exactly as taking them one by one,
// since none of them can match, count or be put back.
static void TsFilesTakeOrdinaryRun(TsFilesStream &x_stream, unichar_t p_delimiter, TsFilesUnits &x_buffer)
{
    uint32_t t_have = 0;
    const uint8_t *t_bytes = x_stream.ahead->PeekReadAhead(t_have);
    bool t_native = x_stream.encoding == kTsFileEncodingTypeNative;
    uint32_t t_run = 0;
    while (t_run < t_have)
    {
        uint8_t t_byte = t_bytes[t_run];
        if (t_byte == '\r' || (!t_native && t_byte >= 0x80))
            break;
        unichar_t t_unit = t_native ? TsFilesNativeToUnicode(t_byte) : unichar_t(t_byte);
        if (t_unit == p_delimiter)
            break;
        t_run++;
    }
    if (t_run == 0)
        return;
    // A buffer that cannot take the run fails, the bytes left unread.
    unichar_t *t_room = x_buffer.Extend(t_run);
    if (t_room == nullptr)
        return;
    for (uint32_t i = 0; i < t_run; i++)
        t_room[i] = t_native ? TsFilesNativeToUnicode(t_bytes[i]) : unichar_t(t_bytes[i]);
    x_stream.ahead->SkipReadAhead(t_run);
}

// Native text read until one delimiter that is a character below 0x80 other
// than a return (a line feed mostly): the bytes up to and with the delimiter
// are taken from the read-ahead as they are, native, while no return (which
// ends a line too) comes before it. True when that ended the read, with
// [r_status] and [r_data] set (native text with no return in it); false
// with [x_native] holding the bytes taken so far, to go on from the general
// way (a return is next, the script is being aborted, or the data could not
// be made). Bytes that cannot be kept (memory ran out) end the read with
// [r_status] an error and no data.
static bool TsFilesReadNativeLine(TsExecContext &ctxt, TsFilesStream &x_stream, uint8_t p_delimiter, TsGrowableArray<char> &x_native,
                                  IO_stat &r_status, TsValueRef &r_data)
{
    for (;;)
    {
        if (Tsabortscript)
            return false;
        uint32_t t_have = 0;
        const uint8_t *t_bytes = x_stream.ahead->PeekReadAhead(t_have);
        if (t_have == 0)
        {
            // The read-ahead is used up: one byte through the ordinary read
            // fills it again (or meets the end).
            uint8_t t_byte = 0;
            uint32_t t_got = 0;
            IO_stat t_status = TsFilesReadBytes(ctxt, x_stream, &t_byte, 1, t_got, false);
            if (t_got == 0)
            {
                if (ctxt.HasError() || t_status == IO_NORMAL)
                    return false;
                r_status = t_status;
                if (x_native.IsEmpty())
                    return true;
                TsStringRef t_string = nullptr;
                if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(x_native.Data()), uindex_t(x_native.Count()), t_string))
                    r_status = IO_ERROR;
                r_data = t_string;
                return true;
            }
            if (t_byte == '\r')
            {
                TsFilesGiveBack(x_stream, x_stream.ahead->Tell() - 1);
                return false;
            }
            if (!x_native.Push(char(t_byte)))
            {
                r_status = IO_ERROR;
                return true;
            }
            if (t_byte == p_delimiter)
                break;
            continue;
        }
        const uint8_t *t_end = static_cast<const uint8_t *>(memchr(t_bytes, p_delimiter, t_have));
        uint32_t t_span = t_end != nullptr ? uint32_t(t_end - t_bytes) + 1 : t_have;
        const uint8_t *t_return = static_cast<const uint8_t *>(memchr(t_bytes, '\r', t_span));
        if (t_return != nullptr)
        {
            uint32_t t_before = uint32_t(t_return - t_bytes);
            if (!x_native.Append(reinterpret_cast<const char *>(t_bytes), t_before))
            {
                r_status = IO_ERROR;
                return true;
            }
            x_stream.ahead->SkipReadAhead(t_before);
            return false;
        }
        if (t_end != nullptr && x_native.IsEmpty())
        {
            // The whole line is in the read-ahead: the string is made from it.
            TsStringRef t_string = nullptr;
            r_status = TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes), t_span, t_string)
                           ? IO_NORMAL
                           : IO_ERROR;
            x_stream.ahead->SkipReadAhead(t_span);
            r_data = t_string;
            return true;
        }
        if (!x_native.Append(reinterpret_cast<const char *>(t_bytes), t_span))
        {
            r_status = IO_ERROR;
            return true;
        }
        x_stream.ahead->SkipReadAhead(t_span);
        if (t_end != nullptr)
            break;
    }
    r_status = IO_NORMAL;
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(x_native.Data()), uindex_t(x_native.Count()), t_string))
        r_status = IO_ERROR;
    r_data = t_string;
    return true;
}

static IO_stat TsFilesReadTextUntil(TsExecContext &ctxt, TsFilesStream &x_stream, uint32_t p_count, TsStringRef p_delimiter, bool p_words, TsValueRef &r_data)
{
    if (x_stream.encoding == kTsFileEncodingTypeBinary || x_stream.encoding > 8)
        return IO_ERROR;
    TsFilesUnits t_buffer;
    IO_stat t_status = IO_NORMAL;
    uindex_t t_delimiter_length = TsStringGetLength(p_delimiter);
    unichar_t t_first = t_delimiter_length == 1 ? TsStringGetCharAtIndex(p_delimiter, 0) : 0;
    if (x_stream.ahead != nullptr && t_delimiter_length == 1 && !p_words && p_count == 1 &&
        x_stream.encoding == kTsFileEncodingTypeNative && t_first < 0x80 && t_first != u'\r')
    {
        TsGrowableArray<char> t_native(UINT32_MAX);
        if (TsFilesReadNativeLine(ctxt, x_stream, uint8_t(t_first), t_native, t_status, r_data))
        {
            x_stream.no_returns = true;
            return t_status;
        }
        if (ctxt.HasError())
            return IO_ERROR;
        // The general way goes on from here with what was taken.
        if (!t_native.IsEmpty())
        {
            unichar_t *t_taken = t_buffer.Extend(t_native.Count());
            if (t_taken == nullptr)
                return IO_ERROR;
            for (size_t i = 0; i < t_native.Count(); i++)
                t_taken[i] = TsFilesNativeToUnicode(uint8_t(t_native[i]));
        }
    }
    TsGrowableArray<unichar_t> t_delimiter;
    unichar_t *t_delimiter_units = nullptr;
    if (t_delimiter_length != 0)
    {
        t_delimiter_units = t_delimiter.Extend(t_delimiter_length);
        if (t_delimiter_units == nullptr)
            return IO_ERROR;
        TsStringGetChars(p_delimiter, TsRangeMake(0, t_delimiter_length), t_delimiter_units);
    }
    bool t_no_wait = t_delimiter_length == 0 && !p_words;
    bool t_line_feed = t_delimiter_length == 1 && t_delimiter_units[0] == u'\n';
    uint32_t t_found = 0;
    bool t_in_word = false;
    bool t_runs = x_stream.ahead != nullptr && t_delimiter_length == 1 && !p_words &&
                  (x_stream.encoding == kTsFileEncodingTypeNative || x_stream.encoding == kTsFileEncodingTypeUTF8);
    while (t_found < p_count)
    {
        if (t_runs && !Tsabortscript)
            TsFilesTakeOrdinaryRun(x_stream, t_delimiter_units[0], t_buffer);
        if (!TsFilesReadCodepoint(ctxt, x_stream, t_no_wait, t_buffer, t_status))
            break;
        uint32_t t_codepoint = TsFilesLastCodepoint(t_buffer);
        if (p_words)
        {
            bool t_space = TsUnicodeIsWhitespace(t_codepoint);
            if (t_space && t_in_word)
                t_found++;
            t_in_word = !t_space;
        }
        else if (t_buffer.EndsWith(t_delimiter_units, t_delimiter_length))
            t_found++;
        else if (t_delimiter_length != 0 && t_delimiter_units[0] == u'\n' && t_codepoint == '\r')
        {
            t_found++;
            if (t_line_feed && t_status == IO_NORMAL)
            {
                // A line feed after the return belongs to the same line end.
                // Whatever else follows is the next line's: a file gives
                // back all of its bytes (a character of several bytes too);
                // other streams take back one byte.
                TsFilesUnits t_next;
                IO_stat t_next_status = IO_NORMAL;
                int64_t t_before = x_stream.ahead != nullptr ? x_stream.ahead->Tell() : -1;
                uint32_t t_units = TsFilesReadCodeUnit(ctxt, x_stream, true, t_next, t_next_status);
                if (t_next.failed)
                    return IO_ERROR;
                if (t_units == 1 && t_next.units[0] == u'\n')
                    t_buffer.units.Last() = u'\n';
                else if (t_units != 0 && t_before >= 0)
                    TsFilesGiveBack(x_stream, t_before);
                else if (t_units != 0 && !((x_stream.encoding == kTsFileEncodingTypeNative || x_stream.encoding == kTsFileEncodingTypeUTF8) && t_next.units[0] < 0x80 &&
                                           TsS_putback(char(t_next.units[0]), x_stream.handle) == IO_NORMAL))
                {
                    // A stream that cannot take it back keeps it here.
                    unichar_t *t_kept = t_buffer.Extend(t_units);
                    if (t_kept == nullptr)
                        return IO_ERROR;
                    memcpy(t_kept, t_next.units.Data(), t_units * sizeof(unichar_t));
                }
            }
        }
        if (t_status != IO_NORMAL)
            break;
    }
    if (t_buffer.failed)
        return IO_ERROR;
    if (t_buffer.Count() == 0)
        return t_status;
    if (!TsFilesStringFromUnits(t_buffer, r_data))
        return IO_ERROR;
    return t_status;
}

static IO_stat TsFilesReadBinaryUntil(TsExecContext &ctxt, TsFilesStream &x_stream, uint32_t p_count, TsStringRef p_delimiter, bool p_words, TsValueRef &r_data)
{
    TsAutoValueRef<__TsData> t_delimiter_bytes;
    if (!TsStringEncode(p_delimiter, kTsStringEncodingNative, false, t_delimiter_bytes.Out()))
        return IO_ERROR;
    const char *t_delimiter = reinterpret_cast<const char *>(TsDataGetBytePtr(t_delimiter_bytes));
    size_t t_delimiter_length = TsDataGetLength(t_delimiter_bytes);
    // What is read, as far as a data value holds it.
    TsGrowableArray<char> t_buffer(UINT32_MAX);
    IO_stat t_status = IO_NORMAL;
    uint32_t t_found = 0;
    bool t_in_word = false;
    while (t_found < p_count)
    {
        uint8_t t_chunk[1024];
        uint32_t t_want = t_delimiter_length == 0 && !p_words ? sizeof(t_chunk) : 1;
        uint32_t t_got = 0;
        t_status = TsFilesReadBytes(ctxt, x_stream, t_chunk, t_want, t_got, t_delimiter_length == 0 && !p_words);
        if (!t_buffer.Append(reinterpret_cast<const char *>(t_chunk), t_got))
            return IO_ERROR;
        if (t_delimiter_length == 0 && !p_words)
        {
            if (t_got < t_want)
            {
                t_status = IO_EOF;
                break;
            }
            continue;
        }
        if (t_got == 0)
            break;
        if (p_words)
        {
            bool t_space = isspace(t_chunk[0]) != 0;
            if (t_space && t_in_word)
                t_found++;
            t_in_word = !t_space;
        }
        else if (t_buffer.Count() >= t_delimiter_length &&
                 memcmp(t_buffer.Data() + t_buffer.Count() - t_delimiter_length, t_delimiter, t_delimiter_length) == 0)
            t_found++;
        if (t_status != IO_NORMAL)
            break;
    }
    TsDataRef t_data = nullptr;
    if (!t_buffer.IsEmpty() && !TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_buffer.Data()), uindex_t(t_buffer.Count()), t_data))
        return IO_ERROR;
    r_data = t_data;
    return t_status;
}

// Everything from the position to the end.
static IO_stat TsFilesReadToEof(TsExecContext &ctxt, TsFilesStream &x_stream, TsValueRef &r_data)
{
    // A file past what a value holds, or past the memory there is, is a
    // failed read.
    TsGrowableArray<char> t_buffer(UINT32_MAX);
    for (;;)
    {
        size_t t_old = t_buffer.Count();
        char *t_room = t_buffer.Extend(kTsFilesReadStep);
        if (t_room == nullptr)
            return IO_ERROR;
        uint32_t t_count = 0;
        IO_stat t_status = TsS_readall(t_room, kTsFilesReadStep, x_stream.handle, t_count);
        t_buffer.Truncate(t_old + t_count);
        if (t_status == IO_ERROR)
            return IO_ERROR;
        if (t_count < kTsFilesReadStep)
            break;
    }
    if (x_stream.encoding == kTsFileEncodingTypeBinary || x_stream.encoding > 8)
    {
        TsDataRef t_data = nullptr;
        if (!TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_buffer.Data()), uindex_t(t_buffer.Count()), t_data))
            return IO_ERROR;
        r_data = t_data;
        return IO_EOF;
    }
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_buffer.Data()), uindex_t(t_buffer.Count()),
                                 TsS_BOM_string_encoding(TsFileEncodingType(x_stream.encoding)), false, t_text))
        return IO_ERROR;
    r_data = t_text;
    return IO_EOF;
}

static IO_stat TsFilesReadUntil(TsExecContext &ctxt, TsFilesStream &x_stream, TsStringRef p_delimiter, bool p_is_file, TsValueRef &r_data)
{
    TsAutoStringRef t_end;
    if (p_delimiter == nullptr)
    {
        if (!TsStringCreateWithCString("end", t_end.Out()))
            return IO_ERROR;
        p_delimiter = t_end;
    }
    bool t_eof_character = TsStringGetLength(p_delimiter) == 1 && TsStringGetCharAtIndex(p_delimiter, 0) == 4;
    if (t_eof_character && p_is_file)
        return TsFilesReadToEof(ctxt, x_stream, r_data);
    if (x_stream.encoding == kTsFileEncodingTypeBinary || x_stream.encoding > 8)
        return TsFilesReadBinaryUntil(ctxt, x_stream, 1, t_eof_character ? kTsEmptyString : p_delimiter, false, r_data);
    return TsFilesReadTextUntil(ctxt, x_stream, 1, p_delimiter, false, r_data);
}

// [SECTION] Reads for a count

static IO_stat TsFilesReadFixed(TsExecContext &ctxt, TsFilesStream &x_stream, uint32_t p_count, int p_unit, TsValueRef &r_data)
{
    bool t_binary = x_stream.encoding == kTsFileEncodingTypeBinary || x_stream.encoding > 8;
    if (x_stream.encoding != kTsFileEncodingTypeNative && !t_binary)
        return IO_ERROR;
    uint32_t t_size;
    switch (p_unit)
    {
    case kTsFilesUnitByte: case kTsFilesUnitCharacter: case kTsFilesUnitCodepoint: case kTsFilesUnitCodeunit:
    case kTsFilesUnitInt1: case kTsFilesUnitUInt1: t_size = 1; break;
    case kTsFilesUnitInt2: case kTsFilesUnitUInt2: t_size = 2; break;
    case kTsFilesUnitInt4: case kTsFilesUnitInt8: case kTsFilesUnitReal4: case kTsFilesUnitUInt4: case kTsFilesUnitUInt8: t_size = 4; break;
    case kTsFilesUnitReal8: t_size = 8; break;
    default: return IO_ERROR;
    }
    uint64_t t_total = uint64_t(p_count) * t_size;
    if (t_total > UINT32_MAX)
        return IO_ERROR;
    TsGrowableArray<char> t_buffer;
    IO_stat t_status = IO_NORMAL;
    while (t_buffer.Count() < t_total && t_status == IO_NORMAL)
    {
        size_t t_old = t_buffer.Count();
        uint32_t t_step = uint32_t(std::min<uint64_t>(kTsFilesReadStep, t_total - t_old));
        char *t_room = t_buffer.Extend(t_step);
        if (t_room == nullptr)
            return IO_ERROR;
        uint32_t t_got = 0;
        t_status = TsFilesReadBytes(ctxt, x_stream, reinterpret_cast<uint8_t *>(t_room), t_step, t_got, false);
        t_buffer.Truncate(t_old + t_got);
    }
    if (t_size == 1 && p_unit != kTsFilesUnitInt1 && p_unit != kTsFilesUnitUInt1)
    {
        if (t_buffer.IsEmpty())
            return t_status;
        if (t_binary)
        {
            TsDataRef t_data = nullptr;
            if (!TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_buffer.Data()), uindex_t(t_buffer.Count()), t_data))
                return IO_ERROR;
            r_data = t_data;
        }
        else
        {
            TsStringRef t_text = nullptr;
            if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_buffer.Data()), uindex_t(t_buffer.Count()), kTsStringEncodingNative, false, t_text))
                return IO_ERROR;
            r_data = t_text;
        }
        return t_status;
    }
    // Values past a short read are 0, as far as a buffer of the request
    // could have held them.
    uint64_t t_values = t_total <= kTsFilesZeroFillLimit ? p_count : t_buffer.Count() / t_size;
    size_t t_read = t_buffer.Count();
    if (t_values * t_size > t_read)
    {
        char *t_zeros = t_buffer.Extend(size_t(t_values * t_size - t_read));
        if (t_zeros == nullptr)
            return IO_ERROR;
        memset(t_zeros, 0, size_t(t_values * t_size - t_read));
    }
    t_buffer.Truncate(size_t(t_values * t_size));
    // The numbers, joined by commas, as far as a string holds them.
    TsGrowableArray<char> t_text(UINT32_MAX);
    for (uint64_t i = 0; i < t_values; i++)
    {
        const char *t_value = t_buffer.Data() + i * t_size;
        char t_number[64];
        switch (p_unit)
        {
        case kTsFilesUnitInt1: snprintf(t_number, sizeof(t_number), "%d", int(int8_t(t_value[0]))); break;
        case kTsFilesUnitUInt1: snprintf(t_number, sizeof(t_number), "%d", int(uint8_t(t_value[0]))); break;
        case kTsFilesUnitInt2: { int16_t v; memcpy(&v, t_value, 2); snprintf(t_number, sizeof(t_number), "%d", int(v)); break; }
        case kTsFilesUnitUInt2: { uint16_t v; memcpy(&v, t_value, 2); snprintf(t_number, sizeof(t_number), "%d", int(v)); break; }
        case kTsFilesUnitReal4: { float v; memcpy(&v, t_value, 4); snprintf(t_number, sizeof(t_number), "%f", double(v)); break; }
        case kTsFilesUnitReal8: { double v; memcpy(&v, t_value, 8); snprintf(t_number, sizeof(t_number), "%lf", v); break; }
        default: { int32_t v; memcpy(&v, t_value, 4); snprintf(t_number, sizeof(t_number), "%d", int(v)); break; }
        }
        if ((i != 0 && !t_text.Push(',')) || !t_text.Append(t_number, strlen(t_number)))
            return IO_ERROR;
    }
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.Data()), uindex_t(t_text.Count()), t_string))
        return IO_ERROR;
    r_data = t_string;
    return t_status;
}

static IO_stat TsFilesReadUnicode(TsExecContext &ctxt, TsFilesStream &x_stream, uint32_t p_count, int p_unit, TsValueRef &r_data)
{
    if (p_unit != kTsFilesUnitCharacter && p_unit != kTsFilesUnitCodepoint)
        return IO_ERROR;
    TsFilesUnits t_buffer;
    IO_stat t_status = IO_NORMAL;
    for (uint32_t i = 0; i < p_count && t_status == IO_NORMAL; i++)
        if (!TsFilesReadCodepoint(ctxt, x_stream, false, t_buffer, t_status))
            break;
    if (t_buffer.failed)
        return IO_ERROR;
    if (t_buffer.Count() != 0 && !TsFilesStringFromUnits(t_buffer, r_data))
        return IO_ERROR;
    return t_status;
}

static IO_stat TsFilesReadFor(TsExecContext &ctxt, TsFilesStream &x_stream, uint32_t p_count, int p_unit, TsValueRef &r_data)
{
    bool t_binary = x_stream.encoding == kTsFileEncodingTypeBinary || x_stream.encoding > 8;
    if (p_unit == kTsFilesUnitItem || p_unit == kTsFilesUnitWord || p_unit == kTsFilesUnitLine)
    {
        const char *t_delimiter = p_unit == kTsFilesUnitItem ? "," : p_unit == kTsFilesUnitWord ? " " : "\n";
        TsAutoStringRef t_string;
        if (!TsStringCreateWithCString(t_delimiter, t_string.Out()))
            return IO_ERROR;
        bool t_words = p_unit == kTsFilesUnitWord;
        return t_binary ? TsFilesReadBinaryUntil(ctxt, x_stream, p_count, t_string, t_words, r_data)
                        : TsFilesReadTextUntil(ctxt, x_stream, p_count, t_string, t_words, r_data);
    }
    if (t_binary || x_stream.encoding == kTsFileEncodingTypeNative)
        return TsFilesReadFixed(ctxt, x_stream, p_count, p_unit, r_data);
    return TsFilesReadUnicode(ctxt, x_stream, p_count, p_unit, r_data);
}

// [SECTION] Operations

void TsFilesPerformRead(TsExecContext &ctxt, const TsFilesReadRequest &p_request, TsValueRef &r_value)
{
    r_value = nullptr;
    TsFilesStream t_stream = {nullptr, nullptr, -1, kTsFileEncodingTypeNative,
                              TsFilesTimeoutSeconds(p_request.timeout, p_request.time_unit), false};
    bool t_is_file = p_request.source == kTsFilesReadFromFile || p_request.source == kTsFilesReadFromDriver;
    if (t_is_file)
    {
        int t_index = TsFilesFindFile(p_request.name);
        if (t_index < 0 || (Tsfiles[t_index].mode != kTsFilesModeRead && Tsfiles[t_index].mode != kTsFilesModeUpdate) ||
            Tsfiles[t_index].ihandle == nullptr)
        {
            ctxt.SetTheResultToStaticCString("file is not open for read");
            return;
        }
        t_stream.handle = Tsfiles[t_index].ihandle;
        t_stream.ahead = t_stream.handle->GetReadAheadHandle();
        t_stream.encoding = Tsfiles[t_index].encoding;
        IO_stat t_seek = IO_NORMAL;
        if (p_request.position == kTsFilesReadAt)
            t_seek = TsS_seek_set(t_stream.handle, p_request.offset);
        else if (p_request.position == kTsFilesReadAtEnd)
            t_seek = TsS_seek_end(t_stream.handle, p_request.offset);
        else
            (void)TsS_sync(t_stream.handle); // a file that cannot seek (a pipe) reads on from where it is
        if (t_seek != IO_NORMAL)
        {
            ctxt.SetTheResultToStaticCString("error seeking in file");
            return;
        }
    }
    else if (p_request.source == kTsFilesReadFromProcess)
    {
        int t_index = TsFilesFindProcess(p_request.name);
        if (t_index < 0 || (Tsprocesses[t_index].mode != kTsFilesModeRead && Tsprocesses[t_index].mode != kTsFilesModeUpdate) ||
            Tsprocesses[t_index].ihandle == nullptr)
        {
            ctxt.SetTheResultToStaticCString("process is not open for read");
            return;
        }
        t_stream.handle = Tsprocesses[t_index].ihandle;
        t_stream.process = t_index;
        Tsprocesses[t_index].read_from = true;
        t_stream.encoding = Tsprocesses[t_index].encoding == 0 ? kTsFileEncodingTypeNative : Tsprocesses[t_index].encoding;
    }
    else
    {
        if ((!Tsnoui && TsS_isinteractiveconsole(0)) || IO_stdin == nullptr)
        {
            ctxt.SetTheResultToStaticCString("eof");
            return;
        }
        t_stream.handle = IO_stdin;
    }

    TsAutoValue t_data;
    IO_stat t_status = p_request.until ? TsFilesReadUntil(ctxt, t_stream, p_request.delimiter, t_is_file, t_data.Out())
                                       : TsFilesReadFor(ctxt, t_stream, p_request.count, p_request.unit, t_data.Out());
    if (ctxt.HasError())
        return;
    bool t_text = t_stream.encoding != kTsFileEncodingTypeBinary && t_stream.encoding <= 8 && !t_stream.no_returns;
    TsFilesReadComplete(ctxt, t_data.Get(), t_status, t_text, r_value);
}

static void TsFilesReadIntoIt(TsExecContext &ctxt, const TsFilesReadRequest &p_request)
{
    TsValueRef t_value = nullptr;
    TsFilesPerformRead(ctxt, p_request, t_value);
    if (ctxt.HasError())
    {
        TsValueRelease(t_value);
        return;
    }
    if (t_value == nullptr)
        ctxt.SetItToEmpty();
    else
        ctxt.SetItToValue(t_value);
    TsValueRelease(t_value);
}

static TsFilesReadRequest TsFilesRequest(int p_source, TsNameRef p_name, int p_position, int64_t p_offset, bool p_until, uint32_t p_count,
                                          int p_unit, TsStringRef p_delimiter, double p_timeout, int p_time_unit)
{
    TsFilesReadRequest t_request = {p_source, p_name, p_position, p_offset, p_until, p_count, p_unit, p_delimiter, p_timeout, p_time_unit};
    return t_request;
}

void TsFilesExecReadFromFileOrDriverFor(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(p_driver ? kTsFilesReadFromDriver : kTsFilesReadFromFile, p_name, kTsFilesReadHere, 0, false, p_count, p_unit, nullptr, p_timeout, p_time_unit));
}

void TsFilesExecReadFromFileOrDriverAtFor(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(p_driver ? kTsFilesReadFromDriver : kTsFilesReadFromFile, p_name, kTsFilesReadAt, p_offset, false, p_count, p_unit, nullptr, p_timeout, p_time_unit));
}

void TsFilesExecReadFromFileOrDriverAtEndFor(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(p_driver ? kTsFilesReadFromDriver : kTsFilesReadFromFile, p_name, kTsFilesReadAtEnd, p_offset, false, p_count, p_unit, nullptr, p_timeout, p_time_unit));
}

void TsFilesExecReadFromFileOrDriverUntil(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, TsStringRef p_delimiter, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(p_driver ? kTsFilesReadFromDriver : kTsFilesReadFromFile, p_name, kTsFilesReadHere, 0, true, 1, 0, p_delimiter, p_timeout, p_time_unit));
}

void TsFilesExecReadFromFileOrDriverAtUntil(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, TsStringRef p_delimiter, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(p_driver ? kTsFilesReadFromDriver : kTsFilesReadFromFile, p_name, kTsFilesReadAt, p_offset, true, 1, 0, p_delimiter, p_timeout, p_time_unit));
}

void TsFilesExecReadFromFileOrDriverAtEndUntil(TsExecContext &ctxt, bool p_driver, TsNameRef p_name, int64_t p_offset, TsStringRef p_delimiter, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(p_driver ? kTsFilesReadFromDriver : kTsFilesReadFromFile, p_name, kTsFilesReadAtEnd, p_offset, true, 1, 0, p_delimiter, p_timeout, p_time_unit));
}

void TsFilesExecReadFromProcessFor(TsExecContext &ctxt, TsNameRef p_name, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(kTsFilesReadFromProcess, p_name, kTsFilesReadHere, 0, false, p_count, p_unit, nullptr, p_timeout, p_time_unit));
}

void TsFilesExecReadFromProcessUntil(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_delimiter, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(kTsFilesReadFromProcess, p_name, kTsFilesReadHere, 0, true, 1, 0, p_delimiter, p_timeout, p_time_unit));
}

void TsFilesExecReadFromStdinFor(TsExecContext &ctxt, uint32_t p_count, int p_unit, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(kTsFilesReadFromStdin, nullptr, kTsFilesReadHere, 0, false, p_count, p_unit, nullptr, p_timeout, p_time_unit));
}

void TsFilesExecReadFromStdinUntil(TsExecContext &ctxt, TsStringRef p_delimiter, double p_timeout, int p_time_unit)
{
    TsFilesReadIntoIt(ctxt, TsFilesRequest(kTsFilesReadFromStdin, nullptr, kTsFilesReadHere, 0, true, 1, 0, p_delimiter, p_timeout, p_time_unit));
}
