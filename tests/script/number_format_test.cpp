// Number formatting and parsing: reals under number formats against digits
// made independently (tests/data/number_format.tsv, from Python), the number
// format texts, the integer scanner and its edge cases, the real parser
// against strtod, the fixed-width list parsers and the fixed conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/number_format.h"

#include "foundation_support.h"

using namespace script_test;

namespace
{

class NumberFormatTest : public ::testing::Test
{
protected:
    void SetUp() override { StartFoundation(); }
};

// Formats through the string form of TsU_r8tos. If no string came back, the answer is an empty
// text, so the caller's comparison fails with a readable message instead of reading a null string.
std::string Format(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force)
{
    TsAutoStringRef t_string;
    EXPECT_TRUE(TsU_r8tos(p_number, p_width, p_trailing, p_force, t_string.Out()));
    return t_string.Get() != nullptr ? Text(t_string) : std::string();
}

// Reads the bit pattern of a double from hex digits, so the table's inputs arrive exactly, with no
// decimal rounding on the way: 3FF8000000000000 becomes 1.5. The copy through memcpy is the
// defined way to reinterpret the bits.
double FromHex(const std::string &p_hex)
{
    uint64_t t_bits = std::stoull(p_hex, nullptr, 16);
    double t_value;
    memcpy(&t_value, &t_bits, sizeof(t_value));
    return t_value;
}

} // namespace

// [SECTION] Formatting

TEST_F(NumberFormatTest, FormatsRealsAsTheIndependentTableSays)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/number_format.tsv");
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_count = 0;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        std::string t_hex, t_expected;
        int t_width, t_trailing, t_force;
        // The fields are split at white space in this fixed order: bits, width, trailing digits,
        // forced digits, expected text. An expected text with a blank in it would be cut short.
        t_fields >> t_hex >> t_width >> t_trailing >> t_force >> t_expected;
        double t_value = FromHex(t_hex);
        EXPECT_EQ(Format(t_value, t_width, t_trailing, t_force), t_expected)
            << t_value << " under " << t_width << "," << t_trailing << "," << t_force;

        // The buffer form gives the same text, reusing a buffer that is
        // big enough and growing one that is not.
        char *t_buffer = nullptr;
        // A null buffer with size 0 asks the formatter to allocate one. The buffer then belongs to
        // the caller, who releases it with TsMemoryDeallocate.
        uint32_t t_size = 0;
        // The returned length leaves out the terminating NUL, which is checked separately below.
        uint32_t t_length = TsU_r8tos(t_buffer, t_size, t_value, t_width, t_trailing, t_force);
        ASSERT_NE(t_buffer, nullptr);
        EXPECT_GE(t_size, 384u);
        EXPECT_EQ(std::string(t_buffer, t_length), t_expected);
        EXPECT_EQ(t_buffer[t_length], '\0');
        TsMemoryDeallocate(t_buffer);
        t_count++;
    }
    // Without a lower bound on the rows, an empty or cut-off table would run the loop few times or
    // not at all and still pass.
    EXPECT_GT(t_count, 400);
}

TEST_F(NumberFormatTest, FormatsTheDocumentedExamples)
{
    // Rounding comes before trimming and before the sign is judged: -0.0000001 at six digits
    // becomes -0.000000, is trimmed to -0 and loses its sign. 12.5 under "0" gives 12 because the
    // tie goes to the even digit, as printf does it.
    struct Case
    {
        double value;
        const char *format;
        const char *expected;
    } const t_cases[] = {
        {3, "0.######", "3"},         {3.5, "0.######", "3.5"},   {1.0 / 3, "0.######", "0.333333"},
        {-0.0000001, "0.######", "0"}, {2.0000004, "0.######", "2"}, {3, "0.00", "3.00"},
        {5, "000", "005"},            {-0.0000001, "0.##", "0"},  {0.004, "0.##", "0"},
        {1.5, "0.00", "1.50"},        {-1.5, "0.##", "-1.5"},     {12.5, "0", "12"},
    };
    for (const Case &t_case : t_cases)
    {
        uint16_t w, t, f;
        // The format text is first turned into width, trailing and forced digits. "0.######"
        // becomes 8, 6, 0, so 3 is written as 3.000000, already 8 wide, and trimming then leaves
        // "3" without any padding zeros.
        TsU_setnumberformat(reinterpret_cast<const char_t *>(t_case.format), uindex_t(strlen(t_case.format)), w, t, f);
        EXPECT_EQ(Format(t_case.value, w, t, f), t_case.expected) << t_case.value << " under " << t_case.format;
    }
}

