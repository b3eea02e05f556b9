// The stick's measurement, placement behind the cue ball in both modes, its
// cache and the shadow geometry.
#include <cmath>

#include "match/cues/Matrix43.h"
#include "physics/table/TableData.h"
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

namespace {

void Transform(const Matrix43& m, float x, float y, float z, float out[3]) {
  const float p[3] = {x, y, z};
  m.TransformPoint(p, out);
}

struct StickWorld : CueWorld {
  CueStick* stick = nullptr;
  explicit StickWorld(const StickShape& shape = StickShape{}) {
    meshes.shapes["c100"] = shape;
    folder.Add({"c100"});
    folder.Add({"standard", "CUE_TYPE_SHAFT"});
    Open();
    g_BallStates[0].d_loc[0] = 2.0;
    g_BallStates[0].d_loc[2] = 3.0;
    if (cues->SelectCue(0, 1)) stick = cues->GetCurrentStick();
  }
  ArrayMeshes& Meshes() { return *static_cast<ArrayMeshes*>(stick->Meshes()); }
};

}  // namespace

TEST(CueStick, MeasuresTheMeshesAndEndsBothPartsAtZero) {
  StickWorld w;
  ASSERT_NE(w.stick, nullptr);
  EXPECT_NEAR(w.stick->buttLength, 25.0f, 1e-4);
  EXPECT_NEAR(w.stick->shaftLength, 25.0f, 1e-4);
  EXPECT_NEAR(w.stick->buttRadius, 0.55f, 1e-5);
  EXPECT_NEAR(w.stick->tipHalfWidth, 0.2f, 1e-5);
  EXPECT_NEAR(w.stick->tipRadius, 0.3f, 1e-4);
  float p[3], top = -1e9f;
  for (int i = 0; i < w.Meshes().VertexCount(CueStickMeshes::BUTT); ++i)
    w.Meshes().GetPosition(CueStickMeshes::BUTT, i, p), top = std::max(top, p[2]);
  EXPECT_FLOAT_EQ(top, 0.0f);
  // Contact ratio: twice the tip offset giving a contact of 0.5 on the dome.
  EXPECT_NEAR(w.stick->contactRatio, 2.0 * 0.5 * 1.3, 1e-5);
}

TEST(CueStick, FlatTipsAndShortShadowsFailTheLoad) {
  StickShape flat;
  flat.flatTip = true;
  StickWorld a(flat);
  EXPECT_EQ(a.stick, nullptr);
  EXPECT_TRUE(a.log.Contains("CueStick::Load - the shaft has no domed tip"));
  EXPECT_TRUE(a.log.Contains("Error loading cue stick 'c100'"));
  StickShape shadow;
  shadow.shadowVertices = 4;
  StickWorld b(shadow);
  EXPECT_EQ(b.stick, nullptr);
  EXPECT_TRUE(b.log.Contains("CueStick::Load - cue shadow has 4 vertices, needs 5"));
}

TEST(CueStick, ContactToTipInvertsTheContactRule) {
  for (const bool round : {true, false})
    for (const double contact : {0.05, 0.3, 0.45, 0.7, 0.85}) {
      const double p[2] = {contact * 0.8, contact * 0.6};
      double tip[2];
      CueStick::ContactToTip(p, tip, 0.2, 0.3, round);
      const double m = std::hypot(tip[0], tip[1]), k = 1.3 * 0.2 / 0.3;
      // Forward rule of the cue response for that tip offset.
      double scale;
      if (round)
        scale = m >= k ? (m - 0.2) / m : 1.0 / 1.3;
      else
        scale = m <= 0.2 ? 0.0 : (m <= k ? (m - 0.2) / m : 1.0 / 1.3);
      EXPECT_NEAR(tip[0] * scale, p[0], 1e-9) << round << " " << contact;
      EXPECT_NEAR(tip[1] * scale, p[1], 1e-9) << round << " " << contact;
    }
}

