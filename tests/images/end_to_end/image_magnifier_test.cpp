// The magnifier over the headless backend: an image's "magnify" property
// opens the "Magnify" stack sized by the magnification, keeps the
// magnified area inside the image, draws the striped frame on the card,
// and the magnify control in that stack shows the area enlarged, pixel for
// pixel as a nearest-neighbour enlargement of what the card shows there.
// A second image takes the magnifier over, and a tool that cannot paint
// closes the "Magnify" stack at the frame's next tick.

#include "controls/magnify.h"
#include "images/image_control.h"
#include "images/magnifier.h"
#include "objects/bitmap_effects.h"
#include "objects/card.h"
#include "objects/names.h"
#include "script/parameter.h"
#include "script/tools.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Image "s" is 20 x 10 at (40, 40), "b" 100 x 100 at (100, 100); each
// pixel's red level is its column, its green level its row.
const char *const kScript = R"(script "Magnifies"
global gLog
on openStack
  set the grid to false
  create image "s"
  set the rect of image "s" to "40,40,60,50"
  fill "s", 20, 10
  create image "b"
  set the rect of image "b" to "100,100,200,200"
  fill "b", 100, 100
  create stack "Magnify"
  set the defaultStack to "Magnifies"
  put empty into gLog
end openStack
on fill pName, pWidth, pHeight
  put empty into t
  repeat with y = 0 to pHeight - 1
    repeat with x = 0 to pWidth - 1
      put numToByte(255) & numToByte(x) & numToByte(y) & numToByte(0) after t
    end repeat
  end repeat
  set the imageData of image pName to t
end fill
on magnify pName
  set the magnify of image pName to true
end magnify
on report
  put the width of stack "Magnify" && the height of stack "Magnify" && the maxWidth of stack "Magnify" && the maxHeight of stack "Magnify" && the mode of stack "Magnify" && the magnify of image "s" && the magnify of image "b" into gLog
end report
on useTool pTool
  choose pTool
end useTool
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;

uint32_t PixelOf(const TsGRaster &p_raster, uint32_t x, uint32_t y)
{
    const uint8_t *t_row = static_cast<const uint8_t *>(p_raster.pixels) + size_t(y) * p_raster.stride;
    return reinterpret_cast<const uint32_t *>(t_row)[x];
}

} // namespace

class ImageMagnifierTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kScript, "image_magnifier_test", TsRectangle{kLeft, kTop, 400, 300}, false);
        ASSERT_NE(m_stack, nullptr);
        m_magnify = m_stack->findstackname(TsNAME("Magnify"));
        ASSERT_NE(m_magnify, nullptr);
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

    // A magnify control covering the "Magnify" stack's card.
    void AddMagnifyControl()
    {
        TsCard *t_card = m_magnify->getcurcard() != nullptr ? m_magnify->getcurcard() : m_magnify->getcards();
        ASSERT_NE(t_card, nullptr);
        TsControl *t_control = TsMagnifyCreateControl();
        t_control->setparent(t_card);
        t_control->setrect(TsRectangle{0, 0, 256, 256});
        t_control->setflag(true, kTsObjectFlagVisible);
        t_control->attach(0, false);
        Drain();
    }

    static bool Shown(TsStack *p_stack, TsGRaster &r_raster)
    {
        TsPlatformInvalidateWindow(p_stack->getwindow(), nullptr);
        TsPlatformUpdateWindow(p_stack->getwindow());
        return TsPlatformHeadlessGetWindowPixels(p_stack->getwindow(), r_raster);
    }

    TsStack *m_stack = nullptr;
    TsStack *m_magnify = nullptr;
};

TEST_F(ImageMagnifierTest, ASmallImageIsMagnifiedWholeInAStackOfItsSizeTimesEight)
{
    Send("useTool", "pencil");
    Send("magnify", "s");
    // 20 x 10 times 8, the same as the maximum; open as a palette (mode 4).
    EXPECT_EQ(Report(), "160 80 160 80 4 true false");
    ASSERT_NE(Tsmagimage, nullptr);
    TsRectangle t_mag = Tsmagimage->getmagrect();
    EXPECT_EQ(t_mag.x, 0);
    EXPECT_EQ(t_mag.y, 0);
    EXPECT_EQ(t_mag.width, 20);
    EXPECT_EQ(t_mag.height, 10);
}

