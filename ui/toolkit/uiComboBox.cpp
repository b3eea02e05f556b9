// Combo box: the owned list and drop button, opening and closing, the list's
// place below or above the face, notifications and drawing.
#include "ui/toolkit/uiComboBox.h"

#include <algorithm>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiListBox.h"

namespace {
// The combo box's own codes to its parent.
constexpr uint32_t kCodeOpened = 7;
// Codes 7 and 9 have the same values as UI_CODE_KILLFOCUS and UI_CODE_RPRESSED, so a parent has to
// look at the id in the wParam to know that they come from a combo box.
constexpr uint32_t kCodeChosenTwice = 9;
}  // namespace

uiComboBox::uiComboBox() = default;

// Builds the window first and then its two children, because their rectangles are taken from the
// client area that the base sets up. A failing base Create returns before either child exists, so
// both pointers stay null; the methods that use the list test for that.
bool uiComboBox::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                        int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  m_dropped = false;
  if (!uiWnd::Create(display, parent, layout, caption, type, style | 0x10000, exStyle, id, userValue))
    return false;
  geRect client;
  GetClientRect(&client);
  geRect b = client;
  // The drop button takes a strip eight borders wide at the right edge: a border of 2 gives 16
  // pixels.
  b.left = b.right - 8 * m_borderWidth;
  // Children are laid out in fractions of their parent's client area.
  display->ScreenToNormalizedRect(&b);
  m_button = new uiButton();
  m_button->Create(display, this, &b, "", UI_TYPE_BUTTON, 0x10800000u, 3, kButtonId, 0);
  geRect l = client;
  display->ScreenToNormalizedRect(&l);
  m_list = new uiListBox();
  // The list gets the combo's style without the visible bit, so it starts hidden. Its rectangle
  // here is only a start: ReCalcLayout gives it its real place each time it opens.
  m_list->Create(display, this, &l, "", UI_TYPE_LISTBOX,
                 (style & ~(UI_WS_VISIBLE | 0x10000u)) | 0x10000u | 0x4000u, exStyle, kListId, 0);
  // Without a background the face has no drop button to hit, and OnLButtonUp turns a release on
  // the bare face into a Click instead.
  if (exStyle & UI_WSX_NOBACKGROUND) m_button->ShowWindow(0);
  ReCalcLayout();
  return true;
}

bool uiComboBox::SetFont(geFont* font) {
  uiWnd::SetFont(font);
  // The list takes its own reference to the same font.
  if (m_list && m_font) {
    m_font->AddRef();
    m_list->SetFont(m_font);
  }
  return true;
}

void uiComboBox::SetMargins(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t spacing) {
  uiWnd::SetMargins(left, right, top, bottom, spacing);
  if (m_list) m_list->SetMargins(left, right, top, bottom, spacing);
}

// Runs one action on whichever children exist. The null tests let the setters be called before
// Create, when only the combo's own values are stored.
template <typename F>
static void ForChildren(uiButton* button, uiListBox* list, F f) {
  if (button) f(static_cast<uiWnd*>(button));
  if (list) f(static_cast<uiWnd*>(list));
}

void uiComboBox::SetTextColor(uint32_t argb) {
  uiWnd::SetTextColor(argb);
  ForChildren(m_button, m_list, [&](uiWnd* w) { w->SetTextColor(argb); });
}
void uiComboBox::SetBkColor(uint32_t argb) {
  uiWnd::SetBkColor(argb);
  ForChildren(m_button, m_list, [&](uiWnd* w) { w->SetBkColor(argb); });
}
void uiComboBox::SetShadowColor(uint32_t argb) {
  uiWnd::SetShadowColor(argb);
  ForChildren(m_button, m_list, [&](uiWnd* w) { w->SetShadowColor(argb); });
}
void uiComboBox::SetShadowOffset(int32_t x, int32_t y) {
  uiWnd::SetShadowOffset(x, y);
  ForChildren(m_button, m_list, [&](uiWnd* w) { w->SetShadowOffset(x, y); });
}
void uiComboBox::SetShadowMode(int32_t mode) {
  uiWnd::SetShadowMode(mode);
  ForChildren(m_button, m_list, [&](uiWnd* w) { w->SetShadowMode(mode); });
}
void uiComboBox::SetFrameColors(const uint32_t* argb) {
  uiWnd::SetFrameColors(argb);
  ForChildren(m_button, m_list, [&](uiWnd* w) { w->SetFrameColors(argb); });
}

