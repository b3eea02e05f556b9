// The search frame: contexts, the merge of their bests, the early end of a
// search, the workers and the hand-over of a batch.
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/opponent/search/SearchTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace searchtest;

TEST_F(SearchTest, ContextCountIsClampedAndSharesSized) {
  const struct {
    int processors, contexts, workerCapacity;
  } cases[] = {{1, 2, 2 + 512}, {2, 2, 2 + 512}, {5, 5, 5 + 204}, {8, 8, 8 + 128}, {64, 8, 8 + 128}};
  for (const auto& c : cases) {
    Opponent o(c.processors, &MakePlain);
    EXPECT_EQ(o.ContextCount(), c.contexts) << c.processors;
    EXPECT_EQ(o.Context(0).IdeaList().Capacity(), 1024);
    EXPECT_EQ(o.Context(1).IdeaList().Capacity(), c.workerCapacity) << c.processors;
    for (int i = 0; i < o.ContextCount(); ++i) EXPECT_EQ(o.Context(i).row, i + 2);
  }
}

TEST_F(SearchTest, PickBestKeepsTheEarlierContextOnATie) {
  Opponent& o = Make(4);
  o.ResetBest();
  const auto set = [&](int i, double score, double tie, uint8_t ball) {
    OpponentContext& c = o.Context(i);
    c.bestScore = score;
    c.bestTie = tie;
    c.bestIdea = ShotIdea{};
    c.bestIdea.objectBall = ball;
  };
  set(0, 0.0, 1000.0, 9);  // nothing kept
  set(1, 0.7, 0.3, 1);
  set(2, 0.7, 0.3, 2);  // equal in both values: the earlier stays
  set(3, 0.5, 0.1, 3);
  o.PickBest();
  EXPECT_EQ(o.GetChosenIdea().objectBall, 1);
  EXPECT_DOUBLE_EQ(o.BestScore(), 0.7);
  // A smaller tie value at the same score wins, and so does a better score.
  set(2, 0.7, 0.2, 2);
  o.PickBest();
  EXPECT_EQ(o.GetChosenIdea().objectBall, 2);
  set(3, 0.9, 999.0, 3);
  o.PickBest();
  EXPECT_EQ(o.GetChosenIdea().objectBall, 3);
}

TEST_F(SearchTest, GoodEnoughThresholdsByGameAndStage) {
  Opponent& o = Make(2);
  const struct {
    int game, stage, generator, flags;
    double threshold;  // < 0: always; > 1e9: never
  } cases[] = {
      {GT_STRAIGHT_POOL, 1, 0, 0, 1.0},    {GT_STRAIGHT_POOL, 16, 0, 0, 0.75},
      {GT_STRAIGHT_POOL, 26, 0, 0, 0.001}, {GT_STRAIGHT_POOL, 27, 0, 0, -1},
      {GT_STRAIGHT_POOL, 0, 0, 0, 1e10},   {GT_NINE_BALL, 0, 0, 0, 2.0},
      {GT_NINE_BALL, 3, 1, 0, 1.5},        {GT_NINE_BALL, 3, 0, 0, 1.0},
      {GT_NINE_BALL, 7, 0, 0, 0.75},       {GT_NINE_BALL, 7, 0, 2, 1e10},
      {GT_NINE_BALL, 6, 0, 2, 1.0},        {GT_NINE_BALL, 16, 0, 0, -1},
      {GT_BANK_POOL, 2, 0, 0, 0.0001},     {GT_BANK_POOL, 3, 0, 0, -1},
      {GT_FIFTEEN_BALL, 16, 0, 0, 1.0},    {GT_FIFTEEN_BALL, 17, 0, 2, 1e10},
      {GT_HONOLULU, 6, 0, 0, 0.0001},      {GT_CRIBBAGE, 14, 0, 0, 1.0},
      {GT_CRIBBAGE, 16, 0, 2, 1e10},       {GT_SNOOKER, 8, 0, 0, 1.5},
      {GT_SNOOKER, 19, 0, 0, -1},          {GT_EIGHT_BALL_WORLD, 14, 0, 0, 2.0},
      {GT_BLACK_BALL, 15, 0, 2, 1e10},     {GT_PUB_WORLD, 22, 0, 0, 0.01},
      {GT_ONE_POCKET, 3, 0, 0, 1e10},      {GT_THREE_CUSHION, 1, 0, 0, 1e10},
  };
  for (const auto& c : cases) {
    o.Context(0).snapshot.gameType = static_cast<uint8_t>(c.game);
    o.Context(0).snapshot.shotFlags = c.flags;
    const auto at = [&](double best) {
      o.ResetBest();
      o.Context(0).bestScore = best;
      o.Context(0).bestTie = 0.0;
      o.Context(0).bestIdea = ShotIdea{};
      o.PickBest();
      return o.IsGoodEnough(c.stage, c.generator);
    };
    SCOPED_TRACE(testing::Message() << "game " << c.game << " stage " << c.stage);
    if (c.threshold < 0) {
      EXPECT_EQ(at(0.0), 1);
    } else if (c.threshold > 1e9) {
      EXPECT_EQ(at(1e6), 0);
    } else {
      EXPECT_EQ(at(c.threshold), 0);  // strictly above
      EXPECT_EQ(at(c.threshold * 1.0001 + 1e-9), 1);
    }
  }
}

