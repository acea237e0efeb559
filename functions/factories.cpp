// The syntax factories. The statement factory builds the control structures
// and declarations, the handler keywords' error statement and "return"; the
// command classes of the other statement codes, and every built-in
// function, arrive with the command and function modules; codes nobody
// here builds go to the environment's hooks.

#include "functions/factories.h"

#include "commands/commands.h"
#include "functions/chunk.h"
#include "functions/functions.h"

#include "script/control.h"
#include "script/errors.h"
#include "script/globals.h"
#include "functions/is_there.h"
#include "functions/operators.h"
#include "script/statement_codes.h"

// A handler keyword ("on", "function" ...) where a statement begins: most
// often the previous handler lacks its end line. Its parse always fails.
class TsScriptError : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return kParseStatusError;
    }
};

TsScriptNewCommandHook Tsnewcommandhook = nullptr;

TsStatement *TsN_new_statement(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementBreak:
        return new TsBreak;
    case kTsStatementSet:
        return new TsSet;
    case kTsStatementAdd:
        return new TsAdd;
    case kTsStatementSubtract:
        return new TsSubtract;
    case kTsStatementMultiply:
        return new TsMultiply;
    case kTsStatementDivide:
        return new TsDivide;
    case kTsStatementCombine:
        return new TsCombine;
    case kTsStatementSplit:
        return new TsSplit;
    case kTsStatementUnion:
        return new TsArrayUnionCmd;
    case kTsStatementIntersect:
        return new TsArrayIntersectCmd;
    case kTsStatementConstant:
        return new TsLocalConstant;
    case kTsStatementExit:
        return new TsExit;
    case kTsStatementGlobal:
        return new TsGlobal;
    case kTsStatementIf:
        return new TsIf;
    case kTsStatementLocal:
        return new TsLocalVariable;
    case kTsStatementNext:
        return new TsNext;
    case kTsStatementPass:
        return new TsPass;
    case kTsStatementRepeat:
        return new TsRepeat;
    case kTsStatementReturn:
        return new TsReturn;
    case kTsStatementHandlerWord:
        return new TsScriptError;
    case kTsStatementSwitch:
        return new TsSwitch;
    case kTsStatementThrow:
        return new TsThrowKeyword;
    case kTsStatementTry:
        return new TsTry;
    default:
    {
        TsStatement *t_command = TsCommandsCreate(p_code);
        if (t_command == nullptr && Tsnewcommandhook != nullptr)
            t_command = Tsnewcommandhook(p_code);
        return t_command;
    }
    }
}

TsExpression *TsN_new_function(uint16_t p_code)
{
    TsExpression *t_function = TsFunctionsCreate(p_code);
    return t_function != nullptr ? t_function : TsModeNewFunction(p_code);
}

TsExpression *TsN_new_chunk(bool p_destination)
{
    return new TsChunk(p_destination);
}

TsExpression *TsN_new_operator(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsOperatorIs:
        return new TsIs;
    case kTsOperatorThere:
        return new TsThere;
    default:
        return TsOperatorNew(p_code);
    }
}

TsExpression *TsModeNewFunction(uint16_t p_code)
{
    return nullptr;
}
