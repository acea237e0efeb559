// Colour quantisation and palettes: the weighted median cut behind optimal
// palettes, the web-safe palette, colour lists, nearest-colour mapping with
// a serpentine Floyd-Steinberg dither, and the alpha dither.

#include "images/quantise.h"

#include "script/native_text.h"
#include "startup/uidc.h"

#include <algorithm>
#include <cstring>

// [SECTION] Distances

// Entry i x 256 + j is (i - j) squared: 256 KB that make each channel's
// distance a table read. Made on first use, kept for the process.
static const uint32_t *quantise_distances()
{
    static const struct Table
    {
        uint32_t d[65536];
        Table()
        {
            // The row is one channel value and the column the other: entry 10 x 256 + 13 = 2573
            // holds 9. Both indexes must lie in 0 to 255.
            for (int i = 0; i < 256; i++)
                for (int j = 0; j < 256; j++)
                    d[i * 256 + j] = uint32_t((i - j) * (i - j));
        }
    } s_table;
    return s_table.d;
}

// Builds an opaque colour in both forms kept by TsColor. Multiplying by 257 repeats the byte, so
// 255 becomes 65535 and 0x80 becomes 0x8080, and shifting right by 8 gives the original byte back
// exactly.
static inline TsColor quantise_make_color(uint8_t p_red, uint8_t p_green, uint8_t p_blue)
{
    TsColor t_color = {};
    t_color.pixel = 0xFF000000u | uint32_t(p_red) << 16 | uint32_t(p_green) << 8 | p_blue;
    t_color.red = uint16_t(p_red * 257);
    t_color.green = uint16_t(p_green * 257);
    t_color.blue = uint16_t(p_blue * 257);
    return t_color;
}

// Nearest entry of [p_palette] to (r, g, b): a candidate is dropped as soon
// as its partial sum is not below the best, so ties keep the lower index.
static uint32_t quantise_nearest(const uint32_t *p_dist, uint32_t r, uint32_t g, uint32_t b, const TsColor *p_palette,
                                 uint32_t p_count)
{
    uint32_t t_best = 0;
    // Above any real distance, as the largest is 3 x 65025 = 195075, so the first entry is always
    // accepted. With an empty palette the loop does not run and the result is index 0.
    uint32_t t_best_distance = UINT32_MAX;
    for (uint32_t i = 0; i < p_count; i++)
    {
        uint32_t t_distance = p_dist[r * 256 + (p_palette[i].red >> 8)];
        if (t_distance >= t_best_distance)
            continue;
        t_distance += p_dist[g * 256 + (p_palette[i].green >> 8)];
        if (t_distance >= t_best_distance)
            continue;
        t_distance += p_dist[b * 256 + (p_palette[i].blue >> 8)];
        if (t_distance >= t_best_distance)
            continue;
        t_best = i;
        t_best_distance = t_distance;
        // No later entry can beat an exact match.
        if (t_distance == 0)
            break;
    }
    return t_best;
}

// Takes a pixel word with red in bits 16 to 23 and blue lowest, and ignores its alpha. A missing
// or empty palette gives 0, so the caller must not take the result as proof that entry 0 exists.
uint32_t TsImageMapColorToPalette(uint32_t p_pixel, const TsColor *p_palette, uint32_t p_count)
{
    if (p_palette == nullptr || p_count == 0)
        return 0;
    return quantise_nearest(quantise_distances(), (p_pixel >> 16) & 0xFF, (p_pixel >> 8) & 0xFF, p_pixel & 0xFF,
                            p_palette, p_count);
}

// [SECTION] Median cut

static inline uint8_t quantise_axis_value(const TsWeightedPixel &p_pixel, uint8_t p_axis)
{
    return p_axis == 0 ? p_pixel.red : p_axis == 1 ? p_pixel.green : p_pixel.blue;
}

