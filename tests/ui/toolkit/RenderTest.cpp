// A dialog of the toolkit drawn by the device display under Xvfb with the
// program folder's fonts and interface art, read back at chosen pixels and
// saved for a person to look at; and input from SDL events through the
// window layer's translation into the dialog manager.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geFont.h"
#include "engine/input/geCursor.h"
#include "engine/strings/geStrings.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhKeyTable.h"
#include "platform/window/rhWindow.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/DisplayWindowFixture.h"
#include "tests/ui/toolkit/SdlTestEvents.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

namespace {

using namespace uitest;

class RenderTest : public DisplayWindowFixture {
 protected:
  // A glossy picture button with a caption.
  uiPictureButton* Glass(uiWnd* parent, int x, int y, int id, const char* caption, uint32_t style = 0) {
    auto* b = new uiPictureButton();
    const geRect l = L(x, y, x + 133, y + 46);
    b->Create(display, parent, &l, caption, UI_TYPE_PICTUREBUTTON, 0x10000841u | style, UI_WSX_SHADOW, id, 0);
    b->SetFontByName("Times New Roman18K0_AA", kFolder, kArchive);
    b->SetTextColor(0xFFFFFFFFu);
    b->SetShadowColor(0x99000000u);
    b->SetShadowOffset(8, 10);
    b->SetShadowMode(3);
    EXPECT_TRUE(b->SetBitmap("Glassy_Button.tga", kFolder, kArchive, 0)) << log.Text();
    return b;
  }
  uiText* Text(uiWnd* parent, const geRect& px, const char* caption, const char* fontName, uint32_t colour,
               uint32_t style, uint32_t exStyle) {
    auto* t = new uiText();
    const geRect l = L(px.left, px.top, px.right, px.bottom);
    t->Create(display, parent, &l, caption, UI_TYPE_TEXT, UI_WS_VISIBLE | style,
              UI_WSX_NOBACKGROUND | exStyle, 0, 0);
    t->SetFontByName(fontName, kFolder, kArchive);
    t->SetTextColor(colour);
    t->SetShadowColor(0xAA000000u);
    t->SetShadowOffset(8, 12);
    t->SetShadowMode(3);
    return t;
  }
};

// Draws a stand-in for the game scene behind the dialogs: felt, cushions and balls.
void DrawScene(geDisplay* d) {
  const geRect all{0, 0, kW, kH}, wood{40, 60, 984, 708}, cloth{80, 100, 944, 668};
  d->FillRect(&all, 0, 0xFF101418);
  d->FillRect(&wood, 0, 0xFF4A2A14);
  d->FillRect(&cloth, 0, 0xFF0E6B34);
  const uint32_t balls[] = {0xFFF2F2EE, 0xFFE8C020, 0xFF2050C0, 0xFFC02020, 0xFF202020};
  for (int i = 0; i < 5; ++i) {
    const geRect b{150 + 160 * i, 600, 170 + 160 * i, 620};
    d->FillRect(&b, 0, balls[i]);
  }
}

}  // namespace

