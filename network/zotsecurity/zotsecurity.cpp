// The security library zotsecurity: a thin shared library over OpenSSL 3
// that the engine loads at run time and binds by name. Every export
// forwards to one OpenSSL call; the ones OpenSSL 3 made macros become real
// functions again. Its one piece of state is the cipher providers it loaded.

#include "network/zotsecurity/zotsecurity.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>

// The declarations of every export, from the shared lists, so that a
// definition below that strays from its list fails to compile.
#define TS_ZOTSECURITY_DECLARE(ret, name, params) extern "C" __attribute__((visibility("default"))) ret TsSec_##name params;
// C linkage and visibility reach the definitions below only through these declarations, since the
// definitions repeat neither. An export missing from the lists would get a mangled name that a
// lookup by name could not find.
TS_ZOTSECURITY_CRYPTO_ENTRY_POINTS(TS_ZOTSECURITY_DECLARE)
TS_ZOTSECURITY_SSL_ENTRY_POINTS(TS_ZOTSECURITY_DECLARE)
#undef TS_ZOTSECURITY_DECLARE

static_assert(TS_ZOTSECURITY_RSA_PKCS1_PADDING == RSA_PKCS1_PADDING, "padding code");
// The engine never sees OpenSSL's headers, so its copies of these numbers are compared here, where
// both sets are visible; a mismatch stops the build.
static_assert(TS_ZOTSECURITY_MAX_KEY_LENGTH == EVP_MAX_KEY_LENGTH, "key length");
static_assert(TS_ZOTSECURITY_MAX_IV_LENGTH == EVP_MAX_IV_LENGTH, "IV length");
static_assert(TS_ZOTSECURITY_SSL_VERIFY_NONE == SSL_VERIFY_NONE && TS_ZOTSECURITY_SSL_VERIFY_PEER == SSL_VERIFY_PEER,
              "verify modes");
// TsSec_SSL_get_error hands OpenSSL's code through untranslated, so these values must be equal for
// the engine's tests to mean anything.
static_assert(TS_ZOTSECURITY_SSL_ERROR_SSL == SSL_ERROR_SSL && TS_ZOTSECURITY_SSL_ERROR_WANT_READ == SSL_ERROR_WANT_READ &&
                  TS_ZOTSECURITY_SSL_ERROR_WANT_WRITE == SSL_ERROR_WANT_WRITE &&
                  TS_ZOTSECURITY_SSL_ERROR_SYSCALL == SSL_ERROR_SYSCALL &&
                  TS_ZOTSECURITY_SSL_ERROR_ZERO_RETURN == SSL_ERROR_ZERO_RETURN,
              "SSL error codes");
// Modes are bits that callers may combine: 1 | 2 = 3 turns on both.
static_assert(TS_ZOTSECURITY_SSL_MODE_ENABLE_PARTIAL_WRITE == SSL_MODE_ENABLE_PARTIAL_WRITE &&
                  TS_ZOTSECURITY_SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER == SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER,
              "SSL modes");
static_assert(TS_ZOTSECURITY_TLS1_2_VERSION == TLS1_2_VERSION, "protocol version");
static_assert(TS_ZOTSECURITY_NID_COMMON_NAME == NID_commonName && TS_ZOTSECURITY_NID_SUBJECT_ALT_NAME == NID_subject_alt_name,
              "object identifiers");
static_assert(TS_ZOTSECURITY_GEN_DNS == GEN_DNS && TS_ZOTSECURITY_GEN_IPADD == GEN_IPADD, "name types");
static_assert(TS_ZOTSECURITY_X509_V_OK == X509_V_OK &&
                  TS_ZOTSECURITY_X509_V_ERR_APPLICATION_VERIFICATION == X509_V_ERR_APPLICATION_VERIFICATION,
              "verification codes");

// [SECTION] Errors and start-up

