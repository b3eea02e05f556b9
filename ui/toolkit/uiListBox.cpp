// List box of text rows: rows and sorted insertion, selection, caret and top,
// keys, the row under a point, the wheel, the bars, layout and drawing.
#include "ui/toolkit/uiListBox.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "engine/thread/geNotifyHook.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

// Keeps rows of text with one integer each and shows the stretch of them that starts at m_top and
// holds m_visibleRows rows. Create builds the bars, and ReCalcLayout works out the row height and
// row count that scrolling, hit tests and drawing rely on. Keys move the caret through
// SetCaretIndex, clicks change the selection, and the wheel and the bars shift m_top; Tell passes
// the outcome to the parent. In button kinds m_buttons runs parallel to m_rows, so code that adds,
// removes or renames a row must bring the buttons along. Draw places those buttons or writes the
// text lines itself.
uiListBox::uiListBox() {
  m_margins[0] = 4 * m_borderWidth;
  m_margins[2] = 2 * m_borderWidth;
}

uiScrollBar* uiListBox::MakeBar(bool vertical) {
  // The list's kind bits pass on to the bar, except for kinds 0x10 and 0x20, which give it a fixed
  // style.
  const uint32_t kind = m_style & UI_LBS_KINDMASK;
  const bool bars = (m_exStyle & UI_LBSX_BARS) != 0;
  const uint32_t dir = vertical ? 1u : 0u;
  uint32_t style, ex = bars ? 0x800220u : 0x800000u;
  if (kind == 0x10 || kind == 0x20)
    style = (bars ? 0x10000820u : 0x10000020u) | dir;
  else
    style = kind | 0x10000000u | dir;
  uiScrollBar* bar = new uiScrollBar();
  // A placeholder size: ReCalcLayout sets the real one, and Create runs it once both bars exist.
  const geRect provisional{0, 0, 0x800, 0x800};
  if (!bar->Create(m_display, this, &provisional, "", UI_TYPE_SCROLLBAR, style, ex, kBarId, 0))
    geLogPrintf(g_MessageLogger, 0, 0, "uiListBox: scroll bar of kind 0x%x cannot be built", kind);
  bar->InheritColors(this);
  bar->InheritFont(this);
  // The bar counts rows: an arrow steps one (the bar's own step of 20 would
  // leave its arrows dead within 20 rows of either end).
  bar->SetLineStep(1);
  return bar;
}

bool uiListBox::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                       int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  if (!uiWnd::Create(display, parent, layout, caption, type, style | 0x10000, exStyle, id, userValue))
    return false;
  m_exStyle |= UI_WSX_RICHTEXT;
  // The bars need this window as their parent and its m_display, so they follow the base Create.
  // ReCalcLayout comes after them because it takes their thickness off the row area.
  if (m_style & UI_LBS_VSCROLL) m_vbar = MakeBar(true);
  if (m_style & UI_LBS_HSCROLL) m_hbar = MakeBar(false);
  ReCalcLayout();
  // The default row width under a horizontal bar; without that bar, button rows take their width
  // from the client area.
  m_itemWidth = Width();
  return true;
}

void uiListBox::ReCalcLayout() {
  uiWnd::ReCalcLayout();
  const int32_t textHeight = m_font ? m_font->GetHeight() : 0;
  m_rowHeight = textHeight;
  // LayoutButtons may replace m_rowHeight with the height of the first button, so it has to run
  // before the step is worked out.
  if (IsButtonKind()) LayoutButtons(textHeight);
  const int32_t clientH = (m_screen.bottom - m_screen.top) - 2 * m_insets.y;
  // Button rows step by their own height; a height below 6 keeps the rows counted so far.
  const bool buttons = IsButtonKind() && !m_buttons.empty();
  const int32_t step = buttons ? m_rowHeight : m_rowHeight + m_margins[4];
  // A bar of pictures is as thick as its pictures: narrower, they would be
  // drawn past the list's edge and over the rows.
  int32_t barH = 0;
  if (m_hbar) barH = std::max(m_hbar->GetRect().bottom - m_hbar->GetRect().top, m_hbar->PictureThickness());
  if (m_vbar) {
    int32_t w = (m_style & UI_LBS_KEEPBARS) ? 1 : m_borderWidth * ((m_exStyle & UI_LBSX_BARS) ? 6 : 4);
    if (!(m_style & UI_LBS_KEEPBARS)) w = std::max(w, m_vbar->PictureThickness());
    m_vbar->MoveWindow(Width() - 2 * m_insets.x - w, 0, w, clientH - barH, false);
  }
  if (m_hbar) {
    // The horizontal bar ends where the vertical one begins, so they do not overlap in the corner:
    // 200 pixels of client width and a vertical bar of 16 leave it 184.
    const int32_t vw = m_vbar ? m_vbar->GetRect().right - m_vbar->GetRect().left : 0;
    m_hbar->MoveWindow(0, clientH - barH, Width() - 2 * m_insets.x - vw, barH, false);
  }
  // Only whole rows count. With clientH 200, a top margin of 4, no bottom margin, no horizontal
  // bar and a step of 20, (200 - 4) / 20 gives 9 rows. A step of zero or less gives 0 rows instead
  // of being divided by.
  if (!buttons || m_rowHeight >= 6)
    m_visibleRows = step > 0 ? std::max(0, (clientH - m_margins[2] - m_margins[3] - barH) / step) : 0;
  else
    m_rowHeight = textHeight;
  if (m_caret >= 0) m_top = m_caret >= m_top + m_visibleRows ? std::max(0, m_caret - m_visibleRows + 1) : 0;
  SetBarRange();
}

