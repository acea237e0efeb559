// The bitmap-effects record: its stream form and its bounds.

#include "objects/bitmap_effects.h"

#include "rendering/hooks.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/property_info.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// The effects in the order a stream holds them, which is not the order of
// their bits, with their sizes there.
struct TsBitmapEffectStreamEntry
{
    TsBitmapEffectType type;
    // Bytes the effect takes in the stream. TsBitmapEffectsPickle writes the record length from
    // these sizes before it writes any effect, so each must equal what its branch really writes.
    uint32_t size;
};
// A shadow takes 10 bytes (4 colour, 4 packed word, 2 offset), a glow 8 (4 and 4), the overlay 5
// (4 and 1). The outer glow, bit 2, comes before the inner shadow, bit 1. Reader and writer both
// walk this table, so changing the order or a size makes existing streams read wrongly.
const TsBitmapEffectStreamEntry kTsBitmapEffectStreamOrder[] = {
    {kTsBitmapEffectTypeDropShadow, 10}, {kTsBitmapEffectTypeOuterGlow, 8}, {kTsBitmapEffectTypeInnerShadow, 10},
    {kTsBitmapEffectTypeInnerGlow, 8},   {kTsBitmapEffectTypeColorOverlay, 5},
};

// Shadows are the effects that use the offset word and a nine-bit angle; the glows put an
// eight-bit range and a one-bit source in those same nine bits.
bool TsBitmapEffectIsShadow(TsBitmapEffectType p_type)
{
    return p_type == kTsBitmapEffectTypeDropShadow || p_type == kTsBitmapEffectTypeInnerShadow;
}

// Takes p_width bits starting at p_shift, moved down to bit 0. The width must stay below 32, since
// shifting 1u by 32 is undefined. For example, TsBits(0x2B0, 7, 8) is 5.
uint32_t TsBits(uint32_t p_word, uint32_t p_shift, uint32_t p_width)
{
    return (p_word >> p_shift) & ((1u << p_width) - 1);
}
} // namespace

void TsBitmapEffectsFinalize(TsBitmapEffects *p_effects)
{
    // Matches the plain new used by the copy, the reader and the property setter. The caller's
    // pointer is not cleared, so a caller that keeps it must set it to null itself.
    delete p_effects;
}

bool TsBitmapEffectsCopy(const TsBitmapEffects *p_effects, TsBitmapEffects *&r_copy)
{
    // A null record is a valid one with no effects, so copying it succeeds. Only the return value
    // tells a null copy from a failed allocation.
    if (p_effects == nullptr)
    {
        r_copy = nullptr;
        return true;
    }
    // Whatever r_copy pointed to before is overwritten without being freed, so it must not own a
    // record on entry.
    r_copy = new (std::nothrow) TsBitmapEffects(*p_effects);
    return r_copy != nullptr;
}

uint32_t TsBitmapEffectsWeigh(const TsBitmapEffects *p_effects)
{
    // The header: a 16-bit length and 16-bit flags. The length counts itself, so a null record
    // weighs 4, and a drop shadow with a colour overlay weighs 4 + 10 + 5 = 19.
    uint32_t t_length = 4;
    for (const TsBitmapEffectStreamEntry &t_entry : kTsBitmapEffectStreamOrder)
        if (p_effects != nullptr && (p_effects->flags & (1u << t_entry.type)) != 0)
            t_length += t_entry.size;
    return t_length;
}

IO_stat TsBitmapEffectsPickle(const TsBitmapEffects *p_effects, TsObjectOutputStream &p_stream)
{
    // Keeps only the five known bits, the same ones the weighing counts, so the flags, the length
    // and the effects that follow agree. With a null record this is 0, and the loop below never
    // touches p_effects.
    uint32_t t_flags = p_effects != nullptr ? p_effects->flags & 0x1F : 0;
    IO_stat t_stat = p_stream.WriteU16(uint16_t(TsBitmapEffectsWeigh(p_effects)));
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteU16(uint16_t(t_flags));
    for (const TsBitmapEffectStreamEntry &t_entry : kTsBitmapEffectStreamOrder)
    {
        // After a failed write the remaining passes only skip, so the first failing status is the
        // one returned.
        if (t_stat != IO_NORMAL || (t_flags & (1u << t_entry.type)) == 0)
            continue;
        const TsBitmapEffect &t_effect = p_effects->effects[t_entry.type];
        t_stat = p_stream.WriteU32(t_effect.color);
        uint32_t t_blend = TsBits(t_effect.packed, 0, 4);
        if (t_stat != IO_NORMAL)
            break;
        if (t_entry.type == kTsBitmapEffectTypeColorOverlay)
        {
            // The overlay uses nothing of its packed word but the blend mode, which goes in the
            // high half of one byte: multiply (1) is written as 0x10.
            t_stat = p_stream.WriteU8(uint8_t(t_blend << 4));
            continue;
        }
        // The stream word runs from the top bit down, the reverse of the word in memory: blend
        // mode in bits 28-31, filter 25-27, size 17-24, spread 9-16, and nine bits that depend on
        // the kind. A default shadow (filter 3, size 5, angle 60) gives 0x060A003C.
        uint32_t t_word = (t_blend << 28) | (TsBits(t_effect.packed, 4, 3) << 25) |
                          (TsBits(t_effect.packed, 7, 8) << 17) | (TsBits(t_effect.packed, 15, 8) << 9);
        if (TsBitmapEffectIsShadow(t_entry.type))
        {
            t_word |= TsBits(t_effect.packed, 23, 9);
            t_stat = p_stream.WriteU32(t_word);
            // The stream has the distance above the knockout bit, while memory has knockout in bit
            // 15 above the distance. Distance 5 with knockout on is written as 5 * 2 + 1 = 11.
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.WriteU16(
                    uint16_t((TsBits(t_effect.offset, 0, 15) << 1) | TsBits(t_effect.offset, 15, 1)));
        }
        else
        {
            // A glow's low nine bits are the range and then the source in bit 0, so range 255 with
            // source "edge" gives 0x1FE.
            t_word |= (TsBits(t_effect.packed, 23, 8) << 1) | TsBits(t_effect.packed, 31, 1);
            t_stat = p_stream.WriteU32(t_word);
        }
    }
    return t_stat;
}

