// The system's file, folder and colour dialogs on GTK: a GtkFileChooserDialog
// or a GtkColorChooserDialog shown modally without blocking, its response
// kept until the engine's poll asks for it. The engine's wait runs the
// dialog meanwhile, so scripts, timers and sockets go on.

#include "platform/gtk/gtk-private.h"

#include <cstring>
#include <string>
#include <vector>

// Begin builds a GTK dialog and hands it to DialogShow, which allocates a record, connects two
// signals to it and returns at once with the state Open. The signal handlers only move that state
// to Confirmed or Cancelled; the results stay in the widget. End, called repeatedly, returns Open
// without side effects until the state has changed, then reads the widget, frees the record and
// returns the final state. The record pointer is therefore dead after the first End that returns
// anything but Open. Cancel settles the state but frees nothing, so an End must still follow it.
struct TsPlatformDialog
{
    // The record owns one reference, dropped in DialogFree.
    GtkWidget *widget;
    uint32_t state;            // TsPlatformDialogState
    bool several;              // an open dialog of several files
    bool has_type_choice;      // two or more types: the chosen one is handed back
};

namespace
{

// Null and text that cannot be encoded both come back empty, so callers test empty() to mean "not
// given".
std::string DialogUtf8(TsStringRef p_string)
{
    if (p_string == nullptr)
        return std::string();
    TsAutoValueRef<__TsData> t_data;
    if (!TsStringEncode(p_string, kTsStringEncodingUTF8, false, t_data.Out()))
        return std::string();
    // Built from pointer and length, so the encoded data need not end in a NUL, and the text is
    // copied before t_data goes out of scope.
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
}

bool DialogString(const char *p_utf8, size_t p_length, TsStringRef &r_string)
{
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8), uindex_t(p_length),
                                   kTsStringEncodingUTF8, false, r_string);
}

void OnResponse(GtkDialog *, gint p_response, gpointer p_dialog)
{
    TsPlatformDialog *t_dialog = static_cast<TsPlatformDialog *>(p_dialog);
    // The first outcome stands: a response arriving after a confirm or a cancel changes nothing.
    if (t_dialog->state != kTsPlatformDialogStateOpen)
        return;
    // The file dialogs' accept button answers ACCEPT and GTK's colour dialog answers OK.
    // Everything else, such as the Cancel button, Escape or the window's close button, counts as
    // cancelled.
    t_dialog->state = p_response == GTK_RESPONSE_ACCEPT || p_response == GTK_RESPONSE_OK
                          ? kTsPlatformDialogStateConfirmed
                          : kTsPlatformDialogStateCancelled;
}

// The extensions of one filter, compared without regard to case.
struct FilterExtensions
{
    std::vector<std::string> extensions;
};

void FreeFilterExtensions(gpointer p_data)
{
    delete static_cast<FilterExtensions *>(p_data);
}

// Returns TRUE to list the file. Extensions are held without their dot, and "*" lets through names
// that have none.
gboolean FilterShows(const GtkFileFilterInfo *p_info, gpointer p_data)
{
    const FilterExtensions *t_filter = static_cast<const FilterExtensions *>(p_data);
    const char *t_name = p_info->display_name != nullptr ? p_info->display_name : p_info->filename;
    if (t_name == nullptr)
        return FALSE;
    // Only the part after the last dot counts: "photo.PNG" matches "png", while "archive.tar.gz"
    // is compared as "gz", so an extension "tar.gz" would not match it.
    const char *t_dot = strrchr(t_name, '.');
    for (const std::string &t_extension : t_filter->extensions)
    {
        if (t_extension == "*")
            return TRUE;
        if (t_dot != nullptr && g_ascii_strcasecmp(t_dot + 1, t_extension.c_str()) == 0)
            return TRUE;
    }
    return FALSE;
}

GtkFileFilter *MakeFilter(const TsPlatformFileFilter &p_filter)
{
    // Ownership passes to the GTK filter below, which calls FreeFilterExtensions when it goes
    // away. On failure the result is null and callers leave that filter out.
    FilterExtensions *t_extensions = new (std::nothrow) FilterExtensions();
    if (t_extensions == nullptr)
        return nullptr;
    for (uindex_t i = 0; i < p_filter.extension_count; i++)
        t_extensions->extensions.push_back(DialogUtf8(p_filter.extensions[i]));
    GtkFileFilter *t_filter = gtk_file_filter_new();
    std::string t_label = DialogUtf8(p_filter.label);
    gtk_file_filter_set_name(t_filter, t_label.c_str());
    // The flags tell GTK which fields of the info to fill in; FilterShows reads exactly these two.
    gtk_file_filter_add_custom(t_filter, GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME),
                               FilterShows, t_extensions, FreeFilterExtensions);
    return t_filter;
}

// A dialog taken away by anyone but us (its window closed) is cancelled.
void OnDestroy(GtkWidget *, gpointer p_dialog)
{
    TsPlatformDialog *t_dialog = static_cast<TsPlatformDialog *>(p_dialog);
    // A result already confirmed or cancelled survives the destruction of the widget.
    if (t_dialog->state == kTsPlatformDialogStateOpen)
        t_dialog->state = kTsPlatformDialogStateCancelled;
}

