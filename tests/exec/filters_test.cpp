// The Filters module against independent data: Base64 and URL encoding
// against Python's base64 and urllib.parse (tests/data/filters, see
// gen_filters.py), gzip data inflated by gzip itself and gzip's output
// inflated here, the digests against md5sum and sha1sum
// (tests/data/digests.tsv); then damaged gzip data, malformed escapes and
// the ISO 8859-1 and Mac Roman tables.

#include "filters_support.h"
#include "support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "exec/exec_filters.h"
#include "script/error_codes.h"

using namespace exec_test;

namespace
{

// Runs [p_command] with [p_input] on its standard input (through a
// temporary file) and gives its standard output.
std::string RunFilter(const std::string &p_command, const std::string &p_input)
{
    // mkstemp writes the chosen name over the six X's, so the path has to be a writable array and
    // not a pointer to a literal.
    char t_path[] = "/tmp/ts_filters_XXXXXX";
    int t_fd = mkstemp(t_path);
    EXPECT_GE(t_fd, 0);
    EXPECT_EQ(write(t_fd, p_input.data(), p_input.size()), ssize_t(p_input.size()));
    close(t_fd);
    std::string t_output;
    // The parentheses make the redirection apply to the whole command list. Without them, in
    // "f=$(mktemp) && cat > $f && ...; rm -f $f" it would bind to the last command alone and cat
    // would not get the input.
    FILE *t_pipe = popen(("(" + p_command + ") < " + t_path).c_str(), "r");
    EXPECT_NE(t_pipe, nullptr);
    char t_buffer[65536];
    size_t t_read;
    // fread gives 0 at the end of the output. Appending by count keeps zero bytes, which gzip's
    // output contains.
    while ((t_read = fread(t_buffer, 1, sizeof(t_buffer), t_pipe)) > 0)
        t_output.append(t_buffer, t_read);
    // pclose waits for the shell to end, so the input file is unlinked only after the command has
    // finished reading it.
    EXPECT_EQ(pclose(t_pipe), 0) << p_command;
    unlink(t_path);
    return t_output;
}

// Turns std::string bytes into engine values and back, so that the tests can compare plain
// strings. Bytes and Native pass what they create through Keep, and no test here releases it;
// results written through Out() belong to the auto references instead.
class FiltersModuleTest : public ExecTest
{
protected:
    // The length is passed explicitly, so zero bytes in [p_bytes] are kept and an empty string
    // gives empty data.
    TsDataRef Bytes(const std::string &p_bytes)
    {
        TsDataRef t_data = nullptr;
        EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(p_bytes.data()), uindex_t(p_bytes.size()), t_data));
        return Keep(t_data);
    }
    TsStringRef Native(const std::string &p_chars)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_chars.data()), uindex_t(p_chars.size()), t_string));
        return Keep(t_string);
    }
    // Copies the bytes by length, so the string stays valid after the data is released.
    static std::string Of(TsDataRef p_data)
    {
        return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(p_data)), TsDataGetLength(p_data));
    }
    // Decompresses [p_bytes]: the result's bytes, or the error number.
    std::string Decompress(const std::string &p_bytes, int &r_error)
    {
        // A fresh context for each call keeps an error of one decompression from showing in the
        // next.
        TsExecContext ctxt;
        TsAutoValueRef<__TsData> t_result;
        TsFiltersEvalDecompress(ctxt, Bytes(p_bytes), t_result.Out());
        // [r_error] is written on every call, 0 for success, so callers may reuse one variable. An
        // empty return alone does not tell a failure from empty data: check both.
        r_error = ctxt.HasError() ? LastErrorCode() : 0;
        return r_error == 0 ? Of(t_result.Get()) : std::string();
    }
    std::string Compress(const std::string &p_bytes)
    {
        TsExecContext ctxt;
        TsAutoValueRef<__TsData> t_result;
        TsFiltersEvalCompress(ctxt, Bytes(p_bytes), t_result.Out());
        EXPECT_FALSE(ctxt.HasError());
        return Of(t_result.Get());
    }
    // Repeatable text of exactly [p_count] bytes: the seed is fixed, so a shorter sample is a
    // prefix of a longer one. The words repeat, which gives the compressor matches to find.
    std::string Sample(size_t p_count)
    {
        std::string t_text;
        uint32_t t_seed = 12345;
        while (t_text.size() < p_count)
        {
            // Unsigned arithmetic wraps at 32 bits by definition. The word number comes from the
            // upper half because the low bits of such a generator repeat quickly. The first step
            // gives 3554416254: shifted right by 16 that is 54236, modulo 500 it is 236, and bit 8
            // is clear, so the text starts with "word236" and a newline.
            t_seed = t_seed * 1103515245 + 12345;
            t_text += "word" + std::to_string((t_seed >> 16) % 500) + (t_seed & 0x100 ? " " : "\n");
        }
        // Cuts the last word wherever the count falls; Sample(1) is just "w".
        t_text.resize(p_count);
        return t_text;
    }
};

