// Drag and drop on GTK, through GTK's drag API: every window's drawing area
// is a drop site whose drags reach the window base as enter, move, leave
// and drop, with a dragboard that reads the drop's data when asked; and a
// drag out of one of our windows offering the dragboard's flavours, each
// made only when the drop target asks for it.

#include "platform/gtk/gtk-private.h"

#include "system/system.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// [SECTION] The dragboard

struct GtkDragboard
{
    TsPlatformPasteboard base;
};

// The drag over one of our windows: the area and window it is over, its
// context (one reference) and the time of its last report.
struct Drop
{
    GtkWidget *area;
    TsPlatformWindow *window;
    GdkDragContext *context;
    guint time;
    bool leave_pending;              // a leave that a drop may still follow
    TsPlatformPasteboard *pasteboard; // the handle the engine was given; one reference
};
Drop s_drop = {nullptr, nullptr, nullptr, 0, false, nullptr};

// What the engine offers for its drag out.
struct Offer
{
    std::vector<TsPlatformPasteboardFlavor> flavors;
    void *handle;
    TsPlatformPasteboard *owner; // one reference while the offer stands
};
Offer s_offer = {{}, nullptr, nullptr};

uint32_t s_generation = 1;

// A read of the drop's data in one flavour, answered by drag-data-received.
struct DropRequest
{
    bool done;
    TsPlatformPasteboardFlavor flavor;
    void *bytes;
    size_t length;
};
DropRequest *s_request = nullptr;

void OfferClear()
{
    TsPlatformPasteboard *t_owner = s_offer.owner;
    s_offer.flavors.clear();
    s_offer.handle = nullptr;
    s_offer.owner = nullptr;
    if (t_owner != nullptr)
        TsPlatformPasteboardRelease(t_owner);
}

void DragboardDestroy(TsPlatformPasteboard *p_pasteboard)
{
    TsMemoryDelete(reinterpret_cast<GtkDragboard *>(p_pasteboard));
}

uint32_t DragboardGetGeneration(TsPlatformPasteboard *)
{
    return s_generation;
}

void DragboardClear(TsPlatformPasteboard *)
{
    OfferClear();
    s_generation += 1;
}

// The flavours the drop's source offers, in the order of its targets.
bool DropFlavors(std::vector<TsPlatformPasteboardFlavor> &r_flavors)
{
    for (GList *t_item = gdk_drag_context_list_targets(s_drop.context); t_item != nullptr; t_item = t_item->next)
    {
        gchar *t_name = gdk_atom_name(GDK_POINTER_TO_ATOM(t_item->data));
        TsPlatformPasteboardFlavor t_flavor = TsGtkFlavorOfTarget(t_name);
        g_free(t_name);
        if (t_flavor != 0 && std::find(r_flavors.begin(), r_flavors.end(), t_flavor) == r_flavors.end())
            r_flavors.push_back(t_flavor);
    }
    return true;
}

bool DragboardQuery(TsPlatformPasteboard *, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count)
{
    std::vector<TsPlatformPasteboardFlavor> t_flavors;
    if (s_drop.context != nullptr)
        DropFlavors(t_flavors);
    else
        t_flavors = s_offer.flavors;
    for (TsPlatformPasteboardFlavor t_flavor : t_flavors)
        if (!TsPlatformFlavorListAdd(r_flavors, r_count, t_flavor))
            return false;
    return true;
}

// The first target of the drop's source that gives [flavor].
GdkAtom DropTargetOf(TsPlatformPasteboardFlavor p_flavor)
{
    for (GList *t_item = gdk_drag_context_list_targets(s_drop.context); t_item != nullptr; t_item = t_item->next)
    {
        GdkAtom t_atom = GDK_POINTER_TO_ATOM(t_item->data);
        gchar *t_name = gdk_atom_name(t_atom);
        bool t_match = TsGtkFlavorOfTarget(t_name) == p_flavor;
        g_free(t_name);
        if (t_match)
            return t_atom;
    }
    return GDK_NONE;
}

bool DragboardFetch(TsPlatformPasteboard *, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    if (s_drop.context == nullptr || s_request != nullptr)
        return false;
    GdkAtom t_target = DropTargetOf(p_flavor);
    if (t_target == GDK_NONE)
        return false;
    DropRequest t_request = {false, p_flavor, nullptr, 0};
    s_request = &t_request;
    GdkDragContext *t_context = GDK_DRAG_CONTEXT(g_object_ref(s_drop.context));
    gtk_drag_get_data(s_drop.area, t_context, t_target, s_drop.time);
    // The source answers through the server: turn the wait until it has.
    gint64 t_end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!t_request.done && g_get_monotonic_time() < t_end)
        (void)TsPlatformWaitForEvent(0.05, false); // the loop checks its own condition
    s_request = nullptr;
    g_object_unref(t_context);
    if (!t_request.done || t_request.bytes == nullptr)
    {
        TsMemoryDeallocate(t_request.bytes);
        return false;
    }
    r_bytes = t_request.bytes;
    r_length = t_request.length;
    return true;
}

