// The PDF printer plug-in: a printing device that renders the engine's
// drawing records into a PDF document over Cairo's PDF surface. Paths,
// solid colours, linear and radial gradients, tiled patterns, images and
// glyph runs stay vector operations of the page (glyphs keep their text);
// translucent groups become transparency groups; anchors, links and the
// outline become the document's destinations, link annotations and
// bookmarks. The document is written into a file beside its destination,
// which takes the destination's name only when the document ends whole.
//
// [SECTION] Document file
// [SECTION] Paint
// [SECTION] Device
// [SECTION] Exports

#include "rendering/zotpdfprinter/zotpdfprinter.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#define TS_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

// The largest page side Cairo's PDF surface is given, in points.
constexpr double kMaxPageSide = 14400;

// [SECTION] Document file

// The file a document is written into: a private file beside the
// destination, renamed to it once complete.
struct DocumentFile
{
    std::string destination;
    std::string temporary; // empty when none is open
    int fd = -1;
    bool write_failed = false;

    bool Open(const char *p_destination)
    {
        destination = p_destination;
        size_t t_slash = destination.rfind('/');
        std::string t_folder = t_slash == std::string::npos ? std::string(".") : destination.substr(0, t_slash == 0 ? 1 : t_slash);
        std::string t_name = t_slash == std::string::npos ? destination : destination.substr(t_slash + 1);
        if (t_name.empty())
            return false;
        std::string t_template = t_folder + "/." + t_name + ".XXXXXX";
        int t_fd = mkstemp(&t_template[0]);
        if (t_fd < 0)
            return false;
        temporary = t_template;
        fd = t_fd;
        // mkstemp makes the file private; the document gets the mode a new
        // file would.
        mode_t t_mask = umask(0);
        umask(t_mask);
        (void)fchmod(fd, 0666 & ~t_mask); // a file left private is still whole
        return true;
    }

    // Flushes and closes the file and gives it the destination's name.
    bool Commit()
    {
        bool t_written = !write_failed && fd >= 0;
        t_written = fd >= 0 && fsync(fd) == 0 && t_written;
        t_written = fd >= 0 && close(fd) == 0 && t_written;
        fd = -1;
        if (!t_written || rename(temporary.c_str(), destination.c_str()) != 0)
        {
            Discard();
            return false;
        }
        temporary.clear();
        return true;
    }

    void Discard()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
        if (!temporary.empty())
            unlink(temporary.c_str());
        temporary.clear();
    }

    static cairo_status_t Write(void *p_closure, const unsigned char *p_data, unsigned int p_length)
    {
        DocumentFile *t_file = static_cast<DocumentFile *>(p_closure);
        while (p_length > 0)
        {
            if (t_file->fd < 0)
                return CAIRO_STATUS_WRITE_ERROR;
            ssize_t t_written = write(t_file->fd, p_data, p_length);
            if (t_written < 0 && errno == EINTR)
                continue;
            if (t_written <= 0)
            {
                t_file->write_failed = true;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            p_data += t_written;
            p_length -= unsigned(t_written);
        }
        return CAIRO_STATUS_SUCCESS;
    }
};

// [p_text] as a quoted value of a Cairo tag attribute.
std::string QuoteAttribute(const char *p_text)
{
    std::string t_quoted = "'";
    for (const char *t_char = p_text; *t_char != '\0'; t_char++)
    {
        if (*t_char == '\'' || *t_char == '\\')
            t_quoted += '\\';
        t_quoted += *t_char;
    }
    t_quoted += '\'';
    return t_quoted;
}

// [SECTION] Paint

cairo_matrix_t MatrixFromTransform(const TsCustomPrinterTransform &p_transform)
{
    cairo_matrix_t t_matrix;
    cairo_matrix_init(&t_matrix, p_transform.xx, p_transform.yx, p_transform.xy, p_transform.yy, p_transform.x0, p_transform.y0);
    return t_matrix;
}

bool TransformIsInvertible(const TsCustomPrinterTransform &p_transform)
{
    double t_det = p_transform.xx * p_transform.yy - p_transform.xy * p_transform.yx;
    return std::isfinite(t_det) && t_det != 0;
}

bool ImageTypeIsPixels(uint32_t p_type)
{
    return p_type == kTsCustomPrinterImageTypeOpaque || p_type == kTsCustomPrinterImageTypeMasked ||
           p_type == kTsCustomPrinterImageTypeAlpha;
}

