// Ideas that use a cushion or give up the pot: safeties, one-rail kicks, banks,
// kick pots, multi-rail kicks, plain hits, last resorts, push-outs and carom ideas.
#include <cmath>

#include "engine/math/geRandom.h"
#include "opponent/geometry/GeometryMath.h"
#include "opponent/ideas/Ideas.h"

using geo::Dot;
using geo::Mean;
using geo::Unit;

namespace {
const auto& TV() { return Geometry::Tables().table; }
double XMax() { return TV().ballMaxX; }
double ZMax() { return TV().ballMaxZ; }
// The order matters: index r is also handed to the geometry calls, and index 3 must stay the foot
// rail because the footOnly loops start there.
const int32_t kRails[4] = {RAIL_LEFT, RAIL_RIGHT, RAIL_HEAD, RAIL_FOOT};

// Reflects a position in the line that the ball's centre reaches at that rail. With XMax 10, x = 4
// becomes 16 at the right rail and -24 at the left. A kick off one rail then becomes a straight
// shot from the mirrored cue ball.
Vec2 Mirror(const Vec2& p, int32_t rail) {
  switch (rail) {
    case RAIL_LEFT:
      return {-2.0 * XMax() - p.x, p.y};
    case RAIL_RIGHT:
      return {2.0 * XMax() - p.x, p.y};
    case RAIL_HEAD:
      return {p.x, -2.0 * ZMax() - p.y};
    default:
      return {p.x, 2.0 * ZMax() - p.y};
  }
}
bool SideRail(int32_t rail) { return rail == RAIL_LEFT || rail == RAIL_RIGHT; }
// Window edges are directions, not positions, so turning them back only flips the component across
// the rail, without the offset used in Mirror.
void MirrorBack(Window* w, int32_t rail) {
  if (SideRail(rail)) {
    w->first.x = -w->first.x;
    w->second.x = -w->second.x;
  } else {
    w->first.y = -w->first.y;
    w->second.y = -w->second.y;
  }
}
int32_t RandomPocket() {
  int32_t k = static_cast<int32_t>(6.0f * RandomFloat());
  // Guards the case where RandomFloat returns 1 and the product reaches 6.
  return k >= 6 ? 5 : k;
}
bool AnyBallKitchenGame(int32_t t) { return t == 20 || t == 26 || t == 27 || t == 28; }
}  // namespace

// Finds where a path from a to b touches the rail with equal angles, by weighting each ball's
// position with the other's distance from the rail. With X = 10, a = (4,0) and b = (7,9), y is
// (6*9 + 3*0) / 9 = 6. The point is written even when it falls in a pocket mouth and the result is
// false.
bool Ideas::RailContact(const Vec2& a, const Vec2& b, int32_t rail, Vec2* out) const {
  if (SideRail(rail)) {
    const double X = rail == RAIL_LEFT ? -XMax() : XMax();
    const double den = 2.0 * X - b.x - a.x;
    // Zero only when the two distances to the rail cancel, as when both balls lie on its line; out
    // is then left unwritten.
    if (std::fabs(den) < 1e-12) return false;
    out->x = X;
    out->y = ((X - a.x) * b.y + (X - b.x) * a.y) / den;
    // A side rail has a pocket in its middle as well as at its ends, so the contact is bounded on
    // both sides. The head and foot rails below need only the corner limit.
    return std::fabs(out->y) >= TV().sidePocketMouth &&
           std::fabs(out->y) <= TV().length - TV().cornerPocketMouth;
  }
  const double Z = rail == RAIL_HEAD ? -ZMax() : ZMax();
  const double den = 2.0 * Z - b.y - a.y;
  if (std::fabs(den) < 1e-12) return false;
  out->y = Z;
  out->x = ((Z - a.y) * b.x + (Z - b.y) * a.x) / den;
  return std::fabs(out->x) <= TV().width - TV().cornerPocketMouth;
}

// ---- safeties and one-rail kicks

