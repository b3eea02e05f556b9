#pragma once
// The camera: the one 3-D view of the game. This file holds the view record
// and its accessors; the rest of the camera (field of view, orbit, zoom,
// animations, the action camera) extends it in Camera_*.cpp files.
#include <cstdint>

#include "match/game/CameraView.h"

class geDisplayD3D;

class Camera {
 public:
  Camera();
  virtual ~Camera();
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // The display whose projection centre follows the view (none: not passed on).
  void SetDisplay(geDisplayD3D* display) { m_display = display; }

  const CameraView& GetView() const { return m_view; }
  void CopyView(CameraView* out) const { *out = m_view; }
  // Replaces the view, hands the centre fractions to the display and sets
  // every changed flag; 1.
  int SetView(const CameraView& view);
  // The orientation quaternion (w, x, y, z).
  const double* GetOrientation() const { return m_view.orient; }
  void SetOrientation(const double q[4]);
  // The look-at point; the view record keeps it in its first three doubles.
  void SetLookAt(const double p[3]);
  // lookAt - distance * Z, table coordinates.
  void GetEyePosition(double out[3]) const;
  void GetCentre(double* x, double* y) const {
    *x = m_view.centerX;
    *y = m_view.centerY;
  }
  void ClearChanged() { m_changed[0] = m_changed[1] = m_changed[2] = false; }
  bool IsChanged(int which) const { return which >= 0 && which < 3 && m_changed[which]; }

  // The room's zoom limit bounds the view distance from now on.
  void ClampDistances(double zoomLimit);
  double MaxDistance() const { return m_maxDistance; }

  // Axes X (right), Y (up), Z (forward) of a unit quaternion (w, x, y, z).
  static void ViewAxes(const double q[4], double axes[3][3]);
  // The default view: looking 0.4 rad down along +z from 144 units.
  static CameraView DefaultView();

 protected:
  CameraView m_view;
  bool m_changed[3] = {true, true, true};
  geDisplayD3D* m_display = nullptr;
  double m_maxDistance = 300.0;
};

// The camera, or none before the game procedure makes it.
extern Camera* g_Camera;
