#pragma once
// The online session's answers behind the links that ask about online play:
// the match's online link, the dialogs' and the profile dialogs' online
// questions. This program plays no online match, so every answer is the
// session's "not online" (online/net/OnlineSession.h).
#include "dialogs/interface/DialogsLink.h"
#include "match/links/OnlineLink.h"
#include "online/dialogs/ChatDialogsLink.h"
#include "profiles/dialogs/ProfileDialogsLink.h"

class ProgramOnline : public OnlineLink {
 public:
  bool IsOnline() override;
  bool RemoteLagShot() override;
  void SendChangeTurn(int player, int choice, int value) override;
  void SendResign() override;
};

// The dialogs' online questions; the program's dialogs link builds on it.
class ProgramOnlineDialogs : public DialogsLink {
 public:
  bool IsOnline() override;
  bool OnlineInMatch() override;
  int OnlinePlayMode() override;
  bool InEventRoom() override;
  bool OnlineCanPostRecording() override;
  std::string OnlineNotice() override;
  int OnlineSlotIndex() override;
  int OnlineMyPlayerIndex() override;
  void OnlineDisconnect() override;
  void OnlineStalemateRequest() override;
  void OnlineStalemateRefuse() override;
  void OnlineShowRatings() override;
  void LobbyRelogin() override;
  std::string OnlineAssetFolder(int kind) override;
};

class ProgramProfileDialogs : public ProfileDialogsLink {
 public:
  // The Pro Tour's side (program/ProgramProTour.cpp).
  bool ProTourExists() override;
  // The money career's (program/ProgramCareers.cpp).
  void PrepareCareer(int careerKind) override;
  bool StartCareer(int careerKind, int playerId) override;
  void RequestRooms() override;
  std::string ClientName() override;
  std::string EventName() override;
  std::string RoomName() override;
  OnlineSaveInfo ReadOnlineSave(const char* path) override;
  void SetMatchOnlineName(const std::string& name) override;
  bool SendGameState() override;
};

// The shell's side of the chat window and the chat dialogs.
class ProgramChatDialogs : public ChatDialogsLink {
 public:
  bool OpenAddress(const char* url) override;
  void SetCursorMode(int mode) override;
  void GetClientArea(int* width, int* height) override;
  bool SceneHidden() override;
  int FindCommand(uint32_t code) override;
  std::string CommandKeyText(int command) override;
  int LoadInterfaceSound(const char* file) override;
  void PlaySound(int slot, int volume, bool chatGroup) override;
  std::string ClipboardText() override;
};

// The message box with chat of an online room's notice (pending command 176):
// texts[0] title, texts[1] body, texts[2] the button; under the top dialog
// with atBottom or over the results' box (1079). False when it cannot open.
bool OpenProgramMessageBoxChat(const DialogRequest& request);

// The in-game chat dialog of an online match: opened once (modeless, the
// help lines the first time in a run), closed and forgotten with the field
// of view recomputed. The game set's toggle opens it only while online.
bool OpenProgramGameChat();
void CloseProgramGameChat();

void InstallProgramOnline();
void RemoveProgramOnline();
