// The PDF device of the system printer: its meta context replaying cards
// into PDF pages, and the device of one job writing a file beside its
// destination.
//
// [SECTION] Meta context
// [SECTION] Device

#include "rendering/pdf_printer.h"

#include "rendering/graphics_context.h"
#include "rendering/meta_context.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// [SECTION] Meta context

// The composite rasters' resolution over the page's.
static constexpr int32_t kTsPdfCompositeScale = 4;

// Records a card's marks and replays them into a PDF page when render runs. For a mark, candomark
// decides between drawing on the page, which domark does, and a raster, built between
// begincomposite and endcomposite and placed on the page as an image. The page and the target over
// it are set only while render runs, so the drawing methods rely on being reached through execute.
// A failure sets m_failed for good: later marks are skipped and render answers false.
class TsPdfMetaContext : public TsMetaContext
{
public:
    TsPdfMetaContext(const TsRectangle &p_rect, TsGPdfDocumentRef p_document)
        : TsMetaContext(p_rect), m_document(p_document), m_page(nullptr), m_target(nullptr), m_composite(nullptr),
          m_composite_rect{0, 0, 0, 0}, m_failed(false)
    {
    }
    ~TsPdfMetaContext() override { TsGContextRelease(m_composite); }

    // Draws the recording's [p_source] (card coordinates) into
    // [p_destination] of [p_page] (layout units, which [p_page]'s transform
    // takes to points). False when the drawing failed.
    bool render(TsGContextRef p_page, const TsPrinterRectangle &p_source, const TsPrinterRectangle &p_destination)
    {
        double t_sw = p_source.right - p_source.left, t_sh = p_source.bottom - p_source.top;
        // An empty source counts as success with nothing drawn, which also keeps zero out of the
        // divisions below. Written this way round, the test catches NaN as well.
        if (!(t_sw > 0 && t_sh > 0))
            return true;
        m_page = p_page;
        TsGContextSave(p_page);
        // The calls act on a point from the last to the first: with source 100 to 500 and
        // destination 72 to 272, card x 300 becomes 200, is halved to 100 and ends at 172.
        TsGContextTranslateCTM(p_page, float(p_destination.left), float(p_destination.top));
        TsGContextScaleCTM(p_page, float((p_destination.right - p_destination.left) / t_sw),
                           float((p_destination.bottom - p_destination.top) / t_sh));
        TsGContextTranslateCTM(p_page, -float(p_source.left), -float(p_source.top));
        TsGContextClipToRect(p_page, TsGRectangle{float(p_source.left), float(p_source.top), float(t_sw), float(t_sh)});
        {
            // The inner block ends the target before the page's saved state is restored beneath
            // it.
            TsGraphicsContext t_target(p_page);
            t_target.setprintmode();
            m_target = &t_target;
            execute();
            m_target = nullptr;
        }
        TsGContextRestore(p_page);
        m_page = nullptr;
        return !m_failed && TsGContextIsValid(p_page);
    }

protected:
    bool candomark(TsMark *p_mark) override
    {
        if (m_failed)
            return true; // domark then skips it
        if (p_mark->kind == kTsMarkKindGroup)
        {
            // Effects, or an ink other than these two, send the whole group to the raster. Opacity
            // is no reason to refuse, since domark has page groups for it; an empty group can be
            // drawn.
            TsGroupMark *t_group = static_cast<TsGroupMark *>(p_mark);
            if (t_group->effects != nullptr)
                return false;
            if (t_group->ink != kTsContextInkSrcCopy && t_group->ink != kTsContextInkBlendSrcOver)
                return false;
            return t_group->first == nullptr || t_group->first->kind != kTsMarkKindTheme;
        }
        // Stipples have no PDF paint: they go through the raster.
        if (p_mark->fill != nullptr && (p_mark->fill->style == kTsContextFillStyleStippled ||
                                        p_mark->fill->style == kTsContextFillStyleOpaqueStippled))
            return false;
        return p_mark->kind != kTsMarkKindTheme && p_mark->kind != kTsMarkKindReserved;
    }