// A Cairo surface holding a copy of the pixels of [p_image] (the page is
// written when it ends, and the engine's pixels may be gone by then), or
// null when the record is not pixels or is malformed.
cairo_surface_t *SurfaceForPixels(const TsCustomPrinterImage &p_image)
{
    if (!ImageTypeIsPixels(p_image.type) || p_image.data == nullptr || p_image.width == 0 || p_image.height == 0 ||
        p_image.width > 32767 || p_image.height > 32767)
        return nullptr;
    uint64_t t_stride = p_image.data_size / p_image.height;
    if (t_stride < uint64_t(p_image.width) * 4)
        return nullptr;
    cairo_format_t t_format = p_image.type == kTsCustomPrinterImageTypeOpaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t *t_surface = cairo_image_surface_create(t_format, int(p_image.width), int(p_image.height));
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(t_surface);
        return nullptr;
    }
    cairo_surface_flush(t_surface);
    unsigned char *t_to = cairo_image_surface_get_data(t_surface);
    int t_to_stride = cairo_image_surface_get_stride(t_surface);
    const unsigned char *t_from = static_cast<const unsigned char *>(p_image.data);
    for (uint32_t y = 0; y < p_image.height; y++)
        memcpy(t_to + size_t(y) * size_t(t_to_stride), t_from + size_t(y) * t_stride, size_t(p_image.width) * 4);
    cairo_surface_mark_dirty(t_surface);
    return t_surface;
}

} // namespace

// [SECTION] Device

class TsPdfPrintingDevice final : public TsCustomPrintingDevice
{
public:
    TsPdfPrintingDevice() = default;

    void Destroy() override
    {
        Abandon();
        delete this;
    }

    bool CanRenderPaint(const TsCustomPrinterPaint &p_paint) override
    {
        switch (p_paint.type)
        {
        case kTsCustomPrinterPaintTypeNone:
        case kTsCustomPrinterPaintTypeSolid:
            return true;
        case kTsCustomPrinterPaintTypePattern:
            return ImageTypeIsPixels(p_paint.pattern.image.type);
        case kTsCustomPrinterPaintTypeGradient:
            // A PDF has axial and radial shadings of one ramp padded at its
            // ends; the other kinds, and ramps mirrored, wrapped or
            // repeated, are the engine's own.
            return (p_paint.gradient.kind == kTsCustomPrinterGradientKindLinear ||
                    p_paint.gradient.kind == kTsCustomPrinterGradientKindRadial) &&
                   !p_paint.gradient.mirror && !p_paint.gradient.wrap && p_paint.gradient.repeat < 2;
        default:
            return false;
        }
    }

    bool CanRenderImage(const TsCustomPrinterImage &p_image) override
    {
        // JPEG data goes into the file as it is. Cairo writes no PNG or GIF
        // data of its own into a PDF (it would decode and compress the
        // pixels again), so those come as pixels.
        return ImageTypeIsPixels(p_image.type) || p_image.type == kTsCustomPrinterImageTypeJPEG;
    }

    bool CanRenderGroup(const TsCustomPrinterGroup &p_group) override
    {
        // A translucent group is a transparency group of the page. Other
        // blend modes are left to the engine, whose arithmetic the page
        // then shows exactly.
        return p_group.blend_mode == kTsCustomPrinterBlendModeSrcOver && p_group.opacity >= 0 && p_group.opacity <= 1;
    }

    const char *GetError() override { return m_error; }

