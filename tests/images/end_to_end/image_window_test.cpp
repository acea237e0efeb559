// An image on the card of a stack in its window, resized with the pointer
// through the headless backend: a plain handle drag scales the picture,
// the same drag with the command key crops or extends it, keeping the side
// away from the dragged edge where it was, and the crop command's
// rectangle places the pixels by its offset from the control. An image
// made the cursor shows as the window's custom cursor, and one made the
// card's back pattern tiles the card.
// The picture is 100 x 40 with each pixel's red level its column, so a
// row of red levels shows which columns were kept; handles are of side 8
// at x 40, 86, 132 and y 40, 56, 72 of the control (40, 40, 100, 40).

#include "script/parameter.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kScript = R"(script "Crops"
global gLog
on openStack
  set the grid to false
  create image "i"
  set the rect of image "i" to "40,40,140,80"
  put empty into t
  repeat with y = 1 to 40
    repeat with x = 0 to 99
      put numToByte(255) & numToByte(x) & numToByte(0) & numToByte(0) after t
    end repeat
  end repeat
  set the imageData of image "i" to t
  put empty into gLog
end openStack
on usePointer
  choose pointer tool
  put empty into gLog
end usePointer
-- The rectangle and the width of the stored pixels, then the red level
-- of each column of row 0 named in pColumns ("clear" for no alpha).
on report pColumns
  put the rect of image "i" && the formattedWidth of image "i" into gLog
  put the imageData of image "i" into t
  put the alphaData of image "i" into a
  put the width of image "i" into w
  repeat for each item c in pColumns
    if byteToNum(byte c + 1 of a) is 0 then
      put " clear" after gLog
    else
      put " " & byteToNum(byte c * 4 + 2 of t) after gLog
    end if
  end repeat
end report
on imageCursor
  set the cursor to the id of image "i"
  put "cursor" && (the cursor is the id of image "i") into gLog
end imageCursor
on imageDefaultCursor
  set the defaultCursor to the id of image "i"
  put "default" && (the defaultCursor is the id of image "i") into gLog
end imageDefaultCursor
on noSuchCursor
  try
    set the cursor to 60000
  catch tError
    put "error" && item 1 of line 1 of tError into gLog
  end try
end noSuchCursor
on patternCard
  -- Ids up to 135 name the built-in patterns.
  set the id of image "i" to 2000
  set the backPattern of this card to 2000
  put the id of image "i" && the backPattern of this card into gLog
end patternCard
on cropTo pRect
  crop image "i" to pRect
end cropTo
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;

} // namespace

class ImageWindowTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kScript, "image_window_test", TsRectangle{kLeft, kTop, 400, 300}, false);
        ASSERT_NE(m_stack, nullptr);
    }

    void TearDown() override
    {
        TsPlatformHeadlessInjectModifiers(0);
        Drain();
        DesktopEngineTest::TearDown();
    }

    std::string Report(const char *p_columns)
    {
        TsAutoStringRef t_text;
        EXPECT_TRUE(TsStringCreateWithCString(p_columns, t_text.Out()));
        TsParameter t_parameter;
        t_parameter.setvalueref_argument(t_text.Get());
        m_stack->message(TsNAME("report"), &t_parameter);
        Drain();
        return ts_test::GlobalText("gLog");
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

    static void MoveTo(int p_x, int p_y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + p_x), int16_t(kTop + p_y)});
        Drain();
    }

    // A drag from ([p_x], [p_y]) to ([p_x2], [p_y]) with [p_modifiers] held.
    static void DragAcross(int p_x, int p_y, int p_x2, uint32_t p_modifiers)
    {
        MoveTo(p_x, p_y);
        TsPlatformHeadlessInjectModifiers(p_modifiers);
        Drain();
        TsPlatformHeadlessInjectMouseButton(0, true);
        Drain();
        MoveTo(p_x2, p_y);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
        TsPlatformHeadlessInjectModifiers(0);
        Drain();
    }

    TsStack *m_stack = nullptr;
};

TEST_F(ImageWindowTest, TheRightHandleWithCommandKeepsTheLeftColumns)
{
    ASSERT_EQ(Report("0,59,99"), "40,40,140,80 100 0 59 99");
    Send("usePointer");
    // The right handle pressed at 134 (offset 6), released at 94: the
    // right edge goes to 100, width 60.
    DragAcross(134, 58, 94, kTsPlatformModifierCommand);
    EXPECT_EQ(Report("0,30,59"), "40,40,100,80 60 0 30 59");
}

