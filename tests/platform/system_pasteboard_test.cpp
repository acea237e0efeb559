// The engine's side of the clipboard and of drops over the headless seam:
// which transfer types another application's flavours become and what
// their data converts to, the engine's pasteboards offered as flavours and
// converted only when pasted elsewhere, clipboard ownership, the clipboard
// data of the transfer layer over a screen with a system clipboard, and a
// drop read as files.

#include "objects/templates.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "platform/system_pasteboard.h"
#include "startup/transfer_data.h"
#include "startup/uidc.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The UTF-16 in host order of a UTF-8 literal, as the engine keeps text.
std::string Utf16(const char *p_utf8)
{
    TsAutoStringRef t_string;
    TsAutoValueRef<__TsData> t_data;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8), uindex_t(strlen(p_utf8)),
                                        kTsStringEncodingUTF8, false, t_string.Out()));
    EXPECT_TRUE(TsStringEncode(t_string, kTsStringEncodingUTF16, false, t_data.Out()));
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
}

std::string Bytes(TsValueRef p_value)
{
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeData)
        return "(not data)";
    TsDataRef t_data = static_cast<TsDataRef>(p_value);
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
}

std::string Utf8Of(TsValueRef p_value)
{
    if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeString)
        return "(not a string)";
    TsAutoValueRef<__TsData> t_data;
    EXPECT_TRUE(TsStringEncode(static_cast<TsStringRef>(p_value), kTsStringEncodingUTF8, false, t_data.Out()));
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
}

std::vector<uint32_t> Types(TsPasteboard *p_pasteboard, bool &r_ok)
{
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    r_ok = p_pasteboard->Query(t_types, t_count);
    return std::vector<uint32_t>(t_types, t_types + (r_ok ? t_count : 0));
}

// What another application pastes from the clipboard in [flavor]; "(none)"
// when nothing comes.
std::string Paste(TsPlatformPasteboardFlavor p_flavor)
{
    void *t_bytes = nullptr;
    size_t t_length = 0;
    if (!TsPlatformHeadlessGetClipboardData(p_flavor, t_bytes, t_length))
        return "(none)";
    std::string t_text(static_cast<char *>(t_bytes), t_length);
    TsMemoryDeallocate(t_bytes);
    return t_text;
}

TsDataRef MakeData(const std::string &p_bytes)
{
    TsDataRef t_data = nullptr;
    EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(p_bytes.data()), uindex_t(p_bytes.size()), t_data));
    return t_data;
}

TsStringRef MakeString(const char *p_utf8)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8), uindex_t(strlen(p_utf8)),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

// A screen whose clipboard is the system's, as the desktop screen's is.
class ClipboardScreen : public TsUIDC
{
public:
    bool ownsclipboard() override { return TsSystemClipboardIsOwned(); }
    bool setclipboard(TsPasteboard *p_pasteboard) override { return TsSystemClipboardSet(p_pasteboard); }
    TsPasteboard *getclipboard() override { return TsSystemClipboardGet(); }
};

// Drops read what was dropped as files through the engine's pasteboard.
std::vector<std::string> s_dropped;

void DropEnter(TsPlatformWindowRef, TsPlatformPasteboardRef p_pasteboard, TsPlatformDragOperation &r_operation)
{
    TsPasteboard *t_pasteboard = nullptr;
    ASSERT_TRUE(TsSystemPasteboardCreate(p_pasteboard, t_pasteboard));
    Tsdragdata->SetTarget(t_pasteboard);
    t_pasteboard->Release();
    r_operation = kTsPlatformDragOperationCopy;
}

void DropMove(TsPlatformWindowRef, TsPoint, TsPlatformDragOperation &r_operation)
{
    r_operation = kTsPlatformDragOperationCopy;
}

void DropDrop(TsPlatformWindowRef, bool &r_accepted)
{
    // The drag data reads its target only while the dispatcher is the drop
    // target; the test reads the target pasteboard the way it would.
    TsPlatformPasteboardRef t_board = nullptr;
    ASSERT_TRUE(TsPlatformGetDragboard(t_board));
    TsPasteboard *t_pasteboard = nullptr;
    ASSERT_TRUE(TsSystemPasteboardCreate(t_board, t_pasteboard));
    TsPlatformPasteboardRelease(t_board);
    TsValueRef t_files = nullptr;
    if (t_pasteboard->Fetch(kTsTransferTypeFiles, t_files))
    {
        s_dropped.push_back(Bytes(t_files));
        TsValueRelease(t_files);
        r_accepted = true;
    }
    else
    {
        s_dropped.push_back("(unreadable)");
        r_accepted = false;
    }
    t_pasteboard->Release();
    Tsdragdata->ResetTarget();
}

} // namespace

class SystemPasteboardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize()); }

    void SetUp() override
    {
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHandlers t_handlers = {};
        t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
        t_handlers.drag_enter = DropEnter;
        t_handlers.drag_move = DropMove;
        t_handlers.drag_drop = DropDrop;
        TsPlatformSetHandlers(&t_handlers);
        s_dropped.clear();
    }

    void TearDown() override
    {
        TsSystemClipboardReset();
        TsPlatformSetHandlers(nullptr);
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // The system clipboard as an engine pasteboard.
    TsPasteboard *Clipboard()
    {
        TsPasteboard *t_pasteboard = TsSystemClipboardGet();
        EXPECT_NE(t_pasteboard, nullptr);
        return t_pasteboard;
    }

    // Another application copies [items] (flavour, bytes) in this order.
    void OtherApplicationCopies(const std::vector<std::pair<TsPlatformPasteboardFlavor, std::string>> &p_items)
    {
        ASSERT_FALSE(p_items.empty());
        ASSERT_TRUE(TsPlatformHeadlessSetClipboardData(p_items[0].first, p_items[0].second.data(), p_items[0].second.size()));
        // Further flavours join the first the way the system's targets list them.
        for (size_t i = 1; i < p_items.size(); i++)
            ASSERT_TRUE(TsPlatformHeadlessAddClipboardData(p_items[i].first, p_items[i].second.data(), p_items[i].second.size()));
    }
};

// [SECTION] Another application's clipboard

TEST_F(SystemPasteboardTest, FlavoursOnOfferBecomeTransferTypesInTheirOrderOfPreference)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<TsPlatformPasteboardFlavor, std::string>> items;
        std::vector<uint32_t> types;
    };
    const Case t_cases[] = {
        {"objects come first, with an image", {{kTsPlatformPasteboardFlavorPNG, "\x89PNG"}, {kTsPlatformPasteboardFlavorObjects, "pickle"}},
         {kTsTransferTypeObjects, kTsTransferTypeImage}},
        {"files before text", {{kTsPlatformPasteboardFlavorUTF8, "a"}, {kTsPlatformPasteboardFlavorFiles, "/tmp/a"}},
         {kTsTransferTypeFiles}},
        {"plain text is unicode", {{kTsPlatformPasteboardFlavorUTF8, "a"}}, {kTsTransferTypeUnicode}},
        {"text before an image", {{kTsPlatformPasteboardFlavorGIF, "GIF89a"}, {kTsPlatformPasteboardFlavorUTF8, "a"}},
         {kTsTransferTypeUnicode}},
        {"RTF alone is styles", {{kTsPlatformPasteboardFlavorRTF, "{\\rtf1 a}"}}, {kTsTransferTypeStyles}},
        {"rich text with plain text beside it is styles",
         {{kTsPlatformPasteboardFlavorHTML, "<b>a</b>"}, {kTsPlatformPasteboardFlavorUTF8, "a"}}, {kTsTransferTypeStyles}},
        {"RTF with plain text beside it is styles",
         {{kTsPlatformPasteboardFlavorUTF8, "a"}, {kTsPlatformPasteboardFlavorRTF, "{\\rtf1 a}"}}, {kTsTransferTypeStyles}},
        {"an image alone", {{kTsPlatformPasteboardFlavorJPEG, "\xff\xd8\xff"}}, {kTsTransferTypeImage}},
    };
    for (const Case &t_case : t_cases)
    {
        OtherApplicationCopies(t_case.items);
        TsPasteboard *t_pasteboard = Clipboard();
        bool t_ok = false;
        EXPECT_EQ(Types(t_pasteboard, t_ok), t_case.types) << t_case.what;
        EXPECT_TRUE(t_ok) << t_case.what;
        t_pasteboard->Release();
    }
}

