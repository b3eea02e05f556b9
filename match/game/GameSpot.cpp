/*
 * Puts balls back on the table by writing their position and status into g_BallStates. SpotBall
 * picks the rule for the game type, while the other entry points gather several balls and spot
 * them one after another, so that a ball just placed is an obstacle for the next. The searches
 * share FirstTouching, which names a ball in the way, and Clearance, which tells how far along z
 * to go to get past it; Place then does the write. Lengths are in ball radii, the table centre is
 * 0, 0, z grows towards the foot, and the foot spot lies at 0.5 x tableLength.
 */
#include "match/game/GameSpot.h"

#include <cmath>
#include <initializer_list>

#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/CameraLink.h"
#include "physics/table/TableData.h"

GameSpot* g_GameSpot = nullptr;

namespace {

constexpr double kHeadStep = 0.000244140625;  // 2^-12
constexpr double kSnookerStep = 0.01;

int32_t BallCount() {
  const int32_t n = g_Game != nullptr ? g_Game->h_BallCount : kBallDisplayCount;
  // The clamp keeps the loops inside g_BallStates whatever h_BallCount holds; without a game the
  // whole array is searched.
  return n < 0 ? 0 : (n > kBallDisplayCount ? kBallDisplayCount : n);
}

bool OnTable(int32_t ball) { return g_BallStates[ball].d_status != BALL_OFF_TABLE; }

void LogNoRoom(const char* where, int32_t ball) {
  geLogPrintf(g_MessageLogger, 0, 0,
              "GameSpot::%s - Whut Whoa - no free place for ball %d, taking the last one", where, ball);
}

}  // namespace

GameSpot::GameSpot() = default;

GameSpot::~GameSpot() {
  if (g_GameSpot == this) g_GameSpot = nullptr;
}

// Gives the z distance from ball j's centre at which a ball at this x just clears it, or 0.0 when
// the point is already free. Two balls touch below a centre distance of 2, hence the 4.0: with dx
// 0 the result is 2 + kClearance, with dx 1.2 it is 1.6 + kClearance. The early return also keeps
// the root's argument positive.
double GameSpot::Clearance(int32_t j, double x, double z) {
  const double dx = g_BallStates[j].d_loc[0] - x, dz = g_BallStates[j].d_loc[2] - z;
  if (dx * dx + dz * dz >= 4.0) return 0.0;
  return std::sqrt(4.0 - dx * dx) + kClearance;
}

// Returns the lowest-numbered ball in the way, not the nearest, or -1 for a free place. The ball
// being spotted is skipped, since its old position must not block it, and balls off the table are
// ignored.
int32_t GameSpot::FirstTouching(int32_t skip, double x, double z) {
  const int32_t n = BallCount();
  for (int32_t j = 0; j < n; ++j)
    if (j != skip && OnTable(j) && Clearance(j, x, z) > 0.0) return j;
  return -1;
}

// Makes no check for other balls; finding a free place is up to the caller. Each placement is
// noted in m_SpottedMask, so callers that don't want it recorded save the mask and put it back.
void GameSpot::Place(int32_t ball, double x, double z) {
  if (ball < 0 || ball >= kBallDisplayCount) return;
  BallDisplayState& s = g_BallStates[ball];
  s.d_loc[0] = x;
  s.d_loc[1] = 0.0;
  s.d_loc[2] = z;
  s.d_status = BALL_AT_REST;
  s.d_change = 1;
  m_SpottedMask |= 1u << ball;
  links::Camera().MarkChanged();
}

// ---- the long string

