/*
 * Plays a whole planned stroke with the balls on the table and gathers what the computer needs to
 * judge it. PlayShot clears the earlier results, runs the physics row to its end, walks the events
 * of the cue ball and then of the object balls, and finally writes the resting positions back into
 * the Geometry. HasKickRails, CaromScored and CommonCornerTriangle read what it left behind, so
 * they belong after it.
 */
#include "opponent/OppPlayShot.h"

#include <cmath>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geMath.h"
#include "match/game/BallDisplayState.h"
#include "opponent/OppGameValues.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/bde.h"

namespace {

// Cushions that, touched by the cue ball before the first ball, make a
// Honolulu pot into that pocket a qualifying one.
constexpr int8_t kHonoluluCushions[6][4] = {{1, 3, 5, -1}, {0, 2, 5, -1}, {1, 3, 4, -1},
                                            {0, 2, 4, -1}, {1, 3, 4, 5},  {0, 2, 4, 5}};

bool IsCushion(const BDEEventOut& e) {
  return e.kind == BDE_KIND_OBJECT && (e.cat == BDE_CAT_NOSE || e.cat == BDE_CAT_JAW_POINT);
}
// A jaw point passes both this test and IsCushion, so one such contact raises both counters in
// RecordEvent.
bool IsJaw(const BDEEventOut& e) {
  return e.kind == BDE_KIND_OBJECT && (e.cat == BDE_CAT_JAW || e.cat == BDE_CAT_JAW_POINT);
}

}  // namespace

OppPlayShot::OppPlayShot(Geometry* geometry, const GameSnapshot* snapshot)
    : m_Geometry(geometry), m_Snapshot(snapshot) {}

// Starts from the Geometry's current positions; balls off the table are passed with state 0. As in
// aim refinement, speeds below 5 are played at 5.
void OppPlayShot::StartShot(const PlannedStroke& stroke, int32_t row) {
  const OppGameValues game = OppGameValues::From(m_Snapshot);
  BDEBallInit balls[kBalls]{};
  for (int32_t i = 0; i < game.ballCount; ++i) {
    BDEBallInit& b = balls[i];
    b.orientation[0] = 1.0;
    const Vec2& p = m_Geometry->Ball(i);
    if (m_Geometry->OnTable(i)) {
      b.state = 1;
      b.location[0] = p.x;
      b.location[2] = p.y;
    }
  }
  BDEStickVelocity v{};
  v.velocity = stroke.speed < 5.0 ? 5.0 : stroke.speed;
  v.english_x = stroke.sideOffset;
  v.english_y = stroke.verticalOffset;
  v.aim_x = stroke.aimX;
  v.aim_y = 0.0;
  v.aim_z = stroke.aimY;
  v.butt_cos = std::cos(stroke.buttAngle);
  v.butt_sin = std::sin(stroke.buttAngle);
  const int32_t r = bde_gen_first_event(static_cast<uint32_t>(row), game.ballCount, balls, &v);
  if (r != 0) geLogPrintf(g_MessageLogger, 0, 0, "BDE Error - bde_gen_first_event = %d", r);
}

// Adds one event to ball b's counters and path. Once kCountedPoints points are held, later events
// land in the slot behind them, which is not counted, so path[b] needs room for one point more
// than that.
void OppPlayShot::RecordEvent(const BDEEventOut& e, int32_t b) {
  BallStats& s = stats[b];
  if (e.kind == BDE_KIND_BALL && e.index > 0 && e.index != b) {
    ++s.ballContacts;
    s.impactSum += e.impact_speed;
  } else if (IsJaw(e)) {
    ++s.jawContacts;
  }
  int32_t& n = pointCount[b];
  path[b][n] = {e.location[0], e.location[2]};
  if (n < kCountedPoints) ++n;
  if (!IsCushion(e)) return;
  // Only the cue ball's first recorded cushion is measured, so the test must come before
  // cushionContacts is raised. Two points are needed for the approach direction.
  if (b == 0 && e.cat == BDE_CAT_NOSE && s.cushionContacts == 0 && n >= 2 && e.index >= 0 && e.index < 6) {
    Vec2 d = path[b][n - 1] - path[b][n - 2];
    Vec2Normalize(d);
    const Vec2& c = m_Geometry->GetCushionDirections()[e.index];
    firstCushionCosine = d.x * c.x + d.y * c.y;
  }
  ++s.cushionContacts;
  const GeometryTableValues& t = Geometry::Tables().table;
  const double x = e.location[0], z = e.location[2];
  // Positions are measured from the table's centre, and the 1 widens each pocket zone by a ball
  // radius. With length 44 and a corner mouth of 2, contacts beyond z = 41 or -41 count as near a
  // corner.
  if (e.index >= 0 && e.index <= 3) {
    if (std::fabs(z) < t.sidePocketMouth + 1.0) ++s.nearPocketContacts;
    if (z > t.length - t.cornerPocketMouth - 1.0) ++s.nearPocketContacts;
    if (z < -(t.length - t.cornerPocketMouth) + 1.0) ++s.nearPocketContacts;
  } else {
    if (x > t.width - t.cornerPocketMouth - 1.0) ++s.nearPocketContacts;
    if (x < -(t.width - t.cornerPocketMouth) + 1.0) ++s.nearPocketContacts;
  }
}

