// The Strings module's pattern and template operations: matchText,
// matchChunk and replaceText over the regular-expression cache, the format
// function's printf-like conversions and escapes, merge of embedded
// expressions and scripts, and splitting at a separator.

#include "exec/exec_regex.h"
#include "exec/exec_strings.h"

#include "foundation/foundation-unicode.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"

#include <cstdio>
#include <cstring>

// [SECTION] Matching and replacing

namespace
{
// Gives back the first p_made entries after a failure part way through and nulls them, so the
// caller is left with no half-filled list. The entry that failed is not counted in p_made.
void StringsReleaseResults(TsStringRef *r_results, uindex_t p_made)
{
    for (uindex_t i = 0; i < p_made; i++)
    {
        TsValueRelease(r_results[i]);
        r_results[i] = nullptr;
    }
}

// Raises [p_error] with why the last match of [p_regex] could not be
// decided as its hint.
void StringsThrowUndecided(TsExecContext &ctxt, TsRegex *p_regex, Exec_errors p_error)
{
    // The reason is optional: when none can be copied, the error is still raised, only without a
    // hint.
    TsAutoStringRef t_reason;
    if (TsR_copymatcherror(p_regex, t_reason.Out()))
        ctxt.LegacyThrow(p_error, t_reason);
    else
        ctxt.LegacyThrow(p_error);
}

// Compiles [p_pattern] case-sensitively and matches all of [p_text]. A
// match that cannot be decided (PCRE2's match or depth limit) raises
// kTsExecErrorMatchText rather than answering no match.
TsRegex *StringsMatch(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern, bool &r_match)
{
    TsRegex *t_regex = TsR_compile(p_pattern, true);
    if (t_regex == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorMatchPattern);
        return nullptr;
    }
    // The range starts at 0, so the capture offsets in matchinfo are offsets into p_text itself.
    // TsStringsEvalReplaceText matches from later positions and has to add its own start.
    if (!TsR_match(t_regex, p_text, TsRangeMake(0, TsStringGetLength(p_text)), r_match))
    {
        StringsThrowUndecided(ctxt, t_regex, kTsExecErrorMatchText);
        return nullptr;
    }
    return t_regex;
}
} // namespace

