// String records: creation, the shared constant strings, copies with copy on
// write (mutable strings that share an immutable copy until their next
// change), the conversions between native and UTF-16 storage, and the read
// accessors.
//
// [SECTION] Records and growth
// [SECTION] Creation
// [SECTION] Copies
// [SECTION] Storage conversion
// [SECTION] Accessors
// [SECTION] Value hooks and start-up

#include "foundation/foundation-private.h"
#include "foundation/foundation-icu.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <cstring>

// Keeps text in a buffer of one-byte native characters or two-byte UTF-16 units, with a terminator
// after the last one. A string owns that buffer directly, or, when it is mutable and has been
// copied, is indirect and points to an immutable record holding the text. Readers reach the text
// through __TsStringResolve; code that changes a string's own storage calls
// __TsStringResolveIndirect first, which ends the sharing. Failures return false and leave
// ownership with the caller. __TsStringInitialize has to run before empty strings are copied or
// joined, since those paths retain kTsEmptyString.
TsStringRef kTsEmptyString = nullptr;
TsStringRef kTsTrueString = nullptr;
TsStringRef kTsFalseString = nullptr;
TsStringRef kTsMixedString = nullptr;
TsStringRef kTsCommaString = nullptr;
TsStringRef kTsLineEndString = nullptr;
TsStringRef kTsTabString = nullptr;

// [SECTION] Records and growth

static inline size_t __TsStringUnitSize(const __TsStringImpl *p_string)
{
    // The buffer offsets and sizes below are computed in bytes from this, so the Unicode flag has
    // to be right before a buffer is allocated or moved.
    return __TsStringIsNative(p_string) ? 1 : 2;
}

// The flags are added with OR because the new record's flag word already carries bits set by
// __TsValueCreate.
static bool __TsStringCreateRecord(uint32_t p_flags, __TsStringImpl *&r_string)
{
    if (!__TsValueCreate(kTsValueTypeCodeString, r_string))
        return false;
    r_string->flags |= p_flags;
    return true;
}

// The native copy is a cached rendering of UTF-16 text. An edit has to drop it, or a later call to
// __TsStringNativize would find it and hand out the old text.
void __TsStringDropNativeCopy(__TsStringImpl *p_string)
{
    if (p_string->native_copy == nullptr)
        return;
    TsMemoryDeallocate(p_string->native_copy);
    p_string->native_copy = nullptr;
    p_string->native_copy_length = 0;
}