void TsSec_OPENSSL_cleanse(void *p_bytes, size_t p_count) { OPENSSL_cleanse(p_bytes, p_count); }
void TsSec_ERR_load_crypto_strings(void) { OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr); }
// OpenSSL 3 frees its strings itself at exit.
void TsSec_ERR_free_strings(void) {}
// Takes the oldest entry off the calling thread's queue and returns 0 when it is empty, so a loop
// until 0 drains it.
unsigned long TsSec_ERR_get_error(void) { return ERR_get_error(); }
void TsSec_ERR_clear_error(void) { ERR_clear_error(); }
// Null when no text is registered for the code. The text belongs to the library and must not be
// freed.
const char *TsSec_ERR_reason_error_string(unsigned long p_error) { return ERR_reason_error_string(p_error); }
// Every cipher the library has: OpenSSL 3 keeps the older ones (Blowfish,
// CAST, DES, RC2, RC4 ...) in its legacy provider, which data encrypted
// before must still decrypt with. Loading a provider ends the implicit use
// of the default one, so both are loaded; a missing legacy provider only
// leaves those ciphers out. They are unloaded when the library is (at its
// unloading or at exit, before OpenSSL's own clean-up, which was
// registered first).
static OSSL_PROVIDER *s_default_provider = nullptr;
// Loaded only after the default provider, so null means either not tried yet or not available.
static OSSL_PROVIDER *s_legacy_provider = nullptr;

static void TsSecUnloadProviders()
{
    if (s_legacy_provider != nullptr)
        OSSL_PROVIDER_unload(s_legacy_provider);
    if (s_default_provider != nullptr)
        OSSL_PROVIDER_unload(s_default_provider);
    // With the handles cleared, a second run unloads nothing twice, and
    // TsSec_OpenSSL_add_all_ciphers would load the providers afresh.
    s_legacy_provider = nullptr;
    s_default_provider = nullptr;
}

// The default provider's handle doubles as the mark that loading was done: later calls stop at the
// first test, while a call after a failed load tries again.
void TsSec_OpenSSL_add_all_ciphers(void)
{
    // Must stay ahead of the atexit call below: exit handlers run in reverse order of
    // registration, so the providers are unloaded before OpenSSL's own clean-up.
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS, nullptr);
    if (s_default_provider != nullptr)
        return;
    s_default_provider = OSSL_PROVIDER_load(nullptr, "default");
    if (s_default_provider == nullptr)
        return;
    s_legacy_provider = OSSL_PROVIDER_load(nullptr, "legacy");
    // A failed legacy load is acceptable but leaves entries in the error queue, which the next
    // TsSec_ERR_get_error would report as the failure of some unrelated call. This also drops
    // whatever was queued on this thread before.
    ERR_clear_error();
    atexit(TsSecUnloadProviders);
}
// OpenSSL 3 cleans up at exit; nothing to do before.
void TsSec_EVP_cleanup(void) {}

// [SECTION] Random bytes

void TsSec_RAND_seed(const void *p_bytes, int p_count) { RAND_seed(p_bytes, p_count); }
// Only a result of 1 means the buffer was filled with random bytes; 0 and negative results are
// failures.
int TsSec_RAND_bytes(unsigned char *r_bytes, int p_count) { return RAND_bytes(r_bytes, p_count); }

// [SECTION] Ciphers

