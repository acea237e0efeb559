// The foundation library's public interface: reference-counted typed values
// (strings, names, numbers, booleans, data, arrays, lists, sets), memory,
// hashing and library start-up. Every other engine folder includes this file;
// foundation/ itself includes no other engine folder.
//
// [SECTION] Basic types
// [SECTION] Assertions
// [SECTION] Memory, hashing, pending error, start-up
// [SECTION] Value core
// [SECTION] Numbers and booleans
// [SECTION] Strings: creation, copies, accessors
// [SECTION] Strings: editing
// [SECTION] Strings: comparison and hashing
// [SECTION] Native characters and code pages
// [SECTION] Character conversions
// [SECTION] Names
// The later services (Unicode, locales, encodings, formatting, arrays, data,
// lists, digests ...) have headers of their own, included at the end.

#ifndef TS_FOUNDATION_H
#define TS_FOUNDATION_H

#include <cstddef>
#include <cstdint>

// [SECTION] Basic types

typedef unsigned char char_t;    // a native (MacRoman) character
typedef char16_t unichar_t;      // a UTF-16 code unit
typedef uint32_t codepoint_t;    // a Unicode scalar value (or lone surrogate)
typedef uint32_t uindex_t;       // counts and indices of characters and entries
typedef int32_t index_t;

// An offset and a length into a string, in its code units. Ranges given to
// string operations are clamped to the text.
struct TsRange
{
    uindex_t offset;
    uindex_t length;
};

inline TsRange TsRangeMake(uindex_t p_offset, uindex_t p_length)
{
    return TsRange{p_offset, p_length};
}

// The common header of every value record. Value records of each type derive
// from it; their fields are private to the foundation library.
struct __TsValue
{
    uint32_t references; // number of holders; a new value starts at 1
    uint32_t flags;      // bits 28-31 type code, bit 27 interned, 0-26 type flags
};

struct __TsBoolean : __TsValue {};
struct __TsNumber : __TsValue {};
struct __TsName : __TsValue {};
struct __TsString : __TsValue {};
struct __TsData : __TsValue {};
struct __TsArray : __TsValue {};
struct __TsList : __TsValue {};
struct __TsSet : __TsValue {};

typedef __TsValue *TsValueRef;
typedef __TsBoolean *TsBooleanRef;
typedef __TsNumber *TsNumberRef;
typedef __TsName *TsNameRef;
typedef __TsString *TsStringRef;
typedef __TsData *TsDataRef;
typedef __TsArray *TsArrayRef;
typedef __TsList *TsListRef;
typedef __TsSet *TsSetRef;

enum TsValueTypeCode : uint32_t
{
    kTsValueTypeCodeNull = 0,
    kTsValueTypeCodeBoolean = 1,
    kTsValueTypeCodeNumber = 2,
    kTsValueTypeCodeName = 3,
    kTsValueTypeCodeString = 4,
    kTsValueTypeCodeData = 5,
    kTsValueTypeCodeArray = 6,
    kTsValueTypeCodeList = 7,
    kTsValueTypeCodeSet = 8,
    kTsValueTypeCodeCustom = 11,
};

// How a text comparison treats case and Unicode normalisation forms.
enum TsUnicodeCompareOption : uint32_t
{
    kTsUnicodeCompareOptionExact = 0,      // code units as they are
    kTsUnicodeCompareOptionNormalised = 1, // form-insensitive, case-sensitive
    kTsUnicodeCompareOptionCaseless = 2,   // case- and form-insensitive
    kTsUnicodeCompareOptionFolded = 3,     // case-insensitive, form-sensitive
};
typedef TsUnicodeCompareOption TsStringOptions;

// [SECTION] Assertions
// Two kinds. TS_ASSERT states an internal invariant, something only a fault
// of the engine itself can break: checked in debug and sanitizer builds
// (TS_CHECK_INVARIANTS), where a failure reports the expression and ends the
// process; compiled out otherwise, the expression not even evaluated.
// TS_ASSERT_MISUSE guards against a caller's misuse of an interface: always
// checked, it reports [message] on the standard error stream and gives false,
// so that the caller recovers (usually by failing the operation):
//     if (!TS_ASSERT_MISUSE(p_count <= kLimit, "count beyond the limit"))
//         return false;

