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

class CareerBlobWriter;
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
  // The match's entry of the career blob.
  void WriteCareer(CareerBlobWriter& w) const;

  // Marks both players in a match, clears the games and draws who breaks
  // game 0.
  void Start();
  void MarkOver();
  // -1 while the scores are level (undecided).
  int GetWinner() const;
  int GetLoser() const;
  // Points of game 0 in a one-game straight pool match, else games won.
  int GetScore1() const;
  int GetScore2() const;
  bool IsPointsRace() const { return m_maxGames == 1 && m_game == 6; }
  RHGameRecord* GetGameRecord(int id, int g);
  bool IsPlayer1Human() const;
  bool IsPlayer2Human() const;
  // The player's record; for an empty slot or a bye the shared stand-by
  // record, whose `computer` is 2 (neither the human nor a roster player).
  RHOpponent* GetOpponent1() const { return OpponentFor(m_player1); }
  RHOpponent* GetOpponent2() const { return OpponentFor(m_player2); }
  static RHOpponent* StandBy();
  // A game of the human's match; both players' points are already written.
  void RecordGameWon1(int g, bool threeFouls);
  void RecordGameWon2(int g, bool threeFouls);
  bool ResolveBye();
  // progress: games (points in a points race) the human's match has reached,
  // -1 to play to the end.
  void Simulate(int progress);
  void SimulatePoints(int progress);
  static double SkillEdge(int a, int b);
  void EvaluateAchievements();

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
  // The event has booked this decided match. Not in the career blob: a
  // decided match is booked in the call that decides it, but for the human's
  // match of a round in play, which the reader marks unbooked.
  uint8_t m_settled = 0;

 private:
  RHOpponent* OpponentFor(int id) const;
  void RecordGameWon(int g, bool threeFouls, bool first);
  void SimulateGameExtras(int i, bool firstWon, double p);
};
