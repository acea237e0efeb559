// The system printer over CUPS: the service's destinations for the printer
// names, the selected queue's defaults read into the engine's settings,
// the settings blob (the engine's own form of those settings), and jobs
// written as PDF files beside nothing the user sees and handed to the
// queue with their options.
//
// [SECTION] The library
// [SECTION] Options
// [SECTION] Settings blob
// [SECTION] Printer

#include "rendering/system_printer.h"

#include "rendering/hooks.h"
#include "rendering/pdf_printer.h"
#include "script/dictionary.h"

#include <cups/cups.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <string>
#include <strings.h>
#include <unistd.h>

// [SECTION] The library

namespace
{

// The library's functions the printer calls; loaded once a run, on the
// first use, and kept for the life of the process.
struct TsCupsFunctions
{
    decltype(&cupsGetDests2) GetDests2;
    decltype(&cupsFreeDests) FreeDests;
    decltype(&cupsGetDest) GetDest;
    decltype(&cupsGetOption) GetOption;
    decltype(&cupsAddOption) AddOption;
    decltype(&cupsFreeOptions) FreeOptions;
    decltype(&cupsPrintFile2) PrintFile2;
    decltype(&cupsLastErrorString) LastErrorString;
    decltype(&cupsCopyDestInfo) CopyDestInfo;
    decltype(&cupsFreeDestInfo) FreeDestInfo;
    decltype(&cupsGetDestMediaDefault) GetDestMediaDefault;
    decltype(&cupsGetDestMediaBySize) GetDestMediaBySize;
    decltype(&cupsCheckDestSupported) CheckDestSupported;
    decltype(&cupsFindDestDefault) FindDestDefault;
    decltype(&ippGetString) GetString;
    decltype(&pwgMediaForPWG) MediaForPWG;
    decltype(&pwgMediaForSize) MediaForSize;
};

// The table, or null when the library or one of its functions is missing.
const TsCupsFunctions *TsCupsLoad()
{
    static TsCupsFunctions s_table;
    static bool s_tried = false, s_loaded = false;
    if (s_tried)
        return s_loaded ? &s_table : nullptr;
    s_tried = true;
    void *t_handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (t_handle == nullptr)
        return nullptr;
    bool t_all = true;
    auto t_fill = [&](auto &r_pointer, const char *p_name) {
        void *t_address = dlsym(t_handle, p_name);
        r_pointer = reinterpret_cast<std::remove_reference_t<decltype(r_pointer)>>(t_address);
        t_all = t_all && t_address != nullptr;
    };
    t_fill(s_table.GetDests2, "cupsGetDests2");
    t_fill(s_table.FreeDests, "cupsFreeDests");
    t_fill(s_table.GetDest, "cupsGetDest");
    t_fill(s_table.GetOption, "cupsGetOption");
    t_fill(s_table.AddOption, "cupsAddOption");
    t_fill(s_table.FreeOptions, "cupsFreeOptions");
    t_fill(s_table.PrintFile2, "cupsPrintFile2");
    t_fill(s_table.LastErrorString, "cupsLastErrorString");
    t_fill(s_table.CopyDestInfo, "cupsCopyDestInfo");
    t_fill(s_table.FreeDestInfo, "cupsFreeDestInfo");
    t_fill(s_table.GetDestMediaDefault, "cupsGetDestMediaDefault");
    t_fill(s_table.GetDestMediaBySize, "cupsGetDestMediaBySize");
    t_fill(s_table.CheckDestSupported, "cupsCheckDestSupported");
    t_fill(s_table.FindDestDefault, "cupsFindDestDefault");
    t_fill(s_table.GetString, "ippGetString");
    t_fill(s_table.MediaForPWG, "pwgMediaForPWG");
    t_fill(s_table.MediaForSize, "pwgMediaForSize");
    // A library without one of them is not used at all; the handle stays
    // open, as a loaded library's must while anything it made may live.
    s_loaded = t_all;
    return s_loaded ? &s_table : nullptr;
}

// The service's destinations, freed with the list.
struct TsCupsDests
{
    const TsCupsFunctions *cups;
    cups_dest_t *dests = nullptr;
    int count = 0;

