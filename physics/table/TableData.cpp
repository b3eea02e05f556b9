/*
 * Turns a table description and a pocket variant into dimensions and geometry, and applies table
 * settings to the physics. SetBaseTable and ComputeNewTable do the full build in a fixed order:
 * pick the variant, copy its dimensions, derive geometry, hand the record to the table model, read
 * the openings back. The settings methods instead look a request up through the scene link, and
 * fall back to the current table or to fixed defaults when nothing is found. Lengths are in ball
 * radii, with y growing downward from the centre of a resting ball, so the bed lies at y = 1.
 */
#include "physics/table/TableData.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/math/geRandom.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"

// Holds no usable geometry until SetBaseTable or ComputeNewTable has run; before that the
// dimensions are 0 and hasPockets is false.
TableData g_TableData;

namespace {

// These values must equal those of TableDesign::InchesPerRadius, which divides the measured inches
// by them. If only one copy changed, sizes converted back to inches here would come out wrong.
double InchesPerRadiusOf(int32_t type) {
  switch (type) {
    case TABLE_SNOOKER:
      return 1.033464566929134;
    case TABLE_BILLIARDS:
      return 1.21;
    case TABLE_POOL_PUB:
      return 1.0;
    default:
      return 1.125;
  }
}

struct P2 {
  double x, z;
};

// Moves each edge of a counter-clockwise or clockwise triangle outward by d and
// returns the new corners.
void GrowTriangle(const P2 (&t)[3], double d, P2 (&out)[3]) {
  // Twice the signed area; its sign gives the winding, and orient flips the normals so that they
  // point outward either way. The corners must not coincide or lie on one line, or l or det below
  // becomes 0.
  const double area2 = (t[1].x - t[0].x) * (t[2].z - t[0].z) - (t[2].x - t[0].x) * (t[1].z - t[0].z);
  const double orient = area2 >= 0 ? 1.0 : -1.0;
  P2 p[3], n[3];
  for (int i = 0; i < 3; ++i) {
    const P2 a = t[i], b = t[(i + 1) % 3];
    const double ex = b.x - a.x, ez = b.z - a.z, l = std::sqrt(ex * ex + ez * ez);
    n[i] = {orient * ez / l, -orient * ex / l};  // outward normal of edge i
    p[i] = {a.x + n[i].x * d, a.z + n[i].z * d};
  }
  for (int i = 0; i < 3; ++i) {
    // Corner i lies on edges i-1 and i.
    const int j = (i + 2) % 3;
    // Each moved edge is the line n.q = c, with c taken from a point on it. The new corner solves
    // the two equations for edges i and j by Cramer's rule, so it is a sharp corner and lies
    // further than d from the old one.
    const double c1 = n[i].x * p[i].x + n[i].z * p[i].z, c2 = n[j].x * p[j].x + n[j].z * p[j].z;
    const double det = n[i].x * n[j].z - n[i].z * n[j].x;
    out[i] = {(c1 * n[j].z - c2 * n[i].z) / det, (n[i].x * c2 - n[j].x * c1) / det};
  }
}

}  // namespace

// Afterwards desc.physics[0] is the chosen variant, whatever its index, and the other slots stay
// as in the catalogue. Pass a catalogue description and not this object's own desc, whose slot 0
// may already have been replaced.
void TableData::SelectVariant(const TableDesc& d, int32_t pocketWidth) {
  desc = d;
  const int32_t variant = TableSettings::ClampPocketVariant(pocketWidth);
  if (variant != pocketWidth)
    TableLog(0, "TableData - Whut Whoa - pocket width %d out of range, using %d", pocketWidth, variant);
  desc.physics[0] = d.physics[variant];
  tableType = d.tableType;
  inchesPerRadius = InchesPerRadiusOf(tableType);
  radiiPerInch = 1.0 / inchesPerRadius;
  const TablePhysicsData& v = desc.physics[0];
  // Kept apart from the openings without the "base" prefix, which ReadOpenings overwrites with the
  // model's values after the cut.
  baseSidePocketMouth = v[TPD_sidePocketMouth];
  baseSidePocketThroat = v[TPD_sidePocketThroat];
  baseCornerPocketMouth = v[TPD_cornerPocketMouth];
  baseCornerPocketThroat = v[TPD_cornerPocketThroat];
}

