// Field text through the clipboard from scripts on the desktop screen over
// the headless backend: a copied range is offered as styles with every text
// form converted from them, pastes into the active field with its styles, a
// cut deletes what it put on the clipboard; RTF, HTML and styled-text arrays
// stored by a script read back as the other forms; an image alone on the
// clipboard pastes as a new image.

#include "script/parameter.h"
#include "tests/support/desktop_engine.h"

#include <string>

namespace
{

const char *const kTextClipboardScript = R"(script "TextClip"
global gLog
on makeFields
  create field "F"
  set the htmlText of field "F" to "<p><b>Bold</b> words</p><p>line two</p>"
  create field "G"
  put "xy" into field "G"
end makeFields

on copyRange
  copy char 1 to 4 of field "F"
  put the clipboard & return after gLog
  put the clipboardData["text"] & "|" & the clipboardData["html"] & return after gLog
  put (the clipboardData["rtf"] contains "\b") & return after gLog
  put the clipboardData["styledText"] into tArray
  put tArray[1]["runs"][1]["text"] & return after gLog
end copyRange

on pasteIntoField
  copy char 1 to 4 of field "F"
  select after char 1 of field "G"
  paste
  put field "G" & "|" & the htmlText of field "G" & return after gLog
end pasteIntoField

on cutRange
  cut char 5 to 10 of field "F"
  put field "F" & "|" & the clipboardData["text"] & return after gLog
end cutRange

on storeForms
  set the clipboardData["html"] to "<p><i>it</i>alic</p><p>two</p>"
  put the clipboardData["text"] & "|" & the clipboard & return after gLog
  set the clipboardData["rtf"] to "{\rtf1\ansi {\b Bold} plain\par next}"
  put the clipboardData["text"] & "|" & the clipboardData["html"] & return after gLog
  set the clipboardData["styledText"] to the styledText of field "F"
  put the clipboardData["text"] & "|" & the clipboardData["html"] & return after gLog
end storeForms

on pasteHostile pBytes
  set the clipboardData["styles"] to pBytes
  select after char 1 of field "G"
  paste
  put field "G" & "|" & the result & return after gLog
end pasteHostile

on pasteImage pPng
  set the clipboardData["image"] to pPng
  put the number of images & "," after gLog
  paste
  put (word 1 of it) && the number of images && the width of it && the height of it & return after gLog
end pasteImage
)";

// The log: the HTML and RTF forms are binary data, which makes the log data
// once they are joined to it; every byte here is ASCII.
std::string Log()
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring("gLog");
    TsValueRef t_value = t_variable != nullptr ? t_variable->getvalueref() : nullptr;
    if (t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeData)
    {
        TsDataRef t_data = static_cast<TsDataRef>(t_value);
        return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
    }
    return ts_test::GlobalText("gLog");
}

// A 2 x 3 red image as PNG, made by PIL.
const char kRedPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
                       "\x00\x03\x08\x02\x00\x00\x00\x36\x88\x49\xd6\x00\x00\x00\x13\x49\x44\x41\x54\x78\x9c\x63"
                       "\xfc\xcf\xc0\xc0\xc0\xc0\xc0\xc4\x80\x4c\x01\x00\x14\x40\x01\x05\xdd\x23\x79\x0e\x00\x00"
                       "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

class TextClipboardTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kTextClipboardScript, "text_clipboard_test");
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{100, 100, 400, 300});
        m_stack->open();
        Send("makeFields");
    }

    void Send(const char *p_message, TsValueRef p_argument = nullptr)
    {
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        if (p_argument == nullptr)
        {
            m_stack->message(t_name);
            return;
        }
        TsParameter t_parameter;
        t_parameter.setvalueref_argument(p_argument);
        m_stack->message(t_name, &t_parameter);
    }

    TsStack *m_stack = nullptr;
};

} // namespace

TEST_F(TextClipboardTest, ACopiedRangeIsStyledTextInEveryForm)
{
    Send("copyRange");
    EXPECT_EQ(Log(), "text\n"
                                           "Bold|<p><b>Bold</b></p>\n"
                                           "true\n"
                                           "Bold\n");
}

TEST_F(TextClipboardTest, PasteGoesIntoTheActiveFieldWithItsStyles)
{
    Send("pasteIntoField");
    EXPECT_EQ(Log(), "xBoldy|<p>x<b>Bold</b>y</p>\n");
}

TEST_F(TextClipboardTest, CutDeletesWhatItPutOnTheClipboard)
{
    Send("cutRange");
    EXPECT_EQ(Log(), "Bold\nline two| words\n");
}

TEST_F(TextClipboardTest, RtfHtmlAndStyledArraysReadBackAsTheOtherForms)
{
    Send("storeForms");
    EXPECT_EQ(Log(), "italic\ntwo|text\n"
                                           "Bold plain\nnext|<p><b>Bold</b> plain</p>\n<p>next</p>\n"
                                           "Bold words\nline two|<p><b>Bold</b> words</p>\n<p>line two</p>\n");
}

TEST_F(TextClipboardTest, HostileStylesPasteNothing)
{
    // Cut short, a lying section length, a styled-text record cut inside
    // its paragraph, and an objects pickle of a button in place of styles.
    const std::string t_cases[] = {
        std::string("ZOTH7000\x00\x00", 10),
        std::string("ZOTH7000\x00\x00\x01\x00\x01\x00\x00\x19", 16),
        std::string("ZOTH7000\x00\x00\x00\x08\x01\x00\x00\x19\x0c\x00\x00\x05", 20),
        std::string("ZOTH7000\x00\x00\x00\x04\x01\x00\x00\x08", 16),
    };
    for (const std::string &t_case : t_cases)
    {
        TsAutoValueRef<__TsData> t_data;
        ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_case.data()), uindex_t(t_case.size()),
                                          t_data.Out()));
        TsVariable::lookupglobal_cstring("gLog")->clear();
        Send("pasteHostile", t_data.Get());
        EXPECT_EQ(Log(), "xy|can't paste (empty clipboard or locked destination)\n") << t_case.size();
    }
}

TEST_F(TextClipboardTest, AnImageAloneOnTheClipboardPastesAsANewImage)
{
    TsAutoValueRef<__TsData> t_png;
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(kRedPng), sizeof(kRedPng) - 1, t_png.Out()));
    Send("pasteImage", t_png.Get());
    EXPECT_EQ(Log(), "0,image 1 2 3\n");
}