// Describes the pixels from p_first to p_last, both included, by their weighted population, tight
// channel bounds, volume and longest axis. It rescans the whole range, so the box is exact after
// each split rather than inheriting its parent's bounds.
static void quantise_make_box(TsWeightedPixel *p_pixels, uint32_t p_first, uint32_t p_last, uint32_t p_offset,
                              TsWeightedPixelBox &r_box)
{
    r_box = TsWeightedPixelBox{};
    r_box.pixels = p_pixels;
    r_box.first = p_first;
    r_box.last = p_last;
    r_box.offset = p_offset;
    // The minima start at the top of the range so that the first pixel sets them.
    r_box.min_red = r_box.min_green = r_box.min_blue = 255;
    uint64_t t_population = 0;
    for (uint32_t i = p_first; i <= p_last; i++)
    {
        const TsWeightedPixel &t_pixel = p_pixels[i];
        t_population += t_pixel.weight;
        r_box.min_red = std::min(r_box.min_red, t_pixel.red);
        r_box.max_red = std::max(r_box.max_red, t_pixel.red);
        r_box.min_green = std::min(r_box.min_green, t_pixel.green);
        r_box.max_green = std::max(r_box.max_green, t_pixel.green);
        r_box.min_blue = std::min(r_box.min_blue, t_pixel.blue);
        r_box.max_blue = std::max(r_box.max_blue, t_pixel.blue);
    }
    // The sum is kept in 64 bits and capped, so that very large weights saturate instead of
    // wrapping to a small population.
    r_box.population = uint32_t(std::min<uint64_t>(t_population, UINT32_MAX));
    uint32_t t_red = r_box.max_red - r_box.min_red;
    uint32_t t_green = r_box.max_green - r_box.min_green;
    uint32_t t_blue = r_box.max_blue - r_box.min_blue;
    // Counts the colour cells the box spans, both ends included. A box of a single colour has
    // volume 1, and the largest possible is 256 cubed, which fits in 32 bits.
    r_box.volume = (t_red + 1) * (t_green + 1) * (t_blue + 1);
    // Red when it has any extent; green, then blue, only when strictly longer.
    r_box.longest_axis = 0;
    r_box.longest_extent = uint8_t(t_red);
    if (t_green > r_box.longest_extent)
    {
        r_box.longest_axis = 1;
        r_box.longest_extent = uint8_t(t_green);
    }
    if (t_blue > r_box.longest_extent)
    {
        r_box.longest_axis = 2;
        r_box.longest_extent = uint8_t(t_blue);
    }
}

// Score of a box against the larger population of a pair: the population
// relative to it (0 to 255) times the volume, over 256.
static inline int64_t quantise_score(const TsWeightedPixelBox &p_box, uint32_t p_max)
{
    // Needs p_max to be non-zero and at least the box's population, which keeps the result within
    // 255. The product below then peaks at 255 x 16777216, just under 2 to the power 32.
    uint32_t t_relative = uint32_t(uint64_t(p_box.population) * 255 / p_max);
    return int64_t((t_relative * p_box.volume) >> 8);
}

// Positive when a outscores b. With populations 100 and 50 and volumes 1000 and 4000, the scores
// are 255 x 1000 / 256 = 996 and 127 x 4000 / 256 = 1984, so the smaller but wider box ranks
// higher.
static inline int64_t quantise_compare(const TsWeightedPixelBox &a, const TsWeightedPixelBox &b)
{
    uint32_t t_max = std::max(a.population, b.population);
    if (t_max == 0)
        return 0;
    return quantise_score(a, t_max) - quantise_score(b, t_max);
}

namespace
{
// A singly linked list node of boxes; the lists hold at most the palette
// size of boxes, so nodes come from one array.
struct QuantiseNode
{
    TsWeightedPixelBox box;
    QuantiseNode *next;
};
}

