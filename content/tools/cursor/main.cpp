// cursor: draws the dialog cursor "cursorDialogCueH.tga" into the interface archive.
//   cursor --out DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/cursor/CursorPainter.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: cursor --out DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[2]) / "art" / "ui" / "res.ark";
  std::error_code ec;
  // An error here stays unread in ec; if the folder is missing, the stream below fails to open and
  // the check after close reports it.
  std::filesystem::create_directories(dir, ec);
  const std::vector<uint8_t> tga =
      cursorpaint::EncodeTga(cursorpaint::PaintCueCursor(), cursorpaint::kSize, cursorpaint::kSize);
  std::ofstream out(dir / "cursorDialogCueH.tga", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(tga.data()), (std::streamsize)tga.size());
  // Closing before the test flushes buffered bytes, so a write that fails late, such as on a full
  // disk, also yields exit code 1.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cursor: cannot write %s\n", (dir / "cursorDialogCueH.tga").string().c_str());
    return 1;
  }
  return 0;
}