IO_stat TsBitmapEffectsUnpickle(TsBitmapEffects *&r_effects, TsObjectInputStream &p_stream)
{
    // Everything is read into this local record, so a stream that fails halfway cannot leave the
    // caller with a partly read one. Zeroing it gives absent effects defined words.
    TsBitmapEffects t_read = {};
    uint16_t t_length = 0, t_flags = 0;
    IO_stat t_stat = p_stream.ReadU16(t_length);
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.ReadU16(t_flags);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Unknown presence bits are dropped here, so a loaded record carries only bits that have a
    // slot in the effects array.
    t_read.flags = t_flags & 0x1F;
    // What the record holds after its header, counted as an unsigned 16-bit
    // number as the writers count it.
    uint16_t t_remaining = uint16_t(t_length - 4);
    for (const TsBitmapEffectStreamEntry &t_entry : kTsBitmapEffectStreamOrder)
    {
        if ((t_read.flags & (1u << t_entry.type)) == 0)
            continue;
        t_remaining = uint16_t(t_remaining - t_entry.size);
        TsBitmapEffect &t_effect = t_read.effects[t_entry.type];
        t_stat = p_stream.ReadU32(t_effect.color);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (t_entry.type == kTsBitmapEffectTypeColorOverlay)
        {
            uint8_t t_blend = 0;
            t_stat = p_stream.ReadU8(t_blend);
            if (t_stat != IO_NORMAL)
                return t_stat;
            // Undoes the writer's shift and discards the low half of the byte. The other packed
            // bits stay zero, as an overlay has no filter, size or spread.
            t_effect.packed = uint32_t(t_blend >> 4);
            continue;
        }
        uint32_t t_word = 0;
        t_stat = p_stream.ReadU32(t_word);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The exact inverse of the writer's rearrangement; the two must change together. For
        // 0x060A003C these four fields give 0x2B0: filter 3 at bit 4 and size 5 at bit 7.
        t_effect.packed = TsBits(t_word, 28, 4) | (TsBits(t_word, 25, 3) << 4) | (TsBits(t_word, 17, 8) << 7) |
                          (TsBits(t_word, 9, 8) << 15);
        if (TsBitmapEffectIsShadow(t_entry.type))
        {
            t_effect.packed |= TsBits(t_word, 0, 9) << 23;
            uint16_t t_offset = 0;
            t_stat = p_stream.ReadU16(t_offset);
            if (t_stat != IO_NORMAL)
                return t_stat;
            // Swaps distance and knockout back to their places in memory: 11 becomes distance 5
            // with bit 15 set, 0x8005.
            t_effect.offset = TsBits(t_offset, 1, 15) | (TsBits(t_offset, 0, 1) << 15);
        }
        else
            t_effect.packed |= (TsBits(t_word, 1, 8) << 23) | (TsBits(t_word, 0, 1) << 31);
    }
    // A newer writer's fields after the known effects.
    if (t_remaining != 0)
    {
        t_stat = p_stream.Read(nullptr, t_remaining);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    TsBitmapEffects *t_effects = new (std::nothrow) TsBitmapEffects(t_read);
    if (t_effects == nullptr)
        return IO_ERROR;
    // The old record is freed only once reading and allocation have both succeeded. Moving this
    // earlier would lose the caller's effects on a failure.
    TsBitmapEffectsFinalize(r_effects);
    r_effects = t_effects;
    return IO_NORMAL;
}

// A shadow's offset from its angle and distance, rounded to whole pixels.
static void TsBitmapEffectsShadowOffset(const TsBitmapEffect &p_shadow, int64_t &r_dx, int64_t &r_dy)
{
    // The angle is in whole degrees. Nine bits can hold up to 511, and values past 359 simply wrap
    // round through the sine and cosine.
    double t_angle = TsBits(p_shadow.packed, 23, 9) * M_PI / 180.0;
    double t_distance = TsBits(p_shadow.offset, 0, 15);
    // Adding 0.5 and taking the floor rounds to the nearest pixel for negative offsets too, where
    // a bare cast would cut towards zero. Angle 60 and distance 5 give 2.5 and about 4.33, so the
    // offset is 3 across and 4 down.
    r_dx = int64_t(std::floor(std::cos(t_angle) * t_distance + 0.5));
    r_dy = int64_t(std::floor(std::sin(t_angle) * t_distance + 0.5));
}

// The union of two rectangles held as edges.
static void TsBitmapEffectsUnite(int64_t (&x_edges)[4], int64_t p_left, int64_t p_top, int64_t p_right, int64_t p_bottom)
{
    x_edges[0] = std::min(x_edges[0], p_left);
    x_edges[1] = std::min(x_edges[1], p_top);
    x_edges[2] = std::max(x_edges[2], p_right);
    x_edges[3] = std::max(x_edges[3], p_bottom);
}

TsRectangle TsBitmapEffectsComputeBounds(const TsBitmapEffects *p_effects, const TsRectangle &p_rect)
{
    // The two inner effects and the overlay play no part below, so a record holding only those
    // also returns the rectangle's own extent.
    if (p_effects == nullptr)
        return p_rect;
    // These edges stay those of the original rectangle while t_edges collects the union. Shadow
    // and glow are each measured from the control itself, so their reaches do not add up.
    int64_t t_left = p_rect.x, t_top = p_rect.y, t_right = t_left + p_rect.width, t_bottom = t_top + p_rect.height;
    int64_t t_edges[4] = {t_left, t_top, t_right, t_bottom};
    if ((p_effects->flags & (1u << kTsBitmapEffectTypeDropShadow)) != 0)
    {
        const TsBitmapEffect &t_shadow = p_effects->effects[kTsBitmapEffectTypeDropShadow];
        int64_t t_dx, t_dy;
        TsBitmapEffectsShadowOffset(t_shadow, t_dx, t_dy);
        int64_t t_size = TsBits(t_shadow.packed, 7, 8);
        // The shadow is the whole rectangle moved by the offset and widened by its size on each
        // side. For x 10, y 20, 100 by 50 and the default shadow, the shadow spans 8 to 118 and 19
        // to 79, so the result is x 8, y 19, 110 by 60.
        TsBitmapEffectsUnite(t_edges, t_left + t_dx - t_size, t_top + t_dy - t_size, t_right + t_dx + t_size,
                             t_bottom + t_dy + t_size);
    }
    if ((p_effects->flags & (1u << kTsBitmapEffectTypeOuterGlow)) != 0)
    {
        int64_t t_size = TsBits(p_effects->effects[kTsBitmapEffectTypeOuterGlow].packed, 7, 8);
        TsBitmapEffectsUnite(t_edges, t_left - t_size, t_top - t_size, t_right + t_size, t_bottom + t_size);
    }
    // Kept within what a rectangle holds.
    int64_t t_x = std::clamp<int64_t>(t_edges[0], INT16_MIN, INT16_MAX);
    int64_t t_y = std::clamp<int64_t>(t_edges[1], INT16_MIN, INT16_MAX);
    // Width and height are measured from the clamped corner, not from t_edges[0] and t_edges[1],
    // so pulling the corner into range does not push the far edge out.
    int64_t t_w = std::clamp<int64_t>(t_edges[2] - t_x, 0, UINT16_MAX);
    int64_t t_h = std::clamp<int64_t>(t_edges[3] - t_y, 0, UINT16_MAX);
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h)};
}

