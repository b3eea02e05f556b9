#pragma once
// What the players database, the statistics and the profiles need of layers
// that are not built yet or sit above them: player pictures (the display), the
// computer opponents' profile table, the cue catalogue's current cues, the
// careers and tournaments, the Pro Tour achievements, and the match model's
// statistics fields. Uninstalled: no pictures, an empty opponent table, no
// career, and the match fields read from g_Game (or kept here where the match
// record has none).
#include <cstdint>
#include <string>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

// One computer opponent of the roster as the database sees it (named apart from
// the opponent's own profile record, which the program links beside this one).
struct RosterOpponent {
  std::string name;
  int skill = 0;
  std::string cues[4];   // playing, break, jump, shaft
  std::string nickname;  // what the career's rooms list him by
};

class ProfilesLink {
 public:
  virtual ~ProfilesLink() = default;

  // ---- pictures (null: none)
  virtual void* LoadPicture(const char* folder, const char* file, float* transparentFraction) {
    (void)folder;
    (void)file;
    (void)transparentFraction;
    return nullptr;
  }
  virtual void ReleasePicture(void* picture) { (void)picture; }

  // ---- computer opponents and cues
  virtual int OpponentCount() { return 0; }
  virtual const RosterOpponent* Opponent(int index) {
    (void)index;
    return nullptr;
  }
  int FindOpponent(const char* name);
  // The cue catalogue's current playing cue, shaft and UK playing cue ("" for none).
  virtual std::string CurrentCue(int which) {
    (void)which;
    return "";
  }

  // ---- careers (later subsystems: none runs)
  virtual bool MoneyCareerExists();
  virtual bool ProTourRunning();
  // A tournament outside a career with handicaps on.
  virtual bool HandicappedTourney() {
    LinkNotWired("ProfilesLink", "HandicappedTourney");
    return false;
  }
  virtual void ProTourUpdateAchievement(int kind, int value) {
    LinkNotWired("ProfilesLink", "ProTourUpdateAchievement");
    (void)kind;
    (void)value;
  }
  virtual void ProTourIncAchievement(int kind) {
    LinkNotWired("ProfilesLink", "ProTourIncAchievement");
    (void)kind;
  }
  virtual bool ProTourAchievementAvailable(int kind) {
    LinkNotWired("ProfilesLink", "ProTourAchievementAvailable");
    (void)kind;
    return false;
  }
  virtual void ProTourCheckSafety() { LinkNotWired("ProfilesLink", "ProTourCheckSafety"); }
  // Hands a loaded profile's career data to the running career.
  virtual void RestoreCareerData(int careerKind, const uint8_t* data, int size) {
    LinkNotWired("ProfilesLink", "RestoreCareerData");
    (void)careerKind;
    (void)data;
    (void)size;
  }
  virtual bool OnlineMatch() {
    LinkNotWired("ProfilesLink", "OnlineMatch");
    return false;
  }

  // ---- match model fields the statistics read and write
  virtual bool StatsSuspended() { return false; }
  // The shot control's counting mode refuses this shot.
  virtual bool CountingBlocked() {
    LinkNotWired("ProfilesLink", "CountingBlocked");
    return false;
  }
  virtual int PlayerCount();
  virtual uint32_t PlayerKinds();
  virtual bool TeamPlay();
  virtual int Shooter();
  virtual int Breaker();
  virtual bool BreakShot();
  virtual int ResultCode();
  virtual int FoulCode();
  virtual int HandicapType();
  virtual uint32_t SnookerFlags() {
    LinkNotWired("ProfilesLink", "SnookerFlags");
    return 0;
  }
  virtual int PocketedCount();
  virtual int BallsOnTable();
  virtual int NextPlayer(int player);
  virtual int ShooterKind();
  // Shot kinds of the last shot: 0 bank, 1 kick, 2 carom, 3 combo, 4 billiard, 5 masse, 6 jump.
  virtual bool ShotKind(int kind) {
    LinkNotWired("ProfilesLink", "ShotKind");
    (void)kind;
    return false;
  }
  // Frames won and points scored by a player since the match's undo copy.
  virtual int FramesWonSinceUndo(int player);
  virtual int PointsSinceUndo(int player);
  // Kept here: the match record holds no such fields.
  virtual int Run(int player) { return player >= 0 && player < 6 ? m_runs[player] : 0; }
  virtual void SetRun(int player, int value) {
    if (player >= 0 && player < 6) m_runs[player] = value;
  }
  virtual int RunoutsInRow() { return m_runouts; }
  virtual void SetRunoutsInRow(int value) { m_runouts = value; }
  virtual int TableOwner() { return m_tableOwner; }
  virtual void SetTableOwner(int player) { m_tableOwner = player; }
  virtual int LastTurnPlayer() { return m_lastTurn; }
  virtual void SetLastTurnPlayer(int player) { m_lastTurn = player; }
  virtual int BowlingScore(int player) { return player >= 0 && player < 6 ? m_bowling[player] : 0; }
  virtual void SetBowlingScore(int player, int value) {
    if (player >= 0 && player < 6) m_bowling[player] = value;
  }

  // Sets the match's player count and names and recomputes its player kinds.
  virtual void SetMatchPlayers(int count, const char names[][32]);
  virtual void MarkPlayerPanels();

 private:
  int m_runs[6] = {};
  int m_runouts = 0;
  int m_tableOwner = 255;
  int m_lastTurn = -1;
  int m_bowling[6] = {};
};

namespace links {
inline ProfilesLink& Profiles() { return LinkSlot<ProfilesLink>::Get(); }
}  // namespace links