    bool BeginDocument(const TsCustomPrinterDocument &p_document) override
    {
        if (m_error != nullptr)
            return false;
        if (m_surface != nullptr)
            return Fail("a document is already open");
        if (p_document.location == nullptr || !m_file.Open(p_document.location))
            return Fail("unable to open file");
        m_file.write_failed = false;
        m_surface = cairo_pdf_surface_create_for_stream(DocumentFile::Write, &m_file, 612, 792);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
            return Fail("unable to begin document");
        if (p_document.title != nullptr && *p_document.title != '\0')
            cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, p_document.title);
        static const struct
        {
            const char *key;
            cairo_pdf_metadata_t entry;
        } kEntries[] = {{"title", CAIRO_PDF_METADATA_TITLE},
                        {"author", CAIRO_PDF_METADATA_AUTHOR},
                        {"subject", CAIRO_PDF_METADATA_SUBJECT},
                        {"keywords", CAIRO_PDF_METADATA_KEYWORDS},
                        {"creator", CAIRO_PDF_METADATA_CREATOR}};
        for (uint32_t i = 0; i < p_document.option_count; i++)
        {
            const char *t_key = p_document.option_keys[i], *t_value = p_document.option_values[i];
            if (t_key == nullptr || t_value == nullptr)
                continue;
            for (const auto &t_entry : kEntries)
                if (strcasecmp(t_entry.key, t_key) == 0)
                    cairo_pdf_surface_set_metadata(m_surface, t_entry.entry, t_value);
        }
        m_page_number = 0;
        m_outline.clear();
        return true;
    }

    void AbortDocument() override { Abandon(); }

    bool EndDocument() override
    {
        if (m_error != nullptr || m_surface == nullptr)
            return Fail("no document is open");
        // A document with no page gets one empty page, so that the file is
        // a document a reader opens.
        if (m_page_number == 0)
        {
            TsCustomPrinterPage t_page{612, 792, 1};
            if (!BeginPage(t_page))
                return false;
        }
        if (m_cairo != nullptr && !EndPage())
            return false;
        cairo_surface_finish(m_surface);
        bool t_sound = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS && !m_file.write_failed;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        ReleaseFonts();
        if (!t_sound || !m_file.Commit())
            return Fail("unable to write file");
        return true;
    }

    bool BeginPage(const TsCustomPrinterPage &p_page) override
    {
        if (m_error != nullptr || m_surface == nullptr)
            return false;
        if (m_cairo != nullptr)
            return Fail("a page is already open");
        if (!(p_page.width >= 1 && p_page.height >= 1 && p_page.width <= kMaxPageSide && p_page.height <= kMaxPageSide) ||
            !(p_page.scale > 0 && std::isfinite(p_page.scale)))
            return Fail("bad page size");
        cairo_pdf_surface_set_size(m_surface, p_page.width, p_page.height);
        m_cairo = cairo_create(m_surface);
        if (cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS)
            return Fail("unable to begin page");
        m_scale = p_page.scale;
        m_page_number++;
        m_groups = 0;
        return true;
    }

    bool EndPage() override
    {
        if (m_error != nullptr || m_cairo == nullptr)
            return Fail("no page is open");
        while (m_groups > 0)
        {
            cairo_pop_group_to_source(m_cairo);
            m_groups--;
        }
        cairo_show_page(m_cairo);
        bool t_sound = cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(m_cairo);
        m_cairo = nullptr;
        return t_sound ? true : Fail("unable to end page");
    }

    bool BeginGroup(const TsCustomPrinterGroup &p_group) override
    {
        if (!CanDraw() || !CanRenderGroup(p_group))
            return Fail("group not supported");
        cairo_save(m_cairo);
        SetClip(p_group.region);
        cairo_push_group(m_cairo);
        m_group_opacity.push_back(p_group.opacity);
        m_groups++;
        return Sound();
    }

    bool EndGroup() override
    {
        if (!CanDraw() || m_groups == 0)
            return Fail("no group is open");
        cairo_pop_group_to_source(m_cairo);
        m_groups--;
        double t_opacity = m_group_opacity.back();
        m_group_opacity.pop_back();
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        cairo_paint_with_alpha(m_cairo, t_opacity);
        cairo_restore(m_cairo);
        return Sound();
    }

    bool FillPath(const TsCustomPrinterPath &p_path, bool p_evenodd, const TsCustomPrinterPaint &p_paint,
                  const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) override
    {
        if (!CanDraw())
            return false;
        if (p_paint.type == kTsCustomPrinterPaintTypeNone || ClipIsEmpty(p_clip))
            return true;
        cairo_save(m_cairo);
        SetClip(p_clip);
        bool t_done = TracePath(p_path, p_transform) && SetPaint(p_paint, p_transform);
        if (t_done)
        {
            cairo_set_fill_rule(m_cairo, p_evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(m_cairo);
        }
        cairo_restore(m_cairo);
        return t_done ? Sound() : Fail("bad path or paint");
    }

    bool StrokePath(const TsCustomPrinterPath &p_path, const TsCustomPrinterStroke &p_stroke, const TsCustomPrinterPaint &p_paint,
                    const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) override
    {
        if (!CanDraw())
            return false;
        if (p_paint.type == kTsCustomPrinterPaintTypeNone || ClipIsEmpty(p_clip))
            return true;
        if (!(p_stroke.thickness >= 0 && std::isfinite(p_stroke.thickness)) || p_stroke.dash_count > 4096 ||
            (p_stroke.dash_count != 0 && p_stroke.dashes == nullptr))
            return Fail("bad stroke");
        cairo_save(m_cairo);
        SetClip(p_clip);
        bool t_done = TracePath(p_path, p_transform) && SetPaint(p_paint, p_transform);
        if (t_done)
        {
            // The stroke's measures are in card units: stroked under the
            // transform, so that a scaled card keeps its line widths.
            cairo_matrix_t t_matrix = MatrixFromTransform(p_transform);
            cairo_transform(m_cairo, &t_matrix);
            cairo_set_line_width(m_cairo, p_stroke.thickness);
            static const cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
            static const cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_MITER};
            cairo_set_line_cap(m_cairo, kCaps[p_stroke.cap < 3 ? p_stroke.cap : 0]);
            cairo_set_line_join(m_cairo, kJoins[p_stroke.join < 3 ? p_stroke.join : 2]);
            cairo_set_miter_limit(m_cairo, p_stroke.miter_limit > 1 ? p_stroke.miter_limit : 1);
            if (p_stroke.dash_count != 0)
                cairo_set_dash(m_cairo, p_stroke.dashes, int(p_stroke.dash_count), p_stroke.dash_offset);
            cairo_stroke(m_cairo);
        }
        cairo_restore(m_cairo);
        return t_done ? Sound() : Fail("bad path or paint");
    }

    bool DrawImage(const TsCustomPrinterImage &p_image, const TsCustomPrinterTransform &p_transform,
                   const TsCustomPrinterRectangle &p_clip) override
    {
        if (!CanDraw())
            return false;
        if (ClipIsEmpty(p_clip))
            return true;
        if (!TransformIsInvertible(p_transform))
            return true; // nothing to see
        cairo_surface_t *t_surface = nullptr;
        if (p_image.type == kTsCustomPrinterImageTypeJPEG)
            t_surface = SurfaceForJPEG(p_image);
        else
            t_surface = SurfaceForPixels(p_image);
        if (t_surface == nullptr)
            return Fail("bad image");
        cairo_save(m_cairo);
        SetClip(p_clip);
        cairo_matrix_t t_matrix = MatrixFromTransform(p_transform);
        cairo_transform(m_cairo, &t_matrix);
        cairo_set_source_surface(m_cairo, t_surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(m_cairo), CAIRO_EXTEND_NONE);
        cairo_rectangle(m_cairo, 0, 0, p_image.width, p_image.height);
        cairo_fill(m_cairo);
        cairo_restore(m_cairo);
        cairo_surface_destroy(t_surface);
        return Sound();
    }

    bool DrawGlyphs(const TsCustomPrinterGlyph *p_glyphs, uint32_t p_glyph_count, const char *p_text, uint32_t p_text_length,
                    const uint32_t *p_clusters, const TsCustomPrinterFont &p_font, const TsCustomPrinterPaint &p_paint,
                    const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) override
    {
        if (!CanDraw())
            return false;
        if (p_glyph_count == 0 || ClipIsEmpty(p_clip) || p_paint.type == kTsCustomPrinterPaintTypeNone)
            return true;
        if (p_glyphs == nullptr || p_font.font == nullptr || p_font.font->file == nullptr || !(p_font.size > 0 && p_font.size < 32768) ||
            p_glyph_count > (1u << 24) || p_text_length > (1u << 26))
            return Fail("bad glyph run");
        cairo_font_face_t *t_face = FontFace(*p_font.font);
        if (t_face == nullptr)
            return Fail("unable to load font");
        std::vector<cairo_glyph_t> t_glyphs(p_glyph_count);
        for (uint32_t i = 0; i < p_glyph_count; i++)
            t_glyphs[i] = cairo_glyph_t{p_glyphs[i].glyph, p_glyphs[i].x, p_glyphs[i].y};
        // The clusters of the text: runs of bytes that map to one glyph
        // index, each taking the glyphs up to the next run's.
        std::vector<cairo_text_cluster_t> t_clusters;
        bool t_backward = false;
        bool t_has_text = p_text != nullptr && p_text_length > 0 && p_clusters != nullptr &&
                          Clusters(p_clusters, p_text_length, p_glyph_count, t_clusters, t_backward);
        cairo_save(m_cairo);
        SetClip(p_clip);
        bool t_done = SetPaint(p_paint, p_transform);
        if (t_done)
        {
            cairo_matrix_t t_matrix = MatrixFromTransform(p_transform);
            cairo_transform(m_cairo, &t_matrix);
            cairo_set_font_face(m_cairo, t_face);
            cairo_set_font_size(m_cairo, p_font.size);
            if (t_has_text)
                cairo_show_text_glyphs(m_cairo, p_text, int(p_text_length), t_glyphs.data(), int(p_glyph_count), t_clusters.data(),
                                       int(t_clusters.size()),
                                       t_backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0));
            else
                cairo_show_glyphs(m_cairo, t_glyphs.data(), int(p_glyph_count));
        }
        cairo_restore(m_cairo);
        return t_done ? Sound() : Fail("bad paint");
    }

    bool CreateAnchor(const TsCustomPrinterPoint &p_position, const char *p_name) override
    {
        if (!CanDraw())
            return false;
        if (p_name == nullptr || *p_name == '\0')
            return true;
        char t_position[96];
        snprintf(t_position, sizeof(t_position), " x=%.3f y=%.3f", p_position.x * m_scale, p_position.y * m_scale);
        std::string t_attributes = "name=" + QuoteAttribute(p_name) + t_position;
        cairo_tag_begin(m_cairo, CAIRO_TAG_DEST, t_attributes.c_str());
        cairo_tag_end(m_cairo, CAIRO_TAG_DEST);
        return Sound();
    }

    bool CreateLink(const TsCustomPrinterRectangle &p_area, const char *p_target, uint32_t p_type) override
    {
        if (!CanDraw())
            return false;
        if (p_target == nullptr || *p_target == '\0' || !(p_area.right > p_area.left && p_area.bottom > p_area.top))
            return true;
        // A link of no stated type goes to an anchor of the document when
        // its target has no scheme, else to the address.
        bool t_uri = p_type == 2 || (p_type == 0 && strchr(p_target, ':') != nullptr);
        char t_rect[160];
        snprintf(t_rect, sizeof(t_rect), "rect=[%.3f %.3f %.3f %.3f] ", p_area.left * m_scale, p_area.top * m_scale,
                 (p_area.right - p_area.left) * m_scale, (p_area.bottom - p_area.top) * m_scale);
        std::string t_attributes = std::string(t_rect) + (t_uri ? "uri=" : "dest=") + QuoteAttribute(p_target);
        cairo_tag_begin(m_cairo, CAIRO_TAG_LINK, t_attributes.c_str());
        cairo_tag_end(m_cairo, CAIRO_TAG_LINK);
        return Sound();
    }

    bool CreateBookmark(const TsCustomPrinterPoint &p_position, const char *p_title, uint32_t p_depth, bool p_closed) override
    {
        if (!CanDraw())
            return false;
        if (p_title == nullptr)
            return true;
        // An entry deeper than one below the last goes one below it.
        if (p_depth > m_outline.size())
            p_depth = uint32_t(m_outline.size());
        int t_parent = p_depth == 0 ? CAIRO_PDF_OUTLINE_ROOT : m_outline[p_depth - 1];
        char t_link[128];
        snprintf(t_link, sizeof(t_link), "page=%u pos=[%.3f %.3f]", m_page_number, p_position.x * m_scale, p_position.y * m_scale);
        int t_id = cairo_pdf_surface_add_outline(m_surface, t_parent, p_title, t_link,
                                                 p_closed ? cairo_pdf_outline_flags_t(0) : CAIRO_PDF_OUTLINE_FLAG_OPEN);
        m_outline.resize(p_depth);
        m_outline.push_back(t_id);
        return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS ? true : Fail("unable to add bookmark");
    }

