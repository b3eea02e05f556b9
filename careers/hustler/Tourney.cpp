/*
 * Runs a knockout bracket, single or double elimination, in which one human meets drawn opponents
 * and the other matches are simulated. The matches sit in one array ordered round by round, which
 * is how a round's matches are found. Start draws the field and launches the human's first match.
 * MatchFinished records each result, PlayRound simulates the others and moves players on, and then
 * the next human match starts or PlayRemaining completes the bracket. EndTourney hands the place
 * to the career. These steps share the current round, current match and mode, where mode 0 means
 * no tournament is running.
 */
#include "careers/hustler/Tourney.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "careers/hustler/CareerPlay.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/strings/geStrings.h"
#include "opponent/OpponentProfile.h"
#include "physics/table/TableData.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIStats.h"

Tourney* g_Tourney = nullptr;

namespace {

const geLang kLang;
const char* Text(const char* s) { return kLang.GetText(s); }

// A roster of -1 alone is not enough: an empty seat has it too, but its id is also -1.
bool IsHuman(int16_t roster, int16_t id) { return roster == -1 && id != -1; }

int Log2(int n) {
  int r = 0;
  while ((n >> (r + 1)) > 0) ++r;
  return r;
}

}  // namespace

// The tournament's own table until a start brings one: the first room's
// default table with the easiest preset.
Tourney::Tourney() { g_TableData.SetupTableSettings(&m_settings.table, 0, 0, "DefaultTable"); }

Tourney::~Tourney() {
  delete[] m_matches;
  delete[] m_candidates;
}

bool Tourney::IsPointsGame(int t) { return t == 1 || t == 16 || t == 17 || t == 23 || t == 24 || t == 25; }

// Both ends are included. For 0 to 3 the factor is 3.99, so even a draw of 1.0 stays at 3. The top
// value comes up slightly less often than the others.
int Tourney::RandomInRange(int lo, int hi) {
  return lo + static_cast<int>(RandomFloat() * (static_cast<float>(hi - lo) + 0.99f));
}

int Tourney::Rating(int id, int gameType) {
  const UIPlayerInfo* r = id >= 0 ? UI_GetPlayerRecord(id) : nullptr;
  const UIStatBlock* b = r ? r->Block(gameType) : nullptr;
  return b ? b->v[STAT_RATING] : 0;
}

// ---------------------------------------------------------------- the bracket

void Tourney::SetBracketShape(int players, int format, int noSecondFinal) {
  m_numPlayers = players;
  m_format = format;
  m_noSecondFinal = noSecondFinal;
  BuildBracket();
}

// Discards the old matches and lays out empty ones in round order. Eight players in double
// elimination give winners rounds 0 to 2 with 4, 2 and 1 matches, losers rounds 3 to 6 with 2, 2,
// 1 and 1, final 7 and second final 8: 15 matches, or 14 without the second final.
void Tourney::BuildBracket() {
  delete[] m_matches;
  m_matches = nullptr;
  const int n = m_numPlayers;
  const int R = Log2(n);
  m_numRounds = R;
  if (m_format == 1) {
    m_numMatches = m_noSecondFinal ? 2 * n - 2 : 2 * n - 1;
    m_firstLosersRound = R;
    m_numLosersRounds = 2 * R - 2;
    m_finalRound = 3 * R - 2;
  } else {
    m_numMatches = n - 1;
  }
  if (m_numMatches <= 0) {
    m_numMatches = 0;
    return;
  }
  m_matches = new TourneyMatch[m_numMatches];
  int i = 0;
  auto add = [&](int round, int count) {
    for (int s = 0; s < count && i < m_numMatches; ++s, ++i) {
      TourneyMatch& m = m_matches[i];
      // Filling with 0xFF bytes sets the 16-bit fields to -1, the value that marks an empty seat
      // and an undecided match everywhere else.
      std::memset(&m, 0xFF, sizeof m);
      m.round = static_cast<int16_t>(round);
      m.slot = static_cast<int16_t>(s);
    }
  };
  for (int k = 0; k < R; ++k) add(k, n >> (k + 1));
  if (m_format == 1) {
    for (int d = 0; d < 2 * R - 2; ++d) {
      int count;
      GetRoundStart(R + d, &count);
      add(R + d, count);
    }
    add(m_finalRound, 1);
    if (!m_noSecondFinal) add(m_finalRound + 1, 1);
  }
}

int Tourney::BracketSizeFor(int format, int players) const {
  if (!IsValidField(players) || (format != 0 && format != 1)) return 0;
  if (format == 0) return players - 1;
  return m_noSecondFinal ? 2 * players - 2 : 2 * players - 1;
}

