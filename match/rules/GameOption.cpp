/*
 * Carries out commands given between shots by changing g_Game and the ball states directly, then
 * tells the rest of the program through the links: scene marks after balls change, the status
 * display and the online session after the turn does. A match must exist before nearly all of
 * these calls, because g_Game is used untested, while the control objects are tested and their
 * step is left out when absent. The kibitz alone runs over several frames: one call with start
 * true, then calls with false until it answers true.
 */
#include "match/rules/GameOption.h"

#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "match/links/ViewLink.h"
#include "match/rules/GameRules.h"

GameOption* g_GameOption = nullptr;

namespace {

// These values are also indexes into the reason texts of GameRules, so the number stored in
// h_ResultDetail picks the line shown.
constexpr int32_t REASON_SHOOT_AGAIN = 43;
constexpr int32_t REASON_SAME_SHOT_OVER = 44;
constexpr int32_t REASON_LAG_BREAK_PASSED = 50;

constexpr uint32_t kPushOutChoice = 0x20;
constexpr uint32_t kFreeBallOffer = 0x100;

// The count is held within 0 to kBallTableSize, which keeps loops over it inside the callers' byte
// tables: 16 stays 16, 30 becomes 23, a negative count becomes 0.
int32_t BallCount() {
  const int32_t n = g_Game->h_BallCount;
  return n < 0 ? 0 : (n > kBallTableSize ? kBallTableSize : n);
}

void SceneChanged() {
  links::Camera().MarkChanged();
  links::Shell().MarkFrameChanged();
}

// The table goes back to the previous player (reason 43 or 44); in team play
// to that player's partner.
void GiveBackToPrevious(Game& g) {
  g.h_Shooter = static_cast<int8_t>(g.PrevPlayer(g.h_Shooter));
  if (g.h_TeamPlay != 0) g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, true));
}

}  // namespace

GameOption::GameOption() { g_GameOption = this; }

GameOption::~GameOption() {
  // A later instance may have taken over the pointer in its constructor, so only the registered
  // one clears it.
  if (g_GameOption == this) g_GameOption = nullptr;
}

// ---- the ball table

void GameOption::GetBallsOnTable(uint8_t table[kBallTableSize]) const {
  const int32_t n = BallCount();
  // With a ball count of 16, slots 1 to 15 get on or off and slots 16 to 22 get BT_UNUSED.
  for (int32_t b = 1; b < kBallTableSize; ++b)
    table[b] = b >= n ? BT_UNUSED : (g_BallStates[b].d_status != BALL_OFF_TABLE ? BT_ON : BT_OFF);
}

void GameOption::SetBallsOnTable(const uint8_t table[kBallTableSize]) {
  const int32_t n = BallCount();
  for (int32_t b = 1; b < n; ++b) {
    BallDisplayState& ball = g_BallStates[b];
    const bool on = ball.d_status != BALL_OFF_TABLE;
    // Only a real change of place is acted on, and BT_UNUSED matches neither branch. A table
    // filled by GetBallsOnTable and handed back unedited therefore moves nothing.
    if (table[b] == BT_OFF && on) {
      ball.d_status = BALL_OFF_TABLE;
      ball.d_change = 1;
    } else if (table[b] == BT_ON && !on && g_GameSpot != nullptr) {
      g_GameSpot->SpotBall(b);
    }
  }
  SceneChanged();
}

int32_t GameOption::RemoveSelectedBall() {
  const bool moving = g_Control != nullptr &&
                      (g_Control->currentState == GS_MOVE_BALL || g_Control->currentState == GS_MOVE_BALL_1);
  // 0 stands for a missing ball control as well as for slot 0, so the test for held > 0 below
  // keeps slot 0 from being removed here.
  const int32_t held = g_BallControl != nullptr ? g_BallControl->HeldBall() : 0;
  if (moving && held > 0 && held < kBallDisplayCount) {
    g_BallStates[held].d_status = BALL_OFF_TABLE;
    g_BallStates[held].d_change = 1;
    SceneChanged();
  }
  return 0;
}

// ---- the match

int32_t GameOption::QuitGame(int32_t player, int32_t reason) {
  Game& g = *g_Game;
  // Online, the caller's player is replaced; it is kept only when every slot is PLAY_OUT.
  if (links::Online().IsOnline()) {
    // The first player with an occupied slot quits.
    for (int32_t p = 0; p < g.h_PlayerCount && p < kMaxPlayers; ++p) {
      if (links::Players().PlayStatus(p) != PLAY_OUT) {
        player = p;
        break;
      }
    }
    g.UpdatePlayerKinds();
  }
  // The reason counts only as zero or non-zero from here on.
  g.EndGameWithWinner(player, reason != 0);
  if (g_GameSet != nullptr) (void)g_GameSet->IsIdle();
  return 1;
}

int32_t GameOption::ResetMatchScore(bool tellRemote) {
  (void)tellRemote;  // the online session has no notice of its own for a score reset
  Game& g = *g_Game;
  for (int32_t side = 0; side < 2; ++side) {
    g.h_Score[side] = 0;
    g.h_FoulStreak[side] = 0;
  }
  g.h_ResultCode = RESULT_GAME_OVER;
  g.h_ResultDetail = REASON_NONE;
  links::Status().ShowShotResult();
  return 1;
}

