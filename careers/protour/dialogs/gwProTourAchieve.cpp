/*
 * Shows the achievements of one career game as a scrolling table built from the season's data.
 * OnInitDialog settles the game and calls BuildRows, which creates the controls of every row at
 * the place of row 0, records those places in m_row0 and lets LayoutRows spread the rows out. The
 * wheel moves just the scroll bar; OnTick notices the new position and shifts the rows to match.
 * OnPaint then draws the rows near the view itself, clipped to the rows area.
 */
#include "careers/protour/dialogs/gwProTourAchieve.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

// Indexed by Control, so both orders must change together: entry 5, STAR_LOCAL, is 87. All rows
// reuse the same ids, so a single control is found through m_rows[control][row] and not by its id.
const int32_t gwProTourAchieve::kControlIds[kControlsPerRow] = {45, 51, 52, 54, 40, 87, 88, 89, 90, 68, 75,
                                                                77, 79, 67, 66, 76, 78, 80, 86, 85, 84, 91};

namespace {
// The rows area in pixels of the reference display, and the column of each
// tour level inside a row (its left edge; the headings end at its right).
constexpr int kRowsLeft = 15, kRowsTop = 160, kRowsRight = 985, kRowsBottom = 677;
// Right edges stand 96 apart and columns are 90 wide, which leaves a gap of 6.
constexpr int kColumnRight[4] = {672, 768, 864, 960};
constexpr int kColumnWidth = 90;
// Indexed by tour level from Local to World, and used as part of the star picture's file name.
const char* const kStarNames[4] = {"Bronze", "Silver", "Gold", "Platinum"};

// A row control's place in row 0, relative to the rows area (its parent).
geRect InRow(int left, int top, int right, int bottom) { return Px(left, top, right, bottom); }
geRect InColumn(int level, int left, int top, int right, int bottom) {
  // Row controls are children of the rows area, so its left edge is subtracted from the column's
  // screen position. Level 0 gives 672 - 90 - 15 = 567, and a star at 25 inside the column starts
  // at 592.
  const int x = kColumnRight[level] - kColumnWidth - kRowsLeft;
  return Px(x + left, top, x + right, bottom);
}
}  // namespace

// Runs before the base destructor, while this class's members, such as m_rowsArea and the arrays,
// still exist.
gwProTourAchieve::~gwProTourAchieve() { FreeRows(); }

bool gwProTourAchieve::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Vovarazova02.tga", 0xFF000000)) return false;
  geDisplay* d = display;
  if (!MakeFrame(d, this, 0, "LongTab.tga", Px(15, 108, 222, 131), true)) return false;
  if (!MakeFrame(d, this, ID_FRAME, "Rankings_Window.tga", Px(15, 129, 1002, 677))) return false;
  if (!MakePicture(d, this, 21, "HeaderBG.tga", Px(270, 2, 1023, 85))) return false;
  // Has to exist before OnInitDialog, because BuildRows uses m_scroll without testing it.
  m_scroll = MakeScrollBar(d, this, ID_SCROLL, Px(985, 160, 1002, 677), true);
  if (!m_scroll) return false;
  uiPictureButton* ok = MakeLargeButton(d, this, ID_OK, "OK", Px(850, 710, 1000, 758));
  if (!ok) return false;
  if (!MakePicture(d, this, 20, "HeaderDivider.tga", Px(0, 76, 1024, 94))) return false;
  if (!MakePicture(d, this, 0, "HeaderLogo.tga", Px(39, 22, 182, 92))) return false;
  if (!MakePicture(d, this, 0, "Achievements_Title.tga", Px(700, 14, 1000, 74))) return false;
  if (!MakeFrame(d, this, ID_CLASS_BAR, "AchieveClassBar.tga", Px(15, 136, 985, 158), true)) return false;
  const char* const levels[4] = {"Local", "Regional", "National", "World"};
  for (int l = 3; l >= 0; --l)
    if (!MakeText(d, this, 0, levels[l], Px(kColumnRight[l] - kColumnWidth, 138, kColumnRight[l], 156),
                  0xFFFFFFFF, "Verdana11K0_AA", 0x10000202))
      return false;
  m_gameName = MakeText(d, this, ID_GAME_NAME, "8-Ball World", Px(25, 110, 222, 129), 0xFF7EE477);
  if (!m_gameName) return false;
  // This picture serves as the parent of all row controls: their coordinates are relative to it,
  // and its rectangle is the clipping area in OnPaint.
  m_rowsArea =
      setup::Make<uiPicture>(d, this, UI_TYPE_PICTURE, Px(kRowsLeft, kRowsTop, kRowsRight, kRowsBottom),
                             ID_ROWS, "Test Picture", "Verdana11K0_AA", nullptr, 0x00000A41);
  if (!m_rowsArea) return false;
  // With two controls in the ring, each is both the previous and the next of the other.
  m_scroll->SetFocusLinks(ok, ok);
  ok->SetFocusLinks(m_scroll, m_scroll);
  return true;
}

