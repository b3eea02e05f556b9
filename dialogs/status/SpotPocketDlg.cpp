/*
 * Lays out and runs the common part of a dialog that marks which balls are on or off the table.
 * The builders create the frame, labels, cells and buttons; OnInitDialog then derives m_flags from
 * g_BallStates and puts each ball's picture on the matching side. NotifyMsg turns cell clicks into
 * MoveBall calls, which keep the picture and the flag in step. OK hands m_flags to the game
 * procedure, while Cancel leaves without passing them on. Entry i of m_on and of m_off must belong
 * to the same ball, and m_off must be at least as long as m_on, because both are read with one
 * index.
 */
#include "dialogs/status/SpotPocketDlg.h"

#include "match/game/Game.h"
#include "match/links/GameProcLink.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {
constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";
// Cell adds these to its left and top. In the shared grid a cell at 7456, 18986 ends at 12576,
// 25813, just short of the next column at 13216 and the next row at 26581.
constexpr int32_t kCellW = 5120, kCellH = 6827;
}  // namespace

// Without a game the count is 0, so OnInitDialog marks every ball from 1 up as not in play and
// MoveBall refuses every click.
int SpotPocketDlg::BallCount() const { return g_Game ? g_Game->h_BallCount : 0; }

bool SpotPocketDlg::BuildFrame(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent, int32_t id,
                               const geRect& title) {
  SetInputObjects(input, lang);
  const geRect whole{32, 42, 65568, 65578};
  if (!Create(display, parent, &whole, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000, id, 0)) return false;
  SetBitmap("Garage02.tga", kFolder, kArchive, 0);
  SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  SetTextColor(0xFFFFFFFF);
  SetBkColor(0xFFD3D3D3);
  SetShadowColor(0xFF000000);
  SetShadowOffset(11, 15);
  SetShadowMode(1);
  // The chain stops at the first picture that fails, and the caller gets false.
  return Picture(display, 41, {32, 6528, 65568, 8064}, "HeaderDivider.tga", 0x10000A40) &&
         Picture(display, 42, {17312, 128, 65440, 7296}, "HeaderBG.tga", 0x10000A40) &&
         Picture(display, 0, {2528, 1920, 11680, 7893}, "HeaderLogo.tga", 0x10000A40) &&
         Picture(display, 0, title, "SpotPocket_Title.tga", 0x10000A40);
}

bool SpotPocketDlg::Picture(geDisplay* display, int32_t id, const geRect& r, const char* file,
                            uint32_t style) {
  uiPicture* p = new uiPicture();
  if (!p->Create(display, this, &r, "", UI_TYPE_PICTURE, style, 0, id, 0)) {
    delete p;
    return false;
  }
  p->SetBitmap(file, kFolder, kArchive, 0);
  return true;
}

bool SpotPocketDlg::Label(geDisplay* display, const geRect& r, const char* text) {
  uiText* t = new uiText();
  if (!t->Create(display, this, &r, text, UI_TYPE_TEXT, 0x10000200, 32, 0, 0)) {
    delete t;
    return false;
  }
  t->SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  t->SetTextColor(0xFF7EE477);
  t->SetShadowColor(0xFF000000);
  return true;
}

bool SpotPocketDlg::Cell(geDisplay* display, int32_t id, int32_t left, int32_t top, const char* file) {
  uiPicture* p = new uiPicture();
  const geRect r{left, top, left + kCellW, top + kCellH};
  // Only ids 2 and 55 carry the extra 0x100000; 2 is the first entry of spotgrid::kOnIds.
  const bool first = id == 2 || id == 55;
  if (!p->Create(display, this, &r, "", UI_TYPE_PICTURE, 0x10010B12, first ? 0x100000 : 0, id, 0)) {
    delete p;
    return false;
  }
  p->SetBitmap(file, kFolder, kArchive, 0);
  // Starting shades only: for cells listed in m_on and m_off, OnInitDialog later replaces entry 3.
  const uint32_t shades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
  p->SetFrameColors(shades);
  return true;
}

bool SpotPocketDlg::Buttons(geDisplay* display) {
  auto button = [&](int32_t id, const geRect& r, const char* caption) {
    uiPictureButton* b = new uiPictureButton();
    if (!b->Create(display, this, &r, caption, UI_TYPE_PICTUREBUTTON, 0x10010841, 0x200000, id, 0)) {
      delete b;
      return false;
    }
    b->SetBitmap("Glassy_Button.tga", kFolder, kArchive, 0);
    b->SetFontByName("Times New Roman20K0_AA", kFolder, kArchive);
    b->SetTextColor(0xFFFFFFFF);
    return true;
  };
  // LinkFocus needs both buttons and links nothing if either is absent.
  return button(ID_CANCEL, {31328, 58496, 39584, 62506}, "Cancel") &&
         button(ID_OK, {51296, 58496, 59552, 62506}, "OK");
}

