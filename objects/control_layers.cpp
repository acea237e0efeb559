// Control layers: what kind of tile-cache layer each control on a card is
// (static scenery, a sprite, a scrolling group), and every change of a
// control (moved, resized, shown, hidden, restyled, scrolled) turned into
// the tile-cache update and the dirty rectangle of its stack. Children of a
// group are drawn by their group, so their changes go to the group's layer.
// Without a tile cache only the stack's window is dirtied.

#include "objects/control.h"

#include "objects/bitmap_effects.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/context.h"
#include "script/geometry.h"

#include <algorithm>

// Inks a static control may have and stay scenery.
constexpr uint8_t kTsLayerInkSrcCopy = 3;
constexpr uint8_t kTsLayerInkBlendSrcOver = 29;
// Group flags that keep an opaque group from being plain.
constexpr uint32_t kTsLayerGroupFlagUnboundedHScroll = 0x10000000;
// These bits have a meaning only together with the control's kind: 0x20000000 is also
// kTsLayerButtonFlagArmBorder, so a test of it has to come after the kind is known, as in the
// switch of layer_computeattrs.
constexpr uint32_t kTsLayerGroupFlagUnboundedVScroll = 0x20000000;
// Button flags the plain test reads.
constexpr uint32_t kTsLayerButtonFlagShowIcon = 0x20000;
constexpr uint32_t kTsLayerButtonFlagShowName = 0x40000;
constexpr uint32_t kTsLayerButtonFlagArmBorder = 0x20000000;
constexpr uint32_t kTsLayerButtonFlagHiliteBorder = 0x80000000;
// Field and group scrollbar flags.
constexpr uint32_t kTsLayerFlagHScrollbar = 0x400000;
constexpr uint32_t kTsLayerFlagVScrollbar = 0x800000;
// The back colour slot.
constexpr uint32_t kTsLayerColorSlotBack = 1;

// [SECTION] Helpers

static TsStack *TsLayerGetStack(TsControl *p_control)
{
    return TsStackFromObject(p_control->getstack());
}

// The stack's tile cache, or null.
static TsTileCacheRef TsLayerGetTileCache(TsStack *p_stack)
{
    // A null stack gives a null cache, so a caller may test the cache alone and cover both cases.
    return p_stack != nullptr ? p_stack->view_gettilecache() : nullptr;
}

// The bounds of [p_rect] under the stack's device transform; without
// [p_translate] the translation is left out (sprite-relative rectangles).
static TsRectangle32 TsLayerDeviceRect(TsStack *p_stack, const TsRectangle &p_rect, bool p_translate = true)
{
    // An empty rectangle skips the transform: its corner stays in stack coordinates and only its
    // zero size counts.
    if (p_rect.width == 0 || p_rect.height == 0)
        return TsRectangle32{p_rect.x, p_rect.y, 0, 0};
    TsGAffineTransform t_transform = p_stack->getdevicetransform();
    // With a scale of 2 and a translation of (10, 20), the rectangle (5, 5, 10, 10) becomes (20,
    // 30, 20, 20); with the translation left out it becomes (10, 10, 20, 20).
    if (!p_translate)
        t_transform.tx = t_transform.ty = 0.0f;
    TsGIntegerRectangle t_bounds = TsGIntegerRectangleGetTransformedBounds(
        TsGIntegerRectangle{p_rect.x, p_rect.y, p_rect.width, p_rect.height}, t_transform);
    // The transformed size is unsigned and the result's is signed, so it is capped before the cast
    // to keep it from turning negative.
    return TsRectangle32{t_bounds.x, t_bounds.y, int32_t(std::min<uint32_t>(t_bounds.width, INT32_MAX)),
                         int32_t(std::min<uint32_t>(t_bounds.height, INT32_MAX))};
}

// The flag is a negative one: a control without it counts as having a focus border, which is
// enough to keep a field from being opaque.
static bool TsLayerShowsFocusBorder(const TsControl *p_control)
{
    return (p_control->getextraflags() & kTsObjectExtraFlagNoFocusBorder) == 0;
}

