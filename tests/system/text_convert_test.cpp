// Legacy text encodings against iconv(1) (tests/data/legacy_encodings.tsv,
// made by gen_legacy_encodings.sh): each language's encoding both ways, the
// Windows code pages of RTF import, the size estimates and "?" for
// characters an encoding lacks.

#include <gtest/gtest.h>

#include "system/system.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> FromHex(const std::string &p_hex)
{
    std::vector<uint8_t> t_bytes;
    for (size_t i = 0; i + 1 < p_hex.size(); i += 2)
        t_bytes.push_back(uint8_t(std::stoi(p_hex.substr(i, 2), nullptr, 16)));
    return t_bytes;
}

std::string ToHex(const uint8_t *p_bytes, size_t p_count)
{
    static const char s_digits[] = "0123456789abcdef";
    std::string t_hex;
    for (size_t i = 0; i < p_count; i++)
    {
        t_hex += s_digits[p_bytes[i] >> 4];
        t_hex += s_digits[p_bytes[i] & 15];
    }
    return t_hex;
}
} // namespace

TEST(TextConvert, AgreesWithIconv)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/legacy_encodings.tsv");
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        std::string t_code, t_utf16_hex, t_bytes_hex;
        std::getline(t_fields, t_code, '\t');
        std::getline(t_fields, t_utf16_hex, '\t');
        std::getline(t_fields, t_bytes_hex, '\t');
        std::vector<uint8_t> t_utf16 = FromHex(t_utf16_hex);
        std::vector<uint8_t> t_bytes = FromHex(t_bytes_hex);
        uint8_t t_buffer[256];
        if (t_code.compare(0, 2, "cp") == 0)
        {
            uint32_t t_used = 0;
            ASSERT_TRUE(TsSTextConvertToUnicode(0x10000 + uint32_t(std::stoi(t_code.substr(2))), t_bytes.data(),
                                                uint32_t(t_bytes.size()), t_buffer, sizeof(t_buffer), t_used));
            EXPECT_EQ(ToHex(t_buffer, t_used), t_utf16_hex) << t_code;
        }
        else
        {
            uint32_t t_charset = uint32_t(std::stoi(t_code));
            uint32_t t_length = TsSystemTextConvert(t_utf16.data(), uint32_t(t_utf16.size()), t_buffer, sizeof(t_buffer),
                                                    17, t_charset);
            EXPECT_EQ(ToHex(t_buffer, t_length), t_bytes_hex) << t_code;
            t_length = TsSystemTextConvert(t_bytes.data(), uint32_t(t_bytes.size()), t_buffer, sizeof(t_buffer), t_charset, 17);
            EXPECT_EQ(ToHex(t_buffer, t_length), t_utf16_hex) << t_code;
        }
        t_rows++;
    }
    EXPECT_GT(t_rows, 15);
}

TEST(TextConvert, EstimatesUnknownsAndOtherPairs)
{
    const char16_t t_a[] = u"a";
    uint8_t t_buffer[16];
    EXPECT_EQ(TsSystemTextConvert(t_a, 2, t_buffer, sizeof(t_buffer), 17, 0), 1u);
    EXPECT_EQ(t_buffer[0], 0x61);
    EXPECT_EQ(TsSystemTextConvert(t_a, 2, nullptr, 0, 17, 0), 1u);
    EXPECT_EQ(TsSystemTextConvert(t_a, 2, nullptr, 0, 17, 2), 4u);
    EXPECT_EQ(TsSystemTextConvert("ab", 2, nullptr, 0, 0, 17), 4u);
    EXPECT_EQ(TsSystemTextConvert("ab", 2, t_buffer, sizeof(t_buffer), 0, 2), 0u);
    // A character Mac Roman lacks.
    const char16_t t_han[] = u"x\u4e2dy";
    ASSERT_EQ(TsSystemTextConvert(t_han, 6, t_buffer, sizeof(t_buffer), 17, 0), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_buffer), 3), "x?y");
    // A buffer too small takes what fits.
    const char16_t t_long[] = u"abcdef";
    EXPECT_EQ(TsSystemTextConvert(t_long, 12, t_buffer, 3, 17, 0), 3u);

    uint32_t t_used = 99;
    EXPECT_TRUE(TsSystemTextConvertToUnicode(0x10000 + 1252, "", 0, t_buffer, sizeof(t_buffer), t_used));
    EXPECT_EQ(t_used, 0u);
    EXPECT_TRUE(TsSystemTextConvertToUnicode(100, "ab", 2, t_buffer, sizeof(t_buffer), t_used));
    EXPECT_EQ(t_used, 0u);
    // Too small an output: the size to retry with.
    EXPECT_FALSE(TsSystemTextConvertToUnicode(0x10000 + 1252, "abcdef", 6, t_buffer, 4, t_used));
    EXPECT_EQ(t_used, 24u);
}
