// meshwrite: writes simple meshes in the engine's mesh format.
//   meshwrite box X0 Y0 Z0 X1 Y1 Z1 [--texture NAME] -o FILE.sdx
//   meshwrite lathe SEGMENTS R0 Y0 R1 Y1 ... [--texture NAME] -o FILE.sdx
//   meshwrite extrude X0 Y0 X1 Y1 ... --path PX PY PZ PX PY PZ ... [--closed] [--texture NAME] -o FILE.sdx
// The content tools that build tables, rooms, cues and balls use MeshBuilder directly.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/tools/meshwrite/MeshBuilder.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: meshwrite box X0 Y0 Z0 X1 Y1 Z1 [--texture NAME] -o FILE.sdx\n"
               "       meshwrite lathe SEGMENTS R0 Y0 R1 Y1 ... [--texture NAME] -o FILE.sdx\n"
               "       meshwrite extrude X0 Y0 X1 Y1 ... --path X Y Z X Y Z ... [--closed] [--texture NAME] "
               "-o FILE.sdx\n");
  return 2;
}

bool Number(const char* s, float* out) {
  char* end = nullptr;
  *out = std::strtof(s, &end);
  return end && end != s && *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string kind = argv[1];
  std::vector<float> numbers, path;
  std::string texture, output;
  bool closed = false, inPath = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    float v;
    if (a == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (a == "--texture" && i + 1 < argc)
      texture = argv[++i];
    else if (a == "--closed")
      closed = true;
    else if (a == "--path")
      inPath = true;
    else if (Number(argv[i], &v))
      (inPath ? path : numbers).push_back(v);
    else
      return Usage();
  }
  if (output.empty()) return Usage();
  meshwrite::MeshBuilder b;
  b.AddMaterial("material", meshwrite::MeshBuilder::Colour(0.8f, 0.8f, 0.8f), texture);
  b.BeginSubmesh(kind);
  b.BeginPart(0);
  if (kind == "box" && numbers.size() == 6) {
    b.AddBox({numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]});
  } else if (kind == "lathe" && numbers.size() >= 5 && numbers.size() % 2 == 1 && numbers[0] >= 3 &&
             numbers[0] <= 4096) {
    std::vector<meshwrite::Point2> profile;
    for (size_t i = 1; i + 1 < numbers.size(); i += 2) profile.push_back({numbers[i], numbers[i + 1]});
    b.AddLathe(profile, (int)numbers[0]);
  } else if (kind == "extrude" && numbers.size() >= 4 && numbers.size() % 2 == 0 && path.size() >= 6 &&
             path.size() % 3 == 0) {
    std::vector<meshwrite::Point2> section;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) section.push_back({numbers[i], numbers[i + 1]});
    std::vector<Vector3> points;
    for (size_t i = 0; i + 2 < path.size(); i += 3) points.push_back({path[i], path[i + 1], path[i + 2]});
    b.AddExtrusion(section, points, closed);
  } else {
    return Usage();
  }
  if (!b.Write(output)) {
    std::fprintf(stderr, "meshwrite: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
