#pragma once
// A device display on a hidden window (Xvfb in CI), with the engine's log
// captured. The device-object cycle calls are recorded in order.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geImageLimits.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"

class RecordingDisplay : public geDisplayD3D {
 public:
  std::vector<std::string> calls;
  int RestoreDeviceObjects() override {
    calls.push_back("restore");
    return geDisplayD3D::RestoreDeviceObjects();
  }
  int InvalidateDeviceObjects() override {
    calls.push_back("invalidate");
    return geDisplayD3D::InvalidateDeviceObjects();
  }
  int DeleteDeviceObjects() override {
    calls.push_back("delete");
    return geDisplayD3D::DeleteDeviceObjects();
  }
  int InitDeviceObjects() override {
    calls.push_back("init");
    return geDisplayD3D::InitDeviceObjects();
  }
};

// A display sets the image readers' size limit to its device's largest
// texture and leaves it there; the tests after it expect the default back.
class ImageLimitRestore {
 public:
  ImageLimitRestore() : m_side(geImageMaxSide()) {}
  ~ImageLimitRestore() { geSetImageMaxSide(m_side); }
  ImageLimitRestore(const ImageLimitRestore&) = delete;
  ImageLimitRestore& operator=(const ImageLimitRestore&) = delete;

 private:
  int m_side;
};

class DisplayFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 120;
  void SetUp() override {
    log.Logger().SetDebugLevel(5);
    window = rhWindow::Create("display test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window could be opened (is DISPLAY set / Xvfb running?)";
    display = new RecordingDisplay;
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    ASSERT_TRUE(display->IsDeviceReady());
    PinLoadedLibraries();
    display->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
    display->m_clearColour = 0xFF000000;
    display->Clear();
  }
  void TearDown() override {
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  std::vector<uint32_t> Back() {
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(display->GetDevice()->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    return px;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    return px[(size_t)y * kW + x] & 0xFFFFFF;
  }
  static int Channel(uint32_t c, int shift) { return (int)((c >> shift) & 255); }

  // Writes ARGB pixels as a PNG into the build tree's test output, for a person to look at.
  static std::string SavePng(const std::string& name, const std::vector<uint32_t>& px, int w, int h) {
    std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, px.data(), w * 4, nullptr)) return std::string();
    return path;
  }

  ImageLimitRestore imageLimit;
  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  RecordingDisplay* display = nullptr;
};
