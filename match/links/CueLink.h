#pragma once
// What the aim and placement code needs of the cue on the table and its
// clearance: whether a stick exists and shows, placing it, its lengths and
// axis, the stroke boost and contact offset of the current cue, and the
// clearance test that keeps the butt angle clear of rails and balls. The cue
// manager installs itself; with none installed the game runs without a stick:
// nothing is placed, no length is known (HasStick false) and the clearance
// leaves every stroke as it is.
#include <cstdint>

class CueLink {
public:
  virtual ~CueLink() = default;
  // A current stick exists (a catalogue may be empty).
  virtual bool HasStick() const { return false; }
  virtual bool IsStickVisible() const { return m_visible; }
  virtual void ShowStick(bool show) { m_visible = show; }
  // Places the current stick at the cue ball: aim direction (3), tip record
  // (english x, english y, stick distance), butt angle.
  virtual void PlaceCurrentStick(const double aim[3], const double tip[3], double buttAngle) {
    (void)aim;
    (void)tip;
    (void)buttAngle;
  }
  // The placed stick's axis (3), from the tip towards the butt.
  virtual void GetStickAxis(double axis[3]) const { axis[0] = axis[1] = axis[2] = 0.0; }
  // Butt length + shaft length, and the stick's full length; 0 without a stick.
  virtual double GetButtShaftLength() const { return 0.0; }
  virtual double GetFullLength() const { return 0.0; }
  // Signed distance of point behind the tip along the stick axis; axis and tip out.
  virtual double AxialDistance(const double point[3], double axis[3], double tip[3]) const {
    (void)point;
    axis[0] = axis[1] = axis[2] = 0.0;
    tip[0] = tip[1] = tip[2] = 0.0;
    return 0.0;
  }
  // 1.3 while no cue is active.
  virtual double GetStrokeBoost() const { return 1.3; }
  // The contact offset of the current cue for a tip record (x, y, distance).
  virtual void GetContactOffset(const double in[3], double out[3]) const;
  // The clearance: record = butt angle, aim x, aim z (towards the butt), tip
  // offset x0, y0; may raise the angle and lower y0 in place.
  virtual void AdjustButtAngle(double record[5], double extraLength, const double* balls, bool keepTipOffset) {
    (void)record;
    (void)extraLength;
    (void)balls;
    (void)keepTipOffset;
  }
  // Selects the shooter's cue again (a jump cue was switched).
  virtual void ChangeTurn() {}

private:
  bool m_visible = true;
};

void SetCueLink(CueLink* link);
// The installed link, or the one of a game without a stick.
CueLink& GetCueLink();
