// The in-process pasteboard and the transfer data over it: how stored
// values are kept, which types convert to which, the first convertible
// entry winning, and batched stores published once.

#include "objects/pasteboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Checks a pasteboard that lives in the process and the transfer data layered over it. Literals
// become strings in MakeString, go in through Store, and come back from Fetch to be turned into
// UTF-8 by Text, so one comparison serves string and data results alike. TestTransferData supplies
// the two hooks, Get and Set: it keeps the last pasteboard it was given, so a Fetch sees what was
// published. Open and Close bracket a batch, and a Store outside them publishes at once.
TsStringRef MakeString(const char *p_utf8)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8), uindex_t(strlen(p_utf8)),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

// A string is encoded to UTF-8, while data is copied byte for byte with no decoding. The argument
// is only borrowed: the data case retains it first, because t_data gives up a reference when it
// goes out of scope.
std::string Text(TsValueRef p_value)
{
    TsAutoValueRef<__TsData> t_data;
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeString)
        EXPECT_TRUE(TsStringEncode(static_cast<TsStringRef>(p_value), kTsStringEncodingUTF8, false, t_data.Out()));
    else if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeData)
        t_data.Reset(static_cast<TsDataRef>(TsValueRetain(p_value)));
    else
        return "(neither)";
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
}

// Transfer data whose publishing keeps the pasteboard for reading.
class TestTransferData : public TsTransferData
{
public:
    ~TestTransferData() override
    {
        if (m_pasteboard != nullptr)
            m_pasteboard->Release();
    }
    // Counts accepted publications only, since Set returns before the increment when refuse is on.
    int published = 0;
    bool refuse = false;

protected:
    // Hands out an extra reference, so a caller may release its pasteboard and the one held in
    // m_pasteboard remains.
    TsPasteboard *Get() override { return m_pasteboard != nullptr ? m_pasteboard->Retain() : nullptr; }
    bool Set(TsPasteboard *p_pasteboard) override
    {
        if (refuse)
            return false;
        published += 1;
        if (m_pasteboard != nullptr)
            m_pasteboard->Release();
        m_pasteboard = p_pasteboard->Retain();
        return true;
    }

private:
    TsPasteboard *m_pasteboard = nullptr;
};

class PasteboardTest : public ::testing::Test
{
protected:
    // A non-null kTsEmptyString is taken as the sign that the library is already initialised, for
    // instance by another suite in the same process, and TsInitialize is then not called again.
    static void SetUpTestSuite() { ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize()); }
};

TEST_F(PasteboardTest, ALocalPasteboardKeepsTextAsUnicodeAndEachTypeOnce)
{
    TsLocalPasteboard *t_board = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_board, nullptr);
    TsAutoStringRef t_first(MakeString("first")), t_second(MakeString("second \xe2\x82\xac"));
    ASSERT_TRUE(t_board->Store(kTsTransferTypeText, t_first));
    ASSERT_TRUE(t_board->Store(kTsTransferTypeImage, t_first));
    // Text and unicode share one entry. Storing "first" as text makes a unicode entry, the image
    // comes second, and this store replaces the value of the first entry without moving it, which
    // gives the order unicode, image below.
    ASSERT_TRUE(t_board->Store(kTsTransferTypeUnicode, t_second));
    // RTF and HTML are kept as styled text, which needs a field.
    EXPECT_FALSE(t_board->Store(kTsTransferTypeRTF, t_first));
    EXPECT_FALSE(t_board->Store(kTsTransferTypeHTML, t_first));

    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(t_board->Query(t_types, t_count));
    EXPECT_EQ(std::vector<uint32_t>(t_types, t_types + t_count),
              std::vector<uint32_t>({kTsTransferTypeUnicode, kTsTransferTypeImage}));
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_board->Fetch(kTsTransferTypeUnicode, t_value));
    TsAutoStringRef t_decoded;
    ASSERT_TRUE(TsStringDecode(static_cast<TsDataRef>(t_value), kTsStringEncodingUTF16, false, t_decoded.Out()));
    EXPECT_EQ(Text(t_decoded), "second \xe2\x82\xac");
    TsValueRelease(t_value);
    // The local pasteboard itself does not convert: text is refused although a unicode entry is
    // there.
    EXPECT_FALSE(t_board->Fetch(kTsTransferTypeText, t_value));
    t_board->Release();
}

