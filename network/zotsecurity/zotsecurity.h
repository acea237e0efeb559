// The entry points of the security library zotsecurity, shared by the
// library that defines them and the engine that binds them by name at run
// time. Each forwards to the OpenSSL 3 call of the same name; the calls that
// OpenSSL 3 turned into macros (the string loaders, the cipher registration,
// the cleanups, the key and block size readers, the SSL start-up) are real
// functions here. The engine never includes OpenSSL's headers nor links its
// libraries: it sees the library's structures only as the opaque pointers
// below.

#ifndef TS_NETWORK_ZOTSECURITY_H
#define TS_NETWORK_ZOTSECURITY_H

#include <cstddef>

struct evp_cipher_st;     // a cipher
struct evp_cipher_ctx_st; // a cipher context
struct evp_md_st;         // a message digest
struct bio_st;            // a byte stream
struct evp_pkey_st;       // a public or private key
struct rsa_st;            // an RSA key

// The prefix of every exported name: "TsSec_EVP_get_cipherbyname" forwards
// to EVP_get_cipherbyname.
#define TS_ZOTSECURITY_PREFIX "TsSec_"

// The crypto entry points: X(return type, OpenSSL name, parameters).
// OBJ_NAME_do_all_sorted visits the cipher names only and hands each name to
// the callback as text (the record it stands for is the library's own).
#define TS_ZOTSECURITY_CRYPTO_ENTRY_POINTS(X)                                                                            \
    X(void, OPENSSL_cleanse, (void *p_bytes, size_t p_count))                                                          \
    X(void, ERR_load_crypto_strings, (void))                                                                           \
    X(void, ERR_free_strings, (void))                                                                                  \
    X(unsigned long, ERR_get_error, (void))                                                                            \
    X(void, ERR_clear_error, (void))                                                                                   \
    X(const char *, ERR_reason_error_string, (unsigned long p_error))                                                  \
    X(void, OpenSSL_add_all_ciphers, (void))                                                                           \
    X(void, EVP_cleanup, (void))                                                                                       \
    X(void, RAND_seed, (const void *p_bytes, int p_count))                                                             \
    X(int, RAND_bytes, (unsigned char *r_bytes, int p_count))                                                          \
    X(const evp_cipher_st *, EVP_get_cipherbyname, (const char *p_name))                                               \
    X(int, EVP_CIPHER_key_length, (const evp_cipher_st *p_cipher))                                                     \
    X(int, EVP_CIPHER_block_size, (const evp_cipher_st *p_cipher))                                                     \
    X(evp_cipher_ctx_st *, EVP_CIPHER_CTX_new, (void))                                                                 \
    X(void, EVP_CIPHER_CTX_free, (evp_cipher_ctx_st * p_context))                                                      \
    X(int, EVP_CipherInit,                                                                                             \
      (evp_cipher_ctx_st * p_context, const evp_cipher_st *p_cipher, const unsigned char *p_key,                       \
       const unsigned char *p_iv, int p_encrypt))                                                                      \
    X(int, EVP_CIPHER_CTX_set_key_length, (evp_cipher_ctx_st * p_context, int p_length))                               \
    X(int, EVP_CIPHER_CTX_key_length, (const evp_cipher_ctx_st *p_context))                                            \
    X(int, EVP_CipherUpdate,                                                                                           \
      (evp_cipher_ctx_st * p_context, unsigned char *r_out, int *r_out_length, const unsigned char *p_in,              \
       int p_in_length))                                                                                               \
    X(int, EVP_CipherFinal, (evp_cipher_ctx_st * p_context, unsigned char *r_out, int *r_out_length))                  \
    X(const evp_md_st *, EVP_md5, (void))                                                                              \
    X(int, EVP_BytesToKey,                                                                                             \
      (const evp_cipher_st *p_cipher, const evp_md_st *p_digest, const unsigned char *p_salt,                          \
       const unsigned char *p_data, int p_data_length, int p_count, unsigned char *r_key, unsigned char *r_iv))        \
    X(void, OBJ_NAME_do_all_sorted, (void (*p_callback)(const char *p_name, void *p_context), void *p_context))        \
    X(bio_st *, BIO_new_mem_buf, (const void *p_bytes, int p_count))                                                   \
    X(int, BIO_free, (bio_st * p_bio))                                                                                 \
    X(evp_pkey_st *, PEM_read_bio_PUBKEY,                                                                              \
      (bio_st * p_bio, evp_pkey_st * *r_key, int (*p_password_callback)(char *, int, int, void *), void *p_password))  \
    X(evp_pkey_st *, PEM_read_bio_PrivateKey,                                                                          \
      (bio_st * p_bio, evp_pkey_st * *r_key, int (*p_password_callback)(char *, int, int, void *), void *p_password))  \
    X(void, EVP_PKEY_free, (evp_pkey_st * p_key))                                                                      \
    X(rsa_st *, EVP_PKEY_get1_RSA, (evp_pkey_st * p_key))                                                              \
    X(int, RSA_size, (const rsa_st *p_rsa))                                                                            \
    X(void, RSA_free, (rsa_st * p_rsa))                                                                                \
    X(int, RSA_public_encrypt,                                                                                         \
      (int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding))                 \
    X(int, RSA_private_encrypt,                                                                                        \
      (int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding))                 \
    X(int, RSA_public_decrypt,                                                                                         \
      (int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding))                 \
    X(int, RSA_private_decrypt,                                                                                        \
      (int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding))

// The SSL entry points, bound with the crypto ones; the socket layer's SSL
// sessions start from them.
#define TS_ZOTSECURITY_SSL_ENTRY_POINTS(X)                                                                               \
    X(int, SSL_library_init, (void))                                                                                   \
    X(void, SSL_load_error_strings, (void))

// PKCS #1 version 1.5 padding, the one RSA padding the engine uses.
#define TS_ZOTSECURITY_RSA_PKCS1_PADDING 1
// The largest key and IV a cipher of the library has, in bytes.
#define TS_ZOTSECURITY_MAX_KEY_LENGTH 64
#define TS_ZOTSECURITY_MAX_IV_LENGTH 16

#endif
