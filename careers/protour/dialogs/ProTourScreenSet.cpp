#include "careers/protour/dialogs/ProTourScreenSet.h"

#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/gwProTourAchieve.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourEnd.h"
#include "careers/protour/dialogs/gwProTourFixtures.h"
#include "careers/protour/dialogs/gwProTourFlash.h"
#include "careers/protour/dialogs/gwProTourProfile.h"
#include "careers/protour/dialogs/gwProTourRankings.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

// Builds the dialog on the host's display and pushes it; false (logged, the
// dialog deleted) when it cannot be built.
template <class D>
bool Open(D* dialog, const char* name) {
  ProTourScreenHost& host = links::ProTourHost();
  if (!g_DlgMan || !host.Display() ||
      !dialog->CreateDlg(host.Display(), host.Input(), host.Lang(), nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens - %s could not be built", name);
    delete dialog;
    return false;
  }
  g_DlgMan->Push(dialog, 0);
  return true;
}

}  // namespace

void ProTourScreenSet::ShowBrackets(RHEvent* event) {
  if (!event) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens::ShowBrackets - no event");
    return;
  }
  // Without the screen the seam's plain box keeps the career going.
  if (!Open(new gwProTourBrackets(event), "gwProTourBrackets")) ProTourScreens::ShowBrackets(event);
}

void ProTourScreenSet::ShowAchievements(int careerGame) {
  Open(new gwProTourAchieve(careerGame), "gwProTourAchieve");
}

void ProTourScreenSet::ShowRankings() { Open(new gwProTourRankings(), "gwProTourRankings"); }

void ProTourScreenSet::ShowFixtures(int playerId) {
  Open(new gwProTourFixtures(playerId), "gwProTourFixtures");
}

void ProTourScreenSet::ShowPlayerProfile(int playerId) {
  if (playerId < 0) {
    // The human's opponent in the match being played, whichever side he is on.
    const RHSeason* season = links::ProTourHost().Season();
    const RHMatch* m = season ? season->m_currentMatch : nullptr;
    if (!m) {
      geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens::ShowPlayerProfile - no match, no opponent");
      return;
    }
    playerId = m->m_player1 == season->m_playerID ? m->m_player2 : m->m_player1;
    if (playerId < 0) return;
  }
  Open(new gwProTourProfile(playerId), "gwProTourProfile");
}

void ProTourScreenSet::ShowSeasonEnd(int kind, int careerGame, int tour, const char* title,
                                     const char* text) {
  // The texts are the caller's for this call only: the box copies them when it starts (in the push).
  Open(new gwProTourEnd(kind, careerGame, tour, title, text), "gwProTourEnd");
}

void ProTourScreenSet::FlashAchievement(int kind, int careerGame, int tour) {
  if (g_Status) g_Status->FlashAchievement(kind, careerGame, tour);
}

uiDlg* ProTourScreenSet::BuildFlash(int kind, int careerGame, int tour, int slot, geDisplay* display,
                                    geInput* input, geLang* lang) {
  auto* flash = new gwProTourFlash(kind, careerGame, tour, slot);
  if (flash->CreateDlg(display, input, lang, nullptr)) return flash;
  geLogPrintf(g_MessageLogger, 0, 0, "gwStatus::FlashAchievement - the flash could not be built");
  delete flash;
  return nullptr;
}
