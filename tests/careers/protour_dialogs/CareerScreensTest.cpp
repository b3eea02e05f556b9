// The careers list, the tour choice between seasons and the schedule on a
// real career of a temporary profile folder, through the screen set behind
// the controller's seam.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProCareerManager.h"
#include "careers/protour/dialogs/gwProTourBetween.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourSchedule.h"
#include "dialogs/interface/IFGameTypes.h"
#include "engine/image/geJPEG.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "tests/support/DialogInput.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/ProTourCareer.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

using namespace protourscreens;

namespace {

// The running career's season for the screens.
class CareerHost : public TestHost {
 public:
  using TestHost::TestHost;
  // Looked up on each call, so the screens follow the running career as the tests create, drop and
  // reload it, and get null while there is none.
  RHSeason* Season() override { return g_ProTour ? g_ProTour->GetSeason() : nullptr; }
};

// Runs the production screen set against a real career. Message boxes of the dialogs land in
// `dialogs.boxes` and those of the career in `c.services`, so neither becomes a window; a test
// inspects the recorded box and supplies the answer itself.
class CareerScreens : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_DlgMan = &man;
    installed.Install<ProTourScreens>(&screens);
  }
  void TearDown() override {
    // The windows go first, and the tick deletes them, while the career and the installed links
    // are still there. Dropping the career or clearing g_DlgMan earlier would leave open dialogs
    // without what they were opened on.
    man.PopAll(true);
    Tick();
    c.Drop();
    installed.Remove();
    g_DlgMan = nullptr;
    UiFixture::TearDown();
  }
  // The time stamp grows by one per tick, so no two events share one. A closed dialog awaiting
  // deferred deletion goes away here, which is why the tests read m_result of a closed dialog
  // before the next Tick.
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  template <class D>
  D* Top() {
    // The cast gives null both for an empty stack and for another kind of dialog on top, so one
    // check covers "is this screen showing".
    return dynamic_cast<D*>(man.GetTop());
  }
  // A click at the middle of a shown control of the dialog, through the dialog manager.
  void Click(uiDlg* d, int id) {
    // A failed ASSERT returns from this helper alone; the calling test carries on after it.
    uiWnd* w = d->GetDlgItem(id);
    ASSERT_NE(w, nullptr) << id;
    ASSERT_TRUE(w->GetStyle() & UI_WS_VISIBLE) << id;
    rhtest::DialogInput(&man).Click(w);
  }
  static std::string Text(uiWnd* w) {
    // A null control reads as an empty text, so a missing one shows up as a failed comparison, not
    // a crash. Longer texts must fit the 1024 bytes.
    char buf[1024] = {};
    if (w) w->GetWindowText(buf, sizeof buf);
    return buf;
  }
  static std::string Picture(uiWnd* w) {
    // The file name behind the control's first bitmap. A null control, no texture and a texture
    // without a name all give an empty string.
    geTexture* t = w ? w->GetBitmap(0) : nullptr;
    return t && t->m_fileName ? t->m_fileName : "";
  }
  std::string ProfileFolder() const { return c.folders.Product(c.folders.Local()) + "/dezoriv/profile"; }
  // A second profile file of the given kind beside the fixture's.
  void AddProfile(const char* nick, int kind) {
    // The object ends with this method; the lists under test work from the file it leaves in the
    // profile folder.
    PlayerProfile other;
    ASSERT_TRUE(other.Create(nick, 2, 1, kind));
  }
  // The career played on without screens until `events` of the human's tour
  // are behind it; the screens are back afterwards.
  void PlayEvents(int events) {
    // Lives just as long as the call below, so the events are played against the recording screens
    // and its destructor ends that before the test goes on.
    rhtest::RecordingProTourScreens recording;
    PlayEventsUnseen(events);
  }
  void PlayEventsUnseen(int events) {
    // May play fewer events than asked: it stops as soon as the season leaves state 1 or has no
    // current event. Callers that depend on the outcome assert the state or the event index
    // afterwards.
    for (int i = 0; i < events && c.season().m_state == 1 && c.season().m_currentEvent; ++i) {
      c.tour().PlayNextEvent();
      while (c.season().m_state == 1 && c.services.HasBox("Not Playing")) c.services.OK();
      // One event swings between states 2 or 4, where the bracket is taken down, and state 3,
      // where a match is played. The guard ends the loop after 64 rounds, so a season stuck in one
      // state fails a later check and does not hang the run.
      for (int guard = 0; guard < 64 && (c.season().m_state == 2 || c.season().m_state == 4); ++guard) {
        c.tour().BracketTakenDown();
        if (c.season().m_state == 3) {
          // The answer follows a fixed pattern, true for 0 and 1, false for 2, true for 3 and 4,
          // false for 5, so the matches are neither one-sided nor left to chance.
          c.PlayMatch([](int g) { return g % 3 != 2; });
          while (c.services.HasBox("MATCH OVER")) c.services.OK();
        }
      }
      // Boxes still unanswered are dropped, or the next event's HasBox checks would find them.
      c.services.boxes.clear();
    }
  }

  // Members are destroyed in reverse order: the installed links go first, then the dialog manager,
  // then the screens, and the career last. Keep that order when adding members.
  rhtest::ProTourCareer c;
  rhtest::RecordingDialogsLink dialogs;
  CareerHost host{&display};
  ProTourScreenSet screens;
  uiDlgMan man{nullptr};
  // Raised before each use, so the first event carries 101.
  uint32_t now = 100;
  rhtest::FixtureLinks installed;
};

