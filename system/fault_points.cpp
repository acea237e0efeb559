// Counted steps of file output that a test build can make fail or end the
// process at; see fault_points.h. Main thread only.

#include "system/fault_points.h"

#include <unistd.h>

#if TS_ALLOCATION_FAILURES
static uint64_t s_ts_fault_step_count = 0;
static uint64_t s_ts_fault_step = 0;
static TsSystemFaultAction s_ts_fault_action = kTsSystemFaultActionFail;
#endif

bool TsSystemSetFaultPoint(uint64_t p_step, TsSystemFaultAction p_action)
{
#if TS_ALLOCATION_FAILURES
    s_ts_fault_step_count = 0;
    s_ts_fault_step = p_step;
    s_ts_fault_action = p_action;
    return true;
#else
    (void)p_action;
    return p_step == 0;
#endif
}

uint64_t TsSystemGetFaultStepCount()
{
#if TS_ALLOCATION_FAILURES
    return s_ts_fault_step_count;
#else
    return 0;
#endif
}

bool TsSystemFaultPointPass()
{
#if TS_ALLOCATION_FAILURES
    if (++s_ts_fault_step_count != s_ts_fault_step || s_ts_fault_step == 0)
        return true;
    if (s_ts_fault_action == kTsSystemFaultActionExit)
        _exit(kTsSystemFaultExitStatus);
    return false;
#else
    return true;
#endif
}
