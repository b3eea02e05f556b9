#pragma once
// A window and a device for the device-layer tests (run under Xvfb). A
// machine that cannot open a GL 3.3 window fails these tests loudly.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <vector>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/window/rhWindow.h"

// The GL driver unloads its modules when the last context goes, after which
// the sanitizer cannot name the module of a leak inside it and the library
// suppressions do not apply. Keeping every loaded library resident keeps the
// names.
inline void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

class GfxFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 48;
  void SetUp() override {
    direct = gfxDirect::Create(GFX_SDK_VERSION);
    ASSERT_NE(direct, nullptr) << "no video subsystem (is DISPLAY set / Xvfb running?)";
    window = rhWindow::Create("gfx test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window could be opened";
    gfxPresentParameters pp;
    pp.BackBufferWidth = kW;
    pp.BackBufferHeight = kH;
    pp.hDeviceWindow = window;
    pp.PresentationInterval = GFXPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(direct->CreateDevice(0, GFXDEVTYPE_HAL, window, GFXCREATE_HARDWARE_VERTEXPROCESSING, &pp, &dev),
              GFX_OK)
        << "no OpenGL 3.3 core device";
    PinLoadedLibraries();
  }
  void TearDown() override {
    if (dev) {
      EXPECT_EQ(dev->Release(), 0u);
    }
    delete window;
    if (direct) direct->Release();
  }
  std::vector<uint32_t> Back() {
    std::vector<uint32_t> px(kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    return px;
  }
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[(size_t)y * kW + x]; }

  gfxDirect* direct = nullptr;
  rhWindow* window = nullptr;
  gfxDevice* dev = nullptr;
};

struct TLVertex {
  float x, y, z, rhw;
  uint32_t color;
};
