// Shot result processing: kept flag bits, bank and kick masks (hand-made tallies
// and a real bank shot), prompts, warnings, the shot clock and team rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/bde.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/physics/TableTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using flowtest::MatchWorld;

TEST(FlowResult, KeptFlagBitsPerGameType) {
  MatchWorld w;
  Game& g = *w.game;
  const uint32_t all = 0xffffffffu & ~uint32_t(GF_LAG_PLAYING);
  for (int t = 0; t <= 31; ++t) {
    uint32_t kept = 0;
    if (t == 1 || t == 8 || t == 10) kept = 0x1000000;
    if (t == 13) kept = 0x10;
    if (t == 15) kept = 0x418;
    if (t == 26 || t == 27) kept = 0x20000;
    if (t == 30) kept = 0xf0;
    if (t == 0 || t == 29 || t == 31) kept = all;
    g.h_GameType = int16_t(t);
    g.h_PlayerCount = 0;
    g.h_PlayerKinds = PK_NONE;  // free practice: no rule changes the flags
    g.h_Flags = all;
    g.h_ShotFlags = 0;
    g.h_Scratched = 0;
    g.ProcessShotResult();
    EXPECT_EQ(g.h_Flags, kept & all) << "type " << t;
  }
}

TEST(FlowResult, BankAndKickMasksFromTallies) {
  MatchWorld w;
  Game& g = *w.game;
  g.h_BallCount = 16;
  struct Case {
    const char* name;
    int pocket, zone, repeat, contact, cueZone, cueRailFirst;
    bool banked, clean, kicked;
  } cases[] = {
      {"zone away from the pocket", 0, 5, 0, 0, -1, 0, true, true, false},
      {"zone by the pocket", 0, 0, 0, 0, -1, 0, false, false, false},
      {"struck twice by the cue ball", 0, 5, 1, 0, -1, 0, true, false, false},
      {"kissed by another ball", 1, 2, 0, 1, -1, 0, true, false, false},
      {"cue ball to a far cushion first", 0, 5, 0, 0, 3, 1, true, true, true},
      {"cue ball cushion after the hit", 0, 5, 0, 0, 3, 0, true, true, false},
      {"side pocket", 4, 5, 0, 0, -1, 0, true, true, false},
      {"side pocket, its own zone", 4, 2, 0, 0, -1, 0, false, false, false},
  };
  for (const Case& c : cases) {
    g_ShotResult = BDEShotResult{};
    const int ball = 3, bit = 1 << ball;
    g_ShotResult.pocketed_mask = bit;
    g_ShotResult.pocketed_count = 1;
    g_ShotResult.pocket_masks[c.pocket] = bit;
    g_ShotResult.zone_masks[c.zone] = bit;
    if (c.repeat) g_ShotResult.repeat_hit_mask = bit;
    if (c.contact) g_ShotResult.object_contact_mask = bit;
    if (c.cueZone >= 0) g_ShotResult.zone_masks[c.cueZone] |= 1;
    g_ShotResult.cue_rail_before_hit = c.cueRailFirst;
    g.ComputeBankMasks();
    EXPECT_EQ(g.IsBanked(ball), c.banked) << c.name;
    EXPECT_EQ(g.IsCleanBank(ball), c.clean) << c.name;
    EXPECT_EQ(g.IsKicked(ball), c.kicked) << c.name;
  }
  // No pocketed ball: the masks are cleared, never left from the last shot.
  g_ShotResult = BDEShotResult{};
  g.ComputeBankMasks();
  EXPECT_EQ(g.h_BankedMask | g.h_CleanBankMask | g.h_KickedMask, 0u);
}