private:
    ~TsPdfPrintingDevice() = default;

    bool Fail(const char *p_message)
    {
        if (m_error == nullptr)
            m_error = p_message;
        Abandon();
        return false;
    }

    // Drops the document and its file.
    void Abandon()
    {
        if (m_cairo != nullptr)
        {
            cairo_destroy(m_cairo);
            m_cairo = nullptr;
        }
        if (m_surface != nullptr)
        {
            // Whatever Cairo still writes as the surface goes is dropped.
            int t_fd = m_file.fd;
            m_file.fd = -1;
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
            m_file.fd = t_fd;
        }
        m_file.Discard();
        m_groups = 0;
        m_group_opacity.clear();
        ReleaseFonts();
    }

    bool CanDraw()
    {
        if (m_error != nullptr)
            return false;
        if (m_cairo == nullptr)
            return Fail("no page is open");
        return true;
    }

    bool Sound() { return cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS ? true : Fail("unable to draw"); }

    static bool ClipIsEmpty(const TsCustomPrinterRectangle &p_clip)
    {
        return !(p_clip.right > p_clip.left && p_clip.bottom > p_clip.top);
    }

    // Page units to points, then the clip (page units).
    void SetClip(const TsCustomPrinterRectangle &p_clip)
    {
        cairo_identity_matrix(m_cairo);
        cairo_scale(m_cairo, m_scale, m_scale);
        cairo_rectangle(m_cairo, p_clip.left, p_clip.top, p_clip.right - p_clip.left, p_clip.bottom - p_clip.top);
        cairo_clip(m_cairo);
    }

    // The path in page units: its points mapped by [p_transform].
    bool TracePath(const TsCustomPrinterPath &p_path, const TsCustomPrinterTransform &p_transform)
    {
        if (p_path.commands == nullptr)
            return false;
        cairo_new_path(m_cairo);
        const double *t_xy = p_path.coordinates;
        auto t_point = [&](double &r_x, double &r_y) {
            r_x = p_transform.xx * t_xy[0] + p_transform.xy * t_xy[1] + p_transform.x0;
            r_y = p_transform.yx * t_xy[0] + p_transform.yy * t_xy[1] + p_transform.y0;
            t_xy += 2;
        };
        // A bound on the walk: a path without its end is malformed.
        for (uint32_t i = 0; i < (1u << 26); i++)
        {
            uint32_t t_command = p_path.commands[i];
            if (t_command == kTsCustomPrinterPathCommandEnd)
                return true;
            if (t_command != kTsCustomPrinterPathCommandClose && t_xy == nullptr)
                return false;
            double x1, y1, x2, y2, x3, y3;
            switch (t_command)
            {
            case kTsCustomPrinterPathCommandClose:
                cairo_close_path(m_cairo);
                break;
            case kTsCustomPrinterPathCommandMove:
                t_point(x1, y1);
                cairo_move_to(m_cairo, x1, y1);
                break;
            case kTsCustomPrinterPathCommandLine:
                t_point(x1, y1);
                cairo_line_to(m_cairo, x1, y1);
                break;
            case kTsCustomPrinterPathCommandCubic:
                t_point(x1, y1);
                t_point(x2, y2);
                t_point(x3, y3);
                cairo_curve_to(m_cairo, x1, y1, x2, y2, x3, y3);
                break;
            case kTsCustomPrinterPathCommandQuad:
            {
                double x0 = 0, y0 = 0;
                if (cairo_has_current_point(m_cairo))
                    cairo_get_current_point(m_cairo, &x0, &y0);
                t_point(x1, y1);
                t_point(x2, y2);
                cairo_curve_to(m_cairo, x0 + 2.0 / 3 * (x1 - x0), y0 + 2.0 / 3 * (y1 - y0), x2 + 2.0 / 3 * (x1 - x2),
                               y2 + 2.0 / 3 * (y1 - y2), x2, y2);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // Sets the source to [p_paint], whose pattern and gradient spaces are
    // card space, which [p_transform] takes to page units.
    bool SetPaint(const TsCustomPrinterPaint &p_paint, const TsCustomPrinterTransform &p_transform)
    {
        switch (p_paint.type)
        {
        case kTsCustomPrinterPaintTypeSolid:
            cairo_set_source_rgb(m_cairo, p_paint.solid.red, p_paint.solid.green, p_paint.solid.blue);
            return true;
        case kTsCustomPrinterPaintTypePattern:
        {
            cairo_surface_t *t_surface = SurfaceForPixels(p_paint.pattern.image);
            if (t_surface == nullptr || !TransformIsInvertible(p_paint.pattern.transform) || !TransformIsInvertible(p_transform))
            {
                cairo_surface_destroy(t_surface);
                return false;
            }
            cairo_pattern_t *t_pattern = cairo_pattern_create_for_surface(t_surface);
            cairo_surface_destroy(t_surface);
            cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(t_pattern, CAIRO_FILTER_GOOD);
            bool t_set = SetPatternMatrix(t_pattern, p_paint.pattern.transform, p_transform);
            cairo_set_source(m_cairo, t_pattern);
            cairo_pattern_destroy(t_pattern);
            return t_set;
        }
        case kTsCustomPrinterPaintTypeGradient:
        {
            const TsCustomPrinterGradientPaint &t_gradient = p_paint.gradient;
            if (!CanRenderPaint(p_paint) || t_gradient.stop_count == 0 || t_gradient.stops == nullptr || t_gradient.stop_count > 256 ||
                !TransformIsInvertible(t_gradient.transform) || !TransformIsInvertible(p_transform))
                return false;
            cairo_pattern_t *t_pattern = nullptr;
            if (t_gradient.kind == kTsCustomPrinterGradientKindLinear)
                t_pattern = cairo_pattern_create_linear(0, 0, 1, 0);
            else if (t_gradient.kind == kTsCustomPrinterGradientKindRadial)
                t_pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            else
                return false;
            for (uint32_t i = 0; i < t_gradient.stop_count; i++)
            {
                const TsCustomPrinterGradientStop &t_stop = t_gradient.stops[i];
                cairo_pattern_add_color_stop_rgba(t_pattern, t_stop.offset, t_stop.red, t_stop.green, t_stop.blue, t_stop.alpha);
            }
            cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_PAD);
            bool t_set = SetPatternMatrix(t_pattern, t_gradient.transform, p_transform);
            cairo_set_source(m_cairo, t_pattern);
            cairo_pattern_destroy(t_pattern);
            return t_set;
        }
        default:
            return false;
        }
    }

    // The pattern's matrix (Cairo's goes from user space to pattern space)
    // for a pattern space mapped by [p_pattern] to card space and by
    // [p_transform] on to page units, the user space being page units.
    static bool SetPatternMatrix(cairo_pattern_t *p_pattern, const TsCustomPrinterTransform &p_pattern_transform,
                                 const TsCustomPrinterTransform &p_transform)
    {
        cairo_matrix_t t_to_card = MatrixFromTransform(p_pattern_transform), t_to_page = MatrixFromTransform(p_transform), t_matrix;
        cairo_matrix_multiply(&t_matrix, &t_to_card, &t_to_page);
        if (cairo_matrix_invert(&t_matrix) != CAIRO_STATUS_SUCCESS)
            return false;
        cairo_pattern_set_matrix(p_pattern, &t_matrix);
        return cairo_pattern_status(p_pattern) == CAIRO_STATUS_SUCCESS;
    }

    // An image surface of the JPEG's size carrying its bytes, which the PDF
    // surface writes into the file as they are.
    static cairo_surface_t *SurfaceForJPEG(const TsCustomPrinterImage &p_image)
    {
        if (p_image.data == nullptr || p_image.data_size == 0 || p_image.data_size > 0x7FFFFFFF || p_image.width == 0 ||
            p_image.height == 0 || p_image.width > 32767 || p_image.height > 32767)
            return nullptr;
        cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(p_image.width), int(p_image.height));
        if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(t_surface);
            return nullptr;
        }
        unsigned char *t_copy = new (std::nothrow) unsigned char[p_image.data_size];
        if (t_copy == nullptr)
        {
            cairo_surface_destroy(t_surface);
            return nullptr;
        }
        memcpy(t_copy, p_image.data, p_image.data_size);
        if (cairo_surface_set_mime_data(t_surface, CAIRO_MIME_TYPE_JPEG, t_copy, (unsigned long)p_image.data_size,
                                        [](void *p_data) { delete[] static_cast<unsigned char *>(p_data); }, t_copy) != CAIRO_STATUS_SUCCESS)
        {
            delete[] t_copy;
            cairo_surface_destroy(t_surface);
            return nullptr;
        }
        return t_surface;
    }

    // Cairo's clusters for per-byte glyph indices: each run of bytes with
    // one index is a cluster. Left to right the indices grow, and a cluster
    // takes the glyphs from its index to the next cluster's (the last to
    // the end); right to left (glyphs in visual order, [r_backward] set)
    // they fall, and a cluster takes the glyphs from its index to the
    // previous cluster's (the first to the end). False when the indices
    // describe neither.
    static bool Clusters(const uint32_t *p_indices, uint32_t p_length, uint32_t p_glyph_count, std::vector<cairo_text_cluster_t> &r_clusters,
                         bool &r_backward)
    {
        std::vector<std::pair<uint32_t, uint32_t>> t_runs; // byte count, glyph index
        for (uint32_t i = 0; i < p_length; i++)
        {
            if (!t_runs.empty() && t_runs.back().second == p_indices[i])
                t_runs.back().first++;
            else
                t_runs.emplace_back(1, p_indices[i]);
        }
        if (t_runs.empty())
            return false;
        r_backward = t_runs.size() > 1 && t_runs[0].second > t_runs[1].second;
        for (size_t i = 0; i < t_runs.size(); i++)
        {
            uint32_t t_from = t_runs[i].second, t_to;
            if (!r_backward)
                t_to = i + 1 < t_runs.size() ? t_runs[i + 1].second : p_glyph_count;
            else
                t_to = i > 0 ? t_runs[i - 1].second : p_glyph_count;
            if (t_from > p_glyph_count || t_to <= t_from || t_to > p_glyph_count)
                return false;
            r_clusters.push_back(cairo_text_cluster_t{int(t_runs[i].first), int(t_to - t_from)});
        }
        // Every glyph is in a cluster: the run that ends the text's order
        // starts at the first glyph.
        return (r_backward ? t_runs.back().second : t_runs.front().second) == 0;
    }

    // The Cairo face of a platform font, loaded on its first use in the
    // document.
    cairo_font_face_t *FontFace(const TsCustomPrinterPlatformFont &p_font)
    {
        std::pair<std::string, uint32_t> t_key(p_font.file, p_font.face_index);
        auto t_found = m_fonts.find(t_key);
        if (t_found != m_fonts.end())
            return t_found->second;
        // One FreeType library for the process: Cairo's font caches may
        // keep a face past the document it was loaded for.
        static FT_Library s_freetype = nullptr;
        if (s_freetype == nullptr && FT_Init_FreeType(&s_freetype) != 0)
        {
            s_freetype = nullptr;
            return nullptr;
        }
        FT_Face t_face = nullptr;
        if (p_font.face_index > 0xFFFF || FT_New_Face(s_freetype, p_font.file, FT_Long(p_font.face_index), &t_face) != 0)
            return nullptr;
        cairo_font_face_t *t_cairo_face = cairo_ft_font_face_create_for_ft_face(t_face, FT_LOAD_NO_HINTING);
        static const cairo_user_data_key_t s_key = {};
        if (cairo_font_face_status(t_cairo_face) != CAIRO_STATUS_SUCCESS ||
            cairo_font_face_set_user_data(t_cairo_face, &s_key, t_face, [](void *p_face) { FT_Done_Face(static_cast<FT_Face>(p_face)); }) !=
                CAIRO_STATUS_SUCCESS)
        {
            cairo_font_face_destroy(t_cairo_face);
            FT_Done_Face(t_face);
            return nullptr;
        }
        m_fonts.emplace(t_key, t_cairo_face);
        return t_cairo_face;
    }

    // Called once no surface uses the faces any more.
    void ReleaseFonts()
    {
        for (auto &t_entry : m_fonts)
            cairo_font_face_destroy(t_entry.second);
        m_fonts.clear();
        // The faces go with Cairo's last reference to them, which its font
        // caches may keep a while.
    }

    DocumentFile m_file;
    cairo_surface_t *m_surface = nullptr;
    cairo_t *m_cairo = nullptr; // the open page
    double m_scale = 1;         // points per page unit
    uint32_t m_page_number = 0;
    uint32_t m_groups = 0;
    std::vector<double> m_group_opacity;
    std::vector<int> m_outline; // the last outline entry of each depth
    std::map<std::pair<std::string, uint32_t>, cairo_font_face_t *> m_fonts;
    const char *m_error = nullptr; // static text, or null
};

// [SECTION] Exports

TS_EXPORT uint32_t TsCustomPrinterInterfaceVersion()
{
    return kTsCustomPrinterInterfaceVersion;
}

TS_EXPORT TsCustomPrintingDevice *TsCustomPrinterCreate()
{
    return new (std::nothrow) TsPdfPrintingDevice();
}
