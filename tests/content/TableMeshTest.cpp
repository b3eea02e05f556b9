#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/tools/tablemesh/TableArt.h"
#include "physics/table/TableDesign.h"
#include "tests/support/TestSupport.h"

namespace {

// Whether the written table's folder holds the sight-mark mesh.
bool WritesSightMarks(const char* table) {
  TableMeasurements m;
  std::string error;
  EXPECT_TRUE(
      m.Parse(rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + table + ".txt"), &error))
      << error;
  TablePhysicsData variants[4];
  for (int v = 0; v < 4; ++v) EXPECT_TRUE(TableDesign::Derive(m, v, &variants[v], &error)) << error;
  rhtest::TempDir dir;
  EXPECT_TRUE(tableart::WriteTable(dir.str(), m, variants)) << table;
  return std::filesystem::exists(dir.str() + "/TableDot.dae");
}

// Pool and carom rails carry sight marks; a snooker table's carry none.
TEST(TableMesh, SightMarksOnEveryTableButSnooker) {
  const struct {
    const char* table;
    bool marks;
  } cases[] = {{"VovaRazova", false}, {"HawgPen", true}, {"MonteCarlo", true}, {"EnglishPub", true}};
  for (const auto& c : cases) EXPECT_EQ(WritesSightMarks(c.table), c.marks) << c.table;
}

}  // namespace