bool DragboardStore(TsPlatformPasteboard *p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count,
                    void *p_handle)
{
    // Each store adds its flavours; the latest handle answers for all.
    for (uindex_t i = 0; i < p_count; i++)
        if (std::find(s_offer.flavors.begin(), s_offer.flavors.end(), p_flavors[i]) == s_offer.flavors.end())
            s_offer.flavors.push_back(p_flavors[i]);
    TsPlatformPasteboardRetain(p_pasteboard);
    if (s_offer.owner != nullptr)
        TsPlatformPasteboardRelease(s_offer.owner);
    s_offer.owner = p_pasteboard;
    s_offer.handle = p_handle;
    s_generation += 1;
    return true;
}

bool DragboardMake(TsPlatformPasteboard *&r_pasteboard)
{
    GtkDragboard *t_board = nullptr;
    if (!TsMemoryNew(t_board))
        return false;
    t_board->base = TsPlatformPasteboard{1, DragboardDestroy, DragboardGetGeneration, DragboardClear,
                                         DragboardQuery, DragboardFetch, DragboardStore};
    r_pasteboard = &t_board->base;
    return true;
}

// [SECTION] Drops onto our windows

GdkDragAction DragActionOf(TsPlatformDragOperation p_operation)
{
    switch (p_operation)
    {
    case kTsPlatformDragOperationCopy:
        return GDK_ACTION_COPY;
    case kTsPlatformDragOperationLink:
        return GDK_ACTION_LINK;
    case kTsPlatformDragOperationMove:
        return GDK_ACTION_MOVE;
    default:
        return GdkDragAction(0);
    }
}

TsPlatformDragOperation DragOperationOf(GdkDragAction p_action)
{
    if ((p_action & GDK_ACTION_COPY) != 0)
        return kTsPlatformDragOperationCopy;
    if ((p_action & GDK_ACTION_MOVE) != 0)
        return kTsPlatformDragOperationMove;
    if ((p_action & GDK_ACTION_LINK) != 0)
        return kTsPlatformDragOperationLink;
    return kTsPlatformDragOperationNone;
}

// Forgets the drag over our windows, telling the window it left when
// [leave].
void DropEnd(bool p_leave)
{
    TsPlatformWindow *t_window = s_drop.window;
    GdkDragContext *t_context = s_drop.context;
    TsPlatformPasteboard *t_pasteboard = s_drop.pasteboard;
    s_drop = Drop{nullptr, nullptr, nullptr, 0, false, nullptr};
    s_generation += 1;
    if (p_leave && t_window != nullptr)
        t_window->HandleDragLeave();
    if (t_window != nullptr)
        t_window->Release();
    if (t_context != nullptr)
        g_object_unref(t_context);
    if (t_pasteboard != nullptr)
        TsPlatformPasteboardRelease(t_pasteboard);
}

gboolean OnLeaveIdle(gpointer)
{
    if (s_drop.leave_pending)
        DropEnd(true);
    return G_SOURCE_REMOVE;
}

gboolean OnDragMotion(GtkWidget *p_area, GdkDragContext *p_context, gint p_x, gint p_y, guint p_time, gpointer p_window)
{
    TsPlatformWindow *t_window = static_cast<TsPlatformWindow *>(p_window);
    if (s_drop.context != p_context || s_drop.window != t_window)
    {
        // Another drag, or the same one over another window: the old one
        // has left.
        if (s_drop.context != nullptr)
            DropEnd(true);
        TsPlatformPasteboard *t_pasteboard = nullptr;
        if (!DragboardMake(t_pasteboard))
        {
            gdk_drag_status(p_context, GdkDragAction(0), p_time);
            return TRUE;
        }
        t_window->Retain();
        s_drop = Drop{p_area, t_window, GDK_DRAG_CONTEXT(g_object_ref(p_context)), p_time, false, t_pasteboard};
        s_generation += 1;
        TsPlatformDragOperation t_operation = kTsPlatformDragOperationNone;
        t_window->HandleDragEnter(t_pasteboard, t_operation);
    }
    s_drop.leave_pending = false;
    s_drop.time = p_time;
    TsPlatformDragOperation t_operation = kTsPlatformDragOperationNone;
    t_window->HandleDragMove(TsPoint{int16_t(p_x), int16_t(p_y)}, t_operation);
    // An operation the source does not allow is none.
    GdkDragAction t_action = DragActionOf(t_operation);
    if ((gdk_drag_context_get_actions(p_context) & t_action) == 0)
        t_action = GdkDragAction(0);
    gdk_drag_status(p_context, t_action, p_time);
    // The source waits for this answer before it reports the next move.
    gdk_display_flush(gdk_display_get_default());
    return TRUE;
}

