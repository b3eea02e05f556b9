#pragma once
// What the shot control calls of the cue on the table (the cue manager, built
// with the cues): turn selection, the stick's pose and visibility, the stick
// specification for the physics and the stroke limit. Uninstalled: no stick,
// the physics' default stick, and no limit beyond free practice's.
#include "match/links/LinkSlot.h"
#include "physics/bdeRecords.h"

class CueLink {
 public:
  virtual ~CueLink() = default;
  virtual void ChangeTurn() {}
  virtual void ShowStick(bool show) { (void)show; }
  virtual bool HasStick() { return false; }
  // The placed stick's axis (x, z); false without a stick.
  virtual bool GetStickAxis(double* x, double* z) {
    (void)x;
    (void)z;
    return false;
  }
  virtual double GetStickLength() { return 0.0; }
  virtual void PlaceCurrentStick() {}
  virtual void SetLagAims(const double aim[3], double buttAngle, double value) {
    (void)aim;
    (void)buttAngle;
    (void)value;
  }
  virtual bool SetBDEStickSpec(int slot, BDEStickSpec* spec) {
    (void)slot;
    (void)spec;
    return false;
  }
  virtual double GetMaxStrokeSpeed(double buttAngle) {
    (void)buttAngle;
    return 1000.0;
  }
  virtual void SaveOverride() {}
  virtual void RestoreOverride() {}
  // Nearest hit of the stick drawn back by its length (the cue clearance); 0 none.
  virtual double NearestStickHit(bool pivot) {
    (void)pivot;
    return 1000.0;
  }
};

namespace links {
inline CueLink& Cues() { return LinkSlot<CueLink>::Get(); }
}  // namespace links
