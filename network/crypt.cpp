// Cryptographic operations over the security library zotsecurity, which is
// bound by name at run time from the folder of the running program (or the
// path a setting names): the block-cipher operation with keys or passwords
// in the salted "enc" form, RSA over PEM keys, the cipher-name walk and the
// library's error texts. Key material is cleared after each use.

#include "network/crypt.h"
#include "network/crypt_binding.h"

#include "network/zotsecurity/zotsecurity.h"
#include "script/globals.h"
#include "system/system.h"

#include <climits>
#include <cstring>
#include <unistd.h>

TsStringRef Tssecuritylibrarypath = nullptr;

// [SECTION] Binding

static TsCryptEntryPoints s_ssl;                 // bound while cryptinited is set
static TsSysModuleHandle s_ssl_module = nullptr; // the loaded library
static bool cryptinited = false;

static const char kTsCryptLibraryName[] = "zotsecurity.so";
static const char kTsCryptNotFound[] = "ssl library not found";

// The absolute path to load: the setting, else the library beside the
// running program.
static bool TsCryptCopyLibraryPath(TsStringRef &r_path)
{
    if (Tssecuritylibrarypath != nullptr && !TsStringIsEmpty(Tssecuritylibrarypath))
        return TsStringCopy(Tssecuritylibrarypath, r_path);
    char t_program[4096];
    ssize_t t_length = readlink("/proc/self/exe", t_program, sizeof(t_program) - 1);
    if (t_length <= 0)
        return false;
    while (t_length > 0 && t_program[t_length - 1] != '/')
        t_length--;
    if (t_length == 0 || size_t(t_length) + sizeof(kTsCryptLibraryName) > sizeof(t_program))
        return false;
    memcpy(t_program + t_length, kTsCryptLibraryName, sizeof(kTsCryptLibraryName));
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_program), uindex_t(strlen(t_program)),
                                   kTsStringEncodingUTF8, false, r_path);
}

static void *TsCryptResolve(TsSysModuleHandle p_module, const char *p_name)
{
    char t_symbol[128];
    size_t t_prefix = strlen(TS_ZOTSECURITY_PREFIX);
    size_t t_name = strlen(p_name);
    if (t_prefix + t_name + 1 > sizeof(t_symbol))
        return nullptr;
    memcpy(t_symbol, TS_ZOTSECURITY_PREFIX, t_prefix);
    memcpy(t_symbol + t_prefix, p_name, t_name + 1);
    TsAutoStringRef t_string;
    if (!TsStringCreateWithCString(t_symbol, t_string.Out()))
        return nullptr;
    return Tssystem->ResolveModuleSymbol(p_module, t_string);
}