TEST_F(SearchTest, ASearchLeavesTheDisplayAndTheStackAsTheyWere) {
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(10);
  StraightShot(3, 12.0, 15.0);
  Put(5, -10.0, 20.0);
  BallDisplayState before[kBallDisplayCount];
  std::memcpy(before, g_BallStates, sizeof(before));
  Opponent& o = Make(2);
  EXPECT_EQ(o.Process(OPP_STOP), 0);  // nothing prepared: nothing to do
  EXPECT_EQ(o.Process(OPP_FIRST_FRAME), 0);
  EXPECT_TRUE(o.Prepared());
  int r = 0;
  for (int frames = 0; frames < 100000 && r == 0; ++frames) r = o.Process(OPP_THINK);
  EXPECT_EQ(r, OPP_SHOT_READY);
  EXPECT_FALSE(o.Prepared());
  EXPECT_TRUE(o.IsStackEmpty());
  EXPECT_EQ(std::memcmp(before, g_BallStates, sizeof(before)), 0);
  EXPECT_TRUE(log.Contains("ideas tried = ")) << "the statistics line on every finish";
  EXPECT_FALSE(log.Contains("stack wrong"));
  EXPECT_GT(o.BestScore(), 1.0) << "a pot was found";
}

TEST_F(SearchTest, ASmallBatchWakesOnlyTheWorkersThatGotAnIdea) {
  // A long pot with few pockets open: the first batch holds fewer ideas than
  // there are contexts.
  Put(0, -9.0, -15.0);
  Put(1, 4.5, 22.0);
  Opponent& o = Make(8, kBuiltInWorst);
  o.PrepareSearch();
  int batches = 0, small = 0;
  int32_t wakeups[kMaxContexts] = {};
  for (;;) {
    const int32_t stateBefore = o.SearchState();
    if (o.SearchStep() != 0) break;
    if (stateBefore == 1 && o.SearchState() == 2) {
      ++batches;
      const int32_t dealt = o.IdeasDealt();
      if (dealt < o.ContextCount()) ++small;
      while (o.SearchState() == 2) o.SearchStep();
      for (int i = 1; i < o.ContextCount(); ++i) {
        EXPECT_EQ(o.WorkerWakeups(i) - wakeups[i], i < dealt ? 1 : 0) << "worker " << i << " of " << dealt;
        wakeups[i] = o.WorkerWakeups(i);
      }
    }
  }
  EXPECT_GT(batches, 0);
  EXPECT_GT(small, 0) << "no batch smaller than the contexts: the case was not tried";
}

TEST_F(SearchTest, StoppingTheWorkersMidSearchJoinsThemAndTheNextTurnRestartsThem) {
  // A full rack keeps every worker busy for a while.
  int ball = 1;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i <= row; ++i, ++ball) Put(ball, (i - row / 2.0) * 2.02, 25.0 + row * 1.75);
  Put(0, 2.0, -30.0);
  game->h_Flags = 0;
  Opponent& o = Make(4);
  o.PrepareSearch();
  while (o.SearchState() != 2) o.SearchStep();
  o.SearchStep();
  o.StopThreads();
  for (int i = 1; i < o.ContextCount(); ++i) {
    EXPECT_FALSE(o.WorkerRunning(i));
    EXPECT_FALSE(o.WorkerBusy(i));
  }
  EXPECT_EQ(o.Process(OPP_STOP), 0);
  EXPECT_FALSE(o.Prepared());
  EXPECT_TRUE(o.IsStackEmpty());
  o.PrepareSearch();
  for (int i = 1; i < o.ContextCount(); ++i) EXPECT_TRUE(o.WorkerRunning(i));
  o.StopThreads();
}

