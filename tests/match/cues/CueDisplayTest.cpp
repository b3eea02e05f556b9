// The near clipping distance and the ghost-ball slot, headless.
#include "match/cues/CueDisplay.h"
#include "physics/table/TableData.h"
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

namespace {

// Feeds the code under test with chosen camera values and a chosen search result, and records what
// it passes back.
struct FakeDisplay : CueDisplayLink {
  double zoom = 0.0, component = 0.0, distance = 100.0;
  // Neither plane is ever expected to be negative, so -1 shows that SetClipPlanes was not called.
  double nearPlane = -1.0, farPlane = -1.0;
  bool found = true;
  double at[2] = {3.0, 7.0};
  std::vector<int> balls;
  double dir[2] = {};
  int calls = 0;
  double ZoomFactor() override { return zoom; }
  double ViewComponent() override { return component; }
  double CameraDistance() override { return distance; }
  void SetClipPlanes(double n, double f) override { nearPlane = n, farPlane = f; }
  // The ball list is copied so that it can be compared after the call. When nothing is found, out
  // stays unwritten and the caller has only the return value to go by.
  bool FindGhostBallPosition(const int* b, int count, const double d[2], double out[2]) override {
    ++calls;
    balls.assign(b, b + count);
    dir[0] = d[0], dir[1] = d[1];
    if (found) out[0] = at[0], out[1] = at[1];
    return found;
  }
};

// Member order matters: display is built before the link that takes its address and destroyed
// after it, and saved copies the table before the constructor body changes it.
struct DisplayWorld : CueWorld {
  FakeDisplay display;
  ScopedLink<CueDisplayLink> displayLink{&display};
  TableData saved = g_TableData;
  DisplayWorld() {
    TableData& t = g_TableData;
    t.tableType = 0;
    t.tableWidth = 22.2, t.tableLength = 44.4;
    const TablePoint3 pockets[6] = {{-22.8f, 0, -45}, {22.8f, 0, -45}, {-22.8f, 0, 45},
                                    {22.8f, 0, 45},   {-23.4f, 0, 0},  {23.4f, 0, 0}};
    std::copy(pockets, pockets + 6, t.pocketCenters);
  }
  // The table and the ghost-ball switch are globals, so both are put back for the next test.
  ~DisplayWorld() {
    g_TableData = saved;
    SetGhostBall(false);
  }
};

TEST(CueDisplay, NearPlaneIsTheNearestPocketLessTheMarginNeverBelowAQuarter) {
  DisplayWorld w;
  const double above[3] = {0.0, -40.0, 0.0}, centre[3] = {0.0, 0.0, 0.0};
  // Distance from the raised point to a side pocket, about 46.3. The corner pockets are about 64.4
  // away, so the side pockets decide the result.
  const double side = std::hypot(23.4, 40.0);
  struct Case {
    const char* what;
    int type;
    const double* point;
    double zoom, component, distance, expected;
  } cases[] = {
      {"margin floor 5", 0, above, 20.0, -2.0, 100.0, side - 5.0},
      {"zoom margin", 0, above, 10.0, -3.0, 100.0, side - 15.0},
      {"usual margin 60 leaves nothing", 0, above, 0.0, 0.0, 100.0, 0.25},
      {"the point under the table's centre", 0, centre, 20.0, -2.0, 100.0, 5.0},
      {"close camera", 0, above, 20.0, -2.0, 29.9, 0.25},
      // A carom table measures to its corners, not to the pockets or under the centre.
      {"carom corners", 2, above, 20.0, -2.0, 100.0, std::sqrt(22.2 * 22.2 + 1600.0 + 44.4 * 44.4) - 5.0},
  };
  // Every row sets all its inputs, so none depends on the row before. With a margin of 60 the 46.3
  // would go negative and the floor of 0.25 applies; with a margin of 15 about 31.3 is left.
  for (const Case& c : cases) {
    g_TableData.tableType = c.type;
    w.display.zoom = c.zoom, w.display.component = c.component, w.display.distance = c.distance;
    SetNearPlaneFromTable(c.point);
    EXPECT_NEAR(w.display.nearPlane, c.expected, 1e-4) << c.what;
    EXPECT_EQ(w.display.farPlane, 3000.0) << c.what;
  }
}

TEST(CueDisplay, TheGhostBallTakesTheSlotAfterTheGamesBallsOnlyWhenTheAidApplies) {
  DisplayWorld w;
  Game& g = *w.game;
  g.h_GameType = 1;
  g.h_BallCount = 10;
  for (int b = 1; b < 10; ++b) g_BallStates[b].d_status = BALL_AT_REST, g_BallStates[b].d_loc[2] = b;
  // A unit vector, since 0.36 + 0.64 = 1. The aim points towards the butt, so the search must
  // receive it negated, as (-0.6, -0.8).
  g.h_Stroke.aim[0] = 0.6, g.h_Stroke.aim[2] = 0.8;
  // The game's balls are 0 to 9, so index 10 is the first free slot.
  BallDisplayState& slot = g_BallStates[10];

  EXPECT_FALSE(UpdateGhostBall(10)) << "the switch is off";
  EXPECT_EQ(w.display.calls, 0);
  SetGhostBall(true);
  ASSERT_TRUE(UpdateGhostBall(10));
  EXPECT_EQ(slot.d_status, 1);
  EXPECT_EQ(slot.d_loc[0], 3.0);
  EXPECT_EQ(slot.d_loc[1], 0.0);
  EXPECT_EQ(slot.d_loc[2], 7.0);
  EXPECT_NEAR(w.display.dir[0], -0.6, 1e-12);
  EXPECT_NEAR(w.display.dir[1], -0.8, 1e-12);
  int on[kBallDisplayCount];
  const int count = g.GetBallsOn(on);
  EXPECT_EQ(w.display.balls, std::vector<int>(on, on + count));

  // No legal ball with an open window: the ghost ball goes.
  w.display.found = false;
  EXPECT_FALSE(UpdateGhostBall(10));
  EXPECT_EQ(slot.d_status, 0);

  // Nothing changes while balls move, for a computer shooter or with a remote player.
  w.display.found = true;
  // Set by hand, so that a refused update that wrongly cleared the slot would be noticed.
  slot.d_status = 1;
  struct Case {
    const char* what;
    bool moving;
    int kind;
    uint32_t kinds;
  } cases[] = {{"balls moving", true, PLAYER_LOCAL, PK_LOCAL},
               {"computer shooter", false, PLAYER_COMPUTER, PK_LOCAL | PK_COMPUTER},
               {"remote player", false, PLAYER_LOCAL, PK_LOCAL | PK_REMOTE}};
  for (const Case& c : cases) {
    w.control->ballsMoving = c.moving;
    // In the last row the shooter is local and only the mask of player kinds holds a remote
    // player, which is enough to stop the update.
    g.h_PlayerCount = 2, g.h_Shooter = 1, g.h_PlayerKinds = c.kinds;
    w.players.kinds[1] = c.kind;
    const int before = w.display.calls;
    EXPECT_FALSE(UpdateGhostBall(10)) << c.what;
    EXPECT_EQ(w.display.calls, before) << c.what;
    EXPECT_EQ(slot.d_status, 1) << c.what;
  }
  w.control->ballsMoving = 0;
  g.h_PlayerKinds = PK_LOCAL, w.players.kinds[1] = PLAYER_LOCAL;
  ClearGhostBallSlot();
  EXPECT_EQ(slot.d_status, 0);
  // Clearing the slot leaves the switch on, so one toggle must turn it off.
  ToggleGhostBall();
  EXPECT_FALSE(GhostBallOn());
}

}  // namespace
