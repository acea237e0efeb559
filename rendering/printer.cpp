// The printer's settings and the null printer.

#include "rendering/printer.h"

#include "script/intervals.h"

#include <cmath>
#include <cstring>
#include <new>

// Replaces [x_slot]'s string by a new reference to [p_value] (or null).
static void TsPrinterAssign(TsStringRef &x_slot, TsStringRef p_value)
{
    // The new string is retained before the old one is released, so assigning a slot the string it
    // already holds can't free it in between.
    if (p_value != nullptr)
        TsValueRetain(p_value);
    TsValueRelease(x_slot);
    x_slot = p_value;
}

// Both stay null until TsPrinterSetSystem or TsPrinterGetCurrent fills them. When the two differ,
// Tsprinter is a destination printer owned here, and TsPrinterRestoreSystem deletes it.
TsPrinter *Tsprinter = nullptr;
TsPrinter *Tssystemprinter = nullptr;

// The texts and ranges must start null because Initialize runs Finalize first, which releases
// whatever the slots hold. The device's own start-up waits for Initialize, since a virtual call
// made here would not reach the derived class.
TsPrinter::TsPrinter()
    : page_width(612), page_height(792), page_orientation(kTsPrinterOrientationPortrait), margin_left(72),
      margin_top(72), margin_right(72), margin_bottom(72), page_scale(1.0), job_copies(1), job_collate(false),
      job_duplex(0), job_color(true), layout_show_borders(false), layout_row_spacing(36), layout_column_spacing(36),
      layout_scale(1.0), layout_rows_first(true), m_changed(true), m_output_type(kTsPrinterOutputTypeDevice),
      m_output_location(nullptr), m_command(nullptr), m_font_table(nullptr), m_device_rectangle{0, 0, 612, 792},
      m_device_features(0), m_job_name(nullptr), m_range_count(0), m_ranges(nullptr), m_open_count(0),
      m_page_number(0), m_job_status(kTsPrinterStatusNone), m_device(nullptr), m_layout_x(0), m_layout_y(0),
      m_layout_extent(0)
{
}

// A job still open is not ended here: by now the derived part is gone and DoEndPrint can't be
// reached. Whoever deletes a printer cancels and closes its job first, as TsPrinterRestoreSystem
// and TsPrintersFinalize do.
TsPrinter::~TsPrinter()
{
    Finalize();
}

void TsPrinter::Initialize()
{
    // Defaults come first, so that what the device sets in DoInitialize is not overwritten.
    ResetSettings();
    DoInitialize();
}

// Each slot is left null and the range count zero, so this can run repeatedly: ResetSettings calls
// it on a live printer and the destructor calls it again.
void TsPrinter::Finalize()
{
    TsPrinterAssign(m_output_location, nullptr);
    TsPrinterAssign(m_command, nullptr);
    TsPrinterAssign(m_font_table, nullptr);
    TsPrinterAssign(m_job_name, nullptr);
    TsMemoryDeleteArray(m_ranges);
    m_ranges = nullptr;
    m_range_count = 0;
}

// Covers settings only. The nesting count, job status, device and layout cursor are left alone, so
// Reset must end an open job before coming here.
void TsPrinter::ResetSettings()
{
    Finalize();
    m_changed = true;
    m_output_type = kTsPrinterOutputTypeDevice;
    m_device_rectangle = {0, 0, 612, 792};
    m_device_features = 0;
    page_width = 612;
    page_height = 792;
    page_orientation = kTsPrinterOrientationPortrait;
    margin_left = margin_top = margin_right = margin_bottom = 72;
    page_scale = 1.0;
    job_copies = 1;
    job_collate = false;
    job_duplex = 0;
    job_color = true;
    layout_show_borders = false;
    layout_row_spacing = layout_column_spacing = 36;
    layout_scale = 1.0;
    layout_rows_first = true;
}

void TsPrinter::Reset()
{
    if (m_open_count != 0)
    {
        (void)Cancel(); // the job's outcome is read after the reset
        // Cancelling doesn't change the nesting, so every outstanding Open is undone here; the
        // last Close also clears the job status for the next job.
        while (m_open_count != 0)
            (void)Close(); // likewise
    }
    m_page_number = 0;
    ResetSettings();
    // The device selects its default printer again, and reads its defaults.
    DoInitialize();
}

