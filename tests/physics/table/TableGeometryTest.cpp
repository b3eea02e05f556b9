/*
 * Checks the geometry the table model builder produces: the mirror maps, the direction and
 * position of cushion noses, the sharing of records between object lists, and the effect of the
 * cushion cut. A test turns a named table's measurements into physics data, sets the cut, calls
 * ComputeNewTableModel and reads the result from GetTableModelLists. Settings and model are global
 * state, so the cut has to be set before the build, and the lists fetched again after each
 * rebuild. Several tests address objects by fixed index and so depend on the builder's order of
 * creation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "physics/table/TableModel.h"
#include "physics/table/TableModelBuild.h"
#include "physics/table/TableParameters.h"
#include "tests/physics/TableTestSupport.h"

namespace {

// A failed derivation is reported by EXPECT, which does not stop the test, so the caller goes on
// with whatever data came back and may report further failures that follow from the first.
TablePhysicsData Variant(const char* name, int variant = 1) {
  std::string error;
  const TablePhysicsData d = tabletest::DeriveOrZero(tabletest::LoadMeasurements(name), variant, &error);
  EXPECT_TRUE(error.empty()) << error;
  return d;
}

// Reads the current settings, changes the cut and writes them back, so the other fields keep their
// values. A model that is already built does not follow; the tests build again after the call.
void SetCut(float cut) {
  TableSettings s;
  GetCurrentTableSettings(&s);
  s.cushionCut = cut;
  SetCurrentTableSettings(s);
}

// A segment record keeps its first end in geometry[0..2] and its second in geometry[3..5]. The
// order of the ends carries meaning, because it decides which way the line faces.
Vec3 SegA(const BDEObject* o) { return {o->geometry[0], o->geometry[1], o->geometry[2]}; }
Vec3 SegB(const BDEObject* o) { return {o->geometry[3], o->geometry[4], o->geometry[5]}; }

// The tests set the cushion cut of the current settings.
class TableGeometry : public ::testing::Test {
 protected:
  tabletest::PhysicsStateRestore physics;
};

TEST_F(TableGeometry, DiagonalMapFixesTheCornerAndSwapsOffsets) {
  SetCut(0.25f);
  const TablePhysicsData d = Variant("HardTimes");
  ComputeNewTableModel(d, TABLE_POOL_CHAMP);
  const double W = d[TPD_tableWidth], L = d[TPD_tableLength];
  const Vec3 corner = tablemodel::MapPoint({-W, 0.3, -L}, tablemodel::MAP_D);
  EXPECT_NEAR(corner.x, -W, 1e-12);
  EXPECT_NEAR(corner.z, -L, 1e-12);
  EXPECT_EQ(corner.y, 0.3);
  // The point lies 1.5 beyond the side line and 0.25 beyond the end line. The map mirrors across
  // the diagonal through the corner, so the two distances change places: x becomes -W - 0.25 and z
  // becomes -L - 1.5.
  const Vec3 p = tablemodel::MapPoint({-W - 1.5, 0, -L - 0.25}, tablemodel::MAP_D);
  EXPECT_NEAR(p.x, -W - 0.25, 1e-12);
  EXPECT_NEAR(p.z, -L - 1.5, 1e-12);

  // Every map applied twice gives the record back, end-point order included.
  BDEObject* seg = tablemodel::Segment(2, 0xc08, GetBDERailPhysics(), 0, {-W, -0.2, -3}, {-W - 1, 0.1, 5});
  BDEObject* plane =
      tablemodel::Plane(3, 0xc08, GetBDERailPhysics(), 0, {1, 2, 3}, tablemodel::Unit({0.3, -0.4, 1.2}));
  for (tablemodel::MapKind m :
       {tablemodel::MAP_X, tablemodel::MAP_Z, tablemodel::MAP_XZ, tablemodel::MAP_D}) {
    const BDEObject* twice = tablemodel::MapObject(tablemodel::MapObject(seg, m, 0), m, 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(twice->geometry[i], seg->geometry[i], 1e-12) << m;
    const BDEObject* once = tablemodel::MapObject(plane, m, 0);
    const double* n = once->geometry + 3;
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-12);
    const BDEObject* mapped = tablemodel::MapObject(seg, m, 0);
    // A single mirror reverses handedness, so the ends must be swapped to keep a nose line facing
    // the table. MAP_XZ is two mirrors, which amount to a half turn, and keeps the order. The ends
    // were given different heights, -0.2 and 0.1, and the maps leave y alone, so y tells which end
    // came first.
    if (m == tablemodel::MAP_XZ) {
      EXPECT_NEAR(SegA(mapped).x, -SegA(seg).x, 1e-12);  // order kept
    } else {
      EXPECT_NEAR(SegA(mapped).y, SegB(seg).y, 1e-12);  // ends swapped
    }
  }
}

// A nose line is one-sided: its normal (e.z, -e.x) must face the playing area.
TEST_F(TableGeometry, EveryNoseLineFacesThePlayingArea) {
  SetCut(0.25f);
  for (const std::string& name : tabletest::TableNames()) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    ComputeNewTableModel(Variant(name.c_str()), m.tableType);
    const TableModelLists lists = GetTableModelLists();
    int noses = 0;
    for (int i = 0; i < lists.reducedCount; ++i) {
      const BDEObject* o = lists.reduced[i];
      if (o->cat != 2 || o->shape != BDE_SHAPE_SEGMENT) continue;
      ++noses;
      const Vec3 a = SegA(o), b = SegB(o);
      const Vec3 e = b - a, n = {e.z, 0, -e.x};
      const Vec3 mid = (a + b) * 0.5;
      // The origin is the table's centre, so mid points outwards and an inward normal gives a
      // negative product. A nose at x = -W running towards +z has e.z > 0, hence n.x > 0 while
      // mid.x < 0.
      EXPECT_LT(tablemodel::Dot(n, mid), 0.0) << name << " cushion " << o->index;
    }
    // Side pockets split each long cushion in two, which makes six noses; a billiards table has no
    // pockets and keeps four.
    EXPECT_EQ(noses, m.tableType == TABLE_BILLIARDS ? 4 : 6) << name;
  }
}

TEST_F(TableGeometry, ReducedObjectsShareTheFullListsRecords) {
  SetCut(0.25f);
  for (const char* name : {"HardTimes", "VovaRazova", "EnglishPub"}) {
    ComputeNewTableModel(Variant(name), tabletest::LoadMeasurements(name).tableType);
    const TableModelLists lists = GetTableModelLists();
    std::set<const BDEObject*> all;
    for (int i = 0; i < lists.fullCount; ++i) {
      // The reduced list may hold a member of a group directly, so members are collected along
      // with the group itself. Comparing pointers proves that the records are shared and not
      // merely equal.
      all.insert(lists.full[i]);
      if (lists.full[i]->flags & BDE_OBJ_GROUP)
        for (int k = 0; k < lists.full[i]->sub_count; ++k) all.insert(lists.full[i]->members[k]);
    }
    int captures = 0;
    for (int i = 0; i < lists.reducedCount; ++i) {
      EXPECT_TRUE(all.count(lists.reduced[i])) << name << " " << i;
      EXPECT_NE(lists.reduced[i]->cat, 17) << "no rail top or rail edge on the bed";
      EXPECT_NE(lists.reduced[i]->cat, 14) << "no wall below the bed";
      captures += lists.reduced[i]->cat == 9;
    }
    EXPECT_EQ(captures, 6);
  }
}

TEST_F(TableGeometry, CushionCutMovesPoolAndPubJawsOnly) {
  const TablePhysicsData pool = Variant("HardTimes");
  SetCut(0.2f);  // c - 0.2 = 0: the side mouth as recorded
  ComputeNewTableModel(pool, TABLE_POOL_CHAMP);
  TableModelLists lists = GetTableModelLists();
  // Cushion 0's nose (object 5) and its X image, cushion 1 (object 8), reversed.
  EXPECT_EQ(SegB(lists.full[5]).z, -pool[TPD_sidePocketMouth]);
  // The cut is stored as a float, and 0.2f widened to double is not 0.2. The expected value has to
  // widen the same float to agree at double precision.
  EXPECT_DOUBLE_EQ(SegA(lists.full[5]).z,
                   -pool[TPD_tableLength] + pool[TPD_cornerPocketMouth] + static_cast<double>(0.2f));
  // Cushion 1 is a mirror image with swapped ends, so the side pocket end, second on object 5,
  // comes first here.
  EXPECT_EQ(SegA(lists.full[8]).x, pool[TPD_tableWidth]);
  EXPECT_EQ(SegA(lists.full[8]).z, -pool[TPD_sidePocketMouth]);
  double cornerThroat, cornerMouth, sideThroat, sideMouth;
  GetPocketOpenings(&cornerThroat, &cornerMouth, &sideThroat, &sideMouth);
  EXPECT_EQ(sideMouth, pool[TPD_sidePocketMouth]);
  EXPECT_DOUBLE_EQ(cornerMouth, pool[TPD_cornerPocketMouth] + static_cast<double>(0.2f));
  EXPECT_EQ(cornerThroat, pool[TPD_cornerPocketThroat]);

  // Snooker and billiards tables ignore the cut: the first pass stores every object's eight
  // geometry values, and the second, with a very different cut, must match them exactly.
  for (const char* name : {"VovaRazova", "MonteCarlo"}) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    const TablePhysicsData d = Variant(name);
    std::vector<double> first;
    for (float cut : {0.25f, 0.9f}) {
      SetCut(cut);
      ComputeNewTableModel(d, m.tableType);
      lists = GetTableModelLists();
      std::vector<double> values;
      for (int i = 0; i < lists.fullCount; ++i)
        for (int k = 0; k < 8; ++k) values.push_back(lists.full[i]->geometry[k]);
      if (first.empty())
        first = values;
      else
        EXPECT_EQ(values, first) << name;
    }
  }

  const TablePhysicsData pub = Variant("EnglishPub");
  SetCut(0.25f);
  ComputeNewTableModel(pub, TABLE_POOL_PUB);
  const double narrow = SegB(GetTableModelLists().full[3]).z;  // cushion 0's nose
  SetCut(0.65f);
  ComputeNewTableModel(pub, TABLE_POOL_PUB);
  // The cut grows by 0.65 - 0.25 = 0.4 and the end of the nose moves by the same amount. The
  // tolerance allows for the cuts being floats.
  EXPECT_NEAR(SegB(GetTableModelLists().full[3]).z, narrow - 0.4, 1e-6);
  SetCut(0.25f);
}

TEST_F(TableGeometry, CushionCutThatIsNotANumberPlaysTheStandardCut) {
  const TablePhysicsData pub = Variant("EnglishPub");
  SetCut(0.25f);
  ComputeNewTableModel(pub, TABLE_POOL_PUB);
  const double standard = SegB(GetTableModelLists().full[3]).z;
  // NaN would spread into every coordinate computed from it, so the build has to replace it with
  // 0.25 and give exactly the same nose, without a definition error.
  SetCut(std::nanf(""));
  ComputeNewTableModel(pub, TABLE_POOL_PUB);
  EXPECT_EQ(SegB(GetTableModelLists().full[3]).z, standard);
  EXPECT_EQ(GetLastTableDefinitionError(), 0);
  SetCut(0.25f);
}

TEST_F(TableGeometry, BaulkLineLies29InchesFromTheBaulkCushion) {
  SetCut(0.25f);
  const TablePhysicsData d = Variant("VovaRazova");
  ComputeNewTableModel(d, TABLE_SNOOKER);
  const BDEObject* baulk = GetTableModelLists().full[3];
  ASSERT_EQ(baulk->cat, 21);
  // 29 / 1.0334645509719849 (the radius in single precision) = 28.0609528142.
  const double fromBaulk = baulk->geometry[2] + static_cast<double>(static_cast<float>(d[TPD_tableLength])) -
                           static_cast<double>(0.001f);
  EXPECT_NEAR(fromBaulk, 28.0609528142, 1e-9);
  // In inches the line comes to about 29.001, because the 0.001 offset taken off above is still
  // included here; the tolerance of 0.01 covers it.
  EXPECT_NEAR((baulk->geometry[2] + d[TPD_tableLength]) * 1.033464566929134, 29.0, 0.01);
  EXPECT_EQ(GetTableModelLists().reduced[0], baulk);
}

TEST_F(TableGeometry, UnknownTypeKeepsThePreviousBuild) {
  SetCut(0.25f);
  ComputeNewTableModel(Variant("MonteCarlo"), TABLE_BILLIARDS);
  // Type 6 is no known table kind. The call must leave lists, gravity and type as the billiards
  // build set them, and it does not count as a definition error.
  ComputeNewTableModel(Variant("HardTimes"), 6);
  const TableModelLists lists = GetTableModelLists();
  EXPECT_EQ(lists.fullCount, 20);
  EXPECT_EQ(lists.gravity, 318.94214f);
  EXPECT_EQ(lists.tableType, TABLE_BILLIARDS);
  EXPECT_EQ(GetLastTableDefinitionError(), 0);
}

TEST_F(TableGeometry, GroupBoundTakesTheLargerHoleRadius) {
  SetCut(0.25f);
  TablePhysicsData d = Variant("HardTimes");
  // Makes the pocket hole larger than the back hole, so a bound that used only the back radius
  // would come out 0.5 too small. The expected bound is half the distance between the two centres,
  // plus the larger radius, plus 1.
  d[TPD_cornerPocketRadius] = d[TPD_cornerBackRadius] + 0.5;
  ComputeNewTableModel(d, TABLE_POOL_CHAMP);
  const BDEObject* group = GetTableModelLists().full[27];
  ASSERT_TRUE(group->flags & BDE_OBJ_GROUP);
  EXPECT_DOUBLE_EQ(group->geometry[6],
                   (d[TPD_cornerBackCenter] - d[TPD_cornerPocketCenter]) / 2 + d[TPD_cornerPocketRadius] + 1);
  EXPECT_EQ(group->sub_count, 13);
}

}  // namespace
