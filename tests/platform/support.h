// What the platform tests share: a log of every platform callback, as one
// line each ("MouseDown 1 0 0": event, window number, arguments), and
// handlers that write it.

#ifndef TS_TESTS_PLATFORM_SUPPORT_H
#define TS_TESTS_PLATFORM_SUPPORT_H

#include "platform/callbacks.h"

#include <string>
#include <vector>

// The lines logged since the last clear.
extern std::vector<std::string> g_platform_log;
// Windows are named in the log by the number given here (0 when unknown).
void PlatformLogNameWindow(TsPlatformWindowRef p_window, int p_number);
void PlatformLogForgetWindows();
// Installs the logging handlers.
void PlatformLogInstall();
// The log lines that start with [prefix].
std::vector<std::string> PlatformLogFilter(const std::string &p_prefix);

// What the handlers answer or do, settable by a test.
struct PlatformTestAnswers
{
    TsRange marked = {kTsPlatformNoRangeOffset, 0};
    TsRange selected = {0, 0};
    std::string clipboard_text;           // answered for PasteboardResolve of UTF-8
    std::string clipboard_files;          // answered for PasteboardResolve of file paths
    bool release_on_close_request = false; // WindowCloseRequest releases the window
    uint32_t fill_colour = 0xffff0000;    // WindowRedraw fills the region with it
    bool fill_on_redraw = true;
    TsPlatformDragOperation drag_operation = kTsPlatformDragOperationNone; // DragEnter and DragMove answer it
    bool accept_drop = false;             // DragDrop answers it
    int max_width = 0;                    // WindowConstrain keeps widths to this (0: any)
    int startup_code = 0;
    const char *startup_error = nullptr;
    int run_turns = 1;                    // ApplicationRun answers continue this many times
    int shutdown_code = 0;
};
extern PlatformTestAnswers g_platform_answers;

#endif
