// Editing of mutable strings in place: append, prepend, insert, remove,
// replace, cut down and change case. A native string stays native while every
// written character has a native form and turns to UTF-16 storage only when
// one does not; cached bits are reset by the flag rules below.

#include "foundation/foundation-private.h"
#include "foundation/foundation-icu.h"

#include <unicode/ustring.h>

#include <cstring>

// [SECTION] Flag rules

void __TsStringFlagsNativeWrite(__TsStringImpl *p_string)
{
    p_string->flags = (p_string->flags & ~(kTsStringFlagAnalysed | kTsStringFlagNumeric)) |
                      kTsStringFlagSimple | kTsStringFlagUncombined | kTsStringFlagCanBeNative;
}

void __TsStringFlagsNativeIntoUnicodeWrite(__TsStringImpl *p_string)
{
    p_string->flags &= ~(kTsStringFlagAnalysed | kTsStringFlagNumeric);
}

void __TsStringFlagsUnicodeWrite(__TsStringImpl *p_string)
{
    p_string->flags &= ~(kTsStringFlagSimple | kTsStringFlagAnalysed | kTsStringFlagUncombined |
                         kTsStringFlagNumeric | kTsStringFlagCanBeNative);
}

static void __TsStringFlagsUnicodeRemove(__TsStringImpl *p_string)
{
    p_string->flags &= ~(kTsStringFlagSimple | kTsStringFlagAnalysed | kTsStringFlagUncombined | kTsStringFlagNumeric);
}

// [SECTION] The replacement primitives

// Every edit starts here: the string must be mutable (editing an immutable
// one, which others may share, is the caller's misuse and fails), and an
// indirect one takes its own buffer first.
static bool __TsStringEditable(__TsStringImpl *p_string)
{
    if (!TS_ASSERT_MISUSE((p_string->flags & kTsStringFlagMutable) != 0, "editing an immutable string"))
        return false;
    return __TsStringResolveIndirect(p_string);
}

// Makes [p_string] direct and gives its text a hole of exactly [p_count]
// units where [x_range] was; the range is clamped on the way.
static bool __TsStringOpenHole(__TsStringImpl *p_string, TsRange &x_range, uindex_t p_count)
{
    if (!__TsStringEditable(p_string))
        return false;
    __TsStringDropNativeCopy(p_string);
    x_range = __TsStringClampRange(p_string->char_count, x_range);
    if (p_count > x_range.length)
        return __TsStringExpandAt(p_string, x_range.offset + x_range.length, p_count - x_range.length);
    if (p_count < x_range.length)
        __TsStringShrinkAt(p_string, x_range.offset + p_count, x_range.length - p_count);
    return true;
}

static bool __TsStringReplaceWithNative(TsStringRef p_string, TsRange p_range, const char_t *p_chars, uindex_t p_count)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringOpenHole(t_string, p_range, p_count))
        return false;
    if (__TsStringIsNative(t_string))
    {
        if (p_count != 0)
            memcpy(t_string->native_chars + p_range.offset, p_chars, p_count);
        __TsStringFlagsNativeWrite(t_string);
    }
    else
    {
        TsUnicodeCharsMapFromNative(p_chars, p_count, t_string->chars + p_range.offset);
        __TsStringFlagsNativeIntoUnicodeWrite(t_string);
    }
    return true;
}

static bool __TsUnicodeCharsAllNative(const unichar_t *p_chars, uindex_t p_count)
{
    char_t t_byte;
    for (uindex_t i = 0; i < p_count; i++)
        if (!TsUnicodeCharMapToNative(p_chars[i], t_byte))
            return false;
    return true;
}

static bool __TsStringReplaceWithUnicode(TsStringRef p_string, TsRange p_range, const unichar_t *p_chars, uindex_t p_count)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringEditable(t_string))
        return false;
    if (__TsStringIsNative(t_string))
    {
        if (__TsUnicodeCharsAllNative(p_chars, p_count))
        {
            if (!__TsStringOpenHole(t_string, p_range, p_count))
                return false;
            uindex_t t_written;
            TsUnicodeCharsMapToNative(p_chars, p_count, t_string->native_chars + p_range.offset, t_written, '?');
            __TsStringFlagsNativeWrite(t_string);
            return true;
        }
        // A unit without a native form turns the whole string to UTF-16.
        if (!__TsStringUnnativize(p_string))
            return false;
    }
    if (!__TsStringOpenHole(t_string, p_range, p_count))
        return false;
    if (p_count != 0)
        memcpy(t_string->chars + p_range.offset, p_chars, size_t(p_count) * sizeof(unichar_t));
    __TsStringFlagsUnicodeWrite(t_string);
    return true;
}

