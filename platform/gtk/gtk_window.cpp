// The GTK window: a GtkWindow holding one GtkDrawingArea as the content
// view. It realizes the stored window state, follows its changes, draws the
// engine's pass surface in the area's draw handler, and turns GDK's input
// (pointer, keys through the input method, focus, configure, state) into
// the base class's entry points and the mouse tracking.

#include "platform/gtk/gtk-private.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cstring>

namespace
{
class TsGtkWindow;

// Our windows, for cursor changes; main thread only.
TsGtkWindow *s_windows = nullptr;
// Set while a focus report is being handled: showing or focusing a window
// then does not take the focus again.
bool s_in_focus_notification = false;
uint32_t s_next_id = 1;
// A focus loss not reported yet. A window that takes the focus while the
// pointer is over it, with no window manager, hears "in", "out" and "in"
// again at once from X, and one under an open menu hears "out" while the
// focus stays with it: a loss is reported only when no gain of the same
// window follows among the events already queued and the server's focus
// is elsewhere, so that the stack hears neither a suspend nor its field a
// close it did not have.
TsGtkWindow *s_unfocus_pending = nullptr;
guint s_unfocus_source = 0;
// Counts the focus gains, so that the window that had the focus last is
// known when the focused one goes.
uint64_t s_focus_clock = 0;

class TsGtkWindow : public TsPlatformWindow
{
public:
    TsGtkWindow()
        : m_window(nullptr), m_area(nullptr), m_im(nullptr), m_parent(nullptr), m_modal(false), m_id(0),
          m_insets{0, 0, 0, 0}, m_next(s_windows)
    {
        s_windows = this;
    }

    ~TsGtkWindow() override
    {
        for (TsGtkWindow **t_link = &s_windows; *t_link != nullptr; t_link = &(*t_link)->m_next)
            if (*t_link == this)
            {
                *t_link = m_next;
                break;
            }
        if (m_settle_source != 0)
            g_source_remove(m_settle_source);
        if (s_unfocus_pending == this)
            CancelPendingUnfocus();
        // A modal loop holds a reference, so none is open here.
        if (m_parent != nullptr)
            m_parent->Release();
        if (m_im != nullptr)
        {
            g_signal_handlers_disconnect_by_data(m_im, this);
            gtk_im_context_set_client_window(m_im, nullptr);
            g_object_unref(m_im);
        }
        if (m_window != nullptr)
        {
            g_signal_handlers_disconnect_by_data(m_window, this);
            g_signal_handlers_disconnect_by_data(m_area, this);
            TsGtkDragDestDetach(m_area);
            gtk_widget_destroy(m_window);
        }
    }

    TsGtkWindow *GetNext() const { return m_next; }
    GtkWidget *GetArea() const { return m_area; }
    GtkWidget *GetOverlay() const { return m_overlay; }

protected:
    // [SECTION] Realization and synchronisation

    void DoRealize() override
    {
        if (m_window != nullptr)
            return;
        TsPlatformWindowStyle t_style = GetStyle();
        bool t_popup = t_style == kTsPlatformWindowStylePopUp || t_style == kTsPlatformWindowStyleToolTip;
        m_window = gtk_window_new(t_popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
        static const GdkWindowTypeHint s_hints[] = {
            GDK_WINDOW_TYPE_HINT_NORMAL, GDK_WINDOW_TYPE_HINT_NORMAL, GDK_WINDOW_TYPE_HINT_UTILITY,
            GDK_WINDOW_TYPE_HINT_DIALOG, GDK_WINDOW_TYPE_HINT_UTILITY, GDK_WINDOW_TYPE_HINT_POPUP_MENU,
            GDK_WINDOW_TYPE_HINT_TOOLTIP,
        };
        if (uint32_t(t_style) < sizeof(s_hints) / sizeof(s_hints[0]))
            gtk_window_set_type_hint(GTK_WINDOW(m_window), s_hints[t_style]);
        // The backdrop lies under everything and never takes the keyboard.
        bool t_backdrop = TsPlatformIsBackdrop(this);
        if (t_backdrop)
        {
            gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_DESKTOP);
            gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_window), TRUE);
            gtk_window_set_skip_pager_hint(GTK_WINDOW(m_window), TRUE);
        }
        if (t_style == kTsPlatformWindowStylePalette)
            gtk_window_set_keep_above(GTK_WINDOW(m_window), TRUE);
        gtk_window_set_decorated(GTK_WINDOW(m_window), HasDecoration(kTsPlatformWindowDecorationTitle));
        gtk_window_set_deletable(GTK_WINDOW(m_window), HasDecoration(kTsPlatformWindowDecorationClose));
        gtk_window_set_resizable(GTK_WINDOW(m_window), HasDecoration(kTsPlatformWindowDecorationSize));
        gtk_window_set_accept_focus(GTK_WINDOW(m_window), !t_popup && !t_backdrop);
        gtk_window_set_focus_on_map(GTK_WINDOW(m_window), !t_popup && !t_backdrop);
        gtk_window_set_gravity(GTK_WINDOW(m_window), GDK_GRAVITY_STATIC);

