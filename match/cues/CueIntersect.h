#pragma once
// Keeps the stick, a truncated cone, clear of the rails, the object balls and
// the bed: the smallest butt angle that clears everything for an aim (possibly
// with the contact moved up the cue ball), and whether the stick as placed
// touches anything. The face list is shared by every object; each object's own
// state is written by its calls, so one object per thread, and no call allocates.
#include <cstdint>

#include "physics/bdeRecords.h"

class CueStick;

// One obstacle triangle of the table, table coordinates (y down), unit normal.
struct CueFace {
  double p[3][3];
  double normal[3];
};

class CueIntersect {
 public:
  explicit CueIntersect(const void* tableGeometry = nullptr);

  // The shared face list (main thread, no search running).
  static void Build(const CueFace* faces, int count);
  static void Release();
  static void Rebuild(const CueFace* faces, int count) { Build(faces, count); }
  static int FaceCount();
  static uint8_t FaceFlags(int face);

  void SetStickPose(bool pivot);
  bool Intersects(bool pivot, bool stopAtFirst);
  // record: butt angle, aim x, aim z (towards the butt), tip offsets x0, y0.
  void AdjustButtAngle(double record[5], double extraLength, const double* balls, bool keepTipOffset);
  // The clearance moves the tip up the cue ball only as far as the stick's
  // contact stays inside its miscue limit less kMiscueMargin: a clearance never
  // turns a stroke into a miscue. Where that tip does not clear, the butt rises.
  void SetMiscueLimit(const BDEStickSpec& spec) { m_tipLimit = MiscueFreeTipOffset(spec); }
  // The largest tip offset (ball radii from the centre) whose contact point,
  // by the physics' tip rule for the record's shape, lies within the record's
  // miscue limit less the margin.
  static double MiscueFreeTipOffset(const BDEStickSpec& spec);
  static constexpr double kMiscueMargin = 0.05;
  uint8_t GetSideFlags() const { return m_sideFlags; }
  double NearestHit() const { return m_nearest; }
  // The stick the clearance uses; the current stick when none is set.
  void SetStick(const CueStick* stick) { m_fixedStick = stick; }

  static uint8_t StickSideFlags(double dx, double dz, double sx, double sz, double e, double length);

 private:
  static constexpr int kMaxPoints = 16;
  struct Plane {
    double n[3];
    double d;
  };
  bool TakeStick();
  bool BallTouches(const double b[3]);
  bool PolygonTouches(const double (*pts)[3], int n, const double normal[3]);
  bool EdgeCrossesCone(const double a[3], const double b[3], double s, double d) const;
  void SetupForAim(double x0, double y0, double c, double dz, double e);
  double BallAngle(const double b[3], double* proposal) const;
  double PolygonAngle(const double (*pts)[3], int n, double* proposal) const;
  static int Clip(const double (*in)[3], int n, const Plane& plane, double (*out)[3]);

  const void* m_table;
  bool m_hit = false;
  const CueStick* m_fixedStick = nullptr;
  const CueStick* m_stick = nullptr;
  // Stick dimensions of the last set-up.
  double m_L = 0, m_invL = 0, m_w = 0, m_rb = 0, m_apex = 0, m_c2 = 1;
  // Pose for the touch tests.
  double m_P[3] = {}, m_A[3] = {}, m_V[3] = {}, m_W[3] = {};
  double m_box[3][2] = {};  // on W, V, A
  double m_nearest = 50.0;
  // Polygon frame of the polygon being tested.
  double m_origin[3] = {}, m_U[3] = {}, m_U2[3] = {}, m_N[3] = {};
  // Aim set-up.
  double m_ball[3] = {};
  double m_C[3] = {}, m_h = 0, m_y0 = 0, m_extra = 0, m_setButt = 0;
  // The highest tip (lowest y0) a proposal may reach for this aim's x0.
  double m_yFloor = -0.7;
  // No limit until a stick record is given.
  double m_tipLimit = 1.0;
  Plane m_planes[4] = {};
  uint8_t m_sideFlags = 0;
  bool m_keep = false;
};

extern CueIntersect* g_CueIntersect;
