// The game's choices around the search: before it (re-rack, spot, resign),
// after it (push out, pass, replay, second searches) and the called shot.
#include <cstring>

#include "engine/math/geRandom.h"
#include "match/control/Control.h"
#include "match/cues/CueIntersect.h"
#include "match/game/Game.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/StatusLink.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/ideas/Ideas.h"
#include "opponent/search/Opponent.h"
#include "opponent/search/Shot.h"

namespace {

// Makes the computer player's choices around its shot search. PreTurnDecision runs first and may
// ask for a re-rack, resign or spot a ball on trial. AfterSearchDecisions then judges the best
// score and may start another search with other flags or change the result, and FinishTurnDecision
// makes the calls for the chosen shot. These steps share the game's flags, the flag copies in each
// context's snapshot, m_Mode and m_Chosen, which must stay in step. CanPlayBallOn is a separate
// check that searches from the undo position and then puts the state back.
bool IsPubEightBall(int32_t t) {
  return t == GT_PUB_OLD_2 || t == GT_PUB_OLD_1 || t == GT_PUB_WORLD || t == GT_BLACK_BALL;
}

CueIntersect* GameClearance(OpponentContext& ctx) {
  return g_CueIntersect != nullptr ? g_CueIntersect : &ctx.Clearance();
}

}  // namespace

// Never on the break. Needing one snooker is reason enough only when a single ball is counted on
// the table; needing two or more always is.
bool Opponent::ShouldResign() const {
  const Game& g = *g_Game;
  if (g.h_Flags & GF_BREAK) return false;
  const int n = g.SnookersRequired(false, nullptr);
  return n > 1 || (n == 1 && g.CountBallsOnTable() == 1);
}

int32_t Opponent::PreTurnDecision() {
  m_LowestSpotted = 0;
  m_SpotLowestForReal = false;
  Game& g = *g_Game;
  switch (g.h_GameType) {
    case GT_STRAIGHT_POOL:
    case GT_BASIC_POCKET:
      if (!(g.h_Flags & GF_CHOICE)) {
        m_RebreaksInRow = 0;
        return 0;
      }
      // The counter limits re-racks in a row, so two computer players cannot go on refusing the
      // table for ever. A turn without the choice flag sets it back to 0.
      if (m_RebreaksInRow < kMaxRebreaksInRow) {
        ++m_RebreaksInRow;
        return OPP_RERACK;
      }
      // The table is accepted as it lies, so the game goes on to its end.
      m_RebreaksInRow = 0;
      g.h_Flags &= ~GF_CHOICE;
      return 0;
    case GT_ROTATION:
      if ((g.h_Flags & GF_BEHIND_HEAD_STRING) && g.IsLowestBallBehindHeadString()) {
        const int ball = g.FindLowestBall();
        if (ball > 0 && ball < kBallDisplayCount) {
          m_LowestSpotted = 1;
          // The ball's place is saved before SpotBall moves it, because the search only tries out
          // the spotted position. Whether the spotting stands is settled later through
          // m_SpotLowestForReal.
          std::memcpy(m_LowestSaved, g_BallStates[ball].d_loc, sizeof(m_LowestSaved));
          links::GameProc().SpotBall(ball);
        }
      }
      return 0;
    case GT_SNOOKER:
      return ShouldResign() ? OPP_RESIGN : 0;
    default:
      return 0;
  }
}

// The contexts search from their own copies of the flags, so the game and every snapshot must
// change together. Clearing comes after setting, so a bit given in both arguments ends up clear.
// State 0 makes the search begin again.
void Opponent::RestartSearch(uint32_t setBits, uint32_t clearBits) {
  g_Game->h_Flags = (g_Game->h_Flags | setBits) & ~clearBits;
  for (int32_t i = 0; i < m_Count; ++i) {
    GameSnapshot& s = m_Contexts[i]->snapshot;
    s.shotFlags = static_cast<int32_t>((static_cast<uint32_t>(s.shotFlags) | setBits) & ~clearBits);
  }
  m_Snapshot = m_Contexts[0]->snapshot;
  m_State = 0;
}

