// Text, picture, picture button and push button: layout, frames per state,
// address files, input and notifications.
#include <array>
#include <cstring>
#include <filesystem>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace uitest;

namespace {

std::string Tga(int w, int h) {
  std::string f(18, '\0');
  f[2] = 2;
  f[12] = (char)(w & 0xFF), f[13] = (char)(w >> 8);
  f[14] = (char)(h & 0xFF), f[15] = (char)(h >> 8);
  f[16] = 32;
  f[17] = 8;
  f += std::string((size_t)w * h * 4, '\x7F');
  return f;
}

// An address file: header, then five 40-byte records of (x, y, w, h).
std::string Adr(uint16_t header, const std::vector<std::array<uint16_t, 4>>& frames,
                size_t cut = std::string::npos) {
  std::string f;
  auto put = [&f](uint16_t v) { f += (char)(v & 0xFF), f += (char)(v >> 8); };
  put(header);
  for (const auto& r : frames) {
    for (uint16_t v : r) put(v);
    f += std::string(32, '\0');
  }
  return cut == std::string::npos ? f : f.substr(0, cut);
}

}  // namespace

TEST_F(UiFixture, TextAlignsWrapsAndScrollsInItsTextRectangle) {
  RecordingDlg* d = MakeDialog({0, 0, 600, 400});
  // Right-aligned: ends two border widths left of the text rectangle's right edge.
  uiText* right =
      Add<uiText>(d, UI_TYPE_TEXT, {10, 10, 310, 40}, 1, UI_WS_VISIBLE | UI_TS_RIGHT | 0x4, 0, "Frame");
  int w = 0, h = 0;
  display.MeasureText(font, "Frame", &w, &h, false);
  EXPECT_EQ(right->GetTextOrigin().x + w, right->GetTextRect().right - 8);
  // Vertically centred.
  uiText* middle =
      Add<uiText>(d, UI_TYPE_TEXT, {10, 50, 310, 150}, 2, UI_WS_VISIBLE | UI_TS_VCENTER, 0, "Break");
  EXPECT_EQ(middle->GetTextOrigin().y, 50 + (100 - font->GetHeight()) / 2);
  // Taller than its rectangle: from the top, not above it (where nothing of it is drawn).
  uiText* tall = Add<uiText>(d, UI_TYPE_TEXT, {320, 50, 590, 50 + font->GetHeight() - 3}, 4,
                             UI_WS_VISIBLE | UI_TS_VCENTER, 0, "Break");
  EXPECT_EQ(tall->GetTextOrigin().y, 50);
  // Width following the text, with margins.
  uiText* fit =
      Add<uiText>(d, UI_TYPE_TEXT, {10, 160, 20, 190}, 3, UI_WS_VISIBLE | UI_TS_AUTOWIDTH, 0, "Frame");
  fit->SetMargins(5, 7, 0, 0, 0);
  EXPECT_EQ(fit->GetRect().right, 10 + 5 + 7 + w);
  EXPECT_EQ(fit->GetTextRect().left, 15);

  // A long text wraps to the text rectangle; an offset moves it up and it is clipped there.
  const char* body = "The cue ball must strike the lowest numbered ball first in every shot of the rack";
  uiText* wrapped =
      Add<uiText>(d, UI_TYPE_TEXT, {10, 200, 160, 300}, 4, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, body);
  wrapped->SetTextOffset(-20);
  auto* rf = static_cast<RecordingFont*>(font);
  rf->calls.clear();
  geRect update = d->GetScreenRect();
  wrapped->Draw(&update);
  int lines = 0, firstY = 10000;
  for (const auto& c : rf->calls)
    if (c.x >= 10 && c.x < 160 && c.y < 300) {
      ++lines;
      firstY = std::min(firstY, c.y);
      EXPECT_LE(rf->Advance(c.codes), 150 + font->GetHeight());
    }
  EXPECT_GE(lines, 2);
  // Lines above the clip are stepped over: the first drawn one lies inside it.
  EXPECT_GE(firstY, 200);
  EXPECT_LT(firstY, 200 + 2 * font->GetHeight());
  delete d;
}

