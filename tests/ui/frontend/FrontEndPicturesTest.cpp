// The front end as a player sees it, drawn under Xvfb with the generated art:
// the main menu over its hall, the about box, the credits roll under way and
// an entry box. Checked at chosen pixels and saved to the build's test-output
// folder for people to look at.
#include <SDL2/SDL.h>

#include "tests/ui/toolkit/CaptionFit.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwAbout.h"
#include "ui/frontend/gwCredits.h"
#include "ui/frontend/gwEntryMsgBox.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"

using namespace uitest;

namespace {

struct ClockHost : FrontEndHost {
  double now = 10.0;
  double GameSeconds() override { return now; }
};

class FrontEndPictures : public DisplayWindowFixture {
 protected:
  void SetUp() override {
    DisplayWindowFixture::SetUp();
    SetFrontEndHost(&host);
  }
  void TearDown() override {
    SetFrontEndHost(nullptr);
    DisplayWindowFixture::TearDown();
  }
  std::vector<uint32_t> DrawTop(uiDlgMan& man) {
    display->GetDevice()->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    display->BeginScene();
    man.Draw();
    display->EndScene();
    return Back();
  }
  // Pixels that are neither black nor grey: painted art.
  static int Coloured(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t c = At(px, x, y);
        const int r = Ch(c, 16), g = Ch(c, 8), b = Ch(c, 0);
        n += std::max({r, g, b}) - std::min({r, g, b}) > 24;
      }
    return n;
  }
  static int Gold(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t c = At(px, x, y);
        n += Ch(c, 16) > 170 && Ch(c, 8) > 110 && Ch(c, 0) < 110;
      }
    return n;
  }
  ClockHost host;
};

TEST_F(FrontEndPictures, MainMenuAboutCreditsAndAnEntryBox) {
  uiDlgMan man(nullptr);
  auto* menu = new gwMainMenu();
  ASSERT_TRUE(menu->CreateDlg(display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(menu, 0);
  std::vector<uint32_t> px = DrawTop(man);
  Save("frontend-main-menu.png", px);
  for (const std::string& f : CaptionsThatDoNotFit(menu)) ADD_FAILURE() << "main menu: " << f;
  EXPECT_GT(Coloured(px, 0, 300, kW, kH), kW * 200) << "the hall behind the menu";
  EXPECT_GT(Gold(px, 20, 15, 390, 190), 800) << "the logo's gold letters";
  int white = 0;  // the menu's captions
  for (int y = 160; y < 700; ++y)
    for (int x = 320; x < 700; ++x) white += Luma(At(px, x, y)) > 235;
  EXPECT_GT(white, 2000);
  // "Pro Tour Career Play" crosses the lit lamp shades ("T" of Tour, "r" of
  // Career): the caption keeps a soft dark edge there to stand out from them.
  int dark = 0;
  for (int lamp : {380, 560})
    for (int y = 215; y < 262; ++y)
      for (int x = lamp; x < lamp + 50; ++x) dark += Luma(At(px, x, y)) < 100;
  EXPECT_GT(dark, 300) << "the caption over the lamp";

  auto* about = new gwAbout();
  ASSERT_TRUE(about->CreateDlg(display, nullptr, nullptr, nullptr));
  about->GetDlgItem(34)->SetWindowText("Rackhall 4");
  man.Push(about, 0);
  px = DrawTop(man);
  Save("frontend-about.png", px);
  // The product name at the top of the panel stands out of its dark glass.
  int name = 0;
  for (int y = 177; y < 215; ++y)
    for (int x = 297; x < 747; ++x) name += Luma(At(px, x, y)) > 200;
  EXPECT_GT(name, 300) << "the product name";
  for (const std::string& f : CaptionsThatDoNotFit(about)) ADD_FAILURE() << "about: " << f;
  EXPECT_GT(Gold(px, 820, 40, 1004, 100), 300) << "the About title";

  auto* roll = new gwCredits();
  ASSERT_TRUE(roll->CreateDlg(display, nullptr, nullptr, nullptr));
  man.Push(roll, 0);
  host.now += 14.0;  // the logo and the first rows are up the panel
  uiInputEvent tick;
  man.Tick(&tick);
  px = DrawTop(man);
  Save("frontend-credits.png", px);
  white = 0;
  for (int y = 140; y < 630; ++y)
    for (int x = 70; x < 1000; ++x) white += Luma(At(px, x, y)) > 235;
  EXPECT_GT(white, 800) << "names on the roll";
  for (int y = 0; y < 130; ++y)  // rows are clipped to the panel: nothing of them above it
    for (int x = 70; x < 600; ++x) ASSERT_LT(Luma(At(px, x, y)) > 250 && y > 95, 1) << x << "," << y;
  man.PopAll(true);
  man.Tick(&tick);

  auto* entry = new gwEntryMsgBox();
  ASSERT_TRUE(entry->CreateDlg(display, nullptr, nullptr, nullptr));
  entry->SetMessage("Player Name", "Type the name of the new player.", "Name", "OK", nullptr, "Cancel", 1);
  man.Push(entry, 0);
  px = DrawTop(man);
  Save("frontend-entry.png", px);
  for (const std::string& f : CaptionsThatDoNotFit(entry)) ADD_FAILURE() << "entry box: " << f;
  man.PopAll(true);
  man.Tick(&tick);

  // A three-button question and a large notice: their buttons hold their captions.
  for (bool large : {false, true}) {
    feMessageBoxArgs a;
    a.title = "Quit Match?";
    a.body =
        large ? "Are you sure you want to leave the room? If you do you could forfeit the match. You should "
                "stay until the match times out, then you get the win."
              : "Are you sure you want to quit?";
    a.first = large ? "Yes, Leave" : "Yes";
    a.second = large ? "No, Stay" : "No";
    a.third = large ? nullptr : "Save and Quit";
    a.large = large;
    ASSERT_GE(feMessageBox(&man, display, a), 0) << log.Text();
    px = DrawTop(man);
    Save(large ? "frontend-msgbox-large.png" : "frontend-msgbox.png", px);
    for (const std::string& f : CaptionsThatDoNotFit(man.GetTop())) ADD_FAILURE() << "message box: " << f;
    man.PopAll(true);
    man.Tick(&tick);
  }
  man.PopAll(true);
  man.Tick(&tick);
}

}  // namespace
