// The stroke fit against least squares worked here, for both fitting methods
// and the two-point estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/aids/StrokeFit.h"

namespace {

constexpr int kWindow = 125000;  // one eighth of a second
constexpr int kAccum = 8000;     // 8 ms

struct Point {
  double p, t;
};

// Time over position, inverted: the reciprocal slope, forward positive.
double PositionFit(const std::vector<Point>& pts) {
  double sp = 0, sp2 = 0, st = 0, spt = 0;
  const double n = double(pts.size());
  for (const Point& q : pts) sp += q.p, sp2 += q.p * q.p, st += q.t, spt += q.p * q.t;
  const double slope = (n * spt - sp * st) / (n * sp2 - sp * sp);  // ticks per count
  return -1.0 / slope * kStrokeTicksPerSecond;
}

// Velocity samples between neighbours, fitted over time, read at the newest.
double VelocityFit(const std::vector<Point>& pts) {
  std::vector<Point> v;
  for (size_t k = 1; k < pts.size(); ++k)
    v.push_back({(pts[k - 1].p - pts[k].p) / (pts[k].t - pts[k - 1].t), pts[k].t});
  double st = 0, sv = 0, stv = 0, st2 = 0;
  const double m = double(v.size());
  for (const Point& q : v) st += q.t, sv += q.p, stv += q.t * q.p, st2 += q.t * q.t;
  const double a = (m * stv - st * sv) / (m * st2 - st * st);
  const double b = (sv - a * st) / m;
  return (b + a * pts.back().t) * kStrokeTicksPerSecond;
}

// Feeds movements at absolute times; returns the stored entries as the fit sees
// them (position sums, times since the stroke's first sample).
void Feed(const std::vector<std::pair<int, uint32_t>>& moves) {
  for (auto [m, t] : moves) Stroke_AddSample(m, t);
}

// An accelerating forward stroke with jitter, every 10 ms.
std::vector<std::pair<int, uint32_t>> Stroke(int samples, uint32_t t0 = 5000000) {
  std::vector<std::pair<int, uint32_t>> out;
  for (int k = 0; k < samples; ++k)
    out.push_back({-(3 + k + (k % 3 == 0 ? 2 : 0)), t0 + uint32_t(k) * 10000});
  return out;
}

std::vector<Point> Expected(const std::vector<std::pair<int, uint32_t>>& moves, size_t firstKept) {
  std::vector<Point> pts;
  double sum = 0;
  for (size_t k = 0; k < moves.size(); ++k) {
    sum += moves[k].first;
    if (k >= firstKept) pts.push_back({sum, double(moves[k].second - moves[0].second)});
  }
  return pts;
}

TEST(StrokeFit, TheWorkedCaseOfTwoSamples) {
  Stroke_Begin(kWindow, kAccum, STROKE_FIT_POSITION);
  Feed({{-10, 1000000}, {-20, 1010000}});
  EXPECT_EQ(Stroke_SampleCount(), 2);
  EXPECT_DOUBLE_EQ(Stroke_GetSpeed(), 2000.0);
  // A second movement only 1,000 ticks after the first is merged: one entry.
  Stroke_Begin(kWindow, kAccum, STROKE_FIT_POSITION);
  Feed({{-10, 1000000}, {-20, 1001000}});
  EXPECT_EQ(Stroke_SampleCount(), 1);
  EXPECT_EQ(Stroke_GetSpeed(), kStrokeNoSpeed);
}

TEST(StrokeFit, BothMethodsMatchLeastSquaresOverTheWindow) {
  const auto moves = Stroke(10);  // 90 ms: inside the window
  for (int method : {STROKE_FIT_POSITION, STROKE_FIT_VELOCITY}) {
    SCOPED_TRACE(method);
    Stroke_Begin(kWindow, kAccum, method);
    Feed(moves);
    ASSERT_EQ(Stroke_SampleCount(), 10);
    const auto pts = Expected(moves, 0);
    const double want = method == STROKE_FIT_POSITION ? PositionFit(pts) : VelocityFit(pts);
    EXPECT_NEAR(Stroke_GetSpeed(), want, 1e-6 * std::fabs(want));
    EXPECT_GT(Stroke_GetSpeed(), 0.0);
  }
}

TEST(StrokeFit, OldSamplesLeaveTheWindow) {
  const auto moves = Stroke(20);  // 190 ms: the first entries leave
  for (int method : {STROKE_FIT_POSITION, STROKE_FIT_VELOCITY}) {
    SCOPED_TRACE(method);
    Stroke_Begin(kWindow, kAccum, method);
    Feed(moves);
    // Entries more than 125,000 ticks older than the newest (190,000) leave: t >= 70,000 stay.
    ASSERT_EQ(Stroke_SampleCount(), 13);
    const auto pts = Expected(moves, 7);
    const double want = method == STROKE_FIT_POSITION ? PositionFit(pts) : VelocityFit(pts);
    EXPECT_NEAR(Stroke_GetSpeed(), want, 1e-6 * std::fabs(want));
  }
}

TEST(StrokeFit, TheTwoPointEstimateForAnyOtherMethod) {
  const auto moves = Stroke(6);
  Stroke_Begin(kWindow, kAccum, 0);
  Feed(moves);
  const auto pts = Expected(moves, 0);
  EXPECT_DOUBLE_EQ(Stroke_GetSpeed(),
                   (pts.front().p - pts.back().p) * kStrokeTicksPerSecond / (pts.back().t - pts.front().t));
}

TEST(StrokeFit, APullBackRestartsTheWindow) {
  Stroke_Begin(kWindow, kAccum, STROKE_FIT_POSITION);
  Feed({{-50, 1000000}, {-50, 1010000}, {-50, 1020000}, {30, 1025000}});
  EXPECT_EQ(Stroke_SampleCount(), 0);
  EXPECT_EQ(Stroke_GetSpeed(), kStrokeNoSpeed);
  Feed({{-4, 1030000}, {-4, 1040000}});
  // Only what follows counts: 4 counts in 10,000 ticks.
  EXPECT_DOUBLE_EQ(Stroke_GetSpeed(), 400.0);
}

TEST(StrokeFit, APauseLongerThanTheWindowRestartsTheStroke) {
  Stroke_Begin(kWindow, kAccum, STROKE_FIT_POSITION);
  Feed({{-50, 1000000}, {-50, 1010000}, {-50, 1020000}});
  Feed({{-6, 1200000}});
  EXPECT_EQ(Stroke_SampleCount(), 1);
  Feed({{-6, 1210000}});
  EXPECT_DOUBLE_EQ(Stroke_GetSpeed(), 600.0);
}

TEST(StrokeFit, APendingAccumulationIsFoldedIntoTheNewestEntry) {
  Stroke_Begin(kWindow, kAccum, 0);
  Feed({{-10, 1000000}, {-10, 1010000}, {-10, 1012000}});  // the last is still pending
  EXPECT_EQ(Stroke_SampleCount(), 2);
  // The newest entry becomes (-30, 12,000): 20 counts in 12,000 ticks.
  EXPECT_DOUBLE_EQ(Stroke_GetSpeed(), 20.0 * kStrokeTicksPerSecond / 12000.0);
}

TEST(StrokeFit, NoUsableFitGivesTheNoSpeedValue) {
  Stroke_Begin(kWindow, kAccum, STROKE_FIT_POSITION);
  EXPECT_EQ(Stroke_GetSpeed(), kStrokeNoSpeed);
  Feed({{-10, 1000000}});
  EXPECT_EQ(Stroke_GetSpeed(), kStrokeNoSpeed);
  Feed({{0, 1010000}});  // no movement: ignored
  EXPECT_EQ(Stroke_SampleCount(), 1);
  // With no accumulation time, two samples at one time merge instead of
  // dividing by a zero time step.
  Stroke_Begin(kWindow, 0, STROKE_FIT_VELOCITY);
  Feed({{-10, 1000000}, {-10, 1000000}, {-10, 1000000}});
  EXPECT_EQ(Stroke_SampleCount(), 1);
  EXPECT_EQ(Stroke_GetSpeed(), kStrokeNoSpeed);
}

TEST(StrokeFit, TheRingNeverHoldsMoreThan256Entries) {
  Stroke_Begin(1 << 30, 0, STROKE_FIT_POSITION);
  std::vector<std::pair<int, uint32_t>> moves;
  for (int k = 0; k < 600; ++k) moves.push_back({-2, 1000000 + uint32_t(k) * 100});
  Feed(moves);
  EXPECT_EQ(Stroke_SampleCount(), kStrokeRingSize);
  // A constant speed: 2 counts per 100 ticks, whatever left the window.
  EXPECT_NEAR(Stroke_GetSpeed(), 20000.0, 1e-6);
}

}  // namespace
