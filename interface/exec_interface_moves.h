// The Interface module's moves: an object moved along a path of points over
// a time by the screen's move list, waited for or left running, and
// stopped where it stands.

#ifndef TS_INTERFACE_EXEC_INTERFACE_MOVES_H
#define TS_INTERFACE_EXEC_INTERFACE_MOVES_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"

class TsObject;

// Moves [p_object] along [p_points] (copied; [p_count] of them, nothing
// with fewer than two) in [p_duration] of [p_unit] (ticks, milliseconds or
// seconds; 0 for the move speed). With [p_wait] the script waits for the
// move, dispatching messages when [p_messages] says so, and the object ends
// on the last point (kTsExecErrorMoveAborted when the wait is aborted); without
// it the move runs on and ends with "moveStopped".
void TsInterfaceExecMoveObject(TsExecContext &ctxt, TsObject *p_object, const TsPoint *p_points, uint32_t p_count,
                               double p_duration, uint16_t p_unit, bool p_wait, bool p_messages);
// The move from [p_from] to [p_to].
void TsInterfaceExecMoveObjectBetween(TsExecContext &ctxt, TsObject *p_object, TsPoint p_from, TsPoint p_to,
                                      double p_duration, uint16_t p_unit, bool p_wait, bool p_messages);
// The move along [p_points]; one point is a path from the object's centre,
// offset by that centre when [p_relative] is set.
void TsInterfaceExecMoveObjectAlong(TsExecContext &ctxt, TsObject *p_object, const TsPoint *p_points,
                                    uint32_t p_count, bool p_relative, double p_duration, uint16_t p_unit, bool p_wait,
                                    bool p_messages);
// Stops the move of [p_object] where the object stands.
void TsInterfaceExecStopMovingObject(TsExecContext &ctxt, TsObject *p_object);

#endif
