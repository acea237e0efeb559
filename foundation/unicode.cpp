// Unicode character services: properties through ICU under the engine's own
// property numbers, normalisation, locale-sensitive case mapping, collation,
// surrogate arithmetic and the range tables text layout consults.

#include "foundation/foundation-private.h"
// Collation, through the table that loads libicui18n on first use.
#include "foundation/foundation-icu.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

// [SECTION] Property tables

const int32_t TsUnicodePropToICUProp[kTsUnicodePropertyCount] = {
    // 0-56: the binary properties in ICU's own order.
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
    // 57-78: the enumerated properties.
    0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x100A,
    0x100B, 0x100C, 0x100D, 0x100E, 0x100F, 0x1010, 0x1011, 0x1012, 0x1013, 0x1014, 0x1015,
    // 79 mask, 80 numeric value.
    0x2000, 0x3000,
    // 81-86: single-character mappings.
    0x4001, 0x4006, 0x4007, 0x4008, 0x4009, 0x400D,
    // 87-94: string properties.
    0x4000, 0x4002, 0x4003, 0x4004, 0x4005, 0x400A, 0x400B, 0x400C,
};

// Indexed by the engine's property number, so the order must stay in step with
// TsUnicodePropToICUProp: slot 57, "Bidi Class", belongs to ICU's 0x1000. A string added or
// dropped in the middle would shift the names after it onto the wrong properties. Slot 17 keeps a
// null as a placeholder for that reason.
static const char *const s_property_names[kTsUnicodePropertyCount] = {
    "Alphabetic", "ASCII Hex Digit", "Bidi Control", "Bidi Mirrored", "Dash",
    "Default Ignorable Codepoint", "Deprecated", "Diacritic", "Extender",
    "Full Composition Exclusion", "Grapheme Base", "Grapheme Extend", "Grapheme Link",
    "Hex Digit", "Hyphen", "ID Continue", "ID Start", nullptr /* 17 ideographic */,
    "IDS Binary Operator", "IDS Trinary Operator", "Join Control",
    "Logical Order Exception", "Lowercase", "Math", "Noncharacter Codepoint",
    "Quotation Mark", "Radical", "Soft Dotted", "Terminal Punctuation",
    "Unified Ideograph", "Uppercase", "White Space", "XID Continue", "XID Start",
    "CASE SENSITIVE", "STerm", "Variation Selector", "NFD INERT", "NFKD INERT",
    "NFC INERT", "NFKC INERT", "SEGMENT STARTER", "Pattern Syntax",
    "Pattern White Space", "POSIX ALNUM", "POSIX BLANK", "POSIX GRAPH", "POSIX PRINT",
    "POSIX HEX DIGIT", "Cased", "Case Ignorable", "Changes When Lowercased",
    "Changes When Uppercased", "Changes When Titlecased", "Changes When Casefolded",
    "Changes When Casemapped", "Changes When NFKC Casefolded",
    "Bidi Class", "Block", "Canonical Combining Class", "Decomposition Type",
    "East Asian Width", "General Category", "Joining Group", "Joining Type",
    "Line Break", "Numeric Type", "Script", "Hangul Syllable Type", "NFD Quick Check",
    "NFKD Quick Check", "NFC Quick Check", "NFKC Quick Check",
    "LEAD CANONICAL COMBINING CLASS", "TRAIL CANONICAL COMBINING CLASS",
    "Grapheme Cluster Break", "Sentence Break", "Word Break", "Bidi Paired Bracket Type",
    "GENERAL CATEGORY MASK", "Numeric Value", "Bidi Mirroring Glyph",
    "Simple Case Folding", "Simple Lowercase Mapping", "Simple Titlecase Mapping",
    "Simple Uppercase Mapping", "Bidi Paired Bracket", "Age", "Case Folding",
    "ISO Comment", "Lowercase Mapping", "Name", "Titlecase Mapping", "Unicode 1 Name",
    "Uppercase Mapping",
};