TEST(CueStick, ParallelPlacementMatchesTheHandWorkedTransform) {
  StickWorld w;
  ASSERT_NE(w.stick, nullptr);
  const double aim[3] = {0.0, 0.0, 1.0}, tip[3] = {0.1, 0.2, 1.5}, theta = 0.3;
  w.stick->Place(aim, tip, theta, g_BallStates[0], 1.0f, 10.0f);
  const double c = std::cos(theta), s = std::sin(theta);
  float t[3];
  // The tip end of the shaft (z = -25 in the mesh).
  Transform(w.stick->shaftTransform, 0, 0, -25, t);
  EXPECT_NEAR(t[0], 2.0 - 0.1, 1e-5);
  EXPECT_NEAR(t[1], 3.0 + 0.2 * s + 1.5 * c, 1e-5);
  EXPECT_NEAR(t[2], 1.5 * s - 0.2 * c, 1e-5);
  // The butt's front meets the shaft's back; the butt end lies a stick length from the tip.
  float joint[3], shaftEnd[3], end[3];
  Transform(w.stick->buttTransform, 0, 0, -25, joint);
  Transform(w.stick->shaftTransform, 0, 0, 0, shaftEnd);
  Transform(w.stick->buttTransform, 0, 0, 0, end);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(joint[j], shaftEnd[j], 1e-4);
  EXPECT_NEAR(std::hypot(end[0] - t[0], end[1] - t[1], end[2] - t[2]), 50.0, 1e-3);
  EXPECT_NEAR(end[2] - t[2], 50.0 * s, 1e-3) << "rising with the butt angle";
  // The placement's points in drawing axes.
  EXPECT_NEAR(w.stick->tipPoint[1], 4.5, 1e-6);
  EXPECT_NEAR(w.stick->buttEndPoint[1], 54.5, 1e-5);
  double axis[3], tp[3];
  double ax = 0, az = 0;  // table x and z of the stick's axis
  ASSERT_TRUE(w.cues->GetStickAxis(&ax, &az));
  EXPECT_NEAR(az, c, 1e-6);
  // The shadow lies on the bed under the stick, from the tip's foot to the butt's.
  float sTip[3], sButt[3];
  Transform(w.stick->shadowTransform, 0, 0, -float(50 * c), sTip);
  Transform(w.stick->shadowTransform, 0, 0, 0, sButt);
  EXPECT_NEAR(sTip[1], 3.0 + 1.5 * c, 1e-4);
  EXPECT_NEAR(sButt[1], 3.0 + 1.5 * c + 50 * c, 1e-3);
  EXPECT_NEAR(sTip[2], -1.0, 1e-5);
  EXPECT_NEAR(sButt[2], -1.0, 1e-5);
  EXPECT_NEAR(sTip[0], 1.9, 1e-5);
  // A point behind the tip along the stick.
  const double q[3] = {t[0], t[1] + 10 * c, t[2] + 10 * s};
  EXPECT_NEAR(w.stick->AxialDistance(q, axis, tp), 10.0, 1e-4);
  // The match asks the manager in table axes (y down): the same distance, the
  // axis rising towards the butt (y negative) and the same tip.
  const double m[3] = {q[0], -q[2], q[1]};
  double ma[3], mt[3];
  EXPECT_NEAR(w.cues->AxialDistance(m, ma, mt), 10.0, 1e-4);
  EXPECT_NEAR(ma[0], axis[0], 1e-9);
  EXPECT_NEAR(ma[1], -s, 1e-6);
  EXPECT_NEAR(ma[2], c, 1e-6);
  EXPECT_NEAR(mt[0], tp[0], 1e-9);
  EXPECT_NEAR(mt[1], -tp[2], 1e-9);
  EXPECT_NEAR(mt[2], tp[1], 1e-9);
}

TEST(CueStick, PivotPlacementTurnsAboutThePivotPoint) {
  StickWorld w;
  ASSERT_NE(w.stick, nullptr);
  w.shell.prefs[UP_CENTER_HEAD] = 0;  // pivot mode
  const double aim[3] = {0.0, 0.0, 1.0}, tip[3] = {0.3, 0.0, 1.5};
  w.stick->Place(aim, tip, 0.0, g_BallStates[0], 1.0f, 10.0f);
  const double o = w.stick->contactRatio * 0.5, delta = 1.0 * M_PI / 180.0;
  const double P = 1.1 * o / std::tan(delta), phi = std::atan(0.3 / (P * g_TableData.inchesPerRadius));
  EXPECT_NEAR(w.stick->pivotLength, P, 1e-3);
  EXPECT_NEAR(w.stick->pivotAngle, phi, 1e-6);
  float t[3];
  Transform(w.stick->shaftTransform, 0, 0, -25, t);
  EXPECT_NEAR(t[0], 2.0 + std::sin(phi) * (1.5 - P), 1e-4);
  EXPECT_NEAR(t[1], 3.0 + std::cos(phi) * (1.5 - P) + P, 1e-4);
  double ax = 0, az = 0;
  ASSERT_TRUE(w.cues->GetStickAxis(&ax, &az));
  EXPECT_NEAR(ax, std::sin(phi), 1e-6);
  EXPECT_NEAR(az, std::cos(phi), 1e-6);
}

