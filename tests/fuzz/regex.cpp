// Fuzz target: regular expressions. The first byte picks the case
// sensitivity and the range; the rest is a pattern and a subject, divided
// at the first zero byte, both native text. A pattern that compiles is
// matched against the subject as native text and as UTF-16 (the same
// characters): both must fill the same slots, every slot inside the range;
// a compile failure must leave an error text. matchText, matchChunk,
// replaceText and filter then run over the same text and pattern: they may
// fail with an execution error (a match PCRE2 gives up on), never crash.

#include "fuzz_support.h"

#include "exec/exec_regex.h"
#include "exec/exec_strings.h"

#include <cstdio>
#include <cstring>

namespace
{

TsStringRef MakeText(const uint8_t *p_bytes, size_t p_count)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_bytes), uindex_t(p_count), t_string))
        abort();
    return t_string;
}

// The same characters held as UTF-16: a character above the native range
// is appended and left out of the ranges matched.
TsStringRef MakeWide(TsStringRef p_text)
{
    TsStringRef t_wide = nullptr;
    if (!TsStringMutableCopy(p_text, t_wide) || !TsStringAppendChar(t_wide, 0x4E2D))
        abort();
    return t_wide;
}

void CheckSlots(const TsRegex *p_regex, uindex_t p_length)
{
    for (uindex_t i = 0; i < kTsRegexSlotCount; i++)
    {
        const TsRegmatch &t_slot = p_regex->matchinfo[i];
        if (t_slot.rm_so == -1 && t_slot.rm_eo == -1)
            continue;
        if (i > p_regex->re_nsub || t_slot.rm_so < 0 || t_slot.rm_so > t_slot.rm_eo || uindex_t(t_slot.rm_eo) > p_length)
            abort();
    }
    if (p_regex->matchinfo[0].rm_so == -1)
        abort();
}

void Match(TsStringRef p_pattern, TsStringRef p_text, bool p_case_sensitive, uindex_t p_offset)
{
    TsRegex *t_regex = TsR_compile(p_pattern, p_case_sensitive);
    if (t_regex == nullptr)
    {
        TsStringRef t_error = nullptr;
        TsR_copyerror(t_error);
        if (t_error == nullptr || TsStringIsEmpty(t_error))
            abort();
        TsValueRelease(t_error);
        return;
    }
    // Compiling the same pattern again answers the same cached record.
    if (TsR_compile(p_pattern, p_case_sensitive) != t_regex)
        abort();
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_offset = t_length == 0 ? 0 : p_offset % (t_length + 1);
    TsRange t_range = TsRangeMake(t_offset, t_length - t_offset);

    bool t_native_match = false;
    bool t_native_decided = TsR_match(t_regex, p_text, t_range, t_native_match);
    TsRegmatch t_native_slots[kTsRegexSlotCount];
    memcpy(t_native_slots, t_regex->matchinfo, sizeof(t_native_slots));
    if (t_native_decided && t_native_match)
        CheckSlots(t_regex, t_range.length);

    TsStringRef t_wide = MakeWide(p_text);
    bool t_wide_match = false;
    bool t_wide_decided = TsR_match(t_regex, t_wide, t_range, t_wide_match);
    if (t_wide_decided && t_wide_match)
        CheckSlots(t_regex, t_range.length);
    // Both forms of one text give one answer (a match given up on may give
    // up in either).
    if (t_native_decided && t_wide_decided &&
        (t_native_match != t_wide_match ||
         (t_native_match && memcmp(t_native_slots, t_regex->matchinfo, sizeof(t_native_slots)) != 0)))
    {
        fprintf(stderr, "regex: native and UTF-16 text differ\n");
        abort();
    }
    TsValueRelease(t_wide);
}

void Operations(TsStringRef p_pattern, TsStringRef p_text)
{
    TsExecContext ctxt;
    TsStringRef t_results[3] = {nullptr, nullptr, nullptr};
    bool t_match = false;
    TsStringsEvalMatchText(ctxt, p_text, p_pattern, t_results, 3, t_match);
    if (!ctxt.HasError())
        for (TsStringRef t_result : t_results)
        {
            if (t_result == nullptr)
                abort();
            TsValueRelease(t_result);
        }
    fuzz_support::Reset();

    TsExecContext ctxt2;
    TsStringRef t_chunks[2] = {nullptr, nullptr};
    TsStringsEvalMatchChunk(ctxt2, p_text, p_pattern, t_chunks, 2, t_match);
    if (!ctxt2.HasError())
        for (TsStringRef t_chunk : t_chunks)
            TsValueRelease(t_chunk);
    fuzz_support::Reset();

    TsExecContext ctxt3;
    TsStringRef t_replaced = nullptr;
    TsStringsEvalReplaceText(ctxt3, p_text, p_pattern, kTsEmptyString, t_replaced);
    if (!ctxt3.HasError())
    {
        // Replacing by nothing never lengthens the text.
        if (t_replaced == nullptr || TsStringGetLength(t_replaced) > TsStringGetLength(p_text))
            abort();
        TsValueRelease(t_replaced);
    }
    fuzz_support::Reset();

    TsExecContext ctxt4;
    TsStringRef t_filtered = nullptr;
    TsStringsExecFilterRegex(ctxt4, p_text, p_pattern, false, true, t_filtered);
    TsValueRelease(t_filtered);
    fuzz_support::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 2)
        return 0;
    const uint8_t *t_rest = p_data + 1;
    size_t t_rest_size = p_size - 1;
    const uint8_t *t_zero = static_cast<const uint8_t *>(memchr(t_rest, 0, t_rest_size));
    size_t t_pattern_size = t_zero != nullptr ? size_t(t_zero - t_rest) : t_rest_size;
    TsStringRef t_pattern = MakeText(t_rest, t_pattern_size);
    size_t t_text_start = t_zero != nullptr ? t_pattern_size + 1 : t_rest_size;
    TsStringRef t_text = MakeText(t_rest + t_text_start, t_rest_size - t_text_start);
    Match(t_pattern, t_text, (p_data[0] & 1) == 0, p_data[0] >> 1);
    Operations(t_pattern, t_text);
    TsValueRelease(t_pattern);
    TsValueRelease(t_text);
    // Patterns stay cached between inputs, as in a long run of the engine;
    // now and then the cache is emptied.
    if ((p_data[0] & 0x80) != 0)
        TsR_clearcache();
    fuzz_support::Reset();
    return 0;
}
