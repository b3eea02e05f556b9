#pragma once
// What the match calls of the careers (tourney, money career, Pro Tour). These
// come later: uninstalled, no career or tourney runs.
#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class CareerLink {
 public:
  virtual ~CareerLink() = default;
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
  virtual void MoneyCareerAfterMatch() { LinkNotWired("CareerLink", "MoneyCareerAfterMatch"); }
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
  virtual void ProTourMatchOver() { LinkNotWired("CareerLink", "ProTourMatchOver"); }
  virtual void ProTourSnapshotAchievements() { LinkNotWired("CareerLink", "ProTourSnapshotAchievements"); }
};

namespace links {
inline CareerLink& Careers() { return LinkSlot<CareerLink>::Get(); }
}  // namespace links
