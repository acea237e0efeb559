// The image magnifier: the "Magnify" stack sized for the image, the
// magnified area kept inside the visible part of the image, the striped
// frame and its ticks and drags, the enlarged view drawn band by band for
// the magnify control, and the pointer mapped back from the magnifier to
// the image's pixels.

#include "images/magnifier.h"

#include "images/image_control.h"
#include "images/paint_rep.h"
#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "rendering/graphics_context.h"
#include "script/geometry.h"
#include "script/tools.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <algorithm>

#include <cstring>

// The one image being magnified, or null. startmag takes the place over from any other image, and
// endmag clears it only if it still names the image that is ending.
TsImage *Tsmagimage = nullptr;
// Screen pixels per image pixel along each axis. Most code here reads 0 as 1 to avoid dividing by
// zero.
uint16_t Tsmagnification = 8;
// The control that shows the enlarged view; while it is null there is nothing to redraw, and
// magredrawrect ends the magnified state.
TsControl *Tsmagnifierview = nullptr;

// The phase of the frame's stripes, shared with the marquee of a shown
// paint selection.
extern uint8_t TsImagePaintDashOffset;

// The width of the frame round the magnified area.
constexpr int16_t kTsMagFrameWidth = 8;
// The ink that copies the source.
constexpr uint8_t kTsMagInkCopy = 3;

// Enlarges one source row into a band: the first band row is built pixel by pixel and then copied
// downwards. With a factor of 3, source pixel 2 fills columns 6 to 8 of the band's first three
// rows.
void TsImageMagnifyRow(const TsImageBitmap *p_source, uint32_t p_row, uint32_t p_factor, TsImageBitmap *p_band)
{
    if (p_source == nullptr || p_band == nullptr || p_row >= p_source->height || p_factor == 0)
        return;
    const uint32_t *t_in =
        reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(p_source->pixels) + size_t(p_row) * p_source->stride);
    uint32_t *t_first = p_band->pixels;
    uint32_t t_width = p_source->width;
    // Only whole enlarged pixels are written. A 10-pixel row at factor 8 needs 80 columns; a band
    // of 60 takes 60 / 8 = 7 pixels, and its last 4 columns are left untouched.
    if (uint64_t(t_width) * p_factor > p_band->width)
        t_width = p_band->width / p_factor;
    for (uint32_t x = 0; x < t_width; x++)
        for (uint32_t k = 0; k < p_factor; k++)
            t_first[x * p_factor + k] = t_in[x];
    size_t t_bytes = size_t(t_width) * p_factor * 4;
    // Copies as many rows as both the factor and the band's height allow.
    for (uint32_t y = 1; y < p_band->height && y < p_factor; y++)
        memcpy(reinterpret_cast<uint8_t *>(p_band->pixels) + size_t(y) * p_band->stride, t_first, t_bytes);
}

static TsStack *TsMagStackOf(TsImage *p_image)
{
    return TsStackFromObject(p_image->getstack());
}

// The "Magnify" stack seen from [p_image]'s stack, or null.
static TsStack *TsMagFindStack(TsImage *p_image)
{
    TsStack *t_stack = TsMagStackOf(p_image);
    return t_stack != nullptr ? t_stack->findstackname(TsNAME("Magnify")) : nullptr;
}

// The part of [p_image] visible on its card, relative to the image.
static TsRectangle TsMagVisiblePart(TsImage *p_image)
{
    TsRectangle t_rect = p_image->getrect();
    TsStack *t_stack = TsMagStackOf(p_image);
    if (t_stack != nullptr)
    {
        // Only the stack's size matters: the image's rectangle is in card coordinates, which start
        // at 0, 0.
        const TsRectangle &t_stack_rect = t_stack->getrect();
        t_rect = TsU_intersect_rect(t_rect, TsRectangle{0, 0, t_stack_rect.width, t_stack_rect.height});
    }
    // An image at x = -20 and 100 wide shows card columns 0 to 79, which become an area starting
    // at 20 and 80 wide in the image's own coordinates.
    return TsU_offset_rect(t_rect, int16_t(-p_image->getrect().x), int16_t(-p_image->getrect().y));
}

