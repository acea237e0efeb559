// The text-style word's tables and operations, and the five text
// attributes as text.

#include "text/text_style.h"

#include "foundation/foundation-unicode.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/number_format.h"
#include "script/property_codes.h"

#include <cstdint>
#include <cstring>

// Turns a packed 16-bit text-style word into style words and back, and reads or writes the five
// text properties as strings. The low four bits hold a weight and the next four an expansion, each
// a row number in a word table, while the higher flag bits hold slant, boxes, lines and link.
// Single-style calls work on one field or flag at a time; the property parser and formatter at the
// end build on them for whole comma-separated lists. Unknown words are reported through the shared
// execution error list, whereas failed string creation only returns false.
static const char *const weightstrings[] = {"undefined", "ultralight", "extralight", "light", "semilight",
                                            "medium",    "demibold",   "bold",       "extrabold", "ultrabold"};
static const char *const expandstrings[] = {"undefined",     "ultracondensed", "extracondensed", "condensed",
                                            "semicondensed", "normal",         "semiexpanded",   "expanded",
                                            "extraexpanded", "ultraexpanded"};
// The order is tied to Font_textstyle: row i is the value i + 1, so "italic" in row 3 is
// kTsFontTextStyleItalic, 4. Reordering the words changes what the parse and unparse calls mean.
static const char *const textstylestrings[] = {"bold", "condensed", "expanded",  "italic",    "oblique",
                                               "box",  "threedbox", "underline", "strikeout", "link"};

// One row count serves all three tables, and the lookup loops run to it without looking at the
// array itself, so each table must keep exactly this many words.
constexpr uint16_t kTsTableRows = 10;
constexpr uint16_t kTsWeightMask = 0x000F;
constexpr uint16_t kTsExpandMask = 0x00F0;
constexpr uint16_t kTsWeightBold = 7;
constexpr uint16_t kTsWeightMedium = 5;
constexpr uint16_t kTsExpandCondensed = 3;
constexpr uint16_t kTsExpandNormal = 5;
constexpr uint16_t kTsExpandExpanded = 7;
// Two bits of the flags word, at positions 9 and 10: 0 is left, 0x200 center, 0x400 right and
// 0x600 justify.
constexpr uint32_t kTsTextAlignMask = 0x600;

static bool TsTextStyleIs(TsStringRef p_string, const char *p_word)
{
    return TsStringIsEqualToCString(p_string, p_word, kTsUnicodeCompareOptionCaseless);
}

// The row of [p_table] the string names caselessly; false when none.
static bool TsTextStyleLookup(const char *const *p_table, TsStringRef p_string, uint16_t &r_row)
{
    // Row 0 takes part in the search, so "undefined" is a valid word that sets its field to 0.
    for (uint16_t i = 0; i < kTsTableRows; i++)
        if (TsTextStyleIs(p_string, p_table[i]))
        {
            r_row = i;
            return true;
        }
    return false;
}

uint16_t TsF_getweightint(uint16_t p_style)
{
    return p_style & kTsWeightMask;
}

uint16_t TsF_getexpandint(uint16_t p_style)
{
    return (p_style & kTsExpandMask) >> 4;
}

const char *TsF_getweightstring(uint16_t p_style)
{
    uint16_t t_weight = TsF_getweightint(p_style);
    // A 4-bit field can hold 10 to 15, which have no row; those values fall back to row 0 instead
    // of reading past the table.
    return weightstrings[t_weight < kTsTableRows ? t_weight : 0];
}

const char *TsF_getexpandstring(uint16_t p_style)
{
    uint16_t t_expand = TsF_getexpandint(p_style);
    return expandstrings[t_expand < kTsTableRows ? t_expand : 0];
}

bool TsF_setweightstring(uint16_t &x_style, TsStringRef p_string)
{
    uint16_t t_row = 0;
    if (!TsTextStyleLookup(weightstrings, p_string, t_row))
        return false;
    // The old weight has to be cleared first, since OR alone would mix two row numbers. With
    // "bold", 0x0055 becomes 0x0050 and then 0x0057; the expansion and the flags stay as they
    // were.
    x_style = uint16_t((x_style & ~kTsWeightMask) | t_row);
    return true;
}

bool TsF_setexpandstring(uint16_t &x_style, TsStringRef p_string)
{
    uint16_t t_row = 0;
    if (!TsTextStyleLookup(expandstrings, p_string, t_row))
        return false;
    // The row moves up four bits to reach its field: "condensed" is row 3, so 0x0055 becomes
    // 0x0035.
    x_style = uint16_t((x_style & ~kTsExpandMask) | (t_row << 4));
    return true;
}

const char *TsF_getslantshortstring(uint16_t p_style)
{
    if ((p_style & kTsTextStyleItalic) != 0)
        return "i";
    if ((p_style & kTsTextStyleOblique) != 0)
        return "o";
    return "r";
}