void Ideas::AddSafetyIdeas(const GameSnapshot& snap, int32_t ball) {
  // A negative entry names the same ball but allows only kicks off the foot rail; the direct
  // safeties need a positive one.
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  const uint32_t m = m_Profile.ideas;
  const Vec2 cue = m_Geo->Ball(0);
  // Resets the shared fields of the working record; the aim, quality, shot type and spin still
  // have to be set before a commit.
  auto start = [&]() {
    ShotIdea& r = *m_Current;
    r.pocket = POCKET_NONE;
    r.objectBall = static_cast<uint8_t>(a);
    r.secondBall = 0;
    r.cueBallPosition = cue;
    r.speedSamples = 8;
    r.elevation = 0.0;
    r.factor = 0.0;
    r.distance = m_Geo->BallDistance(0, a);
  };
  auto put = [&](uint8_t t, double s, double v) {
    m_Current->shotType = t;
    m_Current->sideOffset = s;
    m_Current->verticalOffset = v;
    CommitIdea();
  };
  if (ball > 0 && !(m_SearchMode & SEARCH_NO_SAFETIES)) {
    const bool touchGame = snap.gameType == 15 || AnyBallKitchenGame(snap.gameType);
    // A touching ball in these games gets three shots played away from it, then the method
    // returns, so no other safeties or kicks are added.
    if (touchGame && (snap.shotFlags & SNAP_TOUCHING) && Touching(a)) {
      static const double kAway[3][3] = {{0.0, 0.0, -0.1}, {0.6, 0.1, -0.1}, {-0.6, -0.1, -0.1}};
      for (const auto& p : kAway) {
        start();
        Window w;
        m_Geo->OffsetHitWindow(0, a, p[0], 0.01, &w);
        m_Current->aimWindow = w;
        // The bisector points at the ball, so it is reversed to send the cue ball off the other
        // way. aimWindow itself is not reversed.
        m_Current->aimDirection = Unit(Mean(w.first, w.second)) * -1.0;
        m_Current->quality = CutCosine(*m_Current);
        put(IDEA_SAFETY, p[1], p[2]);
      }
      return;
    }
    if (m & (IDEAS_SAFETY | IDEAS_THIN_SAFETY)) {
      start();
      // Aims at an offset from the ball's centre and rates the cut. On failure the record keeps
      // the previous aim, so put must run only after a true result.
      auto at = [&](double offset) {
        Window w;
        if (m_Geo->OffsetHitWindow(0, a, offset, 0.01, &w) != 0) return false;
        m_Current->aimWindow = w;
        SetAimDirection(*m_Current);
        m_Current->quality = CutCosine(*m_Current);
        return true;
      };
      if (m & IDEAS_SAFETY) {
        if (at(0.0)) put(IDEA_SAFETY_DRAW, 0, 0.4), put(IDEA_SAFETY, 0, -0.5);
        if (at(0.35)) put(IDEA_SAFETY, 0.1, 0.4), put(IDEA_SAFETY, 0.1, -0.5);
        if (at(-0.35)) put(IDEA_SAFETY, -0.1, 0.4), put(IDEA_SAFETY, -0.1, -0.5);
      }
      // Thin hits on either side, with side spin of the same sign as the offset.
      if (m & IDEAS_THIN_SAFETY) {
        if (at(0.65)) put(IDEA_SAFETY, 0.2, -0.3);
        if (at(-0.65)) put(IDEA_SAFETY, -0.2, -0.3);
        if (at(0.9)) put(IDEA_SAFETY, 0.3, -0.3);
        if (at(-0.9)) put(IDEA_SAFETY, -0.3, -0.3);
      }
    }
  }
  // Kicks are added while m_Count is below 4, or in any case when the search has safeties turned
  // off.
  if (!(m_Count < 4 || (m_SearchMode & SEARCH_NO_SAFETIES))) return;
  const double offsets[5] = {0.0, 0.3, -0.3, 0.7, -0.7};
  const int32_t nOffsets = (m & IDEAS_THIN_SAFETY) ? 5 : 3;
  const bool sides = !(snap.gameType == 15 && !(m_SearchMode & SEARCH_SNOOKER_SIDE_KICKS));
  for (int32_t r = 0; r < 4; ++r) {
    const int32_t rail = kRails[r];
    if (ball < 0 && rail != RAIL_FOOT) continue;
    for (int32_t o = 0; o < nOffsets; ++o) {
      // The cue ball is moved to its mirror image so that the direct-shot geometry can solve the
      // kick. It must be put back before anything else reads Ball(0), which is why ok is tested
      // only after the second SetBall.
      m_Geo->SetBall(0, Mirror(cue, rail).x, Mirror(cue, rail).y);
      Window w;
      bool ok = m_Geo->OffsetHitWindow(0, a, offsets[o], 0.01, &w) == 0 &&
                m_Geo->IsPathBlockedMirrored(r + 1, 0, a, &w) == 0;
      m_Geo->SetBall(0, cue.x, cue.y);
      if (!ok) continue;
      MirrorBack(&w, rail);
      Vec2 contact;
      // The contact is worked out from the ball centres alone, so each offset on the same rail
      // shares it.
      if (!RailContact(cue, m_Geo->Ball(a), rail, &contact)) continue;
      FillRailIdea(-1, a, w, 0.0);
      // CutCosine reads the aim and cue position that FillRailIdea has just stored, so the quality
      // can only be set after it.
      m_Current->quality = CutCosine(*m_Current);
      m_Current->shotType = IDEA_KICK;
      m_Current->firstRail = static_cast<uint8_t>(rail);
      m_Current->factor = 1.0;
      m_Current->sideOffset = 0.0;
      m_Current->verticalOffset = 0.0;
      m_Current->elevation = 0.0;
      m_Current->speedSamples = 6;
      m_Current->railContact = contact;
      CommitIdea();
      // Four more commits differ only in side spin, so one offset on one rail gives up to five
      // ideas.
      if (sides)
        for (double s : {0.1, -0.1, 0.3, -0.3}) {
          m_Current->sideOffset = s;
          CommitIdea();
        }
    }
  }
}

