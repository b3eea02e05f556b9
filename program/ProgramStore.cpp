/*
 * Passes the Pro Tour's achievement reports on to the store manager and shows the achievements
 * page as a message box. InstallProgramStore puts g_store in as the Pro Tour's store and registers
 * the page's presenter; RemoveProgramStore undoes both. The manager is looked up at each report,
 * and a report made without one is dropped.
 */
#include "program/ProgramStore.h"

#include "careers/protour/ProTourStore.h"
#include "dialogs/interface/IFMessageBox.h"
#include "online/store/SteamManager.h"
#include "platform/store/SteamApi.h"
#include "program/ProgramInGame.h"

namespace {

// The Pro Tour achievements' reports, handed to the one manager.
class ManagerStore : public ProTourStore {
 public:
  void SetAchievement(const char* name) override {
    if (g_SteamManager) g_SteamManager->SetAchievement(name);
  }
  void IndicateAchievementProgress(const char* name, int32_t current, int32_t maximum) override {
    if (g_SteamManager) g_SteamManager->IndicateAchievementProgress(name, current, maximum);
  }
  void CreateAchievements(const StoreAchievementEntry* entries, int32_t count) override {
    if (g_SteamManager) g_SteamManager->CreateAchievements(entries, count);
  }
};

ManagerStore g_store;
ProTourStore* g_previous = nullptr;

void PresentAchievements(const std::vector<std::string>& unlocked) {
  IFMessageBoxOK("Achievements", StoreAchievementsPageText(unlocked).c_str());
}

}  // namespace

// One name to a line with no line break at the end: "A" and "B" give "A", a break, "B". Only the
// text for an empty list goes through IFText; the names are shown as they come.
std::string StoreAchievementsPageText(const std::vector<std::string>& unlocked) {
  if (unlocked.empty()) return IFText("No achievements unlocked yet.");
  std::string text;
  for (const std::string& name : unlocked) {
    if (!text.empty()) text += "\n";
    text += name;
  }
  return text;
}

void InstallProgramStore() {
  // The store replaced here is put back by RemoveProgramStore, so the two calls must pair. A
  // second install in a row would remember g_store itself and lose the earlier one.
  g_previous = SetProTourStore(&g_store);
  SteamStandIn_SetOverlayPresenter(PresentAchievements);
}

void RemoveProgramStore() {
  // Undone in the reverse order of the installation.
  SteamStandIn_SetOverlayPresenter(nullptr);
  SetProTourStore(g_previous);
  g_previous = nullptr;
}

void ProgramInGame::ShowStoreOverlay() {
  if (g_SteamManager) g_SteamManager->ShowAchievementsOverlay();
}
