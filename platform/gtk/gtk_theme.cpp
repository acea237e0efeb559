// The native widget theme's renderer over GTK's style contexts: each
// drawing record (buttons, check boxes, radio buttons, tabs and their pane,
// frames, group boxes, focus rings, backgrounds, scrollbars, sliders and
// progress bars) drawn with gtk_render_* into a Cairo surface over the
// engine's raster, styled by the CSS nodes of the GTK widget it stands
// for; and the metrics the style context gives.

#include "gtk-private.h"

#include "controls/theme.h"

#include <cmath>
#include <initializer_list>

namespace
{
// One CSS node of a style path: its GType, element name and up to two
// classes.
struct Node
{
    // G_TYPE_NONE for inner nodes, such as "check" or "trough", that have no widget class of their
    // own and are matched by name.
    GType type;
    const char *name;
    // Either class may be null, which adds none. The strings are borrowed, not copied, so they
    // must live until ContextFor returns.
    const char *class1;
    const char *class2;
};

// A style context for the node path [p_nodes], the last node's; its
// parents made the same way so that inherited styles apply. The caller
// unrefs it.
GtkStyleContext *ContextFor(std::initializer_list<Node> p_nodes)
{
    // The path grows by one node a turn, and each context takes a copy of it as it stands. For
    // window, checkbutton, check this makes three contexts and returns the one for "check". A
    // state the caller sets later applies to that last node alone; the parents stay in their
    // normal state. An empty list would give null.
    GtkWidgetPath *t_path = gtk_widget_path_new();
    GtkStyleContext *t_context = nullptr;
    for (const Node &t_node : p_nodes)
    {
        gtk_widget_path_append_type(t_path, t_node.type);
        // Position -1 means the last node, the one just appended.
        gtk_widget_path_iter_set_object_name(t_path, -1, t_node.name);
        if (t_node.class1 != nullptr)
            gtk_widget_path_iter_add_class(t_path, -1, t_node.class1);
        if (t_node.class2 != nullptr)
            gtk_widget_path_iter_add_class(t_path, -1, t_node.class2);
        GtkStyleContext *t_child = gtk_style_context_new();
        gtk_style_context_set_path(t_child, t_path);
        if (t_context != nullptr)
        {
            // The child holds a reference to its parent, so ours can be dropped. Unreferencing the
            // last context thus releases the whole chain.
            gtk_style_context_set_parent(t_child, t_context);
            g_object_unref(t_context);
        }
        t_context = t_child;
    }
    gtk_widget_path_unref(t_path);
    return t_context;
}

// Background and frame of [p_context] over the box.
void Box(GtkStyleContext *p_context, cairo_t *p_cr, double x, double y, double w, double h)
{
    // Callers rely on this: a progress bar at zero asks for a box of no width, and a scrollbar
    // shorter than its arrows could ask for a negative one.
    if (w <= 0 || h <= 0)
        return;
    // The background goes first, since the frame is drawn over it.
    gtk_render_background(p_context, p_cr, x, y, w, h);
    gtk_render_frame(p_context, p_cr, x, y, w, h);
}

// The node's minimum size, at least [p_default] on each side.
void MinSize(GtkStyleContext *p_context, int p_default, int &r_width, int &r_height)
{
    // The sizes are looked up for the context's current state, so the caller sets the state first.
    // Each side falls back by itself: a theme giving a width of 20 and no height yields 20 by
    // p_default.
    int t_width = 0, t_height = 0;
    gtk_style_context_get(p_context, gtk_style_context_get_state(p_context), "min-width", &t_width, "min-height",
                          &t_height, nullptr);
    r_width = t_width > 0 ? t_width : p_default;
    r_height = t_height > 0 ? t_height : p_default;
}

// Pressing adds the hover look as well, as a pointer would be over the button. Any value but 0
// counts as checked, whatever the state, so an inactive box can still show its mark.
GtkStateFlags ButtonFlags(uint32_t p_state, uint16_t p_value)
{
    int t_flags = GTK_STATE_FLAG_NORMAL;
    if (p_state == kTsThemeStateInactive)
        t_flags |= GTK_STATE_FLAG_INSENSITIVE;
    else if (p_state == kTsThemeStatePressed || p_state == kTsThemeStatePressedDown)
        t_flags |= GTK_STATE_FLAG_ACTIVE | GTK_STATE_FLAG_PRELIGHT;
    if (p_value != 0)
        t_flags |= GTK_STATE_FLAG_CHECKED;
    return GtkStateFlags(t_flags);
}

// Works in the engine's units, with the scale already set on p_cr by DrawPart. Each case makes its
// own style contexts and must unref them before it breaks.
void DrawButton(cairo_t *p_cr, const TsThemeDrawInfo &p_info)
{
    const auto &b = p_info.button;
    double x = b.rect.left, y = b.rect.top, w = b.rect.right - b.rect.left, h = b.rect.bottom - b.rect.top;
    GtkStateFlags t_flags = ButtonFlags(b.state, b.value);
    switch (b.kind)
    {
    case kTsThemeButtonCheckBox:
    case kTsThemeButtonSmallCheckBox:
    case kTsThemeButtonRadio:
    case kTsThemeButtonSmallRadio:
    {
        // The small kinds share the drawing of the normal ones; the size comes from the theme, not
        // from the kind.
        bool t_check = b.kind == kTsThemeButtonCheckBox || b.kind == kTsThemeButtonSmallCheckBox;
        GtkStyleContext *t_context =
            t_check ? ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                  {GTK_TYPE_CHECK_BUTTON, "checkbutton", nullptr, nullptr},
                                  {G_TYPE_NONE, "check", nullptr, nullptr}})
                    : ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                  {GTK_TYPE_RADIO_BUTTON, "radiobutton", nullptr, nullptr},
                                  {G_TYPE_NONE, "radio", nullptr, nullptr}});
        gtk_style_context_set_state(t_context, t_flags);
        int t_width, t_height;
        MinSize(t_context, 14, t_width, t_height);
        // The indicator only, at the left, centred down the rectangle.
        double t_y = y + std::floor((h - t_height) / 2);
        // One unit in from the left. With a height of 21 and an indicator of 14, the floor turns
        // 3.5 into 3, which keeps the top on a whole unit. The box goes first, as the mark is
        // drawn over it.
        Box(t_context, p_cr, x + 1, t_y, t_width, t_height);
        if (t_check)
            gtk_render_check(t_context, p_cr, x + 1, t_y, t_width, t_height);
        else
            gtk_render_option(t_context, p_cr, x + 1, t_y, t_width, t_height);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeButtonPopup:
    case kTsThemeButtonComboBox:
    {
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_COMBO_BOX, "combobox", nullptr, nullptr},
                                                 {GTK_TYPE_BUTTON, "button", "combo", nullptr}});
        gtk_style_context_set_state(t_context, t_flags);
        Box(t_context, p_cr, x, y, w, h);
        // The arrow is a node of its own below the button, so its size and colour come from the
        // theme's rules for "arrow".
        GtkStyleContext *t_arrow = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                               {GTK_TYPE_COMBO_BOX, "combobox", nullptr, nullptr},
                                               {GTK_TYPE_BUTTON, "button", "combo", nullptr},
                                               {G_TYPE_NONE, "arrow", nullptr, nullptr}});
        gtk_style_context_set_state(t_arrow, t_flags);
        int t_width, t_height;
        MinSize(t_arrow, 16, t_width, t_height);
        // A square no taller than the button, six units from its right edge. For a button 100 by
        // 24 and an arrow of 16, it starts 78 across and 4 down.
        double t_size = std::fmin(double(t_width), h);
        gtk_render_arrow(t_arrow, p_cr, G_PI, x + w - t_size - 6, y + (h - t_size) / 2, t_size);
        g_object_unref(t_arrow);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeButtonIncDec:
    {
        // One context serves both halves, so its state is set anew before each is drawn.
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_SPIN_BUTTON, "spinbutton", "vertical", nullptr},
                                                 {GTK_TYPE_BUTTON, "button", "up", nullptr}});
        // One state tells which half is down: Pressed is the upper, PressedDown the lower. The
        // other half is drawn unpressed.
        gtk_style_context_set_state(t_context, b.state == kTsThemeStatePressed ? t_flags : ButtonFlags(b.state == 0 ? 0 : 1, 0));
        Box(t_context, p_cr, x, y, w, h / 2);
        gtk_render_arrow(t_context, p_cr, 0, x + (w - 8) / 2, y + (h / 2 - 8) / 2, 8);
        gtk_style_context_set_state(t_context, b.state == kTsThemeStatePressedDown ? ButtonFlags(kTsThemeStatePressed, 0)
                                                                                 : ButtonFlags(b.state == 0 ? 0 : 1, 0));
        // The lower half takes what the upper one left, so the two meet without a gap. In a height
        // of 22 each gets 11, and its arrow of 8 sits 1.5 below the half's top.
        Box(t_context, p_cr, x, y + h / 2, w, h - h / 2);
        gtk_render_arrow(t_context, p_cr, G_PI, x + (w - 8) / 2, y + h / 2 + (h - h / 2 - 8) / 2, 8);
        g_object_unref(t_context);
        break;
    }
    default:
    {
        // Push and bevel buttons; the default button carries GTK's default
        // class.
        bool t_default = b.adornment == kTsThemeAdornmentDefault;
        // A null class adds nothing, so a button that is not the default one only gets "flat" or
        // "text-button".
        GtkStyleContext *t_context =
            ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                        {GTK_TYPE_BUTTON, "button", t_default ? "default" : nullptr,
                         b.kind == kTsThemeButtonBevel ? "flat" : "text-button"}});
        gtk_style_context_set_state(t_context, t_flags);
        Box(t_context, p_cr, x, y, w, h);
        g_object_unref(t_context);
        break;
    }
    }
}