// Reallocates the buffer of a direct string to hold [p_needed] units plus
// slack, by the growth rule: (needed + 64) rounded down to a multiple of 64.
// A buffer that already holds text grows by at least half its size again,
// so that a text built by many small appends costs time linear in its length.
static bool __TsStringGrowBuffer(__TsStringImpl *p_string, uindex_t p_needed)
{
    // The result exceeds the request, which leaves room for the terminator: 10 gives 64 units, 63
    // still gives 64, and 64 gives 128. The sum is made in 64 bits so that a request near the
    // 32-bit limit is refused instead of wrapping.
    uint64_t t_units = (uint64_t(p_needed) + 64) & ~uint64_t(63);
    if (t_units > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    bool t_was_empty = p_string->native_chars == nullptr;
    if (!t_was_empty)
    {
        // A capacity of 0 beside an existing buffer means that its slack is unknown, as after a
        // take-over or a shrink, so the text length stands in for the size.
        uint64_t t_size = p_string->capacity != 0 ? p_string->capacity : p_string->char_count;
        // With a capacity of 1023 and 1024 units needed, the plain rule gives 1088 but this gives
        // (1023 + 511 + 64) rounded down, 1536, and the larger wins. Near the limit the size is
        // capped at the highest multiple of 64 that fits in 32 bits.
        uint64_t t_geometric = (t_size + t_size / 2 + 64) & ~uint64_t(63);
        if (t_geometric > t_units)
            t_units = t_geometric <= UINT32_MAX ? t_geometric : UINT32_MAX & ~uint64_t(63);
    }
    void *t_buffer;
    if (!TsMemoryReallocate(p_string->native_chars, size_t(t_units) * __TsStringUnitSize(p_string), t_buffer))
        return false;
    p_string->native_chars = static_cast<char_t *>(t_buffer);
    // The capacity counts text units and leaves out the terminator, so 64 allocated units are
    // recorded as 63.
    p_string->capacity = uindex_t(t_units - 1);
    if (t_was_empty)
    {
        // A fresh buffer holds only the terminator of an empty text.
        p_string->char_count = 0;
        if (__TsStringIsNative(p_string))
            p_string->native_chars[0] = 0;
        else
            p_string->chars[0] = 0;
    }
    return true;
}

// Opens a gap of p_gap units at p_at, which must not lie past the end of the text. The string must
// be direct, as its own buffer is moved. The gap's contents are left as they were, for the caller
// to fill.
bool __TsStringExpandAt(__TsStringImpl *p_string, uindex_t p_at, uindex_t p_gap)
{
    uindex_t t_count = p_string->char_count;
    // Besides limiting the length, this keeps the 32-bit sums of t_count and p_gap below from
    // wrapping.
    if (uint64_t(t_count) + p_gap + 64 > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    if (p_string->capacity == 0 || t_count + p_gap > p_string->capacity || p_string->native_chars == nullptr)
    {
        if (!__TsStringGrowBuffer(p_string, t_count + p_gap))
            return false;
    }
    // Dropped after the growth has succeeded, so a failed allocation leaves both the text and its
    // rendering as they were.
    __TsStringDropNativeCopy(p_string);
    size_t t_unit = __TsStringUnitSize(p_string);
    char *t_base = reinterpret_cast<char *>(p_string->native_chars);
    // The extra unit carries the terminator along. For "abcd" with a gap of 2 at 1, four units (b,
    // c, d and the terminator) move from 1 to 3 and the count becomes 6. The ranges may overlap,
    // hence memmove.
    memmove(t_base + (size_t(p_at) + p_gap) * t_unit, t_base + size_t(p_at) * t_unit,
            (size_t(t_count - p_at) + 1) * t_unit);
    p_string->char_count = t_count + p_gap;
    return true;
}

// Closes a gap in a direct string's text. The buffer keeps its size and the capacity stands, so a
// later insertion can reuse the room.
void __TsStringShrinkAt(__TsStringImpl *p_string, uindex_t p_at, uindex_t p_gap)
{
    // The callers clamp their ranges first: the gap lies inside the text.
    TS_ASSERT(p_at <= p_string->char_count && p_gap <= p_string->char_count - p_at);
    __TsStringDropNativeCopy(p_string);
    size_t t_unit = __TsStringUnitSize(p_string);
    char *t_base = reinterpret_cast<char *>(p_string->native_chars);
    uindex_t t_count = p_string->char_count;
    // Taking 3 units out of "hello" at 1 moves two units, the o and the terminator, from 4 to 1
    // and leaves a count of 2.
    memmove(t_base + size_t(p_at) * t_unit, t_base + (size_t(p_at) + p_gap) * t_unit,
            (size_t(t_count - p_at - p_gap) + 1) * t_unit);
    p_string->char_count = t_count - p_gap;
}

// Shrinks the buffer of a direct string to its text and terminator.
static void __TsStringShrinkToFit(__TsStringImpl *p_string)
{
    // A failed reallocation is ignored, since the larger buffer still holds the text. The capacity
    // is not updated here, so the callers set it to 0 afterwards.
    void *t_buffer;
    if (p_string->native_chars != nullptr &&
        TsMemoryReallocate(p_string->native_chars, (size_t(p_string->char_count) + 1) * __TsStringUnitSize(p_string), t_buffer))
        p_string->native_chars = static_cast<char_t *>(t_buffer);
}

// [SECTION] Creation

// Makes an immutable string around [p_buffer], a heap block of [p_count]
// units plus room for the terminator, which is written here. The buffer
// stays the caller's when the record cannot be made.
static bool __TsStringAdoptBuffer(void *p_buffer, uindex_t p_count, bool p_unicode, TsStringRef &r_string)
{
    // Native text gets its three properties at once, without looking at the characters. UTF-16
    // text starts with none of them set.
    uint32_t t_flags = p_unicode ? kTsStringFlagUnicode
                                 : kTsStringFlagSimple | kTsStringFlagUncombined | kTsStringFlagCanBeNative;
    __TsStringImpl *t_string;
    if (!__TsStringCreateRecord(t_flags, t_string))
        return false;
    // native_chars and chars are two views of one pointer: the buffer is stored through the first,
    // and UTF-16 text is then reached through the second.
    t_string->native_chars = static_cast<char_t *>(p_buffer);
    if (p_unicode)
        t_string->chars[p_count] = 0;
    else
        t_string->native_chars[p_count] = 0;
    t_string->char_count = p_count;
    r_string = t_string;
    return true;
}

// A new immutable string holding a copy of [p_count] units of [p_chars].
static bool __TsStringCreateCopy(const void *p_chars, uindex_t p_count, bool p_unicode, TsStringRef &r_string)
{
    size_t t_unit = p_unicode ? sizeof(unichar_t) : 1;
    void *t_buffer;
    // The size is widened before the terminator is added, so the largest 32-bit count does not
    // wrap to 0 where size_t has 64 bits.
    if (!TsMemoryAllocate((size_t(p_count) + 1) * t_unit, t_buffer))
        return false;
    // Empty text may come with a null pointer, which memcpy does not accept even for zero bytes.
    if (p_count != 0)
        memcpy(t_buffer, p_chars, size_t(p_count) * t_unit);
    if (!__TsStringAdoptBuffer(t_buffer, p_count, p_unicode, r_string))
    {
        TsMemoryDeallocate(t_buffer);
        return false;
    }
    return true;
}

bool TsStringCreateWithNativeChars(const char_t *p_chars, uindex_t p_count, TsStringRef &r_string)
{
    // Empty results share one record. The null test matters during start-up: __TsStringInitialize
    // makes the empty string through this very function, and at that moment there is nothing to
    // share yet.
    if (p_count == 0 && kTsEmptyString != nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    }
    return __TsStringCreateCopy(p_chars, p_count, false, r_string);
}

// A null pointer gives the empty string. Lengths that the 32-bit count and its terminator cannot
// hold are refused before the narrowing cast.
bool TsStringCreateWithCString(const char *p_cstring, TsStringRef &r_string)
{
    if (p_cstring == nullptr)
        return TsStringCreateWithNativeChars(nullptr, 0, r_string);
    size_t t_length = strlen(p_cstring);
    if (t_length > UINT32_MAX - 1)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_cstring), uindex_t(t_length), r_string);
}

// The caller's block is freed on success only; after a failure it still belongs to the caller.
bool TsStringCreateWithCStringAndRelease(char *p_cstring, TsStringRef &r_string)
{
    if (!TsStringCreateWithCString(p_cstring, r_string))
        return false;
    TsMemoryDeallocate(p_cstring);
    return true;
}

// Takes over a heap block without copying the text into a second one. The block needs to hold
// p_count characters but no terminator, since it is resized to fit one.
bool TsStringCreateWithNativeCharsAndRelease(char_t *p_chars, uindex_t p_count, TsStringRef &r_string)
{
    if (p_count == 0 && kTsEmptyString != nullptr)
    {
        TsMemoryDeallocate(p_chars);
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    }
    // The record first: on failure the caller keeps its buffer unchanged.
    __TsStringImpl *t_string;
    if (!__TsStringCreateRecord(kTsStringFlagSimple | kTsStringFlagUncombined | kTsStringFlagCanBeNative, t_string))
        return false;
    void *t_buffer;
    if (!TsMemoryReallocate(p_chars, size_t(p_count) + 1, t_buffer))
    {
        // The record has no buffer attached yet, so releasing it leaves the caller's characters
        // alone.
        TsValueRelease(t_string);
        return false;
    }
    static_cast<char_t *>(t_buffer)[p_count] = 0;
    t_string->native_chars = static_cast<char_t *>(t_buffer);
    t_string->char_count = p_count;
    r_string = t_string;
    return true;
}

