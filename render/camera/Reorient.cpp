/*
 * Moves the camera over time by filling a caller's CameraTransition at the start and evaluating
 * its curves against the clock on each step. Durations grow with the logarithm of the distance and
 * with the turn angle, scaled by the speed setting. Full moves and zooms use separate start and
 * step pairs, and a record must be stepped by the pair that started it. Full moves may land in the
 * view control's saved view, while zooms go straight to the camera.
 */
#include "render/camera/Reorient.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "match/control/Control.h"
#include "match/links/ShellLink.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

Reorient* g_Reorient = nullptr;

namespace {

constexpr double kMaxDuration = 3000.0;

// Seconds since the first reading, so that float start times keep their precision.
double SteadySeconds() {
  using namespace std::chrono;
  static const steady_clock::time_point base = steady_clock::now();
  return duration<double>(steady_clock::now() - base).count();
}

Reorient::Clock g_clock = &SteadySeconds;
Reorient::DialogQuery g_dialogs = nullptr;

// Zero tangents make a curve leave and arrive at rest.
PositionKey Key(const Vec3& p) { return {p, {0, 0, 0}}; }

}  // namespace

void Reorient::SetClock(Clock clock) { g_clock = clock ? clock : &SteadySeconds; }
double Reorient::Now() { return g_clock(); }
void Reorient::SetDialogQuery(DialogQuery query) { g_dialogs = query; }

Reorient::Reorient() {
  const int s = links::Shell().GetPref(UP_REORIENT_SPEED, false);
  SetSpeed(s >= 1 && s <= 100 ? s : 50);
}

Reorient::~Reorient() {
  // Clears the global only if it still points here, so destroying another instance leaves it
  // valid.
  if (g_Reorient == this) g_Reorient = nullptr;
}

// A higher speed gives smaller factors and shorter moves: 50 yields 0.663 and 0.357, 100 yields
// 0.013 and 0.007. The range 1..100 is checked by the constructor, not here.
void Reorient::SetSpeed(int speed) {
  m_rotationFactor = (101 - speed) / 50.0 * 0.65;
  m_distanceFactor = (101 - speed) / 50.0 * 0.35;
}

void Reorient::MarkCameraMoving() {
  if (g_Control) g_Control->cameraMoving = 1;
}

void Reorient::Deliver(const CameraView& view) {
  if (g_ViewControl && g_ViewControl->transitionToSaved)
    g_ViewControl->savedView = view;
  else if (g_Camera)
    g_Camera->SetView(view);
}

bool Reorient::Start(CameraTransition& r, const CameraView& target, double timeScale) {
  m_timeScale = timeScale;
  CameraView start = g_Camera ? g_Camera->GetView() : target;
  const Quat q0 = ToQuat(start.orient), q1 = ToQuat(target.orient);
  // Scalar part of target x conjugate(start): negative means the long way round.
  if (Dot4(q1, q0) < 0.0)
    for (double& c : start.orient) c = -c;
  r.start = start;
  r.target = target;
  BezierSegmentInit(r.lookAtCurve, Key(ToVec(start.eye)), Key(ToVec(target.eye)));
  BezierSegmentInit(r.distanceCurve, Key({0, 0, start.distance}), Key({0, 0, target.distance}));
  QuatCurveSegmentInit(r.orientationCurve, {ToQuat(start.orient), {0, 0, 0}}, {q1, {0, 0, 0}});
  r.startTime = (float)Now();
  if (g_Control) g_Control->cameraMoving = 1;

  const double travel =
      std::max(Length(ToVec(target.eye) - ToVec(start.eye)), std::fabs(target.distance - start.distance));
  // A travel of 100 at speed 50 takes ln(100) x 0.357, about 1.64 seconds. Travel below 1 gives a
  // negative time, which the maximum with the turn time discards.
  const double t1 = travel != 0.0 ? std::log(travel) * m_distanceFactor : 0.0;
  // Rounding can push the product of unit quaternions past 1, where acos has no result. A 90
  // degree turn at speed 50 takes 1.571 x 0.663, about 1.04 seconds.
  const double d = std::clamp(Dot4(ToQuat(start.orient), q1), -1.0, 1.0);
  const double t2 = 2.0 * std::acos(d) * m_rotationFactor;
  float duration = (float)std::max(t1, t2) * (float)timeScale;
  if (duration <= 0.0f) {
    r.duration = 0.0f;
    Deliver(target);
    return true;
  }
  r.duration = (float)std::min((double)duration, kMaxDuration);
  return false;
}

bool Reorient::Step(CameraTransition& r) {
  const double a = r.duration > 0.0f ? (Now() - r.startTime) / r.duration : 1.0;
  CameraView v;
  bool done = false;
  if (a <= 0.0) {
    v = r.start;
  } else if (a >= 1.0) {
    v = r.target;
    done = true;
  } else {
    // Starting from the target gives fields without a curve their final values at once.
    v = r.target;
    Vec3 p;
    BezierEvaluate(p, r.lookAtCurve, a);
    Store(p, v.eye);
    BezierEvaluate(p, r.distanceCurve, a);
    v.distance = p.z;
    Quat q;
    QuatCurveEvaluate(q, r.orientationCurve, a);
    Store(q, v.orient);
    // The two weights always sum to 1: at a = 0.25 they are 0.15625 and 0.84375, so a centre going
    // from 0.5 to 0.7 stands at 0.53125.
    const double c = (3.0 - 2.0 * a) * a * a, b = (2.0 * a + 1.0) * (1.0 - a) * (1.0 - a);
    v.centerX = c * r.target.centerX + b * r.start.centerX;
    v.centerY = c * r.target.centerY + b * r.start.centerY;
  }
  Deliver(v);
  // While dialogs are up the view still advances, but the moving flag is not raised.
  if (!(g_dialogs && g_dialogs())) MarkCameraMoving();
  return done;
}

void Reorient::Finish(CameraTransition& r) { Deliver(r.target); }

bool Reorient::StartZoom(CameraTransition& r, const CameraView& target) {
  r.start = g_Camera ? g_Camera->GetView() : target;
  r.target = target;
  // Only the distance curve is filled; the other curves keep whatever the record held, so Step
  // must not be used on it.
  BezierSegmentInit(r.distanceCurve, Key({0, 0, r.start.distance}), Key({0, 0, target.distance}));
  r.startTime = (float)Now();
  const double diff = std::fabs(target.distance - r.start.distance);
  const double duration = diff != 0.0 ? std::log(diff) * m_distanceFactor : 0.0;
  if (duration <= 0.0) {
    r.duration = 0.0f;
    if (g_Camera) g_Camera->SetView(target);
    return true;
  }
  r.duration = (float)std::min(duration, kMaxDuration);
  MarkCameraMoving();
  return false;
}

bool Reorient::StepZoom(CameraTransition& r) {
  const double a = r.duration > 0.0f ? (Now() - r.startTime) / r.duration : 1.0;
  // Everything but the distance holds its start value until the end, when the whole target is
  // applied.
  CameraView v = r.start;
  bool done = false;
  if (a >= 1.0) {
    v = r.target;
    done = true;
  } else if (a > 0.0) {
    Vec3 p;
    BezierEvaluate(p, r.distanceCurve, a);
    v.distance = p.z;
  }
  if (g_Camera) g_Camera->SetView(v);
  if (!(g_dialogs && g_dialogs())) MarkCameraMoving();
  return done;
}
