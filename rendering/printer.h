// The engine's printer: every print setting scripts read and set (device,
// page, job and layout), the nested print job, the page layout of cards in
// rows or columns, the page count and page ranges. A job prints through a
// device, which takes pages, anchors, links and bookmarks and hands out a
// drawing context for each card. The system printer is the printing
// service's (system_printer.h) in a run with a user interface, else a null
// printer, whose jobs fail; a destination printer (a PDF file) is current
// while a job prints to it.

#ifndef TS_RENDERING_PRINTER_H
#define TS_RENDERING_PRINTER_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"
#include "script/intervals.h"

enum TsPrinterOutputType : uint32_t
{
    kTsPrinterOutputTypePreview = 0,
    kTsPrinterOutputTypeDevice = 1,
    kTsPrinterOutputTypeFile = 2,
    kTsPrinterOutputTypeSystem = 4,
};

enum TsPrinterOrientation : uint32_t
{
    kTsPrinterOrientationPortrait = 0,
    kTsPrinterOrientationReversePortrait = 1,
    kTsPrinterOrientationLandscape = 2,
    kTsPrinterOrientationReverseLandscape = 3,
};

enum TsPrinterLinkType : uint32_t
{
    kTsPrinterLinkTypeUnspecified = 0,
    kTsPrinterLinkTypeAnchor = 1,
    kTsPrinterLinkTypeURI = 2,
};

// A rectangle on the page or the card: left, top, right, bottom.
struct TsPrinterRectangle
{
    double left, top, right, bottom;
};

// What a device answers to a job step.
enum TsPrinterResult : uint32_t
{
    kTsPrinterResultSuccess = 0,
    kTsPrinterResultError = 1,
    kTsPrinterResultCancel = 2,
    kTsPrinterResultFailed = 3,
};

// What a printer or page setup dialog answers.
enum TsPrinterDialogResult : uint32_t
{
    kTsPrinterDialogResultDone = 0,
    kTsPrinterDialogResultCancelled = 1,
    kTsPrinterDialogResultUnavailable = 2,
};

// The state of an open job: it goes on, was cancelled, or failed.
enum TsPrinterStatus : uint32_t
{
    kTsPrinterStatusNone = 0,
    kTsPrinterStatusCancelled = 1,
    kTsPrinterStatusFailed = 2,
};

class TsContext;

// The device of one running job; the printer that made it frees it in
// DoEndPrint.
class TsPrinterDevice
{
public:
    // The device's last error message, or null.
    virtual const char *Error() = 0;
    // Abandons the job.
    virtual TsPrinterResult Cancel() = 0;
    // Ends the current page.
    virtual TsPrinterResult Show() = 0;
    // Starts drawing the [p_source] part of a card (card coordinates) into
    // [p_destination] of the page; gives out the context the card draws into.
    virtual TsPrinterResult Begin(const TsPrinterRectangle &p_source, const TsPrinterRectangle &p_destination, TsContext *&r_context) = 0;
    // Puts what was drawn into [p_context] on the page and frees the context.
    virtual TsPrinterResult End(TsContext *p_context) = 0;
    virtual TsPrinterResult Anchor(const char *p_name, double p_x, double p_y) = 0;
    virtual TsPrinterResult Link(const char *p_target, const TsPrinterRectangle &p_area, TsPrinterLinkType p_type) = 0;
    virtual TsPrinterResult Bookmark(const char *p_title, double p_x, double p_y, int32_t p_depth, bool p_closed) = 0;

protected:
    ~TsPrinterDevice() = default;
};

// Draws a card into [p_context] over [p_source] (card coordinates), for
// the printer's Render and layouts; [p_state] is the caller's.
typedef void (*TsPrinterDrawCard)(void *p_state, TsContext *p_context, const TsRectangle &p_source);

class TsPrinter
{
public:
    TsPrinter();
    virtual ~TsPrinter();

    // Sets every setting to its default and lets the device start.
    void Initialize();
    // Frees the settings' texts and ranges.
    void Finalize();
    // Restores the default settings: paper 612 by 792 with that device
    // rectangle, margins 72, portrait, scales 1, one copy, no collate, no
    // job name, no duplex, colour, all pages, no card borders, spacing 36
    // and 36, rows first, output to the device.
    void Reset();

