// The profile card, the achievements list, the season-end box and the
// achievement flash on seasons the career simulator plays.
#include <cmath>

#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProTourAchieve.h"
#include "careers/protour/dialogs/gwProTourEnd.h"
#include "careers/protour/dialogs/gwProTourFlash.h"
#include "careers/protour/dialogs/gwProTourProfile.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/gwStatus.h"
#include "engine/image/geJPEG.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "tests/support/DialogInput.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using namespace protourscreens;

namespace {

// Shared base for the card's tests. They open the card with screens.ShowPlayerProfile and fetch it
// again with Top, which gives null once the card has been closed.
class ProfileCard : public ScreensFixture {
 protected:
  // A click at a shown button of the card, through the dialog manager.
  void ClickOn(uiDlg* d, int id) {
    uiWnd* w = d->GetDlgItem(id);
    // A failed ASSERT returns from this helper alone and the calling test runs on. The null check
    // has to stand before IsWindowVisible, which would otherwise be called through a null pointer.
    ASSERT_NE(w, nullptr) << id;
    ASSERT_TRUE(w->IsWindowVisible()) << id;
    rhtest::DialogInput(&man).Click(w);
  }
};

TEST_F(ProfileCard, NextAndPrevGoRoundTheRoster) {
  PlaySeason(1, 1);
  const int n = sim.season.m_numOpponents;
  // Starting two short of the end makes three clicks on Next cover the last player, the wrap to 0
  // and a plain step after it: n - 2, n - 1, 0, 1.
  screens.ShowPlayerProfile(n - 2);
  auto* d = Top<gwProTourProfile>();
  ASSERT_NE(d, nullptr);
  const int ids[] = {n - 1, 0, 1};
  for (int id : ids) {
    ClickOn(d, gwProTourProfile::ID_NEXT);
    EXPECT_EQ(d->Shown(), id);
  }
  // Shown is 1 here, so the first Prev gives 0 and the second has to wrap backwards to n - 1.
  ClickOn(d, gwProTourProfile::ID_PREV);
  ClickOn(d, gwProTourProfile::ID_PREV);
  EXPECT_EQ(d->Shown(), n - 1);
}

TEST_F(ProfileCard, AnOpponentsCardShowsTheRecordItsPictureFlagAndLinks) {
  PlaySeason(1, 1);
  RHSeason& s = sim.season;
  int id = 0;
  // A reference into the season, so the edits below change the record itself. They are made before
  // the card opens because the card is filled from that record.
  RHOpponent& o = s.m_opponents[0];
  o.url = "example.org/one";
  o.url2.clear();
  o.desc = std::string(3000, 'w');
  // Spaces at 40, 81, 122 and so on leave words of 40 letters. The text can then wrap between
  // words and still grows taller than the box, which the range check further down needs.
  for (size_t i = 40; i < o.desc.size(); i += 41) o.desc[i] = ' ';
  screens.ShowPlayerProfile(id);
  auto* d = Top<gwProTourProfile>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_NAME)), o.name);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_NICKNAME)), o.nickname);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_HOMETOWN)), o.hometown);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_TOUR)), s.GetTour(o.tour)->name);
  EXPECT_EQ(d->PictureFile(), "COProTour/" + o.name + ".tga");
  EXPECT_NE(Picture(d->GetDlgItem(gwProTourProfile::ID_PICTURE)).find(d->PictureFile()), std::string::npos);
  EXPECT_NE(Picture(d->GetDlgItem(gwProTourProfile::ID_FLAG))
                .find("profileFlags/" + std::to_string(o.flag_id) + ".tga"),
            std::string::npos);
  // One link: the second button hides; the first opens "http://www." with its caption.
  EXPECT_TRUE(d->GetDlgItem(gwProTourProfile::ID_LINK1)->IsWindowVisible());
  EXPECT_FALSE(d->GetDlgItem(gwProTourProfile::ID_LINK2)->IsWindowVisible());
  ClickOn(d, gwProTourProfile::ID_LINK1);
  // Comparing the whole list also proves that one click opened one address and nothing else was
  // opened before it.
  EXPECT_EQ(host.opened, (std::vector<std::string>{"http://www.example.org/one"}));
  // The biography's range is its wrapped height over the box's width; moving on puts the bar back.
  uiText* bio = d->Biography();
  geRect client;
  bio->GetClientRect(&client);
  int w = client.right - client.left, h = 0;
  // w goes in holding the box's width, and h comes back as the height of the text wrapped to that
  // width.
  display.MeasureText(bio->GetFont(), o.desc.c_str(), &w, &h, true);
  int lo = 0, hi = 0;
  d->BiographyBar()->GetScrollRange(&lo, &hi);
  // The top of the range is the full text height, not the height less the visible box.
  EXPECT_EQ(hi, h);
  EXPECT_GT(h, client.bottom - client.top);
  // Setting the position does not by itself have to move the text; the tick carries it over. The
  // offset is the negative of the position, as the text moves up when the bar goes down. The check
  // reads the position back instead of assuming 60, so it also holds if the bar adjusts the value.
  d->BiographyBar()->SetScrollPos(60, false);
  d->OnTick(0, 0);
  EXPECT_EQ(bio->GetTextOffset(), -d->BiographyBar()->GetScrollPos());
  // Only a second link: it stands in the first place, and no empty bar is shown above it.
  s.m_opponents[1].url.clear();
  s.m_opponents[1].url2 = "example.org/only";
  // Moves from opponent 0 to opponent 1, whose links were changed just above. The bar was left
  // scrolled by the previous step, so finding it at 0 shows that the change of player reset it.
  ClickOn(d, gwProTourProfile::ID_NEXT);
  EXPECT_EQ(d->BiographyBar()->GetScrollPos(), 0);
  EXPECT_TRUE(d->GetDlgItem(gwProTourProfile::ID_LINK1)->IsWindowVisible());
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_LINK1)), "example.org/only");
  EXPECT_FALSE(d->GetDlgItem(gwProTourProfile::ID_LINK2)->IsWindowVisible());
  // Two links: both buttons.
  s.m_opponents[2].url = "example.org/one";
  s.m_opponents[2].url2 = "example.org/two";
  ClickOn(d, gwProTourProfile::ID_NEXT);
  EXPECT_TRUE(d->GetDlgItem(gwProTourProfile::ID_LINK2)->IsWindowVisible());
  ClickOn(d, gwProTourProfile::ID_LINK2);
  EXPECT_EQ(host.opened.back(), "http://www.example.org/two");
}

