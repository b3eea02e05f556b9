// The processing of a finished shot: the physics' tally, the rules or the lag,
// prompts, warnings, the shot clock, team rotation and the careers; and the
// queries the rules and the trainer use on the tally.
#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/CareerLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "match/rules/GameRules.h"
#include "physics/bde.h"

namespace {

// With no control object the shot counts as live, because every caller takes 0 to mean that no
// replay is running.
int ReplayCounter() { return g_Control ? g_Control->replayCounter : 0; }
bool DemoRuns() { return g_GameSet && g_GameSet->IsDemo(); }

// Cushion zones away from each pocket.
struct PocketZones {
  // Bounds the loop over zones. A three-zone row has a zero in its fourth slot, and 0 is itself a
  // zone number, so reading past count would add a wrong zone.
  int count;
  int zones[4];
};
// The row is the pocket number and the values index zone_masks. A ball that drops in pocket 0
// counts as banked if it touched zone 5, 3 or 1.
constexpr PocketZones kBankZones[6] = {
    {3, {5, 3, 1}}, {3, {2, 0, 5}}, {3, {4, 3, 1}}, {3, {4, 2, 0}}, {4, {4, 5, 3, 1}}, {4, {4, 2, 0, 5}},
};

// Keeps a ball number inside the display range before it is used as a shift or an array index. It
// doesn't check whether the current game uses that ball.
bool InGame(int ball) { return ball >= 0 && ball < kBallDisplayCount; }

}  // namespace

// The old plan is wiped first, so a null or empty record leaves all zeros, a short one leaves a
// zero tail, and a long one is cut at the buffer's size.
void Game::SetPlannedShot(const uint8_t* record, int size) {
  std::memset(g_PlannedShot, 0, sizeof(g_PlannedShot));
  if (!record || size <= 0) return;
  std::memcpy(g_PlannedShot, record, size < kPlannedShotSize ? size_t(size) : sizeof(g_PlannedShot));
}

