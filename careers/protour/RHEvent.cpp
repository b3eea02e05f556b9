/*
 * Runs one tournament event, from the draw through the rounds to places, payouts and qualifiers,
 * in single or double elimination. Setup sizes the field and builds the match list; entrants are
 * then added, padded with byes and drawn into round 0. Matches are started round by round and
 * simulated, or played by the human, and a finished one is settled once: the loser is booked, then
 * the winner moves on or wins the event. In entrant and player ids, -1 marks an empty seat and -2
 * a bye. The round number, the match indices and the bracket seats must agree across these steps.
 */
#include "careers/protour/RHEvent.h"

#include <algorithm>

#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHOpponent.h"
#include "careers/protour/RHSeason.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"

bool RHEvent::Setup(const RHEventSetup& s) {
  m_name = s.name;
  m_eventNumber = s.eventNumber;
  m_location = s.location;
  m_winnersRaceTo = s.winnersRaceTo;
  m_losersRaceTo = s.losersRaceTo;
  m_winnersPoints = s.winnersPoints;
  m_losersPoints = s.losersPoints;
  // The fields above are already overwritten when a check fails, so after false the event has no
  // bracket to match them.
  if (s.nPlayers < 2 || s.nPlayers > kMaxEventPlayers) return false;
  // Each slot records 2 x race - 1 games per player.
  if (s.winnersRaceTo < 1 || s.winnersRaceTo > kMaxRaceTo || s.losersRaceTo < 1 ||
      s.losersRaceTo > kMaxRaceTo)
    return false;
  // The bracket needs a power of two: 24 players get a field of 32, and byes take the other 8
  // places.
  int32_t n = 1;
  while (n < s.nPlayers) n *= 2;
  m_fieldSize = n;
  m_opponentIDs.assign(static_cast<size_t>(n), -1);
  m_results.assign(static_cast<size_t>(n), RHEventResult());
  ClearEntrants();
  m_reserved = s.reserved;
  m_game = s.game;
  m_entryFee = s.entryFee;
  m_format = s.format;
  m_handicapped = s.handicapped;
  // Format 1 is double elimination; another value, even -1, runs as single. For a field of 8,
  // double has 7 winners' matches, 6 losers' matches and 2 finals, so 15; single has 7.
  if (m_format == 1) {
    m_numMatches = 2 * n - 1;
    m_singleFinal = 0;
  } else {
    m_numMatches = n - 1;
    m_singleFinal = 1;
  }
  BuildBracket();
  return true;
}

void RHEvent::SetQualifierPlaces(int n) {
  m_qualifierSpots = n;
  m_qualified.assign(static_cast<size_t>(n > 0 ? n : 0), -1);
}

// Empties the field and hands the last winner over as defending champion. A second call with no
// event won in between replaces that champion with -1.
void RHEvent::ClearEntrants() {
  for (int32_t& id : m_opponentIDs) id = -1;
  for (RHEventResult& r : m_results) r = RHEventResult();
  m_numEntrants = 0;
  m_defendingChampion = m_winner;
  m_winner = -1;
}

// Lists the matches round by round, and GetRoundStart computes its indices from this order. A
// double-elimination field of 8 has winners' rounds 0 to 2 with 4, 2 and 1 matches, losers' rounds
// 3 to 6 with 2, 2, 1 and 1, then the final as round 7 and the second final as round 8.
void RHEvent::CreateMatches() {
  const int32_t n = m_fieldSize;
  int32_t a = 0;
  for (int32_t h = n; h > 1; h /= 2) ++a;
  m_numRounds = a;
  m_matches.clear();
  auto add = [this](int32_t round, int32_t position) {
    auto m = std::make_unique<RHMatch>();
    m->SetSlot(round, position);
    m->m_index = static_cast<int32_t>(m_matches.size());
    m_matches.push_back(std::move(m));
  };
  for (int32_t r = 0; r < a; ++r)
    for (int32_t p = 0; p < (n >> (r + 1)); ++p) add(r, p);
  if (m_format == 1) {
    m_numLosersRounds = 2 * a - 2;
    m_losersStartRound = a;
    m_finalRound = 3 * a - 2;
    // The size halves after each second losers' round, because in every other round the players
    // dropping out of the winners' bracket fill the seats again.
    for (int32_t k = 0; k < 2 * a - 2; ++k)
      for (int32_t p = 0; p < (1 << ((2 * a - 3 - k) / 2)); ++p) add(a + k, p);
    add(3 * a - 2, 0);
    add(3 * a - 1, 0);
  } else {
    m_finalRound = a - 1;
  }
}

