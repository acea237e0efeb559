// The eyedropper over a screen whose one-pixel snapshot is given: the pixel
// into a colour asked for, else into the pen colour or, with the command
// key, the brush colour (its name dropped); the channels are the bytes
// times 257; a screen that cannot be read gives black to a colour asked
// for and leaves the pen and brush alone.

#include <gtest/gtest.h>

#include "graphics/graphics.h"
#include "objects/stack_list.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

namespace
{

// A screen showing one colour everywhere, or nothing at all; it records
// the rectangles asked for.
class OnePixelScreen : public TsUIDC
{
public:
    bool snapshot(const TsRectangle &p_rect, uint32_t p_window, TsStringRef p_display, const TsPoint *p_size,
                  TsGRaster &r_bitmap) override
    {
        asked = p_rect;
        asked_window = p_window;
        if (!readable)
            return false;
        void *t_pixels = nullptr;
        if (!TsMemoryAllocate(4, t_pixels))
            return false;
        *static_cast<uint32_t *>(t_pixels) = pixel;
        r_bitmap = TsGRaster{kTsGRasterFormatARGB, 1, 1, 4, t_pixels};
        return true;
    }

    bool readable = true;
    uint32_t pixel = 0;
    TsRectangle asked = {0, 0, 0, 0};
    uint32_t asked_window = 99;
};

class DropperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (kTsEmptyString == nullptr)
        {
            ASSERT_TRUE(TsInitialize());
        }
        m_pen = Tspencolor;
        m_brush = Tsbrushcolor;
        m_modifiers = Tsmodifierstate;
        Tspencolor = TsColor{0xFF000000u, 0, 0, 0, 0};
        Tsbrushcolor = TsColor{0xFFFFFFFFu, 65535, 65535, 65535, 0};
        Tsmodifierstate = 0;
    }
    void TearDown() override
    {
        Tspencolor = m_pen;
        Tsbrushcolor = m_brush;
        Tsmodifierstate = m_modifiers;
        TsValueRelease(Tspencolorname);
        Tspencolorname = nullptr;
        TsValueRelease(Tsbrushcolorname);
        Tsbrushcolorname = nullptr;
    }

    OnePixelScreen m_screen;
    TsColor m_pen{}, m_brush{};
    uint16_t m_modifiers = 0;
};

} // namespace

TEST_F(DropperTest, APixelAskedForComesWithItsChannelsTimes257)
{
    m_screen.pixel = 0xFF123456u;
    TsColor t_color{};
    EXPECT_TRUE(m_screen.dropper(nullptr, 30, 40, &t_color));
    // One pixel of the screen itself at the point.
    EXPECT_EQ(m_screen.asked.x, 30);
    EXPECT_EQ(m_screen.asked.y, 40);
    EXPECT_EQ(m_screen.asked.width, 1);
    EXPECT_EQ(m_screen.asked.height, 1);
    EXPECT_EQ(m_screen.asked_window, 0u);
    EXPECT_EQ(t_color.pixel, 0xFF123456u);
    EXPECT_EQ(t_color.red, 0x1212);
    EXPECT_EQ(t_color.green, 0x3434);
    EXPECT_EQ(t_color.blue, 0x5656);
    // The pen and brush are not touched.
    EXPECT_EQ(Tspencolor.red, 0);
    EXPECT_EQ(Tsbrushcolor.red, 65535);
}

TEST_F(DropperTest, WithoutAColourThePenTakesItAndTheBrushWithTheCommandKey)
{
    ASSERT_TRUE(TsStringCreateWithCString("red", Tspencolorname));
    m_screen.pixel = 0xFF0080FFu;
    EXPECT_TRUE(m_screen.dropper(nullptr, 0, 0, nullptr));
    EXPECT_EQ(Tspencolor.red, 0);
    EXPECT_EQ(Tspencolor.green, 0x8080);
    EXPECT_EQ(Tspencolor.blue, 0xFFFF);
    EXPECT_EQ(Tspencolor.pixel, 0xFF0080FFu);
    // The pen's old name goes with its old colour.
    EXPECT_EQ(Tspencolorname, nullptr);
    EXPECT_EQ(Tsbrushcolor.red, 65535);

    Tsmodifierstate = kTsModifierCommand;
    m_screen.pixel = 0xFF102030u;
    EXPECT_TRUE(m_screen.dropper(nullptr, 0, 0, nullptr));
    EXPECT_EQ(Tsbrushcolor.red, 0x1010);
    EXPECT_EQ(Tsbrushcolor.green, 0x2020);
    EXPECT_EQ(Tsbrushcolor.blue, 0x3030);
    EXPECT_EQ(Tsbrushcolor.pixel, 0xFF102030u);
    EXPECT_EQ(Tspencolor.green, 0x8080);
}

TEST_F(DropperTest, AHalfCoveredPixelGivesItsOwnColourNotItsPremultipliedOne)
{
    // 50% red over nothing, premultiplied: 0x80 of red.
    m_screen.pixel = 0x80800000u;
    TsColor t_color{};
    EXPECT_TRUE(m_screen.dropper(nullptr, 0, 0, &t_color));
    EXPECT_EQ(t_color.red, 0xFFFF);
    EXPECT_EQ(t_color.green, 0);
}

TEST_F(DropperTest, AScreenThatCannotBeReadGivesBlackOrChangesNothing)
{
    m_screen.readable = false;
    TsColor t_color{0xFF123456u, 1, 2, 3, 0};
    EXPECT_FALSE(m_screen.dropper(nullptr, 5, 5, &t_color));
    EXPECT_EQ(t_color.pixel, 0xFF000000u);
    EXPECT_EQ(t_color.red, 0);
    EXPECT_EQ(t_color.green, 0);
    EXPECT_EQ(t_color.blue, 0);
    EXPECT_FALSE(m_screen.dropper(nullptr, 5, 5, nullptr));
    EXPECT_EQ(Tspencolor.pixel, 0xFF000000u);
    EXPECT_EQ(Tsbrushcolor.pixel, 0xFFFFFFFFu);
    // The bare screen has no picture at all.
    TsUIDC t_bare;
    EXPECT_FALSE(t_bare.dropper(nullptr, 5, 5, nullptr));
    EXPECT_EQ(Tspencolor.pixel, 0xFF000000u);
}
