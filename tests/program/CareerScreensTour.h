/*
 * Drives the game's real dialogs through one dialog manager, with simulated careers supplying
 * their contents. Each public tour method prepares its data, opens a dialog, lets Show run frames
 * and call the visit, then closes it before the next. Pro Tour screens open through the screen set
 * and are picked up as the manager's top dialog; most others are created and pushed by Open.
 * ProTour has to run before EveryProfile, which reads the season it leaves behind, while the
 * remaining tours set up their own data.
 */
#pragma once
// Every screen of both careers, the training offer before them and the leader
// boards, opened in turn on a display the test gives and filled as a played
// season fills them; each is handed to the test's visit once drawn. The Pro
// Tour screens come through the real screen set behind the controller's seam.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/Tourney.h"
#include "careers/hustler/dialogs/gwBilliardShop2.h"
#include "careers/hustler/dialogs/gwCareerManager.h"
#include "careers/hustler/dialogs/gwCareerMsgBox.h"
#include "careers/hustler/dialogs/gwCareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "careers/hustler/dialogs/gwMsgTourn.h"
#include "careers/hustler/dialogs/gwTournamentBracket.h"
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourProfile.h"
#include "match/cues/CueManager.h"
#include "online/dialogs/gwSteamHustlerLeaders.h"
#include "profiles/players/UIDatabase.h"
#include "tests/careers/protour_dialogs/ProTourScreensTestSupport.h"
#include "tests/online/store/StoreTestSupport.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/DialogInput.h"
#include "tests/support/FixtureLinks.h"
#include "training/gwTrain.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiScrollBar.h"

namespace careertour {

// One instance may run several tours in a row: the manager, the frame clock and the visit count
// carry over between them. It takes over process-wide state (the dialog manager pointer, the
// program folder, the installed screen link) for its lifetime, so two instances must not overlap.
class CareerScreensTour {
 public:
  // The screen's name, its manager (to draw it), the dialog, and the windows
  // whose children scroll (clipped to them).
  using Visit = std::function<void(const std::string& name, uiDlgMan& man, uiDlg* dialog,
                                   const std::vector<uiWnd*>& scrolled)>;

