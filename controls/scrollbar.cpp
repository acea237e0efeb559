// The scrollbar control's fields, copies, opening, its record in stack
// files (tag 15) and the operations through which fields and groups drive
// the scrollbars they own.

#include "controls/scrollbar.h"

#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"
#include "script/number_format.h"

#include <cmath>

// Versions the record changes at.
constexpr uint32_t kTsScrollbarVersionUnicode = 7000;
constexpr uint32_t kTsScrollbarVersionOldRect = 2000;

// The default range, and the scale the four values are stored in.
constexpr double kTsScrollbarDefaultEnd = 65535.0;
constexpr double kTsScrollbarStoredRange = 65535.0;

uint16_t TsScrollbar::mode = kTsScrollbarModeNone;
double TsScrollbar::markpos = 0.0;

static Exec_stat TsScrollbarSendDefault(TsObject *p_target, TsNameRef p_message, TsStringRef p_argument)
{
    return p_target->message_with_valueref_args(p_message, p_argument);
}

TsScrollbar::SendFunction TsScrollbar::send = TsScrollbarSendDefault;

// [SECTION] Lifetime

TsScrollbar::TsScrollbar()
    : m_thumbpos(0.0), m_thumbsize(8192.0), m_lineinc(512.0), m_pageinc(8192.0), m_startvalue(0.0),
      m_endvalue(kTsScrollbarDefaultEnd), m_startvalue_text(TsValueRetain(kTsEmptyString)),
      m_endvalue_text(TsValueRetain(kTsEmptyString)), m_linked_control(nullptr), m_barsize(0), m_numberformat_width(0),
      m_numberformat_trailing(0), m_numberformat_force(0), m_hover_part(0), m_embedded(false),
      m_progress_timer_pending(false)
{
    m_flags |= kTsScrollbarFlagHorizontal | kTsObjectFlagTraversalOn;
    m_rect = {0, 0, 20, 20};
}

TsScrollbar::TsScrollbar(const TsScrollbar &p_source)
    : TsControl(p_source), m_thumbpos(p_source.m_thumbpos), m_thumbsize(p_source.m_thumbsize),
      m_lineinc(p_source.m_lineinc), m_pageinc(p_source.m_pageinc), m_startvalue(p_source.m_startvalue),
      m_endvalue(p_source.m_endvalue), m_startvalue_text(TsValueRetain(p_source.m_startvalue_text)),
      m_endvalue_text(TsValueRetain(p_source.m_endvalue_text)), m_linked_control(nullptr), m_barsize(0),
      m_numberformat_width(p_source.m_numberformat_width), m_numberformat_trailing(p_source.m_numberformat_trailing),
      m_numberformat_force(p_source.m_numberformat_force), m_hover_part(0), m_embedded(false),
      m_progress_timer_pending(false)
{
}

TsScrollbar::~TsScrollbar()
{
    if (m_linked_control != nullptr)
        m_linked_control->unlink(this);
    TsValueRelease(m_startvalue_text);
    TsValueRelease(m_endvalue_text);
}

