// Arrays, list builders, index sets, data values, digests, UUIDs, bidi
// levels, the older C-string helpers and the legacy array byte forms: the
// structured values and small byte services built over the value core.
//
// [SECTION] Arrays
// [SECTION] Data values
// [SECTION] List builders and index sets
// [SECTION] Intrusive singly linked lists
// [SECTION] Zero-terminated strings and the legacy string class
// [SECTION] Value compatibility helpers
// [SECTION] Bidirectional text levels
// [SECTION] Message digests
// [SECTION] Random bytes and UUIDs
// [SECTION] Legacy array byte forms and byte buffers
// [SECTION] UTF-8 buffers and line endings

#ifndef TS_FOUNDATION_ARRAY_H
#define TS_FOUNDATION_ARRAY_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>

typedef uint8_t byte_t;

// [SECTION] Arrays
// Name-keyed tables of values with copy on write. [p_case_sensitive] true
// matches keys by name identity, false by the names' caseless groups. Store
// and remove operations refuse (false) an immutable array; reads work on any.

extern TsArrayRef kTsEmptyArray;

// A key on a path into an array: a name, or a whole number held as itself,
// which is the same key as the name of its decimal digits ("%lld") without
// that name being made. A path holding keys holds one reference of each
// name among them.
struct TsArrayKey
{
    uintptr_t bits; // a name's address, or the number shifted up by one with the low bit set
};
// The key of [p_name]; it takes no reference.
inline TsArrayKey TsArrayKeyFromName(TsNameRef p_name)
{
    return TsArrayKey{reinterpret_cast<uintptr_t>(p_name)};
}
// The key of the whole number [p_value]; false (nothing pending) beyond the
// 63-bit numbers, whose key must then be their name.
inline bool TsArrayKeyFromInteger(int64_t p_value, TsArrayKey &r_key)
{
    if (p_value < (INT64_MIN >> 1) || p_value > (INT64_MAX >> 1))
        return false;
    r_key = TsArrayKey{uintptr_t(uint64_t(p_value) << 1) | 1};
    return true;
}
inline bool TsArrayKeyIsInteger(TsArrayKey p_key)
{
    return (p_key.bits & 1) != 0;
}
// Takes and gives back the reference of a name's key; no-ops for numbers.
inline TsArrayKey TsArrayKeyRetain(TsArrayKey p_key)
{
    if (!TsArrayKeyIsInteger(p_key))
        TsValueRetain(reinterpret_cast<TsNameRef>(p_key.bits));
    return p_key;
}
inline void TsArrayKeyRelease(TsArrayKey p_key)
{
    if (!TsArrayKeyIsInteger(p_key))
        TsValueRelease(reinterpret_cast<TsNameRef>(p_key.bits));
}
// The keys of a path of names, held on the stack for short paths.
class TsArrayNameKeys
{
public:
    TsArrayNameKeys(const TsNameRef *p_path, uindex_t p_length);
    ~TsArrayNameKeys();
    TsArrayNameKeys(const TsArrayNameKeys &) = delete;
    TsArrayNameKeys &operator=(const TsArrayNameKeys &) = delete;

    // Null when a long path's keys could not be held (out of memory pending).
    const TsArrayKey *keys() const { return m_keys; }

private:
    static constexpr uindex_t kInline = 8;
    TsArrayKey m_inline[kInline];
    TsArrayKey *m_keys;
};