bool Tourney::RestoreState(int mode, int format, int players, int currentMatch, int currentRound,
                           const int16_t* records, int count) {
  // Everything is checked before the bracket is touched, so a refused restore changes the mode and
  // leaves the old matches in place. The size depends on m_noSecondFinal, which is not an argument
  // and must already be right.
  const int size = BracketSizeFor(format, players);
  const int R = Log2(players);
  const int lastRound = format == 1 ? (m_noSecondFinal ? 3 * R - 2 : 3 * R - 1) : R - 1;
  if (size == 0 || count != size || !records || currentMatch < 0 || currentMatch >= size ||
      currentRound < 0 || currentRound > lastRound) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "Tourney::RestoreState - Whut Whoa - a bracket that does not fit: no tournament");
    m_mode = 0;
    return false;
  }
  m_mode = mode;
  m_format = format;
  m_numPlayers = players;
  BuildBracket();
  m_currentMatch = currentMatch;
  m_currentRound = currentRound;
  for (int i = 0; i < size; ++i) {
    // Round and slot follow from the shape: the stored ones are not trusted.
    const int16_t round = m_matches[i].round, slot = m_matches[i].slot;
    std::memcpy(&m_matches[i], records + 13 * i, sizeof(TourneyMatch));
    m_matches[i].round = round;
    m_matches[i].slot = slot;
  }
  m_finished = 0;
  return true;
}

// Works from the shape alone and reads no match, which lets BuildBracket call it while filling the
// array. Losers rounds come in pairs of equal size: with 8 players, rounds 3 to 6 start at 7, 9,
// 11 and 12.
int Tourney::GetRoundStart(int round, int* count) const {
  const int n = m_numPlayers;
  const int R = m_numRounds;
  int c, index = 0;
  if (m_format == 1 && round >= m_finalRound) {
    c = 1;
    index = m_numMatches - 1;
    if (round == m_finalRound && !m_noSecondFinal) --index;
  } else if (m_format == 1 && round >= R) {
    c = n / 4;
    index = n - 1;
    for (int step = 1; step <= round - R; ++step) {
      index += c;
      if (step % 2 == 0) c /= 2;
    }
  } else {
    c = n / 2;
    for (int k = 0; k < round; ++k) {
      index += c;
      c /= 2;
    }
  }
  if (count) *count = c;
  return index;
}

int Tourney::FindRecord(int round, int slot) const {
  for (int i = 0; i < m_numMatches; ++i)
    if (m_matches[i].round == round && m_matches[i].slot == slot) return i;
  return -1;
}

// The text lives in m_roundName, so the next call overwrites it. The current match's own round
// takes precedence over m_currentRound.
const char* Tourney::GetRoundName() {
  const TourneyMatch* m = GetMatch(m_currentMatch);
  const int round = m ? m->round : m_currentRound;
  const int R = m_numRounds;
  if (m_format != 1) {
    if (round == R - 1)
      GE_snprintf(m_roundName, sizeof m_roundName, "%s", Text("Final"));
    else
      GE_snprintf(m_roundName, sizeof m_roundName, Text("R-%d"), round + 1);
    return m_roundName;
  }
  const int F = m_finalRound;
  if (round == R - 1)
    GE_snprintf(m_roundName, sizeof m_roundName, "%s", Text("Winners Final"));
  else if (round < R - 1)
    GE_snprintf(m_roundName, sizeof m_roundName, Text("%s R-%d"), Text("Winners"), round + 1);
  else if (round == F - 1)
    GE_snprintf(m_roundName, sizeof m_roundName, "%s", Text("Losers Final"));
  else if (round < F - 1)
    GE_snprintf(m_roundName, sizeof m_roundName, Text("%s R-%d"), Text("Losers"), round - R + 1);
  else if (round == F)
    GE_snprintf(m_roundName, sizeof m_roundName, "%s", Text("Final 1"));
  else
    GE_snprintf(m_roundName, sizeof m_roundName, "%s", Text("Final 2"));
  return m_roundName;
}

// Permutes where losers of a winners round drop into the losers bracket, so that players who have
// already met are less likely to meet again soon. With four slots, slot 0 goes to 3 in round 1, to
// 1 in round 2 and to 2 in round 3. The map holds 256 entries, a limit the caller checks.
int Tourney::TransferSlot(int round, int s, int slot) {
  int map[256];
  for (int i = 0; i < s; ++i) map[i] = i;
  auto reverse = [&] { std::reverse(map, map + s); };
  auto swapHalves = [&] {
    const int h = s / 2;
    for (int i = 0; i < h; ++i) std::swap(map[i], map[i + h]);
  };
  switch (round % 4) {
    case 1:
      reverse();
      break;
    case 2:
      reverse();
      swapHalves();
      break;
    case 3:
      swapHalves();
      break;
    default:
      break;
  }
  return slot >= 0 && slot < s ? map[slot] : 0;
}