// The order matters: the tally is fetched and copied, the rules judge it, then the shooter and
// clock are settled from the verdict. Later steps read h_ResultCode, h_Flags and h_Shooter as the
// judging left them.
void Game::ProcessShotResult() {
  const int replay = ReplayCounter();
  // Read here because the end of this method overwrites the remembered value with this shot's own
  // replay state.
  const bool replayOfReplay = replay != 0 && links::Players().LastResultWasReplay();
  // Taken from the flags the shot was played under, since h_Flags is masked below and may change
  // again during judging.
  const bool lagShot = (h_ShotFlags & GF_LAG_PLAYING) != 0;
  if (links::Recorder().IsRecording() && replay == 0 && !lagShot) links::Recorder().Save(RECORD_SHOT);
  // Cleared before judging so that a nonzero value at the clock step means a rack was set up while
  // this shot was processed.
  h_Racked = 0;
  h_Flags &= GameRules::KeptFlags(h_GameType);
  // These are the defaults the rules start from: no result, charged to the player who shot.
  // h_ShooterAtShot keeps that player after h_Shooter has moved on to the next one.
  h_ResultPlayer = h_Shooter;
  h_ResultCode = RC_NONE;
  h_ResultDetail = 0;
  h_ShooterAtShot = h_Shooter;
  // Everything below, including the query methods at the end of the file, reads this one tally, so
  // it must be filled before any mask is copied or any rule asks.
  bde_get_shot_result(0, &g_ShotResult);
  if (g_ShotResult.miscue != 0)
    geLogPrintf(g_MessageLogger, 0, 3, "Game::ProcessShotResult - miscue: the tip slipped off the cue ball");
  CopyShotMasks();
  ComputeBankMasks();
  // Set before judging, so the rules see the flag and can still change it.
  if (h_Scratched && !IsFreePractice()) h_Flags |= GF_BALL_IN_HAND;
  // Keeps the table as the shot left it, before the rules can spot or rack balls. The miscall
  // methods go back to this copy.
  std::memcpy(h_EndBallStates, g_BallStates, sizeof(h_EndBallStates));

  if (lagShot) {
    UpdateLag();
  } else {
    // In bowlliards the push-out flag marks the shot that opens a frame, so it counts as a break
    // here.
    if ((h_ShotFlags & GF_BREAK) || (h_GameType == GT_BOWLLIARDS && (h_ShotFlags & GF_PUSH_OUT_AVAILABLE)))
      h_BreakShooter = h_Shooter;
    if (g_GameRules)
      g_GameRules->JudgeShot();
    else
      geLogPrintf(g_MessageLogger, 0, 0, "Game::ProcessShotResult - Whut Whoa - no rules to judge the shot");
  }

  geLogPrintf(g_MessageLogger, 0, 3, "Game::ProcessShotResult - result %d, detail %d, next shooter %d",
              (int)h_ResultCode, (int)h_ResultDetail, (int)h_Shooter);
  // A miscall is only known after judging, so it gets a record of its own in addition to the shot
  // saved at the start.
  if (links::Recorder().IsRecording() && replay == 0 && h_ResultCode == RC_MISCALL)
    links::Recorder().Save(RECORD_MISCALL);
  if (links::Careers().IsProTourRunning()) {
    if (h_LastInning >= 0 && h_LastInning != h_Shooter) links::Careers().ProTourUpdate();
    // Skipped when one replayed result directly follows another, so repeated replays don't update
    // the scores again.
    if (!replayOfReplay) links::Careers().ProTourUpdateScores();
  }
  if (h_ResultCode != RC_NONE) links::Status().ShowShotResult();
  if (h_ResultCode == RC_GAME_OVER) {
    links::Recorder().ClockNewGame();
    // If the match has a winner and the next shooter is on another side, the winner becomes the
    // shooter before the game is finished. A partner on the winning side is left in place.
    const int w = CheckMatchWinner();
    if (w != -1 && SideOf(w) != SideOf(h_Shooter)) h_Shooter = int8_t(w);
    FinishGame(true);
  }
  // Must come before the next step, which clears the call in most game types.
  h_PrevCalledBall = h_CalledBall;
  const int t = h_GameType;
  // The listed types carry h_CalledBall over to the next shot. Type 23, for one, needs it in
  // WarnFoulStreak, which compares it with 3.
  if (!(t == 15 || t == 16 || t == 17 || (t >= 22 && t <= 25))) h_CalledBall = h_CalledPocket = -1;
  if (replay != 2) links::Players().SetReplayedShot(false);

  if (h_TeamPlay) {
    if (h_PlayerCount == 4 && h_ShooterAtShot >= 0) {
      // Players 0 and 1 form side 0, players 2 and 3 side 1. Here s is the side that shot and team
      // is the side that shoots next.
      const int s = (h_ShooterAtShot >> 1) & 1, team = (h_Shooter >> 1) & 1;
      if (!(h_Flags & GF_BREAK)) h_TeamShot[s] = 1;
      if (h_TeamPlay == 2) {
        // In mode 2 partners alternate shot by shot. If player 0 shot with h_NextPartner[0] at 0
        // and the side stays at the table, the bit becomes 1 and player 1 shoots.
        h_NextPartner[s] ^= 1;
        if (team == s) h_Shooter = int8_t(2 * s + (h_NextPartner[s] & 1));
      } else if (h_TeamPlay == 1 && team != s) {
        // In mode 1 a player keeps shooting through the visit, so the partner bit flips only when
        // the table passes to the other side.
        h_NextPartner[s] ^= 1;
      }
    } else {
      h_Shooter = int8_t(h_ShooterAtShot);
    }
  }
  if (h_Shooter != h_ShooterAtShot && h_PlayerCount > 0 && !IsRemoteShooter())
    links::Shell().StartReminderClock();
  if (h_ResultCode != RC_GAME_OVER) {
    WarnFoulStreak();
    CheckTouchingBalls();
  }
  if ((h_Flags & GF_BREAK) && h_GameType == GT_ONE_POCKET && !IsRemoteShooter())
    links::Shell().SetPendingPrompt(163);

  // Holds 15 when a person was given a prompt, otherwise 0. A coming break replaces it with the
  // full shot clock, and ball in hand gives 10 only if no prompt gave time already; the values are
  // not added up.
  int extra = AfterShotPrompts();
  if (h_Flags & GF_BREAK)
    extra = GetShotClockSeconds();
  else if (extra == 0 && (h_Flags & GF_BALL_IN_HAND))
    extra = 10;
  // The first match wins: a fresh rack stops the clock, a replay lets it run on without a restart,
  // and a live shot restarts it unless the game is over or a lag is being played.
  if (h_Racked)
    links::Recorder().ClockSetRunning(false);
  else if (replay != 0)
    links::Recorder().ClockSetRunning(true);
  else if (h_ResultCode != RC_GAME_OVER && !(h_Flags & GF_LAG_PLAYING))
    links::Recorder().ClockRestart(true, true, extra);
  // Becomes replayOfReplay's input when the next shot is processed.
  links::Players().SetLastResultWasReplay(replay != 0);
  if (links::Trainer().IsRunning()) links::Trainer().CheckShot();
  if (!replayOfReplay && links::Careers().IsMoneyCareerRunning()) links::Careers().MoneyCareerSave();
  // The shot is judged and counted: its counted mark goes, unless the mode counts nothing.
  if (g_Control && g_Control->countingMode != 2) g_Control->countedShot = 0;
}

