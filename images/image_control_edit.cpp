// Commands that change an image control's pixels as a whole: cropping to a
// rectangle, flipping and rotating. An image that references a file is
// flipped through its transform; others are changed in their pixels and
// stored again.

#include "images/image_control.h"

#include "images/image_rep_kinds.h"
#include "images/scale.h"

// Makes the image take [p_bitmap] as its pixels, keeping its hot spot where
// it is unless it sat at the centre.
bool TsImage::replacepixels(TsImageBitmap *p_bitmap, const TsRectangle &p_rect)
{
    // The old rectangle is saved first because m_rect is overwritten below, while the centre test
    // and layer_rectchanged both need the former one.
    TsRectangle t_old = m_rect;
    // The test uses the same whole-number halving that sets the centre further down, so a control
    // 101 wide counts as centred at 50 and stays centred after a change of size.
    bool t_hot_x_centre = m_xhot == int16_t(t_old.width / 2);
    bool t_hot_y_centre = m_yhot == int16_t(t_old.height / 2);
    uint32_t t_flip = m_flip;
    // The flip is cleared before storing so that it does not act on the new pixels too. If they
    // can't be stored it is put back, and the image keeps its former state.
    m_flip = 0;
    if (!setbitmap(p_bitmap, false))
    {
        m_flip = uint8_t(t_flip);
        return false;
    }
    // The rectangle changes only after the pixels are stored, so a failure leaves the control's
    // size and hot spot alone.
    m_rect = p_rect;
    m_has_transform = false;
    if (t_hot_x_centre)
        m_xhot = int16_t(m_rect.width / 2);
    if (t_hot_y_centre)
        m_yhot = int16_t(m_rect.height / 2);
    if (m_parent != nullptr)
        layer_rectchanged(t_old, true);
    return true;
}

// The result has exactly the rectangle's size, with a zero side raised to 1, and whatever lies
// outside the image stays transparent. Images without pixels and vector images are left as they
// are and count as success.
bool TsImage::crop(const TsRectangle &p_rect)
{
    if (m_rep == nullptr || m_rep->GetType() == kTsImageRepTypeVector)
        return true;
    uint32_t t_width = p_rect.width != 0 ? p_rect.width : 1;
    uint32_t t_height = p_rect.height != 0 ? p_rect.height : 1;
    // What is kept: the part of the image under the rectangle, at the
    // rectangle's offset from the control.
    int32_t t_sx = p_rect.x > m_rect.x ? p_rect.x - m_rect.x : 0;
    int32_t t_sy = p_rect.y > m_rect.y ? p_rect.y - m_rect.y : 0;
    // At most one of source offset and target offset is above zero on each axis. With the image at
    // x 10, a rectangle at x 30 gives t_sx 20 and t_dx 0; one at x 4 gives t_sx 0 and t_dx 6,
    // leaving six clear columns on the left.
    int32_t t_dx = m_rect.x > p_rect.x ? m_rect.x - p_rect.x : 0;
    int32_t t_dy = m_rect.y > p_rect.y ? m_rect.y - p_rect.y : 0;
    TsImageBitmap *t_source = nullptr;
    if (!copybitmap(t_source))
        return false;
    TsImageBitmap *t_cropped = nullptr;
    bool t_ok = TsImageBitmapCreate(t_width, t_height, t_cropped);
    if (t_ok)
    {
        TsImageBitmapClear(t_cropped);
        t_cropped->has_transparency = true;
        TsImageBitmapCopyRegionToBitmap(t_source, t_cropped, t_sx, t_sy, t_dx, t_dy, int32_t(t_width), int32_t(t_height));
        TsImageBitmapCheckTransparency(t_cropped);
        t_ok = replacepixels(t_cropped, TsRectangle{p_rect.x, p_rect.y, uint16_t(t_width), uint16_t(t_height)});
        // replacepixels does not take over the bitmap, so it is freed here whether or not it was
        // stored.
        TsImageFreeBitmap(t_cropped);
    }
    TsImageFreeBitmap(t_source);
    return t_ok;
}

