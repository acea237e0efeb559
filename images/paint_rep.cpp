// The editable image rep: its frames over the edited bitmap, the event entry
// points the image control calls while a paint tool is in effect, the paint
// selection (marquee, drag, lift, stamp, flip, rotate, paste, select all)
// and the one undo bitmap.

#include "images/paint_rep.h"

#include "images/image_control.h"
#include "images/scale.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "rendering/context.h"
#include "script/geometry.h"
#include "script/tools.h"
#include "startup/interface_globals.h"

// Mouse events store the pointer in card coordinates and drive a gesture: image_mdown starts it,
// image_mfocus continues it, and image_mup or, for polygons, image_doubleup ends it; the bits of
// m_state tell the handlers what is under way. A selection begins as a rectangle over m_bitmap. A
// drag or a rotation lifts its pixels into m_sel_bitmap, where they stay until endsel composites
// them back. Both bitmaps are premultiplied, as stampsel's blend needs, while copies handed to
// callers are straight. The current tool and the erasing flag are shared by the reps.
TsObject *Tseditingimage = nullptr;
bool Tsdragging = false;

bool TsMutableImageRep::erasing = false;
uint32_t TsMutableImageRep::oldtool = 0;
TsRectangle TsMutableImageRep::s_newrect{};
TsPoint *TsMutableImageRep::s_points = nullptr;
uint32_t TsMutableImageRep::s_npoints = 0;
uint32_t TsMutableImageRep::s_polypoints = 0;

// [SECTION] Construction and frames

TsMutableImageRep::TsMutableImageRep(TsImage *p_owner, const TsImageBitmap *p_bitmap) : m_owner(p_owner)
{
    // Whatever a failed copy leaves behind, the member ends up null, which is what isvalid and the
    // lock methods test.
    if (p_bitmap == nullptr || !TsImageCopyBitmap(p_bitmap, m_bitmap))
        m_bitmap = nullptr;
    m_owner_rect = p_owner->getrect();
    m_bitmap_frame = TsBitmapFrame{nullptr, 0, 1.0f, 1.0f};
}

TsMutableImageRep::~TsMutableImageRep()
{
    TsImageFreeBitmap(m_bitmap);
    TsImageFreeBitmap(m_sel_bitmap);
    TsImageFreeBitmap(m_undo_bitmap);
    TsImageFreeBitmap(m_snapshot);
    TsImageFreeMask(m_mask);
}

void TsMutableImageRep::shutdown()
{
    // The capacity and the count are reset with the pointer, so the freed list cannot pass for one
    // with room or vertices in it.
    TsMemoryDeleteArray(s_points);
    s_points = nullptr;
    s_npoints = 0;
    s_polypoints = 0;
}

bool TsMutableImageRep::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (m_bitmap == nullptr)
        return false;
    r_width = m_bitmap->width;
    r_height = m_bitmap->height;
    return true;
}

bool TsMutableImageRep::LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame)
{
    if (p_index != 0 || m_bitmap == nullptr)
        return false;
    TsGImageRef t_image = nullptr;
    if (!TsGImageCreateWithRasterNoCopy(TsImageBitmapGetTsGRaster(m_bitmap, true), t_image))
        return false;
    r_frame = TsGImageFrame{t_image, 0, 1.0f, 1.0f};
    // The image borrows the pixels of m_bitmap, so the lock holds a reference that keeps the rep,
    // and with it the pixels, alive until UnlockImageFrame.
    Retain();
    return true;
}

void TsMutableImageRep::UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame)
{
    if (p_index != 0)
        return;
    TsGImageRelease(p_frame.image);
    p_frame.image = nullptr;
    // Dropped last: this may be the final reference, after which no member may be touched.
    Release();
}

// Each lock has a record and a copy of its own, so that two locks held at
// once never share (or free) each other's pixels.
bool TsMutableImageRep::LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame)
{
    if (p_index != 0 || m_bitmap == nullptr)
        return false;
    TsBitmapFrame *t_frame = nullptr;
    if (!TsMemoryNew(t_frame))
        return false;
    if (!TsImageCopyBitmap(m_bitmap, t_frame->image))
    {
        TsMemoryDelete(t_frame);
        return false;
    }
    // Unpremultiplying rewrites the pixels in place, which is why it is done on the copy and not
    // on the bitmap being edited.
    TsImageBitmapUnpremultiply(t_frame->image);
    t_frame->duration = 0;
    t_frame->x_scale = 1.0f;
    t_frame->y_scale = 1.0f;
    // The reference is taken once nothing more can fail, so the failing paths above have none to
    // give back.
    Retain();
    r_frame = t_frame;
    return true;
}