// Picks at most one prompt from the game type, flags and result. A person gets the prompt and 15
// extra seconds; a computer or demo carries out the re-rack or ball in hand at once and gets 0.
int Game::AfterShotPrompts() {
  const uint32_t f = h_Flags;
  const int t = h_GameType;
  int prompt = 0;
  // The opponent's push out stands: the player coming to the table plays it or
  // passes it back (the rules leave the choice pending until he shoots).
  const bool pushOutChoice = h_ResultCode == 7 && (f & GF_TWO_VISITS) != 0;
  bool rerack = false;  // a computer (or demo) takes the re-rack instead
  bool handIn = false;  // a computer takes ball in hand behind the line instead
  switch (t) {
    case 1:
    case 10:
      // rerack stays false here, so a computer facing this choice leaves the table as it is.
      if (f & GF_CHOICE) prompt = 167;
      break;
    case 2:
    case 5:
      // The re-rack choice outranks the push out when both are pending.
      if (f & GF_CHOICE)
        prompt = 162, rerack = true;
      else if (pushOutChoice)
        prompt = 175;
      break;
    case 3:
      if (f & GF_CHOICE)
        prompt = 162, rerack = true;
      else if (h_ResultCode == RC_FOUL)
        prompt = 166;
      break;
    case 4:
      if (f & GF_CHOICE)
        prompt = 162, rerack = true;
      else if (f & (GF_FREE_BALL | GF_MISS_RULE))
        prompt = 174;
      else if (pushOutChoice)
        prompt = 175;
      break;
    case 8:
      if (f & GF_CHOICE) prompt = 169, rerack = true;
      break;
    case 9:
      if (f & GF_CHOICE) prompt = 161, rerack = true;
      break;
    case 11:
      if (f & GF_CHOICE) prompt = 168, rerack = true;
      break;
    case 14:
      // A scratch is left out, so this prompt follows only fouls that kept the cue ball in play.
      if (f & GF_CHOICE)
        prompt = 168, rerack = true;
      else if (h_ResultCode == RC_FOUL && !h_Scratched)
        prompt = 172;
      break;
    case 15:
      if (h_ResultCode == RC_FOUL) prompt = 171;
      break;
    case 22:
      if (h_ResultCode == RC_FOUL) prompt = 173;
      break;
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27:
    case 28:
      // The order of these tests is the priority, since several flags can be set together. With
      // both 0x10 and 0x20 set, the result is prompt 158 and a re-rack, not ball in hand.
      if (f & 0x10)
        prompt = 158, rerack = true;
      else if (f & GF_CHOICE)
        prompt = t == 28 ? 165 : 161, rerack = true;
      else if (f & 0x20)
        prompt = 160, handIn = true;
      else if ((f & 0x10000) && (g_ShotResult.on_table_mask & 1) && !(f & GF_BREAK))
        prompt = 164;
      else if (f & 0x40000)
        prompt = 33;
      else if (t == 27 && (f & 0x800) && h_ResultCode == RC_FOUL)
        prompt = 170;
      break;
    default:
      break;
  }
  if (prompt == 0 || h_PlayerCount == 0) return 0;
  const bool demo = DemoRuns();
  // A demo also plays the seats that belong to persons, so those are handled as computers below.
  if (IsPersonShooter() && !demo) {
    links::Shell().SetPendingPrompt(prompt);
    return 15;
  }
  if (IsComputerShooter() || demo) {
    if (rerack) RackNewGame(h_GameType);
    // An assignment, not an OR: the pending choice and all other flags are dropped along with
    // taking the ball.
    if (handIn) h_Flags = GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
  }
  return 0;
}