// Needs SelectVariant first, since it reads physics[0]. The hole centres add offsets to tableWidth
// and tableLength, so those two must be copied before them.
void TableData::CopyDimensions() {
  const TablePhysicsData& v = desc.physics[0];
  tableWidth = v[TPD_tableWidth];
  tableLength = v[TPD_tableLength];
  frameHeight = v[TPD_frameHeight];
  legDepth = v[TPD_legDepth];
  sideFrame = v[TPD_sideFrame];
  noseHeight = v[TPD_noseHeight];
  cushionWidth = v[TPD_cushionWidth];
  sidePocketCenter = v[TPD_sidePocketCenter];
  cornerPocketCenter = v[TPD_cornerPocketCenter];
  cornerPocketRadius = v[TPD_cornerPocketRadius];
  cornerBumperCenterX = v[TPD_cornerBumperCenterX];
  cornerBumperCenterZ = v[TPD_cornerBumperCenterZ];
  sideBumperCenterX = v[TPD_sideBumperCenterX];
  sideBumperCenterZ = v[TPD_sideBumperCenterZ];
  // Stored squared, unlike cornerPocketRadius above, so compare these with squared distances.
  cornerBumperRadius2 = v[TPD_cornerBumperRadius] * v[TPD_cornerBumperRadius];
  sideBumperRadius2 = v[TPD_sideBumperRadius] * v[TPD_sideBumperRadius];
  cornerChannelX = v[TPD_cornerChannelX];
  cornerChannelZ = v[TPD_cornerChannelZ];
  sideChannelX = v[TPD_sideChannelX];
  sideChannelZ = v[TPD_sideChannelZ];
  cornerHoleCenter = {static_cast<float>(v[TPD_cornerBackCenter] + tableWidth),
                      static_cast<float>(frameHeight),
                      static_cast<float>(v[TPD_cornerBackCenter] + tableLength)};
  sideHoleCenter = {static_cast<float>(v[TPD_sideBackCenter] + tableWidth), static_cast<float>(frameHeight),
                    0.0f};
  cornerHoleRadius2 = v[TPD_cornerBackRadiusTop] * v[TPD_cornerBackRadiusTop];
  sideHoleRadius2 = v[TPD_sideBackRadiusTop] * v[TPD_sideBackRadiusTop];
  // In records from TableDesign::Derive, cornerProfileMidX is negative and counts from the corner,
  // so adding the mouth leaves only the jaw's shift over the nose undercut: (mouth - throat) *
  // undercut / cushionWidth. The side value is the matching shift with the opposite sign.
  cornerMidPlusMouth = v[TPD_cornerProfileMidX] + v[TPD_cornerPocketMouth];
  sideMidMinusMouth = v[TPD_sideProfileMidZ] - v[TPD_sidePocketMouth];
  cornerProfileMidZ = v[TPD_cornerProfileMidZ];
}

