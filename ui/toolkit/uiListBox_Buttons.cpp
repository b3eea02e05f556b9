// List box rows drawn as picture buttons: one button per row carrying the
// row's text, striped by the even- and odd-row bitmaps; the buttons' clicks,
// double clicks, right clicks and focus come back here as row notices.
#include <algorithm>
#include <cstring>

#include "engine/strings/geStrings.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"

namespace {
// Gives each row of a button-kind list its own child button and turns what happens on those
// buttons into row notices for the parent. AddRowButton appends a button, RelabelButtons pairs
// buttons with rows by index, LayoutButtons derives the row height from the first button, and
// PlaceRowButtons shows just the ones in view. Mouse events reach a button through EventChild, and
// its answer returns through ChildNotice, where the button's id serves as the row index. Bitmaps,
// column stops and colours set on the list are handed down or kept for buttons made later.
constexpr uint32_t kRowButtonStyle = 0x10001890u;
constexpr uint32_t kRowButtonExStyle = 0x800u;

void CopyName(char (&out)[64], const char* in) {
  // A null name becomes an empty one and a long name is cut to 63 characters. strncpy writes no
  // terminator when it fills its count, hence the explicit zero that follows.
  std::strncpy(out, in ? in : "", sizeof out - 1);
  out[sizeof out - 1] = 0;
}
}  // namespace

bool uiListBox::IsButtonKind() const {
  const uint32_t kind = m_style & UI_LBS_KINDMASK;
  return kind == 0x30 || kind == 0x40;
}

uiPictureButton* uiListBox::GetRowButton(int32_t index) const {
  // Null also comes back in text kinds, where no buttons are made, so callers can test the result
  // alone.
  return index >= 0 && index < (int32_t)m_buttons.size() ? m_buttons[(size_t)index] : nullptr;
}

void uiListBox::AddRowButton() {
  auto* b = new uiPictureButton();
  const geRect provisional{0, 0, 0x800, 0x800};
  const int32_t at = (int32_t)m_buttons.size();
  b->Create(m_display, this, &provisional, "", UI_TYPE_PICTUREBUTTON, kRowButtonStyle, kRowButtonExStyle, at,
            0);
  // The button stays hidden until PlaceRowButtons finds its row in view.
  b->ShowWindow(0);
  if (m_hbar) {
    b->SetScaleFlags(UI_SCALE_PIXELCOLUMNS);
    b->SetColumns(m_columnCount, m_columnPixels);
  } else {
    b->SetColumnFractions(m_columnCount, m_columnFractions);
  }
  b->SetMargins(2 * m_borderWidth, 0, 0, 0, 0);
  // The strip goes by the button's position, not by the row's text. After a sorted insertion in
  // the middle the texts move down one button while the stripes stay where they are.
  const char* strip = at % 2 == 0 ? m_evenFile : m_oddFile;
  if (*strip) b->SetBitmap(strip, m_bitmapFolder, m_bitmapArchive, 0);
  m_buttons.push_back(b);
  RelabelButtons();
  // The first button sets the row height, so it triggers a full layout, which finds it in
  // m_buttons only because it was pushed before. Later buttons copy its rectangle.
  if (m_buttons.size() == 1) {
    ReCalcLayout();
  } else {
    const geRect& first = m_buttons[0]->GetRect();
    b->MoveWindow(first.left, first.top, first.right - first.left, first.bottom - first.top, false);
  }
}

void uiListBox::RelabelButtons() {
  // Buttons and rows are matched by index alone, so this must follow each insertion, removal or
  // change of text. The id has to equal the index because ChildNotice reads it back as the row.
  for (size_t i = 0; i < m_buttons.size() && i < m_rows.size(); ++i) {
    m_buttons[i]->SetWindowText(m_rows[i].text.c_str());
    m_buttons[i]->SetId((int32_t)i);
  }
}

void uiListBox::LayoutButtons(int32_t textHeight) {
  uiPictureButton* first = m_buttons.empty() ? nullptr : m_buttons[0];
  if (!first) {
    m_rowHeight = textHeight;
    return;
  }
  const int32_t clientW = Width() - 2 * m_insets.x;
  const int32_t width = (m_hbar ? m_itemWidth : clientW) - m_margins[0] - m_margins[1];
  int32_t fw = 0, fh = 0;
  first->GetFrameSize(&fw, &fh);
  first->MoveWindow(0, 0, width, fh, false);
  // The height is read back from the button after the move. If it is below the font's, all the
  // buttons grow: a frame of 10 with text of 16 gives rows of 16.
  m_rowHeight = first->GetRect().bottom - first->GetRect().top;
  if (m_rowHeight < textHeight) {
    m_rowHeight = textHeight;
    SetRowSize(-1, textHeight);
  }
  m_contentWidth = fw;
}

