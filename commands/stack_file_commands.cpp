// The stack-file commands: save (a stack to its own file or, with "as", to
// another) and revert (the top stack read back from its file). Each parses
// its words once and runs one operation of the Interface module, which
// reports a failed save in the result.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "functions/chunk.h"
#include "interface/exec_interface_stack_files.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// "save stack ["as" file]".
class TsSave : public TsStatement
{
public:
    ~TsSave() override
    {
        delete m_stack;
        delete m_file;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        m_stack = new TsChunk(false);
        if (m_stack == nullptr || m_stack->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSaveStack);
        if (SkipWord(sp, "as") && sp.parseexp(false, true, m_file) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSaveFile);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_stack->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorSaveObject);
            return;
        }
        if (t_object->gettype() != kTsObjectTypeStack)
        {
            ctxt.LegacyThrow(kTsExecErrorSaveNotStack);
            return;
        }
        if (m_file == nullptr)
        {
            TsInterfaceExecSaveStack(ctxt, t_object);
            return;
        }
        TsAutoStringRef t_file;
        if (!ctxt.EvalExprAsStringRef(m_file, kTsExecErrorSaveFile, t_file.Out()))
            return;
        TsInterfaceExecSaveStackAs(ctxt, t_object, t_file);
    }

private:
    TsChunk *m_stack = nullptr;
    TsExpression *m_file = nullptr; // the "as" file, or none
};

// "revert": the top stack as its file holds it.
class TsRevert : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override { TsInterfaceExecRevert(ctxt); }
};

} // namespace

TsStatement *TsCommandsCreateStackFiles(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementRevert: return new TsRevert;
    case kTsStatementSave: return new TsSave;
    default: return nullptr;
    }
}
