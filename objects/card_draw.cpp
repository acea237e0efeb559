// Card and group drawing through the drawing context: a card draws its
// background (its own colour or pattern over its stack's where the pattern
// lets it through), then its layers from the bottom up, then its border; a
// group its background when opaque, its children clipped to its inner
// rectangle, its scrollbars and its border with the label set into the top
// edge. No native theme draws frames on this platform, so the themed forms
// of the backgrounds and group frames never apply.

#include "objects/card.h"

#include "objects/control.h"
#include "objects/group.h"
#include "objects/hooks.h"
#include "objects/object_globals.h"
#include "objects/object_value_types.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "rendering/context.h"
#include "rendering/pattern.h"
#include "script/geometry.h"

#include <algorithm>

TsObjectMeasureTextHook Tsobjectmeasuretexthook = nullptr;
TsObjectDrawTextHook Tsobjectdrawtexthook = nullptr;

// Colour slots.
constexpr uint32_t kTsDrawSlotFore = 0;
constexpr uint32_t kTsDrawSlotBack = 1;
constexpr uint32_t kTsDrawSlotBorder = 3;
constexpr uint32_t kTsDrawSlotTop = 4;
constexpr uint32_t kTsDrawSlotBottom = 5;
constexpr uint8_t kTsDrawInkSrcCopy = 3;
constexpr uint16_t kTsDrawLookMacintosh = 4;
constexpr uint16_t kTsDrawLookWindows95 = 5;
// Bevel etches.
constexpr uint32_t kTsDrawEtchRaised = 0;
constexpr uint32_t kTsDrawEtchSunken = 2;
// The distance of a group's label from its left border.
constexpr int32_t kTsGroupLabelOffset = 6;
// The outer shade of the Macintosh card border.
static const TsColor kTsCardMacBorderShade = {0, 0x7070, 0x7070, 0x7070, 0};

static int16_t TsDrawClamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

static TsPoint TsDrawPoint(int64_t p_x, int64_t p_y)
{
    return TsPoint{TsDrawClamp16(p_x), TsDrawClamp16(p_y)};
}

static bool TsDrawRectIsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

// Loads [p_color] solid, whatever was loaded before.
static void TsDrawLoadColor(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

// Lines of width 0 through the pixels from the first point to the last,
// both ends included: square caps reach the end pixels' far edges. The
// line attributes are left as they were.
class TsDrawThinLines
{
public:
    explicit TsDrawThinLines(TsContext *p_context) : m_context(p_context)
    {
        m_context->getlineatts(m_width, m_style, m_cap, m_join);
        m_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleSquare, m_join);
    }
    ~TsDrawThinLines() { m_context->setlineatts(m_width, m_style, m_cap, m_join); }
    TsDrawThinLines(const TsDrawThinLines &) = delete;
    TsDrawThinLines &operator=(const TsDrawThinLines &) = delete;

private:
    TsContext *m_context;
    uint16_t m_width = 0, m_style = 0, m_cap = 0, m_join = 0;
};

// [SECTION] Cards

// A menu-like stack mode: pulldown, popup, option or cascade.
static bool TsCardInMenuStack(const TsCard *p_card)
{
    const TsStack *t_stack = TsStackFromObject(p_card->getparent());
    if (t_stack == nullptr)
        return false;
    uint32_t t_mode = t_stack->getmode();
    return t_mode >= kTsStackModePulldown && t_mode <= kTsStackModeCascade;
}

// The width the card's border is drawn with: three pixels in a menu stack
// under the Macintosh look, else the card's border width.
static uint32_t TsCardDrawnBorderWidth(const TsCard *p_card)
{
    if (Tslook == kTsDrawLookMacintosh && TsCardInMenuStack(p_card))
        return 3;
    return p_card->TsObject::getborderwidth();
}

uint32_t TsCard::getborderwidth() const
{
    if ((m_flags & kTsObjectFlagShowBorder) == 0)
        return 0;
    return TsCardDrawnBorderWidth(this);
}

// Fills [p_rect] with a colour (when [p_pattern] is null) or a tiled pattern.
static void TsDrawFillWith(TsContext *p_context, const TsRectangle &p_rect, const TsColor &p_color, TsPattern *p_pattern,
                           int16_t p_x, int16_t p_y)
{
    if (p_pattern != nullptr)
        p_context->setfillstyle(kTsContextFillStyleTiled, p_pattern, p_x, p_y);
    else
        TsDrawLoadColor(p_context, p_color);
    p_context->fillrect(p_rect);
}