const evp_cipher_st *TsSec_EVP_get_cipherbyname(const char *p_name) { return EVP_get_cipherbyname(p_name); }
// The cipher's default key length. For a cipher of variable key length,
// TsSec_EVP_CIPHER_CTX_key_length gives the one in force in a context.
int TsSec_EVP_CIPHER_key_length(const evp_cipher_st *p_cipher) { return EVP_CIPHER_get_key_length(p_cipher); }
int TsSec_EVP_CIPHER_block_size(const evp_cipher_st *p_cipher) { return EVP_CIPHER_get_block_size(p_cipher); }
evp_cipher_ctx_st *TsSec_EVP_CIPHER_CTX_new(void) { return EVP_CIPHER_CTX_new(); }
void TsSec_EVP_CIPHER_CTX_free(evp_cipher_ctx_st *p_context) { EVP_CIPHER_CTX_free(p_context); }
// Null arguments leave that part for a later call, and p_encrypt is 1 to encrypt, 0 to decrypt, -1
// to keep the direction. A non-null cipher resets the context, so to use another key length, pass
// the cipher first, set the length, then pass the key with a null cipher.
int TsSec_EVP_CipherInit(evp_cipher_ctx_st *p_context, const evp_cipher_st *p_cipher, const unsigned char *p_key,
                         const unsigned char *p_iv, int p_encrypt)
{
    return EVP_CipherInit(p_context, p_cipher, p_key, p_iv, p_encrypt);
}
int TsSec_EVP_CIPHER_CTX_set_key_length(evp_cipher_ctx_st *p_context, int p_length)
{
    return EVP_CIPHER_CTX_set_key_length(p_context, p_length);
}
int TsSec_EVP_CIPHER_CTX_key_length(const evp_cipher_ctx_st *p_context) { return EVP_CIPHER_CTX_get_key_length(p_context); }
// Writes whole blocks and holds back the rest: encrypting 20 bytes with a 16-byte block cipher in
// CBC mode gives 16 and keeps 4. The output can exceed the input by up to a block, so r_out needs
// that much extra room.
int TsSec_EVP_CipherUpdate(evp_cipher_ctx_st *p_context, unsigned char *r_out, int *r_out_length, const unsigned char *p_in,
                           int p_in_length)
{
    return EVP_CipherUpdate(p_context, r_out, r_out_length, p_in, p_in_length);
}
// Writes the last padded block: 4 bytes held back from a 16-byte block are filled with 12 bytes of
// padding. When decrypting, 0 usually means bad padding, as a wrong key gives.
int TsSec_EVP_CipherFinal(evp_cipher_ctx_st *p_context, unsigned char *r_out, int *r_out_length)
{
    return EVP_CipherFinal(p_context, r_out, r_out_length);
}
const evp_md_st *TsSec_EVP_md5(void) { return EVP_md5(); }
// Returns the derived key's length in bytes, not 1, and 0 on failure. The salt is null or exactly
// 8 bytes; r_key and r_iv must hold the cipher's key and IV lengths.
int TsSec_EVP_BytesToKey(const evp_cipher_st *p_cipher, const evp_md_st *p_digest, const unsigned char *p_salt,
                         const unsigned char *p_data, int p_data_length, int p_count, unsigned char *r_key, unsigned char *r_iv)
{
    return EVP_BytesToKey(p_cipher, p_digest, p_salt, p_data, p_data_length, p_count, r_key, r_iv);
}

// The caller's callback and context, carried through the library's walk.
struct TsSecCipherNameVisit
{
    void (*callback)(const char *, void *);
    void *context;
};

// Adapts OpenSSL's record callback to the engine's text callback. The record's alias flag is not
// looked at, so aliases are reported like other names.
static void TsSecVisitCipherName(const OBJ_NAME *p_name, void *p_visit)
{
    const TsSecCipherNameVisit *t_visit = static_cast<const TsSecCipherNameVisit *>(p_visit);
    if (p_name != nullptr && p_name->name != nullptr)
        t_visit->callback(p_name->name, t_visit->context);
}

void TsSec_OBJ_NAME_do_all_sorted(void (*p_callback)(const char *p_name, void *p_context), void *p_context)
{
    TsSecCipherNameVisit t_visit = {p_callback, p_context};
    // The walk finishes before this call returns, so the visit can live on the stack. It covers
    // names already registered, hence TsSec_OpenSSL_add_all_ciphers comes first.
    OBJ_NAME_do_all_sorted(OBJ_NAME_TYPE_CIPHER_METH, TsSecVisitCipherName, &t_visit);
}

// [SECTION] Keys and RSA

bio_st *TsSec_BIO_new_mem_buf(const void *p_bytes, int p_count) { return BIO_new_mem_buf(p_bytes, p_count); }
// The memory stream reads the caller's bytes in place, so they must stay valid until this call,
// which does not free them.
int TsSec_BIO_free(bio_st *p_bio) { return BIO_free(p_bio); }
evp_pkey_st *TsSec_PEM_read_bio_PUBKEY(bio_st *p_bio, evp_pkey_st **r_key, int (*p_password_callback)(char *, int, int, void *),
                                        void *p_password)
{
    return PEM_read_bio_PUBKEY(p_bio, r_key, p_password_callback, p_password);
}
// With a null callback, p_password is taken as a terminated password string; with both null,
// OpenSSL's default callback prompts on the terminal for an encrypted key. The returned key goes
// to TsSec_EVP_PKEY_free; null is failure.
evp_pkey_st *TsSec_PEM_read_bio_PrivateKey(bio_st *p_bio, evp_pkey_st **r_key,
                                            int (*p_password_callback)(char *, int, int, void *), void *p_password)
{
    return PEM_read_bio_PrivateKey(p_bio, r_key, p_password_callback, p_password);
}
void TsSec_EVP_PKEY_free(evp_pkey_st *p_key) { EVP_PKEY_free(p_key); }