    // The device: selecting a name the device does not know leaves the
    // result "unknown printer"; empty settings select the default printer.
    // False when the result text cannot be made.
    [[nodiscard]] bool SetDeviceName(TsStringRef p_name, TsStringRef &r_result);
    void GetDeviceName(TsStringRef &r_name);
    // False when the settings are not taken: with no result text when it
    // cannot be made.
    bool SetDeviceSettings(TsDataRef p_settings, TsStringRef &r_result);
    bool CopyDeviceSettings(TsDataRef &r_settings);
    void SetDeviceOutput(TsPrinterOutputType p_type, TsStringRef p_location);
    TsPrinterOutputType GetDeviceOutputType() const { return m_output_type; }
    TsStringRef GetDeviceOutputLocation() const { return m_output_location; }
    void SetDeviceCommand(TsStringRef p_command);
    TsStringRef GetDeviceCommand() const { return m_command; }
    void SetDeviceFontTable(TsStringRef p_table);
    TsStringRef GetDeviceFontTable() const { return m_font_table; }
    TsRectangle GetDeviceRectangle();
    uint32_t GetDeviceFeatures();
    // Says that a page or job setting the device depends on (paper,
    // orientation, scale, copies, collate, duplex) changed: the device
    // rectangle and features are read afresh when next asked for.
    void SetSettingsChanged() { m_changed = true; }

    // The page.
    int32_t page_width, page_height;
    TsPrinterOrientation page_orientation;
    int32_t margin_left, margin_top, margin_right, margin_bottom;
    double page_scale;

    // The job.
    uint32_t job_copies;
    bool job_collate;
    uint32_t job_duplex;  // 0 none, 1 short edge, 2 long edge
    bool job_color;
    void SetJobName(TsStringRef p_name);
    TsStringRef GetJobName() const { return m_job_name; }
    // 0 all pages, -1 the current page, -2 the selection, else the count of
    // sorted disjoint [ranges] (a copy is taken).
    bool SetJobRanges(int32_t p_count, const TsInterval *p_ranges);
    int32_t GetJobRangeCount() const { return m_range_count; }
    const TsInterval *GetJobRanges() const { return m_ranges; }
    // The page being printed: false while no job is open.
    bool GetJobPageNumber(int32_t &r_page) const;

    // Opens the print job, or nests it in the open one. The outermost open
    // begins the job on the device under the job name, else [p_default_name]
    // (the default stack's title or name), and starts at page 1; with
    // [p_cancelled] it marks the job cancelled instead. Answers the job's
    // outcome text for the script's result (see GetJobResult).
    const char *Open(bool p_cancelled, TsStringRef p_default_name);
    // Undoes one Open; the outermost close ends the job on the device and
    // answers its outcome, after which the job's state is cleared. Nothing
    // happens (null) when no job is open.
    const char *Close();
    // Whether a job is open (at any nesting).
    bool IsJobOpen() const { return m_open_count != 0; }
    // Marks an open job that still goes on cancelled; answers its outcome.
    const char *Cancel();
    // The open job's outcome: null while it goes on (the result is emptied),
    // "Cancel" when cancelled, "printing failed" when the device failed.
    const char *GetJobResult() const;

    // [SECTION] Pages and layout within an open job.

    // Whether the open job goes on (open, and neither cancelled nor failed).
    bool IsJobRunning() const { return m_open_count != 0 && m_job_status == kTsPrinterStatusNone; }
    // Whether the current page is one the job ranges print.
    bool IsPagePrinted() const;
    // Where the next card of [p_source]'s size goes on the page; true when
    // it needs a new page first (the cursor then stands at the margins).
    bool CalculateLayout(const TsRectangle &p_source, TsRectangle &r_destination);
    // Ends the current page (emitted when printed) and counts the next.
    void NewPage();
    // Ends the current page within its own open and close (print break).
    void Break();
    // Draws the card of [p_draw] over [p_source] into [p_destination] of
    // the current page, when the job goes on and the page is printed.
    void Print(const TsRectangle &p_source, const TsRectangle &p_destination, TsPrinterDrawCard p_draw, void *p_state);
    // A named anchor, a link or a bookmark on the current page, each within
    // its own open and close.
    void MakeAnchor(const char *p_name, double p_x, double p_y);
    void MakeLink(const char *p_target, const TsRectangle &p_area, TsPrinterLinkType p_type);
    void MakeBookmark(const char *p_title, double p_x, double p_y, int32_t p_depth, bool p_closed);
    // (0, 0, width, height) of the page in layout units: the page size over
    // the page scale, turned for the landscape orientations.
    TsRectangle GetPageRectangle() const;

    // The device's printer dialog (ChoosePrinter) or page setup dialog
    // (ChoosePaper), as a sheet when [p_as_sheet]: the answer is empty
    // when the user accepted it (the choice is taken into the settings),
    // "cancel" when dismissed, "unable to open dialog" when it could not
    // be shown.
    const char *ChoosePrinter(bool p_as_sheet);
    const char *ChoosePaper(bool p_as_sheet);

