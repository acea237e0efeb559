// The four radio-button pictures of the engine's Macintosh look: 16 x 16
// pixels each, the radio button plain, pressed, hilited, and hilited and
// pressed. They are this project's own drawings, given below as pixel maps
// ('.' clear, '#' black, 'o' white, '+' the look's grey 0x707070): a ring
// of diameter 12 about the picture's centre, one pixel thick on white when
// plain, two pixels thick on grey while pressed, with a black dot of
// diameter 4 in the middle when hilited. They are made on first use and
// drawn centred on the point the look gives.

#include "controls/button.h"

#include "graphics/graphics.h"
#include "rendering/context.h"

namespace
{
constexpr uint32_t kSize = 16;

const char *const kPictures[kTsButtonMacRadioCount][kSize] = {
    // Plain.
    {"................", "................", "......####......", "....##oooo##....", "...#oooooooo#...",
     "...#oooooooo#...", "..#oooooooooo#..", "..#oooooooooo#..", "..#oooooooooo#..", "..#oooooooooo#..",
     "...#oooooooo#...", "...#oooooooo#...", "....##oooo##....", "......####......", "................",
     "................"},
    // Pressed.
    {"................", "................", "......####......", "....########....", "...###++++###...",
     "...##++++++##...", "..##++++++++##..", "..##++++++++##..", "..##++++++++##..", "..##++++++++##..",
     "...##++++++##...", "...###++++###...", "....########....", "......####......", "................",
     "................"},
    // Hilited.
    {"................", "................", "......####......", "....##oooo##....", "...#oooooooo#...",
     "...#oooooooo#...", "..#ooo####ooo#..", "..#ooo####ooo#..", "..#ooo####ooo#..", "..#ooo####ooo#..",
     "...#oooooooo#...", "...#oooooooo#...", "....##oooo##....", "......####......", "................",
     "................"},
    // Hilited and pressed.
    {"................", "................", "......####......", "....########....", "...###++++###...",
     "...##++++++##...", "..##++####++##..", "..##++####++##..", "..##++####++##..", "..##++####++##..",
     "...##++++++##...", "...###++++###...", "....########....", "......####......", "................",
     "................"},
};

// Made on first use, main thread only.
TsGImageRef s_images[kTsButtonMacRadioCount] = {};

TsGImageRef Picture(uint32_t p_which)
{
    if (p_which >= kTsButtonMacRadioCount)
        return nullptr;
    if (s_images[p_which] != nullptr)
        return s_images[p_which];
    uint32_t *t_pixels = nullptr;
    if (!TsMemoryNewArray(kSize * kSize, t_pixels))
        return nullptr;
    for (uint32_t y = 0; y < kSize; y++)
        for (uint32_t x = 0; x < kSize; x++)
        {
            uint32_t t_pixel = 0;
            switch (kPictures[p_which][y][x])
            {
            case '#': t_pixel = 0xFF000000; break;
            case 'o': t_pixel = 0xFFFFFFFF; break;
            case '+': t_pixel = 0xFF707070; break;
            default: break;
            }
            t_pixels[y * kSize + x] = t_pixel;
        }
    TsGRaster t_raster = {kTsGRasterFormatARGB, kSize, kSize, kSize * 4, t_pixels};
    TsGImageRef t_image = nullptr;
    if (!TsGImageCreateWithRaster(t_raster, t_image))
        t_image = nullptr;
    TsMemoryDeleteArray(t_pixels);
    s_images[p_which] = t_image;
    return t_image;
}
}

void TsButtonDrawMacRadio(TsContext *p_context, uint32_t p_which, int32_t p_x, int32_t p_y)
{
    TsGImageRef t_image = Picture(p_which);
    if (t_image == nullptr)
        return;
    TsImageDescriptor t_descriptor{};
    t_descriptor.filter = kTsGImageFilterNone;
    t_descriptor.x_scale = 1.0f;
    t_descriptor.y_scale = 1.0f;
    t_descriptor.image = t_image;
    p_context->drawimage(t_descriptor, 0, 0, kSize, kSize, int16_t(p_x - int32_t(kSize / 2)),
                         int16_t(p_y - int32_t(kSize / 2)));
}

void TsButtonFreeMacRadios()
{
    for (TsGImageRef &x_image : s_images)
    {
        TsGImageRelease(x_image);
        x_image = nullptr;
    }
}