void RHEvent::BuildBracket() {
  CreateMatches();
  m_lastRound = m_finalRound;
  // Only the ranking to elite class types pass a defending champion on to their matches; in others
  // the matches get -1.
  const bool ranked = m_type >= kEventRanking && m_type <= kEventEliteChamps;
  for (const std::unique_ptr<RHMatch>& m : m_matches) {
    const int32_t r = m->m_round;
    if (m_format == 1 && r >= m_numRounds && r < m_finalRound) {
      m->Init(m_game, m_losersRaceTo, m_losersPoints, true, m_tourIndex, 1);
    } else {
      // The side marks the bracket: 0 winners', 1 losers', 2 the final, 3 the second final.
      // IsFinalMatch and SettleMatch decide by it.
      const int side = r == m_finalRound ? 2 : (m_format == 1 && r == m_finalRound + 1 ? 3 : 0);
      m->Init(m_game, m_winnersRaceTo, m_winnersPoints, true, m_tourIndex, side);
    }
    // Copied at build time, so a later change on the event does not by itself reach the matches.
    m->m_opponents = m_opponents;
    m->m_achievements = m_achievements;
    m->m_season = m_season;
    m->m_defendingChampion = ranked ? m_defendingChampion : -1;
  }
}

RHMatch* RHEvent::GetMatch(int i) const {
  return i >= 0 && i < static_cast<int>(m_matches.size()) ? m_matches[static_cast<size_t>(i)].get() : nullptr;
}

namespace {

// Scales the random float to a whole number, which the draw takes modulo the players left.
int R() { return static_cast<int>(RandomFloat() * 32767.0); }

// Achievement kinds, passed as they stand to Unlock, Increment and IsUnlocked.
enum : int {
  kWinEvent = 39,
  kFinals = 40,
  kSemiFinal = 42,
  kQuarterFinals = 43,
  kSweet16 = 44,
  kWinHalf = 53,
  kWinAll = 54,
  kMastersChamp = 55,
  kTourChamp = 56,
  kWinQualifier = 59,
  kDefendRank = 60,
  kDefendMasters = 61,
  kDefendChamp = 62,
  kDefendHalfSlam = 63,
  kDefenderOfAll = 64,
};

// These types are the codes ReadEventClass gives the three "_masters" classes; the "_champs"
// classes are one higher.
bool IsMasters(int type) { return type == 3 || type == 6 || type == 9; }
bool IsChampionship(int type) { return type == 4 || type == 7 || type == 10; }

}  // namespace

int RHEvent::AddEntrant(int id) {
  // A full field drops the id and returns the field size, which is not a valid slot.
  if (m_numEntrants >= m_fieldSize) return m_numEntrants;
  const int slot = m_numEntrants++;
  m_opponentIDs[static_cast<size_t>(slot)] = id;
  RHEventResult& r = m_results[static_cast<size_t>(slot)];
  r = RHEventResult();
  r.id = id;
  r.place = -1;
  return slot;
}

void RHEvent::PadWithByes() {
  for (int i = m_numEntrants; i < m_fieldSize; ++i) m_opponentIDs[static_cast<size_t>(i)] = -2;
  // GetRoundStart reckons from the entrant count, so byes must count too: 12 players in a field of
  // 16 would otherwise give round 0 only 6 matches instead of 8.
  if (m_numEntrants < m_fieldSize) m_numEntrants = m_fieldSize;
}

void RHEvent::Reset() {
  // Must come before BuildBracket, which copies the new defending champion into the matches.
  ClearEntrants();
  BuildBracket();
  m_complete = 0;
  m_playerLosses = 0;
  m_currentRound = 0;
}

bool RHEvent::IsHumanRecord(int id) const {
  return id >= 0 && id < kSeasonOpponentSlots && m_opponents && m_opponents[id].computer == 0;
}