// A real bank into a side pocket, found by a small aim search in a spare slot
// and then played through the shot playback on row 0.
TEST(FlowResult, RealBankShotIsInTheBankMasks) {
  flowtest::DrivenClock::Install();
  GameClockStart();
  flowtest::LoadTable("HardTimes");
  {
    MatchWorld w;
    Game& g = *w.game;
    w.StartMatch(GT_PRACTICE, 0);
    g.h_BallCount = 2;
    const double W = g_TableData.tableWidth;
    const double ox = W - 12.0, oz = 6.0;
    // Straight shots sending the object ball into the right cushion at small
    // angles; the stunned cue ball stays clear of the ball's way back.
    double found = 99.0, cx = 0.0, cz = 0.0;
    for (int i = 0; i <= 40 && found == 99.0; ++i) {
      const double th = -i * 0.005;
      const double dx = std::cos(th), dz = std::sin(th);
      const double gx = ox - 2 * dx, gz = oz - 2 * dz;
      cx = ox - 12 * dx, cz = oz - 12 * dz;
      BDEBallInit balls[2]{};
      balls[0].state = balls[1].state = STOPPED;
      balls[0].location[0] = cx, balls[0].location[2] = cz;
      balls[1].location[0] = ox, balls[1].location[2] = oz;
      balls[0].orientation[0] = balls[1].orientation[0] = 1.0;
      BDEStickVelocity st{};
      const double l = std::hypot(gx - cx, gz - cz);
      st.velocity = 70.0;
      st.aim_x = (gx - cx) / l, st.aim_z = (gz - cz) / l;
      st.butt_cos = 1.0;
      bde_gen_first_event(3, 2, balls, &st);
      for (int k = 0; k < 20000 && bde_gen_next_events(3) == BDE_OK; ++k) {
      }
      BDEShotResult r{};
      bde_get_shot_result(3, &r);
      const int away = r.zone_masks[4] | r.zone_masks[5] | r.zone_masks[3] | r.zone_masks[1];
      if ((r.pocket_masks[4] & 2) && (away & 2) && !(r.pocketed_mask & 1)) found = th;
    }
    ASSERT_NE(found, 99.0) << "no bank found";
    const double dx = std::cos(found), dz = std::sin(found);
    const double gx = ox - 2 * dx, gz = oz - 2 * dz;
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
    flowtest::PlaceBall(0, cx, cz);
    flowtest::PlaceBall(1, ox, oz);
    flowtest::SetStroke(gx - cx, gz - cz, 70.0);
    g.SaveUndo();
    g.StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    EXPECT_TRUE(g.IsBanked(1));
    EXPECT_TRUE(g.IsCleanBank(1));
    EXPECT_FALSE(g.IsKicked(1));
    EXPECT_EQ(g.h_Pocketed, 1u);
    EXPECT_EQ(g.GetPocketedBall(), 1);
    uint32_t inPocket = 0;
    EXPECT_EQ(g.CountPocketBalls(4, &inPocket), 1);
    EXPECT_EQ(inPocket, 1u);
  }
  flowtest::DrivenClock::Uninstall();
}

// A real kick: the cue ball goes to the far long cushion first, comes back and
// drives the object ball into the near corner pocket.
TEST(FlowResult, RealKickShotIsInTheKickedMask) {
  flowtest::DrivenClock::Install();
  GameClockStart();
  flowtest::LoadTable("HardTimes");
  {
    MatchWorld w;
    Game& g = *w.game;
    w.StartMatch(GT_PRACTICE, 0);
    g.h_BallCount = 2;
    const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
    const double ox = W - 6.0, oz = L - 6.0, cx = -5.0, cz = 0.0;
    const double r2 = 1.0 / std::sqrt(2.0);
    const double gx = ox - 2 * r2, gz = oz - 2 * r2;
    // The ghost ball mirrored in the left cushion's line of ball centres.
    const double mx = 2 * (-W + 1.0) - gx, mz = gz;
    double found = 99.0, speed = 0.0;
    for (double v : {50.0, 70.0, 90.0}) {
      for (int i = -30; i <= 30 && found == 99.0; ++i) {
        const double base = std::atan2(mz - cz, mx - cx), th = base + i * 0.002;
        BDEBallInit balls[2]{};
        balls[0].state = balls[1].state = STOPPED;
        balls[0].location[0] = cx, balls[0].location[2] = cz;
        balls[1].location[0] = ox, balls[1].location[2] = oz;
        balls[0].orientation[0] = balls[1].orientation[0] = 1.0;
        BDEStickVelocity st{};
        st.velocity = v;
        st.aim_x = std::cos(th), st.aim_z = std::sin(th);
        st.butt_cos = 1.0;
        bde_gen_first_event(3, 2, balls, &st);
        for (int k = 0; k < 20000 && bde_gen_next_events(3) == BDE_OK; ++k) {
        }
        BDEShotResult r{};
        bde_get_shot_result(3, &r);
        const int away = r.zone_masks[4] | r.zone_masks[2] | r.zone_masks[0];
        if ((r.pocket_masks[3] & 2) && (away & 1) && r.cue_rail_before_hit && !(r.pocketed_mask & 1))
          found = th, speed = v;
      }
      if (found != 99.0) break;
    }
    ASSERT_NE(found, 99.0) << "no kick found";
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
    flowtest::PlaceBall(0, cx, cz);
    flowtest::PlaceBall(1, ox, oz);
    flowtest::SetStroke(std::cos(found), std::sin(found), speed);
    g.SaveUndo();
    g.StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    EXPECT_TRUE(g.IsKicked(1));
    EXPECT_TRUE(g.CueRailBeforeHit());
    EXPECT_EQ(g.GetPocketedBall(), 1);
    EXPECT_GE(g.GetFirstCushionHitBy(0), 0);
  }
  flowtest::DrivenClock::Uninstall();
}

