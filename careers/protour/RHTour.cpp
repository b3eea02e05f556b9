/*
 * Keeps the roster and standings of one tour, fills and plays its events, and exchanges players
 * with the tours above and below. The members list holds ids in fixed slots, -1 marking a hole,
 * while rankings holds the same players in sorted order, so after a sort an index into one says
 * nothing about the other. BeginTour seats the queued arrivals and zeroes the standings, and
 * SimulateEvent then takes one event from entry to updated standings. Promotion and relegation
 * leave holes here and queue the player on the neighbouring tour, to be seated by that tour's next
 * BeginTour.
 */
#include "careers/protour/RHTour.h"

#include <algorithm>

#include "careers/protour/RHEvent.h"
#include "careers/protour/RHOpponent.h"
#include "careers/protour/RHSeason.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"

void RHTour::Init(const std::string& tourName, int tourId, int players, int field, int game, int cash,
                  int totalSpots) {
  name = tourName;
  id = tourId;
  nPlayers = players >= 0 && players <= kSeasonOpponentSlots ? players : 0;
  fieldSize = field;
  gameCode = game;
  startCash = cash;
  nTotalSpots = totalSpots;
  members.assign(static_cast<size_t>(nPlayers), -1);
  rankings.assign(static_cast<size_t>(nPlayers), RankingEntry());
  memberCount = 0;
}

// The function value is the fraction of the still open qualifier places that populateTourQualifier
// asks of each tour below except the lowest.
void RHTour::InitQualifier(const std::string& qualifier, int spots, int players, float function) {
  qualifierName = qualifier;
  nQualifierSpots = spots;
  qualifierPlayers = players;
  playerFunction = function;
}

void RHTour::AddEvent(std::unique_ptr<RHEvent> event) {
  if (!event) return;
  // Has to come before the push, because the move leaves event null.
  if (event->IsRankingEvent()) ++rankingEventCount;
  events.push_back(std::move(event));
}

RHEvent* RHTour::GetEvent(int i) const {
  if (i >= 0 && i < EventCount()) return events[static_cast<size_t>(i)].get();
  // List indexes win, so the qualifier is found only under an event number that is not a valid
  // index into events.
  if (tourQualifier && i == tourQualifier->m_eventNumber) return tourQualifier.get();
  return nullptr;
}

const char* RHTour::OpponentName(int who) const {
  if (!opponents || who < 0 || who >= kSeasonOpponentSlots) return "unknown";
  return opponents[who].name.c_str();
}

int RHTour::AddOpponent(int who) {
  if (memberCount < nPlayers) {
    const int slot = memberCount;
    members[static_cast<size_t>(slot)] = who;
    RankingEntry e;
    e.id = who;
    rankings[static_cast<size_t>(slot)] = e;
    ++memberCount;
    return slot;
  }
  // The tour is full, so the standings must be current before the lowest real id is looked for
  // from the end up.
  SortRankings();
  int removed = -1;
  for (int i = nPlayers - 1; i >= 0 && removed < 0; --i)
    if (rankings[static_cast<size_t>(i)].id >= 0) removed = rankings[static_cast<size_t>(i)].id;
  geLogPrintf(g_MessageLogger, 0, 3, "RHTour::AddOpponent - %s - opponent %s added, opponent %s removed",
              name.c_str(), OpponentName(who), removed >= 0 ? OpponentName(removed) : "empty spot");
  // With no real id in the table nobody can be displaced, and the newcomer gets no slot.
  if (removed < 0) return -1;
  // Only the member slot changes hands here; the newcomer gets a ranking row when ResetRankings
  // next copies the members over.
  for (int32_t& m : members)
    if (m == removed) {
      m = who;
      break;
    }
  return -1;
}

// Truncates to a whole percent, so 2 racks won of 3 gives 66, and players whose shares differ by
// less than a point can tie and fall through to racks played. No racks played counts as 0 and
// avoids the division by zero.
int WinPercentage(const RankingEntry& e) {
  if (e.racksPlayed == 0) return 0;
  return static_cast<int>(static_cast<double>(e.racksWon) / e.racksPlayed * 100.0);
}

