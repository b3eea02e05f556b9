/*
 * Predicts where the balls will go with the current aim and draws it as lines, ribbons or ball
 * images. Simulate copies the ball positions and the stroke into a simulation row of the physics,
 * which then generates all events of the shot. BuildTrackingPaths walks those events ball by ball
 * and lets a Builder write vertices into the caller's buffer, while PredictBallImages samples the
 * same simulation at fixed time steps and calls back for each moved ball. Both first ask
 * TrackingLinesShown, which also establishes that g_Game exists for the helpers.
 */
#include "match/aids/TrackingLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/links/CueLink.h"
#include "physics/bde.h"

namespace {

// Marks a ball without previous ribbon corners; it is stored only in the first element of its join
// row.
constexpr double kNone = -99999.0;

struct AidState {
  bool on = false;
  bool cueOnly = false;
  double step = 0.3;
  // Hides the prediction while set; TrackingLinesShown tests it.
  bool searchBusy = false;
  TrackBallColorFn colorSource = nullptr;
  char dumpFolder[1024] = {};
  int lastDumpedError = 0;
};
AidState a;

uint32_t PoolColor(int ball) {
  // Cue ball, then 1 yellow, 2 blue, 3 red, 4 purple, 5 orange, 6 green, 7 maroon, 8 black; 9-15 as 1-7.
  static const uint32_t colors[9] = {0xFFFFFF, 0xFFD700, 0x1040C0, 0xE01010, 0x602080,
                                     0xFF8000, 0x108030, 0x801020, 0x101010};
  if (ball <= 0 || ball > 15) return colors[0];
  // Ball 12 takes the colour of 12 - 8 = 4.
  return colors[ball > 8 ? ball - 8 : ball];
}

// The top byte is cleared because the drawing code ORs its own alpha into it.
uint32_t BallColor(int ball) { return (a.colorSource ? a.colorSource(ball) : PoolColor(ball)) & 0xFFFFFF; }

// One drawing's running values.
struct Builder {
  TrackingPaths* out;
  int type;
  // Grows by 0.0001 with each ribbon piece, so crossing or overlapping ribbons do not lie in the
  // same plane.
  float ribbonHeight = 0.0002f;
  int dash = 0;
  double join[kBallDisplayCount][6];  // last two ribbon corners of each ball
  bool dashed = false;
  uint32_t color = 0, other = 0;

  // Asked for a whole piece at a time, so a full buffer ends with complete lines or triangles.
  bool Room(int n) const { return out->count + n <= kTrackMaxVertices; }
  void Put(double x, double y, double z, uint32_t c) {
    if (out->count >= kTrackMaxVertices) return;
    out->vertices[out->count++] = {float(x), float(y), float(z), c};
  }

  // One straight piece of ball n's path in one colour.
  void Piece(int n, const double* A, const double* B, uint32_t rgb, bool continuous) {
    if (type == TRACK_LINES) {
      if (!Room(2)) return;
      // The physics' y is negated for the output, here and in the ribbon heights.
      Put(A[0], -A[1], A[2], 0xFF000000u | rgb);
      Put(B[0], -B[1], B[2], 0xFF000000u | rgb);
      return;
    }
    if (!Room(8)) return;
    // The sideways vector, at right angles to the piece in the x-z plane. Scaled to 0.25 on either
    // side it makes a ribbon 0.5 wide; a piece without horizontal extent keeps a width of zero.
    double sx = -(B[2] - A[2]), sz = B[0] - A[0];
    const double len = std::sqrt(sx * sx + sz * sz);
    if (len > 0.0) {
      sx = sx / len * 0.25;
      sz = sz / len * 0.25;
    }
    const double hA = ribbonHeight - (A[1] + 1.0), hB = ribbonHeight - (B[1] + 1.0);
    double a0[3] = {A[0] - sx, hA, A[2] - sz}, a1[3] = {A[0] + sx, hA, A[2] + sz};
    // Starting from the last piece's end corners closes the gap that a change of direction would
    // leave between two ribbons.
    if (continuous && n >= 0 && join[n][0] != kNone) {
      a0[0] = join[n][0], a0[1] = join[n][1], a0[2] = join[n][2];
      a1[0] = join[n][3], a1[1] = join[n][4], a1[2] = join[n][5];
    }
    const double b0[3] = {B[0] - sx, hB, B[2] - sz}, b1[3] = {B[0] + sx, hB, B[2] + sz};
    const uint32_t c = kTrackRibbonAlpha << 24 | rgb;
    auto quad = [&](const double* p, const double* q, const double* r, const double* s) {
      Put(p[0], p[1], p[2], c);
      Put(q[0], q[1], q[2], c);
      Put(r[0], r[1], r[2], c);
      Put(p[0], p[1], p[2], c);
      Put(r[0], r[1], r[2], c);
      Put(s[0], s[1], s[2], c);
    };
    // The corners go round the outline, as the quad is split along the diagonal from its first to
    // its third corner.
    quad(a0, a1, b1, b0);
    // Deep in a pocket the ribbon is seen from below too.
    if ((A[1] > 0.9 || B[1] > 0.9) && Room(6)) quad(a1, a0, b0, b1);
    // The aim line passes -1 and has no join row to read or write.
    if (n >= 0) {
      std::memcpy(join[n], b0, sizeof(b0));
      std::memcpy(join[n] + 3, b1, sizeof(b1));
    }
    ribbonHeight += 0.0001f;
  }