void TsMutableImageRep::UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame)
{
    if (p_index != 0 || p_frame == nullptr)
        return;
    TsImageFreeBitmap(p_frame->image);
    TsMemoryDelete(p_frame);
    Release();
}

// [SECTION] Helpers

uint32_t TsMutableImageRep::currenttool() const
{
    // The stack decides which tool applies to this image; the global current tool is the fallback
    // when the owner has no stack.
    TsStack *t_stack = TsStackFromObject(m_owner->getstack());
    return t_stack != nullptr ? t_stack->gettool(m_owner) : Tscurtool;
}

TsRectangle TsMutableImageRep::tobitmap(const TsRectangle &p_rect) const
{
    // With the owner at (100, 50), the card point (120, 60) becomes the bitmap point (20, 10). The
    // two spaces differ by an offset alone, with no scaling.
    return TsU_offset_rect(p_rect, int16_t(-m_owner_rect.x), int16_t(-m_owner_rect.y));
}

TsRectangle TsMutableImageRep::tocard(const TsRectangle &p_rect) const
{
    return TsU_offset_rect(p_rect, m_owner_rect.x, m_owner_rect.y);
}

void TsMutableImageRep::redrawcardrect(const TsRectangle &p_rect)
{
    if (p_rect.width != 0 && p_rect.height != 0)
        m_owner->invalidate_rep(p_rect);
}

void TsMutableImageRep::redrawbitmaprect(const TsRectangle &p_rect)
{
    redrawcardrect(tocard(p_rect));
}

void TsMutableImageRep::redrawall()
{
    redrawcardrect(m_owner_rect);
}

void TsMutableImageRep::saveundo()
{
    // One step of undo is kept. The record carries just its kind and no pixels; they stay in
    // m_undo_bitmap, where image_undo finds them. Call this before the pixels change, since it
    // copies the bitmap as it is now.
    Tsundos->freestate();
    Ustruct t_state{};
    t_state.type = kTsUndoPaint;
    Tsundos->savestate(m_owner, t_state);
    TsImageFreeBitmap(m_undo_bitmap);
    m_undo_bitmap = nullptr;
    // A copy that cannot be made leaves no undo bitmap: undo does nothing.
    if (!TsImageCopyBitmap(m_bitmap, m_undo_bitmap))
        m_undo_bitmap = nullptr;
}

// Source-over of the premultiplied selection onto the premultiplied bitmap,
// clipped to both: fully transparent selection pixels leave it alone.
void TsMutableImageRep::stampsel()
{
    if (m_sel_bitmap == nullptr || m_bitmap == nullptr)
        return;
    int32_t t_left = m_sel_rect.x, t_top = m_sel_rect.y;
    // The smaller of the rectangle and the bitmap counts, because rotatesel can leave a selection
    // bitmap larger than the rectangle.
    int32_t t_right = t_left + int32_t(m_sel_rect.width < m_sel_bitmap->width ? m_sel_rect.width : m_sel_bitmap->width);
    int32_t t_bottom = t_top + int32_t(m_sel_rect.height < m_sel_bitmap->height ? m_sel_rect.height : m_sel_bitmap->height);
    // Clip to the edited bitmap. A selection 20 wide at x = -5 over a bitmap 100 wide gives t_x0 =
    // 0 and t_x1 = 15, so 15 columns are blended, starting at source column 0 - (-5) = 5.
    int32_t t_x0 = t_left > 0 ? t_left : 0, t_y0 = t_top > 0 ? t_top : 0;
    int32_t t_x1 = t_right < int32_t(m_bitmap->width) ? t_right : int32_t(m_bitmap->width);
    int32_t t_y1 = t_bottom < int32_t(m_bitmap->height) ? t_bottom : int32_t(m_bitmap->height);
    if (t_x1 <= t_x0 || t_y1 <= t_y0)
        return;
    // Strides count bytes, so the row offset is added to a byte pointer and the column offset to a
    // pixel pointer.
    uint32_t *t_dst = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(m_bitmap->pixels) + size_t(t_y0) * m_bitmap->stride) + t_x0;
    const uint32_t *t_src = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(m_sel_bitmap->pixels) +
                                                               size_t(t_y0 - t_top) * m_sel_bitmap->stride) +
                            (t_x0 - t_left);
    surface_combine_blendSrcOver(t_dst, int32_t(m_bitmap->stride), t_src, m_sel_bitmap->stride, uint32_t(t_x1 - t_x0),
                                 uint32_t(t_y1 - t_y0), 255);
    // The blend may have covered transparent pixels, so the bitmap's transparency flag is worked
    // out again.
    TsImageBitmapCheckTransparency(m_bitmap);
}