namespace
{
// A rectangle as edges, wide enough that moving and growing never wrap.
struct TsBitmapEffectsEdges
{
    // Right and bottom are exclusive: they are position plus extent.
    int64_t left, top, right, bottom;

    // Inverted edges count as empty too. Intersect relies on this, since for rectangles that do
    // not meet it returns a right below the left or a bottom above the top.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    TsBitmapEffectsEdges Intersect(const TsBitmapEffectsEdges &p_other) const
    {
        return {std::max(left, p_other.left), std::max(top, p_other.top), std::min(right, p_other.right),
                std::min(bottom, p_other.bottom)};
    }
    TsBitmapEffectsEdges Unite(const TsBitmapEffectsEdges &p_other) const
    {
        // An empty operand must be left out, because its edges would still count in the minimum
        // and maximum. The empty {103, 0, 100, 10} would pull the top of {95, 41, 100, 61} up to
        // 0.
        if (p_other.IsEmpty())
            return *this;
        if (IsEmpty())
            return p_other;
        return {std::min(left, p_other.left), std::min(top, p_other.top), std::max(right, p_other.right),
                std::max(bottom, p_other.bottom)};
    }
    TsBitmapEffectsEdges Move(int64_t p_dx, int64_t p_dy) const
    {
        return {left + p_dx, top + p_dy, right + p_dx, bottom + p_dy};
    }
    TsBitmapEffectsEdges Grow(int64_t p_by) const { return {left - p_by, top - p_by, right + p_by, bottom + p_by}; }
};
} // namespace

static TsBitmapEffectsEdges TsBitmapEffectsEdgesOf(const TsRectangle &p_rect)
{
    // The sums are made in 64 bits, so a far edge beyond the range of a rectangle's own fields is
    // kept exactly.
    return {p_rect.x, p_rect.y, int64_t(p_rect.x) + p_rect.width, int64_t(p_rect.y) + p_rect.height};
}

