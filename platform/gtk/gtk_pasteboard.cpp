// Pasteboards over an X selection on GTK, one implementation for the
// CLIPBOARD and PRIMARY selections: each pasteboard works on its
// selection's GtkClipboard and shared state. The engine's offer is resolved
// lazily, when another client asks for a flavour; another client's content
// is read through the server, the wait turning until it answers.

#include "platform/gtk/gtk-private.h"

#include <algorithm>

namespace
{

// The key under which a GtkClipboard carries its selection's state, for
// GTK's callbacks on the offer.
const char *const kSelectionKey = "ts-pasteboard-selection";

struct GtkPasteboard
{
    TsPlatformPasteboard base;
    GtkClipboard *clipboard;
    TsGtkPasteboardSelection *selection;
};

GtkPasteboard *PasteboardOf(TsPlatformPasteboard *p_pasteboard)
{
    return reinterpret_cast<GtkPasteboard *>(p_pasteboard);
}

TsGtkPasteboardSelection *SelectionOf(GtkClipboard *p_clipboard)
{
    return static_cast<TsGtkPasteboardSelection *>(g_object_get_data(G_OBJECT(p_clipboard), kSelectionKey));
}

// Turns [selection]'s wait until [done] or five seconds pass: another
// client's answer to a selection request arrives as an event.
void PumpUntil(const TsGtkPasteboardSelection *p_selection, const bool &p_done)
{
    gint64 t_end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!p_done && g_get_monotonic_time() < t_end)
        (void)p_selection->wait(0.05, false); // an interrupted wait checks the answer sooner
}

void PasteboardDestroy(TsPlatformPasteboard *p_pasteboard)
{
    TsGtkPasteboardSelection *t_selection = PasteboardOf(p_pasteboard)->selection;
    if (t_selection->offer.owner == p_pasteboard)
        t_selection->offer.owner = nullptr;
    TsMemoryDelete(PasteboardOf(p_pasteboard));
}

uint32_t PasteboardGetGeneration(TsPlatformPasteboard *p_pasteboard)
{
    return PasteboardOf(p_pasteboard)->selection->generation;
}

void PasteboardClear(TsPlatformPasteboard *p_pasteboard)
{
    GtkClipboard *t_clipboard = PasteboardOf(p_pasteboard)->clipboard;
    TsGtkPasteboardSelection *t_selection = PasteboardOf(p_pasteboard)->selection;
    if (t_selection->clear_empties)
    {
        // Taking ownership with nothing on offer empties it for everyone.
        gtk_clipboard_set_text(t_clipboard, "", 0);
        gtk_clipboard_clear(t_clipboard);
    }
    else if (t_selection->offer.owner != nullptr)
    {
        // Only an offer of ours is withdrawn; another client's stays.
        gtk_clipboard_clear(t_clipboard);
    }
    TsGtkPasteboardWithdraw(t_selection);
    t_selection->generation += 1;
}

struct TargetsRequest
{
    bool done;
    TsPlatformPasteboardFlavor *flavors;
    uindex_t count;
    bool failed;
};

void OnTargets(GtkClipboard *, GdkAtom *p_atoms, gint p_count, gpointer p_context)
{
    TargetsRequest *t_request = static_cast<TargetsRequest *>(p_context);
    for (gint i = 0; i < p_count; i++)
    {
        gchar *t_name = gdk_atom_name(p_atoms[i]);
        TsPlatformPasteboardFlavor t_flavor = TsGtkFlavorOfTarget(t_name);
        g_free(t_name);
        if (t_flavor != 0 && !TsPlatformFlavorListAdd(t_request->flavors, t_request->count, t_flavor))
            t_request->failed = true;
    }
    t_request->done = true;
}

