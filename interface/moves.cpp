// The move and stop moving operations over the screen's move list.

#include "interface/exec_interface_moves.h"

#include "objects/object.h"
#include "script/error_codes.h"
#include "script/function_codes.h"
#include "startup/uidc.h"

namespace
{
// The duration units of a move, as their keyword numbers.
constexpr uint16_t kMoveUnitMilliseconds = kTsFunctionMilliseconds;
constexpr uint16_t kMoveUnitTicks = kTsFunctionTicks;
} // namespace

void TsInterfaceExecMoveObject(TsExecContext &ctxt, TsObject *p_object, const TsPoint *p_points, uint32_t p_count,
                               double p_duration, uint16_t p_unit, bool p_wait, bool p_messages)
{
    // The screen's list counts a path's points in 16 bits.
    if (p_count < 2 || Tsscreen == nullptr || p_count > UINT16_MAX)
        return;
    double t_seconds = p_duration;
    if (p_unit == kMoveUnitTicks)
        t_seconds /= 60.0;
    else if (p_unit == kMoveUnitMilliseconds)
        t_seconds /= 1000.0;
    TsPoint *t_points = nullptr;
    if (!TsMemoryNewArray(p_count, t_points))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (uint32_t i = 0; i < p_count; i++)
        t_points[i] = p_points[i];
    Tsscreen->addmove(p_object, t_points, uint16_t(p_count), t_seconds, p_wait);
    if (!p_wait)
        return;
    // The object may go while the script waits for it.
    TsObjectHandle *t_handle = p_object->gethandle();
    if (t_handle == nullptr)
    {
        // Without a handle the wait could not tell whether the object went:
        // the move ends at once, at its end.
        Tsscreen->stopmove(p_object, true);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_aborted = Tsscreen->wait(t_seconds, p_messages, false);
    if (t_aborted)
        ctxt.LegacyThrow(kTsExecErrorMoveAborted);
    else if (TsObject *t_object = t_handle->Get())
        Tsscreen->stopmove(t_object, true);
    t_handle->Release();
}

void TsInterfaceExecMoveObjectBetween(TsExecContext &ctxt, TsObject *p_object, TsPoint p_from, TsPoint p_to,
                                      double p_duration, uint16_t p_unit, bool p_wait, bool p_messages)
{
    TsPoint t_points[2] = {p_from, p_to};
    TsInterfaceExecMoveObject(ctxt, p_object, t_points, 2, p_duration, p_unit, p_wait, p_messages);
}

void TsInterfaceExecMoveObjectAlong(TsExecContext &ctxt, TsObject *p_object, const TsPoint *p_points,
                                    uint32_t p_count, bool p_relative, double p_duration, uint16_t p_unit, bool p_wait,
                                    bool p_messages)
{
    if (p_count != 1)
    {
        TsInterfaceExecMoveObject(ctxt, p_object, p_points, p_count, p_duration, p_unit, p_wait, p_messages);
        return;
    }
    TsRectangle t_rect = p_object->getrect();
    TsPoint t_centre = {int16_t(t_rect.x + t_rect.width / 2), int16_t(t_rect.y + t_rect.height / 2)};
    TsPoint t_end = p_points[0];
    if (p_relative)
    {
        t_end.x = int16_t(t_end.x + t_centre.x);
        t_end.y = int16_t(t_end.y + t_centre.y);
    }
    TsPoint t_path[2] = {t_centre, t_end};
    TsInterfaceExecMoveObject(ctxt, p_object, t_path, 2, p_duration, p_unit, p_wait, p_messages);
}

void TsInterfaceExecStopMovingObject(TsExecContext &ctxt, TsObject *p_object)
{
    if (Tsscreen != nullptr)
        Tsscreen->stopmove(p_object, false);
}