// Both rectangles are relative to the image, as m_magrect is. startmag and magdrag pass every new
// position through here.
static TsRectangle TsMagKeepInside(TsImage *p_image, const TsRectangle &p_rect)
{
    TsRectangle t_visible = TsMagVisiblePart(p_image);
    return TsU_bound_rect(p_rect, t_visible.x, t_visible.y, t_visible.width, t_visible.height);
}

// The frame's area on the card: the magnified area grown by the frame.
static TsRectangle TsMagFrameArea(TsImage *p_image)
{
    // The magnified area is stored relative to the image, so the image's position is added to
    // reach the card; the negative inset then enlarges the rectangle.
    TsRectangle t_rect = TsU_offset_rect(p_image->getmagrect(), p_image->getrect().x, p_image->getrect().y);
    return TsU_reduce_rect(t_rect, int16_t(-kTsMagFrameWidth));
}

// p_x and p_y are the wanted centre, relative to the image. Without a "Magnify" stack it returns
// before touching any state.
void TsImage::startmag(int32_t p_x, int32_t p_y)
{
    TsStack *t_mag_stack = TsMagFindStack(this);
    if (t_mag_stack == nullptr)
        return;
    if (Tsmagimage != nullptr && Tsmagimage != this)
    {
        TsImage *t_other = Tsmagimage;
        // Just one image is magnified at a time. The other one loses its state and frame, but the
        // stack is not closed because this image is about to use it.
        t_other->setstate(false, kTsImageStateMagnify | kTsImageStateMagnifyDrag);
        if (t_other->getparent() != nullptr)
            t_other->layer_redrawall();
    }
    Tsmagimage = this;
    setstate(true, kTsImageStateMagnify);

    uint32_t t_factor = Tsmagnification != 0 ? Tsmagnification : 1;
    uint32_t t_width = m_rect.width, t_height = m_rect.height;
    TsExecContext t_ctxt;
    // The stack may grow no larger than the whole enlarged image.
    t_mag_stack->SetMaxWidth(t_ctxt, t_width * t_factor);
    t_mag_stack->SetMaxHeight(t_ctxt, t_height * t_factor);
    TsRectangle t_stack_rect = t_mag_stack->getrect();
    // The stack opens showing at most 32 pixels each way. At factor 8 that is 256 wide, while an
    // image 20 pixels wide gives 160. The cap keeps the value within 16 bits.
    t_stack_rect.width = uint16_t(std::min<uint32_t>((t_width < 32 ? t_width : 32) * t_factor, 65535));
    t_stack_rect.height = uint16_t(std::min<uint32_t>((t_height < 32 ? t_height : 32) * t_factor, 65535));
    t_mag_stack->setrectangle(t_stack_rect);

    // Worked back from the capped size, so that the area agrees with the window even when the cap
    // applied: at factor 4000 the width is held to 65535 and the area is 16 pixels.
    uint16_t t_mag_width = uint16_t(t_stack_rect.width / t_factor), t_mag_height = uint16_t(t_stack_rect.height / t_factor);
    // Centred on the point: for p_x = 50 and a width of 32 the left edge is 34, before it is moved
    // to stay inside the visible part.
    TsRectangle t_mag{int16_t(p_x - t_mag_width / 2), int16_t(p_y - t_mag_height / 2), t_mag_width, t_mag_height};
    m_magrect = TsMagKeepInside(this, t_mag);

    TsStack *t_stack = TsMagStackOf(this);
    t_mag_stack->openrect(t_stack != nullptr ? t_stack->getrect() : TsRectangle{0, 0, 0, 0}, kTsStackModePalette, nullptr, 0, 0);
    // Starts the animation of the frame; magtimer adds the timer again on each tick.
    TsObjectInputAddTimer(this, TsM_internal2, Tsmovespeed);
}

// Clears the state and Tsmagimage before closing the stack, so that whatever runs during the close
// finds this image no longer magnified. With p_close false the stack is left as it is.
void TsImage::endmag(bool p_close)
{
    setstate(false, kTsImageStateMagnify | kTsImageStateMagnifyDrag);
    if (getopencount() != 0 && m_parent != nullptr)
        layer_redrawall();
    if (Tsmagimage == this)
        Tsmagimage = nullptr;
    if (p_close)
    {
        if (TsStack *t_mag_stack = TsMagFindStack(this))
            t_mag_stack->close();
    }
}

