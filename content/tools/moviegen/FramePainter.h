#pragma once
// The pictures of the movies. A lesson video: its title over the shooter's
// view of the layout, the aim (ghost ball, aim line, the object ball's line
// to the pocket) with the cue's practice strokes, the shot played from the
// shooter's view, then again from overhead with the cue ball's path traced.
// A career movie: a camera moving through the room to its table.
#include <cstdint>
#include <vector>

#include "LessonShots.h"
#include "SoftRaster.h"
#include "TableScene.h"

namespace moviegen {

struct LessonPlan {
  double titleEnd = 2.2, aimEnd = 6.4, strikeEnd = 6.65, shooterEnd = 0, overheadEnd = 0, total = 0;
};

struct CareerShot {
  struct Place {
    int number;
    float x, z;
  };
  std::vector<Place> balls;
  // The camera round the table: angle (degrees from behind the head rail),
  // distance and height at the start and the end, and its look-at along z.
  float angle0, angle1, distance0, distance1, height0, height1, lookZ;
  float dim = 1.0f;  // the room's light: below 1 a dark ending
};

class FramePainter {
 public:
  FramePainter(const TableScene& scene, int width, int height);

  // The plan of a lesson video at least seconds long, and its backgrounds.
  LessonPlan PrepareLesson(const ShotFilm& film, double atLeast);
  // The picture at t as 4:2:0 planes into yuv, which holds the last picture
  // this painter drew: only what changed is written. False when nothing did.
  bool LessonFrame(const ShotFilm& film, const LessonPlan& plan, double t, uint8_t* yuv);
  void CareerFrame(const CareerShot& shot, double t, double seconds, uint8_t* yuv);

 private:
  Camera ShooterCamera(const ShotFilm& film) const;
  Camera OverheadCamera() const;
  void Balls(const ShotFilm& film, int picture, float ghostAlpha);

  const TableScene& m_scene;
  int m_w, m_h;
  SoftRaster m_frame, m_shooter, m_overhead;
  int m_lastPicture = -1, m_lastOverhead = -1;
  PixelRect m_lastDirty;
};

}  // namespace moviegen
