#include "LessonShots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/tools/positions/Layouts.h"
#include "match/game/SetupBallLayouts.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"

namespace moviegen {

namespace {

constexpr uint32_t kSlot = 3;
constexpr int kMaxBalls = 16;
constexpr int kMaxEvents = 200000;

struct Line {
  std::string code, layout;
  int index = 0, ball = 1, pot = 1;
  double speed = 30, side = 0, height = 0;
};

// The pocket the ball lines up best with from the cue ball: the smallest cut.
int BestPocket(double cx, double cz, double ox, double oz) {
  int best = 3;
  double bestCos = -2;
  for (int p = 0; p < 6; ++p) {
    const double px = g_TableData.pocketCenters[p].x, pz = g_TableData.pocketCenters[p].z;
    const double ax = ox - cx, az = oz - cz, bx = px - ox, bz = pz - oz;
    const double c = (ax * bx + az * bz) / (std::hypot(ax, az) * std::hypot(bx, bz) + 1e-9);
    if (c > bestCos) bestCos = c, best = p;
  }
  return best;
}

}  // namespace

bool LoadLessonTable(const std::string& tables, const std::string& name, std::string* error) {
  std::ifstream in(tables + "/" + name + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  TableMeasurements m;
  if (!in || !m.Parse(text.str(), error)) {
    if (error && error->empty()) *error = "cannot read " + tables + "/" + name + ".txt";
    return false;
  }
  TableDesc desc{};
  std::snprintf(desc.name, sizeof desc.name, "%s", name.c_str());
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v) {
    TablePhysicsData d{};
    if (TableDesign::Derive(m, v, &d, error)) desc.physics[v] = d;
  }
  SetTableSceneLink(nullptr);
  TableSettings s = GetPhysicalDefaults();
  s.SetName(name.c_str());
  SetCurrentTableSettings(s);
  g_TableData.ComputeNewTable(desc, 1);
  SetupBallLayouts();
  return g_TableData.tableWidth > 0.0 && g_TableData.tableLength > 0.0;
}

bool PlayLessonShots(const std::string& script, int pictures, double fps,
                     std::map<std::string, ShotFilm>* out, std::string* error) {
  std::ifstream in(script);
  if (!in) {
    *error = "cannot read " + script;
    return false;
  }
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  std::map<std::string, std::vector<positions::Ball>> layouts;
  for (const positions::Layout& l : positions::LessonLayouts(W, L)) {
    // "dezoriv/lesson/<stem><n>.rhp" -> "<stem> <n>"
    const std::string file = l.file.substr(l.file.rfind('/') + 1);
    size_t digits = file.find_first_of("0123456789");
    layouts[file.substr(0, digits) + " " + file.substr(digits, file.find('.') - digits)] = l.balls;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream row(text);
    Line line;
    if (!(row >> line.code >> line.layout >> line.index >> line.ball >> line.pot >> line.speed >> line.side >>
          line.height) ||
        line.speed <= 0 || line.speed > 200 || std::fabs(line.side) > 0.7 || std::fabs(line.height) > 0.7) {
      *error = script + ":" + std::to_string(number) + ": not a shot line";
      return false;
    }
    const auto found = layouts.find(line.layout + " " + std::to_string(line.index));
    if (found == layouts.end()) {
      *error = script + ":" + std::to_string(number) + ": no layout " + line.layout + " " +
               std::to_string(line.index);
      return false;
    }
    const std::vector<positions::Ball>& balls = found->second;
    BDEBallInit init[kMaxBalls]{};
    int count = 0;
    for (const positions::Ball& b : balls) count = std::max(count, b.number + 1);
    count = std::min(count, kMaxBalls);
    for (int i = 0; i < count; ++i) {
      init[i].state = POCKETED;
      init[i].orientation[0] = 1.0;
    }
    const positions::Ball* cue = nullptr;
    const positions::Ball* target = nullptr;
    for (const positions::Ball& b : balls) {
      if (b.number >= count) continue;
      init[b.number].state = STOPPED;
      init[b.number].location[0] = b.x;
      init[b.number].location[2] = b.z;
      if (b.number == 0) cue = &b;
      if (b.number == line.ball) target = &b;
    }
    if (!cue || !target) {
      *error = script + ":" + std::to_string(number) + ": the layout has no cue ball or no ball " +
               std::to_string(line.ball);
      return false;
    }
    // The aim: at the ghost ball for the pocket, or the ball's centre.
    double ax = target->x, az = target->z;
    if (line.pot) {
      const int p = BestPocket(cue->x, cue->z, target->x, target->z);
      const double px = g_TableData.pocketCenters[p].x, pz = g_TableData.pocketCenters[p].z;
      const double d = std::hypot(px - target->x, pz - target->z);
      ax -= 2.0 * (px - target->x) / d;
      az -= 2.0 * (pz - target->z) / d;
    }
    const double al = std::hypot(ax - cue->x, az - cue->z);
    BDEStickVelocity stick{};
    stick.velocity = line.speed;
    stick.aim_x = (ax - cue->x) / al;
    stick.aim_z = (az - cue->z) / al;
    stick.english_x = line.side;
    stick.english_y = line.height;
    stick.butt_cos = 1.0;
    if (bde_gen_first_event(kSlot, count, init, &stick) > 0) {
      *error = script + ":" + std::to_string(number) + ": the physics refused the shot";
      return false;
    }
    for (int k = 0; k < kMaxEvents && bde_gen_next_events(kSlot) == BDE_OK; ++k) {
    }
    double end = 0.0;
    bde_get_time(kSlot, &end);
    ShotFilm film;
    film.halfWidth = W;
    film.halfLength = L;
    film.seconds = end;
    film.balls.resize(size_t(count));
    for (int i = 0; i < count; ++i) film.balls[size_t(i)].number = i;
    // Real time when the shot fits, else sped up to fit.
    const double step = std::max(1.0 / fps, end / std::max(1, pictures - 1));
    BDEBallState states[kMaxBalls];
    for (int f = 0; f < pictures; ++f) {
      bde_get_ball_states(kSlot, std::min(end, f * step), states);
      for (int i = 0; i < count; ++i) {
        BallTrack& t = film.balls[size_t(i)];
        t.x.push_back(float(states[i].location[0]));
        t.z.push_back(float(states[i].location[2]));
        t.on.push_back(states[i].state != POCKETED && init[i].state == STOPPED ? 1 : 0);
      }
    }
    (*out)[line.code] = std::move(film);
  }
  return true;
}

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Ball colours by number: the solids, then the stripes' colours again.
Rgb BallColour(int number) {
  static const Rgb kColours[9] = {{245, 245, 235}, {235, 195, 30}, {30, 70, 190},
                                  {200, 40, 35},   {100, 40, 140}, {235, 120, 30},
                                  {30, 130, 60},   {120, 30, 30},  {20, 20, 20}};
  return number <= 8 ? kColours[number] : kColours[number - 8];
}

void Fill(uint8_t* rgb, int width, int height, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      uint8_t* p = rgb + (size_t(y) * width + x) * 3;
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
}

// A disc with a soft edge; stripes (9 and up) keep a white band.
void Disc(uint8_t* rgb, int width, int height, double cx, double cy, double r, Rgb c, bool stripe) {
  for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
    for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const double a = std::clamp(r - d + 0.5, 0.0, 1.0);
      if (a <= 0) continue;
      Rgb k = c;
      if (stripe && std::fabs(y + 0.5 - cy) > r * 0.45) k = {245, 245, 235};
      // A highlight towards the top left.
      const double h =
          std::max(0.0, 1.0 - std::hypot(x + 0.5 - (cx - r * 0.35), y + 0.5 - (cy - r * 0.35)) / r);
      uint8_t* p = rgb + (size_t(y) * width + x) * 3;
      const double kr = std::min(255.0, k.r + 90 * h * h), kg = std::min(255.0, k.g + 90 * h * h),
                   kb = std::min(255.0, k.b + 90 * h * h);
      p[0] = uint8_t(p[0] + (kr - p[0]) * a);
      p[1] = uint8_t(p[1] + (kg - p[1]) * a);
      p[2] = uint8_t(p[2] + (kb - p[2]) * a);
    }
}

}  // namespace