// For a mask of several bits this is true as soon as one of them is set.
static bool TsLayerHasFlag(const TsControl *p_control, uint32_t p_flag)
{
    return (p_control->getflags() & p_flag) != 0;
}

// Looks at the control's own flag only; a visible control in a hidden group still counts as
// visible here, and layer_visibilitychanged asks about the group itself.
static bool TsLayerIsVisible(const TsControl *p_control)
{
    return TsLayerHasFlag(p_control, kTsObjectFlagVisible);
}

// Most operations begin alike: nothing for a closed control; [r_redraw] is
// whether the window is to be dirtied; false when nothing is to be done
// (an invisible scenery control with invisibles hidden; a sprite still
// updates its tiles, so that they are right when it is shown).
static bool TsLayerShouldAct(TsControl *p_control, bool &r_redraw)
{
    // r_redraw is left unset on this path, so callers must not read it when the result is false
    // for a closed control.
    if (p_control->getopencount() == 0)
        return false;
    r_redraw = TsLayerIsVisible(p_control) || Tsshowinvisibles;
    return r_redraw || p_control->layer_issprite();
}

// Moves each edge out by p_by, so the size grows by twice that: (10, 10, 100, 50) grown by 4 is
// (6, 6, 108, 58). The size is held between 0 and 65535 and the corner is kept from going below
// the 16-bit minimum, so the narrowing casts do not wrap there.
static TsRectangle TsLayerGrowRect(const TsRectangle &p_rect, int32_t p_by)
{
    int32_t t_x = std::max<int32_t>(INT16_MIN, p_rect.x - p_by), t_y = std::max<int32_t>(INT16_MIN, p_rect.y - p_by);
    int32_t t_w = std::min<int32_t>(UINT16_MAX, std::max<int32_t>(0, int32_t(p_rect.width) + 2 * p_by));
    int32_t t_h = std::min<int32_t>(UINT16_MAX, std::max<int32_t>(0, int32_t(p_rect.height) + 2 * p_by));
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h)};
}

// Compares position as well as size, so two empty rectangles at different places are not equal.
static bool TsLayerRectsEqual(const TsRectangle &p_a, const TsRectangle &p_b)
{
    return p_a.x == p_b.x && p_a.y == p_b.y && p_a.width == p_b.width && p_a.height == p_b.height;
}

// [SECTION] Attributes

