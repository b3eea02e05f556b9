// ballgen: writes the ball art into art/balls/balls.ark: the sphere meshes at
// five levels of detail (standard and pro-cue), the ball shadow, the dirt decals
// and the textures of the pool styles, the pub eight and the pro-cue balls.
//   ballgen --out DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/tools/ballgen/BallArt.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: ballgen --out DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[2]) / "art" / "balls" / "balls.ark";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ballart::WriteAll(dir.string())) {
    std::fprintf(stderr, "ballgen: cannot write %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
