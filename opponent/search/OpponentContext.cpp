/*
 * Turns one shot idea into strokes, tries each at several speeds and keeps the best. TryIdea loads
 * the stroke, raises the butt over obstacles, asks the speed model for a first speed and step,
 * then refines the aim at each speed before EvaluateIdea plays and scores it. The stages pass
 * their work on through the shared members idea, stroke and m_Geometry, so their order matters.
 * KeepIfBest compares the scorer's figures with the best so far, which lasts until ResetBest.
 */
#include "opponent/search/OpponentContext.h"

#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "match/cues/CueIntersect.h"
#include "match/links/CueLink.h"
#include "opponent/MoreShot.h"
#include "opponent/OppPlayShot.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/ideas/Ideas.h"
#include "opponent/search/Opponent.h"
#include "opponent/search/Shot.h"
#include "physics/bde.h"

namespace {

constexpr double kMaxRefinedButt = 1.48352982;  // 85 degrees

// The extra elevation a raised cue gets so that it clears with a margin.
double ButtMargin(double butt) {
  // The margin grows with the angle: above 30 degrees it is 2, above 10 it is 1, above 5 it is
  // 0.3, and otherwise 0.1 degrees.
  if (butt > 0.52359876) return 0.034906584;
  if (butt > 0.17453292) return 0.017453292;
  if (butt > 0.08726646) return 0.0052359876;
  return 0.0017453292;
}

bool SpanRescaled(uint8_t t) {
  return t == 2 || (t >= 4 && t <= 10) || (t >= 14 && t <= 22) || (t >= 27 && t <= 29);
}

}  // namespace

OpponentContext::OpponentContext(Opponent* owner, int32_t i, int32_t capacity, OppScorerFactory factory)
    : row(i + 2), index(i), m_Owner(owner) {
  // The geometry comes first because the other models keep a pointer to it, and the destructor
  // releases everything in reverse. Some also hold the address of snapshot, so a context must stay
  // where it was built.
  m_Geometry = std::make_unique<Geometry>();
  m_Ideas = std::make_unique<Ideas>(m_Geometry.get(), capacity);
  m_Shot = std::make_unique<Shot>(m_Geometry.get());
  m_MoreShot = std::make_unique<MoreShot>(m_Geometry.get(), &snapshot);
  m_PlayShot = std::make_unique<OppPlayShot>(m_Geometry.get(), &snapshot);
  if (factory != nullptr) m_Scorer = factory(m_Geometry.get(), m_PlayShot.get(), m_Ideas.get());
  m_Clearance = std::make_unique<CueIntersect>();
  m_Ideas->SetSnapshot(&snapshot);
  bestIdea.shotType = kNoIdea;
}

OpponentContext::~OpponentContext() {
  m_Clearance.reset();
  m_Scorer.reset();
  m_PlayShot.reset();
  m_MoreShot.reset();
  m_Shot.reset();
  m_Ideas.reset();
  m_Geometry.reset();
}

void OpponentContext::ResetBest() {
  // With these start values a stroke is kept only if it scores above 0, or scores exactly 0 with a
  // tie value below 1000.
  bestScore = 0.0;
  bestTie = 1000.0;
  bestMake = bestPosition = bestExecution = 0.0;
  bestIdea = ShotIdea{};
  bestIdea.shotType = kNoIdea;
  counters = ContextCounters{};
}

void OpponentContext::SetStickSpec() {
  BDEStickSpec spec{};
  // When the link returns false, the stick set earlier stays in force on the row and in
  // m_StickSpec.
  if (links::Cues().SetBDEStickSpec(row, &spec)) {
    bde_set_stick_spec(static_cast<uint32_t>(row), &spec);
    m_StickSpec = spec;
  }
}

