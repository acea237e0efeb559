// The exec-layer Security module: the cipher names, random bytes, block
// ciphers with a key or a password, RSA, and the SSL certificate setting.
// The cryptography is the crypto layer's over the security library; this
// module says how its results, error texts and numbers reach the script.

#ifndef TS_EXEC_SECURITY_H
#define TS_EXEC_SECURITY_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/exec_context.h"

// The library's cipher names, one a line; when the library cannot be loaded
// the list is empty and the result says so.
void TsSecurityEvalCipherNames(TsExecContext &ctxt, TsStringRef &r_names);
// [p_count] random bytes; kTsExecErrorSecurityLibrary when the security library cannot be loaded,
// the result "error: could not get random bytes" when no bytes come.
void TsSecurityEvalRandomBytes(TsExecContext &ctxt, uint32_t p_count, TsDataRef &r_bytes);

// RSA over the PEM key [p_key] (public when [p_is_public], else private and
// unlocked with [p_passphrase]): "it" gets the output, or the result the
// error text; an error without a text is raised.
void TsSecurityExecRsaOperation(TsExecContext &ctxt, bool p_decrypt, TsStringRef p_data, bool p_is_public, TsStringRef p_key,
                                TsStringRef p_passphrase);
void TsSecurityExecRsaEncrypt(TsExecContext &ctxt, TsStringRef p_data, bool p_is_public, TsStringRef p_key,
                              TsStringRef p_passphrase);
void TsSecurityExecRsaDecrypt(TsExecContext &ctxt, TsStringRef p_data, bool p_is_public, TsStringRef p_key,
                              TsStringRef p_passphrase);

// A block cipher over [p_data]: "it" gets the output, or the result the
// error text ("ssl library not found", "invalid cipher name", "invalid
// keystring for specified keysize" or " (SSL error: reason)"); an error
// without a text is raised. [p_bits] 0 keeps the cipher's key length.
void TsSecurityExecBlockOperation(TsExecContext &ctxt, bool p_decrypt, TsStringRef p_data, TsStringRef p_cipher,
                                  TsStringRef p_key, bool p_is_password, TsStringRef p_salt, TsStringRef p_iv,
                                  uint32_t p_bits);
// Key mode: the key is exactly the cipher's key length; no IV (null) is the
// zero IV.
void TsSecurityExecBlockEncryptWithKey(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher, TsStringRef p_key,
                                       TsStringRef p_iv, uint32_t p_bits);
void TsSecurityExecBlockDecryptWithKey(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher, TsStringRef p_key,
                                       TsStringRef p_iv, uint32_t p_bits);
// Password mode, in the salted form: no salt (null) is 8 random bytes when
// encrypting and the data's own when decrypting.
void TsSecurityExecBlockEncryptWithPassword(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher,
                                            TsStringRef p_password, TsStringRef p_salt, TsStringRef p_iv, uint32_t p_bits);
void TsSecurityExecBlockDecryptWithPassword(TsExecContext &ctxt, TsStringRef p_data, TsStringRef p_cipher,
                                            TsStringRef p_password, TsStringRef p_salt, TsStringRef p_iv, uint32_t p_bits);

// The "sslcertificates" property: empty while unset.
void TsSecurityGetSslCertificates(TsExecContext &ctxt, TsStringRef &r_value);
void TsSecuritySetSslCertificates(TsExecContext &ctxt, TsStringRef p_value);

// Switches the open stream socket [p_socket] to SSL as the client side,
// checking the peer's certificate (against [p_host] when given) with
// [p_verify]; "socket is not open" when no socket of the name is open, "not
// supported" for a datagram or listening socket.
void TsSecurityExecSecureSocket(TsExecContext &ctxt, TsNameRef p_socket, bool p_verify, TsNameRef p_host);

#endif