  // A straight segment; a dashed path is cut into pieces of length 2, the first
  // in the ball's colour.
  void Straight(int n, const double* A, const double* B) {
    if (!dashed) return Piece(n, A, B, color, true);
    const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A length of 5 gives 3 pieces ending at 2, 4 and 5. A length of zero gives one piece, whose
    // factor is set to 1.0 without dividing by the length.
    const int pieces = std::max(1, int(std::ceil(len / 2.0)));
    double from[3] = {A[0], A[1], A[2]};
    for (int k = 1; k <= pieces; ++k) {
      const double f = k == pieces ? 1.0 : 2.0 * k / len;
      const double to[3] = {A[0] + d[0] * f, A[1] + d[1] * f, A[2] + d[2] * f};
      Piece(n, from, to, (k - 1) % 2 == 0 ? color : other, true);
      std::memcpy(from, to, sizeof(from));
    }
  }

  void CurvePiece(int n, const double* A, const double* B) {
    if (dashed) {
      // Curves arrive already cut, so the colour alternates with each piece; `dash` carries over
      // from one curve of the ball to the next.
      Piece(n, A, B, dash ? other : color, true);
      dash ^= 1;
    } else {
      Piece(n, A, B, color, true);
    }
  }
};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The clamp keeps loops inside the arrays of kBallDisplayCount entries.
int BallCount() { return g_Game ? Clamp(g_Game->h_BallCount, 0, kBallDisplayCount) : 0; }

void DumpOnce(int error) {
  // The paths may be rebuilt many times with the same failing aim; only a change of error writes
  // another dump.
  if (!a.dumpFolder[0] || error == a.lastDumpedError) return;
  a.lastDumpedError = error;
  char path[1100];
  std::snprintf(path, sizeof(path), "%s/action.txt", a.dumpFolder);
  bde_dump_events(kTrackSimulationRow, path);
}

// Simulates the current aim and stroke on row 2; 0, or the physics' error.
int Simulate() {
  Game& g = *g_Game;
  BDEEventSpec spec{};
  spec.ball_mask = -1;
  spec.callback = nullptr;
  bde_set_event_spec(kTrackSimulationRow, &spec);
  BDEStickSpec stick{};
  if (links::Cues().SetBDEStickSpec(kTrackSimulationRow, &stick))
    bde_set_stick_spec(kTrackSimulationRow, &stick);
  const int count = BallCount();
  BDEBallInit balls[kBallDisplayCount]{};
  for (int i = 0; i < count; ++i) {
    // The simulation begins with every ball on the table at rest, as the prediction is hidden
    // while balls move.
    balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
    std::memcpy(balls[i].location, g_BallStates[i].d_loc, sizeof(balls[i].location));
    std::memcpy(balls[i].orientation, g_BallStates[i].d_orient, sizeof(balls[i].orientation));
  }
  const GameStroke& s = g.h_Stroke;
  BDEStickVelocity v{};
  double speed = g_Control ? g_Control->strokeSpeed : 1.0;
  // A minimum speed of 1 replaces a zero or negative stroke speed before clamping.
  if (speed < 1.0) speed = 1.0;
  v.velocity = g_Control ? g_Control->ClampStrokeSpeed(speed, s.buttAngle) : speed;
  v.english_x = s.englishX;
  v.english_y = s.englishY;
  double ax = s.aim[0], az = s.aim[2];
  // In pivot mode the stick's actual axis replaces the stored aim, provided that the cue link can
  // supply it.
  if (g_Control && g_Control->RefreshPivotMode() && links::Cues().HasStick()) {
    double sx = 0.0, sz = 0.0;
    if (links::Cues().GetStickAxis(&sx, &sz)) ax = sx, az = sz;
  }
  // The stored direction is opposite to the one the physics receives; AimLine negates it likewise.
  v.aim_x = -ax;
  v.aim_z = -az;
  v.butt_cos = std::cos(s.buttAngle);
  v.butt_sin = std::sin(s.buttAngle);
  const int32_t first = bde_gen_first_event(kTrackSimulationRow, count, balls, &v);
  if (first > 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "BDE Error - bde_gen_first_event = %d", first);
    return first;
  }
  // Bounds the loop should the physics keep producing events; reaching the bound returns 0, like a
  // normal end.
  for (int guard = 0; guard < 1000000; ++guard) {
    const int32_t r = bde_gen_next_events(kTrackSimulationRow);
    if (r == -1) return 0;
    if (r > 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "bde_gen_next_events error = %d", r);
      DumpOnce(r);
      return r;
    }
  }
  return 0;
}

