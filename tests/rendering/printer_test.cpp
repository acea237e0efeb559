// The printer's dialog answers and reset, the system printer's settings
// lines (good, malformed and cut short), and the system printer on a
// machine whose printing service does not answer: no printers, an unknown
// name refused, jobs that fail, its own settings blob read back.

#include "rendering/printer.h"
#include "rendering/system_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// A printer whose dialogs answer what a test says and that counts how
// often its device was set up.
class ScriptedPrinter : public TsPrinter
{
public:
    TsPrinterDialogResult dialog = kTsPrinterDialogResultDone;
    int initialized = 0;

protected:
    void DoInitialize() override { initialized++; }
    void DoFinalize() override {}
    bool DoReset(TsStringRef) override { return true; }
    bool DoResetSettings(TsDataRef) override { return true; }
    void DoFetchName(TsStringRef &r_name) override { r_name = TsValueRetain(kTsEmptyString); }
    void DoFetchSettings(void *&r_bytes, uindex_t &r_size) override
    {
        r_bytes = nullptr;
        r_size = 0;
    }
    void DoResync() override {}
    TsPrinterDialogResult DoPrinterSetup(bool) override { return dialog; }
    TsPrinterDialogResult DoPageSetup(bool) override { return dialog; }
    TsPrinterResult DoBeginPrint(TsStringRef, TsPrinterDevice *&r_device) override
    {
        r_device = nullptr;
        return kTsPrinterResultFailed;
    }
    TsPrinterResult DoEndPrint(TsPrinterDevice *) override { return kTsPrinterResultFailed; }
};

TEST(Printer, DialogResultsBecomeTheTextsScriptsSee)
{
    ScriptedPrinter t_printer;
    t_printer.Initialize();
    const struct
    {
        TsPrinterDialogResult result;
        const char *text;
    } kCases[] = {{kTsPrinterDialogResultDone, ""},
                  {kTsPrinterDialogResultCancelled, "cancel"},
                  {kTsPrinterDialogResultUnavailable, "unable to open dialog"}};
    for (const auto &t_case : kCases)
    {
        t_printer.dialog = t_case.result;
        EXPECT_STREQ(t_printer.ChoosePrinter(false), t_case.text);
        EXPECT_STREQ(t_printer.ChoosePaper(true), t_case.text);
    }
    // A printer without dialogs of its own cannot open them.
    TsNullPrinter t_null;
    t_null.Initialize();
    EXPECT_STREQ(t_null.ChoosePrinter(false), "unable to open dialog");
}

TEST(Printer, ResetRestoresTheDefaultsAndSetsTheDeviceUpAgain)
{
    ScriptedPrinter t_printer;
    t_printer.Initialize();
    EXPECT_EQ(t_printer.initialized, 1);
    t_printer.page_width = 595;
    t_printer.job_copies = 4;
    t_printer.Reset();
    EXPECT_EQ(t_printer.initialized, 2);
    EXPECT_EQ(t_printer.page_width, 612);
    EXPECT_EQ(t_printer.job_copies, 1u);
}

TEST(SystemPrinterSettings, LinesReadBackWhatWasWritten)
{
    TsSystemPrinterSettings t_settings;
    t_settings.page_width = 595;
    t_settings.page_height = 842;
    t_settings.orientation = 3;
    t_settings.page_scale = 0.75;
    t_settings.copies = 12;
    t_settings.collate = true;
    t_settings.duplex = 1;
    t_settings.color = false;
    std::string t_lines = TsSystemPrinterSettingsFormat(t_settings);
    TsSystemPrinterSettings t_read;
    ASSERT_TRUE(TsSystemPrinterSettingsParse(t_lines.data(), uint32_t(t_lines.size()), t_read));
    EXPECT_EQ(t_read.page_width, 595);
    EXPECT_EQ(t_read.page_height, 842);
    EXPECT_EQ(t_read.orientation, 3u);
    EXPECT_EQ(t_read.page_scale, 0.75);
    EXPECT_EQ(t_read.copies, 12u);
    EXPECT_TRUE(t_read.collate);
    EXPECT_EQ(t_read.duplex, 1u);
    EXPECT_FALSE(t_read.color);
    // No lines keep every value.
    TsSystemPrinterSettings t_empty;
    EXPECT_TRUE(TsSystemPrinterSettingsParse("", 0, t_empty));
    EXPECT_EQ(t_empty.copies, 1u);
}