// [SECTION] Events

bool TsMutableImageRep::image_mfocus(int32_t p_x, int32_t p_y)
{
    // Stored before anything else, since the gesture steps read the pointer from these members and
    // not from arguments.
    m_mouse_x = int16_t(p_x);
    m_mouse_y = int16_t(p_y);
    if ((m_state & (kTsPaintStateDrawing | kTsPaintStateDragging)) != 0)
    {
        continuedraw();
        return true;
    }
    if (has_selection())
    {
        // An idle selection stays while the select tool is in effect. Once another tool has been
        // chosen, the next mouse movement ends it and composites its pixels into the bitmap.
        if (currenttool() == T_SELECT)
            return true;
        endsel();
    }
    return false;
}

bool TsMutableImageRep::image_mdown(uint16_t p_which)
{
    if ((m_state & kTsPaintStateDrawing) == 0)
    {
        // Set before startdraw, so that the gesture already knows it erases. Buttons other than 1
        // and 3 start nothing.
        if (p_which == 3)
            erasing = true;
        if (p_which != 1 && p_which != 3)
            return false;
        startdraw();
        return true;
    }
    // A press during a gesture adds to a polygon. For other tools it is swallowed, so that a
    // second button cannot restart the gesture.
    if (currenttool() == T_POLYGON)
        polygonclick(p_which);
    return true;
}

bool TsMutableImageRep::image_mup(uint16_t p_which)
{
    switch (currenttool())
    {
    case T_BROWSE:
    case T_HELP:
    case T_IMAGE:
    case T_POINTER:
        return false;
    // A polygon spans many clicks, so a release is consumed without ending it; image_doubleup does
    // that.
    case T_POLYGON:
        return true;
    default:
        break;
    }
    if ((m_state & (kTsPaintStateDrawing | kTsPaintStateDragging)) == 0)
        return false;
    enddraw();
    erasing = false;
    return true;
}

bool TsMutableImageRep::image_doubledown(uint16_t p_which)
{
    // Button 3 counts here only when it also started the polygon, as recorded in erasing.
    return (m_state & kTsPaintStateDrawing) != 0 && currenttool() == T_POLYGON &&
           (p_which == 1 || (p_which == 3 && erasing));
}

bool TsMutableImageRep::image_doubleup(uint16_t p_which)
{
    // The same test as for the press, so a double click is either handled in both halves or in
    // neither.
    if (!image_doubledown(p_which))
        return false;
    enddraw();
    erasing = false;
    return true;
}

void TsMutableImageRep::canceldraw()
{
    if ((m_state & kTsPaintStateDrawing) != 0)
        enddraw();
}

// [SECTION] Selecting with the select tool

void TsMutableImageRep::startseldrag()
{
    m_state |= kTsPaintStateDragging;
    if ((m_state & kTsPaintStateLifted) == 0)
    {
        TsImageBitmap *t_lifted = nullptr;
        // A selection is never marked lifted without its pixels.
        if (!TsImageCopyBitmapRegion(m_bitmap, m_sel_rect, t_lifted))
            return;
        TsImageFreeBitmap(m_sel_bitmap);
        m_sel_bitmap = t_lifted;
        // An ordinary drag leaves a hole where the pixels were. With the command modifier the
        // original stays in place and the lifted pixels are a copy. The region is copied before it
        // is cleared, or the pixels would be lost.
        if ((Tsmodifierstate & kTsPaintModifierCommand) == 0)
            TsImageBitmapClearRegion(m_bitmap, m_sel_rect);
        m_state |= kTsPaintStateLifted;
    }
    else if ((Tsmodifierstate & kTsPaintModifierCommand) != 0)
        stampsel();
}