// UTF-16 text is stored natively whenever every code unit has a native form.
static bool __TsStringCreateUnicode(const unichar_t *p_chars, uindex_t p_count, TsStringRef &r_string)
{
    // Native text takes one byte for each UTF-16 unit, so the size is known before the conversion
    // is tried.
    void *t_native;
    if (!TsMemoryAllocate(size_t(p_count) + 1, t_native))
        return false;
    uindex_t t_native_count;
    // A successful mapping is one to one, which is why p_count serves as the length of the native
    // text. If a single unit has no native form, the whole attempt is discarded and the text is
    // copied as UTF-16.
    if (TsUnicodeCharsMapToNative(p_chars, p_count, static_cast<char_t *>(t_native), t_native_count, '?'))
    {
        if (__TsStringAdoptBuffer(t_native, p_count, false, r_string))
            return true;
        TsMemoryDeallocate(t_native);
        return false;
    }
    TsMemoryDeallocate(t_native);
    return __TsStringCreateCopy(p_chars, p_count, true, r_string);
}

bool TsStringCreateWithChars(const unichar_t *p_chars, uindex_t p_count, TsStringRef &r_string)
{
    if (p_count == 0 && kTsEmptyString != nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    }
    return __TsStringCreateUnicode(p_chars, p_count, r_string);
}

// The hint is a number of characters to make room for, not a length: the new string is empty. A
// hint of 0 still gets 64 units, and a hint of 100 gets 128, recorded as a capacity of 127.
bool TsStringCreateMutable(uindex_t p_hint, TsStringRef &r_string)
{
    __TsStringImpl *t_string;
    if (!__TsStringCreateRecord(kTsStringFlagMutable | kTsStringFlagSimple | kTsStringFlagUncombined | kTsStringFlagCanBeNative, t_string))
        return false;
    if (!__TsStringGrowBuffer(t_string, p_hint))
    {
        TsValueRelease(t_string);
        return false;
    }
    t_string->native_chars[0] = 0;
    t_string->char_count = 0;
    r_string = t_string;
    return true;
}

// Turns a C literal into a shared string. Equal literals lead to one interned record, which is
// made permanent so that callers can use the result without owning a reference. The result is null
// when the string itself cannot be made.
TsStringRef TsSTR(const char *p_cstring)
{
    TsStringRef t_string;
    if (!TsStringCreateWithCString(p_cstring, t_string))
        return nullptr;
    TsValueRef t_unique;
    if (!TsValueInterAndRelease(t_string, t_unique))
    {
        // Still usable, only not shared.
        return t_string;
    }
    __TsValueMakePermanent(t_unique);
    return static_cast<TsStringRef>(t_unique);
}

// [SECTION] Copies

bool __TsStringMakeIndirect(__TsStringImpl *p_string)
{
    // Moves a direct string's text into an immutable record and leaves the string pointing to it.
    // No characters are copied: the buffer changes owner. TsStringCopy and TsStringMutableCopy use
    // this to share the text of a mutable string.
    __TsStringImpl *t_shared;
    if (p_string->char_count == 0)
    {
        // Empty text needs no record of its own: the buffer goes and the shared empty string takes
        // its place.
        __TsStringDropNativeCopy(p_string);
        TsMemoryDeallocate(p_string->native_chars);
        t_shared = __TsStringImp(TsValueRetain(kTsEmptyString));
    }
    else
    {
        // Made before the string is touched, so a failure leaves it direct and unchanged.
        if (!__TsStringCreateRecord(0, t_shared))
            return false;
        __TsStringShrinkToFit(p_string);
        // The low byte holds the string's own flags. The new record takes them without mutable and
        // indirect, and keeps its own upper bits.
        t_shared->flags |= p_string->flags & ~(kTsStringFlagMutable | kTsStringFlagIndirect) & 0xFF;
        t_shared->char_count = p_string->char_count;
        t_shared->native_chars = p_string->native_chars;
        t_shared->numeric_value = p_string->numeric_value;
        t_shared->native_copy = p_string->native_copy;
        t_shared->native_copy_length = p_string->native_copy_length;
    }
    // The buffer and the native copy now belong to the shared record. Left here, they would have
    // two owners and could be freed twice.
    p_string->native_chars = nullptr;
    p_string->native_copy = nullptr;
    p_string->native_copy_length = 0;
    p_string->capacity = 0;
    p_string->string = t_shared;
    // The Unicode flag is taken from the shared text because the two can differ: a UTF-16 string
    // that has been emptied now points to the native empty string.
    p_string->flags = (p_string->flags & ~kTsStringFlagUnicode) | (t_shared->flags & kTsStringFlagUnicode) | kTsStringFlagIndirect;
    return true;
}