// The RSA key calls are deprecated in OpenSSL 3 but still the ones whose
// padding and size rules the engine's callers rely on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
rsa_st *TsSec_EVP_PKEY_get1_RSA(evp_pkey_st *p_key) { return EVP_PKEY_get1_RSA(p_key); }
// The modulus size in bytes, which is also the size of an encrypted block: 256 for a 2048-bit key.
// Output buffers are sized from it.
int TsSec_RSA_size(const rsa_st *p_rsa) { return RSA_size(p_rsa); }
// TsSec_EVP_PKEY_get1_RSA adds a reference, so the RSA key and the key it came from are each
// released on their own.
void TsSec_RSA_free(rsa_st *p_rsa) { RSA_free(p_rsa); }
// PKCS #1 padding takes at least 11 bytes, so a 256-byte key accepts at most 245 bytes a call.
// Returns the bytes written, or -1.
int TsSec_RSA_public_encrypt(int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding)
{
    return RSA_public_encrypt(p_length, p_from, r_to, p_rsa, p_padding);
}
int TsSec_RSA_private_encrypt(int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding)
{
    return RSA_private_encrypt(p_length, p_from, r_to, p_rsa, p_padding);
}
int TsSec_RSA_public_decrypt(int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding)
{
    return RSA_public_decrypt(p_length, p_from, r_to, p_rsa, p_padding);
}
int TsSec_RSA_private_decrypt(int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding)
{
    return RSA_private_decrypt(p_length, p_from, r_to, p_rsa, p_padding);
}
#pragma GCC diagnostic pop

// [SECTION] SSL

int TsSec_SSL_library_init(void) { return OPENSSL_init_ssl(0, nullptr); }
void TsSec_SSL_load_error_strings(void)
{
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
}

// The library's structures under the engine's names for them.
static SSL_CTX *Ctx(ssl_ctx_st *p_context) { return reinterpret_cast<SSL_CTX *>(p_context); }
static SSL *Conn(ssl_st *p_connection) { return reinterpret_cast<SSL *>(p_connection); }
static const SSL *Conn(const ssl_st *p_connection) { return reinterpret_cast<const SSL *>(p_connection); }
static X509 *Cert(x509_st *p_certificate) { return reinterpret_cast<X509 *>(p_certificate); }
static const X509 *Cert(const x509_st *p_certificate) { return reinterpret_cast<const X509 *>(p_certificate); }
static X509_STORE_CTX *Store(x509_store_ctx_st *p_store) { return reinterpret_cast<X509_STORE_CTX *>(p_store); }
static const GENERAL_NAMES *Names(const stack_st_GENERAL_NAME *p_names)
{
    return reinterpret_cast<const GENERAL_NAMES *>(p_names);
}