bool RanksBelow(const RankingEntry& a, const RankingEntry& b, int key) {
  // An empty entry ranks below even another empty one, so this is no strict ordering and does not
  // suit std::sort. The insertion sort copes, since its inner index falls with each swap.
  if (a.id == -1) return true;
  if (b.id == -1) return false;
  switch (key) {
    case 0:
      return a.points < b.points;
    case 3:
      return WinPercentage(a) < WinPercentage(b);
    case 2:
      return a.racksPlayed < b.racksPlayed;
    default:
      return false;
  }
}

namespace {

// Stable insertion sort of entries [from, to) by one key.
void InsertionSort(std::vector<RankingEntry>& e, size_t from, size_t to, int key) {
  for (size_t i = from + 1; i < to; ++i)
    for (size_t j = i; j > from && RanksBelow(e[j - 1], e[j], key); --j) std::swap(e[j - 1], e[j]);
}

}  // namespace

// Sorts by points, then re-sorts each run of equal points by win percentage, then each run equal
// in both by racks played. With A 50 points and 60%, B 50 and 66%, C 70 and 10%, the first pass
// gives C A B and the second C B A. The later passes stay inside their runs, so they cannot undo
// an earlier key.
void RHTour::SortRankings() {
  const size_t n = static_cast<size_t>(std::min<int32_t>(memberCount, static_cast<int32_t>(rankings.size())));
  InsertionSort(rankings, 0, n, 0);
  for (size_t start = 0; start < n;) {
    size_t end = start + 1;
    while (end < n && rankings[end].points == rankings[start].points) ++end;
    InsertionSort(rankings, start, end, 3);
    start = end;
  }
  for (size_t start = 0; start < n;) {
    size_t end = start + 1;
    while (end < n && rankings[end].points == rankings[start].points &&
           WinPercentage(rankings[end]) == WinPercentage(rankings[start]))
      ++end;
    InsertionSort(rankings, start, end, 2);
    start = end;
  }
}

// Lines ranking row i up with member slot i again and starts that member's tallies from zero.
void RHTour::ResetRankings() {
  for (size_t i = 0; i < members.size() && i < rankings.size(); ++i)
    if (members[i] >= 0) {
      RankingEntry e;
      e.id = members[i];
      rankings[i] = e;
    }
}

