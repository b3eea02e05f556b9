// The money career as a player meets it in the running program: a new career
// from the main menu, the map, the Garage, a match against the opponent the
// room opens with, the table drawn, the game resigned, the money box's OK
// clicked, and the room again with new players listed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "profiles/players/UIDatabase.h"
#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

constexpr int kMoneyCareerRow = 2;
// The careers list's New Career; the new profile's nickname field and OK.
constexpr double kNewCareerX = 53500 / 65536.0, kNewCareerY = 18800 / 65536.0;
constexpr double kNicknameX = 21000 / 65536.0, kNicknameY = 16200 / 65536.0;
constexpr double kProfileOkX = kSetupOkX, kProfileOkY = kSetupOkY;
// The map's Garage plaque (pixels of 1,024 x 768) and its Enter button.
constexpr double kGarageX = 144 / kLayoutWidth, kGarageY = 492 / kLayoutHeight;
constexpr double kEnterX = 54000 / 65536.0, kEnterY = 52240 / 65536.0;
// The room's OK and its players' list.
constexpr double kRoomOkX = 48250 / 65536.0, kRoomOkY = 60500 / 65536.0;
constexpr double kSecondRowY = 235 / kLayoutHeight;
constexpr double kListLeft = 2000 / 65536.0, kListTop = 16900 / 65536.0, kListRight = 42000 / 65536.0,
                 kListBottom = 51800 / 65536.0;
// The centred message box's one answer, at its lower right.
constexpr double kBoxOkX = 777 / kLayoutWidth, kBoxOkY = 519 / kLayoutHeight;

// Rows of white text in the list: runs of rows holding bright pixels.
int TextRows(const e2e::Shot& shot, const Layout& l) {
  int rows = 0, empty = 4;
  for (int y = (int)(l.Y(kListTop) * shot.height); y < (int)(l.Y(kListBottom) * shot.height); ++y) {
    int bright = 0;
    for (int x = (int)(l.X(kListLeft) * shot.width); x < (int)(l.X(kListRight) * shot.width); ++x)
      bright += Bright(shot.At(x, y)) ? 1 : 0;
    if (bright < 2) {
      ++empty;
      continue;
    }
    if (empty >= 4) ++rows;
    empty = 0;
  }
  return rows;
}

// Types a word into the field that has the keys.
void Type(e2e::ProgramRun& run, const std::string& word) {
  for (char c : word) {
    const char key[2] = {c, 0};
    run.Key(key);
  }
}