#if TS_CHECK_INVARIANTS
#define TS_ASSERT(expr) ((expr) ? (void)0 : TsAssertFail(#expr, __FILE__, __LINE__))
#else
#define TS_ASSERT(expr) ((void)0)
#endif
#define TS_ASSERT_MISUSE(expr, message) ((expr) ? true : TsAssertReportMisuse(message, __FILE__, __LINE__))

// Reports a broken invariant [p_expression] at [p_file]:[p_line] and aborts.
[[noreturn]] void TsAssertFail(const char *p_expression, const char *p_file, int p_line);
// Reports a misuse [p_message] at [p_file]:[p_line]; always gives false.
bool TsAssertReportMisuse(const char *p_message, const char *p_file, int p_line);

// [SECTION] Memory, hashing, pending error, start-up

// Allocates [p_size] bytes (4 when 0) with undefined contents into [r_block].
[[nodiscard]] bool TsMemoryAllocate(size_t p_size, void *&r_block);
// Allocates [p_size] bytes (4 when 0) holding a copy of [p_bytes].
[[nodiscard]] bool TsMemoryAllocateCopy(const void *p_bytes, size_t p_size, void *&r_block);
// Resizes [p_block] to [p_size] bytes (4 when 0); [p_block] is unchanged on failure.
[[nodiscard]] bool TsMemoryReallocate(void *p_block, size_t p_size, void *&r_new_block);
// Frees a block of the three above; null is allowed.
void TsMemoryDeallocate(void *p_block);
// Allocates [p_size] zero-filled bytes (4 when 0).
[[nodiscard]] bool TsMemoryNew(size_t p_size, void *&r_block);
void TsMemoryDelete(void *p_block);
// Allocates [p_count] * [p_element_size] zero-filled bytes (4 when 0).
[[nodiscard]] bool TsMemoryNewArray(uindex_t p_count, size_t p_element_size, void *&r_block);
[[nodiscard]] bool TsMemoryNewArray(uindex_t p_count, size_t p_element_size, void *&r_block, uindex_t &r_count);
// Resizes an array block to [p_new_count] elements, zero-filling added ones;
// block and count stay unchanged on failure.
[[nodiscard]] bool TsMemoryResizeArray(uindex_t p_new_count, size_t p_element_size, void *&x_block, uindex_t &x_count);
void TsMemoryDeleteArray(void *p_block);
// As TsMemoryNewArray, for a table the caller writes all over at once (a
// hash table it fills): a large one is given huge pages, so that its first
// writes map 2 MB at a time instead of 4 KB and its random reads miss the
// address cache less. Freed with TsMemoryDeleteArray.
[[nodiscard]] bool TsMemoryNewTable(uindex_t p_count, size_t p_element_size, void *&r_block);

// Typed conveniences over the array helpers.
template <typename T>
[[nodiscard]] inline bool TsMemoryNewTable(uindex_t p_count, T *&r_block)
{
    void *t_block;
    if (!TsMemoryNewTable(p_count, sizeof(T), t_block))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}
template <typename T>
[[nodiscard]] inline bool TsMemoryNewArray(uindex_t p_count, T *&r_block)
{
    void *t_block;
    if (!TsMemoryNewArray(p_count, sizeof(T), t_block))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}
template <typename T>
[[nodiscard]] inline bool TsMemoryNewArray(uindex_t p_count, T *&r_block, uindex_t &r_count)
{
    void *t_block;
    if (!TsMemoryNewArray(p_count, sizeof(T), t_block, r_count))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}
template <typename T>
[[nodiscard]] inline bool TsMemoryResizeArray(uindex_t p_new_count, T *&x_block, uindex_t &x_count)
{
    void *t_block = x_block;
    if (!TsMemoryResizeArray(p_new_count, sizeof(T), t_block, x_count))
        return false;
    x_block = static_cast<T *>(t_block);
    return true;
}
template <typename T>
[[nodiscard]] inline bool TsMemoryNew(T *&r_block)
{
    void *t_block;
    if (!TsMemoryNew(sizeof(T), t_block))
        return false;
    r_block = static_cast<T *>(t_block);
    return true;
}