// Works from the members CopyDimensions filled and from the openings before the cushion cut, so it
// has to follow the first and does not depend on ReadOpenings.
void TableData::DeriveGeometry() {
  const TablePhysicsData& v = desc.physics[0];
  const double W = tableWidth, L = tableLength, N = noseHeight, C = cushionWidth, F = frameHeight;
  const double R = inchesPerRadius;
  TableLog(2, "Lenght/width in inches = %f, %f", L * R, W * R);
  TableLog(2, "Nose height from bed in inches= %f, in ball radii = %f, percent of ball = %f", (1 - N) * R,
           1 - N, (1 - N) * 0.5);

  // A ball of radius 1 centred at y = 0 touches a nose at height N when its centre is sqrt(1 - N *
  // N) away. With N = -0.25 that is 0.968, so the centre stops 0.968 short of the nose line. A
  // nose beyond the ball's top or bottom gives 0 instead of the root of a negative number.
  const double reach = N * N < 1.0 ? std::sqrt(1.0 - N * N) : 0.0;
  ballMaxX = W - reach;
  ballMinX = -(W - reach);
  ballMaxZ = L - reach;
  ballMinZ = -(L - reach);

  const bool boxCushions = tableType == TABLE_SNOOKER || tableType == TABLE_POOL_PUB;
  // Rise from nose to rail top per unit of cushion width; y points down, so a rail above its nose
  // gives a positive slope. N = -0.25, F = -0.5 and C = 2 give 0.125. Box cushions have a flat
  // top, and a zero width must not reach the division.
  cushionSlope = boxCushions || C == 0.0 ? 0.0 : (N - F) / C;
  cushionAngle = std::atan(cushionSlope);

  const double d = 3.6875 * radiiPerInch;
  int k = 0;
  // Appends one mark and draws one random angle for it, so every rebuild gives new angles. The
  // calls below must add up to kSightMarks, 12 + 6 + 10 = 28, because k is not checked against the
  // array size.
  const auto mark = [&](double x, double z) {
    sightMarks[k] = {static_cast<float>(x), static_cast<float>(z), static_cast<float>(-F)};
    sightMarkAngles[k] = RandomFloat() * 3.1415925f;
    ++k;
  };
  // Three groups: 12 on the long rails and 6 on the end rails between the
  // pockets, then the 10 at the pockets' places that only billiards tables show.
  const double alongZ[6] = {-0.75 * L, -0.5 * L, -0.25 * L, 0.25 * L, 0.5 * L, 0.75 * L};
  // The order fixes the indices: 0-11 long rails, 12-17 end rails, 18-27 the pockets' places. Code
  // that shows only some groups depends on it.
  for (double z : alongZ) mark(-(W + d), z);
  for (double z : alongZ) mark(W + d, z);
  const double alongX[3] = {-0.5 * W, 0, 0.5 * W};
  for (double x : alongX) mark(x, -(L + d));
  for (double x : alongX) mark(x, L + d);
  for (double z : {-L, 0.0, L}) mark(-(W + d), z);
  for (double z : {-L, 0.0, L}) mark(W + d, z);
  for (double x : {-W, W}) mark(x, -(L + d));
  for (double x : {-W, W}) mark(x, L + d);

  hasPockets = tableType != TABLE_BILLIARDS;
  // On a billiards table the pocket, jaw and rack arrays keep what they held before, so test
  // hasPockets before reading them.
  if (!hasPockets) return;

  const double Kc = v[TPD_cornerPocketCenter], Sc = v[TPD_sidePocketCenter];
  // A corner pocket's centre is offset equally past both nose lines, which puts it on the diagonal
  // through the corner.
  const double cx = W + Kc, cz = L + Kc, sx = W + Sc;
  const float fx = static_cast<float>(cx), fz = static_cast<float>(cz), fs = static_cast<float>(sx);
  pocketCenters[0] = {-fx, 0, -fz};
  pocketCenters[1] = {fx, 0, -fz};
  pocketCenters[2] = {-fx, 0, fz};
  pocketCenters[3] = {fx, 0, fz};
  pocketCenters[4] = {-fs, 0, 0};
  pocketCenters[5] = {fs, 0, 0};

  const double Sm = v[TPD_sidePocketMouth], Sb = v[TPD_sidePocketThroat];
  const double Km = v[TPD_cornerPocketMouth], Kb = v[TPD_cornerPocketThroat];
  double Y, XS, ZS, XL, ZL, XC, ZC;
  if (boxCushions) {
    Y = F;
    XS = sideBumperCenterX;
    ZS = sideBumperCenterZ;
    // The stored corner post belongs to the end rail; the long-rail post is its mirror image
    // across the pocket's diagonal, so the two offsets from the corner swap. With W = 22, L = 44
    // and a stored post at (19, 46), the offsets are 3 inward and 2 outward, and the mirrored post
    // is at (24, 41).
    XL = W - L + cornerBumperCenterZ;
    ZL = L - (W - cornerBumperCenterX);
    XC = cornerBumperCenterX;
    ZC = cornerBumperCenterZ;
  } else {
    // Sharp-cut jaws start at the ends of the nose lines, at nose height, rather than at post
    // centres on the rail top.
    Y = N;
    XS = W;
    ZS = Sm;
    XL = W;
    ZL = L - Km;
    XC = W - Km;
    ZC = L;
  }
  // (sign x, sign z, long-rail jaw?) in the listed order.
  struct Jaw {
    int sx, sz;
    bool side, longRail;
  };
  const Jaw kJaws[12] = {{-1, 1, true, false},  {-1, -1, true, false}, {1, 1, true, false},
                         {1, -1, true, false},  {-1, -1, false, true}, {-1, -1, false, false},
                         {-1, 1, false, true},  {-1, 1, false, false}, {1, -1, false, true},
                         {1, -1, false, false}, {1, 1, false, true},   {1, 1, false, false}};
  // Lengths of the jaw faces in plan, from nose end to throat. Each normal below is the face
  // direction turned a quarter turn towards the pocket opening: with Sm - Sb = 1.5 and C = 2 the
  // length is 2.5, and jaw 2 gets (-0.6, 0, -0.8).
  const double sideLen = std::hypot(Sm - Sb, C), cornerLen = std::hypot(Km - Kb, C);
  for (int j = 0; j < 12; ++j) {
    const Jaw& jw = kJaws[j];
    double x, z, nx, nz;
    if (jw.side) {
      x = jw.sx * XS;
      z = jw.sz * ZS;
      nx = -jw.sx * (Sm - Sb) / sideLen;
      nz = -jw.sz * C / sideLen;
    } else if (jw.longRail) {
      x = jw.sx * XL;
      z = jw.sz * ZL;
      nx = -jw.sx * (Km - Kb) / cornerLen;
      nz = jw.sz * C / cornerLen;
    } else {
      x = jw.sx * XC;
      z = jw.sz * ZC;
      nx = jw.sx * C / cornerLen;
      nz = -jw.sz * (Km - Kb) / cornerLen;
    }
    // A face of zero length has no direction, and the divisions above gave no usable number. One
    // such length clears the normals of all jaws, not just those of its own pocket kind.
    if (sideLen == 0.0 || cornerLen == 0.0) nx = nz = 0.0;
    jawPoints[j] = {static_cast<float>(x), static_cast<float>(Y), static_cast<float>(z)};
    jawDirections[j] = {static_cast<float>(nx), 0.0f, static_cast<float>(nz)};
  }

  // Corner points in ball radii: 8 across is the distance between the outer centres of five
  // touching balls. Growing by 2.5 moves the back edge from L / 2 + 6.9375 to L / 2 + 9.4375 and
  // the apex about 5 towards the table's middle, since its angle is near 60 degrees.
  const P2 rack[3] = {{0, L / 2}, {4, L / 2 + 6.9375}, {-4, L / 2 + 6.9375}};
  P2 area[3], outline[3];
  GrowTriangle(rack, 2.5, area);
  GrowTriangle(rack, 1.5, outline);
  for (int i = 0; i < 3; ++i) {
    rackArea[i] = {static_cast<float>(area[i].x), static_cast<float>(area[i].z)};
    rackOutline[i] = {static_cast<float>(outline[i].x), static_cast<float>(outline[i].z), -1.0f};
  }
}