void TsPrinter::SetStatusFromResult(TsPrinterResult p_result)
{
    if (p_result == kTsPrinterResultSuccess)
        return;
    if (p_result == kTsPrinterResultCancel)
        m_job_status = kTsPrinterStatusCancelled;
    else if (p_result == kTsPrinterResultFailed)
        m_job_status = kTsPrinterStatusFailed;
    // Ending the device here and forgetting it keeps later steps from using a freed device, and
    // makes Close skip its own DoEndPrint.
    if (m_device != nullptr)
    {
        // The job has already failed: the device's last answer adds nothing.
        (void)DoEndPrint(m_device);
        m_device = nullptr;
    }
}

const char *TsPrinter::GetJobResult() const
{
    switch (m_job_status)
    {
    case kTsPrinterStatusCancelled:
        return "Cancel";
    case kTsPrinterStatusFailed:
        return "printing failed";
    default:
        return nullptr;
    }
}

// The nesting count rises whatever the outcome, so each Open needs its Close even when it answers
// "printing failed". Nested calls leave the device, page number and cursor as they are and just
// report the outcome so far.
const char *TsPrinter::Open(bool p_cancelled, TsStringRef p_default_name)
{
    if (m_open_count == 0)
    {
        if (p_cancelled)
        {
            m_job_status = kTsPrinterStatusCancelled;
            if (m_device != nullptr)
            {
                // A cancelled job's device is only ended.
                (void)DoEndPrint(m_device);
                m_device = nullptr;
            }
        }
        else
        {
            if (m_job_status == kTsPrinterStatusNone)
            {
                TsStringRef t_name = m_job_name != nullptr ? m_job_name : p_default_name;
                TsPrinterDevice *t_device = nullptr;
                TsPrinterResult t_result = DoBeginPrint(t_name != nullptr ? t_name : kTsEmptyString, t_device);
                // Stored before the result is examined, so that a device handed out together with
                // a failure is still ended by SetStatusFromResult.
                m_device = t_device;
                SetStatusFromResult(t_result);
            }
            // The layout cursor starts at the top left margin, which CalculateLayout recognises as
            // an empty page.
            m_layout_x = margin_left;
            m_layout_y = margin_top;
            m_layout_extent = 0;
            m_page_number = 1;
        }
    }
    m_open_count++;
    return GetJobResult();
}

// Two Opens need two Closes: the count goes 2, 1, 0, and the device is ended at 0. A job that was
// cancelled or failed earlier has no device left by then, so just its outcome is reported.
const char *TsPrinter::Close()
{
    if (m_open_count == 0)
        return nullptr;
    m_open_count--;
    if (m_open_count != 0)
        return GetJobResult();
    if (m_job_status == kTsPrinterStatusNone && m_device != nullptr)
    {
        TsPrinterDevice *t_device = m_device;
        // Cleared before DoEndPrint frees the device; otherwise a failing end would make
        // SetStatusFromResult end the same device a second time.
        m_device = nullptr;
        SetStatusFromResult(DoEndPrint(t_device));
    }
    // The text is taken before the status is cleared, because the cleared status would answer
    // null.
    const char *t_result = GetJobResult();
    m_job_status = kTsPrinterStatusNone;
    return t_result;
}

const char *TsPrinter::Cancel()
{
    // A job that has already failed keeps that outcome. Without a device the cancel result is
    // applied directly; otherwise the device's own answer decides the status.
    if (m_open_count != 0 && m_job_status == kTsPrinterStatusNone)
        SetStatusFromResult(m_device != nullptr ? m_device->Cancel() : kTsPrinterResultCancel);
    return GetJobResult();
}

// [SECTION] Pages and layout

bool TsPrinter::IsPagePrinted() const
{
    // Zero and the negative counts carry no interval list, so every page counts as printed for
    // them.
    if (m_range_count <= 0)
        return true;
    return TsU_disjointrangecontains(m_ranges, m_range_count, m_page_number);
}