TsLayerMode TsControl::layer_computeattrs(bool p_commit)
{
    // Until something asks for a recompute, the stored mode is the answer and the flags are not
    // looked at again, whatever p_commit is.
    if ((m_layer_attrs & kTsLayerAttrsRecompute) == 0)
        return layer_geteffectivemode();
    // A control with no layer drops its old mode, opaque and sprite bits at once, even when
    // p_commit is false, so that layer_issprite and its like do not answer from a layer it no
    // longer has.
    if (m_layer_id == 0)
        m_layer_attrs &= ~(kTsLayerAttrsEffectiveModeMask | kTsLayerAttrsOpaque | kTsLayerAttrsSprite);

    uint32_t t_type = gettype();
    bool t_border = TsLayerHasFlag(this, kTsObjectFlagShowBorder);
    bool t_opaque_flag = TsLayerHasFlag(this, kTsObjectFlagOpaque);
    // The scrollbar bits are read here for every kind, but the result is used only in the field
    // and group cases, where they mean scrollbars.
    bool t_scrollbars = TsLayerHasFlag(this, kTsLayerFlagHScrollbar) || TsLayerHasFlag(this, kTsLayerFlagVScrollbar);
    // Interior-only effects still allow a control to be opaque. The plain test below is stricter
    // and accepts no effects at all.
    bool t_interior = m_bitmap_effects == nullptr || TsBitmapEffectsIsInteriorOnly(m_bitmap_effects);

    // Opaque means that the control covers its whole rectangle. Only fields and groups can reach
    // it; every other kind stays false. A border, a shadow or scrollbars rule it out even with the
    // opaque flag set.
    bool t_opaque = false;
    if (t_interior && t_type == kTsObjectTypeField)
        t_opaque = t_opaque_flag && !t_border && !TsLayerHasFlag(this, kTsObjectFlagShadow) && !t_scrollbars &&
                   !TsLayerShowsFocusBorder(this);
    else if (t_interior && t_type == kTsObjectTypeGroup)
        t_opaque = t_opaque_flag && !t_border && !TsLayerHasFlag(this, kTsGroupFlagShowName) && !t_scrollbars;

    // Plain means that nothing is drawn besides the content itself. A selected control is not
    // plain, so selecting a group that asks for the scrolling mode makes it an ordinary dynamic
    // sprite at the next recompute.
    bool t_plain = false;
    if (m_bitmap_effects == nullptr && getstate(kTsObjectStateSelected) == 0)
    {
        switch (t_type)
        {
        // A group without the opaque flag needs only to have no border, name or scrollbars. An
        // opaque one must also have a back colour of its own and be bounded in both scroll
        // directions.
        case kTsObjectTypeGroup:
            t_plain = !t_border && !TsLayerHasFlag(this, kTsGroupFlagShowName) && !t_scrollbars &&
                      (!t_opaque_flag || (TsObjectColorSlots::hascolor(this, kTsLayerColorSlotBack) &&
                                          !TsLayerHasFlag(this, kTsLayerGroupFlagUnboundedHScroll) &&
                                          !TsLayerHasFlag(this, kTsLayerGroupFlagUnboundedVScroll)));
            break;
        case kTsObjectTypeButton:
            t_plain = !layer_iscombobox() && TsLayerHasFlag(this, kTsLayerButtonFlagShowIcon) &&
                      !TsLayerHasFlag(this, kTsLayerButtonFlagShowName) && !t_border &&
                      !TsLayerHasFlag(this, kTsObjectFlagShadow) && !TsLayerHasFlag(this, kTsLayerButtonFlagArmBorder) &&
                      !TsLayerHasFlag(this, kTsLayerButtonFlagHiliteBorder) && !TsLayerShowsFocusBorder(this);
            break;
        case kTsObjectTypeImage:
            t_plain = !layer_isvectorimage() && !t_border && !TsLayerShowsFocusBorder(this);
            break;
        case kTsObjectTypeField:
            t_plain = !t_border && !TsLayerHasFlag(this, kTsObjectFlagShadow) && !t_scrollbars &&
                      !TsLayerShowsFocusBorder(this);
            break;
        default:
            break;
        }
    }

    // The mode asked for is lowered to one the control can keep. Scrolling falls back to dynamic,
    // which is still a sprite, and container falls back to static, which is still scenery.
    bool t_group = t_type == kTsObjectTypeGroup;
    TsLayerMode t_mode;
    switch (getlayermode())
    {
    // Any ink but the two plain ones turns a static control into a sprite.
    case kTsLayerModeStatic:
        t_mode = m_ink == kTsLayerInkSrcCopy || m_ink == kTsLayerInkBlendSrcOver ? kTsLayerModeStatic
                                                                                  : kTsLayerModeDynamic;
        break;
    case kTsLayerModeDynamic:
        t_mode = kTsLayerModeDynamic;
        break;
    case kTsLayerModeScrolling:
        t_mode = t_group && t_plain ? kTsLayerModeScrolling : kTsLayerModeDynamic;
        break;
    // An opaque group is refused here even when it is plain, and becomes static.
    case kTsLayerModeContainer:
        t_mode = t_group && t_plain && !t_opaque ? kTsLayerModeContainer : kTsLayerModeStatic;
        break;
    default:
        t_mode = kTsLayerModeStatic;
        break;
    }

    // Committing stores the result and clears the recompute bit, so the next call returns the
    // stored mode. Without it the mode is only a trial answer and the bit stays set, so the next
    // call works it out again.
    if (p_commit)
    {
        bool t_sprite = t_mode == kTsLayerModeDynamic || t_mode == kTsLayerModeScrolling;
        m_layer_attrs = uint16_t((m_layer_attrs & ~(kTsLayerAttrsEffectiveModeMask | kTsLayerAttrsOpaque |
                                                    kTsLayerAttrsSprite | kTsLayerAttrsRecompute)) |
                                 (uint16_t(t_mode) << kTsLayerAttrsEffectiveModeShift) |
                                 (t_opaque ? kTsLayerAttrsOpaque : 0) | (t_sprite ? kTsLayerAttrsSprite : 0));
    }
    return t_mode;
}

