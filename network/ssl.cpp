// SSL sessions of network/ssl.h over the security library: one context a
// session (trusted certificates, verification mode, TLS 1.2 at least), the
// verification report of a rejected chain, the host check against the
// certificate's subjectAltName names (or its common name when it has no
// DNS names) and the library's error texts.

#include "network/ssl.h"

#include "network/crypt.h"
#include "network/crypt_binding.h"
#include "system/system.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <new>
#include <sys/stat.h>
#include <vector>

class TsSslSession
{
public:
    ssl_ctx_st *context = nullptr;
    ssl_st *connection = nullptr;
    bool server = false;
    bool established = false;
};

// The SSL half of the library was initialised (after InitSSLCrypt bound it).
static bool s_sslinited = false;
// The report of the last rejected certificate chain, taken by the next
// failure's text. Main thread only, as every session is.
static std::string s_sslerror;

static const TsCryptEntryPoints &Ssl()
{
    return TsCryptGetEntryPoints();
}

static bool SslInit()
{
    if (!InitSSLCrypt())
    {
        s_sslinited = false;
        return false;
    }
    if (!s_sslinited)
    {
        Ssl().SSL_library_init();
        Ssl().SSL_load_error_strings();
        s_sslinited = true;
    }
    return true;
}

// The text of the last failure: the verification report when there is
// one, else the library's next queued error, else empty.
static std::string SslGrabError()
{
    if (!s_sslinited)
        return "cannot load SSL library";
    if (!s_sslerror.empty())
    {
        std::string t_text;
        t_text.swap(s_sslerror);
        return t_text;
    }
    unsigned long t_code = Ssl().ERR_get_error();
    if (t_code == 0)
        return std::string();
    char t_text[256];
    Ssl().ERR_error_string_n(t_code, t_text, sizeof(t_text));
    t_text[sizeof(t_text) - 1] = '\0';
    return t_text;
}

// The failure text of a step that ended with the library's error
// [p_error]; the system's error number when the library says nothing.
static std::string SslFailureText(int p_error, int p_errno)
{
    std::string t_text = SslGrabError();
    if (!t_text.empty())
        return t_text;
    char t_buffer[64];
    if (p_error == TS_ZOTSECURITY_SSL_ERROR_SYSCALL && p_errno != 0)
        snprintf(t_buffer, sizeof(t_buffer), "Error %d on socket", p_errno);
    else
        snprintf(t_buffer, sizeof(t_buffer), "SSL error %d", p_error);
    return t_buffer;
}

// [SECTION] Trusted certificates

// Builds the verification report of the certificate the chain failed at.
static int SslVerifyCallback(int p_ok, x509_store_ctx_st *p_store)
{
    if (p_ok != 0)
        return p_ok;
    x509_st *t_certificate = Ssl().X509_STORE_CTX_get_current_cert(p_store);
    int t_depth = Ssl().X509_STORE_CTX_get_error_depth(p_store);
    int t_code = Ssl().X509_STORE_CTX_get_error(p_store);
    char t_issuer[256] = "";
    char t_subject[256] = "";
    if (t_certificate != nullptr)
    {
        Ssl().X509_NAME_oneline(Ssl().X509_get_issuer_name(t_certificate), t_issuer, int(sizeof(t_issuer)));
        Ssl().X509_NAME_oneline(Ssl().X509_get_subject_name(t_certificate), t_subject, int(sizeof(t_subject)));
    }
    const char *t_reason = Ssl().X509_verify_cert_error_string(t_code);
    char t_text[1024];
    snprintf(t_text, sizeof(t_text), "-Error with certificate at depth: %i\n  issuer   = %s\n  subject  = %s\n  err %i:%s\n",
             t_depth, t_issuer, t_subject, t_code, t_reason != nullptr ? t_reason : "");
    s_sslerror = t_text;
    return 0;
}

static bool SslLoadFile(ssl_ctx_st *p_context, const std::string &p_path)
{
    return Ssl().SSL_CTX_load_verify_locations(p_context, p_path.c_str(), nullptr) == 1;
}