TEST_F(FiltersModuleTest, Base64AndUrlAgreeWithPython)
{
    auto t_rows = ReadTable("filters/encodings.tsv");
    // Keeps a cut or empty table from passing because the loop had nothing to check.
    ASSERT_GE(t_rows.size(), 20u);
    for (const auto &t_row : t_rows)
    {
        // The columns are the input in hex, its Base64 form and its URL form. A row for empty
        // input is two tabs, which ReadTable still splits into three empty fields.
        ASSERT_EQ(t_row.size(), 3u);
        std::string t_bytes = Unhex(t_row[0]);
        std::string t_base64 = t_row[1];
        // A real newline would end the table row, so the line breaks of the Base64 text are stored
        // as a backslash and an n. The loop ends because the replacement holds no backslash.
        for (size_t p; (p = t_base64.find("\\n")) != std::string::npos;)
            t_base64.replace(p, 2, "\n");
        SCOPED_TRACE(t_row[0]);

        TsExecContext ctxt;
        TsAutoStringRef t_encoded;
        TsFiltersEvalBase64Encode(ctxt, Bytes(t_bytes), t_encoded.Out());
        EXPECT_EQ(Text(t_encoded), t_base64);
        TsAutoValueRef<__TsData> t_decoded;
        TsFiltersEvalBase64Decode(ctxt, t_encoded, t_decoded.Out());
        EXPECT_EQ(Of(t_decoded.Get()), t_bytes);

        TsAutoStringRef t_url;
        TsFiltersEvalUrlEncode(ctxt, Native(t_bytes), t_url.Out());
        EXPECT_EQ(Text(t_url), t_row[2]);
        TsAutoStringRef t_back;
        TsFiltersEvalUrlDecode(ctxt, t_url, t_back.Out());
        // This holds only for rows without a lone carriage return: UrlEncodingEdges expects "\r"
        // to encode as %0D, and %0D to decode to nothing.
        EXPECT_EQ(Text(t_back), t_bytes);
        EXPECT_FALSE(ctxt.HasError());
    }
}

TEST_F(FiltersModuleTest, UrlEncodingEdges)
{
    // A newline goes out as the pair CR LF, and a space as a plus. The tilde is escaped, while the
    // four marks * - . _ pass unchanged.
    const struct
    {
        std::string text, encoded;
    } t_encodes[] = {{"a b", "a+b"}, {"\n", "%0D%0A"}, {"\r", "%0D"}, {"~", "%7E"}, {"*-._", "*-._"}, {"", ""}};
    for (const auto &t_case : t_encodes)
    {
        TsExecContext ctxt;
        TsAutoStringRef t_result;
        TsFiltersEvalUrlEncode(ctxt, Native(t_case.text), t_result.Out());
        EXPECT_EQ(Text(t_result), t_case.encoded) << t_case.text;
    }
    // Malformed escapes decode what is there: a missing or non-hex digit
    // adds nothing to the value, and nothing is read past the text.
    const struct
    {
        // Each digit keeps its place: "%4" is 0x40, the character @, while in "%%41" the second %
        // counts as a bad first digit and 4 as the second, giving 0x04 with "1" left over. An
        // escaped CR vanishes but a raw one becomes a newline. The zero byte is built with
        // std::string(1, '\0') because a "\0" literal would convert to an empty string.
        std::string text, decoded;
    } t_decodes[] = {
        {"%0D%0A", "\n"}, {"a+b", "a b"}, {"%41%62", "Ab"}, {"%zz", std::string(1, '\0')}, {"a\r\nb\rc", "a\nb\nc"},
        {"%", std::string(1, '\0')}, {"x%4", "x@"}, {"%6a%6A", "jj"}, {"%0d", ""}, {"%%41", std::string(1, '\x04') + "1"},
    };
    for (const auto &t_case : t_decodes)
    {
        TsExecContext ctxt;
        TsAutoStringRef t_result;
        TsFiltersEvalUrlDecode(ctxt, Native(t_case.text), t_result.Out());
        // Compared as hex so that zero and control bytes can be read in a failure message.
        EXPECT_EQ(Hex(Text(t_result)), Hex(t_case.decoded)) << t_case.text;
    }
}

