// Racking of every game type, the Straight Pool re-racks and the lag for the break.
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/log/geMessageLogger.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/math/geMath.h"
#include "engine/math/geRandom.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/CameraLink.h"
#include "match/links/CueLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/RecorderLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"

namespace {

// Values copied into d_color and d_patt when a rack is laid. The tables below are indexed by ball
// number, with the cue ball at 0.
struct BallColour {
  uint8_t color, patt;
};

// Balls 9 to 15 repeat the colours of balls 1 to 7 with patt 1: ball 10 is {112, 1} because ball 2
// is {112, 0}.
constexpr BallColour kPoolColours[] = {{224, 0}, {192, 0}, {112, 0}, {160, 0}, {176, 0}, {144, 0},
                                       {128, 0}, {208, 0}, {96, 0},  {192, 1}, {112, 1}, {160, 1},
                                       {176, 1}, {144, 1}, {128, 1}, {208, 1}};
constexpr BallColour kPubColours[] = {{224, 0}, {192, 0}, {192, 0}, {192, 0}, {192, 0}, {192, 0},
                                      {192, 0}, {192, 0}, {96, 0},  {160, 0}, {160, 0}, {160, 0},
                                      {160, 0}, {160, 0}, {160, 0}, {160, 0}};
// Balls 1 to 6 have a colour each, balls 7 to 21 share one. PlaceRackBalls and ApplyRackVariant
// depend on the same numbering.
constexpr BallColour kSnookerColours[] = {{224, 0}, {192, 0}, {128, 0}, {208, 0}, {112, 0}, {176, 0},
                                          {96, 0},  {160, 0}, {160, 0}, {160, 0}, {160, 0}, {160, 0},
                                          {160, 0}, {160, 0}, {160, 0}, {160, 0}, {160, 0}, {160, 0},
                                          {160, 0}, {160, 0}, {160, 0}, {160, 0}};
constexpr BallColour kCaromColours[] = {{224, 0}, {192, 0}, {160, 0}, {0, 0}};

struct ColourTable {
  const BallColour* colours;
  int count;
};

// The count goes with the table because the tables differ in length; RackNewGame gives {0, 0} to a
// ball number past the end.
ColourTable ColoursFor(int32_t gameType) {
  if (gameType == GT_SNOOKER) return {kSnookerColours, int(std::size(kSnookerColours))};
  if (Game::IsCaromGame(gameType) || gameType == GT_ENGLISH_BILLIARDS) return {kCaromColours, 4};
  if (Game::IsPubGame(gameType)) return {kPubColours, int(std::size(kPubColours))};
  return {kPoolColours, int(std::size(kPoolColours))};
}

// The shuffled balls per game type.
struct RackOrder {
  int count;
  int balls[15];
};

// Lists the balls that may trade places. A ball left out keeps its layout place: codes 18 to 21
// omit 5, 8 and 15, so those three stay put. A count of 0 means no shuffle at all.
RackOrder RackOrderFor(int32_t code) {
  switch (code) {
    case 0:
    case 1:
    case 7:
    case 8:
    case 10:
    case 12:
    case 29:
      return {15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    case 2:
      return {7, {2, 3, 4, 5, 6, 7, 8}};
    case 3:
    case 9:
    case 14:
      return {11, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
    case 4:
      return {6, {4, 5, 6, 7, 8, 9}};
    case 5:
      return {4, {2, 3, 4, 5}};
    case 6:
    case 30:
      return {2, {2, 3}};
    case 13:
      return {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    case 18:
    case 19:
    case 20:
    case 21:
      return {12, {1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14}};
    default:
      return {0, {}};
  }
}

// The table fields serve as half extents around a centre at (0, 0): z runs from -L at the head to
// L at the foot, the head string is at -L/2 and the foot spot at L/2.
double HalfWidth() { return g_TableData.tableWidth; }
double HalfLength() { return g_TableData.tableLength; }

// Sets the place and the change mark but not d_status, so a ball that was off the table stays off
// until the caller changes that too.
void SetLoc(BallDisplayState& b, double x, double z) {
  b.d_loc[0] = x;
  b.d_loc[1] = 0.0;
  b.d_loc[2] = z;
  b.d_change = 1;
}

// Trades places only; status, colour and orientation stay with each ball. Trading with an
// off-table ball would therefore put a visible ball on that ball's unused place.
void SwapLoc(BallDisplayState& a, BallDisplayState& b) {
  double t[3];
  std::memcpy(t, a.d_loc, sizeof(t));
  std::memcpy(a.d_loc, b.d_loc, sizeof(t));
  std::memcpy(b.d_loc, t, sizeof(t));
  a.d_change = b.d_change = 1;
}

// Squared distance in the table plane. Two balls touch at a centre distance of 2, so callers
// compare with 4.0 and need no square root.
double Dist2XZ(const double* a, const double* b) {
  const double dx = a[0] - b[0], dz = a[2] - b[2];
  return dx * dx + dz * dz;
}

}  // namespace

// ------------------------------------------------------------ orientations

void Game::RandomizeBallOrientations(bool randomize) {
  constexpr double kTwoPi = 6.2831855f;
  for (BallDisplayState& b : g_BallStates) {
    if (!randomize) {
      b.d_orient[0] = 1.0;
      b.d_orient[1] = b.d_orient[2] = b.d_orient[3] = 0.0;
      continue;
    }
    // Three random numbers give a uniformly spread unit quaternion. a and c are the lengths of its
    // two halves, and a*a + c*c = 1: u1 = 0.25 gives a = 0.866 and c = 0.5.
    const double u1 = RandomFloat(), u2 = RandomFloat(), u3 = RandomFloat();
    const double a = std::sqrt(1.0 - u1), c = std::sqrt(u1);
    b.d_orient[0] = a * std::sin(kTwoPi * u2);
    b.d_orient[1] = a * std::cos(kTwoPi * u2);
    b.d_orient[2] = c * std::sin(kTwoPi * u3);
    b.d_orient[3] = c * std::cos(kTwoPi * u3);
  }
}

// Exchanges the whole states, colour and status included, unlike SwapLoc.
void Game::SwapCueBalls() {
  const BallDisplayState t = g_BallStates[0];
  g_BallStates[0] = g_BallStates[1];
  g_BallStates[1] = t;
}

// ----------------------------------------------------------------- racking

int Game::CheckMatchWinner() const {
  // Answers a player index, not a side. The first player still in whose side has reached the goal
  // wins; failing that, the last one left in a match of several players. -1 means the match goes
  // on.
  const int n = h_PlayerCount > kMaxPlayers ? kMaxPlayers : h_PlayerCount;
  for (int p = 0; p < n; ++p) {
    if (links::Players().PlayStatus(p) != PLAY_IN) continue;
    const int side = SideOf(p);
    if (side >= 0 && side < kMaxPlayers && h_GamesWon[side] >= h_MatchGoal) return p;
  }
  if (n > 1 && CountActivePlayers() < 2) {
    for (int p = 0; p < n; ++p)
      if (links::Players().PlayStatus(p) == PLAY_IN) return p;
  }
  return -1;
}

void Game::PlayRackSound() { links::Shell().PlayEffectSound(0, 65); }

int Game::RackNewGame(int32_t rack) {
  // -1 is also the answer after a successful rack and after setting up a lag, so callers can't
  // tell this error from those by the result.
  if (!IsValidGameType(rack) || !IsValidGameType(h_GameType)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Game::RackNewGame - ERROR - no rack for game type %d (rack %d)",
                int(h_GameType), int(rack));
    return -1;
  }
  const int winner = CheckMatchWinner();
  if (winner != -1) return winner;

  const ColourTable colours = ColoursFor(h_GameType);
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;

  // The short rack borrows the nine-ball layout; ApplyRackVariant then takes balls 10 to 15 off
  // the table.
  const bool shortRack =
      (h_GameType == GT_BANK_POOL || h_GameType == GT_HONOLULU) && h_RuleOptions.variant == 2;
  const BallLayout& layout = GetBallLayout(shortRack ? GT_NINE_BALL : rack);
  for (int i = 0; i < kBallDisplayCount; ++i) {
    BallDisplayState& b = g_BallStates[i];
    b.d_status = BALL_AT_REST;
    SetLoc(b, layout.pos[i][0], layout.pos[i][1]);
    // Only the game's balls are on the table, whatever the shared layout holds.
    if (layout.pos[i][0] == kLayoutUnused || i >= h_BallCount) b.d_status = BALL_OFF_TABLE;
    if (i < h_BallCount) {
      const BallColour c = i < colours.count ? colours.colours[i] : BallColour{0, 0};
      b.d_color = c.color;
      b.d_patt = c.patt;
    }
    b.d_orient[0] = 1.0;
    b.d_orient[1] = b.d_orient[2] = b.d_orient[3] = 0.0;
  }
  RandomizeBallOrientations(true);

  const double W = HalfWidth(), L = HalfLength();
  const bool twoSides = h_PlayerCount == 2 || h_TeamPlay != 0;
  const bool recorderFree = !(g_Control && g_Control->IsPlaybackActive());
  // With these conditions met, the lag is set up instead of a rack. UpdateLag later sets
  // GF_LAG_DECIDED and calls this method again, which then falls through to the real rack.
  if (h_LagDone == 0 && h_RuleOptions.lag == 2 && twoSides && !(h_Flags & GF_LAG_DECIDED) && recorderFree) {
    links::Status().ResetPanels();
    h_Flags = GF_LAG_PLAYING;
    links::Camera().SetBreakView();
    const int side = SideOf(h_Shooter);
    // Side 0 lags from the +x half and the other side from the -x half, the halves IsLegalLag
    // expects. z is midway between the head string and the head cushion.
    SetLoc(g_BallStates[0], side != 0 ? -W / 2 : W / 2, -0.75 * L);
    CameraView v{};
    links::Camera().CopyView(&v);
    Vec3 X, Y, Z;
    QuatToAxes(Quat{v.orient[0], v.orient[1], v.orient[2], v.orient[3]}, X, Y, Z);
    // The aim is the camera's negative z axis, flattened onto the table and brought back to unit
    // length.
    Vec3 aim{-Z.x, 0.0, -Z.z};
    Vec3NormalizeXZ(aim);
    const double aimv[3] = {aim.x, aim.y, aim.z};
    links::Cues().SetLagAims(aimv, 0.06981317007977778, 0.0);
    geLogPrintf(g_MessageLogger, 0, 3, "Game::RackNewGame - lag turn is = %d", side);
    links::Cues().ChangeTurn();
    // The lag is played with the cue ball alone, so the other balls leave the table, though their
    // layout places remain set.
    for (int i = 1; i < kBallDisplayCount; ++i) g_BallStates[i].d_status = BALL_OFF_TABLE;
    return -1;
  }

  // The lag result is used up by this rack. It is cleared before the branch below, where type 30
  // builds on the old flags while the other types start afresh.
  h_Flags &= ~GF_LAG_DECIDED;
  ApplyRackVariant(rack, h_RuleOptions);
  PlayRackSound();
  h_Stroke.speed = 0.0;
  // 0 means no ball is held back: the loops that skip this ball start at 1. It must be set before
  // PlaceRackBalls.
  h_RackSpotBall = 0;
  h_GroupOwner = 0;

  if (h_GameType == 30) {
    h_Flags &= 0xE0;
    if (!IsFreePractice()) h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
    if (h_Flags & GF_TWO_VISITS) h_Flags |= GF_BREAK;
  } else {
    h_Flags = IsFreePractice() ? GF_BREAK : (GF_BREAK | GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING);
    for (int p = 0; p < h_PlayerCount && p < kMaxPlayers; ++p)
      if (links::Players().PlayStatus(p) == PLAY_SITTING_OUT) links::Players().SetPlayStatus(p, PLAY_IN);
  }

  const int t = h_GameType;
  // These types keep the exact layout; the others get small random shifts, and all of those but
  // snooker also a slight turn.
  if (!(t == 11 || t == 16 || t == 17 || (t >= 22 && t <= 25))) PlaceRackBalls(false);

  if (IsCaromGame(t) || t == GT_ENGLISH_BILLIARDS) {
    // h_CalledPocket is compared with a side here, not a pocket. In team play players 2 and 3 form
    // side 1, hence the shift by one. On a match balls 0 and 1 trade colours but keep their
    // places.
    int side = h_Breaker;
    if (h_TeamPlay)
      side = h_Breaker >> 1;
    else if (IsRingGame())
      side = h_Breaker & 1;
    if (side == h_CalledPocket) {
      const uint8_t c = g_BallStates[0].d_color;
      g_BallStates[0].d_color = g_BallStates[1].d_color;
      g_BallStates[1].d_color = c;
    }
  }
  // Puts the cue ball W/6 behind the head string, at its layout x. PlaceRackBalls does not move
  // ball 0, so nothing disturbs this.
  if (t == GT_PUB_OLD_2) SetLoc(g_BallStates[0], g_BallStates[0].d_loc[0], -0.5 * L - W / 6.0);

  // The shuffle follows the spread, so the balls trade places that are already varied.
  RandomizeRackOrder(rack);
  links::Camera().MarkChanged();
  links::Status().ResetPanels();
  h_Racked = 1;

  if (t == GT_SNOOKER) {
    h_CalledBall = 0;
    h_NominatedFlag = 0;
    h_ReplaceBalls = 0;
  }
  // Saved after the shuffle, so that the record holds the balls where they really stand.
  if (links::Recorder().IsRecording() && h_LagDone == 0) links::Recorder().Save(RECORD_FULL_STATE);
  if (h_TeamPlay) h_TeamShot[0] = h_TeamShot[1] = 0;
  return -1;
}

void Game::ApplyRackVariant(int32_t code, const GameRuleOptions& options) {
  int last = 0;
  if (code == GT_SIX_BALL) last = 6;
  if (code == GT_NINE_BALL) last = 9;
  if (code == GT_TEN_BALL) last = 10;
  // Moves the rack towards the head by lowering z. This comes before PlaceRackBalls, whose overlap
  // tests then see the final area.
  if (last && (options.variant & 0x10)) {
    for (int i = 1; i <= last; ++i) {
      g_BallStates[i].d_loc[2] -= 3.46875;
      g_BallStates[i].d_change = 1;
    }
  }
  // The default range is empty, so other types lose no ball. In snooker, variant 1 leaves balls 7
  // to 16 (ten), variant 3 leaves 7 to 12 (six) and variant 4 leaves 7 to 9 (three).
  int from = 0, to = -1;
  if ((code == GT_BANK_POOL || code == GT_HONOLULU) && options.variant == 2) from = 10, to = 15;
  if (code == GT_SNOOKER) {
    if (options.variant == 1) from = 17, to = 21;
    if (options.variant == 3) from = 13, to = 21;
    if (options.variant == 4) from = 10, to = 21;
  }
  for (int i = from; i <= to; ++i) g_BallStates[i].d_status = BALL_OFF_TABLE;
}

// Has a side effect: ball 5 goes to ball 15's place and ball 1 to ball 11's. Both are then left
// off the list, so the shuffle keeps them there. The balls must stand on their own layout places
// beforehand. Answers 13 balls, from 15 down to 2 without 5.
int Game::GetStraightPoolRackList(int* list) {
  SwapLoc(g_BallStates[5], g_BallStates[15]);
  SwapLoc(g_BallStates[1], g_BallStates[11]);
  int n = 0;
  for (int b = 15; b >= 2; --b)
    if (b != 5) list[n++] = b;
  return n;
}

int Game::GetHandicapRackList(int32_t code, int* list) {
  // Rack places kept for the money balls: the places of these balls in the rack
  // as laid out.
  static constexpr int kNine[] = {2, 3, 4, 5, 6, 7, 8};
  static constexpr int kTen[] = {4, 5, 6, 7, 2, 8};
  static constexpr int kSix[] = {2, 3, 4, 5};
  const int* places = kNine;
  // top leaves out the highest ball, which keeps its place. Balls below minListed stay out of the
  // shuffle unless they are money balls.
  int placeCount = int(std::size(kNine)), top = 8, minListed = 2;
  if (code == GT_TEN_BALL) places = kTen, placeCount = int(std::size(kTen)), top = 9, minListed = 4;
  if (code == GT_SIX_BALL) places = kSix, placeCount = int(std::size(kSix)), top = 5;
  double placeLoc[8][3];
  // The places are copied before any exchange, since the exchanges below change which ball stands
  // on them.
  for (int i = 0; i < placeCount; ++i)
    std::memcpy(placeLoc[i], g_BallStates[places[i]].d_loc, sizeof(placeLoc[i]));

  // Bit b-1 marks ball b as a money ball. In nine-ball a mask of 0x90 means 5 and 8: ball 8 takes
  // the place of ball 2, ball 5 that of ball 3, and the list becomes 7, 6, 4, 3, 2.
  const uint32_t mask = h_Handicap.valueA;
  int next = 0, n = 0;
  for (int b = top; b >= 1; --b) {
    if ((mask >> (b - 1)) & 1) {
      if (b == 1 || next >= placeCount) continue;
      // Exchange with the ball standing on the next money place.
      for (int j = 1; j < kBallDisplayCount; ++j) {
        // Places are copied bit for bit, so the tiny tolerance only finds the ball standing
        // exactly there.
        if (Dist2XZ(g_BallStates[j].d_loc, placeLoc[next]) < 1e-12) {
          if (j != b) SwapLoc(g_BallStates[j], g_BallStates[b]);
          break;
        }
      }
      ++next;
    } else if (b >= minListed) {
      list[n++] = b;
    }
  }
  return n;
}

// Each listed ball that is on the table trades places with a randomly drawn listed ball. The
// straight pool and handicap lists also move balls while being built, so they are fetched once per
// rack.
void Game::RandomizeRackOrder(int32_t code) {
  if (!IsValidGameType(code)) return;
  RackOrder order = RackOrderFor(code);
  if (order.count == 0) return;
  bool typeList = true;
  int list[15];
  int count = order.count;
  std::memcpy(list, order.balls, sizeof(list));
  if (code == GT_STRAIGHT_POOL) {
    count = GetStraightPoolRackList(list);
    typeList = false;
  } else if ((code == GT_NINE_BALL || code == GT_TEN_BALL || code == GT_SIX_BALL) && h_Handicap.kind == 3) {
    // 3-Ball has no money-ball places: it keeps its own list.
    count = GetHandicapRackList(code, list);
    typeList = false;
  }
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    const int e = list[i];
    // The random value has to stay below 1, or the index would run past the list.
    int k = list[int(std::floor(RandomFloatBelowOne() * count))];
    if (g_BallStates[e].d_status == BALL_OFF_TABLE) continue;
    if (typeList) {
      // Type lists may name balls that a variant took off the table. Two more draws are tried;
      // after that this ball stays where it is.
      for (int again = 0; again < 2 && g_BallStates[k].d_status == BALL_OFF_TABLE; ++again)
        k = list[int(std::floor(RandomFloatBelowOne() * count))];
      if (g_BallStates[k].d_status == BALL_OFF_TABLE) continue;
    }
    SwapLoc(g_BallStates[e], g_BallStates[k]);
  }
  links::Camera().MarkChanged();
}

// Tests against every other ball on the table, the cue ball included. Exactly touching is allowed.
// With protectFootSpot, the foot spot counts as if a ball stood on it.
bool Game::BallInterferes(int ball, bool protectFootSpot) const {
  const double* p = g_BallStates[ball].d_loc;
  for (int j = 0; j < kBallDisplayCount; ++j) {
    if (j == ball || g_BallStates[j].d_status == BALL_OFF_TABLE) continue;
    if (Dist2XZ(p, g_BallStates[j].d_loc) < 4.0) return true;
  }
  if (protectFootSpot) {
    const double foot[3] = {0.0, 0.0, HalfLength() / 2};
    if (Dist2XZ(p, foot) < 4.0) return true;
  }
  return false;
}

// Ignores d_status, so the object balls must all be laid out before the call. A free foot spot
// blocks the cue ball as well.
bool Game::CueBallInterferes() const {
  const double* c = g_BallStates[0].d_loc;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int j = 1; j < n; ++j)
    if (Dist2XZ(c, g_BallStates[j].d_loc) < 4.0) return true;
  const double foot[3] = {0.0, 0.0, HalfLength() / 2};
  return Dist2XZ(c, foot) < 4.0;
}

