// The engine's cryptography over the security library zotsecurity, bound
// at run time on first use: block ciphers with a key or a password, RSA
// with PEM keys, the cipher-name list and the library's error texts. Texts
// passed in are taken as native bytes, one a character; results are native
// strings of the output bytes.

#ifndef TS_NETWORK_CRYPT_H
#define TS_NETWORK_CRYPT_H

#include "foundation/foundation.h"

#include <cstdint>

// An absolute path of the security library to load in place of
// "zotsecurity.so" in the folder of the running program; null for that one.
// Owned; set by whoever embeds the engine, never by scripts.
extern TsStringRef Tssecuritylibrarypath;

// Binds and initialises the library when not yet done: the entry points
// are bound, the error strings loaded, the ciphers registered and the
// engine's random seed mixed into the library's generator. False when the
// library or one of its entry points is missing; the next call tries again.
bool InitSSLCrypt();
// Marks the library as not initialised (engine start-up).
void InitialiseSSL();
// Takes the library down when it was initialised (engine shut-down).
void ShutdownSSL();

// Encrypts or (with [p_decrypt]) decrypts [p_data] with the cipher named
// [p_cipher]. With [p_is_password], [p_key] is a password from which key and
// IV are derived (MD5, one round) with an 8-byte salt: the first 8 bytes of
// [p_salt] (zero-padded; null for 8 random bytes), and encrypted output
// starts with "Salted__" and the salt; decrypted input that starts so gives
// its salt unless a non-empty [p_salt] is given. Otherwise [p_key] must be
// exactly the cipher's key length. A non-empty [p_iv] (first 16 bytes,
// zero-padded) replaces the IV, which is otherwise derived or zero. A
// non-zero [p_bits] sets the key length to bits / 8 bytes (above 2048
// fails). On failure [r_error] holds the error text or stays null, and
// [r_error_number] holds an execution error number or 0.
bool SSL_encode(bool p_decrypt, TsStringRef p_cipher, TsStringRef p_data, TsStringRef p_key, bool p_is_password,
                TsStringRef p_salt, TsStringRef p_iv, uint16_t p_bits, TsStringRef &r_result, TsStringRef &r_error,
                uint16_t &r_error_number);

// RSA with PKCS #1 version 1.5 padding over the PEM key [p_key]: a public
// key encrypts and verifies, a private key (unlocked with [p_passphrase],
// null for the empty one) signs and decrypts. Failures as for SSL_encode.
bool TsCrypt_rsa_op(bool p_encrypt, bool p_is_public, TsStringRef p_data, TsStringRef p_key, TsStringRef p_passphrase,
                    TsStringRef &r_result, TsStringRef &r_error, uint16_t &r_error_number);

// The library's lower-case cipher names in sorted order, one a line, each
// as "name,key bits" (a name that no longer resolves stands alone). When the
// library cannot be bound the list is empty and [r_error] is "ssl library
// not found". False only when memory runs out.
bool SSL_ciphernames(TsStringRef &r_list, TsStringRef &r_error);

// The reason text of the library's next queued error, and its code (0 and
// an empty text when none is queued); "ssl library not found" when the
// library cannot be bound.
unsigned long SSLError(TsStringRef &r_text);

#endif
