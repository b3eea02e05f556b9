/*
 * Puts each Pro Tour screen in front of the player by constructing its dialog and handing it to
 * Open, which either pushes or deletes it. The between-seasons, schedule, careers and bracket
 * screens act on Open's result: without a display the base class's version runs, and a failed
 * build ends in a message to the player. The statistics, achievements, rankings, fixtures, profile
 * and season-end screens ignore the result, so a failure there leaves just a log line. Achievement
 * flashes take another road: FlashAchievement passes them to g_Status, and BuildFlash makes the
 * dialog for one slot without pushing it.
 */
#include "careers/protour/dialogs/ProTourScreenSet.h"

#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/gwProCareerManager.h"
#include "careers/protour/dialogs/gwProTourAchieve.h"
#include "careers/protour/dialogs/gwProTourBetween.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourEnd.h"
#include "careers/protour/dialogs/gwProTourFixtures.h"
#include "careers/protour/dialogs/gwProTourFlash.h"
#include "careers/protour/dialogs/gwProTourProfile.h"
#include "careers/protour/dialogs/gwProTourRankings.h"
#include "careers/protour/dialogs/gwProTourSchedule.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

// kNoDisplay means no build was attempted, kFailed that CreateDlg refused although a display was
// there. Callers choose their fallback by this difference.
enum class Opened { kShown, kNoDisplay, kFailed };

// Builds the dialog on the host's display and pushes it. A dialog that cannot
// be built is deleted, never pushed (logged). Without a display or dialog
// manager nothing can be shown at all.
template <class D>
Opened Open(D* dialog, const char* name) {
  // Open takes over the dialog in every case, so callers pass a fresh one and never touch it
  // afterwards.
  ProTourScreenHost& host = links::ProTourHost();
  // Tested before building, so no dialog is built that could not be pushed afterwards.
  if (!g_DlgMan || !host.Display()) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens - %s has no display to be shown on", name);
    delete dialog;
    return Opened::kNoDisplay;
  }
  // The call goes through the concrete type D, so the screen's own CreateDlg runs; this is why
  // Open is a template and does not take a uiDlg.
  if (!dialog->CreateDlg(host.Display(), host.Input(), host.Lang(), nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens - %s could not be built", name);
    delete dialog;
    return Opened::kFailed;
  }
  g_DlgMan->Push(dialog, 0);
  return Opened::kShown;
}

// A career screen that cannot be built goes back to the careers list.
void CareerScreenFailed() {
  protourui::BackToCareers("Pro Tour", IFText("The Pro Tour screen could not be shown."));
}

}  // namespace

void ProTourScreenSet::ShowBetweenSeasons(int tour) {
  switch (Open(new gwProTourBetween(tour), "gwProTourBetween")) {
    case Opened::kNoDisplay:
      // The class name in front is essential: it calls the base version directly, where a plain
      // ShowBetweenSeasons would dispatch to this override again and recurse without end.
      ProTourScreens::ShowBetweenSeasons(tour);
      break;
    case Opened::kFailed:
      CareerScreenFailed();
      break;
    case Opened::kShown:
      break;
  }
}

void ProTourScreenSet::ShowSchedule(bool seasonOver) {
  switch (Open(new gwProTourSchedule(seasonOver), "gwProTourSchedule")) {
    case Opened::kNoDisplay:
      ProTourScreens::ShowSchedule(seasonOver);
      break;
    case Opened::kFailed:
      CareerScreenFailed();
      break;
    case Opened::kShown:
      break;
  }
}

void ProTourScreenSet::ShowCareerManager() {
  switch (Open(new gwProCareerManager(), "gwProCareerManager")) {
    case Opened::kNoDisplay:
      ProTourScreens::ShowCareerManager();
      break;
    case Opened::kFailed:
      // CareerScreenFailed is no use here, because it leads back to the careers list, the very
      // screen that has just failed to build. A box alone reports it.
      IFMessageBox(nullptr, 0, "Pro Tour", IFText("The Pro Tour careers could not be shown."), "OK", nullptr,
                   nullptr, false, false, 0, true, false, 1);
      break;
    case Opened::kShown:
      break;
  }
}

void ProTourScreenSet::ShowCareerStats() { Open(new gwProfileStats(), "gwProfileStats"); }

void ProTourScreenSet::ShowBrackets(RHEvent* event) {
  // Checked before the dialog is constructed, so gwProTourBrackets is never given a null event.
  if (!event) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens::ShowBrackets - no event");
    return;
  }
  switch (Open(new gwProTourBrackets(event), "gwProTourBrackets")) {
    case Opened::kNoDisplay:
      ProTourScreens::ShowBrackets(event);
      break;
    case Opened::kFailed:
      CareerScreenFailed();
      break;
    case Opened::kShown:
      break;
  }
}

void ProTourScreenSet::ShowAchievements(int careerGame) {
  Open(new gwProTourAchieve(careerGame), "gwProTourAchieve");
}

void ProTourScreenSet::ShowRankings() { Open(new gwProTourRankings(), "gwProTourRankings"); }

void ProTourScreenSet::ShowFixtures(int playerId) {
  Open(new gwProTourFixtures(playerId), "gwProTourFixtures");
}

void ProTourScreenSet::ShowPlayerProfile(int playerId) {
  // Any negative id asks for the opponent; ids from 0 up go straight to the profile dialog.
  if (playerId < 0) {
    // The human's opponent in the match being played, whichever side he is on.
    const RHSeason* season = links::ProTourHost().Season();
    const RHMatch* m = season ? season->m_currentMatch : nullptr;
    if (!m) {
      geLogPrintf(g_MessageLogger, 0, 0, "ProTourScreens::ShowPlayerProfile - no match, no opponent");
      return;
    }
    // With the human as 7 against 12, m_player1 == 7 picks m_player2, and m_player1 == 12 picks
    // m_player1: 12 both times.
    playerId = m->m_player1 == season->m_playerID ? m->m_player2 : m->m_player1;
    // An opponent without a valid id has no card to show, so nothing opens.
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
  // Without a status display the flash is dropped silently.
  if (g_Status) g_Status->FlashAchievement(kind, careerGame, tour);
}

uiDlg* ProTourScreenSet::BuildFlash(int kind, int careerGame, int tour, int slot, geDisplay* display,
                                    geInput* input, geLang* lang) {
  // The caller supplies display, input and language here, where Open takes them from the host. A
  // flash that is returned belongs to the caller; one that cannot be built is deleted here.
  auto* flash = new gwProTourFlash(kind, careerGame, tour, slot);
  if (flash->CreateDlg(display, input, lang, nullptr)) return flash;
  geLogPrintf(g_MessageLogger, 0, 0, "gwStatus::FlashAchievement - the flash could not be built");
  delete flash;
  return nullptr;
}