TEST_F(RenderTest, DialogWithTextsButtonsInEveryStateCheckBoxesBevelsAndAVeil) {
  // The full-screen host veils the scene before its child dialog.
  auto* host = new uiDlg();
  const geRect whole{0, 0, 0x10000, 0x10000};
  host->Create(display, nullptr, &whole, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND | UI_WSX_VEIL,
               1, 0);
  const uint32_t veilShades[5] = {0xFFFFFF, 0xE0E0E0, 0x000000, 0x7F7F7F, 0x3F3F3F};
  host->SetFrameColors(veilShades);

  auto* dlg = new uiDlg();
  const geRect panelLayout = L(0, 0, 635, 430);
  dlg->Create(display, host, &panelLayout, "Options", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER,
              UI_WSX_NOBACKGROUND, 2, 0);
  ASSERT_EQ(dlg->GetScreenRect().left, (kW - 635) / 2);
  const int ox = dlg->GetScreenRect().left, oy = dlg->GetScreenRect().top;
  // Drawn after the veil: stays bright.
  Text(host, {0, 20, kW, 60}, "Rackhall 4", "Times New Roman28K0_AA", 0xFFF0E0B0u, UI_TS_CENTER,
       UI_WSX_SHADOW);
  // The header divider and the small and large buttons of the front end, over the veiled scene.
  auto* header = new uiPicture();
  const geRect headerLayout = L(0, 66, kW, 81);
  header->Create(display, host, &headerLayout, "", UI_TYPE_PICTURE, UI_WS_VISIBLE | UI_PS_IMAGESIZE, 0, 0, 0);
  ASSERT_TRUE(header->SetBitmap("HeaderDivider.tga", kFolder, kArchive, 0));
  const char* looks[2] = {"Small_Button.tga", "Large_Button.tga"};
  const char* captions[2] = {"Default", "Auto Set for Computer"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new uiPictureButton();
    const geRect bl = L(230 + 330 * i, 690, 230 + 330 * i + (i ? 223 : 145), 720);
    b->Create(display, host, &bl, captions[i], UI_TYPE_PICTUREBUTTON, 0x10000841u, UI_WSX_SHADOW, 20 + i, 0);
    b->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
    b->SetTextColor(0xFFFFFFFFu);
    b->SetShadowColor(0xFF000000u);
    b->SetShadowOffset(11, 15);
    b->SetShadowMode(1);
    ASSERT_TRUE(b->SetBitmap(looks[i], kFolder, kArchive, 0));
    b->SetShowFocus(i == 1);
  }
  auto* panel = new uiPicture();
  panel->Create(display, dlg, &panelLayout, "", UI_TYPE_PICTURE, UI_WS_VISIBLE | UI_PS_IMAGESIZE, 0, 0, 0);
  ASSERT_TRUE(panel->SetBitmap("LargeMessage_Window.tga", kFolder, kArchive, 0)) << log.Text();
  Text(dlg, {0, 22, 635, 56}, "Game Options", "Times New Roman24K0_AA", 0xFFFFFFFFu, UI_TS_CENTER,
       UI_WSX_SHADOW);
  auto* divider = new uiPicture();
  const geRect dividerLayout = L(97, 60, 537, 68);
  divider->Create(display, dlg, &dividerLayout, "", UI_TYPE_PICTURE, UI_WS_VISIBLE | UI_PS_IMAGESIZE, 0, 0,
                  0);
  ASSERT_TRUE(divider->SetBitmap("Divider.tga", kFolder, kArchive, 0));
  Text(dlg, {44, 80, 591, 140},
       "Choose how the table plays. Buttons shown \x02"
       "FFFFC040greyed\x03 are not available in the demo.",
       "Verdana12K0_AA", 0xFFD0DCE8u, UI_TS_CENTER, UI_WSX_RICHTEXT);

  // A chalk switch with its label, and a drawn check box.
  auto* chalk = new uiPictureButton();
  const geRect chalkLayout = L(60, 150, 94, 183);
  chalk->Create(display, dlg, &chalkLayout, "", UI_TYPE_PICTUREBUTTON, 0x10011841u, UI_WSX_SHADOW, 39, 0);
  ASSERT_TRUE(chalk->SetBitmap("Chalk_Button.tga", kFolder, kArchive, 0));
  chalk->SetCheck(1);
  Text(dlg, {104, 150, 300, 183}, "Sound effects", "Verdana12K0_AA", 0xFFFFFFFFu, UI_TS_VCENTER,
       UI_WSX_SHADOW);
  auto* check = new uiButton();
  const geRect checkLayout = L(340, 150, 575, 183);
  check->Create(display, dlg, &checkLayout, "Show aiming line", UI_TYPE_BUTTON,
                UI_WS_VISIBLE | UI_BS_CHECKBOX, 0, 40, 0);
  const uint32_t shades[5] = {0xFFB8C8D8, 0xFF8AA0B8, 0xFF40546C, 0xFF24303E, 0xFF10161E};
  check->SetFrameColors(shades);
  check->SetTextColor(0xFFFFFFFFu);
  check->SetBkColor(0xFF40546C);
  check->SetState(1);

  // Picture buttons in all five looks, and a drawn push button with bevels.
  uiPictureButton* normal = Glass(dlg, 40, 205, 3, "Normal");
  uiPictureButton* pressed = Glass(dlg, 251, 205, 4, "Pressed");
  uiPictureButton* focused = Glass(dlg, 462, 205, 5, "Focused");
  uiPictureButton* checked = Glass(dlg, 40, 270, 6, "Checked", UI_PS_TOGGLE);
  uiPictureButton* greyed = Glass(dlg, 251, 270, 7, "Greyed");
  auto* push = new uiButton();
  const geRect pushLayout = L(462, 270, 595, 316);
  push->Create(display, dlg, &pushLayout, "Defaults", UI_TYPE_BUTTON,
               UI_WS_VISIBLE | UI_BS_HCENTER | UI_BS_VCENTER, 0, 8, 0);
  push->SetFrameColors(shades);
  push->SetTextColor(0xFFFFFFFFu);
  push->SetBkColor(0xFFE0E8F0);
  Glass(dlg, 320, 355, 9, "OK");
  Glass(dlg, 462, 355, 10, "Cancel");
  pressed->OnLButtonDown(0, (uint32_t)(pressed->GetScreenRect().left + 5) |
                                ((uint32_t)(pressed->GetScreenRect().top + 5) << 16));
  focused->SetShowFocus(true);
  checked->SetCheck(1);
  checked->SetShowFocus(true);
  greyed->SetCheck(UI_PB_GREYED);
  EXPECT_EQ(normal->CurrentFrame(), 0);
  EXPECT_EQ(pressed->CurrentFrame(), 1);
  EXPECT_EQ(focused->CurrentFrame(), 2);
  EXPECT_EQ(checked->CurrentFrame(), 3);
  EXPECT_EQ(greyed->CurrentFrame(), 4);

  display->m_clearColour = 0xFF000000;
  display->Clear();
  display->BeginScene();
  DrawScene(display);
  const geRect update = host->GetScreenRect();
  host->Draw(&update);
  display->EndScene();
  const auto px = Back();
  Save("toolkit-dialog.png", px);

  // The veil halves the scene outside the panel; the title above it stays bright.
  const uint32_t veiled = At(px, 100, 650);
  EXPECT_NEAR(Ch(veiled, 8), 0x6B / 2, 6) << std::hex << veiled;
  // The panel is dark and translucent: the felt shows faintly through it.
  const uint32_t inPanel = At(px, ox + 30, oy + 395);
  EXPECT_LT(Luma(inPanel), 40) << std::hex << inPanel;
  // Button faces: the greyed one is visibly dimmer than the normal one; the focused
  // one is brighter and has an amber glow at its edge.
  auto face = [&](uiWnd* w, int dy) {
    const geRect& s = w->GetScreenRect();
    return At(px, s.left + 12, s.top + dy);
  };
  // Mean brightness and colourfulness over a face, away from the caption.
  auto mean = [&](uiWnd* w, bool chroma) {
    const geRect& s = w->GetScreenRect();
    int sum = 0, n = 0;
    for (int y = s.top + 4; y < s.bottom - 4; ++y)
      for (int x = s.left + 6; x < s.left + 24; ++x, ++n) {
        const uint32_t c = At(px, x, y);
        sum += chroma ? std::max({Ch(c, 16), Ch(c, 8), Ch(c, 0)}) - std::min({Ch(c, 16), Ch(c, 8), Ch(c, 0)})
                      : Luma(c);
      }
    return sum / n;
  };
  EXPECT_LT(mean(greyed, false) + 10, mean(normal, false));
  EXPECT_LT(mean(greyed, true) + 20, mean(normal, true));
  EXPECT_GT(mean(focused, false), mean(normal, false) + 10);
  const geRect& fs = focused->GetScreenRect();
  const uint32_t glow = At(px, fs.left + 60, fs.top + 1);
  EXPECT_GT(Ch(glow, 16), Ch(glow, 0) + 60) << std::hex << glow;
  // The checked-and-focused frame is green.
  const uint32_t green = face(checked, 30);
  EXPECT_GT(Ch(green, 8), Ch(green, 0)) << std::hex << green;
  // The push button's raised bevel: the first shade on its top edge, the fifth on its bottom.
  const geRect& ps = push->GetScreenRect();
  EXPECT_EQ(At(px, ps.left + 20, ps.top), 0xB8C8D8u);
  EXPECT_EQ(At(px, ps.left + 20, ps.bottom - 1), 0x10161Eu);
  // The drawn check box's mark in the text colour.
  const geRect box = check->GetFaceRect();
  EXPECT_EQ(At(px, (box.left + box.right) / 2, (box.top + box.bottom) / 2), 0xFFFFFFu);
  // Captions are drawn: white pixels inside the OK button's middle band.
  int white = 0;
  const geRect& okRect = dlg->GetChild(dlg->GetChildCount() - 2)->GetScreenRect();
  for (int x = okRect.left; x < okRect.right; ++x)
    for (int y = okRect.top + 14; y < okRect.bottom - 14; ++y)
      if (Luma(At(px, x, y)) > 220) ++white;
  EXPECT_GT(white, 20);
  delete host;
}

