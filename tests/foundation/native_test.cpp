// Tests of the native (MacRoman) tables and native-text routines: every byte
// against an independent converter and Unicode's own case data, the
// Windows-1252 range, and the compare, affix, case and hash routines.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One line of macroman.tsv (see tests/data/gen_macroman.py).
struct NativeRow
{
    // Read as hexadecimal like the other columns. The file must list bytes in ascending order,
    // because the Windows-1252 test finds a row by using the byte as an index into the loaded
    // vector.
    unsigned byte;
    unsigned unicode;   // python's mac_roman codec
    unsigned iconv;     // glibc iconv MACINTOSH
    unsigned lower;     // native byte of the lowercase form, or the byte
    unsigned upper;     // native byte of the uppercase form, or the byte
    int windows1252;    // value for 0x80-0x9F, -1 unassigned, -2 outside
};

// Returns one row for each data line, in file order, passing over blank lines and '#' lines. A
// file that cannot be opened gives an empty vector rather than an error, so the tests that use the
// rows first assert a count of 256. Without that check their loops would run zero times and pass.
std::vector<NativeRow> LoadNativeRows()
{
    std::vector<NativeRow> t_rows;
    std::ifstream t_file(TS_TEST_DATA_DIR "/macroman.tsv");
    std::string t_line;
    while (std::getline(t_file, t_line))
    {
        if (t_line.empty() || t_line[0] == '#')
            continue;
        std::istringstream t_fields(t_line);
        std::string t_cp1252;
        NativeRow t_row{};
        // std::hex stays set on the stream, so it covers all five numbers. The sixth column is
        // read as text because it may hold "-" or "." in place of a number.
        t_fields >> std::hex >> t_row.byte >> t_row.unicode >> t_row.iconv >> t_row.lower >> t_row.upper >> t_cp1252;
        if (t_cp1252 == "-")
            t_row.windows1252 = -1;
        else if (t_cp1252 == ".")
            t_row.windows1252 = -2;
        else
            t_row.windows1252 = int(std::stoul(t_cp1252, nullptr, 16));
        t_rows.push_back(t_row);
    }
    return t_rows;
}

// Simple case folding (status C and S) from Unicode's CaseFolding.txt.
std::map<unsigned, unsigned> LoadSimpleCaseFolding()
{
    // A missing file leaves this map empty, and every lookup would then return its input. The
    // caseless hash test guards against that by asserting more than 1000 entries.
    std::map<unsigned, unsigned> t_folds;
    std::ifstream t_file("/usr/share/unicode/CaseFolding.txt");
    std::string t_line;
    while (std::getline(t_file, t_line))
    {
        if (t_line.empty() || t_line[0] == '#')
            continue;
        unsigned t_code, t_fold;
        char t_status;
        // sscanf counts conversions, not the whole pattern, so a full folding such as "00DF; F;
        // 0073 0073;" also returns 3. It is the status test that keeps such multi-character folds,
        // and the Turkic ones, out of the map.
        if (sscanf(t_line.c_str(), "%x; %c; %x;", &t_code, &t_status, &t_fold) == 3 &&
            (t_status == 'C' || t_status == 'S'))
            t_folds[t_code] = t_fold;
    }
    return t_folds;
}

// A code point with no entry folds to itself, since CaseFolding.txt lists just the characters that
// change. 'A' (0x41) gives 0x61, while '1' (0x31) comes back as 0x31.
unsigned FoldOf(const std::map<unsigned, unsigned> &p_folds, unsigned p_code)
{
    auto t_it = p_folds.find(p_code);
    return t_it == p_folds.end() ? p_code : t_it->second;
}

// FNV-1a over the low then high byte of each 16-bit value.
uint32_t HashOfValues(const std::vector<unsigned> &p_values)
{
    // This start value is also the result for an empty list. The arithmetic is unsigned 32-bit and
    // is meant to wrap on overflow.
    uint32_t t_hash = 0x811C9DC5u;
    for (unsigned t_value : p_values)
    {
        t_hash = (t_hash ^ (t_value & 0xFF)) * 16777619u;
        // The high part is not masked, so values must fit in 16 bits for this to stay a byte-wise
        // hash. 0x20AC feeds 0xAC first and then 0x20, and 0x41 feeds 0x41 and then a zero byte.
        t_hash = (t_hash ^ (t_value >> 8)) * 16777619u;
    }
    return t_hash;
}