void OpponentContext::LoadStroke() {
  // The speed fields start clear: the speed model sets them, and nothing of
  // the previous idea may leak into a type without a model.
  stroke.speed = stroke.speedStep = stroke.speedStepGrowth = 0.0;
  stroke.cueBallX = idea.cueBallPosition.x;
  stroke.cueBallY = idea.cueBallPosition.y;
  stroke.buttAngle = idea.elevation;
  stroke.verticalOffset = idea.verticalOffset;
  stroke.aimX = idea.aimDirection.x;
  stroke.aimY = idea.aimDirection.y;
  if (idea.shotType >= 2 && idea.shotType <= 4) {
    stroke.sideOffset = idea.sideOffset;
  } else {
    const Vec2& t = idea.objectDirection;
    const Vec2& a = idea.aimDirection;
    // The cross product tells on which side of the object direction the aim lies, and the side
    // offset is mirrored to match. With the object direction (1, 0), an aim of (0, 1) keeps the
    // sign and (0, -1) flips it; parallel directions flip it too. Types 2 to 4 take the offset as
    // it is.
    stroke.sideOffset = t.x * a.y > t.y * a.x ? idea.sideOffset : -idea.sideOffset;
  }
}

void OpponentContext::RaiseButt(CueIntersect* clearance) {
  RaiseButt(stroke, *m_Geometry, clearance != nullptr ? *clearance : *m_Clearance, &m_StickSpec);
}

void OpponentContext::RaiseButt(PlannedStroke& s, const Geometry& g, CueIntersect& c,
                                const BDEStickSpec* stick) {
  if (stick != nullptr) c.SetMiscueLimit(*stick);
  // The clearance takes the aim towards the butt (the struck direction
  // negated) and may lower the vertical offset: the keep flag stays clear.
  double record[5] = {s.buttAngle, -s.aimX, -s.aimY, s.sideOffset, s.verticalOffset};
  c.AdjustButtAngle(record, 20.0, &g.Ball(0).x, false);
  s.buttAngle = record[0];
  s.verticalOffset = record[4];
}

int32_t OpponentContext::SpeedSteps() {
  ++counters.ideasTried;
  int32_t steps = static_cast<int8_t>(idea.speedSamples);
  // Four or more contexts afford a finer scan: 8 samples become 12, with the step cut to 0.9 and
  // its growth halved.
  if (m_Owner->ContextCount() >= 4) {
    if (steps >= 8) stroke.speedStep *= 0.9f;
    steps = steps + (steps >> 1);
    stroke.speedStepGrowth *= 0.5;
  }
  if ((snapshot.shotFlags & 0x2) && steps > 1) steps >>= 1;
  // Must come after the count is final, because it stretches the step so that the range covered
  // stays about eight steps wide. With 12 samples the step shrinks to 8/12, with 6 it widens to
  // 8/6.
  if (SpanRescaled(idea.shotType) && steps > 0) stroke.speedStep = stroke.speedStep * 8.0 / steps;
  return steps;
}

void OpponentContext::TryIdea(const ShotIdea& in) {
  idea = in;
  SetStickSpec();
  LoadStroke();
  RaiseButt();
  // Each speed starts again from this butt angle and aim, so the refinement at one speed does not
  // carry into the next.
  const double startButt = stroke.buttAngle, startX = stroke.aimX, startY = stroke.aimY;
  if (m_Shot->Plan(idea, stroke) != 0) return;
  const int32_t steps = SpeedSteps();
  for (int32_t step = 0; step < steps; ++step) {
    stroke.buttAngle = startButt;
    stroke.aimX = startX;
    stroke.aimY = startY;
    if (m_Owner->SpeedTooHigh(stroke.speed, startButt)) break;  // later steps are faster
    ++counters.shotsAssessed;
    int32_t iterations = 1;
    double prevX = stroke.aimX, prevY = stroke.aimY;
    bool accepted = false;
    // Raising the butt can call for another aim, and a new aim can bring the cue over another
    // obstacle, so the two alternate. The loop accepts once the aim moves by less than 0.01 in
    // both components or the butt needs no further raise. It drops the speed when RefineAim
    // returns 0 or the butt passes 85 degrees.
    for (;;) {
      if (m_MoreShot->RefineAim(idea, stroke, row) == 0) break;
      if (std::fabs(stroke.aimX - prevX) < 0.01f && std::fabs(stroke.aimY - prevY) < 0.01f) {
        accepted = true;
        break;
      }
      prevX = stroke.aimX;
      prevY = stroke.aimY;
      const double before = stroke.buttAngle;
      RaiseButt();
      // NaN compares false with everything, so the tests below would let it through until the
      // iteration limit accepted the stroke.
      if (std::isnan(stroke.buttAngle) || std::isnan(stroke.aimX) || std::isnan(stroke.aimY)) break;
      if (stroke.buttAngle == before) {
        accepted = true;
        break;
      }
      if (stroke.buttAngle > kMaxRefinedButt) break;
      stroke.buttAngle += ButtMargin(stroke.buttAngle);
      ++iterations;
      if (iterations > 5) {
        geLogPrintf(g_MessageLogger, 0, 2, "C.O. Butt Interations exceeded");
        accepted = true;
        break;
      }
    }
    counters.buttAdjustments += iterations;
    if (accepted) EvaluateIdea();
    // Runs for a refused speed as well, so one failure does not end the scan. A speed of 2 with
    // step 0.5 and growth 0.1 gives 2, 2.5, 3.1.
    stroke.speed += stroke.speedStep;
    stroke.speedStep += stroke.speedStepGrowth;
  }
}

