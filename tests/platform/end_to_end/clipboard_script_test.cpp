// The clipboard from scripts on the desktop screen over the headless
// backend: a script's text reaches another application as UTF-8, another
// application's text reaches the script, and the clipboard function names
// what the clipboard holds; a type not on offer is "format not available".

#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/screen_dc.h"
#include "platform/system_pasteboard.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

const char *const kClipboardScript = R"(script "Clip"
global gLog
on copyText
  set the clipboardData["text"] to "from the script" & return & "caf" & numToChar(142)
  put the clipboard & return after gLog
end copyText
on pasteText
  put the clipboard & return after gLog
  put the clipboardData["text"] & return after gLog
  put the clipboardData["image"] & "|" & the result & return after gLog
end pasteText
on listKeys
  set the clipboardData["rtf"] to "{\\rtf1\\ansi {\\b bold} plain}"
  put the keys of the clipboardData & return after gLog
  put ("styles" is among the keys of the clipboardData) && ("html" is among the keys of the clipboardData) \
      && ("image" is not among the keys of the clipboardData) && ("bogus" is among the keys of the clipboardData) \
      & return after gLog
  put ("text" is among the keys of the dragData) && the keys of the dragData & "|" & return after gLog
end listKeys
)";

std::string Global(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr ||
        TsValueGetTypeCode(t_variable->getvalueref()) != kTsValueTypeCodeString)
        return "";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(static_cast<TsStringRef>(t_variable->getvalueref()), t_utf8, t_count))
        return "";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

class ClipboardScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        m_path = "/tmp/clipboard_script_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << kClipboardScript;
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    void Send(TsStack *p_stack, const char *p_message)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        p_stack->message(t_name);
    }

    std::string m_path;
};

} // namespace

TEST_F(ClipboardScriptTest, TextTravelsBetweenScriptsAndOtherApplications)
{
    TsAutoStringRef t_path;
    ASSERT_TRUE(TsStringCreateWithCString(m_path.c_str(), t_path.Out()));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);

    // The script copies; another application pastes UTF-8 with the native
    // e acute decoded.
    Send(t_stack, "copyText");
    void *t_bytes = nullptr;
    size_t t_length = 0;
    ASSERT_TRUE(TsPlatformHeadlessGetClipboardData(kTsPlatformPasteboardFlavorUTF8, t_bytes, t_length));
    EXPECT_EQ(std::string(static_cast<char *>(t_bytes), t_length), "from the script\ncaf\xc3\xa9");
    TsMemoryDeallocate(t_bytes);

    // Another application copies; the script reads it.
    const char *t_theirs = "theirs, \xe2\x82\xac";
    ASSERT_TRUE(TsPlatformHeadlessSetClipboardData(kTsPlatformPasteboardFlavorUTF8, t_theirs, strlen(t_theirs)));
    Send(t_stack, "pasteText");
    EXPECT_EQ(Global("gLog"), "text\ntext\ntheirs, \xe2\x82\xac\n|format not available\n");
}

// With styled text on the clipboard its keys are styles, rtf, unicode and
// text; a name is among them when its type can be had, html included by
// conversion; a name of no type never is. The drag data holds nothing.
TEST_F(ClipboardScriptTest, TheKeysOfTheClipboardDataNameWhatItOffers)
{
    TsAutoStringRef t_path;
    ASSERT_TRUE(TsStringCreateWithCString(m_path.c_str(), t_path.Out()));
    TsObject *t_object = nullptr;
    ASSERT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
    TsStack *t_stack = TsStackFromObject(t_object);
    ASSERT_NE(t_stack, nullptr);
    Send(t_stack, "listKeys");
    EXPECT_EQ(Global("gLog"), "styles\nrtf\nunicode\ntext\ntrue true true false\nfalse |\n");
}
