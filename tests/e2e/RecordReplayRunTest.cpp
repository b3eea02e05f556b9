// A 9-Ball match of two people recorded from its keys: after the break the
// next shot is pushed out and judged as a push (or as the foul it made); the
// recording, found in Load Game's recorded files by the name the game gave
// it, plays its shots again on the table and each is judged as it was. A screenshot on the way lands in the
// screenshots folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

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

// The judgements of the shots logged between the offsets.
std::vector<std::string> Judged(const std::string& log, size_t from, size_t to) {
  static const std::string kJudged = "Game::ProcessShotResult - result ";
  std::vector<std::string> lines;
  for (size_t at = log.find(kJudged, from); at != std::string::npos && at < to;
       at = log.find(kJudged, at + 1))
    lines.push_back(log.substr(at, log.find('\n', at) - at));
  return lines;
}

TEST(RecordReplayRun, APushOutIsRecordedAndTheRecordingPlaysItsShotsAgain) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-record-message.log"};
  ASSERT_NE(OpenQuickPlaySetup(run), std::string::npos);
  const Layout l(run);
  run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
  run.WaitForLog("never logged", 1);
  run.Screenshot("e2e-record-00-setup.png");
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const size_t matchStart = run.WaitForLog("GameProc::NewGame - game type 2", 120);
  ASSERT_NE(matchStart, std::string::npos);
  run.WaitForLog("never logged", 5);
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

  // The break, then Push Out (Ctrl+P) and a shot: judged as a push (result 7)
  // without a foul; a push that fouls is the foul (result 3).
  e2e::Shot aim, flight;
  ASSERT_TRUE(PlayShot(run, 0, matchStart, &aim, &flight)) << "the break was never taken";
  ASSERT_NE(run.WaitForLog("Game::ProcessShotResult - result ", 120, matchStart), std::string::npos);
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
  bool shot = false;
  for (int attempt = 0; attempt < 20 && !shot; ++attempt) shot = PlayShot(run, 1, matchStart, &aim, &flight);
  ASSERT_TRUE(shot) << "the player's push shot was never taken";
  const size_t judged = run.WaitForLog("Game::ProcessShotResult - result ", 120, pushed);
  ASSERT_NE(judged, std::string::npos);
  const std::string log = run.Log();
  const std::string line = log.substr(judged, log.find('\n', judged) - judged);
  EXPECT_TRUE(line.rfind("7, detail 0,", 0) == 0 ||
              (line.rfind("3, ", 0) == 0 && line.find("detail 0,") == std::string::npos))
      << line;
  // A push that stands leaves the other player the choice: he plays the table.
  if (line.rfind("7, ", 0) == 0) {
    bool answered = false;
    for (int look = 0; look < 20 && !answered; ++look) {
      run.WaitForLog("never logged", 1);
      answered = AnswerPlayChoice(run);
    }
    EXPECT_TRUE(answered) << "no play-or-pass choice after the push out";
  }

  // Stop Recording (Ctrl+8), answered Yes: the file is closed.
  ASSERT_NE(PressWhenAvailable(run, "8", 568, 84, "Recording - Do you want to stop the recording?"),
            std::string::npos);
  run.Key("Return");
  const size_t closed = run.WaitForLog("Record_Save - RECORD_SAVE_EOF", 30, judged);
  ASSERT_NE(closed, std::string::npos);
  const std::vector<std::string> played = Judged(run.Log(), matchStart, closed);
  ASSERT_EQ(played.size(), 2u);
  const std::string recording = FindEnding(run.DocumentsFolder(), ".rhr");
  ASSERT_FALSE(recording.empty()) << "no recording under " << run.DocumentsFolder();
  // Named by the game: the game, the players and the time.
  EXPECT_EQ(std::filesystem::path(recording).filename().string().rfind("9-Ball, Player 1 vs Player 2, ", 0),
            0u)
      << recording;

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
  ASSERT_NE(run.WaitForLog("FILE POSITIONS", 60, load), std::string::npos) << "the recording never opened";
  run.WaitForLog("never logged", 5);
  run.Screenshot("e2e-record-02-opened.png");
  // The playback waits on its bar: the mouse drives the cursor over it, and Play starts it.
  size_t playing = std::string::npos;
  for (int attempt = 0; attempt < 4 && playing == std::string::npos; ++attempt) {
    run.MoveTo(l.X(kRecordPlayX) - 0.02, l.Y(kRecordPlayY));
    run.WaitForLog("never logged", 1);
    run.Click(l.X(kRecordPlayX), l.Y(kRecordPlayY));
    playing = run.WaitForLog("RECORD Shooting Shot", 30, load);
    if (playing == std::string::npos) run.Key("Alt_L");
  }
  ASSERT_NE(playing, std::string::npos) << "the recording never played a shot: " << list.path;
  EXPECT_EQ(run.Log().find("Can't Load Recorded File", load), std::string::npos);

  // The shot's animation runs on the table: the balls move between pictures,
  // and the replayed shots are judged again as they were.
  const e2e::Shot first = run.Screenshot("e2e-record-03-replay.png");
  run.WaitForLog("never logged", 1);
  const e2e::Shot later = run.Screenshot("e2e-record-04-replay-later.png");
  EXPECT_GT(Differing(first, later), 50) << "nothing moved: " << first.path << " " << later.path;
  EXPECT_GT(later.Count(0.0, 0.0, 1.0, 1.0, Cloth), later.width * later.height / 20) << later.path;
  const size_t ended = run.WaitForLog("Message box - Notice - The playback has ended", 240, playing);
  ASSERT_NE(ended, std::string::npos) << "the playback never came to its end";
  EXPECT_EQ(Judged(run.Log(), load, ended), played);
  run.Key("Return");

  // Opens the recording again from the main menu and starts it playing: the
  // log offset where it opened, or npos.
  auto playAgain = [&](const std::string& name, size_t since) {
    if (run.WaitForLog("OpenMainMenu - main menu open", 120, since) == std::string::npos)
      return std::string::npos;
    run.WaitForLog("never logged", 3);
    const size_t from = LoadFirstFileClicked(run, l, true);
    if (run.WaitForLog("FILE POSITIONS", 60, from) == std::string::npos) return std::string::npos;
    run.WaitForLog("never logged", 5);
    run.Screenshot(name);
    for (int attempt = 0; attempt < 4; ++attempt) {
      run.MoveTo(l.X(kRecordPlayX) - 0.02, l.Y(kRecordPlayY));
      run.WaitForLog("never logged", 1);
      run.Click(l.X(kRecordPlayX), l.Y(kRecordPlayY));
      if (run.WaitForLog("RECORDER_STATE_PLAY", 30, from) != std::string::npos) return from;
      run.Key("Alt_L");
    }
    return std::string::npos;
  };

  // The same recording with one byte of its second shot turned: the stroke's
  // aim past a unit vector. The playback ends on a box that says why (no shot
  // that never ends), and the game goes back to the menu.
  const std::string good = rhtest::ReadWholeFile(recording);
  std::string damaged = good;
  size_t shots = 0, pos = 8;
  while (pos + 4 <= damaged.size()) {
    const uint32_t head = uint8_t(damaged[pos]) | uint8_t(damaged[pos + 1]) << 8 |
                          uint8_t(damaged[pos + 2]) << 16 | uint32_t(uint8_t(damaged[pos + 3])) << 24;
    if (head >> 24 == 2 && ++shots == 2) {
      const size_t aimHighByte = pos + 4 + 22 * 44 + 16 + 3;
      damaged[aimHighByte] = char(damaged[aimHighByte] ^ 0xFF);
      break;
    }
    if ((head & 0xFFFFFF) < 4) break;
    pos += head & 0xFFFFFF;
  }
  ASSERT_EQ(shots, 2u) << "the recording holds no second shot";
  rhtest::WriteWholeFile(recording, damaged);
  const size_t damagedPlay = playAgain("e2e-record-05-damaged-opened.png", ended);
  ASSERT_NE(damagedPlay, std::string::npos) << "the damaged recording never played";
  const size_t told = run.WaitForLog(
      "Message box - Notice - The recording is damaged: the playback has ended", 240, damagedPlay);
  ASSERT_NE(told, std::string::npos) << "the damaged shot was not told";
  EXPECT_NE(run.Log().find("a stroke no cue gives", damagedPlay), std::string::npos);
  run.Screenshot("e2e-record-06-damaged-told.png");
  run.Key("Return");

  // The in-game menu's Quit Playback, answered Yes, ends a playback midway.
  rhtest::WriteWholeFile(recording, good);
  const size_t again = playAgain("e2e-record-07-opened-again.png", told);
  ASSERT_NE(again, std::string::npos) << "the recording never played again";
  g_boxesSeen = run.Log().size();
  std::vector<std::pair<int, int>> rows;
  for (int attempt = 0; attempt < 10 && rows.size() < 5; ++attempt) {
    run.Key("Escape");
    e2e::Shot shot;
    ShowsWithin(
        run, "e2e-record-08-menu.png", 10, [](const e2e::Shot& s) { return MenuItemRows(s).size() >= 5; },
        &shot);
    rows = MenuItemRows(shot);
  }
  ASSERT_GE(rows.size(), 5u) << "no in-game menu over the playback";
  const size_t asking = run.Log().size();
  const double y = (rows[rows.size() - 2].first + rows[rows.size() - 2].second) / 2.0 / run.WindowHeight();
  run.MoveTo(0.45, y - 0.01);
  run.Click(0.5, y);
  ASSERT_NE(run.WaitForLog("Message box - Quit Playback", 60, asking), std::string::npos);
  run.Key("Return");
  EXPECT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, asking), std::string::npos)
      << "Quit Playback did not end the playback";
  EXPECT_EQ(run.Log().find("The playback has ended", asking), std::string::npos);
  run.Screenshot("e2e-record-09-menu-after-quit.png");
}

}  // namespace
