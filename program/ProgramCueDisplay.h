#pragma once
// The cue drawing's view of the program: the room's zoom factor, the camera
// and the display's clip planes for the near plane, and the ghost ball, found
// on the table's flat geometry. The geometry's shared table tables (read by
// every search context of the computer opponent too) are filled from each
// table the program loads; from then on the rules reach that table's geometry
// (thin-hit limits, the crotch areas) through the geometry link. It also gives
// the scene the tracking aid's drawing.
#include <memory>

#include "app/game/GameProc.h"
#include "match/cues/CueDisplay.h"
#include "opponent/OppGeometryLink.h"
#include "opponent/geometry/Geometry.h"

class geDisplay;
class TrackingLinesDraw;

class ProgramCueDisplay : public CueDisplayLink {
 public:
  ProgramCueDisplay();
  ~ProgramCueDisplay() override;
  double ZoomFactor() override;
  // The downward part of the camera's view direction (0 looking level).
  double ViewComponent() override;
  double CameraDistance() override;
  void SetClipPlanes(double nearPlane, double farPlane) override;
  bool FindGhostBallPosition(const int* balls, int count, const double direction[2], double out[2]) override;

  // The table now loaded becomes the geometry's (main thread, no search
  // running), and the rules' geometry link is installed on it.
  void TableLoaded();
  // The table goes (the display closes, the program ends): the link too.
  void TableClosed();
  bool TableReady() const { return m_tableReady; }

  // The scene draws the tracking aid on this display from now on (main thread);
  // RemoveTrackingDraw takes it back before the display goes.
  void InstallTrackingDraw(geDisplay* display);
  void RemoveTrackingDraw();

 private:
  Geometry m_geometry;
  OppGeometryLink m_rulesGeometry;
  bool m_tableReady = false;
  std::unique_ptr<TrackingLinesDraw> m_tracking;
};

// The location loads of the game procedure, each followed by the table's geometry.
class ProgramLocation : public LocationLink {
 public:
  explicit ProgramLocation(ProgramCueDisplay* display) : m_display(display) {}
  int LoadLocation(const char* room, int gameType, const TableSettings& table) override;

 private:
  ProgramCueDisplay* m_display;
};