// Ids without a window are skipped, so the links close over gaps. The second links run through the
// cells, then OK, Cancel and back to the first cell.
void SpotPocketDlg::LinkFocus(const std::vector<int32_t>& order) {
  std::vector<uiWnd*> w;
  for (int32_t id : order)
    if (uiWnd* c = GetDlgItem(id)) w.push_back(c);
  uiWnd* ok = GetDlgItem(ID_OK);
  uiWnd* cancel = GetDlgItem(ID_CANCEL);
  // Must come before the loop, since back() and front() are undefined on an empty vector.
  if (w.empty() || !ok || !cancel) return;
  for (size_t i = 0; i < w.size(); ++i)
    w[i]->SetFocusLinks(i == 0 ? w.back() : w[i - 1], i + 1 < w.size() ? w[i + 1] : ok);
  ok->SetFocusLinks(w.back(), cancel);
  cancel->SetFocusLinks(ok, w.front());
}

int32_t SpotPocketDlg::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high word of wParam is the notification code and the low word the control id; nonzero
  // codes go on to the base class.
  if (message == WM_COMMAND && (wParam >> 16) == 0) {
    const int32_t id = (int32_t)(wParam & 0xFFFF);
    if (id == ID_OK) {
      OnOK();
      return 1;
    }
    if (id == ID_CANCEL) {
      uiDlg::OnCancel();
      return 1;
    }
    for (size_t i = 0; i < m_on.size(); ++i) {
      if (id == m_on[i]) {
        MoveBall(m_on[i], m_off[i], true);
        return 1;
      }
      if (id == m_off[i]) {
        MoveBall(m_on[i], m_off[i], false);
        return 1;
      }
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Flags are indexed by ball number: 1 on the table, 0 off it, 2 not in this game. With a count of
// 10, balls 1 to 9 get 0 or 1 and the rest get 2.
void SpotPocketDlg::OnInitDialog() {
  const int count = BallCount();
  for (int b = 1; b < kBallDisplayCount; ++b)
    m_flags[b] = b < count ? (g_BallStates[b].d_status != BALL_OFF_TABLE ? 1 : 0) : 2;
  // Ball 0 takes part only when the tables start at it; otherwise its flag keeps the initial 0.
  if (BallBase() == 0) m_flags[0] = g_BallStates[0].d_status != BALL_OFF_TABLE ? 1 : 0;
  for (size_t i = 0; i < m_on.size(); ++i) {
    uiWnd* on = GetDlgItem(m_on[i]);
    uiWnd* off = GetDlgItem(m_off[i]);
    if (!on || !off) continue;
    for (uiWnd* c : {on, off}) {
      uint32_t shades[5];
      // Reads the present shades first so that the other four survive the change of entry 3.
      c->GetFrameColors(shades);
      shades[3] = 0xFFFFFF00;
      c->SetFrameColors(shades);
    }
    const int ball = (int)i + BallBase();
    // A cell whose ball lies past the end of m_flags counts as not in play, and both its cells are
    // hidden.
    const uint8_t flag = ball < kBallDisplayCount ? m_flags[ball] : 2;
    // The picture is taken to start in the On Table cell, so flag 1 needs no work and flag 0 needs
    // one swap.
    if (flag == 0)
      SwapCells(m_on[i], m_off[i]);
    else if (flag != 1)
      on->ShowWindow(0), off->ShowWindow(0);
  }
  m_focusHidden = true;
}

void SpotPocketDlg::SwapCells(int32_t a, int32_t b) {
  uiWnd* x = GetDlgItem(a);
  uiWnd* y = GetDlgItem(b);
  if (!x || !y) return;
  // Both textures are read before either is set, or the first one would be lost. A second swap
  // undoes the first, so callers must check the flag before calling.
  geTexture* tx = x->GetBitmap(0);
  geTexture* ty = y->GetBitmap(0);
  x->SetBitmapTexture(ty, false, 0);
  y->SetBitmapTexture(tx, false, 0);
  x->Invalidate(false);
  y->Invalidate(false);
}

void SpotPocketDlg::MoveBall(int32_t onId, int32_t offId, bool remove) {
  const int count = BallCount();
  int index = -1;
  for (size_t i = 0; i < m_on.size(); ++i) {
    const int ball = (int)i + BallBase();
    // Balls the game does not have leave index at -1 and the click does nothing. With base 1 and a
    // count of 10, entry 9 is ball 10 and ends the search.
    if (ball >= count) break;
    if (m_on[i] == onId) {
      index = (int)i;
      break;
    }
  }
  if (index < 0) return;
  const int ball = index + BallBase();
  if (remove) {
    // Swaps only when the state really changes; a click on the already empty cell would otherwise
    // bring the picture back to the wrong side.
    if (m_flags[ball] != 0) SwapCells(onId, offId);
    m_flags[ball] = 0;
  } else {
    if (m_flags[ball] == 0) SwapCells(onId, offId);
    m_flags[ball] = 1;
  }
}

void SpotPocketDlg::OnOK() {
  links::GameProc().SpotBalls(m_flags);
  uiDlg::EndDialog(1);
}
