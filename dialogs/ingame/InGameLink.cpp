/*
 * Supplies the default answers behind the in-game menu and the record bar. Requests for prompts,
 * dialogs, career screens and the store are only logged, while command names come from a fixed
 * table. The two recorder methods do real work: they pass through to g_Control whenever it exists,
 * so the record bar can drive playback even with these defaults.
 */
#include "dialogs/ingame/InGameLink.h"

#include "engine/log/geLinkDefault.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"

namespace {
void NotAvailable(const char* what) {
  geLogPrintf(g_MessageLogger, 0, 3, "InGameLink - %s - not wired: the link's default answered", what);
}
}  // namespace

void InGameLink::PostPrompt(int prompt) {
  (void)prompt;
  NotAvailable("the key control");
}

void InGameLink::CallShot() { NotAvailable("the call shot"); }

// The numbers must match the commands gwInGame::BuildItems passes in; MakeCommandLabel then runs
// the name through IFText. An unknown number gives an empty name, so a new menu command needs its
// case here too.
std::string InGameLink::CommandName(int command) {
  switch (command) {
    case 6:
      return "Spot/Remove Balls";
    case 18:
      return "Declare Draw";
    case 21:
      return "Kibitz Shot";
    case 22:
      return "Load Saved Game";
    case 23:
      return "Miscall";
    case 26:
      return "Resign Game";
    case 27:
      return "Save Game";
    case 28:
      return "Change Turn";
    case 48:
      return "Push Out";
    case 51:
      return "Call Shot";
    case 52:
      return "Safety";
    case 54:
      return "Spot Lowest Ball";
    case 55:
      return "Designate Ball On";
    case 56:
      return "Nominate Free Ball";
    case 67:
      return "Show Table Settings";
    case 71:
      return "Toggle Jump Cue";
    case 74:
      return "Load Next Shot";
    case 79:
      return "Re-Rack Balls";
    case 80:
      return "Open Cue Case";
    case 81:
      return "Show Rule Options";
    case 83:
      return "Start Recording";
    case 84:
      return "End Recording";
    default:
      return "";
  }
}

// False tells the caller that no dialog was opened.
bool InGameLink::OpenSettings() {
  NotAvailable("the settings dialog");
  return false;
}

void InGameLink::ShowTournamentSheet() {
  LinkNotWired("InGameLink", "ShowTournamentSheet");
  NotAvailable("the tournament sheet");
}
void InGameLink::PlayCareerMovie() {
  LinkNotWired("InGameLink", "PlayCareerMovie");
  NotAvailable("the career movie");
}
void InGameLink::ShowOpponentProfile() {
  LinkNotWired("InGameLink", "ShowOpponentProfile");
  NotAvailable("the opponent profile");
}
void InGameLink::ShowAchievements() {
  LinkNotWired("InGameLink", "ShowAchievements");
  NotAvailable("the achievements");
}
void InGameLink::ShowStoreOverlay() {
  LinkNotWired("InGameLink", "ShowStoreOverlay");
  NotAvailable("the store overlay");
}

// Without a game control the state reads as RECORDER_NONE, so callers need no null check of their
// own.
int InGameLink::RecorderState() { return g_Control ? g_Control->recorderState : RECORDER_NONE; }

// Without a game control the command is dropped silently.
void InGameLink::RecorderCommand(int command) {
  if (g_Control) g_Control->RecorderCommand(command);
}
