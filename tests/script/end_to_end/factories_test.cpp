// The syntax factories: the statement codes of the control structures and
// declarations and the commands built make statements; every other code
// goes to the environment's hooks, which make nothing.

#include "../handler_support.h"

#include "commands/statement_factory.h"
#include "functions/factories.h"
#include "script/function_codes.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "script/statement_codes.h"
#include "startup/mode_hooks.h"

using namespace handler_test;

namespace
{

TEST(FactoriesTest, StatementCodes)
{
    // The control structures, declarations and handler words, and commands
    // of the command modules.
    const uint16_t t_built[] = {
        kTsStatementBreak, kTsStatementConstant, kTsStatementDelete, kTsStatementExit, kTsStatementGet,
        kTsStatementGlobal, kTsStatementIf, kTsStatementLocal, kTsStatementNext, kTsStatementPass, kTsStatementPut,
        kTsStatementRepeat, kTsStatementReturn, kTsStatementHandlerWord, kTsStatementSwitch, kTsStatementThrow,
        kTsStatementTry, kTsStatementAssert, kTsStatementBreakpoint, kTsStatementCall, kTsStatementCancel,
        kTsStatementDebugDo, kTsStatementDispatch, kTsStatementDo, kTsStatementInclude, kTsStatementInsert,
        kTsStatementQuit, kTsStatementRequire, kTsStatementSend, kTsStatementWait,
    };
    for (uint16_t t_code : t_built)
    {
        TsStatement *t_statement = TsN_new_statement(t_code);
        EXPECT_NE(t_statement, nullptr) << t_code;
        delete t_statement;
    }
    // "_internal" without the environment's hook, and a code no row has.
    TsScriptNewCommandHook t_hook = Tsnewcommandhook;
    Tsnewcommandhook = nullptr;
    for (uint16_t t_code : {uint16_t(kTsStatementInternal), uint16_t(500)})
        EXPECT_EQ(TsN_new_statement(t_code), nullptr) << t_code;
    // The installer's hook makes "_internal" and nothing else.
    Tsnewcommandhook = TsModeNewCommand;
    TsStatement *t_internal = TsN_new_statement(kTsStatementInternal);
    EXPECT_NE(t_internal, nullptr);
    delete t_internal;
    EXPECT_EQ(TsN_new_statement(500), nullptr);
    Tsnewcommandhook = t_hook;
}

TEST(FactoriesTest, FunctionCodesGoToTheHook)
{
    // Codes no function row has, and the template words.
    for (uint16_t t_code : {uint16_t(59), uint16_t(102), uint16_t(177), uint16_t(kTsFunctionTemplateButton)})
        EXPECT_EQ(TsN_new_function(t_code), nullptr) << t_code;
}

TEST(FactoriesTest, BuiltFunctionCodesMakeNodes)
{
    static const uint16_t s_built[] = {
        kTsFunctionAbs, kTsFunctionArithmeticMean, kTsFunctionBackScripts, kTsFunctionDriverNames,
        kTsFunctionDrives, kTsFunctionFrontScripts, kTsFunctionInterrupt, kTsFunctionKeys, kTsFunctionLength,
        kTsFunctionLocalNames, kTsFunctionMciSendString, kTsFunctionMe, kTsFunctionParam, kTsFunctionParams,
        kTsFunctionParamCount, kTsFunctionRandom, kTsFunctionResult, kTsFunctionRound, kTsFunctionSum,
        kTsFunctionTarget, kTsFunctionTrunc, kTsFunctionVariableNames, kTsFunctionVersion, kTsFunctionUuid,
        kTsFunctionCapsLockKey, kTsFunctionExists, kTsFunctionIntersect, kTsFunctionMouse, kTsFunctionOwner,
        kTsFunctionScreenRect, kTsFunctionScreenRects, kTsFunctionSelectedText, kTsFunctionTopStack,
        kTsFunctionValue, kTsFunctionWithin, kTsFunctionControlAtLoc, kTsFunctionControlAtScreenLoc,
        kTsFunctionCopyResource, kTsFunctionHostNameToAddress, kTsFunctionQueryRegistry, kTsFunctionSetResource,
        kTsFunctionHttpProxyForUrl,
    };
    for (uint16_t t_code : s_built)
    {
        TsExpression *t_function = TsN_new_function(t_code);
        EXPECT_NE(t_function, nullptr) << t_code;
        delete t_function;
    }
}

TEST(FactoriesTest, EveryFunctionRowOfTheExpressionTableMakesANode)
{
    // The template words (kTsFunctionTemplateButton to kTsFunctionTemplateStack) are function rows that name objects,
    // not functions.
    for (uindex_t i = 0; i < table_sizes[factor_table]; i++)
    {
        const LT &t_row = table_pointers[factor_table][i];
        bool t_template = t_row.code >= kTsFunctionTemplateButton && t_row.code <= kTsFunctionTemplateStack;
        if (t_row.type != kTokenTypeFunction || t_template)
            continue;
        TsExpression *t_function = TsN_new_function(t_row.code);
        EXPECT_NE(t_function, nullptr) << t_row.text << " " << t_row.code;
        delete t_function;
    }
}

TEST(FactoriesTest, HandlerWordWhereAStatementBeginsFailsToParse)
{
    StartEngine();
    ResetEngine();
    Script t_script("on first\non second\nend second\n");
    EXPECT_FALSE(t_script.parsed());
    EXPECT_EQ(t_script.parseerrors().substr(0, 6), "166,2,");
}

} // namespace
