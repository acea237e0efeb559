// The Network module's host-name resolution and proxy lookup. There is no
// resolver callback service and no script environment for proxy
// auto-configuration here: the answers are those of their absence.

#include "exec/exec_network.h"

#include "script/exec_context.h"

void TsNetworkEvalHostNameToAddress(TsExecContext &ctxt, TsStringRef p_host, TsNameRef p_message, TsStringRef &r_value)
{
    r_value = nullptr;
    if (!ctxt.EnsureNetworkAccessIsAllowed())
        return;
    r_value = TsValueRetain(kTsEmptyString);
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
