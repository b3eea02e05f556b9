#include "program/ProgramProTour.h"

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/ProTourScreenSet.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayerInfo.h"
#include "profiles/profile/PlayerProfile.h"
#include "program/ProgramInGame.h"

namespace {

// The Pro Tour's screens as the controller opens them.
class ProgramProTourScreens : public ProTourScreenSet {};

// What the screens read of the running program.
class ProgramProTourHost : public ProTourScreenHost {
 public:
  // The career controller holds the season; until it runs there is none.
  RHSeason* Season() override { return nullptr; }
  geDisplay* Display() override { return g_Display; }
  geInput* Input() override { return g_Input; }
  geLang* Lang() override { return g_LangUI; }
  std::string HumanRecordName() override {
    const UIPlayerInfo* r = g_PlayerProfile ? UI_GetPlayerRecord(g_PlayerProfile->playerId()) : nullptr;
    return r ? r->name : "";
  }
  std::string SocialPageAddress() override { return ProTourScreenHost::SocialPageAddress(); }
  bool OpenAddress(const char* address) override { return g_FrmApp && g_FrmApp->ShellOpen(address); }
  double Now() override { return ProTourScreenHost::Now(); }
  void PlayEffectSound(int slot, int volume) override { ProTourScreenHost::PlayEffectSound(slot, volume); }
  bool IsSceneHidden() override { return g_GameFrame && g_GameFrame->IsUIOnly(); }
  void SetRenderMode(int mode) override {
    if (g_FrmApp) g_FrmApp->RenderSetup(mode);
  }
};

ProgramProTourScreens g_proTourScreens;
ProgramProTourHost g_proTourHost;

}  // namespace

void InstallProgramProTour() {
  InstallLink<ProTourScreens>(&g_proTourScreens);
  InstallLink<ProTourScreenHost>(&g_proTourHost);
}

void RemoveProgramProTour() {
  InstallLink<ProTourScreens>(nullptr);
  InstallLink<ProTourScreenHost>(nullptr);
}

void ProgramInGame::ShowAchievements() {
  const RHSeason* season = links::ProTourHost().Season();
  if (!season) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProgramInGame::ShowAchievements - no Pro Tour career");
    return;
  }
  links::ProScreens().ShowAchievements(season->m_careerGame);
}

void ProgramInGame::ShowOpponentProfile() { links::ProScreens().ShowPlayerProfile(-1); }
