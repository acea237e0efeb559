// The statement factory. It builds the control structures and
// declarations, the handler keywords' error statement and "return"; the
// command classes of the other statement codes arrive with the command
// modules; codes nobody here builds go to the environment's hook.

#include "commands/statement_factory.h"

#include "commands/commands.h"
#include "script/control.h"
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