// ---- the careers list

TEST_F(CareerScreens, TheListHoldsProTourCareersOnlyWithTheLoadedOnePreselected) {
  // With the fixture's own profile this makes three files but two rows: the CAREER_ZARAROR one
  // must be left out.
  AddProfile("Alpha", CAREER_PRO_TOUR);
  AddProfile("Money", CAREER_ZARAROR);
  // The fixture's profile is the loaded one again.
  ASSERT_TRUE(c.profile().LoadByName(c.profileFile.c_str()));
  screens.ShowCareerManager();
  auto* d = Top<gwProCareerManager>();
  ASSERT_NE(d, nullptr) << log.Text();
  Tick();
  uiListBox* list = d->List();
  ASSERT_EQ(list->GetCount(), 2);
  std::vector<std::string> rows;
  for (int i = 0; i < 2; ++i) {
    char text[256];
    list->GetText(i, text, sizeof text);
    rows.push_back(text);
    // Profile file names use '!' between their parts; a row that still holds one shows the raw
    // file name instead of the display name.
    EXPECT_EQ(std::string(text).find('!'), std::string::npos) << text;
  }
  const std::string loaded = PlayerProfile::ProfileNameToDisplay(c.profileFile.c_str());
  ASSERT_EQ(rows[static_cast<size_t>(list->GetCurSel())], loaded);
  EXPECT_EQ(d->RememberedRow(), list->GetCurSel());
  // Clicking the selected row again clears the selection: the remembered row comes back.
  const int other = 1 - list->GetCurSel();
  // The index of the other row is 1 minus the selected one, 0 for 1 and 1 for 0, which holds only
  // because the count was asserted to be two.
  rhtest::DialogInput input(&man);
  input.Tick();
  ASSERT_NE(list->GetRowButton(other), nullptr);
  input.Click(list->GetRowButton(other));
  EXPECT_EQ(list->GetCurSel(), other);
  const geRect r = list->GetScreenRect();
  // This click lands three units above the list's bottom edge, centred across it, and must leave
  // the selection where the click before put it.
  input.ClickAt(rhtest::DialogInput::At((r.left + r.right) / 2, r.bottom - 3));
  EXPECT_EQ(list->GetCurSel(), other);
  // New Career opens the new-profile dialog over the list.
  Click(d, gwProCareerManager::ID_NEW);
  EXPECT_NE(Top<gwNewProfile2>(), nullptr);
}