// Looks at the player about to shoot, so it must run after the rules and the team rotation have
// settled h_Shooter. At most one message is shown.
void Game::WarnFoulStreak() {
  if (g_Control && g_Control->IsPlaybackActive()) return;
  // No warning is given when the next shot is a break.
  if (h_Flags & GF_BREAK) return;
  const int side = SideOf(h_Shooter);
  if (side < 0 || side >= kMaxPlayers) return;
  char name[32];
  std::snprintf(name, sizeof(name), "%s", h_Shooter >= 0 ? links::Players().Name(h_Shooter) : "");
  const bool person = h_PlayerCount > 0 && IsPersonShooter() && h_ResultCode != RC_GAME_OVER;
  // Exactly 2, because the warning concerns the third foul in a row.
  const bool twoFouls = h_FoulStreak[side] == 2 && person;
  const int t = h_GameType;
  const int opt = h_RuleOptions.threeFoul;
  // The three-foul loss is in force by the option, or by the game type's default
  // with two sides.
  const bool threeFoulInForce =
      opt == 2 || (opt == 0 && GameRules::ThreeFoulDefault(t) && (h_TeamPlay != 0 || h_PlayerCount <= 2));
  char text[256] = "";
  if (t == 1) {
    if (twoFouls)
      std::snprintf(text, sizeof(text),
                    "%s, you have 2 consecutive fouls. If you foul this turn, you lose 15 points.", name);
  } else if ((t >= 2 && t <= 12) || t == 14) {
    if (twoFouls && !IsRingGame() && opt != 1 && threeFoulInForce)
      std::snprintf(text, sizeof(text),
                    "%s, you have 2 consecutive fouls. If you foul this turn, you lose the game.", name);
  } else if (t == 15) {
    if ((h_Flags & GF_MISS_RULE) && twoFouls && opt != 1)
      std::snprintf(text, sizeof(text),
                    "%s, you have 2 consecutive misses. If you miss this turn, you lose the frame.", name);
  } else if (t == 22) {
    if (person) {
      // For this type h_SpotMask holds two counters instead of ball bits: hazards in the high
      // byte, cannons in the low one. 0x0A05 means 10 hazards and 5 cannons, so the first warning
      // shows.
      if ((h_SpotMask >> 8) == 10)
        std::snprintf(text, sizeof(text), "%s",
                      "You are now on 10 Hazzards. 16 consecutive Hazzards is a foul.");
      else if ((h_SpotMask & 0xff) == 70)
        std::snprintf(text, sizeof(text), "%s",
                      "You are now on 70 Cannons. 76 consecutive Cannons is a foul.");
    }
  } else if (t == 23) {
    if (h_CalledBall > 3 && h_ResultCode != RC_GAME_OVER)
      std::snprintf(
          text, sizeof(text), "%s",
          "You have 3 scores in a crotch, next is a foul if the object balls remain in the crotch.");
  }
  if (text[0]) links::Status().ShowMessage("Warning", text);
}

