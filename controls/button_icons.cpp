// A button's icons: the choice of icon by state, the image resolved by id
// in the button's stack and held through a weak reference (so an image
// that goes away is never touched again), and drawing an icon centred on
// a point.

#include "controls/button.h"

#include "images/image_control.h"
#include "images/image_rep.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/context.h"
#include "script/geometry.h"
#include "script/exec_context.h"
#include "text/field.h"

// The image control of [p_id] in [p_button]'s stack, or null.
static TsImage *TsButtonResolveImageId(TsButton *p_button, uint32_t p_id)
{
    // An id of 0 stands for an icon that is not set, so it resolves to null without a lookup.
    if (p_id == 0)
        return nullptr;
    TsStack *t_stack = TsStackFromObject(p_button->getstack());
    if (t_stack == nullptr)
        return nullptr;
    // The cast gives null both when nothing is found and when the object found is not a TsImage,
    // so callers have one failure to test for.
    return dynamic_cast<TsImage *>(t_stack->getobjid(kTsObjectTypeImage, p_id));
}

// The filter of an image's resize quality: 1 good, 2 best, else normal.
static TsGImageFilter TsButtonIconFilter(uint8_t p_quality)
{
    switch (p_quality)
    {
    case 1: return kTsGImageFilterMedium;
    case 2: return kTsGImageFilterHigh;
    default: return kTsGImageFilterNone;
    }
}

// Gives up the held reference and clears the pointer, so a second call finds nothing and cannot
// release the same handle twice.
void TsButton::forgeticon()
{
    if (m_icons == nullptr || m_icons->curicon == nullptr)
        return;
    m_icons->curicon->Release();
    m_icons->curicon = nullptr;
}

// Chooses a slot from the button's state, resolves its id and swaps the held handle if the image
// differs. Disabled comes first, then armed, hilited, hover, visited and the base icon. A button
// that is not open is left as it is.
void TsButton::reseticon()
{
    if (m_open_count == 0 || m_icons == nullptr)
        return;
    // The flag alone is not enough: the last mouse position must also lie within the button's
    // rectangle.
    bool t_hover = m_mouse_over && TsU_point_in_rect(m_rect, getlastmousex(), getlastmousey());
    bool t_has_hover = m_icons->ids[kTsButtonIconHover] != 0;
    TsButtonIcon t_slot;
    if ((m_flags & kTsButtonFlagDisabled) != 0)
        t_slot = kTsButtonIconDisabled;
    else if (getstate(kTsButtonStateArmed) != 0)
    {
        if (Tsbuttonstate != 0)
            t_slot = kTsButtonIconHilite;
        else if (t_hover && t_has_hover)
            t_slot = kTsButtonIconHover;
        else
            t_slot = kTsButtonIconArmed;
    }
    else if (getstate(kTsButtonStateHilited) != 0)
        t_slot = kTsButtonIconHilite;
    else if (t_hover && t_has_hover)
        t_slot = kTsButtonIconHover;
    else if (getstate(kTsButtonStateVisited) != 0)
        t_slot = kTsButtonIconVisited;
    else
        t_slot = kTsButtonIconIcon;
    // A state without an icon of its own falls back to the base icon. If that id is 0 too, nothing
    // resolves and the held handle is dropped below.
    if (m_icons->ids[t_slot] == 0)
        t_slot = kTsButtonIconIcon;

    TsImage *t_image = TsButtonResolveImageId(this, m_icons->ids[t_slot]);
    TsObject *t_held = m_icons->curicon != nullptr ? m_icons->curicon->Get() : nullptr;
    // The image already held is kept, so its handle is not replaced and addneed is not called
    // again.
    if (t_image != nullptr && t_image == t_held)
        return;
    // The old handle must be released before the pointer is overwritten, or its reference would be
    // lost. With no new image the button ends up holding none.
    forgeticon();
    if (t_image != nullptr)
    {
        m_icons->curicon = t_image->gethandle();
        t_image->addneed(this);
    }
}

// Returns true when the button still uses the changed image, and false when it holds a different
// one or the image is being deleted. The handle is dropped before the redraw, so a deleted image
// is no longer held by then.
bool TsButton::imagechanged(TsObject *p_image, bool p_deleting)
{
    if (m_icons == nullptr || m_icons->curicon == nullptr || m_icons->curicon->Get() != p_image)
        return false;
    if (p_deleting)
        forgeticon();
    redrawall();
    return !p_deleting;
}

bool TsButtonImageChanged(TsObject *p_need, TsObject *p_image, bool p_deleting)
{
    // The type is checked before the static_cast, which does no check itself. A null or non-button
    // object gives false.
    TsButton *t_button = p_need != nullptr && p_need->gettype() == kTsObjectTypeButton
                             ? static_cast<TsButton *>(p_need)
                             : nullptr;
    return t_button != nullptr && t_button->imagechanged(p_image, p_deleting);
}

TsImage *TsButton::geticonimage()
{
    if (m_icons == nullptr)
        return nullptr;
    TsObject *t_held = m_icons->curicon != nullptr ? m_icons->curicon->Get() : nullptr;
    // An image deleted, or taken out of the stack, or whose id changed, is
    // replaced by whatever the icon's id now resolves to.
    if (t_held == nullptr || TsButtonResolveImageId(this, t_held->getid()) != t_held)
    {
        // Forgetting first matters for a closed button: reseticon returns at once there, and the
        // stale handle would otherwise stay in place. The result is then null.
        forgeticon();
        reseticon();
        t_held = m_icons->curicon != nullptr ? m_icons->curicon->Get() : nullptr;
    }
    return dynamic_cast<TsImage *>(t_held);
}

