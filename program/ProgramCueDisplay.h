#pragma once
// The cue drawing's view of the program: the room's zoom factor and the ghost
// ball, found on the table's flat geometry. The geometry's shared table tables
// (read by every search context of the computer opponent too) are filled from
// each table the program loads.
#include "app/game/GameProc.h"
#include "match/cues/CueDisplay.h"
#include "opponent/geometry/Geometry.h"

class ProgramCueDisplay : public CueDisplayLink {
 public:
  double ZoomFactor() override;
  bool FindGhostBallPosition(const int* balls, int count, const double direction[2], double out[2]) override;

  // The table now loaded becomes the geometry's (main thread, no search running).
  void TableLoaded();
  bool TableReady() const { return m_tableReady; }

 private:
  Geometry m_geometry;
  bool m_tableReady = false;
};

// The location loads of the game procedure, each followed by the table's geometry.
class ProgramLocation : public LocationLink {
 public:
  explicit ProgramLocation(ProgramCueDisplay* display) : m_display(display) {}
  int LoadLocation(const char* room, int gameType, const TableSettings& table) override;

 private:
  ProgramCueDisplay* m_display;
};
