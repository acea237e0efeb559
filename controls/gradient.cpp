// Gradient fill records outside drawing: defaults at a rectangle, copies,
// the nine script keys one at a time or as an array, the ramp text and the
// stored form (15 bytes and 6 a stop, big-endian).

#include "controls/gradient.h"

#include "objects/object_stream.h"
#include "script/error_codes.h"
#include "script/globals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// [SECTION] Type information

static const TsExecEnumTypeElementInfo kTsGradientFillKindElements[] = {
    {"linear", kTsGradientFillKindLinear, false}, {"radial", kTsGradientFillKindRadial, false},
    {"conical", kTsGradientFillKindConical, false}, {"diamond", kTsGradientFillKindDiamond, false},
    {"spiral", kTsGradientFillKindSpiral, false}, {"xy", kTsGradientFillKindXY, false},
    {"sqrtxy", kTsGradientFillKindSqrtXY, false}, {"none", kTsGradientFillKindNone, false},
    {"0", kTsGradientFillKindNone, false},
};
// The count must match the rows above. "none" and "0" are two spellings of one kind, so nine rows
// name eight kinds; a row added without raising the 9 would lie beyond the stated count.
const TsExecEnumTypeInfo kTsInterfaceGradientFillKindTypeInfo = {"Interface.GradientFillKind", 9,
                                                                 kTsGradientFillKindElements};

// These values go as they stand into two bits of the stored flags byte, so renumbering them would
// change how saved records read, and a value above 3 would not fit.
static const TsExecEnumTypeElementInfo kTsGradientFillQualityElements[] = {
    {"normal", 0, false},
    {"good", 1, false},
};
const TsExecEnumTypeInfo kTsInterfaceGradientFillQualityTypeInfo = {"Interface.GradientFillQuality", 2,
                                                                    kTsGradientFillQualityElements};

// Ties a script key to its property. One table serves lookup by key, reading all keys into an
// array and storing from an array, so a new key needs a row here and a case in both the fetch and
// the store switch.
struct TsGradientFillPropertyRow
{
    const char *key;
    TsGradientFillProperty property;
};

// Every walk runs from the last row back to the first.
static const TsGradientFillPropertyRow kTsGradientFillProperties[] = {
    {"type", kTsGradientFillPropertyType},       {"ramp", kTsGradientFillPropertyRamp},
    {"from", kTsGradientFillPropertyFrom},       {"to", kTsGradientFillPropertyTo},
    {"via", kTsGradientFillPropertyVia},         {"quality", kTsGradientFillPropertyQuality},
    {"mirror", kTsGradientFillPropertyMirror},   {"repeat", kTsGradientFillPropertyRepeat},
    {"wrap", kTsGradientFillPropertyWrap},
};
// The bound of the walks over the table, kept by hand: too small a number hides the first keys met
// from the end, too large a number reads past the array.
constexpr int32_t kTsGradientFillPropertyCount = 9;

// The nearest single-precision value to 0.000005: the bias that makes every
// ramp offset read back unchanged from its five-decimal text.
constexpr double kTsGradientFillOffsetBias = 4.999999873689376e-6;

// The colour of the last default stop: opaque black.
constexpr uint32_t kTsGradientFillDefaultEndColor = 0xFF000000;

// [SECTION] Lifetime

static bool TsGradientFillNewRamp(uint32_t p_count, TsGradientFillStop *&r_ramp)
{
    r_ramp = nullptr;
    // An empty ramp still owns an array, so that a record always has one.
    return TsMemoryNewArray(p_count == 0 ? 1 : p_count, r_ramp);
}

// Builds a stop of a single colour. The second colour starts equal to the first and the scale at
// 0; neither is written to the stored form, so both loaders come through here to set them again.
static TsGradientFillStop TsGradientFillMakeStop(uint32_t p_offset, uint32_t p_color)
{
    TsGradientFillStop t_stop;
    t_stop.offset = p_offset;
    t_stop.colour = p_color;
    t_stop.second_colour = p_color;
    t_stop.scale = 0;
    return t_stop;
}

// Makes a linear gradient from opaque white to opaque black, with a repeat of 1 and its three
// points placed inside the rectangle. The caller owns the result and frees it with
// TsGradientFillFree; on failure r_record is left untouched.
bool TsGradientFillInit(TsGradientFill *&r_record, const TsRectangle &p_rect)
{
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsGradientFill), t_block))
        return false;
    TsGradientFill *t_record = static_cast<TsGradientFill *>(t_block);
    // The ramp is allocated before any other field is filled in, so a failure here has only the
    // block itself to give back.
    if (!TsGradientFillNewRamp(2, t_record->ramp))
    {
        TsMemoryDelete(t_record);
        return false;
    }
    t_record->flags = 0;
    TsGradientFillSetKind(*t_record, kTsGradientFillKindLinear);
    TsGradientFillSetRepeat(*t_record, 1);
    t_record->ramp_length = 2;
    t_record->ramp[0] = TsGradientFillMakeStop(0, 0xFFFFFFFF);
    t_record->ramp[1] = TsGradientFillMakeStop(65535, kTsGradientFillDefaultEndColor);
    // Widths are widened to 32 bits so that multiplying by 7 cannot overflow 16, and the casts
    // bring negative positions back. A rectangle at 10,20 of 80 by 40 gives the origin 50,40, the
    // primary point 80,40 and the secondary point 50,55.
    uint32_t t_width = p_rect.width, t_height = p_rect.height;
    t_record->origin = {int16_t(p_rect.x + t_width / 2), int16_t(p_rect.y + t_height / 2)};
    t_record->primary = {int16_t(p_rect.x + t_width * 7 / 8), int16_t(p_rect.y + t_height / 2)};
    t_record->secondary = {int16_t(p_rect.x + t_width / 2), int16_t(p_rect.y + t_height * 7 / 8)};
    TsGradientFillForgetMemo(*t_record);
    t_record->old_primary = {0, 0};
    t_record->old_secondary = {0, 0};
    t_record->old_rect = {0, 0, 0, 0};
    r_record = t_record;
    return true;
}

