// The services this system has no counterpart for (program events, alternate
// languages, resource forks), the desktop answers of the web-serving
// settings, and the network-interface and localised-comparison helpers.

#include "system/system_desktop.h"
#include "system/system-private.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Functions with an r_error parameter hand this text back as a new string; the others that report
// it put it in the system result.
const char kNotSupported[] = "not supported";

// True means only that the error text was created. The resource functions that return this value
// therefore report true for an operation that was refused, and a caller has to look at r_error to
// know.
bool SetNotSupported(TsStringRef &r_error)
{
    return TsStringCreateWithCString(kNotSupported, r_error);
}

// Hands the caller its own reference to the shared empty string, to be released like any other
// string. It has no failing path, which is why several callers ignore the return value.
bool SetEmpty(TsStringRef &r_string)
{
    r_string = TsValueRetain(kTsEmptyString);
    return true;
}

} // namespace

// [SECTION] Events to and from other programs, alternate languages

void TsS_send(TsStringRef p_message, TsStringRef p_program, TsStringRef p_event_type, bool p_wait)
{
    TsSystemResultSetCString(kNotSupported);
}

void TsS_reply(TsStringRef p_message, TsStringRef p_keyword, bool p_error)
{
    TsSystemResultSetCString(kNotSupported);
}

void TsS_request_ae(TsStringRef p_keyword, uint16_t p_what, TsStringRef &r_text)
{
    SetEmpty(r_text);
    TsSystemResultSetCString(kNotSupported);
}

// Returns true although no program was asked anything: the refusal shows only in the system
// result, next to an empty r_text.
bool TsS_request_program(TsStringRef p_expression, TsStringRef p_program, TsStringRef &r_text)
{
    SetEmpty(r_text);
    TsSystemResultSetCString(kNotSupported);
    return true;
}

void TsS_doalternatelanguage(TsStringRef p_script, TsStringRef p_language)
{
    TsSystemResultSetCString(kNotSupported);
}

// The list has no entries, so false can only mean that creating it failed.
bool TsS_alternatelanguages(TsListRef &r_list)
{
    return TsListCreateMutable('\n', r_list);
}

// [SECTION] Resource forks

bool TsS_setresource(TsStringRef p_file, TsStringRef p_type, TsStringRef p_id, TsStringRef p_name, TsStringRef p_flags, TsStringRef p_data, TsStringRef &r_error)
{
    return SetNotSupported(r_error);
}

bool TsS_getresource(TsStringRef p_file, TsStringRef p_type, TsStringRef p_id_or_name, TsStringRef &r_data, TsStringRef &r_error)
{
    SetEmpty(r_data);
    if (SetNotSupported(r_error))
        return true;
    // Without an error text the call fails as a whole, so the empty string set above is released
    // and cleared, and the caller is left with nothing to release.
    TsValueRelease(r_data);
    r_data = nullptr;
    return false;
}

bool TsS_getresources(TsStringRef p_file, TsStringRef p_type, TsListRef &r_list, TsStringRef &r_error)
{
    // The list stays null even when the function returns true, so r_list must be tested before it
    // is used.
    r_list = nullptr;
    return SetNotSupported(r_error);
}

bool TsS_copyresource(TsStringRef p_source, TsStringRef p_destination, TsStringRef p_type, TsStringRef p_id_or_name, TsStringRef p_new_id, TsStringRef &r_error)
{
    return SetNotSupported(r_error);
}

bool TsS_deleteresource(TsStringRef p_file, TsStringRef p_type, TsStringRef p_id_or_name, TsStringRef &r_error)
{
    return SetNotSupported(r_error);
}

void TsS_copyresourcefork(TsStringRef p_source, TsStringRef p_destination)
{
    // Nothing is reported even where forks exist.
}

void TsS_loadresfile(TsStringRef p_path, TsStringRef &r_data)
{
    SetEmpty(r_data);
    TsSystemResultSetCString(kNotSupported);
}

void TsS_saveresfile(TsStringRef p_path, TsDataRef p_data)
{
    TsSystemResultSetCString(kNotSupported);
}

// [SECTION] Settings of the web-serving engine, on the desktop

bool TsS_put_binary(uint32_t p_kind, TsDataRef p_data)
{
    return false;
}

void TsS_set_errormode(uint32_t p_mode) {} // ignored by the desktop system layer
uint32_t TsS_get_errormode()
{
    return 0;
}

void TsS_set_outputtextencoding(uint32_t p_encoding) {} // ignored by the desktop system layer
// The setters in this group store nothing, so this answer stays 2, the error mode 0 and the line
// endings 1, whatever was set before.
uint32_t TsS_get_outputtextencoding()
{
    return 2;
}

void TsS_set_outputlineendings(uint32_t p_endings) {} // ignored by the desktop system layer
uint32_t TsS_get_outputlineendings()
{
    return 1;
}

// Like the other session setters, this reports success and drops the value: after any of them the
// string getters still give an empty string and the lifetime is still 0.
bool TsS_set_session_save_path(TsStringRef p_path)
{
    return true;
}

bool TsS_set_session_name(TsStringRef p_name)
{
    return true;
}

bool TsS_set_session_id(TsStringRef p_id)
{
    return true;
}

bool TsS_set_session_lifetime(uint32_t p_lifetime)
{
    return true;
}

bool TsS_get_session_save_path(TsStringRef &r_path)
{
    return SetEmpty(r_path);
}

bool TsS_get_session_name(TsStringRef &r_name)
{
    return SetEmpty(r_name);
}

bool TsS_get_session_id(TsStringRef &r_id)
{
    return SetEmpty(r_id);
}