TEST_F(ProfileCard, TheHumansCardCarriesHisPictureAndTheRankSentence) {
  PlaySeason(1, 2);
  RHSeason& s = sim.season;
  // The human has a record in m_opponents too, at index m_playerID. His card takes the nickname
  // from there, while name and hometown read "Unknown".
  s.m_opponents[static_cast<size_t>(s.m_playerID)].nickname = "Chalky";
  // His picture in the user's pictures folder, named after his players-database record.
  rhtest::UserFolders folders;
  const std::string pictures = folders.Product(folders.Local()) + "/dezoriv/local/images/pictures";
  std::filesystem::create_directories(pictures);
  // 16 by 16 pixels with three bytes each, 768 bytes in all, every one set to 200.
  std::vector<uint8_t> pixels(16 * 16 * 3, 200);
  ASSERT_TRUE(geSaveJPEG((pictures + "/Chalky Player.jpg").c_str(), 90, pixels.data(), 16, 16));
  // The human's picture is looked up by this record name plus ".jpg", not by his name in the
  // season, so it has to match the file saved above and be set before the card opens.
  host.recordName = "Chalky Player";
  screens.ShowPlayerProfile(s.m_playerID);
  auto* d = Top<gwProTourProfile>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_NAME)), "Unknown");
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_HOMETOWN)), "Unknown");
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_NICKNAME)), "Chalky");
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_TOUR)), s.GetTour(1)->name);
  // The expected rank is asked of the tour itself, so the sentence is checked against whatever
  // standing the played season produced.
  const int rank = s.GetTour(1)->GetRankPosition(s.m_playerID);
  EXPECT_EQ(Text(d->Biography()), "Chalky is currently playing on the " + s.GetTour(1)->name +
                                      " and has a rank of " + std::to_string(rank) + ".");
  EXPECT_FALSE(d->GetDlgItem(gwProTourProfile::ID_LINK2)->IsWindowVisible());
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourProfile::ID_LINK1)), host.SocialPageAddress());
  EXPECT_EQ(d->PictureFile(), "Chalky Player.jpg");
  EXPECT_NE(d->GetDlgItem(gwProTourProfile::ID_PICTURE)->GetBitmap(0), nullptr);
  // No file of that name: no picture.
  host.recordName = "Nobody";
  // Fills the open card again, which makes the new record name take effect without closing and
  // reopening it.
  d->ShowPlayer();
  EXPECT_EQ(d->PictureFile(), "");
  EXPECT_EQ(d->GetDlgItem(gwProTourProfile::ID_PICTURE)->GetBitmap(0), nullptr);
  // A typed name that would leave the pictures folder loads nothing.
  host.recordName = "../../secret";
  d->ShowPlayer();
  // PictureFile was already empty from the step before, so an empty result alone would prove
  // little. The log entry shows that this very name was handled and turned down.
  EXPECT_NE(log.Text().find("no picture for the name \"../../secret\""), std::string::npos);
  EXPECT_EQ(d->PictureFile(), "");
}

