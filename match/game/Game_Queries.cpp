// The questions the rules, the command availability, the call-shot dialogs, the
// statistics and the computer opponent ask about the match and the last shot.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "match/links/CueLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/GeometryLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/ShellLink.h"
#include "match/links/StatusLink.h"
#include "match/rules/GameRules.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"

namespace {

// In these masks ball n has bit n - 1, so ball 9 is 0x100 and the 8 between the groups is 0x80.
constexpr uint32_t kLowGroup = 0x7f;     // balls 1 to 7
constexpr uint32_t kHighGroup = 0x7f00;  // balls 9 to 15
constexpr uint32_t kBothGroups = kLowGroup | kHighGroup;
constexpr uint32_t kBlackBall = 0x80;  // ball 8
constexpr uint32_t kAnyPubBall = 0x7fff;
constexpr uint32_t kStatusAll = 0xffffffffu;

// Shot flags of the pub rules.
constexpr uint32_t kPubTouching = 0x1000;
constexpr uint32_t kPubFreeShot = 0x10000;

constexpr double kMasseButtAngle = 0.3490658503988889;  // 20 degrees
constexpr double kMasseEnglish = 0.2;

// Out-of-range balls give 0, so a test with -1 for no call, or with the cue ball 0, is simply
// false.
uint32_t BallBit(int ball) { return ball >= 1 && ball <= 32 ? 1u << (ball - 1) : 0u; }
// The shot result's masks have bit i for ball i.
bool InResultMask(int32_t mask, int ball) {
  return ball >= 0 && ball < 32 && ((uint32_t)mask >> ball & 1u) != 0;
}

bool OnTable(int ball) {
  return ball >= 0 && ball < kBallDisplayCount && g_BallStates[ball].d_status != BALL_OFF_TABLE;
}

// h_BallCount includes the cue ball in slot 0, so a count of 16 answers 15. The cap keeps loops
// inside the ball state array.
int LastObjectBall(const Game& g) {
  const int n = g.h_BallCount < kBallDisplayCount ? g.h_BallCount : kBallDisplayCount;
  return n - 1;
}

// Falls back to side 0 so that the answer can index the per-side arrays without a further check.
int SideIndex(const Game& g, int player) {
  const int side = g.SideOf(player);
  return side >= 0 && side < kMaxPlayers ? side : 0;
}

// Two sides in every game that asks for "the other side".
int OtherSide(int side) { return side == 0 ? 1 : 0; }

bool InList(int value, std::initializer_list<int> list) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

bool IsEightBallFamily(int type) { return (type >= 18 && type <= 21) || (type >= 26 && type <= 28); }

bool AnySideScoreRose(const Game& g) {
  for (int i = 0; i < kMaxPlayers; ++i)
    if (g.h_Score[i] > g.h_Undo.h_Score[i]) return true;
  return false;
}

// h_ShotFlags belongs to the shot being judged, h_Flags to the match as it stands now, so the two
// can differ once a break has been played.
bool IsBreakShot(const Game& g) { return (g.h_ShotFlags & GF_BREAK) != 0; }
bool BreakPending(const Game& g) { return (g.h_Flags & GF_BREAK) != 0; }

int AppendRange(int* balls, int count, int first, int last) {
  for (int b = first; b <= last && count < kBallDisplayCount; ++b) balls[count++] = b;
  return count;
}

// tableLength serves here as the distance from the centre to an end, so the head string lies at
// half of it on the negative z side.
double HalfLength() { return g_TableData.tableLength; }

}  // namespace

// Free practice overrides the stored type; a query that read h_GameType directly would still apply
// that game's rules.
int Game::QueryGameType() const { return IsFreePractice() ? (int)GT_PRACTICE : (int)h_GameType; }

// ---- balls on and the table

int Game::FindLowestBall() {
  h_LowestBall = 0;
  h_OnTableMask = 0;
  // Counting down makes the last write the lowest ball. With 3 and 7 on the table it stores 7,
  // then 3, and the mask ends as 0x44; an empty table leaves both at 0.
  for (int b = LastObjectBall(*this); b >= 1; --b) {
    if (!OnTable(b)) continue;
    h_OnTableMask |= BallBit(b);
    h_LowestBall = (uint8_t)b;
  }
  return h_LowestBall;
}

int Game::CountBallsOnTable() const {
  int n = 0;
  for (int b = 1; b <= LastObjectBall(*this); ++b)
    if (OnTable(b)) ++n;
  return n;
}

uint32_t Game::ShooterGroupBits() const {
  // h_GroupOwner is 0 while the groups are open, otherwise 1 plus the side that owns balls 1 to 7.
  // An owner of 2 gives side 1 the low group and side 0 the high one.
  if (h_GroupOwner == 0) return kBothGroups;
  return h_GroupOwner == 1 + SideOf(h_Shooter) ? kLowGroup : kHighGroup;
}

bool Game::IsGroupCleared() const {
  // Open groups never count as cleared, or the 8 would become the ball on at once.
  if (h_GroupOwner == 0) return false;
  const uint32_t group = ShooterGroupBits();
  for (int b = 1; b <= 15; ++b)
    if ((group & BallBit(b)) && OnTable(b)) return false;
  return true;
}

bool Game::IsLowestBallBehindHeadString() const {
  // Reads the result of the last FindLowestBall, so that must have run since the balls last
  // changed. A ball exactly on the line is not behind it.
  if (h_LowestBall < 1 || h_LowestBall >= kBallDisplayCount) return false;
  return g_BallStates[h_LowestBall].d_loc[2] < -HalfLength() / 2.0;
}