// Frees the ramp first, since its pointer lives in the record. The record must exist: a null
// pointer would be dereferenced here.
void TsGradientFillFree(TsGradientFill *p_record)
{
    TsMemoryDeleteArray(p_record->ramp);
    TsMemoryDelete(p_record);
}

// Makes a deep copy that the caller owns. Null comes back both for a null source and for a failed
// allocation, so a caller that must tell them apart has to test the source itself.
TsGradientFill *TsGradientFillCopy(const TsGradientFill *p_record)
{
    if (p_record == nullptr)
        return nullptr;
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsGradientFill), t_block))
        return nullptr;
    TsGradientFill *t_copy = static_cast<TsGradientFill *>(t_block);
    *t_copy = *p_record;
    // The structure assignment also copied the source's ramp pointer. It is dropped before a new
    // array is requested, so that the two records do not share one ramp and later free it twice.
    t_copy->ramp = nullptr;
    if (!TsGradientFillNewRamp(p_record->ramp_length, t_copy->ramp))
    {
        TsMemoryDelete(t_copy);
        return nullptr;
    }
    if (p_record->ramp_length != 0)
        memcpy(t_copy->ramp, p_record->ramp, sizeof(TsGradientFillStop) * p_record->ramp_length);
    // The memo and the old points and rectangle are not carried over; the copy starts with them
    // reset, just as a newly made record does.
    TsGradientFillForgetMemo(*t_copy);
    t_copy->old_primary = {0, 0};
    t_copy->old_secondary = {0, 0};
    t_copy->old_rect = {0, 0, 0, 0};
    return t_copy;
}

// [SECTION] Ramp text

static bool TsGradientFillIsSpace(char_t p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '\n' || p_char == '\r' || p_char == '\f' || p_char == '\v';
}

// Reads one number at the cursor as the engine's list readers do: white
// space, the number, white space and one comma. A number is well formed
// when it ends at white space, a comma or the end of the text; a malformed
// one counts as 0, clears [x_ok] and leaves the cursor where it was.
static double TsGradientFillReadNumber(const char_t *&x_chars, uint32_t &x_length, bool p_real, bool &x_ok)
{
    // Works on copies of the cursor and length, which are written back only after success. That is
    // how a malformed number leaves the caller's position alone.
    const char_t *p = x_chars;
    uint32_t l = x_length;
    while (l != 0 && TsGradientFillIsSpace(*p))
        p++, l--;
    // The number's text, short enough for the C readers.
    char t_token[64];
    uint32_t t_size = 0;
    while (t_size < l && t_size < sizeof(t_token) - 1 && p[t_size] != ',' && !TsGradientFillIsSpace(p[t_size]))
    {
        t_token[t_size] = char(p[t_size]);
        t_size++;
    }
    t_token[t_size] = 0;
    char *t_end = nullptr;
    double t_value = 0;
    if (p_real)
        t_value = strtod(t_token, &t_end);
    else
    {
        // Reading stops at the first character that is not part of an integer, so "12.5" ends
        // short of its token and is rejected below, although the same text is well formed as a
        // real.
        long long t_integer = strtoll(t_token, &t_end, 10);
        t_value = double(t_integer);
    }
    // The whole token must be the number.
    if (t_size == 0 || t_end != t_token + t_size || t_value != t_value)
    {
        // An empty token, trailing characters and a NaN all end up here. The flag is only ever
        // cleared, so one call can pass it through many reads and test it once at the end.
        x_ok = false;
        return 0;
    }
    p += t_size, l -= t_size;
    while (l != 0 && TsGradientFillIsSpace(*p))
        p++, l--;
    // Only one comma is taken, so an empty item counts as malformed. In "0.5,10,,30" green finds a
    // comma at once and gives 0, and blue, starting from the same place, gives 0 too.
    if (l != 0 && *p == ',')
        p++, l--;
    x_chars = p;
    x_length = l;
    return t_value;
}

static int32_t TsGradientFillReadInteger(const char_t *&x_chars, uint32_t &x_length, bool &x_ok)
{
    double t_value = TsGradientFillReadNumber(x_chars, x_length, false, x_ok);
    // The limit is applied while the value is still a double, because converting one outside the
    // range of int32_t is undefined. 5000000000 becomes 1000000000 here and 255 once clamped as a
    // channel.
    return int32_t(t_value < -1e9 ? -1e9 : t_value > 1e9 ? 1e9 : t_value);
}

