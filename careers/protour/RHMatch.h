#pragma once
// One slot of an event's bracket: the two players, the race and the
// game-by-game records of both.
#include <cstdint>
#include <vector>

struct RHOpponent;
class ProTourAchievements;
class RHSeason;

struct RHGameRecord {
  uint8_t won = 0;
  uint8_t broke = 0;
  uint8_t played = 0;
  uint8_t opponentScoreless = 0;
  int32_t points = 0;
  int32_t highRun = 0;
  uint8_t breakAndRun = 0;
  uint8_t goldenBreak = 0;
  uint8_t threeFoulWin = 0;
};

class RHMatch {
 public:
  RHMatch() = default;
  RHMatch(const RHMatch&) = delete;
  RHMatch& operator=(const RHMatch&) = delete;

  // Race and side of the slot; the game arrays hold 2 x raceTo - 1 games
  // (none for a race below 1).
  void Init(int game, int raceTo, int pointsTarget, bool winnerBreaks, int tour, int side);
  void SetSlot(int round, int position) {
    m_round = round;
    m_position = position;
  }
  void ClearGames();

  int32_t m_player1 = -1, m_player2 = -1;
  RHOpponent* m_opponents = nullptr;
  int32_t m_index = -1;
  int32_t m_game = -1;
  int32_t m_raceTo = 0;
  int32_t m_maxGames = 0;
  int32_t m_tourIndex = -1;
  uint8_t m_over = 0;
  uint8_t m_winnerBreaks = 0;
  std::vector<RHGameRecord> m_games1, m_games2;
  int32_t m_score1 = 0, m_score2 = 0;
  int32_t m_round = -1, m_position = -1;
  ProTourAchievements* m_achievements = nullptr;
  int32_t m_defendingChampion = -1;
  RHSeason* m_season = nullptr;
  int32_t m_bracket = 0;  // 0 single or winners', 1 losers', 2 final, 3 second final
  int32_t m_pointsTarget = 0;
};
