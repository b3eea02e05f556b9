// The money career as a player meets it in the running program: a new career
// from the main menu, the map, the Garage, a match against the opponent the
// room opens with, the table drawn, the game resigned, the money box's OK
// clicked, and the room again with new players listed.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "careers/hustler/CareerPlay.h"
#include "match/record/MatchStateRecord.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/profile/PlayerProfile.h"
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
// The map's Cue Shop plaque; the shop's first cue row and its Buy.
constexpr double kCueShopX = 519 / kLayoutWidth, kCueShopY = 617 / kLayoutHeight;
constexpr double kFirstCueY = (23040 + 1900) / 65536.0;
constexpr double kBuyX = (42000 + 50256) / 2 / 65536.0, kBuyY = (58496 + 62506) / 2 / 65536.0;
// The room's OK and its players' list.
constexpr double kRoomOkX = 48250 / 65536.0, kRoomOkY = 60500 / 65536.0;
constexpr double kSecondRowY = 235 / kLayoutHeight;
constexpr double kListLeft = 2000 / 65536.0, kListTop = 16900 / 65536.0, kListRight = 42000 / 65536.0,
                 kListBottom = 51800 / 65536.0;
// The careers list's Load.
constexpr double kLoadX = (42000 + 50256) / 2 / 65536.0, kLoadY = (58496 + 62506) / 2 / 65536.0;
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

// From the main menu (open since log offset from) to a new career's map:
// Zararor Career Play, the training offer passed, New Career, the nickname
// typed, OK, the intro movie ended by Escape. The map's log offset, or npos.
size_t NewCareerToTheMap(e2e::ProgramRun& run, const Layout& l, size_t from) {
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kMoneyCareerRow)));
  e2e::PassTrainingOffer(run, from, l.sx, l.sy);
  from = run.WaitForLog("gwCareerManager - the careers list is open", 30, from);
  if (from == std::string::npos) return from;
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kNewCareerX), l.Y(kNewCareerY));
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kNicknameX), l.Y(kNicknameY));
  Type(run, "walker");
  Settled(run, "e2e-career-02-new-profile.png", 3);
  run.Click(l.X(kProfileOkX), l.Y(kProfileOkY));
  if (run.WaitForLog("MoviePlayer::PlayerInit - done", 30, from) != std::string::npos) {
    run.WaitForLog("never logged", 3);
    run.Key("Escape");
  }
  return run.WaitForLog("gwCareerPlay - the career map is open", 120, from);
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

  from = NewCareerToTheMap(run, l, from);
  ASSERT_NE(from, std::string::npos) << "no career map";
  Settled(run, "e2e-career-03-map.png", 5);
  run.Click(l.X(kGarageX), l.Y(kGarageY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kEnterX), l.Y(kEnterY));
  from = run.WaitForLog("gwCareerRoom - Garage is open with ", 30, from);
  ASSERT_NE(from, std::string::npos) << "the Garage did not open";
  const e2e::Shot room = Settled(run, "e2e-career-04-room.png", 5);
  EXPECT_GE(TextRows(room, l), 2) << room.path;
  // The list's dark blue panel reaches down to its lower arrow, by the rank and wallet bar.
  auto panel = [](uint32_t p) { return Blue(p) > Red(p) + 8 && Blue(p) >= Green(p); };
  const double x0 = l.X(kListLeft + 0.02), x1 = l.X(kListRight - 0.05), y0 = l.Y(0.55), y1 = l.Y(0.62);
  EXPECT_GT(room.Count(x0, y0, x1, y1, panel), 0.7 * (x1 - x0) * (y1 - y0) * room.width * room.height)
      << "the list's panel stops short of its foot: " << room.path;

  // OK on the boss the room opens with, whom the starting wallet cannot pay: he says so.
  run.Click(l.X(kRoomOkX), l.Y(kRoomOkY));
  const size_t refused = run.WaitForLog("Message box - Chalky Badger Says - ", 30, from);
  ASSERT_NE(refused, std::string::npos) << "OK on the first row did nothing";
  // The box stands over the room, not over a blank screen.
  ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-career-04-refusal.png"), l);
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

  // The status display names the opponent as the room listed him.
  {
    const std::string log = run.Log(), selected = "gwCareerRoom - \"";
    const size_t at = log.rfind(selected, match);
    ASSERT_NE(at, std::string::npos) << "the room logged no selected player";
    const size_t from = at + selected.size();
    const std::string nickname = log.substr(from, log.find('"', from) - from);
    EXPECT_NE(run.WaitForLog("gwStatus - player 2 is shown as \"" + nickname + "\"", 30, refused),
              std::string::npos)
        << "the match does not name " << nickname;
  }

  // Every game resigned until the race is lost; then the money box, its OK clicked.
  auto lost = [&] { return run.Log().find("Career box - Lost Money!", match) != std::string::npos; };
  // Only the match's own boxes are answered on the way (not the refusal before it).
  g_boxesSeen = match;
  for (int game = 0; game < 6 && !lost(); ++game) {
    const size_t asked = PressWhenAvailable(run, "r", 594, 26, "Confirmation - Resign Game?", false);
    if (asked == std::string::npos) break;
    WaitForBox(run, l, "e2e-career-06-resign.png");
    run.Key("Return");
    run.WaitForLog("Career box - Lost Money!", 10, asked);
  }
  const size_t box = run.WaitForLog("Career box - Lost Money!", 180, match);
  ASSERT_NE(box, std::string::npos) << "no money box";
  const e2e::Shot money = WaitForBox(run, l, "e2e-career-07-money-box.png");
  ExpectBoxOverTheTable(money, l);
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

