// Secure mode: each category's bit bars exactly its own queries and checks,
// and the mask of everything bars them all.

#include "system/system.h"

#include <gtest/gtest.h>

namespace
{

// Restores the mask after each test, since it is process-wide.
class SecureMode : public ::testing::Test
{
protected:
    // The first test sets no mask of its own and counts on finding zero here, whatever ran before
    // it.
    void TearDown() override { Tssecuremode = 0; }
};

// Process and privacy have a row only among the checks, external only here, and the two registry
// categories in neither table.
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

// The error number only labels a failed expectation; the tests do not compare it with anything the
// check reports.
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
}

TEST_F(SecureMode, EachBitBarsOnlyItsOwnCategory)
{
    // Shifting left visits one bit at a time and ends after the external bit, so a category added
    // above that one needs a new bound. For a bit without a row, such as registryRead, every query
    // and check must still allow.
    for (uint32_t t_bit = 1; t_bit <= kTsSecureModeExternal; t_bit <<= 1)
    {
        Tssecuremode = t_bit;
        // The row whose bit equals the mask must answer false and the others true: with the mask
        // at the disk bit, the disk query is barred while the network query still allows.
        for (const Query &t_query : s_queries)
            EXPECT_EQ(t_query.query(), t_query.bit != t_bit) << "mask " << t_bit << " query " << t_query.bit;
        for (const Check &t_check : s_checks)
            EXPECT_EQ(t_check.check(3, 7), t_check.bit != t_bit) << "mask " << t_bit << " error " << t_check.error;
    }
}

TEST_F(SecureMode, EverythingBarredBarsEveryQueryAndCheck)
{
    Tssecuremode = kTsSecureModeAll;
    // 0x3FF is ten set bits, one for each name in the list below; a new category changes both, and
    // the loop count there.
    EXPECT_EQ(kTsSecureModeAll, 0x3FFu);
    for (const Query &t_query : s_queries)
        EXPECT_FALSE(t_query.query()) << t_query.bit;
    for (const Check &t_check : s_checks)
        EXPECT_FALSE(t_check.check(1, 1)) << t_check.error;
}

TEST_F(SecureMode, CategoryNamesFollowTheBits)
{
    const char *const t_expected[] = {"disk", "network", "process", "registryRead", "registryWrite",
                                      "printing", "privacy", "applescript", "doalternate", "external"};
    // Names are compared by position, so one inserted in the middle shifts all that follow.
    for (int i = 0; i < 10; i++)
        EXPECT_STREQ(Tssecuremode_strings[i], t_expected[i]);
}

} // namespace