void TableData::ReadOpenings() {
  // Call only after the model has been given the new record or cut, or the old openings come back.
  // The arguments go corner before side and throat before mouth.
  GetPocketOpenings(&cornerPocketThroat, &cornerPocketMouth, &sidePocketThroat, &sidePocketMouth);
}

// Side openings are stored as half widths, hence the factor 2. Corner openings are offsets along
// each rail from the corner, so the gap is the diagonal: a mouth of 2.8 at 1.125 inches per radius
// logs as 4.45 inches. Each format must take exactly two doubles.
void TableData::LogPocketSizes(const char* sideFormat, const char* cornerFormat) const {
  const double R = inchesPerRadius;
  TableLog(3, sideFormat, 2 * sidePocketMouth * R, 2 * sidePocketThroat * R);
  TableLog(3, cornerFormat, std::sqrt(2.0) * cornerPocketMouth * R,
           std::sqrt(2.0) * (cushionWidth + cornerPocketThroat) * R);
}

void TableData::SetBaseTable(const TableDesc& d, int32_t pocketWidth) {
  TableLog(4, "TableData::SetBaseTable - pocketWidth = %d", pocketWidth);
  SelectVariant(d, pocketWidth);
  CopyDimensions();
  DeriveGeometry();
  ApplyCushionCut(tableType, desc.physics[0]);
  ReadOpenings();
  LogPocketSizes("TableData::SetBaseTable - Side Pocket size, mouth = %f, throat = %f",
                 "TableData::SetBaseTable - Corner Pocket size, mouth = %f, throat = %f");
}

