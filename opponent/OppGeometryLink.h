#pragma once
// The match's view of the opponent's table geometry (thin-hit limits, the
// Straight Rail corner areas) on a Geometry of its own. Whoever wires the
// program installs one; the tables it reads are those of the table set-up.
#include <cstdint>

#include "match/links/GeometryLink.h"
#include "opponent/geometry/Geometry.h"

class OppGeometryLink : public GeometryLink {
 public:
  ~OppGeometryLink() override;
  void Install();
  void Uninstall();

  // The game's copy taken as the shot started, or the displayed states.
  void LoadGameBallPositions() override;
  void LoadBallPositions() override;
  // Non-zero when other balls block every line from `from` to `to`; the
  // grazing directions are the first and second limits of the hit window.
  int32_t GetHitLimits(int32_t from, int32_t to, double left[2], double right[2]) override;
  int32_t FindCrotchArea(int32_t ball) override;
  int32_t IsInCrotchArea(double x, double z, int32_t area) override;

 private:
  Geometry m_Geometry;
};
