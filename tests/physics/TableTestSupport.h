#pragma once
// Shared helpers of the table tests: the game's measured tables and their data.
#include <string>
#include <vector>

#include "physics/table/TableDesign.h"
#include "tests/support/TestSupport.h"

namespace tabletest {

inline const std::vector<std::string>& TableNames() {
  static const std::vector<std::string> names = {"Garage",    "HawgPen",    "PitStop",    "VadeRaviviv", "HardTimes",
                                                 "BeachHouse", "VovaRazova", "MonteCarlo", "EnglishPub"};
  return names;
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

}  // namespace tabletest