// Same sequence as SetBaseTable, except that the model is recomputed from the record through
// ComputeNewTableModel instead of receiving only the cushion cut.
void TableData::ComputeNewTable(const TableDesc& d, int32_t pocketWidth) {
  TableLog(4, "TableData::ComputeNewTable - pocketWidth = %d", pocketWidth);
  SelectVariant(d, pocketWidth);
  CopyDimensions();
  DeriveGeometry();
  ComputeNewTableModel(desc.physics[0], tableType);
  ReadOpenings();
  LogPocketSizes("TableData::ComputeNewTable - Side Pocket size, mouth = %f, throat = %f",
                 "TableData::ComputeNewTable - Corner Pocket size, mouth = %f, throat = %f");
}

// Finds the table a request refers to without changing this object. Returns its slot, or -1 when
// there is no link, no slot or no description; out and type are filled in each case.
int32_t TableData::Resolve(int32_t room, const char* tableName, const TableSettings& settings,
                           TableSettings* out, int32_t* type) const {
  TableSettings requested = settings;
  if (tableName) requested.SetName(tableName);
  // Clamped before the lookup because the fallback below returns the request as it is; the
  // lookup's own result is clamped separately at the end.
  requested.ClampPocketWidth();
  *out = GetSliderDefaults();
  TableSceneLink* link = GetTableSceneLink();
  const int32_t slot = link ? link->ResolveTableForGame(room, requested, out) : -1;
  const TableDesc* found = link && slot >= 0 ? link->GetTableDesc(slot) : nullptr;
  if (!found) {
    // Nothing to resolve against: play the request on the current table.
    *out = requested;
    // A negative cloth means the table's own, which here is the felt of the table already loaded.
    if (out->cloth < 0) out->cloth = desc.feltType;
    *type = tableType;
    return found ? slot : -1;
  }
  *type = found->tableType;
  out->ClampPocketWidth();
  return slot;
}

void TableData::ModifyTableParameters(const TableSettings& settings, int32_t room, const char* tableName) {
  TableSettings resolved;
  int32_t type = tableType;
  const int32_t slot = Resolve(room, tableName, settings, &resolved, &type);
  TableLog(3, "TableData::ModifyTableParameters (new game) - tableIdx = %d", slot);
  // The settings go in before the cut because ApplyCushionCut is given only the table type and
  // record, not the requested cut.
  SetBDETableParameters(resolved, resolved.cloth, type);
  ApplyCushionCut(tableType, desc.physics[0]);
  ReadOpenings();
  LogPocketSizes(
      "TableData::ModifyTableParameters (new game) - Side Pocket size, mouth = %f, throat = %f",
      "TableData::ModifyTableParameters (new game)  - Corner Pocket size, mouth = %f, throat = %f");
  // Logged again afterwards without another ReadOpenings, so a difference between the two log
  // entries comes from ChangePockets.
  if (TableSceneLink* link = GetTableSceneLink()) link->ChangePockets();
  LogPocketSizes(
      "TableData::ModifyTableParameters after ChangePockets (new game) - Side Pocket size, mouth = %f, "
      "throat = %f",
      "TableData::ModifyTableParameters  after ChangePockets (new game)  - Corner Pocket size, mouth = %f, "
      "throat = "
      "%f");
}

