// Pixel scaling: the one global pixel scale (device pixels per logical
// point of a stack) and the switch saying whether pixel scaling is used,
// the rules for changing them, and the pixel scales of the screens. On
// Linux scaling is supported and may be switched at run time, scripts may
// not set the scale itself, and every change makes all stack windows anew.

#ifndef TS_OBJECTS_PIXEL_SCALE_H
#define TS_OBJECTS_PIXEL_SCALE_H

#include "objects/hooks.h"
#include "foundation/foundation.h"

// Sets both globals from the platform, once at start-up; answers whether
// pixel scaling is used.
bool TsResInitPixelScaling();
float TsResGetPixelScale();
// The pixel scale over the scale of the user-interface device.
float TsResGetUIScale();
// Takes [p_scale] while pixel scaling is used and it differs from the
// current scale (a NaN on either side counts as a difference), then makes
// every open stack's window again.
void TsResSetPixelScale(float p_scale);
bool TsResGetUsePixelScaling();
// Switches pixel scaling when [p_use] differs and the platform can change
// it now: the scale becomes the platform's default when on, 1 when off,
// and every open stack's window is made again.
void TsResSetUsePixelScaling(bool p_use);
// The pixel scales of the displays in the screen's order: all of them with
// [p_all], else the first. The caller owns [r_scales] (null when
// [r_count] is 0); false when memory runs out.
[[nodiscard]] bool TsResListScreenPixelScales(bool p_all, uindex_t &r_count, double *&r_scales);

// [SECTION] What the platform allows here

bool TsResPlatformSupportsPixelScaling();
bool TsResPlatformCanChangePixelScaling();
bool TsResPlatformCanSetPixelScale();
float TsResPlatformGetDefaultPixelScale();
float TsResPlatformGetUIDeviceScale();

// Sets the globals back to their values before start-up (1 and on).
void TsResClearPixelScaling();

#endif