// Draws the field into round 0 in two passes, first seats and then second seats. With 12 players
// in a field of 16, eight get the first seats, and the other four are mixed with four byes for the
// second seats. As long as players fill at least half the field, no match gets two byes.
void RHEvent::DoRandomDraw() {
  const int n = m_fieldSize;
  const int h = n / 2;
  std::vector<int32_t> pool;
  pool.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int32_t id = m_opponentIDs[static_cast<size_t>(i)];
    if (id >= 0) {
      pool.push_back(id);
    } else if (id == -1) {
      geLogPrintf(g_MessageLogger, 0, 0, "RHEvent::DoRandomDraw - Whut Whoa - found -1 in m_opponentIDs");
    } else if (id != -2) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "RHEvent::DoRandomDraw - Whut Whoa - found bad id in m_opponentIDs = %d", id);
    }
  }
  const int p = static_cast<int>(pool.size());
  if (p < h)
    geLogPrintf(g_MessageLogger, 0, 0,
                "RHEvent::DoRandomDraw - Whut Whoa, not enough players, field size = %d, players = %d", n, p);
  pool.resize(static_cast<size_t>(n), -2);
  int m = p;
  for (int i = 0; i < h; ++i) {
    RHMatch* slot = GetMatch(i);
    // With the pool used up the remaining first players are byes.
    if (m == 0) {
      slot->m_player1 = -2;
      continue;
    }
    const int k = R() % m;
    // The drawn entry moves to the end of the live part, which then shrinks by one, so nobody is
    // drawn twice.
    std::swap(pool[static_cast<size_t>(k)], pool[static_cast<size_t>(m - 1)]);
    slot->m_player1 = pool[static_cast<size_t>(m - 1)];
    --m;
  }
  // The p - h players not yet seated lie at the front; the entries behind them are already drawn
  // or spare and become byes for the second pass.
  for (int i = std::max(p - h, 0); i < n; ++i) pool[static_cast<size_t>(i)] = -2;
  m = h;
  for (int i = 0; i < h; ++i) {
    RHMatch* slot = GetMatch(i);
    const int k = R() % m;
    std::swap(pool[static_cast<size_t>(k)], pool[static_cast<size_t>(m - 1)]);
    slot->m_player2 = pool[static_cast<size_t>(m - 1)];
    --m;
  }
  const int human = m_season ? m_season->m_playerID : -1;
  for (int i = 0; i < h; ++i) {
    RHMatch* slot = GetMatch(i);
    for (int id : {slot->m_player1, slot->m_player2}) {
      if (id < 0) continue;
      if (m_opponents && id < kSeasonOpponentSlots) m_opponents[id].in_match = 1;
      if (id == human) m_playerFirstMatch = i;
    }
  }
}

// Gives the list index of a round's first match, and its match count. For a double-elimination
// field of 16, round 6 is the third losers' round: 4 + 4 matches lie before it in the losers'
// bracket and 15 in the winners', so it starts at 23 with 2 matches. A short field must be padded
// first.
int RHEvent::GetRoundStart(int n, int* count) const {
  int c = 0, start = 0;
  if (m_format == 1 && n >= m_losersStartRound) {
    if (n >= m_finalRound) {
      c = 1;
      // Finals are counted from the end of the list: the first final is last but one, the second
      // final last.
      start = n == m_finalRound && !m_singleFinal ? m_numMatches - 2 : m_numMatches - 1;
    } else {
      c = m_numEntrants / 4;
      for (int i = 0; i < n - m_losersStartRound; ++i) {
        start += c;
        if (i % 2 == 1) c /= 2;
      }
      start += (1 << m_numRounds) - 1;
    }
  } else {
    c = m_numEntrants / 2;
    for (int r = 0; r < n; ++r) {
      start += c;
      c /= 2;
    }
  }
  if (count) *count = c;
  return start;
}

RHMatch* RHEvent::FindSlot(int round, int position) const {
  for (const std::unique_ptr<RHMatch>& m : m_matches)
    if (m->m_round == round && m->m_position == position) return m.get();
  return nullptr;
}

