// Platform text: fonts found by fontconfig and loaded by FreeType, lines
// shaped by HarfBuzz in the order of their bidirectional levels (short ones
// kept for their next use), measured and drawn into masks that the fill
// colour puts onto the layer, a run's chunks through one mask; and the
// library's start-up and shut-down.
//
// [SECTION] Fonts
// [SECTION] Lines
// [SECTION] Measuring and drawing
// [SECTION] Library start-up

#include "graphics/graphics-private.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

// [SECTION] Fonts

struct __TsGPlatformFont
{
    uint64_t id;
    FT_Face face;
    hb_font_t *shaper;
    cairo_font_face_t *cairo_face;
    float size;
    bool slanted;
    int32_t references;
    char *file;          // the font file (a native path), for printing devices
    uint32_t face_index; // the face within it
};

namespace
{
FT_Library s_freetype = nullptr;
// FreeType faces are not safe to use from two threads at once: shaping and
// rendering take this lock.
std::mutex *s_font_mutex = nullptr;
std::atomic<uint64_t> s_next_font_id{1};
const cairo_user_data_key_t s_face_key = {};

void ReleaseFace(void *p_face)
{
    TsGFreeType().FT_Done_Face(static_cast<FT_Face>(p_face));
}

void ShapedLinesFlushFont(uint64_t p_font_id);
void CoverageMasksFlushFont(uint64_t p_font_id);
} // namespace

