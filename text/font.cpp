// Interned fonts over the dispatcher's font cache; text broken into
// word-sized chunks, each measured and drawn through the graphics
// library's platform text, so that its measure cache hits for repeated
// words.

#include "text/font.h"

#include "foundation/foundation-unicode.h"
#include "rendering/hooks.h"
#include "startup/dispatch.h"

#include <cmath>
#include <new>
#include <vector>

// Head of the linked list of interned fonts. TsFontCreate adds an entry when no match exists, and
// the last TsFontRelease takes it out.
static TsFont *s_fonts = nullptr;

// Gives null when there is no dispatcher, so a font's struct can be null and users of it must
// check. The size is clamped to 16 bits for the dispatcher: -5 becomes 0 and 70000 becomes 65535.
static TsFontStruct *TsFontLoadStruct(TsNameRef p_name, uint32_t p_flags, int32_t p_size)
{
    if (Tsdispatcher == nullptr)
        return nullptr;
    uint16_t t_size = uint16_t(p_size < 0 ? 0 : (p_size > 65535 ? 65535 : p_size));
    return Tsdispatcher->loadfont(p_name, t_size, TsFontStyleToTextStyle(p_flags),
                                  (p_flags & kTsFontFlagPrinterMetrics) != 0);
}

// p_struct must not be null. The result is a plain value built for each call, so it never outlives
// a reload of the struct.
static TsGFont TsFontMakeGFont(const TsFontStruct *p_struct, int32_t p_fixed_advance)
{
    TsGFont t_font;
    t_font.font = static_cast<TsGPlatformFontRef>(p_struct->font);
    t_font.size = p_struct->size;
    t_font.fixed_advance = uint16_t(p_fixed_advance);
    t_font.ascent = p_struct->ascent;
    t_font.descent = p_struct->descent;
    t_font.flag = 0;
    return t_font;
}

// The common advance of " ilmw" when every one of them has the same
// non-zero width, else 0.
static int32_t TsFontFixedAdvance(const TsFontStruct *p_struct)
{
    if (p_struct == nullptr)
        return 0;
    // The probe font carries a fixed advance of 0, as the advance is what is being worked out
    // here.
    TsGFont t_font = TsFontMakeGFont(p_struct, 0);
    TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    static const unichar_t kProbe[] = {' ', 'i', 'l', 'm', 'w'};
    float t_first = 0;
    for (uindex_t i = 0; i < 5; i++)
    {
        float t_width = TsGContextMeasurePlatformText(nullptr, &kProbe[i], sizeof(unichar_t), t_font, t_identity);
        // The widths must match exactly. The first is only checked for zero, as there is nothing
        // yet to compare it with.
        if (t_width == 0 || (i > 0 && t_width != t_first))
            return 0;
        t_first = t_width;
    }
    // Rounds to the nearest whole unit: 7.2 gives 7 and 7.5 gives 8.
    return int32_t(std::floor(t_first + 0.5f));
}

bool TsFontInitialize()
{
    s_fonts = nullptr;
    return true;
}

void TsFontFinalize()
{
}

bool TsFontCreate(TsNameRef p_name, uint32_t p_flags, int32_t p_size, TsFont *&r_font)
{
    // Names are compared by reference, not by their characters. The size is compared as it was
    // asked for, so two sizes that clamp to the same value still make two fonts.
    for (TsFont *t_font = s_fonts; t_font != nullptr; t_font = t_font->next)
        if (t_font->name == p_name && t_font->style == p_flags && t_font->size == p_size)
        {
            // A hit counts as a new reference, so each successful create needs its own
            // TsFontRelease.
            t_font->references++;
            r_font = t_font;
            return true;
        }
    TsFont *t_font = new (std::nothrow) TsFont;
    if (t_font == nullptr)
        return false;
    t_font->references = 1;
    t_font->name = TsValueRetain(p_name);
    t_font->style = p_flags;
    t_font->size = p_size;
    // A failed load doesn't fail the create. The font is interned with a null struct; it then
    // measures as 0, draws nothing and reports zero ascent and descent.
    t_font->fontstruct = TsFontLoadStruct(p_name, p_flags, p_size);
    t_font->fixed_advance = TsFontFixedAdvance(t_font->fontstruct);
    t_font->next = s_fonts;
    s_fonts = t_font;
    r_font = t_font;
    return true;
}

