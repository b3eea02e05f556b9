#pragma once
// What the shot control calls of the cue on the table (the cue manager, built
// with the cues): turn selection, the stick's pose and visibility, the stick
// record for the physics and the stroke limit. Uninstalled: no stick,
// the physics' default stick, and no limit beyond free practice's.
#include "match/links/LinkSlot.h"
#include "physics/bdeRecords.h"

class CueLink {
 public:
  virtual ~CueLink() = default;
  virtual void ChangeTurn() {}
  virtual void ShowStick(bool show) { stickVisible = show; }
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
  // Aim and placement. Without a stick no length is known (0) and every
  // formula dividing by one is skipped.
  virtual bool IsStickVisible() { return stickVisible; }
  // Full length of the current stick; 0 without one (GetStickLength is butt +
  // shaft).
  virtual double GetFullLength() { return 0.0; }
  // Places the current stick for an aim direction (3), tip record (english x,
  // english y, stick distance) and butt angle.
  virtual void PlaceStickFor(const double aim[3], const double tip[3], double buttAngle) {
    (void)aim;
    (void)tip;
    (void)buttAngle;
  }
  // Signed distance of point behind the tip along the stick axis; the axis and
  // the tip point out. Point, axis and tip in table axes (y down).
  virtual double AxialDistance(const double point[3], double axis[3], double tip[3]) {
    (void)point;
    axis[0] = axis[1] = axis[2] = 0.0;
    tip[0] = tip[1] = tip[2] = 0.0;
    return 0.0;
  }
  // 1.3 while no cue is active.
  virtual double GetStrokeBoost() { return 1.3; }
  // The contact offset of the current cue for a tip record (x, y, distance);
  // without a cue the default round tip.
  virtual void GetContactOffset(const double in[3], double out[3]);
  // The clearance: record = butt angle, aim x, aim z (towards the butt), tip
  // offset x0, y0; may raise the angle and lower y0 in place. Uninstalled it
  // leaves the record as it is.
  virtual void AdjustButtAngle(double record[5], double extraLength, const double* balls,
                               bool keepTipOffset) {
    (void)record;
    (void)extraLength;
    (void)balls;
    (void)keepTipOffset;
  }
  virtual void SaveOverride() {}
  virtual void RestoreOverride() {}
  // Nearest hit of the stick drawn back by its length (the cue clearance); 1000 when
  // nothing is in the way.
  virtual double NearestStickHit(bool pivot) {
    (void)pivot;
    return 1000.0;
  }

 protected:
  bool stickVisible = false;
};

namespace links {
inline CueLink& Cues() { return LinkSlot<CueLink>::Get(); }
}  // namespace links
