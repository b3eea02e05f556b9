// The game-state stack and names, ball sets per game type, breakers and demo games.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "match/links/OnlineLink.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

// BaseState does not follow the name's suffix. GS_AIM_1 and GS_AIM_2 both fold to GS_AIM, but
// GS_MOVE_BALL_1 is its own base state. A number without a name (42, 44 or -1) is called "Unknown"
// and comes back from BaseState unchanged.
TEST(States, NamesAndBaseStates) {
  struct Case {
    int32_t state;
    const char* name;
    int32_t base;
  };
  const Case cases[] = {
      {GS_INITIALIZE, "GS_INITIALIZE", GS_INITIALIZE},
      {GS_VIEW_1, "GS_VIEW_1", GS_VIEW},
      {GS_AIM_1, "GS_AIM_1", GS_AIM},
      {GS_AIM_2, "GS_AIM_2", GS_AIM},
      {GS_SHOOT_1, "GS_SHOOT_1", GS_SHOOT},
      {GS_SHOT_TAKEN, "GS_SHOT_TAKEN", GS_SHOT_TAKEN},
      {GS_BALL_IN_HAND_1, "GS_BALL_IN_HAND_1", GS_BALL_IN_HAND},
      {GS_MOVE_BALL_1, "GS_MOVE_BALL_1", GS_MOVE_BALL_1},
      {GS_MOMENTARY_OVERHEAD_DIALOG, "GS_MOMENTARY_OVERHEAD_DIALOG", 33},
      {GS_GOTO_ADVERSARY_VIEW, "GS_GOTO_ADVERSARY_VIEW", 41},
      {42, "Unknown", 42},
      {GS_NOOP, "GS_NOOP", GS_NOOP},
      {44, "Unknown", 44},
      {-1, "Unknown", -1},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(GameStateName(c.state), c.name) << c.state;
    EXPECT_EQ(GameStack::BaseState(c.state), c.base) << c.state;
  }
}

// Pop's argument is the default it returns when nothing usable is left. Whether GS_ACTION entries
// on top count as usable depends on the animation's currentStep.
TEST(States, PopDropsStaleActionsOnlyWhileNoAnimationRuns) {
  MatchWorld world;
  GameStack& s = *world.stack;
  EXPECT_EQ(s.Pop(GS_AIM), GS_AIM);

  s.Push(GS_AIM);
  s.Push(GS_ACTION);
  s.Push(GS_ACTION);
  // With a step running, the action on top is still wanted: Pop hands it out and removes that one
  // entry, three down to two.
  world.animation->currentStep = 2;  // a shot is being animated
  EXPECT_EQ(s.Pop(GS_VIEW), GS_ACTION);
  EXPECT_EQ(s.Count(), 2);

  s.Push(GS_ACTION);
  // The stack now holds aim, action, action. At step 0 both actions are thrown away and the aim
  // below them is returned, so one Pop empties three entries.
  world.animation->currentStep = 0;
  EXPECT_EQ(s.Pop(GS_VIEW), GS_AIM);
  EXPECT_TRUE(s.IsEmpty());

  s.Push(GS_ACTION);
  EXPECT_EQ(s.Pop(GS_VIEW), GS_VIEW) << "only stale actions left: the default";
}

// ReplaceTop writes its second argument over the top entry and returns its first. On an empty
// stack it returns the second argument instead and pushes nothing.
TEST(States, FullStackIgnoresPushesAndReplaceTop) {
  GameStack s;
  EXPECT_EQ(s.ReplaceTop(GS_SHOOT, GS_AIM), GS_AIM);
  EXPECT_TRUE(s.IsEmpty());
  // Neighbouring entries differ, so Top tells whether the last push of the loop is still there
  // after the extra one. A push on a full stack is dropped and does not overwrite the top.
  for (int i = 0; i < GameStack::kCapacity; ++i) s.Push(i % 40);
  s.Push(GS_KIBITZ);
  EXPECT_EQ(s.Count(), GameStack::kCapacity);
  EXPECT_EQ(s.Top(), (GameStack::kCapacity - 1) % 40);
  EXPECT_EQ(s.ReplaceTop(GS_SHOOT, GS_AIM), GS_SHOOT);
  EXPECT_EQ(s.Top(), GS_AIM);
  s.Clear();
  EXPECT_TRUE(s.IsEmpty());
}