namespace {

// Callers reduce the result with a remainder: % 100 for a percentage roll, % total for a random
// index.
int R() { return static_cast<int>(RandomFloat() * 32767.0); }

void RemoveFrom(std::vector<int32_t>& list, int id) {
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

}  // namespace

// Null for the -1 of a hole and the -2 of an unfilled event place, so callers can pass ids
// straight from the lists.
RHOpponent* RHTour::Opponent(int who) const {
  return opponents && who >= 0 && who < kTourOpponentSlots ? &opponents[who] : nullptr;
}

bool RHTour::IsHuman(int who) const {
  const RHOpponent* o = Opponent(who);
  return o && o->computer == 0;
}

// Leaves -1 in the member slot and ranking row without closing the gap or lowering memberCount;
// BeginTour later seats an arrival in the hole. An id of -1 is refused because it would match
// those holes.
bool RHTour::RemoveOpponent(int who) {
  if (who == -1) return false;
  bool found = false;
  const size_t n = static_cast<size_t>(std::min<int32_t>(memberCount, nPlayers));
  for (size_t i = 0; i < n; ++i) {
    if (members[i] == who) {
      members[i] = -1;
      found = true;
    }
    if (rankings[i].id == who) {
      rankings[i].id = -1;
      found = true;
    }
  }
  for (std::vector<int32_t>* list : {&promotedIn, &relegatedIn, &qualifiedIn}) {
    if (std::find(list->begin(), list->end(), who) != list->end()) found = true;
    RemoveFrom(*list, who);
  }
  return found;
}

// This and the next two count a departure only when the player was really found.
// GetNextSeasonCount subtracts the counters, as memberCount still includes the vacated slots.
bool RHTour::RemovePromoted(int who) {
  if (!RemoveOpponent(who)) return false;
  ++promotedOut;
  return true;
}

bool RHTour::RemoveRelegated(int who) {
  if (!RemoveOpponent(who)) return false;
  ++relegatedOut;
  return true;
}

bool RHTour::RemoveQualified(int who) {
  if (!RemoveOpponent(who)) return false;
  ++qualifiedOut;
  return true;
}

bool RHTour::FindOpponent(int who, int* index) const {
  auto in = [who, index](const std::vector<int32_t>& list, size_t n) {
    for (size_t i = 0; i < n && i < list.size(); ++i)
      if (list[i] == who) {
        if (index) *index = static_cast<int>(i);
        return true;
      }
    return false;
  };
  return in(members, static_cast<size_t>(memberCount)) || in(promotedIn, promotedIn.size()) ||
         in(relegatedIn, relegatedIn.size()) || in(qualifiedIn, qualifiedIn.size());
}

bool RHTour::IsQualifiedIn(int who) const {
  return std::find(qualifiedIn.begin(), qualifiedIn.end(), who) != qualifiedIn.end();
}

int RHTour::GetTotalPlayers() const {
  return memberCount + static_cast<int>(promotedIn.size() + relegatedIn.size() + qualifiedIn.size());
}

// Treats members and the three arrival lists as one sequence. With 4 members and 2 promoted in,
// index 5 becomes 1 and gives the second promoted player. A hole also gives -1, so -1 does not
// mean the end was reached.
int RHTour::GetPlayerByIndex(int i) const {
  if (i < 0) return -1;
  if (i < memberCount) return members[static_cast<size_t>(i)];
  i -= memberCount;
  for (const std::vector<int32_t>* list : {&promotedIn, &relegatedIn, &qualifiedIn}) {
    if (i < static_cast<int>(list->size())) return (*list)[static_cast<size_t>(i)];
    i -= static_cast<int>(list->size());
  }
  return -1;
}

// For example, 128 member slots with 3 arrivals, 2 promoted out and 1 relegated out give 131 - 3 =
// 128.
int RHTour::GetNextSeasonCount() const {
  return GetTotalPlayers() - qualifiedOut - relegatedOut - promotedOut;
}

bool RHTour::EnterPaying(RHEvent* e, int who) {
  RHOpponent* o = Opponent(who);
  if (!o) return false;
  if (o->winnings >= e->m_entryFee) {
    o->winnings -= e->m_entryFee;
    e->AddEntrant(who);
    return true;
  }
  // The human enters even when short of the fee, and then nothing is deducted.
  if (o->computer == 0) {
    e->AddEntrant(who);
    return true;
  }
  return false;
}

// Starts with this tour's ranking and goes down a tour at a time while the field has room. Empty
// rows enter as -2.
void RHTour::FillOpen(RHEvent* e, int from) {
  for (RHTour* t = this; t && e->m_numEntrants < e->m_fieldSize; t = t->tourBelow) {
    for (int i = std::max(from, 0); i < t->memberCount && i < static_cast<int>(t->rankings.size()); ++i) {
      const int who = t->rankings[static_cast<size_t>(i)].id;
      if (who < 0) {
        e->AddEntrant(-2);
        continue;
      }
      const RHOpponent* o = Opponent(who);
      if (!o) continue;
      // The roll is 0 to 99, so 101 means the human always passes. Computer players use one chance
      // on their own tour and another when they come up from a lower one.
      const int threshold = o->computer == 0 ? 101 : t == this ? o->open_event : o->higher_open_event;
      if (R() % 100 < threshold) EnterPaying(e, who);
    }
  }
}

void RHTour::FillEventEntrants(int i) {
  RHEvent* e = GetEventInList(i);
  if (!e) return;
  const int type = e->m_type;
  if (type == kEventQualifier) {
    // The event after a qualifier is its main event. Its automatic qualifiers enter there
    // directly, so the ranking is read from the row after them: with 16 of them, from row 16, the
    // 17th place.
    const RHEvent* main = GetEventInList(i + 1);
    FillOpen(e, main ? main->m_autoQualifiers : 0);
  } else if (type >= kEventRanking && type <= kEventRankingChamps) {
    // A member who is absent or cannot pay still takes up a place as -2.
    for (int s = 0; s < memberCount; ++s) {
      const int who = members[static_cast<size_t>(s)];
      if (who < 0 || !EnterPaying(e, who)) e->AddEntrant(-2);
    }
  } else if (type >= kEventOpen && type <= kEventOpenChamps) {
    FillOpen(e, 0);
  } else if (type >= kEventElite && type <= kEventEliteChamps) {
    // The top d of the ranking come first, then those who got through the event listed just
    // before, which must therefore have been played already.
    const int d = e->m_autoQualifiers;
    for (int k = 0; k < d && k < memberCount && k < static_cast<int>(rankings.size()); ++k) {
      const int who = rankings[static_cast<size_t>(k)].id;
      const RHOpponent* o = Opponent(who);
      if (!o) {
        e->AddEntrant(-2);
        continue;
      }
      const int threshold = o->computer == 0 ? 101 : o->open_event;
      if (R() % 100 >= threshold)
        e->AddEntrant(-2);
      else
        EnterPaying(e, who);
    }
    if (const RHEvent* before = GetEventInList(i - 1))
      for (int q = 0; q < before->m_numQualified; ++q) e->AddEntrant(before->GetQualifier(q));
  }
  e->PadWithByes();
}

void RHTour::AddEventResults(int i) {
  const RHEvent* e = GetEventInList(i);
  // Qualifier results never count towards the standings.
  if (!e || e->IsQualifier()) return;
  for (int r = 0; r < e->m_fieldSize && r < static_cast<int>(e->m_results.size()); ++r) {
    const RHEventResult& row = e->m_results[static_cast<size_t>(r)];
    for (int k = 0; k < memberCount; ++k) {
      RankingEntry& entry = rankings[static_cast<size_t>(k)];
      // Entrants from other tours have no row here, so their results leave this table alone.
      if (entry.id != row.id || row.id < 0) continue;
      // The sums are formed in 64 bits, so the addition itself cannot overflow before TallySum
      // gets it.
      entry.points = TallySum(int64_t{entry.points} + row.points);
      entry.cash = TallySum(int64_t{entry.cash} + row.cash);
      entry.racksPlayed = TallySum(int64_t{entry.racksPlayed} + row.racksPlayed);
      entry.racksWon = TallySum(int64_t{entry.racksWon} + row.racksWon);
      entry.racksLost = TallySum(int64_t{entry.racksLost} + row.racksLost);
      entry.rackDifference = TallySum(int64_t{entry.rackDifference} + row.rackDifference);
    }
  }
}

// The results are read through currentEvent, so it may advance only afterwards. Sorting here lets
// the next event pick its entrants from the new standings.
void RHTour::FinishCurrentEvent() {
  AddEventResults(currentEvent);
  SortRankings();
  ++currentEvent;
}

// The closing FinishCurrentEvent works on currentEvent rather than i, so i has to be the current
// event. Reset must precede filling, and the draw needs the full field.
void RHTour::SimulateEvent(int i) {
  RHEvent* e = GetEventInList(i);
  if (!e) return;
  e->Reset();
  FillEventEntrants(i);
  e->DoRandomDraw();
  e->PlayAllMatches();
  FinishCurrentEvent();
}

int RHTour::GetRankPosition(int who) {
  SortRankings();
  if (who < 0) return -1;
  for (int i = 0; i < memberCount; ++i)
    if (rankings[static_cast<size_t>(i)].id == who) return i + 1;
  return -1;
}

// Unlike GetRankPosition this does not sort, so the answer is only as fresh as the last
// SortRankings.
int RHTour::GetHumanRankPosition() const {
  for (int i = 0; i < memberCount; ++i)
    if (IsHuman(rankings[static_cast<size_t>(i)].id)) return i + 1;
  return -1;
}

void RHTour::BeginTour() {
  currentEvent = 0;
  geLogPrintf(g_MessageLogger, 0, 3, "\n****** RHTour::BeginTour %s", name.c_str());
  geLogPrintf(g_MessageLogger, 0, 3, "NumOpponents on this tour %d", memberCount);
  struct Arrivals {
    std::vector<int32_t>* list;
    const char* heading;
    const char* placed;
    const char* lost;
  };
  const Arrivals arrivals[3] = {
      {&promotedIn, "Promoted to this tour %d", "%d promoted",
       "RHTour::BeginTour - Whut Whoa, spot not found for promoted player %d"},
      {&qualifiedIn, "Qualified to this tour %d", "%d qualified",
       "RHTour::BeginTour - Whut Whoa, spot not found for qualifying player %d"},
      {&relegatedIn, "Relegated to this tour %d", "%d relegated",
       "RHTour::BeginTour - Whut Whoa, spot not found for relegated player %d"},
  };
  // Arrivals take the first holes in the order promoted, qualified, relegated, so when holes run
  // short the relegated are the first to go without.
  for (const Arrivals& a : arrivals) {
    if (a.list->empty()) continue;
    geLogPrintf(g_MessageLogger, 0, 3, a.heading, static_cast<int>(a.list->size()));
    for (int32_t& who : *a.list) {
      auto slot = std::find(members.begin(), members.end(), -1);
      if (slot == members.end()) {
        geLogPrintf(g_MessageLogger, 0, 0, a.lost, who);
        continue;
      }
      *slot = who;
      // An arrival beyond the slots filled so far is a member too.
      memberCount = std::max<int32_t>(memberCount, static_cast<int32_t>(slot - members.begin()) + 1);
      geLogPrintf(g_MessageLogger, 0, 3, a.placed, who);
      who = -1;
    }
  }
  const int missing = static_cast<int>(std::count(members.begin(), members.end(), -1));
  geLogPrintf(g_MessageLogger, 0, 3, "-1 ids %d", missing);
  if (missing > 0)
    geLogPrintf(g_MessageLogger, 0, 0, "RHTour::BeginTour - Whut Whoa, %d players missing", missing);
  // Paid after the seating so that arrivals get the start cash too, on top of winnings they
  // already have.
  for (int i = 0; i < memberCount; ++i)
    if (RHOpponent* o = Opponent(members[static_cast<size_t>(i)]))
      o->winnings = TallySum(int64_t{o->winnings} + startCash);
  promotedIn.clear();
  relegatedIn.clear();
  qualifiedIn.clear();
  promotedOut = relegatedOut = qualifiedOut = 0;
  // Needs the final member list, so it follows the seating.
  ResetRankings();
  for (const std::unique_ptr<RHEvent>& e : events) e->Reset();
  if (season) {
    season->m_rankingEventsWon = 0;
    season->m_wonMasters = 0;
    season->m_wonChampionship = 0;
  }
}

// Position counts from 0 at the top. Rows emptied by earlier promotions are passed over, so asking
// for position 0 twice in a row promotes the first and then the second player.
int RHTour::PromoteOpponent(int position) {
  if (!tourAbove) return -1;
  int who = -1;
  for (int i = std::max(position, 0); i < memberCount && who < 0; ++i)
    who = rankings[static_cast<size_t>(i)].id;
  if (who < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "RHTour::PromoteOpponent - Whut Whoa, -1 opponentID");
    return -1;
  }
  RemovePromoted(who);
  tourAbove->AddPromotedIn(who);
  if (IsHuman(who) && achievements) achievements->Unlock(65, gameCode, id);
  return who;
}