// Bit 0 stands for ball 1, and the cue ball has no bit: mask 5 counts balls 1 and 3.
int Game::CountMaskBalls(uint32_t mask) const {
  int count = 0;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 1; i < n; ++i)
    if ((mask >> (i - 1)) & 1) ++count;
  return count;
}

void Game::PlaceRackBalls(bool protectFootSpot) {
  const bool snooker = h_GameType == GT_SNOOKER;
  // Balls that get a small random shift: on the table, not the held-back ball, and in snooker none
  // of balls 1 to 6, which stay on their spots.
  auto spread = [&](int i) {
    if (g_BallStates[i].d_status == BALL_OFF_TABLE || i == h_RackSpotBall) return false;
    return !snooker || i > 6;
  };
  int n = 0;
  for (int i = 1; i < kBallDisplayCount; ++i)
    if (g_BallStates[i].d_status != BALL_OFF_TABLE) ++n;
  bool moved[kBallDisplayCount] = {};
  int movedCount = 0, passes = 0;
  // At most three passes, ending early once half the balls have moved: 7 of 15. A ball can shift
  // again in each pass, so it may drift up to about 0.029 per axis.
  while (passes < 3 && movedCount < n / 2) {
    ++passes;
    for (int i = 1; i < kBallDisplayCount; ++i) {
      if (!spread(i)) continue;
      const double dz = RandomFloat() * 0.01953125 - 0.009765625;
      const double dx = RandomFloat() * 0.01953125 - 0.009765625;
      double* p = g_BallStates[i].d_loc;
      p[0] += dx;
      p[2] += dz;
      // A shift that causes an overlap is taken back, and the ball gets another chance in the next
      // pass.
      if (BallInterferes(i, protectFootSpot)) {
        geLogPrintf(g_MessageLogger, 0, 5, "Ball %d interfere", i);
        p[0] -= dx;
        p[2] -= dz;
      } else {
        g_BallStates[i].d_change = 1;
        if (!moved[i]) moved[i] = true, ++movedCount;
      }
    }
  }
  geLogPrintf(g_MessageLogger, 0, 4, "%d iterations, %d balls moved", passes, movedCount);

  if (!snooker) {
    // Turns the rack as a whole around the foot spot, by up to 2 degrees either way, which keeps
    // the gaps between balls. v then moves it along z by -0.225 to 0.075, so mostly towards the
    // head.
    const double d = RandomFloat() * 0.06981316 - 0.03490658;
    geLogPrintf(g_MessageLogger, 0, 3, "rotation variance = %f degrees", d * 180.0 / M_PI);
    const double footZ = HalfLength() / 2, c = std::cos(d), s = std::sin(d);
    const double v = 0.075 - RandomFloat() * 0.3;
    geLogPrintf(g_MessageLogger, 0, 5, "vertical variance = %f", v);
    for (int i = 1; i < kBallDisplayCount; ++i) {
      if (g_BallStates[i].d_status == BALL_OFF_TABLE || i == h_RackSpotBall) continue;
      double* p = g_BallStates[i].d_loc;
      const double x = p[0], z = p[2] - footZ;
      p[0] = x * c - z * s;
      p[2] = x * s + z * c + footZ + v;
      g_BallStates[i].d_change = 1;
    }
  }
  links::Camera().MarkChanged();
}