TEST_F(FiltersModuleTest, UrlWorkersCanSpeakUtf8)
{
    TsStringRef t_text = Utf16(u"\u00e9\u4e2d");
    TsAutoStringRef t_encoded;
    // With the flag true the escapes are of UTF-8 bytes: U+00E9 becomes the two bytes C3 A9 and
    // U+4E2D the three bytes E4 B8 AD. The decoder needs the same flag to join them again.
    ASSERT_TRUE(TsFiltersUrlEncode(t_text, true, t_encoded.Out()));
    EXPECT_EQ(Text(t_encoded), "%C3%A9%E4%B8%AD");
    TsAutoStringRef t_decoded;
    ASSERT_TRUE(TsFiltersUrlDecode(t_encoded, true, t_decoded.Out()));
    EXPECT_TRUE(TsStringIsEqualTo(t_decoded, t_text, kTsUnicodeCompareOptionExact));
}

TEST_F(FiltersModuleTest, CompressedDataInflatesWithGzipAndBack)
{
    // The sizes run from empty data to 300000 bytes, well past the 32 KiB that a DEFLATE match can
    // reach back and past the buffer of RunFilter.
    for (size_t t_size : {size_t(0), size_t(1), size_t(1000), size_t(300000)})
    {
        SCOPED_TRACE(t_size);
        std::string t_text = Sample(t_size);
        std::string t_compressed = Compress(t_text);
        // The fixed parts of a gzip member alone take 18 bytes: a 10-byte header and an 8-byte
        // trailer.
        ASSERT_GE(t_compressed.size(), 18u);
        // The signature 1f 8b, method 8 for DEFLATE, no flags, a zero time, no extra flags, and 3
        // for Unix. With no flags set, the stream starts right at byte 10.
        EXPECT_EQ(Hex(t_compressed.substr(0, 10)), "1f8b0800000000000003");
        EXPECT_EQ(RunFilter("gzip -dc", t_compressed), t_text);

        int t_error = 0;
        EXPECT_EQ(Decompress(RunFilter("gzip -6 -c", t_text), t_error), t_text);
        EXPECT_EQ(t_error, 0);
        // With the name field gzip writes for a named file.
        // A named file: gzip writes the name field and a time.
        EXPECT_EQ(Decompress(RunFilter("f=$(mktemp) && cat > $f && gzip -9 -c $f; rm -f $f", t_text), t_error), t_text);
        EXPECT_EQ(t_error, 0);
        EXPECT_EQ(Decompress(t_compressed, t_error), t_text);
    }
    // Empty data: header, the empty final block, CRC 0 and length 0.
    EXPECT_EQ(Hex(Compress("")), "1f8b08000000000000030300" "0000000000000000");
}