int32_t gwProTourAchieve::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_OK)) return OnOK(), 1;
  // lParam carries the wheel movement, cast to signed so that its direction survives.
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_WHEEL, ID_FRAME))
    return OnWheel(static_cast<int32_t>(lParam)), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProTourAchieve::OnOK() { EndDialog(UI_RESULT_OK); }

void gwProTourAchieve::OnInitDialog() {
  m_rowCount = 0;
  m_lastPosition = 0;
  // A running season's game replaces the one given to the constructor, which counts only without a
  // season. This must be settled before BuildRows, which picks the rows by game.
  if (RHSeason* season = links::ProTourHost().Season()) m_careerGame = season->m_careerGame;
  if (m_gameName) m_gameName->SetWindowText(CareerGameName(m_careerGame));
  BuildRows();
}

// Takes the controls out of the rows area before the arrays that point to them are released.
// Arrays not yet allocated are skipped, so the first call and repeated calls do nothing.
void gwProTourAchieve::FreeRows() {
  for (int c = 0; c < kControlsPerRow; ++c) {
    if (!m_rows[c]) continue;
    // Walks the full capacity and not m_rowCount, which BuildRows has already set to 0 by this
    // time.
    for (int r = 0; r < kProTourKinds; ++r)
      if (m_rows[c][r] && m_rowsArea) m_rowsArea->RemoveChild(m_rows[c][r], false);
    m_rows[c].reset();
  }
}

void gwProTourAchieve::BuildRows() {
  m_rowCount = 0;
  FreeRows();
  for (auto& a : m_rows) {
    // One slot for each kind is enough, as a kind makes at most one row. The null entries mark
    // controls not built, and layout and painting skip them.
    a = std::make_unique<uiWnd*[]>(kProTourKinds);
    std::fill(a.get(), a.get() + kProTourKinds, nullptr);
  }
  RHSeason* season = links::ProTourHost().Season();
  if (season) {
    const ProTourAchievements& ach = season->m_achievements;
    for (int k = 0; k < kProTourKinds; ++k) {
      if (k == 41) continue;
      int level = -1;
      // Finds the lowest level with a description, which then supplies the row's title, text, icon
      // and badge. If just levels 2 and 3 have one, level becomes 2; if none has, the game does
      // not offer this kind and it gets no row.
      for (int t = 0; t < 4 && level < 0; ++t)
        if (!ach.GetDescription(k, m_careerGame, t).empty()) level = t;
      if (level < 0) continue;
      // Rows are numbered by m_rowCount and not by kind, so skipped kinds leave no holes. A row
      // that was only partly built still counts.
      BuildRow(m_rowCount, k, level);
      ++m_rowCount;
    }
  }
  // Must come before LayoutRows, which moves the controls and relies on these original places.
  for (int c = 0; c < kControlsPerRow; ++c)
    if (m_rows[c][0]) m_row0[c] = m_rows[c][0]->GetRect();
  // The scroll range is in pixels. Ten rows give 10 * 132 - 396 = 924, and three rows or fewer
  // give 0, so nothing scrolls.
  m_maximum = std::max(0, m_rowCount * kRowHeight - 396);
  m_scroll->SetScrollRange(0, m_maximum, true);
  LayoutRows(0);
}