// Informs a person only, and only during a live game. Types other than those tested below stay
// silent even when balls touch.
void Game::CheckTouchingBalls() {
  if (g_Control && g_Control->IsPlaybackActive()) return;
  if (h_TouchingMask == 0) return;
  if (!(h_PlayerCount > 0 && IsPersonShooter() && h_ResultCode != RC_GAME_OVER)) return;
  const int t = h_GameType;
  const char* text = nullptr;
  if (t == 15 || t == 20 || (t >= 26 && t <= 28))
    text =
        "The cue ball is touching at least one ball. See the status at the upper left for a list of touching "
        "balls.";
  else if (t == 22)
    text =
        "The cue ball is touching another ball. Play will resume with red on spot, white on centre, and cue "
        "in D.";
  if (text) links::Status().ShowMessage("Touching Balls!", text);
}

// For each pocketed object ball, joins the contact masks of the zones listed for its pocket and
// looks for the ball's own bit and the cue ball's bit. The resulting masks use bit i for ball i,
// without the shift CopyShotMasks applies.
void Game::ComputeBankMasks() {
  // Cleared before the early return, so a shot that pockets nothing doesn't keep the previous
  // shot's banks.
  h_BankedMask = h_CleanBankMask = h_KickedMask = 0;
  const BDEShotResult& r = g_ShotResult;
  if (r.pocketed_count <= 0 || h_BallCount <= 1) return;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  // Starts at 1 because bit 0 is the cue ball, which can't be banked.
  for (int i = 1; i < n; ++i) {
    const uint32_t bit = 1u << i;
    if (!(uint32_t(r.pocketed_mask) & bit)) continue;
    for (int p = 0; p < 6; ++p) {
      if (!(uint32_t(r.pocket_masks[p]) & bit)) continue;
      uint32_t c = 0;
      for (int z = 0; z < kBankZones[p].count; ++z) c |= uint32_t(r.zone_masks[kBankZones[p].zones[z]]);
      if (c & bit) {
        h_BankedMask |= bit;
        // A bank is clean only if the ball was neither hit repeatedly nor in contact with another
        // object ball.
        if (!(uint32_t(r.repeat_hit_mask) & bit) && !(uint32_t(r.object_contact_mask) & bit))
          h_CleanBankMask |= bit;
      }
      // A kick needs the cue ball in one of these same zones and a rail before its first hit. It
      // doesn't depend on the object ball being banked.
      if ((c & 1u) && r.cue_rail_before_hit) h_KickedMask |= bit;
    }
  }
}

// ------------------------------------------------------------ tally queries

void Game::CopyShotMasks() {
  // The shift drops the cue ball, so object ball b sits at bit b - 1. Balls 1 and 3 pocketed give
  // 1010 in the tally and 101 in h_Pocketed.
  h_StillOnTable = uint32_t(g_ShotResult.on_table_mask) >> 1;
  h_Pocketed = uint32_t(g_ShotResult.pocketed_mask) >> 1;
  h_PocketedCount = g_ShotResult.pocketed_count;
}

void Game::CopyRailCounts() {
  h_BallsToRail = uint8_t(g_ShotResult.rail_after_hit_count);
  // Takes the cue ball's part out of the total: 4 to a rail with the cue ball among them leaves 3.
  h_ObjectBallsToRail = uint8_t(g_ShotResult.rail_after_hit_count - g_ShotResult.cue_rail_after_hit);
}

int GetFirstBallHit() { return g_ShotResult.first_hit; }
int GetSecondBallHit() { return g_ShotResult.second_hit; }

