// A player switches the game to the full-screen mode of 1,280 x 1,024 in the
// settings: the menus and the boxes keep their layout's size centred on the
// screen, clicks land on the controls drawn, and with "Scale Menus" at
// "Unlimited" the menus grow to the screen (still centred, clicks still
// landing). In the match the bottom bar of the status display lies at the
// bottom of the screen, and F9 draws the frame rate in its lower right corner
// and takes it away again. A game started in that full-screen mode reaches its
// main menu whatever debug option it is given.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

// The main menu's rows and the settings dialog's controls, in the fractions of
// the 1,024 x 768 layout.
constexpr int kSettingsRow = 4, kPlayOnlineRow = 6;
constexpr double kGraphicsTabX = 167 / kLayoutWidth, kGraphicsTabY = 139 / kLayoutHeight;
constexpr double kMiscTabX = 167 / kLayoutWidth, kMiscTabY = 424 / kLayoutHeight;
constexpr double kVideoModeNextX = 644 / kLayoutWidth, kVideoModeNextY = 171 / kLayoutHeight;
constexpr double kScaleMenusNextX = 979 / kLayoutWidth, kScaleMenusNextY = 329 / kLayoutHeight;
constexpr double kSettingsOkX = 867 / kLayoutWidth, kSettingsOkY = 707 / kLayoutHeight;
// The message box's panel with its shadow as drawn over the menu at the
// layout's size (the box is 0.719 x 0.525 of the layout; the panel is 710 x
// 382 of it, its shadow darkens the menu about 10 pixels around it).
constexpr double kBoxWidth = 730, kBoxHeight = 398;

constexpr int kScreenW = 1280, kScreenH = 1024;

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  double CentreX() const { return (left + right + 1) / 2.0; }
  double CentreY() const { return (top + bottom + 1) / 2.0; }
};

// The smallest rectangle holding everything drawn (not black).
Box DrawnBounds(const e2e::Shot& shot) {
  Box b{shot.width, shot.height, -1, -1};
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (Drawn(shot.At(x, y))) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// Share (0 to 1) of the rectangle's pixels (fractions of the window) that are drawn.
double DrawnShare(const e2e::Shot& shot, double x0, double y0, double x1, double y1) {
  const double n = (int)(x1 * shot.width) - (int)(x0 * shot.width);
  const double m = (int)(y1 * shot.height) - (int)(y0 * shot.height);
  return n * m > 0 ? shot.Count(x0, y0, x1, y1, Drawn) / (n * m) : 0.0;
}

// The blue of the status display's "Mode" and "Mouse" boxes.
bool LegendBlue(uint32_t p) { return Blue(p) > 150 && Blue(p) > Red(p) + 60; }

// The window once its picture has settled.
e2e::Shot Look(e2e::ProgramRun& run, const std::string& name) { return Settled(run, name, 10); }

// The smallest rectangle holding every pixel that differs from the picture before.
Box ChangedBounds(const e2e::Shot& before, const e2e::Shot& after) {
  Box b{after.width, after.height, -1, -1};
  if (before.width != after.width || before.height != after.height) return b;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      const uint32_t p = before.At(x, y), q = after.At(x, y);
      if (std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)) + std::abs(Blue(p) - Blue(q)) > 24) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
    }
  return b;
}

// Clicks the main menu's Play Online (at the layout's place) and returns the
// box it opens once it shows, with its bounds: what changed on the screen from
// the menu (the pointer already where it clicks, so only the box differs; the
// menu stays drawn behind the box).
struct OpenedBox {
  e2e::Shot shot;
  Box bounds;
};
OpenedBox OpenOnlineBox(e2e::ProgramRun& run, const Layout& l, const std::string& name) {
  run.MoveTo(l.X(0.5), l.Y(MenuRowCentre(kPlayOnlineRow)));
  const e2e::Shot before = Look(run, name);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kPlayOnlineRow)));
  e2e::Shot shot;
  for (int look = 0; look < 30; ++look) {
    run.WaitForLog("never logged", 1);
    shot = run.Screenshot(name);
    const Box b = ChangedBounds(before, shot);
    if (!shot.pixels.empty() && b.Width() > shot.width / 4 && b.Width() < shot.width * 0.85) {
      const e2e::Shot settled = Look(run, name);
      return {settled, ChangedBounds(before, settled)};
    }
  }
  ADD_FAILURE() << "the click on Play Online opened no box: " << shot.path;
  return {shot, Box{}};
}