// Whole numbers take a path of their own; it must write what "%0*.*f" and
// the trimming write, for every digit count, sign and format.
TEST_F(NumberFormatTest, WholeNumbersMatchTheGeneralFormatting)
{
    // The starting values cover both zeros, both sides of 1e15 and a literal just above 2^53,
    // which a double can only hold as 9007199254740992.
    std::vector<double> t_numbers = {0.0, -0.0, 1e15 - 1, -(1e15 - 1), 1e15, 9007199254740993.0};
    for (double t_power = 1; t_power < 1e15; t_power *= 10)
        for (double t_near : {t_power - 1, t_power, t_power + 1, t_power * 4.5})
        {
            // For the power 1 this adds 0, 1, 2 and 4.5; from 10 on, the last factor gives whole
            // numbers such as 45. The 4.5 is the one value with a fraction and has to agree as
            // well.
            t_numbers.push_back(t_near);
            t_numbers.push_back(-t_near);
        }
    // The forced digits go up in threes and never exceed the trailing ones: 0, 3, 6 for six
    // trailing digits, only 0 for one. The step of 1 with no trailing digits just ends the loop
    // after its single pass.
    for (double t_number : t_numbers)
        for (uint16_t t_width : {0, 1, 2, 7, 17, 20})
            for (uint16_t t_trailing : {0, 1, 6, 9})
                for (uint16_t t_force = 0; t_force <= t_trailing; t_force += t_trailing == 0 ? 1 : 3)
                {
                    // The general rule, written out: the "%f" text, then
                    // trailing zeros and a bare point trimmed down to the
                    // forced digits, and no sign on a zero.
                    char t_text[512];
                    // 512 bytes are ample: the longest text here has a sign, 16 digits, a point
                    // and 9 decimals.
                    int t_length = snprintf(t_text, sizeof(t_text), "%0*.*f", int(t_width), int(t_trailing), t_number);
                    std::string t_expected(t_text, size_t(t_length));
                    size_t t_point = t_expected.find('.');
                    if (t_point != std::string::npos)
                    {
                        // Trimming starts only when there is a point, so the zeros of "100" are
                        // left alone. With 0 forced digits, "10.000000" shrinks to "10." and the
                        // next step drops the point; with 3 forced digits it stops at "10.000".
                        while (t_expected.size() > t_point + t_force + 1 && t_expected.back() == '0')
                            t_expected.pop_back();
                        if (t_expected.size() == t_point + 1)
                            t_expected.pop_back();
                    }
                    // The sign goes after the padding, so a negative zero comes out one character
                    // short of the width: "-000000" at width 7 becomes "000000".
                    if (t_expected[0] == '-' && t_expected.find_first_not_of("0.", 1) == std::string::npos)
                        t_expected.erase(0, 1);
                    EXPECT_EQ(Format(t_number, t_width, t_trailing, t_force), t_expected)
                        << t_number << " width " << t_width << " trailing " << t_trailing << " force " << t_force;
                }
}