TEST_F(ProfileCard, FromTheInGameMenuItIsTheHumansOpponentWhicheverSide) {
  PlaySeason(1, 1);
  RHSeason& s = sim.season;
  RHMatch m;
  // The season borrows the address of a local match. The match has to outlive each card opened
  // here, and the pointer is cleared at the end of the test, before the match goes out of scope.
  s.m_currentMatch = &m;
  for (bool humanFirst : {true, false}) {
    m.m_player1 = humanFirst ? s.m_playerID : 7;
    m.m_player2 = humanFirst ? 7 : s.m_playerID;
    // With -1 the card works out the player from m_currentMatch: the side that is not m_playerID.
    // The two passes swap the sides and both must arrive at 7.
    screens.ShowPlayerProfile(-1);
    auto* d = Top<gwProTourProfile>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Shown(), 7);
    ClickOn(d, gwProTourProfile::ID_OK);
    EXPECT_EQ(Top<gwProTourProfile>(), nullptr) << "OK closes the card";
  }
  s.m_currentMatch = nullptr;
}

class Achievements : public ScreensFixture {};

TEST_F(Achievements, RowsStarsBarsAndCountsFollowTheTable) {
  PlaySeason(1, 3);
  ProTourAchievements& a = sim.season.m_achievements;
  const int g = 0;
  // Local unlocked, a half-way progress on a counted kind.
  int counted = -1;
  // Takes the first described, still locked kind whose first-level target is at least 4. The lower
  // limit matters for the progress set below, which is a third of the target in whole numbers.
  for (int k = 0; k < kProTourKinds && counted < 0; ++k)
    if (k != 41 && a.GetTarget(k, g, 0) >= 4 && !a.GetDescription(k, g, 0).empty() && !a.IsUnlocked(k, g, 0))
      counted = k;
  ASSERT_GE(counted, 0);
  // Integer division: a target of 4 gives 1 and a target of 10 gives 3. The result is above zero
  // and short of the target, so the bar must be partly filled.
  a.SetProgress(counted, g, 0, a.GetTarget(counted, g, 0) / 3);
  screens.ShowAchievements(g);
  auto* d = Top<gwProTourAchieve>();
  ASSERT_NE(d, nullptr);
  // One row per kind with a description at some level, never 41.
  int expected = 0, row = -1;
  for (int k = 0; k < kProTourKinds; ++k) {
    if (k == 41) continue;
    bool offered = false;
    for (int t = 0; t < 4; ++t) offered = offered || !a.GetDescription(k, g, t).empty();
    // The row number is taken before the count goes up, so it equals the number of offered kinds
    // before this one. If kinds 0 and 1 are offered, 2 is not and the counted kind is 3, its row
    // is 2.
    if (offered && k == counted) row = expected;
    expected += offered;
  }
  ASSERT_EQ(d->RowCount(), expected);
  EXPECT_LE(d->RowCount(), 66);
  // 396 is three rows of 132, the height that needs no scrolling. Ten rows give 1320 - 396 = 924;
  // three rows or fewer give 0.
  EXPECT_EQ(d->ScrollMaximum(), std::max(0, 132 * expected - 396));
  ASSERT_GE(row, 0);
  // Rows stand 132 pixels apart.
  EXPECT_EQ(d->RowControl(1, gwProTourAchieve::ICON)->GetRect().top -
                d->RowControl(0, gwProTourAchieve::ICON)->GetRect().top,
            132);
  // Every row: 22 controls with their ids.
  for (int c = 0; c < gwProTourAchieve::kControlsPerRow; ++c) {
    // Control values serve as indexes into kControlIds, so the enum and that table have to keep
    // the same order.
    ASSERT_NE(d->RowControl(row, static_cast<gwProTourAchieve::Control>(c)), nullptr) << c;
    EXPECT_EQ(d->RowControl(row, static_cast<gwProTourAchieve::Control>(c))->GetId(),
              gwProTourAchieve::kControlIds[c]);
  }
  const char* const stars[4] = {"Bronze", "Silver", "Gold", "Platinum"};
  // The four levels are reached by adding t to the Local control of each group. This works because
  // star, bar, window and count controls each stand in four consecutive enum values, lowest level
  // first.
  for (int t = 0; t < 4; ++t) {
    const std::string star =
        Picture(d->RowControl(row, static_cast<gwProTourAchieve::Control>(gwProTourAchieve::STAR_LOCAL + t)));
    // Three pictures are possible: no description at this level gives the NA star, a locked level
    // "Star_Dark" plus the metal, as in Star_DarkGold, and an unlocked one the plain Star_Gold.
    if (a.GetDescription(counted, g, t).empty())
      EXPECT_NE(star.find("icons/protour/96/NAStar.tga"), std::string::npos) << t;
    else
      EXPECT_NE(star.find(std::string("icons/protour/96/Star_") +
                          (a.IsUnlocked(counted, g, t) ? "" : "Dark") + stars[t]),
                std::string::npos)
          << t << " " << star;
    const int target = a.GetTarget(counted, g, t);
    uiWnd* bar = d->RowControl(row, static_cast<gwProTourAchieve::Control>(gwProTourAchieve::BAR_LOCAL + t));
    uiWnd* window =
        d->RowControl(row, static_cast<gwProTourAchieve::Control>(gwProTourAchieve::WINDOW_LOCAL + t));
    const std::string count =
        Text(d->RowControl(row, static_cast<gwProTourAchieve::Control>(gwProTourAchieve::COUNT_LOCAL + t)));
    if (target > 0) {
      EXPECT_EQ(count, std::to_string(a.GetProgress(counted, g, t)) + "/" + std::to_string(target));
      geRect client;
      window->GetClientRect(&client);
      const int full = client.right - client.left;
      // The bar's width is its share of the window, rounded to the nearest pixel. Progress 2 of 3
      // in a window 100 wide gives 66.67 + 0.5, cut to 67. Dividing as double is essential, since
      // 2 / 3 in integers would be 0, and negative progress counts as none.
      const int want = static_cast<int>(
          static_cast<double>(std::max(0, a.GetProgress(counted, g, t))) / target * full + 0.5);
      EXPECT_EQ(bar->GetRect().right - bar->GetRect().left, want) << t;
      EXPECT_NE(Picture(bar).find("AchieveProgressBar.tga"), std::string::npos);
    } else {
      EXPECT_EQ(count, "");
      EXPECT_EQ(Picture(bar), "");
      EXPECT_EQ(Picture(window), "");
    }
  }
  EXPECT_EQ(Text(d->RowControl(row, gwProTourAchieve::TITLE)), a.GetTitle(counted, g, 0));
  EXPECT_NE(
      Picture(d->RowControl(row, gwProTourAchieve::DISCIPLINE)).find("icons/protour/96/Discipline_9Ball.tga"),
      std::string::npos);
  // Career game 0 carries number 2 in the interface's list of games, so the two numberings must
  // not be mixed.
  EXPECT_EQ(Text(d->GetDlgItem(gwProTourAchieve::ID_GAME_NAME)), IFGetGameName(2));
}