[[nodiscard]] bool TsArrayCreateMutable(TsArrayRef &r_array);
// An immutable copy; a mutable [p_array] hands its table to the copy.
[[nodiscard]] bool TsArrayCopy(TsArrayRef p_array, TsArrayRef &r_copy);
[[nodiscard]] bool TsArrayCopyAndRelease(TsArrayRef p_array, TsArrayRef &r_copy);
// A mutable copy sharing the contents of [p_array] until its first change.
[[nodiscard]] bool TsArrayMutableCopy(TsArrayRef p_array, TsArrayRef &r_copy);
[[nodiscard]] bool TsArrayMutableCopyAndRelease(TsArrayRef p_array, TsArrayRef &r_copy);
// The flag bit of a mutable array (bits 0-26 of a value's flags are its
// type's own).
constexpr uint32_t kTsArrayFlagMutable = 0x40;
inline bool TsArrayIsMutable(TsArrayRef p_array)
{
    return (p_array->flags & kTsArrayFlagMutable) != 0;
}
// Whether [p_array] is mutable and holds its elements in a table of its own
// (no copy shares them until its first change): a value only the array
// references is then its alone.
bool TsArrayOwnsElements(TsArrayRef p_array);
uindex_t TsArrayGetCount(TsArrayRef p_array);
bool TsArrayIsEmpty(TsArrayRef p_array);
// The value under [p_key], borrowed; false when absent.
bool TsArrayFetchValue(TsArrayRef p_array, bool p_case_sensitive, TsNameRef p_key, TsValueRef &r_value);
// Walks nested arrays along [p_path]; false when a step is absent or not an array.
bool TsArrayFetchValueOnPath(TsArrayRef p_array, bool p_case_sensitive, const TsNameRef *p_path, uindex_t p_path_length, TsValueRef &r_value);
bool TsArrayFetchValueOnKeyPath(TsArrayRef p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length,
                                TsValueRef &r_value);
// The value under the one key [p_key], borrowed; null when absent.
TsValueRef TsArrayFetchValueOnKey(TsArrayRef p_array, bool p_case_sensitive, TsArrayKey p_key);
// Stores [p_value] (retained) under [p_key]; a present key keeps its own text.
[[nodiscard]] bool TsArrayStoreValue(TsArrayRef p_array, bool p_case_sensitive, TsNameRef p_key, TsValueRef p_value);
// Stores along [p_path], creating or unsharing the nested arrays on the way.
[[nodiscard]] bool TsArrayStoreValueOnPath(TsArrayRef p_array, bool p_case_sensitive, const TsNameRef *p_path, uindex_t p_path_length, TsValueRef p_value);
[[nodiscard]] bool TsArrayStoreValueOnKeyPath(TsArrayRef p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length,
                                TsValueRef p_value);
// TsArrayStoreValueOnKeyPath of a path of the one key [p_key].
[[nodiscard]] bool TsArrayStoreValueOnKey(TsArrayRef p_array, bool p_case_sensitive, TsArrayKey p_key, TsValueRef p_value);
// Removes [p_key]; true also when it is absent.
[[nodiscard]] bool TsArrayRemoveValue(TsArrayRef p_array, bool p_case_sensitive, TsNameRef p_key);
// Removes along [p_path]; true when a step is absent or not an array.
[[nodiscard]] bool TsArrayRemoveValueOnPath(TsArrayRef p_array, bool p_case_sensitive, const TsNameRef *p_path, uindex_t p_path_length);
[[nodiscard]] bool TsArrayRemoveValueOnKeyPath(TsArrayRef p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length);
// The element whose key is exactly the decimal text of [p_index].
bool TsArrayFetchValueAtIndex(TsArrayRef p_array, index_t p_index, TsValueRef &r_value);
[[nodiscard]] bool TsArrayStoreValueAtIndex(TsArrayRef p_array, index_t p_index, TsValueRef p_value);

// Called for each element; returning false stops the walk.
typedef bool (*TsArrayApplyCallback)(void *p_context, TsArrayRef p_array, TsNameRef p_key, TsValueRef p_value);
// Calls [p_callback] for every element in slot order; false when it stopped
// or (out of memory pending) the name of a whole-number key could not be made.
bool TsArrayApply(TsArrayRef p_array, TsArrayApplyCallback p_callback, void *p_context);
// The next element from slot [x_position] on (0 starts), borrowed; moves
// [x_position] past it. False when none is left, or (out of memory pending)
// when the name of a whole-number key could not be made.
bool TsArrayIterate(TsArrayRef p_array, uintptr_t &x_position, TsNameRef &r_key, TsValueRef &r_value);
// True when the keys are exactly the integers 1 to the count (01 reads as 1).
bool TsArrayIsSequence(TsArrayRef p_array);
// The keys in slot order joined by [p_delimiter].
[[nodiscard]] bool TsArrayListKeys(TsArrayRef p_array, char_t p_delimiter, TsStringRef &r_list);


