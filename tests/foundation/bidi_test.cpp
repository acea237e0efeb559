// Bidirectional levels: the behaviours the field layout relies on, and the
// Unicode conformance files (BidiTest.txt, BidiCharacterTest.txt from
// /usr/share/unicode) for the cases this resolver covers.
//
// The resolver differs from the full algorithm by design, so conformance
// cases of these kinds are left out (see __BidiCaseIsCovered):
// - explicit embeddings, overrides and isolates (LRE RLE LRO RLO PDF LRI RLI
//   FSI PDI): each level run is its own sequence with sos and eos against
//   the paragraph level, runs are not joined across isolates, initiators and
//   PDI get no override, FSI looks past its PDI, and the removed controls
//   keep levels that split runs;
// - paragraph separators (B): they keep level 0 and act as neutrals;
// - paired brackets: rule N0 is not applied;
// - terminators after a European number: W5 only turns the terminators
//   before a number into numbers.
// The line rules are not applied either; the test applies L1 to the result
// before comparing, as the files give levels after L1.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Levels
{
    std::vector<int> levels;
    bool ok;
};

Levels Resolve(const std::u16string &p_text, int p_base)
{
    TsStringRef t_string;
    EXPECT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_text.data()), uindex_t(p_text.size()), t_string));
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    Levels t_result;
    t_result.ok = TsBidiResolveTextDirection(t_string, p_base, t_levels, t_count);
    t_result.levels.assign(t_levels, t_levels + t_count);
    TsMemoryDeleteArray(t_levels);
    TsValueRelease(t_string);
    return t_result;
}

bool FirstStrong(const std::u16string &p_text, uindex_t p_start = 0)
{
    TsStringRef t_string;
    EXPECT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_text.data()), uindex_t(p_text.size()), t_string));
    bool t_rtl = TsBidiFirstStrongIsolate(t_string, p_start);
    TsValueRelease(t_string);
    return t_rtl;
}

const char16_t kAlef = u'\u05D0';
} // namespace

TEST(Bidi, NoStrongCharacterGivesLevelZero)
{
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Resolve(u"12 !", -1).levels);
    EXPECT_EQ(std::vector<int>{}, Resolve(u"", -1).levels);
}

TEST(Bidi, LatinThenHebrew)
{
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1, 1}), Resolve(u"abc\u05D0\u05D1\u05D2", 0).levels);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 2, 2, 2}), Resolve(u"\u05D0\u05D1\u05D2abc", -1).levels);
}

TEST(Bidi, EmbeddingInRightToLeftParagraph)
{
    // RLE a PDF a at base 1: the first letter is at 3 and ends at 4.
    Levels t_levels = Resolve(u"\u202Ba\u202Ca", 1);
    ASSERT_EQ(4u, t_levels.levels.size());
    EXPECT_EQ(4, t_levels.levels[1]);
    EXPECT_EQ(2, t_levels.levels[3]);
}

TEST(Bidi, FirstStrongSkipsIsolatesButLooksThroughFsi)
{
    EXPECT_FALSE(FirstStrong(u"\u2067\u05D0\u2069a")); // RLI alef PDI a
    EXPECT_TRUE(FirstStrong(u"\u2068\u05D0"));         // FSI alef
    EXPECT_TRUE(FirstStrong(u"1 \u0627"));             // AL counts as right to left
    EXPECT_FALSE(FirstStrong(u"12"));
    EXPECT_TRUE(FirstStrong(u"a\u05D0", 1));
    EXPECT_FALSE(FirstStrong(u"a", 5));
}

TEST(Bidi, UnmatchedPdiTakesTheCurrentLevel)
{
    // RLE a PDI b: the PDI closes nothing, so b stays in the embedding.
    Levels t_levels = Resolve(u"\u202Ba\u2069b", 0);
    EXPECT_EQ((std::vector<int>{1, 2, 2, 2}), t_levels.levels);
}

TEST(Bidi, DeepEmbeddingsOverflowAndNeedAsManyPdfs)
{
    std::u16string t_text(130, u'\u202A'); // LRE
    t_text += u'a';
    t_text += std::u16string(5, u'\u202C'); // the five overflowed ones
    t_text += u'b';
    t_text += u'\u202C';
    t_text += u'c';
    Levels t_levels = Resolve(t_text, 0);
    ASSERT_EQ(t_text.size(), t_levels.levels.size());
    for (int i = 0; i < 125; i++)
        EXPECT_EQ(2 * (i + 1), t_levels.levels[i]) << i;
    EXPECT_EQ(250, t_levels.levels[130]); // a
    EXPECT_EQ(250, t_levels.levels[136]); // b
    EXPECT_EQ(248, t_levels.levels[138]); // c
}

TEST(Bidi, TerminatorsBeforeANumberOnly)
{
    // At base 1 a European number ends at 2; a neutral beside the paragraph
    // edge stays at 1.
    EXPECT_EQ((std::vector<int>{2, 2}), Resolve(u"$5", 1).levels);
    EXPECT_EQ((std::vector<int>{2, 1}), Resolve(u"5$", 1).levels);
}

