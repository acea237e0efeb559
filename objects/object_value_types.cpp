// The value types of the common object properties: parse, format and free
// of each custom type, and the enumerations.

#include "objects/object_value_types.h"

#include "script/error_codes.h"
#include "script/native_text.h"
#include "script/number_format.h"

#include <cstring>

// Turns property text into small typed records and back, with a descriptor for each type that ties
// the record's size to its parse, format and free functions. A parser writes its record only after
// accepting the whole text; otherwise it raises an error on the context and leaves the record
// alone. Words are matched without regard to case. Colour text goes to a hook, and until that is
// installed every non-empty colour is refused. The colour record owns a reference to its name, so
// its free function has work to do; the other records hold plain values. The element functions
// change the same style word the style parser builds.
TsObjectParseColorHook Tsobjectparsecolorhook = nullptr;
TsObjectNearestDisplayHook Tsobjectnearestdisplayhook = nullptr;

// [SECTION] Text helpers

// Whether [p_chars] ([p_length] of them) equal [p_word] without regard to
// case.
static bool TsObjectWordIs(const char_t *p_chars, uindex_t p_length, const char *p_word)
{
    // Comparing the lengths first keeps the loop inside both texts, so [p_chars] needs no
    // terminator. Both sides are folded, so the table words may be spelled in mixed case.
    if (strlen(p_word) != p_length)
        return false;
    for (uindex_t i = 0; i < p_length; i++)
        if (TsNativeCharLowercase(p_chars[i]) != TsNativeCharLowercase(char_t(p_word[i])))
            return false;
    return true;
}

// The whole text, spaces around it aside, as "true" or "false".
static bool TsObjectParseBoolText(const char_t *p_chars, uindex_t p_length, bool &r_value)
{
    // Only the space character is trimmed, not tabs or line ends, and the length is tested before
    // the character so that an empty text is never read. " TRUE " gives true; a text of nothing
    // but spaces shrinks to length 0 and is refused, with [r_value] left as it was.
    while (p_length != 0 && *p_chars == ' ')
        p_chars++, p_length--;
    while (p_length != 0 && p_chars[p_length - 1] == ' ')
        p_length--;
    if (TsObjectWordIs(p_chars, p_length, "true"))
        r_value = true;
    else if (TsObjectWordIs(p_chars, p_length, "false"))
        r_value = false;
    else
        return false;
    return true;
}

// The whole text as one integer (white space around it allowed).
static bool TsObjectParseIntegerText(const char_t *p_chars, uindex_t p_length, int32_t &r_value)
{
    const char_t *t_chars = p_chars;
    uint32_t t_length = p_length;
    bool t_done = false;
    // The conversion works on copies of the pointer and the length. Any length left afterwards
    // means that something other than the number follows, so "12abc" is refused rather than read
    // as 12.
    int32_t t_value = TsU_strtol(t_chars, t_length, 0, t_done);
    if (!t_done || t_length != 0)
        return false;
    r_value = t_value;
    return true;
}