void TsMutableImageRep::startselect()
{
    int32_t t_bx = bitmapx(m_mouse_x), t_by = bitmapy(m_mouse_y);
    if (has_selection())
    {
        // The hit test uses the pointer before snapping, so snapping cannot move a press on the
        // selection's edge outside it.
        if (TsU_point_in_rect(m_sel_rect, int16_t(t_bx), int16_t(t_by)))
        {
            TsU_snap(m_mouse_x);
            TsU_snap(m_mouse_y);
            m_start_x = m_mouse_x;
            m_start_y = m_mouse_y;
            startseldrag();
            return;
        }
        // A press outside a selection made by select all or paste returns to the earlier tool and
        // starts no new marquee. The tool is restored before endsel, which sets oldtool to 0.
        if (oldtool != 0)
        {
            Tscurtool = oldtool;
            endsel();
            return;
        }
        endsel();
    }
    TsU_snap(m_mouse_x);
    TsU_snap(m_mouse_y);
    m_start_x = m_mouse_x;
    m_start_y = m_mouse_y;
    // A new marquee starts as a single pixel; if it is still under 3 pixels in either direction at
    // the end, endselect drops it.
    m_sel_rect = TsRectangle{int16_t(bitmapx(m_mouse_x)), int16_t(bitmapy(m_mouse_y)), 1, 1};
    m_state |= kTsPaintStateDrawing | kTsPaintStateSelection;
    m_owner->setstate(true, kTsImageStatePaintSelection);
    Tsactiveimage = m_owner;
    TsObjectInputAddTimer(m_owner, TsM_internal, Tsmovespeed);
    redrawbitmaprect(m_sel_rect);
}

void TsMutableImageRep::continueselect()
{
    TsRectangle t_old = m_sel_rect;
    TsU_snap(m_mouse_x);
    TsU_snap(m_mouse_y);
    if ((m_state & kTsPaintStateDragging) != 0)
    {
        TsRectangle t_moved = TsU_offset_rect(m_sel_rect, int16_t(m_mouse_x - m_start_x), int16_t(m_mouse_y - m_start_y));
        // Say the owner is at 0, the bitmap is 120 wide, and a selection 30 wide at x = 80 was
        // gripped at 100. With the mouse at 130 it would go to 110 and is held at 90; 20 was taken
        // off, so the start point becomes 110. The grip is still 20 pixels into the selection,
        // which moves left again once the mouse passes back below 110.
        m_sel_rect = TsU_bound_rect(t_moved, 0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height));
        // What keeping it inside took off stays between the mouse and the
        // start point, so the selection does not drift.
        m_start_x = int16_t(m_mouse_x - (t_moved.x - m_sel_rect.x));
        m_start_y = int16_t(m_mouse_y - (t_moved.y - m_sel_rect.y));
    }
    else
    {
        int32_t t_mx = m_mouse_x, t_my = m_mouse_y;
        if ((Tsmodifierstate & kTsPaintModifierShift) != 0)
        {
            int32_t t_dx = t_mx - m_start_x, t_dy = t_my - m_start_y;
            int32_t t_adx = t_dx < 0 ? -t_dx : t_dx, t_ady = t_dy < 0 ? -t_dy : t_dy;
            // The longer side is cut to the shorter and keeps its direction: for a pull of (-30,
            // 10) from the start point, the corner used is at (-10, 10).
            if (t_adx > t_ady)
                t_mx = m_start_x + (t_dx < 0 ? -t_ady : t_ady);
            else
                t_my = m_start_y + (t_dy < 0 ? -t_adx : t_adx);
        }
        int32_t t_cx = m_start_x, t_cy = m_start_y;
        // The start point becomes the centre, and the opposite corner is the mouse mirrored
        // through it: a start at 50 and a mouse at 70 give 30. This follows the shift step so that
        // the square stays centred.
        if (Tscentered)
        {
            t_cx = 2 * m_start_x - t_mx;
            t_cy = 2 * m_start_y - t_my;
        }
        TsRectangle t_rect = TsU_compute_rect(int16_t(t_cx), int16_t(t_cy), int16_t(t_mx), int16_t(t_my));
        t_rect = TsU_clip_rect(t_rect, m_owner_rect.x, m_owner_rect.y, m_owner_rect.width, m_owner_rect.height);
        m_sel_rect = tobitmap(t_rect);
    }
    // The old rectangle is included so that the marquee is wiped from where it was.
    redrawbitmaprect(TsU_union_rect(t_old, m_sel_rect));
}

