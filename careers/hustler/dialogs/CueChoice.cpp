/*
 * Answers the questions the cue dialogs share, from globals that may be missing: the running
 * career, the current game and the cue catalogue. ChoosePlayer picks the player record and
 * GameCode the game, while SlotCue and SetSlot go between that record's fixed-size name fields and
 * the catalogue. An index of -1 stands for no cue, and the functions that take an index turn it
 * away.
 */
#include "careers/hustler/dialogs/CueChoice.h"

#include <cstring>

#include "careers/hustler/CareerPlay.h"
#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/toolkit/uiPicture.h"

namespace cuechoice {

namespace {
constexpr const char* kCueFolder = "art/cues";

bool FromArchive(uiPicture* picture, int index, const char* file) {
  if (!picture || !g_CueManager || index < 0 || index >= g_CueManager->Count() || !file || !*file)
    return false;
  char archive[48];
  std::snprintf(archive, sizeof archive, "%s.ark", g_CueManager->Entry(index).baseName);
  return picture->SetBitmap(file, kCueFolder, archive, 0);
}
}  // namespace

bool GameInProgress() { return g_GameSet && !g_GameSet->IsIdle(); }

// A career wins over a match, and a match over the practice player. In a match the shooter's own
// record serves for kinds 0, 2 and 4; for kind 1 the record of slot 0 stands in, if there is one.
// Other cases during a match are logged and give null, without trying the practice player.
UIPlayerInfo* ChoosePlayer(const char* dialog, const char* situation) {
  if (g_CareerPlay) return UI_GetPlayerRecord(g_CareerPlay->PlayerId());
  if (GameInProgress() && g_Game) {
    const int shooter = g_Game->h_Shooter;
    UIPlayerInfo* r = shooter >= 0 && shooter < kUIPlayerSlots ? g_UIPlayers[shooter].record : nullptr;
    if (r && (r->kind == 0 || r->kind == 2 || r->kind == 4)) return r;
    if (r && r->kind == 1 && g_UIPlayers[0].record) return g_UIPlayers[0].record;
    geLogPrintf(g_MessageLogger, 0, 0, "%s::OnInitDialog - Whut Whoa - invalid situation for %s", dialog,
                situation);
    return nullptr;
  }
  if (!UI_HasPracticePlayer() || !UI_GetPracticePlayer()->record) {
    geLogPrintf(g_MessageLogger, 0, 0, "%s::OnInitDialog - Whut Whoa - no trick player", dialog);
    return nullptr;
  }
  return UI_GetPracticePlayer()->record;
}

int GameCode(const UIPlayerInfo* player) {
  if (g_CareerPlay) return g_CareerPlay->GetState()->gameCode;
  (void)player;
  return g_Game ? g_Game->h_GameType : 2;
}

int SlotCue(const UIPlayerInfo* player, int slot) {
  if (!player || !g_CueManager || slot < 0 || slot >= kUICueCount) return -1;
  // One byte more than the field, so the copy ends in a zero even when the field is full.
  char name[kUICueSize + 1] = {};
  std::memcpy(name, player->cues[slot], kUICueSize);
  return *name ? g_CueManager->FindCue(name) : -1;
}

bool SetSlot(UIPlayerInfo* player, int slot, const char* baseName) {
  if (!player || slot < 0 || slot >= kUICueCount) return false;
  const size_t n = baseName ? std::strlen(baseName) : 0;
  if (n >= (size_t)kUICueSize) {
    geLogPrintf(g_MessageLogger, 0, 0, "CueChoice - the cue %s does not fit a cue slot", baseName);
    return false;
  }
  // Clearing the whole field removes the tail of a longer old name, and lets a null or empty name
  // empty the slot.
  std::memset(player->cues[slot], 0, kUICueSize);
  if (n) std::memcpy(player->cues[slot], baseName, n);
  return true;
}

int HouseCue(int gameCode) {
  if (!g_CueManager) return -1;
  return CueManager::GameUsesUKCue(gameCode) ? g_CueManager->DefaultUKCue() : g_CueManager->DefaultPlayCue();
}

// Without a catalogue HouseCue gives -1, and the first test keeps an empty slot's -1 from matching
// it.
bool IsHouseCue(int index, int gameCode) { return index >= 0 && index == HouseCue(gameCode); }

bool ShowCuePicture(uiPicture* picture, int index) {
  // The range is tested here as well, since GetCueImageName(index) is evaluated before FromArchive
  // can test anything.
  return g_CueManager && index >= 0 && index < g_CueManager->Count() &&
         FromArchive(picture, index, g_CueManager->GetCueImageName(index));
}

bool ShowCueLogo(uiPicture* picture, int index) {
  return g_CueManager && index >= 0 && index < g_CueManager->Count() &&
         FromArchive(picture, index, g_CueManager->Entry(index).logoName);
}

bool OpenMakerPage(int index) {
  if (!g_CueManager || index < 0 || index >= g_CueManager->Count()) return false;
  const CueEntry& e = g_CueManager->Entry(index);
  const std::string url(e.url, strnlen(e.url, sizeof e.url));
  if (url.empty()) return false;
  // A catalogue address may open only a web page, never a program or a local file.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "CueChoice - the maker address of %s is not a web address: ignored",
                e.baseName);
    return false;
  }
  return FEHost().ShellOpen(url.c_str());
}

void ChangeTurnIfPlaying() {
  if (GameInProgress() && g_CueManager) g_CueManager->ChangeTurn();
}

}  // namespace cuechoice