// Fills [p_rect] with [p_object]'s effective back: a colour solid, a
// pattern tiled from its origin, a pattern slot without a pattern
// stippled. Answers false when it is a pattern that lets through what
// lies under it, before filling; the caller fills what is under it and
// calls again with [p_under_done].
static bool TsDrawBack(TsObject *p_object, TsContext *p_context, const TsRectangle &p_rect, bool p_hilite, bool p_under_done)
{
    TsColor t_color = {};
    TsPattern *t_pattern = nullptr;
    int16_t t_x = 0, t_y = 0;
    if (p_object->getforecolor(kTsDrawSlotBack, false, p_hilite, t_color, t_pattern, t_x, t_y, p_context, p_object))
    {
        TsDrawFillWith(p_context, p_rect, t_color, nullptr, 0, 0);
        return true;
    }
    if (t_pattern == nullptr)
    {
        p_context->setfillstyle(kTsContextFillStyleStippled, nullptr, 0, 0);
        p_context->fillrect(p_rect);
        return true;
    }
    if (!p_under_done && !TsPatternIsOpaque(t_pattern))
        return false;
    TsDrawFillWith(p_context, p_rect, t_color, t_pattern, t_x, t_y);
    return true;
}

void TsCard::drawbackground(TsContext *p_context, const TsRectangle &p_dirty)
{
    TsStack *t_stack = TsStackFromObject(m_parent);
    uint32_t t_mode = t_stack != nullptr ? t_stack->getmode() : 0;
    bool t_hilite = Tslook == kTsDrawLookWindows95 && (t_mode == kTsStackModeOption || t_mode == kTsStackModeCombo);
    if (TsDrawBack(this, p_context, p_dirty, t_hilite, false))
        return;
    // What shows through the card's pattern: the stack's back, over black
    // when that too lets through.
    if (t_stack != nullptr && !TsDrawBack(t_stack, p_context, p_dirty, t_hilite, false))
    {
        TsDrawFillWith(p_context, p_dirty, p_context->getblack(), nullptr, 0, 0);
        TsDrawBack(t_stack, p_context, p_dirty, t_hilite, true);
    }
    TsDrawBack(this, p_context, p_dirty, t_hilite, true);
}

void TsCard::drawcardborder(TsContext *p_context, const TsRectangle &p_dirty)
{
    if ((m_flags & kTsObjectFlagShowBorder) == 0 || p_context->gettype() == kTsContextTypePrinter)
        return;
    int64_t w = TsCardDrawnBorderWidth(this);
    int64_t W = m_rect.width, H = m_rect.height;
    int64_t t_right = int64_t(p_dirty.x) + p_dirty.width, t_bottom = int64_t(p_dirty.y) + p_dirty.height;
    if (p_dirty.x >= w && p_dirty.y >= w && t_right < W - w && t_bottom < H - w)
        return;

    TsRectangle t_card = {0, 0, m_rect.width, m_rect.height};
    p_context->save();
    p_context->cliprect(p_dirty);
    if ((m_flags & kTsObjectFlag3D) != 0)
        draw3d(p_context, t_card, kTsDrawEtchRaised, uint32_t(w));
    else if (w == 3)
    {
        TsRectangle t_inner = {0, 0, uint16_t(t_card.width > 0 ? t_card.width - 1 : 0),
                               uint16_t(t_card.height > 0 ? t_card.height - 1 : 0)};
        drawborder(p_context, t_inner, m_border_width);
        TsDrawThinLines t_thin(p_context);
        TsPoint t_light[3] = {TsDrawPoint(1, H - 3), TsDrawPoint(1, 1), TsDrawPoint(W - 3, 1)};
        TsDrawLoadColor(p_context, p_context->getwhite());
        p_context->drawlines(t_light, 3);
        TsPoint t_mid[3] = {TsDrawPoint(2, H - 3), TsDrawPoint(W - 3, H - 3), TsDrawPoint(W - 3, 2)};
        TsDrawLoadColor(p_context, p_context->getgray());
        p_context->drawlines(t_mid, 3);
        TsPoint t_dark[3] = {TsDrawPoint(2, H - 1), TsDrawPoint(W - 1, H - 1), TsDrawPoint(W - 1, 2)};
        TsDrawLoadColor(p_context, kTsCardMacBorderShade);
        p_context->drawlines(t_dark, 3);
    }
    else
        drawborder(p_context, t_card, m_border_width);
    p_context->restore();
}