// Seats the winner of a decided match in the next one and, in double elimination, a loser who
// still has a life left. Returns the list index of the winner's next match, or -1 if there is
// none.
int RHEvent::SetMatchWinnerNextMatch(int matchIndex, int round) {
  RHMatch* m = GetMatch(matchIndex);
  if (!m) return -1;
  const int w = m->GetWinner(), l = m->GetLoser();
  if (w == -1)
    geLogPrintf(g_MessageLogger, 0, 0, "RHEvent::SetMatchWinnerNextMatch - Whut Whoa winner id is -1");
  if (m->m_player1 == -1)
    geLogPrintf(g_MessageLogger, 0, 0, "RHEvent::SetMatchWinnerNextMatch - Whut Whoa opponent 1 id is -1");
  if (m->m_player2 == -1)
    geLogPrintf(g_MessageLogger, 0, 0, "RHEvent::SetMatchWinnerNextMatch - Whut Whoa opponent 2 id is -1");
  const int p = m->m_position;
  const int a = m_numRounds;
  auto place = [](RHMatch* to, int id, bool first) {
    if (!to) return -1;
    (first ? to->m_player1 : to->m_player2) = id;
    return to->m_index;
  };
  if (m_format != 1) {
    if (round >= m_finalRound) return -1;
    // Matches 2k and 2k + 1 feed match k of the next round, the even one its first seat and the
    // odd one its second.
    return place(FindSlot(round + 1, p / 2), w, p % 2 == 0);
  }
  int next = -1;
  if (round < a) {
    if (round < a - 1)
      next = place(FindSlot(round + 1, p / 2), w, p % 2 == 0);
    else
      next = place(FindSlot(m_finalRound, 0), w, true);
    if (round == 0 && a == 1) {
      // A field of two has no losers' rounds: the loser meets the winner again in the final.
      place(FindSlot(m_finalRound, 0), l, false);
    } else if (round == 0) {
      // Losers of round 0 pair up among themselves in the first losers' round.
      place(FindSlot(a, p / 2), l, p % 2 == 0);
    } else {
      const int n = m_fieldSize >> (round + 1);
      if (n > 256) {
        geLogPrintf(
            g_MessageLogger, 0, 0,
            "Tourney::SetMatchWinnerNextMatch - Whut Whoa - transfer map too small for tourney of size = %d",
            m_fieldSize);
        return 0;
      }
      int q = p;
      // Dropping straight down, the loser of round 1 match p would face the survivor of round 0
      // matches 2p and 2p + 1, perhaps a player just beaten there. The position is mirrored or
      // shifted instead: in a field of 16, the loser of match 0 in round 1 goes to position 3.
      switch (round % 4) {
        case 1:
          q = n - 1 - p;
          break;
        case 2:
          q = n - 1 - ((p + n / 2) % n);
          break;
        case 3:
          q = (p + n / 2) % n;
          break;
        default:
          break;
      }
      // Takes the second seat, as the first belongs to the winner coming up through the losers'
      // bracket. Losers of round 2 in a field of 16 drop into round 4 + 4 - 1 = 7.
      place(FindSlot(a + 2 * round - 1, q), l, false);
    }
    return next;
  }
  if (round < m_finalRound) {
    if (round == 3 * a - 3) return place(FindSlot(m_finalRound, 0), w, false);
    // After an even losers' round the winner keeps its position, since the next round is as large
    // and newcomers fill its second seats; after an odd one the winners pair up.
    if ((round - a) % 2 == 0) return place(FindSlot(round + 1, p), w, true);
    return place(FindSlot(round + 1, p / 2), w, p % 2 == 0);
  }
  // The player from the losers' bracket has beaten the unbeaten one, so both have one loss and
  // meet again, now with the seats swapped.
  if (round == m_finalRound && w == m->m_player2 && w != -1) {
    RHMatch* second = FindSlot(m_finalRound + 1, 0);
    place(second, l, false);
    return place(second, w, true);
  }
  return -1;
}

