// The video player's archive manager: the directory of "rh.ark" and reads
// and seeks of its members, from the file and from the memory image.
#include <memory>

#include "media/player/rhARKMan.h"
#include "media/player/rhFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ArkWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool seeded = [] {
    const std::string ark =
        rhtest::ArkBytes({{"effects/yuy22rgb32.fx", "shader"}, {"Images\\Bar.tga", "bar"}});
    rhfuzz::WriteSeed("rh.ark", ark.data(), ark.size());
    return true;
  }();
  (void)seeded;
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("lib/rh.ark", data, size);
  char buf[4096];
  for (bool memory : {false, true}) {
    rhARKMan ark(memory);
    ark.SetBasePath(rhfuzz::ScratchDir().c_str(), 0);
    for (const char* member : {"effects/yuy22rgb32.fx", "images/bar.tga", "overlay.fx", ""}) {
      std::unique_ptr<rhFile> f(ark.Open("lib", "rh.ark", member));
      if (!f) continue;
      f->Seek(0, 2);
      f->Seek(-1, 1);
      f->Seek(0, 0);
      while (f->Read(buf, sizeof buf) > 0) {
      }
    }
    uint8_t* whole = nullptr;
    if (ark.LoadMember(&whole, "lib", "rh.ark", "images/bar.tga") >= 0) delete[] whole;
  }
  return 0;
}