void DialogFree(TsPlatformDialog *p_dialog)
{
    if (p_dialog->widget != nullptr)
    {
        // Disconnecting comes first, so that the destroy below cannot call OnDestroy on this
        // record. Our reference goes last, because the pointer is still used until then.
        g_signal_handlers_disconnect_by_data(p_dialog->widget, p_dialog);
        gtk_widget_destroy(p_dialog->widget);
        g_object_unref(p_dialog->widget);
    }
    TsMemoryDelete(p_dialog);
}

// Shows [widget] modally over [owner] (when given) and answers the record.
bool DialogShow(GtkWidget *p_widget, TsPlatformWindow *p_owner, TsPlatformDialog *&r_dialog)
{
    TsPlatformDialog *t_dialog = nullptr;
    if (!TsMemoryNew(t_dialog))
    {
        // The widget is this function's to dispose of on failure, so the callers just return
        // false.
        gtk_widget_destroy(p_widget);
        return false;
    }
    // Our reference keeps the widget readable until the dialog is freed,
    // whoever destroys it.
    *t_dialog = TsPlatformDialog{GTK_WIDGET(g_object_ref(p_widget)), kTsPlatformDialogStateOpen, false, false};
    GtkWidget *t_owner = p_owner != nullptr ? TsGtkGetWindowWidget(p_owner) : nullptr;
    if (t_owner != nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(p_widget), GTK_WINDOW(gtk_widget_get_toplevel(t_owner)));
    gtk_window_set_modal(GTK_WINDOW(p_widget), TRUE);
    // Both handlers get the bare record pointer, so the record must be filled in before this and
    // the handlers removed before it is deleted.
    g_signal_connect(p_widget, "response", G_CALLBACK(OnResponse), t_dialog);
    g_signal_connect(p_widget, "destroy", G_CALLBACK(OnDestroy), t_dialog);
    // Only the dialog itself: it shows its own parts, and keeps hidden the
    // ones it shows when asked (the location entry, the search).
    gtk_widget_show(p_widget);
    gtk_window_present(GTK_WINDOW(p_widget));
    r_dialog = t_dialog;
    return true;
}

} // namespace

bool TsGtkBeginFileDialog(const TsPlatformFileDialogRequest &p_request, TsPlatformDialog *&r_dialog)
{
    // Both tables are indexed by the request's kind, so their order must follow the values of the
    // kinds. A kind beyond Folder is treated as Open, which keeps the index inside them.
    static const GtkFileChooserAction s_actions[] = {GTK_FILE_CHOOSER_ACTION_SAVE, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                     GTK_FILE_CHOOSER_ACTION_OPEN, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER};
    static const char *const s_accept[] = {"_Save", "_Open", "_Open", "_Choose"};
    uint32_t t_kind = p_request.kind <= kTsPlatformFileDialogKindFolder ? p_request.kind : kTsPlatformFileDialogKindOpen;
    // With a title the prompt is the message; the window shows the title.
    std::string t_title = DialogUtf8(p_request.title);
    if (t_title.empty())
        t_title = DialogUtf8(p_request.prompt);
    GtkWidget *t_widget = gtk_file_chooser_dialog_new(t_title.c_str(), nullptr, s_actions[t_kind], "_Cancel",
                                                      GTK_RESPONSE_CANCEL, s_accept[t_kind], GTK_RESPONSE_ACCEPT,
                                                      nullptr);
    if (t_widget == nullptr)
        return false;
    GtkFileChooser *t_chooser = GTK_FILE_CHOOSER(t_widget);
    gtk_dialog_set_default_response(GTK_DIALOG(t_widget), GTK_RESPONSE_ACCEPT);
    // Results are read back as file names, so places without a local path are kept out.
    gtk_file_chooser_set_local_only(t_chooser, TRUE);
    gtk_file_chooser_set_select_multiple(t_chooser, t_kind == kTsPlatformFileDialogKindOpenMultiple);
    gtk_file_chooser_set_create_folders(t_chooser, t_kind == kTsPlatformFileDialogKindSave ||
                                                       t_kind == kTsPlatformFileDialogKindFolder);
    if (t_kind == kTsPlatformFileDialogKindSave)
        gtk_file_chooser_set_do_overwrite_confirmation(t_chooser, TRUE);
    std::string t_folder = DialogUtf8(p_request.folder);
    if (!t_folder.empty())
        gtk_file_chooser_set_current_folder(t_chooser, t_folder.c_str());
    std::string t_name = DialogUtf8(p_request.file_name);
    if (t_kind == kTsPlatformFileDialogKindSave && !t_name.empty())
        gtk_file_chooser_set_current_name(t_chooser, t_name.c_str());

    // Two or more types are offered for the user to choose from; one
    // filters without a choice.
    if (p_request.filter_count == 1)
    {
        // Set directly rather than added, the filter applies without appearing in a list of
        // choices.
        GtkFileFilter *t_filter = MakeFilter(p_request.filters[0]);
        if (t_filter != nullptr)
            gtk_file_chooser_set_filter(t_chooser, t_filter);
    }
    else
        for (uindex_t i = 0; i < p_request.filter_count; i++)
        {
            GtkFileFilter *t_filter = MakeFilter(p_request.filters[i]);
            if (t_filter != nullptr)
                gtk_file_chooser_add_filter(t_chooser, t_filter);
        }

    if (!DialogShow(t_widget, p_request.owner, r_dialog))
        return false;
    // DialogShow starts both flags as false, so they are set once the record exists.
    r_dialog->several = t_kind == kTsPlatformFileDialogKindOpenMultiple;
    r_dialog->has_type_choice = p_request.filter_count >= 2;
    return true;
}