uint32_t TsS_get_session_lifetime()
{
    return 0;
}

// The URL hooks do nothing: the URL commands are served by script handlers.
void TsS_deleteurl(void *p_object, TsStringRef p_url) {}
void TsS_unloadurl(void *p_object, TsStringRef p_url) {}
void TsS_geturl(void *p_object, TsStringRef p_url) {}
void TsS_loadurl(void *p_object, TsStringRef p_url, TsStringRef p_message) {}
void TsS_posttourl(void *p_object, TsDataRef p_data, TsStringRef p_url) {}
void TsS_putintourl(void *p_object, TsDataRef p_data, TsStringRef p_url) {}

// [SECTION] Helpers

namespace
{

// The collation locale the environment names, without encoding or
// modifier; empty for none, "C" or "POSIX".
std::string CollationLocaleName()
{
    // Searched in the order POSIX gives these variables: LC_ALL overrides LC_COLLATE, and LANG is
    // the default for both.
    const char *t_names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    for (const char *t_name : t_names)
    {
        const char *t_value = getenv(t_name);
        // A variable that is set but empty counts as unset, so an empty LC_ALL lets LC_COLLATE
        // decide.
        if (t_value == nullptr || *t_value == '\0')
            continue;
        std::string t_locale(t_value);
        // Cuts at whichever mark comes first: "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
        size_t t_cut = t_locale.find_first_of(".@");
        if (t_cut != std::string::npos)
            t_locale.resize(t_cut);
        // Tested after the cut, so "C.UTF-8" counts as "C" too. The search ends here: LC_ALL=C is
        // final even when LANG names a language.
        if (t_locale == "C" || t_locale == "POSIX")
            return std::string();
        return t_locale;
    }
    return std::string();
}

// The UTF-16 code units of [p_string] in a new block.
bool CopyChars(TsStringRef p_string, unichar_t *&r_chars, uindex_t &r_count)
{
    uindex_t t_length = TsStringGetLength(p_string);
    void *t_block = nullptr;
    // An empty string still asks for one element, so that no zero-sized block is requested. The
    // caller owns the block and frees it with TsMemoryDeleteArray.
    if (!TsMemoryNewArray(t_length == 0 ? 1 : t_length, sizeof(unichar_t), t_block))
        return false;
    r_chars = static_cast<unichar_t *>(t_block);
    r_count = TsStringGetChars(p_string, TsRangeMake(0, t_length), r_chars);
    return true;
}

} // namespace

// Collates both strings at tertiary strength under the environment's locale. The environment is
// read again on every call, so a change to it takes effect at the next comparison.
int32_t TsSystemCompareInternational(TsStringRef p_left, TsStringRef p_right)
{
    TsLocaleRef t_locale = nullptr;
    std::string t_name = CollationLocaleName();
    TsStringRef t_name_string = nullptr;
    if (!t_name.empty() && TsStringCreateWithCString(t_name.c_str(), t_name_string))
    {
        if (!TsLocaleCreateWithName(t_name_string, t_locale))
            t_locale = nullptr;
        TsValueRelease(t_name_string);
    }
    // Covers both an environment without a usable name and a name that no locale could be created
    // for. Retaining the basic locale lets the release at the end be the same for either origin.
    if (t_locale == nullptr)
        t_locale = TsLocaleRetain(kTsLocaleBasic);

    unichar_t *t_left = nullptr, *t_right = nullptr;
    uindex_t t_left_count = 0, t_right_count = 0;
    int32_t t_order;
    if (CopyChars(p_left, t_left, t_left_count) && CopyChars(p_right, t_right, t_right_count))
        t_order = TsUnicodeCollate(t_locale, kTsUnicodeCollateOptionStrengthTertiary, t_left, t_left_count, t_right, t_right_count);
    else
        // Without memory for the collation, code-unit order is still an order.
        t_order = TsStringCompareTo(p_left, p_right, kTsUnicodeCompareOptionExact);
    TsMemoryDeleteArray(t_left);
    TsMemoryDeleteArray(t_right);
    TsLocaleRelease(t_locale);
    // Callers get exactly -1, 0 or 1, whatever magnitude the comparison returned.
    return t_order < 0 ? -1 : (t_order > 0 ? 1 : 0);
}

// Lists IPv4 addresses, one per line and without interface names. An interface with two such
// addresses gives two lines, and the loopback address is not filtered out.
bool TsS_getnetworkinterfaces(TsStringRef &r_list)
{
    ifaddrs *t_addresses = nullptr;
    if (getifaddrs(&t_addresses) != 0)
        return false;
    TsListRef t_list = nullptr;
    bool t_success = TsListCreateMutable('\n', t_list);
    for (ifaddrs *t_entry = t_addresses; t_success && t_entry != nullptr; t_entry = t_entry->ifa_next)
    {
        // getifaddrs gives a null address for an interface that has none, so the pointer is tested
        // before the family is read.
        if (t_entry->ifa_addr == nullptr || t_entry->ifa_addr->sa_family != AF_INET)
            continue;
        char t_text[INET_ADDRSTRLEN];
        const sockaddr_in *t_inet = reinterpret_cast<const sockaddr_in *>(t_entry->ifa_addr);
        if (inet_ntop(AF_INET, &t_inet->sin_addr, t_text, sizeof(t_text)) == nullptr)
            continue;
        // A failed append ends the loop through its condition, and the address list is still freed
        // below.
        t_success = TsListAppendCString(t_list, t_text);
    }
    freeifaddrs(t_addresses);
    if (t_success)
        t_success = TsListCopyAsString(t_list, r_list);
    TsValueRelease(t_list);
    return t_success;
}