// Serves both sides and negotiates the protocol version; the side is chosen per connection by the
// connect or accept state.
const ssl_method_st *TsSec_TLS_method(void) { return reinterpret_cast<const ssl_method_st *>(TLS_method()); }
ssl_ctx_st *TsSec_SSL_CTX_new(const ssl_method_st *p_method)
{
    return reinterpret_cast<ssl_ctx_st *>(SSL_CTX_new(reinterpret_cast<const SSL_METHOD *>(p_method)));
}
// Drops one reference. Each connection made from the context holds its own, so the context may be
// released before them.
void TsSec_SSL_CTX_free(ssl_ctx_st *p_context) { SSL_CTX_free(Ctx(p_context)); }
// With a null callback OpenSSL's own verdict stands. Otherwise the callback's result decides: 0
// ends the handshake, 1 continues it even past an error.
void TsSec_SSL_CTX_set_verify(ssl_ctx_st *p_context, int p_mode, int (*p_callback)(int p_ok, x509_store_ctx_st *p_store))
{
    SSL_CTX_set_verify(Ctx(p_context), p_mode, reinterpret_cast<SSL_verify_cb>(p_callback));
}
void TsSec_SSL_CTX_set_verify_depth(ssl_ctx_st *p_context, int p_depth) { SSL_CTX_set_verify_depth(Ctx(p_context), p_depth); }
// Either path may be null, but not both. OpenSSL searches the folder by hashed subject names, so
// certificates under ordinary file names are not found through it.
int TsSec_SSL_CTX_load_verify_locations(ssl_ctx_st *p_context, const char *p_file, const char *p_folder)
{
    return SSL_CTX_load_verify_locations(Ctx(p_context), p_file, p_folder);
}
// Missing default files still count as success, so 1 does not prove that any certificate was
// found.
int TsSec_SSL_CTX_set_default_verify_paths(ssl_ctx_st *p_context) { return SSL_CTX_set_default_verify_paths(Ctx(p_context)); }
int TsSec_SSL_CTX_set_min_proto_version(ssl_ctx_st *p_context, int p_version)
{
    return int(SSL_CTX_set_min_proto_version(Ctx(p_context), p_version));
}
long TsSec_SSL_CTX_set_mode(ssl_ctx_st *p_context, long p_mode) { return SSL_CTX_set_mode(Ctx(p_context), p_mode); }
// Copies the context's verify settings and modes, so these must be set on the context beforehand.
ssl_st *TsSec_SSL_new(ssl_ctx_st *p_context) { return reinterpret_cast<ssl_st *>(SSL_new(Ctx(p_context))); }
void TsSec_SSL_free(ssl_st *p_connection) { SSL_free(Conn(p_connection)); }
// The descriptor is attached without ownership: TsSec_SSL_free leaves it open.
int TsSec_SSL_set_fd(ssl_st *p_connection, int p_fd) { return SSL_set_fd(Conn(p_connection), p_fd); }
void TsSec_SSL_set_connect_state(ssl_st *p_connection) { SSL_set_connect_state(Conn(p_connection)); }
void TsSec_SSL_set_accept_state(ssl_st *p_connection) { SSL_set_accept_state(Conn(p_connection)); }
int TsSec_SSL_set_tlsext_host_name(ssl_st *p_connection, const char *p_host)
{
    return int(SSL_set_tlsext_host_name(Conn(p_connection), p_host));
}
int TsSec_SSL_connect(ssl_st *p_connection) { return SSL_connect(Conn(p_connection)); }
int TsSec_SSL_accept(ssl_st *p_connection) { return SSL_accept(Conn(p_connection)); }
int TsSec_SSL_read(ssl_st *p_connection, void *r_bytes, int p_count) { return SSL_read(Conn(p_connection), r_bytes, p_count); }
// Without the moving-buffer mode, a write retried after a want-read or want-write must pass the
// same pointer again.
int TsSec_SSL_write(ssl_st *p_connection, const void *p_bytes, int p_count)
{
    return SSL_write(Conn(p_connection), p_bytes, p_count);
}
// Counts bytes already decrypted: reading 40 bytes of a 100-byte record leaves 60 here, while the
// descriptor may show nothing to read.
int TsSec_SSL_pending(const ssl_st *p_connection) { return SSL_pending(Conn(p_connection)); }
// Needs the result of the call just made, on the same thread, and also looks at the error queue,
// which must therefore be empty before that call.
int TsSec_SSL_get_error(const ssl_st *p_connection, int p_result) { return SSL_get_error(Conn(p_connection), p_result); }
// 0 means the closing notice was sent but the peer's has not arrived; 1 means both have passed.
int TsSec_SSL_shutdown(ssl_st *p_connection) { return SSL_shutdown(Conn(p_connection)); }
int TsSec_SSL_clear(ssl_st *p_connection) { return SSL_clear(Conn(p_connection)); }
// Also X509_V_OK when the peer sent no certificate, so it proves something only together with a
// non-null TsSec_SSL_get1_peer_certificate.
long TsSec_SSL_get_verify_result(const ssl_st *p_connection) { return SSL_get_verify_result(Conn(p_connection)); }
// Adds a reference that the caller gives back with TsSec_X509_free.
x509_st *TsSec_SSL_get1_peer_certificate(const ssl_st *p_connection)
{
    return reinterpret_cast<x509_st *>(SSL_get1_peer_certificate(Conn(p_connection)));
}

// [SECTION] Certificates

