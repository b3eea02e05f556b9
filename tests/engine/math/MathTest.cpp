/*
 * Exercises the engine's scalar, vector, quaternion and 4x4 matrix helpers with inputs whose
 * results can be worked out by hand, such as 3-4-5 lengths and quarter turns. Two local helpers
 * compare results component by component, and a third builds rotations independently of the engine
 * so that expected values do not come from the code being tested. Degenerate input (zero length,
 * NaN, opposite quaternions) and outputs that share storage with an input are covered next to the
 * ordinary cases. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Matrix44.h"
#include "engine/math/QuatF.h"
#include "engine/math/Vector3.h"
#include "engine/math/geMath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tolerance is absolute, so it suits components of about unit size. A NaN component fails too,
// because no comparison with NaN holds.
void ExpectVec(const Vec3& v, double x, double y, double z, double eps = 1e-12)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// Signs matter here: q and -q are the same rotation but compare as different. A caller that
// accepts either must flip the expected value first.
void ExpectQuat(const Quat& q, double w, double x, double y, double z, double eps = 1e-9)
{
    EXPECT_NEAR(q.w, w, eps);
    EXPECT_NEAR(q.x, x, eps);
    EXPECT_NEAR(q.y, y, eps);
    EXPECT_NEAR(q.z, z, eps);
}

// The axis must already have unit length, otherwise the result is not a unit quaternion. A half
// turn about z gives roughly (0, 0, 0, 1) in w, x, y, z order.
Quat AxisAngle(double ax, double ay, double az, double angle)
{
    return Quat{std::cos(angle / 2), ax * std::sin(angle / 2), ay * std::sin(angle / 2), az * std::sin(angle / 2)};
}

} // namespace

TEST(MathScalars, SafeSqrtGuardsNonPositiveAndNaN)
{
    EXPECT_EQ(SafeSqrt(-4.0), 0.0);
    EXPECT_EQ(SafeSqrt(0.0), 0.0);
    EXPECT_EQ(SafeSqrt(std::nan("")), 0.0);
    EXPECT_EQ(SafeSqrt(9.0), 3.0);
    EXPECT_EQ(SafeSqrtf(-1.0f), 0.0f);
    EXPECT_EQ(SafeSqrtf(16.0f), 4.0f);
    double sc[2];
    // The sine is stored first and the cosine second.
    SinCos(kPi / 6, sc);
    EXPECT_NEAR(sc[0], 0.5, 1e-15);
    EXPECT_NEAR(sc[1], std::sqrt(3.0) / 2, 1e-15);
}

TEST(MathScalars, AtanOfRatioCases)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Rounded to nine decimals, about 2e-10 above the true value. EXPECT_DOUBLE_EQ allows just a
    // few units in the last place, so using the exact pi/2 here would fail.
    const double halfPi = 1.570796327;
    struct Case { double a, b, expected; };
    // The signs follow the ratio and not the quadrant: (-1, -1) gives +pi/4. Infinity, NaN and 0/0
    // all yield 0. Equal magnitudes must reach the precise pi/4, which rules out going through the
    // rounded constant.
    const Case cases[] = {
        {1, 0, halfPi},        {-1, 0, -halfPi},       {-1, -1, kPi / 4},     {1, -1, -kPi / 4},
        {0, 5, 0},             {inf, 1, 0},            {1, std::nan(""), 0},  {0, 0, 0},
        // a > b goes through pi/2 - atan(b/a): shows the constant's rounding.
        {3, 1, halfPi - std::atan(1.0 / 3)},           {1, 3, std::atan(1.0 / 3)},
        {-3, 1, -(halfPi - std::atan(1.0 / 3))},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AtanOfRatio(c.a, c.b), c.expected) << c.a << "/" << c.b;
}

TEST(MathVectors, NormalizeFamily)
{
    // The normalizing functions work in place and return the length from before the division.
    Vec3 v{3, 0, 4};
    EXPECT_EQ(Vec3Normalize(v), 5.0);
    ExpectVec(v, 0.6, 0, 0.8);

    // A zero vector reports length 0 and stays zero; dividing by its length would fill it with
    // NaN.
    Vec3 zero{0, 0, 0};
    EXPECT_EQ(Vec3Normalize(zero), 0.0);
    EXPECT_TRUE(zero == (Vec3{0, 0, 0}));

    // Length is taken over x and z, sqrt(9 + 16) = 5, and y is cleared instead of kept.
    Vec3 xz{3, 7, 4};
    EXPECT_EQ(Vec3NormalizeXZ(xz), 5.0);
    ExpectVec(xz, 0.6, 0, 0.8);

    // Even when x and z give no length, y is still cleared.
    Vec3 xzZero{0, 7, 0};
    EXPECT_EQ(Vec3NormalizeXZ(xzZero), 0.0);
    EXPECT_TRUE(xzZero == (Vec3{0, 0, 0}));

    // Unlike the XZ version, the component left out of the length survives: x stays 9.
    Vec3 yz{9, 3, 4};
    EXPECT_EQ(Vec3NormalizeYZ(yz), 5.0);
    ExpectVec(yz, 9, 0.6, 0.8);

    Vec2 v2{-3, 4};
    EXPECT_EQ(Vec2Normalize(v2), 5.0);
    EXPECT_NEAR(v2.x, -0.6, 1e-15);
    EXPECT_NEAR(v2.y, 0.8, 1e-15);

    EXPECT_EQ(Vec3LengthXZ(Vec3{3, 100, 4}), 5.0);
    EXPECT_EQ(Vec3LengthYZ(Vec3{100, 3, 4}), 5.0);

    // One Newton step brings a slightly long vector much closer to unit.
    Vec3 r{0.6 * 1.01, 0, 0.8 * 1.01};
    // The length error has to drop from 0.01 to at most 1e-6.
    Vec3Renormalize(r);
    EXPECT_NEAR(Vec3Length(r), 1.0, 1e-6);

    Vector3 f{0, 3, 4};
    EXPECT_EQ(f.Normalize(), 5.0f);
    EXPECT_NEAR(f.y, 0.6f, 1e-7);
    Vector3 fz{0, 0, 0};
    EXPECT_EQ(fz.Normalize(), 0.0f);
    EXPECT_TRUE(fz == (Vector3{0, 0, 0}));
    EXPECT_EQ(Vec3fDot(Vector3{1, 2, 3}, Vector3{4, 5, 6}), 32.0f);
}

TEST(MathVectors, CrossAndTriangles)
{
    Vec3 a{1, 0, 0};
    Vec3 out;
    Vec3Cross(a, Vec3{0, 1, 0}, out);
    ExpectVec(out, 0, 0, 1);
    // The products must be finished before the output is written. Storing x = 0 into a first would
    // make z = a.x * b.y come out as 0 instead of 1.
    Vec3Cross(a, Vec3{0, 1, 0}, a);  // output aliasing an input
    ExpectVec(a, 0, 0, 1);

    const Vec3 verts[] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
    // (v[i2]-v[i1]) x (v[i0]-v[i1]) with i1 the corner at the origin.
    // (0,0,2) x (2,0,0) = (0,4,0).
    TriangleNormal(verts, 1, 0, 2, out);
    ExpectVec(out, 0, 1, 0);
    // Swapping the outer two corners reverses the winding, and with it the normal.
    TriangleNormal(verts, 2, 0, 1, out);
    ExpectVec(out, 0, -1, 0);
    EXPECT_EQ(TriangleArea(verts[0], verts[1], verts[2]), 2.0);
}

TEST(MathQuaternions, ProductFollowsHamiltonRule)
{
    Quat out;
    QuatMultiply(out, Quat{0, 1, 0, 0}, Quat{0, 0, 1, 0});  // i j = k
    ExpectQuat(out, 0, 0, 0, 1);
    QuatMultiply(out, Quat{0, 0, 1, 0}, Quat{0, 1, 0, 0});  // j i = -k
    ExpectQuat(out, 0, 0, 0, -1);
    // The output is also the left operand. By hand, w = 5 - 12 - 21 - 32 = -60 and x = 6 + 10 + 24
    // - 28 = 12.
    Quat a{1, 2, 3, 4};
    QuatMultiply(a, a, Quat{5, 6, 7, 8});
    ExpectQuat(a, -60, 12, 30, 24);

    // Small whole numbers are represented without rounding in float, so the products can be
    // compared with ==.
    QuatF f{1, 2, 3, 4};
    QuatMultiplyF(f, f, QuatF{5, 6, 7, 8});
    EXPECT_TRUE(f == (QuatF{-60, 12, 30, 24}));
    QuatF fn{0, 3, 0, 4};
    EXPECT_EQ(QuatNormalizeF(fn), 5.0f);
    EXPECT_TRUE(fn == (QuatF{0, 0.6f, 0, 0.8f}));
}

TEST(MathQuaternions, NormalizeAndRenormalize)
{
    Quat q{0, 0, 3, 4};
    EXPECT_EQ(QuatNormalize(q), 5.0);
    ExpectQuat(q, 0, 0, 0.6, 0.8, 1e-15);
    Quat zero{0, 0, 0, 0};
    EXPECT_EQ(QuatNormalize(zero), 0.0);
    EXPECT_TRUE(zero == (Quat{0, 0, 0, 0}));  // no NaNs from a zero quaternion

    Quat near{1.05, 0, 0, 0};
    QuatRenormalize(near);
    EXPECT_NEAR(near.w, 1.0, 1e-12);
}

TEST(MathQuaternions, AxesRoundTripAndRotation)
{
    Vec3 X, Y, Z;
    QuatToAxes(Quat{1, 0, 0, 0}, X, Y, Z);
    ExpectVec(X, 1, 0, 0);
    ExpectVec(Y, 0, 1, 0);
    ExpectVec(Z, 0, 0, 1);

    Quat q;
    // The diagonal sums to -1, so w is 0 and the result must come from the largest diagonal entry,
    // here y.
    QuatFromAxes(q, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, -1});
    ExpectQuat(q, 0, 0, 1, 0);

    // Each branch of the axes-to-quaternion conversion recovers the rotation.
    const Quat rotations[] = {
        AxisAngle(0, 0, 1, 0.7),  // trace branch
        AxisAngle(1, 0, 0, kPi),  // x largest
        AxisAngle(0, 0, 1, kPi),  // z largest
        AxisAngle(0.6, 0, 0.8, 3.0),
    };
    for (const Quat& r : rotations) {
        QuatToAxes(r, X, Y, Z);
        QuatFromAxes(q, X, Y, Z);
        // The conversion may return q or -q. A negative dot product shows it chose the other sign,
        // and the expected value is flipped to match.
        const double sign = (q.w * r.w + q.x * r.x + q.y * r.y + q.z * r.z) < 0 ? -1 : 1;
        ExpectQuat(q, sign * r.w, sign * r.x, sign * r.y, sign * r.z);
    }

    // A quarter turn about z takes x to y; the axis helpers agree.
    const Quat quarter = AxisAngle(0, 0, 1, kPi / 2);
    Vec3 v{1, 0, 0};
    QuatRotateVector(v, quarter);
    ExpectVec(v, 0, 1, 0);
    QuatAxisX(X, quarter);
    ExpectVec(X, 0, 1, 0);
    QuatAxisY(Y, quarter);
    ExpectVec(Y, -1, 0, 0);
    QuatAxisZ(Z, quarter);
    ExpectVec(Z, 0, 0, 1);
}

TEST(MathQuaternions, SlerpEndsMidpointAndOpposite)
{
    // Both rotations share an axis, so the halfway rotation is simply the mean angle, (0.2 + 1.4)
    // / 2 = 0.8.
    const Quat a = AxisAngle(0, 1, 0, 0.2);
    const Quat b = AxisAngle(0, 1, 0, 1.4);
    Quat out;
    QuatSlerp(out, a, b, 0);
    ExpectQuat(out, a.w, a.x, a.y, a.z);
    QuatSlerp(out, a, b, 1);
    ExpectQuat(out, b.w, b.x, b.y, b.z);
    QuatSlerp(out, a, b, 0.5);
    const Quat mid = AxisAngle(0, 1, 0, 0.8);
    ExpectQuat(out, mid.w, mid.x, mid.y, mid.z);

    // Equal quaternions take the linear branch without dividing by sin(0).
    QuatSlerp(out, a, a, 0.3);
    ExpectQuat(out, a.w, a.x, a.y, a.z);

    // Opposite: through the perpendicular (a.z, -a.y, a.x, -a.w); w is p.w.
    const Quat o{1, 0, 0, 0};
    // For this start the perpendicular has w = 0 and z = -1, so t = 1 ends there and not at the
    // second quaternion.
    QuatSlerp(out, o, Quat{-1, 0, 0, 0}, 1.0);
    EXPECT_NEAR(out.w, 0.0, 1e-15);
    EXPECT_NEAR(out.z, -std::sin(1.5707963), 1e-15);
}

TEST(MathQuaternions, ScaleAngle)
{
    Quat q = AxisAngle(0, 0, 1, 1.2);
    Quat out;
    QuatScaleAngle(out, q, 0.5);
    const Quat half = AxisAngle(0, 0, 1, 0.6);
    ExpectQuat(out, half.w, half.x, half.y, half.z);

    // w slightly above 1 is clamped in the input itself; identity stays.
    Quat over{1.0000001, 0, 0, 0};
    // The arccosine of a value above 1 is NaN, hence the clamp. It is written back to the
    // argument, so callers see their quaternion changed.
    QuatScaleAngle(out, over, 3.0);
    EXPECT_EQ(over.w, 1.0);
    EXPECT_TRUE(out == (Quat{1, 0, 0, 0}));
}

TEST(MathMatrix, MultiplyRowVectorOrderAndAliasing)
{
    Matrix44 scale = Matrix44::Identity();
    scale.m[0][0] = 2;
    Matrix44 translate = Matrix44::Identity();
    translate.m[3][0] = 5;  // translation in the last row
    Matrix44 out;
    // v x (S x T): scale first, then translate: x=1 -> 2 -> 7.
    MatrixMultiply(out, scale, translate);
    EXPECT_EQ(out.m[0][0], 2.0f);
    EXPECT_EQ(out.m[3][0], 5.0f);
    // In the other order the offset is scaled as well: 5 * 2 = 10.
    MatrixMultiply(out, translate, scale);
    EXPECT_EQ(out.m[3][0], 10.0f);

    Matrix44 a{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a.m[r][c] = static_cast<float>(r * 4 + c);
    Matrix44 expected;
    MatrixMultiply(expected, a, a);
    EXPECT_EQ(expected.m[0][0], 56.0f);  // row 0 (0,1,2,3) . column 0 (0,4,8,12)
    // All three arguments are the same matrix. Writing row 0 straight into it would spoil the
    // columns needed for the later rows.
    MatrixMultiply(a, a, a);
    EXPECT_TRUE(a == expected);
}
