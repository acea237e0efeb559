// The Strings module's filter and sort: wildcard and regular-expression
// filters of lines and items, the native wildcard matcher, and the sort
// orders (stable, numeric with non-numbers, international with accents,
// binary, descending).

#include "exec/exec_regex.h"
#include "exec/exec_strings.h"
#include "support.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace exec_test;

namespace
{
class StringsSortTest : public ExecTest
{
protected:
    void TearDown() override
    {
        TsR_clearcache();
        ExecTest::TearDown();
    }

    std::string Filter(bool p_regex, const char *p_source, const char *p_pattern, bool p_without = false,
                       bool p_case_sensitive = false)
    {
        TsExecContext ctxt;
        ctxt.SetCaseSensitive(p_case_sensitive);
        TsAutoStringRef t_result;
        if (p_regex)
            TsStringsExecFilterRegex(ctxt, Str(p_source), Str(p_pattern), p_without, true, t_result.Out());
        else
            TsStringsExecFilterWildcard(ctxt, Str(p_source), Str(p_pattern), p_without, true, t_result.Out());
        if (ctxt.HasError())
            return "error " + std::to_string(LastErrorCode());
        return Text(t_result);
    }

    // The comma-separated [p_items] sorted, joined by commas.
    std::string Sort(const std::vector<std::u16string> &p_items, Sort_type p_type, Sort_type p_direction = ST_ASCENDING,
                     bool p_case_sensitive = false)
    {
        TsExecContext ctxt;
        ctxt.SetCaseSensitive(p_case_sensitive);
        std::vector<TsStringRef> t_items;
        for (const std::u16string &t_item : p_items)
            t_items.push_back(Utf16(t_item));
        TsStringRef *t_sorted = nullptr;
        uindex_t t_count = 0;
        TsStringsExecSort(ctxt, p_direction, p_type, t_items.data(), uindex_t(t_items.size()), nullptr, t_sorted,
                          t_count);
        EXPECT_FALSE(ctxt.HasError());
        std::string t_text;
        for (uindex_t i = 0; i < t_count; i++)
        {
            if (i > 0)
                t_text += ",";
            // Non-native characters show as their code.
            for (uindex_t j = 0; j < TsStringGetLength(t_sorted[i]); j++)
            {
                unichar_t t_char = TsStringGetCharAtIndex(t_sorted[i], j);
                t_text += t_char < 128 ? std::string(1, char(t_char)) : "<" + std::to_string(t_char) + ">";
            }
        }
        TsStringsFreeList(t_sorted, t_count);
        return t_text;
    }
};
} // namespace

TEST_F(StringsSortTest, NativeWildcards)
{
    struct Case
    {
        const char *text, *pattern;
        bool casesensitive, expected;
    } const t_cases[] = {
        {"a", "a*", true, true},       {"abc", "a*", true, true},     {"b", "[a-c]", false, true},
        {"B", "[a-c]", false, false},  {"", "?", false, false},       {"", "*", false, true},
        {"abc", "*c", true, true},     {"abc", "a?c", true, true},    {"ac", "a?c", true, false},
        {"x", "[!a]", true, true},     {"a", "[!a]", true, false},    {"-", "[a-]", true, true},
        {"]", "[]]", true, true},      {"ABC", "abc", false, true},   {"ABC", "abc", true, false},
        {"a[b", "a[b", true, true},    {"abcbd", "a*b*d", true, true}, {"abcbe", "a*b*d", true, false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", true, false},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TsStringsWildcardMatchNative(reinterpret_cast<const char_t *>(t_case.text), uindex_t(strlen(t_case.text)),
                                               reinterpret_cast<const char_t *>(t_case.pattern),
                                               uindex_t(strlen(t_case.pattern)), t_case.casesensitive),
                  t_case.expected)
            << t_case.text << " ~ " << t_case.pattern;
}

TEST_F(StringsSortTest, Filters)
{
    EXPECT_EQ(Filter(false, "a\nb", "[!a]"), "b");
    EXPECT_EQ(Filter(false, "a\nb", "[!a]", true), "a");
    EXPECT_EQ(Filter(false, "apple\nBanana\ncherry\nblue", "b*"), "Banana\nblue");
    EXPECT_EQ(Filter(false, "apple\nBanana\ncherry\nblue", "b*", false, true), "blue");
    EXPECT_EQ(Filter(false, "", "*"), "");
    EXPECT_EQ(Filter(false, "a\n\nb", "?", true), "");
    EXPECT_EQ(Filter(true, "one1\ntwo\nthree3", "[0-9]$"), "one1\nthree3");
    EXPECT_EQ(Filter(true, "one1\ntwo\nthree3", "[0-9]$", true), "two");
    EXPECT_EQ(Filter(true, "ABC\nabc", "abc"), "ABC\nabc");
    EXPECT_EQ(Filter(true, "ABC\nabc", "abc", false, true), "abc");
    EXPECT_EQ(Filter(true, "x", "(x"), "error 301");

    TsExecContext ctxt;
    TsAutoStringRef t_items;
    TsStringsExecFilterWildcard(ctxt, Str("a1,b2,a3"), Str("a*"), false, false, t_items.Out());
    EXPECT_EQ(Text(t_items), "a1,a3");
}