// Returns 0 when a new search was started, and -1 when the decision is finished and *result holds.
int32_t Opponent::AfterSearchDecisions(int32_t* result, bool* pushOutSearched) {
  Game& g = *g_Game;
  OpponentContext& c0 = *m_Contexts[0];
  // Copied now because SearchPushOut resets the context's best values; the ten-ball test further
  // down still has to judge the ordinary search.
  const double B = c0.bestScore, M = c0.bestMake;
  const uint32_t f = g.h_Flags;
  const bool noBreak = (f & GF_BREAK) == 0;
  const int32_t type = g.h_GameType;
  switch (type) {
    case GT_NINE_BALL:
    case GT_TEN_BALL:
      if ((f & GF_PUSH_OUT_AVAILABLE) && noBreak && B < 0.05 && M < 0.006 && !*pushOutSearched) {
        SearchPushOut(c0);
        links::Status().SetDirty(2);
        *pushOutSearched = true;
      }
      if (type == GT_TEN_BALL && g.IsCallShotByOption() && g.h_ResultCode == RC_MISCALL && B < 0.025 &&
          M < 0.006)
        *result = OPP_PASS_KEEP_VIEW;
      return -1;
    case GT_ROTATION:
      if (g.h_ResultCode == RC_FOUL && noBreak) {
        // After a foul a score under 0.05 passes the turn and leaves the trial spotting
        // unconfirmed. In the other cases a ball that was spotted for the search is spotted for
        // real.
        if (B < 0.05)
          *result = OPP_PASS;
        else if (m_LowestSpotted)
          m_SpotLowestForReal = true;
      } else if (m_LowestSpotted) {
        m_SpotLowestForReal = true;
      }
      return -1;
    case GT_CRIBBAGE:
      // The restart sets bit 0x4 in the snapshot, which this test reads, so the second search
      // happens only once.
      if (g.h_ResultCode == RC_FOUL && noBreak && (c0.snapshot.shotFlags & 0x4) == 0 && B < 1.0) {
        RestartSearch(0x6, 0);
        return 0;
      }
      return -1;
    case GT_SNOOKER:
      // For this foul the answer is to undo when snookers are needed or the score is under 0.7.
      // Otherwise the pass test below still applies: a score of 5.0 keeps the turn, but with a
      // free ball it is under 15.0 and passes.
      if (g.h_ResultCode == RC_FOUL && g.h_Foul == 47) {
        if (g.SnookersRequired(false, nullptr) != 0 || B < 0.7) {
          *result = OPP_UNDO;
          return -1;
        }
      }
      if (g.h_ResultCode == RC_FOUL && (B < 0.2 || ((f & GF_FREE_BALL) && B < 15.0)))
        *result = OPP_PASS_KEEP_VIEW;
      return -1;
    default:
      if (!IsPubEightBall(type)) return -1;
      // While the score stays under 1.25 this can run four searches: mode 0 without and then with
      // bits 0x6, then mode 1 without and with them. The last one puts the mode back to 0 and
      // ends. In GT_PUB_WORLD without flag 0x800 the searches with the bits are left out, so there
      // are two. A score of 1.25 or more stops the sequence and keeps the mode that found it,
      // which FinishTurnDecision reads.
      if (((f & 0x10000) || (type == GT_PUB_WORLD && g.h_ResultCode == RC_FOUL && (f & 0x800))) && B < 1.25) {
        if ((f & 0x4) == 0 && (type != GT_PUB_WORLD || (f & 0x800))) {
          RestartSearch(0x6, 0);
          return 0;
        }
        if ((m_Mode & 1) == 0) {
          m_Mode = 1;
          RestartSearch(0, 0x6);
          return 0;
        }
        m_Mode = 0;
      }
      return -1;
  }
}