void TsMutableImageRep::endselect()
{
    m_state &= ~kTsPaintStateDrawing;
    // After a drag the pixels stay lifted, so the selection can be dragged again without cutting a
    // second hole in the bitmap.
    if ((m_state & kTsPaintStateDragging) != 0)
        m_state &= ~kTsPaintStateDragging;
    else
    {
        // A new marquee has lifted nothing yet. Leftover pixels and the lifted bit are dropped, so
        // that the next drag copies from under the new rectangle.
        TsImageFreeBitmap(m_sel_bitmap);
        m_sel_bitmap = nullptr;
        m_state &= ~kTsPaintStateLifted;
    }
    if (has_selection() && (m_sel_rect.width < 3 || m_sel_rect.height < 3))
        endsel();
}

// [SECTION] Selection operations

bool TsMutableImageRep::copy_selection(TsImageBitmap *&r_bitmap)
{
    bool t_ok;
    if (!has_selection())
        t_ok = TsImageCopyBitmap(m_bitmap, r_bitmap);
    else if ((m_state & kTsPaintStateLifted) != 0 && m_sel_bitmap != nullptr)
        t_ok = TsImageCopyBitmap(m_sel_bitmap, r_bitmap);
    else
        t_ok = TsImageCopyBitmapRegion(m_bitmap, m_sel_rect, r_bitmap);
    if (!t_ok)
        return false;
    TsImageBitmapCheckTransparency(r_bitmap);
    TsImageBitmapUnpremultiply(r_bitmap);
    return true;
}

void TsMutableImageRep::cutoutsel()
{
    // Lifted pixels are cleared where they are; the bitmap under them is left alone. The selection
    // itself remains, and when it ends the cleared pixels composite to nothing.
    if ((m_state & kTsPaintStateLifted) != 0 && m_sel_bitmap != nullptr)
        TsImageBitmapClear(m_sel_bitmap);
    else if (has_selection())
    {
        TsRectangle t_rect = TsU_clip_rect(m_sel_rect, 0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height));
        if (t_rect.width != 0 && t_rect.height != 0)
            TsImageBitmapClearRegion(m_bitmap, t_rect);
    }
}

void TsMutableImageRep::endsel()
{
    if ((m_state & kTsPaintStateLifted) != 0)
    {
        // Composite while the selection bitmap and the lifted bit still describe the pixels;
        // afterwards both are gone.
        stampsel();
        TsImageFreeBitmap(m_sel_bitmap);
        m_sel_bitmap = nullptr;
    }
    m_state &= ~(kTsPaintStateSelection | kTsPaintStateLifted | kTsPaintStateDragging);
    m_owner->setstate(false, kTsImageStatePaintSelection);
    // Another image may have become the active one, and its claim is left alone.
    if (Tsactiveimage == m_owner)
        Tsactiveimage = nullptr;
    // m_sel_rect keeps its value after the selection ends, so the area can still be redrawn here.
    redrawbitmaprect(m_sel_rect);
    oldtool = 0;
}

// Remembers the current tool and makes select current; the old tool
// outlives the end of an earlier selection.
static void TsPaintChooseSelect(TsMutableImageRep *p_rep)
{
    // Brush, then paste, stores the brush. A second paste finds select already current and keeps
    // the brush, so the user still returns to it and not to select.
    uint32_t t_old = TsMutableImageRep::oldtool;
    if (Tscurtool != T_SELECT)
    {
        t_old = Tscurtool;
        Tscurtool = T_SELECT;
    }
    if (p_rep->has_selection())
        p_rep->endsel();
    // Stored after endsel, which would otherwise reset it to 0.
    TsMutableImageRep::oldtool = t_old;
}

void TsMutableImageRep::selimage()
{
    TsPaintChooseSelect(this);
    m_state |= kTsPaintStateSelection;
    m_owner->setstate(true, kTsImageStatePaintSelection);
    // The pixels stay in the bitmap and are lifted when a drag or a rotation needs them.
    m_sel_rect = TsRectangle{0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height)};
    TsObjectInputAddTimer(m_owner, TsM_internal, Tsrepeatrate);
    Tsactiveimage = m_owner;
    Tseditingimage = m_owner;
    // Choosing select has already composited an earlier selection, so the undo copy includes it.
    saveundo();
    redrawall();
}