        m_area = gtk_drawing_area_new();
        gtk_widget_set_can_focus(m_area, TRUE);
        gtk_widget_add_events(m_area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                          GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                          GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
        // The area lies in an overlay so that a menu bar can show along its
        // top without changing the content's size.
        m_overlay = gtk_overlay_new();
        gtk_container_add(GTK_CONTAINER(m_overlay), m_area);
        gtk_container_add(GTK_CONTAINER(m_window), m_overlay);
        if (!t_popup)
            TsGtkMenubarAttach(m_overlay);

        g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
        g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
        g_signal_connect(m_window, "window-state-event", G_CALLBACK(OnWindowState), this);
        g_signal_connect(m_window, "focus-in-event", G_CALLBACK(OnFocusIn), this);
        g_signal_connect(m_window, "focus-out-event", G_CALLBACK(OnFocusOut), this);
        g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyPress), this);
        g_signal_connect(m_window, "key-release-event", G_CALLBACK(OnKeyRelease), this);
        g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
        g_signal_connect(m_window, "map-event", G_CALLBACK(OnMap), this);
        g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButton), this);
        g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButton), this);
        g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
        g_signal_connect(m_area, "enter-notify-event", G_CALLBACK(OnCrossing), this);
        g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(OnCrossing), this);
        g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScroll), this);
        TsGtkDragDestAttach(m_area, this);

        m_im = gtk_im_multicontext_new();
        g_signal_connect(m_im, "commit", G_CALLBACK(OnCommit), this);
        g_signal_connect(m_im, "preedit-changed", G_CALLBACK(OnPreeditChanged), this);

        ApplyTitle();
        ApplyGeometry();
        gtk_widget_set_opacity(m_window, GetOpacity());
        gtk_widget_realize(m_window);
        ApplyShape();
        gtk_im_context_set_client_window(m_im, gtk_widget_get_window(m_area));
        m_id = s_next_id++;
    }

    // A shaped window shows, and takes the pointer, only where its mask
    // is not transparent: elsewhere the windows beneath it show and take
    // the clicks.
    void ApplyShape()
    {
        TsPlatformWindowMask *t_mask = GetMask();
        if (t_mask == nullptr)
        {
            gtk_widget_shape_combine_region(m_window, nullptr);
            gtk_widget_input_shape_combine_region(m_window, nullptr);
            return;
        }
        cairo_region_t *t_region = cairo_region_create();
        const uint8_t *t_alpha = static_cast<const uint8_t *>(t_mask->alpha.pixels);
        for (uint32_t y = 0; y < t_mask->alpha.height; y++)
        {
            const uint8_t *t_row = t_alpha + size_t(y) * t_mask->alpha.stride;
            uint32_t x = 0;
            while (x < t_mask->alpha.width)
            {
                while (x < t_mask->alpha.width && t_row[x] == 0)
                    x++;
                uint32_t t_start = x;
                while (x < t_mask->alpha.width && t_row[x] != 0)
                    x++;
                if (x > t_start)
                {
                    cairo_rectangle_int_t t_run = {int(t_start), int(y), int(x - t_start), 1};
                    cairo_region_union_rectangle(t_region, &t_run);
                }
            }
        }
        gtk_widget_shape_combine_region(m_window, t_region);
        gtk_widget_input_shape_combine_region(m_window, t_region);
        cairo_region_destroy(t_region);
    }

    void ApplyTitle()
    {
        TsStringRef t_title = GetTitle();
        if (t_title == nullptr)
        {
            gtk_window_set_title(GTK_WINDOW(m_window), "");
            return;
        }
        uindex_t t_length = TsStringGetLength(t_title);
        unichar_t *t_chars = nullptr;
        char *t_utf8 = nullptr;
        if (TsMemoryNewArray(t_length + 1, t_chars))
        {
            TsStringGetChars(t_title, TsRangeMake(0, t_length), t_chars);
            uindex_t t_size = TsUnicodeCharsMapToUTF8(t_chars, t_length, nullptr, 0);
            if (TsMemoryNewArray(t_size + 1, t_utf8))
            {
                TsUnicodeCharsMapToUTF8(t_chars, t_length, t_utf8, t_size);
                t_utf8[t_size] = '\0';
            }
        }
        gtk_window_set_title(GTK_WINDOW(m_window), t_utf8 != nullptr ? t_utf8 : "");
        TsMemoryDeleteArray(t_utf8);
        TsMemoryDeleteArray(t_chars);
    }

    void ApplyGeometry()
    {
        const TsRectangle &t_rect = GetContentRect();
        gtk_window_move(GTK_WINDOW(m_window), t_rect.x, t_rect.y);
        // A fixed-size window keeps the engine's size: GTK sizes it from
        // its request.
        int t_width = t_rect.width > 0 ? t_rect.width : 1, t_height = t_rect.height > 0 ? t_rect.height : 1;
        gtk_window_set_default_size(GTK_WINDOW(m_window), t_width, t_height);
        if (!HasDecoration(kTsPlatformWindowDecorationSize))
            gtk_widget_set_size_request(m_area, t_width, t_height);
        else
            gtk_widget_set_size_request(m_area, 1, 1);
        gtk_window_resize(GTK_WINDOW(m_window), t_width, t_height);
        Ask(TsRectangle{t_rect.x, t_rect.y, uint16_t(t_width), uint16_t(t_height)});
    }

    // [SECTION] Geometry asked of the window system

    // The window system answers a move or resize later, and the configure
    // reports that come before its answer still show the window as it was:
    // taken as the user's changes, they would undo the change for a while.
    // So from the request until the report of the geometry asked for, the
    // reports are only noted. A window system that gives another geometry
    // (a manager keeping the window on the screen, or a window not shown
    // yet) never reports the one asked for: after kSettleMicroseconds the
    // last report noted, if any, is the window's geometry.
    static constexpr gint64 kSettleMicroseconds = 2 * G_USEC_PER_SEC;

    void Ask(const TsRectangle &p_rect)
    {
        m_asked = p_rect;
        m_asking = true;
        m_noted = false;
        m_settle_by = g_get_monotonic_time() + kSettleMicroseconds;
        if (m_settle_source != 0)
            g_source_remove(m_settle_source);
        m_settle_source = g_timeout_add(guint(kSettleMicroseconds / 1000) + 1, OnSettle, this);
    }

    void StopAsking()
    {
        m_asking = false;
        if (m_settle_source != 0)
            g_source_remove(m_settle_source);
        m_settle_source = 0;
    }

    static gboolean OnSettle(gpointer p_self)
    {
        TsGtkWindow *t_self = static_cast<TsGtkWindow *>(p_self);
        t_self->m_settle_source = 0;
        if (!t_self->m_asking)
            return G_SOURCE_REMOVE;
        t_self->m_asking = false;
        if (t_self->m_noted)
            t_self->TakeGeometry(t_self->m_noted_rect);
        return G_SOURCE_REMOVE;
    }

    // The window's geometry as the window system reports it: a size the
    // engine holds to its limits is asked for instead; any other change is
    // a reshape.
    void TakeGeometry(const TsRectangle &p_rect)
    {
        const TsRectangle &t_old = GetContentRect();
        if (t_old.width != p_rect.width || t_old.height != p_rect.height)
        {
            // (Sizes past the largest point coordinate are held to it.)
            TsPoint t_size = {int16_t(std::min<int>(p_rect.width, INT16_MAX)),
                              int16_t(std::min<int>(p_rect.height, INT16_MAX))};
            TsPoint t_constrained = t_size;
            TsPlatformCallbackSendWindowConstrain(this, t_size, t_constrained);
            if (t_constrained.x != t_size.x || t_constrained.y != t_size.y)
            {
                int t_width = std::max<int>(1, t_constrained.x), t_height = std::max<int>(1, t_constrained.y);
                gtk_window_resize(GTK_WINDOW(m_window), t_width, t_height);
                Ask(TsRectangle{p_rect.x, p_rect.y, uint16_t(t_width), uint16_t(t_height)});
                return;
            }
        }
        if (t_old.x != p_rect.x || t_old.y != p_rect.y || t_old.width != p_rect.width || t_old.height != p_rect.height)
            HandleReshape(p_rect);
    }

    void DoSynchronize() override
    {
        if (m_window == nullptr)
            return;
        uint16_t t_changes = GetChanges();
        if (t_changes & kTsPlatformWindowChangeOpacity)
            gtk_widget_set_opacity(m_window, GetOpacity());
        if (t_changes & kTsPlatformWindowChangeContentRect)
            ApplyGeometry();
        if (t_changes & kTsPlatformWindowChangeTitle)
            ApplyTitle();
        if (t_changes & kTsPlatformWindowChangeCursor)
            TsPlatformMouseUpdateCursor(this);
        if (t_changes & kTsPlatformWindowChangeMask)
        {
            ApplyShape();
            gtk_widget_queue_draw(m_area);
        }
    }

    bool DoSetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value) override
    {
        return false;
    }

    bool DoGetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value) override
    {
        if (p_property != kTsPlatformWindowPropertySystemId)
            return false;
        if (m_window == nullptr)
            RealizeAndNotify();
        uint32_t t_id = 0;
        GdkWindow *t_gdk = m_window != nullptr ? gtk_widget_get_window(m_window) : nullptr;
        // On X11 the window's XID, which other X clients know it by.
        if (t_gdk != nullptr && GDK_IS_X11_WINDOW(t_gdk))
            t_id = uint32_t(gdk_x11_window_get_xid(t_gdk));
        else if (t_gdk != nullptr)
            t_id = m_id;
        *static_cast<uint32_t *>(r_value) = t_id;
        return true;
    }

    // [SECTION] Showing and hiding

    void DoShow() override
    {
        gtk_widget_show_all(m_window);
        if (GetStyle() == kTsPlatformWindowStylePopUp)
        {
            // Presses anywhere come to the pop-up while it is open; those
            // outside every open pop-up cancel it.
            SetPopupOpen(true);
            Grab();
        }
        if (GetStyle() == kTsPlatformWindowStyleDialog)
        {
            gtk_window_set_modal(GTK_WINDOW(m_window), TRUE);
            m_modal = true;
            TsPlatformBeginModalSession(this);
        }
        if (!s_in_focus_notification && gtk_window_get_accept_focus(GTK_WINDOW(m_window)))
            gtk_window_present(GTK_WINDOW(m_window));
    }

    void DoShowAsSheet(TsPlatformWindow *p_parent) override
    {
        TsGtkWindow *t_parent = static_cast<TsGtkWindow *>(p_parent);
        if (t_parent->m_has_sheet)
        {
            ClearVisible();
            TsPlatformCallbackSendWindowClose(this);
            return;
        }
        t_parent->Retain();
        t_parent->m_has_sheet = true;
        m_parent = t_parent;
        gtk_window_set_transient_for(GTK_WINDOW(m_window), GTK_WINDOW(t_parent->m_window));
        gtk_window_set_modal(GTK_WINDOW(m_window), TRUE);
        DoShow();
    }

    void DoHide() override
    {
        if (m_parent != nullptr)
        {
            gtk_window_set_modal(GTK_WINDOW(m_window), FALSE);
            gtk_window_set_transient_for(GTK_WINDOW(m_window), nullptr);
            m_parent->m_has_sheet = false;
            m_parent->Release();
            m_parent = nullptr;
        }
        if (m_modal)
        {
            m_modal = false;
            gtk_window_set_modal(GTK_WINDOW(m_window), FALSE);
            TsPlatformEndModalSession(this);
        }
        SetPopupOpen(false);
        Ungrab();
        bool t_had_focus = IsFocused();
        gtk_widget_hide(m_window);
        if (t_had_focus)
            FocusNextWindow();
    }

    // The focus goes on to the shown window that had it last, as a window
    // system does when the focused window goes; with no window manager X
    // would leave it nowhere, and the keys typed next would be lost.
    void FocusNextWindow()
    {
        TsGtkWindow *t_next = nullptr;
        for (TsGtkWindow *t_window = s_windows; t_window != nullptr; t_window = t_window->m_next)
        {
            if (t_window == this || t_window->m_window == nullptr || !gtk_widget_get_mapped(t_window->m_window) ||
                !gtk_window_get_accept_focus(GTK_WINDOW(t_window->m_window)) || t_window->IsIconified())
                continue;
            if (t_next == nullptr || t_window->m_focus_stamp > t_next->m_focus_stamp)
                t_next = t_window;
        }
        if (t_next != nullptr && !s_in_focus_notification)
            gtk_window_present(GTK_WINDOW(t_next->m_window));
    }

    void Grab()
    {
        GdkWindow *t_gdk = gtk_widget_get_window(m_area);
        if (t_gdk == nullptr || !gdk_window_is_viewable(t_gdk))
            return;
        GdkSeat *t_seat = gdk_display_get_default_seat(gdk_window_get_display(t_gdk));
        m_grabbed = gdk_seat_grab(t_seat, t_gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr, nullptr) ==
                    GDK_GRAB_SUCCESS;
    }

    void Ungrab()
    {
        if (!m_grabbed)
            return;
        m_grabbed = false;
        gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(m_window)));
    }

    void DoLowerBehindOthers() override
    {
        GdkWindow *t_gdk = m_window != nullptr ? gtk_widget_get_window(m_window) : nullptr;
        if (t_gdk == nullptr)
            return;
        gtk_window_set_keep_below(GTK_WINDOW(m_window), TRUE);
        gdk_window_lower(t_gdk);
    }

    void DoClosePopup() override
    {
        Ungrab();
        gtk_widget_hide(m_window);
    }

    void DoFocus() override
    {
        if (!s_in_focus_notification)
            gtk_window_present(GTK_WINDOW(m_window));
    }

    void DoRaise() override
    {
        GdkWindow *t_gdk = gtk_widget_get_window(m_window);
        if (t_gdk != nullptr)
            gdk_window_raise(t_gdk);
    }

    void DoIconify() override { gtk_window_iconify(GTK_WINDOW(m_window)); }
    void DoUniconify() override { gtk_window_deiconify(GTK_WINDOW(m_window)); }

    static bool QueueRect(void *p_context, const TsRectangle &p_rect)
    {
        gtk_widget_queue_draw_area(static_cast<GtkWidget *>(p_context), p_rect.x, p_rect.y, p_rect.width, p_rect.height);
        return true;
    }

    void DoUpdate() override
    {
        (void)TsRegionForEachRect(GetDirtyRegion(), QueueRect, m_area); // QueueRect never stops the walk
        // The drawing runs now, synchronously, as the engine expects.
        GdkWindow *t_gdk = gtk_widget_get_window(m_area);
        if (t_gdk != nullptr)
        {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_process_updates(t_gdk, FALSE);
            G_GNUC_END_IGNORE_DEPRECATIONS
            // The update ends when the server has drawn it: a run of them
            // (an effect's frames) never queues more than one picture
            // ahead of the screen, which would stall the client later.
            gdk_display_sync(gtk_widget_get_display(m_area));
        }
    }

    void DoConfigureTextInput(bool p_enabled) override
    {
        if (p_enabled)
        {
            if (IsFocused())
                gtk_im_context_focus_in(m_im);
        }
        else
        {
            gtk_im_context_reset(m_im);
            gtk_im_context_focus_out(m_im);
        }
    }

    void DoResetTextInput() override { gtk_im_context_reset(m_im); }

    // The window system's frame around the content, measured once the
    // window is mapped (none before that, and none without a manager).
    void DoMapContentRectToFrameRect(TsRectangle p_content, TsRectangle &r_frame) override
    {
        r_frame = TsRectangle{int16_t(p_content.x - m_insets.left), int16_t(p_content.y - m_insets.top),
                              uint16_t(p_content.width + m_insets.left + m_insets.right),
                              uint16_t(p_content.height + m_insets.top + m_insets.bottom)};
    }

    void DoMapFrameRectToContentRect(TsRectangle p_frame, TsRectangle &r_content) override
    {
        int32_t t_width = int32_t(p_frame.width) - m_insets.left - m_insets.right;
        int32_t t_height = int32_t(p_frame.height) - m_insets.top - m_insets.bottom;
        r_content = TsRectangle{int16_t(p_frame.x + m_insets.left), int16_t(p_frame.y + m_insets.top),
                                uint16_t(t_width > 0 ? t_width : 0), uint16_t(t_height > 0 ? t_height : 0)};
    }

