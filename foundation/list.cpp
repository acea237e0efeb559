// List builders, which collect delimited text item by item (lists of keys,
// files, names), and index sets, bit vectors of small unsigned indices of
// which the engine itself only makes the shared empty set.

#include "foundation/foundation-private.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// [SECTION] Lists

struct __TsListImpl : __TsList
{
    TsStringRef delimiter; // written before every item but the first
    TsStringRef text;      // mutable; null until the first append
};

// The cast is unchecked, so the caller must already know that the value is a list; TsListAppend,
// for one, tests the type code first.
static inline __TsListImpl *__TsListImp(TsListRef p_list)
{
    return static_cast<__TsListImpl *>(p_list);
}

TsListRef kTsEmptyList = nullptr;

// Takes its own reference to the delimiter, so the caller keeps theirs. The text is not set here:
// the other functions rely on __TsValueCreate leaving it null, which is how they know a list
// without items.
bool TsListCreateMutable(TsStringRef p_delimiter, TsListRef &r_list)
{
    __TsListImpl *t_list;
    if (!__TsValueCreate(kTsValueTypeCodeList, t_list))
        return false;
    t_list->delimiter = TsValueRetain(p_delimiter);
    r_list = t_list;
    return true;
}

bool TsListCreateMutable(char_t p_delimiter, TsListRef &r_list)
{
    TsStringRef t_delimiter;
    if (!TsStringCreateWithNativeChars(&p_delimiter, 1, t_delimiter))
        return false;
    bool t_created = TsListCreateMutable(t_delimiter, r_list);
    // The new list holds its own reference by now, so this one is dropped whether or not the list
    // was made.
    TsValueRelease(t_delimiter);
    return t_created;
}

// Makes the text on the first append, and writes the delimiter on the others.
static bool __TsListBeginItem(__TsListImpl *p_list)
{
    if (p_list->text == nullptr)
        return TsStringCreateMutable(0, p_list->text);
    // The test is on the null text, not on its length, so an empty first item is still followed by
    // a delimiter: "" then "a" with a comma gives ",a".
    return TsStringAppend(p_list->text, p_list->delimiter);
}

// Finds the string form of the value first and touches the list only afterwards, so a value of an
// unsupported type returns false with the list unchanged. The item string is borrowed, not
// retained.
bool TsListAppend(TsListRef p_list, TsValueRef p_value)
{
    __TsListImpl *t_list = __TsListImp(p_list);
    TsStringRef t_item;
    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeBoolean:
        t_item = p_value == kTsTrue ? kTsTrueString : kTsFalseString;
        break;
    case kTsValueTypeCodeName:
        t_item = TsNameGetString(static_cast<TsNameRef>(p_value));
        break;
    case kTsValueTypeCodeString:
        t_item = static_cast<TsStringRef>(p_value);
        break;
    case kTsValueTypeCodeList:
    {
        // A list goes in as one item, its joined text with its own delimiters. A list without
        // items goes in as an empty item, so the target stops being empty.
        TsStringRef t_text = __TsListImp(static_cast<TsListRef>(p_value))->text;
        t_item = t_text != nullptr ? t_text : kTsEmptyString;
        break;
    }
    default:
        return false;
    }

    // A list appended to itself appends its text as it was before the call.
    TsAutoStringRef t_own;
    // __TsListBeginItem writes the delimiter into this same string before the item is read.
    // Without the copy, "a,b" appended to itself would read back "a,b," and end as "a,b,a,b,"
    // instead of "a,b,a,b".
    if (t_item == t_list->text)
    {
        if (!TsStringCopy(t_item, t_own.Out()))
            return false;
        t_item = t_own;
    }

    return __TsListBeginItem(t_list) && TsStringAppend(t_list->text, t_item);
}