double GameSpot::LongStringZ(int32_t ball) const {
  const double foot = 0.5 * g_TableData.tableLength, limit = g_TableData.ballMaxZ;
  double z = foot;
  // Whether z is at or below the foot spot doubles as the search direction. With foot 25 and a
  // ball on it, z becomes 27 + kClearance; past ballMaxZ it restarts at 25 - kClearance, and the
  // same ball then sends it to 23 - kClearance. kClearance must be above 0 for that switch to
  // work.
  for (int32_t step = 0; step < kSearchLimit; ++step) {
    const int32_t j = FirstTouching(ball, 0.0, z);
    if (j < 0) return z;
    const double c = Clearance(j, 0.0, z);
    if (z >= foot) {
      z = g_BallStates[j].d_loc[2] + c;
      if (z > limit) z = foot - kClearance;
    } else {
      z = g_BallStates[j].d_loc[2] - c;
    }
  }
  LogNoRoom("SpotBall", ball);
  return z;
}

double GameSpot::SpotTowardsFoot(int32_t ball) const {
  double z = 0.5 * g_TableData.tableLength;
  for (int32_t step = 0; step < kSearchLimit; ++step) {
    const int32_t j = FirstTouching(ball, 0.0, z);
    if (j < 0) return z;
    // Clearance is larger than the present z gap to ball j, so each step moves towards the foot
    // and a ball once passed is not met again.
    z = g_BallStates[j].d_loc[2] + Clearance(j, 0.0, z);
    // Reports the full foot side by kNoRoom instead of turning round, so that the caller decides
    // whether to go on with SpotTowardsHead.
    if (z > g_TableData.ballMaxZ) return kNoRoom;
  }
  return kNoRoom;
}

double GameSpot::SpotTowardsHead(int32_t ball) const {
  // Starts a hair on the head side of the foot spot, for use once the foot side is full.
  double z = 0.5 * g_TableData.tableLength - kHeadStep;
  for (int32_t step = 0; step < kSearchLimit; ++step) {
    const int32_t j = FirstTouching(ball, 0.0, z);
    if (j < 0) return z;
    z = g_BallStates[j].d_loc[2] - Clearance(j, 0.0, z);
  }
  LogNoRoom("SpotTowardsHead", ball);
  return z;
}

// ---- by game type

void GameSpot::SpotBall(int32_t ball) {
  if (ball < 0 || ball >= kBallDisplayCount || g_Game == nullptr) return;
  switch (g_Game->h_GameType) {
    case GT_SNOOKER:
      SpotSnookerColour(ball);
      return;
    case GT_ENGLISH_BILLIARDS:
      // Ball 2 is the red, whose place depends on how often it was spotted before; the other two
      // have fixed places.
      if (ball == 2) {
        SpotEnglishRed(ball, true, false);
      } else {
        const BallLayout& l = GetBallLayout(GT_ENGLISH_BILLIARDS);
        if (ball == 1)
          Place(1, 0.0, 0.0);
        else
          Place(ball, l.pos[ball][0], l.pos[ball][1]);
      }
      return;
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_BALKLINE:
      SpotCaromBall(ball);
      return;
    case GT_FOUR_BALL:
      SpotFourBallCaromBall(ball, true);
      return;
    default:
      Place(ball, 0.0, LongStringZ(ball));
      return;
  }
}

void GameSpot::SpotJumpedBalls() {
  const int32_t n = BallCount();
  // Starts at 1, leaving the cue ball to SpotCueBall.
  for (int32_t b = 1; b < n; ++b)
    if (g_Game->IsBallOffTable(b)) SpotBall(b);
}

void GameSpot::SpotBallBehindHeadString() {
  const int32_t n = BallCount();
  int32_t best = -1;
  for (int32_t b = 1; b < n; ++b)
    if (OnTable(b) && (best < 0 || g_BallStates[b].d_loc[2] > g_BallStates[best].d_loc[2])) best = b;
  // The ball with the largest z is the one nearest the foot, so if even that one is behind the
  // head string, no object ball is in front of it. With the string at -25, balls at -30 and -27
  // get the second one spotted; a ball at -20 means nothing moves.
  if (best > 0 && g_BallStates[best].d_loc[2] < -0.5 * g_TableData.tableLength) SpotBall(best);
}