TEST_F(SystemPasteboardTest, FetchedDataTakesTheEnginesForms)
{
    // Text: line endings become line feeds, the text UTF-16.
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, "caf\xc3\xa9\r\nline\rend"}});
    TsPasteboard *t_pasteboard = Clipboard();
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_value));
    EXPECT_EQ(Bytes(t_value), Utf16("caf\xc3\xa9\nline\nend"));
    TsValueRelease(t_value);
    // A type not on offer is no data.
    EXPECT_FALSE(t_pasteboard->Fetch(kTsTransferTypeImage, t_value));
    t_pasteboard->Release();

    // File paths: UTF-16 text, one path a line.
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorFiles, "/tmp/\xc3\xa9t\xc3\xa9\n/tmp/b"}});
    t_pasteboard = Clipboard();
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeFiles, t_value));
    EXPECT_EQ(Bytes(t_value), Utf16("/tmp/\xc3\xa9t\xc3\xa9\n/tmp/b"));
    TsValueRelease(t_value);
    t_pasteboard->Release();

    // Images and objects come as they are.
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorPNG, std::string("\x89PNG\r\n\x1a\n\0\1", 10)}});
    t_pasteboard = Clipboard();
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeImage, t_value));
    EXPECT_EQ(Bytes(t_value), std::string("\x89PNG\r\n\x1a\n\0\1", 10));
    TsValueRelease(t_value);
    t_pasteboard->Release();

    // Bytes that are not UTF-8 cannot be read as text.
    // Stray, overlong, surrogate, truncated and too large forms.
    for (const char *t_bad : {"\xff\xfe bad", "a\xc0\xaf", "\xed\xa0\x80", "end\xe2\x82", "\xf4\x90\x80\x80", "\x80"})
    {
        OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, t_bad}});
        t_pasteboard = Clipboard();
        EXPECT_FALSE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_value)) << t_bad;
        t_pasteboard->Release();
    }
    // The largest forms of each length are well formed.
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, "\x7f\xdf\xbf\xef\xbf\xbd\xf4\x8f\xbf\xbf"}});
    t_pasteboard = Clipboard();
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_value));
    EXPECT_EQ(Bytes(t_value), Utf16("\x7f\xdf\xbf\xef\xbf\xbd\xf4\x8f\xbf\xbf"));
    TsValueRelease(t_value);
    t_pasteboard->Release();
    // RTF and HTML are read as styles, whose text is the document's.
    const std::pair<TsPlatformPasteboardFlavor, const char *> t_rich[] = {
        {kTsPlatformPasteboardFlavorRTF, "{\\rtf1\\ansi {\\b bold} text\\par two}"},
        {kTsPlatformPasteboardFlavorHTML, "<p><b>bold</b> text</p><p>two</p>"},
    };
    for (const auto &t_case : t_rich)
    {
        OtherApplicationCopies({{t_case.first, t_case.second}});
        t_pasteboard = Clipboard();
        ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeStyles, t_value)) << t_case.second;
        TsValueRef t_text = nullptr;
        ASSERT_EQ(TsValueGetTypeCode(t_value), kTsValueTypeCodeData);
        ASSERT_TRUE(Tstransferstyleshooks.from_styles(kTsTransferTypeText, static_cast<TsDataRef>(t_value), t_text));
        EXPECT_EQ(Utf8Of(t_text), "bold text\ntwo") << t_case.second;
        TsValueRelease(t_text);
        TsValueRelease(t_value);
        t_pasteboard->Release();
    }
}

TEST_F(SystemPasteboardTest, AFetchIsCachedAndAChangedClipboardAnswersNothing)
{
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, "first"}});
    TsPasteboard *t_pasteboard = Clipboard();
    TsValueRef t_first = nullptr, t_second = nullptr;
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_first));
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_second));
    // The same value: the platform was not asked again.
    EXPECT_EQ(t_first, t_second);
    TsValueRelease(t_first);
    TsValueRelease(t_second);

    OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, "second"}});
    bool t_ok = true;
    Types(t_pasteboard, t_ok);
    EXPECT_FALSE(t_ok);
    EXPECT_FALSE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_first));
    // For good: it stays invalid.
    Types(t_pasteboard, t_ok);
    EXPECT_FALSE(t_ok);
    t_pasteboard->Release();
}

// [SECTION] The engine's clipboard

TEST_F(SystemPasteboardTest, TheEnginesTypesAreOfferedAndConvertedWhenPasted)
{
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_local, nullptr);
    TsAutoStringRef t_text(MakeString("na\xc3\xafve \xe2\x82\xac"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeText, t_text));
    TsAutoValueRef<__TsData> t_png(MakeData(std::string("\x89PNG\r\n\x1a\n", 8) + "rest"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeImage, t_png));
    TsAutoStringRef t_files(MakeString("/tmp/one\n/tmp/tw\xc3\xb6"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeFiles, t_files));
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();

    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorUTF8), "na\xc3\xafve \xe2\x82\xac");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorPNG), std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorFiles), "/tmp/one\n/tmp/tw\xc3\xb6");
    // A PNG is offered as PNG only.
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorGIF), "(none)");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorJPEG), "(none)");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorRTF), "(none)");
    EXPECT_TRUE(TsSystemClipboardIsOwned());
}