bool gwProTourAchieve::BuildRow(int row, int kind, int level) {
  RHSeason* season = links::ProTourHost().Season();
  if (!season || !m_rowsArea) return false;
  const ProTourAchievements& ach = season->m_achievements;
  const int g = m_careerGame;
  geDisplay* d = GetDisplay();
  uiWnd* area = m_rowsArea;
  // Stores the control even when it is null and reports whether it exists. BuildRow stops at the
  // first null, and the row's remaining entries stay null.
  auto keep = [&](Control c, uiWnd* w) {
    m_rows[c][row] = w;
    return w != nullptr;
  };
  uiText* description =
      MakeText(d, area, kControlIds[DESCRIPTION], ach.GetDescription(kind, g, level).c_str(),
               InRow(120, 46, 540, 124), 0xFFFFFFFF, "Verdana12K0_AA", 0x10000000);
  if (!keep(DESCRIPTION, description)) return false;
  // The stars in the order National, Regional, Local, World.
  for (int t : {2, 1, 0, 3}) {
    std::string star;
    // A level without a description gets the neutral star; otherwise the name depends on the
    // unlock state, such as Star_Gold.tga or Star_DarkGold.tga for National.
    if (ach.GetDescription(kind, g, t).empty())
      star = "icons/protour/96/NAStar.tga";
    else
      star = std::string("icons/protour/96/Star_") + (ach.IsUnlocked(kind, g, t) ? "" : "Dark") +
             kStarNames[t] + ".tga";
    if (!keep(static_cast<Control>(STAR_LOCAL + t),
              MakePicture(d, area, kControlIds[STAR_LOCAL + t], star.c_str(), InColumn(t, 25, 8, 65, 48))))
      return false;
  }
  // Ends at 132, which is kRowHeight, so the line closes the row exactly where the next one
  // begins.
  if (!keep(DIVIDER, MakeFrame(d, area, kControlIds[DIVIDER], "FadeDivider.tga", InRow(0, 128, 970, 132))))
    return false;
  if (!keep(TITLE, MakeText(d, area, kControlIds[TITLE], ach.GetTitle(kind, g, level).c_str(),
                            InRow(120, 10, 560, 42), 0xFFFFFFFF, "Verdana20K0_AA")))
    return false;
  char icon[260];
  std::snprintf(icon, sizeof icon, "icons/protour/96/%s", ach.GetIcon(kind, g, level).c_str());
  if (!keep(ICON, MakePicture(d, area, kControlIds[ICON], icon, InRow(10, 18, 106, 114)))) return false;
  if (!keep(DISCIPLINE, MakePicture(d, area, kControlIds[DISCIPLINE], DisciplinePicture(g, 96).c_str(),
                                    InRow(4, 12, 44, 52))))
    return false;
  // A badge only for a target above 0: a kind without a counted target names no picture.
  const std::string badge =
      ach.IsMultiplier(kind, g, level) ? MultiplierPicture(ach.GetTarget(kind, g, level), 96) : std::string();
  if (!keep(MULTIPLIER,
            MakePicture(d, area, kControlIds[MULTIPLIER], badge.c_str(), InRow(72, 80, 112, 120))))
    return false;
  for (int L = 0; L < 4; ++L) {
    const int target = ach.GetTarget(kind, g, L);
    // Without a target the window and bar are still created, but with no picture, so every row
    // keeps its full set of controls.
    const bool counted = target > 0;
    uiWnd* window = MakeFrame(d, area, kControlIds[WINDOW_LOCAL + L],
                              counted ? "AchieveProgressWindow.tga" : nullptr, InColumn(L, 5, 58, 85, 72));
    if (!keep(static_cast<Control>(WINDOW_LOCAL + L), window)) return false;
    uiWnd* bar = MakeFrame(d, area, kControlIds[BAR_LOCAL + L], counted ? "AchieveProgressBar.tga" : nullptr,
                           InColumn(L, 5, 58, 85, 72));
    if (!keep(static_cast<Control>(BAR_LOCAL + L), bar)) return false;
    // The bar starts with the same rectangle as its window and is then narrowed to the progress
    // made.
    SetProgressWidth(bar, window, ach.GetProgress(kind, g, L), target);
  }
  for (int L = 0; L < 4; ++L) {
    const int target = ach.GetTarget(kind, g, L);
    char count[32] = "";
    // Reads like "3/10"; a level without a target keeps an empty text.
    if (target >= 1) std::snprintf(count, sizeof count, "%d/%d", ach.GetProgress(kind, g, L), target);
    if (!keep(static_cast<Control>(COUNT_LOCAL + L),
              MakeText(d, area, kControlIds[COUNT_LOCAL + L], count, InColumn(L, 0, 76, 90, 96), 0xFFFFFFFF,
                       "Verdana11K0_AA", 0x10000201)))
      return false;
  }
  return true;
}

