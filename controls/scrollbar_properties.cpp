// The scrollbar's property table and accessors: its style, the thumb's
// position and size, the line and page steps, the orientation, the number
// format, the range ends and whether a scale shows its value.

#include "controls/scrollbar.h"

#include "objects/names.h"
#include "script/error_codes.h"
#include "script/number_format.h"

#include <cmath>

// [SECTION] Row thunks

template <typename A, void (TsScrollbar::*F)(TsExecContext &, A &)>
static void TsScrollbarGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsScrollbar *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt,
                                                                                   TsPropertyOut<A>::get(r_value));
}

// The target is a TsObjectPtr whose object is cast down to TsScrollbar without a check, so these
// rows must be used with scrollbar objects alone.
template <typename A, void (TsScrollbar::*F)(TsExecContext &, A)>
static void TsScrollbarSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsScrollbar *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt,
                                                                                   TsPropertyIn<A>::get(p_value));
}

// The cast erases the thunk's signature, so the type named here has to agree with the property
// type in the same row. A double accessor under an enum row would compile and then be called with
// the wrong argument type.
#define TS_SCROLLBAR_GETTER(m_type, m_method)                                                                      \
    reinterpret_cast<TsPropertyThunk>(&TsScrollbarGetThunk<m_type, &TsScrollbar::m_method>)
#define TS_SCROLLBAR_SETTER(m_type, m_method)                                                                      \
    reinterpret_cast<TsPropertyThunk>(&TsScrollbarSetThunk<m_type, &TsScrollbar::m_method>)

static const TsExecEnumTypeElementInfo kTsScrollbarStyleElements[] = {
    {"scrollbar", kTsScrollbarStyleScrollbar, false},
    {"scale", kTsScrollbarStyleScale, false},
    {"progress", kTsScrollbarStyleProgress, false},
};
// The count is written by hand and has to follow the number of elements above.
const TsExecEnumTypeInfo TsScrollbar::kStyleTypeInfo = {"Interface.ScrollbarStyle", 3, kTsScrollbarStyleElements};

// The values 0 and 1 are the ones GetOrientation produces, so the two must change together.
static const TsExecEnumTypeElementInfo kTsScrollbarOrientationElements[] = {
    {"vertical", 0, false},
    {"horizontal", 1, false},
};
const TsExecEnumTypeInfo TsScrollbar::kOrientationTypeInfo = {"Interface.ScrollbarOrientation", 2,
                                                              kTsScrollbarOrientationElements};

// Orientation has a null setter because it is computed from ishorizontal() and has no stored value
// to assign.
const TsPropertyInfo TsScrollbar::kProperties[] = {
    {kTsPropertyStyle, false, kTsPropertyTypeEnum, &TsScrollbar::kStyleTypeInfo, TS_SCROLLBAR_GETTER(int32_t, GetStyle), TS_SCROLLBAR_SETTER(int32_t, SetStyle), false, false, 0},
    {kTsPropertyThumbSize, false, kTsPropertyTypeDouble, nullptr, TS_SCROLLBAR_GETTER(double, GetThumbSize), TS_SCROLLBAR_SETTER(double, SetThumbSize), false, false, 0},
    {kTsPropertyThumbPosition, false, kTsPropertyTypeDouble, nullptr, TS_SCROLLBAR_GETTER(double, GetThumbPos), TS_SCROLLBAR_SETTER(double, SetThumbPos), false, false, 0},
    {kTsPropertyLineIncrement, false, kTsPropertyTypeDouble, nullptr, TS_SCROLLBAR_GETTER(double, GetLineInc), TS_SCROLLBAR_SETTER(double, SetLineInc), false, false, 0},
    {kTsPropertyPageIncrement, false, kTsPropertyTypeDouble, nullptr, TS_SCROLLBAR_GETTER(double, GetPageInc), TS_SCROLLBAR_SETTER(double, SetPageInc), false, false, 0},
    {kTsPropertyOrientation, false, kTsPropertyTypeEnum, &TsScrollbar::kOrientationTypeInfo, TS_SCROLLBAR_GETTER(int32_t, GetOrientation), nullptr, false, false, 0},
    {kTsPropertyNumberFormat, false, kTsPropertyTypeString, nullptr, TS_SCROLLBAR_GETTER(TsStringRef, GetNumberFormat), TS_SCROLLBAR_SETTER(TsStringRef, SetNumberFormat), false, false, 0},
    {kTsPropertyStartValue, false, kTsPropertyTypeString, nullptr, TS_SCROLLBAR_GETTER(TsStringRef, GetStartValue), TS_SCROLLBAR_SETTER(TsStringRef, SetStartValue), false, false, 0},
    {kTsPropertyEndValue, false, kTsPropertyTypeString, nullptr, TS_SCROLLBAR_GETTER(TsStringRef, GetEndValue), TS_SCROLLBAR_SETTER(TsStringRef, SetEndValue), false, false, 0},
    {kTsPropertyShowValue, false, kTsPropertyTypeBool, nullptr, TS_SCROLLBAR_GETTER(bool, GetShowValue), TS_SCROLLBAR_SETTER(bool, SetShowValue), false, false, 0},
};

