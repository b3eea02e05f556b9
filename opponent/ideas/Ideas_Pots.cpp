// Record filling, aims and the pot, jump and massé generators.
#include <cmath>

#include "opponent/geometry/GeometryMath.h"
#include "opponent/ideas/Ideas.h"

using geo::Dot;
using geo::Mean;
using geo::Unit;

namespace {
constexpr double kDeg = M_PI / 180.0;
}

// The window's edges are directions, so their sum points along the bisector: edges (1,0) and (0,1)
// give about (0.707, 0.707). aimWindow must be set first.
void Ideas::SetAimDirection(ShotIdea& idea) {
  idea.aimDirection = Unit(idea.aimWindow.first + idea.aimWindow.second);
}

// Fills the shared working record m_Current but commits nothing. Shot type, spin offsets,
// elevation, secondBall and rails keep what they held, so a caller sets the ones it needs before
// CommitIdea.
void Ideas::FillPotIdea(int32_t pocket, int32_t ball, const Window& aim, double quality,
                        const Vec2& objectDir) {
  ShotIdea& r = *m_Current;
  r.pocket = static_cast<uint8_t>(pocket);
  r.objectBall = static_cast<uint8_t>(ball);
  r.aimWindow = aim;
  r.cueBallPosition = m_Geo->Ball(0);
  r.speedSamples = 8;
  r.quality = quality;
  r.objectDirection = objectDir;
  SetAimDirection(r);
  r.distance = std::sqrt(geo::Len2(m_Geo->Ball(ball) - m_Geo->Ball(0)));
}

// A negative pocket means the idea has no pocket: objectDirection stays zero and POCKET_NONE is
// stored.
void Ideas::FillRailIdea(int32_t pocket, int32_t ball, const Window& aim, double quality) {
  Vec2 od{0.0, 0.0};
  if (pocket >= 0 && pocket < POCKET_COUNT) {
    const Window& w = m_Geo->PocketWindow(ball, pocket);
    od = Unit(w.first + w.second);
  }
  FillPotIdea(pocket < 0 ? POCKET_NONE : pocket, ball, aim, quality, od);
}

// Cosine of the cut, taken from the cue ball's centre at the moment of contact. It reads
// cueBallPosition, objectBall and a unit aimDirection, so fill those first. With the ball 10 ahead
// and 1 to the side, along is 10, d2 is 1, contact lies 8.27 ahead and the result is 0.866, a 30
// degree cut.
double Ideas::CutCosine(const ShotIdea& idea) const {
  const Vec2 c = idea.cueBallPosition, b = m_Geo->Ball(idea.objectBall);
  const Vec2 u = idea.aimDirection;
  const Vec2 r = b - c;
  const double along = Dot(r, u);
  const double d2 = geo::Len2(r) - along * along;
  Vec2 contact;
  // Centres 2 apart mean touching balls, so d2 up to 4 is a hit. Beyond that the root would be
  // negative; the nearest point on the line is used and the cosine comes out as 0.
  if (d2 <= 4.0)
    contact = c + u * (along - std::sqrt(4.0 - d2));
  else
    contact = c + u * along;
  return Dot(u, Unit(b - contact));
}

namespace {
struct Spin {
  uint8_t type;
  double side, vertical;
  uint8_t samples;
};
}  // namespace