// [SECTION] Data values
// Byte strings with copy on write. Changes refuse (false) an immutable value.

extern TsDataRef kTsEmptyData;

[[nodiscard]] bool TsDataCreateWithBytes(const byte_t *p_bytes, uindex_t p_count, TsDataRef &r_data);
// Takes ownership of [p_bytes], a block of the memory helpers, on success.
[[nodiscard]] bool TsDataCreateWithBytesAndRelease(byte_t *p_bytes, uindex_t p_count, TsDataRef &r_data);
// The native characters of [p_string] as bytes.
[[nodiscard]] bool TsDataConvertStringToData(TsStringRef p_string, TsDataRef &r_data);
// A mutable value of [p_count] bytes (zero-filled).
[[nodiscard]] bool TsDataCreateMutable(uindex_t p_count, TsDataRef &r_data);
[[nodiscard]] bool TsDataCopy(TsDataRef p_data, TsDataRef &r_copy);
[[nodiscard]] bool TsDataCopyAndRelease(TsDataRef p_data, TsDataRef &r_copy);
[[nodiscard]] bool TsDataMutableCopy(TsDataRef p_data, TsDataRef &r_copy);
[[nodiscard]] bool TsDataMutableCopyAndRelease(TsDataRef p_data, TsDataRef &r_copy);
// An immutable copy of the clamped [p_range].
[[nodiscard]] bool TsDataCopyRange(TsDataRef p_data, TsRange p_range, TsDataRef &r_copy);
bool TsDataIsMutable(TsDataRef p_data);
bool TsDataIsEmpty(TsDataRef p_data);
uindex_t TsDataGetLength(TsDataRef p_data);
// The bytes, borrowed until the value changes or dies.
const byte_t *TsDataGetBytePtr(TsDataRef p_data);
// The byte at [p_index]; 0 past the end.
byte_t TsDataGetByteAtIndex(TsDataRef p_data, uindex_t p_index);
bool TsDataIsEqualTo(TsDataRef p_left, TsDataRef p_right);
// memcmp over the shorter length, then the difference of the lengths.
int32_t TsDataCompareTo(TsDataRef p_left, TsDataRef p_right);
[[nodiscard]] bool TsDataAppend(TsDataRef p_data, TsDataRef p_other);
[[nodiscard]] bool TsDataAppendBytes(TsDataRef p_data, const byte_t *p_bytes, uindex_t p_count);
[[nodiscard]] bool TsDataPrepend(TsDataRef p_data, TsDataRef p_other);
[[nodiscard]] bool TsDataPrependBytes(TsDataRef p_data, const byte_t *p_bytes, uindex_t p_count);
// Replaces the clamped [p_range] with the bytes of [p_other].
[[nodiscard]] bool TsDataReplace(TsDataRef p_data, TsRange p_range, TsDataRef p_other);
[[nodiscard]] bool TsDataReplaceBytes(TsDataRef p_data, TsRange p_range, const byte_t *p_bytes, uindex_t p_count);


// [SECTION] List builders and index sets
// A list builds delimited text: each item after the first is preceded by
// the delimiter. A set is a bit vector of small indices.

extern TsListRef kTsEmptyList;
extern TsSetRef kTsEmptySet;

