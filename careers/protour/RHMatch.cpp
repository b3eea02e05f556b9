/*
 * Holds and plays out one match between two sides, whose game records sit in two vectors of equal
 * length, so one index names the same game in both. Init sizes these vectors and must come before
 * play; Start then clears them and draws who breaks first. Games come in through RecordGameWon or
 * are generated by Simulate, which hands points races to SimulatePoints. These paths and a bye all
 * end in MarkOver, which frees both opponents. Achievements are evaluated only by the two
 * simulating methods.
 */
#include "careers/protour/RHMatch.h"

#include <algorithm>
#include <cstdlib>

#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHOpponent.h"
#include "careers/protour/RHSeason.h"
#include "engine/math/geRandom.h"

void RHMatch::Init(int game, int raceTo, int pointsTarget, bool winnerBreaks, int tour, int side) {
  m_game = game;
  m_raceTo = raceTo;
  m_pointsTarget = pointsTarget;
  m_winnerBreaks = winnerBreaks ? 1 : 0;
  m_tourIndex = tour;
  m_bracket = side;
  // The longest race is level one short of the target and then a decider: a race to 9 can reach
  // 8-8, so 17 records are needed.
  m_maxGames = 2 * raceTo - 1;
  const size_t games = static_cast<size_t>(std::max(0, m_maxGames));
  m_games1.assign(games, RHGameRecord());
  m_games2.assign(games, RHGameRecord());
  ClearGames();
}

void RHMatch::ClearGames() {
  m_over = 0;
  m_settled = 0;
  m_score1 = m_score2 = 0;
  for (std::vector<RHGameRecord>* games : {&m_games1, &m_games2})
    for (RHGameRecord& g : *games) {
      // Who broke is the one thing a clear keeps; the rest of the record returns to its defaults.
      const uint8_t broke = g.broke;
      g = RHGameRecord();
      g.broke = broke;
    }
}

namespace {

// A random integer from 0 to 32766.
int R() { return static_cast<int>(RandomFloat() * 32767.0); }

constexpr int kWinMatch = 36, kTotalMatches = 37, kWhitewash = 38;

}  // namespace

// One shared record serves every id without an opponent, so callers can read a skill without a
// null test. A write to it shows up for all of them.
RHOpponent* RHMatch::StandBy() {
  static RHOpponent standBy = [] {
    RHOpponent o;
    o.computer = 2;
    return o;
  }();
  return &standBy;
}

RHOpponent* RHMatch::OpponentFor(int id) const {
  if (id < 0 || !m_opponents || id >= kSeasonOpponentSlots) return StandBy();
  return &m_opponents[id];
}

void RHMatch::Start() {
  // Negative ids are skipped, or the flag would land on the shared stand-by record.
  for (int id : {m_player1, m_player2})
    if (id >= 0) OpponentFor(id)->in_match = 1;
  ClearGames();
  const bool first = R() % 100 > 50;
  if (!m_games1.empty()) {
    m_games1[0].broke = first ? 1 : 0;
    m_games2[0].broke = first ? 0 : 1;
  }
}

void RHMatch::MarkOver() {
  m_over = 1;
  for (int id : {m_player1, m_player2})
    if (id >= 0) OpponentFor(id)->in_match = 0;
}

// Goes by the score alone, so during a match it names the leader; a level score gives -1. For a
// resolved bye GetLoser returns the bye's -2.
int RHMatch::GetWinner() const {
  if (m_score1 > m_score2) return m_player1;
  if (m_score2 > m_score1) return m_player2;
  return -1;
}

int RHMatch::GetLoser() const {
  if (m_score1 > m_score2) return m_player2;
  if (m_score2 > m_score1) return m_player1;
  return -1;
}

// A points race is kept in game 0, and m_score1 holds just the 0 or 1 for winning it, so the
// points come from the record.
int RHMatch::GetScore1() const {
  if (IsPointsRace() && !m_games1.empty()) return m_games1[0].points;
  return m_score1;
}

int RHMatch::GetScore2() const {
  if (IsPointsRace() && !m_games2.empty()) return m_games2[0].points;
  return m_score2;
}

// Any id other than player 1's selects player 2's records. The pointer refers into the vector, so
// don't hold it across Init.
RHGameRecord* RHMatch::GetGameRecord(int id, int g) {
  std::vector<RHGameRecord>& games = id == m_player1 ? m_games1 : m_games2;
  if (g < 0 || g >= static_cast<int>(games.size())) return nullptr;
  return &games[static_cast<size_t>(g)];
}

bool RHMatch::IsPlayer1Human() const {
  // m_player1 is an index into the opponents, so the human is recognised by the id stored in that
  // entry.
  return m_player1 >= 0 && m_season && OpponentFor(m_player1)->id == m_season->m_playerID;
}

