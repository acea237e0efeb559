// A button whose icon image changes its pixels is drawn again with them:
// through the whole engine in a headless window, a script sets the image's
// data, flips it or deletes it, and the window shows the button anew.

#include "objects/redraw.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char *const kIconScript = R"(script "Icons"
on openStack
  if there is an image "I" then exit openStack
  create image "I"
  set the rect of image "I" to 300,200,310,210
  set the imageData of image "I" to pixels(255, 0, 0, 100)
  hide image "I"
  create button "B"
  set the rect of button "B" to 20,20,60,60
  set the showName of button "B" to false
  set the showBorder of button "B" to false
  set the icon of button "B" to the id of image "I"
end openStack
function pixels r, g, b, n
  put numToByte(0) & numToByte(r) & numToByte(g) & numToByte(b) into tPixel
  repeat n times
    put tPixel after tData
  end repeat
  return tData
end pixels
on makeBlue
  set the imageData of image "I" to pixels(0, 0, 255, 100)
end makeBlue
on makeHalfGreen
  set the imageData of image "I" to pixels(0, 255, 0, 50) & pixels(0, 0, 255, 50)
end makeHalfGreen
on flipIt
  flip image "I" vertical
end flipIt
on deleteIt
  delete image "I"
end deleteIt
)";
} // namespace

class IconRedrawTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kIconScript, "icon_redraw_test");
        if (HasFatalFailure())
            return;
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{100, 120, 400, 300});
        m_stack->open();
        ASSERT_NE(m_stack->getwindow(), nullptr);
        Update();
    }

    static void Update()
    {
        for (int i = 0; i < 20; i++)
        {
            TsRedrawDoUpdateScreen();
            Drain();
        }
    }

    // The window's pixel at (x, y), without its alpha byte.
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        TsGRaster t_pixels;
        if (!TsPlatformHeadlessGetWindowPixels(m_stack->getwindow(), t_pixels) || x >= t_pixels.width ||
            y >= t_pixels.height)
            return 0xDEADBEEF;
        const uint8_t *t_row = static_cast<const uint8_t *>(t_pixels.pixels) + size_t(y) * t_pixels.stride;
        return reinterpret_cast<const uint32_t *>(t_row)[x] & 0x00FFFFFF;
    }

    void Send(const char *p_message)
    {
        m_stack->message(TsNAME(p_message), nullptr);
        Update();
    }

    TsStack *m_stack = nullptr;
};

TEST_F(IconRedrawTest, NewPixelsFlipsAndDeletionOfTheIconImageRedrawTheButton)
{
    // The 10 x 10 icon is centred in the 40 x 40 button: rows 35 to 44 and
    // columns 35 to 44 of the card.
    ASSERT_EQ(Pixel(37, 37), 0xFF0000u);
    Send("makeBlue");
    EXPECT_EQ(Pixel(37, 37), 0x0000FFu);
    EXPECT_EQ(Pixel(42, 42), 0x0000FFu);
    // Green above, blue below; flipped, blue above and green below.
    Send("makeHalfGreen");
    EXPECT_EQ(Pixel(37, 36), 0x00FF00u);
    EXPECT_EQ(Pixel(37, 43), 0x0000FFu);
    Send("flipIt");
    EXPECT_EQ(Pixel(37, 36), 0x0000FFu);
    EXPECT_EQ(Pixel(37, 43), 0x00FF00u);
    // Without its image the button shows no icon: the card shows through.
    uint32_t t_card = Pixel(5, 5);
    Send("deleteIt");
    EXPECT_EQ(Pixel(37, 37), t_card);
}
