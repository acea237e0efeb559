// The Printing module's global properties over the current printer, the
// text forms of page ranges and print outputs, and the print job.

#include "exec/exec_printing.h"

#include "objects/card.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "rendering/custom_printer.h"
#include "rendering/printer.h"
#include "script/globals.h"
#include "script/error_codes.h"
#include "script/number_format.h"
#include "script/securemode_checks.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"
#include "exec/exec_dialog.h"
#include "system/system.h"

#include <cstring>

// [SECTION] Type descriptions

static const TsExecSetTypeElementInfo kTsPrintingPrinterFeaturesElements[] = {
    {"collate", 0}, {"copies", 1}, {"color", 2}, {"duplex", 3},
};
// The 4 is the length of the element table above and has to be changed with it, as do the counts
// of the two enumerations below.
const TsExecSetTypeInfo kTsPrintingPrinterFeaturesTypeInfo = {"Printing.PrinterFeatures", 4,
                                                              kTsPrintingPrinterFeaturesElements};

static const TsExecEnumTypeElementInfo kTsPrintingPrinterOrientationElements[] = {
    {"portrait", 0, false}, {"reverse portrait", 1, false}, {"landscape", 2, false}, {"reverse landscape", 3, false},
};
// These numbers are stored in the printer's page_orientation by a plain cast and read back the
// same way, so they have to agree with the TsPrinterOrientation constants.
const TsExecEnumTypeInfo kTsPrintingPrinterOrientationTypeInfo = {"Printing.PrinterOrientation", 4,
                                                                  kTsPrintingPrinterOrientationElements};

static const TsExecEnumTypeElementInfo kTsPrintingPrintJobDuplexElements[] = {
    {"none", 0, false}, {"short edge", 1, false}, {"long edge", 2, false},
};
// The numbers go to and from the printer's job_duplex unchanged, so they are stored values and not
// merely positions in this table.
const TsExecEnumTypeInfo kTsPrintingPrintJobDuplexTypeInfo = {"Printing.PrintJobDuplex", 3,
                                                              kTsPrintingPrintJobDuplexElements};

// The size and the three functions belong together: Parse fills a record of this size, Format
// turns one back into text, and Free gives up the interval array a record may own.
const TsExecCustomTypeInfo kTsPrintingPrinterPageRangeTypeInfo = {
    "Printing.PrinterPageRange", sizeof(TsPrintingPrinterPageRange), TsPrintingPrinterPageRangeParse,
    TsPrintingPrinterPageRangeFormat, TsPrintingPrinterPageRangeFree};

// The record may own a reference to a location string, which is why this type too needs a Free
// function.
const TsExecCustomTypeInfo kTsPrintingPrintDeviceOutputTypeInfo = {
    "Printer.PrintDeviceOutput", sizeof(TsPrintingPrintDeviceOutput), TsPrintingPrintDeviceOutputParse,
    TsPrintingPrintDeviceOutputFormat, TsPrintingPrintDeviceOutputFree};

// [SECTION] Page ranges

// The integer of [p_text] in [p_range]; false when it is none.
static bool TsPrintingParsePage(TsStringRef p_text, TsRange p_range, int32_t &r_page)
{
    // The piece is a temporary string made only so that the number reader sees nothing but the
    // page number, and it is released whether or not it could be read.
    TsStringRef t_piece = nullptr;
    if (!TsStringCopySubstring(p_text, p_range, t_piece))
        return false;
    bool t_parsed = TsU_stoi4(t_piece, r_page);
    TsValueRelease(t_piece);
    return t_parsed;
}