TEST_F(NumberFormatTest, LongTextsGrowTheBuffer)
{
    // Wider than the 384 bytes every buffer starts with.
    std::string t_wide = Format(-7.25, 500, 2, 0);
    // The width counts the sign, the point and the decimals, and the zeros go between the sign and
    // the digits.
    EXPECT_EQ(t_wide.size(), 500u);
    EXPECT_EQ(t_wide.substr(0, 3), "-00");
    EXPECT_EQ(t_wide.substr(495), "07.25");
    std::string t_long = Format(1.7976931348623157e308, 8, 100, 1);
    // The largest double has 309 digits before the point. The 100 decimals are trimmed to the one
    // forced zero, so 309 + 1 + 1 makes 311.
    EXPECT_EQ(t_long.size(), 311u);
    EXPECT_EQ(t_long.substr(0, 5), "17976");
    EXPECT_EQ(t_long.substr(307), "68.0");

    // The block comes from TsMemoryAllocate because the formatter may replace it with a larger
    // one. "2.5" would fit in 16 bytes, but a buffer below the starting size is grown to 384 all
    // the same.
    void *t_block;
    ASSERT_TRUE(TsMemoryAllocate(16, t_block));
    char *t_buffer = static_cast<char *>(t_block);
    uint32_t t_size = 16;
    uint32_t t_length = TsU_r8tos(t_buffer, t_size, 2.5, 8, 6, 0);
    EXPECT_EQ(std::string(t_buffer, t_length), "2.5");
    EXPECT_EQ(t_size, 384u);
    char *t_kept = t_buffer;
    // With its point and six decimals this number takes 308 characters before trimming, which fits
    // in 384, so the same buffer has to be reused.
    t_length = TsU_r8tos(t_buffer, t_size, 1e300, 8, 6, 0);
    EXPECT_EQ(t_buffer, t_kept);
    EXPECT_EQ(t_length, 301u);
    // A width of 1000 needs 1001 bytes with the NUL, so this call has to grow the buffer again.
    t_length = TsU_r8tos(t_buffer, t_size, 3, 1000, 0, 0);
    EXPECT_EQ(t_length, 1000u);
    EXPECT_GE(t_size, 1001u);
    EXPECT_EQ(std::string(t_buffer + 996, 4), "0003");
    TsMemoryDeallocate(t_buffer);
}

TEST_F(NumberFormatTest, ReadsAndWritesNumberFormatTexts)
{
    // The width counts the whole format including the point, and the writer works backwards from
    // it: 5, 2, 1 leaves 5 - 1 - 2 = 2 leading zeros, then one forced zero and one #, giving
    // "00.0#". A point with no decimals after it is not counted, so "0." reads as width 1 and is
    // written as "0".
    struct Case
    {
        const char *text;
        uint16_t width, trailing, force;
        const char *written;
    } const t_cases[] = {
        {"0.00##", 6, 4, 2, "0.00##"}, {"0.######", 8, 6, 0, "0.######"}, {"#.##", 4, 2, 0, "0.##"},
        {"00", 2, 0, 0, "00"},         {"0.", 1, 0, 0, "0"},              {"", 0, 0, 0, ""},
        {"x.9#z", 5, 2, 1, "00.0#"},   {"000.000", 7, 3, 3, "000.000"},   {".##", 3, 2, 0, ".##"},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        uint16_t w, t, f;
        TsU_setnumberformat(t_text, w, t, f);
        EXPECT_EQ(w, t_case.width) << t_case.text;
        EXPECT_EQ(t, t_case.trailing) << t_case.text;
        EXPECT_EQ(f, t_case.force) << t_case.text;

        TsAutoStringRef t_written;
        ASSERT_TRUE(TsU_getnumberformat(w, t, f, t_written.Out()));
        EXPECT_EQ(Text(t_written), t_case.written) << t_case.text;
    }
}

// [SECTION] Scanners

TEST_F(NumberFormatTest, IntegerScannerReadsConsecutiveNumbersOfAList)
{
    // Each call moves the cursor and the length past one number, the blanks around it and its
    // comma, so the calls depend on their order. Nothing between two commas reads as 0 and still
    // counts as done.
    const char *t_text = " 12 , -7,0x1F,, 3.0  ";
    const char_t *t_cursor = reinterpret_cast<const char_t *>(t_text);
    uint32_t t_length = uint32_t(strlen(t_text));
    const int32_t t_expected[] = {12, -7, 31, 0, 3};
    for (int32_t t_value : t_expected)
    {
        bool t_done;
        EXPECT_EQ(TsU_strtol(t_cursor, t_length, ',', t_done), t_value);
        EXPECT_TRUE(t_done);
    }
    EXPECT_EQ(t_length, 0u);
}