// The area a scrolling layer's tiles cover, which may reach beyond the group's rectangle. An
// opaque group adds its own rectangle, because its background is drawn where no child is: a
// minimum rectangle of (10, 10, 50, 50) in a group of (0, 0, 200, 100) gives the whole of the
// latter. A control that is not a group answers with its effective rectangle.
TsRectangle TsControl::layer_getcontentrect()
{
    TsGroup *t_group = TsGroupFromObject(this);
    if (t_group == nullptr)
        return geteffectiverect();
    TsRectangle t_rect = t_group->getminrect();
    if (layer_isopaque())
        t_rect = TsU_union_rect(t_rect, m_rect);
    return t_rect;
}

// [SECTION] Dirtying

void TsControl::layer_dirtyeffectiverect(const TsRectangle &p_rect, bool p_redraw)
{
    // The rectangle is carried up through the enclosing groups, and t_owner follows to the
    // outermost one, whose layer holds the pixels.
    TsRectangle t_rect = p_rect;
    TsControl *t_owner = this;
    TsObject *t_first = m_parent;
    // A control a button holds (a combo box's entry) is drawn in the
    // button's layer.
    if (t_first != nullptr && t_first->gettype() == kTsObjectTypeButton)
    {
        // The walk goes on from the button's parent, so the button's own rectangle does not clip
        // the held control.
        t_owner = static_cast<TsControl *>(t_first);
        t_first = t_first->getparent();
    }
    for (TsObject *t_parent = t_first; t_parent != nullptr && t_parent->gettype() == kTsObjectTypeGroup;
         t_parent = t_parent->getparent())
    {
        TsGroup *t_group = static_cast<TsGroup *>(t_parent);
        // A scrolling group ends the walk before its rectangle clips anything: its tiles also hold
        // content that is scrolled out of view, and that content has to be updated too.
        // layer_dirtycontentrect does the clipping for the window.
        if (t_group->layer_isscrolling())
        {
            t_group->layer_dirtycontentrect(t_rect, p_redraw);
            return;
        }
        // Clipping comes before the effects, since a group's effects are applied to what shows
        // inside it and may spread past its edge. A child at (90, 10, 40, 20) in a group of (0, 0,
        // 100, 100) is first cut to (90, 10, 10, 20).
        t_rect = TsU_intersect_rect(t_rect, t_group->getrect());
        if (t_group->getbitmapeffects() != nullptr)
            t_rect = TsBitmapEffectsComputeBounds(t_group->getbitmapeffects(), t_rect);
        t_owner = t_group;
    }

    TsStack *t_stack = TsLayerGetStack(this);
    if (t_stack == nullptr)
        return;
    TsTileCacheRef t_cache = TsLayerGetTileCache(t_stack);
    // A layer without an id has no tiles yet and its area is redrawn when
    // it gets them; a cache that is not valid draws nothing, the window is
    // drawn without it and needs the dirty rectangle.
    if (t_cache != nullptr && TsTileCacheIsValid(t_cache))
    {
        if (t_owner->getlayerid() == 0)
            return;
        // A sprite's tiles are addressed from its own corner, scenery's from the stack's. With the
        // owner at (100, 50), the rectangle (110, 60, 20, 20) is sent as (10, 10, 20, 20), and the
        // translation is left out because the result is already relative.
        if (t_owner->layer_issprite())
        {
            const TsRectangle &t_origin = t_owner->getrect();
            TsRectangle t_relative = TsU_offset_rect(t_rect, int16_t(-t_origin.x), int16_t(-t_origin.y));
            TsTileCacheUpdateSprite(t_cache, t_owner->getlayerid(), TsLayerDeviceRect(t_stack, t_relative, false));
        }
        else
            TsTileCacheUpdateScenery(t_cache, t_owner->getlayerid(), TsLayerDeviceRect(t_stack, t_rect));
    }
    if (p_redraw)
        t_stack->dirtyrect(t_rect);
}