bool __TsStringResolveIndirect(__TsStringImpl *p_string)
{
    // Gives an indirect string a buffer of its own again, which has to happen before a change to
    // its storage. A direct string is left as it is.
    if (!__TsStringIsIndirect(p_string))
        return true;
    __TsStringImpl *t_shared = p_string->string;
    // The string's flag bits apart from mutable follow the text it takes.
    uint32_t t_text_flags = t_shared->flags & 0xFF & ~(kTsStringFlagMutable | kTsStringFlagIndirect | kTsStringFlagNumeric);
    uint32_t t_keep = p_string->flags & ~0xFFu;
    uint32_t t_mutable = p_string->flags & kTsStringFlagMutable;

    // One reference means that no copy is still in use. An interned record is excluded because the
    // uniquing table can still lead others to it.
    if (t_shared->references == 1 && (t_shared->flags & kTsValueFlagInterned) == 0)
    {
        // The only holder takes the buffer over.
        p_string->char_count = t_shared->char_count;
        p_string->native_chars = t_shared->native_chars;
        // The size of the buffer taken over is treated as unknown, so the next insertion
        // reallocates it.
        p_string->capacity = 0;
        p_string->native_copy = t_shared->native_copy;
        p_string->native_copy_length = t_shared->native_copy_length;
        // Cleared before the release, which would otherwise free the buffer that the string has
        // just taken over.
        t_shared->native_chars = nullptr;
        t_shared->native_copy = nullptr;
        t_shared->char_count = 0;
        TsValueRelease(t_shared);
    }
    else
    {
        size_t t_unit = __TsStringIsNative(t_shared) ? 1 : 2;
        uindex_t t_count = t_shared->char_count;
        void *t_buffer;
        // Other holders keep the shared text, so it is duplicated with its terminator. On failure
        // the string is still indirect and readable.
        if (!TsMemoryAllocateCopy(t_shared->native_chars, (size_t(t_count) + 1) * t_unit, t_buffer))
            return false;
        p_string->char_count = t_count;
        p_string->native_chars = static_cast<char_t *>(t_buffer);
        p_string->capacity = t_count;
        p_string->native_copy = nullptr;
        p_string->native_copy_length = 0;
        TsValueRelease(t_shared);
    }
    // None of the three parts carries the indirect bit, so this also makes the string direct. The
    // numeric flag is left out because numeric_value is not brought over.
    p_string->flags = t_keep | t_mutable | t_text_flags;
    return true;
}

// An immutable string is its own copy. A mutable one becomes indirect, and the copy is another
// reference to its shared record; a second copy with no change in between gets the same record.
bool TsStringCopy(TsStringRef p_string, TsStringRef &r_copy)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if ((t_string->flags & kTsStringFlagMutable) == 0)
    {
        r_copy = TsValueRetain(p_string);
        return true;
    }
    if (!__TsStringIsIndirect(t_string) && !__TsStringMakeIndirect(t_string))
        return false;
    r_copy = TsValueRetain(static_cast<TsStringRef>(t_string->string));
    return true;
}

bool TsStringCopyAndRelease(TsStringRef p_string, TsStringRef &r_copy)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if ((t_string->flags & kTsStringFlagMutable) == 0)
    {
        r_copy = p_string;
        return true;
    }
    // A direct mutable string with one holder has nobody left to change it, so it becomes
    // immutable in place and the caller's reference passes to r_copy.
    if (!__TsStringIsIndirect(t_string) && t_string->references == 1)
    {
        __TsStringShrinkToFit(t_string);
        t_string->flags &= ~kTsStringFlagMutable;
        t_string->capacity = 0;
        r_copy = p_string;
        return true;
    }
    if (!__TsStringIsIndirect(t_string) && !__TsStringMakeIndirect(t_string))
        return false;
    // The shared record is retained before p_string is released, since that release may destroy
    // the string and drop its hold on the record.
    r_copy = TsValueRetain(static_cast<TsStringRef>(t_string->string));
    TsValueRelease(p_string);
    return true;
}

bool TsStringMutableCopy(TsStringRef p_string, TsStringRef &r_copy)
{
    // A direct mutable source is turned indirect first, so that source and copy both point to an
    // immutable text and neither sees the other's later edits.
    __TsStringImpl *t_source = __TsStringImp(p_string);
    if ((t_source->flags & kTsStringFlagMutable) != 0 && !__TsStringIsIndirect(t_source) &&
        !__TsStringMakeIndirect(t_source))
        return false;
    __TsStringImpl *t_text = __TsStringIsIndirect(t_source) ? t_source->string : t_source;

    __TsStringImpl *t_copy;
    // The copy starts with no buffer. It gets one from __TsStringResolveIndirect when it is first
    // changed, so a copy that is just read costs one record.
    if (!__TsStringCreateRecord(kTsStringFlagMutable | kTsStringFlagIndirect | (t_text->flags & kTsStringFlagUnicode), t_copy))
        return false;
    t_copy->string = __TsStringImp(TsValueRetain(static_cast<TsStringRef>(t_text)));
    r_copy = t_copy;
    return true;
}

bool TsStringMutableCopyAndRelease(TsStringRef p_string, TsStringRef &r_copy)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    // An interned string is shared through the uniquing table even when it
    // has one holder, so it is never made mutable in place.
    if (t_string->references == 1 && (t_string->flags & kTsValueFlagInterned) == 0)
    {
        if ((t_string->flags & kTsStringFlagMutable) == 0)
        {
            t_string->flags |= kTsStringFlagMutable;
            // A capacity of 0 makes the next insertion reallocate the buffer, which may have no
            // room beyond its text.
            t_string->capacity = 0;
        }
        r_copy = p_string;
        return true;
    }
    if (!TsStringMutableCopy(p_string, r_copy))
        return false;
    TsValueRelease(p_string);
    return true;
}

bool TsStringCopySubstring(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    TsRange t_range = __TsStringClampRange(t_text->char_count, p_range);
    // A range covering the whole text shares the string instead of copying characters. The test
    // uses the clamped range, so a length past the end also counts as whole.
    if (t_range.offset == 0 && t_range.length == t_text->char_count)
        return TsStringCopy(p_string, r_copy);
    if (__TsStringIsNative(t_text))
        return TsStringCreateWithNativeChars(t_text->native_chars + t_range.offset, t_range.length, r_copy);
    // A slice of UTF-16 text may still come out native, because the creation function tries that
    // form first.
    return TsStringCreateWithChars(t_text->chars + t_range.offset, t_range.length, r_copy);
}

bool TsStringCopySubstringAndRelease(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy)
{
    if (!TsStringCopySubstring(p_string, p_range, r_copy))
        return false;
    TsValueRelease(p_string);
    return true;
}

