// The money career's screens drawn by the device display under Xvfb with the
// program folder's art, saved for a person to look at (test-output/
// career-map.png, career-room.png, career-shop.png, career-cue-case.png) and
// checked at pixels: locked rooms' plaques are grey where open ones are wood,
// the room shows its rows and the selected player's portrait, the shop the
// shown cue's picture, the cue case light captions on filled strips.
#include <algorithm>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwBilliardShop2.h"
#include "careers/hustler/dialogs/gwCareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "match/cues/CueManager.h"
#include "tests/support/CareerSimulator.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"

namespace {

using uitest::kH;
using uitest::kW;

class CareerScreensGL : public uitest::DisplayWindowFixture {
 protected:
  void SetUp() override {
    uitest::DisplayWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    sim = std::make_unique<rhtest::CareerSimulator>();
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    sim.reset();
    uitest::DisplayWindowFixture::TearDown();
  }
  template <class D>
  D* Open(D* d) {
    EXPECT_TRUE(d->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(d, 0);
    return d;
  }
  std::vector<uint32_t> Frame() {
    display->m_clearColour = 0xFF000000;
    display->Clear();
    display->BeginScene();
    man.InvalidateTop();
    man.Draw();
    display->EndScene();
    return Back();
  }
  // Mean saturation (max - min channel) and count of distinct colours over a screen rectangle.
  static void Stats(const std::vector<uint32_t>& px, const geRect& r, double* saturation, int* colours) {
    double sum = 0;
    int n = 0;
    std::vector<uint32_t> seen;
    for (int y = std::max(0, r.top); y < std::min(kH, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(kW, r.right); ++x) {
        const uint32_t c = At(px, x, y);
        const int hi = std::max({Ch(c, 16), Ch(c, 8), Ch(c, 0)}),
                  lo = std::min({Ch(c, 16), Ch(c, 8), Ch(c, 0)});
        sum += hi - lo;
        ++n;
        if (seen.size() < 64 && std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      }
    *saturation = n ? sum / n : 0;
    *colours = (int)seen.size();
  }
  std::unique_ptr<rhtest::CareerSimulator> sim;
  uiDlgMan man{nullptr};
};

TEST_F(CareerScreensGL, TheMapTheRoomAndTheShopAsTheyAreDrawn) {
  CareerPlay& career = sim->NewCareer();
  sim->state().unlockedRooms = 0x3;  // the Garage and the Hawg Pen
  sim->state().wallet = 5000;
  career.BuildOpenRoomList();
  auto* map = Open(new gwCareerPlay());
  const std::vector<uint32_t> mapPx = Frame();
  Save("career-map.png", mapPx);
  // Open rooms are wood, locked ones grey.
  double open = 0, locked = 0;
  int colours = 0;
  Stats(mapPx, map->GetDlgItem(gwCareerPlay::kEntryIds[0])->GetScreenRect(), &open, &colours);
  Stats(mapPx, map->GetDlgItem(gwCareerPlay::kEntryIds[5])->GetScreenRect(), &locked, &colours);
  EXPECT_GT(open, locked + 15) << open << " vs " << locked;
  EXPECT_EQ(map->Look(1), gwCareerPlay::LOOK_SELECTED);
  double preview = 0;
  Stats(mapPx, map->GetDlgItem(gwCareerPlay::ID_PREVIEW)->GetScreenRect(), &preview, &colours);
  EXPECT_GT(colours, 20) << "the Hawg Pen's preview";

  career.EnterRoom(career.Room(1).number);
  auto* room = Open(new gwCareerRoom());
  ASSERT_GT(room->List()->GetCount(), 1);
  const std::vector<uint32_t> roomPx = Frame();
  Save("career-room.png", roomPx);
  double sat = 0;
  Stats(roomPx, room->GetDlgItem(gwCareerRoom::ID_PORTRAIT)->GetScreenRect(), &sat, &colours);
  EXPECT_GT(colours, 20) << "the selected player's portrait " << room->Portrait();
  int bright = 0;
  const geRect rows = room->List()->GetScreenRect();
  for (int y = rows.top; y < rows.top + 60; ++y)
    for (int x = rows.left; x < rows.right; ++x) bright += Luma(At(roomPx, x, y)) > 200;
  EXPECT_GT(bright, 40) << "the first rows' text";
  man.PopAll(true);

  const std::string game = rhtest::BinaryDir() + "/game";
  CueManager catalogue(game.c_str());
  CueManager* saved = g_CueManager;
  g_CueManager = &catalogue;
  auto* shop = Open(new gwBilliardShop2(0));
  ASSERT_GT(shop->List()->GetCount(), 0);
  const std::vector<uint32_t> shopPx = Frame();
  Save("career-shop.png", shopPx);
  Stats(shopPx, shop->GetDlgItem(gwBilliardShop2::ID_PICTURE)->GetScreenRect(), &sat, &colours);
  EXPECT_GT(colours, 8) << "the shown cue's picture";

  // The cue case: its title and value strips filled (saturated, not the
  // panel's dark blue) with light captions on them.
  sim->SetCue(CUE_TYPE_PLAY, "c140");
  sim->SetCue(CUE_TYPE_SHAFT, "s410");
  sim->SetCue(CUE_TYPE_BREAK, "b210");
  sim->SetCue(CUE_TYPE_JUMP, "j310");
  auto* cueCase = Open(new gwCueCase(false));
  const std::vector<uint32_t> casePx = Frame();
  Save("career-cue-case.png", casePx);
  for (int p = 0; p < 4; ++p)
    for (const uiWnd* strip :
         {static_cast<const uiWnd*>(cueCase->Title(p)),
          static_cast<const uiWnd*>(cueCase->GetDlgItem(gwCueCase::kPanels[p].valueLabel))}) {
      ASSERT_NE(strip, nullptr);
      const geRect r = strip->GetScreenRect();
      Stats(casePx, geRect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, &sat, &colours);
      EXPECT_GT(sat, 40) << "panel " << p << " " << strip->GetCaption();
      int light = 0;
      for (int y = r.top + 3; y < r.bottom - 3; ++y)
        for (int x = r.left + 3; x < r.right - 3; ++x) light += Luma(At(casePx, x, y)) > 200;
      EXPECT_GT(light, 40) << "panel " << p << " " << strip->GetCaption();
    }
  g_CueManager = saved;
  EXPECT_FALSE(log.Contains("Could not load texture")) << log.Text();
}

}  // namespace
