#pragma once
// The match's view of the match player slots and the statistics, and the
// dialogs' view of the slots, both over g_UIPlayers and the players database.
#include "dialogs/interface/DialogsLink.h"
#include "match/links/PlayersLink.h"

class ProfilesPlayersLink : public PlayersLink, public PlayerSlotsLink {
 public:
  // PlayersLink
  int Kind(int slot) override;
  int PlayStatus(int slot) override;
  void SetPlayStatus(int slot, int status) override;
  // The database id + 1; 0 for an empty slot (the match's numbering).
  int DatabaseId(int slot) override;
  const char* Name(int slot) override;
  void ClearPlayers() override;
  void StatsSave() override;
  void StatsRestore() override;
  void StatsEndTurn(int player) override;
  void StatsGameOver(int playerA, int playerB, int gameType, int winner) override;
  void SetReplayedShot(bool on) override { m_replayedShot = on; }
  void SetLastResultWasReplay(bool on) override { m_lastWasReplay = on; }
  bool LastResultWasReplay() override { return m_lastWasReplay; }

  // PlayerSlotsLink
  bool HasPlayer(int slot) override;
  std::string SlotName(int slot) override;
  int SlotKind(int slot) override;
  int SlotOnlineId(int slot) override;
  bool SlotCue(int slot, int cue, std::string* code) override;

  // Installs this object as both links (null uninstalls).
  static void Install(ProfilesPlayersLink* link);

 private:
  char m_name[32] = {};
  bool m_replayedShot = false;
  bool m_lastWasReplay = false;
};
