// Which in-game commands may be offered, as tables of situations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match/aids/CommandAvailability.h"
#include "match/aids/CommandContextLink.h"
#include "match/cues/CueManager.h"
#include "match/links/CareerLink.h"
#include "match/links/TrainerLink.h"
#include "match/record/MatchState.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

// Checks which in-game commands are offered by setting up a match situation and calling
// argument-free predicates that read it from shared state. The situation comes from two places:
// the match's own fields in MatchWorld, and three fake links for context, career and trainer that
// answer from plain booleans. The fixture installs those links for the length of a test and starts
// a two-player 9-Ball match with no playback, trick mode or career. Tests then change a field, ask
// the predicates or the menu functions, and compare; one test runs its whole table through a
// single fixture and so has to undo its changes itself.
struct FakeContext : CommandContextLink {
  bool movie = false, locked = false, practice = false, social = false;
  int loadMode = 0;
  bool IsMoviePlaying() override { return movie; }
  bool IsLoadLocked() override { return locked; }
  int GetLoadMode() override { return loadMode; }
  bool HasPracticePlayer() override { return practice; }
  bool IsSocialLoggedIn() override { return social; }
};

// The three flags are independent, so a test can have two careers running at once; the "declare
// draw in both careers" row needs that.
struct FakeCareers : CareerLink {
  bool tourney = false, money = false, proTour = false;
  bool IsTourneyRunning() override { return tourney; }
  bool IsMoneyCareerRunning() override { return money; }
  bool IsProTourRunning() override { return proTour; }
};

struct FakeTrainer : TrainerLink {
  bool running = false;
  bool IsRunning() override { return running; }
};

// Pairs a predicate with a printable name, since a bare function pointer would say nothing in a
// failure message.
struct Named {
  const char* name;
  CommandPredicate can;
};

// The list is built on the first call and shared afterwards. The playback test sees no predicates
// but these, so a new command left out of the list escapes that test without any failure.
const std::vector<Named>& AllPredicates() {
  static const std::vector<Named> all = {
      {"LoadSavedGame", CMD_CanLoadSavedGame},
      {"LoadNextShot", CMD_CanLoadNextShot},
      {"SaveGame", CMD_CanSaveGame},
      {"QuitTrickSetup", CMD_CanQuitTrickSetup},
      {"ReRackBalls", CMD_CanReRackBalls},
      {"OrientBalls", CMD_CanOrientBalls},
      {"ChangeTurn", CMD_CanChangeTurn},
      {"PartnerShoot", CMD_CanPartnerShoot},
      {"KibitzShot", CMD_CanKibitzShot},
      {"CallShot", CMD_CanCallShot},
      {"Miscall", CMD_CanMiscall},
      {"PushOut", CMD_CanPushOut},
      {"Safety", CMD_CanSafety},
      {"DeclareDraw", CMD_CanDeclareDraw},
      {"SpotLowestBall", CMD_CanSpotLowestBall},
      {"DesignateBallOn", CMD_CanDesignateBallOn},
      {"NominateFreeBall", CMD_CanNominateFreeBall},
      {"ResignGame", CMD_CanResignGame},
      {"SpotRemoveBalls", CMD_CanSpotRemoveBalls},
      {"ShowTournamentSheet", CMD_CanShowTournamentSheet},
      {"ToggleJumpCue", CMD_CanToggleJumpCue},
      {"ShowRuleOptions", CMD_CanShowRuleOptions},
      {"OpenCueCase", CMD_CanOpenCueCase},
      {"ShowTableSettings", CMD_CanShowTableSettings},
      {"LeaveRoom", CMD_CanLeaveRoom},
      {"ShowStatistics", CMD_CanShowStatistics},
      {"StartRecording", CMD_CanStartRecording},
      {"EndRecording", CMD_CanEndRecording},
      {"QuitMatch", CMD_CanQuitMatch},
      {"ShotInfo", CMD_CanShotInfo},
      {"CustomTable", CMD_CanCustomTable},
      {"BilliardsTrickPrompt", CMD_CanBilliardsTrickPrompt},
      {"TrickPrompt", CMD_CanTrickPrompt},
      {"WhileLoadLocked", CMD_CanWhileLoadLocked},
      {"PostShot", CMD_CanPostShot},
  };
  return all;
}

