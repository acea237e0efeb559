// The engine's file, folder and colour dialogs over the system's: each
// begins a platform dialog, turns the engine's wait until the user closes
// it and hands back the paths, the chosen type or the colour. Options:
// bit 0x01 asks for a sheet, 0x02 for several files. Main thread only.

#ifndef TS_PLATFORM_DIALOGS_H
#define TS_PLATFORM_DIALOGS_H

#include "platform/platform.h"

constexpr uint32_t kTsDialogOptionSheet = 0x01;
constexpr uint32_t kTsDialogOptionMultiple = 0x02;

// Each answers 0. Results are new references, null when cancelled (or, for
// the type, when none was chosen); strings given as null are not given.
// [types] are type descriptions "label|ext,ext|TYPE,TYPE".
uint32_t TsA_folder(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_initial, uint32_t p_options,
                    TsStringRef &r_folder, TsStringRef &r_type);
uint32_t TsA_file(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                  uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type);
uint32_t TsA_file_with_types(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types, uindex_t p_count,
                             TsStringRef p_initial, uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type);
uint32_t TsA_ask_file(TsStringRef p_title, TsStringRef p_prompt, TsStringRef p_filter, TsStringRef p_initial,
                      uint32_t p_options, TsStringRef &r_path, TsStringRef &r_type);
uint32_t TsA_ask_file_with_types(TsStringRef p_title, TsStringRef p_prompt, const TsStringRef *p_types,
                                 uindex_t p_count, TsStringRef p_initial, uint32_t p_options, TsStringRef &r_path,
                                 TsStringRef &r_type);
// [r_chosen] false when cancelled; answers true. [p_sheet] is not used.
bool TsA_color(TsStringRef p_title, const TsColor &p_initial, bool p_sheet, bool &r_chosen, TsColor &r_color);

// Offers these to the Dialog module (Tsdialogsystemhooks), which then uses
// them while the backend has dialogs and the system selectors are set. Run
// by the desktop screen's start-up.
void TsPlatformInstallDialogHooks();

// Whether the backend has the system's printer and page setup dialogs.
bool TsPlatformHasPrintDialogs();
// Lets the printer run them (Tsprinterrundialoghook): shown over the
// printer's settings, polled with the engine's wait between polls. Run by
// the desktop screen's start-up.
void TsPlatformInstallPrintDialogHooks();

// [SECTION] The parts tests reach

// A legacy filter of 4-character type codes as one type description:
// "||" and the whole groups joined by commas; null when shorter than 4.
[[nodiscard]] bool TsPlatformDialogFilterToTypes(TsStringRef p_filter, TsStringRef &r_description);
// The folder a dialog starts in (null when the path names none) and, for
// a save dialog ([p_save]), the file name it proposes (null when none).
[[nodiscard]] bool TsPlatformDialogSplitInitialPath(TsStringRef p_initial, bool p_save, TsStringRef &r_folder,
                                                    TsStringRef &r_name);
// The extensions a type description shows, joined by commas ("*" for
// every file), and its label; false when it cannot be read.
[[nodiscard]] bool TsPlatformDialogDescribeType(TsStringRef p_description, TsStringRef &r_label,
                                                TsStringRef &r_extensions);

// Runs a file or folder dialog of [kind] and polls it: the engine's wait
// turns between polls. Asked for as a sheet, it shows over the default
// stack's window when that is shown, else the topmost stack's, else it is
// modal for the application. Answers the final state; the results as
// TsA_file.
uint32_t TsPlatformRunFileDialog(TsPlatformFileDialogKind p_kind, TsStringRef p_title, TsStringRef p_prompt,
                                 const TsStringRef *p_types, uindex_t p_count, TsStringRef p_initial,
                                 uint32_t p_options, TsStringRef &r_paths, TsStringRef &r_type);

#endif