    explicit TsCupsDests(const TsCupsFunctions *p_cups) : cups(p_cups)
    {
        if (cups != nullptr)
            count = cups->GetDests2(CUPS_HTTP_DEFAULT, &dests);
    }
    ~TsCupsDests()
    {
        if (cups != nullptr && dests != nullptr)
            cups->FreeDests(count, dests);
    }
    TsCupsDests(const TsCupsDests &) = delete;
    TsCupsDests &operator=(const TsCupsDests &) = delete;

    // The printer (not an instance of one) named [p_name] ignoring case,
    // or the default printer for the empty name; null when none is.
    cups_dest_t *Find(const char *p_name) const
    {
        for (int i = 0; i < count; i++)
        {
            if (dests[i].instance != nullptr)
                continue;
            if (*p_name == '\0' ? dests[i].is_default != 0 : strcasecmp(dests[i].name, p_name) == 0)
                return &dests[i];
        }
        return nullptr;
    }
};

// [SECTION] Options

// Paper sizes in points: a page of the printer's own media within a point
// of the page size takes that media's name.
constexpr double kTsCupsPointsPerHundredthMm = 72.0 / 2540.0;

const char *TsCupsSidesName(uint32_t p_duplex)
{
    switch (p_duplex)
    {
    case 1:
        return "two-sided-short-edge";
    case 2:
        return "two-sided-long-edge";
    default:
        return "one-sided";
    }
}

uint32_t TsCupsSidesFromName(const char *p_name)
{
    if (p_name == nullptr)
        return 0;
    if (strcmp(p_name, "two-sided-short-edge") == 0)
        return 1;
    if (strcmp(p_name, "two-sided-long-edge") == 0)
        return 2;
    return 0;
}

// The orientation-requested values of IPP: 3 portrait, 4 landscape, 5
// reverse landscape, 6 reverse portrait.
int TsCupsOrientationCode(TsPrinterOrientation p_orientation)
{
    switch (p_orientation)
    {
    case kTsPrinterOrientationReversePortrait:
        return 6;
    case kTsPrinterOrientationLandscape:
        return 4;
    case kTsPrinterOrientationReverseLandscape:
        return 5;
    default:
        return 3;
    }
}

TsPrinterOrientation TsCupsOrientationFromCode(const char *p_code)
{
    int t_code = p_code != nullptr ? atoi(p_code) : 3;
    switch (t_code)
    {
    case 4:
        return kTsPrinterOrientationLandscape;
    case 5:
        return kTsPrinterOrientationReverseLandscape;
    case 6:
        return kTsPrinterOrientationReversePortrait;
    default:
        return kTsPrinterOrientationPortrait;
    }
}

// [SECTION] Settings blob

// The blob is the checksummed dictionary form: "NMEA" holds the printer's
// name and a NUL, "LXPS" the engine's settings as "key=value" lines.
constexpr uint32_t kTsCupsKeyName = 0x4E4D4541;     // "NMEA"
constexpr uint32_t kTsCupsKeySettings = 0x4C585053; // "LXPS"


} // namespace

std::string TsSystemPrinterSettingsFormat(const TsSystemPrinterSettings &p_settings)
{
    char t_text[256];
    snprintf(t_text, sizeof(t_text), "paper=%dx%d\norientation=%u\nscale=%.17g\ncopies=%u\ncollate=%d\nduplex=%u\ncolor=%d\n",
             p_settings.page_width, p_settings.page_height, p_settings.orientation, p_settings.page_scale, p_settings.copies,
             p_settings.collate ? 1 : 0, p_settings.duplex, p_settings.color ? 1 : 0);
    return t_text;
}