void Opponent::SearchPushOut(OpponentContext& ctx) {
  ResetBest();
  g_Game->TogglePushOut(true);
  // Toggling the push out changes the game's flags, so the snapshot is refreshed before the ideas
  // are listed from it.
  ctx.snapshot.shotFlags = static_cast<int32_t>(g_Game->h_Flags);
  ctx.ResetBest();
  ctx.IdeaList().ClearIdeas();
  ctx.ideaIndex = 0;
  int32_t stage = -2;
  ctx.IdeaList().EnumerateIdeas(*m_Current, ctx.snapshot, &stage, 0);
  CueIntersect& clearance = *GameClearance(ctx);
  for (; ctx.ideaIndex < ctx.IdeaList().IdeaCount(); ++ctx.ideaIndex) {
    ctx.idea = ctx.IdeaList().Idea(ctx.ideaIndex);
    const int32_t steps = ctx.SpeedSteps();
    ctx.SetStickSpec();
    ctx.LoadStroke();
    ctx.RaiseButt(&clearance);
    // A nonzero answer means there is no usable speed for this idea, so it is dropped before any
    // step is evaluated.
    if (ctx.SpeedModel().Plan(ctx.idea, ctx.stroke) != 0) continue;
    for (int32_t s = 0; s < steps; ++s) {
      // RaiseButt may lift the angle for one speed. Putting the old angle back lets each step find
      // its own clearance instead of building on the last one.
      const double butt = ctx.stroke.buttAngle;
      ctx.RaiseButt(&clearance);
      ctx.EvaluateIdea();
      ctx.stroke.speed += ctx.stroke.speedStep;
      ctx.stroke.buttAngle = butt;
    }
  }
  // With no accepted idea the search result is not copied, and the variance is applied to whatever
  // m_Planned holds.
  if (ctx.bestIdea.shotType != kNoIdea) {
    m_Planned = ctx.bestStroke;
    m_Chosen = ctx.bestIdea;
  }
  ApplyShotVariance(ctx, VARIANCE_PUSH_OUT);
}

int32_t Opponent::FirstBallOnTable() {
  const Geometry& g = m_Contexts[0]->Geo();
  for (int32_t b = 1; b < kGeometryBalls; ++b)
    if (g.OnTable(b)) return b;
  return 0;
}

// The call is set on the game whether or not a dialog opens, so the rules see it at once. When
// kibitzing, nothing is called or shown.
void Opponent::CallShot(int32_t ball, int32_t pocket, int32_t kind, bool showDialog) {
  if (m_Kibitz) return;
  if (showDialog && CallShotDialog() != nullptr && CallShotDialog()->Open(kind, ball, pocket)) {
    m_CallShotOpen = 1;
    // The shown call holds the shot control until the dialog closes.
    if (g_Control != nullptr) g_Control->transition = 1;
  }
  g_Game->SetCalledShot(ball, pocket, kind);
}

// Returns 0 for kinds called with the dialog, 1 when the call went without one or while kibitzing,
// and r unchanged for kinds that need no call. A 0 does not prove that a dialog opened;
// m_CallShotOpen tells that.
int32_t Opponent::CallChosenShot(int32_t r) {
  if (m_Kibitz) return 1;
  const ShotIdea& c = m_Chosen;
  const int32_t t = c.shotType;
  if (t >= 5 && t <= 7) {
    const bool dialog = Ideas::GetClusterCode(c.objectBall) == 2;
    CallShot(c.objectBall, c.pocket, CALL_BALL_AND_POCKET, dialog);
    return dialog ? 0 : 1;
  }
  if ((t >= 12 && t <= 19) || t == 23) {
    CallShot(c.objectBall, c.pocket, CALL_BALL_AND_POCKET, true);
    return 0;
  }
  // In these kinds the second ball is the one that goes to the pocket, so it is called instead of
  // the object ball.
  if ((t >= 8 && t <= 10) || (t >= 20 && t <= 22)) {
    CallShot(c.secondBall, c.pocket, CALL_BALL_AND_POCKET, true);
    return 0;
  }
  return r;
}

