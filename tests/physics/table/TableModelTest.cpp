#include <gtest/gtest.h>

#include <cmath>

#include "physics/bde.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "tests/physics/TableTestSupport.h"

namespace {

std::vector<std::string> g_log;
void CaptureLog(int, const char* text) { g_log.push_back(text); }

struct Expected {
  int full, reduced;
  float gravity, massRatio;
};

Expected ExpectedFor(int type) {
  switch (type) {
    case TABLE_SNOOKER:
      return {237, 85, 373.42352f, 1.0f};
    case TABLE_BILLIARDS:
      return {20, 4, 318.94214f, 1.0f};
    case TABLE_POOL_PUB:
      return {319, 120, 385.91998f, 0.824f};
    default:
      return {141, 98, 343.04f, 1.0f};
  }
}

// Every named table, in every variant, builds in the engine without a table
// definition error and with the object counts and gravity of its kind.
TEST(TableModel, EveryTableAndVariantBuildsCleanly) {
  SetTableLogSink(CaptureLog);
  for (const std::string& name : tabletest::TableNames()) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    ASSERT_EQ(m.name, name);
    for (int v = 0; v < kPocketVariantCount; ++v) {
      std::string error;
      TablePhysicsData d{};
      ASSERT_TRUE(TableDesign::Derive(m, v, &d, &error)) << error;
      g_log.clear();
      ComputeNewTableModel(d, m.tableType);
      EXPECT_EQ(GetLastTableDefinitionError(), 0) << name << " variant " << v;
      for (const std::string& line : g_log)
        EXPECT_EQ(line.find("BDE Table Definition Error"), std::string::npos) << line;
      const TableModelLists lists = GetTableModelLists();
      const Expected e = ExpectedFor(m.tableType);
      EXPECT_EQ(lists.fullCount, e.full) << name;
      EXPECT_EQ(lists.reducedCount, e.reduced) << name;
      EXPECT_EQ(lists.minimalCount, 4);
      EXPECT_EQ(lists.gravity, e.gravity);
      EXPECT_EQ(GetBDECorePhysics()->gravity, e.gravity);
      EXPECT_EQ(GetBDECorePhysics()->mass_ratio, e.massRatio);
    }
  }
  SetTableLogSink(nullptr);
}

// The measured tables keep real proportions in every variant: a playing area twice
// as long as wide, the cushion nose at 60 to 66 percent of the ball's height, and
// the rail top 29 to 35 inches above the floor.
TEST(TableModel, EveryTableKeepsRealWorldProportions) {
  for (const std::string& name : tabletest::TableNames()) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    const double R = TableDesign::InchesPerRadius(m.tableType);
    for (int v = 0; v < kPocketVariantCount; ++v) {
      std::string error;
      TablePhysicsData d{};
      ASSERT_TRUE(TableDesign::Derive(m, v, &d, &error)) << error;
      EXPECT_NEAR(d[TPD_tableLength] / d[TPD_tableWidth], 2.0, 0.02) << name;
      const double nose = (1.0 - d[TPD_noseHeight]) / 2.0;  // of the ball's diameter
      EXPECT_GT(nose, 0.60) << name;
      EXPECT_LT(nose, 0.66) << name;
      const double railTop = (d[TPD_legDepth] - d[TPD_frameHeight]) * R;
      EXPECT_GT(railTop, 29.0) << name;
      EXPECT_LT(railTop, 35.0) << name;
    }
  }
}

// No pocket's round back opens upwards: from the rail top (or the nose height) to
// the bed it leans in or stands straight, so a ball thrown at it is turned down
// into the pocket. Every measured table and variant, and rounded corners whose
// wide throat sets their rail-top hole.
TEST(TableModel, NoPocketBackIsWiderAtTheRailTopThanAtTheBed) {
  std::vector<TableMeasurements> tables;
  for (const std::string& name : tabletest::TableNames()) tables.push_back(tabletest::LoadMeasurements(name));
  for (const char* name : {"EnglishPub", "VovaRazova"}) {
    TableMeasurements m = tabletest::LoadMeasurements(name);
    m.name += " with big corner jaws";
    m.cornerJawRadius = 1.0;
    tables.push_back(m);
  }
  for (const TableMeasurements& m : tables) {
    if (m.tableType == TABLE_BILLIARDS) continue;
    for (int v = 0; v < kPocketVariantCount; ++v) {
      std::string error;
      TablePhysicsData d{};
      ASSERT_TRUE(TableDesign::Derive(m, v, &d, &error)) << error;
      EXPECT_GE(d[TPD_cornerBackRadius], d[TPD_cornerBackRadiusTop]) << m.name << " variant " << v;
      EXPECT_GE(d[TPD_sideBackRadius], d[TPD_sideBackRadiusTop]) << m.name << " variant " << v;
      ComputeNewTableModel(d, m.tableType);
      EXPECT_EQ(GetLastTableDefinitionError(), 0) << m.name << " variant " << v;
    }
  }
}

}  // namespace

namespace {

// Every slot gets the default stick and event spec records again.
TEST(TableModel, EverySlotIsGivenTheDefaultSpecifications) {
  const TableMeasurements m = tabletest::LoadMeasurements("HardTimes");
  std::string error;
  const TablePhysicsData d = tabletest::DeriveOrZero(m, 1, &error);
  const BDEEventSpec unset = {-1, -1, nullptr, 0.0, 0};
  for (uint32_t slot = 0; slot < BDE_SLOT_COUNT; ++slot) {
    bde_set_event_spec(slot, &unset);
    bde_set_stick_spec(slot, nullptr);
  }
  ComputeNewTableModel(d, m.tableType);
  BDEBallInit ball{};
  ball.state = 1;
  ball.orientation[0] = 1.0;
  BDEStickVelocity stick{};
  stick.velocity = 1.0;
  stick.aim_z = 1.0;
  stick.butt_cos = 1.0;
  for (uint32_t slot = 0; slot < BDE_SLOT_COUNT; ++slot)
    EXPECT_EQ(bde_gen_first_event(slot, 1, &ball, &stick), BDE_OK) << slot;
}

}  // namespace