static double TsGradientFillReadReal(const char_t *&x_chars, uint32_t &x_length, bool &x_ok)
{
    return TsGradientFillReadNumber(x_chars, x_length, true, x_ok);
}

static uint32_t TsGradientFillClampChannel(int32_t p_value)
{
    return uint32_t(p_value < 0 ? 0 : p_value > 255 ? 255 : p_value);
}

// Turns an offset from 0 to 1 into 0 to 65535, holding values outside that range at its ends. The
// bias is added before truncating: 0.50001 gives 0.500015 * 65535 = 32768.48, hence 32768, the
// offset that the unparser writes as 0.50001.
static uint32_t TsGradientFillOffsetFromReal(double p_offset)
{
    double d = std::max(0.0, p_offset);
    if (d >= 1.0)
        return 65535;
    return uint32_t(std::trunc((d + kTsGradientFillOffsetBias) * 65535.0));
}

// Parses lines of offset, red, green, blue and optional alpha into a new ramp that replaces
// x_ramp. A malformed number does not stop the work: it counts as 0, the ramp is still replaced,
// and the result is false. If the text cannot be converted or the array cannot be allocated, the
// result is also false but the old ramp stays. Empty text gives a ramp of length 0 and true.
bool TsGradientFillRampParse(TsGradientFillStop *&x_ramp, uint8_t &x_length, TsStringRef p_text)
{
    char_t *t_text = nullptr;
    uindex_t t_text_length = 0;
    if (!TsStringConvertToNative(p_text, t_text, t_text_length))
        return false;
    // Stops are gathered in a fixed array because their number is not known beforehand; text past
    // the limit is ignored. The limit must also fit the 8-bit length that the count is cast to at
    // the end.
    TsGradientFillStop t_stops[kTsGradientFillMaxStops];
    uint32_t t_count = 0;
    bool t_ok = true;
    const char_t *t_chars = t_text;
    uint32_t t_length = t_text_length;
    while (t_length != 0 && t_count < kTsGradientFillMaxStops)
    {
        // The search for a number is skipped for the first stop, so text that opens with something
        // else is reported as malformed instead of being passed over.
        if (t_count != 0)
        {
            // Whatever lies between two stops is passed over up to a number.
            while (t_length != 0 && !(*t_chars >= '0' && *t_chars <= '9') && *t_chars != '+' && *t_chars != '-')
                t_chars++, t_length--;
            // Only separators were left after the last stop, so no further stop is made and the
            // text is not counted as malformed.
            if (t_length == 0)
                break;
        }
        // Each read also takes the white space and comma after its number. After blue the cursor
        // may therefore stand just past a line feed, which is what the test for alpha below looks
        // back at.
        double t_offset = TsGradientFillReadReal(t_chars, t_length, t_ok);
        int32_t t_red = TsGradientFillReadInteger(t_chars, t_length, t_ok);
        int32_t t_green = TsGradientFillReadInteger(t_chars, t_length, t_ok);
        int32_t t_blue = TsGradientFillReadInteger(t_chars, t_length, t_ok);
        int32_t t_alpha = 255;
        // A stop ends at a line feed; a fifth number on its line is alpha.
        if (t_length != 0 && !(t_chars > t_text && t_chars[-1] == '\n'))
            t_alpha = TsGradientFillReadInteger(t_chars, t_length, t_ok);
        // Packs the colour as alpha, red, green, blue from the top byte down, each held to 0 to
        // 255 first so that it cannot spill into its neighbour: 255,300,-5 with no alpha gives
        // 0xFFFFFF00 for red 255, green 300 and blue -5.
        uint32_t t_color = TsGradientFillClampChannel(t_alpha) << 24 | TsGradientFillClampChannel(t_red) << 16 |
                           TsGradientFillClampChannel(t_green) << 8 | TsGradientFillClampChannel(t_blue);
        t_stops[t_count++] = TsGradientFillMakeStop(TsGradientFillOffsetFromReal(t_offset), t_color);
    }
    TsMemoryDeallocate(t_text);

    // The ramp is kept in rising order of offset. The sort runs only when needed because std::sort
    // may swap equal elements: two stops at one offset, as used for a hard edge, keep their
    // written order when the text is already in order.
    bool t_sorted = true;
    for (uint32_t i = 1; i < t_count; i++)
        if (t_stops[i].offset < t_stops[i - 1].offset)
            t_sorted = false;
    if (!t_sorted)
        std::sort(t_stops, t_stops + t_count,
                  [](const TsGradientFillStop &a, const TsGradientFillStop &b) { return a.offset < b.offset; });

    TsGradientFillStop *t_ramp = nullptr;
    if (!TsGradientFillNewRamp(t_count, t_ramp))
        return false;
    if (t_count != 0)
        memcpy(t_ramp, t_stops, sizeof(TsGradientFillStop) * t_count);
    // The old ramp is freed only now that its replacement is filled, so the failures above leave
    // the caller with a usable ramp.
    TsMemoryDeleteArray(x_ramp);
    x_ramp = t_ramp;
    x_length = uint8_t(t_count);
    return t_ok;
}