void TsSec_ERR_error_string_n(unsigned long p_error, char *r_text, size_t p_size) { ERR_error_string_n(p_error, r_text, p_size); }
void TsSec_X509_free(x509_st *p_certificate) { X509_free(Cert(p_certificate)); }
x509_st *TsSec_X509_STORE_CTX_get_current_cert(x509_store_ctx_st *p_store)
{
    return reinterpret_cast<x509_st *>(X509_STORE_CTX_get_current_cert(Store(p_store)));
}
// 0 is the peer's own certificate, 1 its issuer, and so on up the chain.
int TsSec_X509_STORE_CTX_get_error_depth(x509_store_ctx_st *p_store) { return X509_STORE_CTX_get_error_depth(Store(p_store)); }
int TsSec_X509_STORE_CTX_get_error(x509_store_ctx_st *p_store) { return X509_STORE_CTX_get_error(Store(p_store)); }
const char *TsSec_X509_verify_cert_error_string(long p_code) { return X509_verify_cert_error_string(p_code); }
// The name is part of the certificate: never freed separately, and invalid once the certificate is
// gone.
x509_name_st *TsSec_X509_get_subject_name(const x509_st *p_certificate)
{
    return reinterpret_cast<x509_name_st *>(X509_get_subject_name(Cert(p_certificate)));
}
x509_name_st *TsSec_X509_get_issuer_name(const x509_st *p_certificate)
{
    return reinterpret_cast<x509_name_st *>(X509_get_issuer_name(Cert(p_certificate)));
}
// Cuts the text to p_size, terminator included. With a null r_text OpenSSL allocates the result,
// and no export here releases it.
char *TsSec_X509_NAME_oneline(const x509_name_st *p_name, char *r_text, int p_size)
{
    return X509_NAME_oneline(reinterpret_cast<const X509_NAME *>(p_name), r_text, p_size);
}
// Gives the first matching entry only and returns its length, or -1 when there is none.
int TsSec_X509_NAME_get_text_by_NID(x509_name_st *p_name, int p_nid, char *r_text, int p_size)
{
    return X509_NAME_get_text_by_NID(reinterpret_cast<X509_NAME *>(p_name), p_nid, r_text, p_size);
}
// The decoded value belongs to the caller; for subjectAltName it is a name list for
// TsSec_GENERAL_NAMES_free. Null covers both an absent and an undecodable extension, which
// r_critical tells apart.
void *TsSec_X509_get_ext_d2i(const x509_st *p_certificate, int p_nid, int *r_critical, int *x_index)
{
    return X509_get_ext_d2i(Cert(p_certificate), p_nid, r_critical, x_index);
}
int TsSec_sk_GENERAL_NAME_num(const stack_st_GENERAL_NAME *p_names) { return sk_GENERAL_NAME_num(Names(p_names)); }
general_name_st *TsSec_sk_GENERAL_NAME_value(const stack_st_GENERAL_NAME *p_names, int p_index)
{
    return reinterpret_cast<general_name_st *>(sk_GENERAL_NAME_value(Names(p_names), p_index));
}
// Frees the entries too, so pointers got from TsSec_sk_GENERAL_NAME_value or
// TsSec_GENERAL_NAME_get0_value end here.
void TsSec_GENERAL_NAMES_free(stack_st_GENERAL_NAME *p_names)
{
    GENERAL_NAMES_free(reinterpret_cast<GENERAL_NAMES *>(p_names));
}
// The type written to r_type decides what the pointer is: for GEN_DNS and GEN_IPADD, a string for
// the two calls below.
void *TsSec_GENERAL_NAME_get0_value(const general_name_st *p_name, int *r_type)
{
    return GENERAL_NAME_get0_value(reinterpret_cast<const GENERAL_NAME *>(p_name), r_type);
}
int TsSec_ASN1_STRING_length(const asn1_string_st *p_string)
{
    return ASN1_STRING_length(reinterpret_cast<const ASN1_STRING *>(p_string));
}
// The bytes may contain zeros and need not be terminated, so they go with
// TsSec_ASN1_STRING_length: an IP address entry is 4 raw bytes for IPv4 and 16 for IPv6.
const unsigned char *TsSec_ASN1_STRING_get0_data(const asn1_string_st *p_string)
{
    return ASN1_STRING_get0_data(reinterpret_cast<const ASN1_STRING *>(p_string));
}