// Splits the box that ranks first until there are p_colors boxes or none can be split, then
// averages each box into one colour. The pixels are reordered in place, so that every box is a
// contiguous range of the array. The result has room for p_colors entries even when fewer boxes
// were made, and belongs to the caller.
bool TsImageMedianCutQuantization(TsWeightedPixel *p_pixels, uint32_t p_count, uint32_t p_colors, TsWeightedPixel *&r_colors)
{
    if (p_colors == 0)
        return false;
    TsWeightedPixel *t_colors;
    if (!TsMemoryNewArray(p_colors, t_colors))
        return false;
    if (p_count == 0)
    {
        r_colors = t_colors;
        return true;
    }
    // Every split makes one box more: p_colors nodes in all, plus the root.
    QuantiseNode *t_nodes;
    if (!TsMemoryNewArray(p_colors + 1, t_nodes))
    {
        TsMemoryDeleteArray(t_colors);
        return false;
    }
    uint32_t t_used = 0;
    // Boxes that can still be split, with the next one to split at the head. Boxes of a single
    // colour go straight to t_done.
    QuantiseNode *t_splittable = nullptr;
    QuantiseNode *t_done = nullptr;
    QuantiseNode *t_free = nullptr; // nodes of split boxes, reused

    // Reuses a freed node before taking a new one. A split returns one node and takes two, so the
    // array is used up by one node per split.
    auto take_node = [&]() {
        if (t_free != nullptr)
        {
            QuantiseNode *t_node = t_free;
            t_free = t_free->next;
            return t_node;
        }
        return &t_nodes[t_used++];
    };
    auto place = [&](QuantiseNode *p_node) {
        // A volume below 2 means a single colour, which no threshold could divide into two
        // non-empty halves.
        if (p_node->box.volume < 2)
        {
            p_node->next = t_done;
            t_done = p_node;
            return;
        }
        // Before the first box that does not outscore it.
        QuantiseNode **t_link = &t_splittable;
        // The score depends on the pair being compared, so it cannot be stored in the box and is
        // worked out again at each step.
        while (*t_link != nullptr && quantise_compare((*t_link)->box, p_node->box) > 0)
            t_link = &(*t_link)->next;
        p_node->next = *t_link;
        *t_link = p_node;
    };

    QuantiseNode *t_root = take_node();
    quantise_make_box(p_pixels, 0, p_count - 1, 0, t_root->box);
    place(t_root);

    // A split adds one box, so p_colors - 1 splits are enough: 4 colours take 3 splits. With one
    // colour the loop is skipped and the root box is averaged whole.
    for (uint32_t t_splits = 0; t_splittable != nullptr && t_splits + 1 < p_colors; t_splits++)
    {
        QuantiseNode *t_node = t_splittable;
        t_splittable = t_node->next;
        // Copied out because the node goes on the free list next and the first take_node below
        // hands it out again to be overwritten.
        TsWeightedPixelBox t_box = t_node->box;
        t_node->next = t_free;
        t_free = t_node;

        // The median along the longest axis: the value holding weighted
        // rank (population - 1) / 2.
        uint8_t t_axis = t_box.longest_axis;
        uint64_t t_histogram[256] = {};
        for (uint32_t i = t_box.first; i <= t_box.last; i++)
            t_histogram[quantise_axis_value(p_pixels[i], t_axis)] += p_pixels[i].weight;
        // Take values 10, 20 and 30 with weights 5, 3 and 2. The population is 10 and the rank 4,
        // and the running total already reaches 5 at value 10, so the median is 10.
        uint64_t t_rank = (uint64_t(t_box.population) - 1) / 2;
        uint32_t t_median = 0;
        uint64_t t_cumulative = 0;
        for (; t_median < 255; t_median++)
        {
            t_cumulative += t_histogram[t_median];
            if (t_cumulative > t_rank)
                break;
        }
        uint32_t t_min = t_axis == 0 ? t_box.min_red : t_axis == 1 ? t_box.min_green : t_box.min_blue;
        uint32_t t_max = t_axis == 0 ? t_box.max_red : t_axis == 1 ? t_box.max_green : t_box.max_blue;
        // Cuts at the middle of the longer side of the median, not at the median itself. With
        // bounds 10 to 30 and median 10, the threshold is (10 + 30) / 2 = 20, which puts 10 and 20
        // in the first box and 30 in the second. The threshold stays below the maximum and not
        // below the minimum, so neither half is empty.
        uint32_t t_threshold = (t_max - t_median) < (t_median - t_min) ? (t_median + t_min) / 2 : (t_median + t_max) / 2;
        // Order within the halves does not matter, since quantise_make_box and the histogram read
        // a range as a whole.
        TsWeightedPixel *t_split =
            std::partition(p_pixels + t_box.first, p_pixels + t_box.last + 1,
                           [&](const TsWeightedPixel &p) { return quantise_axis_value(p, t_axis) <= t_threshold; });
        uint32_t t_middle = uint32_t(t_split - p_pixels);
        TS_ASSERT(t_middle > t_box.first && t_middle <= t_box.last);

        // Both halves are measured before either is placed, because place ranks by the finished
        // population and volume.
        QuantiseNode *t_first = take_node();
        quantise_make_box(p_pixels, t_box.first, t_middle - 1, t_box.offset, t_first->box);
        QuantiseNode *t_second = take_node();
        quantise_make_box(p_pixels, t_middle, t_box.last, t_box.offset + t_first->box.population, t_second->box);
        place(t_first);
        place(t_second);
    }
    // Gathers the boxes left over when the colour limit stopped the loop. Each goes to the front,
    // so they come out before the single-colour boxes, with the last in splitting order first.
    while (t_splittable != nullptr)
    {
        QuantiseNode *t_node = t_splittable;
        t_splittable = t_node->next;
        t_node->next = t_done;
        t_done = t_node;
    }

    uint32_t t_index = 0;
    for (QuantiseNode *t_node = t_done; t_node != nullptr && t_index < p_colors; t_node = t_node->next, t_index++)
    {
        const TsWeightedPixelBox &t_box = t_node->box;
        // Sums are 64-bit because a channel value times a 32-bit weight can exceed 32 bits.
        uint64_t t_red = 0, t_green = 0, t_blue = 0, t_population = 0;
        for (uint32_t i = t_box.first; i <= t_box.last; i++)
        {
            t_red += uint64_t(p_pixels[i].red) * p_pixels[i].weight;
            t_green += uint64_t(p_pixels[i].green) * p_pixels[i].weight;
            t_blue += uint64_t(p_pixels[i].blue) * p_pixels[i].weight;
            t_population += p_pixels[i].weight;
        }
        if (t_population != 0)
        {
            // Adding half the population rounds the weighted mean to nearest. Red 10 with weight 1
            // and red 13 with weight 3 sum to 49, and (49 + 2) / 4 gives 12.
            t_colors[t_index].red = uint8_t((t_red + t_population / 2) / t_population);
            t_colors[t_index].green = uint8_t((t_green + t_population / 2) / t_population);
            t_colors[t_index].blue = uint8_t((t_blue + t_population / 2) / t_population);
            t_colors[t_index].weight = uint32_t(std::min<uint64_t>(t_population, UINT32_MAX));
        }
    }
    TsMemoryDeleteArray(t_nodes);
    r_colors = t_colors;
    return true;
}

