// The engine's side of the system dialogs without a display: what legacy
// filters, type descriptions and initial paths mean, and dialogs that
// cannot be shown choosing nothing.

#include "platform/dialogs.h"
#include "platform/headless/headless.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

// The caller owns the result and must release it. The text ends at its first zero byte because the
// length comes from strlen. EXPECT is used since a function that returns a value cannot contain an
// ASSERT.
TsStringRef Str(const char *p_utf8)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8), uindex_t(strlen(p_utf8)),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

// Null is written as "(null)", which lets the tables below tell a missing string from an empty
// one. The argument stays the caller's to release; only the encoded data is released here, after
// its bytes are copied.
std::string Utf8(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "(null)";
    TsDataRef t_data = nullptr;
    EXPECT_TRUE(TsStringEncode(p_string, kTsStringEncodingUTF8, false, t_data));
    std::string t_text(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
    TsValueRelease(t_data);
    return t_text;
}

class DialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Each start-up call is skipped when its global shows that it has already been made, so
        // the suite can share a process with others that start the same things.
        ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize());
        ASSERT_TRUE(Tssystem != nullptr || TsS_init());
    }
    void SetUp() override { ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend())); }
    void TearDown() override { ASSERT_TRUE(TsPlatformSetBackend(nullptr)); }
};

} // namespace

// The filter is cut into groups of four characters, and a remainder shorter than four is dropped:
// "TEXTPICTabc" gives TEXT and PICT and loses "abc". With no whole group the call still succeeds,
// but the description is null. The accented row shows that characters are counted, not bytes.
TEST_F(DialogsTest, ALegacyFilterBecomesOneDescriptionOfWholeGroups)
{
    const struct
    {
        const char *filter;
        const char *description;
    } t_cases[] = {
        {"TEXT", "||TEXT"}, {"TEXTPICTabc", "||TEXT,PICT"}, {"abc", "(null)"}, {"", "(null)"},
        {"\xc3\xa9t\xc3\xa9" "a", "||\xc3\xa9t\xc3\xa9" "a"}, // four characters, six bytes
    };
    for (const auto &t_case : t_cases)
    {
        TsStringRef t_filter = Str(t_case.filter), t_description = nullptr;
        ASSERT_TRUE(TsPlatformDialogFilterToTypes(t_filter, t_description));
        EXPECT_EQ(Utf8(t_description), t_case.description) << t_case.filter;
        TsValueRelease(t_description);
        TsValueRelease(t_filter);
    }
    TsStringRef t_description = nullptr;
    // A null filter is not an error: the call returns true and gives a null description, as an
    // empty filter does.
    ASSERT_TRUE(TsPlatformDialogFilterToTypes(nullptr, t_description));
    EXPECT_EQ(t_description, nullptr);
}

// A description has up to three parts divided by "|": label, extensions, file type codes. "Text
// files|txt,TEXT|TEXT" yields the first two. Where the extensions are empty or absent the answer
// is "*", and text without any "|" is not taken as a label.
TEST_F(DialogsTest, TypeDescriptionsNameTheirLabelAndExtensions)
{
    const struct
    {
        const char *description;
        const char *label;
        const char *extensions;
    } t_cases[] = {
        {"Text files|txt,TEXT|TEXT", "Text files", "txt,TEXT"},
        {"Pictures|png,jpg", "Pictures", "png,jpg"},
        {"Everything", "", "*"},            // no "|": every file
        {"Only a label||", "Only a label", "*"},
        // File type codes alone: this platform's files carry none, so
        // every file shows rather than none.
        {"Old documents||TEXT", "Old documents", "*"},
        {"||TEXT,PICT", "", "*"},
    };
    for (const auto &t_case : t_cases)
    {
        TsStringRef t_description = Str(t_case.description), t_label = nullptr, t_extensions = nullptr;
        ASSERT_TRUE(TsPlatformDialogDescribeType(t_description, t_label, t_extensions));
        EXPECT_EQ(Utf8(t_label), t_case.label) << t_case.description;
        EXPECT_EQ(Utf8(t_extensions), t_case.extensions) << t_case.description;
        for (TsStringRef t_string : {t_description, t_label, t_extensions})
            TsValueRelease(t_string);
    }
}

