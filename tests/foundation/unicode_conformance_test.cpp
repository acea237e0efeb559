// Conformance against the Unicode data files of the unicode-data package:
// the four normal forms and the form-insensitive comparison, case folding,
// and the grapheme, word and sentence boundaries of the break iterators and
// index mapping. A test skips when its file is not installed.

#include "unicode_support.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace unicode_test;

namespace
{
// The lines of a data file (read through bzcat when only the compressed
// form is installed); false when neither exists.
bool ReadDataLines(const char *p_name, std::vector<std::string> &r_lines)
{
    std::string t_path = UnicodeDataPath(p_name);
    std::ifstream t_file(t_path);
    if (t_file.good())
    {
        std::string t_line;
        while (std::getline(t_file, t_line))
            r_lines.push_back(t_line);
        return true;
    }
    std::ifstream t_compressed(t_path + ".bz2");
    if (!t_compressed.good())
        return false;
    std::string t_command = "bzcat '" + t_path + ".bz2'";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    if (t_pipe == nullptr)
        return false;
    std::string t_data;
    char t_buffer[65536];
    size_t t_read;
    while ((t_read = fread(t_buffer, 1, sizeof(t_buffer), t_pipe)) > 0)
        t_data.append(t_buffer, t_read);
    if (pclose(t_pipe) != 0)
        return false;
    std::istringstream t_stream(t_data);
    std::string t_line;
    while (std::getline(t_stream, t_line))
        r_lines.push_back(t_line);
    return !r_lines.empty();
}

std::string StripComment(const std::string &p_line)
{
    size_t t_hash = p_line.find('#');
    return t_hash == std::string::npos ? p_line : p_line.substr(0, t_hash);
}

std::vector<std::string> SplitFields(const std::string &p_line, char p_separator)
{
    std::vector<std::string> t_fields;
    std::string t_field;
    std::istringstream t_stream(p_line);
    while (std::getline(t_stream, t_field, p_separator))
        t_fields.push_back(t_field);
    return t_fields;
}

std::u16string Normalised(bool (*p_copy)(TsStringRef, TsStringRef &), const std::u16string &p_text)
{
    TsAutoStringRef t_source(Wide(p_text)), t_result;
    EXPECT_TRUE(p_copy(t_source, t_result.Out()));
    return Text(t_result);
}

// A break test line: the text, and the code-unit offsets of its boundaries.
struct BreakCase
{
    std::u16string text;
    std::vector<uindex_t> boundaries; // from 0 to the length
};

std::vector<BreakCase> ReadBreakCases(const char *p_name)
{
    std::vector<std::string> t_lines;
    std::vector<BreakCase> t_cases;
    if (!ReadDataLines(p_name, t_lines))
        return t_cases;
    for (const std::string &t_line : t_lines)
    {
        std::string t_body = StripComment(t_line);
        if (t_body.find("\xC3\xB7") == std::string::npos) // no "÷": not a test line
            continue;
        BreakCase t_case;
        std::istringstream t_stream(t_body);
        std::string t_token;
        while (t_stream >> t_token)
        {
            if (t_token == "\xC3\xB7")
                t_case.boundaries.push_back(uindex_t(t_case.text.size()));
            else if (t_token != "\xC3\x97") // "×": no boundary
                t_case.text += FromCodepoints(ParseCodepoints(t_token));
        }
        t_cases.push_back(t_case);
    }
    return t_cases;
}

// Checks the iterator mapping of [p_type] against every case: each segment
// maps to its units, and the whole text unmaps to the segment count.
void CheckBreakCases(const std::vector<BreakCase> &p_cases, TsBreakIteratorType p_type)
{
    uindex_t t_failures = 0;
    for (const BreakCase &t_case : p_cases)
    {
        TsAutoStringRef t_string(Units(t_case.text));
        uindex_t t_segments = uindex_t(t_case.boundaries.size()) - 1;
        bool t_ok = true;
        for (uindex_t k = 0; k < t_segments && t_ok; k++)
        {
            TsRange t_range;
            t_ok = TsStringMapIndices(t_string, p_type, kTsLocaleBasic, TsRangeMake(k, 1), t_range) &&
                   t_range.offset == t_case.boundaries[k] && t_range.offset + t_range.length == t_case.boundaries[k + 1];
        }
        TsRange t_whole;
        t_ok = t_ok && TsStringUnmapIndices(t_string, p_type, kTsLocaleBasic, TsRangeMake(0, uindex_t(t_case.text.size())), t_whole) &&
               t_whole.offset == 0 && t_whole.length == t_segments;
        if (!t_ok && ++t_failures <= 5)
        {
            std::ostringstream t_units;
            for (char16_t t_unit : t_case.text)
                t_units << std::hex << unsigned(t_unit) << ' ';
            ADD_FAILURE() << "boundaries differ for the units " << t_units.str();
        }
    }
    EXPECT_EQ(t_failures, 0u);
}
} // namespace

