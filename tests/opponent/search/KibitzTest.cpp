// The kibitz against the real computer opponent: the strongest persona thinks
// on its worker threads, its plan is read into the player's stroke, the
// player's own persona comes back, and the shot shown plays the ball on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/geRandom.h"
#include "match/control/Control.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/AimAidsLink.h"
#include "match/rules/GameOption.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

// Records what the search tells the tracking preview.
class SearchWatch : public AimAidsLink {
 public:
  void SetSearchInProgress(bool busy) override {
    busyNow = busy;
    if (busy) ++started;
  }
  bool busyNow = false;
  int started = 0;
};

TEST(Kibitz, TheStrongestOpponentShowsAShotThatPlaysTheBallOn) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent& opponent = match.GetOpponent();
  Opponent::SetSkillLevel(4);
  const int own = 0;  // the player's persona, the weakest in the list
  match.StartGame(GT_NINE_BALL, own);
  Game& g = match.GetGame();
  // The 1 straight in front of a side pocket, the 9 out of the way.
  const Vec2 p = Geometry::Tables().table.pocketCenters[5];
  const double sx = p.x > 0 ? 1.0 : -1.0;
  match.Put(1, p.x - sx * 12.0, p.y);
  match.Put(0, p.x - sx * 32.0, p.y);
  match.Put(9, 0.0, 40.0);
  RandomSeed(7);

  int strongest = 0;
  for (int k = 1; k < opponent.ProfileCount(); ++k)
    if (opponent.ProfileRating(k, GT_NINE_BALL) > opponent.ProfileRating(strongest, GT_NINE_BALL))
      strongest = k;
  ASSERT_NE(strongest, own);

  // The hint's search runs context 0 on the preview's row while the player
  // aims: the preview is held off from the first frame to the last.
  SearchWatch watch;
  ScopedLink<AimAidsLink> aimAidsLink(&watch);

  GameOption option;
  ASSERT_EQ(option.FindKibitzOpponent(), strongest);
  bool done = option.Kibitz(true);
  EXPECT_TRUE(watch.busyNow || done) << "the preview runs beside the search";
  EXPECT_EQ(opponent.CurrentProfile(), strongest) << "the strongest persona thinks";
  EXPECT_TRUE(opponent.Kibitz());
  EXPECT_TRUE(g.h_Flags & GF_KIBITZ);
  // Thinking takes as many frames as the workers need; a bound far past any
  // search keeps a fault from hanging the suite.
  int frames = 0;
  for (; !done && frames < 2000000; ++frames) done = option.Kibitz(false);
  ASSERT_TRUE(done);
  EXPECT_GT(watch.started, 0);
  EXPECT_FALSE(watch.busyNow) << "the preview left off after the search";
  EXPECT_EQ(option.KibitzStep(), KIBITZ_DONE);
  EXPECT_EQ(opponent.CurrentProfile(), own) << "the player's persona back";
  EXPECT_FALSE(opponent.Kibitz());
  EXPECT_EQ(g_BallStates[0].d_loc[0], p.x - sx * 32.0) << "the cue ball where it lies";

  // The stroke is the plan: its direction reversed and of unit length, its
  // spin, elevation and speed.
  const double* plan = opponent.GetAimView();
  const GameStroke& s = g.h_Stroke;
  const double l = std::hypot(plan[PLAN_AIM_X], plan[PLAN_AIM_Z]);
  ASSERT_GT(l, 0.0);
  EXPECT_NEAR(s.aim[0], -plan[PLAN_AIM_X] / l, 1e-12);
  EXPECT_NEAR(s.aim[2], -plan[PLAN_AIM_Z] / l, 1e-12);
  EXPECT_EQ(s.englishX, plan[PLAN_ENGLISH_X]);
  EXPECT_EQ(s.englishY, plan[PLAN_ENGLISH_Y]);
  EXPECT_EQ(g_Control->strokeSpeed, plan[PLAN_SPEED]);
  EXPECT_GT(plan[PLAN_SPEED], 0.0);

  // Struck as shown, the cue ball meets the 1 first and no foul follows.
  PlannedStroke stroke{};
  stroke.aimX = -s.aim[0];
  stroke.aimY = -s.aim[2];
  stroke.sideOffset = s.englishX;
  stroke.verticalOffset = s.englishY;
  stroke.buttAngle = s.buttAngle;
  stroke.speed = plan[PLAN_SPEED];
  rhtest::HeadlessTurn turn;
  match.Strike(stroke, &turn);
  EXPECT_EQ(g_ShotResult.first_hit, 1);
  EXPECT_FALSE(turn.foul);
}

}  // namespace
