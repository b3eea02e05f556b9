// Dialog base: message procedure, keyboard handling and focus moves.
#include "ui/toolkit/uiDlg.h"

#include "engine/display/geDisplay.h"
#include "engine/input/geCursor.h"
#include "engine/thread/geNotifyHook.h"
#include "ui/toolkit/uiComboBox.h"

// Takes the events sent to a dialog and turns them into clicks, focus moves, ticks and a closing
// result. NotifyMsg is the entry point: it pairs mouse releases with their presses, passes typed
// characters to m_keyFocus and hands keys to HandleKeyUp. Two pointers steer the keyboard:
// m_keyFocus, when it is another window, receives the keys itself, while otherwise m_hover is the
// focused control that MoveFocus shifts along the focus links. InitDialog must run on each opening
// to reset the state. Closing only stores m_result and clears m_active; nothing is destroyed here.
uiDlg::uiDlg() = default;

uiDlg::~uiDlg() = default;

int32_t uiDlg::Reserved3() { return 0; }

bool uiDlg::OnPaint(const geRect* update, bool) { return Draw(update); }

bool uiDlg::EndDialog(int32_t result) {
  // Stored before OnClose so that an override can already read the result.
  m_result = result;
  return OnClose();
}

bool uiDlg::OnCancel() {
  m_result = UI_RESULT_CANCEL;
  return OnClose();
}

bool uiDlg::OnClose() {
  m_active = false;
  return true;
}

void uiDlg::OnTick(uint32_t, uint32_t) {}

bool uiDlg::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  const bool result = uiWnd::OnSetFocus(previous, fromKeyboard);
  // The dialog reports its own focus to its own NotifyMsg, so a derived dialog can react there
  // with its other messages; the switch in this class ignores it.
  NotifyMsg(WM_SETFOCUS, (uint32_t)m_id, 0);
  return result;
}

bool uiDlg::OnKillFocus() {
  const bool result = uiWnd::OnKillFocus();
  NotifyMsg(WM_KILLFOCUS, (uint32_t)m_id, 0);
  return result;
}

// Resets the state before WM_INITDIALOG, so whatever the handler sets survives, even a closing
// result. m_hover is cleared so that a dialog opened again starts at its first tab stop, unless
// the handler gives the focus to a control of its own.
int32_t uiDlg::InitDialog() {
  m_active = true;
  m_result = UI_RESULT_RUNNING;
  m_hover = nullptr;
  NotifyMsg(WM_INITDIALOG, 0, (uint32_t)m_userValue);
  Invalidate(false);
  if (!m_hover) MoveFocus(0);
  return 0;
}

// The ids are turned into pointers at once, so the buttons must already exist. HandleKeyUp tests
// both pointers before it clicks.
void uiDlg::SetDefaultButtons(int32_t idA, int32_t idB) {
  m_defaultA = GetDlgItem(idA);
  m_defaultB = GetDlgItem(idB);
}

void uiDlg::SetDefaultButtons(int32_t idA, int32_t idB, int32_t idExtra) {
  SetDefaultButtons(idA, idB);
  m_extra[0] = GetDlgItem(idExtra);
}

// Fills the last four extra slots only; the two default buttons and the first extra stay as they
// were.
void uiDlg::SetDefaultButtons(int32_t id1, int32_t id2, int32_t id3, int32_t id4) {
  m_extra[1] = GetDlgItem(id1);
  m_extra[2] = GetDlgItem(id2);
  m_extra[3] = GetDlgItem(id3);
  m_extra[4] = GetDlgItem(id4);
}

// The result is 0 for every message, so a caller cannot learn from it whether anything was
// handled.
int32_t uiDlg::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case WM_PAINT:
      Invalidate(false);
      OnPaint(&m_update, true);
      break;
    case WM_KEYUP:
      HandleKeyUp(wParam, lParam);
      break;
    case WM_CHAR:
      // The test against this matters: a dialog that holds its own key focus would otherwise call
      // itself without end.
      if (m_keyFocus && m_keyFocus != this) m_keyFocus->NotifyMsg(message, wParam, lParam);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wParam, lParam);
      m_pressed |= 0x1;
      break;
    case WM_LBUTTONUP:
      // A release counts only after a press inside this dialog; an auto-repeat
      // release stands for a press still held, so the press stays due.
      if (m_pressed & 0x1) OnLButtonUp(wParam, lParam);
      if (!(wParam & UI_REPEAT_BIT)) m_pressed &= ~0x1u;
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(wParam, lParam);
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(wParam, lParam);
      m_pressed |= 0x2;
      break;
    case WM_RBUTTONUP:
      if (m_pressed & 0x2) OnRButtonUp(wParam, lParam);
      // Unlike the left button, the right one has no repeat test: each release ends its press.
      m_pressed &= ~0x2u;
      break;
    case WM_MOUSEWHEEL:
      OnMouseWheel(wParam, lParam);
      break;
    case UIM_TICK:
      OnTick(wParam, lParam);
      for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->OnTick(wParam, lParam);
      break;
    default:
      break;
  }
  return 0;
}

