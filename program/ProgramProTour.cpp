#include "program/ProgramProTour.h"

#include <cstdio>
#include <cstring>

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/sound/SoundRoom.h"
#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/ProTourServices.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/ProTourScreenSet.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/time/geTimer.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/PlayersLink.h"
#include "match/record/MatchState.h"
#include "match/rules/SnookerSight.h"
#include "online/dialogs/gwSteamHustlerLeaders.h"
#include "online/store/SteamManager.h"
#include "physics/table/TableData.h"
#include "profiles/dialogs/ProfileDialogsLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "profiles/profile/PlayerProfile.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramInGame.h"
#include "program/ProgramOnline.h"
#include "program/ProgramProfilesLink.h"
#include "render/LoadScene.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMsgBoxAnim.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

// The store finds a career's boards a few frames after they are made, and a
// score uploaded before that is refused: they are made as the Pro Tour
// careers open (the careers list, a new profile's career), not only when the
// leader boards are first looked at.
void CreateProTourBoards() {
  if (g_SteamManager) g_SteamManager->CreateProTourLeaderboards();
}

// The Pro Tour's screens as the controller opens them.
class ProgramProTourScreens : public ProTourScreenSet {
 public:
  void ShowCareerManager() override {
    CreateProTourBoards();
    ProTourScreenSet::ShowCareerManager();
  }
};

// What the screens read of the running program.
class ProgramProTourHost : public ProTourScreenHost {
 public:
  // The running career's season; none without one.
  RHSeason* Season() override { return g_ProTour ? g_ProTour->GetSeason() : nullptr; }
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
  void MakeProTourLeaderboards() override {
    if (g_SteamManager) g_SteamManager->CreateProTourLeaderboards();
  }
  void OpenLeaderboard() override { OpenStoreLeaderboards(g_DlgMan, g_Display, g_Input, g_LangUI, 1); }
};

// What the career needs of the game procedure, the game, the frame and the boxes.
class ProgramProTourServices : public ProTourServices {
 public:
  bool StartGame(const ProTourMatchStart& m) override {
    if (!g_GameProc) return false;
    GameStartSettings s;
    s.gameType = m.gameCode;
    GameRuleOptions rules{};
    if (g_Game) rules = g_Game->GetDefaultRuleOptions(m.gameCode, 0);
    s.ruleWords[0] = uint32_t(rules.breakRule) | uint32_t(rules.callShot) << 8 |
                     uint32_t(rules.threeFoul) << 16 | uint32_t(rules.lag) << 24;
    s.ruleWords[1] = static_cast<uint32_t>(rules.variant);
    s.matchGoal = m.raceLength;
    s.pointGoal = m.pointsTarget;
    s.trainingLevel = m.trainingAids;
    s.shotTime = 0;
    s.record = 0;
    std::snprintf(s.room, sizeof s.room, "%s", m.room);
    TableSettings table;
    g_TableData.SetupTableSettings(&table, m.tablePreset, m.roomIndex, "DefaultTable");
    PendingPlayer players[2];
    players[0].id = m.humanId;
    players[0].kind = PLAYER_PROFILE;
    // A known record is seated by its id: a profile's name is longer than the
    // slot's name field, and a cut name would find no record and make a new
    // one, which would take the career's statistics.
    if (m.humanId < 0) std::snprintf(players[0].name, sizeof players[0].name, "%s", m.humanName);
    players[1].id = m.opponentId;
    players[1].kind = PLAYER_COMPUTER;
    std::snprintf(players[1].name, sizeof players[1].name, "%s", m.opponentName);
    if (!g_GameProc->NewGame(s, &table, 2, players, 0, 0, false)) return false;
    g_UIPlayers[1].rosterIndex = m.opponentRoster;
    return true;
  }
  bool GameIdle() override { return !g_GameSet || g_GameSet->IsIdle(); }
  bool SaveGameState(uint8_t* buffer, int size) override {
    return size > 0 && ::SaveGameState(buffer, static_cast<size_t>(size));
  }
  bool LoadGameData(const uint8_t* state) override {
    return g_GameProc && g_GameProc->LoadGameData(0, state, static_cast<int>(kMatchStateSize)) != 0;
  }
  bool ReadGame(ProTourGameState* out) override {
    if (!g_Game || !out) return false;
    out->score[0] = g_Game->h_Score[0];
    out->score[1] = g_Game->h_Score[1];
    // The running break is the shooter's; the other player's stands at 0.
    const int shooter = g_Game->h_Shooter == 1 ? 1 : 0;
    out->breakCounter[shooter] = g_Game->h_RunCount;
    out->breakCounter[1 - shooter] = 0;
    out->lastTurnPlayer = g_Game->h_LastInning;
    out->resultCode = g_Game->h_ResultCode;
    // The flags the last shot started with: did the game end on the break?
    out->breakShot = (g_Game->h_ShotFlags & GF_BREAK) != 0;
    // A recording played back replays games already booked: play mode 2.
    out->playMode = g_Control && g_Control->IsPlaybackActive() ? 2 : 0;
    out->gamePlayed = true;
    return true;
  }
  void LeaveCareer() override {
    if (g_SoundRoom) {
      g_SoundRoom->LoadRoomSounds(SoundRoom::kDefaultRoom);
      g_SoundRoom->PlayMusic();
    }
    if (g_GameSet) g_GameSet->SetGameActive(false);
    UI_SetPlayers(0, nullptr);
  }
  void SetFrameMode(int mode) override {
    if (g_GameProc) g_GameProc->loadMode = mode;
  }
  void PopAllDialogs() override {
    // Queued: the dialog whose button asked for this is still in its handler.
    if (g_DlgMan) g_DlgMan->PopAll(true);
  }
  double GameSeconds() override {
    const geTimer* t = g_FrmApp ? g_FrmApp->GetGameTimer() : nullptr;
    return t ? t->GetElapsedSeconds() : 0.0;
  }
  void BeginWait(const char* title, const char* text) override {
    m_wait = nullptr;
    if (!g_DlgMan || !g_Display) return;
    auto* box = new gwMsgBoxAnim();
    box->CreateDlg(g_Display, g_Input, g_LangUI, nullptr);
    box->SetMessage(IFText(title), IFText(text), nullptr, nullptr, nullptr, 1, false);
    g_DlgMan->Push(box, 0);
    m_wait = box;
  }
  void StepWait(bool end) override {
    if (!m_wait) return;
    m_wait->OnTick(end ? 1 : 0, 0);
    if (end) m_wait = nullptr;
  }
  int RoomIndex(const char* room) override { return g_LoadScene ? g_LoadScene->GetRoomIndex(room) : -1; }
  void ShowBox(const char* title, const char* text, BoxClosed onClose, int user) override {
    IFMessageBox(onClose, user, title, text, "OK", nullptr, nullptr, false, false, 0, true, false, 1);
  }
  void UploadProTourScore(int difficulty, int score, int gameCode) override {
    if (g_SteamManager) g_SteamManager->UploadProTourScore(difficulty, score, gameCode);
  }