struct Commands : ::testing::Test {
  // Member order matters here. Members are destroyed in reverse, so the scoped links go before the
  // fakes they were given pointers to, and the match world goes last.
  MatchWorld w;
  FakeContext context;
  FakeCareers careers;
  FakeTrainer trainer;
  ScopedLink<CommandContextLink> contextLink{&context};
  ScopedLink<CareerLink> careersLink{&careers};
  ScopedLink<TrainerLink> trainerLink{&trainer};
  // Besides running before a test, this is called again for each row of SituationsTable, so it
  // must work on a world that already has a match in it. It restores the shooter, the game flags
  // and the playback option, but not the fakes, the player kinds or the recorder state.
  void SetUp() override {
    w.StartMatch(GT_NINE_BALL, 2);
    w.game->h_Shooter = 0;
    w.game->h_Flags = 0;
    SetAnimationPlaybackOption(1);
  }
  // Trick mode is bit 0 of the mode flags. The other bits are left as they are, so this can be
  // combined with a test's own mode bits.
  void Trick(bool on) {
    if (on)
      w.game->h_ModeFlags |= 1u;
    else
      w.game->h_ModeFlags &= ~1u;
  }
  // Gathers the names of the predicates that are true right now; the result is a snapshot and must
  // be taken again after a change of state.
  std::vector<std::string> Holding() const {
    std::vector<std::string> out;
    for (const Named& n : AllPredicates())
      if (n.can()) out.push_back(n.name);
    return out;
  }
};

// Runs 7 recorder states with trick mode and a career each on and off, 28 situations in all. The
// check goes one way: a command that holds must be in the allowed list, but an allowed command
// need not hold.
TEST_F(Commands, DuringPlaybackOnlyTheViewingCommandsCanHold) {
  const std::vector<std::string> allowed = {"ShowRuleOptions", "ShowTableSettings", "ShowStatistics"};
  for (int state : {RECORDER_PLAYBACK_STARTED, RECORDER_PAUSED, RECORDER_PLAYING, RECORDER_STEP_PAUSED,
                    RECORDER_STEP_FORWARD, RECORDER_ZIP_FORWARD, RECORDER_STEP_BACKWARD})
    for (bool trick : {false, true})
      for (bool career : {false, true}) {
        SCOPED_TRACE(testing::Message() << "state " << state << " trick " << trick << " career " << career);
        w.control->recorderState = state;
        Trick(trick);
        careers.proTour = career;
        // A practice player and a social login are granted so that commands depending on them,
        // such as PostShot, are not refused for lack of these and it is the playback that has to
        // block them.
        context.practice = context.social = true;
        for (const std::string& name : Holding())
          EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end()) << name;
      }
}

// Three unrelated conditions must each be enough to block the same commands. The true expectations
// at the top of the loop show that the situation allows them beforehand, and from the second round
// on also that the previous blocker was fully lifted; without them a leftover blocker would make
// the later rounds pass for nothing.
TEST_F(Commands, TheUsualGuardBlocksEveryGameCommand) {
  struct Blocker {
    const char* name;
    std::function<void(bool)> set;
  };
  const std::vector<Blocker> blockers = {
      {"training", [&](bool on) { trainer.running = on; }},
      {"movie", [&](bool on) { context.movie = on; }},
      {"balls moving", [&](bool on) { w.control->ballsMoving = on ? 1 : 0; }},
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(CMD_CanSaveGame());
    EXPECT_TRUE(CMD_CanStartRecording());
    EXPECT_TRUE(CMD_CanChangeTurn());
    b.set(true);
    EXPECT_FALSE(CMD_CanSaveGame());
    EXPECT_FALSE(CMD_CanStartRecording());
    EXPECT_FALSE(CMD_CanChangeTurn());
    EXPECT_FALSE(CMD_CanCustomTable());
    b.set(false);
  }
  // Recording is not playback: the guard passes.
  w.control->recorderState = RECORDER_RECORDING;
  EXPECT_TRUE(CMD_CanSaveGame());
}