TEST_F(ImageMagnifierTest, ALargeImageShowsA32PixelSquareKeptInsideTheVisibleImage)
{
    Send("useTool", "pencil");
    Send("magnify", "b");
    EXPECT_EQ(Report(), "256 256 800 800 4 false true");
    ASSERT_NE(Tsmagimage, nullptr);
    // Centred on (50, 50): origin (34, 34), 32 x 32.
    TsRectangle t_mag = Tsmagimage->getmagrect();
    EXPECT_EQ(t_mag.x, 34);
    EXPECT_EQ(t_mag.y, 34);
    EXPECT_EQ(t_mag.width, 32);
    EXPECT_EQ(t_mag.height, 32);
    // Asked near the corner the square is moved back inside the image.
    Tsmagimage->startmag(95, 2);
    t_mag = Tsmagimage->getmagrect();
    EXPECT_EQ(t_mag.x, 68);
    EXPECT_EQ(t_mag.y, 0);
}

TEST_F(ImageMagnifierTest, TheFrameIsDrawnRoundTheAreaAndTheViewIsItsEnlargement)
{
    Send("useTool", "pencil");
    AddMagnifyControl();
    Send("magnify", "b");
    TsGRaster t_card{};
    ASSERT_TRUE(Shown(m_stack, t_card));
    // The area (34, 34, 32, 32) of b is at card (134, 134); the frame is the
    // 8 pixels round it, black or white only, and the pixels inside are b's.
    for (uint32_t t_offset = 1; t_offset <= 8; t_offset++)
    {
        uint32_t t_pixel = PixelOf(t_card, 134 - t_offset, 150);
        EXPECT_TRUE(t_pixel == 0xFF000000u || t_pixel == 0xFFFFFFFFu) << t_offset << " " << std::hex << t_pixel;
    }
    EXPECT_EQ(PixelOf(t_card, 134, 150), 0xFF000000u | 34u << 16 | 50u << 8);
    // The view: card pixel (134 + i, 134 + j) at (8i .. 8i+7, 8j .. 8j+7).
    ASSERT_NE(Tsmagnifierview, nullptr);
    TsGRaster t_view{};
    ASSERT_TRUE(Shown(m_magnify, t_view));
    ASSERT_GE(t_view.width, 256u);
    ASSERT_GE(t_view.height, 256u);
    // (The card's 2-pixel border lies over the view's edges.)
    for (uint32_t y = 2; y < 254; y += 3)
        for (uint32_t x = 2; x < 254; x += 5)
            ASSERT_EQ(PixelOf(t_view, x, y), PixelOf(t_card, 134 + x / 8, 134 + y / 8)) << x << "," << y;
}

TEST_F(ImageMagnifierTest, ASecondImageTakesTheMagnifierOver)
{
    Send("useTool", "pencil");
    Send("magnify", "s");
    Send("magnify", "b");
    EXPECT_EQ(Report(), "256 256 800 800 4 false true");
}

TEST_F(ImageMagnifierTest, TheButtonToolClosesTheMagnifierAtTheNextTick)
{
    Send("useTool", "pencil");
    Send("magnify", "b");
    ASSERT_NE(Tsmagimage, nullptr);
    TsImage *t_image = Tsmagimage;
    EXPECT_NE(m_magnify->getopencount(), 0u);
    Send("useTool", "button");
    t_image->timer(TsM_internal2, nullptr);
    Drain();
    EXPECT_EQ(Tsmagimage, nullptr);
    EXPECT_EQ(m_magnify->getopencount(), 0u);
    EXPECT_EQ(Report(), "256 256 800 800 0 false false");
}

TEST_F(ImageMagnifierTest, TheMagnifyControlDrawsWithItsBitmapEffects)
{
    Send("useTool", "pencil");
    AddMagnifyControl();
    Send("magnify", "b");
    ASSERT_NE(Tsmagnifier, nullptr);
    // An opaque blue colour overlay (blend normal) over the control.
    TsBitmapEffects t_record = {};
    t_record.flags = 1u << kTsBitmapEffectTypeColorOverlay;
    t_record.effects[kTsBitmapEffectTypeColorOverlay] = {0xFF0000FFu, 0, 0};
    TsBitmapEffects *t_effects = nullptr;
    ASSERT_TRUE(TsBitmapEffectsCopy(&t_record, t_effects));
    Tsmagnifier->setbitmapeffects(t_effects);
    TsGRaster t_view{};
    ASSERT_TRUE(Shown(m_magnify, t_view));
    ASSERT_GE(t_view.width, 256u);
    ASSERT_GE(t_view.height, 256u);
    // Inside the card's 2-pixel border the enlarged view is covered.
    for (uint32_t y = 2; y < 254; y += 3)
        for (uint32_t x = 2; x < 254; x += 5)
            ASSERT_EQ(PixelOf(t_view, x, y), 0xFF0000FFu) << x << "," << y;
}
