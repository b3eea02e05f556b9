/*
 * Sets up a real window and device for each test and takes them down in reverse order. A test
 * places its dialogs with L, draws through display, then copies the back buffer with Back and
 * examines it with At, Ch and Luma or stores it with Save. All of them assume the same kW by kH
 * picture.
 */
#pragma once
// A window and the device display under Xvfb at 1024 x 768 with the program
// folder's fonts and interface art, for tests that draw dialogs, read pixels
// back and save what they drew to the build's test-output folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geFont.h"
#include "engine/strings/geStrings.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"

namespace uitest {

inline constexpr int kW = 1024, kH = 768;

// Turns pixels into 16.16 fractions of the screen, rounded up. For y = 100 the exact value is
// 8533.33: 8534 truncates back to pixel 100, 8533 would give 99. Width and height are converted on
// their own, so equal sizes stay equal wherever the rectangle lies.
inline geRect L(int l, int t, int r, int b) {
  auto up = [](int64_t p, int64_t dim) { return (int32_t)(((p << 16) + dim - 1) / dim); };
  const int32_t left = up(l, kW), top = up(t, kH);
  return geRect{left, top, left + up(r - l, kW), top + up(b - t, kH)};
}

class DisplayWindowFixture : public ::testing::Test {
 protected:
  // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs, hence its
  // null checks.
  void SetUp() override {
    window = rhWindow::Create("toolkit test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
    defaultFont = display->LoadFont("Verdana12K0_AA", kFolder, kArchive);
    ASSERT_TRUE(defaultFont && defaultFont->IsLoaded()) << "fonts missing from " << game;
  }
  void TearDown() override {
    if (display) {
      // The font is released while its display still exists; the window goes last.
      if (defaultFont) display->ReleaseFont(defaultFont);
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
  // Rows are stored top to bottom without padding; the mask drops the alpha byte. Coordinates are
  // not checked.
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    return px[(size_t)y * kW + x] & 0xFFFFFF;
  }
  static int Ch(uint32_t c, int shift) { return (int)((c >> shift) & 255); }
  // Weights red, green and blue 3:6:1, so white gives 255 and pure green 153.
  static int Luma(uint32_t c) { return (Ch(c, 16) * 3 + Ch(c, 8) * 6 + Ch(c, 0)) / 10; }
  static void Save(const std::string& name, const std::vector<uint32_t>& px) {
    rhtest::SavePicture(name, px, kW, kH);
  }
  // Constructed with the fixture, before SetUp, so it can supply the text when Init fails.
  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  geFont* defaultFont = nullptr;
};

}  // namespace uitest