void TsImage::drawmagrect(TsContext *p_context)
{
    TsRectangle t_rect = TsU_offset_rect(m_magrect, m_rect.x, m_rect.y);
    // The first outline lies one pixel outside the magnified area, so the frame never covers the
    // pixels being magnified.
    t_rect = TsU_reduce_rect(t_rect, -1);
    p_context->setlineatts(0, 0, 0, 0);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
    // Eight outlines growing outwards; n runs 7 down to 0, so the stripes
    // are two pixels wide and move with the phase.
    for (int n = 7; n >= 0; n--)
    {
        // Bit 1 of phase plus n picks the colour. At phase 0, n = 7 and 6 are black, 5 and 4
        // white, 3 and 2 black, 1 and 0 white; one step of the phase shifts the pattern by a
        // pixel.
        p_context->setforeground(((TsImagePaintDashOffset + n) & 2) != 0 ? p_context->getblack() : p_context->getwhite());
        p_context->drawrect(t_rect);
        t_rect = TsU_reduce_rect(t_rect, -1);
    }
}

// Passes a changed area of the card on to the enlarged view. p_rect is in card coordinates; it is
// made relative to the magnified area, cut to it, and scaled up.
void TsImage::magredrawdest(const TsRectangle &p_rect)
{
    if (Tsmagnifierview == nullptr || Tsmagimage != this)
        return;
    TsRectangle t_rect = TsU_offset_rect(p_rect, int16_t(-(m_rect.x + m_magrect.x)), int16_t(-(m_rect.y + m_magrect.y)));
    t_rect = TsU_clip_rect(t_rect, 0, 0, m_magrect.width, m_magrect.height);
    if (t_rect.width == 0 || t_rect.height == 0)
        return;
    // A change 10 pixels into the area and 5 wide becomes, at factor 8, a redraw at 80 that is 40
    // wide.
    Tsmagnifierview->layer_redrawrect(TsU_scale_rect(t_rect, int16_t(Tsmagnification)));
}