void Ideas::AddSafetyIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t b = balls[i];
    if (b == 0 || !OnTable(b)) continue;
    // The head string limit applies to positive entries only; negative ones are played off the
    // foot rail.
    if (b > 0 && InKitchen() && snap.gameType != 15 && !KitchenAnyBallGame() && !AboveHeadString(b)) continue;
    AddSafetyIdeas(snap, b);
  }
}

// ---- banks

void Ideas::AddBankIdeas(const GameSnapshot& snap, int32_t ball) {
  (void)snap;
  if (!(m_Profile.ideas & IDEAS_BANK) || ball <= 0 || !m_Geo->OnTable(ball)) return;
  // The cue ball's way to the object ball is the same for each pocket and rail, so it is tested
  // once before the loops.
  if (m_Geo->IsCorridorBlocked(m_Geo->Ball(0), m_Geo->Ball(ball), ball, 1.0)) return;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    for (int32_t r = 0; r < 4; ++r) {
      Vec2 bank, t;
      if (!m_Geo->BankGeometry(ball, k, r, &bank, &t)) continue;
      Window w;
      Vec2 mean;
      if (m_Geo->BankAimWindow(ball, r, k, &w, &mean) != 0) continue;
      ShotIdea& i = *m_Current;
      i.aimWindow = w;
      i.objectDirection = mean;
      SetAimDirection(i);
      // The closer the aim lies to t, the direction returned by BankGeometry, the nearer the
      // quality is to 1.
      i.quality = Dot(i.aimDirection, t);
      i.pocket = static_cast<uint8_t>(k);
      i.objectBall = static_cast<uint8_t>(ball);
      i.secondBall = 0;
      i.cueBallPosition = m_Geo->Ball(0);
      i.railContact = bank;
      // r is the index the geometry calls take; the record stores the rail code instead.
      i.firstRail = static_cast<uint8_t>(kRails[r]);
      i.distance = m_Geo->BallDistance(0, ball);
      i.elevation = 0.0;
      i.speedSamples = 6;
      // Row s of the spins belongs to entry s of kTypes, so both tables must be changed together.
      static const double kSpins[4][2] = {{0, 0}, {0, -0.5}, {0, -0.42}, {0, 0.3}};
      static const uint8_t kTypes[4] = {IDEA_BANK_STUN, IDEA_BANK_STUN, IDEA_BANK_FOLLOW, IDEA_BANK_DRAW};
      for (int32_t s = 0; s < 4; ++s) {
        m_Current->shotType = kTypes[s];
        m_Current->sideOffset = kSpins[s][0];
        m_Current->verticalOffset = kSpins[s][1];
        CommitIdea();
      }
    }
  }
}

// Gathers banks for all the listed balls as candidates, keeps at most limit of them, and turns
// each into up to four ideas.
void Ideas::AddBestBanks(const GameSnapshot& snap, const int32_t* balls, int32_t count, int32_t limit) {
  if (!(m_Profile.ideas & IDEAS_BANK)) return;
  ShotIdea* scratch;
  // Four records per bank covers the first commit and the three spin variants below. The limit is
  // passed by address, so use its value after this call.
  if (!ReserveBulk(4, &limit, &scratch)) return;
  ShotIdea* const end = m_Array + m_Capacity;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t b = balls[i];
    if (b <= 0 || !m_Geo->OnTable(b)) continue;
    if (InKitchen() && snap.gameType != 15 && !KitchenAnyBallGame() && !AboveHeadString(b)) continue;
    NextShot found[2];
    m_Geo->FindBank(b, &found[0], &found[1]);
    for (const NextShot& s : found) {
      // A score of 1000 or more counts as no bank. The second test stops before the scratch
      // records run past the end of m_Array.
      if (s.score >= 1000.0 || scratch >= end) continue;
      // The candidate holds a pointer to the scratch record, which is filled just below. Each
      // candidate therefore needs a record of its own, and scratch moves on even if this one is
      // cut by the truncation.
      InsertCandidate({s.score, s.pocket, b, 0, scratch});
      TruncateCandidates(limit);
      ShotIdea& r = *scratch++;
      r = ShotIdea{};
      r.pocket = static_cast<uint8_t>(s.pocket);
      r.objectBall = static_cast<uint8_t>(b);
      r.aimWindow = s.aimWindow;
      r.cueBallPosition = m_Geo->Ball(0);
      r.aimDirection = s.aimDirection;
      r.quality = s.firstCut;
      r.objectDirection = s.objectDirection;
      r.railContact = s.aimPoint;
      r.firstRail = static_cast<uint8_t>(s.rail < 0 ? 0 : s.rail);
      r.shotType = IDEA_BANK_STUN;
      r.speedSamples = 6;
      r.distance = m_Geo->BallDistance(0, b);
    }
  }
  // The chosen records are copied out before any commit because the scratch space lies in m_Array,
  // where new ideas could overwrite a bank still waiting. n must not exceed kIdeaCandidates.
  ShotIdea kept[kIdeaCandidates];
  const int32_t n = m_CandidateCount < limit ? m_CandidateCount : limit;
  for (int32_t i = 0; i < n; ++i) kept[i] = *m_Candidates[i].idea;
  for (int32_t i = 0; i < n; ++i) {
    *m_Current = kept[i];
    // Commits the plain stun bank as copied; the variants that follow change only type, vertical
    // offset and sample count.
    CommitIdea();
    auto put = [&](uint8_t t, double v, uint8_t samples) {
      m_Current->shotType = t;
      m_Current->verticalOffset = v;
      m_Current->speedSamples = samples;
      CommitIdea();
    };
    put(IDEA_BANK_STUN, -0.5, 8);
    if (m_Profile.ideas & IDEAS_FOLLOW) put(IDEA_BANK_FOLLOW, -0.55, 6);
    if (m_Profile.ideas & IDEAS_DRAW) put(IDEA_BANK_DRAW, 0.4, 6);
  }
}