void TsControl::layer_dirtycontentrect(const TsRectangle &p_rect, bool p_redraw)
{
    if (p_rect.width == 0 || p_rect.height == 0)
        return;
    TsStack *t_stack = TsLayerGetStack(this);
    if (t_stack == nullptr)
        return;
    TsTileCacheRef t_cache = TsLayerGetTileCache(t_stack);
    if (t_cache != nullptr && m_layer_id != 0)
    {
        // Both rectangles go through the full transform and the translation cancels in the
        // subtraction, leaving a place relative to the content's corner. With a scale of 2 and a
        // translation of (10, 0), a change at (30, 40) in content starting at (20, 20) gives (70,
        // 80) less (50, 40), which is (20, 40).
        TsRectangle32 t_device = TsLayerDeviceRect(t_stack, p_rect);
        TsRectangle32 t_corner = TsLayerDeviceRect(t_stack, layer_getcontentrect());
        t_device.x -= t_corner.x;
        t_device.y -= t_corner.y;
        TsTileCacheUpdateSprite(t_cache, m_layer_id, t_device);
    }
    // The tiles take the whole rectangle, but the window shows only the part inside the control.
    if (p_redraw)
        t_stack->dirtyrect(TsU_intersect_rect(p_rect, geteffectiverect()));
}

void TsControl::layer_redrawall()
{
    bool t_redraw;
    if (!TsLayerShouldAct(this, t_redraw))
        return;
    // A scrolling layer is redrawn over its whole content, so that the parts out of view are right
    // when they are scrolled in.
    if (layer_isscrolling())
        layer_dirtycontentrect(layer_getcontentrect(), t_redraw);
    else
        layer_dirtyeffectiverect(geteffectiverect(), t_redraw);
}

void TsControl::layer_redrawrect(const TsRectangle &p_rect)
{
    bool t_redraw;
    if (!TsLayerShouldAct(this, t_redraw))
        return;
    if (layer_isscrolling())
        layer_dirtycontentrect(p_rect, t_redraw);
    else
    {
        // Effects can carry a change outside the rectangle it was made in. The scrolling branch
        // needs no such step, as layer_computeattrs gives that mode only to a group without
        // effects.
        TsRectangle t_rect = p_rect;
        if (m_bitmap_effects != nullptr)
            t_rect = TsBitmapEffectsComputeBounds(m_bitmap_effects, t_rect);
        layer_dirtyeffectiverect(t_rect, t_redraw);
    }
}

// [SECTION] Changes of area

