// The Text module: font names and styles from the installed font services,
// and text measured in an object's effective font: the text font, size and
// style it sets or inherits from its owners.

#include "exec/exec_text.h"
#include "exec/exec_url.h"

#include "foundation/foundation-array.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/object_value_types.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

// The text size of an object whose owners give none either.
static const uint32_t kTsTextDefaultSize = 12;

static const TsTextFontServices *s_services = nullptr;

void TsTextSetFontServices(const TsTextFontServices *p_services)
{
    s_services = p_services;
}

namespace
{
struct TsTextNameList
{
    TsListRef list;
    bool ok;
};
} // namespace

static void TsTextAddName(void *p_context, const char *p_name)
{
    TsTextNameList &t_names = *static_cast<TsTextNameList *>(p_context);
    TsAutoStringRef t_name;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_name), uindex_t(strlen(p_name)), kTsStringEncodingUTF8,
                                 false, t_name.Out()) ||
        !TsListAppend(t_names.list, t_name))
        t_names.ok = false;
}

void TsTextEvalFontNames(TsExecContext &ctxt, TsStringRef p_type, TsStringRef &r_names)
{
    TsTextNameList t_names = {nullptr, true};
    if (!TsListCreateMutable('\n', t_names.list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (s_services != nullptr && s_services->font_names != nullptr)
        s_services->font_names(TsTextAddName, &t_names);
    if (!t_names.ok || !TsListCopyAsString(t_names.list, r_names))
        ctxt.SetExecStat(ES_ERROR);
    TsValueRelease(t_names.list);
}

// The UTF-8 form of [p_name] up to its first comma ("Serif,Bold" is Serif).
static bool TsTextFamilyName(TsStringRef p_name, std::string &r_family)
{
    uindex_t t_comma = 0;
    TsAutoStringRef t_family;
    if (TsStringFirstIndexOfChar(p_name, ',', 0, kTsUnicodeCompareOptionExact, t_comma))
    {
        if (!TsStringCopySubstring(p_name, TsRangeMake(0, t_comma), t_family.Out()))
            return false;
    }
    else
        t_family.Reset(TsValueRetain(p_name));
    TsAutoValueRef<__TsData> t_bytes;
    if (!TsStringEncode(t_family, kTsStringEncodingUTF8, false, t_bytes.Out()))
        return false;
    r_family.assign(reinterpret_cast<const char *>(TsDataGetBytePtr(t_bytes)), TsDataGetLength(t_bytes));
    return r_family.find('\0') == std::string::npos;
}

void TsTextEvalFontSizes(TsExecContext &ctxt, TsStringRef p_name, TsStringRef &r_sizes)
{
    std::string t_family;
    if (!TsTextFamilyName(p_name, t_family))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Outline fonts have no fixed sizes to list.
    r_sizes = TsValueRetain(kTsEmptyString);
}

void TsTextEvalFontLanguage(TsExecContext &ctxt, TsStringRef p_name, TsNameRef &r_language)
{
    std::string t_family;
    if (!TsTextFamilyName(p_name, t_family))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The font layer gives every font the character set 0: faces are
    // reached through Unicode, not through a per-font code page.
    const uint8_t t_charset = 0;
    r_language = TsValueRetain(TsU_charsettolanguage(t_charset));
}

void TsTextEvalFontStyles(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_size, TsStringRef &r_styles)
{
    std::string t_family;
    if (!TsTextFamilyName(p_name, t_family))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_bold = false, t_italic = false, t_bold_italic = false;
    std::string t_styles;
    if (s_services != nullptr && s_services->font_faces != nullptr &&
        s_services->font_faces(t_family.c_str(), t_bold, t_italic, t_bold_italic))
    {
        t_styles = "plain";
        if (t_bold)
            t_styles += "\nbold";
        if (t_italic)
            t_styles += "\nitalic";
        if (t_bold_italic)
            t_styles += "\nbold-italic";
    }
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_styles.data()), uindex_t(t_styles.size()), r_styles))
        ctxt.SetExecStat(ES_ERROR);
}