static void TsObjectFormatCString(TsExecContext &ctxt, const char *p_text, TsStringRef &r_text)
{
    // Failure to make the string is reported through the context's status, not by a return value,
    // so callers that go on after this call must not count on [r_text].
    if (!TsStringCreateWithCString(p_text, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Named colours

void TsInterfaceNamedColorParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    // The record is overwritten without releasing a name it may already hold, so it must come in
    // fresh or freed. For an empty text only the name is set and the colour numbers are not
    // written, which is why the name has to be looked at before the numbers.
    TsInterfaceNamedColor &r_color = *static_cast<TsInterfaceNamedColor *>(r_record);
    if (TsStringGetLength(p_text) == 0)
    {
        // The empty name marks an unset colour.
        r_color.name = TsValueRetain(kTsEmptyString);
        return;
    }
    TsColor t_color = {};
    TsStringRef t_name = nullptr;
    // [t_name] starts as null and stays null for a colour that has no name to keep; that null
    // later sends the formatter and the comparison to the numbers.
    if (Tsobjectparsecolorhook == nullptr || !Tsobjectparsecolorhook(p_text, t_color, &t_name))
    {
        // On this path the record does not take over the name, so a name the hook did set would
        // have no owner if it were not released here.
        TsValueRelease(t_name);
        ctxt.LegacyThrow(kTsExecErrorColorValue);
        return;
    }
    r_color.color.red = t_color.red;
    r_color.color.green = t_color.green;
    r_color.color.blue = t_color.blue;
    r_color.color.flags = 7;
    // The reference the hook handed out moves into the record without a further retain; the free
    // function gives it back.
    r_color.name = t_name;
}

void TsInterfaceNamedColorFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceNamedColor &t_color = *static_cast<const TsInterfaceNamedColor *>(p_record);
    // A name wins over the numbers, so a colour set by name reads back in the words it was given
    // and an unset colour reads back as empty text. Testing for null rather than for length is
    // what keeps those two apart from a colour given by numbers.
    if (t_color.name != nullptr)
    {
        r_text = TsValueRetain(t_color.name);
        return;
    }
    if (!ctxt.FormatLegacyColor(t_color.color, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceNamedColorFree(TsExecContext &ctxt, void *p_record)
{
    TsInterfaceNamedColor &x_color = *static_cast<TsInterfaceNamedColor *>(p_record);
    // Clearing the field after the release keeps the record from pointing at a string it no longer
    // owns.
    TsValueRelease(x_color.name);
    x_color.name = nullptr;
}

// The functions stand in the order parse, format, free, and the size comes from the record type
// itself, so a field added to the record needs no change here.
const TsExecCustomTypeInfo kTsInterfaceNamedColorTypeInfo = {"Interface.NamedColor", sizeof(TsInterfaceNamedColor),
                                                             TsInterfaceNamedColorParse, TsInterfaceNamedColorFormat,
                                                             TsInterfaceNamedColorFree};

bool TsInterfaceNamedColorIsEqualTo(const TsInterfaceNamedColor &p_left, const TsInterfaceNamedColor &p_right)
{
    // A name is compared only with another name: "Red" equals "red", but a colour named "red"
    // differs from an unnamed one with the same red, green and blue. Two unset colours are equal,
    // as both carry the empty name.
    if (p_left.name != nullptr && p_right.name != nullptr)
        return TsStringIsEqualTo(p_left.name, p_right.name, kTsUnicodeCompareOptionCaseless);
    if (p_left.name != nullptr || p_right.name != nullptr)
        return false;
    return p_left.color.red == p_right.color.red && p_left.color.green == p_right.color.green &&
           p_left.color.blue == p_right.color.blue;
}

// [SECTION] Text style

static const char *const kTsTextStyleWeightNames[10] = {
    "undefined", "ultralight", "extralight", "light", "semilight", "medium", "demibold", "bold", "extrabold", "ultrabold",
};

// In this table and the one above, a name's position is its stored value: the weight goes into its
// field as it is, the width shifted up by four bits. "condensed" stands at 3 and becomes 0x30.
// Moving an entry would change what existing style words mean.
static const char *const kTsTextStyleWidthNames[10] = {
    "undefined", "ultracondensed", "extracondensed", "condensed", "semicondensed",
    "normal", "semiexpanded", "expanded", "extraexpanded", "ultraexpanded",
};

void TsInterfaceTextStyleParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceTextStyle &r_style = *static_cast<TsInterfaceTextStyle *>(r_record);
    TsNativeText t_text(p_text);
    if (t_text.Length() == 0)
    {
        // Empty text gives 0 and not the plain style, so that the formatter can give empty text
        // back.
        r_style.style = 0;
        return;
    }
    // Items are applied from left to right to this local word, which reaches the record only after
    // the last one. A bad item at any place therefore leaves the record unchanged.
    uint16_t t_style = kTsTextStylePlain;
    const char_t *t_chars = t_text.Chars();
    uindex_t t_length = t_text.Length();
    uindex_t t_start = 0;
    for (;;)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && t_chars[t_end] != ',')
            t_end++;
        // Leading spaces are skipped; trailing ones stay part of the item.
        uindex_t t_item = t_start;
        while (t_item < t_end && t_chars[t_item] == ' ')
            t_item++;
        // With the leading spaces gone, "bold, italic" is accepted. In "bold ,italic" the first
        // item is "bold " with five characters, which equals no word and raises the error.
        const char_t *t_word = t_chars + t_item;
        uindex_t t_word_length = t_end - t_item;
        bool t_known = false;
        // Weights are tried before widths, which matters for "undefined", a name in both tables:
        // as an item it sets the weight and never reaches the width loop.
        for (uint16_t i = 0; i < 10 && !t_known; i++)
            if (TsObjectWordIs(t_word, t_word_length, kTsTextStyleWeightNames[i]))
            {
                // The field is cleared before the new value goes in, so the last weight wins. For
                // "bold,light" the 7 is replaced by 3; a bare OR would give 7 | 3 = 7 and leave it
                // bold.
                t_style = uint16_t((t_style & ~kTsTextStyleWeightMask) | i);
                t_known = true;
            }
        for (uint16_t i = 0; i < 10 && !t_known; i++)
            if (TsObjectWordIs(t_word, t_word_length, kTsTextStyleWidthNames[i]))
            {
                t_style = uint16_t((t_style & ~kTsTextStyleWidthMask) | (i << 4));
                t_known = true;
            }
        // The empty branch keeps an item already matched as a weight or width from falling through
        // to the error. Further down, "plain" and "mixed" drop everything gathered so far, so
        // "bold,plain,italic" is just italic, and "box" and "threedbox" each clear the other.
        if (t_known)
            ;
        else if (TsObjectWordIs(t_word, t_word_length, "oblique"))
            t_style |= kTsTextStyleOblique;
        else if (TsObjectWordIs(t_word, t_word_length, "italic"))
            t_style |= kTsTextStyleItalic;
        else if (TsObjectWordIs(t_word, t_word_length, "plain") || TsObjectWordIs(t_word, t_word_length, "mixed"))
            t_style = kTsTextStylePlain;
        else if (TsObjectWordIs(t_word, t_word_length, "box"))
            t_style = uint16_t((t_style & ~(kTsTextStyleBox | kTsTextStyleThreeDBox)) | kTsTextStyleBox);
        else if (TsObjectWordIs(t_word, t_word_length, "threedbox"))
            t_style = uint16_t((t_style & ~(kTsTextStyleBox | kTsTextStyleThreeDBox)) | kTsTextStyleThreeDBox);
        else if (TsObjectWordIs(t_word, t_word_length, "underline"))
            t_style |= kTsTextStyleUnderline;
        else if (TsObjectWordIs(t_word, t_word_length, "strikeout"))
            t_style |= kTsTextStyleStrikeout;
        else if (TsObjectWordIs(t_word, t_word_length, "group") || TsObjectWordIs(t_word, t_word_length, "link"))
            t_style |= kTsTextStyleLink;
        else
        {
            ctxt.LegacyThrow(kTsExecErrorTextStyle);
            return;
        }
        // The end is tested before stepping over the comma, so a comma at the very end still leads
        // to one more, empty item. That matches no word, and "bold," is an error.
        if (t_end == t_length)
            break;
        t_start = t_end + 1;
    }
    r_style.style = t_style;
}

void TsInterfaceTextStyleFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    uint16_t t_style = static_cast<const TsInterfaceTextStyle *>(p_record)->style;
    if (t_style == 0)
    {
        r_text = TsValueRetain(kTsEmptyString);
        return;
    }
    if (t_style == kTsTextStylePlain)
    {
        TsObjectFormatCString(ctxt, "plain", r_text);
        return;
    }
    // At most eight entries are filled: weight, slant, two boxes, underline, strikeout, link and
    // width.
    const char *t_items[10];
    uindex_t t_count = 0;
    uint16_t t_weight = t_style & kTsTextStyleWeightMask;
    // A normal weight is left out because parsing starts from plain and restores it. The bound
    // check covers field values beyond the ten names, which would otherwise read past the table.
    if (t_weight != kTsTextStyleWeightNormal)
        t_items[t_count++] = t_weight < 10 ? kTsTextStyleWeightNames[t_weight] : "undefined";
    // The parser can set both slant bits, but one slant is written: "oblique,italic" reads back as
    // "italic".
    if ((t_style & kTsTextStyleItalic) != 0)
        t_items[t_count++] = "italic";
    else if ((t_style & kTsTextStyleOblique) != 0)
        t_items[t_count++] = "oblique";
    if ((t_style & kTsTextStyleBox) != 0)
        t_items[t_count++] = "box";
    if ((t_style & kTsTextStyleThreeDBox) != 0)
        t_items[t_count++] = "threedbox";
    if ((t_style & kTsTextStyleUnderline) != 0)
        t_items[t_count++] = "underline";
    if ((t_style & kTsTextStyleStrikeout) != 0)
        t_items[t_count++] = "strikeout";
    if ((t_style & kTsTextStyleLink) != 0)
        t_items[t_count++] = "link";
    uint16_t t_width = uint16_t((t_style & kTsTextStyleWidthMask) >> 4);
    if (t_width != kTsTextStyleWidthNormal)
        t_items[t_count++] = t_width < 10 ? kTsTextStyleWidthNames[t_width] : "undefined";
    // The longest list fits with room to spare: 10 + 7 + 3 + 9 + 9 + 9 + 4 + 14 = 65 characters, 7
    // commas and the terminator make 73 bytes. Longer names or new flags have to be checked
    // against this size.
    char t_buffer[160];
    size_t t_used = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        size_t t_item_length = strlen(t_items[i]);
        if (i != 0)
            t_buffer[t_used++] = ',';
        memcpy(t_buffer + t_used, t_items[i], t_item_length);
        t_used += t_item_length;
    }
    t_buffer[t_used] = 0;
    TsObjectFormatCString(ctxt, t_buffer, r_text);
}