TsRectangle TsBitmapEffectsComputeClip(const TsBitmapEffects *p_effects, const TsRectangle &p_object,
                                       const TsRectangle &p_dirty)
{
    const TsBitmapEffectsEdges R = TsBitmapEffectsEdgesOf(p_object), D = TsBitmapEffectsEdgesOf(p_dirty);
    // The part of the object that is dirty in its own right. It may be empty, with inverted edges;
    // Unite then drops it in favour of the first effect's part that is not.
    TsBitmapEffectsEdges t_clip = D.Intersect(R);
    // Reading null as no flags lets the loops below skip every effect, so p_effects is
    // dereferenced only when it exists.
    uint32_t t_flags = p_effects != nullptr ? p_effects->flags : 0;
    // What lies beyond a dirty rectangle reaches into it through a blur or
    // a glow of the effect's size, even where that rectangle does not meet
    // the object: the rectangle (moved back by a shadow's offset) is grown
    // before it is cut to the object.
    for (uint32_t t_type : {kTsBitmapEffectTypeDropShadow, kTsBitmapEffectTypeInnerShadow})
    {
        if ((t_flags & (1u << t_type)) == 0)
            continue;
        const TsBitmapEffect &t_shadow = p_effects->effects[t_type];
        int64_t t_dx, t_dy;
        TsBitmapEffectsShadowOffset(t_shadow, t_dx, t_dy);
        // Works backwards from the screen: a shadow pixel in the dirty area comes from an object
        // pixel one offset earlier, give or take the blur. With an object of 100 by 100 at 0, 0, a
        // dirty 10 by 10 at 103, 50 and the default shadow, the dirty area moves to 100, 46, grows
        // by 5 and is cut to x 95, y 41, 5 by 20, although it never touches the object.
        t_clip = t_clip.Unite(D.Move(-t_dx, -t_dy).Grow(TsBits(t_shadow.packed, 7, 8)).Intersect(R));
    }
    for (uint32_t t_type : {kTsBitmapEffectTypeOuterGlow, kTsBitmapEffectTypeInnerGlow})
    {
        if ((t_flags & (1u << t_type)) == 0)
            continue;
        // A glow has no offset, so the dirty rectangle is only grown by the glow's size before it
        // is cut.
        t_clip = t_clip.Unite(D.Grow(TsBits(p_effects->effects[t_type].packed, 7, 8)).Intersect(R));
    }
    t_clip = t_clip.Intersect(R);
    // This has to come before the conversion below: inverted edges give a negative extent, which
    // would turn into a large unsigned width or height.
    if (t_clip.IsEmpty())
        return TsRectangle{p_object.x, p_object.y, 0, 0};
    // Within the object rectangle, so within what a rectangle holds.
    return TsRectangle{int16_t(t_clip.left), int16_t(t_clip.top), uint16_t(t_clip.right - t_clip.left),
                       uint16_t(t_clip.bottom - t_clip.top)};
}

void TsBitmapEffectsScale(TsBitmapEffects *p_effects, uint32_t p_factor)
{
    if (p_effects == nullptr)
        return;
    // Stops before the overlay, which is the last index and has neither size nor distance.
    for (uint32_t t_type = 0; t_type < kTsBitmapEffectTypeColorOverlay; t_type++)
    {
        if ((p_effects->flags & (1u << t_type)) == 0)
            continue;
        TsBitmapEffect &t_effect = p_effects->effects[t_type];
        // The product is made in 64 bits and capped before it is stored: size 200 with factor 2 is
        // 400, stored as 255. Without the cap the extra bit would run into the spread field just
        // above.
        uint64_t t_size = std::min<uint64_t>(uint64_t(TsBits(t_effect.packed, 7, 8)) * p_factor, 255);
        t_effect.packed = (t_effect.packed & ~(0xFFu << 7)) | uint32_t(t_size) << 7;
        if (t_type == kTsBitmapEffectTypeDropShadow || t_type == kTsBitmapEffectTypeInnerShadow)
        {
            // The same care for the 15-bit distance, whose upper neighbour is the knockout bit;
            // the mask below keeps that bit as it was.
            uint64_t t_distance = std::min<uint64_t>(uint64_t(TsBits(t_effect.offset, 0, 15)) * p_factor, 32767);
            t_effect.offset = (t_effect.offset & ~0x7FFFu) | uint32_t(t_distance);
        }
    }
}

// [SECTION] Reading for the drawing contexts

// Hands the drawing floor a record's presence word and each effect's three
// words in record order; installed at program start.
static void TsBitmapEffectsReadForDrawing(const TsBitmapEffects *p_effects, uint32_t &r_flags, uint32_t (&r_words)[5][3])
{
    // Unlike the bounds and clip functions, this one needs a record that is not null. Words of
    // absent effects are handed over as well, so the receiver must go by r_flags to know which
    // rows count.
    r_flags = p_effects->flags;
    for (int i = 0; i < kTsBitmapEffectTypeCount; i++)
    {
        r_words[i][0] = p_effects->effects[i].color;
        r_words[i][1] = p_effects->effects[i].packed;
        r_words[i][2] = p_effects->effects[i].offset;
    }
}

void TsBitmapEffectsInstallHooks()
{
    // These are plain assignments of function addresses, so calling this again changes nothing.
    // The signatures here must stay in step with the hook declarations.
    Tscontextreadbitmapeffectshook = TsBitmapEffectsReadForDrawing;
    Tscontextbitmapeffectsboundshook = TsBitmapEffectsComputeBounds;
    Tscontextbitmapeffectscliphook = TsBitmapEffectsComputeClip;
}

bool TsBitmapEffectsIsInteriorOnly(const TsBitmapEffects *p_effects)
{
    if (p_effects == nullptr)
        return true;
    // Bits 0 and 2, so the mask is 5. Flags 0x1A (inner shadow, inner glow and overlay) share no
    // bit with it and answer true.
    uint32_t t_exterior = (1u << kTsBitmapEffectTypeDropShadow) | (1u << kTsBitmapEffectTypeOuterGlow);
    return (p_effects->flags & t_exterior) == 0;
}

// [SECTION] Script properties

// The first property id of the five effects; an effect's id minus this is
// its index.
constexpr uint32_t kTsBitmapEffectsFirstProperty = 649;

// The numbers are the values kept in the record's four-bit blend field and in streams, so they
// cannot be renumbered freely. They are not consecutive, so an element's position in the table is
// not its value.
static const TsExecEnumTypeElementInfo kTsBitmapEffectBlendModeElements[] = {
    {"normal", 0, false},
    {"multiply", 1, false},
    {"colordodge", 6, false},
};
// The count given here must match the number of elements in the table; the same goes for the two
// types below.
const TsExecEnumTypeInfo kTsInterfaceBitmapEffectBlendModeTypeInfo = {"Interface.BitmapEffectBlendMode", 3,
                                                                      kTsBitmapEffectBlendModeElements};