// A text's bounds {0, -ascent, width, ascent + descent} in the form asked
// for: 0 the width, 1 width and height, 2 left, top, right and bottom.
static void TsTextFormatBounds(TsExecContext &ctxt, int p_form, const TsRectangle &p_bounds, TsStringRef &r_result)
{
    int32_t t_left = p_bounds.x, t_top = p_bounds.y, t_width = p_bounds.width, t_height = p_bounds.height;
    char t_buffer[64];
    if (p_form == 0)
        snprintf(t_buffer, sizeof(t_buffer), "%d", t_width);
    else if (p_form == 1)
        snprintf(t_buffer, sizeof(t_buffer), "%d,%d", t_width, t_height);
    else
        snprintf(t_buffer, sizeof(t_buffer), "%d,%d,%d,%d", t_left, t_top, t_left + t_width, t_top + t_height);
    if (!TsStringCreateWithCString(t_buffer, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsTextEvalMeasureText(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_text, TsStringRef p_mode, bool p_unicode,
                           TsStringRef &r_result)
{
    // The result form first, so that a mode of no form fails whatever the
    // fonts are.
    int t_form = 0; // 0 width, 1 size, 2 bounds
    if (p_mode != nullptr && !TsStringIsEmpty(p_mode) && !TsStringIsEqualToCString(p_mode, "width", kTsUnicodeCompareOptionCaseless))
    {
        if (TsStringIsEqualToCString(p_mode, "size", kTsUnicodeCompareOptionCaseless))
            t_form = 1;
        else if (TsStringIsEqualToCString(p_mode, "bounds", kTsUnicodeCompareOptionCaseless))
            t_form = 2;
        else
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }

    // measureUnicodeText's text holds UTF-16 bytes, one a character.
    TsAutoStringRef t_text;
    if (p_unicode)
    {
        TsAutoValueRef<__TsData> t_bytes;
        if (!TsStringEncode(p_text, kTsStringEncodingNative, false, t_bytes.Out()) ||
            !TsStringDecode(t_bytes, kTsStringEncodingUTF16, false, t_text.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    else
        t_text.Reset(TsValueRetain(p_text));
    TsAutoValueRef<__TsData> t_utf8;
    if (!TsStringEncode(t_text, kTsStringEncodingUTF8, false, t_utf8.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // An object measures in its own font, mapped for the call when it has
    // none, as its labels and text are laid out.
    if (p_object != nullptr && Tsobjectfonthooks.create != nullptr && Tsobjectfonthooks.measure != nullptr)
    {
        TsRectangle t_bounds = p_object->measuretext(t_text, false);
        if (t_bounds.width == 0 && t_bounds.height == 0)
        {
            // No font could be made for the object: nothing was measured.
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsTextFormatBounds(ctxt, t_form, t_bounds, r_result);
        return;
    }
    std::string t_chars(reinterpret_cast<const char *>(TsDataGetBytePtr(t_utf8)), TsDataGetLength(t_utf8));
    // The object's effective font; where neither it nor an owner names
    // one, the engine's default text font.
    TsNameRef t_font = nullptr;
    uint16_t t_size = 0, t_style = kTsObjectDefaultTextStyle;
    if (p_object != nullptr)
        p_object->getfontattsnew(t_font, t_size, t_style);
    if (t_font == nullptr || TsNameIsEmpty(t_font))
        t_font = TsN_default_text_font;
    std::string t_family;
    if (t_font == nullptr || !TsTextFamilyName(TsNameGetString(t_font), t_family) || t_family.empty())
        t_family = "helvetica";
    uint32_t t_points = t_size != 0 ? t_size : kTsTextDefaultSize;
    // Weights above the normal one measure bold, as the font list calls them.
    bool t_bold = (t_style & kTsTextStyleWeightMask) > kTsTextStyleWeightNormal;
    bool t_italic = (t_style & (kTsTextStyleItalic | kTsTextStyleOblique)) != 0;

    double t_width = 0, t_ascent = 0, t_descent = 0;
    if (s_services == nullptr || s_services->measure == nullptr ||
        !s_services->measure(t_chars.c_str(), t_family.c_str(), t_points, t_bold, t_italic, t_width, t_ascent,
                             t_descent))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The width is kept in 16 bits, as rectangles hold it.
    int32_t t_w = int32_t(std::lround(std::fmin(std::fmax(t_width, 0.0), 65535.0)));
    int32_t t_a = int32_t(std::lround(t_ascent)), t_d = int32_t(std::lround(t_descent));
    TsTextFormatBounds(ctxt, t_form, TsRectangle{0, int16_t(-t_a), uint16_t(t_w), uint16_t(t_a + t_d)}, r_result);
}