// Works in two passes: first it collects the parts of the pocket window that can be aimed at, then
// it commits a set of spins for each part.
void Ideas::AddPotIdeas(int32_t ball, int32_t pocket) {
  if (ball <= 0 || pocket < 0 || pocket >= POCKET_COUNT || !m_Geo->OnTable(ball)) return;
  if (!m_Geo->PocketOpen(ball, pocket)) return;
  const Window whole = m_Geo->PocketWindow(ball, pocket);
  const Vec2 dir = Unit(m_Geo->Ball(ball) - m_Geo->Ball(0));
  // Seven slots hold the whole window plus at most three pairs of narrower ones.
  Window aims[7];
  double cuts[7];
  int32_t n = 0;
  auto test = [&](const Window& w) {
    double cut;
    Window aim;
    Vec2 od;
    if (m_Geo->CueAimWindow(ball, w, dir, &cut, &aim, &od) != 0) return;
    if (cut > 0.01 && n < 7) {
      aims[n] = w;
      cuts[n] = cut;
      ++n;
    }
  };
  test(whole);
  const double d = m_Geo->BallPocketDistance(ball, pocket);
  // Close balls also get aims at either side of the pocket. At a distance of 6, m is 2, so up to
  // five windows are tested.
  if (d < 9.0) {
    const int32_t m = d < 5.0 ? 3 : (d < 7.0 ? 2 : 1);
    // Each pair keeps one edge and pulls the other towards it. In a narrow window the moved edge
    // ends about 1/3, then 1/5, then 1/9 of the angle from the kept one.
    double v = 0.5;
    for (int32_t i = 0; i < m; ++i, v *= 0.5) {
      test({whole.first, Unit(whole.first + whole.second * v)});
      test({Unit(whole.first * v + whole.second), whole.second});
    }
  }
  const uint32_t mask = m_Profile.ideas;
  const bool side = mask & IDEAS_SIDE, strongSide = mask & IDEAS_STRONG_SIDE;
  for (int32_t a = 0; a < n; ++a) {
    // The cue ball's aim window for this sub-window of the pocket.
    double cut;
    Window aim;
    Vec2 od;
    // Only the sub-window and its cut were stored, so the aim is worked out again. The result code
    // needs no check because the same arguments passed in test.
    m_Geo->CueAimWindow(ball, aims[a], dir, &cut, &aim, &od);
    m_Geo->ObjectBallDirection(0, ball, aim, &od);
    FillPotIdea(pocket, ball, aim, cuts[a], od);
    ShotIdea& r = *m_Current;
    r.elevation = 0.0;
    // Sets every spin field on each call, so nothing carries over from the previous variant; aim
    // and pocket stay as FillPotIdea left them.
    auto put = [&](uint8_t type, double s, double v, uint8_t samples) {
      m_Current->shotType = type;
      m_Current->sideOffset = s;
      m_Current->verticalOffset = v;
      m_Current->speedSamples = samples;
      m_Current->elevation = 0.0;
      CommitIdea();
    };
    (void)r;
    // These two are made whatever the profile. With all the idea bits set a window yields 29
    // ideas, so seven windows give 203. Negative vertical offsets go with follow, positive ones
    // with draw.
    put(IDEA_POT_STUN, 0, 0, 10);
    put(IDEA_POT_STUN, 0, -0.5, 10);
    if (side) put(IDEA_POT_STUN, 0.2, 0, 8), put(IDEA_POT_STUN, -0.2, 0, 8);
    if (mask & IDEAS_STUN_DRAW) put(IDEA_POT_STUN, 0, 0.42, 4);
    if (strongSide) put(IDEA_POT_STUN, 0.42, 0, 8), put(IDEA_POT_STUN, -0.42, 0, 8);
    if (mask & IDEAS_FOLLOW) {
      put(IDEA_POT_FOLLOW, 0, -0.15, 8), put(IDEA_POT_FOLLOW, 0, -0.3, 8);
      if (side)
        put(IDEA_POT_FOLLOW, 0.2, -0.15, 8), put(IDEA_POT_FOLLOW, -0.2, -0.15, 8),
            put(IDEA_POT_FOLLOW, 0.2, -0.3, 8), put(IDEA_POT_FOLLOW, -0.2, -0.3, 8);
    }
    if (mask & IDEAS_STRONG_FOLLOW) {
      put(IDEA_POT_FOLLOW, 0, -0.55, 4);
      if (side) put(IDEA_POT_FOLLOW, 0.18, -0.4, 4), put(IDEA_POT_FOLLOW, -0.18, -0.4, 4);
      if (strongSide) put(IDEA_POT_FOLLOW, 0.3, -0.35, 4), put(IDEA_POT_FOLLOW, -0.3, -0.35, 4);
    }
    if (mask & IDEAS_DRAW) {
      put(IDEA_POT_DRAW, 0, 0.15, 8), put(IDEA_POT_DRAW, 0, 0.3, 8);
      if (side)
        put(IDEA_POT_DRAW, 0.2, 0.15, 8), put(IDEA_POT_DRAW, -0.2, 0.15, 8), put(IDEA_POT_DRAW, 0.2, 0.3, 8),
            put(IDEA_POT_DRAW, -0.2, 0.3, 8);
    }
    if (mask & IDEAS_STRONG_DRAW) {
      put(IDEA_POT_DRAW, 0, 0.55, 8);
      if (side) put(IDEA_POT_DRAW, 0.18, 0.4, 8), put(IDEA_POT_DRAW, -0.18, 0.4, 8);
      if (strongSide) put(IDEA_POT_DRAW, 0.3, 0.35, 8), put(IDEA_POT_DRAW, -0.3, 0.35, 8);
    }
  }
}

