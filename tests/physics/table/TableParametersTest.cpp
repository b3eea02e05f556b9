/*
 * Checks how table settings become engine physics and how stored values are validated on the way.
 * The same TableSettings record holds either slider positions from 0 to 50 or physical values, and
 * the conversion functions move between the two around the Club preset at position 25. Presets and
 * custom values end up in the global core, cushion and ball records, which the tests read back
 * through the getters. The fixture resets the settings, the log capture and the scene link before
 * each test, because all of these are global. The last tests put a small scene behind g_TableData
 * to check that a preset it writes is recognised again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"
#include "tests/physics/TableTestSupport.h"

namespace {

std::vector<std::string> g_lines;
void Capture(int, const char* text) { g_lines.push_back(text); }

class TableParameters : public ::testing::Test {
 protected:
  // The log is cleared before the sink is set, so a test that looks at g_lines.front() or back()
  // sees only lines written since its own setup began.
  void SetUp() override {
    g_lines.clear();
    SetTableLogSink(Capture);
    SetCurrentTableSettings(GetPhysicalDefaults());
    SetTableSceneLink(nullptr);
  }
  // A failed ASSERT leaves a test early and skips its own cleanup. Removing the link here keeps
  // the global from pointing at a scene that was local to that test.
  void TearDown() override {
    SetTableSceneLink(nullptr);
    SetTableLogSink(nullptr);
  }
  tabletest::PhysicsStateRestore physics;
};

TEST_F(TableParameters, DefaultsHoldTheClubPoolValues) {
  // A default-constructed record holds slider positions, so its table speed is 25, the middle of
  // the range. GetPhysicalDefaults holds engine values, where the same field is 3.4.
  const TableSettings def;
  EXPECT_STREQ(def.tableName, "DefaultTable");
  EXPECT_EQ(def.pocketWidth, 0);
  EXPECT_EQ(def.tableSpeed, 25.0f);
  // The slider defaults keep a valid pocket variant.
  EXPECT_EQ(GetSliderDefaults().pocketWidth, 0);
  const TableSettings& p = GetPhysicalDefaults();
  EXPECT_EQ(p.tableSpeed, 3.4f);
  EXPECT_EQ(p.cushionSpeed, 0.8f);
  EXPECT_EQ(p.cushionGrab, 3.2f);
  EXPECT_EQ(p.slip, 335.0f);
}

TEST_F(TableParameters, SliderPositionsConvertAroundTheClubPreset) {
  TableSettings phys;
  SlidersToTableParameters(TABLE_POOL_CHAMP, GetSliderDefaults(), &phys);
  EXPECT_EQ(phys.tableSpeed, 3.4f);
  EXPECT_EQ(phys.cushionSpeed, 0.8f);
  EXPECT_EQ(phys.cushionGrab, 3.2f);
  EXPECT_EQ(phys.slip, 335.0f);
  EXPECT_EQ(phys.cushionCut, 0.25f);

  TableSettings fast = GetSliderDefaults();
  fast.tableSpeed = 50.0f;  // fastest table: least rolling resistance
  fast.slip = 0.0f;
  fast.cushionSpeed = 50.0f;
  SlidersToTableParameters(TABLE_POOL_CHAMP, fast, &phys);
  // Table speed runs against rolling resistance at 0.08 a step: 25 steps above the middle give 3.4
  // - 25 * 0.08 = 1.4. Slip is reversed too, at 8 a step, so position 0 adds 200. Cushion speed
  // rises by 0.008 a step, from 0.8 to 1.0.
  EXPECT_FLOAT_EQ(phys.tableSpeed, 1.4f);
  EXPECT_FLOAT_EQ(phys.slip, 335.0f + 200.0f);
  EXPECT_FLOAT_EQ(phys.cushionSpeed, 1.0f);

  // Snooker and billiards use the Club values of their own cloth and cushions.
  SlidersToTableParameters(TABLE_SNOOKER, GetSliderDefaults(), &phys);
  EXPECT_EQ(phys.slip, 355.0f);
  EXPECT_EQ(phys.cushionSpeed, 0.9f);
  EXPECT_EQ(phys.cushionGrab, 2.0f);
  SlidersToTableParameters(TABLE_BILLIARDS, GetSliderDefaults(), &phys);
  EXPECT_EQ(phys.tableSpeed, 2.2f);

  // Back to positions: every field on its step, the pocket width kept.
  TableSettings back;
  // The pocket width is a variant number and not a slider position, so both conversions must pass
  // it through unscaled.
  fast.pocketWidth = 2;
  SlidersToTableParameters(TABLE_POOL_CHAMP, fast, &phys);
  TableParametersToSliders(TABLE_POOL_CHAMP, phys, &back);
  EXPECT_EQ(back.tableSpeed, 50.0f);
  EXPECT_EQ(back.slip, 0.0f);
  EXPECT_EQ(back.cushionSpeed, 50.0f);
  EXPECT_EQ(back.cushionGrab, 25.0f);
  EXPECT_EQ(back.pocketWidth, 2);
}

TEST_F(TableParameters, PresetsFetchByChoiceClothAndGroup) {
  BDECorePhysics core{};
  BDEMaterial cushion{};
  ASSERT_EQ(GetBDECoreAndRailValues(TABLE_CHOICE_TOURNAMENT, FELT_TYPE_SMOOTH_FINE, TABLE_BILLIARDS, &core,
                                    &cushion),
            0);
  EXPECT_EQ(core.kinetic_friction, 220.0f);
  EXPECT_EQ(core.rolling_resistance, 1.9f);
  EXPECT_EQ(core.transition_die_velocity, 0.1f);
  // Materials are compared by address: the core record must point at the engine's own built-in
  // materials, not at copies.
  EXPECT_EQ(core.ball_material, bde_builtin_material(0));
  EXPECT_EQ(core.material3, bde_builtin_material(3));
  EXPECT_EQ(cushion.id, 4);
  EXPECT_EQ(cushion.restitution[4], 0.72f);
  EXPECT_EQ(cushion.tangential[1], 0.88f);

  GetBDECoreAndRailValues(TABLE_CHOICE_NOVICE, FELT_TYPE_FUZZY, TABLE_POOL_PUB, &core, &cushion);
  EXPECT_EQ(cushion.restitution_velocity[1], 1.5f);
  EXPECT_EQ(cushion.min_bounce, 1.0f);

  // A choice outside the presets copies nothing; an unknown cloth copies the cushion only.
  BDECorePhysics untouched{};
  untouched.kinetic_friction = -1.0f;
  BDEMaterial cushion2{};
  // Choice 3 is the custom one and has no preset to copy, so the call returns nonzero and the
  // cushion id stays 0.
  EXPECT_NE(GetBDECoreAndRailValues(3, 0, 0, &untouched, &cushion2), 0);
  EXPECT_EQ(cushion2.id, 0);
  // An unknown cloth still returns 0, so the result alone does not show that the core was left
  // out. The -1 written beforehand proves that it was not touched, and the log line is the only
  // notice.
  EXPECT_EQ(GetBDECoreAndRailValues(TABLE_CHOICE_CLUB, 7, TABLE_POOL_CHAMP, &untouched, &cushion2), 0);
  EXPECT_EQ(untouched.kinetic_friction, -1.0f);
  EXPECT_EQ(cushion2.restitution[1], 0.8f);
  ASSERT_FALSE(g_lines.empty());
  EXPECT_EQ(g_lines.back(), "GetBDECoreAndRailValues - Whut Whoa - invalid felt type");
}

TEST_F(TableParameters, CustomSettingsShiftTheCushionTables) {
  TableSettings custom("DefaultTable", TABLE_CHOICE_CUSTOM, 0, 3.0f, 0.9f, 0, 0.25f, 3.7f, 300.0f);
  // Gravity is read before the call because it belongs to the table model that is built, not to
  // the cloth or cushions; applying settings must not reset it.
  const float gravity = GetBDECorePhysics()->gravity;
  ASSERT_TRUE(SetBDETableParameters(custom, FELT_TYPE_SMOOTH, TABLE_POOL_CHAMP));
  const BDEMaterial& c = *GetBDERailPhysics();
  // The cushion speed of 0.9, which is 0.1 above the Club value, lands in restitution[1], and the
  // later entries fall away from it. Entry 0 stays at 0. In the same way the grab of 3.7 becomes
  // friction[0], the head of its own falling table.
  const float expected[5] = {0.0f, 0.9f, 0.86f, 0.8f, 0.74f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(c.restitution[i], expected[i]) << i;
  const float grab[4] = {3.7f, 2.3f, 1.7f, 1.5f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.friction[i], grab[i]) << i;
  EXPECT_EQ(GetBDECorePhysics()->kinetic_friction, 300.0f);
  EXPECT_EQ(GetBDECorePhysics()->rolling_resistance, 3.0f);
  EXPECT_EQ(GetBDECorePhysics()->gravity, gravity);  // the table kind's gravity stays
  TableSettings current;
  GetCurrentTableSettings(&current);
  EXPECT_EQ(current.tableChoice, TABLE_CHOICE_CUSTOM);
  EXPECT_EQ(g_lines.front(), "SetBDETableParameters, tableChoice = 3, feltType = 0, tableType = 0");
}

TEST_F(TableParameters, DamagedRecordValuesFallBackToThePreset) {
  // Values no slider or engine can take, as a damaged saved game may hold them.
  const float kBad[] = {std::nanf(""), INFINITY, -INFINITY, 3.0e9f};
  for (float bad : kBad) {
    const TableSettings damaged("DefaultTable", TABLE_CHOICE_CUSTOM, 0, bad, bad, 0, bad, bad, bad);
    TableSettings sliders;
    TableParametersToSliders(TABLE_POOL_CHAMP, damaged, &sliders);
    EXPECT_EQ(sliders.tableSpeed, 25.0f) << bad;
    EXPECT_EQ(sliders.cushionSpeed, 25.0f) << bad;
    EXPECT_EQ(sliders.cushionCut, 25.0f) << bad;
    EXPECT_EQ(sliders.cushionGrab, 25.0f) << bad;
    EXPECT_EQ(sliders.slip, 25.0f) << bad;
  }
  // Each field is judged on its own: table speed and cushion grab are NaN and fall back to 3.4 and
  // 3.2, while the cushion speed of 0.9 and the slip of 300 are used.
  const TableSettings notANumber("DefaultTable", TABLE_CHOICE_CUSTOM, 0, std::nanf(""), 0.9f, 0, 0.25f,
                                 std::nanf(""), 300.0f);
  ASSERT_TRUE(SetBDETableParameters(notANumber, FELT_TYPE_SMOOTH, TABLE_POOL_CHAMP));
  // The usable values are played, the others keep the Club preset.
  EXPECT_EQ(GetBDECorePhysics()->rolling_resistance, 3.4f);
  EXPECT_EQ(GetBDECorePhysics()->kinetic_friction, 300.0f);
  EXPECT_EQ(GetBDERailPhysics()->friction[0], 3.2f);
  EXPECT_FLOAT_EQ(GetBDERailPhysics()->restitution[1], 0.9f);
}

TEST_F(TableParameters, SetTableChoiceQuantisesPresetsAndPicksThePocketVariant) {
  TableSettings s;
  s.SetName("HardTimes");
  // For a preset the return value is the pocket variant. The name set beforehand must survive, as
  // a preset replaces the playing values and not the table's identity.
  EXPECT_EQ(SetTableChoice(&s, TABLE_CHOICE_TOURNAMENT, TABLE_POOL_CHAMP, FELT_TYPE_SMOOTH), 1);
  EXPECT_STREQ(s.tableName, "HardTimes");
  EXPECT_EQ(s.tableChoice, TABLE_CHOICE_TOURNAMENT);
  EXPECT_EQ(s.cushionCut, 0.25f);
  // 325 lies between slider steps (8 apart): it moves to the nearest, 327.
  EXPECT_FLOAT_EQ(s.slip, 327.0f);
  // Three steps of 0.08 below the Club value: 3.4 - 0.24 = 3.16. Presets are kept on slider steps
  // so that converting them to positions and back gives the same numbers.
  EXPECT_FLOAT_EQ(s.tableSpeed, 3.16f);
  EXPECT_EQ(SetTableChoice(&s, TABLE_CHOICE_NOVICE, TABLE_POOL_CHAMP, FELT_TYPE_SMOOTH), 0);
  EXPECT_FLOAT_EQ(s.cushionCut, 0.63f);  // 0.625 on the nearest step of 0.02
  EXPECT_EQ(SetTableChoice(&s, TABLE_CHOICE_CLUB, TABLE_BILLIARDS, FELT_TYPE_SMOOTH_FINE), 1);

  TableSettings custom;
  custom.pocketWidth = 3;
  // A custom choice returns 0 here although the record holds width 3, so the result must not be
  // taken for the variant; the stored width is left alone.
  EXPECT_EQ(SetTableChoice(&custom, TABLE_CHOICE_CUSTOM, TABLE_POOL_CHAMP, 0), 0);
  EXPECT_EQ(custom.tableChoice, TABLE_CHOICE_CUSTOM);
  EXPECT_EQ(custom.pocketWidth, 3);
}

TEST_F(TableParameters, PocketWidthOutsideTheVariantsIsClamped) {
  struct Case {
    int type, choice, width, variant;
  } cases[] = {{0, 0, 3, 0}, {0, 1, 2, 0},  {0, 2, 3, 1},  {2, 3, 3, 1},  {6, 3, 3, 0},
               {0, 3, 2, 2}, {0, 3, 99, 3}, {0, 3, -5, 0}, {1, -1, 7, 3}, {4, 3, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(TablePocketVariant(c.type, c.choice, c.width), c.variant)
        << c.type << " " << c.choice << " " << c.width;
  TableSettings stored;
  stored.pocketWidth = 25;  // an old slider record
  SetCurrentTableSettings(stored);
  TableSettings current;
  GetCurrentTableSettings(&current);
  EXPECT_EQ(current.pocketWidth, 3);
}

TEST_F(TableParameters, BallConditionSetsTheBallFriction) {
  // Condition 0 is applied first so that the ball material holds known values when the unknown
  // condition 4 is tried; without it, "unchanged" would have nothing to compare with.
  SetBallFriction(0);
  EXPECT_EQ(GetBDEBallMaterial()->friction[0], 1.5f);
  EXPECT_EQ(GetBDEBallMaterial()->friction[3], 0.08f);
  SetBallFriction(4);  // unknown: unchanged
  EXPECT_EQ(GetBDEBallMaterial()->friction[0], 1.5f);
  SetBallFriction(3);
  EXPECT_EQ(GetBDEBallMaterial()->friction[1], 0.4f);
  EXPECT_EQ(GetBDEBallMaterial()->friction_velocity[1], 50.0f);
}

TEST_F(TableParameters, StoredCoreRecordRestoresExactlyWithEngineMaterials) {
  BDECorePhysics stored = *GetBDECorePhysics();
  stored.kinetic_friction = 312.5f;
  stored.gravity = 373.42352f;
  stored.ball_material = nullptr;  // pointers of another run
  // A saved pointer means nothing in a later run. This one is neither null nor valid, so replacing
  // only null pointers would not pass: both have to be set to the built-in materials whatever the
  // record holds.
  stored.material3 = reinterpret_cast<BDEMaterial*>(0x10);
  SetBDECorePhysics(stored);
  EXPECT_EQ(GetBDECorePhysics()->kinetic_friction, 312.5f);
  EXPECT_EQ(GetBDECorePhysics()->gravity, 373.42352f);
  EXPECT_EQ(GetBDECorePhysics()->ball_material, bde_builtin_material(0));
  EXPECT_EQ(GetBDECorePhysics()->material3, bde_builtin_material(3));
}

TEST_F(TableParameters, DamagedStoredRecordsKeepTheCurrentPhysics) {
  const BDECorePhysics core = *GetBDECorePhysics();
  const BDEMaterial cushion = *GetBDERailPhysics();
  BDECorePhysics badCore = core;
  badCore.rolling_resistance = std::nanf("");
  SetBDECorePhysics(badCore);
  // The record is rejected as a whole; one value that is not a number is enough to keep the
  // current core.
  EXPECT_EQ(GetBDECorePhysics()->rolling_resistance, core.rolling_resistance);
  EXPECT_EQ(g_lines.back(),
            "SetBDECorePhysics - Whut Whoa - stored core record is damaged, keeping the current one");

  // Point counts past the engine's tables, or a value that is not a number.
  const auto counts = [](BDEMaterial* m, int r, int f, int t) {
    m->restitution_points = r;
    m->friction_points = f;
    m->third_points = t;
  };
  // The sound counts are 5, 4 and 4. Each of the first six rows breaks one of them, just past a
  // limit or below it, and the last has sound counts but an infinite value in a table.
  const struct {
    int r, f, t;
    bool nan;
  } cases[] = {{0, 4, 4, false},  {6, 4, 4, false}, {5, 0, 4, false}, {5, 5, 4, false},
               {5, 4, -1, false}, {5, 4, 5, false}, {5, 4, 4, true}};
  for (const auto& c : cases) {
    BDEMaterial bad = cushion;
    counts(&bad, c.r, c.f, c.t);
    if (c.nan) bad.tangential[2] = INFINITY;
    // A valid value used as a marker: if the damaged record were accepted, 0.5 would show up in
    // the current cushion.
    bad.restitution[1] = 0.5f;
    SetBDERailPhysics(bad);
    EXPECT_EQ(GetBDERailPhysics()->restitution[1], cushion.restitution[1]) << c.r << " " << c.f << " " << c.t;
  }
  EXPECT_EQ(g_lines.back(),
            "SetBDERailPhysics - Whut Whoa - stored cushion record is damaged, keeping the current one");
  // The same marker in an otherwise sound record must be accepted, which shows that the damage,
  // and not the changed value, caused the rejections above.
  BDEMaterial good = cushion;
  good.restitution[1] = 0.5f;
  SetBDERailPhysics(good);
  EXPECT_EQ(GetBDERailPhysics()->restitution[1], 0.5f);
  SetBDERailPhysics(cushion);
}

// A scene with one table of each requested kind.
class OneTableScene : public TableSceneLink {
 public:
  explicit OneTableScene(int type, int felt) {
    desc.tableType = type;
    desc.feltType = felt;
  }
  // Passes the settings through and fills in the table's own felt where the cloth is -1. It
  // returns 0, the one index for which GetTableDesc has a description.
  int32_t ResolveTableForGame(int32_t, const TableSettings& in, TableSettings* out) override {
    *out = in;
    if (in.cloth == -1) out->cloth = desc.feltType;
    return 0;
  }
  // Hands out a pointer into the scene object itself, so the scene has to live as long as anything
  // uses that description.
  const TableDesc* GetTableDesc(int32_t slot) const override { return slot == 0 ? &desc : nullptr; }
  TableDesc desc{};
};

TEST_F(TableParameters, PresetDetectionRecognisesWhatSetupWrote) {
  for (int type : {TABLE_POOL_CHAMP, TABLE_SNOOKER, TABLE_BILLIARDS, TABLE_POOL_BAR, TABLE_POOL_PUB}) {
    for (int felt = 0; felt < 3; ++felt) {
      OneTableScene scene(type, felt);
      SetTableSceneLink(&scene);
      for (int choice = 0; choice < 3; ++choice) {
        TableSettings s;
        g_TableData.SetupTableSettings(&s, choice, 0, "AnyTable");
        // ComputePresets writes the choice it finds into the record, so it works on a copy and s
        // keeps the values to compare with.
        TableSettings detected = s;
        g_TableData.ComputePresets(&detected, 0, "AnyTable");
        // Presets with equal values report the later one: on a billiards table (both
        // in the "Normal" variant) fuzzy Club and Tournament are the same record.
        ASSERT_GE(detected.tableChoice, choice) << type << " " << felt << " " << choice;
        // Custom lies above Tournament, so this stops the test when no preset was recognised,
        // before the result is used to set up a second record.
        ASSERT_LE(detected.tableChoice, TABLE_CHOICE_TOURNAMENT);
        TableSettings again;
        g_TableData.SetupTableSettings(&again, detected.tableChoice, 0, "AnyTable");
        EXPECT_EQ(again.slip, s.slip);
        EXPECT_EQ(again.tableSpeed, s.tableSpeed);
        EXPECT_EQ(again.cushionCut, s.cushionCut);
        EXPECT_EQ(again.pocketWidth, s.pocketWidth);
        // The one combination where two presets are identical. Detection then reports Tournament,
        // and the comparisons above still hold because both choices write the same values.
        const bool same = type == TABLE_BILLIARDS && felt == FELT_TYPE_FUZZY && choice == TABLE_CHOICE_CLUB;
        EXPECT_EQ(detected.tableChoice, same ? 2 : choice) << type << " " << felt << " " << choice;
      }
      TableSettings odd;
      g_TableData.SetupTableSettings(&odd, 1, 0, "AnyTable");
      // Moves the slip by exactly one slider step, so the value is still one a player could set
      // but matches no preset, and the record must be reported as custom.
      odd.slip += 8.0f;
      g_TableData.ComputePresets(&odd, 0, "AnyTable");
      EXPECT_EQ(odd.tableChoice, TABLE_CHOICE_CUSTOM);
    }
  }
  SetTableSceneLink(nullptr);
}

TEST_F(TableParameters, SetupWithoutASceneUsesAFuzzyBarTable) {
  TableSettings s;
  g_TableData.SetupTableSettings(&s, TABLE_CHOICE_CLUB, 0, "Garage");
  // With no scene to look in, the requested name is replaced by the default one, and the cloth
  // stays -1, meaning not yet resolved.
  EXPECT_STREQ(s.tableName, "DefaultTable");
  EXPECT_EQ(s.cloth, -1);
  // Fuzzy Club (355, 3.5) on the steps of a pool table's sliders.
  EXPECT_FLOAT_EQ(s.slip, 351.0f);
  EXPECT_FLOAT_EQ(s.tableSpeed, 3.48f);
  EXPECT_FLOAT_EQ(s.cushionSpeed, 0.8f);
  EXPECT_EQ(s.pocketWidth, 0);
}

}  // namespace