// Only the pointer type changes, so nothing is copied and the text must outlive its use. The
// length is lost too, and callers pass it separately.
const char_t *Chars(const char *p_text)
{
    return reinterpret_cast<const char_t *>(p_text);
}

} // namespace

TEST(NativeTables, MatchIndependentConverterForEveryByte)
{
    std::vector<NativeRow> t_rows = LoadNativeRows();
    ASSERT_EQ(t_rows.size(), 256u);
    for (const NativeRow &t_row : t_rows)
    {
        SCOPED_TRACE(t_row.byte);
        char_t t_byte = char_t(t_row.byte);
        EXPECT_EQ(TsUnicodeCharMapFromNative(t_byte), t_row.unicode);
        // The singleton routines are checked for the high half only. Bytes below 0x80 go through
        // the CharMap pair, which is checked for all 256 values.
        if (t_row.byte >= 0x80)
        {
            EXPECT_EQ(TsUnicodeMapFromNativeSingleton_MacRoman(t_byte), t_row.unicode);
            char_t t_back = 0;
            // An assertion rather than an expectation, because t_back means nothing when the
            // mapping fails.
            ASSERT_TRUE(TsUnicodeMapToNativeSingleton_MacRoman(t_row.unicode, t_back));
            EXPECT_EQ(t_back, t_byte);
        }
        char_t t_native = 0;
        ASSERT_TRUE(TsUnicodeCharMapToNative(unichar_t(t_row.unicode), t_native));
        EXPECT_EQ(t_native, t_byte);

        // glibc's MACINTOSH table follows an older Apple mapping at two
        // bytes: 0xC6 as U+0394 (Apple now publishes U+2206 INCREMENT) and
        // 0xF0 as U+E01E (Apple publishes U+F8FF). Python's codec follows the
        // published mapping; everywhere else the two converters agree.
        if (t_row.byte == 0xC6)
            EXPECT_EQ(t_row.iconv, 0x0394u);
        else if (t_row.byte == 0xF0)
            EXPECT_EQ(t_row.iconv, 0xE01Eu);
        else
            EXPECT_EQ(t_row.iconv, t_row.unicode);
    }
    // These two literals do not depend on the data file, so they still pin the euro sign and the
    // U+F8FF position if the file is regenerated with a different converter.
    EXPECT_EQ(TsUnicodeCharMapFromNative(0xDB), 0x20ACu);
    EXPECT_EQ(TsUnicodeCharMapFromNative(0xF0), 0xF8FFu);
}

TEST(NativeTables, ExactlyTheNativeCodepointsHaveANativeByte)
{
    // The binary search must find all 128 high values and nothing else.
    unsigned t_found = 0;
    // Walks the whole Unicode range above ASCII, surrogate values included, so a search that
    // wrongly accepts a neighbour of a table entry is caught.
    for (codepoint_t t_code = 0x80; t_code <= 0x10FFFF; t_code++)
    {
        char_t t_byte = 0;
        if (!TsUnicodeMapToNativeSingleton_MacRoman(t_code, t_byte))
            continue;
        t_found++;
        ASSERT_GE(t_byte, 0x80);
        // Mapping back to the same code point means no two code points can share a byte. Together
        // with the final count of 128, this shows that each byte from 0x80 to 0xFF is reached
        // exactly once.
        EXPECT_EQ(TsUnicodeMapFromNativeSingleton_MacRoman(t_byte), t_code);
    }
    EXPECT_EQ(t_found, 128u);
}

TEST(NativeTables, CaseTablesFollowUnicodeCaseMappings)
{
    std::vector<NativeRow> t_rows = LoadNativeRows();
    ASSERT_EQ(t_rows.size(), 256u);
    for (const NativeRow &t_row : t_rows)
    {
        SCOPED_TRACE(t_row.byte);
        char_t t_byte = char_t(t_row.byte);
        // The raw table and the accessor functions are checked separately, so a fault in either
        // shows up by itself. Folding and lowercasing are both held to the same column, since for
        // native bytes they must give the same result.
        EXPECT_EQ(kTsStringFoldMacRoman_Mapping[t_byte], t_row.lower);
        EXPECT_EQ(TsNativeCharFold(t_byte), t_row.lower);
        EXPECT_EQ(TsNativeCharLowercase(t_byte), t_row.lower);
        EXPECT_EQ(kTsStringUppercaseMacRoman_Mapping[t_byte], t_row.upper);
        EXPECT_EQ(TsNativeCharUppercase(t_byte), t_row.upper);
    }
}