TEST_F(UiFixture, PictureFitsItsImageKeepingTheAspectRatio) {
  RecordingDlg* d = MakeDialog({0, 0, 1000, 700});
  std::vector<uint32_t> px(200 * 100, 0xFF336699u);
  struct Case {
    uint32_t style;
    int expectedW, expectedH;
  } cases[] = {
      {UI_WS_VISIBLE | UI_PS_ASPECT, 300, 150},                // wide image: width kept
      {UI_WS_VISIBLE | UI_PS_ASPECT | UI_PS_NOFIT, 300, 300},  // 0x20: no fitting
      {UI_WS_VISIBLE | UI_PS_IMAGESIZE, 200, 100},             // the image's own size
      {UI_WS_VISIBLE, 300, 300},
  };
  for (const Case& c : cases) {
    uiPicture* p = Add<uiPicture>(d, UI_TYPE_PICTURE, {50, 50, 350, 350}, 1, c.style);
    geTexture* t = display.CreateTexture(6, 6, px.data(), nullptr, 200, 100, 32, 0, "wide", false);
    ASSERT_NE(t, nullptr);
    p->SetBitmapTexture(t, true, 0);
    const geRect& s = p->GetScreenRect();
    EXPECT_EQ(s.right - s.left, c.expectedW) << std::hex << c.style;
    EXPECT_EQ(s.bottom - s.top, c.expectedH) << std::hex << c.style;
    EXPECT_EQ(p->GetRect().right - p->GetRect().left, 300);  // a picture keeps its stored size
    d->RemoveChild(p, false);
  }
  // A tall image in a wide window keeps the height.
  std::vector<uint32_t> tall(50 * 100, 0xFF336699u);
  uiPicture* p = Add<uiPicture>(d, UI_TYPE_PICTURE, {50, 50, 350, 150}, 2, UI_WS_VISIBLE | UI_PS_ASPECT);
  p->SetBitmapTexture(display.CreateTexture(6, 6, tall.data(), nullptr, 50, 100, 32, 0, "tall", false), true,
                      0);
  EXPECT_EQ(p->GetScreenRect().right - p->GetScreenRect().left, 50);
  EXPECT_EQ(p->GetScreenRect().bottom - p->GetScreenRect().top, 100);
  d->RemoveChild(p, false);
  // Centred, the fitted size lies in the middle of the window, every time the
  // layout is made again; smaller than the image, the whole image is scaled to it.
  struct Centred {
    geRect window;
    geRect fitted;
  } centred[] = {
      {{50, 50, 350, 350}, {50, 125, 350, 275}},  // a wide image: centred vertically
      {{50, 50, 750, 150}, {300, 50, 500, 150}},  // a low window: centred horizontally
      {{50, 50, 130, 130}, {50, 70, 130, 110}},   // smaller than the image
  };
  for (const Centred& c : centred) {
    uiPicture* q =
        Add<uiPicture>(d, UI_TYPE_PICTURE, c.window, 3, UI_WS_VISIBLE | UI_PS_ASPECT | UI_PS_CENTER);
    q->SetBitmapTexture(display.CreateTexture(6, 6, px.data(), nullptr, 200, 100, 32, 0, "wide", false), true,
                        0);
    q->SetCentredFit(true);
    q->ReCalcLayout();
    const geRect& s = q->GetScreenRect();
    EXPECT_EQ((std::array<int, 4>{s.left, s.top, s.right, s.bottom}),
              (std::array<int, 4>{c.fitted.left, c.fitted.top, c.fitted.right, c.fitted.bottom}));
    display.Forget();
    geRect update = d->GetScreenRect();
    q->Draw(&update);
    ASSERT_EQ(display.blits.size(), 1u);
    const auto& b = display.blits[0];
    EXPECT_EQ((std::array<int, 4>{b.source.left, b.source.top, b.source.right, b.source.bottom}),
              (std::array<int, 4>{0, 0, 200, 100}));
    EXPECT_EQ(b.target.left, s.left);
    EXPECT_EQ(b.target.right, s.right);
    d->RemoveChild(q, false);
  }
  delete d;
}

