// Handler lists: the parsed script of one object, its handlers sorted into
// one table per handler type, and the script-level declarations (script
// locals, script globals, script constants) that handlers resolve names
// through.

#ifndef TS_SCRIPT_HANDLERLIST_H
#define TS_SCRIPT_HANDLERLIST_H

#include "script/handler.h"
#include "script/declarations.h"

class TsObject;
class TsVariable;

// One table of handlers, sorted after a successful parse.
struct TsHandlerArray
{
    uint32_t count;
    uint32_t capacity; // handlers the block has room for
    TsHandler **items; // owned
};

typedef TsScriptConstant TsHandlerlistConstant;

class TsHandlerlist
{
public:
    TsHandlerlist();
    ~TsHandlerlist();
    TsHandlerlist(const TsHandlerlist &) = delete;
    TsHandlerlist &operator=(const TsHandlerlist &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Deletes every handler and declaration.
    void reset();
    // Parses [p_script] of [p_object] (which may be null); false with the
    // errors in Tsperror, innermost first. A failed list must be discarded.
    bool parse(TsObject *p_object, TsStringRef p_script);

    // The handler of [p_type] named [p_name] (caselessly): ES_NORMAL, or
    // ES_NOT_FOUND with none.
    Exec_stat findhandler(Handler_type p_type, TsNameRef p_name, TsHandler *&r_handler);
    // A number no other list and no other state of this list's handler
    // tables has had: it changes whenever a handler is added or the list is
    // reset, so that a lookup remembered with it is known to be still the
    // lookup's answer.
    uint64_t getserial() const { return m_serial; }

    // A new reference to a script local, script global, "msg", "each" or "$"
    // global named [p_name]; [p_skip_uql] passes over script locals still
    // holding their own name. Normal or no match.
    Parse_status findvar(TsNameRef p_name, bool p_skip_uql, TsVarref *&r_varref);
    // Declares a script local; [p_initialise] gives it [p_initial] (or its
    // own name when null) at once.
    Parse_status newvar(TsNameRef p_name, TsValueRef p_initial, TsVarref *&r_varref, bool p_initialise);
    Parse_status findconstant(TsNameRef p_name, TsExpression *&r_expression);
    void newconstant(TsNameRef p_name, TsValueRef p_value);
    bool newglobal(TsNameRef p_name);

    // Comma-separated lists of the script locals in declaration order and of
    // the script globals.
    bool getlocalnames(TsStringRef &r_list);
    bool getglobalnames(TsStringRef &r_list);
    // A context without a handler has no scope to run text in: both fail
    // with the status error and no entry.
    bool eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value);
    void doscript(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_line, uint16_t p_column);

    uint16_t getnglobals() const { return m_nglobals; }
    TsVariable *getglobal(uint16_t p_index) const { return m_globals[p_index]; }
    uint16_t getnvars() const { return m_nvars; }
    // Script local [p_index] in declaration order and its initial value
    // (borrowed; null when it has none or the index is past the end).
    TsVariable *getscriptlocal(uint16_t p_index) const;
    TsValueRef getscriptlocalinit(uint16_t p_index) const;
    TsObject *getobject() const { return m_object; }
    uint32_t gethandlercount(Handler_type p_type) const { return m_handlers[p_type - 1].count; }

    // The script locals of the previous parse while a parse runs with
    // Tspreservevariables set, so that a re-declared local keeps its value;
    // none otherwise.
    static TsVariable **s_old_variables;
    static uint32_t s_old_variable_count;
    static TsScriptNameIndex s_old_variable_names; // the position of each in s_old_variables

private:
    void newserial();
    // findhandler's search of the sorted table.
    Exec_stat searchhandler(Handler_type p_type, TsNameRef p_name, TsHandler *&r_handler);
    bool addhandler(TsHandler *p_handler);
    bool parselines(TsScriptPoint &sp);
    void sort();

    TsHandlerArray m_handlers[HT_MAX];
    TsScriptNameIndex m_handler_names[HT_MAX]; // while parsing: the names of each table, to find repeats
    TsObject *m_object;                   // borrowed
    TsVariable *m_vars;                   // owned chain through the variables' next
    TsVariable **m_globals;               // the variables belong to the global list
    TsHandlerlistConstant *m_constants;
    uint16_t m_nglobals;
    uint16_t m_nconstants;
    uint16_t m_nvars;
    TsValueRef *m_var_inits;              // owned, one per script local; null for none
    TsVariable **m_var_table;             // the script locals again, by position, for m_var_names
    TsVariable *m_vars_last;              // the end of the m_vars chain
    TsScriptNameIndex m_var_names;        // the position of each script local
    uint16_t m_var_inits_capacity;
    uint16_t m_var_table_capacity;
    TsScriptNameIndex m_global_names;     // the position of each script global
    TsScriptNameIndex m_constant_names;   // the position of each script constant
    uint16_t m_globals_capacity;
    uint16_t m_constants_capacity;
    uint64_t m_serial;             // see getserial
    // The last look findhandler made, kept until the tables change: the
    // same name again (the common case of a call repeated) is answered
    // without the search.
    TsNameRef m_last_name;         // owned; null when nothing is kept
    TsHandler *m_last_handler;     // what the look found, or null
    Handler_type m_last_type;
};

// Appends the text of [p_name] to the mutable [x_list], after [p_separator]
// unless the list is still empty.
[[nodiscard]] bool TsHandlerlistAppendName(TsStringRef x_list, TsNameRef p_name, char p_separator);

#endif
