// Painting on a card that holds no image, over the headless backend: a
// paint tool's press makes a new image from the image template covering
// the card, and the stroke goes into its pixels; a card that holds an image
// makes no other; a tool that paints nothing makes no image.

#include "tests/support/desktop_engine.h"

#include "objects/names.h"
#include "script/parameter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kScript = R"(script "CardPaint"
global gLog
on openStack
  set the grid to false
  put empty into gLog
end openStack
on useTool pTool
  choose pTool
end useTool
-- The alpha and red of pixel (x, y) of the last image, as "alpha/red".
function pixelOf x, y
  put the imageData of last image into tData
  put (y * the width of last image + x) * 4 into tAt
  return byteToNum(byte tAt + 1 of tData) & "/" & byteToNum(byte tAt + 2 of tData)
end pixelOf
on report
  put "" & the number of images into gLog
  if the number of images > 0 then
    put " " & the rect of last image & " " & pixelOf(25, 20) & " " & pixelOf(25, 40) & " " & pixelOf(60, 50) after gLog
  end if
end report
)";

} // namespace

class CardPaintTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kScript, "card_paint_test", TsRectangle{100, 120, 200, 100}, false);
        ASSERT_NE(m_stack, nullptr);
    }

    void Send(const char *p_message, const char *p_argument = nullptr)
    {
        TsAutoStringRef t_text;
        TsParameter t_parameter;
        if (p_argument != nullptr)
        {
            ASSERT_TRUE(TsStringCreateWithCString(p_argument, t_text.Out()));
            t_parameter.setvalueref_argument(t_text.Get());
        }
        m_stack->message(TsNAME(p_message), p_argument != nullptr ? &t_parameter : nullptr);
        Drain();
    }

    std::string Report()
    {
        Send("report");
        return ts_test::GlobalText("gLog");
    }

    // A press at (x0, y) of the window, a move to (x1, y), a release.
    void Stroke(int x0, int x1, int y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(100 + x0), int16_t(120 + y)});
        Drain();
        TsPlatformHeadlessInjectMouseButton(0, true);
        Drain();
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(100 + (x0 + x1) / 2), int16_t(120 + y)});
        Drain();
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(100 + x1), int16_t(120 + y)});
        Drain();
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }

    TsStack *m_stack = nullptr;
};

TEST_F(CardPaintTest, ThePencilOnABareCardPaintsIntoANewImageCoveringIt)
{
    EXPECT_EQ(Report(), "0");
    Send("useTool", "pencil");
    Stroke(10, 40, 20);
    // One image, the card's size; the line is the pen's opaque black, the
    // rest transparent.
    EXPECT_EQ(Report(), "1 0,0,200,100 255/0 0/0 0/0");
    // A second stroke goes into that image: no other is made.
    Stroke(50, 70, 50);
    EXPECT_EQ(Report(), "1 0,0,200,100 255/0 0/0 255/0");
}

TEST_F(CardPaintTest, ToolsThatPaintNothingOnTheCardMakeNoImage)
{
    for (const char *t_tool : {"eraser", "select", "lasso"})
    {
        Send("useTool", t_tool);
        Stroke(10, 40, 20);
        EXPECT_EQ(Report(), "0") << t_tool;
    }
}