void TsControl::layer_changeeffectiverect(const TsRectangle &p_old_effective, bool p_redraw_all, bool p_redraw)
{
    // A hidden control counts as the empty rectangle at (0, 0), which turns showing and hiding
    // into an ordinary change of area.
    TsRectangle t_new = TsLayerIsVisible(this) || Tsshowinvisibles ? geteffectiverect() : TsRectangle{0, 0, 0, 0};
    if (TsLayerRectsEqual(t_new, p_old_effective))
    {
        if (!p_redraw_all)
            return;
        if (layer_isscrolling())
            layer_dirtycontentrect(layer_getcontentrect(), p_redraw);
        else
            layer_dirtyeffectiverect(t_new, p_redraw);
        return;
    }

    TsStack *t_stack = TsLayerGetStack(this);
    if (t_stack == nullptr)
        return;
    TsTileCacheRef t_cache = TsLayerGetTileCache(t_stack);
    // A control in a group has its pixels in the layer of a group around it, so its old and new
    // areas are both dirtied through the parent chain. The same path serves when there is no tile
    // cache.
    if ((m_parent != nullptr && m_parent->gettype() == kTsObjectTypeGroup) || t_cache == nullptr)
    {
        layer_dirtyeffectiverect(p_old_effective, p_redraw);
        layer_dirtyeffectiverect(t_new, p_redraw);
        return;
    }

    if (p_redraw)
    {
        t_stack->dirtyrect(p_old_effective);
        t_stack->dirtyrect(t_new);
    }
    if (m_layer_id == 0)
        return;
    // A sprite's tiles move with it, so a move alone updates none of them and only p_redraw_all
    // sends a rectangle, starting at the sprite's own corner. Scenery is drawn in place, so the
    // cache has to know both the area left and the area taken.
    if (layer_issprite())
    {
        if (p_redraw_all)
        {
            const TsRectangle t_extent = layer_isscrolling() ? layer_getcontentrect() : p_old_effective;
            TsTileCacheUpdateSprite(t_cache, m_layer_id,
                                    TsLayerDeviceRect(t_stack, TsRectangle{0, 0, t_extent.width, t_extent.height}, false));
        }
    }
    else
        TsTileCacheReshapeScenery(t_cache, m_layer_id, TsLayerDeviceRect(t_stack, p_old_effective),
                                  TsLayerDeviceRect(t_stack, t_new));
}

void TsControl::layer_setrect(const TsRectangle &p_rect, bool p_redraw_all)
{
    bool t_redraw;
    if (!TsLayerShouldAct(this, t_redraw))
    {
        // The rectangle is stored even when nothing is to be drawn, as for a closed control or
        // hidden scenery.
        setrect(p_rect);
        return;
    }
    // Must be read before setrect, after which the old area can no longer be found.
    TsRectangle t_old = geteffectiverect();
    // A new size can change how the whole control is drawn. A scrolling layer is left out because
    // its tiles hold the content, not the frame seen through it.
    if (!layer_isscrolling() && (p_rect.width != m_rect.width || p_rect.height != m_rect.height))
        p_redraw_all = true;
    setrect(p_rect);
    layer_changeeffectiverect(t_old, p_redraw_all, t_redraw);
}

// The counterpart of layer_setrect for a caller that has already changed m_rect and still has the
// old value.
void TsControl::layer_rectchanged(const TsRectangle &p_old_rect, bool p_redraw_all)
{
    bool t_redraw;
    if (!TsLayerShouldAct(this, t_redraw))
        return;
    // The effective rectangle the control had: its old rectangle put back
    // for the computation.
    TsRectangle t_new_rect = m_rect;
    // Written directly and not through setrect, so that only the computation sees the old value;
    // it has to be put back before layer_changeeffectiverect reads the new area.
    m_rect = p_old_rect;
    TsRectangle t_old = geteffectiverect();
    m_rect = t_new_rect;
    if (!layer_isscrolling() && (p_old_rect.width != m_rect.width || p_old_rect.height != m_rect.height))
        p_redraw_all = true;
    layer_changeeffectiverect(t_old, p_redraw_all, t_redraw);
}

void TsControl::layer_effectiverectchangedandredrawall(const TsRectangle &p_old_effective)
{
    bool t_redraw;
    if (!TsLayerShouldAct(this, t_redraw))
        return;
    // Passing true makes the control redraw even when its effective rectangle comes out the same
    // as before.
    layer_changeeffectiverect(p_old_effective, true, t_redraw);
}

void TsControl::layer_effectschanged(const TsRectangle &p_old_effective)
{
    // The caller has to take p_old_effective before it changes the effects, since the control now
    // answers with the new ones.
    layer_effectiverectchangedandredrawall(p_old_effective);
}

void TsControl::layer_transientchangedandredrawall(int16_t p_old_size)
{
    bool t_redraw;
    if (!TsLayerShouldAct(this, t_redraw))
        return;
    // Rebuilds the old effective rectangle from the margin the control had: first the margin, then
    // the effects over it. A control at (20, 20, 100, 30) with an old margin of 4 covered (16, 16,
    // 108, 38) before effects.
    TsRectangle t_old = TsLayerGrowRect(m_rect, p_old_size);
    if (m_bitmap_effects != nullptr)
        t_old = TsBitmapEffectsComputeBounds(m_bitmap_effects, t_old);
    layer_changeeffectiverect(t_old, true, t_redraw);
}

