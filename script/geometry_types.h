// The integer geometry and colour records of the object model: a point, a
// rectangle (origin and size) and a colour of 16 bits a channel. Exec values
// carry them unboxed.

#ifndef TS_SCRIPT_GEOMETRY_TYPES_H
#define TS_SCRIPT_GEOMETRY_TYPES_H

#include <cstdint>

struct TsPoint
{
    int16_t x;
    int16_t y;
};

struct TsRectangle
{
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};

// Channels hold the 8-bit value times 257 (0xff gives 0xffff).
struct TsColor
{
    uint32_t pixel; // 0xAARRGGBB
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    uint8_t flags;  // 7 once a named or hexadecimal colour set the channels
};

#endif