TEST_F(RenderTest, SdlMouseAndKeyEventsMoveTheFocusClickTabAndEnter) {
  // The dialog the manager runs: three picture buttons in a focus ring.
  uiDlgMan man(nullptr);
  auto* dlg = new uiDlg();
  const geRect l = L(200, 200, 800, 500);
  dlg->Create(display, nullptr, &l, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, 1, 0);
  struct Clicks : uiPictureButton {
    int* count;
    explicit Clicks(int* c) : count(c) {}
    int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override {
      if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) ++*count;
      return uiPictureButton::NotifyMsg(message, wParam, lParam);
    }
  };
  int clicks[3] = {0, 0, 0};
  uiPictureButton* b[3];
  for (int i = 0; i < 3; ++i) {
    b[i] = new Clicks(&clicks[i]);
    const geRect bl = L(40 + 180 * i, 100, 173 + 180 * i, 146);
    b[i]->Create(display, dlg, &bl, "", UI_TYPE_PICTUREBUTTON, 0x10000841u, i == 0 ? UI_WSX_TABSTOP : 0,
                 10 + i, 0);
    ASSERT_TRUE(b[i]->SetBitmap("Glassy_Button.tga", kFolder, kArchive, 0));
  }
  for (int i = 0; i < 3; ++i) b[i]->SetFocusLinks(b[(i + 2) % 3], b[(i + 1) % 3]);
  man.Push(dlg, 0);
  ASSERT_EQ(dlg->GetFocusedControl(), b[0]);

  // SDL events, through the window layer's translation, become the frame's events.
  rhEventPump pump;
  pump.SetMainWindow(window);
  uint32_t now = 1000;
  gePoint pointer{0, 0};
  auto feed = [&](const SDL_Event& ev) {
    TranslateOnly(pump, ev, now);
    rhMsg m;
    while (pump.PeekMessage(&m, true)) {
      uiInputEvent e;
      e.time = now;
      if (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL) {
        pointer = {RH_GET_X_LPARAM(m.lParam), RH_GET_Y_LPARAM(m.lParam)};
        e.message = m.message;
        e.wParam = (uint32_t)m.wParam;
        e.lParam = (uint32_t)m.lParam;
      } else if (m.message == WM_KEYUP) {
        // Keys go to the dialogs as the character they produce, Shift as 0x400.
        e.message = WM_KEYUP;
        e.wParam = (uint32_t)(m.wParam & 0xFF) | ((SDL_GetModState() & KMOD_SHIFT) ? UI_KEYFLAG_SHIFT : 0);
        e.lParam = (uint32_t)(pointer.x & 0xFFFF) | ((uint32_t)pointer.y << 16);
      } else {
        continue;
      }
      man.Tick(&e);
      now += 16;
    }
  };
  auto mouse = [&](uint32_t type, int x, int y) { feed(MouseEvent(type, x, y)); };
  auto key = [&](SDL_Keycode sym, SDL_Scancode scan) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) feed(KeyEvent(type, sym, scan));
  };
  const geRect& s2 = b[2]->GetScreenRect();
  mouse(SDL_MOUSEMOTION, s2.left + 20, s2.top + 20);
  EXPECT_EQ(dlg->GetFocusedControl(), b[2]);
  mouse(SDL_MOUSEBUTTONDOWN, s2.left + 20, s2.top + 20);
  mouse(SDL_MOUSEBUTTONUP, s2.left + 20, s2.top + 20);
  EXPECT_EQ(clicks[2], 1);
  key(SDLK_TAB, SDL_SCANCODE_TAB);
  EXPECT_EQ(dlg->GetFocusedControl(), b[0]);
  // The focus move put the pointer on the control, so Enter clicks it.
  pointer = {(b[0]->GetScreenRect().left + b[0]->GetScreenRect().right) / 2,
             (b[0]->GetScreenRect().top + b[0]->GetScreenRect().bottom) / 2};
  key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 0);
  man.PopAll(true);
}