// A frame with a stretched middle fills its window whatever the sizes: its ends
// (half the image's height wide) scale with the window's height, its middle
// takes the rest; a plain picture is still cut from the image's top-left.
TEST_F(UiFixture, StretchedFrameKeepsItsEndsInAnyWindow) {
  RecordingDlg* d = MakeDialog({0, 0, 1000, 700});
  std::vector<uint32_t> px(636 * 38, 0xFFEEEEDDu);
  struct Case {
    int width, height;
    bool stretched;
    std::vector<std::array<int, 4>> sourceAndTargetX;  // source left, right; target left, right
  } cases[] = {
      {251, 30, true, {{0, 19, 100, 115}, {19, 617, 115, 336}, {617, 636, 336, 351}}},  // narrower, lower
      {800, 57, true, {{0, 19, 100, 128}, {19, 617, 128, 872}, {617, 636, 872, 900}}},  // wider, higher
      {20, 30, true, {{0, 19, 100, 110}, {617, 636, 110, 120}}},  // narrower than its ends: no middle
      {251, 30, false, {{0, 251, 100, 351}}},
  };
  for (const Case& c : cases) {
    uiPicture* p = Add<uiPicture>(d, UI_TYPE_PICTURE, {100, 50, 100 + c.width, 50 + c.height}, 1,
                                  UI_WS_VISIBLE | UI_PS_CENTER | UI_PS_NOHOVER | UI_PS_SINGLELINE);
    p->SetBitmapTexture(display.CreateTexture(6, 6, px.data(), nullptr, 636, 38, 32, 0, "pill", false), true,
                        0);
    p->SetStretchedMiddle(c.stretched);
    display.Forget();
    geRect update = d->GetScreenRect();
    p->Draw(&update);
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ASSERT_EQ(display.blits.size(), c.sourceAndTargetX.size());
    for (size_t i = 0; i < display.blits.size(); ++i) {
      const auto& b = display.blits[i];
      const auto& want = c.sourceAndTargetX[i];
      EXPECT_EQ((std::array<int, 4>{b.source.left, b.source.right, b.target.left, b.target.right}), want)
          << i;
      EXPECT_EQ(b.target.top, 50);
      EXPECT_EQ(b.target.bottom, 50 + c.height);
      EXPECT_EQ(b.source.top, 0);
      EXPECT_EQ(b.source.bottom, c.stretched ? 38 : 30);
    }
    d->RemoveChild(p, false);
  }
  delete d;
}

// A picture button wider than its frames, its middle stretched: the current
// frame's ends keep their shape at the button's height, the middle fills the rest.
TEST_F(UiFixture, PictureButtonWithAStretchedMiddleKeepsItsFramesEnds) {
  RecordingDlg* d = MakeDialog({0, 0, 600, 400});
  uiPictureButton* b =
      Add<uiPictureButton>(d, UI_TYPE_PICTUREBUTTON, {100, 100, 350, 146}, 7, UI_WS_VISIBLE | UI_PS_CENTER);
  ASSERT_TRUE(b->SetBitmap("Glassy_Button.tga", kFolder, kArchive, 0)) << log.Text();
  b->SetStretchedMiddle(true);
  EXPECT_EQ(b->GetScreenRect().right - b->GetScreenRect().left, 250);
  for (int state : {UI_PB_NORMAL, UI_PB_GREYED}) {
    b->SetCheck(state);
    display.Forget();
    geRect update = d->GetScreenRect();
    b->Draw(&update);
    const uiFrameRecord& f = b->GetFrame(b->CurrentFrame());
    ASSERT_EQ(display.blits.size(), 3u) << state;
    const int end = f.height / 2;  // 23: the frames are 133 x 46
    const std::array<int, 4> want[3] = {{f.x, f.x + end, 100, 100 + end},
                                        {f.x + end, f.x + f.width - end, 100 + end, 350 - end},
                                        {f.x + f.width - end, f.x + f.width, 350 - end, 350}};
    for (int i = 0; i < 3; ++i) {
      const auto& blit = display.blits[(size_t)i];
      EXPECT_EQ(
          (std::array<int, 4>{blit.source.left, blit.source.right, blit.target.left, blit.target.right}),
          want[i])
          << state << " part " << i;
      EXPECT_EQ(blit.source.top, f.y) << state;
      EXPECT_EQ(blit.source.bottom, f.y + f.height) << state;
    }
  }
  delete d;
}