// ---- kick pots

void Ideas::KickPotRail(int32_t a, int32_t k, const Window& ballWindow, int32_t second, int32_t r) {
  // Solves one pocket and one rail from the mirrored cue ball, in the same way as the kicks in
  // AddSafetyIdeas, and commits two ideas on success.
  const int32_t rail = kRails[r];
  const Vec2 cue = m_Geo->Ball(0);
  const Vec2 mc = Mirror(cue, rail);
  m_Geo->SetBall(0, mc.x, mc.y);
  double cut;
  Window w;
  Vec2 od;
  const bool ok =
      m_Geo->CueAimWindowViaCushion(a, ballWindow, Unit(m_Geo->Ball(a) - mc), &cut, &w, &od, r) == 0;
  // Restored before the early return, otherwise a failed rail would leave the cue ball at its
  // mirror image for all later calls.
  m_Geo->SetBall(0, cue.x, cue.y);
  if (!ok) return;
  Vec2 contact;
  if (!RailContact(cue, m_Geo->Ball(a), rail, &contact)) return;
  MirrorBack(&w, rail);
  FillRailIdea(k, a, w, cut);
  ShotIdea& i = *m_Current;
  i.shotType = IDEA_KICK_POT;
  i.firstRail = static_cast<uint8_t>(rail);
  i.secondBall = static_cast<uint8_t>(second);
  i.factor = 3.0;
  i.sideOffset = 0.0;
  i.verticalOffset = 0.0;
  i.elevation = 0.0;
  i.speedSamples = rail == RAIL_FOOT ? 5 : 2;
  i.railContact = contact;
  // The ghost ball's centre sits 2 behind the object ball, where the cue ball must arrive. Quality
  // then replaces the cut passed above with the cosine between the run from rail to ghost and the
  // object ball's direction: 60 degrees apart gives 0.5.
  const Vec2 ghost = m_Geo->Ball(a) - i.objectDirection * 2.0;
  i.quality = std::fabs(Dot(Unit(ghost - contact), i.objectDirection));
  CommitIdea();
  m_Current->verticalOffset = -0.5;
  m_Current->speedSamples = 2;
  CommitIdea();
}

void Ideas::AddKickPotIdeas(int32_t ball, int32_t pocket, const Window& ballWindow, int32_t second,
                            bool footOnly) {
  if (!(m_Profile.ideas & IDEAS_KICK_POT)) return;
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  // Index 3 in kRails is the foot rail, so footOnly runs just that one.
  for (int32_t r = footOnly ? 3 : 0; r < 4; ++r) KickPotRail(a, pocket, ballWindow, second, r);
}

void Ideas::AddKickPotIdeasAll(int32_t ball) {
  if (!(m_Profile.ideas & IDEAS_KICK_POT)) return;
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  for (int32_t k = 0; k < POCKET_COUNT; ++k)
    if (m_Geo->PocketOpen(a, k)) AddKickPotIdeas(a, k, m_Geo->PocketWindow(a, k), 0, ball < 0);
}

void Ideas::AddKickPotIdeasForList(const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (balls[i] != 0 && OnTable(balls[i])) AddKickPotIdeasAll(balls[i]);
}

// Ball a is kicked into ball i, which goes to pocket j. The window for a towards i takes the place
// of the pocket window in AddKickPotIdeas, so the same rail solver serves both.
void Ideas::AddKickViaBallIdeas(const GameSnapshot& snap, int32_t ball) {
  if (!(m_Profile.ideas & IDEAS_KICK_THROUGH_BALL) || !(m_Profile.ideas & IDEAS_KICK_POT)) return;
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  const bool eight = snap.gameType == 18 || snap.gameType == 19 || snap.gameType == 20 ||
                     snap.gameType == 21 || snap.gameType >= 26;
  for (int32_t i = 1; i < snap.ballCount && i < kGeometryBalls; ++i) {
    // In the games covered by eight, ball i must have its bit set in m_GroupMask; in others any
    // ball on the table but a will do.
    if (i == a || !m_Geo->OnTable(i) || (eight && !(m_GroupMask & (1 << i)))) continue;
    for (int32_t j = 0; j < POCKET_COUNT; ++j) {
      if (!m_Geo->PocketOpen(i, j)) continue;
      Vec2 d, p;
      m_Geo->BallToBallDirection(a, i, &d);
      m_Geo->BallToPocket(i, j, &p);
      // A negative product means i would have to leave at more than 90 degrees from the line of
      // the hit, which a collision cannot give.
      if (Dot(d, p) < 0.0) continue;
      Window aim;
      Vec2 od;
      if (m_Geo->GhostAimWindow(a, i, m_Geo->PocketWindow(i, j), &aim, &od) != 0) continue;
      if (m_Geo->IsPathBlocked(a, i, &aim) != 0) continue;
      AddKickPotIdeas(a, j, aim, 0, ball < 0);
    }
  }
}

