// The drawing and font libraries (Cairo, pixman, HarfBuzz, fontconfig,
// FreeType), loaded when the library first needs one, through a table of
// the functions it calls: a run that never draws, measures text or looks up
// a font maps none of them, and pays nothing for their loading.
//
// Call through the table: TsGCairo().cairo_create(...). The first call of
// an accessor loads its library; a library or function that cannot be found
// ends the process with a message naming it, as the loader does for a
// library the program is linked with.

#ifndef TS_GRAPHICS_LIBRARIES_H
#define TS_GRAPHICS_LIBRARIES_H

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <pixman.h>

#include <atomic>

enum TsGLibrary
{
    kTsGLibraryCairo,
    kTsGLibraryPixman,
    kTsGLibraryHarfBuzz,
    kTsGLibraryFontconfig,
    kTsGLibraryFreeType,
    kTsGLibraryCount,
};

// The functions the graphics library calls, by library. A function called
// anywhere in graphics/ is listed here; the engine is not linked with these
// libraries, so one left out fails the engine's link.

#define TS_G_CAIRO_FUNCTIONS(X) \
    X(cairo_clip) \
    X(cairo_close_path) \
    X(cairo_create) \
    X(cairo_curve_to) \
    X(cairo_destroy) \
    X(cairo_fill) \
    X(cairo_font_face_destroy) \
    X(cairo_font_face_set_user_data) \
    X(cairo_font_face_status) \
    X(cairo_format_stride_for_width) \
    X(cairo_ft_font_face_create_for_ft_face) \
    X(cairo_identity_matrix) \
    X(cairo_image_surface_create) \
    X(cairo_image_surface_create_for_data) \
    X(cairo_image_surface_get_data) \
    X(cairo_image_surface_get_format) \
    X(cairo_image_surface_get_height) \
    X(cairo_image_surface_get_stride) \
    X(cairo_image_surface_get_width) \
    X(cairo_line_to) \
    X(cairo_mask) \
    X(cairo_matrix_init) \
    X(cairo_matrix_init_translate) \
    X(cairo_matrix_invert) \
    X(cairo_matrix_multiply) \
    X(cairo_move_to) \
    X(cairo_new_path) \
    X(cairo_paint) \
    X(cairo_paint_with_alpha) \
    X(cairo_pdf_surface_add_outline) \
    X(cairo_pdf_surface_create_for_stream) \
    X(cairo_pdf_surface_set_metadata) \
    X(cairo_pdf_surface_set_size) \
    X(cairo_pattern_create_for_surface) \
    X(cairo_pattern_create_linear) \
    X(cairo_pattern_create_radial) \
    X(cairo_pattern_add_color_stop_rgba) \
    X(cairo_pattern_destroy) \
    X(cairo_pattern_set_extend) \
    X(cairo_pattern_set_filter) \
    X(cairo_pattern_set_matrix) \
    X(cairo_pattern_status) \
    X(cairo_pop_group_to_source) \
    X(cairo_push_group) \
    X(cairo_rectangle) \
    X(cairo_reset_clip) \
    X(cairo_restore) \
    X(cairo_save) \
    X(cairo_set_antialias) \
    X(cairo_set_dash) \
    X(cairo_set_fill_rule) \
    X(cairo_set_font_face) \
    X(cairo_set_font_size) \
    X(cairo_set_line_cap) \
    X(cairo_set_line_join) \
    X(cairo_set_line_width) \
    X(cairo_set_matrix) \
    X(cairo_set_miter_limit) \
    X(cairo_set_operator) \
    X(cairo_set_source) \
    X(cairo_set_source_rgba) \
    X(cairo_set_source_surface) \
    X(cairo_show_glyphs) \
    X(cairo_status) \
    X(cairo_stroke) \
    X(cairo_tag_begin) \
    X(cairo_tag_end) \
    X(cairo_surface_create_for_rectangle) \
    X(cairo_surface_destroy) \
    X(cairo_surface_finish) \
    X(cairo_surface_flush) \
    X(cairo_surface_mark_dirty) \
    X(cairo_surface_mark_dirty_rectangle) \
    X(cairo_surface_reference) \
    X(cairo_surface_set_mime_data) \
    X(cairo_surface_show_page) \
    X(cairo_surface_status) \
    X(cairo_translate)

#define TS_G_PIXMAN_FUNCTIONS(X) \
    X(pixman_region32_clear) \
    X(pixman_region32_contains_point) \
    X(pixman_region32_copy) \
    X(pixman_region32_extents) \
    X(pixman_region32_fini) \
    X(pixman_region32_init) \
    X(pixman_region32_init_rects) \
    X(pixman_region32_intersect) \
    X(pixman_region32_not_empty) \
    X(pixman_region32_rectangles) \
    X(pixman_region32_translate) \
    X(pixman_region32_union)