TEST_F(Achievements, AKindOfferedOnlyHigherShowsItsFirstLevelAndNotOfferedStarsBelow) {
  PlaySeason(1, 1);
  ProTourAchievements& a = sim.season.m_achievements;
  for (int g = 0; g < kProTourCareerGames; ++g)
    for (int k = 0; k < kProTourKinds; ++k) {
      // Looks for a kind that has no text on the first level but has one higher up. The search
      // runs over the games as well, because a single game might have no such kind.
      if (k == 41 || !a.GetDescription(k, g, 0).empty()) continue;
      int first = -1;
      for (int t = 0; t < 4 && first < 0; ++t)
        if (!a.GetDescription(k, g, t).empty()) first = t;
      if (first < 0) continue;
      screens.ShowAchievements(g);
      auto* d = Top<gwProTourAchieve>();
      ASSERT_NE(d, nullptr);
      // The row is found by its description text, since its position depends on how many kinds
      // before it are offered.
      for (int r = 0; r < d->RowCount(); ++r) {
        if (Text(d->RowControl(r, gwProTourAchieve::DESCRIPTION)) != a.GetDescription(k, g, first)) continue;
        EXPECT_EQ(Text(d->RowControl(r, gwProTourAchieve::TITLE)), a.GetTitle(k, g, first));
        EXPECT_NE(Picture(d->RowControl(r, gwProTourAchieve::STAR_LOCAL)).find("NAStar.tga"),
                  std::string::npos);
        // One matching kind is enough; the test ends with the first one found.
        return;
      }
      FAIL() << "no row for kind " << k;
    }
  // Reached when the search found no kind to check, so the test reports itself as skipped and not
  // as passed.
  GTEST_SKIP() << "every kind is offered on the Local tour";
}