void OpponentContext::EvaluateIdea() {
  ++counters.shotsTried;
  evalIdea = idea;
  if (m_Scorer == nullptr) return;  // no evaluation: nothing is ever kept
  OppScorer& s = *m_Scorer;
  const OpponentProfile& profile = *m_Owner->Current();
  if (idea.shotType == IDEA_HIT || idea.shotType == IDEA_HIT_CLEAR) {
    s.SetIdea(evalIdea, stroke);
    s.ScoreUnplayed(snapshot, idea.shotType);
  } else {
    // Playing the shot changes the table model, so both ways out of this branch put the copy back;
    // otherwise the next speed would start from a table already played on.
    const Geometry saved = *m_Geometry;
    m_PlayShot->PlayShot(evalIdea, stroke, row);
    if (m_PlayShot->Result().miscue != 0) {  // never a stroke that slips off the ball
      *m_Geometry = saved;
      return;
    }
    s.SetIdea(evalIdea, stroke);
    const int32_t result = s.CheckResult(snapshot, m_Owner->Mode());
    if (result == -1) {
      // These two kicks still get a score of their own for a result of -1, which TestIdea rejects
      // outright.
      if (idea.shotType == IDEA_KICK_TWO_RAIL || idea.shotType == IDEA_KICK_THREE_RAIL)
        s.ScoreFoulKick(snapshot);
    } else {
      s.Evaluate(profile, evalIdea, stroke, snapshot, result, m_Owner->Mode());
    }
    *m_Geometry = saved;
  }
  KeepIfBest();
}

void OpponentContext::KeepIfBest() {
  if (m_Scorer == nullptr) return;
  const OppScorer& s = *m_Scorer;
  // A lower tie value wins between equal scores: 40 with tie 3 replaces 40 with tie 5. On full
  // equality the earlier stroke stays.
  if (s.score > bestScore || (s.score == bestScore && s.tieValue < bestTie)) {
    bestScore = s.score;
    bestTie = s.tieValue;
    bestStroke = stroke;
    bestIdea = evalIdea;
    bestMake = s.makeFigure;
    bestPosition = s.positionValue;
    bestExecution = s.executionFactor;
  }
}

// Plays the working stroke without scoring it and leaves the best untouched. Without a scorer the
// result stays -1, so the answer is 0.
int32_t OpponentContext::TestIdea(bool requireKickRails) {
  ++counters.shotsTried;
  evalIdea = idea;
  const Geometry saved = *m_Geometry;
  m_PlayShot->PlayShot(evalIdea, stroke, row);
  int32_t result = -1;
  if (m_Scorer != nullptr) {
    m_Scorer->SetIdea(evalIdea, stroke);
    result = m_Scorer->CheckResult(snapshot, m_Owner->Mode());
  }
  bool accepted = result != -1 && m_PlayShot->Result().miscue == 0;
  if (accepted && requireKickRails) accepted = m_PlayShot->HasKickRails(evalIdea) != 0;
  *m_Geometry = saved;
  return accepted ? 1 : 0;
}