void TsInterfaceTextStyleFree(TsExecContext &ctxt, void *p_record) {} // nothing to free: the record holds plain values

const TsExecCustomTypeInfo kTsInterfaceTextStyleTypeInfo = {"Interface.TextStyle", sizeof(TsInterfaceTextStyle),
                                                            TsInterfaceTextStyleParse, TsInterfaceTextStyleFormat,
                                                            TsInterfaceTextStyleFree};

bool TsTextStyleParseElement(TsStringRef p_name, TsTextStyleElement &r_element)
{
    static const struct
    {
        const char *name;
        TsTextStyleElement element;
    } s_elements[] = {
        {"bold", kTsTextStyleElementBold},           {"condensed", kTsTextStyleElementCondensed},
        {"expanded", kTsTextStyleElementExpanded},   {"italic", kTsTextStyleElementItalic},
        {"oblique", kTsTextStyleElementOblique},     {"box", kTsTextStyleElementBox},
        {"threedbox", kTsTextStyleElementThreeDBox}, {"underline", kTsTextStyleElementUnderline},
        {"strikeout", kTsTextStyleElementStrikeout}, {"group", kTsTextStyleElementLink},
        {"link", kTsTextStyleElementLink},
    };
    // The whole name has to match one entry: there is no list and no trimming of spaces here,
    // unlike in the style parser. "group" and "link" give the same element, and [r_element] is not
    // written when nothing matches.
    TsNativeText t_name(p_name);
    for (const auto &t_entry : s_elements)
        if (TsObjectWordIs(t_name.Chars(), t_name.Length(), t_entry.name))
        {
            r_element = t_entry.element;
            return true;
        }
    return false;
}