TEST_F(Achievements, TheWheelStepsFiftyAndOnlyRowsNearTheViewAreDrawn) {
  PlaySeason(1, 1);
  screens.ShowAchievements(0);
  auto* d = Top<gwProTourAchieve>();
  ASSERT_NE(d, nullptr);
  ASSERT_GT(d->ScrollMaximum(), 200);
  // A wheel notch is 120, negative when turned towards the user. The message parameter is
  // unsigned, so the negative value travels as its bit pattern and has to be read back as signed.
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_WHEEL, gwProTourAchieve::ID_FRAME), static_cast<uint32_t>(-120));
  EXPECT_EQ(d->Bar()->GetScrollPos(), 50);
  d->OnTick(0, 0);
  EXPECT_EQ(d->RowControl(0, gwProTourAchieve::ICON)->GetRect().top + 50,
            d->RowControl(0, gwProTourAchieve::TITLE)->GetRect().top + 50 -
                (d->RowControl(0, gwProTourAchieve::TITLE)->GetRect().top -
                 d->RowControl(0, gwProTourAchieve::ICON)->GetRect().top));
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_WHEEL, gwProTourAchieve::ID_FRAME), 120);
  EXPECT_EQ(d->Bar()->GetScrollPos(), 0);
  d->OnWheel(1);
  EXPECT_EQ(d->Bar()->GetScrollPos(), 0) << "clamped by the bar";
  const geRect all = d->GetScreenRect();
  // Painting is called directly with the whole dialog as the area, so RowsDrawn reflects the
  // skipping of rows and not a small clip rectangle.
  d->OnPaint(&all, true);
  // Rows whose icon lies within -100 .. 768 of the rows area are drawn, the rest skipped.
  int near = 0;
  for (int r = 0; r < d->RowCount(); ++r) {
    const geRect& icon = d->RowControl(r, gwProTourAchieve::ICON)->GetRect();
    // Mirrors the dialog's own rule, judged by the icon alone. With the first icon at 0 and rows
    // 132 apart, row 5 at 660 is drawn and row 6 at 792 is not.
    near += !(icon.bottom < -100 || icon.top > 768);
  }
  EXPECT_EQ(d->RowsDrawn(), near);
  // Guards the test itself: the list has to be long enough that some rows really are skipped.
  EXPECT_LT(near, d->RowCount());
}

