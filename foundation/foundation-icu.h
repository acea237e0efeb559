// ICU, loaded when first needed through tables of the functions the engine
// calls: a run that never handles text beyond the native character set does
// not map and relocate ICU's libraries (nor the C++ library they need).
// libicuuc holds the character properties, case mapping, normalisation,
// break iterators, converters and locales; libicui18n the collation and
// date formats.
//
// Call through a table: TsICU().u_foldCase(...), TsICUI18n().ucol_open(...).
// The first call loads the library; a library or function that cannot be
// found ends the process with a message naming it, as the loader does for a
// library the program is linked with.

#ifndef TS_FOUNDATION_ICU_H
#define TS_FOUNDATION_ICU_H

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/udat.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/locid.h>

#include <atomic>

// Every function of libicuuc the engine calls. The engine is not linked with
// the library, so one left out fails the engine's link. (ICU's headers rename
// each to its versioned name, u_foldCase_72 and so on; the tables hold and
// look up the versioned names.)
#define TS_ICU_UC_FUNCTIONS(X)   \
    X(u_init)                    \
    X(u_charDirection)           \
    X(u_charMirror)              \
    X(u_charName)                \
    X(u_charType)                \
    X(u_foldCase)                \
    X(u_getBidiPairedBracket)    \
    X(u_getCombiningClass)       \
    X(u_getIntPropertyValue)     \
    X(u_getNumericValue)         \
    X(u_getPropertyValueName)    \
    X(u_hasBinaryProperty)       \
    X(u_ispunct)                 \
    X(u_strCompare)              \
    X(u_strFoldCase)             \
    X(u_strToLower)              \
    X(u_strToUpper)              \
    X(u_strToUTF8WithSub)        \
    X(u_tolower)                 \
    X(u_totitle)                 \
    X(u_toupper)                 \
    X(ubrk_open)                 \
    X(ubrk_close)                \
    X(ubrk_setText)              \
    X(ubrk_first)                \
    X(ubrk_next)                 \
    X(ubrk_current)              \
    X(ubrk_preceding)            \
    X(ubrk_following)            \
    X(ubrk_isBoundary)           \
    X(ucnv_open)                 \
    X(ucnv_reset)                \
    X(ucnv_setFallback)          \
    X(ucnv_setSubstChars)        \
    X(ucnv_fromUnicode)          \
    X(ucnv_toUnicode)            \
    X(unorm2_getNFCInstance)     \
    X(unorm2_getNFDInstance)     \
    X(unorm2_getNFKCInstance)    \
    X(unorm2_getNFKDInstance)    \
    X(unorm2_normalize)          \
    X(uscript_getScript)

// Every function of libicui18n the engine calls.
#define TS_ICU_I18N_FUNCTIONS(X) \
    X(ucol_open)                 \
    X(ucol_close)                \
    X(ucol_setStrength)          \
    X(ucol_setAttribute)         \
    X(ucol_strcoll)              \
    X(udat_open)                 \
    X(udat_close)                \
    X(udat_toPattern)            \
    X(udat_countSymbols)         \
    X(udat_getSymbols)

#define TS_ICU_FUNCTION_POINTER(name) decltype(&::name) name;
struct TsICUFunctions
{
    TS_ICU_UC_FUNCTIONS(TS_ICU_FUNCTION_POINTER)
    // ICU's locale class has no C counterpart that keeps its exact reading
    // of a name (what getName() answers, when it is bogus): its constructor
    // and destructor are looked up by their C++ names and called on storage
    // of the caller's. Every other member the engine uses is inline.
    void (*locale_construct)(icu::Locale *r_locale, const char *p_language, const char *p_country,
                             const char *p_variant, const char *p_keywords);
    void (*locale_destruct)(icu::Locale *p_locale);
};
struct TsICUI18nFunctions
{
    TS_ICU_I18N_FUNCTIONS(TS_ICU_FUNCTION_POINTER)
};
#undef TS_ICU_FUNCTION_POINTER

// Each written once, under a lock, before its flag is set; read without a
// lock after that.
extern TsICUFunctions g_ts_icu;
extern std::atomic<bool> g_ts_icu_loaded;
extern TsICUI18nFunctions g_ts_icu_i18n;
extern std::atomic<bool> g_ts_icu_i18n_loaded;

// Load a library and fill its table if that is not done yet (libicuuc is
// started with u_init once loaded); do not return when the library or one
// of its functions is missing.
void TsICULoad();
void TsICUI18nLoad();

inline const TsICUFunctions &TsICU()
{
    if (!g_ts_icu_loaded.load(std::memory_order_acquire))
        TsICULoad();
    return g_ts_icu;
}

inline const TsICUI18nFunctions &TsICUI18n()
{
    if (!g_ts_icu_i18n_loaded.load(std::memory_order_acquire))
        TsICUI18nLoad();
    return g_ts_icu_i18n;
}

// True once libicuuc is loaded: what needs ICU only to undo something ICU
// made can skip it when nothing loaded the library.
inline bool TsICUIsLoaded()
{
    return g_ts_icu_loaded.load(std::memory_order_acquire);
}

#endif
