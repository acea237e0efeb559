// The statement base and the argument helpers of the command parsers that
// need nothing beyond the tokenizer.

#include "script/statement.h"

#include <cstdio>

#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/function_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/expression.h"
#include "script/parameter.h"

// The function codes of the time units.

void *TsStatement::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsStatement::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsStatement::TsStatement() : m_line(0), m_column(0), m_next(nullptr)
{
}

TsStatement::~TsStatement() = default;

Parse_status TsStatement::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    return kParseStatusNormal;
}

void TsStatement::exec_ctxt(TsExecContext &ctxt)
{
    // Every statement that can run overrides this; reaching it fails the run.
    TS_ASSERT_MISUSE(false, "exec method for statement not implemented properly");
    ctxt.SetExecStat(ES_ERROR);
}

void TsStatement::initpoint(TsScriptPoint &sp)
{
    sp.geterrorlocation(m_line, m_column);
}

// True when the current token of [sp] is "else", which is then put back.
static bool TsStatementBackupBeforeElse(TsScriptPoint &sp)
{
    const LT *t_row;
    if (sp.lookup(command_table, t_row) != kParseStatusNormal || t_row->type != kTokenTypeElse)
        return false;
    sp.backup();
    return true;
}

// Reads the next token of a modifier or parameter list into [r_class];
// [r_listed] false when the line or text ends or "else" follows (put back),
// and [p_error] when no token can be read.
static Parse_status TsStatementNextListToken(TsScriptPoint &sp, uint16_t p_error, Char_class &r_class, bool &r_listed)
{
    r_listed = false;
    Parse_status t_status = sp.next(r_class);
    if (t_status == kParseStatusEndOfLine || t_status == kParseStatusEndOfFile)
        return kParseStatusNormal;
    if (t_status != kParseStatusNormal)
    {
        Tsperror->add(p_error, sp);
        return kParseStatusError;
    }
    r_listed = !TsStatementBackupBeforeElse(sp);
    return kParseStatusNormal;
}

// After an item: the list goes on when [r_listed] and the token read was a
// separator; any other token is kTsParseErrorBadSeparator.
static Parse_status TsStatementNextListItem(TsScriptPoint &sp, uint16_t p_error, bool &r_listed)
{
    Char_class t_class;
    if (TsStatementNextListToken(sp, p_error, t_class, r_listed) != kParseStatusNormal)
        return kParseStatusError;
    if (r_listed && t_class != kCharClassSeparator)
    {
        Tsperror->add(kTsParseErrorBadSeparator, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

Parse_status TsStatement::getmods(TsScriptPoint &sp, uint16_t &x_mods)
{
    for (;;)
    {
        Char_class t_class;
        bool t_listed;
        if (TsStatementNextListToken(sp, kTsParseErrorModifierNoKey, t_class, t_listed) != kParseStatusNormal)
            return kParseStatusError;
        if (!t_listed)
            return kParseStatusNormal;

        const LT *t_row;
        uint16_t t_bit = 0;
        if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeFunction)
        {
            switch (t_row->code)
            {
            case kTsFunctionShiftKey: t_bit = kTsModifierKeyShift; break;   // shiftkey
            case kTsFunctionCommandKey: t_bit = kTsModifierKeyCommand; break;  // cmdkey, commandkey
            case kTsFunctionOptionKey: t_bit = kTsModifierKeyOption; break;  // optionkey, altkey
            case kTsFunctionControlKey: t_bit = kTsModifierKeyControl; break;  // controlkey, ctrlkey
            default: break;
            }
        }
        if (t_bit == 0)
        {
            Tsperror->add(kTsParseErrorModifierBadKey, sp);
            return kParseStatusError;
        }
        x_mods |= t_bit;

        if (TsStatementNextListItem(sp, kTsParseErrorModifierNoKey, t_listed) != kParseStatusNormal)
            return kParseStatusError;
        if (!t_listed)
            return kParseStatusNormal;
    }
}

Parse_status TsStatement::getparams(TsScriptPoint &sp, TsParameter *&r_params)
{
    r_params = nullptr;
    Char_class t_class;
    bool t_listed;
    // A first argument that cannot even be read is a parameter that fails.
    if (TsStatementNextListToken(sp, kTsParseErrorBadParameter, t_class, t_listed) != kParseStatusNormal)
        return kParseStatusError;
    if (!t_listed)
        return kParseStatusNormal;
    sp.backup();

    TsParameter *t_last = nullptr;
    for (;;)
    {
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
            return kParseStatusError;
        if (t_last == nullptr)
            r_params = t_param;
        else
            t_last->setnext(t_param);
        t_last = t_param;
        if (t_param->parse(sp) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorBadParameter, sp);
            return kParseStatusError;
        }

        if (TsStatementNextListItem(sp, kTsParseErrorBadListEnd, t_listed) != kParseStatusNormal)
            return kParseStatusError;
        if (!t_listed)
            return kParseStatusNormal;

        // Another parameter must follow on this line.
        if (sp.next(t_class) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorBadParameter, sp);
            return kParseStatusError;
        }
        sp.backup();
    }
}

Parse_status TsStatement::gettime(TsScriptPoint &sp, TsExpression *&r_exp, uint16_t &r_unit)
{
    if (sp.skip_token(factor_table, kTokenTypeIn) != kParseStatusNormal)
        return kParseStatusNormal;
    TsExpression *t_exp = nullptr;
    if (sp.parseexp(false, true, t_exp) != kParseStatusNormal)
    {
        delete t_exp;
        Tsperror->add(kTsParseErrorModifierBadTime, sp);
        return kParseStatusError;
    }
    r_exp = t_exp;

    r_unit = kTsFunctionTicks;
    Char_class t_class;
    if (sp.next(t_class) != kParseStatusNormal)
        return kParseStatusNormal;
    const LT *t_row;
    if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeFunction &&
        (t_row->code == kTsFunctionMilliseconds || t_row->code == kTsFunctionSeconds || t_row->code == kTsFunctionTicks))
        r_unit = t_row->code;
    // "second" is an ordinal in the expression table, and a unit here.
    else if (t_class == kCharClassIdentifier && sp.token_is_cstring("second"))
        r_unit = kTsFunctionSeconds;
    else
        sp.backup();
    return kParseStatusNormal;
}

void deletestatements(TsStatement *p_first)
{
    while (p_first != nullptr)
    {
        TsStatement *t_next = p_first->getnext();
        delete p_first;
        p_first = t_next;
    }
}
