#pragma once
// The knock-out tournament engine: single or double elimination for a
// power-of-two field. The human plays his own matches on the table; every
// match between two computer players is decided off the table from their
// ratings. Exactly one exists while the program runs (g_Tourney).
#include <cstdint>

#include "careers/hustler/CareerServices.h"
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

// One match of the bracket; -1 is empty or not yet known. The match recorder
// stores the records in this order of values.
struct TourneyMatch {
  int16_t id1, id2;          // players-database ids
  int16_t roster1, roster2;  // opponent profile indexes; -1 with a set id is the human
  int16_t rating1, rating2;  // ratings for the game type, taken at the draw
  int16_t winnerId;
  int16_t round, slot;
  int16_t score1, score2;
  int16_t handicap1, handicap2;
};
static_assert(sizeof(TourneyMatch) == 26, "13 signed 16-bit values");

// What the engine needs of the game above it. Uninstalled, no game starts and
// no bracket is shown.
class TourneyServices {
 public:
  virtual ~TourneyServices() = default;
  // Starts one match of the human's (game player 0); false when it did not start.
  virtual bool StartGame(const CareerMatchStart& start) {
    LinkNotWired("TourneyServices", "StartGame");
    (void)start;
    return false;
  }
  // Stops the opponent's turn being played back, if one is.
  virtual void StopAdversary() {}
  virtual void SetGameActive(bool active) {
    LinkNotWired("TourneyServices", "SetGameActive");
    (void)active;
  }
  // The game control's start flag: the frame looks at what comes next.
  virtual void SetStartFlag() {}
  // The match just started is not recorded (the game control's recorder state 0).
  virtual void StopRecording() {}
  // The running match's score of a game player: points or games won.
  virtual int MatchScore(int gamePlayer, bool points) {
    (void)gamePlayer;
    (void)points;
    return 0;
  }
  // The match ended by a quit while the human was the current player.
  virtual bool EndedByHumanQuit() { return false; }
  virtual void ShowBracket(bool below) {
    LinkNotWired("TourneyServices", "ShowBracket");
    (void)below;
  }
};

namespace links {
inline TourneyServices& Tourney() { return LinkSlot<TourneyServices>::Get(); }
}  // namespace links

class Tourney {
 public:
  Tourney();
  virtual ~Tourney();
  Tourney(const Tourney&) = delete;
  Tourney& operator=(const Tourney&) = delete;

  // Draws the field, seats the human and starts his first match. False, with
  // nothing left running, when no field can be drawn or the game does not start.
  bool Start(const CareerMatchStart& settings, int players, int strength, int handicapped, int format,
             int raceLength, int noSecondFinal);
  void MatchFinished(int winner);
  void StoreMatchScore();
  void ShowBracket(bool below);
  const char* GetRoundName();
  void BuildBracket();
  int GetRoundStart(int round, int* count) const;
  int SetMatchWinnerNextMatch(int match, int round);
  void SetGameSettings(const CareerMatchStart& settings);
  void Cancel();

  // ---- what the bracket dialog, the recorder and the tests read
  int GetCurrentMatch() const { return m_currentMatch; }
  int GetCurrentRound() const { return m_currentRound; }
  int GetRoundCount() const { return m_numRounds; }
  int GetMatchCount() const { return m_numMatches; }
  int GetPlayerCount() const { return m_numPlayers; }
  TourneyMatch* GetMatch(int i) { return i >= 0 && i < m_numMatches ? &m_matches[i] : nullptr; }
  const TourneyMatch* GetMatch(int i) const { return i >= 0 && i < m_numMatches ? &m_matches[i] : nullptr; }
  int GetFormat() const { return m_format; }
  int GetFirstLosersRound() const { return m_firstLosersRound; }
  int GetLosersRoundCount() const { return m_numLosersRounds; }
  int GetFinalRound() const { return m_finalRound; }
  bool HasNoSecondFinal() const { return m_noSecondFinal != 0; }
  const CareerMatchStart& GetGameSettings() const { return m_settings; }
  CareerMatchStart& GameSettingsForUpdate() { return m_settings; }
  bool IsFinished() const { return m_finished != 0; }
  int Mode() const { return m_mode; }
  bool Handicapped() const { return m_handicapped != 0; }
  // The place code of the last tournament with a result (1, 2, 3, 5, -1).
  int LastPlace() const { return m_lastPlace; }

  // ---- set-up for the recorder and the tests
  void SetBracketShape(int players, int format, int noSecondFinal);
  void SetMode(int mode) { m_mode = mode; }
  void SetPosition(int match, int round) {
    m_currentMatch = match;
    m_currentRound = round;
  }
  void SetHandicapped(int handicapped) { m_handicapped = handicapped; }
  void SetFinished(bool finished) { m_finished = finished ? 1 : 0; }
  // The bracket of a saved match: shape, position and records (count values of
  // 13 each); false, with no tournament running, when they do not fit.
  bool RestoreState(int mode, int format, int players, int currentMatch, int currentRound,
                    const int16_t* records, int count);
  // The number of records a bracket of this shape has (0 for a field that is no
  // power of two from 2 to 64 or an unknown format).
  int BracketSizeFor(int format, int players) const;
  static bool IsValidField(int players) {
    return players >= 2 && players <= 64 && (players & (players - 1)) == 0;
  }

  // ---- the steps, public for the tests
  bool DrawCareerField(int humanId);
  void DrawField(int humanId, int lo, int hi);
  void SetRoundHandicaps(int round);
  void SetMatchHandicap(TourneyMatch& m);
  void ApplyMatchHandicap();
  int FindHumanMatch();
  int SimulateMatch(TourneyMatch& m);
  void PlayRound(bool humanLost);
  void PlayRemaining();
  void EndTourney(bool withResult);

  static bool IsPointsGame(int gameType);
  static int RandomInRange(int lo, int hi);
  // The transfer map entry of a winners' round's loser (s entries for s matches).
  static int TransferSlot(int round, int s, int slot);
  // Place code of the human from the finished bracket (career tournaments).
  int PlaceCode() const;

 private:
  struct Candidate {
    int rating;
    int16_t roster;
    int id;
    bool taken;
  };
  void PlayRoundMatches(int round);
  void MovePlayer(TourneyMatch& to, int side, const TourneyMatch& from, int fromSide);
  int FindRecord(int round, int slot) const;
  bool StartHumanMatch(bool first);
  static int Rating(int id, int gameType);

  int m_mode = 0;
  int m_finished = 0;
  CareerMatchStart m_settings;
  int m_numPlayers = 8;
  int m_strength = 1;
  int m_handicapped = 0;
  TourneyMatch* m_matches = nullptr;
  int m_numMatches = 0;
  int m_currentMatch = 0;
  int m_numRounds = 0;
  int m_currentRound = 0;
  int m_format = 0;
  int m_firstLosersRound = 0;
  int m_numLosersRounds = 0;
  int m_finalRound = 0;
  int m_noSecondFinal = 0;
  int m_lastPlace = -1;
  Candidate* m_candidates = nullptr;
  int m_candidateCount = 0;
  char m_roundName[32] = {};
};

extern Tourney* g_Tourney;