void gwProTourAchieve::SetProgressWidth(uiWnd* bar, uiWnd* window, int progress, int target) {
  if (!bar || !window) return;
  geRect client;
  window->GetClientRect(&client);
  const int full = client.right - client.left;
  int width = 0;
  // Computed in double, as an integer division would give 0 until the target is reached; the 0.5
  // rounds to the nearest pixel. With a width of 80, progress 1 of 3 gives 26.67 + 0.5, so 27.
  if (target > 0) width = static_cast<int>(static_cast<double>(std::max(progress, 0)) / target * full + 0.5);
  // Progress can pass the target: 12 of 10 would be 96 pixels and is held to the window's 80.
  width = std::min(width, full);
  const geRect& r = bar->GetRect();
  bar->MoveWindow(r.left, r.top, width, r.bottom - r.top, false);
}

void gwProTourAchieve::LayoutRows(int offset) {
  for (int c = 0; c < kControlsPerRow; ++c) {
    if (!m_rows[c]) continue;
    // Positions start from row 0's recorded place and not from the current one, so repeated
    // scrolling does not add up.
    const geRect& p = m_row0[c];
    for (int i = 0; i < m_rowCount; ++i) {
      uiWnd* w = m_rows[c][i];
      if (!w) continue;
      const geRect& r = w->GetRect();
      // Row 2 at scroll position 100 lands at p.top + 264 - 100. The size comes from the control
      // itself, because progress bars differ in width from row to row.
      w->MoveWindow(p.left, p.top + kRowHeight * i + offset, r.right - r.left, r.bottom - r.top, false);
    }
  }
}

void gwProTourAchieve::OnWheel(int delta) {
  if (!m_scroll) return;
  // A delta of 0 or more scrolls up by 50 pixels. The rows do not move until OnTick sees the new
  // position.
  m_scroll->SetScrollPos(delta >= 0 ? m_lastPosition - 50 : m_lastPosition + 50, true);
}

void gwProTourAchieve::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  if (!m_scroll) return;
  // Comparing positions on each tick catches a move of the bar whatever caused it. The offset is
  // negated because a larger position shifts the rows up.
  const int position = m_scroll->GetScrollPos();
  if (position != m_lastPosition) {
    LayoutRows(-position);
    m_lastPosition = position;
    Invalidate(false);
  }
}

bool gwProTourAchieve::OnPaint(const geRect* update, bool erase) {
  uiDlg::OnPaint(update, erase);
  m_rowsDrawn = 0;
  if (!m_rowsArea || !m_rows[ICON]) return true;
  geDisplay* d = GetDisplay();
  const geRect area = m_rowsArea->GetScreenRect();
  // Rows at the edges are only partly visible, and without the clipping they would draw over the
  // headings and the button.
  d->SetScissorRect2D(&area);
  for (int i = 0; i < m_rowCount; ++i) {
    uiWnd* icon = m_rows[ICON][i];
    if (!icon) continue;
    // Rows well outside the view are left out (pixels relative to the rows area).
    const int iconTop = icon->GetRect().top, iconBottom = icon->GetRect().bottom;
    // The icon stands for its whole row. Its bottom is at 114 of 132, so the margin of 100 covers
    // the divider below it before the row is dropped.
    if (iconBottom < -100 || iconTop > 768) continue;
    // Drawn in Control order, so a later control covers an earlier one where they overlap: windows
    // come after their bars. Reordering the enum changes the picture.
    for (int c = 0; c < kControlsPerRow; ++c) {
      uiWnd* w = m_rows[c][i];
      if (!w) continue;
      w->Invalidate(false);
      w->Draw(&w->GetScreenRect());
    }
    ++m_rowsDrawn;
  }
  // Lifted again so that whatever is drawn next is not cut to the rows area.
  d->ClearScissorRect();
  ClearUpdate();
  return true;
}
