#pragma once
// What the match calls of the careers (tourney, money career, Pro Tour). These
// come later: uninstalled, no career or tourney runs.
#include "match/links/LinkSlot.h"

class CareerLink {
 public:
  virtual ~CareerLink() = default;
  virtual bool IsTourneyRunning() { return false; }
  virtual void TourneyStoreScore() {}
  virtual void TourneyMatchFinished(int winner) { (void)winner; }
  virtual bool IsMoneyCareerRunning() { return false; }
  virtual void MoneyCareerSave() {}
  virtual void MoneyCareerAfterMatch() {}
  virtual bool IsProTourRunning() { return false; }
  virtual bool IsKickShotOpen() { return false; }
  virtual void ProTourUpdate() {}
  virtual void ProTourUpdateScores() {}
  virtual void ProTourGameOver(int winner) { (void)winner; }
  virtual void ProTourMatchOver() {}
  virtual void ProTourSnapshotAchievements() {}
};

namespace links {
inline CareerLink& Careers() { return LinkSlot<CareerLink>::Get(); }
}  // namespace links