// Returns 1 when the idea's target ball was pocketed. The Geometry is both input and output: it
// ends up holding the position after the shot, so a caller who wants the old layout must load it
// again. If the engine fails, 0 is returned with the results cleared and only the cue ball placed.
int32_t OppPlayShot::PlayShot(const ShotIdea& idea, const PlannedStroke& stroke, int32_t row) {
  const OppGameValues game = OppGameValues::From(m_Snapshot);
  const uint32_t slot = static_cast<uint32_t>(row);
  targetPocketed = 0;
  cushionsBeforeFirst = 0;
  lastCushionBeforeFirst = 0;
  ballsOnTable = firstBall = cushionAfterContact = qualifyingBall = 0;
  pocketedMask = 0;
  onTableMask = pocketedCount = 0;
  std::memset(ballPocket, POCKET_NONE, sizeof(ballPocket));
  for (BallStats& s : stats) s = BallStats{};
  for (int32_t& n : pointCount) n = 0;
  firstCushionCosine = 0.0;
  secondBall = touchedFirstAgain = 0;
  illegalResult = 0;
  m_Result = BDEShotResult{};

  m_Geometry->SetBall(0, stroke.cueBallX, stroke.cueBallY);
  bool startOn[kBalls];
  for (int32_t i = 0; i < kBalls; ++i) startOn[i] = m_Geometry->OnTable(i);

  BDEEventSpec spec{0, BDE_EV_INSTANT_POCKET, nullptr, 0.0, 0};
  const int32_t r = bde_set_event_spec(slot, &spec);
  if (r != 0) geLogPrintf(g_MessageLogger, 0, 0, "BDE Error - bde_set_event_spec = %d", r);
  StartShot(stroke, row);
  for (;;) {
    const int32_t g = bde_gen_next_events(slot);
    if (g == BDE_FINISHED) break;
    if (g > 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "bde_gen_next_events error = %d", g);
      return 0;
    }
  }
  bde_get_shot_result(slot, &m_Result);
  illegalResult = m_Result.off_table_mask;

  // A declared push-out gets no contact or path statistics, only summed impact speeds and jaw
  // contacts, both kept in the cue ball's entry.
  const bool pushOut = (game.gameType == GT_NINE_BALL || game.gameType == GT_TEN_BALL) &&
                       (game.shotFlags & GF_PUSH_OUT_DECLARED);
  BDEEventOut e{};
  if (bde_get_first_event(slot, 0, &e) == 0) {
    do {
      if (pushOut) {
        stats[0].impactSum += e.impact_speed;
      } else if (firstBall != 0) {
        RecordEvent(e, 0);
        if (e.kind == BDE_KIND_BALL) {
          // Only the very next ball contact decides: after ball 3, touching 3 again sets
          // touchedFirstAgain, while touching 5 and then 3 does not.
          if (secondBall == 0) secondBall = static_cast<uint8_t>(e.index);
          if (secondBall == firstBall) touchedFirstAgain = 1;
        }
      } else if (e.kind == BDE_KIND_BALL && e.index != 0) {
        firstBall = static_cast<uint8_t>(e.index);
        path[0][0] = {e.location[0], e.location[2]};
        pointCount[0] = 1;
      } else if (IsCushion(e)) {
        ++cushionsBeforeFirst;
        lastCushionBeforeFirst = e.index;
      }
    } while (bde_get_next_event(slot, &e) == 0);
  }
  // The engine's own first hit takes over from the walk's. It has to be set before the next loop,
  // which records object balls only when something was hit.
  firstBall = static_cast<uint8_t>(m_Result.first_hit);
  cushionAfterContact = static_cast<uint8_t>(m_Result.rail_after_hit_count);

  for (int32_t i = 1; i < game.ballCount; ++i) {
    if (!startOn[i] || bde_get_first_event(slot, i, &e) != 0) continue;
    // The first event is stored here and again by RecordEvent; the repeated point adds no length.
    path[i][0] = {e.location[0], e.location[2]};
    pointCount[i] = 1;
    do {
      if (pushOut) {
        if (IsJaw(e)) ++stats[0].jawContacts;
        // In a do-while, continue still evaluates the condition, so the walk moves on to the next
        // event.
        continue;
      }
      if (firstBall != 0) RecordEvent(e, i);
      if (game.gameType == GT_HONOLULU && i == firstBall && e.kind == BDE_KIND_POCKETED &&
          cushionsBeforeFirst > 0) {
        bool listed = false;
        if (e.index >= 0 && e.index < 6)
          for (int8_t c : kHonoluluCushions[e.index])
            if (c >= 0 && c == lastCushionBeforeFirst) listed = true;
        // Two or more cushions qualify any pocket, a single one only if it is listed for that
        // pocket: for pocket 4, cushion 3 counts and cushion 0 does not.
        if (cushionsBeforeFirst > 1 || listed) qualifyingBall = static_cast<uint8_t>(i);
      }
    } while (bde_get_next_event(slot, &e) == 0);
  }

  onTableMask = m_Result.on_table_mask;
  pocketedCount = m_Result.pocketed_count;
  pocketedMask = static_cast<uint32_t>(m_Result.pocketed_mask);
  const int32_t type = idea.shotType;
  // The target is the ball meant to drop, which for combinations and some kicks is the second
  // ball.
  int32_t target = idea.objectBall;
  if ((type >= 8 && type <= 10) || (type >= 20 && type <= 22)) target = idea.secondBall;
  if (type == 23 || type == 24) target = idea.secondBall != 0 ? idea.secondBall : idea.objectBall;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    const uint32_t mask = static_cast<uint32_t>(m_Result.pocket_masks[k]);
    for (int32_t j = 0; j < kBalls; ++j) {
      // Bit j of a pocket's mask stands for ball j.
      if (!(mask & (1u << j))) continue;
      ballPocket[j] = static_cast<uint8_t>(k);
      if (type == 2 || type == 3 || type == 4 || type == 25 || type == 26)
        targetPocketed = 0;
      else if (type >= 5 && type <= 24 && j == target)
        targetPocketed = 1;
    }
  }

  for (int32_t b = 0; b < kBalls; ++b) {
    double len = 0.0;
    for (int32_t p = 1; p < pointCount[b]; ++p) {
      const Vec2 d = path[b][p] - path[b][p - 1];
      len += std::sqrt(d.x * d.x + d.y * d.y);
    }
    stats[b].pathLength = pointCount[b] > 1 ? len : 0.0;
  }

  // The last event of a ball holds its final state. Balls that were off the table at the start or
  // ended pocketed are removed; the cue ball is included in ballsOnTable.
  for (int32_t b = 0; b < game.ballCount; ++b) {
    if (!startOn[b] || bde_get_first_event(slot, b, &e) != 0) {
      m_Geometry->RemoveBall(b);
      continue;
    }
    BDEEventOut last = e;
    while (bde_get_next_event(slot, &e) == 0) last = e;
    if (last.state == POCKETED) {
      m_Geometry->RemoveBall(b);
    } else {
      m_Geometry->SetBall(b, last.location[0], last.location[2]);
      ++ballsOnTable;
    }
  }
  return targetPocketed;
}

