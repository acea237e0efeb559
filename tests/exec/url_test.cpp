// URL containers over local files (text with native line endings, bytes
// unchanged, secure mode's disk bit refusing), texts that are or are not
// URLs, the URL result for other schemes, and the language table.

#include "support.h"

#include "exec/exec_url.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "system/system.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace exec_test;

// Runs URL reads and writes against files in a temporary folder and checks the value, the result
// and the bytes on disk. The fixture points the globals Tsresult and Tsurlresult at two variables
// of its own, so a test calls Get or Put and then reads ResultText for the message the call left.
// Get turns texts and data alike into bytes, which lets both kinds compare with plain strings.
// Secure mode is a global too, set by one test and put back in TearDown. The tests of language
// names and encodings call their functions directly and touch no file.
typedef TsAutoValueRef<__TsData> TsAutoDataRef;

namespace
{

class Url : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        ASSERT_TRUE(TsVariable::create(m_url_result));
        // The globals only borrow these variables; the fixture owns them and deletes them in
        // TearDown.
        Tsresult = m_result;
        Tsurlresult = m_url_result;
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char t_template[] = "/tmp/ts-url-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
    }
    void TearDown() override
    {
        // Reset here rather than in the test, because a failed ASSERT leaves the test body early
        // while TearDown still runs.
        Tssecuremode = 0;
        std::string t_command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(system(t_command.c_str()), 0);
        // The globals are cleared before the variables go, so that they do not point at deleted
        // memory.
        Tsresult = nullptr;
        Tsurlresult = nullptr;
        delete m_result;
        delete m_url_result;
        ExecTest::TearDown();
    }
    std::string ResultText()
    {
        TsValueRef t_value = m_result->getvalueref();
        TsAutoStringRef t_text;
        TsExecContext ctxt;
        // A missing value and a failed conversion both give "", so a test that expects "" accepts
        // these as well as an empty result.
        if (t_value == nullptr || !ctxt.ConvertToString(t_value, t_text.Out()))
            return "";
        return Text(t_text);
    }
    // The value at [p_url] as bytes (native characters for a text).
    std::string Get(const std::string &p_url)
    {
        // A fresh context for each call keeps the error state of one read out of the next.
        TsExecContext ctxt;
        TsValueRef t_value = nullptr;
        TsU_geturl(ctxt, Str(p_url.c_str()), t_value);
        EXPECT_NE(t_value, nullptr);
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL) << p_url;
        TsAutoDataRef t_data;
        std::string t_bytes;
        // Data is copied as it is; anything else goes through ConvertToData, whose output t_data
        // holds until the function returns.
        if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeData)
            t_bytes.assign(reinterpret_cast<const char *>(TsDataGetBytePtr(TsDataRef(t_value))), TsDataGetLength(TsDataRef(t_value)));
        else
        {
            EXPECT_TRUE(ctxt.ConvertToData(t_value, t_data.Out()));
            t_bytes.assign(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
        }
        // The reference from TsU_geturl is given up by hand, after the bytes have been copied out.
        TsValueRelease(t_value);
        return t_bytes;
    }
    void Put(const std::string &p_url, TsValueRef p_value)
    {
        TsExecContext ctxt;
        TsU_puturl(ctxt, Str(p_url.c_str()), p_value);
        // Checks only that no script error was raised. A refused or failed write passes here and
        // has to be looked for in ResultText or FileBytes.
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL) << p_url;
    }
    std::string FileBytes(const std::string &p_path)
    {
        // Binary mode keeps line endings as stored. A file that cannot be opened gives "".
        std::ifstream t_in(p_path, std::ios::binary);
        std::ostringstream t_out;
        t_out << t_in.rdbuf();
        return t_out.str();
    }

    TsVariable *m_result = nullptr;
    TsVariable *m_url_result = nullptr;
    std::string m_folder;
};