TEST_F(RenderTest, EveryControlDrawnAndTextTypedThroughSdlEvents) {
  uiDlgMan man(nullptr);
  auto* dlg = new uiDlg();
  const geRect whole = L(0, 0, kW, kH);
  dlg->Create(display, nullptr, &whole, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, 1, 0);
  auto font = [&](uiWnd* w) {
    w->SetFontByName("Verdana12K0_AA", kFolder, kArchive);
    w->SetTextColor(0xFFFFFFFFu);
    w->SetBkColor(0xE0182838u);
  };
  // A text list scrolled down by its bar.
  auto* texts = new uiListBox();
  const geRect tl = L(40, 40, 300, 300);
  texts->Create(display, dlg, &tl, "", UI_TYPE_LISTBOX, UI_WS_VISIBLE | UI_WS_BORDER | 0x10 | UI_LBS_VSCROLL,
                UI_WSX_NOBACKGROUND, 20, 0);
  font(texts);
  texts->SetBitmap("ScrollPosition_Button.tga", kFolder, kArchive, 2);
  texts->SetBitmap("ScrollUpArrow_Button.tga", kFolder, kArchive, 3);
  texts->SetBitmap("ScrollDownArrow_Button.tga", kFolder, kArchive, 4);
  for (int i = 0; i < 30; ++i) texts->AddString(("Frame " + std::to_string(i + 1) + " - 147 break").c_str());
  // The caret row is drawn in the text colour, the others in the background colour.
  texts->SetBkColor(0xFF9FB4C8u);
  texts->SetCurSel(22);
  texts->SetCaretIndex(22);  // every layout scrolls the caret into view
  // Picture rows wider than the list: both bars.
  auto* rows = new uiListBox();
  const geRect rl = L(340, 40, 640, 300);
  rows->Create(display, dlg, &rl, "", UI_TYPE_LISTBOX,
               UI_WS_VISIBLE | UI_WS_BORDER | 0x40 | UI_LBS_VSCROLL | UI_LBS_HSCROLL,
               UI_WSX_NOBACKGROUND | UI_WSX_TRANSLUCENT, 21, 0);
  font(rows);
  rows->SetBitmap("FadeOffBlue_Button.tga", kFolder, kArchive, 5);
  rows->SetBitmap("FadeOffYellow_Button.tga", nullptr, nullptr, 6);
  if (uiScrollBar* v = rows->GetVerticalBar()) {
    v->SetBitmap("ScrollPosition_Button.tga", kFolder, kArchive, 2);
    v->SetBitmap("ScrollUpArrow_Button.tga", kFolder, kArchive, 3);
    v->SetBitmap("ScrollDownArrow_Button.tga", kFolder, kArchive, 4);
  }
  if (uiScrollBar* h = rows->GetHorizontalBar()) {
    h->SetBitmap("ScrollPositionHorizontal_Button.tga", kFolder, kArchive, 2);
    h->SetBitmap("ScrollLeftArrow_Button.tga", kFolder, kArchive, 3);
    h->SetBitmap("ScrollRightArrow_Button.tga", kFolder, kArchive, 4);
  }
  rows->SetRowSize(420, 0);
  for (const char* n : {"Ann", "Bob", "Cleo", "Dev", "Eve", "Finn", "Gus", "Hana", "Ira", "Jo", "Kit", "Lu"})
    rows->AddString(n);
  rows->SetCurSel(2);
  // Value selectors: picture arrows and drawn triangles.
  auto* pictures = new uiTextList();
  const geRect pl = L(680, 60, 980, 100);
  pictures->Create(display, dlg, &pl, "", UI_TYPE_TEXTLIST, UI_WS_VISIBLE | UI_TLS_BUTTONS | 1, 0, 22, 0);
  font(pictures);
  pictures->SetBitmap("LeftArrow_Button.tga", kFolder, kArchive, 2);
  pictures->SetBitmap("RightArrow_Button.tga", kFolder, kArchive, 3);
  for (const char* v : {"Easy", "Medium", "Hard"}) pictures->AddString(v);
  pictures->SetCurSel(1);
  auto* triangles = new uiTextList();
  const geRect trl = L(680, 130, 980, 170);
  triangles->Create(display, dlg, &trl, "", UI_TYPE_TEXTLIST, UI_WS_VISIBLE | UI_TLS_TRIANGLES | 1, 0, 23, 0);
  font(triangles);
  for (const char* v : {"Race to 3", "Race to 5", "Race to 7"}) triangles->AddString(v);
  triangles->SetCurSel(0);
  // A combo box, opened.
  auto* combo = new uiComboBox();
  const geRect cl = L(680, 200, 980, 230);
  combo->Create(display, dlg, &cl, "Room", UI_TYPE_COMBOBOX,
                UI_WS_VISIBLE | UI_WS_BORDER | 0x10 | UI_LBS_VSCROLL, 0, 24, 0);
  font(combo);
  for (const char* r : {"Garage", "Hawg Pen", "Deep Pockets", "Pit Stop", "Hard Times", "Loch Lomond"})
    combo->AddString(r);
  combo->SetCurSel(4);
  // An edit box typed into, and one with its on-screen keyboard.
  auto* typed = new uiEditBox();
  const geRect el = L(40, 340, 500, 372);
  typed->Create(display, dlg, &el, "Name", UI_TYPE_EDITBOX,
                UI_WS_VISIBLE | UI_ES_FRAME | UI_ES_CHARS | UI_ES_NOKEYBOARD, UI_WSX_TABSTOP, 25, 0);
  font(typed);
  auto* keyed = new uiEditBox();
  const geRect kl = L(40, 420, 500, 452);
  keyed->Create(display, dlg, &kl, "Nickname", UI_TYPE_EDITBOX, UI_WS_VISIBLE | UI_ES_FRAME | UI_ES_CHARS, 0,
                26, 0);
  font(keyed);
  // The keys' captions are black over the field's background, so a light one.
  keyed->SetTextColor(0xFF102030u);
  keyed->SetBkColor(0xFFD8DEE4u);
  keyed->SetText("Shark");
  man.Push(dlg, 0);
  combo->Click();
  ASSERT_TRUE(combo->IsDropped());
  keyed->ShowKeyboard(true);
  ASSERT_TRUE(keyed->KeyboardShown());

  // Typing: SDL's text input (UTF-8) through the window layer, as the frame
  // hands it on: one Western 8-bit character per WM_CHAR.
  rhEventPump pump;
  pump.SetMainWindow(window);
  auto feed = [&](const SDL_Event& ev) {
    TranslateOnly(pump, ev, 1000);
    rhMsg m;
    while (pump.PeekMessage(&m, true)) {
      if (m.message != WM_CHAR || m.wParam > 0xFF) continue;
      typed->NotifyMsg(WM_CHAR, (uint32_t)m.wParam, 0);
    }
  };
  auto text = [&](const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::snprintf(ev.text.text, sizeof(ev.text.text), "%s", utf8);
    feed(ev);
  };
  auto key = [&](SDL_Keycode sym, SDL_Scancode scan) { feed(KeyEvent(SDL_KEYDOWN, sym, scan)); };
  text("Ren\xC3\xA9");  // e acute: two bytes of UTF-8, one character
  text(" 9");
  EXPECT_STREQ(typed->Text(), "Ren\xC3\xA9 9");
  EXPECT_EQ(typed->GetLength(), 6);
  key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  EXPECT_STREQ(typed->Text(), "Ren") << "Backspace takes the whole character";
  text(
      "\xC3\xA9"
      "e");
  EXPECT_STREQ(typed->Text(), "Ren\xC3\xA9\x65");

  display->BeginScene();
  DrawScene(display);
  display->RenderScene();
  man.Draw();
  display->EndScene();
  const std::vector<uint32_t> px = Back();
  Save("toolkit-controls.png", px);

  // Pixels against the cloth behind the controls (read back, not assumed).
  const uint32_t cloth = At(px, 600, 500);
  auto differs = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(px, x, y) != cloth;
    return n;
  };
  const geRect& open = combo->GetList()->GetScreenRect();
  EXPECT_GE(open.left, 678);
  EXPECT_LE(open.right, 982) << "the open list sits under the face";
  EXPECT_GT(differs(open.left + 2, open.top + 2, open.right - 2, open.bottom - 2),
            (open.right - open.left - 4) * (open.bottom - open.top - 4) * 9 / 10)
      << "the open combo list covers the cloth";
  const geRect& kb = keyed->KeyboardRect();
  EXPECT_GT(kb.bottom - kb.top, 40);
  int dark = 0;  // black key captions over the light keyboard
  for (int y = kb.top + 2; y < kb.bottom - 2; ++y)
    for (int x = kb.left + 2; x < kb.right - 2; ++x) dark += Luma(At(px, x, y)) < 40;
  EXPECT_GT(dark, 300) << "the keys' captions";
  // The caret row of the text list is brighter than the rows above it.
  const int rowH = texts->GetRowHeight();
  auto bright = [&](int row) {
    int n = 0;
    const int y0 = texts->GetScreenRect().top + row * rowH;
    for (int y = y0; y < y0 + rowH; ++y)
      for (int x = 50; x < 250; ++x) n += Luma(At(px, x, y)) > 235;
    return n;
  };
  EXPECT_GT(bright(12), 30) << "the caret row (the list's last visible row)";
  EXPECT_LT(bright(3), bright(12) / 3);
  // Both bars of the picture-row list are shown.
  ASSERT_NE(rows->GetVerticalBar(), nullptr);
  ASSERT_NE(rows->GetHorizontalBar(), nullptr);
  EXPECT_TRUE(rows->GetVerticalBar()->IsWindowVisible());
  EXPECT_TRUE(rows->GetHorizontalBar()->IsWindowVisible());
  int texty = 0;
  for (int y = el.top * kH >> 16; y < (el.bottom * kH >> 16); ++y)
    for (int x = 120; x < 300; ++x) texty += Luma(At(px, x, y)) > 150;
  EXPECT_GT(texty, 15) << "the typed name is drawn";
  man.PopAll(true);
}

