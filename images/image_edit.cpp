// Painting on an image control: the cycle that turns its rep into an
// editable rep and compresses the pixels back into stored data, its mouse
// handling under each tool, the paint-selection commands it forwards to the
// editable rep, paint undo, and the marching ants of a shown selection.

#include "images/image_control.h"

#include "images/image_import.h"
#include "images/magnifier.h"
#include "images/paint_rep.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/geometry.h"
#include "script/tools.h"
#include "startup/interface_globals.h"

// The dash phase, 0 to 7, shared by all images; marchants moves it on.
uint8_t TsImagePaintDashOffset = 0;

static uint32_t TsImageToolFor(TsImage *p_image)
{
    TsStack *t_stack = TsStackFromObject(p_image->getstack());
    // The stack decides the tool for this image; without a stack the global current tool counts.
    return t_stack != nullptr ? t_stack->gettool(p_image) : Tscurtool;
}

// [SECTION] Becoming editable and back

bool TsImage::isediting() const
{
    return m_rep != nullptr && m_rep->GetType() == kTsImageRepTypeMutable;
}

TsMutableImageRep *TsImage::geteditrep() const
{
    // The type tag checked by isediting makes the cast valid. The pointer is borrowed: a caller
    // that replaces the rep while using it must retain it first, as finishediting does.
    return isediting() ? static_cast<TsMutableImageRep *>(m_rep) : nullptr;
}

// Gives the image an editable rep, or returns true at once if it has one. After true geteditrep is
// not null, which the selection commands rely on.
bool TsImage::convert_to_mutable()
{
    // An image shown from a file is not painted on: its pixels belong to the file and not to
    // stored data.
    if ((m_flags & kTsImageFlagHasFileName) != 0)
        return false;
    if (isediting())
        return true;
    TsImageBitmap *t_bitmap = nullptr;
    // The pixels as shown: the transform (size, angle, flips) applied.
    if (m_rep != nullptr)
    {
        if (!copybitmap(t_bitmap))
            return false;
        TsImageBitmapCheckTransparency(t_bitmap);
        TsImageBitmapPremultiply(t_bitmap);
    }
    else
    {
        // With no rep yet, painting starts on a cleared bitmap the size of the control.
        if (!TsImageBitmapCreate(m_rect.width, m_rect.height, t_bitmap))
            return false;
        TsImageBitmapClear(t_bitmap);
    }
    TsMutableImageRep *t_rep = new (std::nothrow) TsMutableImageRep(this, t_bitmap);
    TsImageFreeBitmap(t_bitmap);
    if (t_rep == nullptr)
        return false;
    // A reference held for this method, so that the Release on the invalid path disposes of the
    // rep and the one after setrep leaves it to the image.
    t_rep->Retain();
    if (!t_rep->isvalid())
    {
        t_rep->Release();
        return false;
    }
    setrep(t_rep);
    t_rep->Release();
    // The copied pixels already contain the turn and the flips; left set, these values would
    // describe them a second time.
    m_angle = 0;
    m_flags &= ~kTsImageFlagAngle;
    m_flip = 0;
    m_has_transform = false;
    return true;
}

// Compresses the edited pixels into stored data, which replaces the editable rep. An image that is
// not being edited is left alone.
void TsImage::finishediting()
{
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep == nullptr)
        return;
    // The globals must not go on naming an image whose editing is over.
    if (Tseditingimage == this)
        Tseditingimage = nullptr;
    if (Tsactiveimage == this)
        Tsactiveimage = nullptr;
    // A lifted selection is part of the pixels stored.
    t_rep->endsel();
    TsBitmapFrame *t_frame = nullptr;
    if (!t_rep->LockBitmapFrame(0, 1.0, t_frame))
        return;
    TsImageCompressedBitmap *t_compressed = nullptr;
    bool t_ok = TsImageCompress(t_frame->image, (m_flags & kTsImageFlagDontDither) == 0, t_compressed);
    // The rep stays alive until its frame is unlocked.
    t_rep->Retain();
    // If compressing or storing fails, the angle is left untouched and the frame is still unlocked
    // below.
    if (t_ok && setcompressedbitmap(t_compressed))
    {
        m_angle = 0;
        m_flags &= ~kTsImageFlagAngle;
    }
    TsImageFreeCompressedBitmap(t_compressed);
    t_rep->UnlockBitmapFrame(0, t_frame);
    t_rep->Release();
}