TEST_F(SystemPasteboardTest, TheEnginesStyledTextIsOfferedAsRtfAndPlainText)
{
    // Styled text is read and written through the template field.
    ASSERT_TRUE(TsObjectsCreateTemplates());
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_local, nullptr);
    // HTML is kept as styles.
    TsAutoStringRef t_html(MakeString("<p><b>bold</b> text</p><p>two</p>"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeHTML, t_html));
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(t_local->Query(t_types, t_count));
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(t_types[0], kTsTransferTypeStyles);
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();

    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorUTF8), "bold text\ntwo");
    // An RTF document that turns bold on before the bold run and off after.
    std::string t_rtf = Paste(kTsPlatformPasteboardFlavorRTF);
    EXPECT_EQ(t_rtf.compare(0, 6, "{\\rtf1"), 0) << t_rtf;
    size_t t_on = t_rtf.find("\\b "), t_run = t_rtf.find("bold"), t_off = t_rtf.find("\\b0");
    EXPECT_TRUE(t_on < t_run && t_run < t_off && t_off < t_rtf.find(" text")) << t_rtf;
    EXPECT_NE(t_rtf.find("two"), std::string::npos) << t_rtf;
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorPNG), "(none)");
    TsSystemClipboardReset();
    TsObjectsFreeTemplates();
}

TEST_F(SystemPasteboardTest, NativeTextIsOfferedAsUTF8AndImagesByTheirFormat)
{
    // Native (MacRoman) bytes: 0x8E is e acute.
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    TsAutoValueRef<__TsData> t_native(MakeData("caf\x8e"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeText, t_native));
    TsAutoValueRef<__TsData> t_gif(MakeData("GIF89a...."));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeImage, t_gif));
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorUTF8), "caf\xc3\xa9");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorGIF), "GIF89a....");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorPNG), "(none)");

    // Data in no known image format offers no image flavour at all.
    t_local = new (std::nothrow) TsLocalPasteboard();
    TsAutoValueRef<__TsData> t_junk(MakeData("not an image"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeImage, t_junk));
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();
    TsPlatformPasteboardRef t_clipboard = nullptr;
    ASSERT_TRUE(TsPlatformGetClipboard(t_clipboard));
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsPlatformPasteboardQuery(t_clipboard, t_flavors, t_count));
    EXPECT_EQ(t_count, 0u);
    TsMemoryDeleteArray(t_flavors);
    TsPlatformPasteboardRelease(t_clipboard);
}

TEST_F(SystemPasteboardTest, OwnershipEndsOnceAnotherApplicationCopies)
{
    EXPECT_FALSE(TsSystemClipboardIsOwned());
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    TsAutoStringRef t_text(MakeString("ours"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeUnicode, t_text));
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();
    EXPECT_TRUE(TsSystemClipboardIsOwned());
    EXPECT_TRUE(TsSystemClipboardIsOwned());

    OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, "theirs"}});
    EXPECT_FALSE(TsSystemClipboardIsOwned());
    // The engine's pasteboard is forgotten: nothing of it answers a paste.
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorUTF8), "theirs");
}