// Sizes are rounded up and then swapped for landscape. Paper of 612 by 792 at scale 0.5 gives 1224
// by 1584, or 1584 by 1224 in landscape. A scale of zero or less counts as 1, which avoids
// dividing by zero, and the result is held to 16 bits.
TsRectangle TsPrinter::GetPageRectangle() const
{
    double t_scale = page_scale > 0 ? page_scale : 1.0;
    double t_width = ceil(page_width / t_scale), t_height = ceil(page_height / t_scale);
    if (page_orientation == kTsPrinterOrientationLandscape || page_orientation == kTsPrinterOrientationReverseLandscape)
    {
        double t_swap = t_width;
        t_width = t_height;
        t_height = t_swap;
    }
    auto t_clamp = [](double v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); };
    return TsRectangle{0, 0, t_clamp(t_width), t_clamp(t_height)};
}

// Places one card and moves the cursor past it; the caller ends the page when the answer is true.
// With default settings and cards of 200 by 300, the right limit is 540 and the bottom 720: cards
// go to (72, 72) and (308, 72), the third wraps to (72, 408), the fourth goes to (308, 408), and
// the fifth would start at 744, so it returns to (72, 72) and asks for a new page.
bool TsPrinter::CalculateLayout(const TsRectangle &p_source, TsRectangle &r_destination)
{
    int32_t t_width = int32_t(ceil(p_source.width * layout_scale));
    int32_t t_height = int32_t(ceil(p_source.height * layout_scale));
    int32_t t_right = page_width - margin_right;
    int32_t t_bottom = page_height - margin_bottom;
    bool t_new_page = false;
    // A card at the margins is placed there even when it is too big for the page; wrapping it
    // would give it no more room.
    if (!(m_layout_x == margin_left && m_layout_y == margin_top))
    {
        if (layout_rows_first)
        {
            if (m_layout_x + t_width > t_right)
            {
                m_layout_x = margin_left;
                m_layout_y = m_layout_y + m_layout_extent + layout_row_spacing;
                // The new row's extent starts from this card, so the height of the row above
                // doesn't push later rows down.
                m_layout_extent = t_height;
                if (m_layout_y + t_height > t_bottom)
                {
                    t_new_page = true;
                    m_layout_x = margin_left;
                    m_layout_y = margin_top;
                }
            }
        }
        else if (m_layout_y + t_height > t_bottom)
        {
            // The same wrapping with the axes exchanged: cards run down a column, and the extent
            // is the width of the widest card in it.
            m_layout_y = margin_top;
            m_layout_x = m_layout_x + m_layout_extent + layout_column_spacing;
            m_layout_extent = t_width;
            if (m_layout_x + t_width > t_right)
            {
                t_new_page = true;
                m_layout_x = margin_left;
                m_layout_y = margin_top;
            }
        }
    }
    // Only the rectangle given out is narrowed to 16 bits; the cursor keeps its full 32-bit value
    // for the next card.
    auto t_clamp16 = [](int64_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    auto t_clampu16 = [](int64_t v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); };
    r_destination = TsRectangle{t_clamp16(m_layout_x), t_clamp16(m_layout_y), t_clampu16(t_width), t_clampu16(t_height)};
    if (layout_rows_first)
    {
        m_layout_extent = m_layout_extent > t_height ? m_layout_extent : t_height;
        m_layout_x = m_layout_x + t_width + layout_column_spacing;
    }
    else
    {
        m_layout_extent = m_layout_extent > t_width ? m_layout_extent : t_width;
        m_layout_y = m_layout_y + t_height + layout_row_spacing;
    }
    return t_new_page;
}

// The layout cursor is left alone, because CalculateLayout has already moved it past the first
// card of the new page when it asks for one. Break, which has no such card, resets the cursor
// itself.
void TsPrinter::NewPage()
{
    if (!IsJobRunning())
        return;
    // The test concerns the page being ended, so it must come before the count goes up. Pages
    // outside the ranges are counted but not shown: with page 2 alone in the ranges, ending page 1
    // sends nothing and ending page 2 calls Show.
    if (IsPagePrinted() && m_device != nullptr)
        SetStatusFromResult(m_device->Show());
    m_page_number++;
}

