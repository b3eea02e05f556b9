#pragma once
// Shared helpers of the table tests: the game's measured tables and their data.
#include <cmath>
#include <string>
#include <vector>

#include "physics/bde.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "tests/support/TestSupport.h"

namespace tabletest {

// The engine's core, cushion and ball records and the current table settings
// are process-wide; a test that changes them puts back what it found, so the
// tests after it build and strike on the values they expect.
class PhysicsStateRestore {
 public:
  PhysicsStateRestore()
      : m_core(*GetBDECorePhysics()), m_rail(*GetBDERailPhysics()), m_ball(*GetBDEBallMaterial()) {
    GetCurrentTableSettings(&m_settings);
  }
  ~PhysicsStateRestore() {
    SetCurrentTableSettings(m_settings);
    *GetBDECorePhysics() = m_core;
    *GetBDERailPhysics() = m_rail;
    *GetBDEBallMaterial() = m_ball;
  }
  PhysicsStateRestore(const PhysicsStateRestore&) = delete;
  PhysicsStateRestore& operator=(const PhysicsStateRestore&) = delete;

 private:
  BDECorePhysics m_core;
  BDEMaterial m_rail, m_ball;
  TableSettings m_settings;
};

inline const std::vector<std::string>& TableNames() {
  static const std::vector<std::string> names = {"Garage",      "HawgPen",    "PitStop",
                                                 "VadeRaviviv", "HardTimes",  "BeachHouse",
                                                 "VovaRazova",  "MonteCarlo", "EnglishPub"};
  return names;
}

// Lines the table code logged through CaptureLog, its sink in a test.
inline std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void CaptureLog(int, const char* text) { LogLines().push_back(text); }
inline bool Logged(const std::string& text) {
  for (const std::string& l : LogLines())
    if (l == text) return true;
  return false;
}

inline TableMeasurements LoadMeasurements(const std::string& name) {
  TableMeasurements m;
  std::string error;
  const std::string text = rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + name + ".txt");
  if (!m.Parse(text, &error)) m.name = "unparsed: " + error;
  return m;
}

inline TablePhysicsData DeriveOrZero(const TableMeasurements& m, int variant, std::string* error) {
  TablePhysicsData d{};
  if (!TableDesign::Derive(m, variant, &d, error)) d = TablePhysicsData{};
  return d;
}

// Starts a shot in slot: ball 0 alone, at rest at (x, z), struck through its centre
// towards (dx, dz) at the cue speed, the cue raised by elevation radians.
inline int32_t StartLoneBallShot(uint32_t slot, double x, double z, double dx, double dz, double speed,
                                 double elevation) {
  BDEBallInit ball{};
  ball.state = STOPPED;
  ball.location[0] = x;
  ball.location[2] = z;
  ball.orientation[0] = 1.0;
  const double l = std::hypot(dx, dz);
  BDEStickVelocity stick{};
  stick.velocity = speed;
  stick.aim_x = dx / l;
  stick.aim_z = dz / l;
  stick.butt_cos = std::cos(elevation);
  stick.butt_sin = std::sin(elevation);
  return bde_gen_first_event(slot, 1, &ball, &stick);
}

}  // namespace tabletest