void Ideas::AddKickViaBallIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (balls[i] != 0 && OnTable(balls[i])) AddKickViaBallIdeas(snap, balls[i]);
}

// ---- multi-rail kicks

int32_t Ideas::IsKickPathBlocked(const GameSnapshot& snap, const Vec2& from, const Vec2& to, double spread) {
  // Tests a corridor that widens along the way: 2 to each side at the start and 2 + spread at the
  // end. Over a length of 20 with spread 1, a ball 10 along blocks when it is less than 2.5 from
  // the line. The target ball is not exempt, so callers check the last leg with IsCorridorBlocked.
  const Vec2 d = to - from;
  const double length = std::sqrt(geo::Len2(d));
  if (length <= 0.0) return 0;
  const Vec2 u = d * (1.0 / length);
  for (int32_t i = 1; i < snap.ballCount && i < kGeometryBalls; ++i) {
    if (!m_Geo->OnTable(i)) continue;
    const Vec2 r = m_Geo->Ball(i) - from;
    const double along = Dot(u, r), across = std::fabs(geo::Cross(u, r));
    if (along > 0.0 && along <= length + 1.0 && across < 2.0 + along * spread / length) {
      // Set only when something blocks; a clear path leaves the earlier value.
      m_BlockingBall = i;
      return 1;
    }
  }
  return 0;
}

namespace {
double RailLine(int32_t rail) {
  switch (rail) {
    case RAIL_LEFT:
      return -XMax();
    case RAIL_RIGHT:
      return XMax();
    case RAIL_HEAD:
      return -ZMax();
    default:
      return ZMax();
  }
}
// Where the line from c to t crosses the rail line; false when nearly parallel.
bool CrossRail(const Vec2& c, const Vec2& t, int32_t rail, Vec2* out) {
  const double v = RailLine(rail);
  if (SideRail(rail)) {
    // The line is treated as endless, so the crossing may lie beyond t or the rail's ends;
    // ContactUsable later checks its place along the rail.
    const double den = t.x - c.x;
    if (std::fabs(den) < 0.001) return false;
    *out = {v, c.y + (v - c.x) * (t.y - c.y) / den};
  } else {
    const double den = t.y - c.y;
    if (std::fabs(den) < 0.001) return false;
    *out = {c.x + (v - c.y) * (t.x - c.x) / den, v};
  }
  return true;
}
// Usability of a contact: first/middle contacts keep clear of the mouths by more.
bool ContactUsable(const Vec2& p, int32_t rail, bool last) {
  const double side = TV().sidePocketMouth, corner = TV().cornerPocketMouth;
  if (SideRail(rail)) {
    const double z = std::fabs(p.y);
    // The last contact may come within half a mouth of a pocket. With a side mouth of 4 it needs
    // to be 2 from the middle, while an earlier contact needs 4.
    return last ? (z >= side / 2 && z <= TV().length - corner / 2) : (z >= side && z <= TV().length - corner);
  }
  const double x = std::fabs(p.x);
  return last ? x <= TV().width - corner / 2 : x <= TV().width - corner;
}
// These are rail codes passed straight to Mirror, not indices into kRails. Two-rail kicks use the
// first two of each row, three-rail kicks all three.
const int32_t kSequences[8][3] = {{0, 4, 1}, {0, 5, 1}, {1, 4, 0}, {1, 5, 0},
                                  {4, 0, 5}, {4, 1, 5}, {5, 0, 4}, {5, 1, 4}};
}  // namespace

// Unfolds the path by mirroring the ball in the second rail, then in the first. With XMax 10, ZMax
// 20, the cue ball at (0,0) and the ball at (-5,15), right then foot gives the image (25,25), so
// P1 is (10,10) and P2 is (0,20). m_RailPoints can be overwritten even when the result is false.
bool Ideas::SolveTwoRails(int32_t ball, int32_t first, int32_t second) {
  const Vec2 c = m_Geo->Ball(0), b = m_Geo->Ball(ball);
  const Vec2 image = Mirror(Mirror(b, second), first);
  if (!CrossRail(c, image, first, &m_RailPoints[0])) return false;
  // Folded back: the line from P1 to B's image in the second rail.
  if (!CrossRail(m_RailPoints[0], Mirror(b, second), second, &m_RailPoints[1])) return false;
  return ContactUsable(m_RailPoints[0], first, false) && ContactUsable(m_RailPoints[1], second, true);
}

