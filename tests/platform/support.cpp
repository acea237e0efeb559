// The logging handlers of the platform tests.

#include "tests/platform/support.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

// Turns platform callbacks into text lines that a test can compare. Once PlatformLogInstall has
// registered the handlers, most of them format a line through Log into g_platform_log, and those
// that owe the platform an answer mostly take it from g_platform_answers. Windows appear as the
// numbers in s_names, so a test has to name a window before the events it wants to recognise. The
// log, the answers and the names are globals that carry over from one test to the next unless they
// are reset.
std::vector<std::string> g_platform_log;
PlatformTestAnswers g_platform_answers;

namespace
{
// Keyed by the bare handle, with no reference taken here. If a window goes away and a new one gets
// the same address, it shows up under the old number until the map is cleared.
std::map<TsPlatformWindowRef, int> s_names;

// Uses find instead of the index operator, so that logging an unknown window does not add it to
// the map.
int Name(TsPlatformWindowRef p_window)
{
    auto t_found = s_names.find(p_window);
    return t_found != s_names.end() ? t_found->second : 0;
}

// Declared apart from its definition because GCC does not accept the attribute after the parameter
// list of a definition. It makes the compiler check the arguments against the format string.
void Log(const char *p_format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char *p_format, ...)
{
    char t_line[512];
    va_list t_args;
    va_start(t_args, p_format);
    // Cuts a line at 511 characters plus the terminator, so long inserted or dropped text is
    // logged only in part.
    vsnprintf(t_line, sizeof(t_line), p_format, t_args);
    va_end(t_args);
    g_platform_log.push_back(t_line);
}

// Converts in two passes: the call without a buffer yields the size, the second fills a string of
// that size.
std::string Utf8(const unichar_t *p_chars, uindex_t p_count)
{
    uindex_t t_size = TsUnicodeCharsMapToUTF8(p_chars, p_count, nullptr, 0);
    std::string t_text(t_size, '\0');
    TsUnicodeCharsMapToUTF8(p_chars, p_count, &t_text[0], t_size);
    return t_text;
}

void Startup(uindex_t p_argc, TsStringRef *p_argv, TsStringRef *p_envp, int &r_exit_code, TsStringRef &r_error)
{
    Log("ApplicationStartup %u %s", p_argc, p_argc > 1 ? TsStringGetCString(p_argv[1]) : "");
    r_exit_code = g_platform_answers.startup_code;
    // r_error stays as the caller passed it unless the test supplies an error text.
    if (g_platform_answers.startup_error != nullptr)
        (void)TsStringCreateWithCString(g_platform_answers.startup_error, r_error);
}

void Run(bool &r_continue)
{
    Log("ApplicationRun");
    // Counts down before comparing: with run_turns at 3 the calls answer true, true, false, and
    // the default of 1 stops at the first call. The count is used up, so a second run needs it set
    // again.
    r_continue = --g_platform_answers.run_turns > 0;
}

void Shutdown(int &r_exit_code)
{
    Log("ApplicationShutdown");
    r_exit_code = g_platform_answers.shutdown_code;
}

void CloseRequest(TsPlatformWindowRef p_window)
{
    Log("WindowCloseRequest %d", Name(p_window));
    // This gives up a reference to the window, so a test that turns it on must not release that
    // same reference again.
    if (g_platform_answers.release_on_close_request)
        TsPlatformReleaseWindow(p_window);
}

void Suspend() { Log("ApplicationSuspend"); }
void Resume() { Log("ApplicationResume"); }

void Close(TsPlatformWindowRef p_window) { Log("WindowClose %d", Name(p_window)); }
void Cancel(TsPlatformWindowRef p_window) { Log("WindowCancel %d", Name(p_window)); }

void Reshape(TsPlatformWindowRef p_window)
{
    TsRectangle t_rect;
    // The callback carries no size, so the rectangle is read back from the window at this moment.
    TsPlatformGetWindowContentRect(p_window, t_rect);
    Log("WindowReshape %d %d %d %u %u", Name(p_window), t_rect.x, t_rect.y, t_rect.width, t_rect.height);
}

void Constrain(TsPlatformWindowRef p_window, TsPoint p_proposed, TsPoint &r_constrained)
{
    Log("WindowConstrain %d %d %d", Name(p_window), p_proposed.x, p_proposed.y);
    r_constrained = p_proposed;
    // Limits the width only. With max_width at 300 a proposed 500 by 400 becomes 300 by 400, while
    // 200 by 400 passes unchanged. The line above has already logged the unlimited proposal.
    if (g_platform_answers.max_width != 0 && r_constrained.x > g_platform_answers.max_width)
        r_constrained.x = int16_t(g_platform_answers.max_width);
}

void Redraw(TsPlatformWindowRef p_window, TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    TsRectangle t_box = TsRegionGetBoundingBox(p_region);
    Log("WindowRedraw %d %d %d %u %u", Name(p_window), t_box.x, t_box.y, t_box.width, t_box.height);
    // Comes after the logging, so redraws can still be counted with filling turned off.
    if (!g_platform_answers.fill_on_redraw)
        return;
    TsGIntegerRectangle t_area = {t_box.x, t_box.y, t_box.width, t_box.height};
    TsGContextRef t_context = nullptr;
    TsGRaster t_raster;
    // A failed lock leaves nothing to unlock, hence the plain return.
    if (!TsPlatformSurfaceLockGraphics(p_surface, t_area, t_context, t_raster))
        return;
    // The colour is packed as alpha, red, green, blue from the top byte down: 0xffff0000 gives
    // alpha 1.0, red 1.0, green 0 and blue 0.
    uint32_t t_colour = g_platform_answers.fill_colour;
    TsGContextSetFillRGBAColor(t_context, ((t_colour >> 16) & 0xff) / 255.0f, ((t_colour >> 8) & 0xff) / 255.0f,
                               (t_colour & 0xff) / 255.0f, (t_colour >> 24) / 255.0f);
    // Fills the bounding box, which for a region of several rectangles also covers the gaps
    // between them.
    TsGContextAddRectangle(t_context, TsGRectangle{float(t_box.x), float(t_box.y), float(t_box.width), float(t_box.height)});
    TsGContextFill(t_context);
    TsPlatformSurfaceUnlockGraphics(p_surface, t_area, t_context, t_raster);
}

void Iconify(TsPlatformWindowRef p_window) { Log("WindowIconify %d", Name(p_window)); }
void Uniconify(TsPlatformWindowRef p_window) { Log("WindowUniconify %d", Name(p_window)); }
void Focus(TsPlatformWindowRef p_window) { Log("WindowFocus %d", Name(p_window)); }
void Unfocus(TsPlatformWindowRef p_window) { Log("WindowUnfocus %d", Name(p_window)); }
void Modifiers(uint32_t p_modifiers) { Log("ModifiersChanged %u", p_modifiers); }
void Enter(TsPlatformWindowRef p_window) { Log("MouseEnter %d", Name(p_window)); }
void Leave(TsPlatformWindowRef p_window) { Log("MouseLeave %d", Name(p_window)); }
void Down(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count) { Log("MouseDown %d %u %u", Name(p_window), p_button, p_count); }
void Up(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count) { Log("MouseUp %d %u %u", Name(p_window), p_button, p_count); }
void Drag(TsPlatformWindowRef p_window, uint32_t p_button) { Log("MouseDrag %d %u", Name(p_window), p_button); }
void Release(TsPlatformWindowRef p_window, uint32_t p_button, bool p_menu) { Log("MouseRelease %d %u %d", Name(p_window), p_button, int(p_menu)); }
void Move(TsPlatformWindowRef p_window, TsPoint p_location) { Log("MouseMove %d %d %d", Name(p_window), p_location.x, p_location.y); }
void Scroll(TsPlatformWindowRef p_window, int32_t p_dx, int32_t p_dy) { Log("MouseScroll %d %d %d", Name(p_window), p_dx, p_dy); }

// The three key handlers share one layout: window, key code, mapped and then raw codepoint, the
// last three in hexadecimal.
void RawKeyDown(TsPlatformWindowRef p_window, uint32_t p_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    Log("RawKeyDown %d 0x%x 0x%x 0x%x", Name(p_window), p_code, p_mapped, p_raw);
}
void KeyDown(TsPlatformWindowRef p_window, uint32_t p_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    Log("KeyDown %d 0x%x 0x%x 0x%x", Name(p_window), p_code, p_mapped, p_raw);
}
void KeyUp(TsPlatformWindowRef p_window, uint32_t p_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    Log("KeyUp %d 0x%x 0x%x 0x%x", Name(p_window), p_code, p_mapped, p_raw);
}

// Writes no line, and neither does QueryRect, so text input queries leave no trace in the log.
void QueryRanges(TsPlatformWindowRef p_window, TsRange &r_marked, TsRange &r_selected)
{
    r_marked = g_platform_answers.marked;
    r_selected = g_platform_answers.selected;
}

void QueryRect(TsPlatformWindowRef p_window, TsRange p_range, TsRectangle &r_first, TsRange &r_actual)
{
    // The same rectangle whatever the range, and the whole range reported as covered, so a test
    // can predict the answer.
    r_first = TsRectangle{10, 20, 1, 16};
    r_actual = p_range;
}

void InsertText(TsPlatformWindowRef p_window, const unichar_t *p_chars, uindex_t p_count, TsRange p_replace, TsRange p_selection, bool p_mark)
{
    // Ranges print as offset+length, the replaced one first. The temporary string from Utf8 lives
    // until the call to Log ends, which keeps its c_str valid.
    Log("TextInputInsertText %d \"%s\" %u+%u %u+%u %d", Name(p_window), Utf8(p_chars, p_count).c_str(), p_replace.offset,
        p_replace.length, p_selection.offset, p_selection.length, int(p_mark));
}

void DragEnter(TsPlatformWindowRef p_window, TsPlatformPasteboardRef p_pasteboard, TsPlatformDragOperation &r_operation)
{
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    std::string t_list;
    if (TsPlatformPasteboardQuery(p_pasteboard, t_flavors, t_count))
        for (uindex_t i = 0; i < t_count; i++)
            t_list += (i != 0 ? "," : "") + std::to_string(t_flavors[i]);
    // Reached after a failed query too, where the line then shows an empty flavour list.
    TsMemoryDeleteArray(t_flavors);
    Log("DragEnter %d %s", Name(p_window), t_list.c_str());
    r_operation = g_platform_answers.drag_operation;
}

void DragMove(TsPlatformWindowRef p_window, TsPoint p_location, TsPlatformDragOperation &r_operation)
{
    Log("DragMove %d %d %d", Name(p_window), p_location.x, p_location.y);
    // Read afresh on each move, so a test can change the answer between two events.
    r_operation = g_platform_answers.drag_operation;
}

void DragLeave(TsPlatformWindowRef p_window) { Log("DragLeave %d", Name(p_window)); }

void DragDrop(TsPlatformWindowRef p_window, bool &r_accepted)
{
    // The drop reads the dragged text from the dragboard.
    std::string t_text;
    TsPlatformPasteboardRef t_board = nullptr;
    if (TsPlatformGetDragboard(t_board))
    {
        void *t_bytes = nullptr;
        size_t t_length = 0;
        if (TsPlatformPasteboardFetch(t_board, kTsPlatformPasteboardFlavorUTF8, t_bytes, t_length))
        {
            // Copied by length, before the fetched block is freed. When the dragboard or its text
            // cannot be had, the logged text is empty, just as for an empty drop.
            t_text.assign(static_cast<char *>(t_bytes), t_length);
            TsMemoryDeallocate(t_bytes);
        }
        TsPlatformPasteboardRelease(t_board);
    }
    Log("DragDrop %d \"%s\"", Name(p_window), t_text.c_str());
    r_accepted = g_platform_answers.accept_drop;
}

void Resolve(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *p_handle, void *&r_data, size_t &r_size)
{
    // Logged before the flavour is checked, so refused requests show up as well.
    Log("PasteboardResolve %u %p", p_flavor, p_handle);
    if (p_flavor != kTsPlatformPasteboardFlavorUTF8 && p_flavor != kTsPlatformPasteboardFlavorFiles)
        return;
    const std::string &t_text = p_flavor == kTsPlatformPasteboardFlavorUTF8 ? g_platform_answers.clipboard_text
                                                                             : g_platform_answers.clipboard_files;
    // Hands out a fresh copy, not the string's own buffer, which a test may change later. The size
    // is set only when the copy succeeded.
    if (TsMemoryAllocateCopy(t_text.data(), t_text.size(), r_data))
        r_size = t_text.size();
}
}

