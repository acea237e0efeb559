// The runner of script command and function calls: binds the arguments,
// runs a private handler of the running script directly or sends the call
// along the message path of the running object, with the recursion limit,
// the abort key and the call sites' caches. The script floor reaches it
// through Tsscripthooks (script/hooks.h), which TsObjectsInstallHooks sets
// here with the object operations the script floor asks for.

#include "objects/handler_calls.h"

#include "objects/bitmap_effects.h"
#include "objects/object.h"
#include "objects/redraw.h"
#include "objects/stack_list.h"
#include "script/container.h"
#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handler_call.h"
#include "script/handler_frame.h"
#include "script/handlerlist.h"
#include "script/hooks.h"
#include "script/tools.h"
#include "script/inserted_scripts.h"
#include "script/machine_stack.h"
#include "script/debugger.h"
#include "script/numeric_functions.h"
#include "script/run_flags.h"
#include "script/parameter.h"
#include "script/parent_script.h"
#include "script/variable.h"
#include "script/varref.h"
#include "system/system.h"

// [SECTION] The object's bracket of a framed call

TS_HANDLER_CALL_INLINE Exec_stat TsHandler::callframe(TsObject *p_object, TsHandlerFrame *p_frame, uint16_t p_passed, TsParameter *p_passon)
{
    if (!p_object->beginownrun(this))
    {
        dropframe(p_frame, p_passed);
        return ES_ERROR;
    }
    TsExecContext t_ctxt(p_object, p_object->gethandlers(), this, nullptr);
    t_ctxt.SetExecStat(ES_NORMAL);
    bool t_old_trace = TsObjectBeginTrace(p_object);
    Exec_stat t_stat = execframe(t_ctxt, p_frame, p_passed, p_passon);
    TsObjectEndTrace(t_ctxt, t_old_trace);
    p_object->endownrun(t_stat);
    return t_stat;
}

// [SECTION] Calls of script commands and functions

// Nested handler runs allowed before a call fails with kTsExecErrorRecursion, so that a
// runaway recursion ends with an error rather than overflowing the stack.
constexpr uint32_t kTsCallDepthLimit = 2000;
static uint32_t s_call_depth = 0;

// Runs [p_handler] of script run without an object in a fresh context with
// the default settings, as TsObject::exechandler does for an object's.
static Exec_stat TsControlRunHandler(TsExecContext &ctxt, TsHandler *p_handler, TsParameter *p_params)
{
    // The recursion error is reported at 0, 0; the caller's position stays,
    // for the entries the callers add after it.
    if (s_call_depth >= kTsCallDepthLimit || !TsScriptStackHasRoom())
    {
        if (Tseerror != nullptr)
            Tseerror->add(kTsExecErrorRecursion, 0, 0);
        ctxt.SetExecStat(ES_ERROR);
        return ES_ERROR;
    }
    s_call_depth++;
    TsExecContext t_context(ctxt.GetObject(), ctxt.GetHandlerList(), p_handler, ctxt.GetParentScript());
    Exec_stat t_stat = p_handler->exec(t_context, p_params);
    s_call_depth--;
    return t_stat;
}

// Offers the call of script run without an object to the running handler
// list's handlers of [p_type]: 10 when none takes it.
static Exec_stat TsControlHandleInScript(TsExecContext &ctxt, Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    TsHandlerlist *t_list = ctxt.GetHandlerList();
    TsHandler *t_handler = nullptr;
    if (t_list == nullptr || t_list->findhandler(p_type, p_name, t_handler) != ES_NORMAL)
        return ES_NOT_HANDLED;
    Exec_stat t_stat = TsControlRunHandler(ctxt, t_handler, p_params);
    return t_stat;
}

static inline __attribute__((always_inline)) void TsControlRunCall(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                             uindex_t p_count, TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip,
                             bool p_is_function, TsHandlerCallCache *x_cache);

// The arguments of the outer runs of call sites that are running again
// inside their own calls, innermost last. Calls nest strictly, so a stack
// serves; it is reached by index, since an inner call may move it.
struct TsControlSavedArgument
{
    TsContainer *container;
    TsExecValue value;
};
static TsControlSavedArgument *s_saved_arguments = nullptr;
static uindex_t s_saved_argument_count = 0;
static uindex_t s_saved_argument_room = 0;

// Room beyond which an emptied stack of saved arguments is given back.
constexpr uindex_t kTsControlSavedArgumentKeep = 64;

