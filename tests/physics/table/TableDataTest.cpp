/*
 * Checks how measured table files become the numbers a game plays on. Measurements are parsed,
 * derived into physics values for each pocket variant, packed into a TableDesc and given to a
 * TableData, whose openings, marks, jaws and rack areas are compared with values worked out from
 * the same inputs. A stub scene answers the table lookup when settings are applied to new and
 * loaded games. Settings, physics records, log sink and scene link are process-wide, so a fixture
 * resets or restores them around the TableData tests. The last two tests feed bad measurements to
 * the parser and the derivation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"
#include "tests/physics/TableTestSupport.h"

namespace {

using tabletest::Logged;

TableDesc DescFor(const char* name) {
  const TableMeasurements m = tabletest::LoadMeasurements(name);
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  // A variant that fails to derive is left all zero, so the error text is checked here; otherwise
  // later geometry checks would fail with no hint of the cause.
  for (int v = 0; v < kPocketVariantCount; ++v) {
    std::string error;
    desc.physics[v] = tabletest::DeriveOrZero(m, v, &error);
    EXPECT_TRUE(error.empty()) << error;
  }
  return desc;
}

class TableDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tabletest::LogLines().clear();
    SetTableLogSink(tabletest::CaptureLog);
    SetTableSceneLink(nullptr);
    TableSettings s = GetPhysicalDefaults();
    // The expected openings below depend on this cut, so it is set explicitly.
    s.cushionCut = 0.25f;
    SetCurrentTableSettings(s);
  }
  void TearDown() override { SetTableLogSink(nullptr); }
  // Built with the fixture, before SetUp changes the settings, and destroyed after TearDown, so it
  // saves and puts back the state from before the test.
  tabletest::PhysicsStateRestore physics;
};

TEST_F(TableDataTest, PocketSizesAreLoggedInInchesAfterTheCut) {
  TableDesc desc = DescFor("HardTimes");
  desc.physics[2][TPD_sidePocketMouth] = 2.2;
  TableData t;
  t.SetBaseTable(desc, 2);
  EXPECT_TRUE(Logged("TableData::SetBaseTable - pocketWidth = 2"));
  char line[200];
  // The log gives the full opening in inches, while the table holds half of it in ball radii. The
  // 0.25 cut widens the half mouth from 2.2 to 2.25, and 2 * 2.25 * 1.125 = 5.0625. The throat is
  // expected without any cut.
  std::snprintf(line, sizeof(line), "TableData::SetBaseTable - Side Pocket size, mouth = %f, throat = %f",
                5.0625, 2 * desc.physics[2][TPD_sidePocketThroat] * 1.125);
  EXPECT_TRUE(Logged(line)) << line;
  EXPECT_EQ(t.baseSidePocketMouth, 2.2);
  EXPECT_NEAR(t.sidePocketMouth, 2.25, 1e-7);
}

// The designer's openings are what the game reports for the standard cut.
TEST_F(TableDataTest, MeasuredOpeningsComeBackFromTheTableData) {
  for (const char* name : {"HardTimes", "Garage", "VadeRaviviv"}) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    TableData t;
    for (int v = 0; v < kPocketVariantCount; ++v) {
      t.ComputeNewTable(DescFor(name), v);
      EXPECT_NEAR(2 * t.sidePocketMouth * t.inchesPerRadius, m.variants[v].sideMouth, 1e-6) << name << v;
      EXPECT_NEAR(2 * t.sidePocketThroat * t.inchesPerRadius, m.variants[v].sideThroat, 1e-6);
      // A corner opening is stored as the distance from the corner along each rail, so the
      // measured gap between the two jaws is the diagonal of a square, sqrt(2) times that. The
      // throat lies behind the cushion, hence the added cushion width.
      EXPECT_NEAR(std::sqrt(2.0) * t.cornerPocketMouth * t.inchesPerRadius, m.variants[v].cornerMouth, 1e-6);
      EXPECT_NEAR(std::sqrt(2.0) * (t.cushionWidth + t.cornerPocketThroat) * t.inchesPerRadius,
                  m.variants[v].cornerThroat, 1e-6);
    }
    EXPECT_NEAR(2 * t.tableLength * t.inchesPerRadius, m.playLength, 1e-9);
  }
}

TEST_F(TableDataTest, DerivedGeometryOfAPoolTable) {
  TableData t;
  t.ComputeNewTable(DescFor("HardTimes"), 1);
  const double W = t.tableWidth, L = t.tableLength, N = t.noseHeight;
  // Lengths are in ball radii and N is the nose's height from the ball's centre, so the centre
  // stops sqrt(1 - N * N) short of the nose line: with N = 0.6 that would be 0.8.
  EXPECT_DOUBLE_EQ(t.ballMaxX, W - std::sqrt(1 - N * N));
  EXPECT_DOUBLE_EQ(t.ballMinZ, -(L - std::sqrt(1 - N * N)));
  EXPECT_GT(t.cushionSlope, 0.0);  // the rail top stands above the nose
  EXPECT_DOUBLE_EQ(t.cushionAngle, std::atan(t.cushionSlope));
  const double d = 3.6875 / 1.125;
  int beyondRails = 0;
  for (const TableMark& m : t.sightMarks) {
    // Each mark adds at most one to the count, so a total of 28 needs that many marks on the lines
    // d beyond the noses.
    beyondRails += std::fabs(std::fabs(m.x) - (W + d)) < 1e-4 || std::fabs(std::fabs(m.z) - (L + d)) < 1e-4;
    EXPECT_FLOAT_EQ(m.height, static_cast<float>(-t.frameHeight));
  }
  EXPECT_EQ(beyondRails, 28);
  // The 18 marks every table shows lie between the pockets; the last 10 (billiards
  // only) at the pockets' places.
  for (int i = 0; i < 28; ++i) {
    const TableMark& m = t.sightMarks[i];
    const bool longRail = std::fabs(std::fabs(m.x) - (W + d)) < 1e-4;
    const double along = longRail ? std::fabs(m.z) : std::fabs(m.x), end = longRail ? L : W;
    // Only a long rail has a pocket at its middle; a mark at x = 0 on a short rail is an ordinary
    // one.
    const bool atPocket = (longRail && along < 1e-4) || std::fabs(along - end) < 1e-4;
    EXPECT_EQ(atPocket, i >= 18) << "mark " << i;
    EXPECT_EQ(longRail, i < 12 || (i >= 18 && i < 24)) << "mark " << i;
  }
  for (float a : t.sightMarkAngles) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 3.1415926f);
  }
  ASSERT_TRUE(t.hasPockets);
  EXPECT_FLOAT_EQ(t.pocketCenters[3].x, static_cast<float>(W + t.cornerPocketCenter));
  EXPECT_FLOAT_EQ(t.pocketCenters[4].x, static_cast<float>(-W - t.sidePocketCenter));
  // Jaw points sit at the nose ends; their face normals are unit and face the table.
  const double Sm = t.baseSidePocketMouth, Km = t.baseCornerPocketMouth;
  EXPECT_FLOAT_EQ(t.jawPoints[0].x, static_cast<float>(-W));
  EXPECT_FLOAT_EQ(t.jawPoints[0].z, static_cast<float>(Sm));
  EXPECT_FLOAT_EQ(t.jawPoints[3].z, static_cast<float>(-Sm));
  EXPECT_FLOAT_EQ(t.jawPoints[4].z, static_cast<float>(-(L - Km)));  // pocket 0, long rail
  EXPECT_FLOAT_EQ(t.jawPoints[5].x, static_cast<float>(-(W - Km)));  // pocket 0, short rail
  EXPECT_FLOAT_EQ(t.jawPoints[11].z, static_cast<float>(L));         // pocket 3, short rail
  // Pocket of each jaw: the first four jaws belong to the side pockets 4 and 5, the rest go in
  // pairs to corners 0, 2, 1 and 3.
  static const int kJawPockets[12] = {4, 4, 5, 5, 0, 0, 2, 2, 1, 1, 3, 3};
  for (int j = 0; j < 12; ++j) {
    const TablePoint3& n = t.jawDirections[j];
    const TablePoint3& p = t.pocketCenters[kJawPockets[j]];
    EXPECT_NEAR(n.x * n.x + n.z * n.z, 1.0, 1e-6);
    // A positive dot product shows that the direction leans from the jaw point towards its
    // pocket's centre; the exact angle is not checked.
    EXPECT_GT(n.x * (p.x - t.jawPoints[j].x) + n.z * (p.z - t.jawPoints[j].z), 0.0)
        << "faces its pocket " << j;
  }
  // The rack triangle (apex on the foot spot) grown by 2.5 and 1.5 ball radii.
  EXPECT_NEAR(t.rackArea[0].x, 0.0, 1e-5);
  // Moving the sides of a triangle out by 2.5 moves its corners further than 2.5, so the apex gets
  // a bound, while the back edge below has an exact place.
  EXPECT_LT(t.rackArea[0].z, L / 2 - 2.5);
  EXPECT_GT(t.rackOutline[0].z, t.rackArea[0].z);
  EXPECT_NEAR(t.rackArea[1].z, L / 2 + 6.9375 + 2.5, 1e-4);
  EXPECT_NEAR(t.rackOutline[2].z, L / 2 + 6.9375 + 1.5, 1e-4);
  EXPECT_EQ(t.rackOutline[1].height, -1.0f);
}

TEST_F(TableDataTest, BilliardsHasNoPocketsAndItsOwnBallSize) {
  TableData t;
  t.ComputeNewTable(DescFor("MonteCarlo"), 1);
  EXPECT_FALSE(t.hasPockets);
  EXPECT_EQ(t.inchesPerRadius, 1.21);
  EXPECT_EQ(t.pocketCenters[0].x, 0.0f);
  // The model lists belong to no TableData, so they are read before the next table is computed.
  EXPECT_EQ(GetTableModelLists().fullCount, 20);
  TableData s;
  s.ComputeNewTable(DescFor("VovaRazova"), 1);
  EXPECT_EQ(s.cushionSlope, 0.0);  // box cushions
  // On this table the first jaw point sits at the side bumper's centre, not on the nose line at -W
  // as on the pool table.
  EXPECT_FLOAT_EQ(s.jawPoints[0].x, static_cast<float>(-s.sideBumperCenterX));
}

TEST_F(TableDataTest, OutOfRangePocketWidthFallsBackToAVariant) {
  const TableDesc desc = DescFor("HardTimes");
  TableData t;
  // Width 9 ends on variant 3 and -1 on variant 0; used raw, either would index outside the
  // variants.
  t.SetBaseTable(desc, 9);
  EXPECT_EQ(t.baseCornerPocketMouth, desc.physics[3][TPD_cornerPocketMouth]);
  t.SetBaseTable(desc, -1);
  EXPECT_EQ(t.baseCornerPocketMouth, desc.physics[0][TPD_cornerPocketMouth]);
  EXPECT_TRUE(Logged("TableData - Whut Whoa - pocket width -1 out of range, using 0"));
}

// A scene that knows one table, in slot 7, by its own or the default name; another name gives -1.
// A cloth of -1 in the request is replaced by the table's felt. GetTableDesc hands out a pointer
// into this object, which must therefore outlive its use.
class SceneWith : public TableSceneLink {
 public:
  explicit SceneWith(const TableDesc& d) : desc(d) {}
  int32_t ResolveTableForGame(int32_t, const TableSettings& in, TableSettings* out) override {
    *out = in;
    if (in.cloth == -1) out->cloth = desc.feltType;
    return std::string(in.tableName) == desc.name || in.IsDefaultName() ? 7 : -1;
  }
  const TableDesc* GetTableDesc(int32_t slot) const override { return slot == 7 ? &desc : nullptr; }
  void ChangePockets() override { ++changes; }
  TableDesc desc;
  int changes = 0;
};

TEST_F(TableDataTest, NewAndLoadedGamesApplyTheirSettings) {
  const TableDesc desc = DescFor("HardTimes");
  SceneWith scene(desc);
  SetTableSceneLink(&scene);
  TableData t;
  t.ComputeNewTable(desc, 0);

  TableSettings custom("HardTimes", TABLE_CHOICE_CUSTOM, 0, 2.5f, 0.85f, 0, 0.45f, 3.0f, 310.0f);
  t.ModifyTableParameters(custom, 0, "HardTimes");
  EXPECT_TRUE(Logged("TableData::ModifyTableParameters (new game) - tableIdx = 7"));
  EXPECT_EQ(GetBDECorePhysics()->kinetic_friction, 310.0f);
  EXPECT_EQ(scene.changes, 1);
  // The cut counts from the base mouth, so 0.45 replaces the 0.25 from SetUp instead of adding up
  // to 0.70.
  EXPECT_NEAR(t.cornerPocketMouth, desc.physics[0][TPD_cornerPocketMouth] + 0.45, 1e-6);

  // The stored records start as copies of the current ones and differ in one value each. The
  // loaded game must keep friction 290 although the same settings ask for 310.
  BDECorePhysics stored = *GetBDECorePhysics();
  stored.kinetic_friction = 290.0f;
  BDEMaterial cushion = *GetBDERailPhysics();
  cushion.restitution[1] = 0.7f;
  t.ModifyTableParametersLoaded(custom, 0, "HardTimes", stored, cushion);
  EXPECT_EQ(GetBDECorePhysics()->kinetic_friction, 290.0f);
  EXPECT_EQ(GetBDERailPhysics()->restitution[1], 0.7f);
  EXPECT_EQ(scene.changes, 2);
  EXPECT_TRUE(Logged("TableData::ModifyTableParameters (loaded game) - tableIdx = 7"));

  // A table the scene does not know plays the request on the current table.
  t.ModifyTableParameters(custom, 0, "NoSuchTable");
  EXPECT_TRUE(Logged("TableData::ModifyTableParameters (new game) - tableIdx = -1"));
  // The scene is a local of this test, so the link is cleared before it goes out of scope.
  SetTableSceneLink(nullptr);
}

TEST(TableDesignInput, BadMeasurementsAreRejectedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"name = X\nplayLength 100\n", "line 2: expected key = value"},
      {"name = X\nplayLength = long\n", "line 2: not a number: long"},
      {"name = X\ntableType = TABLE_ROUND\n", "line 2: unknown table type TABLE_ROUND"},
      {"name = X\ncolour = red\n", "line 2: unknown key colour"},
      {"name = X\nLoose = 5 4\n", "line 2: a variant needs four openings"},
      {"playLength = 100\n", "line 1: no name"},
  };
  for (const Case& c : cases) {
    TableMeasurements m;
    std::string error;
    EXPECT_FALSE(m.Parse(c.text, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(TableDesignInput, ImpossibleTablesAreNotDerived) {
  const TableMeasurements good = tabletest::LoadMeasurements("HardTimes");
  struct Case {
    void (*spoil)(TableMeasurements&);
    const char* why;
  } cases[] = {
      {[](TableMeasurements& m) { m.playWidth = m.playLength + 1; }, "playing area"},
      {[](TableMeasurements& m) { m.noseHeight = m.railHeight + 0.1; }, "nose"},
      {[](TableMeasurements& m) { m.pocketDepth = 1.0; }, "deeper than a ball"},
      {[](TableMeasurements& m) { m.variants[1].cornerThroat = 2.0; }, "let a ball through"},
      {[](TableMeasurements& m) { m.variants[1].sideThroat = 6.0; }, "not be wider"},
  };
  // Each case spoils a fresh copy, so faults do not add up. Variant 1 is the one derived, so the
  // throats are spoiled there: a corner throat of 2.0 inches is narrower than the 2.25 inch ball.
  for (const Case& c : cases) {
    TableMeasurements m = good;
    c.spoil(m);
    TablePhysicsData d;
    std::string error;
    EXPECT_FALSE(TableDesign::Derive(m, 1, &d, &error)) << c.why << " " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
