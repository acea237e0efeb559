// ICU's collation and date-format library (libicui18n), loaded when first
// needed through a table of the functions the engine calls: a run that
// never sorts internationally or reads a named locale's date formats does
// not map and relocate it. The rest of ICU (libicuuc) is linked as usual.
//
// Call through the table: TsICUI18n().ucol_open(...). The first call loads
// the library; a library or function that cannot be found ends the process
// with a message naming it, as the loader does for a library the program is
// linked with.

#ifndef TS_FOUNDATION_ICU_H
#define TS_FOUNDATION_ICU_H

#include <unicode/ucol.h>
#include <unicode/udat.h>

#include <atomic>

// Every function of libicui18n the engine calls. The engine is not linked
// with the library, so one left out fails the engine's link. (ICU's headers
// rename each to its versioned name, ucol_open_72 and so on; the table holds
// and looks up the versioned names.)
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
struct TsICUI18nFunctions
{
    TS_ICU_I18N_FUNCTIONS(TS_ICU_FUNCTION_POINTER)
};
#undef TS_ICU_FUNCTION_POINTER

// Written once, under a lock, before the flag is set; read without a lock
// after that.
extern TsICUI18nFunctions g_ts_icu_i18n;
extern std::atomic<bool> g_ts_icu_i18n_loaded;

// Loads libicui18n and fills the table if that is not done yet; does not
// return when the library or one of its functions is missing.
void TsICUI18nLoad();

inline const TsICUI18nFunctions &TsICUI18n()
{
    if (!g_ts_icu_i18n_loaded.load(std::memory_order_acquire))
        TsICUI18nLoad();
    return g_ts_icu_i18n;
}

#endif