// ----------------------------------------------------- Straight Pool re-racks

double SpotOverlapLift(const double point[3], int ball) {
  if (ball < 0 || ball >= kBallDisplayCount) return 0.0;
  const double dx = g_BallStates[ball].d_loc[0] - point[0];
  const double dz = g_BallStates[ball].d_loc[2] - point[2];
  // 0 means no overlap. Otherwise this is the z distance from the ball, not from the point, at
  // which a ball at the point's x clears it: dx = 1 gives 1.732. The small excess keeps rounding
  // from leaving an overlap.
  if (dx * dx + dz * dz >= 4.0) return 0.0;
  return std::sqrt(4.0 - dx * dx) + 0.00001525878906;
}

// Counts the edges crossed by a ray towards +x; an odd count is inside. In the triangle (0,0),
// (4,0), (0,4) the point (1,1) crosses just the slanted edge, at x = 3. Level edges fail the first
// test, so the division is never by zero.
bool IsPointInPolygon(const float point[2], const float* corners, int count) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float xi = corners[2 * i], zi = corners[2 * i + 1], xj = corners[2 * j], zj = corners[2 * j + 1];
    if ((zi > point[1]) != (zj > point[1]) && point[0] < (xj - xi) * (point[1] - zi) / (zj - zi) + xi)
      inside = !inside;
  }
  return inside;
}

