// fontbake: writes the engine's font files.
//   fontbake --out DIR [--fonts FONTDIR]          every font the game uses, in the program folder's layout
//   fontbake --font FILE --size PT --name NAME [--mono] [--layout 257|261] -o FILE.fnt
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/fontbake/FontBaker.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: fontbake --out DIR [--fonts FONTDIR]\n"
               "       fontbake --font FILE --size PT --name NAME [--mono] [--layout 257|261] -o FILE.fnt\n");
  return 2;
}

// Creates the parent folders first and ignores their error code, since a missing folder makes the
// stream fail anyway. The result is read after close, so failed flushes count too.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
  out.close();
  return (bool)out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, fontDir = "/usr/share/fonts/truetype", output;
  fontbake::FontSpec one;
  bool single = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and moves i past it. At the end of the list it returns null,
    // the option's condition fails, and the chain falls through to Usage.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--out" && (v = next()))
      outDir = v;
    else if (a == "--fonts" && (v = next()))
      fontDir = v;
    else if (a == "--font" && (v = next()))
      one.fontFile = v, single = true;
    else if (a == "--size" && (v = next()))
      one.pointSize = std::atoi(v);
    else if (a == "--name" && (v = next()))
      one.name = v;
    else if (a == "--mono")
      one.antialias = false;
    else if (a == "--layout" && (v = next()))
      one.layout = std::atoi(v);
    else if (a == "-o" && (v = next()))
      output = v;
    else
      return Usage();
  }
  std::string error;
  if (single) {
    // atoi turns text that is not a number into 0, which the size test catches here. A bad layout
    // is left for Bake to refuse.
    if (output.empty() || one.name.empty() || one.pointSize < 1) return Usage();
    const std::vector<uint8_t> bytes = fontbake::Bake(one, &error);
    // Bake returns no bytes on failure and sets error; an empty error therefore means that the
    // write failed.
    if (bytes.empty() || !WriteFile(output, bytes)) {
      std::fprintf(stderr, "fontbake: %s: %s\n", one.name.c_str(),
                   error.empty() ? "write failed" : error.c_str());
      return 1;
    }
    return 0;
  }
  if (outDir.empty()) return Usage();
  // The first failure ends the run; fonts written before it stay on disk. Passing --font takes the
  // branch above instead, even if --out is given as well.
  for (const fontbake::Job& job : fontbake::StandardFonts(fontDir)) {
    const std::vector<uint8_t> bytes = fontbake::Bake(job.spec, &error);
    if (bytes.empty() || !WriteFile(std::filesystem::path(outDir) / job.path, bytes)) {
      std::fprintf(stderr, "fontbake: %s: %s\n", job.spec.name.c_str(),
                   error.empty() ? "write failed" : error.c_str());
      return 1;
    }
  }
  return 0;
}
