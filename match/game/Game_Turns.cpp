// Turns, breakers, miscalls, owed balls and the end of a game or match.
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/links/CameraLink.h"
#include "match/links/CareerLink.h"
#include "match/links/CueLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "match/rules/GameRules.h"

namespace {

// Guards the per-side arrays against a player number that maps to no side.
bool ValidSide(int side) { return side >= 0 && side < kMaxPlayers; }

void SpotOne(int ball) {
  if (g_GameSpot)
    g_GameSpot->SpotBall(ball);
  else
    geLogPrintf(g_MessageLogger, 0, 0, "Game - Whut Whoa - no ball spotting for ball %d", ball);
}

void RespotGameBalls() {
  if (g_GameSpot) g_GameSpot->RespotGameBalls();
}

}  // namespace

// ------------------------------------------------------------------ turns

int Game::NextPlayer(int player, bool toTeammate) {
  // With nobody in play the same player comes back, so a caller can compare the two to learn that
  // there is no opponent.
  if (CountPlayersInPlay() == 0) return player;
  if (h_TeamPlay) {
    // Players 0 and 1 are team 0, players 2 and 3 team 1.
    const int s = (player >> 1) & 1;
    int team;
    if (toTeammate) {
      // This changes stored state: each call with toTeammate flips the partner, so a second call
      // undoes the first.
      h_NextPartner[s] ^= 1;
      team = s;
    } else {
      team = s == 0 ? 1 : 0;
    }
    // From player 1 to the other team with h_NextPartner[1] at 1 gives 2 * 1 + 1, player 3. The
    // other team's bit is only read here.
    return 2 * team + (h_NextPartner[team] & 1);
  }
  if (toTeammate)
    geLogPrintf(g_MessageLogger, 0, 0, "Game::NextPlayer - Whut Whoa - toTeammate true but not a team game");
  const int n = h_PlayerCount > kMaxPlayers ? kMaxPlayers : h_PlayerCount;
  // An unknown player starts at -1, so the search begins at slot 0.
  int p = (player >= 0 && player < n) ? player : -1;
  // One round at most: slots whose statuses disagree with the count never hang.
  for (int step = 0; step < n; ++step) {
    p = p + 1 >= n ? 0 : p + 1;
    if (links::Players().PlayStatus(p) == PLAY_IN) return p;
  }
  // Nobody was found in play, so the turn stays where it was.
  return player;
}

// Mirrors NextPlayer but changes nothing. In team play it names the other team's player by the
// current partner bit.
int Game::PrevPlayer(int player) const {
  if (CountPlayersInPlay() == 0) return player;
  if (h_TeamPlay) {
    const int team = ((player >> 1) & 1) == 1 ? 0 : 1;
    return 2 * team + (h_NextPartner[team] & 1);
  }
  const int n = h_PlayerCount > kMaxPlayers ? kMaxPlayers : h_PlayerCount;
  int p = (player >= 0 && player < n) ? player : 0;
  for (int step = 0; step < n; ++step) {
    p = p - 1 < 0 ? n - 1 : p - 1;
    if (links::Players().PlayStatus(p) == PLAY_IN) return p;
  }
  return player;
}