bool TsSystemPrinterSettingsParse(const char *p_text, uint32_t p_length, TsSystemPrinterSettings &x_settings)
{
    std::string t_text(p_text, p_length);
    size_t t_start = 0;
    while (t_start < t_text.size())
    {
        size_t t_end = t_text.find('\n', t_start);
        if (t_end == std::string::npos)
            return false; // every line ends with a line feed
        std::string t_line = t_text.substr(t_start, t_end - t_start);
        t_start = t_end + 1;
        if (t_line.find('\0') != std::string::npos)
            return false; // the values below are read as C strings
        size_t t_equals = t_line.find('=');
        if (t_equals == std::string::npos)
            return false;
        std::string t_key = t_line.substr(0, t_equals);
        const char *t_value = t_line.c_str() + t_equals + 1;
        char *t_rest = nullptr;
        if (t_key == "paper")
        {
            long t_width = strtol(t_value, &t_rest, 10);
            if (t_rest == t_value || *t_rest != 'x')
                return false;
            const char *t_second = t_rest + 1;
            long t_height = strtol(t_second, &t_rest, 10);
            if (t_rest == t_second || *t_rest != '\0' || t_width < 1 || t_width > 65535 || t_height < 1 || t_height > 65535)
                return false;
            x_settings.page_width = int32_t(t_width);
            x_settings.page_height = int32_t(t_height);
            continue;
        }
        if (t_key == "scale")
        {
            double t_scale = strtod(t_value, &t_rest);
            if (t_rest == t_value || *t_rest != '\0' || !(t_scale > 0 && t_scale < 1000))
                return false;
            x_settings.page_scale = t_scale;
            continue;
        }
        unsigned long t_number = strtoul(t_value, &t_rest, 10);
        if (t_rest == t_value || *t_rest != '\0' || *t_value == '-')
            return false;
        if (t_key == "orientation" && t_number <= 3)
            x_settings.orientation = uint32_t(t_number);
        else if (t_key == "copies" && t_number >= 1 && t_number <= 9999)
            x_settings.copies = uint32_t(t_number);
        else if (t_key == "collate" && t_number <= 1)
            x_settings.collate = t_number != 0;
        else if (t_key == "duplex" && t_number <= 2)
            x_settings.duplex = uint32_t(t_number);
        else if (t_key == "color" && t_number <= 1)
            x_settings.color = t_number != 0;
        else
            return false;
    }
    return true;
}

namespace
{

// [SECTION] Printer

class TsCupsPrinter : public TsPrinter
{
public:
    TsCupsPrinter() = default;
    ~TsCupsPrinter() override
    {
        AbandonJobFiles();
        Finalize();
    }

protected:
    void DoInitialize() override
    {
        m_valid = false;
        m_name.clear();
        (void)Select("", nullptr); // no service, or no default, leaves no printer
    }

    void DoFinalize() override
    {
        m_valid = false;
        m_name.clear();
    }

    bool DoReset(TsStringRef p_name) override
    {
        char *t_name = nullptr;
        if (!TsStringConvertToUTF8String(p_name != nullptr ? p_name : kTsEmptyString, t_name))
            return false;
        bool t_selected = Select(t_name, nullptr);
        TsMemoryDeallocate(t_name);
        return t_selected;
    }

    bool DoResetSettings(TsDataRef p_settings) override
    {
        if (p_settings == nullptr || TsDataGetLength(p_settings) == 0)
            return Select("", nullptr);
        TsDictionary t_blob;
        if (TsDataGetLength(p_settings) > UINT32_MAX || !t_blob.Unpickle(TsDataGetBytePtr(p_settings), uint32_t(TsDataGetLength(p_settings))))
            return false;
        TsString t_name, t_lines;
        if (!t_blob.Get(kTsCupsKeyName, t_name) || !t_blob.Get(kTsCupsKeySettings, t_lines))
            return false;
        // The name ends at its NUL, which the entry must hold.
        const char *t_chars = t_name.getstring();
        if (t_name.getlength() == 0 || memchr(t_chars, '\0', t_name.getlength()) == nullptr)
            return false;
        TsSystemPrinterSettings t_settings;
        if (!TsSystemPrinterSettingsParse(t_lines.getstring(), t_lines.getlength(), t_settings))
            return false;
        return Select(t_chars, &t_settings);
    }

