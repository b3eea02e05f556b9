// Textures: TGA, paletted, the containers, PNG and JPEG through one entry,
// then what the display does with a loaded texture: its transparency measured
// (player pictures), turned to the screen's orientation, uploaded to the
// device (sizes planned, reduced to the device's limit, mipmap chain), scaled
// from the design size to the screen's, padded to a power-of-two size and
// uploaded again. The device is an off-screen one (FuzzDisplay.h).
#include <algorithm>

#include "engine/image/geImageLimits.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "tests/fuzz/FuzzDisplay.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  geDisplayD3D* display = rhfuzz::Display();
  // The readers check a declared size the same way at any limit; a side of
  // 1024 keeps each input fast under the sanitizers (a garbage stream
  // announcing 2049 x 1297 takes seconds to decode there). Set after the
  // display, which sets its device's limit.
  static const bool limited = (geSetImageMaxSide(1024), true);
  (void)limited;
  for (int type : {GE_PIXEL_BGRA32, GE_PIXEL_RGB565}) {
    geTexture t;
    if (t.LoadFromMemory(data, size, type) != 0 || t.m_width == 0 || t.m_height == 0) continue;
    if (size_t(t.m_width) * t.m_height > 512 * 512) continue;  // a screen-sized copy each step
    t.m_mipmapped = (size & 1) != 0;
    t.GetTransparentFraction();
    t.Rotate(1 + size % 3);
    display->InitTexture(&t);
    t.Resize(1024, 768, 1280, 960);
    auto pow2 = [](int v) {
      int p = 1;
      while (p < v && p < 4096) p <<= 1;
      return p;
    };
    t.Pad(pow2(t.m_width), pow2(t.m_height));
    t.GetTransparentFraction();
    display->InitTexture(&t);
    display->ReleaseDeviceTexture(&t);
  }
  return 0;
}
