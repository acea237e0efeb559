// The global pixel scale and its switch, changed only through their
// setters, each effective change making all open stack windows again; the
// platform's answers for Linux; the displays' scales listed from the
// screen through its hooks.

#include "objects/pixel_scale.h"

#include "objects/stack_list.h"

#include <cmath>

TsResDisplayCountHook Tsresdisplaycounthook = nullptr;
TsResDisplayScaleHook Tsresdisplayscalehook = nullptr;

static float s_res_pixel_scale = 1.0f;
static bool s_res_use_pixel_scaling = true;

// [SECTION] The platform

bool TsResPlatformSupportsPixelScaling()
{
    return true;
}

bool TsResPlatformCanChangePixelScaling()
{
    return true;
}

bool TsResPlatformCanSetPixelScale()
{
    return false;
}

float TsResPlatformGetDefaultPixelScale()
{
    return 1.0f;
}

float TsResPlatformGetUIDeviceScale()
{
    return 1.0f;
}

// A new scale takes effect in windows made anew.
static void TsResPlatformHandleScaleChange()
{
    if (Tsstacks != nullptr)
        Tsstacks->reopenallstackwindows();
}

// [SECTION] The module

bool TsResInitPixelScaling()
{
    s_res_use_pixel_scaling = TsResPlatformSupportsPixelScaling();
    s_res_pixel_scale = s_res_use_pixel_scaling ? TsResPlatformGetDefaultPixelScale() : 1.0f;
    return s_res_use_pixel_scaling;
}

void TsResClearPixelScaling()
{
    s_res_pixel_scale = 1.0f;
    s_res_use_pixel_scaling = true;
}

float TsResGetPixelScale()
{
    return s_res_pixel_scale;
}

float TsResGetUIScale()
{
    return s_res_pixel_scale / TsResPlatformGetUIDeviceScale();
}

void TsResSetPixelScale(float p_scale)
{
    if (!s_res_use_pixel_scaling)
        return;
    // Equal numbers change nothing; a NaN never equals.
    if (p_scale == s_res_pixel_scale)
        return;
    s_res_pixel_scale = p_scale;
    TsResPlatformHandleScaleChange();
}

bool TsResGetUsePixelScaling()
{
    return s_res_use_pixel_scaling;
}

void TsResSetUsePixelScaling(bool p_use)
{
    if (p_use == s_res_use_pixel_scaling || !TsResPlatformCanChangePixelScaling())
        return;
    s_res_use_pixel_scaling = p_use;
    s_res_pixel_scale = p_use ? TsResPlatformGetDefaultPixelScale() : 1.0f;
    TsResPlatformHandleScaleChange();
}

bool TsResListScreenPixelScales(bool p_all, uindex_t &r_count, double *&r_scales)
{
    r_count = 0;
    r_scales = nullptr;
    uindex_t t_displays = Tsresdisplaycounthook != nullptr && Tsresdisplayscalehook != nullptr ? Tsresdisplaycounthook() : 0;
    uindex_t t_count = p_all ? t_displays : (t_displays != 0 ? 1 : 0);
    if (t_count == 0)
        return true;
    if (!TsMemoryNewArray(t_count, r_scales))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
        r_scales[i] = double(Tsresdisplayscalehook(i));
    r_count = t_count;
    return true;
}