// A new list whose delimiter is the one native character [p_delimiter].
[[nodiscard]] bool TsListCreateMutable(char_t p_delimiter, TsListRef &r_list);
// A new list that retains [p_delimiter].
[[nodiscard]] bool TsListCreateMutable(TsStringRef p_delimiter, TsListRef &r_list);
// Appends the text of a boolean, name, string or list; other types fail.
[[nodiscard]] bool TsListAppend(TsListRef p_list, TsValueRef p_value);
[[nodiscard]] bool TsListAppendNativeChars(TsListRef p_list, const char_t *p_chars, uindex_t p_count);
// A null [p_cstring] appends an empty item.
[[nodiscard]] bool TsListAppendCString(TsListRef p_list, const char *p_cstring);
[[nodiscard]] bool TsListAppendInteger(TsListRef p_list, int32_t p_value);
[[nodiscard]] bool TsListAppendUnsignedInteger(TsListRef p_list, uint32_t p_value);
// Formats with the string formatter and appends the result as one item.
[[nodiscard]] bool TsListAppendFormat(TsListRef p_list, const char *p_format, ...);
[[nodiscard]] bool TsListAppendSubstring(TsListRef p_list, TsStringRef p_string, TsRange p_range);
// True while nothing has been appended.
bool TsListIsEmpty(TsListRef p_list);
// A new list with the same delimiter and an immutable copy of the text.
[[nodiscard]] bool TsListCopy(TsListRef p_list, TsListRef &r_list);
[[nodiscard]] bool TsListCopyAsString(TsListRef p_list, TsStringRef &r_string);
// As TsListCopyAsString, then releases [p_list] on success.
[[nodiscard]] bool TsListCopyAsStringAndRelease(TsListRef p_list, TsStringRef &r_string);

// [SECTION] Intrusive singly linked lists
// An element is any record whose first field is the pointer to the next
// element; a list is the pointer to its first element. No locking.

// Links [p_element] (whose next field is null) after the last element.
void TsListPushBack(void *&x_list, void *p_element);
// Unlinks and returns the first element of [x_list]; null when it is empty.
void *TsListPopFront(void *&x_list);

template <typename T>
inline void TsListPushBack(T *&x_list, T *p_element)
{
    void *t_list = x_list;
    TsListPushBack(t_list, static_cast<void *>(p_element));
    x_list = static_cast<T *>(t_list);
}
template <typename T>
inline T *TsListPopFront(T *&x_list)
{
    void *t_list = x_list;
    T *t_element = static_cast<T *>(TsListPopFront(t_list));
    x_list = static_cast<T *>(t_list);
    return t_element;
}

// [SECTION] Zero-terminated strings and the legacy string class
// Heap strings here are blocks of the memory helpers holding native text
// and a terminating zero; free them with TsCStringFree.

[[nodiscard]] bool TsCStringClone(const char *p_text, char *&r_copy);
[[nodiscard]] bool TsCStringCloneSubstring(const char *p_text, uindex_t p_count, char *&r_copy);
[[nodiscard]] bool TsCStringFormat(char *&r_string, const char *p_format, ...);
// Appends formatted text to the heap string [x_string] (null counts as empty).
[[nodiscard]] bool TsCStringAppendFormat(char *&x_string, const char *p_format, ...);
void TsCStringFree(char *p_string);
uindex_t TsCStringLength(const char *p_text);
bool TsCStringEqual(const char *p_left, const char *p_right);
bool TsCStringEqualCaseless(const char *p_left, const char *p_right);
bool TsCStringEqualSubstring(const char *p_left, const char *p_right, uindex_t p_count);
bool TsCStringEqualSubstringCaseless(const char *p_left, const char *p_right, uindex_t p_count);
bool TsCStringBeginsWith(const char *p_text, const char *p_prefix);
bool TsCStringEndsWith(const char *p_text, const char *p_suffix);
bool TsCStringEndsWithCaseless(const char *p_text, const char *p_suffix);
bool TsCStringFirstIndexOf(const char *p_text, char p_char, uindex_t &r_index);
bool TsCStringFirstIndexOf(const char *p_text, const char *p_pattern, uindex_t &r_index);
// The last, possibly overlapping, occurrence of [p_pattern].
bool TsCStringLastIndexOf(const char *p_text, const char *p_pattern, uindex_t &r_index);
bool TsCStringContains(const char *p_text, const char *p_pattern);

