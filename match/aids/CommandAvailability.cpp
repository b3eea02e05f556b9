/*
 * Answers, for the current moment, which in-game commands may be offered, and turns those answers
 * into the menu's list and captions. The small helpers read the game, the control object and the
 * links, and the predicates chain them with short-circuiting tests. Nothing is cached, so an
 * answer holds only until the match state changes. Helpers that read g_Game do not test it
 * themselves: a caller must have done so first, usually through UsualGuard. The quit item has no
 * single predicate and is decided apart from the table that maps items to predicates.
 */
#include "match/aids/CommandAvailability.h"

#include "match/aids/CommandContextLink.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/links/CareerLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/TrainerLink.h"
#include "match/record/MatchState.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"

namespace {

bool Training() { return links::Trainer().IsRunning(); }
bool Movie() { return links::CommandContext().IsMoviePlaying(); }
bool BallsMoving() { return g_Control && g_Control->ballsMoving != 0; }
// Without a control object the recorder reads as RECORDER_NONE, which RecorderIdle accepts.
int RecorderState() { return g_Control ? g_Control->recorderState : RECORDER_NONE; }
bool RecorderIdle() {
  const int r = RecorderState();
  // Recording counts as idle, so a running recording does not by itself block commands; any other
  // state, such as playback, does.
  return r == RECORDER_NONE || r == RECORDER_RECORDING;
}
// The g_Game test must stay leftmost: a true result is what lets the callers go on to
// HumanShooter, Lag, TrickMode, ModeBit and Type, which dereference g_Game untested.
bool UsualGuard() { return g_Game && !Training() && !Movie() && !BallsMoving() && RecorderIdle(); }
bool HumanShooter() { return g_Game->h_PlayerCount > 0 && g_Game->IsPersonShooter(); }
bool Lag() { return (g_Game->h_Flags & GF_LAG_PLAYING) != 0; }
bool TrickMode() { return (g_Game->h_ModeFlags & 1u) != 0; }
bool LoadLock() { return links::CommandContext().IsLoadLocked(); }
bool MoneyCareer() { return links::Careers().IsMoneyCareerRunning(); }
bool ProTour() { return links::Careers().IsProTourRunning(); }
bool Career() { return MoneyCareer() || ProTour(); }
bool Tourney() { return links::Careers().IsTourneyRunning(); }
bool ModeBit(uint32_t bit) { return (g_Game->h_ModeFlags & bit) != 0; }
int Type() { return g_Game->h_GameType; }

// Shared head of the declarations: usual guard, no load lock, a human shooter, no lag.
bool DeclarationGuard() { return UsualGuard() && !LoadLock() && HumanShooter() && !Lag(); }

}  // namespace

bool CMD_CanLoadSavedGame() { return UsualGuard() && TrickMode(); }

bool CMD_CanLoadNextShot() {
  if (!UsualGuard() || Career() || LoadLock() || !TrickMode()) return false;
  const int mode = links::CommandContext().GetLoadMode();
  // An uninstalled context link reports load mode 0, so the command is then refused.
  return mode >= 2 && mode <= 4;
}

bool CMD_CanSaveGame() { return UsualGuard() && !Career() && !LoadLock() && !Lag(); }

// Does not go through UsualGuard, so training or a playing movie does not block leaving the
// set-up.
bool CMD_CanQuitTrickSetup() { return g_Game && !BallsMoving() && RecorderIdle() && TrickMode(); }

bool CMD_CanReRackBalls() { return UsualGuard() && TrickMode(); }

bool CMD_CanOrientBalls() { return UsualGuard() && TrickMode(); }

// Once a push-out has been declared the turn can't be changed until GF_PUSH_OUT_DECLARED is
// cleared.
bool CMD_CanChangeTurn() {
  return UsualGuard() && !LoadLock() && !(g_Game->h_Flags & GF_PUSH_OUT_DECLARED) && HumanShooter() &&
         !Career() && !Lag();
}

bool CMD_CanPartnerShoot() {
  if (!UsualGuard() || Lag() || g_Game->h_TeamPlay == 0 || !HumanShooter()) return false;
  // Two slots make a team: slots 0 and 1 give team 0, slots 2 and 3 give team 1. Slot 4 would give
  // team 2, which the range test refuses before h_TeamShot is indexed.
  const int team = g_Game->h_Shooter / 2;
  return team >= 0 && team < 2 && g_Game->h_TeamShot[team] == 0;
}

