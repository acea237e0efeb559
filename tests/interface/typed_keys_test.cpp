// The key code and key text each typed character gives the key handlers.

#include "interface/exec_interface_input.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

// Feeds single code points to TsInterfaceTypedKey and compares the key code and text handed back,
// once the foundation is started.
TEST(TypedKeys, EachCharacterGivesItsKeyCodeAndText)
{
    ts_test::StartFoundation();
    struct Case
    {
        codepoint_t typed;
        uint32_t key;
        std::vector<unichar_t> text;
    };
    // '\n' shares the key of '\r'; 0x01, '\t' and 0xFF give 0xFF00 plus their code, without text.
    // 0xE9, 0x20AC and 0x1F600 add 0x1000000: 0x1F600 gives 0x101F600, its text a surrogate pair.
    const Case t_cases[] = {
        {'a', 97, {'a'}},
        {'Z', 90, {'Z'}},
        {' ', 32, {' '}},
        {'~', 126, {'~'}},
        {'\n', 0xFF0D, {}},
        {'\r', 0xFF0D, {}},
        {'\t', 0xFF09, {}},
        {0x01, 0xFF01, {}},
        {0x7F, 0x7F, {0x7F}},
        {0xFF, 0xFFFF, {}},
        {0xE9, 0x10000E9, {0xE9}},
        {0x20AC, 0x10020AC, {0x20AC}},
        {0x1F600, 0x101F600, {0xD83D, 0xDE00}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.typed);
        uint32_t t_key = 0;
        TsAutoStringRef t_text;
        ASSERT_TRUE(TsInterfaceTypedKey(t_case.typed, t_key, t_text.Out()));
        EXPECT_EQ(t_key, t_case.key);
        // A wrong length ends the test here, so the loop cannot index past the text.
        ASSERT_EQ(TsStringGetLength(t_text.Get()), t_case.text.size());
        for (size_t i = 0; i < t_case.text.size(); i++)
            EXPECT_EQ(TsStringGetCharAtIndex(t_text.Get(), uindex_t(i)), t_case.text[i]);
    }
}
