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
// word boundaries, else kTsExecErrorBadNetworkInterface.
void TsNetworkGetDefaultNetworkInterface(TsExecContext &ctxt, TsStringRef &r_value);
void TsNetworkSetDefaultNetworkInterface(TsExecContext &ctxt, TsStringRef p_value);
void TsNetworkGetAllowDatagramBroadcasts(TsExecContext &ctxt, bool &r_value);
void TsNetworkSetAllowDatagramBroadcasts(TsExecContext &ctxt, bool p_value);

// Whether [p_text] holds a dotted IPv4 address (each part 0 to 255, in one
// to three digits) that starts and ends at word boundaries.
bool TsNetworkTextHasIPv4Address(const char *p_text, size_t p_length);

// [SECTION] Sockets, hosts and URL queries
// Stream and datagram client sockets and listening sockets go to the
// socket layer (exec/sockets.h), after the network access check
// (kTsExecErrorSecureNetwork). A secure socket speaks SSL, checking the
// peer's certificate and host name when [p_verify] is set.

void TsNetworkExecOpenSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, TsNameRef p_end_host);
void TsNetworkExecOpenSecureSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, TsNameRef p_end_host, bool p_verify);
void TsNetworkExecOpenDatagramSocket(TsExecContext &ctxt, TsNameRef p_name, TsNameRef p_message, TsNameRef p_end_host);
// Network access (kTsExecErrorSecureNetwork); listens on [p_port] on every local address, each
// connection announced by [p_message] (new socket name, port), or each
// datagram (sender, bytes, port). A secure listener's connections start
// the server side of an SSL handshake.
void TsNetworkExecAcceptConnectionsOnPort(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message);
void TsNetworkExecAcceptDatagramConnectionsOnPort(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message);
void TsNetworkExecAcceptSecureConnectionsOnPort(TsExecContext &ctxt, uint16_t p_port, TsNameRef p_message, bool p_verify);
// "socket is not open" when no socket of the name is open.
void TsNetworkExecCloseSocket(TsExecContext &ctxt, TsNameRef p_name);
void TsNetworkExecReadFromSocketFor(TsExecContext &ctxt, TsNameRef p_name, uint32_t p_count, int p_unit, TsNameRef p_message);
// A null [p_delimiter] reads what is there.
void TsNetworkExecReadFromSocketUntil(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_delimiter, TsNameRef p_message);
void TsNetworkExecWriteToSocket(TsExecContext &ctxt, TsNameRef p_name, TsStringRef p_data, TsNameRef p_message);
// The names of the open sockets, one a line.
void TsNetworkEvalOpenSockets(TsExecContext &ctxt, TsStringRef &r_value);
// The local or peer address of an open socket as "address:port", else
// "not an open socket".
void TsNetworkEvalHostAddress(TsExecContext &ctxt, TsNameRef p_socket, TsStringRef &r_value);
void TsNetworkEvalPeerAddress(TsExecContext &ctxt, TsNameRef p_socket, TsStringRef &r_value);
// The local host name; a failure sets the status to error.
void TsNetworkEvalHostName(TsExecContext &ctxt, TsStringRef &r_value);
// Network access (kTsExecErrorSecureNetwork); the name of a host address
// (or of a socket id's host) by the reverse lookup; when it fails the
// answer is empty and the result "invalid host address".
void TsNetworkEvalHostAddressToName(TsExecContext &ctxt, TsStringRef p_address, TsStringRef &r_value);
// Network access (kTsExecErrorSecureNetwork); the name servers of the system, one a line.
void TsNetworkEvalDNSServers(TsExecContext &ctxt, TsStringRef &r_value);
// What the running object answers to "getCachedURLs" (and to
// "getURLStatus" with [p_url]) in the result, as a string.
void TsNetworkEvalCachedUrls(TsExecContext &ctxt, TsStringRef &r_value);
void TsNetworkEvalUrlStatus(TsExecContext &ctxt, TsStringRef p_url, TsStringRef &r_value);
// Deletes the file a "file:" or "binfile:" URL names (disk access, kTsExecErrorSecureDisk;
// "can't delete that file"); a "resfile:" URL's resource fork is not
// supported; any other URL is offered to the running object's scripts as
// "deleteURL"; text that is no URL gives "invalid URL: <text>".
void TsNetworkExecDeleteUrl(TsExecContext &ctxt, TsStringRef p_url);

// "loadURL" with [p_url] and [p_message] (empty for none) to the running
// object, then "unloadURL" with [p_url]: a library's handler serves them;
// when none takes them the system's hooks run, which do nothing on the
// desktop. An error in the handler is the statement's error.
void TsNetworkExecLoadUrl(TsExecContext &ctxt, TsStringRef p_url, TsNameRef p_message);
void TsNetworkExecUnloadUrl(TsExecContext &ctxt, TsStringRef p_url);
// "postURL" with [p_data] and [p_url] to the running object (the system's
// hook when no handler takes it), then "it" becomes the URL result; text
// that is no URL gives the result "invalid URL: <text>".
void TsNetworkExecPostToUrl(TsExecContext &ctxt, TsDataRef p_data, TsStringRef p_url);

class TsVarref;
// "return value with [url] result": the result becomes [p_value] and the URL
// result (the urlResponse) [p_url_result], or the value of [p_variable]
// (kTsExecErrorReturnValue when it cannot be read).
void TsNetworkExecReturnValueAndUrlResult(TsExecContext &ctxt, TsValueRef p_value, TsValueRef p_url_result);
void TsNetworkExecReturnValueAndUrlResultFromVar(TsExecContext &ctxt, TsValueRef p_value, TsVarref *p_variable);

// The addresses of the machine's network interfaces, one a line; a failure
// of the system layer fails the statement.
void TsNetworkGetNetworkInterfaces(TsExecContext &ctxt, TsStringRef &r_value);

// Network access (kTsExecErrorSecureNetwork); the addresses of a host name
// (or of a socket id's host), one a line; with a message the answer is
// empty and the message is posted later with the id and the list (empty
// after a failure). A lookup that fails or cannot start gives the result
// "invalid host address".
void TsNetworkEvalHostNameToAddress(TsExecContext &ctxt, TsStringRef p_host, TsNameRef p_message, TsStringRef &r_value);
// The proxy for a URL by the proxy auto-configuration script in force (its
// "__FindProxyForURL" called with the URL and the host), else empty; the
// PAC form first replaces the script in force: a JavaScript environment of
// the screen with "__dnsResolve" and "__myIpAddress" defined, kept when the
// script runs. Without a screen environment both answer empty.
void TsNetworkEvalHTTPProxyForURL(TsExecContext &ctxt, TsStringRef p_url, TsStringRef p_host, TsStringRef &r_value);
void TsNetworkEvalHTTPProxyForURLWithPAC(TsExecContext &ctxt, TsStringRef p_url, TsStringRef p_host,
                                         TsStringRef p_script, TsStringRef &r_value);

#endif