// Allocation failures for tests. In a build with TS_ALLOCATION_FAILURES the
// [p_index]-th allocation from now (1 the next one) fails as if memory ran
// out, once; 0 stops failing. Setting the switch restarts the count. Gives
// false when the build has no switch and [p_index] is not 0.
bool TsMemorySetFailingAllocation(uint64_t p_index);
// Allocations made since the switch was last set (0 without the switch).
uint64_t TsMemoryGetAllocationCount();
// Blocks allocated through these functions and not yet freed.
int64_t TsMemoryGetLiveBlockCount();

uint32_t TsHashInteger(int32_t p_value);
uint32_t TsHashDouble(double p_value);
uint32_t TsHashBytes(const void *p_bytes, size_t p_length);
// The prime slot counts of the engine's open-addressing tables (40 sizes,
// from 0) and the most entries each size may hold; shared by the value
// tables and the stacks' id caches.
uindex_t TsHashTableGetSize(uindex_t p_index);
uindex_t TsHashTableGetCapacity(uindex_t p_index);
constexpr uindex_t kTsHashTableSizeCount = 40;

enum TsErrorCode : uint32_t
{
    kTsErrorCodeNone = 0,
    kTsErrorCodeOutOfMemory = 1,
};

// Records [p_code] as the pending error and returns false.
bool TsErrorThrow(uint32_t p_code);
// The last error recorded (never cleared); for tests and diagnostics.
uint32_t TsErrorGetPending();

// Starts the foundation library; false when a step fails.
[[nodiscard]] bool TsInitialize();
void TsFinalize();

// [SECTION] Value core

extern TsValueRef kTsNull;
extern TsBooleanRef kTsTrue;
extern TsBooleanRef kTsFalse;


// Retain, release and the type code are inline: every value operation
// starts with them.
inline TsValueTypeCode TsValueGetTypeCode(TsValueRef p_value)
{
    return TsValueTypeCode(p_value->flags >> 28);
}
// Adds a reference to [p_value], which must not be null.
inline TsValueRef TsValueRetain(TsValueRef p_value)
{
    TS_ASSERT(p_value != nullptr);
    p_value->references++;
    return p_value;
}
template <typename T>
inline T *TsValueRetain(T *p_value)
{
    return static_cast<T *>(TsValueRetain(static_cast<TsValueRef>(p_value)));
}
// Destroys [p_value] as its last reference goes; TsValueRelease's slow path.
void __TsValueReleaseLast(TsValueRef p_value);
// Drops a reference; destroys the value on the last. Null is ignored.
inline void TsValueRelease(TsValueRef p_value)
{
    if (p_value == nullptr)
        return;
    if (p_value->references > 1)
    {
        p_value->references--;
        return;
    }
    __TsValueReleaseLast(p_value);
}
// An immutable value equal to [p_value]; immutable values are only retained.
[[nodiscard]] bool TsValueCopy(TsValueRef p_value, TsValueRef &r_copy);
uint32_t TsValueHash(TsValueRef p_value);
bool TsValueIsEqualTo(TsValueRef p_left, TsValueRef p_right);
// A new string describing [p_value] for diagnostics; false for data, arrays
// and lists.
[[nodiscard]] bool TsValueCopyDescription(TsValueRef p_value, TsStringRef &r_description);
// The one shared instance equal to [p_value], with a new reference.
[[nodiscard]] bool TsValueInter(TsValueRef p_value, TsValueRef &r_unique);
// As TsValueInter, consuming the caller's reference on success.
[[nodiscard]] bool TsValueInterAndRelease(TsValueRef p_value, TsValueRef &r_unique);


// Scoped ownership of one reference, for code that must release on every path.
template <typename T>
class TsAutoValueRef
{
public:
    TsAutoValueRef() : m_value(nullptr) {}
    explicit TsAutoValueRef(T *p_value) : m_value(p_value) {}
    ~TsAutoValueRef() { TsValueRelease(m_value); }
    TsAutoValueRef(const TsAutoValueRef &) = delete;
    TsAutoValueRef &operator=(const TsAutoValueRef &) = delete;

