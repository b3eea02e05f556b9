// playerart: draws the video player's transport-bar pictures into "rh.ark".
//   playerart --out DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/playerart/PlayerArt.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: playerart --out DIR\n");
    return 2;
  }
  // "rh.ark" is a directory here, and the pictures are plain files inside it.
  const std::filesystem::path dir = std::filesystem::path(argv[2]) / "rh.ark";
  std::error_code ec;
  // The error code isn't examined: if the directory can't be made, the first file fails to open
  // and is reported below.
  std::filesystem::create_directories(dir, ec);
  for (const playerart::File& f : playerart::Pictures()) {
    std::ofstream out(dir / f.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), (std::streamsize)f.bytes.size());
    // Closing flushes buffered bytes, so the test below also catches a late write failure.
    out.close();
    if (!out) {
      std::fprintf(stderr, "playerart: cannot write %s\n", (dir / f.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