TEST(UnicodeConformance, NormalizationTest)
{
    std::vector<std::string> t_lines;
    if (!ReadDataLines("NormalizationTest.txt", t_lines))
        GTEST_FAIL() << "NormalizationTest.txt is not installed";

    uindex_t t_cases = 0, t_failures = 0;
    for (const std::string &t_line : t_lines)
    {
        if (t_line.empty() || t_line[0] == '#' || t_line[0] == '@')
            continue;
        std::vector<std::string> t_fields = SplitFields(StripComment(t_line), ';');
        if (t_fields.size() < 5)
            continue;
        std::u16string c[5];
        for (int i = 0; i < 5; i++)
            c[i] = FromCodepoints(ParseCodepoints(t_fields[i]));
        t_cases++;

        bool t_ok = true;
        for (int i = 0; i < 5; i++)
        {
            bool t_canonical = i < 3;
            t_ok = t_ok && Normalised(TsStringNormalizedCopyNFC, c[i]) == (t_canonical ? c[1] : c[3]);
            t_ok = t_ok && Normalised(TsStringNormalizedCopyNFD, c[i]) == (t_canonical ? c[2] : c[4]);
            t_ok = t_ok && Normalised(TsStringNormalizedCopyNFKC, c[i]) == c[3];
            t_ok = t_ok && Normalised(TsStringNormalizedCopyNFKD, c[i]) == c[4];
        }

        // The streaming comparison sees canonical equivalents as equal under
        // the form-insensitive options, and hashes them alike.
        TsAutoStringRef s1(Wide(c[0])), s2(Wide(c[1])), s3(Wide(c[2])), s4(Wide(c[3])), s5(Wide(c[4]));
        // (The caseless option folds before composing, and simple folding is
        // not closed under canonical equivalence, so it is not checked here.)
        TsStringOptions o = kTsUnicodeCompareOptionNormalised;
        t_ok = t_ok && TsStringIsEqualTo(s1, s2, o) && TsStringIsEqualTo(s2, s3, o) && TsStringIsEqualTo(s4, s5, o);
        t_ok = t_ok && TsStringHash(s1, o) == TsStringHash(s3, o) && TsStringHash(s4, o) == TsStringHash(s5, o);
        t_ok = t_ok && TsStringCompareTo(s2, s3, kTsUnicodeCompareOptionNormalised) == 0;
        // Backward chains recompose alike: each form ends with the others.
        t_ok = t_ok && TsStringEndsWith(s1, s3, o) && TsStringEndsWith(s3, s2, o) && TsStringEndsWith(s5, s4, o);
        if (!t_ok && ++t_failures <= 5)
            ADD_FAILURE() << "line: " << t_line;
    }
    EXPECT_GT(t_cases, 18000u);
    EXPECT_EQ(t_failures, 0u);
}

