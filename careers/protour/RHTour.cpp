#include "careers/protour/RHTour.h"

#include <algorithm>

#include "careers/protour/RHOpponent.h"
#include "careers/protour/RHSeason.h"
#include "engine/log/geMessageLogger.h"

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

void RHTour::InitQualifier(const std::string& qualifier, int spots, int players, float function) {
  qualifierName = qualifier;
  nQualifierSpots = spots;
  qualifierPlayers = players;
  playerFunction = function;
}

void RHTour::AddEvent(std::unique_ptr<RHEvent> event) {
  if (!event) return;
  if (event->IsRankingEvent()) ++rankingEventCount;
  events.push_back(std::move(event));
}

RHEvent* RHTour::GetEvent(int i) const {
  if (i >= 0 && i < EventCount()) return events[static_cast<size_t>(i)].get();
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
  SortRankings();
  int removed = -1;
  for (int i = nPlayers - 1; i >= 0 && removed < 0; --i)
    if (rankings[static_cast<size_t>(i)].id >= 0) removed = rankings[static_cast<size_t>(i)].id;
  geLogPrintf(g_MessageLogger, 0, 3, "RHTour::AddOpponent - %s - opponent %s added, opponent %s removed",
              name.c_str(), OpponentName(who), removed >= 0 ? OpponentName(removed) : "empty spot");
  if (removed < 0) return -1;
  for (int32_t& m : members)
    if (m == removed) {
      m = who;
      break;
    }
  return -1;
}

int WinPercentage(const RankingEntry& e) {
  if (e.racksPlayed == 0) return 0;
  return static_cast<int>(static_cast<double>(e.racksWon) / e.racksPlayed * 100.0);
}

bool RanksBelow(const RankingEntry& a, const RankingEntry& b, int key) {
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

void RHTour::ResetRankings() {
  for (size_t i = 0; i < members.size() && i < rankings.size(); ++i)
    if (members[i] >= 0) {
      RankingEntry e;
      e.id = members[i];
      rankings[i] = e;
    }
}
