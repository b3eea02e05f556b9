// Five quick games one after another, each left with Ctrl+Q: the textures on
// the device once each game's location is in stay what they were after the
// first games (a game's room and balls go with the game).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The KB of "textures on the device" logged after the offset, or -1.
long DeviceTextures(const e2e::ProgramRun& run, size_t from) {
  const std::string key = "GameProc::NewGame - textures on the device: ";
  const std::string log = run.Log();
  const size_t at = log.find(key, from);
  return at == std::string::npos ? -1 : std::atol(log.c_str() + at + key.size());
}

TEST(TextureReleaseRun, FiveGamesLeaveTheDeviceAsTheFirstDid) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-textures-message.log"};
  size_t at = OpenQuickPlaySetup(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);
  std::vector<long> used;
  for (int game = 0; game < 5; ++game) {
    const size_t from = run.Log().size();
    run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
    const size_t started = run.WaitForLog("GameProc::NewGame - textures on the device", 180, from);
    ASSERT_NE(started, std::string::npos) << "game " << game + 1 << " never started";
    used.push_back(DeviceTextures(run, from));
    const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
    ASSERT_NE(asked, std::string::npos) << "game " << game + 1;
    run.Key("Return");
    ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, asked), std::string::npos)
        << "Quit Match never came back to the menu";
    // The set-up comes back over the menu.
    ASSERT_TRUE(ShowsWithin(run, "e2e-textures-setup.png", 60,
                            [&](const e2e::Shot& s) { return SetupButtonsShow(run, s); }));
    run.WaitForLog("never logged", 2);
  }
  std::string figures;
  for (long kb : used) figures += std::to_string(kb) + " KB ";
  EXPECT_GT(used.front(), 0) << figures;
  // The first quit loads the box and menu pictures it keeps (half a megabyte):
  // from the second game on, every game's load leaves the device as it was.
  EXPECT_LE(used.back(), used.front() + used.front() / 20) << "textures after each game's load: " << figures;
  for (size_t g = 2; g < used.size(); ++g)
    EXPECT_LE(used[g], used[1]) << "game " << g + 1 << ": textures after each game's load: " << figures;
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
