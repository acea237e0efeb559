// Unicode services, locales, break iterators, text filters, string search,
// encodings, formatting and index mapping: everything that treats a string
// as text rather than as stored units. Character data comes from ICU.
//
// [SECTION] Unicode character services
// [SECTION] Locales and break iterators
// [SECTION] Unicode comparison and wildcard matching
// [SECTION] String comparison, search, replacement and splitting
// [SECTION] String encodings and conversions
// [SECTION] String formatting
// [SECTION] String index mapping and numeric cache

#ifndef TS_FOUNDATION_UNICODE_H
#define TS_FOUNDATION_UNICODE_H

#include <cstdarg>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// [SECTION] Unicode character services

// The engine's property numbers: 0-56 binary, 57-78 enumerated, 79 the
// general category mask, 80 the numeric value, 81-86 single characters and
// 87-94 strings. Each maps to one ICU property through TsUnicodePropToICUProp.
typedef uint32_t TsUnicodeProperty;
enum : uint32_t
{
    kTsUnicodePropertyFirstBinary = 0,
    kTsUnicodePropertyAlphabetic = 0,
    kTsUnicodePropertyWhiteSpace = 31,
    kTsUnicodePropertyLastBinary = 56,
    kTsUnicodePropertyFirstInteger = 57,
    kTsUnicodePropertyBidiClass = 57,
    kTsUnicodePropertyCanonicalCombiningClass = 59,
    kTsUnicodePropertyGeneralCategory = 62,
    kTsUnicodePropertyLastInteger = 78,
    kTsUnicodePropertyGeneralCategoryMask = 79,
    kTsUnicodePropertyNumericValue = 80,
    kTsUnicodePropertyBidiMirroringGlyph = 81,
    kTsUnicodePropertySimpleCaseFolding = 82,
    kTsUnicodePropertySimpleLowercaseMapping = 83,
    kTsUnicodePropertySimpleTitlecaseMapping = 84,
    kTsUnicodePropertySimpleUppercaseMapping = 85,
    kTsUnicodePropertyBidiPairedBracket = 86,
    kTsUnicodePropertyAge = 87,
    kTsUnicodePropertyCaseFolding = 88,
    kTsUnicodePropertyISOComment = 89,
    kTsUnicodePropertyLowercaseMapping = 90,
    kTsUnicodePropertyName = 91,
    kTsUnicodePropertyTitlecaseMapping = 92,
    kTsUnicodePropertyUnicode1Name = 93,
    kTsUnicodePropertyUppercaseMapping = 94,
    kTsUnicodePropertyCount = 95,
};

// The ICU property number of each engine property code, in code order.
extern const int32_t TsUnicodePropToICUProp[kTsUnicodePropertyCount];

struct TsUnicodePropertyMapEntry
{
    TsUnicodeProperty property;
    const char *name; // the script-visible name; null ends the table
};
// 94 rows in code order (code 17 has none), ended by a row with a null name.
extern const TsUnicodePropertyMapEntry TsUnicodePropertyMap[];

// The element type TsUnicodeGetProperty writes, one element per code unit.
enum TsUnicodePropertyType : uint32_t
{
    kTsUnicodePropertyTypeBool = 0,      // one byte, 0 or 1
    kTsUnicodePropertyTypeUint8 = 1,
    kTsUnicodePropertyTypeUint16 = 2,
    kTsUnicodePropertyTypeInt32 = 3,
    kTsUnicodePropertyTypeFloat = 4,
    kTsUnicodePropertyTypeDouble = 5,
    kTsUnicodePropertyTypeCodepoint = 6, // uint32_t
    kTsUnicodePropertyTypeString = 7,    // not supported: always fails
};

bool TsUnicodeGetBinaryProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property);
int32_t TsUnicodeGetIntegerProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property);
// The numeric value for property 80; a quiet NaN for any other property.
double TsUnicodeGetFloatProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property);
// Properties 81-86 (mirror, simple fold, lower, title, upper, paired
// bracket); -1 for any other property.
codepoint_t TsUnicodeGetCharacterProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property);
// Properties 88, 90, 91, 93 and 94 as a NUL-terminated buffer owned by this
// function and replaced at its next call; null for other properties.
const unichar_t *TsUnicodeGetStringProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property);
// Writes the property of the codepoint of each of [p_count] units into
// [r_values] (elements of [p_type]); a surrogate pair writes its value twice.
// False when a value does not fit the type or the type is not supported.
bool TsUnicodeGetProperty(const unichar_t *p_chars, uindex_t p_count, TsUnicodeProperty p_property, TsUnicodePropertyType p_type, void *r_values);
// ICU's long name of [p_value] of enumerated [p_property]; null when none.
const char *TsUnicodeGetPropertyValueName(TsUnicodeProperty p_property, int32_t p_value);

bool TsUnicodeIsAlphabetic(codepoint_t p_codepoint);
bool TsUnicodeIsWhitespace(codepoint_t p_codepoint);
bool TsUnicodeIsPunctuation(codepoint_t p_codepoint);
bool TsUnicodeIsDigit(codepoint_t p_codepoint);
bool TsUnicodeIsAlnum(codepoint_t p_codepoint);
bool TsUnicodeIsIdentifierInitial(codepoint_t p_codepoint);
bool TsUnicodeIsIdentifierContinue(codepoint_t p_codepoint);

codepoint_t TsUnicodeSurrogatesToCodepoint(unichar_t p_high, unichar_t p_low);
// Writes [p_codepoint] as one unit (false) or a surrogate pair (true).
bool TsUnicodeCodepointToSurrogates(codepoint_t p_codepoint, unichar_t *r_units);