void TsMutableImageRep::pasteimage(const TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr)
        return;
    TsRectangle t_frame{0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height)};
    bool t_had = has_selection();
    TsRectangle t_old = m_sel_rect;
    TsPaintChooseSelect(this);
    // The pasted bitmap is centred on the former selection when there was one, otherwise on the
    // whole bitmap: 40 pixels pasted into 100 start at x = 30.
    if (t_had)
        t_frame = t_old;
    TsImageBitmap *t_copy = nullptr;
    if (!TsImageCopyBitmap(p_bitmap, t_copy))
        return;
    TsImageBitmapCheckTransparency(t_copy);
    // The source is straight, while stampsel and drawsel take the selection bitmap as
    // premultiplied. The conversion is done on the copy, so the caller's bitmap is unchanged.
    TsImageBitmapPremultiply(t_copy);
    TsImageFreeBitmap(m_sel_bitmap);
    m_sel_bitmap = t_copy;
    m_sel_rect = TsU_center_rect(t_frame, TsRectangle{0, 0, uint16_t(t_copy->width), uint16_t(t_copy->height)});
    // Marked as lifted from the start: the pixels reach the bitmap when the selection ends, and
    // until then they can be dragged.
    m_state |= kTsPaintStateSelection | kTsPaintStateLifted;
    m_owner->setstate(true, kTsImageStatePaintSelection);
    Tsactiveimage = m_owner;
    redrawall();
}

void TsMutableImageRep::flipsel(bool p_horizontal)
{
    if ((m_state & kTsPaintStateLifted) != 0 && m_sel_bitmap != nullptr)
    {
        TsImageBitmap *t_flipped = nullptr;
        if (!TsImageBitmapFlip(m_sel_bitmap, p_horizontal, t_flipped))
            return;
        // The old pixels are freed once the flipped ones exist, so a failed flip leaves the
        // selection as it was. The size does not change, so neither does the rectangle.
        TsImageFreeBitmap(m_sel_bitmap);
        m_sel_bitmap = t_flipped;
    }
    else
    {
        // Without a selection the whole bitmap is flipped.
        TsRectangle t_rect = has_selection() ? TsU_clip_rect(m_sel_rect, 0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height))
                                             : TsRectangle{0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height)};
        if (t_rect.width == 0 || t_rect.height == 0)
            return;
        TsImageBitmap *t_part = nullptr, *t_flipped = nullptr;
        if (!TsImageCopyBitmapRegion(m_bitmap, t_rect, t_part))
            return;
        bool t_ok = TsImageBitmapFlip(t_part, p_horizontal, t_flipped);
        TsImageFreeBitmap(t_part);
        if (!t_ok)
            return;
        TsImageBitmapCopyRegionToBitmap(t_flipped, m_bitmap, 0, 0, t_rect.x, t_rect.y, t_rect.width, t_rect.height);
        TsImageFreeBitmap(t_flipped);
    }
    redrawall();
}

