// URL containers over local files and the system's URL hooks, and the
// language and character-set utilities.

#include "exec/exec_url.h"

#include "exec/exec_filters.h"
#include "objects/names.h"
#include "objects/object.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "system/system.h"
#include "system/system_desktop.h"

#include <cstring>

// [SECTION] URLs

bool TsU_couldbeurl(TsStringRef p_text)
{
    uindex_t t_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(p_text, t_length);
    TsAutoStringRef t_native;
    if (t_chars == nullptr)
    {
        // Characters outside the native set are never scheme characters, so
        // the native form (with "?" for them) gives the same answer.
        TsDataRef t_bytes = nullptr;
        if (!TsStringEncode(p_text, kTsStringEncodingNative, false, t_bytes))
            return false;
        bool t_result = false;
        TsAutoStringRef t_copy;
        if (TsStringCreateWithNativeChars(TsDataGetBytePtr(t_bytes), TsDataGetLength(t_bytes), t_copy.Out()))
            t_result = TsU_couldbeurl(t_copy);
        TsValueRelease(t_bytes);
        return t_result;
    }
    // The empty check has to come first, since the next test reads the first character.
    if (t_length == 0)
        return false;
    auto t_is_letter = [](char_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!t_is_letter(t_chars[0]))
        return false;
    uindex_t i = 0;
    for (; i < t_length && t_chars[i] != ':'; i++)
    {
        char_t c = t_chars[i];
        if (!t_is_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    // A scheme of two or more characters, its colon, and text after it.
    return i >= 2 && i < t_length && i + 1 != t_length;
}

namespace
{

// The path after [p_scheme] when [p_url] is longer than the scheme and begins
// with it (caselessly).
bool UrlLocalPath(TsStringRef p_url, const char *p_scheme, TsStringRef &r_path)
{
    uindex_t t_scheme_length = uindex_t(strlen(p_scheme));
    uindex_t t_length = TsStringGetLength(p_url);
    // The scheme alone does not match: "file:" has length 5, not more than 5. "file:a.txt" gives
    // the range of 5 characters from 5, "a.txt". When false is returned for want of a match,
    // r_path is left as it was.
    if (t_length <= t_scheme_length || !TsStringBeginsWithCString(p_url, p_scheme, kTsUnicodeCompareOptionCaseless))
        return false;
    return TsStringCopySubstring(p_url, TsRangeMake(t_scheme_length, t_length - t_scheme_length), r_path);
}

// Sends [p_message] ("getURL", "putURL") with its arguments to the running
// object with messages unlocked, so that a library's handler can serve the
// URL: an error in the handler is the context's error; true when no handler
// took it (passed or not handled), so that the system's hook is asked.
bool SendUrlMessage(TsExecContext &ctxt, TsNameRef p_message, TsValueRef p_first, TsValueRef p_second)
{
    TsObject *t_object = ctxt.GetObject();
    // With no object to send to, or no message name, no handler can take the URL, so the answer is
    // the same as for an unhandled message.
    if (t_object == nullptr || p_message == nullptr)
        return true;
    // The lock is saved and put back whatever the handler returns, so the caller's setting
    // outlasts the call.
    bool t_lock = Tslockmessages;
    Tslockmessages = false;
    Exec_stat t_stat = t_object->message_with_valueref_args(p_message, p_first, p_second);
    Tslockmessages = t_lock;
    if (t_stat == ES_ERROR)
        ctxt.SetExecStat(ES_ERROR);
    // An error counts as taken: the caller then skips the system's hook and finds the error in the
    // context.
    return t_stat == ES_PASS || t_stat == ES_NOT_HANDLED;
}

// An invalid URL is reported as text in the result and leaves the context without an error.
// ES_ERROR is set only when that text cannot be built or stored.
void SetInvalidUrl(TsExecContext &ctxt, TsStringRef p_url)
{
    TsAutoStringRef t_text;
    if (!TsStringFormat(t_text.Out(), "invalid URL: %@", p_url) || Tsresult == nullptr || !Tsresult->setvalueref(t_text))
        ctxt.SetExecStat(ES_ERROR);
}

} // namespace

// Fetches by scheme and hands the caller a reference to release. A load that fails gives the empty
// string, with its outcome in the result, so callers check the context for errors rather than the
// value for null.
void TsU_geturl(TsExecContext &ctxt, TsStringRef p_url, TsValueRef &r_value)
{
    r_value = nullptr;
    TsStringRef t_path = nullptr;
    // The local schemes are tried before the general test, because TsU_couldbeurl accepts
    // "file:a.txt" as well and would send it to a handler as a message.
    if (UrlLocalPath(p_url, "file:", t_path))
    {
        TsStringRef t_text = nullptr;
        if (TsS_loadtextfile(t_path, t_text))
            r_value = t_text;
        TsScriptResultSetFromSystem();
    }
    else if (UrlLocalPath(p_url, "binfile:", t_path))
    {
        TsDataRef t_data = nullptr;
        if (TsS_loadbinaryfile(t_path, t_data))
            r_value = t_data;
        TsScriptResultSetFromSystem();
    }
    else if (UrlLocalPath(p_url, "resfile:", t_path))
    {
        TsStringRef t_data = nullptr;
        // There is no status to test here: t_data stays null if nothing is loaded, and the end of
        // the function turns that into the empty string.
        TsS_loadresfile(t_path, t_data);
        r_value = t_data;
        TsScriptResultSetFromSystem();
    }
    else if (TsU_couldbeurl(p_url))
    {
        // A handler of "getURL" fetches it, else the system's hook (nothing
        // on the desktop); the value is whatever the URL result holds.
        if (SendUrlMessage(ctxt, TsM_get_url, p_url, nullptr))
            TsS_geturl(ctxt.GetObject(), p_url);
        // The variable keeps its own reference, so another is retained for the caller. This is
        // done after a handler's error too.
        if (Tsurlresult != nullptr)
            r_value = TsValueRetain(Tsurlresult->getvalueref());
    }
    else
        SetInvalidUrl(ctxt, p_url);
    TsValueRelease(t_path);
    if (r_value == nullptr)
        r_value = TsValueRetain(kTsEmptyString);
}

// Stores a value by scheme. "file:" takes the value as a string, while every other kind takes it
// as data, so the two conversions are kept apart.
void TsU_puturl(TsExecContext &ctxt, TsStringRef p_url, TsValueRef p_value)
{
    TsAutoStringRef t_path;
    if (UrlLocalPath(p_url, "file:", t_path.Out()))
    {
        TsAutoStringRef t_text;
        if (!ctxt.ConvertToString(p_value, t_text.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        (void)TsS_savetextfile(t_path, t_text); // its failure reaches the result below
        TsScriptResultSetFromSystem();
        return;
    }
    bool t_binary = UrlLocalPath(p_url, "binfile:", t_path.Out());
    bool t_fork = !t_binary && UrlLocalPath(p_url, "resfile:", t_path.Out());
    // The URL is judged before the value is converted, so an invalid one ends with its message in
    // the result, whether or not the value could become data.
    if (!t_binary && !t_fork && !TsU_couldbeurl(p_url))
    {
        SetInvalidUrl(ctxt, p_url);
        return;
    }
    TsDataRef t_data = nullptr;
    if (!ctxt.ConvertToData(p_value, t_data))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_binary)
    {
        (void)TsS_savebinaryfile(t_path, t_data); // its failure reaches the result below
        TsScriptResultSetFromSystem();
    }
    else if (t_fork)
    {
        TsS_saveresfile(t_path, t_data);
        TsScriptResultSetFromSystem();
    }
    else if (SendUrlMessage(ctxt, TsM_put_url, t_data, p_url))
        TsS_putintourl(ctxt.GetObject(), t_data, p_url);
    TsValueRelease(t_data);
}

// [SECTION] URL chunks

bool TsNetworkMarkUrl(TsExecContext &ctxt, TsStringRef p_url, TsStringRef &r_text, uindex_t &r_start,
                      uindex_t &r_finish)
{
    // The mark covers the whole content: 11 characters give start 0 and finish 11.
    TsAutoValue t_content;
    TsU_geturl(ctxt, p_url, t_content.Out());
    // The error test is needed beside the conversion, because TsU_geturl supplies a value even
    // after an error. On failure the range is left unset.
    if (ctxt.HasError() || !ctxt.ConvertToString(t_content, r_text))
        return false;
    r_start = 0;
    r_finish = TsStringGetLength(r_text);
    return true;
}

// Builds the complete new content in t_new and stores it with one put. A chunk edits the text
// already held in p_chunk without fetching again, "into" takes the value as it is, and "before" or
// "after" fetch the content and join the value to it.
void TsNetworkExecPutIntoUrl(TsExecContext &ctxt, TsValueRef p_value, uint32_t p_mode, const TsUrlChunkPtr &p_chunk)
{
    TsAutoValue t_new;
    if (p_chunk.chunk != 0)
    {
        // The value goes into the marked range of a copy of the content.
        TsAutoStringRef t_value, t_text;
        TsStringRef t_copy = nullptr;
        if (!ctxt.ConvertToString(p_value, t_value.Out()) || !ctxt.ConvertToString(p_chunk.text, t_text.Out()) ||
            !TsStringMutableCopy(t_text, t_copy))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // t_new takes over the copy before it is edited, so the copy is released if the
        // replacement fails.
        t_new.Reset(reinterpret_cast<TsValueRef>(t_copy));
        uindex_t t_length = TsStringGetLength(t_copy);
        // Both ends are clamped so that start <= finish <= length, which keeps the subtraction
        // below from wrapping. With length 5, 3 to 9 becomes 3 to 5, and 8 to 2 becomes 5 to 5.
        uindex_t t_start = p_chunk.start < t_length ? p_chunk.start : t_length;
        uindex_t t_finish = p_chunk.finish < t_start ? t_start : p_chunk.finish < t_length ? p_chunk.finish : t_length;
        // An empty range turns the replacement into an insertion. For "hello" with range 1 to 3
        // and the value "X", before gives "hXello", after gives "helXlo", and any other mode gives
        // "hXlo".
        if (p_mode == kPrepositionTypeBefore)
            t_finish = t_start;
        else if (p_mode == kPrepositionTypeAfter)
            t_start = t_finish;
        if (!TsStringReplace(t_copy, TsRangeMake(t_start, t_finish - t_start), t_value))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    else if (p_mode == kPrepositionTypeInto)
        t_new.Reset(TsValueRetain(p_value));
    else
    {
        TsAutoValue t_content;
        TsU_geturl(ctxt, p_chunk.url, t_content.Out());
        if (ctxt.HasError())
            return;
        bool t_before = p_mode == kPrepositionTypeBefore;
        // Both are borrowed pointers, valid while p_value and t_content live.
        TsValueRef t_first = t_before ? p_value : t_content.Get();
        TsValueRef t_second = t_before ? t_content.Get() : p_value;
        bool t_joined;
        // One side being data is enough to join both as bytes. Only when neither is data are they
        // joined as text.
        if (TsValueGetTypeCode(t_first) != kTsValueTypeCodeData && TsValueGetTypeCode(t_second) != kTsValueTypeCodeData)
        {
            TsAutoStringRef t_a, t_b;
            TsStringRef t_text = nullptr;
            t_joined = ctxt.ConvertToString(t_first, t_a.Out()) && ctxt.ConvertToString(t_second, t_b.Out()) &&
                       TsStringFormat(t_text, "%@%@", t_a.Get(), t_b.Get());
            t_new.Reset(reinterpret_cast<TsValueRef>(t_text));
        }
        else
        {
            TsAutoValueRef<__TsData> t_a, t_b;
            TsDataRef t_data = nullptr;
            t_joined = ctxt.ConvertToData(t_first, t_a.Out()) && ctxt.ConvertToData(t_second, t_b.Out()) &&
                       TsDataMutableCopy(t_a.Get(), t_data);
            // Ownership passes before the append, so a failed append leaks nothing. The append
            // runs only if the copy was made, since t_data is null otherwise.
            t_new.Reset(reinterpret_cast<TsValueRef>(t_data));
            t_joined = t_joined && TsDataAppend(t_data, t_b.Get());
        }
        if (!t_joined)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    // Emptied before the put, not after it, so that a failure the put reports stays in the result.
    ctxt.SetTheResultToEmpty();
    TsU_puturl(ctxt, p_chunk.url, t_new);
}

// [SECTION] Languages and character sets

namespace
{

struct LanguageCharset
{
    const char *language;
    uint8_t charset;
};

// Both lookups scan from the top and take the first match, so the order of rows matters. Number 0
// is shared by "ansi", "english" and "*", and 17 by "unicode" and "w"; going from number to name
// gives "ansi" and "unicode".
const LanguageCharset kLanguageCharsets[] = {
    {"ansi", 0},        {"arabic", 5},      {"bulgarian", 9},  {"chinese", 3},   {"english", 0},   {"greek", 12},
    {"hebrew", 6},      {"japanese", 2},    {"korean", 4},     {"lithuanian", 16}, {"polish", 11}, {"roman", 1},
    {"russian", 7},     {"simpleChinese", 13}, {"thai", 14},   {"turkish", 8},   {"ukrainian", 10}, {"unicode", 17},
    {"utf8", 18},       {"vietnamese", 15}, {"w", 17},         {"*", 0},
};

} // namespace

// A number with no row gives the empty name. TsTextEvalFontLanguage retains what it gets from here
// before handing it on.
TsNameRef TsU_charsettolanguage(uint8_t p_charset)
{
    for (const LanguageCharset &t_row : kLanguageCharsets)
        if (t_row.charset == p_charset)
            return TsNAME(t_row.language);
    return kTsEmptyName;
}

// Letter case is ignored. An unknown language gives 0, which a caller cannot tell from "ansi" or
// "english".
uint8_t TsU_languagetocharset(TsStringRef p_language)
{
    for (const LanguageCharset &t_row : kLanguageCharsets)
        if (TsStringIsEqualToCString(p_language, t_row.language, kTsUnicodeCompareOptionCaseless))
            return t_row.charset;
    return 0;
}

namespace
{

// Runs [p_convert] once to measure and once into a block of that size.
template <typename Convert>
bool ConvertTwice(Convert p_convert, TsDataRef &r_output)
{
    // p_convert must return the size needed when given no buffer, and the same input must convert
    // alike both times. Its counts are used as bytes, for the block and for the data's length.
    uindex_t t_size = p_convert(nullptr, 0);
    void *t_block = nullptr;
    // Empty output still gets a block of one byte, so that data of length 0 can be made from it.
    if (!TsMemoryAllocate(t_size == 0 ? 1 : t_size, t_block))
        return false;
    uindex_t t_written = t_size == 0 ? 0 : p_convert(t_block, t_size);
    // The length is capped at the block's size, so the data never claims bytes beyond it.
    if (t_written > t_size)
        t_written = t_size;
    if (TsDataCreateWithBytesAndRelease(static_cast<byte_t *>(t_block), t_written, r_output))
        return true;
    // The data takes the block over only on success; after a failure it is still owned here.
    TsMemoryDeallocate(t_block);
    return false;
}

} // namespace

bool TsU_multibytetounicode(TsDataRef p_input, uint8_t p_charset, TsDataRef &r_output)
{
    const byte_t *t_bytes = TsDataGetBytePtr(p_input);
    uindex_t t_length = TsDataGetLength(p_input);
    // UTF-8 has its own converter, and the other character sets go through the system's.
    if (p_charset == kTsCharsetUTF8)
        return ConvertTwice([&](void *p_buffer, uindex_t p_size) {
            return UTF8ToUnicode(reinterpret_cast<const char *>(t_bytes), t_length, static_cast<unichar_t *>(p_buffer), p_size);
        }, r_output);
    return ConvertTwice([&](void *p_buffer, uindex_t p_size) {
        return uindex_t(TsSystemTextConvert(t_bytes, t_length, p_buffer, p_size, p_charset, kTsCharsetUnicode));
    }, r_output);
}

// The reverse of TsU_multibytetounicode. An odd last byte is dropped by clearing the lowest bit of
// the length, so 7 bytes convert as 6. The length stays a count of bytes, not of code units.
bool TsU_unicodetomultibyte(TsDataRef p_input, uint8_t p_charset, TsDataRef &r_output)
{
    const byte_t *t_bytes = TsDataGetBytePtr(p_input);
    // Whole code units only.
    uindex_t t_length = TsDataGetLength(p_input) & ~uindex_t(1);
    if (p_charset == kTsCharsetUTF8)
        return ConvertTwice([&](void *p_buffer, uindex_t p_size) {
            return UnicodeToUTF8(reinterpret_cast<const unichar_t *>(t_bytes), t_length, static_cast<char *>(p_buffer), p_size);
        }, r_output);
    return ConvertTwice([&](void *p_buffer, uindex_t p_size) {
        return uindex_t(TsSystemTextConvert(t_bytes, t_length, p_buffer, p_size, kTsCharsetUnicode, p_charset));
    }, r_output);
}

// [SECTION] Forwarders

bool TsU_base64encode(TsDataRef p_data, TsStringRef &r_string)
{
    return TsFiltersBase64Encode(p_data, r_string);
}

bool TsU_base64decode(TsStringRef p_string, TsDataRef &r_data)
{
    return TsFiltersBase64Decode(p_string, r_data);
}

bool TsU_random_bytes(uindex_t p_count, TsDataRef &r_data)
{
    return TsS_random_bytes(p_count, r_data);
}
