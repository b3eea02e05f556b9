// The preferences as a player keeps them between starts: settings and key
// bindings changed in the first run come back in the second, which is no first
// run (no graphics test, no mouse calibration), on the file the real close wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

// The settings dialog's controls, in the fractions of the 1,024 x 768 layout.
constexpr int kSettingsRow = 4, kHelpRow = 8;
constexpr double kGraphicsTabX = 167 / kLayoutWidth, kGraphicsTabY = 139 / kLayoutHeight;
constexpr double kKeyMapTabX = 167 / kLayoutWidth, kKeyMapTabY = 367 / kLayoutHeight;
constexpr double kFpsMoreX = 644 / kLayoutWidth, kFpsMoreY = 407 / kLayoutHeight;
constexpr double kUndoRowX = 449 / kLayoutWidth, kUndoRowY = 340 / kLayoutHeight;
constexpr double kSettingsOkX = 867 / kLayoutWidth, kSettingsOkY = 707 / kLayoutHeight;

// The store's lines by value name ("number \"FPS Limit\" 130" under "FPS Limit").
std::map<std::string, std::string> Values(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find('"'), b = line.find('"', a + 1);
    if (a != std::string::npos && b != std::string::npos) out[line.substr(a + 1, b - a - 1)] = line;
  }
  return out;
}

int KeysBoundTo(const std::string& keymapLine, int code) {
  const std::string hex = keymapLine.substr(keymapLine.rfind(' ') + 1);
  int n = 0;
  for (size_t i = 4; i + 4 <= hex.size(); i += 4)
    n +=
        std::stoi(hex.substr(i, 2), nullptr, 16) + 256 * std::stoi(hex.substr(i + 2, 2), nullptr, 16) == code;
  return n;
}

TEST(PreferencesRun, ASecondStartReadsBackEverythingTheFirstCloseWrote) {
  // The desktop's opener stands in as a script that notes the page and finds
  // nothing to show it with.
  rhtest::TempDir bin;
  rhtest::WriteWholeFile(bin.str() + "/xdg-open",
                         "#!/bin/sh\nprintf '%s' \"$1\" > '" + bin.str() + "/given'\nexit 3\n");
  chmod((bin.str() + "/xdg-open").c_str(), 0755);
  rhtest::ScopedEnv env;
  const char* path = std::getenv("PATH");
  env.Set("PATH", bin.str() + ":" + (path ? path : "/usr/bin:/bin"));

  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  ASSERT_TRUE(run.Start({"-debug5"}));
  {
    SaveLog saveLog{run, "e2e-prefs-first-run.log"};
    ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
    ASSERT_TRUE(run.FindWindow());
    const Layout l(run);
    AnswerFirstStart(run, l);
    // One step up on the frame-rate limit, and the key K for the Undo row.
    run.Click(l.X(0.5), l.Y(MenuRowCentre(kSettingsRow)));
    run.WaitForLog("never logged", 3);
    run.Click(l.X(kGraphicsTabX), l.Y(kGraphicsTabY));
    run.WaitForLog("never logged", 2);
    run.Click(l.X(kFpsMoreX), l.Y(kFpsMoreY));
    run.Click(l.X(kKeyMapTabX), l.Y(kKeyMapTabY));
    run.WaitForLog("never logged", 2);
    run.Click(l.X(kUndoRowX), l.Y(kUndoRowY));
    run.Key("k");
    run.WaitForLog("never logged", 1);
    run.Screenshot("e2e-prefs-key-page.png");
    run.Click(l.X(kSettingsOkX), l.Y(kSettingsOkY));
    run.WaitForLog("never logged", 2);
    run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
    ASSERT_EQ(run.Wait(90), 0);
  }
  const std::string first = rhtest::ReadWholeFile(run.PreferencesFile());
  const std::map<std::string, std::string> written = Values(first);
  EXPECT_EQ(written.count("Remote Game"), 1u) << first;
  EXPECT_EQ(written.count("User Views"), 1u);
  EXPECT_EQ(written.count("View Distance"), 1u);
  ASSERT_EQ(written.count("FPS Limit"), 1u);
  EXPECT_EQ(written.at("FPS Limit"), "number \"FPS Limit\" 130");
  ASSERT_EQ(written.count("Keymap"), 1u);
  EXPECT_EQ(KeysBoundTo(written.at("Keymap"), 'K'), 1) << written.at("Keymap");
  EXPECT_NE(written.at("Mouse Stroke Sensitivity"), "number \"Mouse Stroke Sensitivity\" 50")
      << "the calibration stored nothing";

  // The second start: the log from here on is its own.
  std::filesystem::remove(run.DataFolder() + "/message.log");
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-prefs-second-run.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  run.WaitForLog("never logged", 3);
  const std::string log = run.Log();
  EXPECT_EQ(log.find("Mouse Calibration"), std::string::npos) << "the calibration was offered again";
  EXPECT_EQ(log.find("GPF "), std::string::npos) << "the graphics test ran again";
  EXPECT_EQ(log.find("registry field missing"), std::string::npos) << "a value the close wrote was not read";

  // Help on the main menu: the manual as an HTML page; nothing shows it, and a box says where it is.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kHelpRow)));
  EXPECT_NE(run.WaitForLog("could not be opened", 20), std::string::npos);
  const std::string given = rhtest::ReadWholeFile(bin.str() + "/given");
  EXPECT_EQ(given, run.DataFolder() + "/help/re4zovu.html");
  EXPECT_EQ(rhtest::ReadWholeFile(given).rfind("<!DOCTYPE html>", 0), 0u);
  const e2e::Shot box = WaitForBox(run, l, "e2e-prefs-help-box.png");
  EXPECT_GT(
      box.Count(l.X(kBoxTitleLeft), l.Y(kBoxTitleTop), l.X(kBoxTitleRight), l.Y(kBoxTitleBottom), Bright),
      150)
      << "no box: " << box.path;
  run.Key("Return");
  run.WaitForLog("never logged", 2);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  ASSERT_EQ(run.Wait(90), 0);

  // Every value came back: the second close writes what the first did.
  const std::map<std::string, std::string> again = Values(rhtest::ReadWholeFile(run.PreferencesFile()));
  for (const auto& [name, line] : written) {
    auto it = again.find(name);
    EXPECT_TRUE(it != again.end() && it->second == line)
        << name << ": first close " << line << ", second close " << (it == again.end() ? "none" : it->second);
  }
}

}  // namespace
