// Bowlliards: ten frames of two innings on a rack of ten pins; a strike or a
// spare earns the next rolls again, and the tenth frame's strikes and spare
// earn fresh racks. The frame number of a side is kept in h_BallsOwed and the
// pins of the inning in h_GameGoal.
#include <cstdint>

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/PlayersLink.h"
#include "match/rules/GameRules.h"
#include "match/rules/RuleHelpers.h"
#include "match/rules/RulesLink.h"

using rules::BIH_HEAD;
using rules::CueLeft;
using rules::ObjectOffTable;

namespace {

constexpr uint32_t BW_OPENING = 0x8;     // the next shot opens a frame; its balls do not count
constexpr uint32_t BW_TIE_BREAK = 0x10;  // a tie-break frame is being played
constexpr int32_t kFrames = 10;
constexpr uint32_t kPins = 0x3ff;  // balls 1 to 10

bool PinsCleared() { return (g_Game->ObjectBallsOnTable() & kPins) == 0; }

void AddToFrame(BowlFrame& f, int32_t side, int32_t pins) {
  Game& g = *g_Game;
  f.total = static_cast<int16_t>(f.total + pins);
  g.h_Score[side] = static_cast<int16_t>(g.h_Score[side] + pins);
}

// The sides that still play: every player slot in play (both teams in team play).
bool SideInPlay(int32_t side) {
  const Game& g = *g_Game;
  const int32_t slot = g.h_TeamPlay != 0 ? 2 * side : side;
  return g.h_TeamPlay != 0 || links::Players().PlayStatus(slot) == PLAY_IN;
}

}  // namespace

bool GameRules::BowlingFrame(int32_t pins) {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  link.StatsBallsMade(pins);
  const int32_t side = g.SideOf(g.h_Shooter);
  BowlFrame* frame = g.CurrentBowlFrame(side);
  if (frame == nullptr) return false;
  BowlFrame& f = *frame;
  const int32_t number = g.h_BallsOwed[side];
  int32_t roll = 0;
  while (roll < 3 && BowlRoll(f, roll) >= 0) ++roll;
  if (roll == 3) roll = 2;  // a full record from a damaged sheet: the last roll again
  bool ended = false, extraRack = false;
  uint8_t flags = BowlFlags(f);

  SetBowlRoll(f, roll, pins);
  if (number < kFrames - 1) {
    if (roll == 0) {
      if (pins == 10) {
        flags |= BOWL_STRIKE;
        SetBowlBonus(f, 2);
        link.StatsStrike();
        ended = true;
      }
    } else {
      if (BowlRoll(f, 0) + pins == 10) {
        flags |= BOWL_SPARE;
        SetBowlBonus(f, 1);
        link.StatsSpare();
      } else {
        SetBowlBonus(f, 0);
      }
      ended = true;
    }
  } else if (roll == 0) {
    // The tenth frame, and every tie-break frame.
    if (pins == 10) {
      flags |= BOWL_STRIKE;
      link.StatsStrike();
      extraRack = true;
    }
  } else if (roll == 1) {
    if (BowlRoll(f, 0) == 10) {
      if (pins == 10) {
        flags |= BOWL_SECOND_STRIKE;
        link.StatsStrike();
        extraRack = true;
      }
    } else if (PinsCleared()) {
      flags |= BOWL_SPARE;
      link.StatsSpare();
      extraRack = true;
    } else {
      SetBowlBonus(f, 0);
      ended = true;
    }
  } else {
    if (BowlRoll(f, 0) == 10 && !(flags & BOWL_SECOND_STRIKE) && PinsCleared()) {
      flags |= BOWL_SPARE;
      link.StatsSpare();
    }
    if (pins == 10) {
      flags |= BOWL_THIRD_STRIKE;
      link.StatsStrike();
    }
    SetBowlBonus(f, 0);
    ended = true;
  }
  SetBowlFlags(f, flags);

  // The pins count for this frame and for the strikes and spares still owed.
  AddToFrame(f, side, pins);
  if (number >= 1) {
    BowlFrame& prev = g.h_FrameSheet[side][number - 1];
    if (BowlBonus(prev) > 0) {
      AddToFrame(prev, side, pins);
      SetBowlBonus(prev, BowlBonus(prev) - 1);
      if (number >= 2) {
        BowlFrame& before = g.h_FrameSheet[side][number - 2];
        if (BowlBonus(before) > 0) {
          AddToFrame(before, side, pins);
          SetBowlBonus(before, BowlBonus(before) - 1);
        }
      }
    }
  }

  g.h_BowlingState = ended ? 1 : 0;
  if (ended) {
    if (BowlRoll(f, 2) < 0) SetBowlRoll(f, 2, 0);
    ++g.h_BallsOwed[side];
    link.StatsEndTurn(g.h_Shooter, GT_BOWLLIARDS, 0, 0);
    g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, false));
  }
  return ended || extraRack;
}

