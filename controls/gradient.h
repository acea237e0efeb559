// Gradient fills of graphics: the record a graphic keeps for its fill and
// its outline (created at the graphic's rectangle, copied, freed), its view
// as a script array of nine keys, the ramp text of its colour stops and its
// stored form in a graphic's extended block.

#ifndef TS_CONTROLS_GRADIENT_H
#define TS_CONTROLS_GRADIENT_H

#include "rendering/context.h"
#include "script/property_info.h"
#include "system/system.h"

class TsObjectInputStream;
class TsObjectOutputStream;

// The keys of the script array, in table order.
enum TsGradientFillProperty : uint32_t
{
    kTsGradientFillPropertyType = 0,
    kTsGradientFillPropertyRamp = 1,
    kTsGradientFillPropertyFrom = 2,
    kTsGradientFillPropertyTo = 3,
    kTsGradientFillPropertyVia = 4,
    kTsGradientFillPropertyQuality = 5,
    kTsGradientFillPropertyMirror = 6,
    kTsGradientFillPropertyRepeat = 7,
    kTsGradientFillPropertyWrap = 8,
};

// The most stops a ramp holds.
constexpr uint32_t kTsGradientFillMaxStops = 255;
// The memo x that marks the scaling memo as not taken.
constexpr int16_t kTsGradientFillMemoNotTaken = -32768;

extern const TsExecEnumTypeInfo kTsInterfaceGradientFillKindTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceGradientFillQualityTypeInfo;

// [SECTION] Fields

inline void TsGradientFillSetKind(TsGradientFill &x_record, uint32_t p_kind)
{
    x_record.flags = uint16_t((x_record.flags & ~0x0Fu) | (p_kind & 0x0F));
}
inline void TsGradientFillSetQuality(TsGradientFill &x_record, uint32_t p_quality)
{
    x_record.flags = uint16_t((x_record.flags & ~0x30u) | ((p_quality & 0x03) << 4));
}
inline void TsGradientFillSetMirror(TsGradientFill &x_record, bool p_mirror)
{
    x_record.flags = uint16_t(p_mirror ? x_record.flags | 0x40u : x_record.flags & ~0x40u);
}
inline void TsGradientFillSetWrap(TsGradientFill &x_record, bool p_wrap)
{
    x_record.flags = uint16_t(p_wrap ? x_record.flags | 0x80u : x_record.flags & ~0x80u);
}
inline void TsGradientFillSetRepeat(TsGradientFill &x_record, uint32_t p_repeat)
{
    x_record.flags = uint16_t((x_record.flags & 0xFFu) | ((p_repeat & 0xFF) << 8));
}
// Marks the scaling memo as not taken, so that the next resize takes one.
inline void TsGradientFillForgetMemo(TsGradientFill &x_record)
{
    x_record.old_origin = {kTsGradientFillMemoNotTaken, kTsGradientFillMemoNotTaken};
}

// [SECTION] Lifetime

// Makes a record with the defaults for [p_rect] (linear, normal quality, one
// repeat, white at 0 to black at 1, from the centre to 7/8 of the width and
// of the height) into [r_record]; false, with [r_record] untouched, when
// memory runs out.
[[nodiscard]] bool TsGradientFillInit(TsGradientFill *&r_record, const TsRectangle &p_rect);
// Frees [p_record] and its ramp; [p_record] is not null.
void TsGradientFillFree(TsGradientFill *p_record);
// A new copy of [p_record] (null for null, or when memory runs out), its
// memo not taken.
TsGradientFill *TsGradientFillCopy(const TsGradientFill *p_record);

// [SECTION] Script view

// The value of key [p_key] of [p_record] (null: the empty string for every
// key). False, with error 664 in Tseerror, for a key outside the table.
[[nodiscard]] bool TsGradientFillGetElement(TsExecContext &ctxt, const TsGradientFill *p_record, TsNameRef p_key,
                                            TsExecValue &r_value);
// The whole record as an array of the nine keys (the empty array for null).
[[nodiscard]] bool TsGradientFillGetProperties(TsExecContext &ctxt, const TsGradientFill *p_record, TsExecValue &r_value);
// Stores [p_value] (consumed) under key [p_key] of the record in [x_slot],
// making one at [p_rect] when the slot is empty; [x_dirty] is set when the
// record was made or changed. False for a key outside the table (error 664,
// nothing changed) and for a ramp text that does not parse (error 661; a
// record made for the call is dropped again). A value of the wrong form
// leaves its conversion error on the context and answers true.
[[nodiscard]] bool TsGradientFillSetElement(TsExecContext &ctxt, TsGradientFill *&x_slot, TsNameRef p_key,
                                            const TsRectangle &p_rect, TsExecValue p_value, bool &x_dirty);
// Sets the record in [x_slot] from an array [p_value] (consumed): the keys
// present are stored, bad ones skipped without error; an empty or non-array
// value or an empty array removes the record. False when the value cannot
// become an array.
[[nodiscard]] bool TsGradientFillSetProperties(TsExecContext &ctxt, TsGradientFill *&x_slot, const TsRectangle &p_rect,
                                               TsExecValue p_value, bool &x_dirty);

// [SECTION] Ramp text

// Replaces the stops in [x_ramp] (a new array, [x_length] of them) with those
// of [p_text], one "offset,red,green,blue[,alpha]" line each, at most 255;
// false when some number was not well formed (the stops are stored anyway,
// such numbers as 0). Stops out of order are sorted by offset.
[[nodiscard]] bool TsGradientFillRampParse(TsGradientFillStop *&x_ramp, uint8_t &x_length, TsStringRef p_text);
// The stops as ramp text, one line each; false when memory runs out.
[[nodiscard]] bool TsGradientFillRampUnparse(const TsGradientFillStop *p_ramp, uint8_t p_length, TsStringRef &r_text);

// [SECTION] Stored form

// The size of the stored form: 15 bytes and 6 a stop.
uint32_t TsGradientFillMeasure(const TsGradientFill *p_record);
IO_stat TsGradientFillSerialize(const TsGradientFill *p_record, TsObjectOutputStream &p_stream);
// Reads the stored form into [x_record] (made by TsGradientFillInit),
// replacing its ramp; stops at the first failed read with its status.
IO_stat TsGradientFillUnserialize(TsGradientFill *x_record, TsObjectInputStream &p_stream);
// The stored form in a new block of [r_size] bytes (the caller frees it with
// TsMemoryDeallocate); null when memory runs out.
uint8_t *TsGradientFillSerialize(const TsGradientFill *p_record, uint32_t &r_size);
// Reads the stored form from the [p_size] bytes at [p_bytes] into
// [x_record], setting [r_size] to the bytes read; false, with the record
// unchanged, when [p_size] does not hold the whole form or memory runs out.
[[nodiscard]] bool TsGradientFillUnserialize(TsGradientFill *x_record, const uint8_t *p_bytes, uint32_t p_size,
                                             uint32_t &r_size);

#endif