bool TsGPlatformFontCreate(const char *p_family, bool p_bold, bool p_italic, float p_size, TsGPlatformFontRef &r_font)
{
    if (s_font_mutex == nullptr || !(p_size > 0 && p_size < 32768))
        return false;
    FcPattern *t_pattern = TsGFontconfig().FcPatternCreate();
    if (t_pattern == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    TsGFontconfig().FcPatternAddString(
        t_pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(p_family != nullptr ? p_family : "sans-serif"));
    TsGFontconfig().FcPatternAddInteger(t_pattern, FC_WEIGHT, p_bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    TsGFontconfig().FcPatternAddInteger(t_pattern, FC_SLANT, p_italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    TsGFontconfig().FcPatternAddBool(t_pattern, FC_SCALABLE, FcTrue);
    TsGFontconfig().FcConfigSubstitute(nullptr, t_pattern, FcMatchPattern);
    TsGFontconfig().FcDefaultSubstitute(t_pattern);
    FcResult t_result;
    FcPattern *t_match = TsGFontconfig().FcFontMatch(nullptr, t_pattern, &t_result);
    TsGFontconfig().FcPatternDestroy(t_pattern);
    if (t_match == nullptr)
        return false;
    FcChar8 *t_file = nullptr;
    int t_index = 0;
    FT_Face t_face = nullptr;
    char *t_file_copy = nullptr;
    {
        std::lock_guard<std::mutex> t_lock(*s_font_mutex);
        // FreeType starts with the first font, so that a run that shows no
        // text never loads it.
        if (s_freetype == nullptr && TsGFreeType().FT_Init_FreeType(&s_freetype) != 0)
            s_freetype = nullptr;
        if (s_freetype != nullptr && TsGFontconfig().FcPatternGetString(t_match, FC_FILE, 0, &t_file) == FcResultMatch)
        {
            TsGFontconfig().FcPatternGetInteger(t_match, FC_INDEX, 0, &t_index);
            if (TsGFreeType().FT_New_Face(s_freetype, reinterpret_cast<const char *>(t_file), t_index, &t_face) != 0)
                t_face = nullptr;
            else if (!TsCStringClone(reinterpret_cast<const char *>(t_file), t_file_copy))
            {
                TsGFreeType().FT_Done_Face(t_face);
                t_face = nullptr;
            }
        }
        if (t_face != nullptr && TsGFreeType().FT_Set_Char_Size(t_face, 0, FT_F26Dot6(p_size * 64), 72, 72) != 0)
        {
            TsGFreeType().FT_Done_Face(t_face);
            t_face = nullptr;
        }
    }
    TsGFontconfig().FcPatternDestroy(t_match);
    if (t_face == nullptr)
    {
        TsCStringFree(t_file_copy);
        return false;
    }

    TsGPlatformFontRef t_font;
    if (!TsMemoryNew(t_font))
    {
        TsGFreeType().FT_Done_Face(t_face);
        TsCStringFree(t_file_copy);
        return false;
    }
    t_font->file = t_file_copy;
    t_font->face_index = uint32_t(t_index < 0 ? 0 : t_index);
    t_font->face = t_face;
    t_font->size = p_size;
    t_font->slanted = (t_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    t_font->shaper = TsGHarfBuzz().hb_ft_font_create_referenced(t_face);
    // Cairo keeps the face until its own font face goes; the face is then
    // done with through the user-data hook, after HarfBuzz has let go too.
    t_font->cairo_face = TsGCairo().cairo_ft_font_face_create_for_ft_face(t_face, FT_LOAD_NO_HINTING);
    if (TsGCairo().cairo_font_face_status(t_font->cairo_face) != CAIRO_STATUS_SUCCESS ||
        TsGCairo().cairo_font_face_set_user_data(t_font->cairo_face, &s_face_key, t_face, ReleaseFace) !=
            CAIRO_STATUS_SUCCESS)
    {
        TsGHarfBuzz().hb_font_destroy(t_font->shaper);
        TsGCairo().cairo_font_face_destroy(t_font->cairo_face);
        TsGFreeType().FT_Done_Face(t_face);
        TsCStringFree(t_font->file);
        TsMemoryDelete(t_font);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    t_font->id = s_next_font_id.fetch_add(1);
    t_font->references = 1;
    r_font = t_font;
    return true;
}

TsGPlatformFontRef TsGPlatformFontRetain(TsGPlatformFontRef p_font)
{
    if (p_font != nullptr)
        p_font->references++;
    return p_font;
}

void TsGPlatformFontRelease(TsGPlatformFontRef p_font)
{
    if (p_font == nullptr || --p_font->references > 0)
        return;
    // Its measurements go with it: a later font never meets them.
    TsGTextMeasureCacheFlushFont(p_font->id);
    ShapedLinesFlushFont(p_font->id);
    CoverageMasksFlushFont(p_font->id);
    {
        std::lock_guard<std::mutex> t_lock(*s_font_mutex);
        TsGHarfBuzz().hb_font_destroy(p_font->shaper);
        TsGCairo().cairo_font_face_destroy(p_font->cairo_face);
    }
    TsCStringFree(p_font->file);
    TsMemoryDelete(p_font);
}

uint64_t TsGPlatformFontGetId(TsGPlatformFontRef p_font)
{
    return p_font->id;
}

bool TsGPlatformFontIsSlanted(TsGPlatformFontRef p_font)
{
    return p_font->slanted;
}

void TsGPlatformFontGetMetrics(TsGPlatformFontRef p_font, float &r_ascent, float &r_descent, float &r_leading)
{
    const FT_Size_Metrics &t_metrics = p_font->face->size->metrics;
    r_ascent = t_metrics.ascender / 64.0f;
    r_descent = -t_metrics.descender / 64.0f;
    r_leading = fmaxf(0, t_metrics.height / 64.0f - r_ascent - r_descent);
}

// [SECTION] Lines

namespace
{
// One line of shaped text: glyphs placed left to right on a baseline at 0.
struct TextLine
{
    cairo_glyph_t *glyphs;
    uindex_t count;
    double width;
};

void TextLineFinalize(TextLine &x_line)
{
    TsMemoryDeleteArray(x_line.glyphs);
    x_line = TextLine{};
}

// Shapes [p_count] units from [p_start] of [p_text] in one direction and
// appends the glyphs at the pen.
bool ShapeRun(TsGPlatformFontRef p_font, const uint16_t *p_text, uindex_t p_length, uindex_t p_start, uindex_t p_count, bool p_rtl,
              bool p_utf8, TextLine &x_line, double p_scale, std::vector<uint32_t> *x_clusters = nullptr)
{
    hb_buffer_t *t_buffer = TsGHarfBuzz().hb_buffer_create();
    if (p_utf8)
        TsGHarfBuzz().hb_buffer_add_utf8(t_buffer, reinterpret_cast<const char *>(p_text), int(p_length), p_start,
                                         int(p_count));
    else
        TsGHarfBuzz().hb_buffer_add_utf16(t_buffer, p_text, int(p_length), p_start, int(p_count));
    TsGHarfBuzz().hb_buffer_set_direction(t_buffer, p_rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    TsGHarfBuzz().hb_buffer_guess_segment_properties(t_buffer);
    TsGHarfBuzz().hb_shape(p_font->shaper, t_buffer, nullptr, 0);
    unsigned t_glyph_count = 0;
    hb_glyph_info_t *t_info = TsGHarfBuzz().hb_buffer_get_glyph_infos(t_buffer, &t_glyph_count);
    hb_glyph_position_t *t_positions = TsGHarfBuzz().hb_buffer_get_glyph_positions(t_buffer, nullptr);
    bool t_success = TsGHarfBuzz().hb_buffer_allocation_successful(t_buffer);
    if (t_success && t_glyph_count > 0)
    {
        uindex_t t_capacity = x_line.count;
        t_success = TsMemoryResizeArray(x_line.count + t_glyph_count, x_line.glyphs, t_capacity);
        if (t_success)
        {
            for (unsigned i = 0; i < t_glyph_count; i++)
            {
                cairo_glyph_t &t_glyph = x_line.glyphs[x_line.count + i];
                t_glyph.index = t_info[i].codepoint;
                t_glyph.x = x_line.width + t_positions[i].x_offset / 64.0 * p_scale;
                t_glyph.y = -t_positions[i].y_offset / 64.0 * p_scale;
                x_line.width += t_positions[i].x_advance / 64.0 * p_scale;
                if (x_clusters != nullptr)
                    x_clusters->push_back(t_info[i].cluster);
            }
            x_line.count += t_glyph_count;
        }
    }
    TsGHarfBuzz().hb_buffer_destroy(t_buffer);
    return t_success;
}

// A run of units of one bidirectional level.
struct VisualRun
{
    uindex_t start, count;
    uint8_t level;
};

// The runs of one bidirectional level of [p_units] UTF-16 units, in visual
// order (the caller's to delete); false when the levels cannot be had.
bool VisualRunsCreate(const uint16_t *p_text, uindex_t p_units, VisualRun *&r_runs, uindex_t &r_count)
{
    r_runs = nullptr;
    r_count = 0;
    // Without the levels the line cannot be ordered: that is a failure, not
    // a line drawn left to right.
    uint8_t *t_levels = nullptr;
    uindex_t t_level_count = 0;
    TsStringRef t_string;
    if (!TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_text), p_units, t_string))
        return false;
    bool t_resolved = TsBidiResolveTextDirection(t_string, -1, t_levels, t_level_count);
    TsValueRelease(t_string);
    if (!t_resolved || t_level_count != p_units)
    {
        TsMemoryDeleteArray(t_levels);
        return false;
    }

    // Runs in logical order, then reordered: from the highest level down to
    // the lowest odd one, every maximal sequence at or above it is reversed.
    VisualRun *t_runs = nullptr;
    uindex_t t_run_count = 0;
    bool t_success = true;
    if (t_levels == nullptr)
    {
        t_success = TsMemoryNewArray(1, t_runs);
        if (t_success)
            t_runs[0] = VisualRun{0, p_units, 0}, t_run_count = 1;
    }
    else
    {
        uindex_t t_capacity = 0;
        for (uindex_t i = 0; i < p_units && t_success;)
        {
            uindex_t j = i;
            while (j < p_units && t_levels[j] == t_levels[i])
                j++;
            if (t_run_count == t_capacity)
                t_success = TsMemoryResizeArray(t_capacity * 2 + 4, t_runs, t_capacity);
            if (t_success)
                t_runs[t_run_count++] = VisualRun{i, j - i, t_levels[i]};
            i = j;
        }
        uint8_t t_highest = 0, t_lowest_odd = 255;
        for (uindex_t i = 0; i < t_run_count; i++)
        {
            t_highest = t_runs[i].level > t_highest ? t_runs[i].level : t_highest;
            if ((t_runs[i].level & 1) && t_runs[i].level < t_lowest_odd)
                t_lowest_odd = t_runs[i].level;
        }
        for (int t_level = t_highest; t_success && t_level >= int(t_lowest_odd) && t_level > 0; t_level--)
            for (uindex_t i = 0; i < t_run_count;)
            {
                if (t_runs[i].level < t_level)
                {
                    i++;
                    continue;
                }
                uindex_t j = i;
                while (j < t_run_count && t_runs[j].level >= t_level)
                    j++;
                for (uindex_t a = i, b = j - 1; a < b; a++, b--)
                {
                    VisualRun t_swap = t_runs[a];
                    t_runs[a] = t_runs[b];
                    t_runs[b] = t_swap;
                }
                i = j;
            }
    }
    TsMemoryDeleteArray(t_levels);
    if (!t_success)
    {
        TsMemoryDeleteArray(t_runs);
        return false;
    }
    r_runs = t_runs;
    r_count = t_run_count;
    return true;
}

// Makes the line of [p_units] UTF-16 units: runs of one bidirectional level
// are shaped apart and laid out in visual order.
bool TextLineCreate(TsGPlatformFontRef p_font, const uint16_t *p_text, uindex_t p_units, TextLine &r_line, double p_scale = 1)
{
    r_line = TextLine{};
    VisualRun *t_runs = nullptr;
    uindex_t t_run_count = 0;
    if (!VisualRunsCreate(p_text, p_units, t_runs, t_run_count))
        return false;
    bool t_success = true;
    {
        std::lock_guard<std::mutex> t_lock(*s_font_mutex);
        for (uindex_t i = 0; i < t_run_count && t_success; i++)
            t_success = ShapeRun(p_font, p_text, p_units, t_runs[i].start, t_runs[i].count, (t_runs[i].level & 1) != 0, false, r_line, p_scale);
    }
    TsMemoryDeleteArray(t_runs);
    if (!t_success)
        TextLineFinalize(r_line);
    return t_success;
}

// Lines of platform text shaped before, by font and units: the words of a
// page of text repeat, and their shaping is most of the cost of drawing them.
// A line goes into one set of four slots by its hash, in place of the one
// there used longest ago; a font's lines go with it.
struct ShapedLine
{
    uint64_t used; // the use count when it was last found or kept
    uint64_t font_id;
    uint32_t hash;
    uindex_t unit_count;
    uint16_t *units;
    TextLine line;
};

constexpr uint32_t kShapedLineSlots = 4096;
constexpr uint32_t kCacheWays = 4;
// Longer texts are rarely drawn twice alike.
constexpr uindex_t kShapedLineMaximumUnits = 128;
std::mutex s_shaped_mutex;
// The slots live in zero-filled static storage, which the kernel maps in only
// as a slot is written: a run that draws no text pays nothing for them. Null
// while the library is not running (nothing is kept then).
ShapedLine s_shaped_line_slots[kShapedLineSlots];
ShapedLine *s_shaped_lines = nullptr;
uint64_t s_shaped_uses = 0;
// Whether a slot may hold a line: the walks that drop lines skip untouched
// slots (and their pages) while none was kept.
bool s_shaped_kept = false;

// The slot of the set of [p_hash] in [p_slots] (of [p_count]) that [p_matches]
// accepts, or null.
template <typename Slot, typename Matches>
Slot *CacheSetFind(Slot *p_slots, uint32_t p_count, uint32_t p_hash, Matches p_matches)
{
    Slot *t_set = p_slots + (p_hash % (p_count / kCacheWays)) * kCacheWays;
    for (uint32_t i = 0; i < kCacheWays; i++)
        if (p_matches(t_set[i]))
            return &t_set[i];
    return nullptr;
}

// The slot of the set of [p_hash] that a new entry takes: the one used
// longest ago (an empty one has never been used).
template <typename Slot>
Slot &CacheSetVictim(Slot *p_slots, uint32_t p_count, uint32_t p_hash)
{
    Slot *t_set = p_slots + (p_hash % (p_count / kCacheWays)) * kCacheWays;
    Slot *t_victim = &t_set[0];
    for (uint32_t i = 1; i < kCacheWays; i++)
        if (t_set[i].used < t_victim->used)
            t_victim = &t_set[i];
    return *t_victim;
}

uint32_t ShapedLineHash(uint64_t p_font_id, const uint16_t *p_text, uindex_t p_units)
{
    uint32_t t_hash = 0x811C9DC5;
    for (uindex_t i = 0; i < p_units; i++)
        t_hash = (t_hash ^ p_text[i]) * 0x01000193;
    return (t_hash ^ uint32_t(p_font_id) ^ uint32_t(p_font_id >> 32)) * 0x01000193;
}

void ShapedLineClear(ShapedLine &x_slot)
{
    TsMemoryDeleteArray(x_slot.units);
    TextLineFinalize(x_slot.line);
    x_slot = ShapedLine{};
}

// A copy of [p_from] in [r_to].
bool TextLineCopy(const TextLine &p_from, TextLine &r_to)
{
    r_to = TextLine{};
    if (p_from.count != 0)
    {
        uindex_t t_capacity = 0;
        if (!TsMemoryResizeArray(p_from.count, r_to.glyphs, t_capacity))
            return false;
        memcpy(r_to.glyphs, p_from.glyphs, p_from.count * sizeof(cairo_glyph_t));
    }
    r_to.count = p_from.count;
    r_to.width = p_from.width;
    return true;
}

// As TextLineCreate at the font's own size, through the cache.
bool TextLineCreateCached(TsGPlatformFontRef p_font, const uint16_t *p_text, uindex_t p_units, TextLine &r_line)
{
    if (p_units > kShapedLineMaximumUnits)
        return TextLineCreate(p_font, p_text, p_units, r_line);
    uint32_t t_hash = ShapedLineHash(p_font->id, p_text, p_units);
    {
        std::lock_guard<std::mutex> t_lock(s_shaped_mutex);
        if (s_shaped_lines != nullptr)
        {
            ShapedLine *t_slot = CacheSetFind(s_shaped_lines, kShapedLineSlots, t_hash, [&](const ShapedLine &p_slot) {
                return p_slot.units != nullptr && p_slot.font_id == p_font->id && p_slot.hash == t_hash &&
                       p_slot.unit_count == p_units && memcmp(p_slot.units, p_text, p_units * sizeof(uint16_t)) == 0;
            });
            if (t_slot != nullptr)
            {
                t_slot->used = ++s_shaped_uses;
                return TextLineCopy(t_slot->line, r_line);
            }
        }
    }
    if (!TextLineCreate(p_font, p_text, p_units, r_line))
        return false;
    std::lock_guard<std::mutex> t_lock(s_shaped_mutex);
    if (s_shaped_lines != nullptr)
    {
        ShapedLine &t_slot = CacheSetVictim(s_shaped_lines, kShapedLineSlots, t_hash);
        ShapedLineClear(t_slot);
        if (TsMemoryNewArray(p_units, t_slot.units) && TextLineCopy(r_line, t_slot.line))
        {
            memcpy(t_slot.units, p_text, p_units * sizeof(uint16_t));
            t_slot.unit_count = p_units;
            t_slot.font_id = p_font->id;
            t_slot.hash = t_hash;
            t_slot.used = ++s_shaped_uses;
            s_shaped_kept = true;
        }
        else
            ShapedLineClear(t_slot);
    }
    return true;
}

// The slots are static storage, not blocks, so that a font's lines are all
// a font leaves behind.
void ShapedLinesInitialize()
{
    std::lock_guard<std::mutex> t_lock(s_shaped_mutex);
    s_shaped_lines = s_shaped_line_slots;
}

// Drops the lines of the font with [p_font_id].
void ShapedLinesFlushFont(uint64_t p_font_id)
{
    std::lock_guard<std::mutex> t_lock(s_shaped_mutex);
    for (uint32_t i = 0; s_shaped_kept && i < kShapedLineSlots; i++)
        if (s_shaped_line_slots[i].units != nullptr && s_shaped_line_slots[i].font_id == p_font_id)
            ShapedLineClear(s_shaped_line_slots[i]);
}

// Drops every line, keeping the slots.
void ShapedLinesCompact()
{
    std::lock_guard<std::mutex> t_lock(s_shaped_mutex);
    for (uint32_t i = 0; s_shaped_kept && i < kShapedLineSlots; i++)
        ShapedLineClear(s_shaped_line_slots[i]);
    s_shaped_kept = false;
}

void ShapedLinesFinalize()
{
    std::lock_guard<std::mutex> t_lock(s_shaped_mutex);
    for (uint32_t i = 0; s_shaped_kept && i < kShapedLineSlots; i++)
        ShapedLineClear(s_shaped_line_slots[i]);
    s_shaped_kept = false;
    s_shaped_lines = nullptr;
}

// The font's bounding box in points: x, y (top, y-down), width, height.
TsGRectangle FontBoundingBox(TsGPlatformFontRef p_font)
{
    FT_Face t_face = p_font->face;
    double t_scale = t_face->units_per_EM != 0 ? p_font->size / double(t_face->units_per_EM) : 0;
    return TsGRectangle{float(t_face->bbox.xMin * t_scale), float(-t_face->bbox.yMax * t_scale),
                        float((t_face->bbox.xMax - t_face->bbox.xMin) * t_scale), float((t_face->bbox.yMax - t_face->bbox.yMin) * t_scale)};
}

// Where a mask for text drawn at [p_location] goes: the local transform
// (whole device pixels taken out into [ix], [iy], the fraction kept for the
// glyphs, so the mask lands on whole pixels) and the box of the text
// rectangle that the clip lets through, its corner (x0, y0) relative to
// (ix, iy). False when nothing shows: a transform that cannot be inverted,
// an origin out of range, glyphs too large for any surface or too small to
// cover a pixel (Cairo is not asked to make such fonts: it keeps failed
// ones), or an empty box.
struct MaskPlace
{
    TsGAffineTransform local;
    double ix, iy;
    int32_t x0, y0;
    int64_t w, h;
};

bool PlaceMask(TsGCanvas *p_canvas, const TsGPoint &p_location, double p_font_size, const TsGRectangle &p_text_rectangle,
               MaskPlace &r_place)
{
    TsGAffineTransform t_transform = p_canvas->transform;
    if (!TsGAffineTransformIsInvertible(t_transform))
        return false;
    TsGPoint t_point = TsGPointApplyAffineTransform(p_location, t_transform);
    double t_ix, t_iy;
    double t_fx = modf(double(t_point.x), &t_ix), t_fy = modf(double(t_point.y), &t_iy);
    if (!std::isfinite(t_ix) || !std::isfinite(t_iy) || fabs(t_ix) > 1e9 || fabs(t_iy) > 1e9)
        return false;
    TsGAffineTransform t_local = t_transform;
    t_local.tx = float(t_fx);
    t_local.ty = float(t_fy);
    double t_stretch = fmax(fabs(double(t_local.a)) + fabs(double(t_local.c)), fabs(double(t_local.b)) + fabs(double(t_local.d)));
    double t_area = fabs(double(t_local.a) * t_local.d - double(t_local.b) * t_local.c);
    if (!(t_stretch * p_font_size <= kTsGMaximumSurfaceDimension) || !(t_area * p_font_size * p_font_size >= 1e-4))
        return false;
    TsGIRectangle t_clip = TsGCanvasGetDeviceClipBounds(p_canvas);
    TsGRectangle t_moved_clip{float(t_clip.left - t_ix), float(t_clip.top - t_iy), float(int64_t(t_clip.right) - t_clip.left),
                              float(int64_t(t_clip.bottom) - t_clip.top)};
    TsGRectangle t_mapped = TsGRectangleApplyAffineTransform(p_text_rectangle, t_local);
    if (t_mapped.width < 0)
        t_mapped = TsGRectangle{t_mapped.x + t_mapped.width, t_mapped.y, -t_mapped.width, t_mapped.height};
    if (t_mapped.height < 0)
        t_mapped = TsGRectangle{t_mapped.x, t_mapped.y + t_mapped.height, t_mapped.width, -t_mapped.height};
    TsGRectangle r = TsGRectangleIntersection(t_mapped, t_moved_clip);
    int32_t t_x0 = TsGFloatToInt32(floor(double(r.x))), t_y0 = TsGFloatToInt32(floor(double(r.y)));
    int64_t t_w = r.width == 0 ? 0 : int64_t(TsGFloatToInt32(ceil(double(r.x) + r.width))) - t_x0;
    int64_t t_h = int64_t(TsGFloatToInt32(ceil(double(r.y) + r.height))) - t_y0;
    if (r.height == 0 || t_w <= 0 || t_h <= 0)
        return false;
    r_place = MaskPlace{t_local, t_ix, t_iy, t_x0, t_y0, t_w, t_h};
    return true;
}

// Draws [p_count] glyphs straight onto a vector canvas (a PDF page) in the
// fill colour, through [p_matrix] from glyph space to the page: the text
// stays text there, its font embedded.
bool DrawGlyphsOnVector(TsGContextRef p_context, const cairo_glyph_t *p_glyphs, int p_count, const cairo_matrix_t &p_matrix,
                        TsGPlatformFontRef p_font, double p_font_size)
{
    TsGCanvas *t_canvas = p_context->layer->canvas;
    if (!TsGCanvasInstallClip(t_canvas))
        return false;
    cairo_t *t_cairo = t_canvas->cairo;
    uint32_t t_colour = p_context->state->fill_colour;
    TsGCairo().cairo_set_operator(t_cairo, CAIRO_OPERATOR_OVER);
    TsGCairo().cairo_set_source_rgba(t_cairo, ((t_colour >> 16) & 0xFF) / 255.0, ((t_colour >> 8) & 0xFF) / 255.0,
                                     (t_colour & 0xFF) / 255.0, ((t_colour >> 24) & 0xFF) / 255.0);
    std::lock_guard<std::mutex> t_lock(*s_font_mutex);
    TsGCairo().cairo_set_font_face(t_cairo, p_font->cairo_face);
    TsGCairo().cairo_set_font_size(t_cairo, p_font_size);
    TsGCairo().cairo_set_matrix(t_cairo, &p_matrix);
    TsGCairo().cairo_show_glyphs(t_cairo, p_glyphs, p_count);
    TsGCairo().cairo_identity_matrix(t_cairo);
    return TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
}

// Coverage masks drawn before: the labels of a card's buttons are drawn
// again on every frame, and rendering their glyphs into a cleared mask was
// most of the cost of drawing them. A mask's bytes follow from the glyphs,
// the font and its size, the transform to the device (its whole pixels
// left out) and the part of the text rectangle that the clip lets through,
// so a mask kept under all of these is the mask a fresh render makes. A
// mask goes into one set of four slots by its hash, in place of the one
// there used longest ago; a font's masks go with it.
// Masks are used as sources under the lock: Cairo's image sources may not
// be shared between threads at once.
struct CoverageMask
{
    uint64_t used; // the use count when it was last found or kept
    uint64_t font_id;
    double font_size;
    float local[6]; // a, b, c, d, tx, ty
    int32_t x0, y0;
    int64_t w, h;
    uint32_t hash;
    uindex_t count;
    cairo_glyph_t *glyphs;
    TsGBitmap bitmap;
    cairo_surface_t *surface;
};

constexpr uint32_t kCoverageMaskSlots = 4096;
// Larger masks are rarely drawn twice alike; the slots hold at most 16 MB.
constexpr size_t kCoverageMaskMaximumBytes = 4096;
std::mutex s_mask_mutex;
// Static and zero-filled, null while the library is not running, and walked
// only once a mask was kept, as the shaped lines' slots.
CoverageMask s_coverage_mask_slots[kCoverageMaskSlots];
CoverageMask *s_coverage_masks = nullptr;
uint64_t s_mask_uses = 0;
bool s_masks_kept = false;

// Mixes [p_count] bytes into [x_hash] eight at a time: a label's key is a
// few hundred bytes, hashed on every draw.
void HashMix(uint64_t &x_hash, const void *p_bytes, size_t p_count)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    for (; p_count >= 8; p_count -= 8, t_bytes += 8)
    {
        uint64_t t_word;
        memcpy(&t_word, t_bytes, 8);
        x_hash = (x_hash ^ t_word) * 0x9E3779B97F4A7C15ull;
        x_hash ^= x_hash >> 29;
    }
    for (; p_count > 0; p_count--, t_bytes++)
        x_hash = (x_hash ^ *t_bytes) * 0x100000001B3ull;
}

uint32_t CoverageMaskHash(uint64_t p_font_id, double p_font_size, const float (&p_local)[6], const MaskPlace &p_place,
                          const TextLine &p_line)
{
    uint64_t t_hash = 0xCBF29CE484222325ull;
    const int64_t t_place[4] = {p_place.x0, p_place.y0, p_place.w, p_place.h};
    HashMix(t_hash, &p_font_id, sizeof(p_font_id));
    HashMix(t_hash, &p_font_size, sizeof(p_font_size));
    HashMix(t_hash, p_local, sizeof(p_local));
    HashMix(t_hash, t_place, sizeof(t_place));
    HashMix(t_hash, p_line.glyphs, p_line.count * sizeof(cairo_glyph_t));
    return uint32_t(t_hash ^ (t_hash >> 32));
}

bool CoverageMaskMatches(const CoverageMask &p_slot, uint32_t p_hash, uint64_t p_font_id, double p_font_size,
                         const float (&p_local)[6], const MaskPlace &p_place, const TextLine &p_line)
{
    return p_slot.surface != nullptr && p_slot.hash == p_hash && p_slot.font_id == p_font_id &&
           memcmp(&p_slot.font_size, &p_font_size, sizeof(double)) == 0 && memcmp(p_slot.local, p_local, sizeof(p_local)) == 0 &&
           p_slot.x0 == p_place.x0 && p_slot.y0 == p_place.y0 && p_slot.w == p_place.w && p_slot.h == p_place.h &&
           p_slot.count == p_line.count && memcmp(p_slot.glyphs, p_line.glyphs, p_line.count * sizeof(cairo_glyph_t)) == 0;
}

void CoverageMaskClear(CoverageMask &x_slot)
{
    if (x_slot.surface != nullptr)
    {
        TsGCairo().cairo_surface_finish(x_slot.surface);
        TsGCairo().cairo_surface_destroy(x_slot.surface);
    }
    TsGBitmapFinalize(x_slot.bitmap);
    TsMemoryDeleteArray(x_slot.glyphs);
    x_slot = CoverageMask{};
}

void CoverageMasksInitialize()
{
    std::lock_guard<std::mutex> t_lock(s_mask_mutex);
    s_coverage_masks = s_coverage_mask_slots;
}

// Drops the masks of the font with [p_font_id].
void CoverageMasksFlushFont(uint64_t p_font_id)
{
    std::lock_guard<std::mutex> t_lock(s_mask_mutex);
    for (uint32_t i = 0; s_masks_kept && i < kCoverageMaskSlots; i++)
        if (s_coverage_mask_slots[i].surface != nullptr && s_coverage_mask_slots[i].font_id == p_font_id)
            CoverageMaskClear(s_coverage_mask_slots[i]);
}

// Drops every mask, keeping the slots.
void CoverageMasksCompact()
{
    std::lock_guard<std::mutex> t_lock(s_mask_mutex);
    for (uint32_t i = 0; s_masks_kept && i < kCoverageMaskSlots; i++)
        CoverageMaskClear(s_coverage_mask_slots[i]);
    s_masks_kept = false;
}

void CoverageMasksFinalize()
{
    std::lock_guard<std::mutex> t_lock(s_mask_mutex);
    for (uint32_t i = 0; s_masks_kept && i < kCoverageMaskSlots; i++)
        CoverageMaskClear(s_coverage_mask_slots[i]);
    s_masks_kept = false;
    s_coverage_masks = nullptr;
}

// Draws [p_surface], a mask whose corner lands on device pixel ([p_x],
// [p_y]), in the fill colour, even when the fill is a pattern or a gradient.
bool DrawMaskSurface(TsGContextRef p_context, cairo_surface_t *p_surface, int32_t p_x, int32_t p_y)
{
    __TsGContextState *t_state = p_context->state;
    TsGShape t_shape{};
    t_shape.kind = kTsGShapeKindMask;
    t_shape.mask = p_surface;
    t_shape.mask_x = p_x;
    t_shape.mask_y = p_y;
    t_shape.mask_filter = CAIRO_FILTER_NEAREST;
    t_shape.antialias = t_state->should_antialias;
    TsGSource t_source{t_state->fill_colour, nullptr, 1};
    return TsGCanvasDraw(p_context->layer->canvas, t_source, t_shape, t_state->blend_mode);
}

// Renders [p_line] into a mask of the pixels of the text rectangle that the
// clip lets through (kept for its next use when small) and draws it in the
// fill colour.
void DrawLine(TsGContextRef p_context, const TextLine &p_line, const TsGPoint &p_location, TsGPlatformFontRef p_font, double p_font_size,
              const TsGRectangle &p_text_rectangle)
{
    TsGCanvas *t_canvas = p_context->layer->canvas;
    MaskPlace t_place;
    if (!PlaceMask(t_canvas, p_location, p_font_size, p_text_rectangle, t_place))
        return;
    const TsGAffineTransform &t_local = t_place.local;
    const double t_ix = t_place.ix, t_iy = t_place.iy;
    const int32_t t_x0 = t_place.x0, t_y0 = t_place.y0;
    const int64_t t_w = t_place.w, t_h = t_place.h;
    if (t_canvas->vector)
    {
        cairo_matrix_t t_matrix;
        TsGAffineTransformToCairoMatrix(
            TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(float(t_ix), float(t_iy)), t_local), t_matrix);
        if (!DrawGlyphsOnVector(p_context, p_line.glyphs, int(p_line.count), t_matrix, p_font, p_font_size))
            TsGContextInvalidate(p_context);
        return;
    }
    const int32_t t_mask_x = TsGFloatToInt32(t_x0 + t_ix), t_mask_y = TsGFloatToInt32(t_y0 + t_iy);

    // A mask drawn before under the same key.
    const float t_key[6] = {t_local.a, t_local.b, t_local.c, t_local.d, t_local.tx, t_local.ty};
    size_t t_stride = 0, t_bytes = 0;
    bool t_keep = TsGBitmapComputeSize(uint32_t(t_w), uint32_t(t_h), 1, t_stride, t_bytes) &&
                  t_bytes <= kCoverageMaskMaximumBytes;
    uint32_t t_hash = t_keep ? CoverageMaskHash(p_font->id, p_font_size, t_key, t_place, p_line) : 0;
    if (t_keep)
    {
        std::lock_guard<std::mutex> t_lock(s_mask_mutex);
        if (s_coverage_masks != nullptr)
        {
            CoverageMask *t_slot = CacheSetFind(s_coverage_masks, kCoverageMaskSlots, t_hash, [&](const CoverageMask &p_slot) {
                return CoverageMaskMatches(p_slot, t_hash, p_font->id, p_font_size, t_key, t_place, p_line);
            });
            if (t_slot != nullptr)
            {
                t_slot->used = ++s_mask_uses;
                if (!DrawMaskSurface(p_context, t_slot->surface, t_mask_x, t_mask_y))
                    TsGContextInvalidate(p_context);
                return;
            }
        }
    }

    TsGBitmap t_mask;
    if (!TsGBitmapAllocate(kTsGBitmapKindAlpha, uint32_t(t_w), uint32_t(t_h), true, t_mask))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(t_mask);
    bool t_success = t_surface != nullptr;
    if (t_success)
    {
        cairo_t *t_cairo = TsGCairo().cairo_create(t_surface);
        cairo_matrix_t t_matrix;
        TsGAffineTransformToCairoMatrix(
            TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(-float(t_x0), -float(t_y0)), t_local), t_matrix);
        TsGCairo().cairo_set_matrix(t_cairo, &t_matrix);
        TsGCairo().cairo_set_source_rgba(t_cairo, 0, 0, 0, 1);
        {
            std::lock_guard<std::mutex> t_lock(*s_font_mutex);
            TsGCairo().cairo_set_font_face(t_cairo, p_font->cairo_face);
            TsGCairo().cairo_set_font_size(t_cairo, p_font_size);
            TsGCairo().cairo_show_glyphs(t_cairo, p_line.glyphs, int(p_line.count));
            t_success = TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
            TsGCairo().cairo_destroy(t_cairo);
        }
        TsGCairo().cairo_surface_flush(t_surface);
        t_success = t_success && DrawMaskSurface(p_context, t_surface, t_mask_x, t_mask_y);
    }

    // A mask that rendered whole is kept in its slot, with its glyphs.
    if (t_success && t_keep)
    {
        std::lock_guard<std::mutex> t_lock(s_mask_mutex);
        cairo_glyph_t *t_glyphs = nullptr;
        if (s_coverage_masks != nullptr && (p_line.count == 0 || TsMemoryNewArray(p_line.count, t_glyphs)))
        {
            CoverageMask &t_slot = CacheSetVictim(s_coverage_masks, kCoverageMaskSlots, t_hash);
            CoverageMaskClear(t_slot);
            if (p_line.count != 0)
                memcpy(t_glyphs, p_line.glyphs, p_line.count * sizeof(cairo_glyph_t));
            t_slot = CoverageMask{++s_mask_uses, p_font->id, p_font_size, {t_key[0], t_key[1], t_key[2], t_key[3], t_key[4], t_key[5]},
                                  t_x0, t_y0, t_w, t_h, t_hash, p_line.count, t_glyphs, t_mask, t_surface};
            t_surface = nullptr;
            t_mask = TsGBitmap{};
            s_masks_kept = true;
        }
    }
    if (t_surface != nullptr)
    {
        TsGCairo().cairo_surface_finish(t_surface);
        TsGCairo().cairo_surface_destroy(t_surface);
    }
    TsGBitmapFinalize(t_mask);
    if (!t_success)
        TsGContextInvalidate(p_context);
}

// Where one chunk of platform text lands: its glyphs and the device pixels
// its mask covers.
struct ChunkPiece
{
    TextLine line;
    cairo_matrix_t matrix; // user space to the device, the whole pixels left out
    int32_t left, top, right, bottom; // device pixels
    int32_t ix, iy;                    // the whole device pixels of its origin
    bool leading_space;                // its first character (past a direction mark) is a space
};

// The device pixels [p_line] drawn at [p_location] covers and the glyph
// matrix, as DrawLine finds them; false when it shows nothing.
bool PlaceChunk(TsGContextRef p_context, const TsGPoint &p_location, double p_font_size, const TsGRectangle &p_text_rectangle,
                ChunkPiece &x_piece)
{
    MaskPlace t_place;
    if (!PlaceMask(p_context->layer->canvas, p_location, p_font_size, p_text_rectangle, t_place))
        return false;
    const TsGAffineTransform &t_local = t_place.local;
    const double t_ix = t_place.ix, t_iy = t_place.iy;
    const int32_t t_x0 = t_place.x0, t_y0 = t_place.y0;
    const int64_t t_w = t_place.w, t_h = t_place.h;
    // The matrix DrawLine gives its own mask, whose corner is (x0, y0).
    TsGAffineTransformToCairoMatrix(
        TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(-float(t_x0), -float(t_y0)), t_local), x_piece.matrix);
    x_piece.ix = TsGFloatToInt32(t_ix);
    x_piece.iy = TsGFloatToInt32(t_iy);
    x_piece.left = TsGFloatToInt32(t_x0 + t_ix);
    x_piece.top = TsGFloatToInt32(t_y0 + t_iy);
    x_piece.right = int32_t(int64_t(x_piece.left) + t_w);
    x_piece.bottom = int32_t(int64_t(x_piece.top) + t_h);
    return x_piece.right > x_piece.left && x_piece.bottom > x_piece.top;
}

// Draws [p_count] placed pieces through one mask in the fill colour. Each
// piece's glyphs are clipped to its own pixels, as a mask of its own would
// clip them.
bool DrawPieces(TsGContextRef p_context, const ChunkPiece *p_pieces, uindex_t p_count, TsGPlatformFontRef p_font,
                double p_font_size)
{
    // Over the source, the glyphs go into a mask of 32-bit pixels: pixman
    // composites them there by its fast paths, and the mask's alpha is the
    // 8-bit mask's to the bit. Any other mode keeps DrawLine's 8-bit mask.
    bool t_wide = p_context->state->blend_mode == kTsGBlendModeSourceOver;
    if (p_context->layer->canvas->vector)
    {
        for (uindex_t i = 0; i < p_count; i++)
        {
            cairo_matrix_t t_matrix = p_pieces[i].matrix;
            t_matrix.x0 += p_pieces[i].left;
            t_matrix.y0 += p_pieces[i].top;
            if (!DrawGlyphsOnVector(p_context, p_pieces[i].line.glyphs, int(p_pieces[i].line.count), t_matrix, p_font, p_font_size))
                return false;
        }
        return true;
    }
    int32_t t_left = p_pieces[0].left, t_top = p_pieces[0].top, t_right = p_pieces[0].right, t_bottom = p_pieces[0].bottom;
    for (uindex_t i = 1; i < p_count; i++)
    {
        t_left = std::min(t_left, p_pieces[i].left);
        t_top = std::min(t_top, p_pieces[i].top);
        t_right = std::max(t_right, p_pieces[i].right);
        t_bottom = std::max(t_bottom, p_pieces[i].bottom);
    }
    TsGBitmap t_mask;
    if (!TsGBitmapAllocate(t_wide ? kTsGBitmapKindPremultiplied : kTsGBitmapKindAlpha, uint32_t(int64_t(t_right) - t_left),
                           uint32_t(int64_t(t_bottom) - t_top), true, t_mask))
        return false;
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(t_mask);
    bool t_success = t_surface != nullptr;
    if (t_success)
    {
        cairo_t *t_cairo = TsGCairo().cairo_create(t_surface);
        TsGCairo().cairo_set_source_rgba(t_cairo, 0, 0, 0, 1);
        {
            std::lock_guard<std::mutex> t_lock(*s_font_mutex);
            TsGCairo().cairo_set_font_face(t_cairo, p_font->cairo_face);
            TsGCairo().cairo_set_font_size(t_cairo, p_font_size);
            for (uindex_t i = 0; i < p_count; i++)
            {
                const ChunkPiece &t_piece = p_pieces[i];
                // The piece's pixels are whole pixels of the mask.
                double t_dx = double(t_piece.left) - t_left, t_dy = double(t_piece.top) - t_top;
                TsGCairo().cairo_identity_matrix(t_cairo);
                TsGCairo().cairo_reset_clip(t_cairo);
                if (p_count > 1)
                {
                    TsGCairo().cairo_rectangle(t_cairo, t_dx, t_dy, double(t_piece.right) - t_piece.left,
                                               double(t_piece.bottom) - t_piece.top);
                    TsGCairo().cairo_clip(t_cairo);
                }
                cairo_matrix_t t_matrix = t_piece.matrix;
                t_matrix.x0 += t_dx;
                t_matrix.y0 += t_dy;
                TsGCairo().cairo_set_matrix(t_cairo, &t_matrix);
                TsGCairo().cairo_show_glyphs(t_cairo, t_piece.line.glyphs, int(t_piece.line.count));
            }
            t_success = TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
            TsGCairo().cairo_destroy(t_cairo);
        }
        TsGCairo().cairo_surface_flush(t_surface);

        __TsGContextState *t_state = p_context->state;
        TsGShape t_shape{};
        t_shape.kind = kTsGShapeKindMask;
        t_shape.mask = t_surface;
        t_shape.mask_x = t_left;
        t_shape.mask_y = t_top;
        t_shape.mask_filter = CAIRO_FILTER_NEAREST;
        t_shape.antialias = t_state->should_antialias;
        TsGSource t_source{t_state->fill_colour, nullptr, 1};
        t_success = t_success && TsGCanvasDraw(p_context->layer->canvas, t_source, t_shape, t_state->blend_mode);
        TsGCairo().cairo_surface_finish(t_surface);
        TsGCairo().cairo_surface_destroy(t_surface);
    }
    TsGBitmapFinalize(t_mask);
    return t_success;
}

// Whether the first character of [p_units] past a direction override is a
// space.
bool StartsWithSpace(const uint16_t *p_units, uindex_t p_count)
{
    uindex_t i = 0;
    while (i < p_count && (p_units[i] == 0x202D || p_units[i] == 0x202E))
        i++;
    return i < p_count && p_units[i] == ' ';
}
} // namespace

