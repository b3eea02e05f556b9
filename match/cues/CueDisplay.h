#pragma once
// What the scene drawing asks of the match about the cue each frame: the stick
// placed at the current aim, the near clipping distance, and the ghost ball
// (where the cue ball must be to pot a ball on). What belongs to the scene and
// the opponent's table geometry comes through CueDisplayLink; uninstalled the
// ghost ball is never found and the clip planes are not set.
#include "match/links/LinkSlot.h"

class CueDisplayLink {
 public:
  virtual ~CueDisplayLink() = default;
  // The current room's "zoomFactor".
  virtual double ZoomFactor() { return 0.0; }
  // The view direction's component that the camera reports for the near margin.
  virtual double ViewComponent() { return 0.0; }
  // Distance of the camera from its look-at point.
  virtual double CameraDistance() { return 1000.0; }
  virtual void SetClipPlanes(double nearPlane, double farPlane) {
    (void)nearPlane;
    (void)farPlane;
  }
  // The table graphics' geometry: loads the displayed ball positions, computes
  // the pocket windows and finds the ghost ball's (x, z) for the balls on and
  // the direction; false when none is found.
  virtual bool FindGhostBallPosition(const int* balls, int count, const double direction[2], double out[2]) {
    (void)balls;
    (void)count;
    (void)direction;
    (void)out;
    return false;
  }
};

namespace links {
inline CueDisplayLink& CueDisplay() { return LinkSlot<CueDisplayLink>::Get(); }
}  // namespace links

void SetGhostBall(bool on);
bool GhostBallOn();
void ToggleGhostBall();
// Places the current stick, when visible, at the game's aim.
void PlaceStickForFrame();
// Hides the ghost ball (the slot after the game's last ball).
void ClearGhostBallSlot();
// Shows the ghost ball in the slot when the aid applies and a place is found.
bool UpdateGhostBall(int slot);
// The near and far clipping distances for a camera looking at point (table axes).
void SetNearPlaneFromTable(const double point[3]);
// The near distance SetNearPlaneFromTable sets.
double NearPlaneFromTable(const double point[3]);
// The view-tilt flag the scene drawing reads (the drawn view pitched by 10
// degrees, the camera left as it is); setting it asks for a redraw.
void SetViewTilt(bool on);
bool ViewTilt();