void OnDragLeave(GtkWidget *, GdkDragContext *p_context, guint, gpointer)
{
    // GTK reports a leave before a drop too: the leave counts only when no
    // drop follows in the same turn.
    if (s_drop.context != p_context)
        return;
    s_drop.leave_pending = true;
    g_idle_add(OnLeaveIdle, nullptr);
}

gboolean OnDragDrop(GtkWidget *, GdkDragContext *p_context, gint, gint, guint p_time, gpointer p_window)
{
    TsPlatformWindow *t_window = static_cast<TsPlatformWindow *>(p_window);
    if (s_drop.context != p_context || s_drop.window != t_window)
    {
        gtk_drag_finish(p_context, FALSE, FALSE, p_time);
        return TRUE;
    }
    s_drop.leave_pending = false;
    s_drop.time = p_time;
    bool t_accepted = false;
    // The window reads what it takes from the dragboard meanwhile.
    t_window->HandleDragDrop(t_accepted);
    bool t_move = gdk_drag_context_get_selected_action(p_context) == GDK_ACTION_MOVE;
    gtk_drag_finish(p_context, t_accepted, t_accepted && t_move, p_time);
    DropEnd(false);
    return TRUE;
}

void OnDragDataReceived(GtkWidget *, GdkDragContext *p_context, gint, gint, GtkSelectionData *p_data, guint, guint,
                        gpointer)
{
    if (s_request == nullptr || s_drop.context != p_context)
        return;
    s_request->done = true;
    if (!TsGtkSelectionDataRead(p_data, s_request->flavor, s_request->bytes, s_request->length))
        s_request->bytes = nullptr;
}

// [SECTION] Drags out of our windows

struct Source
{
    bool running;
    bool failed;
};
Source s_source = {false, false};

// The image the next drag out shows, and where the pointer is in it.
cairo_surface_t *s_icon = nullptr;
TsPoint s_icon_offset = {0, 0};

void OnDragDataGet(GtkWidget *, GdkDragContext *, GtkSelectionData *p_data, guint p_info, guint, gpointer)
{
    if (s_offer.owner == nullptr)
        return;
    void *t_data = nullptr;
    size_t t_size = 0;
    TsPlatformCallbackSendPasteboardResolve(s_offer.owner, TsPlatformPasteboardFlavor(p_info), s_offer.handle, t_data,
                                            t_size);
    TsGtkSelectionDataWrite(p_data, TsPlatformPasteboardFlavor(p_info), t_data, t_size);
    TsMemoryDeallocate(t_data);
}

gboolean OnDragFailed(GtkWidget *, GdkDragContext *, GtkDragResult, gpointer)
{
    s_source.failed = true;
    // No animation of the drag going back: the drag is over now.
    return TRUE;
}

void OnDragEnd(GtkWidget *, GdkDragContext *, gpointer)
{
    s_source.running = false;
}

} // namespace

bool TsGtkCreateDragboard(TsPlatformPasteboard *&r_pasteboard)
{
    return DragboardMake(r_pasteboard);
}

