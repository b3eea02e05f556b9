/*
 * Checks the cubic Bezier segments used for positions, the quaternion segments used for rotations,
 * and the keyed animation path that combines both. Segments are built from two keys, each a value
 * plus a tangent or angular velocity, and then sampled at a parameter u from 0 to 1. Expected
 * results come from closed formulas, from difference quotients, or from the double-precision
 * version when the float one is tested. The path tests rebuild the matching Bezier segment by
 * hand, so a fault in segment evaluation can surface there as well; look at the segment tests
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/BezierSegment.h"
#include "engine/math/QuatCurveHelpers.h"
#include "engine/math/QuatCurveSegment.h"
#include "engine/math/geAnimPath.h"
#include "engine/math/geMath.h"

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Equal as rotations (q and -q are the same rotation only where noted).
void ExpectQuat(const Quat& a, const Quat& b, double tol)
{
    EXPECT_NEAR(a.w, b.w, tol);
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The axis is taken by value, so normalizing it here leaves the caller's copy alone. It may have
// any length except zero.
Quat AxisAngle(Vec3 axis, double angle)
{
    Vec3Normalize(axis);
    const double s = std::sin(angle / 2);
    return {std::cos(angle / 2), axis.x * s, axis.y * s, axis.z * s};
}

QuatF ToF(const Quat& q)
{
    return {static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
}

TEST(SplineTest, BezierValuesAtKnotsBetweenThemAndOutside)
{
    BezierSegment line;
    // A third of each tangent separates the inner control points from the ends, giving x = 0, 1,
    // 2, 3. Even spacing means constant speed, so the middle is at 1.5.
    BezierSegmentInit(line, {{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {3, 0, 0}});
    Vec3 p;
    BezierEvaluate(p, line, 0.5);
    ExpectVec(p, {1.5, 0, 0});

    // Control points (0,0,0) (0,1,0) (3,1,0) (3,0,0).
    BezierSegment arc;
    BezierSegmentInit(arc, {{0, 0, 0}, {0, 3, 0}}, {{3, 0, 0}, {0, -3, 0}});
    ExpectVec(arc.p[1], {0, 1, 0});
    ExpectVec(arc.p[2], {3, 1, 0});
    // At u = 0.5 the inner points weigh 0.375 each, so y = 0.375 + 0.375 = 0.75.
    BezierEvaluate(p, arc, 0.5);
    ExpectVec(p, {1.5, 0.75, 0});
    BezierEvaluate(p, arc, 0.25);
    // Written out as Bernstein weights: x = (0.140625 + 0.015625) * 3 = 0.46875 and y = 0.421875 +
    // 0.140625 = 0.5625.
    ExpectVec(p, {3 * 0.25 * 0.25 * 0.75 * 3 + 0.25 * 0.25 * 0.25 * 3, 3 * 0.25 * 0.75 * 0.75 + 3 * 0.25 * 0.25 * 0.75, 0});
    // Parameters outside 0 to 1 hold the end points instead of extrapolating.
    BezierEvaluate(p, arc, -1);
    ExpectVec(p, {0, 0, 0});
    BezierEvaluate(p, arc, 7);
    ExpectVec(p, {3, 0, 0});

    // Derivative: the keys' tangents at the ends, the difference quotient between.
    Vec3 d;
    BezierEvaluateWithTangent(p, d, arc, 0);
    ExpectVec(d, {0, 3, 0});
    // Past the end the tangent is the one at u = 1, not zero, even though the position has
    // stopped.
    BezierEvaluateWithTangent(p, d, arc, 2);
    ExpectVec(d, {0, -3, 0});
    ExpectVec(p, {3, 0, 0});
    // A central difference has an error of order h squared plus some rounding, well within the
    // 1e-6 tolerance used below.
    const double u = 0.3, h = 1e-6;
    Vec3 a, b;
    BezierEvaluate(a, arc, u - h);
    BezierEvaluate(b, arc, u + h);
    BezierEvaluateWithTangent(p, d, arc, u);
    ExpectVec(d, (b - a) / (2 * h), 1e-6);
}

TEST(SplineTest, BezierSplitHalvesAtTheMiddle)
{
    // The four control points are given directly here, without going through keys and tangents.
    BezierSegment seg{{{0, 0, 0}, {1, 4, -2}, {5, -3, 1}, {6, 2, 8}}};
    BezierSegment left, right;
    BezierSplit(left, right, seg);
    Vec3 mid, l, r, whole, half;
    BezierEvaluate(mid, seg, 0.5);
    BezierEvaluate(l, left, 1);
    BezierEvaluate(r, right, 0);
    ExpectVec(l, mid);
    ExpectVec(r, mid);
    // Each half is the same curve at double the speed.
    BezierEvaluate(whole, seg, 0.2);
    BezierEvaluate(half, left, 0.4);
    ExpectVec(half, whole, 1e-12);
    BezierEvaluate(whole, seg, 0.85);
    BezierEvaluate(half, right, 0.7);
    ExpectVec(half, whole, 1e-12);
    // Splitting in place.
    BezierSplit(seg, right, seg);
    // The segment is both source and left output, so its last point must now be the old midpoint.
    ExpectVec(seg.p[3], mid);
}

TEST(SplineTest, QuatCurveMeetsBothKeysWithTheirVelocities)
{
    // The two axes differ on purpose: with a shared axis the rotations would commute and a wrong
    // multiplication order would go unnoticed.
    const RotationKey k0{AxisAngle({1, 2, 3}, 0.7), {0.4, -0.2, 0.9}};
    const RotationKey k1{AxisAngle({-2, 1, 0.5}, 1.9), {-1.1, 0.3, 0.2}};
    QuatCurveSegment seg;
    QuatCurveSegmentInit(seg, k0, k1);

    Quat q;
    QuatCurveEvaluate(q, seg, 0);
    // The start must equal the key exactly, while the end is reached through products and is
    // allowed rounding.
    EXPECT_EQ(q, k0.q);
    QuatCurveEvaluate(q, seg, 1);
    ExpectQuat(q, k1.q, 1e-12);
    QuatCurveEvaluate(q, seg, 0.4);
    EXPECT_NEAR(QuatSquaredLength(q), 1.0, 1e-12);

    Vec3 w;
    // Velocities are measured per unit of u, so at the ends they equal the keys' own values with
    // no scaling.
    QuatCurveEvaluateWithVelocity(q, w, seg, 0);
    ExpectVec(w, k0.w, 1e-12);
    QuatCurveEvaluateWithVelocity(q, w, seg, 1);
    ExpectVec(w, k1.w, 1e-9);

    // Between the keys: twice the vector part of dq/du q*, by difference quotient.
    for (double u : {0.15, 0.5, 0.8}) {
        SCOPED_TRACE(u);
        const double h = 1e-6;
        Quat a, b;
        QuatCurveEvaluate(a, seg, u - h);
        QuatCurveEvaluate(b, seg, u + h);
        QuatCurveEvaluateWithVelocity(q, w, seg, u);
        const Quat dq{(b.w - a.w) / (2 * h), (b.x - a.x) / (2 * h), (b.y - a.y) / (2 * h), (b.z - a.z) / (2 * h)};
        Quat prod;
        // For a unit quaternion the conjugate is the inverse. The derivative has to stand on the
        // left; the reverse order would express the velocity in the rotating frame.
        QuatMultiply(prod, dq, Quat{q.w, -q.x, -q.y, -q.z});
        ExpectVec(w, {2 * prod.x, 2 * prod.y, 2 * prod.z}, 1e-6);
    }
}

TEST(SplineTest, QuatCurveWithoutVelocitiesTurnsAboutOneAxis)
{
    const Quat q0 = AxisAngle({0, 1, 0}, 0.3);
    const Quat q1 = AxisAngle({0, 1, 0}, 1.5);
    QuatCurveSegment seg;
    QuatCurveSegmentInit(seg, {q0, {0, 0, 0}}, {q1, {0, 0, 0}});
    for (double u : {0.25, 0.5, 0.9}) {
        // With no velocity at either key the angle follows the smooth step 3u^2 - 2u^3. At u =
        // 0.25 that is 0.15625, giving 0.3 + 1.2 * 0.15625 = 0.4875.
        const double b2 = 3 * u * u - 2 * u * u * u;
        Quat q;
        QuatCurveEvaluate(q, seg, u);
        ExpectQuat(q, AxisAngle({0, 1, 0}, 0.3 + 1.2 * b2), 1e-12);
    }
    // Identical keys stand still.
    QuatCurveSegmentInit(seg, {q0, {0, 0, 0}}, {q0, {0, 0, 0}});
    Quat q;
    Vec3 w;
    QuatCurveEvaluateWithVelocity(q, w, seg, 0.6);
    ExpectQuat(q, q0, 1e-12);
    ExpectVec(w, {0, 0, 0});
}

TEST(SplineTest, SinglePrecisionCurveFollowsTheDoubleOne)
{
    const RotationKey k0{AxisAngle({0.3, 1, -0.2}, 2.4), {0.5, 0.1, -0.3}};
    const RotationKey k1{AxisAngle({1, 0, 0.4}, -0.8), {0.0, 0.7, 0.2}};
    QuatCurveSegment d;
    QuatCurveSegmentInit(d, k0, k1);
    QuatCurveSegmentF f;
    const Vector3 w0{0.5f, 0.1f, -0.3f}, w1{0.0f, 0.7f, 0.2f};
    QuatCurveSegmentInitF(f, ToF(k0.q), w0, ToF(k1.q), w1);
    // The comparison is sensitive to sign, so both precisions must also stay on the same one of q
    // and -q.
    for (double u : {0.0, 0.3, 0.7, 1.0}) {
        Quat qd;
        QuatF qf;
        QuatCurveEvaluate(qd, d, u);
        QuatCurveEvaluateF(qf, f, static_cast<float>(u));
        ExpectQuat(Quat{qf.w, qf.x, qf.y, qf.z}, qd, 2e-5);
    }
}

TEST(SplineTest, QuaternionHelpers)
{
    // The vector part has length sqrt(0.09 + 0.16 + 1.44) = 1.3. That is below pi, so the
    // logarithm gets back the same vector.
    const QuatF v{0, 0.3f, -0.4f, 1.2f};
    const QuatF e = QuatExpF(v);
    EXPECT_NEAR(QuatSquaredLength(e), 1.0f, 1e-6f);
    const QuatF l = QuatLogF(e);
    EXPECT_NEAR(l.x, v.x, 1e-5f);
    EXPECT_NEAR(l.y, v.y, 1e-5f);
    EXPECT_NEAR(l.z, v.z, 1e-5f);
    // At length zero, sin(t) / t would be 0/0; the identity is expected instead.
    EXPECT_EQ(QuatExpF({0, 0, 0, 0}), (QuatF{1, 0, 0, 0}));
    // A vector part this small is treated as no rotation, and the logarithm is exactly zero.
    EXPECT_EQ(QuatLogF({1, 0.000001f, 0, 0}), (QuatF{0, 0, 0, 0}));
    const QuatF over = QuatLogF({1.0000001f, 0.001f, 0, 0});  // rounding past 1 gives no NaN
    EXPECT_FALSE(std::isnan(over.x));

    QuatF n{1.02f, 0.01f, -0.02f, 0.0f};
    QuatRenormalizeF(n);
    EXPECT_NEAR(QuatSquaredLength(n), 1.0f, 1e-6f);

    // Matrix round trips through every branch of the conversion.
    for (const Quat& q : {AxisAngle({1, 2, 3}, 0.5), AxisAngle({1, 0, 0}, 3.1), AxisAngle({0, 1, 0.1}, 3.1),
                          AxisAngle({0.1, 0, 1}, 3.1), Quat{1, 0, 0, 0}}) {
        // At 3.1 radians the trace 1 + 2cos(3.1) is about -1, which forces the choice by largest
        // diagonal entry; the axes lean to x, y and z in turn. The 0.5 turn and the identity have
        // a positive trace.
        float m[3][3];
        QuatToMatrix3F(m, ToF(q));
        QuatF back;
        QuatFromMatrix3F(back, m);
        const double sign = back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0 ? -1 : 1;
        ExpectQuat(Quat{sign * back.w, sign * back.x, sign * back.y, sign * back.z}, q, 1e-5);
        double md[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) md[i][j] = m[i][j];
        Quat backD;
        QuatFromMatrix3(backD, md);
        // The sign found for the float result is reused, so both conversions must pick the same
        // one of q and -q.
        ExpectQuat(Quat{sign * backD.w, sign * backD.x, sign * backD.y, sign * backD.z}, q, 1e-5);
    }
    // The rows of a half turn about y.
    const double halfTurnY[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    Quat q;
    QuatFromMatrix3(q, halfTurnY);
    ExpectQuat(q, Quat{0, 0, 1, 0}, 1e-12);
    EXPECT_DOUBLE_EQ(QuatSquaredLength(Quat{1, 2, 3, 4}), 30.0);
}

// Argument order is position, incoming tangent, outgoing tangent, then the time until the next
// key.
geAnimPathPosKey PosKey(Vector3 p, Vector3 in, Vector3 out, float d) { return {p, in, out, d}; }

TEST(SplineTest, AnimPathOfOneKeyStandsStill)
{
    const QuatF r = ToF(AxisAngle({0, 0, 1}, 0.9));
    // The key's duration of 4 does not count because no second key follows, and the tangents have
    // no effect. The path is finished at every time asked for.
    geAnimPath path({PosKey({1, 2, 3}, {5, 5, 5}, {7, 7, 7}, 4)}, {{r, {1, 1, 1}, {2, 2, 2}, 4}});
    EXPECT_EQ(path.GetDuration(), 0);
    for (float t : {0.0f, 0.5f, 3.0f, 100.0f}) {
        Vector3 p{};
        QuatF q{};
        EXPECT_TRUE(path.Evaluate(p, q, t));
        EXPECT_EQ(p, (Vector3{1, 2, 3}));
        EXPECT_NEAR(q.w, r.w, 1e-6f);
        EXPECT_NEAR(q.z, r.z, 1e-6f);
    }
}

TEST(SplineTest, AnimPathPassesItsKeysAtTheirTimes)
{
    // The keys fall at times 0, 2 and 5. The last key's 9 leads nowhere and is left out of the
    // total.
    const std::vector<geAnimPathPosKey> pk = {
        PosKey({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 2),
        PosKey({4, 0, 0}, {0, 2, 0}, {0, 2, 0}, 3),
        PosKey({4, 6, 0}, {0, 0, 1}, {0, 0, 0}, 9),
    };
    const QuatF r0 = ToF(AxisAngle({0, 1, 0}, 0.0)), r1 = ToF(AxisAngle({0, 1, 0}, 1.0)),
                r2 = ToF(AxisAngle({1, 0, 0}, 0.5));
    const std::vector<geAnimPathRotKey> rk = {
        {r0, {0, 0, 0}, {0, 0.2f, 0}, 2}, {r1, {0, 0.3f, 0}, {0, 0.3f, 0}, 3}, {r2, {0, 0, 0}, {0, 0, 0}, 9}};
    geAnimPath path(pk, rk);
    EXPECT_EQ(path.GetDuration(), 5);
    ASSERT_EQ(path.PositionSegments().size(), 3u);
    EXPECT_EQ(path.PositionSegments()[2].start, geAnimPath::kNever);

    Vector3 p;
    QuatF q;
    // The return value tells whether the path has ended, so reaching a middle key still gives
    // false.
    EXPECT_FALSE(path.Evaluate(p, q, 2));
    EXPECT_NEAR(p.x, 4, 1e-6f);
    EXPECT_NEAR(p.y, 0, 1e-6f);
    EXPECT_NEAR(q.w, r1.w, 1e-5f);
    EXPECT_NEAR(q.y, r1.y, 1e-5f);

    EXPECT_FALSE(path.Evaluate(p, q, 4.99f));
    EXPECT_TRUE(path.Evaluate(p, q, 5));
    EXPECT_NEAR(p.x, 4, 1e-5f);
    EXPECT_NEAR(p.y, 6, 1e-5f);
    EXPECT_NEAR(q.w, r2.w, 1e-5f);
    EXPECT_NEAR(q.x, r2.x, 1e-5f);

    // Between keys: the Bezier segment whose tangents are scaled by the duration.
    BezierSegment seg;
    // Key tangents are per unit of time while the segment runs from 0 to 1, so they are multiplied
    // by its duration of 3. Time 3.5 maps to u = (3.5 - 2) / 3 = 0.5.
    BezierSegmentInit(seg, {{4, 0, 0}, {0, 2 * 3, 0}}, {{4, 6, 0}, {0, 0, 1 * 3}});
    Vec3 expect;
    BezierEvaluate(expect, seg, 0.5);
    path.Evaluate(p, q, 3.5f);
    EXPECT_NEAR(p.x, expect.x, 1e-5);
    EXPECT_NEAR(p.y, expect.y, 1e-5);
    EXPECT_NEAR(p.z, expect.z, 1e-5);
    // Going back in time finds the earlier segment again.
    path.Evaluate(p, q, 1);
    BezierSegmentInit(seg, {{0, 0, 0}, {2, 0, 0}}, {{4, 0, 0}, {0, 4, 0}});
    BezierEvaluate(expect, seg, 0.5);
    EXPECT_NEAR(p.x, expect.x, 1e-5);
    EXPECT_NEAR(p.y, expect.y, 1e-5);

    // Six points per key, one unit to either side along z, x and y, so three keys need 18. The
    // function gets a bare pointer, and the caller must provide the room.
    std::vector<Vector3> marks(18);
    EXPECT_EQ(path.BuildKeyMarkers(marks.data()), 18);
    const std::vector<Vector3> first = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(marks[i], first[i]);
    EXPECT_EQ(marks[12], (Vector3{4, 6, 1}));

    path.Clear();
    EXPECT_EQ(path.GetDuration(), 0);
    EXPECT_EQ(path.BuildKeyMarkers(marks.data()), 0);
    // An empty path reports that it has ended and leaves the position argument as it was.
    p = {9, 9, 9};
    EXPECT_TRUE(path.Evaluate(p, q, 1));
    EXPECT_EQ(p, (Vector3{9, 9, 9}));
}

TEST(SplineTest, AnimPathTakesTheLongerListAsItsDuration)
{
    // Positions last 1 and rotations 2 + 2 = 4, the final key of each list not counting. At time 3
    // the positions are over but the path is not.
    geAnimPath path({PosKey({0, 0, 0}, {}, {}, 1), PosKey({1, 0, 0}, {}, {}, 1)},
                    {{{1, 0, 0, 0}, {}, {}, 2}, {{1, 0, 0, 0}, {}, {}, 2}, {{1, 0, 0, 0}, {}, {}, 2}});
    EXPECT_EQ(path.GetDuration(), 4);
    Vector3 p;
    QuatF q;
    EXPECT_FALSE(path.Evaluate(p, q, 3));
    EXPECT_TRUE(path.Evaluate(p, q, 4));
}

}  // namespace