// The career's profile file in the data folder, or "".
std::string ProfileFile(const e2e::ProgramRun& run) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(run.DataFolder(), ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".ppf") return it->path().string();
  return "";
}

CareerState StoredCareer(const std::string& profile) {
  CareerState state{};
  const std::string bytes = rhtest::ReadWholeFile(profile);
  if (bytes.size() >= (size_t)ppf::kCareerDataAt + sizeof state)
    std::memcpy(&state, bytes.data() + ppf::kCareerDataAt, sizeof state);
  return state;
}

void StoreCareer(const std::string& profile, const CareerState& state) {
  std::string bytes = rhtest::ReadWholeFile(profile);
  ASSERT_GE(bytes.size(), (size_t)ppf::kCareerDataAt + sizeof state);
  std::memcpy(&bytes[ppf::kCareerDataAt], &state, sizeof state);
  rhtest::WriteWholeFile(profile, bytes);
}

// Asks the program to close (as the desktop does) and waits for its end.
void Close(e2e::ProgramRun& run) {
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(120), 0) << "the program did not close";
}

// A started program's main menu: its log offset, or npos. The log of the run
// before goes first, so that only the new start's lines are waited on.
size_t ToTheMenu(e2e::ProgramRun& run) {
  std::error_code ec;
  std::filesystem::remove(run.DataFolder() + "/message.log", ec);
  if (!run.Start({"-debug5"})) return std::string::npos;
  const size_t menu = run.WaitForLog("OpenMainMenu - main menu open", 180);
  if (menu == std::string::npos || !run.FindWindow()) return std::string::npos;
  return menu;
}

// The careers list from the main menu, its first career loaded.
void LoadTheCareer(e2e::ProgramRun& run, const Layout& l, size_t from) {
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kMoneyCareerRow)));
  e2e::PassTrainingOffer(run, from, l.sx, l.sy);
  ASSERT_NE(run.WaitForLog("gwCareerManager - the careers list is open", 30, from), std::string::npos);
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kLoadX), l.Y(kLoadY));
}