TEST(NativeTables, CaselessHashAgreesWithUnicodeSimpleCaseFolding)
{
    std::map<unsigned, unsigned> t_folds = LoadSimpleCaseFolding();
    ASSERT_GT(t_folds.size(), 1000u) << "CaseFolding.txt (package unicode-data) is needed";

    std::vector<unsigned> t_folded, t_exact;
    char_t t_all[256];
    // Pushes in byte order, so t_folded[b] and t_exact[b] can be indexed by native byte further
    // down.
    for (unsigned b = 0; b < 256; b++)
    {
        t_all[b] = char_t(b);
        unsigned t_code = TsUnicodeCharMapFromNative(char_t(b));
        t_exact.push_back(t_code);
        t_folded.push_back(FoldOf(t_folds, t_code));
        char_t t_one = char_t(b);
        // Hashing each byte alone lets a failure name the byte at fault. The 256-byte hashes after
        // the loop then check that the state is carried from one character to the next.
        EXPECT_EQ(TsNativeCharsHash(&t_one, 1, kTsUnicodeCompareOptionCaseless), HashOfValues({FoldOf(t_folds, t_code)}))
            << "byte " << b;
    }
    EXPECT_EQ(TsNativeCharsHash(t_all, 256, kTsUnicodeCompareOptionCaseless), HashOfValues(t_folded));
    // Folded must match Caseless, and Normalised must match Exact, on native text. The second pair
    // holds because no two native characters are canonically equivalent to one another.
    EXPECT_EQ(TsNativeCharsHash(t_all, 256, kTsUnicodeCompareOptionFolded), HashOfValues(t_folded));
    EXPECT_EQ(TsNativeCharsHash(t_all, 256, kTsUnicodeCompareOptionExact), HashOfValues(t_exact));
    EXPECT_EQ(TsNativeCharsHash(t_all, 256, kTsUnicodeCompareOptionNormalised), HashOfValues(t_exact));

    // Two bytes compare caselessly equal exactly when their characters fold
    // alike, so caselessly equal native texts always hash alike.
    for (unsigned a = 0; a < 256; a++)
        for (unsigned b = 0; b < 256; b++)
        {
            // Covers all 65536 ordered pairs, so the comparison is checked in both directions. An
            // assertion stops at the first bad pair instead of printing thousands of failures.
            char_t t_a = char_t(a), t_b = char_t(b);
            bool t_equal = TsNativeCharsEqualCaseless(&t_a, 1, &t_b, 1);
            ASSERT_EQ(t_equal, t_folded[a] == t_folded[b]) << a << " " << b;
        }

    // The two bytes whose folds have no native byte.
    EXPECT_EQ(t_folded[0xB5], 0x03BCu);
    EXPECT_EQ(t_folded[0xBD], 0x03C9u);
}

TEST(NativeTables, Windows1252HighRange)
{
    std::vector<NativeRow> t_rows = LoadNativeRows();
    ASSERT_EQ(t_rows.size(), 256u);
    for (unsigned b = 0x80; b <= 0x9F; b++)
    {
        SCOPED_TRACE(b);
        int t_expected = t_rows[b].windows1252;
        // The marker -2 belongs to bytes outside 0x80-0x9F. Meeting it here would mean that the
        // rows are out of order or the column is wrong.
        ASSERT_NE(t_expected, -2);
        // Unassigned positions give the control character of that value.
        if (t_expected == -1)
            t_expected = int(b);
        EXPECT_EQ(TsUnicodeMapFromNativeSingleton_Windows1252(char_t(b)), codepoint_t(t_expected));
    }
    // Repeats the five unassigned positions as literals, so the rule that they map to themselves
    // is held without the data file.
    for (unsigned b : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du})
        EXPECT_EQ(TsUnicodeMapFromNativeSingleton_Windows1252(char_t(b)), b);
    EXPECT_EQ(TsUnicodeMapFromNativeSingleton_Windows1252(0x80), 0x20ACu);
}