// Reads "all", "current", "selection" or a list such as "5-3,8". In the record the count doubles
// as the kind: 0 is all pages, -1 the current page, -2 the selection, and a positive count is the
// number of intervals in the array. Empty text means all.
void TsPrintingPrinterPageRangeParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsPrintingPrinterPageRange &r_range = *static_cast<TsPrintingPrinterPageRange *>(r_record);
    // Set before anything can fail, so that an early return, with or without an error, leaves a
    // record that holds no array and can still be freed.
    r_range = {0, nullptr};
    if (TsStringGetLength(p_text) == 0 || TsStringIsEqualToCString(p_text, "all", kTsUnicodeCompareOptionCaseless))
        return;
    if (TsStringIsEqualToCString(p_text, "current", kTsUnicodeCompareOptionCaseless))
    {
        r_range.count = -1;
        return;
    }
    if (TsStringIsEqualToCString(p_text, "selection", kTsUnicodeCompareOptionCaseless))
    {
        r_range.count = -2;
        return;
    }
    // The intervals are gathered in locals and reach the record only at the end, so every failure
    // below has to delete the array itself.
    TsInterval *t_ranges = nullptr;
    int t_count = 0;
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_start = 0;
    while (t_start < t_length)
    {
        // One turn reads the piece from t_start up to the next comma, or up to the end of the text
        // when no comma is left. In "5-3,8" the pieces are the characters 0 to 2 and then
        // character 4.
        uindex_t t_end = t_length;
        if (!TsStringFirstIndexOfChar(p_text, ',', t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        // The search for the dash is confined to this piece, so a dash in a later piece is not
        // taken for this one. A piece without a dash is a single page, kept as an interval with
        // equal ends.
        uindex_t t_dash = 0;
        int32_t t_from = 0, t_to = 0;
        bool t_read;
        if (TsStringFirstIndexOfCharInRange(p_text, '-', TsRangeMake(t_start, t_end - t_start),
                                            kTsUnicodeCompareOptionExact, t_dash))
            t_read = TsPrintingParsePage(p_text, TsRangeMake(t_start, t_dash - t_start), t_from) &&
                     TsPrintingParsePage(p_text, TsRangeMake(t_dash + 1, t_end - t_dash - 1), t_to);
        else
        {
            t_read = TsPrintingParsePage(p_text, TsRangeMake(t_start, t_end - t_start), t_from);
            t_to = t_from;
        }
        if (!t_read)
        {
            // One unreadable piece rejects the whole text. The record still reads as count 0, so
            // the error reported here is what tells a failure from "all".
            TsMemoryDeleteArray(t_ranges);
            ctxt.LegacyThrow(kTsExecErrorPrintingValue);
            return;
        }
        // A range written backwards covers the same pages.
        if (t_from > t_to)
        {
            int32_t t_swap = t_from;
            t_from = t_to;
            t_to = t_swap;
        }
        // Both the array and its length are handed over to be updated, as adding an interval may
        // change either. Only this call's failure is a plain error without a code of its own.
        if (!TsU_disjointrangeinclude(t_ranges, t_count, t_from, t_to))
        {
            TsMemoryDeleteArray(t_ranges);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // Steps over the comma. After the last piece t_end is the length, so t_start passes it and
        // the loop ends. A comma at the very end, as in "1,", puts t_start exactly at the length
        // and starts no further piece.
        t_start = t_end + 1;
    }
    // From here the record owns the array, and TsPrintingPrinterPageRangeFree is what deletes it.
    r_range.count = t_count;
    r_range.ranges = t_ranges;
}

// The reverse of the parser: a count of zero or less becomes its word, and a positive one becomes
// a comma list. Intervals 3 to 5 and 8 to 8 give "3-5,8".
void TsPrintingPrinterPageRangeFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsPrintingPrinterPageRange &t_range = *static_cast<const TsPrintingPrinterPageRange *>(p_record);
    // The order of the tests matters: -1 is picked out before the general test for negative
    // counts, which then leaves "selection" for the rest. A null word means there are intervals to
    // list.
    const char *t_word = t_range.count == 0 ? "all" : t_range.count == -1 ? "current" : t_range.count < 0 ? "selection" : nullptr;
    if (t_word != nullptr)
    {
        if (!TsStringCreateWithCString(t_word, r_text))
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The success flag is part of the loop condition, so the first append that fails ends the walk
    // and the text is not made from a partial list.
    TsListRef t_list = nullptr;
    bool t_success = TsListCreateMutable(',', t_list);
    for (int32_t i = 0; t_success && i < t_range.count; i++)
    {
        const TsInterval &t_interval = t_range.ranges[i];
        if (t_interval.from == t_interval.to)
            t_success = TsListAppendFormat(t_list, "%d", t_interval.from);
        else
            t_success = TsListAppendFormat(t_list, "%d-%d", t_interval.from, t_interval.to);
    }
    // Making the string also gives up the list, so the list is released separately only on the
    // path where the string was never asked for.
    if (t_success)
        t_success = TsListCopyAsStringAndRelease(t_list, r_text);
    else
        TsValueRelease(t_list);
    if (!t_success)
        ctxt.SetExecStat(ES_ERROR);
}

// Deletes the array and sets the record back to count 0 without an array, so that no pointer to
// freed memory stays behind in it.
void TsPrintingPrinterPageRangeFree(TsExecContext &ctxt, void *p_record)
{
    TsPrintingPrinterPageRange &x_range = *static_cast<TsPrintingPrinterPageRange *>(p_record);
    TsMemoryDeleteArray(x_range.ranges);
    x_range = {0, nullptr};
}

// [SECTION] Print outputs

void TsPrintingPrintDeviceOutputParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    // Accepts "preview", "device" or "file:" followed by a path, with the words in any case. Other
    // text, the empty text included, is an error that carries the text itself.
    TsPrintingPrintDeviceOutput &r_output = *static_cast<TsPrintingPrintDeviceOutput *>(r_record);
    // The kind starts as device without a location, which is already the full answer for "device"
    // and is also what remains in the record after an error.
    r_output = {kTsPrinterOutputTypeDevice, nullptr};
    if (TsStringIsEqualToCString(p_text, "preview", kTsUnicodeCompareOptionCaseless))
    {
        r_output.kind = kTsPrinterOutputTypePreview;
        return;
    }
    if (TsStringIsEqualToCString(p_text, "device", kTsUnicodeCompareOptionCaseless))
        return;
    uindex_t t_colon = 0;
    // A first colon at index 4 together with the beginning "file" means that the text starts with
    // exactly "file:". A text such as "files:x" has its colon at index 5 and is turned down, and
    // colons later in the path do no harm.
    if (TsStringFirstIndexOfChar(p_text, ':', 0, kTsUnicodeCompareOptionExact, t_colon) && t_colon == 4 &&
        TsStringBeginsWithCString(p_text, "file", kTsUnicodeCompareOptionCaseless))
    {
        TsStringRef t_path = nullptr;
        // The path begins after the five characters of "file:". For "file:out.pdf", 12 characters
        // long, that is 7 characters from index 5; for "file:" alone it is an empty string.
        if (!TsStringCopySubstring(p_text, TsRangeMake(5, TsStringGetLength(p_text) - 5), t_path))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        r_output.kind = kTsPrinterOutputTypeFile;
        // The record keeps the reference made by the copy, and TsPrintingPrintDeviceOutputFree
        // releases it.
        r_output.location = t_path;
        return;
    }
    ctxt.LegacyThrow(kTsExecErrorPrintingValue, p_text);
}

// Gives the text form of an output. A file without a location is written as "file:" with nothing
// after it, since a null string must not reach the format call.
void TsPrintingPrintDeviceOutputFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsPrintingPrintDeviceOutput &t_output = *static_cast<const TsPrintingPrintDeviceOutput *>(p_record);
    bool t_made;
    switch (t_output.kind)
    {
    case kTsPrinterOutputTypePreview:
        t_made = TsStringCreateWithCString("preview", r_text);
        break;
    case kTsPrinterOutputTypeDevice:
        t_made = TsStringCreateWithCString("device", r_text);
        break;
    case kTsPrinterOutputTypeFile:
        t_made = TsStringFormat(r_text, "file:%@", t_output.location != nullptr ? t_output.location : kTsEmptyString);
        break;
    case kTsPrinterOutputTypeSystem:
        t_made = TsStringCreateWithCString("system", r_text);
        break;
    default:
        // Kind 3 has no text form.
        t_made = false;
        break;
    }
    // Covers both a string that could not be created and a kind without a text form. In either
    // case the script sees an error and not a text.
    if (!t_made)
        ctxt.SetExecStat(ES_ERROR);
}

void TsPrintingPrintDeviceOutputFree(TsExecContext &ctxt, void *p_record)
{
    TsPrintingPrintDeviceOutput &x_output = *static_cast<TsPrintingPrintDeviceOutput *>(p_record);
    TsValueRelease(x_output.location);
    // Cleared so that the record no longer refers to a string whose reference it has given up.
    x_output.location = nullptr;
}

// [SECTION] Device settings

static TsStringRef TsPrintingCopy(TsStringRef p_string)
{
    // The caller gets a reference of its own and has to release it. A setting that was never made
    // (null) is answered as the empty string, so scripts never meet a null here.
    return TsValueRetain(p_string != nullptr ? p_string : kTsEmptyString);
}

// The device's answer in the result: a message, or empty.
static void TsPrintingSetResult(TsExecContext &ctxt, TsStringRef p_message)
{
    // Takes over the caller's reference to the message: it is released once the result has it, so
    // callers must neither use nor release the message afterwards.
    if (p_message != nullptr)
    {
        ctxt.SetTheResultToValue(p_message);
        TsValueRelease(p_message);
    }
    else
        ctxt.SetTheResultToEmpty();
}

void TsPrintingGetPrintDeviceFeatures(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsPrinterGetCurrent()->GetDeviceFeatures();
}