void TsControl::layer_visibilitychanged(const TsRectangle &p_old_effective)
{
    // TsLayerShouldAct is not used here: it would refuse scenery that has just been hidden, and
    // the area it leaves would not be redrawn.
    if (m_open_count == 0)
        return;
    // In a hidden group the control was not seen before and is not seen now, so there is nothing
    // to update.
    bool t_parent_shown = m_parent == nullptr || m_parent->gettype() != kTsObjectTypeGroup ||
                          (m_parent->getflags() & kTsObjectFlagVisible) != 0 || Tsshowinvisibles;
    if (!t_parent_shown)
        return;
    // The flag already has its new value. A control now visible came from nothing; one now hidden
    // leaves p_old_effective. If invisibles are shown, a hidden control keeps its area, the two
    // rectangles match and nothing is redrawn.
    TsRectangle t_old = TsLayerIsVisible(this) ? TsRectangle{0, 0, 0, 0} : p_old_effective;
    layer_changeeffectiverect(t_old, false, true);
}

// [SECTION] Scrolling

void TsControl::layer_contentoriginchanged(int16_t p_dx, int16_t p_dy)
{
    if (m_open_count == 0 || !layer_isscrolling() || m_layer_id == 0)
        return;
    TsStack *t_stack = TsLayerGetStack(this);
    TsTileCacheRef t_cache = TsLayerGetTileCache(t_stack);
    // This also covers a null stack, for which the cache is null, so the transform below is read
    // from a real stack.
    if (t_cache == nullptr)
        return;
    TsGAffineTransform t_transform = t_stack->getdevicetransform();
    // A scroll is a distance, so only the linear part of the transform applies and the translation
    // is left out: a scale of 2 turns a scroll of 5 into 10.
    int32_t t_dx = int32_t(t_transform.a * p_dx + t_transform.c * p_dy);
    int32_t t_dy = int32_t(t_transform.b * p_dx + t_transform.d * p_dy);
    TsTileCacheScrollSprite(t_cache, m_layer_id, t_dx, t_dy);
}

void TsControl::layer_scrolled()
{
    bool t_redraw;
    if (m_open_count == 0)
        return;
    t_redraw = TsLayerIsVisible(this) || Tsshowinvisibles;
    // A scrolling layer dirties only the window here, as its tiles are shifted by
    // layer_contentoriginchanged and need no redrawing. Any other control has its visible area
    // drawn anew, in its tiles as well.
    if (layer_isscrolling())
    {
        TsStack *t_stack = TsLayerGetStack(this);
        if (t_redraw && t_stack != nullptr)
            t_stack->dirtyrect(geteffectiverect());
    }
    else if (layer_issprite() || t_redraw)
        layer_dirtyeffectiverect(geteffectiverect(), t_redraw);
}

// [SECTION] Card layers

void TsCard::layer_added(TsControl *p_control, TsControl *p_below, TsControl *p_above)
{
    TsStack *t_stack = getcardstack();
    if (t_stack == nullptr)
        return;
    t_stack->dirtyrect(p_control->geteffectiverect());
    TsTileCacheRef t_cache = t_stack->view_gettilecache();
    if (t_cache == nullptr)
        return;
    // The reset comes first because layer_computeattrs returns the stored mode when no recompute
    // is asked for.
    p_control->layer_resetattrs();
    p_control->layer_computeattrs(true);
    // Scenery put between two controls joins the scenery layer below it and shares its id. A
    // sprite, a control at either end of the card, or one above a sprite or above a control
    // without a layer is given no id here.
    if (!p_control->layer_issprite() && p_below != nullptr && p_above != nullptr && p_below->getlayerid() != 0 &&
        !p_below->layer_issprite())
    {
        TsTileCacheInsertScenery(t_cache, p_below->getlayerid(),
                                 TsLayerDeviceRect(t_stack, p_control->geteffectiverect()));
        p_control->setlayerid(p_below->getlayerid());
    }
}