void DrawTable(const ShotFilm& film, int picture, int width, int height, int left, int top, int right,
               int bottom, uint8_t* rgb) {
  // The rails around the cloth; the table's length runs across the picture.
  const int rail = (bottom - top) / 11;
  Fill(rgb, width, height, left - rail, top - rail, right + rail, bottom + rail, {90, 52, 24});
  Fill(rgb, width, height, left - rail / 3, top - rail / 3, right + rail / 3, bottom + rail / 3,
       {24, 92, 46});
  Fill(rgb, width, height, left, top, right, bottom, {31, 110, 58});
  const double sx = (right - left) / (2.0 * film.halfLength), sy = (bottom - top) / (2.0 * film.halfWidth);
  auto X = [&](double z) { return left + (z + film.halfLength) * sx; };
  auto Y = [&](double x) { return top + (x + film.halfWidth) * sy; };
  // The pockets at the corners and the middle of the long rails.
  const double pr = rail * 0.8;
  for (double z : {-film.halfLength, 0.0, film.halfLength})
    for (double x : {-film.halfWidth, film.halfWidth})
      Disc(rgb, width, height, X(z), Y(x), pr, {8, 8, 8}, false);
  // The head string's spot and the foot spot.
  Disc(rgb, width, height, X(film.halfLength / 2), Y(0), 1.5, {200, 220, 200}, false);
  if (picture < 0) return;
  const double r = std::max(2.0, sx);
  for (const BallTrack& b : film.balls) {
    if (picture >= int(b.on.size()) || !b.on[size_t(picture)]) continue;
    Disc(rgb, width, height, X(b.z[size_t(picture)]), Y(b.x[size_t(picture)]), r, BallColour(b.number),
         b.number >= 9);
  }
}

}  // namespace moviegen
