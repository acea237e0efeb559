// The statement base and the argument helpers of the command parsers that
// need nothing beyond the tokenizer.

#include "script/statement.h"

#include <cstdio>

#include "script/errors.h"
#include "script/globals.h"

// Parse errors of the helpers here.
constexpr uint16_t kStatementErrorBadModifier = 393;    // a word that is no modifier key
constexpr uint16_t kStatementErrorBadModifierEnd = 396; // a token other than "," after a modifier
constexpr uint16_t kStatementErrorNoModifier = 397;     // no token where a modifier should be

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

TsStatement::~TsStatement()
{
}

Parse_status TsStatement::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    return kParseStatusNormal;
}

void TsStatement::exec_ctxt(TsExecContext &ctxt)
{
    fprintf(stderr, "ERROR: exec method for statement not implemented properly\n");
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

Parse_status TsStatement::getmods(TsScriptPoint &sp, uint16_t &x_mods)
{
    for (;;)
    {
        Char_class t_class;
        Parse_status t_status = sp.next(t_class);
        if (t_status == kParseStatusEndOfLine || t_status == kParseStatusEndOfFile)
            return kParseStatusNormal;
        if (t_status != kParseStatusNormal)
        {
            Tsperror->add(kStatementErrorNoModifier, sp);
            return kParseStatusError;
        }
        if (TsStatementBackupBeforeElse(sp))
            return kParseStatusNormal;

        const LT *t_row;
        uint16_t t_bit = 0;
        if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeFunction)
        {
            switch (t_row->code)
            {
            case 200: t_bit = kTsModifierKeyShift; break;   // shiftkey
            case 39: t_bit = kTsModifierKeyCommand; break;  // cmdkey, commandkey
            case 154: t_bit = kTsModifierKeyOption; break;  // optionkey, altkey
            case 44: t_bit = kTsModifierKeyControl; break;  // controlkey, ctrlkey
            default: break;
            }
        }
        if (t_bit == 0)
        {
            Tsperror->add(kStatementErrorBadModifier, sp);
            return kParseStatusError;
        }
        x_mods |= t_bit;

        t_status = sp.next(t_class);
        if (t_status == kParseStatusEndOfLine || t_status == kParseStatusEndOfFile)
            return kParseStatusNormal;
        if (t_status != kParseStatusNormal)
        {
            Tsperror->add(kStatementErrorNoModifier, sp);
            return kParseStatusError;
        }
        if (TsStatementBackupBeforeElse(sp))
            return kParseStatusNormal;
        if (t_class != kCharClassSeparator)
        {
            Tsperror->add(kStatementErrorBadModifierEnd, sp);
            return kParseStatusError;
        }
    }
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