    T *&operator&() = delete;
    T *&Out() { TsValueRelease(m_value); m_value = nullptr; return m_value; }
    T *Get() const { return m_value; }
    T *operator->() const { return m_value; }
    operator T *() const { return m_value; }
    T *Take() { T *t_value = m_value; m_value = nullptr; return t_value; }
    void Reset(T *p_value) { TsValueRelease(m_value); m_value = p_value; }

private:
    T *m_value;
};
typedef TsAutoValueRef<__TsString> TsAutoStringRef;
typedef TsAutoValueRef<__TsName> TsAutoNameRef;
typedef TsAutoValueRef<__TsNumber> TsAutoNumberRef;
typedef TsAutoValueRef<__TsValue> TsAutoValue;

// [SECTION] Numbers and booleans

[[nodiscard]] bool TsNumberCreateWithInteger(int32_t p_value, TsNumberRef &r_number);
[[nodiscard]] bool TsNumberCreateWithReal(double p_value, TsNumberRef &r_number);
// Makes [p_number] the real [p_value] in place when its holder has the one
// reference and it is not interned: the holder then holds what releasing it
// for TsNumberCreateWithReal of [p_value] would give, with no record made.
// False, with nothing changed, when anyone else may hold it.
bool TsNumberSetRealIfUnshared(TsNumberRef p_number, double p_value);
// An integer when [p_value] fits in 31 bits, else a real holding it exactly.
[[nodiscard]] bool TsNumberCreateWithUnsignedInteger(uint32_t p_value, TsNumberRef &r_number);
bool TsNumberIsInteger(TsNumberRef p_number);
double TsNumberFetchAsReal(TsNumberRef p_number);
// The integer; a real is rounded half away from zero and truncated.
int32_t TsNumberFetchAsInteger(TsNumberRef p_number);
uint32_t TsNumberFetchAsUnsignedInteger(TsNumberRef p_number);
// Parses the whole of [p_string] as a number (hex, decimal integer or real).
[[nodiscard]] bool TsNumberParse(TsStringRef p_string, TsNumberRef &r_number);
[[nodiscard]] bool TsNumberParseOffset(TsStringRef p_string, uindex_t p_start, uindex_t p_count, TsNumberRef &r_number);
[[nodiscard]] bool TsNumberParseUnicodeChars(const unichar_t *p_chars, uindex_t p_count, TsNumberRef &r_number);


// [SECTION] Strings: creation, copies, accessors

extern TsStringRef kTsEmptyString;
extern TsStringRef kTsTrueString;
extern TsStringRef kTsFalseString;
extern TsStringRef kTsMixedString;
extern TsStringRef kTsCommaString;
extern TsStringRef kTsLineEndString;
extern TsStringRef kTsTabString;

[[nodiscard]] bool TsStringCreateWithNativeChars(const char_t *p_chars, uindex_t p_count, TsStringRef &r_string);
// NUL-terminated native text; a null pointer gives the empty string.
[[nodiscard]] bool TsStringCreateWithCString(const char *p_cstring, TsStringRef &r_string);
// As above, then frees the heap block [p_cstring] on success.
[[nodiscard]] bool TsStringCreateWithCStringAndRelease(char *p_cstring, TsStringRef &r_string);
// Takes ownership of the heap buffer [p_chars] of [p_count] native characters.
[[nodiscard]] bool TsStringCreateWithNativeCharsAndRelease(char_t *p_chars, uindex_t p_count, TsStringRef &r_string);
// From UTF-16 code units; stored natively when every unit has a native form.
[[nodiscard]] bool TsStringCreateWithChars(const unichar_t *p_chars, uindex_t p_count, TsStringRef &r_string);
// An empty mutable native string with room for [p_hint] units.
[[nodiscard]] bool TsStringCreateMutable(uindex_t p_hint, TsStringRef &r_string);
// The permanent interned string of [p_cstring]; never released by the caller.
TsStringRef TsSTR(const char *p_cstring);