TEST(NativeChars, MapEdgeCases)
{
    char_t t_byte = 0;
    EXPECT_EQ(TsUnicodeMapFromNativeSingleton_MacRoman(0x8E), 0x00E9u);
    ASSERT_TRUE(TsUnicodeMapToNativeSingleton_MacRoman(0x00E9, t_byte));
    EXPECT_EQ(t_byte, 0x8E);
    ASSERT_TRUE(TsUnicodeMapToNativeSingleton_MacRoman(0x20AC, t_byte));
    EXPECT_EQ(t_byte, 0xDB);
    // U+00A4 has no native byte, as 0xDB stands for the euro sign here. The next value lies above
    // 0xFFFF and must be refused, not cut down to its low 16 bits.
    EXPECT_FALSE(TsUnicodeMapToNativeSingleton_MacRoman(0x00A4, t_byte));
    EXPECT_FALSE(TsUnicodeMapToNativeSingleton_MacRoman(0x1F600, t_byte));

    EXPECT_EQ(TsNativeCharFold(0x80), 0x8A);
    // Sharp s is lowercase already and has no single-character uppercase form, so both directions
    // leave 0xA7 alone.
    EXPECT_EQ(TsNativeCharFold(0xA7), 0xA7);
    EXPECT_EQ(TsNativeCharUppercase(0x8A), 0x80);
    EXPECT_EQ(TsNativeCharUppercase(0xD8), 0xD9);
    // Dotless i uppercases to plain 'I' but the way back differs, because 'I' lowercases to 'i'.
    // Changing case twice therefore need not restore the text.
    EXPECT_EQ(TsNativeCharUppercase(0xF5), 0x49);
    EXPECT_EQ(TsNativeCharUppercase(0xA7), 0xA7);
    // The uppercase of the micro sign is Greek capital mu, which has no native byte, so the byte
    // is kept.
    EXPECT_EQ(TsNativeCharUppercase(0xB5), 0xB5);
}

TEST(NativeChars, Equality)
{
    const char_t t_upper[] = {0x80, 'B'};  // ÄB
    const char_t t_lower[] = {0x8A, 'b'};  // äb
    EXPECT_TRUE(TsNativeCharsEqualCaseless(t_upper, 2, t_lower, 2));
    EXPECT_FALSE(TsNativeCharsEqualExact(t_upper, 2, t_lower, 2));
    EXPECT_TRUE(TsNativeCharsEqualExact(t_upper, 2, t_upper, 2));
    EXPECT_FALSE(TsNativeCharsEqualCaseless(t_upper, 1, t_lower, 2));
    // The counts decide where each text ends, not a terminator: "ab" is compared with "abc" here.
    // With counts of 0 the differing contents must not matter.
    EXPECT_FALSE(TsNativeCharsEqualExact(Chars("abc"), 2, Chars("abc"), 3));
    EXPECT_TRUE(TsNativeCharsEqualExact(Chars("abc"), 0, Chars("xyz"), 0));
    EXPECT_TRUE(TsNativeCharsEqualCaseless(Chars("Hello"), 5, Chars("hELLO"), 5));
    EXPECT_FALSE(TsNativeCharsEqualCaseless(Chars("Hello"), 5, Chars("hELLp"), 5));
    // Caseless is not accent-blind: e and é differ.
    const char_t t_e_acute[] = {0x8E};
    EXPECT_FALSE(TsNativeCharsEqualCaseless(Chars("e"), 1, t_e_acute, 1));
}

TEST(NativeChars, SharedPrefixAndSuffix)
{
    struct Case
    {
        const char *left, *right;
        // Expected lengths in characters. "index.html" against "INDEX.HTM" shares 9 characters
        // from the front when case is ignored, but none from the back, where 'l' meets 'M'.
        uindex_t prefix_exact, prefix_caseless, suffix_exact, suffix_caseless;
    };
    const Case t_cases[] = {
        {"index.html", ".html", 0, 0, 5, 5},
        {"index.html", "INDEX.HTM", 0, 9, 0, 0},
        {"Index.html", "index.html", 0, 10, 9, 10},
        {"abc", "abcdef", 3, 3, 0, 0},
        {"", "abc", 0, 0, 0, 0},
        {"same", "same", 4, 4, 4, 4},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(std::string(c.left) + " / " + c.right);
        uindex_t l = uindex_t(strlen(c.left)), r = uindex_t(strlen(c.right));
        EXPECT_EQ(TsNativeCharsSharedPrefixExact(Chars(c.left), l, Chars(c.right), r), c.prefix_exact);
        EXPECT_EQ(TsNativeCharsSharedPrefixCaseless(Chars(c.left), l, Chars(c.right), r), c.prefix_caseless);
        EXPECT_EQ(TsNativeCharsSharedSuffixExact(Chars(c.left), l, Chars(c.right), r), c.suffix_exact);
        EXPECT_EQ(TsNativeCharsSharedSuffixCaseless(Chars(c.left), l, Chars(c.right), r), c.suffix_caseless);
        // Symmetric in its arguments.
        EXPECT_EQ(TsNativeCharsSharedSuffixCaseless(Chars(c.right), r, Chars(c.left), l), c.suffix_caseless);
    }
    const char_t t_a[] = {'x', 0x80, 'Y'};
    const char_t t_b[] = {'X', 0x8A, 'y', 'z'};
    // The result cannot exceed the shorter text, so the extra 'z' is never counted. The pair 0x80
    // and 0x8A shows that accented letters fold here as well.
    EXPECT_EQ(TsNativeCharsSharedPrefixCaseless(t_a, 3, t_b, 4), 3u);
    EXPECT_EQ(TsNativeCharsSharedPrefixExact(t_a, 3, t_b, 4), 0u);
}