// Counts from 0 at the last row and moves up past holes: with 128 members, fromBottom 1 starts at
// row 126.
int RHTour::RelegateOpponent(int fromBottom) {
  if (!tourBelow) return -1;
  for (int i = memberCount - fromBottom - 1; i >= 0; --i) {
    const int who = rankings[static_cast<size_t>(i)].id;
    if (who < 0) continue;
    RemoveRelegated(who);
    tourBelow->AddRelegatedIn(who);
    return who;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "RHTour::RelegateOpponent - Whut Whoa, -1 opponentID");
  // The -1 still counts as an arrival in the lower tour's GetTotalPlayers.
  tourBelow->AddRelegatedIn(-1);
  return -1;
}

void RHTour::CheckAvoidedRelegation(int places) {
  const int p = GetHumanRankPosition();
  // Ranks start at 1, so with 128 members and 8 places rank 120 passes and 121 does not. A human
  // already taken off this tour has rank -1 and gets nothing.
  if (p >= 0 && p <= memberCount - places && achievements) achievements->Unlock(66, gameCode, id);
}

void RHTour::AwardSeasonRanking() {
  SortRankings();
  const int p = GetHumanRankPosition();
  if (p < 0 || !achievements) return;
  if (p == 1) {
    if (id == 3) achievements->Increment(52, gameCode, 3);
    achievements->Unlock(46, gameCode, id);
  }
  // The limits are cumulative: rank 3 unlocks 48 to 51, and rank 1 unlocks all five besides 46.
  const int limits[5] = {2, 3, 4, 8, 16};
  for (int k = 0; k < 5; ++k)
    if (p <= limits[k]) achievements->Unlock(47 + k, gameCode, id);
}

