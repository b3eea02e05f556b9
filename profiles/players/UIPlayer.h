#pragma once
// The six match player slots and the practice slot: each points at a
// players-database record and holds the player's picture.
#include <cstdint>

#include "profiles/players/UIPlayerInfo.h"

struct UIPlayer {
  int32_t inDatabase = 1;
  int32_t id = -1;
  int16_t rosterIndex = 0;
  UIPlayerInfo* record = nullptr;
  int16_t onlineTag = -1;
  int32_t onlineId = -1;
  int32_t reserved = 0;
  uint8_t status = 0;
  uint8_t pictureFlags = 0;  // bit 0: more than 5 % of the picture is transparent
  void* picture = nullptr;
};

constexpr int kUIPlayerSlots = 6;
extern UIPlayer g_UIPlayers[kUIPlayerSlots];
extern UIPlayer g_UIPracticePlayer;

void UI_ResetPlayers();
UIPlayer* UI_Set_Player(UIPlayer* slot, const char* name, int kind);
UIPlayer* UI_SetComputerPlayer(UIPlayer* slot, int rosterIndex);
bool UI_Get_Player(const char* name, UIPlayer* slot);
void UI_SetProfilePlayer(UIPlayer* slot, const UIPlayer& source);
void UI_SetPlayers(int count, const UIPlayer* slots);
void UI_ClearPlayers();
UIPlayer* UI_GetPracticePlayer();
void UI_ClearPracticePlayer();
bool UI_HasPracticePlayer();
void UI_SetPlayerPicture(UIPlayer* slot, bool online);
bool UI_IsOnlineUserPlaying();