void CloseBox(e2e::ProgramRun& run) {
  run.Key("Return");
  run.WaitForLog("never logged", 2);
}

// The box centred on the screen at the layout's size times the scale.
void ExpectBoxCentred(const OpenedBox& box, double scale) {
  ASSERT_FALSE(box.shot.pixels.empty());
  const Box& b = box.bounds;
  EXPECT_NEAR(b.CentreX(), kScreenW / 2.0, 4) << box.shot.path;
  EXPECT_NEAR(b.CentreY(), kScreenH / 2.0, 4) << box.shot.path;
  EXPECT_NEAR(b.Width(), kBoxWidth * scale, 4 * scale) << box.shot.path;
  EXPECT_NEAR(b.Height(), kBoxHeight * scale, 4 * scale) << box.shot.path;
}

// The frame rate's pink figures.
bool RatePink(uint32_t p) { return Red(p) > 200 && Blue(p) > 200 && Green(p) < 170 && Green(p) > 60; }

// In a match, "Toggle Frame Rate" (F9) draws the measured rate in the status
// display's lower right corner, and a second F9 takes it away.
void ExpectFrameRateKeyDrawsTheRate(e2e::ProgramRun& run, const std::string& tag) {
  const e2e::Shot before = Look(run, tag + "-off.png");
  ASSERT_FALSE(before.pixels.empty());
  const int pinkBefore = before.Count(0.5, 0.85, 1.0, 1.0, RatePink);
  run.Key("F9");
  e2e::Shot shown;
  for (int look = 0; look < 20; ++look) {
    run.WaitForLog("never logged", 1);
    shown = run.Screenshot(tag + "-on.png");
    if (!shown.pixels.empty() && shown.Count(0.5, 0.85, 1.0, 1.0, RatePink) > pinkBefore + 20) break;
  }
  ASSERT_FALSE(shown.pixels.empty());
  EXPECT_GT(shown.Count(0.5, 0.85, 1.0, 1.0, RatePink), pinkBefore + 20)
      << "no frame rate drawn: " << shown.path;
  run.Key("F9");
  e2e::Shot hidden;
  for (int look = 0; look < 20; ++look) {
    run.WaitForLog("never logged", 1);
    hidden = run.Screenshot(tag + "-hidden.png");
    if (!hidden.pixels.empty() && hidden.Count(0.5, 0.85, 1.0, 1.0, RatePink) <= pinkBefore + 5) break;
  }
  EXPECT_LE(hidden.Count(0.5, 0.85, 1.0, 1.0, RatePink), pinkBefore + 5)
      << "the rate stayed: " << hidden.path;
}