// Works in two modes. While another window holds m_keyFocus, that window gets every key except the
// first default key; otherwise the keys move the focus or work the control in m_hover. False is
// returned only in the second mode, for a key that has no case.
bool uiDlg::HandleKeyUp(uint32_t wParam, uint32_t lParam) {
  const uint32_t key = wParam & 0xFF;
  if (m_keyFocus && m_keyFocus != this) {
    // While a first default button is set, the focused control never receives this key's release.
    if (key == UI_KEY_DEFAULT_A && m_defaultA) {
      m_defaultA->Click();
      return true;
    }
    // An Escape that closes an open list is spent on it: the dialog stays.
    const bool closesList = key == UI_KEY_ESCAPE && m_keyFocus->GetType() == UI_TYPE_COMBOBOX &&
                            static_cast<uiComboBox*>(m_keyFocus)->IsDropped();
    // closesList had to be worked out before this call, because the combo box closes its list here
    // and IsDropped would then be false, letting the same Escape cancel the dialog.
    m_keyFocus->NotifyMsg(WM_KEYUP, wParam, lParam);
    if (key == UI_KEY_ESCAPE && !closesList && (m_style & UI_DS_ESCAPECANCELS)) OnCancel();
    return true;
  }
  uiWnd* focused = m_hover;
  switch (key) {
    case UI_KEY_TAB:
      MoveFocus((wParam & UI_KEYFLAG_SHIFT) ? 1 : 2);
      return true;
    case UI_KEY_ENTER:
      // Enter acts as a mouse release sent straight to the control, past the m_pressed test in
      // NotifyMsg.
      if (focused && !(focused->GetExStyle() & UI_WSX_NOENTER)) focused->OnLButtonUp(wParam, lParam);
      return true;
    case UI_KEY_ESCAPE:
      if (m_style & UI_DS_ESCAPECANCELS) OnCancel();
      return true;
    case UI_KEY_LEFT:
    case UI_KEY_RIGHT:
      // Style bit 0x1 splits the scroll bars: those without it answer to Left and Right, those
      // with it to Up and Down. On any other control the arrow does nothing but still counts as
      // handled.
      if (focused && (focused->GetType() == UI_TYPE_TEXTLIST ||
                      (focused->GetType() == UI_TYPE_SCROLLBAR && !(focused->GetStyle() & 0x1)))) {
        focused->Click();
        focused->NotifyMsg(WM_KEYUP, wParam, lParam);
      }
      return true;
    case UI_KEY_UP:
    case UI_KEY_DOWN:
      if (focused && (focused->GetType() == UI_TYPE_LISTBOX ||
                      (focused->GetType() == UI_TYPE_SCROLLBAR && (focused->GetStyle() & 0x1)))) {
        focused->Click();
        focused->NotifyMsg(WM_KEYUP, wParam, lParam);
      }
      return true;
    case UI_KEY_DEFAULT_A:
      if (m_defaultA) m_defaultA->Click();
      return true;
    case UI_KEY_DEFAULT_B:
      if (m_defaultB) {
        // The focused control is told that it loses the focus before the button acts, so whatever
        // it does on that event is done by then.
        if (focused) focused->OnKillFocus();
        m_defaultB->Click();
        geNotifyHook(5);
      }
      return true;
    default:
      return false;
  }
}

// Reports through geNotifyHook: 0 after a move, 1 when the move is refused. A dialog without a tab
// stop returns without either.
void uiDlg::MoveFocus(int direction) {
  uiWnd* current = m_hover;
  uiWnd* next = nullptr;
  if (!current) {
    if (direction > 4) {
      geNotifyHook(1);
      return;
    }
    for (uint32_t i = 0; i < m_childCount && !next; ++i)
      if (m_children[i]->GetExStyle() & UI_WSX_TABSTOP) next = m_children[i];
    if (!next) return;
  } else {
    // Direction 0 works only while nothing has the focus; with a current control it is refused.
    if (direction < 1 || direction > 4) {
      geNotifyHook(1);
      return;
    }
    if (current->GetType() == UI_TYPE_DIALOG) static_cast<uiDlg*>(current)->MoveFocus(direction);
    const int link = direction == 1   ? LINK_PREV
                     : direction == 2 ? LINK_NEXT
                     : direction == 3 ? LINK_3
                                      : LINK_4;
    uiWnd* step = current->GetFocusLink(link);
    // Skips hidden controls along the chain: from A past a hidden B to C. The links may form a
    // ring, so the child count bounds the walk when nothing on it is visible.
    for (uint32_t n = 0; step && n < m_childCount; ++n) {
      if (step->IsWindowVisible() || m_focusHidden) {
        next = step;
        break;
      }
      step = step->GetFocusLink(link);
    }
    // Coming back round to the current control counts as having nowhere to go.
    if (!next || next == current) {
      geNotifyHook(1);
      return;
    }
  }
  // Set before OnSetFocus, so GetFocusedControl already names the new control inside that handler;
  // the old one is passed as its argument.
  m_hover = next;
  next->OnSetFocus(current, true);
  next->SetShowFocus(true);
  if (m_cursor) {
    const geRect& r = next->GetScreenRect();
    // The cursor lives in the window's pixels: the centre goes through the 2-D
    // projection (scaled menus are not drawn pixel for pixel). The transform
    // takes half a pixel off; one more half rounds.
    gePoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Without a display the unprojected centre is used as it stands.
    if (geDisplay* d = GetDisplay()) {
      const gePointF centre{(float)at.x + 1.0f, (float)at.y + 1.0f};
      d->TransformPoint2D(&centre, &at);
    }
    m_cursor->SetPosition(at.x, at.y, true);
    Invalidate(false);
  }
  // An edit box is clicked as soon as the focus reaches it; other controls wait for a key.
  if (next->GetType() == UI_TYPE_EDITBOX) next->Click();
  geNotifyHook(0);
}