// Copies the slice straight into a growable buffer and keeps the source's storage kind: a slice of
// UTF-16 text stays UTF-16 even if its characters have native forms.
bool TsStringMutableCopySubstring(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    TsRange t_range = __TsStringClampRange(t_text->char_count, p_range);
    uint32_t t_storage = t_text->flags & (kTsStringFlagUnicode | kTsStringFlagCanBeNative);
    __TsStringImpl *t_copy;
    // The storage flags go in with the record because the growth below reads the unit size from
    // them.
    if (!__TsStringCreateRecord(kTsStringFlagMutable | t_storage, t_copy))
        return false;
    if (!__TsStringGrowBuffer(t_copy, t_range.length + 1))
    {
        TsValueRelease(t_copy);
        return false;
    }
    size_t t_unit = __TsStringUnitSize(t_copy);
    // The offset is scaled by hand because the pointer counts bytes: at offset 3, UTF-16 text
    // starts 6 bytes in.
    memcpy(t_copy->native_chars, reinterpret_cast<const char *>(t_text->native_chars) + size_t(t_range.offset) * t_unit,
           size_t(t_range.length) * t_unit);
    t_copy->char_count = t_range.length;
    if (__TsStringIsNative(t_copy))
    {
        t_copy->native_chars[t_range.length] = 0;
        __TsStringFlagsNativeWrite(t_copy);
    }
    else
        t_copy->chars[t_range.length] = 0;
    r_copy = t_copy;
    return true;
}

bool TsStringMutableCopySubstringAndRelease(TsStringRef p_string, TsRange p_range, TsStringRef &r_copy)
{
    if (!TsStringMutableCopySubstring(p_string, p_range, r_copy))
        return false;
    TsValueRelease(p_string);
    return true;
}

// Joins [p_count] pieces as successive concatenations of them would. Native
// texts are written once into a buffer of the final size; anything else goes
// through a mutable copy of the first piece, whose edits apply the storage
// rules, exactly as a chain of two-piece joins does.
bool TsStringCreateByJoining(const TsStringPiece *p_pieces, uindex_t p_count, TsStringRef &r_string)
{
    // The total is kept in 64 bits, so lengths that together pass the 32-bit range reach the check
    // below without wrapping.
    uint64_t t_total = 0;
    bool t_native = true;
    for (uindex_t i = 0; i < p_count; i++)
    {
        // A piece is either a string or, when its string is null, a run of native characters. One
        // UTF-16 string among the pieces is enough to rule out the direct path.
        if (p_pieces[i].string != nullptr)
        {
            __TsStringImpl *t_text = __TsStringResolve(p_pieces[i].string);
            t_native = t_native && __TsStringIsNative(t_text);
            t_total += t_text->char_count;
        }
        else
            t_total += p_pieces[i].count;
    }
    // The same bound as an append to a mutable string.
    if (t_total + 64 > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);

    if (t_native)
    {
        if (t_total == 0)
        {
            r_string = TsValueRetain(kTsEmptyString);
            return true;
        }
        void *t_buffer;
        if (!TsMemoryAllocate(size_t(t_total) + 1, t_buffer))
            return false;
        // The pieces fill the buffer up to t_total; the terminator is written when the buffer is
        // adopted.
        __TsStringWriteNativePieces(static_cast<char_t *>(t_buffer), p_pieces, p_count);
        if (!__TsStringAdoptBuffer(t_buffer, uindex_t(t_total), false, r_string))
        {
            TsMemoryDeallocate(t_buffer);
            return false;
        }
        return true;
    }

    TsStringRef t_result = nullptr;
    bool t_done = true;
    for (uindex_t i = 0; t_done && i < p_count; i++)
    {
        const TsStringPiece &t_piece = p_pieces[i];
        // A first piece that is a string starts as a shared copy, so its own text stays untouched
        // when the following pieces are appended.
        if (i == 0)
            t_done = t_piece.string != nullptr ? TsStringMutableCopy(t_piece.string, t_result)
                                               : TsStringCreateMutable(t_piece.count, t_result) &&
                                                     TsStringAppendNativeChars(t_result, t_piece.chars, t_piece.count);
        else if (t_piece.string != nullptr)
            t_done = TsStringAppend(t_result, t_piece.string);
        else if (t_piece.count != 0)
            t_done = TsStringAppendNativeChars(t_result, t_piece.chars, t_piece.count);
    }
    // The result has one holder, so if it is direct by now it is made immutable without copying
    // its text.
    if (!t_done || !TsStringCopyAndRelease(t_result, r_string))
    {
        TsValueRelease(t_result);
        return false;
    }
    return true;
}

bool TsStringCreateByConcatenating(TsStringRef p_left, TsStringRef p_right, TsStringRef &r_string)
{
    const TsStringPiece t_pieces[2] = {{p_left, nullptr, 0}, {p_right, nullptr, 0}};
    return TsStringCreateByJoining(t_pieces, 2, r_string);
}

bool TsStringCreateByConcatenatingWithChar(TsStringRef p_left, char_t p_between, TsStringRef p_right, TsStringRef &r_string)
{
    // The character is passed as a one-character native piece pointing at the parameter, which
    // outlives the call below.
    const TsStringPiece t_pieces[3] = {{p_left, nullptr, 0}, {nullptr, &p_between, 1}, {p_right, nullptr, 0}};
    return TsStringCreateByJoining(t_pieces, 3, r_string);
}

// [SECTION] Storage conversion

// One character break iterator for the lossy conversion, opened on first use
// (the foundation library runs on the main thread only).
static UBreakIterator *s_grapheme_iterator = nullptr;