// word2 matters where a game is played with two rack sizes: bank pool has 10 balls with 2 and 16
// with 1. The counts include the cue ball, so nine-ball gives 10.
TEST(States, BallCountAndColourSetPerGameType) {
  struct Case {
    int32_t type;
    uint32_t word2;
    int32_t balls;
    int32_t set;
    int32_t colours;
  };
  const Case cases[] = {
      {GT_NINE_BALL, 0, 10, 0, 8}, {GT_TEN_BALL, 0, 11, 0, 8},         {GT_BOWLLIARDS, 0, 11, 0, 8},
      {GT_SIX_BALL, 0, 7, 0, 8},   {GT_THREE_BALL, 0, 4, 0, 8},        {GT_BANK_POOL, 2, 10, 0, 8},
      {GT_BANK_POOL, 1, 16, 0, 8}, {GT_HONOLULU, 2, 10, 0, 8},         {GT_COWBOY, 0, 6, 0, 8},
      {GT_SNOOKER, 0, 22, 2, 7},   {GT_THREE_CUSHION, 0, 3, 3, 3},     {GT_BALKLINE, 0, 3, 3, 3},
      {GT_PUB_OLD_2, 0, 16, 1, 3}, {GT_BLACK_BALL, 0, 16, 1, 3},       {GT_ENGLISH_BILLIARDS, 0, 22, 4, 7},
      {GT_FOUR_BALL, 0, 4, 3, 3},  {GT_EIGHT_BALL_WORLD, 0, 16, 0, 8}, {GT_STRAIGHT_POOL, 0, 16, 0, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameSet::BallCountFor(c.type, c.word2), c.balls) << c.type;
    BallColourSet set;
    EXPECT_TRUE(GameSet::ColourSetFor(c.type, &set)) << c.type;
    EXPECT_EQ(set.set, c.set) << c.type;
    EXPECT_EQ(set.count, c.colours) << c.type;
  }
  BallColourSet set;
  EXPECT_TRUE(GameSet::ColourSetFor(GT_ENGLISH_BILLIARDS, &set));
  EXPECT_FLOAT_EQ(set.colours[1][1], 0.42f);
  EXPECT_FLOAT_EQ(set.colours[6][0], 0.7f);
  // These types fall back to 16 balls. ColourSetFor returns false for them but still writes the
  // result: set held 4 from English billiards above and must read 0 after the first pass.
  for (int32_t type : {int32_t(GT_PRACTICE), 29, 30, 31}) {
    EXPECT_EQ(GameSet::BallCountFor(type, 0), 16);
    EXPECT_FALSE(GameSet::ColourSetFor(type, &set)) << "no set of its own: " << type;
    EXPECT_EQ(set.set, 0);
  }
}

struct Ratings : GameSetLink {
  std::vector<int32_t> slots, roster;
  std::vector<std::pair<int32_t, int32_t>> demoPlayers;
  int32_t quickRefs = 0, chats = 0;
  int32_t PlayerRating(int32_t slot, int32_t) override { return slots[slot]; }
  int32_t RosterSize() override { return int32_t(roster.size()); }
  int32_t RosterRating(int32_t i, int32_t) override { return roster[i]; }
  void StoreDemoPlayers(int32_t a, int32_t b) override { demoPlayers.emplace_back(a, b); }
  void RemoveQuickReference() override { ++quickRefs; }
  void ToggleGameChat(bool) override { ++chats; }
  int32_t RoomCount() override { return 3; }
  // The array must hold as many names as RoomCount reports, since the index is used as it comes.
  const char* RoomName(int32_t i) override {
    static const char* names[] = {"Garage", "HardTimes", "EnglishPub"};
    return names[i];
  }
};

struct WithRatings : ::testing::Test {
  MatchWorld world;
  Ratings ratings;
  // Declared after ratings because it holds its address: members are destroyed in reverse order,
  // so the link goes first.
  ScopedLink<GameSetLink> ratingsLink{&ratings};
};

