/*
 * Brings the shot's counters, masks and spotted balls up to date before a rule routine judges it,
 * then records at most one foul, with its reason and any ball in hand.
 */
#include "match/rules/RuleHelpers.h"

#include "match/game/GameSpot.h"
#include "match/rules/RulesLink.h"

namespace rules {

void OpenShot(bool resetRack, bool spotJumped) {
  Game& g = *g_Game;
  links::Rules().StatsShot(g.h_Shooter, g.h_GameType);
  if (resetRack) g.ResetScores(false);
  g.CopyShotMasks();
  g.CopyRailCounts();
  if (spotJumped && g_GameSpot != nullptr) g_GameSpot->SpotJumpedBalls();
}

void ClockFoul(bool brk) {
  Foul(REASON_SHOT_CLOCK);
  if (brk) g_Game->h_Flags |= BIH_HEAD;
}

bool NoPotFoul(const NoPotTests& t) {
  Game& g = *g_Game;
  if (GetFirstBallHit() == 0)
    Foul(t.cueLeft ? REASON_SCRATCH : REASON_BALL_NOT_HIT);
  else if (t.cueLeft)
    Foul(t.scratchReason);
  else if (!g.IsLegalFromKitchen())
    Foul(REASON_NOT_OUT_OF_KITCHEN);
  else if (t.wrongFirstReason != REASON_NONE)
    Foul(t.wrongFirstReason);
  else if (t.offTable)
    Foul(REASON_BALL_OFF_TABLE);
  else if (g.h_BallsToRail == 0)
    Foul(REASON_RAIL_NOT_HIT);
  else
    return false;
  // A missing cue ball has been caught by one of the first two branches, so this applies even when
  // no ball was hit.
  if (t.cueLeft) g.h_Flags |= BIH_HEAD;
  return true;
}

}  // namespace rules