bool uiComboBox::SetBitmap(const char* file, const char* folder, const char* archive, int slot) {
  // The face's slots go to the base, whose bitmaps Draw reads: slot 0 fills a face without
  // background, slot 1 is the focus picture. For a higher slot the result is false while there is
  // no list.
  if (slot <= 1) return uiWnd::SetBitmap(file, folder, archive, slot);
  return m_list ? m_list->SetBitmap(file, folder, archive, slot) : false;
}

void uiComboBox::SetColumns(int count, const int32_t* stops) {
  uiWnd::SetColumns(count, stops);
  if (m_list) m_list->SetColumns(count, stops);
}

void uiComboBox::ReCalcLayout() {
  uiWnd::ReCalcLayout();
  // The face is copied before m_screen is widened at the end of this method. Copying it later
  // would make the face swallow the open list.
  m_face = m_screen;
  PlaceFaceText();
  if (!m_dropped || !m_list) return;
  // An empty list still opens one row high.
  const int32_t rows = std::max(m_list->GetCount(), 1);
  // A row height of 0 counts as the text height, so the shrinking ends.
  int32_t h = m_list->GetRowHeight();
  if (h <= 0) h = std::max(FontHeight(), 1);
  // Wanted height: with 6 rows of 20 pixels, m_visibleRows at 10 and zero margins, d is 6 * 20 + 4
  // = 124.
  int32_t d = std::min(m_visibleRows, rows) * h + m_margins[2] + m_margins[3] + 4;
  const int32_t faceH = m_face.bottom - m_face.top;
  const int32_t displayH = m_display ? m_display->m_height : 0;
  const int32_t bottomInParent = m_rect.bottom;
  int32_t top = faceH;
  // At each height the place below is tried first, then the one above, and only then is a row
  // taken off. With d at 124, rows of 20 and 90 pixels free on both sides, 124 and 104 fail and 84
  // opens below. As h is at least 1, d must reach the one-row exit in the end.
  for (;;) {
    if (d < displayH - bottomInParent) {
      top = faceH;
      break;
    }
    if (d < m_face.top) {
      top = -d;
      break;
    }
    if (d <= h) {
      top = faceH;  // no room either side: one row below
      break;
    }
    d -= h;
  }
  // Taking off the insets lines the list up with the face's left edge instead of the client
  // area's; it is as wide as the face.
  m_list->MoveWindow(-m_insets.x, top - m_insets.y, m_face.right - m_face.left, d, false);
  // While the list is open, m_screen spans face and list together. The early return above leaves
  // it at the face alone once m_dropped is false.
  m_screen = UnionRect(m_face, m_list->GetScreenRect());
}

// Works out the box that Draw places the face text in. A left margin of -1 means that no margins
// are set; a bordered face then indents by a quarter of the font height plus half the border, so a
// font height of 16 and a border of 4 give 4 + 2 = 6 pixels at the left and top. The right edge is
// never moved in.
void uiComboBox::PlaceFaceText() {
  const bool inset = (m_style & 0x800000) != 0;
  const int32_t halfBorder = m_borderWidth / 2;
  geRect span{m_face.left, m_face.top, m_face.right, m_face.bottom};
  if (m_margins[0] != -1) {
    span.left = m_face.left + m_margins[0] + (inset ? halfBorder : 0);
    span.top = m_face.top + m_margins[2] + (inset ? halfBorder : 0);
    span.bottom = m_face.bottom - m_margins[3] - (inset ? halfBorder : 0);
  } else if (inset) {
    const int32_t in = FontHeight() / 4 + halfBorder;
    span.left = m_face.left + in;
    span.top = m_face.top + in;
    span.bottom = m_face.bottom - halfBorder;
  }
  m_textSpan = span;
}

int32_t uiComboBox::TextHeightOf(const char* text) const {
  int w = 0, h = 0;
  if (m_display && m_font && text && *text) m_display->MeasureText(m_font, text, &w, &h, false);
  return h > 0 ? h : FontHeight();
}

// Packs the code above the id, so code 1 from id 5 arrives as 0x10005. A combo box without a
// parent stays silent.
void uiComboBox::Tell(uint32_t code, uint32_t lParam) {
  if (m_parent) m_parent->NotifyMsg(WM_COMMAND, uiCommand(code, m_id), lParam);
}

void uiComboBox::CloseUp() {
  ReleaseCapture(3);
  // The flag must be cleared before ReCalcLayout, which would otherwise place the list again and
  // keep m_screen widened.
  m_dropped = false;
  if (m_list) m_list->ShowWindow(0);
  ReleaseCapture(3);
  ReCalcLayout();
  Invalidate(false);
}

// Hides the list and then goes through the virtual CloseUp, so a derived class that overrides it
// is also reached when a row, a key or the button closes the list.
void uiComboBox::Close() {
  m_dropped = false;
  if (m_list) m_list->ShowWindow(0);
  CloseUp();
}

