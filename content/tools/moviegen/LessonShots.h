#pragma once
// The lesson videos' shots: each video's line of the lesson scripts names the
// practice position it starts from and the stroke; the table's physics plays
// it headless and the balls' places and turns are kept picture by picture,
// for the video to draw, with what the shot did for its narration.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace moviegen {

struct BallTrack {
  int number = 0;
  std::vector<float> x, y, z;  // across, up (the centre one radius over the bed), along; ball radii
  std::vector<float> q;        // the rotation, w x y z, four a picture
  std::vector<uint8_t> on;     // on the table in that picture
};

struct ShotFilm {
  double halfWidth = 0, halfLength = 0;  // of the bed, ball radii
  double seconds = 0;                    // the shot's own length
  double step = 0;                       // seconds of play from one picture to the next
  std::vector<BallTrack> balls;
  // The stroke: the cue ball's place, the aim (a unit vector), the ghost
  // ball's place, the ball aimed at, the pocket (-1 a full hit) and the tip.
  float cueX = 0, cueZ = 0, aimX = 0, aimZ = 1, ghostX = 0, ghostZ = 0;
  int target = 1, pocket = -1;
  int second = -1;         // a carom's or billiard's second ball, a combination's last
  std::vector<int> chain;  // a carom's, billiard's or combination's object balls as they were hit
  // 0 a full hit, 1 a pot, 2 a kick (the cue ball off a cushion at bounce),
  // 3 a bank (the object ball off a cushion at bounce to the pocket), 4 a
  // carom (the target off the second ball at bounce to the pocket), 5 a
  // billiard (the cue ball off the target to the second ball at bounce,
  // which drops in the pocket), 6 a combination (the target into the next
  // ball and so on, the last, second, dropping; bounce where it was hit).
  int kind = 1;
  float bounceX = 0, bounceZ = 0;
  float pocketX = 0, pocketZ = 0;
  float speed = 0, side = 0, height = 0, raise = 0;  // raise: the butt's, degrees
  bool masse = false;                                // raised with side, aimed off the ball to curve to it
  // What the shot did: the picture the cue ball meets the first ball in (-1
  // none), the balls pocketed, the cut in degrees, and where the cue ball
  // went after the hit: along the shot line (back is negative) and across it.
  int contact = -1, first = -1;  // first: the ball the cue ball met first
  std::vector<int> potted;
  float cut = 0, afterAlong = 0, afterAcross = 0, travel = 0;
  // The angle in degrees between the cue ball's way after the hit and the
  // ball's it hit (90 on a cut shot played with stun); -1 when either stood.
  float parting = -1;
  // The cue ball's first cushion after the hit: 0 none, 1 a side cushion, 2
  // an end cushion; toRail: how far along the shot line it went to reach it
  // (back is negative). What it did after the hit is told up to there.
  int railAfter = 0;
  float toRail = 0;
};

// Makes the named table of the measurements folder the one the physics plays on.
bool LoadLessonTable(const std::string& tables, const std::string& name, std::string* error);

// Plays every line of the script file, each shown in pictures at fps in real
// time up to maxPictures (a longer shot is shown faster). Malformed lines
// stop with the line named.
bool PlayLessonShots(const std::string& script, int maxPictures, double fps,
                     std::map<std::string, ShotFilm>* out, std::string* error);

}  // namespace moviegen
