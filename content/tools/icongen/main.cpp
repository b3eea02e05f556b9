// icongen: writes the program's desktop icon in the hicolor theme's layout:
// <size>x<size>/apps/rackhall4.png at the sizes desktops ask for, and
// scalable/apps/rackhall4.svg.
//   icongen --out DIR
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/tools/icongen/IconArt.h"

namespace {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero: ok turns
  // false, the writing below is skipped and control still reaches the cleanup.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, rgba.data() + (size_t)y * size * 4);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // fclose stands left of && so that the file is closed even when ok is already false, and data
  // that cannot be flushed at closing counts as a failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: icongen --out DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[2];
  const std::vector<iconart::Shape> picture = iconart::Picture();
  std::error_code ec;
  for (int size : {48, 64, 128, 256}) {
    const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    // ec is not read here: a directory that could not be made shows up when WritePng fails to open
    // the file in it.
    fs::create_directories(dir, ec);
    if (!WritePng((dir / "rackhall4.png").string(), iconart::Render(picture, size), size)) {
      std::fprintf(stderr, "icongen: cannot write %s\n", (dir / "rackhall4.png").c_str());
      return 1;
    }
  }
  const fs::path dir = out / "scalable" / "apps";
  fs::create_directories(dir, ec);
  std::ofstream svg(dir / "rackhall4.svg", std::ios::binary);
  svg << iconart::Svg(picture);
  // Flushing before the test brings out errors in data still buffered; a stream that never opened
  // fails here as well.
  if (!svg.flush()) {
    std::fprintf(stderr, "icongen: cannot write %s\n", (dir / "rackhall4.svg").c_str());
    return 1;
  }
  return 0;
}