// Toggles the list. m_dropped is set before ReCalcLayout because the layout places the list only
// while that flag is set, and the selection is given to the list again once it has its open size.
// The capture set here is what OnLButtonUp later tests to recognise a release on a row.
bool uiComboBox::Click() {
  if (m_dropped) {
    Close();
  } else if (m_list) {
    m_list->ShowWindow(5);
    m_dropped = true;
    ReCalcLayout();
    m_list->SetCurSel(m_list->GetCurSel());
    m_list->SetCaretIndex(m_list->GetCurSel());
    SetCapture(this, 3);
    Tell(kCodeOpened, 0);
  }
  Invalidate(false);
  ReCalcLayout();
  return true;
}

int32_t uiComboBox::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_KEYUP) {
    if ((wParam & 0xFF) == UI_KEY_TAB || !m_list) return 0;
    // Escape closes an open list (and no more: the dialog stays).
    if (m_dropped && (wParam & 0xFF) == UI_KEY_ESCAPE) {
      Close();
      return 0;
    }
    m_list->NotifyMsg(message, wParam, lParam);
    // m_dropped is read again after the call, since the key may make the list report a chosen row,
    // which closes it. Only a list that is still open keeps the capture.
    if (m_dropped) SetCapture(this, 3);
    return 0;
  }
  if (message != WM_COMMAND) return 0;
  const int32_t id = (int32_t)(wParam & 0xFFFF);
  const uint32_t code = wParam >> 16;
  if (id == kButtonId && code == UI_CODE_CLICKED) {
    if (m_dropped) {
      Close();
    } else if (m_list) {
      m_list->ShowWindow(5);
      m_dropped = true;
      SetCapture(this, 3);
    }
    Invalidate(false);
    ReCalcLayout();
  } else if (id == kListId) {
    if (code == UI_CODE_ROWCLICK || code == UI_CODE_ROWDBLCLK) {
      // The parent hears of the choice before the list closes, so IsDropped is still true inside
      // its handler. A double click sends two messages, first UI_CODE_SELCHANGE and then code 9.
      Tell(UI_CODE_SELCHANGE, lParam);
      if (code == UI_CODE_ROWDBLCLK) Tell(kCodeChosenTwice, lParam);
      Close();
      Invalidate(false);
      ReCalcLayout();
    } else if (code == UI_CODE_LISTSETFOCUS) {
      // The list's focus codes are translated to the combo's own, so the parent sees the combo's
      // id and not kListId.
      Tell(UI_CODE_COMBOFOCUS, lParam);
    } else if (code == UI_CODE_LISTKILLFOCUS) {
      Tell(UI_CODE_COMBOLISTKILLFOCUS, lParam);
    }
  }
  return 0;
}

bool uiComboBox::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  uiWnd::OnSetFocus(previous, fromKeyboard);
  Tell(UI_CODE_COMBOFOCUS, 0);
  return true;
}

// Passes the press to the child under the pointer. A press on the bare face does nothing and
// returns false; opening waits for the release.
bool uiComboBox::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnLButtonDown(wParam, lParam) : false;
}

bool uiComboBox::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) {
    // A release outside both the face and the open list dismisses the list.
    CloseUp();
    return false;
  }
  UpdateHover(p);
  if (!m_hover) {
    // Repeats are left out because each Click toggles: a held button would open and close the list
    // over and over.
    if ((m_exStyle & UI_WSX_NOBACKGROUND) && !(wParam & UI_REPEAT_BIT)) Click();
    return true;
  }
  uiWnd* child = m_hover;
  // Brings the child's own hover up to date first, since the next test uses it to tell a row from
  // the vertical scroll bar.
  child->UpdateHover(p);
  if (m_capture == this && child == m_list && child->GetHover() != (uiWnd*)m_list->GetVerticalBar()) {
    // A held button repeats its release; only the real one picks the row,
    // else the list would close on the repeat before the row saw a click.
    if (wParam & UI_REPEAT_BIT) return false;
    Invalidate(false);
    // The row takes the release while the list is still shown (hiding the list
    // hides its row buttons); its click closes the list through code 13, and
    // any other release closes it here.
    const bool handled = m_list->OnLButtonUp(wParam, lParam);
    // The row's click may already have closed the list through NotifyMsg, hence the test.
    if (m_dropped) Close();
    return handled;
  }
  // Releases on the drop button or the scroll bar come here. The capture is taken before the child
  // acts, so that a button click that closes the list can still release it afterwards.
  SetCapture(this, 3);
  return child->OnLButtonUp(wParam, lParam);
}

