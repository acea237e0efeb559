// Names: exact uniqueness, caseless groups and the table's growth.

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
TsNameRef Name(const char *p_text)
{
    TsNameRef t_name = nullptr;
    EXPECT_TRUE(TsNameCreateWithCString(p_text, t_name));
    return t_name;
}
} // namespace

TEST(Name, CaselessGroupsShareTheFirstAsKey)
{
    TsAutoNameRef t_foo(Name("Foo"));
    TsAutoNameRef t_lower(Name("foo"));
    EXPECT_NE(t_foo.Get(), t_lower.Get());
    EXPECT_TRUE(TsNameIsEqualTo(t_foo, t_lower));
    EXPECT_TRUE(TsNameIsEqualTo(t_foo, t_lower, kTsUnicodeCompareOptionCaseless));
    EXPECT_FALSE(TsNameIsEqualTo(t_foo, t_lower, kTsUnicodeCompareOptionExact));
    EXPECT_EQ(t_foo.Get(), TsNameGetCaselessSearchKey(t_lower));

    // A new member goes right after the key.
    TsAutoNameRef t_upper(Name("FOO"));
    EXPECT_EQ(static_cast<__TsNameImpl *>(t_upper.Get()), __TsNameImp(t_foo)->next);
    EXPECT_EQ(static_cast<__TsNameImpl *>(t_lower.Get()), __TsNameImp(t_upper)->next);
}

TEST(Name, SameTextGivesSameName)
{
    TsAutoNameRef t_a(Name("same-name"));
    TsAutoNameRef t_b(Name("same-name"));
    EXPECT_EQ(t_a.Get(), t_b.Get());
    EXPECT_EQ(2u, t_a->references);

    TsAutoNameRef t_empty;
    ASSERT_TRUE(TsNameCreate(kTsEmptyString, t_empty.Out()));
    EXPECT_EQ(kTsEmptyName, t_empty.Get());
    EXPECT_TRUE(TsNameIsEmpty(t_empty));
}

TEST(Name, LookupFindsTheGroupWithoutCreating)
{
    TsAutoNameRef t_name(Name("lookme"));
    uint32_t t_references = t_name->references;
    EXPECT_EQ(t_name.Get(), TsNameLookupWithCString("LOOKME", kTsUnicodeCompareOptionCaseless));
    EXPECT_EQ(t_references, t_name->references);
    uindex_t t_groups = TsNameTableGetOccupancy();
    EXPECT_EQ(nullptr, TsNameLookupWithCString("never-created-name", kTsUnicodeCompareOptionCaseless));
    EXPECT_EQ(t_groups, TsNameTableGetOccupancy());
}

TEST(Name, KeyOutlivesItsMembers)
{
    TsNameRef t_key = Name("KeepKey");
    TsNameRef t_member = Name("keepkey");
    TsValueRelease(t_key);
    // Still reachable through the member, still the group's key.
    EXPECT_EQ(t_key, TsNameGetCaselessSearchKey(t_member));
    EXPECT_STREQ("KeepKey", TsStringGetCString(TsNameGetString(t_key)));
    TsNameRef t_again = Name("KEEPKEY");
    EXPECT_EQ(t_key, TsNameGetCaselessSearchKey(t_again));
    TsValueRelease(t_again);
    TsValueRelease(t_member);
    EXPECT_EQ(nullptr, TsNameLookupWithCString("keepkey", kTsUnicodeCompareOptionCaseless));
}

TEST(Name, UnicodeAndNativeTextsOfOneGroup)
{
    // The micro sign and the Greek mu fold to one letter; the native and the
    // UTF-16 spelling must meet in one group.
    TsAutoNameRef t_micro(Name("\xB5m"));           // MacRoman micro sign
    TsAutoStringRef t_mu_text;
    ASSERT_TRUE(TsStringCreateWithChars(u"\u039Cm", 2, t_mu_text.Out())); // capital mu
    TsAutoNameRef t_mu;
    ASSERT_TRUE(TsNameCreate(t_mu_text, t_mu.Out()));
    EXPECT_TRUE(TsNameIsEqualTo(t_micro, t_mu));

    TsAutoNameRef t_omega(Name("\xBD"));            // MacRoman capital omega
    TsAutoStringRef t_small_omega;
    ASSERT_TRUE(TsStringCreateWithChars(u"\u03C9", 1, t_small_omega.Out()));
    EXPECT_EQ(t_omega.Get(), TsNameLookup(t_small_omega));
}

