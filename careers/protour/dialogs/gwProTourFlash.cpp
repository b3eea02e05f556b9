/*
 * Shows an achievement in a small panel that flies in, stands still, slides out and closes itself,
 * with no input needed. WM_INITDIALOG loads the pictures and title, starts the clock and places
 * the panel; from then on OnTick asks for repaints and ends the panel, while OnPaint works out the
 * transform for the current moment. ReCalcLayout must have run before the first paint, because
 * TransformAt turns the panel about the centre of the m_screenRect stored there. The status
 * display owns the slots that stack several panels, and a panel gives its slot back when it ends.
 */
#include "careers/protour/dialogs/gwProTourFlash.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geDisplay.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

namespace {
constexpr float kPi = 3.1415925f;
constexpr uint32_t kExtendedDrawing = 16777216;  // the pictures go through the extended texture drawing
}  // namespace

bool gwProTourFlash::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  const geRect box = Px(0, 0, 317, 292);
  if (!Create(display, nullptr, &box, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND, kDialogId,
              0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Iskoola Pota16K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFF000000);
  geDisplay* d = display;
  m_icon = MakePicture(d, this, ID_ICON, nullptr, Px(38, 0, 279, 241));
  m_discipline = MakePicture(d, this, ID_DISCIPLINE, nullptr, Px(30, 0, 110, 80));
  m_badge = MakePicture(d, this, ID_BADGE, nullptr, Px(207, 161, 287, 241));
  m_title = MakeText(d, this, ID_TITLE, "", Px(0, 248, 317, 288), 0xFFFFFFFF, "Verdana20K0_AA", 0x10000201,
                     UI_WSX_SHADOW);
  if (!m_icon || !m_discipline || !m_badge || !m_title) return false;
  m_title->SetShadowColor(0xCC000000);
  return true;
}

int32_t gwProTourFlash::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Without a season the pictures and title stay empty, but the animation still runs and the slot is
// still freed at the end.
void gwProTourFlash::OnInitDialog() {
  if (RHSeason* season = links::ProTourHost().Season()) {
    const ProTourAchievements& a = season->m_achievements;
    char icon[260];
    std::snprintf(icon, sizeof icon, "icons/protour/256/%s", a.GetIcon(m_kind, m_careerGame, m_tour).c_str());
    m_icon->SetBitmap(icon, kArtFolder, kArtArchive, 0);
    m_discipline->SetBitmap(DisciplinePicture(m_careerGame, 256).c_str(), kArtFolder, kArtArchive, 0);
    if (a.IsMultiplier(m_kind, m_careerGame, m_tour)) {
      const std::string badge = MultiplierPicture(a.GetTarget(m_kind, m_careerGame, m_tour), 256);
      if (!badge.empty()) m_badge->SetBitmap(badge.c_str(), kArtFolder, kArtArchive, 0);
    }
    m_title->SetWindowText(a.GetTitle(m_kind, m_careerGame, m_tour).c_str());
  }
  for (uiWnd* w : {static_cast<uiWnd*>(m_icon), static_cast<uiWnd*>(m_discipline),
                   static_cast<uiWnd*>(m_badge), static_cast<uiWnd*>(m_title)})
    w->SetExStyle(w->GetExStyle() | kExtendedDrawing);
  const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::copy(identity, identity + 12, m_transform);
  m_phase = false;
  links::ProTourHost().PlayEffectSound(20, 70);
  m_start = links::ProTourHost().Now();
  ReCalcLayout();
}

// An empty view rectangle, or no status display, falls back to the whole display, and to 1024 by
// 768 when there is no display either.
void gwProTourFlash::TableView(int* right, int* bottom) const {
  geRect r{0, 0, 0, 0};
  if (g_Status) r = g_Status->TableViewRect();
  if (r.right <= r.left || r.bottom <= r.top) {
    geDisplay* d = GetDisplay();
    r = geRect{0, 0, d ? d->m_width : 1024, d ? d->m_height : 768};
  }
  *right = r.right;
  *bottom = r.bottom;
}