TEST_F(NumberFormatTest, IntegerScannerEdgeCases)
{
    // Decimal numbers stop at 2147483640 in either direction, and one more fails. Hex numbers keep
    // their low 32 bits instead, so 0xFFFFFFFF is -1 and 0x100000001 is 1. With reals allowed,
    // fractions round to the nearest whole number, halves away from zero; without them, only a
    // zero fraction such as 12.0 passes.
    struct Case
    {
        const char *text;
        bool reals, octals, done;
        int32_t value;
    } const t_cases[] = {
        {"2147483640", false, false, true, 2147483640}, {"2147483641", false, false, false, 0},
        {"-2147483640", false, false, true, -2147483640}, {"0xFFFFFFFF", false, false, true, -1},
        {"0x100000001", false, false, true, 1},        {"010", false, false, true, 10},
        {"010", false, true, true, 8},                 {"08", false, true, true, 8},
        {"0", false, true, true, 0},                   {"12.5", true, false, true, 13},
        {"-12.5", true, false, true, -13},             {"12.45", true, false, true, 12},
        {"12.0", false, false, true, 12},              {"12.5", false, false, false, 0},
        {"12.00 ", false, false, true, 12},            {".5", true, false, true, 1},                  {".", true, false, false, 0},
        {"-", false, false, false, 0},                 {"   ", false, false, false, 0},
        {"+5", false, false, true, 5},                 {"12abc", false, false, false, 0},
        {"0x", false, false, false, 0},                {"1\xA5", false, false, false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        const char_t *t_cursor = reinterpret_cast<const char_t *>(t_case.text);
        uint32_t t_length = uint32_t(strlen(t_case.text));
        bool t_done;
        // The delimiter 0 means there is no list, so anything but white space after the number is
        // a failure.
        int32_t t_value = TsU_strtol(t_cursor, t_length, 0, t_done, t_case.reals, t_case.octals);
        EXPECT_EQ(t_done, t_case.done) << t_case.text;
        if (t_case.done)
        {
            EXPECT_EQ(t_value, t_case.value) << t_case.text;
        }
    }
}

TEST_F(NumberFormatTest, StringFormOfTheScannerAllowsTextAfterWhiteSpace)
{
    int32_t t_value = 0;
    // This form is looser than the real parser, which refuses the same "12 abc" as a number.
    TsAutoStringRef t_spaced(Native("12 abc"));
    EXPECT_TRUE(TsU_strtol(t_spaced, t_value));
    EXPECT_EQ(t_value, 12);
    TsAutoStringRef t_joined(Native("12abc"));
    EXPECT_FALSE(TsU_strtol(t_joined, t_value));
}

TEST_F(NumberFormatTest, RealParserAcceptsWhatIsANumber)
{
    // Decimal numbers beyond the integer scanner's limit are still read, as reals: 2147483641
    // succeeds here. Hex integers keep the 32-bit meaning, so 0xFFFFFFFF is -1. Blanks around a
    // number are allowed, but text after a blank is not.
    struct Case
    {
        const char *text;
        bool octals, number;
        double value;
    } const t_cases[] = {
        {"0x1F", false, true, 31},      {"0x", false, false, 0},        {"0xg", false, false, 0},
        {"010", false, true, 10},       {"010", true, true, 8},         {"08", true, true, 8},
        {" 42 ", false, true, 42},      {"12abc", false, false, 0},     {"12 abc", false, false, 0},
        {"1e3", false, true, 1000},     {"+-5", false, false, 0},       {"-5", false, true, -5},
        {"2147483641", false, true, 2147483641.0}, {"0xFFFFFFFF", false, true, -1},
        {"", false, false, 0},          {"  \t", false, false, 0},      {"5-", false, false, 0},
        {"1.5\n", false, true, 1.5},    {"-0.25e-2", false, true, -0.0025}, {".5", false, true, 0.5},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        // None of the cases expects -999, so a call that reports success without storing a number
        // is noticed.
        double t_value = -999;
        EXPECT_EQ(TsU_stor8(t_text, t_value, t_case.octals), t_case.number) << t_case.text;
        if (t_case.number)
        {
            EXPECT_EQ(t_value, t_case.value) << t_case.text;
        }
    }

    double t_value;
    TsAutoStringRef t_infinity(Native("inf"));
    ASSERT_TRUE(TsU_stor8(t_infinity, t_value));
    EXPECT_TRUE(std::isinf(t_value));
}

TEST_F(NumberFormatTest, RealParserAgreesWithStrtodOnRealForms)
{
    // The forms include a number next to 0.3 in the last bit, the smallest normal and the largest
    // double, an integer beyond 2^53, and a hex real with an exponent, 0x1.8p1, which is 3.
    const char *const t_texts[] = {"3.14159", "-0.1", "1e-300", "6.02214076e23", "0.30000000000000004",
                                   "2.2250738585072014e-308", "1.7976931348623157e308", "123456789012345678",
                                   "  7.25  ", "0x1.8p1", "1E+2", "-.5e1"};
    for (const char *t_text : t_texts)
    {
        TsAutoStringRef t_string(Native(t_text));
        double t_value;
        ASSERT_TRUE(TsU_stor8(t_string, t_value)) << t_text;
        // The comparison is exact, so a parser that is off by one unit in the last place fails.
        EXPECT_EQ(t_value, strtod(t_text, nullptr)) << t_text;
    }
}

TEST_F(NumberFormatTest, RealParserReadsUnicodeStringsThroughNativeText)
{
    // The fifth unit is an em space. The first string takes only four units and reads as 2.5; the
    // second takes all five.
    const unichar_t t_units[] = {' ', '2', '.', '5', 0x2003};
    TsAutoStringRef t_string;
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 4, t_string.Out()));
    double t_value;
    EXPECT_TRUE(TsU_stor8(t_string, t_value));
    EXPECT_EQ(t_value, 2.5);

    // A character with no native form is not white space.
    TsAutoStringRef t_wide;
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 5, t_wide.Out()));
    EXPECT_FALSE(TsU_stor8(t_wide, t_value));
}

