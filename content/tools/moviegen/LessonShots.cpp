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
  double speed = 30, side = 0, height = 0, raise = 0;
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

double SegmentDistance(double ax, double az, double bx, double bz, double px, double pz) {
  const double dx = bx - ax, dz = bz - az, l2 = dx * dx + dz * dz;
  const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (pz - az) * dz) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + t * dx - px, az + t * dz - pz);
}

// No ball but the two named lies on the way of a ball from a to b.
bool Clear(const std::vector<positions::Ball>& balls, int skipA, int skipB, double ax, double az, double bx,
           double bz) {
  for (const positions::Ball& o : balls)
    if (o.number != skipA && o.number != skipB && SegmentDistance(ax, az, bx, bz, o.x, o.z) < 2.05)
      return false;
  return true;
}

// (x, z) mirrored in cushion c (0, 1: x = -W, +W; 2, 3: z = -L, +L), and the
// point where the line from (fx, fz) to the mirror image meets the cushion.
void Mirror(int c, double W, double L, double x, double z, double* mx, double* mz) {
  *mx = c == 0 ? -2 * W - x : c == 1 ? 2 * W - x : x;
  *mz = c == 2 ? -2 * L - z : c == 3 ? 2 * L - z : z;
}
bool Bounce(int c, double W, double L, double fx, double fz, double mx, double mz, double* bx, double* bz) {
  const double line = c == 0 ? -W : c == 1 ? W : c == 2 ? -L : L;
  const double from = c < 2 ? fx : fz, to = c < 2 ? mx : mz;
  if (std::fabs(to - from) < 1e-9) return false;
  const double t = (line - from) / (to - from);
  if (t <= 0 || t >= 1) return false;
  *bx = fx + (mx - fx) * t, *bz = fz + (mz - fz) * t;
  return std::fabs(*bx) <= W + 1e-6 && std::fabs(*bz) <= L + 1e-6;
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
        !(row >> line.raise ? line.raise >= 0 && line.raise <= 80 : row.eof()) || line.pot < 0 ||
        line.pot > 6 || line.speed <= 0 || line.speed > 200 || std::fabs(line.side) > 0.7 ||
        std::fabs(line.height) > 0.7) {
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
    // The aim: at the ghost ball for the pocket, the ball's centre, the
    // ball's mirror image in a cushion (a kick) or the ghost ball that banks
    // it off a cushion to a pocket.
    double ax = target->x, az = target->z, bounceX = 0, bounceZ = 0;
    // The cushions as the balls' centres meet them: a radius inside the noses.
    const double CW = W - 1.0, CL = L - 1.0;
    int pocket = -1;
    bool found2 = line.pot < 2 || line.pot > 3;
    if (line.pot == 2) {
      double best = 1e9;
      for (int c = 0; c < 4; ++c) {
        double mx, mz, bx, bz;
        Mirror(c, CW, CL, target->x, target->z, &mx, &mz);
        if (!Bounce(c, CW, CL, cue->x, cue->z, mx, mz, &bx, &bz) ||
            !Clear(balls, 0, line.ball, cue->x, cue->z, bx, bz) ||
            !Clear(balls, 0, line.ball, bx, bz, target->x, target->z))
          continue;
        const double length =
            std::hypot(bx - cue->x, bz - cue->z) + std::hypot(target->x - bx, target->z - bz);
        if (length < best) best = length, ax = mx, az = mz, bounceX = bx, bounceZ = bz, found2 = true;
      }
    } else if (line.pot == 3) {
      double best = 1e9;
      for (int p = 0; p < 6; ++p)
        for (int c = 0; c < 4; ++c) {
          double mx, mz, bx, bz;
          Mirror(c, CW, CL, g_TableData.pocketCenters[p].x, g_TableData.pocketCenters[p].z, &mx, &mz);
          if (!Bounce(c, CW, CL, target->x, target->z, mx, mz, &bx, &bz)) continue;
          // The bounce well away from the pocket's own jaws.
          if (std::hypot(bx - g_TableData.pocketCenters[p].x, bz - g_TableData.pocketCenters[p].z) < 8)
            continue;
          const double d = std::hypot(mx - target->x, mz - target->z);
          const double gx = target->x - 2.0 * (mx - target->x) / d,
                       gz = target->z - 2.0 * (mz - target->z) / d;
          const double ux = gx - cue->x, uz = gz - cue->z, ul = std::hypot(ux, uz);
          const double cut =
              std::acos(std::clamp((ux * (mx - target->x) + uz * (mz - target->z)) / (ul * d), -1.0, 1.0));
          if (cut > 0.9 || !Clear(balls, 0, line.ball, cue->x, cue->z, gx, gz) ||
              !Clear(balls, 0, line.ball, target->x, target->z, bx, bz))
            continue;
          if (cut < best) {
            best = cut, ax = gx, az = gz, bounceX = bx, bounceZ = bz, pocket = p, found2 = true;
          }
        }
    }
    if (!found2) {
      *error = script + ":" + std::to_string(number) + ": no clear kick or bank from the layout";
      return false;
    }
    if (line.pot == 1) {
      const int p = BestPocket(cue->x, cue->z, target->x, target->z);
      pocket = p;
      const double px = g_TableData.pocketCenters[p].x, pz = g_TableData.pocketCenters[p].z;
      const double d = std::hypot(px - target->x, pz - target->z);
      ax -= 2.0 * (px - target->x) / d;
      az -= 2.0 * (pz - target->z) / d;
    }
    BDEStickVelocity stick{};
    stick.velocity = line.speed;
    stick.english_x = line.side;
    stick.english_y = line.height;
    // A raised butt strikes down: the cue ball jumps off the cloth, or curves.
    stick.butt_cos = std::cos(line.raise * 3.14159265358979 / 180.0);
    stick.butt_sin = std::sin(line.raise * 3.14159265358979 / 180.0);
    auto play = [&](double angle) {
      stick.aim_x = std::cos(angle);
      stick.aim_z = std::sin(angle);
      BDEEventSpec spec{};
      spec.ball_mask = -1;
      spec.flags = 0;
      bde_set_event_spec(kSlot, &spec);
      if (bde_gen_first_event(kSlot, count, init, &stick) > 0) return false;
      for (int k = 0; k < kMaxEvents && bde_gen_next_events(kSlot) == BDE_OK; ++k) {
      }
      return true;
    };
    // What the stroke did: the first ball the cue ball moved, the pocket the
    // ball aimed at dropped in (-1 none), the cue ball's scratch, and where
    // that ball first met a cushion away from the pockets.
    struct Outcome {
      int first = -1, pocket = -1;
      bool scratch = false, banked = false, cueRailFirst = false;
      double bounceX = 0, bounceZ = 0;
    };
    auto outcome = [&]() {
      Outcome o;
      double end = 0.0;
      bde_get_time(kSlot, &end);
      BDEBallState s[kMaxBalls];
      double lastX = init[line.ball].location[0], lastZ = init[line.ball].location[2];
      bool gone = false;
      for (double t = 0; t <= end + 0.01; t += 0.01) {
        bde_get_ball_states(kSlot, std::min(t, end), s);
        for (int i = 1; i < count && o.first < 0; ++i)
          if (init[i].state == STOPPED && std::hypot(s[i].location[0] - init[i].location[0],
                                                     s[i].location[2] - init[i].location[2]) > 0.01)
            o.first = i;
        if (o.first < 0 &&
            (std::fabs(s[0].location[0]) > CW - 0.05 || std::fabs(s[0].location[2]) > CL - 0.05))
          o.cueRailFirst = true;
        const BDEBallState& b = s[line.ball];
        if (gone || b.state == POCKETED) {
          gone = true;
          continue;
        }
        lastX = b.location[0], lastZ = b.location[2];
        if (!o.banked && (std::fabs(lastX) > CW - 0.05 || std::fabs(lastZ) > CL - 0.05)) {
          bool nearPocket = false;
          for (int p = 0; p < 6; ++p)
            nearPocket |= std::hypot(g_TableData.pocketCenters[p].x - lastX,
                                     g_TableData.pocketCenters[p].z - lastZ) < 5;
          if (!nearPocket) o.banked = true, o.bounceX = lastX, o.bounceZ = lastZ;
        }
      }
      o.scratch = s[0].state == POCKETED;
      if (gone) {
        o.pocket = 0;
        for (int p = 1; p < 6; ++p)
          if (std::hypot(g_TableData.pocketCenters[p].x - lastX, g_TableData.pocketCenters[p].z - lastZ) <
              std::hypot(g_TableData.pocketCenters[o.pocket].x - lastX,
                         g_TableData.pocketCenters[o.pocket].z - lastZ))
            o.pocket = p;
      }
      return o;
    };
    // Whether the stroke does what the line asks: a pot in the planned
    // pocket, a bank off a cushion into any, without a scratch; a kick's
    // first ball the one kicked at.
    const bool masse = line.pot == 0 && line.raise >= 45 && std::fabs(line.side) >= 0.2;
    const bool raised = line.pot == 0 && line.raise >= 10;
    auto works = [&]() {
      const Outcome o = outcome();
      if (line.pot == 2) return o.first == line.ball && !o.scratch;
      // A jump or a masse reaches the ball past the one in the way, off no cushion.
      if (raised) return o.first == line.ball && !o.scratch && !o.cueRailFirst;
      if (o.scratch || o.pocket < 0) return false;
      return line.pot == 3 ? o.banked : o.pocket == pocket;
    };
    // A carom or a billiard: what the balls met, in order, from the physics'
    // events. A carom: the cue ball meets the first ball, that ball meets a
    // second off no cushion and drops, the second stays up. A billiard: the
    // cue ball meets the first ball, glances off it into a second off no
    // cushion, and the second, touched by nothing before, drops.
    struct Kiss {
      bool ok = false;
      int first = -1, second = -1, pocket = -1;
      std::vector<int> chain;  // the object balls as they were hit
      double ghostX = 0, ghostZ = 0, kissX = 0, kissZ = 0;
    };
    auto kiss = [&]() {
      Kiss k;
      struct Meet {
        double t;
        int a, b;  // b: the other ball, -1 an object (a cushion)
        double x, z;
      };
      std::vector<Meet> meets;
      double lastX[kMaxBalls]{}, lastZ[kMaxBalls]{};
      for (int i = 0; i < count; ++i) {
        BDEEventOut e{};
        if (init[i].state != STOPPED || bde_get_first_event(kSlot, i, &e) != BDE_OK) continue;
        do {
          if (e.kind == BDE_KIND_BALL) meets.push_back({e.time, i, e.index, e.location[0], e.location[2]});
          if (e.kind == BDE_KIND_OBJECT) meets.push_back({e.time, i, -1, e.location[0], e.location[2]});
          if (e.state != POCKETED) lastX[i] = e.location[0], lastZ[i] = e.location[2];
        } while (bde_get_next_event(kSlot, &e) == BDE_OK);
      }
      std::stable_sort(meets.begin(), meets.end(), [](const Meet& a, const Meet& b) { return a.t < b.t; });
      // The next meeting of ball a after time t.
      auto next = [&](int a, double t) -> const Meet* {
        for (const Meet& m : meets)
          if (m.a == a && m.t > t + 1e-9) return &m;
        return nullptr;
      };
      const Meet* hit = next(0, -1);
      if (!hit || hit->b <= 0) return k;
      k.first = hit->b, k.ghostX = hit->x, k.ghostZ = hit->z;
      k.chain = {k.first};
      BDEShotResult r{};
      bde_get_shot_result(kSlot, &r);
      int drops = -1;
      if (line.pot == 6) {
        // A combination: each ball's next meeting a ball touched by nothing
        // before, up to the last, which alone drops.
        for (const Meet* at = hit; k.chain.size() < 5;) {
          const Meet* then = next(k.chain.back(), at->t);
          if (!then || then->b <= 0) break;
          const Meet* before = next(then->b, -1);
          if (!before || before->t < then->t - 1e-9 || before->b != k.chain.back()) return k;
          k.chain.push_back(then->b), k.kissX = then->x, k.kissZ = then->z, at = then;
        }
        if (k.chain.size() < 2) return k;
        drops = k.second = k.chain.back();
        if (r.pocketed_mask != 1 << drops) return k;
      } else {
        const Meet* then = next(line.pot == 4 ? k.first : 0, hit->t);
        if (!then || then->b <= 0 || then->b == k.first) return k;
        k.second = then->b, k.kissX = then->x, k.kissZ = then->z;
        k.chain.push_back(k.second);
        const Meet* before = next(k.second, -1);
        if (line.pot == 5 && (!before || before->t < then->t - 1e-9)) return k;
        drops = line.pot == 4 ? k.first : k.second;
        const int stays = line.pot == 4 ? k.second : k.first;
        if ((r.pocketed_mask & 1) || (r.pocketed_mask >> stays & 1) || !(r.pocketed_mask >> drops & 1))
          return k;
      }
      k.pocket = 0;
      for (int p = 1; p < 6; ++p)
        if (std::hypot(g_TableData.pocketCenters[p].x - lastX[drops],
                       g_TableData.pocketCenters[p].z - lastZ[drops]) <
            std::hypot(g_TableData.pocketCenters[k.pocket].x - lastX[drops],
                       g_TableData.pocketCenters[k.pocket].z - lastZ[drops]))
          k.pocket = p;
      k.ok = true;
      return k;
    };
    // The table's cushions and cloth are not the mirror and plane of the
    // drawing board: a stroke that misses is tried again a tenth of a degree
    // either side, up to ten degrees, and the nearest that works is played.
    double planned = std::atan2(az - cue->z, ax - cue->x);
    double angle = planned;
    if (!play(planned)) {
      *error = script + ":" + std::to_string(number) + ": the physics refused the shot";
      return false;
    }
    Kiss kissed;
    if (line.pot > 3 && !(kissed = kiss()).ok) {
      // The ball aimed at first, then the others: every hit on it from the
      // thinnest one side to the other, a tenth of a degree apart, nearest
      // the full hit first, at a few paces. Bounded: a few thousand strokes.
      std::vector<const positions::Ball*> firsts{target};
      for (const positions::Ball& b : balls)
        if (b.number != 0 && b.number != line.ball && b.number < count) firsts.push_back(&b);
      bool done = false;
      for (const positions::Ball* f : firsts) {
        const double d = std::hypot(f->x - cue->x, f->z - cue->z);
        const double centre = std::atan2(f->z - cue->z, f->x - cue->x),
                     reach = std::asin(std::min(1.0, 2.0 / d));
        const double step = 0.1 * 3.14159265358979 / 180.0;
        for (double pace : {1.0, 0.8, 1.25, 0.65, 1.5}) {
          stick.velocity = std::min(200.0, line.speed * pace);
          for (int k = 0; !done && (k + 1) / 2 * step < reach; ++k) {
            const double a = centre + (k % 2 ? 1 : -1) * ((k + 1) / 2) * step;
            if (play(a) && (kissed = kiss()).ok) angle = a, done = true;
          }
          if (done) break;
        }
        if (done) break;
      }
      if (!done) {
        *error = script + ":" + std::to_string(number) + ": no " +
                 (line.pot == 4   ? "carom"
                  : line.pot == 5 ? "billiard"
                                  : "combination") +
                 " from the layout";
        return false;
      }
      play(angle);
      pocket = kissed.pocket, ax = kissed.ghostX, az = kissed.ghostZ;
      bounceX = kissed.kissX, bounceZ = kissed.kissZ;
    } else if (line.pot > 3) {
      pocket = kissed.pocket, ax = kissed.ghostX, az = kissed.ghostZ;
      bounceX = kissed.kissX, bounceZ = kissed.kissZ;
    }
    if (((line.pot > 0 && line.pot < 4) || raised) && !works()) {
      // Another pace may be needed too: a far ball stops short, a cushion
      // takes angle with speed.
      // A masse is aimed off the ball, up to 30 degrees, to curve back to it.
      // A pot that will not go in its pocket goes to another: its ghost ball,
      // the cut smallest first.
      const double step = (masse ? 0.5 : raised ? 0.25 : 0.1) * 3.14159265358979 / 180.0;
      std::vector<int> pockets{pocket};
      if (line.pot == 1)
        for (int p = 0; p < 6; ++p)
          if (p != pocket) pockets.push_back(p);
      auto cutTo = [&](int p) {
        const double px = g_TableData.pocketCenters[p].x - target->x,
                     pz = g_TableData.pocketCenters[p].z - target->z;
        const double ux = target->x - cue->x, uz = target->z - cue->z;
        return -(ux * px + uz * pz) / (std::hypot(ux, uz) * std::hypot(px, pz) + 1e-9);
      };
      std::stable_sort(pockets.begin() + 1, pockets.end(), [&](int a, int b) { return cutTo(a) < cutTo(b); });
      bool done = false;
      for (int p : pockets) {
        if (line.pot == 1 && p != pocket) {
          // Its ghost ball, when the way to it is clear and the cut makes sense.
          if (cutTo(p) > -0.35) continue;
          const double px = g_TableData.pocketCenters[p].x, pz = g_TableData.pocketCenters[p].z;
          const double d = std::hypot(px - target->x, pz - target->z);
          const double gx = target->x - 2.0 * (px - target->x) / d,
                       gz = target->z - 2.0 * (pz - target->z) / d;
          if (!Clear(balls, 0, line.ball, cue->x, cue->z, gx, gz)) continue;
          pocket = p, ax = gx, az = gz;
          planned = std::atan2(az - cue->z, ax - cue->x);
          angle = planned;
        }
        for (double pace : {1.0, 0.8, 1.25, 0.65, 1.5}) {
          stick.velocity = std::min(200.0, line.speed * pace);
          for (int k = 0; k <= (raised ? 120 : 200) && !done; ++k) {
            const double a = planned + (k % 2 ? 1 : -1) * ((k + 1) / 2) * step;
            if (play(a) && works()) angle = a, done = true;
          }
          if (done) break;
        }
        if (done) break;
      }
      if (!done) {
        // None works: the first plan, played as it is.
        stick.velocity = line.speed;
        pocket = pockets.front();
        const double px = g_TableData.pocketCenters[pocket].x, pz = g_TableData.pocketCenters[pocket].z;
        if (line.pot == 1) {
          const double d = std::hypot(px - target->x, pz - target->z);
          ax = target->x - 2.0 * (px - target->x) / d, az = target->z - 2.0 * (pz - target->z) / d;
        }
        angle = planned = line.pot == 1 ? std::atan2(az - cue->z, ax - cue->x) : angle;
      }
      play(angle);
    }
    if (line.pot == 3) {
      // The bank as it was played: its cushion and pocket.
      const Outcome o = outcome();
      if (o.banked && o.pocket >= 0) pocket = o.pocket, bounceX = o.bounceX, bounceZ = o.bounceZ;
    }
    if (line.pot == 0 && !masse) {
      // A full hit: the ghost ball touches the ball on the line from the cue ball.
      const double d = std::hypot(ax - cue->x, az - cue->z);
      ax -= 2.0 * (ax - cue->x) / d;
      az -= 2.0 * (az - cue->z) / d;
    }
    if (line.pot == 1 || line.pot == 3) {
      // The ghost ball where the stroke played sends the cue ball.
      const double reach = std::hypot(ax - cue->x, az - cue->z);
      ax = cue->x + std::cos(angle) * reach;
      az = cue->z + std::sin(angle) * reach;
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
    film.target = line.pot > 3 ? kissed.first : line.ball;
    film.second = line.pot > 3 ? kissed.second : -1;
    if (line.pot > 3) film.chain = kissed.chain;
    film.pocket = pocket;
    film.kind = line.pot;
    film.bounceX = float(bounceX), film.bounceZ = float(bounceZ);
    if (line.pot == 2) {
      // The aim line ends at the ball, not at its mirror image.
      film.ghostX = float(target->x -
                          2.0 * (target->x - bounceX) / std::hypot(target->x - bounceX, target->z - bounceZ));
      film.ghostZ = float(target->z -
                          2.0 * (target->z - bounceZ) / std::hypot(target->x - bounceX, target->z - bounceZ));
    }
    if (pocket >= 0)
      film.pocketX = float(g_TableData.pocketCenters[pocket].x),
      film.pocketZ = float(g_TableData.pocketCenters[pocket].z);
    film.raise = float(line.raise);
    film.masse = masse;
    film.speed = float(stick.velocity), film.side = float(line.side), film.height = float(line.height);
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
    for (size_t f = 1; f < c.x.size(); ++f)
      film.travel += float(std::hypot(c.x[f] - c.x[f - 1], c.z[f] - c.z[f - 1]));
    if (film.contact >= 0) {
      const size_t k = size_t(film.contact);
      const float dx = c.x.back() - c.x[k], dz = c.z.back() - c.z[k];
      film.afterAlong = dx * film.aimX + dz * film.aimZ;
      film.afterAcross = dx * film.aimZ - dz * film.aimX;
      // The cue ball's first cushion after its first ball: a rebound is no draw.
      BDEEventOut e{};
      double hitTime = -1;
      if (bde_get_first_event(kSlot, 0, &e) == BDE_OK) {
        do {
          if (e.kind == BDE_KIND_BALL && hitTime < 0) hitTime = e.time;
          // A cushion, not the bed a bouncing ball lands on: the centre a radius off the nose.
          const double offSide = film.halfWidth - 1 - std::fabs(e.location[0]),
                       offEnd = film.halfLength - 1 - std::fabs(e.location[2]);
          if (e.kind == BDE_KIND_OBJECT && hitTime >= 0 && e.state != POCKETED &&
              std::min(offSide, offEnd) < 0.3) {
            const double ex = e.location[0] - c.x[k], ez = e.location[2] - c.z[k];
            film.toRail = float(ex * film.aimX + ez * film.aimZ);
            film.railAfter = offSide < offEnd ? 1 : 2;
            break;
          }
        } while (bde_get_next_event(kSlot, &e) == BDE_OK);
      }
      // The ball hit: the one that moved first.
      for (size_t i = 1; i < film.balls.size(); ++i) {
        const BallTrack& o = film.balls[i];
        if (init[i].state != STOPPED || std::hypot(o.x[k] - o.x[0], o.z[k] - o.z[0]) <= 0.02) continue;
        film.first = int(i);
        const size_t last = std::min(o.x.size() - 1, k + 6);
        const float ox = o.x[last] - o.x[0], oz = o.z[last] - o.z[0];
        const size_t cl = std::min(c.x.size() - 1, k + 12);
        const float cx = c.x[cl] - c.x[k], cz = c.z[cl] - c.z[k];
        const float lo = std::hypot(ox, oz), lc = std::hypot(cx, cz);
        if (lo > 0.1f && lc > 0.3f)
          film.parting = float(std::acos(std::clamp((ox * cx + oz * cz) / (lo * lc), -1.0f, 1.0f)) * 180.0 /
                               3.14159265358979);
        break;
      }
    }
    if (pocket >= 0 && line.pot < 4) {
      const double px = (line.pot == 3 ? bounceX : film.pocketX) - target->x,
                   pz = (line.pot == 3 ? bounceZ : film.pocketZ) - target->z;
      const double cosine = (stick.aim_x * px + stick.aim_z * pz) / (std::hypot(px, pz) + 1e-9);
      film.cut = float(std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / 3.14159265358979);
    }
    (*out)[line.code] = std::move(film);
  }
  return true;
}

}  // namespace moviegen