// Naming a window again replaces its number.
void PlatformLogNameWindow(TsPlatformWindowRef p_window, int p_number)
{
    s_names[p_window] = p_number;
}

void PlatformLogForgetWindows()
{
    s_names.clear();
}

// Only registers handlers: lines and answers left by an earlier test stay until they are reset.
void PlatformLogInstall()
{
    // Zeroed first, so a callback not assigned below is null.
    TsPlatformHandlers t_handlers = {};
    t_handlers.application_startup = Startup;
    t_handlers.application_run = Run;
    t_handlers.application_shutdown = Shutdown;
    t_handlers.application_suspend = Suspend;
    t_handlers.application_resume = Resume;
    t_handlers.window_close_request = CloseRequest;
    t_handlers.window_close = Close;
    t_handlers.window_cancel = Cancel;
    t_handlers.window_reshape = Reshape;
    t_handlers.window_constrain = Constrain;
    t_handlers.window_redraw = Redraw;
    t_handlers.window_iconify = Iconify;
    t_handlers.window_uniconify = Uniconify;
    t_handlers.window_focus = Focus;
    t_handlers.window_unfocus = Unfocus;
    t_handlers.modifiers_changed = Modifiers;
    t_handlers.mouse_enter = Enter;
    t_handlers.mouse_leave = Leave;
    t_handlers.mouse_down = Down;
    t_handlers.mouse_up = Up;
    t_handlers.mouse_drag = Drag;
    t_handlers.mouse_release = Release;
    t_handlers.mouse_move = Move;
    t_handlers.mouse_scroll = Scroll;
    t_handlers.raw_key_down = RawKeyDown;
    t_handlers.key_down = KeyDown;
    t_handlers.key_up = KeyUp;
    t_handlers.text_input_query_text_ranges = QueryRanges;
    t_handlers.text_input_query_text_rect = QueryRect;
    t_handlers.text_input_insert_text = InsertText;
    t_handlers.pasteboard_resolve = Resolve;
    t_handlers.drag_enter = DragEnter;
    t_handlers.drag_move = DragMove;
    t_handlers.drag_leave = DragLeave;
    t_handlers.drag_drop = DragDrop;
    TsPlatformSetHandlers(&t_handlers);
}

// Returns copies, which outlive a clearing of the log. An empty prefix selects every line.
std::vector<std::string> PlatformLogFilter(const std::string &p_prefix)
{
    std::vector<std::string> t_lines;
    // A plain prefix match: "WindowClose" also picks up "WindowCloseRequest" lines, while
    // "WindowClose " with a trailing space does not. "KeyDown" does not match "RawKeyDown".
    for (const std::string &t_line : g_platform_log)
        if (t_line.compare(0, p_prefix.size(), p_prefix) == 0)
            t_lines.push_back(t_line);
    return t_lines;
}
