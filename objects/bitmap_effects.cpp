// The bitmap-effects record: its stream form and its bounds.

#include "objects/bitmap_effects.h"

#include "rendering/hooks.h"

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
    uint32_t size;
};
const TsBitmapEffectStreamEntry kTsBitmapEffectStreamOrder[] = {
    {kTsBitmapEffectTypeDropShadow, 10}, {kTsBitmapEffectTypeOuterGlow, 8}, {kTsBitmapEffectTypeInnerShadow, 10},
    {kTsBitmapEffectTypeInnerGlow, 8},   {kTsBitmapEffectTypeColorOverlay, 5},
};

bool TsBitmapEffectIsShadow(TsBitmapEffectType p_type)
{
    return p_type == kTsBitmapEffectTypeDropShadow || p_type == kTsBitmapEffectTypeInnerShadow;
}

uint32_t TsBits(uint32_t p_word, uint32_t p_shift, uint32_t p_width)
{
    return (p_word >> p_shift) & ((1u << p_width) - 1);
}
} // namespace

void TsBitmapEffectsFinalize(TsBitmapEffects *p_effects)
{
    delete p_effects;
}

bool TsBitmapEffectsCopy(const TsBitmapEffects *p_effects, TsBitmapEffects *&r_copy)
{
    if (p_effects == nullptr)
    {
        r_copy = nullptr;
        return true;
    }
    r_copy = new (std::nothrow) TsBitmapEffects(*p_effects);
    return r_copy != nullptr;
}

uint32_t TsBitmapEffectsWeigh(const TsBitmapEffects *p_effects)
{
    uint32_t t_length = 4;
    for (const TsBitmapEffectStreamEntry &t_entry : kTsBitmapEffectStreamOrder)
        if (p_effects != nullptr && (p_effects->flags & (1u << t_entry.type)) != 0)
            t_length += t_entry.size;
    return t_length;
}

IO_stat TsBitmapEffectsPickle(const TsBitmapEffects *p_effects, TsObjectOutputStream &p_stream)
{
    uint32_t t_flags = p_effects != nullptr ? p_effects->flags & 0x1F : 0;
    IO_stat t_stat = p_stream.WriteU16(uint16_t(TsBitmapEffectsWeigh(p_effects)));
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteU16(uint16_t(t_flags));
    for (const TsBitmapEffectStreamEntry &t_entry : kTsBitmapEffectStreamOrder)
    {
        if (t_stat != IO_NORMAL || (t_flags & (1u << t_entry.type)) == 0)
            continue;
        const TsBitmapEffect &t_effect = p_effects->effects[t_entry.type];
        t_stat = p_stream.WriteU32(t_effect.color);
        uint32_t t_blend = TsBits(t_effect.packed, 0, 4);
        if (t_stat != IO_NORMAL)
            break;
        if (t_entry.type == kTsBitmapEffectTypeColorOverlay)
        {
            t_stat = p_stream.WriteU8(uint8_t(t_blend << 4));
            continue;
        }
        uint32_t t_word = (t_blend << 28) | (TsBits(t_effect.packed, 4, 3) << 25) |
                          (TsBits(t_effect.packed, 7, 8) << 17) | (TsBits(t_effect.packed, 15, 8) << 9);
        if (TsBitmapEffectIsShadow(t_entry.type))
        {
            t_word |= TsBits(t_effect.packed, 23, 9);
            t_stat = p_stream.WriteU32(t_word);
            if (t_stat == IO_NORMAL)
                t_stat = p_stream.WriteU16(
                    uint16_t((TsBits(t_effect.offset, 0, 15) << 1) | TsBits(t_effect.offset, 15, 1)));
        }
        else
        {
            t_word |= (TsBits(t_effect.packed, 23, 8) << 1) | TsBits(t_effect.packed, 31, 1);
            t_stat = p_stream.WriteU32(t_word);
        }
    }
    return t_stat;
}

IO_stat TsBitmapEffectsUnpickle(TsBitmapEffects *&r_effects, TsObjectInputStream &p_stream)
{
    TsBitmapEffects t_read = {};
    uint16_t t_length = 0, t_flags = 0;
    IO_stat t_stat = p_stream.ReadU16(t_length);
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.ReadU16(t_flags);
    if (t_stat != IO_NORMAL)
        return t_stat;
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
            t_effect.packed = uint32_t(t_blend >> 4);
            continue;
        }
        uint32_t t_word = 0;
        t_stat = p_stream.ReadU32(t_word);
        if (t_stat != IO_NORMAL)
            return t_stat;
        t_effect.packed = TsBits(t_word, 28, 4) | (TsBits(t_word, 25, 3) << 4) | (TsBits(t_word, 17, 8) << 7) |
                          (TsBits(t_word, 9, 8) << 15);
        if (TsBitmapEffectIsShadow(t_entry.type))
        {
            t_effect.packed |= TsBits(t_word, 0, 9) << 23;
            uint16_t t_offset = 0;
            t_stat = p_stream.ReadU16(t_offset);
            if (t_stat != IO_NORMAL)
                return t_stat;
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
    TsBitmapEffectsFinalize(r_effects);
    r_effects = t_effects;
    return IO_NORMAL;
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
    if (p_effects == nullptr)
        return p_rect;
    int64_t t_left = p_rect.x, t_top = p_rect.y, t_right = t_left + p_rect.width, t_bottom = t_top + p_rect.height;
    int64_t t_edges[4] = {t_left, t_top, t_right, t_bottom};
    if ((p_effects->flags & (1u << kTsBitmapEffectTypeDropShadow)) != 0)
    {
        const TsBitmapEffect &t_shadow = p_effects->effects[kTsBitmapEffectTypeDropShadow];
        double t_angle = TsBits(t_shadow.packed, 23, 9) * M_PI / 180.0;
        double t_distance = TsBits(t_shadow.offset, 0, 15);
        int64_t t_dx = int64_t(std::floor(std::cos(t_angle) * t_distance + 0.5));
        int64_t t_dy = int64_t(std::floor(std::sin(t_angle) * t_distance + 0.5));
        int64_t t_size = TsBits(t_shadow.packed, 7, 8);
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
    int64_t t_w = std::clamp<int64_t>(t_edges[2] - t_x, 0, UINT16_MAX);
    int64_t t_h = std::clamp<int64_t>(t_edges[3] - t_y, 0, UINT16_MAX);
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h)};
}

// [SECTION] Reading for the drawing contexts

// Hands the drawing floor a record's presence word and each effect's three
// words in record order; installed at program start.
static void TsBitmapEffectsReadForDrawing(const TsBitmapEffects *p_effects, uint32_t &r_flags, uint32_t (&r_words)[5][3])
{
    r_flags = p_effects->flags;
    for (int i = 0; i < kTsBitmapEffectTypeCount; i++)
    {
        r_words[i][0] = p_effects->effects[i].color;
        r_words[i][1] = p_effects->effects[i].packed;
        r_words[i][2] = p_effects->effects[i].offset;
    }
}

[[maybe_unused]] static const bool s_bitmap_effects_reader_installed =
    (Tscontextreadbitmapeffectshook = TsBitmapEffectsReadForDrawing, true);

bool TsBitmapEffectsIsInteriorOnly(const TsBitmapEffects *p_effects)
{
    if (p_effects == nullptr)
        return true;
    uint32_t t_exterior = (1u << kTsBitmapEffectTypeDropShadow) | (1u << kTsBitmapEffectTypeOuterGlow);
    return (p_effects->flags & t_exterior) == 0;
}
