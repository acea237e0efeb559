// The exec-layer Text module: the font functions and text measuring. The
// font list and the measurer belong to the text and graphics layers above
// this one, which install them as font services; with none installed no
// font is known and nothing can be measured.

#ifndef TS_EXEC_TEXT_H
#define TS_EXEC_TEXT_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

class TsObject;

// What the font layer offers the Text module. Texts are UTF-8, NUL-ended.
struct TsTextFontServices
{
    // Calls [p_add] with each installed font family's name once.
    bool (*font_names)(void (*p_add)(void *p_context, const char *p_name), void *p_context);
    // Whether the family [p_name] has a bold, an italic and a bold italic
    // face; false when it has none at all.
    bool (*font_faces)(const char *p_name, bool &r_bold, bool &r_italic, bool &r_bold_italic);
    // The advance of [p_text] in [p_family] at [p_size] points, and the
    // font's ascent and descent; false when no face can be had.
    bool (*measure)(const char *p_text, const char *p_family, uint32_t p_size, bool p_bold, bool p_italic,
                    double &r_width, double &r_ascent, double &r_descent);
};

// Installs [p_services] (kept, not copied; null removes them).
void TsTextSetFontServices(const TsTextFontServices *p_services);

// The font families, one a line; the type is not used.
void TsTextEvalFontNames(TsExecContext &ctxt, TsStringRef p_type, TsStringRef &r_names);
// The font's sizes, one a line: every font here is scalable, so the list
// is empty. The name is cut before its first comma.
void TsTextEvalFontSizes(TsExecContext &ctxt, TsStringRef p_name, TsStringRef &r_sizes);
// The language of the font's character set: the fonts here report the
// character set 0, "ansi", whatever their name.
void TsTextEvalFontLanguage(TsExecContext &ctxt, TsStringRef p_name, TsNameRef &r_language);
// "plain", then "bold", "italic" and "bold-italic" as the family's faces
// allow, one a line; the name is cut before its first comma. Empty for a
// family no face has.
void TsTextEvalFontStyles(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_size, TsStringRef &r_styles);
// [p_text] measured in [p_object]'s font: "width" (also with no mode),
// "size" (width,height) or "bounds" (left,top,right,bottom with the top at
// minus the ascent); another mode, or no measurer, sets the status to
// error. [p_unicode]: the text's characters are UTF-16 bytes.
void TsTextEvalMeasureText(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_text, TsStringRef p_mode, bool p_unicode,
                           TsStringRef &r_result);

#endif