void uiListBox::SetRowSize(int32_t width, int32_t height) {
  if (m_buttons.empty()) return;
  const geRect first = m_buttons[0]->GetRect();
  // With a first button of 300 by 20, the arguments -1 and 24 make each button 300 by 24. They all
  // end up at the same place until PlaceRowButtons spreads them out.
  const int32_t w = width == -1 ? first.right - first.left : width;
  const int32_t h = height == -1 ? first.bottom - first.top : height;
  for (uiPictureButton* b : m_buttons) b->MoveWindow(first.left, first.top, w, h, false);
}

void uiListBox::SetItemBitmap(int32_t index, const char* file) {
  uiPictureButton* b = GetRowButton(index);
  if (!IsButtonKind() || !b) return;
  const char* name = file ? file : (index % 2 == 0 ? m_evenFile : m_oddFile);
  b->SetBitmap(name, m_bitmapFolder, m_bitmapArchive, 0);
}

void uiListBox::PlaceRowButtons() {
  // Hiding all the buttons first clears those that scrolled out of view. Draw and the wheel both
  // call this, because positions go stale as soon as m_top changes.
  for (uiPictureButton* b : m_buttons) b->ShowWindow(0);
  const int32_t n = std::min(m_visibleRows, GetCount() - m_top);
  const int32_t clientW = Width() - 2 * m_insets.x;
  const int32_t width = m_hbar ? m_itemWidth : clientW - m_margins[0] - m_margins[1];
  const int32_t shift = m_hbar ? m_hbar->GetScrollPos() : 0;
  for (int32_t i = 0; i < n; ++i) {
    uiPictureButton* b = GetRowButton(m_top + i);
    if (!b) break;
    const int32_t h = b->GetRect().bottom - b->GetRect().top;
    // Rows are stacked by their offset from m_top, and the horizontal bar's position is taken off
    // the left edge, so scrolling right moves the buttons left.
    b->MoveWindow(GetFrameInset() + m_margins[0] - shift,
                  m_margins[2] + GetFrameInset() + i * (m_rowHeight + m_margins[4]), width, h, false);
    b->InheritColors(this);
    b->SetFont(GetFont());  // the button holds a reference of its own
    b->ShowWindow(5);
  }
}

uiWnd* uiListBox::EventChild(gePoint p) {
  // Bars made in Create join the list before its row buttons, so two children are enough to look
  // at. A visible bar wins over a row beneath it.
  for (uint32_t i = 0; i < 2 && i < GetChildCount(); ++i) {
    uiWnd* c = GetChild(i);
    if (c->GetType() == UI_TYPE_SCROLLBAR && (c->GetStyle() & UI_WS_VISIBLE) && c->PtInWindow(p)) return c;
  }
  // In text kinds null tells the mouse handlers to work out the row themselves.
  if (!IsButtonKind()) return nullptr;
  UpdateHover(p);
  return m_hover;
}

int32_t uiListBox::ChildNotice(uint32_t code, int32_t index, uint32_t lParam) {
  // Stays null in text kinds, so the click cases below do nothing there.
  uiPictureButton* clicked = IsButtonKind() ? GetRowButton(index) : nullptr;
  switch (code) {
    case UI_CODE_CLICKED:
      if (!clicked) break;
      // The other buttons are unchecked here, which keeps the list at a single selection.
      for (uiPictureButton* b : m_buttons)
        if (b != clicked) b->SetCheck(UI_PB_NORMAL), b->Invalidate(false);
      // The button's check state decides: checked selects the row, unchecked clears the selection.
      // Under UI_LBS_KEEPSELECTION an unchecked button changes nothing in m_selection and sends no
      // notice.
      if (clicked->GetCheck() == UI_PB_CHECKED) {
        m_selection = index;
        Tell(UI_CODE_ROWCLICK, lParam);
      } else if (!(m_style & UI_LBS_KEEPSELECTION)) {
        m_selection = -1;
        Tell(UI_CODE_ROWCLICKNONE, lParam);
      }
      break;
    case UI_CODE_DBLCLK:
      if (!clicked) break;
      for (uiPictureButton* b : m_buttons)
        if (b != clicked) b->SetCheck(UI_PB_NORMAL), b->Invalidate(false);
      // A double click selects the row whatever its check state.
      m_selection = index;
      Tell(UI_CODE_ROWDBLCLK, lParam);
      break;
    case UI_CODE_SETFOCUS:
      // All buttons lose the focus before one shows it again, so two rows are not marked at once.
      for (uiPictureButton* b : m_buttons) b->OnKillFocus();
      if (index != kBarId) {
        m_caret = index;
        if (clicked) clicked->SetShowFocus(true);
      }
      Tell(UI_CODE_LISTSETFOCUS, 0);
      break;
    case UI_CODE_RCLICKED:
      if (!clicked) break;
      // Stored before the notice, so the parent can ask GetRightClickIndex while handling it.
      m_rightClick = index;
      Tell(UI_CODE_ROWRCLICK, lParam);
      break;
    case UI_CODE_LISTKILLFOCUS:
      Tell(UI_CODE_LISTKILLFOCUS, lParam);
      break;
    default:
      break;
  }
  return 0;
}