void TsPrintingGetPrintDeviceOutput(TsExecContext &ctxt, TsPrintingPrintDeviceOutput &r_value)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    r_value.kind = t_printer->GetDeviceOutputType();
    // The location is retained because the record is later freed like a parsed one. Without the
    // extra reference, that would release the string the printer itself still holds.
    r_value.location = t_printer->GetDeviceOutputLocation() != nullptr ? TsValueRetain(t_printer->GetDeviceOutputLocation()) : nullptr;
}

void TsPrintingSetPrintDeviceOutput(TsExecContext &ctxt, const TsPrintingPrintDeviceOutput &p_value)
{
    TsPrinterGetCurrent()->SetDeviceOutput(TsPrinterOutputType(p_value.kind), p_value.location);
}

void TsPrintingGetPrintDeviceRectangle(TsExecContext &ctxt, TsRectangle &r_value)
{
    r_value = TsPrinterGetCurrent()->GetDeviceRectangle();
}

void TsPrintingGetPrintDeviceSettings(TsExecContext &ctxt, TsDataRef &r_value)
{
    if (!TsPrinterGetCurrent()->CopyDeviceSettings(r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsPrintingSetPrintDeviceSettings(TsExecContext &ctxt, TsDataRef p_value)
{
    TsStringRef t_message = nullptr;
    // A refusal has three outcomes. With a message it is no script error and the message becomes
    // the result. Without a message it is an error if there were settings to apply, and if the
    // data was null or empty the result is simply emptied.
    if (!TsPrinterGetCurrent()->SetDeviceSettings(p_value, t_message) && t_message == nullptr && p_value != nullptr &&
        TsDataGetLength(p_value) != 0)
    {
        ctxt.SetExecStat(ES_ERROR); // refused, and its result text could not be made
        return;
    }
    TsPrintingSetResult(ctxt, t_message);
}

void TsPrintingGetPrintDeviceName(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsPrinterGetCurrent()->GetDeviceName(r_value);
}

void TsPrintingSetPrintDeviceName(TsExecContext &ctxt, TsStringRef p_value)
{
    TsStringRef t_message = nullptr;
    // Here a false answer is always a script error, while a true one may still come with a
    // message, which goes into the result.
    if (!TsPrinterGetCurrent()->SetDeviceName(p_value, t_message))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsPrintingSetResult(ctxt, t_message);
}

void TsPrintingGetPrintCommand(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsPrintingCopy(TsPrinterGetCurrent()->GetDeviceCommand());
}

void TsPrintingSetPrintCommand(TsExecContext &ctxt, TsStringRef p_value)
{
    TsPrinterGetCurrent()->SetDeviceCommand(p_value);
}

void TsPrintingGetPrintFontTable(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsPrintingCopy(TsPrinterGetCurrent()->GetDeviceFontTable());
}

void TsPrintingSetPrintFontTable(TsExecContext &ctxt, TsStringRef p_value)
{
    TsPrinterGetCurrent()->SetDeviceFontTable(p_value);
}

void TsPrintingGetPrinterNames(TsExecContext &ctxt, TsStringRef &r_value)
{
    // The secure mode check comes before the screen is asked for anything. When it fails, r_value
    // is left unset and the error status tells the caller not to read it.
    if (!TsSecureModeCheckPrinter(ctxt.GetLine(), ctxt.GetColumn()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // A service that cannot be asked has no printers to list.
    if (Tsscreen == nullptr || !Tsscreen->listprinters(r_value))
        r_value = TsValueRetain(kTsEmptyString);
}

// [SECTION] Page settings

void TsPrintingGetPrintPageOrientation(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = int32_t(TsPrinterGetCurrent()->page_orientation);
}

void TsPrintingSetPrintPageOrientation(TsExecContext &ctxt, int32_t p_value)
{
    TsPrinterGetCurrent()->page_orientation = TsPrinterOrientation(p_value);
    // Setters that end with this call tell the printer that its page or job values have changed;
    // assigning the field alone would not let it know.
    TsPrinterGetCurrent()->SetSettingsChanged();
}

void TsPrintingGetPrintRotated(TsExecContext &ctxt, bool &r_value)
{
    TsPrinterOrientation t_orientation = TsPrinterGetCurrent()->page_orientation;
    // A yes or no view of the four orientations: both landscape forms count as rotated, and both
    // portrait forms do not.
    r_value = t_orientation == kTsPrinterOrientationLandscape || t_orientation == kTsPrinterOrientationReverseLandscape;
}

void TsPrintingSetPrintRotated(TsExecContext &ctxt, bool p_value)
{
    // Only the plain forms can be set this way, so a reverse landscape page that is set to rotated
    // becomes plain landscape. Scripts that need the reverse forms have to set the orientation
    // itself.
    TsPrinterGetCurrent()->page_orientation = p_value ? kTsPrinterOrientationLandscape : kTsPrinterOrientationPortrait;
    TsPrinterGetCurrent()->SetSettingsChanged();
}

void TsPrintingGetPrintPageSize(TsExecContext &ctxt, int32_t *r_values)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    // The order is width, then height, and the setter below reads its two values in the same
    // order.
    r_values[0] = t_printer->page_width;
    r_values[1] = t_printer->page_height;
}

void TsPrintingSetPrintPageSize(TsExecContext &ctxt, const int32_t *p_values)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    t_printer->page_width = p_values[0];
    t_printer->page_height = p_values[1];
    t_printer->SetSettingsChanged();
}

void TsPrintingGetPrintPageScale(TsExecContext &ctxt, double &r_value)
{
    r_value = TsPrinterGetCurrent()->page_scale;
}

void TsPrintingSetPrintPageScale(TsExecContext &ctxt, double p_value)
{
    TsPrinterGetCurrent()->page_scale = p_value;
    TsPrinterGetCurrent()->SetSettingsChanged();
}

void TsPrintingGetPrintPageRectangle(TsExecContext &ctxt, TsRectangle &r_value)
{
    r_value = TsPrinterGetCurrent()->GetDeviceRectangle();
}

void TsPrintingGetPrintMargins(TsExecContext &ctxt, int32_t *r_values)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    // The four values run left, top, right, bottom. The setter has to keep this order, or a script
    // that reads the margins and writes them back would change them.
    r_values[0] = t_printer->margin_left;
    r_values[1] = t_printer->margin_top;
    r_values[2] = t_printer->margin_right;
    r_values[3] = t_printer->margin_bottom;
}

void TsPrintingSetPrintMargins(TsExecContext &ctxt, const int32_t *p_values)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    t_printer->margin_left = p_values[0];
    t_printer->margin_top = p_values[1];
    t_printer->margin_right = p_values[2];
    t_printer->margin_bottom = p_values[3];
}

// [SECTION] Job settings

void TsPrintingGetPrintJobName(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsPrintingCopy(TsPrinterGetCurrent()->GetJobName());
}

void TsPrintingSetPrintJobName(TsExecContext &ctxt, TsStringRef p_value)
{
    TsPrinterGetCurrent()->SetJobName(p_value);
}

void TsPrintingGetPrintJobCopies(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = int32_t(TsPrinterGetCurrent()->job_copies);
}

void TsPrintingSetPrintJobCopies(TsExecContext &ctxt, int32_t p_value)
{
    TsPrinterGetCurrent()->job_copies = uint32_t(p_value);
    TsPrinterGetCurrent()->SetSettingsChanged();
}

void TsPrintingGetPrintJobCollate(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsPrinterGetCurrent()->job_collate;
}

void TsPrintingSetPrintJobCollate(TsExecContext &ctxt, bool p_value)
{
    TsPrinterGetCurrent()->job_collate = p_value;
    TsPrinterGetCurrent()->SetSettingsChanged();
}

void TsPrintingGetPrintJobColor(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsPrinterGetCurrent()->job_color;
}

void TsPrintingSetPrintJobColor(TsExecContext &ctxt, bool p_value)
{
    TsPrinterGetCurrent()->job_color = p_value;
}

void TsPrintingGetPrintJobDuplex(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = int32_t(TsPrinterGetCurrent()->job_duplex);
}

void TsPrintingSetPrintJobDuplex(TsExecContext &ctxt, int32_t p_value)
{
    TsPrinterGetCurrent()->job_duplex = uint32_t(p_value);
    TsPrinterGetCurrent()->SetSettingsChanged();
}

// Hands out a copy of the job's ranges in an array of its own, so that freeing the record does not
// touch the printer's. A count of zero or less stands for a word such as "all" or "current" and
// comes without an array.
void TsPrintingGetPrintJobRanges(TsExecContext &ctxt, TsPrintingPrinterPageRange &r_value)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    r_value = {t_printer->GetJobRangeCount(), nullptr};
    if (r_value.count <= 0)
        return;
    if (!TsMemoryNewArray(uindex_t(r_value.count), r_value.ranges))
    {
        // The count goes back to 0 so that nobody walks an array that was not allocated.
        r_value.count = 0;
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (int32_t i = 0; i < r_value.count; i++)
        r_value.ranges[i] = t_printer->GetJobRanges()[i];
}

void TsPrintingSetPrintJobRanges(TsExecContext &ctxt, const TsPrintingPrinterPageRange &p_value)
{
    // The count is passed on as it is, with the negative values for the current page and the
    // selection included; only a positive count comes with intervals to read.
    if (!TsPrinterGetCurrent()->SetJobRanges(p_value.count, p_value.ranges))
        ctxt.SetExecStat(ES_ERROR);
}

// An optional value: on entry r_value points at the caller's storage, which gets the page number.
// When the printer has no page number to give, the pointer itself is set to null, which means no
// value and is different from page 0.
void TsPrintingGetPrintJobPage(TsExecContext &ctxt, int32_t *&r_value)
{
    int32_t t_page = 0;
    if (TsPrinterGetCurrent()->GetJobPageNumber(t_page))
        *r_value = t_page;
    else
        r_value = nullptr;
}

// [SECTION] Layout settings

void TsPrintingGetPrintCardBorders(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsPrinterGetCurrent()->layout_show_borders;
}

void TsPrintingSetPrintCardBorders(TsExecContext &ctxt, bool p_value)
{
    TsPrinterGetCurrent()->layout_show_borders = p_value;
}

void TsPrintingGetPrintGutters(TsExecContext &ctxt, int32_t *r_values)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    // Row spacing comes first and column spacing second, in the getter and the setter alike.
    r_values[0] = t_printer->layout_row_spacing;
    r_values[1] = t_printer->layout_column_spacing;
}