// Produces a new, terminated native text that the caller has to free. Composing first lets e
// followed by a combining acute accent become one unit that may have a native form. After that
// each user-visible character is converted as a whole, so the result can be shorter than the
// input.
bool __TsStringMapToNativeLossy(const unichar_t *p_chars, uindex_t p_count, char_t *&r_native, uindex_t &r_count)
{
    UErrorCode t_error = U_ZERO_ERROR;
    const UNormalizer2 *t_nfc = TsICU().unorm2_getNFCInstance(&t_error);
    if (U_FAILURE(t_error))
        return TsErrorThrow(kTsErrorCodeOutOfMemory);

    // NFC never more than triples the length of text.
    uint64_t t_limit = uint64_t(p_count) * 3 + 1;
    // ICU takes lengths as signed 32-bit numbers, so at most 715827882 units are accepted: three
    // times that plus 1 is exactly INT32_MAX.
    if (t_limit > INT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    unichar_t *t_nfc_chars;
    if (!TsMemoryNewArray(uindex_t(t_limit), t_nfc_chars))
        return false;
    int32_t t_nfc_count =
        TsICU().unorm2_normalize(t_nfc, p_chars, int32_t(p_count), t_nfc_chars, int32_t(t_limit), &t_error);
    if (U_FAILURE(t_error))
    {
        TsMemoryDeleteArray(t_nfc_chars);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }

    void *t_native;
    // One byte for each composed unit is enough, since no branch below writes more bytes than the
    // units it reads.
    if (!TsMemoryAllocate(size_t(t_nfc_count) + 1, t_native))
    {
        TsMemoryDeleteArray(t_nfc_chars);
        return false;
    }
    char_t *t_bytes = static_cast<char_t *>(t_native);

    if (s_grapheme_iterator == nullptr)
    {
        // A failed open leaves the pointer null, so this call uses the fallback and the next one
        // tries again. The error is reset because ICU functions do nothing when handed a failed
        // code.
        s_grapheme_iterator = TsICU().ubrk_open(UBRK_CHARACTER, "en_US", nullptr, 0, &t_error);
        if (U_FAILURE(t_error))
            s_grapheme_iterator = nullptr;
        t_error = U_ZERO_ERROR;
    }

    uindex_t t_written = 0;
    if (s_grapheme_iterator != nullptr)
        TsICU().ubrk_setText(s_grapheme_iterator, t_nfc_chars, t_nfc_count, &t_error);
    if (s_grapheme_iterator != nullptr && U_SUCCESS(t_error))
    {
        int32_t t_start = TsICU().ubrk_first(s_grapheme_iterator);
        for (int32_t t_end = TsICU().ubrk_next(s_grapheme_iterator); t_end != UBRK_DONE;
             t_start = t_end, t_end = TsICU().ubrk_next(s_grapheme_iterator))
        {
            char_t t_byte;
            // A cluster of one unit is mapped if it has a native form. CR LF is one cluster of two
            // units, yet keeps both bytes. Everything else becomes a single question mark, so a
            // surrogate pair gives one mark, not two.
            if (t_end - t_start == 1 && TsUnicodeCharMapToNative(t_nfc_chars[t_start], t_byte))
                t_bytes[t_written++] = t_byte;
            else if (t_end - t_start == 2 && t_nfc_chars[t_start] == 13 && t_nfc_chars[t_start + 1] == 10)
            {
                t_bytes[t_written++] = 13;
                t_bytes[t_written++] = 10;
            }
            else
                t_bytes[t_written++] = '?';
        }
        // The iterator outlives this call and refers to the text without copying it, so it is
        // detached before t_nfc_chars is freed.
        TsICU().ubrk_setText(s_grapheme_iterator, nullptr, 0, &t_error);
    }
    else
    {
        // Without a break iterator every code unit is its own character.
        for (int32_t i = 0; i < t_nfc_count; i++)
            t_bytes[t_written++] = TsUnicodeCharMapToNativeLossy(t_nfc_chars[i]);
    }
    t_bytes[t_written] = 0;
    TsMemoryDeleteArray(t_nfc_chars);
    r_native = t_bytes;
    r_count = t_written;
    return true;
}

// Switches the string itself to UTF-16 storage. The characters stay the same, but native character
// pointers taken earlier from a mutable string end here, as its old buffer is freed.
bool __TsStringUnnativize(TsStringRef p_string)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringResolveIndirect(t_string))
        return false;
    if (!__TsStringIsNative(t_string))
        return true;

    bool t_mutable = (t_string->flags & kTsStringFlagMutable) != 0;
    uindex_t t_count = t_string->char_count;
    // A mutable string keeps its spare room across the conversion, so appends that would have
    // fitted still fit.
    uindex_t t_room = (t_mutable && t_string->capacity != 0) ? t_string->capacity : t_count;
    unichar_t *t_units;
    if (!TsMemoryNewArray(t_room + 1, t_units))
        return false;
    TsUnicodeCharsMapFromNative(t_string->native_chars, t_count, t_units);
    t_units[t_count] = 0;

    if (t_mutable)
    {
        __TsStringDropNativeCopy(t_string);
        TsMemoryDeallocate(t_string->native_chars);
    }
    else
    {
        // Holders of an immutable string may have borrowed its native
        // characters: they stay valid as the string's native rendering.
        __TsStringDropNativeCopy(t_string);
        t_string->native_copy = t_string->native_chars;
        t_string->native_copy_length = t_count;
    }
    t_string->chars = t_units;
    if (t_mutable)
        t_string->capacity = t_room;
    // The text came from native characters, so the three properties hold without analysis. The
    // analysed and numeric marks are cleared with the old storage.
    t_string->flags = (t_string->flags & ~(kTsStringFlagAnalysed | kTsStringFlagNumeric)) |
                      kTsStringFlagUnicode | kTsStringFlagSimple | kTsStringFlagUncombined | kTsStringFlagCanBeNative;
    return true;
}

