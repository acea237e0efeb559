// Colour transforms: from a colour space an image names (calibrated RGB by
// white point, primaries and gamma; sRGB; an ICC profile) to the engine's
// image colour space, sRGB, over Little CMS. Applied in place to 32-bit
// straight-colour pixels, keeping each pixel's alpha byte.

#include "platform/platform.h"

#include <lcms2.h>

#include <cstring>

struct TsPlatformColorTransform
{
    uint32_t references;
    cmsHTRANSFORM transform;
    bool cmyk; // all four bytes of a pixel are colour
};

namespace
{
// The source profile of [info], or null.
cmsHPROFILE CreateProfile(const TsColorSpaceInfo &p_info)
{
    switch (p_info.type)
    {
    case kTsColorSpaceCalibratedRGB:
    {
        const TsColorSpaceCalibrated &t_c = p_info.calibrated;
        if (!(t_c.gamma > 0.0) || !(t_c.white_y > 0.0))
            return nullptr;
        cmsCIExyY t_white = {t_c.white_x, t_c.white_y, 1.0};
        cmsCIExyYTRIPLE t_primaries = {{t_c.red_x, t_c.red_y, 1.0}, {t_c.green_x, t_c.green_y, 1.0}, {t_c.blue_x, t_c.blue_y, 1.0}};
        // The gamma given is the encoding exponent: pixels decode with its
        // inverse.
        cmsToneCurve *t_curve = cmsBuildGamma(nullptr, 1.0 / t_c.gamma);
        if (t_curve == nullptr)
            return nullptr;
        cmsToneCurve *t_curves[3] = {t_curve, t_curve, t_curve};
        cmsHPROFILE t_profile = cmsCreateRGBProfile(&t_white, &t_primaries, t_curves);
        cmsFreeToneCurve(t_curve);
        return t_profile;
    }
    case kTsColorSpaceSRGB:
        return cmsCreate_sRGBProfile();
    case kTsColorSpaceICC:
        if (p_info.icc.data == nullptr || p_info.icc.size == 0)
            return nullptr;
        return cmsOpenProfileFromMem(p_info.icc.data, p_info.icc.size);
    default:
        return nullptr;
    }
}
}

bool TsPlatformInitializeColorTransform()
{
    return true;
}

void TsPlatformFinalizeColorTransform()
{
}

bool TsPlatformCreateColorTransform(const TsColorSpaceInfo &p_info, TsPlatformColorTransformRef &r_transform)
{
    r_transform = nullptr;
    cmsHPROFILE t_source = CreateProfile(p_info);
    if (t_source == nullptr)
        return false;
    cmsColorSpaceSignature t_space = cmsGetColorSpace(t_source);
    if (t_space != cmsSigRgbData && t_space != cmsSigCmykData)
    {
        cmsCloseProfile(t_source);
        return false;
    }
    bool t_cmyk = t_space == cmsSigCmykData;
    cmsHPROFILE t_srgb = cmsCreate_sRGBProfile();
    // Pixel words 0xAARRGGBB lie in memory as B, G, R, A.
    cmsHTRANSFORM t_transform = t_srgb == nullptr ? nullptr
                                : cmsCreateTransform(t_source, t_cmyk ? TYPE_CMYK_8 : TYPE_BGRA_8, t_srgb, TYPE_BGRA_8,
                                                     INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(t_source);
    if (t_srgb != nullptr)
        cmsCloseProfile(t_srgb);
    if (t_transform == nullptr)
        return false;
    TsPlatformColorTransform *t_record = nullptr;
    if (!TsMemoryNew(t_record))
    {
        cmsDeleteTransform(t_transform);
        return false;
    }
    *t_record = TsPlatformColorTransform{1, t_transform, t_cmyk};
    r_transform = t_record;
    return true;
}

void TsPlatformRetainColorTransform(TsPlatformColorTransformRef p_transform)
{
    if (p_transform != nullptr)
        p_transform->references += 1;
}

void TsPlatformReleaseColorTransform(TsPlatformColorTransformRef p_transform)
{
    if (p_transform == nullptr || --p_transform->references != 0)
        return;
    cmsDeleteTransform(p_transform->transform);
    TsMemoryDelete(p_transform);
}

bool TsPlatformApplyColorTransform(TsPlatformColorTransformRef p_transform, TsGRaster &x_bitmap)
{
    if (p_transform == nullptr || x_bitmap.pixels == nullptr || x_bitmap.stride < uint64_t(x_bitmap.width) * 4 ||
        (x_bitmap.format != kTsGRasterFormatUnpremultipliedARGB && x_bitmap.format != kTsGRasterFormatNone))
        return false;
    uint32_t *t_scratch = nullptr;
    if (!TsMemoryNewArray(x_bitmap.width + 1, t_scratch))
        return false;
    for (uint32_t y = 0; y < x_bitmap.height; y++)
    {
        uint32_t *t_row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(x_bitmap.pixels) + size_t(y) * x_bitmap.stride);
        cmsDoTransform(p_transform->transform, t_row, t_scratch, x_bitmap.width);
        // The colour from the transform, the alpha byte kept.
        for (uint32_t x = 0; x < x_bitmap.width; x++)
            t_row[x] = (t_row[x] & 0xff000000) | (t_scratch[x] & 0x00ffffff);
    }
    TsMemoryDeleteArray(t_scratch);
    return true;
}
