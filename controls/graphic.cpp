// The graphic control's fields, defaults, copying and destruction, its
// cap, join and fill-rule settings, and its stack-file record (tag 18) with
// its part of the extended block: miter limit, gradients and margins.

#include "controls/graphic.h"

#include "objects/object_globals.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "script/geometry.h"

#include <cmath>
#include <cstring>

// Versions the record changes at.
constexpr uint32_t kTsGraphicVersionUnicode = 7000;
constexpr uint32_t kTsGraphicVersionAntiAliased = 2700; // below, files had no anti-aliased bit
constexpr uint32_t kTsGraphicVersionArrowSize = 1400;   // up to it, arrow sizes were not kept

// Tag byte that save() writes ahead of everything else in the record.
constexpr uint8_t kTsObjectRecordGraphic = 18;

// Flags of the graphic part of the extended block.
constexpr uint32_t kTsGraphicExtendedMiterLimit = 1;
// When several parts are present they follow the tag in the order miter limit, fill gradient,
// stroke gradient, margins; extendedsave() and extendedload() must both keep to it.
constexpr uint32_t kTsGraphicExtendedFillGradient = 2;
constexpr uint32_t kTsGraphicExtendedStrokeGradient = 4;
constexpr uint32_t kTsGraphicExtendedMargins = 8;

// [SECTION] Lifetime

TsGraphic::TsGraphic()
{
    // Clears the bits whose defaults are set here, whatever the base constructor left in them,
    // before the next statement turns the wanted ones on. The fill rule is a two-bit field, so its
    // whole mask has to go first or old bits would mix with the new value.
    m_flags &= ~uint32_t(kTsObjectFlagShowBorder | kTsObjectFlagOpaque | kTsGraphicFlagLabelCentered |
                         kTsGraphicFlagLabelRight | kTsObjectFlagTraversalOn | kTsGraphicFlagRoundCap |
                         kTsGraphicFlagAntiAliased | kTsGraphicFlagFillRuleMask);
    m_flags |= kTsGraphicFlagLabelCentered | kTsGraphicFlagRoundCap | kTsGraphicFlagAntiAliased |
               kTsGraphicFlagFillRuleNone;
    m_label = TsValueRetain(kTsEmptyString);
}

// A copy of [p_count] items of [p_source] into [r_copy] (null for none).
template <typename T> static void TsGraphicCopyArray(const T *p_source, uint32_t p_count, T *&r_copy, uint16_t &r_count)
{
    // Both results are reset first, so an empty source or a failed allocation leaves a null array
    // with a count of 0, never a count without its array.
    r_copy = nullptr;
    r_count = 0;
    if (p_source == nullptr || p_count == 0)
        return;
    void *t_block = nullptr;
    if (!TsMemoryAllocateCopy(p_source, sizeof(T) * p_count, t_block))
        return;
    r_copy = static_cast<T *>(t_block);
    // The count is narrowed to 16 bits, so a caller must not pass more than 65535 items;
    // setpointlist() checks this, and the copy constructor passes counts that are already 16-bit.
    r_count = uint16_t(p_count);
}

// Gives the copy its own arrays and gradients, so that both graphics can be destroyed
// independently. The outline cache, the scaling snapshot and the edit tool are not taken over:
// they keep their null initialisers, since they belong to the source's current state.
TsGraphic::TsGraphic(const TsGraphic &p_source) : TsControl(p_source)
{
    m_line_size = p_source.m_line_size;
    m_angle = p_source.m_angle;
    m_start_angle = p_source.m_start_angle;
    m_arc_angle = p_source.m_arc_angle;
    m_round_radius = p_source.m_round_radius;
    m_arrow_size = p_source.m_arrow_size;
    m_poly_sides = p_source.m_poly_sides;
    m_marker_line_size = p_source.m_marker_line_size;
    m_miter_limit = p_source.m_miter_limit;
    TsGraphicCopyArray(p_source.m_dashes, p_source.m_dash_count, m_dashes, m_dash_count);
    TsGraphicCopyArray(p_source.m_points, p_source.m_point_count, m_points, m_point_count);
    TsGraphicCopyArray(p_source.m_marker_points, p_source.m_marker_count, m_marker_points, m_marker_count);
    m_label = TsValueRetain(p_source.m_label != nullptr ? p_source.m_label : kTsEmptyString);
    m_fill_gradient = TsGradientFillCopy(p_source.m_fill_gradient);
    m_stroke_gradient = TsGradientFillCopy(p_source.m_stroke_gradient);
}