TsFont *TsFontRetain(TsFont *p_font)
{
    if (p_font != nullptr)
        p_font->references++;
    return p_font;
}

// Drops one reference and, at zero, unlinks and deletes the font. The struct isn't deleted here,
// since it came from the dispatcher's cache.
void TsFontRelease(TsFont *p_font)
{
    if (p_font == nullptr || --p_font->references != 0)
        return;
    // Walking the links rather than the fonts lets the head be removed in the same way as the
    // others.
    for (TsFont **t_link = &s_fonts; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == p_font)
        {
            *t_link = p_font->next;
            break;
        }
    TsValueRelease(p_font->name);
    delete p_font;
}

// The flag alone isn't enough: a font whose struct failed to load answers false.
bool TsFontHasPrinterMetrics(TsFont *p_font)
{
    return p_font != nullptr && p_font->fontstruct != nullptr && (p_font->style & kTsFontFlagPrinterMetrics) != 0;
}

int32_t TsFontGetAscent(TsFont *p_font)
{
    return p_font != nullptr && p_font->fontstruct != nullptr ? p_font->fontstruct->ascent : 0;
}

int32_t TsFontGetDescent(TsFont *p_font)
{
    return p_font != nullptr && p_font->fontstruct != nullptr ? p_font->fontstruct->descent : 0;
}

TsFontStruct *TsFontGetFontStruct(TsFont *p_font)
{
    return p_font != nullptr ? p_font->fontstruct : nullptr;
}

// Packs the flags into one value: the low four bits hold the weight, the next four the width, and
// 0x100 and 0x200 mark italic and oblique. Bold, expanded and italic give 0x75 + 2 = 0x77, then
// 0x177. Condensed wins if expanded is set too. The printer metrics flag has no place here, so
// TsFontLoadStruct passes it on separately.
uint16_t TsFontStyleToTextStyle(uint32_t p_flags)
{
    uint16_t t_style;
    if ((p_flags & kTsFontFlagCondensed) != 0)
        t_style = 0x35;
    else if ((p_flags & kTsFontFlagExpanded) != 0)
        t_style = 0x75;
    else
        t_style = 0x55;
    if ((p_flags & kTsFontFlagBold) != 0)
        t_style += 2;
    if ((p_flags & kTsFontFlagItalic) != 0)
        t_style |= 0x100;
    if ((p_flags & kTsFontFlagOblique) != 0)
        t_style |= 0x200;
    return t_style;
}

// Reads the packing back: 0x177 has 0x100 set, a weight of 7, which is at least 6, and a width of
// 7, which is above 5, so it gives italic, bold and expanded. A width of exactly 5 sets neither
// width flag.
uint32_t TsFontStyleFromTextStyle(uint16_t p_style)
{
    uint32_t t_flags = 0;
    if ((p_style & 0x100) != 0)
        t_flags |= kTsFontFlagItalic;
    if ((p_style & 0x200) != 0)
        t_flags |= kTsFontFlagOblique;
    if ((p_style & 0x0F) >= 6)
        t_flags |= kTsFontFlagBold;
    uint16_t t_expand = (p_style >> 4) & 0x0F;
    if (t_expand > 5)
        t_flags |= kTsFontFlagExpanded;
    else if (t_expand < 5)
        t_flags |= kTsFontFlagCondensed;
    return t_flags;
}

// [SECTION] Breaking

enum TsFontBreakClass
{
    // Ends the search at once; the cut falls before the space.
    kTsFontBreakSpace,
    // A cut before a slash is preferred to one before an ordinary character.
    kTsFontBreakSlash,
    // No cut may fall before this character, which keeps a combining mark with the character it
    // follows.
    kTsFontBreakNever,
    // A cut may fall before it, but only counts while no slash has been seen.
    kTsFontBreakOrdinary,
};