// Gives the best of the places shared by those who go out in a round, or 0 if a loss there does
// not put a player out. In single elimination with a field of 16, losing in round 0 gives 9, in
// the semifinal 3 and in the final 2.
int RHEvent::GetPlaceForRound(int round) const {
  const int a = m_numRounds;
  if (m_format != 1) {
    const int k = a - 1 - round;
    if (k < 0 || round < 0 || k > 30) return 0;
    return (1 << k) + 1;
  }
  if (round == m_finalRound || round == m_finalRound + 1) return 2;
  if (round < a || round > 3 * a - 3) return 0;
  const int j = 3 * a - 3 - round;
  int place = 3;
  // Going back from the last losers' round, each step adds the players who go out one round later,
  // 1, 1, 2, 2, 4 and so on. With a field of 16, round 9 gives place 3, round 7 gives 5 and round
  // 4 gives 13.
  for (int i = 0; i < j; ++i) place += 1 << (i / 2);
  return place;
}

const RHPayout* RHEvent::FindPayout(int place) const {
  for (const std::unique_ptr<RHPayout>& p : m_payouts)
    if (p->position == place) return p.get();
  return nullptr;
}

RHEventResult* RHEvent::FindResult(int id) {
  for (int i = 0; i < m_fieldSize && i < static_cast<int>(m_results.size()); ++i)
    if (m_results[static_cast<size_t>(i)].id == id) return &m_results[static_cast<size_t>(i)];
  return nullptr;
}

// Books a player's place, prize and game totals, and for a human winner the achievements too. Byes
// are ignored. The loser of a deciding match must be booked before its winner, because the
// winner's call sorts the results and closes the event.
void RHEvent::AssignPayout(int id, int round, bool winner) {
  if (id < 0) return;
  const bool human = IsHumanRecord(id);
  int place = 1;
  if (winner) {
    if (human && m_achievements) {
      ProTourAchievements& a = *m_achievements;
      const int g = m_game, t = m_tourIndex;
      const bool defending = id == m_defendingChampion;
      a.Unlock(m_type == kEventTourQualifier ? kWinQualifier : kWinEvent, g, t);
      if (IsRankingEvent()) {
        if (m_season) ++m_season->m_rankingEventsWon;
        a.Increment(kWinHalf, g, t);
        a.Increment(kWinAll, g, t);
        if (defending) a.Unlock(kDefendRank, g, t);
      }
      if (IsMasters(m_type)) {
        if (m_season) m_season->m_wonMasters = 1;
        a.Unlock(kMastersChamp, g, t);
        if (defending) a.Unlock(kDefendMasters, g, t);
      }
      if (IsChampionship(m_type)) {
        if (m_season) m_season->m_wonChampionship = 1;
        a.Unlock(kTourChamp, g, t);
        if (defending) a.Unlock(kDefendChamp, g, t);
      }
      // Reads the unlocks made just above, so the combined defences must be tested after the
      // single ones.
      if (a.IsUnlocked(kDefendMasters, g, t) && a.IsUnlocked(kDefendChamp, g, t))
        a.Unlock(kDefendHalfSlam, g, t);
      if (a.IsUnlocked(kDefendHalfSlam, g, t) && a.IsUnlocked(kDefendRank, g, t))
        a.Unlock(kDefenderOfAll, g, t);
    }
  } else {
    // Counted before the place is looked up, so a first loss in double elimination, which has no
    // place yet, still counts.
    if (human) ++m_playerLosses;
    place = GetPlaceForRound(round);
    if (place == 0) return;
  }
  const RHPayout* payout = FindPayout(place);
  if (!payout) {
    geLogPrintf(g_MessageLogger, 0, 0, "RHEvent::AssignPayout - Whut Whoa - place %d not found", place);
  } else {
    int played = 0, won = 0;
    for (const std::unique_ptr<RHMatch>& m : m_matches) {
      if (m->m_player1 == id) {
        won += m->GetScore1();
        if (m->m_player2 >= 0) played += m->GetScore1() + m->GetScore2();
      } else if (m->m_player2 == id) {
        won += m->GetScore2();
        if (m->m_player1 >= 0) played += m->GetScore1() + m->GetScore2();
      }
    }
    for (int i = 0; i < m_numEntrants && i < static_cast<int>(m_results.size()); ++i) {
      RHEventResult& r = m_results[static_cast<size_t>(i)];
      if (r.id != id) continue;
      r.cash = payout->cash;
      r.place = payout->position;
      r.points = payout->points;
      r.label = payout->label;
      r.racksPlayed = played;
      r.racksWon = won;
      r.racksLost = TallySum(int64_t{played} - won);
      r.rackDifference = TallySum(int64_t{r.racksWon} - r.racksLost);
    }
    // Events that hand out qualifier places leave the season winnings alone. The sum is formed in
    // 64 bits so that it cannot overflow before TallySum gets it.
    if (m_qualifierSpots == 0 && payout->cash >= 0 && m_opponents && id < kSeasonOpponentSlots)
      m_opponents[id].winnings = TallySum(int64_t{m_opponents[id].winnings} + payout->cash);
  }
  // Runs even when no payout exists for place 1, so the event still closes.
  if (winner) FinishResults();
}