// [SECTION] Measuring and drawing

float __TsGContextMeasurePlatformText(TsGContextRef, const void *p_text, uindex_t p_length, const TsGFont &p_font, const TsGAffineTransform &)
{
    if (p_text == nullptr || p_font.font == nullptr || s_font_mutex == nullptr || p_length < 2)
        return 0;
    TextLine t_line;
    if (!TextLineCreateCached(p_font.font, static_cast<const uint16_t *>(p_text), p_length / 2, t_line))
        return 0;
    float t_width = float(t_line.width);
    TextLineFinalize(t_line);
    return t_width;
}

void TsGContextDrawPlatformText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGPoint &p_location,
                                const TsGFont &p_font, bool)
{
    if (!TsGContextCanDraw(p_context))
        return;
    if (p_text == nullptr || p_length < 2)
        return;
    // A font without a face (none was found, or the fonts were never
    // started) shows nothing; the context stays valid for what follows.
    if (p_font.font == nullptr || s_font_mutex == nullptr)
        return;
    TextLine t_line;
    if (!TextLineCreateCached(p_font.font, static_cast<const uint16_t *>(p_text), p_length / 2, t_line))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    float t_ascent, t_descent, t_leading;
    TsGPlatformFontGetMetrics(p_font.font, t_ascent, t_descent, t_leading);
    TsGRectangle t_box = FontBoundingBox(p_font.font);
    float t_top = -t_box.y;
    // The line's own advance is what measuring the text gives.
    float t_width = float(t_line.width);
    // A slanted face's glyphs overhang their advances.
    if (p_font.font->slanted)
        t_width += t_box.width;
    TsGRectangle t_rectangle{0, -fmaxf(t_top, t_ascent), t_width, fmaxf(t_box.height, t_ascent + t_descent)};
    DrawLine(p_context, t_line, p_location, p_font.font, p_font.font->size, t_rectangle);
    TextLineFinalize(t_line);
}