    void domark(TsMark *p_mark) override
    {
        if (m_failed)
            return;
        switch (p_mark->kind)
        {
        case kTsMarkKindGroup:
        {
            // A translucent group becomes a transparency group of the
            // page, so that its members do not show through one another.
            TsGroupMark *t_group = static_cast<TsGroupMark *>(p_mark);
            // An opaque group opens no layer, and the end call below is made only if one was
            // begun. Opacity 128 ends as 128 / 255, about 0.5.
            bool t_layer = t_group->opacity != 255 && TsGContextBeginPageGroup(m_page);
            executegroup(t_group);
            if (t_layer)
                TsGContextEndPageGroup(m_page, t_group->opacity / 255.0f);
            break;
        }
        case kTsMarkKindLink:
        {
            TsLinkMark *t_link = static_cast<TsLinkMark *>(p_mark);
            if (t_link->text == nullptr || *t_link->text == '\0')
                break;
            TsRectangle t_area = t_link->rectangle;
            // The document takes link areas in page terms, not through the drawing context, so the
            // transform is applied by hand while render still has the card's mapping in place.
            TsGRectangle t_page = TsGRectangleApplyAffineTransform(
                TsGRectangle{float(t_area.x), float(t_area.y), float(t_area.width), float(t_area.height)},
                TsGContextGetDeviceTransform(m_page));
            if (!TsGPdfDocumentAddLink(m_document, t_page, t_link->text, true))
                m_failed = true;
            break;
        }
        case kTsMarkKindPicture:
            // Pictures of the old picture format have no drawing here.
            break;
        default:
            mark_indirect(m_target, p_mark, nullptr, p_mark->clip);
            break;
        }
    }

    bool begincomposite(const TsRectangle &p_rect, TsGContextRef &r_context) override
    {
        // Worked out in 64 bits, because two 16-bit sides, each times 4, can multiply to more than
        // 32 bits hold.
        uint64_t t_width = uint64_t(p_rect.width) * kTsPdfCompositeScale, t_height = uint64_t(p_rect.height) * kTsPdfCompositeScale;
        // At most 2^26 pixels: 2048 by 2048 units gives 8192 by 8192, just allowed. A larger area
        // fails the whole rendering rather than falling back to a coarser raster.
        if (t_width * t_height > (uint64_t(1) << 26) || !TsGContextCreate(uint32_t(t_width), uint32_t(t_height), true, m_composite))
        {
            m_failed = true;
            return false;
        }
        // Marks keep drawing in card coordinates: with [p_rect] starting at x 10, card x 12 lands
        // on raster x 8.
        TsGContextScaleCTM(m_composite, float(kTsPdfCompositeScale), float(kTsPdfCompositeScale));
        TsGContextTranslateCTM(m_composite, -float(p_rect.x), -float(p_rect.y));
        m_composite_rect = p_rect;
        r_context = m_composite;
        return true;
    }

    void endcomposite(bool p_drawn) override
    {
        if (!p_drawn || m_composite == nullptr)
            return;
        TsGImageRef t_image = nullptr;
        bool t_copied = TsMetaContextCopyPixels(m_composite, t_image);
        TsGContextRelease(m_composite);
        m_composite = nullptr;
        if (!t_copied)
        {
            m_failed = true;
            return;
        }
        TsGRectangle t_rect{float(m_composite_rect.x), float(m_composite_rect.y), float(m_composite_rect.width),
                            float(m_composite_rect.height)};
        TsGContextSave(m_page);
        TsGContextSetClipToRect(m_page, t_rect);
        TsGContextDrawImage(m_page, t_image, t_rect, kTsGImageFilterMedium);
        TsGContextRestore(m_page);
        TsGImageRelease(t_image);
    }

private:
    TsGPdfDocumentRef m_document;   // for links
    TsGContextRef m_page;           // during render
    TsGraphicsContext *m_target;    // over m_page, during render
    TsGContextRef m_composite;      // between begincomposite and endcomposite
    TsRectangle m_composite_rect;
    bool m_failed;
};

// [SECTION] Device

TsPdfPrinterDevice::~TsPdfPrinterDevice()
{
    // Clears up after a job that did not get through Finish; after a successful one there is
    // nothing left to remove.
    Abandon();
}