// A mutable string whose every unit has a native form is converted in place.
// Any other string keeps its UTF-16 text, so that values which others share,
// have hashed or have borrowed never change; its native rendering is kept
// beside the text instead.
bool __TsStringNativize(TsStringRef p_string)
{
    // After success the string is direct and either is native or has a native copy;
    // TsStringGetNativeCharPtrAndLength depends on both.
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (!__TsStringResolveIndirect(t_string))
        return false;
    if (__TsStringIsNative(t_string) || t_string->native_copy != nullptr)
        return true;

    uindex_t t_count = t_string->char_count;
    void *t_native;
    if (!TsMemoryAllocate(size_t(t_count) + 1, t_native))
        return false;
    uindex_t t_native_count;
    // This first try maps unit by unit and shows whether the conversion loses anything.
    bool t_lossless = TsUnicodeCharsMapToNative(t_string->chars, t_count, static_cast<char_t *>(t_native), t_native_count, '?');
    static_cast<char_t *>(t_native)[t_count] = 0;

    if (t_lossless && (t_string->flags & kTsStringFlagMutable) != 0)
    {
        TsMemoryDeallocate(t_string->chars);
        t_string->native_chars = static_cast<char_t *>(t_native);
        // The new buffer has room for the text and its terminator and nothing more.
        t_string->capacity = t_count;
        t_string->flags = (t_string->flags & ~(kTsStringFlagUnicode | kTsStringFlagAnalysed | kTsStringFlagNumeric)) |
                          kTsStringFlagSimple | kTsStringFlagUncombined | kTsStringFlagCanBeNative;
        return true;
    }

    if (!t_lossless)
    {
        // The unit-by-unit result is thrown away because it would give two question marks for a
        // surrogate pair, where the conversion by whole characters gives one.
        TsMemoryDeallocate(t_native);
        char_t *t_lossy;
        if (!__TsStringMapToNativeLossy(t_string->chars, t_count, t_lossy, t_native_count))
            return false;
        t_native = t_lossy;
    }
    // Reached by immutable strings, whether or not the conversion lost anything, and by mutable
    // strings with characters that have no native form.
    t_string->native_copy = static_cast<char_t *>(t_native);
    t_string->native_copy_length = t_native_count;
    return true;
}

// Unlike __TsStringNativize, this leaves a UTF-16 source and its cached rendering alone and
// returns a separate native string. A source that is already native is simply copied.
bool TsStringNativeCopy(TsStringRef p_string, TsStringRef &r_copy)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_text))
        return TsStringCopy(p_string, r_copy);
    char_t *t_native;
    uindex_t t_count;
    if (!__TsStringMapToNativeLossy(t_text->chars, t_text->char_count, t_native, t_count))
        return false;
    if (!TsStringCreateWithNativeCharsAndRelease(t_native, t_count, r_copy))
    {
        // The creation function frees the characters on success only, so they are freed here when
        // it fails.
        TsMemoryDeallocate(t_native);
        return false;
    }
    return true;
}

// [SECTION] Accessors

uindex_t TsStringGetLength(TsStringRef p_string)
{
    return __TsStringResolve(p_string)->char_count;
}

// Accepts null as empty, whereas TsStringGetLength needs a string.
bool TsStringIsEmpty(TsStringRef p_string)
{
    return p_string == nullptr || TsStringGetLength(p_string) == 0;
}

bool TsStringIsMutable(TsStringRef p_string)
{
    // Reads the string's own flags without resolving: the record behind an indirect string is
    // immutable, so looking there would give the wrong answer.
    return (p_string->flags & kTsStringFlagMutable) != 0;
}

bool TsStringIsNative(TsStringRef p_string)
{
    return __TsStringIsNative(__TsStringResolve(p_string));
}

bool TsStringIsSimple(TsStringRef p_string)
{
    return (__TsStringResolve(p_string)->flags & kTsStringFlagSimple) != 0;
}

bool TsStringIsUncombined(TsStringRef p_string)
{
    return (__TsStringResolve(p_string)->flags & kTsStringFlagUncombined) != 0;
}

// The index is not checked and must be below the length. Native characters are mapped to UTF-16,
// so callers need not know how the text is stored.
unichar_t TsStringGetCharAtIndex(TsStringRef p_string, uindex_t p_index)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_text))
        return TsUnicodeCharMapFromNative(t_text->native_chars[p_index]);
    return t_text->chars[p_index];
}

char_t TsStringGetNativeCharAtIndex(TsStringRef p_string, uindex_t p_index)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_text))
        return t_text->native_chars[p_index];
    return TsUnicodeCharMapToNativeLossy(t_text->chars[p_index]);
}

// r_chars needs room for the clamped range, whose length is returned. No terminator is written.
uindex_t TsStringGetChars(TsStringRef p_string, TsRange p_range, unichar_t *r_chars)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    TsRange t_range = __TsStringClampRange(t_text->char_count, p_range);
    if (__TsStringIsNative(t_text))
        TsUnicodeCharsMapFromNative(t_text->native_chars + t_range.offset, t_range.length, r_chars);
    else
        memcpy(r_chars, t_text->chars + t_range.offset, size_t(t_range.length) * sizeof(unichar_t));
    return t_range.length;
}

const char_t *TsStringGetNativeCharPtr(TsStringRef p_string)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    // UTF-16 text gives null here instead of being converted; TsStringGetNativeCharPtrAndLength is
    // the call that converts.
    if (!__TsStringIsNative(__TsStringResolve(p_string)))
        return nullptr;
    // If there is no memory for a private buffer, the shared text is lent instead. It has the same
    // characters but belongs to the shared record.
    if (!__TsStringResolveIndirect(t_string))
        return t_string->string->native_chars;
    return t_string->native_chars;
}

// Asking for this pointer turns a native string into a UTF-16 one, and a null result means that
// there was no memory for that.
const unichar_t *TsStringGetCharPtr(TsStringRef p_string)
{
    if (!__TsStringUnnativize(p_string))
        return nullptr;
    return __TsStringImp(p_string)->chars;
}

// The pointer belongs to the string and must not be freed by the caller; a later edit may move or
// drop what it points to.
const char_t *TsStringGetNativeCharPtrAndLength(TsStringRef p_string, uindex_t &r_length)
{
    if (!__TsStringNativize(p_string))
    {
        // Out of memory: a UTF-16 string has no native characters to offer.
        __TsStringImpl *t_text = __TsStringResolve(p_string);
        if (!__TsStringIsNative(t_text))
        {
            r_length = 0;
            return reinterpret_cast<const char_t *>("");
        }
        r_length = t_text->char_count;
        return t_text->native_chars;
    }
    __TsStringImpl *t_string = __TsStringImp(p_string);
    // Conversion has left the string direct, so its own fields are read without resolving.
    if (__TsStringIsNative(t_string))
    {
        r_length = t_string->char_count;
        return t_string->native_chars;
    }
    // The length of the rendering can differ from the string's: a lone surrogate pair is 2 units
    // long but 1 byte here.
    r_length = t_string->native_copy_length;
    return t_string->native_copy;
}

