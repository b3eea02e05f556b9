// The views a player asks for while aiming: O (the table overview, reached by
// a transition), held X (the overview until the key is let go) and the left
// button's zoom, through the frame tick, the key commands, the shot control,
// the view control and the camera as the program wires them.
#include <cmath>
#include <cstring>

#include "app/game/GameFrame.h"
#include "app/keys/Input.h"
#include "app/keys/ViewControlLinkImpl.h"
#include "match/control/Control.h"
#include "match/game/BallDisplayState.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewLinkImpl.h"
#include "tests/app/GameFixture.h"
#include "tests/support/FixtureLinks.h"

namespace {

// Each reading is a tenth of a second after the one before.
double g_now = 0.0;
double TickingClock() { return g_now += 0.1; }

bool Same(const CameraView& a, const CameraView& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The view looks straight down: its forward axis is the downward vertical.
bool LooksDown(const CameraView& v) {
  double axes[3][3];
  Camera::ViewAxes(v.orient, axes);
  return std::fabs(axes[2][1] + 1.0) < 1e-9;
}

class AimViews : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
    InputStart();
    Reorient::SetClock(&TickingClock);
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
    // An aim view of the player's: turned off the table's axis, looking down a little.
    camera.Orbit(0.4, -0.2, 0.0, 0.0, false);
    views.BeginAimMode();
    aim = camera.GetView();
  }
  void TearDown() override {
    RemoveViewControlLink();
    installed.Remove();
    g_ViewControl = nullptr;
    g_Reorient = nullptr;
    g_Camera = nullptr;
    Reorient::SetClock(nullptr);
    InputEnd();
    GameFixture::TearDown();
  }
  int& State() { return g_GameStack->currentState; }
  void Tick() { g_GameFrame->Tick(true); }
  void Raw(uint16_t buttons, int dx, int dy) {
    MouseRawSample s;
    s.kind = kMouseRawKind;
    s.buttons = buttons;
    s.dx = dx;
    s.dy = dy;
    ASSERT_TRUE(app->PutMouseRawBuffer(s));
  }
  CameraView Overview() const {
    CameraView v;
    views.ComputeTableView(&v, 0);
    return v;
  }

  Camera camera;
  Reorient reorient;
  ViewControl views;
  CameraLinkImpl cameraLink;
  ViewLinkImpl viewLink;
  CameraView aim;
  rhtest::FixtureLinks installed;
};

// O from aiming or from the free view: the camera travels to the overview and
// stays there in the view mode, where the mouse turns it.
TEST_F(AimViews, OverheadTravelsToTheTableOverview) {
  for (int from : {GS_AIM_2, GS_VIEW_1}) {
    camera.SetView(aim);
    State() = from;
    PutKeyCode('O');
    Tick();
    EXPECT_TRUE(Same(camera.GetView(), aim)) << from << ": the overview is reached by a transition";
    for (int i = 0; i < 100 && views.overviewState != 0; ++i) Tick();
    EXPECT_EQ(views.overviewState, 0) << from;
    EXPECT_EQ(State(), GS_VIEW_1) << from;
    EXPECT_TRUE(LooksDown(camera.GetView())) << from;
    EXPECT_NEAR(camera.GetView().distance, Overview().distance, 1e-6) << from;
    EXPECT_TRUE(Same(camera.GetView(), g_Game->h_ShotView[0])) << from;
    // The shot control's mode and mouse function, which the status display
    // names: "View" and "Rotate View", not the aim's.
    EXPECT_EQ(g_Control->aimMode, AIM_VIEW) << from;
    EXPECT_EQ(g_Control->mouseMode, MM_VIEW) << from;
  }
}

// The overview leaves room below the status display's top panels: O travels
// to the overview computed for their bottom.
TEST_F(AimViews, TheOverviewLeavesRoomForTheStatusPanels) {
  frontEnd.panelBottom = 120;
  camera.SetView(aim);
  State() = GS_AIM_2;
  PutKeyCode('O');
  Tick();
  for (int i = 0; i < 100 && views.overviewState != 0; ++i) Tick();
  CameraView expected;
  views.ComputeTableView(&expected, 120);
  EXPECT_NEAR(camera.GetView().centerY, expected.centerY, 1e-9);
  EXPECT_GT(expected.centerY, Overview().centerY) << "the panels move the table down";
  EXPECT_NEAR(camera.GetView().distance, expected.distance, 1e-6);
}

