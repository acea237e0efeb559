// The Security module hands the crypto layer's outcome to the script: the
// output into "it", error texts into the result (with "it" left alone),
// numbers raised; random bytes need the library (kTsExecErrorSecurityLibrary); the certificate
// setting reads back what was set.

#include "../../script/handler_support.h"

#include "exec/exec_security.h"
#include "network/crypt.h"
#include "script/statement.h"
#include "startup/engine_globals.h"

#include <functional>

using namespace handler_test;

namespace
{

// Runs calls of the Security module inside a live script handler and checks what the script would
// see of them. A C++ lambda is wrapped in a statement and spliced into a small parsed handler, so
// it gets the context the handler runs in. The fixture gives back the final "it" and the status,
// and keeps the result for a separate look. Binary strings go in through Native and come out
// through Bytes. The certificate setting needs no handler and is tried on a bare context.
class CallStatement : public TsStatement
{
public:
    explicit CallStatement(std::function<void(TsExecContext &)> p_body) : m_body(std::move(p_body)) {}
    void exec_ctxt(TsExecContext &ctxt) override { m_body(ctxt); }

private:
    std::function<void(TsExecContext &)> m_body;
};

// The caller owns the returned string, so callers here hold it in a TsAutoStringRef. The length is
// passed explicitly, so zero bytes in a ciphertext survive.
TsStringRef Native(const std::string &p_bytes)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_bytes.data()), uindex_t(p_bytes.size()),
                                              t_string));
    return t_string;
}

// Null and the empty value both read as "". Any other non-string gives a marker text, so a wrong
// type shows up in the comparison instead of being cast.
std::string Bytes(TsValueRef p_value)
{
    if (p_value == nullptr || TsValueIsEmpty(p_value))
        return "";
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeString)
        return "<not a string>";
    uindex_t t_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(static_cast<TsStringRef>(p_value), t_length);
    return std::string(reinterpret_cast<const char *>(t_chars), t_length);
}

class SecurityTest : public ScriptTest
{
protected:
    // Runs [p_body] inside a handler whose "it" starts as "old"; gives what
    // "it" then holds (as the handler returns it), and the status the body
    // left in [r_status].
    std::string RunWithIt(std::function<void(TsExecContext &)> p_body, Exec_stat &r_status)
    {
        // The "local" line gives the handler a first statement to splice after, and "return it"
        // has to stay behind the spliced call.
        Script t_script("function f\n  local tKeep\n  return it\nend f\n");
        EXPECT_TRUE(t_script.parsed()) << t_script.parseerrors();
        TsHandler *t_handler = t_script.find(HT_FUNCTION, "f");
        EXPECT_NE(t_handler, nullptr);
        // EXPECT_NE records the failure but does not stop the function, so the null handler is
        // caught here before it is used.
        if (t_handler == nullptr)
            return "";
        TsStatement *t_first = t_handler->getstatements();
        TsStatement *t_call = new CallStatement([&](TsExecContext &ctxt) {
            TsAutoStringRef t_old(Native("old"));
            ctxt.SetItToValue(t_old);
            p_body(ctxt);
            // Result and status are taken before IgnoreLastError, which drops the error so that
            // the handler still reaches "return it" after a failing body.
            m_result = Bytes(Tsresult->getvalueref());
            r_status = ctxt.GetExecStat();
            ctxt.IgnoreLastError();
        });
        // The new statement takes over the rest of the list first; linking it in before that would
        // lose the "return it".
        t_call->setnext(t_first->getnext());
        t_first->setnext(t_call);
        return t_script.call("f");
    }
    // The result as the body left it.
    std::string Result() { return m_result; }
    // Each RunWithIt overwrites this, so Result() speaks only for the latest run.
    std::string m_result;
};