bool PasteboardQuery(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count)
{
    GtkPasteboard *t_pasteboard = PasteboardOf(p_pasteboard);
    // The request outlives a reply that comes after the time limit, so it
    // is not on the stack; it is freed only once answered.
    TargetsRequest *t_request = nullptr;
    if (!TsMemoryNew(t_request))
        return false;
    *t_request = TargetsRequest{false, nullptr, 0, false};
    gtk_clipboard_request_targets(t_pasteboard->clipboard, OnTargets, t_request);
    PumpUntil(t_pasteboard->selection, t_request->done);
    if (!t_request->done)
        return false;
    bool t_success = !t_request->failed;
    if (t_success)
    {
        r_flavors = t_request->flavors;
        r_count = t_request->count;
    }
    else
        TsMemoryDeleteArray(t_request->flavors);
    TsMemoryDelete(t_request);
    return t_success;
}

struct ContentsRequest
{
    bool done;
    TsPlatformPasteboardFlavor flavor;
    void *bytes;
    size_t length;
};

void OnContents(GtkClipboard *, GtkSelectionData *p_data, gpointer p_context)
{
    ContentsRequest *t_request = static_cast<ContentsRequest *>(p_context);
    t_request->done = true;
    if (!TsGtkSelectionDataRead(p_data, t_request->flavor, t_request->bytes, t_request->length))
        t_request->bytes = nullptr;
}

bool PasteboardFetch(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes,
                     size_t &r_length)
{
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    if (!PasteboardQuery(p_pasteboard, t_flavors, t_count))
        return false;
    bool t_offered = std::find(t_flavors, t_flavors + t_count, p_flavor) != t_flavors + t_count;
    TsMemoryDeleteArray(t_flavors);
    const char *t_target = TsGtkTargetOfFlavor(p_flavor);
    if (!t_offered || t_target == nullptr)
        return false;
    GtkPasteboard *t_pasteboard = PasteboardOf(p_pasteboard);
    // Freed only once answered, as the targets request is.
    ContentsRequest *t_request = nullptr;
    if (!TsMemoryNew(t_request))
        return false;
    *t_request = ContentsRequest{false, p_flavor, nullptr, 0};
    gtk_clipboard_request_contents(t_pasteboard->clipboard, gdk_atom_intern(t_target, FALSE), OnContents, t_request);
    PumpUntil(t_pasteboard->selection, t_request->done);
    if (!t_request->done)
        return false;
    bool t_success = t_request->bytes != nullptr;
    r_bytes = t_request->bytes;
    r_length = t_request->length;
    TsMemoryDelete(t_request);
    return t_success;
}

void OnGet(GtkClipboard *p_clipboard, GtkSelectionData *p_data, guint p_info, gpointer p_generation)
{
    // An offer replaced since this one was made answers nothing.
    TsGtkPasteboardSelection *t_selection = SelectionOf(p_clipboard);
    if (t_selection == nullptr)
        return;
    const TsGtkPasteboardOffer &t_offer = t_selection->offer;
    if (GPOINTER_TO_UINT(p_generation) != t_offer.generation || t_offer.owner == nullptr)
        return;
    TsPlatformPasteboardFlavor t_flavor = TsPlatformPasteboardFlavor(p_info);
    void *t_data = nullptr;
    size_t t_size = 0;
    TsPlatformCallbackSendPasteboardResolve(t_offer.owner, t_flavor, t_offer.handle, t_data, t_size);
    if (t_data == nullptr || t_size > 0x7fffffff)
    {
        TsMemoryDeallocate(t_data);
        return;
    }
    TsGtkSelectionDataWrite(p_data, t_flavor, t_data, t_size);
    TsMemoryDeallocate(t_data);
}

void OnClear(GtkClipboard *p_clipboard, gpointer p_generation)
{
    // Another owner took the selection: this offer is over.
    TsGtkPasteboardSelection *t_selection = SelectionOf(p_clipboard);
    if (t_selection != nullptr && GPOINTER_TO_UINT(p_generation) == t_selection->offer.generation)
        TsGtkPasteboardWithdraw(t_selection);
}

