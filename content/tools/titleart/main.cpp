// titleart: paints the front end's titles, header, logos and hall backgrounds.
//   titleart --out DIR [--fonts DIR]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/titleart/TitleArt.h"

int main(int argc, char** argv) {
  std::string out, fonts = "/usr/share/fonts/truetype";
  // Options are read as name and value pairs, and the bound keeps argv[i + 1] in range: a trailing
  // "--out" without a value is skipped, leaves out empty and ends at the usage message.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--out")
      out = argv[i + 1];
    else if (a == "--fonts")
      fonts = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: titleart --out DIR [--fonts DIR]\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(out) / "art" / "ui" / "res.ark";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const titleart::Output& o : titleart::AllArt(fonts)) {
    // An output name may hold subdirectories, so its own parent is created too.
    std::filesystem::create_directories((dir / o.name).parent_path(), ec);
    std::ofstream file(dir / o.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(o.bytes.data()), (std::streamsize)o.bytes.size());
    file.close();
    // Closing first flushes the buffered bytes, so this one test catches a failed open, write or
    // flush.
    if (!file) {
      std::fprintf(stderr, "titleart: cannot write %s\n", (dir / o.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