static TsFontBreakClass TsFontClassify(codepoint_t p_char)
{
    if (p_char == ' ')
        return kTsFontBreakSpace;
    if (p_char == '/')
        return kTsFontBreakSlash;
    // The combiner lookup is made only from 0x300 to 0xFFFF; characters outside that range are
    // ordinary unless they are a space or a slash.
    if (p_char >= 0x300 && p_char < 0x10000 && TsUnicodeCodepointIsCombiner(p_char))
        return kTsFontBreakNever;
    return kTsFontBreakOrdinary;
}

static bool TsFontIsHigh(unichar_t p_unit)
{
    return p_unit >= 0xD800 && p_unit < 0xDC00;
}

static bool TsFontIsLow(unichar_t p_unit)
{
    return p_unit >= 0xDC00 && p_unit < 0xE000;
}

// The character starting at [p_index] (before [p_end]) and its unit count.
static codepoint_t TsFontCharAt(const unichar_t *p_units, uindex_t p_index, uindex_t p_end, uindex_t &r_count)
{
    // Joins a surrogate pair only when both halves lie before p_end: D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = 0x1F600. A lone half is returned as it is, with a count of 1. p_index must
    // be below p_end.
    if (TsFontIsHigh(p_units[p_index]) && p_index + 1 < p_end && TsFontIsLow(p_units[p_index + 1]))
    {
        r_count = 2;
        return 0x10000 + ((codepoint_t(p_units[p_index]) - 0xD800) << 10) + (p_units[p_index + 1] - 0xDC00);
    }
    r_count = 1;
    return p_units[p_index];
}

// The character ending just before [p_index] (after [p_start]) and its
// unit count.
static codepoint_t TsFontCharBefore(const unichar_t *p_units, uindex_t p_index, uindex_t p_start, uindex_t &r_count)
{
    // p_index must be above p_start. The second test keeps the look at p_index - 2 inside the
    // range.
    if (TsFontIsLow(p_units[p_index - 1]) && p_index - 1 > p_start && TsFontIsHigh(p_units[p_index - 2]))
        return TsFontCharAt(p_units, p_index - 2, p_index, r_count);
    r_count = 1;
    return p_units[p_index - 1];
}

// The end of the chunk that starts at [p_start] before [p_end].
static uindex_t TsFontChunkEnd(const unichar_t *p_units, uindex_t p_start, uindex_t p_end)
{
    // The first character is taken without being classified. A chunk therefore holds at least one
    // character, which keeps the caller's loop moving, and a space at the start doesn't end its
    // own chunk.
    uindex_t t_count = 0;
    TsFontCharAt(p_units, p_start, p_end, t_count);
    uindex_t t_index = p_start + t_count;
    bool t_have_break = false, t_slash = false, t_space = false;
    uindex_t t_break = 0;
    while (t_index < p_end)
    {
        // Reaching the limit stops the search only once a cut is known, so a long run of combining
        // marks can take a chunk past the limit.
        if (t_index - p_start >= kTsFontChunkLimit && t_have_break)
            break;
        codepoint_t t_char = TsFontCharAt(p_units, t_index, p_end, t_count);
        TsFontBreakClass t_class = TsFontClassify(t_char);
        if (t_class == kTsFontBreakSpace)
        {
            // The space begins the next chunk: "hello world" is cut at 5 if the limit isn't
            // reached first, leaving " world".
            t_break = t_index, t_have_break = true, t_space = true;
            break;
        }
        // Once a slash is seen, ordinary characters no longer move the cut, so it stays before the
        // last slash found. Without a slash, it stays before the last ordinary character looked
        // at.
        if (t_class == kTsFontBreakSlash)
            t_break = t_index, t_have_break = true, t_slash = true;
        else if (t_class == kTsFontBreakOrdinary && !t_slash)
            t_break = t_index, t_have_break = true;
        t_index += t_count;
    }
    // If no space was found and what remains is shorter than the limit, it stays in one piece,
    // even when a slash or an ordinary cut was noted.
    if ((!t_space && p_end - p_start < kTsFontChunkLimit) || !t_have_break)
        return p_end;
    return t_break;
}

