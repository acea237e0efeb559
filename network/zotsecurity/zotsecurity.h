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
struct ssl_method_st;     // a protocol method
struct ssl_ctx_st;        // an SSL context: settings and trusted certificates
struct ssl_st;            // one SSL connection
struct x509_st;           // a certificate
struct x509_name_st;      // a certificate's issuer or subject name
struct x509_store_ctx_st; // a certificate chain being verified
struct asn1_string_st;    // a string of a certificate
struct general_name_st;   // one entry of a subjectAltName extension
struct stack_st_GENERAL_NAME; // the entries of a subjectAltName extension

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
      (int p_length, const unsigned char *p_from, unsigned char *r_to, rsa_st *p_rsa, int p_padding))                 \
    X(void, ERR_error_string_n, (unsigned long p_error, char *r_text, size_t p_size))                                  \
    X(void, X509_free, (x509_st * p_certificate))                                                                      \
    X(x509_st *, X509_STORE_CTX_get_current_cert, (x509_store_ctx_st * p_store))                                       \
    X(int, X509_STORE_CTX_get_error_depth, (x509_store_ctx_st * p_store))                                              \
    X(int, X509_STORE_CTX_get_error, (x509_store_ctx_st * p_store))                                                    \
    X(const char *, X509_verify_cert_error_string, (long p_code))                                                      \
    X(x509_name_st *, X509_get_subject_name, (const x509_st *p_certificate))                                           \
    X(x509_name_st *, X509_get_issuer_name, (const x509_st *p_certificate))                                            \
    X(char *, X509_NAME_oneline, (const x509_name_st *p_name, char *r_text, int p_size))                               \
    X(int, X509_NAME_get_text_by_NID, (x509_name_st * p_name, int p_nid, char *r_text, int p_size))                    \
    X(void *, X509_get_ext_d2i, (const x509_st *p_certificate, int p_nid, int *r_critical, int *x_index))              \
    X(int, sk_GENERAL_NAME_num, (const stack_st_GENERAL_NAME *p_names))                                                \
    X(general_name_st *, sk_GENERAL_NAME_value, (const stack_st_GENERAL_NAME *p_names, int p_index))                   \
    X(void, GENERAL_NAMES_free, (stack_st_GENERAL_NAME * p_names))                                                     \
    X(void *, GENERAL_NAME_get0_value, (const general_name_st *p_name, int *r_type))                                   \
    X(int, ASN1_STRING_length, (const asn1_string_st *p_string))                                                       \
    X(const unsigned char *, ASN1_STRING_get0_data, (const asn1_string_st *p_string))

// The SSL entry points, bound with the crypto ones; the socket layer's SSL
// sessions start from them. SSL_CTX_set_min_proto_version, SSL_CTX_set_mode
// and SSL_set_tlsext_host_name are macros over the control calls in
// OpenSSL 3; SSL_get1_peer_certificate is the name OpenSSL 3 gives the peer
// certificate getter.
#define TS_ZOTSECURITY_SSL_ENTRY_POINTS(X)                                                                               \
    X(int, SSL_library_init, (void))                                                                                   \
    X(void, SSL_load_error_strings, (void))                                                                            \
    X(const ssl_method_st *, TLS_method, (void))                                                                       \
    X(ssl_ctx_st *, SSL_CTX_new, (const ssl_method_st *p_method))                                                      \
    X(void, SSL_CTX_free, (ssl_ctx_st * p_context))                                                                    \
    X(void, SSL_CTX_set_verify,                                                                                        \
      (ssl_ctx_st * p_context, int p_mode, int (*p_callback)(int p_ok, x509_store_ctx_st *p_store)))                   \
    X(void, SSL_CTX_set_verify_depth, (ssl_ctx_st * p_context, int p_depth))                                           \
    X(int, SSL_CTX_load_verify_locations, (ssl_ctx_st * p_context, const char *p_file, const char *p_folder))          \
    X(int, SSL_CTX_set_default_verify_paths, (ssl_ctx_st * p_context))                                                 \
    X(int, SSL_CTX_set_min_proto_version, (ssl_ctx_st * p_context, int p_version))                                     \
    X(long, SSL_CTX_set_mode, (ssl_ctx_st * p_context, long p_mode))                                                   \
    X(ssl_st *, SSL_new, (ssl_ctx_st * p_context))                                                                     \
    X(void, SSL_free, (ssl_st * p_connection))                                                                         \
    X(int, SSL_set_fd, (ssl_st * p_connection, int p_fd))                                                              \
    X(void, SSL_set_connect_state, (ssl_st * p_connection))                                                            \
    X(void, SSL_set_accept_state, (ssl_st * p_connection))                                                             \
    X(int, SSL_set_tlsext_host_name, (ssl_st * p_connection, const char *p_host))                                      \
    X(int, SSL_connect, (ssl_st * p_connection))                                                                       \
    X(int, SSL_accept, (ssl_st * p_connection))                                                                        \
    X(int, SSL_read, (ssl_st * p_connection, void *r_bytes, int p_count))                                              \
    X(int, SSL_write, (ssl_st * p_connection, const void *p_bytes, int p_count))                                       \
    X(int, SSL_pending, (const ssl_st *p_connection))                                                                  \
    X(int, SSL_get_error, (const ssl_st *p_connection, int p_result))                                                  \
    X(int, SSL_shutdown, (ssl_st * p_connection))                                                                      \
    X(int, SSL_clear, (ssl_st * p_connection))                                                                         \
    X(long, SSL_get_verify_result, (const ssl_st *p_connection))                                                       \
    X(x509_st *, SSL_get1_peer_certificate, (const ssl_st *p_connection))

// PKCS #1 version 1.5 padding, the one RSA padding the engine uses.
#define TS_ZOTSECURITY_RSA_PKCS1_PADDING 1
// The largest key and IV a cipher of the library has, in bytes.
#define TS_ZOTSECURITY_MAX_KEY_LENGTH 64
#define TS_ZOTSECURITY_MAX_IV_LENGTH 16

// The library's codes the socket layer passes and tests.
#define TS_ZOTSECURITY_SSL_VERIFY_NONE 0
#define TS_ZOTSECURITY_SSL_VERIFY_PEER 1
#define TS_ZOTSECURITY_SSL_ERROR_SSL 1
#define TS_ZOTSECURITY_SSL_ERROR_WANT_READ 2
#define TS_ZOTSECURITY_SSL_ERROR_WANT_WRITE 3
#define TS_ZOTSECURITY_SSL_ERROR_SYSCALL 5
#define TS_ZOTSECURITY_SSL_ERROR_ZERO_RETURN 6
#define TS_ZOTSECURITY_SSL_MODE_ENABLE_PARTIAL_WRITE 1L
#define TS_ZOTSECURITY_SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER 2L
#define TS_ZOTSECURITY_TLS1_2_VERSION 0x0303
#define TS_ZOTSECURITY_NID_COMMON_NAME 13
#define TS_ZOTSECURITY_NID_SUBJECT_ALT_NAME 85
#define TS_ZOTSECURITY_GEN_DNS 2
#define TS_ZOTSECURITY_GEN_IPADD 7
#define TS_ZOTSECURITY_X509_V_OK 0
#define TS_ZOTSECURITY_X509_V_ERR_APPLICATION_VERIFICATION 50

#endif
