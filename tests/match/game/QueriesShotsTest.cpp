// Called shots, shot kinds and the kitchen and baulk tests on real shots,
// simulated to rest on the real tables.
#include <functional>

#include "tests/match/ControlTestSupport.h"

namespace {

using ctltest::PlaceBall;

// A point or direction in the plane of the table; height is left out.
struct Vec {
  double x, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.z - b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.z}; }
// The vector must not be zero, as the division by its length would then give NaN.
Vec Unit(Vec a) {
  const double l = std::hypot(a.x, a.z);
  return {a.x / l, a.z / l};
}
// The angle is in radians, and a positive one turns the x axis towards z.
Vec Rotate(Vec a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {c * a.x - s * a.z, s * a.x + c * a.z};
}

// Pocket masks use the ball number itself as the bit. The shift binds tighter than &, so the test
// reads bit `ball` of each mask; -1 means the ball is in no pocket.
int PocketOf(int ball) {
  for (int p = 0; p < 6; ++p)
    if (g_ShotResult.pocket_masks[p] >> ball & 1) return p;
  return -1;
}

class QueriesOnShots : public ::testing::Test {
 protected:
  ctltest::Links links;
  ctltest::Match match;
  Game& g = *match.game;

  // The table is loaded before the match is set up, and both before the test body reads any pocket
  // position.
  void SetUp() override {
    ctltest::LoadTable("HardTimes");
    match.TwoPlayers(GT_EIGHT_BALL_US2, 16);
  }
  // The shot's masks as the result processing copies them.
  void TakeResult() {
    // The shift turns ball-number bits into the game's bit b-1 form and drops the cue ball's bit
    // 0. Queries made before this step would still see the previous shot.
    g.h_Pocketed = (uint32_t)g_ShotResult.pocketed_mask >> 1;
    g.h_ShotFlags = 0;
  }
  // Lays the balls out, then tries aims within `degrees` of `aim`, nearest
  // first, until the shot meets `wanted`; true when one did.
  bool FindShot(const std::function<void()>& layout, Vec aim, double speed,
                const std::function<bool()>& wanted, double degrees = 3.0) {
    // Steps are 0.05 degrees with alternating sign: 0, +0.05, -0.05, +0.10 and so on. The default
    // 3 degrees gives about 120 tries after the straight one.
    const int tries = (int)(degrees / 0.05) * 2;
    for (int i = 0; i <= tries; ++i) {
      const double step = (i % 2 ? 1 : -1) * ((i + 1) / 2) * 0.05 * M_PI / 180.0;
      // The last try moved the balls, so the layout is rebuilt before each shot. On success the
      // loop stops at once, leaving that shot's result in g_ShotResult for the caller.
      ctltest::ClearBalls();
      layout();
      const Vec a = Rotate(aim, step);
      ctltest::SimulateShot(16, a.x, a.z, speed);
      if (wanted()) return true;
    }
    return false;
  }
  Vec Pocket(int p) const { return {g_TableData.pocketCenters[p].x, g_TableData.pocketCenters[p].z}; }
};

TEST_F(QueriesOnShots, CombinationCaromAndKissAsCalled) {
  const Vec pocket = Pocket(3);
  const Vec d = Unit(pocket - Vec{0, 0});
  const Vec n = {d.z, -d.x};  // across the line to the pocket

  // Combination: the cue ball drives the 1 into the 2, which falls.
  const Vec two = pocket - 14.0 * d, one = pocket - 24.0 * d, cue = pocket - 34.0 * d;
  ASSERT_TRUE(FindShot(
      [&] {
        PlaceBall(0, cue.x, cue.z);
        PlaceBall(1, one.x, one.z);
        PlaceBall(2, two.x, two.z);
      },
      d, 60.0,
      [] {
        // Bit 2 is ball 2. The cue ball must not have touched it, or the shot could be taken for a
        // carom.
        return g_ShotResult.first_hit == 1 && PocketOf(2) == 3 && !(g_ShotResult.cue_contact_mask & 4);
      }));
  TakeResult();
  g.h_CalledBall = 2;
  g.h_CalledPocket = 3;
  EXPECT_TRUE(g.IsCalledShotMade());
  EXPECT_TRUE(g.IsCalledCombination());
  EXPECT_FALSE(g.IsCalledCarom());
  EXPECT_FALSE(g.IsCalledKiss());
  EXPECT_TRUE(g.IsCombinationPot(2));
  EXPECT_FALSE(g.IsCaromPot(2));
  // The argument uses bit b-1, so 0x2 is the called ball 2 and 0x1 is ball 1.
  EXPECT_TRUE(g.IsCalledBallIn(0x2));
  EXPECT_FALSE(g.IsCalledBallIn(0x1));
  g.h_CalledPocket = 1;
  EXPECT_FALSE(g.IsCalledShotMade());
  EXPECT_FALSE(g.IsCalledCombination());
  g.h_ShotFlags = GF_BREAK;
  EXPECT_FALSE(g.IsCombinationPot(2)) << "no shot kind on a break";

  // Carom: the cue ball glances off the 1 and pockets the 2.
  const Vec contact = pocket - 22.0 * d;
  const Vec v = Unit(d + n);
  // The cue ball runs along v, halfway between d and n, and reaches `contact` with the 1 two radii
  // aside along n. It leaves roughly square to the line of centres, along d, where the 2 waits 12
  // units on.
  const Vec oneAside = contact + 2.0 * n, cueBack = contact - 14.0 * v, twoAhead = pocket - 10.0 * d;
  ASSERT_TRUE(FindShot(
      [&] {
        PlaceBall(0, cueBack.x, cueBack.z);
        PlaceBall(1, oneAside.x, oneAside.z);
        PlaceBall(2, twoAhead.x, twoAhead.z);
      },
      v, 130.0,
      [] {
        return g_ShotResult.first_hit == 1 && g_ShotResult.second_hit == 2 && PocketOf(2) >= 0 &&
               !(g_ShotResult.object_contact_mask & 4);
      },
      20.0));
  TakeResult();
  g.h_CalledBall = 2;
  // The search accepts any pocket, so the call is set to the one the ball really fell in.
  g.h_CalledPocket = (int8_t)PocketOf(2);
  EXPECT_TRUE(g.IsCalledCarom());
  EXPECT_FALSE(g.IsCalledCombination());
  EXPECT_FALSE(g.IsCalledKiss());
  EXPECT_TRUE(g.IsCaromPot(2));
  EXPECT_FALSE(g.IsCombinationPot(2));

  // Kiss: the 1 glances off the 2 and falls.
  const Vec oneBack = contact - 12.0 * v, cueBehind = contact - 20.0 * v, twoAside = contact + 2.0 * n;
  ASSERT_TRUE(FindShot(
      [&] {
        PlaceBall(0, cueBehind.x, cueBehind.z);
        PlaceBall(1, oneBack.x, oneBack.z);
        PlaceBall(2, twoAside.x, twoAside.z);
      },
      v, 60.0,
      [] {
        // Bit 1 shows that the 1 touched another object ball; the second mask keeps out shots
        // where the cue ball hit the 2 itself.
        return g_ShotResult.first_hit == 1 && PocketOf(1) >= 0 && (g_ShotResult.object_contact_mask & 2) &&
               !(g_ShotResult.cue_contact_mask & 4);
      },
      20.0));
  TakeResult();
  g.h_CalledBall = 1;
  g.h_CalledPocket = (int8_t)PocketOf(1);
  EXPECT_TRUE(g.IsCalledKiss());
  EXPECT_FALSE(g.IsCalledCombination());
  EXPECT_FALSE(g.IsCalledCarom());
  EXPECT_TRUE(g.IsKissPot(1));
  EXPECT_FALSE(g.IsJumpPot(1));
}