void gwProTourFlash::ReCalcLayout() {
  uiDlg::ReCalcLayout();
  if (!GetDisplay()) return;
  const int w = Width(), h = Height();
  int right = 0, bottom = 0;
  TableView(&right, &bottom);
  // Slots count upwards from the bottom, with half a panel left free below slot 0. For a height of
  // 292 and a bottom edge of 768, slot 0 starts at 768 - 292 - 146 = 330 and slot 1 at 38.
  const int x = right - w, y = bottom - (m_slot + 1) * h - h / 2;
  // The base layout has already placed the children for the old rectangle, so after a move the
  // panel and its children are laid out once more.
  if (m_rect.left != x || m_rect.top != y) {
    m_rect = geRect{x, y, x + w, y + h};
    uiDlg::ReCalcLayout();
    for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->ReCalcLayout();
  }
  m_screenRect = geRect{0, 0, w, h};
  ClientToScreen(&m_screenRect, UI_SCALE_DEFAULT);
  Invalidate(false);
}

void gwProTourFlash::OnTick(uint32_t wParam, uint32_t time) {
  const double t = links::ProTourHost().Now() - m_start;
  if (t > kClose) {
    // The slot is released just when it still holds this panel, so a slot that has passed to
    // another flash is left alone. This comes before EndDialog, and the return keeps the base tick
    // from running on an ended dialog.
    if (g_Status && g_Status->FlashInSlot(m_slot) == this) g_Status->ReleaseFlashSlot(m_slot);
    EndDialog(UI_RESULT_OK);
    return;
  }
  // The picture stands still from 0.75 to 5.25 seconds. Repainting goes on until 1.25, so that a
  // late frame can still draw the panel at its final place.
  if (t < kStill || t > kHoldEnd) Invalidate(false);
  uiDlg::OnTick(wParam, time);
}

// The result depends on m_phase as well as on t: once the flight has finished, an earlier t gives
// the identity and not a point of the flight. The matrix is four rows of three, with the shift in
// the last row.
void gwProTourFlash::TransformAt(double t, float m[12]) {
  const geRect& s = m_screenRect;
  const int w = s.right - s.left, h = s.bottom - s.top;
  const int cx = s.left + w / 2, cy = s.top + h / 2;
  for (int i = 0; i < 12; ++i) m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
  if (!m_phase) {
    double p = t / kFlyIn;
    // The frame that passes the end is drawn with p at exactly 1, full size and in place; later
    // frames take the other branch.
    if (p > 1.0) {
      p = 1.0;
      m_phase = true;
    }
    int right = 0, bottom = 0;
    TableView(&right, &bottom);
    // Scale, one full turn, from a point at the view's right edge to the place.
    const float a = 2.0f * kPi * static_cast<float>(p), c = std::cos(a) * static_cast<float>(p),
                sn = std::sin(a) * static_cast<float>(p);
    // Centre of the panel across: right at p = 0, its resting centre at p = 1. With right 1024,
    // width 317 and left 707, p = 0.5 gives 945, and the panel is then half size and upside down.
    const int x = static_cast<int>(std::floor(right - (right - w / 2 - s.left) * p + 0.5));
    m[0] = c, m[1] = sn, m[2] = 0;
    m[3] = -sn, m[4] = c, m[5] = 0;
    m[6] = 0, m[7] = 0, m[8] = 1;
    // The shift first moves the panel's centre to the origin, then to x and cy, so scaling and
    // turning happen about that centre and its height does not change.
    m[9] = static_cast<float>(-cx) * c + static_cast<float>(-cy) * -sn + static_cast<float>(x);
    m[10] = static_cast<float>(-cx) * sn + static_cast<float>(-cy) * c + static_cast<float>(cy);
    m[11] = 0;
  } else if (t > kHoldEnd) {
    // Slides right by one panel width in 0.75 seconds: at 5.625 seconds it is half out, and at
    // kClose it has moved its full width.
    m[9] = static_cast<float>((t - kHoldEnd) / kFlyIn * w);
  }
}

bool gwProTourFlash::OnPaint(const geRect* update, bool erase) {
  if (links::ProTourHost().IsSceneHidden()) return false;
  links::ProTourHost().SetRenderMode(3);
  TransformAt(links::ProTourHost().Now() - m_start, m_transform);
  for (uiWnd* w : {static_cast<uiWnd*>(m_icon), static_cast<uiWnd*>(m_discipline),
                   static_cast<uiWnd*>(m_badge), static_cast<uiWnd*>(m_title)})
    w->SetTransform(m_transform);
  SetTransform(m_transform);
  uiDlg::OnPaint(update, erase);
  // The identity is put back and applied so that whatever is drawn next does not inherit this
  // panel's turn and shift.
  const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  SetTransform(identity);
  if (GetDisplay()) ApplyTransform();
  return true;
}
