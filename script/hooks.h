// What the script floor asks of the floors above it: the syntax factories
// and the global property table (functions/ and commands/), the calls of
// script handlers along the message path and the few object operations the
// script core needs (objects/), two operations of the exec modules, and the
// screen's services (the screen interface, startup/).
// Every hook is a plain function pointer in Tsscripthooks; the objects
// floor sets its entries in TsObjectsInstallHooks (objects/handler_calls.h),
// start-up the screen's services in TsStartupInstallHooks (startup/hooks.h),
// the commands and functions floor the others in TsFunctionsInstallHooks
// (commands/engine_hooks.h); TsEngineInstallHooks calls all three once, before
// X_init, in every program and in the test programs that run scripts.
// While an entry is null the script floor makes nothing of that kind
// (factories answer null, object operations answer nothing, calls find no
// handler).

#ifndef TS_SCRIPT_HOOKS_H
#define TS_SCRIPT_HOOKS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

enum Exec_stat : int32_t;
enum Handler_type : uint8_t;
class TsExecContext;
class TsExpression;
class TsFuncref;
class TsObject;
class TsHandler;
class TsHandlerlist;
class TsParameter;
class TsParentScriptUse;
class TsStatement;
class TsVarref;
struct TsExecValue;
struct TsHandlerCallCache;
struct TsPropertyInfo;
struct TsPropertySyntaxClassRow;

// What a call does while the objects floor has not installed the call
// runner: no handler can take it, so a command call ends not handled and a
// function call fails with the function-call error. The call hooks start
// as these, so that the hot path calls without a test.
void TsScriptExecCallWithoutRunner(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                                   TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip, bool p_is_function,
                                   TsHandlerCallCache *x_cache);
void TsScriptEvalFunctionCallWithoutRunner(TsExecContext &ctxt, TsFuncref &x_call, TsExecValue &r_value);
void TsScriptExecCommandCallWithoutRunner(TsExecContext &ctxt, TsParameter *p_params, TsNameRef p_name, uint16_t p_line,
                                          uint16_t p_column, TsHandlerCallCache *x_cache);

struct TsScriptHooks
{
    // [SECTION] Syntax: set by TsFunctionsInstallHooks (commands/engine_hooks.cpp)

    // A new, unparsed statement for the command code [p_code]; null when
    // nobody knows the code.
    TsStatement *(*new_statement)(uint16_t p_code);
    // A new built-in function node for [p_code]; null for an unknown code.
    TsExpression *(*new_function)(uint16_t p_code);
    // A new chunk expression; [p_destination]: one naming a place to store
    // into, where a bare word is a variable.
    TsExpression *(*new_chunk)(bool p_destination);
    // A new operator node for operator code [p_code] with its rank set;
    // null for any other code.
    TsExpression *(*new_operator)(uint16_t p_code);
    // A new node for the comma of an item list.
    TsExpression *(*new_item)();

    // [SECTION] Chunk expressions: set by TsFunctionsInstallHooks
    // (commands/engine_hooks.cpp). [p_chunk] is a node new_chunk made.

    // The number of objects of [p_type] (with [p_qualifier]) in [p_chunk]'s
    // container; false with an error in ctxt when it names none.
    bool (*chunk_count)(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_type, uint32_t p_qualifier,
                        uint32_t &r_count);
    // The object (and part) [p_chunk] names, as a property reference and as
    // the object forms take it ([p_recursive]: through a reference held in
    // a container).
    bool (*chunk_object_for_property)(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object,
                                      uint32_t &r_part);
    bool (*chunk_object)(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object, uint32_t &r_part,
                         bool p_recursive);
    // Property [p_which] (key [p_index]) of what [p_chunk] names, read and set.
    bool (*chunk_get_property)(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_which, TsNameRef p_index,
                               bool p_effective, TsExecValue &r_value);
    bool (*chunk_set_property)(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_which, TsNameRef p_index,
                               bool p_effective, TsExecValue p_value);
    // The object a text names when it is a whole object reference with
    // literal selectors only; and the same where the text may go on after
    // the reference (unless [p_strict_end]), which also says when the text
    // is no object reference at all.
    bool (*chunk_resolve_text)(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object, uint32_t &r_part);
    bool (*chunk_resolve_value)(TsExecContext &ctxt, TsStringRef p_text, bool p_strict_end, TsObject *&r_object,
                                uint32_t &r_part, bool &r_parse_failed);

    // [SECTION] Global properties: set by TsFunctionsInstallHooks
    // (functions/property_table.h)