// [SECTION] Palettes

bool TsImageGenerateOptimalPaletteWithWeightedPixels(const TsImageBitmap *p_bitmap, uint32_t p_count, TsColor *&x_palette)
{
    // A non-null x_palette is taken as the caller's buffer and must have room for p_count entries;
    // with null an array is allocated and handed over. The pointer changes only on success.
    if (p_bitmap == nullptr || p_count == 0)
        return false;
    // Multiplied in 64 bits, as 65536 x 65536 would wrap to 0 in 32. The check then keeps the
    // count within the 32-bit array size.
    uint64_t t_pixels = uint64_t(p_bitmap->width) * p_bitmap->height;
    if (t_pixels > UINT32_MAX)
        return false;
    // Visible pixels as words red | green << 8 | blue << 16, so that sorting
    // them orders by blue, then green, then red.
    uint32_t *t_keys;
    if (!TsMemoryNewArray(uint32_t(t_pixels), t_keys))
        return false;
    uint32_t t_visible = 0;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(p_bitmap->pixels) +
                                                                   size_t(y) * p_bitmap->stride);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t t_word = t_row[x];
            // A word above 0x00FFFFFF has a non-zero alpha; fully transparent pixels take no part
            // in the palette. The alpha is dropped and red and blue change places: 0xFF112233
            // gives the key 0x332211.
            if (t_word > 0x00FFFFFFu)
                t_keys[t_visible++] = ((t_word >> 16) & 0xFF) | (t_word & 0xFF00) | (t_word & 0xFF) << 16;
        }
    }
    // Sorting brings equal colours together, so the two passes below need only compare neighbours,
    // first to count the distinct colours and then to weigh them.
    std::sort(t_keys, t_keys + t_visible);
    uint32_t t_distinct = 0;
    for (uint32_t i = 0; i < t_visible; i++)
        if (i == 0 || t_keys[i] != t_keys[i - 1])
            t_distinct++;
    TsWeightedPixel *t_weighted = nullptr;
    if (!TsMemoryNewArray(t_distinct != 0 ? t_distinct : 1, t_weighted))
    {
        TsMemoryDeleteArray(t_keys);
        return false;
    }
    uint32_t t_entry = 0;
    for (uint32_t i = 0; i < t_visible; i++)
    {
        if (i != 0 && t_keys[i] == t_keys[i - 1])
        {
            // The first pixel always opens an entry, so t_entry is at least 1 here and the
            // previous entry is the one with this colour.
            t_weighted[t_entry - 1].weight++;
            continue;
        }
        t_weighted[t_entry].red = uint8_t(t_keys[i]);
        t_weighted[t_entry].green = uint8_t(t_keys[i] >> 8);
        t_weighted[t_entry].blue = uint8_t(t_keys[i] >> 16);
        t_weighted[t_entry].weight = 1;
        t_entry++;
    }
    TsMemoryDeleteArray(t_keys);

    // When the distinct colours fit, they are used exactly as they are. The two pointers then name
    // the same array, and the cleanup compares them so as not to free it twice.
    TsWeightedPixel *t_colors = t_weighted;
    uint32_t t_color_count = t_distinct;
    bool t_ok = true;
    if (t_distinct > p_count)
    {
        // On failure the quantiser leaves t_colors alone, so it still equals t_weighted and the
        // cleanup stays correct.
        t_ok = TsImageMedianCutQuantization(t_weighted, t_distinct, p_count, t_colors);
        t_color_count = p_count;
    }
    TsColor *t_palette = x_palette;
    if (t_ok && t_palette == nullptr)
        t_ok = TsMemoryNewArray(p_count, t_palette);
    if (t_ok)
    {
        // Entries past the image's distinct colours are black.
        for (uint32_t i = 0; i < p_count; i++)
            t_palette[i] = i < t_color_count ? quantise_make_color(t_colors[i].red, t_colors[i].green, t_colors[i].blue)
                                             : quantise_make_color(0, 0, 0);
        x_palette = t_palette;
    }
    if (t_colors != t_weighted)
        TsMemoryDeleteArray(t_colors);
    TsMemoryDeleteArray(t_weighted);
    return t_ok;
}

