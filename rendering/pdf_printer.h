// The destination printer of a job printed to a PDF file. Each card is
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

// The one destination served.
constexpr const char *kTsPdfPrinterDeviceName = "pdf";

// A printer for device [p_device] (only "pdf", in any case) writing the
// native path [p_path], with the page and layout settings of the current
// printer copied; [p_options] (keys to texts, copied) are kept for the job.
// Null for any other device, or when the printer cannot be made.
TsPrinter *TsPdfPrinterCreate(TsStringRef p_device, TsStringRef p_path, TsArrayRef p_options);

#endif