// New buffers (caller frees with TsMemoryDeleteArray) holding the text in
// one normal form; false on an ICU error or allocation failure.
[[nodiscard]] bool TsUnicodeNormaliseNFC(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsUnicodeNormaliseNFKC(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsUnicodeNormaliseNFD(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsUnicodeNormaliseNFKD(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count);

// The full, locale-sensitive case mapping of the text in a new
// NUL-terminated buffer; [r_count] excludes the terminator. A null locale
// means the root locale.
[[nodiscard]] bool TsUnicodeLowercase(TsLocaleRef p_locale, const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsUnicodeUppercase(TsLocaleRef p_locale, const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count);

// Low four bits a strength (1 primary ... 4 quaternary, 15 identical, 0 the
// collator's default); 0x10 normalisation, 0x20 numeric, 0x40 shifted.
typedef uint32_t TsUnicodeCollateOption;
enum : uint32_t
{
    kTsUnicodeCollateOptionStrengthMask = 0x0F,
    kTsUnicodeCollateOptionStrengthPrimary = 1,
    kTsUnicodeCollateOptionStrengthSecondary = 2,
    kTsUnicodeCollateOptionStrengthTertiary = 3,
    kTsUnicodeCollateOptionStrengthQuaternary = 4,
    kTsUnicodeCollateOptionStrengthIdentical = 15,
    kTsUnicodeCollateOptionNormalise = 0x10,
    kTsUnicodeCollateOptionNumeric = 0x20,
    kTsUnicodeCollateOptionShifted = 0x40,
};
TsUnicodeCollateOption TsUnicodeCollateOptionFromCompareOption(TsUnicodeCompareOption p_option);
// Negative, 0 or positive as [p_left] sorts before, with or after [p_right].
int32_t TsUnicodeCollate(TsLocaleRef p_locale, TsUnicodeCollateOption p_option, const unichar_t *p_left, uindex_t p_left_count, const unichar_t *p_right, uindex_t p_right_count);

// The engine's range tables used by text layout.
bool TsUnicodeCodepointIsCombiner(codepoint_t p_codepoint);
bool TsUnicodeCodepointIsIdeographicLookup(codepoint_t p_codepoint);
// Bit 1: no line break before the character; bit 2: none after it.
uint32_t TsUnicodeCodepointGetBreakClass(codepoint_t p_codepoint);

// [SECTION] Locales and break iterators

enum TsBreakIteratorType : uint32_t
{
    kTsBreakIteratorTypeCharacter = 0, // grapheme clusters
    kTsBreakIteratorTypeWord = 1,
    kTsBreakIteratorTypeLine = 2,
    kTsBreakIteratorTypeSentence = 3,
    kTsBreakIteratorTypeTitle = 4,
};
constexpr uint32_t kTsBreakIteratorTypeCount = 5;

struct __TsBreakIterator;
typedef __TsBreakIterator *TsBreakIteratorRef;

// The "en_US" locale the library makes at start-up; never released by users.
extern TsLocaleRef kTsLocaleBasic;

// A new locale: "en_US" when [p_name] is exactly that text, otherwise the
// name's native characters as an ICU locale identifier. Always succeeds
// unless memory runs out.
[[nodiscard]] bool TsLocaleCreateWithName(TsStringRef p_name, TsLocaleRef &r_locale);
TsLocaleRef TsLocaleRetain(TsLocaleRef p_locale);
// Drops a reference; the last one deletes the locale and its iterators.
void TsLocaleRelease(TsLocaleRef p_locale);
// The ICU locale of [p_locale], borrowed.
const icu::Locale *TsLocaleGetICULocale(TsLocaleRef p_locale);

// A handle on the locale's shared iterator of [p_type] (made on first use);
// handles of one kind from one locale share the iterator and its position.
[[nodiscard]] bool TsLocaleBreakIteratorCreate(TsLocaleRef p_locale, TsBreakIteratorType p_type, TsBreakIteratorRef &r_iterator);
void TsLocaleBreakIteratorRelease(TsBreakIteratorRef p_iterator);
// Gives the iterator a copy of the UTF-16 text of [p_string], at its start.
[[nodiscard]] bool TsLocaleBreakIteratorSetText(TsBreakIteratorRef p_iterator, TsStringRef p_string);
// The next boundary; -1 when there is none.
int32_t TsLocaleBreakIteratorAdvance(TsBreakIteratorRef p_iterator);
// Moves [p_count] boundaries on; -1 when that passes the end.
int32_t TsLocaleBreakIteratorNext(TsBreakIteratorRef p_iterator, uindex_t p_count);
bool TsLocaleBreakIteratorIsBoundary(TsBreakIteratorRef p_iterator, uindex_t p_index);
// The last boundary before / the first after [p_index]; -1 when none.
int32_t TsLocaleBreakIteratorBefore(TsBreakIteratorRef p_iterator, uindex_t p_index);
int32_t TsLocaleBreakIteratorAfter(TsBreakIteratorRef p_iterator, uindex_t p_index);
// With a word handle over [p_string]: moves [x_range] to the next segment
// after it that holds a word character; false when none is left.
bool TsLocaleWordBreakIteratorAdvance(TsStringRef p_string, TsBreakIteratorRef p_iterator, TsRange &x_range);

// [SECTION] Unicode comparison and wildcard matching
// Each text is [chars, count, is native]: native bytes when the flag is set,
// else UTF-16 units. Positions and lengths are in units of their own text.

int32_t TsUnicodeCompare(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option);
void TsUnicodeSharedPrefix(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, uindex_t &r_left_length, uindex_t &r_right_length);
bool TsUnicodeBeginsWith(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option);
void TsUnicodeSharedSuffix(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, uindex_t &r_left_length, uindex_t &r_right_length);
bool TsUnicodeEndsWith(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option);
bool TsUnicodeFirstIndexOf(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, uindex_t &r_index);
bool TsUnicodeContains(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option);
bool TsUnicodeFirstIndexOfChar(const unichar_t *p_chars, uindex_t p_count, codepoint_t p_codepoint, TsUnicodeCompareOption p_option, uindex_t &r_index);
bool TsUnicodeLastIndexOfChar(const unichar_t *p_chars, uindex_t p_count, codepoint_t p_codepoint, TsUnicodeCompareOption p_option, uindex_t &r_index);
// The first occurrence of [p_right] in [p_left]: its offset and the number
// of units of [p_left] it covers.
bool TsUnicodeFind(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, TsRange &r_range);
uint32_t TsUnicodeHash(const unichar_t *p_chars, uindex_t p_count, TsUnicodeCompareOption p_option);
// True when all of the text [p_left] matches the pattern [p_right] ("*",
// "?", "[...]" classes with "!" and ranges).
bool TsUnicodeWildcardMatch(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option);

// [SECTION] String comparison, search, replacement and splitting
// (TsStringIsEqualTo, TsStringIsEqualToNativeChars, TsStringIsEqualToCString
// and TsStringHash are declared in foundation.h.)

bool TsStringSubstringIsEqualTo(TsStringRef p_string, TsRange p_range, TsStringRef p_other, TsStringOptions p_options);
bool TsStringSubstringIsEqualToSubstring(TsStringRef p_left, TsRange p_left_range, TsStringRef p_right, TsRange p_right_range, TsStringOptions p_options);
// Negative, 0 or positive.
int32_t TsStringCompareTo(TsStringRef p_left, TsStringRef p_right, TsStringOptions p_options);

bool TsStringBeginsWith(TsStringRef p_string, TsStringRef p_prefix, TsStringOptions p_options);
bool TsStringEndsWith(TsStringRef p_string, TsStringRef p_suffix, TsStringOptions p_options);
bool TsStringBeginsWithCString(TsStringRef p_string, const char *p_prefix, TsStringOptions p_options);
bool TsStringEndsWithCString(TsStringRef p_string, const char *p_suffix, TsStringOptions p_options);
// [r_length]: units of [p_string] in the common prefix (suffix) of [p_range]
// and the whole of [p_other]; true when all of [p_other] matched.
bool TsStringSharedPrefix(TsStringRef p_string, TsRange p_range, TsStringRef p_other, TsStringOptions p_options, uindex_t &r_length);
bool TsStringSharedSuffix(TsStringRef p_string, TsRange p_range, TsStringRef p_other, TsStringOptions p_options, uindex_t &r_length);

bool TsStringFirstIndexOf(TsStringRef p_string, TsStringRef p_needle, uindex_t p_start, TsStringOptions p_options, uindex_t &r_offset);
bool TsStringFirstIndexOfChar(TsStringRef p_string, codepoint_t p_needle, uindex_t p_start, TsStringOptions p_options, uindex_t &r_offset);
bool TsStringFirstIndexOfCharInRange(TsStringRef p_string, codepoint_t p_needle, TsRange p_range, TsStringOptions p_options, uindex_t &r_offset);
// The last occurrence beginning before [p_before].
bool TsStringLastIndexOfChar(TsStringRef p_string, codepoint_t p_needle, uindex_t p_before, TsStringOptions p_options, uindex_t &r_offset);
// The first occurrence inside [p_range]; [r_result] (may be null) gets the
// units it covers, which under normalising options may differ in length.
bool TsStringFind(TsStringRef p_string, TsRange p_range, TsStringRef p_needle, TsStringOptions p_options, TsRange *r_result);
bool TsStringSubstringContains(TsStringRef p_string, TsRange p_range, TsStringRef p_needle, TsStringOptions p_options);
uindex_t TsStringCount(TsStringRef p_string, TsRange p_range, TsStringRef p_needle, TsStringOptions p_options);
uindex_t TsStringCountChar(TsStringRef p_string, TsRange p_range, codepoint_t p_needle, TsStringOptions p_options);

// The delimiters a walk over a text meets, as TsStringFirstIndexOf finds
// them one after another: each search for the delimiter under the option
// begins where the last delimiter found ends (its start plus the
// delimiter's length in units). Answered by scanning the text's units,
// which gives exactly what the searches give for a native delimiter in
// native text and for a one-unit delimiter that every match in UTF-16 text
// is a unit equal to. The walk borrows the text's units: the text must not
// change while the walk is used.
struct TsStringDelimiterWalk
{
    const void *chars;     // the text's units (native bytes or UTF-16)
    uindex_t count;        // the text's length
    const char_t *needle;  // a native delimiter of several bytes, else null
    uindex_t length;       // the delimiter's length in units
    uint16_t unit;         // the one unit (or byte) searched for
    uint8_t scan;          // how the text is scanned (string_compare.cpp)
    bool caseless;         // several-byte delimiter compared folded
    uint64_t bytes[4];     // one-byte delimiter under folding: bytes that match
};

// Prepares [r_walk] over [p_text] for [p_delimiter] under [p_options];
// false when scanning cannot stand for the searches (an empty delimiter,
// UTF-16 storage on either side that a unit scan does not answer): the
// caller then searches one delimiter at a time.
bool TsStringDelimiterWalkBegin(TsStringRef p_text, TsStringRef p_delimiter, TsStringOptions p_options, TsStringDelimiterWalk &r_walk);
// As TsStringDelimiterWalkBegin for the one character [p_char] (as
// TsStringFirstIndexOfCharInRange finds it; below 0x80).
bool TsStringDelimiterWalkBeginChar(TsStringRef p_text, codepoint_t p_char, TsStringOptions p_options, TsStringDelimiterWalk &r_walk);
// Walks from [p_from] over the delimiters that begin before [p_until] (and
// fit in the text), stopping after [p_limit] of them: gives how many it
// met and, when any, where the last one begins in [r_last].
uindex_t TsStringDelimiterWalkRun(const TsStringDelimiterWalk &p_walk, uindex_t p_from, uindex_t p_until, uindex_t p_limit, uindex_t &r_last);
// Backwards for a one-unit delimiter: the start of the [p_nth] (1-based)
// delimiter counted back from [p_until] among those beginning at or after
// [p_from]; false when there are fewer, or when the delimiter is longer
// (whose matches a backward scan may not pair as the forward walk does).
bool TsStringDelimiterWalkRunBack(const TsStringDelimiterWalk &p_walk, uindex_t p_from, uindex_t p_until, uindex_t p_nth, uindex_t &r_start);

// New strings before and after the character at [p_index].
[[nodiscard]] bool TsStringDivideAtIndex(TsStringRef p_string, uindex_t p_index, TsStringRef &r_head, TsStringRef &r_tail);
[[nodiscard]] bool TsStringDivideAtChar(TsStringRef p_string, codepoint_t p_separator, TsStringOptions p_options, TsStringRef &r_head, TsStringRef &r_tail);

// Replace every occurrence, left to right without overlap, in the mutable
// [p_string].
[[nodiscard]] bool TsStringFindAndReplace(TsStringRef p_string, TsStringRef p_pattern, TsStringRef p_replacement, TsStringOptions p_options);
[[nodiscard]] bool TsStringFindAndReplaceChar(TsStringRef p_string, codepoint_t p_from, codepoint_t p_to, TsStringOptions p_options);

bool TsStringWildcardMatch(TsStringRef p_string, TsRange p_range, TsStringRef p_pattern, TsStringOptions p_options);
// A new immutable array of the pieces between [p_element_delimiter]s, under
// the keys 1, 2, 3 ...; with [p_key_delimiter] (may be null) each piece is
// split at its first key delimiter into a key and a value. A trailing
// delimiter adds no empty last element.
[[nodiscard]] bool TsStringSplit(TsStringRef p_string, TsStringRef p_element_delimiter, TsStringRef p_key_delimiter, TsStringOptions p_options, TsArrayRef &r_array);

// [SECTION] String encodings and conversions

enum TsStringEncoding : uint32_t
{
    kTsStringEncodingASCII = 0,
    kTsStringEncodingWindows1252 = 1, // named, but no converter
    kTsStringEncodingNative = 2,      // MacRoman
    kTsStringEncodingMacRoman = 2,
    kTsStringEncodingISO8859_1 = 3,   // named, but no converter
    kTsStringEncodingUTF8 = 4,
    kTsStringEncodingUTF16LE = 5,
    kTsStringEncodingUTF16BE = 6,
    kTsStringEncodingUTF32LE = 7,
    kTsStringEncodingUTF32BE = 8,
    kTsStringEncodingUTF16 = 9,       // host order
    kTsStringEncodingUTF32 = 10,      // host order
};

struct TsStringEncodingName
{
    const char *name; // null ends the table
    TsStringEncoding encoding;
};
extern const TsStringEncodingName TsStringEncodingNames[];

// [p_is_external_rep] has no effect; it is kept for callers that pass it.
[[nodiscard]] bool TsStringCreateWithBytes(const uint8_t *p_bytes, uindex_t p_count, TsStringEncoding p_encoding, bool p_is_external_rep, TsStringRef &r_string);
// Takes the heap block [p_bytes] on success; on failure the caller keeps it.
[[nodiscard]] bool TsStringCreateWithBytesAndRelease(uint8_t *p_bytes, uindex_t p_count, TsStringEncoding p_encoding, bool p_is_external_rep, TsStringRef &r_string);
[[nodiscard]] bool TsStringDecode(TsDataRef p_data, TsStringEncoding p_encoding, bool p_is_external_rep, TsStringRef &r_string);
// A new heap buffer with the string's bytes in [p_encoding].
[[nodiscard]] bool TsStringConvertToBytes(TsStringRef p_string, TsStringEncoding p_encoding, bool p_is_external_rep, uint8_t *&r_bytes, uindex_t &r_count);
// The bytes as a new data value; the AndRelease form releases [p_string] on
// success.
[[nodiscard]] bool TsStringEncode(TsStringRef p_string, TsStringEncoding p_encoding, bool p_is_external_rep, TsDataRef &r_data);
[[nodiscard]] bool TsStringEncodeAndRelease(TsStringRef p_string, TsStringEncoding p_encoding, bool p_is_external_rep, TsDataRef &r_data);

// New heap buffers owned by the caller; the string's text is unchanged.
[[nodiscard]] bool TsStringConvertToAscii(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsStringConvertToNative(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsStringConvertToUnicode(TsStringRef p_string, unichar_t *&r_chars, uindex_t &r_count);
// NUL-terminated; [r_count] excludes the terminator.
[[nodiscard]] bool TsStringConvertToUTF8(TsStringRef p_string, char *&r_utf8, uindex_t &r_count);
[[nodiscard]] bool TsStringConvertToUTF8String(TsStringRef p_string, char *&r_utf8);
// False on a high surrogate followed by anything but a low one.
[[nodiscard]] bool TsStringConvertToUTF32(TsStringRef p_string, uint32_t *&r_codepoints, uindex_t &r_count);
[[nodiscard]] bool TsStringConvertToCString(TsStringRef p_string, char *&r_cstring);
[[nodiscard]] bool TsStringConvertToWString(TsStringRef p_string, unichar_t *&r_wstring);
[[nodiscard]] bool TsStringNormalizeAndConvertToNative(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count);
[[nodiscard]] bool TsStringNormalizeAndConvertToCString(TsStringRef p_string, char *&r_cstring);

// New immutable strings in one normal form (native when they can be).
[[nodiscard]] bool TsStringNormalizedCopyNFC(TsStringRef p_string, TsStringRef &r_copy);
[[nodiscard]] bool TsStringNormalizedCopyNFKC(TsStringRef p_string, TsStringRef &r_copy);
// These convert the storage of [p_string] to UTF-16 first (text unchanged).
[[nodiscard]] bool TsStringNormalizedCopyNFD(TsStringRef p_string, TsStringRef &r_copy);
[[nodiscard]] bool TsStringNormalizedCopyNFKD(TsStringRef p_string, TsStringRef &r_copy);

// [SECTION] String formatting
// printf directives, plus "%@" (a string, name or number value; any other
// value by its description) and "%*@" (a TsRange pointer, then a value: that
// range of its text).

[[nodiscard]] bool TsStringFormat(TsStringRef &r_string, const char *p_format, ...);
[[nodiscard]] bool TsStringFormatV(const char *p_format, va_list p_args, TsStringRef &r_string);
[[nodiscard]] bool TsStringAppendFormat(TsStringRef p_string, const char *p_format, ...);
[[nodiscard]] bool TsStringAppendFormatV(TsStringRef p_string, const char *p_format, va_list p_args);
// The platform's formatted print into a new heap buffer; [r_count] excludes
// the terminator.
[[nodiscard]] bool TsNativeCharsFormatV(const char *p_format, va_list p_args, char_t *&r_chars, uindex_t &r_count);

// [SECTION] Reals under a number format
// A number format is three counts: [p_width] the minimum field width,
// [p_trailing] the most digits after the point, [p_force] the digits after
// the point always shown. Text "0.######" is the default, the one the engine
// starts with and always writes stored values with.

constexpr uint16_t kTsNumberFormatDefaultWidth = 8;
constexpr uint16_t kTsNumberFormatDefaultTrailing = 6;
constexpr uint16_t kTsNumberFormatDefaultForce = 0;

// Formats [p_number] into the heap block [x_buffer] of [x_size] bytes (a block
// of the foundation memory functions, or null), replacing it when it is
// smaller than 384 bytes or than the text needs; [r_length] excludes the NUL
// terminator. A negative number that rounds to zero loses its sign. False,
// with the buffer unchanged, when memory runs out.
[[nodiscard]] bool TsNativeCharsFormatReal(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, char *&x_buffer, uint32_t &x_size, uint32_t &r_length);
// The text TsStringFormatReal gives a whole [p_number] below 10^15 in
// magnitude, written into [r_buffer] of at least 384 bytes: its length, or -1
// when the number is not whole or the format is not one written here.
int TsNativeCharsFormatWholeReal(char *r_buffer, double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force);
// True, with the number in [r_integer], when the text TsNativeCharsFormatWholeReal
// writes for [p_number] is the plain decimal digits of a whole number ("%lld"),
// found without writing it.
bool TsNumberIsPlainWhole(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, int64_t &r_integer);
// The same as a new string.
[[nodiscard]] bool TsStringFormatReal(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, TsStringRef &r_string);

// [SECTION] String index mapping and numeric cache

enum TsCharChunkType : uint32_t
{
    kTsCharChunkTypeCodeunit = 0,
    kTsCharChunkTypeCodepoint = 1,
    kTsCharChunkTypeGrapheme = 2,
};

// Map: a range of chunks to the code units it covers. Unmap: a range of code
// units to the chunks it covers.
bool TsStringMapIndices(TsStringRef p_string, TsCharChunkType p_type, TsRange p_range, TsRange &r_range);
bool TsStringUnmapIndices(TsStringRef p_string, TsCharChunkType p_type, TsRange p_range, TsRange &r_range);
bool TsStringMapCodepointIndices(TsStringRef p_string, TsRange p_range, TsRange &r_range);
// The codepoints in the clamped [p_range]: a lead surrogate followed inside
// the range by a trail surrogate makes one, every other unit one.
uindex_t TsStringCountCodepoints(TsStringRef p_string, TsRange p_range);
// The graphemes (extended rules) in the clamped [p_range] of UTF-16
// [p_string] when every unit there is one on its own whatever stands around
// it, CR before LF making one with it; false for native storage and when
// some unit may join others (marks, joiners, jamo, surrogates...).
bool TsStringCountPlainGraphemes(TsStringRef p_string, TsRange p_range, uindex_t &r_count);
bool TsStringUnmapCodepointIndices(TsStringRef p_string, TsRange p_range, TsRange &r_range);
bool TsStringMapGraphemeIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range);
bool TsStringUnmapGraphemeIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range);
// Through the locale's break iterator of [p_type].
bool TsStringMapIndices(TsStringRef p_string, TsBreakIteratorType p_type, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range);
bool TsStringUnmapIndices(TsStringRef p_string, TsBreakIteratorType p_type, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range);
bool TsStringMapSentenceIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range);
// Words that hold at least one letter or digit.
bool TsStringMapTrueWordIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range);
bool TsStringCodepointIsWordPart(codepoint_t p_codepoint);
// The codepoint at codepoint index [p_index].
codepoint_t TsStringGetCodepointAtIndex(TsStringRef p_string, uindex_t p_index);

// The number cached with an immutable string (a mutable one refuses).
bool TsStringSetNumericValue(TsStringRef p_string, double p_value);
bool TsStringGetNumericValue(TsStringRef p_string, double &r_value);

#endif