// A caller's buffer must hold 216 entries; with null one is allocated. Levels run from bright to
// dark with blue changing fastest, so the index is 36 x red + 6 x green + blue in level positions:
// (204, 255, 0) is 36 + 0 + 5 = 41. White comes first and black last.
bool TsImageGenerateWebsafePalette(uint32_t &r_count, TsColor *&x_palette)
{
    TsColor *t_palette = x_palette;
    if (t_palette == nullptr && !TsMemoryNewArray(216, t_palette))
        return false;
    static const uint8_t s_levels[6] = {255, 204, 153, 102, 51, 0};
    uint32_t t_index = 0;
    for (uint8_t r : s_levels)
        for (uint8_t g : s_levels)
            for (uint8_t b : s_levels)
                t_palette[t_index++] = quantise_make_color(r, g, b);
    x_palette = t_palette;
    r_count = 216;
    return true;
}

// Parses one colour per line into a new palette owned by the caller. One line that does not parse
// fails the whole list, and the outputs are then left unset.
bool TsImageParseColourList(TsStringRef p_text, uint32_t &r_count, TsColor *&r_palette)
{
    TsNativeText t_text(p_text);
    const char_t *t_chars = t_text.Chars();
    uint32_t t_length = t_text.Length();
    if (t_length == 0)
        return false;
    // Lines end at line feeds; a last line feed adds no empty line.
    uint32_t t_lines = 1;
    // Stops short of the last character, so a line feed there is not counted: both "red\nblue" and
    // "red\nblue\n" give 2 lines.
    for (uint32_t i = 0; i + 1 < t_length; i++)
        if (t_chars[i] == '\n')
            t_lines++;
    TsColor *t_palette;
    if (!TsMemoryNewArray(t_lines, t_palette))
        return false;
    uint32_t t_start = 0;
    for (uint32_t t_line = 0; t_line < t_lines; t_line++)
    {
        uint32_t t_end = t_start;
        while (t_end < t_length && t_chars[t_end] != '\n')
            t_end++;
        TsStringRef t_piece = nullptr;
        TsColor t_color = {};
        // The piece is released on success and failure alike, before the result is looked at, so
        // neither path has to do it again.
        bool t_ok = TsStringCreateWithNativeChars(t_chars + t_start, t_end - t_start, t_piece) &&
                    TsUIDC::parsecolor(t_piece, t_color);
        TsValueRelease(t_piece);
        if (!t_ok)
        {
            TsMemoryDeleteArray(t_palette);
            return false;
        }
        // Rebuilt from the high bytes so that the pixel word and the channels agree: a channel of
        // 0x1234 is kept as 0x12 and stored as 0x1212.
        t_palette[t_line] = quantise_make_color(uint8_t(t_color.red >> 8), uint8_t(t_color.green >> 8),
                                                uint8_t(t_color.blue >> 8));
        // Steps over the line feed that ended this line.
        t_start = t_end + 1;
    }
    r_count = t_lines;
    r_palette = t_palette;
    return true;
}

