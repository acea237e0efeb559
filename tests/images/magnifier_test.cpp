// The magnifier's enlarged view: each row of a picture repeated into bands
// of the magnification, checked pixel for pixel against PIL's
// nearest-neighbour enlargement of the same picture.

#include "images/magnifier.h"

#include "image_peer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using image_peer::Bitmap;

TEST(Magnifier, BandsMatchPILsNearestEnlargement)
{
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    const uint32_t w = 13, h = 7;
    std::vector<uint32_t> t_pixels = image_peer::SmoothPicture(w, h, true);
    Bitmap t_source(image_peer::Make(w, h, t_pixels));
    for (uint32_t t_factor : {1u, 3u, 8u})
    {
        SCOPED_TRACE(t_factor);
        image_peer::RGBA t_peer;
        ASSERT_TRUE(image_peer::PeerResize(w, h, t_pixels, w * t_factor, h * t_factor, "nearest",
                                           "magnify-" + std::to_string(t_factor), t_peer));
        Bitmap t_band(image_peer::Make(w * t_factor, t_factor, std::vector<uint32_t>(w * t_factor * t_factor, 0)));
        for (uint32_t t_row = 0; t_row < h; t_row++)
        {
            TsImageMagnifyRow(t_source.bitmap, t_row, t_factor, t_band.bitmap);
            for (uint32_t y = 0; y < t_factor; y++)
                for (uint32_t x = 0; x < w * t_factor; x++)
                    ASSERT_EQ(t_band.At(x, y), t_peer.Pixel(x, t_row * t_factor + y)) << x << "," << t_row * t_factor + y;
        }
    }
}

TEST(Magnifier, ABandNarrowerThanTheRowTakesWholePixelsOnly)
{
    std::vector<uint32_t> t_pixels = {1, 2, 3, 4};
    Bitmap t_source(image_peer::Make(4, 1, t_pixels));
    // Room for 2.5 enlarged pixels: two are written, the rest left alone.
    Bitmap t_band(image_peer::Make(5, 2, std::vector<uint32_t>(10, 9)));
    TsImageMagnifyRow(t_source.bitmap, 0, 2, t_band.bitmap);
    EXPECT_EQ(image_peer::Pixels(t_band.bitmap), (std::vector<uint32_t>{1, 1, 2, 2, 9, 1, 1, 2, 2, 9}));
    // A row past the bitmap or a zero factor changes nothing.
    TsImageMagnifyRow(t_source.bitmap, 1, 2, t_band.bitmap);
    TsImageMagnifyRow(t_source.bitmap, 0, 0, t_band.bitmap);
    EXPECT_EQ(image_peer::Pixels(t_band.bitmap), (std::vector<uint32_t>{1, 1, 2, 2, 9, 1, 1, 2, 2, 9}));
}
