// A tabbed button's tabs and pane in the engine's own looks: the Motif and
// Windows 95 looks' bevelled tabs over a bevelled pane, the engine
// Macintosh look's slanted tabs with the pane round them; disabled labels
// greyed, stippled or engraved. The widget theme's are in theme_look.cpp;
// the row's layout is the button's (button_tabs.cpp).

#include "controls/control_look_engine.h"

#include "controls/button.h"
#include "objects/hooks.h"
#include "objects/object_globals.h"
#include "rendering/context.h"

namespace
{
// Colour slots.
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotTop = 4;
constexpr uint32_t kSlotBottom = 5;
constexpr uint32_t kSlotShadow = 6;
// Fill styles of the context.
constexpr uint16_t kFillSolid = 0;
constexpr uint16_t kFillStippled = 2;
// The engine Macintosh look's dark grey (0x7070 in each channel).
constexpr uint16_t kMacGrey = 0x7070;
// The light grey of the engine Macintosh look's tabs behind the chosen one.
constexpr uint16_t kMacBehind = 0xDDDD;

// Takes 32-bit sums and narrows them only here, so offsets are added at full width. A result
// outside -32768 to 32767 does not survive the cast; there is no clamping.
TsPoint P(int32_t p_x, int32_t p_y)
{
    return TsPoint{int16_t(p_x), int16_t(p_y)};
}

// Sets the fill style along with the colour, so a stipple left by earlier drawing cannot show
// through the next shape or line.
void LoadPlain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kFillSolid, nullptr, 0, 0);
}
} // namespace

// [SECTION] Labels

void TsControlLookDrawTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text)
{
    // All label text leaves through this hook, and with no hook set nothing is drawn. No colour is
    // passed, so callers must load the foreground and fill style first.
    if (Tsobjectdrawtexthook != nullptr)
        Tsobjectdrawtexthook(&p_button, p_context, int16_t(p_x), int16_t(p_y), p_text);
}

void TsControlLookDrawGreyTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text)
{
    // The grey comes from the context and not from a button slot, so the button's own colours do
    // not affect it.
    LoadPlain(p_context, p_context->getgray());
    TsControlLookDrawTabText(p_button, p_context, p_x, p_y, p_text);
}

void TsControlLookDrawStippledTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                      TsStringRef p_text)
{
    p_button.setforeground(p_context, kSlotFore, false, false);
    p_context->setfillstyle(kFillStippled, nullptr, 0, 0);
    TsControlLookDrawTabText(p_button, p_context, p_x, p_y, p_text);
    // The stipple must be undone here: later drawing that only calls setforeground, such as the
    // tab bevels, does not reset the fill style itself.
    p_context->setfillstyle(kFillSolid, nullptr, 0, 0);
}

// Draws the text twice, a light copy one pixel lower and then the dark copy at the real position.
// The order matters: where the two overlap the dark one has to win, leaving the light one as a
// lower rim.
void TsControlLookDrawEngravedTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                      TsStringRef p_text)
{
    p_button.setforeground(p_context, kSlotTop, false, false);
    TsControlLookDrawTabText(p_button, p_context, p_x, p_y + 1, p_text);
    p_button.setforeground(p_context, kSlotBottom, false, false);
    TsControlLookDrawTabText(p_button, p_context, p_x, p_y, p_text);
}

void TsEngineControlLook::drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                       TsStringRef p_text, bool p_disabled, bool p_white) const
{
    // Disabled wins over white: the engraved drawing picks its own two colours, so p_white has no
    // effect on a disabled label.
    if (p_disabled)
    {
        TsControlLookDrawEngravedTabText(p_button, p_context, p_x, p_y, p_text);
        return;
    }
    // White text uses the back slot, and this is the one setforeground call here with its last
    // flag set.
    if (p_white)
        p_button.setforeground(p_context, kSlotBack, false, true);
    else
        p_button.setforeground(p_context, kSlotFore, false, false);
    TsControlLookDrawTabText(p_button, p_context, p_x, p_y, p_text);
}