[[nodiscard]] bool TsStringCopy(TsStringRef p_string, TsStringRef &r_copy);
[[nodiscard]] bool TsStringCopyAndRelease(TsStringRef p_string, TsStringRef &r_copy);
[[nodiscard]] bool TsStringMutableCopy(TsStringRef p_string, TsStringRef &r_copy);
[[nodiscard]] bool TsStringMutableCopyAndRelease(TsStringRef p_string, TsStringRef &r_copy);
[[nodiscard]] bool TsStringCopySubstring(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy);
[[nodiscard]] bool TsStringCopySubstringAndRelease(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy);
[[nodiscard]] bool TsStringMutableCopySubstring(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy);
[[nodiscard]] bool TsStringMutableCopySubstringAndRelease(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy);
// An immutable copy stored natively (characters without a native form lost).
[[nodiscard]] bool TsStringNativeCopy(TsStringRef p_string, TsStringRef &r_copy);
// A new immutable string of [p_left]'s text followed by [p_right]'s (with
// [p_between] between them in the second form); neither source changes.
[[nodiscard]] bool TsStringCreateByConcatenating(TsStringRef p_left, TsStringRef p_right, TsStringRef &r_string);
[[nodiscard]] bool TsStringCreateByConcatenatingWithChar(TsStringRef p_left, char_t p_between, TsStringRef p_right, TsStringRef &r_string);
// One piece of a text joined by TsStringCreateByJoining: [string] (borrowed)
// when not null, else [count] native characters at [chars].
struct TsStringPiece
{
    TsStringRef string;
    const char_t *chars;
    uindex_t count;
};
// A new immutable string of the texts of [p_pieces] one after another, the
// text and storage successive concatenations would give; no source changes.
// Out of memory when the text would not fit a string.
[[nodiscard]] bool TsStringCreateByJoining(const TsStringPiece *p_pieces, uindex_t p_count, TsStringRef &r_string);

uindex_t TsStringGetLength(TsStringRef p_string);
bool TsStringIsEmpty(TsStringRef p_string);
bool TsStringIsMutable(TsStringRef p_string);
bool TsStringIsNative(TsStringRef p_string);
bool TsStringIsSimple(TsStringRef p_string);
bool TsStringIsUncombined(TsStringRef p_string);
// The UTF-16 code unit at [p_index]; native characters mapped to Unicode.
unichar_t TsStringGetCharAtIndex(TsStringRef p_string, uindex_t p_index);
// The native character at [p_index]; "?" for a unit without a native form.
char_t TsStringGetNativeCharAtIndex(TsStringRef p_string, uindex_t p_index);
// Copies the UTF-16 units of [p_range] into [r_chars]; gives the count copied.
uindex_t TsStringGetChars(TsStringRef p_string, TsRange p_range, unichar_t *r_chars);
// The native characters, or null when the storage is UTF-16.
const char_t *TsStringGetNativeCharPtr(TsStringRef p_string);
// Converts the storage to UTF-16 and returns the code units.
const unichar_t *TsStringGetCharPtr(TsStringRef p_string);
// Converts the storage to native (lossy) and returns NUL-terminated text.
const char *TsStringGetCString(TsStringRef p_string);
const char_t *TsStringNativize(TsStringRef p_string);
const char_t *TsStringGetNativeCharPtrAndLength(TsStringRef p_string, uindex_t &r_length);
bool TsStringIsValidSurrogatePair(TsStringRef p_string, uindex_t p_index);
codepoint_t TsStringSurrogatesToCodepoint(unichar_t p_high, unichar_t p_low);
bool TsStringResolvesLeftToRight(TsStringRef p_string);


// [SECTION] Strings: editing
// The string must be mutable. Positions are in code units; ranges and
// insertion indices are clamped.