void uiListBox::SyncBar() {
  if (m_vbar) m_vbar->SetScrollPos(m_top, false);
}

void uiListBox::SetBarRange() {
  if (!m_vbar) return;
  // LastTop depends on both the row count and m_visibleRows, so a change to either must be
  // followed by this call. Thirty rows with ten visible give a range of 0 to 20.
  m_vbar->SetScrollRange(0, LastTop(), false);
  SyncBar();
}

int32_t uiListBox::FindSortPosition(const char* text) const {
  // An unsorted list, or a sort start at or past the end, leaves this value as it is, and the row
  // is appended.
  int32_t at = GetCount();
  if ((m_style & (UI_LBS_SORT | UI_LBS_SORTNOCASE)) && m_sortStart < GetCount()) {
    const char* probe = text ? text : "";
    if (!m_sortKey.empty())
      if (const char* k = std::strstr(probe, m_sortKey.c_str())) probe = k;
    const bool nocase = (m_style & UI_LBS_SORTNOCASE) != 0;
    // Rows before m_sortStart take no part in the comparison, so a sorted insertion does not land
    // above them. A negative start counts as 0.
    at = std::max(m_sortStart, 0);
    while (at < GetCount()) {
      const char* row = m_rows[(size_t)at].text.c_str();
      // The scan stops at the first greater row, so a text equal to existing rows goes after them:
      // B into A, B, C lands at index 2. It takes for granted that the rows from m_sortStart on
      // are already in order.
      if ((nocase ? strcasecmp(probe, row) : std::strcmp(probe, row)) < 0) break;
      ++at;
    }
  }
  return at;
}

int32_t uiListBox::AddString(const char* text) {
  const std::string t = text ? text : "";
  const int32_t at = FindSortPosition(t.c_str());
  // The row must be in m_rows before AddRowButton runs, since that copies texts from rows to
  // buttons by index.
  m_rows.insert(m_rows.begin() + at, Row{t, 0});
  // Text lists keep the widest text added so far plus 40, and deleting rows does not shrink it.
  // Button kinds get m_contentWidth from LayoutButtons instead.
  if (IsButtonKind())
    AddRowButton();
  else if (m_font)
    m_contentWidth = std::max(m_contentWidth, m_font->GetTextWidth(t.c_str()) + 40);
  SetBarRange();
  return at;
}

int32_t uiListBox::AddStringData(const char* text, int32_t value) {
  const int32_t i = AddString(text);
  // The value belongs at the index AddString returned, which in a sorted list need not be the
  // last.
  m_rows[(size_t)i].value = value;
  return i;
}

// Returns the number of rows left, so 0 means the list is now empty, while -1 means the index was
// refused.
int32_t uiListBox::DeleteString(int32_t index) {
  if (!ValidRow(index)) return -1;
  m_rows.erase(m_rows.begin() + index);
  // The button leaves with its row to keep both arrays parallel. m_hover is cleared first so that
  // it does not point at a removed button, and the relabel renumbers those behind it: after row 2
  // goes, the button with id 3 gets id 2.
  if (uiPictureButton* b = GetRowButton(index)) {
    m_buttons.erase(m_buttons.begin() + index);
    if (m_hover == b) m_hover = nullptr;
    RemoveChild(b, false);
    RelabelButtons();
  }
  if (m_caret >= GetCount()) m_caret = GetCount() - 1;
  if (m_selection == index) m_selection = -1;
  if (m_rightClick == index) m_rightClick = -1;
  // Fewer rows lower LastTop, so a view at the end slides up: 12 rows, 5 visible and top 7 become
  // 11 rows and top 6.
  m_top = std::min(m_top, LastTop());
  SetBarRange();
  return GetCount();
}