void TsImage::recompress()
{
    finishediting();
    setstate(false, kTsImageStateCropResize);
    m_flags &= ~kTsImageFlagNoBlack;
}

void TsImage::endsel()
{
    // Acts on an existing editable rep and does not create one, unlike selimage or flipsel.
    if (TsMutableImageRep *t_rep = geteditrep())
        t_rep->endsel();
}

void TsImage::canceldraw()
{
    if (TsMutableImageRep *t_rep = geteditrep())
        t_rep->canceldraw();
}

// [p_rect] is in the coordinates of m_rect, not of the pixels: marchants offsets the selection by
// the image's corner before calling.
void TsImage::invalidate_rep(const TsRectangle &p_rect)
{
    if (m_parent != nullptr)
        layer_redrawrect(p_rect);
    if (getstate(kTsImageStateMagnify) != 0)
        magredrawdest(p_rect);
    notifyneeds(false);
}

void TsImage::sourcerectchanged(const TsRectangle &p_rect)
{
    TsRectangle t_old = m_rect;
    m_rect = p_rect;
    if (m_parent != nullptr)
        layer_rectchanged(t_old, true);
}

// [SECTION] Mouse

bool TsImage::mfocus(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    uint32_t t_tool = TsImageToolFor(this);
    // A disabled image refuses the pointer under the browse tool alone, so the other tools can
    // still reach it.
    if ((m_flags & kTsObjectFlagDisabled) != 0 && t_tool == T_BROWSE)
        return false;
    // mdown and mup work from this position, so it is stored before any handler gets the event.
    setlastmouse(int16_t(p_x), int16_t(p_y));
    // A drag in the magnifier comes before the editable rep and the tools, even if the pointer has
    // left the image.
    if (getstate(kTsImageStateMagnifyDrag) != 0)
    {
        magdrag(p_x, p_y);
        return true;
    }
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep != nullptr && t_rep->image_mfocus(p_x, p_y))
        return true;
    switch (t_tool)
    {
    case T_BROWSE:
    case T_HELP:
    case T_IMAGE:
    case T_POINTER:
        return TsControl::mfocus(p_x, p_y);
    default:
        break;
    }
    // The tools that make controls are the control base's business.
    if (!TsImageIsPaintTool(t_tool))
        return TsControl::mfocus(p_x, p_y);
    // Images with a file name cannot become editable, so under a paint tool they do not take the
    // pointer.
    if (m_filename == nullptr && TsU_point_in_rect(m_rect, int16_t(p_x), int16_t(p_y)))
    {
        message_with_args(TsM_mouse_move, p_x, p_y);
        return true;
    }
    return false;
}

