// Control structures and declarations ("if", "repeat", "switch", "try",
// "throw", "exit", "next", "pass", "break", "return", "global", "local",
// "constant"), the statement-list runners they share with handlers, and the
// runner of script command and function calls.

#ifndef TS_SCRIPT_CONTROL_H
#define TS_SCRIPT_CONTROL_H

#include <atomic>

#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/run_flags.h"
#include "script/statement.h"
#include "script/globals.h"
#include "system/system.h"

class TsVarref;
class TsParameter;
class TsHandler;

// [SECTION] Globals of running script (main thread)

// (Tsexitall, Tstrace and Tsnbreakpoints are kept in the run flags,
// script/run_flags.h.)
// Try statements in progress.
extern uint16_t Tstrylock;
// (The script's lock-errors setting, Tslockerrors, is kept with the
// interface globals of start-up.)
// The contexts of the calls in progress, outermost first; at most this many
// are recorded.
constexpr uint16_t kTsExecutionContextLimit = 100;
extern TsExecContext *Tsexecutioncontexts[kTsExecutionContextLimit];
extern uint16_t Tsnexecutioncontexts;
// The context of the innermost call in progress, or null.
extern TsExecContext *TsECptr;

// True while the debugger must be told of statements and errors: tracing
// or breakpoints. One read of the run flags, so that statement loops stay
// cheap.
inline bool TsDebuggerIsActive()
{
    return (TsRunFlagsWord() & kTsRunFlagsDebuggerMask) != 0;
}
// The debugger's hooks (script/debugger.h): a trace step, and the report of
// a failing statement, true when the debugger took it and asks for the
// statement to run again.
void TsB_trace(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column);
bool TsB_error(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column, Exec_errors p_error);

// [SECTION] Runners

// Runs the chain from [p_first] as a statement list; answers its status: 1
// at the end, 2 for next repeat, other exits as they came, 0 after adding
// [p_error] when a statement failed.
[[nodiscard]] Exec_stat TsKeywordsExecuteStatements(TsExecContext &ctxt, TsStatement *p_first, Exec_errors p_error);
// Runs a handler body: as above, but a failing statement (error, next or
// exit repeat) adds kTsExecErrorHandlerStatement with [p_name], and exits of the handler or of a
// switch end it normally. Inline: every handler run runs its body here, so
// a recursion takes no machine frame for it. [p_room_known]: the caller found
// the machine stack's room enough in the same machine frame.
inline __attribute__((always_inline)) Exec_stat TsKeywordsExecuteHandlerStatements(TsExecContext &ctxt, TsStatement *p_first,
                                                                                  uint16_t p_first_line, TsNameRef p_name,
                                                                                  bool p_room_known = false);
// The end of [p_statement] of a handler body that failed, or stopped with a
// next or exit repeat outside a loop: true when the debugger had it run
// again and the body goes on; otherwise false, with kTsExecErrorHandlerStatement added with
// [p_name] and the status the body ends with in [r_stat].
__attribute__((cold)) bool TsKeywordsHandlerStatementFailed(TsExecContext &ctxt, TsStatement *p_statement, TsNameRef p_name,
                                                          Exec_stat &r_stat);
// Runs one pass of a loop body; sets [r_done] when the loop must stop.
void TsKeywordsExecuteRepeatStatements(TsExecContext &ctxt, TsStatement *p_body, uint16_t p_line, uint16_t p_column, bool &r_done);
struct TsHandlerCallCache;