bool GameRules::BowlingGameEnd() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const int32_t sides = g.SideCount();
  int32_t frame = -1;
  for (int32_t s = 0; s < sides && s < kMaxPlayers; ++s) {
    // A player dropped from a tie-break no longer plays frames.
    if (!SideInPlay(s)) continue;
    const int32_t n = g.h_BallsOwed[s];
    if (n < kFrames || (frame >= 0 && n != frame)) return false;
    frame = n;
  }
  if (frame < 0) return false;

  const int32_t players = g.h_PlayerCount > kMaxPlayers ? kMaxPlayers : g.h_PlayerCount;
  if (!(g.h_Flags & BW_TIE_BREAK)) {
    for (int32_t p = 0; p < players; ++p) {
      const int32_t score = g.h_Score[g.SideOf(p)];
      link.StatsPoints(p, score);
      link.StatsBowlingGame(p, score);
    }
  }
  if (!IsTopScoreTied()) {
    int32_t winner = -1, top = -999;
    for (int32_t p = 0; p < players; ++p) {
      if (links::Players().PlayStatus(p) != PLAY_IN) continue;
      const int32_t side = g.SideOf(p);
      int32_t score = g.h_Score[side];
      if (g.h_Handicap.kind == 2 && g.SideOf(g.h_Handicap.player) == side) score += g.h_Handicap.valueA;
      if (score > top) {
        top = score;
        winner = p;
      }
    }
    if (winner < 0) winner = g.h_Shooter;
    g.h_ResultDetail = REASON_WINS;
    g.h_ResultPlayer = static_cast<int8_t>(winner);
    g.h_ResultCode = RESULT_GAME_OVER;
    ++g.h_GamesWon[g.SideOf(winner)];
    links::Players().StatsGameOver(0, 1, g.h_GameType, winner);
    return true;
  }
  // A tie: one more frame for the leaders.
  g.h_Flags |= BW_TIE_BREAK;
  for (int32_t s = 0; s < kMaxPlayers; ++s) {
    g.h_BallsOwed[s] = kFrames;
    BowlFrame& f = g.h_FrameSheet[s][kFrames];
    f.total = 0;
    for (int32_t r = 0; r < 3; ++r) SetBowlRoll(f, r, -1);
    SetBowlFlags(f, 0);
    SetBowlBonus(f, 0);
  }
  DropTrailingPlayers();
  if (links::Players().PlayStatus(g.h_Shooter) != PLAY_IN)
    g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, false));
  return false;
}

void GameRules::BowlliardsRules() {
  Game& g = *g_Game;
  RulesLink& link = links::Rules();
  const int32_t shooter = g.h_Shooter;
  const int32_t side = g.SideOf(shooter);

  // 1.
  if (g.h_ShotFlags & SF_BREAK) {
    g.ResetScores(false);
    g.ResetFrameSheets();
    g.h_ShotFlags |= BW_OPENING;
  }
  // 2.
  g.CopyRailCounts();
  if (g_GameSpot != nullptr) g_GameSpot->SpotJumpedBalls();
  g.CopyShotMasks();
  g.CountAllPocketBalls(nullptr);

  // 3. The opening shot of a frame never scores.
  if (g.h_ShotFlags & BW_OPENING) {
    g.RespotPocketedBalls();
    if (g_GameSpot != nullptr) g_GameSpot->SpotCueBall();
    g.h_ResultDetail = REASON_NONE;
    g.h_FoulStreak[side] = 0;
    g.h_Flags = BIH_HEAD | (g.h_Flags & BW_TIE_BREAK);
    return;
  }

  // 4.
  link.StatsShot(shooter, g.h_GameType);
  const bool cueLeft = CueLeft();
  const bool offTable = ObjectOffTable();
  int32_t reason = -1;   // a foul's reason; -1 none
  bool innings = false;  // the inning ends without a foul
  if (link.ShotClockExpired()) {
    reason = REASON_SHOT_CLOCK;
  } else if (g.h_Pocketed == 0) {
    // 5.
    if (cueLeft)
      reason = REASON_SCRATCH;
    else if (!g.IsLegalFromKitchen())
      reason = REASON_NOT_OUT_OF_KITCHEN;
    else if (offTable)
      reason = REASON_BALL_OFF_TABLE;
    else
      innings = true;
  } else {
    // 6.
    if (!g.IsLegalFromKitchen()) {
      reason = REASON_NOT_OUT_OF_KITCHEN;
    } else if (cueLeft) {
      reason = REASON_SCRATCH;
    } else if (offTable) {
      reason = REASON_BALL_OFF_TABLE;
    } else if (g.IsCallShotRequired() && !g.IsCalledShotMade()) {
      g.h_ResultCode = RESULT_MISCALL;
      g.h_FoulStreak[side] = 0;
      g.RespotPocketedBalls();
      g.CopyShotMasks();
      innings = true;
    } else {
      g.h_GameGoal = static_cast<int16_t>(g.h_GameGoal + g.h_PocketedCount);
      g.h_ResultDetail = REASON_NONE;
      g.h_FoulStreak[side] = 0;
      if (!PinsCleared()) return;  // the inning goes on
      innings = true;
    }
  }

  bool newRack = false;
  if (innings) {
    // 7.
    newRack = BowlingFrame(g.h_GameGoal);
  } else {
    // 8.
    g.h_ResultCode = RESULT_FOUL;
    g.h_ResultDetail = static_cast<uint8_t>(reason);
    if (reason != REASON_SHOT_CLOCK) {
      link.StatsFoul(shooter, g.h_GameType);
      ++g.h_FoulStreak[side];
      g.RespotPocketedBalls();
      g.CopyShotMasks();
    }
    newRack = BowlingFrame(g.h_GameGoal);
    if (!newRack) {
      if (g_GameSpot != nullptr) g_GameSpot->SpotCueBall();
      g.h_Flags = BIH_HEAD | (g.h_Flags & BW_TIE_BREAK);
      if (g_GameSpot != nullptr) g_GameSpot->SpotBallBehindHeadString();
    }
  }
  g.h_GameGoal = 0;
  if (!newRack) return;

  // 9. A new rack.
  const uint32_t tieBreak = g.h_Flags & BW_TIE_BREAK;
  g.RackNewGame(GT_BOWLLIARDS);
  g.h_Flags |= tieBreak;
  if (g.h_BowlingState == 0 || !BowlingGameEnd()) {
    g.h_Flags &= ~SF_BREAK;
    g.h_Flags |= BW_OPENING;
  }
}