// Writes one line per stop in the form that TsGradientFillRampParse reads back. An offset of 32768
// with colour 0x80FF0000 becomes "0.50001,255,0,0,128".
bool TsGradientFillRampUnparse(const TsGradientFillStop *p_ramp, uint8_t p_length, TsStringRef &r_text)
{
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
        return false;
    bool t_ok = true;
    for (uint32_t i = 0; t_ok && i < p_length; i++)
    {
        uint32_t c = p_ramp[i].colour;
        // The bias is just under half of the fifth decimal, so rounding to five places goes upward
        // for offsets that fall between two decimals, while 0 and 65535 still print as 0.00000 and
        // 1.00000.
        double t_offset = p_ramp[i].offset * (1.0 / 65535.0) + kTsGradientFillOffsetBias;
        uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // Opaque stops leave out alpha, since the parser takes 255 when the fifth number is
        // missing.
        if (a == 255)
            t_ok = TsListAppendFormat(t_list, "%.5f,%d,%d,%d", t_offset, r, g, b);
        else
            t_ok = TsListAppendFormat(t_list, "%.5f,%d,%d,%d,%d", t_offset, r, g, b, a);
    }
    if (t_ok && TsListCopyAsStringAndRelease(t_list, r_text))
        return true;
    TsValueRelease(t_list);
    return false;
}

// [SECTION] Script view

static bool TsGradientFillFindProperty(TsNameRef p_key, TsGradientFillProperty &r_property)
{
    // Compares without regard to case. r_property is set only on a match, so callers must test the
    // result before using it.
    for (int32_t i = kTsGradientFillPropertyCount - 1; i >= 0; i--)
        if (TsNameIsEqualToCString(p_key, kTsGradientFillProperties[i].key, kTsUnicodeCompareOptionCaseless))
        {
            r_property = kTsGradientFillProperties[i].property;
            return true;
        }
    return false;
}

static void TsGradientFillSetPoint(TsExecValue &r_value, TsPoint p_point)
{
    r_value.point_value = p_point;
    r_value.type = kTsExecValueTypePoint;
}

// Reads one property into r_value and sets the type tag to match. String results carry a reference
// that passes to the caller. Failure is reported through ctxt alone, and r_value may then be
// unfilled.
static void TsGradientFillFetchProperty(TsExecContext &ctxt, const TsGradientFill *p_record,
                                        TsGradientFillProperty p_property, TsExecValue &r_value)
{
    // With no gradient, every known key reads as the empty string instead of raising an error.
    if (p_record == nullptr)
    {
        r_value.stringref_value = TsValueRetain(kTsEmptyString);
        r_value.type = kTsExecValueTypeStringRef;
        return;
    }
    switch (p_property)
    {
    case kTsGradientFillPropertyType:
        TsExecFormatEnum(ctxt, &kTsInterfaceGradientFillKindTypeInfo, TsGradientFillGetKind(*p_record), r_value);
        return;
    case kTsGradientFillPropertyQuality:
        TsExecFormatEnum(ctxt, &kTsInterfaceGradientFillQualityTypeInfo, TsGradientFillGetQuality(*p_record), r_value);
        return;
    case kTsGradientFillPropertyRamp:
    {
        TsStringRef t_text = nullptr;
        if (!TsGradientFillRampUnparse(p_record->ramp, p_record->ramp_length, t_text))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        r_value.stringref_value = t_text;
        r_value.type = kTsExecValueTypeStringRef;
        return;
    }
    case kTsGradientFillPropertyFrom:
        TsGradientFillSetPoint(r_value, p_record->origin);
        return;
    case kTsGradientFillPropertyTo:
        TsGradientFillSetPoint(r_value, p_record->primary);
        return;
    case kTsGradientFillPropertyVia:
        TsGradientFillSetPoint(r_value, p_record->secondary);
        return;
    case kTsGradientFillPropertyMirror:
        r_value.bool_value = TsGradientFillGetMirror(*p_record);
        r_value.type = kTsExecValueTypeBool;
        return;
    case kTsGradientFillPropertyWrap:
        r_value.bool_value = TsGradientFillGetWrap(*p_record);
        r_value.type = kTsExecValueTypeBool;
        return;
    case kTsGradientFillPropertyRepeat:
        r_value.uint_value = TsGradientFillGetRepeat(*p_record);
        r_value.type = kTsExecValueTypeUInt;
        return;
    }
}

// The key is checked before the record, so an unknown key is an error even when there is no
// gradient. Success is judged by ctxt, whose error state must therefore be clear on entry.
bool TsGradientFillGetElement(TsExecContext &ctxt, const TsGradientFill *p_record, TsNameRef p_key, TsExecValue &r_value)
{
    TsGradientFillProperty t_property;
    if (!TsGradientFillFindProperty(p_key, t_property))
    {
        Tseerror->add(kTsExecErrorGradientKey, 0, 0, p_key);
        return false;
    }
    TsGradientFillFetchProperty(ctxt, p_record, t_property, r_value);
    return !ctxt.HasError();
}