void TsGtkDragDestAttach(GtkWidget *p_area, TsPlatformWindow *p_window)
{
    std::vector<TsPlatformPasteboardFlavor> t_all = {
        kTsPlatformPasteboardFlavorFiles, kTsPlatformPasteboardFlavorObjects, kTsPlatformPasteboardFlavorPNG,
        kTsPlatformPasteboardFlavorJPEG,  kTsPlatformPasteboardFlavorGIF,     kTsPlatformPasteboardFlavorRTF,
        kTsPlatformPasteboardFlavorHTML,  kTsPlatformPasteboardFlavorUTF8};
    GtkTargetList *t_targets = TsGtkTargetListCreate(t_all.data(), uindex_t(t_all.size()));
    gtk_drag_dest_set(p_area, GtkDestDefaults(0), nullptr, 0,
                      GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    gtk_drag_dest_set_target_list(p_area, t_targets);
    gtk_target_list_unref(t_targets);
    g_signal_connect(p_area, "drag-motion", G_CALLBACK(OnDragMotion), p_window);
    g_signal_connect(p_area, "drag-leave", G_CALLBACK(OnDragLeave), p_window);
    g_signal_connect(p_area, "drag-drop", G_CALLBACK(OnDragDrop), p_window);
    g_signal_connect(p_area, "drag-data-received", G_CALLBACK(OnDragDataReceived), p_window);
}

void TsGtkDragDestDetach(GtkWidget *p_area)
{
    if (p_area == nullptr)
        return;
    // A window going away forgets the drag over it without callbacks.
    if (s_drop.area == p_area)
        DropEnd(false);
    g_signal_handlers_disconnect_matched(p_area, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(OnDragMotion), nullptr);
    g_signal_handlers_disconnect_matched(p_area, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(OnDragLeave), nullptr);
    g_signal_handlers_disconnect_matched(p_area, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(OnDragDrop), nullptr);
    g_signal_handlers_disconnect_matched(p_area, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(OnDragDataReceived), nullptr);
}

void TsGtkDoDragDrop(TsPlatformWindow *p_window, uint32_t p_allowed, TsPlatformDragOperation &r_operation)
{
    r_operation = kTsPlatformDragOperationNone;
    GtkWidget *t_area = p_window != nullptr ? TsGtkGetWindowWidget(p_window) : nullptr;
    if (t_area == nullptr || s_source.running)
        return;
    GdkDragAction t_actions = GdkDragAction(0);
    if ((p_allowed & kTsPlatformDragOperationCopy) != 0)
        t_actions = GdkDragAction(t_actions | GDK_ACTION_COPY);
    if ((p_allowed & kTsPlatformDragOperationMove) != 0)
        t_actions = GdkDragAction(t_actions | GDK_ACTION_MOVE);
    if ((p_allowed & kTsPlatformDragOperationLink) != 0)
        t_actions = GdkDragAction(t_actions | GDK_ACTION_LINK);
    GtkTargetList *t_targets = TsGtkTargetListCreate(s_offer.flavors.data(), uindex_t(s_offer.flavors.size()));

    s_source = Source{true, false};
    gulong t_get = g_signal_connect(t_area, "drag-data-get", G_CALLBACK(OnDragDataGet), nullptr);
    gulong t_failed = g_signal_connect(t_area, "drag-failed", G_CALLBACK(OnDragFailed), nullptr);
    gulong t_end = g_signal_connect(t_area, "drag-end", G_CALLBACK(OnDragEnd), nullptr);
    GdkEvent *t_event = gtk_get_current_event();
    GdkDragContext *t_context =
        gtk_drag_begin_with_coordinates(t_area, t_targets, t_actions, 1, t_event, -1, -1);
    if (t_event != nullptr)
        gdk_event_free(t_event);
    if (t_context != nullptr && s_icon != nullptr)
    {
        cairo_surface_set_device_offset(s_icon, -double(s_icon_offset.x), -double(s_icon_offset.y));
        gtk_drag_set_icon_surface(t_context, s_icon);
    }
    if (t_context != nullptr)
    {
        g_object_ref(t_context);
        // The drag runs in the event wait until GTK says it ended, or until
        // a signal ends the run, which gives it up.
        while (s_source.running && !Tsquit)
            (void)TsPlatformWaitForEvent(0.05, false); // the loop checks its own condition
        if (s_source.running)
        {
            gtk_drag_cancel(t_context);
            s_source.failed = true;
        }
        if (!s_source.failed)
            r_operation = DragOperationOf(gdk_drag_context_get_selected_action(t_context));
        g_object_unref(t_context);
    }
    s_source.running = false;
    g_signal_handler_disconnect(t_area, t_get);
    g_signal_handler_disconnect(t_area, t_failed);
    g_signal_handler_disconnect(t_area, t_end);
    gtk_target_list_unref(t_targets);
}

void TsGtkSetDragImage(const TsGRaster *p_image, TsPoint p_offset)
{
    if (s_icon != nullptr)
        cairo_surface_destroy(s_icon);
    s_icon = nullptr;
    s_icon_offset = p_offset;
    if (p_image == nullptr || p_image->width == 0 || p_image->height == 0 || p_image->width > 4096 ||
        p_image->height > 4096)
        return;
    cairo_surface_t *t_surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(p_image->width), int(p_image->height));
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(t_surface);
        return;
    }
    // Both are premultiplied 32-bit ARGB words.
    cairo_surface_flush(t_surface);
    unsigned char *t_rows = cairo_image_surface_get_data(t_surface);
    int t_stride = cairo_image_surface_get_stride(t_surface);
    for (uint32_t y = 0; y < p_image->height; y++)
        memcpy(t_rows + size_t(y) * size_t(t_stride), static_cast<const unsigned char *>(p_image->pixels) + size_t(y) * p_image->stride,
               size_t(p_image->width) * 4);
    cairo_surface_mark_dirty(t_surface);
    s_icon = t_surface;
}