// The rating travels with the player, while the score starts at 0. Handicaps are not set here;
// SetRoundHandicaps does that once the round is filled.
void Tourney::MovePlayer(TourneyMatch& to, int side, const TourneyMatch& from, int fromSide) {
  // A match already decided keeps its players: rounds passed through again change nothing.
  if (to.winnerId != -1) return;
  const int16_t id = fromSide == 1 ? from.id1 : from.id2;
  const int16_t roster = fromSide == 1 ? from.roster1 : from.roster2;
  const int16_t rating = fromSide == 1 ? from.rating1 : from.rating2;
  if (side == 1) {
    to.id1 = id;
    to.roster1 = roster;
    to.rating1 = rating;
    to.score1 = 0;
  } else {
    to.id2 = id;
    to.roster2 = roster;
    to.rating2 = rating;
    to.score2 = 0;
  }
}

// Sends the winner of a decided match in round b onward and, from a winners round in double
// elimination, the loser into the losers bracket. Returns the winner's new match index, or -1 when
// the match is undecided or nothing follows it.
int Tourney::SetMatchWinnerNextMatch(int match, int b) {
  TourneyMatch* mp = GetMatch(match);
  if (!mp) return -1;
  const TourneyMatch m = *mp;
  const int R = m_numRounds;
  const int F = m_finalRound;
  const bool dbl = m_format == 1;
  if ((!dbl && b == R - 1) || (dbl && b == F && m_noSecondFinal) || (dbl && b == F + 1)) return -1;
  if (m.winnerId == -1) return -1;
  const int winner = m.winnerId == m.id1 ? 1 : 2;
  const int loser = 3 - winner;

  int dest = -1, destSide = 1;
  if (b < R - 1) {
    dest = FindRecord(b + 1, m.slot / 2);
    // Two neighbouring matches feed one: slots 4 and 5 both lead to slot 2, the even one to side 1
    // and the odd one to side 2.
    destSide = m.slot % 2 == 0 ? 1 : 2;
  } else if (dbl && b == R - 1) {
    dest = FindRecord(F, 0);
  } else if (dbl && b < F - 1) {
    // After an even losers round the field does not halve: each winner keeps the slot on side 1
    // and meets a player dropping from the winners bracket on side 2. After an odd one, neighbours
    // pair up as usual.
    if ((b - R) % 2 == 0) {
      dest = FindRecord(b + 1, m.slot);
    } else {
      dest = FindRecord(b + 1, m.slot / 2);
      destSide = m.slot % 2 == 0 ? 1 : 2;
    }
  } else if (dbl && b == F - 1) {
    dest = FindRecord(F, 0);
    destSide = 2;
  } else if (dbl && b == F) {
    dest = FindRecord(F + 1, 0);
    // The second final seats both players again, the first final's winner on side 1. Whether it is
    // played is decided elsewhere.
    if (dest >= 0) MovePlayer(m_matches[dest], 2, m, loser);
  }
  if (dest >= 0) MovePlayer(m_matches[dest], destSide, m, winner);

  if (dbl && b < R) {
    int ld = -1, lside = 2;
    // First-round losers meet each other, so they pair up like winners. Later losers take side 2
    // of losers round R + 2 * b - 1: with 8 players, round 1 drops into round 4 and round 2 into
    // round 6.
    if (b == 0) {
      ld = FindRecord(R, m.slot / 2);
      lside = m.slot % 2 == 0 ? 1 : 2;
    } else {
      const int s = m_numPlayers >> (b + 1);
      if (s > 256) {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "Tourney::SetMatchWinnerNextMatch - Whut Whoa - transfer map too small for tourney of "
                    "size = %d",
                    m_numPlayers);
        return 0;
      }
      ld = FindRecord(R + 2 * b - 1, TransferSlot(b, s, m.slot));
    }
    if (ld >= 0) MovePlayer(m_matches[ld], lside, m, loser);
  }
  return dest;
}

// ---------------------------------------------------------------- the field