// A call whose site's chain holds the arguments of an outer run of the
// site: they are set aside for this run and given back after it. Apart, so
// that the usual call stays small.
__attribute__((noinline)) static void TsControlRunReenteredCall(TsExecContext &ctxt, bool p_resolved,
                                                                 TsHandler *p_handler, TsParameter *p_params,
                                                                 uindex_t p_count, TsNameRef p_name, uint16_t p_line,
                                                                 uint16_t p_column, bool p_skip, bool p_is_function,
                                                                 TsHandlerCallCache *x_cache)
{
    uindex_t t_base = s_saved_argument_count;
    if (p_count > s_saved_argument_room - t_base)
    {
        uint64_t t_wanted = uint64_t(t_base) + p_count;
        if (t_wanted < uint64_t(s_saved_argument_room) * 2)
            t_wanted = uint64_t(s_saved_argument_room) * 2;
        void *t_block = s_saved_arguments;
        uindex_t t_room = s_saved_argument_room;
        if (t_wanted > UINT32_MAX ||
            !TsMemoryResizeArray(uindex_t(t_wanted), sizeof(TsControlSavedArgument), t_block, t_room))
        {
            ctxt.LegacyThrow(p_is_function ? kTsExecErrorFunctionArgument : kTsExecErrorCommandArgument);
            return;
        }
        s_saved_arguments = static_cast<TsControlSavedArgument *>(t_block);
        s_saved_argument_room = t_room;
    }
    uindex_t t_index = t_base;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext(), t_index++)
        t_param->take_binding(s_saved_arguments[t_index].container, s_saved_arguments[t_index].value);
    s_saved_argument_count = t_base + p_count;

    TsControlRunCall(ctxt, p_resolved, p_handler, p_params, p_count, p_name, p_line, p_column, p_skip, p_is_function,
                         x_cache);

    t_index = t_base;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext(), t_index++)
        t_param->restore_binding(s_saved_arguments[t_index].container, s_saved_arguments[t_index].value);
    s_saved_argument_count = t_base;
    if (t_base == 0 && s_saved_argument_room > kTsControlSavedArgumentKeep)
    {
        TsMemoryDeleteArray(s_saved_arguments);
        s_saved_arguments = nullptr;
        s_saved_argument_room = 0;
    }
}

static inline __attribute__((always_inline)) void TsControlExecCall(TsExecContext &ctxt, bool p_resolved,
                                                                    TsHandler *p_handler, TsParameter *p_params,
                                                                    TsNameRef p_name, uint16_t p_line,
                                                                    uint16_t p_column, bool p_skip, bool p_is_function,
                                                                    TsHandlerCallCache *x_cache)
{
    // A call site reached again while its own call runs (a recursion through
    // it, or an argument that calls back into it) finds the outer call's
    // arguments still bound, and the outer handler's by-reference parameters
    // are those very containers: they are set aside for the inner call and
    // given back after it.
    uindex_t t_count = 0;
    bool t_reentered = false;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
    {
        t_count++;
        t_reentered = t_reentered || t_param->isbound();
    }
    if (!t_reentered)
        TsControlRunCall(ctxt, p_resolved, p_handler, p_params, t_count, p_name, p_line, p_column, p_skip, p_is_function,
                         x_cache);
    else
        TsControlRunReenteredCall(ctxt, p_resolved, p_handler, p_params, t_count, p_name, p_line, p_column, p_skip,
                                  p_is_function, x_cache);
}

void TsKeywordsExecCommandOrFunction(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                                     TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip, bool p_is_function,
                                     TsHandlerCallCache *x_cache)
{
    TsControlExecCall(ctxt, p_resolved, p_handler, p_params, p_name, p_line, p_column, p_skip, p_is_function, x_cache);
}

void TsKeywordsEvalFunctionCall(TsExecContext &ctxt, TsFuncref &x_call, TsExecValue &r_value)
{
    TsNameRef t_name = x_call.getname();
    TsControlExecCall(ctxt, false, nullptr, x_call.getarguments(), t_name, x_call.getline(), x_call.getcolumn(), false,
                      true, x_call.getcache());
    Exec_stat t_stat = ctxt.GetExecStat();
    if (t_stat != ES_NORMAL && t_stat != ES_EXIT_HANDLER && t_stat != ES_PASS)
    {
        ctxt.LegacyThrow(kTsExecErrorFunctionCall, t_name);
        return;
    }
    ctxt.SetExecStat(ES_NORMAL);
    // A number returned unboxed stays unboxed: boxing it would make the same
    // number as a value.
    double t_number;
    if (Tsresult != nullptr && Tsresult->getdouble(t_number))
    {
        r_value.double_value = t_number;
        r_value.type = kTsExecValueTypeDouble;
        return;
    }
    TsValueRef t_result;
    if (Tsresult == nullptr || !Tsresult->copyasvalueref(t_result))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value.valueref_value = t_result;
    r_value.type = kTsExecValueTypeValueRef;
}

void TsKeywordsExecCommandCall(TsExecContext &ctxt, TsParameter *p_params, TsNameRef p_name, uint16_t p_line,
                               uint16_t p_column, TsHandlerCallCache *x_cache)
{
    TsControlExecCall(ctxt, false, nullptr, p_params, p_name, p_line, p_column, false, false, x_cache);
}

// The look-up of TsControlFindInObject, apart: a call site mostly finds its
// cache valid.
__attribute__((noinline)) static TsHandler *TsControlLookInObject(TsObject *p_object, Handler_type p_type,
                                                                  TsNameRef p_name, TsHandlerCallCache *x_cache)
{
    TsHandler *t_found = p_object->findhandler(p_type, p_name);
    TsHandlerlist *t_list = p_object->gethandlers();
    if (x_cache != nullptr && t_list != nullptr)
    {
        x_cache->serial = t_list->getserial();
        x_cache->handler = t_found;
    }
    return t_found;
}