TEST_F(NumberFormatTest, LegacyRangesAreReadOverTheirLengthOnly)
{
    // The text is read over the given length, not up to its NUL: 4 characters give 12.5, 2 give
    // 12, and the whole text fails on the x.
    const char *t_text = "12.5x";
    double t_number;
    EXPECT_TRUE(TsU_stor8(TsString(t_text, 4), t_number));
    EXPECT_EQ(t_number, 12.5);
    EXPECT_FALSE(TsU_stor8(TsString(t_text), t_number));
    int32_t t_integer;
    EXPECT_TRUE(TsU_stoi4(TsString(t_text, 2), t_integer));
    EXPECT_EQ(t_integer, 12);
    uint32_t t_unsigned;
    // A minus sign is accepted for unsigned results and wraps around: 2^32 - 2 is 4294967294.
    EXPECT_TRUE(TsU_stoui4(TsString("-2"), t_unsigned));
    EXPECT_EQ(t_unsigned, 4294967294u);
    EXPECT_FALSE(TsU_stoi4(TsString(), t_integer));
}

TEST_F(NumberFormatTest, RealCursorFormReadsAList)
{
    const char *t_text = "1.5, 2 ,-3e2";
    const char_t *t_cursor = reinterpret_cast<const char_t *>(t_text);
    uint32_t t_length = uint32_t(strlen(t_text));
    // As with the integer scanner, one cursor and length carry over from call to call, and the
    // length must reach 0 after the last number.
    const double t_expected[] = {1.5, 2, -300};
    for (double t_number : t_expected)
    {
        bool t_done;
        EXPECT_EQ(TsU_strtor8(t_cursor, t_length, ',', t_done), t_number);
        EXPECT_TRUE(t_done);
    }
    EXPECT_EQ(t_length, 0u);
}

