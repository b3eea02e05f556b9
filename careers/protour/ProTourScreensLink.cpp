#include "careers/protour/ProTourScreensLink.h"

#include <cstdio>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourServices.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/ProfileOpeners.h"
#include "profiles/profile/PlayerProfile.h"

void ProTourScreens::NotAvailable(const char* operation) {
  ++m_calls;
  // Keeps the pointer, not a copy, so the name has to outlive this object; the calls here pass
  // string literals.
  m_last = operation;
  geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens::%s - not available", operation);
}

void ProTourScreens::Record(const char* operation) {
  ++m_calls;
  m_last = operation;
  geLogPrintf(g_MessageLogger, 0, 2, "ProTourScreens::%s - the plain box stands in", operation);
}

namespace {

// The plain boxes that keep a career going until the career's own screens
// are in: each says where the career stands and its "OK" goes on as the
// screen's continue button would.
void BetweenClosed(int, int tour) {
  // The career can be gone by the time the box closes, since ShowCareerManager may delete it
  // meanwhile.
  if (!g_ProTour) return;
  // A season state of -1 means no career is set up yet, so the tour starts one; in another state
  // the same tour opens a new season.
  if (g_ProTour->GetSeason()->m_state == -1) {
    const int player = g_PlayerProfile ? g_PlayerProfile->playerId() : -1;
    if (!g_ProTour->InitializeCareer(player, tour, true))
      geLogPrintf(g_MessageLogger, 0, 0, "gwNewProfile2::OnOK = Whut Whoa - InitializeCareer failed");
  } else {
    g_ProTour->NewSeason(tour, false);
  }
}

void ScheduleClosed(int, int seasonOver) {
  if (!g_ProTour) return;
  if (seasonOver)
    g_ProTour->NextSeason();
  else
    g_ProTour->PlayNextEvent();
}

void BracketClosed(int, int) {
  if (g_ProTour) g_ProTour->BracketTakenDown();
}

}  // namespace

void ProTourScreens::ShowBetweenSeasons(int tour) {
  Record("ShowBetweenSeasons");
  char text[256];
  std::snprintf(text, sizeof text, IFText("The next season is played on the %s."), ProTour::TourName(tour));
  links::ProTourSvc().ShowBox(IFText("Pro Tour"), text, BetweenClosed, tour);
}

void ProTourScreens::ShowSchedule(bool seasonOver) {
  Record("ShowSchedule");
  char text[256];
  const RHEvent* next = g_ProTour ? g_ProTour->GetSeason()->m_currentEvent : nullptr;
  if (seasonOver || !next)
    std::snprintf(text, sizeof text, "%s", IFText("The season is over."));
  else
    std::snprintf(text, sizeof text, IFText("Next event: %s, week %d."), next->m_name.c_str(),
                  next->m_week + 1);
  // A missing next event counts as the season's end here too, so that "OK" leads to NextSeason and
  // not to PlayNextEvent with nothing to play.
  links::ProTourSvc().ShowBox(IFText("Schedule"), text, ScheduleClosed, seasonOver || !next ? 1 : 0);
}

void ProTourScreens::ShowBrackets(RHEvent* event) {
  Record("ShowBrackets");
  char text[256];
  if (!event || event->m_complete) {
    std::snprintf(text, sizeof text, "%s", IFText("The event is complete."));
  } else if (g_ProTour) {
    // Rounds count from 0 inside and from 1 on screen: a single-elimination field of 16 has
    // m_finalRound 3 and opens with "Round 1 of 4".
    std::snprintf(text, sizeof text, IFText("Round %d of %d is next."), event->m_currentRound + 1,
                  event->m_finalRound + 1);
  } else {
    text[0] = 0;
  }
  links::ProTourSvc().ShowBox(event ? event->m_name.c_str() : IFText("Bracket"), text, BracketClosed, 0);
}

void ProTourScreens::ShowCareerManager() {
  Record("ShowCareerManager");
  // A loaded Pro Tour profile continues its career; otherwise a new profile starts one.
  PlayerProfile* p = g_PlayerProfile;
  if (p && p->HasData() && p->GetCareerKind() == CAREER_PRO_TOUR) {
    // The running career is replaced, not reused; pointers into the old one are invalid from here
    // on.
    delete g_ProTour;
    g_ProTour = new ProTour();
    // A career not yet set up begins with the choice of its first tour.
    if (!p->IsCareerStarted()) {
      g_ProTour->SetProTourUIToState();
    } else if (!g_ProTour->InitializeCareer(p->playerId(), 0, true)) {
      // A failed start leaves no career at all, and the null pointer turns the box callbacks into
      // no-ops.
      delete g_ProTour;
      g_ProTour = nullptr;
    }
    return;
  }
  if (!OpenNewProfile(CAREER_PRO_TOUR))
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTourScreens::ShowCareerManager - Whut Whoa - no new-profile dialog");
}

void ProTourScreens::ShowAchievements(int) { NotAvailable("ShowAchievements"); }
void ProTourScreens::ShowRankings() { NotAvailable("ShowRankings"); }
void ProTourScreens::ShowFixtures(int) { NotAvailable("ShowFixtures"); }
void ProTourScreens::ShowPlayerProfile(int) { NotAvailable("ShowPlayerProfile"); }
void ProTourScreens::ShowSeasonEnd(int, int, int, const char* title, const char* text) {
  // Until the picture dialog is in, the message goes as a plain box.
  Record("ShowSeasonEnd");
  // Without a callback, closing this box moves nothing on in the career.
  links::ProTourSvc().ShowBox(title, text, nullptr, 0);
}
void ProTourScreens::FlashAchievement(int, int, int) { NotAvailable("FlashAchievement"); }
void ProTourScreens::ShowCareerStats() { NotAvailable("ShowCareerStats"); }