bool Game::IsGameBallLast() const {
  switch (QueryGameType()) {
    case GT_NINE_BALL:
      return h_LowestBall == 9;
    case GT_TEN_BALL:
      return h_LowestBall == 10;
    case GT_SIX_BALL:
      return h_LowestBall == 6;
    default:
      return false;
  }
}

// Writes the ball numbers to balls and answers how many. The caller's array needs room for
// kBallDisplayCount entries, the limit AppendRange keeps to; 0 means that the type names no balls
// on. Several branches refresh h_LowestBall and h_OnTableMask on the way.
int Game::GetBallsOn(int* balls) {
  const int type = QueryGameType();
  int n = 0;
  if (type < 0 || type >= 29) return 0;
  switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      if (FindLowestBall() > 0) balls[n++] = h_LowestBall;
      return n;
    case GT_COWBOY:
      balls[0] = 1;
      balls[1] = 3;
      balls[2] = 5;
      return 3;
    case GT_CRIBBAGE:
      n = GetCribbageBallsOn(balls);
      // With no partner ball due, each ball but the highest is on: a count of 16 gives 1 to 14,
      // leaving out the 15.
      return n > 0 ? n : AppendRange(balls, 0, 1, h_BallCount - 2);
    case GT_SNOOKER:
      // In snooker h_CalledPocket holds a designated ball, not a pocket (see SetCalledShot), and
      // it outranks the phase of play. After it come the colours in ascending order, then the
      // nominated colour, then the reds.
      if (h_CalledPocket >= 1) {
        balls[n++] = h_CalledPocket;
      } else if (h_Flags & GF_PUSH_OUT_DECLARED) {
        if (FindLowestBall() > 0) balls[n++] = h_LowestBall;
      } else if (h_Flags & GF_PUSH_OUT_AVAILABLE) {
        if (h_CalledBall >= 1) balls[n++] = h_CalledBall;
      } else {
        // The reds; ball 22 is no ball of a 22-ball game.
        n = AppendRange(balls, 0, 7, LastObjectBall(*this));
      }
      return n;
    case 16:
    case 17:
    case 23:
    case 24:
    case 25:
      return 0;
    case GT_ENGLISH_BILLIARDS:
      balls[0] = 1;
      balls[1] = 2;
      balls[2] = 3;
      return 3;
    default:
      break;
  }
  if (IsEightBallFamily(type)) {
    if (IsGroupCleared()) {
      balls[n++] = 8;
      return n;
    }
    const uint32_t group = ShooterGroupBits();
    for (int b = 1; b <= 15; ++b)
      if (group & BallBit(b)) balls[n++] = b;
    return n;
  }
  return AppendRange(balls, 0, 1, h_BallCount - 1);
}

int Game::GetCribbageBallsOn(int* balls) const {
  // A pending break has no partner balls; GetBallsOn then falls back to its full range.
  if (BreakPending(*this)) return 0;
  // Only the lowest ball still on the table matters: if that is the 15, it stands alone and is the
  // one ball on. A lower ball ends the loop.
  for (int b = 1; b <= 15; ++b) {
    if (!OnTable(b)) continue;
    if (b == 15) {
      balls[0] = 15;
      return 1;
    }
    break;
  }
  int n = 0;
  // Each marked ball asks for the partner that makes 15, so a mark on the 10 puts the 5 on. Going
  // down through the marks lists the partners in ascending order.
  for (int m = 14; m >= 1; --m)
    if (h_SpotMask & BallBit(m)) balls[n++] = 15 - m;
  return n;
}

bool Game::AnyBallMoved() const {
  for (int b = 1; b <= LastObjectBall(*this); ++b) {
    if (!OnTable(b)) continue;
    // Exact comparison is enough, as an untouched ball keeps the very values that were copied.
    // Height is ignored, and balls that left the table were skipped above.
    if (g_BallStates[b].d_loc[0] != h_UndoBallStates[b].d_loc[0] ||
        g_BallStates[b].d_loc[2] != h_UndoBallStates[b].d_loc[2])
      return true;
  }
  return false;
}

int Game::FindTouchingBalls() {
  h_TouchingMask = 0;
  int n = 0;
  const double* cue = g_BallStates[0].d_loc;
  for (int b = 1; b <= LastObjectBall(*this); ++b) {
    if (!OnTable(b)) continue;
    const double dx = g_BallStates[b].d_loc[0] - cue[0];
    const double dz = g_BallStates[b].d_loc[2] - cue[2];
    // Compares squared distances in the plane of the table, which saves the root; the limit is a
    // centre distance of about 2.0025.
    if (dx * dx + dz * dz <= 4.01) {
      h_TouchingMask |= BallBit(b);
      ++n;
    }
  }
  return n;
}

// Only as fresh as the last FindTouchingBalls call, which rebuilds the mask.
bool Game::IsTouchingCueBall(int ball) const { return (h_TouchingMask & BallBit(ball)) != 0; }

bool Game::PlayedAwayFromTouchingBalls() const {
  // The undo copy has the balls where they lay for the stroke; the live states have moved on
  // since.
  const double* cue = h_UndoBallStates[0].d_loc;
  for (int b = 1; b < kBallDisplayCount; ++b) {
    if (!(h_TouchingMask & BallBit(b))) continue;
    const double dx = h_UndoBallStates[b].d_loc[0] - cue[0];
    const double dz = h_UndoBallStates[b].d_loc[2] - cue[2];
    if (dx * h_Stroke.aim[0] + dz * h_Stroke.aim[2] < 0.0) return false;
  }
  return true;
}

