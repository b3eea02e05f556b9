// The Pro Tour screens drawn by the device display under Xvfb with the
// program folder's fonts and art, saved for a person to look at
// (test-output/protour-*.png) and checked at pixels: the rankings' zone
// colours and a header cut off at the list's edge, bright and dark stars in
// the achievements, the profile card, a flash mid-flight, a double bracket's
// connectors and a finished event's results, the schedule and the careers list.
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProCareerManager.h"
#include "careers/protour/dialogs/gwProTourAchieve.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourFlash.h"
#include "careers/protour/dialogs/gwProTourProfile.h"
#include "careers/protour/dialogs/gwProTourRankings.h"
#include "careers/protour/dialogs/gwProTourSchedule.h"
#include "dialogs/status/gwStatus.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/ProTourCareer.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiScrollBar.h"

using namespace protourscreens;

namespace {

using uitest::kH;
using uitest::kW;

class ProTourScreensGL : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str());
    g_DlgMan = &man;
    host = std::make_unique<TestHost>(display);
    installed.Install<ProTourScreens>(&screens);
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    installed.Remove();
    host.reset();
    g_DlgMan = nullptr;
    IFSetProgramFolder("");
    uitest::DisplayWindowFixture::TearDown();
  }
  std::vector<uint32_t> Frame() {
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    // The whole screen, not only what changed since the last frame.
    man.InvalidateTop();
    man.CheckRedraw();
    man.Draw();
    display->EndScene();
    return Back();
  }
  void Close() {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  // Pixels in r whose colour is near (red, green, blue).
  static int Near(const std::vector<uint32_t>& px, const geRect& r, int red, int green, int blue,
                  int tolerance = 40) {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(kH, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(kW, r.right); ++x) {
        const uint32_t p = At(px, x, y);
        n += std::abs(Ch(p, 16) - red) < tolerance && std::abs(Ch(p, 8) - green) < tolerance &&
             std::abs(Ch(p, 0) - blue) < tolerance;
      }
    return n;
  }
  static std::string Picture(uiWnd* w) {
    geTexture* t = w ? w->GetBitmap(0) : nullptr;
    return t && t->m_fileName ? t->m_fileName : "";
  }
  rhtest::ProTourSimulator sim;
  std::unique_ptr<TestHost> host;
  ProTourScreenSet screens;
  uiDlgMan man{nullptr};
  rhtest::FixtureLinks installed;
};