void TsPrintingSetPrintGutters(TsExecContext &ctxt, const int32_t *p_values)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    t_printer->layout_row_spacing = p_values[0];
    t_printer->layout_column_spacing = p_values[1];
}

void TsPrintingGetPrintRowsFirst(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsPrinterGetCurrent()->layout_rows_first;
}

void TsPrintingSetPrintRowsFirst(TsExecContext &ctxt, bool p_value)
{
    TsPrinterGetCurrent()->layout_rows_first = p_value;
}

void TsPrintingGetPrintScale(TsExecContext &ctxt, double &r_value)
{
    r_value = TsPrinterGetCurrent()->layout_scale;
}

void TsPrintingSetPrintScale(TsExecContext &ctxt, double p_value)
{
    TsPrinterGetCurrent()->layout_scale = p_value;
}

// [SECTION] The print job

// Puts the job's outcome [p_result] (null: none) into the result.
static void TsPrintingSetJobResult(TsExecContext &ctxt, const char *p_result)
{
    if (p_result == nullptr)
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString(p_result);
}

// The printing check: false, with 684 reported, when secure mode bars it.
static bool TsPrintingCheck(TsExecContext &ctxt)
{
    if (TsSecureModeCheckPrinter(ctxt.GetLine(), ctxt.GetColumn()))
        return true;
    ctxt.SetExecStat(ES_ERROR);
    return false;
}

// The default stack, or null.
static TsStack *TsPrintingDefaultStack()
{
    // The type is tested first because the static cast below checks nothing itself.
    if (Tsdefaultstackptr != nullptr && Tsdefaultstackptr->gettype() == kTsObjectTypeStack)
        return static_cast<TsStack *>(Tsdefaultstackptr);
    return nullptr;
}

// The name a job takes without a printTitle: the default stack's title,
// else its name.
static TsStringRef TsPrintingDefaultJobName()
{
    // The string is lent and not retained, so callers must not release it. It is null when there
    // is no default stack, and a title that is missing or empty falls back to the stack's name.
    TsStack *t_stack = TsPrintingDefaultStack();
    if (t_stack == nullptr)
        return nullptr;
    TsStringRef t_name = t_stack->gettitle();
    if (t_name == nullptr || TsStringGetLength(t_name) == 0)
        t_name = TsNameGetString(t_stack->getname());
    return t_name;
}

void TsPrintingExecOpenPrinting(TsExecContext &ctxt)
{
    if (!TsPrintingCheck(ctxt))
        return;
    TsPrintingSetJobResult(ctxt, TsPrinterGetCurrent()->Open(false, TsPrintingDefaultJobName()));
}

// Whether the system's printer and page setup dialogs are to be used:
// the system selector is on and the screen has them.
static bool TsPrintingHasSystemDialogs()
{
    return TssystemPS && Tsscreen != nullptr && Tsscreen->hasfeature(kTsUIDCFeaturePrintDialogs);
}