// A copy of [p_count] bytes freed with TsMemoryDeallocate (free); null on failure.
void *memdup(const void *p_bytes, size_t p_count);
// A copy freed with TsMemoryDeleteArray; null for null.
char *strclone(const char *p_text);
// Equal when the same pointer (both null too) or both non-null and strcmp equal.
bool strequal(const char *p_left, const char *p_right);
bool strnequal(const char *p_left, const char *p_right, size_t p_count);
// Finds [p_char] among 8-bit or ([p_16bit]) 16-bit characters: moves
// [x_chars] to it and sets [x_byte_count] to the bytes from there to the
// end; leaves both as they were when it is absent.
bool TsU_strchr(const char *&x_chars, uindex_t &x_byte_count, uint16_t p_char, bool p_16bit);

// A pointer-and-length view of native (or, for some users, 16-bit)
// characters. It never owns or frees them.
class TsString
{
public:
    TsString() : m_chars(nullptr), m_length(0) {}
    TsString(const char *p_text);
    TsString(const char *p_chars, uint32_t p_length) : m_chars(p_chars), m_length(p_length) {}
    TsString &operator=(const char *p_text);

    const char *getstring() const { return m_chars; }
    uint32_t getlength() const { return m_length; }
    void set(const char *p_chars, uint32_t p_length) { m_chars = p_chars; m_length = p_length; }
    // A NUL-terminated copy freed with TsMemoryDeleteArray; null on failure.
    char *clone() const;

private:
    const char *m_chars;
    uint32_t m_length;
};

// [SECTION] Value compatibility helpers

// Caseless comparisons through the engine's native lowercase table; the
// difference of the lower-cased characters where they stop.
int32_t TsU_strcasecmp(const char *p_left, const char *p_right);
int32_t TsU_strncasecmp(const char *p_left, const char *p_right, size_t p_count);

[[nodiscard]] bool TsStringCreateWithOldString(const TsString &p_old, TsStringRef &r_string);
[[nodiscard]] bool TsNameCreateWithOldString(const TsString &p_old, TsNameRef &r_name);
// Makes [p_string] native in place; the view lasts while it is unchanged.
TsString TsStringGetOldString(TsStringRef p_string);
TsString TsDataGetOldString(TsDataRef p_data);
// The whole text as a decimal integer (the empty text gives 0).
bool TsStringToInteger(TsStringRef p_string, int32_t &r_integer);
// The whole text as a real.
bool TsStringToDouble(TsStringRef p_string, double &r_real);
// True for null, the empty name, and empty arrays, strings, data and lists.
bool TsValueIsEmpty(TsValueRef p_value);
bool TsValueIsArray(TsValueRef p_value);

// [SECTION] Bidirectional text levels

// The embedding level of every UTF-16 unit of [p_string] at the base level
// [p_base_level] (0 left to right, 1 right to left, -1 from the first strong
// character). [r_levels] is freed by the caller with TsMemoryDeleteArray. On
// allocation failure gives no levels and a count of 0, and returns false.
bool TsBidiResolveTextDirection(TsStringRef p_string, int p_base_level, uint8_t *&r_levels, uindex_t &r_count);
// True when the first strong character from [p_start] on, outside LRI/RLI
// isolates, is right to left.
bool TsBidiFirstStrongIsolate(TsStringRef p_string, uindex_t p_start);

// [SECTION] Message digests

typedef uint8_t md5_byte_t;
typedef uint32_t md5_word_t;

struct md5_state_s
{
    md5_word_t count[2]; // bits processed, low word first
    md5_word_t abcd[4];  // chaining words
    md5_byte_t buf[64];  // the partial block
};
typedef md5_state_s md5_state_t;

