// The views of the aim as a player asks for them in the running program: O
// for the table from above, X held for a moment's look from above, the left
// button held for the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The status display's Mode and Mouse texts at the foot of the layout.
constexpr double kModeTextX0 = 97 / kLayoutWidth, kModeTextX1 = 262 / kLayoutWidth;
constexpr double kMouseTextX0 = 367 / kLayoutWidth, kMouseTextX1 = 619 / kLayoutWidth;
constexpr double kStatusTextY0 = 733 / kLayoutHeight, kStatusTextY1 = 757 / kLayoutHeight;

// The cue ball's width on the screen: the longest row of its whites, low in
// the middle of the aim view (the stick below it is maple, the aim line above
// it narrow, the cloth green).
int CueBallWidth(const e2e::Shot& s) {
  if (s.pixels.empty()) return 0;
  auto white = [](uint32_t p) {
    const int lo = std::min({Red(p), Green(p), Blue(p)}), hi = std::max({Red(p), Green(p), Blue(p)});
    return lo > 120 && hi - lo < 45;
  };
  int widest = 0;
  for (int y = s.height * 55 / 100; y < s.height * 9 / 10; ++y)
    for (int x = s.width * 35 / 100, run = 0; x < s.width * 65 / 100; ++x) {
      run = white(s.At(x, y)) ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  return widest;
}

TEST(AimViewsRun, OverheadMomentaryOverheadAndZoomChangeTheAimView) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  // The same rack and the same player to break every run: the same aim view.
  run.FixClock(kComputerBreaksClock);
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

  // The left button held while the mouse moves: forward, the eye backs away
  // from the cue ball; back by as much, it comes back to where it was. Each
  // press is waited for until the game has read it, and each motion until its
  // picture holds still before the button is let go (a motion read with the
  // release turns the aim instead).
  auto zoom = [&](int dy, const e2e::Shot& from, const std::string& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const size_t at = run.Log().size();
      run.Button(1, true);
      if (run.WaitForLog("Control, key = 4096", 10, at) != std::string::npos) break;
      run.Button(1, false);
    }
    for (int i = 0; i < 6; ++i) run.MoveBy(0, dy, 100);
    const e2e::Shot moved = ChangedAndSettled(run, from, area / 50, name, 30);
    run.Button(1, false);
    return moved;
  };
  const e2e::Shot before = Settled(run, "e2e-aim-views-3-x-released.png", 15);
  const e2e::Shot out = zoom(-10, before, "e2e-aim-views-4-zoomed-out.png");
  EXPECT_GT(Differing(before, out), area / 10) << "the zoom changed nothing: " << out.path;
  const int ballBefore = CueBallWidth(before), ballOut = CueBallWidth(out);
  EXPECT_GT(ballBefore, before.width / 40) << "no cue ball in the aim view: " << before.path;
  EXPECT_LT(ballOut, ballBefore * 17 / 20) << "the eye did not back away (the cue ball " << ballBefore
                                           << " then " << ballOut << " pixels wide): " << out.path;
  // While the button is held the Mouse box names the zoom, not the aim's
  // "Line Up Shot".
  auto mouseText = [&](const e2e::Shot& a, const e2e::Shot& b) {
    return DifferingIn(a, b, l.X(kMouseTextX0), l.Y(kStatusTextY0), l.X(kMouseTextX1), l.Y(kStatusTextY1));
  };
  EXPECT_GT(mouseText(before, out), 100) << "the Mouse box kept its text: " << out.path;
  const e2e::Shot in = zoom(10, out, "e2e-aim-views-4-zoomed-in.png");
  EXPECT_LT(Differing(before, in), area / 50) << "the zoom back is not the view before it: " << in.path;
  EXPECT_NEAR(CueBallWidth(in), ballBefore, 2) << in.path;
  const e2e::Shot released = Settled(run, "e2e-aim-views-4-released.png", 15);
  EXPECT_EQ(mouseText(before, released), 0) << "the Mouse box is not the aim's again: " << released.path;

  // A fast pull in (ten 60-pixel moves in a fifth of a second, the button
  // held): a busy frame reads it as one long move, which must stop the eye
  // outside the cue ball as a slow one does, the table still around it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const size_t from = run.Log().size();
    run.Button(1, true);
    if (run.WaitForLog("Control, key = 4096", 10, from) != std::string::npos) break;
    run.Button(1, false);
  }
  for (int i = 0; i < 10; ++i) run.MoveBy(0, 60, 20);
  const e2e::Shot fast = ChangedAndSettled(run, released, area / 50, "e2e-aim-views-4-fast-zoom.png", 30);
  run.Button(1, false);
  auto ballWhite = [](uint32_t p) {
    const int lo = std::min({Red(p), Green(p), Blue(p)}), hi = std::max({Red(p), Green(p), Blue(p)});
    return lo > 120 && hi - lo < 45;
  };
  EXPECT_LT(fast.Count(0.0, 0.0, 1.0, 1.0, ballWhite), area / 2)
      << "the eye is in the cue ball: " << fast.path;
  EXPECT_GT(fast.Count(0.0, 0.0, 1.0, 1.0, Cloth), area / 20) << "no table around the ball: " << fast.path;
  EXPECT_GT(CueBallWidth(fast), ballBefore) << "the fast pull did not bring the ball nearer: " << fast.path;
  const e2e::Shot afterFast = Settled(run, "e2e-aim-views-4-fast-released.png", 15);

  // O: the overview, reached by a transition and kept; the Mode box reads
  // "View", not the aim's "Aim/Ball in Hand".
  run.Key("o");
  Changed(run, afterFast, area / 5, "e2e-aim-views-5-overhead.png", 15);
  const e2e::Shot over = Settled(run, "e2e-aim-views-5-overhead.png", 15);
  EXPECT_GT(Differing(afterFast, over), area / 5) << over.path;
  auto modeText = [&](const e2e::Shot& s) {
    return s.Count(l.X(kModeTextX0), l.Y(kStatusTextY0), l.X(kModeTextX1), l.Y(kStatusTextY1), Bright);
  };
  EXPECT_GT(modeText(afterFast), 0) << afterFast.path;
  EXPECT_LT(modeText(over), modeText(afterFast) / 2) << "the Mode box kept the aim's text: " << over.path;
  EXPECT_GT(over.Count(0.0, 0.0, 1.0, 1.0, Cloth), area / 6) << "the cloth from above: " << over.path;
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