void RHEvent::FinishResults() {
  // An insertion sort that leaves ties in their order. The sorts below therefore run from the
  // weakest key to the strongest: place decides, then the game difference, then games played.
  auto sortBy = [this](auto ahead) {
    for (size_t i = 1; i < m_results.size(); ++i)
      for (size_t j = i; j > 0 && ahead(m_results[j], m_results[j - 1]); --j)
        std::swap(m_results[j], m_results[j - 1]);
  };
  sortBy([](const RHEventResult& a, const RHEventResult& b) { return a.racksPlayed > b.racksPlayed; });
  sortBy([](const RHEventResult& a, const RHEventResult& b) {
    // Twice the wins less the games played is wins minus losses: 7 won of 10 gives 14 - 10 = 4.
    return 2 * a.racksWon - a.racksPlayed > 2 * b.racksWon - b.racksPlayed;
  });
  sortBy([](const RHEventResult& a, const RHEventResult& b) { return a.place < b.place; });
  for (const RHEventResult& r : m_results)
    if (r.place == 1) {
      m_winner = r.id;
      break;
    }
  // Byes and empty slots sort ahead of place 1: only players who finished qualify.
  m_numQualified = 0;
  for (const RHEventResult& r : m_results) {
    if (m_numQualified >= m_qualifierSpots || m_numQualified >= static_cast<int>(m_qualified.size())) break;
    if (r.id >= 0 && r.place >= 1) m_qualified[static_cast<size_t>(m_numQualified++)] = r.id;
  }
  m_complete = 1;
}

int RHEvent::GetQualifier(int i) const {
  if (i < 0 || i >= m_numQualified) return -1;
  return m_qualified[static_cast<size_t>(i)];
}

bool RHEvent::IsPlayerQualified() const {
  if (!m_season) return false;
  for (int i = 0; i < m_numQualified; ++i)
    if (m_qualified[static_cast<size_t>(i)] == m_season->m_playerID) return true;
  return false;
}

// Tells whether the match decides the event. The first final of a double elimination does so only
// if its first seat won, so the answer holds only once the match is over.
bool RHEvent::IsFinalMatch(const RHMatch* match) const {
  if (!match) return false;
  if (m_format != 1) return match->m_bracket == 2;
  if (match->m_bracket == 3) return true;
  return match->m_bracket == 2 && (m_singleFinal || match->GetWinner() == match->m_player1);
}

bool RHEvent::NeedsSecondFinal() const {
  const RHMatch* f = m_format == 1 ? GetMatch(m_numMatches - 2) : nullptr;
  // The test against -1 keeps an unplayed final with an empty second seat from passing as won.
  return f && f->GetWinner() == f->m_player2 && f->GetWinner() != -1;
}

// Round play.

void RHEvent::StartFinal() {
  m_roundStart = FinalIndex();
  m_roundMatches = 1;
  if (RHMatch* m = GetMatch(m_roundStart)) m->Start();
}

bool RHEvent::StartSecondFinal() {
  // The round window moves to the second final even when false is returned.
  m_roundStart = m_numMatches - 1;
  m_roundMatches = 1;
  if (!NeedsSecondFinal()) return false;
  GetMatch(m_roundStart)->Start();
  return true;
}