uint32_t TsGtkEndFileDialog(TsPlatformDialog *p_dialog, TsStringRef &r_paths, TsStringRef &r_type)
{
    r_paths = nullptr;
    r_type = nullptr;
    uint32_t t_state = p_dialog->state;
    if (t_state == kTsPlatformDialogStateOpen)
        return t_state;
    if (t_state == kTsPlatformDialogStateConfirmed)
    {
        GtkFileChooser *t_chooser = GTK_FILE_CHOOSER(p_dialog->widget);
        // The paths one a line, none at the end.
        std::string t_paths;
        GSList *t_names = gtk_file_chooser_get_filenames(t_chooser);
        for (GSList *t_item = t_names; t_item != nullptr; t_item = t_item->next)
        {
            // The separator goes before every path but the first: "/a/x" and "/a/y" give
            // "/a/x\n/a/y".
            if (!t_paths.empty())
                t_paths += '\n';
            t_paths += static_cast<const char *>(t_item->data);
        }
        g_slist_free_full(t_names, g_free);
        // A confirmation without a usable path is reported as cancelled, so Confirmed always comes
        // with r_paths set.
        if (t_paths.empty() || !DialogString(t_paths.data(), t_paths.size(), r_paths))
        {
            r_paths = nullptr;
            t_state = kTsPlatformDialogStateCancelled;
        }
        GtkFileFilter *t_filter = gtk_file_chooser_get_filter(t_chooser);
        const char *t_label = t_filter != nullptr ? gtk_file_filter_get_name(t_filter) : nullptr;
        // With fewer than two filters r_type stays null. A label that cannot be converted also
        // leaves it null, but the paths still count as confirmed.
        if (t_state == kTsPlatformDialogStateConfirmed && p_dialog->has_type_choice && t_label != nullptr &&
            !DialogString(t_label, strlen(t_label), r_type))
            r_type = nullptr;
    }
    DialogFree(p_dialog);
    return t_state;
}

void TsGtkCancelDialog(TsPlatformDialog *p_dialog)
{
    if (p_dialog->state != kTsPlatformDialogStateOpen)
        return;
    p_dialog->state = kTsPlatformDialogStateCancelled;
    // Hidden, not destroyed: the widget and the record stay until End frees them.
    gtk_widget_hide(p_dialog->widget);
}

bool TsGtkBeginColorDialog(TsStringRef p_title, const TsColor &p_initial, TsPlatformDialog *&r_dialog)
{
    std::string t_title = DialogUtf8(p_title);
    GtkWidget *t_widget = gtk_color_chooser_dialog_new(t_title.empty() ? nullptr : t_title.c_str(), nullptr);
    if (t_widget == nullptr)
        return false;
    // Channels go from 0..65535 to GTK's 0..1, with full opacity.
    GdkRGBA t_rgba = {p_initial.red / 65535.0, p_initial.green / 65535.0, p_initial.blue / 65535.0, 1.0};
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(t_widget), FALSE);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(t_widget), &t_rgba);
    return DialogShow(t_widget, nullptr, r_dialog);
}

uint32_t TsGtkEndColorDialog(TsPlatformDialog *p_dialog, TsColor &r_color)
{
    uint32_t t_state = p_dialog->state;
    if (t_state == kTsPlatformDialogStateOpen)
        return t_state;
    // r_color is written only on a confirm; otherwise the caller's value is left alone.
    if (t_state == kTsPlatformDialogStateConfirmed)
    {
        GdkRGBA t_rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(p_dialog->widget), &t_rgba);
        auto t_channel = [](double p_value) {
            // Clamping comes before the cast, which could not hold values out of range. Adding 0.5
            // rounds to nearest: 0.5 gives 32767.5 + 0.5 = 32768, and a channel of 1000 survives
            // the round trip as 1000.
            return uint16_t(p_value <= 0.0 ? 0 : p_value >= 1.0 ? 65535 : p_value * 65535.0 + 0.5);
        };
        r_color.red = t_channel(t_rgba.red);
        r_color.green = t_channel(t_rgba.green);
        r_color.blue = t_channel(t_rgba.blue);
    }
    DialogFree(p_dialog);
    return t_state;
}