bool CMD_CanKibitzShot() {
  if (!UsualGuard() || LoadLock()) return false;
  // These game types refuse the command whoever is shooting; every other type goes on to the
  // shooter and player tests.
  switch (Type()) {
    case GT_ONE_POCKET:
    case GT_COWBOY:
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_ENGLISH_BILLIARDS:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:
      return false;
    default:
      break;
  }
  if (!HumanShooter()) return false;
  // A lone player may always use it at this point; with more players, mode bit 0x10 has to be set.
  return g_Game->h_PlayerCount == 1 || ModeBit(0x10);
}

// DeclarationGuard must come first here and in the next three predicates, because it establishes
// that g_Game is not null before the game is asked.
bool CMD_CanCallShot() { return DeclarationGuard() && g_Game->IsCallShotRequired(); }
bool CMD_CanMiscall() { return DeclarationGuard() && g_Game->CanMiscall(); }
bool CMD_CanPushOut() { return DeclarationGuard() && g_Game->CanPushOut(); }
bool CMD_CanSafety() { return DeclarationGuard() && g_Game->CanDeclareSafety(); }

bool CMD_CanDeclareDraw() {
  // A money career blocks the draw only while no pro tour is running: with both running the inner
  // test is true && false, so the draw stays possible.
  return UsualGuard() && !(MoneyCareer() && !ProTour()) && !Tourney() && !LoadLock() && HumanShooter() &&
         !Lag();
}

bool CMD_CanSpotLowestBall() {
  return UsualGuard() && !LoadLock() && Type() == GT_ROTATION && (g_Game->h_Flags & GF_BEHIND_HEAD_STRING) &&
         g_Game->IsLowestBallBehindHeadString() && HumanShooter();
}

bool CMD_CanDesignateBallOn() {
  return UsualGuard() && !LoadLock() && Type() == GT_SNOOKER && g_Game->CanDesignateBallOn() &&
         HumanShooter() && !Lag();
}

bool CMD_CanNominateFreeBall() {
  return UsualGuard() && !LoadLock() && Type() == GT_SNOOKER && g_Game->IsFreeBallAwarded() &&
         HumanShooter() && !Lag();
}

bool CMD_CanResignGame() {
  // Mode bit 0x10 works the opposite way here: it forbids resigning, while it opens the kibitz and
  // shot info commands to more than one player.
  return UsualGuard() && !ModeBit(0x10) && !LoadLock() && g_Game->h_PlayerCount >= 2 && HumanShooter() &&
         !Lag();
}

bool CMD_CanSpotRemoveBalls() { return UsualGuard() && TrickMode() && !Game::IsCaromGame(Type()); }

bool CMD_CanShowTournamentSheet() { return UsualGuard() && (Tourney() || ProTour()); }

bool CMD_CanToggleJumpCue() {
  if (!UsualGuard() || Lag() || CueManager::GameUsesUKCue(Type())) return false;
  // In trick mode neither the load lock nor the kind of shooter matters; otherwise both do.
  return TrickMode() || (!LoadLock() && HumanShooter());
}

bool CMD_CanShowRuleOptions() {
  // The recorder state is not tested, so unlike the UsualGuard commands this one can hold during
  // playback.
  return g_Game && !Training() && !Movie() && !BallsMoving() && !Career() && !TrickMode();
}

bool CMD_CanOpenCueCase() {
  if (!g_Game || !RecorderIdle() || BallsMoving() || Training() || Movie()) return false;
  // In trick mode the case depends on a practice player alone, without regard to load lock,
  // shooter or lag. TrickMode may read g_Game because the line above has already returned on null.
  if (TrickMode()) return links::CommandContext().HasPracticePlayer();
  return !LoadLock() && HumanShooter() && !Lag();
}

// Reads nothing from g_Game, so it can hold before a game exists.
bool CMD_CanShowTableSettings() { return !Training() && !BallsMoving(); }

bool CMD_CanLeaveRoom() { return links::Online().IsOnline(); }

bool CMD_CanShowStatistics() { return !Training() && !Movie() && Career(); }

