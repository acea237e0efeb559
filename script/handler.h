// Handlers: one named block of an object's script (header, body, end line)
// in parsed form. A handler owns its statements and the descriptions of its
// parameters, locals and constants, resolves names for the statements
// parsed inside it, and while it runs holds the live variables of the run.

#ifndef TS_SCRIPT_HANDLER_H
#define TS_SCRIPT_HANDLER_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/tokenizer.h"
#include "script/declarations.h"

class TsStatement;
class TsExpression;
class TsVariable;
class TsContainer;
class TsVarref;
class TsParameter;
class TsHandlerlist;
class TsObject;
struct TsHandlerFrame;
struct TsNumericFunction;

// Whether a handler's numeric form (numeric_functions.h) has been looked
// for: not yet, being made, made, or there is none.
enum TsHandlerNumericState : uint8_t
{
    kTsHandlerNumericUnknown = 0,
    kTsHandlerNumericMaking = 1,
    kTsHandlerNumericMade = 2,
    kTsHandlerNumericNone = 3,
};

// The kinds of handler; also the index + 1 of a handler list's table.
enum Handler_type : uint8_t
{
    HT_UNDEFINED = 0,
    HT_MESSAGE = 1,  // "on", "command"
    HT_FUNCTION = 2, // "function"
    HT_GETPROP = 3,
    HT_SETPROP = 4,
    HT_BEFORE = 5,
    HT_AFTER = 6,
    HT_PRIVATE = 7, // the "private" keyword's code: a flag, not a kind
    HT_MAX = 6,
};

struct TsHandlerVarInfo
{
    TsNameRef name;     // owned
    TsValueRef initial; // owned; null for none
};

struct TsHandlerParamInfo
{
    TsNameRef name;     // owned, without the "@"
    bool is_reference;  // declared with "@"
};

typedef TsScriptConstant TsHandlerConstantInfo;

class TsHandler
{
public:
    TsHandler(Handler_type p_type, bool p_is_private = false);
    ~TsHandler();
    TsHandler(const TsHandler &) = delete;
    TsHandler &operator=(const TsHandler &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Reads the rest of the header (the handler word has been read) and the
    // body through the end line. [p_is_property] for "getprop" and
    // "setprop".
    Parse_status parse(TsScriptPoint &sp, bool p_is_property);
    // Binds [p_arguments] to the parameters and runs the body in [ctxt].
    Exec_stat exec(TsExecContext &ctxt, TsParameter *p_arguments);

    // [SECTION] Calls bound straight into a run's frame

    // Whether a call that knows this handler takes it may evaluate its
    // arguments straight into a frame of the run: no parameter by
    // reference, no property handler, and no pass statement (the owners of
    // a passed call are given its arguments as they were bound).
    bool bindsintoframe() const { return m_binds_into_frame; }
    // The numeric form's state and the form itself (null until made), for
    // numeric_functions.cpp, which makes and frees it.
    uint8_t getnumericstate() const { return m_numeric_state; }
    TsNumericFunction *getnumeric() const { return m_numeric; }
    void setnumeric(uint8_t p_state, TsNumericFunction *p_function)
    {
        m_numeric_state = p_state;
        m_numeric = p_function;
    }
    // Noted by the parse of a pass statement in the handler.
    void notepass()
    {
        m_may_pass = true;
        m_binds_into_frame = false;
    }
    // Takes a frame for a run with the [p_count] arguments of [p_arguments]
    // (16 at most) and evaluates them into it as a call binds them: a
    // container an argument names is read when the run starts, as exec
    // reads it. Null when an argument fails (the error thrown with
    // [p_error] after kTsExecErrorPassedValue, as the call's own binding does, the frame given
    // back), and null with no error when no frame could be had: nothing was
    // evaluated then.
    TsHandlerFrame *bindarguments(TsExecContext &ctxt, TsParameter *p_arguments, uint16_t p_count, uint16_t p_error);
    // Runs the handler of [p_object]'s own script as its exechandler does,
    // with the arguments bindarguments bound into [p_frame], which the run
    // gives back whether it starts or not. [p_passon], when given, is the
    // call site's chain: a run that ends passing or not handling binds it
    // to the arguments' values for the owners.
    Exec_stat callframe(TsObject *p_object, TsHandlerFrame *p_frame, uint16_t p_passed, TsParameter *p_passon);
    // Gives back a frame bindarguments filled for [p_passed] arguments when
    // its run does not start.
    void dropframe(TsHandlerFrame *p_frame, uint16_t p_passed);

    // [SECTION] Declarations and lookups, for the statements parsed inside

    // Appends a parameter named by the current token ("@" marks one by
    // reference); kTsParseErrorHandlerDuplicateParam for a second parameter of the same name.
    Parse_status newparam(TsScriptPoint &sp);
    // Appends a local with [p_initial] (null: none, an unquoted literal) and
    // gives a new reference to it.
    Parse_status newvar(TsNameRef p_name, TsValueRef p_initial, TsVarref *&r_varref);
    void newconstant(TsNameRef p_name, TsValueRef p_value);
    // Declares the global [p_name] for this handler.
    bool newglobal(TsNameRef p_name);
    // A new reference for [p_name]: locals, parameters, handler globals, "$"
    // globals, then the handler list; normal or no match.
    Parse_status findvar(TsNameRef p_name, TsVarref *&r_varref);
    // A new constant node for [p_name]: the handler's constants, then the
    // handler list's; normal or no match.
    Parse_status findconstant(TsNameRef p_name, TsExpression *&r_expression);

    // [SECTION] The run in progress

    // The live local of [p_index]; null when a parameter is asked for.
    // Inline: every read and store of a local asks.
    TsVariable *getvar(uint16_t p_index, bool p_is_param)
    {
        // A reference made by the parse names one of the handler's own slots.
        TS_ASSERT(p_is_param || p_index < m_nvars);
        if (p_is_param || m_live_vars == nullptr || p_index >= m_nvars)
            return nullptr;
        return m_live_vars[p_index];
    }
    // The live parameter container of [p_index]; null for a local. Inline:
    // every read of a parameter asks.
    TsContainer *getcontainer(uint16_t p_index, bool p_is_param)
    {
        TS_ASSERT(!p_is_param || m_live_params == nullptr || p_index < m_nslots);
        if (!p_is_param || m_live_params == nullptr || p_index >= m_nslots)
            return nullptr;
        return m_live_params[p_index];
    }
    uint16_t getnparams() const { return m_npassedparams; }
    // Index 0 is the handler's name; an index beyond the slots the empty
    // string; otherwise a new reference to the value of slot index - 1.
    bool getparam(TsExecContext &ctxt, uint16_t p_index, TsValueRef &r_value);
    TsVarref *getit() const { return m_it; }

    // [SECTION] Text run in the handler's scope ("do" and "value")

    // Evaluates [p_text] as one expression with this handler's names; kTsExecErrorEval
    // when it fails, status error when it does not parse (the parse errors
    // stay in Tsperror) or text follows it.
    bool eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value);
    bool eval_ctxt(TsExecContext &ctxt, TsStringRef p_text, TsExecValue &r_value);
    // Parses [p_text] as statements in this handler's scope (undeclared
    // names become locals) and runs them in a copy of [ctxt]; errors are
    // recorded at [p_line], [p_column].
    void doscript(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_line, uint16_t p_column);