// Takes a row's number and name from the same index, so the two cannot drift apart.
#define TS_PROPERTY_ROW(n) {n, s_property_names[n]}
// Row 17 is left out because its name is null, and a null name is what marks the closing row. The
// closing number 0 cannot serve as the mark, since 0 is also the number of "Alphabetic".
const TsUnicodePropertyMapEntry TsUnicodePropertyMap[] = {
    TS_PROPERTY_ROW(0), TS_PROPERTY_ROW(1), TS_PROPERTY_ROW(2), TS_PROPERTY_ROW(3),
    TS_PROPERTY_ROW(4), TS_PROPERTY_ROW(5), TS_PROPERTY_ROW(6), TS_PROPERTY_ROW(7),
    TS_PROPERTY_ROW(8), TS_PROPERTY_ROW(9), TS_PROPERTY_ROW(10), TS_PROPERTY_ROW(11),
    TS_PROPERTY_ROW(12), TS_PROPERTY_ROW(13), TS_PROPERTY_ROW(14), TS_PROPERTY_ROW(15),
    TS_PROPERTY_ROW(16), TS_PROPERTY_ROW(18), TS_PROPERTY_ROW(19),
    TS_PROPERTY_ROW(20), TS_PROPERTY_ROW(21), TS_PROPERTY_ROW(22), TS_PROPERTY_ROW(23),
    TS_PROPERTY_ROW(24), TS_PROPERTY_ROW(25), TS_PROPERTY_ROW(26), TS_PROPERTY_ROW(27),
    TS_PROPERTY_ROW(28), TS_PROPERTY_ROW(29), TS_PROPERTY_ROW(30), TS_PROPERTY_ROW(31),
    TS_PROPERTY_ROW(32), TS_PROPERTY_ROW(33), TS_PROPERTY_ROW(34), TS_PROPERTY_ROW(35),
    TS_PROPERTY_ROW(36), TS_PROPERTY_ROW(37), TS_PROPERTY_ROW(38), TS_PROPERTY_ROW(39),
    TS_PROPERTY_ROW(40), TS_PROPERTY_ROW(41), TS_PROPERTY_ROW(42), TS_PROPERTY_ROW(43),
    TS_PROPERTY_ROW(44), TS_PROPERTY_ROW(45), TS_PROPERTY_ROW(46), TS_PROPERTY_ROW(47),
    TS_PROPERTY_ROW(48), TS_PROPERTY_ROW(49), TS_PROPERTY_ROW(50), TS_PROPERTY_ROW(51),
    TS_PROPERTY_ROW(52), TS_PROPERTY_ROW(53), TS_PROPERTY_ROW(54), TS_PROPERTY_ROW(55),
    TS_PROPERTY_ROW(56), TS_PROPERTY_ROW(57), TS_PROPERTY_ROW(58), TS_PROPERTY_ROW(59),
    TS_PROPERTY_ROW(60), TS_PROPERTY_ROW(61), TS_PROPERTY_ROW(62), TS_PROPERTY_ROW(63),
    TS_PROPERTY_ROW(64), TS_PROPERTY_ROW(65), TS_PROPERTY_ROW(66), TS_PROPERTY_ROW(67),
    TS_PROPERTY_ROW(68), TS_PROPERTY_ROW(69), TS_PROPERTY_ROW(70), TS_PROPERTY_ROW(71),
    TS_PROPERTY_ROW(72), TS_PROPERTY_ROW(73), TS_PROPERTY_ROW(74), TS_PROPERTY_ROW(75),
    TS_PROPERTY_ROW(76), TS_PROPERTY_ROW(77), TS_PROPERTY_ROW(78), TS_PROPERTY_ROW(79),
    TS_PROPERTY_ROW(80), TS_PROPERTY_ROW(81), TS_PROPERTY_ROW(82), TS_PROPERTY_ROW(83),
    TS_PROPERTY_ROW(84), TS_PROPERTY_ROW(85), TS_PROPERTY_ROW(86), TS_PROPERTY_ROW(87),
    TS_PROPERTY_ROW(88), TS_PROPERTY_ROW(89), TS_PROPERTY_ROW(90), TS_PROPERTY_ROW(91),
    TS_PROPERTY_ROW(92), TS_PROPERTY_ROW(93), TS_PROPERTY_ROW(94),
    {0, nullptr},
};
#undef TS_PROPERTY_ROW

// [SECTION] Start-up

// Nothing needs setting up: ICU loads its data on first use, and the range
// tables below are built on their first lookup.
bool __TsUnicodeInitialize()
{
    return true;
}

// Declared ahead because finalisation stands above the collator cache it has to empty.
static void __TsUnicodeCollatorCacheClear();

// Closes the collator kept between comparisons. A later TsUnicodeCollate would simply open a new
// one, and a second call here finds nothing to close.
void __TsUnicodeFinalize()
{
    __TsUnicodeCollatorCacheClear();
}

// [SECTION] Properties

static inline UProperty __TsUnicodeICUProperty(TsUnicodeProperty p_property)
{
    // Plain array lookup without a range test: the caller must have made sure that the number is
    // below kTsUnicodePropertyCount. Number 59 gives 0x1002, for example.
    return UProperty(TsUnicodePropToICUProp[p_property]);
}

// The binary properties come first in the numbering, so one upper bound separates them from the
// rest. A property of another kind answers false, which the caller cannot tell from a binary
// property the character lacks.
bool TsUnicodeGetBinaryProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property)
{
    if (p_property > kTsUnicodePropertyLastBinary)
        return false;
    return TsICU().u_hasBinaryProperty(UChar32(p_codepoint), __TsUnicodeICUProperty(p_property)) != 0;
}

// Binary properties pass the first test too, and ICU answers 0 or 1 for them. Apart from the
// category mask, properties beyond the enumerated ones answer 0.
int32_t TsUnicodeGetIntegerProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property)
{
    if (p_property <= kTsUnicodePropertyLastInteger)
        return TsICU().u_getIntPropertyValue(UChar32(p_codepoint), __TsUnicodeICUProperty(p_property));
    // The mask has one bit set, at the position of the general category: 'A' is an uppercase
    // letter, category 1, so the result is 1 << 1 = 2. Callers can test it against several
    // categories at once.
    if (p_property == kTsUnicodePropertyGeneralCategoryMask)
        return int32_t(U_MASK(TsICU().u_charType(UChar32(p_codepoint))));
    return 0;
}

// NaN stands for both a wrong property and a character without a numeric value. NaN compares
// unequal even to itself, so callers need isnan to detect it. U+00BD, one half, gives 0.5.
double TsUnicodeGetFloatProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property)
{
    if (p_property != kTsUnicodePropertyNumericValue)
        return std::numeric_limits<double>::quiet_NaN();
    double t_value = TsICU().u_getNumericValue(UChar32(p_codepoint));
    // ICU reports a missing value as an ordinary finite number, which would pass for a real one if
    // it were not replaced here.
    if (t_value == U_NO_NUMERIC_VALUE)
        return std::numeric_limits<double>::quiet_NaN();
    return t_value;
}

// Handles the one-to-one mappings. ICU returns the character itself when it has no mapping, so an
// unchanged result is normal. Mappings that need several characters do not show up here: the
// simple folding of U+00DF is U+00DF, while the string property gives "ss".
codepoint_t TsUnicodeGetCharacterProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property)
{
    UChar32 t_char = UChar32(p_codepoint);
    switch (p_property)
    {
    case kTsUnicodePropertyBidiMirroringGlyph:
        return codepoint_t(TsICU().u_charMirror(t_char));
    case kTsUnicodePropertySimpleCaseFolding:
        return codepoint_t(TsICU().u_foldCase(t_char, U_FOLD_CASE_DEFAULT));
    case kTsUnicodePropertySimpleLowercaseMapping:
        return codepoint_t(TsICU().u_tolower(t_char));
    case kTsUnicodePropertySimpleTitlecaseMapping:
        return codepoint_t(TsICU().u_totitle(t_char));
    case kTsUnicodePropertySimpleUppercaseMapping:
        return codepoint_t(TsICU().u_toupper(t_char));
    case kTsUnicodePropertyBidiPairedBracket:
        return codepoint_t(TsICU().u_getBidiPairedBracket(t_char));
    default:
        // All bits set lies outside the Unicode range, so it cannot be confused with a mapped
        // character.
        return codepoint_t(-1);
    }
}

