/*
 * Counts what happens at the table into the two match players' records and turns finished games
 * into new ratings. Most hooks go through Counted or Add, which write nothing unless UI_StatsGate
 * agrees and the player is 0 or 1. The turn totals g_StatsTurnBalls and g_StatsTurnPoints grow
 * from call to call until UI_Stats_EndTurn clears them, so a turn's balls and points must be
 * reported before it ends. UI_Stats_GameOver closes the game, rates the players where the match
 * allows it and then writes the database. UI_Stats_Restore puts back only what an earlier
 * UI_Stats_Save copied.
 */
#include "profiles/players/UIStats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"

int g_StatsTurnBalls = 0;
int g_StatsTurnPoints = 0;

namespace {

// Whether the table held 21, 16, 11 or 6 object balls when the turn began (Snooker, Pro Tour).
bool s_Clearance[4] = {};
constexpr int kClearanceBalls[4] = {21, 16, 11, 6};
// Parallel to kClearanceBalls: a turn begun with 11 balls sets s_Clearance[2] and so leads to
// achievement 33.
constexpr int kClearanceAchievement[4] = {35, 34, 33, 32};

// Whole-record copies by slot; s_UndoId holds the player id each was taken from, or -1 when the
// slot had nothing to copy.
UIPlayerInfo s_Undo[kUIPlayerSlots];
int s_UndoId[kUIPlayerSlots] = {-1, -1, -1, -1, -1, -1};

bool IsHuman(int kind) { return kind == 0 || kind == 2 || kind == 4; }
bool IsPub(int c) { return c == 20 || c == 26 || c == 27 || c == 28; }
constexpr int kSnooker = 15;

// Statistics exist for players 0 and 1 only; higher slots give null even when filled.
UIPlayerInfo* SlotRecord(int p) {
  if (p < 0 || p >= 2) return nullptr;
  const UIPlayer& slot = g_UIPlayers[p];
  return slot.id != -1 ? slot.record : nullptr;
}

// The block of code c of player p when the gate lets the hook count.
UIStatBlock* Counted(int p, int c) {
  if (!UI_StatsGate()) return nullptr;
  UIPlayerInfo* r = SlotRecord(p);
  return r ? r->Block(c) : nullptr;
}

void Add(int p, int c, int counter, int n) {
  if (UIStatBlock* b = Counted(p, c)) b->v[counter] += n;
}

bool HumanShooter(ProfilesLink& link) { return IsHuman(link.ShooterKind()); }

int SlotKind(int p) {
  if (p < 0 || p >= kUIPlayerSlots || g_UIPlayers[p].id == -1 || !g_UIPlayers[p].record) return -1;
  return g_UIPlayers[p].record->kind;
}

// A table owner still set at the win means a runout. UI_Stats_Shot gives the table to the breaker,
// and UI_Stats_EndTurn passes it to the next player after a break turn but sets 255, nobody, after
// any other. So the winner either never left the table after the break or won on the visit that
// followed it.
void RunoutCheck(UIPlayerInfo* winner, int c) {
  ProfilesLink& link = links::Profiles();
  if (link.TableOwner() == 255 || link.ResultCode() != 1) return;
  UIStatBlock* b = winner->Block(c);
  if (!b) return;
  ++b->v[STAT_RUNOUTS];
  link.SetRunoutsInRow(link.RunoutsInRow() + 1);
  if (link.TableOwner() == link.Breaker()) ++b->v[STAT_RUNOUTS_FROM_BREAK];
  if (link.ProTourRunning() && HumanShooter(link)) link.ProTourUpdateAchievement(11, b->v[STAT_RUNOUTS]);
}

struct RateSide {
  int own, other;           // ratings before the game
  int played, otherPlayed;  // games played after this one
  int kind;
  bool won;
};

// In 64 bits and held to the ratings' range: a rating read from a damaged
// file must not overflow the sums.
int NewRating(const RateSide& s, bool career) {
  // Example outside a career: a local player rated 1500 beats one rated 1700, with 10 and 20 games
  // played. The divisor is 25 / 2 = 12 and the bonus 200 / 12 = 16. The expectancy is about 0.36,
  // so the change is 32 * 0.64, cut to 20, and the new rating is 1536.
  const int K = career ? 64 : 32;
  const int64_t own = s.own, other = s.other;
  int64_t bonus = 0;
  // UI_Stats_Rate raises negative game counts to 0 first, which keeps this divisor at 7 or more.
  const int64_t divisor = (int64_t(s.played) + 15) / 2;
  if (s.kind == 0 && s.played < 24 && s.won) {
    bonus = (other - own) / divisor;
    if (bonus < 0) bonus = 0;
  } else if (!career && s.played < 24 && !s.won) {
    // The mirror case for a loss: a newer player who loses to a lower-rated one drops further, and
    // losing to a higher-rated one adds no penalty.
    bonus = -((own - other) / divisor);
    if (bonus > 0) bonus = 0;
  }
  double k = K;
  // A result against a newcomer moves an established player less: with 6 games against 13, k falls
  // from 32 to 16.
  if (!career && s.otherPlayed < 12 && s.played > 12) k = K * s.otherPlayed / 12.0;
  const double expectancy = 1.0 / (1.0 + std::pow(10.0, double(other - own) / 800.0));
  const int16_t change = static_cast<int16_t>(k * ((s.won ? 1.0 : 0.0) - expectancy));
  int64_t rating = own + change;
  // The floor of 100 is applied before the bonus, so a loss penalty can still bring the result
  // below it.
  if (rating < 100) rating = 100;
  return int(std::clamp<int64_t>(rating + bonus, kUIRatingMin, kUIRatingMax));
}

}  // namespace