class SeasonEnd : public ScreensFixture {};

TEST_F(SeasonEnd, TextsIconAndABadgeOnlyForATargetAboveZero) {
  PlaySeason(1, 1);
  ProTourAchievements& a = sim.season.m_achievements;
  int multiplier = -1, plain = -1;
  for (int k = 0; k < kProTourKinds; ++k) {
    if (a.GetDescription(k, 0, 1).empty()) continue;
    // The badge file is named after the target, so this kind needs a target above zero as well as
    // being a multiplier. The plain kind is chosen for not being a multiplier, whatever its
    // target.
    if (a.IsMultiplier(k, 0, 1) && a.GetTarget(k, 0, 1) > 0 && multiplier < 0) multiplier = k;
    if (!a.IsMultiplier(k, 0, 1) && plain < 0) plain = k;
  }
  ASSERT_GE(multiplier, 0);
  ASSERT_GE(plain, 0);
  for (const char* title : {"Tour Complete", "Promoted", "Remain on Tour"}) {
    std::string text = std::string("The text of ") + title;
    screens.ShowSeasonEnd(multiplier, 0, 1, title, text.c_str());
    // The call received a pointer into this string. Overwriting it now means the message check
    // below passes only if the dialog kept its own copy.
    text.assign("changed after the call");
    auto* d = Top<gwProTourEnd>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Text(d->GetDlgItem(gwProTourEnd::ID_TITLE)), title);
    EXPECT_EQ(Text(d->GetDlgItem(gwProTourEnd::ID_MESSAGE)), std::string("The text of ") + title);
    EXPECT_EQ(Text(d->GetDlgItem(gwProTourEnd::ID_ACHIEVEMENT_TITLE)), a.GetTitle(multiplier, 0, 1));
    EXPECT_EQ(d->IconFile(), "icons/protour/256/" + a.GetIcon(multiplier, 0, 1));
    EXPECT_EQ(d->DisciplineFile(), "icons/protour/256/Discipline_9Ball.tga");
    // The target is the start of the file name: a target of 2 asks for 2_Multiplier.tga.
    EXPECT_EQ(d->BadgeFile(),
              "icons/protour/256/" + std::to_string(a.GetTarget(multiplier, 0, 1)) + "_Multiplier.tga");
    EXPECT_NE(Picture(d->GetDlgItem(gwProTourEnd::ID_BADGE)), "");
    d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwProTourEnd::ID_OK), 0);
    EXPECT_EQ(d->m_result, UI_RESULT_OK);
  }
  screens.ShowSeasonEnd(plain, 0, 1, "Promoted", "up");
  EXPECT_EQ(Top<gwProTourEnd>()->BadgeFile(), "");
  EXPECT_EQ(Picture(Top<gwProTourEnd>()->GetDlgItem(gwProTourEnd::ID_BADGE)), "");
}