TEST(Bidi, SurrogatePairsShareTheirCharactersClass)
{
    // U+10800 (Cypriot, right to left) as a pair, between Latin letters.
    Levels t_levels = Resolve(u"a\U00010800b", 0);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 0}), t_levels.levels);
}

// [SECTION] Conformance files

namespace
{
enum : uint8_t
{
    L = 0, R = 1, EN = 2, ES = 3, ET = 4, AN = 5, CS = 6, B = 7, S = 8, WS = 9, ON = 10,
    LRE = 11, LRO = 12, AL = 13, RLE = 14, RLO = 15, PDF = 16, NSM = 17, BN = 18,
    FSI = 19, LRI = 20, RLI = 21, PDI = 22,
};

bool __BidiCaseIsCovered(const std::vector<uint8_t> &p_classes)
{
    uint8_t t_previous = ON; // class before, NSM resolved, BN skipped
    bool t_after_number = false;
    for (uint8_t t_class : p_classes)
    {
        if ((t_class >= LRE && t_class <= PDF && t_class != AL && t_class != NSM) || t_class >= FSI || t_class == B)
            return false;
        if (t_class == BN)
            continue;
        if (t_class == NSM)
            t_class = t_previous;
        if (t_class == ET && t_after_number)
            return false;
        if (t_class == EN)
            t_after_number = true;
        else if (t_class != ET)
            t_after_number = false;
        t_previous = t_class;
    }
    return true;
}

// Rule L1 over resolved levels: separators, and whitespace before them or at
// the end of the line, go to the paragraph level.
void __BidiApplyL1(const std::vector<uint8_t> &p_classes, int p_paragraph, std::vector<int> &x_levels)
{
    bool t_trailing = true;
    for (size_t i = p_classes.size(); i-- > 0;)
    {
        uint8_t t_class = p_classes[i];
        if (t_class == S || t_class == B)
        {
            x_levels[i] = p_paragraph;
            t_trailing = true;
        }
        else if (t_class == WS || (t_class >= FSI && t_class <= PDI))
        {
            if (t_trailing)
                x_levels[i] = p_paragraph;
        }
        else if (t_class != BN)
            t_trailing = false;
    }
}

// Compares per code point; "x" levels (removed characters) are not checked.
bool __BidiMatches(const std::vector<int> &p_levels_per_unit, const std::vector<int> &p_first_unit,
                   const std::vector<std::string> &p_expected)
{
    for (size_t i = 0; i < p_expected.size(); i++)
    {
        if (p_expected[i] == "x")
            continue;
        if (p_levels_per_unit[p_first_unit[i]] != std::stoi(p_expected[i]))
            return false;
    }
    return true;
}

// True when some opening bracket is closed by its partner later on (the
// pairing of the bracket rule, over a text without explicit controls);
// unpaired brackets are ordinary neutrals.
bool __BidiHasBracketPair(const std::vector<UChar32> &p_chars)
{
    auto t_canonical = [](UChar32 p_char) -> UChar32 {
        return p_char == 0x2329 ? 0x3008 : p_char == 0x232A ? 0x3009 : p_char;
    };
    std::vector<UChar32> t_open; // the closing partners expected
    for (UChar32 t_char : p_chars)
    {
        if (u_charDirection(t_char) != U_OTHER_NEUTRAL)
            continue;
        int t_type = u_getIntPropertyValue(t_char, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        if (t_type == U_BPT_OPEN)
            t_open.push_back(t_canonical(u_getBidiPairedBracket(t_char)));
        else if (t_type == U_BPT_CLOSE)
        {
            for (size_t i = t_open.size(); i-- > 0;)
            {
                if (t_open[i] == t_canonical(t_char))
                    return true;
            }
        }
    }
    return false;
}

std::vector<std::string> Split(const std::string &p_text)
{
    std::vector<std::string> t_parts;
    std::istringstream t_stream(p_text);
    std::string t_part;
    while (t_stream >> t_part)
        t_parts.push_back(t_part);
    return t_parts;
}
} // namespace

TEST(BidiConformance, BidiTestClassSequences)
{
    std::ifstream t_file("/usr/share/unicode/BidiTest.txt");
    if (!t_file.is_open())
        GTEST_FAIL() << "unicode-data is not installed";

    // One character of each class.
    const std::map<std::string, std::pair<uint8_t, char16_t>> kClasses = {
        {"L", {L, u'a'}}, {"R", {R, kAlef}}, {"EN", {EN, u'1'}}, {"ES", {ES, u'+'}},
        {"ET", {ET, u'$'}}, {"AN", {AN, u'\u0660'}}, {"CS", {CS, u','}}, {"B", {B, u'\u2029'}},
        {"S", {S, u'\t'}}, {"WS", {WS, u' '}}, {"ON", {ON, u'!'}}, {"LRE", {LRE, u'\u202A'}},
        {"LRO", {LRO, u'\u202D'}}, {"AL", {AL, u'\u0627'}}, {"RLE", {RLE, u'\u202B'}},
        {"RLO", {RLO, u'\u202E'}}, {"PDF", {PDF, u'\u202C'}}, {"NSM", {NSM, u'\u0300'}},
        {"BN", {BN, u'\u00AD'}}, {"FSI", {FSI, u'\u2068'}}, {"LRI", {LRI, u'\u2066'}},
        {"RLI", {RLI, u'\u2067'}}, {"PDI", {PDI, u'\u2069'}},
    };
    for (auto &t_entry : kClasses)
        ASSERT_EQ(t_entry.second.first, u_charDirection(t_entry.second.second)) << t_entry.first;

    std::vector<std::string> t_expected;
    std::string t_line;
    size_t t_checked = 0, t_failed = 0;
    while (std::getline(t_file, t_line))
    {
        if (t_line.empty() || t_line[0] == '#')
            continue;
        if (t_line.rfind("@Levels:", 0) == 0)
        {
            t_expected = Split(t_line.substr(8));
            continue;
        }
        if (t_line[0] == '@')
            continue;
        size_t t_semicolon = t_line.find(';');
        std::vector<std::string> t_names = Split(t_line.substr(0, t_semicolon));
        int t_bits = std::stoi(t_line.substr(t_semicolon + 1));

        std::vector<uint8_t> t_classes;
        std::u16string t_text;
        std::vector<int> t_first_unit;
        for (auto &t_name : t_names)
        {
            auto t_found = kClasses.find(t_name);
            ASSERT_NE(kClasses.end(), t_found) << t_name;
            t_classes.push_back(t_found->second.first);
            t_first_unit.push_back(int(t_text.size()));
            t_text += t_found->second.second;
        }
        if (!__BidiCaseIsCovered(t_classes))
            continue;

        const int kBases[] = {-1, 0, 1};
        for (int k = 0; k < 3; k++)
        {
            if ((t_bits & (1 << k)) == 0)
                continue;
            Levels t_result = Resolve(t_text, kBases[k]);
            int t_paragraph = kBases[k] >= 0 ? kBases[k] : (FirstStrong(t_text) ? 1 : 0);
            __BidiApplyL1(t_classes, t_paragraph, t_result.levels);
            t_checked++;
            if (!__BidiMatches(t_result.levels, t_first_unit, t_expected))
            {
                if (t_failed++ < 10)
                    ADD_FAILURE() << t_line << " base " << kBases[k];
            }
        }
    }
    EXPECT_EQ(0u, t_failed);
    EXPECT_GT(t_checked, 50000u);
    printf("BidiTest.txt: %zu cases checked\n", t_checked);
}

TEST(BidiConformance, BidiCharacterTestLines)
{
    std::ifstream t_file("/usr/share/unicode/BidiCharacterTest.txt");
    if (!t_file.is_open())
        GTEST_FAIL() << "unicode-data is not installed";

    std::string t_line;
    size_t t_checked = 0, t_failed = 0;
    while (std::getline(t_file, t_line))
    {
        if (t_line.empty() || t_line[0] == '#')
            continue;
        std::vector<std::string> t_fields;
        std::istringstream t_stream(t_line);
        std::string t_field;
        while (std::getline(t_stream, t_field, ';'))
            t_fields.push_back(t_field);
        ASSERT_GE(t_fields.size(), 4u) << t_line;

        std::vector<uint8_t> t_classes;
        std::u16string t_text;
        std::vector<int> t_first_unit;
        std::vector<UChar32> t_chars;
        for (auto &t_hex : Split(t_fields[0]))
        {
            UChar32 t_char = UChar32(std::stoul(t_hex, nullptr, 16));
            t_chars.push_back(t_char);
            t_classes.push_back(uint8_t(u_charDirection(t_char)));
            t_first_unit.push_back(int(t_text.size()));
            if (t_char > 0xFFFF)
            {
                t_text += char16_t(0xD800 + ((t_char - 0x10000) >> 10));
                t_text += char16_t(0xDC00 + (t_char & 0x3FF));
            }
            else
                t_text += char16_t(t_char);
        }
        if (!__BidiCaseIsCovered(t_classes) || __BidiHasBracketPair(t_chars))
            continue;

        int t_direction = std::stoi(t_fields[1]);
        int t_base = t_direction == 2 ? -1 : t_direction;
        int t_paragraph = std::stoi(t_fields[2]);
        Levels t_result = Resolve(t_text, t_base);
        __BidiApplyL1(t_classes, t_paragraph, t_result.levels);
        t_checked++;
        if (!__BidiMatches(t_result.levels, t_first_unit, Split(t_fields[3])))
        {
            if (t_failed++ < 10)
                ADD_FAILURE() << t_line;
        }
    }
    // Nearly all of this file exercises bracket pairs.
    EXPECT_EQ(0u, t_failed);
    EXPECT_GT(t_checked, 100u);
    printf("BidiCharacterTest.txt: %zu lines checked\n", t_checked);
}
