#include "Layouts.h"

#include <cmath>
#include <cstdio>

namespace positions {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Table {
  double w, l;  // the bed's half width and half length less a ball radius
};

// The object ball `obDist` from the corner pocket at (sx * w, sz * l), the cue
// ball `cueDist` behind the ghost ball at a cut of `cutDeg` degrees.
void Cut(const Table& t, int sx, int sz, double obDist, double cutDeg, double cueDist, int ob,
         std::vector<Ball>* out) {
  const double px = sx * t.w, pz = sz * t.l;
  // Along the table's diagonal from the pocket, bent a little toward the centre line.
  double ux = -sx * 0.45, uz = -sz * 0.89;
  const double n = std::hypot(ux, uz);
  ux /= n, uz /= n;
  const double ox = px + ux * obDist, oz = pz + uz * obDist;
  const double gx = ox + ux * 2.0, gz = oz + uz * 2.0;  // the ghost ball
  const double a = cutDeg * kPi / 180.0;
  const double vx = ux * std::cos(a) - uz * std::sin(a), vz = ux * std::sin(a) + uz * std::cos(a);
  out->push_back({0, gx + vx * cueDist, gz + vz * cueDist});
  out->push_back({ob, ox, oz});
}

// A nine-ball diamond with its apex on the foot spot.
void Rack(const Table& t, std::vector<Ball>* out) {
  const int rows[5] = {1, 2, 3, 2, 1};
  int number = 1;
  const double spot = t.l * 0.5, dz = std::sqrt(3.0) * 1.01;
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k < rows[r]; ++k) {
      const double x = (k - (rows[r] - 1) * 0.5) * 2.02;
      out->push_back({number == 1 ? 1 : number == 5 ? 9 : number == 9 ? 5 : number, x, spot + r * dz});
      ++number;
    }
}

// The unit vector from the corner pocket (sx, sz) out along the table's
// diagonal, bent toward the centre line, and the one square to it on the
// table's centre side.
void CornerAxes(int sx, int sz, double* ux, double* uz, double* nx, double* nz) {
  const double n = std::hypot(0.45, 0.89);
  *ux = -sx * 0.45 / n, *uz = -sz * 0.89 / n;
  *nx = -sx * 0.89 / n, *nz = sz * 0.45 / n;
}

// A carom: the 1 ball 8 radii out from the pocket at (px, pz) along u; the 2
// ball set `dist` back from where it meets the 1 on its n side, on a way at
// `angleDeg` to the tangent line into the pocket; the cue ball cuts it onto it.
void CaromAt(double px, double pz, double ux, double uz, double nx, double nz, double angleDeg, double dist,
             std::vector<Ball>* b) {
  b->push_back({1, px + ux * 8.0, pz + uz * 8.0});
  const Ball& one = b->back();
  const double kx = one.x + 2.0 * nx, kz = one.z + 2.0 * nz;  // the 2 ball where it meets the 1
  const double a = angleDeg * kPi / 180.0;
  const double dx = -std::cos(a) * ux - std::sin(a) * nx, dz = -std::cos(a) * uz - std::sin(a) * nz;
  b->push_back({2, kx - dx * dist, kz - dz * dist});
  const double c = 15.0 * kPi / 180.0, ex = dx * std::cos(c) - dz * std::sin(c),
               ez = dx * std::sin(c) + dz * std::cos(c);
  const Ball two = b->back();
  b->insert(b->begin(), {0, two.x - dx * 2.0 - ex * 14.0, two.z - dz * 2.0 - ez * 14.0});
}