// The boss's match of the stored career at its last game: the human one game
// short of the race and at the table, which holds the cue ball and the 9 and
// nothing else: the 9 a little before the mouth of a corner pocket, the cue
// ball just behind it on the line into the pocket, and that pocket on the side
// the player's view looks to (every view moved with the cue ball, unturned).
// Any stroke straight ahead drives the 9 along that line into the pocket.
void PrepareTheLastGame(const std::string& profile) {
  std::string bytes = rhtest::ReadWholeFile(profile);
  ASSERT_GE(bytes.size(), (size_t)ppf::kMatchStateAt + ppf::kMatchStateSize);
  MatchStateLink link;
  MatchStateRecord r;
  ASSERT_TRUE(DecodeMatchState(reinterpret_cast<const uint8_t*>(bytes.data()) + ppf::kMatchStateAt,
                               ppf::kMatchStateSize, MatchStateRecord{}, link, &r));
  ASSERT_EQ(r.gameType, 2) << "the career's game is 9-Ball";
  RecordBall& cue = r.balls[0];
  RecordBall& nine = r.balls[9];
  const CameraView& view = r.block.h_AimView[0];
  const double dx = cue.pos[0] - view.eye[0], dz = cue.pos[2] - view.eye[2];
  const double sx = dx < 0 ? -1.0 : 1.0, sz = dz < 0 ? -1.0 : 1.0;
  // The Garage's bar table: 78 by 39 inches of bed, balls of 2.25 inches.
  const double halfWidth = 19.5 / 1.125, halfLength = 39.0 / 1.125;
  const double ux = sx / std::sqrt(2.0), uz = sz / std::sqrt(2.0);
  const double nx = sx * (halfWidth - 2.2), nz = sz * (halfLength - 2.2);
  const double cx = nx - ux * 2.1, cz = nz - uz * 2.1;
  const double moveX = cx - cue.pos[0], moveZ = cz - cue.pos[2];
  const uint8_t onTable = cue.status;
  for (int i = 1; i < kRecordBalls; ++i) r.balls[i].status = BALL_OFF_TABLE;
  nine.status = onTable;
  nine.pos[0] = nx;
  nine.pos[1] = cue.pos[1];
  nine.pos[2] = nz;
  cue.pos[0] = cx;
  cue.pos[2] = cz;
  for (CameraView* v :
       {&r.block.h_AimView[0], &r.block.h_ShotView[0], &r.block.h_AimView[1], &r.block.h_ShotView[1]}) {
    v->eye[0] += moveX;
    v->eye[2] += moveZ;
  }
  r.cameraLookAt[0] += moveX;
  r.cameraLookAt[2] += moveZ;
  r.block.h_Shooter = 0;
  r.block.h_Flags = 0;
  r.block.h_GamesWon[0] = int16_t(r.block.h_MatchGoal - 1);
  r.block.h_GamesWon[1] = 0;
  r.block.h_ResultCode = 0;
  r.block.h_Pocketed = 0;
  std::string state(ppf::kMatchStateSize, '\0');
  ASSERT_NE(EncodeMatchState(r, reinterpret_cast<uint8_t*>(&state[0]), state.size()), 0u);
  bytes.replace(ppf::kMatchStateAt, ppf::kMatchStateSize, state);
  rhtest::WriteWholeFile(profile, bytes);
}

// The dots the loading splash's pale text shows after its word: runs of
// columns with pale lilac pixels along the text's lower half, right of
// "Loading" (which ends before x 0.455 of the layout).
bool SplashPale(uint32_t p) { return Red(p) > 180 && Green(p) > 165 && Blue(p) > 205; }

// Whether the splash's pale "Loading" is drawn yet: the log says the splash is
// up before the frame that draws it.
bool SplashDrawn(const e2e::Shot& shot, const Layout& l) {
  int pixels = 0;
  for (int x = (int)(l.X(0.29) * shot.width); x < (int)(l.X(0.455) * shot.width); ++x)
    for (int y = (int)(l.Y(0.70) * shot.height); y < (int)(l.Y(0.79) * shot.height); ++y)
      pixels += SplashPale(shot.At(x, y));
  return pixels > 100;
}

int SplashDots(const e2e::Shot& shot, const Layout& l) {
  auto pale = SplashPale;
  int dots = 0;
  bool inDot = false;
  for (int x = (int)(l.X(0.455) * shot.width); x < (int)(l.X(0.84) * shot.width); ++x) {
    bool any = false;
    for (int y = (int)(l.Y(0.73) * shot.height); y < (int)(l.Y(0.79) * shot.height) && !any; ++y)
      any = pale(shot.At(x, y));
    if (any && !inDot) ++dots;
    inDot = any;
  }
  return dots;
}

// The stroke key held and the cue drawn back and pushed through, the pointer
// moved only up and down: the aim stays as the view came. Whether it struck.
bool StrokeStraightAhead(e2e::ProgramRun& run, size_t from) {
  run.KeyDown("s");
  const size_t at = run.WaitForLog("Control, key = 83", 20, from);
  const size_t struck = at == std::string::npos ? std::string::npos : DrawCueUntilStruck(run, at, false);
  run.KeyUp("s");
  return struck != std::string::npos;
}

