#pragma once
// One cue as the player sees it: the dimensions measured from its meshes, and
// its placement behind the cue ball for an aim, a tip offset and a butt angle.
#include <memory>

#include "match/cues/CueStickMeshes.h"
#include "match/cues/Matrix43.h"

struct BallDisplayState;

class CueStick {
 public:
  CueStick();
  virtual ~CueStick();
  CueStick(const CueStick&) = delete;
  CueStick& operator=(const CueStick&) = delete;

  virtual int RestoreDeviceObjects();
  virtual int InvalidateDeviceObjects();
  virtual int DeleteDeviceObjects();

  bool Load(const char* buttName, const char* shaftName, float deflection, bool roundTip);
  // Measures the meshes; false (logged) for a flat or missing tip, an empty
  // butt or a shadow of fewer than five vertices.
  bool Measure(const CueStickMeshes& meshes);
  bool IsLoaded() const { return m_meshes != nullptr; }

  void Place(const double aim[3], const double tip[3], double buttAngle, const BallDisplayState& cueBall,
             float overrideDeflection, float overrideRatio);
  void Draw(bool reflection);
  void DrawShadow(bool clipped);

  double DistanceToPoint(const double q[3], bool clamp, double direction[3], double* axial,
                         double tip[3]) const;
  double AxialDistance(const double q[3], double axis[3], double tip[3]) const;
  static void ContactToTip(const double contact[2], double tip[2], double halfWidth, double radius,
                           bool roundTip);

  // Measured, in ball radii.
  float buttRadius = 0, tipHalfWidth = 0, tipRadius = 0, buttLength = 0, shaftLength = 0;
  float deflection = 0;  // degrees
  bool visible = false;
  bool roundTip = true;
  Matrix43 buttTransform{}, shaftTransform{}, shadowTransform{};
  // Bed fades at the tip and the butt end, projected length.
  float shadowValues[3] = {};
  float aimDirection[3] = {}, tipPoint[3] = {}, buttEndPoint[3] = {};
  float railFade[2] = {};  // tip, butt end
  float pivotAngle = 0, pivotLength = 0;
  Matrix43 pivotTransform{};
  float contactRatio = 1.0f;
  float stickAxis[3] = {};  // drawing axes, after the last placement
  float shadowPositions[5][3] = {};
  int shadowUpdates = 0;  // how often the shadow buffer was rewritten

  CueStickMeshes* Meshes() const { return m_meshes.get(); }
  // Forces the next placement.
  void InvalidatePlacement() { m_cacheValid = false; }

 private:
  void UpdateShadow(const double tip[3], double buttAngle);
  struct Cache {
    double aim[3], tip[3], buttAngle, ball[3];
    bool pivot;
    float overrideDeflection, overrideRatio;
  };
  Cache m_cache{};
  bool m_cacheValid = false;
  std::unique_ptr<CueStickMeshes> m_meshes;
};
