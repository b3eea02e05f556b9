// The match services the key commands and the frame reach the match through:
// each availability test is its own predicate in every situation, the shot
// clock takes the set-up, and the ghost-ball switch is the one the drawing reads.
#include <utility>
#include <vector>

#include "app/keys/MatchServices.h"
#include "match/aids/CommandAvailability.h"
#include "match/aids/ShotClock.h"
#include "match/cues/CueDisplay.h"
#include "tests/app/GameFixture.h"

namespace {

// Checks that a MatchServices object answers exactly as the match code behind it does. The first
// test puts the shared match globals (g_Game, g_MatchPlayers, g_GameSet) into several situations
// and compares Test with the predicate called directly. The second writes a setting through one
// side and reads it back through the other, so a service that kept its own copy would fail. The
// object under test is built with the fixture, and MakeMatch must have run before the globals are
// changed.
class MatchServicesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
  }
  MatchServices real;
};

TEST_F(MatchServicesTest, EachTestIsItsOwnPredicateInEverySituation) {
  const std::vector<std::pair<CommandTest, CommandPredicate>> pairs = {
      {CT_SPOT_REMOVE_BALLS, CMD_CanSpotRemoveBalls},
      {CT_DECLARE_DRAW, CMD_CanDeclareDraw},
      {CT_WHILE_LOAD_LOCKED, CMD_CanWhileLoadLocked},
      {CT_KIBITZ_SHOT, CMD_CanKibitzShot},
      {CT_LOAD_SAVED_GAME, CMD_CanLoadSavedGame},
      {CT_MISCALL, CMD_CanMiscall},
      {CT_QUIT_MATCH, CMD_CanQuitMatch},
      {CT_RESIGN_GAME, CMD_CanResignGame},
      {CT_SAVE_GAME, CMD_CanSaveGame},
      {CT_CHANGE_TURN, CMD_CanChangeTurn},
      {CT_PUSH_OUT, CMD_CanPushOut},
      {CT_SAFETY, CMD_CanSafety},
      {CT_SPOT_LOWEST_BALL, CMD_CanSpotLowestBall},
      {CT_DESIGNATE_BALL_ON, CMD_CanDesignateBallOn},
      {CT_NOMINATE_FREE_BALL, CMD_CanNominateFreeBall},
      {CT_BILLIARDS_TRICK_PROMPT, CMD_CanBilliardsTrickPrompt},
      {CT_CUSTOM_TABLE, CMD_CanCustomTable},
      {CT_TRICK_PROMPT, CMD_CanTrickPrompt},
      {CT_TOGGLE_JUMP_CUE, CMD_CanToggleJumpCue},
      {CT_LOAD_NEXT_SHOT, CMD_CanLoadNextShot},
      {CT_RERACK_BALLS, CMD_CanReRackBalls},
      {CT_OPEN_CUE_CASE, CMD_CanOpenCueCase},
      {CT_SHOW_RULE_OPTIONS, CMD_CanShowRuleOptions},
      {CT_START_RECORDING, CMD_CanStartRecording},
      {CT_END_RECORDING, CMD_CanEndRecording},
      {CT_CALL_SHOT, CMD_CanCallShot},
      {CT_SHOT_INFO, CMD_CanShotInfo},
  };
  // Ties the table to the enumeration: a code added before CT_COUNT without a row here stops the
  // test.
  ASSERT_EQ(pairs.size(), (size_t)CT_COUNT);
  // Codes just past either end of the range must answer false rather than reach a predicate.
  EXPECT_FALSE(real.Test(CT_COUNT));
  EXPECT_FALSE(real.Test(static_cast<CommandTest>(-1)));
  struct Situation {
    const char* what;
    int gameType;
    std::vector<int> kinds;
    bool active;
  } situations[] = {
      {"no game", GT_NINE_BALL, {}, false},
      {"9-ball, two people", GT_NINE_BALL, {PLAYER_LOCAL, PLAYER_LOCAL}, true},
      {"9-ball, the computer shoots", GT_NINE_BALL, {PLAYER_COMPUTER, PLAYER_LOCAL}, true},
      {"snooker against the computer", GT_SNOOKER, {PLAYER_LOCAL, PLAYER_COMPUTER}, true},
  };
  int differing = 0;
  std::vector<bool> first;
  for (const Situation& s : situations) {
    g_Game->h_GameType = (int16_t)s.gameType;
    std::vector<PendingPlayer> p(s.kinds.size());
    for (size_t i = 0; i < p.size(); ++i) p[i].kind = s.kinds[i];
    // The player list and the game's own count are separate stores, so both take the new number
    // before UpdatePlayerKinds runs. The "no game" row passes a count of 0.
    g_MatchPlayers.Set((int)p.size(), p.data());
    g_Game->h_PlayerCount = (uint8_t)p.size();
    g_Game->UpdatePlayerKinds();
    g_Game->h_Shooter = 0;
    g_GameSet->SetGameActive(s.active);
    std::vector<bool> got;
    for (const auto& [test, predicate] : pairs) {
      EXPECT_EQ(real.Test(test), predicate()) << s.what << ", test " << test;
      got.push_back(predicate());
    }
    // The first situation is the baseline. A later one adds to the count when at least one
    // predicate answers differently from it.
    if (first.empty())
      first = got;
    else if (got != first)
      ++differing;
  }
  // The situations tell the predicates apart, so a swapped pair would show.
  EXPECT_GT(differing, 0);
}

TEST_F(MatchServicesTest, TheClockTakesTheSetUpAndTheGhostBallSwitchIsTheDrawings) {
  real.ShotClockSetup(30, 2, 15);
  uint8_t extensions = 0;
  int16_t length = 0;
  EXPECT_EQ(ShotClock_GetSettings(&extensions, &length), 30);
  EXPECT_EQ(extensions, 2);
  EXPECT_EQ(length, 15);
  EXPECT_TRUE(real.ShotClockEnabled());
  real.ShotClockSetup(0, 0, 0);
  EXPECT_FALSE(real.ShotClockEnabled());
  // The settings belong to the shot clock's module and not to the object, so without this reset
  // they would outlast the test.
  ShotClock_ResetModule();

  real.SetGhostBall(true);
  EXPECT_TRUE(GhostBallOn());
  // Flips the switch from the drawing's side, which proves the link in the other direction too.
  ToggleGhostBall();
  EXPECT_FALSE(real.GhostBallOn());
}

}  // namespace