// The current printer's printer dialog ([p_printer]) or page setup dialog:
// empty when accepted, else why not.
static const char *TsPrintingChoose(bool p_printer, bool p_as_sheet)
{
    // Answers a string in every case, which lets callers look at its first character without
    // testing for null. Without system dialogs the text is not empty, so callers treat it like a
    // dialog that was not accepted.
    if (!TsPrintingHasSystemDialogs())
        return "non-system page setup dialogs not supported";
    TsPrinter *t_printer = TsPrinterGetCurrent();
    return p_printer ? t_printer->ChoosePrinter(p_as_sheet) : t_printer->ChoosePaper(p_as_sheet);
}

void TsPrintingExecOpenPrintingWithDialog(TsExecContext &ctxt, bool p_as_sheet)
{
    // A dialog that was not accepted (or could not run) opens no job.
    if (*TsPrintingChoose(true, p_as_sheet) != '\0')
    {
        ctxt.SetTheResultToStaticCString("Cancel");
        return;
    }
    // Clears the result of an earlier command before the job is opened. The call below then
    // replaces it with the outcome of opening, unless the printing check stops it first.
    ctxt.SetTheResultToEmpty();
    TsPrintingExecOpenPrinting(ctxt);
}

// The answer forms: the system dialog when there is one, else the
// project's dialog stack [p_stack] as dialog [p_dialog]; "it" is the reply
// or the dialog's message, the result "Cancel" when that is not empty.
static void TsPrintingAnswerDialog(TsExecContext &ctxt, bool p_printer, bool p_as_sheet)
{
    if (!TsPrintingCheck(ctxt))
        return;
    TsStringRef t_text = nullptr;
    if (!TsPrintingHasSystemDialogs())
    {
        // Both names start as null because the second is not created when the first fails, and
        // both are released below on every path.
        TsNameRef t_stack = nullptr, t_dialog = nullptr;
        bool t_ran = TsNameCreateWithCString(p_printer ? "Print Dialog" : "Page Setup Dialog", t_stack) &&
                     TsNameCreateWithCString(p_printer ? "printer" : "pagesetup", t_dialog);
        if (!t_ran)
            ctxt.SetExecStat(ES_ERROR);
        else
            t_ran = TsDialogExecCustomAnswerDialog(ctxt, t_stack, t_dialog, false, nullptr, 0, t_text);
        TsValueRelease(t_stack);
        TsValueRelease(t_dialog);
        // When the names could not be made or the dialog did not run, "it" and the result are left
        // as they were.
        if (!t_ran)
            return;
    }
    else if (!TsStringCreateWithCString(TsPrintingChoose(p_printer, p_as_sheet), t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Both kinds of dialog meet here with one text. An accepted system dialog gives an empty text,
    // so "it" and the result are both empty; any other text goes into "it" word for word while the
    // result says just "Cancel".
    ctxt.SetItToValue(t_text);
    if (TsStringGetLength(t_text) != 0)
        ctxt.SetTheResultToStaticCString("Cancel");
    else
        ctxt.SetTheResultToEmpty();
    TsValueRelease(t_text);
}

void TsPrintingExecAnswerPrinter(TsExecContext &ctxt, bool p_as_sheet)
{
    TsPrintingAnswerDialog(ctxt, true, p_as_sheet);
}

void TsPrintingExecAnswerPageSetup(TsExecContext &ctxt, bool p_as_sheet)
{
    TsPrintingAnswerDialog(ctxt, false, p_as_sheet);
}

void TsPrintingExecOpenPrintingToDestination(TsExecContext &ctxt, TsStringRef p_destination, TsStringRef p_filename,
                                             TsArrayRef p_options)
{
    // Printing must be allowed before the plug-in is loaded.
    if (!TsPrintingCheck(ctxt))
        return;
    // The path is turned into the platform's own form for the printer and is needed only while the
    // printer is created, so it is released before the outcome is looked at.
    TsStringRef t_path = nullptr;
    if (!TsS_pathtonative(p_filename, t_path))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The custom printer, over the PDF printer plug-in beside the engine.
    TsPrinter *t_printer = nullptr;
    bool t_made = TsCustomPrinterCreate(p_destination, t_path, p_options, t_printer);
    TsValueRelease(t_path);
    if (!t_made)
    {
        // At this point the current printer has not been changed, so after a failure printing goes
        // on with whichever printer was in use.
        ctxt.LegacyThrow(kTsExecErrorOpenPrintingDestination);
        return;
    }
    // The new printer becomes current before its job is opened, because the print commands that
    // follow find their printer only through TsPrinterGetCurrent. It stays current until a close,
    // cancel or reset goes back to the system's printer.
    TsPrinterSetCurrent(t_printer);
    TsPrintingSetJobResult(ctxt, t_printer->Open(false, TsPrintingDefaultJobName()));
}

void TsPrintingExecClosePrinting(TsExecContext &ctxt)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    // With no job open there is nothing to close, and the result is left as it was.
    if (t_printer->IsJobOpen())
        TsPrintingSetJobResult(ctxt, t_printer->Close());
    // Asked again after the close, because jobs nest. With two levels open, the first close leaves
    // the job open and the printer current, and the second ends the job and brings the system's
    // printer back.
    if (!t_printer->IsJobOpen())
        TsPrinterRestoreSystem();
}

void TsPrintingExecCancelPrinting(TsExecContext &ctxt)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    if (t_printer->IsJobOpen())
        TsPrintingSetJobResult(ctxt, t_printer->Cancel());
    TsPrinterRestoreSystem();
}

void TsPrintingExecResetPrinting(TsExecContext &ctxt)
{
    TsPrinter *t_printer = TsPrinterGetCurrent();
    // Each close ends one level of nesting; the count is 16 bits wide, so
    // the walk is bounded even if a close were to keep a level open.
    bool t_closed = false;
    const char *t_outcome = nullptr;
    if (t_printer->IsJobOpen())
        t_outcome = t_printer->Cancel();
    // If the job is still open after the cancel, the remaining levels are closed one by one. With
    // three levels left the loop runs three times, and the outcome kept for the result is that of
    // the last close.
    for (uint32_t i = 0; t_printer->IsJobOpen() && i < 65536; i++)
    {
        t_outcome = t_printer->Close();
        t_closed = true;
    }
    if (t_closed)
        TsPrintingSetJobResult(ctxt, t_outcome);
    // The reset has to come before the system's printer is restored, as it is meant for the
    // printer that was current when the command began. That printer is not touched again
    // afterwards.
    t_printer->Reset();
    TsPrinterRestoreSystem();
}

// [SECTION] Printing cards

