// hudart: paints the in-game display's pictures into the interface archive.
//   hudart --out DIR [--fonts FOLDER]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/hudart/HudArtPainter.h"
#include "content/tools/hudart/HudCanvas.h"

// Reads the folders from the command line and writes each painted picture to its own file under
// art/ui/res.ark, returning 2 without an output folder and 1 at the first failed write.
int main(int argc, char** argv) {
  std::string outDir;
  // Arguments go in pairs, so a last key without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--out")
      outDir = argv[i + 1];
    else if (key == "--fonts")
      hudart::Canvas::SetFontFolder(argv[i + 1]);
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "usage: hudart --out DIR [--fonts FOLDER]\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(outDir) / "art" / "ui" / "res.ark";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const hudart::Output& out : hudart::AllPictures()) {
    std::ofstream file(dir / out.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.bytes.data()), (std::streamsize)out.bytes.size());
    // Closing flushes the buffered bytes, so the check after it also catches a late write error.
    file.close();
    if (!file) {
      std::fprintf(stderr, "hudart: cannot write %s\n", (dir / out.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