TEST(Name, TableDoublesAndHalves)
{
    uindex_t t_start_capacity = TsNameTableGetCapacity();
    uindex_t t_start_groups = TsNameTableGetOccupancy();
    std::vector<TsNameRef> t_names;
    uindex_t t_needed = t_start_capacity - t_start_groups + 1;
    for (uindex_t i = 0; i < t_needed; i++)
        t_names.push_back(Name(("grow-name-" + std::to_string(i)).c_str()));
    EXPECT_EQ(t_start_capacity * 2, TsNameTableGetCapacity());
    for (uindex_t i = 0; i < t_needed; i++)
        EXPECT_EQ(t_names[i], TsNameLookupWithCString(("GROW-NAME-" + std::to_string(i)).c_str(),
                                                       kTsUnicodeCompareOptionCaseless));
    // Releasing halves the table each time it falls to a quarter full, down
    // to its first size: back to where it started unless the names other
    // tests of this process still hold keep it fuller than that.
    uindex_t t_capacity = t_start_capacity * 2;
    uindex_t t_occupancy = t_start_groups + t_needed;
    for (TsNameRef t_name : t_names)
    {
        TsValueRelease(t_name);
        t_occupancy--;
        if (t_capacity > 1024 && 16 * uint64_t(t_occupancy) / t_capacity <= 4)
            t_capacity /= 2;
    }
    EXPECT_EQ(t_start_groups, TsNameTableGetOccupancy());
    EXPECT_EQ(t_capacity, TsNameTableGetCapacity());
    if (4 * t_start_groups <= t_start_capacity)
        EXPECT_EQ(t_start_capacity, TsNameTableGetCapacity());
}

TEST(Name, AsIndex)
{
    struct
    {
        const char *text;
        bool ok;
        index_t value;
    } t_cases[] = {
        {"12", true, 12}, {"12a", false, 0}, {"1.5", false, 0}, {"", true, 0},
        {" -7", true, -7}, {"99999999999", false, 0}, {"+3", true, 3},
    };
    for (auto &t_case : t_cases)
    {
        TsAutoNameRef t_name(Name(t_case.text));
        index_t t_index = -999;
        EXPECT_EQ(t_case.ok, TsNameGetAsIndex(t_name, t_index)) << t_case.text;
        if (t_case.ok)
        {
            EXPECT_EQ(t_case.value, t_index) << t_case.text;
        }
    }
}

TEST(Name, PermanentNames)
{
    TsNameRef t_name = TsNAME("mouseUp");
    EXPECT_EQ(t_name, TsNAME("mouseUp"));
    EXPECT_EQ(t_name, TsNameLookupWithCString("MOUSEUP", kTsUnicodeCompareOptionCaseless));
    EXPECT_TRUE(TsNameIsEqualToCString(t_name, "mouseup", kTsUnicodeCompareOptionCaseless));
    EXPECT_FALSE(TsNameIsEqualToCString(t_name, "mouseup", kTsUnicodeCompareOptionExact));

    // Only the first call keeps a reference for the library (released when
    // it finalises); later calls give theirs back.
    uint32_t t_references = t_name->references;
    TsStringRef t_text = TsSTR("mouseUp");
    uint32_t t_text_references = t_text->references;
    for (int i = 0; i < 100; i++)
    {
        EXPECT_EQ(t_name, TsNAME("mouseUp"));
        EXPECT_EQ(t_text, TsSTR("mouseUp"));
    }
    EXPECT_EQ(t_references, t_name->references);
    EXPECT_EQ(t_text_references, t_text->references);
}