void TsCard::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen)
{
    drawbackground(p_context, p_dirty);
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
                t_control->redraw(p_context, p_dirty);
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    p_context->setopacity(255);
    p_context->setfunction(kTsDrawInkSrcCopy);
    drawcardborder(p_context, p_dirty);
}

// [SECTION] Groups

void TsGroup::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    if (!p_isoffscreen)
    {
        if (!p_isexternal)
        {
            p_context->setopacity(uint8_t(uint32_t(m_opacity <= 100 ? m_opacity : 100) * 255 / 100));
            p_context->setfunction(m_ink);
        }
        if (m_bitmap_effects != nullptr)
        {
            if (!p_context->begin_with_effects(m_bitmap_effects, m_rect))
                return;
        }
        else
            p_context->begin(!p_isexternal && m_ink != kTsDrawInkSrcCopy);
    }
    TsRectangle t_dirty = m_bitmap_effects != nullptr && !p_isoffscreen ? p_context->getclip() : p_dirty;

    bool t_was_opaque = false;
    bool t_changed_opaque = false;
    if ((m_flags & kTsObjectFlagOpaque) != 0)
    {
        setforeground(p_context, kTsDrawSlotBack, false, false);
        p_context->fillrect(p_isexternal ? t_dirty : m_rect);
        t_was_opaque = p_context->changeopaque(true);
        t_changed_opaque = true;
    }

    TsRectangle t_clip = p_isexternal ? t_dirty : TsU_intersect_rect(t_dirty, getgrect());
    if (!TsDrawRectIsEmpty(t_clip) && m_controls != nullptr)
    {
        TsControl *t_child = m_controls;
        do
        {
            t_child->redraw(p_context, t_clip);
            t_child = TsRingNext(t_child);
        } while (t_child != m_controls);
    }
    if (t_changed_opaque)
        p_context->changeopaque(t_was_opaque);

    // The scrollbars draw the part of their rectangles within the group.
    TsRectangle t_bars = TsU_intersect_rect(t_dirty, m_rect);
    p_context->save();
    p_context->cliprect(t_bars);
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
    {
        if (t_bar == nullptr || TsDrawRectIsEmpty(t_bars))
            continue;
        TsRectangle t_part = TsU_intersect_rect(t_bars, t_bar->getrect());
        if (!TsDrawRectIsEmpty(t_part))
            t_bar->draw(p_context, t_part, false, false);
    }
    p_context->restore();

    p_context->setopacity(255);
    p_context->setfunction(kTsDrawInkSrcCopy);
    drawbord(p_context, t_dirty);
    if (!p_isoffscreen)
    {
        p_context->end();
        if (getstate(kTsObjectStateSelected) != 0)
            drawselected(p_context);
    }
}

// The text a group shows in its top edge: its label, or its name when the
// label is empty; null when showName is clear or both are empty.
static TsStringRef TsGroupLabelText(TsGroup *p_group)
{
    if ((p_group->getflags() & kTsGroupFlagShowName) == 0)
        return nullptr;
    TsStringRef t_label = p_group->getlabel();
    if (t_label != nullptr && !TsStringIsEmpty(t_label))
        return t_label;
    TsNameRef t_name = p_group->getname();
    if (t_name != nullptr && !TsNameIsEmpty(t_name))
        return TsNameGetString(t_name);
    return nullptr;
}

// The ascent and descent of the group's font, as its bounds take them.
static void TsGroupLabelMetrics(TsGroup *p_group, int32_t &r_ascent, int32_t &r_descent)
{
    if (Tsobjectfontmetricshook != nullptr)
    {
        Tsobjectfontmetricshook(p_group, r_ascent, r_descent);
        return;
    }
    int32_t t_size = p_group->gettextsize();
    r_ascent = t_size - 1;
    r_descent = t_size / 7 + 1;
}

