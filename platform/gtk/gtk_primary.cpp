// The selection pasteboard on GTK: X11's PRIMARY selection (the text last
// selected, which a middle click pastes), a pasteboard over its own
// selection state. Its waits turn the platform's wait; a clear withdraws only
// an offer of ours.

#include "platform/gtk/gtk-private.h"

namespace
{

TsGtkPasteboardSelection s_primary = {GDK_SELECTION_PRIMARY,
                                      false,
                                      TsPlatformWaitForEvent,
                                      TsGtkPasteboardOffer{nullptr, 0, nullptr, nullptr, 0},
                                      1,
                                      0};
bool s_watching = false;

} // namespace

bool TsGtkCreateSelection(TsPlatformPasteboard *&r_pasteboard)
{
    if (!s_watching)
    {
        s_watching = true;
        g_signal_connect(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "owner-change",
                         G_CALLBACK(TsGtkPasteboardOnOwnerChange), &s_primary);
    }
    return TsGtkPasteboardCreate(&s_primary, r_pasteboard);
}

void TsGtkSelectionFinalize()
{
    TsGtkPasteboardWithdraw(&s_primary);
}