TEST_F(StringsSortTest, SortOrders)
{
    EXPECT_EQ(Sort({u"10", u"9", u"x", u"1"}, ST_NUMERIC), "x,1,9,10");
    EXPECT_EQ(Sort({u"10", u"9", u"x", u"1"}, ST_NUMERIC, ST_DESCENDING), "10,9,1,x");
    // A leading number counts; an empty key sorts with the non-numbers.
    EXPECT_EQ(Sort({u"3 apples", u" 2.5kg", u"", u"-1"}, ST_NUMERIC), ",-1, 2.5kg,3 apples");
    // Equal keys keep their order in both directions.
    EXPECT_EQ(Sort({u"b", u"A", u"a", u"B"}, ST_TEXT), "A,a,b,B");
    EXPECT_EQ(Sort({u"b", u"A", u"a", u"B"}, ST_TEXT, ST_DESCENDING), "b,B,A,a");
    EXPECT_EQ(Sort({u"b", u"A", u"a", u"B"}, ST_TEXT, ST_ASCENDING, true), "A,B,a,b");
    EXPECT_EQ(Sort({u"2", u"1", u"2", u"1"}, ST_NUMERIC), "1,1,2,2");
    // Text order is by code; international order puts accented letters
    // beside their base letters.
    EXPECT_EQ(Sort({u"\u00e9clair", u"zebra", u"eagle", u"apple"}, ST_TEXT), "apple,eagle,zebra,<233>clair");
    EXPECT_EQ(Sort({u"\u00e9clair", u"zebra", u"eagle", u"apple"}, ST_INTERNATIONAL), "apple,eagle,<233>clair,zebra");
    EXPECT_EQ(Sort({u"b", u"a", u"B"}, ST_BINARY), "B,a,b");
    EXPECT_EQ(Sort({}, ST_TEXT), "");
    // Counts of seconds sort as dates; what is no date comes first.
    EXPECT_EQ(Sort({u"100", u"x", u"20"}, ST_DATETIME), "x,20,100");
}

namespace
{
// The stable top-down merge of number keys the sort is defined by: the left
// key is taken unless it orders after the right one.
void ReferenceMerge(std::vector<TsSortNumberKey> &x_keys, size_t p_from, size_t p_count, bool p_ascending)
{
    if (p_count < 2)
        return;
    size_t t_half = p_count / 2;
    ReferenceMerge(x_keys, p_from, t_half, p_ascending);
    ReferenceMerge(x_keys, p_from + t_half, p_count - t_half, p_ascending);
    std::vector<TsSortNumberKey> t_merged;
    size_t l = p_from, r = p_from + t_half, t_end = p_from + p_count;
    while (l < p_from + t_half && r < t_end)
    {
        double a = x_keys[l].value, b = x_keys[r].value;
        bool t_left = p_ascending ? !(a > b) : !(a < b);
        t_merged.push_back(x_keys[t_left ? l++ : r++]);
    }
    while (l < p_from + t_half)
        t_merged.push_back(x_keys[l++]);
    while (r < t_end)
        t_merged.push_back(x_keys[r++]);
    std::copy(t_merged.begin(), t_merged.end(), x_keys.begin() + long(p_from));
}

std::string Bits(double p_value)
{
    uint64_t t_bits;
    memcpy(&t_bits, &p_value, sizeof(t_bits));
    return std::to_string(t_bits);
}
} // namespace

// Number keys come out in the merge's order at every size, whichever way
// they are sorted: equal keys (zero and negative zero too) keep their order,
// the extremes and subnormals order by value, and a NaN, which compares with
// nothing, leaves the keys where the merge leaves them. Values come back
// bit for bit.
TEST_F(StringsSortTest, NumberKeysSortInTheMergesOrderAtEverySize)
{
    const double kInfinity = std::numeric_limits<double>::infinity();
    const std::vector<double> kPlain = {-DBL_MAX, -kInfinity, kInfinity, -1e300, -1.5,  0,      1,       2,
                                        2.5,      1e15,       DBL_MAX,   5e-324, -5e-324, 65536, 4294967296.0, -2};
    std::vector<double> t_zeros = kPlain;
    t_zeros.push_back(-0.0);
    std::vector<double> t_nan = kPlain;
    t_nan.push_back(std::nan(""));
    std::mt19937 t_random(23);
    for (const std::vector<double> *t_pool : {&kPlain, static_cast<const std::vector<double> *>(&t_zeros), static_cast<const std::vector<double> *>(&t_nan)})
        for (size_t t_count : {2, 9, 255, 256, 257, 3001})
            for (Sort_type t_direction : {ST_ASCENDING, ST_DESCENDING})
            {
                std::vector<TsSortNumberKey> t_keys;
                for (size_t i = 0; i < t_count; i++)
                    t_keys.push_back({(*t_pool)[t_random() % t_pool->size()], uindex_t(i)});
                std::vector<TsSortNumberKey> t_expected = t_keys;
                ReferenceMerge(t_expected, 0, t_count, t_direction == ST_ASCENDING);
                ASSERT_TRUE(TsStringsSortNumberKeys(t_keys.data(), uindex_t(t_count), t_direction));
                for (size_t i = 0; i < t_count; i++)
                {
                    ASSERT_EQ(t_expected[i].place, t_keys[i].place)
                        << "at " << i << " of " << t_count << ", pool of " << t_pool->size();
                    ASSERT_EQ(Bits(t_expected[i].value), Bits(t_keys[i].value));
                }
            }
}
