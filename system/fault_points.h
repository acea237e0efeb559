// Fault points for tests of what a failure or a kill half-way through
// writing a file leaves on disk. Test builds (TS_ALLOCATION_FAILURES) count
// the steps of file output: each write to a file handle over stdio, each
// flush and sync, and each rename that replaces a file. A test can make a
// chosen step fail as a full disk would, or end the process there with
// nothing flushed, as a kill would.

#ifndef TS_SYSTEM_FAULT_POINTS_H
#define TS_SYSTEM_FAULT_POINTS_H

#include <cstdint>

enum TsSystemFaultAction
{
    kTsSystemFaultActionFail, // the step reports failure and does nothing
    kTsSystemFaultActionExit, // the process ends at once with status 86 (_exit)
};

// The status a process ended by a fault point exits with.
constexpr int kTsSystemFaultExitStatus = 86;

// Makes the [p_step]-th counted step from now (1 the next one) take
// [p_action]; 0 stops. Setting restarts the count. False in a build without
// the switch when [p_step] is not 0.
bool TsSystemSetFaultPoint(uint64_t p_step, TsSystemFaultAction p_action);
// The steps counted since the point was last set (0 without the switch).
uint64_t TsSystemGetFaultStepCount();
// Counts one step: false when it is the step chosen to fail; does not
// return when it is chosen to end the process. Called by the system layer.
bool TsSystemFaultPointPass();

#endif