// The sort start and sort key survive a reset, so a refilled list sorts by the same rules.
void uiListBox::ResetContent() {
  for (uiPictureButton* b : m_buttons) {
    if (m_hover == b) m_hover = nullptr;
    RemoveChild(b, false);
  }
  m_buttons.clear();
  m_rows.clear();
  m_selection = m_rightClick = m_caret = -1;
  m_top = 0;
  SetBarRange();
  Invalidate(false);
}

int32_t uiListBox::GetText(int32_t index, char* buffer, int size) const {
  if (!ValidRow(index) || !buffer || size <= 0) return -1;
  const std::string& t = m_rows[(size_t)index].text;
  // One byte is kept for the terminator: a text of ten characters with size 8 copies 7 and returns
  // 7. A result of size - 1 can therefore mean a shortened text.
  const int n = std::min((int)t.size(), size - 1);
  std::memcpy(buffer, t.data(), (size_t)n);
  buffer[n] = 0;
  return n;
}

int32_t uiListBox::SetString(int32_t index, const char* text) {
  if (!ValidRow(index)) return -1;
  // The row keeps its place even in a sorted list; only the text changes, and RelabelButtons
  // carries it to the button.
  m_rows[(size_t)index].text = text ? text : "";
  RelabelButtons();
  return index;
}

int32_t uiListBox::GetTextWidth(int32_t index) const {
  // The font measures in pixels already.
  if (!ValidRow(index) || !m_display || !m_font) return 0;
  return m_font->GetTextWidth(m_rows[(size_t)index].text.c_str());
}

int32_t uiListBox::SetItemData(int32_t index, int32_t value) {
  if (!ValidRow(index)) return -1;
  m_rows[(size_t)index].value = value;
  return 0;
}

int32_t uiListBox::GetItemData(int32_t index) const {
  // A row can itself hold -1, so the result alone does not tell a bad index from a stored value.
  return ValidRow(index) ? m_rows[(size_t)index].value : -1;
}

int32_t uiListBox::FindItemData(int32_t value) const {
  // When several rows hold the value, the first one wins.
  for (int32_t i = 0; i < GetCount(); ++i)
    if (m_rows[(size_t)i].value == value) return i;
  return -1;
}

int32_t uiListBox::FindStringExact(const char* text) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (m_rows[(size_t)i].text == (text ? text : "")) return i;
  return -1;
}

// Picks a top row that brings index into view. From m_visibleRows - 1 on, the row goes to the last
// visible line: with 5 visible rows, index 9 gives top 5. A smaller index moves the top only when
// it lies above it, and -1 returns to the start.
void uiListBox::FollowWithTop(int32_t index) {
  if (index < 0)
    m_top = 0;
  else if (index >= m_visibleRows - 1)
    m_top = std::max(0, index - m_visibleRows + 1);
  else if (index < m_top)
    m_top = index;
  SyncBar();
  Invalidate(false);
}

int32_t uiListBox::SetCurSel(int32_t index) {
  // The old selection is returned on refusal too, so a caller who must know whether the call took
  // effect has to ask GetCurSel.
  const int32_t old = m_selection;
  // Only -1 clears; other negative indices are refused.
  if (index < -1 || index >= GetCount()) return old;
  m_selection = index;
  if (IsButtonKind()) {
    // Unchecking all the buttons first leaves at most one checked; for -1 GetRowButton returns
    // null and none is.
    for (uiPictureButton* b : m_buttons) b->SetCheck(UI_PB_NORMAL), b->Invalidate(false);
    if (uiPictureButton* b = GetRowButton(index)) b->SetCheck(UI_PB_CHECKED), b->Invalidate(false);
  }
  FollowWithTop(index);
  return old;
}