// ---- re-spot marks

int Game::MarkOffTableBalls() {
  if (h_GroupOwner == 0) return 0;
  int n = 0;
  for (int b = 1; b <= 15; ++b) {
    // The result mask has ball b at bit b while h_SpotMask has it at bit b - 1, hence the two
    // different helpers. Marks are added to those already set.
    if (!InResultMask(g_ShotResult.off_table_mask, b)) continue;
    h_SpotMask |= (uint16_t)BallBit(b);
    ++n;
  }
  return n;
}

namespace {
// Marks the pocketed balls lowest first, never `keep`, until `leave` are unmarked.
void MarkPocketedExcept(Game& g, int keep, int threshold, int leave) {
  // With 2, 5 and 9 pocketed, keep 5, threshold 1 and leave 1, the 2 and the 9 are marked and the
  // 5 stays down. When keep was not pocketed, the highest balls are the ones left unmarked.
  int pocketed = 0;
  for (int b = 1; b < kBallDisplayCount; ++b)
    if (g.h_Pocketed & BallBit(b)) ++pocketed;
  if (pocketed <= threshold) return;
  int unmarked = pocketed;
  for (int b = 1; b < kBallDisplayCount && unmarked > leave; ++b) {
    if (!(g.h_Pocketed & BallBit(b)) || b == keep) continue;
    g.h_SpotMask |= (uint16_t)BallBit(b);
    --unmarked;
  }
}
}  // namespace

void Game::MarkExtraPocketed(bool all) {
  // With "all" a lone pocketed ball that was not the first one hit is extra
  // too (a break's combination), else it would stay down unmarked for good.
  MarkPocketedExcept(*this, g_ShotResult.first_hit, all ? 0 : 2, all ? 0 : 1);
}

void Game::MarkExtraCalledPocketed() {
  // If there is no call, ball stays -1, matches nothing, and the highest pocketed ball is the one
  // left down.
  int ball = -1, pocket = -1;
  GetCalledShot(&ball, &pocket);
  MarkPocketedExcept(*this, ball, 1, 1);
}

void Game::MarkOtherPocketsBalls(int side) {
  int pocketed = 0;
  for (int b = 1; b < kBallDisplayCount; ++b)
    if (h_Pocketed & BallBit(b)) ++pocketed;
  if (pocketed < 2) return;
  const int own = side >= 0 && side < kMaxPlayers ? side : 0;
  const int ownPocket = h_OnePocket[own], otherPocket = h_OnePocket[OtherSide(own)];
  for (int p = 0; p < 6; ++p) {
    // The balls in either side's own pocket stay down; those in the four remaining pockets are
    // marked.
    if (p == ownPocket || p == otherPocket) continue;
    for (int b = 1; b <= 15; ++b)
      if (InResultMask(g_ShotResult.pocket_masks[p], b)) h_SpotMask |= (uint16_t)BallBit(b);
  }
}

void Game::MarkAllPocketed() {
  // Stops at 14 because the 15 has no partner to ask for in GetCribbageBallsOn.
  for (int b = 1; b <= 14; ++b)
    if (h_Pocketed & BallBit(b)) h_SpotMask |= (uint16_t)BallBit(b);
}

// The argument uses the shot result's layout, so it is shifted to match h_Pocketed: 0x100, the 8,
// clears bit 0x80.
void Game::UnmarkPocketed(uint32_t mask) { h_Pocketed &= ~(mask >> 1); }

// ---- called shots

void Game::GetCalledShot(int* ball, int* pocket) const {
  // The stored call is that of a person. For the computer the sources are tried in order, and the
  // playback test must precede the plan, since g_PlannedShot says nothing about a replayed shot.
  if (!IsComputerShooter()) {
    *ball = h_CalledBall;
    *pocket = h_CalledPocket;
    return;
  }
  *ball = *pocket = -1;
  if (h_GameType == GT_BOWLLIARDS && (h_ShotFlags & 0x8)) return;
  // This answers 0 and 0 rather than -1, so HasCalledShot is true on a computer's break, while
  // IsCalledBallIn stays false because BallBit(0) is 0.
  if (IsBreakShot(*this)) {
    *ball = *pocket = 0;
    return;
  }
  // A playback has no plan: the shot record carries the call the shot was
  // judged by, as the recorder wrote it.
  if (g_Control != nullptr && g_Control->IsPlaybackActive()) {
    *ball = h_CalledBall;
    *pocket = h_CalledPocket;
    return;
  }
  PlannedCall(ball, pocket);
}

void Game::PlannedCall(int* ball, int* pocket) const {
  *ball = *pocket = -1;
  // Entry 0 is the kind of shot and entry 1 the pocket; the kind decides whether entry 2 or 3
  // holds the ball to be pocketed. A plan of 8, 4, 3, 9 calls ball 9 in pocket 4. The kinds that
  // return here leave both answers at -1.
  const int kind = g_PlannedShot[0];
  if ((kind >= 2 && kind <= 4) || kind >= 25) return;
  if ((kind >= 8 && kind <= 10) || (kind >= 20 && kind <= 22))
    *ball = g_PlannedShot[3];
  else if (kind == 23)
    *ball = g_PlannedShot[3] != 0 ? g_PlannedShot[3] : g_PlannedShot[2];
  else
    *ball = g_PlannedShot[2];
  *pocket = g_PlannedShot[1];
}

