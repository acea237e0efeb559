// replace (every occurrence of a text in a container), undo (the last
// recorded action) and redo (which does nothing).

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/exec_strings.h"
#include "functions/chunk.h"
#include "interface/exec_interface_tools.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/keywords.h"
#include "script/statement_codes.h"

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

namespace
{

// "replace pattern [with] replacement [in] container".
class TsReplace : public TsStatement
{
public:
    ~TsReplace() override
    {
        delete m_pattern;
        delete m_replacement;
        delete m_container;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_pattern) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReplaceOperand);
        // "with" and "in" are optional and the results are ignored, so the order of the three
        // operands alone decides their roles.
        SkipWord(sp, "with");
        if (sp.parseexp(false, true, m_replacement) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReplaceOperand);
        SkipWord(sp, "in");
        // The chunk is created with true, unlike the object chunks of place and print, because
        // this one is a container that is read and then written.
        m_container = new TsChunk(true);
        if (m_container == nullptr || m_container->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReplaceContainer);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // The position is set before the first operand is evaluated, so it is already in place
        // when that evaluation fails.
        ctxt.SetLineAndColumn(getline(), getcolumn());
        TsAutoStringRef t_pattern;
        if (!ctxt.EvalExprAsStringRef(m_pattern, kTsExecErrorReplacePattern, t_pattern.Out()))
            return;
        // An empty pattern would match between every two characters.
        if (TsStringIsEmpty(t_pattern))
        {
            ctxt.LegacyThrow(kTsExecErrorReplacePattern);
            return;
        }
        TsAutoStringRef t_replacement;
        if (!ctxt.EvalExprAsStringRef(m_replacement, kTsExecErrorReplaceReplacement, t_replacement.Out()))
            return;
        // A plain reference, not an auto holder: once the evaluation below succeeds, this method
        // must release it itself. A return added after that point has to release it first.
        TsStringRef t_text = nullptr;
        if (!ctxt.EvalExprAsMutableStringRef(m_container, kTsExecErrorReplaceContainer, t_text))
            return;
        TsStringsExecReplace(ctxt, t_pattern, t_replacement, t_text);
        // The replacement works on the fetched text, and the container changes only through this
        // set. If the replace raised an error, the container keeps its old contents.
        if (!ctxt.HasError())
            m_container->set(ctxt, t_text, kPrepositionTypeInto);
        // Stands outside the condition so that the text is released whether or not it was written
        // back.
        TsValueRelease(t_text);
    }

private:
    TsExpression *m_pattern = nullptr;
    TsExpression *m_replacement = nullptr;
    TsChunk *m_container = nullptr;
};

// "undo": no operands.
class TsUndoCmd : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override { TsInterfaceExecUndo(ctxt); }
};

// "redo": parses and does nothing.
class TsRedo : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override { (void)ctxt; }
};

} // namespace

// Maps three codes to their statements and gives null for others. The new object belongs to the
// caller.
TsStatement *TsCommandsCreateReplaceUndo(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementReplace:
        return new TsReplace;
    case kTsStatementUndo:
        return new TsUndoCmd;
    case kTsStatementRedo:
        return new TsRedo;
    default:
        return nullptr;
    }
}