// The buffer of the last string property; names are at most 255 characters.
static unichar_t s_string_property[256];

// The result points into one static buffer that the next successful call overwrites, and no lock
// guards it. Callers must copy the text before another call, from whatever thread, and must not
// free it. Null means an unsupported property, an invalid codepoint or an ICU failure.
const unichar_t *TsUnicodeGetStringProperty(codepoint_t p_codepoint, TsUnicodeProperty p_property)
{
    UChar t_source[2];
    int32_t t_source_length = 0;
    UBool t_error = false;
    // The ICU string functions take UTF-16, so the codepoint becomes one or two units first.
    // Values above U+10FFFF set the error flag; a lone surrogate is accepted as a single unit.
    U16_APPEND(t_source, t_source_length, 2, UChar32(p_codepoint), t_error);
    if (t_error)
        return nullptr;

    UErrorCode t_status = U_ZERO_ERROR;
    UChar *t_out = reinterpret_cast<UChar *>(s_string_property);
    // One unit of the 256 is held back for the terminator, which leaves 255 for text.
    int32_t t_capacity = int32_t(sizeof(s_string_property) / sizeof(s_string_property[0])) - 1;
    int32_t t_length = 0;
    switch (p_property)
    {
    case kTsUnicodePropertyCaseFolding:
        t_length = TsICU().u_strFoldCase(t_out, t_capacity, t_source, t_source_length, U_FOLD_CASE_DEFAULT, &t_status);
        break;
    case kTsUnicodePropertyLowercaseMapping:
        t_length = TsICU().u_strToLower(t_out, t_capacity, t_source, t_source_length, "", &t_status);
        break;
    case kTsUnicodePropertyUppercaseMapping:
        t_length = TsICU().u_strToUpper(t_out, t_capacity, t_source, t_source_length, "", &t_status);
        break;
    case kTsUnicodePropertyName:
    case kTsUnicodePropertyUnicode1Name:
    {
        // ICU writes names as char, so they go through a local buffer and are widened afterwards.
        // A character without a name has length 0 and yields an empty string, not null.
        char t_name[256];
        t_length = TsICU().u_charName(UChar32(p_codepoint),
                              p_property == kTsUnicodePropertyName ? U_UNICODE_CHAR_NAME : U_UNICODE_10_CHAR_NAME,
                              t_name, int32_t(sizeof(t_name)), &t_status);
        if (U_FAILURE(t_status) || t_length >= t_capacity)
            return nullptr;
        // The step through uint8_t keeps a char with its top bit set from being sign-extended into
        // a large unit.
        for (int32_t i = 0; i < t_length; i++)
            s_string_property[i] = unichar_t(uint8_t(t_name[i]));
        break;
    }
    // The other string properties, such as the titlecase mapping or the ISO comment, have no case
    // here and end up as null.
    default:
        return nullptr;
    }
    // On overflow ICU returns the length it would have needed, which must not be used as an index
    // into the buffer.
    if (U_FAILURE(t_status) || t_length > t_capacity)
        return nullptr;
    // ICU leaves out the terminator when the text fills the capacity exactly and reports that as a
    // warning, not a failure. Index 255 is still inside the buffer, so the terminator can be
    // written in that case too.
    s_string_property[t_length] = 0;
    return s_string_property;
}

// The index counts elements of T, not bytes, so the array behind r_values must have the element
// type that the caller's p_type selects.
template <typename T>
static void __TsUnicodeStoreValue(void *r_values, uindex_t p_index, T p_value)
{
    static_cast<T *>(r_values)[p_index] = p_value;
}

// Fills r_values with one value per code unit, not per character, so it needs room for p_count
// elements and its indices match those of p_chars. When a value does not fit the type the call
// returns false, with the entries before it already written. With a valid property and type, empty
// text returns true and writes nothing.
bool TsUnicodeGetProperty(const unichar_t *p_chars, uindex_t p_count, TsUnicodeProperty p_property, TsUnicodePropertyType p_type, void *r_values)
{
    // Strings have no fixed element size, so that type is refused before anything is written. The
    // property check also protects the unchecked lookup in TsUnicodePropToICUProp.
    if (p_property >= kTsUnicodePropertyCount || p_type >= kTsUnicodePropertyTypeString)
        return false;

    for (uindex_t i = 0; i < p_count;)
    {
        codepoint_t t_codepoint = p_chars[i];
        uindex_t t_units = 1;
        // The bound on i + 1 comes before the read, so a lead surrogate at the very end is not
        // paired with memory past the text. An unpaired surrogate is looked up under its own
        // value.
        if (U16_IS_LEAD(p_chars[i]) && i + 1 < p_count && U16_IS_TRAIL(p_chars[i + 1]))
        {
            t_codepoint = TsUnicodeSurrogatesToCodepoint(p_chars[i], p_chars[i + 1]);
            t_units = 2;
        }

        // Both halves of a pair receive the value of the whole character. For D83D DE00 at index
        // 0, entries 0 and 1 both describe U+1F600, and i then moves on by 2.
        for (uindex_t j = i; j < i + t_units; j++)
        {
            switch (p_type)
            {
            case kTsUnicodePropertyTypeBool:
                __TsUnicodeStoreValue<uint8_t>(r_values, j, TsUnicodeGetBinaryProperty(t_codepoint, p_property) ? 1 : 0);
                break;
            case kTsUnicodePropertyTypeUint8:
            case kTsUnicodePropertyTypeUint16:
            case kTsUnicodePropertyTypeInt32:
            {
                // The integer types accept three families of property: binary as 0 or 1,
                // single-character mappings as the codepoint, and the rest through the integer
                // getter, which answers 0 for kinds it does not know.
                int32_t t_value;
                if (p_property <= kTsUnicodePropertyLastBinary)
                    t_value = TsUnicodeGetBinaryProperty(t_codepoint, p_property) ? 1 : 0;
                else if (p_property >= kTsUnicodePropertyBidiMirroringGlyph && p_property <= kTsUnicodePropertyBidiPairedBracket)
                    t_value = int32_t(TsUnicodeGetCharacterProperty(t_codepoint, p_property));
                else
                    t_value = TsUnicodeGetIntegerProperty(t_codepoint, p_property);
                if (p_type == kTsUnicodePropertyTypeUint8)
                {
                    // The unsigned cast turns a negative value into a huge one, so one comparison
                    // rejects both ends of the range. The lowercase mapping of U+0100 is U+0101,
                    // or 257, and so fails for this type.
                    if (uint32_t(t_value) >= 256)
                        return false;
                    __TsUnicodeStoreValue<uint8_t>(r_values, j, uint8_t(t_value));
                }
                else if (p_type == kTsUnicodePropertyTypeUint16)
                {
                    // Mappings outside the first plane fail here, such as U+10400 to U+10428. The
                    // int32 and codepoint types can hold them.
                    if (uint32_t(t_value) > 0xFFFF)
                        return false;
                    __TsUnicodeStoreValue<uint16_t>(r_values, j, uint16_t(t_value));
                }
                else
                    __TsUnicodeStoreValue<int32_t>(r_values, j, t_value);
                break;
            }
            // Characters without a numeric value store NaN, and the call still succeeds.
            case kTsUnicodePropertyTypeFloat:
                __TsUnicodeStoreValue<float>(r_values, j, float(TsUnicodeGetFloatProperty(t_codepoint, p_property)));
                break;
            case kTsUnicodePropertyTypeDouble:
                __TsUnicodeStoreValue<double>(r_values, j, TsUnicodeGetFloatProperty(t_codepoint, p_property));
                break;
            // A property that is not a single-character mapping stores the getter's all-ones value
            // here and does not fail the call.
            case kTsUnicodePropertyTypeCodepoint:
                __TsUnicodeStoreValue<uint32_t>(r_values, j, TsUnicodeGetCharacterProperty(t_codepoint, p_property));
                break;
            default:
                return false;
            }
        }
        i += t_units;
    }
    return true;
}