// Works on sides first: the rule picks a side, and only then is it turned into a player. The
// result is also stored in h_Breaker, which the alternating rule reads next time.
int Game::GetNextBreaker(int lastBreaker, int resultPlayer) {
  int rule = h_RuleOptions.breakRule;
  if (rule == 0) rule = DefaultBreakRule(h_GameType);
  const int sides = SideCount();
  auto sideOf = [&](int p) {
    // An out-of-range player or side becomes side 0, so the indexes below stay valid.
    const int s = (p >= 0 && p < kMaxPlayers) ? SideOf(p) : 0;
    return (sides > 0 && s < sides) ? s : 0;
  };
  const int b = sideOf(lastBreaker), r = sideOf(resultPlayer);
  int side;
  switch (rule) {
    case 2:
      // The side after the result player's; it may reach the number of sides and is wrapped to 0
      // below.
      side = r + 1;
      break;
    case 3:
      side = b + 1;
      break;
    case 4: {
      // The side with the fewest games won breaks. The search starts at the last breaker's side
      // and needs a strictly lower count, so ties go to the side met first. With wins 2, 1, 1 and
      // side 0 as last breaker, side 1 breaks.
      side = b;
      for (int i = 0; i < sides; ++i) {
        const int s = (b + i) % sides;
        if (h_GamesWon[s] < h_GamesWon[side]) side = s;
      }
      break;
    }
    default:
      side = r;
      break;
  }
  if (sides > 0 && side >= sides) side = 0;
  int breaker = h_TeamPlay ? 2 * side + (h_NextPartner[side & 1] & 1) : side;
  h_Breaker = int8_t(breaker);
  const int status = links::Players().PlayStatus(breaker);
  // A player sitting out may still be named breaker; any other status outside play hands the break
  // to the next player.
  if (status != PLAY_IN && status != PLAY_SITTING_OUT) {
    breaker = NextPlayer(breaker, false);
    h_Breaker = int8_t(breaker);
  }
  return breaker;
}

// Closes the current turn and sets up the next player: shooter, pending spots, then cue ball.
void Game::PassTurn(bool byBreakRule, bool toTeammate) {
  // Must run while h_Shooter is still the player whose turn ends.
  links::Players().StatsEndTurn(h_Shooter);
  const int next =
      byBreakRule ? GetNextBreaker(h_Breaker, h_ResultPlayer) : NextPlayer(h_Shooter, toTeammate);
  h_Shooter = int8_t(next);
  const int side = SideOf(next);
  // Balls still pending for the incoming side are dropped as its turn starts.
  if (ValidSide(side)) h_PendingSpots[side] = 0;
  // The two cue balls change hands only in the games that have two.
  const bool twoCueBalls = IsCaromGame(h_GameType) || h_GameType == GT_ENGLISH_BILLIARDS;
  // No swap when a break comes next.
  if (twoCueBalls && !(h_Flags & GF_BREAK)) SwapCueBalls();
  // Follows the swap, so the colours are set for the new shooter on the ball he now plays.
  SetCueBallColours(next);
}

// Clears the per-game counts each time, and games won, lag distances and the run count only for a
// new match. Handicaps go on after the clearing, or the loop would wipe them.
void Game::ResetScores(bool newMatch) {
  h_SpotMask = 0;
  for (int p = 0; p < kMaxPlayers; ++p) {
    h_Score[p] = 0;
    h_PendingSpots[p] = 0;
    h_FoulStreak[p] = 0;
    h_BallsOwed[p] = 0;
    if (newMatch) {
      h_OnePocket[p] = 255;
      h_GamesWon[p] = 0;
      h_LagDistance[p] = kLagNotYet;
    }
  }
  if (newMatch) h_RunCount = 0;
  h_NominationMask = 0;
  const int hp = h_Handicap.player;
  if (ValidSide(hp)) {
    // A head start in games is given once per match, while a head start in points returns every
    // game.
    if (h_Handicap.kind == 1 && newMatch) h_GamesWon[hp] = int16_t(h_Handicap.valueA);
    if (h_Handicap.kind == 2) h_Score[hp] = int16_t(h_Handicap.valueA);
  }
  if (h_Handicap.kind == 4) {
    // Owed balls are what both values add up to beyond twice the default goal, held within 0 to
    // 255. With a goal of 5, values 7 and 6 give 13 - 10 = 3, and they go to slot 0 because the
    // second value is lower.
    int r = int(h_Handicap.valueA) + int(h_Handicap.valueB) - 2 * GetDefaultGamesGoal();
    if (r < 0) r = 0;
    h_BallsOwed[h_Handicap.valueB < h_Handicap.valueA ? 0 : 1] = uint8_t(r > 255 ? 255 : r);
  }
  // Only a new match has its lag still to play.
  h_LagDone = newMatch ? 0 : 1;
}

// -------------------------------------------------------- end of a game