bool Game::CueRailBeforeHit() const { return g_ShotResult.cue_rail_before_hit != 0; }
int Game::GetCueContactCount() const { return g_ShotResult.cue_contact_count; }
// A ball number outside the range answers false instead of shifting by it; the other per-ball
// queries do the same.
bool Game::IsCueContact(int ball) const {
  return InGame(ball) && ((uint32_t(g_ShotResult.cue_contact_mask) >> ball) & 1);
}
int Game::GetRailsBeforeSecond() const { return g_ShotResult.rails_before_second; }
bool Game::CueJumpedOver() const { return g_ShotResult.jumped_over != 0; }
bool Game::IsMiscue() const { return g_ShotResult.miscue != 0; }
bool Game::AnyBallOffTable() const { return g_ShotResult.off_table_mask != 0; }
bool Game::IsBallOffTable(int ball) const {
  return InGame(ball) && ((uint32_t(g_ShotResult.off_table_mask) >> ball) & 1);
}
uint32_t Game::GetZoneContacts(int zone) const {
  return zone >= 0 && zone < 6 ? uint32_t(g_ShotResult.zone_masks[zone]) : 0;
}
// Joins zones 4, 0 and 1, and one contact with any of them is enough.
bool Game::TouchedHeadCushions(int ball) const {
  if (!InGame(ball)) return false;
  const uint32_t m =
      uint32_t(g_ShotResult.zone_masks[4] | g_ShotResult.zone_masks[0] | g_ShotResult.zone_masks[1]);
  return (m >> ball) & 1;
}
// Bit 0 is the cue ball here, unlike in the shifted masks handed out by the counting methods
// below.
uint32_t Game::GetPocketContents(int pocket) const {
  return pocket >= 0 && pocket < 6 ? uint32_t(g_ShotResult.pocket_masks[pocket]) : 0;
}
// The count and the mask can differ. The count includes the cue ball and skips balls already back
// on the table; the mask leaves out the cue ball and keeps balls spotted since. Contents 1011 give
// mask 101 but a count of 3 while all three are off.
int Game::CountPocketBalls(int pocket, uint32_t* mask) const {
  const uint32_t m = GetPocketContents(pocket);
  int count = 0;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 0; i < n; ++i)
    if (((m >> i) & 1) && g_BallStates[i].d_status == BALL_OFF_TABLE) ++count;
  if (mask) *mask = m >> 1;
  return count;
}
int Game::CountAllPocketBalls(uint32_t* mask) const {
  int count = 0;
  uint32_t all = 0;
  for (int p = 0; p < 6; ++p) {
    uint32_t m = 0;
    count += CountPocketBalls(p, &m);
    all |= m;
  }
  if (mask) *mask = all;
  return count;
}
// Walks the ball's events in order and stops at the first contact of category 2, returning that
// cushion's index, or -1 if there was none.
int Game::GetFirstCushionHitBy(int ball) const {
  if (!InGame(ball)) return -1;
  BDEEventOut e{};
  for (int32_t rc = bde_get_first_event(0, ball, &e); rc == BDE_OK; rc = bde_get_next_event(0, &e))
    if (e.kind == BDE_KIND_OBJECT && e.cat == 2) return e.index;
  return -1;
}
// Counts contacts, not cushions: hitting the same cushion twice gives 2.
int Game::CountCushionContacts(int ball) const {
  if (!InGame(ball)) return 0;
  int count = 0;
  BDEEventOut e{};
  for (int32_t rc = bde_get_first_event(0, ball, &e); rc == BDE_OK; rc = bde_get_next_event(0, &e))
    if (e.kind == BDE_KIND_OBJECT && e.cat == 2) ++count;
  return count;
}
bool Game::IsBanked(int ball) const { return InGame(ball) && ((h_BankedMask >> ball) & 1); }
bool Game::IsCleanBank(int ball) const { return InGame(ball) && ((h_CleanBankMask >> ball) & 1); }
bool Game::IsKicked(int ball) const { return InGame(ball) && ((h_KickedMask >> ball) & 1); }
// Returns the lowest-numbered object ball. With more than one down it logs the misuse and still
// returns that ball; with only the cue ball down it returns -1.
int Game::GetPocketedBall() const {
  if (h_PocketedCount > 1)
    geLogPrintf(g_MessageLogger, 0, 0, "Game::GetPocketedBall - Whut Whoa - more than one ball pocketed");
  for (int i = 1; i < kBallDisplayCount; ++i)
    if ((h_Pocketed >> (i - 1)) & 1) return i;
  return -1;
}
