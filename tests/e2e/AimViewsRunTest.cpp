// The views of the aim as a player asks for them in the running program: O
// for the table from above, X held for a moment's look from above.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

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
  // scene and answers the keys late. The set-up stays up, still, while the
  // game loads: the aim view is the table's cloth.
  ShowsWithin(run, "e2e-aim-views-1-aim.png", 60, [](const e2e::Shot& s) {
    return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 10;
  });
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