// The handler of [p_type] named [p_name] in [p_object]'s script, or null;
// remembered in [x_cache] (when given) with the list's serial.
static inline TsHandler *TsControlFindInObject(TsObject *p_object, Handler_type p_type, TsNameRef p_name,
                                               TsHandlerCallCache *x_cache)
{
    TsHandlerlist *t_list = p_object->gethandlers();
    if (x_cache != nullptr && t_list != nullptr && x_cache->serial == t_list->getserial())
        return x_cache->handler;
    return TsControlLookInObject(p_object, p_type, p_name, x_cache);
}

// The start of every call: the context becomes the running one at the call's
// position and is recorded in the list of contexts while there is room;
// answers whether it was recorded.
static inline bool TsControlEnterCall(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column)
{
    TsECptr = &ctxt;
    ctxt.SetLineAndColumn(p_line, p_column);
    if (Tsnexecutioncontexts >= kTsExecutionContextLimit)
        return false;
    Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    return true;
}

// A direct call of [p_handler] with [p_arguments] bound: no handler follows
// it, so a handler that passes or fails makes the call's error.
static inline Exec_stat TsControlRunDirect(TsExecContext &ctxt, TsObject *p_object, TsHandler *p_handler,
                                           TsParameter *p_arguments, TsParentScriptUse *p_use, TsNameRef p_name,
                                           uint16_t p_line, uint16_t p_column, bool p_is_function)
{
    Exec_stat t_stat;
    if (p_object != nullptr && p_use != nullptr)
        t_stat = p_object->execparenthandler(p_handler, p_arguments, p_use);
    else
        t_stat = p_object != nullptr ? p_object->exechandler(p_handler, p_arguments)
                                     : TsControlRunHandler(ctxt, p_handler, p_arguments);
    if (t_stat == ES_ERROR || t_stat == ES_PASS)
    {
        ctxt.SetLineAndColumn(p_line, p_column);
        ctxt.LegacyThrow(p_is_function ? kTsExecErrorFunctionCall : kTsExecErrorCommandHandler, p_name);
        if (p_object != nullptr && Tserrorptr == nullptr)
            Tserrorptr = p_object;
        return ES_ERROR;
    }
    return t_stat == ES_EXIT_HANDLER ? ES_NORMAL : t_stat;
}

// A command call's outcome once the message path is done: a command that
// nobody handled, that passed to the end or that failed is the call's
// error; an exit from its handler is a normal end.
static inline Exec_stat TsControlCommandOutcome(TsExecContext &ctxt, Exec_stat p_stat, TsNameRef p_name,
                                                uint16_t p_line, uint16_t p_column)
{
    if (p_stat == ES_ERROR || p_stat == ES_PASS || p_stat == ES_NOT_HANDLED || p_stat == ES_NOT_FOUND)
    {
        ctxt.SetLineAndColumn(p_line, p_column);
        ctxt.LegacyThrow(kTsExecErrorCommandHandler, p_name);
        return ES_ERROR;
    }
    return p_stat == ES_EXIT_HANDLER ? ES_NORMAL : p_stat;
}

// The end of every call: the context recorded for the call is popped, the
// outcome left in the context and the call site's bound arguments cleared.
static inline __attribute__((always_inline)) void TsControlLeaveCall(TsExecContext &ctxt, bool p_pushed, TsExecContext *p_saved_ecptr,
                                      Exec_stat p_stat, TsParameter *p_params)
{
    if (p_pushed)
        Tsnexecutioncontexts--;
    TsECptr = p_saved_ecptr;
    if (p_stat == ES_NORMAL || p_stat == ES_EXIT_HANDLER || p_stat == ES_PASS)
        ctxt.SetExecStat(ES_NORMAL);
    else
        ctxt.SetExecStat(p_stat);
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
        if (t_param->isbound())
            t_param->clear_argument();
}

// Arguments a call binds in a chain of its own at most; a call with more
// binds them in its call site's chain.
constexpr uindex_t kTsControlOwnArgumentLimit = 8;

// Emptied parameters of finished calls, for the chains of the next ones:
// off the machine stack, so that a recursion reaches as deep as before, and
// never moved while a call holds them. A few stay when no call runs.
static TsParameter *s_spare_arguments = nullptr;
static uindex_t s_spare_argument_count = 0;
static uindex_t s_own_chain_depth = 0;
constexpr uindex_t kTsControlSpareArgumentLimit = 64;
constexpr uindex_t kTsControlSpareArgumentRest = 8;

static TsParameter *TsControlTakeArgument()
{
    TsParameter *t_argument = s_spare_arguments;
    if (t_argument == nullptr)
        return new TsParameter();
    s_spare_arguments = t_argument->getnext();
    s_spare_argument_count--;
    t_argument->setnext(nullptr);
    return t_argument;
}

// Empties and keeps (or frees) the chain [p_first].
static void TsControlGiveArguments(TsParameter *p_first)
{
    while (p_first != nullptr)
    {
        TsParameter *t_next = p_first->getnext();
        p_first->clear_argument();
        if (s_spare_argument_count < kTsControlSpareArgumentLimit)
        {
            p_first->setnext(s_spare_arguments);
            s_spare_arguments = p_first;
            s_spare_argument_count++;
        }
        else
            delete p_first;
        p_first = t_next;
    }
    while (s_own_chain_depth == 0 && s_spare_argument_count > kTsControlSpareArgumentRest)
    {
        TsParameter *t_spare = s_spare_arguments;
        s_spare_arguments = t_spare->getnext();
        s_spare_argument_count--;
        delete t_spare;
    }
}