namespace {
// Fills ball even when it answers false. The callers test it first in their && chains, so ball is
// set before the contact masks are read.
bool CalledBallInCalledPocket(const Game& g, int* ball) {
  int pocket = -1;
  g.GetCalledShot(ball, &pocket);
  if (*ball < 0 || pocket < 0 || pocket > 5) return false;
  return InResultMask(g_ShotResult.pocket_masks[pocket], *ball);
}
}  // namespace

bool Game::IsCalledShotMade() const {
  int ball = -1, pocket = -1;
  GetCalledShot(&ball, &pocket);
  // Without a complete call there is nothing to miss, so this counts as made; use HasCalledShot to
  // tell the two cases apart.
  if (ball < 0 || pocket < 0) return true;
  // A computer's break answers ball 0 in pocket 0: it calls nothing, as a
  // person's break without a call, and is never a miscall.
  if (IsComputerShooter() && IsBreakShot(*this)) return true;
  return pocket <= 5 && InResultMask(g_ShotResult.pocket_masks[pocket], ball);
}

bool Game::HasCalledShot() const {
  int ball = -1, pocket = -1;
  GetCalledShot(&ball, &pocket);
  return ball >= 0 && pocket >= 0;
}

// Takes a mask with ball n at bit n - 1, such as h_Pocketed; a raw mask from the shot result would
// be off by one ball.
bool Game::IsCalledBallIn(uint32_t mask) const {
  int ball = -1, pocket = -1;
  GetCalledShot(&ball, &pocket);
  return ball >= 0 && pocket >= 0 && (mask & BallBit(ball)) != 0;
}

// This and the next two split a made call by how the ball was reached. Here the cue ball struck
// another ball first and never touched the called one.
bool Game::IsCalledCombination() const {
  int ball = -1;
  return CalledBallInCalledPocket(*this, &ball) && ball != g_ShotResult.first_hit &&
         !InResultMask(g_ShotResult.cue_contact_mask, ball);
}

// The cue ball went on to the called ball after striking another one first.
bool Game::IsCalledCarom() const {
  int ball = -1;
  return CalledBallInCalledPocket(*this, &ball) && ball != g_ShotResult.first_hit &&
         InResultMask(g_ShotResult.cue_contact_mask, ball);
}

// The called ball was struck first but also met another object ball.
bool Game::IsCalledKiss() const {
  int ball = -1;
  return CalledBallInCalledPocket(*this, &ball) && ball == g_ShotResult.first_hit &&
         InResultMask(g_ShotResult.object_contact_mask, ball);
}

void Game::SetCalledShot(int ball, int pocket, int promptKind) {
  const int type = QueryGameType();
  const bool designation = InList(promptKind, {1, 5, 10});
  if (type == GT_ONE_POCKET) {
    const int side = SideIndex(*this, h_Shooter);
    h_OnePocket[side] = (uint8_t)pocket;
    // The two sides' pockets add up to 5, so a choice of 2 gives the other side 3 and the reverse.
    h_OnePocket[OtherSide(side)] = (uint8_t)(5 - pocket);
    links::Status().UpdateBallOn();
    return;
  }
  if (type == GT_SNOOKER) {
    // A designation puts the ball number into h_CalledPocket, where GetBallsOn looks first;
    // otherwise the ball is nominated through h_CalledBall. The pocket argument plays no part in
    // snooker.
    if (designation)
      h_CalledPocket = (int8_t)ball;
    else
      NominateBall(ball, 1);
    return;
  }
  if (IsPubGame(type) && InList(promptKind, {3, 8, 12})) {
    const uint32_t group = ball <= 7 ? kLowGroup : kHighGroup;
    // Under this type, naming a group with no ball down on the shot is just a call, and the groups
    // stay as they were.
    if (type == GT_PUB_WORLD && (h_Pocketed & group) == 0) {
      h_CalledBall = (int8_t)ball;
    } else {
      const int shooter = SideIndex(*this, h_Shooter);
      // The owner is always the side with balls 1 to 7, so choosing a high ball gives the low
      // group to the opponent. If side 0 picks the 12, h_GroupOwner becomes 2 and ShooterGroupBits
      // answers 9 to 15 for side 0.
      const int side = ball <= 7 ? shooter : OtherSide(shooter);
      h_GroupOwner = (uint8_t)(1 + side);
    }
    links::Status().UpdateBallOn();
    return;
  }
  if (type == GT_PUB_WORLD && designation) {
    h_CalledPocket = (int8_t)ball;
  } else {
    h_CalledBall = (int8_t)ball;
    h_CalledPocket = (int8_t)pocket;
  }
  links::Status().UpdateBallOn();
}

void Game::ClearCalledShot() {
  // One pocket keeps its choice in h_OnePocket for the whole game, so nothing is reset there. In
  // snooker the reset also drops a designated ball, which shares h_CalledPocket.
  if (QueryGameType() != GT_ONE_POCKET) {
    h_CalledBall = -1;
    h_CalledPocket = -1;
  }
  links::Status().UpdateBallOn();
}

void Game::NominateBall(int ball, int value) {
  h_NominatedFlag = value;
  h_CalledBall = (int8_t)ball;
  links::Status().UpdateBallOn();
}

