// PDF documents over Cairo's PDF surface: pages whose contexts draw vector
// operations into the file, named destinations, links and the outline.
// The file is written through a descriptor the caller opened, so that it
// can write beside its destination and rename the file once it is whole.

#include "graphics/graphics-private.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

struct __TsGPdfDocument
{
    cairo_surface_t *surface;
    int fd;
    bool write_failed;      // a write to the descriptor failed
    bool page_open;
    uint32_t page_number;   // the open page, or the last one, from 1
    TsGContextRef page;     // the open page's context
    std::vector<int> outline; // the last outline entry of each depth
};

namespace
{

cairo_status_t WriteToDescriptor(void *p_closure, const unsigned char *p_data, unsigned int p_length)
{
    TsGPdfDocumentRef t_document = static_cast<TsGPdfDocumentRef>(p_closure);
    while (p_length > 0)
    {
        if (t_document->fd < 0)
            return CAIRO_STATUS_WRITE_ERROR;
        ssize_t t_written = write(t_document->fd, p_data, p_length);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
        {
            t_document->write_failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        p_data += t_written;
        p_length -= unsigned(t_written);
    }
    return CAIRO_STATUS_SUCCESS;
}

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

// The open page's Cairo context, or null.
cairo_t *PageCairo(TsGPdfDocumentRef p_document)
{
    if (p_document == nullptr || !p_document->page_open || !TsGContextCanDraw(p_document->page))
        return nullptr;
    return p_document->page->layer->canvas->cairo;
}

bool SurfaceIsSound(TsGPdfDocumentRef p_document)
{
    return !p_document->write_failed && TsGCairo().cairo_surface_status(p_document->surface) == CAIRO_STATUS_SUCCESS;
}

} // namespace

bool TsGPdfDocumentCreate(int p_fd, TsGPdfDocumentRef &r_document)
{
    TsGPdfDocumentRef t_document = new (std::nothrow) __TsGPdfDocument();
    if (t_document == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    t_document->fd = p_fd;
    // The page size is set as each page begins.
    t_document->surface = TsGCairo().cairo_pdf_surface_create_for_stream(WriteToDescriptor, t_document, 612, 792);
    if (TsGCairo().cairo_surface_status(t_document->surface) != CAIRO_STATUS_SUCCESS)
    {
        TsGCairo().cairo_surface_destroy(t_document->surface);
        delete t_document;
        return false;
    }
    r_document = t_document;
    return true;
}

void TsGPdfDocumentSetTitle(TsGPdfDocumentRef p_document, const char *p_title)
{
    if (p_document != nullptr && p_title != nullptr && *p_title != '\0')
        TsGCairo().cairo_pdf_surface_set_metadata(p_document->surface, CAIRO_PDF_METADATA_TITLE, p_title);
}

void TsGPdfDocumentSetMetadata(TsGPdfDocumentRef p_document, const char *p_key, const char *p_value)
{
    static const struct
    {
        const char *key;
        cairo_pdf_metadata_t entry;
    } kEntries[] = {{"title", CAIRO_PDF_METADATA_TITLE},
                    {"author", CAIRO_PDF_METADATA_AUTHOR},
                    {"subject", CAIRO_PDF_METADATA_SUBJECT},
                    {"keywords", CAIRO_PDF_METADATA_KEYWORDS},
                    {"creator", CAIRO_PDF_METADATA_CREATOR}};
    if (p_document == nullptr || p_key == nullptr || p_value == nullptr)
        return;
    for (const auto &t_entry : kEntries)
        if (strcasecmp(t_entry.key, p_key) == 0)
            TsGCairo().cairo_pdf_surface_set_metadata(p_document->surface, t_entry.entry, p_value);
}

bool TsGPdfDocumentBeginPage(TsGPdfDocumentRef p_document, double p_width, double p_height, TsGContextRef &r_context)
{
    if (p_document == nullptr || !SurfaceIsSound(p_document))
        return false;
    if (p_document->page_open)
    {
        r_context = p_document->page;
        return true;
    }
    if (!(p_width >= 1 && p_height >= 1 && p_width <= 14400 && p_height <= 14400))
        return false;
    TsGCairo().cairo_pdf_surface_set_size(p_document->surface, p_width, p_height);
    TsGCanvas *t_canvas;
    if (!TsGCanvasCreateVector(p_document->surface, uint32_t(ceil(p_width)), uint32_t(ceil(p_height)), t_canvas))
        return false;
    TsGContextRef t_context;
    if (!TsGContextCreateWithCanvas(t_canvas, t_context))
        return false;
    p_document->page = t_context;
    p_document->page_open = true;
    p_document->page_number++;
    r_context = t_context;
    return true;
}

bool TsGPdfDocumentEndPage(TsGPdfDocumentRef p_document)
{
    if (p_document == nullptr)
        return false;
    if (p_document->page_open)
    {
        TsGContextRelease(p_document->page);
        p_document->page = nullptr;
        p_document->page_open = false;
        TsGCairo().cairo_surface_show_page(p_document->surface);
    }
    return SurfaceIsSound(p_document);
}

bool TsGPdfDocumentAddAnchor(TsGPdfDocumentRef p_document, const char *p_name, double p_x, double p_y)
{
    cairo_t *t_cairo = PageCairo(p_document);
    if (t_cairo == nullptr)
        return false;
    char t_position[96];
    snprintf(t_position, sizeof(t_position), " x=%.3f y=%.3f", p_x, p_y);
    std::string t_attributes = "name=" + QuoteAttribute(p_name) + t_position;
    TsGCairo().cairo_tag_begin(t_cairo, CAIRO_TAG_DEST, t_attributes.c_str());
    TsGCairo().cairo_tag_end(t_cairo, CAIRO_TAG_DEST);
    return TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
}

bool TsGPdfDocumentAddLink(TsGPdfDocumentRef p_document, const TsGRectangle &p_area, const char *p_target, bool p_is_uri)
{
    cairo_t *t_cairo = PageCairo(p_document);
    if (t_cairo == nullptr)
        return false;
    char t_rect[160];
    snprintf(t_rect, sizeof(t_rect), "rect=[%.3f %.3f %.3f %.3f] ", p_area.x, p_area.y, p_area.width, p_area.height);
    std::string t_attributes = std::string(t_rect) + (p_is_uri ? "uri=" : "dest=") + QuoteAttribute(p_target);
    TsGCairo().cairo_tag_begin(t_cairo, CAIRO_TAG_LINK, t_attributes.c_str());
    TsGCairo().cairo_tag_end(t_cairo, CAIRO_TAG_LINK);
    return TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
}

bool TsGPdfDocumentAddBookmark(TsGPdfDocumentRef p_document, const char *p_title, double p_x, double p_y, uint32_t p_depth,
                               bool p_closed)
{
    if (PageCairo(p_document) == nullptr)
        return false;
    // An entry deeper than one below the last goes one below it.
    std::vector<int> &t_outline = p_document->outline;
    if (p_depth > t_outline.size())
        p_depth = uint32_t(t_outline.size());
    int t_parent = p_depth == 0 ? CAIRO_PDF_OUTLINE_ROOT : t_outline[p_depth - 1];
    char t_link[128];
    snprintf(t_link, sizeof(t_link), "page=%u pos=[%.3f %.3f]", p_document->page_number, p_x, p_y);
    int t_id = TsGCairo().cairo_pdf_surface_add_outline(p_document->surface, t_parent, p_title, t_link,
                                                         p_closed ? cairo_pdf_outline_flags_t(0) : CAIRO_PDF_OUTLINE_FLAG_OPEN);
    t_outline.resize(p_depth);
    t_outline.push_back(t_id);
    return TsGCairo().cairo_surface_status(p_document->surface) == CAIRO_STATUS_SUCCESS;
}

bool TsGContextBeginPageGroup(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context) || !p_context->layer->canvas->vector || p_context->layer->next != nullptr)
        return false;
    TsGCanvas *t_canvas = p_context->layer->canvas;
    // The group spans the page: its members clip themselves within it.
    TsGCairo().cairo_reset_clip(t_canvas->cairo);
    TsGClipEntryRelease(t_canvas->installed_clip);
    t_canvas->installed_clip = nullptr;
    t_canvas->clip_installed = false;
    TsGCairo().cairo_push_group(t_canvas->cairo);
    return true;
}

