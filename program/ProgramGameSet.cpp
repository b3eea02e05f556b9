#include "program/ProgramGameSet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game/GameProc.h"
#include "app/keys/KeyControl.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "online/net/OnlineSession.h"
#include "opponent/search/Opponent.h"
#include "physics/table/TableData.h"
#include "program/ProgramOnline.h"
#include "program/ProgramOpponentDb.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"
#include "render/scene/RoomDesc.h"
#include "ui/toolkit/uiDlgMan.h"

bool ProgramGameSet::SetBallColours(const BallColourSet& set) { return SetSceneBallColours(set); }

void ProgramGameSet::ReleaseCueModels() {
  if (g_CueManager) g_CueManager->ReleaseModels();
}

void ProgramGameSet::RemoveQuickReference() {
  if (g_Status) g_Status->ShowQuickRef(false);
}

int32_t ProgramGameSet::PlayerRating(int32_t slot, int32_t gameType) {
  return links::Players().Rating(slot, gameType);
}

void ProgramGameSet::ShowShotInfo() {
  if (g_KeyControl && !g_KeyControl->shotInfo) g_KeyControl->ToggleShotInfo(false);
}

int32_t ProgramGameSet::RosterSize() { return g_Opponent ? g_Opponent->Count() : 0; }

int32_t ProgramGameSet::RosterRating(int32_t index, int32_t gameType) {
  if (!g_Opponent || index < 0 || index >= g_Opponent->Count()) return 0;
  const OpponentProfile& p = g_Opponent->Profile(index);
  return p.id != 0xFFFFFFFFu ? ProgramOpponentDb().Rating((int32_t)p.id, gameType) : 0;
}

void ProgramGameSet::StoreDemoPlayers(int32_t first, int32_t second) {
  m_demoIndex[0] = first;
  m_demoIndex[1] = second;
}

void ProgramGameSet::SetDemoPlayer(int32_t slot, int32_t index) {
  if (slot < 0 || slot > 1) return;
  PendingPlayer& d = m_demo[slot];
  d = PendingPlayer{};
  d.kind = 1;
  if (!g_Opponent || index < 0 || index >= g_Opponent->Count()) return;
  const OpponentProfile& p = g_Opponent->Profile(index);
  d.id = p.id == 0xFFFFFFFFu ? -1 : ProgramOpponentDb::DatabaseIdOf((int32_t)p.id);
  std::snprintf(d.name, sizeof d.name, "%.31s", p.name.c_str());
}

int32_t ProgramGameSet::RoomCount() { return g_LoadScene ? g_LoadScene->GetRoomCount() : 0; }

const char* ProgramGameSet::RoomName(int32_t index) {
  const RoomDesc* r = g_LoadScene ? g_LoadScene->GetRoom(index) : nullptr;
  return r ? r->name : GameSetLink::RoomName(index);
}

int32_t ProgramGameSet::GetHudMode() { return g_UserPrefs ? g_UserPrefs->Get(UP_STATUS_HUD) : 0; }

void ProgramGameSet::SetHudMode(int32_t mode) {
  if (g_UserPrefs) g_UserPrefs->Set(UP_STATUS_HUD, mode);
}

bool ProgramGameSet::StartDemoGame(const DemoGameChoice& picked) {
  if (!g_GameProc || !g_GameProc->initialised) return false;
  DemoGameChoice c = picked;
  // The play-through tests watch whole demo matches of one game type: they
  // may name any type the Demo draws (RH_DEMO_GAME_TYPE), which the draw
  // takes with that type's own settings; the room stays as drawn.
  if (const char* forced = std::getenv("RH_DEMO_GAME_TYPE")) {
    const int type = std::atoi(forced);
    if (g_GameSet && GameSet::IsDemoGameType(type)) {
      g_GameSet->PickDemoGame(&c, type);
      std::memcpy(c.room, picked.room, sizeof c.room);
    } else {
      geLogPrintf(g_MessageLogger, 0, 0, "Demo - RH_DEMO_GAME_TYPE %s is no game type the Demo plays",
                  forced);
    }
  }
  GameStartSettings s;
  s.gameType = c.gameType;
  for (int i = 0; i < 4; ++i) s.ruleWords[i] = c.ruleWords[i];
  s.matchGoal = c.matchGoal;
  s.pointGoal = c.pointGoal;
  s.trainingLevel = c.trainingLevel;
  s.shotTime = (int16_t)c.shotTime;
  s.extensionCount = (int8_t)c.extensionCount;
  s.extensionLength = (int16_t)c.extensionLength;
  s.record = (uint8_t)c.record;
  s.teamPlayMode = c.teamPlayMode;
  std::snprintf(s.room, sizeof s.room, "%.31s", c.room);
  const int room = g_LoadScene ? g_LoadScene->GetRoomIndex(c.room) : 0;
  TableSettings table;
  g_TableData.SetupTableSettings(&table, 1, room < 0 ? 0 : room, "DefaultTable");
  if (g_DlgMan) g_DlgMan->PopAll(true);
  geLogPrintf(g_MessageLogger, 0, 3, "Demo - game type %d in %s: %s against %s", s.gameType, s.room,
              m_demo[0].name, m_demo[1].name);
  return g_GameProc->NewGame(s, &table, 2, m_demo, 0, 0, false) == 1;
}

// The in-game chat dialog belongs to an online match: it opens as the game
// becomes active while a match is online, and closes as the game stops.
// The shot information belongs to the game it was turned on in: left on after
// practice, its strip would cover the bottom of every later game of the
// session, the playback bar of loaded games and recordings included.
void ProgramGameSet::ToggleGameChat(bool on) {
  if (on && OnlineSession::IsOnline()) {
    OpenProgramGameChat();
    return;
  }
  if (!on && g_KeyControl && g_KeyControl->shotInfo) g_KeyControl->ToggleShotInfo(true);
  CloseProgramGameChat();
}
