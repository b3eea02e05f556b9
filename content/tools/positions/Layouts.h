#pragma once
// The ball layouts of the lesson practices (one for each lesson video that
// has a practice) and of the training exercises, in
// ball radii on a table of the given half width and half length (x across,
// z along; the foot end at +z). Ball 0 is the cue ball.
#include <string>
#include <vector>

namespace positions {

struct Ball {
  int number;
  double x, z;
};

struct Layout {
  std::string file;  // under the program folder: "dezoriv/lesson/ghost0.rhp"
  std::vector<Ball> balls;
};

std::vector<Layout> LessonLayouts(double halfWidth, double halfLength);
// The twelve positions of the training exercises ("dezoriv/train/train-*.rhp").
std::vector<Layout> TrainingLayouts(double halfWidth, double halfLength);

}  // namespace positions