const char *TsF_getslantlongstring(uint16_t p_style)
{
    if ((p_style & kTsTextStyleItalic) != 0)
        return "italic";
    if ((p_style & kTsTextStyleOblique) != 0)
        return "oblique";
    return "";
}

bool TsF_setslantlongstring(uint16_t &x_style, TsStringRef p_string)
{
    // Setting one slant leaves the other's bit alone. A word that has received both reads back as
    // italic, because the getters test that bit first.
    if (TsTextStyleIs(p_string, "oblique"))
        x_style |= kTsTextStyleOblique;
    else if (TsTextStyleIs(p_string, "italic"))
        x_style |= kTsTextStyleItalic;
    else
        return false;
    return true;
}

bool TsF_parsetextstyle(TsStringRef p_string, Font_textstyle &r_value)
{
    // "group" is accepted as a second word for link, but the value keeps no trace of it:
    // TsF_unparsetextstyle gives "link".
    if (TsTextStyleIs(p_string, "group"))
    {
        r_value = kTsFontTextStyleLink;
        return true;
    }
    for (uint16_t i = 0; i < kTsTableRows; i++)
        if (TsTextStyleIs(p_string, textstylestrings[i]))
        {
            r_value = Font_textstyle(i + 1);
            return true;
        }
    Tseerror->add(kTsExecErrorTextStyle, 0, 0, p_string);
    return false;
}

const char *TsF_unparsetextstyle(Font_textstyle p_value)
{
    if (p_value < 1 || p_value > kTsTableRows)
        return "";
    return textstylestrings[p_value - 1];
}

// The flag bit of the styles 4 to 10 (bits 8 to 14).
static uint16_t TsTextStyleBit(Font_textstyle p_value)
{
    // Style 4 (italic) gives 1 << 8 and style 10 (link) gives 1 << 14. Styles 1 to 3 live in the
    // number fields and must not come here: they would yield bits 5 to 7, inside the expansion
    // field.
    return uint16_t(1u << (p_value + 4));
}

bool TsF_istextstyleset(uint16_t p_style, Font_textstyle p_value)
{
    switch (p_value)
    {
    case kTsFontTextStyleBold:
        // Only an exact match counts, so a heavier weight such as "extrabold" (8) does not answer
        // as bold.
        return TsF_getweightint(p_style) == kTsWeightBold;
    case kTsFontTextStyleCondensed:
        return TsF_getexpandint(p_style) == kTsExpandCondensed;
    case kTsFontTextStyleExpanded:
        return TsF_getexpandint(p_style) == kTsExpandExpanded;
    default:
        if (p_value >= kTsFontTextStyleItalic && p_value <= kTsFontTextStyleLink)
            return (p_style & TsTextStyleBit(p_value)) != 0;
        return false;
    }
}

void TsF_changetextstyle(uint16_t &x_style, Font_textstyle p_value, bool p_set)
{
    switch (p_value)
    {
    case kTsFontTextStyleBold:
        // Turning bold off does not bring back an earlier weight: whatever the field held, it
        // becomes medium (5).
        x_style = uint16_t((x_style & ~kTsWeightMask) | (p_set ? kTsWeightBold : kTsWeightMedium));
        break;
    case kTsFontTextStyleCondensed:
        // Condensed and expanded share one field, so setting either replaces the other, and
        // clearing either gives normal. Clearing condensed on an expanded word therefore turns
        // 0x70 into 0x50.
        x_style = uint16_t((x_style & ~kTsExpandMask) | ((p_set ? kTsExpandCondensed : kTsExpandNormal) << 4));
        break;
    case kTsFontTextStyleExpanded:
        x_style = uint16_t((x_style & ~kTsExpandMask) | ((p_set ? kTsExpandExpanded : kTsExpandNormal) << 4));
        break;
    default:
        if (p_value >= kTsFontTextStyleItalic && p_value <= kTsFontTextStyleLink)
        {
            if (p_set)
                x_style |= TsTextStyleBit(p_value);
            else
                x_style &= uint16_t(~TsTextStyleBit(p_value));
        }
        break;
    }
}

// [SECTION] Text attributes as text

static bool TsTextStyleIsWhite(unichar_t p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '\n' || p_char == '\r';
}