TEST_F(SearchTest, TheSameTableSeedAndCountGiveTheSameStroke) {
  StraightShot(2, 20.0, 10.0);
  Put(4, 8.0, 5.0);
  Put(9, -6.0, -12.0);
  PlannedStroke first{};
  for (int round = 0; round < 2; ++round) {
    Make(4);
    RandomSeed(1234);
    RunSearch(*opp);
    const PlannedStroke& s = opp->GetPlannedStroke();
    EXPECT_GT(opp->BestScore(), 1.0) << "the pot was found";
    if (round == 0) {
      first = s;
    } else {
      EXPECT_EQ(std::memcmp(&first, &s, sizeof(s)), 0) << "speed " << first.speed << " vs " << s.speed;
    }
  }
}

TEST_F(SearchTest, WithoutAKeptCandidateTheCentreBallHitAtTheNearestBallIsPlayed) {
  Put(0, 0.0, -30.0);
  Put(3, 10.0, 30.0);
  Put(6, -4.0, -20.0);     // the nearest
  Opponent o(2, nullptr);  // nothing is scored
  o.SetOpponentDefaultDB();
  RunSearch(o);
  EXPECT_EQ(o.GetChosenIdea().shotType, IDEA_HIT);
  EXPECT_EQ(o.GetChosenIdea().objectBall, 6);
  const PlannedStroke& s = o.GetPlannedStroke();
  const double dx = -4.0, dz = 10.0, l = std::hypot(dx, dz);
  EXPECT_GT(s.aimX * dx / l + s.aimY * dz / l, std::cos(0.3));  // the variance turns it a little
}

TEST_F(SearchTest, AMainThreadHeldToItsBudgetGetsASmallerShare) {
  // A full rack gives batches large enough to see the shares.
  int ball = 1;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i <= row; ++i, ++ball) Put(ball, (i - row / 2.0) * 2.02, 25.0 + row * 1.75);
  Put(0, 2.0, -30.0);
  Opponent& o = Make(4);
  o.PrepareSearch();
  o.SetContextZeroShare(0.25);
  int checked = 0;
  while (o.SearchStep() == 0 && checked == 0) {
    if (o.SearchState() != 2 || o.IdeasDealt() < 12) continue;
    const int dealt = o.IdeasDealt();
    const double total = 0.25 + 3.0;
    EXPECT_NEAR(o.Context(0).IdeaList().IdeaCount(), dealt * 0.25 / total, 1.0);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(o.Context(i).IdeaList().IdeaCount(), dealt / total, 1.0) << i;
    ++checked;
  }
  EXPECT_EQ(checked, 1);
  o.StopThreads();
  o.Process(OPP_STOP);
}

// The turn logic prepares in one frame and thinks from the next: the first
// think already knows the main thread's share of a frame (a frame of at least
// 20 ms against its 1 ms budget), so the first batch is dealt by it.
TEST_F(SearchTest, TheFirstThinkAFrameAfterThePrepareKnowsTheShare) {
  StraightShot(3, 12.0, 15.0);
  Opponent& o = Make(2);
  ASSERT_EQ(o.Process(OPP_FIRST_FRAME), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  o.Process(OPP_THINK);
  EXPECT_LE(o.ContextZeroShare(), 100.0 / 2000.0 + 1e-9);
  o.StopThreads();
  o.Process(OPP_STOP);
}

// The rule state the evaluation needs comes with every context's snapshot:
// Cowboy's sequence, and English Billiards' streaks from the spot word.
TEST_F(SearchTest, TheSnapshotCarriesTheStreaksAndTheSequenceOfTheRules) {
  StraightShot(3, 12.0, 15.0);
  Put(2, -10.0, 20.0);
  game->h_GameType = GT_ENGLISH_BILLIARDS;
  game->h_BallCount = 3;
  game->h_SpotMask = static_cast<uint16_t>((15 << 8) | 74);
  game->h_RuleState = 2;
  Opponent& o = Make(2);
  o.PrepareSearch();
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(o.Context(i).snapshot.hazardStreak, 15);
    EXPECT_EQ(o.Context(i).snapshot.cannonStreak, 74);
    EXPECT_EQ(o.Context(i).snapshot.ruleState, 2);
  }
  o.Process(OPP_STOP);
}