void TsGContextEndPageGroup(TsGContextRef p_context, float p_opacity)
{
    if (p_context == nullptr || !p_context->layer->canvas->vector)
        return;
    TsGCanvas *t_canvas = p_context->layer->canvas;
    cairo_t *t_cairo = t_canvas->cairo;
    // The group is painted unclipped (its members were clipped); the clip
    // the canvas installs next is installed afresh.
    TsGCairo().cairo_pop_group_to_source(t_cairo);
    TsGCairo().cairo_reset_clip(t_cairo);
    TsGCairo().cairo_identity_matrix(t_cairo);
    TsGCairo().cairo_set_operator(t_cairo, CAIRO_OPERATOR_OVER);
    TsGCairo().cairo_paint_with_alpha(t_cairo, p_opacity);
    TsGCairo().cairo_set_source_rgba(t_cairo, 0, 0, 0, 0);
    TsGClipEntryRelease(t_canvas->installed_clip);
    t_canvas->installed_clip = nullptr;
    t_canvas->clip_installed = false;
    if (TsGCairo().cairo_status(t_cairo) != CAIRO_STATUS_SUCCESS)
        TsGContextInvalidate(p_context);
}

bool TsGPdfDocumentFinish(TsGPdfDocumentRef p_document)
{
    if (p_document == nullptr)
        return false;
    // A document with no page gets one empty page, so that the file is a
    // document a reader opens.
    if (p_document->page_number == 0)
    {
        TsGContextRef t_context;
        if (TsGPdfDocumentBeginPage(p_document, 612, 792, t_context))
            (void)TsGPdfDocumentEndPage(p_document); // the status is read below
    }
    (void)TsGPdfDocumentEndPage(p_document); // the status is read below
    TsGCairo().cairo_surface_finish(p_document->surface);
    return SurfaceIsSound(p_document);
}

void TsGPdfDocumentDestroy(TsGPdfDocumentRef p_document)
{
    if (p_document == nullptr)
        return;
    TsGContextRelease(p_document->page);
    // Whatever Cairo still writes as the surface goes is dropped: the
    // caller may have closed the descriptor already.
    p_document->fd = -1;
    TsGCairo().cairo_surface_destroy(p_document->surface);
    delete p_document;
}