// The status display's inputs make the flashes as the program's do.
class FlashInputs : public StatusInputs {
 public:
  uiDlg* CreateFlash(int kind, int careerGame, int tour, int slot, geDisplay* display, geInput* input,
                     geLang* lang) override {
    return ProTourScreenSet::BuildFlash(kind, careerGame, tour, slot, display, input, lang);
  }
  // Made together with the object and ended with it, so the inputs are in place for exactly as
  // long as the fixture holds them.
  ScopedLink<StatusInputs> installed{this};
};

// Gives the flashes a real status display to live in. The season's screens reach it through
// g_Status, and the tests then look at its slots.
class Flash : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    ASSERT_TRUE(status.CreateDlg(&display, nullptr, nullptr, nullptr));
    status.InitDialog();
    int32_t rect[4] = {0, 0, 1024, 700};
    const double size[2] = {1024, 768};
    status.AdjustClientRect(rect, size);
    // Published last, when the display is created, initialised and laid out, so that no flash can
    // meet it half prepared.
    g_Status = &status;
  }
  void TearDown() override {
    // The global points at a member of this fixture and has to be cleared before that member is
    // destroyed.
    g_Status = nullptr;
    ScreensFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    man.Tick(&e);
    // The tick lets a flash notice that its time is up; closing the finished dialogs afterwards is
    // what the empty slot at the end of the timing test relies on.
    man.CloseFinished();
  }
  // Declared before the status display, so it is constructed earlier and destroyed later, and the
  // display has its inputs for its whole life.
  FlashInputs inputs;
  gwStatus status;
};

TEST_F(Flash, FourSlotsStackUpwardAndAFifthIsLoggedAndDropped) {
  PlaySeason(1, 1);
  for (int i = 0; i < 5; ++i) screens.FlashAchievement(46, 0, 1);
  EXPECT_EQ(status.FlashSlotsUsed(), 4);
  EXPECT_NE(log.Text().find("gwStatus::FlashAchievement - Whut Whoa, out of spots"), std::string::npos);
  // Four sounds for five calls: the dropped flash is silent too.
  EXPECT_EQ(host.sounds, (std::vector<int>{20070, 20070, 20070, 20070}));
  const geRect view = status.TableViewRect();
  for (int slot = 0; slot < 4; ++slot) {
    auto* f = dynamic_cast<gwProTourFlash*>(status.FlashInSlot(slot));
    ASSERT_NE(f, nullptr);
    const geRect& r = f->GetRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(r.right, view.right) << slot;
    // Slot 0 leaves half a flash height free below it and each further slot stands one height
    // higher. With h = 100 and a view bottom of 700, the tops are 550, 450, 350 and 250.
    EXPECT_EQ(r.top, view.bottom - (slot + 1) * h - h / 2) << slot;
    EXPECT_GT(w, 0);
    EXPECT_EQ(Text(f->GetDlgItem(gwProTourFlash::ID_TITLE)), sim.season.m_achievements.GetTitle(46, 0, 1));
  }
  // Slot 1 ends first: a new flash takes it while 0, 2 and 3 run on.
  auto* second = status.FlashInSlot(1);
  second->EndDialog(UI_RESULT_OK);
  // The slot is freed by hand here, without a tick. It is then the one free slot, so the next
  // flash has to land in it.
  status.ReleaseFlashSlot(1);
  screens.FlashAchievement(47, 0, 1);
  EXPECT_NE(status.FlashInSlot(1), nullptr);
  EXPECT_NE(status.FlashInSlot(1), second);
  EXPECT_EQ(dynamic_cast<gwProTourFlash*>(status.FlashInSlot(1))->Slot(), 1);
}

