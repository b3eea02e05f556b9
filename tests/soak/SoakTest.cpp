// Computer against computer, one match of every game type on its own table,
// with the real physics, rules, opponent, recorder and players database: each
// match ends with a winner within its bound of shots, the statistics and
// ratings count it, the match-state record reads back, the recording plays
// back to the same rests shot by shot, and nothing failed to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "match/game/Game.h"
#include "opponent/search/Opponent.h"
#include "profiles/players/UIPlayerInfo.h"
#include "tests/soak/SoakMatch.h"

namespace {

struct SoakCase {
  int gameType;
  const char* name;
  int pointGoal;  // 0: the type's own
  int maxShots;
  // The games a weak player drags out for hundreds of shots go to a strong one.
  bool strong;
  // A handicap (the players database rates no handicapped game): kind 4 both
  // players' goals of balls, kind 2 a head start of points for the player in
  // the slot. The long races are played both without one, rated, and with one.
  GameHandicap handicap{};
  int preset = -1;  // the table's preset (0 Novice, 1 Club, 2 Tournament); -1 the physical defaults
};

// Races of one game; the points games to a few points.
const SoakCase kCases[] = {
    {GT_STRAIGHT_POOL, "StraightPool", 5, 300, false},
    // As the Demo plays it (to 16 points, strong players), on the table presets.
    {GT_STRAIGHT_POOL, "StraightPoolDemoNovice", 16, 600, true, {}, 0},
    {GT_STRAIGHT_POOL, "StraightPoolDemoClub", 16, 600, true, {}, 1},
    {GT_STRAIGHT_POOL, "StraightPoolDemoTournament", 16, 600, true, {}, 2},
    {GT_NINE_BALL, "NineBall", 0, 300, false},
    {GT_ROTATION, "Rotation", 0, 300, false},
    {GT_TEN_BALL, "TenBall", 0, 300, true},
    {GT_SIX_BALL, "SixBall", 0, 300, false},
    {GT_THREE_BALL, "ThreeBall", 0, 300, false},
    {GT_ONE_POCKET, "OnePocket", 0, 1000, true},
    {GT_ONE_POCKET, "OnePocketHandicapped", 0, 300, true, {4, 0, 5, 5}},
    {GT_BANK_POOL, "BankPool", 0, 400, true},
    {GT_FIFTEEN_BALL, "FifteenBall", 0, 300, true},
    {GT_BASIC_POCKET, "BasicPocket", 0, 300, true},
    {GT_COWBOY, "Cowboy", 0, 1000, true},
    {GT_COWBOY, "CowboyHeadStart", 0, 300, true, {2, 0, 90, 0}},
    {GT_HONOLULU, "Honolulu", 0, 400, true},
    {GT_BOWLLIARDS, "Bowlliards", 0, 400, true},
    {GT_CRIBBAGE, "Cribbage", 0, 400, true},
    {GT_SNOOKER, "Snooker", 0, 600, false},
    {GT_THREE_CUSHION, "ThreeCushion", 2, 400, false},
    {GT_ONE_CUSHION, "OneCushion", 2, 400, false},
    {GT_EIGHT_BALL_US2, "EightBallUS2", 0, 300, true},
    {GT_EIGHT_BALL_US_BAR, "EightBallUSBar", 0, 300, true},
    {GT_PUB_OLD_2, "PubOld2", 0, 300, true},
    {GT_EIGHT_BALL_WORLD, "EightBallWorld", 0, 300, true},
    {GT_ENGLISH_BILLIARDS, "EnglishBilliards", 20, 400, true},
    {GT_STRAIGHT_RAIL, "StraightRail", 3, 400, false},
    {GT_FOUR_BALL, "FourBall", 3, 400, false},
    {GT_BALKLINE, "Balkline", 3, 400, false},
    {GT_PUB_OLD_1, "PubOld1", 0, 300, true},
    {GT_PUB_WORLD, "PubWorld", 0, 300, true},
    {GT_BLACK_BALL, "BlackBall", 0, 300, true},
};

// The case's name where the test names show its parameter.
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

// A weak class of the built-in profiles, and the first of the strongest class.
constexpr int kWeakProfile = 18, kStrongProfile = 114;

// Inches: the soak's strokes are exactly what a shot record can carry.
constexpr double kRestTolerance = 1e-9;

class Soak : public ::testing::TestWithParam<SoakCase> {};

// What a played match leaves behind, checked for every game type.
void CheckRecordsAndPlayback(soak::SoakMatch& m) {
  std::string why;
  std::vector<soak::TableRest> replayed;
  ASSERT_TRUE(m.PlayBack(&replayed, &why)) << why;
  // The shots both played first: a playback that parted from the match shows where.
  for (size_t s = 0; s < std::min(replayed.size(), m.Rests().size()); ++s) {
    for (int b = 0; b < kBallDisplayCount; ++b) {
      const BallDisplayState &a = m.Rests()[s][b], &r = replayed[s][b];
      ASSERT_EQ(a.d_status == BALL_OFF_TABLE, r.d_status == BALL_OFF_TABLE) << "shot " << s << " ball " << b;
      if (a.d_status == BALL_OFF_TABLE) continue;
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(a.d_loc[k], r.d_loc[k], kRestTolerance) << "shot " << s << " ball " << b;
    }
  }
  ASSERT_EQ(replayed.size(), m.Rests().size()) << "shots played back\n" << m.Trace(m.Rests().size());
}

void PlayAndCheck(const SoakCase& c) {
  Opponent::SetSkillLevel(c.strong ? 3 : 1);
  soak::SoakMatch m(c.gameType, c.strong ? kStrongProfile : kWeakProfile, c.preset);
  m.Start(1, c.pointGoal, c.handicap);
  const int ratings[2] = {m.Stat(0, STAT_RATING), m.Stat(1, STAT_RATING)};
  const soak::SoakOutcome out = m.Play(c.maxShots);
  std::printf("soak %-26s %4d shots, winner %d, games %d-%d, score %d-%d\n", c.name, out.shots, out.winner,
              out.games[0], out.games[1], out.score[0], out.score[1]);
  ASSERT_TRUE(out.ended) << c.name << " did not end within " << c.maxShots << " shots\n" << m.Trace(30);
  ASSERT_GE(out.winner, 0);
  EXPECT_EQ(out.games[out.winner], 1);
  EXPECT_EQ(out.games[1 - out.winner], 0);

  // The statistics and ratings of both players count the game.
  EXPECT_EQ(m.Stat(out.winner, STAT_GAMES_WON), 1);
  EXPECT_EQ(m.Stat(1 - out.winner, STAT_GAMES_WON), 0);
  for (int p = 0; p < 2; ++p) EXPECT_EQ(m.Stat(p, STAT_GAMES_PLAYED), 1) << p;
  if (c.handicap.kind == 0) {
    EXPECT_GT(m.Stat(out.winner, STAT_RATING), m.Stat(1 - out.winner, STAT_RATING));
  } else {
    for (int p = 0; p < 2; ++p)
      EXPECT_EQ(m.Stat(p, STAT_RATING), ratings[p]) << "a handicapped game is not rated";
  }
  EXPECT_GT(m.Stat(0, STAT_SHOTS) + m.Stat(1, STAT_SHOTS), 0);

  std::string why;
  EXPECT_TRUE(m.SaveAndReload(&why)) << why;
  CheckRecordsAndPlayback(m);
  for (const std::string& line : m.LoggedFailures()) ADD_FAILURE() << line;
}

TEST_P(Soak, MatchPlaysToItsEnd) { PlayAndCheck(GetParam()); }

INSTANTIATE_TEST_SUITE_P(EveryGameType, Soak, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoakCase>& i) {
                           return std::string(i.param.name);
                         });

// Practice keeps no score and never ends by itself: the computer plays a few
// shots and the player leaves; the recording still plays back.
TEST(SoakPractice, ShotsPlayAndTheRecordingPlaysBack) {
  Opponent::SetSkillLevel(1);
  soak::SoakMatch m(GT_PRACTICE, kWeakProfile);
  m.Start(1, 0);
  const soak::SoakOutcome out = m.Play(6);
  std::printf("soak %-26s %4d shots, no winner\n", "Practice", out.shots);
  EXPECT_EQ(out.shots, 6);
  EXPECT_FALSE(out.ended);
  m.Leave();
  CheckRecordsAndPlayback(m);
  for (const std::string& line : m.LoggedFailures()) ADD_FAILURE() << line;
}

}  // namespace