bool IsStriped(int ball) {
  const int t = g_Game->h_GameType;
  return ball >= 9 && t != GT_SNOOKER && !Game::IsPubGame(t);
}

// Whether the cue ball's event ends its free run (a contact, not the bed).
bool IsCueContact(const BDEEventOut& e) {
  // Cushion hits count as contacts too: any object event other than the bed ends the free run.
  return e.kind == BDE_KIND_BALL || e.kind == BDE_KIND_POCKETED || e.kind == BDE_KIND_OFF_TABLE ||
         (e.kind == BDE_KIND_OBJECT && e.cat != BDE_CAT_BED);
}

void AimLine(Builder& b, const BDEEventOut& contact) {
  const BallDisplayState& cue = g_BallStates[0];
  double dx = -g_Game->h_Stroke.aim[0], dz = -g_Game->h_Stroke.aim[2];
  const double n = std::sqrt(dx * dx + dz * dz);
  if (n <= 0.0) return;
  dx /= n, dz /= n;
  const double ex = contact.location[0] - cue.d_loc[0], ez = contact.location[2] - cue.d_loc[2];
  const double ey = contact.location[1] - cue.d_loc[1];
  const double len = std::sqrt(ex * ex + ey * ey + ez * ez);
  const double A[3] = {cue.d_loc[0], cue.d_loc[1] - 0.001, cue.d_loc[2]};
  // As long as the distance to the contact, but laid along the aim, so the line parts from the
  // path when the cue ball curves.
  const double B[3] = {A[0] + dx * len, A[1], A[2] + dz * len};
  if (b.type == TRACK_LINES) {
    if (!b.Room(2)) return;
    const uint32_t c = 0xFF000000u | kTrackAimLineColor;
    b.Put(A[0], -A[1] - 0.1, A[2], c);
    b.Put(B[0], -B[1] - 0.1, B[2], c);
  } else {
    b.Piece(-1, A, B, kTrackAimLineColor, false);
  }
}

}  // namespace

int TrackCurvePointCount(double dt, const double from[3], const double to[3]) {
  const double span = std::fabs(to[0] - from[0]) + std::fabs(to[1] - from[1]) + std::fabs(to[2] - from[2]);
  // A time of 0.5 and a summed distance of 3 give 2 * 3 + 10 * 0.5 = 11 points.
  const double n = 2.0 * span + 10.0 * dt;
  // Written as a negation so that a NaN also yields one point; converting it to int would be
  // undefined.
  if (!(n >= 1.0)) return 1;
  return n >= kTrackMaxCurvePoints ? kTrackMaxCurvePoints : int(n);
}

bool TrackingLinesOn() { return a.on; }
void SetTrackingLines(bool on) { a.on = on; }
void ToggleTrackingLines() { a.on = !a.on; }
bool TrackCueBallOnly() { return a.cueOnly; }
void SetTrackCueBallOnly(bool on) { a.cueOnly = on; }
double GetTrackingSampleStep() { return a.step; }
void SetTrackingSampleStep(double seconds) { a.step = seconds; }
void SetTrackingSearchInProgress(bool busy) { a.searchBusy = busy; }
void SetTrackingBallColorSource(TrackBallColorFn source) { a.colorSource = source; }
uint32_t TrackingBallColor(int ball) { return BallColor(ball); }
void SetTrackingDumpFolder(const char* folder) {
  std::snprintf(a.dumpFolder, sizeof(a.dumpFolder), "%s", folder ? folder : "");
  // After a new folder is set, an error already dumped can be written again.
  a.lastDumpedError = 0;
}

bool TrackingLinesShown() {
  if (!a.on || !g_Game || a.searchBusy) return false;
  if (g_Control && g_Control->ballsMoving) return false;
  if (!links::Cues().IsStickVisible()) return false;
  if (g_Game->IsComputerShooter()) return false;
  if (g_Game->h_ModeFlags & 0x8u) return false;
  if (g_Game->h_Flags == GF_LAG_PLAYING) return false;
  return g_BallStates[0].d_status != BALL_OFF_TABLE;
}