private:
    // [SECTION] Signal handlers

    static gboolean OnDelete(GtkWidget *, GdkEvent *p_event, TsGtkWindow *p_self)
    {
        TsGtkNoteEventTime(gdk_event_get_time(p_event));
        // The engine closes the window itself, or not.
        p_self->HandleCloseRequest();
        return TRUE;
    }

    static gboolean OnMap(GtkWidget *, GdkEvent *, TsGtkWindow *p_self)
    {
        // A pop-up grabs once it can: when it is on the screen.
        if (p_self->IsPopupOpen() && !p_self->m_grabbed)
            p_self->Grab();
        return FALSE;
    }

    static gboolean OnConfigure(GtkWidget *, GdkEventConfigure *p_event, TsGtkWindow *p_self)
    {
        GdkWindow *t_gdk = gtk_widget_get_window(p_self->m_window);
        if (t_gdk == nullptr)
            return FALSE;
        int t_x = 0, t_y = 0;
        gdk_window_get_origin(t_gdk, &t_x, &t_y);
        GdkRectangle t_frame;
        gdk_window_get_frame_extents(t_gdk, &t_frame);
        p_self->m_insets = Insets{int16_t(t_x - t_frame.x), int16_t(t_y - t_frame.y),
                                  int16_t(t_frame.x + t_frame.width - (t_x + p_event->width)),
                                  int16_t(t_frame.y + t_frame.height - (t_y + p_event->height))};
        TsRectangle t_rect = {int16_t(t_x), int16_t(t_y), uint16_t(p_event->width), uint16_t(p_event->height)};
        if (p_self->m_asking)
        {
            const TsRectangle &t_asked = p_self->m_asked;
            bool t_answered = t_rect.x == t_asked.x && t_rect.y == t_asked.y && t_rect.width == t_asked.width &&
                              t_rect.height == t_asked.height;
            if (!t_answered && g_get_monotonic_time() < p_self->m_settle_by)
            {
                p_self->m_noted = true;
                p_self->m_noted_rect = t_rect;
                return FALSE;
            }
            p_self->StopAsking();
        }
        // The engine's own changes arrive here too: only a difference from
        // what it set is a reshape.
        p_self->TakeGeometry(t_rect);
        return FALSE;
    }

    static gboolean OnWindowState(GtkWidget *, GdkEventWindowState *p_event, TsGtkWindow *p_self)
    {
        if ((p_event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) == 0)
            return FALSE;
        bool t_iconified = (p_event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        if (t_iconified && !p_self->IsIconified())
            p_self->HandleIconify();
        else if (!t_iconified && p_self->IsIconified())
            p_self->HandleUniconify();
        return FALSE;
    }

    static void FocusNotification(TsGtkWindow *p_self, bool p_in)
    {
        bool t_was = s_in_focus_notification;
        s_in_focus_notification = true;
        if (p_in)
        {
            p_self->m_focus_stamp = ++s_focus_clock;
            if (p_self->IsTextInputActive())
                gtk_im_context_focus_in(p_self->m_im);
            // A focus the engine asked for (Focus marks the window focused
            // at once) is still heard when it arrives.
            if (!p_self->m_focus_heard)
            {
                p_self->m_focus_heard = true;
                p_self->HandleFocus();
            }
        }
        else
        {
            if (p_self->IsTextInputActive())
                gtk_im_context_focus_out(p_self->m_im);
            if (p_self->IsFocused() || p_self->m_focus_heard)
            {
                p_self->m_focus_heard = false;
                p_self->HandleUnfocus();
            }
        }
        s_in_focus_notification = t_was;
    }

    static void CancelPendingUnfocus()
    {
        if (s_unfocus_source != 0)
            g_source_remove(s_unfocus_source);
        s_unfocus_source = 0;
        s_unfocus_pending = nullptr;
    }

    // Whether the server has the keyboard focus in [window]. A menu of
    // GTK's grabs the keyboard while it is open, which reports a loss to
    // the window under it although the focus stays there and comes back
    // when the menu closes.
    static bool ServerFocusIsIn(TsGtkWindow *p_window)
    {
        GdkWindow *t_own = gtk_widget_get_window(p_window->m_window);
        if (t_own == nullptr || !GDK_IS_X11_WINDOW(t_own))
            return false;
        GdkDisplay *t_display = gdk_window_get_display(t_own);
        Window t_focus = None;
        int t_revert = 0;
        XGetInputFocus(GDK_DISPLAY_XDISPLAY(t_display), &t_focus, &t_revert);
        if (t_focus == None || t_focus == PointerRoot)
            return false;
        GdkWindow *t_window = gdk_x11_window_lookup_for_display(t_display, t_focus);
        return t_window != nullptr && gdk_window_get_toplevel(t_window) == t_own;
    }

    // Reports the pending loss now: another window's focus report must
    // come after it, as the two happened.
    static void ReportPendingUnfocus()
    {
        if (s_unfocus_pending == nullptr)
            return;
        TsGtkWindow *t_window = s_unfocus_pending;
        CancelPendingUnfocus();
        FocusNotification(t_window, false);
    }

    static gboolean OnUnfocusDue(gpointer)
    {
        TsGtkWindow *t_window = s_unfocus_pending;
        s_unfocus_source = 0;
        s_unfocus_pending = nullptr;
        if (t_window != nullptr && !ServerFocusIsIn(t_window))
            FocusNotification(t_window, false);
        return G_SOURCE_REMOVE;
    }

    static gboolean OnFocusIn(GtkWidget *, GdkEventFocus *, TsGtkWindow *p_self)
    {
        if (s_unfocus_pending == p_self)
            CancelPendingUnfocus();
        else
            ReportPendingUnfocus();
        FocusNotification(p_self, true);
        return FALSE;
    }

    static gboolean OnFocusOut(GtkWidget *, GdkEventFocus *, TsGtkWindow *p_self)
    {
        ReportPendingUnfocus();
        // Idle priority: every event already queued is handled first.
        s_unfocus_pending = p_self;
        s_unfocus_source = g_idle_add(OnUnfocusDue, nullptr);
        return FALSE;
    }

    static void KeyValues(GdkEventKey *p_event, uint32_t &r_code, codepoint_t &r_mapped, codepoint_t &r_raw)
    {
        // The key's keysym with no modifier but Shift and Caps Lock.
        guint t_plain = p_event->keyval;
        GdkKeymap *t_keymap = gdk_keymap_get_for_display(gdk_window_get_display(p_event->window));
        // A key the keymap cannot translate keeps the keysym it came with.
        (void)gdk_keymap_translate_keyboard_state(t_keymap, p_event->hardware_keycode,
                                                  GdkModifierType(p_event->state & (GDK_SHIFT_MASK | GDK_LOCK_MASK)),
                                                  p_event->group, &t_plain, nullptr, nullptr, nullptr);
        // Shift-Tab is X's ISO_Left_Tab; the engine knows it as Tab with
        // Shift held, as other systems report it.
        guint t_keyval = p_event->keyval;
        if (t_keyval == GDK_KEY_ISO_Left_Tab)
            t_keyval = GDK_KEY_Tab;
        if (t_plain == GDK_KEY_ISO_Left_Tab)
            t_plain = GDK_KEY_Tab;
        TsPlatformKeyMap(t_keyval, t_plain, TsGtkMapModifiers(p_event->state), r_code, r_mapped, r_raw);
    }

    // The modifiers after [event]: its state is from before it, so a
    // modifier key's own press or release is added.
    static uint32_t ModifiersAfter(GdkEventKey *p_event, bool p_pressed)
    {
        uint32_t t_modifiers = TsGtkMapModifiers(p_event->state);
        uint32_t t_bit = 0;
        switch (p_event->keyval)
        {
        case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: t_bit = kTsPlatformModifierShift; break;
        case GDK_KEY_Control_L: case GDK_KEY_Control_R: t_bit = kTsPlatformModifierCommand; break;
        case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: t_bit = kTsPlatformModifierOption; break;
        case GDK_KEY_Super_L: case GDK_KEY_Super_R: case GDK_KEY_Meta_L: case GDK_KEY_Meta_R: t_bit = kTsPlatformModifierControl; break;
        default: break;
        }
        return p_pressed ? (t_modifiers | t_bit) : (t_modifiers & ~t_bit);
    }

    static gboolean OnKeyPress(GtkWidget *, GdkEventKey *p_event, TsGtkWindow *p_self)
    {
        TsGtkNoteEventTime(p_event->time);
        TsPlatformMouseHandleModifiersChanged(ModifiersAfter(p_event, true));
        // A modifier key pressed alone only changes the modifiers: it is no
        // key of its own, so it sends no key messages. The input method
        // still sees it, as it may switch on a modifier.
        if (p_event->is_modifier)
        {
            if (p_self->IsTextInputActive())
                gtk_im_context_filter_keypress(p_self->m_im, p_event);
            return TRUE;
        }
        uint32_t t_code;
        codepoint_t t_mapped, t_raw;
        KeyValues(p_event, t_code, t_mapped, t_raw);
        p_self->Retain();
        TsPlatformCallbackSendRawKeyDown(p_self, t_code, t_mapped, t_raw);
        if (!(p_self->IsTextInputActive() && gtk_im_context_filter_keypress(p_self->m_im, p_event)))
            p_self->HandleKeyDown(t_code, t_mapped, t_raw);
        p_self->Release();
        return TRUE;
    }

    static gboolean OnKeyRelease(GtkWidget *, GdkEventKey *p_event, TsGtkWindow *p_self)
    {
        TsGtkNoteEventTime(p_event->time);
        TsPlatformMouseHandleModifiersChanged(ModifiersAfter(p_event, false));
        if (p_self->IsTextInputActive() && gtk_im_context_filter_keypress(p_self->m_im, p_event))
            return TRUE;
        if (p_event->is_modifier)
            return TRUE;
        uint32_t t_code;
        codepoint_t t_mapped, t_raw;
        KeyValues(p_event, t_code, t_mapped, t_raw);
        p_self->HandleKeyUp(t_code, t_mapped, t_raw);
        return TRUE;
    }

    static gboolean OnDraw(GtkWidget *p_widget, cairo_t *p_context, TsGtkWindow *p_self)
    {
        GdkRectangle t_clip;
        if (!gdk_cairo_get_clip_rectangle(p_context, &t_clip))
            return TRUE;
        TsRegionRef t_region = nullptr;
        if (!TsRegionCreate(t_region))
            return TRUE;
        if (TsRegionSetRect(t_region, TsRectangle{int16_t(t_clip.x), int16_t(t_clip.y), uint16_t(t_clip.width), uint16_t(t_clip.height)}))
        {
            // No event is fetched while the engine draws: a wait inside
            // the redraw returns at once.
            TsPlatformSurface t_surface(p_self, t_region, 1.0f);
            bool t_was_enabled = TsPlatformIsEventCheckingEnabled();
            TsPlatformDisableEventChecking();
            p_self->HandleRedraw(&t_surface, t_region);
            if (t_was_enabled)
                TsPlatformEnableEventChecking();
            TsGRaster t_buffer;
            TsGIntegerRectangle t_bounds;
            // Unpainted, the area is drawn at its next exposure.
            if (t_surface.GetBackBuffer(t_buffer, t_bounds))
                (void)TsGRasterPaintToNativeContext(p_context, t_buffer, t_bounds.x, t_bounds.y);
        }
        TsRegionDestroy(t_region);
        return TRUE;
    }

    static void PointerAt(GdkWindow *p_window, double p_x, double p_y, TsPoint &r_point)
    {
        // Engine screen coordinates are GDK's root coordinates.
        int t_x = 0, t_y = 0;
        gdk_window_get_origin(p_window, &t_x, &t_y);
        r_point = TsPoint{int16_t(t_x + int(p_x)), int16_t(t_y + int(p_y))};
    }

    static gboolean OnButton(GtkWidget *, GdkEventButton *p_event, TsGtkWindow *p_self)
    {
        // Double and triple presses come after their single ones; the
        // tracker counts clicks itself.
        if (p_event->type != GDK_BUTTON_PRESS && p_event->type != GDK_BUTTON_RELEASE)
            return TRUE;
        TsGtkNoteEventTime(p_event->time);
        TsPlatformMouseHandleModifiersChanged(TsGtkMapModifiers(p_event->state));
        TsPoint t_point;
        PointerAt(p_event->window, p_event->x, p_event->y, t_point);
        if (p_event->type == GDK_BUTTON_PRESS)
            (void)TsPlatformPopupsHandlePress(t_point); // whether it closed a pop-up, the press goes on
        TsPlatformMouseHandleMove(t_point);
        // GDK numbers left 1, middle 2, right 3.
        if (p_event->button >= 1 && p_event->button <= 3)
            TsPlatformMouseHandlePress(p_event->button - 1, p_event->type == GDK_BUTTON_PRESS);
        if (p_event->type == GDK_BUTTON_PRESS)
            gtk_widget_grab_focus(p_self->m_area);
        return TRUE;
    }

    static gboolean OnMotion(GtkWidget *, GdkEventMotion *p_event, TsGtkWindow *)
    {
        TsGtkNoteEventTime(p_event->time);
        TsPlatformMouseHandleModifiersChanged(TsGtkMapModifiers(p_event->state));
        TsPoint t_point;
        PointerAt(p_event->window, p_event->x, p_event->y, t_point);
        TsPlatformMouseHandleMove(t_point);
        return TRUE;
    }

    static gboolean OnCrossing(GtkWidget *, GdkEventCrossing *p_event, TsGtkWindow *)
    {
        TsGtkNoteEventTime(p_event->time);
        TsPoint t_point;
        PointerAt(p_event->window, p_event->x, p_event->y, t_point);
        TsPlatformMouseHandleMove(t_point);
        return TRUE;
    }

    static gboolean OnScroll(GtkWidget *, GdkEventScroll *p_event, TsGtkWindow *)
    {
        TsGtkNoteEventTime(p_event->time);
        TsPlatformMouseHandleModifiersChanged(TsGtkMapModifiers(p_event->state));
        // Steps are positive upwards and leftwards, as the engine reads them.
        switch (p_event->direction)
        {
        case GDK_SCROLL_UP: TsPlatformMouseHandleScroll(0, 1); break;
        case GDK_SCROLL_DOWN: TsPlatformMouseHandleScroll(0, -1); break;
        case GDK_SCROLL_LEFT: TsPlatformMouseHandleScroll(1, 0); break;
        case GDK_SCROLL_RIGHT: TsPlatformMouseHandleScroll(-1, 0); break;
        case GDK_SCROLL_SMOOTH: TsPlatformMouseHandleScroll(-p_event->delta_x, -p_event->delta_y); break;
        }
        return TRUE;
    }

    // [SECTION] Input method

    void InsertUTF8(const char *p_text, bool p_mark, int p_cursor)
    {
        unichar_t *t_chars = nullptr;
        uindex_t t_count = 0;
        if (!TsPlatformUTF8ToChars(p_text, strlen(p_text), t_chars, t_count))
            return;
        TsRange t_marked = {kTsPlatformNoRangeOffset, 0}, t_selected = {0, 0};
        TsPlatformCallbackSendTextInputQueryTextRanges(this, t_marked, t_selected);
        TsRange t_replace = t_marked.offset != kTsPlatformNoRangeOffset ? t_marked : t_selected;
        // The selection after the insertion: the input method's cursor in
        // marked text, else the end of the text.
        uindex_t t_cursor = t_count;
        if (p_mark && p_cursor >= 0)
            t_cursor = TsUnicodeCharsMapFromUTF8(p_text, uindex_t(g_utf8_offset_to_pointer(p_text, p_cursor) - p_text), nullptr, 0);
        TsPlatformCallbackSendTextInputInsertText(this, t_chars, t_count, t_replace, TsRange{t_replace.offset + t_cursor, 0}, p_mark);
        TsMemoryDeleteArray(t_chars);

        // The candidate window follows the insertion point.
        TsRectangle t_rect = {0, 0, 0, 0};
        TsRange t_actual = {0, 0};
        TsPlatformCallbackSendTextInputQueryTextRect(this, TsRange{t_replace.offset + t_cursor, 0}, t_rect, t_actual);
        GdkRectangle t_location = {t_rect.x, t_rect.y, t_rect.width, t_rect.height};
        gtk_im_context_set_cursor_location(m_im, &t_location);
    }

    static void OnCommit(GtkIMContext *, const gchar *p_text, TsGtkWindow *p_self)
    {
        p_self->InsertUTF8(p_text, false, -1);
    }

    static void OnPreeditChanged(GtkIMContext *p_im, TsGtkWindow *p_self)
    {
        gchar *t_text = nullptr;
        gint t_cursor = 0;
        gtk_im_context_get_preedit_string(p_im, &t_text, nullptr, &t_cursor);
        p_self->InsertUTF8(t_text != nullptr ? t_text : "", true, t_cursor);
        g_free(t_text);
    }

    struct Insets
    {
        int16_t left, top, right, bottom;
    };

    GtkWidget *m_window;
    GtkWidget *m_area;
    GtkWidget *m_overlay = nullptr; // holds the area and the menu bar
    GtkIMContext *m_im;
    TsGtkWindow *m_parent; // the sheet's parent, one reference
    bool m_modal;
    bool m_has_sheet = false;
    bool m_grabbed = false; // the pop-up's pointer grab
    uint64_t m_focus_stamp = 0; // s_focus_clock at the last focus gain, 0 before any
    bool m_focus_heard = false; // the last focus gain was handed on and no loss since
    uint32_t m_id;
    Insets m_insets;
    TsGtkWindow *m_next;
    // The geometry last asked of the window system, while its answer is
    // awaited; the last report noted meanwhile.
    bool m_asking = false;
    TsRectangle m_asked = {0, 0, 0, 0};
    gint64 m_settle_by = 0;
    guint m_settle_source = 0;
    bool m_noted = false;
    TsRectangle m_noted_rect = {0, 0, 0, 0};
};
}