TEST(UnicodeConformance, CaseFolding)
{
    std::vector<std::string> t_lines;
    if (!ReadDataLines("CaseFolding.txt", t_lines))
        GTEST_FAIL() << "CaseFolding.txt is not installed";

    uindex_t t_cases = 0, t_failures = 0;
    for (const std::string &t_line : t_lines)
    {
        std::vector<std::string> t_fields = SplitFields(StripComment(t_line), ';');
        if (t_fields.size() < 3)
            continue;
        std::vector<uint32_t> t_code = ParseCodepoints(t_fields[0]);
        std::vector<uint32_t> t_mapping = ParseCodepoints(t_fields[2]);
        char t_status = 0;
        for (char c : t_fields[1])
            if (c != ' ')
                t_status = c;
        if (t_code.size() != 1)
            continue;
        t_cases++;
        bool t_ok = true;
        if (t_status == 'C' || t_status == 'S')
        {
            t_ok = TsUnicodeGetCharacterProperty(t_code[0], kTsUnicodePropertySimpleCaseFolding) == t_mapping[0];
            // Under the folding options the character equals its folding.
            TsAutoStringRef t_left(Units(FromCodepoints(t_code))), t_right(Units(FromCodepoints(t_mapping)));
            t_ok = t_ok && TsStringIsEqualTo(t_left, t_right, kTsUnicodeCompareOptionFolded) &&
                   TsStringHash(t_left, kTsUnicodeCompareOptionFolded) == TsStringHash(t_right, kTsUnicodeCompareOptionFolded);
        }
        else if (t_status == 'F')
        {
            const unichar_t *t_full = TsUnicodeGetStringProperty(t_code[0], kTsUnicodePropertyCaseFolding);
            t_ok = t_full != nullptr && std::u16string(t_full) == FromCodepoints(t_mapping);
        }
        if (!t_ok && ++t_failures <= 5)
            ADD_FAILURE() << "line: " << t_line;
    }
    EXPECT_GT(t_cases, 1400u);
    EXPECT_EQ(t_failures, 0u);
}

TEST(UnicodeConformance, GraphemeBreaks)
{
    std::vector<BreakCase> t_cases = ReadBreakCases("auxiliary/GraphemeBreakTest.txt");
    if (t_cases.empty())
        GTEST_FAIL() << "GraphemeBreakTest.txt is not installed";
    CheckBreakCases(t_cases, kTsBreakIteratorTypeCharacter);

    // The grapheme mapping agrees with the file wherever a text is off the
    // one-unit-per-character fast path, and counts units where it is on it.
    uindex_t t_failures = 0;
    for (const BreakCase &t_case : t_cases)
    {
        TsAutoStringRef t_string(Wide(t_case.text));
        TsRange t_whole;
        ASSERT_TRUE(TsStringUnmapGraphemeIndices(t_string, kTsLocaleBasic, TsRangeMake(0, uindex_t(t_case.text.size())), t_whole));
        bool t_fast = TsStringIsSimple(t_string) && TsStringIsUncombined(t_string);
        uindex_t t_expected = t_fast ? uindex_t(t_case.text.size()) : uindex_t(t_case.boundaries.size()) - 1;
        bool t_ok = t_whole.length == t_expected;
        for (uindex_t k = 0; t_ok && !t_fast && k + 1 < t_case.boundaries.size(); k++)
        {
            TsRange t_range;
            t_ok = TsStringMapGraphemeIndices(t_string, kTsLocaleBasic, TsRangeMake(k, 1), t_range) &&
                   t_range.offset == t_case.boundaries[k] && t_range.offset + t_range.length == t_case.boundaries[k + 1];
        }
        if (!t_ok && ++t_failures <= 5)
            ADD_FAILURE() << "grapheme mapping differs for a text of " << t_case.text.size() << " units";
    }
    EXPECT_EQ(t_failures, 0u);
}

TEST(UnicodeConformance, WordBreaks)
{
    std::vector<BreakCase> t_cases = ReadBreakCases("auxiliary/WordBreakTest.txt");
    if (t_cases.empty())
        GTEST_FAIL() << "WordBreakTest.txt is not installed";
    // ICU follows the common locale data, which takes the colon (and its
    // presentation forms) out of the in-word punctuation: leave those out.
    std::vector<BreakCase> t_checked;
    for (const BreakCase &t_case : t_cases)
        if (t_case.text.find_first_of(u":\uFE13\uFE55\uFF1A") == std::u16string::npos)
            t_checked.push_back(t_case);
    EXPECT_GT(t_checked.size(), t_cases.size() * 3 / 4);
    CheckBreakCases(t_checked, kTsBreakIteratorTypeWord);
}

TEST(UnicodeConformance, SentenceBreaks)
{
    std::vector<BreakCase> t_cases = ReadBreakCases("auxiliary/SentenceBreakTest.txt");
    if (t_cases.empty())
        GTEST_FAIL() << "SentenceBreakTest.txt is not installed";
    CheckBreakCases(t_cases, kTsBreakIteratorTypeSentence);
}