void TsPrinter::Break()
{
    (void)Open(false, nullptr); // the outcome is read at the close
    if (IsJobRunning())
    {
        NewPage();
        // Asked again because showing the page may have failed or cancelled the job.
        if (IsJobRunning())
        {
            m_layout_x = margin_left;
            m_layout_y = margin_top;
            m_layout_extent = 0;
        }
    }
    (void)Close(); // likewise
}

static TsPrinterRectangle TsPrinterRectangleFromRectangle(const TsRectangle &p_rect)
{
    // Turns a position and size into edges: (10, 20) sized 100 by 50 becomes 10, 20, 110, 70. The
    // sums are made in double, so they can't overflow the 16-bit fields.
    return TsPrinterRectangle{double(p_rect.x), double(p_rect.y), double(p_rect.x) + p_rect.width, double(p_rect.y) + p_rect.height};
}

// Unlike Break and the Make methods, this opens no job of its own, so without a running job
// nothing is drawn.
void TsPrinter::Print(const TsRectangle &p_source, const TsRectangle &p_destination, TsPrinterDrawCard p_draw, void *p_state)
{
    if (!IsJobRunning() || !IsPagePrinted() || m_device == nullptr)
        return;
    TsContext *t_context = nullptr;
    SetStatusFromResult(m_device->Begin(TsPrinterRectangleFromRectangle(p_source), TsPrinterRectangleFromRectangle(p_destination),
                                        t_context));
    // A failed Begin has already ended the device through SetStatusFromResult, so neither the
    // drawing nor End may follow.
    if (!IsJobRunning() || t_context == nullptr)
        return;
    p_draw(p_state, t_context, p_source);
    SetStatusFromResult(m_device->End(t_context));
}

// The answer of a dialog of [p_result] for the script.
static const char *TsPrinterDialogText(TsPrinterDialogResult p_result)
{
    switch (p_result)
    {
    case kTsPrinterDialogResultDone:
        return "";
    case kTsPrinterDialogResultCancelled:
        return "cancel";
    default:
        return "unable to open dialog";
    }
}

const char *TsPrinter::ChoosePrinter(bool p_as_sheet)
{
    TsPrinterDialogResult t_result = DoPrinterSetup(p_as_sheet);
    // Only an accepted dialog marks the device for resynchronising; the rectangle and features are
    // then read at the next request.
    if (t_result == kTsPrinterDialogResultDone)
        m_changed = true;
    return TsPrinterDialogText(t_result);
}

const char *TsPrinter::ChoosePaper(bool p_as_sheet)
{
    TsPrinterDialogResult t_result = DoPageSetup(p_as_sheet);
    if (t_result == kTsPrinterDialogResultDone)
        m_changed = true;
    return TsPrinterDialogText(t_result);
}

// Inside a job the Open and Close merely nest. Outside one they form a complete job holding just
// this anchor, under the set job name or an empty one. Links and bookmarks work the same way.
void TsPrinter::MakeAnchor(const char *p_name, double p_x, double p_y)
{
    (void)Open(false, nullptr); // the outcome is read at the close
    if (IsJobRunning() && IsPagePrinted() && m_device != nullptr)
        SetStatusFromResult(m_device->Anchor(p_name, p_x, p_y));
    (void)Close(); // likewise
}

void TsPrinter::MakeLink(const char *p_target, const TsRectangle &p_area, TsPrinterLinkType p_type)
{
    (void)Open(false, nullptr); // the outcome is read at the close
    if (IsJobRunning() && IsPagePrinted() && m_device != nullptr)
        SetStatusFromResult(m_device->Link(p_target, TsPrinterRectangleFromRectangle(p_area), p_type));
    (void)Close(); // likewise
}

void TsPrinter::MakeBookmark(const char *p_title, double p_x, double p_y, int32_t p_depth, bool p_closed)
{
    (void)Open(false, nullptr); // the outcome is read at the close
    if (IsJobRunning() && IsPagePrinted() && m_device != nullptr)
        SetStatusFromResult(m_device->Bookmark(p_title, p_x, p_y, p_depth, p_closed));
    (void)Close(); // likewise
}