bool TsListAppendNativeChars(TsListRef p_list, const char_t *p_chars, uindex_t p_count)
{
    __TsListImpl *t_list = __TsListImp(p_list);
    return __TsListBeginItem(t_list) && TsStringAppendNativeChars(t_list->text, p_chars, p_count);
}

bool TsListAppendCString(TsListRef p_list, const char *p_cstring)
{
    // Null counts as an empty item, so the delimiter is still written for it, and strlen is never
    // given null.
    if (p_cstring == nullptr)
        return TsListAppendNativeChars(p_list, nullptr, 0);
    return TsListAppendNativeChars(p_list, reinterpret_cast<const char_t *>(p_cstring), uindex_t(strlen(p_cstring)));
}

bool TsListAppendInteger(TsListRef p_list, int32_t p_value)
{
    // The longest text, "-2147483648", takes 11 characters and a terminator, so 16 bytes are
    // enough and the length is never cut.
    char t_text[16];
    int t_length = snprintf(t_text, sizeof(t_text), "%d", p_value);
    return TsListAppendNativeChars(p_list, reinterpret_cast<const char_t *>(t_text), uindex_t(t_length));
}

bool TsListAppendUnsignedInteger(TsListRef p_list, uint32_t p_value)
{
    char t_text[16];
    int t_length = snprintf(t_text, sizeof(t_text), "%u", p_value);
    return TsListAppendNativeChars(p_list, reinterpret_cast<const char_t *>(t_text), uindex_t(t_length));
}

// The item is formatted in full before the list is touched, so a failed format leaves no stray
// delimiter behind.
bool TsListAppendFormat(TsListRef p_list, const char *p_format, ...)
{
    va_list t_args;
    va_start(t_args, p_format);
    TsStringRef t_item;
    bool t_formatted = TsStringFormatV(p_format, t_args, t_item);
    va_end(t_args);
    if (!t_formatted)
        return false;
    __TsListImpl *t_list = __TsListImp(p_list);
    bool t_appended = __TsListBeginItem(t_list) && TsStringAppend(t_list->text, t_item);
    TsValueRelease(t_item);
    return t_appended;
}

bool TsListAppendSubstring(TsListRef p_list, TsStringRef p_string, TsRange p_range)
{
    __TsListImpl *t_list = __TsListImp(p_list);
    TsAutoStringRef t_own;
    // As in TsListAppend, the list's own text is copied before the delimiter changes it, so the
    // range applies to the text as it was before the call.
    if (p_string == t_list->text)
    {
        if (!TsStringCopy(p_string, t_own.Out()))
            return false;
        p_string = t_own;
    }
    return __TsListBeginItem(t_list) && TsStringAppendSubstring(t_list->text, p_string, p_range);
}

bool TsListIsEmpty(TsListRef p_list)
{
    // True only before the first append; a list holding one empty string has a text of length 0
    // and is not empty.
    return __TsListImp(p_list)->text == nullptr;
}

// Sets the result only once everything has succeeded; each failure path releases what was made so
// far. The copy shares the delimiter string, and a source without items gives a copy whose text is
// also null.
bool TsListCopy(TsListRef p_list, TsListRef &r_list)
{
    __TsListImpl *t_source = __TsListImp(p_list);
    TsStringRef t_text = nullptr;
    if (t_source->text != nullptr && !TsStringCopy(t_source->text, t_text))
        return false;

    TsListRef t_copy;
    if (!TsListCreateMutable(t_source->delimiter, t_copy))
    {
        TsValueRelease(t_text);
        return false;
    }
    // The copy appends after the shared text through a mutable copy of it.
    if (t_text != nullptr)
    {
        TsStringRef t_mutable;
        if (!TsStringMutableCopyAndRelease(t_text, t_mutable))
        {
            TsValueRelease(t_text);
            TsValueRelease(t_copy);
            return false;
        }
        __TsListImp(t_copy)->text = t_mutable;
    }
    r_list = t_copy;
    return true;
}