// Progress bars return early; sliders and scrollbars share the rest, with arrows and margins for
// scrollbars only. The box x, y, w, h is narrowed on the way, so later steps see the trough and
// not the whole bar.
void DrawTrack(cairo_t *p_cr, uint32_t p_type, const TsThemeTrackInfo &t)
{
    bool t_horizontal = (t.attributes & kTsThemeTrackHorizontal) != 0;
    const char *t_orientation = t_horizontal ? "horizontal" : "vertical";
    GtkStateFlags t_flags = t.enable_state == kTsThemeTrackDisabled ? GTK_STATE_FLAG_INSENSITIVE : GTK_STATE_FLAG_NORMAL;
    double x = t.x, y = t.y, w = t.width, h = t.height;
    double t_length = t_horizontal ? w : h;
    // A maximum of zero gives 0 rather than a division by it. The result is not clamped here, so
    // it stays within 0 to 1 only for a value from 0 to the maximum.
    double t_fraction = t.max > 0 ? double(t.value) / double(t.max) : 0;
    if (p_type == kTsThemeDrawTypeProgress)
    {
        GtkStyleContext *t_trough = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                {GTK_TYPE_PROGRESS_BAR, "progressbar", t_orientation, nullptr},
                                                {G_TYPE_NONE, "trough", nullptr, nullptr}});
        gtk_style_context_set_state(t_trough, t_flags);
        Box(t_trough, p_cr, x, y, w, h);
        GtkStyleContext *t_progress = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                  {GTK_TYPE_PROGRESS_BAR, "progressbar", t_orientation, nullptr},
                                                  {G_TYPE_NONE, "trough", nullptr, nullptr},
                                                  {G_TYPE_NONE, "progress", nullptr, nullptr}});
        gtk_style_context_set_state(t_progress, t_flags);
        // A horizontal bar fills from the left, a vertical one from the bottom: at a quarter of a
        // height of 80 the fill starts 60 down and is 20 high.
        if (t_horizontal)
            Box(t_progress, p_cr, x, y, w * t_fraction, h);
        else
            Box(t_progress, p_cr, x, y + h - h * t_fraction, w, h * t_fraction);
        g_object_unref(t_progress);
        g_object_unref(t_trough);
        return;
    }
    bool t_scale = p_type == kTsThemeDrawTypeSlider;
    const char *t_widget = t_scale ? "scale" : "scrollbar";
    GType t_gtype = t_scale ? GTK_TYPE_SCALE : GTK_TYPE_SCROLLBAR;
    int32_t t_arrow = TsThemeTrackArrowSize(t);
    if (!t_scale)
    {
        // The bar itself, then an arrow button at each end (pressed while
        // its arrow is); the trough lies between them.
        GtkStyleContext *t_bar = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                             {t_gtype, t_widget, t_orientation, nullptr}});
        gtk_style_context_set_state(t_bar, t_flags);
        Box(t_bar, p_cr, x, y, w, h);
        g_object_unref(t_bar);
        GtkStyleContext *t_button = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                {t_gtype, t_widget, t_orientation, nullptr},
                                                {G_TYPE_NONE, "contents", nullptr, nullptr},
                                                {G_TYPE_NONE, "button", nullptr, nullptr}});
        // End 0 is the left or top button, end 1 the right or bottom one. An arrow size of 0 skips
        // both.
        for (int t_end = 0; t_end < 2 && t_arrow > 0; t_end++)
        {
            bool t_pressed = t_end == 0 ? (t.press_state & (kTsThemeTrackPressRightOutsideArrow |
                                                            kTsThemeTrackPressLeftOutsideArrow)) != 0
                                        : (t.press_state & (kTsThemeTrackPressLeftInsideArrow |
                                                            kTsThemeTrackPressRightInsideArrow)) != 0;
            // Set anew for each end because both share one context; otherwise the second button
            // would keep the look of the first.
            gtk_style_context_set_state(t_button, GtkStateFlags(t_flags | (t_pressed ? GTK_STATE_FLAG_ACTIVE : 0)));
            // As long as the arrow size along the track, and as thick as the bar across it.
            double bx = x, by = y, bw = t_horizontal ? t_arrow : w, bh = t_horizontal ? h : t_arrow;
            if (t_end == 1)
            {
                if (t_horizontal)
                    bx = x + w - t_arrow;
                else
                    by = y + h - t_arrow;
            }
            Box(t_button, p_cr, bx, by, bw, bh);
            // GTK's arrow points up at angle 0 and turns clockwise.
            double t_angle = t_horizontal ? (t_end == 0 ? 1.5 * G_PI : 0.5 * G_PI) : (t_end == 0 ? 0 : G_PI);
            // Half the shorter side, in whole units: a button 15 by 15 gets an arrow of 7, placed
            // 4 in from its edges. A shorter side under 4 would leave less than 2 units, and then
            // no arrow is drawn.
            double t_size = std::floor(std::fmin(bw, bh) / 2);
            if (t_size >= 2)
                gtk_render_arrow(t_button, p_cr, t_angle, bx + (bw - t_size) / 2, by + (bh - t_size) / 2, t_size);
        }
        g_object_unref(t_button);
        // Takes the two buttons off the track: a bar 200 wide with arrows of 15 leaves a trough
        // that starts at 15 and is 170 long.
        if (t_horizontal)
        {
            x += t_arrow;
            w -= 2 * t_arrow;
        }
        else
        {
            y += t_arrow;
            h -= 2 * t_arrow;
        }
        // Measured again, since the thumb travels in the trough alone. When the arrows take up
        // everything, there is no trough to draw; the contexts made so far have been released by
        // then, so returning here leaks nothing.
        t_length = t_horizontal ? w : h;
        if (t_length <= 0)
            return;
    }
    GtkStyleContext *t_trough = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                            {t_gtype, t_widget, t_orientation, nullptr},
                                            {G_TYPE_NONE, "contents", nullptr, nullptr},
                                            {G_TYPE_NONE, "trough", nullptr, nullptr}});
    gtk_style_context_set_state(t_trough, t_flags);
    Box(t_trough, p_cr, x, y, w, h);
    GtkStyleContext *t_slider = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                            {t_gtype, t_widget, t_orientation, nullptr},
                                            {G_TYPE_NONE, "contents", nullptr, nullptr},
                                            {G_TYPE_NONE, "trough", nullptr, nullptr},
                                            {G_TYPE_NONE, "slider", nullptr, nullptr}});
    // The enabled state is kept and the pressed look added to it. Only the thumb itself reacts; a
    // press elsewhere in the track leaves it normal.
    bool t_pressed = t.press_state == kTsThemeTrackPressThumb;
    gtk_style_context_set_state(t_slider, GtkStateFlags(t_flags | (t_pressed ? GTK_STATE_FLAG_ACTIVE : 0)));
    double t_thick = t_horizontal ? h : w;
    // A slider's thumb is as long as the track is thick, so it is square. A scrollbar's length is
    // the record's view size, taken in the same units as the track.
    double t_thumb = t_scale ? t_thick : double(t.view_size);
    // The thumb travels over what it leaves free. In a trough of 170 with a thumb of 50, a value
    // of 25 out of 100 gives 120 * 0.25 = 30; at the maximum it starts at 120 and ends exactly at
    // 170.
    double t_at = (t_length - t_thumb) * t_fraction;
    if (!t_scale)
    {
        // The slider's own margins (GTK's renderer leaves them to the
        // widget) reach over or stay clear of the trough's edge.
        GtkBorder t_margin;
        gtk_style_context_get_margin(t_slider, gtk_style_context_get_state(t_slider), &t_margin);
        int t_start = t_horizontal ? t_margin.left : t_margin.top, t_end = t_horizontal ? t_margin.right : t_margin.bottom;
        // With margins of 1 at both ends, a thumb of 50 at 30 becomes one of 48 at 31. Negative
        // margins make it longer instead. When the margins would use up the thumb, they are
        // ignored so that it stays visible.
        if (t_thumb > 0 && t_thumb - t_start - t_end > 0)
        {
            t_at += t_start;
            t_thumb -= t_start + t_end;
        }
    }
    // A view size of zero leaves the trough without a thumb.
    if (t_thumb > 0)
    {
        if (t_horizontal)
            gtk_render_slider(t_slider, p_cr, x + t_at, y, t_thumb, h, GTK_ORIENTATION_HORIZONTAL);
        else
            gtk_render_slider(t_slider, p_cr, x, y + t_at, w, t_thumb, GTK_ORIENTATION_VERTICAL);
    }
    g_object_unref(t_slider);
    g_object_unref(t_trough);
}