namespace
{

// What the printer's draw callback draws: one card.
struct TsPrintingCard
{
    // A borrowed pointer: the struct lives on the stack of TsPrintingRender and is good only while
    // that function's Print call runs.
    TsCard *card;
    bool borders;
};

// Called back by the printer with the context to draw into. It works in the card's own
// coordinates, given by the source rectangle, and the border is drawn last so that it lies over
// the card's content.
void TsPrintingDrawCard(void *p_state, TsContext *p_context, const TsRectangle &p_source)
{
    TsPrintingCard *t_state = static_cast<TsPrintingCard *>(p_state);
    t_state->card->draw(p_context, p_source, true);
    if (t_state->borders)
        t_state->card->drawborder(p_context, p_source, 1);
}

// Goes to [p_card] of [p_stack] without messages; answers the card that
// was current.
TsCard *TsPrintingGoToCard(TsStack *p_stack, TsCard *p_card)
{
    TsCard *t_previous = p_stack->getcurcard();
    if (p_card != t_previous)
    {
        // The old lock state is saved and put back, not simply cleared, so that messages a script
        // or a caller had already locked stay locked.
        bool t_lock = Tslockmessages;
        Tslockmessages = true;
        (void)p_stack->setcard(p_card, false, false); // a refused move prints the current card
        Tslockmessages = t_lock;
    }
    // Passing this card to a second call undoes the move. When the stack was already on the card,
    // that second call does nothing.
    return t_previous;
}

// Draws [p_card] over [p_source] into [p_destination] of the current page.
void TsPrintingRender(TsPrinter *p_printer, TsStack *p_stack, TsCard *p_card, const TsRectangle &p_source,
                      const TsRectangle &p_destination)
{
    // The stack really moves to the card while it is drawn and is taken back afterwards. Without
    // the second move, printing would change which card the user sees.
    TsCard *t_previous = TsPrintingGoToCard(p_stack, p_card);
    // The card is read back from the stack and not taken from p_card, since the move may have been
    // refused. What gets drawn is therefore the card the stack is actually on.
    TsPrintingCard t_state{p_stack->getcurcard(), p_printer->layout_show_borders};
    if (t_state.card != nullptr)
        p_printer->Print(p_source, p_destination, TsPrintingDrawCard, &t_state);
    (void)TsPrintingGoToCard(p_stack, t_previous); // back where the stack was
}

// The next card of [p_stack] after [p_card] that counts, wrapping around;
// [p_card] itself when no other does.
TsCard *TsPrintingNextCard(TsStack *p_stack, TsCard *p_card, bool p_marked_only)
{
    // The cards form a ring, so the walk ends when it is back at its start. With cards A, B and C,
    // where B is unmarked and only marked cards count, A leads to C and C leads back to A.
    for (TsCard *t_card = p_card->next(); t_card != p_card; t_card = t_card->next())
        if (t_card->countme(0, p_marked_only))
            return t_card;
    return p_card;
}

// The card's own rectangle as a print source: from the card's top left.
TsRectangle TsPrintingCardRectangle(TsCard *p_card)
{
    // The origin is set to 0, 0 because a print source is measured from the card's corner and not
    // from the card's position in its window.
    const TsRectangle &t_rect = p_card->getrect();
    return TsRectangle{0, 0, t_rect.width, t_rect.height};
}

// Lays [p_count] cards of [p_stack] from [p_first] out on the pages, each
// over [p_source] (null: its own rectangle).
void TsPrintingLayout(TsPrinter *p_printer, TsStack *p_stack, TsCard *p_first, uint32_t p_count, const TsRectangle *p_source,
                      bool p_marked_only)
{
    // Messages stay locked for the whole run, and the moves inside TsPrintingRender keep that lock
    // as they find it. The starting card is remembered here because the loop leaves the stack on
    // the last card printed.
    TsCard *t_previous = p_stack->getcurcard();
    bool t_lock = Tslockmessages;
    Tslockmessages = true;
    TsCard *t_card = p_first;
    // The job is asked again before each card, so one that stops part way ends the run. The count
    // may exceed the number of cards: five cards of a stack of three, starting at A, print A, B,
    // C, A, B if each of them counts.
    for (uint32_t i = 0; i < p_count && t_card != nullptr && p_printer->IsJobRunning(); i++)
    {
        (void)p_stack->setcard(t_card, false, false); // a refused move prints the current card
        TsCard *t_current = p_stack->getcurcard();
        // Without a given source the rectangle is worked out afresh for each card and follows that
        // card's own size.
        TsRectangle t_source = p_source != nullptr ? *p_source : TsPrintingCardRectangle(t_current);
        TsRectangle t_destination;
        // A true answer asks for a new page before this card. The destination has been filled in
        // by then and is used unchanged on the page begun here, so the layout is not calculated a
        // second time.
        if (p_printer->CalculateLayout(t_source, t_destination) && p_printer->IsJobRunning())
            p_printer->NewPage();
        TsPrintingRender(p_printer, p_stack, t_current, t_source, t_destination);
        // The next card is sought from the one that was wanted, not from the one the stack is on.
        // After a refused move the two differ, and starting from the stack's card could keep the
        // walk on the same cards.
        t_card = TsPrintingNextCard(p_stack, t_card, p_marked_only);
    }
    if (t_previous != nullptr)
        (void)p_stack->setcard(t_previous, false, false); // back where the stack was
    // Unlocked only after the move back, so that this move sends no messages either.
    Tslockmessages = t_lock;
}

TsRectangle TsPrintingRectangleOfPoints(TsPoint p_from, TsPoint p_to)
{
    // The differences are taken in 32 bits, so that subtracting coordinates cannot wrap before the
    // sign is tested. From 10, 20 to 110, 70 gives width 100 and height 50; a second point left of
    // or above the first gives a size of 0, as the corners are not swapped.
    int32_t t_width = int32_t(p_to.x) - p_from.x, t_height = int32_t(p_to.y) - p_from.y;
    return TsRectangle{p_from.x, p_from.y, uint16_t(t_width < 0 ? 0 : t_width), uint16_t(t_height < 0 ? 0 : t_height)};
}

// The stack of the object running the script, or null.
TsStack *TsPrintingRunningStack(TsExecContext &ctxt)
{
    TsObject *t_object = ctxt.GetObject();
    return t_object != nullptr ? TsStackFromObject(t_object->getstack()) : nullptr;
}

// The printing check, an empty result and the job opened (or nested) on
// the current printer; null when the check failed.
TsPrinter *TsPrintingBegin(TsExecContext &ctxt)
{
    // Whoever gets a printer from here has to hand it to TsPrintingFinish, which closes the level
    // opened and takes the busy cursor away again. After a null, nothing was opened and there is
    // nothing to finish.
    if (!TsPrintingCheck(ctxt))
        return nullptr;
    ctxt.SetTheResultToEmpty();
    // The stack of the running object shows the busy cursor while it prints.
    TsU_watchcursor(TsPrintingRunningStack(ctxt), false);
    // Inside a job the script has opened itself, this open only adds a level, which the finish
    // takes off again. Outside one, the command becomes a job of its own.
    TsPrinter *t_printer = TsPrinterGetCurrent();
    (void)t_printer->Open(false, TsPrintingDefaultJobName()); // the outcome is read at the close
    return t_printer;
}

// Closes what TsPrintingBegin opened and leaves the job's outcome in the result.
void TsPrintingFinish(TsExecContext &ctxt, TsPrinter *p_printer)
{
    // The close comes first and its outcome replaces the empty result set at the beginning, so a
    // job that could not be opened or went wrong is reported here.
    TsPrintingSetJobResult(ctxt, p_printer->Close());
    TsU_unwatchcursor(TsPrintingRunningStack(ctxt), false);
}

// The stack of [p_card] when it is open; 411 otherwise.
TsStack *TsPrintingOpenStackOf(TsExecContext &ctxt, TsObject *p_object)
{
    // Takes a stack as it is, and for another object asks for the stack it belongs to. No object
    // at all is reported in the same way as a stack that is not open.
    TsStack *t_stack = p_object == nullptr ? nullptr
                       : p_object->gettype() == kTsObjectTypeStack ? static_cast<TsStack *>(p_object)
                                                                   : dynamic_cast<TsStack *>(p_object->getstack());
    if (t_stack == nullptr || t_stack->getopencount() == 0)
    {
        ctxt.LegacyThrow(kTsExecErrorPrintStackNotOpen);
        return nullptr;
    }
    return t_stack;
}

// [p_card], or the default stack's current card.
TsCard *TsPrintingCardOrCurrent(TsCard *p_card)
{
    if (p_card != nullptr)
        return p_card;
    TsStack *t_stack = TsPrintingDefaultStack();
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

void TsPrintingCardInto(TsExecContext &ctxt, TsCard *p_card, const TsRectangle *p_source, const TsRectangle *p_destination)
{
    // Shared by the four single card commands: a null source means the card's own rectangle, and a
    // null destination lets the printer's layout choose the place.
    TsCard *t_card = TsPrintingCardOrCurrent(p_card);
    // When there is no card, the default stack stands in for it, so that a missing or closed stack
    // still raises its error. An open stack without a card then ends the command quietly on the
    // next test.
    TsStack *t_stack = TsPrintingOpenStackOf(ctxt, t_card != nullptr ? t_card : static_cast<TsObject *>(TsPrintingDefaultStack()));
    if (t_stack == nullptr || t_card == nullptr)
        return;
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer == nullptr)
        return;
    TsRectangle t_source = p_source != nullptr ? *p_source : TsPrintingCardRectangle(t_card);
    // With a destination the card goes straight to that place on the current page; the layout is
    // not consulted and no new page is begun.
    if (p_destination != nullptr)
        TsPrintingRender(t_printer, t_stack, t_card, t_source, *p_destination);
    else
    {
        // One card laid out, the default rectangle less the menu bar's
        // scroll of the default stack.
        if (p_source == nullptr && TsPrintingDefaultStack() != nullptr)
        {
            // The scrolled part is cut off the top: with a height of 400 and a scroll of 20, the
            // source starts at y 20 and is 380 high. A scroll of 0 or less, or one as large as the
            // card, leaves the rectangle whole.
            int32_t t_scroll = TsPrintingDefaultStack()->getscroll();
            if (t_scroll > 0 && t_scroll < t_source.height)
            {
                t_source.y = int16_t(t_source.y + t_scroll);
                t_source.height = uint16_t(t_source.height - t_scroll);
            }
        }
        // Whether the job could be started was not looked at when it was opened, so this test is
        // what keeps the layout from running without one.
        if (t_printer->IsJobRunning())
        {
            // The stack is brought to the card before the layout, and the render below is given
            // the card it ended up on. The render's own moves then have nothing to do, and the
            // stack goes back only once, at the end.
            TsCard *t_previous = TsPrintingGoToCard(t_stack, t_card);
            TsRectangle t_destination;
            if (t_printer->CalculateLayout(t_source, t_destination) && t_printer->IsJobRunning())
                t_printer->NewPage();
            TsPrintingRender(t_printer, t_stack, t_stack->getcurcard(), t_source, t_destination);
            (void)TsPrintingGoToCard(t_stack, t_previous); // back where the stack was
        }
    }
    TsPrintingFinish(ctxt, t_printer);
}

void TsPrintingAllCards(TsExecContext &ctxt, TsStack *p_stack, bool p_marked_only, const TsRectangle *p_source)
{
    // Checked before the job is opened, so a closed stack raises its error without starting a
    // print job.
    TsStack *t_stack = TsPrintingOpenStackOf(ctxt, p_stack != nullptr ? p_stack : TsPrintingDefaultStack());
    if (t_stack == nullptr)
        return;
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer == nullptr)
        return;
    // One trip round the ring, starting at the current card, finds how many cards to print and
    // which comes first. If the current card A is unmarked while B and C are marked, the first is
    // B and the count is 2.
    TsCard *t_current = t_stack->getcurcard();
    uint32_t t_count = 0;
    TsCard *t_first = t_current;
    if (t_current != nullptr)
    {
        // The condition is tested at the end because the walk begins on the card it stops at;
        // tested at the top, it would count nothing. A stack with a single card goes round once.
        TsCard *t_card = t_current;
        do
        {
            if (!p_marked_only || t_card->countme(0, true))
            {
                if (t_count == 0)
                    t_first = t_card;
                t_count++;
            }
            t_card = t_card->next();
        } while (t_card != t_current);
    }
    // With no card to print the job is still finished below, which leaves its outcome in the
    // result and removes the busy cursor.
    if (t_count != 0 && t_printer->IsJobRunning())
        TsPrintingLayout(t_printer, t_stack, t_first, t_count, p_source, p_marked_only);
    TsPrintingFinish(ctxt, t_printer);
}

