// The bound entry points of the security library, shared by the
// cryptographic operations and the SSL sessions of network/. Private to
// network/: other folders reach the library through crypt.h and ssl.h.

#ifndef TS_NETWORK_CRYPT_BINDING_H
#define TS_NETWORK_CRYPT_BINDING_H

#include "network/zotsecurity/zotsecurity.h"

// One function pointer an entry point, named as the library call it
// forwards to.
struct TsCryptEntryPoints
{
#define TS_CRYPT_POINTER(ret, name, params) ret(*name) params;
    TS_ZOTSECURITY_CRYPTO_ENTRY_POINTS(TS_CRYPT_POINTER)
    TS_ZOTSECURITY_SSL_ENTRY_POINTS(TS_CRYPT_POINTER)
#undef TS_CRYPT_POINTER
};

// The entry points; every pointer is set only while InitSSLCrypt has
// answered true and the library has not been shut down since.
const TsCryptEntryPoints &TsCryptGetEntryPoints();

#endif
