// What the GTK backend's files share: the window class, the input
// helpers, and the snapshot and dialog entries. Only this folder includes GTK and GDK.

#ifndef TS_PLATFORM_GTK_PRIVATE_H
#define TS_PLATFORM_GTK_PRIVATE_H

#include "platform/gtk/gtk.h"
#include "platform/platform-private.h"

#include <gtk/gtk.h>

// The platform modifier mask of GDK's modifier state: Shift, Control (the
// engine's Command key on this platform), Alt (Option), Super or Meta
// (Control) and Caps Lock.
uint32_t TsGtkMapModifiers(guint p_state);
// The time of the event being handled, kept for TsPlatformGetEventTime.
// Calls [p_end] with [p_context] once a signal has ended the run while a
// loop of GLib's own runs (a pop-up menu, an area dragged out): such a loop
// does not look at the engine's wake-up, so this watch carries the
// signals out there. Answers the watch, for g_source_remove.
guint TsGtkWatchRunEnding(void (*p_end)(void *), void *p_context);
void TsGtkNoteEventTime(guint32 p_time);
// Makes a platform window for the backend.
bool TsGtkCreateWindow(TsPlatformWindow *&r_window);
// The native widget theme's renderer over GTK's style contexts
// (gtk_theme.cpp), current while the backend runs.
struct TsThemeRenderer;
const TsThemeRenderer *TsGtkGetThemeRenderer();
// Sets [cursor] (null: the blank cursor) on every realized window of ours.
void TsGtkShowCursorOnWindows(GdkCursor *p_cursor);
// The drawing area that shows [window]'s content; null before it is
// realized.
GtkWidget *TsGtkGetWindowWidget(TsPlatformWindow *p_window);

// The overlay holding [window]'s drawing area (and its menu bar); null
// before it is realized. Runs [action] on the overlay of each realized
// window that is not a pop-up.
GtkWidget *TsGtkGetWindowOverlay(TsPlatformWindow *p_window);
void TsGtkForEachWindowOverlay(void (*p_action)(GtkWidget *p_overlay));

// Menus (gtk_menus.cpp): the backend's menu entries, and the current menu
// bar shown along the top of [overlay].
bool TsGtkPopUpMenu(TsPlatformMenu *p_menu, TsPlatformWindow *p_window, TsPoint p_point, uindex_t p_item);
void TsGtkMenubarChanged(TsPlatformMenu *p_menu);
void TsGtkIconMenuChanged(TsPlatformMenu *p_menu);
void TsGtkMenubarAttach(GtkWidget *p_overlay);

// Selection data (gtk_backend.cpp), shared by the clipboard and drags:
// the flavour of a target name (0 for none), a flavour's first target, a
// target list of flavours (the info of each entry is its flavour), and the
// conversions between selection data and a flavour's bytes (text as UTF-8,
// file URIs as paths one a line).
TsPlatformPasteboardFlavor TsGtkFlavorOfTarget(const char *p_target);
const char *TsGtkTargetOfFlavor(TsPlatformPasteboardFlavor p_flavor);
GtkTargetList *TsGtkTargetListCreate(const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count);
bool TsGtkSelectionDataRead(GtkSelectionData *p_data, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length);
void TsGtkSelectionDataWrite(GtkSelectionData *p_data, TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length);

// Drag and drop (gtk_drag.cpp): the dragboard, a drag out of one of our
// windows, and [area] of [window] made a drop site.
bool TsGtkCreateDragboard(TsPlatformPasteboard *&r_pasteboard);
void TsGtkDoDragDrop(TsPlatformWindow *p_window, uint32_t p_allowed, TsPlatformDragOperation &r_operation);
void TsGtkSetDragImage(const TsGRaster *p_image, TsPoint p_offset);
void TsGtkDragDestAttach(GtkWidget *p_area, TsPlatformWindow *p_window);
void TsGtkDragDestDetach(GtkWidget *p_area);

// Pasteboards over an X selection (gtk_pasteboard.cpp), shared by the
// CLIPBOARD and PRIMARY selections. Each selection keeps one state: the
// engine's offer on it (made only when another client asks for it) and the
// generation its pasteboards report; another client's selection is read
// through the server, [wait] turning until it answers or five seconds pass.
struct TsGtkPasteboardOffer
{
    TsPlatformPasteboardFlavor *flavors;
    uindex_t count;
    void *handle;
    TsPlatformPasteboard *owner; // one reference while the offer stands
    uint32_t generation;         // the offer's number, given to GTK's callbacks
};
struct TsGtkPasteboardSelection
{
    GdkAtom name;                                    // GDK_SELECTION_CLIPBOARD or GDK_SELECTION_PRIMARY
    bool clear_empties;                              // a clear takes ownership, emptying the selection for everyone
    bool (*wait)(double p_duration, bool p_blocking); // one turn of the wait while a reply is due
    TsGtkPasteboardOffer offer;
    uint32_t generation; // changes with every new content
    uint32_t offers;     // offers made so far, numbering each
};
// Makes a pasteboard over [selection]'s GtkClipboard and state.
bool TsGtkPasteboardCreate(TsGtkPasteboardSelection *p_selection, TsPlatformPasteboard *&r_pasteboard);
// The "owner-change" handler of a selection's GtkClipboard, connected with
// the selection as its data: another client's content is a new generation.
void TsGtkPasteboardOnOwnerChange(GtkClipboard *p_clipboard, GdkEvent *p_event, gpointer p_selection);
// Lets go of the engine's offer on [selection], leaving the server's owner.
void TsGtkPasteboardWithdraw(TsGtkPasteboardSelection *p_selection);

// The selection pasteboard (gtk_primary.cpp): the PRIMARY selection, and
// the engine's offer on it let go when the backend ends.
bool TsGtkCreateSelection(TsPlatformPasteboard *&r_pasteboard);
void TsGtkSelectionFinalize();

// Snapshots (gtk_snapshot.cpp): the backend's capture entries.
bool TsGtkCaptureScreen(TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster);
bool TsGtkCaptureWindow(TsPlatformWindow *p_window, TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster);
bool TsGtkTrackScreenArea(TsRectangle &r_area);

// Dialogs (gtk_dialogs.cpp): the backend's dialog entries.
bool TsGtkBeginFileDialog(const TsPlatformFileDialogRequest &p_request, TsPlatformDialog *&r_dialog);
uint32_t TsGtkEndFileDialog(TsPlatformDialog *p_dialog, TsStringRef &r_paths, TsStringRef &r_type);
bool TsGtkBeginColorDialog(TsStringRef p_title, const TsColor &p_initial, TsPlatformDialog *&r_dialog);
uint32_t TsGtkEndColorDialog(TsPlatformDialog *p_dialog, TsColor &r_color);
void TsGtkCancelDialog(TsPlatformDialog *p_dialog);
// The printer and page setup dialogs (gtk_print_dialogs.cpp).
bool TsGtkBeginPrintDialog(TsPrinterDialogKind p_kind, TsPlatformWindow *p_owner, const TsPrinterDialogSettings &p_settings,
                           TsPlatformPrintDialog *&r_dialog);
uint32_t TsGtkEndPrintDialog(TsPlatformPrintDialog *p_dialog, TsPrinterDialogSettings &x_settings);
void TsGtkCancelPrintDialog(TsPlatformPrintDialog *p_dialog);

#endif
