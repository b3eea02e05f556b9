#pragma once
// What the match calls of the careers (tourney, money career, Pro Tour). These
// come later: uninstalled, no career or tourney runs.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class CareerLink {
 public:
  virtual ~CareerLink() = default;
  // The game procedure's start and end: the one tournament engine is made and deleted.
  virtual bool MakeTourney() {
    LinkNotWired("CareerLink", "MakeTourney");
    return false;
  }
  virtual void DeleteTourney() { LinkNotWired("CareerLink", "DeleteTourney"); }
  // The frame's tournament request: the room tournament of the current room
  // starts; false when it did not (nothing runs, nothing is charged).
  virtual bool StartRoomTournament() {
    LinkNotWired("CareerLink", "StartRoomTournament");
    return false;
  }
  virtual bool IsTourneyRunning() {
    LinkNotWired("CareerLink", "IsTourneyRunning");
    return false;
  }
  virtual void TourneyStoreScore() { LinkNotWired("CareerLink", "TourneyStoreScore"); }
  virtual void TourneyMatchFinished(int winner) {
    LinkNotWired("CareerLink", "TourneyMatchFinished");
    (void)winner;
  }
  virtual bool IsMoneyCareerRunning() {
    LinkNotWired("CareerLink", "IsMoneyCareerRunning");
    return false;
  }
  virtual void MoneyCareerSave() { LinkNotWired("CareerLink", "MoneyCareerSave"); }
  // The money match is over: winner 0 the human, 1 the computer, any other value no result.
  virtual void MoneyCareerAfterMatch(int winner) {
    LinkNotWired("CareerLink", "MoneyCareerAfterMatch");
    (void)winner;
  }
  // The frame's request to start the money match against the player at this
  // position of the current room; false when the game did not start.
  virtual bool MoneyCareerStartMatch(int position) {
    LinkNotWired("CareerLink", "MoneyCareerStartMatch");
    (void)position;
    return false;
  }
  // The frame's resume request of a loaded career: true with the stored match
  // state (4096 bytes) when a match is to be restored; false when the career's
  // own screen opens instead.
  virtual bool MoneyCareerResume(const uint8_t** state) {
    LinkNotWired("CareerLink", "MoneyCareerResume");
    if (state) *state = nullptr;
    return false;
  }
  // The front end returns while a money career runs: its screens open (the
  // map, with the room of the last match); false when nothing opened.
  virtual bool MoneyCareerFrontEnd() {
    LinkNotWired("CareerLink", "MoneyCareerFrontEnd");
    return false;
  }
  // The stored match is back on the table: the career takes its opponent from it.
  virtual void MoneyCareerMatchRestored() { LinkNotWired("CareerLink", "MoneyCareerMatchRestored"); }
  // The game procedure's start and end: the career high scores are read, and
  // at the end a running career and the scores go.
  virtual void StartCareerScores() { LinkNotWired("CareerLink", "StartCareerScores"); }
  virtual void EndCareers() { LinkNotWired("CareerLink", "EndCareers"); }
  virtual bool IsProTourRunning() {
    LinkNotWired("CareerLink", "IsProTourRunning");
    return false;
  }
  virtual bool IsKickShotOpen() {
    LinkNotWired("CareerLink", "IsKickShotOpen");
    return false;
  }
  virtual void ProTourUpdate() { LinkNotWired("CareerLink", "ProTourUpdate"); }
  virtual void ProTourUpdateScores() { LinkNotWired("CareerLink", "ProTourUpdateScores"); }
  virtual void ProTourGameOver(int winner) {
    LinkNotWired("CareerLink", "ProTourGameOver");
    (void)winner;
  }
  // The match is over: winner 0 the human, 1 the computer opponent.
  virtual void ProTourMatchOver(int winner) {
    LinkNotWired("CareerLink", "ProTourMatchOver");
    (void)winner;
  }
  // Back at the front end: the career's screen for where it stands.
  virtual void ProTourFrontEnd() { LinkNotWired("CareerLink", "ProTourFrontEnd"); }
  // The game procedure's resign (flag: the computer resigned).
  virtual void ProTourResign(bool computerResigned) {
    LinkNotWired("CareerLink", "ProTourResign");
    (void)computerResigned;
  }
  virtual void ProTourSnapshotAchievements() { LinkNotWired("CareerLink", "ProTourSnapshotAchievements"); }
};

namespace links {
inline CareerLink& Careers() { return LinkSlot<CareerLink>::Get(); }
}  // namespace links