#define TS_G_HARFBUZZ_FUNCTIONS(X) \
    X(hb_buffer_add_utf16) \
    X(hb_buffer_add_utf8) \
    X(hb_buffer_allocation_successful) \
    X(hb_buffer_create) \
    X(hb_buffer_destroy) \
    X(hb_buffer_get_glyph_infos) \
    X(hb_buffer_get_glyph_positions) \
    X(hb_buffer_guess_segment_properties) \
    X(hb_buffer_set_direction) \
    X(hb_font_destroy) \
    X(hb_ft_font_create_referenced) \
    X(hb_shape)

#define TS_G_FONTCONFIG_FUNCTIONS(X) \
    X(FcConfigAppFontAddFile) \
    X(FcConfigAppFontClear) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFini) \
    X(FcFontList) \
    X(FcFontMatch) \
    X(FcFontSetDestroy) \
    X(FcObjectSetBuild) \
    X(FcObjectSetDestroy) \
    X(FcPatternAddBool) \
    X(FcPatternAddInteger) \
    X(FcPatternAddString) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternGetInteger) \
    X(FcPatternGetString)

#define TS_G_FREETYPE_FUNCTIONS(X) \
    X(FT_Done_Face) \
    X(FT_Init_FreeType) \
    X(FT_New_Face) \
    X(FT_Set_Char_Size)

#define TS_G_LIBRARY_FUNCTION_POINTER(name) decltype(&::name) name;

struct TsGCairoFunctions
{
    TS_G_CAIRO_FUNCTIONS(TS_G_LIBRARY_FUNCTION_POINTER)
};

struct TsGPixmanFunctions
{
    TS_G_PIXMAN_FUNCTIONS(TS_G_LIBRARY_FUNCTION_POINTER)
};

struct TsGHarfBuzzFunctions
{
    TS_G_HARFBUZZ_FUNCTIONS(TS_G_LIBRARY_FUNCTION_POINTER)
};

struct TsGFontconfigFunctions
{
    TS_G_FONTCONFIG_FUNCTIONS(TS_G_LIBRARY_FUNCTION_POINTER)
};

struct TsGFreeTypeFunctions
{
    TS_G_FREETYPE_FUNCTIONS(TS_G_LIBRARY_FUNCTION_POINTER)
};


// Each table is written once, under a lock, before its flag is set; read
// without a lock after that.
extern TsGCairoFunctions g_ts_g_cairo;
extern TsGPixmanFunctions g_ts_g_pixman;
extern TsGHarfBuzzFunctions g_ts_g_harfbuzz;
extern TsGFontconfigFunctions g_ts_g_fontconfig;
extern TsGFreeTypeFunctions g_ts_g_freetype;
extern std::atomic<bool> g_ts_g_library_loaded[kTsGLibraryCount];

// Loads [p_library] and fills its table if that is not done yet; does not
// return when the library or one of its functions is missing.
void TsGLibraryLoad(TsGLibrary p_library);
// Whether [p_library] is mapped into the process already, by this table or
// by another library that links it (the window system's text loads
// fontconfig); nothing is loaded to find out.
bool TsGLibraryIsResident(TsGLibrary p_library);

// Whether [p_library] has been loaded (by a call through its table).
inline bool TsGLibraryIsLoaded(TsGLibrary p_library)
{
    return g_ts_g_library_loaded[p_library].load(std::memory_order_acquire);
}

inline const TsGCairoFunctions &TsGCairo()
{
    if (!TsGLibraryIsLoaded(kTsGLibraryCairo))
        TsGLibraryLoad(kTsGLibraryCairo);
    return g_ts_g_cairo;
}

inline const TsGPixmanFunctions &TsGPixman()
{
    if (!TsGLibraryIsLoaded(kTsGLibraryPixman))
        TsGLibraryLoad(kTsGLibraryPixman);
    return g_ts_g_pixman;
}

inline const TsGHarfBuzzFunctions &TsGHarfBuzz()
{
    if (!TsGLibraryIsLoaded(kTsGLibraryHarfBuzz))
        TsGLibraryLoad(kTsGLibraryHarfBuzz);
    return g_ts_g_harfbuzz;
}

inline const TsGFontconfigFunctions &TsGFontconfig()
{
    if (!TsGLibraryIsLoaded(kTsGLibraryFontconfig))
        TsGLibraryLoad(kTsGLibraryFontconfig);
    return g_ts_g_fontconfig;
}

inline const TsGFreeTypeFunctions &TsGFreeType()
{
    if (!TsGLibraryIsLoaded(kTsGLibraryFreeType))
        TsGLibraryLoad(kTsGLibraryFreeType);
    return g_ts_g_freetype;
}

#endif