// One item of a textStyle list applied to [x_style]; false when the item
// is no style word.
static bool TsTextStyleApplyItem(TsStringRef p_item, uint16_t &x_style)
{
    // The setters leave the word unchanged when they don't match, which makes it possible to try
    // them in turn. "undefined" is in both tables and is taken by the weight, so it never reaches
    // the expansion here.
    if (TsF_setweightstring(x_style, p_item) || TsF_setexpandstring(x_style, p_item))
        return true;
    // Items act in list order. "plain" and "mixed" overwrite the whole word, so
    // "bold,plain,italic" keeps only the italic, and of "box" and "threedbox" the later one wins.
    if (TsTextStyleIs(p_item, "oblique"))
        x_style |= kTsTextStyleOblique;
    else if (TsTextStyleIs(p_item, "italic"))
        x_style |= kTsTextStyleItalic;
    else if (TsTextStyleIs(p_item, "plain") || TsTextStyleIs(p_item, "mixed"))
        x_style = kTsTextStylePlain;
    else if (TsTextStyleIs(p_item, "box"))
        x_style = uint16_t((x_style | kTsTextStyleBox) & ~kTsTextStyleThreeDBox);
    else if (TsTextStyleIs(p_item, "threedbox"))
        x_style = uint16_t((x_style | kTsTextStyleThreeDBox) & ~kTsTextStyleBox);
    else if (TsTextStyleIs(p_item, "underline"))
        x_style |= kTsTextStyleUnderline;
    else if (TsTextStyleIs(p_item, "strikeout"))
        x_style |= kTsTextStyleStrikeout;
    else if (TsTextStyleIs(p_item, "group") || TsTextStyleIs(p_item, "link"))
        x_style |= kTsTextStyleLink;
    else
        return false;
    return true;
}

static bool TsTextStyleParseList(TsStringRef p_string, uint16_t &r_style)
{
    uindex_t t_length = TsStringGetLength(p_string);
    if (t_length == 0)
    {
        // An empty string stores 0 directly and does not use the plain starting value of a
        // non-empty list.
        r_style = 0;
        return true;
    }
    uint16_t t_style = kTsTextStylePlain;
    uindex_t t_index = 0;
    // The bound includes t_length so that a trailing comma yields one last, empty item, which is
    // refused. For "bold," the index after the first item is 5, equal to the length; for "bold" it
    // is 5 against a length of 4 and the loop ends.
    while (t_index <= t_length)
    {
        // White space is skipped only in front of an item. A space before a comma stays in the
        // item, so "bold ,italic" is refused while "bold, italic" is accepted.
        while (t_index < t_length && TsTextStyleIsWhite(TsStringGetCharAtIndex(p_string, t_index)))
            t_index++;
        uindex_t t_end = t_index;
        while (t_end < t_length && TsStringGetCharAtIndex(p_string, t_end) != ',')
            t_end++;
        TsAutoStringRef t_item;
        if (!TsStringCopySubstring(p_string, TsRangeMake(t_index, t_end - t_index), t_item.Out()))
            return false;
        if (!TsTextStyleApplyItem(t_item.Get(), t_style))
        {
            // The error carries the whole list, not the item that failed. r_style is still
            // untouched, since the items were applied to a local word.
            Tseerror->add(kTsExecErrorTextStyle, 0, 0, p_string);
            return false;
        }
        t_index = t_end + 1;
    }
    r_style = t_style;
    return true;
}

// A signed 16-bit integer; false for anything else, a number out of the
// 16-bit range included (rather than keeping its low 16 bits).
static bool TsTextStyleParseInt16(TsStringRef p_string, int16_t &r_value)
{
    int32_t t_value = 0;
    if (!TsU_stoi4(p_string, t_value) || t_value < INT16_MIN || t_value > INT16_MAX)
        return false;
    r_value = int16_t(t_value);
    return true;
}

// Each property writes only its own output and leaves the others as the caller passed them.
bool TsF_parsetextatts(uint32_t p_property, TsStringRef p_string, uint32_t &x_flags, TsNameRef &r_fontname,
                       int16_t &r_height, int16_t &r_size, uint16_t &r_style)
{
    switch (p_property)
    {
    case kTsPropertyTextAlign:
        // Left is the state with both bits clear, so "left" and an empty string need nothing more.
        // A refused word also leaves the bits cleared.
        x_flags &= ~kTsTextAlignMask;
        if (TsStringGetLength(p_string) == 0 || TsTextStyleIs(p_string, "left"))
            return true;
        if (TsTextStyleIs(p_string, "center"))
            x_flags |= 0x200;
        else if (TsTextStyleIs(p_string, "right"))
            x_flags |= 0x400;
        else if (TsTextStyleIs(p_string, "justify"))
            x_flags |= 0x600;
        else
        {
            Tseerror->add(kTsExecErrorTextAlign, 0, 0, p_string);
            return false;
        }
        return true;
    case kTsPropertyTextFont:
    {
        // The font name is the text before the first comma (a character
        // set may follow), as the font cache reads it.
        uindex_t t_comma = 0;
        if (!TsStringFirstIndexOfChar(p_string, ',', 0, kTsUnicodeCompareOptionExact, t_comma))
            t_comma = TsStringGetLength(p_string);
        TsAutoStringRef t_name;
        if (!TsStringCopySubstring(p_string, TsRangeMake(0, t_comma), t_name.Out()))
            return false;
        return TsNameCreate(t_name.Get(), r_fontname);
    }
    case kTsPropertyTextHeight:
        if (!TsTextStyleParseInt16(p_string, r_height))
        {
            Tseerror->add(kTsExecErrorTextHeight, 0, 0, p_string);
            return false;
        }
        return true;
    case kTsPropertyTextSize:
        // An empty size means 0 and is settled before the number parser; the height has no such
        // case.
        if (TsStringGetLength(p_string) == 0)
        {
            r_size = 0;
            return true;
        }
        if (!TsTextStyleParseInt16(p_string, r_size))
        {
            Tseerror->add(kTsExecErrorTextSize, 0, 0, p_string);
            return false;
        }
        return true;
    case kTsPropertyTextStyle:
        return TsTextStyleParseList(p_string, r_style);
    default:
        return true;
    }
}

