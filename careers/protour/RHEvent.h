#pragma once
// One tournament of a Pro Tour season: a tour event, an event qualifier or a
// tour qualifier, with its field, its bracket of match slots and its payouts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "careers/protour/RHMatch.h"

struct RHOpponent;
class ProTourAchievements;
class RHSeason;

struct RHPayout {
  int32_t position = -1;  // the paid place, the first of its group
  int32_t cash = -1;
  int32_t points = -1;
  std::string label;
};

struct RHEventResult {
  int32_t id = -1;
  int32_t place = 0;
  int32_t cash = 0;
  int32_t points = 0;
  std::string label;
  int32_t racksPlayed = 0;
  int32_t racksWon = 0;
  int32_t racksLost = 0;
  int32_t rackDifference = 0;
};

struct RHEventSetup {
  std::string name;
  int32_t eventNumber = -1;
  std::string location;
  int32_t nPlayers = 0;
  int32_t reserved = 0;
  int32_t game = -1;
  int32_t entryFee = 0;
  int32_t format = -1;
  int32_t winnersRaceTo = 9, losersRaceTo = 7, winnersPoints = 0, losersPoints = 0;
  uint8_t handicapped = 0;
};

// Event types.
enum : int32_t {
  kEventTourQualifier = 0,
  kEventQualifier = 1,
  kEventRanking = 2,
  kEventRankingMasters = 3,
  kEventRankingChamps = 4,
  kEventOpen = 5,
  kEventOpenMasters = 6,
  kEventOpenChamps = 7,
  kEventElite = 8,
  kEventEliteMasters = 9,
  kEventEliteChamps = 10,
};

// The largest field an event takes, and the longest race its slots record.
constexpr int32_t kMaxEventPlayers = 1000;
constexpr int32_t kMaxRaceTo = 99;
// The most points a points race is played to, and a game's points either way:
// far beyond any game's, far below where a match's sums overflow.
constexpr int32_t kMaxGamePoints = 100000;

// A sum of the tallies a career keeps (cash, points, racks), held within
// 32 bits: a saved career may hold any value, and its sums must not overflow.
inline int32_t TallySum(int64_t sum) {
  return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
}

class CareerBlobWriter;
class RHEvent {
 public:
  RHEvent() = default;
  RHEvent(const RHEvent&) = delete;
  RHEvent& operator=(const RHEvent&) = delete;

  // Copies the names and races, then sizes the field and builds the bracket;
  // false (nothing sized) for fewer than 2 or more than 1,000 players or a
  // race outside 1 to 99.
  bool Setup(const RHEventSetup& setup);
  // The event's entry of the career blob, its bracket included.
  void WriteCareer(CareerBlobWriter& w) const;
  void AddPayout(const RHPayout& payout) { m_payouts.push_back(std::make_unique<RHPayout>(payout)); }
  // n places, all empty (-1); a negative n gives none.
  void SetQualifierPlaces(int n);
  void ClearEntrants();
  void BuildBracket();
  // The slot index used, or m_numEntrants (nothing added) on a full field.
  int AddEntrant(int id);
  void PadWithByes();
  // Cleared field, fresh bracket, round play back at round 0.
  void Reset();
  void DoRandomDraw();
  RHMatch* GetMatch(int i) const;
  // Index of round n's first slot; its slot count through count.
  int GetRoundStart(int n, int* count) const;
  // Moves a decided match's winner (and in double elimination its loser) on;
  // the winner's next slot index, -1 when the winner goes nowhere.
  int SetMatchWinnerNextMatch(int matchIndex, int round);
  // 0 when a loss in that round does not eliminate.
  int GetPlaceForRound(int round) const;
  void AssignPayout(int id, int round, bool winner);
  void FinishResults();
  const RHPayout* FindPayout(int place) const;
  RHEventResult* FindResult(int id);
  int GetQualifier(int i) const;
  bool IsPlayerQualified() const;
  bool IsFinalMatch(const RHMatch* match) const;
  bool NeedsSecondFinal() const;

  // Round play. BeginRound: m_currentRound - 1 after an ordinary round,
  // m_lastRound after the final of a double event, -2 otherwise.
  int BeginRound();
  void StartFinal();
  bool StartSecondFinal();
  bool RoundHasPlayer(int round) const;
  RHMatch* FindPlayerMatch() const;
  void PlayRound(int progress, int round);
  void PlayCurrentRound(int progress);
  int FinishRound();
  void FinishFinal();
  void FinishSecondFinal();
  void PlayAllMatches();
  void AdvancePlayerRound(bool won);
  void AwardRoundReached(bool won);
  bool IsQualifier() const { return m_type == kEventTourQualifier || m_type == kEventQualifier; }
  bool IsRankingEvent() const { return m_type >= kEventRanking && m_type <= kEventRankingChamps; }
  int NumPayouts() const { return static_cast<int>(m_payouts.size()); }
  const RHPayout* GetPayout(int i) const {
    return i >= 0 && i < NumPayouts() ? m_payouts[static_cast<size_t>(i)].get() : nullptr;
  }

  std::string m_name;
  int32_t m_eventNumber = -1;
  std::string m_location;
  int32_t m_fieldSize = 0;
  int32_t m_reserved = -1;
  int32_t m_game = -1;
  int32_t m_entryFee = 0;
  int32_t m_format = -1;
  int32_t m_winnersRaceTo = 9;
  int32_t m_losersRaceTo = 7;
  uint8_t m_handicapped = 0;
  int32_t m_type = -1;
  int32_t m_tourIndex = -1;
  int32_t m_week = -1;
  RHOpponent* m_opponents = nullptr;
  std::vector<int32_t> m_opponentIDs;
  int32_t m_numEntrants = 0;
  int32_t m_defendingChampion = -1;
  int32_t m_winner = -1;
  std::vector<std::unique_ptr<RHMatch>> m_matches;
  int32_t m_numMatches = 0;
  int32_t m_playerFirstMatch = -1;
  std::vector<std::unique_ptr<RHPayout>> m_payouts;
  std::vector<RHEventResult> m_results;
  int32_t m_numRounds = 0;
  int32_t m_losersStartRound = 0;
  int32_t m_numLosersRounds = 0;
  int32_t m_finalRound = 0;
  uint8_t m_singleFinal = 0;
  int32_t m_qualifierSpots = 0;
  int32_t m_numQualified = 0;
  std::vector<int32_t> m_qualified;
  int32_t m_autoQualifiers = 0;
  uint8_t m_complete = 0;
  ProTourAchievements* m_achievements = nullptr;
  RHSeason* m_season = nullptr;
  int32_t m_currentRound = 0, m_lastRound = 0, m_roundStart = 0, m_roundMatches = 0;
  int32_t m_playerLosses = 0;
  int32_t m_winnersPoints = 0;
  int32_t m_losersPoints = 0;

 private:
  void CreateMatches();
  RHMatch* FindSlot(int round, int position) const;
  // Books the loser, then the champion or moves the players on.
  void SettleMatch(RHMatch* match, int round);
  bool IsHumanRecord(int id) const;
  int FinalIndex() const { return m_format == 1 ? m_numMatches - 2 : m_numMatches - 1; }
};