bool Game::IsCallShotByOption() const {
  const int option = h_RuleOptions.callShot;
  // Option 0 follows the default of the game type, 2 turns call shot on, and 1 turns it off.
  return option == 2 || (option == 0 && CallShotByDefault(QueryGameType()));
}

bool Game::IsCallShotRequired() const {
  const int type = QueryGameType();
  if (type <= 0 || type > 28) return false;
  switch (type) {
    case GT_NINE_BALL:
    case GT_TEN_BALL:
    case GT_SIX_BALL:
      if (h_RuleOptions.variant & 1) return true;
      if (h_RuleOptions.callShot == 2) return true;
      // The type's default applies only with team play or at most two players; the two tests above
      // hold for any number.
      return h_RuleOptions.callShot == 0 && CallShotByDefault(type) &&
             (h_TeamPlay != 0 || h_PlayerCount <= 2);
    case GT_BANK_POOL:
      return !BreakPending(*this) && IsCallShotByOption();
    case GT_COWBOY:
      // At exactly 100 points the shooter must call even when the option is off.
      return !IsBreakShot(*this) && (IsCallShotByOption() || h_Score[SideIndex(*this, h_Shooter)] == 100);
    case 16:
    case 17:
    case 22:
    case 23:
    case 24:
    case 25:
      return false;
    default:
      break;
  }
  if (IsEightBallFamily(type)) {
    if (BreakPending(*this)) return false;
    if (IsCallShotByOption()) return true;
    // Even without call shot, the 8 itself has to be called once the group is down: always for
    // types 18 and 19, for the others only under a nonzero variant.
    return IsGroupCleared() && (type == 18 || type == 19 || h_RuleOptions.variant != 0);
  }
  return IsCallShotByOption();
}

// Tells whether the last shot can still be disputed as a miscall. The general vetoes come first: a
// decided result, a call already held in h_PrevCalledBall, or call shot not in force. After them
// each type asks for evidence that the shot gained something.
bool Game::CanMiscall() const {
  if (h_ResultCode == RC_GAME_OVER && (h_ResultDetail == 0 || h_ResultDetail == 3)) return false;
  if (h_ResultCode >= 2) return false;
  if (h_PrevCalledBall != -1) return false;
  const int type = QueryGameType();
  const int option = h_RuleOptions.callShot;
  if (option == 1) return false;
  if (option == 0 && !CallShotByDefault(type)) return false;
  switch (type) {
    case GT_STRAIGHT_POOL:
      for (int i = 0; i < kMaxPlayers; ++i)
        if (h_Score[i] > h_Undo.h_Score[i] && (!BreakPending(*this) || h_Undo.h_Score[i] >= 0)) return true;
      return false;
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
      return !IsBreakShot(*this) && h_Pocketed != 0;
    case 3:
    case 8:
    case 9:
    case 10:
    case 12:
      return !IsBreakShot(*this) && AnySideScoreRose(*this);
    case GT_BOWLLIARDS: {
      if (h_GameGoal > 0) return true;
      if (h_Shooter == h_Undo.h_Shooter) return false;
      // The turn has passed on, so the score to compare is that of the player who shot, taken from
      // h_Undo, and not that of h_Shooter.
      const int prev = SideIndex(*this, h_Undo.h_Shooter);
      return h_Score[prev] > h_Undo.h_Score[prev];
    }
    default:
      break;
  }
  if (IsEightBallFamily(type)) {
    // These types need the option set to 2; the default of the type is not enough.
    if ((type == 18 || type == 20 || IsPubGame(type)) && option != 2) return false;
    // While the groups are open the mask holds both, so any pocketed ball but the 8 will do.
    return !IsBreakShot(*this) && (h_Pocketed & ShooterGroupBits()) != 0;
  }
  return false;
}

// ---- declarations

void Game::TogglePushOut(bool byUser) {
  if (!IsNineBallFamily()) return;
  if (byUser && (h_Flags & GF_TWO_VISITS)) links::GameProc().ChangeTurn(1, 0, 0, 0);
  // The declaration toggles only while it is available. Flag, result code and banner change
  // together, so a second toggle returns all three to their undeclared state.
  if (h_Flags & GF_PUSH_OUT_AVAILABLE) {
    if (h_Flags & GF_PUSH_OUT_DECLARED) {
      h_Flags &= ~GF_PUSH_OUT_DECLARED;
      h_ResultCode = RC_NONE;
      links::Status().HideStatusBanner();
    } else {
      h_Flags |= GF_PUSH_OUT_DECLARED;
      h_ResultCode = 10;
      links::Status().RefreshStatusBanner();
    }
    links::Status().SetDirty(kStatusAll);
  }
  if (!byUser && g_Control != nullptr) g_Control->NewTurn();
}

bool Game::IsPushOutState() const { return (h_Flags & (GF_TWO_VISITS | GF_PUSH_OUT_AVAILABLE)) != 0; }

// The family test is needed because snooker uses the same flag bits for its own phases, as
// GetBallsOn shows; the flags alone would offer a push-out there.
bool Game::CanPushOut() const { return IsNineBallFamily() && IsPushOutState(); }

bool Game::IsNineBallFamily() const {
  const int type = QueryGameType();
  return type == GT_NINE_BALL || type == GT_TEN_BALL || type == GT_SIX_BALL;
}

