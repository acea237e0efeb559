// The engine's side of the system's printer and page setup dialogs: the
// dialog begun on the backend over the printer's settings, shown over the
// stack's window when asked for as a sheet, and the poll that turns the
// engine's wait until the user has closed it. The printer reaches it
// through the drawing floor's dialog hook, set when the desktop screen
// starts.

#include "platform/dialogs.h"

#include "objects/stack.h"
#include "objects/stack_list.h"
#include "platform/platform-private.h"
#include "script/globals.h"
#include "startup/uidc.h"

namespace
{

// The longest one wait between two polls of a dialog lasts, in seconds.
constexpr double kTsPrintDialogPollSeconds = 10.0;

// The window a dialog asked for as a sheet shows over: the default
// stack's when it is shown, else the topmost stack's, else none.
TsPlatformWindow *PrintDialogOwner(bool p_as_sheet)
{
    if (!p_as_sheet)
        return nullptr;
    TsStack *t_candidates[] = {TsStackFromObject(Tsdefaultstackptr), Tstopstackptr};
    for (TsStack *t_stack : t_candidates)
        if (t_stack != nullptr && t_stack->getwindow() != nullptr && TsPlatformIsWindowVisible(t_stack->getwindow()))
            return t_stack->getwindow();
    return nullptr;
}

uint32_t PrintDialogRun(TsPrinterDialogKind p_kind, bool p_as_sheet, TsPrinterDialogSettings &x_settings)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend == nullptr || t_backend->begin_print_dialog == nullptr)
        return 1;
    TsPlatformPrintDialog *t_dialog = nullptr;
    if (!t_backend->begin_print_dialog(p_kind, PrintDialogOwner(p_as_sheet), x_settings, t_dialog))
        return 1;
    for (;;)
    {
        uint32_t t_state = t_backend->end_print_dialog(t_dialog, x_settings);
        if (t_state != kTsPlatformDialogStateOpen)
            return t_state;
        // Scripts, timers and sockets go on meanwhile. A run that is ending
        // (a signal, or quit from a script) takes the dialog down as
        // cancelled, since no wait waits any more then.
        if (Tsscreen != nullptr)
            (void)Tsscreen->wait(kTsPrintDialogPollSeconds, true, true); // an interrupted wait polls the dialog sooner
        else
            (void)TsPlatformWaitForEvent(kTsPrintDialogPollSeconds, false); // likewise
        if (Tsquit)
            t_backend->cancel_print_dialog(t_dialog);
    }
}

} // namespace

bool TsPlatformHasPrintDialogs()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->begin_print_dialog != nullptr;
}

void TsPlatformInstallPrintDialogHooks()
{
    Tsprinterrundialoghook = PrintDialogRun;
}