// Lookups chain to the control's own table through the first member. The row count is computed
// from the array, so a row can be added without touching this.
const TsPropertyTable TsScrollbar::kPropertyTable = {&TsControl::kPropertyTable,
                                                     sizeof(TsScrollbar::kProperties) / sizeof(TsScrollbar::kProperties[0]),
                                                     TsScrollbar::kProperties};

// [SECTION] Accessors

void TsScrollbar::refresh()
{
    // The values flag is raised even while the scrollbar is closed. The bar size and the redraw
    // are left out then.
    m_flags |= kTsScrollbarFlagValues;
    if (getopencount() != 0)
    {
        compute_barsize();
        redrawall();
    }
}

void TsScrollbar::GetStyle(TsExecContext &, int32_t &r_style)
{
    r_style = getstyle();
}

void TsScrollbar::SetStyle(TsExecContext &, int32_t p_style)
{
    // Both style bits are cleared before one is set, so scale and progress cannot be on together.
    // The plain scrollbar is the case with neither bit.
    m_flags &= ~(kTsScrollbarFlagScale | kTsScrollbarFlagProgress);
    if (p_style == kTsScrollbarStyleScale)
        m_flags |= kTsScrollbarFlagScale;
    else if (p_style == kTsScrollbarStyleProgress)
        m_flags |= kTsScrollbarFlagProgress;
    // Leaving the scale style drops the show-value flag for good: going back to scale does not
    // bring it back.
    if ((m_flags & kTsScrollbarFlagScale) == 0)
        m_flags &= ~kTsScrollbarFlagShowValue;
    refresh();
}

void TsScrollbar::GetThumbSize(TsExecContext &, double &r_size)
{
    r_size = m_thumbsize;
}

void TsScrollbar::SetThumbSize(TsExecContext &, double p_size)
{
    // A size that is not a number never equals the stored one.
    if (!(p_size == m_thumbsize))
    {
        // The size is stored raw and then cut to the length of the range by update(). The steps
        // are taken afterwards so that they use the cut size: 150 in a range of 0 to 100 gives a
        // thumb of 100, a page step of 100 and a line step of 6.25.
        m_thumbsize = p_size;
        update(m_thumbpos, TsM_scrollbar_drag);
        m_pageinc = m_thumbsize;
        m_lineinc = m_thumbsize * 0.0625;
    }
    refresh();
}

void TsScrollbar::GetThumbPos(TsExecContext &ctxt, double &r_position)
{
    // The position as the number format shows it.
    TsAutoStringRef t_text;
    // Formatting and parsing back means a script reads the rounded position, while m_thumbpos
    // keeps its full precision. A failure in either direction becomes an execution error.
    if (!formatvalue(m_thumbpos, t_text.Out()) || !TsU_stor8(t_text, r_position))
        ctxt.SetExecStat(ES_ERROR);
}

void TsScrollbar::SetThumbPos(TsExecContext &, double p_position)
{
    // Going through update() holds the position inside the range and, if it moved on an open and
    // visible scrollbar, sends the drag message just as a pointer drag does.
    update(p_position, TsM_scrollbar_drag);
    refresh();
}

void TsScrollbar::GetLineInc(TsExecContext &, double &r_increment)
{
    r_increment = m_lineinc;
}

// A step takes the direction of the range.
static double TsScrollbarDirected(double p_step, double p_start, double p_end)
{
    // The sign passed in is discarded: a step of 10 in a range of 100 to 0 becomes -10, and -10 in
    // a range of 0 to 100 becomes 10. Equal ends give a negative step.
    return p_end > p_start ? std::fabs(p_step) : -std::fabs(p_step);
}

void TsScrollbar::SetLineInc(TsExecContext &, double p_increment)
{
    // Because the step carries the range's direction, a line forward can be a plain addition in
    // update()'s callers, whichever end is larger.
    m_lineinc = TsScrollbarDirected(p_increment, m_startvalue, m_endvalue);
    refresh();
}