TEST_F(SecurityTest, KeyModeOutputGoesIntoIt)
{
    TsAutoStringRef t_data(Native("attack at dawn")), t_cipher(Native("aes-128-cbc")), t_key(Native(std::string(16, 'k')));
    // Starts as an error, so a body that never ran cannot pass for a success.
    Exec_stat t_status = ES_ERROR;
    std::string t_encrypted = RunWithIt(
        [&](TsExecContext &ctxt) { TsSecurityExecBlockEncryptWithKey(ctxt, t_data, t_cipher, t_key, nullptr, 0); }, t_status);
    EXPECT_EQ(t_status, ES_NORMAL);
    // CBC pads to whole 16-byte blocks: 14 bytes of text and 2 of padding make 16.
    EXPECT_EQ(t_encrypted.size(), 16u);
    EXPECT_EQ(Result(), "");

    TsAutoStringRef t_cipher_text(Native(t_encrypted));
    std::string t_plain = RunWithIt(
        [&](TsExecContext &ctxt) { TsSecurityExecBlockDecryptWithKey(ctxt, t_cipher_text, t_cipher, t_key, nullptr, 0); },
        t_status);
    EXPECT_EQ(t_status, ES_NORMAL);
    EXPECT_EQ(t_plain, "attack at dawn");
}

TEST_F(SecurityTest, PasswordModeRoundTrips)
{
    TsAutoStringRef t_data(Native("abc")), t_cipher(Native("aes-256-cbc")), t_password(Native("pw"));
    Exec_stat t_status = ES_ERROR;
    std::string t_encrypted = RunWithIt(
        [&](TsExecContext &ctxt) {
            TsSecurityExecBlockEncryptWithPassword(ctxt, t_data, t_cipher, t_password, nullptr, nullptr, 0);
        },
        t_status);
    ASSERT_EQ(t_status, ES_NORMAL);
    // An 8-byte "Salted__" mark, 8 bytes of salt and one padded 16-byte block for "abc" make 32.
    // Being an ASSERT, it stops the test before a malformed output is decrypted.
    ASSERT_EQ(t_encrypted.size(), 32u);
    EXPECT_EQ(t_encrypted.substr(0, 8), "Salted__");
    TsAutoStringRef t_cipher_text(Native(t_encrypted));
    std::string t_plain = RunWithIt(
        [&](TsExecContext &ctxt) {
            TsSecurityExecBlockDecryptWithPassword(ctxt, t_cipher_text, t_cipher, t_password, nullptr, nullptr, 0);
        },
        t_status);
    EXPECT_EQ(t_plain, "abc");
}

TEST_F(SecurityTest, ErrorTextsGoIntoTheResultAndLeaveIt)
{
    TsAutoStringRef t_data(Native("abc")), t_cipher(Native("aes-128-cbc")), t_unknown(Native("rot13"));
    // AES-128 takes a 16-byte key, so 15 bytes is one short.
    TsAutoStringRef t_short(Native(std::string(15, 'k'))), t_key(Native(std::string(16, 'k')));
    // Each row is one failing call. The padding row decrypts the 16 key bytes as if they were a
    // ciphertext block, and the RSA row passes those same bytes where a real key belongs.
    struct
    {
        const char *what;
        std::function<void(TsExecContext &)> body;
        const char *result;
        Exec_stat status;
    } const t_cases[] = {
        {"short key", [&](TsExecContext &ctxt) { TsSecurityExecBlockEncryptWithKey(ctxt, t_data, t_cipher, t_short, nullptr, 0); },
         "invalid keystring for specified keysize", ES_NORMAL},
        {"unknown cipher",
         [&](TsExecContext &ctxt) { TsSecurityExecBlockEncryptWithKey(ctxt, t_data, t_unknown, t_key, nullptr, 0); },
         "invalid cipher name", ES_NORMAL},
        {"bad padding", [&](TsExecContext &ctxt) { TsSecurityExecBlockDecryptWithKey(ctxt, t_key, t_cipher, t_key, nullptr, 0); },
         " (SSL error: bad decrypt)", ES_NORMAL},
        {"rsa key", [&](TsExecContext &ctxt) { TsSecurityExecRsaEncrypt(ctxt, t_data, true, t_key, nullptr); },
         "error: invalid key", ES_NORMAL},
        // Too many bits: a failure without text is an error of the script.
        {"bits", [&](TsExecContext &ctxt) { TsSecurityExecBlockEncryptWithKey(ctxt, t_data, t_cipher, t_key, nullptr, 70000); },
         "", ES_ERROR},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Exec_stat t_status = ES_NORMAL;
        std::string t_it = RunWithIt(t_case.body, t_status);
        EXPECT_EQ(t_status, t_case.status);
        EXPECT_EQ(t_it, "old");
        // rfind from position 0 tests for a prefix, so a text may go on after the expected part.
        // An empty expectation matches any result, which leaves the "bits" row to its status.
        EXPECT_EQ(Result().rfind(t_case.result, 0), 0u) << Result();
    }
}