// Decides what STAT_LONG_RUN measures: the run of points or balls kept by the link for these
// codes, runouts in a row for the others. It also decides which hook counts scoring turns.
bool UI_IsPointGame(int c) {
  switch (c) {
    case 1:
    case 3:
    case 9:
    case 11:
    case 15:
    case 16:
    case 17:
    case 22:
    case 23:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}

// Counting needs exactly two players, and a single one of the three masked kind bits is enough to
// stop it.
bool UI_StatsGate() {
  ProfilesLink& link = links::Profiles();
  if (link.StatsSuspended()) return false;
  if (link.PlayerCount() != 2) return false;
  if (link.PlayerKinds() & (0x01u | 0x10u | 0x20u)) return false;
  return !link.CountingBlocked();
}

void UI_Stats_Shot(int p, int c) {
  ProfilesLink& link = links::Profiles();
  if (link.PlayerCount() > 1 && UI_IsPointGame(c)) {
    const int last = link.LastTurnPlayer();
    // The previous player's run is cleared only now, at the next shot, so it can still be read
    // after the turn ended. This happens even when the gate is closed.
    if (last >= 0) link.SetRun(last, 0);
  }
  UIStatBlock* b = Counted(p, c);
  if (!b) return;
  ++b->v[STAT_SHOTS];
  if (link.BreakShot()) {
    ++b->v[STAT_BREAKS];
    link.SetTableOwner(link.Shooter());
  }
}

void UI_Stats_EndTurn(int p, int c, bool keepRun, bool skip) {
  ProfilesLink& link = links::Profiles();
  // Recorded before the skip and gate tests because UI_Stats_Shot needs it to clear the run. In
  // team play, players 2 and 3 both become side 1.
  link.SetLastTurnPlayer(link.TeamPlay() ? p / 2 : p);
  if (skip) return;
  if (!UI_StatsGate()) {
    // With a single player UI_Stats_Shot does not clear the run, so it is done here.
    if (link.PlayerCount() < 2 && UI_IsPointGame(c)) link.SetRun(p, 0);
    return;
  }
  UIPlayerInfo* r = SlotRecord(p);
  UIStatBlock* b = r ? r->Block(c) : nullptr;
  if (!b) return;
  ++b->v[STAT_TURNS];
  if (UI_IsPointGame(c)) {
    b->v[STAT_LONG_RUN] = std::max(b->v[STAT_LONG_RUN], link.Run(p));
  } else {
    b->v[STAT_LONG_RUN] = std::max(b->v[STAT_LONG_RUN], link.RunoutsInRow());
    if (!keepRun) link.SetRunoutsInRow(0);
    // Only the player who follows a break turn can still run out; after any other turn the table
    // has no owner.
    link.SetTableOwner(link.BreakShot() ? link.NextPlayer(link.Shooter()) : 255);
  }
  g_StatsTurnBalls = 0;
  g_StatsTurnPoints = 0;
  if (!link.ProTourRunning()) return;
  const int q = link.NextPlayer(p);
  if (q >= 0 && q < link.PlayerCount() && IsHuman(SlotKind(q))) {
    if (c == kSnooker) {
      const int balls = link.BallsOnTable();
      // Taken as the turn passes to a human, so the flags describe the table that player starts
      // with; UI_Stats_Points reads them when the table is empty.
      for (int i = 0; i < 4; ++i) s_Clearance[i] = balls == kClearanceBalls[i];
    } else if (!IsPub(c) && link.FoulCode() == 52) {
      link.ProTourUpdateAchievement(13, 1);
      link.ProTourIncAchievement(14);
    }
  } else if (IsHuman(SlotKind(p))) {
    link.ProTourCheckSafety();
  }
}

void UI_Stats_UndoTurn(int p, int c) { Add(p, c, STAT_TURNS, -1); }

void UI_Stats_BallsMade(int p, int c, int n) {
  UIStatBlock* b = Counted(p, c);
  if (!b) return;
  ProfilesLink& link = links::Profiles();
  b->v[STAT_BALLS_MADE] += n;
  // Tested before the total grows, so calls with 2 and then 1 balls make one scoring turn and a
  // total of 3. Point games leave this to UI_Stats_Points.
  if (g_StatsTurnBalls == 0 && n > 0 && !UI_IsPointGame(c)) ++b->v[STAT_SCORING_TURNS];
  g_StatsTurnBalls += n;
  if (link.BreakShot()) {
    b->v[STAT_BALLS_ON_BREAK] += n;
    ++b->v[STAT_BREAKS_MADE_BALL];
  }
  if (!link.ProTourRunning() || !HumanShooter(link)) return;
  if (c == kSnooker) link.ProTourUpdateAchievement(22, g_StatsTurnBalls);
  link.ProTourUpdateAchievement(0, g_StatsTurnBalls);
  // The shot-kind achievements below apply only when exactly one ball was pocketed.
  if (link.PocketedCount() != 1) return;
  // Bank, safety, carom, combo, billiard, masse: the first that holds.
  static constexpr int kKinds[6][2] = {{0, 3}, {1, 6}, {2, 2}, {3, 1}, {4, 4}, {5, 8}};
  for (const auto& k : kKinds)
    if (link.ShotKind(k[0])) {
      link.ProTourUpdateAchievement(k[1], 0);
      break;
    }
  if (c == kSnooker || IsPub(c)) return;
  if (link.ShotKind(6)) link.ProTourUpdateAchievement(7, 0);
  if (c == 1)
    for (int a = 17; a <= 21; ++a) link.ProTourUpdateAchievement(a, g_StatsTurnBalls);
}

void UI_Stats_NotAttempt(int p, int c) { Add(p, c, STAT_NON_ATTEMPTS, 1); }

void UI_Stats_Foul(int p, int c) {
  UIStatBlock* b = Counted(p, c);
  if (!b) return;
  ++b->v[STAT_FOULS];
  if (links::Profiles().BreakShot()) ++b->v[STAT_BREAK_FOULS];
}

void UI_Stats_Points(int p, int c, int n) {
  UIStatBlock* b = Counted(p, c);
  if (!b) return;
  b->v[STAT_POINTS] += n;
  // The first positive score of a turn counts it as scoring, so this test must precede the
  // addition.
  if (g_StatsTurnPoints == 0 && n > 0) ++b->v[STAT_SCORING_TURNS];
  g_StatsTurnPoints += n;
  ProfilesLink& link = links::Profiles();
  if (!link.ProTourRunning() || !HumanShooter(link) || c != kSnooker || link.ResultCode() != 0) return;
  for (int a = 25; a <= 31; ++a) link.ProTourUpdateAchievement(a, g_StatsTurnPoints);
  const uint32_t flags = link.SnookerFlags();
  if ((flags & 0x08) && !(flags & 0x10)) link.ProTourUpdateAchievement(23, g_StatsTurnPoints);
  if (link.BallsOnTable() == 0)
    for (int i = 0; i < 4; ++i)
      if (s_Clearance[i]) link.ProTourUpdateAchievement(kClearanceAchievement[i], g_StatsTurnPoints);
}

void UI_Stats_MoneyBallShot(int p, int c) { Add(p, c, STAT_MONEY_BALLS_SHOT, 1); }
void UI_Stats_MoneyBallMade(int p, int c) { Add(p, c, STAT_MONEY_BALLS_MADE, 1); }

void UI_Stats_BreakMoneyBall(int p, int c) {
  UIStatBlock* b = Counted(p, c);
  if (!b) return;
  ++b->v[STAT_BREAK_MONEY_BALLS];
  ProfilesLink& link = links::Profiles();
  if (link.ProTourRunning() && HumanShooter(link)) {
    link.ProTourUpdateAchievement(15, 1);
    link.ProTourIncAchievement(16);
  }
}

void UI_Stats_ComboShot(int p, int c) { Add(p, c, STAT_COMBO_SHOTS, 1); }
void UI_Stats_CaromShot(int p, int c) { Add(p, c, STAT_CAROM_SHOTS, 1); }
void UI_Stats_BilliardShot(int p, int c) { Add(p, c, STAT_BILLIARD_SHOTS, 1); }
void UI_Stats_BankShot(int p, int c) { Add(p, c, STAT_BANK_SHOTS, 1); }
void UI_Stats_KickShot(int p, int c) { Add(p, c, STAT_KICK_SHOTS, 1); }
void UI_Stats_CaromPoints(int p, int c, int n) { Add(p, c, STAT_CAROM_POINTS, n); }
// Cribbages share the money-ball counters, so what those two counters mean depends on the game
// code of the block.
void UI_Stats_CribbagesMade(int p, int c, int n) { Add(p, c, STAT_MONEY_BALLS_MADE, n); }
void UI_Stats_CribbageChances(int p, int c, int n) { Add(p, c, STAT_MONEY_BALLS_SHOT, n); }
void UI_Stats_Strike(int p, int c) { Add(p, c, STAT_STRIKES, 1); }
void UI_Stats_Spare(int p, int c) { Add(p, c, STAT_SPARES, 1); }

void UI_Stats_BowlingGame(int p, int c) {
  UIStatBlock* b = Counted(p, c);
  if (!b) return;
  const int score = links::Profiles().BowlingScore(p);
  if (score == 300) ++b->v[STAT_PERFECT_GAMES];
  b->v[STAT_BOWLING_HIGH_GAME] = std::max(b->v[STAT_BOWLING_HIGH_GAME], score);
}

void UI_Stats_SecondBallChance(int p, int c) { Add(p, c, STAT_SECOND_BALL_CHANCES, 1); }
void UI_Stats_SecondBallPoints(int p, int c, int n) { Add(p, c, STAT_SECOND_BALL_POINTS, n); }

// Expects games played to include the game being rated, and does not check the gate itself.
void UI_Stats_Rate(UIPlayerInfo* a, UIPlayerInfo* b, int c, int winner, bool career) {
  UIStatBlock* ba = a->Block(c);
  UIStatBlock* bb = b->Block(c);
  if (!ba || !bb) return;
  ba->v[STAT_GAMES_PLAYED] = std::max(0, ba->v[STAT_GAMES_PLAYED]);
  bb->v[STAT_GAMES_PLAYED] = std::max(0, bb->v[STAT_GAMES_PLAYED]);
  // Both ratings are read before either is written, so b is rated against a's rating from before
  // the game.
  const int ra = ba->v[STAT_RATING], rb = bb->v[STAT_RATING];
  const int pa = ba->v[STAT_GAMES_PLAYED], pb = bb->v[STAT_GAMES_PLAYED];
  ba->v[STAT_RATING] = NewRating({ra, rb, pa, pb, a->kind, winner == 0}, career);
  // A computer player in second place keeps its rating.
  if (b->kind != 1) bb->v[STAT_RATING] = NewRating({rb, ra, pb, pa, b->kind, winner == 1}, career);
}

void UI_Stats_GameOver(UIPlayerInfo* a, UIPlayerInfo* b, int c, int winner) {
  if (!UI_StatsGate() || !a || !b) return;
  UIStatBlock* ba = a->Block(c);
  UIStatBlock* bb = b->Block(c);
  if (!ba || !bb) return;
  ProfilesLink& link = links::Profiles();
  if (UI_IsPointGame(c)) {
    ba->v[STAT_LONG_RUN] = std::max(ba->v[STAT_LONG_RUN], link.Run(0));
    bb->v[STAT_LONG_RUN] = std::max(bb->v[STAT_LONG_RUN], link.Run(1));
  } else if (winner == 0 || winner == 1) {
    RunoutCheck(winner == 0 ? a : b, c);
  }
  // Raised before UI_Stats_Rate, which works with the counts after this game. A winner other than
  // 0 or 1 adds a game played to both and a win to neither.
  ++ba->v[STAT_GAMES_PLAYED];
  ++bb->v[STAT_GAMES_PLAYED];
  if (winner == 0) ++ba->v[STAT_GAMES_WON];
  if (winner == 1) ++bb->v[STAT_GAMES_WON];
  const bool career = link.MoneyCareerExists();
  const int handicap = link.HandicapType();
  // These matches keep their counters but are not rated, and the return also skips the database
  // write below.
  if ((link.HandicappedTourney() && c == 1) || handicap == 3 || handicap == 4 || handicap == 6 ||
      (handicap == 2 && !career) || link.OnlineMatch())
    return;
  if (link.ProTourRunning() && winner == 0) {
    link.ProTourUpdateAchievement(10, 1);
    if (link.ProTourAchievementAvailable(12)) link.ProTourIncAchievement(12);
  }
  UI_Stats_Rate(a, b, c, winner, career);
  UI_Write_Database();
}

// Copies by value, so later counting does not touch the saved records. Slots without a player are
// marked -1 and cannot be restored from an older copy.
void UI_Stats_Save() {
  for (int i = 0; i < kUIPlayerSlots; ++i) {
    const UIPlayer& slot = g_UIPlayers[i];
    s_UndoId[i] = -1;
    if (!slot.record || slot.id == -1) continue;
    s_Undo[i] = *slot.record;
    s_UndoId[i] = slot.id;
  }
}

void UI_Stats_Restore() {
  if (!UI_StatsGate()) return;
  for (int p = 0; p < 2; ++p) {
    UIPlayerInfo* r = SlotRecord(p);
    // Only a copy taken of this very player goes back.
    if (!r || s_UndoId[p] != g_UIPlayers[p].id) continue;
    // Only the statistics go back, for all game codes at once; name, cues and kind keep their
    // current values.
    std::memcpy(r->stats, s_Undo[p].stats, sizeof(r->stats));
  }
}

void UI_Stats_SettleTurn(int c) {
  ProfilesLink& link = links::Profiles();
  if (!UI_StatsGate()) return;
  const int s = link.Shooter();
  if ((s != 0 && s != 1) || !IsHuman(SlotKind(s))) return;
  // Ends the human shooter's open turn first; the frames and points since the undo are then added
  // directly, without counting a scoring turn.
  UI_Stats_EndTurn(s, c, false, false);
  for (int p = 0; p < 2; ++p) {
    UIPlayerInfo* r = SlotRecord(p);
    UIStatBlock* b = r ? r->Block(c) : nullptr;
    if (!b) continue;
    b->v[STAT_GAMES_WON] += link.FramesWonSinceUndo(p);
    b->v[STAT_POINTS] += link.PointsSinceUndo(p);
  }
}

// The sign tells which side is stronger: 1500 against 1300 gives about 0.715, the reverse about
// -0.715, not 0.285. Equal ratings give 0.5, and gaps above 500 count as 500.
double UI_WinExpectancy(int a, int b) {
  const int d = std::min(std::abs(a - b), 500);
  const float x = static_cast<float>(d) / 500.0f;
  const float p = std::pow(10.0f, x);
  const float inv = 1.0f / (p + 1.0f);
  const float result = 1.0f - inv;
  return a < b ? -result : result;
}

int UI_CalcHandicap(int a, int b, int ignored, int n, int cap) {
  (void)ignored;
  if (n < 2 || a == b) return 0;
  const int hi = std::max(a, b);
  int lo = std::min(a, b);
  if (hi - lo > 500) lo = hi - 500;
  const double e = std::min(UI_WinExpectancy(hi, lo), 0.9);
  int h = 0;
  // Searches downwards for the largest k that passes. For 1500 against 1300 and n = 5, k = 3 gives
  // 0.715 * 7 = 5.0, not above 5.5, while k = 2 gives 0.715 * 8 = 5.7, so h is 2. With a and b
  // swapped it is -2.
  for (int k = n - 1; k >= 1; --k)
    if (e * (2 * n - k) > n + 0.5) {
      h = k;
      break;
    }
  if (a < b) h = -h;
  if (cap > 0 && h > cap) h = cap;
  return h;
}