// Binary properties are refused although ICU has names for their two values. The returned string
// belongs to ICU and must not be freed; it is null when ICU knows no such value for the property.
const char *TsUnicodeGetPropertyValueName(TsUnicodeProperty p_property, int32_t p_value)
{
    if (p_property < kTsUnicodePropertyFirstInteger || p_property > kTsUnicodePropertyLastInteger)
        return nullptr;
    return TsICU().u_getPropertyValueName(__TsUnicodeICUProperty(p_property), p_value, U_LONG_PROPERTY_NAME);
}

// The Alphabetic property is wider than the letter categories: it also covers letter numbers such
// as the Roman numeral U+2160.
bool TsUnicodeIsAlphabetic(codepoint_t p_codepoint)
{
    return TsICU().u_hasBinaryProperty(UChar32(p_codepoint), UCHAR_ALPHABETIC) != 0;
}

// No-break spaces such as U+00A0 count as white space here, so callers that look for places to
// break a line need a further test. The zero width space U+200B does not count.
bool TsUnicodeIsWhitespace(codepoint_t p_codepoint)
{
    // The characters of the White_Space property, which has not changed
    // since Unicode 6.3 (ICU's data answers the same): asking ICU would load
    // it for the words of native text.
    if (p_codepoint < 0x80)
        return p_codepoint == ' ' || (p_codepoint >= 0x09 && p_codepoint <= 0x0D);
    switch (p_codepoint)
    {
    case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return p_codepoint >= 0x2000 && p_codepoint <= 0x200A;
    }
}

// Covers the punctuation categories alone. Unlike C's ispunct it answers false for symbols such as
// '+' and '$'.
bool TsUnicodeIsPunctuation(codepoint_t p_codepoint)
{
    return TsICU().u_ispunct(UChar32(p_codepoint)) != 0;
}

// Accepts the decimal digits of any script, such as the Arabic-Indic five U+0665, so a true answer
// does not allow subtracting '0' to get the value. The superscript two U+00B2 is not a decimal
// digit.
bool TsUnicodeIsDigit(codepoint_t p_codepoint)
{
    return TsICU().u_charType(UChar32(p_codepoint)) == U_DECIMAL_DIGIT_NUMBER;
}

// True for alphabetic characters and for decimal digits of any script.
bool TsUnicodeIsAlnum(codepoint_t p_codepoint)
{
    return TsICU().u_hasBinaryProperty(UChar32(p_codepoint), UCHAR_POSIX_ALNUM) != 0;
}

// The underscore does not have ID_Start, so a syntax that lets names begin with it must test for
// it separately.
bool TsUnicodeIsIdentifierInitial(codepoint_t p_codepoint)
{
    return TsICU().u_hasBinaryProperty(UChar32(p_codepoint), UCHAR_ID_START) != 0;
}

// Includes the characters that can start an identifier, and adds digits, combining marks and
// connectors such as the underscore.
bool TsUnicodeIsIdentifierContinue(codepoint_t p_codepoint)
{
    return TsICU().u_hasBinaryProperty(UChar32(p_codepoint), UCHAR_ID_CONTINUE) != 0;
}

// [SECTION] Surrogates

codepoint_t TsUnicodeSurrogatesToCodepoint(unichar_t p_high, unichar_t p_low)
{
    // Each surrogate carries ten bits, and the pair counts from U+10000. D83D DE00 gives 0x3D <<
    // 10 = 0xF400, or 0x200 makes 0xF600, plus 0x10000 is U+1F600. The masks accept any unit, so
    // callers must check first that the two form a pair.
    return ((codepoint_t(p_high & 0x3FF) << 10) | codepoint_t(p_low & 0x3FF)) + 0x10000;
}

