/*
 * Holds the preset physics for cloth, cushions and balls, and turns table settings into the core
 * and cushion records kept in the shared table state. Settings exist in two forms, slider
 * positions centred on 25 and physical values, and two functions convert between them using the
 * Club preset of the table type as the centre. SetTableChoice only fills in a settings struct;
 * SetBDETableParameters is the step that writes the physics records and then stores the settings.
 * Records handed in from outside are range-checked as a whole before they replace the current
 * ones.
 */
#include "physics/table/TableParameters.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "physics/bde.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableState.h"

namespace {

// Only the six arguments differ between presets. The material pointers stay null because they come
// from a run-time call, so a preset must pass through WithEngineMaterials before use.
constexpr BDECorePhysics Core(float kf, float rr, float t0, float t1, float t2, float die) {
  return BDECorePhysics{341.3333f, kf,    rr,        {t0, t1, t2}, {50.0f, 90.0f}, die,
                        0.01f,     0.01f, 0.984375f, 4.0f,         0.1f,           0.2f,
                        0.2f,      1.0f,  nullptr,   nullptr,      nullptr,        nullptr};
}

// [cloth][choice]
const BDECorePhysics kCorePresets[3][3] = {
    {Core(345, 3.8f, 12, 35, 100, 0.125f), Core(335, 3.4f, 10, 30, 90, 0.125f),
     Core(325, 3.2f, 9, 28, 85, 0.125f)},
    {Core(365, 3.9f, 16, 55, 120, 0.125f), Core(355, 3.5f, 12, 40, 100, 0.125f),
     Core(355, 3.5f, 12, 40, 100, 0.125f)},
    {Core(250, 2.8f, 12, 35, 100, 0.1f), Core(230, 2.2f, 10, 30, 90, 0.1f), Core(220, 1.9f, 9, 28, 85, 0.1f)},
};

// Restitution has five points and the other two curves four each, matching the counts written
// first. The first restitution value is fixed at 0; v1 and r1 are the speed and value of the
// second point, the one the cushion speed setting refers to.
constexpr BDEMaterial Cushion(float v1, float r1, float r2, float r3, float r4, float fv1, float f0, float f1,
                              float f2, float f3, float t0, float t1, float t2, float t3, float minBounce,
                              float threshold) {
  return BDEMaterial{4,
                     5,
                     4,
                     4,
                     {0.5f, v1, 100, 200, 400},
                     {0.0f, r1, r2, r3, r4},
                     {0, fv1, 200, 400},
                     {f0, f1, f2, f3},
                     {0, 100, 200, 400},
                     {t0, t1, t2, t3},
                     minBounce,
                     threshold};
}

// The values are row numbers in kCushionPresets, so the order here and there must match.
enum CushionGroup { kGroupPool = 0, kGroupBilliards = 1, kGroupSnooker = 2 };

// [group][choice]
const BDEMaterial kCushionPresets[3][3] = {
    {Cushion(0.5f, 0.78f, 0.72f, 0.63f, 0.6f, 25, 3.2f, 1.8f, 1.2f, 1.0f, 1.0f, 0.85f, 0.8f, 0.72f, 1.0f,
             5.0f),
     Cushion(0.5f, 0.8f, 0.76f, 0.7f, 0.64f, 25, 3.2f, 1.8f, 1.2f, 1.0f, 0.9f, 0.88f, 0.84f, 0.77f, 0.0f,
             0.0f),
     Cushion(0.5f, 0.8f, 0.76f, 0.7f, 0.64f, 25, 3.2f, 1.8f, 1.2f, 1.0f, 0.9f, 0.88f, 0.84f, 0.77f, 0.0f,
             0.0f)},
    {Cushion(0.5f, 0.85f, 0.8f, 0.76f, 0.7f, 25, 3.0f, 1.6f, 1.0f, 0.8f, 1.0f, 0.85f, 0.8f, 0.7f, 1.0f, 5.0f),
     Cushion(0.5f, 0.9f, 0.82f, 0.78f, 0.7f, 25, 3.0f, 1.6f, 1.0f, 0.8f, 1.0f, 0.86f, 0.8f, 0.7f, 0.0f, 0.0f),
     Cushion(0.5f, 0.9f, 0.84f, 0.79f, 0.72f, 25, 3.0f, 1.6f, 1.0f, 0.8f, 1.0f, 0.88f, 0.82f, 0.7f, 0.0f,
             0.0f)},
    {Cushion(1.5f, 0.9f, 0.82f, 0.75f, 0.68f, 100, 2.0f, 1.8f, 1.6f, 1.4f, 0.99f, 0.9f, 0.85f, 0.75f, 1.0f,
             5.0f),
     Cushion(1.0f, 0.9f, 0.84f, 0.79f, 0.72f, 100, 2.0f, 1.8f, 1.6f, 1.4f, 0.99f, 0.9f, 0.85f, 0.75f, 1.0f,
             5.0f),
     Cushion(1.0f, 0.9f, 0.84f, 0.79f, 0.72f, 100, 2.0f, 1.8f, 1.6f, 1.4f, 0.99f, 0.9f, 0.85f, 0.75f, 1.0f,
             5.0f)},
};

// One row per ball condition, one column per point of the ball material's friction curve. Friction
// falls from row 0 to row 3.
const float kBallFriction[4][4] = {
    {1.5f, 0.7f, 0.15f, 0.08f},
    {1.3f, 0.6f, 0.12f, 0.06f},
    {1.1f, 0.525f, 0.11f, 0.055f},
    {0.9f, 0.4f, 0.1f, 0.05f},
};

// Overwrites the four pointers whatever they held, so pointers inside a stored record are never
// followed.
BDECorePhysics WithEngineMaterials(BDECorePhysics core) {
  core.ball_material = bde_builtin_material(0);
  core.material1 = bde_builtin_material(1);
  core.material2 = bde_builtin_material(2);
  core.material3 = bde_builtin_material(3);
  return core;
}

TableState::Parameters& Current() { return GetTableState().parameters; }

// Types not named here, including numbers outside the known range, get the pool cushions. BaseFor
// makes its own range check first.
int CushionGroupOf(int32_t tableType) {
  if (tableType == TABLE_SNOOKER || tableType == TABLE_POOL_PUB) return kGroupSnooker;
  if (tableType == TABLE_BILLIARDS) return kGroupBilliards;
  return kGroupPool;
}

// The Club presets a slider position of 25 stands for. Unknown types use zeros.
struct SliderBase {
  float restitution1, friction0, kineticFriction, rollingResistance;
};

// The cloth follows from the table type, not from the cloth in use, so a slider position means the
// same physical value whichever cloth is fitted. For a pool table the result is 0.8, 3.2, 335 and
// 3.4.
SliderBase BaseFor(int32_t tableType) {
  if (tableType < 0 || tableType > TABLE_POOL_TENFOOT) return {0, 0, 0, 0};
  int cloth = FELT_TYPE_SMOOTH;
  if (tableType == TABLE_SNOOKER || tableType == TABLE_POOL_PUB) cloth = FELT_TYPE_FUZZY;
  if (tableType == TABLE_BILLIARDS) cloth = FELT_TYPE_SMOOTH_FINE;
  const BDEMaterial& cushion = kCushionPresets[CushionGroupOf(tableType)][TABLE_CHOICE_CLUB];
  const BDECorePhysics& core = kCorePresets[cloth][TABLE_CHOICE_CLUB];
  return {cushion.restitution[1], cushion.friction[0], core.kinetic_friction, core.rolling_resistance};
}

// Each range is the full span from slider 0 to 50, so a setting moves at most half of it either
// way: 0.4 here means 0.2 below to 0.2 above the base.
constexpr float kCushionSpeedRange = 0.4f;
constexpr float kCushionGrabRange = 2.0f;
constexpr float kSlipRange = 400.0f;
constexpr float kTableSpeedRange = 4.0f;
constexpr float kCushionCutRange = 1.0f;
// Cushion cut has no preset in the records, so this one centre serves every table type.
constexpr float kCushionCutBase = 0.25f;

// Inverse of the slider formulas, rounded to a whole step. A slip of 345 with base 335 and range
// 400 gives 26.25, inverted 23.75, rounded 24. The result is not limited to 0 to 50, so a value
// far from the base can land outside the slider.
float Position(float value, float base, float range, bool inverted) {
  float pos = ((value - base) / range + 0.5f) * 50.0f;
  if (inverted) pos = 50.0f - pos;
  // Values from saved games and preferences may be anything: a position that is not
  // a number or too large to truncate reads as the preset's.
  if (!std::isfinite(pos) || std::fabs(pos) > 1.0e6f) {
    TableLog(0, "TableParametersToSliders - Whut Whoa - value %f out of range, using the preset", value);
    return 25.0f;
  }
  return static_cast<float>(static_cast<int>(pos + 0.5f));
}

// Both limits are included. The finite test refuses NaN and infinity.
bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

// Checks the numbers only, not the material pointers, which SetBDECorePhysics replaces anyway. One
// value out of range fails the whole record.
bool CorePhysicsInRange(const BDECorePhysics& c) {
  for (int i = 0; i < 3; ++i)
    if (!Within(c.twirl_friction[i], 0.0f, 5000.0f)) return false;
  for (int i = 0; i < 2; ++i)
    if (!Within(c.twirl_friction_velocity[i], 0.0f, 5000.0f)) return false;
  return Within(c.gravity, 1.0f, 5000.0f) && Within(c.kinetic_friction, 1.0f, 5000.0f) &&
         Within(c.rolling_resistance, 0.01f, 500.0f) && Within(c.transition_die_velocity, 1e-4f, 10.0f) &&
         Within(c.simul_time_limit, 0.0f, 1.0f) && Within(c.simul_dist_limit, 0.0f, 1.0f) &&
         Within(c.twirl_cosine, 0.0f, 1.0f) && Within(c.ver_ball_cof_mul, 0.0f, 100.0f) &&
         Within(c.bumper_bed_dist, 0.0f, 10.0f) && Within(c.bumper_bed_vel_norm, 0.0f, 1.0f) &&
         Within(c.bumper_bed_min, 0.0f, 10.0f) && Within(c.mass_ratio, 0.1f, 10.0f);
}

bool MaterialInRange(const BDEMaterial& m) {
  // The counts are limited by the array sizes, five restitution entries and four for the others.
  // Only the third curve may have no points.
  if (m.restitution_points < 1 || m.restitution_points > 5 || m.friction_points < 1 ||
      m.friction_points > 4 || m.third_points < 0 || m.third_points > 4)
    return false;
  constexpr float kFast = 1.0e4f;
  // Every entry is checked, even those beyond the point count, so raising a count later cannot
  // expose an unchecked value.
  for (int i = 0; i < 5; ++i)
    if (!Within(m.restitution_velocity[i], 0.0f, kFast) || !Within(m.restitution[i], 0.0f, 1.2f))
      return false;
  for (int i = 0; i < 4; ++i)
    if (!Within(m.friction_velocity[i], 0.0f, kFast) || !Within(m.friction[i], 0.0f, 20.0f) ||
        !Within(m.tangential_velocity[i], 0.0f, kFast) || !Within(m.tangential[i], 0.0f, 1.2f))
      return false;
  return Within(m.min_bounce, 0.0f, kFast) && Within(m.callback_threshold, 0.0f, kFast);
}

namespace {

// Stored records come from saved games: only values in range are taken.
bool CoreUsable(const BDECorePhysics& c) { return CorePhysicsInRange(c); }

bool MaterialUsable(const BDEMaterial& m) { return MaterialInRange(m); }

}  // namespace

// Made on first use, like the state they start: no order of static set-up matters.
const TableSettings& GetSliderDefaults() {
  static const TableSettings defaults("DefaultTable", 0, 0, 25.0f, 25.0f, 0, 25.0f, 25.0f, 25.0f);
  return defaults;
}
const TableSettings& GetPhysicalDefaults() {
  // These physical values equal the pool Club preset, which InitialTableParameters pairs them
  // with; a change to that preset needs the same change here.
  static const TableSettings defaults("DefaultTable", 0, 0, 3.4f, 0.8f, 0, 0.0f, 3.2f, 335.0f);
  return defaults;
}

TableState::Parameters InitialTableParameters() {
  return {GetPhysicalDefaults(), WithEngineMaterials(kCorePresets[FELT_TYPE_SMOOTH][TABLE_CHOICE_CLUB]),
          kCushionPresets[kGroupPool][TABLE_CHOICE_CLUB]};
}

// Returns the live record, not a copy, so writing through the pointer changes the current physics
// at once.
BDECorePhysics* GetBDECorePhysics() { return &Current().core; }
BDEMaterial* GetBDERailPhysics() { return &Current().cushion; }
BDEMaterial* GetBDEBallMaterial() { return bde_builtin_material(0); }

// All or nothing: a record with one bad value leaves the current one untouched. An accepted one
// gets fresh material pointers.
void SetBDECorePhysics(const BDECorePhysics& core) {
  if (!CoreUsable(core)) {
    TableLog(0, "SetBDECorePhysics - Whut Whoa - stored core record is damaged, keeping the current one");
    return;
  }
  // The gravity and mass ratio belong to the table kind; a stored record keeps them.
  Current().core = WithEngineMaterials(core);
}

void SetBDERailPhysics(const BDEMaterial& cushion) {
  // The engine reads the cushion tables by their point counts during every shot.
  if (!MaterialUsable(cushion)) {
    TableLog(0, "SetBDERailPhysics - Whut Whoa - stored cushion record is damaged, keeping the current one");
    return;
  }
  Current().cushion = cushion;
}

// Returns 1 only for a bad choice, and then writes nothing. A bad cloth is logged and leaves
// coreOut untouched, but the cushion is still written and the result is 0. Either output may be
// null.
int GetBDECoreAndRailValues(int32_t choice, int32_t cloth, int32_t tableType, BDECorePhysics* coreOut,
                            BDEMaterial* cushionOut) {
  if (choice < TABLE_CHOICE_NOVICE || choice > TABLE_CHOICE_TOURNAMENT) return 1;
  if (cloth < FELT_TYPE_SMOOTH || cloth > FELT_TYPE_SMOOTH_FINE) {
    TableLog(0, "GetBDECoreAndRailValues - Whut Whoa - invalid felt type");
  } else if (coreOut) {
    *coreOut = WithEngineMaterials(kCorePresets[cloth][choice]);
  }
  if (cushionOut) *cushionOut = kCushionPresets[CushionGroupOf(tableType)][choice];
  return 0;
}

void SetBallFriction(int32_t condition) {
  if (condition < 0 || condition > 3) return;
  // Writes into the engine's built-in ball material itself, so the new friction holds until the
  // next call, whatever table is set. A condition outside 0 to 3 changes nothing.
  for (int i = 0; i < 4; ++i) GetBDEBallMaterial()->friction[i] = kBallFriction[condition][i];
}

void SlidersToTableParameters(int32_t tableType, const TableSettings& sliders, TableSettings* out) {
  const SliderBase base = BaseFor(tableType);
  *out = sliders;
  const auto p = [](float position) { return position / 50.0f; };
  // Slip, table speed and cushion cut run backwards: a higher slider means less friction or cut.
  // On a pool table, table speed 30 gives q = 0.4, and 3.4 - 0.1 * 4 = 3.0 as rolling resistance.
  const auto q = [](float position) { return (50.0f - position) / 50.0f; };
  out->cushionSpeed = base.restitution1 + (p(sliders.cushionSpeed) - 0.5f) * kCushionSpeedRange;
  out->cushionGrab = base.friction0 + (p(sliders.cushionGrab) - 0.5f) * kCushionGrabRange;
  out->slip = base.kineticFriction + (q(sliders.slip) - 0.5f) * kSlipRange;
  out->tableSpeed = base.rollingResistance + (q(sliders.tableSpeed) - 0.5f) * kTableSpeedRange;
  out->cushionCut = kCushionCutBase + (q(sliders.cushionCut) - 0.5f) * kCushionCutRange;
  out->pocketWidth = TableSettings::ClampPocketVariant(sliders.pocketWidth);
}

// The result starts from the slider defaults, so the name, cloth and table choice of the input are
// not carried over, unlike in SlidersToTableParameters.
void TableParametersToSliders(int32_t tableType, const TableSettings& physical, TableSettings* out) {
  const SliderBase base = BaseFor(tableType);
  *out = GetSliderDefaults();
  out->cushionSpeed = Position(physical.cushionSpeed, base.restitution1, kCushionSpeedRange, false);
  out->cushionGrab = Position(physical.cushionGrab, base.friction0, kCushionGrabRange, false);
  out->slip = Position(physical.slip, base.kineticFriction, kSlipRange, true);
  out->tableSpeed = Position(physical.tableSpeed, base.rollingResistance, kTableSpeedRange, true);
  out->cushionCut = Position(physical.cushionCut, kCushionCutBase, kCushionCutRange, true);
  // The pocket width is the same integer in both forms.
  out->pocketWidth = TableSettings::ClampPocketVariant(physical.pocketWidth);
}

void GetCurrentTableSettings(TableSettings* out) { *out = Current().settings; }

int32_t SetCurrentTableSettings(const TableSettings& settings) {
  Current().settings = settings;
  // The stored copy is clamped, not the caller's struct, so the two can differ afterwards; the log
  // shows both widths.
  if (Current().settings.ClampPocketWidth())
    TableLog(0, "SetCurrentTableSettings - pocket width %d out of range, using %d", settings.pocketWidth,
             Current().settings.pocketWidth);
  return Current().settings.tableChoice;
}

// The order of the tests matters: billiards gives 1 even for a Novice or Club choice, which would
// otherwise give 0. The requested width counts only when no earlier test decides, as with a custom
// table.
int32_t TablePocketVariant(int32_t tableType, int32_t tableChoice, int32_t pocketWidth) {
  if (tableType > TABLE_POOL_TENFOOT) return 0;
  if (tableType == TABLE_BILLIARDS) return 1;
  if (tableChoice == TABLE_CHOICE_NOVICE || tableChoice == TABLE_CHOICE_CLUB) return 0;
  if (tableChoice == TABLE_CHOICE_TOURNAMENT) return 1;
  return TableSettings::ClampPocketVariant(pocketWidth);
}

// Changes only the given settings; the shared state is just read. The return value is the pocket
// variant, except that a custom choice returns 0 and keeps every other field.
int32_t SetTableChoice(TableSettings* settings, int32_t choice, int32_t tableType, int32_t cloth) {
  if (choice == TABLE_CHOICE_CUSTOM) {
    settings->tableChoice = TABLE_CHOICE_CUSTOM;
    return 0;
  }
  // Starting from the current records gives defined values when the cloth is invalid, since that
  // case still returns 0 without writing the core.
  BDECorePhysics core = Current().core;
  BDEMaterial cushion = Current().cushion;
  if (GetBDECoreAndRailValues(choice, cloth, tableType, &core, &cushion) != 0) {
    TableLog(0, "SetTableChoice - Whut Whoa - invalid table choice = %d", choice);
    return settings->pocketWidth;
  }
  // Fields not set below come from the current settings, while the name and cloth are taken back
  // from the caller's struct.
  TableSettings preset = Current().settings;
  std::memcpy(preset.tableName, settings->tableName, sizeof(preset.tableName));
  preset.cloth = settings->cloth;
  preset.slip = core.kinetic_friction;
  preset.tableSpeed = core.rolling_resistance;
  preset.cushionSpeed = cushion.restitution[1];
  preset.cushionGrab = cushion.friction[0];
  preset.pocketWidth = 0;
  preset.cushionCut = choice == TABLE_CHOICE_NOVICE ? 0.625f : 0.25f;

  // Every preset lies on a slider step.
  TableSettings sliders;
  // Going to sliders and back rounds each value to a step, so showing the preset on sliders later
  // does not shift it. The Novice cut of 0.625 gives position 6.25, stored as 6, which converts
  // back to 0.63; the Club cut of 0.25 sits exactly on 25.
  TableParametersToSliders(tableType, preset, &sliders);
  TableSettings quantised;
  SlidersToTableParameters(tableType, sliders, &quantised);
  preset.slip = quantised.slip;
  preset.tableSpeed = quantised.tableSpeed;
  preset.cushionSpeed = quantised.cushionSpeed;
  preset.cushionGrab = quantised.cushionGrab;
  preset.cushionCut = quantised.cushionCut;

  preset.pocketWidth = TablePocketVariant(tableType, choice, Current().settings.pocketWidth);
  preset.tableChoice = choice;
  *settings = preset;
  return preset.pocketWidth;
}

bool SetBDETableParameters(const TableSettings& settings, int32_t cloth, int32_t tableType) {
  TableLog(1, "SetBDETableParameters, tableChoice = %d, feltType = %d, tableType = %d", settings.tableChoice,
           cloth, tableType);
  // Gravity and the cue-ball mass ratio belong to the table kind the model built.
  const float gravity = Current().core.gravity;
  // Both values are saved before the preset overwrites the whole core record and put back at the
  // end, on every path.
  const float massRatio = Current().core.mass_ratio;
  if (settings.tableChoice >= TABLE_CHOICE_NOVICE && settings.tableChoice <= TABLE_CHOICE_TOURNAMENT) {
    GetBDECoreAndRailValues(settings.tableChoice, cloth, tableType, &Current().core, &Current().cushion);
  } else if (settings.tableChoice == TABLE_CHOICE_CUSTOM) {
    // A custom table starts from the Club preset of the cloth in use, so everything the settings
    // do not cover has a defined value.
    GetBDECoreAndRailValues(TABLE_CHOICE_CLUB, cloth, tableType, &Current().core, &Current().cushion);
    // A value that is not a number (a damaged saved game) keeps the Club value.
    const auto usable = [](float v, const char* what) {
      if (std::isfinite(v)) return true;
      TableLog(0, "SetBDETableParameters - Whut Whoa - custom %s is not a number, using the Club value",
               what);
      return false;
    };
    if (usable(settings.slip, "slip")) Current().core.kinetic_friction = settings.slip;
    if (usable(settings.tableSpeed, "table speed")) Current().core.rolling_resistance = settings.tableSpeed;
    if (usable(settings.cushionSpeed, "cushion speed")) {
      // The shift is worked out before the loop because the loop changes the entry it is measured
      // from. Moving the whole curve keeps its shape: a setting of 0.84 on pool Club turns 0.8,
      // 0.76, 0.7, 0.64 into 0.84, 0.8, 0.74, 0.68.
      const float speedShift = settings.cushionSpeed - Current().cushion.restitution[1];
      // Entry 0 is skipped so that the slowest point keeps its restitution of 0.
      for (int i = 1; i < 5; ++i) Current().cushion.restitution[i] += speedShift;
    }
    if (usable(settings.cushionGrab, "cushion grab")) {
      // Here the curve is measured from entry 0 and all four entries move. A grab of 3.7 on pool
      // Club adds 0.5 to each.
      const float grabShift = settings.cushionGrab - Current().cushion.friction[0];
      for (int i = 0; i < 4; ++i) Current().cushion.friction[i] += grabShift;
    }
  } else {
    // An unknown choice keeps the current physics, yet the settings are still stored below and the
    // result is still true.
    TableLog(0, "SetBDETableParameters - Whut Whoa - invalid table choice = %d", settings.tableChoice);
  }
  Current().core.gravity = gravity;
  Current().core.mass_ratio = massRatio;
  SetCurrentTableSettings(settings);
  return true;
}
