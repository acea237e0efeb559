// The script commands: statement nodes that parse their own syntax and run
// through the exec modules. The statement factory makes them by code.

#ifndef TS_COMMANDS_COMMANDS_H
#define TS_COMMANDS_COMMANDS_H

#include "script/statement.h"

class TsProperty;

// "set [the] property to value".
class TsSet : public TsStatement
{
public:
    TsSet();
    ~TsSet() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsProperty *m_target;  // the property assigned
    TsExpression *m_value; // the value
};

// The value commands (put, get, delete of variables and their chunks) by
// their command codes; null for any other code.
TsStatement *TsCommandsCreate(uint16_t p_code);

#endif