TEST(FlowResult, PocketedBallWarnsOfTwo) {
  MatchWorld w;
  Game& g = *w.game;
  rhtest::LogCapture log;
  g.h_Pocketed = (1u << 4) | (1u << 8);  // balls 5 and 9
  g.h_PocketedCount = 2;
  EXPECT_EQ(g.GetPocketedBall(), 5);
  EXPECT_TRUE(log.Contains("Game::GetPocketedBall - Whut Whoa - more than one ball pocketed"));
  g.h_Pocketed = 0;
  g.h_PocketedCount = 0;
  EXPECT_EQ(g.GetPocketedBall(), -1);
}

// The prompt chooser: the prompt for a person, the re-rack for a computer,
// nothing for a remote player or without players.
TEST(FlowResult, PromptsAfterTheShot) {
  flowtest::LoadTable("HardTimes");
  MatchWorld w;
  Game& g = *w.game;
  struct Case {
    int type;
    uint32_t flags;
    int code, kind, prompt;
    bool reracked;
  } cases[] = {
      {GT_STRAIGHT_POOL, GF_CHOICE, 0, PLAYER_LOCAL, 167, false},
      {GT_NINE_BALL, GF_CHOICE, 0, PLAYER_LOCAL, 162, false},
      {GT_NINE_BALL, GF_CHOICE, 0, PLAYER_COMPUTER, 0, true},
      {GT_NINE_BALL, GF_CHOICE, 0, PLAYER_REMOTE, 0, false},
      {GT_ROTATION, 0, RC_FOUL, PLAYER_PROFILE, 166, false},
      {GT_TEN_BALL, GF_MISS_RULE, 0, PLAYER_LOCAL, 174, false},
      // The opponent's push out stands: play it or pass it back.
      {GT_NINE_BALL, GF_TWO_VISITS, 7, PLAYER_LOCAL, 175, false},
      {GT_TEN_BALL, GF_TWO_VISITS, 7, PLAYER_PROFILE, 175, false},
      {GT_SIX_BALL, GF_TWO_VISITS, 7, PLAYER_LOCAL, 175, false},
      {GT_NINE_BALL, GF_TWO_VISITS, 7, PLAYER_COMPUTER, 0, false},
      {GT_NINE_BALL, GF_TWO_VISITS, 7, PLAYER_REMOTE, 0, false},
      {GT_NINE_BALL, GF_TWO_VISITS, 0, PLAYER_LOCAL, 0, false},
      {GT_CRIBBAGE, 0, RC_FOUL, PLAYER_LOCAL, 172, false},
      {GT_SNOOKER, 0, RC_FOUL, PLAYER_LOCAL, 171, false},
      {GT_ENGLISH_BILLIARDS, 0, RC_FOUL, PLAYER_LOCAL, 173, false},
      {GT_EIGHT_BALL_WORLD, 0x10, 0, PLAYER_LOCAL, 158, false},
      {GT_EIGHT_BALL_WORLD, GF_CHOICE, 0, PLAYER_LOCAL, 161, false},
      {GT_BLACK_BALL, GF_CHOICE, 0, PLAYER_LOCAL, 165, false},
      {GT_EIGHT_BALL_WORLD, 0x20, 0, PLAYER_LOCAL, 160, false},
      {GT_PUB_OLD_2, 0x10000, 0, PLAYER_LOCAL, 164, false},
      {GT_PUB_OLD_2, 0x10000 | GF_BREAK, 0, PLAYER_LOCAL, 0, false},
      {GT_PUB_OLD_2, 0x40000, 0, PLAYER_LOCAL, 33, false},
      {GT_PUB_WORLD, 0x800, RC_FOUL, PLAYER_LOCAL, 170, false},
      {GT_EIGHT_BALL_US2, 0, RC_FOUL, PLAYER_LOCAL, 0, false},
  };
  for (const Case& c : cases) {
    w.StartMatch(c.type, 2);
    w.shell.prompts.clear();
    w.players.kinds[1] = c.kind;
    g.h_Shooter = 1;
    g.h_Flags = c.flags;
    g.h_ResultCode = uint8_t(c.code);
    g.h_Racked = 0;
    g_ShotResult = BDEShotResult{};
    g_ShotResult.on_table_mask = 1;
    const int r = g.AfterShotPrompts();
    EXPECT_EQ(r, c.prompt ? 15 : 0) << c.type << " " << c.prompt;
    if (c.prompt) {
      ASSERT_EQ(w.shell.prompts.size(), 1u) << c.type;
      EXPECT_EQ(w.shell.prompts[0], c.prompt);
    } else {
      EXPECT_TRUE(w.shell.prompts.empty()) << c.type;
    }
    EXPECT_EQ(g.h_Racked, c.reracked ? 1 : 0) << c.type;
  }
  // A computer to shoot after a ball left the table takes ball in hand.
  w.StartMatch(GT_EIGHT_BALL_WORLD, 2);
  w.players.kinds[1] = PLAYER_COMPUTER;
  g.h_Flags = 0x20;
  EXPECT_EQ(g.AfterShotPrompts(), 0);
  EXPECT_EQ(g.h_Flags, uint32_t(GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING));
}

