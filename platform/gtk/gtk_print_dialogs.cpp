// The system's printer and page setup dialogs on GTK: a GtkPrintUnixDialog
// or a GtkPageSetupUnixDialog over the printer's settings, shown modally
// (over the stack's window when there is one) without blocking, its
// response kept until the engine's poll asks for it; then what the dialog
// holds is read back into the engine's settings.

#include "platform/gtk/gtk-private.h"

#include <gtk/gtkunixprint.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

// The record starts in the Open state, moves once to Confirmed or Cancelled through a signal
// handler, and is freed by TsGtkEndPrintDialog on the first poll that finds it settled. Both
// handlers get a bare pointer to it, so they are disconnected before it is deleted.
struct TsPlatformPrintDialog
{
    // Keeps the pointer valid even after GTK has destroyed the dialog, as when the user closes its
    // window.
    GtkWidget *widget;       // one reference of ours
    TsPrinterDialogKind kind;
    uint32_t state;          // TsPlatformDialogState
};

namespace
{

// The first answer wins: once the state has left Open, a later response changes nothing. Every
// response other than OK and Apply, closing the window included, counts as a cancel.
void OnPrintResponse(GtkDialog *, gint p_response, gpointer p_dialog)
{
    TsPlatformPrintDialog *t_dialog = static_cast<TsPlatformPrintDialog *>(p_dialog);
    if (t_dialog->state != kTsPlatformDialogStateOpen)
        return;
    t_dialog->state = p_response == GTK_RESPONSE_OK || p_response == GTK_RESPONSE_APPLY ? kTsPlatformDialogStateConfirmed
                                                                                           : kTsPlatformDialogStateCancelled;
}

// Covers a dialog that is destroyed before any response came. Without this the state would stay
// Open and the engine's poll would never see an end. A settled answer is kept.
void OnPrintDestroy(GtkWidget *, gpointer p_dialog)
{
    TsPlatformPrintDialog *t_dialog = static_cast<TsPlatformPrintDialog *>(p_dialog);
    if (t_dialog->state == kTsPlatformDialogStateOpen)
        t_dialog->state = kTsPlatformDialogStateCancelled;
}

// The inverse of OrientationFromGtk: the two switches must change together, or a setting would
// come back from the dialog as another one. An unknown number becomes portrait.
GtkPageOrientation OrientationToGtk(uint32_t p_orientation)
{
    switch (p_orientation)
    {
    case 1:
        return GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT;
    case 2:
        return GTK_PAGE_ORIENTATION_LANDSCAPE;
    case 3:
        return GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
    default:
        return GTK_PAGE_ORIENTATION_PORTRAIT;
    }
}

// Anything but the three named cases reads as 0, which OrientationToGtk turns into portrait again.
uint32_t OrientationFromGtk(GtkPageOrientation p_orientation)
{
    switch (p_orientation)
    {
    case GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT:
        return 1;
    case GTK_PAGE_ORIENTATION_LANDSCAPE:
        return 2;
    case GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE:
        return 3;
    default:
        return 0;
    }
}

// Long-edge binding is GTK's horizontal duplex, short-edge its vertical.
GtkPrintDuplex DuplexToGtk(uint32_t p_duplex)
{
    // Values other than 1 and 2 print on one side.
    return p_duplex == 2 ? GTK_PRINT_DUPLEX_HORIZONTAL : p_duplex == 1 ? GTK_PRINT_DUPLEX_VERTICAL : GTK_PRINT_DUPLEX_SIMPLEX;
}

uint32_t DuplexFromGtk(GtkPrintDuplex p_duplex)
{
    return p_duplex == GTK_PRINT_DUPLEX_HORIZONTAL ? 2 : p_duplex == GTK_PRINT_DUPLEX_VERTICAL ? 1 : 0;
}

// A paper of [p_width] by [p_height] points: a standard size within a point
// of it when there is one, so that the dialog shows its name, else a
// custom size.
GtkPaperSize *PaperOfSize(int32_t p_width, int32_t p_height)
{
    // The first match wins, and sizes are compared width to width, since the orientation travels
    // apart from the paper. A4 is about 595.28 by 841.89 points, so a request for 595 by 842 is
    // off by 0.28 and 0.11 and finds it. The match is copied because the whole list is freed
    // below.
    GtkPaperSize *t_found = nullptr;
    GList *t_sizes = gtk_paper_size_get_paper_sizes(FALSE);
    for (GList *t_item = t_sizes; t_item != nullptr; t_item = t_item->next)
    {
        GtkPaperSize *t_size = static_cast<GtkPaperSize *>(t_item->data);
        if (t_found == nullptr && fabs(gtk_paper_size_get_width(t_size, GTK_UNIT_POINTS) - p_width) < 1 &&
            fabs(gtk_paper_size_get_height(t_size, GTK_UNIT_POINTS) - p_height) < 1)
            t_found = gtk_paper_size_copy(t_size);
    }
    g_list_free_full(t_sizes, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    if (t_found != nullptr)
        return t_found;
    // The longest name takes 7 + 11 + 1 + 11 + 2 = 32 characters, so it fits with its terminator.
    char t_name[64];
    snprintf(t_name, sizeof(t_name), "custom_%dx%dpt", p_width, p_height);
    return gtk_paper_size_new_custom(t_name, t_name, p_width, p_height, GTK_UNIT_POINTS);
}

// The caller owns the returned setup and unrefs it. The setup holds its own copy of the paper,
// which is why ours is freed here.
GtkPageSetup *PageSetupOf(const TsPrinterDialogSettings &p_settings)
{
    GtkPageSetup *t_setup = gtk_page_setup_new();
    GtkPaperSize *t_paper = PaperOfSize(p_settings.paper_width, p_settings.paper_height);
    gtk_page_setup_set_paper_size(t_setup, t_paper);
    gtk_paper_size_free(t_paper);
    gtk_page_setup_set_orientation(t_setup, OrientationToGtk(p_settings.orientation));
    return t_setup;
}

// The caller owns the returned settings. An empty printer name is left out, so that the dialog
// makes its own choice of printer.
GtkPrintSettings *PrintSettingsOf(const TsPrinterDialogSettings &p_settings)
{
    GtkPrintSettings *t_settings = gtk_print_settings_new();
    if (p_settings.printer[0] != '\0')
        gtk_print_settings_set_printer(t_settings, p_settings.printer);
    // At least one copy is asked for, so 0 becomes 1; ReadPrintDialog applies the same floor on
    // the way back.
    gtk_print_settings_set_n_copies(t_settings, int(p_settings.copies < 1 ? 1 : p_settings.copies));
    gtk_print_settings_set_collate(t_settings, p_settings.collate);
    gtk_print_settings_set_duplex(t_settings, DuplexToGtk(p_settings.duplex));
    gtk_print_settings_set_orientation(t_settings, OrientationToGtk(p_settings.orientation));
    // GTK counts in percent and the engine in fractions: 0.5 goes in as 50, and ReadPrintDialog
    // divides by 100 again.
    gtk_print_settings_set_scale(t_settings, p_settings.scale * 100);
    if (p_settings.output_file[0] != '\0')
    {
        // The conversion gives null for a path that is not absolute; the output file is then not
        // set, and g_free accepts the null.
        char *t_uri = g_filename_to_uri(p_settings.output_file, nullptr, nullptr);
        if (t_uri != nullptr)
            gtk_print_settings_set(t_settings, GTK_PRINT_SETTINGS_OUTPUT_URI, t_uri);
        g_free(t_uri);
    }
    return t_settings;
}

void ReadPageSetup(GtkPageSetup *p_setup, TsPrinterDialogSettings &x_settings)
{
    // Without a setup the caller's values stay as they were.
    if (p_setup == nullptr)
        return;
    GtkPaperSize *t_paper = gtk_page_setup_get_paper_size(p_setup);
    if (t_paper != nullptr)
    {
        // Rounded to whole points: A4's 595.28 by 841.89 becomes 595 by 842, which PaperOfSize
        // recognises as A4 the next time. These are the paper's own sides, not swapped for
        // landscape.
        x_settings.paper_width = int32_t(lround(gtk_paper_size_get_width(t_paper, GTK_UNIT_POINTS)));
        x_settings.paper_height = int32_t(lround(gtk_paper_size_get_height(t_paper, GTK_UNIT_POINTS)));
    }
    x_settings.orientation = OrientationFromGtk(gtk_page_setup_get_orientation(p_setup));
}

// What the print dialog holds: its printer (a file printer gives its
// output file instead), the job's options and its page setup.
void ReadPrintDialog(GtkPrintUnixDialog *p_dialog, TsPrinterDialogSettings &x_settings)
{
    // The settings come with a reference for us to drop; the printer and the page setup are only
    // borrowed from the dialog.
    GtkPrintSettings *t_settings = gtk_print_unix_dialog_get_settings(p_dialog);
    GtkPrinter *t_printer = gtk_print_unix_dialog_get_selected_printer(p_dialog);
    // Cleared first, so that a path from an earlier job does not survive the choice of a real
    // printer.
    x_settings.output_file[0] = '\0';
    if (t_printer != nullptr && gtk_printer_is_virtual(t_printer))
    {
        // The engine writes PDF only: a file of another format is not taken.
        const char *t_format = t_settings != nullptr ? gtk_print_settings_get(t_settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT) : nullptr;
        // A missing format counts as PDF, and case is ignored.
        const char *t_uri = t_settings != nullptr && (t_format == nullptr || g_ascii_strcasecmp(t_format, "pdf") == 0)
                                ? gtk_print_settings_get(t_settings, GTK_PRINT_SETTINGS_OUTPUT_URI)
                                : nullptr;
        char *t_path = t_uri != nullptr ? g_filename_from_uri(t_uri, nullptr, nullptr) : nullptr;
        if (t_path != nullptr)
            snprintf(x_settings.output_file, sizeof(x_settings.output_file), "%s", t_path);
        g_free(t_path);
    }
    else if (t_printer != nullptr)
        snprintf(x_settings.printer, sizeof(x_settings.printer), "%s", gtk_printer_get_name(t_printer));
    if (t_settings != nullptr)
    {
        int t_copies = gtk_print_settings_get_n_copies(t_settings);
        x_settings.copies = t_copies < 1 ? 1 : uint32_t(t_copies);
        x_settings.collate = gtk_print_settings_get_collate(t_settings);
        x_settings.duplex = DuplexFromGtk(gtk_print_settings_get_duplex(t_settings));
        double t_scale = gtk_print_settings_get_scale(t_settings);
        // A scale of zero or less is not taken, and the earlier one stays.
        if (t_scale > 0)
            x_settings.scale = t_scale / 100;
        g_object_unref(t_settings);
    }
    ReadPageSetup(gtk_print_unix_dialog_get_page_setup(p_dialog), x_settings);
}

} // namespace

// On success the caller holds r_dialog and polls it with TsGtkEndPrintDialog, which also frees it.
// On failure r_dialog is not written.
bool TsGtkBeginPrintDialog(TsPrinterDialogKind p_kind, TsPlatformWindow *p_owner, const TsPrinterDialogSettings &p_settings,
                           TsPlatformPrintDialog *&r_dialog)
{
    GtkWidget *t_owner_widget = p_owner != nullptr ? TsGtkGetWindowWidget(p_owner) : nullptr;
    GtkWindow *t_parent = t_owner_widget != nullptr ? GTK_WINDOW(gtk_widget_get_toplevel(t_owner_widget)) : nullptr;
    // Allocated before any GTK object is made, so the failure path has nothing to release.
    TsPlatformPrintDialog *t_dialog = new (std::nothrow) TsPlatformPrintDialog{nullptr, p_kind, kTsPlatformDialogStateOpen};
    if (t_dialog == nullptr)
        return false;
    GtkPrintSettings *t_settings = PrintSettingsOf(p_settings);
    GtkPageSetup *t_setup = PageSetupOf(p_settings);
    GtkWidget *t_widget;
    if (p_kind == kTsPrinterDialogKindPageSetup)
    {
        t_widget = gtk_page_setup_unix_dialog_new("Page Setup", t_parent);
        gtk_page_setup_unix_dialog_set_print_settings(GTK_PAGE_SETUP_UNIX_DIALOG(t_widget), t_settings);
        gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(t_widget), t_setup);
    }
    else
    {
        t_widget = gtk_print_unix_dialog_new("Print", t_parent);
        GtkPrintUnixDialog *t_print = GTK_PRINT_UNIX_DIALOG(t_widget);
        gtk_print_unix_dialog_set_settings(t_print, t_settings);
        gtk_print_unix_dialog_set_page_setup(t_print, t_setup);
        // The paper is chosen in the same dialog; the engine lays its own
        // pages out, so no page count or preview is offered. The engine
        // writes PDF: the file printer offers no other format.
        gtk_print_unix_dialog_set_embed_page_setup(t_print, TRUE);
        gtk_print_unix_dialog_set_manual_capabilities(t_print, GTK_PRINT_CAPABILITY_GENERATE_PDF);
    }
    // The dialog holds what it needs of both objects by now, so our references can go.
    g_object_unref(t_settings);
    g_object_unref(t_setup);
    t_dialog->widget = GTK_WIDGET(g_object_ref(t_widget));
    gtk_window_set_modal(GTK_WINDOW(t_widget), TRUE);
    // Connected before the dialog is shown, so that no answer can be missed.
    g_signal_connect(t_widget, "response", G_CALLBACK(OnPrintResponse), t_dialog);
    g_signal_connect(t_widget, "destroy", G_CALLBACK(OnPrintDestroy), t_dialog);
    gtk_widget_show(t_widget);
    gtk_window_present(GTK_WINDOW(t_widget));
    r_dialog = t_dialog;
    return true;
}