    // [SECTION] Name lists

    // Comma-separated: the parameters, the locals (it and implicit ones
    // included), and the handler's globals followed by the script's globals
    // it does not declare itself.
    bool getparamnames(TsStringRef &r_list);
    bool getvariablenames(TsStringRef &r_list);
    bool getglobalnames(TsStringRef &r_list);
    // Line-separated: the parameter list, the local list, the script-local
    // list and, with [p_include_globals], the global list.
    bool getvarnames(bool p_include_globals, TsStringRef &r_list);

    // [SECTION] Accessors

    TsNameRef getname() const { return m_name; }
    Handler_type gettype() const { return m_type; }
    bool isprivate() const { return m_is_private; }
    // Set by every pass statement; the pending-message delivery clears it to
    // tell a passed message from one nobody handled.
    static bool gotpass;
    bool isproperty() const { return m_is_property; }
    bool isarray() const { return m_is_array; }
    uint16_t getfirstline() const { return m_first_line; }
    uint16_t getlastline() const { return m_last_line; }
    uint16_t getparamcount() const { return m_nparams; }
    uint16_t getlocalcount() const { return m_nvars; }
    uint16_t getexecuting() const { return m_executing; }
    TsStatement *getstatements() const { return m_statements; }
    TsHandlerlist *gethandlerlist() const { return m_handler_list; }
    const TsHandlerParamInfo &getparaminfo(uint16_t p_index) const { return m_params[p_index]; }
    const TsHandlerVarInfo &getvarinfo(uint16_t p_index) const { return m_vars[p_index]; }

private:
    Parse_status parsebody(TsScriptPoint &sp);
    // Parses [p_text] as the one expression of the whole text.
    bool parseevaltext(TsExecContext &ctxt, TsStringRef p_text, TsExpression *&r_expression);
    // A frame for a run of [p_slots] slots and the current locals: a spare
    // one when the handler keeps one, else a new one; null when memory runs
    // out.
    TsHandlerFrame *takeframe(uint16_t p_slots);
    // Empties the first [p_slots] slots and [p_vars] locals of [p_frame]
    // (by-reference slots belong to the caller and are left alone) and keeps
    // it for the next run, or frees it when enough are kept.
    void giveframe(TsHandlerFrame *p_frame, uint16_t p_slots, uint16_t p_vars);
    // A spare frame that fits a run of [p_slots] slots, else takeframe's.
    TsHandlerFrame *takeframefor(uint16_t p_slots);
    // The run of callframe in [ctxt].
    Exec_stat execframe(TsExecContext &ctxt, TsHandlerFrame *p_frame, uint16_t p_passed, TsParameter *p_passon);
    // Steps 3 to 8 of a run whose slots are bound in [p_frame]. [p_room_known]
    // when the machine stack's room was found enough in the same machine
    // frame already (the object's bracket of callframe, inline with it).
    Exec_stat runframe(TsExecContext &ctxt, TsHandlerFrame *p_frame, uint16_t p_slot_count, uint32_t p_passed,
                       TsParameter *p_passon, bool p_room_known);
    // Grows [p_frame]'s locals table to the locals a watch's condition
    // declared while the call bound its arguments; false, with the frame
    // given back and the status error, when memory runs out. Apart: it is
    // rare, and inline it would cost every run.
    bool growframevars(TsExecContext &ctxt, TsHandlerFrame *p_frame, uint16_t p_slot_count);
    // Frees the locals and constants a run's "do" declared beyond the first
    // [p_nvars] and [p_nconstants], and takes the tables back to those
    // counts. Apart: it is rare, and inline it would cost every run.
    void droprunlocals(TsHandlerFrame *p_frame, uint16_t p_nvars, uint16_t p_nconstants);
    // Binds [p_passon] to the values of the run's first slots.
    void passonvalues(TsExecContext &ctxt, TsHandlerFrame *p_frame, TsParameter *p_passon);