// [SECTION] Numeric functions

// Whether a function call made by [p_object]'s script to [p_handler]'s name
// reaches [p_handler], of [p_object]'s script, first and for certain: a
// private handler is called directly; a public one is the first the message
// path reaches when no front script comes before and the object's own
// handling is plain.
static bool TsControlNumericReaches(TsObject *p_object, TsHandler *p_handler)
{
    if (p_object->gethandlers() == nullptr || p_object->gethandlers() != p_handler->gethandlerlist() ||
        p_object->findhandler(HT_FUNCTION, p_handler->getname()) != p_handler)
        return false;
    return p_handler->isprivate() || (Tsfrontscripts == nullptr && p_object->handlesselfplainly());
}

// What TsControlRunNumeric did with a call.
enum TsControlNumericOutcome : uint8_t
{
    kTsControlNumericNotTaken, // the call may not take the numeric form
    kTsControlNumericRan,      // it ran so
    kTsControlNumericGivenUp,  // it began so and was given up: the usual run makes it again
};

// Usual runs in progress of calls whose numeric run was given up. Inside
// one, no call takes the numeric form: a run given up deep in a recursion
// (an overflow, the stack's room) would otherwise be begun again, and given
// up again, by every call on the way down to it.
static uint32_t s_numeric_reruns = 0;

// Runs the call of [p_handler] of [p_object]'s script, whose [p_count]
// arguments are bound in [p_frame], in the handler's numeric form
// (script/numeric_functions.h) when it has one and the call may take it: no
// debugger, watch, trace, message watcher or exit to top to follow the
// runs, numbers for every argument, each call in the form known to reach
// its handler. Ran: its answer is in the result variable as a return
// leaves it and the frame is given back; otherwise nothing is done, for the
// usual run.
__attribute__((noinline)) static TsControlNumericOutcome TsControlRunNumeric(TsExecContext &ctxt, TsObject *p_object,
                                                          TsHandler *p_handler, TsHandlerFrame *p_frame,
                                                          uint16_t p_count)
{
    // (An exit to top in progress, which a quit leaves set, stops every
    // statement list of the usual run at once.)
    if (Tsmessagemessages || Tstracestackptr != nullptr || Tsresult == nullptr ||
        (TsRunFlagsWord() & (kTsRunFlagsDebuggerOrWatchMask | kTsRunFlagsDebuggerOrExitMask)) != 0 ||
        p_frame->unbound != 0)
        return kTsControlNumericNotTaken;
    TsNumericFunction *t_form = TsNumericFunctionOf(p_handler);
    if (t_form == nullptr || p_count != TsNumericFunctionParameterCount(t_form))
        return kTsControlNumericNotTaken;
    TsNumericValue t_arguments[kTsNumericArgumentLimit];
    for (uint16_t i = 0; i < p_count; i++)
    {
        TsContainer *t_slot = p_frame->slots[i];
        if (p_frame->refs[i] || t_slot == nullptr || t_slot->getpathlength() != 0 ||
            !t_slot->getvariable()->getdouble(t_arguments[i].number))
            return kTsControlNumericNotTaken;
        t_arguments[i].literal = nullptr;
    }
    bool t_valid = false;
    if (!TsNumericFunctionKnownValidity(t_form, p_object, Tsmessagepathserial, t_valid) &&
        !TsNumericFunctionValidate(t_form, p_object, Tsmessagepathserial, TsControlNumericReaches, t_valid))
        return kTsControlNumericNotTaken;
    if (!t_valid)
        return kTsControlNumericNotTaken;

    // The limits the object's bracket would apply to each of the runs.
    if (Tsobjectrundepth >= kTsObjectRunDepthLimit || !TsScriptStackHasRoom())
        return kTsControlNumericNotTaken;
    TsNumericLimits t_limits;
    t_limits.depth_room = kTsObjectRunDepthLimit - Tsobjectrundepth;
    t_limits.stack_floor = Tsscriptstacklimit;
    if (Tscheckstack)
    {
        uintptr_t t_here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        uintptr_t t_in_use = TsScriptStackInUse(Tsstackbottom);
        if (t_in_use >= Tsrecursionlimit || t_here < Tsrecursionlimit - t_in_use)
            return kTsControlNumericNotTaken;
        uintptr_t t_floor = t_here - (Tsrecursionlimit - t_in_use);
        if (t_floor > t_limits.stack_floor)
            t_limits.stack_floor = t_floor;
    }
    TsNumericValue t_result;
    uint32_t t_depth = 0;
    if (!TsNumericFunctionRun(t_form, t_arguments, t_limits, t_result, t_depth))
        return kTsControlNumericGivenUp;

    // The answer, as the outermost run's return leaves it: a number, or a
    // literal's text.
    TsExecValue t_value = {};
    if (t_result.literal != nullptr)
    {
        t_value.valueref_value = TsValueRetain(t_result.literal->gettext());
        t_value.type = kTsExecValueTypeValueRef;
    }
    else
    {
        t_value.double_value = t_result.number;
        t_value.type = kTsExecValueTypeDouble;
    }
    Tsresult->clear();
    if (!Tsresult->give_value(ctxt, t_value))
    {
        // The usual run starts with the result cleared too.
        Tsresult->clear();
        return kTsControlNumericGivenUp;
    }
    // Past 255 nested runs of an object, closing no longer frees scripts.
    if (p_object->getscriptdepth() + t_depth >= 255)
        Tsfreescripts = false;
    p_handler->dropframe(p_frame, p_count);
    return kTsControlNumericRan;
}