// [SECTION] Fixed-width parsers

TEST_F(NumberFormatTest, SixteenBitParsersRoundAndKeepTheLowBits)
{
    // Fractions round with halves away from zero, and a value too large for 16 bits is cut, not
    // refused: 70000 - 65536 = 4464.
    struct Case
    {
        const char *text;
        bool ok;
        int16_t value;
    } const t_cases[] = {
        {"12.5", true, 13}, {"-12.5", true, -13}, {"12.45", true, 12}, {"70000", true, 4464},
        {"12,", false, 0},  {"", false, 0},       {" 9 ", true, 9},    {"abc", false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        int16_t t_value = 0;
        EXPECT_EQ(TsU_stoi2(t_text, t_value), t_case.ok) << t_case.text;
        if (t_case.ok)
        {
            EXPECT_EQ(t_value, t_case.value) << t_case.text;
        }
    }
    TsAutoStringRef t_big(Native("65535"));
    uint16_t t_unsigned;
    EXPECT_TRUE(TsU_stoui2(t_big, t_unsigned));
    EXPECT_EQ(t_unsigned, 65535);
}

TEST_F(NumberFormatTest, ThirtyTwoBitParsersAcceptOnlyZeroFractions)
{
    int32_t t_value;
    uint32_t t_unsigned;
    // Unlike the 16-bit parsers, these refuse a fraction other than zero instead of rounding it,
    // and they share the scanner's decimal limit of 2147483640.
    TsAutoStringRef t_whole(Native("12.0")), t_half(Native("12.5")), t_large(Native("2147483641")),
        t_minus(Native("-1"));
    EXPECT_TRUE(TsU_stoi4(t_whole, t_value));
    EXPECT_EQ(t_value, 12);
    EXPECT_FALSE(TsU_stoi4(t_half, t_value));
    EXPECT_FALSE(TsU_stoi4(t_large, t_value));
    EXPECT_TRUE(TsU_stoui4(t_minus, t_unsigned));
    EXPECT_EQ(t_unsigned, 4294967295u);
}

TEST_F(NumberFormatTest, ListParsersNeedEveryComponentAndNothingMore)
{
    // An empty first component reads as 0, so ",5" is a point. A comma after the last component is
    // refused, as is a third number.
    struct Case
    {
        const char *text;
        bool ok;
        int16_t a, b;
    } const t_points[] = {
        {"1,2", true, 1, 2}, {" 1 , 2 ", true, 1, 2}, {"1,2,", false, 0, 0}, {",5", true, 0, 5},
        {"1", false, 0, 0},  {"1,2,3", false, 0, 0},  {"1.6,-2.5", true, 2, -3}, {"1;2", false, 0, 0},
    };
    for (const Case &t_case : t_points)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        int16_t a = 0, b = 0;
        EXPECT_EQ(TsU_stoi2x2(t_text, a, b), t_case.ok) << t_case.text;
        if (t_case.ok)
        {
            EXPECT_EQ(a, t_case.a) << t_case.text;
            EXPECT_EQ(b, t_case.b) << t_case.text;
        }
    }

    TsAutoStringRef t_rect(Native("10,20,70000,-5"));
    int16_t a, b, c, d;
    ASSERT_TRUE(TsU_stoi2x4(t_rect, a, b, c, d));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(c, 4464);
    EXPECT_EQ(d, -5);
    // The same text is read again at 32 bits, where 70000 is kept whole instead of being cut to
    // 4464.
    int32_t A, B, C, D;
    ASSERT_TRUE(TsU_stoi4x4(t_rect, A, B, C, D));
    EXPECT_EQ(C, 70000);
    TsAutoStringRef t_three(Native("1,2,3"));
    EXPECT_FALSE(TsU_stoi4x4(t_three, A, B, C, D));

    uint32_t x, y;
    TsAutoStringRef t_pair(Native("0xFFFFFFFF,7"));
    ASSERT_TRUE(TsU_stoui4x2(t_pair, x, y));
    EXPECT_EQ(x, 4294967295u);
    EXPECT_EQ(y, 7u);
}

