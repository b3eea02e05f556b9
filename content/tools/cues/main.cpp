// cuegen: writes one archive folder per cue into art/cues ("<base>.ark": the
// description, butt and shaft meshes, their textures, the picture) and the
// cue shadow's archive.
//   cuegen --out DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/tools/cues/CueArt.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: cuegen --out DIR\n");
    return 2;
  }
  const std::filesystem::path cues = std::filesystem::path(argv[2]) / "art" / "cues";
  std::error_code ec;
  for (const cueart::CueDesign& d : cueart::Catalogue()) {
    const std::filesystem::path dir = cues / (d.base + ".ark");
    std::filesystem::create_directories(dir, ec);
    if (!cueart::WriteCue(d, dir.string())) {
      std::fprintf(stderr, "cuegen: cannot write %s\n", dir.string().c_str());
      return 1;
    }
  }
  const std::filesystem::path shadow = cues / "cueshadow.ark";
  std::filesystem::create_directories(shadow, ec);
  if (!cueart::WriteShadow(shadow.string())) {
    std::fprintf(stderr, "cuegen: cannot write %s\n", shadow.string().c_str());
    return 1;
  }
  return 0;
}