void TsGContextDrawPlatformTextChunks(TsGContextRef p_context, const uint16_t *p_units, const uindex_t *p_lengths, uindex_t p_count,
                                      const TsGPoint &p_location, const TsGFont &p_font, bool p_rtl)
{
    if (!TsGContextCanDraw(p_context) || p_units == nullptr || p_lengths == nullptr || p_count == 0)
        return;
    if (p_font.font == nullptr || s_font_mutex == nullptr)
        return;
    ChunkPiece *t_pieces = nullptr;
    if (!TsMemoryNewArray(p_count, t_pieces))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    TsGPlatformFontRef t_font = p_font.font;
    float t_ascent, t_descent, t_leading;
    TsGPlatformFontGetMetrics(t_font, t_ascent, t_descent, t_leading);
    TsGRectangle t_box = FontBoundingBox(t_font);
    float t_top = -t_box.y;
    // Pieces share a mask only along an upright baseline running rightwards,
    // and only over the source: an operator that reaches past its mask (in,
    // out and the like) must meet each chunk's mask alone.
    const TsGAffineTransform &t_transform = p_context->layer->canvas->transform;
    bool t_may_join = t_transform.b == 0 && t_transform.c == 0 && t_transform.a > 0 &&
                      p_context->state->blend_mode == kTsGBlendModeSourceOver;
    uindex_t t_pending = 0;
    int32_t t_last_right = 0, t_earlier_right = INT32_MIN;
    bool t_success = true;
    auto t_flush = [&]() {
        if (t_pending != 0 && t_success)
            t_success = DrawPieces(p_context, t_pieces, t_pending, t_font, t_font->size);
        for (uindex_t i = 0; i < t_pending; i++)
            TextLineFinalize(t_pieces[i].line);
        t_pending = 0;
    };
    float x = p_location.x;
    const uint16_t *t_units = p_units;
    for (uindex_t i = 0; i < p_count && t_success; t_units += p_lengths[i], i++)
    {
        uindex_t t_length = p_lengths[i];
        if (t_length == 0)
            continue;
        ChunkPiece &t_piece = t_pieces[t_pending];
        if (!TextLineCreateCached(t_font, t_units, t_length, t_piece.line))
        {
            t_flush();
            t_success = false;
            break;
        }
        // The chunk is drawn as TsGContextDrawPlatformText draws it alone.
        float t_advance = float(t_piece.line.width), t_width = t_advance;
        if (t_font->slanted)
            t_width = fmaxf(t_width, float(t_piece.line.width)) + t_box.width;
        TsGRectangle t_rectangle{0, -fmaxf(t_top, t_ascent), t_width, fmaxf(t_box.height, t_ascent + t_descent)};
        t_piece.leading_space = StartsWithSpace(t_units, t_length);
        if (PlaceChunk(p_context, TsGPoint{x, p_location.y}, t_font->size, t_rectangle, t_piece))
        {
            // Two pieces may share pixels of one column only where the one
            // side of the meeting is a space, which leaves it no ink: where
            // both could ink a pixel, a mask each keeps the pixel as drawing
            // them apart makes it.
            bool t_join = false;
            if (t_pending != 0 && t_may_join)
            {
                const ChunkPiece &t_last = t_pieces[t_pending - 1];
                bool t_blank_meeting = p_rtl ? t_last.leading_space : t_piece.leading_space;
                t_join = t_piece.top == t_last.top && t_piece.bottom == t_last.bottom && t_earlier_right <= t_piece.left &&
                         (t_last_right <= t_piece.left || (t_last_right - t_piece.left == 1 && t_blank_meeting));
            }
            if (t_pending != 0 && !t_join)
            {
                ChunkPiece t_moved = t_piece;
                t_flush();
                t_pieces[0] = t_moved;
                t_earlier_right = INT32_MIN;
            }
            else if (t_pending != 0)
                t_earlier_right = std::max(t_earlier_right, t_last_right);
            t_last_right = t_pieces[t_pending].right;
            t_pending++;
        }
        else
            TextLineFinalize(t_piece.line);
        x += t_advance;
    }
    t_flush();
    TsMemoryDeleteArray(t_pieces);
    if (!t_success)
        TsGContextInvalidate(p_context);
}