// A money career's boss beaten for the first time, as a player meets it: a
// career that can pay the Garage's boss, his match started from the room and
// put on hold with Ctrl+Q (no money changes hands: the match waits in the
// profile), the career loaded again at that match's last game, the 9 potted
// by a stroke, the "Won Money!" box's OK clicked, the Hawg Pen's movie played
// and the map again, the Hawg Pen open.
TEST(MoneyCareerRun, ABossBeatenPlaysTheRoomsMovieAfterTheBoxsOkAndTheMapFollows) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.FixClock(kComputerBreaksClock);

  // A new career, then money enough for the boss.
  size_t from = ToTheMenu(run);
  ASSERT_NE(from, std::string::npos) << run.Log();
  Layout l(run);
  {
    SaveLog saveLog{run, "e2e-boss-1-message.log"};
    ASSERT_NE(NewCareerToTheMap(run, l, from), std::string::npos) << "no career map";
    Close(run);
  }
  const std::string profile = ProfileFile(run);
  ASSERT_FALSE(profile.empty()) << "no career profile";
  CareerState state = StoredCareer(profile);
  ASSERT_EQ(state.wallet, 30);
  state.wallet = 5000;
  StoreCareer(profile, state);

  // The boss, whom the room opens with, and OK: his match. Ctrl+Q puts the career on hold.
  from = ToTheMenu(run);
  ASSERT_NE(from, std::string::npos) << run.Log();
  {
    SaveLog saveLog{run, "e2e-boss-2-message.log"};
    LoadTheCareer(run, l, from);
    from = run.WaitForLog("gwCareerPlay - the career map is open", 60, from);
    ASSERT_NE(from, std::string::npos) << "the loaded career opened no map";
    Settled(run, "e2e-boss-01-map.png", 5);
    run.Click(l.X(kGarageX), l.Y(kGarageY));
    run.WaitForLog("never logged", 1);
    run.Click(l.X(kEnterX), l.Y(kEnterY));
    from = run.WaitForLog("gwCareerRoom - Garage is open with ", 30, from);
    ASSERT_NE(from, std::string::npos) << "the Garage did not open";
    Settled(run, "e2e-boss-02-room.png", 5);
    run.Click(l.X(kRoomOkX), l.Y(kRoomOkY));
    const size_t match = run.WaitForLog("GameProc::NewGame - game type", 120, from);
    ASSERT_NE(match, std::string::npos) << "the boss's match did not start";
    ASSERT_NE(run.WaitForLog("gwLoading - the loading splash is gone", 60, match), std::string::npos);
    size_t menu = std::string::npos;
    for (int i = 0; i < 20 && menu == std::string::npos; ++i) {
      run.Key("q", true);
      menu = run.WaitForLog("OpenMainMenu - main menu open", 5, match);
    }
    ASSERT_NE(menu, std::string::npos) << "Ctrl+Q did not put the career on hold";
    EXPECT_EQ(run.Log().find("Are you sure you want to quit?", match), std::string::npos)
        << "putting the career on hold asks nothing";
    Settled(run, "e2e-boss-03-on-hold.png", 3);
    Close(run);
  }
  state = StoredCareer(profile);
  EXPECT_EQ(state.matchKind, 1) << "the boss's match waits in the profile";
  EXPECT_EQ(state.wallet, 5000) << "no money changes hands on a career put on hold";
  EXPECT_EQ(state.roomIndex, 0);
  ASSERT_GT(state.bet, 0);
  const int bet = state.bet;
  PrepareTheLastGame(profile);

  // Loaded again: the match at its last game; the stroke pots the 9 and wins it.
  from = ToTheMenu(run);
  ASSERT_NE(from, std::string::npos);
  SaveLog saveLog{run, "e2e-boss-3-message.log"};
  LoadTheCareer(run, l, from);
  // The loading splash while the table loads.
  const size_t splash = run.WaitForLog("gwLoading - the loading splash is up", 60, from);
  ASSERT_NE(splash, std::string::npos) << "no loading splash";
  for (int i = 0; i < 8; ++i) {
    const e2e::Shot s = run.Screenshot("e2e-boss-splash-" + std::to_string(i) + ".png");
    if (run.Log().find("gwLoading - the loading splash is gone", splash) != std::string::npos) break;
    if (!SplashDrawn(s, l)) continue;
    EXPECT_GE(SplashDots(s, l), 1) << "the splash's text lacks its dots: " << s.path;
  }
  const size_t resumed = run.WaitForLog("gwLoading - the loading splash is gone", 90, from);
  ASSERT_NE(resumed, std::string::npos) << "the stored match was not taken up";
  ASSERT_EQ(run.Log().find("could not be restored", from), std::string::npos);
  e2e::Shot aim;
  ASSERT_TRUE(ShowsWithin(
      run, "e2e-boss-04-last-game.png", 60,
      [&](const e2e::Shot& s) { return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 20; },
      &aim));
  run.WaitForLog("never logged", 3);
  ASSERT_TRUE(StrokeStraightAhead(run, resumed));
  const size_t box = run.WaitForLog("Career box - Won Money!", 120, resumed);
  ASSERT_NE(box, std::string::npos) << "the boss's match was not won";
  const e2e::Shot won = WaitForBox(run, l, "e2e-boss-05-won-money.png");
  ExpectBoxOverTheTable(won, l);
  run.Click(l.X(kBoxOkX), l.Y(kBoxOkY));
  const size_t closed = run.WaitForLog("gwCareerMsgBox - closed, its event 1 follows", 30, box);
  ASSERT_NE(closed, std::string::npos) << "the box's OK did nothing";
  const size_t movie = run.WaitForLog("hawgpen.mp4", 30, closed);
  ASSERT_NE(movie, std::string::npos) << "the room's movie did not play";
  EXPECT_NE(run.WaitForLog("MoviePlayer::PlayerInit - done", 30, closed), std::string::npos);
  run.Screenshot("e2e-boss-06-movie.png");
  size_t map = run.WaitForLog("gwCareerPlay - the career map is open", 10, movie);
  for (int i = 0; i < 5 && map == std::string::npos; ++i) {
    run.Key("Escape");
    map = run.WaitForLog("gwCareerPlay - the career map is open", 20, movie);
  }
  ASSERT_NE(map, std::string::npos) << "the map did not follow the movie";
  EXPECT_EQ(run.Log().find("gwCareerRoom - Garage is open with ", movie), std::string::npos)
      << "after a boss win the map alone";
  Settled(run, "e2e-boss-07-map.png", 5);
  state = StoredCareer(profile);
  EXPECT_EQ(state.wallet, 5000 + bet);
  EXPECT_EQ(state.roomIndex, -1);
  EXPECT_EQ(state.unlockedRooms & 2, 2) << "the Hawg Pen opens";
  EXPECT_EQ(state.beatenBosses & 1, 1);
  // The winning game and its stroke counted under the career's player.
  UIDatabase db;
  ASSERT_TRUE(ui_ReadInfoFile(&db, (run.DataFolder() + "/players.sts").c_str()));
  const UIPlayerInfo* walker = nullptr;
  for (const auto& r : db.records)
    if (r->kind == 4 && std::string(r->name).rfind("walker", 0) == 0) walker = r.get();
  ASSERT_NE(walker, nullptr);
  const UIStatBlock* block = walker->Block(walker->gameCode);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(block->v[STAT_GAMES_PLAYED], 1);
  EXPECT_GE(block->v[STAT_SHOTS], 1) << "the winning stroke was not counted";

  // The money won is the career's best money: in the high-score table and on
  // the store's leader board of the career's difficulty.
  const int best = 5000 + bet;
  const std::string scores = FindFile(run.DataFolder() + "/..", "scores.bin");
  ASSERT_FALSE(scores.empty()) << "no high-score table";
  const std::string table = rhtest::ReadWholeFile(scores);
  ASSERT_GE(table.size(), 8u + 140u);
  int32_t money = 0;
  std::memcpy(&money, table.data() + 8 + 128, 4);
  EXPECT_EQ(money, best) << "High Scores' Money Won";
  const char* const boards[5] = {"Zararor Easy", "Zararor Normal", "Zararor Hard", "Zararor Extra Hard",
                                 "Zararor Good Luck"};
  const std::string store = rhtest::ReadWholeFile(run.DataFolder() + "/store/user.txt");
  const std::string line = std::string("score ") + boards[state.difficulty % 5] + "\t";
  const size_t row = store.find(line);
  ASSERT_NE(row, std::string::npos) << "the leader board holds no score:\n" << store;
  const size_t score = store.find('\t', row + line.size());
  ASSERT_NE(score, std::string::npos);
  EXPECT_EQ(std::atoi(store.c_str() + score + 1), best) << store.substr(row, 80);

  // The Cue Shop from the map: the first play cue on offer bought with Buy and Yes.
  run.Click(l.X(kCueShopX), l.Y(kCueShopY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kEnterX), l.Y(kEnterY));
  run.WaitForLog("never logged", 3);
  Settled(run, "e2e-boss-08-shop.png", 2);
  run.Click(l.X(0.2), l.Y(kFirstCueY));
  run.WaitForLog("never logged", 1);
  const size_t buy = run.Log().size();
  run.Click(l.X(kBuyX), l.Y(kBuyY));
  const size_t asked = run.WaitForLog("Message box - Confirm Purchase - ", 20, buy);
  ASSERT_NE(asked, std::string::npos) << "Buy asked nothing";
  run.WaitForLog("never logged", 1);
  run.Key("Return");
  const size_t bought = run.WaitForLog("Message box - Shop Owner Says - Congratulations", 20, asked);
  ASSERT_NE(bought, std::string::npos) << "the cue was not sold";
  ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-boss-09-bought.png"), l);
  run.Key("Return");
  run.WaitForLog("never logged", 2);
  const CareerState after = StoredCareer(profile);
  EXPECT_LT(after.wallet, best) << "the cue was not paid for";
  EXPECT_GT(after.wallet, 0);
  Close(run);
}

}  // namespace