TEST_F(CareerScreens, DeleteAsksFirstAndOnlyTheDeleteAnswerRemovesTheCareer) {
  AddProfile("Alpha", CAREER_PRO_TOUR);
  c.New();
  screens.ShowCareerManager();
  auto* d = Top<gwProCareerManager>();
  ASSERT_NE(d, nullptr);
  Tick();
  ASSERT_EQ(d->List()->GetCount(), 2);
  char row[256];
  // The row's text is read before anything is deleted, since the question must name the selected
  // career.
  d->List()->GetText(d->List()->GetCurSel(), row, sizeof row);
  Click(d, gwProCareerManager::ID_DELETE);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  const MessageBoxSpec box = dialogs.boxes.back();
  EXPECT_EQ(box.title, "Confirm Delete");
  EXPECT_EQ(box.body, std::string("Are you sure you want to DELETE ") + row + "?");
  EXPECT_EQ(box.first, "Delete");
  EXPECT_EQ(box.second, "Cancel");
  EXPECT_EQ(box.requestCode, 513);
  EXPECT_TRUE(box.escape);
  // The close message packs the request code into the high word and the asking dialog's id into
  // the low one: 513 << 16 is 0x02010000, with kDialogId in the bits below.
  const uint32_t closed = 513u << 16 | gwProCareerManager::kDialogId;
  // Cancel (or Escape) keeps everything.
  d->NotifyMsg(UIM_DLGCLOSED, closed, UI_RESULT_CANCEL);
  EXPECT_NE(g_ProTour, nullptr);
  EXPECT_EQ(d->List()->GetCount(), 2);
  // Delete puts the running career down (saved) and removes the file.
  d->NotifyMsg(UIM_DLGCLOSED, closed, UI_RESULT_OK);
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_EQ(d->List()->GetCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(ProfileFolder() + "/" + c.profileFile + ".ppf"));
}

TEST_F(CareerScreens, ADamagedProfileShowsItsBoxAndLoadsNoCareer) {
  // The stream is a temporary, closed at the end of this statement, so the four bytes are on disk
  // before the list reads the folder.
  std::ofstream(ProfileFolder() + "/Broken! Pro Tour Career! 9-Ball! Easy.ppf", std::ios::binary) << "junk";
  screens.ShowCareerManager();
  auto* d = Top<gwProCareerManager>();
  ASSERT_NE(d, nullptr);
  Tick();
  int broken = -1;
  for (int i = 0; i < d->List()->GetCount(); ++i) {
    char text[256];
    d->List()->GetText(i, text, sizeof text);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (std::string(text).rfind("Broken", 0) == 0) broken = i;
  }
  // Either behaviour passes: the file is left out, or it is listed and must then answer with the
  // damage box checked below.
  if (broken < 0) {
    // A file whose header cannot be read is not a Pro Tour row at all.
    SUCCEED() << "the damaged file is left out of the list";
    return;
  }
  d->List()->SetCurSel(broken);
  Click(d, gwProCareerManager::ID_ACHIEVEMENTS);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "Damaged Profile");
  EXPECT_EQ(dialogs.boxes[0].requestCode, 512);
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_EQ(man.GetTop(), d) << "no achievements without a career";
  Click(d, gwProCareerManager::ID_STATISTICS);
  EXPECT_NE(Top<gwProfileStats>(), nullptr) << "statistics open all the same";
}

TEST_F(CareerScreens, LoadContinuesTheCareerAndCancelSavesAndUnloadsIt) {
  c.New();
  // Taken before the career is dropped, so the one loaded through the list can be compared byte
  // for byte with it.
  const std::vector<uint8_t> blob = c.Blob();
  c.Drop();
  screens.ShowCareerManager();
  auto* d = Top<gwProCareerManager>();
  ASSERT_NE(d, nullptr);
  Tick();
  // Statistics takes the career up below the statistics dialog; the list stays.
  Click(d, gwProCareerManager::ID_STATISTICS);
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_EQ(c.Blob(), blob);
  ASSERT_NE(Top<gwProfileStats>(), nullptr);
  Click(Top<gwProfileStats>(), gwProfileStats::ID_OK);
  // Deletes the closed statistics dialog before the list is expected on top again.
  Tick();
  ASSERT_EQ(man.GetTop(), d);
  // Cancel saves and unloads it.
  Click(d, gwProCareerManager::ID_CANCEL);
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_EQ(Top<gwProCareerManager>(), nullptr) << "the list closes";
  Tick();
  // Load opens the career's screen: its schedule.
  screens.ShowCareerManager();
  // The earlier list was closed and the tick has deleted it, so the pointer must be fetched anew.
  d = Top<gwProCareerManager>();
  ASSERT_NE(d, nullptr);
  Tick();
  // A double click on a row, sent as the list's own notification, has to act like Load: the list
  // closes with OK and the schedule opens.
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_ROWDBLCLK, gwProCareerManager::ID_LIST), 0);
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_EQ(d->m_result, UI_RESULT_OK);
  EXPECT_NE(Top<gwProTourSchedule>(), nullptr);
}

// ---- between seasons

