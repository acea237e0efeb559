// The magnify control: the engine's magnifier while open, and its record
// (tag 16). It draws the magnified view of the image being magnified and
// hands it the pointer; with no image magnified it draws nothing and every
// pointer operation answers false.

#include "controls/magnify.h"
#include "controls/control_layer.h"

#include "images/image_control.h"
#include "images/magnifier.h"

#include "objects/object_stream.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

TsMagnify *Tsmagnifier = nullptr;

TsMagnify::TsMagnify() : m_cursor_set(false)
{
}

TsMagnify::TsMagnify(const TsMagnify &p_source) : TsControl(p_source), m_cursor_set(false)
{
}

TsMagnify::~TsMagnify()
{
    if (Tsmagnifier == this)
        Tsmagnifier = nullptr;
}

TsControl *TsMagnify::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsMagnify *t_copy = new TsMagnify(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsMagnifyCreateControl()
{
    return new TsMagnify();
}

void TsMagnify::open()
{
    TsObject::open();
    Tsmagnifier = this;
    Tsmagnifierview = this;
    m_cursor_set = false;
}

void TsMagnify::close()
{
    TsObject::close();
    if (Tsmagimage != nullptr)
        Tsmagimage->endmag(false);
    if (Tsmagnifier == this)
        Tsmagnifier = nullptr;
    if (Tsmagnifierview == this)
        Tsmagnifierview = nullptr;
}

bool TsMagnify::mfocus(int32_t p_x, int32_t p_y)
{
    if (Tsmagimage == nullptr)
        return false;
    // Once the pointer is in, the view shows the cursor of the magnified
    // image's stack: the paint tool's, although this stack is a palette.
    if (!m_cursor_set)
    {
        TsStack *t_stack = TsStackFromObject(getstack());
        TsStack *t_image_stack = TsStackFromObject(Tsmagimage->getstack());
        if (t_stack != nullptr && t_image_stack != nullptr)
            t_stack->setcursor(t_image_stack->getcursor(), true);
        m_cursor_set = true;
    }
    // The pointer relative to the view.
    return Tsmagimage->magmfocus(p_x - m_rect.x, p_y - m_rect.y);
}

void TsMagnify::munfocus()
{
    m_cursor_set = false;
}

bool TsMagnify::mdown(uint16_t p_which)
{
    return Tsmagimage != nullptr && Tsmagimage->magmdown(p_which);
}

bool TsMagnify::mup(uint16_t p_which, bool)
{
    return Tsmagimage != nullptr && Tsmagimage->magmup(p_which);
}

bool TsMagnify::doubledown(uint16_t p_which)
{
    return Tsmagimage != nullptr && Tsmagimage->magdoubledown(p_which);
}

bool TsMagnify::doubleup(uint16_t p_which)
{
    return Tsmagimage != nullptr && Tsmagimage->magdoubleup(p_which);
}

void TsMagnify::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    if (Tsmagimage == nullptr)
        return;
    TsRectangle t_dirty = p_dirty;
    if (!TsControlLayerBegin(this, p_context, t_dirty, p_isoffscreen, p_isexternal))
        return;
    Tsmagimage->magredrawrect(p_context, t_dirty);
    TsControlLayerEnd(p_context, p_isoffscreen);
}

IO_stat TsMagnify::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordMagnify, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    return t_stat;
}

IO_stat TsMagnify::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    return TsObject::load(p_handle, p_version);
}

IO_stat TsMagnify::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsMagnify::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}
