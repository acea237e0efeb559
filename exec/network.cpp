// The Network module's global properties: proxies, headers, the socket
// time-out and the default network interface, kept in engine globals until
// sockets exist to use them.

#include "exec/exec_network.h"

#include "script/error_codes.h"
#include "script/globals.h"
#include "script/variable.h"
#include "script/varref.h"
#include "startup/engine_globals.h"
#include "system/system.h"
#include "system/system_desktop.h"
#include "exec/exec_settings.h"

#include <cstring>

void TsNetworkGetUrlResponse(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (Tsurlresult == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!ctxt.ConvertToString(Tsurlresult->getvalueref(), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkGetFtpProxy(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (Tsftpproxyhost == nullptr || TsStringIsEmpty(Tsftpproxyhost))
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!TsStringFormat(r_value, "%@:%d", Tsftpproxyhost, int(Tsftpproxyport)))
        ctxt.SetExecStat(ES_ERROR);
}

// A port text of decimal digits from 0 to 65535.
static bool TsNetworkParsePort(TsStringRef p_text, uindex_t p_start, uint16_t &r_port)
{
    uindex_t t_length = TsStringGetLength(p_text);
    if (p_start >= t_length)
        return false;
    uint32_t t_port = 0;
    for (uindex_t i = p_start; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_text, i);
        if (t_char < '0' || t_char > '9')
            return false;
        t_port = t_port * 10 + (t_char - '0');
        if (t_port > 65535)
            return false;
    }
    r_port = uint16_t(t_port);
    return true;
}

void TsNetworkSetFtpProxy(TsExecContext &ctxt, TsStringRef p_value)
{
    uindex_t t_length = TsStringGetLength(p_value);
    uindex_t t_colon = 0;
    while (t_colon < t_length && TsStringGetCharAtIndex(p_value, t_colon) != ':')
        t_colon++;
    TsStringRef t_host = nullptr;
    if (!TsStringCopySubstring(p_value, TsRangeMake(0, t_colon), t_host))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(Tsftpproxyhost);
    Tsftpproxyhost = t_host;
    uint16_t t_port = 0;
    if (t_colon == t_length)
        Tsftpproxyport = 80;
    else if (TsNetworkParsePort(p_value, t_colon + 1, t_port))
        Tsftpproxyport = t_port;
}

void TsNetworkGetHttpProxy(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tshttpproxy, r_value);
}

void TsNetworkSetHttpProxy(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tshttpproxy, p_value);
}

void TsNetworkGetHttpHeaders(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingString(Tshttpheaders, r_value);
}

void TsNetworkSetHttpHeaders(TsExecContext &ctxt, TsStringRef p_value)
{
    TsExecStoreSettingString(ctxt, Tshttpheaders, p_value);
}

void TsNetworkGetSocketTimeout(TsExecContext &ctxt, double &r_value)
{
    r_value = Tssockettimeout * 1000.0;
}

void TsNetworkSetSocketTimeout(TsExecContext &ctxt, double p_value)
{
    Tssockettimeout = p_value < 1.0 ? 0.001 : p_value / 1000.0;
}

// [SECTION] Default network interface

static bool TsNetworkIsWordChar(char p_char)
{
    return (p_char >= 'A' && p_char <= 'Z') || (p_char >= 'a' && p_char <= 'z') || (p_char >= '0' && p_char <= '9') ||
           p_char == '_';
}

// An address part of [p_count] digits at [p_text]: one or two digits, three
// beginning with 0 or 1, or 200 to 255.
static bool TsNetworkIsOctet(const char *p_text, size_t p_count)
{
    for (size_t i = 0; i < p_count; i++)
        if (p_text[i] < '0' || p_text[i] > '9')
            return false;
    if (p_count < 3)
        return true;
    int t_value = (p_text[0] - '0') * 100 + (p_text[1] - '0') * 10 + (p_text[2] - '0');
    return p_text[0] <= '1' || t_value <= 255;
}

// Matches parts [p_part] to 3 from [p_at], trying every part length as the
// pattern's alternatives would, ending at a word boundary.
static bool TsNetworkMatchParts(const char *p_text, size_t p_length, size_t p_at, int p_part)
{
    for (size_t t_count = 3; t_count >= 1; t_count--)
    {
        if (p_at + t_count > p_length || !TsNetworkIsOctet(p_text + p_at, t_count))
            continue;
        size_t t_end = p_at + t_count;
        if (p_part == 3)
        {
            if (t_end == p_length || !TsNetworkIsWordChar(p_text[t_end]))
                return true;
        }
        else if (t_end < p_length && p_text[t_end] == '.' && TsNetworkMatchParts(p_text, p_length, t_end + 1, p_part + 1))
            return true;
    }
    return false;
}

bool TsNetworkTextHasIPv4Address(const char *p_text, size_t p_length)
{
    for (size_t i = 0; i < p_length; i++)
    {
        // A word boundary before a digit: the start or a character that is
        // not part of a word.
        if (i > 0 && TsNetworkIsWordChar(p_text[i - 1]))
            continue;
        if (TsNetworkMatchParts(p_text, p_length, i, 0))
            return true;
    }
    return false;
}

void TsNetworkGetDefaultNetworkInterface(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, Tsdefaultnetworkinterface, r_value);
}

void TsNetworkSetDefaultNetworkInterface(TsExecContext &ctxt, TsStringRef p_value)
{
    if (p_value == nullptr || TsStringIsEmpty(p_value))
    {
        TsMemoryDeallocate(Tsdefaultnetworkinterface);
        Tsdefaultnetworkinterface = nullptr;
        return;
    }
    char *t_text = nullptr;
    if (!TsStringConvertToCString(p_value, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!TsNetworkTextHasIPv4Address(t_text, strlen(t_text)))
    {
        TsMemoryDeallocate(t_text);
        ctxt.LegacyThrow(kTsExecErrorBadNetworkInterface);
        return;
    }
    TsMemoryDeallocate(Tsdefaultnetworkinterface);
    Tsdefaultnetworkinterface = t_text;
}

void TsNetworkGetAllowDatagramBroadcasts(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsallowdatagrambroadcasts;
}

void TsNetworkSetAllowDatagramBroadcasts(TsExecContext &ctxt, bool p_value)
{
    Tsallowdatagrambroadcasts = p_value;
}

void TsNetworkGetNetworkInterfaces(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!TsS_getnetworkinterfaces(r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkExecReturnValueAndUrlResult(TsExecContext &ctxt, TsValueRef p_value, TsValueRef p_url_result)
{
    if (Tsresult == nullptr || Tsurlresult == nullptr || !Tsresult->set(ctxt, p_value) ||
        !Tsurlresult->set(ctxt, p_url_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkExecReturnValueAndUrlResultFromVar(TsExecContext &ctxt, TsValueRef p_value, TsVarref *p_variable)
{
    TsAutoValue t_url_result;
    if (!ctxt.EvalExprAsValueRef(p_variable, kTsExecErrorReturnValue, t_url_result.Out()))
        return;
    TsNetworkExecReturnValueAndUrlResult(ctxt, p_value, t_url_result.Get());
}
