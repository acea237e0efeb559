// The syntax factories: the statement codes of the control structures and
// declarations and the commands built make statements; every other code
// goes to the environment's hooks, which make nothing.

#include "../handler_support.h"

#include "functions/factories.h"
#include "script/keywords.h"
#include "script/statement.h"
#include "startup/mode_hooks.h"

using namespace handler_test;

namespace
{

TEST(FactoriesTest, StatementCodes)
{
    // break, constant, delete, exit, get, global, if, local, next, pass,
    // put, repeat, return, the handler words, switch, throw, try; assert,
    // breakpoint, call, cancel, debugdo, dispatch, do, include, insert,
    // quit, require, send, wait.
    const uint16_t t_built[] = {7,  17, 26, 38, 44, 45, 51, 60, 68, 72, 83, 92, 99, 104, 117, 118, 121,
                                5,  8,  9,  10, 23, 28, 30, 53, 54, 84, 96, 108, 132};
    for (uint16_t t_code : t_built)
    {
        TsStatement *t_statement = TsN_new_statement(t_code);
        EXPECT_NE(t_statement, nullptr) << t_code;
        delete t_statement;
    }
    // "_internal" without the environment's hook, and a code no row has.
    TsScriptNewCommandHook t_hook = Tsnewcommandhook;
    Tsnewcommandhook = nullptr;
    for (uint16_t t_code : {55, 500})
        EXPECT_EQ(TsN_new_statement(t_code), nullptr) << t_code;
    // The installer's hook makes "_internal" and nothing else.
    Tsnewcommandhook = TsModeNewCommand;
    TsStatement *t_internal = TsN_new_statement(55);
    EXPECT_NE(t_internal, nullptr);
    delete t_internal;
    EXPECT_EQ(TsN_new_statement(500), nullptr);
    Tsnewcommandhook = t_hook;
}

TEST(FactoriesTest, FunctionCodesGoToTheHook)
{
    // Codes no function row has, and the template words.
    for (uint16_t t_code : {59, 102, 177, 217})
        EXPECT_EQ(TsN_new_function(t_code), nullptr) << t_code;
}

TEST(FactoriesTest, BuiltFunctionCodesMakeNodes)
{
    for (uint16_t t_code : {1, 6, 11, 56, 57, 80, 94, 99, 101, 107, 118, 120, 158, 159, 160, 171, 175, 176, 211, 215,
                            239, 247, 248, 263, 21, 61, 95, 128, 155, 182, 183, 194, 236, 246, 252, 261, 262, 45, 93, 170, 198, 256})
    {
        TsExpression *t_function = TsN_new_function(t_code);
        EXPECT_NE(t_function, nullptr) << t_code;
        delete t_function;
    }
}

TEST(FactoriesTest, EveryFunctionRowOfTheExpressionTableMakesANode)
{
    // The template words (217 to 228) are function rows that name objects,
    // not functions.
    for (uindex_t i = 0; i < table_sizes[factor_table]; i++)
    {
        const LT &t_row = table_pointers[factor_table][i];
        if (t_row.type != kTokenTypeFunction || (t_row.code >= 217 && t_row.code <= 228))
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