bool RHMatch::IsPlayer2Human() const {
  return m_player2 >= 0 && m_season && OpponentFor(m_player2)->id == m_season->m_playerID;
}

// Call once per game, as each call adds to the score, and store the points first, because the
// scoreless flag is read from them.
void RHMatch::RecordGameWon(int g, bool threeFouls, bool first) {
  if (g < 0 || g >= m_maxGames) return;
  RHGameRecord& w = (first ? m_games1 : m_games2)[static_cast<size_t>(g)];
  RHGameRecord& l = (first ? m_games2 : m_games1)[static_cast<size_t>(g)];
  w.won = 1;
  l.won = 0;
  w.played = l.played = 1;
  if (threeFouls) w.threeFoulWin = 1;
  if (l.points == 0) {
    w.opponentScoreless = 1;
    l.opponentScoreless = 0;
  }
  int32_t& score = first ? m_score1 : m_score2;
  if (++score == m_raceTo) MarkOver();
}

void RHMatch::RecordGameWon1(int g, bool threeFouls) { RecordGameWon(g, threeFouls, true); }
void RHMatch::RecordGameWon2(int g, bool threeFouls) { RecordGameWon(g, threeFouls, false); }

// An id of -2 is a bye. Returns true once the slot is settled as a full-score win for the other
// side.
bool RHMatch::ResolveBye() {
  bool firstIsBye = m_player1 == -2;
  if (!firstIsBye && m_player2 != -2) return false;
  // With two byes player 2 takes the slot.
  std::vector<RHGameRecord>& loser = firstIsBye ? m_games1 : m_games2;
  std::vector<RHGameRecord>& winner = firstIsBye ? m_games2 : m_games1;
  (firstIsBye ? m_score1 : m_score2) = 0;
  (firstIsBye ? m_score2 : m_score1) = m_raceTo;
  // Every record is marked played, not just the first m_raceTo of them.
  for (RHGameRecord& g : loser) {
    g.played = 1;
    g.won = 0;
    g.opponentScoreless = 0;
  }
  for (RHGameRecord& g : winner) {
    g.played = 1;
    g.won = 1;
    g.opponentScoreless = 1;
  }
  MarkOver();
  return true;
}

void RHMatch::SimulateGameExtras(int i, bool firstWon, double p) {
  RHGameRecord& w = (firstWon ? m_games1 : m_games2)[static_cast<size_t>(i)];
  RHGameRecord& l = (firstWon ? m_games2 : m_games1)[static_cast<size_t>(i)];
  const int skill = (firstWon ? GetOpponent1() : GetOpponent2())->skill_level;
  // A run between half the points and just under them: 60 points give 30 to 59. Below 2 points it
  // gives 0, which avoids a modulo by zero.
  auto bestRun = [](int points) {
    const int half = points / 2;
    return half > 0 ? half + R() % half : 0;
  };
  switch (m_game) {
    case 0:
    case 1: {
      const int a = R() % 100, b = R() % 100, c = R() % 100;
      // A winner of skill 90 passes for rolls 0 to 49, about half the time. Passing without having
      // broken sets nothing and still rules out the other two outcomes.
      if (skill - 40 > a) {
        if (w.broke) w.breakAndRun = 1;
      } else if (m_game == 0 && b < 4) {
        if (w.broke) w.goldenBreak = 1;
      } else if (c < p - 70) {
        w.threeFoulWin = 1;
      }
      break;
    }
    case 2: {
      int wp, lp;
      if (R() % 2 == 0) {
        wp = 60 + R() % 20;
        lp = R() % wp - 1;
      } else {
        // At most 147, so the divisor below is at least 1 and the two totals never pass 147: a
        // winner on 100 leaves the loser 0 to 47.
        wp = 80 + R() % 68;
        lp = R() % (148 - wp);
      }
      w.points = wp;
      l.points = lp;
      w.highRun = bestRun(wp);
      l.highRun = bestRun(lp);
      break;
    }
    case 6: {
      // A target of 0 would make the modulo below divide by zero.
      if (m_pointsTarget < 1) break;
      w.points = m_pointsTarget;
      l.points = R() % m_pointsTarget;
      w.highRun = bestRun(w.points);
      l.highRun = bestRun(l.points);
      break;
    }
    default:
      break;
  }
}