bool Tourney::DrawCareerField(int humanId) {
  CareerPlay* career = g_CareerPlay;
  const int n = m_numPlayers;
  const int count = CareerPlay::RosterCount();
  delete[] m_candidates;
  m_candidates = new Candidate[std::max(count, 1)];
  m_candidateCount = 0;
  const int type = m_settings.gameType;
  std::vector<bool> used(static_cast<size_t>(std::max(count, 0)), false);
  auto add = [&](int i) {
    const OpponentProfile* p = CareerPlay::RosterProfile(i);
    if (!p || used[static_cast<size_t>(i)]) return false;
    const int id = UI_AddPlayer(p->name.c_str(), 1);
    if (id < 0) return false;
    used[static_cast<size_t>(i)] = true;
    m_candidates[m_candidateCount++] = {Rating(id, type), static_cast<int16_t>(i), id, false};
    return true;
  };
  // Without a career this gives -1, which matches no profile, so the room passes add nobody and
  // the general fill below supplies the field.
  auto roomNumber = [&](int j) { return career ? career->GetRoomIdOfItem(static_cast<int16_t>(j)) : -1; };
  auto inRoom = [&](int i, int number) {
    const OpponentProfile* p = CareerPlay::RosterProfile(i);
    return p && number >= 0 && p->level == number;
  };
  auto isBoss = [&](int i) { return career && career->IsRoomBoss(i); };
  const int k = career ? std::max<int>(career->GetState()->roomIndex, 0) : 0;
  const int open = career ? career->OpenRoomCount() : 0;
  (void)open;

  // 1. the room's regulars
  for (int i = 0; i < count; ++i)
    if (inRoom(i, roomNumber(k)) && !isBoss(i)) add(i);
  // 2. visitors from the room above, 3. from the room below
  auto pass = [&](int room, double chance, int quota, bool bosses, bool untilFull) {
    const int number = roomNumber(room);
    int added = 0;
    for (int i = 0; i < count; ++i) {
      // With untilFull the pass ignores the quota and stops at n candidates; otherwise it stops
      // once the quota is met. One pass may also end short of either, since each profile has to
      // win its own draw.
      if (untilFull && m_candidateCount >= n) return;
      if (!inRoom(i, number) || (!bosses && isBoss(i)) || used[static_cast<size_t>(i)]) continue;
      if (chance < 1.0 && !(RandomFloat() < chance)) continue;
      if (add(i)) {
        ++added;
        if (!untilFull && added >= quota) return;
      }
    }
  };
  // A field of 16 allows two visitors from each side: 0.15 * 16 + 0.5 = 2.9 and 0.1 * 16 + 0.5 =
  // 2.1 are both cut to 2.
  if (k + 1 < 5) pass(k + 1, 0.1, static_cast<int>(0.15 * n + 0.5), false, false);
  if (k >= 1) pass(k - 1, 0.15, static_cast<int>(0.1 * n + 0.5), false, false);
  // 4. and 5.: fill from the rooms further down. Each try of pass 4 draws
  // anew, so it is bounded: once it stops adding, pass 5 takes all.
  for (int tries = 0; m_candidateCount < n && tries < 64; ++tries)
    pass(std::max(k - 2, 0), 0.25, 0, true, true);
  if (m_candidateCount < n) pass(std::max(k - 3, 0), 1.0, 0, true, true);
  // A roster that cannot supply the field: any profile not yet drawn.
  for (int i = 0; i < count && m_candidateCount < n - 1; ++i) add(i);
  if (m_candidateCount < n - 1) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "Tourney::DrawCareerField - Whut Whoa - %d players for a field of %d: no tournament",
                m_candidateCount, n);
    delete[] m_candidates;
    m_candidates = nullptr;
    m_candidateCount = 0;
    return false;
  }
  DrawField(humanId, 0, m_candidateCount - 1);
  delete[] m_candidates;
  m_candidates = nullptr;
  m_candidateCount = 0;
  return true;
}

// Candidates lo to hi must include at least n - 1 that are not taken, or the search for a free one
// would not end. DrawCareerField checks this before calling.
void Tourney::DrawField(int humanId, int lo, int hi) {
  BuildBracket();
  const int n = m_numPlayers;
  const int h = RandomInRange(0, n - 1);
  const int type = m_settings.gameType;
  for (int seat = 0; seat < n; ++seat) {
    // Round 0 fills the first n / 2 records, so the seat gives the match directly: seat 5 is side
    // 2 of match 2.
    TourneyMatch& m = m_matches[seat / 2];
    int16_t id, roster, rating;
    if (seat == h) {
      id = static_cast<int16_t>(humanId);
      roster = -1;
      rating = static_cast<int16_t>(Rating(humanId, type));
    } else {
      int c = RandomInRange(lo, hi);
      while (m_candidates[c].taken) c = RandomInRange(lo, hi);
      m_candidates[c].taken = true;
      id = static_cast<int16_t>(m_candidates[c].id);
      roster = m_candidates[c].roster;
      rating = static_cast<int16_t>(m_candidates[c].rating);
    }
    if (seat % 2 == 0) {
      m.id1 = id;
      m.roster1 = roster;
      m.rating1 = rating;
    } else {
      m.id2 = id;
      m.roster2 = roster;
      m.rating2 = rating;
    }
  }
}

