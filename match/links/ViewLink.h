#pragma once
// What ball placement, the aim and the computer's turn call of the camera and
// the mouse view control beyond the transitions of CameraLink: the view's axes,
// aiming from the view, the pitch, the look-at point, the view-control drags and
// the view marker. Uninstalled the camera looks down the table's long axis
// (axes x, y, z) and every move does nothing.
#include "engine/log/geLinkDefault.h"
#include "match/game/CameraView.h"
#include "match/links/LinkSlot.h"

class ViewLink {
 public:
  virtual ~ViewLink() = default;
  // The camera's three axes, each a unit vector in table coordinates (y down).
  virtual void GetAxes(double axes[3][3]) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) axes[i][j] = i == j ? 1.0 : 0.0;
  }
  // Turns the camera about its eye by the three angles.
  virtual void Orbit(double yaw, double pitch, double roll) {
    (void)yaw;
    (void)pitch;
    (void)roll;
  }
  // The stroke's aim direction from the view (Game's h_Stroke).
  virtual void SetAimFromView(bool flag) { (void)flag; }
  virtual void SetPitch(double pitch) { (void)pitch; }
  virtual double GetViewPitch(const CameraView& view) {
    (void)view;
    return -0.1;
  }
  // Turns a stored view to a pitch, keeping its heading.
  virtual void SetViewPitch(CameraView* view, double pitch) {
    (void)view;
    (void)pitch;
  }
  // Tangents of half the horizontal and half the vertical field of view.
  virtual double GetTanHalfFovX() { return 0.5773502691896258; }  // 60 degrees across
  virtual double GetTanHalfFovY() { return 0.4330127018922193; }  // at 4:3
  // The camera's look-at point, in table coordinates (y down).
  virtual void GetTarget(double point[3]) { point[0] = point[1] = point[2] = 0.0; }
  // The camera's eye, in table coordinates (y down): 30 behind the look-at
  // point along the view when uninstalled.
  virtual void GetEye(double point[3]) {
    double axes[3][3];
    GetTarget(point);
    GetAxes(axes);
    for (int i = 0; i < 3; ++i) point[i] -= 30.0 * axes[2][i];
  }
  // The camera looks down the cue stick.
  virtual void SetCueStickView() {}
  // The same orientation and pitch written into the shooter's aim view; the
  // camera's look-at goes to the cue ball.
  virtual void SetShooterCueStickView() {}
  // View control.
  virtual void RotateByMouse(int dx, int dy) {
    (void)dx;
    (void)dy;
  }
  virtual void OnZoomDrag(int dx, int dy) {
    (void)dx;
    (void)dy;
  }
  virtual void ZoomByMouse(int dx, int dy) {
    (void)dx;
    (void)dy;
  }
  virtual void PlaceViewMarker() {}
  // The view that shows the whole table.
  virtual void ComputeTableView(CameraView* out) { (void)out; }
  // Key control: the zoom modifier is held; the "View Mode" key is held (its
  // code is then queued again).
  virtual bool IsZoomModifierHeld() { return false; }
  virtual void RepeatViewModeKey() { LinkNotWired("ViewLink", "RepeatViewModeKey"); }
  // The scene's table highlight.
  virtual void SetTableHighlight(bool on) {
    LinkNotWired("ViewLink", "SetTableHighlight");
    (void)on;
  }
};

namespace links {
inline ViewLink& View() { return LinkSlot<ViewLink>::Get(); }
}  // namespace links