// Option 3 gives the break to the lowest rating: of 1500, 1400, 1400 slots 1 and 2 tie and slot 1
// wins. Options 2 and 7 give slot 0, and option 0 draws among the players.
TEST_F(WithRatings, ChooseBreakerByRuleOption) {
  Game& g = *world.game;
  g.h_PlayerCount = 3;
  ratings.slots = {1500, 1400, 1400};
  g.h_RuleOptions.lag = 3;
  EXPECT_EQ(world.set->ChooseBreaker(), 1) << "lowest rating, the lower slot of a tie";
  g.h_RuleOptions.lag = 2;
  EXPECT_EQ(world.set->ChooseBreaker(), 0);
  g.h_RuleOptions.lag = 7;
  EXPECT_EQ(world.set->ChooseBreaker(), 0);
  g.h_RuleOptions.lag = 0;
  std::set<int32_t> seen;
  // The fixed seed makes the 200 draws the same in each run. With an even draw over three slots,
  // the chance of one staying out is negligible.
  RandomSeed(11);
  for (int i = 0; i < 200; ++i) seen.insert(world.set->ChooseBreaker());
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(WithRatings, SwitchingOffTwiceDoesTheWorkOnce) {
  world.set->SetGameActive(true);
  world.set->SetGameActive(false);
  world.set->SetGameActive(false);
  // Two chat toggles fit one for switching on and one for the first switching off; the second
  // switching off adds neither a toggle nor a quick-reference removal.
  EXPECT_EQ(ratings.quickRefs, 1);
  EXPECT_EQ(ratings.chats, 2);
  EXPECT_TRUE(world.set->IsIdle());
}

TEST_F(WithRatings, TeamPlayDoublesTheBreakerOnlyOnline) {
  struct Online : OnlineLink {
    bool IsOnline() override { return true; }
  } online;
  // Held in an optional so that the link can be taken away in the middle of the test, which then
  // goes on offline with the same world.
  std::optional<ScopedLink<OnlineLink>> onlineLink(std::in_place, &online);
  Game& g = *world.game;
  g.h_GameType = GT_EIGHT_BALL_WORLD;
  g.h_PlayerCount = 4;
  // Online, breaker 1 is doubled under team play 2, so slot 2 breaks and shoots. The rule option
  // has no say here.
  EXPECT_TRUE(world.set->NewGame(2, 1));
  EXPECT_EQ(g.h_Shooter, 2);
  EXPECT_EQ(g.h_Breaker, 2);
  EXPECT_EQ(g.h_TeamPlay, 2);
  EXPECT_EQ(g.h_Flags, 0x20u);
  EXPECT_EQ(g.h_CalledBall, -1);
  EXPECT_EQ(g.h_BallCount, 16);
  EXPECT_FALSE(world.set->IsIdle());
  onlineLink.reset();

  // Offline the option decides: slot 0 with rule 2.
  g.h_RuleOptions.lag = 2;
  world.set->NewGame(2, 1);
  EXPECT_EQ(g.h_Shooter, 0);
}

TEST_F(WithRatings, DemoGamesSkipTheExcludedTypesAndClampTheRoom) {
  std::set<int32_t> types;
  // One draw per seed and a fresh choice each time, so no setting is carried over from an earlier
  // type. 400 seeds are enough for each permitted type to turn up.
  for (int seed = 1; seed <= 400; ++seed) {
    RandomSeed(seed);
    DemoGameChoice c;
    world.set->PickDemoGame(&c);
    types.insert(c.gameType);
    EXPECT_EQ(c.matchGoal, 1);
    EXPECT_EQ(c.trainingLevel, 0);
    EXPECT_TRUE(std::string(c.room) == "Garage" || std::string(c.room) == "HardTimes" ||
                std::string(c.room) == "EnglishPub")
        << c.room;
    if (c.gameType == GT_SNOOKER) {
      EXPECT_EQ(c.ruleWords[1], 4u);
    }
    if (c.gameType == GT_BANK_POOL) {
      EXPECT_EQ(c.ruleWords[1], 2u);
    }
    if (c.gameType == GT_STRAIGHT_POOL) {
      EXPECT_EQ(c.pointGoal, 16);
    }
    if (c.gameType == GT_FOUR_BALL) {
      EXPECT_EQ(c.pointGoal, 5);
    }
  }
  for (int32_t never : {GT_PRACTICE, GT_THREE_BALL, GT_ONE_POCKET, GT_COWBOY, GT_ENGLISH_BILLIARDS,
                        GT_BALKLINE, GT_BLACK_BALL})
    EXPECT_EQ(types.count(never), 0u) << never;
  // Seven types are excluded above but only five are subtracted, because the other two lie outside
  // 1 to 27. That leaves 22.
  EXPECT_EQ(types.size(), 27u - 5u) << "every other type from 1 to 27 comes up";
}

// A named type the draw can come up with is taken with its own settings; any
// other falls back to the draw.
TEST_F(WithRatings, ADemoGameOfANamedTypeTakesThatTypesSettings) {
  struct Case {
    int32_t type, pointGoal;
    uint32_t ruleWord1;
  };
  // An untouched choice supplies the expected point goal for types that set none of their own, so
  // the table does not depend on what the default is.
  const DemoGameChoice defaults;
  for (const Case& k : {Case{GT_STRAIGHT_POOL, 16, 0}, Case{GT_THREE_CUSHION, 5, 0}, Case{GT_FOUR_BALL, 5, 0},
                        Case{GT_BANK_POOL, defaults.pointGoal, 2}, Case{GT_HONOLULU, defaults.pointGoal, 2},
                        Case{GT_SNOOKER, defaults.pointGoal, 4}, Case{GT_SIX_BALL, defaults.pointGoal, 0},
                        Case{GT_PUB_WORLD, defaults.pointGoal, 0}}) {
    RandomSeed(5);
    DemoGameChoice c;
    world.set->PickDemoGame(&c, k.type);
    EXPECT_EQ(c.gameType, k.type);
    EXPECT_EQ(c.pointGoal, k.pointGoal) << k.type;
    EXPECT_EQ(c.ruleWords[1], k.ruleWord1) << k.type;
    EXPECT_EQ(c.matchGoal, 1);
  }
  const int32_t others[] = {-1,        GT_PRACTICE,          GT_THREE_BALL, GT_ONE_POCKET,
                            GT_COWBOY, GT_ENGLISH_BILLIARDS, GT_BALKLINE,   GT_BLACK_BALL,
                            99};
  for (int32_t never : others) {
    EXPECT_FALSE(GameSet::IsDemoGameType(never)) << never;
    // Seeding with 5 before both calls gives them the same random numbers. Equal types then show
    // that the refused name led to the plain draw.
    RandomSeed(5);
    DemoGameChoice drawn, named;
    world.set->PickDemoGame(&drawn);
    RandomSeed(5);
    world.set->PickDemoGame(&named, never);
    EXPECT_EQ(named.gameType, drawn.gameType) << never;
    EXPECT_TRUE(GameSet::IsDemoGameType(named.gameType));
  }
}

TEST_F(WithRatings, DemoPlayersEndOnWeakAndSingleRosters) {
  // Nobody reaches either threshold: each draw stops after its limit.
  ratings.roster = {1000, 1100, 1200};
  int32_t a = -1, b = -1;
  RandomSeed(3);
  world.set->PickDemoPlayers(&a, &b);
  EXPECT_NE(a, b);
  EXPECT_GE(a, 0);
  EXPECT_GE(b, 0);

  // A strong first and a second above the lowered threshold.
  ratings.roster = {1000, 2300, 1900, 1000};
  world.set->PickDemoPlayers(&a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  // One opponent in the roster plays himself.
  ratings.roster = {2500};
  // With a single entry no second, different player exists, so a search that insisted on one could
  // not end. Index 0 is used for both, and the same pair is stored through the link.
  world.set->PickDemoPlayers(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ratings.demoPlayers.back(), std::make_pair(0, 0));
}

TEST_F(WithRatings, DeferredDemoStartsOnTheGameClock) {
  GameClockStart();
  world.set->StartDemo(false);
  EXPECT_TRUE(world.set->DemoPending());
  world.set->Tick();
  EXPECT_TRUE(world.set->DemoPending()) << "not due yet";
  // Moving the clock by exactly the delay makes the demo due without waiting. The clock has to run
  // before StartDemo, as the due time is measured on it.
  GameClockSetSeconds(GameClockGetSeconds() + GameSet::kDemoDelaySeconds);
  world.set->Tick();
  EXPECT_FALSE(world.set->DemoPending());
  // No game procedure to start it: the demo does not stay active.
  EXPECT_FALSE(world.set->IsDemo());
  EXPECT_FALSE(world.set->StopDemo());
}

}  // namespace
