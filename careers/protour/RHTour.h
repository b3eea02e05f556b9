#pragma once
// One tour of the Pro Tour season: its members and ranking, its events in
// season order, its tour qualifier and its neighbours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "careers/protour/RHEvent.h"

struct RHOpponent;
class ProTourAchievements;
class RHSeason;

struct RankingEntry {
  int32_t id = -1;
  int32_t points = 0;
  int32_t cash = 0;
  int32_t racksPlayed = 0;
  int32_t racksWon = 0;
  int32_t racksLost = 0;
  int32_t rackDifference = 0;
};

class CareerBlobWriter;
class RHTour {
 public:
  RHTour() = default;
  RHTour(const RHTour&) = delete;
  RHTour& operator=(const RHTour&) = delete;

  // Members and rankings get nPlayers slots (none for a count outside 0 to 1,000).
  void Init(const std::string& name, int id, int nPlayers, int fieldSize, int gameCode, int startCash,
            int nTotalSpots);
  void InitQualifier(const std::string& name, int nQualifierSpots, int qualifierPlayers,
                     float playerFunction);
  // The tour owns the event from here on.
  void AddEvent(std::unique_ptr<RHEvent> event);
  void SetTourQualifier(std::unique_ptr<RHEvent> event) { tourQualifier = std::move(event); }
  void SetTourAbove(RHTour* tour) { tourAbove = tour; }
  void SetTourBelow(RHTour* tour) { tourBelow = tour; }
  RHTour* GetTourBelow() const { return tourBelow; }
  RHTour* GetTourAbove() const { return tourAbove; }

  // A free member slot while there is one (its index); on a full tour the
  // lowest-ranked member's slot is taken over (-1 returned).
  int AddOpponent(int id);
  // Most points first, then the better win percentage, then more racks
  // played; empty entries last. Stable.
  void SortRankings();
  void ResetRankings();
  // Event i, or the tour qualifier by its event number, or null.
  RHEvent* GetEvent(int i) const;
  int EventCount() const { return static_cast<int>(events.size()); }
  int GetCurrentEventIndex() const { return currentEvent > EventCount() ? -1 : currentEvent; }
  bool IsSeasonOver() const { return currentEvent >= EventCount(); }
  RHEvent* GetNextEvent() const { return GetEventInList(currentEvent + 1); }

  bool RemoveOpponent(int id);
  bool RemovePromoted(int id);
  bool RemoveRelegated(int id);
  bool RemoveQualified(int id);
  void AddPromotedIn(int id) { promotedIn.push_back(id); }
  void AddRelegatedIn(int id) { relegatedIn.push_back(id); }
  void AddQualifiedIn(int id) { qualifiedIn.push_back(id); }
  // Members first, then the three arrival lists; index within the list found in.
  bool FindOpponent(int id, int* index) const;
  bool IsQualifiedIn(int id) const;
  int GetTotalPlayers() const;
  int GetPlayerByIndex(int i) const;
  int GetNextSeasonCount() const;
  int GetSurplus() const { return GetNextSeasonCount() - fieldSize; }

  // The tour's entry of the career blob, its qualifier and events included.
  void WriteCareer(CareerBlobWriter& w) const;

  void FillEventEntrants(int i);
  void AddEventResults(int i);
  void FinishCurrentEvent();
  void SimulateEvent(int i);

  int GetRankPosition(int id);
  int GetHumanRankPosition() const;
  void BeginTour();
  int PromoteOpponent(int position);
  int RelegateOpponent(int fromBottom);
  void CheckAvoidedRelegation(int places);
  void AwardSeasonRanking();
  void populateTourQualifier(int humanId);
  void beginTourQualifier();
  void RunTourQualifier(int humanId);

  std::string name;
  int32_t id = -1;
  int32_t startCash = 0;
  int32_t nPlayers = 0;
  int32_t fieldSize = 0;
  int32_t gameCode = -1;
  int32_t nTotalSpots = 0;
  std::vector<RankingEntry> rankings;
  std::vector<std::unique_ptr<RHEvent>> events;
  int32_t rankingEventCount = 0;
  int32_t currentEvent = 0;
  std::unique_ptr<RHEvent> tourQualifier;
  RHOpponent* opponents = nullptr;
  std::vector<int32_t> members;
  std::vector<int32_t> promotedIn, relegatedIn, qualifiedIn;
  int32_t memberCount = 0;
  int32_t promotedOut = 0, relegatedOut = 0, qualifiedOut = 0;
  RHTour* tourAbove = nullptr;
  RHTour* tourBelow = nullptr;
  std::string qualifierName;
  int32_t nQualifierSpots = 0;
  int32_t qualifierPlayers = 0;
  float playerFunction = 0.0f;
  ProTourAchievements* achievements = nullptr;
  RHSeason* season = nullptr;
  std::vector<int32_t> qualifierPicks;
  int32_t qualifierPickCount = -1;

 private:
  const char* OpponentName(int id) const;
  RHEvent* GetEventInList(int i) const {
    return i >= 0 && i < EventCount() ? events[static_cast<size_t>(i)].get() : nullptr;
  }
  RHOpponent* Opponent(int id) const;
  bool IsHuman(int id) const;
  // Walks the ranking of this tour and those below, from entry `from` of each.
  void FillOpen(RHEvent* e, int from);
  // Enters id when it pays the fee (taken) or is the human; false when neither.
  bool EnterPaying(RHEvent* e, int id);
  static constexpr int kTourOpponentSlots = 1000;
};

// Whether entry a ranks below entry b by key 0 (points), 2 (racks played) or
// 3 (win percentage).
bool RanksBelow(const RankingEntry& a, const RankingEntry& b, int key);
int WinPercentage(const RankingEntry& e);