bool TsImage::mdown(uint16_t p_which)
{
    // A second button pressed while one is down is refused; mup clears the state.
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    setstate(true, kTsObjectStatePressed);
    // Button 2 goes to the script whatever the tool.
    if (p_which == 2)
    {
        TsObjectSendButton(this, TsM_mouse_down, 2);
        return true;
    }
    if (p_which != 1 && p_which != 3)
        return true;
    uint32_t t_tool = TsImageToolFor(this);
    switch (t_tool)
    {
    case T_BROWSE:
        TsObjectSendButton(this, TsM_mouse_down, p_which);
        return true;
    case T_HELP:
        return true;
    case T_IMAGE:
    case T_POINTER:
        if (p_which == 3)
        {
            TsObjectSendButton(this, TsM_mouse_down, 3);
            return true;
        }
        // The magnifier is closed before the edited pixels are stored and the edit action starts.
        if (getstate(kTsImageStateMagnify) != 0)
            endmag(true);
        // The edited pixels are stored before the edit-mode action
        // (selection, move, handles) starts.
        finishediting();
        start(true);
        if (getstate(kTsImageStateSizing) != 0)
        {
            // The sizing that start set up is turned into a move of the selection.
            if (getstate(kTsImageStateMoveNotSize) != 0)
            {
                setstate(false, kTsImageStateSizing);
                setstate(true, kTsControlStateMoving);
                Tsselected->startmove(m_last_mouse_x, m_last_mouse_y, false);
            }
            else if ((Tsmodifierstate & kTsModifierCommand) != 0)
            {
                // A crop-resize: the drag shows more or less of the
                // pixels at their size instead of scaling them.
                setstate(true, kTsImageStateCropResize);
                // The size at the press, taken before the drag changes m_rect.
                m_saved_width = m_rect.width;
                m_saved_height = m_rect.height;
            }
        }
        return true;
    default:
        break;
    }
    // A press under a tool that makes controls is the card's.
    if (!TsImageIsPaintTool(t_tool))
    {
        // Undone because the press is not taken: left set, it would make the next mdown return at
        // the top.
        setstate(false, kTsObjectStatePressed);
        return false;
    }
    if (magpress(t_tool))
        return true;
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep != nullptr && t_rep->image_mdown(p_which))
        return true;
    // If the image cannot become editable, the press is still used up and nothing is painted.
    if (!convert_to_mutable())
        return true;
    t_rep = geteditrep();
    // A rep just made has seen no pointer position, so it is given the last one before the press
    // is played to it.
    t_rep->image_mfocus(m_last_mouse_x, m_last_mouse_y);
    t_rep->image_mdown(p_which);
    return true;
}

bool TsImage::mup(uint16_t p_which, bool p_release)
{
    // Without a press accepted by mdown there is nothing to finish.
    if (getstate(kTsObjectStatePressed) == 0)
        return false;
    setstate(false, kTsObjectStatePressed);
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        ungrab(p_which);
        return true;
    }
    if (getstate(kTsImageStateMagnifyDrag) != 0)
    {
        setstate(false, kTsImageStateMagnifyDrag);
        return true;
    }
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep != nullptr && t_rep->image_mup(p_which))
        return true;
    switch (TsImageToolFor(this))
    {
    case T_BROWSE:
        // mouse_up is sent when the pointer is still over the image, tested as a rect of one
        // pixel; otherwise the script gets mouse_release.
        if (!p_release && maskrect(TsRectangle{m_last_mouse_x, m_last_mouse_y, 1, 1}))
            TsObjectSendButton(this, TsM_mouse_up, p_which);
        else
            TsObjectSendButton(this, TsM_mouse_release, p_which);
        return true;
    case T_HELP:
        help();
        return true;
    case T_IMAGE:
    case T_POINTER:
        if (p_which == 1)
        {
            if (getstate(kTsImageStateCropResize) != 0)
            {
                uint32_t t_width, t_height;
                getgeometry(t_width, t_height);
                // A crop is made only if the drag changed the size: a press and release without
                // moving leaves the pixels alone.
                if (t_width != m_rect.width || t_height != m_rect.height)
                    cropresized();
                setstate(false, kTsImageStateCropResize);
            }
            end(true, p_release);
            if (getstate(kTsImageStateMagnify) != 0)
                magredrawdest(m_rect);
            return true;
        }
        TsObjectSendButton(this, p_release ? TsM_mouse_release : TsM_mouse_up, p_which);
        return true;
    default:
        return true;
    }
}

bool TsImage::doubledown(uint16_t p_which)
{
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep != nullptr && t_rep->image_doubledown(p_which))
        return true;
    return TsControl::doubledown(p_which);
}

bool TsImage::doubleup(uint16_t p_which)
{
    TsMutableImageRep *t_rep = geteditrep();
    if (t_rep != nullptr && t_rep->image_doubleup(p_which))
        return true;
    return TsControl::doubleup(p_which);
}

