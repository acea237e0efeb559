// The exec-layer Network module: so far the network global properties
// (URL response, proxies, HTTP headers, socket time-out, the default
// network interface and datagram broadcasts).

#ifndef TS_EXEC_NETWORK_H
#define TS_EXEC_NETWORK_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// The text of the URL result variable.
void TsNetworkGetUrlResponse(TsExecContext &ctxt, TsStringRef &r_value);
// "host:port", empty when there is no host. Setting takes the host before
// the first ":" and a port of 0 to 65535 after it (80 when none is given;
// any other port text keeps the old port).
void TsNetworkGetFtpProxy(TsExecContext &ctxt, TsStringRef &r_value);
void TsNetworkSetFtpProxy(TsExecContext &ctxt, TsStringRef p_value);
void TsNetworkGetHttpProxy(TsExecContext &ctxt, TsStringRef &r_value);
void TsNetworkSetHttpProxy(TsExecContext &ctxt, TsStringRef p_value);
void TsNetworkGetHttpHeaders(TsExecContext &ctxt, TsStringRef &r_value);
void TsNetworkSetHttpHeaders(TsExecContext &ctxt, TsStringRef p_value);
// Milliseconds; at least 1.
void TsNetworkGetSocketTimeout(TsExecContext &ctxt, double &r_value);
void TsNetworkSetSocketTimeout(TsExecContext &ctxt, double p_value);
// Empty clears it; any other text must hold a dotted IPv4 address between
// word boundaries, else 742.
void TsNetworkGetDefaultNetworkInterface(TsExecContext &ctxt, TsStringRef &r_value);
void TsNetworkSetDefaultNetworkInterface(TsExecContext &ctxt, TsStringRef p_value);
void TsNetworkGetAllowDatagramBroadcasts(TsExecContext &ctxt, bool &r_value);
void TsNetworkSetAllowDatagramBroadcasts(TsExecContext &ctxt, bool p_value);

// Whether [p_text] holds a dotted IPv4 address (each part 0 to 255, in one
// to three digits) that starts and ends at word boundaries.
bool TsNetworkTextHasIPv4Address(const char *p_text, size_t p_length);

#endif