static bool SslNameEndsInPem(const char *p_name)
{
    size_t t_length = strlen(p_name);
    return t_length >= 4 && strcasecmp(p_name + t_length - 4, ".pem") == 0;
}

// Loads every ".pem" file of a folder (in name order); false when one of
// them does not load.
static bool SslLoadFolder(ssl_ctx_st *p_context, const std::string &p_folder)
{
    DIR *t_dir = opendir(p_folder.c_str());
    if (t_dir == nullptr)
        return false;
    std::vector<std::string> t_names;
    while (struct dirent *t_entry = readdir(t_dir))
        if (SslNameEndsInPem(t_entry->d_name))
            t_names.push_back(t_entry->d_name);
    closedir(t_dir);
    std::sort(t_names.begin(), t_names.end());
    for (const std::string &t_name : t_names)
    {
        std::string t_path = p_folder + "/" + t_name;
        struct stat t_info;
        if (stat(t_path.c_str(), &t_info) != 0 || S_ISDIR(t_info.st_mode))
            continue;
        if (!SslLoadFile(p_context, t_path))
            return false;
    }
    return true;
}

// The UTF-8 form of the resolved native path [p_line].
static bool SslResolvePath(const std::string &p_line, std::string &r_path)
{
    TsAutoStringRef t_native, t_resolved;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_line.data()), uindex_t(p_line.size()),
                                       t_native.Out()) ||
        !TsS_resolvepath(t_native, t_resolved.Out()))
        return false;
    char *t_utf8 = nullptr;
    if (!TsStringConvertToUTF8String(t_resolved, t_utf8))
        return false;
    r_path = t_utf8;
    TsMemoryDeallocate(t_utf8);
    return true;
}

// The trusted certificates of a context: the paths of [p_certificates],
// one a line (files, or folders of ".pem" files), else the system's store.
static bool TsSSLContextLoadCertificates(ssl_ctx_st *p_context, const char *p_certificates, std::string &r_error)
{
    if (p_certificates == nullptr || *p_certificates == '\0')
    {
        if (Ssl().SSL_CTX_set_default_verify_paths(p_context) == 1)
            return true;
        r_error = "Error loading default CAs";
        return false;
    }
    const char *t_line = p_certificates;
    while (*t_line != '\0')
    {
        const char *t_end = strchr(t_line, '\n');
        if (t_end == nullptr)
            t_end = t_line + strlen(t_line);
        std::string t_text(t_line, size_t(t_end - t_line));
        t_line = *t_end == '\n' ? t_end + 1 : t_end;
        if (!t_text.empty() && t_text.back() == '\r')
            t_text.pop_back();
        // An empty line names no place: it is not taken as the current folder.
        if (t_text.empty())
            continue;
        std::string t_path;
        bool t_loaded = false;
        if (SslResolvePath(t_text, t_path))
        {
            struct stat t_info;
            if (stat(t_path.c_str(), &t_info) == 0)
                t_loaded = S_ISDIR(t_info.st_mode) ? SslLoadFolder(p_context, t_path) : SslLoadFile(p_context, t_path);
        }
        else
            t_path = t_text;
        if (!t_loaded)
        {
            r_error = "Error loading CA file and/or directory " + t_path;
            return false;
        }
    }
    return true;
}

// [SECTION] Sessions