// The 8-ball games' "8 Pocketing" word reaches every context as the 8's pocket
// rule; in any other game the same word means something else.
TEST_F(SearchTest, TheSnapshotCarriesTheEightBallPocketRuleOfTheGame) {
  StraightShot(3, 12.0, 15.0);
  const struct {
    int game, word, rule;
  } cases[] = {{GT_EIGHT_BALL_US2, 2, kEightBallPocketRuleBanked},
               {GT_EIGHT_BALL_US_BAR, 1, kEightBallPocketRuleLast},
               {GT_EIGHT_BALL_WORLD, 4, kEightBallPocketRuleSide},
               {GT_BLACK_BALL, 3, kEightBallPocketRuleOpposite},
               {GT_EIGHT_BALL_US2, 0, kEightBallPocketRuleAny},
               {GT_EIGHT_BALL_US2, 9, kEightBallPocketRuleAny},  // no rule has that word
               {GT_TEN_BALL, 2, kEightBallPocketRuleAny}};
  for (const auto& c : cases) {
    game->h_GameType = static_cast<int16_t>(c.game);
    game->h_RuleOptions.variant = c.word;
    Opponent& o = Make(2);
    o.PrepareSearch();
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(EightBallPocketRule(o.Context(i).snapshot), c.rule) << c.game << " " << c.word;
    o.Process(OPP_STOP);
  }
}

// On the 8 in US2, Bar and World the search may use the shooter's side of the
// game's eight-ball pocket word, the pockets the call-shot prompt offers; with
// the group still on the table, or in a pub game, every pocket.
TEST_F(SearchTest, TheSnapshotCarriesTheShootersPocketsForTheEight) {
  Put(0, 0.0, -20.0);
  Put(8, 0.0, 10.0);
  game->h_RuleOptions.variant = 1;
  game->h_NominationMask = 0x2110;  // side 0: pocket 4; side 1: pockets 0 and 5
  const struct {
    int game, owner, shooter, pockets;
  } cases[] = {{GT_EIGHT_BALL_US2, 1, 0, 0x10},
               {GT_EIGHT_BALL_US_BAR, 2, 1, 0x21},
               {GT_EIGHT_BALL_WORLD, 1, 0, 0x10},
               {GT_EIGHT_BALL_US2, 0, 0, 63},
               {GT_BLACK_BALL, 1, 0, 63}};
  for (const auto& c : cases) {
    game->h_GameType = static_cast<int16_t>(c.game);
    game->h_GroupOwner = static_cast<uint8_t>(c.owner);
    game->h_Shooter = static_cast<int8_t>(c.shooter);
    Opponent& o = Make(2);
    o.PrepareSearch();
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(o.Context(i).snapshot.allowedPockets, c.pockets) << c.game << " " << c.shooter;
    o.Process(OPP_STOP);
  }
}

// Cribbage's balls waiting for their companions come from the rules' spot word
// (bit n for ball n, read as bit n - 1); the inning ended last is no mask. The
// money-ball handicap reaches the side that receives it and no other.
TEST_F(SearchTest, TheSnapshotCarriesTheWaitingBallsAndTheShootersHandicap) {
  StraightShot(3, 12.0, 15.0);
  game->h_GameType = GT_CRIBBAGE;
  game->h_SpotMask = static_cast<uint16_t>((1u << 1) | (1u << 6));
  game->h_LastInning = -1;  // after a break
  Opponent& o = Make(2);
  o.PrepareSearch();
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(o.Context(i).snapshot.inningMask, (1 << 0) | (1 << 5));
  o.Process(OPP_STOP);

  game->h_GameType = GT_NINE_BALL;
  game->h_SpotMask = 0;
  game->h_Handicap = GameHandicap{3, 1, 0x10, 0};  // the 5 is a money ball for side 1
  for (int shooter : {0, 1}) {
    game->h_Shooter = static_cast<int8_t>(shooter);
    Opponent& p = Make(2);
    p.PrepareSearch();
    for (int32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(p.Context(i).snapshot.inningMask, 0);
      EXPECT_EQ(p.Context(i).snapshot.ruleOption, shooter == 1 ? 3 : 0) << shooter;
      EXPECT_EQ(p.Context(i).snapshot.ruleOptionMask, shooter == 1 ? 0x10 : 0) << shooter;
    }
    p.Process(OPP_STOP);
  }
}