// The flag bit of an element that is one bit; 0 for bold and the widths.
static uint16_t TsTextStyleElementBit(TsTextStyleElement p_element)
{
    switch (p_element)
    {
    case kTsTextStyleElementItalic:
        return kTsTextStyleItalic;
    case kTsTextStyleElementOblique:
        return kTsTextStyleOblique;
    case kTsTextStyleElementBox:
        return kTsTextStyleBox;
    case kTsTextStyleElementThreeDBox:
        return kTsTextStyleThreeDBox;
    case kTsTextStyleElementUnderline:
        return kTsTextStyleUnderline;
    case kTsTextStyleElementStrikeout:
        return kTsTextStyleStrikeout;
    case kTsTextStyleElementLink:
        return kTsTextStyleLink;
    // Bold and the widths are values inside wider fields, so no single bit stands for them and
    // both callers deal with them before asking. The 0 makes any such element read as not set and
    // leaves the word unchanged.
    default:
        return 0;
    }
}

bool TsTextStyleIsSet(uint16_t p_style, TsTextStyleElement p_element)
{
    switch (p_element)
    {
    case kTsTextStyleElementBold:
        // The weight must be exactly bold: a demibold or ultrabold word does not count. The two
        // widths below are compared in the same exact way.
        return (p_style & kTsTextStyleWeightMask) == kTsTextStyleWeightBold;
    case kTsTextStyleElementCondensed:
        return ((p_style & kTsTextStyleWidthMask) >> 4) == kTsTextStyleWidthCondensed;
    case kTsTextStyleElementExpanded:
        return ((p_style & kTsTextStyleWidthMask) >> 4) == kTsTextStyleWidthExpanded;
    default:
        return (p_style & TsTextStyleElementBit(p_element)) != 0;
    }
}