void GameSpot::SpotCueBall() {
  const double H = g_TableData.tableLength;
  const int32_t type = g_Game->h_GameType;
  double x = 0.0, z = -0.75 * H;
  if (type == GT_PUB_OLD_2) z = -0.5 * H;
  if (type == GT_SNOOKER || type == GT_ENGLISH_BILLIARDS) {
    x = 3.0;
    z = -0.6 * H;
  }
  // The step sign keeps the search on the proper side: these three games start on their line and
  // back away towards the head, the others start behind the head string and move up.
  const double zStep =
      (type == GT_PUB_OLD_2 || type == GT_SNOOKER || type == GT_ENGLISH_BILLIARDS) ? -1.0 : 1.0;
  int32_t step = 0;
  for (; step < kSearchLimit && FirstTouching(0, x, z) >= 0; ++step) {
    // Tries x in the order 0, 3, -3 and then shifts z by one. Snooker and English Billiards start
    // at 3, so their first row has two places and the centre comes with the next row.
    if (x == 0.0) {
      x = 3.0;
    } else if (x > 0.0) {
      x = -3.0;
    } else {
      x = 0.0;
      z += zStep;
    }
  }
  if (step == kSearchLimit) LogNoRoom("SpotCueBall", 0);
  // The cue ball is not to count as a spotted ball, so the mask is put back after Place.
  const uint32_t keep = m_SpottedMask;
  Place(0, x, z);
  m_SpottedMask = keep;
}

void GameSpot::SpotListedBalls(bool withLowest) {
  const int32_t n = BallCount();
  uint32_t listed = 0;  // bit n for ball n
  // The local mask has bit n for ball n, while h_Pocketed has bit n-1, hence the shift by b - 1.
  for (int32_t b = 1; b < n; ++b)
    if (g_Game->IsBallOffTable(b) || (g_Game->h_Pocketed & (1u << (b - 1)))) listed |= 1u << b;
  if (withLowest) {
    int32_t first = 0;
    for (int32_t b = 1; b < n && first == 0; ++b)
      if (listed & (1u << b)) first = b;
    g_Game->FindLowestBall();
    const int32_t low = g_Game->h_LowestBall;
    // The lowest ball is moved from behind the head string if nothing is listed or it is lower
    // than the first listed ball. With 3 and 5 listed, ball 2 is added but ball 4 is not.
    // FindLowestBall has to run first to refresh h_LowestBall.
    if (low > 0 && g_Game->IsLowestBallBehindHeadString() && (first == 0 || low < first)) listed |= 1u << low;
  }
  for (int32_t b = 1; b < n; ++b) {
    if (!(listed & (1u << b))) continue;
    double z = SpotTowardsFoot(b);
    if (z == kNoRoom) z = SpotTowardsHead(b);
    Place(b, 0.0, z);
  }
}

void GameSpot::SpotReturnedBalls(bool handicap) {
  const uint32_t pocketed = g_Game->h_Pocketed;
  uint32_t returned = pocketed;  // bit n-1 for ball n
  switch (g_Game->h_GameType) {
    case GT_NINE_BALL:
    case GT_TEN_BALL:
    case GT_SIX_BALL: {
      const int32_t money =
          g_Game->h_GameType == GT_NINE_BALL ? 9 : (g_Game->h_GameType == GT_TEN_BALL ? 10 : 6);
      // Of the pocketed balls the money ball returns: for nine ball that is bit 8. A handicap of
      // kind 3 adds the balls 1 to 8 named in the low byte of valueA.
      uint32_t keep = 1u << (money - 1);
      if (handicap && g_Game->h_Handicap.kind == 3) keep |= g_Game->h_Handicap.valueA & 0xffu;
      returned = pocketed & keep;
      break;
    }
    case GT_THREE_BALL:
      returned = pocketed & 0x7u;
      break;
    case 30:
      // The flags are tested from 0x80 down, so the highest one set decides: ball 9, ball 6 or
      // none returns. With none of them set, or with result detail 4, the full pocketed mask
      // stands.
      if (g_Game->h_ResultDetail != 4) {
        const uint32_t f = g_Game->h_Flags;
        if (f & 0x80)
          returned = pocketed & (1u << 8);
        else if (f & 0x40)
          returned = pocketed & (1u << 5);
        else if (f & 0x20)
          returned = 0;
      }
      break;
    default:
      break;
  }
  bool inFront = false;
  for (int32_t b = 1; b < kBallDisplayCount; ++b) {
    if (!(returned & (1u << (b - 1)))) continue;
    double z = inFront ? kNoRoom : SpotTowardsFoot(b);
    if (z == kNoRoom) {
      if (b > 15) return;
      // Once the foot side is full, later balls skip that search and go straight in front of the
      // spot.
      inFront = true;
      z = SpotTowardsHead(b);
    }
    Place(b, 0.0, z);
  }
}