    // Every global property's row in search order, and their syntax classes
    // ordered by property code.
    const TsPropertyInfo *property_table;
    uint32_t property_table_size;
    const TsPropertySyntaxClassRow *property_syntax_classes;
    uint32_t property_syntax_class_count;
    // The value of the property form [p_function] of a function (the date,
    // the long files, the screenRect ...) with the adjective [p_which] and
    // [p_effective]; an error in ctxt for a form that has none.
    void (*eval_function_property)(TsExecContext &ctxt, uint16_t p_function, uint32_t p_which, bool p_effective,
                                   TsExecValue &r_value);

    // [SECTION] Handler calls: set by TsObjectsInstallHooks (objects/handler_calls.cpp)

    // Carries out a call of the script command or function [p_name]: see
    // TsKeywordsExecCommandOrFunction in script/control.h.
    void (*exec_command_or_function)(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                                     TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip,
                                     bool p_is_function, TsHandlerCallCache *x_cache) = TsScriptExecCallWithoutRunner;
    // A call site's call of a function, and of a command, by name.
    void (*eval_function_call)(TsExecContext &ctxt, TsFuncref &x_call,
                               TsExecValue &r_value) = TsScriptEvalFunctionCallWithoutRunner;
    void (*exec_command_call)(TsExecContext &ctxt, TsParameter *p_params, TsNameRef p_name, uint16_t p_line,
                              uint16_t p_column, TsHandlerCallCache *x_cache) = TsScriptExecCommandCallWithoutRunner;

    // [SECTION] Objects: set by TsObjectsInstallHooks (objects/handler_calls.cpp)

    // Sends [p_name] to [p_object] (TsObject::message with its defaults but
    // the default-changing flag [p_changedefault]).
    Exec_stat (*object_message)(TsObject *p_object, TsNameRef p_name, TsParameter *p_params, bool p_changedefault);
    // [p_object]'s handling of a message or function call (TsObject::handle).
    Exec_stat (*object_handle)(TsObject *p_object, Handler_type p_type, TsNameRef p_name, TsParameter *p_params,
                               TsObject *p_passing);
    // The name or id form [p_which] of [p_object] as a new value.
    bool (*object_names)(TsObject *p_object, uint32_t p_which, TsValueRef &r_value);
    // The stack [p_object] belongs to.
    TsObject *(*object_stack)(TsObject *p_object);
    // [p_object]'s behaviour in use (null for none), and its parsed handler
    // list (null while unparsed).
    TsParentScriptUse *(*object_parent_script_use)(TsObject *p_object);
    TsHandlerlist *(*object_handlers)(TsObject *p_object);
    // Marks ([p_on]) or unmarks [p_object] as a button serving as a behaviour.
    void (*object_set_behavior_state)(TsObject *p_object, bool p_on);
    // [p_object]'s custom property [p_prop] of set [p_set], read and set; and
    // the name of its current property set.
    bool (*object_get_custom_property)(TsExecContext &ctxt, TsObject *p_object, TsNameRef p_set, TsNameRef p_prop,
                                       TsExecValue &r_value);
    bool (*object_set_custom_property)(TsExecContext &ctxt, TsObject *p_object, TsNameRef p_set, TsNameRef p_prop,
                                       TsExecValue p_value);
    TsNameRef (*object_default_property_set)(TsObject *p_object);
    // The tool became [p_name] (code [p_code]): the browse tool restarts the
    // stacks' idle messages, and the running object is sent "newTool".
    void (*tool_changed)(TsExecContext &ctxt, uint32_t p_code, TsStringRef p_name);
    // The screen lock: forced off, its count saved and restored.
    void (*screen_force_unlock)();
    void (*screen_save_lock)(uint16_t &r_count);
    void (*screen_restore_lock)(uint16_t p_count);

    // [SECTION] Exec: set by TsFunctionsInstallHooks (the Network module)

    // "return [p_value] for value|error [p_url_result]", and the form naming
    // a variable that holds the url result.
    void (*return_value_and_url_result)(TsExecContext &ctxt, TsValueRef p_value, TsValueRef p_url_result);
    void (*return_value_and_url_result_from_var)(TsExecContext &ctxt, TsValueRef p_value, TsVarref *p_variable);

    // [SECTION] The message box: set by TsFunctionsInstallHooks (exec/engine_values.cpp)

    // With windows, the project's "Message Box" stack opens and shows
    // [p_text] in the first field of its card; false when the project has
    // no such stack (the text then goes to the standard output stream).
    bool (*show_in_message_box)(TsExecContext &ctxt, TsStringRef p_text);

    // [SECTION] The screen's services: set by TsStartupInstallHooks
    // (TsUIDCInstallHooks, startup/uidc.cpp), over whatever screen Tsscreen
    // holds. While null no
    // key is held, no text is a colour, nothing waits and nothing is queued.

