/*
 * Keeps a mesh's visibility and its spin, where each Spin adds a turn to the stored quaternion and
 * rewrites the rotation part of the transform.
 */
#include "render/scene/Money.h"

#include <cmath>
#include <cstdio>

#include "engine/math/QuatCurveHelpers.h"

Money::Money(geDisplay* display) : DXMesh(0, display) {
  std::snprintf(m_name, sizeof(m_name), "Money");
  m_visible = false;
}

void Money::ToggleShown() {
  if (m_shown == 0)
    Show();
  else
    Hide();
  m_shown = m_shown == 0 ? 1 : 0;
}

void Money::Spin(float amount) {
  m_spinAngle = amount * 0.7853981f;
  // Quaternions take half the angle: amount 1 is 45 degrees, so this uses 22.5.
  const QuatF turn{std::cos(m_spinAngle / 2), 0.0f, 0.0f, std::sin(m_spinAngle / 2)};
  QuatMultiplyF(m_orientation, m_orientation, turn);
  float r[3][3];
  QuatToMatrix3F(r, m_orientation);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m_transform.m[i][j] = r[i][j];
}
