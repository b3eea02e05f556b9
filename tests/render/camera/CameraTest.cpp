// The camera against geometry: its eye, pitch limits, zoom refusals, the field of
// view and the action camera's framing of a simulated shot.
#include <gtest/gtest.h>

#include <cmath>

#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewLinkImpl.h"
#include "render/camera/ViewMath.h"
#include "tests/match/ControlTestSupport.h"

using namespace viewmath;

namespace {

class CameraGeometry : public ::testing::Test {
 protected:
  void SetUp() override { g_Camera = &camera; }
  void TearDown() override { g_Camera = nullptr; }
  // A view looking along +z, pitched down by the angle.
  static CameraView Looking(double down, double distance = 50.0) {
    CameraView v = Camera::DefaultView();
    Store(Quat{std::cos(down / 2), std::sin(down / 2), 0, 0}, v.orient);
    v.distance = distance;
    return v;
  }
  Camera camera;
};

TEST_F(CameraGeometry, TheEyeLiesDistanceBehindTheLookAtAlongZ) {
  const Vec3 eye = camera.GetEyePosition();
  EXPECT_NEAR(eye.x, 0.0, 1e-9);
  EXPECT_NEAR(eye.y, 144.0 * std::sin(0.4), 1e-9) << "the default view looks down 0.4 rad";
  EXPECT_NEAR(eye.z, -33.0 - 144.0 * std::cos(0.4), 1e-9);
  double s = 0, c = 0;
  camera.GetPitch(&s, &c);
  EXPECT_NEAR(std::atan2(s, c), -0.4, 1e-12);
  // The view matrix takes the eye to the origin and the look-at point 144 ahead.
  float m[4][4];
  camera.GetSceneViewMatrix(m);
  const float at[3] = {0.0f, -33.0f, 0.0f};  // drawing frame: x, z, height
  float v[3];
  for (int c2 = 0; c2 < 3; ++c2) v[c2] = at[0] * m[0][c2] + at[1] * m[1][c2] + at[2] * m[2][c2] + m[3][c2];
  EXPECT_NEAR(v[0], 0.0f, 1e-3);
  EXPECT_NEAR(v[1], 0.0f, 1e-3);
  EXPECT_NEAR(v[2], 144.0f, 1e-3);
}

// The match reads the camera in its own table axes (y down): the look-at point
// and the axes agree, so a point above the bed has a negative y in both.
TEST_F(CameraGeometry, TheViewLinkAnswersInTheMatchsAxes) {
  CameraView v = Looking(0.5);
  v.eye[0] = 1.0, v.eye[1] = 2.0, v.eye[2] = -3.0;
  camera.SetView(v);
  ViewLinkImpl link;
  double look[3], axes[3][3];
  link.GetTarget(look);
  link.GetAxes(axes);
  EXPECT_DOUBLE_EQ(look[0], 1.0);
  EXPECT_DOUBLE_EQ(look[1], -2.0);
  EXPECT_DOUBLE_EQ(look[2], -3.0);
  EXPECT_NEAR(axes[2][1], std::sin(0.5), 1e-12) << "looking down: forward has a positive y";
}

TEST_F(CameraGeometry, FieldOfViewAndTheDistanceScale) {
  EXPECT_NEAR(camera.ScaleDistanceForFov(144.0), 144.0, 1e-5) << "unchanged at 40 degrees";
  EXPECT_NEAR(WindowEyeDistance, 512.0 / std::tan(20.0 * 0.017453292), 1e-6);
  camera.SetFOV(60.0f);
  EXPECT_NEAR(camera.ScaleDistanceForFov(100.0), 100.0 * 0.36397022 / std::tan(0.5235987), 1e-4);
  EXPECT_NEAR(camera.GetTanHalfVFov(0), 384.0 / WindowEyeDistance, 1e-6);
  EXPECT_LT(camera.GetTanHalfVFov(100), camera.GetTanHalfVFov(0)) << "a lower viewport is shorter";
}

TEST_F(CameraGeometry, PitchLimitsKeepTheLimitItselfAndUndoTheRest) {
  const double limit = 0.26179938577115536;
  // From 0.5 rad down, raise by 0.5 - asin(limit): the view then looks down by exactly the limit (as a sine).
  struct Case {
    double from, turn;
    bool restrict, kept;
  } cases[] = {
      {0.5, 0.5 - std::asin(limit) - 1e-9, true, true},   // just inside the limit
      {0.5, 0.5 - std::asin(limit) + 1e-3, true, false},  // less than the limit down: undone
      {0.5, 0.4, false, true},                            // unrestricted, still looking down
      {0.5, 0.6, false, false},                           // would look upward
  };
  for (const Case& c : cases) {
    CameraView v = Looking(c.from);
    const CameraView before = v;
    camera.PitchView(&v, std::sin(c.turn / 2), std::cos(c.turn / 2), limit, c.restrict);
    double s = 0, co = 0;
    Camera::GetViewPitch(v, &s, &co);
    if (c.kept)
      EXPECT_NEAR(std::atan2(s, co), -(c.from - c.turn), 1e-9) << c.turn;
    else
      EXPECT_EQ(std::memcmp(v.orient, before.orient, sizeof(v.orient)), 0) << c.turn << " restored";
  }
  // Exactly at the limit: the comparison lets it pass; a hair above it undoes the turn.
  const double turn = 0.3;
  CameraView free = Looking(0.5);
  camera.PitchView(&free, std::sin(turn / 2), std::cos(turn / 2), 0.0, false);
  const double exact = -AxisZ(ToQuat(free.orient)).y;
  CameraView atLimit = Looking(0.5), aboveLimit = Looking(0.5);
  camera.PitchView(&atLimit, std::sin(turn / 2), std::cos(turn / 2), exact, true);
  camera.PitchView(&aboveLimit, std::sin(turn / 2), std::cos(turn / 2), std::nextafter(exact, 1.0), true);
  EXPECT_EQ(std::memcmp(atLimit.orient, free.orient, sizeof(free.orient)), 0);
  const CameraView original = Looking(0.5);
  EXPECT_EQ(std::memcmp(aboveLimit.orient, original.orient, sizeof(original.orient)), 0);
  CameraView v;
  // Over the vertical: the up axis would turn downward, the old view stays.
  v = Looking(1.4);
  const CameraView steep = v;
  camera.PitchView(&v, -std::sin(0.2), std::cos(0.2), 0.0, false);  // 0.4 further down
  EXPECT_EQ(std::memcmp(v.orient, steep.orient, sizeof(v.orient)), 0);
  EXPECT_TRUE(camera.OrientationChanged());
}

TEST_F(CameraGeometry, ZoomRefusesLeavingTheSphereAndPassingTheCueBall) {
  ctltest::ClearBalls();
  g_BallStates[0].d_loc[2] = 0.0;
  camera.SetView(Looking(0.3, 50.0));  // look-at (0, 0, -33), eye 50 behind
  const double d0 = camera.GetView().distance;
  // Outside a sphere of 30: zooming out is refused, zooming in allowed.
  camera.Zoom(-5.0, 30.0, 10.0, false);
  EXPECT_EQ(camera.GetView().distance, d0);
  camera.Zoom(5.0, 30.0, 10.0, false);
  EXPECT_NEAR(camera.GetView().distance, d0 - 5.0, 1e-9);
  // In range: zoom out is accepted.
  camera.Zoom(-2.0, 300.0, 10.0, false);
  EXPECT_NEAR(camera.GetView().distance, d0 - 3.0, 1e-9);
  // Restricted: the minimum distance holds; without restriction at least 1.
  camera.Zoom(44.0, 300.0, 10.0, true);
  EXPECT_NEAR(camera.GetView().distance, 10.0, 1e-9);
  camera.SetView(Looking(0.3, 50.0));
  camera.Zoom(49.5, 300.0, 10.0, false);
  EXPECT_NEAR(camera.GetView().distance, 1.0, 1e-9);
  // Restricted with the cue ball just ahead of the new eye: refused.
  camera.SetView(Looking(0.0, 50.0));
  g_BallStates[0].d_loc[2] = -33.0 - 50.0 + 20.5;  // the cue ball 20.5 in front of the eye
  camera.Zoom(19.6, 300.0, 1.0, true);
  EXPECT_EQ(camera.GetView().distance, 50.0);
  camera.Zoom(19.4, 300.0, 1.0, true);
  EXPECT_NEAR(camera.GetView().distance, 30.6, 1e-9);
  // In any mode the eye stops outside the cue ball: a pull that would bring it
  // within 3 radii of the ball's centre is refused, one back out is taken.
  camera.SetView(Looking(0.0, 50.0));
  g_BallStates[0].d_loc[2] = -33.0;  // the cue ball at the look-at point
  g_BallStates[0].d_status = BALL_AT_REST;
  camera.Zoom(47.5, 300.0, 1.0, false);
  EXPECT_EQ(camera.GetView().distance, 50.0);
  camera.Zoom(46.5, 300.0, 1.0, false);
  EXPECT_NEAR(camera.GetView().distance, 3.5, 1e-9);
  camera.Zoom(1.0, 300.0, 1.0, false);
  EXPECT_NEAR(camera.GetView().distance, 3.5, 1e-9);
  camera.Zoom(-2.0, 300.0, 1.0, false);
  EXPECT_NEAR(camera.GetView().distance, 5.5, 1e-9);
  // A fast pull read in one frame, past the ball and out of its clearance on
  // the far side: the eye stops where its path meets the clearance, with or
  // without the aim's restriction.
  for (bool restricted : {false, true}) {
    camera.SetView(Looking(0.0, 50.0));
    camera.Zoom(60.0, 300.0, 1.0, restricted);
    EXPECT_NEAR(camera.GetView().distance, 3.0, 1e-9) << restricted;
  }
  // Off to the side of the path the ball is no obstacle.
  camera.SetView(Looking(0.0, 50.0));
  g_BallStates[0].d_loc[0] = 4.0;
  camera.Zoom(45.0, 300.0, 1.0, false);
  EXPECT_NEAR(camera.GetView().distance, 5.0, 1e-9);
}

TEST_F(CameraGeometry, SetViewPitchTurnsAboutTheOwnAxisKeepingTheHeading) {
  CameraView v = Looking(0.2);
  Camera::YawView(&v, std::sin(0.35), std::cos(0.35));
  const Vec3 z0 = AxisZ(ToQuat(v.orient));
  Camera::SetViewPitch(&v, std::sin(-0.9), std::cos(-0.9));
  const Vec3 z1 = AxisZ(ToQuat(v.orient));
  EXPECT_NEAR(z1.y, std::sin(-0.9), 1e-12);
  EXPECT_NEAR(std::atan2(z1.x, z1.z), std::atan2(z0.x, z0.z), 1e-12) << "heading kept";
  EXPECT_NEAR(AxisX(ToQuat(v.orient)).y, 0.0, 1e-12) << "no roll";
}

class ActionCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::LoadTable("MonteCarlo");
    match.TwoPlayers(2, 10);
    g_Camera = &camera;
    g_Reorient = &reorient;
  }
  void TearDown() override {
    g_Camera = nullptr;
    g_Reorient = nullptr;
  }
  // A close view behind the cue ball at (0, -20), then the camera armed and run for a frame.
  void ArmFromCloseBehind() {
    CameraView v = Camera::DefaultView();
    Store(Vec3{0, 0, -20}, v.eye);
    v.distance = 15.0;
    camera.SetView(v);
    camera.ArmActionCamera();
    camera.UpdateActionCamera(300.0);
  }
  ctltest::Links links;
  ctltest::Match match;
  Camera camera;
  Reorient reorient;
};