namespace {
// Judges the ball's centre alone: a ball that overlaps the area's edge from outside is not in it.
bool InRackArea(const double* loc) {
  const float p[2] = {float(loc[0]), float(loc[2])};
  const float corners[6] = {g_TableData.rackArea[0].x, g_TableData.rackArea[0].z, g_TableData.rackArea[1].x,
                            g_TableData.rackArea[1].z, g_TableData.rackArea[2].x, g_TableData.rackArea[2].z};
  return IsPointInPolygon(p, corners, 3);
}
}  // namespace

// The cue ball's place is saved before anything moves, and the balls go to their own numbered
// places first, because both the interference test and the straight pool list rely on that.
void Game::RerackAll() {
  std::memcpy(h_SavedCueBall, g_BallStates[0].d_loc, sizeof(h_SavedCueBall));
  h_RackSpotBall = 0;
  const BallLayout& layout = GetBallLayout(GT_STRAIGHT_POOL);
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 1; i < n; ++i) {
    SetLoc(g_BallStates[i], layout.pos[i][0], layout.pos[i][1]);
    g_BallStates[i].d_status = BALL_AT_REST;
  }
  const double L = HalfLength();
  if (CueBallInterferes()) {
    SetLoc(g_BallStates[0], 0.0, -0.75 * L);
    h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
  }
  PlayRackSound();
  PlaceRackBalls(false);
  RandomizeRackOrder(GT_STRAIGHT_POOL);
  links::Camera().MarkChanged();
  h_Racked = 1;
}