void md5_init(md5_state_t *p_state);
// Feeds [p_count] bytes; 0 or less does nothing.
void md5_append(md5_state_t *p_state, const md5_byte_t *p_bytes, int p_count);
// Writes the digest; the state is used up.
void md5_finish(md5_state_t *p_state, md5_byte_t r_digest[16]);
// The digest of what was fed so far; the state can take more bytes.
void md5_finish_copy(const md5_state_t *p_state, md5_byte_t r_digest[16]);

struct sha1_state_t
{
    uint32_t h[5];      // chaining words
    uint32_t count[2];  // bits processed, low word first
    uint8_t buf[64];    // the partial block
};

void sha1_init(sha1_state_t *p_state);
void sha1_append(sha1_state_t *p_state, const void *p_bytes, uint32_t p_count);
void sha1_finish(sha1_state_t *p_state, uint8_t r_digest[20]);

// [SECTION] Random bytes and UUIDs

// A UUID in the field layout of RFC 4122, fields as host integers.
struct TsUuid
{
    uint32_t time_low;
    uint16_t time_mid;
    uint16_t time_hi_and_version;
    uint8_t clock_seq_hi_and_variant;
    uint8_t clock_seq_low;
    uint8_t node[6];
};

// A new data value of [p_count] bytes from the kernel's random source.
[[nodiscard]] bool TsS_random_bytes(uindex_t p_count, TsDataRef &r_data);
[[nodiscard]] bool TsUuidGenerateRandom(TsUuid &r_uuid);
// Version 3 (MD5) and version 5 (SHA-1) UUIDs of [p_name] in [p_namespace].
void TsUuidGenerateMD5(const TsUuid &p_namespace, const TsString &p_name, TsUuid &r_uuid);
void TsUuidGenerateSHA1(const TsUuid &p_namespace, const TsString &p_name, TsUuid &r_uuid);
// Writes the 36-character lower-case text and a zero into [r_buffer] (at
// least 37 bytes); gives the length.
uindex_t TsUuidToCString(const TsUuid &p_uuid, char *r_buffer);
// Parses the 36-character text form; [r_uuid] is unchanged on failure.
[[nodiscard]] bool TsUuidFromCString(const char *p_text, TsUuid &r_uuid);

// [SECTION] Legacy array byte forms and byte buffers
// The stack-file layer adapts its file handles and object streams to these
// byte sinks and sources. Statuses are those of the stack-file primitives.

enum : uint32_t
{
    kTsLegacyStatusNormal = 0,
    kTsLegacyStatusError = 2,
    kTsLegacyStatusEof = 3,
};

class TsLegacyOutput
{
public:
    virtual ~TsLegacyOutput() = default;
    // Writes [p_count] bytes; a status.
    virtual uint32_t Write(const void *p_bytes, uindex_t p_count) = 0;
};

class TsLegacyInput
{
public:
    virtual ~TsLegacyInput() = default;
    // Reads exactly [p_count] bytes: normal, or end of file (reading nothing)
    // when fewer are left; the readers pass any other status up as it is.
    virtual uint32_t Read(void *r_bytes, uindex_t p_count) = 0;
    // The bytes left to read, to bound the counts found in the input.
    virtual uint64_t GetRemaining() = 0;
    // Maps key characters when the stack-file character translation is on;
    // the base translates none.
    virtual void TranslateChars(char_t *x_chars, uindex_t p_count) {}
};

// An output into a growable block of the memory helpers.
class TsLegacyMemoryOutput : public TsLegacyOutput
{
public:
    TsLegacyMemoryOutput() : m_bytes(nullptr), m_length(0), m_capacity(0) {}
    ~TsLegacyMemoryOutput() override;
    uint32_t Write(const void *p_bytes, uindex_t p_count) override;
    const byte_t *GetBytes() const { return m_bytes; }
    uindex_t GetLength() const { return m_length; }

private:
    byte_t *m_bytes;
    uindex_t m_length;
    uindex_t m_capacity;
};