void TsMotifControlLook::drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                      TsStringRef p_text, bool p_disabled, bool p_white) const
{
    // Only the disabled case differs from the base look, so the base is called with false and
    // never reaches its engraved branch from here.
    if (p_disabled)
        TsControlLookDrawStippledTabText(p_button, p_context, p_x, p_y, p_text);
    else
        TsEngineControlLook::drawtablabel(p_button, p_context, p_x, p_y, p_text, false, p_white);
}

void TsMacintoshControlLook::drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                          TsStringRef p_text, bool p_disabled, bool p_white) const
{
    if (p_disabled)
        TsControlLookDrawGreyTabText(p_button, p_context, p_x, p_y, p_text);
    else
        TsEngineControlLook::drawtablabel(p_button, p_context, p_x, p_y, p_text, false, p_white);
}

// [SECTION] The bevelled tabs of the Motif and Windows 95 looks

void TsEngineControlLook::drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                                  TabPlace &r_place) const
{
    const TsRectangle &T = x_row.T;
    int32_t x = p_tab.x, w = p_tab.w, H = x_row.H;
    int32_t i = int32_t(p_tab.index);
    // Cleared for each tab, since r_place may still hold the answer for another one; the bevelled
    // looks never ask for a white label.
    r_place.white = false;
    if (i == x_row.selected)
    {
        p_button.setforeground(p_context, kSlotBack, false, false);
        // The chosen tab is filled down to T.y + H + 2, past the row's end at T.y + H, so its face
        // runs into the pane without a seam.
        p_context->fillrect({int16_t(x + 1), int16_t(T.y + 1), uint16_t(w + 16), uint16_t(H + 2)});
        r_place.offset = 0;
        TsPoint t_light[4] = {P(x, T.y + H), P(x, T.y + 2), P(x + 2, T.y), P(x + w + 12, T.y)};
        p_button.setforeground(p_context, kSlotTop, false, false);
        p_context->drawlines(t_light, 4);
        p_button.setforeground(p_context, kSlotBottom, false, false);
        p_context->drawline(int16_t(x + w + 13), int16_t(T.y + 2), int16_t(x + w + 13), int16_t(T.y + H));
        TsPoint t_dark[3] = {P(x + w + 13, T.y + 1), P(x + w + 14, T.y + 2), P(x + w + 14, T.y + H)};
        LoadPlain(p_context, p_context->getblack());
        p_context->drawlines(t_dark, 3);
        // Records the gap that drawtabpane leaves in its top line, so the chosen tab has to be
        // drawn before the pane. With x = 10 and w = 40, gx is 10 and gw is 54: the line stops at
        // 10 and resumes at 65, just past the black edge at 64.
        x_row.gx = x;
        x_row.gw = w + 14;
    }
    else
    {
        p_button.setforeground(p_context, x_row.own_shadow ? kSlotShadow : kSlotBack, false, false);
        // The guard keeps a very low row from wrapping the unsigned height: H = 2 would give -1,
        // which becomes 65535.
        p_context->fillrect({int16_t(x + 3), int16_t(T.y + 2), uint16_t(w + 7), uint16_t(H > 3 ? H - 3 : 0)});
        // Tabs behind have their top line at T.y + 2 and the chosen one at T.y; the offset reports
        // that drop of two pixels.
        r_place.offset = 2;
        p_button.setforeground(p_context, kSlotTop, false, false);
        // Just after the chosen tab, the left edge is left out and the top line starts at x + 3.
        // If tabs are spaced by advance, a chosen tab at 10 with w = 40 puts this one at 62, so
        // its line starts at 65, clear of the chosen tab's black edge at 64.
        if (i - 1 == x_row.selected)
        {
            TsPoint t_light[3] = {P(x + 3, T.y + 3), P(x + 4, T.y + 2), P(x + w + 11, T.y + 2)};
            p_context->drawlines(t_light, 3);
        }
        else
        {
            TsPoint t_light[4] = {P(x + 2, T.y + H - 1), P(x + 2, T.y + 4), P(x + 4, T.y + 2), P(x + w + 11, T.y + 2)};
            p_context->drawlines(t_light, 4);
        }
        // Just before the chosen tab, the right edge is left out: at x + w + 12 it would fall on
        // the chosen tab's own left edge.
        if (i + 1 != x_row.selected)
        {
            p_button.setforeground(p_context, kSlotBottom, false, false);
            p_context->drawline(int16_t(x + w + 12), int16_t(T.y + 4), int16_t(x + w + 12), int16_t(T.y + H - 1));
            TsPoint t_dark[3] = {P(x + w + 12, T.y + 3), P(x + w + 13, T.y + 4), P(x + w + 13, T.y + H - 1)};
            LoadPlain(p_context, p_context->getblack());
            p_context->drawlines(t_dark, 3);
        }
    }
    r_place.text_x = x + 8;
    r_place.advance = w + 12;
}