void Game::RerackAroundBall(int ball) {
  if (ball < 1 || ball >= kBallDisplayCount) return;
  std::memcpy(h_SavedCueBall, g_BallStates[0].d_loc, sizeof(h_SavedCueBall));
  std::memcpy(h_SavedSpotBall, g_BallStates[ball].d_loc, sizeof(h_SavedSpotBall));
  // Set before the shuffle and the spread, as both skip the kept ball.
  h_RackSpotBall = int16_t(ball);
  const BallLayout& layout = GetBallLayout(GT_STRAIGHT_POOL);
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int i = 2; i < n; ++i) {
    // Ball 1 takes the kept ball's place, which leaves layout place 1 empty. With ball 7 kept,
    // ball 1 goes to place 7.
    const int placed = i == ball ? 1 : i;
    SetLoc(g_BallStates[placed], layout.pos[i][0], layout.pos[i][1]);
    g_BallStates[placed].d_status = BALL_AT_REST;
  }
  const double L = HalfLength();
  BallDisplayState& kept = g_BallStates[ball];
  BallDisplayState& cue = g_BallStates[0];
  // The kept ball tries the head spot, then the centre. CueBallInterferes also checks the racked
  // balls and the foot spot, so a cue ball overlapping the rack fails both tries; then the kept
  // ball goes to the foot spot and the cue ball behind the head string, in hand.
  if (InRackArea(kept.d_loc)) {
    SetLoc(kept, 0.0, -L / 2);
    if (CueBallInterferes()) {
      SetLoc(kept, 0.0, 0.0);
      if (CueBallInterferes()) {
        SetLoc(kept, 0.0, L / 2);
        SetLoc(cue, 0.0, -0.75 * L);
        h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
      }
    }
  } else if (InRackArea(cue.d_loc)) {
    const double head[3] = {0.0, 0.0, -L / 2};
    // A non-zero lift means the kept ball covers the head spot; the cue ball then goes to the
    // centre, without ball in hand.
    if (SpotOverlapLift(head, ball) != 0.0) {
      SetLoc(cue, 0.0, 0.0);
    } else {
      SetLoc(cue, 0.0, -0.75 * L);
      h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
    }
  }
  PlayRackSound();
  ShuffleRack();
  PlaceRackBalls(true);
  h_Flags |= GF_PUSH_OUT_DECLARED;
  h_Racked = 1;
}