[[nodiscard]] bool TsStringAppendNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringAppendChars(TsStringRef p_string, const unichar_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringAppendNativeChar(TsStringRef p_string, char_t p_char);
[[nodiscard]] bool TsStringAppendChar(TsStringRef p_string, unichar_t p_char);
[[nodiscard]] bool TsStringAppend(TsStringRef p_string, TsStringRef p_source);
[[nodiscard]] bool TsStringAppendSubstring(TsStringRef p_string, TsStringRef p_source, TsRange p_range);
[[nodiscard]] bool TsStringPrependNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringPrependChars(TsStringRef p_string, const unichar_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringPrependNativeChar(TsStringRef p_string, char_t p_char);
[[nodiscard]] bool TsStringPrependChar(TsStringRef p_string, unichar_t p_char);
[[nodiscard]] bool TsStringPrepend(TsStringRef p_string, TsStringRef p_source);
// Append or prepend to the mutable [p_string] the text of [p_pieces] joined,
// as TsStringCreateByJoining would join them (a piece may be [p_string]).
[[nodiscard]] bool TsStringAppendPieces(TsStringRef p_string, const TsStringPiece *p_pieces, uindex_t p_count);
[[nodiscard]] bool TsStringPrependPieces(TsStringRef p_string, const TsStringPiece *p_pieces, uindex_t p_count);
[[nodiscard]] bool TsStringInsertNativeChars(TsStringRef p_string, uindex_t p_index, const char_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringInsertChars(TsStringRef p_string, uindex_t p_index, const unichar_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringInsert(TsStringRef p_string, uindex_t p_index, TsStringRef p_source);
[[nodiscard]] bool TsStringInsertSubstring(TsStringRef p_string, uindex_t p_index, TsStringRef p_source, TsRange p_range);
[[nodiscard]] bool TsStringRemove(TsStringRef p_string, TsRange p_range);
// Keeps only [p_range] of the text.
[[nodiscard]] bool TsStringSubstring(TsStringRef p_string, TsRange p_range);
[[nodiscard]] bool TsStringReplaceNativeChars(TsStringRef p_string, TsRange p_range, const char_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringReplaceChars(TsStringRef p_string, TsRange p_range, const unichar_t *p_chars, uindex_t p_count);
[[nodiscard]] bool TsStringReplace(TsStringRef p_string, TsRange p_range, TsStringRef p_source);

struct __TsLocale;
typedef __TsLocale *TsLocaleRef;
// Case change: UTF-16 storage through the locale's full case mapping (null
// means the root locale), native storage through the native tables.
[[nodiscard]] bool TsStringLowercase(TsStringRef p_string, TsLocaleRef p_locale);
[[nodiscard]] bool TsStringUppercase(TsStringRef p_string, TsLocaleRef p_locale);

// [SECTION] Strings: comparison and hashing

bool TsStringIsEqualTo(TsStringRef p_left, TsStringRef p_right, TsStringOptions p_options);
bool TsStringIsEqualToNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count, TsStringOptions p_options);
bool TsStringIsEqualToCString(TsStringRef p_string, const char *p_cstring, TsStringOptions p_options);
uint32_t TsStringHash(TsStringRef p_string, TsStringOptions p_options);

// [SECTION] Native characters and code pages

extern const unichar_t kTsStringUnicodeFromMacRoman_Mapping[128];
extern const char_t kTsStringFoldMacRoman_Mapping[256];
extern const char_t kTsStringUppercaseMacRoman_Mapping[256];

bool TsUnicodeMapToNativeSingleton_MacRoman(codepoint_t p_codepoint, char_t &r_char);
codepoint_t TsUnicodeMapFromNativeSingleton_MacRoman(char_t p_char);
codepoint_t TsUnicodeMapFromNativeSingleton_Windows1252(char_t p_char);

char_t TsNativeCharFold(char_t p_char);
bool TsNativeCharsEqualExact(const char_t *p_left, uindex_t p_left_count, const char_t *p_right, uindex_t p_right_count);
bool TsNativeCharsEqualCaseless(const char_t *p_left, uindex_t p_left_count, const char_t *p_right, uindex_t p_right_count);
uindex_t TsNativeCharsSharedPrefixExact(const char_t *p_left, uindex_t p_left_count, const char_t *p_right, uindex_t p_right_count);
uindex_t TsNativeCharsSharedPrefixCaseless(const char_t *p_left, uindex_t p_left_count, const char_t *p_right, uindex_t p_right_count);
uindex_t TsNativeCharsSharedSuffixExact(const char_t *p_left, uindex_t p_left_count, const char_t *p_right, uindex_t p_right_count);
uindex_t TsNativeCharsSharedSuffixCaseless(const char_t *p_left, uindex_t p_left_count, const char_t *p_right, uindex_t p_right_count);
void TsNativeCharsLowercase(char_t *x_chars, uindex_t p_count);
void TsNativeCharsUppercase(char_t *x_chars, uindex_t p_count);
// True when every one of the [p_count] bytes is below 0x80: ASCII, whose
// UTF-8, native and Unicode forms are the same characters.
bool TsBytesAreASCII(const uint8_t *p_bytes, uindex_t p_count);
// FNV-1a over the UTF-16 value of each character (folded for options 2, 3).
uint32_t TsNativeCharsHash(const char_t *p_chars, uindex_t p_count, TsStringOptions p_options);

// The engine's fixed lowercase and uppercase tables for native bytes, used by
// keyword lookup and name matching instead of the C library's locale.
char_t TsNativeCharLowercase(char_t p_char);
char_t TsNativeCharUppercase(char_t p_char);

// [SECTION] Character conversions

bool TsUnicodeCharMapToNative(unichar_t p_char, char_t &r_char);
char_t TsUnicodeCharMapToNativeLossy(unichar_t p_char);
// Maps every unit, writing [p_replacement] for one without a native form;
// true when every unit mapped. [r_count] is always [p_count].
bool TsUnicodeCharsMapToNative(const unichar_t *p_chars, uindex_t p_count, char_t *r_native, uindex_t &r_count, char_t p_replacement);
unichar_t TsUnicodeCharMapFromNative(char_t p_char);
void TsUnicodeCharsMapFromNative(const char_t *p_native, uindex_t p_count, unichar_t *r_chars);
// UTF-8 of [p_chars]; with [p_size] 0 gives the full length and writes nothing.
uindex_t TsUnicodeCharsMapToUTF8(const unichar_t *p_chars, uindex_t p_count, char *r_utf8, uindex_t p_size);
// UTF-16 of UTF-8 [p_utf8]; with [p_size] 0 gives the full length in units.
uindex_t TsUnicodeCharsMapFromUTF8(const char *p_utf8, uindex_t p_count, unichar_t *r_chars, uindex_t p_size);

// [SECTION] Names

extern TsNameRef kTsEmptyName;

[[nodiscard]] bool TsNameCreate(TsStringRef p_string, TsNameRef &r_name);
[[nodiscard]] bool TsNameCreateAndRelease(TsStringRef p_string, TsNameRef &r_name);
[[nodiscard]] bool TsNameCreateWithNativeChars(const char_t *p_chars, uindex_t p_count, TsNameRef &r_name);
// The name whose text is exactly the native [p_chars], found without making a
// string; null when there is none. No reference is given.
TsNameRef TsNameFindWithNativeChars(const char_t *p_chars, uindex_t p_count);
// Names of whole numbers remembered by number: the name whose text is the
// decimal digits of [p_value] ("-" before a negative one) when it was
// remembered and still lives, else null (it may still exist: look for its
// text). No reference is given. Remembering checks the name's text first.
TsNameRef TsNameFindRememberedInteger(int64_t p_value);
void TsNameRememberInteger(TsNameRef p_name, int64_t p_value);
[[nodiscard]] bool TsNameCreateWithCString(const char *p_cstring, TsNameRef &r_name);
// A permanent name for [p_cstring]; the caller must not release it.
TsNameRef TsNAME(const char *p_cstring);
[[nodiscard]] bool TsNameClone(TsNameRef p_name, TsNameRef &r_name);
void TsNameDelete(TsNameRef p_name);
// The key of the caseless group of [p_string], borrowed; null when none.
TsNameRef TsNameLookup(TsStringRef p_string);
TsNameRef TsNameLookupWithCString(const char *p_cstring, TsStringOptions p_options);
TsStringRef TsNameGetString(TsNameRef p_name);
TsNameRef TsNameGetCaselessSearchKey(TsNameRef p_name);
bool TsNameIsEmpty(TsNameRef p_name);
bool TsNameIsEqualTo(TsNameRef p_left, TsNameRef p_right);
bool TsNameIsEqualTo(TsNameRef p_left, TsNameRef p_right, TsStringOptions p_options);
bool TsNameIsEqualToCString(TsNameRef p_name, const char *p_cstring, TsStringOptions p_options);
char_t TsNameGetCharAtIndex(TsNameRef p_name, uindex_t p_index);
bool TsNameGetAsIndex(TsNameRef p_name, index_t &r_index);


// Later foundation services.
#include "foundation/foundation-unicode.h"
#include "foundation/foundation-array.h"

#endif