bool TsMutableImageRep::rotatesel(int32_t p_angle)
{
    // Without a selection the rectangle spans the bitmap, but the selection bit stays clear, so
    // the steps below treat this as turning the whole image.
    if (!has_selection())
        m_sel_rect = TsRectangle{0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height)};
    else
        m_sel_rect = TsU_clip_rect(m_sel_rect, 0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height));
    if (has_selection() && (m_state & kTsPaintStateLifted) == 0)
    {
        TsImageBitmap *t_lifted = nullptr;
        if (!TsImageCopyBitmapRegion(m_bitmap, m_sel_rect, t_lifted))
            return false;
        TsImageFreeBitmap(m_sel_bitmap);
        m_sel_bitmap = t_lifted;
        TsImageBitmapClearRegion(m_bitmap, m_sel_rect);
        m_state |= kTsPaintStateLifted;
    }
    // From here on this tells the two cases apart: true for a selection, which has been lifted by
    // now, and false for the whole bitmap.
    bool t_lifted = (m_state & kTsPaintStateLifted) != 0 && m_sel_bitmap != nullptr;
    TsImageBitmap *t_source = nullptr;
    // The turn works from a copy, because the original is cleared next to receive the result.
    if (!TsImageCopyBitmap(t_lifted ? m_sel_bitmap : m_bitmap, t_source))
        return false;
    if (t_lifted)
        TsImageBitmapClear(m_sel_bitmap);
    else if (m_sel_rect.width != 0 && m_sel_rect.height != 0)
        TsImageBitmapClearRegion(m_bitmap, m_sel_rect);
    TsImageBitmap *t_rotated = nullptr;
    bool t_ok = TsImageRotateBitmap(t_source, double(p_angle), m_owner->getresizequality() != 0, 0, t_rotated);
    TsImageFreeBitmap(t_source);
    if (!t_ok)
    {
        redrawall();
        return false;
    }
    // A turned rectangle generally leaves empty corners in its new bounding box, so the result is
    // flagged as transparent before its opaque bounds are taken.
    t_rotated->has_transparency = true;
    TsRectangle t_bounds = TsImageBitmapGetOpaqueBounds(t_rotated, 0);
    if (t_bounds.width == 0 || t_bounds.height == 0)
    {
        TsImageFreeBitmap(t_rotated);
        redrawall();
        return false;
    }
    bool t_replaced = false;
    if ((m_owner->getflags() & kTsImageFlagLockLocation) != 0 || t_lifted)
    {
        // The result stays within the bitmap, centred on the old rectangle;
        // its middle part when it is larger.
        uint16_t t_width = t_bounds.width < m_bitmap->width ? t_bounds.width : uint16_t(m_bitmap->width);
        uint16_t t_height = t_bounds.height < m_bitmap->height ? t_bounds.height : uint16_t(m_bitmap->height);
        // The middle part is kept: bounds 150 wide in a bitmap 100 wide move in by 25 on the left.
        t_bounds.x = int16_t(t_bounds.x + (t_bounds.width - t_width) / 2);
        t_bounds.y = int16_t(t_bounds.y + (t_bounds.height - t_height) / 2);
        t_bounds.width = t_width;
        t_bounds.height = t_height;
        // A fully opaque 40 by 20 selection at (10, 5), turned by 90 degrees, is 20 by 40: x = 10
        // + 20 / 2 = 20 and y = 5 - 20 / 2 = -5, which is then held at 0. The upper limits cannot
        // be negative, since the size was cut to the bitmap above.
        int32_t t_x = m_sel_rect.x + (int32_t(m_sel_rect.width) - int32_t(t_width)) / 2;
        int32_t t_y = m_sel_rect.y + (int32_t(m_sel_rect.height) - int32_t(t_height)) / 2;
        int32_t t_max_x = int32_t(m_bitmap->width) - t_width, t_max_y = int32_t(m_bitmap->height) - t_height;
        t_x = t_x < 0 ? 0 : (t_x > t_max_x ? t_max_x : t_x);
        t_y = t_y < 0 ? 0 : (t_y > t_max_y ? t_max_y : t_y);
        m_sel_rect = TsRectangle{int16_t(t_x), int16_t(t_y), t_width, t_height};
    }
    else
    {
        TsRectangle t_old = m_owner_rect;
        // The image takes the size of the result and keeps its centre on the card: 100 wide at x =
        // 50 and then 60 wide moves to x = 70, with the centre at 100 both times.
        m_owner_rect.x = int16_t(m_owner_rect.x + (int32_t(m_bitmap->width) - int32_t(t_bounds.width)) / 2);
        m_owner_rect.y = int16_t(m_owner_rect.y + (int32_t(m_bitmap->height) - int32_t(t_bounds.height)) / 2);
        m_owner_rect.width = t_bounds.width;
        m_owner_rect.height = t_bounds.height;
        if (t_bounds.width != m_bitmap->width || t_bounds.height != m_bitmap->height)
        {
            TsImageBitmap *t_new = nullptr;
            if (!TsImageBitmapCreate(t_bounds.width, t_bounds.height, t_new))
            {
                m_owner_rect = t_old;
                TsImageFreeBitmap(t_rotated);
                redrawall();
                return false;
            }
            TsImageBitmapClear(t_new);
            TsImageFreeBitmap(m_bitmap);
            m_bitmap = t_new;
            // The undo bitmap has the old size and would no longer fit the owner's rectangle if
            // swapped in. It is dropped here, and saveundo makes a new one from the finished
            // result.
            TsImageFreeBitmap(m_undo_bitmap);
            m_undo_bitmap = nullptr;
            t_replaced = true;
        }
        m_sel_rect = TsRectangle{0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height)};
    }
    // A selection bitmap too small in either direction is replaced: 40 by 20 cannot hold 20 by 40.
    // A larger one is kept, having been cleared above, and stampsel limits itself to the
    // rectangle.
    if (t_lifted && (m_sel_bitmap->width < m_sel_rect.width || m_sel_bitmap->height < m_sel_rect.height))
    {
        TsImageBitmap *t_new = nullptr;
        if (TsImageBitmapCreate(m_sel_rect.width, m_sel_rect.height, t_new))
        {
            TsImageBitmapClear(t_new);
            TsImageFreeBitmap(m_sel_bitmap);
            m_sel_bitmap = t_new;
        }
    }
    if (t_lifted)
        TsImageBitmapCopyRegionToBitmap(t_rotated, m_sel_bitmap, t_bounds.x, t_bounds.y, 0, 0, t_bounds.width, t_bounds.height);
    else
        TsImageBitmapCopyRegionToBitmap(t_rotated, m_bitmap, t_bounds.x, t_bounds.y, m_sel_rect.x, m_sel_rect.y, t_bounds.width,
                                        t_bounds.height);
    TsImageFreeBitmap(t_rotated);
    TsImageBitmapCheckTransparency(m_bitmap);
    if (t_replaced)
        saveundo();
    m_owner->sourcerectchanged(m_owner_rect);
    redrawall();
    return true;
}

