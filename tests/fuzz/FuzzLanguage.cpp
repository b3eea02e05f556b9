// Language tables: one text per line, any line ends.
#include "engine/lang/geLang.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("lang/fz.txt", data, size);
  const std::string folder = (rhfuzz::ScratchDir() / "lang").string();
  const geLang::Language list[] = {{"Fuzz", "fz.txt"}};
  geLang lang;
  lang.SetLanguages(list, 1, folder.c_str());
  lang.Load(0);
  size_t total = 0;
  for (int i = 0; i <= lang.GetStringCount(); ++i) total += std::string(lang.GetString(i)).size();
  return total > size + 1 ? 1 : 0;
}
