// Names: one immutable value per exact text, kept in a chained hash table
// keyed by the caseless hash, with the names whose texts are caselessly equal
// grouped behind their group key, so that caseless equality is one pointer
// comparison of keys.

#include "foundation/foundation-private.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TsNameRef kTsEmptyName = nullptr;

constexpr uindex_t kTsNameTableInitialCapacity = 1024;

static __TsNameImpl **s_name_table = nullptr;
static uindex_t s_name_table_capacity = 0;  // buckets, a power of two
static uindex_t s_name_table_occupancy = 0; // groups (keys), the empty name not counted

uindex_t TsNameTableGetCapacity()
{
    return s_name_table_capacity;
}

uindex_t TsNameTableGetOccupancy()
{
    return s_name_table_occupancy;
}

// [SECTION] Table resizing

// Moves the chain of bucket [p_bucket] apart into runs of consecutive names
// that share a bucket under [p_mask]; runs that belong elsewhere go, in their
// order, to the front of their new bucket. Groups share one hash, so a group
// is never split.
static void __TsNameTableRedistribute(uindex_t p_bucket, uindex_t p_mask)
{
    __TsNameImpl **t_link = &s_name_table[p_bucket];
    while (*t_link != nullptr)
    {
        __TsNameImpl *t_first = *t_link;
        uindex_t t_target = t_first->hash & p_mask;
        __TsNameImpl *t_last = t_first;
        while (t_last->next != nullptr && (t_last->next->hash & p_mask) == t_target)
            t_last = t_last->next;
        if (t_target == p_bucket)
        {
            t_link = &t_last->next;
            continue;
        }
        *t_link = t_last->next;
        t_last->next = s_name_table[t_target];
        s_name_table[t_target] = t_first;
    }
}

static void __TsNameTableGrow()
{
    uindex_t t_old_capacity = s_name_table_capacity;
    if (t_old_capacity > UINT32_MAX / 2)
        return;
    uindex_t t_capacity = t_old_capacity;
    if (!TsMemoryResizeArray(t_old_capacity * 2, s_name_table, t_capacity))
        return; // the name still goes into the table at its old size
    s_name_table_capacity = t_capacity;
    for (uindex_t i = 0; i < t_old_capacity; i++)
        __TsNameTableRedistribute(i, t_capacity - 1);
}

static void __TsNameTableShrink()
{
    // Every run of the upper half moves to the front of its lower bucket.
    uindex_t t_half = s_name_table_capacity / 2;
    for (uindex_t i = t_half; i < s_name_table_capacity; i++)
        __TsNameTableRedistribute(i, t_half - 1);
    uindex_t t_capacity = s_name_table_capacity;
    if (TsMemoryResizeArray(t_half, s_name_table, t_capacity))
        s_name_table_capacity = t_capacity;
    // On failure the table keeps its size, so the moved runs go back to the
    // buckets the full mask gives them.
    else
        for (uindex_t i = 0; i < t_half; i++)
            __TsNameTableRedistribute(i, s_name_table_capacity - 1);
}

// [SECTION] Lookup and creation

// The key of the caseless group of [p_string] within bucket chain, or null.
static __TsNameImpl *__TsNameFindGroup(TsStringRef p_string, uint32_t p_hash)
{
    __TsNameImpl *t_name = s_name_table[p_hash & (s_name_table_capacity - 1)];
    while (t_name != nullptr)
    {
        __TsNameImpl *t_key = t_name;
        if (t_key->hash == p_hash && TsStringIsEqualTo(t_key->string, p_string, kTsUnicodeCompareOptionCaseless))
            return t_key;
        t_name = t_key->next;
        while (t_name != nullptr && t_name->key == t_key)
            t_name = t_name->next;
    }
    return nullptr;
}

// The name of [p_string], whose caseless hash is [p_hash].
static bool __TsNameCreateWithHash(TsStringRef p_string, uint32_t p_hash, TsNameRef &r_name)
{
    uint32_t t_hash = p_hash;
    __TsNameImpl *t_key = __TsNameFindGroup(p_string, t_hash);
    if (t_key != nullptr)
    {
        for (__TsNameImpl *t_member = t_key; t_member != nullptr && t_member->key == t_key; t_member = t_member->next)
            if (TsStringIsEqualTo(t_member->string, p_string, kTsUnicodeCompareOptionExact))
            {
                r_name = TsValueRetain(static_cast<TsNameRef>(t_member));
                return true;
            }
    }

    __TsNameImpl *t_name;
    if (!__TsValueCreate(kTsValueTypeCodeName, t_name))
        return false;
    if (!TsStringCopy(p_string, t_name->string))
    {
        t_name->string = nullptr;
        TsMemoryDelete(t_name);
        return false;
    }
    t_name->hash = t_hash;

    if (t_key != nullptr)
    {
        t_name->next = t_key->next;
        t_key->next = t_name;
        t_name->key = __TsNameImp(TsValueRetain(static_cast<TsNameRef>(t_key)));
    }
    else
    {
        if (s_name_table_occupancy == s_name_table_capacity)
            __TsNameTableGrow();
        s_name_table_occupancy++;
        uindex_t t_bucket = t_hash & (s_name_table_capacity - 1);
        t_name->next = s_name_table[t_bucket];
        s_name_table[t_bucket] = t_name;
        t_name->key = t_name;
    }
    r_name = t_name;
    return true;
}