bool Ideas::SolveThreeRails(int32_t ball, int32_t first, int32_t second, int32_t third) {
  const Vec2 c = m_Geo->Ball(0), b = m_Geo->Ball(ball);
  // The images are built from the last rail back to the first, then used in the opposite order:
  // each leg aims at the image that still has its remaining rails folded in.
  const Vec2 i3 = Mirror(b, third), i2 = Mirror(i3, second), i1 = Mirror(i2, first);
  if (!CrossRail(c, i1, first, &m_RailPoints[0])) return false;
  if (!CrossRail(m_RailPoints[0], i2, second, &m_RailPoints[1])) return false;
  if (!CrossRail(m_RailPoints[1], i3, third, &m_RailPoints[2])) return false;
  return ContactUsable(m_RailPoints[0], first, false) && ContactUsable(m_RailPoints[1], second, false) &&
         ContactUsable(m_RailPoints[2], third, true);
}

bool Ideas::IsRailPointUsable(const Vec2& p) const {
  const double side = TV().sidePocketMouth, corner = TV().cornerPocketMouth;
  // End rails are recognised by y lying on their line; any other point is judged as one on a side
  // rail.
  if (std::fabs(std::fabs(p.y) - ZMax()) < 1e-9) return std::fabs(p.x) < TV().width - corner;
  return std::fabs(p.y) > side && std::fabs(p.y) < TV().length - corner;
}

namespace {
// P1 moved along its rail towards P2 by a tenth of its distance from the cue ball.
Vec2 Shifted(const Vec2& p1, const Vec2& p2, const Vec2& c, int32_t rail) {
  // The distance is measured square to the rail, so a P1 that is 10 away from the cue ball in that
  // direction moves by 1.
  Vec2 m = p1;
  if (SideRail(rail))
    m.y += 0.1 * (p2.y - p1.y > 0 ? 1.0 : -1.0) * std::fabs(p1.x - c.x);
  else
    m.x += 0.1 * (p2.x - p1.x > 0 ? 1.0 : -1.0) * std::fabs(p1.y - c.y);
  return m;
}
}  // namespace

// The sign of ball is dropped, so a negative entry is not limited to the foot rail here. Each
// usable sequence gives up to seven ideas.
void Ideas::AddTwoRailKicks(const GameSnapshot& snap, int32_t ball) {
  const int32_t d = ball < 0 ? -ball : ball;
  if (d <= 0 || !m_Geo->OnTable(d)) return;
  const Vec2 c = m_Geo->Ball(0), b = m_Geo->Ball(d);
  for (const auto& seq : kSequences) {
    if (!SolveTwoRails(d, seq[0], seq[1])) continue;
    // Copied because the next solve writes over m_RailPoints.
    const Vec2 p1 = m_RailPoints[0], p2 = m_RailPoints[1];
    if (IsKickPathBlocked(snap, c, p1, 1.0) || IsKickPathBlocked(snap, p1, p2, 1.0) ||
        m_Geo->IsCorridorBlocked(p2, b, d, 1.0))
      continue;
    ShotIdea& r = *m_Current;
    r.aimDirection = Unit(p1 - c);
    r.pocket = POCKET_NONE;
    r.objectBall = static_cast<uint8_t>(d);
    r.secondBall = 0;
    r.cueBallPosition = c;
    r.speedSamples = 5;
    r.shotType = IDEA_KICK_TWO_RAIL;
    r.firstRail = static_cast<uint8_t>(seq[0]);
    r.secondRail = static_cast<uint8_t>(seq[1]);
    r.sideOffset = r.verticalOffset = r.elevation = 0.0;
    r.railContact = p1;
    // This field carries the second contact rather than a window edge, so SetAimDirection must not
    // be run on such a record; the direction comes from P1 instead.
    r.aimWindow.second = p2;
    r.distance = m_Geo->BallDistance(0, d);
    CommitIdea();
    for (double s : {0.0, 0.1, -0.1, 0.4, -0.4}) {
      m_Current->sideOffset = s;
      m_Current->verticalOffset = -0.5;
      CommitIdea();
    }
    // One more try strikes the first rail slightly nearer to P2. The move can slide the point into
    // a pocket mouth, so it is tested again.
    const Vec2 moved = Shifted(p1, p2, c, seq[0]);
    if (IsRailPointUsable(moved)) {
      m_Current->railContact = moved;
      m_Current->aimDirection = Unit(moved - c);
      m_Current->sideOffset = 0.0;
      m_Current->verticalOffset = -0.5;
      CommitIdea();
    }
  }
}

