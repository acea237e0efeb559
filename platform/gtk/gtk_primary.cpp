// The selection pasteboard on GTK: X11's PRIMARY selection (the text last
// selected, which a middle click pastes). The engine's offer is made only
// when another client asks for it; another client's selection is read
// through the server, the wait turning until it answers.

#include "platform/gtk/gtk-private.h"

#include <algorithm>

namespace
{

struct GtkSelectionPasteboard
{
    TsPlatformPasteboard base;
};

// The engine's offer: its flavours and the handle that resolves them.
struct SelectionOffer
{
    TsPlatformPasteboardFlavor *flavors;
    uindex_t count;
    void *handle;
    TsPlatformPasteboard *owner; // one reference while the offer stands
    uint32_t generation;
};
SelectionOffer s_offer = {nullptr, 0, nullptr, nullptr, 0};
uint32_t s_generation = 1;
bool s_watching = false;

GtkClipboard *Primary()
{
    return gtk_clipboard_get(GDK_SELECTION_PRIMARY);
}

void OfferClear()
{
    TsMemoryDeleteArray(s_offer.flavors);
    TsPlatformPasteboard *t_owner = s_offer.owner;
    s_offer = SelectionOffer{nullptr, 0, nullptr, nullptr, 0};
    if (t_owner != nullptr)
        TsPlatformPasteboardRelease(t_owner);
}

void OnOwnerChange(GtkClipboard *, GdkEvent *p_event, gpointer)
{
    // Our own offers count when made; another client's selection is new.
    GdkWindow *t_owner = p_event != nullptr ? p_event->owner_change.owner : nullptr;
    bool t_foreign = t_owner != nullptr && gdk_window_get_window_type(t_owner) == GDK_WINDOW_FOREIGN;
    if (t_foreign || (t_owner == nullptr && s_offer.owner == nullptr))
        s_generation += 1;
}

void Pump(const bool &p_done)
{
    gint64 t_end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!p_done && g_get_monotonic_time() < t_end)
        (void)TsPlatformWaitForEvent(0.05, false);
}

void SelectionDestroy(TsPlatformPasteboard *p_pasteboard)
{
    if (s_offer.owner == p_pasteboard)
        s_offer.owner = nullptr;
    TsMemoryDelete(reinterpret_cast<GtkSelectionPasteboard *>(p_pasteboard));
}

uint32_t SelectionGetGeneration(TsPlatformPasteboard *)
{
    return s_generation;
}

void SelectionClear(TsPlatformPasteboard *)
{
    // Only an offer of ours is withdrawn; another client's stays.
    if (s_offer.owner != nullptr)
        gtk_clipboard_clear(Primary());
    OfferClear();
    s_generation += 1;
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

bool SelectionQuery(TsPlatformPasteboard *, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count)
{
    // A request answered after the time limit still writes to it: it is
    // freed only once answered.
    TargetsRequest *t_request = nullptr;
    if (!TsMemoryNew(t_request))
        return false;
    *t_request = TargetsRequest{false, nullptr, 0, false};
    gtk_clipboard_request_targets(Primary(), OnTargets, t_request);
    Pump(t_request->done);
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

bool SelectionFetch(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes,
                    size_t &r_length)
{
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    if (!SelectionQuery(p_pasteboard, t_flavors, t_count))
        return false;
    bool t_offered = std::find(t_flavors, t_flavors + t_count, p_flavor) != t_flavors + t_count;
    TsMemoryDeleteArray(t_flavors);
    const char *t_target = TsGtkTargetOfFlavor(p_flavor);
    if (!t_offered || t_target == nullptr)
        return false;
    ContentsRequest *t_request = nullptr;
    if (!TsMemoryNew(t_request))
        return false;
    *t_request = ContentsRequest{false, p_flavor, nullptr, 0};
    gtk_clipboard_request_contents(Primary(), gdk_atom_intern(t_target, FALSE), OnContents, t_request);
    Pump(t_request->done);
    if (!t_request->done)
        return false;
    bool t_success = t_request->bytes != nullptr;
    r_bytes = t_request->bytes;
    r_length = t_request->length;
    TsMemoryDelete(t_request);
    return t_success;
}

void OnGet(GtkClipboard *, GtkSelectionData *p_data, guint p_info, gpointer p_generation)
{
    if (GPOINTER_TO_UINT(p_generation) != s_offer.generation || s_offer.owner == nullptr)
        return;
    TsPlatformPasteboardFlavor t_flavor = TsPlatformPasteboardFlavor(p_info);
    void *t_data = nullptr;
    size_t t_size = 0;
    TsPlatformCallbackSendPasteboardResolve(s_offer.owner, t_flavor, s_offer.handle, t_data, t_size);
    if (t_data == nullptr || t_size > 0x7fffffff)
    {
        TsMemoryDeallocate(t_data);
        return;
    }
    TsGtkSelectionDataWrite(p_data, t_flavor, t_data, t_size);
    TsMemoryDeallocate(t_data);
}

void OnClear(GtkClipboard *, gpointer p_generation)
{
    // Another client selected something: this offer is over.
    if (GPOINTER_TO_UINT(p_generation) == s_offer.generation)
        OfferClear();
}

bool SelectionStore(TsPlatformPasteboard *p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count,
                    void *p_handle)
{
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < s_offer.count; i++)
        if (!TsPlatformFlavorListAdd(t_flavors, t_count, s_offer.flavors[i]))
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

    OfferClear();
    static uint32_t s_offers = 0;
    uint32_t t_generation = ++s_offers;
    TsPlatformPasteboardRetain(p_pasteboard);
    s_offer = SelectionOffer{t_flavors, t_count, p_handle, p_pasteboard, t_generation};
    s_generation += 1;
    bool t_set = gtk_clipboard_set_with_data(Primary(), t_entries, guint(t_entry_count), OnGet, OnClear,
                                             GUINT_TO_POINTER(t_generation)) != FALSE;
    gtk_target_table_free(t_entries, t_entry_count);
    if (!t_set)
    {
        OfferClear();
        return false;
    }
    return true;
}

} // namespace

bool TsGtkCreateSelection(TsPlatformPasteboard *&r_pasteboard)
{
    if (!s_watching)
    {
        s_watching = true;
        g_signal_connect(Primary(), "owner-change", G_CALLBACK(OnOwnerChange), nullptr);
    }
    GtkSelectionPasteboard *t_pasteboard = nullptr;
    if (!TsMemoryNew(t_pasteboard))
        return false;
    t_pasteboard->base = TsPlatformPasteboard{1, SelectionDestroy, SelectionGetGeneration, SelectionClear,
                                              SelectionQuery, SelectionFetch, SelectionStore};
    r_pasteboard = &t_pasteboard->base;
    return true;
}

void TsGtkSelectionFinalize()
{
    OfferClear();
}