bool TsNameCreate(TsStringRef p_string, TsNameRef &r_name)
{
    if (TsStringIsEmpty(p_string) && kTsEmptyName != nullptr)
    {
        r_name = TsValueRetain(kTsEmptyName);
        return true;
    }
    return __TsNameCreateWithHash(p_string, TsStringHash(p_string, kTsUnicodeCompareOptionCaseless), r_name);
}

bool TsNameCreateAndRelease(TsStringRef p_string, TsNameRef &r_name)
{
    if (!TsNameCreate(p_string, r_name))
        return false;
    TsValueRelease(p_string);
    return true;
}

// The name of [p_count] native characters whose caseless hash is [p_hash],
// or null.
static TsNameRef __TsNameFindWithNativeChars(const char_t *p_chars, uindex_t p_count, uint32_t p_hash)
{
    // One text has one name, so the first exact match is it.
    for (__TsNameImpl *t_name = s_name_table[p_hash & (s_name_table_capacity - 1)]; t_name != nullptr; t_name = t_name->next)
        if (t_name->hash == p_hash && TsStringIsEqualToNativeChars(t_name->string, p_chars, p_count, kTsUnicodeCompareOptionExact))
            return t_name;
    return nullptr;
}

TsNameRef TsNameFindWithNativeChars(const char_t *p_chars, uindex_t p_count)
{
    if (s_name_table == nullptr)
        return nullptr;
    if (p_count == 0)
        return kTsEmptyName;
    // The caseless hash of native characters is the one their string has.
    return __TsNameFindWithNativeChars(p_chars, p_count,
                                       TsNativeCharsHash(p_chars, p_count, kTsUnicodeCompareOptionCaseless));
}

// Names of whole numbers (array indices above all) found by number: one
// entry per number modulo the size, each entry cleared when its name goes.
constexpr uindex_t kTsNameIntegerCacheSize = 1u << 17;

struct __TsNameIntegerEntry
{
    int64_t value;
    __TsNameImpl *name; // null: empty
};

static __TsNameIntegerEntry s_integer_names[kTsNameIntegerCacheSize];
// Entries in use. The table is 2 MB of zero pages until a number is
// remembered; the library's end clears it only when entries remain, so a
// process that never used it does not fault all of it in just to zero it.
static uindex_t s_integer_name_count = 0;

static void __TsNameForgetInteger(__TsNameImpl *p_name)
{
    if (p_name->integer_slot == 0)
        return;
    s_integer_names[p_name->integer_slot - 1] = __TsNameIntegerEntry{0, nullptr};
    p_name->integer_slot = 0;
    s_integer_name_count--;
}

TsNameRef TsNameFindRememberedInteger(int64_t p_value)
{
    const __TsNameIntegerEntry &t_entry = s_integer_names[uint64_t(p_value) & (kTsNameIntegerCacheSize - 1)];
    return t_entry.name != nullptr && t_entry.value == p_value ? t_entry.name : nullptr;
}

// The decimal digits of [p_value] (after a "-" when negative) into
// [r_text]; their count. Walks of number-keyed arrays remember a name per
// key, so this is written out rather than formatted.
static uindex_t __TsNameFormatInteger(int64_t p_value, char (&r_text)[24])
{
    uint64_t t_magnitude = p_value < 0 ? 0 - uint64_t(p_value) : uint64_t(p_value);
    char t_reversed[20];
    uindex_t t_digits = 0;
    do
    {
        t_reversed[t_digits++] = char('0' + t_magnitude % 10);
        t_magnitude /= 10;
    } while (t_magnitude != 0);
    uindex_t t_length = 0;
    if (p_value < 0)
        r_text[t_length++] = '-';
    while (t_digits != 0)
        r_text[t_length++] = t_reversed[--t_digits];
    return t_length;
}