bool TsListCopyAsString(TsListRef p_list, TsStringRef &r_string)
{
    TsStringRef t_text = __TsListImp(p_list)->text;
    if (t_text == nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    }
    return TsStringCopy(t_text, r_string);
}

bool TsListCopyAsStringAndRelease(TsListRef p_list, TsStringRef &r_string)
{
    // On failure the list is not released, so the caller still owns its reference.
    if (!TsListCopyAsString(p_list, r_string))
        return false;
    TsValueRelease(p_list);
    return true;
}

void __TsListDestroy(TsListRef p_list)
{
    __TsListImpl *t_list = __TsListImp(p_list);
    TsValueRelease(t_list->delimiter);
    TsValueRelease(t_list->text);
}

// Hashes exactly what __TsListIsEqualTo compares, the joined text with null read as empty, so
// equal lists hash alike. The delimiter itself takes part in neither.
uint32_t __TsListHash(TsListRef p_list)
{
    TsStringRef t_text = __TsListImp(p_list)->text;
    return TsStringHash(t_text != nullptr ? t_text : kTsEmptyString, kTsUnicodeCompareOptionExact);
}

bool __TsListIsEqualTo(TsListRef p_left, TsListRef p_right)
{
    TsStringRef t_left = __TsListImp(p_left)->text;
    TsStringRef t_right = __TsListImp(p_right)->text;
    return TsStringIsEqualTo(t_left != nullptr ? t_left : kTsEmptyString,
                             t_right != nullptr ? t_right : kTsEmptyString,
                             kTsUnicodeCompareOptionExact);
}

bool __TsListImmutableCopy(TsListRef p_list, bool p_release, TsListRef &r_copy)
{
    // When the caller gives up the only reference, nobody else can append to the list, so the same
    // object is handed over without copying.
    if (p_release && p_list->references == 1)
    {
        r_copy = p_list;
        return true;
    }
    if (!TsListCopy(p_list, r_copy))
        return false;
    // Released only after the copy has succeeded; on failure the caller keeps its reference.
    if (p_release)
        TsValueRelease(p_list);
    return true;
}

bool __TsListInitialize()
{
    return TsListCreateMutable(char_t('\n'), kTsEmptyList);
}

void __TsListFinalize()
{
    TsValueRelease(kTsEmptyList);
    kTsEmptyList = nullptr;
}

// [SECTION] Index sets

struct __TsSetImpl : __TsSet
{
    uint32_t *words;     // bit (i mod 32) of word (i div 32) set when i is a member
    uindex_t word_count;
};

// Set while the contents may still change. __TsSetImmutableCopy shares a set without this flag
// instead of copying it.
constexpr uint32_t kTsSetFlagMutable = 0x01;

static inline __TsSetImpl *__TsSetImp(TsSetRef p_set)
{
    return static_cast<__TsSetImpl *>(p_set);
}

TsSetRef kTsEmptySet = nullptr;

// The number of words up to and including the last non-zero one.
static uindex_t __TsSetSignificantWords(const __TsSetImpl *p_set)
{
    uindex_t t_count = p_set->word_count;
    while (t_count > 0 && p_set->words[t_count - 1] == 0)
        t_count--;
    return t_count;
}

void __TsSetDestroy(TsSetRef p_set)
{
    TsMemoryDeleteArray(__TsSetImp(p_set)->words);
}

uint32_t __TsSetHash(TsSetRef p_set)
{
    __TsSetImpl *t_set = __TsSetImp(p_set);
    // Trailing zero words are left out, since sets that differ only in them compare equal and must
    // hash alike: words {5, 0} and {5} both hash the single word 5.
    uindex_t t_count = __TsSetSignificantWords(t_set);
    if (t_count == 0)
        return 0;
    return TsHashBytes(t_set->words, size_t(t_count) * sizeof(uint32_t));
}