TEST_F(CareerScreens, TheTourChooserRunsFromTheQualifiedTourUp) {
  c.New();
  const std::string plain[4] = {
      "The Local Tour is the lowest level tour and the starting point for a Pro Tour career. It draws "
      "players from the local city/town.",
      "The Regional Tour is a step up from the Local Tour, drawing players from the surrounding cities and "
      "towns.",
      "The National Tour is for very good pros. There are some top players in these events, but the fields "
      "are not as deep as the World Tour.",
      "The World Tour is the toughest tour, drawing players worldwide. There are no easy matches in these "
      "events."};
  // Starts with a blank because it is appended straight to the tour's description.
  const std::string note =
      " You are not currently qualified for this tour. This will require playing a qualification tournament "
      "and finishing high enough to qualify.";
  const char* names[4] = {"Local Tour", "Regional Tour", "National Tour", "World Tour"};
  // With q = 1, for example, the walk shows row 1 as "Play Tour" and rows 2 and 3 as "Play
  // Qualifier" with the note added. Next is also called on row 3, and the check after the loop
  // proves that it stays there.
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    screens.ShowBetweenSeasons(q);
    auto* d = Top<gwProTourBetween>();
    ASSERT_NE(d, nullptr);
    Tick();
    EXPECT_EQ(Text(d->Qualified()), std::string("You are currently qualified on the ") + names[q] + ".");
    EXPECT_TRUE(d->HoldButton()->IsWindowVisible()) << "a season has been played";
    uiTextList* chooser = d->Chooser();
    // Stepping down stops at the qualified tour, up at the World Tour.
    chooser->Prev(0);
    EXPECT_EQ(chooser->GetCurSel(), q);
    for (int row = q; row < 4; ++row) {
      EXPECT_EQ(chooser->GetCurSel(), row);
      EXPECT_EQ(Text(d->PlayButton()), row > q ? "Play Qualifier" : "Play Tour");
      EXPECT_EQ(Text(d->Info()), row > q ? plain[row] + note : plain[row]);
      // Searched for and not compared whole, so a folder in front of the icon's name does not
      // matter.
      EXPECT_NE(Picture(d->Icon()).find(gwProTourBetween::TourIcon(row)), std::string::npos);
      chooser->Next(0);
    }
    EXPECT_EQ(chooser->GetCurSel(), 3);
    char nickname[64] = {};
    d->Nickname()->GetText(nickname, sizeof nickname);
    EXPECT_STREQ(nickname, c.profile().GetNickname());
    EXPECT_TRUE(d->Nickname()->GetStyle() & UI_ES_READONLY);
    // Each round opens a fresh chooser, so the old one is closed and deleted first.
    man.PopAll(true);
    Tick();
  }
  // Career on Hold: the careers list over the choice, which is cancelled; the season stays.
  screens.ShowBetweenSeasons(1);
  auto* d = Top<gwProTourBetween>();
  ASSERT_NE(d, nullptr);
  Tick();
  const int state = c.season().m_state;
  Click(d, gwProTourBetween::ID_HOLD);
  EXPECT_EQ(d->m_result, UI_RESULT_CANCEL);
  EXPECT_NE(Top<gwProCareerManager>(), nullptr);
  EXPECT_EQ(c.season().m_state, state);
}

TEST_F(CareerScreens, ANewCareerChoosesItsFirstTourAndPlaySetsItUp) {
  // A bare career without c.New(), so its season is still in state -1. SetProTourUIToState must
  // answer that state with the tour choice.
  g_ProTour = new ProTour();
  ASSERT_EQ(c.season().m_state, -1);
  g_ProTour->SetProTourUIToState();
  auto* d = Top<gwProTourBetween>();
  ASSERT_NE(d, nullptr);
  Tick();
  EXPECT_FALSE(d->HoldButton()->IsWindowVisible());
  EXPECT_EQ(d->PictureFile(), "") << "no picture file: the silhouette";
  // One step up from the Local Tour selects index 1, the value m_chosenTour must hold after Play.
  d->Chooser()->Next(0);
  EXPECT_EQ(Text(d->PlayButton()), "Play Qualifier");
  Click(d, gwProTourBetween::ID_PLAY);
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_TRUE(c.profile().IsCareerStarted());
  EXPECT_EQ(c.season().m_chosenTour, 1);
  // The qualifier's bracket comes next.
  EXPECT_NE(Top<gwProTourBrackets>(), nullptr);
}