int32_t uiListBox::SetCaretIndex(int32_t index) {
  const int32_t old = m_caret;
  if (index < -1 || index >= GetCount()) return old;
  // Moving the caret leaves m_selection alone; the Enter key is what turns the caret row into the
  // selection.
  m_caret = index;
  if (IsButtonKind()) {
    for (uiPictureButton* b : m_buttons) b->OnKillFocus();
    if (uiPictureButton* b = GetRowButton(index)) b->OnSetFocus(m_hover, false);
  }
  FollowWithTop(index);
  return old;
}

void uiListBox::Tell(uint32_t code, uint32_t lParam) {
  // A list without a parent drops its notices.
  if (m_parent) m_parent->NotifyMsg(WM_COMMAND, uiCommand(code, m_id), lParam);
}

int32_t uiListBox::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_VSCROLL) {
    // The bar is the source of this position, carried in the high word, so m_top follows it and
    // SyncBar is not needed.
    m_top = std::clamp((int32_t)(wParam >> 16), 0, LastTop());
    Invalidate(false);
    Tell(UI_CODE_LISTVSCROLL, wParam);
    return 0;
  }
  if (message == WM_HSCROLL) {
    // There is nothing to store: Draw and PlaceRowButtons read the sideways position from the bar
    // itself.
    Tell(UI_CODE_LISTHSCROLL, wParam);
    return 0;
  }
  if (message == WM_COMMAND) return ChildNotice(wParam >> 16, (int32_t)(wParam & 0xFFFF), lParam);
  if (message != WM_KEYUP) return 0;
  // The bar's own arrows scroll the rows a line, as a wheel notch does; the
  // caret stays where the keys put it.
  if (m_vbar && lParam == (uint32_t)(uintptr_t)m_vbar &&
      ((wParam & 0xFF) == UI_KEY_UP || (wParam & 0xFF) == UI_KEY_DOWN)) {
    const int32_t step = (wParam & 0xFF) == UI_KEY_UP ? -1 : 1;
    m_top = std::clamp(m_top + step, 0, LastTop());
    SyncBar();
    Invalidate(false);
    // The position goes in the high word, as in WM_VSCROLL, so the parent reads one format for
    // both ways of scrolling.
    Tell(UI_CODE_LISTVSCROLL, (uint32_t)m_top << 16);
    return 0;
  }
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0, bit31 = (wParam & 0x80000000u) != 0;
  if (repeat && !bit31 && !(m_exStyle & UI_WSX_REPEATCLICKS)) return 0;
  // The plain release that ends a run of accepted repeats is swallowed once. Three repeats of the
  // Down key and the final release thus move the caret three rows, not four.
  if (m_lastReleaseRepeat && !repeat) {
    m_lastReleaseRepeat = false;
    return 0;
  }
  m_lastReleaseRepeat = repeat && !bit31;
  const int32_t count = GetCount();
  int32_t caret = m_caret;
  bool moved = false;
  switch (wParam & 0xFF) {
    case UI_KEY_TAB:
      ReleaseCapture(2);
      if (m_parent) m_parent->NotifyMsg(message, wParam, lParam);
      break;
    case UI_KEY_ENTER:
      ReleaseCapture(3);
      geNotifyHook(2);
      // With no caret this clears the selection. No UI_CODE_ROWCLICK is sent from here; the parent
      // gets UI_CODE_KEYHANDLED below.
      SetCurSel(m_caret);
      break;
    case UI_KEY_ESCAPE:
      ReleaseCapture(3);
      break;
    case 33:
      // Paging stops at the ends: caret 3 with 5 visible rows goes to 0, not -2. In an empty list
      // this asks for row 0, which SetCaretIndex refuses.
      caret = std::max(caret - m_visibleRows, 0), moved = true;
      break;
    case 34:
      caret = std::min(caret + m_visibleRows, count - 1), moved = true;
      break;
    case UI_KEY_UP:
      if (caret - 1 >= 0) --caret;
      moved = true;
      break;
    case UI_KEY_DOWN:
      if (caret + 1 < count) ++caret;
      moved = true;
      break;
    case UI_KEY_DEFAULT_B:
      ReleaseCapture(3);
      Tell(UI_CODE_LISTKILLFOCUS, 57);
      break;
    default:
      break;
  }
  // The flag is set even when the caret already stands at an end, so the parent is told of the key
  // although no row changed.
  if (moved) {
    SetCaretIndex(caret);
    Tell(UI_CODE_LISTSETFOCUS, lParam);
  }
  Tell(UI_CODE_KEYHANDLED, wParam);
  return 0;
}