// Paints the part p_rect of the enlarged view, measured in enlarged pixels from the view's top
// left corner. The card is drawn once at normal size and its rows are then enlarged one at a time,
// so no bitmap of the full enlarged size is needed.
void TsImage::magredrawrect(TsContext *p_context, const TsRectangle &p_rect)
{
    if (Tsmagnifierview == nullptr)
    {
        // With no control to show the view, the image stops being magnified; this is done
        // directly, without endmag, and no stack is closed.
        setstate(false, kTsImageStateMagnify | kTsImageStateMagnifyDrag);
        if (m_parent != nullptr)
            layer_redrawall();
        if (Tsmagimage == this)
            Tsmagimage = nullptr;
        return;
    }
    uint32_t t_factor = Tsmagnification != 0 ? Tsmagnification : 1;
    if (m_magrect.width == 0 || m_magrect.height == 0)
        return;
    TsStack *t_stack = TsMagStackOf(this);
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return;
    // The card under the magnified area, drawn into a bitmap of its size.
    TsRectangle t_area = TsU_offset_rect(m_magrect, m_rect.x, m_rect.y);
    TsImageBitmap *t_bitmap = nullptr;
    if (!TsImageBitmapCreate(m_magrect.width, m_magrect.height, t_bitmap))
        return;
    // Pixels that the card leaves unpainted stay clear.
    TsImageBitmapClear(t_bitmap);
    TsGContextRef t_gcontext = nullptr;
    if (TsGContextCreateWithPixels(t_bitmap->width, t_bitmap->height, t_bitmap->stride, t_bitmap->pixels, true, t_gcontext))
    {
        // Moves the card so that the corner of the magnified area falls on pixel 0, 0. The clip
        // after it is therefore given in card coordinates.
        TsGContextTranslateCTM(t_gcontext, -float(t_area.x), -float(t_area.y));
        TsGContextClipToRect(t_gcontext, TsGRectangleMake(t_area.x, t_area.y, t_area.width, t_area.height));
        {
            // The inner scope ends this wrapper before the context it draws through is released.
            TsGraphicsContext t_context(t_gcontext);
            t_context.setclip(t_area);
            t_card->draw(&t_context, t_area, false);
        }
        TsGContextRelease(t_gcontext);
    }
    // Band by band: one source row repeated into a band of t_factor rows,
    // copied as they are.
    p_context->setfunction(kTsMagInkCopy);
    p_context->setopacity(255);
    TsImageBitmap *t_band = nullptr;
    uint64_t t_band_width = uint64_t(m_magrect.width) * t_factor;
    // The limit matters because the width is passed to drawimage as 16 bits. For an area 32 wide
    // at factor 8 the band is 256 by 8, and it is reused for every row.
    if (t_band_width <= 65535 && TsImageBitmapCreate(uint32_t(t_band_width), t_factor, t_band))
    {
        // Rounds down to a band boundary, for negative values too: at factor 8, 21 gives 16 and -3
        // gives -8. A plain remainder would round -3 up to 0.
        int32_t t_top = p_rect.y - ((p_rect.y % int32_t(t_factor)) + int32_t(t_factor)) % int32_t(t_factor);
        for (int32_t y = t_top; y < p_rect.y + int32_t(p_rect.height); y += int32_t(t_factor))
        {
            if (y < 0)
                continue;
            uint32_t t_row = uint32_t(y) / t_factor;
            // Rows only increase, so once past the last one there is nothing more to draw.
            if (t_row >= t_bitmap->height)
                break;
            TsImageMagnifyRow(t_bitmap, t_row, t_factor, t_band);
            TsGRaster t_raster{kTsGRasterFormatARGB, t_band->width, t_band->height, t_band->stride, t_band->pixels};
            TsGImageRef t_image = nullptr;
            if (TsGImageCreateWithRaster(t_raster, t_image))
            {
                TsImageDescriptor t_descriptor{};
                t_descriptor.image = t_image;
                p_context->drawimage(t_descriptor, 0, 0, uint16_t(t_band->width), uint16_t(t_band->height), 0, int16_t(y));
                TsGImageRelease(t_image);
            }
        }
        TsImageFreeBitmap(t_band);
    }
    TsImageFreeBitmap(t_bitmap);
}

// [SECTION] The frame's ticks and drags

void TsImage::magtimer()
{
    // Returning without adding the timer again is what stops the animation after the magnifier has
    // ended.
    if (getstate(kTsImageStateMagnify) == 0)
        return;
    uint32_t t_tool = Tscurtool;
    if (TsStack *t_stack = TsMagStackOf(this))
        t_tool = t_stack->gettool(this);
    // The magnifier survives browsing, picking a colour, the image and pointer tools and the paint
    // tools; choosing any other tool closes it at the next tick.
    bool t_keeps = t_tool == T_BROWSE || t_tool == T_DROPPER || t_tool == T_IMAGE || t_tool == T_POINTER ||
                   TsImageIsPaintTool(t_tool);
    if (!t_keeps)
    {
        endmag(true);
        return;
    }
    // While a paint selection is shown, the phase it shares with the frame is not advanced here,
    // but the timer keeps running.
    if (getstate(kTsImageStatePaintSelection) == 0)
    {
        // The stripes repeat every 4 steps, so wrapping at 8 causes no visible jump.
        TsImagePaintDashOffset = uint8_t((TsImagePaintDashOffset + 1) % 8);
        if (m_parent != nullptr)
            layer_redrawrect(TsMagFrameArea(this));
    }
    TsObjectInputAddTimer(this, TsM_internal2, Tsmovespeed);
}