TEST_F(ProTourScreensGL, RankingsAchievementsCardAndFlashDrawn) {
  RandomSeed(55);
  ASSERT_TRUE(sim.Load(0)) << log.Text();
  sim.WarmUp();
  sim.AddHuman(2, 70);
  sim.EndSeason();
  sim.StartSeason();
  RHSeason& s = sim.season;
  for (int i = 0; i < 3; ++i)
    if (RHEvent* e = s.NextPlayerEvent()) sim.PlayHumanEvent(s.GetTour(s.m_playerTour), e);
  s.m_currentTour = s.GetTour(s.m_playerTour);
  host->season = &s;

  // Rankings: the first row's name in light green, the last row's in light red.
  screens.ShowRankings();
  auto* r = dynamic_cast<gwProTourRankings*>(man.GetTop());
  ASSERT_NE(r, nullptr) << log.Text();
  std::vector<uint32_t> px = Frame();
  Save("protour-rankings.png", px);
  geRect rows;
  r->List()->GetListRect(&rows);
  const int rowH = r->List()->GetRowHeight();
  const geRect first{rows.left, rows.top, rows.left + 220, rows.top + rowH};
  EXPECT_GT(Near(px, first, 0x80, 0xFF, 0x80), 10) << "green name in row 0";
  const int visible = std::min(r->List()->GetVisibleRows(), r->List()->GetCount());
  r->List()->SetTopIndex(r->List()->GetCount() - visible, 0);
  px = Frame();
  const geRect last{rows.left, rows.top + (visible - 1) * rowH, rows.left + 220, rows.top + visible * rowH};
  EXPECT_GT(Near(px, last, 0xFF, 0x80, 0x80), 10) << "red name in the last row";
  // Scrolled right to the end: the "Player" header has left the list and is cut off.
  int lo = 0, hi = 0;
  r->Bar()->GetScrollRange(&lo, &hi);
  ASSERT_GT(hi, 0);
  r->Bar()->SetScrollPos(hi, false);
  r->OnScrollHeaders();
  px = Frame();
  Save("protour-rankings-scrolled.png", px);
  const geRect player = r->Header(1)->GetScreenRect();
  ASSERT_LT(player.left, rows.left - 4);
  const geRect outside{std::max(0, player.left), player.top, rows.left - 1, player.bottom};
  EXPECT_EQ(Near(px, outside, 0xFF, 0xFF, 0xFF, 30), 0) << "a header left of the list is clipped";
  Close();

  // Achievements: a bright bronze star where Local is earned, dark stars beside it.
  s.m_achievements.Unlock(58, 0, 0);
  screens.ShowAchievements(0);
  auto* a = dynamic_cast<gwProTourAchieve*>(man.GetTop());
  ASSERT_NE(a, nullptr);
  int row = -1;
  for (int i = 0; i < a->RowCount() && row < 0; ++i)
    if (Picture(a->RowControl(i, gwProTourAchieve::STAR_LOCAL)).find("Star_Bronze") != std::string::npos)
      row = i;
  ASSERT_GE(row, 0);
  a->Bar()->SetScrollPos(std::min(a->ScrollMaximum(), row * gwProTourAchieve::kRowHeight), false);
  a->OnTick(0, 0);
  px = Frame();
  Save("protour-achievements.png", px);
  const geRect bronze = a->RowControl(row, gwProTourAchieve::STAR_LOCAL)->GetScreenRect();
  const geRect world = a->RowControl(row, gwProTourAchieve::STAR_WORLD)->GetScreenRect();
  int bright = 0, dark = 0;
  for (int y = bronze.top; y < bronze.bottom; ++y)
    for (int x = bronze.left; x < bronze.right; ++x) bright = std::max(bright, Luma(At(px, x, y)));
  for (int y = world.top; y < world.bottom; ++y)
    for (int x = world.left; x < world.right; ++x) dark = std::max(dark, Luma(At(px, x, y)));
  EXPECT_GT(bright, 150);
  EXPECT_LT(dark, 110);
  Close();

  // A profile card, saved to look at: the portrait shows.
  screens.ShowPlayerProfile(3);
  auto* p = dynamic_cast<gwProTourProfile*>(man.GetTop());
  ASSERT_NE(p, nullptr);
  px = Frame();
  Save("protour-profile.png", px);
  const geRect portrait = p->GetDlgItem(gwProTourProfile::ID_PICTURE)->GetScreenRect();
  int lit = 0;
  for (int y = portrait.top; y < portrait.bottom; ++y)
    for (int x = portrait.left; x < portrait.right; ++x) lit += Luma(At(px, x, y)) > 40;
  EXPECT_GT(lit, (portrait.right - portrait.left) * (portrait.bottom - portrait.top) / 3);
  Close();

  // A flash half way through its fly-in: drawn smaller, centred between the edge and its place.
  gwStatus status;
  ASSERT_TRUE(status.CreateDlg(display, nullptr, nullptr, nullptr));
  g_Status = &status;
  host->now = 20.0;
  uiDlg* f = ProTourScreenSet::BuildFlash(46, 0, 2, 0, display, nullptr, nullptr);
  ASSERT_NE(f, nullptr);
  man.AddModeless(f, 0);
  host->now = 20.375;
  f->Invalidate(false);
  px = Frame();
  Save("protour-flash.png", px);
  const geRect place = f->GetScreenRect();
  int inPlaceLeft = 0, drawn = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Luma(At(px, x, y)) > 30) {
        ++drawn;
        inPlaceLeft += x < place.left + (place.right - place.left) / 4;
      }
  EXPECT_GT(drawn, 500);
  EXPECT_EQ(inPlaceLeft, 0) << "still on its way in from the right";
  f->EndDialog(UI_RESULT_OK);
  man.CloseFinished();
  man.DeleteDeferred();
  g_Status = nullptr;
}

// A season of the simulator on the given tour with `events` of the human's events played.
void PlayedSeason(rhtest::ProTourSimulator& sim, int tour, int events) {
  RandomSeed(55);
  ASSERT_TRUE(sim.Load(0));
  sim.WarmUp();
  sim.AddHuman(tour, 70);
  sim.EndSeason();
  sim.StartSeason();
  RHSeason& s = sim.season;
  for (int i = 0; i < events; ++i)
    if (RHEvent* e = s.NextPlayerEvent()) sim.PlayHumanEvent(s.GetTour(s.m_playerTour), e);
  s.m_currentTour = s.GetTour(s.m_playerTour);
}