    // The layout.
    bool layout_show_borders;
    int32_t layout_row_spacing, layout_column_spacing;
    double layout_scale;
    bool layout_rows_first;

protected:
    void SetDeviceRectangle(const TsRectangle &p_rectangle) { m_device_rectangle = p_rectangle; }
    void SetDeviceFeatures(uint32_t p_features) { m_device_features = p_features; }

    virtual void DoInitialize() = 0;
    virtual void DoFinalize() = 0;
    virtual bool DoReset(TsStringRef p_name) = 0;
    virtual bool DoResetSettings(TsDataRef p_settings) = 0;
    virtual void DoFetchName(TsStringRef &r_name) = 0;
    virtual void DoFetchSettings(void *&r_bytes, uindex_t &r_size) = 0;
    virtual void DoResync() = 0;
    // Runs the printer or page setup dialog: 0 accepted, 1 cancelled, 2
    // the dialog cannot be opened (the default: the device has none).
    virtual TsPrinterDialogResult DoPrinterSetup(bool p_as_sheet) { return kTsPrinterDialogResultUnavailable; }
    virtual TsPrinterDialogResult DoPageSetup(bool p_as_sheet) { return kTsPrinterDialogResultUnavailable; }
    // Starts a job named [p_job_name] and gives out its device.
    virtual TsPrinterResult DoBeginPrint(TsStringRef p_job_name, TsPrinterDevice *&r_device) = 0;
    // Finishes the job of [p_device] and frees the device.
    virtual TsPrinterResult DoEndPrint(TsPrinterDevice *p_device) = 0;

private:
    void ResetSettings();
    // Takes a device's answer into the job's status; any failure ends the
    // job on the device.
    void SetStatusFromResult(TsPrinterResult p_result);

    bool m_changed;                  // the device must be resynchronised
    TsPrinterOutputType m_output_type;
    TsStringRef m_output_location;   // file output's path, or null
    TsStringRef m_command;           // null when unset
    TsStringRef m_font_table;        // null when unset
    TsRectangle m_device_rectangle;
    uint32_t m_device_features;      // 1 collate, 2 copies, 4 colour, 8 duplex
    TsStringRef m_job_name;          // null when unset
    int32_t m_range_count;
    TsInterval *m_ranges;
    uint32_t m_open_count;           // nesting of open jobs
    int32_t m_page_number;
    TsPrinterStatus m_job_status;
    TsPrinterDevice *m_device;       // the open job's device, or null
    int32_t m_layout_x, m_layout_y;  // where the next card goes
    int32_t m_layout_extent;         // tallest card of the row, or widest of the column
};

// The printer of a machine without a printing service: it knows no
// printer names or settings, and cannot open dialogs or jobs (every job
// fails with "printing failed").
class TsNullPrinter : public TsPrinter
{
protected:
    void DoInitialize() override {} // Nothing to set up: no printing service.
    void DoFinalize() override {}   // Nothing to tear down: no printing service.
    bool DoReset(TsStringRef p_name) override { return false; }
    bool DoResetSettings(TsDataRef p_settings) override { return false; }
    void DoFetchName(TsStringRef &r_name) override;
    void DoFetchSettings(void *&r_bytes, uindex_t &r_size) override;
    void DoResync() override {} // The default rectangle and no features stay as they are.
    TsPrinterResult DoBeginPrint(TsStringRef p_job_name, TsPrinterDevice *&r_device) override;
    TsPrinterResult DoEndPrint(TsPrinterDevice *p_device) override;
};

// The current printer and the system printer (main thread). The system
// printer is made and initialised at its first use, and lives as long as
// the program.
extern TsPrinter *Tsprinter;
extern TsPrinter *Tssystemprinter;
TsPrinter *TsPrinterGetCurrent();
// Makes [p_printer] (owned from now on) the system printer and the
// current one, and initialises it; the screen's printer, installed at
// start-up. Until then, and after TsPrintersFinalize, the system printer is
// a null printer made on first use.
void TsPrinterSetSystem(TsPrinter *p_printer);
// Makes [p_printer] (a destination printer, owned from now on) current.
void TsPrinterSetCurrent(TsPrinter *p_printer);
// Deletes a destination printer that is current, abandoning a job still
// open on it, and makes the system printer current again.
void TsPrinterRestoreSystem();
// At shut-down: abandons a job still open on a destination printer or the
// system printer (no file is written, nothing is printed), restores the
// system printer and deletes one TsPrinterSetSystem installed.
void TsPrintersFinalize();

#endif