void TsGroup::drawbord(TsContext *p_context, const TsRectangle &p_dirty)
{
    bool t_border = (m_flags & kTsObjectFlagShowBorder) != 0;
    bool t_3d = (m_flags & kTsObjectFlag3D) != 0;
    TsStringRef t_text = TsGroupLabelText(this);
    if (t_text == nullptr)
    {
        if (!t_border)
            return;
        if (t_3d)
            draw3d(p_context, m_rect, kTsDrawEtchSunken, m_border_width);
        else
            drawborder(p_context, m_rect, m_border_width);
        return;
    }

    int32_t t_ascent = 0, t_descent = 0;
    TsGroupLabelMetrics(this, t_ascent, t_descent);
    int64_t t_half = t_ascent >> 1;
    int64_t t_left = m_rect.x, t_top = int64_t(m_rect.y) + t_half;
    int64_t t_right = t_left + m_rect.width, t_bottom = t_top + (int64_t(m_rect.height) - t_half);
    int64_t w = m_border_width;
    int64_t L = int64_t(m_rect.x) + kTsGroupLabelOffset + w;
    int64_t T = Tsobjectmeasuretexthook != nullptr ? Tsobjectmeasuretexthook(this, t_text) : 0;
    int64_t t_gap_end = L + T + 4;

    if (t_border)
    {
        TsDrawThinLines t_thin(p_context);
        int64_t b = w / 2;
        int64_t t_px[6] = {L, t_left, t_left, t_right - b - 1, t_right - b - 1, t_gap_end};
        int64_t t_py[6] = {t_top, t_top, t_bottom - b - 1, t_bottom - b - 1, t_top, t_top};
        auto t_points = [&](int i0, int i1, TsPoint *r_points) {
            for (int i = i0; i <= i1; i++)
                r_points[i - i0] = TsDrawPoint(t_px[i], t_py[i]);
        };
        if (b >= 1)
        {
            if (t_3d)
                setforeground(p_context, kTsDrawSlotTop, true, false);
            else
                setforeground(p_context, kTsDrawSlotBorder, false, false);
            for (int64_t i = 0; i < b; i++)
            {
                TsPoint t_outline[6];
                t_points(0, 5, t_outline);
                p_context->drawlines(t_outline, 6);
                t_py[0]++, t_py[1]++, t_py[4]++, t_py[5]++;
                t_px[1]++, t_px[2]++;
                t_py[2]--, t_py[3]--;
                t_px[3]--, t_px[4]--;
            }
            if (t_3d)
                setforeground(p_context, kTsDrawSlotBottom, true, false);
            int64_t t_seg[5][4] = {{L, t_top + b, t_left + b, t_top + b},
                                   {t_left + b, t_top + w, t_left + b, t_bottom - 1 - w},
                                   {t_left, t_bottom - 1, t_right - 1, t_bottom - 1},
                                   {t_right - 1, t_bottom - b - 1, t_right - 1, t_top},
                                   {t_right - 1 - w, t_top + b, t_gap_end, t_top + b}};
            for (int64_t i = 0; i < b; i++)
            {
                TsLineSegment t_segments[5];
                for (int k = 0; k < 5; k++)
                    t_segments[k] = {TsDrawClamp16(t_seg[k][0]), TsDrawClamp16(t_seg[k][1]), TsDrawClamp16(t_seg[k][2]),
                                     TsDrawClamp16(t_seg[k][3])};
                p_context->drawsegments(t_segments, 5);
                t_seg[0][1]++, t_seg[0][3]++, t_seg[4][1]++, t_seg[4][3]++;
                t_seg[1][0]++, t_seg[1][2]++;
                t_seg[2][1]--, t_seg[2][3]--;
                t_seg[3][0]--, t_seg[3][2]--;
            }
        }
        else if (t_3d)
        {
            TsPoint t_lines[3];
            setforeground(p_context, kTsDrawSlotBottom, false, false);
            t_points(0, 2, t_lines);
            p_context->drawlines(t_lines, 3);
            t_points(4, 5, t_lines);
            p_context->drawlines(t_lines, 2);
            setforeground(p_context, kTsDrawSlotTop, false, false);
            t_points(2, 4, t_lines);
            p_context->drawlines(t_lines, 3);
        }
        else
        {
            TsPoint t_outline[6];
            setforeground(p_context, kTsDrawSlotBorder, false, false);
            t_points(0, 5, t_outline);
            p_context->drawlines(t_outline, 6);
        }
    }

    setforeground(p_context, kTsDrawSlotFore, false, false);
    if (Tsobjectdrawtexthook != nullptr)
        Tsobjectdrawtexthook(this, p_context, TsDrawClamp16(L + 2),
                             TsDrawClamp16(int64_t(m_rect.y) + w / 2 - 2 + t_ascent), t_text);
}
