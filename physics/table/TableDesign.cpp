#include "physics/table/TableDesign.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "physics/table/TableParameters.h"

namespace {

const char* const kVariantNames[kPocketVariantCount] = {"Loose", "Normal", "Tight", "Narrow"};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ToDouble(const std::string& s, double* out) {
  char* end = nullptr;
  *out = std::strtod(s.c_str(), &end);
  return end != s.c_str() && Trim(end).empty() && std::isfinite(*out);
}

int TypeFromText(const std::string& s) {
  static const char* const kTypes[] = {"TABLE_POOL_CHAMP", "TABLE_SNOOKER",  "TABLE_BILLIARDS",
                                       "TABLE_POOL_BAR",   "TABLE_POOL_PUB", "TABLE_POOL_TENFOOT"};
  for (int i = 0; i < 6; ++i)
    if (s == kTypes[i]) return i;
  return -1;
}

int FeltFromText(const std::string& s) {
  if (s == "FELT_TYPE_SMOOTH") return 0;
  if (s == "FELT_TYPE_FUZZY") return 1;
  if (s == "FELT_TYPE_SMOOTH_FINE") return 2;
  return -1;
}

// Offset across the rail at which a line parallel to it (at offset b along the
// rail) leaves a circle centred at offsets (c, c); the throat face runs outward
// from the throat point at offset t and meets the pocket's round back there.
double BackOffset(double c, double radius, double b, double t) {
  const double dz = b - c;
  const double disc = radius * radius - dz * dz;
  if (disc <= 0.0) return t + 0.3;
  const double root = std::sqrt(disc);
  double a = c - root;
  if (a <= t) a = c + root;
  return a > t + 0.05 ? a : t + 0.05;
}

// Radius of the bed hole whose edge lies at aEdge on the pocket axis and which
// passes through the throat points (aT, +-hT).
double HoleRadius(double aEdge, double aT, double hT) {
  double depth = aT - aEdge;
  if (depth < 0.1) depth = 0.1;
  return (depth * depth + hT * hT) / (2.0 * depth);
}

// A pocket's bed hole and round back: centres (along the pocket axis) and radii.
struct BedHoles {
  double center, backCenter, radius, backTop, back, backBottom, radiusBottom;
};

struct BedHoleFields {
  TablePhysicsField center, backCenter, radius, backTop, back, backBottom, radiusBottom;
};
constexpr BedHoleFields kSideHoleFields = {TPD_sidePocketCenter,  TPD_sideBackCenter, TPD_sidePocketRadius,
                                           TPD_sideBackRadiusTop, TPD_sideBackRadius, TPD_sideBackRadiusBot,
                                           TPD_sideRadiusBot};
constexpr BedHoleFields kCornerHoleFields = {
    TPD_cornerPocketCenter, TPD_cornerBackCenter,    TPD_cornerPocketRadius, TPD_cornerBackRadiusTop,
    TPD_cornerBackRadius,   TPD_cornerBackRadiusBot, TPD_cornerRadiusBot};

void StoreBedHoles(const BedHoles& h, const BedHoleFields& f, TablePhysicsData& d) {
  d[f.center] = h.center;
  d[f.backCenter] = h.backCenter;
  d[f.radius] = h.radius;
  d[f.backTop] = h.backTop;
  d[f.back] = h.back;
  d[f.backBottom] = h.backBottom;
  d[f.radiusBottom] = h.radiusBottom;
}

// How much wider a pocket's round back is at the bed than at the rail top. A back
// that leans in over the hole turns a ball that crosses the hole at full pace down
// into the pocket; one that opens upwards (a funnel) throws it up and out again.
constexpr double kBackLean = 0.3;

// Holes of a sharp-cut pocket: the edge lies at edge on the pocket axis and the circle
// passes through the throat points (aT, +-hT); the centre offset is the axis offset
// over axisScale. The round back sits a little further out, its rail-top hole just
// clear of the bed hole and the wall below leaning in by kBackLean.
BedHoles SharpBedHoles(double edge, double aT, double hT, double axisScale) {
  BedHoles h;
  h.radius = std::fmax(HoleRadius(edge, aT, hT), 1.3);
  h.center = (edge + h.radius) / axisScale;
  h.backCenter = h.center + 0.15;
  h.backTop = h.radius + 0.15;
  h.back = h.backTop + kBackLean;
  h.backBottom = h.radius - 0.1;
  h.radiusBottom = h.radius - 0.2;
  return h;
}

// Corner pocket of a rounded-jaw table, in offsets from the corner of the nose
// lines (a across the rail, b along it, both outward; s = (a + b)/sqrt2 runs along
// the pocket's axis). The throat face starts inside the post, at its point nearest
// the pocket along the rail, and runs parallel to the axis into the round back, so
// nothing under the cushion top behind the post is open. The bed hole is a little
// wider than the mouth, fits between the throat faces and starts one shelf behind
// the line between the posts.
bool DeriveRoundCorner(const TableMeasurements& m, double R, double Cu, double KmCut, double Kb, double r,
                       bool pub, TablePhysicsData* out) {
  TablePhysicsData& d = *out;
  const double sq2 = std::sqrt(2.0);
  // The throat point lies just inside the post, a little nearer the axis than its
  // point nearest the pocket, so the post's kept arc reaches it.
  const double Bx = r - 0.02;
  const double hw = (Bx + Kb) / sq2;  // the throat faces' distance from the axis
  const double mouthLine = (r - KmCut) / sq2;
  const double mouth = sq2 * (KmCut + r) - 2 * r;  // between the posts
  const double Kcr = std::fmin(0.5 * mouth + 0.1 / R, hw - 0.02);
  const double front = mouthLine + m.cornerShelf / R;
  const double Kc = (front + Kcr) / sq2;
  const double Kh = Kc + 0.15;
  // The round back at the rail top and the nose height meets the throat faces
  // where they reach the rail-top edge, without a step.
  const double Khr = std::fmax(hw + 0.02, Kcr + 0.05);
  // Below the nose the back leans in to the bed, never out: a ball thrown at it
  // goes down into the pocket.
  const double Kbr = std::fmax(Kcr + 0.15, Khr + 0.05), Khd = Kcr - 0.1, Kcd = Kcr - 0.2;
  if (Kcd <= 1.05) return false;

  const double sB = (Bx - Kb) / sq2;
  // The capture circle keeps its part in front of the throat point's diagonal: at
  // least half a ball radius of it.
  const double sT = std::fmax(sB, front + 0.5);
  const auto meet = [&](double radius) {
    const double disc = radius * radius - hw * hw;
    const double s = disc > 0 ? Kh * sq2 + std::sqrt(disc) : sT + 0.3;
    return std::fmax(s, sT + 0.05);
  };
  const auto across = [&](double s) { return (s + hw) / sq2; };
  const auto along = [&](double s) { return (s - hw) / sq2; };
  // K, where the throat face leaves the rail top, lies on the rail-top inner edge
  // (where the box cushion's rail-top edge ends) unless the round back comes first.
  const double sK = std::fmax(std::fmin(sq2 * Cu - hw, meet(Khr)), sT + 0.05);
  const double sP = meet(Kbr), sQ2 = meet(Khd);

  StoreBedHoles({Kc, Kh, Kcr, Khr, Kbr, Khd, Kcd}, kCornerHoleFields, d);
  d[TPD_cornerPocketThroatZ] = Bx;
  d[TPD_cornerProfileBackZ] = across(sT);
  d[TPD_cornerProfileBackX] = along(sT);
  d[TPD_cornerExtensionTopZ] = across(sK);
  d[TPD_cornerExtensionTopX] = along(sK);
  d[TPD_cornerExtensionZ] = across(sP);
  d[TPD_cornerExtensionX] = along(sP);
  d[TPD_cornerExtBotZ] = across(sT);
  d[TPD_cornerExtBotX] = along(sT);
  d[TPD_cornerExtBackBotZ] = across(sQ2);
  d[TPD_cornerExtBackBotX] = along(sQ2);
  if (pub) {
    // The lip ends on the throat face, short of the rail-top edge.
    const double sA = std::fmax(sB + 0.6 * (sK - sB), sB + 0.1);
    d[TPD_cornerChannelZ] = across(sA);
    d[TPD_cornerChannelX] = along(sA);
  }
  return true;
}

}  // namespace