TEST(MoneyCareerRun, AMatchFromTheGarageReachesTheTableAndTheRoomFillsAgain) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-career-message.log"};
  size_t from = run.WaitForLog("OpenMainMenu - main menu open", 180);
  ASSERT_NE(from, std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  Settled(run, "e2e-career-01-menu.png", 5);

  // Zararor Career Play: the training offer passed, the careers list, New Career.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kMoneyCareerRow)));
  e2e::PassTrainingOffer(run, from, l.sx, l.sy);
  from = run.WaitForLog("gwCareerManager - the careers list is open", 30, from);
  ASSERT_NE(from, std::string::npos);
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kNewCareerX), l.Y(kNewCareerY));
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kNicknameX), l.Y(kNicknameY));
  Type(run, "walker");
  Settled(run, "e2e-career-02-new-profile.png", 3);
  run.Click(l.X(kProfileOkX), l.Y(kProfileOkY));

  // The intro movie plays; Escape ends it and the map opens.
  if (run.WaitForLog("MoviePlayer::PlayerInit - done", 30, from) != std::string::npos) {
    run.WaitForLog("never logged", 3);
    run.Key("Escape");
  }
  from = run.WaitForLog("gwCareerPlay - the career map is open", 120, from);
  ASSERT_NE(from, std::string::npos) << "no career map";
  Settled(run, "e2e-career-03-map.png", 5);
  run.Click(l.X(kGarageX), l.Y(kGarageY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kEnterX), l.Y(kEnterY));
  from = run.WaitForLog("gwCareerRoom - Garage is open with ", 30, from);
  ASSERT_NE(from, std::string::npos) << "the Garage did not open";
  const e2e::Shot room = Settled(run, "e2e-career-04-room.png", 5);
  EXPECT_GE(TextRows(room, l), 2) << room.path;

  // OK on the boss the room opens with, whom the starting wallet cannot pay: he says so.
  run.Click(l.X(kRoomOkX), l.Y(kRoomOkY));
  const size_t refused = run.WaitForLog("Message box - Chalky Badger Says - ", 30, from);
  ASSERT_NE(refused, std::string::npos) << "OK on the first row did nothing";
  run.WaitForLog("never logged", 1);
  run.Key("Return");
  // The second row, and OK: the match starts, the splash comes and goes, the table is drawn.
  run.Click(l.X(0.15), l.Y(kSecondRowY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kRoomOkX), l.Y(kRoomOkY));
  const size_t match = run.WaitForLog("GameProc::NewGame - game type", 120, refused);
  ASSERT_NE(match, std::string::npos) << "no match started";
  EXPECT_NE(run.WaitForLog("gwLoading - the loading splash is gone", 60, refused), std::string::npos)
      << "the loading splash stayed";
  e2e::Shot table;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-career-05-table.png", 60,
      [&](const e2e::Shot& s) {
        return DifferingIn(room, s, l.X(kListLeft), l.Y(kListTop), l.X(kListRight), l.Y(kListBottom)) >
                   s.width * s.height / 8 &&
               s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 20;
      },
      &table))
      << "the table was never drawn: " << table.path;

  // Every game resigned until the race is lost; then the money box, its OK clicked.
  auto lost = [&] { return run.Log().find("Career box - Lost Money!", match) != std::string::npos; };
  for (int game = 0; game < 6 && !lost(); ++game) {
    const size_t asked = PressWhenAvailable(run, "r", 594, 26, "Confirmation - Resign Game?");
    if (asked == std::string::npos) break;
    WaitForBox(run, l, "e2e-career-06-resign.png");
    run.Key("Return");
    run.WaitForLog("Career box - Lost Money!", 10, asked);
  }
  const size_t box = run.WaitForLog("Career box - Lost Money!", 180, match);
  ASSERT_NE(box, std::string::npos) << "no money box";
  const e2e::Shot money = WaitForBox(run, l, "e2e-career-07-money-box.png");
  run.Click(l.X(kBoxOkX), l.Y(kBoxOkY));
  const size_t closed = run.WaitForLog("gwCareerMsgBox - closed", 30, box);
  ASSERT_NE(closed, std::string::npos) << "the money box's OK did nothing";
  // The boxes below it (the rival's found money) answered; then the room again, with new players listed.
  size_t again = std::string::npos;
  for (int look = 0; look < 10 && again == std::string::npos; ++look) {
    again = run.WaitForLog("gwCareerRoom - Garage is open with ", 5, closed);
    if (again == std::string::npos) run.Key("Return");
  }
  ASSERT_NE(again, std::string::npos) << "the room did not open again";
  const std::string log = run.Log();
  EXPECT_GT(std::atoi(log.c_str() + again), 0) << "no players listed";
  const e2e::Shot roomAgain = ChangedAndSettled(run, money, 5000, "e2e-career-09-room-again.png");
  EXPECT_GE(TextRows(roomAgain, l), 2) << roomAgain.path;

  // The career's games counted in the players file: the player's record of the career's game.
  UIDatabase db;
  ASSERT_TRUE(ui_ReadInfoFile(&db, (run.DataFolder() + "/players.sts").c_str()));
  const UIPlayerInfo* walker = nullptr;
  for (const auto& r : db.records)
    if (std::string(r->name).find("walker") != std::string::npos) walker = r.get();
  ASSERT_NE(walker, nullptr) << "no record of the career's player";
  const UIStatBlock* block = walker->Block(walker->gameCode);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(block->v[STAT_GAMES_PLAYED], 1) << "the career's games were not counted";
}

}  // namespace