static bool TsTextStyleFormatList(uint16_t p_style, TsStringRef &r_string)
{
    if (p_style == kTsTextStylePlain)
        return TsStringCreateWithCString("plain", r_string);
    // Eight is the exact maximum: weight, slant, two boxes, underline, strikeout, link and
    // expansion. Another kind of word needs a larger array.
    const char *t_words[8];
    uindex_t t_count = 0;
    // Medium weight and normal expansion are left out of the list. Weight 7 with italic and
    // expansion 3 gives "bold,italic,condensed"; weight 0 or one above 9 is written as
    // "undefined".
    if (TsF_getweightint(p_style) != kTsWeightMedium)
        t_words[t_count++] = TsF_getweightstring(p_style);
    // Both slant bits together add a single word, "italic", so the oblique bit is not visible in
    // the text.
    if ((p_style & (kTsTextStyleItalic | kTsTextStyleOblique)) != 0)
        t_words[t_count++] = TsF_getslantlongstring(p_style);
    if ((p_style & kTsTextStyleBox) != 0)
        t_words[t_count++] = "box";
    if ((p_style & kTsTextStyleThreeDBox) != 0)
        t_words[t_count++] = "threedbox";
    if ((p_style & kTsTextStyleUnderline) != 0)
        t_words[t_count++] = "underline";
    if ((p_style & kTsTextStyleStrikeout) != 0)
        t_words[t_count++] = "strikeout";
    if ((p_style & kTsTextStyleLink) != 0)
        t_words[t_count++] = "link";
    if (TsF_getexpandint(p_style) != kTsExpandNormal)
        t_words[t_count++] = TsF_getexpandstring(p_style);
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
        if ((i > 0 && !TsStringAppendChar(t_list.Get(), ',')) ||
            !TsStringAppendNativeChars(t_list.Get(), reinterpret_cast<const char_t *>(t_words[i]),
                                       uindex_t(std::strlen(t_words[i]))))
            return false;
    return TsStringCopy(t_list.Get(), r_string);
}

bool TsF_unparsetextatts(uint32_t p_property, uint32_t p_flags, TsNameRef p_fontname, int16_t p_height, int16_t p_size,
                         uint16_t p_style, TsValueRef &x_value)
{
    TsStringRef t_text = nullptr;
    bool t_made = true;
    switch (p_property)
    {
    case kTsPropertyTextAlign:
    {
        static const char *const kAligns[] = {"left", "center", "right", "justify"};
        // Masking before the shift keeps the index within 0 to 3: 0x400 >> 9 is 2, "right".
        t_made = TsStringCreateWithCString(kAligns[(p_flags & kTsTextAlignMask) >> 9], t_text);
        break;
    }
    case kTsPropertyTextFont:
        // The name's string is borrowed, so it needs a reference of its own to match the newly
        // created strings of the other cases; x_value takes over that reference below.
        t_text = TsValueRetain(p_fontname != nullptr ? TsNameGetString(p_fontname) : kTsEmptyString);
        break;
    case kTsPropertyTextHeight:
        t_made = TsStringFormat(t_text, "%d", int(p_height));
        break;
    case kTsPropertyTextSize:
        t_made = TsStringFormat(t_text, "%d", int(p_size));
        break;
    case kTsPropertyTextStyle:
        t_made = TsTextStyleFormatList(p_style, t_text);
        break;
    default:
        // Returning here, before the release below, keeps the caller's value for a property that
        // is not one of the five.
        return true;
    }
    if (!t_made)
        return false;
    // The old value is released only once the new text exists, so a failure leaves x_value intact.
    // It must hold something releasable on entry.
    TsValueRelease(x_value);
    x_value = t_text;
    return true;
}