// Compares the current size with the saved one, axis by axis. r_rect receives where the saved
// pixels belong in the resized control, r_x and r_y the first source pixel to take; the size kept
// is the smaller of the two.
void TsImage::compute_gravity(TsRectangle &r_rect, int32_t &r_x, int32_t &r_y) const
{
    r_rect = m_rect;
    r_x = 0;
    r_y = 0;
    uint32_t w = m_rect.width, w0 = m_saved_width;
    if (w != w0)
    {
        // When the left edge was dragged, the picture holds to the right edge. Growing from 100 to
        // 130 at x 50 puts the pixels at x 80; shrinking to 70 skips the first 30 source columns.
        if (getstate(kTsControlStateSizeLeft) != 0)
        {
            if (w0 < w)
                r_rect.x = int16_t(m_rect.x + int32_t(w - w0));
            else
                r_x = int32_t(w0 - w);
        }
        r_rect.width = uint16_t(w < w0 ? w : w0);
    }
    uint32_t h = m_rect.height, h0 = m_saved_height;
    if (h != h0)
    {
        if (getstate(kTsControlStateSizeTop) != 0)
        {
            if (h0 < h)
                r_rect.y = int16_t(m_rect.y + int32_t(h - h0));
            else
                r_y = int32_t(h0 - h);
        }
        r_rect.height = uint16_t(h < h0 ? h : h0);
    }
}

// Runs after a resize, when m_rect already has the new size and the m_saved fields still hold the
// old one. It returns nothing: on failure the old pixels stay.
void TsImage::cropresized()
{
    if (m_rep == nullptr || m_rep->GetType() == kTsImageRepTypeVector)
        return;
    TsRectangle t_place;
    int32_t t_sx, t_sy;
    // This must come before m_rect is switched to the saved size below, or both sizes would match
    // and no offset would be found.
    compute_gravity(t_place, t_sx, t_sy);
    // The pixels as they were shown before the drag: at the saved size.
    TsRectangle t_now = m_rect;
    m_rect.width = uint16_t(m_saved_width > 65535 ? 65535 : m_saved_width);
    m_rect.height = uint16_t(m_saved_height > 65535 ? 65535 : m_saved_height);
    TsImageBitmap *t_source = nullptr;
    bool t_have = copybitmap(t_source);
    // The current rectangle is put back before the result is tested, so the borrowed size can't
    // outlive a failed copy.
    m_rect = t_now;
    if (!t_have)
        return;
    uint32_t t_width = m_rect.width != 0 ? m_rect.width : 1;
    uint32_t t_height = m_rect.height != 0 ? m_rect.height : 1;
    TsImageBitmap *t_cropped = nullptr;
    if (TsImageBitmapCreate(t_width, t_height, t_cropped))
    {
        TsImageBitmapClear(t_cropped);
        t_cropped->has_transparency = true;
        // The place is made relative to the control: with the pixels at x 80 and the control at
        // 50, copying starts at column 30.
        TsImageBitmapCopyRegionToBitmap(t_source, t_cropped, t_sx, t_sy, t_place.x - m_rect.x, t_place.y - m_rect.y,
                                        t_place.width, t_place.height);
        TsImageBitmapCheckTransparency(t_cropped);
        // The centre is judged by the saved size. replacepixels would judge it by m_rect, which is
        // already the new size here.
        bool t_hot_x_centre = m_xhot == int16_t(m_saved_width / 2);
        bool t_hot_y_centre = m_yhot == int16_t(m_saved_height / 2);
        uint32_t t_flip = m_flip;
        m_flip = 0;
        if (setbitmap(t_cropped, false))
        {
            m_has_transform = false;
            if (t_hot_x_centre)
                m_xhot = int16_t(m_rect.width / 2);
            if (t_hot_y_centre)
                m_yhot = int16_t(m_rect.height / 2);
        }
        else
            m_flip = uint8_t(t_flip);
        TsImageFreeBitmap(t_cropped);
    }
    TsImageFreeBitmap(t_source);
    if (m_parent != nullptr)
        layer_redrawall();
}