// ---------------------------------------------------------------- handicaps

void Tourney::SetRoundHandicaps(int round) {
  if (!m_handicapped) return;
  int count;
  const int start = GetRoundStart(round, &count);
  for (int i = start; i < start + count && i < m_numMatches; ++i) SetMatchHandicap(m_matches[i]);
}

void Tourney::SetMatchHandicap(TourneyMatch& m) {
  m.handicap1 = m.handicap2 = 0;
  const int type = m_settings.gameType;
  const bool human1 = IsHuman(m.roster1, m.id1), human2 = IsHuman(m.roster2, m.id2);
  if (m_mode == 2 && (human1 || human2) && g_CareerPlay) {
    const int target = IsPointsGame(type) ? m_settings.pointsTarget : m_settings.raceLength;
    const int h = g_CareerPlay->HandicapFor(human1 ? m.roster2 : m.roster1, target);
    // A result of 0 or more favours the human and a negative one the opponent. With -2 and the
    // human on side 2, both comparisons are false and therefore equal, so side 1, the opponent,
    // gets 2.
    const bool toPlayer1 = (h >= 0) == human1;
    (toPlayer1 ? m.handicap1 : m.handicap2) = static_cast<int16_t>(std::abs(h));
    return;
  }
  int h;
  if (type == 1)
    h = UI_CalcHandicap(m.rating1, m.rating2, 1, m_settings.pointsTarget, 0);
  else if (type == 13)
    h = UI_CalcHandicap(m.rating1, m.rating2, 13, 300, 0) / 2;
  else if (type == 15)
    h = UI_CalcHandicap(m.rating1, m.rating2, 15, 45, 0);
  else if (type < 1 || type > 28 || type == 7 || type == 11 || type == 16 || type == 17 || type == 22 ||
           type == 23 || type == 24 || type == 25)
    h = 0;
  else
    h = UI_CalcHandicap(m.rating1, m.rating2, type, m_settings.raceLength, 0);
  // Here the sign refers to bracket sides: a negative value gives side 1 the head start, a
  // positive one side 2.
  if (h < 0)
    m.handicap1 = static_cast<int16_t>(-h);
  else
    m.handicap2 = static_cast<int16_t>(h);
}

// Translates bracket sides into match players, where the human is player 0 whichever side he has.
// The old handicap is cleared first, so that one from the previous match cannot carry over.
void Tourney::ApplyMatchHandicap() {
  GameHandicap& g = m_settings.handicap;
  g = GameHandicap{};
  const TourneyMatch* m = GetMatch(m_currentMatch);
  if (!m || (m->handicap1 <= 0 && m->handicap2 <= 0)) return;
  const int type = m_settings.gameType;
  g.kind = type == 1 || type == 13 || type == 15 ? 2 : 1;
  const bool human1 = IsHuman(m->roster1, m->id1);
  if (m->handicap1 > 0) {
    g.player = human1 ? 0 : 1;
    g.valueA = static_cast<uint16_t>(m->handicap1);
  }
  if (m->handicap2 > 0) {
    g.player = human1 ? 1 : 0;
    g.valueA = static_cast<uint16_t>(m->handicap2);
  }
}

// ---------------------------------------------------------------- matches without the human