// A started career whose season stands before its first tour (state -1): each
// Play, pressed with the mouse, reads the saved career into an empty season,
// never beside the one in place, so no tour is added twice.
TEST_F(CareerScreens, PlayOnAStartedCareerNeverAddsItsToursAgain) {
  c.New();
  // Play reads the career back from the profile, so it must be saved before the first press.
  c.tour().Save(false);
  const int tours = c.season().NumTours();
  ASSERT_GT(tours, 0);
  for (int press = 0; press < 3; ++press) {
    // Puts the season back before its first tour on each round. Three presses make a repeated
    // addition visible as a growing tour count against the one noted above.
    c.season().m_state = -1;
    screens.ShowBetweenSeasons(0);
    auto* d = Top<gwProTourBetween>();
    ASSERT_NE(d, nullptr);
    Tick();
    const geRect& r = d->PlayButton()->GetScreenRect();
    const uint32_t at = uitest::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The move comes first so that the button is under the pointer when the press arrives. These
    // events go to the manager directly, with the deferred deletion held back until after the
    // release.
    for (uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
      uiInputEvent e;
      e.message = message;
      e.lParam = at;
      e.time = ++now;
      man.Tick(&e);
    }
    man.DeleteDeferred();
    ASSERT_NE(g_ProTour, nullptr);
    EXPECT_NE(c.season().m_state, -1) << "the saved career was taken up, press " << press;
    EXPECT_EQ(c.season().NumTours(), tours) << "press " << press;
    man.PopAll(true);
    Tick();
  }
}

TEST_F(CareerScreens, ACareerThatCannotBeSetUpGoesBackToTheCareersList) {
  g_ProTour = new ProTour();
  g_ProTour->SetProTourUIToState();
  auto* d = Top<gwProTourBetween>();
  ASSERT_NE(d, nullptr);
  Tick();
  // Without the season file the career cannot be built.
  IFSetProgramFolder(c.folders.Program().c_str());
  Click(d, gwProTourBetween::ID_PLAY);
  EXPECT_NE(Top<gwProCareerManager>(), nullptr);
  // Other boxes may have come before, so the last one is examined.
  ASSERT_FALSE(dialogs.boxes.empty());
  EXPECT_EQ(dialogs.boxes.back().body, "The Pro Tour career could not be set up.");
  EXPECT_NE(log.Text().find("gwProTourBetween::OnPlay - Whut Whoa - the career could not be set up"),
            std::string::npos);
}

