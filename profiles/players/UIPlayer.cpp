/*
 * Binds match slots to player records and pictures, and hands a chosen line-up to the match.
 * UI_Set_Player and UI_Get_Player point a slot at a database record; UI_SetPlayers then copies
 * such slots into g_UIPlayers and passes display names to the link. A record with inDatabase set
 * is only borrowed from the database, while one with inDatabase 0 and an id other than -1 is
 * deleted along with its slot. Pictures come from the link and are given back to it.
 */
#include "profiles/players/UIPlayer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/interface/IFFolders.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"

UIPlayer g_UIPlayers[kUIPlayerSlots];
UIPlayer g_UIPracticePlayer{0, -1};

namespace {

// The pointer is nulled so that a second call does not release the same picture twice.
void ReleasePicture(UIPlayer* slot) {
  if (slot->picture) links::Profiles().ReleasePicture(slot->picture);
  slot->picture = nullptr;
}

// Deletes only a record the slot owns: a database record is held by a unique_ptr in
// UIDatabase::records, and deleting it here would free it twice.
void FreeTemporary(UIPlayer* slot) {
  if (!slot->inDatabase && slot->id != -1) delete slot->record;
  slot->record = nullptr;
  slot->id = -1;
}

// A record name used as a file title: the legal characters of a file name, and
// the '!' that separates the parts of a profile name; nothing that could leave the folder.
bool IsSafeTitle(const char* name) {
  std::string copy = name ? name : "";
  // The swap is made in a copy and serves the check alone; the file name built later keeps its
  // '!'.
  for (char& c : copy)
    if (c == '!') c = '-';
  return IFIsLegalName(copy.c_str());
}

void LoadOpponentPicture(UIPlayer* slot) {
  ProfilesLink& link = links::Profiles();
  const int index = link.FindOpponent(slot->record->name);
  if (index < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "UI_SetPlayerPicture - Whut Whoa - Player %s not in DB",
                slot->record->name);
    // An unknown opponent gets the last roster index, so 39 with 40 opponents, and no picture.
    slot->rosterIndex = static_cast<int16_t>(link.OpponentCount() - 1);
    return;
  }
  slot->rosterIndex = static_cast<int16_t>(index);
  if (!IsSafeTitle(slot->record->name)) return;
  char file[260];
  float transparent = 0;
  // The COPic file is tried first; the COProTour one is loaded only if that gave no picture.
  if (IFFormatPath(file, sizeof(file), "COPic/%s.jpg", slot->record->name))
    slot->picture = link.LoadPicture("/art/ui/", file, &transparent);
  if (!slot->picture && IFFormatPath(file, sizeof(file), "COProTour/%s.tga", slot->record->name))
    slot->picture = link.LoadPicture("/art/ui/", file, &transparent);
}

}  // namespace

// Overwrites the pointers without deleting records or releasing pictures, so it suits slots that
// own nothing; UI_ClearPlayers is the call that frees what they hold.
void UI_ResetPlayers() {
  for (UIPlayer& slot : g_UIPlayers) {
    slot.id = -1;
    slot.record = nullptr;
    slot.inDatabase = 1;
    slot.picture = nullptr;
  }
  UI_ClearPracticePlayer();
}

UIPlayer* UI_Set_Player(UIPlayer* slot, const char* name, int kind) {
  *slot = UIPlayer();
  slot->inDatabase = 1;
  // Kind 3 is entered as kind 0. The steps below go by the kind in the record that comes back, not
  // by this argument.
  slot->id = UI_AddPlayer(name, kind == 3 ? 0 : kind);
  slot->record = UI_GetPlayerRecord(slot->id);
  slot->onlineTag = -1;
  slot->onlineId = -1;
  if (slot->record && slot->record->kind == 1) {
    ProfilesLink& link = links::Profiles();
    const int index = link.FindOpponent(name);
    const RosterOpponent* profile = index >= 0 ? link.Opponent(index) : nullptr;
    if (!profile) {
      geLogPrintf(g_MessageLogger, 0, 0, "UI_Set_Player - Whut Whoa - Player %s not in DB", name ? name : "");
      slot->rosterIndex = static_cast<int16_t>(link.OpponentCount() - 1);
      UI_SetDefaultCues(slot->record);
    } else {
      slot->rosterIndex = static_cast<int16_t>(index);
      // The roster supplies only cue slots 0 to 3; slots 4 and 5 keep what the record had.
      for (int i = 0; i < 4; ++i) GE_strcpy_s(slot->record->cues[i], kUICueSize, profile->cues[i].c_str());
    }
  }
  slot->status = 0;
  UI_SetPlayerPicture(slot, false);
  return slot;
}

