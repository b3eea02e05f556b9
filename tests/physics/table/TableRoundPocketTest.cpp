// Corner pockets of the rounded-jaw tables (snooker, pub) against a real pocket:
// the mouth between the jaw posts, a bed hole a little wider than the mouth just
// behind it and well inside the rail, and throat faces that start inside the posts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "tests/physics/TableTestSupport.h"

namespace {

struct RoundTable {
  const char* name;
  double ball;  // object ball diameter in inches
};

// Corner pocket 0 in offsets from the corner of the nose lines: a across the
// rail, b along it, both outward; s = (a + b)/sqrt2 along the pocket's axis and
// w = (a - b)/sqrt2 across it, towards jaw 4 (cushion 0).
struct Offset {
  double a, b;
  double s() const { return (a + b) / std::sqrt(2.0); }
  double w() const { return (a - b) / std::sqrt(2.0); }
};

TEST(TableRoundPocket, CornerPocketsOfEverySnookerAndPubVariantAreReal) {
  for (const RoundTable& t : {RoundTable{"VovaRazova", 2.0625}, RoundTable{"EnglishPub", 2.0}}) {
    const TableMeasurements m = tabletest::LoadMeasurements(t.name);
    const double R = TableDesign::InchesPerRadius(m.tableType);
    const double cut = TableDesign::NominalCut(m.tableType);
    for (int v = 0; v < kPocketVariantCount; ++v) {
      SCOPED_TRACE(std::string(t.name) + " variant " + std::to_string(v));
      std::string error;
      TablePhysicsData d{};
      ASSERT_TRUE(TableDesign::Derive(m, v, &d, &error)) << error;
      const double W = d[TPD_tableWidth], L = d[TPD_tableLength], Cu = d[TPD_cushionWidth];
      const double r = d[TPD_cornerBumperRadius], Km = d[TPD_cornerPocketMouth] + cut;

      // Posts: jaw 5's at (-Kjx, -Kjz), jaw 4's its diagonal image; both touch
      // their nose lines at the nose ends.
      const Offset post5{d[TPD_cornerBumperCenterX] - W, d[TPD_cornerBumperCenterZ] - L};
      const Offset post4{post5.b, post5.a};
      EXPECT_NEAR(post4.a, r, 1e-9);
      EXPECT_NEAR(post4.b, -Km, 1e-9);
      EXPECT_NEAR(r * R, m.cornerJawRadius, 1e-9);
      const double mouth = (std::hypot(post4.a - post5.a, post4.b - post5.b) - 2 * r) * R;
      EXPECT_NEAR(mouth, m.variants[v].cornerMouth, 1e-9) << "mouth between the posts";
      EXPECT_GT(mouth, 1.5 * t.ball);
      EXPECT_LT(mouth, 1.9 * t.ball);

      // The throat face starts at B (on the rail top and at the nose height),
      // inside the post and on the part of it the post's clip keeps.
      const Offset B{d[TPD_cornerPocketThroatZ], -d[TPD_cornerPocketThroat]};
      EXPECT_LE(std::hypot(B.a - post4.a, B.b - post4.b), r) << "throat face starts inside the post";
      const Offset clipTo = m.tableType == TABLE_POOL_PUB
                                ? Offset{d[TPD_cornerChannelZ], d[TPD_cornerChannelX]}
                                : Offset{Cu, -d[TPD_cornerPocketThroat]};
      const Offset h{clipTo.a, clipTo.b + Km};  // from the nose end N = (0, -Km)
      const Offset toB{B.a, B.b + Km};
      EXPECT_GT(h.a * toB.b - h.b * toB.a, 0.0) << "the post's kept arc reaches the throat face";
      // The throat face runs parallel to the axis from B through T, P and K.
      const double hw = B.w();
      for (const Offset& p : {Offset{d[TPD_cornerProfileBackZ], d[TPD_cornerProfileBackX]},
                              Offset{d[TPD_cornerExtensionZ], d[TPD_cornerExtensionX]},
                              Offset{d[TPD_cornerExtensionTopZ], d[TPD_cornerExtensionTopX]}})
        EXPECT_NEAR(p.w(), hw, 1e-9);
      EXPECT_GE(2 * hw * R, mouth) << "the throat is no narrower than the mouth";
      // It leaves the rail top on the rail-top inner edge, where the box cushion's
      // rail-top edge ends, and the round back there takes over without a step.
      const Offset K{d[TPD_cornerExtensionTopZ], d[TPD_cornerExtensionTopX]};
      EXPECT_NEAR(K.a, Cu, 1e-9);
      const Offset hole{d[TPD_cornerBackCenter], d[TPD_cornerBackCenter]};
      const double fromAxis = std::hypot(K.a - hole.a, K.b - hole.b);
      EXPECT_LE(fromAxis, d[TPD_cornerBackRadiusTop]);
      EXPECT_GE(fromAxis, d[TPD_cornerBackRadiusTop] - 0.05);

      // Bed hole: 1.6 to 2 ball diameters across (3.3 to 4.1 in for snooker), no
      // more than half an inch over the mouth,
      // between the throat faces, its front edge within half an inch behind the
      // line between the posts, and well inside the rail.
      const double Kc = d[TPD_cornerPocketCenter], Kcr = d[TPD_cornerPocketRadius];
      const double bedHole = 2 * Kcr * R;
      EXPECT_GE(bedHole, 1.6 * t.ball);
      EXPECT_LE(bedHole, 2.0 * t.ball);
      EXPECT_GE(bedHole, mouth);
      EXPECT_LE(bedHole, mouth + 0.5);
      EXPECT_LE(Kcr, hw) << "the hole fits between the throat faces";
      const double mouthLine = (r - Km) / std::sqrt(2.0);  // s of the posts' nearest points
      const double front = (Offset{Kc, Kc}.s() - Kcr - mouthLine) * R;
      EXPECT_GE(front, 0.0) << "the hole starts behind the mouth";
      EXPECT_LE(front, 0.5);
      const double reach = (Kc + Kcr) * R;  // beyond the nose line, across either rail
      const double railEdge = (Cu + d[TPD_sideFrame]) * R;
      EXPECT_LE(reach, 4.0) << "hole reaches " << reach << " in beyond the nose line";
      EXPECT_LT((d[TPD_cornerBackCenter] + d[TPD_cornerBackRadiusTop]) * R, railEdge - 2.0);
      // The capture circle keeps a part in front of the throat point's diagonal.
      const Offset T{d[TPD_cornerProfileBackZ], d[TPD_cornerProfileBackX]};
      EXPECT_GT(T.s() - (Offset{Kc, Kc}.s() - Kcr), 0.45);
      std::printf("%s %d: mouth %.3f hole %.3f front %.3f reach %.3f throat faces %.3f logged throat %.3f\n",
                  t.name, v, mouth, bedHole, front, reach, 2 * hw * R,
                  std::sqrt(2.0) * (Cu + d[TPD_cornerPocketThroat]) * R);
    }
  }
}

// Rounded corners too narrow for a ball, or without posts, are refused.
TEST(TableRoundPocket, ImpossibleRoundedCornersAreNotDerived) {
  const TableMeasurements good = tabletest::LoadMeasurements("VovaRazova");
  struct Case {
    void (*spoil)(TableMeasurements&);
    const char* why;
  } cases[] = {
      {[](TableMeasurements& m) { m.variants[1].cornerMouth = 2.0; }, "corner pocket holes must hold a ball"},
      {[](TableMeasurements& m) { m.cornerJawRadius = 0.0; }, "rounded jaws need a radius"},
  };
  for (const Case& c : cases) {
    TableMeasurements m = good;
    c.spoil(m);
    TablePhysicsData d;
    std::string error;
    EXPECT_FALSE(TableDesign::Derive(m, 1, &d, &error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
