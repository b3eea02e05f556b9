// The aim turns as far for the same slow mouse motion whether the program
// draws fast or slowly: a player's first shot in Quick Play, the table drawn
// plainly (a fast frame) and with the room, shadows and full detail in a
// large window (a slow frame). The turn is read from the stroke the program
// logs when the cue strikes, against a run that struck without turning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

constexpr int kMoves = 30, kPixelsPerMove = 4, kMoveMs = 20;

struct Aim {
  bool ok = false;
  double heading = 0.0;    // radians, in the table plane
  double frameRate = 0.0;  // the last frame rate the program measured
};

// One run: the player's break, the view turned by `moves` slow moves right
// before the stroke. Slow draws the room, the best shadows and full detail
// at 1,280 x 1,024.
Aim BreakAfterTurning(int moves, bool slow, const std::string& tag) {
  Aim out;
  // The frame rate is logged at level 7 (the run takes the environment as it
  // is made).
  rhtest::ScopedEnv env;
  env.Set("RH_LOG_LEVEL", "7");
  e2e::ProgramRun run;
  run.SkipFirstStart();
  if (slow) {
    run.SetPreference("Graphics Background", 1);
    run.SetPreference("Poly Count", 1);
    run.SetPreference("Shadows", 2, true);
    run.SetPreference("High Resolution Textures", 1);
    run.SetPreference("Full Screen", 1);
    run.SetPreference("Full Screen X", 1280, true);
    run.SetPreference("Full Screen Y", 1024, true);
    run.SetPreference("Full Screen Bit Depth", 32, true);
  }
  run.FixClock(kComputerBreaksClock);
  if (!run.Start({"-debug5"})) {
    ADD_FAILURE() << "the program did not start";
    return out;
  }
  SaveLog saveLog{run, "e2e-aim-turn-" + tag + "-message.log"};
  size_t at = OpenQuickPlaySetup(run);
  if (at == std::string::npos) return out;
  const Layout l(run);
  // Two players at this computer: the first to break is a person.
  run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no game started";
    return out;
  }
  ShowsWithin(run, "e2e-aim-turn-" + tag + "-aim.png", 60, [](const e2e::Shot& s) {
    return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 10;
  });
  Settled(run, "e2e-aim-turn-" + tag + "-aim.png", 40);
  run.Key("F9");  // the frame rate measured (and logged) from here on
  run.WaitForLog("frame rate", 20, run.Log().size());
  for (int i = 0; i < moves; ++i) run.MoveBy(kPixelsPerMove, 0, kMoveMs);
  run.WaitForLog("never logged", 2);
  Settled(run, "e2e-aim-turn-" + tag + "-turned.png", 20);
  const size_t from = run.Log().size();
  run.KeyDown("s");
  const size_t held = run.WaitForLog("Control, key = 83", 20, from);
  const size_t struck = held == std::string::npos ? held : DrawCueUntilStruck(run, held, false);
  run.KeyUp("s");
  const std::string log = run.Log();
  const size_t gen = struck == std::string::npos ? struck : log.find("Cue Stick for gen - Aim = ", from);
  if (gen == std::string::npos) {
    ADD_FAILURE() << tag << ": the cue never struck";
  } else {
    double ax = 0, az = 0;
    if (std::sscanf(log.c_str() + gen, "Cue Stick for gen - Aim = %lf, %lf", &ax, &az) == 2) {
      out.ok = true;
      out.heading = std::atan2(ax, az);
    }
  }
  if (const size_t p = log.rfind("frame rate ", from); p != std::string::npos)
    std::sscanf(log.c_str() + p, "frame rate %lf", &out.frameRate);
  run.Signal(15);
  run.Wait(60);
  return out;
}

double Turned(const Aim& from, const Aim& to) {
  double d = to.heading - from.heading;
  if (d > M_PI) d -= 2 * M_PI;
  if (d < -M_PI) d += 2 * M_PI;
  return std::fabs(d) * 180.0 / M_PI;
}

TEST(AimTurnRun, TheSameSlowMotionTurnsTheAimAlikeAtAFastAndASlowFrameRate) {
  {
    e2e::ProgramRun probe;
    std::string why;
    if (!probe.Usable(&why)) RH_SKIP() << why;
  }
  double perPixel[2] = {0, 0}, rate[2] = {0, 0};
  for (int slow = 0; slow < 2; ++slow) {
    const std::string tag = slow ? "slow" : "fast";
    const Aim still = BreakAfterTurning(0, slow, tag + "-still");
    const Aim turned = BreakAfterTurning(kMoves, slow, tag + "-turned");
    ASSERT_TRUE(still.ok && turned.ok) << tag;
    perPixel[slow] = Turned(still, turned) / (kMoves * kPixelsPerMove);
    rate[slow] = turned.frameRate;
    std::printf("aim turn %s frames (%.1f a second): %.4f degrees a pixel\n", tag.c_str(), rate[slow],
                perPixel[slow]);
  }
  // Each move is a motion of its own, 20 ms from the next: four counts at a
  // time, as the rotation formula has it at 60 frames a second:
  // (4 + 16 / 51) x 0.005 x 0.5 radian for every four pixels.
  const double expected = (4.0 + 16.0 / 51.0) * (float)(0.005 * 0.5) / 4.0 * 180.0 / M_PI;
  EXPECT_NEAR(perPixel[0], expected, expected * 0.05) << "fast frames";
  EXPECT_NEAR(perPixel[1], expected, expected * 0.05) << "slow frames";
  EXPECT_NEAR(perPixel[1], perPixel[0], perPixel[0] * 0.05)
      << "frames at " << rate[0] << " and " << rate[1] << " a second";
}

}  // namespace
