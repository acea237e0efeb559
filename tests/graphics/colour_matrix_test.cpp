// Colour matrices and the RGB-to-XYZ derivation against the published
// matrices of sRGB (IEC 61966-2-1) and Adobe RGB (1998).
#include "graphics/graphics-pixels.h"

#include <gtest/gtest.h>

namespace
{

// The white point as x and y chromaticity; z is what remains to 1, here 0.3583.
constexpr TsColorVector2 kD65 = {0.3127f, 0.3290f};

// Compares by row and column. The parameter is a reference to a 3 by 3 array, so a table of
// another size does not compile.
void expect_matrix(const TsColorMatrix3x3 &p_actual, const float (&p_expected)[3][3], float p_tolerance)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p_actual.m[r][c], p_expected[r][c], p_tolerance) << "row " << r << " column " << c;
}

TEST(ColourMatrix, StandardRGB)
{
    TsColorVector3 t_white;
    TsColorMatrix3x3 t_matrix;
    // The white point comes first, then the red, green and blue primaries.
    ASSERT_TRUE(TsColorTransformLinearRGBToXYZ(kD65, {0.64f, 0.33f}, {0.30f, 0.60f}, {0.15f, 0.06f}, t_white, t_matrix));
    // The standard publishes four decimals.
    const float k_published[3][3] = {{0.4124f, 0.3576f, 0.1805f}, {0.2126f, 0.7152f, 0.0722f}, {0.0193f, 0.1192f, 0.9505f}};
    expect_matrix(t_matrix, k_published, 5e-4f);
    // The middle row gives luminance, and its sum is the luminance of white, which must be 1.
    EXPECT_NEAR(t_matrix.m[1][0] + t_matrix.m[1][1] + t_matrix.m[1][2], 1.0f, 1e-6f);
    // White is scaled to y = 1, so x is 0.3127 / 0.3290 = 0.9505 and z is 0.3583 / 0.3290 = 1.089.
    EXPECT_NEAR(t_white.x, 0.95047f, 1e-4f);
    EXPECT_FLOAT_EQ(t_white.y, 1.0f);
    EXPECT_NEAR(t_white.z, 1.08883f, 1e-3f);
    // White (1, 1, 1) maps to the white point.
    TsColorVector3 t_mapped = TsColorMatrix3x3MultiplyVector(t_matrix, {1, 1, 1});
    EXPECT_NEAR(t_mapped.x, t_white.x, 1e-5f);
    EXPECT_NEAR(t_mapped.z, t_white.z, 1e-5f);
}

TEST(ColourMatrix, AdobeRGB)
{
    TsColorVector3 t_white;
    TsColorMatrix3x3 t_matrix;
    // Only the green primary differs from the test above.
    ASSERT_TRUE(TsColorTransformLinearRGBToXYZ(kD65, {0.64f, 0.33f}, {0.21f, 0.71f}, {0.15f, 0.06f}, t_white, t_matrix));
    const float k_published[3][3] = {{0.57667f, 0.18556f, 0.18823f}, {0.29734f, 0.62736f, 0.07529f}, {0.02703f, 0.07069f, 0.99134f}};
    expect_matrix(t_matrix, k_published, 1e-4f);
}

TEST(ColourMatrix, CollinearPrimariesFail)
{
    // Marker values, to show that a failed call leaves both outputs as they were.
    TsColorVector3 t_white = {7, 7, 7};
    TsColorMatrix3x3 t_matrix;
    TsColorMatrix3x3Set(t_matrix, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Red and green are the same point, so the primaries span no triangle and no matrix exists.
    EXPECT_FALSE(TsColorTransformLinearRGBToXYZ(kD65, {0.64f, 0.33f}, {0.64f, 0.33f}, {0.15f, 0.06f}, t_white, t_matrix));
    EXPECT_EQ(t_white.x, 7.0f);
    // Set fills column by column, so the fourth argument is at row 0, column 1; filling by rows
    // would put 2 there.
    EXPECT_EQ(t_matrix.m[0][1], 4.0f);
}

TEST(ColourMatrix, SetIsColumnByColumnAndInverts)
{
    TsColorMatrix3x3 t_matrix;
    TsColorMatrix3x3Set(t_matrix, 2, 3, 5, 7, 11, 13, 17, 19, 23);
    // Multiplying by the first unit vector picks out the first column, which must be the first
    // three arguments.
    TsColorVector3 t_column = TsColorMatrix3x3MultiplyVector(t_matrix, {1, 0, 0});
    EXPECT_EQ(t_column.x, 2.0f);
    EXPECT_EQ(t_column.y, 3.0f);
    EXPECT_EQ(t_column.z, 5.0f);

    TsColorMatrix3x3 t_inverse, t_copy;
    // The determinant is -78, so an inverse exists.
    ASSERT_TRUE(TsColorMatrix3x3Inverse(t_matrix, t_inverse));
    TsColorMatrix3x3Copy(t_matrix, t_copy);
    for (int c = 0; c < 3; c++)
    {
        TsColorVector3 e = {c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f};
        // Applying the inverse and then the matrix must give the unit vector back, one column of
        // the identity in each pass. Using t_copy tests the copy as well.
        TsColorVector3 t_back = TsColorMatrix3x3MultiplyVector(t_copy, TsColorMatrix3x3MultiplyVector(t_inverse, e));
        EXPECT_NEAR(t_back.x, e.x, 1e-5f);
        EXPECT_NEAR(t_back.y, e.y, 1e-5f);
        EXPECT_NEAR(t_back.z, e.z, 1e-5f);
    }
    TsColorMatrix3x3 t_singular;
    // The second column is twice the first, so the determinant is 0 and the inverse must be
    // refused.
    TsColorMatrix3x3Set(t_singular, 1, 2, 3, 2, 4, 6, 0, 1, 0);
    EXPECT_FALSE(TsColorMatrix3x3Inverse(t_singular, t_inverse));
    TsColorVector3 t_scaled = TsColorVector3ScalarMultiply({1, 2, 3}, 2);
    EXPECT_EQ(t_scaled.z, 6.0f);
}

} // namespace