bool BuildTrackingPaths(TrackingPaths* out, int trackType, bool aimLine) {
  // All results are reset before the first return, so a refused or failed build leaves no vertices
  // or resting places of an earlier one.
  out->count = 0;
  out->trackType = trackType;
  out->triangles = trackType != TRACK_LINES;
  out->simulationError = 0;
  for (int i = 0; i < kBallDisplayCount; ++i) out->hasResting[i] = false;
  if (trackType == TRACK_BALL_IMAGES || !TrackingLinesShown()) return false;
  auto b = std::make_unique<Builder>();
  b->out = out;
  b->type = trackType;
  for (auto& j : b->join) j[0] = kNone;
  const int err = Simulate();
  if (err != 0) {
    out->simulationError = err;
    return false;
  }
  // Reading below goes through cursors in the simulation row, so they must be rewound after the
  // events were generated.
  bde_reset_cursors(kTrackSimulationRow, 0);
  const int count = a.cueOnly ? std::min(1, BallCount()) : BallCount();
  bool aimDrawn = false;
  for (int n = 0; n < count; ++n) {
    if (g_BallStates[n].d_status == BALL_OFF_TABLE) continue;
    BDEEventOut prev{}, cur{};
    if (bde_get_first_event(kTrackSimulationRow, n, &prev) != BDE_OK) continue;
    b->color = BallColor(n);
    // Stripes alternate with the cue ball's colour.
    b->other = BallColor(0);
    b->dashed = IsStriped(n);
    b->dash = 0;
    // Begins as the starting place and is overwritten at each event, so it ends as the last place
    // reached, even for a ball that never moves.
    std::memcpy(out->resting[n], prev.location, sizeof(out->resting[n]));
    out->hasResting[n] = true;
    while (bde_get_next_event(kTrackSimulationRow, &cur) == BDE_OK) {
      // The state at the start of an interval chooses its shape: rolling is straight, states above
      // ROLLING are sampled as curves, and lower ones draw nothing.
      if (prev.state == ROLLING) {
        b->Straight(n, prev.location, cur.location);
      } else if (prev.state > ROLLING) {
        const double dt = cur.time - prev.time;
        const int points = TrackCurvePointCount(dt, prev.location, cur.location);
        double from[3];
        std::memcpy(from, prev.location, sizeof(from));
        for (int k = 1; k <= points; ++k) {
          BDEBallState st{};
          // The fraction k / points reaches 1 at the last point, so the curve ends at the next
          // event's time.
          if (bde_get_ball_state(kTrackSimulationRow, n, prev.time + dt * k / points, &st) != BDE_OK) break;
          b->CurvePiece(n, from, st.location);
          std::memcpy(from, st.location, sizeof(from));
        }
      } else {
        // Breaks the ribbon, so that the next movement does not start from old corners.
        b->join[n][0] = kNone;
      }
      std::memcpy(out->resting[n], cur.location, sizeof(out->resting[n]));
      if (n == 0 && !aimDrawn && IsCueContact(cur)) {
        aimDrawn = true;
        if (aimLine) AimLine(*b, cur);
        // With only the cue ball tracked, its path and resting place stop at this first contact.
        if (a.cueOnly) break;
      }
      prev = cur;
    }
  }
  return true;
}

bool PredictBallImages(TrackBallImageFn draw, void* context) {
  if (!TrackingLinesShown() || !g_Game) return false;
  if (g_Game->h_ModeFlags & 0x8u) return false;
  BallDisplayState start[kBallDisplayCount], last[kBallDisplayCount];
  // Kept so that the displayed balls can be put back after the callbacks have run.
  std::memcpy(start, g_BallStates, sizeof(start));
  std::memcpy(last, g_BallStates, sizeof(last));
  if (Simulate() != 0) return false;
  double end = 0.0;
  bde_get_time(kTrackSimulationRow, &end);
  const int count = a.cueOnly ? std::min(1, BallCount()) : BallCount();
  const double step = a.step > 0.0 ? a.step : 0.3;
  BDEBallState states[BDE_MAX_BALLS]{};
  // With a step of 0.3 and an end of 1.0 the samples fall at 0.3, 0.6, 0.9 and, through the min,
  // at 1.0. The extra step in the bound makes sure the final position is included.
  for (double t = step; t <= end + step; t += step) {
    if (bde_get_ball_states(kTrackSimulationRow, std::min(t, end), states) != BDE_OK) break;
    for (int n = 0; n < count; ++n) {
      if (states[n].state == POCKETED) continue;
      // Compared with the last image drawn, so a resting ball does not get the same image at each
      // step.
      if (std::memcmp(states[n].location, last[n].d_loc, sizeof(last[n].d_loc)) == 0) continue;
      BallDisplayState d = last[n];
      std::memcpy(d.d_loc, states[n].location, sizeof(d.d_loc));
      std::memcpy(d.d_orient, states[n].orientation, sizeof(d.d_orient));
      d.d_status = BALL_AT_REST;
      if (draw) draw(context, n, d);
      last[n] = d;
    }
    if (t >= end) break;
  }
  std::memcpy(g_BallStates, start, sizeof(start));
  return true;
}
