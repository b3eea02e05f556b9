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

namespace {

// The quick-play set-up's Location row's right arrow (Garage, then Hawg Pen)
// and the Play Mode row's left arrow (Computer Opponent, then Play Another Human).
constexpr double kLocationMoreX = 312 / kLayoutWidth, kLocationY = 255 / kLayoutHeight;
const std::string kMenuTrack = "music/garage.mp3", kHawgPenTrack = "music/hawgpen.mp3";

// The track the music player plays by the log: the last one started, or ""
// when it was stopped after that.
std::string PlayingNow(const e2e::ProgramRun& run) {
  const std::string log = run.Log();
  const std::string play = "SoundRoom::PlayMusic - ", stop = "SoundRoom::StopMusic - ";
  const size_t started = log.rfind(play), stopped = log.rfind(stop);
  if (started == std::string::npos || (stopped != std::string::npos && stopped > started)) return "";
  const size_t from = started + play.size();
  return log.substr(from, log.find_first_of("\r\n", from) - from);
}

// The track once the music has settled (a start's own switches done), or the
// last one seen after the seconds.
std::string SettledTrack(e2e::ProgramRun& run, const std::string& wanted, int seconds) {
  run.WaitForLog("never logged", 3);
  for (int wait = 0; wait < seconds && PlayingNow(run) != wanted; ++wait) run.WaitForLog("never logged", 1);
  return PlayingNow(run);
}

// Ctrl+Q answered Yes: the main menu again (with the set-up over it after a
// quick-play game, which Cancel closes); false when it never came.
bool QuitToTheMenu(e2e::ProgramRun& run) {
  const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  if (asked == std::string::npos) return false;
  run.Key("Return");
  if (run.WaitForLog("OpenMainMenu - main menu open", 120, asked) == std::string::npos) return false;
  run.WaitForLog("never logged", 3);
  return true;
}

// Load Game's first row of the saved or the recorded files, loaded; the log
// offset before the load, or npos.
size_t LoadFirstFile(e2e::ProgramRun& run, const Layout& l, bool recorded, const std::string& loadedLine) {
  const size_t from = LoadFirstFileClicked(run, l, recorded);
  return run.WaitForLog(loadedLine, 120, from) == std::string::npos ? std::string::npos : from;
}

}  // namespace

// Every kind of match plays the room's track, not the menu's: in Hawg Pen a
// game against the computer (the room loaded for it), a game of two people in
// the room kept loaded from the game before, a saved game loaded and a
// recording opened; between them the menu plays its own.
TEST(MusicRun, EveryKindOfMatchPlaysTheRoomsTrack) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-music-kinds-message.log"};
  ASSERT_NE(OpenQuickPlaySetup(run), std::string::npos);
  const Layout l(run);
  EXPECT_EQ(PlayingNow(run), kMenuTrack);

  // Against the computer in Hawg Pen.
  run.Click(l.X(kLocationMoreX), l.Y(kLocationY));
  run.WaitForLog("never logged", 1);
  run.Screenshot("e2e-music-kinds-00-setup.png");
  size_t at = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type 2 in Hawg Pen, 2 players", 120, at);
  ASSERT_NE(at, std::string::npos) << "no game in Hawg Pen";
  g_boxesSeen = at;
  EXPECT_EQ(SettledTrack(run, kHawgPenTrack, 10), kHawgPenTrack) << "against the computer";
  ASSERT_TRUE(QuitToTheMenu(run));
  EXPECT_EQ(SettledTrack(run, kMenuTrack, 10), kMenuTrack) << "the menu after the game";

  // Two people in the same room (the set-up remembers it), recorded for a shot, then saved.
  run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
  run.WaitForLog("never logged", 1);
  run.Screenshot("e2e-music-kinds-01-setup.png");
  at = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type 2 in Hawg Pen, 2 players", 120, at);
  ASSERT_NE(at, std::string::npos) << "no second game in Hawg Pen";
  g_boxesSeen = at;
  EXPECT_EQ(SettledTrack(run, kHawgPenTrack, 10), kHawgPenTrack) << "two people";
  ASSERT_NE(PressWhenAvailable(run, "7", 567, 83, "Recording - Do you want to start recording this match?"),
            std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("Record_Save - RECORD_SAVE_INIT", 30, at), std::string::npos);
  e2e::Shot aim, flight;
  ASSERT_TRUE(PlayShot(run, 0, at, &aim, &flight)) << "the break was never taken";
  ASSERT_NE(run.WaitForLog("Game::ProcessShotResult - result ", 120, at), std::string::npos);
  ASSERT_NE(PressWhenAvailable(run, "8", 568, 84, "Recording - Do you want to stop the recording?"),
            std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("Record_Save - RECORD_SAVE_EOF", 30, at), std::string::npos);
  ASSERT_TRUE(OpenSaveDialog(run, "e2e-music-kinds-02-save.png")) << "Save Game never opened";
  const std::string saved = SaveGameTyped(run, l, "tune");
  ASSERT_FALSE(saved.empty()) << "no tune.rhg under " << run.DocumentsFolder();
  run.WaitForLog("never logged", 2);
  ASSERT_TRUE(QuitToTheMenu(run));
  EXPECT_EQ(SettledTrack(run, kMenuTrack, 10), kMenuTrack) << "the menu after the second game";
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  run.WaitForLog("never logged", 2);

  // The saved game, loaded from the menu.
  at = LoadFirstFile(run, l, false, "(loaded game) - tableIdx");
  ASSERT_NE(at, std::string::npos) << "the saved game never loaded";
  g_boxesSeen = at;
  run.Screenshot("e2e-music-kinds-03-loaded.png");
  EXPECT_EQ(SettledTrack(run, kHawgPenTrack, 10), kHawgPenTrack) << "a loaded game";
  ASSERT_TRUE(QuitToTheMenu(run));
  EXPECT_EQ(SettledTrack(run, kMenuTrack, 10), kMenuTrack) << "the menu after the loaded game";
  if (SetupButtonsShow(run, run.Screenshot("e2e-music-kinds-04-menu.png"))) {
    run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
    run.WaitForLog("never logged", 2);
  }

  // The recording, opened for playback.
  at = LoadFirstFile(run, l, true, "FILE POSITIONS");
  ASSERT_NE(at, std::string::npos) << "the recording never opened";
  run.Screenshot("e2e-music-kinds-05-recording.png");
  EXPECT_EQ(SettledTrack(run, kHawgPenTrack, 10), kHawgPenTrack) << "a recording";
  run.Signal(SIGTERM);
  run.Wait(30);
}
