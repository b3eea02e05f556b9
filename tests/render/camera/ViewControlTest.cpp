// The mouse view control and the view set on a match with a camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewMath.h"
#include "tests/match/ControlTestSupport.h"

using namespace viewmath;

namespace {

// Each reading is a tenth of a second after the one before.
double g_now = 0.0;
double TickingClock() { return g_now += 0.1; }

class Views : public ::testing::Test {
 protected:
  void SetUp() override {
    ctltest::LoadTable("MonteCarlo");
    match.TwoPlayers(2, 10);
    g_Camera = &camera;
    g_ViewControl = &views;
  }
  void TearDown() override {
    g_Camera = nullptr;
    g_ViewControl = nullptr;
  }
  static bool Same(const CameraView& a, const CameraView& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
  ctltest::Links links;
  ctltest::Match match;
  Camera camera;
  ViewControl views;
};

TEST_F(Views, GameStartClampsTheUserDistanceAndFillsEveryPlayersViews) {
  struct Case {
    double user, want;
  } cases[] = {{5.0, 10.0}, {50.0, 50.0}, {1000.0, 144.0}};
  for (const Case& c : cases) {
    views.userDistance = c.user;
    views.Initialize();
    EXPECT_NEAR(camera.GetView().distance, c.want, 1e-4) << c.user;
    for (int p = 0; p < kMaxPlayers; ++p) {
      EXPECT_TRUE(Same(match.game->h_AimView[p], camera.GetView()));
      EXPECT_TRUE(Same(match.game->h_ShotView[p], camera.GetView()));
    }
  }
  // The aim follows the view: -Z flattened (the default view looks up the table).
  EXPECT_NEAR(match.game->h_Stroke.aim[2], -1.0, 1e-12);
}

// A clearance that raises the butt to its floor and lowers a high tip.
class RaisingCue : public CueLink {
 public:
  bool HasStick() override { return true; }
  void AdjustButtAngle(double record[5], double, const double*, bool) override {
    if (record[0] < floor) record[0] = floor;
    if (record[4] > tipTo) record[4] = tipTo;
  }
  double floor = 0.0, tipTo = 1.0;
};

TEST_F(Views, GameStartLinesTheCueUpAtThePlayersButtAngleNotTheOneLastRaised) {
  RaisingCue cue;
  ScopedLink<CueLink> cueLink{&cue};
  cue.ShowStick(true);
  GameStroke& s = match.game->h_Stroke;
  // The last cue ball's place raised the butt to 0.5 and lowered the tip.
  s.setButtAngle = 0.02;
  s.buttAngle = 0.5;
  s.reqEnglishY = 0.3;
  s.englishY = 0.1;
  views.Initialize();
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.02);
  EXPECT_DOUBLE_EQ(s.englishY, 0.3);
  // Where the new place needs it, the clearance still raises it.
  cue.ShowStick(true);
  cue.floor = 0.1;
  views.Initialize();
  EXPECT_DOUBLE_EQ(s.buttAngle, 0.1);
}

TEST_F(Views, PanIgnoresTheEdgeRowsAndColumnsPerAxis) {
  camera.SetCentrePixel(512, 384);
  views.PanCentre(10, 20);  // halved: (5, 10)
  int32_t x = 0, y = 0;
  camera.GetCentrePixel(&x, &y);
  EXPECT_EQ(x, 517);
  EXPECT_EQ(y, 394);
  camera.SetCentrePixel(2, 760);
  views.PanCentre(-4, 14);  // x to 0 (refused), y to 767 (the last row: refused)
  camera.GetCentrePixel(&x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 760);
  views.PanCentre(-2, 12);  // x to 1, y to 766: both accepted
  camera.GetCentrePixel(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 766);
}

// The full-screen prompts reach the view control through the camera link: the
// overview fitted between their bands replaces the view until they end it,
// and the free 3-D view turns about the cue ball.
TEST_F(Views, PromptsShowTheTableOverviewThroughTheCameraLink) {
  CameraLinkImpl link;
  const CameraView before = camera.GetView();
  CameraView want;
  views.GetStartView(&want, false, 160);
  ASSERT_FALSE(Same(want, before));
  link.PushTableOverview(160);
  EXPECT_TRUE(Same(camera.GetView(), want));
  EXPECT_TRUE(views.temporaryView);
  link.PopTempView();
  EXPECT_TRUE(Same(camera.GetView(), before));
  EXPECT_FALSE(views.temporaryView);

  const auto cueBall = g_BallStates[0];
  g_BallStates[0].d_loc[0] = 7.0, g_BallStates[0].d_loc[1] = 1.0, g_BallStates[0].d_loc[2] = -9.0;
  link.EyeAtCueBall();
  g_BallStates[0] = cueBall;
  EXPECT_DOUBLE_EQ(camera.GetView().eye[0], 7.0);
  EXPECT_DOUBLE_EQ(camera.GetView().eye[2], -9.0);
}

TEST_F(Views, ASecondPushIsIgnoredAndPopReturnsTheFirstView) {
  const CameraView before = camera.GetView();
  CameraView a = Camera::OverviewBaseView(), b = a;
  b.distance = 77.0;
  views.PushView(a, true);
  views.PushView(b, true);
  EXPECT_TRUE(Same(camera.GetView(), a));
  EXPECT_EQ(views.temporaryView, 1);
  views.PopView(true);
  EXPECT_TRUE(Same(camera.GetView(), before));
  EXPECT_EQ(views.temporaryView, 0);
  EXPECT_EQ(views.temporaryViewFlag, 0);
}

TEST_F(Views, StepBackNeverBringsTheEyeNearer) {
  const double back = 60.0 / camera.GetTanHalfFov();
  struct Case {
    double distance, after;
  } cases[] = {{30.0, back}, {back + 40.0, back + 40.0}};
  for (const Case& c : cases) {
    CameraView v = Camera::DefaultView();
    v.distance = c.distance;
    camera.SetView(v);
    views.StepBack();
    EXPECT_NEAR(camera.GetView().distance, c.after, 1e-3);
    double s = 0, co = 0;
    camera.GetPitch(&s, &co);
    EXPECT_NEAR(std::atan2(s, co), -0.3490658476948738, 1e-9);
    views.StepForward();
    EXPECT_NEAR(camera.GetView().distance, c.distance, 1e-4);
    camera.GetPitch(&s, &co);
    EXPECT_NEAR(std::atan2(s, co), -0.4, 1e-6) << "pitch back";
    EXPECT_NEAR(match.game->h_AimView[0].distance, c.distance, 1e-4);
  }
}

TEST_F(Views, ZeroMouseDeltaMovesNothingButStillRecordsTheView) {
  match.game->h_ShotView[0].distance = 1.0;
  const CameraView before = camera.GetView();
  camera.ClearChanged();
  views.OnRotateDrag(0, 0);
  EXPECT_TRUE(Same(camera.GetView(), before));
  EXPECT_FALSE(camera.ViewChanged());
  EXPECT_TRUE(Same(match.game->h_ShotView[0], before));
  views.OnRotateDrag(40, 0);
  EXPECT_TRUE(camera.ViewChanged());
  EXPECT_NEAR(camera.GetView().distance, before.distance, 1e-9) << "orbit about the look-at point";
  EXPECT_FALSE(Same(camera.GetView(), before));
}

TEST_F(Views, TheOverviewFitsTheTableAndItsTransitionEndsInPlace) {
  CameraView v;
  views.ComputeTableView(&v, 0);
  const double tH = camera.GetTanHalfFov(), tV = camera.GetTanHalfVFov(0);
  const double L = g_TableData.tableLength + 7.0, W = g_TableData.tableWidth + 7.0;
  const double want = tH <= 1.5 * tV ? L / tH : (W + 768.0 * W / 1024.0 * tV) / tV;
  EXPECT_NEAR(v.distance, want, 1e-9);
  EXPECT_NEAR(AxisZ(ToQuat(v.orient)).y, -1.0, 1e-12) << "straight down";
  views.ComputeTableView(&v, 100);
  EXPECT_NEAR(v.centerY, 0.5 + 25.0 / (2.0 * 768.0), 1e-12);

  Reorient::SetClock(&TickingClock);
  Reorient reorient;
  g_Reorient = &reorient;
  views.overviewState = 1;
  views.UpdateTableViewTransition();
  EXPECT_EQ(views.overviewState, 2);
  for (int i = 0; i < 100000 && views.overviewState == 2; ++i) views.UpdateTableViewTransition();
  EXPECT_EQ(views.overviewState, 3);
  views.UpdateTableViewTransition();
  EXPECT_EQ(views.overviewState, 0);
  EXPECT_EQ(views.viewReady, 1);
  views.ComputeTableView(&v, 0);
  EXPECT_TRUE(Same(camera.GetView(), v));
  EXPECT_TRUE(Same(match.game->h_ShotView[0], v));
  g_Reorient = nullptr;
  Reorient::SetClock(nullptr);
}

}  // namespace

namespace {

float g_placed[4][3];
int g_placements = 0;
void Placed(const float p[4][3]) {
  std::memcpy(g_placed, p, sizeof g_placed);
  ++g_placements;
}

// Entering the aim places the view marker at the look-at point, in the
// scene meshes' frame (x, z, height above the ball centres), unturned.
TEST_F(Views, AimingPlacesTheViewMarkerAtTheLookAt) {
  CameraView v = camera.GetView();
  v.eye[0] = 12.0, v.eye[1] = -0.5, v.eye[2] = -30.0;
  camera.SetView(v);
  views.placeMarker = &Placed;
  g_placements = 0;
  views.BeginAimMode();
  ASSERT_EQ(g_placements, 1);
  const float want[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {12.0f, -30.0f, 0.5f}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(g_placed[r][c], want[r][c]) << r << "," << c;
  views.placeMarker = nullptr;
}

}  // namespace