UIPlayer* UI_SetComputerPlayer(UIPlayer* slot, int rosterIndex) {
  const RosterOpponent* profile = links::Profiles().Opponent(rosterIndex);
  UI_Set_Player(slot, profile ? profile->name.c_str() : "", 1);
  // UI_Set_Player looks the index up again by name and may fall back to the last entry, so the
  // caller's index is put back afterwards.
  slot->rosterIndex = static_cast<int16_t>(rosterIndex);
  return slot;
}

// On a miss only the id changes and the old record pointer stays, so test the result before using
// the slot. A hit leaves the slot's picture as it was.
bool UI_Get_Player(const char* name, UIPlayer* slot) {
  const int id = UI_FindPlayer(name);
  if (id < 0) {
    slot->id = -1;
    return false;
  }
  slot->inDatabase = 1;
  slot->id = id;
  slot->record = UI_GetPlayerRecord(id);
  if (slot->record && slot->record->kind == 1) {
    const int index = links::Profiles().FindOpponent(slot->record->name);
    if (index >= 0) slot->rosterIndex = static_cast<int16_t>(index);
  }
  return true;
}

void UI_SetProfilePlayer(UIPlayer* slot, const UIPlayer& source) {
  const int id = source.id;
  slot->inDatabase = 1;
  slot->id = id;
  slot->record = UI_GetPlayerRecord(id);
  slot->status = 0;
  // This changes the database record itself, and comes before the picture call because that
  // chooses its source by kind.
  if (slot->record) slot->record->kind = 4;
  UI_SetPlayerPicture(slot, false);
}

void UI_SetPlayers(int count, const UIPlayer* slots) {
  ProfilesLink& link = links::Profiles();
  const int current = link.PlayerCount();
  // The old player count bounds which slots are freed, so it is read before SetMatchPlayers hands
  // over the new line-up.
  for (int i = 0; i < current && i < kUIPlayerSlots; ++i) FreeTemporary(&g_UIPlayers[i]);
  UI_ClearPracticePlayer();
  char names[kUIPlayerSlots][32] = {};
  // Clamped to the slot array: -1 becomes 0 and 8 becomes 6.
  const int n = count < 0 ? 0 : count > kUIPlayerSlots ? kUIPlayerSlots : count;
  for (int i = 0; i < n; ++i) {
    g_UIPlayers[i] = slots[i];
    const UIPlayerInfo* r = g_UIPlayers[i].record;
    if (r)
      GE_strncpy_s(names[i], 32, (r->kind == 0 || r->kind == 4) ? UI_StripPlayerName(r->name) : r->name, 31);
    g_UIPlayers[i].status = 0;
  }
  link.SetMatchPlayers(n, names);
  // A count of 0 with a non-null array sets the practice player, so the array must still hold one
  // entry.
  if (count == 0 && slots) g_UIPracticePlayer = slots[0];
  link.MarkPlayerPanels();
}

void UI_ClearPlayers() {
  for (UIPlayer& slot : g_UIPlayers) {
    FreeTemporary(&slot);
    ReleasePicture(&slot);
  }
  char names[kUIPlayerSlots][32] = {};
  links::Profiles().SetMatchPlayers(0, names);
}

UIPlayer* UI_GetPracticePlayer() { return &g_UIPracticePlayer; }

// The record pointer is left in place; inDatabase 0 is what tells UI_HasPracticePlayer that nobody
// is practising.
void UI_ClearPracticePlayer() {
  g_UIPracticePlayer.inDatabase = 0;
  g_UIPracticePlayer.id = -1;
}

bool UI_HasPracticePlayer() { return g_UIPracticePlayer.inDatabase != 0; }

// The old picture goes first, so every early return below leaves the slot without one.
void UI_SetPlayerPicture(UIPlayer* slot, bool online) {
  ReleasePicture(slot);
  slot->pictureFlags = 0;
  const UIPlayerInfo* r = slot->record;
  if (!r) return;
  ProfilesLink& link = links::Profiles();
  float transparent = 0;
  switch (r->kind) {
    case 0:
    case 4: {
      char file[260];
      if (!IsSafeTitle(r->name) || !IFFormatPath(file, sizeof(file), "%s.jpg", r->name)) return;
      const std::string folder = IFGetFolderPath(3, true, 0, kIFPicturesSubFolder);
      if (!folder.empty()) slot->picture = link.LoadPicture(folder.c_str(), file, &transparent);
      break;
    }
    case 1:
      LoadOpponentPicture(slot);
      break;
    default:
      if (online) {
        // Online pictures belong to the online session, which this program does not have.
        (void)transparent;
      }
      break;
  }
}

bool UI_IsOnlineUserPlaying() { return false; }
