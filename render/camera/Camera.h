#pragma once
// The one 3-D view of the game: a look-at point, an orientation, the distance of
// the eye from the look-at point and the projection centre, with the field of
// view and the viewport. Everything that moves the view goes through it.
//
// Frame: table coordinates with y up (a ball record's y is downward: see
// viewmath::BallToCamera); the orientation's rotation columns are the view's
// axes X (right), Y (up) and Z (forward); the eye is lookAt - distance x Z.
// CameraView's `eye` field holds the look-at point.
#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "match/game/CameraView.h"
#include "render/camera/CameraTransition.h"

class geDisplayD3D;
class geAnimPath;

// Distance of the eye from the screen plane in pixels: half the viewport width
// over the tangent of half the field of view. Read by the ball renderer.
extern double WindowEyeDistance;

enum CameraActionState : int32_t { ACTION_ARMED = 0, ACTION_RUNNING = 1, ACTION_IDLE = 2 };

class Camera {
 public:
  // The default view; the field of view from "Graphics FOV" (40 degrees when unset).
  explicit Camera(geDisplayD3D* display = nullptr);
  virtual ~Camera();
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  static const CameraView& DefaultView();
  static const CameraView& OverviewBaseView();
  static constexpr double kDefaultCentreX = 0.5, kDefaultCentreY = 0.75;

  // --- accessors
  const CameraView& GetView() const { return m_view; }
  void CopyView(CameraView* out) const { *out = m_view; }
  // The orientation quaternion (w, x, y, z).
  const double* GetOrientation() const { return m_view.orient; }
  Quat GetOrientationQuat() const;
  void SetOrientation(const double q[4]);
  // The look-at point; the view record keeps it in its first three doubles.
  void SetLookAt(const double p[3]);
  // lookAt - distance x Z, camera frame.
  Vec3 GetEyePosition() const;
  void GetEyePosition(double out[3]) const;
  // Axes X (right), Y (up), Z (forward) of a unit quaternion (w, x, y, z), one per row.
  static void ViewAxes(const double q[4], double axes[3][3]);
  static Vec3 EyeOf(const CameraView& view);
  void GetCentre(double* x, double* y) const;
  void GetCentrePixel(int32_t* x, int32_t* y) const;
  void GetViewportSize(int32_t* w, int32_t* h) const;
  Vec3 ToViewSpace(const Vec3& v) const;
  void ClearChanged();

  // --- setters that reach the display
  int SetView(const CameraView& view);
  void SetCentre(double x, double y);
  void SetCentrePixel(int32_t px, int32_t py);
  void SetViewport(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetFOV(float degrees);
  float GetFOV() const { return m_fovDegrees; }
  double GetTanHalfFov() const { return m_tanHalfFov; }
  double GetTanHalfVFov(int32_t lower) const;
  double ScaleDistanceForFov(double d) const;

  // The scene's view matrix (row vectors, drawing frame x, z, height) of the
  // current view: rows of the axes, so X is screen right; the scene's front faces
  // then turn counter-clockwise on screen (the main pass culls clockwise faces).
  // The eye may be moved sideways along X ("Center Head").
  void GetSceneViewMatrix(float m[4][4], double rightShift = 0.0) const;
  static void SceneViewMatrixOf(const CameraView& view, float m[4][4], double rightShift = 0.0);

  // --- view motion
  static void YawView(CameraView* view, double s, double c);
  void PitchView(CameraView* view, double s, double c, double limit, bool restrict);
  void RollView(CameraView* view, double s, double c);
  void Pitch(double s, double c, double limit, bool restrict) { PitchView(&m_view, s, c, limit, restrict); }
  static void GetViewPitch(const CameraView& view, double* s, double* c);
  void GetPitch(double* s, double* c) const { GetViewPitch(m_view, s, c); }
  static void SetViewPitch(CameraView* view, double s, double c);
  void SetPitch(double s, double c);
  void Orbit(double yaw, double pitch, double roll, double limit, bool restrict);
  void Zoom(double amount, double maxRadius, double minDistance, bool restrict);
  void MoveLookAt(const double point[3]);
  // Called when a room is loaded with its zoom limit, which is kept (MaxDistance).
  void ClampDistances(double maxDistance);
  double MaxDistance() const { return m_maxDistance; }
  // The orientation that looks along Z with a level X axis.
  static Quat LevelOrientationOf(const Vec3& z);
  Quat GetLevelOrientation() const;

  // --- aim views of the shooter
  void SetAimFromView();
  void SetCueStickView();
  void SetShooterCueStickView();
  void LineUpOnBall(int ball);
  void SetBreakView();
  void LineUpAimView(bool reset);
  void ResetAimView();

  // --- action camera
  void ArmActionCamera() { m_actionState = ACTION_ARMED; }
  void StopActionCamera() { m_actionState = ACTION_IDLE; }
  void UpdateActionCamera(double maxDistance);
  int32_t GetActionState() const { return m_actionState; }
  CameraTransition& ActionTransition() { return m_actionTransition; }

  // --- key-framed animation (attract loop); the path is borrowed
  void StartAnimation(geAnimPath* path, float duration, float startTime);
  bool StepAnimation(float time);

  // --- changed flags
  bool ViewChanged() const { return m_viewChanged != 0; }
  bool OrientationChanged() const { return m_orientationChanged != 0; }
  void SetAllChanged();
  void SetDisplay(geDisplayD3D* display) { m_display = display; }

 private:
  void PlaceAnimation(float u);
  // The cue ball's place in the camera frame.
  static Vec3 CueBallPosition();
  // The shooter's aim view (h_AimView of the current shooter), or null without a game.
  static CameraView* ShooterAimView();
  bool DemoRunning() const;

  struct Animation {
    float duration = 0.0f;
    float startTime = 0.0f;
    geAnimPath* path = nullptr;
  };
  Animation m_animation;
  CameraView m_view;
  float m_fovDegrees = 40.0f;
  double m_tanHalfFov = 0.36397023426620234;
  float m_vFovDegrees = 30.0f;
  double m_tanHalfVFov = 0.27;
  int32_t m_viewportWidth = 1024, m_viewportHeight = 768, m_viewportTop = 0;
  int32_t m_viewChanged = 1, m_positionChanged = 1, m_orientationChanged = 1;
  int32_t m_actionState = ACTION_IDLE;
  CameraTransition m_actionTransition;
  geDisplayD3D* m_display = nullptr;
  double m_maxDistance = 300.0;
};

extern Camera* g_Camera;
