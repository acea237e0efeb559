// Numeric functions: a compact form of the function handlers that only
// compute with numbers, run without the handler-run protocol.
//
// A function handler takes this form when its body is made of "if" with a
// comparison for condition, "else" and "return", and its expressions only
// read its parameters and number literals, add, subtract, multiply, group
// and call function handlers of the same script that take this form too,
// with as many arguments as they declare parameters. Such a run has no
// effect but its answer: it reads no variable but its parameters, sets
// none, sends nothing and makes nothing. So a run may be given up at any
// point (an operation that would fail, a value that is no number, a
// recursion at its limit, the abort key or a signal waiting) and the call
// made again the usual way, which then does all the usual run does,
// errors and limits included, from the same arguments.
//
// The object floor decides when a call may take this way (the call is
// known to reach the handler, no debugger, watch, trace or message watcher
// follows it, and every call in the form reaches the handler it names):
// objects/handler_calls.cpp.

#ifndef TS_SCRIPT_NUMERIC_FUNCTIONS_H
#define TS_SCRIPT_NUMERIC_FUNCTIONS_H

#include "foundation/foundation.h"

class TsHandler;
class TsLiteralNumber;
class TsObject;

// Arguments a numeric function takes at most.
constexpr uint16_t kTsNumericArgumentLimit = 8;

// A value of a numeric run: a number, and when the value is a number
// literal's text (a literal passed or returned where no number is
// expected, as the usual run gives it), that literal.
struct TsNumericValue
{
    double number;
    const TsLiteralNumber *literal;
};

struct TsNumericFunction;

// The numeric form of [p_handler], made the first time it is asked for
// (with the forms of the handlers it calls); null when the handler has
// none or memory ran out making it. The form belongs to the handler.
TsNumericFunction *TsNumericFunctionOf(TsHandler *p_handler);
// Frees a form TsNumericFunctionOf made.
void TsNumericFunctionDelete(TsNumericFunction *p_function);

// The number of parameters [p_function] declares (the arguments a call
// gives it).
uint16_t TsNumericFunctionParameterCount(const TsNumericFunction *p_function);

// Whether the object [p_object] whose script holds [p_function] was last
// found, with the message path's serial [p_serial], to have every call in
// the form (and in the forms it calls) reach the handler it names: then
// [r_valid] says so.
bool TsNumericFunctionKnownValidity(const TsNumericFunction *p_function, TsObject *p_object, uint64_t p_serial,
                                    bool &r_valid);
// Checks every call in [p_function]'s form and in the forms it calls with
// [p_reaches] (whether a function call made by [p_object]'s script to the
// handler's name reaches that very handler), and remembers the answer for
// [p_object] and [p_serial]. False when memory ran out (nothing
// remembered then).
bool TsNumericFunctionValidate(TsNumericFunction *p_function, TsObject *p_object, uint64_t p_serial,
                               bool (*p_reaches)(TsObject *p_object, TsHandler *p_handler), bool &r_valid);

// What bounds a numeric run, from the state the usual run would start in.
struct TsNumericLimits
{
    // Nested runs the usual way still allows (its depth limit less the runs
    // in progress).
    uint32_t depth_room;
    // The lowest machine stack address a run may start at: the stack's
    // room and the recursion limit's.
    uintptr_t stack_floor;
};

// Runs [p_function] with [p_arguments] (as many as it declares). True with
// its answer in [r_result] and the deepest nesting reached (1 for the call
// itself) in [r_depth]; false when the run was given up, with no effect.
bool TsNumericFunctionRun(const TsNumericFunction *p_function, const TsNumericValue *p_arguments,
                          const TsNumericLimits &p_limits, TsNumericValue &r_result, uint32_t &r_depth);

#endif
