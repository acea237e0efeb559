// The Network module's host-name resolution (over the socket layer's
// resolver) and proxy lookup. There is no script environment for proxy
// auto-configuration here: its answers are those of its absence.

#include "exec/exec_network.h"
#include "exec/sockets.h"

#include "script/exec_context.h"

void TsNetworkEvalHostNameToAddress(TsExecContext &ctxt, TsStringRef p_host, TsNameRef p_message, TsStringRef &r_value)
{
    r_value = nullptr;
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_host, t_chars, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    std::string t_host = TsSocketHostOfId(std::string(reinterpret_cast<const char *>(t_chars), t_count));
    TsMemoryDeallocate(t_chars);
    r_value = TsValueRetain(kTsEmptyString);
    if (p_message != nullptr && !TsNameIsEmpty(p_message))
    {
        // The answer comes later, as the message with the id and the list.
        if (t_host.empty() || !TsSocketResolveAllLater(t_host, p_host, ctxt.GetObject(), p_message))
            ctxt.SetTheResultToStaticCString("invalid host address");
        else
            ctxt.SetTheResultToEmpty();
        return;
    }
    std::vector<std::string> t_addresses;
    if (t_host.empty() || !TsSocketResolveAll(t_host, t_addresses))
    {
        ctxt.SetTheResultToStaticCString("invalid host address");
        return;
    }
    std::string t_joined;
    for (size_t i = 0; i < t_addresses.size(); i++)
        t_joined += (i == 0 ? "" : "\n") + t_addresses[i];
    TsValueRelease(r_value);
    r_value = nullptr;
    ctxt.SetTheResultToEmpty();
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_joined.data()), uindex_t(t_joined.size()), r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsNetworkEvalHTTPProxyForURL(TsExecContext &ctxt, TsStringRef p_url, TsStringRef p_host, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsNetworkEvalHTTPProxyForURLWithPAC(TsExecContext &ctxt, TsStringRef p_url, TsStringRef p_host,
                                         TsStringRef p_script, TsStringRef &r_value)
{
    // Without a script environment the old one (none) is discarded and the
    // answer is the plain lookup's.
    TsNetworkEvalHTTPProxyForURL(ctxt, p_url, p_host, r_value);
}
