// The system printer of a desktop run: the printers of the machine's
// printing service (CUPS, whose library is loaded at run time, so that a
// machine without it, or without a running service, still runs and only
// finds no printers). Each job is written as a PDF file and handed to the
// selected queue with the job's options.

#ifndef TS_RENDERING_SYSTEM_PRINTER_H
#define TS_RENDERING_SYSTEM_PRINTER_H

#include "rendering/printer.h"

#include <string>

// A new system printer, not yet initialised (its owner calls Initialize);
// null when memory runs out.
TsPrinter *TsCreateSystemPrinter();

// The names of the printing service's printers, one a line, into
// [r_list]; false when the service cannot be asked (no library) or the
// text cannot be made. A service that is not running has no printers.
[[nodiscard]] bool TsListSystemPrinters(TsStringRef &r_list);

// [SECTION] The parts tests reach

// The settings the printer's settings blob carries besides the queue's
// name, read back into the printer when the blob is set.
struct TsSystemPrinterSettings
{
    int32_t page_width = 612, page_height = 792;
    uint32_t orientation = 0;   // TsPrinterOrientation
    double page_scale = 1.0;
    uint32_t copies = 1;
    bool collate = false;
    uint32_t duplex = 0;        // 0 none, 1 short edge, 2 long edge
    bool color = true;
};

// [p_settings] as the blob's "key=value" lines, each ending with a line feed.
std::string TsSystemPrinterSettingsFormat(const TsSystemPrinterSettings &p_settings);
// Reads such lines from [p_text] into [x_settings] (keys absent keep their
// value); false for a line of an unknown key, a value out of its range or
// a last line without its line feed, so that a damaged blob is refused
// whole ([x_settings] may then be partly changed).
[[nodiscard]] bool TsSystemPrinterSettingsParse(const char *p_text, uint32_t p_length, TsSystemPrinterSettings &x_settings);

#endif