bool TableMeasurements::Parse(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool seen[kPocketVariantCount] = {};
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  struct NumberKey {
    const char* key;
    double* value;
  } numbers[] = {{"playLength", &playLength},       {"playWidth", &playWidth},
                 {"noseHeight", &noseHeight},       {"railHeight", &railHeight},
                 {"cushionWidth", &cushionWidth},   {"railWidth", &railWidth},
                 {"bedHeight", &bedHeight},         {"pocketDepth", &pocketDepth},
                 {"cornerShelf", &cornerShelf},     {"sideShelf", &sideShelf},
                 {"noseUndercut", &noseUndercut},   {"cornerJawRadius", &cornerJawRadius},
                 {"sideJawRadius", &sideJawRadius}, {"outerCornerRadius", &outerCornerRadius}};
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected key = value");
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    bool known = false;
    for (NumberKey& nk : numbers)
      if (key == nk.key) {
        if (!ToDouble(value, nk.value)) return fail("not a number: " + value);
        known = true;
      }
    for (int v = 0; v < kPocketVariantCount; ++v)
      if (key == kVariantNames[v]) {
        std::istringstream vs(value);
        TablePocketOpenings& o = variants[v];
        if (!(vs >> o.cornerMouth >> o.cornerThroat >> o.sideMouth >> o.sideThroat))
          return fail("a variant needs four openings");
        seen[v] = known = true;
      }
    if (known) continue;
    if (key == "name")
      name = value;
    else if (key == "displayName")
      displayName = value;
    else if (key == "description")
      description = value;
    else if (key == "ballType")
      ballType = value;
    else if (key == "condition")
      condition = value;
    else if (key == "shinyness")
      shinyness = std::strtof(value.c_str(), nullptr);
    else if (key == "tableType") {
      tableType = TypeFromText(value);
      if (tableType < 0) return fail("unknown table type " + value);
    } else if (key == "feltType") {
      feltType = FeltFromText(value);
      if (feltType < 0) return fail("unknown felt type " + value);
    } else if (key == "feltColor") {
      std::istringstream cs(value);
      if (!(cs >> feltColor[0] >> feltColor[1] >> feltColor[2])) return fail("feltColor needs r g b");
    } else {
      return fail("unknown key " + key);
    }
  }
  if (name.empty()) return fail("no name");
  for (int v = 0; v < kPocketVariantCount; ++v)
    if (!seen[v] && tableType != TABLE_BILLIARDS)
      return fail(std::string("no ") + kVariantNames[v] + " variant");
  if (tableType == TABLE_BILLIARDS)
    for (int v = 0; v < kPocketVariantCount; ++v) variants[v] = variants[1];
  return true;
}