// Collects all nine properties into a new array that passes to the caller, or gives the empty
// array when there is no gradient. On failure the partly filled array is released and r_value is
// left alone.
bool TsGradientFillGetProperties(TsExecContext &ctxt, const TsGradientFill *p_record, TsExecValue &r_value)
{
    if (p_record == nullptr)
    {
        r_value.arrayref_value = TsValueRetain(kTsEmptyArray);
        r_value.type = kTsExecValueTypeArrayRef;
        return true;
    }
    TsArrayRef t_array = nullptr;
    if (!TsArrayCreateMutable(t_array))
        return false;
    // Raised around the whole walk. The loop leaves by break or by its condition, not by return,
    // so that the matching decrement is reached every time.
    Tserrorlock++;
    bool t_ok = true;
    for (int32_t i = kTsGradientFillPropertyCount - 1; t_ok && i >= 0; i--)
    {
        TsNameRef t_key = nullptr;
        if (!TsNameCreateWithCString(kTsGradientFillProperties[i].key, t_key))
        {
            t_ok = false;
            break;
        }
        // The type is set beforehand because a failed ramp fetch returns without setting one, and
        // the release on the error branch below reads it.
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        TsGradientFillFetchProperty(ctxt, p_record, kTsGradientFillProperties[i].property, t_value);
        TsValueRef t_generic = nullptr;
        if (!ctxt.HasError())
            TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_generic);
        else
            TsExecTypeRelease(t_value);
        if (ctxt.HasError() || t_generic == nullptr)
            t_ok = false;
        else
            t_ok = TsArrayStoreValue(t_array, false, t_key, t_generic);
        if (t_generic != nullptr)
            TsValueRelease(t_generic);
        TsValueRelease(t_key);
    }
    Tserrorlock--;
    if (!t_ok)
    {
        TsValueRelease(t_array);
        return false;
    }
    r_value.arrayref_value = t_array;
    r_value.type = kTsExecValueTypeArrayRef;
    return true;
}

// Stores one key into [x_record], which exists; [p_created] says whether it
// was made for this store. False only for a ramp text that does not parse.
static bool TsGradientFillStoreOne(TsExecContext &ctxt, TsGradientFill &x_record, TsGradientFillProperty p_property,
                                   TsExecValue p_value, bool &x_dirty)
{
    // A value that does not convert also returns true: its field keeps the old value and the error
    // stays in ctxt, so callers have to look there as well as at the result.
    switch (p_property)
    {
    case kTsGradientFillPropertyType:
    case kTsGradientFillPropertyQuality:
    {
        bool t_kind = p_property == kTsGradientFillPropertyType;
        int32_t t_value = 0;
        TsExecParseEnum(ctxt, t_kind ? &kTsInterfaceGradientFillKindTypeInfo : &kTsInterfaceGradientFillQualityTypeInfo,
                        p_value, t_value);
        if (ctxt.HasError())
            return true;
        uint32_t t_old = t_kind ? TsGradientFillGetKind(x_record) : TsGradientFillGetQuality(x_record);
        // Kind, quality, mirror, wrap and repeat mark the record dirty only when the value
        // differs. The ramp and the points mark it on every store, without comparing.
        if (uint32_t(t_value) != t_old)
        {
            if (t_kind)
                TsGradientFillSetKind(x_record, uint32_t(t_value));
            else
                TsGradientFillSetQuality(x_record, uint32_t(t_value));
            x_dirty = true;
        }
        return true;
    }
    case kTsGradientFillPropertyRamp:
    {
        TsStringRef t_text = nullptr;
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeStringRef, &t_text);
        if (ctxt.HasError())
            return true;
        bool t_parsed = TsGradientFillRampParse(x_record.ramp, x_record.ramp_length, t_text);
        TsValueRelease(t_text);
        // Set before the parse result is looked at, because a text reported as malformed has still
        // replaced the ramp by then.
        x_dirty = true;
        if (!t_parsed)
        {
            ctxt.LegacyThrow(kTsExecErrorGradientRamp);
            return false;
        }
        return true;
    }
    case kTsGradientFillPropertyFrom:
    case kTsGradientFillPropertyTo:
    case kTsGradientFillPropertyVia:
    {
        TsPoint t_point;
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypePoint, &t_point);
        if (ctxt.HasError())
            return true;
        TsPoint &t_slot = p_property == kTsGradientFillPropertyFrom ? x_record.origin
                          : p_property == kTsGradientFillPropertyTo ? x_record.primary
                                                                     : x_record.secondary;
        t_slot = t_point;
        // A moved point makes the memo out of date, so it is forgotten with every store of from,
        // to or via.
        TsGradientFillForgetMemo(x_record);
        x_dirty = true;
        return true;
    }
    case kTsGradientFillPropertyMirror:
    case kTsGradientFillPropertyWrap:
    {
        bool t_value = false;
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeBool, &t_value);
        if (ctxt.HasError())
            return true;
        bool t_mirror = p_property == kTsGradientFillPropertyMirror;
        bool t_old = t_mirror ? TsGradientFillGetMirror(x_record) : TsGradientFillGetWrap(x_record);
        if (t_value != t_old)
        {
            if (t_mirror)
                TsGradientFillSetMirror(x_record, t_value);
            else
                TsGradientFillSetWrap(x_record, t_value);
            x_dirty = true;
        }
        return true;
    }
    case kTsGradientFillPropertyRepeat:
    {
        uint32_t t_value = 0;
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeUInt, &t_value);
        if (ctxt.HasError())
            return true;
        // Holds the repeat to 1 to 255, so 0 becomes 1 and 300 becomes 255; the upper limit is
        // also what fits the single byte of the stored form.
        t_value = t_value == 0 ? 1 : t_value > 255 ? 255 : t_value;
        if (t_value != TsGradientFillGetRepeat(x_record))
        {
            TsGradientFillSetRepeat(x_record, t_value);
            x_dirty = true;
        }
        return true;
    }
    }
    TsExecTypeRelease(p_value);
    return true;
}

