#pragma once
// What the computer opponent needs of units above it, given by whoever wires
// the program. Nothing installed: no players database (profiles keep their
// ids unset and their class ratings), no call-shot dialog (a call is set on
// the game without showing or waiting), no career running (the global skill
// level applies).
#include <cstdint>

class OppPlayersDatabase {
 public:
  virtual ~OppPlayersDatabase() = default;
  // The id of the player of that name, or -1.
  virtual int32_t FindPlayer(const char* name) = 0;
  // Adds a computer player (kind 1); its id, or -1 when it cannot be added.
  virtual int32_t AddComputerPlayer(const char* name) = 0;
  // A new computer player's record: the rating of every game type's block,
  // the field before the cue names set to 1 and the first three cue names.
  virtual void InitComputerRecord(int32_t id, int32_t rating, const char* play, const char* breakCue,
                                  const char* jump) = 0;
  // A player's rating for a game type; 0 when unknown.
  virtual int32_t Rating(int32_t id, int32_t gameType) = 0;
};

class OppCallShotDialog {
 public:
  virtual ~OppCallShotDialog() = default;
  // Shows the called ball and pocket (display only, closing allowed); false
  // when no dialog could be opened.
  virtual bool Open(int32_t kind, int32_t ball, int32_t pocket) = 0;
  virtual bool IsOpen() = 0;
};

// Careers running and their skill levels (0 to 4).
class OppCareerLevels {
 public:
  virtual ~OppCareerLevels() = default;
  // 0 none, 1 the money career (its player level), 2 the tour (its stored difficulty).
  virtual int32_t RunningCareer(int32_t* level) = 0;
};
