// The match's rules and the computer opponent's outcome judgement agree, game
// type by game type: a real shot on the game's own table is judged by the
// match's shot-result processing and, from the same physics result, by
// EvalShot::CheckResult for an idea that planned it. A foul or a lost game must
// be unwanted, a shot after which the shooter keeps the table wanted, and a
// shot that passes the turn never counted as keeping it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "opponent/GameSnapshot.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/ShotIdea.h"
#include "opponent/ideas/Ideas.h"
#include "tests/match/rules/RulesCaromShots.h"
#include "tests/match/rules/RulesPocketShots.h"

namespace {

using eightshots::Table;

enum Kind { kPot, kPotScratch, kMiss, kScratch, kBank, kCarom };

struct Step {
  std::function<void(Game&)> setup;
  Kind kind;
  int what;    // the ball potted or banked (into pocket 3, a bank into 4), or the carom shot
  int result;  // what the rules make of it: the row's claim, checked first
};

struct Row {
  int32_t type;
  const char* table;
  Step foul, legal;
};

// The snapshot the opponent judges with, taken before the shot as the search
// takes it from the match.
GameSnapshot SnapshotOf(Game& g) {
  GameSnapshot s{};
  s.ballCount = static_cast<uint8_t>(g.h_BallCount);
  s.gameType = static_cast<uint8_t>(g.h_GameType);
  s.groupOwner = g.h_GroupOwner;
  s.shooter = static_cast<uint8_t>(g.h_Shooter);
  s.shotFlags = static_cast<int32_t>(g.h_Flags);
  s.playerCount = g.h_PlayerCount;
  s.nextPlayer = static_cast<uint8_t>(1 - g.h_Shooter);
  s.ballOn = static_cast<uint8_t>(g.h_CalledBall > 0 ? g.h_CalledBall : 0);
  s.targetScore = g.h_GameGoal;
  for (int i = 0; i < 2; ++i) s.scores[i] = g.h_Score[i];
  s.ruleVariant = g.h_RuleOptions.variant;
  s.ruleState = g.h_RuleState;
  const uint8_t pocket = g.h_GameType == GT_ONE_POCKET ? g.h_OnePocket[0] : 255;
  s.allowedPockets = static_cast<int16_t>(pocket < POCKET_COUNT ? 1 << pocket : 63);
  return s;
}

// The facts OppPlayShot takes from a physics result, from the match's.
void TakeResult(OppPlayShot& shot, const BDEShotResult& r) {
  shot.firstBall = static_cast<uint8_t>(r.first_hit);
  shot.secondBall = static_cast<uint8_t>(r.second_hit);
  shot.cushionAfterContact = static_cast<uint8_t>(r.rail_after_hit_count);
  shot.pocketedMask = static_cast<uint32_t>(r.pocketed_mask);
  shot.pocketedCount = r.pocketed_count;
  shot.onTableMask = r.on_table_mask;
  shot.illegalResult = r.off_table_mask;
  std::memset(shot.ballPocket, POCKET_NONE, sizeof(shot.ballPocket));
  for (int k = 0; k < POCKET_COUNT; ++k)
    for (int b = 0; b < OppPlayShot::kBalls; ++b)
      if ((uint32_t(r.pocket_masks[k]) >> b) & 1u) shot.ballPocket[b] = static_cast<uint8_t>(k);
  const_cast<BDEShotResult&>(shot.Result()) = r;
}

// The shared geometry tables put back as they were.
struct TablesKept {
  GeometryTableValues saved = Geometry::Tables().table;
  ~TablesKept() { Geometry().SetupTableGeometry(saved); }
};

void Judge(const Row& row, const Step& step, const char* what) {
  SCOPED_TRACE(std::string(what) + " of type " + std::to_string(row.type));
  pocketshots::Pool t(row.type);
  if (std::string(row.table) != "HardTimes") t.Use(row.table, row.type);
  Game& g = *t.world.game;
  g.h_GameGoal = 10;
  g.h_RuleOptions.callShot = 1;
  step.setup(g);
  const GameSnapshot snap = SnapshotOf(g);
  const int shooter = g.h_Shooter;
  switch (step.kind) {
    case kPot:
      t.Pot(step.what, 3);
      break;
    case kMiss:
      t.Miss();
      break;
    case kPotScratch:
      t.Pot(step.what, 3, true);
      break;
    case kScratch:
      t.Scratch(3);
      break;
    case kBank: {
      const BDEShotResult* banked = nullptr;
      ASSERT_TRUE(t.Bank(step.what, &banked)) << "no aim banked the ball";
      break;
    }
    case kCarom:
      caromshots::Play(t, static_cast<caromshots::Shot>(step.what));
      break;
  }
  ASSERT_EQ(t.rc, BDE_FINISHED);
  const BDEShotResult r = g_ShotResult;
  if (step.kind == kPot) {
    ASSERT_EQ(uint32_t(r.pocketed_mask), 1u << step.what) << "tally: the ball potted, the cue ball stayed";
  } else if (step.kind == kPotScratch) {
    ASSERT_EQ(uint32_t(r.pocketed_mask), (1u << step.what) | 1u)
        << "tally: the ball potted, the cue ball after it";
  } else if (step.kind == kMiss || step.kind == kScratch) {
    ASSERT_EQ(r.first_hit, 0) << "tally: nothing hit";
    ASSERT_EQ((r.on_table_mask & 1) == 0, step.kind == kScratch) << "tally: the cue ball's end";
  }
  ASSERT_EQ(g.h_ResultCode, step.result) << "the rules' judgement the row was built for";

  // The opponent's judgement of the same outcome, for the idea that planned it.
  TablesKept kept;
  Geometry geo;
  geo.SetupTableGeometry();
  geo.LoadBallPositions(g_BallStates);
  OppPlayShot shot(&geo, &snap);
  TakeResult(shot, r);
  Ideas ideas(&geo, 64);
  EvalShot eval(&geo, &shot, &ideas);
  ShotIdea idea;
  idea.shotType = static_cast<uint8_t>(step.kind == kBank ? IDEA_BANK_STUN : IDEA_POT_STUN);
  const bool potIdea = step.kind == kPot || step.kind == kPotScratch;
  idea.objectBall = static_cast<uint8_t>(potIdea || step.kind == kBank ? step.what : r.first_hit);
  if (step.kind == kMiss && idea.objectBall == 0) idea.objectBall = 1;
  idea.pocket = static_cast<uint8_t>(step.kind == kBank ? 4 : (potIdea ? 3 : POCKET_NONE));
  PlannedStroke stroke{};
  eval.SetIdea(idea, stroke);
  const int32_t verdict = eval.CheckResult(snap, 0);

  const bool foul = g.h_ResultCode == RESULT_FOUL || g.h_ResultCode == RESULT_SCRATCH ||
                    (g.h_ResultCode == RESULT_GAME_OVER && g.h_ResultPlayer != shooter);
  const bool stays = !foul && (g.h_ResultCode == RESULT_NONE || g.h_ResultCode == RESULT_GAME_OVER) &&
                     (g.h_Shooter == shooter || g.h_ResultCode == RESULT_GAME_OVER);
  if (foul) {
    EXPECT_EQ(verdict, EVAL_UNWANTED) << "a foul of the rules (reason " << int(g.h_ResultDetail) << ")";
  } else if (stays) {
    // A shot that keeps the table without a pot (free practice) is not the
    // opponent's plan; only a pot is checked.
    if (step.kind == kPot || step.kind == kBank || step.kind == kCarom) {
      EXPECT_EQ(verdict, EVAL_STAYS) << "the rules keep the shooter at the table";
    }
  } else {
    EXPECT_NE(verdict, EVAL_STAYS) << "the rules pass the turn (result " << int(g.h_ResultCode) << ")";
  }
}

// Only the listed object balls on the table, out of the way at the head end.
std::function<void(Game&)> Only(std::initializer_list<int> balls) {
  return [list = std::vector<int>(balls)](Game&) { pocketshots::Pool::Leave(list); };
}
std::function<void(Game&)> Then(std::function<void(Game&)> first, std::function<void(Game&)> then) {
  return [first, then](Game& g) {
    first(g);
    then(g);
  };
}
void Nothing(Game&) {}
// Eight-ball: the shooter owns 1-7.
void OwnsLow(Game& g) {
  g.h_GroupOwner = 1;
  g.h_NominationMask = 0x3f;
}
void Calls(Game& g, int ball, int pocket) {
  g.h_RuleOptions.callShot = 2;
  g.h_CalledBall = static_cast<int8_t>(ball);
  g.h_CalledPocket = static_cast<int8_t>(pocket);
}

// The pocket games: the planned pot with the cue ball following it in is a
// foul, the pot alone legal.
Row Pocket(int32_t type, std::function<void(Game&)> setup, int potted) {
  return {type, "HardTimes", {setup, kPotScratch, potted, RESULT_FOUL}, {setup, kPot, potted, RESULT_NONE}};
}
Row EightBall(int32_t type, const char* table) {
  const auto setup = Then(Only({3, 8, 9, 10, 11, 12, 13, 14, 15}), [](Game& g) {
    OwnsLow(g);
    Calls(g, 3, 3);
    g.h_RuleOptions.callShot = 1;
  });
  // Bar: a shot that hits nothing is no foul; the opponent's ball first is an illegal shot.
  const Step foul = type == GT_EIGHT_BALL_US_BAR ? Step{setup, kPot, 10, RESULT_ILLEGAL}
                                                 : Step{setup, kMiss, 0, RESULT_FOUL};
  return {type, table, foul, {setup, kPot, 3, RESULT_NONE}};
}
Row Carom(int32_t type, caromshots::Shot nothing, int nothingResult, caromshots::Shot point) {
  return {
      type, "MonteCarlo", {Nothing, kCarom, nothing, nothingResult}, {Nothing, kCarom, point, RESULT_NONE}};
}

TEST(RulesAgreement, EveryGameTypeJudgesFoulsAndLegalPotsAlike) {
  using namespace caromshots;
  const auto owns = [](Game& g) {
    g.h_OnePocket[0] = 3;
    g.h_OnePocket[1] = 2;
  };
  const Row rows[] = {
      // Free practice judges nothing: no foul to compare.
      {GT_PRACTICE, "HardTimes", {Only({1, 9}), kMiss, 0, RESULT_NONE}, {Only({1, 9}), kPot, 9, RESULT_NONE}},
      Pocket(GT_STRAIGHT_POOL, Then(Only({2, 9}), [](Game& g) { g.h_GameGoal = 50; }), 9),
      Pocket(GT_NINE_BALL, Only({1, 9}), 1),
      Pocket(GT_ROTATION, Only({1, 15}), 1),
      Pocket(GT_TEN_BALL, Then(Only({1, 10}), [](Game& g) { Calls(g, 1, 3); }), 1),
      Pocket(GT_SIX_BALL, Only({1, 6}), 1),
      Pocket(GT_THREE_BALL, Only({2, 3}), 2),
      Pocket(GT_ONE_POCKET, Then(Only({2, 9}), owns), 9),
      {GT_BANK_POOL,
       "HardTimes",
       {Only({2, 9}), kMiss, 0, RESULT_FOUL},
       {Then(Only({2, 9}), [](Game& g) { g.h_GameGoal = 5; }), kBank, 9, RESULT_NONE}},
      Pocket(GT_FIFTEEN_BALL, Only({1, 12}), 12),
      Pocket(GT_BASIC_POCKET, Then(Only({2, 9}), [](Game& g) { g.h_GameGoal = 8; }), 9),
      Pocket(GT_COWBOY, Only({1, 3, 5}), 3),
      {GT_HONOLULU,
       "HardTimes",
       {Only({2, 9}), kMiss, 0, RESULT_FOUL},
       {Then(Only({2, 9}), [](Game& g) { Calls(g, 9, 4); }), kBank, 9, RESULT_NONE}},
      // A miss only ends the inning: the foul is the scratch.
      {GT_BOWLLIARDS,
       "HardTimes",
       {Only({1, 9}), kScratch, 0, RESULT_FOUL},
       {Only({1, 9}), kPot, 9, RESULT_NONE}},
      Pocket(GT_CRIBBAGE, Only({6, 9}), 9),
      {GT_SNOOKER, "VovaRazova", {Only({7}), kMiss, 0, RESULT_FOUL}, {Only({7, 8}), kPot, 7, RESULT_NONE}},
      Carom(GT_THREE_CUSHION, kNothing, RESULT_NONE, kThreeCushions),
      Carom(GT_ONE_CUSHION, kNothing, RESULT_NONE, kOneCushion),
      EightBall(GT_EIGHT_BALL_US2, "HardTimes"),
      EightBall(GT_EIGHT_BALL_US_BAR, "HardTimes"),
      EightBall(GT_PUB_OLD_2, "EnglishPub"),
      EightBall(GT_EIGHT_BALL_WORLD, "HardTimes"),
      {GT_ENGLISH_BILLIARDS,
       "VovaRazova",
       {Only({2}), kMiss, 0, RESULT_FOUL},
       {Only({2}), kPot, 2, RESULT_NONE}},
      Carom(GT_STRAIGHT_RAIL, kNothing, RESULT_NONE, kNoCushion),
      Carom(GT_FOUR_BALL, kNothing, RESULT_NONE, kThreeBalls),
      Carom(GT_BALKLINE, kNothing, RESULT_NONE, kNoCushion),
      EightBall(GT_PUB_OLD_1, "EnglishPub"),
      EightBall(GT_PUB_WORLD, "EnglishPub"),
      EightBall(GT_BLACK_BALL, "EnglishPub"),
  };
  static_assert(sizeof(rows) / sizeof(rows[0]) == 29, "one row per named game type");
  for (const Row& row : rows) {
    Judge(row, row.foul, "a foul");
    Judge(row, row.legal, "a legal pot");
  }
}

}  // namespace
