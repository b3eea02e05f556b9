// The text dump of a slot: number formats, layout of a dumped shot, and a
// file that cannot be created.
#include "tests/support/BdeTestTable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace bdetest;

namespace {

template <typename Fn, typename V>
std::string Fmt(Fn fn, V v) {
  char buf[128];
  const int n = fn(buf, v);
  EXPECT_EQ(n, (int)std::string(buf).size());
  return std::string(buf, (size_t)n);
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace

TEST(BdeDump, NumberFormats) {
  using namespace bdedump;
  EXPECT_EQ(Fmt(write_int, -5LL), " -5");
  EXPECT_EQ(Fmt(write_int, 42LL), " 42");
  const struct { double x; const char* s; } shorts[] = {
      {0.5, " 0.5"}, {2.0, " 2"}, {-1.25, " -1.25"}, {0.0, " 0"}, {(double)0.2f, " 0.2"},
      {0.12345678, " 0.1234568"}, {341.3333, " 341.3333"}, {-0.00000004, " -0"},
      // Beyond the integer range: a bounded exponent form, not hundreds of digits.
      {1e300, " 1.0000000e+300"}, {-3.5e38, " -3.5000000e+38"},
  };
  for (const auto& c : shorts) EXPECT_EQ(Fmt(write_short_real, c.x), c.s) << c.x;
  const struct { double x; const char* s; } fixed[] = {
      {1.5, "    1.50000000"}, {-0.25, "   -0.25000000"}, {0.0, "    0.00000000"},
      {9999.5, " 9999.50000000"}, {-123.0625, " -123.06250000"}, {12345.678, " 0.1234567E+05"},
      {-20000.0, "-0.2000000E+05"},
  };
  for (const auto& c : fixed) {
    EXPECT_EQ(Fmt(write_fixed_real, c.x), c.s) << c.x;
    EXPECT_EQ(Fmt(write_fixed_real, c.x).size(), 14u);
  }
  const struct { double x; const char* s; } wide[] = {
      {0.0, " 0.00000000000000E+000"}, {1.5, " 1.50000000000000E+000"},
      {-0.00125, "-1.25000000000000E-003"}, {250.0, " 2.50000000000000E+002"}, {1e-320, " 0.00000000000000E+000"},
  };
  for (const auto& c : wide) {
    EXPECT_EQ(Fmt(write_wide_real, c.x), c.s) << c.x;
    EXPECT_EQ(Fmt(write_wide_real, c.x).size(), 22u);
  }
  EXPECT_EQ(Fmt(write_two_digits, 3LL), " 3");
  EXPECT_EQ(Fmt(write_two_digits, 12LL), "12");
  const char* names[] = {"POCKETED", " STOPPED", "TWIRLING", " ROLLING", " SLIDING", "  FLYING"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(state_name(i), names[i]);
}

TEST(BdeDump, ShotLayout) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  // Ball 0 drives ball 1 into the far cushion; ball 2 is off the table.
  BDEBallInit balls[3] = {Ball(0, 0), Ball(0, 20), Ball(30, 30, POCKETED)};
  BDEStickVelocity stroke = Stroke(100);
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &stroke), BDE_OK);
  ASSERT_EQ(RunToEnd(), BDE_FINISHED);
  rhtest::TempDir dir;
  const std::string path = dir.file("action.txt");
  ASSERT_EQ(bde_dump_events(0, path.c_str()), BDE_OK);
  const std::string text = rhtest::ReadWholeFile(path);
  const std::string head =
      "stick shape 0  half_width 0.2  radius 0.5\r\n"
      "boost 1  pinch 1  deflection 0\r\n"
      "miscue_limit 0.6  length 50  butt_radius 0.5\r\n"
      "\r\nstick velocity 100  english_x 0  english_y 0\r\n"
      "aim_x 0  aim_z 1  butt_cos 1  butt_sin 0\r\n"
      "\r\n 0  C  I  V    state           time      impact vel       location.x     location.y     location.z"
      "       velocity.x     velocity.y     velocity.z       rotation.x     rotation.y     rotation.z\r\n"
      " 0  0  0  0  SLIDING     0.00000000 |  100.00000000 |     0.00000000 |     0.00000000 |     0.00000000 | "
      "    0.00000000 |     0.00000000 |   100.00000000 |     0.00000000     0.00000000     0.00000000 \r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.find("\r\n 2  C"), std::string::npos);  // the ball off the table is left out
  EXPECT_EQ(CountOf(text, "\r\n 0  C  I  V"), 2);          // narrow and wide tables
  EXPECT_EQ(CountOf(text, "\r\n 1  C  I  V"), 2);
  EXPECT_NE(text.find("\r\nmass_ratio 1  gravity 341.333313\r\nbed_slide_friction 200  bed_roll_friction 5\r\n"
                      "near_simul_time 0.001  near_simul_dist 0.01\r\ntran_die_velocity 0.125  ver_ball_cof_mul 0.5\r\n"
                      "bumper_bed_dist 0.5  bumper_bed_norm 0.3  bumper_bed_min 0.5\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\ncat 1 index 0 flags 0 shape 7 min_bounce 1 points 5 4 0\r\n"
                      "restitution 1 50 100 200 400    0.99 0.96 0.94 0.93 0.92\r\n"
                      "friction 0 50 200 400    0.6 0.3 0.15 0\r\ndamping 0 0 0 0    0 0 0 0\r\n"),
            std::string::npos);
  // Ball 1 reached the far cushion (cat 4, index 2, rail and zone): written once,
  // however many balls and events touched it.
  EXPECT_EQ(CountOf(text, "\r\ncat 4 index 2 flags 3072 shape 1 min_bounce 1 points 1 1 0\r\n"), 1);
  // Every event line of ball 0 has the fixed width of its table.
  BDEEventOut ev;
  ASSERT_EQ(bde_get_first_event(0, 0, &ev), BDE_OK);
  int chain = 0;
  for (const BDEEvent* e = &bde::g_slots[0].events[0]; e != nullptr; e = e->next) ++chain;
  const size_t narrow = text.find("\r\n 0  C  I  V") + 2;
  size_t line = text.find("\r\n", narrow) + 2;
  for (int i = 0; i < chain; ++i) {
    const size_t end = text.find("\r\n", line);
    EXPECT_EQ(end - line, head.size() - head.rfind("\r\n 0  0") - 4) << "event line " << i;
    line = end + 2;
  }
  EXPECT_EQ(text.substr(line, 2), "\r\n");  // the empty line before the physics values
}