TEST(ScreenSizeRun, AtTwelveEightyByTenTwentyFourMenusBoxesAndTheBottomBarAreLaidOutForTheScreen) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-size-message.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  ASSERT_EQ(run.WindowWidth(), 1024) << "the game starts in its desktop window";

  // Settings, Graphics, the next Video Mode (the screen's own), OK.
  {
    const Layout l(run);
    run.WaitForLog("never logged", 2);
    run.Click(l.X(0.5), l.Y(MenuRowCentre(kSettingsRow)));
    run.WaitForLog("never logged", 3);
    run.Click(l.X(kGraphicsTabX), l.Y(kGraphicsTabY));
    run.WaitForLog("never logged", 2);
    run.Click(l.X(kVideoModeNextX), l.Y(kVideoModeNextY));
    run.WaitForLog("never logged", 1);
    run.Screenshot("e2e-size-01-graphics-page.png");
    const size_t from = run.Log().size();
    run.Click(l.X(kSettingsOkX), l.Y(kSettingsOkY));
    ASSERT_NE(run.WaitForLog("New Video Mode = 1280 x 1024 x 32", 30, from), std::string::npos)
        << "the settings changed no video mode";
  }
  run.WaitForLog("never logged", 2);
  ASSERT_TRUE(run.FindWindow());
  ASSERT_EQ(run.WindowWidth(), kScreenW);
  ASSERT_EQ(run.WindowHeight(), kScreenH);

  // The menu at its layout's size in the middle of the screen, black around it.
  {
    const Layout l(run);
    const e2e::Shot menu = Look(run, "e2e-size-02-menu.png");
    ASSERT_FALSE(menu.pixels.empty());
    EXPECT_LT(DrawnShare(menu, 0.0, 0.0, l.X(0.0) - 0.005, 1.0), 0.01) << "left of the menu: " << menu.path;
    EXPECT_LT(DrawnShare(menu, l.X(1.0) + 0.005, 0.0, 1.0, 1.0), 0.01) << "right of it: " << menu.path;
    EXPECT_LT(DrawnShare(menu, 0.0, 0.0, 1.0, l.Y(0.0) - 0.005), 0.01) << "above it: " << menu.path;
    EXPECT_LT(DrawnShare(menu, 0.0, l.Y(1.0) + 0.005, 1.0, 1.0), 0.01) << "below it: " << menu.path;
    EXPECT_GT(DrawnShare(menu, l.X(0.0), l.Y(0.0), l.X(1.0), l.Y(1.0)), 0.95) << menu.path;
    const Box b = DrawnBounds(menu);
    EXPECT_NEAR(b.CentreX(), kScreenW / 2.0, 2) << menu.path;
    EXPECT_NEAR(b.CentreY(), kScreenH / 2.0, 2) << menu.path;
    for (int row : {0, kPlayOnlineRow, kExitRow})
      EXPECT_GT(menu.Count(l.X(kMenuLeft), l.Y(MenuRowCentre(row) - kMenuRow / 2), l.X(kMenuRight),
                           l.Y(MenuRowCentre(row) + kMenuRow / 2), Bright),
                30)
          << "no caption in row " << row << ": " << menu.path;
    // A box in the middle of the screen.
    ExpectBoxCentred(OpenOnlineBox(run, l, "e2e-size-03-box.png"), 1.0);
    CloseBox(run);

    // Settings, Misc., "Scale Menus" stepped from "Off" to "Unlimited", OK.
    run.Click(l.X(0.5), l.Y(MenuRowCentre(kSettingsRow)));
    run.WaitForLog("never logged", 3);
    run.Click(l.X(kMiscTabX), l.Y(kMiscTabY));
    run.WaitForLog("never logged", 2);
    for (int i = 0; i < 3; ++i) {
      run.Click(l.X(kScaleMenusNextX), l.Y(kScaleMenusNextY));
      run.WaitForLog("never logged", 1);
    }
    run.Screenshot("e2e-size-04-misc-page.png");
    run.Click(l.X(kSettingsOkX), l.Y(kSettingsOkY));
    run.WaitForLog("never logged", 2);
  }

  // Scaled by the smaller of 1280 / 1024 and 1024 / 768: the menu spans the
  // screen's width, with black bands of 32 pixels above and below.
  const double scale = 1.25;
  const Layout l(run, scale);
  {
    const e2e::Shot menu = Look(run, "e2e-size-05-menu-scaled.png");
    ASSERT_FALSE(menu.pixels.empty());
    const Box b = DrawnBounds(menu);
    EXPECT_EQ(b.left, 0) << menu.path;
    EXPECT_EQ(b.right, kScreenW - 1) << menu.path;
    EXPECT_NEAR(b.top, 32, 2) << menu.path;
    EXPECT_NEAR(b.bottom, kScreenH - 33, 2) << menu.path;
    EXPECT_GT(DrawnShare(menu, 0.0, l.Y(0.0), 1.0, l.Y(1.0)), 0.95) << menu.path;
    for (int row : {0, kPlayOnlineRow, kExitRow})
      EXPECT_GT(menu.Count(l.X(kMenuLeft), l.Y(MenuRowCentre(row) - kMenuRow / 2), l.X(kMenuRight),
                           l.Y(MenuRowCentre(row) + kMenuRow / 2), Bright),
                40)
          << "no caption in row " << row << ": " << menu.path;
  }
  ExpectBoxCentred(OpenOnlineBox(run, l, "e2e-size-06-box-scaled.png"), scale);
  CloseBox(run);

  // Quick Play where it is drawn, past the training offer, OK on the set-up.
  size_t from = run.Log().size();
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  e2e::PassTrainingOffer(run, from, l.sx, l.sy);
  ASSERT_NE(run.WaitForLog("gwTrain - Skip to Quick Play", 20, from), std::string::npos)
      << "the clicks on Quick Play and the training offer did not land";
  run.WaitForLog("never logged", 3);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  ASSERT_NE(run.WaitForLog("GameProc::NewGame - game type", 120, from), std::string::npos)
      << "the set-up's OK did not land";

  // The Mode and Mouse boxes sit on the bottom edge of the screen, not at the
  // bottom of the layout's 768 rows, with the table drawn above them.
  e2e::Shot match;
  for (int look = 0; look < 30; ++look) {
    run.WaitForLog("never logged", 1);
    match = run.Screenshot("e2e-size-07-match.png");
    if (!match.pixels.empty() && match.Count(0.0, 0.94, 0.1, 1.0, LegendBlue) > 300) break;
  }
  ASSERT_FALSE(match.pixels.empty());
  EXPECT_GT(match.Count(0.0, 0.3, 1.0, 0.9, Cloth), kScreenW * kScreenH / 10) << "no table: " << match.path;
  // The lower half of the screen: the player panels above may be blue too.
  int lowest = -1, highest = kScreenH;
  for (int y = kScreenH / 2; y < kScreenH; ++y)
    for (int x = 15; x < 110; ++x)
      if (LegendBlue(match.At(x, y))) {
        lowest = std::max(lowest, y);
        highest = std::min(highest, y);
      }
  EXPECT_GT(highest, kScreenH - 60) << "the Mode box starts at row " << highest << ": " << match.path;
  EXPECT_GT(lowest, kScreenH - 16) << "the Mode box ends at row " << lowest << ": " << match.path;
  EXPECT_GT(match.Count(0.26, 0.94, 0.32, 1.0, LegendBlue), 300) << "no Mouse box: " << match.path;
  ExpectFrameRateKeyDrawsTheRate(run, "e2e-size-08-frame-rate");

  run.Signal(SIGTERM);
  EXPECT_NE(run.Wait(90), -1000);
}

