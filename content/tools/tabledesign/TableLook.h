#pragma once
// What a table looks like, beside its measurements: the description values the
// renderer reads (cloth detail and sheen, the body's lighting, the balls' gloss).
// They live in the table's own measurement file as "#= key = value" lines, which
// the measurement reader takes for comments; every key is optional and defaults
// to the values below.
#include <cstdint>
#include <string>

#include "physics/table/TableDesign.h"

namespace tabledesign {

struct TableLook {
  float feltDetailAlpha = 0.35f;
  int32_t useProCue = -1;  // -1: by table type (the snooker table's pro cue ball)
  float bottomBrightness[3] = {0.1f, 0.1f, 0.1f};
  float bottomContrast = 1.25f;
  float bedShadowContrast = 1.0f;
  float bedShadowBrightness[3] = {0.0f, 0.0f, 0.0f};
  float bedSpecularAdjust = 1.0f;
  float bedSpecularPowerAdjust = 1.0f;

  int32_t ProCue(int32_t tableType) const;
};

// Reads one table file: its measurements and its look, with the ball type,
// condition and shinyness checked as the description needs them. False with
// "<file>: line N: why" for the first bad line.
bool ReadTableFile(const std::string& file, const std::string& text, TableMeasurements* m, TableLook* look,
                   std::string* error);

// The table's description "<name>.xml".
std::string Description(const TableMeasurements& m, const TableLook& look);

}  // namespace tabledesign