// Stored in three bits, so a new filter's number must not exceed 7.
static const TsExecEnumTypeElementInfo kTsBitmapEffectFilterElements[] = {
    {"gaussian", 0, false},
    {"box1pass", 1, false},
    {"box2pass", 2, false},
    {"box3pass", 3, false},
};
const TsExecEnumTypeInfo kTsInterfaceBitmapEffectFilterTypeInfo = {"Interface.BitmapEffectFilter", 4,
                                                                   kTsBitmapEffectFilterElements};

// Stored in a single bit, so there is no room for a third source.
static const TsExecEnumTypeElementInfo kTsBitmapEffectSourceElements[] = {
    {"edge", 0, false},
    {"center", 1, false},
};
const TsExecEnumTypeInfo kTsInterfaceBitmapEffectSourceTypeInfo = {"Interface.BitmapEffectSource", 2,
                                                                   kTsBitmapEffectSourceElements};

namespace
{
enum TsBitmapEffectProperty
{
    // These values are only compared and switched on, never stored or used as an index, so their
    // order carries no meaning.
    kTsBitmapEffectPropertyColor,
    kTsBitmapEffectPropertyOpacity,
    kTsBitmapEffectPropertyBlendMode,
    kTsBitmapEffectPropertyFilter,
    kTsBitmapEffectPropertySize,
    kTsBitmapEffectPropertySpread,
    kTsBitmapEffectPropertyRange,
    kTsBitmapEffectPropertyKnockOut,
    kTsBitmapEffectPropertyDistance,
    kTsBitmapEffectPropertyAngle,
    kTsBitmapEffectPropertySource,
};

struct TsBitmapEffectPropertyRow
{
    const char *key;
    TsBitmapEffectProperty property;
    uint32_t mask; // the effects that have the key, 1 << TsBitmapEffectType
};

// Masks over the effect bits: 0x03 is bits 0 and 1, the two shadows, and 0x0C is bits 2 and 3, the
// two glows. They are written as literals and must follow any change to TsBitmapEffectType.
constexpr uint32_t kTsAllEffects = 0x1F;
constexpr uint32_t kTsShadows = 0x03;
constexpr uint32_t kTsGlows = 0x0C;

// In the order an array read back is filled.
const TsBitmapEffectPropertyRow kTsBitmapEffectProperties[] = {
    {"color", kTsBitmapEffectPropertyColor, kTsAllEffects},
    {"opacity", kTsBitmapEffectPropertyOpacity, kTsAllEffects},
    {"blendmode", kTsBitmapEffectPropertyBlendMode, kTsAllEffects},
    {"filter", kTsBitmapEffectPropertyFilter, kTsShadows | kTsGlows},
    {"size", kTsBitmapEffectPropertySize, kTsShadows | kTsGlows},
    {"spread", kTsBitmapEffectPropertySpread, kTsShadows | kTsGlows},
    {"range", kTsBitmapEffectPropertyRange, kTsGlows},
    {"knockout", kTsBitmapEffectPropertyKnockOut, 1u << kTsBitmapEffectTypeDropShadow},
    {"distance", kTsBitmapEffectPropertyDistance, kTsShadows},
    {"angle", kTsBitmapEffectPropertyAngle, kTsShadows},
    {"source", kTsBitmapEffectPropertySource, 1u << kTsBitmapEffectTypeInnerGlow},
};

// A bit field of one of an effect's words.
struct TsBitField
{
    // A pointer to member that picks the colour, packed or offset word, which lets one getter and
    // one setter serve every key.
    uint32_t TsBitmapEffect::*word;
    uint32_t shift;
    uint32_t width;
};

// Where a key lives (range and angle share bits: no effect has both).
TsBitField TsBitmapEffectField(TsBitmapEffectProperty p_property)
{
    switch (p_property)
    {
    case kTsBitmapEffectPropertyOpacity:
        return {&TsBitmapEffect::color, 24, 8};
    case kTsBitmapEffectPropertyBlendMode:
        return {&TsBitmapEffect::packed, 0, 4};
    case kTsBitmapEffectPropertyFilter:
        return {&TsBitmapEffect::packed, 4, 3};
    case kTsBitmapEffectPropertySize:
        return {&TsBitmapEffect::packed, 7, 8};
    case kTsBitmapEffectPropertySpread:
        return {&TsBitmapEffect::packed, 15, 8};
    case kTsBitmapEffectPropertyRange:
        return {&TsBitmapEffect::packed, 23, 8};
    case kTsBitmapEffectPropertyAngle:
        return {&TsBitmapEffect::packed, 23, 9};
    case kTsBitmapEffectPropertySource:
        return {&TsBitmapEffect::packed, 31, 1};
    case kTsBitmapEffectPropertyDistance:
        return {&TsBitmapEffect::offset, 0, 15};
    case kTsBitmapEffectPropertyKnockOut:
        return {&TsBitmapEffect::offset, 15, 1};
    case kTsBitmapEffectPropertyColor:
        break;
    }
    // The colour is the low 24 bits only; opacity is the top byte of the same word, so setting one
    // leaves the other alone.
    return {&TsBitmapEffect::color, 0, 24};
}

uint32_t TsFieldGet(const TsBitmapEffect &p_effect, const TsBitField &p_field)
{
    return TsBits(p_effect.*p_field.word, p_field.shift, p_field.width);
}

// Stores [p_value] into the field; true when the bits changed.
bool TsFieldSet(TsBitmapEffect &x_effect, const TsBitField &p_field, uint32_t p_value)
{
    // A full-width field needs its own case because shifting 1u by 32 is undefined.
    uint32_t t_mask = (p_field.width == 32 ? 0xFFFFFFFFu : ((1u << p_field.width) - 1)) << p_field.shift;
    // The value is cut to the field, so it cannot disturb its neighbours, but one that is too
    // large loses its high bits; callers limit it first. Changing size 5 to 10 in 0x2B0 clears
    // bits 7-14, leaving 0x30, and adds 0x500 to give 0x530.
    uint32_t t_new = (x_effect.*p_field.word & ~t_mask) | ((p_value << p_field.shift) & t_mask);
    if (t_new == x_effect.*p_field.word)
        return false;
    x_effect.*p_field.word = t_new;
    return true;
}

// An effect made by setting a property of an effect that had none.
TsBitmapEffect TsBitmapEffectDefault(TsBitmapEffectType p_type)
{
    // Black with opacity 0xBF, which is 191 of 255 or about three quarters. The overlay needs
    // nothing more, as its blend mode 0 is "normal".
    TsBitmapEffect t_effect = {0xBF000000u, 0, 0};
    if (p_type == kTsBitmapEffectTypeColorOverlay)
        return t_effect;
    // Blend "normal", filter "box3pass", size 5, spread 0.
    t_effect.packed = (3u << 4) | (5u << 7);
    // The top nine bits of the packed word depend on the kind. A shadow ends up as 0x1E0002B0 with
    // offset 0x8005; for a glow, 255 fills bits 23-30 and leaves bit 31, the source, at 0.
    if (TsBitmapEffectIsShadow(p_type))
    {
        t_effect.packed |= 60u << 23;  // angle
        t_effect.offset = 5u | (1u << 15); // distance 5, knockout
    }
    else
        t_effect.packed |= 255u << 23; // range 255, source "edge"
    return t_effect;
}

// Null means that the key is not an enumeration. Reading and storing both use this to choose their
// conversion, so a new enumerated key has to be added here.
const TsExecEnumTypeInfo *TsBitmapEffectEnumInfo(TsBitmapEffectProperty p_property)
{
    switch (p_property)
    {
    case kTsBitmapEffectPropertyBlendMode:
        return &kTsInterfaceBitmapEffectBlendModeTypeInfo;
    case kTsBitmapEffectPropertyFilter:
        return &kTsInterfaceBitmapEffectFilterTypeInfo;
    case kTsBitmapEffectPropertySource:
        return &kTsInterfaceBitmapEffectSourceTypeInfo;
    default:
        return nullptr;
    }
}

// Finds [p_key] for effect [p_type]; adds error 686 or 687 and answers null
// when it is refused.
const TsBitmapEffectPropertyRow *TsBitmapEffectFindKey(TsNameRef p_key, TsBitmapEffectType p_type)
{
    // The name is matched first, without regard to case, and the mask is checked after. "Range"
    // asked of a drop shadow is therefore a known key the effect lacks, while a name in no row
    // gets the other error.
    for (const TsBitmapEffectPropertyRow &t_row : kTsBitmapEffectProperties)
        if (TsNameIsEqualToCString(p_key, t_row.key, kTsUnicodeCompareOptionCaseless))
        {
            if ((t_row.mask & (1u << p_type)) != 0)
                return &t_row;
            Tseerror->add(kTsExecErrorBitmapEffectKeyAbsent, 0, 0, p_key);
            return nullptr;
        }
    Tseerror->add(kTsExecErrorBitmapEffectKey, 0, 0, p_key);
    return nullptr;
}

// Whether [p_key] names a key: null and the empty name ask for the whole
// effect.
bool TsBitmapEffectHasKey(TsNameRef p_key)
{
    // Both callers use this test to choose between one key and the whole effect, so reading and
    // setting agree on what an empty key means.
    return p_key != nullptr && !TsNameIsEmpty(p_key);
}

// The effect index of property [p_property]; false for an id that names no
// effect.
bool TsBitmapEffectTypeOf(uint32_t p_property, TsBitmapEffectType &r_type)
{
    // The range check comes first because the subtraction is unsigned and would wrap for a smaller
    // id. The ids run from 649 to 653; 651, for example, gives index 2, the outer glow.
    if (p_property < kTsBitmapEffectsFirstProperty ||
        p_property >= kTsBitmapEffectsFirstProperty + kTsBitmapEffectTypeCount)
        return false;
    r_type = TsBitmapEffectType(p_property - kTsBitmapEffectsFirstProperty);
    return true;
}
} // namespace

