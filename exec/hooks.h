// The hooks of the exec floor: what the exec modules ask of the floors above
// them (the platform's system dialogs) and of the program (the font layer's
// services to the Text module). Plain function pointers in tables, null
// until their owner installs them; who sets each and when is said with it.

#ifndef TS_EXEC_HOOKS_H
#define TS_EXEC_HOOKS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

// What the font layer offers the Text module (exec/exec_text.h), set by the
// engine program (engine/main.cpp) through TsTextSetFontServices before
// X_init. Texts are UTF-8, NUL-ended.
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

// [SECTION] System dialogs

// The system's choosers, as the platform layer offers them. Set by the
// platform layer when it starts the desktop screen over a backend with
// dialogs (TsPlatformInstallDialogHooks); null while only the dialog stacks
// can ask. Results are new references, null when cancelled; each answers
// 0, the colour chooser true. Options: bit 0x01 a sheet, 0x02 several.
struct TsDialogSystemHooks
{
    bool (*has_file_dialogs)();
    bool (*has_color_dialog)();
    uint32_t (*answer_file)(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                            uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type);
    uint32_t (*answer_file_with_types)(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types,
                                       uindex_t p_count, TsStringRef p_initial, uint32_t p_options,
                                       TsStringRef &r_paths, TsStringRef &r_type);
    uint32_t (*answer_folder)(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_initial, uint32_t p_options,
                              TsStringRef &r_folder, TsStringRef &r_type);
    uint32_t (*ask_file)(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                         uint32_t p_options, TsStringRef &r_path, TsStringRef &r_type);
    uint32_t (*ask_file_with_types)(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types,
                                    uindex_t p_count, TsStringRef p_initial, uint32_t p_options, TsStringRef &r_path,
                                    TsStringRef &r_type);
    bool (*answer_color)(TsStringRef p_title, const TsColor &p_initial, bool p_sheet, bool &r_chosen,
                         TsColor &r_color);
};
extern const TsDialogSystemHooks *Tsdialogsystemhooks;

#endif