TEST_F(PasteboardTest, FetchingConvertsFromTheFirstEntryThatCan)
{
    TestTransferData t_data;
    t_data.Open();
    TsAutoStringRef t_unicode(MakeString("caf\xc3\xa9"));
    ASSERT_TRUE(t_data.Store(kTsTransferTypeUnicode, t_unicode));
    TsDataRef t_native = nullptr;
    // Six bytes: the five of "plain" and one beyond ASCII. They differ from the unicode entry's
    // text, so the fetches below show which entry was used.
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>("plain\x8e"), 6, t_native));
    // Text given as data stays native text, a later entry.
    ASSERT_TRUE(t_data.Store(kTsTransferTypeText, t_native));
    TsValueRelease(t_native);
    ASSERT_TRUE(t_data.Close());
    EXPECT_EQ(t_data.published, 1);

    // Text comes from the unicode entry, which is first.
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_data.Fetch(kTsTransferTypeText, t_value));
    EXPECT_EQ(Text(t_value), "caf\xc3\xa9");
    TsValueRelease(t_value);
    // Files can be made from text.
    ASSERT_TRUE(t_data.Fetch(kTsTransferTypeFiles, t_value));
    EXPECT_EQ(Text(t_value), "caf\xc3\xa9");
    TsValueRelease(t_value);
    // With true, Contains counts a type that can be reached by conversion, with false only a
    // stored one. A true answer does not promise a value: the Fetch of HTML below fails.
    EXPECT_TRUE(t_data.Contains(kTsTransferTypeHTML, true));
    EXPECT_FALSE(t_data.Contains(kTsTransferTypeHTML, false));
    // HTML would go through styled text: it cannot be made here.
    EXPECT_FALSE(t_data.Fetch(kTsTransferTypeHTML, t_value));
    EXPECT_FALSE(t_data.Contains(kTsTransferTypeImage, true));
    EXPECT_FALSE(t_data.Fetch(kTsTransferTypeImage, t_value));
}

TEST_F(PasteboardTest, StoresOutsideABatchPublishEachTime)
{
    TestTransferData t_data;
    TsAutoStringRef t_one(MakeString("one")), t_two(MakeString("two"));
    ASSERT_TRUE(t_data.Store(kTsTransferTypeText, t_one));
    ASSERT_TRUE(t_data.Store(kTsTransferTypeText, t_two));
    EXPECT_EQ(t_data.published, 2);
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_data.Fetch(kTsTransferTypeText, t_value));
    EXPECT_EQ(Text(t_value), "two");
    TsValueRelease(t_value);

    // A refused publication fails the store; Close without Open fails.
    t_data.refuse = true;
    EXPECT_FALSE(t_data.Store(kTsTransferTypeText, t_one));
    EXPECT_FALSE(t_data.Close());
}

TEST_F(PasteboardTest, TypeNamesAndConversions)
{
    // Mixed case such as "TEXT" and "Styles" must match, and an unknown name gives the none type.
    const struct
    {
        const char *name;
        TsTransferType type;
    } t_names[] = {{"TEXT", kTsTransferTypeText},     {"unicode", kTsTransferTypeUnicode},
                   {"Styles", kTsTransferTypeStyles}, {"styledtext", kTsTransferTypeStyledText},
                   {"rtf", kTsTransferTypeRTF},       {"html", kTsTransferTypeHTML},
                   {"image", kTsTransferTypeImage},   {"files", kTsTransferTypeFiles},
                   {"private", kTsTransferTypePrivate}, {"objects", kTsTransferTypeObjects},
                   {"pictures", kTsTransferTypeNone}, {"", kTsTransferTypeNone}};
    for (const auto &t_case : t_names)
    {
        TsAutoStringRef t_name(MakeString(t_case.name));
        EXPECT_EQ(TsTransferData::StringToType(t_name), t_case.type) << t_case.name;
    }
    EXPECT_EQ(Text(TsTransferData::TypeToString(kTsTransferTypeFiles)), "files");
    EXPECT_EQ(Text(TsTransferData::TypeToString(TsTransferType(11))), "");

    // The question runs from the first type to the second. Text reaches files and files reach
    // HTML, while image to text, text to objects and private to files are refused.
    EXPECT_TRUE(TsTransferData::HasTypeConversion(kTsTransferTypeRTF, kTsTransferTypeText));
    EXPECT_TRUE(TsTransferData::HasTypeConversion(kTsTransferTypeFiles, kTsTransferTypeHTML));
    EXPECT_TRUE(TsTransferData::HasTypeConversion(kTsTransferTypeText, kTsTransferTypeFiles));
    EXPECT_FALSE(TsTransferData::HasTypeConversion(kTsTransferTypeImage, kTsTransferTypeText));
    EXPECT_FALSE(TsTransferData::HasTypeConversion(kTsTransferTypeText, kTsTransferTypeObjects));
    EXPECT_FALSE(TsTransferData::HasTypeConversion(kTsTransferTypePrivate, kTsTransferTypeFiles));
}

} // namespace