int32_t Opponent::FinishTurnDecision(int32_t r, bool pushOutSearched) {
  if (m_Kibitz) return 1;
  Game& g = *g_Game;
  const ShotIdea& c = m_Chosen;
  const uint32_t f = g.h_Flags;
  const int32_t type = g.h_GameType;
  // Once the group is cleared the object ball is called whatever the shot kind; before that the
  // kind decides through CallChosenShot.
  const auto eightBallCall = [&](int32_t R) {
    if (!g.IsCallShotRequired()) return R;
    if (!g.IsGroupCleared()) return CallChosenShot(R);
    CallShot(c.objectBall, c.pocket, CALL_BALL_AND_POCKET, true);
    return 0;
  };
  switch (type) {
    case GT_STRAIGHT_POOL:
      if (g.IsCallShotRequired()) r = CallChosenShot(r);
      // These kinds are played as safeties, so the flag and result are set before the stroke for
      // the rules and the display to read.
      if (c.shotType >= 2 && c.shotType <= 4) {
        g.h_Flags |= GF_SAFETY;
        g.h_ResultCode = RC_SAFETY;
        links::Status().ShowShotResult();
      }
      return r;
    case GT_NINE_BALL:
    case GT_TEN_BALL:
      // When no push out was searched, a score under 0.05 declares one here and ends with
      // OPP_NOTHING, before any shot is called.
      if (!pushOutSearched && (f & GF_TWO_VISITS) && m_BestScore < 0.05) {
        g.TogglePushOut(true);
        return OPP_NOTHING;
      }
      [[fallthrough]];
    case GT_SIX_BALL:
      if (r != OPP_NOTHING && g.IsCallShotRequired() && (type != GT_TEN_BALL || r == OPP_PASS_KEEP_VIEW)) {
        if (g.IsGameBallLast()) {
          CallShot(c.objectBall, c.pocket, CALL_BALL_AND_POCKET, false);
          return 0;
        }
        return CallChosenShot(r);
      }
      // Ten-ball is played call-shot: a shot the computer plays without its
      // call would make the ten a miscall every time and the game could not end.
      if (type == GT_TEN_BALL && r == OPP_SHOT_READY && g.IsCallShotRequired()) {
        const int32_t called = CallChosenShot(r);
        // A 0 with no dialog open would leave the turn waiting for a dialog that never closes, so
        // the ready result is kept.
        return called == 0 && !m_CallShotOpen ? r : called;
      }
      return r;
    case GT_ROTATION:
    case GT_THREE_BALL:
    case GT_FIFTEEN_BALL:
    case GT_BASIC_POCKET:
    case GT_BOWLLIARDS:
    case GT_CRIBBAGE:
      return g.IsCallShotRequired() ? CallChosenShot(r) : r;
    case GT_BANK_POOL:
    case GT_HONOLULU:
      return g.IsCallShotRequired() && (f & GF_BREAK) == 0 ? CallChosenShot(r) : r;
    case GT_COWBOY:
      // At 100 the cue ball's pocket is called (any pocket by the call option).
      if (r == OPP_SHOT_READY && g.IsCallShotRequired() && c.pocket < POCKET_COUNT) {
        CallShot(c.objectBall, c.pocket, CALL_BALL_AND_POCKET, false);
        // The rules read a computer's call from its planned shot, and a carom
        // kind calls nothing: the scratch off the 1 goes out as a called pot.
        if (m_Chosen.shotType >= IDEA_CAROM_STUN) m_Chosen.shotType = IDEA_POT_STUN;
      }
      return r;
    case GT_SNOOKER:
      if ((f & GF_FREE_BALL) && r != OPP_PASS_KEEP_VIEW && r != OPP_UNDO) {
        // No nomination is needed when the aimed ball is on anyway: with flag 0x10 that is the
        // lowest-numbered ball on the table, without it any ball from 7 up. Without the flag, ball
        // 3 is nominated and ball 8 is not.
        if (f & 0x10) {
          if (c.objectBall == FirstBallOnTable()) return r;
        } else if (c.objectBall >= 7) {
          return r;
        }
        CallShot(c.objectBall, -1, CALL_NOMINATE, false);
        return 1;
      }
      if (f & 0x8) {
        g.NominateBall(c.objectBall, 1);
        return 1;
      }
      return r;
    case GT_EIGHT_BALL_US2:
    case GT_EIGHT_BALL_US_BAR:
    case GT_EIGHT_BALL_WORLD:
      return eightBallCall(r);
    default:
      if (!IsPubEightBall(type)) return r;
      if (f & 0x40000) {
        CallShot(c.objectBall, c.pocket, CALL_PUB, false);
        r = 0;
      } else if (m_Mode == 1) {
        // Mode 1 is left by the repeated search in AfterSearchDecisions. The ball is nominated
        // without a pocket, and r goes on to the usual eight-ball call.
        CallShot(c.objectBall, -1, CALL_NOMINATE, false);
      }
      return eightBallCall(r);
  }
}

// ---- the miss check