void RHMatch::Simulate(int progress) {
  if (m_over) return;
  if (IsPointsRace()) {
    SimulatePoints(progress);
    return;
  }
  const int played = m_score1 + m_score2;
  int limit = m_maxGames;
  if (progress != -1) {
    const int t = R() % 5 + progress - 2;
    limit = t > played ? t - played : t;
    if (limit + played > m_maxGames) limit = m_maxGames;
  }
  // Returning here keeps a walkover out of the achievements.
  if (ResolveBye()) return;
  // Player 1's chance of a game in percent: skills 90 and 70 give 20 / 200 * 100 + 50 = 60.
  const double p = (GetOpponent1()->skill_level - GetOpponent2()->skill_level) / 200.0 * 100.0 + 50.0;
  for (int i = 0; i < limit && i < m_maxGames; ++i) {
    RHGameRecord& g1 = m_games1[static_cast<size_t>(i)];
    RHGameRecord& g2 = m_games2[static_cast<size_t>(i)];
    // Games already on record are kept, so a partly played match can be continued.
    if (g1.played || g2.played) continue;
    g1.played = g2.played = 1;
    const bool firstWon = R() % 100 < p;
    (firstWon ? g1 : g2).won = 1;
    (firstWon ? g2 : g1).won = 0;
    ++(firstWon ? m_score1 : m_score2);
    SimulateGameExtras(i, firstWon, p);
    if (i < m_maxGames - 1) {
      // The next breaker is set before that game is simulated, since its extras depend on who
      // broke. Without winner breaks, the break alternates.
      const bool firstBreaks = m_winnerBreaks ? firstWon : !g1.broke;
      m_games1[static_cast<size_t>(i) + 1].broke = firstBreaks ? 1 : 0;
      m_games2[static_cast<size_t>(i) + 1].broke = firstBreaks ? 0 : 1;
    }
    if (m_score1 == m_raceTo || m_score2 == m_raceTo) {
      MarkOver();
      break;
    }
  }
  EvaluateAchievements();
}

// Progress is measured in the points of both sides together. With -1 the total is twice the
// target, enough for one side to get there; progress 40 aims at a total of 20 to 59.
void RHMatch::SimulatePoints(int progress) {
  if (m_over || m_games1.empty()) return;
  RHGameRecord& g1 = m_games1[0];
  RHGameRecord& g2 = m_games2[0];
  const int scored = g1.points + g2.points;
  const int target =
      progress == -1 ? 2 * m_pointsTarget : static_cast<int>(RandomFloat() * progress) + progress / 2;
  if (target < scored) return;
  const int n = target - scored;
  // The bye test comes first, so a bye is settled even when there are no points to add.
  if (ResolveBye() || n == 0 || g1.played) return;
  const double e = SkillEdge(GetOpponent1()->skill_level, GetOpponent2()->skill_level);
  // Turns the signed edge into player 1's share: 0.6 stays 0.6, and -0.6 becomes 0.4. With 200
  // points to share and r at 0.1, a 0.6 share yields about 140 against 60.
  const double a = e >= 0 ? e : 1 + e;
  const double b = 1 - a;
  const double r = (2.0 * RandomFloat() - 1.0) * 0.3;
  const int gain1 = static_cast<int>(n * (r + a));
  const int gain2 = static_cast<int>(n * (b - r));
  g1.points += gain1;
  g2.points += gain2;
  if (gain1 > g1.highRun) g1.highRun = gain1;
  if (gain2 > g2.highRun) g2.highRun = gain2;
  const int t = m_pointsTarget;
  if (g1.points >= t || g2.points >= t) {
    const bool firstWon = g1.points >= g2.points;
    RHGameRecord& w = firstWon ? g1 : g2;
    RHGameRecord& l = firstWon ? g2 : g1;
    // Exactly one side may stand on the target: 100-100 in a race to 100 becomes 100-99, with
    // player 1 winning the tie.
    w.points = t;
    if (l.points >= t) l.points = t - 1;
    w.won = 1;
    g1.played = g2.played = 1;
    (firstWon ? m_score1 : m_score2) = 1;
    MarkOver();
  }
  EvaluateAchievements();
}

// The stronger side's share, negative when that is b. A gap of 20 gives 0.6, and gaps of 50 or
// more stop at 0.75.
double RHMatch::SkillEdge(int a, int b) {
  const int d = std::min(std::abs(a - b), 50);
  const double v = 0.5 + 0.005 * d;
  return a < b ? -v : v;
}

void RHMatch::EvaluateAchievements() {
  const bool first = IsPlayer1Human();
  if (!first && !IsPlayer2Human()) return;
  if (!m_achievements) return;
  const int mine = first ? m_score1 : m_score2;
  const int theirs = first ? m_score2 : m_score1;
  if (mine > theirs) {
    m_achievements->Unlock(kWinMatch, m_game, m_tourIndex);
    m_achievements->Increment(kTotalMatches, m_game, m_tourIndex);
  }
  if (IsPointsRace()) {
    // The score says nothing about a shutout in a points race, so the opponent's points decide it.
    const RHGameRecord& other = (first ? m_games2 : m_games1)[0];
    if (mine == m_raceTo && other.points == 0) m_achievements->Unlock(kWhitewash, m_game, m_tourIndex);
  } else if (mine == m_raceTo && theirs == 0) {
    m_achievements->Unlock(kWhitewash, m_game, m_tourIndex);
  }
}