// Draws one record straight into the caller's pixels. False means that the raster could not be
// used and nothing was drawn. p_origin_x and p_origin_y are in device pixels, unlike the record
// itself.
bool DrawPart(uint32_t p_type, const TsThemeDrawInfo &p_info, const TsGRaster &x_raster, float p_scale, int32_t p_origin_x,
              int32_t p_origin_y)
{
    // Cairo takes sizes as int, so the limits are tested before the casts. The stride must be the
    // one Cairo would choose, four bytes a pixel in this format: 400 for a width of 100.
    if (x_raster.pixels == nullptr || x_raster.width == 0 || x_raster.height == 0 || x_raster.width > INT32_MAX ||
        x_raster.height > INT32_MAX || x_raster.stride != uint32_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(x_raster.width))))
        return false;
    // The surface works on the raster's own memory without a copy, so the pixels must stay in
    // place until it is destroyed below.
    cairo_surface_t *t_surface = cairo_image_surface_create_for_data(static_cast<unsigned char *>(x_raster.pixels),
                                                                     CAIRO_FORMAT_ARGB32, int(x_raster.width),
                                                                     int(x_raster.height), int(x_raster.stride));
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo returns a surface object even on an error, and it has to be released too.
        cairo_surface_destroy(t_surface);
        return false;
    }
    cairo_t *t_cr = cairo_create(t_surface);
    // The raster's first pixel is the device point of the origin; the
    // record is in the engine's units, [p_scale] device pixels each.
    cairo_translate(t_cr, -double(p_origin_x), -double(p_origin_y));
    // Scaled after the translation, so that the origin stays in device pixels. With a scale of 2
    // and an origin of 10, 20, the record's point 30, 40 lands on pixel 50, 60. The other way
    // round the origin would be doubled too.
    cairo_scale(t_cr, p_scale, p_scale);
    switch (p_type)
    {
    case kTsThemeDrawTypeButton:
        DrawButton(t_cr, p_info);
        break;
    case kTsThemeDrawTypeFrame:
    {
        const auto &f = p_info.frame;
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_ENTRY, "entry", nullptr, nullptr}});
        // An entry field's frame: pressed is shown as having the focus. Only the frame is drawn,
        // so what lies inside it stays.
        gtk_style_context_set_state(t_context, f.state == kTsThemeStateInactive ? GTK_STATE_FLAG_INSENSITIVE
                                                : f.state == kTsThemeStatePressed ? GTK_STATE_FLAG_FOCUSED
                                                                                  : GTK_STATE_FLAG_NORMAL);
        gtk_render_frame(t_context, t_cr, f.rect.left, f.rect.top, f.rect.right - f.rect.left, f.rect.bottom - f.rect.top);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeDrawTypeGroupBox:
    {
        const auto &g = p_info.group;
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_FRAME, "frame", nullptr, nullptr},
                                                 {G_TYPE_NONE, "border", g.secondary ? "flat" : nullptr, nullptr}});
        gtk_style_context_set_state(t_context, g.state == kTsThemeStateInactive ? GTK_STATE_FLAG_INSENSITIVE
                                                                                : GTK_STATE_FLAG_NORMAL);
        double w = g.rect.right - g.rect.left, h = g.rect.bottom - g.rect.top;
        // The inside is painted only when the record asks for it; otherwise whatever was drawn
        // before shows through.
        if (g.opaque)
            gtk_render_background(t_context, t_cr, g.rect.left, g.rect.top, w, h);
        gtk_render_frame(t_context, t_cr, g.rect.left, g.rect.top, w, h);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeDrawTypeTab:
    {
        const auto &t = p_info.tab;
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_NOTEBOOK, "notebook", nullptr, nullptr},
                                                 {G_TYPE_NONE, "header", "top", nullptr},
                                                 {G_TYPE_NONE, "tabs", nullptr, nullptr},
                                                 {G_TYPE_NONE, "tab", nullptr, nullptr}});
        // The three conditions are independent and add up: a selected tab that is disabled carries
        // both flags.
        int t_flags = GTK_STATE_FLAG_NORMAL;
        if (t.selected)
            t_flags |= GTK_STATE_FLAG_CHECKED;
        if (t.pressed)
            t_flags |= GTK_STATE_FLAG_ACTIVE | GTK_STATE_FLAG_PRELIGHT;
        if (t.disabled)
            t_flags |= GTK_STATE_FLAG_INSENSITIVE;
        gtk_style_context_set_state(t_context, GtkStateFlags(t_flags));
        // Every tab is as high as its bounds.
        gtk_render_extension(t_context, t_cr, p_info.bounds.x, p_info.bounds.y, p_info.bounds.width, p_info.bounds.height,
                             GTK_POS_BOTTOM);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeDrawTypeTabPane:
    {
        const auto &t = p_info.pane;
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_NOTEBOOK, "notebook", "frame", nullptr}});
        gtk_style_context_set_state(t_context, t.state == kTsThemeStateInactive ? GTK_STATE_FLAG_INSENSITIVE
                                                                                : GTK_STATE_FLAG_NORMAL);
        // Unlike the entry frame above, the pane covers its inside with the theme's background.
        Box(t_context, t_cr, t.rect.left, t.rect.top, t.rect.right - t.rect.left, t.rect.bottom - t.rect.top);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeDrawTypeFocusRect:
    {
        const auto &f = p_info.focus;
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                 {GTK_TYPE_BUTTON, "button", nullptr, nullptr}});
        // Without the focus the context stays normal, and the theme decides whether any ring is
        // seen.
        if (f.has_focus)
            gtk_style_context_set_state(t_context, GTK_STATE_FLAG_FOCUSED);
        gtk_render_focus(t_context, t_cr, f.rect.left, f.rect.top, f.rect.right - f.rect.left, f.rect.bottom - f.rect.top);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeDrawTypeBackground:
    {
        const auto &g = p_info.background;
        GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr}});
        gtk_render_background(t_context, t_cr, g.rect.left, g.rect.top, g.rect.right - g.rect.left,
                              g.rect.bottom - g.rect.top);
        g_object_unref(t_context);
        break;
    }
    case kTsThemeDrawTypeSlider:
    case kTsThemeDrawTypeScrollbar:
    case kTsThemeDrawTypeProgress:
        // These three kinds share one record, so the type is passed on to tell them apart.
        DrawTrack(t_cr, p_type, p_info.track);
        break;
    default:
        // An unknown type leaves the raster unchanged but still returns true.
        break;
    }
    // The drawing context goes before its surface, and the flush makes sure all drawing has
    // reached the raster before the caller reads it.
    cairo_destroy(t_cr);
    cairo_surface_flush(t_surface);
    cairo_surface_destroy(t_surface);
    return true;
}