TEST(SystemPrinterSettings, DamagedLinesAreRefused)
{
    const char *kBad[] = {
        "paper=612x792",          // the last line has no line feed
        "paper=612x\n",           // no height
        "paper=0x792\n",          // a side below one point
        "paper=70000x792\n",      // a side past 65535
        "paper=612x792x1\n",      // more after the height
        "scale=-1\n",             // a scale that is not above 0
        "scale=x\n",              // not a number
        "copies=0\n",             // no copies
        "copies=-3\n",            // a sign
        "copies=10000\n",         // past the limit
        "orientation=4\n",        // no such orientation
        "duplex=3\n",             // no such duplex
        "collate=2\n",            // not a flag
        "colour=1\n",             // an unknown key
        "copies\n",               // no value
        "copies=2\ncopies=2",     // cut short within the second line
    };
    for (const char *t_text : kBad)
    {
        TsSystemPrinterSettings t_settings;
        EXPECT_FALSE(TsSystemPrinterSettingsParse(t_text, uint32_t(strlen(t_text)), t_settings)) << t_text;
    }
    // A NUL within a line is part of its value, which then does not read.
    const char t_nul[] = "copies=2\0\n";
    TsSystemPrinterSettings t_settings;
    EXPECT_FALSE(TsSystemPrinterSettingsParse(t_nul, uint32_t(sizeof(t_nul) - 1), t_settings));
}

// The system printer with a service that does not answer: CUPS_SERVER
// names a socket nobody listens on, before the library is first asked.
class SystemPrinterWithoutService : public ::testing::Test
{
protected:
    void SetUp() override { setenv("CUPS_SERVER", "/nonexistent/engine-test/cups.sock", 1); }
};

std::string TextOf(TsStringRef p_string)
{
    char *t_text = nullptr;
    if (p_string == nullptr || !TsStringConvertToUTF8String(p_string, t_text))
        return "(none)";
    std::string t_result = t_text;
    TsMemoryDeallocate(t_text);
    return t_result;
}

TEST_F(SystemPrinterWithoutService, HasNoPrintersAndItsJobsFail)
{
    TsStringRef t_list = nullptr;
    ASSERT_TRUE(TsListSystemPrinters(t_list)) << "the printing service's library is missing";
    EXPECT_EQ(TextOf(t_list), "");
    TsValueRelease(t_list);

    TsPrinter *t_printer = TsCreateSystemPrinter();
    ASSERT_NE(t_printer, nullptr);
    t_printer->Initialize();
    TsStringRef t_name = nullptr;
    t_printer->GetDeviceName(t_name);
    EXPECT_EQ(TextOf(t_name), "");
    TsValueRelease(t_name);

    TsStringRef t_wanted = nullptr, t_result = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("Office", t_wanted));
    ASSERT_TRUE(t_printer->SetDeviceName(t_wanted, t_result));
    EXPECT_EQ(TextOf(t_result), "unknown printer");
    TsValueRelease(t_wanted);
    TsValueRelease(t_result);

    // No queue to print to: the job fails as it opens.
    EXPECT_STREQ(t_printer->Open(false, nullptr), "printing failed");
    EXPECT_STREQ(t_printer->Close(), "printing failed");
    EXPECT_EQ(t_printer->GetDeviceFeatures(), 3u); // collate and copies

    // Its own blob reads back; a blob of another kind does not.
    t_printer->job_copies = 5;
    TsDataRef t_blob = nullptr;
    ASSERT_TRUE(t_printer->CopyDeviceSettings(t_blob));
    EXPECT_GT(TsDataGetLength(t_blob), 12u);
    t_printer->job_copies = 1;
    EXPECT_TRUE(t_printer->SetDeviceSettings(t_blob, t_result));
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(t_printer->job_copies, 5u);
    TsDataRef t_other = nullptr;
    ASSERT_TRUE(TsDataCreateWithBytes(TsDataGetBytePtr(t_blob), TsDataGetLength(t_blob) - 1, t_other));
    EXPECT_FALSE(t_printer->SetDeviceSettings(t_other, t_result));
    EXPECT_EQ(TextOf(t_result), "unknown printer");
    EXPECT_EQ(t_printer->job_copies, 5u);
    TsValueRelease(t_result);
    TsValueRelease(t_other);
    TsValueRelease(t_blob);
    delete t_printer;
}

} // namespace