void Game::ToggleSafety() {
  const int type = QueryGameType();
  if (type != GT_STRAIGHT_POOL && type != GT_TEN_BALL && type != GT_EIGHT_BALL_WORLD) return;
  if (IsGroupCleared()) return;
  // The break must be over and a call required, since a safety is the alternative to calling a
  // ball.
  if (BreakPending(*this) || !IsCallShotRequired()) return;
  if (h_Flags & GF_SAFETY) {
    h_Flags &= ~GF_SAFETY;
    h_ResultCode = RC_NONE;
    links::Status().HideStatusBanner();
  } else {
    h_Flags |= GF_SAFETY;
    h_ResultCode = RC_SAFETY;
  }
  links::Status().SetDirty(kStatusAll);
}

bool Game::CanDeclareSafety() const {
  const int type = QueryGameType();
  if (BreakPending(*this)) return false;
  if (type == GT_STRAIGHT_POOL || type == GT_TEN_BALL) return IsCallShotRequired();
  if (type == GT_EIGHT_BALL_WORLD) return !IsGroupCleared() && IsCallShotByOption();
  return false;
}

namespace {
bool JumpCueAllowed(int type) { return !InList(type, {15, 20, 22, 26, 27, 28}); }
}  // namespace

void Game::ToggleJumpCue() { SetJumpCue((h_Flags & GF_JUMP_CUE) == 0); }

void Game::SetJumpCue(bool on) {
  // For a barred type the request is ignored in both directions, so the flag can be neither set
  // nor cleared here.
  if (!JumpCueAllowed(QueryGameType())) return;
  if (on)
    h_Flags |= GF_JUMP_CUE;
  else
    h_Flags &= ~GF_JUMP_CUE;
  links::Cues().ChangeTurn();
  links::Shell().MarkFrameChanged();
}

bool Game::CanDesignateBallOn() const {
  // In snooker this flag marks the visit where a colour is due: GetBallsOn then answers the
  // nominated ball, and PointsOnTable adds the colour's value.
  return QueryGameType() == GT_SNOOKER && (h_Flags & GF_PUSH_OUT_AVAILABLE) != 0;
}

bool Game::IsFreeBallAwarded() const {
  return QueryGameType() == GT_SNOOKER && (h_Flags & GF_FREE_BALL) != 0;
}

// ---- eight-ball groups and pub games

bool Game::IsShooterGroupGone() const {
  const uint32_t group = ShooterGroupBits();
  const uint32_t offTable = (uint32_t)g_ShotResult.off_table_mask >> 1;
  // A ball pocketed or driven off on this very shot still counts as present, so the 8 becomes the
  // ball on only after the shot that cleared the group.
  return ((h_StillOnTable | h_Pocketed | offTable) & group) == 0;
}

bool Game::ShooterGroupRemains() const {
  const uint32_t offTable = (uint32_t)g_ShotResult.off_table_mask >> 1;
  // Leaves out h_Pocketed, unlike IsShooterGroupGone: right after the last group ball drops, both
  // answer false.
  return ((h_StillOnTable | offTable) & ShooterGroupBits()) != 0;
}

uint32_t Game::GetShooterGroupMask() const {
  // The free shot is tested first because it opens all of 1 to 15 whatever the state of the group;
  // then a vanished group leaves the 8.
  if (IsPubGame(QueryGameType()) && (h_ShotFlags & kPubFreeShot)) return kAnyPubBall;
  if (IsShooterGroupGone()) return kBlackBall;
  return ShooterGroupBits();
}

bool Game::IsTouchingOwnGroup() const {
  if (!IsPubGame(QueryGameType()) || !(h_ShotFlags & kPubTouching)) return false;
  // Relies on FindTouchingBalls having filled h_TouchingMask; both masks have ball n at bit n - 1.
  return (GetShooterGroupMask() & h_TouchingMask) != 0;
}

namespace {
// Cross corner or cross side: pockets 0-3, 1-2 and 4-5 face each other.
uint32_t OppositePockets(uint32_t pockets) {
  // Pockets 0 and 4, mask 0x11, become pockets 3 and 5, mask 0x28.
  static constexpr int kOpposite[6] = {3, 2, 1, 0, 5, 4};
  uint32_t out = 0;
  for (int p = 0; p < 6; ++p)
    if (pockets & (1u << p)) out |= 1u << kOpposite[p];
  return out;
}
}  // namespace

void Game::ComputeEightBallPockets() {
  // The mask holds six pocket bits for side 0 in the low byte and six for side 1 in the high byte,
  // so 0x3030 allows pockets 4 and 5 to both sides.
  const int variant = h_RuleOptions.variant;
  if (variant == 4) {
    h_NominationMask = 0x3030;
    return;
  }
  if (variant != 1 && variant != 3) {
    // Any pocket, banked or not; an unknown rule locks no one out of the 8.
    h_NominationMask = 0x3f3f;
    return;
  }
  if (h_GroupOwner == 0) {
    h_NominationMask = 0;
    return;
  }
  // Starts from the previous mask, which is what lets a side cleared on an earlier shot find its
  // pocket again.
  uint32_t word = h_NominationMask;
  for (int side = 0; side < 2; ++side) {
    const int shift = 8 * side;
    const uint32_t group = h_GroupOwner == side + 1 ? kLowGroup : kHighGroup;
    bool cleared = true;
    for (int b = 1; b <= 15; ++b)
      if ((group & BallBit(b)) && OnTable(b)) cleared = false;
    uint32_t pockets = 0;
    if (cleared) {
      // The pockets the side's last balls fell into on this shot; a side
      // cleared earlier keeps what it had.
      for (int p = 0; p < 6; ++p)
        if (((uint32_t)g_ShotResult.pocket_masks[p] >> 1) & group) pockets |= 1u << p;
      // Mirroring must come before the fallback to the old value: a kept pocket was mirrored when
      // first stored and would flip back on each later shot.
      if (pockets != 0 && variant == 3) pockets = OppositePockets(pockets);
      if (pockets == 0) pockets = (word >> shift) & 0x3f;
      // The last ball left the table, or the group was already down when
      // it was assigned: no pocket to go by, so one is drawn.
      if (pockets == 0) {
        // The min holds the index at 5 should the product ever reach 6.
        const int p = std::min(5, static_cast<int>(RandomFloatBelowOne() * 6.0f));
        pockets = 1u << p;
      }
    }
    // Replaces only this side's bits. For side 1 with pocket 2, a word of 0x0001 becomes 0x0401; a
    // side with balls left gets 0.
    word = (word & ~(0x7fu << shift)) | pockets << shift;
  }
  h_NominationMask = word;
}