TEST_F(CareerScreens, ThePlayersPictureIsNamedOnlyByAPlainName) {
  const std::string pictures = c.folders.Product(c.folders.Local()) + "/dezoriv/local/images/pictures";
  std::filesystem::create_directories(pictures);
  // 16 by 16 pixels of three bytes each, 768 bytes of one even grey.
  std::vector<uint8_t> pixels(16 * 16 * 3, 200);
  ASSERT_TRUE(geSaveJPEG((pictures + "/Chalky.jpg").c_str(), 90, pixels.data(), 16, 16));
  std::string file;
  geTexture* t = protourui::LoadHumanPicture(&display, "Chalky", &file);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(file, "Chalky.jpg");
  // The loaded texture is the caller's to give back to the display.
  display.ReleaseTexture(t);
  // Names with path separators, a bare "..", a control character and the empty name must all be
  // refused. The escape \x01 ends before the 'k' because that is no hex digit; a letter from a to
  // f there would become part of it.
  for (const char* bad : {"../Chalky", "a/b", "a\\b", "..", "Chal\x01ky", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(protourui::LoadHumanPicture(&display, bad, &file), nullptr);
    // The name left by the earlier success, "Chalky.jpg", must be cleared on refusal and not
    // linger.
    EXPECT_EQ(file, "");
  }
  EXPECT_NE(log.Text().find("no picture for the name \"a/b\""), std::string::npos);
  EXPECT_EQ(protourui::LoadHumanPicture(&display, "Nobody", &file), nullptr);
}

// ---- the schedule

TEST_F(CareerScreens, TheScheduleListsTheToursEventsWithTheHumansResultsAndTotals) {
  c.New(0);
  PlayEvents(3);
  RHSeason& s = c.season();
  ASSERT_EQ(s.m_state, 1);
  screens.ShowSchedule(false);
  auto* d = Top<gwProTourSchedule>();
  ASSERT_NE(d, nullptr);
  Tick();
  const RHTour* tour = s.GetTour(s.m_playerTour);
  // One row for each event and the total row after them.
  ASSERT_EQ(d->List()->GetCount(), tour->EventCount() + 1);
  int money = 0, points = 0, tbd = 0, played = 0;
  for (int i = 0; i < tour->EventCount(); ++i) {
    const RHEvent* e = tour->GetEvent(i);
    char text[512];
    d->List()->GetText(i, text, sizeof text);
    // Starts with one empty column and opens another at each tab, so three tabs give four columns
    // and two tabs in a row give an empty one.
    std::vector<std::string> cols(1);
    for (const char* p = text; *p; ++p)
      if (*p == '\t')
        cols.emplace_back();
      else
        cols.back().push_back(*p);
    ASSERT_EQ(cols.size(), 4u) << text;
    EXPECT_EQ(cols[0], e->m_name);
    const RHEventResult* r = nullptr;
    // Bound by reference, because the address kept in r must point into the event's own results
    // and not at a loop copy.
    for (const RHEventResult& x : e->m_results)
      if (x.id == s.m_playerID) r = &x;
    if (!e->m_complete) {
      EXPECT_EQ(cols[1], "TBD");
      EXPECT_EQ(cols[2], " ");
      ++tbd;
    } else if (!r) {
      // A completed event without a result for the human: he did not take part, and the points
      // column holds a single blank.
      EXPECT_EQ(cols[1], "DNP");
      EXPECT_EQ(cols[3], " ");
    } else {
      ++played;
      EXPECT_EQ(cols[1], r->label);
      // Amounts are padded with blanks on the left, which are skipped before comparing. The column
      // must hold something else, since substr throws when given npos.
      EXPECT_EQ(cols[2].substr(cols[2].find_first_not_of(' ')), IFFormatMoney(r->cash, false));
      EXPECT_EQ(cols[3].substr(cols[3].find_first_not_of(' ')), std::to_string(r->points));
      money += r->cash;
      points += r->points;
    }
  }
  EXPECT_GT(tbd, 0);
  EXPECT_GT(played, 0);
  char total[512];
  d->List()->GetText(tour->EventCount(), total, sizeof total);
  const std::string t = total;
  // Five letters and two tabs: the result column of the total row is empty.
  EXPECT_EQ(t.substr(0, 7), "Total\t\t");
  // The closing tab keeps a longer amount that merely begins with the same characters from
  // matching.
  EXPECT_NE(t.find(IFFormatMoney(money, false) + "\t"), std::string::npos) << t;
  // Takes what follows the last tab and skips its padding: a row ending in a tab, three blanks and
  // "40" yields "40".
  EXPECT_EQ(t.substr(t.rfind('\t') + 1 + t.substr(t.rfind('\t') + 1).find_first_not_of(' ')),
            std::to_string(points));
  EXPECT_EQ(Text(d->PlayButton()), "Play Next Event");
}

TEST_F(CareerScreens, ViewBracketOpensDrawnEventsAndExplainsTheRest) {
  c.New(0);
  PlayEvents(1);
  RHSeason& s = c.season();
  screens.ShowSchedule(false);
  auto* d = Top<gwProTourSchedule>();
  ASSERT_NE(d, nullptr);
  rhtest::DialogInput input(&man);
  input.Tick();
  const std::string error =
      "Select a completed or in progress tournament from the list then press View Bracket.";
  const RHTour* tour = s.GetTour(s.m_playerTour);
  ASSERT_EQ(tour, s.m_currentTour);
  // The next event and the one after it are still to be drawn (every event
  // has its empty match slots from the season's set-up).
  const int next = tour->GetCurrentEventIndex();
  // At least one event must lie behind the next one, so that row 0 is a finished event with a
  // bracket to open.
  ASSERT_GE(next, 1);
  ASSERT_LT(next + 1, tour->EventCount());
  ASSERT_GT(tour->GetEvent(next + 1)->m_numMatches, 0);
  ASSERT_TRUE(tour->GetEvent(0)->m_complete);
  EXPECT_EQ(d->List()->GetCaretIndex(), next) << "the schedule opens at the next event";
  // Rows are chosen by a click on them; the button by a click on it.
  auto viewBracket = [&](int row) {
    if (row >= 0) {
      // Scrolls the row to the top and ticks before asking for its button, so a row further down
      // can be clicked too.
      d->List()->SetTopIndex(row, row);
      input.Tick();
      input.Click(d->List()->GetRowButton(row));
      EXPECT_EQ(d->List()->GetCurSel(), row);
    }
    input.Click(d->GetDlgItem(gwProTourSchedule::ID_VIEW_BRACKET));
  };
  // No selection, the total row, events not drawn: the error box, the schedule stays.
  for (int row : {-1, d->List()->GetCount() - 1, next, next + 1}) {
    SCOPED_TRACE(row);
    // Emptied on each round so that the count of one belongs to this row.
    dialogs.boxes.clear();
    viewBracket(row);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Error");
    EXPECT_EQ(dialogs.boxes[0].body, error);
    EXPECT_EQ(dialogs.boxes[0].first, "OK");
    EXPECT_EQ(man.GetTop(), d);
  }
  dialogs.boxes.clear();
  viewBracket(0);
  EXPECT_TRUE(dialogs.boxes.empty());
  auto* b = Top<gwProTourBrackets>();
  ASSERT_NE(b, nullptr);
  input.Tick();
  EXPECT_EQ(Text(b->GetDlgItem(gwProTourBrackets::ID_NAME)), tour->GetEvent(0)->m_name);
}

TEST_F(CareerScreens, PlayNextSeasonAndCareerOnHold) {
  c.New(0);
  // The season is still in state 1 here, so the argument alone turns the button from "Play Next
  // Event" to "Play Next Season".
  screens.ShowSchedule(true);
  auto* d = Top<gwProTourSchedule>();
  ASSERT_NE(d, nullptr);
  Tick();
  EXPECT_EQ(Text(d->PlayButton()), "Play Next Season");
  // Career on Hold saves, cancels the schedule over the careers list.
  const auto before = std::filesystem::last_write_time(ProfileFolder() + "/" + c.profileFile + ".ppf");
  Click(d, gwProTourSchedule::ID_HOLD);
  EXPECT_EQ(d->m_result, UI_RESULT_CANCEL);
  EXPECT_NE(Top<gwProCareerManager>(), nullptr);
  // An equal time passes as well, because two writes close together can carry the same stamp.
  EXPECT_GE(std::filesystem::last_write_time(ProfileFolder() + "/" + c.profileFile + ".ppf"), before);
  EXPECT_EQ(c.season().m_state, 1);
}

}  // namespace

