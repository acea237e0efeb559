// The installed fonts as fontconfig lists them: the family names, the faces
// a family has, and a text's advance in a family's face, and the font files
// the process adds. The engine hands these to the Text module as its font
// services.

#include "graphics/graphics-private.h"

#include <cstring>
#include <set>
#include <string>

// Runs each fontconfig listing through a pattern and an object set, and destroys the list, set and
// pattern before returning. Family names pass through a sorted set, so the callback gets each name
// once and in byte order. Measuring goes another way: a platform font is made for the call, used
// and released. The null configuration passed throughout means fontconfig's current one, so files
// added here show up in later listings until they are cleared.
bool TsGFontListEnumerateFamilies(void (*p_add)(void *p_context, const char *p_name), void *p_context)
{
    FcPattern *t_pattern = TsGFontconfig().FcPatternCreate();
    // The null ends the variadic list of properties.
    FcObjectSet *t_objects = TsGFontconfig().FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *t_fonts = t_pattern != nullptr && t_objects != nullptr
                             ? TsGFontconfig().FcFontList(nullptr, t_pattern, t_objects)
                             : nullptr;
    std::set<std::string> t_families;
    for (int i = 0; t_fonts != nullptr && i < t_fonts->nfont; i++)
    {
        // The string belongs to the pattern, so it is copied into the set before the list is
        // destroyed. Index 0 takes only the first name of a font that carries several.
        FcChar8 *t_family = nullptr;
        if (TsGFontconfig().FcPatternGetString(t_fonts->fonts[i], FC_FAMILY, 0, &t_family) == FcResultMatch &&
            t_family != nullptr)
            t_families.insert(reinterpret_cast<const char *>(t_family));
    }
    // An installation with no fonts still counts as listed; false means that the listing itself
    // could not be made.
    bool t_listed = t_fonts != nullptr;
    if (t_fonts != nullptr)
        TsGFontconfig().FcFontSetDestroy(t_fonts);
    if (t_objects != nullptr)
        TsGFontconfig().FcObjectSetDestroy(t_objects);
    if (t_pattern != nullptr)
        TsGFontconfig().FcPatternDestroy(t_pattern);
    // The name passed to the callback lives only as long as t_families, so a callback that keeps
    // it must copy it.
    for (const std::string &t_family : t_families)
        p_add(p_context, t_family.c_str());
    return t_listed;
}

// Listing matches without substitution, so an unknown family returns false. A family with only a
// regular face returns true with all three flags false.
bool TsGFontListGetFaces(const char *p_family, bool &r_bold, bool &r_italic, bool &r_bold_italic)
{
    r_bold = r_italic = r_bold_italic = false;
    FcPattern *t_pattern = TsGFontconfig().FcPatternCreate();
    FcObjectSet *t_objects = TsGFontconfig().FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
    if (t_pattern != nullptr)
        TsGFontconfig().FcPatternAddString(t_pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(p_family));
    FcFontSet *t_fonts = t_pattern != nullptr && t_objects != nullptr
                             ? TsGFontconfig().FcFontList(nullptr, t_pattern, t_objects)
                             : nullptr;
    bool t_any = t_fonts != nullptr && t_fonts->nfont > 0;
    for (int i = 0; t_fonts != nullptr && i < t_fonts->nfont; i++)
    {
        // These defaults stand when a face states no weight or slant, which then counts as regular
        // and upright.
        int t_weight = FC_WEIGHT_REGULAR, t_slant = FC_SLANT_ROMAN;
        TsGFontconfig().FcPatternGetInteger(t_fonts->fonts[i], FC_WEIGHT, 0, &t_weight);
        TsGFontconfig().FcPatternGetInteger(t_fonts->fonts[i], FC_SLANT, 0, &t_slant);
        // Bold is any weight above medium; italic any slanted face.
        bool t_bold = t_weight > FC_WEIGHT_MEDIUM, t_italic = t_slant != FC_SLANT_ROMAN;
        // A flag is set only by a face of exactly that style: weight 200 (bold) with slant 100
        // (italic) sets r_bold_italic and leaves the other two alone.
        r_bold = r_bold || (t_bold && !t_italic);
        r_italic = r_italic || (t_italic && !t_bold);
        r_bold_italic = r_bold_italic || (t_bold && t_italic);
    }
    if (t_fonts != nullptr)
        TsGFontconfig().FcFontSetDestroy(t_fonts);
    if (t_objects != nullptr)
        TsGFontconfig().FcObjectSetDestroy(t_objects);
    if (t_pattern != nullptr)
        TsGFontconfig().FcPatternDestroy(t_pattern);
    return t_any;
}

// The three results are written only on success; on false the caller's values are unchanged.
bool TsGMeasureTextInFamily(const char *p_text, const char *p_family, uint32_t p_size, bool p_bold, bool p_italic,
                            double &r_width, double &r_ascent, double &r_descent)
{
    TsGPlatformFontRef t_font = nullptr;
    if (!TsGPlatformFontCreate(p_family, p_bold, p_italic, float(p_size), t_font))
        return false;
    float t_ascent = 0, t_descent = 0, t_leading = 0;
    TsGPlatformFontGetMetrics(t_font, t_ascent, t_descent, t_leading);
    TsAutoStringRef t_string;
    unichar_t *t_units = nullptr;
    uindex_t t_count = 0;
    bool t_done = TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)),
                                          kTsStringEncodingUTF8, false, t_string.Out()) &&
                  TsStringConvertToUnicode(t_string, t_units, t_count);
    if (t_done)
    {
        TsGFont t_gfont = {t_font, uint16_t(p_size), 0, int32_t(t_ascent), int32_t(t_descent), 0};
        TsGAffineTransform t_identity = {1, 0, 0, 1, 0, 0};
        // The length is given in bytes, so 5 units pass 10. Empty text has width 0 but still
        // reports the font's ascent and descent.
        r_width = t_count == 0 ? 0 : __TsGContextMeasurePlatformText(nullptr, t_units, t_count * 2, t_gfont, t_identity);
        r_ascent = t_ascent;
        r_descent = t_descent;
    }
    TsMemoryDeallocate(t_units);
    TsGPlatformFontRelease(t_font);
    return t_done;
}

// A null path returns false before fontconfig is touched, so it does not cause the library to
// load.
bool TsGFontListAddFile(const char *p_path)
{
    return p_path != nullptr &&
           TsGFontconfig().FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(p_path)) == FcTrue;
}

// Drops all the files added to the current configuration at once; there is no removal of a single
// one.
void TsGFontListClearFiles()
{
    TsGFontconfig().FcConfigAppFontClear(nullptr);
}