bool PasteboardStore(TsPlatformPasteboard *p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count,
                     void *p_handle)
{
    TsGtkPasteboardSelection *t_selection = PasteboardOf(p_pasteboard)->selection;
    // Each store adds its flavours to the offer; the latest handle answers.
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < t_selection->offer.count; i++)
        if (!TsPlatformFlavorListAdd(t_flavors, t_count, t_selection->offer.flavors[i]))
            return false;
    for (uindex_t i = 0; i < p_count; i++)
        if (!TsPlatformFlavorListAdd(t_flavors, t_count, p_flavors[i]))
        {
            TsMemoryDeleteArray(t_flavors);
            return false;
        }
    GtkTargetList *t_list = TsGtkTargetListCreate(t_flavors, t_count);
    gint t_entry_count = 0;
    GtkTargetEntry *t_entries = gtk_target_table_new_from_list(t_list, &t_entry_count);
    gtk_target_list_unref(t_list);

    TsGtkPasteboardWithdraw(t_selection);
    uint32_t t_generation = ++t_selection->offers;
    // Setting replaces the previous offer, whose clear callback sees a
    // generation that is no longer current. The offer keeps the handle it
    // resolves through alive.
    TsPlatformPasteboardRetain(p_pasteboard);
    t_selection->offer = TsGtkPasteboardOffer{t_flavors, t_count, p_handle, p_pasteboard, t_generation};
    t_selection->generation += 1;
    bool t_set = gtk_clipboard_set_with_data(PasteboardOf(p_pasteboard)->clipboard, t_entries, guint(t_entry_count),
                                             OnGet, OnClear, GUINT_TO_POINTER(t_generation)) != FALSE;
    gtk_target_table_free(t_entries, t_entry_count);
    if (!t_set)
    {
        TsGtkPasteboardWithdraw(t_selection);
        return false;
    }
    return true;
}

} // namespace

bool TsGtkPasteboardCreate(TsGtkPasteboardSelection *p_selection, TsPlatformPasteboard *&r_pasteboard)
{
    GtkPasteboard *t_pasteboard = nullptr;
    if (!TsMemoryNew(t_pasteboard))
        return false;
    t_pasteboard->base = TsPlatformPasteboard{1, PasteboardDestroy, PasteboardGetGeneration, PasteboardClear,
                                              PasteboardQuery, PasteboardFetch, PasteboardStore};
    t_pasteboard->clipboard = gtk_clipboard_get(p_selection->name);
    t_pasteboard->selection = p_selection;
    g_object_set_data(G_OBJECT(t_pasteboard->clipboard), kSelectionKey, p_selection);
    r_pasteboard = &t_pasteboard->base;
    return true;
}

void TsGtkPasteboardOnOwnerChange(GtkClipboard *, GdkEvent *p_event, gpointer p_selection)
{
    // Our own clears and offers count when they are made; the reports of
    // them that arrive later must not end the offer made since. Another
    // client's window is a foreign one.
    TsGtkPasteboardSelection *t_selection = static_cast<TsGtkPasteboardSelection *>(p_selection);
    GdkWindow *t_owner = p_event != nullptr ? p_event->owner_change.owner : nullptr;
    bool t_foreign = t_owner != nullptr && gdk_window_get_window_type(t_owner) == GDK_WINDOW_FOREIGN;
    if (t_foreign || (t_owner == nullptr && t_selection->offer.owner == nullptr))
        t_selection->generation += 1;
}

void TsGtkPasteboardWithdraw(TsGtkPasteboardSelection *p_selection)
{
    TsMemoryDeleteArray(p_selection->offer.flavors);
    TsPlatformPasteboard *t_owner = p_selection->offer.owner;
    p_selection->offer = TsGtkPasteboardOffer{nullptr, 0, nullptr, nullptr, 0};
    if (t_owner != nullptr)
        TsPlatformPasteboardRelease(t_owner);
}
