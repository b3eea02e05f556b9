#include "FramePainter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace moviegen {

namespace {

constexpr float kPi = 3.14159265f;
const float kIdentity[4] = {1, 0, 0, 0};
const float kDark[3] = {0.02f, 0.02f, 0.025f};
// The aids in the game's colours: the aim line white, the object ball's line
// yellow, the traced path of the cue ball light blue.
const float kAim[3] = {1.0f, 1.0f, 1.0f};
const float kObject[3] = {1.0f, 0.85f, 0.25f};
const float kPath[3] = {0.45f, 0.8f, 1.0f};

// A background drawn at twice the size and halved: smooth edges.
void DrawBackground(const TableScene& scene, const Camera& cam, SoftRaster* out) {
  SoftRaster big(out->Width() * 2, out->Height() * 2);
  big.SetCamera(cam);
  big.Clear(kDark);
  scene.DrawStatic(big);
  out->SetCamera(cam);
  scene.SetLights(*out);
  out->HalveFrom(big);
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

FramePainter::FramePainter(const TableScene& scene, int width, int height)
    : m_scene(scene),
      m_w(width),
      m_h(height),
      m_frame(width, height),
      m_shooter(width, height),
      m_overhead(width, height) {}

Camera FramePainter::ShooterCamera(const ShotFilm& f) const {
  const Vec cue{f.cueX, 1, f.cueZ}, aim{f.aimX, 0, f.aimZ};
  const float reach = std::hypot(f.ghostX - f.cueX, f.ghostZ - f.cueZ);
  Camera c;
  c.eye = cue - aim * 17.0f + Vec{0, 6.5f, 0};
  c.at = cue + aim * std::clamp(reach * 0.7f, 8.0f, 30.0f);
  c.at.y = 0.3f;
  c.fovY = 44;
  return c;
}

Camera FramePainter::OverheadCamera() const {
  Camera c;
  // The eye stays under the room's lamp; the view widens to hold the whole
  // table, its length across and its width up.
  const float aspect = float(m_w) / float(m_h);
  const float h = m_scene.OuterZ() * 1.06f / (std::tan(20.0f * kPi / 180.0f) * 16.0f / 9.0f);
  const float t = std::max(m_scene.OuterZ() * 1.03f / (h * aspect), m_scene.OuterX() * 1.06f / h);
  c.fovY = 2.0f * std::atan(t) * 180.0f / kPi;
  c.eye = {-h * 0.12f, h, 0};
  c.at = {0, 0, 0};
  return c;
}

LessonPlan FramePainter::PrepareLesson(const ShotFilm& film, double atLeast) {
  DrawBackground(m_scene, ShooterCamera(film), &m_shooter);
  {
    // The overhead view is the same for every lesson on the table: drawn once.
    static std::mutex lock;
    static std::map<const TableScene*, SoftRaster> drawn;
    std::lock_guard<std::mutex> hold(lock);
    auto found = drawn.find(&m_scene);
    if (found == drawn.end()) {
      SoftRaster r(m_w, m_h);
      DrawBackground(m_scene, OverheadCamera(), &r);
      found = drawn.emplace(&m_scene, std::move(r)).first;
    }
    m_overhead.CopyFrom(found->second);
    m_overhead.Where() = found->second.Where();
  }
  LessonPlan p;
  const double shot = film.step * double(film.balls.empty() ? 1 : film.balls[0].x.size() - 1);
  p.shooterEnd = p.strikeEnd + std::min(shot, 7.0) + 0.6;
  p.overheadEnd = p.shooterEnd + shot + 1.0;
  p.total = std::min(60.0, std::max({p.overheadEnd + 1.5, atLeast, 15.0}));
  return p;
}

void FramePainter::Balls(const ShotFilm& f, int picture, float ghostAlpha) {
  for (const BallTrack& b : f.balls) {
    const size_t i = size_t(std::clamp(picture, 0, int(b.x.size()) - 1));
    if (!b.on[i]) continue;
    m_frame.Shadow({b.x[i], b.y[i], b.z[i]}, 1.0f, 0.55f);
  }
  for (const BallTrack& b : f.balls) {
    const size_t i = size_t(std::clamp(picture, 0, int(b.x.size()) - 1));
    if (!b.on[i]) continue;
    m_scene.DrawBall(m_frame, b.number, {b.x[i], b.y[i], b.z[i]}, &b.q[i * 4]);
  }
  if (ghostAlpha > 0) {
    // The ghost ball: a see-through cue ball where it must touch.
    m_scene.DrawBall(m_frame, 0, {f.ghostX, 1, f.ghostZ}, kIdentity, 0.45f * ghostAlpha);
  }
}

bool FramePainter::LessonFrame(const ShotFilm& f, const LessonPlan& p, double t, uint8_t* yuv) {
  const int pictures = f.balls.empty() ? 1 : int(f.balls[0].x.size());
  const Vec cue{f.cueX, 1, f.cueZ}, aim{f.aimX, 0, f.aimZ}, ghost{f.ghostX, 1, f.ghostZ};
  const Vec right = Normalised(Cross(aim, Vec{0, 1, 0}));
  const bool overhead = t >= p.shooterEnd;
  int picture = 0;
  if (t >= p.strikeEnd && !overhead) picture = int((t - p.strikeEnd) / f.step);
  if (overhead) picture = int((t - p.shooterEnd - 0.5) / f.step);
  picture = std::clamp(picture, 0, pictures - 1);
  const float aids = t < p.titleEnd    ? 0.0f
                     : t < p.strikeEnd ? Smooth(float(t - p.titleEnd) / 0.8f)
                     : overhead        ? 0.35f
                                       : 0.0f;
  // After the stroke only the balls move: a picture of the same balls stands.
  const bool still = t >= p.strikeEnd + 0.3;
  const int key = overhead ? 1 : 0;
  if (still && picture == m_lastPicture && key == m_lastOverhead) return false;
  // The pixels drawn over the last picture go back to the background; a new
  // background is copied whole.
  const SoftRaster& back = overhead ? m_overhead : m_shooter;
  if (key != m_lastOverhead) {
    m_frame.CopyFrom(back);
    m_lastDirty = PixelRect{};
    m_lastDirty.Add(0, 0, m_w - 1, m_h - 1);
  } else {
    m_frame.RestoreFrom(back, m_lastDirty);
  }
  m_frame.TakeDirty();
  m_lastPicture = picture;
  m_lastOverhead = key;
  m_frame.SetCamera(overhead ? OverheadCamera() : ShooterCamera(f));
  m_scene.SetLights(m_frame);
  // The aids lie on the cloth under the balls.
  if (aids > 0) {
    const Vec lift{0, -0.97f, 0}, bounce{f.bounceX, 0.03f, f.bounceZ};
    const float aimWidth = overhead ? 1.4f : 2.0f, objectWidth = overhead ? 1.2f : 1.8f;
    if (f.masse) {
      // A masse is aimed off the ball: the line shows the stroke's way only.
      m_frame.Line(cue + lift, cue + lift + aim * 12.0f, kAim, 0.8f * aids, aimWidth);
    } else if (f.kind == 2) {
      // A kick: the aim line off the cushion to the ball.
      m_frame.Line(cue + lift, bounce, kAim, 0.8f * aids, aimWidth);
      m_frame.Line(bounce, ghost + lift, kAim, 0.8f * aids, aimWidth);
    } else if (f.kind == 5) {
      // A billiard: the cue ball's line off the first ball to the second.
      m_frame.Line(cue + lift, ghost + lift, kAim, 0.8f * aids, aimWidth);
      m_frame.Line(ghost + lift, bounce, kAim, 0.8f * aids, aimWidth);
    } else {
      m_frame.Line(cue + lift, ghost + lift, kAim, 0.8f * aids, aimWidth);
    }
    if (f.pocket >= 0) {
      const int dropped = f.kind == 5 || f.kind == 6 ? f.second : f.target;
      const BallTrack& ob = f.balls[size_t(std::clamp(dropped, 0, int(f.balls.size()) - 1))];
      const Vec from{ob.x[0], 0.03f, ob.z[0]}, pocket{f.pocketX, 0.03f, f.pocketZ};
      if (f.kind == 3 || f.kind == 4) {
        // A bank or a carom: the object ball's line off the cushion or the
        // second ball to the pocket.
        m_frame.Line(from, bounce, kObject, 0.7f * aids, objectWidth);
        m_frame.Line(bounce, pocket, kObject, 0.7f * aids, objectWidth);
      } else {
        m_frame.Line(from, pocket, kObject, 0.7f * aids, objectWidth);
      }
    }
  }
  if (overhead) {
    // The paths so far: the cue ball's, and the object ball's as it went.
    auto trace = [&](const BallTrack& b, const float* colour, float alpha) {
      for (int i = 1; i <= picture && i < int(b.x.size()); ++i) {
        if (!b.on[size_t(i)]) break;
        m_frame.Line({b.x[size_t(i - 1)], 0.04f, b.z[size_t(i - 1)]}, {b.x[size_t(i)], 0.04f, b.z[size_t(i)]},
                     colour, alpha, 2.0f);
      }
    };
    if (f.target > 0 && f.target < int(f.balls.size())) trace(f.balls[size_t(f.target)], kObject, 0.75f);
    // A carom's or billiard's second ball too: the one it glanced off, or the one that dropped.
    if (f.second > 0 && f.second < int(f.balls.size())) trace(f.balls[size_t(f.second)], kObject, 0.75f);
    trace(f.balls[0], kPath, 0.9f);
  }
  Balls(f, picture, f.masse ? 0.0f : aids * (overhead ? 0.6f : 1.0f));
  if (!overhead) {
    // The cue: practice strokes while aiming, the stroke, the follow-through.
    float gap = 3.0f;
    if (t >= p.titleEnd && t < p.aimEnd)
      gap = 0.6f + 2.4f * (0.5f - 0.5f * std::cos(2 * kPi * float(t - p.titleEnd) / 1.4f));
    else if (t >= p.aimEnd && t < p.strikeEnd)
      gap = 3.0f * (1.0f - float(t - p.aimEnd) / float(p.strikeEnd - p.aimEnd));
    else if (t >= p.strikeEnd)
      gap = -0.8f * Smooth(float(t - p.strikeEnd) / 0.3f);
    const float rise = std::max(6.0f, f.raise) * kPi / 180.0f;
    const Vec towards = Normalised(aim * -std::cos(rise) + Vec{0, std::sin(rise), 0});
    const Vec tip =
        cue + right * (f.side * 0.55f) + Vec{0, -f.height * 0.55f, 0} - aim * (1.0f + std::max(gap, -0.8f));
    m_scene.DrawCue(m_frame, tip + towards * 0.0f, towards);
  }
  if (t < p.titleEnd) {
    // The title card darkens the view it stands on.
    for (float& v : m_frame.Colour()) v *= 0.4f;
    m_frame.TouchAll();
  }
  PixelRect now = m_frame.TakeDirty(), changed = now;
  changed.Add(m_lastDirty);
  m_frame.ToYuv420(yuv, changed);
  m_lastDirty = now;
  return true;
}

void FramePainter::CareerFrame(const CareerShot& s, double t, double seconds, uint8_t* yuv) {
  const float u = Smooth(float(t / seconds));
  const float a = (s.angle0 + (s.angle1 - s.angle0) * u) * kPi / 180.0f;
  const float d = s.distance0 + (s.distance1 - s.distance0) * u, h = s.height0 + (s.height1 - s.height0) * u;
  Camera c;
  c.eye = {d * std::sin(a), h, -d * std::cos(a)};
  c.at = {0, 0, s.lookZ * u};
  c.fovY = 50;
  m_frame.SetCamera(c);
  m_frame.Clear(kDark);
  m_scene.DrawStatic(m_frame);
  for (const CareerShot::Place& b : s.balls) m_frame.Shadow({b.x, 1, b.z}, 1.0f, 0.55f);
  for (const CareerShot::Place& b : s.balls) {
    // Each ball turned its own way: the numbers face every which way.
    const float ang = float(b.number) * 1.7f,
                q[4] = {std::cos(ang), 0.3f * std::sin(ang), std::sin(ang) * 0.9f, 0.2f};
    const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const float qn[4] = {q[0] / n, q[1] / n, q[2] / n, q[3] / n};
    m_scene.DrawBall(m_frame, b.number, {b.x, 1, b.z}, qn);
  }
  if (s.dim < 1.0f) {
    const float k = 1.0f - (1.0f - s.dim) * u;
    for (float& v : m_frame.Colour()) v *= k;
  }
  PixelRect all;
  all.Add(0, 0, m_w - 1, m_h - 1);
  m_frame.ToYuv420(yuv, all);
}

}  // namespace moviegen