int Tourney::SimulateMatch(TourneyMatch& m) {
  if (m.winnerId != -1) return m.winnerId;
  const int type = m_settings.gameType;
  // A target of at least 1 means that somebody has to score before the match can end, unless a
  // handicap already reaches it.
  const int T = std::max(1, type == 1 ? m_settings.pointsTarget : m_settings.raceLength);
  const int r1 = Rating(m.id1, type), r2 = Rating(m.id2, type);
  const bool strong2 = r2 > r1;
  const int strongRating = strong2 ? r2 : r1, weakRating = strong2 ? r1 : r2;
  // The cap leaves the lower-rated player at least a 10 percent chance on each point, however
  // large the gap. Equal ratings treat player 1 as the stronger.
  const double p = std::min(90.0, 100.0 * UI_WinExpectancy(strongRating, weakRating));
  const int weakHandicap = std::max<int>(0, strong2 ? m.handicap1 : m.handicap2);
  int strong = 0, weak = 0;
  auto point = [&](int& a, int& b) { (100.0 * RandomFloat() < p ? a : b) += 1; };
  if (type == 15) {
    while (strong < T && weak < T) {
      int sp = strong, wp = weakHandicap;
      const int total = 50 + static_cast<int>(70.0f * RandomFloat());
      while (sp + wp < total) point(sp, wp);
      (wp > sp ? weak : strong) += 1;
    }
  } else if (type == 13) {
    int a = 0, b = 0;
    while (a < T && b < T) point(a, b);
    const bool strongWins = a >= T;
    static const int kBase[6] = {20, 30, 40, 60, 80, 120};
    static const int kSpread[6] = {10, 20, 30, 40, 70, 100};
    const int c = CareerPlay::GetLevel(strongRating);
    // The race above settles who won; the scores are then drawn to suit the stronger player's
    // level, which must be 0 to 5 for these tables. The final - 1 keeps the loser strictly below
    // the winner: at level 0, by 1 to 8 points.
    const int w = kBase[c] + static_cast<int>(RandomFloat() * static_cast<float>(kSpread[c]));
    const int l = w - static_cast<int>(RandomFloat() * static_cast<float>(kSpread[c]) * 0.75f) - 1;
    strong = strongWins ? w : l;
    weak = strongWins ? l : w;
  } else {
    if (m_handicapped) weak = weakHandicap;
    while (strong < T && weak < T) point(strong, weak);
  }
  m.score1 = static_cast<int16_t>(strong2 ? weak : strong);
  m.score2 = static_cast<int16_t>(strong2 ? strong : weak);
  // Type 13 scores are not measured against the target, so the higher one decides. In the other
  // types the side that reached it wins.
  const bool first = type == 13 ? !(m.score2 > m.score1) : m.score1 >= T;
  m.winnerId = first ? m.id1 : m.id2;
  return m.winnerId;
}

// A roster of -1 covers both the human and an empty seat, so neither is simulated. The second loop
// also advances the human's match once MatchFinished has recorded its winner. Repeating a round is
// harmless because decided matches keep their result.
void Tourney::PlayRoundMatches(int round) {
  int count;
  const int start = GetRoundStart(round, &count);
  for (int i = start; i < start + count && i < m_numMatches; ++i) {
    TourneyMatch& m = m_matches[i];
    if (m.id1 != -1 && m.id2 != -1 && m.roster1 != -1 && m.roster2 != -1) SimulateMatch(m);
  }
  for (int i = start; i < start + count && i < m_numMatches; ++i)
    if (m_matches[i].winnerId != -1) SetMatchWinnerNextMatch(i, round);
}

void Tourney::PlayRound(bool humanLost) {
  PlayRoundMatches(m_currentRound);
  const int R = m_numRounds, F = m_finalRound;
  if (m_format == 1 && m_currentRound < F) {
    if (m_currentRound >= R) {
      if ((m_currentRound - R) % 2 == 0) {
        // The winners round whose losers enter the next losers round must be played first. With 8
        // players, losers round 3 needs winners round 1, which feeds round 4.
        const int w = (m_currentRound - R) / 2 + 1;
        if (w < R) PlayRoundMatches(w);
      }
    } else if (!humanLost) {
      if (m_currentRound == 0) {
        PlayRoundMatches(R);
      } else {
        const int d = 2 * m_currentRound - 1;
        for (int r = R + d; r <= R + d + 1 && r < F; ++r) PlayRoundMatches(r);
      }
    }
  }
  // The human's next undecided match sets the current round, which is how he crosses from one
  // bracket to the other. If he has none, the round stays as it was.
  for (int i = 0; i < m_numMatches; ++i) {
    const TourneyMatch& m = m_matches[i];
    if (m.winnerId == -1 && (IsHuman(m.roster1, m.id1) || IsHuman(m.roster2, m.id2))) {
      m_currentRound = m.round;
      break;
    }
  }
}

// Meant for when the human is out. It starts with the current round again, which changes nothing
// already decided. Handicaps are set at the start of each round, after the previous one has seated
// its players.
void Tourney::PlayRemaining() {
  const int end = m_format == 1 ? m_finalRound : m_numRounds;
  for (; m_currentRound < end; ++m_currentRound) {
    SetRoundHandicaps(m_currentRound);
    PlayRound(false);
  }
  if (m_format != 1) return;
  m_currentRound = m_finalRound;
  SetRoundHandicaps(m_currentRound);
  PlayRound(false);
  const TourneyMatch* f = GetMatch(FindRecord(m_finalRound, 0));
  // The second final is needed when the player from the losers bracket, on side 2, wins the first,
  // as both then have one loss.
  if (!m_noSecondFinal && f && f->winnerId != -1 && f->winnerId == f->id2 && f->id1 != f->id2) {
    geLogPrintf(g_MessageLogger, 0, 3, "\n+++++++++++ Playing final2 round %d ++++++++++++\n",
                m_finalRound + 1);
    m_currentRound = m_finalRound + 1;
    SetRoundHandicaps(m_currentRound);
    PlayRound(false);
  }
}