static void TsBitmapEffectFetchProperty(TsExecContext &ctxt, const TsBitmapEffect &p_effect, TsBitmapEffectType p_type,
                                        TsBitmapEffectProperty p_property, TsExecValue &r_value)
{
    if (p_property == kTsBitmapEffectPropertyColor)
    {
        TsColor t_color = {};
        // Multiplying by 257 repeats the byte in both halves of 16 bits, so 0xFF becomes 0xFFFF
        // and 0x80 becomes 0x8080. Storing takes the high byte back, so a colour read and set
        // again is unchanged.
        t_color.red = uint16_t(TsBits(p_effect.color, 16, 8) * 257);
        t_color.green = uint16_t(TsBits(p_effect.color, 8, 8) * 257);
        t_color.blue = uint16_t(TsBits(p_effect.color, 0, 8) * 257);
        // The pixel is given full alpha; the effect's opacity is a key of its own and does not
        // appear in the colour.
        t_color.pixel = 0xFF000000u | (p_effect.color & 0xFFFFFFu);
        r_value.color_value = t_color;
        r_value.type = kTsExecValueTypeColor;
        return;
    }
    uint32_t t_bits = TsFieldGet(p_effect, TsBitmapEffectField(p_property));
    if (const TsExecEnumTypeInfo *t_info = TsBitmapEffectEnumInfo(p_property))
    {
        // Formatting can put the context in the error state, which is why callers test ctxt after
        // fetching rather than expect a result from this function.
        TsExecFormatEnum(ctxt, t_info, int32_t(t_bits), r_value);
        return;
    }
    if (p_property == kTsBitmapEffectPropertyKnockOut)
    {
        r_value.bool_value = t_bits != 0;
        r_value.type = kTsExecValueTypeBool;
        return;
    }
    r_value.uint_value = t_bits;
    r_value.type = kTsExecValueTypeUInt;
}

