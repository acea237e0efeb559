// The Network module's sockets, host queries and URL queries. The socket
// layer under them is not built yet: the socket table is empty, so every
// named socket is not open and opening one is not supported. The URL
// queries ask the running object's scripts, which is all they ever do.

#include "exec/exec_network.h"
#include "exec/exec_security.h"
#include "exec/exec_url.h"

#include "objects/names.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "system/system.h"

#include <cstring>
#include <unistd.h>

static void TsNetworkSocketNotOpen(TsExecContext &ctxt)
{
    ctxt.SetTheResultToStaticCString("socket is not open");
}

// Opening and accepting check network access and then find no socket layer
// to do the work.
static void TsNetworkPerformOpenSocket(TsExecContext &ctxt)
{
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    ctxt.SetTheResultToStaticCString("not supported");
}

void TsNetworkExecOpenSocket(TsExecContext &ctxt, TsNameRef, TsNameRef, TsNameRef)
{
    TsNetworkPerformOpenSocket(ctxt);
}

void TsNetworkExecOpenSecureSocket(TsExecContext &ctxt, TsNameRef, TsNameRef, TsNameRef, bool)
{
    TsNetworkPerformOpenSocket(ctxt);
}

void TsNetworkExecOpenDatagramSocket(TsExecContext &ctxt, TsNameRef, TsNameRef, TsNameRef)
{
    TsNetworkPerformOpenSocket(ctxt);
}

void TsNetworkExecCloseSocket(TsExecContext &ctxt, TsNameRef)
{
    TsNetworkSocketNotOpen(ctxt);
}

void TsNetworkExecReadFromSocketFor(TsExecContext &ctxt, TsNameRef, uint32_t, int, TsNameRef)
{
    TsNetworkSocketNotOpen(ctxt);
}

void TsNetworkExecReadFromSocketUntil(TsExecContext &ctxt, TsNameRef, TsStringRef, TsNameRef)
{
    TsNetworkSocketNotOpen(ctxt);
}

void TsNetworkExecWriteToSocket(TsExecContext &ctxt, TsNameRef, TsStringRef, TsNameRef)
{
    TsNetworkSocketNotOpen(ctxt);
}

void TsNetworkEvalOpenSockets(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsNetworkEvalHostAddress(TsExecContext &ctxt, TsNameRef, TsStringRef &r_value)
{
    if (!TsStringCreateWithCString("not an open socket", r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkEvalPeerAddress(TsExecContext &ctxt, TsNameRef, TsStringRef &r_value)
{
    if (!TsStringCreateWithCString("not an open socket", r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkEvalHostName(TsExecContext &ctxt, TsStringRef &r_value)
{
    // Room for the longest host name and a terminator that gethostname may
    // leave out when it cuts the name.
    char t_name[257];
    if (gethostname(t_name, 256) != 0)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    t_name[256] = '\0';
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkEvalHostAddressToName(TsExecContext &ctxt, TsStringRef, TsStringRef &r_value)
{
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    ctxt.SetTheResultToStaticCString("invalid host address");
    r_value = TsValueRetain(kTsEmptyString);
}

void TsNetworkEvalDNSServers(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    TsAutoValueRef<__TsList> t_list;
    if (!TsS_getDNSservers(t_list.Out()) || t_list.Get() == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!TsListCopyAsString(t_list, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// The result after the running object has been sent [p_message], as a
// string; an error in its handler sets the status to error. The message is
// sent as the send command sends, so that the handler's result is kept.
static void TsNetworkAskObject(TsExecContext &ctxt, TsNameRef p_message, TsValueRef p_argument, TsStringRef &r_value)
{
    ctxt.SetTheResultToEmpty();
    TsObject *t_object = ctxt.GetObject();
    if (t_object != nullptr && p_message != nullptr)
    {
        TsParameter *t_param = nullptr;
        if (p_argument != nullptr)
        {
            t_param = new TsParameter;
            if (t_param == nullptr)
            {
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            t_param->setvalueref_argument(p_argument);
        }
        Exec_stat t_stat = t_object->message(p_message, t_param, true, true);
        delete t_param;
        if (t_stat == ES_ERROR)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    TsAutoValue t_result;
    if (Tsresult != nullptr && !Tsresult->copyasvalueref(t_result.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (t_result.Get() == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!ctxt.ConvertToString(t_result, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkEvalCachedUrls(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsNetworkAskObject(ctxt, TsM_get_cached_urls, nullptr, r_value);
}

void TsNetworkEvalUrlStatus(TsExecContext &ctxt, TsStringRef p_url, TsStringRef &r_value)
{
    TsNetworkAskObject(ctxt, TsM_get_url_status, p_url, r_value);
}

// Whether [p_url] begins with [p_scheme] (caseless) and has more after it.
static bool TsNetworkUrlHasScheme(TsStringRef p_url, const char *p_scheme)
{
    uindex_t t_length = uindex_t(strlen(p_scheme));
    return TsStringGetLength(p_url) > t_length &&
           TsStringBeginsWithCString(p_url, p_scheme, kTsUnicodeCompareOptionCaseless);
}

void TsNetworkExecDeleteUrl(TsExecContext &ctxt, TsStringRef p_url)
{
    uindex_t t_skip = TsNetworkUrlHasScheme(p_url, "file:") ? 5 : TsNetworkUrlHasScheme(p_url, "binfile:") ? 8 : 0;
    if (t_skip != 0)
    {
        if (!ctxt.EnsureDiskAccessIsAllowed())
            return;
        TsAutoStringRef t_path;
        if (!TsStringCopySubstring(p_url, TsRangeMake(t_skip, TsStringGetLength(p_url) - t_skip), t_path.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        if (TsS_unlink(t_path))
            ctxt.SetTheResultToEmpty();
        else
            ctxt.SetTheResultToStaticCString("can't delete that file");
        return;
    }
    if (TsNetworkUrlHasScheme(p_url, "resfile:"))
    {
        // Resource forks do not exist here.
        ctxt.SetTheResultToStaticCString("not supported");
        return;
    }
    if (!TsU_couldbeurl(p_url))
    {
        TsAutoStringRef t_text;
        if (!TsStringFormat(t_text.Out(), "invalid URL: %@", p_url))
            ctxt.SetExecStat(ES_ERROR);
        else
            ctxt.SetTheResultToValue(t_text);
        return;
    }
    // Scripts take the URL protocols; the system's own delete does nothing.
    TsObject *t_object = ctxt.GetObject();
    if (t_object == nullptr || TsM_delete_url == nullptr)
        return;
    bool t_lock = Tslockmessages;
    Tslockmessages = false;
    Exec_stat t_stat = t_object->message_with_valueref_args(TsM_delete_url, p_url);
    Tslockmessages = t_lock;
    if (t_stat == ES_ERROR)
        ctxt.SetExecStat(ES_ERROR);
}

void TsSecurityExecSecureSocket(TsExecContext &ctxt, TsNameRef, bool, TsNameRef)
{
    TsNetworkSocketNotOpen(ctxt);
}