// Held X: the overview at once, while the key is down; letting go brings back
// the aim view as it was, and aiming goes on.
TEST_F(AimViews, MomentaryOverheadLastsWhileXIsHeld) {
  for (int from : {GS_AIM_2, GS_VIEW_1}) {
    camera.SetView(aim);
    State() = from;
    Press('X');
    PutKeyCode('X');
    Tick();
    EXPECT_EQ(State(), GS_MOMENTARY_OVERHEAD) << from;
    EXPECT_TRUE(Same(camera.GetView(), Overview())) << from;
    Tick();
    Tick();
    EXPECT_TRUE(Same(camera.GetView(), Overview())) << from << ": held";
    Release('X');
    Tick();
    EXPECT_EQ(GameStack::BaseState(State()), GameStack::BaseState(from)) << from;
    EXPECT_TRUE(Same(camera.GetView(), aim)) << from;
    EXPECT_FALSE(views.temporaryView) << from;
  }
}

// The left button held: moving the mouse forward brings the eye nearer the
// look-at point, back takes it away; the turn stays. Let go, the same motion
// turns the view again.
TEST_F(AimViews, TheLeftButtonZoomsTheAimAndTheFreeView) {
  for (int from : {GS_AIM_2, GS_VIEW_1}) {
    camera.SetView(aim);
    State() = from;
    g_Control->mouseMode = from == GS_AIM_2 ? MM_AIMING : MM_VIEW;
    Raw(0x1, 0, 0);
    Tick();
    Raw(0, 0, 40);
    Tick();
    EXPECT_EQ(g_Control->mouseMode, MM_ZOOM) << from << ": the status display names the zoom";
    const CameraView in = camera.GetView();
    EXPECT_LT(in.distance, aim.distance - 1.0) << from;
    EXPECT_EQ(std::memcmp(in.orient, aim.orient, sizeof aim.orient), 0) << from << ": a zoom turns nothing";
    Raw(0, 0, -20);
    Tick();
    EXPECT_GT(camera.GetView().distance, in.distance) << from;
    Raw(0x2, 0, 0);
    Tick();
    EXPECT_EQ(g_Control->mouseMode, from == GS_AIM_2 ? MM_AIMING : MM_VIEW) << from;
    const CameraView released = camera.GetView();
    Raw(0, 0, 40);
    Tick();
    EXPECT_NEAR(camera.GetView().distance, released.distance, 1e-6) << from;
    EXPECT_NE(std::memcmp(camera.GetView().orient, released.orient, sizeof aim.orient), 0) << from;
  }
}

// Move Hand (H) with a ball to place: the shooter's view centres on the cue
// ball and the camera is there in the same frame, without a transition; the
// hand then wanders.
TEST_F(AimViews, MoveHandPutsTheViewOnTheCueBallAtOnce) {
  const double ball[3] = {-8.0, 0.0, 21.5};
  for (int i = 0; i < 3; ++i) g_BallStates[0].d_loc[i] = ball[i];
  camera.SetView(aim);
  const CameraView stored = g_Game->h_AimView[g_Game->h_Shooter];
  State() = GS_MOVE_BALL;
  Press('H');
  PutKeyCode('H');
  Tick();
  EXPECT_EQ(State(), GS_WANDER_HAND);
  const CameraView now = camera.GetView();
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(now.eye[i], ball[i]) << i;
    EXPECT_DOUBLE_EQ(g_Game->h_AimView[g_Game->h_Shooter].eye[i], ball[i]) << i;
  }
  EXPECT_EQ(std::memcmp(now.orient, stored.orient, sizeof now.orient), 0)
      << "the shooter's view, turned as it was";
  EXPECT_DOUBLE_EQ(now.distance, stored.distance);
  EXPECT_EQ(g_Control->cameraMoving, 0) << "no transition left to wait for";
  Release('H');
}

// While the shot plays, a held View Mode key (V) is put into the key queue
// again each frame, so the view mode follows the shot; let go, nothing more.
TEST_F(AimViews, AHeldViewModeKeyRepeatsWhileTheShotPlays) {
  g_Control->justShot = 0;
  Press('V');
  ResetKeyQueue();
  g_Control->ActionStep(MouseEvent{});
  EXPECT_EQ(GetKeyCode(), KM_GetCommandKey(8));
  Release('V');
  g_Control->ActionStep(MouseEvent{});
  EXPECT_EQ(KeyQueueCount(), 0);
}

}  // namespace
