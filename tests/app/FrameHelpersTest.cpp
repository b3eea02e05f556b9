/*
 * Checks the small helpers around the frame application, from the frame limiter and camera
 * matrices to message boxes, the file chooser and the start-up window size. Most cases sit in
 * tables that a loop runs through, each row giving the input and the expected result, often one
 * step either side of a limit. Tests that need preferences, recorded boxes or a data folder run on
 * AppFixture, and the purely arithmetic ones are plain tests. Where a test replaces a global hook
 * or display, it puts the old state back before it ends, because the next test shares the process.
 */
#include <cmath>

#include "app/FrameD3DApp.h"
#include "app/RenderHelpers.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameShellLink.h"
#include "tests/app/AppFixture.h"

namespace {

using FrameHelpers = AppFixture;

TEST(FrameLimiter, APassSleepsForTheRestOfTheFramePeriod) {
  struct Case {
    int64_t ticks;
    float period;
    // Whole milliseconds, rounded down. 0 and -1 differ: at 82 ticks one of the 83 is left, 0.1
    // ms, which gives 0, while at 83 the period is used up and the answer is -1.
    int nap;
  } cases[] = {
      {0, 1.0f / 120, 8},   // 83.3 ticks: 83 x 1000 / 10,000 = 8.3
      {40, 1.0f / 120, 4},  // (83 - 40) x 1000 / 10,000
      {82, 1.0f / 120, 0}, {83, 1.0f / 120, -1}, {500, 1.0f / 120, -1},
      {0, 1.0f / 30, 33},  {0, 1.0f / 200, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameNapMilliseconds(c.ticks, 10000, c.period), c.nap) << c.ticks;
}

// The scale is the smaller of width / 1024 and height / 768, cut off at the limit the preference
// sets. 2048 x 1152 gives 2.0 and 1.5, so 1.5; 4096 x 3072 gives 4.0, which preference 2 holds at
// 2.0. The cursor grows half as much as the menus, (1 + 1.5) / 2 = 1.25, and stays at 1 when the
// menus shrink, as at 800 x 600.
TEST_F(FrameHelpers, MenuScalesFollowTheClientAndTheScaleLimit) {
  struct Case {
    int pref, w, h;
    float scale, cursor, limit;
  } cases[] = {
      {3, 2048, 1152, 1.5f, 1.25f, 10.0f}, {1, 2048, 1152, 1.5f, 1.25f, 1.5f},
      {2, 4096, 3072, 2.0f, 1.5f, 2.0f},   {3, 800, 600, 0.78125f, 1.0f, 10.0f},
      {0, 1024, 768, 1.0f, 1.0f, 10.0f},
  };
  for (const Case& c : cases) {
    g_UserPrefs->Set(UP_SCALE_MENUS, c.pref);
    float s = 0, cs = 0;
    MenuScaleFor(c.w, c.h, &s, &cs);
    EXPECT_FLOAT_EQ(s, c.scale) << c.pref << " " << c.w;
    EXPECT_FLOAT_EQ(cs, c.cursor) << c.pref << " " << c.w;
    EXPECT_FLOAT_EQ(MenuScaleLimit(), c.limit);
  }
}

TEST(CameraFrames, InvertingARigidFrameUndoesIt) {
  // The first three rows are the axes and the last is the position. With unturned axes the inverse
  // is simply the negated position, so this case shows the translation alone.
  Matrix43 f{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}};
  InvertFrame(&f);
  EXPECT_FLOAT_EQ(f.m[3][0], -1);
  EXPECT_FLOAT_EQ(f.m[3][1], -2);
  EXPECT_FLOAT_EQ(f.m[3][2], -3);
  // A turned frame: the frame times its inverse is the identity.
  const float c = std::cos(0.7f), s = std::sin(0.7f);
  // Turned by 0.7 radians about y and also moved, so the inverse has to turn the position back as
  // well as negate it; negating alone would pass the first case and fail here.
  Matrix43 g{{{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {4, -1, 2}}};
  Matrix43 inv = g;
  InvertFrame(&inv);
  Matrix44 a, b, p;
  Matrix43To44(g, &a);
  Matrix43To44(inv, &b);
  MatrixMultiply(p, a, b);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.m[r][k], r == k ? 1.0f : 0.0f, 1e-5f) << r << k;
  // The view matrix looks down the negated forward axis.
  Matrix44 v;
  FrameToViewMatrix(g, &v);
  EXPECT_FLOAT_EQ(v.m[2][0], -s);
  EXPECT_FLOAT_EQ(v.m[3][3], 1);
}

TEST(CameraFrames, CubeFacesLookAlongTheirAxes) {
  for (int face = 0; face < 6; ++face) {
    float d[3];
    CubeFaceDirection(d, face);
    Matrix44 m;
    CubeFaceLookAt(&m, face);
    // The face direction maps to view-space +z (left-handed).
    const float z = d[0] * m.m[0][2] + d[1] * m.m[1][2] + d[2] * m.m[2][2];
    // Points are row vectors, so column 2 of the matrix yields view-space z. For two unit vectors
    // the sum reaches 1 only when they point the same way.
    EXPECT_NEAR(z, 1.0f, 1e-6f) << face;
    Matrix43 f;
    MakeCubeFaceFrame(&f, face);
    // The view frame of an origin-centred face has no translation.
    for (float x : f.m[3]) EXPECT_NEAR(x, 0.0f, 1e-6f);
  }
  float col[4];
  // Red is the highest of the three colour bytes: 0xFF gives 1.0 and green 0x80 gives 128 / 255,
  // about 0.502. The fourth component is 1 although the value carries no alpha byte.
  ColorToVector(0xFF8000, col);
  EXPECT_FLOAT_EQ(col[0], 1.0f);
  EXPECT_NEAR(col[1], 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(col[3], 1.0f);
}

TEST_F(FrameHelpers, ShellBoxesBeforeTheDisplayAreSystemBoxes) {
  WarningMessage("careful");
  InformationMessage("note");
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, "Warning");
  // The mask keeps only the icon bits, so the check does not depend on the buttons. A warning
  // carries the error icon.
  EXPECT_EQ(Boxes()[0].flags & 0xF0, RH_MB_ICONERROR);
  EXPECT_EQ(Boxes()[1].flags & 0xF0, RH_MB_ICONINFORMATION);
  Boxes().clear();
  // With 0 the check stays silent when it has nothing to offer; with 1 it tells the player so.
  CheckForNewVersion(0);
  EXPECT_TRUE(Boxes().empty());
  CheckForNewVersion(1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Check For Update");
  EXPECT_EQ(Boxes()[0].text, "This version of Rackhall 4 cannot check for updates.");
}

// Once the screens and a display device exist, the shell's boxes (the main
// menu's "Check For Update" among them) are the game's own: a system box
// cannot be shown on a full-screen display, nor where no window manager runs.
TEST_F(FrameHelpers, ShellBoxesWithTheScreensAndADeviceAreTheGamesOwn) {
  // Claims a ready device without opening a window, as readiness is what the choice of box depends
  // on here.
  struct ReadyDisplay : geDisplay {
    bool IsDeviceReady() override { return true; }
  } display;
  struct Screens : FrontEndLink {
    std::vector<std::string> shown;
    void MessageBox(const char* title, const char* text, const char* button) override {
      shown.push_back(std::string(title) + "|" + text + "|" + button);
    }
  } screens;
  GameShellLink shell;
  // Takes the place of the fixture's link until the end of the test, so the boxes go through the
  // real shell code.
  SetGameLink(&shell);
  geDisplay* const saved = g_Display;
  CheckForNewVersion(1);  // no screens yet: the system box
  EXPECT_EQ(Boxes().size(), 1u);
  SetFrontEndLink(&screens);
  CheckForNewVersion(1);  // screens but no display: still the system box
  EXPECT_EQ(Boxes().size(), 2u);
  g_Display = &display;
  CheckForNewVersion(1);
  InformationMessage("note");
  // The display, screens and shell are locals, so the globals must let go of them before the test
  // returns.
  g_Display = saved;
  SetFrontEndLink(nullptr);
  SetGameLink(&link);
  // Still two: the last two messages went to the screens and added no system box.
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(screens.shown, (std::vector<std::string>{
                               "Check For Update|This version of Rackhall 4 cannot check for updates.|OK",
                               "Information|note|OK"}));
}

TEST(ShellHelpers, VersionTextsAndRectangles) {
  EXPECT_EQ(CompareVersionText("1.2.3.4", "1.2.4.0"), 1);
  EXPECT_EQ(CompareVersionText("1.2.4.0", "1.2.3.4"), 2);
  EXPECT_EQ(CompareVersionText("4.0.0.1", "4.0.0.1"), 0);
  const PrefRect r{0, 0, 10, 10};
  // The right edge belongs to the rectangle: x = 10 is inside and 11 is not.
  EXPECT_TRUE(PointInRect(10, 0, r));
  EXPECT_FALSE(PointInRect(11, 5, r));
  EXPECT_STREQ(GetProductTitle(), "Rackhall 4");
}

TEST_F(FrameHelpers, TheFileChooserGetsItsArgumentsAsTheyAreAndCancelMeansNone) {
  // A stand-in chooser: records its arguments, answers with a file or cancels.
  const std::string args = m_data.file("args"), chosen = m_data.file("chosen.rhp");
  rhtest::WriteWholeFile(chosen, "x");
  const std::string script = m_data.file("chooser");
  // The script appends each argument to a file on a line of its own, then exits with 1 if the
  // cancel file exists, or else prints the chosen path, which is how the caller gets its answer.
  rhtest::WriteWholeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + args +
                                     "'; done\n[ -f '" + m_data.file("cancel") + "' ] && exit 1\necho '" +
                                     chosen + "'\n");
  chmod(script.c_str(), 0700);
  SetFileChooserProgram(script.c_str());
  char path[260] = {};
  // If a shell expanded this extension, it would run the touch command and leave a file called
  // injected in the working directory. The text has to reach the chooser unchanged instead.
  ASSERT_TRUE(ChooseFile(nullptr, ".rhp;$(touch injected)", path));
  EXPECT_EQ(std::string(path), chosen);
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_NE(rhtest::ReadWholeFile(args).find("--file-filter=Static object (*.rhp;$(touch injected)) | "),
            std::string::npos);
  // From here on the script finds this file and exits with 1, as a chooser does when the user
  // cancels.
  rhtest::WriteWholeFile(m_data.file("cancel"), "");
  path[0] = 0;
  EXPECT_FALSE(ChooseFile(nullptr, ".jpg", path));
  // The callback would accept any picture, so the false result can only come from the cancelled
  // choice.
  EXPECT_FALSE(
      ChoosePlayerPicture(m_data.file("chosen.jpg").c_str(), [](const char*, const char*) { return true; }));
  // A chooser that cannot be started counts as no choice, just like a cancelled one.
  SetFileChooserProgram("/nonexistent/chooser");
  EXPECT_FALSE(ChooseFile(nullptr, ".jpg", path));
  SetFileChooserProgram(nullptr);
}

}  // namespace

