// Platform menus shown as GTK menus: a GtkMenu for each menu, made from the
// platform menu model when it shows; the menu bar as a GtkMenuBar along
// the top of every stack window; pop-ups run until they close; the icon
// menu as a status icon where the desktop shows them. Choices and openings
// go back to the engine as MenuSelect and MenuUpdate.

#include "platform/gtk/gtk-private.h"

#include "platform/callbacks.h"
#include "platform/menus.h"

namespace
{
// The menu model behind a menu widget: one reference held by the widget.
const char *const kMenuKey = "ts-menu";
const char *const kIndexKey = "ts-index";
const char *const kBarKey = "ts-menubar";

TsPlatformMenu *s_menubar = nullptr;   // one reference held
TsPlatformMenu *s_icon_menu = nullptr; // one reference held
GtkStatusIcon *s_status_icon = nullptr;
// The pop-up being tracked: whether an item was chosen in it.
bool s_popup_tracking = false;
bool s_popup_chosen = false;

void ReleaseMenuData(gpointer p_menu)
{
    TsPlatformReleaseMenu(static_cast<TsPlatformMenu *>(p_menu));
}

void HoldMenu(GObject *p_object, TsPlatformMenu *p_menu)
{
    TsPlatformRetainMenu(p_menu);
    g_object_set_data_full(p_object, kMenuKey, p_menu, ReleaseMenuData);
}

// The menu's title as UTF-8, in a new block (g_free).
gchar *ItemTitle(TsPlatformMenu *p_menu, uindex_t p_index)
{
    TsStringRef t_title = nullptr;
    TsPlatformGetMenuItemProperty(p_menu, p_index, kTsPlatformMenuItemPropertyTitle, kTsPlatformPropertyTypeString, &t_title);
    gchar *t_text = nullptr;
    char *t_utf8 = nullptr;
    if (t_title != nullptr && TsStringConvertToUTF8String(t_title, t_utf8))
    {
        t_text = g_strdup(t_utf8);
        TsMemoryDeallocate(t_utf8);
    }
    if (t_title != nullptr)
        TsValueRelease(t_title);
    return t_text != nullptr ? t_text : g_strdup("");
}

// The GDK key and modifiers of an accelerator value; false for none.
bool AcceleratorKey(TsPlatformAccelerator p_accelerator, guint &r_key, GdkModifierType &r_mods)
{
    uint32_t t_codepoint = p_accelerator & kTsPlatformAcceleratorKeyMask;
    if (t_codepoint == 0)
        return false;
    uint32_t t_key = TsPlatformMenuUnmapAcceleratorKey(t_codepoint);
    // The engine's named keys are X key symbols; characters map by code
    // point.
    r_key = t_key >= 0xFF00 ? guint(t_key) : gdk_unicode_to_keyval(t_key);
    guint t_mods = 0;
    if ((p_accelerator & kTsPlatformAcceleratorShift) != 0)
        t_mods |= GDK_SHIFT_MASK;
    // Command is the Control key here, Option is Alt, and the engine's
    // Control is Super.
    if ((p_accelerator & kTsPlatformAcceleratorCommand) != 0)
        t_mods |= GDK_CONTROL_MASK;
    if ((p_accelerator & kTsPlatformAcceleratorOption) != 0)
        t_mods |= GDK_MOD1_MASK;
    if ((p_accelerator & kTsPlatformAcceleratorControl) != 0)
        t_mods |= GDK_SUPER_MASK;
    r_mods = GdkModifierType(t_mods);
    return r_key != 0;
}

void FillMenu(GtkWidget *p_widget, TsPlatformMenu *p_menu);

void OnItemActivate(GtkMenuItem *p_item, gpointer)
{
    if (gtk_menu_item_get_submenu(p_item) != nullptr)
        return;
    TsPlatformMenu *t_menu = static_cast<TsPlatformMenu *>(g_object_get_data(G_OBJECT(p_item), kMenuKey));
    uindex_t t_index = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(p_item), kIndexKey));
    if (t_menu == nullptr)
        return;
    if (s_popup_tracking)
        s_popup_chosen = true;
    // The choice's scripts may rebuild the menus: the model is held.
    TsPlatformRetainMenu(t_menu);
    TsPlatformMenuDeliverSelect(t_menu, t_index);
    TsPlatformReleaseMenu(t_menu);
}

// A menu-bar menu about to open: the engine may rebuild it first.
void OnBarItemSelect(GtkMenuItem *p_item, gpointer)
{
    GtkWidget *t_submenu = gtk_menu_item_get_submenu(p_item);
    if (t_submenu == nullptr)
        return;
    TsPlatformMenu *t_menu = static_cast<TsPlatformMenu *>(g_object_get_data(G_OBJECT(t_submenu), kMenuKey));
    if (t_menu == nullptr)
        return;
    TsPlatformRetainMenu(t_menu);
    TsPlatformCallbackSendMenuUpdate(t_menu);
    FillMenu(t_submenu, t_menu);
    TsPlatformReleaseMenu(t_menu);
}

