// The player's aim view with "Restrict Aim Eyepoint": the real camera, the shot
// control and a placed stick. The eye stays at least one ball radius above the
// stick's axis, behind the cue ball, never inside the stick.
#include <gtest/gtest.h>

#include <cmath>

#include "match/cues/Matrix43.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/ViewLinkImpl.h"
#include "render/camera/ViewMath.h"
#include "tests/match/cues/CueTestSupport.h"
#include "tests/support/FixtureLinks.h"

using namespace viewmath;

namespace {

class AimEyepoint : public ::testing::Test {
 protected:
  void SetUp() override {
    world.folder.Add({"c100"});
    world.folder.Add({"standard", "CUE_TYPE_SHAFT"});
    world.Open();
    world.shell.prefs[UP_RESTRICT_AIM_EYEPOINT] = 1;
    world.shell.prefs[UP_CENTER_HEAD] = 0;
    g_Camera = &camera;
    installed.Install<ViewLink>(&view);
    installed.Install<CameraLink>(&cameraLink);
    installed.Install<CueLink>(world.cues.get());
    g_BallStates[0].d_loc[0] = 2.0;
    g_BallStates[0].d_loc[2] = 3.0;
    ASSERT_TRUE(world.cues->SelectCue(0, 1));
    world.cues->ShowStick(true);
    world.control->aimMode = AIM_AIMING;
    GameStroke& s = world.game->h_Stroke;
    s.aim[0] = 0.0, s.aim[1] = 0.0, s.aim[2] = 1.0;  // the stick lies towards +z of the ball
    s.buttAngle = kButtAngle;
    s.stickDistance = 1.5;
    world.cues->PlaceCurrentStick();
  }
  void TearDown() override {
    installed.Remove();
    g_Camera = nullptr;
  }
  // Looking at the cue ball down the aim (towards -z), pitched down by the angle.
  void Look(double down, double distance) {
    CameraView v = Camera::DefaultView();
    v.eye[0] = 2.0, v.eye[1] = 0.0, v.eye[2] = 3.0;
    const Vec3 z{0.0, -std::sin(down), -std::cos(down)};
    Store(
        FromAxes(Normalized(Vec3{z.z, 0.0, -z.x}), Normalized(Cross(z, Normalized(Vec3{z.z, 0.0, -z.x}))), z),
        v.orient);
    v.distance = distance;
    camera.SetView(v);
  }
  // The eye's height over the stick's axis, across the axis (camera frame, y up).
  double EyeOverStick() const {
    const CueStick* stick = world.cues->GetCurrentStick();
    // The stick's ends as placed, drawing axes (x, z, height) to the camera frame.
    const float ends[2][3] = {{0.0f, 0.0f, -(stick->buttLength + stick->shaftLength)}, {0.0f, 0.0f, 0.0f}};
    float t[3], b[3];
    stick->buttTransform.TransformPoint(ends[0], t);
    stick->buttTransform.TransformPoint(ends[1], b);
    const Vec3 tip{t[0], t[2], t[1]}, butt{b[0], b[2], b[1]};
    const Vec3 a = Normalized(butt - tip);
    const Vec3 up = Normalized(Vec3{0, 1, 0} - a.y * a);
    return Dot(camera.GetEyePosition() - tip, up);
  }
  static constexpr double kButtAngle = 0.07451253612920211;
  cuetest::CueWorld world;
  Camera camera;
  ViewLinkImpl view;
  CameraLinkImpl cameraLink;
  rhtest::FixtureLinks installed;
};

TEST_F(AimEyepoint, AnEyeBelowTheChinIsLiftedOverTheStickAndStillSeesTheBall) {
  // Low views (on the stick's axis, below it, level) at the aim distances.
  struct Case {
    double down, distance;
  } cases[] = {{kButtAngle, 50.0}, {kButtAngle, 30.0}, {0.02, 50.0}, {0.0, 82.4}, {0.06, 20.0}};
  for (const Case& c : cases) {
    Look(c.down, c.distance);
    const CameraView before = camera.GetView();
    ASSERT_LT(EyeOverStick(), 0.9) << c.down << " " << c.distance;
    EXPECT_TRUE(world.control->UpdateCueStickView());
    const CameraView& after = camera.GetView();
    EXPECT_NEAR(EyeOverStick(), 1.0, 0.02) << "one radius above the stick: " << c.down << " " << c.distance;
    EXPECT_EQ(after.distance, before.distance);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after.eye[i], before.eye[i]) << "the look-at stays on the ball";
    double s = 0, co = 0;
    camera.GetPitch(&s, &co);
    EXPECT_LT(s, -std::sin(kButtAngle)) << "looking down more steeply than the stick";
    const Vec3 eye = camera.GetEyePosition();
    EXPECT_GT(eye.z, 3.0 + 0.9 * c.distance) << "behind the ball, over the stick";
    // The aim view follows the camera.
    EXPECT_EQ(world.game->h_AimView[0].orient[1], after.orient[1]);
  }
}

TEST_F(AimEyepoint, AnEyeAlreadyAboveTheStickIsLeftAlone) {
  for (const double down : {0.4, 0.2, 1.2}) {
    Look(down, 50.0);
    const CameraView before = camera.GetView();
    world.control->UpdateCueStickView();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(camera.GetView().orient[i], before.orient[i]) << down;
  }
  // Not while placing the ball in hand's stick hidden, nor outside the aim modes.
  Look(0.0, 50.0);
  world.cues->ShowStick(false);
  world.control->UpdateCueStickView();
  EXPECT_LT(EyeOverStick(), 0.9);
  world.cues->ShowStick(true);
  world.control->aimMode = AIM_SHOT;
  world.control->UpdateCueStickView();
  EXPECT_LT(EyeOverStick(), 0.9);
}

}  // namespace
