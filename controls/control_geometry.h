// Rectangle arithmetic the controls' drawing shares: coordinates worked in
// 64 bits and brought back into the 16-bit rectangle, saturating, so that a
// huge border or inset empties a part rather than wrapping it.

#ifndef TS_CONTROLS_CONTROL_GEOMETRY_H
#define TS_CONTROLS_CONTROL_GEOMETRY_H

#include "script/geometry_types.h"

#include <algorithm>
#include <cstdint>

namespace control_geometry
{

inline int16_t Clamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

inline TsRectangle Rect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    return TsRectangle{Clamp16(p_x), Clamp16(p_y), uint16_t(std::clamp<int64_t>(p_width, 0, 65535)),
                       uint16_t(std::clamp<int64_t>(p_height, 0, 65535))};
}

inline TsRectangle Inset(const TsRectangle &p_rect, int64_t p_by)
{
    return Rect(int64_t(p_rect.x) + p_by, int64_t(p_rect.y) + p_by, int64_t(p_rect.width) - 2 * p_by,
                int64_t(p_rect.height) - 2 * p_by);
}

inline bool IsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

} // namespace control_geometry

#endif