TEST_F(UiFixture, PictureButtonDrawsTheFrameOfItsState) {
  RecordingDlg* d = MakeDialog({0, 0, 600, 400});
  uiPictureButton* b = Add<uiPictureButton>(d, UI_TYPE_PICTUREBUTTON, {100, 100, 233, 146}, 7,
                                            UI_WS_VISIBLE | UI_PS_IMAGESIZE | UI_PS_CENTER);
  ASSERT_TRUE(b->SetBitmap("Glassy_Button.tga", kFolder, kArchive, 0)) << log.Text();
  int32_t fw = 0, fh = 0;
  b->GetFrameSize(&fw, &fh);
  EXPECT_EQ(fw, 133);
  EXPECT_EQ(fh, 46);
  EXPECT_EQ(b->GetScreenRect().right - b->GetScreenRect().left, 133);
  struct Case {
    bool toggle;
    int32_t state;
    bool pressed, focus;
    int frame;
  } cases[] = {
      {false, 0, false, false, 0}, {false, 0, true, false, 1}, {false, 0, false, true, 2},
      {false, 0, true, true, 1},   {false, 1, false, true, 2}, {false, 1, true, true, 3},
      {true, 0, false, false, 0},  {true, 1, false, false, 1}, {true, 0, false, true, 2},
      {true, 1, false, true, 3},   {true, 2, false, true, 4},  {false, 2, true, false, 4},
  };
  for (const Case& c : cases) {
    b->SetStyle(UI_WS_VISIBLE | UI_PS_IMAGESIZE | UI_PS_CENTER | (c.toggle ? UI_PS_TOGGLE : 0));
    b->SetCheck(0);
    b->OnKillFocus();  // not pressed
    if (c.pressed) b->OnLButtonDown(0, Point(150, 120));
    b->SetCheck(c.state);
    b->SetShowFocus(c.focus);
    display.Forget();
    geRect update = d->GetScreenRect();
    b->Draw(&update);
    EXPECT_EQ(b->CurrentFrame(), c.frame) << c.toggle << c.state << c.pressed << c.focus;
    ASSERT_FALSE(display.blits.empty());
    const auto& blit = display.blits.back();
    EXPECT_EQ(blit.source.top, b->GetFrame(c.frame).y);
    EXPECT_EQ(blit.source.bottom - blit.source.top, 46);
  }
  delete d;
}

TEST_F(UiFixture, PictureButtonClicksRepeatsTogglesAndGreyedPresses) {
  RecordingDlg* d = MakeDialog({0, 0, 600, 400});
  auto* b = Add<uiPictureButton>(d, UI_TYPE_PICTUREBUTTON, {100, 100, 233, 146}, 7,
                                 UI_WS_VISIBLE | UI_PS_IMAGESIZE, UI_WSX_REPEATCLICKS);
  ASSERT_TRUE(b->SetBitmap("Glassy_Button.tga", kFolder, kArchive, 0));
  d->InitDialog();
  const uint32_t in = Point(150, 120);
  d->msgs.clear();
  // Held: a press, repeats that click, and a final release that adds nothing.
  // (The manager turns the held press into repeat releases.)
  d->NotifyMsg(WM_LBUTTONDOWN, 0, in);
  EXPECT_TRUE(b->IsPressed());
  d->NotifyMsg(WM_LBUTTONUP, UI_REPEAT_BIT, in);
  d->NotifyMsg(WM_LBUTTONUP, UI_REPEAT_BIT, in);
  EXPECT_TRUE(b->IsPressed());
  d->NotifyMsg(WM_LBUTTONUP, 0, in);
  std::vector<uint32_t> codes;
  for (uint32_t c : d->Codes(7))
    if (c == UI_CODE_PRESSED || c == UI_CODE_CLICKED) codes.push_back(c);
  EXPECT_EQ(codes, (std::vector<uint32_t>{2, 0, 0}));
  EXPECT_FALSE(b->IsPressed());
  // Without the repeat bit a repeat is refused; a quick click gives press then click.
  b->SetExStyle(0);
  d->msgs.clear();
  d->NotifyMsg(WM_LBUTTONDOWN, 0, in);
  d->NotifyMsg(WM_LBUTTONUP, UI_REPEAT_BIT, in);
  d->NotifyMsg(WM_LBUTTONDOWN, 0, in);
  d->NotifyMsg(WM_LBUTTONUP, 0, in);
  codes.clear();
  for (uint32_t c : d->Codes(7))
    if (c == UI_CODE_PRESSED || c == UI_CODE_CLICKED) codes.push_back(c);
  EXPECT_EQ(codes, (std::vector<uint32_t>{2, 2, 0}));
  // Toggle: each click flips the state.
  b->SetStyle(b->GetStyle() | UI_PS_TOGGLE);
  d->NotifyMsg(WM_LBUTTONDOWN, 0, in);
  d->NotifyMsg(WM_LBUTTONUP, 0, in);
  EXPECT_EQ(b->GetCheck(), 1);
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(b->GetCheck(), 0);
  // Greyed: code 8 on a press, nothing on a release or Click.
  b->SetCheck(UI_PB_GREYED);
  d->msgs.clear();
  d->NotifyMsg(WM_LBUTTONDOWN, 0, in);
  d->NotifyMsg(WM_LBUTTONUP, 0, in);
  EXPECT_FALSE(b->Click());
  codes.clear();
  for (uint32_t c : d->Codes(7))
    if (c != UI_CODE_SETFOCUS && c != UI_CODE_KILLFOCUS) codes.push_back(c);
  EXPECT_EQ(codes, std::vector<uint32_t>{UI_CODE_GREYEDPRESS});
  EXPECT_EQ(b->CurrentFrame(), UI_FRAME_GREYED);
  delete d;
}

