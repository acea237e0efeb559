// The PDF device of a job the system printer hands to the printing
// service as a PDF file. Each card is
// recorded in a meta context and replayed into the page of a PDF document:
// shapes and text stay vector operations, images are embedded, and what
// the page cannot draw itself (bitmap effects, inks without a PDF
// counterpart, theme parts, stipples) is rendered with what lies
// beneath it into a raster at four times the page resolution. The file is
// written beside the destination and takes the destination's name only
// when the job ends whole; a cancelled or failed job leaves nothing there.

#ifndef TS_RENDERING_PDF_PRINTER_H
#define TS_RENDERING_PDF_PRINTER_H

#include "rendering/printer.h"
#include "graphics/graphics.h"

#include <string>

// The device of one job written as a PDF file, for the page settings of
// [p_printer]: the system printer's, which hands the finished file to the
// printing service.
class TsPdfPrinterDevice final : public TsPrinterDevice
{
public:
    explicit TsPdfPrinterDevice(TsPrinter *p_printer) : m_printer(p_printer) {}
    // Drops a document that was not finished, and its file.
    ~TsPdfPrinterDevice();

    // Opens the file beside [p_path] and begins the document titled
    // [p_title] (UTF-8); on failure the error says why.
    TsPrinterResult Start(const char *p_path, const char *p_title);
    // Sets the document's information entry [p_key] (title, author,
    // subject, keywords, creator; others are ignored).
    void SetMetadata(const char *p_key, const char *p_value);
    // Completes the document and gives it the destination's name.
    TsPrinterResult Finish();
    bool IsCancelled() const { return m_cancelled; }

    const char *Error() override { return m_error; }
    TsPrinterResult Cancel() override;
    TsPrinterResult Show() override;
    TsPrinterResult Begin(const TsPrinterRectangle &p_source, const TsPrinterRectangle &p_destination, TsContext *&r_context) override;
    TsPrinterResult End(TsContext *p_context) override;
    TsPrinterResult Anchor(const char *p_name, double p_x, double p_y) override;
    TsPrinterResult Link(const char *p_target, const TsPrinterRectangle &p_area, TsPrinterLinkType p_type) override;
    TsPrinterResult Bookmark(const char *p_title, double p_x, double p_y, int32_t p_depth, bool p_closed) override;

private:
    // Drops the document and its file.
    void Abandon();
    // Keeps [p_message] as the error, drops the document; answers failed.
    TsPrinterResult Fail(const char *p_message);
    // The open page, begun when none is: the printer's page size in
    // points, turned for landscape, with the page scale taking layout units
    // to points.
    bool BeginPage(TsGContextRef &r_page);
    TsGPoint PagePoint(TsGContextRef p_page, double p_x, double p_y);

    TsPrinter *m_printer;
    std::string m_path;       // the destination
    std::string m_temporary;  // the file being written beside it, or empty
    int m_fd = -1;
    TsGPdfDocumentRef m_document = nullptr;
    bool m_page_open = false;
    bool m_cancelled = false;
    const char *m_error = nullptr; // static text, or null
    TsPrinterRectangle m_source{}, m_destination{};
};

#endif