// ---- Cowboy

bool GameSpot::SpotCowboyBalls() {
  const BallLayout& l = GetBallLayout(GT_COWBOY);
  bool ok = true;
  // Balls 1, 3 and 5 return to their own layout places, with no search for another. A blocked ball
  // stays where it is, and the result turns false for ball 1 alone.
  for (int32_t b : {1, 3, 5}) {
    if (OnTable(b)) continue;
    if (FirstTouching(b, l.pos[b][0], l.pos[b][1]) >= 0) {
      if (b == 1) ok = false;
      continue;
    }
    const uint32_t keep = m_SpottedMask;
    Place(b, l.pos[b][0], l.pos[b][1]);
    m_SpottedMask = keep;
  }
  return ok;
}

bool GameSpot::SpotJumpedCowboyBalls() {
  const BallLayout& l = GetBallLayout(GT_COWBOY);
  bool ok = true;
  for (int32_t b : {1, 3, 5}) {
    // Works like SpotCowboyBalls, but goes by the game's own off-table test instead of the display
    // status.
    if (!g_Game->IsBallOffTable(b)) continue;
    if (FirstTouching(b, l.pos[b][0], l.pos[b][1]) >= 0) {
      if (b == 1) ok = false;
      continue;
    }
    const uint32_t keep = m_SpottedMask;
    Place(b, l.pos[b][0], l.pos[b][1]);
    m_SpottedMask = keep;
  }
  return ok;
}

// ---- Snooker

void GameSpot::SpotSnookerColour(int32_t ball) {
  if (ball >= 7) {
    // A red comes back only in trick and set-up mode, on the long string.
    if (g_Game->h_ModeFlags & 1u) Place(ball, 0.0, LongStringZ(ball));
    return;
  }
  if (ball < 1) return;
  const BallLayout& l = GetBallLayout(GT_SNOOKER);
  if (FirstTouching(ball, l.pos[ball][0], l.pos[ball][1]) < 0) {
    Place(ball, l.pos[ball][0], l.pos[ball][1]);
    return;
  }
  // With its own spot taken, a colour tries the others from the highest ball down: ball 5 looks at
  // 6, 4, 3, 2, 1.
  for (int32_t spot = 6; spot >= 1; --spot) {
    if (spot == ball) continue;
    if (FirstTouching(ball, l.pos[spot][0], l.pos[spot][1]) < 0) {
      Place(ball, l.pos[spot][0], l.pos[spot][1]);
      return;
    }
  }
  // Every spot taken: along z from its own spot, behind the touching balls
  // until the foot limit, then in front of them towards the head.
  const double x = l.pos[ball][0];
  double z = l.pos[ball][1];
  bool towardsHead = false;
  int32_t step = 0;
  for (int32_t j; step < kSearchLimit && (j = FirstTouching(ball, x, z)) >= 0; ++step) {
    const double bz = g_BallStates[j].d_loc[2], c = Clearance(j, x, z);
    // The blocker's side of z chooses the way: one at z or nearer the foot is passed behind, one
    // nearer the head is passed in front. A ball at z 20 on the same x sends z to 22.01 +
    // kClearance.
    if (!towardsHead && bz >= z) {
      const double behind = bz + c + kSnookerStep;
      if (behind > g_TableData.ballMaxZ) {
        // From here on blockers are passed on the head side, whichever side of z they lie on.
        towardsHead = true;
        z -= kClearance;
      } else {
        z = behind;
      }
    } else {
      z = bz - c - kSnookerStep;
    }
  }
  if (step == kSearchLimit) LogNoRoom("SpotSnookerColour", ball);
  Place(ball, x, z);
}

