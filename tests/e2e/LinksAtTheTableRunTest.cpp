// The real program taken to the table of a trick/set-up game (ball in hand)
// and of a snooker game (sight lines): every link it reached holds an
// implementation of its own (the program logs each at the first table of a
// game type), those are exactly the links of docs/links.md, and a ball moved
// in Move Mode carries the hand marker over the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

constexpr int kSnookerRow = 2, kSnooker = 15;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The links of the table: slots and links kept by their own setters alike.
std::set<std::string> LinksOfTheTable() {
  const std::string table = ReadFile(rhtest::SourceDir() + "/docs/links.md");
  std::set<std::string> links;
  const std::regex row(R"(\|\s*`(\w+)`\s*\|\s*[\w/.]+\.h\s*\|)");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
    links.insert((*it)[1]);
  return links;
}

// The program's report at the first table of that game type: none of its
// links empty, and they are the rows of docs/links.md.
void ExpectEveryLinkInstalled(const std::string& log, int gameType) {
  const std::string header = "Program - links at the first table of game type " + std::to_string(gameType);
  size_t from = log.find(header);
  while (from != std::string::npos && std::isdigit((unsigned char)log[from + header.size()]))
    from = log.find(header, from + 1);
  ASSERT_NE(from, std::string::npos) << "no link report at the table of game type " << gameType;
  const size_t to = log.find("Program - links at the first table", from + header.size());
  const std::string report = log.substr(from, to == std::string::npos ? std::string::npos : to - from);
  std::set<std::string> installed, empty;
  const std::regex line(R"(Program - link (\w+) (not )?installed)");
  for (auto it = std::sregex_iterator(report.begin(), report.end(), line); it != std::sregex_iterator(); ++it)
    ((*it)[2].matched ? empty : installed).insert((*it)[1]);
  for (const std::string& name : empty) ADD_FAILURE() << name << " not installed";
  const std::set<std::string> table = LinksOfTheTable();
  ASSERT_GT(table.size(), 40u);
  std::set<std::string> unlisted, missing;
  std::set_difference(installed.begin(), installed.end(), table.begin(), table.end(),
                      std::inserter(unlisted, unlisted.end()));
  std::set_difference(table.begin(), table.end(), installed.begin(), installed.end(),
                      std::inserter(missing, missing.end()));
  for (const std::string& name : unlisted)
    ADD_FAILURE() << name << " is installed but not a row of docs/links.md";
  for (const std::string& name : missing)
    ADD_FAILURE() << name << " is a row of docs/links.md but never installed";
}

// The marker's colour: pure green, nothing of the cloth's red and blue.
bool MarkerGreen(uint32_t p) { return Green(p) > 170 && Red(p) < 70 && Blue(p) < 70; }

TEST(LinksAtTheTableRun, EveryLinkIsInstalledAndTheHandMarkerShows) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-links-message.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  run.WaitForLog("never logged", 3);
  ClickQuickPlay(run, l);
  run.WaitForLog("never logged", 3);
  // From the computer opponent down to "Trick/Setup Shot".
  for (int i = 0; i < 3; ++i) {
    run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
    run.WaitForLog("never logged", 1);
  }
  size_t at = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(run.WaitForLog("Program - links at the first table", 60), std::string::npos)
      << "no link report at the table";
  ShowsWithin(run, "e2e-links-1-table.png", 60, [](const e2e::Shot& s) {
    return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 10;
  });
  ExpectEveryLinkInstalled(run.Log(), std::atoi(run.Log().c_str() + at));

  // Move Mode picks the ball nearest the view and moves it: the marker stands over it.
  const e2e::Shot before = Settled(run, "e2e-links-2-before-move.png", 20);
  EXPECT_LT(before.Count(0.0, 0.0, 1.0, 1.0, MarkerGreen), 20) << before.path;
  run.MoveTo(0.5, 0.5);
  run.KeyDown("m");
  run.WaitForLog("Control, key = 77", 10, at);
  for (int i = 0; i < 5; ++i) run.MoveBy(10, -8);
  const e2e::Shot moving = run.Screenshot("e2e-links-3-moving.png");
  run.KeyUp("m");
  ASSERT_FALSE(moving.pixels.empty());
  int n = 0, x0 = moving.width, x1 = -1, y0 = moving.height, y1 = -1;
  for (int y = 0; y < moving.height; ++y)
    for (int x = 0; x < moving.width; ++x)
      if (MarkerGreen(moving.At(x, y))) {
        ++n;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  EXPECT_GT(n, 20) << "no marker lines: " << moving.path;
  // One post and one cross over the table: a small figure, not a tint of the picture.
  EXPECT_LT(x1 - x0, moving.width / 3) << moving.path;
  EXPECT_LT(y1 - y0, moving.height / 3) << moving.path;
  run.Signal(15);
  run.Wait(60);
}

// Snooker against the computer: the table's sight lines ask the geometry link.
TEST(LinksAtTheTableRun, EveryLinkIsInstalledAtASnookerTable) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-links-snooker-message.log"};
  const size_t at = StartQuickGame(run, kSnookerRow, "e2e-links-snooker", 0, kSnooker);
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(run.WaitForLog("Program - links at the first table", 60), std::string::npos)
      << "no link report at the table";
  ShowsWithin(run, "e2e-links-snooker-table.png", 60, [](const e2e::Shot& s) {
    return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 10;
  });
  ExpectEveryLinkInstalled(run.Log(), kSnooker);
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