// [SECTION] Paint selection commands

void TsImage::selimage()
{
    // geteditrep can be used untested here because the conversion has just succeeded.
    if (convert_to_mutable())
        geteditrep()->selimage();
}

void TsImage::flipsel(bool p_horizontal)
{
    if (convert_to_mutable())
        geteditrep()->flipsel(p_horizontal);
}

bool TsImage::rotatesel(int32_t p_angle)
{
    return convert_to_mutable() && geteditrep()->rotatesel(p_angle);
}

void TsImage::pasteimage(TsImage *p_other)
{
    // The image becomes editable before the other's pixels are copied, so it stays editable even
    // if that copy fails.
    if (p_other == nullptr || p_other->m_rep == nullptr || !convert_to_mutable())
        return;
    TsImageBitmap *t_bitmap = nullptr;
    if (!p_other->copybitmap(t_bitmap))
        return;
    geteditrep()->pasteimage(t_bitmap);
    TsImageFreeBitmap(t_bitmap);
}

void TsImage::delimage()
{
    if (TsMutableImageRep *t_rep = geteditrep())
    {
        t_rep->cutoutsel();
        // The whole image is redrawn, not just the area that was cut.
        invalidate_rep(m_rect);
    }
}

bool TsImage::copyselection(TsImageBitmap *&r_bitmap)
{
    TsMutableImageRep *t_rep = geteditrep();
    return t_rep != nullptr && t_rep->copy_selection(r_bitmap);
}

// [SECTION] Undo and the marching ants

void TsImage::undo(Ustruct *p_undo)
{
    if (p_undo != nullptr && p_undo->type == kTsUndoPaint)
    {
        if (TsMutableImageRep *t_rep = geteditrep())
            t_rep->image_undo(p_undo);
        // A paint undo ends here even if the image is no longer editable; it is not handed to the
        // control base.
        return;
    }
    TsControl::undo(p_undo);
}

void TsImage::freeundo(Ustruct *p_undo)
{
    if (p_undo != nullptr && p_undo->type == kTsUndoPaint)
    {
        if (TsMutableImageRep *t_rep = geteditrep())
            t_rep->image_freeundo(p_undo);
        return;
    }
    TsControl::freeundo(p_undo);
}

// One step of the marquee's dashes; false when no selection is shown.
bool TsImage::marchants()
{
    TsMutableImageRep *t_rep = geteditrep();
    // On false, timer goes on to advance the frames.
    if (getstate(kTsImageStatePaintSelection) == 0 || t_rep == nullptr || !t_rep->has_selection())
        return false;
    // After 7 comes 0, so the pattern repeats every 8 steps.
    TsImagePaintDashOffset = uint8_t((TsImagePaintDashOffset + 1) % 8);
    // The selection is relative to the image: one at 5, 6 in an image at 100, 50 is redrawn at
    // 105, 56.
    TsRectangle t_sel = TsU_offset_rect(t_rep->getselrect(), m_rect.x, m_rect.y);
    invalidate_rep(t_sel);
    // Each step queues the next, so the dashes move until the selection is gone.
    TsObjectInputAddTimer(this, TsM_internal, Tsmovespeed);
    return true;
}

// mfocus and mdown handle the browse, help, image and pointer tools before asking this; a tool
// that gives false there goes to the control base or the card.
bool TsImageIsPaintTool(uint32_t p_tool)
{
    switch (p_tool)
    {
    case T_BRUSH:
    case T_BUCKET:
    case T_CURVE:
    case T_ERASER:
    case T_LASSO:
    case T_LINE:
    case T_OVAL:
    case T_PENCIL:
    case T_POLYGON:
    case T_RECTANGLE:
    case T_REGULAR_POLYGON:
    case T_ROUND_RECT:
    case T_SELECT:
    case T_SPRAY:
    case T_TEXT:
        return true;
    default:
        return false;
    }
}
