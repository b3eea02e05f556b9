// The loading splash drawn by the device display under Xvfb: the word's
// shadow lies close under it, so "Loading" reads once.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/image/geTexture.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/gwLoading.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"

namespace {

using uitest::kH;
using uitest::kW;

class LoadingDraw : public uitest::DisplayWindowFixture {};

struct Box {
  int left = kW, top = kH, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
    bottom = std::max(bottom, y);
  }
};

TEST_F(LoadingDraw, TheShadowLiesCloseUnderTheWord) {
  FrontEndHost host;
  SetFrontEndHost(&host);
  {
    uiDlgMan man(nullptr);
    auto* splash = new gwLoading();
    ASSERT_TRUE(splash->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(splash, 0);
    display->Clear();
    display->BeginScene();
    const geRect all{0, 0, kW, kH};
    splash->Invalidate(false);
    splash->Draw(&all);
    display->EndScene();
    const std::vector<uint32_t> px = Back();
    Save("loading-splash.png", px);
    // The word's pale lilac and the shadow's near-black purple, inside the label.
    auto near = [](uint32_t c, uint32_t want, int tolerance) {
      for (int shift : {0, 8, 16})
        if (std::abs(Ch(c, shift) - Ch(want, shift)) > tolerance) return false;
      return true;
    };
    Box word, shadow;
    for (int y = int(0.70 * kH); y < int(0.79 * kH); ++y)
      for (int x = int(0.29 * kW); x < int(0.84 * kW); ++x)
        if (near(At(px, x, y), 0xD8C8F0, 12)) word.Add(x, y);
    ASSERT_GE(word.right, 0) << "no word drawn";
    // The shadow near the word (the room behind has dark balls and pockets).
    constexpr int kReach = 20;
    for (int y = std::max(0, word.top - 2); y <= std::min(kH - 1, word.bottom + kReach); ++y)
      for (int x = std::max(0, word.left - 2); x <= std::min(kW - 1, word.right + kReach); ++x)
        if (near(At(px, x, y), 0x201830, 12)) shadow.Add(x, y);
    ASSERT_GE(shadow.right, 0) << "no shadow drawn";
    // A shadow juts out right and below by its offset: a pixel or two, not
    // the width of a stroke. Below, it is measured under the "L" alone (the
    // "g" descends, and balls lie on the table under the word's end).
    EXPECT_LE(shadow.right - word.right, 3);
    EXPECT_GE(shadow.right - word.right, 0);
    Box letter, letterShadow;
    for (int y = word.top; y <= std::min(kH - 1, word.bottom + kReach); ++y)
      for (int x = word.left; x < word.left + 12; ++x) {
        if (near(At(px, x, y), 0xD8C8F0, 12)) letter.Add(x, y);
        if (near(At(px, x, y), 0x201830, 12)) letterShadow.Add(x, y);
      }
    ASSERT_GE(letterShadow.bottom, 0);
    EXPECT_LE(letterShadow.bottom - letter.bottom, 3);
    EXPECT_GE(letterShadow.bottom - letter.bottom, 0);
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
  }
  SetFrontEndHost(nullptr);
}

// A menu's background under the splash leaves the device while the splash is
// up (it is not drawn meanwhile) and comes back from its file, the same
// picture, when the menu is drawn again; the splash keeps its own.
TEST_F(LoadingDraw, PicturesUnderTheSplashLeaveTheDeviceUntilTheirDialogIsDrawnAgain) {
  FrontEndHost host;
  SetFrontEndHost(&host);
  {
    uiDlgMan man(nullptr);
    auto* menu = new uiDlg();
    const geRect all = fe::Frac(0, 0, 1, 1);
    ASSERT_TRUE(menu->Create(display, nullptr, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, 4242, 0));
    ASSERT_TRUE(menu->SetBitmap("Beachhouse02.tga", fe::kArtFolder, fe::kArtArchive, 0)) << log.Text();
    man.Push(menu, 0);
    auto drawMenu = [&] {
      display->Clear();
      display->BeginScene();
      menu->Invalidate(false);
      menu->Draw(&all);
      display->EndScene();
      return Back();
    };
    const std::vector<uint32_t> before = drawMenu();
    geTexture* picture = menu->GetBitmap(0);
    ASSERT_NE(picture->m_deviceTexture, nullptr);
    // A dialog closed over it, its deletion not yet due (the one whose OK starts the load).
    auto* closed = new uiDlg();
    ASSERT_TRUE(closed->Create(display, nullptr, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0, 4243, 0));
    ASSERT_TRUE(closed->SetBitmap("Hawgpen03.tga", fe::kArtFolder, fe::kArtArchive, 0)) << log.Text();
    man.Push(closed, 0);
    geTexture* closedPicture = closed->GetBitmap(0);
    ASSERT_NE(closedPicture->m_deviceTexture, nullptr);
    man.Pop(true);

    auto* splash = new gwLoading();
    ASSERT_TRUE(splash->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(splash, 0);
    EXPECT_EQ(picture->m_deviceTexture, nullptr) << "the menu's background kept on the device";
    EXPECT_EQ(closedPicture->m_deviceTexture, nullptr) << "the closed dialog's background kept";
    ASSERT_NE(splash->GetBitmap(0), nullptr);
    EXPECT_NE(splash->GetBitmap(0)->m_deviceTexture, nullptr) << "the splash lost its own picture";

    man.RemoveById(gwLoading::kDialogId, true);
    uiInputEvent e;
    man.Tick(&e);
    EXPECT_TRUE(drawMenu() == before) << "the menu's background came back changed";
    EXPECT_NE(picture->m_deviceTexture, nullptr);
    man.PopAll(true);
    man.Tick(&e);
  }
  SetFrontEndHost(nullptr);
}

}  // namespace