// Replaces with the text of [p_source]'s range by its storage; the edited
// string as its own source is copied first.
static bool __TsStringReplaceWithString(TsStringRef p_string, TsRange p_range, TsStringRef p_source, TsRange p_source_range)
{
    TsAutoStringRef t_self_copy;
    if (p_source == p_string)
    {
        if (!TsStringCopySubstring(p_source, p_source_range, t_self_copy.Out()))
            return false;
        p_source = t_self_copy;
        p_source_range = TsRangeMake(0, UINT32_MAX);
    }
    __TsStringImpl *t_text = __TsStringResolve(p_source);
    TsRange t_range = __TsStringClampRange(t_text->char_count, p_source_range);
    // Hold the source text: resolving the edited string may release it.
    TsAutoStringRef t_hold(TsValueRetain(static_cast<TsStringRef>(t_text)));
    if (__TsStringIsNative(t_text))
        return __TsStringReplaceWithNative(p_string, p_range, t_text->native_chars + t_range.offset, t_range.length);
    return __TsStringReplaceWithUnicode(p_string, p_range, t_text->chars + t_range.offset, t_range.length);
}

static inline TsRange __TsStringEndRange()
{
    return TsRangeMake(UINT32_MAX, 0);
}

static inline TsRange __TsStringAllRange()
{
    return TsRangeMake(0, UINT32_MAX);
}

// [SECTION] Appending, prepending, inserting

bool TsStringAppendNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithNative(p_string, __TsStringEndRange(), p_chars, p_count);
}

bool TsStringAppendChars(TsStringRef p_string, const unichar_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithUnicode(p_string, __TsStringEndRange(), p_chars, p_count);
}

bool TsStringAppendNativeChar(TsStringRef p_string, char_t p_char)
{
    return TsStringAppendNativeChars(p_string, &p_char, 1);
}

bool TsStringAppendChar(TsStringRef p_string, unichar_t p_char)
{
    return TsStringAppendChars(p_string, &p_char, 1);
}

bool TsStringAppend(TsStringRef p_string, TsStringRef p_source)
{
    return __TsStringReplaceWithString(p_string, __TsStringEndRange(), p_source, __TsStringAllRange());
}

bool TsStringAppendSubstring(TsStringRef p_string, TsStringRef p_source, TsRange p_range)
{
    return __TsStringReplaceWithString(p_string, __TsStringEndRange(), p_source, p_range);
}