// The result tells the caller how many units were written: true for two, false for one. The NFC
// filter advances its input count by it. r_units needs room for two units when the codepoint is
// above U+FFFF, and p_codepoint must not exceed U+10FFFF.
bool TsUnicodeCodepointToSurrogates(codepoint_t p_codepoint, unichar_t *r_units)
{
    if (p_codepoint <= 0xFFFF)
    {
        r_units[0] = unichar_t(p_codepoint);
        return false;
    }
    // For U+1F600 the offset is 0xF600, whose upper bits 0x3D give D83D.
    r_units[0] = unichar_t(((p_codepoint - 0x10000) >> 10) | 0xD800);
    // The offset need not be subtracted here, because 0x10000 does not touch the low ten bits:
    // 0x200 gives DE00.
    r_units[1] = unichar_t((p_codepoint & 0x3FF) | 0xDC00);
    return true;
}

// [SECTION] Normalisation and case

// Runs an ICU string transform that may need a second, larger buffer: a
// first attempt at [p_count] + 16 units, then at the size ICU asked for.
template <typename Transform>
static bool __TsUnicodeTransform(uindex_t p_count, Transform p_transform, unichar_t *&r_chars, uindex_t &r_count)
{
    // Computed in 64 bits so that adding to a large count cannot wrap round to a small buffer.
    uint64_t t_capacity = uint64_t(p_count) + 16;
    for (int t_attempt = 0; t_attempt < 2; t_attempt++)
    {
        // ICU takes lengths as int32_t, so a larger capacity must be stopped before the cast
        // below.
        if (t_capacity >= 0x7FFFFFFF)
            return TsErrorThrow(kTsErrorCodeOutOfMemory);
        unichar_t *t_buffer;
        // The extra unit is for the terminator and is not part of the capacity ICU is told about.
        if (!TsMemoryNewArray(uindex_t(t_capacity + 1), t_buffer))
            return false;
        UErrorCode t_status = U_ZERO_ERROR;
        int32_t t_length = p_transform(reinterpret_cast<UChar *>(t_buffer), int32_t(t_capacity), t_status);
        // On overflow ICU returns the full length the result needs. One U+FDFA under NFKC starts
        // with 1 + 16 = 17 units but needs 18, so the second pass runs with a capacity of 18.
        if (t_status == U_BUFFER_OVERFLOW_ERROR && t_attempt == 0)
        {
            TsMemoryDeleteArray(t_buffer);
            t_capacity = uint64_t(t_length);
            continue;
        }
        // Covers other ICU errors, and an overflow on the second pass. The outputs are left
        // untouched, so callers must not read them after false.
        if (U_FAILURE(t_status) || t_length < 0 || uint64_t(t_length) > t_capacity)
        {
            TsMemoryDeleteArray(t_buffer);
            return false;
        }
        // The second pass has a capacity of exactly the text's length, and ICU then writes no
        // terminator of its own.
        t_buffer[t_length] = 0;
        // The buffer passes to the caller, who must release it. r_count leaves out the terminator.
        r_chars = t_buffer;
        r_count = uindex_t(t_length);
        return true;
    }
    return false;
}

// [p_instance] picks the normaliser's getter from the table.
static bool __TsUnicodeNormalise(const UNormalizer2 *(*TsICUFunctions::*p_instance)(UErrorCode *),
                                 const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count)
{
    UErrorCode t_status = U_ZERO_ERROR;
    // p_instance is a pointer to a member of the function table: applying it to the loaded table
    // gives the getter, which is then called. The normaliser it returns is a shared ICU instance
    // and must not be closed.
    const UNormalizer2 *t_normaliser = (TsICU().*p_instance)(&t_status);
    if (U_FAILURE(t_status))
        return false;
    return __TsUnicodeTransform(
        p_count,
        [&](UChar *p_out, int32_t p_capacity, UErrorCode &x_status) {
            // This may run twice on the same input when the first buffer is too small, so p_chars
            // must stay unchanged until the call returns.
            return TsICU().unorm2_normalize(t_normaliser, reinterpret_cast<const UChar *>(p_chars), int32_t(p_count),
                                            p_out, p_capacity, &x_status);
        },
        r_chars, r_count);
}

// Canonical composition: 'e' followed by U+0301 becomes the single U+00E9.
bool TsUnicodeNormaliseNFC(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count)
{
    return __TsUnicodeNormalise(&TsICUFunctions::unorm2_getNFCInstance, p_chars, p_count, r_chars, r_count);
}

// Also replaces compatibility characters, so the ligature U+FB01 becomes "fi". The distinction is
// lost for good, which makes the result fit for matching rather than for storing text.
bool TsUnicodeNormaliseNFKC(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count)
{
    return __TsUnicodeNormalise(&TsICUFunctions::unorm2_getNFKCInstance, p_chars, p_count, r_chars, r_count);
}

// Canonical decomposition: U+00E9 becomes 'e' and U+0301, so the result is often longer than the
// input.
bool TsUnicodeNormaliseNFD(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count)
{
    return __TsUnicodeNormalise(&TsICUFunctions::unorm2_getNFDInstance, p_chars, p_count, r_chars, r_count);
}

// Decomposes as NFD does and replaces compatibility characters too, without composing anything
// afterwards.
bool TsUnicodeNormaliseNFKD(const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars, uindex_t &r_count)
{
    return __TsUnicodeNormalise(&TsICUFunctions::unorm2_getNFKDInstance, p_chars, p_count, r_chars, r_count);
}

// The name belongs to the ICU locale object, so it is valid no longer than that object; the
// collator cache copies it for this reason. No locale and a locale without an ICU counterpart give
// the same name.
static const char *__TsUnicodeLocaleName(TsLocaleRef p_locale)
{
    const icu::Locale *t_locale = p_locale != nullptr ? TsLocaleGetICULocale(p_locale) : nullptr;
    return t_locale != nullptr ? t_locale->getName() : "";
}