TEST_F(Url, TextAndBinaryRoundTrips)
{
    std::string t_path = m_folder + "/t.txt";
    // Text: the native line ending is the line feed, so text is written as
    // it is; reading makes every other line ending a line feed.
    Put("file:" + t_path, Str("one\ntwo\rthree\n"));
    EXPECT_EQ(ResultText(), "");
    EXPECT_EQ(FileBytes(t_path), "one\ntwo\rthree\n");
    EXPECT_EQ(Get("file:" + t_path), "one\ntwo\nthree\n");
    EXPECT_EQ(Get("FILE:" + t_path), "one\ntwo\nthree\n"); // caseless scheme
    // Bytes: every byte kept, line endings included.
    std::string t_bytes("a\r\n\0\xFF\rb", 7);
    TsDataRef t_data = nullptr;
    // The explicit size carries the NUL in the middle: seven bytes go in, where a length taken by
    // strlen would stop at three.
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_bytes.data()), uindex_t(t_bytes.size()), t_data));
    Keep(t_data);
    std::string t_bin = m_folder + "/b.bin";
    Put("binfile:" + t_bin, t_data);
    EXPECT_EQ(FileBytes(t_bin), t_bytes);
    EXPECT_EQ(Get("binfile:" + t_bin), t_bytes);
    EXPECT_EQ(ResultText(), "");
}

TEST_F(Url, MissingFileLeavesTheFileLayersReasonAndAnEmptyValue)
{
    EXPECT_EQ(Get("file:" + m_folder + "/none"), "");
    EXPECT_EQ(ResultText(), "can't open file");
    EXPECT_EQ(Get("binfile:" + m_folder + "/none"), "");
    EXPECT_EQ(ResultText(), "can't open file");
}

TEST_F(Url, OnlyTheDiskBitOfSecureModeRefusesFileUrls)
{
    std::string t_path = m_folder + "/s.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first read.
    std::ofstream(t_path) << "kept";
    // One bit at a time, from 1 up to 0x200, which makes ten passes.
    for (uint32_t t_bit = 1; t_bit <= 0x200; t_bit <<= 1)
    {
        Tssecuremode = t_bit;
        // Without this the message of a refused pass would still be there in the next one.
        m_result->clear();
        bool t_refused = t_bit == kTsSecureModeDisk;
        EXPECT_EQ(Get("file:" + t_path), t_refused ? "" : "kept") << t_bit;
        EXPECT_EQ(Get("binfile:" + t_path), t_refused ? "" : "kept") << t_bit;
        EXPECT_EQ(ResultText(), t_refused ? "can't open file" : "") << t_bit;
        Put("file:" + t_path, Str("changed"));
        Put("binfile:" + t_path, Data("changed"));
        EXPECT_EQ(FileBytes(t_path), t_refused ? "kept" : "changed") << t_bit;
        // Puts the text back for the next pass. It bypasses the engine, so it works while the disk
        // bit is set.
        std::ofstream(t_path) << "kept";
    }
    // The ten bits together: 0x200 * 2 - 1 = 0x3FF.
    Tssecuremode = 0x3FF;
    EXPECT_EQ(Get("file:" + t_path), "");
    EXPECT_EQ(ResultText(), "can't open file");
}

TEST_F(Url, TextsThatCouldBeUrls)
{
    // The pairs show the rule: "ab:c" passes but "a:b" has too short a scheme, "ab:" has nothing
    // after the colon, and "1ab:c" starts with a digit. Bytes beyond ASCII may follow the colon
    // but not stand before it.
    struct Case
    {
        const char *text;
        bool url;
    } const t_cases[] = {
        {"ab", false},         {"a:b", false},  {"x y:z", false}, {"http://x", true}, {"file:", false},
        {"notaurl", false},    {"ab:c", true},  {"nourl", false},
        {"", false},           {"1ab:c", false}, {"ab:", false},  {"a+b-c.d:e", true}, {"ab:\xC3\xA9", true},
        {"\xC3\xA9t\xC3\xA9:x", false},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TsU_couldbeurl(Str(t_case.text)), t_case.url) << t_case.text;
}

TEST_F(Url, NoUrlSetsTheResultAndOtherSchemesGiveTheUrlResult)
{
    EXPECT_EQ(Get("file:"), "");
    EXPECT_EQ(ResultText(), "invalid URL: file:");
    EXPECT_EQ(Get("binfile:"), "");
    EXPECT_EQ(ResultText(), "invalid URL: binfile:");
    EXPECT_EQ(Get("x y:z"), "");
    EXPECT_EQ(ResultText(), "invalid URL: x y:z");

    // Removes the last "invalid URL" message, so that the empty results below belong to the calls
    // below.
    m_result->clear();
    // The test stands in for a handler: what it leaves in the URL result is what Get must return.
    ASSERT_TRUE(m_url_result->setvalueref(Str("left by a handler")));
    EXPECT_EQ(Get("http://example.invalid/"), "left by a handler");
    EXPECT_EQ(ResultText(), "");
    Put("http://example.invalid/", Str("x")); // the hook does nothing
    EXPECT_EQ(ResultText(), "");
    Put("x y", Str("x"));
    EXPECT_EQ(ResultText(), "invalid URL: x y");
}

