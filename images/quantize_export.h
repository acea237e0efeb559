// The export dispatch: which writer an export format selects, for 32-bit
// and for palette bitmaps, the quantisation of a bitmap to the palette an
// export asks for (web-safe, optimal or given colours) at the colour depth
// its count gives, the flattening of alpha before it, and the PBM mask an
// export may write beside the image.

#ifndef TS_IMAGES_QUANTIZE_EXPORT_H
#define TS_IMAGES_QUANTIZE_EXPORT_H

#include "images/image_codecs.h"

// Where an export's palette comes from.
enum TsImagePaletteType : uint32_t
{
    kTsImagePaletteTypeNone = 0,
    kTsImagePaletteTypeWebSafe = 1,
    kTsImagePaletteTypeOptimal = 2,
    kTsImagePaletteTypeCustom = 3,
};

struct TsImagePaletteSettings
{
    TsImagePaletteType type;
    const TsColor *colors; // borrowed; the given colours (custom)
    uint32_t count;        // the colours asked for (optimal) or given (custom)
};

// Export format codes beyond the raw writers' (netpbm.h).
enum : uint32_t
{
    kTsImageExportGIF = 4,
    kTsImageExportJPEG = 5,
    kTsImageExportPNG = 7,
    kTsImageExportBMP = 27,
};

// Composites the partly transparent pixels of [x_bitmap] over black (each
// channel × alpha / 255, rounded; opaque); fully transparent ones become 0
// with [p_keep_transparency], else opaque black. A bitmap without partial
// alpha that keeps its transparency is left as it is. Afterwards it has no
// partial alpha and its transparency flag says whether a transparent pixel
// is left.
void TsImageBitmapFlattenAlpha(TsImageBitmap *x_bitmap, bool p_keep_transparency);

// The colour depth a palette of [p_count] colours is written at: 1, 2, 4 or
// 8 bits.
uint32_t TsImagePaletteDepthForCount(uint32_t p_count);

// [p_bitmap] mapped to the palette [p_settings] asks for: on a flattened
// copy, at the depth the colour count gives (web-safe counts 216), one entry
// kept for transparent pixels when [p_keep_transparency] and the copy has
// any; dithered when [p_dither]. False for the type none, no given colours
// or on memory failure.
[[nodiscard]] bool TsImageQuantizeColors(const TsImageBitmap *p_bitmap, const TsImagePaletteSettings &p_settings,
                                         bool p_dither, bool p_keep_transparency, TsImageIndexedBitmap *&r_indexed);

// Writes [p_bitmap] in export format [p_format]: GIF (dithered when
// [p_dither]), JPEG, PNG, raw true colour, raw indexed, BMP; every other
// code PPM.
[[nodiscard]] bool TsImageEncode(const TsImageBitmap *p_bitmap, uint32_t p_format, bool p_dither,
                                 const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream,
                                 uint32_t &r_bytes_written);
// Writes a palette bitmap: GIF, raw indexed and PNG as palettes; any other
// format as the true-colour bitmap the palette gives, undithered.
[[nodiscard]] bool TsImageEncode(const TsImageIndexedBitmap *p_indexed, uint32_t p_format,
                                 const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream,
                                 uint32_t &r_bytes_written);

// Quantises [p_bitmap] when [p_palette] is given with a type other than
// none (keeping binary transparency for GIF and PNG) and writes it in
// [p_format] to [p_stream]; then, when [p_mask_stream] is given, the
// unquantised bitmap's transparency as PBM to it.
[[nodiscard]] bool TsImageExport(const TsImageBitmap *p_bitmap, uint32_t p_format, const TsImagePaletteSettings *p_palette,
                                 bool p_dither, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream,
                                 TsSystemFileHandle *p_mask_stream);

// The metadata of an export's array: its "density" (any case) when it is
// a number.
void TsImageParseMetadata(TsArrayRef p_array, TsImageMetadata &r_metadata);

#endif