TEST(BdeDump, FileThatCannotBeCreatedIsNotWritten) {
  rhtest::TempDir dir;
  const std::string path = dir.file("missing/folder/action.txt");
  EXPECT_EQ(bde_dump_events(0, path.c_str()), BDE_OK);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(bde_dump_events(0, nullptr), BDE_OK);
  EXPECT_EQ(bde_dump_events(16, dir.file("x.txt").c_str()), BDE_ERR_SLOT);
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
}

TEST(BdeDump, SceneOfTheTableObjects) {
  Table t;
  ASSERT_EQ(t.Install(), BDE_OK);
  rhtest::TempDir dir;
  BDESceneOptions opt{0, {1, 2, 3}, {0, 0, 0}, 40.0, 640, 480};
  const std::string path = dir.file("scene.txt");
  ASSERT_EQ(bde_dump_scene(&opt, path.c_str()), BDE_OK);
  const std::string text = rhtest::ReadWholeFile(path);
  const std::string head =
      "studio {\r\n from 1 3 2\r\n at 0 0 0\r\n up 0 0 1\r\n angle 40\r\n res 640 480\r\n aspect 1.3333333"
      "\r\n antialias adaptive\r\n threshold 2\r\n background .2 .2 .2\r\n ambient .3 .3 .3\r\n depth 2\r\n}\r\n\r\n"
      "light { type point falloff 1 color 200 200 200 position 0 0 100 }\r\n\r\n"
      "\r\n// cat 3 index 0\r\nsurf { diff 1 0 0 }\r\nring { center 0 0 -30 normal 0 0 -1 radius 300 }\r\n"
      "\r\n// cat 2 index 0\r\nsurf { diff 0 .2 0 }\r\nring { center 0 0 -1 normal 0 0 -1 radius 300 }\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The floor and bed are written once, before the list, which skips them.
  EXPECT_EQ(CountOf(text, "// cat 3 index 0"), 1);
  EXPECT_EQ(CountOf(text, "// cat 2 index 0"), 1);
  // Cushion 0: the plane x = 100 facing -x, in scene axes and negated.
  EXPECT_NE(text.find("\r\n// cat 4 index 0\r\nsurf { diff 0 .4 0 }\r\nring { center 100 0 0 normal 1 0 0 radius 300 }\r\n"),
            std::string::npos);
  // The capture circle as a clipped torus, the pocket bottom as a disc.
  EXPECT_NE(text.find("\r\n// cat 5 index 0\r\nsurf { diff 0 1 1 }\r\nglobal_clip {\r\n"), std::string::npos);
  EXPECT_EQ(CountOf(text, "clip_pop\r\n"), 1);
  EXPECT_NE(text.find("\r\n// cat 6 index 0\r\nsurf { diff .4 0 .4 }\r\nring { center -60 -150 -4 normal 0 0 -1 radius 2.5 }"),
            std::string::npos);

  // The short table leaves out rings; the reduced list has no pocket bottom.
  opt.flags = BDE_SCENE_SHORT | BDE_SCENE_REDUCED;
  ASSERT_EQ(bde_dump_scene(&opt, path.c_str()), BDE_OK);
  const std::string brief = rhtest::ReadWholeFile(path);
  EXPECT_EQ(brief.find("// cat 5"), std::string::npos);
  EXPECT_EQ(brief.find("// cat 6"), std::string::npos);
  EXPECT_EQ(CountOf(brief, "\r\nsurf { diff 0 .4 0 }\r\n"), 4);

  EXPECT_EQ(bde_dump_scene(&opt, dir.file("no/such/scene.txt").c_str()), BDE_OK);
  EXPECT_FALSE(std::filesystem::exists(dir.file("no/such/scene.txt")));
  EXPECT_EQ(bde_dump_scene(nullptr, path.c_str()), BDE_OK);
}

TEST(BdeDump, SceneHoleClipIsAVerticalCylinderRisingFromBelow) {
  // A pocket hole in the bed: apex 100 below the ball plane, base 100 above
  // it, in scene axes (x, z, -y).
  Table t;
  double hole[BDE_CLIP_HOLE_DOUBLES] = {-60, -150, 2.0};
  BDEClipItem clip{BDE_CLIP_HOLE, hole};
  t.bed.sub_count = 1;
  t.bed.clips = &clip;
  ASSERT_EQ(t.Install(), BDE_OK);
  rhtest::TempDir dir;
  BDESceneOptions opt{0, {0, 0, 0}, {0, 0, 0}, 40.0, 640, 480};
  const std::string path = dir.file("scene.txt");
  ASSERT_EQ(bde_dump_scene(&opt, path.c_str()), BDE_OK);
  EXPECT_NE(rhtest::ReadWholeFile(path).find("ring { center 0 0 -1 normal 0 0 -1 radius 300\r\n"
                                             "  clip { apex -60 -150 -100 base -60 -150 100 radius 2 outside } }\r\n"),
            std::string::npos);
}