// The main menu's captions drawn at the layout's size in the middle of the screen.
bool MainMenuShows(const e2e::Shot& shot, const Layout& l) {
  if (shot.pixels.empty()) return false;
  for (int row : {0, kPlayOnlineRow, kExitRow})
    if (shot.Count(l.X(kMenuLeft), l.Y(MenuRowCentre(row) - kMenuRow / 2), l.X(kMenuRight),
                   l.Y(MenuRowCentre(row) + kMenuRow / 2), Bright) <= 30)
      return false;
  return true;
}

// Started in full screen (the preferences of a player who chose 1,280 x 1,024)
// with each debug option, the known "-debug5" and the unknown "-debug6" (the log
// stays at level 0): the game reaches its main menu and the menu answers a click.
TEST(ScreenSizeRun, StartedFullScreenTheMainMenuOpensWhateverTheDebugOption) {
  for (const char* option : {"-debug6", "-debug5"}) {
    SCOPED_TRACE(option);
    e2e::ProgramRun run;
    std::string why;
    if (!run.Usable(&why)) RH_SKIP() << why;
    run.SkipFirstStart();
    run.SetPreference("Full Screen", 1);
    run.SetPreference("Full Screen X", kScreenW, true);
    run.SetPreference("Full Screen Y", kScreenH, true);
    run.SetPreference("Full Screen Bit Depth", 32, true);
    ASSERT_TRUE(run.Start({option}));
    const std::string tag = std::string("e2e-size-full-start") + option;
    SaveLog saveLog{run, tag + "-message.log"};
    ASSERT_NE(run.WaitForLog("Initial Video ModeNum = ", 120), std::string::npos) << "no full-screen start";
    const bool logged = std::string(option) == "-debug5";
    if (logged) {
      EXPECT_NE(run.WaitForLog("OpenMainMenu - main menu open", 240), std::string::npos)
          << "the main menu never opened";
    }
    bool shown = false;
    e2e::Shot menu;
    for (int look = 0; look < 240 && !shown; ++look) {
      run.WaitForLog("never logged", 1);
      if (!run.FindWindow()) continue;
      menu = run.Screenshot(tag + "-menu.png");
      shown = MainMenuShows(menu, Layout(run));
    }
    ASSERT_TRUE(shown) << "no main menu on the screen: " << menu.path;
    EXPECT_EQ(run.WindowWidth(), kScreenW);
    EXPECT_EQ(run.WindowHeight(), kScreenH);
    if (logged) {
      EXPECT_NE(run.Log().find("New Video Mode = 1280 x 1024 x 32"), std::string::npos);
    }
    ExpectBoxCentred(OpenOnlineBox(run, Layout(run), tag + "-box.png"), 1.0);
    CloseBox(run);
    run.Signal(SIGTERM);
    EXPECT_NE(run.Wait(90), -1000) << "the game did not close";
  }
}

}  // namespace