// True doesn't mean the printer was found, only that the answer is complete: a null r_result means
// the device took the name, and a text means it did not.
bool TsPrinter::SetDeviceName(TsStringRef p_name, TsStringRef &r_result)
{
    r_result = nullptr;
    if (!DoReset(p_name))
        return TsStringCreateWithCString("unknown printer", r_result);
    m_changed = true;
    return true;
}

void TsPrinter::GetDeviceName(TsStringRef &r_name)
{
    DoFetchName(r_name);
}

bool TsPrinter::SetDeviceSettings(TsDataRef p_settings, TsStringRef &r_result)
{
    r_result = nullptr;
    if (p_settings == nullptr || TsDataGetLength(p_settings) == 0)
        return DoReset(kTsEmptyString);
    if (DoResetSettings(p_settings))
    {
        m_changed = true;
        return true;
    }
    if (!TsStringCreateWithCString("unknown printer", r_result))
        r_result = nullptr;
    return false;
}

bool TsPrinter::CopyDeviceSettings(TsDataRef &r_settings)
{
    void *t_bytes = nullptr;
    uindex_t t_size = 0;
    DoFetchSettings(t_bytes, t_size);
    bool t_made = TsDataCreateWithBytes(static_cast<const byte_t *>(t_bytes), t_size, r_settings);
    // The block DoFetchSettings handed over belongs to this method and is freed whether or not the
    // data could be made, so an implementation must allocate it with the matching memory
    // functions.
    TsMemoryDeallocate(t_bytes);
    return t_made;
}

void TsPrinter::SetDeviceOutput(TsPrinterOutputType p_type, TsStringRef p_location)
{
    m_output_type = p_type;
    // The location is kept as given; an empty string is not turned into null as it is for the
    // command, font table and job name.
    TsPrinterAssign(m_output_location, p_location);
}

void TsPrinter::SetDeviceCommand(TsStringRef p_command)
{
    // An empty string is stored as null, which leaves a single state for unset.
    TsPrinterAssign(m_command, p_command != nullptr && TsStringGetLength(p_command) != 0 ? p_command : nullptr);
}

void TsPrinter::SetDeviceFontTable(TsStringRef p_table)
{
    TsPrinterAssign(m_font_table, p_table != nullptr && TsStringGetLength(p_table) != 0 ? p_table : nullptr);
}

// Shares m_changed with GetDeviceFeatures: whichever is asked first runs DoResync, which is
// expected to refresh both values, and the other then answers from the stored one.
TsRectangle TsPrinter::GetDeviceRectangle()
{
    if (m_changed)
    {
        DoResync();
        m_changed = false;
    }
    return m_device_rectangle;
}

uint32_t TsPrinter::GetDeviceFeatures()
{
    if (m_changed)
    {
        DoResync();
        m_changed = false;
    }
    return m_device_features;
}

void TsPrinter::SetJobName(TsStringRef p_name)
{
    // Empty becomes null so that Open falls back to its default name.
    TsPrinterAssign(m_job_name, p_name != nullptr && TsStringGetLength(p_name) != 0 ? p_name : nullptr);
}

bool TsPrinter::SetJobRanges(int32_t p_count, const TsInterval *p_ranges)
{
    TsInterval *t_copy = nullptr;
    if (p_count > 0)
    {
        if (!TsMemoryNewArray(uindex_t(p_count), t_copy))
            return false;
        memcpy(t_copy, p_ranges, sizeof(TsInterval) * size_t(p_count));
    }
    // The old ranges go only after the copy is made. A failed allocation therefore leaves them in
    // force, and p_ranges may point into the current ranges.
    TsMemoryDeleteArray(m_ranges);
    m_ranges = t_copy;
    m_range_count = p_count;
    return true;
}

bool TsPrinter::GetJobPageNumber(int32_t &r_page) const
{
    // The page number keeps its last value after a job closes, so the nesting count must be tested
    // too. On false, r_page is untouched.
    if (m_open_count == 0 || m_page_number <= 0)
        return false;
    r_page = m_page_number;
    return true;
}