// Returns true when the press was used, either to grab the frame or to switch the magnifier on or
// off with the command key; otherwise the press is still the caller's to handle.
bool TsImage::magpress(uint32_t p_tool)
{
    if (getstate(kTsImageStateMagnify) != 0)
    {
        TsRectangle t_inner = TsU_offset_rect(m_magrect, m_rect.x, m_rect.y);
        TsRectangle t_outer = TsMagFrameArea(this);
        // Only the frame itself starts a drag. A press inside the magnified area falls through, so
        // the tools keep working there.
        if (!TsU_point_in_rect(t_inner, m_last_mouse_x, m_last_mouse_y) &&
            TsU_point_in_rect(t_outer, m_last_mouse_x, m_last_mouse_y))
        {
            // magdrag measures its first movement from this point.
            m_mag_start_x = m_last_mouse_x;
            m_mag_start_y = m_last_mouse_y;
            setstate(true, kTsImageStateMagnify | kTsImageStateMagnifyDrag);
            if (m_parent != nullptr)
            {
                // The frame's area widened to whole multiples of 8 pixels.
                TsRectangle t_area = t_outer;
                // Clearing the low three bits also rounds negative positions down. An area at 13
                // and 48 wide starts at 8 and becomes 56 wide, reaching 64 and so covering the old
                // edge at 61.
                int16_t t_left = int16_t(t_area.x & ~7);
                t_area.width = uint16_t(((t_area.x + t_area.width - t_left) + 7) & ~7);
                t_area.x = t_left;
                layer_redrawrect(t_area);
                magredrawdest(t_area);
            }
            return true;
        }
    }
    bool t_toggles = p_tool == T_BRUSH || p_tool == T_ERASER || p_tool == T_PENCIL || p_tool == T_SPRAY;
    if (t_toggles && (Tsmodifierstate & kTsModifierCommand) != 0)
    {
        if (getstate(kTsImageStateMagnify) != 0)
            endmag(true);
        else
            startmag(m_last_mouse_x - m_rect.x, m_last_mouse_y - m_rect.y);
        if (m_parent != nullptr)
            layer_redrawall();
        return true;
    }
    return false;
}

void TsImage::magdrag(int32_t p_x, int32_t p_y)
{
    // Taken before the move, because the frame has to be erased from its old place as well as
    // drawn in the new one.
    TsRectangle t_old = TsMagFrameArea(this);
    TsRectangle t_moved = TsU_offset_rect(m_magrect, int16_t(p_x - m_mag_start_x), int16_t(p_y - m_mag_start_y));
    m_magrect = TsMagKeepInside(this, t_moved);
    // The start follows the pointer, less what the edges held back.
    m_mag_start_x = p_x - (t_moved.x - m_magrect.x);
    // If the move asked for -5 and the edge held the area at 0, the start is set 5 beyond the
    // pointer. The pointer must then come back those 5 pixels before the area moves, which keeps
    // the frame under the same grip.
    m_mag_start_y = p_y - (t_moved.y - m_magrect.y);
    TsRectangle t_dirty = TsU_union_rect(t_old, TsMagFrameArea(this));
    if (m_parent != nullptr)
        layer_redrawrect(t_dirty);
    // Moving the area changes the whole enlarged view, so all of it is redrawn.
    if (Tsmagnifierview != nullptr)
        Tsmagnifierview->layer_redrawall();
}

// [SECTION] The pointer in the magnifier

bool TsImage::magmfocus(int32_t p_x, int32_t p_y)
{
    // Turns a point in the enlarged view into a card point: at factor 8, p_x = 20 is pixel 2, and
    // with the area at 10 in an image at 100 that gives 112.
    uint32_t t_factor = Tsmagnification != 0 ? Tsmagnification : 1;
    int32_t t_x = p_x / int32_t(t_factor) + m_magrect.x + m_rect.x;
    int32_t t_y = p_y / int32_t(t_factor) + m_magrect.y + m_rect.y;
    // The other pointer methods take their position from here, so this has to run before
    // magpickcolor or a press.
    setlastmouse(int16_t(t_x), int16_t(t_y));
    if (TsMutableImageRep *t_rep = geteditrep())
        t_rep->image_mfocus(t_x, t_y);
    return true;
}