int32_t GameOption::Resign() {
  links::Online().SendResign();
  g_Game->Concede(g_Game->h_Shooter);
  return 1;
}

int32_t GameOption::Miscall() {
  Game& g = *g_Game;
  // A refused miscall leaves the match and the scene marks untouched.
  if (!g.CanMiscall()) return 0;
  g.ApplyMiscall();
  SceneChanged();
  return 1;
}

// ---- the turn change of a play choice

int32_t GameOption::ChangeTurn(bool noStatistics, int32_t reason, bool noSend, bool partnerRule) {
  Game& g = *g_Game;
  const int32_t type = g.QueryGameType();
  const bool giveBack = reason == REASON_SHOOT_AGAIN || reason == REASON_SAME_SHOT_OVER;
  // Read before the branches, so the steps at the end still know how the turn began, whatever a
  // branch does to h_Flags.
  const bool breakShot = (g.h_Flags & SF_BREAK) != 0;
  const auto endStatsTurn = [&]() {
    if (!noStatistics) links::Players().StatsEndTurn(g.h_Shooter);
  };

  if (Game::IsCaromGame(type) || type == GT_ENGLISH_BILLIARDS) {
    g.PassTurn(false, partnerRule);
  } else if (type == GT_BOWLLIARDS) {
    if (!breakShot) {
      // A refusal returns before the shared steps: no clock restart, nothing sent, no new turn.
      // The answer is still 1, so a caller cannot tell it from a change that was made.
      links::Status().ShowMessage("Not Allowed",
                                  "Bowlliards only allows turn changes at the start of the game.");
      return 1;
    }
    g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, partnerRule));
    g.h_ResultCode = RESULT_TURN_PASSED;
  } else if (type == GT_SNOOKER) {
    if (giveBack) {
      GiveBackToPrevious(g);
    } else {
      g.ClearCalledShot();
      g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, partnerRule));
    }
    // A pass under the partner rule keeps the free-ball offer and the former result code, and ends
    // no turn in the statistics.
    if (!partnerRule) {
      g.h_Flags &= ~kFreeBallOffer;
      endStatsTurn();
      g.h_ResultCode = RESULT_TURN_PASSED;
    }
  } else {
    if (giveBack) {
      GiveBackToPrevious(g);
      // Shooting again is a new shot, so the call is dropped; for the same shot over (44) the call
      // stays in force.
      if (reason == REASON_SHOOT_AGAIN) g.ClearCalledShot();
    } else {
      g.ClearCalledShot();
      g.h_Shooter = static_cast<int8_t>(g.NextPlayer(g.h_Shooter, partnerRule));
    }
    endStatsTurn();
    // The push-out choice is used up by the first pass. Flags 0x20 become 0 with
    // RESULT_PUSH_PASSED; flags 0x21 are still a break, so the bit stays and the result is
    // RESULT_TURN_PASSED.
    if ((g.h_Flags & kPushOutChoice) && !breakShot) {
      g.h_Flags &= ~kPushOutChoice;
      g.h_ResultCode = RESULT_PUSH_PASSED;
    } else {
      g.h_ResultCode = RESULT_TURN_PASSED;
    }
  }

  if (reason != REASON_LAG_BREAK_PASSED) links::Recorder().ClockRestart(true, false, 0);
  g.WarnFoulStreak();
  // Passing the break hands over the breaker's role too; GameRules::BookGameOver later works out
  // the next breaker from h_Breaker.
  if (breakShot) g.h_Breaker = g.h_Shooter;
  if (g_Control != nullptr) g_Control->computerTurnPrepared = 0;
  g.h_ResultDetail = static_cast<uint8_t>(reason);
  // A change that came from the remote side is not sent back.
  if (!noSend) links::Online().SendChangeTurn(g.h_Shooter, reason, 0);
  links::Status().ShowShotResult();
  // Comes last, when the shooter, result and reason of the new turn are all in place.
  if (g_Control != nullptr) g_Control->NewTurn();
  return 1;
}

// ---- the kibitz

int32_t GameOption::FindKibitzOpponent() const {
  OpponentLink& opponent = links::Opponent();
  const int32_t type = g_Game != nullptr ? g_Game->h_GameType : 0;
  int32_t best = 0, bestRating = 0;
  for (int32_t p = 0; p < opponent.ProfileCount(); ++p) {
    const int32_t rating = opponent.ProfileRating(p, type);
    // The first profile is taken whatever its rating, and the strict comparison keeps the earlier
    // of equals: ratings 1200, 1500, 1500 answer 1. Without profiles the answer is 0.
    if (p == 0 || rating > bestRating) {
      best = p;
      bestRating = rating;
    }
  }
  return best;
}