// Stores one key, first making a default gradient from p_rect when the slot is empty. The value is
// consumed: the early exits release it themselves because they do not reach
// TsGradientFillStoreOne.
bool TsGradientFillSetElement(TsExecContext &ctxt, TsGradientFill *&x_slot, TsNameRef p_key, const TsRectangle &p_rect,
                              TsExecValue p_value, bool &x_dirty)
{
    TsGradientFillProperty t_property;
    if (!TsGradientFillFindProperty(p_key, t_property))
    {
        TsExecTypeRelease(p_value);
        Tseerror->add(kTsExecErrorGradientKey, 0, 0, p_key);
        return false;
    }
    TsGradientFill *t_record = x_slot;
    bool t_created = false;
    if (t_record == nullptr)
    {
        if (!TsGradientFillInit(t_record, p_rect))
        {
            TsExecTypeRelease(p_value);
            return false;
        }
        t_created = true;
        x_dirty = true;
    }
    // A record made for this call is not in the slot yet, so on failure it is freed here and the
    // slot stays null. A record that was already there remains with its owner.
    if (!TsGradientFillStoreOne(ctxt, *t_record, t_property, p_value, x_dirty))
    {
        if (t_created)
            TsGradientFillFree(t_record);
        return false;
    }
    x_slot = t_record;
    return true;
}

// Whether [p_value] is a generic value that is empty or no array: such a
// value removes the gradient.
static bool TsGradientFillValueRemoves(const TsExecValue &p_value)
{
    // Only generic values are examined. One that already has a specific type, such as a string, is
    // left to the array conversion in the caller, which reports an error if it cannot be done.
    if (p_value.type != kTsExecValueTypeValueRef && p_value.type != kTsExecValueTypeNone)
        return false;
    if (p_value.valueref_value == nullptr)
        return true;
    return TsValueIsEmpty(p_value.valueref_value) || TsValueGetTypeCode(p_value.valueref_value) != kTsValueTypeCodeArray;
}

// Applies an array of properties on top of the current gradient, or of a default one when there is
// none. Keys missing from the array keep their values, and a value that amounts to nothing removes
// the gradient and sets the slot to null.
bool TsGradientFillSetProperties(TsExecContext &ctxt, TsGradientFill *&x_slot, const TsRectangle &p_rect,
                                 TsExecValue p_value, bool &x_dirty)
{
    TsGradientFill *t_record = x_slot;
    bool t_created = false;
    if (t_record == nullptr)
    {
        if (!TsGradientFillInit(t_record, p_rect))
        {
            TsExecTypeRelease(p_value);
            return false;
        }
        t_created = true;
        x_dirty = true;
    }
    // Tested before converting, so that a generic value that is not an array removes the gradient
    // instead of failing as a conversion error.
    bool t_remove = TsGradientFillValueRemoves(p_value);
    TsArrayRef t_array = nullptr;
    if (!t_remove)
    {
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeArrayRef, &t_array);
        if (ctxt.HasError())
        {
            if (t_created)
                TsGradientFillFree(t_record);
            return false;
        }
        // A value that converts to an array without elements removes the gradient as well.
        t_remove = TsArrayIsEmpty(t_array);
    }
    else
        TsExecTypeRelease(p_value);
    if (t_remove)
    {
        if (t_array != nullptr)
            TsValueRelease(t_array);
        // This is either the record from the slot or the one made above for this call. Both are
        // owned here, so one path frees them, and the slot is cleared so that it does not keep a
        // dangling pointer.
        TsGradientFillFree(t_record);
        x_slot = nullptr;
        x_dirty = true;
        return true;
    }
    Tserrorlock++;
    // The walk goes over the table, not the array, so keys the table does not know are passed over
    // silently, whereas TsGradientFillSetElement rejects them.
    for (int32_t i = kTsGradientFillPropertyCount - 1; i >= 0; i--)
    {
        TsNameRef t_key = nullptr;
        if (!TsNameCreateWithCString(kTsGradientFillProperties[i].key, t_key))
            continue;
        TsValueRef t_element = nullptr;
        if (TsArrayFetchValue(t_array, false, t_key, t_element))
        {
            TsExecValue t_value = {};
            // The store consumes its value while the fetched element still belongs to the array,
            // hence the extra reference.
            TsExecTypeSetValueRef(t_value, TsValueRetain(t_element));
            // A value that does not convert leaves its key as it was; the other keys still apply.
            (void)TsGradientFillStoreOne(ctxt, *t_record, kTsGradientFillProperties[i].property, t_value, x_dirty);
            // The store tests ctxt after each conversion, so an error left standing would make
            // every later key look as if it had failed too.
            ctxt.IgnoreLastError();
        }
        TsValueRelease(t_key);
    }
    Tserrorlock--;
    TsValueRelease(t_array);
    x_slot = t_record;
    return true;
}