// Works on the whole text because the mapping depends on context: a capital sigma at the end of a
// word becomes U+03C2, elsewhere U+03C3. The locale matters as well, since Turkish maps 'I' to the
// dotless U+0131. The caller owns the new buffer.
bool TsUnicodeLowercase(TsLocaleRef p_locale, const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars,
                        uindex_t &r_count)
{
    const char *t_locale = __TsUnicodeLocaleName(p_locale);
    return __TsUnicodeTransform(p_count, [&](UChar *p_out, int32_t p_capacity, UErrorCode &x_status) {
        return TsICU().u_strToLower(p_out, p_capacity, reinterpret_cast<const UChar *>(p_chars), int32_t(p_count), t_locale, &x_status);
    }, r_chars, r_count);
}

// Ten U+0390 outside Greek rules need 30 units but first get 10 + 16 = 26, so the transform runs a
// second time. The caller owns the new buffer.
bool TsUnicodeUppercase(TsLocaleRef p_locale, const unichar_t *p_chars, uindex_t p_count, unichar_t *&r_chars,
                        uindex_t &r_count)
{
    const char *t_locale = __TsUnicodeLocaleName(p_locale);
    // Full uppercasing can triple the length (U+0390 becomes three units).
    return __TsUnicodeTransform(p_count, [&](UChar *p_out, int32_t p_capacity, UErrorCode &x_status) {
        return TsICU().u_strToUpper(p_out, p_capacity, reinterpret_cast<const UChar *>(p_chars), int32_t(p_count), t_locale, &x_status);
    }, r_chars, r_count);
}

// [SECTION] Collation

TsUnicodeCollateOption TsUnicodeCollateOptionFromCompareOption(TsUnicodeCompareOption p_option)
{
    // Strength and the normalise flag travel in one value, which __TsUnicodeCollatorOpen takes
    // apart again.
    switch (p_option)
    {
    case kTsUnicodeCompareOptionExact:
        return kTsUnicodeCollateOptionStrengthIdentical;
    case kTsUnicodeCompareOptionNormalised:
        return kTsUnicodeCollateOptionStrengthIdentical | kTsUnicodeCollateOptionNormalise;
    case kTsUnicodeCompareOptionFolded:
        return kTsUnicodeCollateOptionStrengthTertiary;
    default:
        // Case is a tertiary difference, so at secondary strength 'a' and 'A' compare equal while
        // 'a' and U+00E1 still differ.
        return kTsUnicodeCollateOptionStrengthSecondary | kTsUnicodeCollateOptionNormalise;
    }
}

// Opening a collator costs far more than a comparison, and a sort compares
// n log n times with one locale and option: the last collator made is kept
// for the next comparison with the same ones.
struct __TsUnicodeCollatorCache
{
    // Guards the three fields below, and is held while the collator is in use, because another
    // thread could otherwise close it in the middle of a comparison.
    std::mutex lock;
    // A copy, since the name it comes from lives inside a locale object that may be gone by the
    // next comparison.
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    // Locale and option describe the collator and mean nothing while it is null.
    TsUnicodeCollateOption option = 0;
    // Owned by the cache, which has no destructor to close it: that happens when another collator
    // replaces it or when the cache is cleared.
    UCollator *collator = nullptr;
};

static __TsUnicodeCollatorCache s_collator_cache;

// Taking the lock waits for a comparison in progress. The locale and option stay as they were,
// since the null collator is enough to make the next comparison open a new one.
static void __TsUnicodeCollatorCacheClear()
{
    std::lock_guard<std::mutex> t_lock(s_collator_cache.lock);
    if (s_collator_cache.collator != nullptr)
        TsICUI18n().ucol_close(s_collator_cache.collator);
    s_collator_cache.collator = nullptr;
}

// A collator for [p_locale] set up for [p_option]; null when ICU can make
// none, not even the root one.
static UCollator *__TsUnicodeCollatorOpen(const char *p_locale, TsUnicodeCollateOption p_option)
{
    UErrorCode t_status = U_ZERO_ERROR;
    UCollator *t_collator = TsICUI18n().ucol_open(p_locale, &t_status);
    // When ICU uses a parent locale's data it reports a warning, which U_FAILURE does not count,
    // so such a collator is kept.
    if (U_FAILURE(t_status) || t_collator == nullptr)
    {
        // The root collator stands in for a locale ICU cannot serve.
        t_status = U_ZERO_ERROR;
        t_collator = TsICUI18n().ucol_open("", &t_status);
        if (U_FAILURE(t_status) || t_collator == nullptr)
            return nullptr;
    }

    // UCOL_DEFAULT here means that the options name no known strength, in which case the locale's
    // own strength stays in force.
    UColAttributeValue t_strength = UCOL_DEFAULT;
    switch (p_option & kTsUnicodeCollateOptionStrengthMask)
    {
    case kTsUnicodeCollateOptionStrengthPrimary: t_strength = UCOL_PRIMARY; break;
    case kTsUnicodeCollateOptionStrengthSecondary: t_strength = UCOL_SECONDARY; break;
    case kTsUnicodeCollateOptionStrengthTertiary: t_strength = UCOL_TERTIARY; break;
    case kTsUnicodeCollateOptionStrengthQuaternary: t_strength = UCOL_QUATERNARY; break;
    case kTsUnicodeCollateOptionStrengthIdentical: t_strength = UCOL_IDENTICAL; break;
    default: break;
    }
    if (t_strength != UCOL_DEFAULT)
        TsICUI18n().ucol_setStrength(t_collator, t_strength);
    // Lets ICU treat canonically equivalent texts alike even when their combining marks come in a
    // different order. Without the flag the locale's default setting applies.
    if ((p_option & kTsUnicodeCollateOptionNormalise) != 0)
        TsICUI18n().ucol_setAttribute(t_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &t_status);
    // Runs of digits compare by value, so "file9" sorts before "file10".
    if ((p_option & kTsUnicodeCollateOptionNumeric) != 0)
        TsICUI18n().ucol_setAttribute(t_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &t_status);
    // Shifted handling makes spaces and punctuation irrelevant up to tertiary strength; they count
    // again from quaternary strength on.
    if ((p_option & kTsUnicodeCollateOptionShifted) != 0)
        TsICUI18n().ucol_setAttribute(t_collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &t_status);
    return t_collator;
}

