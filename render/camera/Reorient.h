#pragma once
// Smooth moves of the camera from its current view to a target view: look-at
// point and distance along cubic curves with zero end tangents, the orientation
// along a quaternion curve, the projection centre by a smooth step. Callers own
// their CameraTransition records and step them once per frame.
#include "render/camera/CameraTransition.h"

class Camera;

class Reorient {
 public:
  // The speed from "Reorient Speed" (50 when unset or out of 1..100).
  Reorient();
  ~Reorient();
  Reorient(const Reorient&) = delete;
  Reorient& operator=(const Reorient&) = delete;

  void SetSpeed(int speed);
  double RotationFactor() const { return m_rotationFactor; }
  double DistanceFactor() const { return m_distanceFactor; }

  // True when no time is needed: the target is then in place at once.
  bool Start(CameraTransition& record, const CameraView& target, double timeScale);
  // True once the end is reached.
  bool Step(CameraTransition& record);
  void Finish(CameraTransition& record);
  bool StartZoom(CameraTransition& record, const CameraView& target);
  bool StepZoom(CameraTransition& record);

  // Seconds of the application timer (replaceable for tests).
  using Clock = double (*)();
  static void SetClock(Clock clock);
  static double Now();
  // The dialog manager's "dialogs are up" query; none: no dialogs.
  using DialogQuery = bool (*)();
  static void SetDialogQuery(DialogQuery query);

 private:
  // The destination rule: into the view control's saved view while a pushed
  // view must stay on screen, else onto the camera.
  static void Deliver(const CameraView& view);
  static void MarkCameraMoving();

  double m_rotationFactor = 0.0;
  double m_distanceFactor = 0.0;
  double m_timeScale = 1.0;
};

extern Reorient* g_Reorient;