void TsEngineControlLook::drawtabpane(TsButton &p_button, TsContext *p_context, const TabRow &p_row,
                                      TsRectangle &T) const
{
    // The pane takes the rest of the button below the row.
    int32_t H = p_row.H;
    // T is changed for the caller too: on return it is the pane's rectangle without the row. With
    // y = 5, height = 100 and H = 24 it becomes y = 29 and height = 76. A row taller than T leaves
    // height 0 instead of wrapping.
    T.y = int16_t(T.y + H);
    T.height = uint16_t(T.height > H ? T.height - H : 0);
    // Both are one past the last pixel, so the black line at -1 is the outermost and the bevel at
    // -2 lies just inside it.
    int32_t t_right = T.x + T.width, t_bottom = T.y + T.height;
    p_button.setforeground(p_context, kSlotTop, false, false);
    TsPoint t_left[3] = {P(T.x + 2, t_bottom - 2), P(T.x + 2, T.y), P(p_row.gx, T.y)};
    p_context->drawlines(t_left, 3);
    TsPoint t_after[2] = {P(p_row.gx + p_row.gw + 1, T.y), P(t_right - 2, T.y)};
    p_context->drawlines(t_after, 2);
    p_button.setforeground(p_context, kSlotBottom, false, false);
    TsPoint t_low[3] = {P(T.x + 2, t_bottom - 2), P(t_right - 2, t_bottom - 2), P(t_right - 2, T.y + 1)};
    p_context->drawlines(t_low, 3);
    LoadPlain(p_context, p_context->getblack());
    TsPoint t_dark[3] = {P(T.x + 1, t_bottom - 1), P(t_right - 1, t_bottom - 1), P(t_right - 1, T.y + 1)};
    p_context->drawlines(t_dark, 3);
}

// [SECTION] The engine Macintosh look's slanted tabs