void Game::FinishGame(bool countStatistics) {
  // Decides whether the match or just the game has ended. A match end goes to MatchOver and
  // returns; otherwise the running tournament or tour is told about the single game.
  int w = CheckMatchWinner();
  const int active = CountActivePlayers();
  if (h_ResultCode == RC_MATCH_OVER && countStatistics && active != 0) {
    // When the match is ended early, the player after h_ResultPlayer takes the win and becomes the
    // shooter.
    w = NextPlayer(h_ResultPlayer, false);
    h_Shooter = int8_t(w);
  }
  int gameWinner = -1;
  const bool quit = h_ResultCode == RC_MATCH_OVER;
  // Detail 3 is the mark Concede sets.
  const bool resigned = h_ResultCode == RC_GAME_OVER && h_ResultDetail == 3;
  // An early end is entered in the statistics only between two players, where the winner is
  // unambiguous.
  if (countStatistics && h_PlayerCount == 2 && (quit || resigned)) {
    gameWinner = quit ? w : NextPlayer(h_ResultPlayer, false);
    links::Players().StatsGameOver(0, 1, h_GameType, gameWinner);
  }
  if (quit || w != -1 || active == 0) {
    MatchOver(w);
    return;
  }
  if (links::Careers().IsTourneyRunning()) {
    links::Careers().TourneyStoreScore();
    links::Careers().MoneyCareerSave();
  }
  if (links::Careers().IsProTourRunning())
    links::Careers().ProTourGameOver(gameWinner != -1 ? gameWinner : PlayerWhoWonGame());
}

// Ends the set's game first, then deals with a playback in progress, then reports the winner to
// one career mode.
void Game::MatchOver(int winner) {
  if (g_GameSet) g_GameSet->SetGameActive(false);
  if (g_Control && g_Control->IsPlaybackActive()) {
    g_Control->recorderState = RECORDER_PLAYBACK_STARTED;
    // A throwaway that receives what Play writes; nothing reads it afterwards.
    int state = GS_NOOP;
    links::Recorder().Play(&state, false);
  }
  // The tests run in order and the first running mode alone gets the result, so a tournament takes
  // precedence over the money career.
  if (links::Careers().IsTourneyRunning())
    links::Careers().TourneyMatchFinished(winner);
  else if (links::Careers().IsMoneyCareerRunning())
    links::Careers().MoneyCareerAfterMatch(winner);
  else if (links::Careers().IsProTourRunning())
    links::Careers().ProTourMatchOver(winner);
}

void Game::EndGameWithWinner(int winner, bool countStatistics) {
  int player;
  // A winner of 255, or no players at all, falls back to the current shooter, or to player 0 while
  // a computer shoots.
  if (winner != 255 && h_PlayerCount > 0)
    player = winner;
  else
    player = IsComputerShooter() ? 0 : h_Shooter;
  FlushAnimation();
  h_ResultCode = RC_MATCH_OVER;
  h_ResultDetail = 0;
  h_ResultPlayer = int8_t(player);
  FinishGame(countStatistics);
  if (g_GameSet) g_GameSet->SetGameActive(false);
}

// Gives the game to the next player in play, chooses the next breaker, shows the result and
// finishes the game.
void Game::Concede(int player) {
  h_ResultPlayer = int8_t(player);
  h_ResultCode = RC_GAME_OVER;
  h_ResultDetail = 3;
  const int other = NextPlayer(player, false);
  const int otherSide = SideOf(other);
  // When NextPlayer returned the same player there is no opponent, and no game is credited.
  if (ValidSide(otherSide) && other != player) ++h_GamesWon[otherSide];
  // Comes after the win is added, because the break rule may compare games won. The opponent is
  // passed as the result player, so winner-based rules see him.
  h_Shooter = int8_t(GetNextBreaker(h_Breaker, other));
  if (IsCaromGame(h_GameType) || h_GameType == GT_ENGLISH_BILLIARDS) SetCueBallColours(h_Shooter);
  links::Status().ShowShotResult();
  FinishGame(true);
  if (h_ResultCode == RC_MATCH_OVER && g_GameSet) g_GameSet->SetGameActive(false);
  if (g_GameSet && !g_GameSet->IsIdle()) links::Status().ResetPanels();
  links::Shell().MarkFrameChanged();
  links::Status().UpdateAll();
}

