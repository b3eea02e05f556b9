// The interface's address files (the five frame rectangles of a button image,
// "<image>.adr"): read beside an image as a dialog's picture button reads
// them, checked against the image, then the button laid out and its frames
// measured as a dialog does.
#include <filesystem>
#include <string>

#include "engine/display/geDisplay.h"
#include "engine/strings/geStrings.h"
#include "tests/fuzz/FuzzSupport.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

std::string Tga(int w, int h) {
  std::string f(18, '\0');
  f[2] = 2;
  f[12] = char(w & 0xFF), f[13] = char(w >> 8);
  f[14] = char(h & 0xFF), f[15] = char(h >> 8);
  f[16] = 32;
  f[17] = 8;
  return f + std::string(size_t(w) * h * 4, '\x7F');
}

geDisplay& Display() {
  static geDisplay* display = [] {
    auto* d = new geDisplay;
    const std::string folder = (rhfuzz::ScratchDir() / "art").string();
    std::filesystem::create_directories(folder);
    const std::string image = Tga(64, 160);
    rhfuzz::WriteInput("art/b.tga", reinterpret_cast<const uint8_t*>(image.data()), image.size());
    GE_strcpy_s(d->m_baseFolder, sizeof(d->m_baseFolder), folder.c_str());
    d->Init(nullptr, 1024, 768, 32, nullptr);
    return d;
  }();
  return *display;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  geDisplay& display = Display();
  rhfuzz::WriteInput("art/b.adr", data, size);
  uiPictureButton b;
  const geRect layout{0, 0, 0x1000, 0x1000};
  b.Create(&display, nullptr, &layout, "", UI_TYPE_PICTUREBUTTON, UI_WS_VISIBLE, 0, 1, 0);
  if (b.SetBitmap("b.tga", "", "", 0)) {
    int32_t w = 0, h = 0;
    b.GetFrameSize(&w, &h);
    b.ReCalcLayout();
    for (int state : {UI_PB_NORMAL, UI_PB_CHECKED, UI_PB_GREYED}) {
      b.SetCheck(state);
      b.CurrentFrame();
    }
  }
  return 0;
}