TEST_F(NumberFormatTest, BooleansAreTrueOrFalseInAnyCase)
{
    struct Case
    {
        const char *text;
        bool ok, value;
    } const t_cases[] = {{"true", true, true}, {"TRUE", true, true}, {"False", true, false},
                         {"yes", false, false}, {"true ", false, false}, {"", false, false}, {"fals", false, false}};
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        // Starts at the opposite of the expected value, so a call that answers true without
        // storing anything fails the check below.
        bool t_value = !t_case.value;
        EXPECT_EQ(TsU_stob(t_text, t_value), t_case.ok) << t_case.text;
        if (t_case.ok)
        {
            EXPECT_EQ(t_value, t_case.value) << t_case.text;
        }
    }
}

// [SECTION] Fixed conversions

TEST_F(NumberFormatTest, WrapKeepsValuesInOneToB)
{
    // Positive values wrap into 1 to 3 rather than 0 to 2: 7 gives (7 - 1) % 3 + 1 = 1, and 6
    // gives 3. Negative values mirror this, so -4 gives -1; 0 stays 0, and the sign of the second
    // argument makes no difference.
    EXPECT_EQ(TsU_fwrap(7, 3), 1);
    EXPECT_EQ(TsU_fwrap(6, 3), 3);
    EXPECT_EQ(TsU_fwrap(-1, 3), -1);
    EXPECT_EQ(TsU_fwrap(-4, 3), -1);
    EXPECT_EQ(TsU_fwrap(0, 3), 0);
    EXPECT_EQ(TsU_fwrap(7, -3), 1);
}

TEST_F(NumberFormatTest, FixedPointUsesTheScale65535)
{
    // The scale is 65535, not 65536, so 1.0 maps to 65535 exactly. Half of it is 32767.5, and the
    // negative half comes out as -32767, not -32768.
    EXPECT_EQ(TsU_i4tor8(65535), 1.0);
    EXPECT_EQ(TsU_r8toi4(1.0), 65535);
    EXPECT_EQ(TsU_r8toi4(-0.5), -32767);
}

TEST_F(NumberFormatTest, ReadsEightyBitExtendedReals)
{
    // 44100 as the sample rate of an AIFF file: exponent 0x400E, mantissa
    // 0xAC44 << 48.
    const uint8_t t_rate[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    // The exponent 0x400E less the bias 0x3FFF is 15, and the mantissa's top bit is worth one, so
    // its leading 16 bits read directly as the whole number 0xAC44, which is 44100.
    EXPECT_EQ(TsU_stoIEEE(t_rate), 44100.0);
    const uint8_t t_negative_one[10] = {0xBF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
    // 0xBFFF is the sign bit with the exponent 0x3FFF, that is 2^0. The leading one of the
    // mantissa is stored explicitly, hence the 0x80.
    EXPECT_EQ(TsU_stoIEEE(t_negative_one), -1.0);
    const uint8_t t_zero[10] = {};
    EXPECT_EQ(TsU_stoIEEE(t_zero), 0.0);
    const uint8_t t_infinite[10] = {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::isinf(TsU_stoIEEE(t_infinite)));
    // The low mantissa word counts too: 1 + 2^-32.
    const uint8_t t_fine[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0x80, 0, 0, 0};
    // The 0x80 in byte 6 is bit 31 of the 64-bit mantissa, whose bit 63 stands for 1, so it adds
    // 2^(31 - 63). A double holds this sum exactly, and dropping the low word would give plain 1.
    EXPECT_EQ(TsU_stoIEEE(t_fine), 1.0 + ldexp(1.0, -32));
}