// Compares games won with the undo copy, so it answers only while h_Undo still holds the state
// from before the win. In team play it gives the first player of the winning side.
int Game::PlayerWhoWonGame() const {
  for (int p = 0; p < h_PlayerCount && p < kMaxPlayers; ++p) {
    const int s = SideOf(p);
    if (ValidSide(s) && h_GamesWon[s] > h_Undo.h_GamesWon[s]) return p;
  }
  return -1;
}

bool Game::ScoresChanged() const {
  // Team games keep two scores, however many players there are.
  const int n = h_TeamPlay ? 2 : (h_PlayerCount > kMaxPlayers ? kMaxPlayers : h_PlayerCount);
  for (int s = 0; s < n; ++s)
    if (h_Score[s] != h_Undo.h_Score[s]) return true;
  return false;
}

// --------------------------------------------------------------- miscalls

void Game::MiscallRestoreAndPass(bool scores, bool pendingSpots, bool ballsOwed) {
  // Brings back the state from before the shot, then ends the miscaller's turn. Games won and foul
  // streaks always return; each flag adds one more array for games whose rules changed it.
  h_Shooter = h_Undo.h_Shooter;
  for (int p = 0; p < kMaxPlayers; ++p) {
    h_GamesWon[p] = h_Undo.h_GamesWon[p];
    h_FoulStreak[p] = h_Undo.h_FoulStreak[p];
    if (scores) h_Score[p] = h_Undo.h_Score[p];
    if (pendingSpots) h_PendingSpots[p] = h_Undo.h_PendingSpots[p];
    if (ballsOwed) h_BallsOwed[p] = h_Undo.h_BallsOwed[p];
  }
  // The table goes back to where the shot ended, not where it began: pocketed balls stay down
  // until the caller spots them.
  std::memcpy(g_BallStates, h_EndBallStates, sizeof(h_EndBallStates));
  links::Camera().MarkChanged();
  // The shot's statistics must be taken back before the turn is closed below.
  links::Players().StatsRestore();
  h_ResultCode = RC_MISCALL;
  h_ResultDetail = 0;
  // The next player inherits no rights or choices earned by the cancelled shot.
  h_Flags = 0;
  h_ResultPlayer = h_Shooter;
  links::Players().StatsEndTurn(h_Shooter);
  // NextPlayer flips no partner when the table goes to the other team, so the miscaller's side is
  // moved on here.
  if (h_TeamPlay == 1) h_NextPartner[(h_Shooter >> 1) & 1] ^= 1;
  h_Shooter = int8_t(NextPlayer(h_Shooter, false));
}

void Game::MiscallStraightPool() {
  bool rose = false;
  for (int s = 0; s < kMaxPlayers; ++s)
    if (h_Score[s] > h_Undo.h_Score[s]) rose = true;
  // With no score raised there is nothing to take back, and the turn is left as it was.
  if (!rose) return;
  // Whether the rules racked the balls shows in the table differing from the shot's end, which
  // must be tested before the restore overwrites it.
  const bool reracked = (h_ShotFlags & GF_PUSH_OUT_DECLARED) &&
                        std::memcmp(g_BallStates, h_EndBallStates, sizeof(h_EndBallStates)) != 0;
  const int side = SideOf(h_Undo.h_Shooter);
  const uint16_t pending = ValidSide(side) ? h_Undo.h_PendingSpots[side] : 0;
  BallDisplayState now[kBallDisplayCount];
  // Holds the racked table while the restore puts the old one back.
  std::memcpy(now, g_BallStates, sizeof(now));
  MiscallRestoreAndPass(true, false, false);
  if (ValidSide(side)) h_PendingSpots[side] = pending;
  if (reracked) {
    // After a rack the racked table is the one to start from; otherwise the shot's balls are
    // simply spotted.
    std::memcpy(g_BallStates, now, sizeof(now));
    RerackAll();
  } else {
    RespotGameBalls();
  }
}