// A known call of a handler of the running object (no behaviour's) whose
// arguments were evaluated into [p_frame] of its run: the rest of
// TsControlRunKnownCall.
static inline __attribute__((always_inline)) void TsControlRunFramedCall(TsExecContext &ctxt, TsObject *p_object,
                                                                         TsHandler *p_handler, TsHandlerFrame *p_frame,
                                                                         bool p_direct, TsParameter *p_params,
                                                                         uint16_t p_count, TsNameRef p_name,
                                                                         uint16_t p_line, uint16_t p_column,
                                                                         bool p_is_function)
{
    // 5. Record the context while the call runs.
    TsExecContext *t_saved_ecptr = TsECptr;
    bool t_pushed = TsControlEnterCall(ctxt, p_line, p_column);

    // The call site's chain is bound only for the owners.
    TsParameter *t_bound = nullptr;
    Exec_stat t_stat;
    // A numeric function's run never passes nor fails.
    TsControlNumericOutcome t_numeric = kTsControlNumericNotTaken;
    if (p_is_function && s_numeric_reruns == 0 && p_handler->getnumericstate() != kTsHandlerNumericNone)
        t_numeric = TsControlRunNumeric(ctxt, p_object, p_handler, p_frame, p_count);
    if (t_numeric == kTsControlNumericGivenUp)
        s_numeric_reruns++;
    if (t_numeric == kTsControlNumericRan)
        t_stat = ES_NORMAL;
    else if (p_direct)
    {
        // 7. A direct call: passing is an error, since no handler follows.
        t_stat = p_handler->callframe(p_object, p_frame, p_count, nullptr);
        if (t_stat == ES_ERROR || t_stat == ES_PASS)
        {
            ctxt.SetLineAndColumn(p_line, p_column);
            ctxt.LegacyThrow(p_is_function ? kTsExecErrorFunctionCall : kTsExecErrorCommandHandler, p_name);
            if (Tserrorptr == nullptr)
                Tserrorptr = p_object;
            t_stat = ES_ERROR;
        }
        else if (t_stat == ES_EXIT_HANDLER)
            t_stat = ES_NORMAL;
    }
    else
    {
        // 8. The message path as the object's own handling takes it; a run
        // that passes or does not handle binds the call site's chain for
        // the owners.
        bool t_old_dynamic = Tsdynamicpath;
        Tsdynamicpath = Tsdynamiccard != nullptr;
        t_stat = p_handler->callframe(p_object, p_frame, p_count, p_params);
        if (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED)
        {
            t_bound = p_params;
            t_stat = p_object->handleowners(p_is_function ? HT_FUNCTION : HT_MESSAGE, p_name, p_params, p_object,
                                            t_stat);
        }
        else if (t_stat == ES_ERROR && Tserrorptr == nullptr)
            Tserrorptr = p_object;
        Tsdynamicpath = t_old_dynamic;
        if (!p_is_function)
            t_stat = TsControlCommandOutcome(ctxt, t_stat, p_name, p_line, p_column);
    }
    if (t_numeric == kTsControlNumericGivenUp)
        s_numeric_reruns--;

    // 9. Pop, then leave the outcome in the context.
    TsControlLeaveCall(ctxt, t_pushed, t_saved_ecptr, t_stat, t_bound);
}

