#pragma once
// The lesson videos' shots: each video's line of the lesson scripts names the
// practice position it starts from and the stroke; the table's physics plays
// it headless and the balls' places are kept picture by picture, for the
// video's top-down table to draw.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace moviegen {

struct BallTrack {
  int number = 0;
  std::vector<float> x, z;  // across and along the table, ball radii, one a picture
  std::vector<uint8_t> on;  // on the table in that picture
};

struct ShotFilm {
  double halfWidth = 0, halfLength = 0;  // of the bed, ball radii
  double seconds = 0;                    // the shot's own length
  std::vector<BallTrack> balls;
};

// Makes the named table of the measurements folder the one the physics plays on.
bool LoadLessonTable(const std::string& tables, const std::string& name, std::string* error);

// Plays every line of the script file; pictures: how many the shot is shown in
// at fps (a longer shot is shown faster). Malformed lines stop with the line named.
bool PlayLessonShots(const std::string& script, int pictures, double fps,
                     std::map<std::string, ShotFilm>* out, std::string* error);

// Draws the table of the film at picture index (-1: the bare table) into a
// width x height RGB picture whose table fills the given rectangle.
void DrawTable(const ShotFilm& film, int picture, int width, int height, int left, int top, int right,
               int bottom, uint8_t* rgb);

}  // namespace moviegen