// Draws [p_image]'s current frame into the [p_width] × [p_height] box at
// ([p_x], [p_y]), scaled when the box is not the image's size, with the
// image's own ink and blend level.
static void TsButtonDrawIconImage(TsContext *p_context, TsImage *p_image, int32_t p_x, int32_t p_y, uint32_t p_width,
                                  uint32_t p_height)
{
    TsImageRep *t_rep = p_image->getrep();
    const TsRectangle &t_rect = p_image->getrect();
    // The image's width and height are divisors in the scaling below, so an empty image has to
    // stop here.
    if (t_rep == nullptr || t_rect.width == 0 || t_rect.height == 0 || p_width == 0 || p_height == 0)
        return;
    // This comes before the transform is read, so that the values used below are those left by
    // apply_transform.
    if (p_image->getstate(kTsImageStateCropResize) == 0)
        p_image->apply_transform();
    bool t_has_transform = p_image->hastransform();
    TsGAffineTransform t_transform = t_has_transform ? p_image->gettransform() : TsGAffineTransformMakeIdentity();
    if (p_width != t_rect.width || p_height != t_rect.height)
    {
        // A 32-pixel-wide image in a 48-pixel box is scaled by 1.5 across, on top of any transform
        // the image already has.
        t_transform = TsGAffineTransformScale(t_transform, float(p_width) / t_rect.width, float(p_height) / t_rect.height);
        t_has_transform = true;
    }
    uint32_t t_count = t_rep->GetFrameCount();
    int16_t t_current = p_image->getcurrentframe();
    // A current frame that is negative or past the end falls back to frame 0: with 4 frames, 7
    // gives 0 and 3 gives 3.
    uint32_t t_index = t_count > 1 && t_current > 0 && uint32_t(t_current) < t_count ? uint32_t(t_current) : 0;
    TsGImageFrame t_frame{};
    // Nothing has been saved on the context yet, so a failed lock can simply return. After a
    // successful one the frame stays locked until it is drawn, because the descriptor uses its
    // image.
    if (!t_rep->LockImageFrame(t_index, 1.0, t_frame))
        return;
    TsImageDescriptor t_descriptor{};
    if (t_has_transform)
    {
        t_descriptor.flags |= kTsImageDescriptorHasTransform;
        t_descriptor.transform = t_transform;
    }
    t_descriptor.filter = TsButtonIconFilter(p_image->getresizequality());
    t_descriptor.x_scale = t_frame.x_scale;
    t_descriptor.y_scale = t_frame.y_scale;
    t_descriptor.image = t_frame.image;
    // The save and restore keep the image's ink and opacity from affecting later drawing.
    p_context->save();
    p_context->setfunction(p_image->getink());
    // Converts a percentage, capped at 100, to the range 0 to 255: 50 gives 127 and 100 gives 255.
    p_context->setopacity(uint8_t(uint32_t(p_image->getopacity() <= 100 ? p_image->getopacity() : 100) * 255 / 100));
    p_context->drawimage(t_descriptor, 0, 0, uint16_t(p_width), uint16_t(p_height), int16_t(p_x), int16_t(p_y));
    p_context->restore();
    t_rep->UnlockImageFrame(t_index, t_frame);
}

void TsButton::drawiconcentered(TsContext *p_context, TsImage *p_image, int32_t p_x, int32_t p_y)
{
    // Half the size is rounded down, so an image 15 wide centred on x 100 starts at 93.
    const TsRectangle &t_rect = p_image->getrect();
    TsButtonDrawIconImage(p_context, p_image, p_x - int32_t(t_rect.width) / 2, p_y - int32_t(t_rect.height) / 2,
                          t_rect.width, t_rect.height);
}

// Gravities 10 to 12 stretch the image over the whole box. The others keep its size: 1 to 4 touch
// one edge and stay centred the other way, 5 to 8 sit in a corner, and the rest are centred.
void TsButton::drawiconwithgravity(TsContext *p_context, TsImage *p_image, const TsRectangle &p_box, uint8_t p_gravity)
{
    const TsRectangle &t_rect = p_image->getrect();
    int32_t w = t_rect.width, h = t_rect.height;
    if (p_gravity >= 10 && p_gravity <= 12)
    {
        TsButtonDrawIconImage(p_context, p_image, p_box.x, p_box.y, p_box.width, p_box.height);
        return;
    }
    // With a box at x 10 that is 50 wide and an image 20 wide, left is 10, right is 40 and middle
    // is 25. An image wider than the box gets a right position to the left of the box.
    int32_t t_left = p_box.x, t_right = p_box.x + int32_t(p_box.width) - w;
    int32_t t_middle = p_box.x + int32_t(p_box.width) / 2 - w / 2;
    int32_t t_top = p_box.y, t_bottom = p_box.y + int32_t(p_box.height) - h;
    int32_t t_centre = p_box.y + int32_t(p_box.height) / 2 - h / 2;
    int32_t x = t_middle, y = t_centre;
    switch (p_gravity)
    {
    case 1: x = t_left; break;
    case 2: y = t_top; break;
    case 3: x = t_right; break;
    case 4: y = t_bottom; break;
    case 5: x = t_left; y = t_top; break;
    case 6: x = t_right; y = t_top; break;
    case 7: x = t_left; y = t_bottom; break;
    case 8: x = t_right; y = t_bottom; break;
    default: break;
    }
    TsButtonDrawIconImage(p_context, p_image, x, y, uint32_t(w), uint32_t(h));
}

void TsButton::SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    // The base class goes first, because the entry field is changed only if that raised no error.
    TsControl::SetDisabled(ctxt, p_part, p_value);
    if (!ctxt.HasError() && m_entry != nullptr)
        m_entry->SetDisabled(ctxt, p_part, p_value);
    // The disabled flag decides the icon slot, so the icon is chosen again before the redraw.
    reseticon();
    redrawall();
}
