// XPM version 3 images: the source text of a character-coded pixmap, a
// colour table and rows of codes written as an array of strings, read into
// one frame.

#ifndef TS_IMAGES_XPM_H
#define TS_IMAGES_XPM_H

#include "images/image_loader.h"

// Finds the first double quote of [p_text] and the last one after it:
// [r_start] just after the first, [r_end] at the last.
[[nodiscard]] bool c_get_string_content_bounds(const char *p_text, uint32_t &r_start, uint32_t &r_end);
// The colour value starting at [p_position] (before [p_end]): one or more
// words up to the next colour key or the end.
[[nodiscard]] bool xpm_next_color(const char *p_text, uint32_t p_position, uint32_t p_end, uint32_t &r_start,
                                  uint32_t &r_end);
// A colour value: "#RRGGBB", a colour name the screen knows, or "none"
// (transparent, 0).
[[nodiscard]] bool xpm_parse_color(const char *p_text, uint32_t p_start, uint32_t p_end, uint32_t &r_pixel);

class TsXPMImageLoader : public TsImageLoader
{
public:
    explicit TsXPMImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    ~TsXPMImageLoader() override;
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatXPM; }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name,
                    uint32_t &r_frame_count) override;
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    // The colour of [p_code] (first match), or opaque black.
    uint32_t LookUp(uint32_t p_code) const;

    char m_line[2048];
    uint32_t m_chars_per_pixel = 0;
    uint32_t m_color_count = 0;
    uint32_t *m_colors = nullptr; // one pixel per colour
    uint32_t *m_codes = nullptr;  // one folded code per colour
    uint32_t *m_order = nullptr;  // colour numbers sorted by code, for look-up
};

[[nodiscard]] bool TsImageLoaderCreateForXPMStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

#endif