bool GameOption::Kibitz(bool start) {
  Game& g = *g_Game;
  OpponentLink& opponent = links::Opponent();
  if (LinkSlot<OpponentLink>::Installed() == nullptr) {
    // Without a computer opponent nobody can show a shot: the kibitz ends at once.
    if (start) geLogPrintf(g_MessageLogger, 0, 0, "GameOption::Kibitz - not available: no computer opponent");
    m_KibitzStep = KIBITZ_DONE;
    return true;
  }
  if (start) {
    // Must be read before SelectProfile replaces it; the aim step puts this profile back.
    m_KibitzFormerProfile = opponent.CurrentProfile();
    opponent.SelectProfile(FindKibitzOpponent());
    opponent.SetKibitzMark(true);
    g.h_Flags |= GF_KIBITZ;
    opponent.Process(OPP_FIRST_FRAME);
    if (g_Animation != nullptr) g_Animation->restoreAimAids = 1;
    m_KibitzStep = KIBITZ_THINKING;
  }
  // The starting call runs on into this switch, so thinking begins in the same frame. Each call
  // does at most one step, and KIBITZ_DONE falls to the default and changes nothing.
  switch (m_KibitzStep) {
    case KIBITZ_THINKING:
      if (opponent.Process(OPP_THINK) != 0) m_KibitzStep = KIBITZ_AIM;
      break;
    case KIBITZ_AIM: {
      const double* plan = opponent.GetAimView();
      // Copied because the profile is switched back right after and the speed is needed in a later
      // frame. PLAN_VALUES must not exceed the ten slots of m_KibitzPlan.
      for (int32_t i = 0; i < PLAN_VALUES; ++i) m_KibitzPlan[i] = plan[i];
      opponent.SelectProfile(m_KibitzFormerProfile);
      GameStroke& s = g.h_Stroke;
      s.englishX = m_KibitzPlan[PLAN_ENGLISH_X];
      s.englishY = m_KibitzPlan[PLAN_ENGLISH_Y];
      s.buttAngle = m_KibitzPlan[PLAN_BUTT_ANGLE];
      links::AimAids().SetTrackingLines(false);
      // The plan holds the direction negated; the stroke's aim is its reverse,
      // in the table plane.
      const double x = -m_KibitzPlan[PLAN_AIM_X], z = -m_KibitzPlan[PLAN_AIM_Z];
      const double l = std::hypot(x, z);
      // A plan of x 3, z -4 is turned to -3, 4 with length 5 and gives the aim -0.6, 0, 0.8. A
      // zero length would divide by zero, so the former aim is kept.
      if (l > 0.0) {
        s.aim[0] = x / l;
        s.aim[1] = 0.0;
        s.aim[2] = z / l;
      }
      if (g_Control != nullptr) {
        const double english[2] = {s.englishX, s.englishY};
        g_Control->SetButtAngle(m_KibitzPlan[PLAN_BUTT_ANGLE], english, true);
      }
      if (g.h_Flags & SF_BALL_IN_HAND) {
        // True starts the placing; if it isn't finished at once, KIBITZ_PLACE asks again each
        // frame with false. Without an adversary control the ball counts as placed.
        const bool placed = g_AdversaryControl == nullptr || g_AdversaryControl->PlaceCueBall(true);
        m_KibitzStep = placed ? KIBITZ_SHOW : KIBITZ_PLACE;
      } else {
        m_KibitzStep = KIBITZ_SHOW;
      }
      break;
    }
    case KIBITZ_PLACE:
      if (g_AdversaryControl == nullptr || g_AdversaryControl->PlaceCueBall(false))
        m_KibitzStep = KIBITZ_SHOW;
      break;
    case KIBITZ_SHOW:
      if (g_Control != nullptr) g_Control->strokeSpeed = m_KibitzPlan[PLAN_SPEED];
      links::View().SetShooterCueStickView();
      links::AimAids().SetTrackingLines(true);
      opponent.SetKibitzMark(false);
      links::Cues().ShowStick(true);
      m_KibitzStep = KIBITZ_DONE;
      break;
    default:
      break;
  }
  return m_KibitzStep == KIBITZ_DONE;
}

// ---- training aids

void GameOption::SetTrainingAids(int32_t level) {
  AimAidsLink& aids = links::AimAids();
  // While the trainer runs, neither the stored level nor a switch changes; only the saving at the
  // end takes place.
  if (!links::Trainer().IsRunning()) {
    g_Game->h_TrainingAids = level;
    switch (level) {
      case 0:
        aids.SetTrackingLines(false);
        aids.SetGhostBall(false);
        aids.SetCueBallOnlyTracking(false);
        break;
      // Cue-ball-only tracking is left as the former level set it.
      case 1:
        aids.SetGhostBall(true);
        aids.SetTrackingLines(false);
        break;
      case 2:
        aids.SetTrackingLines(true);
        aids.SetGhostBall(true);
        aids.SetCueBallOnlyTracking(true);
        if (g_Control != nullptr) g_Control->strokeSpeed = 96.0;
        break;
      case 3:
        aids.SetTrackingLines(true);
        aids.SetCueBallOnlyTracking(false);
        aids.SetGhostBall(false);
        break;
      // The unknown level has already been stored in h_TrainingAids by now.
      default:
        break;
    }
  }
  aids.SaveSwitches();
}