// TsControlRunKnownCall for a handler that does not bind into its run's
// frame: the arguments are bound in a chain of the call's own. Apart, so
// that the runner's own frame stays small.
__attribute__((noinline)) static void TsControlRunChainedCall(TsExecContext &ctxt, TsHandler *p_handler, bool p_direct,
                                                              TsParentScriptUse *p_use, TsParameter *p_params,
                                                              TsNameRef p_name, uint16_t p_line, uint16_t p_column,
                                                              bool p_is_function)
{
    Handler_type t_type = p_is_function ? HT_FUNCTION : HT_MESSAGE;
    TsObject *t_object = ctxt.GetObject();

    // 4. Bind the arguments: containers by reference, values otherwise.
    TsParameter *t_arguments = nullptr;
    TsParameter *t_last = nullptr;
    Exec_errors t_error = p_is_function ? kTsExecErrorFunctionArgument : kTsExecErrorCommandArgument;
    bool t_debugging = TsDebuggerIsActive();
    s_own_chain_depth++;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
    {
        TsParameter *t_argument = TsControlTakeArgument();
        if (t_argument == nullptr)
        {
            ctxt.LegacyThrow(t_error);
            s_own_chain_depth--;
            TsControlGiveArguments(t_arguments);
            return;
        }
        if (t_last != nullptr)
            t_last->setnext(t_argument);
        else
            t_arguments = t_argument;
        t_last = t_argument;
        TsContainer *t_container = nullptr;
        if (t_param->evalcontainer(ctxt, t_container))
        {
            t_argument->set_argument_container(t_container);
            continue;
        }
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        bool t_evaluated;
        if (t_debugging)
            t_evaluated = ctxt.TryToEvaluateParameter(t_param, p_line, p_column, t_error, t_value);
        else
            t_evaluated = TsExpressionEvalArgument(ctxt, t_param->getexp(), t_error, t_value);
        if (!t_evaluated)
        {
            TsExecTypeRelease(t_value);
            s_own_chain_depth--;
            TsControlGiveArguments(t_arguments);
            return;
        }
        t_argument->give_exec_argument(t_value);
    }

    // 5. Record the context while the call runs.
    TsExecContext *t_saved_ecptr = TsECptr;
    bool t_pushed = TsControlEnterCall(ctxt, p_line, p_column);

    Exec_stat t_stat;
    if (p_direct)
    {
        // 7. A direct call: passing is an error, since no handler follows.
        t_stat = TsControlRunDirect(ctxt, t_object, p_handler, t_arguments, p_use, p_name, p_line, p_column,
                                    p_is_function);
    }
    else
    {
        // 8. The message path as the object's own handling takes it: its
        // handler, then, when that passes, its owners, which may offer the
        // call to any script and so are given the call site's chain.
        bool t_old_dynamic = Tsdynamicpath;
        Tsdynamicpath = Tsdynamiccard != nullptr;
        t_stat = t_object->exechandler(p_handler, t_arguments);
        if (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED)
        {
            TsParameter *t_argument = t_arguments;
            for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
            {
                TsContainer *t_container = nullptr;
                TsExecValue t_value;
                t_argument->take_binding(t_container, t_value);
                t_param->restore_binding(t_container, t_value);
                t_argument = t_argument->getnext();
            }
            t_stat = t_object->handleowners(t_type, p_name, p_params, t_object, t_stat);
        }
        else if (t_stat == ES_ERROR && Tserrorptr == nullptr)
        {
            // All the owners' handling does with an outcome that is not to
            // be passed on.
            Tserrorptr = t_object;
        }
        Tsdynamicpath = t_old_dynamic;
        if (!p_is_function)
            t_stat = TsControlCommandOutcome(ctxt, t_stat, p_name, p_line, p_column);
    }

    // 9. Pop, then leave the outcome in the context.
    TsControlLeaveCall(ctxt, t_pushed, t_saved_ecptr, t_stat, p_params);
    s_own_chain_depth--;
    TsControlGiveArguments(t_arguments);
}

// The outcome of the direct run of [p_handler] ([p_direct]) or of its
// message path's first handler, [p_handler] of the running object itself,
// as TsControlRunCall leaves it; [p_params] are the call site's
// [p_count] arguments, none bound.
static inline __attribute__((always_inline)) void TsControlRunKnownCall(TsExecContext &ctxt, TsHandler *p_handler,
                                                                        bool p_direct, TsParentScriptUse *p_use,
                                                                        TsParameter *p_params, uindex_t p_count,
                                                                        TsNameRef p_name, uint16_t p_line,
                                                                        uint16_t p_column, bool p_is_function)
{
    // The handler's own run frame takes the arguments as they are
    // evaluated when the handler is of the running object's own script and
    // the owners can never be given them, while no debugger or watch
    // follows the binding.
    TsObject *t_object = ctxt.GetObject();
    if (__builtin_expect(p_handler->bindsintoframe() && t_object != nullptr && p_use == nullptr &&
                         (TsRunFlagsWord() & kTsRunFlagsDebuggerOrWatchMask) == 0, 1))
    {
        TsHandlerFrame *t_frame = p_handler->bindarguments(
            ctxt, p_params, uint16_t(p_count), p_is_function ? kTsExecErrorFunctionArgument : kTsExecErrorCommandArgument);
        if (__builtin_expect(t_frame != nullptr, 1))
        {
            TsControlRunFramedCall(ctxt, t_object, p_handler, t_frame, p_direct, p_params, uint16_t(p_count), p_name,
                                   p_line, p_column, p_is_function);
            return;
        }
        if (ctxt.HasError())
            return;
    }
    TsControlRunChainedCall(ctxt, p_handler, p_direct, p_use, p_params, p_name, p_line, p_column, p_is_function);
}

