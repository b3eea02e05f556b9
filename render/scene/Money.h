#pragma once
// A mesh that spins about its upright axis, shown and hidden on request. The
// game itself makes none; it is kept for the scene's mesh family.
#include <cstdint>

#include "engine/math/QuatF.h"
#include "engine/mesh/DXMesh.h"

class Money : public DXMesh {
 public:
  explicit Money(geDisplay* display);

  void Show() { m_visible = true; }
  void Hide() { m_visible = false; }
  // Shows a hidden money, hides a shown one.
  void ToggleShown();
  // Turns by amount x 45 degrees about z, on top of the turns so far.
  virtual void Spin(float amount);

  const QuatF& Orientation() const { return m_orientation; }
  float SpinAngle() const { return m_spinAngle; }
  bool Shown() const { return m_shown != 0; }

 private:
  QuatF m_orientation{1.0f, 0.0f, 0.0f, 0.0f};
  float m_spinAngle = 0.0f;
  int32_t m_shown = 0;
};