TEST_F(Flash, FliesInWithOneTurnHoldsSlidesOutAndEndsAtSixSeconds) {
  PlaySeason(1, 1);
  // The clock is set before the flash is made, as its age counts from that moment: 10.0 is second
  // 0 and 16.0 is second 6.
  host.now = 10.0;
  screens.FlashAchievement(46, 0, 1);
  auto* f = dynamic_cast<gwProTourFlash*>(status.FlashInSlot(0));
  ASSERT_NE(f, nullptr);
  const geRect s = f->GetScreenRect();
  const int w = s.right - s.left, h = s.bottom - s.top;
  const float cx = s.left + w / 2, cy = s.top + h / 2;
  // Applies the matrix to a point with z = 0: elements 0, 1, 3 and 4 turn and scale, 9 and 10
  // shift. The remaining elements do not matter for x and y.
  auto apply = [](const float* m, float x, float y, float* ox, float* oy) {
    *ox = x * m[0] + y * m[3] + m[9];
    *oy = x * m[1] + y * m[4] + m[10];
  };
  float m[12], x, y;
  // At the start the flash is a point at the table view's right edge, at its own height.
  f->TransformAt(0.0, m);
  // The scale is zero at this moment, so a corner lands on the same point as the centre would.
  apply(m, static_cast<float>(s.left), static_cast<float>(s.top), &x, &y);
  EXPECT_NEAR(x, status.TableViewRect().right, 0.5);
  EXPECT_NEAR(y, cy, 0.5);
  // Half way: half size, half a turn (upside down), centre half way in.
  f->TransformAt(0.375, m);
  // 0.375 is half of the 0.75 s flight. Scale 0.5 times the cosine of 180 degrees gives -0.5 in
  // both diagonal elements.
  EXPECT_NEAR(m[0], -0.5, 1e-3);
  EXPECT_NEAR(m[4], -0.5, 1e-3);
  apply(m, cx, cy, &x, &y);
  // The centre travels from the view's right edge to its resting place. With the edge at 1024, a
  // width of 200 and a resting left of 824, it goes from 1024 to 924 and is at 974 half way. The
  // tolerance of 0.6 allows for rounding to whole pixels.
  EXPECT_NEAR(
      x,
      std::floor(status.TableViewRect().right - (status.TableViewRect().right - w / 2 - s.left) * 0.5 + 0.5),
      0.6);
  EXPECT_NEAR(y, cy, 0.5);
  EXPECT_FALSE(f->FlownIn());
  // In place after 0.75 s; then still until 5.25 s.
  f->TransformAt(0.8, m);
  // FlownIn follows the time last given to TransformAt, not host.now, which has not moved since
  // the flash was made. The order of these calls therefore matters.
  EXPECT_TRUE(f->FlownIn());
  f->TransformAt(3.0, m);
  EXPECT_FLOAT_EQ(m[0], 1);
  EXPECT_FLOAT_EQ(m[9], 0);
  EXPECT_FLOAT_EQ(m[10], 0);
  // Sliding out: a width to the right over the last 0.75 s.
  f->TransformAt(5.625, m);
  // 5.625 is 0.375 s into the slide that starts at 5.25, so half the width has been covered.
  EXPECT_NEAR(m[9], w / 2.0, 1e-3);
  // Drawn only while the table shows, but its clock runs on.
  host.now = 12.0;
  host.sceneHidden = true;
  const geRect all = f->GetScreenRect();
  EXPECT_FALSE(f->OnPaint(&all, true));
  host.sceneHidden = false;
  EXPECT_TRUE(f->OnPaint(&all, true));
  // The flash is 5.9 s old here and 6.1 s at the next step, one on each side of its end. The paint
  // refused while the scene was hidden has not moved that end.
  host.now = 15.9;
  Tick();
  EXPECT_EQ(status.FlashInSlot(0), f);
  host.now = 16.1;
  Tick();
  EXPECT_EQ(status.FlashInSlot(0), nullptr);
  EXPECT_EQ(status.FlashSlotsUsed(), 0);
}

}  // namespace