bool TsImage::flipimage(bool p_horizontal)
{
    if ((m_flags & kTsImageFlagHasFileName) != 0)
    {
        flip(p_horizontal);
        return true;
    }
    if (m_rep == nullptr)
        return true;
    TsImageBitmap *t_bitmap = nullptr;
    if (!copybitmap(t_bitmap))
        return false;
    // Exactly one axis is flipped; a false p_horizontal means the vertical one.
    TsImageFlipBitmapInPlace(t_bitmap, p_horizontal, !p_horizontal);
    bool t_ok = replacepixels(t_bitmap, m_rect);
    TsImageFreeBitmap(t_bitmap);
    return t_ok;
}

bool TsImage::rotateimage(int32_t p_angle)
{
    // The remainder keeps the sign of the angle, so -90 stays -90 and becomes 270 below. Whole
    // turns give 0 and leave the pixels untouched.
    int32_t t_angle = p_angle % 360;
    if (t_angle < 0)
        t_angle += 360;
    if (t_angle == 0 || m_rep == nullptr)
        return true;
    TsImageBitmap *t_source = nullptr;
    if (!copybitmap(t_source))
        return false;
    TsImageBitmap *t_rotated = nullptr;
    bool t_ok = TsImageRotateBitmap(t_source, double(t_angle), m_resize_quality != 0, 0, t_rotated);
    TsImageFreeBitmap(t_source);
    if (!t_ok)
        return false;
    // Only the opaque part counts from here on, so transparent margins around the turned picture
    // do not enlarge the control.
    TsRectangle t_bounds = TsImageBitmapGetOpaqueBounds(t_rotated, 0);
    // A wholly transparent picture turns into itself.
    if (t_bounds.width == 0 || t_bounds.height == 0)
    {
        TsImageFreeBitmap(t_rotated);
        return true;
    }
    TsRectangle t_rect = m_rect;
    int32_t t_sx = t_bounds.x, t_sy = t_bounds.y;
    if ((m_flags & kTsImageFlagLockLocation) != 0)
    {
        // The turned picture stays within the control: its middle part
        // when it is larger.
        if (t_bounds.width > m_rect.width)
        {
            // For example, bounds starting at 5 and 140 wide in a control 100 wide give a source
            // offset of 25 and a width of 100.
            t_sx += (t_bounds.width - m_rect.width) / 2;
            t_bounds.width = m_rect.width;
        }
        if (t_bounds.height > m_rect.height)
        {
            t_sy += (t_bounds.height - m_rect.height) / 2;
            t_bounds.height = m_rect.height;
        }
    }
    else
    {
        // The control keeps its centre. At x 10 and 100 wide, a turned picture 60 wide moves it to
        // x 30, and one 140 wide moves it to x -10.
        t_rect.x = int16_t(t_rect.x + (int32_t(m_rect.width) - int32_t(t_bounds.width)) / 2);
        t_rect.y = int16_t(t_rect.y + (int32_t(m_rect.height) - int32_t(t_bounds.height)) / 2);
        t_rect.width = t_bounds.width;
        t_rect.height = t_bounds.height;
    }
    TsImageBitmap *t_result = nullptr;
    t_ok = TsImageBitmapCreate(t_rect.width, t_rect.height, t_result);
    if (t_ok)
    {
        TsImageBitmapClear(t_result);
        t_result->has_transparency = true;
        // The target offset centres a picture smaller than a locked control. Without the lock both
        // sizes are equal and the offset is 0.
        TsImageBitmapCopyRegionToBitmap(t_rotated, t_result, t_sx, t_sy, (t_rect.width - t_bounds.width) / 2,
                                        (t_rect.height - t_bounds.height) / 2, t_bounds.width, t_bounds.height);
        TsImageBitmapCheckTransparency(t_result);
        t_ok = replacepixels(t_result, t_rect);
        TsImageFreeBitmap(t_result);
    }
    TsImageFreeBitmap(t_rotated);
    return t_ok;
}
