// The encoding of text for the standard output and error streams: UTF-8
// under a UTF-8 locale, else native. Decided once, from the locale the
// process was started with, as the system layer starts.

#include "system/system-private.h"

#include <cstring>
#include <langinfo.h>

static bool s_standard_text_utf8 = false;

void TsSystemStandardTextDecide()
{
    // Asked before the engine sets its own character-type locale, so that
    // the answer is the user's.
    const char *t_codeset = nl_langinfo(CODESET);
    s_standard_text_utf8 = t_codeset != nullptr &&
                           (strcasecmp(t_codeset, "UTF-8") == 0 || strcasecmp(t_codeset, "utf8") == 0);
}

bool TsS_standardtextisutf8()
{
    return s_standard_text_utf8;
}

TsFileEncodingType TsS_standardtextencoding()
{
    return s_standard_text_utf8 ? kTsFileEncodingTypeUTF8 : kTsFileEncodingTypeNative;
}

bool TsS_standardtextconvert(TsStringRef p_text, char *&r_bytes, uindex_t &r_length)
{
    if (s_standard_text_utf8)
        return TsStringConvertToUTF8(p_text, r_bytes, r_length);
    char_t *t_native = nullptr;
    if (!TsStringConvertToNative(p_text, t_native, r_length))
        return false;
    r_bytes = reinterpret_cast<char *>(t_native);
    return true;
}

bool TsS_standardtextwrite(FILE *p_stream, TsStringRef p_text)
{
    char *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (!TsS_standardtextconvert(p_text, t_bytes, t_length))
        return false;
    bool t_written = t_length == 0 || fwrite(t_bytes, 1, t_length, p_stream) == t_length;
    TsMemoryDeallocate(t_bytes);
    return t_written;
}