// A hard shot from the cue ball at (0, -20) past ball 1 at (8, 15), on row 0.
void SimulateHardShot() {
  ctltest::ClearBalls();
  g_BallStates[0].d_loc[2] = -20.0;
  g_BallStates[0].d_status = BALL_AT_REST;
  g_BallStates[1].d_loc[0] = 8.0;
  g_BallStates[1].d_loc[2] = 15.0;
  g_BallStates[1].d_status = BALL_AT_REST;
  BDEBallInit init[2] = {};
  for (int i = 0; i < 2; ++i) {
    init[i].state = STOPPED;
    for (int k = 0; k < 3; ++k) init[i].location[k] = g_BallStates[i].d_loc[k];
    init[i].orientation[0] = 1.0;
  }
  BDEStickVelocity stick{};
  stick.velocity = 150.0;
  stick.aim_x = 0.3;
  stick.aim_z = std::sqrt(1 - 0.09);
  stick.butt_cos = 1.0;
  ASSERT_EQ(bde_gen_first_event(0, 2, init, &stick), 0);
  while (bde_gen_next_events(0) == 0) {
  }
}

// Every event position on the bed lies inside the view; the count checked.
int ExpectEveryEventInView(const CameraView& t, const Camera& camera) {
  const Quat q = ToQuat(t.orient);
  const Vec3 eye = Camera::EyeOf(t);
  int checked = 0;
  for (int b = 0; b < 2; ++b) {
    BDEEventOut e{};
    EXPECT_EQ(bde_get_first_event(0, b, &e), BDE_OK);
    do {
      if (e.location[1] > 0.0) continue;
      const Vec3 rel = Vec3{e.location[0], 0.0, e.location[2]} - eye;
      const double depth = Dot(rel, AxisZ(q));
      EXPECT_GT(depth, 1.0);
      EXPECT_LE(std::fabs(Dot(rel, AxisX(q))) / depth, camera.GetTanHalfFov() * 1.0001);
      EXPECT_LE(std::fabs(Dot(rel, AxisY(q))) / depth, camera.GetTanHalfVFov(0) * 1.0001);
      ++checked;
    } while (bde_get_next_event(0, &e) == BDE_OK);
  }
  return checked;
}

