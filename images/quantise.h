// Colour quantisation: optimal palettes by a weighted median cut, the fixed
// web-safe palette, palettes from colour lists, mapping a bitmap to palette
// indices (optionally dithered) and dithering alpha to opaque or clear.

#ifndef TS_IMAGES_QUANTISE_H
#define TS_IMAGES_QUANTISE_H

#include "images/image_bitmap.h"

// One distinct colour of an image and the number of its pixels.
struct TsWeightedPixel
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint32_t weight;
};

// A box of the median cut over [first, last] of a weighted-pixel array.
struct TsWeightedPixelBox
{
    uint32_t population;  // sum of the weights in the range
    uint32_t offset;      // population split off before it within its parent
    TsWeightedPixel *pixels;
    uint32_t first;       // inclusive
    uint32_t last;        // inclusive
    uint8_t min_red, min_green, min_blue;
    uint8_t max_red, max_green, max_blue;
    uint8_t longest_extent;
    uint8_t longest_axis; // 0 red, 1 green, 2 blue
    uint32_t volume;      // product of the three extents plus one each
};

// An optimal palette of [p_count] entries for the visible pixels of
// [p_bitmap]: allocated when [x_palette] is absent (the caller frees it with
// TsMemoryDeleteArray), else written into the caller's [p_count] entries.
// False for a count of 0 or on memory failure.
[[nodiscard]] bool TsImageGenerateOptimalPaletteWithWeightedPixels(const TsImageBitmap *p_bitmap, uint32_t p_count,
                                                                   TsColor *&x_palette);
// The median cut of [p_count] weighted pixels (reordered in place) to at
// most [p_colors] box colours: [r_colors], a new array of [p_colors] entries
// (those past the number of boxes are 0).
[[nodiscard]] bool TsImageMedianCutQuantization(TsWeightedPixel *p_pixels, uint32_t p_count, uint32_t p_colors,
                                                TsWeightedPixel *&r_colors);
// The 216 web-safe colours, white first and black last; allocated when
// [x_palette] is absent, else written into the caller's 216 entries.
[[nodiscard]] bool TsImageGenerateWebsafePalette(uint32_t &r_count, TsColor *&x_palette);
// One palette entry per line of [p_text], each a colour as the screen reads
// colours; fails for empty text or at the first line that is not a colour.
[[nodiscard]] bool TsImageParseColourList(TsStringRef p_text, uint32_t &r_count, TsColor *&r_palette);
// Maps [p_bitmap] to the [p_count] colours of [p_palette] (nearest colour,
// optionally a serpentine Floyd-Steinberg dither); with [p_transparency],
// fully transparent pixels take a transparent entry appended to the palette.
[[nodiscard]] bool TsImageQuantizeImageBitmap(const TsImageBitmap *p_bitmap, const TsColor *p_palette, uint32_t p_count,
                                              bool p_dither, bool p_transparency, TsImageIndexedBitmap *&r_indexed);
// The index of the colour of [p_palette] nearest to [p_pixel]'s red, green
// and blue (the lower index on ties; 0 for an empty palette).
uint32_t TsImageMapColorToPalette(uint32_t p_pixel, const TsColor *p_palette, uint32_t p_count);
// Dithers the alpha of [p_bitmap] to 0 or 255 in place; the colours stay.
[[nodiscard]] bool TsImageDitherAlphaInPlace(TsImageBitmap *p_bitmap);

#endif