// The number of rails must match exactly; a one-rail kick that touched two rails does not count.
int32_t OppPlayShot::HasKickRails(const ShotIdea& idea) const {
  switch (idea.shotType) {
    case IDEA_KICK:
    case IDEA_KICK_POT:
      return cushionsBeforeFirst == 1 ? 1 : 0;
    case IDEA_KICK_TWO_RAIL:
      return cushionsBeforeFirst == 2 ? 1 : 0;
    case IDEA_KICK_THREE_RAIL:
      return cushionsBeforeFirst == 3 ? 1 : 0;
    default:
      return 0;
  }
}

// Returns points, not a plain yes or no: four-ball gives 1 for a cue_contact_count of 2 and 2 for
// a count of 3.
int32_t OppPlayShot::CaromScored() const {
  const OppGameValues game = OppGameValues::From(m_Snapshot);
  const int32_t first = m_Result.first_hit, second = m_Result.second_hit;
  switch (game.gameType) {
    case GT_THREE_CUSHION:
      return m_Result.rails_before_second >= 3 ? 1 : 0;
    case GT_ONE_CUSHION:
      return first != 0 && second != 0 && first != second && m_Result.rails_before_second >= 1 ? 1 : 0;
    case GT_STRAIGHT_RAIL:
      return first != 0 && second != 0 ? 1 : 0;
    case GT_FOUR_BALL:
      if (m_Result.cue_contact_count == 2) return 1;
      return m_Result.cue_contact_count == 3 ? 2 : 0;
    default:
      return 0;
  }
}

// Gives the corner area shared by all object balls on the table, else -1. Areas 2 and 2 give 2,
// while 2 and 0, a ball outside, or no object balls give -1.
int32_t OppPlayShot::CommonCornerTriangle() const {
  const OppGameValues game = OppGameValues::From(m_Snapshot);
  int32_t common = -1;
  for (int32_t b = 1; b < game.ballCount; ++b) {
    if (!m_Geometry->OnTable(b)) continue;
    const int32_t k = m_Geometry->GetCornerTriangle(b);
    if (k < 0 || (common >= 0 && k != common)) return -1;
    common = k;
  }
  return common;
}

// Returns 1 as soon as a ball is off the table or has an event outside area k, and 0 when none
// does. The events come from row 0, so the shot in question must have been played there.
int32_t OppPlayShot::BallsStayInTriangle(int32_t k) const {
  const OppGameValues game = OppGameValues::From(m_Snapshot);
  for (int32_t b = 1; b < game.ballCount; ++b) {
    if (g_BallStates[b].d_status == BALL_OFF_TABLE) return 1;
    BDEEventOut e{};
    if (bde_get_first_event(0, b, &e) != 0) continue;
    do {
      if (!m_Geometry->IsInCornerTriangle({e.location[0], e.location[2]}, k)) return 1;
    } while (bde_get_next_event(0, &e) == 0);
  }
  return 0;
}