namespace {

using namespace uitest;

// The on-screen keyboard in the dialogs' font: every caption, wide letter or
// narrow, sits centred in its key. The ink of each caption is found on the
// drawn picture (the unfocused keys letter in the background colour, black,
// over a light page) and its middle compared with the key's.
TEST_F(RenderTest, OnScreenKeyboardCaptionsSitCentredInTheirKeys) {
  auto* dlg = new uiDlg();
  const geRect whole{0, 0, 65536, 65536};
  ASSERT_TRUE(
      dlg->Create(display, nullptr, &whole, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, 1, 0));
  auto* e = new uiEditBox();
  const geRect el = L(60, 80, 560, 112);
  ASSERT_TRUE(e->Create(display, dlg, &el, "Name", UI_TYPE_EDITBOX, UI_WS_VISIBLE | UI_ES_FRAME, 0, 5, 0));
  e->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  ASSERT_TRUE(e->KeyboardShown());
  for (int i = 0; i < uiEditBox::kKeyCount; ++i) e->Key(i)->SetShowFocus(false);

  display->m_clearColour = 0xFFE8E8E8;
  display->Clear();
  display->BeginScene();
  const geRect all = dlg->GetScreenRect();
  dlg->Draw(&all);
  display->EndScene();
  const std::vector<uint32_t> px = Back();
  Save("toolkit-keyboard.png", px);

  for (int i = 0; i < uiEditBox::kKeyCount; ++i) {
    uiButton* k = e->Key(i);
    const geRect f = k->GetFaceRect();
    // The fill inside the flat frame, away from the caption.
    const int fill = Luma(At(px, f.left + 3, f.top + 3));
    int l = kW, r = -1, t = kH, b = -1;
    for (int y = f.top + 2; y < f.bottom - 2; ++y)
      for (int x = f.left + 2; x < f.right - 2; ++x)
        if (std::abs(Luma(At(px, x, y)) - fill) > 60) {
          l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
        }
    ASSERT_GE(r, l) << k->GetCaption() << ": no caption drawn";
    // Twice the offsets, so that half a pixel of rounding is one unit.
    EXPECT_LE(std::abs((l + r + 1) - (f.left + f.right)), 3)
        << k->GetCaption() << ": ink " << l << ".." << r << " in key " << f.left << ".." << f.right;
    EXPECT_LE(std::abs((t + b + 1) - (f.top + f.bottom)), (f.bottom - f.top) / 3)
        << k->GetCaption() << ": ink rows " << t << ".." << b << " in key " << f.top << ".." << f.bottom;
  }
  delete dlg;
}

}  // namespace