TEST(NativeChars, CaseChangeInPlace)
{
    char_t t_text[] = {'M', 'i', 'x', 0x80, 0x8A, 0xA7, 0xD8, 0xF5, '1', 0xDB};
    const char_t t_lower[] = {'m', 'i', 'x', 0x8A, 0x8A, 0xA7, 0xD8, 0xF5, '1', 0xDB};
    const char_t t_upper[] = {'M', 'I', 'X', 0x80, 0x80, 0xA7, 0xD9, 'I', '1', 0xDB};
    // sizeof serves as the character count because a char_t is one byte.
    TsNativeCharsLowercase(t_text, sizeof t_text);
    EXPECT_EQ(memcmp(t_text, t_lower, sizeof t_text), 0);
    // Works on the lowercased text, not the original, so 0x80 must come back from 0x8A. The bytes
    // 0xA7 and 0xDB have no other case and pass through both calls unchanged.
    TsNativeCharsUppercase(t_text, sizeof t_text);
    EXPECT_EQ(memcmp(t_text, t_upper, sizeof t_text), 0);
    // A count of 0 touches nothing.
    TsNativeCharsLowercase(t_text, 0);
    // The 'M' was left by the uppercase call, so a lowercase pass that ignored its count would
    // have made it 'm'.
    EXPECT_EQ(t_text[0], 'M');
}

TEST(NativeChars, Hash)
{
    // A null pointer is accepted together with a count of 0, and the result is the plain start
    // value under either option.
    EXPECT_EQ(TsNativeCharsHash(nullptr, 0, kTsUnicodeCompareOptionExact), 0x811C9DC5u);
    EXPECT_EQ(TsNativeCharsHash(nullptr, 0, kTsUnicodeCompareOptionCaseless), 0x811C9DC5u);
    // "A": bytes 41 00 through FNV-1a.
    EXPECT_EQ(TsNativeCharsHash(Chars("A"), 1, kTsUnicodeCompareOptionExact), HashOfValues({0x41}));
    // é (0x8E) hashes as U+00E9, not as its native byte.
    const char_t t_e_acute[] = {0x8E};
    EXPECT_EQ(TsNativeCharsHash(t_e_acute, 1, kTsUnicodeCompareOptionExact), HashOfValues({0xE9}));

    const char_t t_upper[] = {0x80, 'B', 0xB5};  // ÄBµ
    const char_t t_lower[] = {0x8A, 'b', 0xB5};  // äbµ
    EXPECT_EQ(TsNativeCharsHash(t_upper, 3, kTsUnicodeCompareOptionCaseless),
              TsNativeCharsHash(t_lower, 3, kTsUnicodeCompareOptionCaseless));
    EXPECT_NE(TsNativeCharsHash(t_upper, 3, kTsUnicodeCompareOptionExact),
              TsNativeCharsHash(t_lower, 3, kTsUnicodeCompareOptionExact));
    // Gives the exact values hashed: U+00E4, 'b' and Greek mu. The micro sign contributes its
    // Unicode fold even though that has no native byte.
    EXPECT_EQ(TsNativeCharsHash(t_lower, 3, kTsUnicodeCompareOptionCaseless), HashOfValues({0xE4, 0x62, 0x3BC}));
}
