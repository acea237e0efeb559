// The engine's handlers of the application and window callbacks: start-up,
// a main-loop turn and shut-down, requests to quit, the application losing
// and regaining the user, screens changing, and the stack window reports
// (close request, close, cancel, reshape, size constraint, redraw,
// minimising, focus) turned into script messages and stack operations; and
// the table that installs them with the input handlers.

#include "controls/button.h"
#include "platform/screen_dc.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "platform/callbacks.h"
#include "platform/input_handlers.h"
#include "platform/menus.h"
#include "platform/system_pasteboard.h"
#include "script/debugger.h"
#include "script/run_flags.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/lifecycle.h"
#include "system/system.h"

namespace
{
TsCard *DefaultCard()
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

// [SECTION] Application

// The UTF-8 of [string] in a new block (TsMemoryDeleteArray); null when it
// cannot be made.
char *NewUTF8(TsStringRef p_string)
{
    uindex_t t_length = TsStringGetLength(p_string);
    unichar_t *t_chars = nullptr;
    if (!TsMemoryNewArray(t_length + 1, t_chars))
        return nullptr;
    TsStringGetChars(p_string, TsRangeMake(0, t_length), t_chars);
    uindex_t t_size = TsUnicodeCharsMapToUTF8(t_chars, t_length, nullptr, 0);
    char *t_utf8 = nullptr;
    if (TsMemoryNewArray(t_size + 1, t_utf8))
    {
        TsUnicodeCharsMapToUTF8(t_chars, t_length, t_utf8, t_size);
        t_utf8[t_size] = '\0';
    }
    TsMemoryDeleteArray(t_chars);
    return t_utf8;
}

void FreeUTF8List(char **p_list)
{
    if (p_list == nullptr)
        return;
    for (char **t_entry = p_list; *t_entry != nullptr; t_entry++)
        TsMemoryDeleteArray(*t_entry);
    TsMemoryDeleteArray(p_list);
}

// A null-ended list of the UTF-8 of [count] strings; null when it cannot
// be made.
char **NewUTF8List(TsStringRef *p_strings, uindex_t p_count)
{
    char **t_list = nullptr;
    if (!TsMemoryNewArray(p_count + 1, t_list))
        return nullptr;
    for (uindex_t i = 0; i < p_count; i++)
        if ((t_list[i] = NewUTF8(p_strings[i])) == nullptr)
        {
            FreeUTF8List(t_list);
            return nullptr;
        }
    return t_list;
}

void ApplicationStartup(uindex_t p_argc, TsStringRef *p_argv, TsStringRef *p_envp, int &r_exit_code, TsStringRef &r_error)
{
    uindex_t t_envc = 0;
    while (p_envp != nullptr && p_envp[t_envc] != nullptr)
        t_envc++;
    char **t_argv = NewUTF8List(p_argv, p_argc);
    char **t_envp = NewUTF8List(p_envp, t_envc);
    bool t_started = t_argv != nullptr && t_envp != nullptr && X_init(int(p_argc), t_argv, t_envp);
    FreeUTF8List(t_argv);
    FreeUTF8List(t_envp);
    if (t_started)
    {
        r_exit_code = 0;
        r_error = nullptr;
        return;
    }
    r_exit_code = -1;
    TsValueRef t_value = Tsresult != nullptr ? Tsresult->getvalueref() : nullptr;
    if (t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeString)
        r_error = static_cast<TsStringRef>(TsValueRetain(t_value));
}

void ApplicationShutdown(int &r_exit_code)
{
    r_exit_code = X_close();
}

void ApplicationRun(bool &r_continue)
{
    X_main_loop_iteration();
    r_continue = !Tsquit;
}

// Quitting is allowed when no "shutDownRequest" handler takes the request.
void ApplicationShutdownRequest(bool &r_terminate)
{
    r_terminate = false;
    TsCard *t_card = DefaultCard();
    Exec_stat t_stat = t_card != nullptr ? t_card->message(TsM_shut_down_request) : ES_NOT_HANDLED;
    if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
        return;
    t_card = DefaultCard();
    if (t_card != nullptr)
        t_card->message(TsM_shut_down);
    Tsquit = true;
    Tsexitall = true;
    Tstracestackptr = nullptr;
    Tstraceabort = true;
    Tstracereturn = true;
    r_terminate = true;
}

void ApplicationSuspend()
{
    TsCard *t_card = DefaultCard();
    if (t_card != nullptr)
        t_card->message(TsM_suspend);
}

void ApplicationResume()
{
    TsCard *t_card = DefaultCard();
    if (t_card != nullptr)
        t_card->message(TsM_resume);
}

// The displays are read again, and "desktopChanged" queued whatever they
// now are.
void ScreenParametersChanged()
{
    if (Tsscreen == nullptr)
        return;
    bool t_changed = false;
    Tsscreen->updatedisplayinfo(t_changed);
    if (!Tsnoui)
        static_cast<TsScreenDC *>(Tsscreen)->backdropscreenchanged();
    TsCard *t_card = DefaultCard();
    if (t_card != nullptr)
        Tsscreen->delaymessage(t_card, TsM_desktop_changed);
}

// [SECTION] Windows

// The stack closes as its window goes: it lets go of the keys, closes and
// is destroyed when it asks to be.
void CloseStack(TsStack *p_stack)
{
    p_stack->kunfocus();
    p_stack->close();
    p_stack->checkdestroy();
}

void WindowCloseRequest(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack == nullptr || t_stack->getcurcard() == nullptr)
        return;
    TsObjectHandle *t_handle = t_stack->gethandle();
    if (t_handle == nullptr)
        return;
    Exec_stat t_stat = t_stack->getcurcard()->message(TsM_close_stack_request);
    // A handler that takes the request (or fails) keeps the window open.
    if ((t_stat == ES_PASS || t_stat == ES_NOT_HANDLED) && t_handle->Exists())
        CloseStack(t_stack);
    t_handle->Release();
}