void Game::ComputeNominationMask() {
  const int type = QueryGameType();
  // These types store pockets by side, whereas the pub games below store them by ball group; a
  // reader of h_NominationMask must know which applies.
  if (type == 18 || type == 19 || type == 21) return ComputeEightBallPockets();
  if (!IsPubGame(type)) return;
  const int variant = h_RuleOptions.variant;
  if (variant == 0 || variant == 2) {
    h_NominationMask = 0x3f3f;
    return;
  }
  if (variant == 4) {
    h_NominationMask = 0x3030;
    return;
  }
  // The pockets the groups' balls fell into: the low byte for balls 1-7, the
  // high byte for 9-15.
  uint32_t low = 0, high = 0;
  for (int p = 0; p < 6; ++p) {
    uint32_t mask = 0;
    CountPocketBalls(p, &mask);
    if (mask & kLowGroup) low |= 1u << p;
    if (mask & kHighGroup) high |= 1u << p;
  }
  // With the 3 in pocket 2 and the 11 in pocket 5, low is 0x04 and high is 0x20, giving 0x2004.
  h_NominationMask = low | high << 8;
}

// ---- shot kinds

bool Game::IsCombinationPot(int ball) const {
  // The pot queries from here on classify any pocketed ball without regard to the call, and rule
  // out the break.
  if (IsBreakShot(*this) || !(h_Pocketed & BallBit(ball))) return false;
  return ball != g_ShotResult.first_hit && !InResultMask(g_ShotResult.cue_contact_mask, ball);
}

bool Game::IsCaromPot(int ball) const {
  if (IsBreakShot(*this) || !(h_Pocketed & BallBit(ball))) return false;
  // The ball must be the second one hit and untouched by other object balls, so that the cue ball
  // alone drove it in.
  return ball == g_ShotResult.second_hit && InResultMask(g_ShotResult.cue_contact_mask, ball) &&
         !InResultMask(g_ShotResult.object_contact_mask, ball);
}

bool Game::IsKissPot(int ball) const {
  if (IsBreakShot(*this) || !(h_Pocketed & BallBit(ball))) return false;
  return ball == g_ShotResult.first_hit && InResultMask(g_ShotResult.object_contact_mask, ball);
}

bool Game::IsMassePot(int ball) const {
  if (IsBreakShot(*this) || !(h_Pocketed & BallBit(ball)) || ball != g_ShotResult.first_hit) return false;
  if (h_ShotFlags & GF_JUMP_CUE) return false;
  // The stroke as it was struck: the undo copy is taken just before.
  const GameStroke& s = h_Undo.h_Stroke;
  // Both are minimums: the butt raised at least 20 degrees, in radians here, and side spin of 0.2
  // or more to left or right.
  if (s.buttAngle < kMasseButtAngle || std::fabs(s.englishX) < kMasseEnglish) return false;
  GeometryLink& geometry = links::Geometry();
  // GetHitLimits works on the positions loaded into the geometry, so loading must come first.
  geometry.LoadGameBallPositions();
  double left[2], right[2];
  return geometry.GetHitLimits(0, ball, left, right) != 0;
}

bool Game::IsJumpPot(int ball) const {
  if (IsBreakShot(*this) || !(h_Pocketed & BallBit(ball))) return false;
  return ball == g_ShotResult.first_hit && g_ShotResult.jumped_over != 0;
}

// ---- other rule queries

bool Game::IsThreeFoulLoss(int32_t gameType) const {
  // Option 1 switches the rule off, 0 follows the type's default but not in a ring game, and any
  // other value switches it on.
  switch (h_RuleOptions.threeFoul) {
    case 1:
      return false;
    case 0:
      if (!IsValidGameType(gameType) || !GameRules::ThreeFoulDefault(gameType) || IsRingGame()) return false;
      break;
    default:
      break;
  }
  // True from a streak of 3, so the foul just made must already have been added to it.
  return h_FoulStreak[SideIndex(*this, h_Shooter)] > 2;
}

namespace {
// The first ball hit lay at or beyond the line, or the cue ball crossed the
// line before it hit a ball.
bool LegalFromBehindLine(const Game& g, double lineZ) {
  // The ball's place before the shot decides, hence the undo copy. If no object ball was hit, only
  // the crossing of the line counts.
  const int first = g_ShotResult.first_hit;
  if (first >= 1 && first < kBallDisplayCount && g.h_UndoBallStates[first].d_loc[2] >= lineZ) return true;
  return g_ShotResult.cue_line_before_hit != 0;
}
}  // namespace

