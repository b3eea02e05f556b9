#pragma once
// The players database's view of the computer opponents (the roster of the
// installed opponent, read afresh on each call: profiles change with the
// skill), of the player pictures (display textures), of the cue catalogue's
// current cues and of the last shot's kinds.
#include "profiles/players/ProfilesLink.h"

class ProgramProfilesLink : public ProfilesLink {
 public:
  // A folder starting "/art/ui/" is the interface art (its folder and
  // archive); any other is a folder of files.
  void* LoadPicture(const char* folder, const char* file, float* transparentFraction) override;
  void ReleasePicture(void* picture) override;
  int OpponentCount() override;
  const RosterOpponent* Opponent(int index) override;
  std::string CurrentCue(int which) override;
  bool StatsSuspended() override;
  // How a ball the last shot pocketed went in (never on a break): 0 bank,
  // 1 kick, 2 carom, 3 combination, 4 billiard, 5 masse, 6 jump.
  bool ShotKind(int kind) override;
  // The flags in force for the last shot (in Snooker 0x08 a colour is on,
  // 0x10 the colours are played in order).
  uint32_t SnookerFlags() override;
  bool OnlineMatch() override;
  // The shot control keeps no counting mode here: every shot the gate lets
  // through counts.
  // The shot control's counting mode (none without a game control).
  bool CountingBlocked() override;
  // The money career (program/ProgramCareers.cpp): it exists while loaded, and
  // a Zararor profile's stored record goes to it.
  bool MoneyCareerExists() override;
  bool HandicappedTourney() override;
  bool ProTourRunning() override;
  void ProTourUpdateAchievement(int kind, int value) override;
  void ProTourIncAchievement(int kind) override;
  bool ProTourAchievementAvailable(int kind) override;
  void ProTourCheckSafety() override;
  void RestoreCareerData(int careerKind, const uint8_t* data, int size) override;

 private:
  RosterOpponent m_entry;
};
