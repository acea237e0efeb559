// The custom printer: a job printed to a destination file through the PDF
// printer plug-in zotpdfprinter, a shared library loaded at run time from
// the engine's own folder. Each card is recorded in a meta context whose
// marks become the plug-in's drawing records (paths with their paint and
// stroke, images, glyph runs, groups, links); what the plug-in cannot render
// is composited into rasters at four times the page resolution and handed
// over as images. Without the plug-in no custom printer can be made.

#ifndef TS_RENDERING_CUSTOM_PRINTER_H
#define TS_RENDERING_CUSTOM_PRINTER_H

#include "rendering/printer.h"

// The one device served, compared ignoring case.
constexpr const char *kTsCustomPrinterDeviceName = "pdf";

// A custom printer for device [p_device] writing the native path [p_path],
// with the page and layout settings of the current printer copied and
// [p_options] (keys to texts, copied) passed to each job. False, with no
// printer, for another device name, or when the plug-in, its entry points
// or a device of it cannot be had (the caller reports error 709). The
// plug-in is looked for once in a process, also when that fails.
bool TsCustomPrinterCreate(TsStringRef p_device, TsStringRef p_path, TsArrayRef p_options, TsPrinter *&r_printer);

#endif
