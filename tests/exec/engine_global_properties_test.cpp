// The Engine module's global properties: round trips through their engine
// globals, secure mode that only ever tightens, and the recursion limit's
// floor.

#include "support.h"

#include "exec/engine.h"
#include "startup/engine_globals.h"

using namespace exec_test;

namespace
{

class EngineGlobalPropertiesTest : public ExecTest
{
};

TEST_F(EngineGlobalPropertiesTest, FlagsAndLimitsRoundTrip)
{
    TsExecContext ctxt;
    bool t_flag = false;
    TsEngineGetAllowInterrupts(ctxt, t_flag);
    EXPECT_TRUE(t_flag);
    TsEngineSetAllowInterrupts(ctxt, false);
    TsEngineGetAllowInterrupts(ctxt, t_flag);
    EXPECT_FALSE(t_flag);

    TsEngineGetExplicitVariables(ctxt, t_flag);
    EXPECT_FALSE(t_flag);
    TsEngineSetExplicitVariables(ctxt, true);
    TsEngineGetExplicitVariables(ctxt, t_flag);
    EXPECT_TRUE(t_flag);

    TsEngineGetPreserveVariables(ctxt, t_flag);
    EXPECT_FALSE(t_flag);
    TsEngineSetPreserveVariables(ctxt, true);
    TsEngineGetPreserveVariables(ctxt, t_flag);
    EXPECT_TRUE(t_flag);

    uint32_t t_saved = Tspendingstacklimit;
    uint32_t t_value = 0;
    TsEngineSetStackLimit(ctxt, 2000000);
    TsEngineGetStackLimit(ctxt, t_value);
    EXPECT_EQ(t_value, 2000000u);
    // The limit in force is not what was asked.
    TsEngineGetEffectiveStackLimit(ctxt, t_value);
    EXPECT_EQ(t_value, 1048576u);
    Tspendingstacklimit = t_saved;

    TsEngineGetRecursionLimit(ctxt, t_value);
    EXPECT_EQ(t_value, 400000u);
    TsEngineSetRecursionLimit(ctxt, 123456);
    TsEngineGetRecursionLimit(ctxt, t_value);
    EXPECT_EQ(t_value, 123456u);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(EngineGlobalPropertiesTest, RecursionLimitNeverGoesBelowThreeTimesTheStackInUse)
{
    TsExecContext ctxt;
    // A base 10000 bytes away from here, whichever way the stack grows.
    int t_marker = 0;
    Tsstackbottom = reinterpret_cast<uintptr_t>(&t_marker) + 10000;
    TsEngineSetRecursionLimit(ctxt, 0);
    uint32_t t_value = 0;
    TsEngineGetRecursionLimit(ctxt, t_value);
    EXPECT_GE(t_value, 29000u);
    EXPECT_LE(t_value, 31000u);
    TsEngineSetRecursionLimit(ctxt, 500000);
    TsEngineGetRecursionLimit(ctxt, t_value);
    EXPECT_EQ(t_value, 500000u);
    Tsstackbottom = 0;
}

TEST_F(EngineGlobalPropertiesTest, SecureModeOnlyTightens)
{
    TsExecContext ctxt;
    uint32_t t_mask = 99;
    TsEngineGetSecurityCategories(ctxt, t_mask);
    EXPECT_EQ(t_mask, 1023u);

    // Granting everything but disk and network bars those two.
    TsEngineSetSecurityPermissions(ctxt, 1023 & ~(kTsSecureModeDisk | kTsSecureModeNetwork));
    TsEngineGetSecurityPermissions(ctxt, t_mask);
    EXPECT_EQ(t_mask, uint32_t(kTsSecureModeDisk | kTsSecureModeNetwork));
    // Granting all again takes nothing back.
    TsEngineSetSecurityPermissions(ctxt, 1023);
    TsEngineGetSecurityPermissions(ctxt, t_mask);
    EXPECT_EQ(t_mask, uint32_t(kTsSecureModeDisk | kTsSecureModeNetwork));

    bool t_secure = true;
    TsEngineGetSecureMode(ctxt, t_secure);
    EXPECT_FALSE(t_secure);
    // Setting it to false turns it on too.
    TsEngineSetSecureMode(ctxt, false);
    TsEngineGetSecureMode(ctxt, t_secure);
    EXPECT_TRUE(t_secure);
    EXPECT_TRUE(Tsnofiles);
    TsEngineSetSecurityPermissions(ctxt, 1023);
    TsEngineGetSecureMode(ctxt, t_secure);
    EXPECT_TRUE(t_secure);
}

TEST_F(EngineGlobalPropertiesTest, EmptyTablesAndNoLibraries)
{
    TsExecContext ctxt;
    TsAutoStringRef t_text;
    TsEngineGetScriptExecutionErrors(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    TsEngineGetScriptParsingErrors(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
    TsEngineGetStacksInUse(ctxt, t_text.Out());
    EXPECT_EQ(Text(t_text), "");
}

} // namespace