TEST_F(SecurityTest, RandomBytesAndTheMissingLibrary)
{
    Exec_stat t_status = ES_ERROR;
    RunWithIt(
        [&](TsExecContext &ctxt) {
            // A leftover text is planted so that the empty result checked below proves the
            // successful call cleared it.
            ctxt.SetTheResultToStaticCString("stale");
            TsAutoValueRef<__TsData> t_bytes;
            TsSecurityEvalRandomBytes(ctxt, 24, t_bytes.Out());
            EXPECT_EQ(TsDataGetLength(t_bytes), 24u);
        },
        t_status);
    EXPECT_EQ(t_status, ES_NORMAL);
    EXPECT_EQ(Result(), "");

    // Drops the library loaded by the earlier calls, so the next one has to go by the path set
    // below.
    ShutdownSSL();
    TsAutoStringRef t_missing(Native("/nonexistent/zotsecurity.so"));
    Tssecuritylibrarypath = t_missing;
    RunWithIt(
        [&](TsExecContext &ctxt) {
            TsAutoValueRef<__TsData> t_bytes;
            TsSecurityEvalRandomBytes(ctxt, 8, t_bytes.Out());
        },
        t_status);
    EXPECT_EQ(t_status, ES_ERROR);
    EXPECT_NE(ErrorText(Tseerror).find("720"), std::string::npos) << ErrorText(Tseerror);
    // The error text is read first, then cleared so that it does not carry over into the next run.
    Tseerror->clear();

    // A value the call cannot give, so the empty list expected below shows that the body ran and
    // wrote it.
    std::string t_names = "unset";
    RunWithIt(
        [&](TsExecContext &ctxt) {
            TsAutoStringRef t_list;
            TsSecurityEvalCipherNames(ctxt, t_list.Out());
            t_names = Bytes(t_list);
        },
        t_status);
    // Reset before t_missing gives up its string at the end of the test, and so that later tests
    // do not inherit the bad path.
    Tssecuritylibrarypath = nullptr;
    EXPECT_EQ(t_status, ES_NORMAL);
    EXPECT_EQ(t_names, "");
    // Unlike random bytes, listing the ciphers without the library raises nothing: the list is
    // empty and the reason goes into the result.
    EXPECT_EQ(Result(), "ssl library not found");
}

TEST_F(SecurityTest, SslCertificatesReadBack)
{
    TsExecContext ctxt;
    TsAutoStringRef t_value;
    TsSecurityGetSslCertificates(ctxt, t_value.Out());
    EXPECT_EQ(Bytes(t_value), "");
    TsAutoStringRef t_path(Native("/etc/ssl/certs"));
    TsSecuritySetSslCertificates(ctxt, t_path);
    TsSecurityGetSslCertificates(ctxt, t_value.Out());
    EXPECT_EQ(Bytes(t_value), "/etc/ssl/certs");
    // Setting the empty string brings the reading back to what it was before any path was set.
    TsSecuritySetSslCertificates(ctxt, kTsEmptyString);
    TsSecurityGetSslCertificates(ctxt, t_value.Out());
    EXPECT_EQ(Bytes(t_value), "");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    // The setting is a global that outlives the test, so its memory is freed here; the null keeps
    // later readers off the freed block.
    TsMemoryDeallocate(Tssslcertificates);
    Tssslcertificates = nullptr;
}

} // namespace