TEST_F(ActionCamera, TheTargetViewSeesEveryPlaceTheBallsPass) {
  SimulateHardShot();
  ArmFromCloseBehind();
  ASSERT_NE(camera.GetActionState(), ACTION_ARMED);
  const CameraView& t = camera.ActionTransition().target;
  EXPECT_GE(t.distance, 15.0);
  EXPECT_EQ(t.eye[1], 0.0);
  EXPECT_GT(ExpectEveryEventInView(t, camera), 3);
}

// The shot playback generates the events over several frames: the armed
// camera waits for the last of them before it frames the shot.
TEST_F(ActionCamera, ItWaitsForTheWholeShot) {
  ctltest::ClearBalls();
  g_BallStates[0].d_loc[2] = -20.0;
  g_BallStates[0].d_status = BALL_AT_REST;
  BDEBallInit init{};
  init.state = STOPPED;
  init.location[2] = -20.0;
  init.orientation[0] = 1.0;
  BDEStickVelocity stick{};
  stick.velocity = 150.0;
  stick.aim_z = 1.0;
  stick.butt_cos = 1.0;
  ASSERT_EQ(bde_gen_first_event(0, 1, &init, &stick), 0);
  ArmFromCloseBehind();
  EXPECT_EQ(camera.GetActionState(), ACTION_ARMED) << "only the start of the shot is known";
  while (bde_gen_next_events(0) == 0) {
  }
  camera.UpdateActionCamera(300.0);
  ASSERT_EQ(camera.GetActionState(), ACTION_RUNNING) << "the ball runs up the table out of the close view";
  EXPECT_GT(camera.ActionTransition().target.distance, 15.0);
}