// A billiard: the 1 ball 8 radii out from the pocket along u; the cue ball
// glances off the 2 ball's side `l` further out and runs on along the
// tangent line to the 1 ball's ghost ball, coming in at `angleDeg` to it.
void BilliardAt(double px, double pz, double ux, double uz, double nx, double nz, double l, double angleDeg,
                std::vector<Ball>* b) {
  b->push_back({1, px + ux * 8.0, pz + uz * 8.0});
  const double cx = b->back().x + l * ux, cz = b->back().z + l * uz;
  b->push_back({2, cx + 2.0 * nx, cz + 2.0 * nz});
  const double a = angleDeg * kPi / 180.0;
  const double dx = -std::cos(a) * ux + std::sin(a) * nx, dz = -std::cos(a) * uz + std::sin(a) * nz;
  b->insert(b->begin(), {0, cx - dx * 14.0, cz - dz * 14.0});
}

void Carom(const Table& t, int sx, int sz, double angleDeg, double dist, std::vector<Ball>* b) {
  double ux, uz, nx, nz;
  CornerAxes(sx, sz, &ux, &uz, &nx, &nz);
  CaromAt(sx * t.w, sz * t.l, ux, uz, nx, nz, angleDeg, dist, b);
}

void Billiard(const Table& t, int sx, int sz, double l, double angleDeg, std::vector<Ball>* b) {
  double ux, uz, nx, nz;
  CornerAxes(sx, sz, &ux, &uz, &nx, &nz);
  BilliardAt(sx * t.w, sz * t.l, ux, uz, nx, nz, l, angleDeg, b);
}

// A carom (or a billiard) into the side pocket on side sx.
void SideKiss(const Table& t, int sx, bool billiard, std::vector<Ball>* b) {
  const double n = std::hypot(0.94, 0.34), ux = -sx * 0.94 / n, uz = -0.34 / n, nx = 0.34 / n * sx,
               nz = -0.94 / n;
  if (billiard)
    BilliardAt(sx * (t.w + 1.0), 0.0, ux, uz, nx, nz, 8.0, 25.0, b);
  else
    CaromAt(sx * (t.w + 1.0), 0.0, ux, uz, nx, nz, 40.0, 6.0, b);
}

// A combination: `balls` object balls in a line out from the corner pocket,
// a ball's width apart, the last a little off the line; the cue ball plays
// the last one full.
void Combination(const Table& t, int sx, int sz, int balls, std::vector<Ball>* b) {
  double ux, uz, nx, nz;
  CornerAxes(sx, sz, &ux, &uz, &nx, &nz);
  double x = sx * t.w + ux * 8.0, z = sz * t.l + uz * 8.0;
  for (int i = 1; i <= balls; ++i) {
    b->push_back({i, x, z});
    x += ux * 5.0, z += uz * 5.0;
    if (i + 1 == balls) x += nx * 1.0, z += nz * 1.0;
  }
  const Ball &last = b->back(), &before = (*b)[b->size() - 2];
  const double dx = last.x - before.x, dz = last.z - before.z, d = std::hypot(dx, dz);
  b->insert(b->begin(), {0, last.x + dx / d * 14.0, last.z + dz / d * 14.0});
}

double Clamp(double v, double limit) { return v > limit ? limit : v < -limit ? -limit : v; }