    TsHandlerlist *m_handler_list;   // borrowed
    TsStatement *m_statements;       // owned chain
    TsVariable **m_live_vars;        // owned by the run
    TsVariable **m_globals;          // the variables belong to the global list
    TsContainer **m_live_params;     // owned by the run (by-reference slots excepted)
    bool *m_live_param_refs;         // per slot: bound to a caller's container
    TsHandlerVarInfo *m_vars;
    TsHandlerParamInfo *m_params;
    TsScriptNameIndex m_var_names;   // position of each local in m_vars
    TsScriptNameIndex m_param_names; // position of each parameter in m_params
    uint16_t m_vars_capacity;
    uint16_t m_params_capacity;
    TsScriptNameIndex m_global_names;   // position of each handler global in m_globals
    TsScriptNameIndex m_constant_names; // position of each constant in m_constants
    uint16_t m_globals_capacity;
    uint16_t m_constants_capacity;
    TsHandlerConstantInfo *m_constants;
    uint16_t m_nglobals;
    uint16_t m_npassedparams;
    uint16_t m_nslots;
    uint16_t m_nvars;
    uint16_t m_nparams;
    uint16_t m_nconstants;
    uint16_t m_executing;
    uint16_t m_first_line;
    uint16_t m_last_line;
    TsNameRef m_name;                // owned
    bool m_is_property;
    bool m_is_array;
    bool m_is_private;
    bool m_has_reference_param; // a parameter declared with "@"
    bool m_may_pass;            // a pass statement was parsed in the handler
    bool m_binds_into_frame;    // none of the three above (bindsintoframe)
    Handler_type m_type;
    TsVarref *m_it;                  // owned
    TsHandlerFrame *m_spare_frames;    // owned: frames of finished runs, for the next runs
    uint16_t m_nspare_frames;
    uint8_t m_numeric_state;            // TsHandlerNumericState
    TsNumericFunction *m_numeric;       // owned: the numeric form, once made (numeric_functions.h)
};

// A new reference to local or parameter [p_index] of [p_handler], and to the
// fixed variable [p_variable]; null when memory runs out.
TsVarref *TsVarrefNewForHandler(TsHandler *p_handler, uint16_t p_index, bool p_is_param);
TsVarref *TsVarrefNewForVariable(TsVariable *p_variable);

// Appends a statement parsed by the line rules of handler bodies: returns
// the new statement for the token just read (a statement word, or a call of
// a script command for another identifier), unparsed; null with
// [r_not_statement] set for a command-table word that starts no statement.
TsStatement *TsHandlerNewStatementForToken(TsScriptPoint &sp, Char_class p_type, bool &r_not_statement);
// Lets [p_statement] parse itself; true when it did and no token it passed
// over failed to be read.
bool TsHandlerParseStatement(TsScriptPoint &sp, TsStatement *p_statement);

#endif