void TsPrintingSomeCards(TsExecContext &ctxt, int32_t p_count, const TsRectangle *p_source)
{
    TsStack *t_stack = TsPrintingOpenStackOf(ctxt, TsPrintingDefaultStack());
    if (t_stack == nullptr)
        return;
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer == nullptr)
        return;
    // A count of zero or less prints nothing, and testing it first keeps a negative number from
    // becoming a huge one in the unsigned cast. Printing starts at the current card and marks play
    // no part.
    if (p_count > 0 && t_stack->getcurcard() != nullptr && t_printer->IsJobRunning())
        TsPrintingLayout(t_printer, t_stack, t_stack->getcurcard(), uint32_t(p_count), p_source, false);
    TsPrintingFinish(ctxt, t_printer);
}

} // namespace

void TsPrintingExecPrintCard(TsExecContext &ctxt, TsCard *p_card)
{
    TsPrintingCardInto(ctxt, p_card, nullptr, nullptr);
}

void TsPrintingExecPrintRectOfCard(TsExecContext &ctxt, TsCard *p_card, TsPoint p_from, TsPoint p_to)
{
    // The rectangle is a local that is passed by address, which is enough because the card is
    // printed before the call returns.
    TsRectangle t_source = TsPrintingRectangleOfPoints(p_from, p_to);
    TsPrintingCardInto(ctxt, p_card, &t_source, nullptr);
}