// The shot clock after a shot: the game type's time on a break, 10 seconds with
// ball in hand, paused after a re-rack, resumed for a replay.
TEST(FlowResult, ShotClockAfterTheShot) {
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(29, 2);  // no rules: the flags stay as set
  struct Case {
    uint32_t flags;
    int replay, extra;
  } cases[] = {{GF_BREAK | GF_BALL_IN_HAND, 0, 20}, {GF_BALL_IN_HAND, 0, 10}, {0, 0, 0}};
  for (const Case& c : cases) {
    w.recorder.restarts.clear();
    g.h_Flags = c.flags;
    g.h_ShotFlags = 0;
    g.ProcessShotResult();
    ASSERT_EQ(w.recorder.restarts.size(), 1u);
    EXPECT_EQ(w.recorder.restarts[0].extra, c.extra) << c.flags;
    EXPECT_TRUE(w.recorder.restarts[0].running);
  }
  w.recorder.restarts.clear();
  w.recorder.runs.clear();
  w.control->replayCounter = 1;
  g.ProcessShotResult();
  EXPECT_TRUE(w.recorder.restarts.empty());
  ASSERT_EQ(w.recorder.runs.size(), 1u);
  EXPECT_TRUE(w.recorder.runs[0]);
}

// Team play 2 with four players: the partner takes the next shot while the
// turn stays with the team; team play 1 keeps the shooter.
TEST(FlowResult, TeamRotation) {
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(29, 4);
  g.h_TeamPlay = 2;
  g.h_Shooter = 0;
  g.h_Flags = 0;
  g.ProcessShotResult();
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_TeamShot[0], 1);
  g.ProcessShotResult();
  EXPECT_EQ(g.h_Shooter, 0);
  g.h_TeamPlay = 1;
  g.ProcessShotResult();
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_EQ(g.h_NextPartner[0], 0);
  // With teams of another size the shooter of the shot is kept.
  w.StartMatch(29, 2);
  g.h_TeamPlay = 2;
  g.h_Shooter = 1;
  g.ProcessShotResult();
  EXPECT_EQ(g.h_Shooter, 1);
}

