// uiart: paints the dialogs' buttons, panels and dividers into the interface archive.
//   uiart --out DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/uiart/UiArtPainter.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: uiart --out DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[2]) / "art" / "ui" / "res.ark";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const uiart::Output& out : uiart::AllPictures()) {
    std::filesystem::create_directories((dir / out.name).parent_path(), ec);
    std::ofstream file(dir / out.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.bytes.data()), (std::streamsize)out.bytes.size());
    file.close();
    if (!file) {
      std::fprintf(stderr, "uiart: cannot write %s\n", (dir / out.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
