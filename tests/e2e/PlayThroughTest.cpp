// The program as a player meets it: started under the test's X server, driven
// by synthetic mouse and keys alone, photographed at each step.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace {

int Red(uint32_t p) { return (int)(p >> 16 & 0xFF); }
int Green(uint32_t p) { return (int)(p >> 8 & 0xFF); }
int Blue(uint32_t p) { return (int)(p & 0xFF); }
bool Bright(uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200; }

// The dialogs are laid out on 1,024 x 768 pixels from the window's top left
// corner (menus unscaled, the default). The column of the main menu's choices
// in fractions of that layout:
constexpr double kLayoutWidth = 1024.0, kLayoutHeight = 768.0;
constexpr double kMenuLeft = 0.31, kMenuRight = 0.69, kMenuTop = 0.2025, kMenuRow = 0.0677;
double MenuRowCentre(int row) { return kMenuTop + kMenuRow * (row + 0.5); }
constexpr int kQuickPlayRow = 0, kExitRow = 10;
// The quick-play set-up's OK button.
constexpr double kSetupOkX = (51296 + 59552) / 2 / 65536.0, kSetupOkY = (58496 + 62506) / 2 / 65536.0;
constexpr double kSetupCancelX = (31328 + 39584) / 2 / 65536.0;

// A point of the layout as fractions of the window.
struct Layout {
  double sx, sy;
  explicit Layout(const e2e::ProgramRun& run)
      : sx(kLayoutWidth / run.WindowWidth()), sy(kLayoutHeight / run.WindowHeight()) {}
  double X(double f) const { return f * sx; }
  double Y(double f) const { return f * sy; }
};

// Presses Ctrl+key until the game takes the command: while the computer plays
// (it may break first) or the balls move, the command is not available and
// the key is refused; on a busy machine the frame reads keys late.
void PressWhenAvailable(e2e::ProgramRun& run, const char* key, int code, int command) {
  const std::string taken = "Control, key = " + std::to_string(code);
  const std::string refused = "command " + std::to_string(command) + " not available now";
  for (int attempt = 0; attempt < 40; ++attempt) {
    const size_t from = run.Log().size();
    run.Key(key, true);
    const size_t at = run.WaitForLog(taken, 60, from);
    ASSERT_NE(at, std::string::npos) << "the key never reached the game\n" << run.Log();
    // A refusal is logged right after the key.
    if (run.WaitForLog(refused, 2, at) == std::string::npos) {
      // Taken; while balls move the question waits for them to stop. A box
      // hides the scene: the top of the window goes black.
      for (int look = 0; look < 60; ++look) {
        run.WaitForLog("never logged", 2);
        const e2e::Shot shot = run.Screenshot("e2e-waiting-for-the-box.png");
        if (shot.pixels.empty()) continue;
        const int lit =
            shot.Count(0.0, 0.0, 1.0, 0.2, [](uint32_t p) { return Red(p) + Green(p) + Blue(p) > 90; });
        if (lit < shot.width * shot.height / 500) return;
        // A prompt held back while balls moved goes up with the next key the
        // game reads: an unbound one.
        run.Key("F12");
      }
      FAIL() << "no question box\n" << run.Log();
    }
    run.WaitForLog("never logged", 3);
  }
  FAIL() << "the command never became available\n" << run.Log();
}

TEST(PlayThrough, MenuQuickGameResignAndQuit) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) GTEST_SKIP() << why;
  ASSERT_TRUE(run.Start({"-debug5"}));
  // The first start tunes the graphics (within its minute), then the menu opens.
  size_t at = run.WaitForLog("OpenMainMenu - main menu open", 180);
  ASSERT_NE(at, std::string::npos) << run.Log();
  ASSERT_TRUE(run.FindWindow()) << "no window titled Rackhall 4";
  ASSERT_GE(run.WindowWidth(), 1024);
  ASSERT_GE(run.WindowHeight(), 720);
  const Layout l(run);
  // The first start's mouse question may stand over the menu: Escape answers it.
  run.Key("Escape");
  run.WaitForLog("never logged", 2);

  const e2e::Shot menu = run.Screenshot("e2e-01-main-menu.png");
  ASSERT_FALSE(menu.pixels.empty());
  EXPECT_FALSE(menu.path.empty());
  // The captions are white text in the column of choices; none outside it to the left.
  const int captions =
      menu.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright);
  EXPECT_GT(captions, 500) << menu.path;
  EXPECT_GT(menu.Count(l.X(kMenuLeft), l.Y(MenuRowCentre(kQuickPlayRow) - kMenuRow / 2), l.X(kMenuRight),
                       l.Y(MenuRowCentre(kQuickPlayRow) + kMenuRow / 2), Bright),
            30)
      << "no caption on Quick Play: " << menu.path;

  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  run.WaitForLog("never logged", 3);
  const e2e::Shot setup = run.Screenshot("e2e-02-quick-play.png");
  ASSERT_FALSE(setup.pixels.empty());
  // The set-up's OK starts the game with the last (or the default) choices.
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos) << run.Log();
  run.WaitForLog("never logged", 5);
  const e2e::Shot table = run.Screenshot("e2e-03-game.png");
  ASSERT_FALSE(table.pixels.empty());
  // The game leaves the menu: its column of captions is gone.
  EXPECT_LT(
      table.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright),
      captions / 4)
      << table.path;

  // Resigning asks first; Return takes the box's first answer (Yes). The
  // resigned game goes to the computer, which breaks the next one.
  PressWhenAvailable(run, "r", 594, 26);
  const e2e::Shot ask = run.Screenshot("e2e-04-resign-question.png");
  ASSERT_FALSE(ask.pixels.empty());
  run.Key("Return");
  at = run.WaitForLog("RemoteShoot", 120, at);
  ASSERT_NE(at, std::string::npos) << "the computer did not shoot\n" << run.Log();
  run.Screenshot("e2e-05-computer-shot.png");
  run.WaitForLog("never logged", 5);

  // Quitting the match asks too; then the menu is back.
  PressWhenAvailable(run, "q", 593, 25);
  run.Screenshot("e2e-06-quit-question.png");
  run.Key("Return");
  at = run.WaitForLog("OpenMainMenu - main menu open", 60, at);
  ASSERT_NE(at, std::string::npos) << run.Log();
  run.WaitForLog("never logged", 2);
  // After a quick game the set-up opens again over the menu: Cancel leaves it.
  run.Screenshot("e2e-07-quick-play-again.png");
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  run.WaitForLog("never logged", 2);
  const e2e::Shot again = run.Screenshot("e2e-08-menu-again.png");
  EXPECT_GT(
      again.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright),
      captions / 2)
      << again.path;

  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(90), 0) << run.Log();
  EXPECT_NE(run.Log().find("WinMain - ShutDownWindowsApp"), std::string::npos);
  // The program's log beside the screenshots, for people to read.
  rhtest::WriteWholeFile(rhtest::BinaryDir() + "/test-output/e2e-message.log", run.Log());
}

}  // namespace