bool uiListBox::SetBitmap(const char* file, const char* folder, const char* archive, int slot) {
  // Slots 2 to 4 go to the bars and do nothing when the list has none.
  if (slot >= 2 && slot <= 4) {
    if (m_vbar) m_vbar->SetBitmap(file, folder, archive, slot);
    if (m_hbar) m_hbar->SetBitmap(file, folder, archive, slot);
    return true;
  }
  // The names are only stored here; AddRowButton loads them, so they should be set before rows are
  // added. Folder and archive serve both strips, which is why slot 6 takes just a file name.
  if (slot == 5) {
    CopyName(m_evenFile, file);
    CopyName(m_bitmapFolder, folder);
    CopyName(m_bitmapArchive, archive);
    return true;
  }
  if (slot == 6) {
    CopyName(m_oddFile, file);
    return true;
  }
  return uiWnd::SetBitmap(file, folder, archive, slot);
}

void uiListBox::SetColumnFractions(int count, const float* fractions) {
  uiWnd::SetColumnFractions(count, fractions);
  // Existing buttons are updated here; buttons added later get their columns in AddRowButton.
  if (IsButtonKind())
    for (uiPictureButton* b : m_buttons) b->SetColumnFractions(count, fractions);
}

void uiListBox::SetColumns(int count, const int32_t* stops) {
  uiWnd::SetColumns(count, stops);
  if (IsButtonKind())
    for (uiPictureButton* b : m_buttons) b->SetColumns(count, stops);
}

void uiListBox::SetTextColor(uint32_t argb) {
  uiWnd::SetTextColor(argb);
  // The colour goes to all children, the bars as well as the row buttons.
  for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->SetTextColor(argb);
}

void uiListBox::SetBkColor(uint32_t argb) {
  uiWnd::SetBkColor(argb);
  for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->SetBkColor(argb);
}

void uiListBox::SetShadowColor(uint32_t argb) {
  uiWnd::SetShadowColor(argb);
  for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->SetShadowColor(argb);
}

void uiListBox::SetFrameColors(const uint32_t* argb) {
  uiWnd::SetFrameColors(argb);
  for (uint32_t i = 0; i < GetChildCount(); ++i) GetChild(i)->SetFrameColors(argb);
}

void uiListBox::AttachControl(int flag, uiScrollBar* bar) {
  if (!bar) return;
  // A bar that belongs to another window is taken out of it first, so it does not have two
  // parents.
  if (bar->GetParent() && bar->GetParent() != this) bar->GetParent()->RemoveChild(bar, true);
  if (bar->GetParent() != this) AddChild(bar);
  const geRect& r = bar->GetRect();
  if (flag == 1) {
    m_vbar = bar;
    bar->SetLineStep(1);  // its arrows step a row, as the list's own bar's do
    // The list grows by the bar's thickness, so the rows keep their room: 200 wide with a bar of
    // 16 becomes 216. The size must be used before ReCalcLayout, which moves the bar.
    m_rect.right += r.right - r.left;
  } else {
    m_hbar = bar;
    m_rect.bottom += r.bottom - r.top;
    // Rows that scroll sideways keep their column stops in pixels, as rows
    // added under a horizontal bar do: wider rows would move them.
    for (uiPictureButton* b : m_buttons) {
      b->SetScaleFlags(UI_SCALE_PIXELCOLUMNS);
      b->SetColumns(m_columnCount, m_columnPixels);
    }
  }
  ReCalcLayout();
}

void uiListBox::GetListRect(geRect* out) const {
  if (!out) return;
  *out = geRect{m_screen.left + m_margins[0], m_screen.top + m_margins[2], m_screen.right - m_margins[1],
                m_screen.bottom - m_margins[3]};
}

void uiListBox::SetTopIndex(int32_t top, int32_t barPosition) {
  // The limit is the last row and not LastTop, so a caller may scroll further than the wheel does:
  // with 5 rows, 9 becomes 4. The bar takes the caller's own position, which need not equal m_top.
  if (GetCount() > 0) top = std::min(top, GetCount() - 1);
  m_top = std::max(0, top);
  Invalidate(false);
  if (m_vbar) m_vbar->SetScrollPos(barPosition, false);
}