bool TsGPlatformFontGetFile(TsGPlatformFontRef p_font, const char *&r_file, uint32_t &r_face_index)
{
    if (p_font == nullptr || p_font->file == nullptr)
        return false;
    r_file = p_font->file;
    r_face_index = p_font->face_index;
    return true;
}

bool TsGPlatformFontLayout(TsGPlatformFontRef p_font, const uint16_t *p_units, uindex_t p_count, TsGTextRunCallback p_callback,
                           void *p_context)
{
    if (p_font == nullptr || s_font_mutex == nullptr || p_units == nullptr || p_count == 0 || p_count > 0xFFFF)
        return true;
    VisualRun *t_runs = nullptr;
    uindex_t t_run_count = 0;
    if (!VisualRunsCreate(p_units, p_count, t_runs, t_run_count))
        return false;
    bool t_success = true;
    double t_pen = 0;
    for (uindex_t r = 0; r < t_run_count && t_success; r++)
    {
        const VisualRun &t_run = t_runs[r];
        TextLine t_line{};
        t_line.width = t_pen;
        std::vector<uint32_t> t_glyph_clusters;
        {
            std::lock_guard<std::mutex> t_lock(*s_font_mutex);
            t_success = ShapeRun(p_font, p_units, p_count, t_run.start, t_run.count, (t_run.level & 1) != 0, false, t_line, 1,
                                 &t_glyph_clusters);
        }
        TsGTextRunGlyph *t_glyphs = nullptr;
        uint16_t *t_clusters = nullptr;
        t_success = t_success && t_glyph_clusters.size() == t_line.count && TsMemoryNewArray(t_line.count > 0 ? t_line.count : 1, t_glyphs) &&
                    TsMemoryNewArray(t_run.count, t_clusters);
        if (t_success)
        {
            for (uindex_t i = 0; i < t_run.count; i++)
                t_clusters[i] = 0xFFFF;
            for (uindex_t j = 0; j < t_line.count; j++)
            {
                t_glyphs[j] = TsGTextRunGlyph{uint32_t(t_line.glyphs[j].index), t_line.glyphs[j].x, t_line.glyphs[j].y};
                uint32_t t_index = t_glyph_clusters[j];
                if (t_index >= t_run.start && t_index - t_run.start < t_run.count && j < t_clusters[t_index - t_run.start])
                    t_clusters[t_index - t_run.start] = uint16_t(j > 0xFFFE ? 0xFFFE : j);
            }
            // A unit without a glyph of its own belongs to the cluster of
            // the unit before it.
            for (uindex_t k = 1; k < t_run.count; k++)
                if (t_clusters[k] == 0xFFFF)
                    t_clusters[k] = t_clusters[k - 1];
        }
        if (t_success)
        {
            TsGTextRun t_span{p_units + t_run.start, t_clusters, uint32_t(t_run.count), t_glyphs, uint32_t(t_line.count)};
            (void)p_callback(p_context, t_span); // the walk goes on whatever one run answers
        }
        t_pen = t_line.width;
        TsMemoryDeleteArray(t_clusters);
        TsMemoryDeleteArray(t_glyphs);
        TextLineFinalize(t_line);
    }
    TsMemoryDeleteArray(t_runs);
    return t_success;
}