// One row is one situation: a setup, the predicate to ask and the answer wanted. Rows share the
// fixture, so whatever a setup changes must be restored either by SetUp or by the lines after the
// check, or it leaks into the rows that follow.
TEST_F(Commands, SituationsTable) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    CommandPredicate can;
    bool expected;
  };
  // The setups keep this reference while the loop starts a new match for each row, so they rely on
  // StartMatch reusing the same game object.
  auto& g = *w.game;
  // Several rows come in pairs that differ in one fact, to show that this fact decides. With team
  // play 2 and shooter 2, for instance, the partner may shoot until h_TeamShot[1] is set, so slot
  // 2 is looked up as team 1. Likewise a money career alone refuses a draw, while money and Pro
  // Tour together allow it.
  const std::vector<Case> cases = {
      {"load saved game outside trick mode", [] {}, CMD_CanLoadSavedGame, false},
      {"load saved game in trick mode", [&] { Trick(true); }, CMD_CanLoadSavedGame, true},
      {"load next shot, load mode 3", [&] { Trick(true), context.loadMode = 3; }, CMD_CanLoadNextShot, true},
      {"load next shot, load mode 5", [&] { Trick(true), context.loadMode = 5; }, CMD_CanLoadNextShot, false},
      {"load next shot in a career", [&] { Trick(true), context.loadMode = 2, careers.money = true; },
       CMD_CanLoadNextShot, false},
      {"save during the lag", [&] { g.h_Flags = GF_LAG_PLAYING; }, CMD_CanSaveGame, false},
      {"save while load locked", [&] { context.locked = true; }, CMD_CanSaveGame, false},
      {"change turn for a computer shooter", [&] { w.players.kinds[0] = PLAYER_COMPUTER; }, CMD_CanChangeTurn,
       false},
      {"change turn for a profile player", [&] { w.players.kinds[0] = PLAYER_PROFILE; }, CMD_CanChangeTurn,
       true},
      {"change turn with a push-out declared", [&] { g.h_Flags = GF_PUSH_OUT_DECLARED; }, CMD_CanChangeTurn,
       false},
      {"change turn in a Pro Tour career", [&] { careers.proTour = true; }, CMD_CanChangeTurn, false},
      {"partner shoots without team play", [] {}, CMD_CanPartnerShoot, false},
      {"partner shoots before the team shot", [&] { g.h_TeamPlay = 2, g.h_Shooter = 2; }, CMD_CanPartnerShoot,
       true},
      {"partner shoots after the team shot", [&] { g.h_TeamPlay = 2, g.h_Shooter = 2, g.h_TeamShot[1] = 1; },
       CMD_CanPartnerShoot, false},
      {"resign with two players", [] {}, CMD_CanResignGame, true},
      {"resign alone", [&] { g.h_PlayerCount = 1; }, CMD_CanResignGame, false},
      {"resign with mode bit 4", [&] { g.h_ModeFlags |= 0x10; }, CMD_CanResignGame, false},
      {"declare draw in a money career", [&] { careers.money = true; }, CMD_CanDeclareDraw, false},
      {"declare draw in both careers", [&] { careers.money = careers.proTour = true; }, CMD_CanDeclareDraw,
       true},
      {"declare draw in a tournament", [&] { careers.tourney = true; }, CMD_CanDeclareDraw, false},
      {"tournament sheet in a tournament", [&] { careers.tourney = true; }, CMD_CanShowTournamentSheet, true},
      {"tournament sheet otherwise", [] {}, CMD_CanShowTournamentSheet, false},
      {"statistics outside a career", [] {}, CMD_CanShowStatistics, false},
      {"statistics in a Pro Tour career", [&] { careers.proTour = true; }, CMD_CanShowStatistics, true},
      {"rule options in trick mode", [&] { Trick(true); }, CMD_CanShowRuleOptions, false},
      {"cue case in trick mode without a practice player", [&] { Trick(true); }, CMD_CanOpenCueCase, false},
      {"cue case in trick mode with a practice player", [&] { Trick(true), context.practice = true; },
       CMD_CanOpenCueCase, true},
      {"spot/remove balls in trick mode", [&] { Trick(true); }, CMD_CanSpotRemoveBalls, true},
      {"spot/remove balls in three-cushion", [&] { Trick(true), g.h_GameType = GT_THREE_CUSHION; },
       CMD_CanSpotRemoveBalls, false},
      {"billiards trick prompt on a billiards table",
       [&] { Trick(true), g_TableData.tableType = TABLE_BILLIARDS; }, CMD_CanBilliardsTrickPrompt, true},
      {"billiards trick prompt on a pool table",
       [&] { Trick(true), g_TableData.tableType = TABLE_POOL_CHAMP; }, CMD_CanBilliardsTrickPrompt, false},
      {"while load locked", [&] { context.locked = true; }, CMD_CanWhileLoadLocked, true},
      {"shot info with two players", [] {}, CMD_CanShotInfo, false},
      {"shot info alone", [&] { g.h_PlayerCount = 1; }, CMD_CanShotInfo, true},
      {"shot info in trick mode while locked", [&] { Trick(true), context.locked = true; }, CMD_CanShotInfo,
       true},
      {"post shot when logged in, in trick mode", [&] { Trick(true), context.social = true; },
       CMD_CanPostShot, true},
      {"post shot with the playback option off",
       [&] { Trick(true), context.social = true, SetAnimationPlaybackOption(0); }, CMD_CanPostShot, false},
      {"post shot during a stroke", [&] { Trick(true), context.social = true, w.control->strokeStarted = 1; },
       CMD_CanPostShot, false},
      {"push out in 9-Ball after the break", [&] { g.h_Flags = GF_PUSH_OUT_AVAILABLE; }, CMD_CanPushOut,
       true},
      {"push out in 9-Ball during the lag", [&] { g.h_Flags = GF_PUSH_OUT_AVAILABLE | GF_LAG_PLAYING; },
       CMD_CanPushOut, false},
      {"leave room offline", [] {}, CMD_CanLeaveRoom, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the match afresh before the row's setup, which also brings back the two players and
    // the 9-Ball game type that earlier rows replaced. Called after the setup it would wipe out
    // the row's flags.
    SetUp();
    c.setup();
    EXPECT_EQ(c.can(), c.expected);
    // Puts back by hand what SetUp does not set itself. The table type is global and would
    // otherwise stay on billiards or pool from the prompt rows.
    w.players.kinds[0] = PLAYER_LOCAL;
    w.game->h_TeamShot[1] = 0;
    w.control->strokeStarted = 0;
    w.game->h_ModeFlags = 0;
    // Assigning a fresh value clears all the flags but keeps the object at its address, so the
    // installed link still points to it.
    context = FakeContext{};
    careers = FakeCareers{};
    g_TableData.tableType = TABLE_POOL_CHAMP;
  }
}

