// The statement base: the node of every action in a parsed script, with its
// source position and the link to the next statement of its block, and the
// argument helpers that command parsers share.

#ifndef TS_SCRIPT_STATEMENT_H
#define TS_SCRIPT_STATEMENT_H

#include "foundation/foundation.h"
#include "script/tokenizer.h"

class TsExecContext;
class TsExpression;
class TsParameter;

// The modifier-key bits that getmods collects.
enum TsModifierKey : uint16_t
{
    kTsModifierKeyShift = 1,   // "shiftkey"
    kTsModifierKeyCommand = 2, // "cmdkey", "commandkey"
    kTsModifierKeyOption = 4,  // "optionkey", "altkey"
    kTsModifierKeyControl = 8, // "controlkey", "ctrlkey"
};

// The root of all statement classes. The statements of a block are a chain
// through next; a statement does not own the next one (deletestatements
// destroys a chain).
class TsStatement
{
public:
    TsStatement();
    virtual ~TsStatement();
    TsStatement(const TsStatement &) = delete;
    TsStatement &operator=(const TsStatement &) = delete;

    // Nodes are allocated through the foundation's memory functions; "new"
    // answers null when that fails.
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Reads the rest of the statement at [sp]; the base records the position
    // and answers normal.
    virtual Parse_status parse(TsScriptPoint &sp);
    // Runs the statement, leaving its outcome in the context's status. Every
    // statement whose parse can succeed overrides it; the base only reports
    // the omission on the standard error stream.
    virtual void exec_ctxt(TsExecContext &ctxt);

    // Records the error position of [sp] as the statement's own.
    void initpoint(TsScriptPoint &sp);

    // Reads a comma-separated list of modifier-key words ("shiftkey",
    // "commandkey" ...) and ORs their bits into [x_mods]. The list ends at the
    // line end or before "else", which is left unread.
    Parse_status getmods(TsScriptPoint &sp, uint16_t &x_mods);

    // The arguments of a command call: comma-separated parameters up to the
    // line end or "else" (left unread); none at all is normal. kTsParseErrorBadParameter for a
    // parameter that fails or a line end after ",", kTsParseErrorBadSeparator for a token other
    // than "," after a parameter, kTsParseErrorBadListEnd when that token cannot be read. On
    // failure the chain built so far is left at [r_params] for the caller.
    Parse_status getparams(TsScriptPoint &sp, TsParameter *&r_params);
    // When the next token is "in", an expression (kTsParseErrorModifierBadTime when it fails) and an
    // optional unit: [r_unit] becomes the function code of milliseconds (kTsFunctionMilliseconds),
    // seconds (kTsFunctionSeconds) or ticks (kTsFunctionTicks, also without a unit). Without "in"
    // nothing is read.
    Parse_status gettime(TsScriptPoint &sp, TsExpression *&r_exp, uint16_t &r_unit);

    uint16_t getline() const { return m_line; }
    uint16_t getcolumn() const { return m_column; }
    TsStatement *getnext() const { return m_next; }
    void setnext(TsStatement *p_next) { m_next = p_next; }

protected:
    uint16_t m_line;
    uint16_t m_column;
    TsStatement *m_next; // borrowed: chains are destroyed by deletestatements
};

// Destroys the chain that starts at [p_first].
void deletestatements(TsStatement *p_first);

#endif