// Starts the current round's matches and sets the window m_roundStart and m_roundMatches, which
// FindPlayerMatch and FinishRound walk. A result of -2 means that no ordinary round was started:
// it was the deciding final or nothing was left. Round 0 returns -1, so callers must test for -2
// itself.
int RHEvent::BeginRound() {
  if (m_currentRound == m_lastRound) {
    StartFinal();
    return m_format == 1 ? m_lastRound : -2;
  }
  if (m_format == 1 && m_currentRound == m_lastRound + 1) {
    StartSecondFinal();
    return -2;
  }
  if (m_currentRound < m_lastRound) {
    m_roundStart = GetRoundStart(m_currentRound, &m_roundMatches);
    for (int i = 0; i < m_roundMatches; ++i)
      if (RHMatch* m = GetMatch(m_roundStart + i)) m->Start();
    return m_currentRound - 1;
  }
  return -2;
}

bool RHEvent::RoundHasPlayer(int round) const {
  int count = 0;
  const int start = GetRoundStart(round, &count);
  for (int i = 0; i < count; ++i) {
    const RHMatch* m = GetMatch(start + i);
    if (m && m->m_player1 != -1 && m->m_player2 != -1 && (m->IsPlayer1Human() || m->IsPlayer2Human()))
      return true;
  }
  return false;
}

RHMatch* RHEvent::FindPlayerMatch() const {
  for (int i = 0; i < m_roundMatches; ++i) {
    RHMatch* m = GetMatch(m_roundStart + i);
    if (m && (m->GetOpponent1()->computer == 0 || m->GetOpponent2()->computer == 0)) return m;
  }
  return nullptr;
}

void RHEvent::SettleMatch(RHMatch* m, int round) {
  // The human's match is over from its last game on; periodic calls after it
  // must not book it again.
  if (m->m_settled) return;
  m->m_settled = 1;
  // The loser of a first final that leads to a second final is not out yet:
  // booking him now would pay his place twice.
  if (IsFinalMatch(m) || m->m_bracket != 2 || m_format != 1) AssignPayout(m->GetLoser(), round, false);
  if (IsFinalMatch(m))
    AssignPayout(m->GetWinner(), round, true);
  else
    SetMatchWinnerNextMatch(m->m_index, round);
}

void RHEvent::PlayRound(int progress, int round) {
  int count = 0;
  const int start = GetRoundStart(round, &count);
  geLogPrintf(g_MessageLogger, 0, 3, "playing round %d, %d matches, start match %d", round, count, start);
  for (int i = 0; i < count; ++i) {
    RHMatch* m = GetMatch(start + i);
    if (!m || m->m_player1 == -1 || m->m_player2 == -1) continue;
    // A human's match is not simulated here; it is settled once play at the table has ended it.
    if (m->IsPlayer1Human() || m->IsPlayer2Human()) {
      if (m->m_over) SettleMatch(m, round);
    } else if (!m->m_over) {
      m->Simulate(progress);
      if (m->m_over) SettleMatch(m, round);
    }
  }
}

// Moves the current round on together with the rounds of the other bracket that must be done
// before the human gets there.
void RHEvent::PlayCurrentRound(int progress) {
  const int a = m_numRounds, c = m_currentRound, f = m_finalRound;
  if (m_format == 1 && c >= a && c < f) {
    PlayRound(progress, c);
    // The winners' round whose losers drop into the next losers' round: with a field of 16, round
    // 4 runs beside winners' round 1, which feeds round 5.
    if ((c - a) % 2 == 0) PlayRound(progress, (c - a) / 2 + 1);
    return;
  }
  PlayRound(progress, c);
  if (m_format != 1 || c >= f || c == 0) return;
  std::vector<int> extra;
  if (c == 1) {
    extra.push_back(a);
  } else {
    // With a field of 16, winners' round 2 brings losers' rounds 5 and 6 along, so that round 7
    // has opponents ready for the losers of round 2.
    extra.push_back(a + 2 * c - 3);
    extra.push_back(a + 2 * c - 2);
    if (2 * c - 3 == m_numLosersRounds - 3) extra.push_back(a + 2 * c - 1);
  }
  // A field of four reaches its winners' final at round 1: its losers' final
  // runs beside it too, or the final would lack its second player.
  if (c == 1 && a == 2) extra.push_back(a + 1);
  std::vector<int> play;
  for (int r : extra) {
    // Stops at the first round with a human in it, as the rounds after it wait for that result.
    if (r >= f || RoundHasPlayer(r)) break;
    play.push_back(r);
  }
  for (size_t i = 0; i < play.size(); ++i) {
    // The first of several rounds runs at double pace, since its winners fill the next. -1 is
    // passed on unchanged because it asks for the match to be played out.
    const int p = i == 0 && play.size() > 1 && progress != -1 ? 2 * progress : progress;
    PlayRound(p, play[i]);
  }
}