    void DoFetchName(TsStringRef &r_name) override
    {
        if (!m_valid || !TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_name.data()), uindex_t(m_name.size()),
                                                 kTsStringEncodingUTF8, false, r_name))
            r_name = TsValueRetain(kTsEmptyString);
    }

    void DoFetchSettings(void *&r_bytes, uindex_t &r_size) override
    {
        r_bytes = nullptr;
        r_size = 0;
        if (!m_valid)
            return;
        TsSystemPrinterSettings t_settings;
        t_settings.page_width = page_width;
        t_settings.page_height = page_height;
        t_settings.orientation = uint32_t(page_orientation);
        t_settings.page_scale = page_scale;
        t_settings.copies = job_copies;
        t_settings.collate = job_collate;
        t_settings.duplex = job_duplex;
        t_settings.color = job_color;
        std::string t_lines = TsSystemPrinterSettingsFormat(t_settings);
        TsDictionary t_blob;
        void *t_bytes = nullptr;
        uint32_t t_size = 0;
        if (!t_blob.Set(kTsCupsKeySettings, TsString(t_lines.data(), uint32_t(t_lines.size()))) ||
            !t_blob.Set(kTsCupsKeyName, TsString(m_name.c_str(), uint32_t(m_name.size() + 1))) || !t_blob.Pickle(t_bytes, t_size))
            return;
        r_bytes = t_bytes;
        r_size = t_size;
    }

    void DoResync() override
    {
        // Collate and copies the service does for every queue; colour and
        // two-sided printing when the queue says it supports them.
        uint32_t t_features = 3;
        TsRectangle t_rect = GetPageRectangle();
        const TsCupsFunctions *t_cups = TsCupsLoad();
        TsCupsDests t_dests(t_cups);
        cups_dest_t *t_dest = m_valid && !m_name.empty() ? t_dests.Find(m_name.c_str()) : nullptr;
        cups_dinfo_t *t_info = t_dest != nullptr ? t_cups->CopyDestInfo(CUPS_HTTP_DEFAULT, t_dest) : nullptr;
        if (t_info != nullptr)
        {
            if (t_cups->CheckDestSupported(CUPS_HTTP_DEFAULT, t_dest, t_info, "print-color-mode", "color"))
                t_features |= 4;
            if (t_cups->CheckDestSupported(CUPS_HTTP_DEFAULT, t_dest, t_info, "sides", "two-sided-long-edge") ||
                t_cups->CheckDestSupported(CUPS_HTTP_DEFAULT, t_dest, t_info, "sides", "two-sided-short-edge"))
                t_features |= 8;
            // The printable area: the page less the media's margins.
            cups_size_t t_size;
            if (t_cups->GetDestMediaBySize(CUPS_HTTP_DEFAULT, t_dest, t_info, int(lround(page_width / kTsCupsPointsPerHundredthMm)),
                                           int(lround(page_height / kTsCupsPointsPerHundredthMm)), CUPS_MEDIA_FLAGS_DEFAULT,
                                           &t_size))
            {
                double t_left = t_size.left * kTsCupsPointsPerHundredthMm, t_top = t_size.top * kTsCupsPointsPerHundredthMm;
                double t_right = t_size.right * kTsCupsPointsPerHundredthMm, t_bottom = t_size.bottom * kTsCupsPointsPerHundredthMm;
                bool t_turned = page_orientation == kTsPrinterOrientationLandscape ||
                                page_orientation == kTsPrinterOrientationReverseLandscape;
                if (t_turned)
                {
                    double t_swap = t_left;
                    t_left = t_top;
                    t_top = t_right;
                    t_right = t_bottom;
                    t_bottom = t_swap;
                }
                int32_t t_x = int32_t(floor(t_left)), t_y = int32_t(floor(t_top));
                int32_t t_width = int32_t(ceil(t_rect.width - t_right)) - t_x, t_height = int32_t(ceil(t_rect.height - t_bottom)) - t_y;
                if (t_width > 0 && t_height > 0)
                    t_rect = TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_width), uint16_t(t_height)};
            }
            t_cups->FreeDestInfo(t_info);
        }
        SetDeviceRectangle(t_rect);
        SetDeviceFeatures(t_features);
    }

    TsPrinterDialogResult DoPrinterSetup(bool p_as_sheet) override { return RunDialog(kTsPrinterDialogKindPrinter, p_as_sheet); }
    TsPrinterDialogResult DoPageSetup(bool p_as_sheet) override { return RunDialog(kTsPrinterDialogKindPageSetup, p_as_sheet); }

    TsPrinterResult DoBeginPrint(TsStringRef p_job_name, TsPrinterDevice *&r_device) override
    {
        r_device = nullptr;
        AbandonJobFiles();
        if (!m_valid)
            return kTsPrinterResultFailed;
        bool t_to_file = GetDeviceOutputType() == kTsPrinterOutputTypeFile;
        // Without a previewer the preview output prints nothing.
        if (GetDeviceOutputType() == kTsPrinterOutputTypePreview)
            return kTsPrinterResultFailed;
        if (!t_to_file)
        {
            // A queue that went, or that refuses jobs, fails the job before
            // anything is drawn.
            const TsCupsFunctions *t_cups = TsCupsLoad();
            TsCupsDests t_dests(t_cups);
            cups_dest_t *t_dest = m_name.empty() ? nullptr : t_dests.Find(m_name.c_str());
            if (t_dest == nullptr)
                return kTsPrinterResultFailed;
            const char *t_accepting = t_cups->GetOption("printer-is-accepting-jobs", t_dest->num_options, t_dest->options);
            if (t_accepting != nullptr && strcasecmp(t_accepting, "false") == 0)
                return kTsPrinterResultFailed;
        }
        char *t_title = nullptr;
        if (!TsStringConvertToUTF8String(p_job_name != nullptr ? p_job_name : kTsEmptyString, t_title))
            return kTsPrinterResultFailed;
        m_job_title = t_title;
        TsMemoryDeallocate(t_title);
        std::string t_path;
        if (t_to_file)
        {
            char *t_location = nullptr;
            if (GetDeviceOutputLocation() == nullptr || !TsStringConvertToUTF8String(GetDeviceOutputLocation(), t_location))
                return kTsPrinterResultFailed;
            t_path = t_location;
            TsMemoryDeallocate(t_location);
        }
        else
        {
            // The job's file lives in a folder of its own, private to this
            // process, until the service has taken it.
            const char *t_temporary = getenv("TMPDIR");
            std::string t_folder = std::string(t_temporary != nullptr && *t_temporary == '/' ? t_temporary : "/tmp") + "/print.XXXXXX";
            if (mkdtemp(&t_folder[0]) == nullptr)
                return kTsPrinterResultFailed;
            m_job_folder = t_folder;
            t_path = t_folder + "/job.pdf";
        }
        TsPdfPrinterDevice *t_device = new (std::nothrow) TsPdfPrinterDevice(this);
        if (t_device == nullptr)
        {
            AbandonJobFiles();
            return kTsPrinterResultFailed;
        }
        TsPrinterResult t_result = t_device->Start(t_path.c_str(), m_job_title.c_str());
        if (t_result != kTsPrinterResultSuccess)
        {
            delete t_device;
            AbandonJobFiles();
            return t_result;
        }
        m_job_file = t_to_file ? std::string() : t_path;
        r_device = t_device;
        return kTsPrinterResultSuccess;
    }

    TsPrinterResult DoEndPrint(TsPrinterDevice *p_device) override
    {
        TsPdfPrinterDevice *t_device = static_cast<TsPdfPrinterDevice *>(p_device);
        TsPrinterResult t_result = t_device->IsCancelled() ? kTsPrinterResultCancel
                                   : t_device->Error() != nullptr ? kTsPrinterResultFailed
                                                                  : t_device->Finish();
        delete t_device;
        if (t_result == kTsPrinterResultSuccess && !m_job_file.empty())
            t_result = Submit();
        AbandonJobFiles();
        return t_result;
    }