void TsNameRememberInteger(TsNameRef p_name, int64_t p_value)
{
    __TsNameImpl *t_name = __TsNameImp(p_name);
    char t_text[24];
    uindex_t t_length = __TsNameFormatInteger(p_value, t_text);
    if (!TsStringIsEqualToNativeChars(t_name->string, reinterpret_cast<const char_t *>(t_text), uindex_t(t_length),
                                      kTsUnicodeCompareOptionExact))
        return;
    uindex_t t_slot = uindex_t(uint64_t(p_value) & (kTsNameIntegerCacheSize - 1));
    __TsNameIntegerEntry &t_entry = s_integer_names[t_slot];
    if (t_entry.name == t_name)
        return;
    if (t_entry.name != nullptr)
        __TsNameForgetInteger(t_entry.name);
    __TsNameForgetInteger(t_name);
    t_entry = __TsNameIntegerEntry{p_value, t_name};
    t_name->integer_slot = t_slot + 1;
    s_integer_name_count++;
}

bool TsNameCreateWithNativeChars(const char_t *p_chars, uindex_t p_count, TsNameRef &r_name)
{
    // Without the table or for no characters, as for any string.
    if (s_name_table == nullptr || p_count == 0)
    {
        TsNameRef t_found = TsNameFindWithNativeChars(p_chars, p_count);
        if (t_found != nullptr)
        {
            r_name = TsValueRetain(t_found);
            return true;
        }
        TsStringRef t_string;
        if (!TsStringCreateWithNativeChars(p_chars, p_count, t_string))
            return false;
        if (!TsNameCreateAndRelease(t_string, r_name))
        {
            TsValueRelease(t_string);
            return false;
        }
        return true;
    }
    // The hash found with is the one the new name is made with.
    uint32_t t_hash = TsNativeCharsHash(p_chars, p_count, kTsUnicodeCompareOptionCaseless);
    TsNameRef t_found = __TsNameFindWithNativeChars(p_chars, p_count, t_hash);
    if (t_found != nullptr)
    {
        r_name = TsValueRetain(t_found);
        return true;
    }
    TsStringRef t_string;
    if (!TsStringCreateWithNativeChars(p_chars, p_count, t_string))
        return false;
    bool t_made = __TsNameCreateWithHash(t_string, t_hash, r_name);
    TsValueRelease(t_string);
    return t_made;
}

bool TsNameCreateWithCString(const char *p_cstring, TsNameRef &r_name)
{
    return TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_cstring), uindex_t(strlen(p_cstring)), r_name);
}

TsNameRef TsNAME(const char *p_cstring)
{
    TsStringRef t_string = TsSTR(p_cstring);
    TsNameRef t_name;
    if (t_string == nullptr || !TsNameCreate(t_string, t_name))
        return nullptr;
    // The first call's reference keeps the name until finalisation; later
    // calls give theirs back.
    __TsNameImpl *t_impl = __TsNameImp(t_name);
    if (t_impl->permanent)
        TsValueRelease(t_name);
    else
        t_impl->permanent = true;
    return t_name;
}

bool TsNameClone(TsNameRef p_name, TsNameRef &r_name)
{
    r_name = TsValueRetain(p_name);
    return true;
}

void TsNameDelete(TsNameRef p_name)
{
    TsValueRelease(p_name);
}

TsNameRef TsNameLookup(TsStringRef p_string)
{
    if (s_name_table == nullptr)
        return nullptr;
    uint32_t t_hash = TsStringHash(p_string, kTsUnicodeCompareOptionCaseless);
    return __TsNameFindGroup(p_string, t_hash);
}

TsNameRef TsNameLookupWithCString(const char *p_cstring, TsStringOptions p_options)
{
    TsAutoStringRef t_string;
    if (!TsStringCreateWithCString(p_cstring, t_string.Out()))
        return nullptr;
    return TsNameLookup(t_string);
}

TsStringRef TsNameGetString(TsNameRef p_name)
{
    return __TsNameImp(p_name)->string;
}

TsNameRef TsNameGetCaselessSearchKey(TsNameRef p_name)
{
    return __TsNameImp(p_name)->key;
}

bool TsNameIsEmpty(TsNameRef p_name)
{
    return p_name == kTsEmptyName;
}

bool TsNameIsEqualTo(TsNameRef p_left, TsNameRef p_right)
{
    return p_left == p_right || __TsNameImp(p_left)->key == __TsNameImp(p_right)->key;
}