namespace {

using namespace uitest;

// Columns of r (clipped to the window) in which any pixel differs between a and b.
int ColumnsDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const geRect& r) {
  int n = 0;
  for (int x = std::max(0, r.left); x < std::min(kW, r.right); ++x) {
    bool differs = false;
    for (int y = std::max(0, r.top); y < std::min(kH, r.bottom) && !differs; ++y)
      differs = (a[(size_t)y * kW + x] & 0xFFFFFF) != (b[(size_t)y * kW + x] & 0xFFFFFF);
    n += differs;
  }
  return n;
}

// Focus pictures, highlights and bitmap arrows are drawn whole over their
// targets, not their textures' power-of-two padding: the 160 x 30 highlight
// sits in a 256 x 32 texture, and drawn over the padded size it would cover
// only five eighths of the target's width. Each picture's pixels are those
// that change when it is taken away (or, for the arrows, that differ from the
// page behind them).
TEST_F(RenderTest, FocusPicturesHighlightsAndBitmapArrowsCoverTheirTargetsWhole) {
  auto* dlg = new uiDlg();
  const geRect whole{0, 0, 65536, 65536};
  ASSERT_TRUE(
      dlg->Create(display, nullptr, &whole, "", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, 1, 0));
  // An edit box whose focus picture is drawn over its whole rectangle.
  auto* edit = new uiEditBox();
  const geRect el = L(60, 80, 560, 112);
  ASSERT_TRUE(edit->Create(display, dlg, &el, "", UI_TYPE_EDITBOX, UI_WS_VISIBLE | UI_ES_NOKEYBOARD,
                           UI_WSX_NOBACKGROUND, 5, 0));
  edit->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  edit->SetTextColor(0xFFFFFFFFu);
  edit->SetText("Shark");
  ASSERT_TRUE(edit->SetBitmap("ButtonHighlight.tga", kFolder, kArchive, 1)) << log.Text();
  // A selector as the set-up dialogs build it: picture-button arrows, the
  // value centred between them on its highlight.
  auto* sel = new uiTextList();
  const geRect sl = L(60, 200, 560, 236);
  ASSERT_TRUE(sel->Create(display, dlg, &sl, "", UI_TYPE_TEXTLIST, 0x10010041, 0xA11020, 6, 0));
  sel->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  for (const char* r : {"Winner Breaks", "Loser Breaks", "Alternate"}) sel->AddString(r);
  sel->SetCurSel(0);
  ASSERT_TRUE(sel->SetBitmap("ButtonHighlight.tga", kFolder, kArchive, 1)) << log.Text();
  ASSERT_TRUE(sel->SetBitmap("LeftArrow_Button.tga", kFolder, kArchive, 2)) << log.Text();
  ASSERT_TRUE(sel->SetBitmap("RightArrow_Button.tga", kFolder, kArchive, 3)) << log.Text();
  // A selector whose arrows are its own bitmaps, drawn at their own size; the
  // highlight picture stands in for an arrow whose sides are no powers of two.
  auto* arrows = new uiTextList();
  const geRect al = L(60, 320, 760, 356);
  ASSERT_TRUE(arrows->Create(display, dlg, &al, "", UI_TYPE_TEXTLIST, UI_WS_VISIBLE | UI_TLS_BITMAPS | 1,
                             UI_WSX_NOBACKGROUND | UI_TLSX_RIGHTARROW, 7, 0));
  arrows->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  for (const char* r : {"Slow", "Medium", "Fast"}) arrows->AddString(r);
  arrows->SetCurSel(1);
  ASSERT_TRUE(arrows->SetBitmap("ButtonHighlight.tga", kFolder, kArchive, 2)) << log.Text();
  ASSERT_TRUE(arrows->SetBitmap("ButtonHighlight.tga", kFolder, kArchive, 3)) << log.Text();
  edit->SetShowFocus(true);
  sel->SetShowFocus(true);

  auto draw = [&] {
    display->m_clearColour = 0xFF203040;
    display->Clear();
    display->BeginScene();
    const geRect all = dlg->GetScreenRect();
    dlg->Draw(&all);
    display->EndScene();
    return Back();
  };
  const std::vector<uint32_t> shown = draw();
  Save("toolkit-focus-pictures.png", shown);
  geTexture* editFocus = edit->GetBitmap(1);
  geTexture* highlight = sel->GetBitmap(1);
  edit->SetBitmapTexture(nullptr, false, 1);
  sel->SetBitmapTexture(nullptr, false, 1);
  const std::vector<uint32_t> bare = draw();
  edit->SetBitmapTexture(editFocus, false, 1);
  sel->SetBitmapTexture(highlight, false, 1);

  const geRect e = edit->GetScreenRect();
  const int ew = e.right - e.left;
  EXPECT_GE(ColumnsDiffering(shown, bare, e), ew * 19 / 20) << "the edit box's focus picture over " << ew;
  const int tw = sel->GetTextWidth(sel->GetCurSel());
  ASSERT_GT(tw, 40);
  const int lit = ColumnsDiffering(shown, bare, sel->GetScreenRect());
  EXPECT_GE(lit, tw * 19 / 20) << "the highlight behind the " << tw << "-pixel value";
  EXPECT_LE(lit, tw + 2) << "the highlight spans the value only";
  // The arrows against the page: every column of each drawn picture.
  const std::vector<uint32_t> page(shown.size(), At(shown, 4, kH - 4));
  for (const geRect& hit : {arrows->GetPrevHit(), arrows->GetNextHit()}) {
    ASSERT_EQ(hit.right - hit.left, 160);
    EXPECT_GE(ColumnsDiffering(shown, page, hit), 160 * 19 / 20) << "arrow at " << hit.left;
  }
  delete dlg;
}

}  // namespace