TsControl *TsScrollbar::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsScrollbar *t_copy = new TsScrollbar(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsScrollbarCreateControl()
{
    return new TsScrollbar();
}

void TsScrollbar::open()
{
    TsControl::open();
    if (getopencount() == 1 && getstyle() == kTsScrollbarStyleScrollbar)
    {
        m_border_width = 2;
        // No native theme is drawn by this engine: a default thickness of
        // 16 is widened to the engine looks' 20.
        if (m_rect.width == 16)
            m_rect.width = 20;
        if (m_rect.height == 16)
            m_rect.height = 20;
    }
    compute_barsize();
}

void TsScrollbar::setrect(const TsRectangle &p_rect)
{
    m_rect = p_rect;
    compute_barsize();
}

TsScrollbarStyle TsScrollbar::getstyle() const
{
    if ((m_flags & kTsScrollbarFlagScale) != 0)
        return kTsScrollbarStyleScale;
    if ((m_flags & kTsScrollbarFlagProgress) != 0)
        return kTsScrollbarStyleProgress;
    return kTsScrollbarStyleScrollbar;
}

bool TsScrollbar::formatvalue(double p_value, TsStringRef &r_text) const
{
    return TsU_r8tos(p_value, m_numberformat_width, m_numberformat_trailing, m_numberformat_force, r_text);
}

// [SECTION] The embedded form

void TsScrollbar::setthumb(double p_position, double p_size, double p_line, double p_end)
{
    m_thumbpos = p_position;
    m_thumbsize = p_size;
    m_pageinc = p_size;
    m_lineinc = p_line;
    m_endvalue = p_end;
    m_startvalue = 0.0;
}

void TsScrollbar::movethumb(double p_position)
{
    if (p_position == m_thumbpos)
        return;
    m_thumbpos = p_position;
    redrawall();
}

void TsScrollbar::setborderwidth(uint8_t p_width)
{
    int32_t d = int32_t(p_width) - int32_t(m_border_width);
    if (m_rect.height < m_rect.width)
    {
        int32_t t_height = int32_t(m_rect.height) + 2 * d;
        m_rect.height = uint16_t(t_height < 0 ? 0 : t_height > 65535 ? 65535 : t_height);
        m_rect.y = int16_t(int32_t(m_rect.y) - d);
    }
    else
    {
        int32_t t_width = int32_t(m_rect.width) + 2 * d;
        m_rect.width = uint16_t(t_width < 0 ? 0 : t_width > 65535 ? 65535 : t_width);
        m_rect.x = int16_t(int32_t(m_rect.x) - d);
    }
    m_border_width = p_width;
}

void TsScrollbar::reset()
{
    m_flags &= ~kTsScrollbarFlagCustomRange;
    m_startvalue = 0.0;
    m_endvalue = kTsScrollbarDefaultEnd;
    TsScrollbarAssignText(m_startvalue_text, kTsEmptyString);
    TsScrollbarAssignText(m_endvalue_text, kTsEmptyString);
}

void TsScrollbar::redrawall()
{
    if (m_embedded && m_parent != nullptr && m_parent->ascontrol() != nullptr)
        m_parent->ascontrol()->layer_redrawrect(m_rect);
    else
        layer_redrawall();
}

// [SECTION] The record

// [p_rect] inset by [p_by] on every side (grown when negative), held to
// the 16-bit plane.
static TsRectangle TsScrollbarInsetRect(const TsRectangle &p_rect, int32_t p_by)
{
    int32_t t_width = int32_t(p_rect.width) - 2 * p_by, t_height = int32_t(p_rect.height) - 2 * p_by;
    int32_t t_x = int32_t(p_rect.x) + p_by, t_y = int32_t(p_rect.y) + p_by;
    return TsRectangle{int16_t(t_x < INT16_MIN ? INT16_MIN : t_x > INT16_MAX ? INT16_MAX : t_x),
                       int16_t(t_y < INT16_MIN ? INT16_MIN : t_y > INT16_MAX ? INT16_MAX : t_y),
                       uint16_t(t_width < 0 ? 0 : t_width > 65535 ? 65535 : t_width),
                       uint16_t(t_height < 0 ? 0 : t_height > 65535 ? 65535 : t_height)};
}

int32_t TsScrollbar::legacyinset() const
{
    int32_t t_inset = 0;
    if ((m_flags & kTsObjectFlagTraversalOn) != 0)
        t_inset += Tsfocuswidth;
    if ((m_flags & kTsScrollbarFlagShowValue) != 0 && (m_flags & kTsScrollbarFlagOrientation) == 1)
        t_inset += 4;
    return t_inset;
}

// A stored value: truncated toward zero, then its low 16 bits. Products
// that should be whole numbers come out of the double arithmetic a hair
// below them; they count as the whole number, so that a value read goes
// back as the bits it was read from.
static uint16_t TsScrollbarStoreValue(double p_value)
{
    if (!std::isfinite(p_value))
        return 0;
    double t_nudged = p_value + (p_value < 0 ? -1e-6 : 1e-6);
    double t_whole = std::trunc(t_nudged);
    // Out of the range of 32-bit integers only the low bits matter.
    double t_low = std::fmod(t_whole, 65536.0);
    if (t_low < 0)
        t_low += 65536.0;
    return uint16_t(t_low);
}

IO_stat TsScrollbar::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordScrollbar, p_handle);
    // A file of the old versions keeps the room of the focus border and of
    // the value inside the rectangle: written grown by what its reader
    // takes off, so that the scrollbar reads back where it was.
    TsRectangle t_rect = m_rect;
    int32_t t_room = legacyinset();
    if (Tsstackfileversion <= kTsScrollbarVersionOldRect && t_room != 0)
        m_rect = TsScrollbarInsetRect(m_rect, -t_room);
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::save(p_handle, p_part, p_force_ext);
    m_rect = t_rect;
    if (t_stat != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsScrollbarFlagValues) != 0)
    {
        double r = m_endvalue - m_startvalue;
        double k = r == 0.0 ? 0.0 : kTsScrollbarStoredRange / r;
        // The thumb's size is a magnitude: stored as such whichever way the
        // range runs, so that a reversed range reads back the size it had.
        t_stat = IO_write_uint2(TsScrollbarStoreValue((m_thumbpos - m_startvalue) * k), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(TsScrollbarStoreValue(std::fabs(m_thumbsize * k)), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(TsScrollbarStoreValue(m_lineinc * k), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(TsScrollbarStoreValue(m_pageinc * k), p_handle);
        if (t_stat == IO_NORMAL && (m_flags & kTsScrollbarFlagCustomRange) != 0)
        {
            bool t_unicode = Tsstackfileversion >= kTsScrollbarVersionUnicode;
            t_stat = IO_write_stringref_new(m_startvalue_text, t_unicode, 2, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_write_stringref_new(m_endvalue_text, t_unicode, 2, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_write_uint2(m_numberformat_width, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_write_uint2(m_numberformat_trailing, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_write_uint2(m_numberformat_force, p_handle);
        }
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

// A range text as a number: text that is no number gives 0.
static double TsScrollbarTextValue(TsStringRef p_text)
{
    double t_value = 0.0;
    if (p_text == nullptr || TsStringIsEmpty(p_text) || !TsU_stor8(p_text, t_value))
        return 0.0;
    return t_value;
}

IO_stat TsScrollbar::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if ((m_flags & kTsScrollbarFlagValues) != 0)
    {
        uint16_t t_values[4];
        for (int i = 0; t_stat == IO_NORMAL && i < 4; i++)
            t_stat = IO_read_uint2(t_values[i], p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        m_thumbpos = t_values[0];
        m_thumbsize = t_values[1];
        m_lineinc = t_values[2];
        m_pageinc = t_values[3];
        if ((m_flags & kTsScrollbarFlagCustomRange) != 0)
        {
            bool t_unicode = p_version >= kTsScrollbarVersionUnicode;
            TsStringRef t_start = nullptr, t_end = nullptr;
            t_stat = IO_read_stringref_new(t_start, t_unicode, 2, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_stringref_new(t_end, t_unicode, 2, p_handle);
            if (t_stat != IO_NORMAL)
            {
                if (t_start != nullptr)
                    TsValueRelease(t_start);
                return t_stat;
            }
            TsValueRelease(m_startvalue_text);
            TsValueRelease(m_endvalue_text);
            m_startvalue_text = t_start;
            m_endvalue_text = t_end;
            m_startvalue = TsScrollbarTextValue(m_startvalue_text);
            m_endvalue = TsScrollbarTextValue(m_endvalue_text);
            t_stat = IO_read_uint2(m_numberformat_width, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_uint2(m_numberformat_trailing, p_handle);
            if (t_stat == IO_NORMAL)
                t_stat = IO_read_uint2(m_numberformat_force, p_handle);
            if (t_stat != IO_NORMAL)
                return t_stat;
            double f = (m_endvalue - m_startvalue) / kTsScrollbarStoredRange;
            m_thumbpos = m_thumbpos * f + m_startvalue;
            m_thumbsize = m_thumbsize * std::fabs(f);
            m_lineinc *= f;
            m_pageinc *= f;
        }
    }
    if (p_version <= kTsScrollbarVersionOldRect)
        // Older files kept the focus border and the value's room inside the
        // rectangle.
        m_rect = TsScrollbarInsetRect(m_rect, legacyinset());
    return loadpropsets(p_handle, p_version);
}

IO_stat TsScrollbar::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    return defaultextendedsave(p_stream, p_part);
}

IO_stat TsScrollbar::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    return defaultextendedload(p_stream, p_version, p_remaining);
}
