// How far the aim turns for the mouse counts a player gives, with and without
// Fine Tune (","), and how fast the cue ball is struck for a stroke of the
// mouse, with and without Amplify ("."): raw mouse reports through the
// frame application's raw ring, the frame tick, the key commands, the shot
// control, the view control, the camera and the stroke fit as the program
// wires them.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/game/GameFrame.h"
#include "app/keys/CommandTable.h"
#include "app/keys/Input.h"
#include "app/keys/ViewControlLinkImpl.h"
#include "match/control/Control.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CueLink.h"
#include "match/links/RecorderLink.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewLinkImpl.h"
#include "tests/app/GameFixture.h"
#include "tests/support/FixtureLinks.h"

void InstallMatchRecorder();

namespace {

constexpr int kFineTune = 13, kAmplify = 14;

// The aim's heading in the table plane (radians).
double Heading() { return std::atan2(g_Game->h_Stroke.aim[0], g_Game->h_Stroke.aim[2]); }

// The turn the view control's rotation gives for dx counts in one frame at
// the default preferences (sensitivity 50, slew 50) and its rotation scale.
double ExpectedYaw(int dx, double scale, bool fine) {
  const double slew = std::fabs(dx) + double(dx) * dx / (101 - 50);
  const double yaw = slew * (float)(scale * 0.5);
  return (dx < 0 ? -yaw : yaw) * (fine ? 0.1 : 1.0);
}

class AimStrokeFigures : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
    InputStart();
    InstallMatchRecorder();
    g_Camera = &camera;
    g_Reorient = &reorient;
    g_ViewControl = &views;
    camera.SetViewport(0, 0, 1024, 768);
    installed.Install<CameraLink>(&cameraLink);
    installed.Install<ViewLink>(&viewLink);
    InstallViewControlLink();
    Players({PLAYER_LOCAL, PLAYER_COMPUTER});
    g_GameSet->m_GameActive = 1;
    g_Control->autoDistance = 0;
    camera.Orbit(0.4, -0.2, 0.0, 0.0, false);
    views.BeginAimMode();
    camera.SetAimFromView();
  }
  void TearDown() override {
    installed.Remove();
    RemoveViewControlLink();
    g_ViewControl = nullptr;
    g_Reorient = nullptr;
    g_Camera = nullptr;
    InputEnd();
    GameFixture::TearDown();
  }
  void Raw(int dx, int dy, uint32_t time = 0) {
    MouseRawSample s;
    s.kind = kMouseRawKind;
    s.dx = dx;
    s.dy = dy;
    s.time = time;
    ASSERT_TRUE(app->PutMouseRawBuffer(s));
  }
  // A command by its key, read by the next frame.
  void Command(int command) {
    PutKeyCode(KM_GetCommandKey(command));
    g_GameFrame->Tick(true);
  }
  // The aim's turn for one frame's report of dx counts, a motion of its own
  // (a second after the one before).
  double Turn(int dx) {
    g_GameStack->currentState = GS_AIM_2;
    g_Control->mouseMode = MM_AIMING;
    const double before = Heading();
    reportTime += 1000000;
    Raw(dx, 0, reportTime);
    g_GameFrame->Tick(true);
    return Wrapped(Heading() - before);
  }
  static double Wrapped(double d) {
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    return d;
  }
  // A steady motion of `rate` counts a second for one second, reported every
  // 4 ms, read by frames drawn `fps` times a second, the first frame ending
  // `lag` of a frame late: the aim's whole turn. `frameCounts` gets each
  // frame's summed counts.
  double SteadyTurn(double rate, int fps, double lag, std::vector<int>* frameCounts = nullptr) {
    g_GameStack->currentState = GS_AIM_2;
    g_Control->mouseMode = MM_AIMING;
    reportTime += 2000000;  // a whole second, a fresh sixtieth
    const uint32_t start = reportTime;
    double turned = 0.0;
    int sample = 0, sent = 0;
    const int samples = 250;
    for (int frame = 0; sample < samples; ++frame) {
      const double end = start + (frame + 1 + lag) * 1e6 / fps;
      int counts = 0;
      for (; sample < samples && start + 4000.0 * sample < end; ++sample) {
        const int total = (int)std::lround(rate * (sample + 1) * 0.004);
        Raw(total - sent, 0, start + 4000u * (uint32_t)sample);
        counts += total - sent;
        sent = total;
      }
      if (frameCounts) frameCounts->push_back(counts);
      const double before = Heading();
      g_GameFrame->Tick(true);
      turned += Wrapped(Heading() - before);
    }
    reportTime = start + 1000000;
    return turned;
  }
  uint32_t reportTime = 1000000;
  // The stroke speed (ball radii per second) of a forward push at a steady
  // rate: reports of `step` counts every 4 ms until the tip meets the ball.
  double Stroke(double countsPerSecond) {
    g_Control->BeginStroke(MouseEvent{});
    g_Control->UpdateStroke(MouseEvent{});  // the stroke mode begins
    g_Game->h_Stroke.stickDistance = 1.5 + 10.0;
    const int step = 8;
    const uint32_t dt = (uint32_t)std::lround(step * 1e6 / countsPerSecond);
    Raw(0, 4, 1000);  // the cue drawn back: the fit starts with the push
    uint32_t t = 1000;
    for (int i = 0; i < 400 && !g_Control->strokeReached; ++i) {
      t += dt;
      Raw(0, -step, t);
      g_Control->UpdateStroke(MouseEvent{});
    }
    EXPECT_TRUE(g_Control->strokeReached) << countsPerSecond;
    return g_Game->h_Stroke.speed;
  }

  Camera camera;
  Reorient reorient;
  ViewControl views;
  CameraLinkImpl cameraLink;
  ViewLinkImpl viewLink;
  rhtest::FixtureLinks installed;
};