// Whatever partner bytes a damaged save left, team play seats only its four
// players: through judged shots, shots the team keeps (no rules to take the
// turn away), passed turns, turns to the teammate and the next break.
TEST(FlowResult, TeamPlayNeverSeatsAShooterOutsideItsPlayers) {
  MatchWorld w;
  Game& g = *w.game;
  for (int mode : {1, 2})
    for (int partner : {0, 1, 0x7F, 126, 0xFE, 0xFF})
      for (int shooter = 0; shooter < 4; ++shooter) {
        SCOPED_TRACE(testing::Message()
                     << "team play " << mode << ", partner byte " << partner << ", shooter " << shooter);
        w.StartMatch(GT_EIGHT_BALL_WORLD, 4);
        g.h_TeamPlay = uint8_t(mode);
        g.h_NextPartner[0] = g.h_NextPartner[1] = uint8_t(partner);
        g.h_Shooter = int8_t(shooter);
        g.h_Breaker = int8_t(shooter);
        auto seated = [&] { return g.h_Shooter >= 0 && g.h_Shooter < 4; };
        for (int shot = 0; shot < 3; ++shot) {
          g.h_Flags = 0;
          g.ProcessShotResult();
          ASSERT_TRUE(seated()) << "judged shot " << shot << ": " << int(g.h_Shooter);
        }
        GameRules* rules = g_GameRules;
        g_GameRules = nullptr;
        for (int shot = 0; shot < 2; ++shot) {
          g.ProcessShotResult();
          ASSERT_TRUE(seated()) << "kept shot " << shot << ": " << int(g.h_Shooter);
        }
        g_GameRules = rules;
        g.PassTurn(false, false);
        ASSERT_TRUE(seated()) << int(g.h_Shooter);
        g.PassTurn(false, true);
        ASSERT_TRUE(seated()) << int(g.h_Shooter);
        g.PassTurn(true, false);
        ASSERT_TRUE(seated()) << int(g.h_Shooter);
        EXPECT_GE(g.h_Breaker, 0);
        EXPECT_LT(g.h_Breaker, 4);
        const int prev = g.PrevPlayer(g.h_Shooter);
        EXPECT_TRUE(prev >= 0 && prev < 4) << prev;
      }
}

// The two-foul warning appears only where a third foul loses by a rule in force.
TEST(FlowResult, FoulStreakWarnings) {
  MatchWorld w;
  Game& g = *w.game;
  struct Case {
    int type, players, option, streak;
    uint32_t flags;
    const char* text;
  } cases[] = {
      {GT_NINE_BALL, 2, 0, 2, 0,
       "Ann, you have 2 consecutive fouls. If you foul this turn, you lose the game."},
      {GT_NINE_BALL, 2, 2, 2, 0,
       "Ann, you have 2 consecutive fouls. If you foul this turn, you lose the game."},
      {GT_NINE_BALL, 2, 1, 2, 0, nullptr},
      {GT_NINE_BALL, 3, 0, 2, 0, nullptr},
      {GT_NINE_BALL, 2, 0, 1, 0, nullptr},
      {GT_NINE_BALL, 2, 0, 2, GF_BREAK, nullptr},
      {GT_BASIC_POCKET, 2, 0, 2, 0, nullptr},  // no three-foul rule by default
      {GT_STRAIGHT_POOL, 2, 0, 2, 0,
       "Ann, you have 2 consecutive fouls. If you foul this turn, you lose 15 points."},
      {GT_SNOOKER, 2, 0, 2, GF_MISS_RULE,
       "Ann, you have 2 consecutive misses. If you miss this turn, you lose the frame."},
      {GT_SNOOKER, 2, 0, 2, 0, nullptr},
  };
  for (const Case& c : cases) {
    w.StartMatch(c.type, c.players);
    w.status.messages.clear();
    g.h_Shooter = 0;
    g.h_RuleOptions.threeFoul = uint8_t(c.option);
    g.h_FoulStreak[0] = int16_t(c.streak);
    g.h_Flags = c.flags;
    g.h_ResultCode = RC_FOUL;
    g.WarnFoulStreak();
    if (c.text) {
      ASSERT_EQ(w.status.messages.size(), 1u) << c.type << " " << c.option;
      EXPECT_EQ(w.status.messages[0].first, "Warning");
      EXPECT_EQ(w.status.messages[0].second, c.text);
    } else {
      EXPECT_TRUE(w.status.messages.empty()) << c.type << " option " << c.option << " players " << c.players;
    }
  }
  // The computer is never warned.
  w.StartMatch(GT_NINE_BALL, 2);
  w.players.kinds[0] = PLAYER_COMPUTER;
  g.h_FoulStreak[0] = 2;
  w.status.messages.clear();
  g.WarnFoulStreak();
  EXPECT_TRUE(w.status.messages.empty());
}

TEST(FlowResult, TouchingBallsMessage) {
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(GT_ENGLISH_BILLIARDS, 2);
  g.h_TouchingMask = 2;
  g.CheckTouchingBalls();
  ASSERT_EQ(w.status.messages.size(), 1u);
  EXPECT_EQ(w.status.messages[0].first, "Touching Balls!");
  EXPECT_EQ(w.status.messages[0].second,
            "The cue ball is touching another ball. Play will resume with red on spot, white on centre, and "
            "cue in D.");
  w.status.messages.clear();
  w.StartMatch(GT_NINE_BALL, 2);
  g.h_TouchingMask = 2;
  g.CheckTouchingBalls();
  EXPECT_TRUE(w.status.messages.empty());
}

}  // namespace