// The two checks together mean that outside trick mode exactly one of start and end holds, and in
// trick mode neither, whether the recorder is idle or recording.
TEST_F(Commands, RecordingCommandsNeverTogetherAndNeverInTrickMode) {
  for (int state : {RECORDER_NONE, RECORDER_RECORDING})
    for (bool trick : {false, true}) {
      w.control->recorderState = state;
      Trick(trick);
      EXPECT_FALSE(CMD_CanStartRecording() && CMD_CanEndRecording());
      EXPECT_EQ(CMD_CanStartRecording() || CMD_CanEndRecording(), !trick);
      // Offline the quit item is always there while the recorder is idle.
      EXPECT_TRUE(CMD_CanQuitMatch());
    }
}

// Walks the game types 0 to 30 by number, so a change in how one type is classed shows up with
// that number in the trace.
TEST_F(Commands, JumpCueAndKibitzByGameType) {
  w.game->h_PlayerCount = 1;
  for (int type = 0; type <= 30; ++type) {
    SCOPED_TRACE(type);
    w.game->h_GameType = int16_t(type);
    EXPECT_EQ(CMD_CanToggleJumpCue(), !CueManager::GameUsesUKCue(type));
    // The comparison above would still pass if GameUsesUKCue itself were wrong, as both sides
    // would move together. These two types are therefore pinned to a fixed answer.
    if (type == GT_SNOOKER || type == GT_ENGLISH_BILLIARDS) {
      EXPECT_FALSE(CMD_CanToggleJumpCue());
    }
    // Written out as numbers rather than taken from the code under test: eight types, 7, 11, 16,
    // 17 and 22 to 25, offer no kibitzing.
    const bool noKibitz = type == 7 || type == 11 || type == 16 || type == 17 || (type >= 22 && type <= 25);
    EXPECT_EQ(CMD_CanKibitzShot(), !noKibitz);
  }
}