TEST_F(SystemPasteboardTest, TheClipboardDataRoundTripsThroughTheSystemClipboard)
{
    ClipboardScreen t_screen;
    TsUIDC *t_old = Tsscreen;
    Tsscreen = &t_screen;

    // A string stored as text is kept as unicode and read back as text.
    TsAutoStringRef t_text(MakeString("line one\nline \xe2\x82\xac"));
    ASSERT_TRUE(Tsclipboarddata->Store(kTsTransferTypeText, t_text));
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorUTF8), "line one\nline \xe2\x82\xac");
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(Tsclipboarddata->Fetch(kTsTransferTypeText, t_value));
    EXPECT_EQ(Utf8Of(t_value), "line one\nline \xe2\x82\xac");
    TsValueRelease(t_value);
    EXPECT_TRUE(Tsclipboarddata->Contains(kTsTransferTypeUnicode, false));
    EXPECT_FALSE(Tsclipboarddata->Contains(kTsTransferTypeImage, true));

    // Another application's text is read through the system pasteboard.
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorUTF8, "from elsewhere"}});
    ASSERT_TRUE(Tsclipboarddata->Fetch(kTsTransferTypeText, t_value));
    EXPECT_EQ(Utf8Of(t_value), "from elsewhere");
    TsValueRelease(t_value);

    // Files read as text are the path list.
    OtherApplicationCopies({{kTsPlatformPasteboardFlavorFiles, "/a/b\n/c"}});
    EXPECT_TRUE(Tsclipboarddata->Contains(kTsTransferTypeFiles, false));
    ASSERT_TRUE(Tsclipboarddata->Fetch(kTsTransferTypeText, t_value));
    EXPECT_EQ(Utf8Of(t_value), "/a/b\n/c");
    TsValueRelease(t_value);

    // Stores inside a batch are published once, together.
    Tsclipboarddata->Open();
    TsAutoStringRef t_first(MakeString("batched"));
    ASSERT_TRUE(Tsclipboarddata->Store(kTsTransferTypeUnicode, t_first));
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorFiles), "/a/b\n/c");
    TsAutoValueRef<__TsData> t_png(MakeData(std::string("\x89PNG\r\n\x1a\n", 8)));
    ASSERT_TRUE(Tsclipboarddata->Store(kTsTransferTypeImage, t_png));
    ASSERT_TRUE(Tsclipboarddata->Close());
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorUTF8), "batched");
    EXPECT_EQ(Paste(kTsPlatformPasteboardFlavorPNG), std::string("\x89PNG\r\n\x1a\n", 8));

    Tsscreen = t_old;
}

TEST_F(SystemPasteboardTest, TheBareScreenHasNoClipboard)
{
    TsUIDC t_screen;
    TsUIDC *t_old = Tsscreen;
    Tsscreen = &t_screen;
    EXPECT_FALSE(Tsclipboarddata->Lock());
    TsAutoStringRef t_text(MakeString("x"));
    EXPECT_FALSE(Tsclipboarddata->Store(kTsTransferTypeText, t_text));
    TsValueRef t_value = nullptr;
    EXPECT_FALSE(Tsclipboarddata->Fetch(kTsTransferTypeText, t_value));
    Tsscreen = t_old;
}

// [SECTION] Drops and drags

TEST_F(SystemPasteboardTest, ADroppedFileArrivesAsAPathAndAnUnreadableOneDoesNot)
{
    TsPlatformWindowRef t_window = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_window));
    TsPlatformSetWindowContentRect(t_window, TsRectangle{0, 0, 100, 100});
    TsPlatformShowWindow(t_window);
    auto t_pump = [] {
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    };
    t_pump();

    const std::string t_paths[] = {"/tmp/dropped file.txt", "/tmp/\xff\xfe"};
    for (const std::string &t_path : t_paths)
    {
        ASSERT_TRUE(TsPlatformHeadlessInjectDragEnter(TsPoint{20, 20}, kTsPlatformDragOperationCopy,
                                                      kTsPlatformPasteboardFlavorFiles, t_path.data(), t_path.size()));
        TsPlatformHeadlessInjectDragDrop();
        t_pump();
    }
    EXPECT_EQ(s_dropped, std::vector<std::string>({Utf16("/tmp/dropped file.txt"), "(unreadable)"}));
    TsPlatformDragOperation t_operation;
    bool t_accepted = true;
    TsPlatformHeadlessGetDropResult(t_operation, t_accepted);
    EXPECT_FALSE(t_accepted);
    TsPlatformReleaseWindow(t_window);
}

TEST_F(SystemPasteboardTest, DragActionsMapBitByBit)
{
    const struct
    {
        uint32_t action;
        TsPlatformDragOperation operation;
    } t_cases[] = {{0, kTsPlatformDragOperationNone},
                   {1, kTsPlatformDragOperationMove},
                   {2, kTsPlatformDragOperationCopy},
                   {4, kTsPlatformDragOperationLink}};
    for (const auto &t_case : t_cases)
    {
        EXPECT_EQ(TsSystemDragActionToOperation(t_case.action), t_case.operation);
        EXPECT_EQ(TsSystemDragActionFromOperation(t_case.operation), t_case.action);
    }
    EXPECT_EQ(TsSystemDragActionToOperation(3), kTsPlatformDragOperationNone);
    EXPECT_EQ(TsSystemDragActionFromOperation(TsPlatformDragOperation(3)), 0u);

    // No drop target on this backend: the drag ends with no action, and the
    // engine's pasteboard is no longer asked for.
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    TsAutoStringRef t_text(MakeString("dragged"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeUnicode, t_text));
    EXPECT_EQ(TsSystemDragboardDoDragDrop(nullptr, t_local, 3, nullptr, nullptr), 0u);
    void *t_data = nullptr;
    size_t t_size = 0;
    TsPlatformPasteboardRef t_board = nullptr;
    ASSERT_TRUE(TsPlatformGetDragboard(t_board));
    EXPECT_FALSE(TsPlatformPasteboardFetch(t_board, kTsPlatformPasteboardFlavorUTF8, t_data, t_size));
    TsPlatformPasteboardRelease(t_board);
    t_local->Release();
}