// An input over borrowed bytes.
class TsLegacyMemoryInput : public TsLegacyInput
{
public:
    TsLegacyMemoryInput(const byte_t *p_bytes, uindex_t p_length) : m_bytes(p_bytes), m_length(p_length), m_position(0) {}
    uint32_t Read(void *r_bytes, uindex_t p_count) override;
    uint64_t GetRemaining() override { return m_length - m_position; }
    uindex_t GetPosition() const { return m_position; }

private:
    const byte_t *m_bytes;
    uindex_t m_length;
    uindex_t m_position;
};

// Nested arrays deeper than this are refused by the nested-form reader.
constexpr uindex_t kTsLegacyArrayMaxDepth = 64;

// The flat form of the non-array elements of [p_array].
uint32_t TsArraySaveToHandleLegacy(TsArrayRef p_array, TsLegacyOutput &p_output);
// Reads a flat form into the mutable [p_array].
uint32_t TsArrayLoadFromHandleLegacy(TsArrayRef p_array, TsLegacyInput &p_input);
// The nested form; with [p_nested_only], top-level non-array elements are left out.
uint32_t TsArraySaveToStreamLegacy(TsArrayRef p_array, bool p_nested_only, TsLegacyOutput &p_output);
// Reads a nested form into the mutable [p_array].
uint32_t TsArrayLoadFromStreamLegacy(TsArrayRef p_array, TsLegacyInput &p_input);
// The bytes TsArraySaveToStreamLegacy writes (0 with [p_nested_only] and no array element).
uindex_t TsArrayMeasureForStreamLegacy(TsArrayRef p_array, bool p_nested_only);
bool TsArrayIsNestedLegacy(TsArrayRef p_array);
// The text the flat form writes for [p_value].
[[nodiscard]] bool TsValueConvertToStringForSave(TsValueRef p_value, TsStringRef &r_string);

// A growable buffer of host-order u32s and counted blocks. [x_buffer] is a
// block of the memory helpers of [x_size] bytes; [x_position] the cursor.
bool serialize_uint32(char *&x_buffer, uint32_t &x_size, uint32_t &x_position, uint32_t p_value);
bool serialize_data(char *&x_buffer, uint32_t &x_size, uint32_t &x_position, const void *p_bytes, uint32_t p_count);
bool deserialize_uint32(const char *p_buffer, uint32_t p_size, uint32_t &x_position, uint32_t &r_value);
// Reads a block into [x_block] (of [x_block_size] bytes) or, when it is
// null, into a new block of exactly the count.
bool deserialize_data(const char *p_buffer, uint32_t p_size, uint32_t &x_position, void *&x_block, uint32_t &x_block_size);

// [SECTION] UTF-8 buffers and line endings

// Decodes UTF-8 into UTF-16, skipping malformed bytes; with a buffer size of
// 0 only measures. Gives the bytes written (or needed).
uindex_t UTF8ToUnicode(const char *p_utf8, uindex_t p_byte_count, unichar_t *r_chars, uindex_t p_buffer_bytes);
// Encodes [p_byte_count] bytes of UTF-16 as UTF-8; with a buffer size of 0
// only measures.
uindex_t UnicodeToUTF8(const unichar_t *p_chars, uindex_t p_byte_count, char *r_utf8, uindex_t p_buffer_bytes);
// Line feeds to carriage returns.
[[nodiscard]] bool TsStringConvertLineEndingsFromWendrake(TsStringRef p_string, TsStringRef &r_string);
// CR LF, LF CR and CR to line feeds; U+2028 to vertical tab, U+2029 to line feed.
[[nodiscard]] bool TsStringConvertLineEndingsToWendrake(TsStringRef p_string, TsStringRef &r_string);

#endif
