// Locales and break iterators: a reference-counted wrapper of an ICU locale
// that creates each kind of ICU break iterator once and keeps it, since
// creating one is costly; handles share it and own only their text copy.
// The ICU locale itself is made when first asked for, so that making the
// basic locale at start-up does not load ICU.

#include "foundation/foundation-private.h"
#include "foundation/foundation-icu.h"

#include <cstring>
#include <mutex>

#include <unicode/utf16.h>

struct __TsLocale
{
    uint32_t references;                                   // starts at 1
    char *identifier;                                      // owned: the name it was made with
    icu::Locale *locale;                                   // owned block; the ICU locale is made in it
    std::atomic<bool> made;                                // once the ICU locale is made
    UBreakIterator *iterators[kTsBreakIteratorTypeCount]; // owned, made on first use
};

struct __TsBreakIterator
{
    UBreakIterator *iterator; // the locale's, shared
    unichar_t *text;          // owned copy of the text last given, or null
};

TsLocaleRef kTsLocaleBasic = nullptr;

// [SECTION] Locales

static bool __TsLocaleCreateWithIdentifier(const char *p_identifier, TsLocaleRef &r_locale)
{
    __TsLocale *t_locale;
    if (!TsMemoryNew(t_locale))
        return false;
    void *t_block;
    size_t t_length = strlen(p_identifier);
    if (!TsMemoryNew(sizeof(icu::Locale), t_block))
    {
        TsMemoryDelete(t_locale);
        return false;
    }
    void *t_identifier;
    if (!TsMemoryAllocateCopy(p_identifier, t_length + 1, t_identifier))
    {
        TsMemoryDelete(t_block);
        TsMemoryDelete(t_locale);
        return false;
    }
    // An identifier ICU does not know still makes a locale (ICU falls back
    // to the root data), so making it later cannot fail.
    t_locale->locale = static_cast<icu::Locale *>(t_block);
    t_locale->identifier = static_cast<char *>(t_identifier);
    t_locale->references = 1;
    r_locale = t_locale;
    return true;
}

// Locales may be shared between threads; the ICU locale is made once.
static std::mutex s_locale_make_lock;

static const icu::Locale &__TsLocaleGetMade(TsLocaleRef p_locale)
{
    if (!p_locale->made.load(std::memory_order_acquire))
    {
        const TsICUFunctions &t_icu = TsICU();
        std::lock_guard<std::mutex> t_lock(s_locale_make_lock);
        if (!p_locale->made.load(std::memory_order_relaxed))
        {
            t_icu.locale_construct(p_locale->locale, p_locale->identifier, nullptr, nullptr, nullptr);
            p_locale->made.store(true, std::memory_order_release);
        }
    }
    return *p_locale->locale;
}

bool TsLocaleCreateWithName(TsStringRef p_name, TsLocaleRef &r_locale)
{
    if (TsStringIsEqualToCString(p_name, "en_US", kTsUnicodeCompareOptionExact))
        return __TsLocaleCreateWithIdentifier("en_US", r_locale);

    char *t_identifier;
    if (!TsStringConvertToCString(p_name, t_identifier))
        return false;
    bool t_success = __TsLocaleCreateWithIdentifier(t_identifier, r_locale);
    TsMemoryDeallocate(t_identifier);
    return t_success;
}

TsLocaleRef TsLocaleRetain(TsLocaleRef p_locale)
{
    p_locale->references += 1;
    return p_locale;
}

void TsLocaleRelease(TsLocaleRef p_locale)
{
    if (p_locale == nullptr)
        return;
    if (--p_locale->references > 0)
        return;
    // Iterators and the ICU locale exist only once ICU is loaded.
    if (p_locale->made.load(std::memory_order_acquire))
    {
        const TsICUFunctions &t_icu = TsICU();
        for (uint32_t i = 0; i < kTsBreakIteratorTypeCount; i++)
            if (p_locale->iterators[i] != nullptr)
                t_icu.ubrk_close(p_locale->iterators[i]);
        t_icu.locale_destruct(p_locale->locale);
    }
    TsMemoryDelete(p_locale->locale);
    TsMemoryDeallocate(p_locale->identifier);
    TsMemoryDelete(p_locale);
}

const icu::Locale *TsLocaleGetICULocale(TsLocaleRef p_locale)
{
    return p_locale != nullptr ? &__TsLocaleGetMade(p_locale) : nullptr;
}

const char *__TsLocaleGetIdentifier(TsLocaleRef p_locale)
{
    return p_locale != nullptr ? __TsLocaleGetMade(p_locale).getName() : "";
}

// [SECTION] Break iterators

bool TsLocaleBreakIteratorCreate(TsLocaleRef p_locale, TsBreakIteratorType p_type, TsBreakIteratorRef &r_iterator)
{
    if (p_locale == nullptr || p_type >= kTsBreakIteratorTypeCount)
        return false;

    if (p_locale->iterators[p_type] == nullptr)
    {
        // ICU makes the iterator for a locale named so as for the locale
        // object: from its name.
        const char *t_where = __TsLocaleGetMade(p_locale).getName();
        UBreakIteratorType t_kind = UBRK_CHARACTER;
        switch (p_type)
        {
        case kTsBreakIteratorTypeCharacter: t_kind = UBRK_CHARACTER; break;
        case kTsBreakIteratorTypeWord: t_kind = UBRK_WORD; break;
        case kTsBreakIteratorTypeLine: t_kind = UBRK_LINE; break;
        case kTsBreakIteratorTypeSentence: t_kind = UBRK_SENTENCE; break;
        case kTsBreakIteratorTypeTitle: t_kind = UBRK_TITLE; break;
        }
        UErrorCode t_status = U_ZERO_ERROR;
        UBreakIterator *t_iterator = TsICU().ubrk_open(t_kind, t_where, nullptr, 0, &t_status);
        if (U_FAILURE(t_status) || t_iterator == nullptr)
        {
            if (t_iterator != nullptr)
                TsICU().ubrk_close(t_iterator);
            return false;
        }
        p_locale->iterators[p_type] = t_iterator;
    }

    __TsBreakIterator *t_handle;
    if (!TsMemoryNew(t_handle))
        return false;
    t_handle->iterator = p_locale->iterators[p_type];
    t_handle->text = nullptr;
    r_iterator = t_handle;
    return true;
}