 private:
  gwMsgBoxAnim* m_wait = nullptr;
};

// The main menu's Pro Tour entry: the careers list.
bool OpenProTourCareer(uiDlg*) {
  links::ProScreens().ShowCareerManager();
  return true;
}

ProgramProTourScreens g_proTourScreens;
ProgramProTourServices g_proTourServices;
ProgramProTourHost g_proTourHost;

}  // namespace

void InstallProgramProTour() {
  InstallLink<ProTourScreens>(&g_proTourScreens);
  InstallLink<ProTourServices>(&g_proTourServices);
  InstallLink<ProTourScreenHost>(&g_proTourHost);
  SetMainMenuOpener(MM_PRO_TOUR_CAREER, OpenProTourCareer);
}

void RemoveProgramProTour() {
  SetMainMenuOpener(MM_PRO_TOUR_CAREER, nullptr);
  InstallLink<ProTourScreenHost>(nullptr);
  InstallLink<ProTourServices>(nullptr);
  InstallLink<ProTourScreens>(nullptr);
}

int32_t ProTourCareerLevel(int32_t* level) {
  if (!g_ProTour) return 0;
  if (level) *level = g_ProTour->GetDifficulty();
  return 2;
}

void RestoreProTourData(const uint8_t* data, int size) {
  if (!g_ProTour || !data || size < static_cast<int>(sizeof(ProTourCareerData))) return;
  ProTourCareerData d;
  std::memcpy(&d, data, sizeof d);
  g_ProTour->SetCareerData(d);
}

// ---- the program's other links, where they meet the Pro Tour

bool ProgramDialogs::ProTourRunning() { return g_ProTour != nullptr; }

void ProgramDialogs::EndProTour() {
  delete g_ProTour;  // saves the career and clears g_ProTour
}

std::string ProgramDialogs::ProTourRoundName() { return g_ProTour ? g_ProTour->GetRoundName() : ""; }

void ProgramDialogs::SetProTourMatchText(const char* text) {
  if (g_ProTour)
    std::snprintf(g_ProTour->MatchResultText(), ProTour::kMatchResultTextSize, "%s", text ? text : "");
}

bool ProgramProfileDialogs::ProTourExists() { return g_ProTour != nullptr; }

bool StartProTourCareer() {
  // A new Pro Tour profile: the career is built once the first tour is chosen.
  delete g_ProTour;
  CreateProTourBoards();
  g_ProTour = new ProTour();
  g_ProTour->SetProTourUIToState();
  return true;
}

bool ProgramProfilesLink::ProTourRunning() { return g_ProTour != nullptr; }

void ProgramProfilesLink::ProTourUpdateAchievement(int kind, int value) {
  if (g_ProTour) g_ProTour->UpdateAchievement(kind, value);
}

void ProgramProfilesLink::ProTourIncAchievement(int kind) {
  if (g_ProTour) g_ProTour->IncAchievement(kind);
}

bool ProgramProfilesLink::ProTourAchievementAvailable(int kind) {
  return g_ProTour && g_ProTour->IsAchievementAvailable(kind);
}

void ProgramProfilesLink::ProTourCheckSafety() {
  // The table as the turn ends: is the incoming player snookered?
  if (g_ProTour) g_ProTour->CheckSnookerSafety(BreakShot(), ResultCode(), SnookerSight::IsSnookered(false));
}

void ProgramInGame::ShowAchievements() {
  if (!g_ProTour) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProgramInGame::ShowAchievements - no Pro Tour career");
    return;
  }
  g_ProTour->ShowAchievements();
}

// The in-game menu's tournament sheet: during a Pro Tour match the current
// event's bracket (its button reads "OK" and only closes it).
void ProgramInGame::ShowTournamentSheet() {
  if (g_ProTour) {
    if (!g_ProTour->ShowBrackets(-1))
      geLogPrintf(g_MessageLogger, 0, 0, "ProgramInGame::ShowTournamentSheet - no Pro Tour event to show");
    return;
  }
  if (!ShowRoomTournamentSheet()) InGameLink::ShowTournamentSheet();
}

void ProgramInGame::ShowOpponentProfile() {
  // The career finds the current opponent; without one the screens say so.
  if (g_ProTour)
    g_ProTour->ShowPlayerProfile(-1);
  else
    links::ProScreens().ShowPlayerProfile(-1);
}