TEST_F(QueriesOnShots, KitchenLegalityOnThePoolTable) {
  const double l = g_TableData.tableLength;
  struct Case {
    const char* name;
    double cueZ, objectZ, speed;
    bool legal;
  } cases[] = {
      {"object ball behind the line, hit direct", -0.8 * l, -0.6 * l, 30.0, false},
      {"object ball beyond the line", -0.8 * l, -0.2 * l, 30.0, true},
      {"cue ball over the line and back to a ball behind it", -0.8 * l, -0.95 * l, 200.0, true},
  };
  // The line is at -0.5 l and the shot runs towards +z. In the last case the object ball is behind
  // the cue ball, which must cross the line and come back; speed 200 carries it that far.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctltest::ClearBalls();
    PlaceBall(0, 3.0, c.cueZ);
    PlaceBall(1, 3.0, c.objectZ);
    // Copied before the simulation moves the balls, so the undo states hold the positions the shot
    // was played from.
    std::memcpy(g.h_UndoBallStates, g_BallStates, sizeof(g_BallStates));
    ctltest::SimulateShot(16, 0.0, 1.0, c.speed);
    ASSERT_EQ(g_ShotResult.first_hit, 1);
    g.h_ShotFlags = GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
    EXPECT_EQ(g.IsLegalFromKitchen(), c.legal);
    g.h_ShotFlags = GF_BALL_IN_HAND;
    EXPECT_TRUE(g.IsLegalFromKitchen()) << "unrestricted ball in hand";
  }
}

TEST_F(QueriesOnShots, BaulkLegalityInEnglishBilliards) {
  ctltest::LoadTable("VovaRazova");
  match.TwoPlayers(GT_ENGLISH_BILLIARDS, 3);
  // The line lies 29 inches from the cushion at -tableLength, converted to ball radii. It must be
  // computed after the billiard table is loaded, since both values come from that table.
  const double baulk = 29.0 / g_TableData.inchesPerRadius - g_TableData.tableLength;
  const struct {
    double objectZ;
    bool legal;
  } cases[] = {{baulk - 12.0, false}, {baulk + 12.0, true}};
  for (const auto& c : cases) {
    ctltest::ClearBalls();
    PlaceBall(0, 0.0, baulk - 3.0);
    PlaceBall(1, 0.0, c.objectZ);
    PlaceBall(2, 10.0, 20.0);
    std::memcpy(g.h_UndoBallStates, g_BallStates, sizeof(g_BallStates));
    // The cue ball is 3 units behind the line, so the shot goes down the table for the ball behind
    // it and up for the one beyond.
    const double dz = c.objectZ > baulk - 3.0 ? 1.0 : -1.0;
    ctltest::SimulateShot(3, 0.0, dz, 30.0);
    ASSERT_EQ(g_ShotResult.first_hit, 1);
    g.h_ShotFlags = GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
    EXPECT_EQ(g.IsLegalFromBaulk(), c.legal) << c.objectZ;
    EXPECT_EQ(g.IsLegalFromKitchen(), c.legal) << "English Billiards asks the baulk line";
  }
}

}  // namespace