void Ideas::AddThreeRailKicks(const GameSnapshot& snap, int32_t ball) {
  const int32_t d = ball < 0 ? -ball : ball;
  if (d <= 0 || !m_Geo->OnTable(d)) return;
  const Vec2 c = m_Geo->Ball(0), b = m_Geo->Ball(d);
  for (const auto& seq : kSequences) {
    if (!SolveThreeRails(d, seq[0], seq[1], seq[2])) continue;
    const Vec2 p1 = m_RailPoints[0], p2 = m_RailPoints[1], p3 = m_RailPoints[2];
    if (IsKickPathBlocked(snap, c, p1, 1.0) || IsKickPathBlocked(snap, p1, p2, 1.0) ||
        IsKickPathBlocked(snap, p2, p3, 1.0) || m_Geo->IsCorridorBlocked(p3, b, d, 1.0))
      continue;
    ShotIdea& r = *m_Current;
    r.aimDirection = Unit(p1 - c);
    r.pocket = POCKET_NONE;
    r.objectBall = static_cast<uint8_t>(d);
    r.secondBall = 0;
    r.cueBallPosition = c;
    r.speedSamples = 5;
    r.shotType = IDEA_KICK_THREE_RAIL;
    r.firstRail = static_cast<uint8_t>(seq[0]);
    r.secondRail = static_cast<uint8_t>(seq[1]);
    r.thirdRail = static_cast<uint8_t>(seq[2]);
    r.sideOffset = r.verticalOffset = 0.0;
    // Only the first commit has this slight elevation; it is cleared before the spin variants.
    r.elevation = 0.05;
    r.railContact = p1;
    // Both window fields hold contacts here: second is P2 and first is P3.
    r.aimWindow.second = p2;
    r.aimWindow.first = p3;
    r.distance = m_Geo->BallDistance(0, d);
    CommitIdea();
    m_Current->elevation = 0.0;
    for (double s : {0.0, -0.12, 0.12}) {
      m_Current->sideOffset = s;
      m_Current->verticalOffset = -0.5;
      CommitIdea();
    }
    const Vec2 moved = Shifted(p1, p2, c, seq[0]);
    if (IsRailPointUsable(moved)) {
      m_Current->railContact = moved;
      m_Current->aimDirection = Unit(moved - c);
      m_Current->sideOffset = 0.0;
      m_Current->verticalOffset = -0.5;
      CommitIdea();
    }
  }
}

void Ideas::AddTwoRailKicksForList(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (balls[i] != 0 && OnTable(balls[i])) AddTwoRailKicks(snap, balls[i]);
}

void Ideas::AddThreeRailKicksForList(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (balls[i] != 0 && OnTable(balls[i])) AddThreeRailKicks(snap, balls[i]);
}

// ---- hits, last resorts, push-outs

void Ideas::AddKickHits(int32_t ball, bool footOnly) {
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  const Vec2 cue = m_Geo->Ball(0);
  for (int32_t r = footOnly ? 3 : 0; r < 4; ++r) {
    const int32_t rail = kRails[r];
    const Vec2 mc = Mirror(cue, rail);
    m_Geo->SetBall(0, mc.x, mc.y);
    Window w;
    const bool ok = m_Geo->GetHitLimits(0, a, &w) == 0 && m_Geo->IsPathBlockedMirrored(r + 1, 0, a, &w) == 0;
    m_Geo->SetBall(0, cue.x, cue.y);
    if (!ok) continue;
    // A contact in a pocket mouth is still accepted, since RailContact has written the point by
    // then. Only the case with a zero divisor, where contact is unset, is skipped.
    Vec2 contact;
    // A path with no contact point gives no idea.
    if (!RailContact(cue, m_Geo->Ball(a), rail, &contact) &&
        (SideRail(rail) ? std::fabs(2.0 * RailLine(rail) - m_Geo->Ball(a).x - cue.x)
                        : std::fabs(2.0 * RailLine(rail) - m_Geo->Ball(a).y - cue.y)) < 1e-12)
      continue;
    MirrorBack(&w, rail);
    FillRailIdea(-1, a, w, 1.0);
    ShotIdea& i = *m_Current;
    i.shotType = IDEA_KICK_HIT;
    i.firstRail = static_cast<uint8_t>(rail);
    i.pocket = static_cast<uint8_t>(rail == RAIL_FOOT ? POCKET_NONE : RandomPocket());
    i.factor = 1.0;
    i.sideOffset = i.verticalOffset = i.elevation = 0.0;
    i.speedSamples = 1;
    i.railContact = contact;
    // Replaces the window's bisector from FillRailIdea with the direct line to the rail contact.
    i.aimDirection = Unit(contact - cue);
    CommitIdea();
    m_Current->verticalOffset = -0.5;
    CommitIdea();
  }
}

// Adds a single idea, and only when GetHitLimits finds a direct hit; AddLastResorts calls it
// first.
void Ideas::AddHitClear(int32_t ball) {
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  Window w;
  if (m_Geo->GetHitLimits(0, a, &w) != 0) return;
  FillRailIdea(-1, a, w, 0.0);
  ShotIdea& i = *m_Current;
  i.shotType = IDEA_HIT_CLEAR;
  i.pocket = static_cast<uint8_t>(RandomPocket());
  i.sideOffset = i.verticalOffset = i.elevation = 0.0;
  i.factor = 2.0;
  i.speedSamples = 1;
  CommitIdea();
}