bool __TsSetIsEqualTo(TsSetRef p_left, TsSetRef p_right)
{
    __TsSetImpl *t_left = __TsSetImp(p_left);
    __TsSetImpl *t_right = __TsSetImp(p_right);
    // Runs to the longer of the two and reads the missing words of the shorter as 0, so spare
    // capacity does not affect equality.
    uindex_t t_count = t_left->word_count > t_right->word_count ? t_left->word_count : t_right->word_count;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uint32_t t_a = i < t_left->word_count ? t_left->words[i] : 0;
        uint32_t t_b = i < t_right->word_count ? t_right->words[i] : 0;
        if (t_a != t_b)
            return false;
    }
    return true;
}

// Writes the members in ascending order: words {2, 2} have bit 1 set in each, giving 1 and 1 * 32
// + 1, so "{1,33}".
bool __TsSetCopyDescription(TsSetRef p_set, TsStringRef &r_description)
{
    __TsSetImpl *t_set = __TsSetImp(p_set);
    TsAutoStringRef t_text;
    if (!TsStringCreateMutable(0, t_text.Out()) ||
        !TsStringAppendNativeChar(t_text, '{'))
        return false;

    // Empty until the first member is written, then a comma, so none leads or trails; an empty set
    // gives "{}".
    const char *t_prefix = "";
    for (uindex_t i = 0; i < t_set->word_count; i++)
    {
        for (uindex_t j = 0; j < 32; j++)
        {
            if ((t_set->words[i] & (1u << j)) == 0)
                continue;
            char t_item[24];
            int t_length = snprintf(t_item, sizeof(t_item), "%s%d", t_prefix, int(i * 32 + j));
            if (!TsStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>(t_item), uindex_t(t_length)))
                return false;
            t_prefix = ",";
        }
    }

    if (!TsStringAppendNativeChar(t_text, '}'))
        return false;
    return TsStringCopy(t_text, r_description);
}

// Takes the cheapest way that keeps the result from changing: share a set that is already
// immutable, freeze one whose only reference is given up, or else copy the words. With p_release
// the caller's reference is used up on success only.
bool __TsSetImmutableCopy(TsSetRef p_set, bool p_release, TsSetRef &r_copy)
{
    __TsSetImpl *t_set = __TsSetImp(p_set);
    if ((t_set->flags & kTsSetFlagMutable) == 0)
    {
        // With p_release the caller's own reference becomes the result's, so the count stays as it
        // is.
        r_copy = p_release ? p_set : TsValueRetain(p_set);
        return true;
    }
    if (p_release && t_set->references == 1)
    {
        t_set->flags &= ~kTsSetFlagMutable;
        r_copy = p_set;
        return true;
    }

    __TsSetImpl *t_copy;
    if (!__TsValueCreate(kTsValueTypeCodeSet, t_copy))
        return false;
    // The copy is not given the mutable flag. An empty source skips the allocation and leaves the
    // copy with no words.
    if (t_set->word_count != 0)
    {
        if (!TsMemoryNewArray(t_set->word_count, t_copy->words))
        {
            TsValueRelease(t_copy);
            return false;
        }
        memcpy(t_copy->words, t_set->words, size_t(t_set->word_count) * sizeof(uint32_t));
        t_copy->word_count = t_set->word_count;
    }
    if (p_release)
        TsValueRelease(p_set);
    r_copy = t_copy;
    return true;
}

bool __TsSetInitialize()
{
    __TsSetImpl *t_set;
    if (!__TsValueCreate(kTsValueTypeCodeSet, t_set))
        return false;
    t_set->flags |= kTsSetFlagMutable;
    // The set has a single reference and it is given up here, so this clears the flag in place and
    // returns the same object rather than allocating a second one.
    return __TsSetImmutableCopy(t_set, true, kTsEmptySet);
}

void __TsSetFinalize()
{
    TsValueRelease(kTsEmptySet);
    kTsEmptySet = nullptr;
}