// Zero means equal at the collator's strength, not that the texts are identical. For the cached
// collator the caller must hold the cache lock. Both counts must fit in int32_t.
static int32_t __TsUnicodeCollatorCompare(UCollator *p_collator, const unichar_t *p_left, uindex_t p_left_count,
                                          const unichar_t *p_right, uindex_t p_right_count)
{
    UCollationResult t_result =
        TsICUI18n().ucol_strcoll(p_collator, reinterpret_cast<const UChar *>(p_left), int32_t(p_left_count),
                                 reinterpret_cast<const UChar *>(p_right), int32_t(p_right_count));
    return t_result == UCOL_LESS ? -1 : (t_result == UCOL_GREATER ? 1 : 0);
}

// Compares through the cached collator, replacing it first when the locale or option differs.
// Callers should test the sign of the result and not compare it with 1 or -1, because the fallback
// returns whatever size of number ICU gives.
int32_t TsUnicodeCollate(TsLocaleRef p_locale, TsUnicodeCollateOption p_option, const unichar_t *p_left, uindex_t p_left_count, const unichar_t *p_right, uindex_t p_right_count)
{
    const char *t_locale = __TsUnicodeLocaleName(p_locale);
    // Held to the end of the function, so comparisons on different threads run one after another.
    std::lock_guard<std::mutex> t_lock(s_collator_cache.lock);
    // The null test comes first because the other two fields are meaningful only beside a
    // collator.
    if (s_collator_cache.collator == nullptr || s_collator_cache.option != p_option ||
        strcmp(s_collator_cache.locale, t_locale) != 0)
    {
        // Opened before the old collator is closed, so a failure leaves the cached one in place
        // for later calls.
        UCollator *t_collator = __TsUnicodeCollatorOpen(t_locale, p_option);
        // The last argument of u_strCompare asks for codepoint order, which puts U+10000 after
        // U+FFFF although its first surrogate is the smaller unit.
        if (t_collator == nullptr)
        {
            // Without any collator fall back to code-unit order.
            return TsICU().u_strCompare(reinterpret_cast<const UChar *>(p_left), int32_t(p_left_count),
                                reinterpret_cast<const UChar *>(p_right), int32_t(p_right_count), true);
        }
        if (s_collator_cache.collator != nullptr)
            TsICUI18n().ucol_close(s_collator_cache.collator);
        // The branch below can return without storing a collator, and the cache must not keep a
        // pointer to the closed one.
        s_collator_cache.collator = nullptr;
        // A name too long to keep is used once and not kept.
        if (strlen(t_locale) >= sizeof(s_collator_cache.locale))
        {
            // The order is taken before the collator is closed, since nothing else owns it.
            int32_t t_order = __TsUnicodeCollatorCompare(t_collator, p_left, p_left_count, p_right, p_right_count);
            TsICUI18n().ucol_close(t_collator);
            return t_order;
        }
        s_collator_cache.collator = t_collator;
        s_collator_cache.option = p_option;
        // The length check above guarantees that the name and its terminator fit.
        memcpy(s_collator_cache.locale, t_locale, strlen(t_locale) + 1);
    }
    // Reached both when the cache matched and after it was refilled, still under the lock.
    return __TsUnicodeCollatorCompare(s_collator_cache.collator, p_left, p_left_count, p_right, p_right_count);
}

// [SECTION] Range tables
// The tables are derived once from the ICU character data in the packed
// forms the lookups search: combining marks {start in 24 bits, length in 8},
// ideographic runs {first << 16 | last} and line-break restrictions
// {first << 16 | length << 2 | class}, lengths counting the units after the
// first.

struct __TsUnicodeRangeTables
{
    // Filled in ascending order without overlaps, as the binary search requires. U+0300 to U+036F
    // has 0x6F units after the first and is stored as 0x6F000300.
    std::vector<uint32_t> combiners;
    // Both ends take 16 bits, which limits this table to the first plane. The Thai run U+0E01 to
    // U+0E3A is stored as 0x0E010E3A.
    std::vector<uint32_t> ideographs;
    // The length has 14 bits and the class two. The control marks U+0000 to U+0008 have length 8
    // and class 1, stored as 8 << 2 | 1 = 0x21.
    std::vector<uint32_t> break_classes;
};

static bool __TsUnicodeIsCombiningMark(UChar32 p_char)
{
    // Covers the three mark categories: nonspacing, spacing and enclosing.
    return (U_MASK(TsICU().u_charType(p_char)) & U_GC_M_MASK) != 0;
}

static bool __TsUnicodeIsIdeographicRun(UChar32 p_char)
{
    // The upper limit keeps run ends within the 16 bits of a table entry; the lower one is where
    // the table builder starts.
    if (p_char < 0x0E00 || p_char > 0xFFFF)
        return false;
    UErrorCode t_status = U_ZERO_ERROR;
    UScriptCode t_script = TsICU().uscript_getScript(p_char, &t_status);
    switch (t_script)
    {
    // These scripts count whatever their width, which takes in Thai, Lao and Khmer as well as
    // halfwidth katakana.
    case USCRIPT_THAI: case USCRIPT_LAO: case USCRIPT_KHMER: case USCRIPT_HAN:
    case USCRIPT_HIRAGANA: case USCRIPT_KATAKANA: case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO: case USCRIPT_YI:
        return TsICU().u_charType(p_char) != U_UNASSIGNED;
    default:
        break;
    }
    // Catches wide characters that belong to no single script, such as the ideographic comma
    // U+3001. Unicode also gives some unassigned positions in the ideograph blocks a wide default,
    // hence the second condition.
    int32_t t_width = TsICU().u_getIntPropertyValue(p_char, UCHAR_EAST_ASIAN_WIDTH);
    return (t_width == U_EA_WIDE || t_width == U_EA_FULLWIDTH) && TsICU().u_charType(p_char) != U_UNASSIGNED;
}