TEST_F(FiltersModuleTest, DecompressHeaderFieldsAreBounded)
{
    std::string t_text = Sample(500);
    std::string t_plain = Compress(t_text);
    // The compressed data with its trailer. It can follow any header, as the CRC and length in the
    // trailer cover only the uncompressed text.
    std::string t_stream = t_plain.substr(10);
    std::string t_header = t_plain.substr(0, 10);
    // Each optional field, then all of them: the stream follows them.
    std::string t_extra = t_header;
    // Flag 4 announces an extra field: a two-byte length, low byte first, and then that many
    // bytes.
    t_extra[3] = 4;
    // The count 5 carries the string past its zero byte. The literal is split because \x00abc
    // would read a, b and c as further hex digits.
    t_extra += std::string("\x03\x00" "abc", 5);
    std::string t_named = t_header;
    // Flags 8, 16 and 2 announce a name, a comment and a header CRC, which follow in that order.
    t_named[3] = 8 | 16 | 2;
    // Five bytes of name and eight of comment, each with its terminator, and two for the CRC make
    // 15.
    t_named += std::string("name\0comment\0\xAA\xBB", 15);
    int t_error = 0;
    EXPECT_EQ(Decompress(t_extra + t_stream, t_error), t_text);
    EXPECT_EQ(Decompress(t_named + t_stream, t_error), t_text);

    // Data not recognised as gzip gets one error; a recognised header whose fields run past the
    // data gets the other. The last case is 17 bytes, one short of header plus trailer.
    const struct
    {
        std::string bytes;
        int error;
    } t_cases[] = {
        {t_plain.substr(0, 9), kTsExecErrorDecompressNotGzip},     // too short for a header
        {"\x1f\x8c" + t_plain.substr(2), kTsExecErrorDecompressNotGzip},
        {std::string("\x1f\x8b\x08\x20", 4) + t_plain.substr(4), kTsExecErrorDecompressNotGzip}, // unknown flag
        {std::string("\x1f\x8b\x08\x04", 4) + std::string(6, '\0'), kTsExecErrorDecompressFailed}, // extra length missing
        {std::string("\x1f\x8b\x08\x04", 4) + std::string(6, '\0') + "\xff\xff", kTsExecErrorDecompressFailed},
        {std::string("\x1f\x8b\x08\x08", 4) + std::string(6, '\0') + "no terminator", kTsExecErrorDecompressFailed},
        {t_header + std::string(7, '\0'), kTsExecErrorDecompressFailed},   // no room for a trailer
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(Hex(t_case.bytes.substr(0, 16)));
        EXPECT_EQ(Decompress(t_case.bytes, t_error), "");
        EXPECT_EQ(t_error, t_case.error);
    }
}

TEST_F(FiltersModuleTest, DamagedGzipDataFailsWith142)
{
    std::string t_text = Sample(20000);
    std::string t_good = Compress(t_text);
    size_t t_size = t_good.size();
    // Gives a copy with the bits of [p_xor] flipped in one byte, leaving t_good intact for the
    // next case.
    auto Patched = [&](size_t p_offset, char p_xor) {
        std::string t_bytes = t_good;
        t_bytes[p_offset] = char(t_bytes[p_offset] ^ p_xor);
        return t_bytes;
    };
    // Replaces the length in the last four bytes, low byte first: 20001 is 0x4E21 and is written
    // as 21 4e 00 00.
    auto WithLength = [&](uint32_t p_length) {
        std::string t_bytes = t_good;
        for (int i = 0; i < 4; i++)
            t_bytes[t_size - 4 + i] = char(p_length >> (8 * i));
        return t_bytes;
    };
    // Byte 10 is the first of the stream, where bit 0 marks the final block and bits 1 and 2 hold
    // its type, so 0x06 flips both type bits. A first byte of 0xFF selects type 3, which DEFLATE
    // reserves. The trailer starts at t_size - 8 with the CRC.
    const std::string t_cases[] = {
        t_good.substr(0, t_size - 1),                            // trailer cut
        t_good.substr(0, t_size / 2) + t_good.substr(t_size - 8), // stream cut, trailer kept
        Patched(t_size - 8, 1),                                 // CRC off by a bit
        WithLength(uint32_t(t_text.size() + 1)),                // claims one byte more
        WithLength(uint32_t(t_text.size() - 1)),                // claims one byte less
        WithLength(0),                                          // claims nothing
        WithLength(0xFFFFFFFFu),                                // claims 4 GiB: never allocated
        Patched(10, 0x06),                                      // first block type damaged
        std::string(t_good.substr(0, 10)) + std::string(30, '\xff') + t_good.substr(t_size - 8),
    };
    for (const auto &t_bytes : t_cases)
    {
        int t_error = 0;
        EXPECT_EQ(Decompress(t_bytes, t_error), "");
        EXPECT_EQ(t_error, kTsExecErrorDecompressFailed);
    }
    // Every cut of a short stream fails cleanly.
    std::string t_short = Compress("hello, hello, hello");
    // Starts at 10 because a shorter piece has no whole header and fails with the "not gzip" error
    // instead.
    for (size_t t_cut = 10; t_cut < t_short.size(); t_cut++)
    {
        int t_error = 0;
        Decompress(t_short.substr(0, t_cut), t_error);
        EXPECT_EQ(t_error, kTsExecErrorDecompressFailed) << t_cut;
    }
}