// ---------------------------------------------------------------- the human's matches

int Tourney::FindHumanMatch() {
  int count;
  const int start = GetRoundStart(m_currentRound, &count);
  for (int i = start; i < start + count && i < m_numMatches; ++i) {
    const TourneyMatch& m = m_matches[i];
    if (m.roster1 == -1 || m.roster2 == -1) {
      m_currentMatch = i;
      return m.roster1 == -1 ? m.roster2 : m.roster1;
    }
  }
  return -1;
}

// The order matters: FindHumanMatch selects the match, SetRoundHandicaps fills in its handicap,
// and ApplyMatchHandicap reads both. The first match skips the middle step because Start has done
// it.
bool Tourney::StartHumanMatch(bool first) {
  CareerMatchStart start = m_settings;
  const int16_t roster = static_cast<int16_t>(FindHumanMatch());
  if (!first) SetRoundHandicaps(m_currentRound);
  start.trainingAids = m_settings.trainingAids = 0;
  ApplyMatchHandicap();
  start.handicap = m_settings.handicap;
  start.opponentRoster = roster;
  start.opponentName[0] = 0;
  start.opponentId = -1;
  if (const OpponentProfile* p = CareerPlay::RosterProfile(roster)) {
    GE_snprintf(start.opponentName, sizeof start.opponentName, "%s", p->name.c_str());
    start.opponentId = UI_FindPlayer(p->name.c_str());
  }
  if (g_CareerPlay) {
    g_CareerPlay->SetCurrentOpponent(roster);
    return g_CareerPlay->StartTourneyGame(start);
  }
  return links::Tourney().StartGame(start);
}

bool Tourney::Start(const CareerMatchStart& settings, int players, int strength, int handicapped, int format,
                    int raceLength, int noSecondFinal) {
  (void)raceLength;
  m_finished = 0;
  links::Tourney().StopAdversary();
  m_settings = settings;
  m_numPlayers = players;
  m_strength = strength;
  m_handicapped = handicapped;
  m_format = format;
  m_noSecondFinal = noSecondFinal;
  m_settings.trainingAids = 0;
  m_currentRound = 0;
  m_currentMatch = 0;
  m_lastPlace = -1;
  // The mode must be set before the handicaps, since SetMatchHandicap asks the career for the
  // human's handicap in mode 2.
  m_mode = g_CareerPlay ? 2 : 1;
  if (!IsValidField(players) || !DrawCareerField(settings.humanId)) {
    m_mode = 0;
    return false;
  }
  SetRoundHandicaps(0);
  if (!StartHumanMatch(true)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Tourney::Start - Whut Whoa - the first match did not start");
    Cancel();
    return false;
  }
  links::Tourney().StopRecording();
  links::Tourney().ShowBracket(true);
  return true;
}

// Records a running score without deciding the match. The host reports the human as player 0, so
// the values are swapped when he sits on side 2.
void Tourney::StoreMatchScore() {
  TourneyMatch* m = GetMatch(m_currentMatch);
  if (!m || m_mode == 0) return;
  const bool points = m_settings.gameType == 1;
  const int a = links::Tourney().MatchScore(0, points), b = links::Tourney().MatchScore(1, points);
  const bool human1 = IsHuman(m->roster1, m->id1);
  m->score1 = static_cast<int16_t>(human1 ? a : b);
  m->score2 = static_cast<int16_t>(human1 ? b : a);
}