bool TsGtkCreateWindow(TsPlatformWindow *&r_window)
{
    TsGtkWindow *t_window = new (std::nothrow) TsGtkWindow();
    if (t_window == nullptr)
        return false;
    r_window = t_window;
    return true;
}

GtkWidget *TsGtkGetWindowWidget(TsPlatformWindow *p_window)
{
    return static_cast<TsGtkWindow *>(p_window)->GetArea();
}

void TsGtkForEachWindowOverlay(void (*p_action)(GtkWidget *p_overlay))
{
    for (TsGtkWindow *t_window = s_windows; t_window != nullptr; t_window = t_window->GetNext())
        if (t_window->GetOverlay() != nullptr && t_window->GetStyle() != kTsPlatformWindowStylePopUp &&
            t_window->GetStyle() != kTsPlatformWindowStyleToolTip)
            p_action(t_window->GetOverlay());
}

GtkWidget *TsGtkGetWindowOverlay(TsPlatformWindow *p_window)
{
    return static_cast<TsGtkWindow *>(p_window)->GetOverlay();
}

void TsGtkShowCursorOnWindows(GdkCursor *p_cursor)
{
    for (TsGtkWindow *t_window = s_windows; t_window != nullptr; t_window = t_window->GetNext())
    {
        GtkWidget *t_area = t_window->GetArea();
        GdkWindow *t_gdk = t_area != nullptr ? gtk_widget_get_window(t_area) : nullptr;
        if (t_gdk != nullptr)
            gdk_window_set_cursor(t_gdk, p_cursor);
    }
    // The change reaches the server at once: a script that shows the busy
    // cursor and then works for a while handles no event meanwhile, which
    // is what would otherwise send it.
    GdkDisplay *t_display = gdk_display_get_default();
    if (t_display != nullptr)
        gdk_display_flush(t_display);
}

uint32_t TsGtkMapModifiers(guint p_state)
{
    uint32_t t_modifiers = 0;
    if (p_state & GDK_SHIFT_MASK)
        t_modifiers |= kTsPlatformModifierShift;
    if (p_state & GDK_CONTROL_MASK)
        t_modifiers |= kTsPlatformModifierCommand;
    if (p_state & GDK_MOD1_MASK)
        t_modifiers |= kTsPlatformModifierOption;
    if (p_state & (GDK_SUPER_MASK | GDK_META_MASK))
        t_modifiers |= kTsPlatformModifierControl;
    if (p_state & GDK_LOCK_MASK)
        t_modifiers |= kTsPlatformModifierCapsLock;
    return t_modifiers;
}