// Draws distinct players at random from the tours below, nearest first, into qualifierPicks for
// beginTourQualifier. A humanId of 0 or more is given the first place drawn; any other human is
// left out.
void RHTour::populateTourQualifier(int humanId) {
  if (!tourBelow) return;
  qualifierPicks.assign(static_cast<size_t>(std::max(qualifierPlayers, 0)), -1);
  qualifierPickCount = 0;
  int remaining = qualifierPlayers;
  int h = humanId;
  auto picked = [this](int who) {
    return std::find(qualifierPicks.begin(), qualifierPicks.begin() + qualifierPickCount, who) !=
           qualifierPicks.begin() + qualifierPickCount;
  };
  auto eligible = [this, humanId](int who) {
    if (who < 0) return false;
    const RHOpponent* o = Opponent(who);
    return who == humanId || !o || o->computer != 0;
  };
  for (RHTour* t = tourBelow; t && qualifierPickCount < qualifierPlayers; t = t->tourBelow) {
    const int total = t->GetTotalPlayers();
    // With 64 places, a fraction of 0.5 and three tours below, the quotas are 32, 16 and 16, the
    // lowest tour taking all that remain. Since remaining falls only with real picks, a shortfall
    // passes down to the next tour.
    int quota = t->tourBelow ? static_cast<int>(playerFunction * static_cast<float>(remaining)) : remaining;
    // A tour with fewer distinct candidates than its quota gives them all.
    std::vector<int32_t> candidates;
    for (int i = 0; i < total; ++i) {
      const int who = t->GetPlayerByIndex(i);
      if (eligible(who) && !picked(who) &&
          std::find(candidates.begin(), candidates.end(), who) == candidates.end())
        candidates.push_back(who);
    }
    // The human is added when not among this tour's candidates, because that first pick is made
    // whichever tour the human belongs to.
    const int available =
        static_cast<int>(candidates.size()) +
        (h >= 0 && !picked(h) && std::find(candidates.begin(), candidates.end(), h) == candidates.end() ? 1
                                                                                                        : 0);
    // The draw below repeats until it hits someone new, so a quota above the available players
    // would never finish.
    if (quota > available) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "RHTour::populateTourQualifier - Whut Whoa - %s has %d players for %d qualifier places",
                  t->name.c_str(), available, quota);
      quota = available;
    }
    int iterations = 0;
    for (int k = 0; k < quota; ++k) {
      for (;;) {
        int who;
        if (h >= 0) {
          who = h;
          h = -1;
        } else {
          who = total > 0 ? t->GetPlayerByIndex(R() % total) : -1;
        }
        ++iterations;
        if (!eligible(who) || picked(who)) continue;
        qualifierPicks[static_cast<size_t>(qualifierPickCount++)] = who;
        --remaining;
        break;
      }
    }
    geLogPrintf(g_MessageLogger, 0, 4, "RHTour::populateTourQualifier - took %d iterations to get %d players",
                iterations, qualifierPlayers);
  }
}