// Converts and stores one key, consuming [p_value]; false (the effect as it
// was) when the value does not convert, with the context in the error state.
static bool TsBitmapEffectStoreProperty(TsExecContext &ctxt, TsBitmapEffect &x_effect, TsBitmapEffectType p_type,
                                        TsBitmapEffectProperty p_property, TsExecValue p_value, bool &x_changed)
{
    if (p_property == kTsBitmapEffectPropertyColor)
    {
        TsColor t_color = {};
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeColor, &t_color);
        if (ctxt.HasError())
            return false;
        // Keeps the high byte of each 16-bit channel, so 0x1234 is stored as 0x12.
        uint32_t t_rgb = (uint32_t(t_color.red >> 8) << 16) | (uint32_t(t_color.green >> 8) << 8) | (t_color.blue >> 8);
        // The flag is combined with or, never assigned: when an array sets several keys, a later
        // unchanged one must not hide an earlier change.
        x_changed |= TsFieldSet(x_effect, {&TsBitmapEffect::color, 0, 24}, t_rgb);
        return true;
    }
    TsBitField t_field = TsBitmapEffectField(p_property);
    uint32_t t_bits = 0;
    if (const TsExecEnumTypeInfo *t_info = TsBitmapEffectEnumInfo(p_property))
    {
        int32_t t_value = 0;
        TsExecParseEnum(ctxt, t_info, p_value, t_value);
        if (ctxt.HasError())
            return false;
        t_bits = uint32_t(t_value);
    }
    else if (p_property == kTsBitmapEffectPropertyKnockOut)
    {
        bool t_value = false;
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeBool, &t_value);
        if (ctxt.HasError())
            return false;
        t_bits = t_value ? 1 : 0;
    }
    else
    {
        uint32_t t_value = 0;
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeUInt, &t_value);
        if (ctxt.HasError())
            return false;
        // Values are brought into range before TsFieldSet, which would merely drop the high bits
        // and turn a size of 256 into 0. An angle wraps, so 400 becomes 40; a distance stops at
        // 32767; opacity, size, spread and range stop at 255.
        if (p_property == kTsBitmapEffectPropertyAngle)
            t_bits = t_value % 360;
        else if (p_property == kTsBitmapEffectPropertyDistance)
            t_bits = std::min<uint32_t>(t_value, 32767);
        else
            t_bits = std::min<uint32_t>(t_value, 255);
    }
    x_changed |= TsFieldSet(x_effect, t_field, t_bits);
    return true;
}

bool TsBitmapEffectsGetProperty(TsExecContext &ctxt, const TsBitmapEffects *p_effects, TsNameRef p_key,
                                uint32_t p_property, TsExecValue &r_value)
{
    TsBitmapEffectType t_type;
    // An id outside the five effects answers false without adding an error.
    if (!TsBitmapEffectTypeOf(p_property, t_type))
        return false;
    bool t_present = p_effects != nullptr && (p_effects->flags & (1u << t_type)) != 0;
    if (TsBitmapEffectHasKey(p_key))
    {
        // The key is checked before the effect's presence matters, so a wrong key is refused even
        // when the effect is absent.
        const TsBitmapEffectPropertyRow *t_row = TsBitmapEffectFindKey(p_key, t_type);
        if (t_row == nullptr)
            return false;
        if (!t_present)
        {
            // The shared empty string is retained because the caller receives a reference of its
            // own to release.
            r_value.stringref_value = TsValueRetain(kTsEmptyString);
            r_value.type = kTsExecValueTypeStringRef;
            return true;
        }
        TsBitmapEffectFetchProperty(ctxt, p_effects->effects[t_type], t_type, t_row->property, r_value);
        return !ctxt.HasError();
    }
    if (!t_present)
    {
        r_value.stringref_value = TsValueRetain(kTsEmptyString);
        r_value.type = kTsExecValueTypeStringRef;
        return true;
    }
    TsArrayRef t_array = nullptr;
    if (!TsArrayCreateMutable(t_array))
        return false;
    bool t_ok = true;
    for (const TsBitmapEffectPropertyRow &t_row : kTsBitmapEffectProperties)
    {
        if (!t_ok)
            break;
        // Only keys the effect has go into the array, so a colour overlay yields just color,
        // opacity and blendmode.
        if ((t_row.mask & (1u << t_type)) == 0)
            continue;
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        TsBitmapEffectFetchProperty(ctxt, p_effects->effects[t_type], t_type, t_row.property, t_value);
        TsValueRef t_generic = nullptr;
        if (!ctxt.HasError())
            TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_generic);
        else
            TsExecTypeRelease(t_value);
        TsNameRef t_key = nullptr;
        // The tests run in order and stop at the first failure, so nothing is stored unless both
        // the converted value and its key exist.
        t_ok = !ctxt.HasError() && t_generic != nullptr && TsNameCreateWithCString(t_row.key, t_key) &&
               TsArrayStoreValue(t_array, ctxt.GetCaseSensitive(), t_key, t_generic);
        // The references made in this pass are given up whether or not the store succeeded.
        TsValueRelease(t_key);
        TsValueRelease(t_generic);
    }
    if (!t_ok)
    {
        // A partly filled array is dropped, and r_value is left unset.
        TsValueRelease(t_array);
        return false;
    }
    // The array's reference passes to r_value, so it is not released here.
    r_value.arrayref_value = t_array;
    r_value.type = kTsExecValueTypeArrayRef;
    return true;
}