void TsPrintingExecPrintCardIntoRect(TsExecContext &ctxt, TsCard *p_card, const TsRectangle &p_destination)
{
    TsPrintingCardInto(ctxt, p_card, nullptr, &p_destination);
}

void TsPrintingExecPrintRectOfCardIntoRect(TsExecContext &ctxt, TsCard *p_card, TsPoint p_from, TsPoint p_to,
                                           const TsRectangle &p_destination)
{
    TsRectangle t_source = TsPrintingRectangleOfPoints(p_from, p_to);
    TsPrintingCardInto(ctxt, p_card, &t_source, &p_destination);
}

void TsPrintingExecPrintAllCards(TsExecContext &ctxt, TsStack *p_stack, bool p_marked_only)
{
    TsPrintingAllCards(ctxt, p_stack, p_marked_only, nullptr);
}

void TsPrintingExecPrintRectOfAllCards(TsExecContext &ctxt, TsStack *p_stack, bool p_marked_only, TsPoint p_from, TsPoint p_to)
{
    TsRectangle t_source = TsPrintingRectangleOfPoints(p_from, p_to);
    TsPrintingAllCards(ctxt, p_stack, p_marked_only, &t_source);
}

void TsPrintingExecPrintSomeCards(TsExecContext &ctxt, int32_t p_count)
{
    TsPrintingSomeCards(ctxt, p_count, nullptr);
}

void TsPrintingExecPrintRectOfSomeCards(TsExecContext &ctxt, int32_t p_count, TsPoint p_from, TsPoint p_to)
{
    TsRectangle t_source = TsPrintingRectangleOfPoints(p_from, p_to);
    TsPrintingSomeCards(ctxt, p_count, &t_source);
}

void TsPrintingExecPrintBreak(TsExecContext &ctxt)
{
    // A break draws nothing, yet like the card commands it needs an open default stack and reports
    // an error without one.
    if (TsPrintingOpenStackOf(ctxt, TsPrintingDefaultStack()) == nullptr)
        return;
    // Opened and finished like the other print commands, so a break inside the script's own job
    // acts on that job and leaves it open.
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer == nullptr)
        return;
    t_printer->Break();
    TsPrintingFinish(ctxt, t_printer);
}

// [SECTION] Anchors, links and bookmarks

// [p_text] as UTF-8 for the document; false (with ES_ERROR) when it cannot be made.
static bool TsPrintingToUTF8(TsExecContext &ctxt, TsStringRef p_text, char *&r_text)
{
    // On success the caller owns the buffer and has to free it with TsMemoryDeallocate. A null
    // text is converted as the empty string.
    if (TsStringConvertToUTF8String(p_text != nullptr ? p_text : kTsEmptyString, r_text))
        return true;
    ctxt.SetExecStat(ES_ERROR);
    return false;
}

void TsPrintingExecPrintAnchor(TsExecContext &ctxt, TsStringRef p_name, TsPoint p_location)
{
    // The name is converted before the job is opened, so a failure needs no finish. It is freed
    // after the job part, on the path where the printing check failed as well.
    char *t_name = nullptr;
    if (!TsPrintingToUTF8(ctxt, p_name, t_name))
        return;
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer != nullptr)
    {
        t_printer->MakeAnchor(t_name, p_location.x, p_location.y);
        TsPrintingFinish(ctxt, t_printer);
    }
    TsMemoryDeallocate(t_name);
}

void TsPrintingExecPrintLink(TsExecContext &ctxt, int32_t p_type, TsStringRef p_target, const TsRectangle &p_area)
{
    char *t_target = nullptr;
    if (!TsPrintingToUTF8(ctxt, p_target, t_target))
        return;
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer != nullptr)
    {
        // The type is passed on by a cast, so the script's number has to be one of the
        // TsPrinterLinkType values.
        t_printer->MakeLink(t_target, p_area, TsPrinterLinkType(p_type));
        TsPrintingFinish(ctxt, t_printer);
    }
    TsMemoryDeallocate(t_target);
}

void TsPrintingExecPrintBookmark(TsExecContext &ctxt, TsStringRef p_title, TsPoint p_location, int32_t p_level, bool p_closed)
{
    char *t_title = nullptr;
    if (!TsPrintingToUTF8(ctxt, p_title, t_title))
        return;
    TsPrinter *t_printer = TsPrintingBegin(ctxt);
    if (t_printer != nullptr)
    {
        // Level and closed state are handed to the printer as given; no outline is kept here
        // between one bookmark and the next.
        t_printer->MakeBookmark(t_title, p_location.x, p_location.y, p_level, p_closed);
        TsPrintingFinish(ctxt, t_printer);
    }
    TsMemoryDeallocate(t_title);
}

void TsPrintingExecPrintUnicodeBookmark(TsExecContext &ctxt, TsDataRef p_title, TsPoint p_location, int32_t p_level, bool p_closed)
{
    // The bytes are copied into units: data carries no alignment.
    uindex_t t_count = p_title != nullptr ? TsDataGetLength(p_title) / 2 : 0;
    // Two bytes make one unit, so an odd last byte is dropped: 5 bytes give 2 units. The units are
    // taken in the byte order of the running machine, as the copy swaps nothing.
    unichar_t *t_units = nullptr;
    TsStringRef t_title = nullptr;
    // One unit more than needed is allocated so that an empty title does not ask for an array of
    // length 0. The string is made with the count alone and does not include the extra unit.
    bool t_made = TsMemoryNewArray(t_count + 1, t_units);
    if (t_made && t_count != 0)
        memcpy(t_units, TsDataGetBytePtr(p_title), t_count * 2);
    t_made = t_made && TsStringCreateWithChars(t_units, t_count, t_title);
    // The units are no longer needed once the string has been made or has failed, so a single
    // release here serves both outcomes.
    TsMemoryDeleteArray(t_units);
    if (!t_made)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // From here on the title is an ordinary string and takes the same path as other bookmarks,
    // with the UTF-8 conversion and the printing check included.
    TsPrintingExecPrintBookmark(ctxt, t_title, p_location, p_level, p_closed);
    TsValueRelease(t_title);
}