void TsNullPrinter::DoFetchName(TsStringRef &r_name)
{
    r_name = TsValueRetain(kTsEmptyString);
}

void TsNullPrinter::DoFetchSettings(void *&r_bytes, uindex_t &r_size)
{
    r_bytes = nullptr;
    r_size = 0;
}

// With no device given out, SetStatusFromResult just marks the job failed, and TsPrinter, which
// ends non-null devices only, doesn't reach DoEndPrint.
TsPrinterResult TsNullPrinter::DoBeginPrint(TsStringRef p_job_name, TsPrinterDevice *&r_device)
{
    r_device = nullptr;
    return kTsPrinterResultFailed;
}

TsPrinterResult TsNullPrinter::DoEndPrint(TsPrinterDevice *p_device)
{
    return kTsPrinterResultFailed;
}

// The system printer installed by TsPrinterSetSystem, owned, or null.
static TsPrinter *s_installed_system_printer = nullptr;

void TsPrinterSetSystem(TsPrinter *p_printer)
{
    if (p_printer == nullptr)
        return;
    // The previous printers go first, with any job open on them abandoned, before the new one is
    // initialised and takes their place.
    TsPrintersFinalize();
    p_printer->Initialize();
    s_installed_system_printer = p_printer;
    Tssystemprinter = p_printer;
    Tsprinter = p_printer;
}

TsPrinter *TsPrinterGetCurrent()
{
    if (Tsprinter == nullptr)
    {
        // Made once, on the main thread, in static storage: no allocation
        // that could fail, and never destroyed, so that nothing releases
        // its texts after the foundation has closed at exit.
        alignas(TsNullPrinter) static unsigned char s_storage[sizeof(TsNullPrinter)];
        static TsNullPrinter *s_null = nullptr;
        // TsPrintersFinalize may clear the globals while this object lives on; a later call then
        // finds it here and reuses it instead of constructing it again.
        if (s_null == nullptr)
        {
            s_null = new (s_storage) TsNullPrinter();
            s_null->Initialize();
        }
        Tssystemprinter = s_null;
        Tsprinter = Tssystemprinter;
    }
    return Tsprinter;
}

void TsPrinterSetCurrent(TsPrinter *p_printer)
{
    (void)TsPrinterGetCurrent(); // the system printer exists before any other
    // Deletes a destination printer that is still current, so at most one exists at a time.
    TsPrinterRestoreSystem();
    Tsprinter = p_printer;
}

void TsPrinterRestoreSystem()
{
    // The system printer must not be deleted here; its owner is TsPrintersFinalize, or static
    // storage for the null printer.
    if (Tsprinter == nullptr || Tsprinter == Tssystemprinter)
        return;
    // A job still open on the destination printer is abandoned: its file
    // is not written.
    if (Tsprinter->IsJobOpen())
    {
        (void)Tsprinter->Cancel(); // nobody reads the outcome of a printer that goes
        // Closing must happen before the delete, while the derived printer's DoEndPrint can still
        // free the device.
        while (Tsprinter->IsJobOpen())
            (void)Tsprinter->Close(); // likewise
    }
    delete Tsprinter;
    Tsprinter = Tssystemprinter;
}

void TsPrintersFinalize()
{
    // Runs first so that a destination printer is deleted while the system printer it falls back
    // to still exists.
    TsPrinterRestoreSystem();
    if (s_installed_system_printer != nullptr)
    {
        // A job still open on the system printer is abandoned too: its
        // file is not handed to the printing service.
        TsPrinter *t_printer = s_installed_system_printer;
        if (t_printer->IsJobOpen())
        {
            (void)t_printer->Cancel(); // nobody reads the outcome at shut-down
            while (t_printer->IsJobOpen())
                (void)t_printer->Close(); // likewise
        }
        // The globals are cleared before the delete so that none of them points at a freed
        // printer. If no printer was installed, they keep pointing at the null printer.
        s_installed_system_printer = nullptr;
        Tssystemprinter = nullptr;
        Tsprinter = nullptr;
        delete t_printer;
    }
}