TsGraphic::~TsGraphic()
{
    TsMemoryDeallocate(m_dashes);
    TsMemoryDeallocate(m_outline_points);
    TsMemoryDeallocate(m_points);
    TsMemoryDeallocate(m_marker_points);
    TsMemoryDeallocate(m_scale_points);
    if (m_label != nullptr)
        TsValueRelease(m_label);
    // TsGradientFillFree() requires a record, hence the test; a graphic without a gradient has
    // null here.
    if (m_fill_gradient != nullptr)
        TsGradientFillFree(m_fill_gradient);
    if (m_stroke_gradient != nullptr)
        TsGradientFillFree(m_stroke_gradient);
    delete m_edit_tool;
}

TsControl *TsGraphic::clone(bool p_attach, uint16_t p_position, bool p_invisible)
{
    TsGraphic *t_copy = new TsGraphic(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (p_attach)
        t_copy->attach(p_position, p_invisible);
    return t_copy;
}

TsControl *TsGraphicCreateControl()
{
    return new TsGraphic();
}

// Falls back from the label to the name and then to the empty string. Each path hands the caller a
// reference of its own, which the caller must release.
TsStringRef TsGraphic::getlabeltext() const
{
    if (m_label != nullptr && !TsStringIsEmpty(m_label))
        return TsValueRetain(m_label);
    TsStringRef t_name = nullptr;
    if (getname() != nullptr && TsStringCopy(TsNameGetString(getname()), t_name))
        return t_name;
    return TsValueRetain(kTsEmptyString);
}

bool TsGraphic::setpointlist(const TsPoint *p_points, uint32_t p_count)
{
    // m_point_count has 16 bits: a list of 65536 points would be stored with a count of 0.
    if (p_count > 65535)
        return false;
    TsPoint *t_points = nullptr;
    uint16_t t_count = 0;
    // The copy is made before the old array is freed, so p_points may point into m_points itself,
    // and a failed allocation leaves the graphic as it was.
    TsGraphicCopyArray(p_points, p_count, t_points, t_count);
    // A null result is an error only when points were asked for; an empty list legitimately gives
    // null and clears the points.
    if (p_count != 0 && t_points == nullptr)
        return false;
    TsMemoryDeallocate(m_points);
    m_points = t_points;
    m_point_count = t_count;
    // The snapshot was taken from the old points, and scaling from it later would bring them back.
    delscalepoints();
    return true;
}

void TsGraphic::delscalepoints()
{
    TsMemoryDeallocate(m_scale_points);
    m_scale_points = nullptr;
}

void TsGraphic::delpoints()
{
    TsMemoryDeallocate(m_outline_points);
    m_outline_points = nullptr;
    // The count is also the capacity of the cache, so it must drop to 0 together with the array.
    m_outline_count = 0;
}

// [SECTION] Cap, join and fill rule

uint32_t TsGraphic::getcapstyle() const
{
    // Round is tested first and so wins if both bits are set; setcapstyle() clears one bit
    // whenever it sets the other.
    if ((m_flags & kTsGraphicFlagRoundCap) != 0)
        return kTsGraphicCapStyleRound;
    if ((m_flags & kTsGraphicFlagSquareCap) != 0)
        return kTsGraphicCapStyleSquare;
    return kTsGraphicCapStyleButt;
}

void TsGraphic::setcapstyle(uint32_t p_cap)
{
    switch (p_cap)
    {
    // Butt has no bit of its own: it is the absence of the other two.
    case kTsGraphicCapStyleButt:
        m_flags &= ~uint32_t(kTsGraphicFlagRoundCap | kTsGraphicFlagSquareCap);
        break;
    case kTsGraphicCapStyleRound:
        m_flags = (m_flags & ~kTsGraphicFlagSquareCap) | kTsGraphicFlagRoundCap;
        break;
    case kTsGraphicCapStyleSquare:
        m_flags = (m_flags & ~kTsGraphicFlagRoundCap) | kTsGraphicFlagSquareCap;
        break;
    // An unknown code leaves the current cap in place.
    default:
        break;
    }
}

uint32_t TsGraphic::getjoinstyle() const
{
    // The two join bits are read as one field: 0x10000 is miter, 0x18000 is bevel, and both 0x8000
    // and 0 come out as round. Comparing the whole field matters, because bevel contains the miter
    // bit.
    switch (m_flags & kTsGraphicFlagJoinMask)
    {
    case kTsGraphicFlagJoinMiter:
        return kTsGraphicJoinStyleMiter;
    case kTsGraphicFlagJoinMask:
        return kTsGraphicJoinStyleBevel;
    default:
        return kTsGraphicJoinStyleRound;
    }
}

void TsGraphic::setjoinstyle(uint32_t p_join)
{
    // Indexed by join code: 0 gives 0x8000, 1 gives 0x10000, 2 gives 0x18000.
    static const uint32_t kBits[3] = {kTsGraphicFlagJoinRound, kTsGraphicFlagJoinMiter, kTsGraphicFlagJoinMask};
    // The bound guards the table index; a code above 2 changes nothing.
    if (p_join <= kTsGraphicJoinStyleBevel)
        m_flags = (m_flags & ~kTsGraphicFlagJoinMask) | kBits[p_join];
}

uint32_t TsGraphic::getfillrule() const
{
    // As with joins, the field is compared as a whole, since even-odd (0x30000000) includes the
    // nonzero bit. A field of 0 reads as none, just like the explicit none bit 0x10000000.
    switch (m_flags & kTsGraphicFlagFillRuleMask)
    {
    case kTsGraphicFlagFillRuleMask:
        return kTsGraphicFillRuleEvenOdd;
    case kTsGraphicFlagFillRuleNonZero:
        return kTsGraphicFillRuleNonZero;
    default:
        return kTsGraphicFillRuleNone;
    }
}

void TsGraphic::setfillrule(uint32_t p_rule)
{
    // Indexed by rule code, so code 2 sets both bits, 0x30000000. The mask is cleared before the
    // new bits go in, otherwise going from even-odd to nonzero would leave even-odd.
    static const uint32_t kBits[3] = {kTsGraphicFlagFillRuleNone, kTsGraphicFlagFillRuleNonZero,
                                      kTsGraphicFlagFillRuleMask};
    if (p_rule <= kTsGraphicFillRuleEvenOdd)
        m_flags = (m_flags & ~kTsGraphicFlagFillRuleMask) | kBits[p_rule];
}

// [SECTION] The record

// Whether a margin differs from the default: the left one from 4, the
// others from the left one.
static bool TsGraphicMarginsDiffer(int16_t p_left, int16_t p_top, int16_t p_right, int16_t p_bottom)
{
    // False only when the four margins all equal the default. Margins of 6, 6, 6, 6 differ through
    // the left one, and 4, 4, 8, 4 through the right one.
    return p_left != TsControl::defaultmargin || p_top != p_left || p_right != p_left || p_bottom != p_left;
}

// These tests must match the ones that set flags in extendedsave(): a setting tested there but not
// here would not by itself make save() ask for the extended block.
bool TsGraphic::needsextended() const
{
    // A NaN miter limit differs from every value.
    return m_fill_gradient != nullptr || m_stroke_gradient != nullptr || !(m_miter_limit == kTsGraphicDefaultMiterLimit) ||
           TsGraphicMarginsDiffer(m_left_margin, m_top_margin, m_right_margin, m_bottom_margin);
}

static IO_stat TsGraphicWritePoints(TsSystemFileHandle *p_handle, const TsPoint *p_points, uint16_t p_count,
                                    TsPoint p_offset)
{
    // The count comes first, then 4 bytes a point, so 3 points take 14 bytes.
    // TsGraphicReadPoints() relies on that size.
    IO_stat t_stat = IO_write_uint2(p_count, p_handle);
    for (uint32_t i = 0; t_stat == IO_NORMAL && i < p_count; i++)
    {
        TsPoint t_point = p_points[i];
        // A separator between runs is marked by its x value. Adding the offset would turn it into
        // an ordinary vertex and join the runs, so it is written as it stands.
        if (t_point.x != kTsPointSeparator)
        {
            t_point.x = int16_t(t_point.x + p_offset.x);
            t_point.y = int16_t(t_point.y + p_offset.y);
        }
        t_stat = IO_write_int2(t_point.x, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_int2(t_point.y, p_handle);
    }
    return t_stat;
}

IO_stat TsGraphic::save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    bool t_has_label = m_label != nullptr && !TsStringIsEmpty(m_label);
    // The bit is brought in line with the label before the base part is written, because load()
    // looks at it to decide whether a label follows.
    m_flags = t_has_label ? m_flags | kTsGraphicFlagHasLabel : m_flags & ~kTsGraphicFlagHasLabel;
    // Only a label with characters outside the native encoding is marked Unicode; the legacy
    // string form below is chosen by this font flag.
    bool t_unicode = t_has_label && !TsStringIsNative(m_label);
    m_font_flags = uint8_t(t_unicode ? m_font_flags | kTsFontFlagUnicode : m_font_flags & ~kTsFontFlagUnicode);

    IO_stat t_stat = IO_write_uint1(kTsObjectRecordGraphic, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The anti-aliased bit is hidden only while the base part is written for an old version. The
    // flags are restored before the status is checked, so a failed write does not change the
    // graphic either.
    uint32_t t_flags = m_flags;
    if (Tsstackfileversion < kTsGraphicVersionAntiAliased)
        m_flags &= ~kTsGraphicFlagAntiAliased;
    t_stat = TsObject::save(p_handle, p_part, p_force_ext || needsextended());
    m_flags = t_flags;
    if (t_stat != IO_NORMAL)
        return t_stat;

    // From here on, the fields and the conditions around them must mirror load() step by step:
    // nothing in the record names a field, so one extra or missing value would shift everything
    // after it.
    t_stat = IO_write_uint2(m_angle, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint2(m_line_size, p_handle);
    uint32_t t_style = getstyle();
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStyleRoundRect)
        t_stat = IO_write_uint2(m_round_radius, p_handle);
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStylePolygon)
    {
        t_stat = IO_write_uint2(m_marker_line_size, p_handle);
        // Marker points are written with a zero offset, while the graphic's own points below are
        // shifted by Tsgroupedobjectoffset.
        if (t_stat == IO_NORMAL)
            t_stat = TsGraphicWritePoints(p_handle, m_marker_points, m_marker_count, {0, 0});
    }
    if (t_stat == IO_NORMAL && TsGraphicStyleHasPoints(t_style))
    {
        t_stat = IO_write_uint2(m_arrow_size, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsGraphicWritePoints(p_handle, m_points, m_point_count, Tsgroupedobjectoffset);
    }
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStyleOval)
    {
        t_stat = IO_write_uint2(m_start_angle, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint2(m_arc_angle, p_handle);
    }
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStyleRegular)
        t_stat = IO_write_uint2(m_poly_sides, p_handle);
    if (t_stat == IO_NORMAL && (m_flags & kTsGraphicFlagDashes) != 0)
    {
        // The count is written even when it is 0, because the dashes flag alone tells load() to
        // expect one.
        t_stat = IO_write_uint2(m_dash_count, p_handle);
        if (t_stat == IO_NORMAL && m_dash_count != 0)
            t_stat = IO_write(m_dashes, 1, m_dash_count, p_handle);
    }
    if (t_stat == IO_NORMAL && t_has_label)
    {
        if (Tsstackfileversion >= kTsGraphicVersionUnicode)
            t_stat = IO_write_stringref_new(m_label, true, 2, p_handle);
        else
            t_stat = IO_write_stringref_legacy(m_label, (m_font_flags & kTsFontFlagUnicode) != 0, 2, p_handle);
    }
    if (t_stat == IO_NORMAL)
        t_stat = savepropsets(p_handle);
    return t_stat;
}

// Reads a count and that many points into a new array (none for 0). The
// count is checked against what the file still holds before anything is
// made.
static IO_stat TsGraphicReadPoints(TsSystemFileHandle *p_handle, TsPoint *&x_points, uint16_t &x_count)
{
    uint16_t t_count = 0;
    IO_stat t_stat = IO_read_uint2(t_count, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The old array goes only after the count was read, and pointer and count are reset together,
    // so the error returns below leave an empty list.
    TsMemoryDeallocate(x_points);
    x_points = nullptr;
    x_count = 0;
    if (t_count == 0)
        return IO_NORMAL;
    int64_t t_total = TsS_fsize(p_handle);
    int64_t t_at = TsS_tell(p_handle);
    // Each point takes two 2-byte values. A count of 1000 needs 4000 bytes and is refused when
    // 3000 are left, before memory is allocated for it. A negative size or position skips the
    // check.
    if (t_total >= 0 && t_at >= 0 && int64_t(t_count) * 4 > t_total - t_at)
        return IO_ERROR;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(TsPoint) * t_count, t_block))
        return IO_ERROR;
    x_points = static_cast<TsPoint *>(t_block);
    x_count = t_count;
    for (uint32_t i = 0; i < t_count; i++)
    {
        t_stat = IO_read_int2(x_points[i].x, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_int2(x_points[i].y, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    return IO_NORMAL;
}

IO_stat TsGraphic::load(TsSystemFileHandle *p_handle, uint32_t p_version)
{
    // Must come first: the style, dashes and label bits tested below decide which fields the
    // record holds.
    IO_stat t_stat = TsObject::load(p_handle, p_version);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if (p_version < kTsGraphicVersionAntiAliased)
        m_flags &= ~kTsGraphicFlagAntiAliased;
    // Has to be settled before the label is read, since the legacy form is read according to the
    // Unicode flag.
    if ((m_font_flags & kTsFontFlagInheritedUnicode) != 0)
        m_font_flags |= kTsFontFlagUnicode;

    t_stat = IO_read_uint2(m_angle, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(m_line_size, p_handle);
    uint32_t t_style = getstyle();
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStyleRoundRect)
        t_stat = IO_read_uint2(m_round_radius, p_handle);
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStylePolygon)
    {
        t_stat = IO_read_uint2(m_marker_line_size, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsGraphicReadPoints(p_handle, m_marker_points, m_marker_count);
    }
    // Kept apart from the flag because the oldest files carry a dash count for point styles
    // whether or not the flag is set.
    bool t_dashes = (m_flags & kTsGraphicFlagDashes) != 0;
    if (t_stat == IO_NORMAL && TsGraphicStyleHasPoints(t_style))
    {
        t_stat = IO_read_uint2(m_arrow_size, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = TsGraphicReadPoints(p_handle, m_points, m_point_count);
        // The stored value is still read, to keep the position in the file right, and then
        // replaced by the default of 3. At version 1400 itself this applies, but the dash rule
        // below does not.
        if (p_version <= kTsGraphicVersionArrowSize)
            m_arrow_size = 3;
        if (p_version < kTsGraphicVersionArrowSize)
            t_dashes = true;
    }
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStyleOval)
    {
        t_stat = IO_read_uint2(m_start_angle, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_uint2(m_arc_angle, p_handle);
    }
    if (t_stat == IO_NORMAL && t_style == kTsGraphicStyleRegular)
        t_stat = IO_read_uint2(m_poly_sides, p_handle);
    if (t_stat == IO_NORMAL && t_dashes)
    {
        uint16_t t_count = 0;
        t_stat = IO_read_uint2(t_count, p_handle);
        // A count of 0 leaves the dashes flag and array as they are.
        if (t_stat == IO_NORMAL && t_count != 0)
        {
            // Needed for the old files read without the flag, so that the dashes found are used
            // and written again by save().
            m_flags |= kTsGraphicFlagDashes;
            TsMemoryDeallocate(m_dashes);
            m_dashes = nullptr;
            m_dash_count = 0;
            void *t_block = nullptr;
            if (!TsMemoryAllocate(t_count, t_block))
                t_stat = IO_ERROR;
            else
            {
                m_dashes = static_cast<uint8_t *>(t_block);
                m_dash_count = t_count;
                t_stat = IO_read(m_dashes, t_count, p_handle);
            }
            // A pattern made only of zeros is dropped, since it has no length to advance by: 0, 0
            // ends as no array and a count of 0. The dashes flag stays set, and save() then writes
            // a count of 0.
            bool t_all_zero = true;
            for (uint32_t i = 0; t_stat == IO_NORMAL && i < m_dash_count; i++)
                if (m_dashes[i] != 0)
                    t_all_zero = false;
            if (t_stat == IO_NORMAL && t_all_zero)
            {
                TsMemoryDeallocate(m_dashes);
                m_dashes = nullptr;
                m_dash_count = 0;
            }
        }
    }
    if (t_stat == IO_NORMAL && (m_flags & kTsGraphicFlagHasLabel) != 0)
    {
        // Read into a local, so the current label is replaced only once the new one has arrived.
        // The reference is taken over without another retain.
        TsStringRef t_label = nullptr;
        if (p_version >= kTsGraphicVersionUnicode)
            t_stat = IO_read_stringref_new(t_label, true, 2, p_handle);
        else
            t_stat = IO_read_stringref_legacy(t_label, (m_font_flags & kTsFontFlagUnicode) != 0, 2, p_handle);
        if (t_stat == IO_NORMAL && t_label != nullptr)
        {
            if (m_label != nullptr)
                TsValueRelease(m_label);
            m_label = t_label;
        }
    }
    if (t_stat != IO_NORMAL)
        return t_stat;
    return loadpropsets(p_handle, p_version);
}

// Works in two passes, because the tag with flags and total length precedes the data: the first
// adds up the sizes, the second writes. A miter limit (4), a fill gradient of 2 stops (15 + 12)
// and margins (8) give a length of 39. Each size added must equal the bytes written for that part.
IO_stat TsGraphic::extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part)
{
    uint32_t t_flags = 0, t_length = 0;
    if (!(m_miter_limit == kTsGraphicDefaultMiterLimit))
    {
        t_flags |= kTsGraphicExtendedMiterLimit;
        t_length += 4;
    }
    if (m_fill_gradient != nullptr)
    {
        t_flags |= kTsGraphicExtendedFillGradient;
        t_length += TsGradientFillMeasure(m_fill_gradient);
    }
    if (m_stroke_gradient != nullptr)
    {
        t_flags |= kTsGraphicExtendedStrokeGradient;
        t_length += TsGradientFillMeasure(m_stroke_gradient);
    }
    if (TsGraphicMarginsDiffer(m_left_margin, m_top_margin, m_right_margin, m_bottom_margin))
    {
        t_flags |= kTsGraphicExtendedMargins;
        t_length += 8;
    }
    IO_stat t_stat = p_stream.WriteTag(t_flags, t_length);
    if (t_stat == IO_NORMAL && (t_flags & kTsGraphicExtendedMiterLimit) != 0)
        t_stat = p_stream.WriteFloat32(m_miter_limit);
    if (t_stat == IO_NORMAL && m_fill_gradient != nullptr)
        t_stat = TsGradientFillSerialize(m_fill_gradient, p_stream);
    if (t_stat == IO_NORMAL && m_stroke_gradient != nullptr)
        t_stat = TsGradientFillSerialize(m_stroke_gradient, p_stream);
    if (t_stat == IO_NORMAL && (t_flags & kTsGraphicExtendedMargins) != 0)
    {
        // The cast to unsigned keeps the bits: a margin of -1 is written as 65535 and comes back
        // as -1 through ReadS16().
        const int16_t t_margins[4] = {m_left_margin, m_top_margin, m_right_margin, m_bottom_margin};
        for (uint32_t i = 0; t_stat == IO_NORMAL && i < 4; i++)
            t_stat = p_stream.WriteU16(uint16_t(t_margins[i]));
    }
    // The base class's part follows directly; extendedload() hands it the bytes left after this
    // one.
    if (t_stat == IO_NORMAL)
        t_stat = TsObject::extendedsave(p_stream, p_part);
    return t_stat;
}

// Reads one gradient of the extended block into [x_slot], made at [p_rect].
static IO_stat TsGraphicReadGradient(TsObjectInputStream &p_stream, TsGradientFill *&x_slot, const TsRectangle &p_rect,
                                     uint32_t &x_size)
{
    // TsGradientFillInit() makes a new record in the slot, so the old one must be freed first. If
    // that fails, the slot stays null.
    if (x_slot != nullptr)
    {
        TsGradientFillFree(x_slot);
        x_slot = nullptr;
    }
    if (!TsGradientFillInit(x_slot, p_rect))
        return IO_ERROR;
    IO_stat t_stat = TsGradientFillUnserialize(x_slot, p_stream);
    // Measured after reading, when the number of stops is known. The sum is used only for a part
    // whose tag gives no length.
    x_size += TsGradientFillMeasure(x_slot);
    return t_stat;
}

IO_stat TsGraphic::extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining)
{
    // The block holds no graphic part, and the base class is told that nothing is left for it
    // either.
    if (p_remaining == 0)
        return TsObject::extendedload(p_stream, p_version, 0);
    uint32_t t_flags = 0, t_length = 0, t_header = 0;
    IO_stat t_stat = p_stream.ReadTag(t_flags, t_length, t_header);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Added in 64 bits, since a length near the 32-bit limit would wrap to a small sum and pass
    // the test.
    if (uint64_t(t_length) + t_header > p_remaining)
        return IO_ERROR;
    // Set right after the tag and before any field is read: the Skip() below is given the whole
    // length of the part, not what remains of it.
    p_stream.Mark();
    uint32_t t_size = 0;
    if ((t_flags & kTsGraphicExtendedMiterLimit) != 0)
    {
        t_stat = p_stream.ReadFloat32(m_miter_limit);
        t_size += 4;
    }
    if (t_stat == IO_NORMAL && (t_flags & kTsGraphicExtendedFillGradient) != 0)
        t_stat = TsGraphicReadGradient(p_stream, m_fill_gradient, m_rect, t_size);
    if (t_stat == IO_NORMAL && (t_flags & kTsGraphicExtendedStrokeGradient) != 0)
        t_stat = TsGraphicReadGradient(p_stream, m_stroke_gradient, m_rect, t_size);
    if (t_stat == IO_NORMAL && (t_flags & kTsGraphicExtendedMargins) != 0)
    {
        // Same order as in extendedsave(): left, top, right, bottom.
        int16_t *t_margins[4] = {&m_left_margin, &m_top_margin, &m_right_margin, &m_bottom_margin};
        for (uint32_t i = 0; t_stat == IO_NORMAL && i < 4; i++)
            t_stat = p_stream.ReadS16(*t_margins[i]);
        t_size += 8;
    }
    // Goes by the stated length rather than by the fields read, so that a part with more data than
    // the known flags describe still ends where the base class's part begins.
    if (t_stat == IO_NORMAL && t_length != 0)
        t_stat = p_stream.Skip(t_length);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // A length of 0 means the tag does not say, and the bytes counted while reading stand in for
    // it.
    uint32_t t_part = t_length != 0 ? t_length : t_size;
    // A part that claims more than the block holds ends the read.
    if (uint64_t(t_part) + t_header > p_remaining)
        return IO_ERROR;
    // The test above keeps this subtraction from wrapping below 0. With 60 bytes remaining, a
    // header of 4 and a part of 39, the base class gets 17.
    return TsObject::extendedload(p_stream, p_version, p_remaining - t_header - t_part);
}