TEST(PictureButtonFiles, DamagedAddressFilesFailSetBitmapWithALoggedError) {
  rhtest::LogCapture log;
  rhtest::TempDir dir;
  HeadlessDisplay display;
  GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), dir.str().c_str());
  ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
  rhtest::WriteWholeFile(dir.file("b.tga"), Tga(40, 50));
  rhtest::WriteWholeFile(dir.file("c.tga"), Tga(40, 50));
  const std::vector<std::array<uint16_t, 4>> good = {
      {0, 0, 40, 10}, {0, 10, 40, 10}, {0, 20, 40, 10}, {0, 30, 40, 10}, {0, 40, 40, 10}};
  auto with = [&](int i, std::array<uint16_t, 4> r) {
    auto f = good;
    f[(size_t)i] = r;
    return f;
  };
  struct Case {
    const char* what;
    std::string adr;  // empty: no file
    bool ok;
    const char* logged;
  } cases[] = {
      {"good", Adr(5, good), true, nullptr},
      {"missing", "", false, "Could not load address file b.adr"},
      {"header 0", Adr(0, good), false, "header of 0"},
      {"short", Adr(5, good, 2 + 4 * 40 + 8), false, "is too short"},
      {"empty frame", Adr(5, with(2, {0, 20, 0, 10})), false, "frame 2"},
      {"frame outside", Adr(5, with(4, {0, 45, 40, 10})), false, "frame 4"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.file("b.adr"));
    if (!c.adr.empty()) rhtest::WriteWholeFile(dir.file("b.adr"), c.adr);
    uiPictureButton b;
    const geRect l{0, 0, 0x1000, 0x1000};
    b.Create(&display, nullptr, &l, "", UI_TYPE_PICTUREBUTTON, UI_WS_VISIBLE, 0, 1, 0);
    EXPECT_EQ(b.SetBitmap("b.tga", "", "", 0), c.ok) << c.what;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << log.Text();
    }
    if (c.ok) {
      EXPECT_EQ(b.GetFrame(4).y, 40);
      // Replacing the image gives the old texture back: only the new one stays loaded.
      rhtest::WriteWholeFile(dir.file("c.adr"), Adr(5, good));
      EXPECT_TRUE(b.SetBitmap("c.tga", "", "", 0));
      EXPECT_EQ(display.m_textureCount, 1);
    }
  }
  EXPECT_EQ(display.m_textureCount, 0);  // every window gave its textures back
  char name[64];
  uiPictureButton::AddressFileName("Glassy_Button.tga", name, sizeof name);
  EXPECT_STREQ(name, "Glassy_Button.adr");
  uiPictureButton::AddressFileName("NoDot", name, sizeof name);
  EXPECT_STREQ(name, "NoDot.adr");
}

