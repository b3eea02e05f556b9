#pragma once
// What the game set drives in the program: the ball renderer's colour set, the
// cue models, the status display's quick reference, the shot information, the
// players' and the roster's ratings, the rooms and the demo games.
#include "app/game/GameFrame.h"
#include "match/game/GameSet.h"

class ProgramGameSet : public GameSetLink {
 public:
  bool SetBallColours(const BallColourSet& set) override;
  void ReleaseCueModels() override;
  void RemoveQuickReference() override;
  int32_t PlayerRating(int32_t slot, int32_t gameType) override;
  void ShowShotInfo() override;
  int32_t RosterSize() override;
  int32_t RosterRating(int32_t index, int32_t gameType) override;
  void SetDemoPlayer(int32_t slot, int32_t index) override;
  void StoreDemoPlayers(int32_t first, int32_t second) override;
  int32_t RoomCount() override;
  const char* RoomName(int32_t index) override;
  int32_t GetHudMode() override;
  void SetHudMode(int32_t mode) override;
  bool StartDemoGame(const DemoGameChoice& choice) override;
  // The in-game chat dialog opens only in an online match; none runs here.
  void ToggleGameChat(bool on) override;
  // A demo match ends any tournament (program/ProgramCareers.cpp).
  void ClearTourney() override;

 private:
  PendingPlayer m_demo[2];
  int32_t m_demoIndex[2] = {-1, -1};
};
