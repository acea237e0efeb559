// The colour palette control: its grid of the screen's colour map, the
// pick of a cell with the pointer, its drawing and its record (tag 17).

#include "controls/palette.h"
#include "controls/control_layer.h"

#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "rendering/context.h"
#include "startup/uidc.h"

#include <algorithm>

namespace
{
// The edit-mode bits of the state: moving or resizing.
constexpr uint32_t kEditBits = kTsControlStateMoving | kTsControlStateSizeLeft | kTsControlStateSizeRight |
                               kTsControlStateSizeTop | kTsControlStateSizeBottom;

// Edges are half-open: with x 10 and width 5, columns 10 to 14 are inside and 15 is not, so an
// empty rectangle contains no point. The sums are made in 32 bits, because a 16-bit x plus the
// width could wrap.
bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

// An object that yields no stack counts as being under the browse tool, so callers need no null
// check of their own.
uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}
} // namespace

TsColors::TsColors() : m_selected_pixel(0)
{
}

TsColors::TsColors(const TsColors &p_source) : TsControl(p_source), m_selected_pixel(0)
{
}

TsControl *TsColors::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsColors *t_copy = new TsColors(*this);
    if (t_copy != nullptr && p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsColorsCreateControl()
{
    return new TsColors();
}

// For depths 1, 2, 4 and 6 the cell count is two to the power of the depth: 2, 4, 16 and 64. Any
// other depth, including the 0 that getscreendepth() gives without a screen, falls to 256 cells.
// mdown() and draw() must both take the grid from here, or a pick would name another colour than
// the cell shows.
void TsColors::getgrid(uint16_t p_depth, uint32_t &r_columns, uint32_t &r_rows)
{
    switch (p_depth)
    {
    case 1:
        r_columns = 2, r_rows = 1;
        break;
    case 2:
        r_columns = 2, r_rows = 2;
        break;
    case 4:
        r_columns = 4, r_rows = 4;
        break;
    case 6:
        r_columns = 8, r_rows = 8;
        break;
    default:
        r_columns = 16, r_rows = 16;
        break;
    }
}

uint16_t TsColors::getscreendepth() const
{
    return Tsscreen != nullptr ? Tsscreen->getdepth() : 0;
}

// The control adds itself before it compares with p_stop, so a count that stops at this object
// includes it.
bool TsColors::count(uint32_t p_type, TsObject *p_stop, uint32_t &x_num)
{
    if (p_type == kTsObjectTypeAnyControl || p_type == kTsObjectTypeColorPalette)
        x_num++;
    return p_stop == this;
}

bool TsColors::mfocus(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    // While a move or resize is under way the base class owns the pointer, and the position is not
    // recorded here.
    if (getstate(kEditBits) != 0)
        return TsControl::mfocus(p_x, p_y);
    // The position is kept in 16 bits, so it is clamped first: 40000 becomes 32767 instead of
    // wrapping to a negative place. mdown() later works out the cell from this stored position.
    setlastmouse(int16_t(std::clamp<int32_t>(p_x, INT16_MIN, INT16_MAX)),
                 int16_t(std::clamp<int32_t>(p_y, INT16_MIN, INT16_MAX)));
    if (Contains(m_rect, p_x, p_y))
    {
        uint32_t t_tool = ToolFor(this);
        return t_tool == T_BROWSE || t_tool == T_POINTER;
    }
    // Outside the rectangle the control still claims the pointer while a button is held, so a drag
    // that leaves it does not lose the press.
    return getstate(kTsObjectStatePressed) != 0;
}

bool TsColors::mdown(uint16_t p_which)
{
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    // The pressed state is set before the tool is looked at, since mup() ignores a release that
    // has no press recorded. A second button pressed meanwhile is refused by the test above.
    setstate(true, kTsObjectStatePressed);
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, TsM_mouse_down, p_which);
        return true;
    }
    if (p_which != 1)
        return true;
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_POINTER)
    {
        start(true);
        return true;
    }
    if (t_tool != T_BROWSE)
        return false;
    // The divisions below need a non-zero width and height; an empty control skips the pick but
    // still sends its message.
    if (m_rect.width != 0 && m_rect.height != 0)
    {
        uint32_t t_columns, t_rows;
        getgrid(getscreendepth(), t_columns, t_rows);
        // Scales the offset within the control to a grid index. With 16 columns, x 20, width 160
        // and the pointer at 75, the column is 16 * 55 / 160 = 5. The clamps below keep a stored
        // position outside the rectangle on an edge cell.
        int64_t t_row = int64_t(t_rows) * (int64_t(getlastmousey()) - m_rect.y) / m_rect.height;
        int64_t t_column = int64_t(t_columns) * (int64_t(getlastmousex()) - m_rect.x) / m_rect.width;
        t_row = std::clamp<int64_t>(t_row, 0, t_rows - 1);
        t_column = std::clamp<int64_t>(t_column, 0, t_columns - 1);
        TsColor t_color;
        // Entries are numbered row by row, as in draw(): row 2, column 5 of a 16-column grid is
        // entry 37.
        TsUIDC::getpaletteentry(uint32_t(t_columns * t_row + t_column), t_color);
        m_selected_pixel = t_color.pixel;
        // The whole control is redrawn because both the cell picked before and the new one change
        // their look. The message goes out afterwards, when the new pick is already stored.
        layer_redrawall();
    }
    TsObjectSendButton(this, TsM_mouse_down, 1);
    return true;
}