// While the dialog is open this only reports so and may be called again. Any other result ends the
// dialog and deletes p_dialog, which must not be used afterwards. x_settings is both input and
// output: a cancel leaves it untouched.
uint32_t TsGtkEndPrintDialog(TsPlatformPrintDialog *p_dialog, TsPrinterDialogSettings &x_settings)
{
    if (p_dialog->state == kTsPlatformDialogStateOpen)
        return kTsPlatformDialogStateOpen;
    uint32_t t_state = p_dialog->state;
    if (t_state == kTsPlatformDialogStateConfirmed)
    {
        // Read while the widget still exists, before the destroy below.
        if (p_dialog->kind == kTsPrinterDialogKindPageSetup)
            ReadPageSetup(gtk_page_setup_unix_dialog_get_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(p_dialog->widget)), x_settings);
        else
            ReadPrintDialog(GTK_PRINT_UNIX_DIALOG(p_dialog->widget), x_settings);
    }
    // The handlers go first, then the widget, then our reference, and the record last, so that no
    // signal can reach a deleted record.
    g_signal_handlers_disconnect_by_data(p_dialog->widget, p_dialog);
    gtk_widget_destroy(p_dialog->widget);
    g_object_unref(p_dialog->widget);
    delete p_dialog;
    return t_state;
}

// Settles the dialog through OnPrintResponse, just as the Cancel button would, but frees nothing:
// a call of TsGtkEndPrintDialog must still follow. A dialog already answered keeps its answer.
void TsGtkCancelPrintDialog(TsPlatformPrintDialog *p_dialog)
{
    if (p_dialog->state == kTsPlatformDialogStateOpen)
        gtk_dialog_response(GTK_DIALOG(p_dialog->widget), GTK_RESPONSE_CANCEL);
}