// Binds every entry point of both sets; all or nothing.
static bool TsCryptBind()
{
    if (Tssystem == nullptr)
        return false;
    TsAutoStringRef t_path;
    if (!TsCryptCopyLibraryPath(t_path.Out()))
        return false;
    TsSysModuleHandle t_module = TsS_loadmodule(t_path);
    if (t_module == nullptr)
        return false;

    TsCryptEntryPoints t_points;
    bool t_found = true;
#define TS_CRYPT_BIND(ret, name, params)                                                \
    t_points.name = reinterpret_cast<ret(*) params>(TsCryptResolve(t_module, #name)); \
    t_found = t_found && t_points.name != nullptr;
    TS_ZOTSECURITY_CRYPTO_ENTRY_POINTS(TS_CRYPT_BIND)
    TS_ZOTSECURITY_SSL_ENTRY_POINTS(TS_CRYPT_BIND)
#undef TS_CRYPT_BIND
    if (!t_found)
    {
        Tssystem->UnloadModule(t_module);
        return false;
    }
    s_ssl = t_points;
    s_ssl_module = t_module;
    return true;
}

bool InitSSLCrypt()
{
    if (cryptinited)
        return true;
    if (!TsCryptBind())
        return false;
    s_ssl.ERR_load_crypto_strings();
    s_ssl.OpenSSL_add_all_ciphers();
    int32_t t_seed = Tsrandomseed;
    s_ssl.RAND_seed(&t_seed, int(sizeof(t_seed)));
    cryptinited = true;
    return true;
}

const TsCryptEntryPoints &TsCryptGetEntryPoints()
{
    return s_ssl;
}

void ShutdownSSL()
{
    if (!cryptinited)
        return;
    s_ssl.EVP_cleanup();
    s_ssl.ERR_free_strings();
    if (Tssystem != nullptr)
        Tssystem->UnloadModule(s_ssl_module);
    s_ssl_module = nullptr;
    s_ssl = TsCryptEntryPoints();
    cryptinited = false;
}

// A library still bound from an earlier run that skipped its shut-down is
// let go, so that the first use binds it afresh.
void InitialiseSSL()
{
    ShutdownSSL();
}

// [SECTION] Shared helpers

// The native bytes of a text, held for the length of one operation; null
// counts as empty.
class TsCryptBytes
{
public:
    ~TsCryptBytes() { TsValueRelease(m_native); }
    bool Set(TsStringRef p_string)
    {
        if (p_string == nullptr)
            p_string = kTsEmptyString;
        if (!TsStringNativeCopy(p_string, m_native))
            return false;
        m_bytes = reinterpret_cast<const unsigned char *>(TsStringGetNativeCharPtrAndLength(m_native, m_length));
        return true;
    }
    const unsigned char *Bytes() const { return m_bytes; }
    // The bytes as NUL-terminated text (native strings keep a NUL after
    // their characters).
    const char *Text() const { return reinterpret_cast<const char *>(TsStringGetCString(m_native)); }
    uindex_t Length() const { return m_length; }
    bool HasNul() const { return memchr(m_bytes, 0, m_length) != nullptr; }

private:
    TsStringRef m_native = nullptr;
    const unsigned char *m_bytes = nullptr;
    uindex_t m_length = 0;
};

// A block of [m_size] bytes the foundation allocated, cleared with the
// library's cleanse before it is freed unless it was handed on.
class TsCryptBuffer
{
public:
    ~TsCryptBuffer()
    {
        if (m_bytes == nullptr)
            return;
        if (cryptinited)
            s_ssl.OPENSSL_cleanse(m_bytes, m_size);
        TsMemoryDeallocate(m_bytes);
    }
    bool Allocate(size_t p_size)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(p_size, t_block))
            return false;
        m_bytes = static_cast<unsigned char *>(t_block);
        m_size = p_size;
        return true;
    }
    unsigned char *Bytes() { return m_bytes; }
    // Makes the first [p_count] bytes a native string and gives up the block.
    bool TakeAsString(uindex_t p_count, TsStringRef &r_string)
    {
        if (!TsStringCreateWithNativeCharsAndRelease(reinterpret_cast<char_t *>(m_bytes), p_count, r_string))
            return false;
        m_bytes = nullptr;
        return true;
    }

private:
    unsigned char *m_bytes = nullptr;
    size_t m_size = 0;
};

static bool TsCryptSetError(TsStringRef &r_error, const char *p_text)
{
    return TsStringCreateWithCString(p_text, r_error);
}

// " (SSL error: reason)" for the library's next queued error; false, with
// no text, when none is queued.
static bool TsCryptQueuedErrorText(TsStringRef &r_text)
{
    unsigned long t_error = s_ssl.ERR_get_error();
    if (t_error == 0)
        return false;
    const char *t_reason = s_ssl.ERR_reason_error_string(t_error);
    return TsStringFormat(r_text, " (SSL error: %s)", t_reason != nullptr ? t_reason : "unknown");
}

unsigned long SSLError(TsStringRef &r_text)
{
    if (!InitSSLCrypt())
    {
        TsCryptSetError(r_text, kTsCryptNotFound);
        return 0;
    }
    unsigned long t_error = s_ssl.ERR_get_error();
    const char *t_reason = t_error != 0 ? s_ssl.ERR_reason_error_string(t_error) : nullptr;
    TsCryptSetError(r_text, t_reason != nullptr ? t_reason : "");
    return t_error;
}

// [SECTION] Block ciphers

static const char kTsCryptSaltedTag[] = "Salted__";
const size_t kTsCryptSaltLength = 8;
const size_t kTsCryptHeaderLength = 16; // the tag, then the salt
const uint16_t kTsCryptMaxKeyBits = 2048;
const uint16_t kTsCryptOutOfMemory = 1;

// The cipher context of one operation, freed with it.
class TsCryptCipherContext
{
public:
    ~TsCryptCipherContext()
    {
        if (m_context != nullptr)
            s_ssl.EVP_CIPHER_CTX_free(m_context);
    }
    bool Create() { return (m_context = s_ssl.EVP_CIPHER_CTX_new()) != nullptr; }
    evp_cipher_ctx_st *Get() { return m_context; }

private:
    evp_cipher_ctx_st *m_context = nullptr;
};

