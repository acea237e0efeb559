// Single-precision colour-space helpers: 3x3 colour matrices and the matrix
// from linear RGB to CIE XYZ derived from a white point and three primaries.
#include "graphics-pixels.h"

namespace
{

// Recovers the third chromaticity coordinate from x + y + z = 1, so (0.64, 0.33) gives z = 0.03.
// Only the ratio of the components is meaningful here; the real magnitude of each primary is
// solved for later from the white point.
TsColorVector3 xy_to_xyz(TsColorVector2 p_xy)
{
    return {p_xy.x, p_xy.y, 1.0f - (p_xy.x + p_xy.y)};
}

} // namespace

TsColorVector3 TsColorVector3ScalarMultiply(TsColorVector3 p_vector, float p_factor)
{
    return {p_vector.x * p_factor, p_vector.y * p_factor, p_vector.z * p_factor};
}

// Values arrive column by column, not row by row: the first three arguments fill column 0. Passing
// three vectors in turn therefore makes each one a column.
TsColorMatrix3x3 &TsColorMatrix3x3Set(TsColorMatrix3x3 &x_matrix, float p_m00, float p_m10, float p_m20, float p_m01, float p_m11, float p_m21, float p_m02, float p_m12, float p_m22)
{
    x_matrix.m[0][0] = p_m00;
    x_matrix.m[1][0] = p_m10;
    x_matrix.m[2][0] = p_m20;
    x_matrix.m[0][1] = p_m01;
    x_matrix.m[1][1] = p_m11;
    x_matrix.m[2][1] = p_m21;
    x_matrix.m[0][2] = p_m02;
    x_matrix.m[1][2] = p_m12;
    x_matrix.m[2][2] = p_m22;
    return x_matrix;
}

void TsColorMatrix3x3Copy(const TsColorMatrix3x3 &p_src, TsColorMatrix3x3 &r_dst)
{
    r_dst = p_src;
}

bool TsColorMatrix3x3Inverse(const TsColorMatrix3x3 &p_matrix, TsColorMatrix3x3 &r_inverse)
{
    const float(&m)[3][3] = p_matrix.m;
    // Cofactors of the top row, used twice: they expand the determinant and, once divided by it,
    // form the first column of the inverse.
    float c0 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    float c1 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    float c2 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    float t_det = m[0][0] * c0 + m[0][1] * c1 + m[0][2] * c2;
    // Only an exact zero fails; a NaN determinant passes its NaNs on.
    if (t_det == 0.0f)
        return false;
    float k = 1.0f / t_det;
    // Built in a local because m still refers to p_matrix, so r_inverse may be the same object as
    // the input. On failure r_inverse is left untouched.
    TsColorMatrix3x3 t_inv;
    t_inv.m[0][0] = c0 * k;
    t_inv.m[0][1] = (m[2][1] * m[0][2] - m[2][2] * m[0][1]) * k;
    t_inv.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    t_inv.m[1][0] = c1 * k;
    t_inv.m[1][1] = (m[2][2] * m[0][0] - m[2][0] * m[0][2]) * k;
    t_inv.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    t_inv.m[2][0] = c2 * k;
    t_inv.m[2][1] = (m[2][0] * m[0][1] - m[2][1] * m[0][0]) * k;
    t_inv.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    r_inverse = t_inv;
    return true;
}

TsColorVector3 TsColorMatrix3x3MultiplyVector(const TsColorMatrix3x3 &p_matrix, TsColorVector3 p_vector)
{
    const float(&m)[3][3] = p_matrix.m;
    return {m[0][0] * p_vector.x + m[0][1] * p_vector.y + m[0][2] * p_vector.z,
            m[1][0] * p_vector.x + m[1][1] * p_vector.y + m[1][2] * p_vector.z,
            m[2][0] * p_vector.x + m[2][1] * p_vector.y + m[2][2] * p_vector.z};
}

// Finds how much of each primary is needed for RGB (1, 1, 1) to land on the white point. Returns
// false, with both outputs unchanged, when the primaries' matrix has a zero determinant, as when
// two primaries coincide.
bool TsColorTransformLinearRGBToXYZ(TsColorVector2 p_white, TsColorVector2 p_red, TsColorVector2 p_green, TsColorVector2 p_blue, TsColorVector3 &r_white, TsColorMatrix3x3 &r_matrix)
{
    TsColorVector3 r = xy_to_xyz(p_red), g = xy_to_xyz(p_green), b = xy_to_xyz(p_blue);
    TsColorMatrix3x3 t_primaries;
    TsColorMatrix3x3Set(t_primaries, r.x, r.y, r.z, g.x, g.y, g.z, b.x, b.y, b.z);
    TsColorMatrix3x3 t_inverse;
    if (!TsColorMatrix3x3Inverse(t_primaries, t_inverse))
        return false;

    // Scales the white to Y = 1: (0.3127, 0.3290) becomes about (0.9505, 1, 1.0891).
    float k = 1.0f / p_white.y;
    TsColorVector3 t_white = {p_white.x * k, p_white.y * k, k * (1.0f - (p_white.x + p_white.y))};
    TsColorVector3 s = TsColorMatrix3x3MultiplyVector(t_inverse, t_white);

    TsColorMatrix3x3 t_result;
    float t_scale[3] = {s.x, s.y, s.z};
    // Scaling column by column weights whole primaries, so each row sums to the matching white
    // component, up to rounding.
    for (int t_row = 0; t_row < 3; t_row++)
        for (int t_col = 0; t_col < 3; t_col++)
            t_result.m[t_row][t_col] = t_primaries.m[t_row][t_col] * t_scale[t_col];
    r_white = t_white;
    r_matrix = t_result;
    return true;
}