// Goes on whatever GetHitLimits returns, so a ball on the table yields two ideas here, the second
// with another type and vertical offset.
void Ideas::AddHit(int32_t ball) {
  const int32_t a = ball < 0 ? -ball : ball;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  Window w;
  m_Geo->GetHitLimits(0, a, &w);
  FillRailIdea(-1, a, w, 0.0);
  ShotIdea& i = *m_Current;
  i.shotType = IDEA_HIT;
  i.pocket = static_cast<uint8_t>(RandomPocket());
  i.sideOffset = i.verticalOffset = i.elevation = 0.0;
  i.factor = 1.0;
  i.speedSamples = 1;
  CommitIdea();
  m_Current->shotType = IDEA_HIT_CLEAR;
  m_Current->verticalOffset = -0.5;
  CommitIdea();
}

// The order counts: direct hits come first, kicks are tried only if m_Count is still zero after
// them, and AddHit then runs for each listed ball on the table without the kitchen limit.
void Ideas::AddLastResorts(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  const bool anyBall = snap.gameType == 15 || KitchenAnyBallGame();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t b = balls[i];
    if (b == 0 || !OnTable(b)) continue;
    if (InKitchen() && !anyBall && !AboveHeadString(b)) continue;
    AddHitClear(b);
  }
  if (m_Count == 0)
    for (int32_t i = 0; i < count; ++i)
      if (balls[i] != 0 && OnTable(balls[i])) AddKickHits(balls[i], false);
  for (int32_t i = 0; i < count; ++i)
    if (balls[i] != 0 && OnTable(balls[i])) AddHit(balls[i]);
}

void Ideas::AddPushOuts() {
  // Degrees from the x axis, so 90 gives (0,1). The first twelve go round the circle in steps of
  // 30, the next four add the diagonals, and the last eight fill in from 70 to 85 on both sides of
  // the axis.
  static const double kAngles[24] = {90, 0,   -90, 180,  60, -60, 120, -120, 30, -30, 150, -150,
                                     45, -45, 135, -135, 70, -70, 75,  -75,  80, -80, 85,  -85};
  for (double deg : kAngles) {
    ShotIdea& i = *m_Current;
    // Clears the whole record, so no spin, rail or elevation from an earlier idea remains.
    i = ShotIdea{};
    i.shotType = IDEA_PUSH_OUT;
    // No pocket, and the ball on as the object ball, not what the last record held.
    i.pocket = POCKET_NONE;
    i.objectBall = static_cast<uint8_t>(m_BallOn);
    i.cueBallPosition = m_Geo->Ball(0);
    i.aimDirection = {std::cos(deg * M_PI / 180.0), std::sin(deg * M_PI / 180.0)};
    i.speedSamples = 16;
    CommitIdea();
  }
}

// ---- carom games

void Ideas::AddCaromIdeas(const GameSnapshot& snap, int32_t a, int32_t type) {
  (void)snap;
  if (a <= 0 || !m_Geo->OnTable(a)) return;
  // One vertical offset serves all the ideas of a type: 0.45 for draw, -0.5 for follow and 0
  // otherwise.
  const double v = type == IDEA_CAROM_DRAW ? 0.45 : (type == IDEA_CAROM_FOLLOW ? -0.5 : 0.0);
  ShotIdea& r = *m_Current;
  r.pocket = POCKET_NONE;
  r.objectBall = static_cast<uint8_t>(a);
  r.secondBall = 0;
  r.cueBallPosition = m_Geo->Ball(0);
  r.elevation = 0.0;
  r.speedSamples = 8;
  r.distance = m_Geo->BallDistance(0, a);
  r.shotType = static_cast<uint8_t>(type);
  auto put = [&](double s, double vert) {
    m_Current->sideOffset = s;
    m_Current->verticalOffset = vert;
    CommitIdea();
  };
  // A false result leaves the previous aim in the record, so callers must skip their puts.
  auto at = [&](double offset) {
    Window w;
    if (m_Geo->OffsetHitWindow(0, a, offset, 0.01, &w) != 0) return false;
    m_Current->aimWindow = w;
    SetAimDirection(*m_Current);
    m_Current->quality = CutCosine(*m_Current);
    return true;
  };
  if (at(0.0)) {
    // Head-on stun gets two ideas without side spin; the other types get the plain one and four
    // with side.
    if (type == IDEA_CAROM_STUN) {
      put(0, 0), put(0, -0.5);
    } else {
      put(0, v);
      for (double s : {0.15, -0.15, 0.3, -0.3}) put(s, v);
    }
  }
  // Offsets grow by 0.08 on alternating sides, so step 3 tries 0.24 and -0.24 and step 10 ends at
  // 0.8. Each reachable offset adds five ideas, at most 100 for the loop.
  for (int32_t step = 1; step <= 10; ++step) {
    for (double sign : {1.0, -1.0}) {
      if (!at(sign * 0.08 * step)) continue;
      put(0, v);
      for (double s : {0.15, -0.15, 0.3, -0.3}) put(s, v);
    }
  }
}
