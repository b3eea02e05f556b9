// The views of the aim as a player asks for them in the running program: O
// for the table from above, X held for a moment's look from above.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The picture once two taken a second apart agree (or the last after the seconds).
e2e::Shot Settled(e2e::ProgramRun& run, const std::string& name, int seconds) {
  e2e::Shot last = run.Screenshot(name);
  for (int i = 0; i < seconds; ++i) {
    run.WaitForLog("never logged", 1);
    e2e::Shot now = run.Screenshot(name);
    if (!now.pixels.empty() && Differing(last, now) == 0) return now;
    last = now;
  }
  return last;
}

// The first picture that differs from the one before in more than the pixels
// (or the last after the seconds).
e2e::Shot Changed(e2e::ProgramRun& run, const e2e::Shot& before, int pixels, const std::string& name,
                  int seconds) {
  e2e::Shot now = run.Screenshot(name);
  for (int i = 0; i < seconds * 2 && Differing(before, now) <= pixels; ++i) {
    run.WaitForLog("never logged", 0);
    run.WaitForLog("never logged", 0);
    now = run.Screenshot(name);
  }
  return now;
}

constexpr double kPlayModeLessX = 43 / kLayoutWidth, kPlayModeY = 176 / kLayoutHeight;

TEST(AimViewsRun, OverheadAndMomentaryOverheadChangeTheAimView) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-aim-views-message.log"};
  size_t at = OpenQuickPlaySetup(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);
  // Two players at this computer: the view stays the player's own.
  run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos);
  // Each view is taken once the picture holds still: a busy machine makes the
  // scene and answers the keys late.
  const e2e::Shot aim = Settled(run, "e2e-aim-views-1-aim.png", 40);
  ASSERT_FALSE(aim.pixels.empty());
  const int area = aim.width * aim.height;

  // Held X: the table from above while the key is down, the aim back after.
  run.KeyDown("x");
  const e2e::Shot held = Changed(run, aim, area / 5, "e2e-aim-views-2-x-held.png", 15);
  run.KeyUp("x");
  const e2e::Shot back = Changed(run, held, area / 5, "e2e-aim-views-3-x-released.png", 15);
  EXPECT_GT(Differing(aim, held), area / 5) << held.path;
  EXPECT_LT(Differing(aim, Settled(run, "e2e-aim-views-3-x-released.png", 15)), area / 50) << back.path;

  // O: the overview, reached by a transition and kept.
  run.Key("o");
  Changed(run, back, area / 5, "e2e-aim-views-5-overhead.png", 15);
  const e2e::Shot over = Settled(run, "e2e-aim-views-5-overhead.png", 15);
  EXPECT_GT(Differing(back, over), area / 5) << over.path;
  EXPECT_GT(over.Count(0.0, 0.0, 1.0, 1.0, Cloth), area / 6) << "the cloth from above: " << over.path;
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
