// The Pro Tour career as a player meets it in the running program: a new
// career from the main menu, its first tour, the schedule's events until one
// draws the player, the bracket's Play, a stroke and the games resigned to
// the end of the match; the career's games and shots are counted under the
// profile's own player in the players file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "profiles/players/UIDatabase.h"
#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

constexpr int kProTourRow = 1;
// The training offer's Skip.
constexpr double kSkipX = 0.2212 + 0.30, kOfferButtonsY = 0.192 + 0.56;
// The screens' buttons (pixels of 1,024 x 768): the careers list's New
// Career, the first tour's Play Tour, the schedule's Play Next Event and the
// bracket's Play.
constexpr double kNewCareerX = 401 / kLayoutWidth, kNewCareerY = 570 / kLayoutHeight;
constexpr double kPlayTourX = 899 / kLayoutWidth, kPlayTourY = 709 / kLayoutHeight;
constexpr double kNextEventX = 877 / kLayoutWidth, kNextEventY = 709 / kLayoutHeight;
constexpr double kBracketPlayX = 947 / kLayoutWidth, kBracketPlayY = 739 / kLayoutHeight;
// The new profile's nickname field and OK.
constexpr double kNicknameX = 21000 / 65536.0, kNicknameY = 16200 / 65536.0;

void Type(e2e::ProgramRun& run, const std::string& word) {
  for (char c : word) {
    const char key[2] = {c, 0};
    run.Key(key);
  }
}

// The last screen state the Pro Tour logged after the offset: 1 the
// schedule, 2 the bracket, 3 the match; -1 none.
int ScreenState(const e2e::ProgramRun& run, size_t from) {
  const std::string log = run.Log();
  const std::string line = "ProTour::SetProTourUIToState - state = ";
  const size_t at = log.rfind(line);
  if (at == std::string::npos || at < from) return -1;
  return std::atoi(log.c_str() + at + line.size());
}

TEST(ProTourCareerRun, ANewCareersMatchIsCountedUnderTheProfilesOwnPlayer) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-protour-message.log"};
  size_t from = run.WaitForLog("OpenMainMenu - main menu open", 180);
  ASSERT_NE(from, std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  Settled(run, "e2e-protour-01-menu.png", 5);

  // Pro Tour Career Play: the offer skipped, New Career, a nickname, OK.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kProTourRow)));
  if (run.WaitForLog("gwTrain - the training offer is open", 20, from) != std::string::npos) {
    run.WaitForLog("never logged", 2);
    run.Click(l.X(kSkipX), l.Y(kOfferButtonsY));
    ASSERT_NE(run.WaitForLog("gwTrain - Skip to Pro Tour Career Play", 20, from), std::string::npos);
  }
  Settled(run, "e2e-protour-02-careers.png", 5);
  run.Click(l.X(kNewCareerX), l.Y(kNewCareerY));
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kNicknameX), l.Y(kNicknameY));
  Type(run, "rover");
  Settled(run, "e2e-protour-03-new-profile.png", 3);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  Settled(run, "e2e-protour-04-first-tour.png", 5);
  run.Click(l.X(kPlayTourX), l.Y(kPlayTourY));

  // The schedule's events until one draws the player; its bracket's Play.
  size_t match = std::string::npos;
  size_t seen = run.Log().size();
  for (int step = 0; step < 60 && match == std::string::npos; ++step) {
    match = run.WaitForLog("ProTour::startProTourMatch - rover", 3, from);
    if (match != std::string::npos) break;
    const std::string log = run.Log();
    const size_t box = log.find("Message box - ", seen);
    if (box != std::string::npos) {
      seen = box + 14;
      run.WaitForLog("never logged", 1);
      run.Key("Return");
      continue;
    }
    const int state = ScreenState(run, from);
    if (state == 2)
      run.Click(l.X(kBracketPlayX), l.Y(kBracketPlayY));
    else
      run.Click(l.X(kNextEventX), l.Y(kNextEventY));
  }
  ASSERT_NE(match, std::string::npos) << "the player's match never started";
  ASSERT_NE(run.WaitForLog("gwLoading - the loading splash is gone", 90, match), std::string::npos);
  // (The event's room has a cloth of its own colour.)
  Settled(run, "e2e-protour-05-table.png", 5);

  // One stroke of the player's (the computer breaks and misses first), then every game resigned.
  e2e::Shot aim, flight;
  const bool shot = PlayShot(run, 1, match, &aim, &flight);
  auto over = [&] { return run.Log().find("Message box - MATCH OVER", match) != std::string::npos; };
  for (int game = 0; game < 20 && !over(); ++game) {
    const size_t asked = PressWhenAvailable(run, "r", 594, 26, "Confirmation - Resign Game?");
    if (asked == std::string::npos) break;
    WaitForBox(run, l, "e2e-protour-06-resign.png");
    run.Key("Return");
    run.WaitForLog("ProTour::Resign", 20, asked);
  }
  ASSERT_NE(run.WaitForLog("Message box - MATCH OVER", 120, match), std::string::npos) << "no match end";
  WaitForBox(run, l, "e2e-protour-07-match-over.png");

  // The players file: the profile's own player counted the games (and the
  // stroke); no second record was made for him.
  UIDatabase db;
  ASSERT_TRUE(ui_ReadInfoFile(&db, (run.DataFolder() + "/players.sts").c_str()));
  const UIPlayerInfo* rover = nullptr;
  int profilePlayers = 0;
  for (const auto& r : db.records) {
    if (r->kind != 4) continue;
    ++profilePlayers;
    if (std::string(r->name).rfind("rover", 0) == 0) rover = r.get();
  }
  EXPECT_EQ(profilePlayers, 1);
  ASSERT_NE(rover, nullptr) << "no record of the career's player";
  const UIStatBlock* block = rover->Block(rover->gameCode);
  ASSERT_NE(block, nullptr) << rover->gameCode;
  EXPECT_GE(block->v[STAT_GAMES_PLAYED], 1) << "the career's games were not counted";
  if (shot) {
    EXPECT_GE(block->v[STAT_SHOTS], 1) << "the player's stroke was not counted";
  }
  run.Key("Return");
}

}  // namespace