TsPrinterResult TsPdfPrinterDevice::Start(const char *p_path, const char *p_title)
{
    m_path = p_path;
    size_t t_slash = m_path.rfind('/');
    // The folder of "out.pdf" is ".", of "/out.pdf" it is "/", and of "a/out.pdf" it is "a".
    std::string t_folder = t_slash == std::string::npos ? std::string(".") : m_path.substr(0, t_slash == 0 ? 1 : t_slash);
    std::string t_name = t_slash == std::string::npos ? m_path : m_path.substr(t_slash + 1);
    if (t_name.empty())
        return Fail("no file name");
    // The temporary file shares the destination's folder so that Finish can put it in place with
    // one rename, which does not work across file systems. For "a/out.pdf" the template is
    // "a/.out.pdf.XXXXXX".
    m_temporary = t_folder + "/." + t_name + ".XXXXXX";
    int t_fd = mkstemp(&m_temporary[0]);
    if (t_fd < 0)
    {
        // No file was made, so the name is emptied before Fail, whose Abandon would otherwise try
        // to unlink it.
        m_temporary.clear();
        return Fail("unable to open file");
    }
    m_fd = t_fd;
    // mkstemp makes the file private; the document gets the mode a new
    // file would.
    mode_t t_mask = umask(0);
    // The mask can be read only by setting a new one, so the old one is put back at once; a mask
    // of 022 gives the file mode 0644.
    umask(t_mask);
    (void)fchmod(m_fd, 0666 & ~t_mask); // a file left private is still whole
    if (!TsGPdfDocumentCreate(m_fd, m_document))
        return Fail("unable to begin document");
    TsGPdfDocumentSetTitle(m_document, p_title);
    return kTsPrinterResultSuccess;
}

void TsPdfPrinterDevice::SetMetadata(const char *p_key, const char *p_value)
{
    TsGPdfDocumentSetMetadata(m_document, p_key, p_value);
}

TsPrinterResult TsPdfPrinterDevice::Cancel()
{
    Abandon();
    m_cancelled = true;
    return kTsPrinterResultCancel;
}

TsPrinterResult TsPdfPrinterDevice::Show()
{
    TsGContextRef t_page;
    // Begins the page if nothing was drawn on it, so an empty page still comes out.
    if (!BeginPage(t_page))
        return Fail("unable to begin page");
    // The next BeginPage has to see a new page, or it would leave out the page scale.
    m_page_open = false;
    if (!TsGPdfDocumentEndPage(m_document))
        return Fail("unable to end page");
    return kTsPrinterResultSuccess;
}

TsPrinterResult TsPdfPrinterDevice::Begin(const TsPrinterRectangle &p_source, const TsPrinterRectangle &p_destination,
                                          TsContext *&r_context)
{
    r_context = nullptr;
    TsGContextRef t_page;
    if (!BeginPage(t_page))
        return Fail("unable to begin page");
    // Rounded outward to whole units: 10.4 to 99.2 becomes left 10, width 90.
    double t_left = floor(p_source.left), t_top = floor(p_source.top);
    auto t_size = [](double v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); };
    TsRectangle t_rect{int16_t(t_left), int16_t(t_top), t_size(ceil(p_source.right) - t_left), t_size(ceil(p_source.bottom) - t_top)};
    TsPdfMetaContext *t_context = new (std::nothrow) TsPdfMetaContext(t_rect, m_document);
    if (t_context == nullptr)
        return Fail("out of memory");
    // Nothing is drawn yet: End replays the filled context with these rectangles. One pair is
    // kept, so a Begin needs its End before the next.
    m_source = p_source;
    m_destination = p_destination;
    r_context = t_context;
    return kTsPrinterResultSuccess;
}

TsPrinterResult TsPdfPrinterDevice::End(TsContext *p_context)
{
    // The cast is unchecked, so [p_context] must come from Begin. It is deleted whether or not
    // drawing worked, and before Fail destroys the document it points to.
    TsPdfMetaContext *t_context = static_cast<TsPdfMetaContext *>(p_context);
    TsGContextRef t_page;
    bool t_drawn = m_document != nullptr && BeginPage(t_page) && t_context->render(t_page, m_source, m_destination);
    delete t_context;
    return t_drawn ? kTsPrinterResultSuccess : Fail("unable to draw card");
}

TsPrinterResult TsPdfPrinterDevice::Anchor(const char *p_name, double p_x, double p_y)
{
    TsGContextRef t_page;
    if (!BeginPage(t_page))
        return Fail("unable to begin page");
    TsGPoint t_point = PagePoint(t_page, p_x, p_y);
    return TsGPdfDocumentAddAnchor(m_document, p_name, t_point.x, t_point.y) ? kTsPrinterResultSuccess : Fail("unable to add anchor");
}

