// The exec-layer Printing module: the global printing properties, read
// from and written to the current printer's settings, the print job's open,
// close, cancel and reset, and the print operations that lay cards out on
// its pages.

#ifndef TS_EXEC_PRINTING_H
#define TS_EXEC_PRINTING_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"
#include "script/intervals.h"
#include "script/property_info.h"

// The pages of a job: count 0 all, -1 the current page, -2 the selection,
// else the number of sorted disjoint intervals in [ranges] (owned).
struct TsPrintingPrinterPageRange
{
    int32_t count;
    TsInterval *ranges;
};

// Where a job goes: 0 preview, 1 device, 2 a file at [location] (owned),
// 4 the system's choice.
struct TsPrintingPrintDeviceOutput
{
    uint32_t kind;
    TsStringRef location;
};

extern const TsExecSetTypeInfo kTsPrintingPrinterFeaturesTypeInfo;
extern const TsExecCustomTypeInfo kTsPrintingPrintDeviceOutputTypeInfo;
extern const TsExecEnumTypeInfo kTsPrintingPrinterOrientationTypeInfo;
extern const TsExecCustomTypeInfo kTsPrintingPrinterPageRangeTypeInfo;
extern const TsExecEnumTypeInfo kTsPrintingPrintJobDuplexTypeInfo;

// "all" (or empty), "current", "selection", or comma items of pages and
// from-to ranges, merged; kTsExecErrorPrintingValue for a side that is no integer.
void TsPrintingPrinterPageRangeParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsPrintingPrinterPageRangeFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsPrintingPrinterPageRangeFree(TsExecContext &ctxt, void *p_record);
// "preview", "device" or "file:" and a path; kTsExecErrorPrintingValue for anything else ("system"
// reads but cannot be set).
void TsPrintingPrintDeviceOutputParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsPrintingPrintDeviceOutputFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsPrintingPrintDeviceOutputFree(TsExecContext &ctxt, void *p_record);

void TsPrintingGetPrintDeviceFeatures(TsExecContext &ctxt, uint32_t &r_value);
void TsPrintingGetPrintDeviceOutput(TsExecContext &ctxt, TsPrintingPrintDeviceOutput &r_value);
void TsPrintingSetPrintDeviceOutput(TsExecContext &ctxt, const TsPrintingPrintDeviceOutput &p_value);
void TsPrintingGetPrintPageOrientation(TsExecContext &ctxt, int32_t &r_value);
void TsPrintingSetPrintPageOrientation(TsExecContext &ctxt, int32_t p_value);
void TsPrintingGetPrintJobRanges(TsExecContext &ctxt, TsPrintingPrinterPageRange &r_value);
void TsPrintingSetPrintJobRanges(TsExecContext &ctxt, const TsPrintingPrinterPageRange &p_value);
// Width and height.
void TsPrintingGetPrintPageSize(TsExecContext &ctxt, int32_t *r_values);
void TsPrintingSetPrintPageSize(TsExecContext &ctxt, const int32_t *p_values);
void TsPrintingGetPrintPageScale(TsExecContext &ctxt, double &r_value);
void TsPrintingSetPrintPageScale(TsExecContext &ctxt, double p_value);
void TsPrintingGetPrintPageRectangle(TsExecContext &ctxt, TsRectangle &r_value);
void TsPrintingGetPrintJobName(TsExecContext &ctxt, TsStringRef &r_value);
void TsPrintingSetPrintJobName(TsExecContext &ctxt, TsStringRef p_value);
void TsPrintingGetPrintJobCopies(TsExecContext &ctxt, int32_t &r_value);
void TsPrintingSetPrintJobCopies(TsExecContext &ctxt, int32_t p_value);
void TsPrintingGetPrintJobCollate(TsExecContext &ctxt, bool &r_value);
void TsPrintingSetPrintJobCollate(TsExecContext &ctxt, bool p_value);
void TsPrintingGetPrintJobColor(TsExecContext &ctxt, bool &r_value);
void TsPrintingSetPrintJobColor(TsExecContext &ctxt, bool p_value);
void TsPrintingGetPrintJobDuplex(TsExecContext &ctxt, int32_t &r_value);
void TsPrintingSetPrintJobDuplex(TsExecContext &ctxt, int32_t p_value);
// The page being printed; no value while no job is open.
void TsPrintingGetPrintJobPage(TsExecContext &ctxt, int32_t *&r_value);
void TsPrintingGetPrintDeviceRectangle(TsExecContext &ctxt, TsRectangle &r_value);
void TsPrintingGetPrintDeviceSettings(TsExecContext &ctxt, TsDataRef &r_value);
// A printer the device does not know leaves "unknown printer" in the result.
void TsPrintingSetPrintDeviceSettings(TsExecContext &ctxt, TsDataRef p_value);
void TsPrintingGetPrintDeviceName(TsExecContext &ctxt, TsStringRef &r_value);
void TsPrintingSetPrintDeviceName(TsExecContext &ctxt, TsStringRef p_value);
void TsPrintingGetPrintCardBorders(TsExecContext &ctxt, bool &r_value);
void TsPrintingSetPrintCardBorders(TsExecContext &ctxt, bool p_value);
// The space between rows, then between columns.
void TsPrintingGetPrintGutters(TsExecContext &ctxt, int32_t *r_values);
void TsPrintingSetPrintGutters(TsExecContext &ctxt, const int32_t *p_values);
// Left, top, right, bottom.
void TsPrintingGetPrintMargins(TsExecContext &ctxt, int32_t *r_values);
void TsPrintingSetPrintMargins(TsExecContext &ctxt, const int32_t *p_values);
void TsPrintingGetPrintRowsFirst(TsExecContext &ctxt, bool &r_value);
void TsPrintingSetPrintRowsFirst(TsExecContext &ctxt, bool p_value);
void TsPrintingGetPrintScale(TsExecContext &ctxt, double &r_value);
void TsPrintingSetPrintScale(TsExecContext &ctxt, double p_value);
// True for the two landscape orientations; true sets landscape, false
// portrait.
void TsPrintingGetPrintRotated(TsExecContext &ctxt, bool &r_value);
void TsPrintingSetPrintRotated(TsExecContext &ctxt, bool p_value);
void TsPrintingGetPrintCommand(TsExecContext &ctxt, TsStringRef &r_value);
void TsPrintingSetPrintCommand(TsExecContext &ctxt, TsStringRef p_value);
void TsPrintingGetPrintFontTable(TsExecContext &ctxt, TsStringRef &r_value);
void TsPrintingSetPrintFontTable(TsExecContext &ctxt, TsStringRef p_value);
// The screen's printers, one a line (none without a printing service);
// kTsExecErrorSecurePrinter when secure mode bars printing.
void TsPrintingGetPrinterNames(TsExecContext &ctxt, TsStringRef &r_value);