uint16_t TsTextStyleChange(uint16_t p_style, TsTextStyleElement p_element, bool p_on)
{
    switch (p_element)
    {
    case kTsTextStyleElementBold:
        // Turning bold off gives the normal weight whatever the weight was before, so a light word
        // also becomes normal; the earlier weight is not remembered.
        return uint16_t((p_style & ~kTsTextStyleWeightMask) |
                        (p_on ? kTsTextStyleWeightBold : kTsTextStyleWeightNormal));
    case kTsTextStyleElementCondensed:
    case kTsTextStyleElementExpanded:
    {
        // Both widths share one field. Turning one on replaces the other, and turning either off
        // gives the normal width, even when the other one was set.
        uint16_t t_width = !p_on ? kTsTextStyleWidthNormal
                                 : (p_element == kTsTextStyleElementCondensed ? kTsTextStyleWidthCondensed
                                                                              : kTsTextStyleWidthExpanded);
        return uint16_t((p_style & ~kTsTextStyleWidthMask) | (t_width << 4));
    }
    default:
    {
        uint16_t t_bit = TsTextStyleElementBit(p_element);
        return p_on ? uint16_t(p_style | t_bit) : uint16_t(p_style & ~t_bit);
    }
    }
}

// [SECTION] Enumerations

// The values are the two alignment bits of an object's flags as they stand.
static const TsExecEnumTypeElementInfo kTsInterfaceTextAlignElements[] = {
    {"left", 0, false}, {"", 0, false}, {"center", 0x200, false}, {"right", 0x400, false}, {"justify", 0x600, false},
};
// The count is kept by hand and has to follow the table. The five include the empty text, a second
// spelling of 0 beside "left"; "justify" is both alignment bits together, 0x200 | 0x400 = 0x600.
const TsExecEnumTypeInfo kTsInterfaceTextAlignTypeInfo = {"Interface.TextAlign", 5, kTsInterfaceTextAlignElements};