namespace {

TEST(StartUp, TheStoredWindowRectangleAndTheDesktopMinimum) {
  struct Rect {
    // One pixel short on either side replaces the whole rectangle: 1200 x 719 becomes 1024 x 720
    // at the origin, without keeping its width. Exactly 1024 x 720 is enough and keeps its
    // position.
    PrefRect stored, used;
  } rects[] = {
      {{0, 0, 1023, 800}, {0, 0, 1024, 720}},
      {{0, 0, 1200, 719}, {0, 0, 1024, 720}},
      {{10, 20, 1034, 740}, {10, 20, 1034, 740}},
      {{0, 0, 1040, 800}, {0, 0, 1040, 800}},
  };
  for (const Rect& r : rects) {
    const PrefRect got = StartupWindowRect(r.stored);
    EXPECT_EQ(got.left, r.used.left);
    EXPECT_EQ(got.right, r.used.right);
    EXPECT_EQ(got.bottom, r.used.bottom);
  }
  // The window is made at the stored client size (the window manager adds its frame), so a
  // 1024 x 768 game is not drawn into a larger client with black strips beside it.
  struct Client {
    // The position comes from the window and the size from the client: 1280 x 960 at (10, 20) ends
    // at (1290, 980). A client that is too small becomes 1024 x 720 at the window's position, and
    // a window that is too small loses its position but not the client size.
    PrefRect window, client, used;
  } clients[] = {
      {{0, 0, 1040, 800}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {{10, 20, 1290, 1000}, {0, 0, 1280, 960}, {10, 20, 1290, 980}},
      {{10, 20, 1290, 1000}, {0, 0, 800, 600}, {10, 20, 1034, 740}},
      {{10, 20, 500, 400}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
  };
  for (const Client& c : clients) {
    const PrefRect got = StartupClientRect(c.window, c.client);
    EXPECT_EQ(got.left, c.used.left);
    EXPECT_EQ(got.top, c.used.top);
    EXPECT_EQ(got.Width(), c.used.Width());
    EXPECT_EQ(got.Height(), c.used.Height());
  }
  // The first row meets all three minimums exactly; each refused row misses just one of them, so
  // no limit can hide behind another.
  struct Desk {
    int w, h, bits;
    bool ok;
  } desks[] = {{1024, 720, 16, true},
               {1023, 768, 32, false},
               {1280, 719, 32, false},
               {1920, 1080, 8, false},
               {1920, 1080, 32, true}};
  for (const Desk& d : desks) EXPECT_EQ(DesktopMeetsMinimum(d.w, d.h, d.bits), d.ok) << d.w << "x" << d.h;
}

}  // namespace