void WindowClose(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr)
        CloseStack(t_stack);
}

void WindowCancel(TsPlatformWindowRef p_window)
{
    // A named menu closed by a press outside it tells its button, as a
    // release on no item does.
    TsButton *t_button = Tsdispatcher != nullptr ? dynamic_cast<TsButton *>(Tsdispatcher->getmenu()) : nullptr;
    if (t_button != nullptr && t_button->isnamedmenuopen())
        t_button->namedmenucancelled();
    else if (Tsdispatcher != nullptr)
        Tsdispatcher->closemenus();
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr && t_stack->getopencount() != 0)
        CloseStack(t_stack);
}

void WindowReshape(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr)
        t_stack->configure(true);
}

void WindowConstrain(TsPlatformWindowRef p_window, TsPoint p_proposed, TsPoint &r_constrained)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr)
        t_stack->constrain(p_proposed, r_constrained);
    else
        r_constrained = p_proposed;
}

void WindowRedraw(TsPlatformWindowRef p_window, TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    if (TsPlatformIsBackdrop(p_window))
    {
        TsScreenDCRedrawBackdrop(p_surface, p_region);
        return;
    }
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr)
        TsScreenDCRedrawStackWindow(t_stack, p_surface, p_region);
}

void WindowIconify(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack == nullptr || t_stack->getstate(kTsStackStateIconic) != 0)
        return;
    // The engine keeps running while a minimised stack could come back.
    Tsiconicstacks++;
    t_stack->iconify();
}

void WindowUniconify(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack == nullptr || t_stack->getstate(kTsStackStateIconic) == 0)
        return;
    if (Tsiconicstacks != 0)
        Tsiconicstacks--;
    t_stack->uniconify();
}

void WindowFocus(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr)
        t_stack->kfocus();
}

void WindowUnfocus(TsPlatformWindowRef p_window)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    if (t_stack != nullptr)
        t_stack->kunfocus();
}

// The keys go to the stack's own content (view 0), or to the control whose
// native view has that id.
void ViewFocusSwitched(TsPlatformWindowRef p_window, uint32_t p_view_id)
{
    TsStack *t_stack = TsScreenDCFindStack(p_window);
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return;
    if (p_view_id == 0)
        t_card->kfocus();
    else
        // No control embeds a native view here.
        t_card->kunfocus();
}

// A point of [stack]'s window in the stack's card coordinates: back
// through the view (the scale factor, or a full-screen mode's fit with its
// bands), then down by the stack's scroll.
TsPoint WindowToStack(TsStack *p_stack, TsPoint p_location)
{
    return p_stack->windowtostackloc(p_location);
}

TsPoint StackToWindow(TsStack *p_stack, TsPoint p_location)
{
    return p_stack->stacktowindowloc(p_location);
}
}

void TsScreenDCInstallHandlers(bool p_install)
{
    if (!p_install)
    {
        TsPlatformSetHandlers(nullptr);
        TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{});
        TsPlatformInputReset();
        return;
    }
    TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{TsScreenDCFindStack, WindowToStack, StackToWindow});
    TsPlatformHandlers t_handlers = {};
    // The pointer, keys, text input, drops and the clipboard's data.
    TsPlatformInputFillHandlers(t_handlers);
    t_handlers.application_startup = ApplicationStartup;
    t_handlers.application_shutdown = ApplicationShutdown;
    t_handlers.application_shutdown_request = ApplicationShutdownRequest;
    t_handlers.application_run = ApplicationRun;
    t_handlers.application_suspend = ApplicationSuspend;
    t_handlers.application_resume = ApplicationResume;
    t_handlers.screen_parameters_changed = ScreenParametersChanged;
    t_handlers.window_close_request = WindowCloseRequest;
    t_handlers.window_close = WindowClose;
    t_handlers.window_cancel = WindowCancel;
    t_handlers.window_reshape = WindowReshape;
    t_handlers.window_constrain = WindowConstrain;
    t_handlers.menu_update = TsPlatformHandleMenuUpdate;
    t_handlers.menu_select = TsPlatformHandleMenuSelect;
    t_handlers.window_redraw = WindowRedraw;
    t_handlers.window_iconify = WindowIconify;
    t_handlers.window_uniconify = WindowUniconify;
    t_handlers.window_focus = WindowFocus;
    t_handlers.window_unfocus = WindowUnfocus;
    t_handlers.view_focus_switched = ViewFocusSwitched;
    // Data the engine put on the clipboard or a drag is made when asked for.
    t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    TsPlatformSetHandlers(&t_handlers);
}
