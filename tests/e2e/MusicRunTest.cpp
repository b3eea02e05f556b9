// The background music as a player hears it: the program's sound captured
// from its audio device while the main menu, a demo and a quick-play game
// run, and the music the log says each of them started or stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/PlayHelpers.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The loudness (RMS of 16-bit samples) of what the program played over the
// next seconds.
double Listen(e2e::ProgramRun& run, const std::string& path, int seconds) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  const std::streamoff from = f ? static_cast<std::streamoff>(f.tellg()) : 0;
  run.WaitForLog("never logged", seconds);
  std::ifstream g(path, std::ios::binary);
  g.seekg(from & ~std::streamoff(3));
  std::vector<int16_t> s(static_cast<size_t>(48000 * 2 * seconds));
  g.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
  const size_t n = static_cast<size_t>(g.gcount()) / 2;
  if (n < 48000) return -1.0;  // the device wrote (almost) nothing
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / n);
}

size_t After(const e2e::ProgramRun& run, const std::string& line, size_t from) {
  return run.Log().find(line, from);
}

}  // namespace

TEST(MusicRun, MenusDemosAndGamesPlayTheirRoomsMusic) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  std::filesystem::create_directories(rhtest::BinaryDir() + "/test-output");
  const std::string audio = rhtest::BinaryDir() + "/test-output/e2e-music-audio.raw";
  std::remove(audio.c_str());
  run.CaptureAudio(audio);
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-music-message.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  AnswerFirstStart(run, l);

  // The main menu plays the front end's music.
  EXPECT_NE(run.Log().find("SoundRoom::PlayMusic - music/garage.mp3"), std::string::npos);
  const double menu = Listen(run, audio, 3);
  EXPECT_GT(menu, 300.0) << "the menu's music is heard";

  // A demo plays in its room with the room's music; a key ends it and the
  // menu's music takes the demo's place.
  const size_t clicked = run.Log().size();
  run.Click(l.X(0.5), l.Y(MenuRowCentre(7)));
  ASSERT_NE(run.WaitForLog("GameProc::NewGame - game type", 120, clicked), std::string::npos)
      << "no demo started";
  run.WaitForLog("never logged", 4);
  EXPECT_NE(After(run, "SoundRoom::PlayMusic - music/", clicked), std::string::npos)
      << "the demo's room music";
  EXPECT_GT(Listen(run, audio, 2), 300.0) << "the demo's music is heard";
  size_t at = run.Log().size();
  run.Key("space");
  const size_t stopped = run.WaitForLog("SoundRoom::StopMusic - music/", 20, at);
  EXPECT_NE(stopped, std::string::npos) << "the demo's track stops";
  EXPECT_NE(run.WaitForLog("SoundRoom::PlayMusic - music/garage.mp3", 20, at), std::string::npos)
      << "the menu's music again";
  run.WaitForLog("never logged", 2);
  EXPECT_GT(Listen(run, audio, 2), 300.0) << "heard in the menu again";

  // A quick-play game: its room's music plays before and between the shots.
  at = run.Log().size();
  ClickQuickPlay(run, l);
  run.WaitForLog("never logged", 3);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const size_t game = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(game, std::string::npos) << "no quick-play game";
  run.WaitForLog("never logged", 4);
  EXPECT_NE(After(run, "SoundRoom::PlayMusic - music/", at), std::string::npos) << "the game's room music";
  EXPECT_GT(Listen(run, audio, 3), 300.0) << "the game's music is heard";
  run.Signal(SIGTERM);
  run.Wait(30);
}