// Fills one string per requested variable, each owned by the caller. With no match every entry
// becomes the empty string, so the variables are still set. r_match is written only at the end;
// after an error it keeps what the caller put there.
void TsStringsEvalMatchText(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern, TsStringRef *r_results,
                            uindex_t p_count, bool &r_match)
{
    bool t_match = false;
    TsRegex *t_regex = StringsMatch(ctxt, p_text, p_pattern, t_match);
    if (t_regex == nullptr)
        return;
    // Variable k takes capture k; past the 49th the slots start again at
    // the whole match.
    uindex_t t_slot = 1;
    for (uindex_t i = 0; i < p_count; i++)
    {
        // The slot is only read for its offsets when the whole pattern matched. A group that took
        // no part in the match has rm_so of -1 and gives an empty string, the same as a group that
        // matched nothing.
        const TsRegmatch &t_info = t_regex->matchinfo[t_slot];
        bool t_ok;
        if (t_match && t_info.rm_so != -1)
            t_ok = TsStringCopySubstring(p_text, TsRangeMake(uindex_t(t_info.rm_so), uindex_t(t_info.rm_eo - t_info.rm_so)),
                                         r_results[i]);
        else
            t_ok = (r_results[i] = TsValueRetain(kTsEmptyString)) != nullptr;
        if (!t_ok)
        {
            // Entry i could not be made, so only the i entries before it are released.
            StringsReleaseResults(r_results, i);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_slot = (t_slot + 1) % kTsRegexSlotCount;
    }
    r_match = t_match;
}

// Like TsStringsEvalMatchText, but each capture fills two variables, the positions of its first
// and last character as decimal text. The loop therefore steps i by 2 while t_slot steps by 1.
void TsStringsEvalMatchChunk(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern, TsStringRef *r_results,
                             uindex_t p_count, bool &r_match)
{
    bool t_match = false;
    TsRegex *t_regex = StringsMatch(ctxt, p_text, p_pattern, t_match);
    if (t_regex == nullptr)
        return;
    uindex_t t_slot = 1;
    for (uindex_t i = 0; i < p_count; i += 2)
    {
        const TsRegmatch &t_info = t_regex->matchinfo[t_slot];
        bool t_ok = true;
        if (i + 1 == p_count)
            // An odd count leaves the last variable empty.
            r_results[i] = TsValueRetain(kTsEmptyString);
        else if (t_match && t_info.rm_so != -1)
        {
            // rm_so counts from 0 and rm_eo is one past the end, so start needs + 1 and the end is
            // already the 1-based last character. For "l(l)o" in "hello" the capture has offsets 3
            // and 4, which gives "4" and "4". An empty capture at offset 2 gives "3" and "2", an
            // end one below its start.
            t_ok = TsStringFormat(r_results[i], "%d", int(t_info.rm_so + 1));
            if (t_ok && !TsStringFormat(r_results[i + 1], "%d", int(t_info.rm_eo)))
            {
                TsValueRelease(r_results[i]);
                t_ok = false;
            }
        }
        else
        {
            r_results[i] = TsValueRetain(kTsEmptyString);
            r_results[i + 1] = TsValueRetain(kTsEmptyString);
        }
        if (!t_ok)
        {
            StringsReleaseResults(r_results, i);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_slot = (t_slot + 1) % kTsRegexSlotCount;
    }
    r_match = t_match;
}

// Builds the result from left to right: the text before each match, then p_replacement exactly as
// given, with no capture references expanded, and at last the unmatched tail. With "b" replaced by
// "X" in "abcabc", the rounds start at 0, 2 and 5, append "aX" and "caX", and the tail "c"
// completes "aXcaXc". r_result is set only on success.
void TsStringsEvalReplaceText(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern,
                              TsStringRef p_replacement, TsStringRef &r_result)
{
    TsRegex *t_regex = TsR_compile(p_pattern, true);
    if (t_regex == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorReplaceTextPattern);
        return;
    }
    TsAutoStringRef t_result;
    if (!TsStringCreateMutable(0, t_result.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Matching reads UTF-16: a native text is widened once here rather
    // than at every match.
    TsAutoStringRef t_wide;
    if (!TsStringMutableCopy(p_text, t_wide.Out()) || (TsStringGetLength(t_wide) > 0 && TsStringGetCharPtr(t_wide) == nullptr))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // From here p_text names the widened copy, which t_wide keeps alive until the return. The
    // caller's string is not touched.
    p_text = t_wide;
    uindex_t t_length = TsStringGetLength(p_text);
    // Each round matches a range that begins at t_position, where a leading "^" could match
    // afresh. Such a pattern therefore gets one replacement at most: "^a" to "X" turns "aab" into
    // "Xab", not "XXb". Only the first character of the pattern is looked at.
    bool t_anchored = TsStringGetLength(p_pattern) > 0 && TsStringGetCharAtIndex(p_pattern, 0) == '^';
    uindex_t t_position = 0;
    while (t_position < t_length)
    {
        bool t_matched = false;
        if (!TsR_match(t_regex, p_text, TsRangeMake(t_position, t_length - t_position), t_matched))
        {
            // Undecided (PCRE2's match or depth limit): an error, not a text
            // left as it was.
            StringsThrowUndecided(ctxt, t_regex, kTsExecErrorReplaceTextOperand);
            return;
        }
        if (!t_matched)
            break;
        // Offsets are relative to the start of the matched range, not to the text. That is why
        // t_start serves below as the length of the part before the match, and t_end is added to
        // t_position.
        uindex_t t_start = uindex_t(t_regex->matchinfo[0].rm_so);
        uindex_t t_end = uindex_t(t_regex->matchinfo[0].rm_eo);
        // An empty match would never move on: it ends the replacing.
        if (t_end == t_start)
            break;
        if (!TsStringAppendSubstring(t_result, p_text, TsRangeMake(t_position, t_start)) ||
            !TsStringAppend(t_result, p_replacement))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_position += t_end;
        if (t_anchored)
            break;
    }
    // Also covers the case of no match at all: t_position is still 0 and the whole text is copied.
    // When the last match ended at the end of the text, the range is empty.
    if (!TsStringAppendSubstring(t_result, p_text, TsRangeMake(t_position, t_length - t_position)) ||
        !TsStringCopy(t_result, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Format

namespace
{
bool StringsIsHexDigit(unichar_t p_char)
{
    return (p_char >= '0' && p_char <= '9') || (p_char >= 'a' && p_char <= 'f') || (p_char >= 'A' && p_char <= 'F');
}

// Expects a character that StringsIsHexDigit accepts. The decimal digits lie below all the
// letters, so one comparison tells them apart; setting bit 0x20 turns "A" to "F" into lower case,
// so "F" and "f" both give 15.
uint32_t StringsHexValue(unichar_t p_char)
{
    if (p_char <= '9')
        return p_char - '0';
    return (p_char | 0x20) - 'a' + 10;
}

bool StringsIsDigit(unichar_t p_char)
{
    return p_char >= '0' && p_char <= '9';
}

// Widths and precisions above this are refused rather than padded out.
constexpr uint32_t kStringsFormatFieldLimit = 65535;

// Reads a decimal field at [x_index]; false when it passes the limit.
bool StringsReadField(TsStringRef p_format, uindex_t p_length, uindex_t &x_index, uint32_t &r_value)
{
    uint32_t t_value = 0;
    while (x_index < p_length && StringsIsDigit(TsStringGetCharAtIndex(p_format, x_index)))
    {
        t_value = t_value * 10 + (TsStringGetCharAtIndex(p_format, x_index) - '0');
        // Testing after each digit also prevents overflow: the value going in is at most 65535, so
        // it never gets above 655359 before the function returns.
        if (t_value > kStringsFormatFieldLimit)
            return false;
        x_index++;
    }
    r_value = t_value;
    return true;
}

// The argument's type must agree with the conversion in p_spec, as the compiler cannot check a
// directive built at run time. TsStringsEvalFormat passes a double for the real conversions and an
// int32_t for the others it sends here.
bool StringsAppendPrintf(TsStringRef p_result, const char *p_spec, ...)
{
    va_list t_args;
    va_start(t_args, p_spec);
    bool t_ok = TsStringAppendFormatV(p_result, p_spec, t_args);
    va_end(t_args);
    return t_ok;
}
} // namespace

// Walks the format once, and each round takes one of three things: a run of plain text, a
// backslash escape or a "%" conversion. Arguments are used strictly in order through t_next_arg,
// including those taken by "*". Bad arguments raise kTsExecErrorFormatArgument through t_fail,
// failed appends go to the memory label, and r_result is set only when everything succeeded.
void TsStringsEvalFormat(TsExecContext &ctxt, TsStringRef p_format, TsValueRef *p_args, uindex_t p_count,
                         TsStringRef &r_result)
{
    TsAutoStringRef t_result;
    if (!TsStringCreateMutable(0, t_result.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_length = TsStringGetLength(p_format);
    uindex_t t_next_arg = 0;
    uindex_t i = 0;
    // Each look-ahead below checks the index against the length first: the
    // text may end right after a "\", a "\x" or a "%".
    auto t_fail = [&](TsValueRef p_hint) { ctxt.LegacyThrow(kTsExecErrorFormatArgument, p_hint); };
    while (i < t_length)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_format, i);
        if (t_char > 255 || (t_char != '%' && t_char != '\\'))
        {
            // Plain text is appended as one substring rather than one character at a time. The
            // first character is already known to be plain, so the run is never empty and the
            // outer loop always moves on.
            uindex_t t_start = i;
            while (i < t_length)
            {
                unichar_t t_next = TsStringGetCharAtIndex(p_format, i);
                if (t_next <= 255 && (t_next == '%' || t_next == '\\'))
                    break;
                i++;
            }
            if (!TsStringAppendSubstring(t_result, p_format, TsRangeMake(t_start, i - t_start)))
                goto memory;
            continue;
        }
        if (t_char == '\\')
        {
            i++;
            // Stays 0 when the escape gives no value: a backslash that ends the format, "\x"
            // without a hexadecimal digit, or an unlisted letter, which is consumed. In those
            // cases a character of code 0 is appended.
            unichar_t t_value = 0;
            if (i < t_length)
            {
                unichar_t t_escape = TsStringGetCharAtIndex(p_format, i);
                switch (t_escape)
                {
                case '"': case '\'': case '?': case '\\': t_value = t_escape; i++; break;
                case 'a': t_value = 7; i++; break;
                case 'b': t_value = 8; i++; break;
                case 'f': t_value = 12; i++; break;
                case 'n': t_value = 10; i++; break;
                case 'r': t_value = 13; i++; break;
                case 't': t_value = 9; i++; break;
                case 'v': t_value = 11; i++; break;
                case 'x':
                    i++;
                    // Takes two hexadecimal digits at most: "\x41" is 4 * 16 + 1 = 65, the letter
                    // "A", and in "\x414" the last "4" is left for the next round as plain text.
                    if (i < t_length && StringsIsHexDigit(TsStringGetCharAtIndex(p_format, i)))
                    {
                        t_value = unichar_t(StringsHexValue(TsStringGetCharAtIndex(p_format, i)));
                        i++;
                        if (i < t_length && StringsIsHexDigit(TsStringGetCharAtIndex(p_format, i)))
                        {
                            t_value = unichar_t(t_value * 16 + StringsHexValue(TsStringGetCharAtIndex(p_format, i)));
                            i++;
                        }
                    }
                    break;
                default:
                    // i still points at the first digit here, so the loop reads it too. Up to
                    // three digits are taken in base 8: "\101" is 64 + 0 + 1 = 65, the letter "A".
                    // Three digits cannot exceed 657, so the cast to unichar_t loses nothing.
                    if (StringsIsDigit(t_escape))
                    {
                        uint32_t t_octal = 0;
                        for (int t_digits = 0; t_digits < 3 && i < t_length &&
                                               StringsIsDigit(TsStringGetCharAtIndex(p_format, i));
                             t_digits++, i++)
                            t_octal = t_octal * 8 + (TsStringGetCharAtIndex(p_format, i) - '0');
                        t_value = unichar_t(t_octal);
                    }
                    else
                        i++;
                    break;
                }
            }
            if (!TsStringAppendChar(t_result, t_value))
                goto memory;
            continue;
        }

        // A conversion.
        i++;
        // "%%" is dealt with before any flags are read, and it uses up no argument.
        if (i < t_length && TsStringGetCharAtIndex(p_format, i) == '%')
        {
            i++;
            if (!TsStringAppendNativeChar(t_result, '%'))
                goto memory;
            continue;
        }
        {
            char t_flags[8];
            uindex_t t_flag_count = 0;
            bool t_zero_before_width = false;
            // Seven flags at most, which leaves room in t_flags for the terminating zero.
            while (i < t_length && t_flag_count < 7)
            {
                unichar_t t_flag = TsStringGetCharAtIndex(p_format, i);
                if (t_flag != ' ' && t_flag != '#' && t_flag != '+' && t_flag != '-' && t_flag != '0')
                    break;
                t_flags[t_flag_count++] = char(t_flag);
                // Overwritten for each flag, so it is true only when "0" is the last one, directly
                // before the width. Only the "s" conversion reads it, as that one does its own
                // padding; the others hand the flags to the C library.
                t_zero_before_width = t_flag == '0';
                i++;
            }
            t_flags[t_flag_count] = '\0';
            uint32_t t_width = 0, t_precision = 0;
            bool t_has_precision = false;
            if (i < t_length && TsStringGetCharAtIndex(p_format, i) == '*')
            {
                i++;
                // Read as a signed number so that a negative width can be seen and refused. C's
                // printf would take it as a request to align left.
                int32_t t_value;
                if (t_next_arg >= p_count)
                    return t_fail(nullptr);
                if (!ctxt.ConvertToInteger(p_args[t_next_arg], t_value))
                    return t_fail(p_args[t_next_arg]);
                // A width or precision given by "*" takes its argument before the value does:
                // "%*.*f" uses three arguments, for the width, the precision and the number.
                t_next_arg++;
                if (t_value < 0 || uint32_t(t_value) > kStringsFormatFieldLimit)
                    return t_fail(nullptr);
                t_width = uint32_t(t_value);
            }
            else if (!StringsReadField(p_format, t_length, i, t_width))
                return t_fail(nullptr);
            if (i < t_length && TsStringGetCharAtIndex(p_format, i) == '.')
            {
                i++;
                t_has_precision = true;
                if (i < t_length && TsStringGetCharAtIndex(p_format, i) == '*')
                {
                    i++;
                    uint32_t t_value;
                    if (t_next_arg >= p_count)
                        return t_fail(nullptr);
                    if (!ctxt.ConvertToUnsignedInteger(p_args[t_next_arg], t_value))
                        return t_fail(p_args[t_next_arg]);
                    t_next_arg++;
                    if (t_value > kStringsFormatFieldLimit)
                        return t_fail(nullptr);
                    t_precision = t_value;
                }
                else if (!StringsReadField(p_format, t_length, i, t_precision))
                    return t_fail(nullptr);
            }
            // "h" matters later, when the integer is cut to 16 bits. One "l" is skipped without
            // effect, because integers are passed as int32_t either way. A second "l" would be
            // read as the conversion letter and refused.
            bool t_short = false;
            if (i < t_length && TsStringGetCharAtIndex(p_format, i) == 'h')
            {
                t_short = true;
                i++;
            }
            else if (i < t_length && TsStringGetCharAtIndex(p_format, i) == 'l')
                i++;
            if (i >= t_length)
                return t_fail(nullptr);
            unichar_t t_type = TsStringGetCharAtIndex(p_format, i++);
            // The test against 127 has to come before the cast to char, which drops the high bits:
            // U+0173 would turn into 0x73, the letter "s", and be accepted.
            if (t_type > 127 || strchr("eEfgGdiouxXcs", char(t_type)) == nullptr)
                return t_fail(nullptr);
            if (t_next_arg >= p_count)
                return t_fail(nullptr);
            TsValueRef t_arg = p_args[t_next_arg++];

            // The C library's conversion directive, without a width or precision of 0.
            char t_spec[48];
            // The buffer is ample: "%", seven flags, a width of five digits, a point, a precision
            // of five digits, the letter and the terminator make 21 characters. No snprintf is cut
            // short, so t_used stays below the size and the subtractions cannot wrap. Raising
            // kStringsFormatFieldLimit or the number of flags changes this sum.
            int t_used = snprintf(t_spec, sizeof(t_spec), "%%%s", t_flags);
            if (t_width > 0)
                t_used += snprintf(t_spec + t_used, sizeof(t_spec) - t_used, "%u", t_width);
            // Leaving out a precision of 0 means that "%.0f" prints as "%f" does, with the C
            // library's default number of decimals.
            if (t_has_precision && t_precision > 0)
                t_used += snprintf(t_spec + t_used, sizeof(t_spec) - t_used, ".%u", t_precision);

            bool t_ok = true;
            if (strchr("eEfgG", char(t_type)) != nullptr)
            {
                double t_real;
                if (!ctxt.ConvertToReal(t_arg, t_real))
                    return t_fail(t_arg);
                snprintf(t_spec + t_used, sizeof(t_spec) - t_used, "%c", char(t_type));
                t_ok = StringsAppendPrintf(t_result, t_spec, t_real);
            }
            else if (t_type != 's')
            {
                // Also handles "c", whose argument is thus a character code and not a string.
                int32_t t_integer;
                if (!ctxt.ConvertToInteger(t_arg, t_integer))
                    return t_fail(t_arg);
                // Keeps the low 16 bits with their sign: 70000 becomes 70000 - 65536 = 4464.
                if (t_short)
                    t_integer = int16_t(t_integer);
                snprintf(t_spec + t_used, sizeof(t_spec) - t_used, "%c", char(t_type == 'i' ? 'd' : t_type));
                t_ok = StringsAppendPrintf(t_result, t_spec, t_integer);
            }
            else
            {
                // Strings do not go through the C library: they are appended as TsStringRef, and
                // the flags in t_spec do not apply. A width takes precedence, and the precision
                // cuts the string only when there is no width.
                TsAutoStringRef t_string;
                if (!ctxt.ConvertToString(t_arg, t_string.Out()))
                    return t_fail(t_arg);
                uindex_t t_chars = 0;
                // The width is compared with this character count, while the precision below is
                // compared with TsStringGetLength. The two can differ, so they are not
                // interchangeable.
                TsStringsEvalLength(ctxt, t_string, t_chars);
                if (ctxt.HasError())
                    return;
                if (t_width > 0)
                {
                    // Padding counts characters, and only ever goes before.
                    for (uindex_t t_pad = t_chars; t_ok && t_pad < t_width; t_pad++)
                        t_ok = TsStringAppendNativeChar(t_result, t_zero_before_width ? '0' : ' ');
                    t_ok = t_ok && TsStringAppend(t_result, t_string);
                }
                else if (t_has_precision && t_precision > 0 && t_precision < TsStringGetLength(t_string))
                    t_ok = TsStringAppendSubstring(t_result, t_string, TsRangeMake(0, t_precision));
                else
                    t_ok = TsStringAppend(t_result, t_string);
            }
            if (!t_ok)
                goto memory;
        }
    }
    // A failed copy falls through to the label below, so it is reported like any failed append.
    if (TsStringCopy(t_result, r_result))
        return;
memory:
    ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Merge

void TsStringsEvalMerge(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result)
{
    TsAutoStringRef t_text;
    if (!TsStringMutableCopy(p_string, t_text.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_position = 0;
    while (t_position + 1 < TsStringGetLength(t_text))
    {
        // Read again each round, since a replacement can make the text longer or shorter.
        uindex_t t_length = TsStringGetLength(t_text);
        unichar_t t_first = TsStringGetCharAtIndex(t_text, t_position);
        unichar_t t_second = TsStringGetCharAtIndex(t_text, t_position + 1);
        bool t_expression = t_first == '[' && t_second == '[';
        bool t_script = t_first == '<' && t_second == '?';
        if (!t_expression && !t_script)
        {
            t_position++;
            continue;
        }
        // Find the closer: "]]" at bracket depth 0, or the first "?>".
        uindex_t t_close = t_position + 2;
        bool t_found = false;
        int t_depth = 0;
        while (t_close + 1 < t_length)
        {
            unichar_t t_char = TsStringGetCharAtIndex(t_text, t_close);
            unichar_t t_after = TsStringGetCharAtIndex(t_text, t_close + 1);
            if (t_expression)
            {
                // The depth lets an expression hold its own brackets. In "[[a[1]]]" the "]" at 5
                // only brings the depth back to 0, so the closer is at 6, the content is the four
                // characters "a[1]" and the segment is all eight.
                if (t_depth == 0 && t_char == ']' && t_after == ']')
                {
                    t_found = true;
                    break;
                }
                if (t_char == '[')
                    t_depth++;
                else if (t_char == ']' && t_depth > 0)
                    t_depth--;
            }
            else if (t_char == '?' && t_after == '>')
            {
                t_found = true;
                break;
            }
            t_close++;
        }
        if (!t_found)
        {
            // Without a closer only the two opening characters are skipped. What follows is still
            // searched, so a complete "<?...?>" after a stray "[[" is run.
            t_position += 2;
            continue;
        }
        TsRange t_segment = TsRangeMake(t_position, t_close + 2 - t_position);
        TsRange t_content = TsRangeMake(t_position + 2, t_close - t_position - 2);
        TsAutoValueRef<__TsValue> t_value;
        if (t_content.length == 0)
            t_value.Reset(TsValueRetain(kTsEmptyString));
        else
        {
            TsAutoStringRef t_source;
            if (!TsStringCopySubstring(t_text, t_content, t_source.Out()))
            {
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            // Embedded code runs in a copy of the context that starts at ES_NORMAL, so an error in
            // it shows up in t_copy and does not stop the merge through ctxt.
            TsExecContext t_copy(ctxt);
            t_copy.SetExecStat(ES_NORMAL);
            // Raised only while the embedded code runs. No path leaves between here and the
            // decrement, and any return added in between would have to lower it first.
            Tserrorlock++;
            bool t_done = false;
            TsValueRef t_result = nullptr;
            if (t_expression)
            {
                // The handler is preferred, and the handler list is used when there is none. With
                // neither, t_done stays false and the segment is left as it is.
                if (ctxt.GetHandler() != nullptr)
                    t_done = ctxt.GetHandler()->eval(t_copy, t_source, t_result);
                else if (ctxt.GetHandlerList() != nullptr)
                    t_done = ctxt.GetHandlerList()->eval(t_copy, t_source, t_result);
            }
            else if (ctxt.GetHandler() != nullptr || ctxt.GetHandlerList() != nullptr)
            {
                if (ctxt.GetHandler() != nullptr)
                    ctxt.GetHandler()->doscript(t_copy, t_source, 0, 0);
                else
                    ctxt.GetHandlerList()->doscript(t_copy, t_source, 0, 0);
                // A script has no value of its own, so what it left in Tsresult is used. It is
                // copied before the clear, which keeps the script's result from remaining after
                // the merge.
                t_done = Tsresult != nullptr && Tsresult->copyasvalueref(t_result);
                if (Tsresult != nullptr)
                    Tsresult->clear();
            }
            Tserrorlock--;
            if (!t_done || t_copy.HasError())
            {
                // A value may have been produced even though the evaluation counts as failed. It
                // has not been handed to t_value yet, so it must be released here.
                if (t_result != nullptr)
                    TsValueRelease(t_result);
                // Skips the whole failed segment, so openers inside it are not tried on their own.
                t_position = t_segment.offset + t_segment.length;
                continue;
            }
            t_value.Reset(t_result);
        }
        TsAutoStringRef t_string;
        if (!ctxt.ConvertToString(t_value.Get(), t_string.Out()) || !TsStringReplace(t_text, t_segment, t_string))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // Goes on after the inserted text, so a value that itself contains "[[" or "<?" is not
        // evaluated, and a value cannot make the merge loop on its own output.
        t_position = t_segment.offset + TsStringGetLength(t_string);
    }
    if (!TsStringCopy(t_text, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Split

void TsStringsFreeList(TsStringRef *p_list, uindex_t p_count)
{
    if (p_list == nullptr)
        return;
    for (uindex_t i = 0; i < p_count; i++)
        if (p_list[i] != nullptr)
            TsValueRelease(p_list[i]);
    TsMemoryDeleteArray(p_list);
}

// Gives one piece more than there are separators, so never an empty list: "a,b," at "," gives "a",
// "b" and an empty string, and an empty string gives one empty piece. An empty separator is never
// looked for, and the whole string is the only piece. The caller frees the list with
// TsStringsFreeList; on failure r_pieces and r_count are not written.
bool TsStringsSplit(TsStringRef p_string, TsStringRef p_separator, TsStringRef *&r_pieces, uindex_t &r_count)
{
    uindex_t t_length = TsStringGetLength(p_string);
    uindex_t t_separator_length = TsStringGetLength(p_separator);
    TsStringRef *t_pieces = nullptr;
    uindex_t t_capacity = 0, t_count = 0;
    uindex_t t_start = 0;
    for (;;)
    {
        TsRange t_found;
        bool t_has = t_separator_length > 0 && t_start <= t_length &&
                     TsStringFind(p_string, TsRangeMake(t_start, t_length - t_start), p_separator,
                                  kTsUnicodeCompareOptionExact, &t_found);
        uindex_t t_end = t_has ? t_found.offset : t_length;
        // Grows to 8 entries and then doubles, so long lists are not reallocated for each piece.
        if (t_count == t_capacity && !TsMemoryResizeArray(t_capacity == 0 ? 8 : t_capacity * 2, t_pieces, t_capacity))
        {
            TsStringsFreeList(t_pieces, t_count);
            return false;
        }
        if (!TsStringCopySubstring(p_string, TsRangeMake(t_start, t_end - t_start), t_pieces[t_count]))
        {
            // The piece that failed is not in t_count yet, so just the finished ones are released.
            TsStringsFreeList(t_pieces, t_count);
            return false;
        }
        t_count++;
        if (!t_has)
            break;
        // The search resumes after the whole separator, so separators do not overlap: "aaa" at
        // "aa" gives an empty string and "a".
        t_start = t_found.offset + t_found.length;
    }
    r_pieces = t_pieces;
    r_count = t_count;
    return true;
}

// Turns the code point into a separator string for the overload above. From 0x10000 up it takes
// two UTF-16 units, for example U+1F600 becomes D83D DE00, and both must match together.
bool TsStringsSplit(TsStringRef p_string, codepoint_t p_separator, TsStringRef *&r_pieces, uindex_t &r_count)
{
    unichar_t t_units[2];
    uindex_t t_count = 1;
    if (p_separator >= 0x10000)
    {
        TsUnicodeCodepointToSurrogates(p_separator, t_units);
        t_count = 2;
    }
    else
        t_units[0] = unichar_t(p_separator);
    TsAutoStringRef t_separator;
    if (!TsStringCreateWithChars(t_units, t_count, t_separator.Out()))
        return false;
    return TsStringsSplit(p_string, t_separator, r_pieces, r_count);
}