void Game::ShuffleRack() {
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int j = 1; j < n; ++j) {
    if (j == h_RackSpotBall) continue;
    // Starting from the kept ball forces at least one draw. The draw limit guarantees an end;
    // without a usable draw, ball j stays put.
    int k = h_RackSpotBall;
    for (int draws = 0; draws < 64 && k == h_RackSpotBall; ++draws)
      k = 1 + int(std::floor(RandomFloat() * 15));
    if (k == h_RackSpotBall || k >= kBallDisplayCount) continue;
    SwapLoc(g_BallStates[j], g_BallStates[k]);
  }
  links::Camera().MarkChanged();
}

// --------------------------------------------------------------------- lag

bool Game::IsLegalLag(int ball, int side, bool fromSecondRow) const {
  if (ball < 0 || ball >= kBallDisplayCount) return false;
  BDEShotResult r = g_ShotResult;
  double x = g_BallStates[ball].d_loc[0], z = g_BallStates[ball].d_loc[2];
  if (fromSecondRow) {
    // The result and final place come from the physics engine's row 1 instead of the shared shot
    // result. If the ball state can't be read, the displayed place is used.
    bde_get_shot_result(1, &r);
    BDEBallState s{};
    if (bde_get_ball_state(1, ball, 1000.0, &s) == BDE_OK) x = s.location[0], z = s.location[2];
  }
  const bool carom = h_GameType == 16 || h_GameType == 17 || (h_GameType >= 23 && h_GameType <= 25);
  if (r.cue_touched_object) return false;
  if (r.cue_zone_counts[carom ? 3 : 5] != 1) return false;
  if (r.cue_touched_marker) return false;
  // Here bit n stands for ball n, unlike the masks where ball 1 has bit 0.
  if (!((r.on_table_mask >> ball) & 1)) return false;
  // The whole ball must lie in its own half, so its centre needs at least 1 from the middle line:
  // for side 0, x = 0.5 is illegal.
  if (side == 0 ? x < 1.0 : x > -1.0) return false;
  if (HalfLength() + z < 0.0) return false;
  return true;
}