  CareerScreensTour(geDisplay* display, Visit visit) : m_display(display), m_visit(std::move(visit)) {
    IFSetProgramFolder((rhtest::BinaryDir() + "/game/").c_str());
    g_DlgMan = &man;
    installed.Install<ProTourScreens>(&screens);
  }
  // Dialogs are closed first, while the screen link, the global manager pointer and the program
  // folder they were opened with are still in place.
  ~CareerScreensTour() {
    Close();
    installed.Remove();
    g_DlgMan = nullptr;
    IFSetProgramFolder("");
  }
  // Runs one frame on an artificial clock that moves 40 per call, so the first frame is at 1040
  // and timing doesn't depend on the machine. Deferred deletions happen last, after the manager
  // has finished its pass.
  void Tick() {
    uiInputEvent e;
    e.time = now += 40;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  // The extra frame after the pop carries out the deferred deletions, so dialog pointers taken
  // earlier must not be used after this.
  void Close() {
    man.PopAll(true);
    Tick();
  }
  int Visited() const { return visited; }

  void ProTour() {
    PlaySeason();
    // A fatal assertion inside PlaySeason only leaves PlaySeason, so the failure has to be checked
    // here before the season is used.
    if (::testing::Test::HasFatalFailure()) return;
    RHSeason& s = pro.season;
    RHTour* tour = s.GetTour(s.m_playerTour);
    screens.ShowSchedule(false);
    Show("protour-schedule");
    screens.ShowSchedule(true);
    Show("protour-schedule-season-over");
    screens.ShowRankings();
    Show("protour-rankings");
    screens.ShowFixtures(s.m_playerID);
    Show("protour-fixtures");
    screens.ShowAchievements(s.m_careerGame);
    Show("protour-achievements");
    // The human's id is named as -1, giving "protour-profile--1" whatever id the season assigned;
    // record 5 gives "protour-profile-5".
    for (int id : {s.m_playerID, 0, 5, 9}) {
      screens.ShowPlayerProfile(id);
      Show("protour-profile-" + std::to_string(id == s.m_playerID ? -1 : id));
    }
    for (int t = 0; t < 4; ++t) {
      screens.ShowBetweenSeasons(t);
      Show("protour-between-" + std::to_string(t));
    }
    screens.ShowSeasonEnd(65, s.m_careerGame, 1, "Promoted",
                          "Congratulations Hustler!\nYou have been promoted to the National Tour.");
    Show("protour-season-end");
    screens.ShowCareerManager();
    Show("protour-careers");
    // A finished event, its results panel, and an event to come.
    RHEvent* finished = nullptr;
    RHEvent* toCome = nullptr;
    for (int i = 0; i < tour->EventCount(); ++i) {
      RHEvent* e = tour->GetEvent(i);
      if (e->m_complete && !finished) finished = e;
      if (!e->m_complete && !toCome) toCome = e;
    }
    ASSERT_NE(finished, nullptr);
    screens.ShowBrackets(finished);
    auto* b = dynamic_cast<gwProTourBrackets*>(man.GetTop());
    ASSERT_NE(b, nullptr);
    Tick();
    // Kept open, because the same dialog is scrolled through b and shown again below.
    Show("protour-bracket", {b->Area()}, false);
    int lo = 0, hi = 0;
    b->HBar()->GetScrollRange(&lo, &hi);
    // Scrolls to the far right and back to the top, where the results panel comes into view.
    b->HBar()->SetScrollPos(hi, false);
    b->VBar()->SetScrollPos(0, false);
    Tick();
    Show("protour-bracket-results", {b->Area()});
    // A tour with no unfinished event has nothing to show here, so this screen is optional, unlike
    // the finished one.
    if (toCome) {
      screens.ShowBrackets(toCome);
      auto* c = dynamic_cast<gwProTourBrackets*>(man.GetTop());
      ASSERT_NE(c, nullptr);
      Show("protour-bracket-to-come", {c->Area()});
    }
    // The flash goes in as a modeless dialog, so Show, which works on the top dialog, is bypassed:
    // the visit and the count are made by hand. Its fly-in follows the host's clock, which is
    // separate from the one Tick advances.
    uiDlg* flash = ProTourScreenSet::BuildFlash(46, s.m_careerGame, 1, 0, m_display, nullptr, nullptr);
    ASSERT_NE(flash, nullptr);
    man.AddModeless(flash, 0);
    host.now += 2.0;  // flown in
    Tick();
    m_visit("protour-flash", man, flash, {});
    ++visited;
    // Modeless: it ends on its own clock, not with the modal dialogs.
    flash->EndDialog(UI_RESULT_OK);
    man.CloseFinished();
    Close();
  }

  // The profile card of every player of the roster in turn, leafed through by
  // clicks on "Next Player" (after ProTour, on its season).
  void EveryProfile() {
    RHSeason& s = pro.season;
    screens.ShowPlayerProfile(0);
    Tick();
    uiDlg* card = man.GetTop();
    ASSERT_NE(card, nullptr);
    rhtest::DialogInput input(&man);
    // The same card is reused throughout, each click moving it to the next record. The last click
    // comes after the last record's visit, so m_numOpponents clicks in all bring the card back to
    // record 0.
    for (int id = 0; id < s.m_numOpponents; ++id) {
      m_visit("protour-profile of " + s.m_opponents[static_cast<size_t>(id)].name, man, card, {});
      ++visited;
      input.Click(card->GetDlgItem(gwProTourProfile::ID_NEXT));
    }
    // Round the roster: the first record again.
    char name[256] = {};
    card->GetDlgItem(gwProTourProfile::ID_NAME)->GetWindowText(name, sizeof name);
    EXPECT_EQ(std::string(name), s.m_opponents[0].name);
    Close();
  }

  void MoneyCareer() {
    auto sim = std::make_unique<rhtest::CareerSimulator>();
    CareerPlay& career = sim->NewCareer();
    // 0x3F sets the low six bits, one for each of the six rooms entered below. It is set before
    // BuildOpenRoomList so that the list is built from it.
    sim->state().unlockedRooms = 0x3F;
    sim->state().wallet = 123456;
    career.BuildOpenRoomList();
    Open(new gwCareerPlay());
    Show("career-map");
    for (int room = 0; room < 6; ++room) {
      career.EnterRoom(career.Room(room).number);
      Open(new gwCareerRoom());
      Show("career-room-" + std::to_string(room));
    }
    CueManager catalogue((rhtest::BinaryDir() + "/game").c_str());
    // The catalogue is local to this method, so the previous manager is put back once the shop and
    // cue case dialogs that need it are closed.
    CueManager* saved = g_CueManager;
    g_CueManager = &catalogue;
    for (int category = 0; category < 4; ++category) {
      Open(new gwBilliardShop2(category));
      Show("career-shop-" + std::to_string(category));
    }
    sim->SetCue(CUE_TYPE_PLAY, "c140");
    sim->SetCue(CUE_TYPE_SHAFT, "s410");
    sim->SetCue(CUE_TYPE_BREAK, "b210");
    sim->SetCue(CUE_TYPE_JUMP, "j310");
    Open(new gwCueCase(false));
    Show("career-cue-case");
    g_CueManager = saved;
    Open(new gwCareerManager());
    Show("career-careers");
    // Built step by step instead of through Open, since the message is set between creating the
    // box and pushing it.
    auto* box = new gwCareerMsgBox(CAREER_BOX_BANKRUPT);
    ASSERT_TRUE(box->CreateDlg(m_display, nullptr, nullptr, nullptr));
    box->SetMessage("Lost Money!", "You lost all your money. Your sponsor gives you a new start.", "OK",
                    nullptr, nullptr, 1, true);
    man.Push(box, 0);
    Show("career-event-box");
    Open(new gwMsgTourn(career.Room(2).number));
    Show("career-tournament-entry");
    Tourney tourney;
    g_Tourney = &tourney;
    tourney.SetBracketShape(16, 0, 0);
    for (int seat = 0; seat < 16; ++seat) {
      // Two neighbouring seats share a match, the even one on the first side: seats 4 and 5 both
      // go to match 2, as id1 and id2.
      TourneyMatch* m = tourney.GetMatch(seat / 2);
      const int16_t id = int16_t(UI_AddPlayer(("Tourney Player " + std::to_string(seat)).c_str(), 1));
      (seat % 2 ? m->id2 : m->id1) = id;
      (seat % 2 ? m->roster2 : m->roster1) = int16_t(seat);
    }
    auto* bracket = Open(new gwTournamentBracket(&tourney));
    Show("career-tournament-bracket", {bracket->GetDlgItem(gwTournamentBracket::ID_AREA)});
    // The tourney is a local, so the global pointer is cleared before it goes out of scope; Show
    // has already closed the bracket that used it.
    g_Tourney = nullptr;
  }

  // The training offer that comes before either career.
  void Training() {
    for (int opener : {1, 2}) {
      Open(new gwTrain(opener));
      Show("training-offer-" + std::to_string(opener));
    }
  }

  void LeaderBoards() {
    storetest::Store store;
    ASSERT_EQ(store.Start(), 0);
    for (int kind : {0, 1}) {
      ASSERT_TRUE(OpenStoreLeaderboards(&man, m_display, nullptr, nullptr, kind));
      // Dialog frames alternate with pumping the store, giving the board's requests time to be
      // answered before the visit.
      for (int i = 0; i < 40; ++i) {
        Tick();
        storetest::Store::Pump();
      }
      Show(kind ? "protour-leader-boards" : "career-leader-boards");
    }
  }

  uiDlgMan man{nullptr};

 private:
  // Creates, pushes and runs one frame. The check is non-fatal because gtest's fatal assertions
  // can't be used in a function that returns a value. The returned pointer is good only until
  // Close.
  template <class D>
  D* Open(D* d) {
    EXPECT_TRUE(d->CreateDlg(m_display, nullptr, nullptr, nullptr));
    man.Push(d, 0);
    Tick();
    return d;
  }
  // The top dialog after a few frames; closed after the visit unless kept.
  void Show(const std::string& name, const std::vector<uiWnd*>& scrolled = {}, bool close = true) {
    Tick();
    Tick();
    uiDlg* top = man.GetTop();
    ASSERT_NE(top, nullptr) << name;
    // The visit runs while the dialog is still open; a screen that never appeared fails above and
    // isn't counted.
    m_visit(name, man, top, scrolled);
    ++visited;
    if (close) Close();
  }
  // A 9-Ball career after the warm-up season with the human on the National tour, three events played.
  void PlaySeason() {
    // A fixed seed makes the simulated season repeatable from run to run.
    RandomSeed(55);
    ASSERT_TRUE(pro.Load(0));
    pro.WarmUp();
    pro.AddHuman(1, 70);
    // Answers true for g = 0 and 1, false for 2, then repeats, so the outcomes are mixed. It is
    // set before the human's events are played.
    pro.script = [](const RHMatch&, int g) { return g % 3 != 2; };
    pro.EndSeason();
    pro.StartSeason();
    RHSeason& s = pro.season;
    // Up to three events: NextPlayerEvent may return null, and that round is then skipped.
    for (int i = 0; i < 3; ++i)
      if (RHEvent* e = s.NextPlayerEvent()) pro.PlayHumanEvent(s.GetTour(s.m_playerTour), e);
    s.m_currentTour = s.GetTour(s.m_playerTour);
    // The season belongs to the pro member, so the host's pointer stays valid for EveryProfile
    // after this method returns.
    host.season = &s;
  }

  // Must stay declared before host, whose initialiser reads it.
  geDisplay* m_display;
  Visit m_visit;
  rhtest::RecordingDialogsLink dialogs;
  protourscreens::TestHost host{m_display};
  ProTourScreenSet screens;
  rhtest::ProTourSimulator pro;
  uint32_t now = 1000;
  int visited = 0;
  rhtest::FixtureLinks installed;
};

}  // namespace careertour
