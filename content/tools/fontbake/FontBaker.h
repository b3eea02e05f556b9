#pragma once
// Bakes bitmap fonts for the engine's font files from scalable fonts with FreeType.
#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

struct FontSpec {
  std::string name;      // stored inside the file; the file is <name>.fnt
  std::string fontFile;  // a TrueType file
  int pointSize = 11;    // at 96 pixels per inch
  bool antialias = true;
  int layout = 261;  // 261 (current) or 257 (the video player's)
};

// The baked file's bytes, or empty with a message in error.
std::vector<uint8_t> Bake(const FontSpec& spec, std::string* error);

// Every font the game and its video player ask for, with the files to bake
// them from in fontDir (Debian's DejaVu and Liberation folders below it).
// Each entry's path is relative to the program folder.
struct Job {
  FontSpec spec;
  std::string path;
};
std::vector<Job> StandardFonts(const std::string& fontDir);

}  // namespace fontbake