// Adds the joined text of [p_pieces] at the end of [p_string] (or at its
// start with [p_before]): native pieces into native text through one hole,
// anything else as the joined text, whose edit applies the storage rules.
static bool __TsStringInsertPieces(TsStringRef p_string, const TsStringPiece *p_pieces, uindex_t p_count, bool p_before)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    uint64_t t_total = 0;
    bool t_native = __TsStringIsNative(t_string);
    bool t_plain = true, t_wide_pieces = false;
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (p_pieces[i].string == nullptr)
        {
            t_total += p_pieces[i].count;
            continue;
        }
        // The edited string as one of its own pieces must be read before
        // the edit: that goes through the joined text.
        __TsStringImpl *t_text = __TsStringResolve(p_pieces[i].string);
        t_plain = t_plain && p_pieces[i].string != p_string;
        t_wide_pieces = t_wide_pieces || !__TsStringIsNative(t_text);
        t_total += t_text->char_count;
    }
    // UTF-16 text takes any pieces at once: native ones mapped, UTF-16 ones
    // copied, with the flag rule of the text they make together.
    if (t_plain && !t_native && t_total <= UINT32_MAX)
    {
        TsRange t_range = p_before ? TsRangeMake(0, 0) : __TsStringEndRange();
        if (!__TsStringOpenHole(t_string, t_range, uindex_t(t_total)))
            return false;
        TS_ASSERT(!__TsStringIsNative(t_string));
        unichar_t *t_units = t_string->chars + t_range.offset;
        for (uindex_t i = 0; i < p_count; i++)
        {
            if (p_pieces[i].string == nullptr)
            {
                TsUnicodeCharsMapFromNative(p_pieces[i].chars, p_pieces[i].count, t_units);
                t_units += p_pieces[i].count;
                continue;
            }
            __TsStringImpl *t_text = __TsStringResolve(p_pieces[i].string);
            if (__TsStringIsNative(t_text))
                TsUnicodeCharsMapFromNative(t_text->native_chars, t_text->char_count, t_units);
            else if (t_text->char_count != 0)
                memcpy(t_units, t_text->chars, size_t(t_text->char_count) * sizeof(unichar_t));
            t_units += t_text->char_count;
        }
        // Any UTF-16 piece may have brought pairs or marks: the cached facts
        // go, as for a UTF-16 edit.
        if (t_wide_pieces)
            __TsStringFlagsUnicodeWrite(t_string);
        else
            __TsStringFlagsNativeIntoUnicodeWrite(t_string);
        return true;
    }
    t_plain = t_plain && t_native && !t_wide_pieces;
    if (!t_plain || t_total > UINT32_MAX)
    {
        TsAutoStringRef t_joined;
        if (!TsStringCreateByJoining(p_pieces, p_count, t_joined.Out()))
            return false;
        return __TsStringReplaceWithString(p_string, p_before ? TsRangeMake(0, 0) : __TsStringEndRange(), t_joined,
                                           __TsStringAllRange());
    }

    // Opening the hole may take the buffer over from a text some piece
    // holds; the pieces keep their own references, so their text stays.
    TsRange t_range = p_before ? TsRangeMake(0, 0) : __TsStringEndRange();
    if (!__TsStringOpenHole(t_string, t_range, uindex_t(t_total)))
        return false;
    // Taking its own buffer keeps a string's storage.
    TS_ASSERT(__TsStringIsNative(t_string));
    __TsStringWriteNativePieces(t_string->native_chars + t_range.offset, p_pieces, p_count);
    __TsStringFlagsNativeWrite(t_string);
    return true;
}

bool TsStringAppendPieces(TsStringRef p_string, const TsStringPiece *p_pieces, uindex_t p_count)
{
    return __TsStringInsertPieces(p_string, p_pieces, p_count, false);
}

bool TsStringPrependPieces(TsStringRef p_string, const TsStringPiece *p_pieces, uindex_t p_count)
{
    return __TsStringInsertPieces(p_string, p_pieces, p_count, true);
}

bool TsStringPrependNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithNative(p_string, TsRangeMake(0, 0), p_chars, p_count);
}

bool TsStringPrependChars(TsStringRef p_string, const unichar_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithUnicode(p_string, TsRangeMake(0, 0), p_chars, p_count);
}

bool TsStringPrependNativeChar(TsStringRef p_string, char_t p_char)
{
    return TsStringPrependNativeChars(p_string, &p_char, 1);
}

bool TsStringPrependChar(TsStringRef p_string, unichar_t p_char)
{
    return TsStringPrependChars(p_string, &p_char, 1);
}

bool TsStringPrepend(TsStringRef p_string, TsStringRef p_source)
{
    return __TsStringReplaceWithString(p_string, TsRangeMake(0, 0), p_source, __TsStringAllRange());
}

bool TsStringInsertNativeChars(TsStringRef p_string, uindex_t p_index, const char_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithNative(p_string, TsRangeMake(p_index, 0), p_chars, p_count);
}

bool TsStringInsertChars(TsStringRef p_string, uindex_t p_index, const unichar_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithUnicode(p_string, TsRangeMake(p_index, 0), p_chars, p_count);
}

bool TsStringInsert(TsStringRef p_string, uindex_t p_index, TsStringRef p_source)
{
    return __TsStringReplaceWithString(p_string, TsRangeMake(p_index, 0), p_source, __TsStringAllRange());
}

bool TsStringInsertSubstring(TsStringRef p_string, uindex_t p_index, TsStringRef p_source, TsRange p_range)
{
    return __TsStringReplaceWithString(p_string, TsRangeMake(p_index, 0), p_source, p_range);
}

// [SECTION] Removing, cutting, replacing

