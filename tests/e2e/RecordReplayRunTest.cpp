// A 9-Ball match recorded from its keys: the player pushes out after the
// computer's break and the push is judged as one; the recording, found in Load
// Game's recorded files by the name the game gave it, plays its shots again on
// the table. A screenshot on the way lands in the screenshots folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

constexpr int kLoadGameRow = 5;
constexpr double kFirstFileRowY = 190 / kLayoutHeight;
// Load Game's "Recorded Files" switch.
constexpr double kRecordedFilesX = (49312 + 51488) / 2 / 65536.0, kRecordedFilesY = (28000 + 1408) / 65536.0;

// The first file under the folder whose name ends so, or "".
std::string FindEnding(const std::string& folder, const std::string& ending) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return it->path().string();
  }
  return "";
}

size_t Count(const std::string& text, const std::string& what, size_t from) {
  size_t n = 0;
  for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(RecordReplayRun, APushOutIsRecordedAndTheRecordingPlaysItsShotsAgain) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  // The computer breaks (a first start draws the same numbers as the
  // play-through's); the player comes to the table after it.
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-record-message.log"};
  const size_t matchStart = StartDefaultQuickGame(run);
  ASSERT_NE(matchStart, std::string::npos);
  const Layout l(run);
  g_boxesSeen = matchStart;

  // F11: the picture of the window in the screenshots folder.
  run.Key("F11");
  std::string picture;
  for (int wait = 0; wait < 20 && picture.empty(); ++wait) {
    run.WaitForLog("never logged", 1);
    picture = FindFile(run.DocumentsFolder(), "do4zo_000.jpg");
  }
  ASSERT_FALSE(picture.empty()) << "no screenshot under " << run.DocumentsFolder();
  EXPECT_NE(picture.find("screenshots"), std::string::npos) << picture;
  EXPECT_EQ(rhtest::ReadWholeFile(picture).compare(0, 2, "\xFF\xD8"), 0) << "not a JPEG: " << picture;

  // Start Recording (Ctrl+7), answered Yes.
  ASSERT_NE(PressWhenAvailable(run, "7", 567, 83, "Recording - Do you want to start recording this match?"),
            std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("Record_Save - RECORD_SAVE_INIT", 30, matchStart), std::string::npos);

  // After the break, Push Out (Ctrl+P) and a shot: judged as a push (result 7),
  // no foul, and the computer to choose.
  size_t pushed = std::string::npos;
  for (int attempt = 0; attempt < 60 && pushed == std::string::npos; ++attempt) {
    AnswerOtherBoxes(run);
    WatchTheComputer(run, 1);
    const size_t from = run.Log().size();
    run.Key("p", true);
    const size_t at = run.WaitForLog("Control, key = 592", 20, from);
    if (at != std::string::npos && run.WaitForLog("command 48 not available", 2, at) == std::string::npos)
      pushed = at;
  }
  ASSERT_NE(pushed, std::string::npos) << "Push Out was never taken";
  e2e::Shot aim, flight;
  bool shot = false;
  for (int attempt = 0; attempt < 20 && !shot; ++attempt) shot = PlayShot(run, 1, matchStart, &aim, &flight);
  ASSERT_TRUE(shot) << "the player's push shot was never taken";
  const size_t judged = run.WaitForLog("Game::ProcessShotResult - result ", 120, pushed);
  ASSERT_NE(judged, std::string::npos);
  const std::string log = run.Log();
  const std::string line = log.substr(judged, log.find('\n', judged) - judged);
  EXPECT_NE(line.find("result 7, detail 0, next shooter 1"), std::string::npos) << line;

  // Stop Recording (Ctrl+8), answered Yes: the file is closed.
  ASSERT_NE(PressWhenAvailable(run, "8", 568, 84, "Recording - Do you want to stop the recording?"),
            std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("Record_Save - RECORD_SAVE_EOF", 30, judged), std::string::npos);
  const std::string recording = FindEnding(run.DocumentsFolder(), ".rhr");
  ASSERT_FALSE(recording.empty()) << "no recording under " << run.DocumentsFolder();

  // Back at the menu, Load Game's recorded files list it by its name.
  const size_t quit = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  ASSERT_NE(quit, std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, quit), std::string::npos);
  run.WaitForLog("never logged", 3);
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  run.WaitForLog("never logged", 2);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kLoadGameRow)));
  run.WaitForLog("never logged", 3);
  run.Click(l.X(kRecordedFilesX), l.Y(kRecordedFilesY));
  run.WaitForLog("never logged", 2);
  run.Click(l.X(0.2), l.Y(kFirstFileRowY));
  run.WaitForLog("never logged", 1);
  const e2e::Shot list = run.Screenshot("e2e-record-01-recorded-files.png");
  const size_t load = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const size_t playing = run.WaitForLog("RECORD Shooting Shot", 120, load);
  ASSERT_NE(playing, std::string::npos) << "the recording never played a shot: " << list.path;
  EXPECT_EQ(run.Log().find("Can't Load Recorded File", load), std::string::npos);

  // The shot's animation runs on the table: the balls move between pictures,
  // and the replayed shot is judged again as the push it was.
  const e2e::Shot first = run.Screenshot("e2e-record-02-replay.png");
  run.WaitForLog("never logged", 1);
  const e2e::Shot later = run.Screenshot("e2e-record-03-replay-later.png");
  EXPECT_GT(Differing(first, later), 50) << "nothing moved: " << first.path << " " << later.path;
  EXPECT_GT(later.Count(0.0, 0.0, 1.0, 1.0, Cloth), later.width * later.height / 20) << later.path;
  EXPECT_NE(run.WaitForLog("Game::ProcessShotResult - result 7", 180, playing), std::string::npos)
      << "the replayed push was not judged as one";
  EXPECT_GE(Count(run.Log(), "RECORD Shooting Shot", load), 1u);
}

}  // namespace
