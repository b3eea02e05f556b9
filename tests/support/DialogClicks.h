#pragma once
// A player's input through a dialog manager, as the frame hands it on: the
// pointer moved onto a control and its left button pressed and let go there,
// or a key pressed and let go.
#include <cstdint>

#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiWnd.h"

namespace rhtest {

class DialogClicks {
 public:
  explicit DialogClicks(uiDlgMan& man) : m_man(man) {}
  void Event(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0) {
    uiInputEvent e;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    e.time = m_time += 20;
    m_man.Tick(&e);
  }
  // A click at the middle of the control; false when it is not shown.
  bool Click(const uiWnd* control) {
    if (!control || !(control->GetStyle() & UI_WS_VISIBLE)) return false;
    MoveTo(control);
    Event(WM_LBUTTONDOWN, 0, m_pointer);
    Event(WM_LBUTTONUP, 0, m_pointer);
    return true;
  }
  // A key, with the pointer where the last mouse event left it (as the frame sends keys).
  void Key(uint32_t key) {
    Event(WM_KEYDOWN, key, m_pointer);
    Event(WM_KEYUP, key, m_pointer);
  }
  void MoveTo(const uiWnd* control) {
    const geRect r = control->GetScreenRect();
    m_pointer = Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Event(WM_MOUSEMOVE, 0, m_pointer);
  }
  // One frame without input, and the closed dialogs deleted.
  void Idle() {
    Event(0);
    m_man.DeleteDeferred();
  }
  static uint32_t Point(int x, int y) { return (uint32_t)(x & 0xFFFF) | ((uint32_t)(y & 0xFFFF) << 16); }

 private:
  uiDlgMan& m_man;
  uint32_t m_time = 1000;
  uint32_t m_pointer = 0;
};

}  // namespace rhtest