// The width a node takes across: its minimum width with its margin,
// border and padding.
int OuterWidth(GtkStyleContext *p_context)
{
    // Widths are read for the context's current state. A minimum of 8 with margins of 2 and
    // borders of 1 on both sides gives 8 + 4 + 2 = 14.
    GtkStateFlags t_state = gtk_style_context_get_state(p_context);
    int t_width = 0;
    gtk_style_context_get(p_context, t_state, "min-width", &t_width, nullptr);
    GtkBorder t_margin, t_border, t_padding;
    gtk_style_context_get_margin(p_context, t_state, &t_margin);
    gtk_style_context_get_border(p_context, t_state, &t_border);
    gtk_style_context_get_padding(p_context, t_state, &t_padding);
    return t_width + t_margin.left + t_margin.right + t_border.left + t_border.right + t_padding.left + t_padding.right;
}

// False means that the theme gives no usable figure or that the metric is not handled here;
// r_value is then left untouched.
bool GetMetric(TsWidgetMetric p_metric, int32_t &r_value)
{
    switch (p_metric)
    {
    case kTsWidgetMetricScrollbarWidth:
    {
        // A vertical scrollbar: the slider across with the bar's own edges.
        GtkStyleContext *t_bar = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                             {GTK_TYPE_SCROLLBAR, "scrollbar", "vertical", nullptr}});
        GtkStyleContext *t_slider = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                {GTK_TYPE_SCROLLBAR, "scrollbar", "vertical", nullptr},
                                                {G_TYPE_NONE, "contents", nullptr, nullptr},
                                                {G_TYPE_NONE, "trough", nullptr, nullptr},
                                                {G_TYPE_NONE, "slider", nullptr, nullptr}});
        // Only the bar and the slider are counted, not the contents and trough nodes between them.
        // A slider of 14 in a bar with a single border of 1 gives 15.
        int t_width = OuterWidth(t_slider) + OuterWidth(t_bar);
        g_object_unref(t_slider);
        g_object_unref(t_bar);
        // Tested after the contexts are released, so both ways out leave nothing behind.
        if (t_width <= 0)
            return false;
        r_value = t_width;
        return true;
    }
    case kTsWidgetMetricOptionArrowWidth:
    {
        // The arrow with the combo button's padding at its right.
        GtkStyleContext *t_button = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                                {GTK_TYPE_COMBO_BOX, "combobox", nullptr, nullptr},
                                                {GTK_TYPE_BUTTON, "button", "combo", nullptr}});
        GtkStyleContext *t_arrow = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                               {GTK_TYPE_COMBO_BOX, "combobox", nullptr, nullptr},
                                               {GTK_TYPE_BUTTON, "button", "combo", nullptr},
                                               {G_TYPE_NONE, "arrow", nullptr, nullptr}});
        int t_arrow_width = 0;
        // Read directly and not through MinSize, whose default would hide that the theme sets no
        // width.
        gtk_style_context_get(t_arrow, gtk_style_context_get_state(t_arrow), "min-width", &t_arrow_width, nullptr);
        GtkBorder t_padding;
        gtk_style_context_get_padding(t_button, gtk_style_context_get_state(t_button), &t_padding);
        g_object_unref(t_arrow);
        g_object_unref(t_button);
        if (t_arrow_width <= 0)
            return false;
        // The right padding counts twice: an arrow of 16 with a padding of 6 gives 28.
        r_value = t_arrow_width + 2 * t_padding.right;
        return true;
    }
    default:
        return false;
    }
}

