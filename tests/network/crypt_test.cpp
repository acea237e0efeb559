// The block ciphers, RSA and the cipher list over the security library,
// checked against the openssl command-line tool: known answers with keys
// and IVs, the salted password form, and each failure's text.

#include "support.h"

#include "script/globals.h"
#include "tests/support/allocation_sweep.h"

#include <optional>

using namespace crypt_test;

namespace
{

// Runs the engine's ciphers and RSA through two wrappers, Encode and Rsa, which turn byte strings
// into native strings and pack the result into an Outcome for the checks. Expected bytes come from
// the openssl tool, run in the fixture's temporary folder, or from a round trip through the engine
// itself. The bound security library and its path are shared by the whole process, so a test that
// unbinds the library or changes the path has to put things back for the tests after it.
struct Outcome
{
    // When this is false the wrappers leave the output empty, so a failed call cannot pass a
    // comparison with real bytes.
    bool ok;
    std::string output; // the bytes made, when ok
    std::string error;  // the error text, "<none>" when none
    // Holds 99 if the call did not write it.
    uint16_t number;
};

// [p_key] is a password when [p_password] is set and the raw key bytes otherwise. An absent salt
// or IV reaches the engine as a null string, which differs from a present but empty one. [p_bits]
// 0 keeps the cipher's own key size.
Outcome Encode(bool p_decrypt, const std::string &p_cipher, const std::string &p_data, const std::string &p_key, bool p_password,
               std::optional<std::string> p_salt, std::optional<std::string> p_iv, uint16_t p_bits = 0)
{
    // Native takes the length from the std::string, so NUL bytes inside names, keys and data get
    // through. It gives null when memory runs out, so under the allocation sweep these arguments
    // can be null.
    TsAutoStringRef t_cipher(Native(p_cipher)), t_data(Native(p_data)), t_key(Native(p_key));
    TsAutoStringRef t_salt(p_salt ? Native(*p_salt) : nullptr), t_iv(p_iv ? Native(*p_iv) : nullptr);
    TsAutoStringRef t_result, t_error;
    // An unlikely start value: the failure cases expect 0, which shows that the call wrote the
    // number itself.
    uint16_t t_number = 99;
    bool t_ok = SSL_encode(p_decrypt, t_cipher, t_data, t_key, p_password, t_salt, t_iv, p_bits, t_result.Out(), t_error.Out(),
                           t_number);
    return {t_ok, t_ok ? Bytes(t_result) : "", Bytes(t_error), t_number};
}

// The two flags give four operations: encrypt with the public key and decrypt with the private
// one, or sign with the private key (encrypt, not public) and recover with the public one
// (decrypt, public). An absent passphrase is passed as null.
Outcome Rsa(bool p_encrypt, bool p_public, const std::string &p_data, const std::string &p_key,
            std::optional<std::string> p_passphrase = std::nullopt)
{
    TsAutoStringRef t_data(Native(p_data)), t_key(Native(p_key));
    TsAutoStringRef t_passphrase(p_passphrase ? Native(*p_passphrase) : nullptr);
    TsAutoStringRef t_result, t_error;
    uint16_t t_number = 99;
    bool t_ok = TsCrypt_rsa_op(p_encrypt, p_public, t_data, t_key, t_passphrase, t_result.Out(), t_error.Out(), t_number);
    return {t_ok, t_ok ? Bytes(t_result) : "", Bytes(t_error), t_number};
}

// Every byte value, then some text: binary data must pass unchanged.
std::string AllBytes()
{
    // 256 byte values and 43 characters make 299 bytes, which is no multiple of 16, so a cipher
    // with 16-byte blocks pads them to 304.
    std::string t_bytes;
    for (int i = 0; i < 256; i++)
        t_bytes += char(i);
    return t_bytes + "The quick brown fox jumps over the lazy dog";
}

// Each test gets its own fixture object and so its own folder, removed when the test ends. The
// engine is shared: StartEngine runs before each test but starts just what is still null.
class CryptTest : public ::testing::Test
{
protected:
    void SetUp() override { StartEngine(); }
    TempFolder m_folder;
};

// Checks each direction against the tool by itself: the engine's cipher text must equal the
// tool's, and the engine must decrypt the tool's bytes. An error made alike in both directions
// would survive a plain round trip, but not this.
TEST_F(CryptTest, KeyAndIvMatchTheTool)
{
    const std::string t_key16 = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string t_key32 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string t_iv = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    // The plain texts cover the padding edges of a 16-byte block: "" becomes one block of padding,
    // "abc" fills up to one block, and the 16 bytes of "exactly sixteen!" become two blocks
    // because padding is added even to a full one.
    struct
    {
        const char *cipher;
        std::string key;
        std::optional<std::string> iv;
        std::string plain;
    } const t_cases[] = {
        {"aes-128-cbc", t_key16, t_iv, "abc"},
        {"aes-128-cbc", t_key16, t_iv, ""},
        {"aes-128-cbc", t_key16, t_iv, "exactly sixteen!"},
        {"aes-256-cbc", t_key32, t_iv, AllBytes()},
        // No IV is the zero IV.
        {"aes-256-cbc", t_key32, std::nullopt, "no iv given"},
        // An IV shorter than the block is padded with zeros.
        {"aes-128-cbc", t_key16, std::string("\x01\x02", 2), "short iv"},
        {"AES-128-CBC", t_key16, t_iv, "names are caseless"},
        // Older ciphers that stored data may use.
        {"bf-cbc", t_key16, FromHex("0001020304050607"), "blowfish"},
        {"des-ede3-cbc", t_key16 + t_key16.substr(0, 8), FromHex("0001020304050607"), "triple des"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(std::string(t_case.cipher) + " " + Hex(t_case.plain).substr(0, 32));
        std::string t_iv_hex = t_case.iv ? Hex(*t_case.iv) : "";
        // Brings the IV to 32 hex digits, which is 16 bytes, with zeros at the end: the IV 01 02
        // becomes "0102" and 28 zeros, and no IV becomes 32 zeros. The tool must see the same
        // padding the engine is expected to apply.
        t_iv_hex.resize(32, '0');
        // Blowfish sits in the legacy provider. Naming one provider stops the default one from
        // loading by itself, so both are named. -K passes the raw key in hex, without deriving it
        // from a password.
        std::string t_arguments = std::string("enc -provider legacy -provider default -") + t_case.cipher + " -K " +
                                  Hex(t_case.key) + " -iv " + t_iv_hex;
        bool t_ran = false;
        std::string t_expected = m_folder.Openssl(t_arguments, t_case.plain, t_ran);
        // Without the tool's bytes there is nothing to compare with, so a failed run ends the
        // test.
        ASSERT_TRUE(t_ran);

        // Key mode: the key bytes are used as they stand and no salt is given, so the output holds
        // cipher text alone, with no "Salted__" header.
        Outcome t_encrypted = Encode(false, t_case.cipher, t_case.plain, t_case.key, false, std::nullopt, t_case.iv);
        ASSERT_TRUE(t_encrypted.ok) << t_encrypted.error;
        EXPECT_EQ(Hex(t_encrypted.output), Hex(t_expected));

        // Starts from the tool's bytes rather than the engine's own.
        Outcome t_decrypted = Encode(true, t_case.cipher, t_expected, t_case.key, false, std::nullopt, t_case.iv);
        ASSERT_TRUE(t_decrypted.ok) << t_decrypted.error;
        EXPECT_EQ(t_decrypted.output, t_case.plain);
    }
}

// Covers the password form in three ways: the same salt on both sides gives equal bytes, the
// engine reads a file the tool salted, and the tool reads one the engine salted.
TEST_F(CryptTest, PasswordFormMatchesTheToolWithMd5)
{
    const std::string t_salt = FromHex("0102030405060708");
    struct
    {
        const char *cipher;
        const char *password;
        std::string plain;
    } const t_cases[] = {
        {"aes-256-cbc", "secret", "abc"},
        {"aes-128-cbc", "another password", AllBytes()},
        {"aes-256-cbc", "", "empty password"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(std::string(t_case.cipher) + " " + t_case.password);
        // The digest is named because the tool's default is another one, and a key derived with
        // that would not match. The quotes keep "another password" one argument for the shell; a
        // password with a single quote in it would break the command.
        std::string t_common = std::string("enc -") + t_case.cipher + " -md md5 -pass 'pass:" + t_case.password + "'";
        bool t_ran = false;
        // -S takes the salt in hex, so the 8 bytes become 16 digits.
        std::string t_expected = m_folder.Openssl(t_common + " -S " + Hex(t_salt), t_case.plain, t_ran);
        ASSERT_TRUE(t_ran);
        // The tool leaves the header out when the salt is given.
        if (t_expected.compare(0, 8, "Salted__") != 0)
            t_expected = "Salted__" + t_salt + t_expected;
        // The expected bytes begin with the header, so the engine has to write "Salted__" and the
        // salt even when the caller supplied that salt.
        Outcome t_encrypted = Encode(false, t_case.cipher, t_case.plain, t_case.password, true, t_salt, std::nullopt);
        ASSERT_TRUE(t_encrypted.ok) << t_encrypted.error;
        EXPECT_EQ(Hex(t_encrypted.output), Hex(t_expected));

        // The tool's own random salt: the engine reads it from the header,
        // and the tool reads the engine's.
        std::string t_theirs = m_folder.Openssl(t_common, t_case.plain, t_ran);
        ASSERT_TRUE(t_ran);
        // No salt is passed, so the key can be derived correctly just from bytes 8 to 15 of the
        // tool's output.
        Outcome t_decrypted = Encode(true, t_case.cipher, t_theirs, t_case.password, true, std::nullopt, std::nullopt);
        ASSERT_TRUE(t_decrypted.ok) << t_decrypted.error;
        EXPECT_EQ(t_decrypted.output, t_case.plain);

        Outcome t_ours = Encode(false, t_case.cipher, t_case.plain, t_case.password, true, std::nullopt, std::nullopt);
        ASSERT_TRUE(t_ours.ok);
        // Without -S the tool depends on the header the engine wrote.
        std::string t_back = m_folder.Openssl(t_common + " -d", t_ours.output, t_ran);
        ASSERT_TRUE(t_ran);
        EXPECT_EQ(t_back, t_case.plain);
    }
}

// Equal input and password must still give different output, since a salt is made for each call,
// and each output must carry what its own decryption needs.
TEST_F(CryptTest, RandomSaltsDifferAndBothDecrypt)
{
    Outcome t_first = Encode(false, "aes-128-cbc", "abc", "pw", true, std::nullopt, std::nullopt);
    Outcome t_second = Encode(false, "aes-128-cbc", "abc", "pw", true, std::nullopt, std::nullopt);
    ASSERT_TRUE(t_first.ok);
    ASSERT_TRUE(t_second.ok);
    // The header, then one block.
    EXPECT_EQ(t_first.output.size(), 32u);
    // The 32 bytes are 8 of marker, 8 of salt and 16 of cipher text, "abc" being padded to one
    // block.
    EXPECT_EQ(t_first.output.substr(0, 8), "Salted__");
    // Could fail by chance if both calls drew the same 8-byte salt, which is too rare to matter.
    EXPECT_NE(t_first.output, t_second.output);
    for (const Outcome &t_encrypted : {t_first, t_second})
    {
        Outcome t_plain = Encode(true, "aes-128-cbc", t_encrypted.output, "pw", true, std::nullopt, std::nullopt);
        ASSERT_TRUE(t_plain.ok) << t_plain.error;
        EXPECT_EQ(t_plain.output, "abc");
    }
}

// Sets the order of precedence when decrypting: a salt from the caller first, then the one in the
// header.
TEST_F(CryptTest, AGivenSaltWinsOverTheStoredOne)
{
    const std::string t_salt = "saltsalt";
    Outcome t_encrypted = Encode(false, "aes-128-cbc", "payload", "pw", true, t_salt, std::nullopt);
    ASSERT_TRUE(t_encrypted.ok);
    // The same cipher text under another stored salt: the given salt still
    // decrypts it, the stored one alone does not give the plain text.
    std::string t_tampered = t_encrypted.output;
    // Bytes 8 to 15 hold the stored salt; the marker before them and the cipher text after them
    // stay as they were.
    t_tampered.replace(8, 8, "XXXXXXXX");
    Outcome t_given = Encode(true, "aes-128-cbc", t_tampered, "pw", true, t_salt, std::nullopt);
    ASSERT_TRUE(t_given.ok) << t_given.error;
    EXPECT_EQ(t_given.output, "payload");
    Outcome t_stored = Encode(true, "aes-128-cbc", t_tampered, "pw", true, std::nullopt, std::nullopt);
    // A wrong key mostly fails on the padding, but about one time in 256 the garbage happens to
    // end in valid padding and the call succeeds. So neither failure nor success is demanded, just
    // that the payload does not come back.
    EXPECT_FALSE(t_stored.ok && t_stored.output == "payload");
    // An empty given salt counts as none when decrypting.
    Outcome t_empty = Encode(true, "aes-128-cbc", t_encrypted.output, "pw", true, std::string(), std::nullopt);
    ASSERT_TRUE(t_empty.ok);
    EXPECT_EQ(t_empty.output, "payload");
}

// Error texts are compared whole, including the leading space of those that begin with " (SSL
// error", so a change of wording or spacing in the engine shows up here.
TEST_F(CryptTest, FailuresGiveTheirTexts)
{
    const std::string t_key16(16, 'k');
    // 14 bytes padded to a single block of 16.
    Outcome t_encrypted = Encode(false, "aes-128-cbc", "some data here", t_key16, false, std::nullopt, std::nullopt);
    ASSERT_TRUE(t_encrypted.ok);
    std::string t_corrupt = t_encrypted.output;
    // A change in the one block scrambles all of it on decryption, including the padding at its
    // end. Key, IV and data are fixed, so the outcome is the same in each run.
    t_corrupt[t_corrupt.size() - 1] ^= 0x55;

    // The outcomes are computed while the table is built, before the loop. Key lengths 15 and 17
    // stand on either side of the 16 that fits. The name with a NUL needs its length of 13, as a
    // plain literal would end after "aes-128-cbc". The 32-byte key agrees with the 256 bits asked
    // for, so it passes the engine's own length check and is refused by the cipher.
    struct
    {
        const char *what;
        Outcome outcome;
        const char *error;
    } const t_cases[] = {
        {"short key", Encode(false, "aes-128-cbc", "abc", std::string(15, 'k'), false, std::nullopt, std::nullopt),
         "invalid keystring for specified keysize"},
        {"long key", Encode(false, "aes-128-cbc", "abc", std::string(17, 'k'), false, std::nullopt, std::nullopt),
         "invalid keystring for specified keysize"},
        {"unknown cipher", Encode(false, "no-such-cipher", "abc", t_key16, false, std::nullopt, std::nullopt),
         "invalid cipher name"},
        {"NUL in the name", Encode(false, std::string("aes-128-cbc\0x", 13), "abc", t_key16, false, std::nullopt, std::nullopt),
         "invalid cipher name"},
        {"bad padding", Encode(true, "aes-128-cbc", t_corrupt, t_key16, false, std::nullopt, std::nullopt),
         " (SSL error: bad decrypt)"},
        {"no whole block", Encode(true, "aes-128-cbc", "short", t_key16, false, std::nullopt, std::nullopt),
         " (SSL error: wrong final block length)"},
        // A fixed-length cipher refuses another key length.
        {"other key size", Encode(false, "aes-128-cbc", "abc", std::string(32, 'k'), false, std::nullopt, std::nullopt, 256),
         " (SSL error: invalid key length)"},
        // Above 2048 bits: a failure with neither text nor number.
        {"2049 bits", Encode(false, "aes-128-cbc", "abc", t_key16, false, std::nullopt, std::nullopt, 2049), "<none>"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        EXPECT_FALSE(t_case.outcome.ok);
        EXPECT_EQ(t_case.outcome.error, t_case.error);
        EXPECT_EQ(t_case.outcome.number, 0);
    }
    // 128 bits given is the cipher's own size; 0 keeps it.
    EXPECT_TRUE(Encode(false, "aes-128-cbc", "abc", t_key16, false, std::nullopt, std::nullopt, 128).ok);
    EXPECT_TRUE(Encode(false, "aes-128-cbc", "abc", t_key16, false, std::nullopt, std::nullopt, 0).ok);
}

// Goes through each entry point with a path that cannot load, then with a relative one, and at
// last with none, to show that a failed load is not remembered.
TEST_F(CryptTest, AMissingLibraryFailsAndIsTriedAgain)
{
    // An earlier test may have left the library bound, and then the new path would not be tried.
    ShutdownSSL();
    TsAutoStringRef t_missing(Native("/nonexistent/zotsecurity.so"));
    Tssecuritylibrarypath = t_missing;
    Outcome t_cipher = Encode(false, "aes-128-cbc", "abc", std::string(16, 'k'), false, std::nullopt, std::nullopt);
    Outcome t_rsa = Rsa(true, true, "abc", "key");
    TsAutoStringRef t_list, t_error;
    // The call reports true even without a library; the failure shows in the empty list and the
    // error text checked below.
    EXPECT_TRUE(SSL_ciphernames(t_list.Out(), t_error.Out()));
    // A relative path is never loaded.
    TsAutoStringRef t_relative(Native("zotsecurity.so"));
    Tssecuritylibrarypath = t_relative;
    bool t_relative_bound = InitSSLCrypt();
    TsAutoStringRef t_reason;
    unsigned long t_code = SSLError(t_reason.Out());
    // Cleared before the strings the path was set from go out of scope, and before the checks on
    // the stored results. The one check above is an EXPECT, which does not leave the test, so this
    // line is reached even when it fails.
    Tssecuritylibrarypath = nullptr;

    EXPECT_FALSE(t_cipher.ok);
    EXPECT_EQ(t_cipher.error, "ssl library not found");
    EXPECT_FALSE(t_rsa.ok);
    EXPECT_EQ(t_rsa.error, "error: ssl library initialization failed");
    EXPECT_EQ(Bytes(t_list), "");
    EXPECT_EQ(Bytes(t_error), "ssl library not found");
    EXPECT_FALSE(t_relative_bound);
    // Code 0 with a text: the failure to load has no error number from the library.
    EXPECT_EQ(t_code, 0u);
    EXPECT_EQ(Bytes(t_reason), "ssl library not found");

    // The library beside the program binds on the next use; with nothing
    // queued its error text is empty.
    EXPECT_TRUE(Encode(false, "aes-128-cbc", "abc", std::string(16, 'k'), false, std::nullopt, std::nullopt).ok);
    EXPECT_EQ(SSLError(t_reason.Out()), 0u);
    EXPECT_EQ(Bytes(t_reason), "");
}

TEST_F(CryptTest, CipherNamesAreLowerCaseWithTheirBits)
{
    TsAutoStringRef t_list, t_error;
    ASSERT_TRUE(SSL_ciphernames(t_list.Out(), t_error.Out()));
    // Success leaves the error null, not empty.
    EXPECT_EQ(t_error.Get(), nullptr);
    std::istringstream t_lines(Bytes(t_list));
    std::string t_line;
    int t_count = 0;
    bool t_aes128 = false, t_aes256 = false;
    std::string t_previous;
    while (std::getline(t_lines, t_line))
    {
        t_count++;
        ASSERT_FALSE(t_line.empty());
        EXPECT_TRUE(t_line[0] >= 'a' && t_line[0] <= 'z') << t_line;
        // Strictly ascending order also rules out a line that appears twice. The first comparison
        // is with the empty string, which sorts before any line that passed the check above.
        EXPECT_LT(t_previous, t_line);
        t_previous = t_line;
        // Each line is the name, a comma and the key size in bits. The flag stays set once the
        // line is found, wherever it stands.
        t_aes128 = t_aes128 || t_line == "aes-128-cbc,128";
        t_aes256 = t_aes256 || t_line == "aes-256-cbc,256";
    }
    // A loose lower bound, because the number of ciphers depends on how the library was built.
    EXPECT_GT(t_count, 20);
    EXPECT_TRUE(t_aes128);
    EXPECT_TRUE(t_aes256);
}

// Makes a fresh 1024-bit key pair for each test, since SetUp runs once per test. If a command
// fails, the ASSERT makes the test body be skipped rather than run with empty keys.
class RsaTest : public CryptTest
{
protected:
    void SetUp() override
    {
        CryptTest::SetUp();
        ASSERT_TRUE(m_folder.Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out '" +
                                 m_folder.Path("private.pem") + "'"));
        // Derives the public key from the private file, so the two match and the order of the
        // commands is fixed.
        ASSERT_TRUE(m_folder.Run("openssl pkey -in '" + m_folder.Path("private.pem") + "' -pubout -out '" +
                                 m_folder.Path("public.pem") + "'"));
        m_private = m_folder.Read("private.pem");
        m_public = m_folder.Read("public.pem");
    }
    std::string m_private, m_public;
};

// Runs both key directions, each with the engine on one side and the tool on the other, so the
// padding must agree as well as the arithmetic.
TEST_F(RsaTest, RoundTripsAndTheToolAgrees)
{
    const std::string t_message = "a message for the key";
    Outcome t_encrypted = Rsa(true, true, t_message, m_public);
    ASSERT_TRUE(t_encrypted.ok) << t_encrypted.error;
    // The output has the size of the key, 1024 / 8 = 128 bytes, although the message has 21.
    EXPECT_EQ(t_encrypted.output.size(), 128u);
    Outcome t_decrypted = Rsa(false, false, t_encrypted.output, m_private);
    ASSERT_TRUE(t_decrypted.ok) << t_decrypted.error;
    EXPECT_EQ(t_decrypted.output, t_message);

    // The tool decrypts what the public key encrypted, and recovers what
    // the private key signed.
    bool t_ran = false;
    std::string t_theirs = m_folder.Openssl("pkeyutl -decrypt -inkey '" + m_folder.Path("private.pem") + "'",
                                            t_encrypted.output, t_ran);
    ASSERT_TRUE(t_ran);
    EXPECT_EQ(t_theirs, t_message);
    // Encrypting with the private key is the signing direction, which -verifyrecover undoes with
    // the public key.
    Outcome t_signed = Rsa(true, false, t_message, m_private);
    ASSERT_TRUE(t_signed.ok) << t_signed.error;
    std::string t_recovered = m_folder.Openssl("pkeyutl -verifyrecover -pubin -inkey '" + m_folder.Path("public.pem") + "'",
                                               t_signed.output, t_ran);
    ASSERT_TRUE(t_ran);
    EXPECT_EQ(t_recovered, t_message);
    Outcome t_verified = Rsa(false, true, t_signed.output, m_public);
    ASSERT_TRUE(t_verified.ok) << t_verified.error;
    EXPECT_EQ(t_verified.output, t_message);

    // And the engine decrypts what the tool encrypted.
    std::string t_tool_encrypted =
        m_folder.Openssl("pkeyutl -encrypt -pubin -inkey '" + m_folder.Path("public.pem") + "'", t_message, t_ran);
    ASSERT_TRUE(t_ran);
    Outcome t_ours = Rsa(false, false, t_tool_encrypted, m_private);
    ASSERT_TRUE(t_ours.ok) << t_ours.error;
    EXPECT_EQ(t_ours.output, t_message);
}

// The longest message is the key size less 11 bytes of padding: 128 - 11 = 117 passes and 118 is
// refused. For decryption the size must be that of the key, so 127 bytes fail before the content
// matters.
TEST_F(RsaTest, SizesAndKeysAreChecked)
{
    EXPECT_TRUE(Rsa(true, true, std::string(117, 'm'), m_public).ok);
    Outcome t_large = Rsa(true, true, std::string(118, 'm'), m_public);
    EXPECT_FALSE(t_large.ok);
    EXPECT_EQ(t_large.error, "error: message too large");
    Outcome t_size = Rsa(false, false, std::string(127, 'm'), m_private);
    EXPECT_FALSE(t_size.ok);
    EXPECT_EQ(t_size.error, "error: invalid message size");

    Outcome t_garbage = Rsa(true, true, "abc", "not a key");
    EXPECT_FALSE(t_garbage.ok);
    // rfind with position 0 tests for a prefix. The rest of the text is left open.
    EXPECT_EQ(t_garbage.error.rfind("error: invalid key", 0), 0u) << t_garbage.error;
    // A private key where a public one belongs does not read.
    EXPECT_FALSE(Rsa(true, true, "abc", m_private).ok);
    // Garbage of the right size does not decrypt.
    Outcome t_bad = Rsa(false, false, std::string(128, 'x'), m_private);
    EXPECT_FALSE(t_bad.ok);
    EXPECT_EQ(t_bad.error.rfind("error: SSL operation failed", 0), 0u) << t_bad.error;
}

// Locks the same private key with a passphrase, so data encrypted with the plain public key still
// fits it, and then tries a key that is not RSA at all.
TEST_F(RsaTest, PassphrasesAndOtherKeyTypes)
{
    ASSERT_TRUE(m_folder.Run("openssl pkey -in '" + m_folder.Path("private.pem") + "' -aes128 -passout pass:opensesame -out '" +
                             m_folder.Path("locked.pem") + "'"));
    std::string t_locked = m_folder.Read("locked.pem");
    Outcome t_encrypted = Rsa(true, true, "hidden", m_public);
    ASSERT_TRUE(t_encrypted.ok);
    Outcome t_open = Rsa(false, false, t_encrypted.output, t_locked, std::string("opensesame"));
    ASSERT_TRUE(t_open.ok) << t_open.error;
    EXPECT_EQ(t_open.output, "hidden");
    Outcome t_wrong = Rsa(false, false, t_encrypted.output, t_locked, std::string("wrong"));
    EXPECT_FALSE(t_wrong.ok);
    EXPECT_EQ(t_wrong.error.rfind("error: invalid key", 0), 0u) << t_wrong.error;
    // The passphrase never shows in the text.
    EXPECT_EQ(t_wrong.error.find("wrong"), std::string::npos);
    // The locked key with no passphrase, which reaches the engine as null, must fail as well.
    EXPECT_FALSE(Rsa(false, false, t_encrypted.output, t_locked).ok);

    ASSERT_TRUE(m_folder.Run("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out '" + m_folder.Path("ec.pem") +
                             "'"));
    // Uses the private direction because ec.pem holds a private key; in the public one it would
    // fail as unreadable before its type was looked at.
    Outcome t_ec = Rsa(true, false, "abc", m_folder.Read("ec.pem"));
    EXPECT_FALSE(t_ec.ok);
    EXPECT_EQ(t_ec.error.rfind("error: not an RSA key", 0), 0u) << t_ec.error;
}

} // namespace

namespace
{

// A variable-length cipher set to a key longer than the usual buffer: the
// whole key is read, in key mode and in password mode alike.
TEST_F(CryptTest, LongKeysOfVariableCiphers)
{
    // Since 7 is odd, i * 7 + 1 takes each byte value once. Byte 73 is 73 * 7 + 1 = 512, which is
    // 0 in a byte, so a key cut at the first NUL would lose most of its length.
    std::string t_key;
    for (int i = 0; i < 256; i++)
        t_key += char(i * 7 + 1);
    // 2048 bits are the 256 bytes of the key, the largest size accepted.
    Outcome t_encrypted = Encode(false, "rc4", "stream data", t_key, false, std::nullopt, std::nullopt, 2048);
    ASSERT_TRUE(t_encrypted.ok) << t_encrypted.error;
    Outcome t_plain = Encode(true, "rc4", t_encrypted.output, t_key, false, std::nullopt, std::nullopt, 2048);
    ASSERT_TRUE(t_plain.ok) << t_plain.error;
    EXPECT_EQ(t_plain.output, "stream data");
    // Another key of the same length gives other bytes.
    std::string t_other = t_key;
    // Changes the last byte alone, so an engine that read fewer than 256 bytes would give equal
    // output below.
    t_other[255] ^= 1;
    // RC4 uses the last of 256 key bytes just in the final swap of its setup, so the first bytes
    // of both streams may agree. 598 bytes give the difference room to show.
    const std::string t_long = AllBytes() + AllBytes();
    Outcome t_first = Encode(false, "rc4", t_long, t_key, false, std::nullopt, std::nullopt, 2048);
    Outcome t_changed = Encode(false, "rc4", t_long, t_other, false, std::nullopt, std::nullopt, 2048);
    ASSERT_TRUE(t_first.ok);
    ASSERT_TRUE(t_changed.ok);
    EXPECT_NE(t_changed.output, t_first.output);

    // Here the 256 key bytes are derived from a two-letter password. The decryption below passes
    // no salt and takes it from the header.
    Outcome t_password = Encode(false, "rc4", "stream data", "pw", true, std::string("12345678"), std::nullopt, 2048);
    ASSERT_TRUE(t_password.ok) << t_password.error;
    Outcome t_back = Encode(true, "rc4", t_password.output, "pw", true, std::nullopt, std::nullopt, 2048);
    ASSERT_TRUE(t_back.ok) << t_back.error;
    EXPECT_EQ(t_back.output, "stream data");
}

} // namespace

namespace
{

#if TS_ALLOCATION_FAILURES

// Each allocation of a cipher round trip and an RSA failure fails in turn: every run ends cleanly and leaves no block behind.
TEST_F(CryptTest, AllocationFailuresEndCleanly)
{
    // True when each step ended as it should, the RSA call by failing on its bad key. A failed
    // allocation may turn any step into a failure, so the result is false then instead of an
    // ASSERT ending the run.
    auto t_work = [] {
        Outcome t_encrypted = Encode(false, "aes-128-cbc", AllBytes(), "pw", true, std::nullopt, std::nullopt);
        if (!t_encrypted.ok)
            return false;
        Outcome t_plain = Encode(true, "aes-128-cbc", t_encrypted.output, "pw", true, std::nullopt, std::nullopt);
        Outcome t_keyed = Encode(false, "aes-128-cbc", "abc", std::string(16, 'k'), false, std::nullopt, std::string("iv"));
        Outcome t_rsa = Rsa(true, true, "abc", "no key");
        return t_plain.ok && t_plain.output == AllBytes() && t_keyed.ok && !t_rsa.ok;
    };
    // A first run without failures shows that the work succeeds, and lets allocations made once
    // and kept, such as those for binding the library, happen before the live blocks are counted.
    ASSERT_TRUE(t_work());
    int64_t t_live = TsMemoryGetLiveBlockCount();
    ts_test::SweepAllocationFailures("cipher and RSA", false, t_work);
    // A fatal failure inside the sweep returns from that helper alone, so it has to be checked
    // here to end the test.
    if (HasFatalFailure())
        return;

    // The cipher list stops adding after a failed append and leaves nothing
    // behind (its first few allocations, to keep the sweep short).
    for (uint64_t i = 1; i <= 4; i++)
    {
        ASSERT_TRUE(TsMemorySetFailingAllocation(i));
        {
            // The inner block releases both strings before the count below; otherwise they would
            // look like leaks.
            TsAutoStringRef t_list, t_error;
            // The result is ignored because a failed allocation may change it; what counts is that
            // no block stays behind.
            SSL_ciphernames(t_list.Out(), t_error.Out());
        }
        // 0 turns the failures off again, so that nothing later in the test is hit.
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "allocation " << i << " of the list leaked";
    }
}

#endif

} // namespace