int32_t uiComboBox::AddString(const char* text) {
  if (!m_list) return -1;
  const int32_t i = m_list->AddString(text);
  // A new row can change the height of an open list, and with it the side it opens on.
  ReCalcLayout();
  return i;
}
int32_t uiComboBox::GetCount() const { return m_list ? m_list->GetCount() : 0; }
int32_t uiComboBox::ResetContent() {
  if (m_list) m_list->ResetContent();
  return 0;
}
int32_t uiComboBox::SetItemData(int32_t index, int32_t value) {
  if (m_list) m_list->SetItemData(index, value);
  return 0;
}
// A result of -1 can mean that there is no list, or be the value stored for the row.
int32_t uiComboBox::GetItemData(int32_t index) const { return m_list ? m_list->GetItemData(index) : -1; }
int32_t uiComboBox::GetItemHeight() const { return m_list ? m_list->GetRowHeight() : 0; }
int32_t uiComboBox::SetCurSel(int32_t index) { return m_list ? m_list->SetCurSel(index) : -1; }
int32_t uiComboBox::GetCurSel() const { return m_list ? m_list->GetCurSel() : -1; }
int32_t uiComboBox::GetLBText(int32_t index, char* buffer, int size) const {
  return m_list ? m_list->GetText(index, buffer, size) : -1;
}
void uiComboBox::SetSortStart(int32_t index) {
  if (m_list) m_list->SetSortStart(index);
}

int32_t uiComboBox::FindSortPosition(const char* text) const {
  return m_list ? m_list->FindSortPosition(text) : -1;
}

bool uiComboBox::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  // Only a combo box without a parent opens and ends its own scene; otherwise it draws inside its
  // parent's.
  if (!m_parent) m_display->BeginScene();
  // The update rectangle only decides whether to draw at all; the face is then painted whole.
  const geRect area = update ? *update : m_screen;
  if (!IsRectEmpty(area) && m_font) {
    // A face with a background is filled with its colour. Without one it shows bitmap 0, or else a
    // translucent shade if the style asks for it, or else nothing.
    if (!(m_exStyle & UI_WSX_NOBACKGROUND))
      m_display->FillRect(&m_face, 1, m_bkColour);
    else if (m_bitmaps[0])
      DrawImage(m_bitmaps[0], m_face);
    else if (m_exStyle & UI_WSX_TRANSLUCENT)
      m_display->FillRect(&m_face, 5, m_shadowColour);
    char text[257] = "";
    // Without a list this is -1, so the GetText call below needs no null test of its own.
    const int32_t sel = GetCurSel();
    if (sel >= 0) m_list->GetText(sel, text, sizeof text);
    // The focus picture behind the face, reaching left by half the row text's height.
    if (m_showFocus && !m_dropped && m_bitmaps[1]) {
      const int32_t h = TextHeightOf(sel >= 0 ? text : m_caption.c_str());
      geRect focus = m_face;
      // A text height of 17 and a border of 2 move the left edge out by 8 + 2 = 10 pixels.
      focus.left -= (h - 1) / 2 + m_borderWidth;
      DrawImage(m_bitmaps[1], focus);
    }
    // UI_WS_CAPTION is the border and raised bits together, so it has to be tested first: the
    // border test alone would also match it and draw a flat frame.
    if ((m_style & UI_WS_CAPTION) == UI_WS_CAPTION)
      DrawRaisedBevel(&m_face);
    else if (m_style & UI_WS_BORDER)
      DrawFlatFrame(&m_face);
    else if (m_style & (UI_WS_RAISED | UI_WS_RAISED2))
      DrawRaisedBevel(&m_face);
    const geRect clip = ClientOnScreen();
    TextOptions o;
    o.clip = &clip;
    o.colour = m_textColour;
    o.background = m_bkColour;
    o.rich = (m_exStyle & UI_WSX_RICHTEXT) || (m_style & 0x3);
    const char* shown = sel >= 0 ? text : m_caption.c_str();
    const int32_t x = m_textSpan.left;
    // Centres the line in the text span: 16 pixels of text in a span of 24 start 4 below its top.
    // The height measured is the caption's even when a row is shown, so the line keeps its place
    // as the selection changes.
    const int32_t y =
        m_textSpan.top + (m_textSpan.bottom - m_textSpan.top - TextHeightOf(m_caption.c_str())) / 2;
    DrawTextLine(x, y, shown, o);
    // The children come last, so the button and the open list lie over the face.
    DrawChildren(update);
  }
  if (!m_parent) {
    m_display->RenderScene();
    m_display->EndScene();
  }
  return true;
}