std::vector<Ball> ForStem(const std::string& stem, int v, const Table& t) {
  std::vector<Ball> b;
  const double s = v % 2 ? -1.0 : 1.0;  // alternate sides
  if (stem == "ghost") {
    Cut(t, 1, 1, 14.0 + 6.0 * v, 10.0 + 10.0 * v, 18.0 + 4.0 * v, 1, &b);
  } else if (stem == "stun" || stem == "draw" || stem == "follow") {
    const double cut = stem == "stun" ? 4.0 * v : stem == "draw" ? 8.0 * v : 6.0 * v;
    Cut(t, 1, 1, 16.0 + 3.0 * v, cut, 12.0 + 4.0 * v, 1, &b);
  } else if (stem == "break") {
    b.push_back({0, s * (t.w * 0.2 * v), -t.l * 0.5});
    Rack(t, &b);
  } else if (stem == "safe") {
    b.push_back({0, -t.w * 0.4, -t.l * 0.3});
    b.push_back({1, t.w * 0.3, t.l * (0.2 + 0.1 * v)});
    b.push_back({2, -t.w * 0.6, t.l * 0.6});
    b.push_back({3, 0.0, t.l * 0.1});
  } else if (stem == "kick") {
    b.push_back({0, -t.w * 0.3, -t.l * 0.4});
    b.push_back({1, t.w * 0.4, t.l * 0.4});
    // The ball in the way a dark solid: a striped one looks white from above,
    // like a second cue ball.
    b.push_back({4, 0.0, 0.0});
  } else if (stem == "english" || stem == "angles" || stem == "englishu") {
    b.push_back({0, s * t.w * 0.5, -t.l * (0.2 + 0.08 * v)});
    b.push_back({1, -s * t.w * 0.6, t.l * (0.3 + 0.05 * v)});
    if (stem == "angles") b.push_back({2, 0.0, t.l * 0.05 * v});
  } else if (stem == "bank") {
    b.push_back({0, Clamp(s * t.w * 0.2 * v, t.w - 2.0), -t.l * 0.2});
    b.push_back({1, -t.w + 3.0 + v, t.l * 0.05});
  } else if (stem == "followrails" || stem == "stunrun" || stem == "kill") {
    Cut(t, 1, 1, 20.0, stem == "kill" ? 0.0 : 25.0, 16.0, 1, &b);
    b.push_back({2, -t.w * 0.5, -t.l * 0.5});
  } else if (stem == "jump" || stem == "masse") {
    b.push_back({0, 0.0, -t.l * 0.2});
    b.push_back({4, 0.4 * v, -t.l * 0.2 + 6.0});
    b.push_back({1, t.w * 0.3, t.l * 0.6});
  } else if (stem == "throw") {
    Cut(t, 1, 1, 10.0, 30.0, 10.0, 1, &b);
  } else if (stem == "combo") {
    Cut(t, 1, 1, 12.0, 8.0 * v, 14.0, 1, &b);
    // The second object ball behind the first on the line to the pocket.
    const Ball one = b[1];
    const double dx = one.x - t.w, dz = one.z - t.l, n = std::hypot(dx, dz);
    b.push_back({2, one.x + dx / n * 6.0, one.z + dz / n * 6.0});
    b[0] = {0, b[2].x + dx / n * 14.0, b[2].z + dz / n * 14.0};
  } else if (stem == "carom") {
    Carom(t, 1, 1, 35.0 + 12.0 * v, 5.0 + 2.0 * v, &b);
  } else if (stem == "billiard") {
    Billiard(t, 1, 1, 8.0 + 1.5 * v, 20.0 + 5.0 * v, &b);
  } else if (stem == "trick") {
    // Kisses and combinations in the corners and into the side pockets.
    if (v == 0) Carom(t, -1, 1, 40.0, 6.0, &b);
    if (v == 1) Billiard(t, -1, -1, 9.0, 25.0, &b);
    if (v == 2) Combination(t, 1, -1, 3, &b);
    if (v == 3) SideKiss(t, 1, false, &b);
    if (v == 4) SideKiss(t, -1, true, &b);
    if (v == 5) Combination(t, -1, 1, 2, &b);
  } else if (stem == "practice") {
    // A row of balls across the table, one more for each drill.
    b.push_back({0, 0.0, -t.l * 0.5});
    for (int i = 0; i <= v && i < 7; ++i) b.push_back({i + 1, (i - v * 0.5) * 4.0, t.l * 0.3});
  }
  for (Ball& ball : b) {
    ball.x = Clamp(ball.x, t.w - 0.5);
    ball.z = Clamp(ball.z, t.l - 0.5);
  }
  return b;
}

}  // namespace