bool TsStringRemove(TsStringRef p_string, TsRange p_range)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringEditable(t_string))
        return false;
    TsRange t_range = __TsStringClampRange(t_string->char_count, p_range);
    if (t_range.length == 0)
        return true;
    __TsStringShrinkAt(t_string, t_range.offset, t_range.length);
    if (__TsStringIsNative(t_string))
        __TsStringFlagsNativeWrite(t_string);
    else
        __TsStringFlagsUnicodeRemove(t_string);
    return true;
}

bool TsStringSubstring(TsStringRef p_string, TsRange p_range)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringEditable(t_string))
        return false;
    __TsStringDropNativeCopy(t_string);
    TsRange t_range = __TsStringClampRange(t_string->char_count, p_range);
    size_t t_unit = __TsStringIsNative(t_string) ? 1 : 2;
    char *t_base = reinterpret_cast<char *>(t_string->native_chars);
    memmove(t_base, t_base + size_t(t_range.offset) * t_unit, size_t(t_range.length) * t_unit);
    if (__TsStringIsNative(t_string))
        t_string->native_chars[t_range.length] = 0;
    else
        t_string->chars[t_range.length] = 0;
    t_string->char_count = t_range.length;
    // The text changed, so a cached number no longer holds.
    t_string->flags &= ~kTsStringFlagNumeric;
    return true;
}

bool TsStringReplaceNativeChars(TsStringRef p_string, TsRange p_range, const char_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithNative(p_string, p_range, p_chars, p_count);
}

bool TsStringReplaceChars(TsStringRef p_string, TsRange p_range, const unichar_t *p_chars, uindex_t p_count)
{
    return __TsStringReplaceWithUnicode(p_string, p_range, p_chars, p_count);
}

bool TsStringReplace(TsStringRef p_string, TsRange p_range, TsStringRef p_source)
{
    return __TsStringReplaceWithString(p_string, p_range, p_source, __TsStringAllRange());
}

// [SECTION] Case change

typedef int32_t (*__TsStringCaseMapper)(UChar *, int32_t, const UChar *, int32_t, const char *, UErrorCode *);

static bool __TsStringChangeCase(TsStringRef p_string, TsLocaleRef p_locale, bool p_upper)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringEditable(t_string))
        return false;
    __TsStringDropNativeCopy(t_string);
    if (__TsStringIsNative(t_string))
    {
        if (p_upper)
            TsNativeCharsUppercase(t_string->native_chars, t_string->char_count);
        else
            TsNativeCharsLowercase(t_string->native_chars, t_string->char_count);
        __TsStringFlagsNativeWrite(t_string);
        return true;
    }

    __TsStringCaseMapper t_mapper = p_upper ? TsICU().u_strToUpper : TsICU().u_strToLower;
    const char *t_locale = p_locale != nullptr ? __TsLocaleGetIdentifier(p_locale) : "";
    UErrorCode t_error = U_ZERO_ERROR;
    int32_t t_needed = t_mapper(nullptr, 0, t_string->chars, int32_t(t_string->char_count), t_locale, &t_error);
    if (t_error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(t_error))
        return true; // the Unicode layer failed: the text stays as it was
    unichar_t *t_mapped;
    if (!TsMemoryNewArray(uindex_t(t_needed) + 1, t_mapped))
        return false;
    t_error = U_ZERO_ERROR;
    t_mapper(t_mapped, t_needed + 1, t_string->chars, int32_t(t_string->char_count), t_locale, &t_error);
    if (U_FAILURE(t_error))
    {
        TsMemoryDeleteArray(t_mapped);
        return true;
    }
    t_mapped[t_needed] = 0;
    TsMemoryDeallocate(t_string->chars);
    t_string->chars = t_mapped;
    t_string->char_count = uindex_t(t_needed);
    t_string->capacity = uindex_t(t_needed);
    __TsStringFlagsNativeIntoUnicodeWrite(t_string);
    return true;
}

bool TsStringLowercase(TsStringRef p_string, TsLocaleRef p_locale)
{
    return __TsStringChangeCase(p_string, p_locale, false);
}

bool TsStringUppercase(TsStringRef p_string, TsLocaleRef p_locale)
{
    return __TsStringChangeCase(p_string, p_locale, true);
}