// The start of the chunk that ends at [p_end] after [p_start], grown
// backwards.
static uindex_t TsFontChunkStart(const unichar_t *p_units, uindex_t p_start, uindex_t p_end)
{
    // Mirrors TsFontChunkEnd from the other end. The index is moved back before the character is
    // classified, so the cut again falls before the space or slash, which here becomes the start
    // of this chunk.
    uindex_t t_count = 0;
    TsFontCharBefore(p_units, p_end, p_start, t_count);
    uindex_t t_index = p_end - t_count;
    bool t_have_break = false, t_slash = false, t_space = false;
    uindex_t t_break = 0;
    while (t_index > p_start)
    {
        if (p_end - t_index >= kTsFontChunkLimit && t_have_break)
            break;
        codepoint_t t_char = TsFontCharBefore(p_units, t_index, p_start, t_count);
        t_index -= t_count;
        TsFontBreakClass t_class = TsFontClassify(t_char);
        if (t_class == kTsFontBreakSpace)
        {
            t_break = t_index, t_have_break = true, t_space = true;
            break;
        }
        if (t_class == kTsFontBreakSlash)
            t_break = t_index, t_have_break = true, t_slash = true;
        else if (t_class == kTsFontBreakOrdinary && !t_slash)
            t_break = t_index, t_have_break = true;
    }
    if ((!t_space && p_end - p_start < kTsFontChunkLimit) || !t_have_break)
        return p_start;
    return t_break;
}

static TsRange TsFontClampRange(TsStringRef p_text, TsRange p_range)
{
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_offset = p_range.offset < t_length ? p_range.offset : t_length;
    // Comparing with the room left avoids adding offset and length, which could overflow. In a
    // text of 10, offset 8 with length 5 becomes length 2, and offset 12 becomes an empty range at
    // 10.
    uindex_t t_count = p_range.length < t_length - t_offset ? p_range.length : t_length - t_offset;
    return TsRangeMake(t_offset, t_count);
}

// The UTF-16 units of [p_range] (not empty) of [p_text], the first at the
// result, leaving the text's storage as it is: a native text's characters
// are mapped into [x_buffer] (a text's storage decides how it is saved).
static const unichar_t *TsFontRangeUnits(TsStringRef p_text, TsRange p_range, std::vector<unichar_t> &x_buffer)
{
    // One native character maps to one unit, so the buffer needs only the range's length and
    // positions in it match those in the text. The result points into x_buffer and holds only
    // until that buffer is next changed.
    if (const char_t *t_native = TsStringGetNativeCharPtr(p_text))
    {
        x_buffer.resize(p_range.length);
        TsUnicodeCharsMapFromNative(t_native + p_range.offset, p_range.length, x_buffer.data());
        return x_buffer.data();
    }
    const unichar_t *t_units = TsStringGetCharPtr(p_text);
    return t_units != nullptr ? t_units + p_range.offset : nullptr;
}