std::vector<Layout> LessonLayouts(double halfWidth, double halfLength) {
  // Each stem and its number of videos (the lesson's practices).
  const struct {
    const char* stem;
    int videos;
  } stems[] = {{"ghost", 4},    {"stun", 6},        {"draw", 4},    {"follow", 5}, {"break", 4},
               {"safe", 3},     {"kick", 1},        {"english", 7}, {"angles", 6}, {"bank", 5},
               {"englishu", 2}, {"followrails", 1}, {"stunrun", 1}, {"kill", 1},   {"jump", 1},
               {"masse", 2},    {"throw", 1},       {"combo", 2},   {"carom", 2},  {"billiard", 3},
               {"trick", 6},    {"practice", 6}};
  const Table t{halfWidth - 1.0, halfLength - 1.0};
  std::vector<Layout> out;
  for (const auto& s : stems)
    for (int v = 0; v < s.videos; ++v) {
      char file[96];
      std::snprintf(file, sizeof file, "dezoriv/lesson/%s%d.rhp", s.stem, v);
      out.push_back({file, ForStem(s.stem, v, t)});
    }
  return out;
}

std::vector<Layout> TrainingLayouts(double halfWidth, double halfLength) {
  // The 1 ball goes to the far right corner (pocket 3) but in the ghost-ball
  // exercise's far left one (pocket 2). A positive cut sends the cue ball's
  // line toward the far end rail: a thick hit puts the 1 ball on that rail
  // first, a thin one on the side rail.
  const Table t{halfWidth - 1.0, halfLength - 1.0};
  std::vector<Layout> out;
  auto add = [&](const char* name, std::vector<Ball> balls) {
    for (Ball& ball : balls) {
      ball.x = Clamp(ball.x, t.w - 0.5);
      ball.z = Clamp(ball.z, t.l - 0.5);
    }
    out.push_back({std::string("dezoriv/train/") + name, balls});
  };
  std::vector<Ball> b;
  Cut(t, 1, 1, 16.0, 6.0, 14.0, 1, &b);
  add("train-aim0.rhp", b);
  b.clear();
  Cut(t, 1, 1, 18.0, 25.0, 18.0, 1, &b);
  add("train-aim1.rhp", b);
  b.clear();
  // The long cut the other way: thick on the side rail, thin on the end rail.
  Cut(t, 1, 1, 30.0, -30.0, 40.0, 1, &b);
  add("train-aim2.rhp", b);
  // The stroke exercise: the cue ball alone behind the head string.
  add("train-stroke1.rhp", {{0, 0.0, -t.l * 0.5}});
  b.clear();
  Cut(t, 1, 1, 12.0, 12.0, 10.0, 1, &b);
  add("train-spin1.rhp", b);
  b.clear();
  Cut(t, 1, 1, 48.0, 4.0, 10.0, 1, &b);
  add("train-spin2.rhp", b);
  b.clear();
  Cut(t, 1, 1, 12.0, -15.0, 10.0, 1, &b);
  add("train-spin3.rhp", b);
  b.clear();
  Cut(t, 1, 1, 20.0, 10.0, 16.0, 1, &b);
  b.push_back({2, -t.w * 0.6, -t.l * 0.6});
  add("train-over1.rhp", b);
  // The bank into the side pocket on the right: the 1 ball near the left side rail.
  add("train-walk1.rhp", {{0, t.w * 0.2, -t.l * 0.45}, {1, -t.w + 3.0, -t.l * 0.08}});
  b.clear();
  Cut(t, 1, 1, 14.0, 15.0, 16.0, 1, &b);
  add("train-ghost1.rhp", b);
  b.clear();
  Cut(t, -1, 1, 40.0, -12.0, 30.0, 1, &b);
  add("train-longshot.rhp", b);
  b.clear();
  Cut(t, 1, 1, 46.0, 3.0, 10.0, 1, &b);
  b.push_back({2, -t.w * 0.5, -t.l * 0.85});
  add("train-trackforce1.rhp", b);
  return out;
}

}  // namespace positions