void TsLocaleBreakIteratorRelease(TsBreakIteratorRef p_iterator)
{
    if (p_iterator == nullptr)
        return;
    TsMemoryDeleteArray(p_iterator->text);
    TsMemoryDelete(p_iterator);
}

bool TsLocaleBreakIteratorSetText(TsBreakIteratorRef p_iterator, TsStringRef p_string)
{
    unichar_t *t_chars;
    uindex_t t_count;
    if (!TsStringConvertToUnicode(p_string, t_chars, t_count))
        return false;

    // The iterator keeps a reference to the text: hand it the new copy
    // before freeing the old one.
    UErrorCode t_status = U_ZERO_ERROR;
    TsICU().ubrk_setText(p_iterator->iterator, reinterpret_cast<const UChar *>(t_chars), int32_t(t_count), &t_status);
    TsMemoryDeleteArray(p_iterator->text);
    p_iterator->text = t_chars;
    return true;
}

static inline int32_t __TsBreakIteratorResult(int32_t p_position)
{
    return p_position == UBRK_DONE ? -1 : p_position;
}

int32_t TsLocaleBreakIteratorAdvance(TsBreakIteratorRef p_iterator)
{
    return __TsBreakIteratorResult(TsICU().ubrk_next(p_iterator->iterator));
}

int32_t TsLocaleBreakIteratorNext(TsBreakIteratorRef p_iterator, uindex_t p_count)
{
    // The boundary [p_count] on, as ICU's next(n) finds it: none past the
    // last, and the current one for a count of 0.
    const TsICUFunctions &t_icu = TsICU();
    int32_t t_count = p_count > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(p_count);
    if (t_count == 0)
        return __TsBreakIteratorResult(t_icu.ubrk_current(p_iterator->iterator));
    int32_t t_result = 0;
    for (; t_count > 0 && t_result != UBRK_DONE; t_count--)
        t_result = t_icu.ubrk_next(p_iterator->iterator);
    return __TsBreakIteratorResult(t_result);
}

bool TsLocaleBreakIteratorIsBoundary(TsBreakIteratorRef p_iterator, uindex_t p_index)
{
    return TsICU().ubrk_isBoundary(p_iterator->iterator, int32_t(p_index)) != 0;
}

int32_t TsLocaleBreakIteratorBefore(TsBreakIteratorRef p_iterator, uindex_t p_index)
{
    return __TsBreakIteratorResult(TsICU().ubrk_preceding(p_iterator->iterator, int32_t(p_index)));
}

int32_t TsLocaleBreakIteratorAfter(TsBreakIteratorRef p_iterator, uindex_t p_index)
{
    return __TsBreakIteratorResult(TsICU().ubrk_following(p_iterator->iterator, int32_t(p_index)));
}

bool TsLocaleWordBreakIteratorAdvance(TsStringRef p_string, TsBreakIteratorRef p_iterator, TsRange &x_range)
{
    uindex_t t_length = TsStringGetLength(p_string);
    uindex_t t_start = x_range.offset + x_range.length;
    for (;;)
    {
        int32_t t_boundary = TsLocaleBreakIteratorAdvance(p_iterator);
        if (t_boundary < 0)
            return false;
        uindex_t t_end = uindex_t(t_boundary) < t_length ? uindex_t(t_boundary) : t_length;
        for (uindex_t i = t_start; i < t_end;)
        {
            codepoint_t t_codepoint = TsStringGetCharAtIndex(p_string, i);
            uindex_t t_units = 1;
            if (TsStringIsValidSurrogatePair(p_string, i))
            {
                t_codepoint = TsUnicodeSurrogatesToCodepoint(unichar_t(t_codepoint), TsStringGetCharAtIndex(p_string, i + 1));
                t_units = 2;
            }
            if (TsStringCodepointIsWordPart(t_codepoint))
            {
                x_range = TsRangeMake(t_start, uindex_t(t_boundary) - t_start);
                return true;
            }
            i += t_units;
        }
        t_start = uindex_t(t_boundary);
    }
}

// [SECTION] Start-up

bool __TsLocaleInitialize()
{
    // ICU itself starts when first loaded (with u_init), and the basic
    // locale's ICU locale when first asked for.
    // The name is an ordinary string rather than a permanent one, so that
    // shut-down leaves nothing behind.
    TsStringRef t_name;
    if (!TsStringCreateWithCString("en_US", t_name))
        return false;
    bool t_made = TsLocaleCreateWithName(t_name, kTsLocaleBasic);
    TsValueRelease(t_name);
    return t_made;
}

void __TsLocaleFinalize()
{
    TsLocaleRelease(kTsLocaleBasic);
    kTsLocaleBasic = nullptr;
}