void TsScrollbar::GetPageInc(TsExecContext &, double &r_increment)
{
    r_increment = m_pageinc;
}

void TsScrollbar::SetPageInc(TsExecContext &, double p_increment)
{
    m_pageinc = TsScrollbarDirected(p_increment, m_startvalue, m_endvalue);
    refresh();
}

void TsScrollbar::GetOrientation(TsExecContext &, int32_t &r_orientation)
{
    r_orientation = ishorizontal() ? 1 : 0;
}

void TsScrollbar::GetNumberFormat(TsExecContext &ctxt, TsStringRef &r_format)
{
    // The format string is rebuilt from the three stored numbers, since the text that was set is
    // not kept.
    if (!TsU_getnumberformat(m_numberformat_width, m_numberformat_trailing, m_numberformat_force, r_format))
        ctxt.SetExecStat(ES_ERROR);
}

void TsScrollbar::SetNumberFormat(TsExecContext &, TsStringRef p_format)
{
    uint16_t t_width, t_trailing, t_force;
    TsU_setnumberformat(p_format, t_width, t_trailing, t_force);
    // Formats are compared by their parsed numbers, so two spellings with the same meaning count
    // as no change and cause no redraw.
    if (t_width == m_numberformat_width && t_trailing == m_numberformat_trailing && t_force == m_numberformat_force)
    {
        m_flags |= kTsScrollbarFlagValues;
        return;
    }
    m_flags |= kTsScrollbarFlagCustomRange;
    m_numberformat_width = t_width;
    m_numberformat_trailing = t_trailing;
    m_numberformat_force = t_force;
    refresh();
}

void TsScrollbar::GetStartValue(TsExecContext &, TsStringRef &r_value)
{
    // The caller receives a reference of its own to the stored text.
    r_value = TsValueRetain(m_startvalue_text);
}

void TsScrollbar::SetStartValue(TsExecContext &ctxt, TsStringRef p_value)
{
    setrangeend(ctxt, p_value, true);
}

void TsScrollbar::GetEndValue(TsExecContext &, TsStringRef &r_value)
{
    r_value = TsValueRetain(m_endvalue_text);
}

void TsScrollbar::SetEndValue(TsExecContext &ctxt, TsStringRef p_value)
{
    setrangeend(ctxt, p_value, false);
}

void TsScrollbar::setrangeend(TsExecContext &ctxt, TsStringRef p_value, bool p_start)
{
    // A null or empty value for either end hands over to reset() and skips the steps below.
    if (p_value == nullptr || TsStringIsEmpty(p_value))
    {
        reset();
        return;
    }
    double t_value;
    // Parsing goes into a local first, so text that is not a number leaves the range as it was.
    if (!TsU_stor8(p_value, t_value))
    {
        // The error of a property set to what it cannot take as a number.
        ctxt.LegacyThrow(kTsExecErrorCompositorEmpty);
        return;
    }
    (p_start ? m_startvalue : m_endvalue) = t_value;
    // The pair 0 and 65535 is handled by reset() and is not marked here as a custom range.
    if (m_startvalue == 0.0 && m_endvalue == 65535.0)
        reset();
    else
    {
        m_flags |= kTsScrollbarFlagCustomRange;
        // The text is stored beside the number because the getters return it and compute_barsize()
        // counts its characters.
        TsScrollbarAssignText(p_start ? m_startvalue_text : m_endvalue_text, p_value);
    }
    // The new range may no longer hold the thumb. With a range of 0 to 100, a thumb of 10 at 80
    // and a new end of 50, a plain scrollbar's thumb moves to 40.
    update(m_thumbpos, TsM_scrollbar_drag);
    refresh();
}

void TsScrollbar::GetShowValue(TsExecContext &, bool &r_show)
{
    r_show = (m_flags & kTsScrollbarFlagShowValue) != 0;
}

void TsScrollbar::SetShowValue(TsExecContext &, bool p_show)
{
    // The flag is changed first and taken back below when the style is not scale, in which case
    // nothing counts as changed.
    bool t_changed = changeflag(p_show, kTsScrollbarFlagShowValue);
    if ((m_flags & kTsScrollbarFlagScale) == 0)
    {
        m_flags &= ~kTsScrollbarFlagShowValue;
        t_changed = false;
    }
    m_flags |= kTsScrollbarFlagValues;
    if (t_changed && getopencount() != 0)
    {
        // The flag decides whether the value takes room from the bar, so the thickness is computed
        // again before drawing.
        compute_barsize();
        redrawall();
    }
}