// Cuts the range into chunks and hands the caller an array to free with delete[]. An empty range
// succeeds with null and 0. The ranges cover the clamped range with no gaps or overlaps.
bool TsFontBreakTextRanges(TsStringRef p_text, TsRange p_range, bool p_rtl, TsRange *&r_ranges, uindex_t &r_count)
{
    r_ranges = nullptr;
    r_count = 0;
    TsRange t_range = TsFontClampRange(p_text, p_range);
    if (t_range.length == 0)
        return true;
    // Kept from call to call: used only until the ranges are made.
    static thread_local std::vector<unichar_t> t_buffer;
    const unichar_t *t_units = TsFontRangeUnits(p_text, t_range, t_buffer);
    if (t_units == nullptr)
        return false;
    // Each chunk has at least one unit, so one entry per unit is the most that can be needed.
    TsRange *t_ranges = new (std::nothrow) TsRange[t_range.length];
    if (t_ranges == nullptr)
        return false;
    // Positions within the range; the ranges given are the text's.
    const uindex_t t_base = t_range.offset;
    uindex_t t_start = 0, t_end = t_range.length, t_count = 0;
    while (t_start < t_end)
    {
        // Right to left cuts from the end, so the ranges come out last first. "hello world" gives
        // offset 5, length 6, then offset 0, length 5, as long as the limit isn't reached first.
        if (p_rtl)
        {
            uindex_t t_cut = TsFontChunkStart(t_units, t_start, t_end);
            t_ranges[t_count++] = TsRangeMake(t_base + t_cut, t_end - t_cut);
            t_end = t_cut;
        }
        else
        {
            uindex_t t_cut = TsFontChunkEnd(t_units, t_start, t_end);
            t_ranges[t_count++] = TsRangeMake(t_base + t_start, t_cut - t_start);
            t_start = t_cut;
        }
    }
    r_ranges = t_ranges;
    r_count = t_count;
    return true;
}

bool TsFontBreakText(TsFont *p_font, TsStringRef p_text, TsRange p_range, TsFontBreakTextCallback p_callback,
                     void *p_context, bool p_rtl)
{
    // A font without a struct, or an empty range, counts as success and the callback isn't called.
    if (p_font == nullptr || p_font->fontstruct == nullptr || p_range.length == 0)
        return true;
    TsRange *t_ranges = nullptr;
    uindex_t t_count = 0;
    if (!TsFontBreakTextRanges(p_text, p_range, p_rtl, t_ranges, t_count))
        return false;
    bool t_success = true;
    for (uindex_t i = 0; i < t_count && t_success; i++)
    {
        TsAutoStringRef t_chunk;
        // The 2 extra units are the direction override and the pop around the chunk. The string
        // lives for one pass only, so a callback that keeps it must hold a reference of its own.
        t_success = TsStringCreateMutable(t_ranges[i].length + 2, t_chunk.Out()) &&
                    TsStringAppendChar(t_chunk.Get(), p_rtl ? 0x202E : 0x202D) &&
                    TsStringAppendSubstring(t_chunk.Get(), p_text, t_ranges[i]) &&
                    TsStringAppendChar(t_chunk.Get(), 0x202C);
        // A failure stops the loop, but chunks already given to the callback aren't taken back, so
        // false can follow some calls.
        if (t_success)
            p_callback(p_font, t_chunk.Get(), TsRangeMake(0, TsStringGetLength(t_chunk.Get())), p_context);
    }
    delete[] t_ranges;
    return t_success;
}

// [SECTION] Measuring and drawing

static float TsFontMeasureUnits(TsFont *p_font, const unichar_t *p_units, uindex_t p_count,
                                const TsGAffineTransform &p_transform)
{
    // The caller must have checked that the font has a struct. The length goes to the graphics
    // library in bytes, not units.
    TsGFont t_font = TsFontMakeGFont(p_font->fontstruct, p_font->fixed_advance);
    return TsGContextMeasurePlatformText(nullptr, p_units, p_count * sizeof(unichar_t), t_font, p_transform);
}

