// Called shots and the call, miscall, push-out, safety, jump-cue and three-foul
// rules of the match record.
#include "tests/match/ControlTestSupport.h"

namespace {

class Calls : public ::testing::Test {
 protected:
  ctltest::Links links;
  ctltest::Match match;
  Game& g = *match.game;
  // Brings one shared match back to a neutral state between cases. TwoPlayers runs first so that
  // the assignments after it have the last word. Current and undo values are cleared together, so
  // a difference between them exists just where a case makes one.
  void Reset(int type) {
    match.TwoPlayers(type, 16);
    g.h_Flags = g.h_ShotFlags = 0;
    g.h_RuleOptions = GameRuleOptions{};
    g.h_GroupOwner = 0;
    g.h_TeamPlay = 0;
    g.h_Shooter = 0;
    g.h_ResultCode = g.h_ResultDetail = 0;
    g.h_PrevCalledBall = -1;
    g.h_Pocketed = 0;
    for (int i = 0; i < kMaxPlayers; ++i) g.h_Score[i] = g.h_Undo.h_Score[i] = g.h_FoulStreak[i] = 0;
    g.h_Undo.h_Shooter = 0;
    g.h_GameGoal = 0;
  }
};

TEST_F(Calls, CallShotRequiredByTypeOptionAndState) {
  // In the rule options callShot 0 leaves the choice to the game type and its variant, 1 turns it
  // off and 2 turns it on. Three cushion, practice and code 29 stay without a call even at 2.
  struct Case {
    const char* name;
    int type;
    std::function<void(Game&)> setup;
    bool required;
  } cases[] = {
      {"9-Ball by default", 2, [](Game&) {}, false},
      {"9-Ball call-shot variant", 2, [](Game& x) { x.h_RuleOptions.variant = 1; }, true},
      {"9-Ball option on", 2, [](Game& x) { x.h_RuleOptions.callShot = 2; }, true},
      {"10-Ball by default, two players", 4, [](Game&) {}, true},
      {"10-Ball by default, three players", 4, [](Game& x) { x.h_PlayerCount = 3; }, false},
      {"10-Ball by default, teams of four", 4,
       [](Game& x) {
         // Four players in teams are still two sides, so the 10-Ball default holds as it does for
         // two players. Three separate players lose it.
         x.h_PlayerCount = 4;
         x.h_TeamPlay = 1;
       },
       true},
      {"Bank Pool before the break", 8, [](Game& x) { x.h_Flags = GF_BREAK; }, false},
      {"Bank Pool", 8, [](Game&) {}, true},
      {"Cowboy on the break shot", 11, [](Game& x) { x.h_ShotFlags = GF_BREAK; }, false},
      {"Cowboy at exactly 100", 11, [](Game& x) { x.h_Score[0] = 100; }, true},
      {"Cowboy at 99", 11, [](Game& x) { x.h_Score[0] = 99; }, false},
      {"Three cushion, option on", 16, [](Game& x) { x.h_RuleOptions.callShot = 2; }, false},
      {"US Bar, open table", 19, [](Game&) {}, false},
      {"US Bar on the eight", 19,
       [](Game& x) {
         // Owner 1 with shooter 0 means the shooter plays 1-7. None of those is on the table, just
         // the 8, so the shooter is on the eight.
         x.h_GroupOwner = 1;
         ctltest::PlaceBall(8, 0, 0);
       },
       true},
      {"Pub Old #2 on the black, variant 0", 20,
       [](Game& x) {
         x.h_GroupOwner = 1;
         ctltest::PlaceBall(8, 0, 0);
       },
       false},
      {"Pub Old #2 on the black, variant 1", 20,
       [](Game& x) {
         x.h_GroupOwner = 1;
         x.h_RuleOptions.variant = 1;
         ctltest::PlaceBall(8, 0, 0);
       },
       true},
      {"World Rules by default", 21, [](Game&) {}, true},
      {"World Rules, option off", 21, [](Game& x) { x.h_RuleOptions.callShot = 1; }, false},
      {"Straight Pool by default", 1, [](Game&) {}, true},
      {"Practice code", 0, [](Game& x) { x.h_RuleOptions.callShot = 2; }, false},
      {"Code 29", 29, [](Game& x) { x.h_RuleOptions.callShot = 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A ball 8 placed by one case must not stay for the next, where it could change which ball the
    // shooter is on.
    ctltest::ClearBalls();
    Reset(c.type);
    c.setup(g);
    EXPECT_EQ(g.IsCallShotRequired(), c.required);
  }
}

// Each case starts from a neutral state and sets the one or two fields that decide it. The games
// take their evidence of a count from different places: Straight Pool and Bank Pool from the
// score, 9-Ball and the group games from h_Pocketed, Bowlliards from a running frame or a change
// of shooter.
TEST_F(Calls, MiscallIsAvailableOnlyAfterAnUncalledCount) {
  struct Case {
    const char* name;
    int type;
    std::function<void(Game&)> setup;
    bool available;
  } cases[] = {
      {"Straight Pool, a point scored", 1, [](Game& x) { x.h_Score[1] = 1; }, true},
      {"Straight Pool, nothing scored", 1, [](Game&) {}, false},
      {"Straight Pool, a ball was called", 1,
       [](Game& x) {
         // A score alone would allow the miscall; a ball already called on the previous shot rules
         // it out.
         x.h_Score[0] = 1;
         x.h_PrevCalledBall = 3;
       },
       false},
      {"Straight Pool, after a foul", 1,
       [](Game& x) {
         x.h_Score[0] = 1;
         x.h_ResultCode = RC_FOUL;
       },
       false},
      {"Straight Pool, game won", 1,
       [](Game& x) {
         x.h_Score[0] = 1;
         x.h_ResultCode = RC_GAME_OVER;
         // A finished game still allows a miscall when the detail is 1, a win. With detail 3, a
         // loss, the same score gives false.
         x.h_ResultDetail = 1;
       },
       true},
      {"Straight Pool, game lost by reason 3", 1,
       [](Game& x) {
         x.h_Score[0] = 1;
         x.h_ResultCode = RC_GAME_OVER;
         x.h_ResultDetail = 3;
       },
       false},
      {"Straight Pool, option off", 1,
       [](Game& x) {
         x.h_Score[0] = 1;
         x.h_RuleOptions.callShot = 1;
       },
       false},
      {"9-Ball by default has no call", 2, [](Game& x) { x.h_Pocketed = 1; }, false},
      {"9-Ball, option on, a ball down", 2,
       [](Game& x) {
         x.h_RuleOptions.callShot = 2;
         x.h_Pocketed = 1;
       },
       true},
      {"9-Ball, option on, on the break", 2,
       [](Game& x) {
         x.h_RuleOptions.callShot = 2;
         x.h_Pocketed = 1;
         x.h_ShotFlags = GF_BREAK;
       },
       false},
      {"Bank Pool, a point scored", 8, [](Game& x) { x.h_Score[0] = 1; }, true},
      {"Bowlliards, a frame running", 13, [](Game& x) { x.h_GameGoal = 2; }, true},
      {"Bowlliards, the shooter changed after a count", 13,
       [](Game& x) {
         // Reset left the undo record's shooter at 0, so 1 here reads as a change of turn. The
         // same score without that change is not enough.
         x.h_Shooter = 1;
         x.h_Score[0] = 3;
       },
       true},
      {"Bowlliards, same shooter", 13, [](Game& x) { x.h_Score[0] = 3; }, false},
      {"World Rules, own group ball down", 21,
       [](Game& x) {
         x.h_GroupOwner = 1;
         // Bit 2 is ball 3, in the shooter's low group. The next case uses 0x400, ball 11 of the
         // other group, and is refused; on an open table that same ball counts.
         x.h_Pocketed = 0x4;
       },
       true},
      {"World Rules, other group ball down", 21,
       [](Game& x) {
         x.h_GroupOwner = 1;
         x.h_Pocketed = 0x400;
       },
       false},
      {"US2 needs the option on", 18,
       [](Game& x) {
         x.h_RuleOptions.callShot = 0;
         x.h_Pocketed = 0x4;
       },
       false},
      {"US2 with the option on, open table", 18,
       [](Game& x) {
         x.h_RuleOptions.callShot = 2;
         x.h_Pocketed = 0x400;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.type);
    c.setup(g);
    EXPECT_EQ(g.CanMiscall(), c.available);
  }
}

TEST_F(Calls, ComputerCallsComeFromThePlannedShot) {
  // Calls are taken from the planned shot when the computer is at the table. Reset keeps the
  // shooter at 0, so this one entry covers the whole table of cases.
  links.players.kinds[0] = PLAYER_COMPUTER;
  struct Case {
    int type;
    uint32_t shotFlags;
    uint8_t kind, pocket, third, fourth;
    int ball, pocketOut;
  } cases[] = {
      {2, 0, 1, 4, 7, 9, 7, 4},         // the third byte
      {2, 0, 9, 2, 7, 9, 9, 2},         // kinds 8-10: the fourth
      {2, 0, 21, 2, 7, 9, 9, 2},        // kinds 20-22: the fourth
      {2, 0, 23, 5, 7, 0, 7, 5},        // kind 23 without a fourth
      {2, 0, 23, 5, 7, 3, 3, 5},        // kind 23 with one
      {2, 0, 3, 5, 7, 3, -1, -1},       // kinds 2-4: no call
      {2, 0, 25, 5, 7, 3, -1, -1},      // 25 and above: no call
      {2, GF_BREAK, 1, 4, 7, 9, 0, 0},  // a break shot
      {13, 0x8, 1, 4, 7, 9, -1, -1},    // Bowlliards with shot flag 0x8
  };
  for (const Case& c : cases) {
    Reset(c.type);
    g.h_ShotFlags = c.shotFlags;
    // The four bytes are the shot kind, the pocket and two candidate balls. Kind 1 takes the third
    // byte, 7, and kind 9 the fourth, 9. Kind 23 takes the fourth if it is not 0, otherwise the
    // third.
    g_PlannedShot[0] = c.kind;
    g_PlannedShot[1] = c.pocket;
    g_PlannedShot[2] = c.third;
    g_PlannedShot[3] = c.fourth;
    // 99 is never an expected result, so a path that forgets to write either output fails,
    // including the paths that report no call as -1.
    int ball = 99, pocket = 99;
    g.GetCalledShot(&ball, &pocket);
    EXPECT_EQ(ball, c.ball) << "kind " << (int)c.kind;
    EXPECT_EQ(pocket, c.pocketOut) << "kind " << (int)c.kind;
  }
  match.control->recorderState = RECORDER_PLAYING;
  int ball = 0, pocket = 0;
  g.GetCalledShot(&ball, &pocket);
  EXPECT_EQ(ball, -1) << "during a playback";
}

TEST_F(Calls, SettingTheCallByGameAndPromptKind) {
  Reset(GT_ONE_POCKET);
  g.h_Shooter = 1;
  // The arguments are ball, pocket and prompt kind. One Pocket ignores the ball and gives the
  // pocket to the shooter, side 1, leaving side 0 with pocket 2.
  g.SetCalledShot(0, 3, 0);
  EXPECT_EQ(g.h_OnePocket[1], 3);
  EXPECT_EQ(g.h_OnePocket[0], 2);
  g.ClearCalledShot();
  EXPECT_EQ(g.h_OnePocket[1], 3) << "One Pocket keeps its pockets";

  Reset(GT_SNOOKER);
  // In snooker the prompt kind decides where the ball number goes. Kind 1 stores it in
  // h_CalledPocket, the field GetBallsOn reads for a designated ball; kind 2 stores it in
  // h_CalledBall and sets the nominated flag.
  g.SetCalledShot(5, 0, 1);
  EXPECT_EQ(g.h_CalledPocket, 5) << "designated ball on";
  g.SetCalledShot(4, 0, 2);
  EXPECT_EQ(g.h_CalledBall, 4);
  EXPECT_EQ(g.h_NominatedFlag, 1);

  Reset(GT_PUB_WORLD);
  g.SetCalledShot(3, 0, 8);
  EXPECT_EQ(g.h_CalledBall, 3) << "no ball of the group fell: only the call";
  EXPECT_EQ(g.h_GroupOwner, 0);
  // Bit 2 is ball 3, so a low ball has now fallen and the same call settles the group: side 0 owns
  // 1-7.
  g.h_Pocketed = 0x4;
  g.SetCalledShot(3, 0, 8);
  EXPECT_EQ(g.h_GroupOwner, 1);
  g.SetCalledShot(12, 0, 3);
  EXPECT_EQ(g.h_GroupOwner, 1) << "a high ball of a group without pots on this shot";
  Reset(GT_PUB_OLD_1);
  // Unlike the World Rules call above, prompt kind 12 settles the group with nothing potted, since
  // Reset has just cleared h_Pocketed.
  g.SetCalledShot(12, 0, 12);
  EXPECT_EQ(g.h_GroupOwner, 2) << "choosing the high group gives the low one to the other side";

  Reset(GT_NINE_BALL);
  g.SetCalledShot(9, 2, 0);
  EXPECT_TRUE(g.HasCalledShot());
  g.ClearCalledShot();
  EXPECT_FALSE(g.HasCalledShot());
  EXPECT_EQ(g.h_CalledBall, -1);
  // With no call there is nothing to fail, so the answer is true. Callers that need a real call
  // have to ask HasCalledShot as well.
  EXPECT_TRUE(g.IsCalledShotMade()) << "nothing called";
}

TEST_F(Calls, PushOutSafetyAndJumpCueDeclarations) {
  Reset(GT_NINE_BALL);
  g.h_Flags = GF_PUSH_OUT_AVAILABLE;
  EXPECT_TRUE(g.CanPushOut());
  // Declaring sets both the flag and the result code 10. The second toggle takes both back, so the
  // two must stay in step.
  g.TogglePushOut(true);
  EXPECT_TRUE(g.h_Flags & GF_PUSH_OUT_DECLARED);
  EXPECT_EQ(g.h_ResultCode, 10);
  g.TogglePushOut(true);
  EXPECT_FALSE(g.h_Flags & GF_PUSH_OUT_DECLARED);
  EXPECT_EQ(g.h_ResultCode, 0);
  g.h_PlayerKinds = PK_NONE;
  EXPECT_FALSE(g.CanPushOut()) << "not in free practice";
  // The toggle checks CanPushOut itself: in free practice it leaves the flag clear instead of
  // relying on the caller to ask first.
  g.TogglePushOut(true);
  EXPECT_FALSE(g.h_Flags & GF_PUSH_OUT_DECLARED);

  Reset(GT_TEN_BALL);
  EXPECT_TRUE(g.CanDeclareSafety());
  g.ToggleSafety();
  EXPECT_TRUE(g.h_Flags & GF_SAFETY);
  EXPECT_EQ(g.h_ResultCode, RC_SAFETY);
  g.ToggleSafety();
  EXPECT_FALSE(g.h_Flags & GF_SAFETY);
  g.h_Flags = GF_BREAK;
  EXPECT_FALSE(g.CanDeclareSafety());
  // A toggle that is not allowed changes nothing, here because the break is still to come and
  // below because the game has no safeties.
  g.ToggleSafety();
  EXPECT_FALSE(g.h_Flags & GF_SAFETY);
  Reset(GT_NINE_BALL);
  g.ToggleSafety();
  EXPECT_FALSE(g.h_Flags & GF_SAFETY) << "9-Ball has no safety to declare";

  Reset(GT_NINE_BALL);
  g.ToggleJumpCue();
  EXPECT_TRUE(g.h_Flags & GF_JUMP_CUE);
  // SetJumpCue writes the given state, whereas ToggleJumpCue reverses the current one.
  g.SetJumpCue(false);
  EXPECT_FALSE(g.h_Flags & GF_JUMP_CUE);
  Reset(GT_SNOOKER);
  g.ToggleJumpCue();
  EXPECT_FALSE(g.h_Flags & GF_JUMP_CUE) << "no jump cue in snooker";
  g.h_Flags = GF_PUSH_OUT_AVAILABLE | GF_FREE_BALL;
  EXPECT_TRUE(g.CanDesignateBallOn());
  EXPECT_TRUE(g.IsFreeBallAwarded());
}

TEST_F(Calls, ThreeFoulLossFollowsTheGameTypeDefaults) {
  // threeFoul follows the same scheme as callShot: 0 is the game type's default, 1 off, 2 on. By
  // default a ring game of three has no such loss, but 2 brings it in there too.
  struct Case {
    const char* name;
    int type, option, players, teams, streak;
    bool loss;
  } cases[] = {
      {"9-Ball default, third foul", 2, 0, 2, 0, 3, true},
      {"9-Ball default, second foul", 2, 0, 2, 0, 2, false},
      {"9-Ball ring game", 2, 0, 3, 0, 3, false},
      {"9-Ball team match of four", 2, 0, 4, 1, 3, true},
      {"9-Ball rule off", 2, 1, 2, 0, 5, false},
      {"One Pocket default", 7, 0, 2, 0, 3, true},
      {"Cribbage default", 14, 0, 2, 0, 3, true},
      {"Snooker default off", 15, 0, 2, 0, 3, false},
      {"Snooker rule on", 15, 2, 2, 0, 3, true},
      {"Straight Pool default off", 1, 0, 2, 0, 3, false},
      {"Rule on in a ring game", 2, 2, 3, 0, 3, true},
      {"Unknown code", 31, 0, 2, 0, 3, false},
  };
  for (const Case& c : cases) {
    Reset(GT_NINE_BALL);
    g.h_RuleOptions.threeFoul = (uint8_t)c.option;
    g.h_PlayerCount = (uint8_t)c.players;
    g.h_TeamPlay = (uint8_t)c.teams;
    // The streak is kept per side. Player 2 of a team match and player 1 of a single match both
    // read h_FoulStreak[1], so the shooter's number must be reduced to a side before it is used as
    // an index.
    g.h_Shooter = c.teams ? 2 : 1;  // the second side
    g.h_FoulStreak[1] = (int16_t)c.streak;
    // The match stays set to 9-Ball and the type is passed in, so the answer has to follow the
    // argument and not h_GameType.
    EXPECT_EQ(g.IsThreeFoulLoss(c.type), c.loss) << c.name;
  }
}

}  // namespace