// Looking straight down (y is up: the view axis has y = -1), the depths are
// measured along the view axis and the view pulls back until the shot fits.
TEST_F(ActionCamera, AViewFromAboveRisesUntilTheShotFits) {
  SimulateHardShot();
  CameraView v = Camera::DefaultView();
  Store(Quat{-0.5, -0.5, 0.5, -0.5}, v.orient);
  ASSERT_NEAR(AxisZ(ToQuat(v.orient)).y, -1.0, 1e-12);
  Store(Vec3{0, 0, -20}, v.eye);
  v.distance = 20.0;
  camera.SetView(v);
  camera.ArmActionCamera();
  camera.UpdateActionCamera(300.0);
  ASSERT_EQ(camera.GetActionState(), ACTION_RUNNING) << "the balls leave a close view from above";
  const CameraView& t = camera.ActionTransition().target;
  EXPECT_GT(t.distance, 20.0);
  EXPECT_GT(ExpectEveryEventInView(t, camera), 3);
}

TEST_F(ActionCamera, WithNoPositionTheCentreFallsOnTheOrigin) {
  ctltest::ClearBalls();  // every ball off the table: no event is read
  CameraView v = Camera::DefaultView();
  Store(Vec3{0, 0, 30}, v.eye);  // the origin lies behind the look-at point, 30 away
  camera.SetView(v);
  camera.ArmActionCamera();
  camera.UpdateActionCamera(300.0);
  const CameraView& t = camera.ActionTransition().target;
  EXPECT_NEAR(t.eye[2], -30.0, 1e-9) << "moved back to R = 30 behind the origin";
  EXPECT_EQ(t.distance, 144.0);
}

}  // namespace