bool TsNameIsEqualTo(TsNameRef p_left, TsNameRef p_right, TsStringOptions p_options)
{
    if (p_left == p_right)
        return true;
    if (p_options == kTsUnicodeCompareOptionCaseless)
        return __TsNameImp(p_left)->key == __TsNameImp(p_right)->key;
    return false;
}

bool TsNameIsEqualToCString(TsNameRef p_name, const char *p_cstring, TsStringOptions p_options)
{
    return TsStringIsEqualToCString(__TsNameImp(p_name)->string, p_cstring, p_options);
}

char_t TsNameGetCharAtIndex(TsNameRef p_name, uindex_t p_index)
{
    return TsStringGetNativeCharAtIndex(__TsNameImp(p_name)->string, p_index);
}

bool TsNameGetAsIndex(TsNameRef p_name, index_t &r_index)
{
    TsStringRef t_string = __TsNameImp(p_name)->string;
    uindex_t t_length = TsStringGetLength(t_string);
    // A name that long is no index; the bound also keeps the buffer small.
    if (t_length > 64)
        return false;
    char t_buffer[72];
    for (uindex_t i = 0; i < t_length; i++)
    {
        char_t t_char = TsStringGetNativeCharAtIndex(t_string, i);
        // An embedded NUL would end the text early and let junk through.
        if (t_char == 0)
            return false;
        t_buffer[i] = char(t_char);
    }
    t_buffer[t_length] = 0;
    char *t_end;
    errno = 0;
    long t_value = strtol(t_buffer, &t_end, 10);
    if (*t_end != 0 || errno == ERANGE || t_value < INT32_MIN || t_value > INT32_MAX)
        return false;
    r_index = index_t(t_value);
    return true;
}

// [SECTION] Destruction and start-up

void __TsNameDestroy(TsNameRef p_name)
{
    __TsNameImpl *t_name = __TsNameImp(p_name);
    __TsNameForgetInteger(t_name);
    if (s_name_table != nullptr)
    {
        __TsNameImpl **t_link = &s_name_table[t_name->hash & (s_name_table_capacity - 1)];
        while (*t_link != nullptr && *t_link != t_name)
            t_link = &(*t_link)->next;
        if (*t_link == t_name)
            *t_link = t_name->next;
    }

    if (t_name->key != t_name)
        TsValueRelease(static_cast<TsNameRef>(t_name->key));
    else if (s_name_table != nullptr && t_name != kTsEmptyName)
    {
        s_name_table_occupancy--;
        if (s_name_table_capacity > kTsNameTableInitialCapacity &&
            (16 * uint64_t(s_name_table_occupancy)) / s_name_table_capacity <= 4)
            __TsNameTableShrink();
    }
    TsValueRelease(t_name->string);
}

bool __TsNameInitialize()
{
    uindex_t t_capacity;
    if (!TsMemoryNewArray(kTsNameTableInitialCapacity, s_name_table, t_capacity))
        return false;
    s_name_table_capacity = t_capacity;
    s_name_table_occupancy = 0;
    if (!TsNameCreate(kTsEmptyString, kTsEmptyName))
        return false;
    // The empty name lives in the table but is not counted.
    s_name_table_occupancy = 0;
    return true;
}

// Releases the reference of every permanent name. They are gathered first,
// since a release unlinks the name and may shrink the table.
static void __TsNameReleasePermanent()
{
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < s_name_table_capacity; i++)
        for (__TsNameImpl *t_name = s_name_table[i]; t_name != nullptr; t_name = t_name->next)
            if (t_name->permanent)
                t_count++;
    __TsNameImpl **t_names;
    if (t_count == 0 || !TsMemoryNewArray(t_count, t_names))
        return;
    uindex_t t_index = 0;
    for (uindex_t i = 0; i < s_name_table_capacity; i++)
        for (__TsNameImpl *t_name = s_name_table[i]; t_name != nullptr; t_name = t_name->next)
            if (t_name->permanent)
            {
                t_name->permanent = false;
                t_names[t_index++] = t_name;
            }
    for (uindex_t i = 0; i < t_count; i++)
        TsValueRelease(static_cast<TsNameRef>(t_names[i]));
    TsMemoryDeleteArray(t_names);
}

void __TsNameFinalize()
{
    __TsNameReleasePermanent();
    TsValueRelease(kTsEmptyName);
    kTsEmptyName = nullptr;
    TsMemoryDeleteArray(s_name_table);
    if (s_integer_name_count != 0)
        memset(s_integer_names, 0, sizeof(s_integer_names));
    s_integer_name_count = 0;
    s_name_table = nullptr;
    s_name_table_capacity = 0;
    s_name_table_occupancy = 0;
}