void TsCard::layer_removed(TsControl *p_control, TsControl *p_below, TsControl *p_above)
{
    TsStack *t_stack = getcardstack();
    if (t_stack == nullptr)
        return;
    t_stack->dirtyrect(p_control->geteffectiverect());
    TsTileCacheRef t_cache = t_stack->view_gettilecache();
    // Kept in a local because it is still compared after the attributes are reset.
    uint32_t t_id = p_control->getlayerid();
    if (t_cache == nullptr || t_id == 0)
        return;
    // The sprite test has to come before layer_resetattrs, as it decides which kind of layer is
    // taken out of the cache.
    if (p_control->layer_issprite())
        TsTileCacheRemoveSprite(t_cache, t_id);
    else
        TsTileCacheRemoveScenery(t_cache, t_id, TsLayerDeviceRect(t_stack, p_control->geteffectiverect()));
    p_control->layer_resetattrs();

    // Layers above that shared the removed scenery layer's id take the id
    // of the layer below, so that their runs still name a layer.
    if (p_below == nullptr || p_above == nullptr || p_below->getlayerid() == t_id || p_below->layer_issprite())
        return;
    // Goes upward from p_above for as long as the controls hold the removed id. With 5 below, 7
    // removed and 7, 7, 9 above, the two sevens become 5 and the walk ends at 9.
    TsObjptr *t_entry = getobjptrforcontrol(p_above);
    while (t_entry != nullptr)
    {
        TsControl *t_control = t_entry->getref();
        if (t_control == nullptr || t_control == p_below || t_control->getlayerid() != t_id)
            break;
        t_control->setlayerid(p_below->getlayerid());
        t_entry = t_entry->next();
        // The layers form a ring starting at m_layers, so coming back to it means that the top of
        // the card has been passed.
        if (t_entry == m_layers)
            break;
    }
}

// Dirties the window only; no tiles are touched.
void TsCard::layer_dirtyrect(const TsRectangle &p_rect)
{
    TsStack *t_stack = getcardstack();
    if (t_stack != nullptr)
        t_stack->dirtyrect(p_rect);
}

void TsCard::layer_setviewport(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height)
{
    TsRectangle t_old = m_rect;
    resize(p_width, p_height);
    // A border runs along the card's edges, so a new size moves it and the whole card is drawn
    // again.
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        layer_dirtyrect(m_rect);
        return;
    }
    // Without a border only the newly uncovered strips are dirtied, and a smaller card dirties
    // nothing. From 400 by 300 to 500 by 350, the right strip is (400, 0, 100, 350) and the lower
    // one (0, 300, 500, 50); they overlap in the corner.
    if (p_width > t_old.width)
        layer_dirtyrect(TsRectangle{int16_t(t_old.width), 0, uint16_t(p_width - t_old.width), uint16_t(p_height)});
    if (p_height > t_old.height)
        layer_dirtyrect(TsRectangle{0, int16_t(t_old.height), uint16_t(p_width), uint16_t(p_height - t_old.height)});
}

void TsCard::layer_selectedrectchanged(const TsRectangle &p_old_rect, const TsRectangle &p_new_rect)
{
    TsStack *t_stack = getcardstack();
    if (t_stack == nullptr)
        return;
    TsTileCacheRef t_cache = t_stack->view_gettilecache();
    // The selection rectangle has a scenery layer of its own, so moving it is a reshape from the
    // old area to the new one, as for a moved scenery control.
    if (t_cache != nullptr)
        TsTileCacheReshapeScenery(t_cache, m_selection_layer_id, TsLayerDeviceRect(t_stack, p_old_rect),
                                  TsLayerDeviceRect(t_stack, p_new_rect));
    // Both areas are dirtied whether or not there is a cache: the old one to remove the selection
    // rectangle, the new one to draw it.
    t_stack->dirtyrect(p_old_rect);
    t_stack->dirtyrect(p_new_rect);
}