TEST_F(ProTourScreensGL, ADoubleBracketsConnectorsAndAFinishedEventsResults) {
  PlayedSeason(sim, 1, 6);
  ASSERT_FALSE(HasFatalFailure()) << log.Text();
  RHSeason& s = sim.season;
  host->season = &s;
  // A finished double bracket of the season (the human's results), and a sixteen-player one
  // drawn and played from its entrants without him.
  RHEvent* model = nullptr;
  for (int t = 0; t < s.NumTours(); ++t)
    for (int i = 0; i < s.GetTour(t)->EventCount(); ++i) {
      RHEvent* e = s.GetTour(t)->GetEvent(i);
      if (e && e->m_complete && e->m_format == 1 && (!model || e->m_fieldSize < model->m_fieldSize))
        model = e;
    }
  ASSERT_NE(model, nullptr);
  RHEvent sixteen;
  RHEventSetup setup;
  setup.name = "Regional Sixteen Cup";
  setup.nPlayers = 16;
  setup.game = 0;
  setup.format = 1;
  setup.winnersRaceTo = 5;
  setup.losersRaceTo = 4;
  ASSERT_TRUE(sixteen.Setup(setup));
  sixteen.m_opponents = model->m_opponents;
  sixteen.m_season = model->m_season;
  sixteen.m_achievements = model->m_achievements;
  sixteen.m_tourIndex = model->m_tourIndex;
  sixteen.m_type = kEventOpen;
  for (int i = 0; i < model->NumPayouts(); ++i) sixteen.AddPayout(*model->GetPayout(i));
  for (int id : model->m_opponentIDs)
    if (id >= 0 && id != s.m_playerID && sixteen.m_numEntrants < 16) sixteen.AddEntrant(id);
  sixteen.DoRandomDraw();
  sixteen.PlayAllMatches();
  ASSERT_TRUE(sixteen.m_complete);
  screens.ShowBrackets(&sixteen);
  auto* b = dynamic_cast<gwProTourBrackets*>(man.GetTop());
  ASSERT_NE(b, nullptr) << log.Text();
  uiInputEvent tick;
  man.Tick(&tick);
  std::vector<uint32_t> px = Frame();
  Save("protour-bracket-double16.png", px);
  // Along every arc inside the area the connector's colour (FFD89AFF, antialiased).
  geRect area;
  b->Area()->GetWindowRect(&area);
  int points = 0, lilac = 0;
  for (const protourbracket::Connector& c : b->LastLayout().connectors)
    for (int i = 0; i < 12; ++i) {  // the arcs' points
      const protourbracket::Point& p = c.p[i];
      const int x = static_cast<int>(p.x + 0.5f), y = static_cast<int>(p.y + 0.5f);
      if (x < area.left + 2 || x >= area.right - 2 || y < area.top + 2 || y >= area.bottom - 2) continue;
      ++points;
      lilac += Near(px, geRect{x - 1, y - 1, x + 2, y + 2}, 0xD8, 0x9A, 0xFF, 50) > 0;
    }
  ASSERT_GT(points, 20);
  EXPECT_GT(lilac, points * 9 / 10) << lilac << " of " << points;
  // Nothing of the bracket is drawn outside its area: the bars and the band keep their own look.
  const geRect below{area.left, area.bottom + 1, area.right, area.bottom + 14};
  EXPECT_EQ(Near(px, below, 0xD8, 0x9A, 0xFF, 30), 0) << "connectors over the horizontal bar";
  Close();

  // The season's own finished double bracket scrolled to its right end: the results panel.
  screens.ShowBrackets(model);
  b = dynamic_cast<gwProTourBrackets*>(man.GetTop());
  ASSERT_NE(b, nullptr);
  man.Tick(&tick);
  RHEvent* event = model;
  // Scrolled to the top right end: the champion's trophy and the results panel, the human's row orange.
  int lo = 0, hi = 0;
  b->HBar()->GetScrollRange(&lo, &hi);
  b->HBar()->SetScrollPos(hi, false);
  b->VBar()->SetScrollPos(0, false);
  man.Tick(&tick);
  px = Frame();
  Save("protour-bracket-results.png", px);
  geRect list;
  b->Results()->GetWindowRect(&list);
  ASSERT_GT(list.right, area.left);
  const geRect shown{std::max(list.left, area.left), std::max(list.top, area.top),
                     std::min(list.right, area.right), std::min(list.bottom, area.bottom)};
  bool humanPlaced = false;
  for (const RHEventResult& r : event->m_results) humanPlaced |= r.id == s.m_playerID;
  if (humanPlaced) {
    EXPECT_GT(Near(px, shown, 0xF9, 0xBB, 0x4A, 45), 20) << "the human's row";
  }
  EXPECT_GT(Near(px, shown, 0xFF, 0xFF, 0xFF, 60), 100) << "the other rows' white text";
  Close();
}