// [SECTION] Mapping and dithering

// Spreads [p_error] from the pixel at [p_x] in scan direction [p_dir] with
// the Floyd-Steinberg weights, each share rounded by (w x e + 8) / 16.
static inline void quantise_spread(int32_t *p_current, int32_t *p_next, uint32_t p_channels, int64_t p_x, int32_t p_dir,
                                   uint32_t p_width, const int32_t *p_error)
{
    // Signed 64-bit positions let the neighbour of pixel 0 be -1, which the range tests below then
    // reject. Shares that would fall outside the row are dropped.
    int64_t t_ahead = p_x + p_dir, t_behind = p_x - p_dir;
    bool t_has_ahead = t_ahead >= 0 && t_ahead < int64_t(p_width);
    bool t_has_behind = t_behind >= 0 && t_behind < int64_t(p_width);
    for (uint32_t c = 0; c < p_channels; c++)
    {
        int32_t e = p_error[c];
        // For an error of 10 the shares are 78 / 16 = 4 ahead, then 38 / 16 = 2 behind, 58 / 16 =
        // 3 below and 18 / 16 = 1 below ahead, 10 in all.
        if (t_has_ahead)
            p_current[t_ahead * p_channels + c] += (7 * e + 8) / 16;
        // The last row has no row beneath it, so the caller passes null and only the share ahead
        // is kept.
        if (p_next == nullptr)
            continue;
        if (t_has_behind)
            p_next[t_behind * p_channels + c] += (3 * e + 8) / 16;
        p_next[p_x * p_channels + c] += (5 * e + 8) / 16;
        if (t_has_ahead)
            p_next[t_ahead * p_channels + c] += (e + 8) / 16;
    }
}

static inline int32_t quantise_clamp(int32_t p_value)
{
    return p_value < 0 ? 0 : p_value > 255 ? 255 : p_value;
}