// Opens (or nests) the job on the current printer; the result becomes its
// outcome ("printing failed" without a printing service). 684 when secure
// mode bars printing.
void TsPrintingExecOpenPrinting(TsExecContext &ctxt);
// Runs the printer dialog, then opens the job as TsPrintingExecOpenPrinting.
// No printer dialog can open here: the result becomes "Cancel" and no job
// opens.
void TsPrintingExecOpenPrintingWithDialog(TsExecContext &ctxt, bool p_as_sheet);
// The printer and page setup forms of answer: the system's dialog (as a
// sheet when asked) or the project's "Print Dialog" or "Page Setup Dialog"
// stack; "it" is the reply, the result "Cancel" unless it is empty.
void TsPrintingExecAnswerPrinter(TsExecContext &ctxt, bool p_as_sheet);
void TsPrintingExecAnswerPageSetup(TsExecContext &ctxt, bool p_as_sheet);
// Makes a printer for [p_destination] ("pdf" only) writing [p_filename]
// with [p_options] current, then opens the job on it; 709 for any other
// destination.
void TsPrintingExecOpenPrintingToDestination(TsExecContext &ctxt, TsStringRef p_destination, TsStringRef p_filename,
                                             TsArrayRef p_options);
// Close and cancel printing: with a job open, the result becomes its
// outcome; with none, nothing happens. A destination printer is then
// discarded and the system printer is current again.
void TsPrintingExecClosePrinting(TsExecContext &ctxt);
void TsPrintingExecCancelPrinting(TsExecContext &ctxt);
// Reset printing: every open level of the job is closed (the result then
// becomes its outcome) and the printer's settings go back to their defaults.
void TsPrintingExecResetPrinting(TsExecContext &ctxt);

class TsCard;
class TsStack;

// The print operations. Each makes the printing check (684), empties the
// result, runs within its own open and close of the job and leaves the
// job's outcome in the result; a card's stack must be open (411). A card of
// null is the default stack's current card; a stack of null the default
// stack.
void TsPrintingExecPrintCard(TsExecContext &ctxt, TsCard *p_card);
void TsPrintingExecPrintRectOfCard(TsExecContext &ctxt, TsCard *p_card, TsPoint p_from, TsPoint p_to);
void TsPrintingExecPrintAllCards(TsExecContext &ctxt, TsStack *p_stack, bool p_marked_only);
void TsPrintingExecPrintRectOfAllCards(TsExecContext &ctxt, TsStack *p_stack, bool p_marked_only, TsPoint p_from, TsPoint p_to);
void TsPrintingExecPrintSomeCards(TsExecContext &ctxt, int32_t p_count);
void TsPrintingExecPrintRectOfSomeCards(TsExecContext &ctxt, int32_t p_count, TsPoint p_from, TsPoint p_to);
void TsPrintingExecPrintCardIntoRect(TsExecContext &ctxt, TsCard *p_card, const TsRectangle &p_destination);
void TsPrintingExecPrintRectOfCardIntoRect(TsExecContext &ctxt, TsCard *p_card, TsPoint p_from, TsPoint p_to,
                                           const TsRectangle &p_destination);
// Ends the current page.
void TsPrintingExecPrintBreak(TsExecContext &ctxt);
void TsPrintingExecPrintAnchor(TsExecContext &ctxt, TsStringRef p_name, TsPoint p_location);
// [p_type]: 0 unspecified, 1 an anchor of the document, 2 a URL.
void TsPrintingExecPrintLink(TsExecContext &ctxt, int32_t p_type, TsStringRef p_target, const TsRectangle &p_area);
void TsPrintingExecPrintBookmark(TsExecContext &ctxt, TsStringRef p_title, TsPoint p_location, int32_t p_level, bool p_closed);
// The title as UTF-16 data in host order.
void TsPrintingExecPrintUnicodeBookmark(TsExecContext &ctxt, TsDataRef p_title, TsPoint p_location, int32_t p_level, bool p_closed);

#endif