// w is 0 when the human won. His result goes into the bracket before PlayRound, which advances
// decided matches but does not simulate his.
void Tourney::MatchFinished(int w) {
  if (m_mode == 0) return;
  TourneyServices& host = links::Tourney();
  TourneyMatch* m = GetMatch(m_currentMatch);
  if (!m) return;
  const int type = m_settings.gameType;
  const bool human1 = IsHuman(m->roster1, m->id1);
  const bool points = type == 1 || type == 13;
  int own = host.MatchScore(0, points), other = host.MatchScore(1, points);
  // A points handicap is added to the reported score: 40 points with a head start of 10 are stored
  // as 50.
  if (points && m_settings.handicap.kind == 2)
    (m_settings.handicap.player == 0 ? own : other) += m_settings.handicap.valueA;
  m->score1 = static_cast<int16_t>(human1 ? own : other);
  m->score2 = static_cast<int16_t>(human1 ? other : own);
  const int16_t humanId = human1 ? m->id1 : m->id2, otherId = human1 ? m->id2 : m->id1;
  m->winnerId = w == 0 ? humanId : otherId;
  const int R = m_numRounds, F = m_finalRound, round = m_currentRound;
  bool over;
  if (m_format != 1)
    over = round == R - 1;
  else if (m_noSecondFinal)
    over = round == F;
  else
    over = (round == F && w == 0 && human1) || round == F + 1;
  // Quitting is tested before the final, so leaving even the last match ends the tournament
  // without a result, and TournamentResult is not called.
  if (host.EndedByHumanQuit()) {
    EndTourney(false);
    host.SetStartFlag();
    return;
  }
  if (over) {
    EndTourney(true);
    host.SetStartFlag();
    return;
  }
  PlayRound(w != 0);
  const bool dbl = m_format == 1;
  // In double elimination a loss in a winners round leads to the losers bracket, and a loss in the
  // first final from side 1 leads to the second final. Otherwise he must win to go on.
  const bool playsOn = (dbl && round < R) || (dbl && round == F && human1) || w == 0;
  if (playsOn) {
    const bool started = StartHumanMatch(false);
    if (!started) {
      geLogPrintf(g_MessageLogger, 0, 0, "Tourney::MatchFinished - Whut Whoa - the next match did not start");
      EndTourney(false);
      host.SetStartFlag();
      return;
    }
    host.ShowBracket(false);
    if (g_CareerPlay) {
      g_CareerPlay->ShowMatchOverBox(0, true, true);
      g_CareerPlay->Save();
    }
  } else {
    PlayRemaining();
    EndTourney(true);
    if (g_CareerPlay) {
      g_CareerPlay->Save();
      g_CareerPlay->ShowMatchOverBox(0, false, true);
    }
  }
  host.SetStartFlag();
}

// Gives 1 or 2 from the deciding match, then looks backwards for the human's latest loss. In
// single elimination with 16 players, losing in round 2 gives 3, in round 1 gives 5, and in round
// 0 gives -1.
int Tourney::PlaceCode() const {
  if (m_numMatches <= 0) return -1;
  int deciding = m_numMatches - 1;
  // When play stopped at the first final, the last record is an unplayed second final, so the one
  // before it decides.
  if (m_format == 1 && !m_noSecondFinal && m_currentRound == m_finalRound) --deciding;
  const TourneyMatch& d = m_matches[deciding];
  if (d.winnerId != -1) {
    const bool h1 = IsHuman(d.roster1, d.id1), h2 = IsHuman(d.roster2, d.id2);
    const bool champ1 = d.winnerId == d.id1;
    if ((h1 && champ1) || (h2 && !champ1)) return 1;
    if (h1 || h2) return 2;
  }
  for (int i = m_numMatches - 1; i >= 0; --i) {
    const TourneyMatch& m = m_matches[i];
    const bool lost = (IsHuman(m.roster1, m.id1) && m.winnerId != m.id1 && m.winnerId != -1) ||
                      (IsHuman(m.roster2, m.id2) && m.winnerId != m.id2 && m.winnerId != -1);
    if (!lost) continue;
    if (m_format != 1 && m.round == m_numRounds - 2) return 3;
    if (m_format != 1 && m.round == m_numRounds - 3) return 5;
    return -1;
  }
  return -1;
}

void Tourney::EndTourney(bool withResult) {
  m_finished = 1;
  if (!withResult) {
    m_mode = 0;
    links::Tourney().SetGameActive(false);
    return;
  }
  links::Tourney().SetGameActive(false);
  if (m_mode == 2) {
    // The place is read while the bracket is complete, and the mode is cleared before the career
    // pays out, shows its messages and saves.
    m_lastPlace = PlaceCode();
    m_mode = 0;
    if (g_CareerPlay) g_CareerPlay->TournamentResult(m_lastPlace);
  } else {
    m_mode = 0;
  }
  // The bracket stays until the next tournament: the final bracket dialog reads it.
  links::Tourney().ShowBracket(true);
}

void Tourney::ShowBracket(bool below) { links::Tourney().ShowBracket(below); }

void Tourney::SetGameSettings(const CareerMatchStart& settings) {
  m_settings = settings;
  m_settings.trainingAids = 0;
  m_finished = 0;
}

// Stops play without working out a place or paying. The bracket and m_finished keep their values.
void Tourney::Cancel() {
  links::Tourney().SetGameActive(false);
  m_mode = 0;
}
