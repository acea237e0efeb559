// SSL sessions over a socket's descriptor, through the security library
// zotsecurity bound at run time: the per-session context with its trusted
// certificates (the sslCertificates paths, else the system's store), the
// client and server handshakes, the check of the peer's certificate against
// a host name, the byte transfer and the texts of SSL failures. The socket
// layer drives a session from its poll; main thread only.

#ifndef TS_NETWORK_SSL_H
#define TS_NETWORK_SSL_H

#include <cstddef>
#include <string>

class TsSslSession;

enum TsSslStatus
{
    kTsSslStatusDone,      // the step completed (bytes moved, handshake finished)
    kTsSslStatusWantRead,  // nothing moved: call again once the descriptor is readable
    kTsSslStatusWantWrite, // nothing moved: call again once the descriptor is writable
    kTsSslStatusEnded,     // the peer closed the session cleanly
    kTsSslStatusFailed,    // the session is broken; the error text says why
};

// Makes a session over the connected descriptor [p_fd] (which stays the
// caller's), as the server side when [p_server]. With [p_verify] the peer
// must present a certificate that chains to a trusted one, else the
// handshake fails. Trusted are the certificates of the files named by
// [p_certificates] (native text, one path a line; a folder gives its
// ".pem" files), or the system's store when that is null or empty.
// [p_server_name] is the host name sent to the server, or null. False with
// [r_error] set: "cannot load SSL library", "Error loading CA file and/or
// directory <path>", "Error loading default CAs" or the library's text.
bool TsSslSessionCreate(int p_fd, bool p_server, bool p_verify, const char *p_certificates,
                        const char *p_server_name, TsSslSession *&r_session, std::string &r_error);

// Runs one step of the handshake. When it completes and [p_check_host] is
// not null, the peer's certificate must name that host (a failure is the
// library's text for the verification code). Failed sets [r_error]: the
// verification report of a rejected chain, or the library's text.
TsSslStatus TsSslSessionHandshake(TsSslSession *p_session, const char *p_check_host, std::string &r_error);
// Whether the handshake has completed.
bool TsSslSessionIsEstablished(const TsSslSession *p_session);

// Reads decrypted bytes into [r_bytes] (at most [p_size]); Done with the
// count in [r_count].
TsSslStatus TsSslSessionRead(TsSslSession *p_session, char *r_bytes, size_t p_size, size_t &r_count,
                             std::string &r_error);
// Sends up to [p_size] bytes; Done with the count sent in [r_count] (a part
// when the descriptor takes no more; the rest goes in a later call).
TsSslStatus TsSslSessionWrite(TsSslSession *p_session, const char *p_bytes, size_t p_size, size_t &r_count,
                              std::string &r_error);
// Whether decrypted bytes wait inside the session, which the descriptor's
// readiness does not show.
bool TsSslSessionHasPending(const TsSslSession *p_session);

// Ends the session (telling the peer when the handshake had completed)
// and frees it; the descriptor is left open.
void TsSslSessionDestroy(TsSslSession *p_session);

// [SECTION] Host names in certificates

// Whether the certificate name [p_name] matches [p_host], component by
// component (a dot ends its component), caselessly. A "*" stands for any
// run of characters of one component, and only in the leftmost component
// of a name of three components or more.
bool ssl_match_identity(const char *p_name, const char *p_host);
// Whether the component [p_pattern] of a certificate name (with its "*")
// matches the host component [p_host]; both end at their terminators.
bool ssl_match_component(const char *p_pattern, const char *p_host);

#endif