// The rest of a call that takes the whole message path, or whose
// arguments its call site's chain holds: apart, so that the known calls'
// runner stays small.
__attribute__((noinline)) static void TsControlRunMessageCall(TsExecContext &ctxt, TsHandler *p_direct,
                                                               TsParentScriptUse *p_use, TsParameter *p_params,
                                                               TsNameRef p_name, uint16_t p_line, uint16_t p_column,
                                                               bool p_skip, bool p_is_function)
{
    Handler_type t_type = p_is_function ? HT_FUNCTION : HT_MESSAGE;
    TsObject *t_object = ctxt.GetObject();

    // 4. Bind the arguments: containers by reference, values otherwise.
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
    {
        TsContainer *t_container = nullptr;
        if (t_param->evalcontainer(ctxt, t_container))
        {
            t_param->set_argument_container(t_container);
            continue;
        }
        if (t_param->isbound())
            t_param->clear_argument();
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        if (!ctxt.TryToEvaluateParameter(t_param, p_line, p_column,
                                         p_is_function ? kTsExecErrorFunctionArgument : kTsExecErrorCommandArgument, t_value))
        {
            for (TsParameter *t_bound = p_params; t_bound != t_param; t_bound = t_bound->getnext())
                t_bound->clear_argument();
            return;
        }
        t_param->give_exec_argument(t_value);
    }

    // 5. Record the context while the call runs.
    TsExecContext *t_saved_ecptr = TsECptr;
    bool t_pushed = TsControlEnterCall(ctxt, p_line, p_column);

    Exec_stat t_stat;
    if (p_skip)
        t_stat = ES_NOT_HANDLED;
    else if (p_direct != nullptr)
    {
        // 7. A direct call: passing is an error, since no handler follows.
        t_stat = TsControlRunDirect(ctxt, t_object, p_direct, p_params, p_use, p_name, p_line, p_column, p_is_function);
    }
    else
    {
        // 8. The message path of the running object: the front scripts,
        // then its script and its owners, with the dynamic path on while a
        // dynamic card is set (behaviours and library stacks join the path
        // through the objects' own handling). Script run without an object
        // has only its own handler list.
        if (t_object != nullptr)
        {
            Exec_stat t_front = TsU_dofrontscripts(t_type, p_name, p_params);
            bool t_old_dynamic = Tsdynamicpath;
            Tsdynamicpath = Tsdynamiccard != nullptr;
            t_stat = t_front;
            if (t_front == ES_PASS || t_front == ES_NOT_HANDLED)
            {
                t_stat = t_object->handle(t_type, p_name, p_params, t_object);
                // Passed by a front script and taken by nobody after it.
                if (t_front == ES_PASS && t_stat == ES_NOT_HANDLED)
                    t_stat = ES_PASS;
            }
            Tsdynamicpath = t_old_dynamic;
        }
        else
            t_stat = TsControlHandleInScript(ctxt, t_type, p_name, p_params);
        if (!p_is_function)
            t_stat = TsControlCommandOutcome(ctxt, t_stat, p_name, p_line, p_column);
    }

    // 9. Pop, then leave the outcome in the context.
    TsControlLeaveCall(ctxt, t_pushed, t_saved_ecptr, t_stat, p_params);
}

static inline __attribute__((always_inline)) void TsControlRunCall(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                             uindex_t p_count, TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip,
                             bool p_is_function, TsHandlerCallCache *x_cache)
{
    Handler_type t_type = p_is_function ? HT_FUNCTION : HT_MESSAGE;
    // The abort key and a SIGTERM are looked at in the loops' rhythm (a
    // recursion is a loop too; a SIGTERM makes the next call look).
    if (TsControlCheckPeriod(ctxt, kTsExecErrorCallAbort))
        return;
    // A call site that chose a known handler for the running object before
    // chooses it again while nothing that calls reach has changed since.
    TsHandler *t_first = nullptr;
    bool t_direct_call = false;
    TsParentScriptUse *t_use = nullptr;
    if (!p_resolved && !p_skip && x_cache != nullptr && x_cache->known_serial == Tsmessagepathserial &&
        x_cache->known_object == ctxt.GetObject() && ctxt.GetParentScript() == nullptr)
    {
        // 3. (as below)
        if (p_is_function && Tsexitall && !Tsquit)
            Tsexitall = false;
        t_first = x_cache->known_handler;
        t_direct_call = x_cache->known_direct;
    }
    else
    {
        // 2. A private handler of the running object's script is called
        // directly: of the behaviour's script when a behaviour's handler is
        // running. Script run without an object looks in the running handler
        // list.
        TsObject *t_object = ctxt.GetObject();
        t_use = ctxt.GetParentScript();
        TsObject *t_behavior = t_use != nullptr && t_use->GetParent() != nullptr ? t_use->GetParent()->GetObject() : nullptr;
        if (t_behavior == nullptr)
            t_use = nullptr;
        TsHandler *t_direct = p_handler;
        TsHandler *t_found = nullptr;
        if (!p_resolved)
        {
            if (t_behavior != nullptr)
                t_found = TsControlFindInObject(t_behavior, t_type, p_name, x_cache);
            else if (t_object != nullptr)
                t_found = TsControlFindInObject(t_object, t_type, p_name, x_cache);
            else if (ctxt.GetHandlerList() == nullptr || ctxt.GetHandlerList()->findhandler(t_type, p_name, t_found) != ES_NORMAL)
                t_found = nullptr;
            if (t_found != nullptr && t_found->isprivate())
                t_direct = t_found;
        }

        // 3. A function call starts afresh after an exit to top, but not once
        // the engine is quitting: a quit or a termination request made inside
        // a call must still stop the expression that made the call. The
        // flag is written only when set: the run flags are read as one word
        // just after, and a byte stored into that word an instant before
        // makes the read wait for the store.
        if (p_is_function && Tsexitall && !Tsquit)
            Tsexitall = false;

        // The handler that takes the call is known before the arguments are
        // bound when it is called directly, or when the message path would
        // reach the running object's own public handler first (no front
        // scripts, no behaviour, nothing before the object's own handling).
        // Then nothing but that handler reads the arguments, and they are bound
        // in a chain of this call's own: the call site's chain, which every
        // activation of the site shares, is left alone, so a recursion through
        // the site has nothing to set aside.
        if (p_skip)
            t_first = nullptr;
        else if (t_direct != nullptr)
            t_first = t_direct;
        else if (t_found != nullptr && t_use == nullptr && t_object != nullptr && Tsfrontscripts == nullptr &&
                 t_object->handlesselfplainly())
            t_first = t_found;
        // (The call site's arguments hold nothing now: those of an outer run
        // of the site have been set aside.)
        if (t_first == nullptr || p_count > kTsControlOwnArgumentLimit)
        {
            TsControlRunMessageCall(ctxt, t_direct, t_use, p_params, p_name, p_line, p_column, p_skip, p_is_function);
            return;
        }
        t_direct_call = t_direct != nullptr;
        if (!p_resolved && !p_skip && x_cache != nullptr && t_use == nullptr && t_object != nullptr &&
            ctxt.GetParentScript() == nullptr)
        {
            x_cache->known_serial = Tsmessagepathserial;
            x_cache->known_object = t_object;
            x_cache->known_handler = t_first;
            x_cache->known_direct = t_direct_call;
        }
    }
    TsControlRunKnownCall(ctxt, t_first, t_direct_call, t_use, p_params, p_count, p_name, p_line, p_column,
                          p_is_function);
}