TsPrinterResult TsPdfPrinterDevice::Link(const char *p_target, const TsPrinterRectangle &p_area, TsPrinterLinkType p_type)
{
    TsGContextRef t_page;
    if (!BeginPage(t_page))
        return Fail("unable to begin page");
    TsGPoint t_from = PagePoint(t_page, p_area.left, p_area.top), t_to = PagePoint(t_page, p_area.right, p_area.bottom);
    TsGRectangle t_area{t_from.x, t_from.y, t_to.x - t_from.x, t_to.y - t_from.y};
    // A link of no stated type goes to an anchor of the document when
    // its target has no scheme, else to the address.
    bool t_uri = p_type == kTsPrinterLinkTypeURI || (p_type == kTsPrinterLinkTypeUnspecified && strchr(p_target, ':') != nullptr);
    return TsGPdfDocumentAddLink(m_document, t_area, p_target, t_uri) ? kTsPrinterResultSuccess : Fail("unable to add link");
}

TsPrinterResult TsPdfPrinterDevice::Bookmark(const char *p_title, double p_x, double p_y, int32_t p_depth, bool p_closed)
{
    TsGContextRef t_page;
    if (!BeginPage(t_page))
        return Fail("unable to begin page");
    TsGPoint t_point = PagePoint(t_page, p_x, p_y);
    // A negative depth counts as 0; cast as it is, -1 would become 4294967295.
    return TsGPdfDocumentAddBookmark(m_document, p_title, t_point.x, t_point.y, p_depth < 0 ? 0 : uint32_t(p_depth), p_closed)
               ? kTsPrinterResultSuccess
               : Fail("unable to add bookmark");
}

TsPrinterResult TsPdfPrinterDevice::Finish()
{
    if (m_document == nullptr)
        return Fail(m_error != nullptr ? m_error : "printing failed");
    bool t_written = TsGPdfDocumentFinish(m_document);
    TsGPdfDocumentDestroy(m_document);
    m_document = nullptr;
    // Here and for close, the call stands before the && so that it runs even when an earlier step
    // failed.
    t_written = fsync(m_fd) == 0 && t_written;
    t_written = close(m_fd) == 0 && t_written;
    // Cleared so that Abandon, reached through Fail or the destructor, does not close the same
    // number a second time.
    m_fd = -1;
    // The destination changes only here, and to a finished file; if the rename fails, Fail unlinks
    // the temporary one and the old file stays.
    if (!t_written || rename(m_temporary.c_str(), m_path.c_str()) != 0)
        return Fail("unable to write file");
    m_temporary.clear();
    return kTsPrinterResultSuccess;
}

// May run repeatedly, as each resource is marked as gone once released. The document goes before
// the descriptor it was made over.
void TsPdfPrinterDevice::Abandon()
{
    if (m_document != nullptr)
    {
        TsGPdfDocumentDestroy(m_document);
        m_document = nullptr;
    }
    if (m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty())
    {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

TsPrinterResult TsPdfPrinterDevice::Fail(const char *p_message)
{
    // Only the pointer is kept, so the message must outlive the device's use of it; the callers
    // here pass literals or m_error itself.
    m_error = p_message;
    Abandon();
    return kTsPrinterResultFailed;
}

bool TsPdfPrinterDevice::BeginPage(TsGContextRef &r_page)
{
    if (m_document == nullptr)
        return false;
    TsPrinterOrientation t_orientation = m_printer->page_orientation;
    bool t_turned = t_orientation == kTsPrinterOrientationLandscape || t_orientation == kTsPrinterOrientationReverseLandscape;
    double t_width = t_turned ? m_printer->page_height : m_printer->page_width;
    double t_height = t_turned ? m_printer->page_width : m_printer->page_height;
    // Read before m_page_open changes, so that the scale goes on once per page although Anchor,
    // Link, Bookmark and End all come through here; applied twice, 0.5 would become 0.25.
    bool t_new = !m_page_open;
    if (!TsGPdfDocumentBeginPage(m_document, t_width, t_height, r_page))
        return false;
    if (t_new)
    {
        double t_scale = m_printer->page_scale > 0 ? m_printer->page_scale : 1.0;
        TsGContextScaleCTM(r_page, float(t_scale), float(t_scale));
    }
    m_page_open = true;
    return true;
}

TsGPoint TsPdfPrinterDevice::PagePoint(TsGContextRef p_page, double p_x, double p_y)
{
    // The device transform includes the scale BeginPage put on, so the page must have been begun
    // first.
    return TsGPointApplyAffineTransform(TsGPoint{float(p_x), float(p_y)}, TsGContextGetDeviceTransform(p_page));
}
