// Table designs ("key = value" measurements) and the physics data derived from them.
#include <string>

#include "physics/table/TableDesign.h"
#include "physics/table/TablePhysicsData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TableMeasurements m;
  std::string error;
  if (!m.Parse(std::string(reinterpret_cast<const char*>(data), size), &error)) return 0;
  for (int v = 0; v < kPocketVariantCount; ++v) {
    TablePhysicsData d;
    TableDesign::Derive(m, v, &d, &error);
  }
  return 0;
}