private:
    // Makes [p_name] (empty: the default printer, or none) the printer, and
    // reads its defaults, or [p_settings] when given, into the engine's
    // settings. False, with nothing changed, for a name the service does not
    // know.
    bool Select(const char *p_name, const TsSystemPrinterSettings *p_settings)
    {
        const TsCupsFunctions *t_cups = TsCupsLoad();
        TsCupsDests t_dests(t_cups);
        cups_dest_t *t_dest = t_dests.Find(p_name);
        if (t_dest == nullptr && *p_name != '\0')
            return false;
        m_valid = true;
        m_name = t_dest != nullptr ? t_dest->name : "";
        TsSystemPrinterSettings t_settings;
        if (p_settings != nullptr)
            t_settings = *p_settings;
        else if (t_dest != nullptr)
        {
            // The queue's defaults: its default media, and the options its
            // owner set for it.
            t_settings.page_width = page_width;
            t_settings.page_height = page_height;
            int t_width = 0, t_length = 0;
            cups_dinfo_t *t_info = t_cups->CopyDestInfo(CUPS_HTTP_DEFAULT, t_dest);
            // The media the queue names as its default, at that name's
            // standard size; else the size the library derives from the
            // queue's media records.
            ipp_attribute_t *t_default = t_info != nullptr ? t_cups->FindDestDefault(CUPS_HTTP_DEFAULT, t_dest, t_info, "media") : nullptr;
            const char *t_media = t_default != nullptr ? t_cups->GetString(t_default, 0, nullptr) : nullptr;
            pwg_media_t *t_known = t_media != nullptr ? t_cups->MediaForPWG(t_media) : nullptr;
            cups_size_t t_size;
            if (t_known != nullptr)
            {
                t_width = t_known->width;
                t_length = t_known->length;
            }
            else if (t_info != nullptr && t_cups->GetDestMediaDefault(CUPS_HTTP_DEFAULT, t_dest, t_info, CUPS_MEDIA_FLAGS_DEFAULT, &t_size))
            {
                t_width = t_size.width;
                t_length = t_size.length;
            }
            if (t_width > 0 && t_length > 0)
            {
                // Sizes are kept in hundredths of a millimetre: the nearest
                // point gives the sizes papers are known by (A4's 595 by 842).
                t_settings.page_width = int32_t(lround(t_width * kTsCupsPointsPerHundredthMm));
                t_settings.page_height = int32_t(lround(t_length * kTsCupsPointsPerHundredthMm));
            }
            if (t_info != nullptr)
                t_cups->FreeDestInfo(t_info);
            const char *t_copies = t_cups->GetOption("copies", t_dest->num_options, t_dest->options);
            if (t_copies != nullptr && atoi(t_copies) >= 1)
                t_settings.copies = uint32_t(atoi(t_copies));
            const char *t_collate = t_cups->GetOption("collate", t_dest->num_options, t_dest->options);
            t_settings.collate = t_collate != nullptr && strcasecmp(t_collate, "true") == 0;
            t_settings.duplex = TsCupsSidesFromName(t_cups->GetOption("sides", t_dest->num_options, t_dest->options));
            t_settings.orientation =
                uint32_t(TsCupsOrientationFromCode(t_cups->GetOption("orientation-requested", t_dest->num_options, t_dest->options)));
        }
        else
        {
            t_settings.page_width = page_width;
            t_settings.page_height = page_height;
        }
        page_width = t_settings.page_width;
        page_height = t_settings.page_height;
        page_orientation = TsPrinterOrientation(t_settings.orientation);
        page_scale = t_settings.page_scale;
        job_copies = t_settings.copies;
        job_collate = t_settings.collate;
        job_duplex = t_settings.duplex;
        job_color = t_settings.color;
        (void)SetJobRanges(0, nullptr); // all pages: no allocation
        SetDeviceOutput(kTsPrinterOutputTypeDevice, nullptr);
        return true;
    }

    // Shows the system dialog of [p_kind] over the current settings and
    // takes what the user accepted: the printer dialog's queue, options
    // and output file, the page setup dialog's paper and orientation.
    TsPrinterDialogResult RunDialog(TsPrinterDialogKind p_kind, bool p_as_sheet)
    {
        if (!m_valid || Tsprinterrundialoghook == nullptr)
            return kTsPrinterDialogResultUnavailable;
        TsPrinterDialogSettings t_settings = {};
        snprintf(t_settings.printer, sizeof(t_settings.printer), "%s", m_name.c_str());
        if (GetDeviceOutputType() == kTsPrinterOutputTypeFile && GetDeviceOutputLocation() != nullptr)
        {
            char *t_location = nullptr;
            if (TsStringConvertToUTF8String(GetDeviceOutputLocation(), t_location))
                snprintf(t_settings.output_file, sizeof(t_settings.output_file), "%s", t_location);
            TsMemoryDeallocate(t_location);
        }
        t_settings.copies = job_copies;
        t_settings.collate = job_collate;
        t_settings.duplex = job_duplex;
        t_settings.orientation = uint32_t(page_orientation);
        t_settings.paper_width = page_width;
        t_settings.paper_height = page_height;
        t_settings.scale = page_scale;
        uint32_t t_state = Tsprinterrundialoghook(p_kind, p_as_sheet, t_settings);
        if (t_state == 1)
            return kTsPrinterDialogResultUnavailable;
        if (t_state != 2)
            return kTsPrinterDialogResultCancelled;
        TsSystemPrinterSettings t_chosen;
        t_chosen.page_width = t_settings.paper_width >= 1 && t_settings.paper_width <= 65535 ? t_settings.paper_width : page_width;
        t_chosen.page_height = t_settings.paper_height >= 1 && t_settings.paper_height <= 65535 ? t_settings.paper_height : page_height;
        t_chosen.orientation = t_settings.orientation <= 3 ? t_settings.orientation : uint32_t(page_orientation);
        if (p_kind == kTsPrinterDialogKindPageSetup)
        {
            page_width = t_chosen.page_width;
            page_height = t_chosen.page_height;
            page_orientation = TsPrinterOrientation(t_chosen.orientation);
            return kTsPrinterDialogResultDone;
        }
        t_chosen.page_scale = t_settings.scale > 0 && t_settings.scale < 1000 ? t_settings.scale : page_scale;
        t_chosen.copies = t_settings.copies >= 1 ? t_settings.copies : 1;
        t_chosen.collate = t_settings.collate;
        t_chosen.duplex = t_settings.duplex <= 2 ? t_settings.duplex : 0;
        t_chosen.color = job_color;
        t_settings.printer[sizeof(t_settings.printer) - 1] = '\0';
        t_settings.output_file[sizeof(t_settings.output_file) - 1] = '\0';
        // A queue the service does not know (the dialog's own file
        // printer) keeps the current queue; the choice is still taken.
        if (!Select(t_settings.printer, &t_chosen))
            (void)Select(m_name.c_str(), &t_chosen); // failing both, the settings keep the printer they had
        if (t_settings.output_file[0] != '\0')
        {
            TsStringRef t_path = nullptr;
            if (TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_settings.output_file), uindex_t(strlen(t_settings.output_file)),
                                        kTsStringEncodingUTF8, false, t_path))
            {
                SetDeviceOutput(kTsPrinterOutputTypeFile, t_path);
                TsValueRelease(t_path);
            }
        }
        return kTsPrinterDialogResultDone;
    }

    // Hands the job's finished file to the queue with the job's options.
    TsPrinterResult Submit()
    {
        const TsCupsFunctions *t_cups = TsCupsLoad();
        if (t_cups == nullptr)
            return kTsPrinterResultFailed;
        TsCupsDests t_dests(t_cups);
        cups_dest_t *t_dest = t_dests.Find(m_name.c_str());
        if (t_dest == nullptr)
            return kTsPrinterResultFailed;
        int t_count = 0;
        cups_option_t *t_options = nullptr;
        char t_number[32];
        snprintf(t_number, sizeof(t_number), "%u", job_copies < 1 ? 1u : job_copies);
        t_count = t_cups->AddOption("copies", t_number, t_count, &t_options);
        t_count = t_cups->AddOption("collate", job_collate ? "true" : "false", t_count, &t_options);
        t_count = t_cups->AddOption("sides", TsCupsSidesName(job_duplex), t_count, &t_options);
        snprintf(t_number, sizeof(t_number), "%d", TsCupsOrientationCode(page_orientation));
        t_count = t_cups->AddOption("orientation-requested", t_number, t_count, &t_options);
        t_count = t_cups->AddOption("print-color-mode", job_color ? "color" : "monochrome", t_count, &t_options);
        // The paper: the standard media of the page's size when there is
        // one, else a custom size in points.
        std::string t_media;
        pwg_media_t *t_known = t_cups->MediaForSize(int(lround(page_width / kTsCupsPointsPerHundredthMm)),
                                                    int(lround(page_height / kTsCupsPointsPerHundredthMm)));
        if (t_known != nullptr && t_known->pwg != nullptr && strncmp(t_known->pwg, "custom_", 7) != 0)
            t_media = t_known->pwg;
        else
        {
            char t_custom[64];
            snprintf(t_custom, sizeof(t_custom), "Custom.%dx%d", page_width, page_height);
            t_media = t_custom;
        }
        t_count = t_cups->AddOption("media", t_media.c_str(), t_count, &t_options);
        int t_job = t_cups->PrintFile2(CUPS_HTTP_DEFAULT, t_dest->name, m_job_file.c_str(),
                                       m_job_title.empty() ? "untitled" : m_job_title.c_str(), t_count, t_options);
        t_cups->FreeOptions(t_count, t_options);
        return t_job > 0 ? kTsPrinterResultSuccess : kTsPrinterResultFailed;
    }

    // Removes the job's file and folder, when there are any.
    void AbandonJobFiles()
    {
        if (!m_job_file.empty())
            (void)unlink(m_job_file.c_str()); // a file already gone is what is wanted
        if (!m_job_folder.empty())
            (void)rmdir(m_job_folder.c_str()); // likewise
        m_job_file.clear();
        m_job_folder.clear();
    }

    bool m_valid = false;      // a printing service was asked (the printer may still be none)
    std::string m_name;        // the queue, empty for none
    std::string m_job_title;   // the running job's title (UTF-8)
    std::string m_job_folder;  // the running job's private folder, or empty
    std::string m_job_file;    // the finished file to hand to the queue, or empty
};

} // namespace

TsPrinter *TsCreateSystemPrinter()
{
    return new (std::nothrow) TsCupsPrinter();
}

bool TsListSystemPrinters(TsStringRef &r_list)
{
    const TsCupsFunctions *t_cups = TsCupsLoad();
    if (t_cups == nullptr)
        return false;
    TsCupsDests t_dests(t_cups);
    std::string t_names;
    for (int i = 0; i < t_dests.count; i++)
    {
        if (t_dests.dests[i].instance != nullptr)
            continue;
        if (!t_names.empty())
            t_names += '\n';
        t_names += t_dests.dests[i].name;
    }
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_names.data()), uindex_t(t_names.size()),
                                   kTsStringEncodingUTF8, false, r_list);
}