bool CMD_CanStartRecording() {
  // UsualGuard leaves only the states none and recording, so refusing RECORDER_RECORDING means a
  // recording starts only from RECORDER_NONE.
  return UsualGuard() && !TrickMode() && RecorderState() != RECORDER_RECORDING && !LoadLock();
}

bool CMD_CanEndRecording() {
  return UsualGuard() && !TrickMode() && !LoadLock() && RecorderState() == RECORDER_RECORDING;
}

// Online the player leaves the room instead, so this predicate and CMD_CanLeaveRoom never hold
// together.
bool CMD_CanQuitMatch() { return RecorderIdle() && !CMD_CanLeaveRoom(); }

bool CMD_CanShotInfo() {
  if (!UsualGuard()) return false;
  if (TrickMode()) return true;
  // Outside trick mode the information is limited to a lone player or mode bit 0x10, as for the
  // kibitz command.
  return !LoadLock() && !Tourney() && HumanShooter() && (g_Game->h_PlayerCount == 1 || ModeBit(0x10));
}

bool CMD_CanCustomTable() { return UsualGuard(); }

bool CMD_CanBilliardsTrickPrompt() {
  return UsualGuard() && !LoadLock() && TrickMode() && g_TableData.tableType == TABLE_BILLIARDS;
}

bool CMD_CanTrickPrompt() { return UsualGuard() && TrickMode() && !LoadLock(); }

// The one predicate that requires the load lock instead of refusing it.
bool CMD_CanWhileLoadLocked() { return RecorderIdle() && LoadLock(); }

bool CMD_CanPostShot() {
  return links::CommandContext().IsSocialLoggedIn() && UsualGuard() && GetAnimationPlaybackOption() != 0 &&
         !(g_Control && g_Control->strokeStarted) && TrickMode();
}

// ------------------------------------------------------------ the menu

CommandPredicate InGameMenuPredicate(InGameMenuItem item) {
  switch (item) {
    case IGM_PUSH_OUT:
      return CMD_CanPushOut;
    case IGM_CALL_SHOT:
      return CMD_CanCallShot;
    case IGM_MISCALL:
      return CMD_CanMiscall;
    case IGM_SAFETY:
      return CMD_CanSafety;
    case IGM_SPOT_LOWEST_BALL:
      return CMD_CanSpotLowestBall;
    case IGM_DESIGNATE_BALL_ON:
      return CMD_CanDesignateBallOn;
    case IGM_NOMINATE_FREE_BALL:
      return CMD_CanNominateFreeBall;
    case IGM_CHANGE_TURN:
      return CMD_CanChangeTurn;
    case IGM_PARTNER_SHOOTS:
      return CMD_CanPartnerShoot;
    case IGM_RESIGN_GAME:
      return CMD_CanResignGame;
    case IGM_DECLARE_DRAW:
      return CMD_CanDeclareDraw;
    case IGM_KIBITZ_SHOT:
      return CMD_CanKibitzShot;
    case IGM_SAVE_GAME:
      return CMD_CanSaveGame;
    case IGM_LOAD_SAVED_GAME:
      return CMD_CanLoadSavedGame;
    case IGM_LOAD_NEXT_SHOT:
      return CMD_CanLoadNextShot;
    case IGM_SPOT_REMOVE_BALLS:
      return CMD_CanSpotRemoveBalls;
    case IGM_RERACK_BALLS:
      return CMD_CanReRackBalls;
    case IGM_ORIENT_BALLS:
      return CMD_CanOrientBalls;
    case IGM_OPEN_CUE_CASE:
      return CMD_CanOpenCueCase;
    case IGM_TOGGLE_JUMP_CUE:
      return CMD_CanToggleJumpCue;
    case IGM_SHOW_TABLE_SETTINGS:
      return CMD_CanShowTableSettings;
    case IGM_SHOW_STATISTICS:
      return CMD_CanShowStatistics;
    case IGM_TOURNAMENT_SHEET:
      return CMD_CanShowTournamentSheet;
    case IGM_SHOW_RULE_OPTIONS:
      return CMD_CanShowRuleOptions;
    case IGM_START_RECORDING:
      return CMD_CanStartRecording;
    case IGM_END_RECORDING:
      return CMD_CanEndRecording;
    case IGM_LEAVE_ROOM:
      return CMD_CanLeaveRoom;
    default:
      // IGM_QUIT ends up here as well as the builder's own items, so a null result does not tell
      // the two apart.
      return nullptr;
  }
}