TEST_F(UiFixture, PushButtonCheckBoxAndArrowButton) {
  RecordingDlg* d = MakeDialog({0, 0, 600, 400});
  auto* push = Add<uiButton>(d, UI_TYPE_BUTTON, {10, 10, 110, 40}, 1,
                             UI_WS_VISIBLE | UI_BS_HCENTER | UI_BS_VCENTER, 0, "Play");
  auto* check =
      Add<uiButton>(d, UI_TYPE_BUTTON, {10, 60, 210, 90}, 2, UI_WS_VISIBLE | UI_BS_CHECKBOX, 0, "Sound");
  auto* arrow =
      Add<uiButton>(d, UI_TYPE_BUTTON, {300, 10, 330, 40}, 3, UI_WS_VISIBLE, UI_WSX_REPEATCLICKS | 3);
  auto* hidden = Add<uiButton>(d, UI_TYPE_BUTTON, {400, 10, 500, 40}, 4, 0x10F00);
  EXPECT_TRUE(push->GetStyle() & UI_BS_TAKESKEYS);
  d->InitDialog();

  // Pressed, then moved off before the release: the pushed look goes and no click comes.
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(50, 20));
  d->NotifyMsg(WM_LBUTTONDOWN, 0, Point(50, 20));
  EXPECT_EQ(push->GetState(), 1);
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(250, 300));
  EXPECT_EQ(push->GetState(), 0);
  d->NotifyMsg(WM_LBUTTONUP, 0, Point(250, 300));
  EXPECT_EQ(d->Codes(1), (std::vector<uint32_t>{UI_CODE_SETFOCUS, UI_CODE_PRESSED}));

  // The check box flips on each click and on Click; its mark is the box less the border width.
  d->NotifyMsg(WM_LBUTTONDOWN, 0, Point(20, 75));
  d->NotifyMsg(WM_LBUTTONUP, 0, Point(20, 75));
  EXPECT_EQ(check->GetState(), 1);
  const geRect box = check->GetFaceRect();
  EXPECT_EQ(box.right - box.left, font->GetHeight() & ~1);
  display.Forget();
  geRect update = d->GetScreenRect();
  check->Draw(&update);
  EXPECT_TRUE(display.Filled({box.left + 4, box.top + 4, box.right - 4, box.bottom - 4}, 0));
  check->Click();
  EXPECT_EQ(check->GetState(), 0);

  // Holding an arrow button with repeat clicks: 2, then 0 on every repeat, nothing on the release.
  d->msgs.clear();
  d->NotifyMsg(WM_LBUTTONDOWN, 0, Point(315, 25));
  for (int i = 0; i < 3; ++i) {
    d->NotifyMsg(WM_LBUTTONUP, UI_REPEAT_BIT, Point(315, 25));
    d->NotifyMsg(WM_LBUTTONDOWN, 0, Point(315, 25));
  }
  d->NotifyMsg(WM_LBUTTONUP, 0, Point(315, 25));
  std::vector<uint32_t> clicks;
  for (uint32_t c : d->Codes(3))
    if (c == UI_CODE_CLICKED) clicks.push_back(c);
  EXPECT_EQ(clicks.size(), 3u);
  display.Forget();
  arrow->Draw(&update);
  EXPECT_EQ(display.triangles, 1);

  // A button without the visible bit draws nothing and takes no input.
  display.Forget();
  hidden->Draw(&update);
  EXPECT_TRUE(display.fills.empty());
  EXPECT_FALSE(hidden->OnLButtonUp(0, Point(450, 25)));
  d->msgs.clear();
  d->NotifyMsg(WM_LBUTTONDOWN, 0, Point(450, 25));
  EXPECT_TRUE(d->Codes(4).empty());
  delete d;
}

TEST_F(UiFixture, MainMenuStyleButtonSwapsItsCaptionColourUnderThePointer) {
  RecordingDlg* d = MakeDialog({0, 0, 600, 400});
  auto* b = Add<uiButton>(d, UI_TYPE_BUTTON, {10, 10, 210, 50}, 1,
                          UI_WS_VISIBLE | UI_BS_FLAT | UI_BS_LEFT | UI_BS_VCENTER,
                          UI_WSX_NOBACKGROUND | UI_WSX_SHADOW, "Quick Play");
  b->SetTextColor(0xFFFFD000u);
  b->SetBkColor(0xFFFFFFFFu);
  d->InitDialog();
  auto* rf = static_cast<RecordingFont*>(font);
  auto captionColour = [&]() {
    rf->calls.clear();
    geRect update = d->GetScreenRect();
    b->Draw(&update);
    return rf->calls.empty() ? 0u : rf->calls.back().colour;
  };
  EXPECT_EQ(captionColour(), 0xFFFFFFFFu);
  d->NotifyMsg(WM_MOUSEMOVE, 0, Point(50, 30));
  EXPECT_EQ(captionColour(), 0xFFFFD000u);
  ASSERT_GE(rf->calls.size(), 2u);  // the shadow first
  delete d;
}