// As ModifyTableParameters, but the core and cushion physics are the stored ones passed in, not
// values worked out from the settings, so a loaded game keeps the physics it was saved with.
void TableData::ModifyTableParametersLoaded(const TableSettings& settings, int32_t room,
                                            const char* tableName, const BDECorePhysics& storedCore,
                                            const BDEMaterial& storedCushion) {
  TableSettings resolved;
  int32_t type = tableType;
  const int32_t slot = Resolve(room, tableName, settings, &resolved, &type);
  TableLog(3, "TableData::ModifyTableParameters (loaded game) - tableIdx = %d", slot);
  SetBDECorePhysics(storedCore);
  SetBDERailPhysics(storedCushion);
  SetCurrentTableSettings(resolved);
  ApplyCushionCut(tableType, desc.physics[0]);
  ReadOpenings();
  LogPocketSizes(
      "TableData::ModifyTableParameters (loaded game) - Side Pocket size, mouth = %f, throat = %f",
      "TableData::ModifyTableParameters (loaded game)  - Corner Pocket size, mouth = %f, throat = %f");
  if (TableSceneLink* link = GetTableSceneLink()) link->ChangePockets();
  LogPocketSizes(
      "TableData::ModifyTableParameters after ChangePockets (loaded game) - Side Pocket size, mouth = %f, "
      "throat = "
      "%f",
      "TableData::ModifyTableParameters  after ChangePockets (loaded game)  - Corner Pocket size, mouth = "
      "%f, throat "
      "= %f");
}

// Labels the settings with the preset they equal, or leaves them as custom. Each preset is built
// for the resolved table type and cloth, as its values can depend on both.
void TableData::ComputePresets(TableSettings* settings, int32_t room, const char* tableName) {
  settings->tableChoice = TABLE_CHOICE_CUSTOM;
  TableSettings resolved;
  int32_t type = tableType;
  Resolve(room, tableName, *settings, &resolved, &type);
  for (int32_t choice = TABLE_CHOICE_NOVICE; choice <= TABLE_CHOICE_TOURNAMENT; ++choice) {
    TableSettings preset = *settings;
    SetTableChoice(&preset, choice, type, resolved.cloth);
    // All six values must match exactly; name and cloth are not compared, so a different cloth
    // alone does not make the settings custom.
    if (preset.slip == settings->slip && preset.tableSpeed == settings->tableSpeed &&
        preset.cushionSpeed == settings->cushionSpeed && preset.cushionGrab == settings->cushionGrab &&
        preset.cushionCut == settings->cushionCut && preset.pocketWidth == settings->pocketWidth)
      settings->tableChoice = choice;  // a later equal preset wins
  }
}

// Fills settings with a preset for the named table. The name serves only for the lookup: the
// result stays "DefaultTable". Unlike Resolve, failure falls back to a bar pool table with fuzzy
// felt, not to the loaded table.
void TableData::SetupTableSettings(TableSettings* settings, int32_t choice, int32_t room,
                                   const char* tableName) {
  settings->SetName("DefaultTable");
  settings->cloth = -1;
  TableSceneLink* link = GetTableSceneLink();
  if (!link) {
    SetTableChoice(settings, choice, TABLE_POOL_BAR, FELT_TYPE_FUZZY);
    return;
  }
  TableSettings requested = GetSliderDefaults();
  if (tableName) requested.SetName(tableName);
  requested.cloth = -1;  // take the table's own cloth, as the preset detection does
  TableSettings resolved = GetSliderDefaults();
  const int32_t slot = link->ResolveTableForGame(room, requested, &resolved);
  const TableDesc* found = slot >= 0 ? link->GetTableDesc(slot) : nullptr;
  const int32_t type = found ? found->tableType : TABLE_POOL_BAR;
  // Without a description the resolved cloth is ignored, so type and cloth always come from the
  // same source.
  const int32_t cloth = found ? resolved.cloth : FELT_TYPE_FUZZY;
  SetTableChoice(settings, choice, type, cloth);
}