// ---- English Billiards

void GameSpot::SpotEnglishRed(int32_t ball, bool onHistory, bool centreFirst) {
  const BallLayout& e = GetBallLayout(GT_ENGLISH_BILLIARDS);
  const BallLayout& s = GetBallLayout(GT_SNOOKER);
  const double billiardX = e.pos[2][0], billiardZ = e.pos[2][1];
  const double centreX = s.pos[4][0], centreZ = s.pos[4][1];
  const double pyramidX = s.pos[5][0], pyramidZ = s.pos[5][1];
  auto freeAt = [&](double x, double z) { return FirstTouching(ball, x, z) < 0; };
  int32_t history = static_cast<uint8_t>(g_Game->h_CalledBall);
  auto counted = [&](int32_t bit) {
    // Bit 4 stands for the billiard spot, bit 8 for the pyramid spot, and the low two bits count
    // repeats on the same one. Starting from 0, repeated spottings on the billiard spot give 4, 5
    // and 6. The cap at 3 keeps the count from spilling into bit 4.
    const int32_t count = (onHistory && (history & bit)) ? (history & 3) + 1 : 0;
    return bit | (count > 3 ? 3 : count);
  };

  if (!centreFirst) {
    if (freeAt(billiardX, billiardZ)) {
      history = counted(4);
      Place(ball, billiardX, billiardZ);
    } else if (freeAt(pyramidX, pyramidZ)) {
      history = counted(8);
      Place(ball, pyramidX, pyramidZ);
    } else {
      Place(ball, centreX, centreZ);
    }
    // At a count of 2 the red just placed is moved on to the centre in the same call. It doesn't
    // block itself, because freeAt skips it.
    centreFirst = (history & 3) > 1;
  }
  // A free centre clears the history; a fallback spot stores its bare bit, so the count begins
  // again there.
  if (centreFirst) {
    if (freeAt(centreX, centreZ)) {
      history = 0;
      Place(ball, centreX, centreZ);
    } else if (!freeAt(pyramidX, pyramidZ)) {
      history = 4;
      Place(ball, billiardX, billiardZ);
    } else {
      history = 8;
      Place(ball, pyramidX, pyramidZ);
    }
  }
  g_Game->h_CalledBall = static_cast<int8_t>(history);
}

void GameSpot::UpdateEnglishRedHistory() {
  const BallLayout& e = GetBallLayout(GT_ENGLISH_BILLIARDS);
  const BallLayout& s = GetBallLayout(GT_SNOOKER);
  const BallDisplayState& red = g_BallStates[2];
  auto at = [&](double x, double z) {
    const double dx = red.d_loc[0] - x, dz = red.d_loc[2] - z;
    return red.d_status != BALL_OFF_TABLE && dx * dx + dz * dz < 1e-12;
  };
  int32_t history = static_cast<uint8_t>(g_Game->h_CalledBall);
  // A spot's bit lasts only while the red still lies on it, and the count goes with the last bit:
  // history 5 with the red moved becomes 1, then 0. A red off the table counts as moved, so a call
  // between pot and spotting restarts the count.
  if (!at(e.pos[2][0], e.pos[2][1])) history &= ~4;
  if (!at(s.pos[5][0], s.pos[5][1])) history &= ~8;
  if (!(history & 12)) history &= ~3;
  g_Game->h_CalledBall = static_cast<int8_t>(history);
}

// ---- carom games

