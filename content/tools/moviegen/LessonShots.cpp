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

bool PlayLessonShots(const std::string& script, int maxPictures, double fps,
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
    int pocket = -1;
    if (line.pot) {
      const int p = BestPocket(cue->x, cue->z, target->x, target->z);
      pocket = p;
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
    BDEEventSpec spec{};
    spec.ball_mask = -1;
    spec.flags = 0;
    bde_set_event_spec(kSlot, &spec);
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
    film.cueX = float(cue->x), film.cueZ = float(cue->z);
    film.aimX = float(stick.aim_x), film.aimZ = float(stick.aim_z);
    film.ghostX = float(ax), film.ghostZ = float(az);
    film.target = line.ball;
    film.pocket = pocket;
    if (pocket >= 0)
      film.pocketX = float(g_TableData.pocketCenters[pocket].x), film.pocketZ = float(g_TableData.pocketCenters[pocket].z);
    film.speed = float(line.speed), film.side = float(line.side), film.height = float(line.height);
    film.balls.resize(size_t(count));
    for (int i = 0; i < count; ++i) film.balls[size_t(i)].number = i;
    // Real time when the shot fits, else sped up to fit.
    const int pictures = std::max(2, std::min(maxPictures, int(end * fps) + 2));
    film.step = std::max(1.0 / fps, end / (pictures - 1));
    BDEBallState states[kMaxBalls];
    for (int f = 0; f < pictures; ++f) {
      bde_get_ball_states(kSlot, std::min(end, f * film.step), states);
      for (int i = 0; i < count; ++i) {
        BallTrack& t = film.balls[size_t(i)];
        // The physics' y points down: the world's up is its mirror.
        t.x.push_back(float(states[i].location[0]));
        t.y.push_back(float(1.0 - states[i].location[1]));
        t.z.push_back(float(states[i].location[2]));
        const double* o = states[i].orientation;
        for (float v : {float(o[0]), float(-o[1]), float(o[2]), float(-o[3])}) t.q.push_back(v);
        t.on.push_back(states[i].state != POCKETED && init[i].state == STOPPED ? 1 : 0);
      }
    }
    // What happened: the first picture another ball moves in, the balls gone.
    for (int f = 0; f < pictures && film.contact < 0; ++f)
      for (int i = 1; i < count; ++i) {
        const BallTrack& t = film.balls[size_t(i)];
        if (init[i].state == STOPPED && std::hypot(t.x[size_t(f)] - t.x[0], t.z[size_t(f)] - t.z[0]) > 0.02) {
          film.contact = f;
          break;
        }
      }
    for (int i = 0; i < count; ++i)
      if (init[i].state == STOPPED && !film.balls[size_t(i)].on.back()) film.potted.push_back(i);
    const BallTrack& c = film.balls[0];
    for (size_t f = 1; f < c.x.size(); ++f) film.travel += float(std::hypot(c.x[f] - c.x[f - 1], c.z[f] - c.z[f - 1]));
    if (film.contact >= 0) {
      const size_t k = size_t(film.contact);
      const float dx = c.x.back() - c.x[k], dz = c.z.back() - c.z[k];
      film.afterAlong = dx * film.aimX + dz * film.aimZ;
      film.afterAcross = dx * film.aimZ - dz * film.aimX;
    }
    if (pocket >= 0) {
      const double px = film.pocketX - target->x, pz = film.pocketZ - target->z;
      const double cosine = (stick.aim_x * px + stick.aim_z * pz) / (std::hypot(px, pz) + 1e-9);
      film.cut = float(std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / 3.14159265358979);
    }
    (*out)[line.code] = std::move(film);
  }
  return true;
}

}  // namespace moviegen
