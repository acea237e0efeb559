// Locales and break iterators: a reference-counted wrapper of an ICU locale
// that creates each kind of ICU break iterator once and keeps it, since
// creating one is costly; handles share it and own only their text copy.

#include "foundation/foundation-private.h"

#include <new>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uclean.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

struct __TsLocale
{
    uint32_t references;                                       // starts at 1
    icu::Locale *locale;                                       // owned
    icu::BreakIterator *iterators[kTsBreakIteratorTypeCount]; // owned, made on first use
};

struct __TsBreakIterator
{
    icu::BreakIterator *iterator; // the locale's, shared
    icu::UnicodeString *text;     // owned copy of the text last given, or null
};

TsLocaleRef kTsLocaleBasic = nullptr;

// [SECTION] Locales

static bool __TsLocaleCreateWithIdentifier(const char *p_identifier, TsLocaleRef &r_locale)
{
    __TsLocale *t_locale;
    if (!TsMemoryNew(t_locale))
        return false;
    void *t_block;
    if (!TsMemoryNew(sizeof(icu::Locale), t_block))
    {
        TsMemoryDelete(t_locale);
        return false;
    }
    // An identifier ICU does not know still makes a locale (ICU falls back
    // to the root data), so creation itself cannot fail here.
    t_locale->locale = new (t_block) icu::Locale(p_identifier);
    t_locale->references = 1;
    r_locale = t_locale;
    return true;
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
    for (uint32_t i = 0; i < kTsBreakIteratorTypeCount; i++)
        delete p_locale->iterators[i];
    p_locale->locale->~Locale();
    TsMemoryDelete(p_locale->locale);
    TsMemoryDelete(p_locale);
}

const icu::Locale *TsLocaleGetICULocale(TsLocaleRef p_locale)
{
    return p_locale != nullptr ? p_locale->locale : nullptr;
}

const char *__TsLocaleGetIdentifier(TsLocaleRef p_locale)
{
    return p_locale != nullptr ? p_locale->locale->getName() : "";
}

// [SECTION] Break iterators

bool TsLocaleBreakIteratorCreate(TsLocaleRef p_locale, TsBreakIteratorType p_type, TsBreakIteratorRef &r_iterator)
{
    if (p_locale == nullptr || p_type >= kTsBreakIteratorTypeCount)
        return false;

    if (p_locale->iterators[p_type] == nullptr)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        icu::BreakIterator *t_iterator = nullptr;
        const icu::Locale &t_where = *p_locale->locale;
        switch (p_type)
        {
        case kTsBreakIteratorTypeCharacter: t_iterator = icu::BreakIterator::createCharacterInstance(t_where, t_status); break;
        case kTsBreakIteratorTypeWord: t_iterator = icu::BreakIterator::createWordInstance(t_where, t_status); break;
        case kTsBreakIteratorTypeLine: t_iterator = icu::BreakIterator::createLineInstance(t_where, t_status); break;
        case kTsBreakIteratorTypeSentence: t_iterator = icu::BreakIterator::createSentenceInstance(t_where, t_status); break;
        case kTsBreakIteratorTypeTitle: t_iterator = icu::BreakIterator::createTitleInstance(t_where, t_status); break;
        }
        if (U_FAILURE(t_status) || t_iterator == nullptr)
        {
            delete t_iterator;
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

static void __TsBreakIteratorDeleteText(icu::UnicodeString *p_text)
{
    if (p_text == nullptr)
        return;
    p_text->~UnicodeString();
    TsMemoryDelete(p_text);
}

void TsLocaleBreakIteratorRelease(TsBreakIteratorRef p_iterator)
{
    if (p_iterator == nullptr)
        return;
    __TsBreakIteratorDeleteText(p_iterator->text);
    TsMemoryDelete(p_iterator);
}

bool TsLocaleBreakIteratorSetText(TsBreakIteratorRef p_iterator, TsStringRef p_string)
{
    unichar_t *t_chars;
    uindex_t t_count;
    if (!TsStringConvertToUnicode(p_string, t_chars, t_count))
        return false;

    void *t_block;
    if (!TsMemoryNew(sizeof(icu::UnicodeString), t_block))
    {
        TsMemoryDeleteArray(t_chars);
        return false;
    }
    icu::UnicodeString *t_text = new (t_block) icu::UnicodeString(reinterpret_cast<const UChar *>(t_chars), int32_t(t_count));
    TsMemoryDeleteArray(t_chars);
    if (t_text->isBogus())
    {
        __TsBreakIteratorDeleteText(t_text);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }

    // The iterator keeps a reference to the text: hand it the new copy
    // before freeing the old one.
    p_iterator->iterator->setText(*t_text);
    __TsBreakIteratorDeleteText(p_iterator->text);
    p_iterator->text = t_text;
    return true;
}

static inline int32_t __TsBreakIteratorResult(int32_t p_position)
{
    return p_position == icu::BreakIterator::DONE ? -1 : p_position;
}

int32_t TsLocaleBreakIteratorAdvance(TsBreakIteratorRef p_iterator)
{
    return __TsBreakIteratorResult(p_iterator->iterator->next());
}

int32_t TsLocaleBreakIteratorNext(TsBreakIteratorRef p_iterator, uindex_t p_count)
{
    int32_t t_count = p_count > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(p_count);
    return __TsBreakIteratorResult(p_iterator->iterator->next(t_count));
}

bool TsLocaleBreakIteratorIsBoundary(TsBreakIteratorRef p_iterator, uindex_t p_index)
{
    return p_iterator->iterator->isBoundary(int32_t(p_index)) != 0;
}

int32_t TsLocaleBreakIteratorBefore(TsBreakIteratorRef p_iterator, uindex_t p_index)
{
    return __TsBreakIteratorResult(p_iterator->iterator->preceding(int32_t(p_index)));
}

int32_t TsLocaleBreakIteratorAfter(TsBreakIteratorRef p_iterator, uindex_t p_index)
{
    return __TsBreakIteratorResult(p_iterator->iterator->following(int32_t(p_index)));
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
    // ICU's own start-up; an error here only means data loads lazily.
    UErrorCode t_status = U_ZERO_ERROR;
    u_init(&t_status);
    // The name is an ordinary string rather than a permanent one, so that
    // shut-down leaves nothing behind.
    TsStringRef t_name;
    if (TsStringCreateWithCString("en_US", t_name))
    {
        TsLocaleCreateWithName(t_name, kTsLocaleBasic);
        TsValueRelease(t_name);
    }
    return true;
}

void __TsLocaleFinalize()
{
    TsLocaleRelease(kTsLocaleBasic);
    kTsLocaleBasic = nullptr;
}