// [SECTION] Stored form

constexpr uint32_t kTsGradientFillStoredHeader = 15;
// Two bytes of offset and four of colour. The 15 bytes before the stops are flags, repeat and
// count at one byte each, then three points of two 16-bit coordinates.
constexpr uint32_t kTsGradientFillStoredStop = 6;

// The exact size of the stored form; the default gradient with two stops takes 15 + 6 * 2 = 27
// bytes.
uint32_t TsGradientFillMeasure(const TsGradientFill *p_record)
{
    return kTsGradientFillStoredHeader + kTsGradientFillStoredStop * p_record->ramp_length;
}

// The flags byte: kind in the high nibble, then quality, mirror and wrap.
static uint8_t TsGradientFillStoredFlags(const TsGradientFill &p_record)
{
    return uint8_t(TsGradientFillGetKind(p_record) << 4 | TsGradientFillGetQuality(p_record) << 2 |
                   (TsGradientFillGetMirror(p_record) ? 2 : 0) | (TsGradientFillGetWrap(p_record) ? 1 : 0));
}

// The inverse of TsGradientFillStoredFlags, and the two must change together. 0x37 gives kind 3,
// quality 1, mirror on and wrap on.
static void TsGradientFillApplyStoredFlags(TsGradientFill &x_record, uint8_t p_flags)
{
    TsGradientFillSetKind(x_record, p_flags >> 4);
    TsGradientFillSetQuality(x_record, (p_flags >> 2) & 3);
    TsGradientFillSetMirror(x_record, (p_flags & 2) != 0);
    TsGradientFillSetWrap(x_record, (p_flags & 1) != 0);
}

// Writes the same fields in the same order as the memory version further down. The first failed
// write stops all later ones, and its status is returned.
IO_stat TsGradientFillSerialize(const TsGradientFill *p_record, TsObjectOutputStream &p_stream)
{
    IO_stat t_stat = p_stream.WriteU8(TsGradientFillStoredFlags(*p_record));
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteU8(uint8_t(TsGradientFillGetRepeat(*p_record)));
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.WriteU8(p_record->ramp_length);
    const TsPoint t_points[3] = {p_record->origin, p_record->primary, p_record->secondary};
    for (uint32_t i = 0; t_stat == IO_NORMAL && i < 3; i++)
    {
        // The cast keeps the bit pattern of a negative coordinate, so -5 goes out as 0xFFFB and
        // the signed read on loading restores it.
        t_stat = p_stream.WriteU16(uint16_t(t_points[i].x));
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU16(uint16_t(t_points[i].y));
    }
    for (uint32_t i = 0; t_stat == IO_NORMAL && i < p_record->ramp_length; i++)
    {
        t_stat = p_stream.WriteU16(uint16_t(p_record->ramp[i].offset));
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.WriteU32(p_record->ramp[i].colour);
    }
    return t_stat;
}

// Loads into an existing record whose ramp is replaced, so that pointer must be valid on entry.
// The points are read straight into the record, which means a failed load can leave it partly
// changed, though still fit to be freed.
IO_stat TsGradientFillUnserialize(TsGradientFill *x_record, TsObjectInputStream &p_stream)
{
    uint8_t t_flags = 0, t_repeat = 0, t_count = 0;
    IO_stat t_stat = p_stream.ReadU8(t_flags);
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.ReadU8(t_repeat);
    if (t_stat == IO_NORMAL)
        t_stat = p_stream.ReadU8(t_count);
    TsPoint *t_points[3] = {&x_record->origin, &x_record->primary, &x_record->secondary};
    for (uint32_t i = 0; t_stat == IO_NORMAL && i < 3; i++)
    {
        t_stat = p_stream.ReadS16(t_points[i]->x);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.ReadS16(t_points[i]->y);
    }
    if (t_stat != IO_NORMAL)
        return t_stat;
    TsGradientFillSetRepeat(*x_record, t_repeat);
    TsGradientFillStop *t_ramp = nullptr;
    // Allocated before the old ramp is deleted, so a failure leaves the record with the ramp it
    // had.
    if (!TsGradientFillNewRamp(t_count, t_ramp))
        return IO_ERROR;
    TsMemoryDeleteArray(x_record->ramp);
    x_record->ramp = t_ramp;
    // The length starts at 0 and grows with each stop read. If the stream ends after two of five
    // stops, the record claims two and nothing reads the unfilled rest.
    x_record->ramp_length = 0;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint16_t t_offset = 0;
        uint32_t t_color = 0;
        t_stat = p_stream.ReadU16(t_offset);
        if (t_stat == IO_NORMAL)
            t_stat = p_stream.ReadU32(t_color);
        if (t_stat != IO_NORMAL)
            return t_stat;
        t_ramp[i] = TsGradientFillMakeStop(t_offset, t_color);
        x_record->ramp_length = uint8_t(i + 1);
    }
    // Applied last, so a load that fails among the stops leaves kind, quality, mirror and wrap as
    // they were.
    TsGradientFillApplyStoredFlags(*x_record, t_flags);
    return IO_NORMAL;
}