namespace {
// The quit item: the career's hold, the training's or the playback's end, the
// trick set-up's end, or the match's.
bool QuitShown() {
  // The order of these tests matches the IGM_QUIT case of InGameMenuCaption. Change both together,
  // or the item may appear with a caption for another situation.
  if (Career() || Training()) return true;
  // During playback CMD_CanQuitMatch would refuse because the recorder is not idle, so the item
  // has to be granted before that test.
  if (RecorderState() != RECORDER_NONE && RecorderState() != RECORDER_RECORDING) return true;
  if (g_Game && TrickMode()) return CMD_CanQuitTrickSetup();
  return CMD_CanQuitMatch();
}
}  // namespace

// The caller's array must have room for IGM_COUNT items. Only the returned number of entries is
// written, with no end marker.
int ListInGameMenuItems(InGameMenuItem* out) {
  int n = 0;
  for (int i = 0; i < IGM_COUNT; ++i) {
    const auto item = InGameMenuItem(i);
    bool shown;
    // Has to be handled before the predicate lookup: the null predicate of IGM_QUIT would
    // otherwise make it always shown.
    if (item == IGM_QUIT) {
      shown = QuitShown();
    } else {
      const CommandPredicate can = InGameMenuPredicate(item);
      shown = can ? can() : true;
    }
    if (shown) out[n++] = item;
  }
  return n;
}

const char* InGameMenuCaption(InGameMenuItem item) {
  switch (item) {
    case IGM_PUSH_OUT:
      return g_Game && (g_Game->h_Flags & GF_TWO_VISITS) ? "Pass Push Out" : "Push Out";
    case IGM_CALL_SHOT:
      return "Call Shot";
    case IGM_MISCALL:
      return "Miscall";
    case IGM_SAFETY:
      return "Safety";
    case IGM_SPOT_LOWEST_BALL:
      return "Spot Lowest Ball";
    case IGM_DESIGNATE_BALL_ON:
      return "Designate Ball On";
    case IGM_NOMINATE_FREE_BALL:
      return "Nominate Free Ball";
    case IGM_CHANGE_TURN:
      return "Change Turn";
    case IGM_PARTNER_SHOOTS:
      return "Partner Shoots";
    case IGM_RESIGN_GAME:
      return "Resign Game";
    case IGM_DECLARE_DRAW:
      return "Declare Draw";
    case IGM_KIBITZ_SHOT:
      return "Kibitz Shot";
    case IGM_SAVE_GAME:
      // Captions may be asked for without a game, so g_Game is tested before TrickMode reads it.
      return g_Game && TrickMode() ? "Save Trick" : "Save Game";
    case IGM_LOAD_SAVED_GAME:
      return "Load Saved Game";
    case IGM_LOAD_NEXT_SHOT:
      return "Load Next Shot";
    case IGM_SPOT_REMOVE_BALLS:
      return "Spot/Remove Balls";
    case IGM_RERACK_BALLS:
      return "Re-Rack Balls";
    case IGM_ORIENT_BALLS:
      return "Orient Balls";
    case IGM_OPEN_CUE_CASE:
      return "Open Cue Case";
    case IGM_TOGGLE_JUMP_CUE:
      return "Toggle Jump Cue";
    case IGM_SHOW_TABLE_SETTINGS:
      return "Show Table Settings";
    case IGM_SHOW_STATISTICS:
      return "Show Statistics";
    case IGM_TOURNAMENT_SHEET:
      return "Tournament Sheet";
    case IGM_SHOW_RULE_OPTIONS:
      return "Show Rule Options";
    case IGM_START_RECORDING:
      return "Start Recording";
    case IGM_END_RECORDING:
      return "End Recording";
    case IGM_LEAVE_ROOM:
      return "Leave Room";
    case IGM_QUIT:
      // First match wins: a career in playback reads "Put Career on Hold", not "Quit Playback".
      if (Career()) return "Put Career on Hold";
      if (Training()) return "Quit Training";
      if (RecorderState() != RECORDER_NONE && RecorderState() != RECORDER_RECORDING) return "Quit Playback";
      if (g_Game && TrickMode()) return "Quit Trick/Setup";
      return "Quit Match";
    default:
      return nullptr;
  }
}
