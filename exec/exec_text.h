// The exec-layer Text module: the font functions and text measuring. The
// font list and the measurer belong to the text and graphics layers above
// this one, which install them as font services; with none installed no
// font is known and nothing can be measured.

#ifndef TS_EXEC_TEXT_H
#define TS_EXEC_TEXT_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "exec/hooks.h"

class TsObject;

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