// A name is found from native characters only by its exact text, whichever
// storage its string has, and finding makes no name.
TEST(Name, FindWithNativeCharsTakesOnlyTheExactText)
{
    auto Find = [](const char *p_text) { return TsNameFindWithNativeChars(reinterpret_cast<const char_t *>(p_text), uindex_t(strlen(p_text))); };
    TsAutoNameRef t_mixed(Name("Key12"));
    TsAutoNameRef t_lower(Name("key12"));
    EXPECT_EQ(Find("Key12"), t_mixed.Get());
    EXPECT_EQ(Find("key12"), t_lower.Get());
    EXPECT_EQ(Find("KEY12"), nullptr);
    EXPECT_EQ(Find("Key1"), nullptr);
    EXPECT_EQ(Find(""), kTsEmptyName);

    // A name made from UTF-16 text ("caf" and e acute) is found from the
    // native form of the same text (MacRoman 0x8E).
    const unichar_t t_units[] = {'c', 'a', 'f', 0xE9};
    TsAutoStringRef t_wide;
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 4, t_wide.Out()));
    ASSERT_TRUE(__TsStringUnnativize(t_wide));
    TsAutoNameRef t_cafe;
    ASSERT_TRUE(TsNameCreate(t_wide, t_cafe.Out()));
    EXPECT_EQ(Find("caf\x8E"), t_cafe.Get());
    EXPECT_EQ(Find("CAF\x8E"), nullptr);

    uindex_t t_before = TsNameTableGetOccupancy();
    EXPECT_EQ(Find("never made"), nullptr);
    EXPECT_EQ(TsNameTableGetOccupancy(), t_before);
}

TEST(Name, WholeNumbersAreRememberedOnlyForTheirOwnDigits)
{
    struct Case
    {
        const char *text;
        int64_t value;
        bool remembered;
    } t_cases[] = {
        {"12", 12, true},       {"-7", -7, true},         {"0", 0, true},
        {"9007199254740993", 9007199254740993LL, true},   {"012", 12, false},
        {"12.0", 12, false},    {"-0", 0, false},         {"13", 12, false},
        {" 14", 14, false},     {"-9223372036854775808", INT64_MIN, true},
        {"9223372036854775807", INT64_MAX, true},         {"-1", -1, true},
        {"10", 10, true},       {"100", 100, true},       {"99", 99, true},
    };
    // Another test of the same program may still hold a name such as "0"
    // with its entry: a name refused here must leave that entry as it was.
    TsNameRef t_held[sizeof(t_cases) / sizeof(t_cases[0])];
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
        t_held[i] = TsNameFindRememberedInteger(t_cases[i].value);
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
    {
        const Case &t_case = t_cases[i];
        SCOPED_TRACE(t_case.text);
        TsAutoNameRef t_name(Name(t_case.text));
        TsNameRef t_entry = TsNameFindRememberedInteger(t_case.value);
        TsNameRememberInteger(t_name, t_case.value);
        EXPECT_EQ(t_case.remembered ? t_name.Get() : t_entry, TsNameFindRememberedInteger(t_case.value));
    }
    // Each name went with its reference, and took its entry along: what an
    // entry holds now is what it held before, or a name of the number's own
    // digits that something else still holds.
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
    {
        TsNameRef t_entry = TsNameFindRememberedInteger(t_cases[i].value);
        if (t_entry != t_held[i])
        {
            ASSERT_NE(t_entry, nullptr) << t_cases[i].text;
            EXPECT_EQ(std::string(TsStringGetCString(TsNameGetString(t_entry))), std::to_string(t_cases[i].value))
                << t_cases[i].text;
        }
    }
}

TEST(Name, ARememberedNumberGivesWayToAnotherOfItsEntry)
{
    // 5 and 5 + 2^17 share an entry; either is found only while it holds it.
    TsAutoNameRef t_five(Name("5")), t_far(Name("131077"));
    TsNameRememberInteger(t_five, 5);
    TsNameRememberInteger(t_far, 131077);
    EXPECT_EQ(nullptr, TsNameFindRememberedInteger(5));
    EXPECT_EQ(t_far.Get(), TsNameFindRememberedInteger(131077));
    TsNameRememberInteger(t_five, 5);
    EXPECT_EQ(t_five.Get(), TsNameFindRememberedInteger(5));
    EXPECT_EQ(nullptr, TsNameFindRememberedInteger(131077));
    // The name that lost its entry no longer clears it when it goes.
    t_far.Reset(nullptr);
    EXPECT_EQ(t_five.Get(), TsNameFindRememberedInteger(5));
}
