/*
 * Builds and evaluates rotation segments in double and single precision. Init must run first: it
 * stores the start rotation and three steps, the outer two from the keys' angular velocities and
 * the middle one from the rotation left over. Evaluation scales the steps by weights that go from
 * 0 to 1 and multiplies them onto q0, the last step leftmost. The double form stores axes and
 * half-angles, so evaluating needs no square root for the axes; the float form stores vectors and
 * goes through QuatExpF.
 */
#include "engine/math/QuatCurveSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/math/QuatCurveHelpers.h"
#include "engine/math/geMath.h"

namespace {

// The inverse of a unit quaternion; this is how Init divides the start rotation out.
Quat Conjugate(const Quat& q) { return {q.w, -q.x, -q.y, -q.z}; }

// exp of h a, a unit axis (or zero).
Quat ExpAxis(const Vec3& a, double h) {
  // A zero axis with h = 0 gives cos 0 = 1, the identity, so a step without rotation needs no
  // special case.
  const double s = std::sin(h);
  return {std::cos(h), s * a.x, s * a.y, s * a.z};
}

// v as a unit axis and a length.
void SplitVector(const Vec3& v, Vec3& axis, double& h) {
  axis = v;
  h = Vec3Normalize(axis);
}

// Entry i belongs to step i of the segment, a[i] and h[i].
struct Betas {
  double b[3];
  double d[3];  // derivatives with respect to u
};

Betas BetasAt(double u) {
  const double v = 1 - u;
  // At u = 0.5 the weights are 0.875, 0.5, 0.125 and the derivatives 0.75, 1.5, 0.75. At u = 1 all
  // three weights are 1.
  return {{1 - v * v * v, 3 * u * u - 2 * u * u * u, u * u * u}, {3 * v * v, 6 * u - 6 * u * u, 3 * u * u}};
}

QuatF ConjugateF(const QuatF& q) { return {q.w, -q.x, -q.y, -q.z}; }

QuatF ScaleF(const QuatF& q, float s) { return {q.w * s, q.x * s, q.y * s, q.z * s}; }

}  // namespace

void QuatCurveSegmentInit(QuatCurveSegment& seg, const RotationKey& key0, const RotationKey& key1) {
  seg.q0 = key0.q;
  // The sixth cancels the 2 of the velocity formula and the slope 3 of the first weight at u = 0:
  // 2 * 3 * w / 6 = w.
  SplitVector(key0.w / 6.0, seg.a[0], seg.h[0]);
  SplitVector(key1.w / 6.0, seg.a[2], seg.h[2]);
  const Quat e1 = ExpAxis(seg.a[0], -seg.h[0]);
  const Quat e3 = ExpAxis(seg.a[2], -seg.h[2]);
  Quat t;
  // Solves q1 = exp(r3) t exp(r1) q0 for the middle step t, so the inverses must be multiplied on
  // in this order.
  QuatMultiply(t, e3, key1.q);
  QuatMultiply(t, t, Conjugate(key0.q));
  QuatMultiply(t, t, e1);
  QuatRenormalize(t);
  // Its logarithm: the unit axis of the vector part and the half-angle.
  Vec3 v{t.x, t.y, t.z};
  const double len = Vec3Normalize(v);
  seg.a[1] = v;
  // The clamp keeps acos defined when rounding puts w just past 1. Without a vector part there is
  // no axis, so the step is zero.
  seg.h[1] = len > 0 ? std::acos(std::clamp(t.w, -1.0, 1.0)) : 0.0;
}

void QuatCurveEvaluate(Quat& rotation, const QuatCurveSegment& seg, double u) {
  if (u <= 0) {
    rotation = seg.q0;
    return;
  }
  // Larger u is not clamped: u = 1 gives the end key up to rounding, and beyond it the polynomials
  // run on.
  const Betas b = BetasAt(u);
  Quat q = ExpAxis(seg.a[2], b.b[2] * seg.h[2]);
  QuatMultiply(q, q, ExpAxis(seg.a[1], b.b[1] * seg.h[1]));
  QuatMultiply(q, q, ExpAxis(seg.a[0], b.b[0] * seg.h[0]));
  QuatMultiply(q, q, seg.q0);
  QuatRenormalize(q);
  rotation = q;
}

void QuatCurveEvaluateWithVelocity(Quat& rotation, Vec3& velocity, const QuatCurveSegment& seg, double u) {
  if (u <= 0) {
    rotation = seg.q0;
    // At u = 0 the weight slopes are 3, 0, 0, which leaves 2 * 3 * r1.
    velocity = 6.0 * seg.h[0] * seg.a[0];
    return;
  }
  QuatCurveEvaluate(rotation, seg, u);
  // q = A B C q0 with each factor exp(b_i r_i); since r_i commutes with its
  // own exponential, 2 vec(dq/du q*) = 2 (b3' r3 + b2' A r2 + b1' A B r1).
  const Betas b = BetasAt(u);
  const Quat A = ExpAxis(seg.a[2], b.b[2] * seg.h[2]);
  Quat AB;
  QuatMultiply(AB, A, ExpAxis(seg.a[1], b.b[1] * seg.h[1]));
  Vec3 r1 = seg.h[0] * seg.a[0];
  Vec3 r2 = seg.h[1] * seg.a[1];
  const Vec3 r3 = seg.h[2] * seg.a[2];
  // Each step vector is turned by the factors to its left in the product; r3 has none and stays as
  // it is.
  QuatRotateVector(r2, A);
  QuatRotateVector(r1, AB);
  velocity = 2.0 * (b.d[2] * r3 + b.d[1] * r2 + b.d[0] * r1);
}

void QuatCurveSegmentInitF(QuatCurveSegmentF& seg, const QuatF& q0, const Vector3& w0, const QuatF& q1,
                           const Vector3& w1) {
  seg.q0 = q0;
  // The scalar part is zero, so ScaleF can scale all four components and still leave a pure vector
  // for QuatExpF.
  seg.r[0] = {0, w0.x / 6, w0.y / 6, w0.z / 6};
  seg.r[2] = {0, w1.x / 6, w1.y / 6, w1.z / 6};
  const QuatF e1 = QuatExpF(ScaleF(seg.r[0], -1));
  const QuatF e3 = QuatExpF(ScaleF(seg.r[2], -1));
  QuatF t;
  QuatMultiplyF(t, e3, q1);
  QuatMultiplyF(t, t, ConjugateF(q0));
  QuatMultiplyF(t, t, e1);
  QuatRenormalizeF(t);
  seg.r[1] = QuatLogF(t);
}

void QuatCurveEvaluateF(QuatF& rotation, const QuatCurveSegmentF& seg, float u) {
  if (u <= 0) {
    rotation = seg.q0;
    return;
  }
  const float v = 1 - u;
  const float b1 = 1 - v * v * v, b2 = 3 * u * u - 2 * u * u * u, b3 = u * u * u;
  QuatF q = QuatExpF(ScaleF(seg.r[2], b3));
  QuatMultiplyF(q, q, QuatExpF(ScaleF(seg.r[1], b2)));
  QuatMultiplyF(q, q, QuatExpF(ScaleF(seg.r[0], b1)));
  QuatMultiplyF(q, q, seg.q0);
  // Handed out without the renormalising step that ends the double version.
  rotation = q;
}