// Covers the listing first, then the captions, which depend on the state at the time of the call.
// The later steps build on the earlier ones without clearing them, so their order is part of the
// test.
TEST_F(Commands, TheMenuInItsOrderWithItsCaptions) {
  InGameMenuItem items[IGM_COUNT];
  const int n = ListInGameMenuItems(items);
  ASSERT_GT(n, 0);
  // Strictly rising values prove both the order and that no item is listed twice. Entries from n
  // on are not filled in, which is why the search below stops at n.
  for (int i = 1; i < n; ++i) EXPECT_LT(items[i - 1], items[i]);
  auto has = [&](InGameMenuItem item) { return std::find(items, items + n, item) != items + n; };
  EXPECT_TRUE(has(IGM_CHANGE_TURN));
  EXPECT_TRUE(has(IGM_QUIT));
  EXPECT_TRUE(has(IGM_RESUME));
  EXPECT_FALSE(has(IGM_LOAD_SAVED_GAME));
  EXPECT_STREQ(InGameMenuCaption(IGM_SAVE_GAME), "Save Game");
  EXPECT_STREQ(InGameMenuCaption(IGM_QUIT), "Quit Match");
  EXPECT_STREQ(InGameMenuCaption(IGM_PUSH_OUT), "Push Out");
  w.game->h_Flags = GF_PUSH_OUT_AVAILABLE;
  EXPECT_STREQ(InGameMenuCaption(IGM_PUSH_OUT), "Push Out") << "a push out of his own";
  // This replaces the flags rather than adding to them, so the push out of his own is no longer
  // available when the caption changes.
  w.game->h_Flags = GF_TWO_VISITS;
  EXPECT_STREQ(InGameMenuCaption(IGM_PUSH_OUT), "Pass Push Out") << "the opponent's push out to pass";
  Trick(true);
  EXPECT_STREQ(InGameMenuCaption(IGM_SAVE_GAME), "Save Trick");
  EXPECT_STREQ(InGameMenuCaption(IGM_QUIT), "Quit Trick/Setup");
  // From here the conditions pile up: trick mode stays on under playback, playback under training,
  // and all three under the career. Each new caption thus shows which condition wins: career over
  // training, over playback, over trick mode.
  w.control->recorderState = RECORDER_PLAYING;
  EXPECT_STREQ(InGameMenuCaption(IGM_QUIT), "Quit Playback");
  trainer.running = true;
  EXPECT_STREQ(InGameMenuCaption(IGM_QUIT), "Quit Training");
  careers.money = true;
  EXPECT_STREQ(InGameMenuCaption(IGM_QUIT), "Put Career on Hold");
  // Both lookups can return null, for an item without a caption here or without a predicate, so a
  // caller must test the result before using it.
  EXPECT_EQ(InGameMenuCaption(IGM_SETTINGS), nullptr);
  EXPECT_EQ(InGameMenuPredicate(IGM_HELP), nullptr);
}

}  // namespace