void TsGContextDrawText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGPoint &p_location, float p_size,
                        TsGPlatformFontRef p_typeface)
{
    if (!TsGContextCanDraw(p_context) || p_text == nullptr || p_length == 0 || p_typeface == nullptr || !(p_size > 0))
        return;
    TextLine t_line{};
    double t_scale = p_size / p_typeface->size;
    bool t_success;
    {
        std::lock_guard<std::mutex> t_lock(*s_font_mutex);
        t_success = ShapeRun(p_typeface, static_cast<const uint16_t *>(p_text), p_length, 0, p_length, false, true, t_line, t_scale);
    }
    if (!t_success)
    {
        TextLineFinalize(t_line);
        TsGContextInvalidate(p_context);
        return;
    }
    TsGRectangle t_box = FontBoundingBox(p_typeface);
    TsGRectangle t_rectangle{float(t_box.x * t_scale), float(t_box.y * t_scale), float(t_line.width + t_box.width * t_scale),
                             float(t_box.height * t_scale)};
    DrawLine(p_context, t_line, p_location, p_typeface, p_size, t_rectangle);
    TextLineFinalize(t_line);
}

float TsGContextMeasureText(TsGContextRef p_context, const void *p_text, uindex_t p_length, float p_size, TsGPlatformFontRef p_typeface)
{
    if (!TsGContextCanDraw(p_context) || p_text == nullptr || p_length == 0 || p_typeface == nullptr || !(p_size > 0))
        return 0;
    TextLine t_line{};
    bool t_success;
    {
        std::lock_guard<std::mutex> t_lock(*s_font_mutex);
        t_success = ShapeRun(p_typeface, static_cast<const uint16_t *>(p_text), p_length, 0, p_length, false, true, t_line,
                             p_size / p_typeface->size);
    }
    float t_width = t_success ? float(t_line.width) : 0;
    TextLineFinalize(t_line);
    return t_width;
}