bool TsSslSessionCreate(int p_fd, bool p_server, bool p_verify, const char *p_certificates, const char *p_server_name,
                        TsSslSession *&r_session, std::string &r_error)
{
    r_session = nullptr;
    if (!SslInit())
    {
        r_error = "cannot load SSL library";
        return false;
    }
    Ssl().ERR_clear_error();
    s_sslerror.clear();
    TsSslSession *t_session = new (std::nothrow) TsSslSession;
    if (t_session == nullptr)
    {
        r_error = "Out of memory";
        return false;
    }
    t_session->server = p_server;
    t_session->context = Ssl().SSL_CTX_new(Ssl().TLS_method());
    bool t_ok = t_session->context != nullptr;
    if (t_ok && !TsSSLContextLoadCertificates(t_session->context, p_certificates, r_error))
    {
        TsSslSessionDestroy(t_session);
        return false;
    }
    if (t_ok)
    {
        // Protocols older than TLS 1.2 are broken; partial writes let a
        // large write go out as the descriptor takes it.
        t_ok = Ssl().SSL_CTX_set_min_proto_version(t_session->context, TS_ZOTSECURITY_TLS1_2_VERSION) == 1;
        Ssl().SSL_CTX_set_mode(t_session->context, TS_ZOTSECURITY_SSL_MODE_ENABLE_PARTIAL_WRITE |
                                                       TS_ZOTSECURITY_SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        Ssl().SSL_CTX_set_verify(t_session->context,
                                 p_verify ? TS_ZOTSECURITY_SSL_VERIFY_PEER : TS_ZOTSECURITY_SSL_VERIFY_NONE,
                                 SslVerifyCallback);
        Ssl().SSL_CTX_set_verify_depth(t_session->context, 9);
    }
    if (t_ok)
        t_session->connection = Ssl().SSL_new(t_session->context);
    t_ok = t_ok && t_session->connection != nullptr && Ssl().SSL_set_fd(t_session->connection, p_fd) == 1;
    if (t_ok)
    {
        if (p_server)
            Ssl().SSL_set_accept_state(t_session->connection);
        else
        {
            Ssl().SSL_set_connect_state(t_session->connection);
            struct in_addr t_address;
            if (p_server_name != nullptr && *p_server_name != '\0' && inet_pton(AF_INET, p_server_name, &t_address) != 1)
                t_ok = Ssl().SSL_set_tlsext_host_name(t_session->connection, p_server_name) == 1;
        }
    }
    if (!t_ok)
    {
        r_error = SslFailureText(TS_ZOTSECURITY_SSL_ERROR_SSL, 0);
        TsSslSessionDestroy(t_session);
        return false;
    }
    r_session = t_session;
    return true;
}

static int post_connection_check(ssl_st *p_connection, const char *p_host);

TsSslStatus TsSslSessionHandshake(TsSslSession *p_session, const char *p_check_host, std::string &r_error)
{
    if (p_session->established)
        return kTsSslStatusDone;
    Ssl().ERR_clear_error();
    errno = 0;
    int t_result = p_session->server ? Ssl().SSL_accept(p_session->connection) : Ssl().SSL_connect(p_session->connection);
    int t_errno = errno;
    if (t_result != 1)
    {
        int t_error = Ssl().SSL_get_error(p_session->connection, t_result);
        if (t_error == TS_ZOTSECURITY_SSL_ERROR_WANT_READ)
            return kTsSslStatusWantRead;
        if (t_error == TS_ZOTSECURITY_SSL_ERROR_WANT_WRITE)
            return kTsSslStatusWantWrite;
        r_error = SslFailureText(t_error, t_errno);
        return kTsSslStatusFailed;
    }
    s_sslerror.clear();
    if (p_check_host != nullptr)
    {
        int t_code = post_connection_check(p_session->connection, p_check_host);
        if (t_code != TS_ZOTSECURITY_X509_V_OK)
        {
            const char *t_text = Ssl().X509_verify_cert_error_string(t_code);
            r_error = t_text != nullptr ? t_text : "certificate verification failed";
            return kTsSslStatusFailed;
        }
    }
    p_session->established = true;
    return kTsSslStatusDone;
}

bool TsSslSessionIsEstablished(const TsSslSession *p_session)
{
    return p_session->established;
}

// The status of a transfer that answered [p_result] (not positive).
static TsSslStatus SslTransferStatus(TsSslSession *p_session, int p_result, int p_errno, std::string &r_error)
{
    int t_error = Ssl().SSL_get_error(p_session->connection, p_result);
    if (t_error == TS_ZOTSECURITY_SSL_ERROR_WANT_READ)
        return kTsSslStatusWantRead;
    if (t_error == TS_ZOTSECURITY_SSL_ERROR_WANT_WRITE)
        return kTsSslStatusWantWrite;
    if (t_error == TS_ZOTSECURITY_SSL_ERROR_ZERO_RETURN)
        return kTsSslStatusEnded;
    // A stream cut without the peer ending the session is a failure: what
    // came before it may have been cut short by anyone on the way.
    r_error = SslFailureText(t_error, p_errno);
    return kTsSslStatusFailed;
}

TsSslStatus TsSslSessionRead(TsSslSession *p_session, char *r_bytes, size_t p_size, size_t &r_count, std::string &r_error)
{
    r_count = 0;
    Ssl().ERR_clear_error();
    errno = 0;
    int t_result = Ssl().SSL_read(p_session->connection, r_bytes, int(std::min<size_t>(p_size, 1u << 30)));
    if (t_result > 0)
    {
        r_count = size_t(t_result);
        return kTsSslStatusDone;
    }
    return SslTransferStatus(p_session, t_result, errno, r_error);
}

TsSslStatus TsSslSessionWrite(TsSslSession *p_session, const char *p_bytes, size_t p_size, size_t &r_count,
                              std::string &r_error)
{
    r_count = 0;
    if (p_size == 0)
        return kTsSslStatusDone;
    Ssl().ERR_clear_error();
    errno = 0;
    int t_result = Ssl().SSL_write(p_session->connection, p_bytes, int(std::min<size_t>(p_size, 1u << 30)));
    if (t_result > 0)
    {
        r_count = size_t(t_result);
        return kTsSslStatusDone;
    }
    return SslTransferStatus(p_session, t_result, errno, r_error);
}

bool TsSslSessionHasPending(const TsSslSession *p_session)
{
    return p_session->connection != nullptr && Ssl().SSL_pending(p_session->connection) > 0;
}

void TsSslSessionDestroy(TsSslSession *p_session)
{
    if (p_session == nullptr)
        return;
    // After the library was let go only the record is left to free.
    if (Ssl().SSL_free == nullptr)
    {
        delete p_session;
        return;
    }
    if (p_session->connection != nullptr)
    {
        if (p_session->established)
            Ssl().SSL_shutdown(p_session->connection);
        else
            Ssl().SSL_clear(p_session->connection);
        Ssl().SSL_free(p_session->connection);
    }
    if (p_session->context != nullptr)
        Ssl().SSL_CTX_free(p_session->context);
    if (s_sslinited)
        Ssl().ERR_clear_error();
    delete p_session;
}

// [SECTION] Host names in certificates

static bool SslMatchComponent(const char *p_pattern, size_t p_pattern_length, const char *p_host, size_t p_host_length)
{
    if (p_pattern_length == 0)
        return p_host_length == 0;
    size_t i = 0;
    while (i < p_pattern_length && i < p_host_length &&
           tolower(static_cast<unsigned char>(p_pattern[i])) == tolower(static_cast<unsigned char>(p_host[i])))
        i++;
    if (i == p_pattern_length)
        return i == p_host_length;
    if (p_pattern[i] != '*')
        return false;
    if (i == p_host_length)
        return true;
    const char *t_rest = p_pattern + i + 1;
    size_t t_rest_length = p_pattern_length - i - 1;
    if (t_rest_length == 0)
        return true;
    // The rest of the pattern against every suffix of the rest of the
    // host, longest first.
    for (size_t j = i; j < p_host_length; j++)
        if (SslMatchComponent(t_rest, t_rest_length, p_host + j, p_host_length - j))
            return true;
    return false;
}

bool ssl_match_component(const char *p_pattern, const char *p_host)
{
    return SslMatchComponent(p_pattern, strlen(p_pattern), p_host, strlen(p_host));
}

// The components of a name, each with the dot that ends it.
static std::vector<std::string> SslComponents(const char *p_text)
{
    std::vector<std::string> t_parts;
    const char *t_start = p_text;
    for (const char *p = p_text; *p != '\0'; p++)
        if (*p == '.')
        {
            t_parts.emplace_back(t_start, size_t(p + 1 - t_start));
            t_start = p + 1;
        }
    if (*t_start != '\0')
        t_parts.emplace_back(t_start);
    return t_parts;
}

bool ssl_match_identity(const char *p_name, const char *p_host)
{
    std::vector<std::string> t_name = SslComponents(p_name);
    std::vector<std::string> t_host = SslComponents(p_host);
    // A wildcard stands only in the leftmost component, and never for most
    // of a name: "*.com" would stand for every host under a public suffix.
    for (size_t i = 0; i < t_name.size(); i++)
        if (t_name[i].find('*') != std::string::npos && (i != 0 || t_name.size() < 3))
            return false;
    if (t_name.size() != t_host.size())
        return false;
    for (size_t i = 0; i < t_name.size(); i++)
        if (!SslMatchComponent(t_name[i].data(), t_name[i].size(), t_host[i].data(), t_host[i].size()))
            return false;
    return true;
}

// Checks the peer's certificate against [p_host]: its subjectAltName DNS
// names (or, for an address, its IP addresses); the subject's common name
// only when the certificate has no DNS names. The chain's verification
// result on a match, else the application-verification code.
static int post_connection_check(ssl_st *p_connection, const char *p_host)
{
    x509_st *t_certificate = Ssl().SSL_get1_peer_certificate(p_connection);
    if (t_certificate == nullptr || p_host == nullptr || *p_host == '\0')
    {
        if (t_certificate != nullptr)
            Ssl().X509_free(t_certificate);
        return TS_ZOTSECURITY_X509_V_ERR_APPLICATION_VERIFICATION;
    }
    struct in_addr t_address;
    bool t_is_address = inet_pton(AF_INET, p_host, &t_address) == 1;
    bool t_matched = false;
    bool t_has_dns = false;
    int t_index = -1;
    for (;;)
    {
        int t_critical = 0;
        void *t_found = Ssl().X509_get_ext_d2i(t_certificate, TS_ZOTSECURITY_NID_SUBJECT_ALT_NAME, &t_critical, &t_index);
        if (t_found == nullptr)
            break;
        stack_st_GENERAL_NAME *t_names = static_cast<stack_st_GENERAL_NAME *>(t_found);
        int t_count = Ssl().sk_GENERAL_NAME_num(t_names);
        for (int i = 0; i < t_count && !t_matched; i++)
        {
            int t_type = 0;
            void *t_value = Ssl().GENERAL_NAME_get0_value(Ssl().sk_GENERAL_NAME_value(t_names, i), &t_type);
            if (t_value == nullptr)
                continue;
            const asn1_string_st *t_string = static_cast<const asn1_string_st *>(t_value);
            const unsigned char *t_bytes = Ssl().ASN1_STRING_get0_data(t_string);
            int t_length = Ssl().ASN1_STRING_length(t_string);
            if (t_bytes == nullptr || t_length < 0)
                continue;
            if (t_type == TS_ZOTSECURITY_GEN_DNS)
            {
                t_has_dns = true;
                // A name with a zero byte inside would read as a shorter one.
                std::string t_name(reinterpret_cast<const char *>(t_bytes), size_t(t_length));
                if (!t_is_address && t_name.find('\0') == std::string::npos && ssl_match_identity(t_name.c_str(), p_host))
                    t_matched = true;
            }
            else if (t_type == TS_ZOTSECURITY_GEN_IPADD && t_is_address && t_length == 4 &&
                     memcmp(t_bytes, &t_address, 4) == 0)
                t_matched = true;
        }
        Ssl().GENERAL_NAMES_free(t_names);
        if (t_matched || t_index < 0)
            break;
    }
    if (!t_matched && !t_has_dns && !t_is_address)
    {
        char t_common[256];
        int t_length = Ssl().X509_NAME_get_text_by_NID(Ssl().X509_get_subject_name(t_certificate),
                                                       TS_ZOTSECURITY_NID_COMMON_NAME, t_common, int(sizeof(t_common)));
        t_common[sizeof(t_common) - 1] = '\0';
        if (t_length > 0 && size_t(t_length) == strlen(t_common) && ssl_match_identity(t_common, p_host))
            t_matched = true;
    }
    Ssl().X509_free(t_certificate);
    if (!t_matched)
        return TS_ZOTSECURITY_X509_V_ERR_APPLICATION_VERIFICATION;
    return int(Ssl().SSL_get_verify_result(p_connection));
}