int32_t Opponent::CanPlayBallOn(const int* ballsOn, int count, int32_t request) {
  (void)ballsOn;
  (void)count;
  if (g_Game == nullptr) return 0;
  Game& g = *g_Game;
  OpponentContext& ctx = *m_Contexts[0];
  // Prepared stays set for the whole check and is cleared at the end. Profile index and random
  // seed are saved before the reference profile takes over, so an early return added below would
  // have to restore them too.
  SetPrepared(1);
  m_SeedSaved = (g.h_ModeFlags & 0x8) != 0;
  if (m_SeedSaved) m_SavedSeed = g_RandomSeed;
  m_SavedProfileIndex = m_ProfileIndex;
  if (ProfileCount() > 0) m_ProfileIndex = static_cast<int16_t>(ProfileCount() - 1);
  m_Current = &ReferenceProfile();
  ChooseCues(false);
  SelectCueFor(ShotIdea{});

  ctx.bestIdea.shotType = kNoIdea;
  ResetStack();
  // The live ball states are kept on the context stack while the geometry is loaded from the undo
  // states, the position before the last shot.
  uint8_t* saved = PushBytes(g_BallStates, sizeof(g_BallStates));
  ctx.Geo().LoadGameBallPositions(g.h_UndoBallStates);
  if (g_CueIntersect != nullptr) ctx.Clearance() = *g_CueIntersect;
  BuildSnapshot();
  ResetBest();
  ctx.ResetBest();
  ctx.snapshot.shotFlags = static_cast<int32_t>(g.h_Flags);
  ctx.IdeaList().ClearIdeas();
  ctx.Geo().ComputeAllPocketWindows();

  const int32_t savedMode = m_Mode;
  // Each request adds a bit to the one before: 4, then 4 + 8, then 4 + 8 + 16. Any other request
  // uses mode 0.
  m_Mode = request == 1 ? 4 : request == 2 ? 12 : request == 3 ? 28 : 0;
  int32_t stage = 0;
  while (stage != -1) {
    const int32_t before = stage, had = ctx.IdeaList().IdeaCount();
    ctx.IdeaList().EnumerateIdeas(*m_Current, ctx.snapshot, &stage, m_Mode);
    // A call that adds nothing and keeps its stage ends the plan.
    if (stage == before && ctx.IdeaList().IdeaCount() == had) break;
    // Stops one short of capacity, so the list is never asked to take ideas it has no room for.
    if (ctx.IdeaList().IdeaCount() >= ctx.IdeaList().Capacity() - 1) break;
  }

  int32_t found = 0;
  CueIntersect& clearance = *GameClearance(ctx);
  for (int32_t i = 0; i < ctx.IdeaList().IdeaCount() && !found; ++i) {
    ctx.idea = ctx.IdeaList().Idea(i);
    ctx.SpeedSteps();
    ctx.SetStickSpec();
    ctx.LoadStroke();
    ctx.RaiseButt(&clearance);
    if (ctx.SpeedModel().Plan(ctx.idea, ctx.stroke) != 0) continue;
    // Tries at most 24 speeds per idea. The speed is raised before the limit test, so it is the
    // next speed that is checked, and the first success ends both loops.
    for (int32_t t = 0; t < 24; ++t) {
      const double butt = ctx.stroke.buttAngle;
      ctx.RaiseButt(&clearance);
      found = ctx.TestIdea(request == 1);
      ctx.stroke.speed += ctx.stroke.speedStep;
      ctx.stroke.buttAngle = butt;
      if (found || SpeedTooHigh(ctx.stroke.speed, butt)) break;
    }
  }

  // The restoring mirrors the setup: the ball states first, then the stack check, the saved
  // profile and seed, and the mode.
  RestoreBytes(g_BallStates, sizeof(g_BallStates), saved);
  CheckStack();
  RestoreSavedState();
  m_Mode = savedMode;
  SetPrepared(0);
  return found;
}

// Weaker classes may use only part of the cue's greatest speed at this butt angle. With a maximum
// of 300, class 0 stops above 210 and class 3 above 285. Without a current profile the champion's
// full range applies.
bool Opponent::SpeedTooHigh(double speed, double buttAngle) const {
  static const double factor[] = {0.7, 0.8, 0.9, 0.95, 1.0, 1.0, 1.0};
  const OppClass cls = ClassOfMask(m_Current != nullptr ? m_Current->ideas : CHAMPION_PLAYER_SHOT_IDEAS);
  return speed > links::Cues().GetMaxStrokeSpeed(buttAngle) * factor[cls];
}