// The array a whole-effect value holds, taking the value over; null for a
// value that is empty or no array, which removes the effect.
static TsArrayRef TsBitmapEffectsArrayOf(TsExecValue &x_value)
{
    TsValueRef t_value = TsExecTypeBoxInPlace(x_value);
    TsArrayRef t_array = nullptr;
    // An array without elements counts as no array, so setting one removes the effect just as an
    // empty string does.
    if (t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeArray &&
        !TsArrayIsEmpty(static_cast<TsArrayRef>(t_value)))
        t_array = static_cast<TsArrayRef>(TsValueRetain(t_value));
    // Must come after the retain above: t_value is still held by x_value, and the returned array
    // needs a reference that outlives it. The caller releases that one.
    TsExecTypeRelease(x_value);
    return t_array;
}

bool TsBitmapEffectsSetProperty(TsExecContext &ctxt, TsBitmapEffects *&x_effects, TsNameRef p_key,
                                uint32_t p_property, TsExecValue p_value, bool &r_dirty)
{
    // Cleared first, so every early return reports an unchanged record.
    r_dirty = false;
    TsBitmapEffectType t_type;
    if (!TsBitmapEffectTypeOf(p_property, t_type))
    {
        // The value belongs to this function, so exits that never use it must release it.
        TsExecTypeRelease(p_value);
        return false;
    }
    uint32_t t_bit = 1u << t_type;
    bool t_present = x_effects != nullptr && (x_effects->flags & t_bit) != 0;
    bool t_keyed = TsBitmapEffectHasKey(p_key);

    const TsBitmapEffectPropertyRow *t_row = nullptr;
    TsArrayRef t_array = nullptr;
    if (t_keyed)
    {
        t_row = TsBitmapEffectFindKey(p_key, t_type);
        if (t_row == nullptr)
        {
            TsExecTypeRelease(p_value);
            return false;
        }
    }
    else
    {
        // Takes p_value over whatever it holds, so the paths below have only t_array left to
        // release.
        t_array = TsBitmapEffectsArrayOf(p_value);
        if (t_array == nullptr)
        {
            // Removing the effect.
            if (!t_present)
                return true;
            // Only the presence bit is cleared and the words stay behind, but setting the effect
            // again starts from the defaults because it goes by this bit.
            x_effects->flags &= ~t_bit;
            if (x_effects->flags == 0)
            {
                // A record without effects is not kept: null stands for that state, and the
                // caller's pointer is cleared with it.
                TsBitmapEffectsFinalize(x_effects);
                x_effects = nullptr;
            }
            r_dirty = true;
            return true;
        }
    }

    // All changes go to this copy, which reaches the record only at the end. If the third key of
    // an array does not convert, the first two are dropped with it.
    TsBitmapEffect t_effect = t_present ? x_effects->effects[t_type] : TsBitmapEffectDefault(t_type);
    // Creating an effect is a change in itself, so setting size to 5 on an absent effect counts
    // although 5 is the default.
    bool t_changed = !t_present;
    bool t_stored = true;
    if (t_keyed)
        t_stored = TsBitmapEffectStoreProperty(ctxt, t_effect, t_type, t_row->property, p_value, t_changed);
    else
    {
        // Walks the table rather than the array, so elements under other names are ignored without
        // an error. Keys missing from the array keep their present or default value.
        for (const TsBitmapEffectPropertyRow &t_each : kTsBitmapEffectProperties)
        {
            if (!t_stored)
                break;
            if ((t_each.mask & t_bit) == 0)
                continue;
            TsNameRef t_key = nullptr;
            if (!TsNameCreateWithCString(t_each.key, t_key))
            {
                t_stored = false;
                break;
            }
            TsValueRef t_element = nullptr;
            if (TsArrayFetchValue(t_array, false, t_key, t_element))
            {
                TsExecValue t_value = {};
                // Storing consumes the value it is given, while t_element still belongs to the
                // array, so an extra reference is handed over.
                TsExecTypeSetValueRef(t_value, TsValueRetain(t_element));
                t_stored = TsBitmapEffectStoreProperty(ctxt, t_effect, t_type, t_each.property, t_value, t_changed);
            }
            TsValueRelease(t_key);
        }
        TsValueRelease(t_array);
    }
    // A value that does not convert leaves the effect as it was.
    if (!t_stored)
        return true;
    // Writing values the effect already has ends here with r_dirty false, which spares a redraw. A
    // failed conversion above also answers true; its error is in the context.
    if (!t_changed)
        return true;
    if (x_effects == nullptr)
    {
        // The parentheses zero the whole record, so the effects not being set have defined words.
        x_effects = new (std::nothrow) TsBitmapEffects();
        if (x_effects == nullptr)
            return false;
        x_effects->flags = 0;
    }
    // The bit and the words are set together, after the last step that can fail, so a present bit
    // always has a complete effect behind it.
    x_effects->flags |= t_bit;
    x_effects->effects[t_type] = t_effect;
    r_dirty = true;
    return true;
}