// One frame's counts turn the aim by RotationSlew(dx) x scale x sensitivity:
// at the defaults one count is 0.146 degree, and Fine Tune makes every count
// a tenth of that, one count as much as more.
TEST_F(AimStrokeFigures, YawPerCountFollowsTheRotationFormulaAndFineTuneIsATenth) {
  const double scale = views.rotationScale;
  for (bool fine : {false, true}) {
    if (fine) Command(kFineTune);
    ASSERT_EQ(g_Game->h_AmplifyMode, fine ? 1 : 0);
    for (int dx : {1, 2, 3, 5, 10, 40, -1, -2}) {
      const double turn = Turn(dx);
      EXPECT_NEAR(turn, ExpectedYaw(dx, scale, fine), std::fabs(ExpectedYaw(dx, scale, fine)) * 1e-6)
          << "fine " << fine << ", " << dx << " counts";
    }
  }
  // The figures: 0.1461 degree a count coarse, 0.01461 fine.
  EXPECT_NEAR(ExpectedYaw(1, scale, false) * 180 / M_PI, 0.1461, 0.0001);
  EXPECT_NEAR(ExpectedYaw(1, scale, true) * 180 / M_PI, 0.01461, 0.00001);
  // Fine Tune again goes back to the coarse aim.
  Command(kFineTune);
  EXPECT_EQ(g_Game->h_AmplifyMode, 0);
  EXPECT_NEAR(Turn(1), ExpectedYaw(1, scale, false), 1e-9);
}

// A steady motion turns the aim alike whether its frames come 5, 20 or 60
// times a second, or 60 a second out of step with the mouse's sixtieths:
// with frames at 60 a second in step, it is the rotation formula applied to
// each frame's counts. Fine Tune is a tenth of it, and how far the eye stands
// from the ball does not change it.
TEST_F(AimStrokeFigures, SteadyMotionTurnsTheSameAtAnyFrameRateAsTheFormulaAtSixty) {
  const double scale = views.rotationScale;
  for (bool fine : {false, true}) {
    if (fine) Command(kFineTune);
    ASSERT_EQ(g_Game->h_AmplifyMode, fine ? 1 : 0);
    for (double rate : {-150.0, 100.0, 600.0}) {
      std::vector<int> counts;
      const double atSixty = SteadyTurn(rate, 60, 0.0, &counts);
      double formula = 0.0;
      for (int c : counts)
        if (c != 0) formula += ExpectedYaw(c, scale, fine);
      ASSERT_EQ(counts.size(), 60u);
      EXPECT_NEAR(atSixty, formula, std::fabs(formula) * 1e-6) << "fine " << fine << ", " << rate << "/s";
      for (int fps : {5, 20}) {
        EXPECT_NEAR(SteadyTurn(rate, fps, 0.0), formula, std::fabs(formula) * 0.05)
            << "fine " << fine << ", " << rate << "/s at " << fps << " frames a second";
      }
      EXPECT_NEAR(SteadyTurn(rate, 60, 0.5), formula, std::fabs(formula) * 0.05)
          << "fine " << fine << ", " << rate << "/s, frames out of step";
      // The acceleration is in it: ten counts a frame at 600 a second.
      if (rate == 600.0) {
        EXPECT_NEAR(formula, 60 * ExpectedYaw(10, scale, fine), formula * 0.02);
      }
    }
    if (fine) Command(kFineTune);
  }
  const double near = SteadyTurn(300.0, 20, 0.0);
  camera.Zoom(20.0, 300.0, 1.0, false);
  EXPECT_NEAR(SteadyTurn(300.0, 20, 0.0), near, std::fabs(near) * 1e-6) << "the eye further away";
}

// The stroke's speed is 0.01 x stroke sensitivity x 0.125 x the fitted counts
// a second (x 4 with Amplify), up to the cue's top speed; Amplify reaches
// the same speed with a quarter of the motion.
TEST_F(AimStrokeFigures, StrokeSpeedFollowsTheFitAndAmplifyQuadruplesIt) {
  const double top = links::Cues().GetMaxStrokeSpeed(g_Game->h_Stroke.buttAngle);
  for (bool amplify : {false, true}) {
    for (double rate : {400.0, 1000.0, 2000.0, 3128.0, 8000.0}) {
      if (amplify) Command(kAmplify);
      ASSERT_EQ(g_Game->h_AmplifyMode, amplify ? 2 : 0);
      const double expected = std::min(top, 0.01 * 50 * 0.125 * rate * (amplify ? 4.0 : 1.0));
      EXPECT_NEAR(Stroke(rate), expected, expected * 0.01) << "amplify " << amplify << ", " << rate;
      // The strike ends Amplify.
      EXPECT_EQ(g_Game->h_AmplifyMode, 0);
    }
  }
}

}  // namespace