double TableDesign::InchesPerRadius(int32_t tableType) {
  switch (tableType) {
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

double TableDesign::NominalCut(int32_t tableType) {
  return tableType == TABLE_SNOOKER || tableType == TABLE_BILLIARDS ? 0.0 : 0.25;
}

bool TableDesign::Derive(const TableMeasurements& m, int variant, TablePhysicsData* out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = m.name + " " + kVariantNames[variant < 0 || variant > 3 ? 0 : variant] + ": " + why;
    return false;
  };
  if (variant < 0 || variant >= kPocketVariantCount) return fail("no such pocket variant");
  const int type = m.tableType;
  const double R = InchesPerRadius(type);
  const double cut = NominalCut(type);
  const bool rounded = type == TABLE_SNOOKER || type == TABLE_POOL_PUB;
  const bool pockets = type != TABLE_BILLIARDS;
  const TablePocketOpenings& o = m.variants[variant];
  TablePhysicsData& d = *out;
  for (double& v : d.v) v = 0.0;

  if (m.playLength <= m.playWidth || m.playWidth <= 10.0)
    return fail("playing area must be longer than wide");
  if (m.railHeight <= m.noseHeight || m.noseHeight <= 0.0 || m.noseHeight >= 2.0 * R)
    return fail("the nose must lie between the bed and the rail top, below the top of a ball");
  if (m.cushionWidth <= 0.5 || m.railWidth <= 0.5 || m.bedHeight <= 10.0)
    return fail("cushion, rail or bed height");

  const double W = m.playWidth / 2 / R, L = m.playLength / 2 / R;
  const double Cu = m.cushionWidth / R;
  d[TPD_tableWidth] = W;
  d[TPD_tableLength] = L;
  d[TPD_frameHeight] = 1.0 - m.railHeight / R;
  d[TPD_legDepth] = 1.0 + m.bedHeight / R;
  d[TPD_sideFrame] = m.railWidth / R;
  d[TPD_noseHeight] = 1.0 - m.noseHeight / R;
  d[TPD_cushionWidth] = Cu;

  const double Kor = std::fmin(m.outerCornerRadius / R, m.railWidth / R);
  d[TPD_cornerOuterRadius] = Kor;
  d[TPD_cornerOuterCenter] = Cu + m.railWidth / R - Kor;
  if (!pockets) return true;

  if (m.pocketDepth / R < 2.5) return fail("pockets must be deeper than a ball");
  d[TPD_pocketDepth] = m.pocketDepth / R;
  const double u = m.noseUndercut / R;
  const double sq2 = std::sqrt(2.0);

  // Openings: the side mouth gets c - 0.2 from the cut, the corner mouth c.
  const double sideCut = cut > 0.0 ? cut - static_cast<double>(0.2f) : 0.0;
  const double Kjr = rounded ? m.cornerJawRadius / R : 0.0;
  const double Sjr = rounded ? m.sideJawRadius / R : 0.0;
  if (rounded && (Sjr <= 0.1 || Kjr <= 0.1)) return fail("rounded jaws need a radius");
  double Km, Kb, Sm, Sb;
  if (rounded) {
    // Quoted mouths are the gaps between the jaw posts. The corner posts sit behind
    // the nose lines, tangent to them at the nose ends, so the gap across the
    // pocket's axis is sqrt(2) (KmCut + Kjr) - 2 Kjr.
    Km = (o.cornerMouth / R + 2 * Kjr) / sq2 - Kjr - cut;
    Sm = o.sideMouth / (2 * R) + Sjr - sideCut;
    Kb = Km + cut - (Kjr - 0.005);  // the throat point B, inside the corner post
    Sb = Sm + sideCut - Sjr;
  } else {
    Km = o.cornerMouth / (sq2 * R) - cut;
    Sm = o.sideMouth / (2 * R) - sideCut;
    Kb = o.cornerThroat / (sq2 * R) - Cu;
    Sb = o.sideThroat / (2 * R);
  }
  const double KmCut = Km + cut, SmCut = Sm + sideCut;
  // Half the throat, across the pocket, must clear a ball.
  if ((Kb + Cu) * sq2 / 2 <= 1.05 || Sb <= 1.05) return fail("the throats must let a ball through");
  if (Kb >= KmCut || Sb > SmCut) return fail("the throats must not be wider than the mouths");

  // Jaw faces: vertical cuts from the nose ends back to the rail-top edges; the
  // throat points sit on the bed below the rail-top corners.
  d[TPD_sidePocketMouth] = Sm;
  d[TPD_sidePocketThroat] = Sb;
  d[TPD_sidePocketThroatX] = Cu;
  d[TPD_sideProfileMidX] = u;
  d[TPD_sideProfileMidZ] = Sm + (Sb - Sm) * u / Cu;
  d[TPD_sideProfileBackX] = Cu;
  d[TPD_sideProfileBackZ] = Sb;
  d[TPD_cornerPocketMouth] = Km;
  d[TPD_cornerPocketThroat] = Kb;
  d[TPD_cornerProfileMidZ] = u;
  d[TPD_cornerProfileMidX] = -(Km + (Kb - Km) * u / Cu);

  // Side bed holes: the edge lies one shelf behind the mouth line and the circle
  // passes through both throat points; the round back sits a little further out.
  const BedHoles side = SharpBedHoles(m.sideShelf / R, Cu, Sb, 1.0);
  if (side.radiusBottom <= 1.05) return fail("the pocket holes must hold a ball");
  StoreBedHoles(side, kSideHoleFields, d);
  // Side offsets: outward (x) and along the rail (z).
  const auto sideBack = [&](double radius) {
    const double disc = radius * radius - Sb * Sb;
    const double a = disc > 0 ? side.backCenter + std::sqrt(disc) : Cu + 0.3;
    return a > Cu + 0.05 ? a : Cu + 0.05;
  };
  d[TPD_sideExtensionTopX] = sideBack(side.backTop);
  d[TPD_sideExtensionTopZ] = Sb;
  d[TPD_sideExtensionX] = sideBack(side.back);
  d[TPD_sideExtensionZ] = Sb;
  d[TPD_sideExtBotX] = Cu;
  d[TPD_sideExtBotZ] = Sb;
  d[TPD_sideExtBackBotX] = sideBack(side.backBottom);
  d[TPD_sideExtBackBotZ] = Sb;

  if (rounded) {
    if (!DeriveRoundCorner(m, R, Cu, KmCut, Kb, Kjr, type == TABLE_POOL_PUB, &d))
      return fail("the corner pocket holes must hold a ball");
  } else {
    d[TPD_cornerPocketThroatZ] = Cu;
    d[TPD_cornerProfileBackZ] = Cu;
    d[TPD_cornerProfileBackX] = -Kb;
    // Corner bed holes as the side ones, on the pocket's diagonal.
    const BedHoles k = SharpBedHoles(-KmCut / sq2 + m.cornerShelf / R, (Cu - Kb) / sq2, (Cu + Kb) / sq2, sq2);
    if (k.radiusBottom <= 1.05) return fail("the pocket holes must hold a ball");
    StoreBedHoles(k, kCornerHoleFields, d);
    // Throat faces run straight out across the rail until they meet the round back.
    // Corner offsets: across the rail (x) and along it (z, outward positive).
    const double kTop = BackOffset(k.backCenter, k.backTop, -Kb, Cu),
                 kBed = BackOffset(k.backCenter, k.back, -Kb, Cu);
    const double kBottom = BackOffset(k.backCenter, k.backBottom, -Kb, Cu);
    d[TPD_cornerExtensionTopZ] = kTop;
    d[TPD_cornerExtensionTopX] = -Kb;
    d[TPD_cornerExtensionZ] = kBed;
    d[TPD_cornerExtensionX] = -Kb;
    d[TPD_cornerExtBotZ] = Cu;
    d[TPD_cornerExtBotX] = -Kb;
    d[TPD_cornerExtBackBotZ] = std::fmax(kBottom, Cu + 0.05);
    d[TPD_cornerExtBackBotX] = -Kb;
  }

  if (rounded) {
    // Jaw posts tangent to the nose lines at the nose ends (nominal cut).
    d[TPD_sideBumperCenterX] = W + Sjr;
    d[TPD_sideBumperCenterZ] = SmCut;
    d[TPD_cornerBumperCenterX] = W - KmCut;
    d[TPD_cornerBumperCenterZ] = L + Kjr;
    d[TPD_sideBumperRadius] = Sjr;
    d[TPD_cornerBumperRadius] = Kjr;
  }
  if (type == TABLE_POOL_PUB) {
    // Side lips reach half an inch into the pocket beyond the rail-top edge; the
    // corner lip ends on the throat face (above).
    const double lip = 0.5 / R;
    d[TPD_sideChannelX] = Cu + lip;
    d[TPD_sideChannelZ] = Sb - 0.2;
  }
  return true;
}