void TsMutableImageRep::croptoopaque()
{
    TsImageBitmapCheckTransparency(m_bitmap);
    TsRectangle t_bounds = TsImageBitmapGetOpaqueBounds(m_bitmap, 0);
    // A bitmap with nothing opaque in it is left at its size, so the image never becomes empty.
    if (t_bounds.width == 0 || t_bounds.height == 0)
        return;
    TsImageBitmap *t_part = nullptr;
    if (!TsImageCopyBitmapRegion(m_bitmap, t_bounds, t_part))
        return;
    TsImageFreeBitmap(m_bitmap);
    m_bitmap = t_part;
    // The owner moves by the part cut off, so the pixels stay put on the card: bounds of 30 by 20
    // at (10, 5) under an owner at (100, 100) give a rectangle at (110, 105).
    m_owner_rect = TsRectangle{int16_t(m_owner_rect.x + t_bounds.x), int16_t(m_owner_rect.y + t_bounds.y), t_bounds.width,
                               t_bounds.height};
    m_owner->sourcerectchanged(m_owner_rect);
}

TsRectangle TsMutableImageRep::getopaqueregion(uint8_t p_threshold)
{
    TsImageBitmapCheckTransparency(m_bitmap);
    return tocard(TsImageBitmapGetOpaqueBounds(m_bitmap, p_threshold));
}

void TsMutableImageRep::image_undo(Ustruct *p_undo)
{
    // Refused during a gesture, whose steps work on the current bitmap.
    if ((m_state & kTsPaintStateDrawing) != 0 || m_undo_bitmap == nullptr)
        return;
    // The two bitmaps trade places and none is copied, so a second undo brings the edit back.
    TsImageBitmap *t_bitmap = m_bitmap;
    m_bitmap = m_undo_bitmap;
    m_undo_bitmap = t_bitmap;
    redrawall();
}

void TsMutableImageRep::image_freeundo(Ustruct *p_undo)
{
    TsImageFreeBitmap(m_undo_bitmap);
    m_undo_bitmap = nullptr;
}

// [SECTION] Drawing the selection

void TsMutableImageRep::drawsel(TsContext *p_context)
{
    if (!has_selection())
        return;
    TsRectangle t_rect = tocard(m_sel_rect);
    if ((m_state & kTsPaintStateLifted) != 0 && m_sel_bitmap != nullptr)
    {
        // Lifted pixels are drawn over the image and not into its bitmap, so a drag leaves the
        // bitmap untouched. The image borrows the selection's pixels and is released before they
        // can change.
        TsGImageRef t_image = nullptr;
        if (TsGImageCreateWithRasterNoCopy(TsImageBitmapGetTsGRaster(m_sel_bitmap, true), t_image))
        {
            TsImageDescriptor t_descriptor{};
            t_descriptor.image = t_image;
            p_context->drawimage(t_descriptor, 0, 0, t_rect.width, t_rect.height, t_rect.x, t_rect.y);
            TsGImageRelease(t_image);
        }
    }
    if (Tsdragging)
        return;
    const uint8_t kDashes[2] = {4, 4};
    p_context->setlineatts(0, kTsContextLineStyleDoubleDash, 1, 2);
    p_context->setforeground(p_context->getblack());
    p_context->setbackground(p_context->getwhite());
    // Black and white dashes of 4 pixels stand out on light and dark images. The offset is read at
    // each draw, so changing it shifts the dashes along the border.
    p_context->setdashes(TsImagePaintDashOffset, kDashes, 2);
    p_context->drawrect(t_rect);
    // The solid line and the default background are put back for whatever is drawn next in this
    // context.
    p_context->setlineatts(0, kTsContextLineStyleSolid, 1, 2);
    p_context->setbackground(TsColor{});
}