TEST(CueStick, TheCacheAndTheShadowGeometry) {
  StickWorld w;
  ASSERT_NE(w.stick, nullptr);
  g_TableData.frameHeight = -0.6;
  w.stick->InvalidatePlacement();
  const double aim[3] = {0.0, 0.0, 1.0}, tip[3] = {0.0, 0.0, 1.5};
  w.stick->Place(aim, tip, 0.0, g_BallStates[0], 1.0f, 10.0f);
  const int writes = w.Meshes().writes;
  const Matrix43 before = w.stick->shaftTransform;
  w.stick->Place(aim, tip, 0.0, g_BallStates[0], 1.0f, 10.0f);
  EXPECT_EQ(w.Meshes().writes, writes) << "same inputs: nothing rewritten";
  EXPECT_EQ(std::memcmp(&before, &w.stick->shaftTransform, sizeof(before)), 0);

  // Level: tip and butt end one radius above the bed, under a light 60 above it:
  // 3u / (u - height) is past 3 there, so both spreads are 3.
  const double s = 3.0;
  const float* v[5] = {w.Meshes().written[0], w.Meshes().written[1], w.Meshes().written[2],
                       w.Meshes().written[3], w.Meshes().written[4]};
  EXPECT_NEAR(v[0][0], -0.2 * ((s - 1.0) / 2.0 + 1.0), 1e-5);
  EXPECT_NEAR(v[0][2], -50.0, 1e-4);
  EXPECT_NEAR(v[1][2], -0.66666 * 50.0, 1e-3);
  EXPECT_NEAR(v[3][0], 0.55 * s, 1e-5);
  EXPECT_NEAR(v[2][0], -0.55 * s, 1e-5);
  EXPECT_NEAR(v[4][2], -50.0, 1e-4);
  EXPECT_NEAR(w.stick->shadowValues[0], 1.0 / 3.5, 1e-6);
  // Rail top 1.6 above the ball centre's bed: the tip's fade at 1 - 0.8, the butt's below 0 counts as 0.
  EXPECT_NEAR(w.stick->railFade[0], 1.0 / (2.5 * 0.2 * 0.2 + 1.0), 1e-6);
  EXPECT_NEAR(w.stick->railFade[1], 1.0, 1e-6);
  EXPECT_NEAR(w.stick->shadowValues[2], 50.0, 1e-4);

  // A tip above the light keeps the capped spread instead of turning the shadow inside out.
  const double steep[3] = {0.0, 0.0, 1.0};
  const double high[3] = {0.0, -40.0, 30.0};
  w.stick->Place(steep, high, 1.2, g_BallStates[0], 1.0f, 10.0f);
  EXPECT_NEAR(w.Meshes().written[0][0], -0.2 * 2.0, 1e-5);
  EXPECT_NEAR(w.Meshes().written[3][0], 0.55 * 3.0, 1e-5);

  // "Shadows" 1: neither updated nor (by the draw side) drawn; the stick still moves.
  w.shell.prefs[UP_SHADOWS] = 1;
  const int before2 = w.Meshes().writes;
  w.stick->Place(aim, tip, 0.1, g_BallStates[0], 1.0f, 10.0f);
  EXPECT_EQ(w.Meshes().writes, before2);
  float t[3];
  Transform(w.stick->shaftTransform, 0, 0, -25, t);
  EXPECT_NEAR(t[2], 1.5 * std::sin(0.1), 1e-5);
  g_TableData.frameHeight = 0.0;
}

TEST(CueStick, Matrix43Helpers) {
  Matrix43 r;
  r.SetRotationZ(0.5f);
  EXPECT_FLOAT_EQ(r.m[0][1], std::sin(0.5f));
  EXPECT_FLOAT_EQ(r.m[1][0], -std::sin(0.5f));
  Matrix43 m = Matrix43::Translation(1, 2, 3);
  m.RotateY(0.7f);
  m.RotateX(-0.2f);
  Matrix43 inv = m;
  inv.InvertRigid();
  Matrix43 id;
  Matrix43Multiply(&id, m, inv);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(id.m[i][j], (i == j) ? 1.0f : 0.0f, 1e-5) << i << j;
  float p[3];
  Transform(Matrix43::Translation(1, 2, 3), 1, 1, 1, p);
  EXPECT_FLOAT_EQ(p[2], 4.0f);
  float f[16];
  Matrix44SetIdentity(f);
  EXPECT_EQ(f[5], 1.0f);
  EXPECT_EQ(f[4], 0.0f);
}
