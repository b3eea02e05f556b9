#pragma once
// What the profile and game-file dialogs need of the careers (later
// subsystems), the cue catalogue and the online session. Uninstalled: no
// career runs, a new profile's career cannot start here ("not available"), the
// cue catalogue is the match's, and no online session is ever connected.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

// A user of the online room, as the room client delivers it.
struct OnlineRoomUser {
  int32_t userId = -1;
  int16_t tag = -1;
  std::string name;
};

// The head of a saved online match: its file type (negative: refused), the
// players with the session's user ids, and the event and room it was saved in.
struct OnlineSaveInfo {
  int type = -2;
  std::vector<OnlineRoomUser> players;
  std::string event;
  std::string room;
};

class ProfileDialogsLink {
 public:
  virtual ~ProfileDialogsLink() = default;

  // ---- careers
  virtual bool ProTourExists() {
    LinkNotWired("ProfileDialogsLink", "ProTourExists");
    return false;
  }
  // Makes the Zararor career object before its profile is created (its
  // player then starts at the career's rating); nothing when no career exists.
  virtual void PrepareCareer(int careerKind) {
    LinkNotWired("ProfileDialogsLink", "PrepareCareer");
    (void)careerKind;
  }
  // Hands a newly created profile to its career (1 Zararor, 0 Pro Tour); false
  // when no career can take it (logged "not available").
  virtual bool StartCareer(int careerKind, int playerId);

  // ---- cues: the catalogue name of a cue code ("" when no entry carries it)
  virtual std::string CueName(const char* code);

  // ---- online session (never connected in this build)
  virtual void RequestRooms() { LinkNotWired("ProfileDialogsLink", "RequestRooms"); }
  virtual std::string ClientName() {
    LinkNotWired("ProfileDialogsLink", "ClientName");
    return "";
  }
  virtual std::string EventName() {
    LinkNotWired("ProfileDialogsLink", "EventName");
    return "";
  }
  virtual std::string RoomName() {
    LinkNotWired("ProfileDialogsLink", "RoomName");
    return "";
  }
  virtual OnlineSaveInfo ReadOnlineSave(const char* path);
  // The match model's online name (32 characters) for a match saved by this user.
  virtual void SetMatchOnlineName(const std::string& name) {
    LinkNotWired("ProfileDialogsLink", "SetMatchOnlineName");
    (void)name;
  }
  // Sends the whole game state to every player of the room, marks the match
  // as played online and tells the session its players.
  virtual bool SendGameState() {
    LinkNotWired("ProfileDialogsLink", "SendGameState");
    return false;
  }
};

namespace links {
inline ProfileDialogsLink& ProfileDialogs() { return LinkSlot<ProfileDialogsLink>::Get(); }
}  // namespace links