// Key, IV and salt of one operation, cleared when it ends.
struct TsCryptKeyMaterial
{
    unsigned char key[TS_ZOTSECURITY_MAX_KEY_LENGTH];
    unsigned char iv[TS_ZOTSECURITY_MAX_IV_LENGTH];
    unsigned char salt[kTsCryptSaltLength];
    TsCryptKeyMaterial() { memset(this, 0, sizeof(*this)); }
    ~TsCryptKeyMaterial()
    {
        if (cryptinited)
            s_ssl.OPENSSL_cleanse(this, sizeof(*this));
    }
};

bool SSL_encode(bool p_decrypt, TsStringRef p_cipher, TsStringRef p_data, TsStringRef p_key, bool p_is_password,
                TsStringRef p_salt, TsStringRef p_iv, uint16_t p_bits, TsStringRef &r_result, TsStringRef &r_error,
                uint16_t &r_error_number)
{
    r_error = nullptr;
    r_error_number = 0;
    if (!InitSSLCrypt())
    {
        TsCryptSetError(r_error, kTsCryptNotFound);
        return false;
    }
    s_ssl.ERR_clear_error();

    TsCryptBytes t_name, t_data, t_key, t_salt, t_iv;
    if (!t_name.Set(p_cipher) || !t_data.Set(p_data) || !t_key.Set(p_key) || !t_salt.Set(p_salt) || !t_iv.Set(p_iv))
    {
        r_error_number = kTsCryptOutOfMemory;
        return false;
    }

    if (p_bits > kTsCryptMaxKeyBits)
    {
        TsCryptQueuedErrorText(r_error);
        return false;
    }

    // A NUL inside the name would look a shorter name up.
    const evp_cipher_st *t_cipher = t_name.HasNul() ? nullptr : s_ssl.EVP_get_cipherbyname(t_name.Text());
    if (t_cipher == nullptr)
    {
        TsCryptSetError(r_error, "invalid cipher name");
        return false;
    }

    int t_encrypt = p_decrypt ? 0 : 1;
    TsCryptCipherContext t_context;
    if (!t_context.Create() || !s_ssl.EVP_CipherInit(t_context.Get(), t_cipher, nullptr, nullptr, t_encrypt) ||
        (p_bits != 0 && !s_ssl.EVP_CIPHER_CTX_set_key_length(t_context.Get(), p_bits / 8)))
    {
        TsCryptQueuedErrorText(r_error);
        return false;
    }
    int t_key_length = s_ssl.EVP_CIPHER_CTX_key_length(t_context.Get());

    TsCryptKeyMaterial t_material;
    // The context reads its whole key length from the key: a longer key
    // than the buffer holds (a variable-length cipher set to many bits)
    // gets a zero-filled block of its own.
    TsCryptBuffer t_long_key;
    unsigned char *t_key_bytes = t_material.key;
    if (t_key_length < 0)
    {
        TsCryptQueuedErrorText(r_error);
        return false;
    }
    if (size_t(t_key_length) > sizeof(t_material.key))
    {
        if (!t_long_key.Allocate(size_t(t_key_length)))
        {
            r_error_number = kTsCryptOutOfMemory;
            return false;
        }
        memset(t_long_key.Bytes(), 0, size_t(t_key_length));
        t_key_bytes = t_long_key.Bytes();
    }

    const unsigned char *t_input = t_data.Bytes();
    size_t t_input_length = t_data.Length();
    if (p_is_password)
    {
        if (p_salt != nullptr)
            memcpy(t_material.salt, t_salt.Bytes(), t_salt.Length() < kTsCryptSaltLength ? t_salt.Length() : kTsCryptSaltLength);
        else if (s_ssl.RAND_bytes(t_material.salt, int(kTsCryptSaltLength)) != 1)
        {
            TsCryptQueuedErrorText(r_error);
            return false;
        }
        if (p_decrypt && t_input_length >= kTsCryptHeaderLength && memcmp(t_input, kTsCryptSaltedTag, 8) == 0)
        {
            if (t_salt.Length() == 0)
                memcpy(t_material.salt, t_input + 8, kTsCryptSaltLength);
            t_input += kTsCryptHeaderLength;
            t_input_length -= kTsCryptHeaderLength;
        }
        if (t_key.Length() > uindex_t(INT_MAX) ||
            !s_ssl.EVP_BytesToKey(t_cipher, s_ssl.EVP_md5(), t_material.salt, t_key.Bytes(), int(t_key.Length()), 1, t_key_bytes,
                                  t_material.iv))
        {
            TsCryptQueuedErrorText(r_error);
            return false;
        }
    }
    else
    {
        if (t_key.Length() != uindex_t(t_key_length))
        {
            TsCryptSetError(r_error, "invalid keystring for specified keysize");
            return false;
        }
        memcpy(t_key_bytes, t_key.Bytes(), t_key.Length());
    }

    if (t_iv.Length() != 0)
    {
        memset(t_material.iv, 0, sizeof(t_material.iv));
        memcpy(t_material.iv, t_iv.Bytes(), t_iv.Length() < sizeof(t_material.iv) ? t_iv.Length() : sizeof(t_material.iv));
    }

    // Re-initialised without the cipher, so that the key length set above
    // stays.
    if (!s_ssl.EVP_CipherInit(t_context.Get(), nullptr, t_key_bytes, t_material.iv, t_encrypt))
    {
        TsCryptQueuedErrorText(r_error);
        return false;
    }

    // Room for the header, the data, one more block and the NUL after the
    // output; the library counts in int.
    uint64_t t_block_size = uint64_t(s_ssl.EVP_CIPHER_block_size(t_cipher));
    uint64_t t_capacity = uint64_t(t_data.Length()) + t_block_size + 18;
    TsCryptBuffer t_output;
    if (t_capacity > uint64_t(INT_MAX) || !t_output.Allocate(size_t(t_capacity)))
    {
        r_error_number = kTsCryptOutOfMemory;
        return false;
    }

    size_t t_written = 0;
    if (p_is_password && !p_decrypt)
    {
        memcpy(t_output.Bytes(), kTsCryptSaltedTag, 8);
        memcpy(t_output.Bytes() + 8, t_material.salt, kTsCryptSaltLength);
        t_written = kTsCryptHeaderLength;
    }
    int t_count = 0;
    if (t_input_length != 0 &&
        !s_ssl.EVP_CipherUpdate(t_context.Get(), t_output.Bytes() + t_written, &t_count, t_input, int(t_input_length)))
    {
        TsCryptQueuedErrorText(r_error);
        return false;
    }
    t_written += size_t(t_count);
    t_count = 0;
    if (!s_ssl.EVP_CipherFinal(t_context.Get(), t_output.Bytes() + t_written, &t_count))
    {
        TsCryptQueuedErrorText(r_error);
        return false;
    }
    t_written += size_t(t_count);
    t_output.Bytes()[t_written] = 0;

    if (!t_output.TakeAsString(uindex_t(t_written), r_result))
    {
        r_error_number = kTsCryptOutOfMemory;
        return false;
    }
    return true;
}