    // Whether the abort key combination is held.
    bool (*abort_key)();
    // The colour [p_text] names (a colour name, a "#" form, a palette number).
    bool (*parse_color)(TsStringRef p_text, TsColor &r_color);
    // The lockMoves setting the screen keeps (false and ignored while null).
    bool (*get_lock_moves)();
    void (*set_lock_moves)(bool p_lock);
    // The screen's event wait, up to [p_seconds]: true when the engine is
    // quitting. Set by X_init once it has made the screen
    // (TsUIDCInstallWaitHook, startup/uidc.cpp); null before, when nothing
    // waits (the debugger stops, a visual effect runs on).
    bool (*wait)(double p_seconds, bool p_dispatch, bool p_anyevent);
    // The pending-message queue: queues [p_name] for [p_object] with the
    // non-null strings as arguments; drops the queued messages of [p_object]
    // (of [p_name] only, when given); queues "idle" for [p_object] after the
    // idle rate.
    void (*delay_message)(TsObject *p_object, TsNameRef p_name, TsStringRef p_first, TsStringRef p_second);
    void (*cancel_messages)(TsObject *p_object, TsNameRef p_name);
    void (*schedule_idle)(TsObject *p_object);

    // [SECTION] The debugger: set by the Interface module's start
    // (TsInterfaceInitialize, interface/global_properties.cpp)

    // The object a breakpoint or watch line names, resolved as scripts
    // resolve object references; while null no line resolves.
    bool (*resolve_object)(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object);
};

// The hooks; null (the calls: the fallbacks above) until the floors above
// install them. Not reset by X_clear_globals.
extern TsScriptHooks Tsscripthooks;

// The syntax factories as the parsers call them: null while the factory is
// not installed.
inline TsStatement *TsScriptNewStatement(uint16_t p_code)
{
    return Tsscripthooks.new_statement != nullptr ? Tsscripthooks.new_statement(p_code) : nullptr;
}
inline TsExpression *TsScriptNewFunction(uint16_t p_code)
{
    return Tsscripthooks.new_function != nullptr ? Tsscripthooks.new_function(p_code) : nullptr;
}
inline TsExpression *TsScriptNewChunk(bool p_destination)
{
    return Tsscripthooks.new_chunk != nullptr ? Tsscripthooks.new_chunk(p_destination) : nullptr;
}
inline TsExpression *TsScriptNewOperator(uint16_t p_code)
{
    return Tsscripthooks.new_operator != nullptr ? Tsscripthooks.new_operator(p_code) : nullptr;
}
// The object operations and chunk resolutions for callers off the hot
// paths: while the hook is null they answer nothing (no name, no stack, no
// behaviour, no handlers, no object) and change nothing.
inline bool TsScriptObjectNames(TsObject *p_object, uint32_t p_which, TsValueRef &r_value)
{
    return Tsscripthooks.object_names != nullptr && Tsscripthooks.object_names(p_object, p_which, r_value);
}
inline TsObject *TsScriptObjectStack(TsObject *p_object)
{
    return Tsscripthooks.object_stack != nullptr ? Tsscripthooks.object_stack(p_object) : nullptr;
}
inline void TsScriptObjectSetBehaviorState(TsObject *p_object, bool p_on)
{
    if (Tsscripthooks.object_set_behavior_state != nullptr)
        Tsscripthooks.object_set_behavior_state(p_object, p_on);
}
inline TsParentScriptUse *TsScriptObjectParentScriptUse(TsObject *p_object)
{
    return Tsscripthooks.object_parent_script_use != nullptr ? Tsscripthooks.object_parent_script_use(p_object) : nullptr;
}
inline TsHandlerlist *TsScriptObjectHandlers(TsObject *p_object)
{
    return Tsscripthooks.object_handlers != nullptr ? Tsscripthooks.object_handlers(p_object) : nullptr;
}
inline bool TsScriptChunkObject(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object, uint32_t &r_part,
                                bool p_recursive)
{
    return Tsscripthooks.chunk_object != nullptr && Tsscripthooks.chunk_object(ctxt, p_chunk, r_object, r_part, p_recursive);
}
inline bool TsScriptChunkResolveText(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object, uint32_t &r_part)
{
    return Tsscripthooks.chunk_resolve_text != nullptr && Tsscripthooks.chunk_resolve_text(ctxt, p_text, r_object, r_part);
}
inline bool TsScriptChunkResolveValue(TsExecContext &ctxt, TsStringRef p_text, bool p_strict_end, TsObject *&r_object,
                                      uint32_t &r_part, bool &r_parse_failed)
{
    if (Tsscripthooks.chunk_resolve_value == nullptr)
    {
        r_parse_failed = true;
        return false;
    }
    return Tsscripthooks.chunk_resolve_value(ctxt, p_text, p_strict_end, r_object, r_part, r_parse_failed);
}
inline TsExpression *TsScriptNewItem()
{
    return Tsscripthooks.new_item != nullptr ? Tsscripthooks.new_item() : nullptr;
}

#endif