// Makes the widget of item [p_index] of [p_menu].
GtkWidget *MakeItem(TsPlatformMenu *p_menu, uindex_t p_index, bool p_in_bar)
{
    if (TsPlatformIsMenuItemSeparator(p_menu, p_index))
        return gtk_separator_menu_item_new();
    gchar *t_title = ItemTitle(p_menu, p_index);
    uint32_t t_highlight = kTsPlatformMenuItemHighlightNone;
    TsPlatformGetMenuItemProperty(p_menu, p_index, kTsPlatformMenuItemPropertyHighlight, kTsPlatformPropertyTypeMenuItemHighlight, &t_highlight);
    GtkWidget *t_item = nullptr;
    if (t_highlight != kTsPlatformMenuItemHighlightNone && !p_in_bar)
    {
        t_item = gtk_check_menu_item_new_with_label(t_title);
        gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(t_item), t_highlight == kTsPlatformMenuItemHighlightRadio);
        if (t_highlight == kTsPlatformMenuItemHighlightDash)
            gtk_check_menu_item_set_inconsistent(GTK_CHECK_MENU_ITEM(t_item), TRUE);
        else
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(t_item), TRUE);
    }
    else
        t_item = gtk_menu_item_new_with_label(t_title);
    g_free(t_title);

    bool t_enabled = true;
    TsPlatformGetMenuItemProperty(p_menu, p_index, kTsPlatformMenuItemPropertyEnabled, kTsPlatformPropertyTypeBool, &t_enabled);
    gtk_widget_set_sensitive(t_item, t_enabled);
    TsPlatformAccelerator t_accelerator = 0;
    TsPlatformGetMenuItemProperty(p_menu, p_index, kTsPlatformMenuItemPropertyAccelerator, kTsPlatformPropertyTypeAccelerator, &t_accelerator);
    guint t_key = 0;
    GdkModifierType t_mods = GdkModifierType(0);
    GtkWidget *t_label = gtk_bin_get_child(GTK_BIN(t_item));
    // Only shown: the engine's own accelerator table acts on the keys.
    if (!p_in_bar && GTK_IS_ACCEL_LABEL(t_label) && AcceleratorKey(t_accelerator, t_key, t_mods))
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(t_label), t_key, t_mods);

    HoldMenu(G_OBJECT(t_item), p_menu);
    g_object_set_data(G_OBJECT(t_item), kIndexKey, GUINT_TO_POINTER(p_index));
    TsPlatformMenu *t_submenu = nullptr;
    TsPlatformGetMenuItemProperty(p_menu, p_index, kTsPlatformMenuItemPropertySubmenu, kTsPlatformPropertyTypeMenu, &t_submenu);
    if (t_submenu != nullptr)
    {
        GtkWidget *t_sub = gtk_menu_new();
        HoldMenu(G_OBJECT(t_sub), t_submenu);
        FillMenu(t_sub, t_submenu);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(t_item), t_sub);
        if (p_in_bar)
            g_signal_connect(t_item, "select", G_CALLBACK(OnBarItemSelect), nullptr);
    }
    g_signal_connect(t_item, "activate", G_CALLBACK(OnItemActivate), nullptr);
    return t_item;
}

void RemoveChild(GtkWidget *p_child, gpointer p_container)
{
    gtk_container_remove(GTK_CONTAINER(p_container), p_child);
}

// Makes [p_widget] (a menu or a menu bar) show the items of [p_menu].
void FillShell(GtkWidget *p_widget, TsPlatformMenu *p_menu, bool p_in_bar)
{
    gtk_container_foreach(GTK_CONTAINER(p_widget), RemoveChild, p_widget);
    uindex_t t_count = 0;
    TsPlatformCountMenuItems(p_menu, t_count);
    for (uindex_t i = 0; i < t_count; i++)
        gtk_menu_shell_append(GTK_MENU_SHELL(p_widget), MakeItem(p_menu, i, p_in_bar));
    gtk_widget_show_all(p_widget);
}

void FillMenu(GtkWidget *p_widget, TsPlatformMenu *p_menu)
{
    FillShell(p_widget, p_menu, false);
}

void OnPopUpDeactivate(GtkMenuShell *, gpointer p_loop)
{
    g_main_loop_quit(static_cast<GMainLoop *>(p_loop));
}

// A signal that ends the run closes the pop-up as a click outside it does.
void EndPopUpForRunEnding(void *p_menu)
{
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(p_menu));
}

// [SECTION] The menu bar in each window

void DetachBar(GtkWidget *p_overlay)
{
    GtkWidget *t_bar = static_cast<GtkWidget *>(g_object_get_data(G_OBJECT(p_overlay), kBarKey));
    if (t_bar == nullptr)
        return;
    g_object_set_data(G_OBJECT(p_overlay), kBarKey, nullptr);
    gtk_widget_destroy(t_bar);
}

