// Calls of script handlers by name: TsComref, the statement of a command
// call ("doSomething 1, 2"), and TsFuncref, the expression of a function
// call ("total(x, y)"). Both hold only the name and the arguments; the call
// is resolved afresh each time it runs.

#ifndef TS_SCRIPT_HANDLER_CALL_H
#define TS_SCRIPT_HANDLER_CALL_H

#include "script/expression.h"
#include "script/statement.h"

class TsParameter;
class TsObject;

// What a call site's last look for a handler of its name in the running
// object's script found, with the serial its handler list had then: while
// the running object's list still has that serial, the look would find the
// same again.
struct TsHandlerCallCache
{
    uint64_t serial = 0;          // 0: nothing remembered
    TsHandler *handler = nullptr; // what was found, or null for nothing
    // The handler the site's last call made from [known_object] (running
    // its own script, no behaviour) knew before binding its arguments, and
    // whether it called it directly, with the serial of what calls reach
    // then (Tsmessagepathserial): while the serial stays, a call from that
    // object chooses the same.
    uint64_t known_serial = 0; // 0: nothing remembered
    TsObject *known_object = nullptr;
    TsHandler *known_handler = nullptr;
    bool known_direct = false;
};

class TsFuncref : public TsExpression
{
public:
    // Holds a new reference to [p_name]; no arguments yet.
    explicit TsFuncref(TsNameRef p_name);
    ~TsFuncref() override;
    // Reads the parenthesised arguments; kTsParseErrorFunctionArguments when they do not parse.
    Parse_status parse(TsScriptPoint &sp, bool p_the) override;
    // Runs the call and gives a copy of the result variable; a call that
    // does not end normally (or by exit or pass) is kTsExecErrorFunctionCall.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;

    TsNameRef getname() const { return m_name; }
    TsParameter *getarguments() const { return m_params; }
    TsHandlerCallCache *getcache() { return &m_cache; }

private:
    TsNameRef m_name;         // owned
    TsParameter *m_params;    // owned chain
    TsHandlerCallCache m_cache; // the last look for the handler in the running script
};

class TsComref : public TsStatement
{
public:
    explicit TsComref(TsNameRef p_name);
    ~TsComref() override;
    // Reads the arguments up to the line end or "else"; kTsParseErrorCommandArguments when they do not
    // parse.
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    TsNameRef getname() const { return m_name; }

private:
    TsNameRef m_name;
    TsParameter *m_params;
    TsHandlerCallCache m_cache; // the last look for the handler in the running script
};

// Destroys a chain of parameters with their expressions, containers and
// values.
void TsParameterChainDelete(TsParameter *p_first);

#endif