// An engine drag of text onto one of its windows, with each allocation of
// the offer and the drag's start failing in turn: the drag either does not
// start (no action, no drop) or its drop reads all that was dragged. The
// drop handler stops the failures, so that only the drag source is swept.
uint64_t s_failing = 0;
std::vector<std::string> s_drag_texts;

void DragEnterCopy(TsPlatformWindowRef, TsPlatformPasteboardRef, TsPlatformDragOperation &r_operation)
{
    r_operation = kTsPlatformDragOperationCopy;
}

void DragDropReadText(TsPlatformWindowRef, bool &r_accepted)
{
    if (TsMemoryGetAllocationCount() < s_failing)
    {
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    }
    TsPlatformPasteboardRef t_board = nullptr;
    ASSERT_TRUE(TsPlatformGetDragboard(t_board));
    void *t_bytes = nullptr;
    size_t t_length = 0;
    if (TsPlatformPasteboardFetch(t_board, kTsPlatformPasteboardFlavorUTF8, t_bytes, t_length))
    {
        s_drag_texts.emplace_back(static_cast<char *>(t_bytes), t_length);
        TsMemoryDeallocate(t_bytes);
    }
    else
        s_drag_texts.emplace_back("(nothing)");
    TsPlatformPasteboardRelease(t_board);
    r_accepted = true;
}

TEST_F(SystemPasteboardTest, ADragWhoseTypesCannotBeOfferedDoesNotStart)
{
    TsPlatformHandlers t_handlers = {};
    t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    t_handlers.drag_enter = DragEnterCopy;
    t_handlers.drag_move = DropMove;
    t_handlers.drag_drop = DragDropReadText;
    TsPlatformSetHandlers(&t_handlers);
    TsPlatformWindowRef t_window = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_window));
    TsPlatformSetWindowContentRect(t_window, TsRectangle{0, 0, 100, 100});
    TsPlatformShowWindow(t_window);
    auto t_pump = [] {
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    };
    t_pump();
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    TsAutoStringRef t_text(MakeString("dragged"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeUnicode, t_text));

    bool t_finished = false;
    uint32_t t_started = 0;
    for (s_failing = 1; s_failing < 1000 && !t_finished; s_failing++)
    {
        SCOPED_TRACE(s_failing);
        s_drag_texts.clear();
        // The drag moves over the window and drops there.
        TsPlatformHeadlessInjectMouseMove(TsPoint{20, 20});
        TsPlatformHeadlessInjectMouseButton(1, false);
        ASSERT_TRUE(TsMemorySetFailingAllocation(s_failing));
        uint32_t t_action = TsSystemDragboardDoDragDrop(t_window, t_local, 3, nullptr, nullptr);
        t_finished = TsMemoryGetAllocationCount() < s_failing;
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        t_pump();
        if (s_drag_texts.empty())
        {
            EXPECT_EQ(t_action, 0u);
        }
        else
        {
            t_started++;
            EXPECT_EQ(s_drag_texts, std::vector<std::string>({"dragged"}));
            EXPECT_EQ(t_action, 2u);
        }
    }
    EXPECT_TRUE(t_finished);
    EXPECT_GT(t_started, 0u);
    t_local->Release();
    TsPlatformReleaseWindow(t_window);
}

// The headless backend has no selection pasteboard: it is absent, nothing
// can be put on it, and none is handed out.
TEST_F(SystemPasteboardTest, TheHeadlessBackendHasNoSelectionPasteboard)
{
    EXPECT_FALSE(TsPlatformHasSelection());
    TsPlatformPasteboardRef t_board = nullptr;
    EXPECT_FALSE(TsPlatformGetSelection(t_board));
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_local, nullptr);
    TsAutoStringRef t_text(MakeString("selected"));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeText, t_text));
    EXPECT_FALSE(TsSystemSelectionSet(t_local));
    EXPECT_FALSE(TsSystemSelectionIsOwned());
    EXPECT_EQ(TsSystemSelectionGet(), nullptr);
    t_local->Release();
}