namespace {
// The pot of the ball's whole window when its path is blocked by at least one ball;
// the cut of the ghost-ball aim in *cut.
bool BlockedPot(Geometry* g, int32_t ball, int32_t k, Window* aim, Vec2* od, double* cut) {
  const Vec2 dir = Unit(g->Ball(ball) - g->Ball(0));
  // Collecting is on for this one call and must be off again before any return. Only the blocker
  // count is used; a, o and c are dropped.
  g->SetCollectBlockers(true);
  Window a;
  Vec2 o;
  double c;
  g->CueAimWindow(ball, g->PocketWindow(ball, k), dir, &c, &a, &o);
  g->SetCollectBlockers(false);
  // The outputs are left unwritten here, so callers must not read them after false.
  if (g->BlockerCount() < 1) return false;
  g->GhostAimWindow(0, ball, g->PocketWindow(ball, k), aim, od);
  g->ObjectBallDirection(0, ball, *aim, od);
  *cut = Dot(Mean(g->PocketWindow(ball, k).first, g->PocketWindow(ball, k).second), dir);
  return true;
}
}  // namespace

void Ideas::AddJumpIdeas(int32_t ball) {
  if (!(m_Profile.ideas & IDEAS_JUMP) || ball <= 0 || !m_Geo->OnTable(ball)) return;
  // Pairs of vertical offset and elevation in degrees, converted with kDeg below.
  static const double kJumps[6][2] = {{0, 20}, {0.55, 25}, {0.25, 35}, {0.45, 35}, {0.3, 50}, {0.6, 60}};
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!m_Geo->PocketOpen(ball, k)) continue;
    Window aim;
    Vec2 od;
    double cut;
    if (!BlockedPot(m_Geo, ball, k, &aim, &od, &cut)) continue;
    FillPotIdea(k, ball, aim, cut, od);
    // Cuts of about 45 degrees or more are dropped. The record was already overwritten, but
    // nothing has been committed.
    if (cut <= 0.7) continue;
    for (const auto& j : kJumps) {
      m_Current->shotType = IDEA_JUMP;
      m_Current->sideOffset = 0.0;
      m_Current->verticalOffset = j[0];
      m_Current->elevation = j[1] * kDeg;
      m_Current->speedSamples = 8;
      CommitIdea();
    }
  }
}

void Ideas::AddMasseIdeas(int32_t ball) {
  if (!(m_Profile.ideas & IDEAS_MASSE) || ball <= 0 || !m_Geo->OnTable(ball)) return;
  // Columns are side offset, vertical offset, elevation in radians (0.34906 is 20 degrees, so no
  // kDeg) and a number from 0 to 2 stored in secondBall. The first four rows are the ones used
  // without IDEAS_STRONG_MASSE.
  static const double kMasse[8][4] = {
      {-0.25, 0.3, 0.34906, 0}, {0.25, 0.3, 0.34906, 0}, {-0.4, 0.4, 0.6981, 1}, {0.4, 0.4, 0.6981, 1},
      {-0.6, 0.1, 1.13446, 2},  {0.6, 0.1, 1.13446, 2},  {0.4, 0.4, 1.13446, 2}, {-0.4, 0.4, 1.13446, 2}};
  const int32_t n = (m_Profile.ideas & IDEAS_STRONG_MASSE) ? 8 : 4;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    if (!m_Geo->PocketOpen(ball, k)) continue;
    Window aim;
    Vec2 od;
    double cut;
    if (!BlockedPot(m_Geo, ball, k, &aim, &od, &cut)) continue;
    FillPotIdea(k, ball, aim, cut, od);
    if (cut <= 0.1) continue;
    for (int32_t i = 0; i < n; ++i) {
      m_Current->shotType = IDEA_MASSE;
      m_Current->sideOffset = kMasse[i][0];
      m_Current->verticalOffset = kMasse[i][1];
      m_Current->elevation = kMasse[i][2];
      m_Current->secondBall = static_cast<uint8_t>(kMasse[i][3]);
      m_Current->speedSamples = 6;
      CommitIdea();
    }
    // FillPotIdea does not touch secondBall, so the table's number would otherwise leak into later
    // ideas.
    m_Current->secondBall = 0;
  }
}

void Ideas::AddJumpIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t b = balls[i];
    if (b <= 0 || !OnTable(b)) continue;
    // With the cue ball in the kitchen, a ball not above the head string is skipped unless the
    // game lifts that limit.
    if (InKitchen() && snap.gameType != 15 && !KitchenAnyBallGame() && !AboveHeadString(b)) continue;
    AddJumpIdeas(b);
  }
}

void Ideas::AddMasseIdeasForList(const GameSnapshot& snap, const int32_t* balls, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t b = balls[i];
    if (b <= 0 || !OnTable(b)) continue;
    if (InKitchen() && snap.gameType != 15 && !KitchenAnyBallGame() && !AboveHeadString(b)) continue;
    AddMasseIdeas(b);
  }
}