float TsFontMeasureTextSubstringFloat(TsFont *p_font, TsStringRef p_text, TsRange p_range,
                                      const TsGAffineTransform &p_transform, bool p_rtl)
{
    if (p_font == nullptr || p_font->fontstruct == nullptr)
        return 0;
    // The chunks TsFontBreakText gives, each between its direction override
    // and the pop, measured from a buffer of units rather than made into
    // strings one by one.
    TsRange t_range = TsFontClampRange(p_text, p_range);
    if (t_range.length == 0)
        return 0;
    TsRange *t_ranges = nullptr;
    uindex_t t_count = 0;
    if (!TsFontBreakTextRanges(p_text, t_range, p_rtl, t_ranges, t_count))
        return 0;
    // Kept from call to call: measuring calls nothing that measures.
    static thread_local std::vector<unichar_t> t_buffer, t_chunk;
    const unichar_t *t_units = TsFontRangeUnits(p_text, t_range, t_buffer);
    float t_width = 0;
    for (uindex_t i = 0; t_units != nullptr && i < t_count; i++)
    {
        if (t_ranges[i].length == 0)
            continue;
        // Chunk offsets count from the start of the text, while t_units starts at the range. With
        // a range at 10, a chunk at 15 is read from t_units + 5.
        const unichar_t *t_from = t_units + (t_ranges[i].offset - t_range.offset);
        // assign drops the previous chunk but keeps the buffer's memory for the next one.
        t_chunk.assign(1, p_rtl ? 0x202E : 0x202D);
        t_chunk.insert(t_chunk.end(), t_from, t_from + t_ranges[i].length);
        t_chunk.push_back(0x202C);
        t_width += TsFontMeasureUnits(p_font, t_chunk.data(), uindex_t(t_chunk.size()), p_transform);
    }
    delete[] t_ranges;
    return t_width;
}

int32_t TsFontMeasureTextSubstring(TsFont *p_font, TsStringRef p_text, TsRange p_range,
                                   const TsGAffineTransform &p_transform)
{
    // Rounds down, so 12.9 gives 12. Adding up several such results can lose almost a unit for
    // each piece; the float form avoids that.
    return int32_t(std::floor(TsFontMeasureTextSubstringFloat(p_font, p_text, p_range, p_transform)));
}

int32_t TsFontMeasureText(TsFont *p_font, TsStringRef p_text, const TsGAffineTransform &p_transform)
{
    return TsFontMeasureTextSubstring(p_font, p_text, TsRangeMake(0, TsStringGetLength(p_text)), p_transform);
}

void TsFontDrawTextSubstring(TsGContextRef p_context, float p_x, int32_t p_y, TsStringRef p_text, TsRange p_range,
                             TsFont *p_font, bool p_rtl, bool p_break)
{
    if (p_font == nullptr || p_font->fontstruct == nullptr)
        return;
    TsRange t_range = TsFontClampRange(p_text, p_range);
    if (t_range.length == 0)
        return;
    // The two ways differ in what is drawn: with p_break the text goes out as wrapped chunks,
    // without it as one run with no override characters, where only p_rtl gives the direction.
    if (p_break)
    {
        // The chunks TsFontBreakText gives, each between its direction
        // override and the pop, drawn one after another in one call.
        TsRange *t_ranges = nullptr;
        uindex_t t_count = 0;
        if (!TsFontBreakTextRanges(p_text, t_range, p_rtl, t_ranges, t_count))
            return;
        // Kept from call to call: drawing calls nothing that draws text.
        static thread_local std::vector<unichar_t> t_buffer, t_chunks;
        static thread_local std::vector<uindex_t> t_lengths;
        const unichar_t *t_units = TsFontRangeUnits(p_text, t_range, t_buffer);
        // These vectors still hold the last call's text, so they must be emptied before the chunks
        // are added.
        t_chunks.clear();
        t_lengths.clear();
        for (uindex_t i = 0; t_units != nullptr && i < t_count; i++)
        {
            const unichar_t *t_from = t_units + (t_ranges[i].offset - t_range.offset);
            t_chunks.push_back(p_rtl ? 0x202E : 0x202D);
            t_chunks.insert(t_chunks.end(), t_from, t_from + t_ranges[i].length);
            t_chunks.push_back(0x202C);
            // Lengths are in units and include the two wrapping characters: "hello" and " world"
            // give 7 and 8, for 15 units in t_chunks.
            t_lengths.push_back(t_ranges[i].length + 2);
        }
        // Freed before the null check, so that the early return doesn't leak the ranges.
        delete[] t_ranges;
        if (t_units == nullptr)
            return;
        TsGFont t_font = TsFontMakeGFont(p_font->fontstruct, p_font->fixed_advance);
        TsGContextDrawPlatformTextChunks(p_context, reinterpret_cast<const uint16_t *>(t_chunks.data()), t_lengths.data(),
                                         uindex_t(t_lengths.size()), TsGPoint{p_x, float(p_y)}, t_font, p_rtl);
        return;
    }
    TsAutoStringRef t_copy;
    // The unit pointer is asked of a copy, so that p_text's own storage isn't changed by the
    // request. The copy holds just the range, so drawing starts at its first unit.
    if (!TsStringCopySubstring(p_text, t_range, t_copy.Out()))
        return;
    const unichar_t *t_units = TsStringGetCharPtr(t_copy.Get());
    if (t_units == nullptr)
        return;
    TsGFont t_font = TsFontMakeGFont(p_font->fontstruct, p_font->fixed_advance);
    TsGPoint t_point = {p_x, float(p_y)};
    TsGContextDrawPlatformText(p_context, t_units, t_range.length * sizeof(unichar_t), t_point, t_font, p_rtl);
}