void GameSpot::SpotCaromBall(int32_t ball) {
  if (ball < 0 || ball > 2) return;
  const BallLayout& l = GetBallLayout(g_Game->h_GameType);
  auto spotOf = [&](int32_t b, double* x, double* z) {
    *x = b == 0 ? 0.0 : l.pos[b][0];
    *z = b == 0 ? 0.0 : l.pos[b][1];
  };
  double x, z;
  spotOf(ball, &x, &z);
  // A blocked spot sends the ball to the spot of whichever ball blocks it, at most twice. Ball 1
  // finding ball 2 on its spot tries ball 2's, and if ball 0 is there, ends in the centre.
  for (int32_t candidate = 1; candidate < 3; ++candidate) {
    const int32_t j = FirstTouching(ball, x, z);
    if (j < 0) break;
    spotOf(j > 2 ? 0 : j, &x, &z);
  }
  Place(ball, x, z);
}

bool GameSpot::SpotFourBallCaromBall(int32_t ball, bool fallback) {
  if (ball < 0 || ball > 3 || OnTable(ball)) return false;
  const BallLayout& l = GetBallLayout(GT_FOUR_BALL);
  // Balls 0 and 1 share ball 2's spot; ball 3 has its own.
  const int32_t own = ball == 3 ? 3 : 2;
  if (FirstTouching(ball, l.pos[own][0], l.pos[own][1]) < 0) {
    Place(ball, l.pos[own][0], l.pos[own][1]);
    return true;
  }
  if (!fallback) return false;
  // The fallback order is ball 3's spot, the centre, then a place 8 to the side of ball 2's spot,
  // which is marked by flag 0x4.
  if (FirstTouching(ball, l.pos[3][0], l.pos[3][1]) < 0) {
    Place(ball, l.pos[3][0], l.pos[3][1]);
  } else if (FirstTouching(ball, 0.0, 0.0) < 0) {
    Place(ball, 0.0, 0.0);
  } else {
    Place(ball, 8.0, l.pos[2][1]);
    g_Game->h_Flags |= 0x4;
  }
  return true;
}

void GameSpot::SpotFourBallCaroms() {
  const BallLayout& l = GetBallLayout(GT_FOUR_BALL);
  // Read before anything is placed, since the branches must go by the state at the end of the shot
  // and Place changes it.
  const bool off[4] = {g_Game->IsBallOffTable(0), g_Game->IsBallOffTable(1), g_Game->IsBallOffTable(2),
                       g_Game->IsBallOffTable(3)};
  auto objectsBoth = [&]() {
    const bool three = SpotFourBallCaromBall(3, false);
    const bool two = SpotFourBallCaromBall(2, false);
    // With both spots taken ball 3 goes to the centre, and ball 2 is left to the last loop.
    if (!three && !two) Place(3, 0.0, 0.0);
  };
  if (off[0] && off[1] && off[2] && off[3]) {
    Place(2, l.pos[2][0], l.pos[2][1]);
    Place(3, l.pos[3][0], l.pos[3][1]);
    Place(0, 0.0, 0.0);
    Place(1, 8.0, l.pos[2][1]);
    g_Game->h_Flags |= 0x4;
  } else if (off[0] && off[1] && (off[2] != off[3])) {
    SpotFourBallCaromBall(0, false);
    SpotFourBallCaromBall(1, true);
    SpotFourBallCaromBall(off[2] ? 2 : 3, false);
  } else if ((off[0] != off[1]) && (off[2] || off[3])) {
    SpotFourBallCaromBall(off[0] ? 0 : 1, false);
    if (off[2] && off[3])
      objectsBoth();
    else
      SpotFourBallCaromBall(off[2] ? 2 : 3, false);
  } else if (!off[0] && !off[1] && off[2] && off[3]) {
    objectsBoth();
  }
  // Picks up cases that match no branch, such as ball 2 alone being off; the object balls come
  // first.
  for (int32_t b : {3, 2, 1, 0})
    if (!OnTable(b)) SpotFourBallCaromBall(b, false);
}