TEST_F(ImageWindowTest, TheLeftHandleWithCommandKeepsTheRightColumns)
{
    Send("usePointer");
    // The left handle pressed at 42 (offset 2), released at 82: the left
    // edge goes to 80, width 60; the image's columns 40 .. 99 stay put.
    DragAcross(42, 58, 82, kTsPlatformModifierCommand);
    EXPECT_EQ(Report("0,30,59"), "80,40,140,80 60 40 70 99");
}

TEST_F(ImageWindowTest, GrowingWithCommandAddsTransparentSpace)
{
    Send("usePointer");
    // The right edge dragged 20 further: columns 100 .. 119 are clear.
    DragAcross(134, 58, 154, kTsPlatformModifierCommand);
    EXPECT_EQ(Report("0,99,100,119"), "40,40,160,80 120 0 99 clear clear");
}

TEST_F(ImageWindowTest, GrowingLeftwardsWithCommandAddsSpaceOnTheLeft)
{
    Send("usePointer");
    DragAcross(42, 58, 22, kTsPlatformModifierCommand);
    EXPECT_EQ(Report("0,19,20,119"), "20,40,140,80 120 clear clear 0 99");
}

TEST_F(ImageWindowTest, APlainHandleDragScalesThePicture)
{
    Send("usePointer");
    DragAcross(134, 58, 94, 0);
    // The control is 60 wide and shows the whole picture scaled: its
    // stored pixels are still the 100 columns, and the first is column 0.
    EXPECT_EQ(Report("0"), "40,40,100,80 100 0");
}

TEST_F(ImageWindowTest, CropWithARectangleLeftOfTheControlMakesAClearBand)
{
    // Ten pixels left of the control: the image's column 0 lands at 10.
    Send("cropTo", "30,40,90,80");
    EXPECT_EQ(Report("0,9,10,59"), "30,40,90,80 60 clear clear 0 49");
}

TEST_F(ImageWindowTest, DuringTheDragThePixelsShowAtTheirSize)
{
    Send("usePointer");
    // The left edge held at 80 before the release: the window shows column
    // c of the image at x 40 + c, as it was, from x 80 on.
    MoveTo(42, 58);
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierCommand);
    Drain();
    TsPlatformHeadlessInjectMouseButton(0, true);
    Drain();
    MoveTo(82, 58);
    TsPlatformInvalidateWindow(m_stack->getwindow(), nullptr);
    TsPlatformUpdateWindow(m_stack->getwindow());
    TsGRaster t_raster{};
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(m_stack->getwindow(), t_raster));
    auto t_red = [&t_raster](int x, int y) {
        const uint8_t *t_row = static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride;
        return (reinterpret_cast<const uint32_t *>(t_row)[x] >> 16) & 0xFF;
    };
    EXPECT_EQ(t_red(80, 50), 40u);
    EXPECT_EQ(t_red(100, 50), 60u);
    EXPECT_EQ(t_red(139, 50), 99u);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(Report("0"), "80,40,140,80 60 40");
}

TEST_F(ImageWindowTest, AnImageIdMakesTheCursorAndTheDefaultCursor)
{
    Send("imageCursor");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "cursor true");
    MoveTo(300, 200);
    MoveTo(301, 200);
    EXPECT_EQ(TsPlatformHeadlessGetShownCursor(), 0x100u);
    Send("imageDefaultCursor");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "default true");
    Send("noSuchCursor");
    EXPECT_EQ(ts_test::GlobalText("gLog").rfind("error ", 0), 0u) << ts_test::GlobalText("gLog");
}

TEST_F(ImageWindowTest, AnImageIdAsTheBackPatternTilesTheCard)
{
    Send("patternCard");
    EXPECT_EQ(ts_test::GlobalText("gLog"), "2000 2000");
    TsPlatformInvalidateWindow(m_stack->getwindow(), nullptr);
    TsPlatformUpdateWindow(m_stack->getwindow());
    TsGRaster t_raster{};
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(m_stack->getwindow(), t_raster));
    auto t_pixel = [&t_raster](int x, int y) {
        const uint8_t *t_row = static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride;
        return reinterpret_cast<const uint32_t *>(t_row)[x];
    };
    // The 100 x 40 picture repeats from the card's corner: card pixel
    // (x, y) is the picture's (x mod 100, y mod 40), red level its column.
    EXPECT_EQ(t_pixel(5, 100), 0xFF050000u);
    EXPECT_EQ(t_pixel(150, 100), 0xFF320000u);
    EXPECT_EQ(t_pixel(199, 239), 0xFF630000u);
    EXPECT_EQ(t_pixel(350, 250), 0xFF320000u);
}