int RHEvent::FinishRound() {
  for (int i = 0; i < m_roundMatches; ++i) {
    RHMatch* m = GetMatch(m_roundStart + i);
    // A match already over counts as booked; PlayRound settles it in the step that ends it.
    if (!m || m->m_over) continue;
    m->Simulate(-1);
    m->m_settled = 1;
    AssignPayout(m->GetLoser(), m_currentRound, false);
    SetMatchWinnerNextMatch(m->m_index, m_currentRound);
  }
  // Returns the round just finished and leaves the next one current.
  return m_currentRound++;
}

void RHEvent::FinishFinal() {
  RHMatch* m = GetMatch(FinalIndex());
  if (m && !m->m_settled) {
    m->Simulate(-1);
    m->m_settled = 1;
    if (IsFinalMatch(m)) AssignPayout(m->GetLoser(), m_finalRound, false);
    if (IsFinalMatch(m))
      AssignPayout(m->GetWinner(), m_finalRound, true);
    else
      SetMatchWinnerNextMatch(m->m_index, m_finalRound);
  }
  ++m_currentRound;
}

void RHEvent::FinishSecondFinal() {
  RHMatch* m = GetMatch(m_numMatches - 1);
  if (m && !m->m_settled) {
    m->Simulate(-1);
    m->m_settled = 1;
    AssignPayout(m->GetLoser(), m_finalRound + 1, false);
    AssignPayout(m->GetWinner(), m_finalRound + 1, true);
  }
  ++m_currentRound;
}

// Plays the whole event without a human at the table. Winners' rounds have the lower numbers, so
// by the time a losers' round comes up, the players dropping into it are seated.
void RHEvent::PlayAllMatches() {
  for (int i = 0; i < m_lastRound; ++i)
    if (BeginRound() != -2) FinishRound();
  StartFinal();
  FinishFinal();
  if (m_format == 1 && StartSecondFinal()) FinishSecondFinal();
}

void RHEvent::AdvancePlayerRound(bool won) {
  const int c = m_currentRound;
  if (won) {
    ++m_currentRound;
    // Past the last winners' round the numbers run on into the losers' rounds, so the winner jumps
    // over them to the final.
    if (m_format == 1 && m_currentRound == m_losersStartRound) m_currentRound = m_finalRound;
  } else if (m_format == 1 && c < m_losersStartRound) {
    // The same round SetMatchWinnerNextMatch sends the loser to. Round 0 would give one too few
    // and is raised to the first losers' round.
    m_currentRound = std::max(m_losersStartRound + 2 * c - 1, m_losersStartRound);
  } else {
    ++m_currentRound;
  }
}

// Takes m_currentRound as the round just reached, so AdvancePlayerRound has to run first. After a
// won final the round lies past m_finalRound and nothing is unlocked.
void RHEvent::AwardRoundReached(bool won) {
  const int c = m_currentRound, f = m_finalRound;
  if (!won || c > f || !m_achievements) return;
  int kind = -1;
  auto byDistance = [](int d) {
    return d == 1 ? kSemiFinal : d == 2 ? kQuarterFinals : d == 3 ? kSweet16 : -1;
  };
  if (c == f) {
    kind = kFinals;
  } else if (m_format != 1) {
    kind = byDistance(f - c);
  } else if (c < m_losersStartRound) {
    kind = byDistance(m_losersStartRound - c);
  } else {
    const int d = f - c;
    // The losers' bracket takes two rounds per stage, so only even distances count: with the final
    // at round 10, reaching round 8 is the semifinal and round 6 the quarterfinal.
    kind = d == 2 ? kSemiFinal : d == 4 ? kQuarterFinals : d == 6 ? kSweet16 : -1;
  }
  if (kind >= 0) m_achievements->Unlock(kind, m_game, m_tourIndex);
}
