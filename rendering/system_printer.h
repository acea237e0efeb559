// The system printer of a desktop run: the printers of the machine's
// printing service (CUPS, whose library is loaded at run time, so that a
// machine without it, or without a running service, still runs and only
// finds no printers). Each job is written as a PDF file and handed to the
// selected queue with the job's options.

#ifndef TS_RENDERING_SYSTEM_PRINTER_H
#define TS_RENDERING_SYSTEM_PRINTER_H

#include "rendering/printer.h"

// A new system printer, not yet initialised (its owner calls Initialize);
// null when memory runs out.
TsPrinter *TsCreateSystemPrinter();

// The names of the printing service's printers, one a line, into
// [r_list]; false when the service cannot be asked (no library) or the
// text cannot be made. A service that is not running has no printers.
[[nodiscard]] bool TsListSystemPrinters(TsStringRef &r_list);

#endif