// The background GTK gives selected text in an entry with the focus.
bool GetSelectionColor(TsColor &r_color)
{
    GtkStyleContext *t_context = ContextFor({{GTK_TYPE_WINDOW, "window", "background", nullptr},
                                             {GTK_TYPE_ENTRY, "entry", nullptr, nullptr},
                                             {G_TYPE_NONE, "selection", nullptr, nullptr}});
    // The same flags are set on the context and used for the lookup, so the colour is the one for
    // this state.
    GtkStateFlags t_state = GtkStateFlags(GTK_STATE_FLAG_SELECTED | GTK_STATE_FLAG_FOCUSED);
    gtk_style_context_set_state(t_context, t_state);
    GdkRGBA *t_rgba = nullptr;
    // Hands us a newly allocated colour, which is why the context can be released before it is
    // read and why it is freed at the end.
    gtk_style_context_get(t_context, t_state, "background-color", &t_rgba, nullptr);
    g_object_unref(t_context);
    if (t_rgba == nullptr)
        return false;
    // A fully transparent background counts as no colour: r_color is still filled in, but the
    // result is false.
    bool t_found = t_rgba->alpha > 0;
    // Clamps to 0 to 1, rounds to 8 bits, then widens to 16 by repeating the byte: 0.5 becomes 128
    // and then 32896 (0x8080), and 1 becomes 65535. Shifting right by 8 gives the same byte back.
    auto Channel = [](double p_value) { return uint16_t(std::lround(std::fmin(std::fmax(p_value, 0.0), 1.0) * 255) * 257); };
    r_color = TsColor{};
    r_color.red = Channel(t_rgba->red);
    r_color.green = Channel(t_rgba->green);
    r_color.blue = Channel(t_rgba->blue);
    // Packed as opaque ARGB whatever the theme's alpha: red 0.5, green 0 and blue 1 give
    // 0xFF8000FF.
    r_color.pixel = 0xFF000000u | uint32_t(r_color.red >> 8) << 16 | uint32_t(r_color.green >> 8) << 8 |
                    uint32_t(r_color.blue >> 8);
    gdk_rgba_free(t_rgba);
    return t_found;
}

// Filled by position, so the order must follow the members of TsThemeRenderer. The three functions
// keep no state between calls.
const TsThemeRenderer s_renderer = {DrawPart, GetMetric, GetSelectionColor};
} // namespace

// The table is static and constant: the pointer is not null, stays valid for the whole run and
// must not be freed.
const TsThemeRenderer *TsGtkGetThemeRenderer()
{
    return &s_renderer;
}