// [SECTION] RSA

// The key objects of one RSA operation, freed with it.
struct TsCryptRsaKey
{
    bio_st *bio = nullptr;
    evp_pkey_st *key = nullptr;
    rsa_st *rsa = nullptr;
    ~TsCryptRsaKey()
    {
        if (rsa != nullptr)
            s_ssl.RSA_free(rsa);
        if (key != nullptr)
            s_ssl.EVP_PKEY_free(key);
        if (bio != nullptr)
            s_ssl.BIO_free(bio);
    }
};

// The failure text [p_text] with the reason of the library's next queued
// error after it.
static void TsCryptRsaFail(TsStringRef &r_error, const char *p_text)
{
    TsAutoStringRef t_reason;
    if (!cryptinited || !TsCryptQueuedErrorText(t_reason.Out()) || !TsStringFormat(r_error, "%s%@", p_text, t_reason.Get()))
        TsCryptSetError(r_error, p_text);
}

bool TsCrypt_rsa_op(bool p_encrypt, bool p_is_public, TsStringRef p_data, TsStringRef p_key, TsStringRef p_passphrase,
                    TsStringRef &r_result, TsStringRef &r_error, uint16_t &r_error_number)
{
    r_error = nullptr;
    r_error_number = 0;
    if (!InitSSLCrypt())
    {
        TsCryptSetError(r_error, "error: ssl library initialization failed");
        return false;
    }
    s_ssl.ERR_clear_error();

    TsCryptBytes t_data, t_key, t_passphrase;
    if (!t_data.Set(p_data) || !t_key.Set(p_key) || !t_passphrase.Set(p_passphrase))
    {
        r_error_number = kTsCryptOutOfMemory;
        return false;
    }

    TsCryptRsaKey t_rsa;
    if (t_key.Length() <= uindex_t(INT_MAX))
        t_rsa.bio = s_ssl.BIO_new_mem_buf(t_key.Bytes(), int(t_key.Length()));
    if (t_rsa.bio != nullptr)
    {
        // With no callback the library takes the last argument as the
        // passphrase text.
        if (p_is_public)
            t_rsa.key = s_ssl.PEM_read_bio_PUBKEY(t_rsa.bio, nullptr, nullptr, nullptr);
        else
            t_rsa.key = s_ssl.PEM_read_bio_PrivateKey(t_rsa.bio, nullptr, nullptr, const_cast<char *>(t_passphrase.Text()));
    }
    if (t_rsa.key == nullptr)
    {
        TsCryptRsaFail(r_error, "error: invalid key");
        return false;
    }
    t_rsa.rsa = s_ssl.EVP_PKEY_get1_RSA(t_rsa.key);
    if (t_rsa.rsa == nullptr)
    {
        TsCryptRsaFail(r_error, "error: not an RSA key");
        return false;
    }

    int t_size = s_ssl.RSA_size(t_rsa.rsa);
    TsCryptBuffer t_output;
    if (t_size <= 0 || !t_output.Allocate(size_t(t_size)))
    {
        r_error_number = kTsCryptOutOfMemory;
        return false;
    }

    // PKCS #1 version 1.5 padding takes 11 bytes of every block.
    int t_result;
    if (p_encrypt)
    {
        if (uint64_t(t_data.Length()) + 11 > uint64_t(t_size))
        {
            TsCryptRsaFail(r_error, "error: message too large");
            return false;
        }
        t_result = p_is_public ? s_ssl.RSA_public_encrypt(int(t_data.Length()), t_data.Bytes(), t_output.Bytes(), t_rsa.rsa,
                                                          TS_ZOTSECURITY_RSA_PKCS1_PADDING)
                               : s_ssl.RSA_private_encrypt(int(t_data.Length()), t_data.Bytes(), t_output.Bytes(), t_rsa.rsa,
                                                           TS_ZOTSECURITY_RSA_PKCS1_PADDING);
    }
    else
    {
        if (uint64_t(t_data.Length()) != uint64_t(t_size))
        {
            TsCryptRsaFail(r_error, "error: invalid message size");
            return false;
        }
        t_result = p_is_public ? s_ssl.RSA_public_decrypt(t_size, t_data.Bytes(), t_output.Bytes(), t_rsa.rsa,
                                                          TS_ZOTSECURITY_RSA_PKCS1_PADDING)
                               : s_ssl.RSA_private_decrypt(t_size, t_data.Bytes(), t_output.Bytes(), t_rsa.rsa,
                                                           TS_ZOTSECURITY_RSA_PKCS1_PADDING);
    }
    if (t_result < 0 || t_result > t_size)
    {
        TsCryptRsaFail(r_error, "error: SSL operation failed");
        return false;
    }
    if (!t_output.TakeAsString(uindex_t(t_result), r_result))
    {
        r_error_number = kTsCryptOutOfMemory;
        return false;
    }
    return true;
}