const char_t *TsStringNativize(TsStringRef p_string)
{
    uindex_t t_length;
    return TsStringGetNativeCharPtrAndLength(p_string, t_length);
}

const char *TsStringGetCString(TsStringRef p_string)
{
    if (p_string == nullptr)
        return nullptr;
    // No length is returned, so a reader that stops at the first NUL misses whatever follows a NUL
    // inside the text.
    return reinterpret_cast<const char *>(TsStringNativize(p_string));
}

bool TsStringIsValidSurrogatePair(TsStringRef p_string, uindex_t p_index)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    // The index is widened before 1 is added, so the largest 32-bit index does not wrap to 0 and
    // pass. The last unit fails as well, having no partner.
    if (__TsStringIsNative(t_text) || uint64_t(p_index) + 1 >= t_text->char_count)
        return false;
    unichar_t t_high = t_text->chars[p_index];
    unichar_t t_low = t_text->chars[p_index + 1];
    return t_high >= 0xD800 && t_high <= 0xDBFF && t_low >= 0xDC00 && t_low <= 0xDFFF;
}

codepoint_t TsStringSurrogatesToCodepoint(unichar_t p_high, unichar_t p_low)
{
    // Each half gives its low 10 bits: D83D and DE00 give 0x3D and 0x200, joined as 0xF600, and
    // adding 0x10000 makes 0x1F600. The halves are not checked, so callers test them first with
    // TsStringIsValidSurrogatePair or the like.
    return ((codepoint_t(p_high & 0x3FF) << 10) | codepoint_t(p_low & 0x3FF)) + 0x10000;
}

// The first strong character decides, looking through FSI as the bidi
// algorithm does; native text is always left to right.
bool TsStringResolvesLeftToRight(TsStringRef p_string)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    // UTF-16 text marked as able to be native is treated like native text, which saves the scan.
    if (__TsStringIsNative(t_text) || (t_text->flags & kTsStringFlagCanBeNative) != 0)
        return true;
    return !TsBidiFirstStrongIsolate(p_string, 0);
}

// [SECTION] Value hooks and start-up

void __TsStringDestroy(TsStringRef p_string)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    // An indirect string owns one reference to the shared record and no buffer, so it must not go
    // on to the frees below.
    if (__TsStringIsIndirect(t_string))
    {
        TsValueRelease(static_cast<TsStringRef>(t_string->string));
        return;
    }
    __TsStringDropNativeCopy(t_string);
    TsMemoryDeallocate(t_string->native_chars);
}

// Puts the text between double quotes for display. Quotes inside the text are not escaped.
bool __TsStringCopyDescription(TsStringRef p_string, TsStringRef &r_description)
{
    TsStringRef t_description;
    if (!TsStringCreateMutable(TsStringGetLength(p_string) + 2, t_description))
        return false;
    // The steps stop at the first failure. The copy comes last because its success uses up the
    // reference to t_description; until then that reference has to be released here.
    if (!TsStringAppendNativeChar(t_description, '"') ||
        !TsStringAppend(t_description, p_string) ||
        !TsStringAppendNativeChar(t_description, '"') ||
        !TsStringCopyAndRelease(t_description, r_description))
    {
        TsValueRelease(t_description);
        return false;
    }
    return true;
}

uint32_t __TsStringHash(TsStringRef p_string)
{
    // Hashing and __TsStringIsEqualTo use the same exact option, which hashed lookup needs: equal
    // strings must have equal hashes.
    return TsStringHash(p_string, kTsUnicodeCompareOptionExact);
}

bool __TsStringIsEqualTo(TsStringRef p_left, TsStringRef p_right)
{
    return TsStringIsEqualTo(p_left, p_right, kTsUnicodeCompareOptionExact);
}

// With p_release set, the caller's reference is used up on success and kept on failure, as in
// TsStringCopyAndRelease.
bool __TsStringImmutableCopy(TsStringRef p_string, bool p_release, TsStringRef &r_copy)
{
    return p_release ? TsStringCopyAndRelease(p_string, r_copy) : TsStringCopy(p_string, r_copy);
}

bool __TsStringInitialize()
{
    struct
    {
        TsStringRef *constant;
        const char *text;
    } t_constants[] = {
        {&kTsEmptyString, ""},   {&kTsTrueString, "true"}, {&kTsFalseString, "false"},
        {&kTsMixedString, "mixed"}, {&kTsCommaString, ","}, {&kTsLineEndString, "\n"},
        {&kTsTabString, "\t"},
    };
    // Each string is written straight into its global. A failure stops the loop, leaving the
    // earlier constants set and the later ones null.
    for (auto &t_constant : t_constants)
        if (!TsStringCreateWithCString(t_constant.text, *t_constant.constant))
            return false;
    return true;
}

void __TsStringFinalize()
{
    // The reverse of the creation order, so the empty string, which other code shares, goes last.
    TsStringRef *t_constants[] = {&kTsTabString, &kTsLineEndString, &kTsCommaString, &kTsMixedString,
                                  &kTsFalseString, &kTsTrueString, &kTsEmptyString};
    for (TsStringRef *t_constant : t_constants)
    {
        TsValueRelease(*t_constant);
        *t_constant = nullptr;
    }
    if (s_grapheme_iterator != nullptr)
    {
        TsICU().ubrk_close(s_grapheme_iterator);
        // Set to null so that a conversion after a new start opens a fresh iterator instead of
        // using the closed one.
        s_grapheme_iterator = nullptr;
    }
}