// Class 1: no break before (closing punctuation, exclamations, infix
// separators, non-starters and control marks); class 2: no break after
// (opening punctuation and quotation marks); class 3: glue on both sides.
static uint32_t __TsUnicodeComputeBreakClass(UChar32 p_char)
{
    // The classes work as bits: 1 forbids a break before, 2 forbids one after, and 3 is both
    // together. They must stay below 4 to fit the two bits of a table entry.
    switch (TsICU().u_getIntPropertyValue(p_char, UCHAR_LINE_BREAK))
    {
    case U_LB_CLOSE_PUNCTUATION: case U_LB_CLOSE_PARENTHESIS: case U_LB_EXCLAMATION:
    case U_LB_INFIX_NUMERIC: case U_LB_NONSTARTER: case U_LB_COMBINING_MARK:
        return 1;
    case U_LB_OPEN_PUNCTUATION: case U_LB_QUOTATION:
        return 2;
    case U_LB_GLUE: case U_LB_WORD_JOINER:
        return 3;
    default:
        return 0;
    }
}

static const __TsUnicodeRangeTables &__TsUnicodeGetRangeTables()
{
    // The language runs this initialiser once, even when several threads arrive together. The
    // tables are constant afterwards, so lookups need no lock. The first lookup of any kind pays
    // for building the three tables.
    static const __TsUnicodeRangeTables s_tables = [] {
        __TsUnicodeRangeTables t_tables;
        // Covers the first two planes. Marks further up, such as the variation selectors from
        // U+E0100, are not in the table.
        for (UChar32 c = 0; c <= 0x1FFFF; c++)
        {
            if (!__TsUnicodeIsCombiningMark(c))
                continue;
            UChar32 t_end = c;
            // The stored length has eight bits, so a run of more than 256 marks is split over
            // several entries.
            while (t_end + 1 <= 0x1FFFF && t_end - c < 255 && __TsUnicodeIsCombiningMark(t_end + 1))
                t_end++;
            t_tables.combiners.push_back(uint32_t(c) | (uint32_t(t_end - c) << 24));
            // The loop's own increment then moves to the first character after the run.
            c = t_end;
        }
        for (UChar32 c = 0x0E00; c <= 0xFFFF; c++)
        {
            if (!__TsUnicodeIsIdeographicRun(c))
                continue;
            UChar32 t_end = c;
            // Runs need no length limit here, because the entry stores the last character itself.
            while (t_end + 1 <= 0xFFFF && __TsUnicodeIsIdeographicRun(t_end + 1))
                t_end++;
            t_tables.ideographs.push_back((uint32_t(c) << 16) | uint32_t(t_end));
            c = t_end;
        }
        for (UChar32 c = 0; c <= 0xFFFF; c++)
        {
            uint32_t t_class = __TsUnicodeComputeBreakClass(c);
            if (t_class == 0)
                continue;
            UChar32 t_end = c;
            // A change of class ends the run, as does the 14-bit limit: 0x3FFF << 2 is 0xFFFC,
            // which just stays clear of the start in the upper half.
            while (t_end + 1 <= 0xFFFF && t_end - c < 0x3FFF && __TsUnicodeComputeBreakClass(t_end + 1) == t_class)
                t_end++;
            t_tables.break_classes.push_back((uint32_t(c) << 16) | (uint32_t(t_end - c) << 2) | t_class);
            c = t_end;
        }
        return t_tables;
    }();
    return s_tables;
}

// Binary search for the last entry whose start is at or below [p_codepoint].
template <typename Start>
static const uint32_t *__TsUnicodeFindRange(const std::vector<uint32_t> &p_table, codepoint_t p_codepoint, Start p_start)
{
    // Entries before t_low start at or below the codepoint, and those from t_high on start above
    // it. With starts 5, 10 and 20 and codepoint 12, the search ends at index 2 and returns the
    // entry that starts at 10.
    size_t t_low = 0, t_high = p_table.size();
    while (t_low < t_high)
    {
        size_t t_mid = t_low + (t_high - t_low) / 2;
        if (p_start(p_table[t_mid]) <= p_codepoint)
            t_low = t_mid + 1;
        else
            t_high = t_mid;
    }
    // Null when the table is empty or the codepoint lies before its first entry. The entry found
    // may end before the codepoint, so callers must check the end themselves.
    return t_low == 0 ? nullptr : &p_table[t_low - 1];
}

bool TsUnicodeCodepointIsCombiner(codepoint_t p_codepoint)
{
    const uint32_t *t_entry = __TsUnicodeFindRange(__TsUnicodeGetRangeTables().combiners, p_codepoint,
                                                   [](uint32_t e) { return e & 0xFFFFFF; });
    // U+0301 finds 0x6F000300, whose end is 0x300 + 0x6F = 0x36F, and is a mark. U+0370 finds the
    // same entry but lies past its end.
    return t_entry != nullptr && p_codepoint <= (*t_entry & 0xFFFFFF) + (*t_entry >> 24);
}

bool TsUnicodeCodepointIsIdeographicLookup(codepoint_t p_codepoint)
{
    const uint32_t *t_entry = __TsUnicodeFindRange(__TsUnicodeGetRangeTables().ideographs, p_codepoint,
                                                   [](uint32_t e) { return e >> 16; });
    // A codepoint above U+FFFF finds the last entry and fails this test, so supplementary
    // ideographs such as U+20000 answer false.
    return t_entry != nullptr && p_codepoint <= (*t_entry & 0xFFFF);
}

uint32_t TsUnicodeCodepointGetBreakClass(codepoint_t p_codepoint)
{
    const uint32_t *t_entry = __TsUnicodeFindRange(__TsUnicodeGetRangeTables().break_classes, p_codepoint,
                                                   [](uint32_t e) { return e >> 16; });
    // The shift drops the class bits to leave the length. With the entry 0x21, U+0005 lies within
    // 0 + 8, while U+0009 lies past it and has no restriction.
    if (t_entry == nullptr || p_codepoint > (*t_entry >> 16) + ((*t_entry & 0xFFFF) >> 2))
        return 0;
    // The low two bits are the class, which is not 0 for a stored run, so 0 is free to mean that
    // no restriction applies.
    return *t_entry & 3;
}
