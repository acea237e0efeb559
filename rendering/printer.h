// The engine's printer: every print setting scripts read and set (device,
// page, job and layout), kept by the printer object. Printers are made by
// the screen interface; without a user interface the system printer is a
// null printer, whose device operations do nothing and whose jobs fail.
// Laying cards out and running jobs come with object drawing.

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

// What a device answers to a job step.
enum TsPrinterResult : uint32_t
{
    kTsPrinterResultSuccess = 0,
    kTsPrinterResultError = 1,
    kTsPrinterResultCancel = 2,
    kTsPrinterResultFailed = 3,
};

// The state of an open job: it goes on, was cancelled, or failed.
enum TsPrinterStatus : uint32_t
{
    kTsPrinterStatusNone = 0,
    kTsPrinterStatusCancelled = 1,
    kTsPrinterStatusFailed = 2,
};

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
    // Starts a job named [p_job_name] and gives out its device.
    virtual TsPrinterResult DoBeginPrint(TsStringRef p_job_name, void *&r_device) = 0;
    // Finishes the job of [p_device] and frees the device.
    virtual TsPrinterResult DoEndPrint(void *p_device) = 0;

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
    void *m_device;                  // the open job's device, or null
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
    TsPrinterResult DoBeginPrint(TsStringRef p_job_name, void *&r_device) override;
    TsPrinterResult DoEndPrint(void *p_device) override;
};

// The current printer and the system printer (main thread). The system
// printer is made and initialised at its first use, and lives as long as
// the program.
extern TsPrinter *Tsprinter;
extern TsPrinter *Tssystemprinter;
TsPrinter *TsPrinterGetCurrent();

#endif
