#pragma once
// The online session's answers behind the links that ask about online play:
// the match's online link, the dialogs' and the profile dialogs' online
// questions. This program plays no online match, so every answer is the
// session's "not online" (online/net/OnlineSession.h).
#include "dialogs/interface/DialogsLink.h"
#include "match/links/OnlineLink.h"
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
  bool OnlineConnected() override;
  void RequestRooms() override;
  std::string ClientName() override;
  std::string EventName() override;
  std::string RoomName() override;
  OnlineSaveInfo ReadOnlineSave(const char* path) override;
  void SetMatchOnlineName(const std::string& name) override;
  bool SendGameState() override;
};

void InstallProgramOnline();
void RemoveProgramOnline();