TEST_F(ProTourScreensGL, TheScheduleAndTheCareersList) {
  PlayedSeason(sim, 1, 3);
  ASSERT_FALSE(HasFatalFailure());
  host->season = &sim.season;
  screens.ShowSchedule(false);
  auto* d = dynamic_cast<gwProTourSchedule*>(man.GetTop());
  ASSERT_NE(d, nullptr) << log.Text();
  std::vector<uint32_t> px = Frame();
  Save("protour-schedule.png", px);
  geRect rows;
  d->List()->GetListRect(&rows);
  const int shown = std::min(d->List()->GetCount(), d->List()->GetVisibleRows());
  const int rowH = d->List()->GetRowHeight();
  // Every shown row carries its text in the event column.
  for (int i = 0; i < shown; ++i) {
    SCOPED_TRACE(i);
    const geRect event{rows.left, rows.top + i * rowH, rows.left + 300, rows.top + (i + 1) * rowH};
    EXPECT_GT(Near(px, event, 0xFF, 0xFF, 0xFF, 60), 8);
  }
  Close();

  // The tour choice, to look at: the chosen tour's badge is drawn, and the nickname readable.
  {
    rhtest::ProTourCareer chalky(2, 1, "Chalky");
    screens.ShowBetweenSeasons(1);
    ASSERT_NE(man.GetTop(), nullptr);
    px = Frame();
    Save("protour-between.png", px);
    const geRect badge = man.GetTop()->GetDlgItem(33)->GetScreenRect();
    int lit = 0;
    for (int y = badge.top; y < badge.bottom; ++y)
      for (int x = badge.left; x < badge.right; ++x) lit += Luma(At(px, x, y)) > 60;
    EXPECT_GT(lit, (badge.right - badge.left) * (badge.bottom - badge.top) / 8);
    const geRect nick = man.GetTop()->GetDlgItem(37)->GetScreenRect();
    int dark = 0;
    for (int y = nick.top; y < nick.bottom; ++y)
      for (int x = nick.left; x < nick.right; ++x) dark += Luma(At(px, x, y)) < 90;
    EXPECT_GT(dark, 20) << "the nickname's letters on the light box";
    Close();
  }

  // The careers list over two Pro Tour profiles and a money career, the loaded one selected.
  rhtest::ProTourCareer career;
  {
    PlayerProfile other;
    ASSERT_TRUE(other.Create("Second", 4, 2, CAREER_PRO_TOUR));
    ASSERT_TRUE(other.Create("Hustler", 2, 0, CAREER_ZARAROR));
  }
  ASSERT_TRUE(career.profile().LoadByName(career.profileFile.c_str()));
  IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str());
  screens.ShowCareerManager();
  auto* m = dynamic_cast<gwProCareerManager*>(man.GetTop());
  ASSERT_NE(m, nullptr) << log.Text();
  {
    uiInputEvent e;
    man.Tick(&e);
  }
  px = Frame();
  Save("protour-careers.png", px);
  ASSERT_EQ(m->List()->GetCount(), 2);
  m->List()->GetListRect(&rows);
  const int listRowH = m->List()->GetRowHeight();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const geRect row{rows.left, rows.top + i * listRowH, rows.right, rows.top + (i + 1) * listRowH};
    EXPECT_GT(Near(px, row, 0xFF, 0xFF, 0xFF, 60), 20);
  }
  const geRect below{rows.left, rows.top + 2 * listRowH + 2, rows.right, rows.top + 3 * listRowH};
  EXPECT_LT(Near(px, below, 0xFF, 0xFF, 0xFF, 60), 5) << "no third row";
  Close();
}

}  // namespace
