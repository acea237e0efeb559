// The Engine module's waits: for a time, until or while a condition holds,
// or for the next event. Each runs the screen's event wait re-entrantly, so
// pending messages (and with messages, events) are handled meanwhile.

#include "exec/engine.h"

#include "script/control.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "startup/engine_globals.h"
#include "startup/uidc.h"
#include "system/system.h"

// How often a conditional wait looks at its condition again, in seconds.
static constexpr double kTsEngineConditionStep = 0.25;

// One wait of the screen; false (with kTsExecErrorWaitAborted) when it was aborted. A wait that
// ends because the engine is quitting is no error, but the handler that
// waited stops with the others: a quit from a message handled during the
// wait is one-way too.
static bool TsEngineWaitOnce(TsExecContext &ctxt, double p_seconds, bool p_dispatch, bool p_anyevent)
{
    bool t_ended = Tsscreen != nullptr ? Tsscreen->wait(p_seconds, p_dispatch, p_anyevent) : false;
    if (Tsquit)
    {
        Tsexitall = true;
        return false;
    }
    if (t_ended || Tsabortscript)
    {
        ctxt.LegacyThrow(kTsExecErrorWaitAborted);
        return false;
    }
    return true;
}

void TsEngineExecWaitFor(TsExecContext &ctxt, double p_duration, uint16_t p_units, bool p_messages)
{
    double t_seconds = p_units == kTsEngineTimeUnitTicks          ? p_duration / 60.0
                       : p_units == kTsEngineTimeUnitMilliseconds ? p_duration / 1000.0
                                                                  : p_duration;
    // A duration that is no number waits for nothing.
    if (t_seconds != t_seconds)
        t_seconds = 0.0;
    if (p_units == kTsEngineTimeUnitNone)
        TsEngineWaitOnce(ctxt, t_seconds, p_messages, p_messages);
    else
        TsEngineWaitOnce(ctxt, t_seconds, p_messages, false);
}

// Waits in steps until the condition is [p_until_value].
static void TsEngineWaitForCondition(TsExecContext &ctxt, TsExpression *p_condition, bool p_messages,
                                     bool p_until_value)
{
    for (;;)
    {
        bool t_value = false;
        if (!ctxt.EvalExprAsBool(p_condition, kTsExecErrorWaitCondition, t_value))
            return;
        if (t_value == p_until_value)
            return;
        if (!TsEngineWaitOnce(ctxt, kTsEngineConditionStep, p_messages, true))
            return;
    }
}

void TsEngineExecWaitUntil(TsExecContext &ctxt, TsExpression *p_condition, bool p_messages)
{
    TsEngineWaitForCondition(ctxt, p_condition, p_messages, true);
}

void TsEngineExecWaitWhile(TsExecContext &ctxt, TsExpression *p_condition, bool p_messages)
{
    TsEngineWaitForCondition(ctxt, p_condition, p_messages, false);
}