TEST_F(DialogsTest, AnInitialPathGivesTheFolderAndTheProposedName)
{
    char t_folder[] = "/tmp/dialogpathsXXXXXX";
    // mkdtemp writes the name it chose over the X characters, so the array must be writable and
    // t_dir may be copied from it only afterwards.
    ASSERT_NE(mkdtemp(t_folder), nullptr);
    const std::string t_dir = t_folder;
    // A path to an existing folder is all folder. Otherwise the text after the last "/" is the
    // name, given only when saving: "new.txt" is proposed with save true and null with save false.
    // For "/top.txt" the folder is "/" rather than an empty string.
    const struct
    {
        std::string initial;
        bool save;
        std::string folder;
        std::string name;
    } t_cases[] = {
        {t_dir, false, t_dir, "(null)"},                       // an existing folder
        {t_dir, true, t_dir, "(null)"},                        // no name proposed for a folder
        {t_dir + "/new.txt", true, t_dir, "new.txt"},          // folder exists, file does not
        {t_dir + "/new.txt", false, t_dir, "(null)"},
        {"/nowhere/at/all.txt", true, "/nowhere/at", "all.txt"},
        {"/top.txt", true, "/", "top.txt"},
        {"plain.txt", true, "(null)", "plain.txt"},            // no "/": no folder
        {"", true, "(null)", "(null)"},
    };
    for (const auto &t_case : t_cases)
    {
        TsStringRef t_initial = Str(t_case.initial.c_str()), t_got_folder = nullptr, t_got_name = nullptr;
        ASSERT_TRUE(TsPlatformDialogSplitInitialPath(t_initial, t_case.save, t_got_folder, t_got_name));
        EXPECT_EQ(Utf8(t_got_folder), t_case.folder) << t_case.initial;
        EXPECT_EQ(Utf8(t_got_name), t_case.name) << t_case.initial;
        for (TsStringRef t_string : {t_initial, t_got_folder, t_got_name})
            TsValueRelease(t_string);
    }
    // The cases only name new.txt and never create it, so the folder is still empty and can be
    // removed.
    rmdir(t_folder);
}

TEST_F(DialogsTest, WithoutSystemDialogsNothingIsChosen)
{
    EXPECT_FALSE(TsPlatformHasDialogs());
    TsStringRef t_title = Str("Open"), t_stale = Str("stale");
    // Out-values are set, not released: they start as a borrowed string.
    TsStringRef t_paths = t_stale, t_type = t_stale;
    EXPECT_EQ(TsA_file(t_title, nullptr, nullptr, nullptr, kTsDialogOptionMultiple, t_paths, t_type), 0u);
    EXPECT_EQ(t_paths, nullptr);
    EXPECT_EQ(t_type, nullptr);
    EXPECT_EQ(TsA_folder(t_title, nullptr, nullptr, 0, t_paths, t_type), 0u);
    EXPECT_EQ(t_paths, nullptr);
    TsColor t_color = {0, 1, 2, 3, 0};
    bool t_chosen = true;
    // The call succeeds although nothing was chosen; t_chosen, set to true beforehand, carries the
    // answer. The colour keeps its own red of 1 and does not take the 9 of the initial colour
    // passed in.
    EXPECT_TRUE(TsA_color(t_title, TsColor{0, 9, 9, 9, 0}, false, t_chosen, t_color));
    EXPECT_FALSE(t_chosen);
    EXPECT_EQ(t_color.red, 1);
    // No screen snapshot without a window system either.
    TsGRaster t_bitmap = {kTsGRasterFormatA8, 3, 3, 3, nullptr};
    // The width of 3 is there to be compared: a failed snapshot must leave the caller's raster as
    // it was.
    EXPECT_FALSE(TsPlatformScreenSnapshotFor(TsRectangle{0, 0, 10, 10}, 0, nullptr, t_bitmap));
    EXPECT_EQ(t_bitmap.width, 3u);
    TsValueRelease(t_title);
    TsValueRelease(t_stale);
}
