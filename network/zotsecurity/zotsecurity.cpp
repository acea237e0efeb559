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

#include <cstdlib>

// The declarations of every export, from the shared lists, so that a
// definition below that strays from its list fails to compile.
#define TS_ZOTSECURITY_DECLARE(ret, name, params) extern "C" __attribute__((visibility("default"))) ret TsSec_##name params;
TS_ZOTSECURITY_CRYPTO_ENTRY_POINTS(TS_ZOTSECURITY_DECLARE)
TS_ZOTSECURITY_SSL_ENTRY_POINTS(TS_ZOTSECURITY_DECLARE)
#undef TS_ZOTSECURITY_DECLARE

static_assert(TS_ZOTSECURITY_RSA_PKCS1_PADDING == RSA_PKCS1_PADDING, "padding code");
static_assert(TS_ZOTSECURITY_MAX_KEY_LENGTH == EVP_MAX_KEY_LENGTH, "key length");
static_assert(TS_ZOTSECURITY_MAX_IV_LENGTH == EVP_MAX_IV_LENGTH, "IV length");

// [SECTION] Errors and start-up

void TsSec_OPENSSL_cleanse(void *p_bytes, size_t p_count) { OPENSSL_cleanse(p_bytes, p_count); }
void TsSec_ERR_load_crypto_strings(void) { OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr); }
// OpenSSL 3 frees its strings itself at exit.
void TsSec_ERR_free_strings(void) {}
unsigned long TsSec_ERR_get_error(void) { return ERR_get_error(); }
void TsSec_ERR_clear_error(void) { ERR_clear_error(); }
const char *TsSec_ERR_reason_error_string(unsigned long p_error) { return ERR_reason_error_string(p_error); }
// Every cipher the library has: OpenSSL 3 keeps the older ones (Blowfish,
// CAST, DES, RC2, RC4 ...) in its legacy provider, which data encrypted
// before must still decrypt with. Loading a provider ends the implicit use
// of the default one, so both are loaded; a missing legacy provider only
// leaves those ciphers out. They are unloaded when the library is (at its
// unloading or at exit, before OpenSSL's own clean-up, which was
// registered first).
static OSSL_PROVIDER *s_default_provider = nullptr;
static OSSL_PROVIDER *s_legacy_provider = nullptr;

static void TsSecUnloadProviders()
{
    if (s_legacy_provider != nullptr)
        OSSL_PROVIDER_unload(s_legacy_provider);
    if (s_default_provider != nullptr)
        OSSL_PROVIDER_unload(s_default_provider);
    s_legacy_provider = nullptr;
    s_default_provider = nullptr;
}

void TsSec_OpenSSL_add_all_ciphers(void)
{
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS, nullptr);
    if (s_default_provider != nullptr)
        return;
    s_default_provider = OSSL_PROVIDER_load(nullptr, "default");
    if (s_default_provider == nullptr)
        return;
    s_legacy_provider = OSSL_PROVIDER_load(nullptr, "legacy");
    ERR_clear_error();
    atexit(TsSecUnloadProviders);
}
// OpenSSL 3 cleans up at exit; nothing to do before.
void TsSec_EVP_cleanup(void) {}

// [SECTION] Random bytes

void TsSec_RAND_seed(const void *p_bytes, int p_count) { RAND_seed(p_bytes, p_count); }
int TsSec_RAND_bytes(unsigned char *r_bytes, int p_count) { return RAND_bytes(r_bytes, p_count); }

// [SECTION] Ciphers

const evp_cipher_st *TsSec_EVP_get_cipherbyname(const char *p_name) { return EVP_get_cipherbyname(p_name); }
int TsSec_EVP_CIPHER_key_length(const evp_cipher_st *p_cipher) { return EVP_CIPHER_get_key_length(p_cipher); }
int TsSec_EVP_CIPHER_block_size(const evp_cipher_st *p_cipher) { return EVP_CIPHER_get_block_size(p_cipher); }
evp_cipher_ctx_st *TsSec_EVP_CIPHER_CTX_new(void) { return EVP_CIPHER_CTX_new(); }
void TsSec_EVP_CIPHER_CTX_free(evp_cipher_ctx_st *p_context) { EVP_CIPHER_CTX_free(p_context); }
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
int TsSec_EVP_CipherUpdate(evp_cipher_ctx_st *p_context, unsigned char *r_out, int *r_out_length, const unsigned char *p_in,
                           int p_in_length)
{
    return EVP_CipherUpdate(p_context, r_out, r_out_length, p_in, p_in_length);
}
int TsSec_EVP_CipherFinal(evp_cipher_ctx_st *p_context, unsigned char *r_out, int *r_out_length)
{
    return EVP_CipherFinal(p_context, r_out, r_out_length);
}
const evp_md_st *TsSec_EVP_md5(void) { return EVP_md5(); }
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

static void TsSecVisitCipherName(const OBJ_NAME *p_name, void *p_visit)
{
    const TsSecCipherNameVisit *t_visit = static_cast<const TsSecCipherNameVisit *>(p_visit);
    if (p_name != nullptr && p_name->name != nullptr)
        t_visit->callback(p_name->name, t_visit->context);
}

void TsSec_OBJ_NAME_do_all_sorted(void (*p_callback)(const char *p_name, void *p_context), void *p_context)
{
    TsSecCipherNameVisit t_visit = {p_callback, p_context};
    OBJ_NAME_do_all_sorted(OBJ_NAME_TYPE_CIPHER_METH, TsSecVisitCipherName, &t_visit);
}

// [SECTION] Keys and RSA

bio_st *TsSec_BIO_new_mem_buf(const void *p_bytes, int p_count) { return BIO_new_mem_buf(p_bytes, p_count); }
int TsSec_BIO_free(bio_st *p_bio) { return BIO_free(p_bio); }
evp_pkey_st *TsSec_PEM_read_bio_PUBKEY(bio_st *p_bio, evp_pkey_st **r_key, int (*p_password_callback)(char *, int, int, void *),
                                        void *p_password)
{
    return PEM_read_bio_PUBKEY(p_bio, r_key, p_password_callback, p_password);
}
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
int TsSec_RSA_size(const rsa_st *p_rsa) { return RSA_size(p_rsa); }
void TsSec_RSA_free(rsa_st *p_rsa) { RSA_free(p_rsa); }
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