// [SECTION] The object operations of the script floor

static Exec_stat TsObjectsHookMessage(TsObject *p_object, TsNameRef p_name, TsParameter *p_params, bool p_changedefault)
{
    return p_object->message(p_name, p_params, p_changedefault, false, false);
}

static Exec_stat TsObjectsHookHandle(TsObject *p_object, Handler_type p_type, TsNameRef p_name, TsParameter *p_params,
                                     TsObject *p_passing)
{
    return p_object->handle(p_type, p_name, p_params, p_passing);
}

static bool TsObjectsHookNames(TsObject *p_object, uint32_t p_which, TsValueRef &r_value)
{
    return p_object->names(p_which, r_value);
}

static TsObject *TsObjectsHookStack(TsObject *p_object)
{
    return p_object->getstack();
}

static TsParentScriptUse *TsObjectsHookParentScriptUse(TsObject *p_object)
{
    return p_object->getparentscriptuse();
}

static TsHandlerlist *TsObjectsHookHandlers(TsObject *p_object)
{
    return p_object->gethandlers();
}

static void TsObjectsHookSetBehaviorState(TsObject *p_object, bool p_on)
{
    p_object->setstate(p_on, kTsObjectStateBehavior);
}

static bool TsObjectsHookGetCustomProperty(TsExecContext &ctxt, TsObject *p_object, TsNameRef p_set, TsNameRef p_prop,
                                           TsExecValue &r_value)
{
    return p_object->getcustomprop(ctxt, p_set, p_prop, r_value);
}

static bool TsObjectsHookSetCustomProperty(TsExecContext &ctxt, TsObject *p_object, TsNameRef p_set, TsNameRef p_prop,
                                           TsExecValue p_value)
{
    return p_object->setcustomprop(ctxt, p_set, p_prop, p_value);
}

static TsNameRef TsObjectsHookDefaultPropertySet(TsObject *p_object)
{
    return p_object->getdefaultpropsetname();
}

static void TsObjectsHookToolChanged(TsExecContext &ctxt, uint32_t p_code, TsStringRef p_name)
{
    if (p_code == T_BROWSE && Tsstacks != nullptr)
        Tsstacks->restartidle();
    if (ctxt.GetObject() != nullptr)
        ctxt.GetObject()->message_with_valueref_args(TsNAME("newTool"), p_name);
}

void TsObjectsInstallHooks()
{
    Tsscripthooks.exec_command_or_function = TsKeywordsExecCommandOrFunction;
    Tsscripthooks.eval_function_call = TsKeywordsEvalFunctionCall;
    Tsscripthooks.exec_command_call = TsKeywordsExecCommandCall;
    Tsscripthooks.object_message = TsObjectsHookMessage;
    Tsscripthooks.object_handle = TsObjectsHookHandle;
    Tsscripthooks.object_names = TsObjectsHookNames;
    Tsscripthooks.object_stack = TsObjectsHookStack;
    Tsscripthooks.object_parent_script_use = TsObjectsHookParentScriptUse;
    Tsscripthooks.object_handlers = TsObjectsHookHandlers;
    Tsscripthooks.object_set_behavior_state = TsObjectsHookSetBehaviorState;
    Tsscripthooks.object_get_custom_property = TsObjectsHookGetCustomProperty;
    Tsscripthooks.object_set_custom_property = TsObjectsHookSetCustomProperty;
    Tsscripthooks.object_default_property_set = TsObjectsHookDefaultPropertySet;
    Tsscripthooks.tool_changed = TsObjectsHookToolChanged;
    Tsscripthooks.screen_force_unlock = TsRedrawForceUnlockScreen;
    Tsscripthooks.screen_save_lock = TsRedrawSaveLockScreen;
    Tsscripthooks.screen_restore_lock = TsRedrawRestoreLockScreen;
    TsBitmapEffectsInstallHooks();
}