// Writes the high byte first whatever the byte order of the machine: 0x1234 becomes 0x12, 0x34.
static void TsGradientFillPutU16(uint8_t *p_at, uint16_t p_value)
{
    p_at[0] = uint8_t(p_value >> 8);
    p_at[1] = uint8_t(p_value);
}

// Returns a newly allocated block that the caller must free, with its length in r_size. When the
// allocation fails the result is null and r_size is not set.
uint8_t *TsGradientFillSerialize(const TsGradientFill *p_record, uint32_t &r_size)
{
    uint32_t t_size = TsGradientFillMeasure(p_record);
    void *t_block = nullptr;
    if (!TsMemoryAllocate(t_size, t_block))
        return nullptr;
    uint8_t *b = static_cast<uint8_t *>(t_block);
    b[0] = TsGradientFillStoredFlags(*p_record);
    b[1] = uint8_t(TsGradientFillGetRepeat(*p_record));
    b[2] = p_record->ramp_length;
    TsGradientFillPutU16(b + 3, uint16_t(p_record->origin.x));
    TsGradientFillPutU16(b + 5, uint16_t(p_record->origin.y));
    TsGradientFillPutU16(b + 7, uint16_t(p_record->primary.x));
    TsGradientFillPutU16(b + 9, uint16_t(p_record->primary.y));
    TsGradientFillPutU16(b + 11, uint16_t(p_record->secondary.x));
    TsGradientFillPutU16(b + 13, uint16_t(p_record->secondary.y));
    for (uint32_t i = 0; i < p_record->ramp_length; i++)
    {
        uint8_t *s = b + kTsGradientFillStoredHeader + kTsGradientFillStoredStop * i;
        uint32_t c = p_record->ramp[i].colour;
        TsGradientFillPutU16(s, uint16_t(p_record->ramp[i].offset));
        // The colour goes out as two halves, high one first, so 0xFF102030 is stored as FF 10 20
        // 30 with alpha leading.
        TsGradientFillPutU16(s + 2, uint16_t(c >> 16));
        TsGradientFillPutU16(s + 4, uint16_t(c));
    }
    r_size = t_size;
    return b;
}

static uint16_t TsGradientFillGetU16(const uint8_t *p_at)
{
    return uint16_t(p_at[0] << 8 | p_at[1]);
}

// Loads from a block that may be longer than the record; r_size tells how many bytes were used, so
// the caller can go on from there. The sizes are checked and the new ramp is built before x_record
// is touched, so a false result leaves it unchanged.
bool TsGradientFillUnserialize(TsGradientFill *x_record, const uint8_t *p_bytes, uint32_t p_size, uint32_t &r_size)
{
    // The header and every stop it announces must lie in the block.
    if (p_size < kTsGradientFillStoredHeader)
        return false;
    // The check above has made the count byte readable. A count of 3 asks for 15 + 18 = 33 bytes,
    // and the largest, 255, for 1545, so the sum cannot overflow.
    uint32_t t_count = p_bytes[2];
    uint32_t t_size = kTsGradientFillStoredHeader + kTsGradientFillStoredStop * t_count;
    if (p_size < t_size)
        return false;
    TsGradientFillStop *t_ramp = nullptr;
    if (!TsGradientFillNewRamp(t_count, t_ramp))
        return false;
    for (uint32_t i = 0; i < t_count; i++)
    {
        const uint8_t *s = p_bytes + kTsGradientFillStoredHeader + kTsGradientFillStoredStop * i;
        t_ramp[i] = TsGradientFillMakeStop(TsGradientFillGetU16(s),
                                           uint32_t(TsGradientFillGetU16(s + 2)) << 16 | TsGradientFillGetU16(s + 4));
    }
    TsMemoryDeleteArray(x_record->ramp);
    x_record->ramp = t_ramp;
    x_record->ramp_length = uint8_t(t_count);
    TsGradientFillSetRepeat(*x_record, p_bytes[1]);
    // The 16-bit values are read unsigned and cast back to signed, which restores negative
    // coordinates: 0xFFFB becomes -5.
    x_record->origin = {int16_t(TsGradientFillGetU16(p_bytes + 3)), int16_t(TsGradientFillGetU16(p_bytes + 5))};
    x_record->primary = {int16_t(TsGradientFillGetU16(p_bytes + 7)), int16_t(TsGradientFillGetU16(p_bytes + 9))};
    x_record->secondary = {int16_t(TsGradientFillGetU16(p_bytes + 11)), int16_t(TsGradientFillGetU16(p_bytes + 13))};
    TsGradientFillApplyStoredFlags(*x_record, p_bytes[0]);
    r_size = t_size;
    return true;
}