void TsMacintoshControlLook::drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                                     TabPlace &r_place) const
{
    const TsRectangle &T = x_row.T;
    int32_t x = p_tab.x, w = p_tab.w, H = x_row.H;
    int32_t i = int32_t(p_tab.index);
    bool t_is_selected = i == x_row.selected;
    r_place.white = false;
    // s3 is how far each slanted side runs across, and s2 is the slant's share of the advance;
    // both round down. For H = 20 they are 6 and 13, so the right foot is at x + w + 22 and the
    // advance is also w + 22: the next tab starts where this one ends.
    int32_t s3 = (H - 2) / 3, s2 = 2 * H / 3;
    TsPoint t_outline[8] = {P(x, T.y + H + 2),          P(x + s3, T.y + 3),          P(x + s3 + 2, T.y + 1),
                            P(x + s3 + 4, T.y),         P(x + s3 + w + 6, T.y),      P(x + s3 + w + 8, T.y + 1),
                            P(x + s3 + w + 10, T.y + 3), P(x + 2 * s3 + w + 10, T.y + H + 2)};
    // The order of the tests decides: a chosen tab keeps the back colour even while pressed, and a
    // pressed one turns dark grey whatever own_shadow says. Only that dark grey asks for a white
    // label.
    if (t_is_selected)
        p_button.setforeground(p_context, kSlotBack, false, false);
    else if (i == x_row.pressed)
    {
        TsColor t_grey;
        t_grey.red = t_grey.green = t_grey.blue = kMacGrey;
        LoadPlain(p_context, t_grey);
        r_place.white = true;
    }
    else if (x_row.own_shadow)
        p_button.setforeground(p_context, kSlotShadow, false, false);
    else
    {
        // The shadow slot's default is black; a tab behind the chosen one
        // is shown light grey unless the button asks.
        TsColor t_light = {};
        t_light.red = t_light.green = t_light.blue = kMacBehind;
        LoadPlain(p_context, t_light);
    }
    p_context->fillpolygon(t_outline, 8);
    // The fill needed feet at T.y + H + 2 to cover the three rows where the pane's top border
    // runs. The outline stops at T.y + H, so the feet are pulled up after filling and before the
    // lines are drawn.
    t_outline[0].y = int16_t(T.y + H);
    t_outline[7].y = int16_t(T.y + H);
    LoadPlain(p_context, p_context->getblack());
    p_context->drawlines(t_outline, 8);
    if (t_is_selected)
    {
        // The feet of the chosen tab are where drawtabpane starts and ends its border, so this
        // must have run before the pane is drawn.
        x_row.sx = t_outline[0].x;
        x_row.ex = t_outline[7].x;
    }
    else
    {
        // Tabs behind get a dark line one pixel inside the black outline; the chosen tab goes
        // without it.
        TsPoint t_inner[8] = {P(x + 1, T.y + H),          P(x + s3 + 1, T.y + 3),     P(x + s3 + 2, T.y + 2),
                              P(x + s3 + 4, T.y + 1),     P(x + s3 + w + 5, T.y + 1), P(x + s3 + w + 7, T.y + 2),
                              P(x + s3 + w + 9, T.y + 3), P(x + 2 * s3 + w + 9, T.y + H)};
        p_button.setforeground(p_context, kSlotBottom, false, false);
        p_context->drawlines(t_inner, 8);
    }
    // The highlight follows only the left slant and the top, as if lit from the upper left. It is
    // drawn last, over the fill and any inner line.
    TsPoint t_light[5] = {P(x + 2, T.y + H), P(x + s3 + 1, T.y + 5), P(x + s3 + 3, T.y + 3), P(x + s3 + 4, T.y + 2),
                          P(x + s3 + w + 6, T.y + 2)};
    p_button.setforeground(p_context, kSlotTop, false, false);
    p_context->drawlines(t_light, 5);
    // Half the height moves the text past the slant: for H = 20 it starts at x + 12, while the
    // flat top begins at x + 10.
    r_place.text_x = x + H / 2 + 2;
    r_place.offset = 0;
    r_place.advance = w + 9 + s2;
}

void TsMacintoshControlLook::drawtabpane(TsButton &p_button, TsContext *p_context, const TabRow &p_row,
                                         TsRectangle &T) const
{
    int32_t H = p_row.H;
    int32_t b = T.y + T.height, r = T.x + T.width;
    // Draws three nested borders, black outside, then dark, then light, each one pixel further in.
    // Each path runs from the chosen tab's left foot round the pane to its right foot, so the
    // stretch between sx and ex stays open. T itself is not changed here; H is added to each top
    // coordinate instead.
    for (int32_t n = 0; n < 3; n++)
    {
        TsPoint t_pane[6] = {P(p_row.sx, T.y + H + n), P(T.x + n, T.y + H + n), P(T.x + n, b - 1 - n),
                             P(r - 1 - n, b - 1 - n), P(r - 1 - n, T.y + H + n), P(p_row.ex, T.y + H + n)};
        if (n == 0)
            LoadPlain(p_context, p_context->getblack());
        else
            p_button.setforeground(p_context, n == 1 ? kSlotBottom : kSlotTop, false, false);
        p_context->drawlines(t_pane, 6);
    }
}