bool Game::UpdateLag() {
  const double W = HalfWidth(), L = HalfLength();
  const int side = SideOf(h_Shooter);
  const int sides = SideCount();
  if (side >= 0 && side < kMaxPlayers) {
    if (IsLegalLag(0, side, false)) {
      const double z = g_BallStates[0].d_loc[2];
      // Distance from the head cushion as a 16-bit fraction of the table length; smaller is
      // better. With L = 50 and z = -45 it is 5 * 65536 / 100, stored as 3276.
      h_LagDistance[side] = uint16_t(int64_t((L + z) * 65536.0 / (2.0 * L)) & 0xffff);
    } else {
      h_LagDistance[side] = kLagIllegal;
    }
  }
  bool pending = false;
  for (int s = 0; s < sides; ++s)
    if (h_LagDistance[s] == kLagNotYet) pending = true;
  if (!pending && sides > 0) {
    int best = 0;
    // On a tie the lower side wins. Checking just the best entry for kLagIllegal works as long as
    // that value sorts after the legal distances.
    for (int s = 1; s < sides; ++s)
      if (h_LagDistance[s] < h_LagDistance[best]) best = s;
    if (h_LagDistance[best] != kLagIllegal) {
      const int player = h_TeamPlay ? 2 * best : best;
      h_Breaker = h_Shooter = int8_t(player);
      // GF_LAG_DECIDED must be set before RackNewGame, which would otherwise set up another lag.
      h_Flags = GF_LAG_DECIDED | GF_BREAK | GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
      SetLoc(g_BallStates[0], 0.0, -0.75 * L);
      RackNewGame(h_GameType);
      return true;
    }
    // No side made a legal lag, so all of them lag again.
    for (int s = 0; s < sides; ++s) h_LagDistance[s] = kLagNotYet;
  }
  h_Shooter = int8_t(NextPlayer(h_Shooter, false));
  SetLoc(g_BallStates[0], h_Shooter != 0 ? -W / 2 : W / 2, -0.75 * L);
  // An illegal lag may have lost the cue ball, so it is put back on the table for the next player.
  g_BallStates[0].d_status = BALL_AT_REST;
  h_Flags |= GF_LAG_PLAYING;
  return false;
}

// Just notes who has lagged, index 1 for the remote player and 0 for the local one. The distance
// and the turn are handled by UpdateLag.
void Game::PlayerLagged(bool remote) {
  h_LaggedBy[remote ? 1 : 0] = 1;
  geLogPrintf(g_MessageLogger, 0, 5, "Game::PlayerLagged - player %d lagged, and isRemote = %d",
              int(h_Shooter), remote ? 1 : 0);
}