void Game::MiscallNineBall() {
  // No array is added here, so scores, pending spots and owed balls stay as the rules left them.
  MiscallRestoreAndPass(false, false, false);
  RespotGameBalls();
  if (g_Control) g_Control->NewTurn();
  const bool demo = g_GameSet && g_GameSet->IsDemo();
  if (h_GameType == GT_TEN_BALL && !demo && IsPersonShooter()) links::Shell().SetPendingPrompt(174);
}

void Game::MiscallRotation() {
  MiscallRestoreAndPass(true, true, true);
  RespotGameBalls();
  if (g_Control) g_Control->NewTurn();
}

void Game::MiscallBankPool() {
  // Taken from the undo copy, because the restore moves h_Shooter on to the opponent.
  const int side = SideOf(h_Undo.h_Shooter);
  MiscallRestoreAndPass(true, true, true);
  // The marks from before the shot must be back before SpotMarkedBalls uses them up.
  h_SpotMask = h_Undo.h_SpotMask;
  RespotGameBalls();
  // Debts are paid from the restored pending balls of the miscaller's side.
  if (ValidSide(side)) SpotOwedBalls(side);
  SpotMarkedBalls();
}

void Game::MiscallBowlliards() {
  // The shot's pins come off and the inning ends as the shot began it: its
  // frame takes the pins made before the shot, and a frame that ended or
  // earned an extra roll is racked again. A tie-break stays a tie-break.
  const uint32_t tieBreak = h_ShotFlags & 0x10;
  h_Shooter = h_Undo.h_Shooter;
  for (int p = 0; p < kMaxPlayers; ++p) {
    h_GamesWon[p] = h_Undo.h_GamesWon[p];
    h_FoulStreak[p] = h_Undo.h_FoulStreak[p];
    h_Score[p] = h_Undo.h_Score[p];
    h_PendingSpots[p] = h_Undo.h_PendingSpots[p];
    h_BallsOwed[p] = h_Undo.h_BallsOwed[p];
  }
  // The goal and the sheet return together, so BowlingFrame below scores the frame from its state
  // before the shot.
  h_GameGoal = h_Undo.h_GameGoal;
  std::memcpy(h_FrameSheet, h_Undo.h_FrameSheet, sizeof(h_FrameSheet));
  std::memcpy(g_BallStates, h_EndBallStates, sizeof(h_EndBallStates));
  links::Camera().MarkChanged();
  links::Players().StatsRestore();
  RespotGameBalls();
  // Sets the pocketed and on-table masks back to the physics' tally before the rules are asked to
  // close the frame.
  CopyShotMasks();
  h_Flags = tieBreak;
  h_ResultCode = RC_MISCALL;
  h_ResultDetail = 0;
  h_ResultPlayer = h_Shooter;
  // Kept because racking may change h_Shooter before the method ends.
  const int miscaller = h_Shooter;
  if (g_GameRules == nullptr) {
    geLogPrintf(g_MessageLogger, 0, 0, "Game::MiscallBowlliards - Whut Whoa - no rules to end the inning");
    h_GameGoal = 0;
    return;
  }
  const bool frameDone = g_GameRules->BowlingFrame(h_GameGoal);
  // Cleared once the frame has taken it, so the same pins can't be entered twice.
  h_GameGoal = 0;
  if (!frameDone) return;  // the frame's second inning follows on this rack
  if (h_TeamPlay == 1) h_NextPartner[(miscaller >> 1) & 1] ^= 1;
  h_Flags |= GF_RACK_AGAIN;
  RackNewGame(GT_BOWLLIARDS);
  // The flag is set only around the racking call and must not reach the next shot.
  h_Flags &= ~GF_RACK_AGAIN;
  // Put back after the rack, which may rewrite the flags.
  h_Flags |= tieBreak;
  // The rules are asked about the game's end only when h_BowlingState is nonzero; at 0 play goes
  // straight on to the next frame.
  if (h_BowlingState == 0 || !g_GameRules->BowlingGameEnd()) {
    h_Flags = (h_Flags & ~GF_BREAK) | GF_PUSH_OUT_AVAILABLE;  // the next shot opens a frame
    return;
  }
  FinishGame(true);
}