bool Game::IsLegalFromKitchen() const {
  if (!(h_ShotFlags & GF_BEHIND_HEAD_STRING)) return true;
  // English Billiards measures from the baulk line, which need not coincide with the head string.
  if (QueryGameType() == GT_ENGLISH_BILLIARDS) return IsLegalFromBaulk();
  return LegalFromBehindLine(*this, -HalfLength() / 2.0);
}

bool Game::IsLegalFromBaulk() const {
  if (!(h_ShotFlags & GF_BEHIND_HEAD_STRING)) return true;
  return LegalFromBehindLine(*this, BaulkLineZ());
}

int Game::PointsOnTable(bool redsAsEight, bool freeBall) const {
  if (QueryGameType() != GT_SNOOKER) return 0;
  // In snooker this flag means only the colours remain. Ball b is worth b + 1, so all six give 2
  // to 7, together 27.
  if (h_Flags & GF_PUSH_OUT_DECLARED) {
    int sum = 0;
    for (int b = 1; b <= 6; ++b)
      if (OnTable(b)) sum += b + 1;
    return sum;
  }
  const int red = redsAsEight ? 8 : 5;
  int points = 27;
  for (int b = 7; b <= LastObjectBall(*this); ++b)
    if (OnTable(b)) points += red;
  // A colour is still due for a red already potted. With redsAsEight and three reds left, this
  // makes 27 + 24 + 7 = 58; freeBall leaves the extra out.
  if (!freeBall && (h_Flags & GF_PUSH_OUT_AVAILABLE)) points += red - 1;
  return points;
}

bool Game::NeedsSnookers(bool freeBall) const {
  const int own = SideIndex(*this, h_Shooter), other = OtherSide(own);
  // Strictly less: trailing by exactly the points left still allows a tie, so no snookers are
  // needed.
  return PointsOnTable(true, freeBall) < h_Score[other] - h_Score[own];
}

int Game::SnookersRequired(bool redsAsEight, int* out) const {
  const int own = SideIndex(*this, h_Shooter), other = OtherSide(own);
  const int points = PointsOnTable(redsAsEight, false);
  // The margin if the shooter takes everything left: 20 points plus 27 against 60 gives -13.
  if (out != nullptr) *out = h_Score[own] + points - h_Score[other];
  const int needed = (h_Score[other] - points - h_Score[own]) / 7;
  return needed < 0 ? 0 : needed;
}

void Game::BeginComputerSnookerTurn(bool flag) {
  (void)flag;
  int balls[kBallDisplayCount];
  int n = 0;
  // A nominated ball is the sole target; failing that, the reds still on the table are offered.
  if (h_CalledBall >= 1) {
    balls[n++] = h_CalledBall;
  } else {
    for (int b = 7; b <= 21 && b <= LastObjectBall(*this); ++b)
      if (OnTable(b)) balls[n++] = b;
  }
  links::Opponent().BeginTurn(balls, n);
}

int Game::GetHandicapSpot(bool second) const {
  if (h_Handicap.kind == 0) return 0;
  const int a = h_Handicap.valueA, b = h_Handicap.valueB;
  const int type = QueryGameType();
  const bool shortGame = (type == GT_BANK_POOL || type == GT_HONOLULU) && h_RuleOptions.variant == 2;
  int d = a + b - (shortGame ? 10 : 16);
  if (d < 0) d = 0;
  // The side with the higher value gets the difference, and on equal values both do. With 10 and 8
  // in a full game d is 2, for the first player only.
  if (a == b || (second ? b > a : a > b)) return d;
  return 0;
}

int Game::GetPlayerGameGoal(bool second) const {
  if (h_Handicap.kind != 4) return GetDefaultGamesGoal();
  // A wrong player count is only logged; the handicap values are still answered.
  if (h_PlayerCount != 2)
    geLogPrintf(g_MessageLogger, 0, 0,
                "Game::GetPlayerGameGoal - Whut Whoa - handicap game that is not 2 player");
  return second ? h_Handicap.valueB : h_Handicap.valueA;
}

bool Game::BallsLeftArea(int area) const {
  GeometryLink& geometry = links::Geometry();
  for (int b = 1; b <= LastObjectBall(*this); ++b) {
    // A ball that has left the table has left the area, wherever it was before.
    if (!OnTable(b)) return true;
    BDEEventOut e{};
    // Walks the ball's recorded events, so one that ran out of the area and came back is caught
    // too. A ball without events is passed over; 0 from either call means an event was delivered.
    if (bde_get_first_event(0, b, &e) != 0) continue;
    do {
      if (!geometry.IsInCrotchArea(e.location[0], e.location[2], area)) return true;
    } while (bde_get_next_event(0, &e) == 0);
  }
  return false;
}

int Game::GetCommonArea() const {
  GeometryLink& geometry = links::Geometry();
  // FindCrotchArea needs the current positions, so they are loaded before the loop.
  geometry.LoadBallPositions();
  int common = -1;
  for (int b = 1; b <= LastObjectBall(*this); ++b) {
    if (!OnTable(b)) continue;
    const int area = geometry.FindCrotchArea(b);
    // A single ball outside any area, or in a second one, settles the answer as -1; an empty table
    // also gives -1, from the initial value.
    if (area < 0 || (common >= 0 && area != common)) return -1;
    common = area;
  }
  return common;
}