int32_t uiListBox::RowFromPoint(gePoint p, bool doubleClick) const {
  const int32_t y = p.y - m_margins[2] - GetFrameInset() - m_screen.top - m_borderWidth;
  const int32_t step = m_rowHeight + m_margins[4];
  // Guards the divisions below against a zero step, as when there is neither a font nor spacing.
  if (step <= 0) return m_top;
  if (doubleClick) return m_top + y / step;
  // With rows of 20 and a gap of 4, y 22 still means the top row and y 23 the next one, while the
  // double-click formula above changes row at 24. The result can lie past the last row, so callers
  // check it against GetCount.
  if (y <= m_rowHeight + (m_margins[4] >> 1)) return m_top;
  return m_top + 1 + (y - m_rowHeight - (m_margins[4] >> 1)) / step;
}

bool uiListBox::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  if (uiWnd* child = EventChild(p)) return child->OnLButtonDown(wParam, lParam);
  return false;  // text rows act on the release
}

bool uiListBox::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  // Both bars let go before the point is tested, so a drag that started on a bar also ends when
  // the button is released outside the list.
  if (m_vbar) m_vbar->ReleaseCapture(3);
  if (m_hbar) m_hbar->ReleaseCapture(3);
  if (!PtInWindow(p)) return false;
  if (uiWnd* child = EventChild(p)) return child->OnLButtonUp(wParam, lParam);
  if (IsButtonKind()) return false;
  const int32_t row = RowFromPoint(p, false);
  if (row >= 0 && row < GetCount()) {
    // Set directly and not through SetCurSel, so the rows do not scroll under the pointer, and
    // before the notice, so the parent can already read it. A click below the last row keeps the
    // old selection and sends nothing.
    m_selection = row;
    Tell(UI_CODE_ROWCLICK, lParam);
  }
  Invalidate(false);
  return true;
}

bool uiListBox::OnLButtonDblClk(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  if (uiWnd* child = EventChild(p)) return child->OnLButtonDblClk(wParam, lParam);
  if (IsButtonKind()) return false;
  const int32_t row = RowFromPoint(p, true);
  if (row >= 0 && row < GetCount()) {
    m_selection = row;
    Tell(UI_CODE_ROWDBLCLK, lParam);
  }
  Invalidate(false);
  return true;
}

bool uiListBox::OnRButtonUp(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  if (IsButtonKind()) {
    UpdateHover(p);
    return m_hover ? m_hover->OnRButtonUp(wParam, lParam) : false;
  }
  const int32_t row = RowFromPoint(p, false);
  // Unlike a left click, a right click on blank space is also reported; the parent then finds -1
  // in GetRightClickIndex.
  m_rightClick = row >= 0 && row < GetCount() ? row : -1;
  Tell(UI_CODE_ROWRCLICK, lParam);
  return true;
}

bool uiListBox::OnMouseWheel(uint32_t wParam, uint32_t lParam) {
  if (!PtInWindow(PointOf(lParam))) return false;
  // The low word is signed and counts rows: a delta of 3 takes top 5 to 2. The parent is sent the
  // full delta even when the clamp cut the movement short.
  const int32_t delta = (int16_t)(wParam & 0xFFFF);
  // The wheel stops once the last row is shown: no scrolling on into an empty
  // list. An empty list, or one that fits, keeps top 0.
  const int32_t top = m_top;
  m_top = std::clamp(m_top - delta, 0, LastTop());
  Invalidate(false);
  SyncBar();
  // The rows move under a pointer that stays: the row now under it takes the
  // hover (and with it the caret and the information it tells), as a move would.
  if (IsButtonKind() && m_top != top && GetCount() > 0) {
    // The buttons must stand at their new places before the hover is looked up, or the lookup
    // would work with the positions from before the scroll.
    PlaceRowButtons();
    UpdateHover(PointOf(lParam));
  }
  Tell(UI_CODE_LISTWHEEL, (uint32_t)delta);
  return true;
}

bool uiListBox::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  uiWnd::OnSetFocus(previous, fromKeyboard);
  Tell(UI_CODE_LISTSETFOCUS, 0);
  return true;
}

bool uiListBox::OnKillFocus() {
  uiWnd::OnKillFocus();
  Tell(UI_CODE_LISTKILLFOCUS, 0);
  return true;
}

bool uiListBox::Click() {
  // Acts as a toggle: a click while the list holds the capture gives it up, and the next one takes
  // it again.
  if (m_capture == this)
    ReleaseCapture(3);
  else if (m_takesFocus)
    SetCapture(this, 2);
  return true;
}