// Maps each pixel to a palette index, diffusing the colour error if asked. At most 256 entries are
// allowed because an index is stored in one byte. An empty palette is accepted and gives index 0
// for the pixels that are mapped.
bool TsImageQuantizeImageBitmap(const TsImageBitmap *p_bitmap, const TsColor *p_palette, uint32_t p_count, bool p_dither,
                                bool p_transparency, TsImageIndexedBitmap *&r_indexed)
{
    if (p_bitmap == nullptr || p_count > 256 || (p_count != 0 && p_palette == nullptr))
        return false;
    const uint32_t *t_dist = quantise_distances();
    TsImageIndexedBitmap *t_indexed;
    if (!TsImageCreateIndexedBitmap(p_bitmap->width, p_bitmap->height, t_indexed))
        return false;
    if (p_count != 0)
        memcpy(t_indexed->palette, p_palette, sizeof(TsColor) * p_count);
    t_indexed->palette_size = p_count;

    uint32_t t_width = p_bitmap->width;
    int32_t *t_errors = nullptr;
    // Two rows of three channels: the errors due to the current row and those collected for the
    // next. Signed values are needed, as an error can go either way.
    if (p_dither && t_width != 0 && !TsMemoryNewArray(t_width * 6, t_errors))
    {
        TsImageFreeIndexedBitmap(t_indexed);
        return false;
    }
    int32_t *t_current = t_errors, *t_next = t_errors != nullptr ? t_errors + t_width * 3 : nullptr;
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < p_bitmap->height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(p_bitmap->pixels) +
                                                                   size_t(y) * p_bitmap->stride);
        uint8_t *t_out = t_indexed->data + size_t(y) * t_indexed->stride;
        bool t_last_row = y + 1 == p_bitmap->height;
        // Even rows run left to right and odd rows right to left, which avoids the slanted streaks
        // of a single direction. The spreading follows t_dir, so its share ahead always lands on a
        // pixel not yet visited.
        int32_t t_dir = (y & 1) == 0 ? 1 : -1;
        for (uint32_t k = 0; k < t_width; k++)
        {
            // In an odd row of width 5, k = 0 is x = 4 and k = 4 is x = 0.
            uint32_t x = t_dir > 0 ? k : t_width - 1 - k;
            uint32_t t_word = t_row[x];
            // Only an alpha of exactly 0 counts as transparent here. Such a pixel takes the
            // transparent index and passes on no error. The colour search below covers just the
            // p_count entries given, so it cannot pick an entry added for transparency.
            if (p_transparency && (t_word >> 24) == 0)
            {
                if (!TsImageIndexedBitmapAddTransparency(t_indexed))
                {
                    t_ok = false;
                    break;
                }
                t_out[x] = uint8_t(t_indexed->transparent_index);
                continue;
            }
            int32_t r = (t_word >> 16) & 0xFF, g = (t_word >> 8) & 0xFF, b = t_word & 0xFF;
            if (!p_dither)
            {
                t_out[x] = uint8_t(quantise_nearest(t_dist, r, g, b, p_palette, p_count));
                continue;
            }
            // The sums must return to 0 to 255 before the search, because they index the distance
            // table directly.
            r = quantise_clamp(r + t_current[x * 3]);
            g = quantise_clamp(g + t_current[x * 3 + 1]);
            b = quantise_clamp(b + t_current[x * 3 + 2]);
            uint32_t t_index = quantise_nearest(t_dist, r, g, b, p_palette, p_count);
            t_out[x] = uint8_t(t_index);
            // Without a palette there is no entry to measure an error against, and reading
            // p_palette would be invalid.
            if (p_count == 0)
                continue;
            // Measured from the clamped value, so whatever the clamp cut off is not passed on to
            // the neighbours.
            int32_t t_error[3] = {r - (p_palette[t_index].red >> 8), g - (p_palette[t_index].green >> 8),
                                  b - (p_palette[t_index].blue >> 8)};
            quantise_spread(t_current, t_last_row ? nullptr : t_next, 3, x, t_dir, t_width, t_error);
        }
        if (t_errors != nullptr)
        {
            // The finished row is cleared before the swap, so it can collect the errors of the row
            // after next from zero.
            memset(t_current, 0, sizeof(int32_t) * t_width * 3);
            std::swap(t_current, t_next);
        }
    }
    TsMemoryDeleteArray(t_errors);
    if (!t_ok)
    {
        TsImageFreeIndexedBitmap(t_indexed);
        return false;
    }
    r_indexed = t_indexed;
    return true;
}

// Turns every alpha into 0 or 255 by error diffusion, using the same serpentine walk and spreading
// as the colour dither but with one channel. Colour bits are not changed.
bool TsImageDitherAlphaInPlace(TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr)
        return false;
    uint32_t t_width = p_bitmap->width;
    int32_t *t_errors;
    // Two rows of one error per pixel, with at least one element requested when the width is 0.
    if (!TsMemoryNewArray(t_width != 0 ? t_width * 2 : 1, t_errors))
        return false;
    int32_t *t_current = t_errors, *t_next = t_errors + t_width;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(y) * p_bitmap->stride);
        bool t_last_row = y + 1 == p_bitmap->height;
        int32_t t_dir = (y & 1) == 0 ? 1 : -1;
        for (uint32_t k = 0; k < t_width; k++)
        {
            uint32_t x = t_dir > 0 ? k : t_width - 1 - k;
            // Unlike the colour sums this one is not clamped: it indexes no table, and the full
            // difference is passed on. An alpha of 100 with nothing carried becomes 0 and sends
            // (700 + 8) / 16 = 44 ahead; a next alpha of 100 then sums to 144 and becomes 255.
            int32_t t_sum = int32_t(t_row[x] >> 24) + t_current[x];
            int32_t t_alpha = t_sum < 128 ? 0 : 255;
            t_row[x] = (t_row[x] & 0x00FFFFFFu) | uint32_t(t_alpha) << 24;
            int32_t t_error = t_sum - t_alpha;
            quantise_spread(t_current, t_last_row ? nullptr : t_next, 1, x, t_dir, t_width, &t_error);
        }
        memset(t_current, 0, sizeof(int32_t) * t_width);
        std::swap(t_current, t_next);
    }
    TsMemoryDeleteArray(t_errors);
    // No partial alpha remains, so the flag is cleared. has_transparency is left as it was, since
    // pixels may still be fully transparent.
    p_bitmap->has_alpha = false;
    return true;
}