// [SECTION] Library start-up

bool TsGPlatformInitialize()
{
    void *t_block;
    if (s_font_mutex == nullptr && TsMemoryAllocate(sizeof(std::mutex), t_block))
        s_font_mutex = new (t_block) std::mutex;
    ShapedLinesInitialize();
    CoverageMasksInitialize();
    // FreeType and fontconfig start with the first font (fontconfig's
    // configuration is read on its first lookup): loading the libraries and
    // reading and parsing the configuration were the largest part of
    // starting a project that shows no text.
    return s_font_mutex != nullptr;
}

void TsGPlatformFinalize()
{
    // FreeType stays: Cairo may still hold faces of released fonts in its
    // caches. Fontconfig's configuration, if a lookup loaded it, is dropped;
    // a later start loads it again. The window system's text loads it too
    // (on a thread of its own) in a run where the engine's fonts never did:
    // it is dropped then as well, since the library keeps part of it where
    // only its own finalisation finds it.
    ShapedLinesFinalize();
    CoverageMasksFinalize();
    TsGPolygonMasksFinalize();
    if (TsGLibraryIsResident(kTsGLibraryFontconfig))
        TsGFontconfig().FcFini();
}

bool TsGraphicsInitialize()
{
    bool t_success = TsGPlatformInitialize();
    t_success = TsGTextMeasureCacheInitialize() && t_success;
    return TsGBlendModesInitialize() && t_success;
}

void TsGraphicsFinalize()
{
    TsGPlatformFinalize();
    TsGTextMeasureCacheFinalize();
    TsGBlendModesFinalize();
}

void TsGraphicsCompact()
{
    TsGTextMeasureCacheCompact();
    ShapedLinesCompact();
    CoverageMasksCompact();
    TsGPolygonMasksCompact();
}