static const TsExecEnumTypeElementInfo kTsInterfacePlayDestinationElements[] = {
    {"external", 0, false}, {"internal", 1, false},
};
const TsExecEnumTypeInfo kTsInterfacePlayDestinationTypeInfo = {"Interface.PlayDestination", 2,
                                                                kTsInterfacePlayDestinationElements};

static const TsExecEnumTypeElementInfo kTsInterfaceEncodingElements[] = {
    {"native", 0, true}, {"unicode", 1, true}, {"mixed", 2, true},
};
const TsExecEnumTypeInfo kTsInterfaceEncodingTypeInfo = {"Interface.Encoding", 3, kTsInterfaceEncodingElements};

// Spelled as they have always been stored; matched without regard to case.
static const TsExecEnumTypeElementInfo kTsInterfaceInkNamesElements[] = {
    {"clear", 0, false},          {"srcAnd", 1, false},         {"srcAndReverse", 2, false},
    {"srcCopy", 3, false},        {"notSrcAnd", 4, false},      {"noop", 5, false},
    {"srcXor", 6, false},         {"srcOr", 7, false},          {"notSrcAndReverse", 8, false},
    {"notSrcXor", 9, false},      {"reverse", 10, false},       {"srcOrReverse", 11, false},
    {"notSrcCopy", 12, false},    {"notSrcOr", 13, false},      {"notSrcOrReverse", 14, false},
    {"set", 15, false},           {"srcBic", 16, false},        {"notSrcBic", 17, false},
    {"blend", 18, false},         {"addpin", 19, false},        {"addOver", 20, false},
    {"subPin", 21, false},        {"transparent", 22, false},   {"addMax", 23, false},
    {"subOver", 24, false},       {"adMin", 25, false},         {"blendClear", 26, false},
    {"blendSrc", 27, false},      {"blendDst", 28, false},      {"blendSrcOver", 29, false},
    {"blendDstOver", 30, false},  {"blendSrcIn", 31, false},    {"blendDstIn", 32, false},
    {"blendSrcOut", 33, false},   {"blendDstOut", 34, false},   {"blendSrcAtop", 35, false},
    {"blendDstAtop", 36, false},  {"blendXor", 37, false},      {"blendPlus", 38, false},
    {"blendMultiply", 39, false}, {"blendScreen", 40, false},   {"blendOverlay", 41, false},
    {"blendDarken", 42, false},   {"blendLighten", 43, false},  {"blendDodge", 44, false},
    {"blendBurn", 45, false},     {"blendHardLight", 46, false}, {"blendSoftLight", 47, false},
    {"blendDifference", 48, false}, {"blendExclusion", 49, false},
};
// The values run from 0 to 49 without a gap, in table order, so a new ink needs both the next
// value and a higher count here.
const TsExecEnumTypeInfo kTsInterfaceInkNamesTypeInfo = {"Interface.InkNames", 50, kTsInterfaceInkNamesElements};

// [SECTION] Layer

void TsInterfaceLayerParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceLayer &r_layer = *static_cast<TsInterfaceLayer *>(r_record);
    TsNativeText t_text(p_text);
    // The two words are tried before the number, since they would not convert to one. They are
    // stored as ordinary layer numbers, so the record does not tell "top" from 32767.
    if (TsObjectWordIs(t_text.Chars(), t_text.Length(), "top"))
    {
        r_layer.layer = 32767;
        return;
    }
    if (TsObjectWordIs(t_text.Chars(), t_text.Length(), "bottom"))
    {
        r_layer.layer = 1;
        return;
    }
    bool t_converted = false;
    uint32_t t_layer = 0;
    // A conversion that fails and one that finds no number end in the same error, and the record
    // is written only after both tests.
    if (!ctxt.TryToConvertToUnsignedInteger(p_text, t_converted, t_layer) || !t_converted)
    {
        ctxt.LegacyThrow(kTsExecErrorLayerValue);
        return;
    }
    r_layer.layer = t_layer;
}

void TsInterfaceLayerFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    // The words are not restored: a layer set as "top" reads back as "32767".
    if (!TsStringFormat(r_text, "%d", int32_t(static_cast<const TsInterfaceLayer *>(p_record)->layer)))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceLayerFree(TsExecContext &ctxt, void *p_record) {} // nothing to free: the record holds plain values

const TsExecCustomTypeInfo kTsInterfaceLayerTypeInfo = {"Interface.Layer", sizeof(TsInterfaceLayer),
                                                        TsInterfaceLayerParse, TsInterfaceLayerFormat,
                                                        TsInterfaceLayerFree};

// [SECTION] Shadow and tri-state

void TsInterfaceShadowParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceShadow &r_shadow = *static_cast<TsInterfaceShadow *>(r_record);
    TsNativeText t_text(p_text);
    bool t_flag = false;
    int32_t t_offset = 0;
    // The boolean is tried first and [is_flag] records which form was given. The range test on the
    // integer runs before the narrowing to 16 bits: 32768 raises the error, where the cast alone
    // could turn it into a negative offset.
    if (TsObjectParseBoolText(t_text.Chars(), t_text.Length(), t_flag))
    {
        r_shadow.is_flag = true;
        r_shadow.value = t_flag ? 1 : 0;
    }
    else if (TsObjectParseIntegerText(t_text.Chars(), t_text.Length(), t_offset) && t_offset >= -32768 &&
             t_offset <= 32767)
    {
        r_shadow.is_flag = false;
        r_shadow.value = int16_t(t_offset);
    }
    else
        ctxt.LegacyThrow(kTsExecErrorShadowValue);
}

void TsInterfaceShadowFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    // [is_flag] is not looked at, so an offset reads back as whether it is non-zero: 5 gives
    // "true" and 0 gives "false". The number itself is not in the text.
    bool t_on = static_cast<const TsInterfaceShadow *>(p_record)->value != 0;
    r_text = TsValueRetain(t_on ? kTsTrueString : kTsFalseString);
}

void TsInterfaceShadowFree(TsExecContext &ctxt, void *p_record) {} // nothing to free: the record holds plain values

const TsExecCustomTypeInfo kTsInterfaceShadowTypeInfo = {"Interface.Shadow", sizeof(TsInterfaceShadow), TsInterfaceShadowParse,
                                                         TsInterfaceShadowFormat, TsInterfaceShadowFree};

void TsInterfaceTriStateParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceTriState &r_state = *static_cast<TsInterfaceTriState *>(r_record);
    TsNativeText t_text(p_text);
    bool t_value = false;
    // "mixed" has to match exactly, whereas the boolean may have spaces around it: " true " is
    // accepted and " mixed " is not.
    if (TsObjectWordIs(t_text.Chars(), t_text.Length(), "mixed"))
    {
        r_state.kind = 0;
        r_state.value = false;
    }
    else if (TsObjectParseBoolText(t_text.Chars(), t_text.Length(), t_value))
    {
        r_state.kind = 1;
        r_state.value = t_value;
    }
    else
        ctxt.LegacyThrow(kTsExecErrorShadowValue);
}

void TsInterfaceTriStateFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceTriState &t_state = *static_cast<const TsInterfaceTriState *>(p_record);
    // Any kind other than 1 reads as "mixed", so [value] counts only for a boolean.
    if (t_state.kind == 1)
        r_text = TsValueRetain(t_state.value ? kTsTrueString : kTsFalseString);
    else
        TsObjectFormatCString(ctxt, "mixed", r_text);
}

void TsInterfaceTriStateFree(TsExecContext &ctxt, void *p_record) {} // nothing to free: the record holds plain values

const TsExecCustomTypeInfo kTsInterfaceTriStateTypeInfo = {"Interface.TriState", sizeof(TsInterfaceTriState),
                                                           TsInterfaceTriStateParse, TsInterfaceTriStateFormat,
                                                           TsInterfaceTriStateFree};
