#pragma once
// Mouse drags into view changes (rotate, zoom, pan), the views the game returns
// to (the user view, the saved view behind a pushed one, the step-back view), the
// overview of the whole table with its transition, and the views at the start of
// a game and when aiming begins. Works on g_Camera and on the per-player views of
// g_Game (h_AimView and h_ShotView, the last aim and shot views).
#include <cstdint>

#include "match/game/CameraView.h"
#include "render/camera/CameraTransition.h"

class ViewControl {
 public:
  ViewControl();
  virtual ~ViewControl();
  ViewControl(const ViewControl&) = delete;
  ViewControl& operator=(const ViewControl&) = delete;

  // --- mouse handlers (deltas in mouse counts)
  void OnRotateDrag(int32_t dx, int32_t dy);
  void OnZoomDrag(int32_t dx, int32_t dy);
  void OnPanDrag(int32_t dx, int32_t dy);
  static double RotationSlew(double x);
  void RotateByMouse(int32_t dx, int32_t dy);
  void ZoomByMouse(int32_t dy);
  void PanCentre(int32_t dx, int32_t dy);

  // --- views
  void SaveView();
  void RestoreView();
  void PushView(const CameraView& view, bool redraw);
  void PopView(bool redraw);
  void StoreUserView();
  void SetUserView(const CameraView& view) { userView = view; }
  void GetStartView(CameraView* out, bool useUserView, int32_t hudHeight) const;
  void ComputeTableView(CameraView* out, int32_t hudHeight) const;
  void SetTableView();
  void StepBack();
  void StepForward();
  bool UpdateTableViewTransition();
  void Initialize();
  void BeginAimMode();
  void PlaceViewMarker();

  // The view-marker placement of the last PlaceViewMarker: 4 x 3, rows of the
  // rotation then the translation in the drawing frame.
  float viewMarker[4][3] = {};

  // --- state
  float stepBackDistance = 30.0f;
  double stepBackPitch[2] = {0.0, 1.0};  // sine, cosine
  uint8_t overviewState = 0;             // 0 none, 1 start, 2 running, 3 finish
  uint8_t temporaryView = 0;
  uint8_t steppedBack = 0;
  CameraView userView;
  CameraView savedView;
  double userDistance = 50.0;
  CameraTransition overviewTransition;

  // Flags and values of the shot control that the view control keeps for it.
  uint8_t transitionToSaved = 0;  // a dialog shows a pushed view: transitions write into savedView
  uint8_t temporaryViewFlag = 0;
  uint8_t overviewRunning = 0;
  uint8_t viewReady = 0;
  uint8_t aiming = 0;
  double zoomFactor = 0.5;
  double rotationScale = 0.005;
  double minAimDistance = 10.0;
  // Hooks of layers above: the zoom modifier key, the status display's mode and
  // panel height, the view-marker mesh. Unset: not held, no status display, no marker.
  bool (*zoomModifierHeld)() = nullptr;
  void (*setStatusMode)(int mode) = nullptr;
  int32_t (*statusPanelHeight)() = nullptr;
  void (*placeMarker)(const float placement[4][3]) = nullptr;
  // Puts the held View Mode key into the key queue again (the shot's view turns
  // on while it stays down). Unset: nothing.
  void (*repeatViewModeKey)() = nullptr;

 private:
  CameraView* ShooterShotView() const;
  CameraView* ShooterAimView() const;
  bool RestrictedShooter() const;
  static int32_t CurrentState();
};

extern ViewControl* g_ViewControl;
