// Language tables: one text per line, any line ends; then every text laid out
// as the interface lays out its captions, in a font the project generates:
// measured and fitted into a few widths with the ellipsis.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/geFont.h"
#include "engine/files/geFile.h"
#include "engine/lang/geLang.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The first font of the generated content, or an empty one.
const geFont& Font() {
  static geFont* font = [] {
    auto* f = new geFont;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(RH_CONTENT_GEN, ec)) {
      if (e.path().extension() != ".fnt") continue;
      geFile file;
      if (file.Open(e.path().c_str(), geFile::kRead, geFile::kShareReadWrite) &&
          f->Load(&file, 1.0f, 1.0f) == 0)
        break;
    }
    return f;
  }();
  return *font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const geFont& font = Font();
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("lang/fz.txt", data, size);
  const std::string folder = (rhfuzz::ScratchDir() / "lang").string();
  const geLang::Language list[] = {{"Fuzz", "fz.txt"}};
  geLang lang;
  lang.SetLanguages(list, 1, folder.c_str());
  lang.Load(0);
  size_t total = 0;
  char out[512];
  for (int i = 0; i <= lang.GetStringCount(); ++i) {
    const char* text = lang.GetString(i);
    total += std::string(text).size();
    font.GetTextWidth(text);
    for (int width : {8, 120, 600}) font.FitText(out, text, int(sizeof(out)), width);
  }
  return total > size + 1 ? 1 : 0;
}