bool uiListBox::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  // A list without a parent brackets its own scene. The visibility test comes earlier, so no
  // return lies between this call and EndScene.
  if (!m_parent) m_display->BeginScene();
  const geRect area = update ? *update : m_screen;
  if (!IsRectEmpty(area) && m_font) {
    if (!(m_style & UI_LBS_KEEPBARS)) {
      // The vertical bar shows only while there are more rows than fit. This must be settled
      // before the clip is computed, since only visible bars take space from it.
      if (m_vbar) m_vbar->ShowWindow(GetCount() > m_visibleRows ? 5 : 0);
      if (m_hbar) m_hbar->ShowWindow(5);
    }
    geRect clip = ClientOnScreen();
    if (m_vbar && (m_vbar->GetStyle() & UI_WS_VISIBLE)) clip.right -= 6 * m_borderWidth;
    if (m_hbar && (m_hbar->GetStyle() & UI_WS_VISIBLE)) clip.bottom -= 6 * m_borderWidth;
    if (!(m_exStyle & UI_WSX_NOBACKGROUND))
      m_display->FillRect(&m_screen, 1, m_frame[2]);
    else if (m_bitmaps[0])
      DrawImage(m_bitmaps[0], m_screen);
    const int32_t shift = m_hbar ? m_hbar->GetScrollPos() : 0;
    // Near the end fewer rows remain than fit: 12 rows, top 10 and 5 visible draw 2. Button kinds
    // write no text here; their buttons are placed next and drawn later as children.
    const int32_t n = IsButtonKind() ? 0 : std::min(m_visibleRows, GetCount() - m_top);
    if (IsButtonKind() && GetCount() > 0) PlaceRowButtons();
    for (int32_t i = 0; i < n; ++i) {
      const int32_t row = m_top + i;
      TextOptions o;
      o.clip = &clip;
      o.rich = true;
      // The highlight follows the caret and not the selection.
      o.colour = row == m_caret ? m_textColour : m_bkColour;
      o.background = m_bkColour;
      o.columnWidth = clip.right - clip.left;
      DrawTextLine(m_screen.left + GetFrameInset() + m_margins[0] - shift,
                   m_screen.top + m_margins[2] + GetFrameInset() + i * (m_rowHeight + m_margins[4]),
                   m_rows[(size_t)row].text.c_str(), o);
    }
    if (m_vbar && !(m_style & UI_LBS_KEEPBARS)) {
      // The arrows scroll the rows: each goes once the rows can go no further its way.
      m_vbar->EnablePart(0, m_top == 0 ? 0 : 5);
      m_vbar->EnablePart(2, m_top >= LastTop() ? 0 : 5);
    }
    if (m_hbar) {
      // The bars first; the rows scroll sideways under a scissor to the rows' area.
      geRect saved{0, 0, 0, 0};
      // A scissor already in force is saved and put back after the rows, and otherwise the scissor
      // is cleared, so later drawing is not cut to this list's rows.
      const bool hadScissor = !m_display->IsScissorOff();
      if (hadScissor) m_display->GetScissorRect(&saved);
      for (uint32_t i = 0; i < GetChildCount(); ++i)
        if (GetChild(i) == m_vbar || GetChild(i) == m_hbar) GetChild(i)->Draw(update);
      // The rows stop at the bars: an attached bar lies inside the list's rectangle.
      geRect rows;
      GetListRect(&rows);
      if (m_vbar && (m_vbar->GetStyle() & UI_WS_VISIBLE))
        rows.right = std::min(rows.right, m_vbar->GetScreenRect().left);
      if (m_hbar->GetStyle() & UI_WS_VISIBLE)
        rows.bottom = std::min(rows.bottom, m_hbar->GetScreenRect().top);
      // The rows' area in the window's pixels (scaled menus are not drawn pixel for pixel).
      m_display->SetScissorRect2D(&rows);
      for (uint32_t i = 0; i < GetChildCount(); ++i)
        if (GetChild(i) != m_vbar && GetChild(i) != m_hbar) GetChild(i)->Draw(update);
      if (hadScissor)
        m_display->SetScissorRect(&saved);
      else
        m_display->ClearScissorRect();
    } else {
      DrawChildren(update);
    }
  }
  if (!m_parent) {
    m_display->RenderScene();
    m_display->EndScene();
  }
  return true;
}