namespace {

// Every picture the careers list, the tour choice, the schedule, a bracket and
// its match popup name is in the program's art (the trophy comes with the
// tournaments' art; the player's own picture is his to add).
TEST_F(CareerScreens, EveryPictureTheScreensNameIsInTheProgramsArt) {
  c.New(0);
  PlayEvents(1);
  // The screens are opened one over the other without closing any, and the log gathers the texture
  // messages of them all.
  screens.ShowCareerManager();
  screens.ShowBetweenSeasons(0);
  screens.ShowSchedule(false);
  RHTour* tour = c.season().GetTour(c.season().m_playerTour);
  RHEvent* drawn = nullptr;
  // Stops at the first completed event, whose matches have been drawn and can fill the popup.
  for (int i = 0; i < tour->EventCount() && !drawn; ++i)
    if (tour->GetEvent(i)->m_complete) drawn = tour->GetEvent(i);
  ASSERT_NE(drawn, nullptr);
  screens.ShowBrackets(drawn);
  auto* b = Top<gwProTourBrackets>();
  ASSERT_NE(b, nullptr);
  Tick();
  // Tries the match boxes in turn until one opens the popup, as its pictures are to be checked
  // too.
  for (int i = 0; i < drawn->m_numMatches && !b->Popup(); ++i)
    b->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwProTourBrackets::ID_FIRST_BOX + i), 0);
  ASSERT_NE(b->Popup(), nullptr);
  // The offending lines are collected into one string, so a failure names every missing picture at
  // once.
  std::string missing;
  std::istringstream lines(log.Text());
  for (std::string line; std::getline(lines, line);)
    if (line.find("Could not load texture") != std::string::npos &&
        line.find("trophy.tga") == std::string::npos && line.find(".jpg") == std::string::npos)
      missing += line + "\n";
  EXPECT_EQ(missing, "");
}

}  // namespace