void TsImage::magpickcolor()
{
    // The enlarged pixel under the pointer, read where the magnify control
    // shows it in its window.
    if (Tsscreen == nullptr || Tsmagnifierview == nullptr)
        return;
    TsStack *t_view_stack = TsStackFromObject(Tsmagnifierview->getstack());
    if (t_view_stack == nullptr)
        return;
    // Signed, because the differences multiplied below may be negative.
    int32_t t_factor = Tsmagnification != 0 ? Tsmagnification : 1;
    const TsRectangle &t_view = Tsmagnifierview->getrect();
    // Reverses magmfocus: card point 112 from its example leads back to 16, the left edge of that
    // enlarged pixel. The view control's position places it in the magnifier's stack.
    int32_t t_x = t_view.x + (m_last_mouse_x - m_magrect.x - m_rect.x) * t_factor;
    // The window shows the stack moved up by its scroll, so that amount is taken off.
    int32_t t_y = t_view.y + (m_last_mouse_y - m_magrect.y - m_rect.y) * t_factor - t_view_stack->getscroll();
    auto t_clamp = [](int32_t p_value) { return int16_t(std::clamp<int32_t>(p_value, INT16_MIN, INT16_MAX)); };
    if (!Tsscreen->dropper(t_view_stack->getwindow(), t_clamp(t_x), t_clamp(t_y), nullptr))
        return;
    // The message goes to the current card of the image's own stack, not to the magnifier's.
    TsStack *t_stack = TsMagStackOf(this);
    if (TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr)
        t_card->message(TsM_color_changed);
}

bool TsImage::magmdown(uint16_t p_which)
{
    // A second button pressed while one is already down is ignored.
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    uint32_t t_tool = Tscurtool;
    if (TsStack *t_stack = TsMagStackOf(this))
        t_tool = t_stack->gettool(this);
    if (t_tool == T_DROPPER)
    {
        magpickcolor();
        return true;
    }
    // A command press in the view closes the magnifier and is not passed to the paint tool.
    if ((Tsmodifierstate & kTsModifierCommand) != 0)
    {
        endmag(true);
        return false;
    }
    switch (t_tool)
    {
    case T_BRUSH:
    case T_BUCKET:
    case T_CURVE:
    case T_ERASER:
    case T_PENCIL:
    case T_POLYGON:
    case T_SELECT:
    case T_SPRAY:
        // These tools change pixels, so the image needs its editable form before geteditrep is
        // asked for it. If the conversion fails, the press is dropped before anything is marked.
        if (!convert_to_mutable())
            return false;
        break;
    default:
        break;
    }
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep != nullptr && t_rep->image_mdown(p_which))
        return true;
    // Reached only when no editable form took the press. The state set here blocks further presses
    // until magmup clears it.
    setstate(true, kTsObjectStatePressed);
    return p_which != 2;
}

bool TsImage::magmup(uint16_t p_which)
{
    // Cleared first and without conditions, so a release ends the press even if there is no
    // editable form.
    setstate(false, kTsObjectStatePressed);
    TsMutableImageRep *t_rep = geteditrep();
    return t_rep != nullptr && t_rep->image_mup(p_which);
}

bool TsImage::magdoubledown(uint16_t p_which)
{
    TsMutableImageRep *t_rep = geteditrep();
    return t_rep != nullptr && t_rep->image_doubledown(p_which);
}

bool TsImage::magdoubleup(uint16_t p_which)
{
    TsMutableImageRep *t_rep = geteditrep();
    return t_rep != nullptr && t_rep->image_doubleup(p_which);
}

// [SECTION] The control's selection

void TsImage::select()
{
    // The base class changes the state first, so the redraw requested for the enlarged view shows
    // the new selection.
    TsControl::select();
    if (getstate(kTsImageStateMagnify) != 0)
        magredrawdest(m_rect);
}

void TsImage::deselect()
{
    TsControl::deselect();
    if (getstate(kTsImageStateMagnify) != 0)
        magredrawdest(m_rect);
}

// [SECTION] The magnify property

void TsImage::GetMagnify(TsExecContext &ctxt, bool &r_value)
{
    r_value = getstate(kTsImageStateMagnify) != 0;
}

void TsImage::SetMagnify(TsExecContext &ctxt, bool p_value)
{
    if (p_value)
    {
        setstate(true, kTsImageStateMagnify);
        // Starts at the middle of the image; startmag then shifts the area if that part is not
        // visible on the card.
        startmag(m_rect.width / 2, m_rect.height / 2);
    }
    else
        endmag(true);
    if (m_parent != nullptr)
        layer_redrawall();
}
