// The bitmap-effects record of a control: up to five effects (drop shadow,
// inner shadow, outer glow, inner glow, colour overlay), its form in the
// object part of a record's extended block, and how far the effects reach
// beyond the control. Drawing them is the drawing layer's work.

#ifndef TS_OBJECTS_BITMAP_EFFECTS_H
#define TS_OBJECTS_BITMAP_EFFECTS_H

#include "objects/object_stream.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsExecContext;
struct TsExecValue;

// The index of each effect, which is also its presence bit.
enum TsBitmapEffectType
{
    kTsBitmapEffectTypeDropShadow = 0,
    kTsBitmapEffectTypeInnerShadow = 1,
    kTsBitmapEffectTypeOuterGlow = 2,
    kTsBitmapEffectTypeInnerGlow = 3,
    kTsBitmapEffectTypeColorOverlay = 4,
    kTsBitmapEffectTypeCount = 5,
};

// One effect as three words, read by kind:
//   color:  bits 0-23 0xRRGGBB, 24-31 opacity;
//   packed: 0-3 blend mode; shadows and glows 4-6 filter, 7-14 size,
//           15-22 spread; shadows 23-31 angle; glows 23-30 range, 31 source;
//   offset: shadows 0-14 distance, 15 knockout.
struct TsBitmapEffect
{
    uint32_t color;
    uint32_t packed;
    uint32_t offset;
};

struct TsBitmapEffects
{
    uint32_t flags; // presence bits, 1 << TsBitmapEffectType
    TsBitmapEffect effects[kTsBitmapEffectTypeCount];
};

// Frees a record (null is nothing).
void TsBitmapEffectsFinalize(TsBitmapEffects *p_effects);
// [r_copy] becomes a new copy of [p_effects], or null for null; false when
// memory runs out.
bool TsBitmapEffectsCopy(const TsBitmapEffects *p_effects, TsBitmapEffects *&r_copy);
// The byte length of the record in an object stream.
uint32_t TsBitmapEffectsWeigh(const TsBitmapEffects *p_effects);
// Writes the record; the first failing write's status, else IO_NORMAL.
IO_stat TsBitmapEffectsPickle(const TsBitmapEffects *p_effects, TsObjectOutputStream &p_stream);
// Reads a record into a new block for [r_effects] (any record there is
// freed); on failure [r_effects] is untouched and the read's status is
// returned. Bytes a newer writer added after the known effects are skipped.
IO_stat TsBitmapEffectsUnpickle(TsBitmapEffects *&r_effects, TsObjectInputStream &p_stream);
// Whether every effect of [p_effects] stays inside the control's shape (no
// drop shadow, no outer glow); no effects count as inside.
bool TsBitmapEffectsIsInteriorOnly(const TsBitmapEffects *p_effects);
// [p_rect] grown to what a drop shadow and an outer glow reach.
TsRectangle TsBitmapEffectsComputeBounds(const TsBitmapEffects *p_effects, const TsRectangle &p_rect);
// The part of the object rectangle [p_object] that must be drawn again so
// that its effects show correctly within the dirty rectangle [p_dirty]: the
// dirty part of the object, the part whose shadows fall into the dirty
// rectangle (moved back by each shadow's offset, widened by its blur) and
// the part within a glow's size of it. Empty when nothing needs drawing;
// with no effects, the dirty part of the object.
TsRectangle TsBitmapEffectsComputeClip(const TsBitmapEffects *p_effects, const TsRectangle &p_object,
                                       const TsRectangle &p_dirty);
// Installs the drawing floor's bitmap-effects hooks (rendering/hooks.h):
// TsObjectsInstallHooks calls it.
void TsBitmapEffectsInstallHooks();
// Every present effect's size multiplied by [p_factor] (at most 255), and
// the shadows' distances (at most 32767); null is left alone.
void TsBitmapEffectsScale(TsBitmapEffects *p_effects, uint32_t p_factor);

// The script side of the five effects. [p_property] is the property id of
// an effect (649 drop shadow to 653 colour overlay, the effect index plus
// 649); [p_key] one of its keys ("color", "opacity", "blendmode", "filter",
// "size", "spread", "range", "knockout", "distance", "angle", "source"), or
// null or empty for the effect as an array.
//
// Reads an effect or one key; an absent effect reads as the empty string.
// False, with error 686 (unknown key) or 687 (a key the effect lacks) added
// to Tseerror, when the key is refused.
bool TsBitmapEffectsGetProperty(TsExecContext &ctxt, const TsBitmapEffects *p_effects, TsNameRef p_key,
                                uint32_t p_property, TsExecValue &r_value);
// Sets an effect or one key, consuming [p_value]. Without a key, a value that
// is empty or no array removes the effect; a key of an absent effect, or an
// array, creates it from the defaults first. [r_dirty] tells whether the
// record changed (and the control must be drawn again). The record may be
// made, replaced or freed (null once no effect is left). False when the key
// is refused (errors 686, 687), with the record unchanged.
bool TsBitmapEffectsSetProperty(TsExecContext &ctxt, TsBitmapEffects *&x_effects, TsNameRef p_key,
                                uint32_t p_property, TsExecValue p_value, bool &r_dirty);

#endif