// Leaves the balls where they are and spots only the marked ones, but gives the groups back to
// their owner from before the shot. A game already over is not reopened.
void Game::MiscallEightBall() {
  if (h_ResultCode == RC_GAME_OVER) return;
  h_GroupOwner = h_Undo.h_GroupOwner;
  h_Shooter = h_Undo.h_Shooter;
  SpotMarkedBalls();
  links::Camera().MarkChanged();
  links::Players().StatsRestore();
  h_ResultCode = RC_MISCALL;
  h_ResultDetail = 0;
  h_ResultPlayer = h_Shooter;
  links::Players().StatsEndTurn(h_Shooter);
  if (h_TeamPlay == 1) h_NextPartner[(h_Shooter >> 1) & 1] ^= 1;
  h_Shooter = int8_t(NextPlayer(h_Shooter, false));
}

void Game::ApplyMiscall() {
  // Only result codes below 2 can be turned into a miscall.
  if (h_ResultCode >= 2) return;
  // Free practice matches no case, so nothing is restored there, but the displays below are still
  // refreshed.
  const int type = IsFreePractice() ? 0 : h_GameType;
  switch (type) {
    case 1:
      MiscallStraightPool();
      break;
    case 2:
    case 4:
    case 5:
    case 6:
      MiscallNineBall();
      break;
    case 3:
    case 9:
    case 10:
      MiscallRotation();
      break;
    case 8:
    case 12:
      MiscallBankPool();
      break;
    case 13:
      MiscallBowlliards();
      break;
    case 18:
    case 19:
    case 20:
    case 21:
    case 26:
    case 27:
    case 28:
      MiscallEightBall();
      break;
    default:
      break;
  }
  if (links::Careers().IsProTourRunning()) links::Careers().ProTourSnapshotAchievements();
  links::Camera().MarkChanged();
  links::Cues().ChangeTurn();
  links::Status().UpdateAll();
  // Aim aids come back only when the new shooter is not a computer and the trainer isn't running.
  if (!IsComputerShooter() && !links::Trainer().IsRunning()) links::Shell().RestoreAimAids();
  links::Status().ShowShotResult();
}

// ------------------------------------------------------------- owed balls

int Game::SpotMarkedBalls() {
  // Bit i - 1 stands for ball i: a mask of 5 spots balls 1 and 3 and returns 2.
  int count = 0;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 1; i < n && i <= 16; ++i) {
    if ((h_SpotMask >> (i - 1)) & 1) {
      SpotOne(i);
      ++count;
    }
  }
  // Cleared as a whole, including bits beyond the balls in this game, so a second call spots
  // nothing.
  h_SpotMask = 0;
  return count;
}

// Spots the lowest pending ball and stops: pending 110 spots ball 2 and leaves 100. With none
// pending the side owes one more ball, for SpotOwedBalls to collect later, and the answer is
// false.
bool Game::SpotPendingBall(int side) {
  if (!ValidSide(side)) return false;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 1; i < n && i <= 16; ++i) {
    if ((h_PendingSpots[side] >> (i - 1)) & 1) {
      SpotOne(i);
      h_PendingSpots[side] &= uint16_t(~(1u << (i - 1)));
      return true;
    }
  }
  ++h_BallsOwed[side];
  return false;
}

// Pays the debt from pending balls, lowest first, until either runs out. Owing 3 with two pending
// leaves 1 owed and returns false; a side that owes nothing gets true at once.
bool Game::SpotOwedBalls(int side) {
  if (!ValidSide(side)) return false;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 1; i < n && i <= 16 && h_BallsOwed[side] > 0; ++i) {
    if ((h_PendingSpots[side] >> (i - 1)) & 1) {
      SpotOne(i);
      h_PendingSpots[side] &= uint16_t(~(1u << (i - 1)));
      --h_BallsOwed[side];
    }
  }
  return h_BallsOwed[side] == 0;
}

int Game::CountPendingSpots(int side) const {
  if (!ValidSide(side)) return 0;
  int count = 0;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 1; i < n && i <= 16; ++i)
    if ((h_PendingSpots[side] >> (i - 1)) & 1) ++count;
  return count;
}
