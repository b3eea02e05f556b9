// The "Game" chat tab as a player meets it offline: Ctrl+I turns the shot
// information on, the tab opens below the table with its line, and the table
// view makes room for it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The chat's 2-pixel rules (C6AC4D).
bool Rule(uint32_t p) {
  return Red(p) > 0xB6 && Red(p) < 0xD6 && Green(p) > 0x9C && Green(p) < 0xBC && Blue(p) > 0x3D &&
         Blue(p) < 0x5D;
}
// The acknowledgement colour of the line (E0D000).
bool AckText(uint32_t p) {
  return Red(p) > 0x90 && Green(p) > 0x80 && Blue(p) < 0x60 && Red(p) > Blue(p) + 60;
}

// The rows (from the bottom) that are rule-coloured across most of the width.
std::vector<int> RuleRows(const e2e::Shot& shot) {
  std::vector<int> rows;
  for (int y = shot.height - 1; y >= shot.height / 2; --y) {
    int n = 0;
    for (int x = 0; x < shot.width; ++x) n += Rule(shot.At(x, y)) ? 1 : 0;
    if (n > shot.width * 9 / 10) rows.push_back(y);
  }
  return rows;
}

// The legend's blue "Mode" box at the left: its top row, -1 when not found.
int ModeBoxTop(const e2e::Shot& shot) {
  auto blue = [](uint32_t p) { return Blue(p) > 150 && Blue(p) > Red(p) + 80 && Blue(p) > Green(p) + 40; };
  for (int y = shot.height / 2; y < shot.height; ++y)
    if (shot.Count(0.0, (double)y / shot.height, 0.1, (double)(y + 1) / shot.height, blue) > shot.width / 100)
      return y;
  return -1;
}

TEST(GameChatRun, ShotInformationOpensTheGameTabBelowTheTable) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-game-chat-message.log"};
  size_t at = OpenQuickPlaySetup(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);
  // "Practice by Myself": the shot information is there for a player alone.
  for (int i = 0; i < 2; ++i) {
    run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
    run.WaitForLog("never logged", 1);
  }
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos);
  run.WaitForLog("never logged", 6);
  // A player practising alone starts with the shot information on: the tab
  // shows below the table with its line.
  const e2e::Shot shown = run.Screenshot("e2e-game-chat-1-shown.png");
  ASSERT_FALSE(shown.pixels.empty());
  std::vector<int> rows = RuleRows(shown);
  // The message area's top rule, two rows (the bottom one lies just below the window).
  ASSERT_GE(rows.size(), 2u) << shown.path;
  const int topRule = rows.back();
  EXPECT_GT(topRule, shown.height * 2 / 3) << shown.path;
  EXPECT_LT(topRule, shown.height - 20) << shown.path;
  const double top = (double)topRule / shown.height, below = (double)(topRule + 3) / shown.height;
  EXPECT_GT(shown.Count(0.0, below, 0.5, 1.0, AckText), 40) << "the line: " << shown.path;
  EXPECT_GT(shown.Count(0.0, 0.0, 1.0, top, Cloth), shown.width * shown.height / 10) << shown.path;
  // Nothing of the table is drawn below the rule: the view ends above it.
  EXPECT_EQ(shown.Count(0.0, top + 4.0 / shown.height, 1.0, 1.0, Cloth), 0) << shown.path;

  // Ctrl+I hides the tab and the table takes the whole window back.
  run.Key("i", true);
  run.WaitForLog("never logged", 4);
  const e2e::Shot hidden = run.Screenshot("e2e-game-chat-2-hidden.png");
  EXPECT_TRUE(RuleRows(hidden).empty()) << hidden.path;
  EXPECT_GT(hidden.Count(0.0, top, 1.0, 1.0, Cloth), 0) << hidden.path;
  // The legend comes back down to the window's bottom with the tab gone.
  const int legendOverTab = ModeBoxTop(shown), legendAlone = ModeBoxTop(hidden);
  ASSERT_GT(legendOverTab, 0) << shown.path;
  EXPECT_LT(legendOverTab, topRule) << shown.path;
  EXPECT_GT(legendAlone, topRule) << "the legend stayed where the tab pushed it: " << hidden.path;
  EXPECT_GT(legendAlone, shown.height - 40) << hidden.path;

  // And once more shows it, with the new line under the first.
  run.Key("i", true);
  run.WaitForLog("never logged", 4);
  const e2e::Shot again = run.Screenshot("e2e-game-chat-3-again.png");
  rows = RuleRows(again);
  ASSERT_GE(rows.size(), 2u) << again.path;
  EXPECT_EQ(rows.back(), topRule) << again.path;
  EXPECT_GT(again.Count(0.0, below, 0.5, 1.0, AckText), shown.Count(0.0, below, 0.5, 1.0, AckText) * 3 / 2)
      << "two lines: " << again.path;
  // The status display's legend stands above the chat, not under it.
  EXPECT_GT(again.Count(0.0, top - 0.1, 1.0, top, Bright), 50) << again.path;
  EXPECT_EQ(ModeBoxTop(again), legendOverTab) << again.path;
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