// True while the user presses the abort key combination. (Inline, as
// are the checks below: each loop pass and call looks.)
inline bool TsControlAbortKeyIsDown()
{
    return Tsscripthooks.abort_key != nullptr && Tsscripthooks.abort_key();
}
// A SIGTERM is answered where the abort key is checked (TsControlCheckPeriod),
// since a long or endless run never reaches the main loop's turn: the engine's shut-down
// runs now, and when it ends the engine every running handler stops as
// after "exit to top". True in that case.
inline bool TsControlShutDownStopsTheRun()
{
    if (!TsSignalsTerminationPending())
        return false;
    TsS_handlesignals();
    if (!Tsquit)
        return false;
    Tsexitall = true;
    return true;
}
// Loop passes and calls since the last look at the abort key; shared by
// every loop and call (the call runner too), so that nested and successive
// ones keep one rhythm. Counted up, so that a shorter period holds from the
// next pass on. A SIGTERM or an interrupt sets it to half its range (see
// TsSignalsSetPromptCounter), so that the next pass looks at the request.
// Main thread, but for that store: read and written with relaxed loads and
// stores, which are plain moves.
extern std::atomic<uint32_t> Tscontrolabortkeypasses;
// The look of TsControlCheckPeriod when the period is over: the count
// started again, then the abort key ([p_error] added when it is down), then
// a SIGTERM or an interrupt waiting. True when the run must stop.
bool TsControlCheckPeriodNow(TsExecContext &ctxt, Exec_errors p_error);
// Counts a loop pass or a call, and once a period (at once after a SIGTERM
// or an interrupt, which set the count beyond it) looks at the abort key and
// a request waiting. True when the run must stop.
inline __attribute__((always_inline)) bool TsControlCheckPeriod(TsExecContext &ctxt, Exec_errors p_error)
{
    uint32_t t_passes = Tscontrolabortkeypasses.load(std::memory_order_relaxed) + 1;
    Tscontrolabortkeypasses.store(t_passes, std::memory_order_relaxed);
    if (__builtin_expect(t_passes < Tsabortkeyperiod, 1))
        return false;
    return TsControlCheckPeriodNow(ctxt, p_error);
}

// [SECTION] Control structures

class TsIf : public TsStatement
{
public:
    TsIf();
    ~TsIf() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    TsExpression *getcondition() const { return m_condition; }
    TsStatement *getthen() const { return m_then; }
    TsStatement *getelse() const { return m_else; }

private:
    TsExpression *m_condition;
    TsStatement *m_then;
    TsStatement *m_else;
};

// The forms of "repeat" (the repeat table's codes).
enum TsRepeatForm : uint8_t
{
    kTsRepeatFormFor = 2,     // a count, or "for each" with a loop variable
    kTsRepeatFormForever = 3,
    kTsRepeatFormUntil = 5,
    kTsRepeatFormWhile = 6,
    kTsRepeatFormWith = 7,
};

class TsRepeat : public TsStatement
{
public:
    TsRepeat();
    ~TsRepeat() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    TsRepeatForm getform() const { return m_form; }
    uint16_t geteachunit() const { return m_each; }
    double getstepvalue() const { return m_step_value; }

private:
    Parse_status parsewith(TsScriptPoint &sp);
    Parse_status parseloopvariable(TsScriptPoint &sp, uint16_t p_missing_error);
    void execfor(TsExecContext &ctxt);
    void execforeach(TsExecContext &ctxt);
    void execwith(TsExecContext &ctxt);

    TsRepeatForm m_form;
    TsExpression *m_start;
    TsExpression *m_end;        // the count, condition, end value or container
    TsVarref *m_loopvar;
    double m_step_value;        // +1 or -1
    TsExpression *m_step;
    TsStatement *m_statements;
    uint16_t m_each;            // the unit of "for each"
};

class TsSwitch : public TsStatement
{
public:
    TsSwitch();
    ~TsSwitch() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsExpression *m_condition;  // null: the cases are conditions
    TsExpression **m_cases;
    TsStatement *m_statements;  // one chain for every case
    uint16_t *m_case_offsets;   // index of each case's first statement
    int16_t m_default;          // -1: none
    uint16_t m_ncases;
};

class TsTry : public TsStatement
{
public:
    TsTry();
    ~TsTry() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsStatement *m_try;
    TsStatement *m_catch;
    TsStatement *m_finally;
    TsVarref *m_errorvar;
};

class TsThrowKeyword : public TsStatement
{
public:
    TsThrowKeyword();
    ~TsThrowKeyword() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    TsExpression *m_error;
};

class TsExit : public TsStatement
{
public:
    TsExit();
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    Exec_stat m_exit; // 3, 4, 5 or 6
};

class TsNext : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;
};

class TsPass : public TsStatement
{
public:
    TsPass();
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    bool m_all;
};