void TsFontDrawText(TsGContextRef p_context, int32_t p_x, int32_t p_y, TsStringRef p_text, TsFont *p_font, bool p_rtl,
                    bool p_break)
{
    TsFontDrawTextSubstring(p_context, float(p_x), p_y, p_text, TsRangeMake(0, TsStringGetLength(p_text)), p_font,
                            p_rtl, p_break);
}

// Reloads each font's struct after the cache is flushed. The flush must come first, or the loads
// could be answered from the old cache. The TsFont objects stay where they are, so pointers to
// them remain good, but a struct pointer got from TsFontGetFontStruct earlier must be fetched
// again.
void TsFontRemap()
{
    if (Tsdispatcher != nullptr)
        Tsdispatcher->flushfonts();
    for (TsFont *t_font = s_fonts; t_font != nullptr; t_font = t_font->next)
        t_font->fontstruct = TsFontLoadStruct(t_font->name, t_font->style, t_font->size);
}

// Counts distinct interned fonts, not references, by walking the whole list.
uint32_t TsFontCount()
{
    uint32_t t_count = 0;
    for (TsFont *t_font = s_fonts; t_font != nullptr; t_font = t_font->next)
        t_count++;
    return t_count;
}

// [SECTION] The drawing floor's hooks

static float TsFontContextMeasureText(TsStringRef p_text, TsRange p_range, TsFont *p_font,
                                      const TsGAffineTransform &p_transform)
{
    return TsFontMeasureTextSubstringFloat(p_font, p_text, p_range, p_transform);
}

static void TsFontContextMetrics(TsFont *p_font, int32_t &r_ascent, int32_t &r_descent)
{
    r_ascent = TsFontGetAscent(p_font);
    r_descent = TsFontGetDescent(p_font);
}

static void TsFontContextDrawText(TsGContextRef p_context, float p_x, int16_t p_y, TsStringRef p_text, TsRange p_range,
                                  TsFont *p_font, bool p_rtl, bool p_break)
{
    TsFontDrawTextSubstring(p_context, p_x, p_y, p_text, p_range, p_font, p_rtl, p_break);
}

static bool TsFontContextPlatformFont(TsFont *p_font, TsGPlatformFontRef &r_font, float &r_size)
{
    // On false, r_font and r_size are left untouched, so the caller must not read them unless it
    // set them first.
    if (p_font == nullptr || p_font->fontstruct == nullptr || p_font->fontstruct->font == nullptr)
        return false;
    r_font = static_cast<TsGPlatformFontRef>(p_font->fontstruct->font);
    r_size = float(p_font->fontstruct->size);
    return true;
}

// The drawing code reaches fonts only through these function pointers, so this has to run before
// text is measured or drawn by way of them.
void TsFontInstallContextHooks()
{
    Tscontextmeasuretexthook = TsFontContextMeasureText;
    Tscontextfontmetricshook = TsFontContextMetrics;
    Tscontextdrawtexthook = TsFontContextDrawText;
    Tscontextplatformfonthook = TsFontContextPlatformFont;
}