bool TsColors::mup(uint16_t p_which, bool p_release)
{
    if (getstate(kTsObjectStatePressed) == 0)
        return false;
    setstate(false, kTsObjectStatePressed);
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, TsM_mouse_up, p_which);
        return true;
    }
    if (p_which != 1)
        return true;
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_POINTER)
    {
        // Closes the edit that start(true) opened in mdown() under the pointer tool.
        end(true, p_release);
        return true;
    }
    if (t_tool != T_BROWSE)
        return false;
    TsObjectSendButton(this, TsM_mouse_up, 1);
    return true;
}

void TsColors::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    // The dirty rectangle arrives const, so the layer call works with a local copy. When that call
    // returns false nothing is drawn and the matching end call is skipped too.
    TsRectangle t_dirty = p_dirty;
    if (!TsControlLayerBegin(this, p_context, t_dirty, p_isoffscreen, p_isexternal))
        return;
    int64_t d = m_border_width;
    int64_t W = int64_t(m_rect.width) - 2 * d, H = int64_t(m_rect.height) - 2 * d;
    int64_t t_left = int64_t(m_rect.x) + d, t_top = int64_t(m_rect.y) + d;
    uint32_t t_columns, t_rows;
    getgrid(getscreendepth(), t_columns, t_rows);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
    // Nothing is left for cells once the border takes the whole size: a width of 8 with a border
    // of 4 gives W = 0.
    if (W > 0 && H > 0)
        for (uint32_t r = 0; r < t_rows; r++)
            for (uint32_t c = 0; c < t_columns; c++)
            {
                // Both edges come from the same formula, so neighbours share an edge and rounding
                // leaves no gap. With W = 100 and 16 columns the first edges fall at 0, 6, 12, 18
                // and 25, giving cells 6 or 7 wide.
                int64_t x0 = t_left + c * W / t_columns, x1 = t_left + (c + 1) * W / t_columns;
                int64_t y0 = t_top + r * H / t_rows, y1 = t_top + (r + 1) * H / t_rows;
                TsRectangle t_cell = {int16_t(x0), int16_t(y0), uint16_t(x1 - x0), uint16_t(y1 - y0)};
                TsColor t_color;
                TsUIDC::getpaletteentry(r * t_columns + c, t_color);
                p_context->setforeground(t_color);
                p_context->fillrect(t_cell);
                // The match is by pixel value, not by index, so several entries with the same
                // pixel are all drawn as picked.
                if (t_color.pixel == m_selected_pixel)
                    draw3d(p_context, t_cell, 2, m_border_width);
            }
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, m_rect, 2, m_border_width);
        else
            drawborder(p_context, m_rect, m_border_width);
    }
    TsControlLayerEnd(p_context, p_isoffscreen);
}

// The tag byte goes first, then the common record, then the property sets, each only if the step
// before succeeded. The picked pixel is not stored.
IO_stat TsColors::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordColors, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

// Reads in the order save() wrote, but not the tag: that byte must already have been consumed when
// this is called.
IO_stat TsColors::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat == IO_NORMAL)
        t_stat = loadpropsets(p_handle, p_version);
    return t_stat;
}

IO_stat TsColors::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsColors::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}
