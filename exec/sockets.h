// The socket layer: TCP client and listening sockets in the engine's socket table, every
// one non-blocking and driven by the event wait's poll, optionally over SSL. Host names resolve
// on a worker thread; what a script asked for without waiting reaches it as
// a pending message (the callback message, "socketError", "socketClosed",
// "socketTimeout"). Main thread only.

#ifndef TS_EXEC_SOCKETS_H
#define TS_EXEC_SOCKETS_H

#include "foundation/foundation.h"
#include "foundation/foundation-growable.h"

#include <string>
#include <vector>

class TsExecContext;
class TsObject;
class TsSocket;

// The most bytes a socket holds unread. A socket stops reading there; a
// read still waiting for its delimiter or count at that point fails with
// the socket error "Out of memory".
constexpr size_t kTsSocketBufferLimit = 64u * 1024u * 1024u;

// Opens a client stream socket to [p_name] ("host:port", with "|label"
// allowed after it) for [p_object]. With [p_message] the host resolves on a
// worker and the message is posted once connected; without, the host
// resolves while the loop keeps turning and the connect starts at once.
// Null with the reason in the result on failure.
// A datagram socket ([p_datagram]) is connected at once; its message
// announces each datagram that arrives.
// A [p_secure] stream socket speaks SSL once connected (the message comes
// first); with [p_verify] the peer's certificate must chain to a trusted one
// (the sslCertificates paths, else the system's store) and name
// [p_end_host] (empty: the host of [p_name]), else the socket fails with the
// reason as its error.
TsSocket *TsSocketOpen(TsExecContext &ctxt, TsNameRef p_name, TsObject *p_object, TsNameRef p_message, bool p_datagram,
                       bool p_secure, bool p_verify, TsNameRef p_end_host);
// Listens on [p_port] on every local address (the socket named with the
// port's digits); each connection becomes a socket named "address:port",
// announced to [p_object] by [p_message] with the new name and the
// listening name. Null with "can't create socket" or "Error binding socket"
// in the result on failure.
// With [p_datagram] a bound datagram socket: each datagram is announced
// by the message with the sender's "address:port", the bytes and the
// port, and each sender gets a socket of that name to write to.
// With [p_secure] each connection starts the server side of an SSL
// handshake at once (no certificate of the engine's own is presented).
TsSocket *TsSocketAccept(TsExecContext &ctxt, uint16_t p_port, TsObject *p_object, TsNameRef p_message, bool p_datagram,
                         bool p_secure, bool p_verify);
// Switches an open stream socket to SSL as the client side, checked as for
// TsSocketOpen; nothing when it already speaks SSL. False for a datagram or
// listening socket.
bool TsSocketSecure(TsSocket *p_socket, bool p_verify, TsNameRef p_end_host);
// Closes from script: unread bytes and reads go, queued writes are still
// sent first. No message is posted.
void TsSocketClose(TsSocket *p_socket);
// A read or a write the socket cannot queue for want of memory fails the
// socket with the error "Out of memory", as a receive buffer that cannot
// grow does: a blocking caller gets it as the result, a caller with a
// message by "socketError". Nothing of such a write is sent.
// Queues a read of [p_count] bytes, or up to and including [p_until]
// (native bytes; [p_has_until] false for a count; an empty until takes what
// is there). With a message the data arrive as its second argument; without,
// the script waits (the loop turning) and [r_data] gets them, the result
// "eof", "timeout", "interrupted" or the socket's error as they happen.
void TsSocketRead(TsExecContext &ctxt, TsSocket *p_socket, uint32_t p_count, bool p_has_until, const char *p_until,
                  size_t p_until_length, TsNameRef p_message, TsStringRef &r_data);
// Sends or queues [p_data]; with a message it is posted once all is sent,
// without the script waits.
void TsSocketWrite(TsExecContext &ctxt, TsSocket *p_socket, const char_t *p_data, size_t p_length, TsObject *p_object,
                   TsNameRef p_message);

// [SECTION] The read rule
// When a queued read is satisfied by the bytes a socket holds: a count, a
// delimiter, or the end of the stream.

struct TsSocketReadRequest
{
    uint32_t size = 0;      // the bytes asked for; 0 takes what is there (at least one)
    bool has_until = false; // read up to and including [until]
    TsGrowableArray<char> until; // native bytes; empty takes what is there, a first byte 4 waits for the end
    size_t searched = 0;    // bytes already searched for [until] without finding it
};

// Whether [x_read] is satisfied by the [p_count] bytes at [p_bytes]:
// [r_size] the bytes it takes from their front, [r_eof] whether the stream
// ended with them. [p_ended]: nothing more will come; [p_failed]: it ended
// by an error (a read then waits for nothing it cannot find). A delimiter
// search resumes where the last one stopped, as long as the bytes before
// that point are unchanged.
bool TsSocketReadIsDone(TsSocketReadRequest &x_read, const char *p_bytes, size_t p_count, bool p_ended, bool p_failed,
                        size_t &r_size, bool &r_eof);
// How many of the [p_size] bytes a satisfied read takes are handed out: a
// line read's chunk of at least [p_least] bytes that ends in a carriage
// return (only the last one at the end of a stream can) loses it.
size_t TsSocketReadHandedOut(const TsSocketReadRequest &p_read, const char *p_bytes, size_t p_size, size_t p_least);

// [SECTION] Host names and addresses
// Texts are native bytes. Lookups run on a worker thread; the blocking ones
// keep the loop turning meanwhile.

// The host part of a socket id ("host:port|label"), else the text before
// the "|".
std::string TsSocketHostOfId(const std::string &p_id);
// Every IPv4 address of [p_host] as dotted text, in the resolver's order;
// false when the lookup fails.
bool TsSocketResolveAll(const std::string &p_host, std::vector<std::string> &r_addresses);
// The same without waiting: [p_message] is posted to [p_object] with
// [p_id] and the addresses one a line (empty after a failure). False when
// the lookup cannot be started.
bool TsSocketResolveAllLater(const std::string &p_host, TsStringRef p_id, TsObject *p_object, TsNameRef p_message);
// The name of an IPv4 address by the system's reverse lookup (the address
// itself when it has none); false when [p_address] is no address.
bool TsSocketAddressToName(const std::string &p_host, std::string &r_name);
// The local and the peer address of a socket as "address:port"; false
// when there is none.
bool TsSocketLocalAddress(const TsSocket *p_socket, std::string &r_text);
bool TsSocketPeerAddress(const TsSocket *p_socket, std::string &r_text);

// The oldest open socket (not being closed) named [p_name], caselessly.
TsSocket *TsSocketFind(TsNameRef p_name);
TsNameRef TsSocketGetName(const TsSocket *p_socket);
bool TsSocketIsClosing(const TsSocket *p_socket);
bool TsSocketIsDatagram(const TsSocket *p_socket);
bool TsSocketIsAccepting(const TsSocket *p_socket);

#endif