void ReplaceBar(GtkWidget *p_overlay)
{
    DetachBar(p_overlay);
    TsGtkMenubarAttach(p_overlay);
}

void OnStatusIconPopup(GtkStatusIcon *, guint p_button, guint p_time, gpointer)
{
    if (s_icon_menu == nullptr)
        return;
    TsPoint t_point = {0, 0};
    TsPlatformGetMousePosition(t_point);
    TsGtkPopUpMenu(s_icon_menu, nullptr, t_point, kTsPlatformMenuNoItem);
}
} // namespace

void TsGtkMenubarAttach(GtkWidget *p_overlay)
{
    if (s_menubar == nullptr || p_overlay == nullptr)
        return;
    GtkWidget *t_bar = gtk_menu_bar_new();
    HoldMenu(G_OBJECT(t_bar), s_menubar);
    FillShell(t_bar, s_menubar, true);
    gtk_widget_set_halign(t_bar, GTK_ALIGN_FILL);
    gtk_widget_set_valign(t_bar, GTK_ALIGN_START);
    gtk_overlay_add_overlay(GTK_OVERLAY(p_overlay), t_bar);
    g_object_set_data(G_OBJECT(p_overlay), kBarKey, t_bar);
    gtk_widget_show_all(t_bar);
}

void TsGtkMenubarChanged(TsPlatformMenu *p_menu)
{
    TsPlatformRetainMenu(p_menu);
    TsPlatformMenu *t_old = s_menubar;
    s_menubar = p_menu;
    TsGtkForEachWindowOverlay(ReplaceBar);
    TsPlatformReleaseMenu(t_old);
}

void TsGtkIconMenuChanged(TsPlatformMenu *p_menu)
{
    TsPlatformRetainMenu(p_menu);
    TsPlatformReleaseMenu(s_icon_menu);
    s_icon_menu = p_menu;
    // GtkStatusIcon is the only status icon GTK 3 has, deprecated or not.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (p_menu == nullptr && s_status_icon != nullptr)
    {
        g_object_unref(s_status_icon);
        s_status_icon = nullptr;
    }
    // The status icon shows where the desktop has a tray; elsewhere it
    // stays unseen and the icon menu never opens.
    if (p_menu != nullptr && s_status_icon == nullptr)
    {
        s_status_icon = gtk_status_icon_new_from_icon_name("application-x-executable");
        g_signal_connect(s_status_icon, "popup-menu", G_CALLBACK(OnStatusIconPopup), nullptr);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool TsGtkPopUpMenu(TsPlatformMenu *p_menu, TsPlatformWindow *p_window, TsPoint p_point, uindex_t p_item)
{
    // One pop-up at a time.
    if (s_popup_tracking || p_menu == nullptr)
        return false;
    TsPlatformRetainMenu(p_menu);
    TsPlatformCallbackSendMenuUpdate(p_menu);
    GtkWidget *t_menu = gtk_menu_new();
    g_object_ref_sink(t_menu);
    HoldMenu(G_OBJECT(t_menu), p_menu);
    FillMenu(t_menu, p_menu);
    GMainLoop *t_loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(t_menu, "deactivate", G_CALLBACK(OnPopUpDeactivate), t_loop);
    GdkWindow *t_root = gdk_get_default_root_window();
    GdkRectangle t_at = {p_point.x, p_point.y, 1, 1};
    s_popup_tracking = true;
    s_popup_chosen = false;
    // The menu grabs the device of the event that opened it; a pop-up a
    // script opens has none, and takes the pointer's.
    GdkEvent *t_trigger = gtk_get_current_event();
    if (t_trigger == nullptr)
    {
        t_trigger = gdk_event_new(GDK_BUTTON_PRESS);
        t_trigger->button.window = GDK_WINDOW(g_object_ref(t_root));
        t_trigger->button.time = GDK_CURRENT_TIME;
        t_trigger->button.button = 1;
        GdkSeat *t_seat = gdk_display_get_default_seat(gdk_display_get_default());
        if (t_seat != nullptr)
            gdk_event_set_device(t_trigger, gdk_seat_get_pointer(t_seat));
    }
    gtk_menu_popup_at_rect(GTK_MENU(t_menu), t_root, &t_at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, t_trigger);
    gdk_event_free(t_trigger);
    if (gtk_widget_get_visible(t_menu))
    {
        guint t_watch = TsGtkWatchRunEnding(EndPopUpForRunEnding, t_menu);
        g_main_loop_run(t_loop);
        if (t_watch != 0)
            g_source_remove(t_watch);
    }
    bool t_chosen = s_popup_chosen;
    s_popup_tracking = false;
    s_popup_chosen = false;
    g_signal_handlers_disconnect_by_data(t_menu, t_loop);
    g_main_loop_unref(t_loop);
    gtk_widget_destroy(t_menu);
    g_object_unref(t_menu);
    TsPlatformReleaseMenu(p_menu);
    return t_chosen;
}