TEST_F(FiltersModuleTest, DigestsAgreeWithMd5sumAndSha1sum)
{
    auto t_rows = ReadTable("digests.tsv");
    ASSERT_GE(t_rows.size(), 10u);
    for (const auto &t_row : t_rows)
    {
        // The table stores only the length of each message and its two digests; the bytes are
        // rebuilt below by formula.
        size_t t_count = std::stoul(t_row[0]);
        std::string t_bytes(t_count, '\0');
        // Gives 3, 10, 17 and so on, wrapping from 255 to 6. As 7 is odd, all 256 values occur
        // before the sequence repeats. The digests in the table depend on this formula, so the two
        // must change together.
        for (size_t i = 0; i < t_count; i++)
            t_bytes[i] = char((i * 7 + 3) % 256);
        TsExecContext ctxt;
        TsAutoValueRef<__TsData> t_md5, t_sha1;
        TsFiltersEvalMD5Digest(ctxt, Bytes(t_bytes), t_md5.Out());
        TsFiltersEvalSHA1Digest(ctxt, Bytes(t_bytes), t_sha1.Out());
        // Hex writes lower-case digits, so the table must too.
        EXPECT_EQ(Hex(Of(t_md5.Get())), t_row[1]) << t_count;
        EXPECT_EQ(Hex(Of(t_sha1.Get())), t_row[2]) << t_count;
    }
}

TEST_F(FiltersModuleTest, IsoAndMacRomanTables)
{
    const byte_t *t_to_mac = TsFiltersGetIsoToMacTable();
    const byte_t *t_to_iso = TsFiltersGetMacToIsoTable();
    // Shared characters: e acute, the currency sign at Mac 0xDB, ASCII.
    EXPECT_EQ(t_to_mac[0xE9], 0x8E);
    EXPECT_EQ(t_to_iso[0x8E], 0xE9);
    EXPECT_EQ(t_to_mac[0xA4], 0xDB);
    EXPECT_EQ(t_to_iso[0xDB], 0xA4);
    EXPECT_EQ(t_to_mac['A'], 'A');
    // Characters of one set only: the Apple sign and the soft hyphen.
    EXPECT_EQ(t_to_iso[0xF0], 0x80);
    // A character without a counterpart is paired with a position in the other set, 0xF0 with 0x80
    // and 0xAD with 0x04, so that converting there and back loses nothing.
    EXPECT_EQ(t_to_mac[0x80], 0xF0);
    EXPECT_EQ(t_to_mac[0xAD], 0x04);
    EXPECT_EQ(t_to_iso[0x04], 0xAD);
    // Every printable ISO 8859-1 character comes back from Mac Roman.
    for (int c = 0xA0; c < 256; c++)
        EXPECT_EQ(t_to_iso[t_to_mac[c]], c) << c;

    TsExecContext ctxt;
    TsAutoValueRef<__TsData> t_mac, t_iso;
    TsFiltersEvalIsoToMac(ctxt, Bytes("caf\xe9"), t_mac.Out());
    EXPECT_EQ(Of(t_mac.Get()), "caf\x8e");
    // Converts the result of the first call, so this checks the round trip through the commands as
    // well as the tables.
    TsFiltersEvalMacToIso(ctxt, t_mac.Get(), t_iso.Out());
    EXPECT_EQ(Of(t_iso.Get()), "caf\xe9");
}

TEST_F(FiltersModuleTest, Utf16TextRoundTrips)
{
    TsExecContext ctxt;
    TsAutoValueRef<__TsData> t_data;
    TsFiltersEvalUniEncodeFromNative(ctxt, Str("Ab"), t_data.Out());
    // Two bytes for each character, low byte first and with no byte order mark: A is 41 00.
    EXPECT_EQ(Hex(Of(t_data.Get())), "41006200");
    TsAutoStringRef t_text;
    TsFiltersEvalUniDecodeToNative(ctxt, t_data.Get(), t_text.Out());
    EXPECT_EQ(Text(t_text), "Ab");
    EXPECT_FALSE(ctxt.HasError());
}

} // namespace