class TsBreak : public TsStatement
{
public:
    void exec_ctxt(TsExecContext &ctxt) override;
};

// "return": the value becomes the result and the handler ends.
class TsReturn : public TsStatement
{
public:
    TsReturn();
    ~TsReturn() override;
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

    // The value returned (null: empty) when no URL result comes with it;
    // false for "return ... with ...".
    bool getplainvalue(TsExpression *&r_value) const
    {
        r_value = m_value;
        return m_url_result == nullptr && m_url_var == nullptr;
    }

private:
    TsExpression *m_value;      // null: empty
    TsExpression *m_url_result; // "with [url]" an expression, or null
    TsVarref *m_url_var;        // "with [url]" a variable, or null
};

// [SECTION] Declarations: they act while parsing and do nothing when run.

class TsGlobal : public TsStatement
{
public:
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;
};

class TsLocaltoken : public TsStatement
{
public:
    explicit TsLocaltoken(bool p_constant) : m_constant(p_constant) {}
    Parse_status parse(TsScriptPoint &sp) override;
    void exec_ctxt(TsExecContext &ctxt) override;

private:
    bool m_constant;
};

class TsLocalVariable : public TsLocaltoken
{
public:
    TsLocalVariable() : TsLocaltoken(false) {}
};

class TsLocalConstant : public TsLocaltoken
{
public:
    TsLocalConstant() : TsLocaltoken(true) {}
};

// [SECTION] Inline runners

inline __attribute__((always_inline)) Exec_stat TsKeywordsExecuteHandlerStatements(TsExecContext &ctxt, TsStatement *p_first,
                                                                                  uint16_t p_first_line, TsNameRef p_name,
                                                                                  bool p_room_known)
{
    if (!p_room_known && __builtin_expect(!ctxt.HasStackRoom(), 0))
    {
        ctxt.LegacyThrow(kTsExecErrorHandlerStatement, p_name);
        return ES_ERROR;
    }
    if (__builtin_expect(TsDebuggerIsActive(), 0) && p_first != nullptr)
    {
        TsB_trace(ctxt, p_first_line, 0);
        if (Tsexitall)
            return ES_NORMAL;
    }
    TsStatement *t_statement = p_first;
    if (t_statement == nullptr)
        return ES_NORMAL;
    if (__builtin_expect(TsDebuggerIsActive(), 0))
    {
        TsB_trace(ctxt, t_statement->getline(), t_statement->getcolumn());
        if (Tsexitall)
            return ES_NORMAL;
    }
    // Every statement starts with the status normal; one that ends normally
    // leaves it so.
    ctxt.SetExecStat(ES_NORMAL);
    for (;;)
    {
        ctxt.SetLineAndColumn(t_statement->getline(), t_statement->getcolumn());
        t_statement->exec_ctxt(ctxt);
        Exec_stat t_stat = ctxt.GetExecStat();
        if (__builtin_expect(t_stat != ES_NORMAL, 0))
        {
            ctxt.SetExecStat(ES_NORMAL);
            switch (t_stat)
            {
            case ES_ERROR:
            case ES_NEXT_REPEAT:
            case ES_EXIT_REPEAT:
                if (TsKeywordsHandlerStatementFailed(ctxt, t_statement, p_name, t_stat))
                    break;
                return t_stat;
            case ES_EXIT_HANDLER:
            case ES_EXIT_SWITCH:
                return ES_NORMAL;
            default:
                return t_stat;
            }
        }
        t_statement = t_statement->getnext();
        if (t_statement == nullptr)
            return ES_NORMAL;
        // An exit to top ends the list after the statement that made it; the
        // debugger is told of the next statement. One test for both.
        if (__builtin_expect((TsRunFlagsWord() & kTsRunFlagsDebuggerOrExitMask) != 0, 0))
        {
            if (Tsexitall)
                return ES_NORMAL;
            if (TsDebuggerIsActive())
            {
                TsB_trace(ctxt, t_statement->getline(), t_statement->getcolumn());
                if (Tsexitall)
                    return ES_NORMAL;
                ctxt.SetExecStat(ES_NORMAL);
            }
        }
    }
}

#endif
