// "edit [the] script of object [at position]": asks the environment to edit
// an object's script (any property word is taken to mean the script).

#include "commands/command_parse.h"
#include "commands/commands.h"

#include "exec/exec_engine_values.h"
#include "functions/chunk.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/keywords.h"
#include "script/statement_codes.h"

using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

namespace
{

class TsEdit : public TsStatement
{
public:
    ~TsEdit() override
    {
        delete m_object;
        delete m_at;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        sp.skip_token(factor_table, kTokenTypeThe);
        Char_class t_class;
        const LT *t_row = nullptr;
        if (sp.next(t_class) != kParseStatusNormal || t_class != kCharClassIdentifier ||
            sp.lookup(factor_table, t_row) != kParseStatusNormal || t_row->type != kTokenTypeProperty)
            return Fail(sp, kTsParseErrorEditProperty);
        if (sp.skip_token(factor_table, kTokenTypeOf) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorEditOf);
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorEditObject);
        if (SkipWord(sp, "at") && sp.parseexp(false, true, m_at) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorEditAt);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_object->getobj(ctxt, t_object, t_part, true) || t_object == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorEditObject);
            return;
        }
        TsAutoStringRef t_at;
        if (m_at != nullptr && !ctxt.EvalExprAsStringRef(m_at, kTsExecErrorEditAt, t_at.Out()))
            return;
        TsIdeExecEditScriptOfObject(ctxt, t_object, t_at);
    }

private:
    TsChunk *m_object = nullptr;
    TsExpression *m_at = nullptr; // the position, or none
};

} // namespace

TsStatement *TsIdeCommandsCreate(uint16_t p_code)
{
    return p_code == kTsStatementEdit ? new TsEdit : nullptr;
}
