// Camera transitions: their times, their curves' ends and the destination rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

namespace {

// Checks how long a view change takes and what it leaves in the camera, on a clock that stands
// still until a test moves g_now. Start measures from the camera's current view, fills the record
// and returns false, or sets the target and returns true when no time is needed. Step then reads
// the clock and returns true once the duration is over. The camera and view control are reached
// through globals that SetUp must set first.
double g_now = 100.0;
double TestClock() { return g_now; }

class Transitions : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 100.0;
    Reorient::SetClock(&TestClock);
    g_Camera = &camera;
    g_ViewControl = &views;
    start = camera.GetView();
  }
  // The globals point at members of this fixture, which is destroyed after each test.
  void TearDown() override {
    Reorient::SetClock(nullptr);
    g_Camera = nullptr;
    g_ViewControl = nullptr;
  }
  // Compares bytes without tolerance, so a view must have been copied whole; even 0.0 and -0.0
  // differ.
  static bool Same(const CameraView& a, const CameraView& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
  // The start view turned about the vertical by the angle.
  CameraView Turned(double angle) const {
    CameraView t = start;
    // A quaternion takes the sine and cosine of half the angle: a half turn passes 1 and 0.
    Camera::YawView(&t, std::sin(angle / 2), std::cos(angle / 2));
    return t;
  }
  Camera camera;
  ViewControl views;
  Reorient reorient;
  CameraTransition record;
  CameraView start;
};

TEST_F(Transitions, DurationsFollowTheTurnAndTheLogOfTheTravel) {
  struct Case {
    const char* what;
    double turn, move, scale, seconds;
  } cases[] = {
      {"pure half turn", M_PI, 0.0, 1.0, M_PI * 1.02 * 0.65},
      {"half turn at double scale", M_PI, 0.0, 2.0, 2.0 * M_PI * 1.02 * 0.65},
      {"move of e", 0.0, M_E, 1.0, 1.02 * 0.35},
      {"turn and move: the longer", 0.2, M_E, 1.0, 1.02 * 0.35},
  };
  // No Step runs here, so every case starts from the same view. In the last one the turn needs 0.2
  // * 1.02 * 0.65 = 0.133 s and the move ln(e) * 1.02 * 0.35 = 0.357 s; they run together, so the
  // times are not added.
  for (const Case& c : cases) {
    CameraView t = Turned(c.turn);
    t.eye[0] += c.move;
    EXPECT_FALSE(reorient.Start(record, t, c.scale)) << c.what;
    EXPECT_NEAR(record.duration, c.seconds, 1e-5) << c.what;
  }
  // Both factors fall as the speed rises: 1.3 / 100 = 0.013 and 0.7 / 100 = 0.007.
  reorient.SetSpeed(100);
  EXPECT_NEAR(reorient.RotationFactor(), 0.013, 1e-12);
  EXPECT_NEAR(reorient.DistanceFactor(), 0.007, 1e-12);
  reorient.SetSpeed(1);
  EXPECT_NEAR(reorient.RotationFactor(), 1.3, 1e-12);
}

TEST_F(Transitions, NoTimeNeededSetsTheTargetAtOnce) {
  EXPECT_TRUE(reorient.Start(record, start, 1.0)) << "identical views";
  CameraView t = start;
  t.eye[2] += 0.9;  // less than one unit: ln < 0
  EXPECT_TRUE(reorient.Start(record, t, 1.0));
  EXPECT_TRUE(Same(camera.GetView(), t));
}

TEST_F(Transitions, StepsRunFromStartToTargetAndStayThere) {
  CameraView t = Turned(1.0);
  t.eye[0] = 10.0;
  t.distance = 80.0;
  t.centerY = 0.5;
  ASSERT_FALSE(reorient.Start(record, t, 1.0));
  EXPECT_FALSE(reorient.Step(record));
  EXPECT_TRUE(Same(camera.GetView(), record.start)) << "at a = 0 the start view";
  g_now += record.duration / 2.0;
  EXPECT_FALSE(reorient.Step(record));
  // A reference to the camera's own view, so it must be read before the next Step.
  const CameraView& mid = camera.GetView();
  EXPECT_NEAR(mid.eye[0], 5.0, 1e-4) << "zero end tangents: the middle of the way at half time";
  EXPECT_NEAR(mid.distance, (144.0 + 80.0) / 2.0, 1e-3);
  EXPECT_NEAR(mid.centerY, (0.75 + 0.5) / 2.0, 1e-4) << "smooth step: half way at half time";
  // Now one and a half durations in: the view must stop at the target, not run past it.
  g_now += record.duration;
  EXPECT_TRUE(reorient.Step(record));
  EXPECT_TRUE(Same(camera.GetView(), t));
  g_now += 5.0;
  EXPECT_TRUE(reorient.Step(record)) << "after the end";
  EXPECT_TRUE(Same(camera.GetView(), t));
}

TEST_F(Transitions, TheLongWayRoundIsTurnedIntoTheShortOne) {
  CameraView t = Turned(0.5);
  for (double& c : t.orient) c = -c;  // the same rotation written the other way
  // Between opposite signs the turn would be 2 * pi - 0.5 = 5.78 radians; negating the record's
  // start brings it back to 0.5, which takes 0.332 s.
  ASSERT_FALSE(reorient.Start(record, t, 1.0));
  EXPECT_NEAR(record.duration, 0.5 * 1.02 * 0.65, 1e-5);
  EXPECT_LT(record.start.orient[0] * start.orient[0], 0.0) << "start negated";
}

TEST_F(Transitions, WhileADialogShowsAPushedViewTheSavedViewReceivesTheResult) {
  views.transitionToSaved = 1;
  CameraView t = start;
  t.eye[0] = 40.0;
  ASSERT_FALSE(reorient.Start(record, t, 1.0));
  g_now += 100.0;
  EXPECT_TRUE(reorient.Step(record));
  EXPECT_TRUE(Same(camera.GetView(), start)) << "the camera does not move";
  EXPECT_TRUE(Same(views.savedView, t));
}

}  // namespace

namespace {

// The distance-only transition: ln of the change in distance times the distance
// factor; only the distance moves on the way, the target lands whole at the end;
// a change under one unit (no positive time) lands at once.
TEST_F(Transitions, AZoomMovesOnlyTheDistanceUntilItsEnd) {
  CameraView target = start;
  // The change is 7.389 units and its logarithm 2, giving 2 * 0.35 = 0.7 s without the factor 1.02
  // of the full transition.
  target.distance = start.distance + std::exp(2.0);
  target.eye[0] += 5.0;  // the look-at point comes only with the end
  EXPECT_FALSE(reorient.StartZoom(record, target));
  EXPECT_NEAR(record.duration, 2.0 * reorient.DistanceFactor(), 1e-4);
  g_now += record.duration / 2;
  EXPECT_FALSE(reorient.StepZoom(record));
  const CameraView mid = camera.GetView();
  EXPECT_NEAR(mid.distance, (start.distance + target.distance) / 2, 1e-3) << "half way at half time";
  EXPECT_EQ(mid.eye[0], start.eye[0]);
  EXPECT_EQ(std::memcmp(mid.orient, start.orient, sizeof(mid.orient)), 0);
  g_now += record.duration;
  EXPECT_TRUE(reorient.StepZoom(record));
  EXPECT_TRUE(Same(camera.GetView(), target));

  CameraView near = target;
  near.distance += 0.5;  // ln(0.5) < 0
  EXPECT_TRUE(reorient.StartZoom(record, near));
  EXPECT_TRUE(Same(camera.GetView(), near));
}

}  // namespace
