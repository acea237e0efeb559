// Secure mode: each category's bit bars exactly its own queries and checks,
// and the mask of everything bars them all.

#include "../support.h"
#include "script/errors.h"
#include "script/securemode_checks.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace
{

// Gives each test empty error lists, and restores the mask and the lists
// afterwards, since they are process-wide.
class SecureMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_had_lists = Tseerror != nullptr;
        if (!m_had_lists)
        {
            ASSERT_TRUE(TsErrorListsCreate());
        }
        Tseerror->clear();
    }
    void TearDown() override
    {
        Tssecuremode = 0;
        Tseerror->clear();
        if (!m_had_lists)
            TsErrorListsDelete();
    }

    std::string ErrorText() { return ts_test::ExecutionErrors(); }

    bool m_had_lists = false;
};

struct Query
{
    uint32_t bit;
    bool (*query)();
};
const Query s_queries[] = {
    {kTsSecureModeDisk, TsSecureModeCanAccessDisk},
    {kTsSecureModeNetwork, TsSecureModeCanAccessNetwork},
    {kTsSecureModePrinting, TsSecureModeCanAccessPrinter},
    {kTsSecureModeAppleScript, TsSecureModeCanAccessAppleScript},
    {kTsSecureModeDoAlternate, TsSecureModeCanAccessDoAlternate},
    {kTsSecureModeExternal, TsSecureModeCanAccessExternal},
};

struct Check
{
    uint32_t bit;
    uint16_t error;
    bool (*check)(uint16_t, uint16_t);
};
const Check s_checks[] = {
    {kTsSecureModeDisk, 679, TsSecureModeCheckDisk},
    {kTsSecureModeNetwork, 680, TsSecureModeCheckNetwork},
    {kTsSecureModeProcess, 681, TsSecureModeCheckProcess},
    {kTsSecureModePrinting, 684, TsSecureModeCheckPrinter},
    {kTsSecureModePrivacy, 685, TsSecureModeCheckPrivacy},
    {kTsSecureModeAppleScript, 696, TsSecureModeCheckAppleScript},
    {kTsSecureModeDoAlternate, 697, TsSecureModeCheckDoAlternate},
};

TEST_F(SecureMode, NothingBarredAllowsEverything)
{
    for (const Query &t_query : s_queries)
        EXPECT_TRUE(t_query.query()) << t_query.bit;
    for (const Check &t_check : s_checks)
        EXPECT_TRUE(t_check.check(1, 1)) << t_check.error;
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(SecureMode, EachBitBarsOnlyItsOwnCategory)
{
    for (uint32_t t_bit = 1; t_bit <= kTsSecureModeExternal; t_bit <<= 1)
    {
        Tssecuremode = t_bit;
        for (const Query &t_query : s_queries)
            EXPECT_EQ(t_query.query(), t_query.bit != t_bit) << "mask " << t_bit << " query " << t_query.bit;
        for (const Check &t_check : s_checks)
            EXPECT_EQ(t_check.check(3, 7), t_check.bit != t_bit) << "mask " << t_bit << " error " << t_check.error;

        // Only the barred category's check recorded its error, at 3, 7.
        std::string t_expected;
        for (const Check &t_check : s_checks)
            if (t_check.bit == t_bit)
                t_expected = std::to_string(t_check.error) + ",3,7";
        EXPECT_EQ(ErrorText(), t_expected) << "mask " << t_bit;
        Tseerror->clear();
    }
}

TEST_F(SecureMode, AppleScriptBarredAppendsItsErrorAtTheStatementsPlace)
{
    Tssecuremode = kTsSecureModeAppleScript;
    EXPECT_FALSE(TsSecureModeCanAccessAppleScript());
    EXPECT_TRUE(TsSecureModeCanAccessDisk());
    EXPECT_FALSE(TsSecureModeCheckAppleScript(3, 7));
    EXPECT_EQ(ErrorText(), "696,3,7");
    uint16_t t_line = 0, t_column = 0;
    Tseerror->geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 3);
    EXPECT_EQ(t_column, 7);
}

TEST_F(SecureMode, EverythingBarredBarsEveryQueryAndCheck)
{
    Tssecuremode = kTsSecureModeAll;
    EXPECT_EQ(kTsSecureModeAll, 0x3FFu);
    for (const Query &t_query : s_queries)
        EXPECT_FALSE(t_query.query()) << t_query.bit;
    for (const Check &t_check : s_checks)
        EXPECT_FALSE(t_check.check(1, 1)) << t_check.error;
    EXPECT_EQ(ErrorText(), "679,1,1\n680,1,1\n681,1,1\n684,1,1\n685,1,1\n696,1,1\n697,1,1");
}

TEST_F(SecureMode, CategoryNamesFollowTheBits)
{
    const char *const t_expected[] = {"disk", "network", "process", "registryRead", "registryWrite",
                                      "printing", "privacy", "applescript", "doalternate", "external"};
    for (int i = 0; i < 10; i++)
        EXPECT_STREQ(Tssecuremode_strings[i], t_expected[i]);
}

} // namespace