// [SECTION] Cipher names

struct TsCryptCipherWalk
{
    TsStringRef list; // mutable; lines added so far
    bool ok;          // false after a failed append
};

static void TsCryptVisitCipherName(const char *p_name, void *p_walk)
{
    TsCryptCipherWalk *t_walk = static_cast<TsCryptCipherWalk *>(p_walk);
    if (!t_walk->ok || p_name[0] < 'a' || p_name[0] > 'z')
        return;
    const evp_cipher_st *t_cipher = s_ssl.EVP_get_cipherbyname(p_name);
    bool t_first = TsStringIsEmpty(t_walk->list);
    if (t_cipher != nullptr)
        t_walk->ok = TsStringAppendFormat(t_walk->list, t_first ? "%s,%d" : "\n%s,%d", p_name,
                                          s_ssl.EVP_CIPHER_key_length(t_cipher) * 8);
    else
        t_walk->ok = TsStringAppendFormat(t_walk->list, t_first ? "%s" : "\n%s", p_name);
}

bool SSL_ciphernames(TsStringRef &r_list, TsStringRef &r_error)
{
    r_error = nullptr;
    if (!InitSSLCrypt())
    {
        r_list = TsValueRetain(kTsEmptyString);
        return TsCryptSetError(r_error, kTsCryptNotFound);
    }
    TsCryptCipherWalk t_walk = {nullptr, true};
    if (!TsStringCreateMutable(0, t_walk.list))
        return false;
    s_ssl.OBJ_NAME_do_all_sorted(TsCryptVisitCipherName, &t_walk);
    bool t_done = TsStringCopyAndRelease(t_walk.list, r_list);
    if (!t_done)
        TsValueRelease(t_walk.list);
    return t_done;
}