TEST_F(Url, ForksAreNotSupported)
{
    EXPECT_EQ(Get("resfile:" + m_folder + "/x"), "");
    EXPECT_EQ(ResultText(), "not supported");
    // Cleared so that the second check sees the message of the write, not that of the read.
    m_result->clear();
    Put("resfile:" + m_folder + "/x", Str("x"));
    EXPECT_EQ(ResultText(), "not supported");
}

TEST_F(Url, LanguagesAndCharacterSets)
{
    // An unknown name and an empty one give 0, the same as English, so 0 does not tell a caller
    // that the name was found.
    struct Case
    {
        const char *language;
        uint8_t charset;
    } const t_cases[] = {
        {"English", 0}, {"ENGLISH", 0}, {"simplechinese", 13}, {"japanese", 2}, {"utf8", 18}, {"w", 17}, {"klingon", 0}, {"", 0},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TsU_languagetocharset(Str(t_case.language)), t_case.charset) << t_case.language;
    // Not the inverse of the table above: 0 comes back as "ansi", not as English, and an unknown
    // number gives an empty name.
    EXPECT_EQ(Text(TsNameGetString(TsU_charsettolanguage(0))), "ansi");
    EXPECT_EQ(Text(TsNameGetString(TsU_charsettolanguage(17))), "unicode");
    EXPECT_EQ(Text(TsNameGetString(TsU_charsettolanguage(13))), "simpleChinese");
    EXPECT_EQ(Text(TsNameGetString(TsU_charsettolanguage(99))), "");
}

TEST_F(Url, MultibyteRoundTrips)
{
    // "é€" in UTF-8, then UTF-16 and back.
    TsAutoDataRef t_utf16, t_back;
    // C3 A9 becomes the unit E9 and E2 82 AC becomes 20AC, so five bytes turn into two units, or
    // four bytes.
    ASSERT_TRUE(TsU_multibytetounicode(Data("\xC3\xA9\xE2\x82\xAC"), kTsCharsetUTF8, t_utf16.Out()));
    ASSERT_EQ(TsDataGetLength(t_utf16), 4u);
    const unichar_t *t_units = reinterpret_cast<const unichar_t *>(TsDataGetBytePtr(t_utf16));
    EXPECT_EQ(t_units[0], 0xE9);
    EXPECT_EQ(t_units[1], 0x20AC);
    ASSERT_TRUE(TsU_unicodetomultibyte(t_utf16, kTsCharsetUTF8, t_back.Out()));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_back)), TsDataGetLength(t_back)), "\xC3\xA9\xE2\x82\xAC");

    // Russian: "Да" in the Cyrillic code page and back.
    const unichar_t t_da[] = {0x0414, 0x0430};
    TsDataRef t_input = nullptr;
    // The length is in bytes: two units of two bytes each.
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_da), 4, t_input));
    Keep(t_input);
    TsAutoDataRef t_cyrillic, t_again;
    ASSERT_TRUE(TsU_unicodetomultibyte(t_input, 7, t_cyrillic.Out()));
    EXPECT_EQ(TsDataGetLength(t_cyrillic), 2u);
    ASSERT_TRUE(TsU_multibytetounicode(t_cyrillic, 7, t_again.Out()));
    ASSERT_EQ(TsDataGetLength(t_again), 4u);
    EXPECT_EQ(memcmp(TsDataGetBytePtr(t_again), t_da, 4), 0);

    // Empty input gives empty output.
    TsAutoDataRef t_empty;
    // The call must still succeed and hand out a data value, since its length is read next.
    ASSERT_TRUE(TsU_multibytetounicode(kTsEmptyData, 7, t_empty.Out()));
    EXPECT_EQ(TsDataGetLength(t_empty), 0u);
}

} // namespace