// Uses up the picks of populateTourQualifier, which must run before each call.
void RHTour::beginTourQualifier() {
  if (!tourBelow || !tourQualifier) return;
  RHEvent* q = tourQualifier.get();
  q->m_opponents = opponents;
  q->Reset();
  // Each player this tour lost by qualifying elsewhere opens one more place: 8 spots and 2 such
  // departures make 10. Those departures must be counted by now, and BeginTour must not yet have
  // zeroed them.
  q->SetQualifierPlaces(qualifiedOut + nQualifierSpots);
  geLogPrintf(g_MessageLogger, 0, 3,
              "RHTour::beginTourQualifier - %s - %d qualifying spots, %d original, %d for qualified up to "
              "other tours",
              name.c_str(), qualifiedOut + nQualifierSpots, nQualifierSpots, qualifiedOut);
  for (int i = 0; i < qualifierPickCount; ++i) q->AddEntrant(qualifierPicks[static_cast<size_t>(i)]);
  qualifierPicks.clear();
  qualifierPickCount = -1;
  q->PadWithByes();
  q->DoRandomDraw();
}

// Stops once the matches are played; moving the qualified players onto the tour is left to the
// caller.
void RHTour::RunTourQualifier(int humanId) {
  if (!tourBelow || !tourQualifier) return;
  populateTourQualifier(humanId);
  beginTourQualifier();
  tourQualifier->PlayAllMatches();
}
